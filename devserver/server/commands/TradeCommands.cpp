// The trade between two online characters: the start, the offered money and the written
// condition, and the cancel that ends it for both. A trade lives in the double's memory only.
// Items and the exchange itself are not served yet ("tradeAddItem", "tradeRemoveItem" and
// "tradeConfirm" are refused as unsupported).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kTradeOffline = "Игрок не в игре";
const char* const kTradeSelf = "Нельзя торговать с самим собой";
const char* const kTradeBusy = "Игрок уже торгует";
const char* const kTradeLevel = "Торговля доступна с %d уровня";
const char* const kTradeNotStarted = "Обмен не начат";
const char* const kTradeBadArguments = "Неверные параметры";
const char* const kTradeNoMoney = "Недостаточно денег для оплаты налога";
const char* const kTradeNoteTooLong = "Слишком длинное условие";
constexpr std::size_t kTradeNoteMaxBytes = 256;

/// One side of a running trade.
struct TradeSide {
    int partner = 0;
    int money = 0;
    std::string note;
    bool confirmed = false;
};

/// uid -> its side; both partners are listed.
std::map<int, TradeSide>& trades() {
    static std::map<int, TradeSide> sides;
    return sides;
}

core::Amf namedEvent(const char* name) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = name;
    return evt;
}

/// The tax of one side as the client shows it: a hundredth of the money, items by the rate curve.
int tradeTax(int money, double itemSum, int taxMult) {
    const int mult = taxMult > 0 ? taxMult / 100 : 0;
    const double q = std::floor(itemSum / 10000.0);
    double rate = 0.06;
    if (q > 0.0) rate = std::max(std::min(0.04 * std::pow(q, -std::log(2.0) / (2.0 * std::log(10.0))), 0.06), 0.01);
    if (itemSum + money <= 0) return 0;
    return static_cast<int>(std::max(std::floor(money * 0.01 + itemSum * rate * mult), 1.0));
}

int taxMultOf(const Character& c) {
    auto it = c.attrs.find("tradeItemTaxMult");
    return it == c.attrs.end() ? 0 : it->second;
}

/// "tradeInfo" for one side: its own empty offer and the partner's record.
core::Amf tradeInfoEvent(const Character& partner, bool ready) {
    core::Amf user = publicRecord(partner, true);
    user["items"] = core::Amf(core::AmfKind::Array);
    core::Amf opp(core::AmfKind::Array);
    opp["user"] = user;
    opp["money"] = 0;
    opp["note"] = "";
    opp["confirm"] = false;
    core::Amf evt = namedEvent("tradeInfo");
    evt["ready"] = ready;
    evt["money"] = 0;
    evt["note"] = "";
    evt["confirm"] = false;
    evt["opp"] = opp;
    return evt;
}

bool validUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

/// The caller's side, or null after failing the call.
TradeSide* ownSide(CommandCall& call) {
    auto it = trades().find(call.character.uid);
    if (it == trades().end()) {
        call.fail(kTradeNotStarted);
        return nullptr;
    }
    return &it->second;
}

/// Every change of an offer takes both confirmations back.
void clearConfirmations(TradeSide& side) {
    side.confirmed = false;
    auto partner = trades().find(side.partner);
    if (partner != trades().end()) partner->second.confirmed = false;
}

void tradeStart(CommandCall& call) {
    const core::Amf& nick = call.msg.get("nick");
    if (!nick.isString() || nick.toString().empty()) return call.fail(kTradeBadArguments);
    const Character* other = call.players ? call.players->findByNick(nick.toString()) : nullptr;
    if (!other || !call.players->isOnline(other->uid)) return call.fail(kTradeOffline);
    if (other->uid == call.character.uid) return call.fail(kTradeSelf);
    if (trades().count(call.character.uid) || trades().count(other->uid)) return call.fail(kTradeBusy);
    if (call.character.level < devcontent::kTradeMinLevel || other->level < devcontent::kTradeMinLevel) {
        char text[96];
        std::snprintf(text, sizeof text, kTradeLevel, devcontent::kTradeMinLevel);
        return call.fail(text);
    }
    trades()[call.character.uid] = TradeSide{other->uid};
    trades()[other->uid] = TradeSide{call.character.uid};
    call.events.push_back(tradeInfoEvent(*other, true));
    call.othersEvents.push_back({other->uid, tradeInfoEvent(call.character, false)});
    call.note = "with " + std::to_string(other->uid);
}

void tradeSetMoney(CommandCall& call) {
    int amount = 0;
    if (!commandWholeNumber(call.msg.get("amount"), amount) || amount < 0) return call.fail(kTradeBadArguments);
    TradeSide* side = ownSide(call);
    if (!side) return;
    const long long needed = static_cast<long long>(amount) + tradeTax(amount, 0, taxMultOf(call.character));
    if (call.character.gameMoney < needed) return call.fail(kTradeNoMoney);
    side->money = amount;
    clearConfirmations(*side);
    core::Amf evt = namedEvent("tradeOppMoney");
    evt["amount"] = amount;
    call.othersEvents.push_back({side->partner, evt});
}

void tradeSetNote(CommandCall& call) {
    const core::Amf& text = call.msg.get("text");
    if (!text.isString()) return call.fail(kTradeBadArguments);
    const std::string note = text.toString();
    if (!validUtf8(note)) return call.fail(kTradeBadArguments);
    if (note.size() > kTradeNoteMaxBytes) return call.fail(kTradeNoteTooLong);
    TradeSide* side = ownSide(call);
    if (!side) return;
    side->note = note;
    clearConfirmations(*side);
    core::Amf evt = namedEvent("tradeOppNote");
    evt["text"] = note;
    call.othersEvents.push_back({side->partner, evt});
}

void tradeCancel(CommandCall& call) {
    TradeSide* side = ownSide(call);
    if (!side) return;
    const int partner = side->partner;
    trades().erase(partner);
    trades().erase(call.character.uid);
    call.events.push_back(namedEvent("tradeClose"));
    call.othersEvents.push_back({partner, namedEvent("tradeClose")});
    call.note = "with " + std::to_string(partner) + " cancelled";
}

}  // namespace

void resetTrades() { trades().clear(); }

void addTradeCommands(CommandTable& table) {
    table.add("tradeStart", tradeStart);
    table.add("tradeSetMoney", tradeSetMoney);
    table.add("tradeSetNote", tradeSetNote);
    table.add("tradeCancel", tradeCancel);
}

}  // namespace qm::devserver
