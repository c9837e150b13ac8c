// The player's farm points and clan: look-ups, counts for the world map, kinds, reputation
// needs, clan rights and war state. Nothing here changes the record.

#include <cmath>
#include <limits>
#include <list>

#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace FarmPointTpl {
constexpr PropertyBag::Field kAreaId = 1, kFarmId = 2, kFarmPointTypeId = 3, kResourceId = 7;
}
constexpr PropertyBag::Field kAreaMapId = 1;                  // "areas" "mapId"
constexpr PropertyBag::Field kMainMapId = 37;                 // "settings" "mainMapId"
constexpr PropertyBag::Field kSeaportMapId = 0;               // "seaportSettings" "mapId"
constexpr PropertyBag::Field kFarmProfId = 1;                 // "farms" "profId"
constexpr PropertyBag::Field kFarmHasBots = 16;               // "farms" "farmBots"
constexpr PropertyBag::Field kFarmBotQuality = 3;             // "farmBots" "quality"
constexpr PropertyBag::Field kPointTypeQuality = 3;           // "farmPointTypes" "quality"
constexpr PropertyBag::Field kResourceItemTplId = 2;          // "farmResources" "itemTplId"
constexpr PropertyBag::Field kResourceQuality = 3;            // "farmResources" "quality"
constexpr PropertyBag::Field kProfReputationId = 5;           // "profs" "reputationId"
constexpr PropertyBag::Field kReputationId = 0;               // "reputations" "id"
constexpr PropertyBag::Field kReputationAttr = 2;             // "reputations" "attr"
constexpr PropertyBag::Field kRankAttrValue = 2;              // "reputationRanks" "attrValue"
constexpr PropertyBag::Field kBaseUserLeader = 15;            // BaseUser "leader"
constexpr PropertyBag::Field kMemberClanRoleId = 34;          // BaseUser "clanRoleId"
constexpr PropertyBag::Field kPermissionRoleId = 0;           // clan role "id"
constexpr PropertyBag::Field kPermissionRolePermissions = 2;  // clan role "permissions"

using FarmPoints = std::map<int, std::shared_ptr<UserFarmPointVO>>;

// A missing key and an entry holding a null pointer both come back as null, so callers need only
// one check.
std::shared_ptr<UserFarmPointVO> findByKey(const FarmPoints& points, int id) {
    auto it = points.find(id);
    return it == points.end() ? nullptr : it->second;
}

// Compares the id stored in each point rather than the map key, so it also works where the two
// differ. The search is linear, and the lowest key wins if two points carry the same id.
std::shared_ptr<UserFarmPointVO> findByOwnId(const FarmPoints& points, int id) {
    for (const auto& entry : points)
        if (entry.second && entry.second->getId() == id) return entry.second;
    return nullptr;
}

int farmIdOf(const FarmPoint* point) {
    return point ? point->m_fields.getInt(FarmPointTpl::kFarmId) : 0;
}

// The shared test for a point worth showing: the player can act on it, or a fight id is set on it.
bool readyOrFight(const UserFarmPointVO& point) {
    return point.isReady() || !point.getFightId().empty();
}

// Tests whether a team is present, not its number, so a team of 0 still counts.
bool hasTeam(const UserFarmPointVO& point) {
    return point.getTeamDefender().has_value() || point.getTeamPretender().has_value();
}

/// A double truncated toward zero and clamped into the int range.
int truncToInt(double value) {
    return Utils::serverInt(value);
}

/// The first rank (key order) of the reputation with that quality, or null.
const PropertyBag* rankOfQuality(int reputationId, int quality) {
    const ReputationRank* rank =
        World::getInstance()->getReputationRanks().findRankByQuality(reputationId, quality);
    // Points into the rank that was found; no copy is made.
    return rank ? &rank->m_fields : nullptr;
}

/// The reputation of the farm's profession, or null when the farm, profession or reputation
/// is missing.
const Reputation* reputationOfFarm(const Farm* farm) {
    // Accepts null so that callers can pass the result of a farm look-up straight in.
    if (!farm) return nullptr;
    World* world = World::getInstance();
    const Prof* prof = world->getProf(farm->m_fields.getInt(kFarmProfId));
    return prof ? world->getReputation(prof->m_fields.getInt(kProfReputationId)) : nullptr;
}

/// The state of a box of the world map's filters; false without a map window.
bool mapFilter(const std::shared_ptr<GUIMap>& map, const char* name) {
    return map && map->isFilterChecked(name);
}

}  // namespace

