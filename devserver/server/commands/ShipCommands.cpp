// The shipyard's commands on the character's dock: renaming, building, repairing, speeding up,
// summoning and dismantling a ship, a ship's journal, and the ships in sight with the attack on
// one of them. The prices, the ingredients, the name rules, the journals and the sighted ships
// are the facts'; a refusal changes nothing.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

// The refusal covers more than a missing ship: attackShip gives it for an id not in sight,
// startShipBuilding for a template that cannot be built, and boardShip for a "clanId" that is not
// the character's.
const char* const kShipNotFound = "Корабль не найден";

/// The count of UTF-16 units of valid UTF-8 without control characters; -1 otherwise.
int shipNameUnits(const std::string& text) {
    // Counts what a UTF-16 client would count, not bytes: "Ёж" is 4 bytes and 2 units, while
    // U+1F600 is 4 bytes and also 2 units, since it needs a surrogate pair.
    int units = 0;
    // The header has no step because a character takes one to four bytes; i advances by the
    // decoded length at the end of the body.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            // A byte from 0x80 to 0xBF can only continue a character, and one from 0xF8 up begins
            // none, so either in the lead place makes the whole text invalid.
            return -1;
        }
        // A sequence cut short by the end of the text is refused here, before the loop below reads
        // its continuation bytes; this keeps text[i + k] in range.
        if (i + length > text.size()) return -1;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return -1;
            // Each continuation byte adds six low bits. For 0xD0 0x81 the lead leaves 0x10, the
            // shift makes 0x400 and the second byte adds 1, giving 0x401, the letter Ё.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest code that really needs that many bytes. 0xC0
        // 0x80 decodes to 0, which is below 0x80, so this overlong form is refused, as are
        // surrogates and codes past 0x10FFFF.
        static const unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
        // Control characters include the tab. trimmedShipName strips tabs only at the ends, so a
        // tab inside a name makes it invalid.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return -1;
        units += code >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units;
}

/// The sections a ship of the template takes: those of its kind.
int shipTplSections(int shipTplId) {
    // An unknown template, or one whose kind is not listed, matches nothing in the loop and counts
    // as 0 sections.
    const devcontent::ShipTplDockFacts* tpl = devcontent::shipTplDockFacts(shipTplId);
    for (const devcontent::ShipKindFacts& kind : devcontent::kShipKinds)
        if (tpl && kind.id == tpl->kind) return kind.sections;
    return 0;
}

// Sections are taken from the moment building starts, because startShipBuilding puts the ship into
// "ships" at once. A ship being upgraded still counts by its old template until settleDockWork
// changes it.
int dockUsedSections(const core::Amf& dock) {
    int used = 0;
    for (const auto& [id, ship] : dock.get("ships").members()) used += shipTplSections(ship.get("shipTplId").toInt());
    return used;
}

// The id must be in the buildable list and also have dock facts; otherwise the result is null.
// Upgrading looks templates up with shipTplDock instead, so a template outside the buildable list
// can still be reached that way.
const devcontent::ShipTplDockFacts* buildableShipTpl(int shipTplId) {
    const int* end = std::end(devcontent::kBuildableShipTplIds);
    if (std::find(std::begin(devcontent::kBuildableShipTplIds), end, shipTplId) == end) return nullptr;
    for (const devcontent::ShipTplDockFacts& facts : devcontent::kShipTplDocks)
        if (facts.id == shipTplId) return &facts;
    return nullptr;
}

// Adds up every item of the template, since its units may lie in several items. Only units in the
// bag count.
int shipBagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

/// Why the character cannot pay the template's price and materials now; empty when it can.
std::string shipCostError(const Character& c, const devcontent::ShipTplDockFacts& tpl) {
    // Money type 2 means real money and any other value game money. payShipCost chooses the same
    // way, and the two must stay alike or a price would be checked against one purse and taken
    // from the other.
    const int money = tpl.moneyType == 2 ? c.realMoney : c.gameMoney;
    if (money < tpl.price) return "Недостаточно денег";
    for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
        if (need.shipTplId == tpl.id && shipBagUnits(c, need.itemTplId) < need.amount) return "Недостаточно ресурсов";
    return {};
}

/// Takes the template's price and materials from the character (checked by shipCostError).
void payShipCost(CommandCall& call, Character& c, const devcontent::ShipTplDockFacts& tpl) {
    (tpl.moneyType == 2 ? c.realMoney : c.gameMoney) -= tpl.price;
    // The holder is looked up again for each unit, so a need of 5 can be met from one item with 3
    // and another with 2. Rows of other templates run the inner loop zero times. Nothing may leave
    // the bag between shipCostError and this call, because the stock is not checked again here.
    for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
        for (int unit = 0; need.shipTplId == tpl.id && unit < need.amount; ++unit)
            takeItemUnit(call, itemHeldIn(c, need.itemTplId, "bag"), "bag");
}

/// The first free "<uid>-s<n>" of the dock.
std::string newShipId(const Character& c) {
    // Gaps are filled: with 7-s1 and 7-s3 in the dock, character 7 gets 7-s2. The id of a
    // dismantled ship can therefore come back on a new one. The ships are read from c.dock, so a
    // settled copy must be stored there before this is called.
    const core::Amf& ships = c.dock.get("ships");
    for (int n = 1;; ++n) {
        const std::string id = std::to_string(c.uid) + "-s" + std::to_string(n);
        if (!ships.hasKey(id)) return id;
    }
}

// Joins the ship's fixed records with those of its own log. The journal is returned and the actors
// come back through the last parameter, whose former content is replaced. Actors are keyed by uid,
// so someone with several records appears once.
core::Amf shipJournalReply(const Character& c, const std::string& shipId, core::Amf& actors) {
    core::Amf journal(core::AmfKind::Array);
    actors = core::Amf(core::AmfKind::Array);
    for (const devcontent::ShipJournalFacts& facts : devcontent::kShipJournal) {
        if (shipId != facts.shipId) continue;
        // kJournalSelfActor is a marker, not a real uid; the asking character's uid takes its
        // place.
        const int uid = facts.actorUid == devcontent::kJournalSelfActor ? c.uid : facts.actorUid;
        core::Amf params(core::AmfKind::Array);
        params["from"] = facts.from;
        params["to"] = facts.to;
        params["holderFullness"] = facts.holderFullness;
        core::Amf record(core::AmfKind::Array);
        record["uid"] = uid;
        record["time"] = facts.time;
        record["actCode"] = facts.actCode;
        record["params"] = std::move(params);
        journal[std::to_string(facts.key)] = std::move(record);
        std::string nick;
        // The nick is chosen by the uid in the facts, not by the resolved one. The record is
        // already in the journal at this point, so an actor without a known nick only stays out of
        // the actors.
        if (facts.actorUid == devcontent::kJournalSelfActor)
            nick = c.nick;
        else if (facts.actorUid == devcontent::kJournalDeckhandUid)
            nick = devcontent::kJournalDeckhandNick;
        else if (facts.actorUid == devcontent::kJournalNavigatorUid)
            nick = devcontent::kJournalNavigatorNick;
        else
            continue;  // not among the actors
        core::Amf actor(core::AmfKind::Array);
        actor["id"] = uid;
        actor["nick"] = nick;
        actors[std::to_string(uid)] = std::move(actor);
    }
    // The voyages the double ran, by the character.
    const core::Amf logged = shipLogRecords(c.dock.get("ships").get(shipId));
    // These records are written last, so a logged record replaces a fixed one with the same key.
    for (const auto& [key, record] : logged.members()) {
        journal[key] = record;
        core::Amf actor(core::AmfKind::Array);
        actor["id"] = record.get("uid").toInt();
        actor["nick"] = c.nick;
        actors[std::to_string(record.get("uid").toInt())] = std::move(actor);
    }
    return journal;
}

