/*
 * Mirrors the player's dock and its ships from server events, and answers what may be done with
 * them and at what price. DockVO::handleServerEvent copies an event's record into the dock's maps
 * of ships, invites and detected ships, then posts a bus event, so listeners read the model after
 * it has changed. Ship attributes, prices and times are worked out on demand from the World's
 * templates and the seaport settings, while the next template id is stored when a full ship record
 * is read. Permission queries combine a ship with the player's area, clan rights, dock and party.
 * Declining an invite takes two steps: declineInvite remembers the command's number and
 * subscribes, and onEvent finishes the job when the reply comes.
 */
#include "user/DockVO.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "protocol/events/ShipEvents.h"
#include "records/AreaLink.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace Seaport {
// Both state fields hold maps from a state name to its number, so the code below asks for a state
// by name and the numbers stay in the settings.
constexpr PropertyBag::Field kDockArea = 1, kDockStates = 2, kShipStates = 4, kSpeedupPrice = 8,
                             kDefaultAreaTplId = 10, kPartyTplId = 12, kDismantlePercent = 14;
}
namespace ShipRecord {
// Layout of the full ship record read by readFromRecord. ShipStateChanged numbers its fields
// differently (there 1 is the previous area and 3 the state), so these constants must not be used
// on it.
constexpr PropertyBag::Field kId = 0, kShipTplId = 1, kTitle = 2, kDockId = 3, kItems = 4, kBuffs = 5,
                             kPrevAreaTplId = 6, kAreaTplId = 7, kState = 8, kStateStart = 9, kPauseTime = 10,
                             kStateFinish = 11, kDurability = 12, kHolderFullness = 13, kCaptain = 14;
}
namespace ShipTplField {
constexpr PropertyBag::Field kId = 0, kPrevTplId = 4, kKind = 9, kSkills = 11, kRepairPrice = 13,
                             kRepairDuration = 14;
}
constexpr PropertyBag::Field kShipBuffId = 0;           // buff record "id"
constexpr PropertyBag::Field kShipBuffItemTplId = 1;    // buff record "itemTplId"
constexpr PropertyBag::Field kShipItemRecordId = 0;     // item record "id"
constexpr PropertyBag::Field kShipKindSections = 6;     // "shipKinds" "sectionsCnt"
constexpr PropertyBag::Field kShipKindSlotsMask = 7;    // "shipKinds" "slotsMask"
constexpr PropertyBag::Field kDockTplSections = 4;      // "dockTpls" "maxSectionsCnt"
constexpr PropertyBag::Field kPartyTplMaxUsers = 2;     // "partyTpls" "maxUserCnt"
constexpr PropertyBag::Field kIngredientShipTplId = 1;  // "shipIngredients" "shipTplId"
constexpr PropertyBag::Field kIngredientItemTplId = 3;  // "shipIngredients" "itemTplId"
constexpr PropertyBag::Field kIngredientAmount = 4;     // "shipIngredients" "amount"
constexpr PropertyBag::Field kShipAreaTitle = 25;       // "areas" "title"
constexpr PropertyBag::Field kCrewLeader = 15;          // BaseUser "leader"
constexpr PropertyBag::Field kCrewNick = 2;             // BaseUser "nick"

const PropertyBag& seaportFields() {
    return World::getInstance()->getSeaportSettings().m_fields;
}

/// The value of a state name in the seaport's map; empty when the name is missing.
std::optional<int> seaportStateValue(PropertyBag::Field map, const char* name) {
    // Empty covers two cases, an absent map and an absent name. Callers must choose a meaning for
    // it: isInState answers false, while DockVO::isBusy answers true.
    const PropertyBag& settings = seaportFields();
    if (!settings.count(map)) return std::nullopt;
    const auto& states = settings.get<AmfMap<int>>(map);
    auto it = states.find(name);
    if (it == states.end()) return std::nullopt;
    return it->second;
}

// Shared by attributes, the speedup price and the dismantle refund, so all three turn a double
// into an int by the same rule.
int shipTruncToInt(double value) {
    return Utils::serverInt(value);
}

