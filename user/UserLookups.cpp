// Values that grow with the server clock (agility) and the small read-only look-ups of the
// player's model: the current area, the farm's reputation standing, badge counts, disabled
// spells, buffs by item template, mounts and the crew party's ship.

#include <cmath>
#include <limits>
#include <string>

#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kLookupFarmProfId = 1;          // "farms" "profId"
constexpr PropertyBag::Field kLookupProfReputationId = 5;    // "profs" "reputationId"
constexpr PropertyBag::Field kLookupReputationId = 0;        // "reputations" "id"
constexpr PropertyBag::Field kLookupReputationAttr = 2;      // "reputations" "attr"
constexpr PropertyBag::Field kLookupBadgeItemTplId = 2;      // "badges" "itemTplId"
constexpr PropertyBag::Field kLookupSeaportPartyTplId = 12;  // "seaportSettings" "partyTplId"
constexpr PropertyBag::Field kLookupBuffItemTplId = 1;       // buff "itemTplId"

/// The value truncated toward zero; 0 when it is not a number or lies beyond the int range.
int lookupTruncated(double value) {
    const double whole = std::trunc(value);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return 0;
    return Utils::serverInt(whole);
}

/// A value that fills linearly from 0 at t0 to its full value (a skill, truncated) at t1.
double growingValue(double t0, double t1, const std::map<std::string, double>& skills, const char* skill) {
    auto it = skills.find(skill);
    const int full = it == skills.end() ? 0 : lookupTruncated(it->second);
    return Utils::growingValue(getServerTime(), t0, t1, full);
}

}  // namespace

double UserVO::getAgility() const {
    return growingValue(m_data->m_agilT0, m_data->m_agilT1, m_data->m_skills, "maxAgil");
}

double UserVO::getInstAgility() const {
    return growingValue(m_data->m_instAgilT0, m_data->m_instAgilT1, m_data->m_skills, "maxInstAgil");
}

const Area* UserVO::getCurrentArea() const {
    return World::getInstance()->getArea(m_data->m_areaId);
}

int UserVO::getFarmReputationQuality(const Farm* farm) const {
    if (!farm) return -1;
    World* world = World::getInstance();
    const Prof* prof = world->getProf(farm->m_fields.getInt(kLookupFarmProfId));
    if (!prof) return -1;
    const Reputation* reputation = world->getReputation(prof->m_fields.getInt(kLookupProfReputationId));
    if (!reputation) return -1;
    const int points = lookupTruncated(getAttr(reputation->m_fields.getString(kLookupReputationAttr)));
    const ReputationRank* rank =
        world->getReputationRanks().findRank(reputation->m_fields.getInt(kLookupReputationId), points);
    return rank ? rank->m_fields.getInt(ReputationRank::kQuality) : -1;
}

int UserVO::getBadgeCount(int badgeId) const {
    const Badge* badge = World::getInstance()->getBadge(badgeId);
    if (!badge) return 0;
    // Every stack of the badge's item counts, as for the purchase check; other places do not.
    return m_data->m_bag.countByTemplate(badge->m_fields.getInt(kLookupBadgeItemTplId), "bag");
}

bool UserVO::isSpellDisabled(int spellId) const {
    const core::Amf* entry = m_data->m_fightSpellsDisabled.find(std::to_string(spellId));
    return entry && entry->toBool();
}

const BuffData* UserVO::findBuffByItemTpl(int itemTplId) const {
    for (const auto& entry : m_data->m_buffs)
        if (entry.second.m_fields.getInt(kLookupBuffItemTplId) == itemTplId) return &entry.second;
    return nullptr;
}

bool UserVO::hasMount(int mountId) const {
    for (const auto& entry : m_data->m_mounts)
        if (entry.second == mountId) return true;
    return false;
}

std::string UserVO::getPartyShipId() const {
    const PartyVO& party = m_data->m_party;
    if (party.getId().empty() || party.getTplId() == 0) return std::string();
    const int crewTplId =
        World::getInstance()->getSeaportSettings().m_fields.getInt(kLookupSeaportPartyTplId);
    if (party.getTplId() != crewTplId) return std::string();
    const ShipVO* ship = m_data->m_dock.findShip(party.getId());
    return ship ? ship->getId() : std::string();
}