// Only spaces and tabs at the ends are cut. Text made of nothing else gives an empty name; without
// that early return, substr would get npos as its start and throw.
std::string trimmedShipName(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// ---- the shipyard's rules: the right, the clan level, the dock's work ----

bool shipyardRight(const CommandCall& call) {
    // The membership is looked up on every call, so a right gained or lost in the clan counts from
    // the next command on.
    return call.clans.hasPermission(call.clans.membershipOf(call.character), devcontent::kShipwrightAccess);
}

// The level has three sources: 0 without a clan, a constant for the dev clan, and the founded
// clans' records for the rest.
int shipyardClanLevel(const CommandCall& call) {
    const ClanStore& clans = call.clans;
    const ClanMembership membership = clans.membershipOf(call.character);
    if (membership.clanId == 0) return 0;
    if (membership.clanId == devcontent::kDevClanId) return devcontent::kDevClanLevel;
    return clans.founded().get(std::to_string(membership.clanId)).get("level").toInt();
}

// A template without rules asks for level 0, which a character outside any clan also has, so it is
// open to everyone in that respect.
int shipyardMinClanLevel(int shipTplId) {
    const devcontent::ShipTplRuleFacts* rules = devcontent::shipTplRules(shipTplId);
    return rules ? rules->minClanLevel : 0;
}

/// A ship is idle when its state is, or when the state's finish has passed.
bool shipyardShipIdle(const core::Amf& ship, double now) {
    // A finish of 0 means that no end is set, so a busy ship with 0 stays busy. With a finish of
    // 100, the ship is busy at 99 and idle at 100. The stored state may lag behind the clock,
    // which is why callers ask here instead of comparing "state" themselves.
    const double finish = ship.get("stateFinish").toDouble();
    return ship.get("state").toInt() == devcontent::kShipIdleState || (finish > 0.0 && finish <= now);
}

// Reads the dock as it stands, so it must be built after the new state has been written. A
// "parkedShipId" that is not a string is sent as an empty one.
core::Amf dockStateEvent(const core::Amf& dock) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "dockStateChanged";
    event["id"] = dock.get("id").toInt();
    event["state"] = dock.get("state").toInt();
    event["stateStart"] = dock.get("stateStart").toDouble();
    event["stateFinish"] = dock.get("stateFinish").toDouble();
    event["parkedShipId"] = dock.get("parkedShipId").isString() ? dock.get("parkedShipId").toString() : std::string();
    return event;
}

// Sends only the fields that change with a ship's state or place. The title, template, items and
// buffs are not among them; a change to the title or template goes out as a "shipInfo".
core::Amf shipStateEvent(const core::Amf& ship) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "shipStateChanged";
    for (const char* key : {"id", "prevAreaTplId", "areaTplId", "state", "stateStart", "pauseTime", "stateFinish",
                            "durability", "holderFullness", "captain"})
        event[key] = ship.get(key);
    return event;
}

// The event name is put on a copy, so "evt" never ends up in the stored ship.
core::Amf shipInfoEvent(const core::Amf& ship) {
    core::Amf info = ship;
    info["evt"] = "shipInfo";
    return info;
}

// An unknown template gives 0. startShipRepairing then finds no missing points and refuses.
int shipTplMaxDurability(int shipTplId) {
    for (const devcontent::ShipTplDockFacts& facts : devcontent::kShipTplDocks)
        if (facts.id == shipTplId) return facts.maxDurability;
    return 0;
}

// Finds any template with dock facts, buildable or not. The null for an unknown id is also what
// ends the walk in shipDismantleRefund.
const devcontent::ShipTplDockFacts* shipTplDock(int shipTplId) {
    for (const devcontent::ShipTplDockFacts& facts : devcontent::kShipTplDocks)
        if (facts.id == shipTplId) return &facts;
    return nullptr;
}

/// The next template of the ship's line (the one whose "prevTplId" it is); 0 for the best.
int shipNextTplId(int shipTplId) {
    // The test for 0 keeps an unknown ship template from matching a template that has no
    // predecessor. If several templates name the same predecessor, the first in the table is the
    // next one, and startShipUpgrading accepts no other.
    for (const devcontent::ShipTplDockFacts& facts : devcontent::kShipTplDocks)
        if (facts.prevTplId == shipTplId && shipTplId != 0) return facts.id;
    return 0;
}

// A dock that is not an array counts as not working, so a caller that needs a real dock has to
// check isArray itself.
bool dockWorking(const core::Amf& dock) {
    return dock.isArray() && dock.get("state").toInt() != devcontent::kDockIdleState;
}

}  // namespace

// Dock work is not ended by the clock alone: it stays stored until this call finds its finish
// passed and writes the result. It returns true only if the dock changed, and appends the ship's
// events before the dock's. Commands run it first on a copy of the dock, so that their rules judge
// the dock as it should be by now. Calling it again does nothing, because the dock is then idle.
bool settleDockWork(core::Amf& dock, double now, std::vector<core::Amf>& events) {
    if (!dockWorking(dock)) return false;
    const double finish = dock.get("stateFinish").toDouble();
    // A finish of 0 is never due, while a finish equal to now is; endShipStateNow relies on that
    // equality.
    if (finish <= 0.0 || finish > now) return false;
    const std::string parked = dock.get("parkedShipId").isString() ? dock.get("parkedShipId").toString() : std::string();
    const int upgradeTplId = dock.get("upgradeTplId").toInt();
    // If the parked id names no ship of the dock, the ship's part is skipped but the dock is still
    // freed below, so it cannot stay busy for good.
    if (!parked.empty() && dock.get("ships").hasKey(parked)) {
        core::Amf& ship = dock["ships"][parked];
        // This must be read before the state is set to idle. Only a repair restores durability
        // here; a built ship has had its full durability since startShipBuilding.
        if (ship.get("state").toInt() == devcontent::kShipRepairingState)
            ship["durability"] = shipTplMaxDurability(ship.get("shipTplId").toInt());
        ship["state"] = devcontent::kShipIdleState;
        ship["stateStart"] = 0.0;
        ship["stateFinish"] = 0.0;
        // Building and upgrading share the constructing state, so "upgradeTplId" is what tells
        // them apart. The new template and its full durability take effect only now, at the end of
        // the work.
        if (upgradeTplId > 0) {
            ship["shipTplId"] = upgradeTplId;
            ship["durability"] = shipTplMaxDurability(upgradeTplId);
        }
        events.push_back(shipStateEvent(ship));
        // The state event carries no template, so after an upgrade the whole ship is sent as well.
        if (upgradeTplId > 0) events.push_back(shipInfoEvent(ship));
    }
    dock["state"] = devcontent::kDockIdleState;
    dock["stateStart"] = 0.0;
    dock["stateFinish"] = 0.0;
    dock["parkedShipId"] = std::string();
    // If this were left in place, the next repair or building in the dock would end by turning its
    // ship into this template.
    dock.erase("upgradeTplId");
    events.push_back(dockStateEvent(dock));
    return true;
}

