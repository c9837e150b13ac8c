// The trade between two online characters: the start, the offered items (their units lie in the
// item's place "trade"), money and written condition, the confirmations and the exchange, and the
// cancel that ends it for both. A trade lives in the double's memory only.

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {

namespace {

// Runs an exchange as a pair of TradeSide entries in session.trades, keyed by uid and each naming
// the other. The start creates the pair, the edit commands change one side and tell the partner by
// an event, and the second confirmation swaps units and money and erases the pair. Offered units
// stay in their owner's items under the place "trade" until then, so ending a trade means moving
// them back to "bag". The caller's Character is changed in place; the partner's is worked on as a
// copy and reaches it through othersChanges and othersEvents.
const char* const kTradeOffline = "Игрок не в игре";
const char* const kTradeSelf = "Нельзя торговать с самим собой";
const char* const kTradeBusy = "Игрок уже торгует";
const char* const kTradeLevel = "Торговля доступна с %d уровня";
const char* const kTradeNotStarted = "Обмен не начат";
const char* const kTradeBadArguments = "Неверные параметры";
const char* const kTradeNoMoney = "Недостаточно денег для оплаты налога";
const char* const kTradeNoteTooLong = "Слишком длинное условие";
const char* const kTradeNoItem = "Предмет не найден";
const char* const kTradeFewUnits = "Недостаточно предметов";
const char* const kTradeNotTradable = "Предмет нельзя передать";
const char* const kTradeNotOffered = "Предмет не в обмене";
const char* const kTradeFailed = "Обмен не состоялся";
// Counted in bytes, not characters: a Cyrillic letter takes two bytes in UTF-8, so 128 of them
// fill it.
constexpr std::size_t kTradeNoteMaxBytes = 256;

core::Amf namedEvent(const char* name) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = name;
    return evt;
}

/// The tax of one side as the client shows it: a hundredth of the money, items by the rate curve.
int tradeTax(int money, double itemSum, int taxMult) {
    // Integer division keeps whole hundreds only: 100 and 150 both give 1. Below 100 the items add
    // nothing to the tax.
    const int mult = taxMult > 0 ? taxMult / 100 : 0;
    const double q = std::floor(itemSum / 10000.0);
    double rate = 0.06;
    // From an item value of 10000 up, the exponent halves the rate for every hundredfold: about
    // 0.04 at q = 1, 0.02 at q = 100, and 0.01 at q = 10000, where it stops falling. Below 10000 q
    // is 0, which the power cannot take, and the flat 0.06 stays.
    if (q > 0.0) rate = std::max(std::min(0.04 * std::pow(q, -std::log(2.0) / (2.0 * std::log(10.0))), 0.06), 0.01);
    if (itemSum + money <= 0) return 0;
    // A side that offers something pays at least 1. Money 1050 with items worth 5000 and a
    // multiplier of 100 gives 10.5 + 300, floored to 310; money 50 alone gives 0.5, floored to 0
    // and raised to 1.
    return static_cast<int>(std::max(std::floor(money * 0.01 + itemSum * rate * mult), 1.0));
}

int taxMultOf(const Character& c) {
    auto it = c.attrs.find("tradeItemTaxMult");
    return it == c.attrs.end() ? 0 : it->second;
}

/// The served template price of every unit the character offers.
double offeredItemsValue(const Character& c) {
    double sum = 0;
    for (const auto& [id, item] : c.items.members()) {
        const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(item.get("itemTplId").toInt());
        // A template that is not served counts as price 0, so its units add nothing to the taxed
        // value.
        sum += static_cast<double>(itemUnitsIn(item, "trade")) * (tpl ? tpl->price : 0);
    }
    return sum;
}

// Depends on the units now in "trade", so the result goes stale when an item is added or removed.
// The callers compute it anew instead of storing it.
int sideTax(const Character& c, int money) { return tradeTax(money, offeredItemsValue(c), taxMultOf(c)); }

core::Amf itemEvent(const core::Amf& item, const char* name) {
    core::Amf evt = item;
    evt["evt"] = name;
    return evt;
}

/// Every offered unit of the character back to its bag; the "itemInfo" events that tell it.
void returnTradeUnits(Character& c, std::vector<core::Amf>& events) {
    // The ids are gathered first so that the items are not changed while their members are being
    // walked.
    std::vector<std::string> ids;
    for (const auto& [id, item] : c.items.members())
        if (itemUnitsIn(item, "trade") > 0) ids.push_back(id);
    for (const std::string& id : ids) {
        core::Amf& item = c.items[id];
        moveItemUnits(item, "trade", "bag", itemUnitsIn(item, "trade"));
        events.push_back(itemEvent(item, "itemInfo"));
    }
}

/// One offered item as the giver holds it: template, units and the whole record.
struct OfferedUnits {
    std::string id;
    int itemTplId = 0;
    int count = 0;
    core::Amf record;  // the item as the partner was shown it
};

/// Takes the giver's offered units out; the "itemInfo" / "itemDrop" events of the giver.
std::vector<OfferedUnits> takeOffered(Character& giver, std::vector<core::Amf>& events) {
    std::vector<OfferedUnits> out;
    // Each record is copied before any place is touched, so it still shows the item as it was
    // during the trade, even when the item itself is erased below.
    for (const auto& [id, item] : giver.items.members())
        if (itemUnitsIn(item, "trade") > 0)
            out.push_back({id, item.get("itemTplId").toInt(), itemUnitsIn(item, "trade"), item});
    for (const OfferedUnits& units : out) {
        core::Amf& item = giver.items[units.id];
        core::Amf map = itemPlaceCounts(item);
        map.erase("trade");
        // No place left means every unit was offered, and the item goes. With 2 units in "bag" and
        // 3 in "trade", the item stays with its 2 and the giver gets "itemInfo" instead of
        // "itemDrop".
        if (map.members().empty()) {
            giver.items.erase(units.id);
            core::Amf drop(core::AmfKind::Array);
            drop["evt"] = "itemDrop";
            drop["id"] = units.id;
            events.push_back(drop);
        } else {
            item["place"] = map;
            events.push_back(itemEvent(item, "itemInfo"));
        }
    }
    return out;
}

/// The units into the receiver's bag as every giver gives them: a stacked template joins the held
/// stack, others are new items of the giver's record (its template, durability, lifetime, sockets
/// and clan mark, as the partner was shown them). The receiver's "itemInfo" events.
void giveUnits(Character& receiver, const std::vector<OfferedUnits>& given, double now,
               std::vector<core::Amf>& events) {
    for (const OfferedUnits& units : given)
        for (core::Amf& event : giveItemUnits(receiver, units.itemTplId, units.count, now, units.record))
            events.push_back(std::move(event));
}

/// "tradeInfo" for one side: its own empty offer and the partner's record.
core::Amf tradeInfoEvent(const SessionState& session, const Character& partner, bool ready) {
    core::Amf user = publicRecord(session, partner, true);
    // The partner's own items are replaced by an empty list: this field shows the offer, which
    // starts empty and grows by the "tradeOppItemInfo" events.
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
        // The lead byte tells how many continuation bytes follow: 0xD0 shifted right by 5 is 6, so
        // one. A byte that can only continue a character, such as 0x80, gives -1 and fails the
        // text.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Checked before the continuation bytes are read, so a character cut off at the end of the
        // text fails here and the loop below stays within it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

/// The caller's side, or null after failing the call.
TradeSide* ownSide(CommandCall& call) {
    auto it = call.session.trades.find(call.character.uid);
    if (it == call.session.trades.end()) {
        call.fail(kTradeNotStarted);
        return nullptr;
    }
    return &it->second;
}

/// Every change of an offer takes both confirmations back.
void clearConfirmations(CommandCall& call, TradeSide& side) {
    side.confirmed = false;
    auto partner = call.session.trades.find(side.partner);
    if (partner != call.session.trades.end()) partner->second.confirmed = false;
}

void tradeStart(CommandCall& call) {
    const core::Amf& nick = call.msg.get("nick");
    if (!nick.isString() || nick.toString().empty()) return call.fail(kTradeBadArguments);
    const Character* other = call.players.findByNick(nick.toString());
    if (!other || !call.players.isOnline(other->uid)) return call.fail(kTradeOffline);
    if (other->uid == call.character.uid) return call.fail(kTradeSelf);
    // Either player having an entry refuses the start; otherwise the assignments below would
    // overwrite a running trade and leave its other partner pointing at someone who no longer
    // trades with them.
    if (call.session.trades.count(call.character.uid) || call.session.trades.count(other->uid))
        return call.fail(kTradeBusy);
    if (call.character.level < devcontent::kTradeMinLevel || other->level < devcontent::kTradeMinLevel) {
        char text[96];
        // The letters and spaces of the text take 50 bytes in UTF-8, so the buffer has room for
        // any int in place of %d. A longer text needs a new look at its size.
        std::snprintf(text, sizeof text, kTradeLevel, devcontent::kTradeMinLevel);
        return call.fail(text);
    }
    call.session.trades[call.character.uid] = TradeSide{other->uid, 0, {}, false};
    call.session.trades[other->uid] = TradeSide{call.character.uid, 0, {}, false};
    // Each player is sent the other's record. The flag "ready" is true for the one who started the
    // trade and false for the one who was asked.
    call.events.push_back(tradeInfoEvent(call.session, *other, true));
    call.othersEvents.push_back({other->uid, tradeInfoEvent(call.session, call.character, false)});
    call.note = "with " + std::to_string(other->uid);
}

void tradeSetMoney(CommandCall& call) {
    int amount = 0;
    if (!commandWholeNumber(call.msg.get("amount"), amount) || amount < 0) return call.fail(kTradeBadArguments);
    TradeSide* side = ownSide(call);
    if (!side) return;
    // The sum is made in long long because an amount near the int limit plus its tax would
    // overflow. With no items offered, 1000 needs 1010. Nothing is set aside here, so tradeConfirm
    // checks the balance again.
    const long long needed = static_cast<long long>(amount) + sideTax(call.character, amount);
    if (call.character.gameMoney < needed) return call.fail(kTradeNoMoney);
    side->money = amount;
    clearConfirmations(call, *side);
    core::Amf evt = namedEvent("tradeOppMoney");
    evt["amount"] = amount;
    call.othersEvents.push_back({side->partner, evt});
}

void tradeSetNote(CommandCall& call) {
    const core::Amf& text = call.msg.get("text");
    if (!text.isString()) return call.fail(kTradeBadArguments);
    const std::string note = text.toString();
    if (!validUtf8(note) || !isShownText(note, "\n")) return call.fail(kTradeBadArguments);
    if (note.size() > kTradeNoteMaxBytes) return call.fail(kTradeNoteTooLong);
    // An empty note skips the gag check, so a gagged player can still clear a condition.
    if (!note.empty())
        if (const char* gagged = gagRefusal(call.character, call.now)) return call.fail(gagged);
    TradeSide* side = ownSide(call);
    if (!side) return;
    side->note = note;
    clearConfirmations(call, *side);
    core::Amf evt = namedEvent("tradeOppNote");
    evt["text"] = note;
    call.othersEvents.push_back({side->partner, evt});
}

/// Ends the caller's trade: the offered units of both back to their bags, "tradeClose" to both.
void endTrade(CommandCall& call, int partner) {
    call.session.trades.erase(partner);
    call.session.trades.erase(call.character.uid);
    returnTradeUnits(call.character, call.events);
    call.changed = true;
    if (const Character* other = call.players.findByUid(partner)) {
        // The found record is const, so the units go back in a copy, and the copy's items then
        // replace the partner's whole item set through othersChanges.
        Character copy = *other;
        std::vector<core::Amf> events;
        returnTradeUnits(copy, events);
        for (core::Amf& evt : events) call.othersEvents.push_back({partner, evt});
        call.othersChanges.push_back({partner, [items = copy.items](Character& c) { c.items = items; }});
    }
    call.events.push_back(namedEvent("tradeClose"));
    call.othersEvents.push_back({partner, namedEvent("tradeClose")});
}

/// An exchange that cannot be made ends the trade as a cancel does; the reply tells the confirming
/// player it failed, while the units going back and both "tradeClose" events are kept.
void failExchange(CommandCall& call, int partner) {
    endTrade(call, partner);
    call.keptRefusal = kTradeFailed;
    call.note = "with " + std::to_string(partner) + " exchange failed";
}

void tradeAddItem(CommandCall& call) {
    const core::Amf& id = call.msg.get("id");
    int count = 0;
    if (!id.isString() || !commandWholeNumber(call.msg.get("cnt"), count) || count < 1)
        return call.fail(kTradeBadArguments);
    TradeSide* side = ownSide(call);
    if (!side) return;
    // Looked up before operator[] is used, because indexing a missing id would create an empty
    // item.
    if (!call.character.items.find(id.toString())) return call.fail(kTradeNoItem);
    core::Amf* item = &call.character.items[id.toString()];
    if (itemUnitsIn(*item, "bag") < count) return call.fail(kTradeFewUnits);
    if (!itemTradable(*item)) return call.fail(kTradeNotTradable);
    // A clan item may be offered only when it carries the mark of kDevClanId and both players have
    // a clan role. A partner who cannot be found counts as having none.
    if (item->get("clanItem").toInt() != 0) {
        const Character* other = call.players.findByUid(side->partner);
        const bool bothInClan = !call.character.clanRole.empty() && other && !other->clanRole.empty();
        if (!bothInClan || item->get("clanItem").toInt() != devcontent::kDevClanId) return call.fail(kTradeNotTradable);
    }
    moveItemUnits(*item, "bag", "trade", count);
    call.changed = true;
    clearConfirmations(call, *side);
    call.events.push_back(itemEvent(*item, "itemInfo"));
    core::Amf offered = itemEvent(*item, "tradeOppItemInfo");
    core::Amf place(core::AmfKind::Array);
    // The partner sees the total on offer and no other place of the item. Offering 2 units and
    // then 2 more of the same item sends 4 the second time, not 2.
    place["trade"] = itemUnitsIn(*item, "trade");
    offered["place"] = place;
    call.othersEvents.push_back({side->partner, offered});
    call.note = id.toString() + " x" + std::to_string(count);
}

void tradeRemoveItem(CommandCall& call) {
    const core::Amf& id = call.msg.get("id");
    if (!id.isString()) return call.fail(kTradeBadArguments);
    TradeSide* side = ownSide(call);
    if (!side) return;
    if (!call.character.items.find(id.toString())) return call.fail(kTradeNotOffered);
    core::Amf* item = &call.character.items[id.toString()];
    if (itemUnitsIn(*item, "trade") < 1) return call.fail(kTradeNotOffered);
    // Takes back all offered units of the item; the command has no count.
    moveItemUnits(*item, "trade", "bag", itemUnitsIn(*item, "trade"));
    call.changed = true;
    clearConfirmations(call, *side);
    call.events.push_back(itemEvent(*item, "itemInfo"));
    core::Amf drop = namedEvent("tradeOppItemDrop");
    drop["id"] = id.toString();
    call.othersEvents.push_back({side->partner, drop});
}

// The first confirmation only marks the side and tells the partner; the exchange runs when the
// other side is already marked. A caller who is short of money gets a plain refusal and the trade
// stays open, while a missing or short partner ends it through failExchange.
void tradeConfirm(CommandCall& call) {
    TradeSide* side = ownSide(call);
    if (!side) return;
    Character& self = call.character;
    // Repeated from tradeSetMoney because items added since then raise the tax, and the balance
    // may have changed too.
    if (self.gameMoney < static_cast<long long>(side->money) + sideTax(self, side->money))
        return call.fail(kTradeNoMoney);
    const int partnerUid = side->partner;
    auto partnerSide = call.session.trades.find(partnerUid);
    const Character* other = call.players.findByUid(partnerUid);
    if (partnerSide == call.session.trades.end() || !other) return failExchange(call, partnerUid);
    if (!partnerSide->second.confirmed) {
        side->confirmed = true;
        call.othersEvents.push_back({partnerUid, namedEvent("tradeOppConfirm")});
        return;
    }

    // Both agree: the exchange, checked on the partner's state as it is now.
    Character partner = *other;
    const int ownMoney = side->money;
    const int partnerMoney = partnerSide->second.money;
    // Both taxes must be worked out before takeOffered, which empties the place "trade" that their
    // item value is summed from.
    const int ownTax = sideTax(self, ownMoney);
    const int partnerTax = sideTax(partner, partnerMoney);
    if (partner.gameMoney < static_cast<long long>(partnerMoney) + partnerTax) return failExchange(call, partnerUid);
    std::vector<core::Amf> partnerEvents;
    // Both offers are taken out before either is given, so each list holds exactly what its giver
    // had offered.
    const std::vector<OfferedUnits> fromSelf = takeOffered(self, call.events);
    const std::vector<OfferedUnits> fromPartner = takeOffered(partner, partnerEvents);
    giveUnits(partner, fromSelf, call.now, partnerEvents);
    giveUnits(self, fromPartner, call.now, call.events);
    // Each side pays its own tax on top of its money, and the tax goes to nobody. If the caller
    // gives 1000 with tax 10 and the partner 300 with tax 3, the caller changes by -710 and the
    // partner by +697: together they lose the 13 of tax.
    self.gameMoney += partnerMoney - ownMoney - ownTax;
    partner.gameMoney += ownMoney - partnerMoney - partnerTax;
    call.changed = true;
    // Items and money are captured by value because the working copy ends with this function. Only
    // these two fields are written, so the partner's other fields keep what they hold when the
    // change is applied.
    call.othersChanges.push_back({partnerUid, [items = partner.items, money = partner.gameMoney](Character& c) {
                                      c.items = items;
                                      c.gameMoney = money;
                                  }});
    call.session.trades.erase(partnerUid);
    call.session.trades.erase(self.uid);
    // Built after the balances change and put in front, so the new money is told before the item
    // events already gathered.
    call.events.insert(call.events.begin(), moneyInfoEvent(self));
    call.events.push_back(namedEvent("tradeClose"));
    partnerEvents.insert(partnerEvents.begin(), moneyInfoEvent(partner));
    partnerEvents.push_back(namedEvent("tradeClose"));
    for (core::Amf& evt : partnerEvents) call.othersEvents.push_back({partnerUid, evt});
    call.note = "exchanged with " + std::to_string(partnerUid) + " tax " + std::to_string(ownTax) + "/" +
                std::to_string(partnerTax);
}

void tradeCancel(CommandCall& call) {
    TradeSide* side = ownSide(call);
    if (!side) return;
    const int partner = side->partner;
    endTrade(call, partner);
    call.note = "with " + std::to_string(partner) + " cancelled";
}

}  // namespace

// Ends the trade as a cancel does, but having no trade is no failure: it returns false and leaves
// the call untouched.
bool endTradeOnLeave(CommandCall& call) {
    auto it = call.session.trades.find(call.character.uid);
    if (it == call.session.trades.end()) return false;
    const int partner = it->second.partner;
    endTrade(call, partner);
    call.note = "with " + std::to_string(partner) + " ended: the connection closed";
    return true;
}

// Works without a session or a partner, for units left in "trade" on a character. The events are
// dropped and serve only to tell whether anything moved.
bool returnOfferedUnits(Character& character) {
    std::vector<core::Amf> events;
    returnTradeUnits(character, events);
    return !events.empty();
}

void addTradeCommands(CommandTable& table) {
    table.add("tradeStart", tradeStart);
    table.add("tradeSetMoney", tradeSetMoney);
    table.add("tradeSetNote", tradeSetNote);
    table.add("tradeAddItem", tradeAddItem);
    table.add("tradeRemoveItem", tradeRemoveItem);
    table.add("tradeConfirm", tradeConfirm);
    table.add("tradeCancel", tradeCancel);
}

// Looking up one key is enough, since both traders have an entry of their own.
bool tradeStateNames(const SessionState& session, int uid) {
    return session.trades.count(uid) != 0;
}

}  // namespace qm::devserver
