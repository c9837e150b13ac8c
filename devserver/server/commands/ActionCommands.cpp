// Server-asked actions: "useItem" on an action scroll sends "actionDialog" with a single-use token
// bound to the character (kActionTokenSeconds valid); "processAction" {"token", "params"?,
// "confirmTo"?} then takes the scroll's own price from the character's balance and uses one piece
// of the scroll. Every argument is checked before anything changes; the price and the inputs the
// scroll asks for come from the facts, never from the client.

#include <cstddef>
#include <map>
#include <mutex>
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

/// The questions one character may have standing at a time.
constexpr std::size_t kActionTokensPerCharacter = 16;

/// A new token from the state's engine (under its lock).
std::string newActionToken(ActionTokens& tokens) {
    static const char* const kHex = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t value = tokens.engine();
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

    ActionTokens& tokens = call.session.tokens;
    ActionToken entry;
    {
        std::lock_guard<std::mutex> lock(tokens.mutex);
        auto it = tokens.byToken.find(token);
        if (it != tokens.byToken.end() && it->second.expires <= call.now) {
            tokens.byToken.erase(it);
            it = tokens.byToken.end();
        }
        if (it == tokens.byToken.end() || it->second.uid != c.uid) return call.fail(kActionUnavailable);
        entry = it->second;
    }
    const devcontent::ActionScrollFacts* scroll = devcontent::actionScroll(entry.itemTplId);
    const std::string itemId = itemHeldIn(c, entry.itemTplId, "bag");
    if (!scroll || itemId.empty()) return call.fail(kActionUnavailable);
    if (scroll->asksNick) {
        const core::Amf& nick = hasParams ? params.get("nick") : core::Amf();
        if (!nick.isString()) return call.fail(kActionBadArguments);
        if (nick.toString().empty() || !call.players.findByNick(nick.toString()))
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
    std::lock_guard<std::mutex> lock(tokens.mutex);
    tokens.byToken.erase(token);
}

}  // namespace

void askScrollAction(CommandCall& call, int itemTplId) {
    const devcontent::ActionScrollFacts* scroll = devcontent::actionScroll(itemTplId);
    if (!scroll) return call.fail(kActionUnavailable);
    ActionTokens& tokens = call.session.tokens;
    std::string token;
    {
        std::lock_guard<std::mutex> lock(tokens.mutex);
        token = newActionToken(tokens);
        std::map<std::string, ActionToken>& standing = tokens.byToken;
        for (auto it = standing.begin(); it != standing.end();)
            it = it->second.expires <= call.now ? standing.erase(it) : std::next(it);
        // Each use of a scroll asks anew: past the bound, the character's oldest question goes.
        for (;;) {
            auto oldest = standing.end();
            std::size_t held = 0;
            for (auto it = standing.begin(); it != standing.end(); ++it) {
                if (it->second.uid != call.character.uid) continue;
                ++held;
                if (oldest == standing.end() || it->second.order < oldest->second.order) oldest = it;
            }
            if (held < kActionTokensPerCharacter) break;
            standing.erase(oldest);
        }
        standing[token] = {call.character.uid, itemTplId, call.now + devcontent::kActionTokenSeconds,
                           ++tokens.asked};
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

void addActionCommands(CommandTable& table) { table.add("processAction", processAction); }

}  // namespace qm::devserver