// Adds skills by name; a name not yet in the total starts at 0. With carryingCapacity 100 already
// summed and 20 in this record, the total becomes 120. A record without the skills field adds
// nothing.
void addShipSkills(AmfMap<double>& total, const PropertyBag& fields, PropertyBag::Field skills) {
    if (!fields.count(skills)) return;
    for (const auto& entry : fields.get<AmfMap<double>>(skills)) total[entry.first] += entry.second;
}

// Callers use the result without a null test, so the queries built on it need a player model to
// exist in the World.
UserVO* playerModel() {
    return World::getInstance()->getUserVO();
}

bool playerAtPort() {
    return playerModel()->getAreaId() == seaportFields().getInt(Seaport::kDockArea);
}

// Gives null when the event object is not of the class its type number announced; the handler's
// case then changes nothing and posts nothing.
template <class Event>
const Event* eventAs(const std::shared_ptr<BaseEvent>& event) {
    return dynamic_cast<const Event*>(event.get());
}

// Call this after the model has been changed, because listeners may look the ship or invite up
// again while handling the event.
void postDockEvent(int id, EventParams params = {}) {
    Model::getInstance()->post(id, params);
}

}  // namespace

// ---- ShipVO ----

void ShipVO::readFromRecord(const PropertyBag& record) {
    using namespace ShipRecord;
    // Overwrites the ship from a full record, so it serves both a fresh ShipVO and one already in
    // the dock's map.
    setId(record.getString(kId));
    setShipTplId(record.getInt(kShipTplId));
    setTitle(record.getString(kTitle));
    setDockId(record.getInt(kDockId));
    setItems(record.get<AmfMap<ItemData>>(kItems));
    setPrevAreaTplId(record.getInt(kPrevAreaTplId));
    setAreaTplId(record.getInt(kAreaTplId));
    setState(record.getInt(kState));
    setStateStart(record.getDouble(kStateStart));
    setPauseTime(record.getDouble(kPauseTime));
    setStateFinish(record.getDouble(kStateFinish));
    setDurability(record.getInt(kDurability));
    setHolderFullness(record.getInt(kHolderFullness));
    setCaptain(record.getString(kCaptain));
    // Buffs are replaced, not merged, and are keyed by the id inside the buff record instead of
    // the incoming map's key. AddShipBuff and DropShipBuff address buffs by that same id.
    m_buffs.clear();
    for (const auto& buff : record.get<AmfLongMap<BuffData>>(kBuffs))
        m_buffs[buff.second.m_fields.getInt(kShipBuffId)] = buff.second;
    // Has to follow setShipTplId, since the search compares against the ship's current template.
    findNextTemplate();
}

// Upgrades are linked backwards, from a template to its predecessor, so finding the successor
// takes a scan. If template 7 names 3 as its predecessor, a ship of template 3 gets 7. The first
// match wins, and 0 means no successor.
void ShipVO::findNextTemplate() {
    m_nextTplId = 0;
    for (const auto& entry : World::getInstance()->getShipTpls()) {
        if (entry.second.m_fields.getInt(ShipTplField::kPrevTplId) == m_shipTplId) {
            m_nextTplId = entry.first;
            return;
        }
    }
}

// An unknown item id creates an empty item first and then fills it, so one path handles both a new
// item and a change to an existing one.
void ShipVO::applyItemInfo(const PropertyBag& itemRecord) {
    const std::string& id = itemRecord.getString(kShipItemRecordId);
    m_items[id].applyItemInfo(itemRecord);
}

// If the settings lack the state's name the answer is false, so a ship can be in none of the named
// states at once.
bool ShipVO::isInState(const char* name) const {
    const std::optional<int> value = seaportStateValue(Seaport::kShipStates, name);
    return value && *value == m_state;
}

// Also true when the settings have no "Idle" entry, because then no state can be recognised as
// idle.
bool ShipVO::isNotIdle() const {
    return !isInState("Idle");
}

bool ShipVO::isConstructing() const {
    return isInState("Constructing");
}

bool ShipVO::isRepairing() const {
    return isInState("Repairing");
}

bool ShipVO::isSailing() const {
    return isInState("Sailing");
}

