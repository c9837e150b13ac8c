/*
 * Holds the state of one sea battle and answers questions about the player's role, the ships and
 * the shells. A state arrives as reset followed by readState, which passes the members it finds to
 * the setters and, once per reset, brings the gunner's bag in line with the battle's shell counts.
 * The differences are kept in m_ammoCorrections, which consumeAmmo then moves in step with the
 * bag. Templates, ammo and the user come from the world at each query, so a missing one gives an
 * empty answer.
 */
#include "modules/sea/fight/SeaFightModel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "user/Bag.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "seaFightTpls" fields.
constexpr std::uint8_t kTplTrueAmmo = 3;
constexpr std::uint8_t kTplDefaultAmmo = 4;
constexpr std::uint8_t kTplAmmoTplIds = 5;
// "seaFightAmmo" fields.
constexpr std::uint8_t kAmmoId = 0;
// The item template whose stacks in the bag are this ammo's shells.
constexpr std::uint8_t kAmmoItemTplId = 2;
constexpr std::uint8_t kAmmoOrder = 3;
// "bgRoles" field.
constexpr std::uint8_t kRoleId = 0;

// The place counted and changed in the user's items; both must use the same name or the totals
// would not match.
const char* const kBag = "bag";

/// The member when it carries a value (not absent, undefined or null).
const core::Amf* member(const core::Amf& state, const char* key) {
    const core::Amf* value = state.find(key);
    return value && !value->isUndefined() && !value->isNull() ? value : nullptr;
}

}  // namespace

SeaFightModel* SeaFightModel::getInstance() {
    static SeaFightModel* instance = new SeaFightModel();  // lives until the process exits
    return instance;
}

SeaFightModel::SeaFightModel() {
    Model* bus = Model::getInstance();
    // Done once for the single instance. The subscriptions are not touched by reset, so a new
    // battle does not add them again.
    for (int id : {BusEvent::kSeaHoleClicked, BusEvent::kSeaShieldClicked, BusEvent::kSeaTargetClicked,
                   BusEvent::kSeaTurnClicked, BusEvent::kSeaWheelLoaded})
        bus->addListener(id, this);
}

SeaFightModel::~SeaFightModel() = default;

// Leaves the crew, the orders, the ships, the pending holes and m_lastStateId alone: readState
// clears the former when the battle's id differs from the latter. A state sent again for the same
// battle therefore keeps them.
void SeaFightModel::reset() {
    m_id = 0;
    m_tplId = 0;
    m_started = 0;
    m_finished = 0;
    m_lastRound = false;
    m_round = 0;
    m_newRoundTime = 0.0;
    m_team = 0;
    m_phaseId = 0;
    m_turnWay = 0;
    m_roleIndex = 0;
    m_captainRoleId = 0;
    m_gunnerRoleId = 0;
    m_defenderRoleId = 0;
    m_engeneerRoleId = 0;
    m_shipMaxHp = 0;
    m_recommendedAmmo = -1;
    m_recommendedPart = -1;
    m_ammo.clear();
    m_holes.clear();
    m_shipHp.clear();
    m_sceneReady = false;
    m_stateApplied = false;
    m_ammoCorrections.clear();
    m_orderedAmmo = 0;
}