const std::map<int, std::shared_ptr<UserFarmPointVO>>& UserVO::getFarmPoints() const {
    return m_data->m_farmPoints;
}

std::shared_ptr<UserFarmPointVO> UserVO::findFarmPoint(int id) const {
    return findByKey(m_data->m_farmPoints, id);
}

const std::map<int, std::shared_ptr<UserFarmPointVO>>& UserVO::getAreaFarmPoints() const {
    return m_data->m_areaFarmPoints;
}

std::shared_ptr<UserFarmPointVO> UserVO::findAreaFarmPoint(int id) const {
    return findByKey(m_data->m_areaFarmPoints, id);
}

// Clan points are searched by their own id, while findFarmPoint and findAreaFarmPoint go by map
// key.
std::shared_ptr<UserFarmPointVO> UserVO::findClanFarmPoint(int id) const {
    return findByOwnId(m_data->m_clan.getClanFarmPoints(), id);
}

std::shared_ptr<UserFarmPointVO> UserVO::findClanAreaFarmPoint(int id) const {
    return findByOwnId(m_data->m_clan.getClanAreaFarmPoints(), id);
}

// An unknown point and a point in state 0 both give false.
bool UserVO::hasClanFarmPointState(int id) const {
    std::shared_ptr<UserFarmPointVO> point = findClanFarmPoint(id);
    return point && point->getState() > 0;
}

// Collects ids in a set, so a point listed under two keys is counted once.
int UserVO::countActiveFarmPoints() const {
    std::set<int> ids;
    for (const auto& entry : m_data->m_farmPoints)
        if (entry.second && entry.second->isActive()) ids.insert(entry.second->getId());
    return static_cast<int>(ids.size());
}

int UserVO::countActiveClanSidiansFarmPoints() const {
    std::set<int> ids;
    for (const auto& entry : m_data->m_clan.getClanFarmPoints()) {
        const auto& point = entry.second;
        if (point && point->isActive() && isSidiansFarmPoint(point->getId())) ids.insert(point->getId());
    }
    return static_cast<int>(ids.size());
}

// The checks run in order: the player has a clan, the clan has a war, and the war has an opponent
// set.
bool UserVO::isClanAtWar() const {
    const ClanVO& clan = m_data->m_clan;
    return clan.getId() != 0 && clan.getInWar().getId() != 0 && clan.getInWar().getWarOpponent();
}

// Counts clan war points in two passes that share one set of ids, so no id counts twice. The first
// takes active clan points in state 1. The second adds area points whose process time is still
// ahead and whose clan entry has begun but is not active. With the time at 1000, an active area
// point 9 with process time 1500 and an inactive clan point 9 in state 2 adds one.
int UserVO::countClanWarFarmPoints() const {
    const ClanVO& clan = m_data->m_clan;
    if (!isClanAtWar()) return 0;
    const int clanWarFarm = World::getInstance()->getEnumValue("farm", "clanWar");
    std::set<int> ids;
    for (const auto& entry : clan.getClanFarmPoints()) {
        const auto& point = entry.second;
        if (!point || !point->getTemplate()) continue;
        if (point->isActive() && point->getState() == 1 && farmIdOf(point->getTemplate()) == clanWarFarm)
            ids.insert(point->getId());
    }
    // Read once so that the whole pass compares against the same moment.
    const double now = getServerTime();
    for (const auto& entry : clan.getClanAreaFarmPoints()) {
        const auto& point = entry.second;
        if (!point || !point->getTemplate() || !point->isActive()) continue;
        std::shared_ptr<UserFarmPointVO> own = findClanFarmPoint(point->getId());
        // The area entry alone is not enough: the clan must have a point with the same id in state
        // 1 or higher.
        if (!own || own->getState() < 1) continue;
        // The comparison is strict, so a point whose process time equals the current time no
        // longer counts.
        if (farmIdOf(point->getTemplate()) != clanWarFarm || !(point->getProcessTime() > now)) continue;
        // This look-up goes by key, unlike findClanFarmPoint above. A clan point that is active
        // under that key is left to the rules of the first pass.
        std::shared_ptr<UserFarmPointVO> sameKey = findByKey(clan.getClanFarmPoints(), point->getId());
        if (sameKey && sameKey->isActive()) continue;
        ids.insert(point->getId());
    }
    return static_cast<int>(ids.size());
}