// Looks the state map up in reverse, from number to name. An empty result means the number is not
// listed, which getStatusText shows as unknown.
std::string ShipVO::getStateName() const {
    const PropertyBag& settings = seaportFields();
    if (!settings.count(Seaport::kShipStates)) return std::string();
    for (const auto& entry : settings.get<AmfMap<int>>(Seaport::kShipStates))
        if (entry.second == m_state) return entry.first;
    return std::string();
}

bool ShipVO::isAtDock() const {
    return m_areaTplId == seaportFields().getInt(Seaport::kDefaultAreaTplId);
}

// The test against 0 keeps a ship without a dock from matching a player whose dock id is 0, the
// value DockVO::clear() leaves.
bool ShipVO::isOwn() const {
    return m_dockId != 0 && m_dockId == playerModel()->getDock().getId();
}

namespace {
// For a party of the seaport's party template, the party id is the id of the ship it crews.
// canInviteToShip relies on the same rule when it looks the ship up by party id.
bool playerInCrew(const ShipVO& ship) {
    const PartyVO& party = playerModel()->getParty();
    return party.getTplId() == seaportFields().getInt(Seaport::kPartyTplId) && party.getId() == ship.getId();
}
}  // namespace

// getManageDeniedReason checks the same conditions to explain a refusal, so a change here must be
// repeated there.
bool ShipVO::canManage() const {
    if (!isAtDock()) return false;
    return playerModel()->hasClanPermission("shipwright") && isOwn() &&
           (playerAtPort() || playerInCrew(*this));
}

// The ship must be away from the dock here but at the dock in canManage, so the two are never true
// together for one ship.
bool ShipVO::canSummon() const {
    return playerAtPort() && playerModel()->hasClanPermission("shipwright") && m_captain.empty() &&
           isIdle() && !isAtDock();
}

// Reports the first obstacle found, and an empty string exactly when canManage would be true. The
// clan right is tested before ownership, so a player lacking both is told about the right.
std::string ShipVO::getManageDeniedReason() const {
    if (!isAtDock()) return localize("Корабль не у причала");
    if (!playerModel()->hasClanPermission("shipwright")) return localize("У вас не достаточно прав");
    if (isOwn())
        return playerAtPort() || playerInCrew(*this) ? std::string()
                                                     : localize("Вы находитесь не на той локации");
    return localize("Этот корабль не принадлежит вашему клану");
}

std::string ShipVO::getStatusText() const {
    if (isIdle() && isAtDock()) return localize("У причала");
    const std::string name = getStateName();
    if (name == "Idle") return localize("У причала");
    if (name == "Repairing") return localize("Ремонтируется");
    if (name == "Constructing") return localize("Строится");
    if (name == "Sailing") return localize("Плывет");
    return localize("Не известно");
}

// Builds two lines, the status and then the area's title. An unknown area leaves the title between
// the quotes empty.
std::string ShipVO::getLocationText() const {
    const Area* area = World::getInstance()->getArea(m_areaTplId);
    const std::string title = area ? area->m_fields.getString(kShipAreaTitle) : std::string();
    return getStatusText() + "\n" + formatString(localize("Локация: «%s»"), title);
}

namespace {

/// Some link into the player's current location leaves from the area.
bool linksIntoPlayerArea(int fromAreaId) {
    std::list<AreaLink> links;
    World* world = World::getInstance();
    // Direction matters: the links gathered are those that end in the player's area, and their
    // origin is compared. A one-way link from the player's area to the other one does not count.
    world->getAreaLinksTo(playerModel()->getAreaId(), links);
    for (const AreaLink& link : links)
        if (link.getFromId() == fromAreaId) return true;
    return false;
}

}  // namespace

bool ShipVO::isAreaLinked() const {
    return linksIntoPlayerArea(m_areaTplId);
}

// Field 1 of the invite is used as an area id, in the same role as a ship's own area in
// isAreaLinked.
bool DockVO::isInviteAreaLinked(const ShipInviteData& invite) {
    return linksIntoPlayerArea(invite.m_fields.getInt(1));
}

std::list<ShipIngredient> ShipVO::getIngredients(int shipTplId) {
    std::list<ShipIngredient> out;
    for (const auto& entry : World::getInstance()->getShipIngredients())
        if (entry.second.m_fields.getInt(kIngredientShipTplId) == shipTplId) out.push_back(entry.second);
    return out;
}

