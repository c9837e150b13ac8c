// Server-asked actions: "useItem" on an action scroll sends "actionDialog" with a single-use token
// bound to the character (kActionTokenSeconds valid); "processAction" {"token", "params"?,
// "confirmTo"?} then takes the scroll's own price from the character's balance and uses one piece
// of the scroll. Every argument is checked before anything changes; the price and the inputs the
// scroll asks for come from the facts, never from the client.

#include <cstddef>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "devserver/content/NoticeFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace {

const char* const kActionUnavailable = "Действие недоступно";
const char* const kActionNoMoney = "Недостаточно денег";
const char* const kActionNoPlayer = "Игрок не найден";
const char* const kActionBadArguments = "Неверные параметры действия";

struct ActionToken {
    int uid = 0;
    int itemTplId = 0;
    double expires = 0;
    unsigned long long order = 0;  // asked in this order
};

/// The questions one character may have standing at a time.
constexpr std::size_t kActionTokensPerCharacter = 16;

std::mutex g_actionTokensMutex;
std::map<std::string, ActionToken> g_actionTokens;

std::string newActionToken() {
    static std::mt19937_64 engine{std::random_device{}()};
    static const char* const kHex = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t value = engine();
        for (int d = 0; d < 16; ++d, value >>= 4) token += kHex[value & 0xf];
    }
    return token;
}

void processAction(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& tokenValue = call.msg.get("token");
    const core::Amf& params = call.msg.get("params");
    const core::Amf& confirmTo = call.msg.get("confirmTo");
    if (!tokenValue.isString()) return call.fail(kActionBadArguments);
    const bool hasParams = !params.isUndefined() && !params.isNull();
    if (hasParams && !params.isArray()) return call.fail(kActionBadArguments);
    if (!confirmTo.isUndefined() && !confirmTo.isNull() && !confirmTo.isArray())
        return call.fail(kActionBadArguments);
    const std::string token = tokenValue.toString();
    call.note = "token " + printable(token, 16);

    ActionToken entry;
    {
        std::lock_guard<std::mutex> lock(g_actionTokensMutex);
        auto it = g_actionTokens.find(token);
        if (it != g_actionTokens.end() && it->second.expires <= call.now) {
            g_actionTokens.erase(it);
            it = g_actionTokens.end();
        }
        if (it == g_actionTokens.end() || it->second.uid != c.uid) return call.fail(kActionUnavailable);
        entry = it->second;
    }
    const devcontent::ActionScrollFacts* scroll = devcontent::actionScroll(entry.itemTplId);
    const std::string itemId = itemHeldIn(c, entry.itemTplId, "bag");
    if (!scroll || itemId.empty()) return call.fail(kActionUnavailable);
    if (scroll->asksNick) {
        const core::Amf& nick = hasParams ? params.get("nick") : core::Amf();
        if (!nick.isString()) return call.fail(kActionBadArguments);
        if (nick.toString().empty() || !call.players || !call.players->findByNick(nick.toString()))
            return call.fail(kActionNoPlayer);
        call.note += " nick " + printable(nick.toString());
    }
    int& balance = scroll->realMoney ? c.realMoney : c.gameMoney;
    if (balance < scroll->price) return call.fail(kActionNoMoney);

    balance -= scroll->price;
    takeItemUnit(call, itemId, "bag");
    call.events.push_back(moneyInfoEvent(c));
    call.changed = true;
    call.note += " scroll " + std::to_string(scroll->itemTplId) + " paid " + std::to_string(scroll->price);
    std::lock_guard<std::mutex> lock(g_actionTokensMutex);
    g_actionTokens.erase(token);
}

}  // namespace

void askScrollAction(CommandCall& call, int itemTplId) {
    const devcontent::ActionScrollFacts* scroll = devcontent::actionScroll(itemTplId);
    if (!scroll) return call.fail(kActionUnavailable);
    const std::string token = newActionToken();
    {
        std::lock_guard<std::mutex> lock(g_actionTokensMutex);
        for (auto it = g_actionTokens.begin(); it != g_actionTokens.end();)
            it = it->second.expires <= call.now ? g_actionTokens.erase(it) : std::next(it);
        // Each use of a scroll asks anew: past the bound, the character's oldest question goes.
        for (;;) {
            auto oldest = g_actionTokens.end();
            std::size_t held = 0;
            for (auto it = g_actionTokens.begin(); it != g_actionTokens.end(); ++it) {
                if (it->second.uid != call.character.uid) continue;
                ++held;
                if (oldest == g_actionTokens.end() || it->second.order < oldest->second.order) oldest = it;
            }
            if (held < kActionTokensPerCharacter) break;
            g_actionTokens.erase(oldest);
        }
        static unsigned long long asked = 0;
        g_actionTokens[token] = {call.character.uid, itemTplId, call.now + devcontent::kActionTokenSeconds, ++asked};
    }
    core::Amf dialog(core::AmfKind::Array);
    dialog["evt"] = "actionDialog";
    dialog["title"] = devcontent::kActionScrollQuestion;
    dialog["token"] = token;
    dialog["confirmationId"] = 0;
    dialog["clientData"] = devcontent::actionScrollClientData(*scroll);
    core::Amf inputs(core::AmfKind::Array);
    if (scroll->asksNick) inputs["nick"] = true;
    dialog["params"] = std::move(inputs);
    call.events.push_back(std::move(dialog));
    call.note = "action scroll " + std::to_string(itemTplId);
}

void resetActionTokens() {
    std::lock_guard<std::mutex> lock(g_actionTokensMutex);
    g_actionTokens.clear();
}

void addActionCommands(CommandTable& table) { table.add("processAction", processAction); }

}  // namespace qm::devserver