// Follows each point from its template to its area and from there to the map. Entries that break
// this chain are skipped, so the predicate only sees points that exist, have a template and lie on
// the requested map.
int UserVO::countFarmPointsOnMap(const std::map<int, std::shared_ptr<UserFarmPointVO>>& points, int mapId,
                                 const std::function<bool(const UserFarmPointVO&)>& predicate) const {
    World* world = World::getInstance();
    int count = 0;
    for (const auto& entry : points) {
        const auto& point = entry.second;
        if (!point || !point->getTemplate()) continue;
        const Area* area = world->getArea(point->getTemplate()->m_fields.getInt(FarmPointTpl::kAreaId));
        if (!area || area->m_fields.getInt(kAreaMapId) != mapId) continue;
        if (predicate(*point)) ++count;
    }
    return count;
}

// The main map and the seaport map each have their own filter boxes and counting rules; another
// map gives 0. Without a map window each filter reads as off, so the result is 0 there too.
int UserVO::countMapFarmPoints(int mapId) const {
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    std::shared_ptr<GUIMap> map = gui ? gui->getMap() : nullptr;
    const FarmPoints& clanPoints = m_data->m_clan.getClanFarmPoints();
    const FarmPoints& clanAreaPoints = m_data->m_clan.getClanAreaFarmPoints();
    int count = 0;
    if (mapId == world->getSettings().m_fields.getInt(kMainMapId)) {
        if (mapFilter(map, "proffs"))
            count += countFarmPointsOnMap(m_data->m_farmPoints, mapId, readyOrFight);
        if (!mapFilter(map, "clan")) return count;
        // The area entry and the clan entry describe the same point, so readiness in either one is
        // enough, as is a fight on the area entry.
        count += countFarmPointsOnMap(clanAreaPoints, mapId, [&clanPoints](const UserFarmPointVO& point) {
            std::shared_ptr<UserFarmPointVO> clanPoint = findByKey(clanPoints, point.getId());
            return (clanPoint && clanPoint->isReady()) || readyOrFight(point);
        });
        // Adds only clan points that have no area entry, since the others were judged in the count
        // above. If point 5 is in both maps and point 6 only among the clan points, point 5 is
        // judged there and point 6 here.
        count += countFarmPointsOnMap(clanPoints, mapId, [&clanAreaPoints](const UserFarmPointVO& point) {
            return !findByKey(clanAreaPoints, point.getId()) && readyOrFight(point);
        });
        return count;
    }
    if (mapId == world->getSeaportSettings().m_fields.getInt(kSeaportMapId)) {
        if (mapFilter(map, "proffs"))
            count += countFarmPointsOnMap(m_data->m_farmPoints, mapId, readyOrFight);
        const bool naviFarm = mapFilter(map, "naviFarm");
        const bool naviClanFarm = mapFilter(map, "naviClanFarm");
        const bool naviPretenderFarm = mapFilter(map, "naviPretenderFarm");
        if (naviFarm || naviClanFarm || naviPretenderFarm) {
            // The three filters are joined into one test, so a point that matches several still
            // counts once. A point whose clan entry is ready and which is fought over with a team
            // adds 1, even with both naviFarm and naviClanFarm checked.
            count += countFarmPointsOnMap(clanAreaPoints, mapId, [&](const UserFarmPointVO& point) {
                std::shared_ptr<UserFarmPointVO> clanPoint = findByKey(clanPoints, point.getId());
                const bool fight = !point.getFightId().empty();
                // Readiness is taken from the clan entry only. The fight and the teams come from
                // the area entry, and the presence of a team decides which of the two fight
                // filters applies.
                return (naviFarm && clanPoint && clanPoint->isReady()) ||
                       (naviClanFarm && fight && hasTeam(point)) ||
                       (naviPretenderFarm && fight && !hasTeam(point));
            });
        }
        return count;
    }
    return 0;
}

namespace {

/// Looks the ids up with the finder and collects those ready or fought over, setting the flags.
template <class Finder>
std::map<int, UserFarmPointVO*> collectPoints(std::vector<int> ids, bool& ready, bool& defended,
                                              bool& challenged, bool& open, Finder find) {
    // The four flags are only ever raised here, never cleared, so the caller must set them to
    // false first. This also lets one set of flags gather results over several calls.
    std::map<int, UserFarmPointVO*> result;
    for (int id : ids) {
        std::shared_ptr<UserFarmPointVO> point = find(id);
        // Ids the finder does not know are skipped and leave the flags as they are.
        if (!point) continue;
        const bool fight = !point->getFightId().empty();
        if (point->isReady()) ready = true;
        // The result borrows raw pointers from shared ones and does not keep the points alive, so
        // use it before the player's maps change. It is keyed by the point's own id, so a repeated
        // id gives one entry.
        if (point->isReady() || fight) result[point->getId()] = point.get();
        if (!fight) continue;
        // One fight can raise both the defended and the challenged flag, but it raises the open
        // flag only when neither team is present.
        if (point->getTeamDefender()) defended = true;
        if (point->getTeamPretender()) challenged = true;
        if (!hasTeam(*point)) open = true;
    }
    return result;
}

}  // namespace