// Sums skills from the ship's template, its fitted items and its buffs, afresh on each call, so a
// change of items or buffs shows at once. An unknown ship template gives an empty map, even if
// items are fitted.
AmfMap<double> ShipVO::getAttributes() const {
    AmfMap<double> total;
    World* world = World::getInstance();
    const ShipTpl* tpl = world->getShipTpl(m_shipTplId);
    if (!tpl) return total;
    addShipSkills(total, tpl->m_fields, ShipTplField::kSkills);
    for (const auto& entry : m_items) {
        const ItemTpl* item = world->getItemTpl(entry.second.getItemTplId());
        // Items carried on the ship but with a count of 0 in "slots" add no skills.
        if (item && entry.second.getPlace("slots") != 0)
            addShipSkills(total, item->m_fields, ItemTplBase::kSkills);
    }
    // A buff carries no skills of its own here; they come from the item template it refers to.
    for (const auto& entry : m_buffs) {
        const ItemTpl* item = world->getItemTpl(entry.second.m_fields.getInt(kShipBuffItemTplId));
        if (item) addShipSkills(total, item->m_fields, ItemTplBase::kSkills);
    }
    return total;
}

namespace {
// The fallback applies when no source mentions the attribute. One whose sum is 0 returns 0, so
// getMaxTeamSize gives 1 for a missing entry but not for a zero total.
int shipAttribute(const ShipVO& ship, const char* name, int fallback) {
    const AmfMap<double> attributes = ship.getAttributes();
    auto it = attributes.find(name);
    return it == attributes.end() ? fallback : shipTruncToInt(it->second);
}
}  // namespace

int ShipVO::getCarryingCapacity() const {
    return shipAttribute(*this, "carryingCapacity", 0);
}

int ShipVO::getMaxDurability() const {
    return shipAttribute(*this, "maxDurability", 0);
}

int ShipVO::getMaxTeamSize() const {
    return shipAttribute(*this, "maxTeamSize", 1);
}

// While paused, the time is measured from the moment of the pause, so the remainder stands still:
// finish 1000 and pause 400 give 600 however late it is. Without a pause, finish 1000 at time 1200
// gives 0 instead of -200.
double ShipVO::getStateTimeLeft() const {
    const double now = m_pauseTime > 0.0 ? m_pauseTime : getServerTime();
    return std::max(0.0, m_stateFinish - now);
}

// The price setting applies per 86400 units of time left, and a started part is rounded up. With
// 43200 left and a price of 5, the result is 2.5 raised to 3; with no time left it is 0.
int ShipVO::getSpeedupPrice() const {
    return shipTruncToInt(
        std::ceil(getStateTimeLeft() / 86400.0 * seaportFields().getInt(Seaport::kSpeedupPrice)));
}

// Missing durability times the template's duration per point: a maximum of 100, a current value of
// 80 and 1.5 per point give 30. The maximum includes fitted items and buffs, so changing those
// changes the duration too.
double ShipVO::getRepairDuration() const {
    const ShipTpl* tpl = World::getInstance()->getShipTpl(m_shipTplId);
    if (!tpl) return 0.0;
    return (getMaxDurability() - m_durability) * tpl->m_fields.getDouble(ShipTplField::kRepairDuration);
}

int ShipVO::getRepairPrice() const {
    const ShipTpl* tpl = World::getInstance()->getShipTpl(m_shipTplId);
    if (!tpl) return 0;
    // Multiplying in 64 bits avoids signed overflow; the cast below then keeps the low 32 bits. A
    // product of 3000000000 comes out as -1294967296, wrapped and not clamped.
    const long long price = static_cast<long long>(getMaxDurability() - m_durability) *
                            tpl->m_fields.getInt(ShipTplField::kRepairPrice);
    return static_cast<int>(static_cast<std::uint32_t>(price));  // 32-bit arithmetic, as the server's
}