void SeaFightModel::readState(const core::Amf& state) {
    if (const core::Amf* id = member(state, "id")) {
        // Compared with m_lastStateId because reset has already zeroed m_id. After a state with id
        // 12, another 12 keeps the lists below and a 13 empties them.
        if (id->toInt() != m_lastStateId) {
            // Another battle: its crew, orders and ships are not this one's.
            m_fireParts.clear();
            m_shieldParts.clear();
            m_recommendations.clear();
            m_teammates.clear();
            m_waitingTeammates.clear();
            m_ships.clear();
            m_pendingHoles.clear();
        }
        m_lastStateId = id->toInt();
    }
    // Sends the value through its setter, and leaves the field as it is when the member is absent
    // or null.
    const auto readInt = [&](const char* key, void (SeaFightModel::*set)(int)) {
        if (const core::Amf* value = member(state, key)) (this->*set)(value->toInt());
    };
    readInt("id", &SeaFightModel::setId);
    readInt("tplId", &SeaFightModel::setSeaFightTplId);
    readInt("started", &SeaFightModel::setThird);
    readInt("finished", &SeaFightModel::setFourth);
    if (const core::Amf* value = member(state, "lastRound")) setLastRound(value->toBool());
    readInt("round", &SeaFightModel::setRound);
    if (const core::Amf* value = member(state, "newRoundTime")) setNewRoundTime(value->toServerDouble());
    readInt("team", &SeaFightModel::setTeam);
    readInt("phaseId", &SeaFightModel::setPhaseId);
    readInt("turnWay", &SeaFightModel::setTurnWay);
    readInt("roleIndex", &SeaFightModel::setRoleIndex);
    readInt("captainRoleId", &SeaFightModel::setCaptainRoleId);
    readInt("gunnerRoleId", &SeaFightModel::setGunnerRoleId);
    readInt("defenderRoleId", &SeaFightModel::setDefenderRoleId);
    readInt("engeneerRoleId", &SeaFightModel::setEngeneerRoleId);
    readInt("shipMaxHp", &SeaFightModel::setShipMaxHp);
    if (const core::Amf* value = member(state, "recommendations"))
        setRecommendations(AmfLongMap<SeaFightRecommendationData>(*value));
    if (const core::Amf* value = member(state, "teammates")) setTeammates(AmfLongMap<SeaFightTeammateData>(*value));
    if (const core::Amf* value = member(state, "ships")) {
        setShips(AmfLongMap<SeaFightShipData>(*value));
        updateShips();
    }
    if (const core::Amf* value = member(state, "holes")) setHoles(MapOfMaps(*value));
    if (const core::Amf* value = member(state, "ammo")) setAmmo(MapOfMaps(*value));
    if (const core::Amf* value = member(state, "shipHp")) setShipHp(AmfLongMap<int>(*value));
    if (const core::Amf* value = member(state, "fireParts"))
        for (const auto& [key, part] : AmfLongMap<int>(*value)) m_fireParts.push_back(part);
    if (const core::Amf* value = member(state, "shieldParts"))
        for (const auto& [key, part] : AmfLongMap<int>(*value)) m_shieldParts.push_back(part);

    // Later states without a reset stop here. Reconciling again would measure the bag after it was
    // already adjusted and lose the first corrections.
    if (m_stateApplied) return;
    // Must come after the members are read: the template id, the gunner's role id, the battle id
    // and the ammo counts are all used here.
    if (isTrueAmmo() && isGunner())
        reconcileAmmo();
    else
        m_ammoCorrections.clear();
    m_stateApplied = true;
}

// ---- queries ----

int SeaFightModel::getMyRoleId() const {
    // The role is looked up by nick in the user's battleground. 0 stands for no user or no role,
    // which hasRole relies on.
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    const BgRole* role = user->getBattleground().getRole(user->getNick());
    return role ? role->m_fields.getInt(kRoleId) : 0;
}

bool SeaFightModel::hasRole(int roleId) const {
    // A player without a role (0) has none of the battle's roles, also before a state.
    const int mine = getMyRoleId();
    return mine != 0 && mine == roleId;
}

bool SeaFightModel::isCaptain() const { return hasRole(m_captainRoleId); }
bool SeaFightModel::isGunner() const { return hasRole(m_gunnerRoleId); }
bool SeaFightModel::isDefender() const { return hasRole(m_defenderRoleId); }
bool SeaFightModel::isEngineer() const { return hasRole(m_engeneerRoleId); }

int SeaFightModel::getShipHp(int team) const {
    auto it = m_shipHp.find(team);
    // An unknown team reads as 0, the same as a ship with no hit points left.
    return it == m_shipHp.end() ? 0 : it->second;
}

bool SeaFightModel::isTrueAmmo() const {
    const SeaFightTpl* tpl = World::getInstance()->getSeaFightTpl(m_tplId);
    return tpl && tpl->m_fields.getBool(kTplTrueAmmo);
}

bool SeaFightModel::isDefaultAmmo(int ammoId) const {
    const SeaFightTpl* tpl = World::getInstance()->getSeaFightTpl(m_tplId);
    return tpl && tpl->m_fields.getInt(kTplDefaultAmmo) == ammoId;
}