std::map<int, UserFarmPointVO*> UserVO::collectClanFarmPoints(std::vector<int> ids, bool& ready,
                                                              bool& defended, bool& challenged,
                                                              bool& open) const {
    return collectPoints(std::move(ids), ready, defended, challenged, open,
                         [this](int id) { return findClanFarmPoint(id); });
}

std::map<int, UserFarmPointVO*> UserVO::collectClanAreaFarmPoints(std::vector<int> ids, bool& ready,
                                                                  bool& defended, bool& challenged,
                                                                  bool& open) const {
    return collectPoints(std::move(ids), ready, defended, challenged, open,
                         [this](int id) { return findClanAreaFarmPoint(id); });
}

// Areas without a ready or fought-over point get no entry. The groups share ownership of the
// points, so they stay valid even if the player's map drops them.
std::map<int, std::map<int, std::shared_ptr<UserFarmPointVO>>> UserVO::groupFarmPointsByArea() const {
    std::map<int, std::map<int, std::shared_ptr<UserFarmPointVO>>> byArea;
    for (const auto& entry : m_data->m_farmPoints) {
        const auto& point = entry.second;
        if (!point || !point->getTemplate() || !readyOrFight(*point)) continue;
        byArea[point->getTemplate()->m_fields.getInt(FarmPointTpl::kAreaId)][point->getId()] = point;
    }
    return byArea;
}

// One growing point is enough to list its area, and the set keeps the area single however many
// grow there.
std::set<int> UserVO::getGrowingFarmAreas(int farmId) const {
    World* world = World::getInstance();
    std::set<int> areas;
    for (const auto& entry : m_data->m_farmPoints) {
        const auto& point = entry.second;
        if (!point || !point->getTemplate() || farmIdOf(point->getTemplate()) != farmId) continue;
        if (world->getEnumName("farmPointState", point->getState()) == "grow")
            areas.insert(point->getTemplate()->m_fields.getInt(FarmPointTpl::kAreaId));
    }
    return areas;
}

namespace {

bool isFarmKind(int farmPointId, const char* kind) {
    World* world = World::getInstance();
    const FarmPoint* point = world->getFarmPoint(farmPointId);
    // A missing point is rejected before the comparison, because farmIdOf would give 0 for it and
    // that could be taken for a farm number.
    return point && farmIdOf(point) == world->getEnumValue("farm", kind);
}

// Goes from the farm kind to its points, from each point to its resource and from there to the
// item. It walks the whole farm point table until a match is found, so a call that finds none
// costs a full pass.
bool isResourceOfKind(int itemTplId, const char* kind) {
    World* world = World::getInstance();
    const int farmId = world->getEnumValue("farm", kind);
    for (const auto& entry : world->getFarmPoints()) {
        const PropertyBag& point = entry.second.m_fields;
        if (point.getInt(FarmPointTpl::kFarmId) != farmId) continue;
        const FarmResource* resource = world->getFarmResource(point.getInt(FarmPointTpl::kResourceId));
        if (resource && resource->m_fields.getInt(kResourceItemTplId) == itemTplId) return true;
    }
    return false;
}

}  // namespace

bool UserVO::isClanWarFarmPoint(int farmPointId) const {
    return isFarmKind(farmPointId, "clanWar");
}

bool UserVO::isLighthouseFarmPoint(int farmPointId) const {
    return isFarmKind(farmPointId, "lighthouse");
}

bool UserVO::isSidiansFarmPoint(int farmPointId) const {
    return isFarmKind(farmPointId, "sidians");
}

bool UserVO::isClanWarResourceItem(int itemTplId) const {
    return isResourceOfKind(itemTplId, "clanWar");
}

bool UserVO::isSidiansResourceItem(int itemTplId) const {
    return isResourceOfKind(itemTplId, "sidians");
}