// Walks from the ship's template back through its predecessors and adds up a percentage of the
// ingredients of all of them, keyed by item template.
std::map<int, int> ShipVO::getDismantleRefund() const {
    std::map<int, int> refund;
    World* world = World::getInstance();
    const float percent = static_cast<float>(seaportFields().getInt(Seaport::kDismantlePercent));
    std::set<int> visited;
    const ShipTpl* tpl = world->getShipTpl(m_shipTplId);
    // The walk ends at a missing predecessor or at a template already seen, so a loop in the
    // predecessor links cannot run forever or refund a template twice.
    while (tpl && visited.insert(tpl->m_fields.getInt(ShipTplField::kId)).second) {
        const int tplId = tpl->m_fields.getInt(ShipTplField::kId);
        for (const auto& entry : world->getShipIngredients()) {
            const PropertyBag& row = entry.second.m_fields;
            if (row.getInt(kIngredientShipTplId) != tplId) continue;
            // The share is rounded up per ingredient row, before summing: at 50 percent, amounts
            // of 3 in two templates give 2 + 2 = 4, not 3. The arithmetic is in float, and because
            // of the rounding up, switching to double could shift a near-whole result by one.
            const float count =
                std::ceil(percent / 100.f * static_cast<float>(row.getInt(kIngredientAmount)));
            int& total = refund[row.getInt(kIngredientItemTplId)];
            total = shipTruncToInt(static_cast<double>(total) + count);
        }
        tpl = world->getShipTpl(tpl->m_fields.getInt(ShipTplField::kPrevTplId));
    }
    return refund;
}

// Follows two chains, item to slot and ship to kind, and accepts when their masks share a bit. A
// kind mask of 6 accepts a slot mask of 2 but refuses 1, since 6 & 1 is 0. A missing link in
// either chain means refusal.
bool ShipVO::acceptsItem(int itemTplId) const {
    World* world = World::getInstance();
    const ItemTpl* item = world->getItemTpl(itemTplId);
    if (!item) return false;
    const Slot* slot = world->getSlot(item->m_fields.getInt(ItemTplBase::kSlotId));
    if (!slot || slot->getShipMask() == 0) return false;
    const ShipTpl* tpl = world->getShipTpl(m_shipTplId);
    const ShipKind* kind = tpl ? world->getShipKind(tpl->m_fields.getInt(ShipTplField::kKind)) : nullptr;
    return kind && (kind->m_fields.getInt(kShipKindSlotsMask) & slot->getShipMask()) != 0;
}

// ---- DockVO ----

void DockVO::applyDockState(const PropertyBag& record, PropertyBag::Field state) {
    // Reads four consecutive fields beginning at the given one: state, start, finish and parked
    // ship id. That lets DockStateChanged begin at 1 and DockInfo at 2, where fields 2 to 5 are
    // used and 6 holds the ships.
    setState(record.getInt(state));
    setStateStart(record.getDouble(state + 1));
    setStateFinish(record.getDouble(state + 2));
    setParkedShipId(record.getString(state + 3));
}