// When settleDockWork will next have something to do; 0 means there is nothing to wait for.
double dockWorkFinish(const core::Amf& dock) {
    return dockWorking(dock) ? dock.get("stateFinish").toDouble() : 0.0;
}

// The time at which expireShipBuffs will next have something to drop, or 0 if no buff has an end.
double shipBuffsExpiry(const core::Amf& dock) {
    double earliest = 0.0;
    if (!dock.isArray()) return earliest;
    for (const auto& [shipId, ship] : dock.get("ships").members())
        for (const auto& [buffId, buff] : ship.get("buffs").members()) {
            const double end = buff.get("expireTime").toDouble();
            // An expireTime of 0 means the buff has no end and is passed over. The 0 in earliest
            // means none found yet: ends of 0, 500 and 300 give 0, then 500, then 300.
            if (end > 0.0 && (earliest == 0.0 || end < earliest)) earliest = end;
        }
    return earliest;
}

// Drops every buff whose end has come, with one event for each, and returns whether the dock
// changed. A buff ending exactly now is dropped; one with an end of 0 stays.
bool expireShipBuffs(core::Amf& dock, double now, std::vector<core::Amf>& events) {
    if (!dock.isArray()) return false;
    bool dropped = false;
    for (const auto& [shipId, stored] : dock.get("ships").members()) {
        // The surviving buffs are gathered in a new array, so nothing is erased from the one being
        // walked.
        core::Amf kept(core::AmfKind::Array);
        bool shipChanged = false;
        for (const auto& [buffId, buff] : stored.get("buffs").members()) {
            const double end = buff.get("expireTime").toDouble();
            if (end > 0.0 && end <= now) {
                core::Amf event(core::AmfKind::Array);
                event["evt"] = "dropShipBuff";
                event["shipId"] = shipId;
                event["id"] = buff.get("id").toInt();
                events.push_back(std::move(event));
                shipChanged = true;
            } else {
                kept[buffId] = buff;
            }
        }
        // A ship that lost no buff is not written to at all.
        if (!shipChanged) continue;
        dock["ships"][shipId]["buffs"] = std::move(kept);
        dropped = true;
    }
    return dropped;
}

namespace {

/// The refusal of a dock command by the shipyard's first rules: the right, then (for a template)
/// the clan level, then an idle dock; empty when they pass.
std::string shipyardRuleError(const CommandCall& call, const core::Amf& dock, int shipTplId) {
    // The order decides which refusal the player sees when several apply. A template id of 0 skips
    // the clan level. The dock is expected to be settled already; otherwise finished work would
    // still count as busy.
    if (!shipyardRight(call)) return "У Вас недостаточно прав";
    if (shipTplId != 0 && shipyardClanLevel(call) < shipyardMinClanLevel(shipTplId))
        return "Недостаточный уровень клана";
    if (dockWorking(dock)) return "Док занят";
    return std::string();
}

}  // namespace

// An empty result means the name is good, and only then is title fit to be stored: on a refusal it
// may hold the rejected text, or be untouched if the value was no string. Trimming comes before
// measuring, so outer blanks do not help a short name. Both limits are inclusive and in UTF-16
// units: "Аврора" counts as 6, though it takes 12 bytes.
std::string shipNameError(const core::Amf& value, std::string& title) {
    if (!value.isString()) return "Неверное название";
    title = trimmedShipName(value.toString());
    const int units = shipNameUnits(title);
    if (units < 0) return "Неверное название";
    if (units < devcontent::kShipNameMinUnits) return "Имя корабля должно быть более 3 символов";
    if (units > devcontent::kShipNameMaxUnits) return "Слишком длинное имя";
    return std::string();
}

// Besides building the event, this replaces the character's sightings as a whole. attackShip
// accepts only ids found there, so the ships sent and the ships open to attack are the same set,
// and ships removed by earlier attacks are back in it.
core::Amf shipsDetectedEvent(Character& character) {
    core::Amf ships(core::AmfKind::Array);
    for (const devcontent::SightedShipFacts& facts : devcontent::kSightedShips) {
        core::Amf ship(core::AmfKind::Array);
        ship["id"] = facts.id;
        ship["kind"] = facts.kind;
        ship["cargoLoaded"] = facts.cargoLoaded;
        ships[std::to_string(facts.id)] = std::move(ship);
    }
    // The copy has to be made before the array is moved into the event below.
    character.sightings = ships;
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "shipsDetected";
    event["ships"] = std::move(ships);
    return event;
}