// Tells how much reputation is missing for the rank of that quality. If the rank needs 100 and the
// player has 40, the result is 60; with 130 it is 0. An unknown reputation or rank also gives 0,
// so callers cannot tell it from a requirement that is met.
int UserVO::getReputationShortfall(const Reputation* reputation, int quality) const {
    if (!reputation) return 0;
    const PropertyBag* rank = rankOfQuality(reputation->m_fields.getInt(kReputationId), quality);
    if (!rank) return 0;
    const double lack =
        rank->getInt(kRankAttrValue) - getAttr(reputation->m_fields.getString(kReputationAttr));
    // The fraction is dropped, so a lack of less than one whole point reads as none.
    return lack > 0.0 ? truncToInt(lack) : 0;
}

int UserVO::getFarmPointReputationShortfall(const FarmPoint* point) const {
    if (!point) return 0;
    World* world = World::getInstance();
    const PropertyBag& fields = point->m_fields;
    const Farm* farm = world->getFarm(fields.getInt(FarmPointTpl::kFarmId));
    int quality = 0;
    // On a farm with bots only the bots decide the quality. If none is found it stays 0, and the
    // point type is not used as a fallback.
    if (farm && farm->m_fields.getBool(kFarmHasBots)) {
        std::list<FarmBot> bots;
        world->findFarmBots(*point, bots);
        // The first bot in the list sets the requirement; the qualities of the others are not
        // compared.
        if (!bots.empty()) quality = bots.front().m_fields.getInt(kFarmBotQuality);
    } else if (const FarmPointType* type =
                   world->getFarmPointType(fields.getInt(FarmPointTpl::kFarmPointTypeId))) {
        quality = type->m_fields.getInt(kPointTypeQuality);
    }
    // A point of no quality (no huntable bot, no type) asks for no rank: a rank of quality 0 is
    // not its requirement.
    if (quality == 0) return 0;
    return getReputationShortfall(reputationOfFarm(farm), quality);
}

// Gives the signed difference between the rank's value and the player's, without cutting it off at
// 0. With 100 needed, a player at 40 gets 60 and a player at 130 gets -30, so a positive result
// means reputation is still missing.
int UserVO::getFarmResourceReputationBalance(const FarmPoint* point) const {
    if (!point) return 0;
    World* world = World::getInstance();
    const PropertyBag& fields = point->m_fields;
    const FarmResource* resource = world->getFarmResource(fields.getInt(FarmPointTpl::kResourceId));
    // Without a resource the quality is 0 and the rank of quality 0 is still looked up, unlike in
    // getFarmPointReputationShortfall.
    const int quality = resource ? resource->m_fields.getInt(kResourceQuality) : 0;
    const Reputation* reputation = reputationOfFarm(world->getFarm(fields.getInt(FarmPointTpl::kFarmId)));
    if (!reputation) return 0;
    const PropertyBag* rank = rankOfQuality(reputation->m_fields.getInt(kReputationId), quality);
    if (!rank) return 0;
    return truncToInt(rank->getInt(kRankAttrValue) -
                      getAttr(reputation->m_fields.getString(kReputationAttr)));
}

// An empty nick stands for the player. Someone who is not found among the clan's members has no
// permissions.
bool UserVO::hasClanPermission(const std::string& nick, const std::string& permission) const {
    const ClanVO& clan = m_data->m_clan;
    const BaseUser* member = clan.findMember(nick.empty() ? m_data->name : nick);
    if (!member) return false;
    // A leader passes before any role is read, so the permission name does not matter for leaders.
    // The presence check lets a record without the field count as an ordinary member.
    if (member->m_fields.count(kBaseUserLeader) && member->m_fields.getBool(kBaseUserLeader)) return true;
    const std::string roleId = member->m_fields.count(kMemberClanRoleId)
                                   ? member->m_fields.getString(kMemberClanRoleId)
                                   : std::string();
    // The first role with the member's role id settles the answer; later ones are not looked at.
    // Roles without an id are passed over.
    for (const auto& entry : clan.getRoles()) {
        const PropertyBag& role = entry.second.m_fields;
        if (!role.count(kPermissionRoleId) || role.getString(kPermissionRoleId) != roleId) continue;
        if (!role.count(kPermissionRolePermissions)) return false;
        // The presence of the key grants the permission; the bool stored with it is not read.
        return role.get<AmfMap<bool>>(kPermissionRolePermissions).count(permission) != 0;
    }
    return false;
}

bool UserVO::hasClanPermission(const std::string& permission) const {
    return hasClanPermission(m_data->name, permission);
}

// Looks only at the start time, whereas isClanAtWar asks for a war with an opponent, so the two
// can differ.
bool UserVO::isClanWarDeclared() const {
    return m_data->m_clan.getId() != 0 && m_data->m_clan.getClanWarStartTime() > 0.0;
}