// The cases share a pattern: check the event's class, change the model, post the matching bus
// event. An update for a ship the dock does not hold is dropped without a post, except ShipInfo,
// which creates the ship.
void DockVO::handleServerEvent(const std::shared_ptr<BaseEvent>& event) {
    if (!event) return;
    switch (event->getType()) {
        case DockStateChanged::kType:
            if (const auto* e = eventAs<DockStateChanged>(event)) {
                applyDockState(e->getDock(), 1);
                postDockEvent(BusEvent::kDockStateChanged);
            }
            return;
        case DockInfo::kType:
            if (const auto* e = eventAs<DockInfo>(event)) {
                const PropertyBag& dock = e->getDock();
                setId(dock.getInt(0));
                setDockTplId(dock.getInt(1));
                // DockInfo is a full picture of the dock's ships, so ships absent from it
                // disappear. Invites and detected ships are left as they were.
                m_ships.clear();
                for (const auto& entry : dock.get<AmfMap<ShipInfoData>>(6)) {
                    ShipVO ship;
                    ship.readFromRecord(entry.second.m_fields);
                    // Keyed by the id from the ship's own record, which is what findShip and the
                    // later ship events look up.
                    m_ships[ship.getId()] = ship;
                }
                applyDockState(dock, 2);
                postDockEvent(BusEvent::kDockInfo);
            }
            return;
        case ShipStateChanged::kType:
            if (const auto* e = eventAs<ShipStateChanged>(event)) {
                // A partial record with its own numbering. It leaves title, items, buffs and
                // template untouched.
                const PropertyBag& record = e->getShip();
                const std::string& id = record.getString(0);
                ShipVO* ship = findShip(id);
                if (!ship) return;
                ship->setPrevAreaTplId(record.getInt(1));
                ship->setAreaTplId(record.getInt(2));
                // Must be read before setState below, or the arrival flag could not be true. Going
                // from "Sailing" to "Idle" reports an arrival; staying in "Sailing" does not.
                const bool wasSailing = ship->isSailing();
                ship->setState(record.getInt(3));
                ship->setStateStart(record.getDouble(4));
                ship->setPauseTime(record.getDouble(5));
                ship->setStateFinish(record.getDouble(6));
                ship->setDurability(record.getInt(7));
                ship->setHolderFullness(record.getInt(8));
                ship->setCaptain(record.getString(9));
                postDockEvent(BusEvent::kShipStateChanged,
                              {{"arrival", wasSailing && !ship->isSailing()}, {"shipId", id}});
            }
            return;
        case ShipInfo::kType:
            if (const auto* e = eventAs<ShipInfo>(event)) {
                const std::string& id = e->getShip().getString(0);
                // Creates the ship when the id is new and refreshes it otherwise.
                m_ships[id].readFromRecord(e->getShip());
                postDockEvent(BusEvent::kShipInfo, {{"shipId", id}});
            }
            return;
        case ShipDrop::kType:
            if (const auto* e = eventAs<ShipDrop>(event)) {
                // The id is read from the event and not from the ship, so it can still be posted
                // after the ship is erased.
                const std::string& id = e->m_fields.getString(0);
                m_ships.erase(id);
                postDockEvent(BusEvent::kShipDropped, {{"shipId", id}});
            }
            return;
        case ShipItemInfo::kType:
            if (const auto* e = eventAs<ShipItemInfo>(event)) {
                ShipVO* ship = findShip(e->getShipId());
                if (!ship) return;
                // The event's own field bag doubles as the item record, so its field 0 is the item
                // id. In ShipItemDrop below, field 0 is the ship id and field 1 the item id.
                ship->applyItemInfo(e->m_fields);
                postDockEvent(BusEvent::kShipItemChanged, {{"shipId", e->getShipId()}});
            }
            return;
        case ShipItemDrop::kType:
            if (const auto* e = eventAs<ShipItemDrop>(event)) {
                const std::string& id = e->m_fields.getString(0);
                ShipVO* ship = findShip(id);
                if (!ship) return;
                ship->getItems().erase(e->m_fields.getString(1));
                postDockEvent(BusEvent::kShipItemDropped, {{"shipId", id}});
            }
            return;
        case ShipsDetected::kType:
            if (const auto* e = eventAs<ShipsDetected>(event)) {
                for (const auto& entry : e->m_fields.get<AmfLongMap<ShipDetectedData>>(0)) {
                    const PropertyBag& seen = entry.second.m_fields;
                    // Sightings are merged: a known id is updated, a new one added, and ships
                    // missing from this event stay until ShipsDisappeared or clear() removes them.
                    ShipDetectedVO& ship = m_detectedShips[seen.getInt(0)];
                    ship.setId(seen.getInt(0));
                    ship.setKind(seen.getInt(1));
                    ship.setCargoLoaded(seen.getInt(2));
                }
                postDockEvent(BusEvent::kShipsDetected);
            }
            return;
        case ShipsDisappeared::kType:
            if (const auto* e = eventAs<ShipsDisappeared>(event)) {
                // The ids to remove are the map's values, not its keys.
                for (const auto& entry : e->m_fields.get<AmfLongMap<int>>(0))
                    m_detectedShips.erase(entry.second);
                postDockEvent(BusEvent::kShipsDisappeared);
            }
            return;
        case ShipInvite::kType:
            if (const auto* e = eventAs<ShipInvite>(event)) {
                ShipInviteData invite;
                invite.m_fields = e->getInvite();
                // Keyed by ship id, so a newer invite to the same ship replaces the older one.
                m_invites[invite.m_fields.getString(0)] = invite;
                postDockEvent(BusEvent::kShipInvitesChanged, {{"inviteData", invite}});
            }
            return;
        case ShipInviteExpired::kType:
            if (const auto* e = eventAs<ShipInviteExpired>(event)) {
                const std::string& id = e->m_fields.getString(0);
                m_invites.erase(id);
                // The several invite changes share one bus event, and its parameters tell them
                // apart: "inviteData" for a new invite, these two for an expired one,
                // "inviteDeclinedNick" for a declined one, and none after the player's own decline
                // succeeds.
                postDockEvent(BusEvent::kShipInvitesChanged,
                              {{"inviteExpiredShipId", id}, {"title", e->m_fields.getString(2)}});
            }
            return;
        case ShipInviteDeclined::kType:
            if (const auto* e = eventAs<ShipInviteDeclined>(event)) {
                m_invites.erase(e->m_fields.getString(0));
                postDockEvent(BusEvent::kShipInvitesChanged,
                              {{"inviteDeclinedNick", e->m_fields.getString(1)}});
            }
            return;
        case AddShipBuff::kType:
            if (const auto* e = eventAs<AddShipBuff>(event)) {
                ShipVO* ship = findShip(e->getShipId());
                if (!ship) return;
                const int buffId = e->getBuff().m_fields.getInt(kShipBuffId);
                // A buff with an id already on the ship is overwritten, so repeating the event
                // does not add its skills twice.
                ship->getBuffs()[buffId] = e->getBuff();
                postDockEvent(BusEvent::kShipBuffAdded, {{"shipId", e->getShipId()}, {"buffId", buffId}});
            }
            return;
        case DropShipBuff::kType:
            if (const auto* e = eventAs<DropShipBuff>(event)) {
                const std::string& id = e->m_fields.getString(0);
                ShipVO* ship = findShip(id);
                if (!ship) return;
                const int buffId = e->m_fields.getInt(1);
                ship->getBuffs().erase(buffId);
                postDockEvent(BusEvent::kShipBuffDropped, {{"shipId", id}, {"buffId", buffId}});
            }
            return;
        default:
            return;
    }
}