namespace {

// ---- repairing, speeding up, summoning and dismantling ----

const char* const kNoShipyardRight = "У Вас недостаточно прав";

/// The command's "shipId" when it names a ship of the dock; empty otherwise.
std::string dockShipIdOf(const CommandCall& call, const core::Amf& dock) {
    // Only a string is accepted. The id is looked up in the dock passed in, which is the settled
    // copy in takeDockShip and not yet the character's own.
    const core::Amf& value = call.msg.get("shipId");
    if (!value.isString() || !dock.isArray()) return std::string();
    const std::string id = value.toString();
    return !id.empty() && dock.get("ships").hasKey(id) ? id : std::string();
}

/// The seconds left of the ship's state, counted from the pause time while paused.
double shipSecondsLeft(const core::Amf& ship, double now) {
    // With a finish of 1000 and a pause at 400, 600 seconds are left however late it is; without
    // the pause, at 900, only 100. A passed finish gives 0, never a negative time.
    const double pause = ship.get("pauseTime").toDouble();
    return std::max(0.0, ship.get("stateFinish").toDouble() - (pause > 0.0 ? pause : now));
}

/// Real money that ends the ship's state now: ceil(seconds left / day x "speedupPrice").
int shipSpeedupPrice(const core::Amf& ship, double now) {
    // Rounding up makes a started part count as a whole coin: half a day left at a day price of 5
    // is 2.5, so 3.
    return static_cast<int>(std::ceil(shipSecondsLeft(ship, now) / 86400.0 * devcontent::kShipSpeedupPrice));
}

/// The ingredients a dismantled ship gives back: for its template and each earlier one of its
/// line, ceil(percent / 100 x amount) of every ingredient, by item template.
std::map<int, int> shipDismantleRefund(int shipTplId) {
    // Each ingredient row is rounded up on its own before adding. At 50 percent, amounts of 3 and
    // 5 along the line give 2 + 3 = 5, where rounding the sum of 8 once would give 4.
    std::map<int, int> refund;
    std::vector<int> line;
    // The walk goes back through "prevTplId" until an id has no dock facts. The list of visited
    // ids stops it if the table ever loops, which would otherwise never end.
    for (const devcontent::ShipTplDockFacts* tpl = shipTplDock(shipTplId);
         tpl && std::find(line.begin(), line.end(), tpl->id) == line.end(); tpl = shipTplDock(tpl->prevTplId)) {
        line.push_back(tpl->id);
        for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
            if (need.shipTplId == tpl->id)
                refund[need.itemTplId] +=
                    static_cast<int>(std::ceil(devcontent::kShipDismantlePercent * need.amount / 100.0));
    }
    return refund;
}

/// Ends a constructing or repairing ship's state now, as its finish would: through the dock's
/// work when the ship is parked in it, else the ship alone.
void endShipStateNow(core::Amf& dock, const std::string& shipId, double now, std::vector<core::Amf>& events) {
    const std::string parked = dock.get("parkedShipId").isString() ? dock.get("parkedShipId").toString() : std::string();
    if (dockWorking(dock) && parked == shipId) {
        // With the finish set to now, settleDockWork sees the work as due and does the rest:
        // durability, an upgrade's new template, freeing the dock, and the events.
        dock["stateFinish"] = now;
        settleDockWork(dock, now, events);
        return;
    }
    // The ship is not the dock's current work, so only the ship is reset; the dock may be busy
    // with another one and is left alone.
    core::Amf& ship = dock["ships"][shipId];
    if (ship.get("state").toInt() == devcontent::kShipRepairingState)
        ship["durability"] = shipTplMaxDurability(ship.get("shipTplId").toInt());
    ship["state"] = devcontent::kShipIdleState;
    ship["stateStart"] = 0.0;
    ship["pauseTime"] = 0.0;
    ship["stateFinish"] = 0.0;
    events.push_back(shipStateEvent(ship));
}

/// The character's dock with its due work settled and the command's ship in it; false, the call
/// failed, without the ship or the shipwright's right.
bool takeDockShip(CommandCall& call, core::Amf& dock, std::vector<core::Amf>& settled, std::string& shipId) {
    // All work is done on a copy, and the events of the settling are kept apart. A refusal here or
    // later in the caller thus leaves the character as it was. Once its checks pass, the caller
    // must move the copy into c.dock and pass the settled events on. An unknown ship is refused
    // before a missing right.
    dock = call.character.dock;
    settleDockWork(dock, call.now, settled);
    shipId = dockShipIdOf(call, dock);
    if (shipId.empty()) {
        call.fail(kShipNotFound);
        return false;
    }
    if (!shipyardRight(call)) {
        call.fail(kNoShipyardRight);
        return false;
    }
    return true;
}

// Takes the price and puts the ship into the dock for a time that grows with the damage.
// Durability is not touched here; settleDockWork restores it when the finish has passed, or
// leaveShipState brings that moment forward.
void startShipRepairing(CommandCall& call) {
    Character& c = call.character;
    core::Amf dock;
    std::vector<core::Amf> settled;
    std::string shipId;
    if (!takeDockShip(call, dock, settled, shipId)) return;
    // Refers into the local copy, so it must not be used once dock has been moved into the
    // character; the ship is looked up again after that.
    const core::Amf& stored = dock.get("ships").get(shipId);
    if (!shipyardShipIdle(stored, call.now)) return call.fail("Корабль занят");
    if (stored.get("areaTplId").toInt() != devcontent::kDockAreaId) return call.fail("Корабль не у причала");
    if (c.areaId != devcontent::kDockAreaId) return call.fail("Вы находитесь не на той локации");
    // The ship can be idle while the dock works on another one, and the dock has room for only one
    // work at a time.
    if (dockWorking(dock)) return call.fail("Док занят");
    const int tplId = stored.get("shipTplId").toInt();
    const devcontent::ShipTplRepairFacts* repair = devcontent::shipTplRepairs(tplId);
    // With a maximum of 100 and a durability of 70, 30 points are missing. At 2 a point that costs
    // 60, and at 10 seconds a point the work takes 300 seconds, passed through the clock's span. A
    // ship at full durability is refused instead of being repaired for nothing.
    const int missing = shipTplMaxDurability(tplId) - stored.get("durability").toInt();
    if (!repair || missing <= 0) return call.fail("Починка невозможна");
    const int price = missing * repair->pricePerPoint;
    // A reference to the chosen purse, so the check and the payment cannot hit different ones.
    int& money = repair->moneyType == 2 ? c.realMoney : c.gameMoney;
    if (money < price) return call.fail("Недостаточно денег");

    // The last refusal is behind; from here on the character changes.
    money -= price;
    c.dock = std::move(dock);
    // The settled work was over before this command, so its events go out ahead of the new ones.
    for (core::Amf& event : settled) call.events.push_back(std::move(event));
    const double finish = call.now + serverClock().span(missing * repair->secondsPerPoint);
    core::Amf& ship = c.dock["ships"][shipId];
    // Ship and dock get the same start and finish, and "parkedShipId" ties them together.
    // settleDockWork needs that link to find the ship when the dock's time is up.
    ship["state"] = devcontent::kShipRepairingState;
    ship["stateStart"] = call.now;
    ship["pauseTime"] = 0.0;
    ship["stateFinish"] = finish;
    c.dock["state"] = devcontent::kDockBusyState;
    c.dock["stateStart"] = call.now;
    c.dock["stateFinish"] = finish;
    c.dock["parkedShipId"] = shipId;
    call.changed = true;
    call.events.push_back(moneyInfoEvent(c));
    call.events.push_back(dockStateEvent(c.dock));
    call.events.push_back(shipStateEvent(c.dock.get("ships").get(shipId)));
    call.note = "ship " + shipId + " price " + std::to_string(price);
    call.logLines.push_back("startShipRepairing " + std::to_string(c.uid) + " " + shipId);
}

// Ends a ship's building, upgrading or repair at once for real money; an upgrade counts because it
// runs in the constructing state. The price falls as the finish comes nearer.
void leaveShipState(CommandCall& call) {
    Character& c = call.character;
    core::Amf dock;
    std::vector<core::Amf> settled;
    std::string shipId;
    if (!takeDockShip(call, dock, settled, shipId)) return;
    const core::Amf& stored = dock.get("ships").get(shipId);
    // Other busy states cannot be bought off. The idle and time checks refuse a ship whose finish
    // has already passed, so nobody pays for work that is done.
    const int state = stored.get("state").toInt();
    if ((state != devcontent::kShipConstructingState && state != devcontent::kShipRepairingState) ||
        shipyardShipIdle(stored, call.now) || shipSecondsLeft(stored, call.now) <= 0.0)
        return call.fail("Ускорение невозможно");
    if (stored.get("areaTplId").toInt() != devcontent::kDockAreaId) return call.fail("Корабль не у причала");
    // Taken while the finish is still the real one: endShipStateNow moves or clears it, and the
    // price would then come out as 0.
    const int price = shipSpeedupPrice(stored, call.now);
    if (c.realMoney < price) return call.fail("Недостаточно денег");

    c.realMoney -= price;
    c.dock = std::move(dock);
    for (core::Amf& event : settled) call.events.push_back(std::move(event));
    call.events.push_back(moneyInfoEvent(c));
    endShipStateNow(c.dock, shipId, call.now, call.events);
    call.changed = true;
    call.note = "ship " + shipId + " price " + std::to_string(price);
    call.logLines.push_back("leaveShipState " + std::to_string(c.uid) + " " + shipId);
}

// Moves an idle ship without a captain from another location to the dock at once, for a fixed
// price in game money. The character must be at the dock and the ship must not be there yet.
void summonShip(CommandCall& call) {
    Character& c = call.character;
    core::Amf dock;
    std::vector<core::Amf> settled;
    std::string shipId;
    if (!takeDockShip(call, dock, settled, shipId)) return;
    const core::Amf& stored = dock.get("ships").get(shipId);
    if (!shipyardShipIdle(stored, call.now)) return call.fail("Корабль занят");
    // A missing captain is an empty string, as startShipBuilding writes it, or no string at all.
    const bool captained = stored.get("captain").isString() && !stored.get("captain").toString().empty();
    if (captained || stored.get("areaTplId").toInt() == devcontent::kDockAreaId || c.areaId != devcontent::kDockAreaId)
        return call.fail("Призыв невозможен");
    if (c.gameMoney < devcontent::kShipSummonPrice) return call.fail("Недостаточно денег");

    c.gameMoney -= devcontent::kShipSummonPrice;
    c.dock = std::move(dock);
    for (core::Amf& event : settled) call.events.push_back(std::move(event));
    core::Amf& ship = c.dock["ships"][shipId];
    // shipyardShipIdle also accepts a busy state whose finish has passed. That old state is
    // cleared here, so the event below does not show it at the dock.
    if (ship.get("stateFinish").toDouble() > 0.0) {  // a finish passed: the ship is idle
        ship["state"] = devcontent::kShipIdleState;
        ship["stateStart"] = 0.0;
        ship["stateFinish"] = 0.0;
    }
    // Has to come before the next line, which overwrites the location it copies.
    ship["prevAreaTplId"] = ship.get("areaTplId").toInt();
    ship["areaTplId"] = devcontent::kDockAreaId;
    call.changed = true;
    call.events.push_back(moneyInfoEvent(c));
    call.events.push_back(shipStateEvent(ship));
    call.note = "ship " + shipId;
    call.logLines.push_back("summonShip " + std::to_string(c.uid) + " " + shipId);
}

// Removes an idle ship at the dock for good and gives back part of the materials of its whole
// line. Neither the dock being free nor the character's own location is asked for.
void dropShip(CommandCall& call) {
    Character& c = call.character;
    core::Amf dock;
    std::vector<core::Amf> settled;
    std::string shipId;
    if (!takeDockShip(call, dock, settled, shipId)) return;
    const core::Amf& stored = dock.get("ships").get(shipId);
    if (!shipyardShipIdle(stored, call.now)) return call.fail("Корабль занят");
    if (stored.get("areaTplId").toInt() != devcontent::kDockAreaId) return call.fail("Корабль не у причала");
    // Worked out before the ship leaves the dock, since stored refers to the ship that is about to
    // go.
    const std::map<int, int> refund = shipDismantleRefund(stored.get("shipTplId").toInt());

    // The ships are copied into a new array without this one, which then takes the old array's
    // place.
    core::Amf ships(core::AmfKind::Array);
    for (const auto& [id, ship] : dock.get("ships").members())
        if (id != shipId) ships[id] = ship;
    dock["ships"] = std::move(ships);  // the slot items go with the ship
    c.dock = std::move(dock);
    for (core::Amf& event : settled) call.events.push_back(std::move(event));
    core::Amf gone(core::AmfKind::Array);
    gone["evt"] = "shipDrop";
    gone["shipId"] = shipId;
    call.events.push_back(std::move(gone));
    std::string returned;
    for (const auto& [itemTplId, count] : refund) {
        if (count <= 0) continue;
        for (core::Amf& info : giveItemUnits(c, itemTplId, count, call.now)) call.events.push_back(std::move(info));
        // Builds the list for the note, such as " 12x3 15x1" for three units of template 12 and
        // one of 15.
        returned += " " + std::to_string(itemTplId) + "x" + std::to_string(count);
    }
    call.changed = true;
    call.note = "ship " + shipId + " returned" + returned;
    call.logLines.push_back("dropShip " + std::to_string(c.uid) + " " + shipId);
}

// ---- ship equipment and boarding ----
const char* const kShipNotAtBerth = "Корабль не у причала";
const char* const kShipItemUnfit = "Предмет не подходит";
const char* const kShipBusy = "Корабль занят";
const char* const kShipNoRight = "У Вас недостаточно прав";
const char* const kShipItemMissing = "Предмет не найден";

/// The ship of the call's "shipId" (a string naming a ship of the character's dock), else null.
const core::Amf* callShip(const CommandCall& call, std::string& shipId) {
    // Unlike takeDockShip, this points into the character's own dock and settles nothing. The
    // pointer is for checks before any change to the ships. shipId is filled in even when the
    // result is null.
    const core::Amf& value = call.msg.get("shipId");
    shipId = value.isString() ? value.toString() : std::string();
    const Character& c = call.character;
    if (shipId.empty() || !c.dock.isArray() || !c.dock.get("ships").hasKey(shipId)) return nullptr;
    return &c.dock.get("ships").get(shipId);
}

/// The refusal of a change to the ship's equipment: the right, an idle ship, at the port.
std::string shipEquipmentError(const CommandCall& call, const core::Amf& ship) {
    // The dock itself need not be idle: a ship can be fitted out while another is being worked on.
    // The dock is not settled first, but shipyardShipIdle already accepts a ship whose finish has
    // passed.
    if (!shipyardRight(call)) return kShipNoRight;
    if (!shipyardShipIdle(ship, call.now)) return kShipBusy;
    if (ship.get("areaTplId").toInt() != devcontent::kDockAreaId) return kShipNotAtBerth;
    return std::string();
}

// Each set bit is a slot that ships of this kind have. An unknown template or kind gives 0, so no
// equipment that needs a slot fits.
int shipKindSlotsMask(int shipTplId) {
    const devcontent::ShipTplDockFacts* tpl = shipTplDock(shipTplId);
    if (!tpl) return 0;
    for (const devcontent::ShipKindFacts& kind : devcontent::kShipKinds)
        if (kind.id == tpl->kind) return kind.slotsMask;
    return 0;
}

/// A free item id of the character that no ship of the dock holds either.
std::string shipFreeItemId(const Character& c) {
    // Starts from the number of items plus one and goes up. An item fitted to a ship no longer
    // counts in that number, so the ships must be searched too: with 7-1 and 7-2 held and 7-3 on a
    // ship, 7-3 is tried first, found taken, and 7-4 is returned.
    for (int n = static_cast<int>(c.items.size()) + 1;; ++n) {
        const std::string id = std::to_string(c.uid) + "-" + std::to_string(n);
        bool taken = c.items.hasKey(id);
        if (c.dock.isArray())
            for (const auto& [shipId, ship] : c.dock.get("ships").members())
                if (ship.get("items").isArray() && ship.get("items").hasKey(id)) taken = true;
        if (!taken) return id;
    }
}

/// The ship item goes back into the bag as every giver gives it: a stacked template joins the stack
/// held there, any other (or one without a stack) is the item as the ship held it (out of its
/// slot), under its id unless the bag or a ship holds that id. The "itemInfo" that tells it.
core::Amf returnToBag(Character& c, const core::Amf& shipItem, double now) {
    // The caller must already have erased the item from the ship, or the same item would be in two
    // places. It keeps its id unless that is empty or in use among the character's items.
    std::string id = shipItem.get("id").toString();
    if (id.empty() || c.items.hasKey(id)) id = shipFreeItemId(c);
    std::vector<core::Amf> events = giveItemUnits(c, shipItem.get("itemTplId").toInt(), 1, now, shipItem, id);
    // One unit is given, so only the first event is passed on; if there is none, an empty value is
    // returned.
    return events.empty() ? core::Amf() : std::move(events.front());
}

core::Amf shipItemDropEvent(const std::string& shipId, const std::string& itemId) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "shipItemDrop";
    event["shipId"] = shipId;
    event["id"] = itemId;
    return event;
}