// The pointers refer to the world's ammo entries and are not owned by the caller, so they must not
// outlive that table. Without a battle template the list is empty.
std::vector<const SeaFightAmmoItem*> SeaFightModel::getAmmoList(bool withoutDefault) const {
    std::vector<const SeaFightAmmoItem*> list;
    const SeaFightTpl* tpl = World::getInstance()->getSeaFightTpl(m_tplId);
    if (!tpl) return list;
    const auto& ids = tpl->m_fields.get<AmfLongMap<int>>(kTplAmmoTplIds);
    const int defaultAmmo = tpl->m_fields.getInt(kTplDefaultAmmo);
    for (const auto& [key, ammo] : World::getInstance()->getSeaFightAmmo()) {
        const int id = ammo.m_fields.getInt(kAmmoId);
        if (withoutDefault && id == defaultAmmo) continue;
        const bool offered =
            std::any_of(ids.begin(), ids.end(), [id](const std::pair<const int, int>& entry) { return entry.second == id; });
        if (offered) list.push_back(&ammo);
    }
    // Sorted by the order field, then by id, so equal orders have a fixed sequence. Orders 2, 1, 2
    // for ids 5, 9, 3 give 9, 3, 5.
    std::stable_sort(list.begin(), list.end(), [](const SeaFightAmmoItem* a, const SeaFightAmmoItem* b) {
        const int oa = a->m_fields.getInt(kAmmoOrder), ob = b->m_fields.getInt(kAmmoOrder);
        if (oa != ob) return oa < ob;
        return a->m_fields.getInt(kAmmoId) < b->m_fields.getInt(kAmmoId);
    });
    return list;
}

std::vector<SeaFightTeammateData> SeaFightModel::getWaitingTeammates(int roleId) const {
    std::vector<SeaFightTeammateData> list;
    for (const auto& [key, teammate] : m_waitingTeammates)
        if (teammate.m_fields.getInt(SeaFightField::kTeammateRole) == roleId) list.push_back(teammate);
    return list;
}

// ---- real shells ----

void SeaFightModel::reconcileAmmo() {
    m_ammoCorrections.clear();
    // Counts are kept per battle id; a battle without an entry leaves the bag untouched and the
    // corrections empty.
    auto counts = m_ammo.find(m_id);
    if (counts == m_ammo.end()) return;
    UserVO* user = World::getInstance()->getUserVO();
    for (const auto& [ammoId, count] : counts->second) {
        const SeaFightAmmoItem* ammo = World::getInstance()->getSeaFightAmmoItem(ammoId);
        if (!ammo) continue;
        const int t = ammo->m_fields.getInt(kAmmoItemTplId);
        // Without a user the bag counts as 0, so the correction is 0 minus the battle's count and
        // there are no stacks to change.
        if (!user) {
            m_ammoCorrections[t] = Utils::clampedInteger<int>(-std::int64_t{count});
            continue;
        }
        Bag& bag = user->getBag();
        const int have = bag.countByTemplate(t, kBag);
        // The correction is what the bag had beyond the battle's count, so bag plus correction
        // gives the earlier total. With 7 in the bag and 10 in the battle it is -3. The 64-bit
        // subtraction cannot overflow before the clamp.
        m_ammoCorrections[t] = Utils::clampedInteger<int>(std::int64_t{have} - count);
        std::int64_t difference = std::int64_t{count} - have;
        // Spread over the template's stacks in id order: none goes below 0, the first takes a
        // rise, so the bag's total equals the battle's count.
        bool first = true;
        for (const auto& [id, item] : bag.getItems()) {
            if (difference == 0) break;
            if (item.getItemTplId() != t || !item.getPlaceType().getPlaces().count(kBag)) continue;
            const std::int64_t stack = item.getPlace(kBag);
            // A count of 4 against stacks of 3 and 5 starts with a difference of -4: the first
            // stack loses 3, the second 1, and 4 remain. A count of 10 against the same stacks
            // adds 2 to the first. With no stack of the template nothing is added, though the
            // correction stays recorded.
            const int delta = Utils::clampedInteger<int>(difference > 0 ? (first ? difference : 0)
                                                                        : -std::min(stack, -difference));
            first = false;
            if (delta == 0) continue;
            bag.addPlaceCount(id, kBag, delta);
            difference -= delta;
        }
    }
}

void SeaFightModel::consumeAmmo() {
    const SeaFightAmmoItem* ammo = World::getInstance()->getSeaFightAmmoItem(m_orderedAmmo);
    if (!ammo) return;
    const int t = ammo->m_fields.getInt(kAmmoItemTplId);
    // Rises by one as the bag falls by one, so their sum stays the same: -3 with 10 shells becomes
    // -2 with 9, both 7. A template without a correction starts from 0.
    m_ammoCorrections[t] = Utils::clampedInteger<int>(std::int64_t{m_ammoCorrections[t]} + 1);
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return;
    Bag& bag = user->getBag();
    // Takes the shell from a single stack; when the bag has none, just the correction changes.
    if (const ItemData* item = bag.findByTemplate(t, kBag)) bag.addPlaceCount(item->getId(), kBag, -1);
}