// Finishes a decline begun by declineInvite. Replies to other commands pass through here as well
// and are told apart by their sequence number.
void DockVO::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != BusEvent::kCommandReply) return;
    auto seq = params.find("seq");
    auto status = params.find("status");
    if (seq == params.end() || status == params.end()) return;
    // The pointer form of any_cast gives null when the stored type differs, so a parameter of
    // another type is ignored instead of throwing.
    const int* seqValue = boost::any_cast<int>(&seq->second);
    const bool* statusValue = boost::any_cast<bool>(&status->second);
    if (!seqValue || !statusValue || *seqValue == 0 || *seqValue != m_pendingDeclineSeq) return;
    // The invite goes away on success and stays on failure. Either way the waiting ends, and the
    // code below resets the number and unsubscribes.
    if (*statusValue) {
        m_invites.erase(m_pendingDeclineShipId);
        postDockEvent(BusEvent::kShipInvitesChanged);
    }
    m_pendingDeclineSeq = -1;
    m_pendingDeclineShipId.clear();
    Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
}

const ShipVO* DockVO::findShip(const std::string& shipId) const {
    auto it = m_ships.find(shipId);
    return it == m_ships.end() ? nullptr : &it->second;
}

ShipVO* DockVO::findShip(const std::string& shipId) {
    auto it = m_ships.find(shipId);
    return it == m_ships.end() ? nullptr : &it->second;
}

const ShipInviteData* DockVO::findInvite(const std::string& shipId) const {
    auto it = m_invites.find(shipId);
    return it == m_invites.end() ? nullptr : &it->second;
}

// Sends the request and leaves the invite in place, so it remains visible until the reply confirms
// the decline.
void DockVO::declineInvite(const std::string& shipId) {
    const int seq = ScriptClient::declineShipInvite(shipId);
    if (seq < 0) return;  // refused: nothing pending, no subscription
    m_pendingDeclineShipId = shipId;
    m_pendingDeclineSeq = seq;
    Model::getInstance()->addListener(BusEvent::kCommandReply, this);
}

// Like the four methods after it, this passes a command on and returns ScriptClient's result
// without touching the model. The effects show up when server events reach handleServerEvent.
int DockVO::attackShip(int detectedShipId) {
    return ScriptClient::attackShip(detectedShipId);
}