/// The character stands where a link from the ship's location leads.
bool shipLinkedHere(const Character& c, const core::Amf& ship) {
    // Links have a direction. A link from 3 to 8 lets a character at 8 board a ship lying at 3,
    // but not the other way round.
    const int from = ship.get("areaTplId").toInt();
    // Link ids run from 1 up to and including the count; an id without a link comes back as 0 and
    // is skipped.
    for (int id = 1; id <= devcontent::areaLinkCount(); ++id) {
        const devcontent::AreaLinkFacts facts = devcontent::areaLinkFacts(id);
        if (facts.id != 0 && facts.fromId == from && facts.toId == c.areaId) return true;
    }
    return false;
}

}  // namespace

// The handlers share one order: read and check the message, refuse with call.fail while nothing
// has changed, and only then write the character and queue the events. A new check belongs before
// the first write, as nothing is rolled back.
void addShipCommands(CommandTable& table) {
    table.add("attackShip", [](CommandCall& call) {
        Character& c = call.character;
        int id = 0;
        if (!commandWholeNumber(call.msg.get("id"), id) || !c.sightings.isArray() ||
            !c.sightings.hasKey(std::to_string(id)))
            return call.fail(kShipNotFound);
        // The attacked ship leaves the sightings, so a second attack on the same id is refused
        // until shipsDetectedEvent fills them again.
        core::Amf rest(core::AmfKind::Array);
        for (const auto& [key, ship] : c.sightings.members())
            if (key != std::to_string(id)) rest[key] = ship;
        c.sightings = std::move(rest);
        core::Amf ids(core::AmfKind::Array);
        // The event carries a list of ids, here with a single entry.
        ids["0"] = id;
        core::Amf gone(core::AmfKind::Array);
        gone["evt"] = "shipsDisappeared";
        gone["ids"] = std::move(ids);
        call.events.push_back(std::move(gone));
        call.logLines.push_back("attackShip " + std::to_string(c.uid) + " " + std::to_string(id));
    });
    table.add("renameShip", [](CommandCall& call) {
        Character& c = call.character;
        // The right is checked before the ship here, while takeDockShip checks the ship first.
        if (!shipyardRight(call)) return call.fail("У Вас недостаточно прав");
        const core::Amf& shipIdValue = call.msg.get("shipId");
        const std::string shipId = shipIdValue.isString() ? shipIdValue.toString() : std::string();
        if (shipId.empty() || !c.dock.isArray() || !c.dock.get("ships").hasKey(shipId))
            return call.fail(kShipNotFound);
        const core::Amf& stored = c.dock.get("ships").get(shipId);
        const double finish = stored.get("stateFinish").toDouble();
        // The same rule as shipyardShipIdle. The ship's location is not tested, so an idle ship
        // away from the dock can be renamed too.
        const bool idle = stored.get("state").toInt() == devcontent::kShipIdleState || (finish > 0.0 && finish <= call.now);
        if (!idle) return call.fail("Корабль не в доке");
        std::string title;
        const std::string nameError = shipNameError(call.msg.get("title"), title);
        if (!nameError.empty()) return call.fail(nameError);
        if (c.realMoney < devcontent::kShipRenamePrice) return call.fail("Недостаточно денег");

        c.realMoney -= devcontent::kShipRenamePrice;
        core::Amf& ship = c.dock["ships"][shipId];
        ship["title"] = title;
        call.changed = true;
        core::Amf info = ship;
        info["evt"] = "shipInfo";
        call.events.push_back(std::move(info));
        call.events.push_back(moneyInfoEvent(c));
        call.note = "ship " + shipId;
        call.logLines.push_back("renameShip " + std::to_string(c.uid) + " " + shipId);
    });
    table.add("getShipJournal", [](CommandCall& call) {
        Character& c = call.character;
        const core::Amf& shipIdValue = call.msg.get("shipId");
        const std::string shipId = shipIdValue.isString() ? shipIdValue.toString() : std::string();
        if (shipId.empty() || !c.dock.isArray() || !c.dock.get("ships").hasKey(shipId))
            return call.fail(kShipNotFound);
        core::Amf actors;
        // This call also fills actors, so it must come before they are moved into the reply.
        // Reading a journal needs no right and leaves the character unchanged.
        call.replyFields["journal"] = shipJournalReply(c, shipId, actors);
        call.replyFields["actors"] = std::move(actors);
        call.note = "ship " + shipId;
        call.logLines.push_back("getShipJournal " + std::to_string(c.uid) + " " + shipId);
    });
    table.add("startShipBuilding", CommandTimer::Wakes, [](CommandCall& call) {
        Character& c = call.character;
        int shipTplId = 0;
        // False when the value is no whole number. The id is then passed on as 0, which skips the
        // clan level, and the template check below refuses it.
        const bool wholeTpl = commandWholeNumber(call.msg.get("shipTplId"), shipTplId);
        // A copy again, so that a refusal also discards the settling.
        core::Amf dock = c.dock;
        std::vector<core::Amf> settled;
        settleDockWork(dock, call.now, settled);
        const std::string ruleError = shipyardRuleError(call, dock, wholeTpl ? shipTplId : 0);
        if (!ruleError.empty()) return call.fail(ruleError);
        const devcontent::ShipTplDockFacts* tpl = wholeTpl ? buildableShipTpl(shipTplId) : nullptr;
        if (!tpl) return call.fail(kShipNotFound);
        std::string title;
        const std::string nameError = shipNameError(call.msg.get("title"), title);
        if (!nameError.empty()) return call.fail(nameError);
        // The free sections are the dock's total less those in use: of 10 with ships of 3 and 4, 3
        // are free, so a ship of 3 fits and one of 4 does not.
        if (!dock.isArray() || shipTplSections(tpl->id) > devcontent::kDockSections - dockUsedSections(dock))
            return call.fail("Нет места на верфи");
        const std::string costError = shipCostError(c, *tpl);
        if (!costError.empty()) return call.fail(costError);

        // Must come before newShipId, which looks for a free id in c.dock.
        c.dock = std::move(dock);
        for (core::Amf& event : settled) call.events.push_back(std::move(event));
        const std::string shipId = newShipId(c);
        const double finish = call.now + serverClock().span(devcontent::kShipBuildSeconds);
        core::Amf ship(core::AmfKind::Array);
        ship["id"] = shipId;
        ship["shipTplId"] = tpl->id;
        ship["title"] = title;
        ship["dockId"] = c.dock.get("id").toInt();
        ship["areaTplId"] = devcontent::kDockAreaId;
        ship["prevAreaTplId"] = 0;
        ship["state"] = devcontent::kShipConstructingState;
        ship["stateStart"] = call.now;
        ship["pauseTime"] = 0.0;
        ship["stateFinish"] = finish;
        // Full from the start, since ending the building does not set it.
        ship["durability"] = tpl->maxDurability;
        ship["holderFullness"] = 0;
        ship["captain"] = std::string();
        ship["items"] = core::Amf(core::AmfKind::Array);
        ship["buffs"] = core::Amf(core::AmfKind::Array);
        c.dock["ships"][shipId] = ship;
        // Building has a dock state of its own, while repairing and upgrading use the busy one.
        // dockWorking treats both alike, as anything but idle.
        c.dock["state"] = devcontent::kDockConstructingState;
        c.dock["stateStart"] = call.now;
        c.dock["stateFinish"] = finish;
        c.dock["parkedShipId"] = shipId;
        call.changed = true;
        payShipCost(call, c, *tpl);
        call.events.push_back(moneyInfoEvent(c));
        call.events.push_back(dockStateEvent(c.dock));
        call.events.push_back(shipInfoEvent(ship));
        call.note = "ship " + shipId + " tpl " + std::to_string(tpl->id);
        call.logLines.push_back("startShipBuilding " + std::to_string(c.uid) + " " + shipId);
    });
    table.add("startShipUpgrading", CommandTimer::Wakes, [](CommandCall& call) {
        Character& c = call.character;
        const core::Amf& shipIdValue = call.msg.get("shipId");
        const std::string shipId = shipIdValue.isString() ? shipIdValue.toString() : std::string();
        int shipTplId = 0;
        const bool wholeTpl = commandWholeNumber(call.msg.get("shipTplId"), shipTplId);
        core::Amf dock = c.dock;
        std::vector<core::Amf> settled;
        settleDockWork(dock, call.now, settled);
        // shipyardRuleError does not serve here because it also asks for an idle dock; in this
        // command that refusal comes only after those about the ship.
        if (!shipyardRight(call)) return call.fail("У Вас недостаточно прав");
        if (wholeTpl && shipyardClanLevel(call) < shipyardMinClanLevel(shipTplId))
            return call.fail("Недостаточный уровень клана");
        if (shipId.empty() || !dock.isArray() || !dock.get("ships").hasKey(shipId)) return call.fail(kShipNotFound);
        const core::Amf& stored = dock.get("ships").get(shipId);
        if (!shipyardShipIdle(stored, call.now) || stored.get("areaTplId").toInt() != devcontent::kDockAreaId)
            return call.fail("Корабль занят");
        const devcontent::ShipTplDockFacts* tpl = wholeTpl ? shipTplDock(shipTplId) : nullptr;
        // Only the very next template of the line is accepted, so a ship cannot skip a step or
        // change to another line.
        if (!tpl || shipNextTplId(stored.get("shipTplId").toInt()) != tpl->id)
            return call.fail("Корабль нельзя улучшить");
        if (c.areaId != devcontent::kDockAreaId) return call.fail("Вы находитесь не на той локации");
        if (dockWorking(dock)) return call.fail("Док занят");
        // The full price and materials of the new template are due; nothing is taken off for the
        // old one.
        const std::string costError = shipCostError(c, *tpl);
        if (!costError.empty()) return call.fail(costError);

        c.dock = std::move(dock);
        for (core::Amf& event : settled) call.events.push_back(std::move(event));
        const double finish = call.now + serverClock().span(devcontent::kShipUpgradeSeconds);
        core::Amf& ship = c.dock["ships"][shipId];
        ship["state"] = devcontent::kShipConstructingState;
        ship["stateStart"] = call.now;
        ship["pauseTime"] = 0.0;
        ship["stateFinish"] = finish;
        c.dock["state"] = devcontent::kDockBusyState;
        c.dock["stateStart"] = call.now;
        c.dock["stateFinish"] = finish;
        c.dock["parkedShipId"] = shipId;
        // The ship keeps its old template while the work runs; settleDockWork reads this mark at
        // the end and makes the change.
        c.dock["upgradeTplId"] = tpl->id;
        call.changed = true;
        payShipCost(call, c, *tpl);
        call.events.push_back(moneyInfoEvent(c));
        call.events.push_back(dockStateEvent(c.dock));
        call.events.push_back(shipStateEvent(c.dock.get("ships").get(shipId)));
        call.note = "ship " + shipId + " tpl " + std::to_string(tpl->id);
        call.logLines.push_back("startShipUpgrading " + std::to_string(c.uid) + " " + shipId);
    });
    // Repairing, speeding up, summoning and dismantling a dock ship.
    table.add("startShipRepairing", CommandTimer::Wakes, startShipRepairing);
    // The three commands below start no timed work, so they are added without CommandTimer::Wakes,
    // unlike building, upgrading, repairing and boarding.
    table.add("leaveShipState", leaveShipState);
    table.add("summonShip", summonShip);
    table.add("dropShip", dropShip);
    table.add("equipShip", [](CommandCall& call) {
        Character& c = call.character;
        std::string shipId;
        const core::Amf* stored = callShip(call, shipId);
        if (!stored) return call.fail(kShipNotFound);
        const std::string rule = shipEquipmentError(call, *stored);
        if (!rule.empty()) return call.fail(rule);
        const core::Amf& itemValue = call.msg.get("itemId");
        const std::string itemId = itemValue.isString() ? itemValue.toString() : std::string();
        // Having the item is not enough: at least one unit has to be in the bag.
        if (itemId.empty() || !c.items.hasKey(itemId) || itemPlaceCounts(c.items.get(itemId)).get("bag").toInt() <= 0)
            return call.fail(kShipItemMissing);
        const int itemTplId = c.items.get(itemId).get("itemTplId").toInt();
        const devcontent::ShipEquipmentFacts* equipment = devcontent::shipEquipmentFacts(itemTplId);
        const int slotsMask = shipKindSlotsMask(stored->get("shipTplId").toInt());
        // Every slot the equipment needs must exist on the ship. A mask of binary 0110 fits a kind
        // with 0111, but not one with 0101, where one of its two bits is missing.
        if (!equipment || (equipment->mask & slotsMask) != equipment->mask) return call.fail(kShipItemUnfit);

        // One unit leaves the bag: the item itself with its last unit, else a unit of its own.
        core::Amf fitted = c.items.get(itemId);
        // True only if the bag holds the item's single unit and no other place holds any. One of
        // five units, or one in the bag with another elsewhere, is split off under a new id,
        // because the old id stays with the rest.
        const bool lastUnit = itemPlaceCounts(fitted).members().size() == 1 &&
                              itemPlaceCounts(fitted).get("bag").toInt() == 1;
        const std::string fittedId = lastUnit ? itemId : shipFreeItemId(c);
        // A fitted item has a "slot" instead of a "place". fitted is a copy made before moveUnits,
        // so it does not depend on what happens to the bag's item.
        fitted.erase("place");
        fitted["id"] = fittedId;
        fitted["slot"] = equipment->mask;
        call.events.push_back(moveUnits(c, itemId, "bag", "", 1));

        core::Amf& ship = c.dock["ships"][shipId];
        if (!ship.get("items").isArray()) ship["items"] = core::Amf(core::AmfKind::Array);
        // The item already in that slot goes back to the bag.
        std::string previous;
        // Only the key is noted in the loop; erasing here would change the array while it is being
        // walked.
        for (const auto& [key, held] : ship.get("items").members())
            if (held.get("slot").toInt() == equipment->mask) previous = key;
        if (!previous.empty()) {
            // A copy, not a reference, because the next line erases the original. The item leaves
            // the ship before returnToBag, so it is never held twice.
            const core::Amf held = ship.get("items").get(previous);
            ship["items"].erase(previous);
            call.events.push_back(shipItemDropEvent(shipId, previous));
            call.events.push_back(returnToBag(c, held, call.now));
        }
        ship["items"][fittedId] = fitted;
        // Another copy, so that "evt" and "shipId" go into the event but not into the stored item.
        core::Amf info = fitted;
        info["evt"] = "shipItemInfo";
        info["shipId"] = shipId;
        call.events.push_back(std::move(info));
        call.changed = true;
        call.note = "ship " + shipId + " item " + fittedId;
        call.logLines.push_back("equipShip " + std::to_string(c.uid) + " " + shipId + " " + itemId);
    });
    table.add("unequipShip", [](CommandCall& call) {
        Character& c = call.character;
        std::string shipId;
        const core::Amf* stored = callShip(call, shipId);
        if (!stored) return call.fail(kShipNotFound);
        const std::string rule = shipEquipmentError(call, *stored);
        if (!rule.empty()) return call.fail(rule);
        const core::Amf& itemValue = call.msg.get("itemId");
        const std::string itemId = itemValue.isString() ? itemValue.toString() : std::string();
        // The item is looked for on the ship, not among the character's items, as a fitted item is
        // kept only there.
        if (itemId.empty() || !stored->get("items").isArray() || !stored->get("items").hasKey(itemId))
            return call.fail(kShipItemMissing);

        core::Amf& ship = c.dock["ships"][shipId];
        // Copied before the erase, since returnToBag still needs the template and id of the item.
        const core::Amf held = ship.get("items").get(itemId);
        ship["items"].erase(itemId);
        call.events.push_back(shipItemDropEvent(shipId, itemId));
        call.events.push_back(returnToBag(c, held, call.now));
        call.changed = true;
        call.note = "ship " + shipId + " item " + itemId;
        call.logLines.push_back("unequipShip " + std::to_string(c.uid) + " " + shipId + " " + itemId);
    });
    table.add("boardShip", CommandTimer::Wakes, [](CommandCall& call) {
        Character& c = call.character;
        std::string shipId;
        const core::Amf* stored = callShip(call, shipId);
        if (!stored) return call.fail(kShipNotFound);
        // The "clanId" may be left out. If it is sent, it must be a string equal to the
        // character's own clan id, so the number 5 is refused where "5" would pass.
        const core::Amf* clanValue = call.msg.find("clanId");
        if (clanValue) {
            const ClanMembership membership =
                call.clans.membershipOf(c);
            if (!clanValue->isString() || clanValue->toString() != std::to_string(membership.clanId))
                return call.fail(kShipNotFound);
        }
        // A ship with a "voyage" is taken even if its state reads idle. The shipwright's right is
        // not needed to board.
        if (!shipyardShipIdle(*stored, call.now) || stored->get("voyage").isArray()) return call.fail(kShipBusy);
        if (!shipLinkedHere(c, *stored)) return call.fail(kShipNotAtBerth);
        if (characterGroup(call.session, c.uid, false)) return call.fail("Вы уже состоите в группе");

        // The voyage changes the character and adds its events itself, so all refusals have to
        // come before this call.
        startShipVoyage(call.session, c, shipId, call.now, call.events);
        call.changed = true;
        call.note = "ship " + shipId;
        call.logLines.push_back("boardShip " + std::to_string(c.uid) + " " + shipId);
    });
}

}  // namespace qm::devserver
