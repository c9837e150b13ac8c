// Checks that read the clan, the battleground and the farm points: clan membership and enemies,
// the battleground's panels and teams, and the player's farm point changes and limit.

#include <cstdint>

#include "core/utils/ServerNumbers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kGroupNickField = 2;       // BaseUser "nick"
constexpr std::uint8_t kGroupLeaderField = 15;    // BaseUser "leader"
constexpr std::uint8_t kGroupUserClanField = 11;  // BaseUser "clan"
constexpr std::uint8_t kUserClanIdField = 0;
constexpr std::uint8_t kUserClanTitleField = 3;
constexpr std::uint8_t kBgPhasePanelField = 3;         // "panelType"
constexpr std::uint8_t kBgTplDenyDropField = 4;        // "denyDropOrSellItems"
constexpr std::uint8_t kProfMaxActiveFarmField = 6;    // "maxActivePointsFarmId"
constexpr std::uint8_t kFarmMaxActiveCountField = 14;  // "maxActivePointsCnt"

const std::string& groupNick(const BaseUser& user) {
    return user.m_fields.getString(kGroupNickField);
}

/// The battleground is active, not finished, and its phase shows the panel.
bool battlegroundShows(const BgVO& bg, const char* panel) {
    // The phase is looked up only for a running battleground, so a phase id left over from a
    // finished one cannot make the panel match.
    if (!bg.isActive() || bg.isFinished()) return false;
    const BgPhase* phase = World::getInstance()->getBgPhase(bg.getPhaseId());
    return phase && phase->m_fields.getString(kBgPhasePanelField) == panel;
}

}  // namespace

// Membership is decided by an exact nick match against the clan's member list, not by comparing
// clan ids. A player without a clan gets false before the list is read.
bool UserVO::isClanMember(const BaseUser& user) const {
    if (!hasClan()) return false;
    const std::string& nick = groupNick(user);
    for (const BaseUser& member : m_data->m_clan.getMembers())
        if (groupNick(member) == nick) return true;
    return false;
}

// The player's own entry in the member list carries the leader flag, so both the flag and the name
// must match on the same member. Another member's flag does not count.
bool UserVO::isClanLeader() const {
    if (!hasClan()) return false;
    for (const BaseUser& member : m_data->m_clan.getMembers())
        if (member.m_fields.getBool(kGroupLeaderField) && groupNick(member) == m_data->name) return true;
    return false;
}

bool UserVO::isHostileClanUser(const BaseUser& user) const {
    const ClanVO& clan = m_data->m_clan;
    const PropertyBag& userClan = user.m_fields.get<BaseUser::Clan>(kGroupUserClanField).m_fields;
    const std::string& title = userClan.getString(kUserClanTitleField);
    // The player's side is tested by clan id, the other user's by title. A missing clan on either
    // side, or equal titles, ends the check as not hostile.
    if (clan.getId() == 0 || title.empty() || title == clan.getTitle()) return false;
    const int userClanId = userClan.getInt(kUserClanIdField);
    // The id match alone is not enough: isAtWar() must confirm it, or a stored opponent would
    // count as hostile outside a war.
    const bool atWar = userClanId == clan.getInWar().getId() && clan.isAtWar();
    const bool allyWar = clan.getClanAllianceAssault() && clan.isAllyInWarWith(userClanId);
    // While free assaults are on, this returns false even for a clan at war with the player's.
    return !m_data->m_activeEvents.hasFreeAssaults() && (atWar || allyWar);
}

bool UserVO::isInBattleground() const {
    return m_data->m_battleground.isActive() && !m_data->m_battleground.isFinished();
}

bool UserVO::isInAncientCapitalBattleground() const {
    return battlegroundShows(m_data->m_battleground, "ancientCapitalPanel");
}

bool UserVO::isInSeaFightBattleground() const {
    return battlegroundShows(m_data->m_battleground, "seaFightPanel");
}

bool UserVO::isInWellFightBattleground() const {
    return battlegroundShows(m_data->m_battleground, "wellFightPanel");
}

bool UserVO::isDropOrSellDenied() const {
    const BgVO& bg = m_data->m_battleground;
    if (!bg.isActive() || bg.isFinished()) return false;
    const BgTpl* tpl = World::getInstance()->getBgTpl(bg.getTplId());
    return tpl && tpl->m_fields.getBool(kBgTplDenyDropField);
}

// Users listed in the battleground get the player's team and the rest get the other one, computed
// as 3 minus the team: 1 gives 2, and 2 gives 1. The subtraction runs in 64 bits so that an
// extreme team value cannot overflow.
int UserVO::getBattlegroundTeamOf(const BaseUser& user) const {
    const BgVO& bg = m_data->m_battleground;
    const std::string& nick = groupNick(user);
    for (const auto& entry : bg.getUsers())
        if (groupNick(entry.second) == nick) return bg.getTeam();
    return Utils::clampedInteger<int>(3 - std::int64_t{bg.getTeam()});
}

void UserVO::setFarmPointNet(int farmPointId, const std::string& netItemId) {
    auto inserted = m_data->m_farmPoints.emplace(farmPointId, nullptr);
    // An existing point is kept, so a new net leaves its improvement data alone. The second test
    // covers an id stored with a null pointer, which must be filled before the dereference below.
    if (inserted.second || !inserted.first->second)
        inserted.first->second = std::make_shared<UserFarmPointVO>(farmPointId, netItemId);
    UserFarmPointVO& point = *inserted.first->second;
    point.setId(farmPointId);
    point.setNetItemId(netItemId);
}

void UserVO::setFarmPointImprovement(int farmPointId, int improveId, double improveTime) {
    auto inserted = m_data->m_farmPoints.emplace(farmPointId, nullptr);
    if (inserted.second || !inserted.first->second)
        inserted.first->second = std::make_shared<UserFarmPointVO>();
    UserFarmPointVO& point = *inserted.first->second;
    point.setId(farmPointId);
    point.setImproveId(improveId);
    point.setImproveTime(improveTime);
    // The template is looked up again here, which also supplies it to a point that setFarmPointNet
    // created without one.
    point.setTemplate(World::getInstance()->getFarmPoint(farmPointId));
}

bool UserVO::canAddActiveFarmPoint() const {
    const int profId = m_data->m_activeFarmProf;
    if (profId == 0) return false;
    int active = 0;
    for (const auto& entry : m_data->m_farmPoints)
        if (entry.second && entry.second->isActive()) ++active;
    // The comparison is strict: with a limit of 3, two active points allow another and three do
    // not. A limit of 0 refuses even the first.
    return active < getActivePointLimit(World::getInstance()->getProf(profId));
}

// The limit is reached in two steps: the profession names a farm, and that farm's record holds the
// count. A null profession or an unknown farm gives 0, which makes canAddActiveFarmPoint refuse.
int UserVO::getActivePointLimit(const Prof* prof) {
    if (!prof) return 0;
    const Farm* farm = World::getInstance()->getFarm(prof->m_fields.getInt(kProfMaxActiveFarmField));
    return farm ? farm->m_fields.getInt(kFarmMaxActiveCountField) : 0;
}