int DockVO::boardShip(const std::string& shipId) {
    return ScriptClient::boardShip(shipId, std::string());
}

int DockVO::dropShip(const std::string& shipId) {
    return ScriptClient::dropShip(shipId);
}

int DockVO::leaveShipState(const std::string& shipId) {
    return ScriptClient::leaveShipState(shipId);
}

int DockVO::summonShip(const std::string& shipId) {
    return ScriptClient::summonShip(shipId);
}

// Any state other than "Idle" counts as busy, including construction. If the settings do not
// define "Idle", the dock is reported busy and not free.
bool DockVO::isBusy() const {
    const std::optional<int> idle = seaportStateValue(Seaport::kDockStates, "Idle");
    return !idle || m_state != *idle;
}

// The source depends on the state. Under construction the dock's own finish time counts; when
// "Busy", it is the parked ship's remaining time, which also honours that ship's pause. Other
// states, or a parked ship not in the map, give 0.
double DockVO::getTimeLeft() const {
    if (!isBusy()) return 0.0;
    const std::optional<int> constructing = seaportStateValue(Seaport::kDockStates, "Constructing");
    if (constructing && m_state == *constructing) return std::max(0.0, m_stateFinish - getServerTime());
    const std::optional<int> busy = seaportStateValue(Seaport::kDockStates, "Busy");
    if (busy && m_state == *busy) {
        const ShipVO* ship = findShip(m_parkedShipId);
        return ship ? ship->getStateTimeLeft() : 0.0;
    }
    return 0.0;
}

int DockVO::getMaxSections() const {
    const DockTpl* tpl = World::getInstance()->getDockTpl(m_dockTplId);
    return tpl ? tpl->m_fields.getInt(kDockTplSections) : 0;
}

// Ships of kinds with 2 and 3 sections use 5. A ship whose template or kind is unknown adds
// nothing. The sum is kept in 64 bits and clamped at the end, so it cannot wrap.
int DockVO::getUsedSections() const {
    World* world = World::getInstance();
    std::int64_t used = 0;
    for (const auto& entry : m_ships) {
        const ShipTpl* tpl = world->getShipTpl(entry.second.getShipTplId());
        const ShipKind* kind = tpl ? world->getShipKind(tpl->m_fields.getInt(ShipTplField::kKind)) : nullptr;
        if (kind) used += kind->m_fields.getInt(kShipKindSections);
    }
    return Utils::clampedInteger<int>(used);
}

// All conditions must hold: the player leads a party of the seaport's template, the party's ship
// is in this dock's map and idle, and there is room for one more member.
bool DockVO::canInviteToShip() const {
    UserVO* user = playerModel();
    const PartyVO& party = user->getParty();
    if (party.getId().empty()) return false;
    const BaseUser* leader = nullptr;
    for (const BaseUser& member : party.getMembers()) {
        // The leader flag may be absent from a member record, so its presence is tested before it
        // is read.
        if (member.m_fields.count(kCrewLeader) && member.m_fields.getBool(kCrewLeader)) {
            leader = &member;
            break;
        }
    }
    if (!leader || leader->m_fields.getString(kCrewNick) != user->getData().name) return false;
    if (party.getTplId() != seaportFields().getInt(Seaport::kPartyTplId)) return false;
    const ShipVO* ship = findShip(party.getId());
    if (!ship || !ship->isIdle()) return false;
    const PartyTpl* tpl = World::getInstance()->getPartyTpl(party.getTplId());
    // With a limit of 4, three members still allow an invite and four do not. An unknown party
    // template counts as a limit of 0, which refuses.
    return party.getMembersCount() < (tpl ? tpl->m_fields.getInt(kPartyTplMaxUsers) : 0);
}

// Leaves the dispatchers first, so a reply to a decline still under way no longer reaches the
// emptied dock. The number goes back to -1, which marks that nothing is pending.
void DockVO::clear() {
    removeFromAllDispatchers();
    m_pendingDeclineSeq = -1;
    m_pendingDeclineShipId.clear();
    m_id = m_dockTplId = m_state = 0;
    m_stateStart = m_stateFinish = 0.0;
    m_parkedShipId.clear();
    m_ships.clear();
    m_invites.clear();
    m_detectedShips.clear();
}
