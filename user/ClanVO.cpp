/*
 * Keeps the state of one clan and answers questions about it. assignClanType replaces that state
 * from a full record; the small methods then apply single changes to members, roles, chest items,
 * votes and alliance requests. Members and exactions are lists searched by nick, where the first
 * match counts. War questions combine m_inWar, the clan's own opponent, with the opponent stored
 * inside each ally's record, and getRelation merges both into one code.
 */
#include "user/ClanVO.h"

#include <cmath>
#include <limits>

#include "core/utils/ServerNumbers.h"
#include "protocol/events/AccountEvents.h"

namespace {

constexpr PropertyBag::Field kClanMemberNick = 2;            // BaseUser "nick"
constexpr PropertyBag::Field kClanMemberVote = 35;           // BaseUser "vote"
constexpr PropertyBag::Field kClanMemberVoteAuthority = 36;  // BaseUser "voteAuthority"
constexpr PropertyBag::Field kClanRoleIdField = 0;           // clan role "id"
constexpr PropertyBag::Field kChestItemId = 0;               // item events "id"

namespace ClanRecord {
// Allies, their opponents and the clans of alliance requests are all read with these numbers, so
// kId means the ally or its opponent depending on the bag in hand.
constexpr PropertyBag::Field kId = 0, kAllianceId = 5, kInWar = 7, kMembers = 8;
}

const std::string& nickOf(const BaseUser& user) {
    return user.m_fields.getString(kClanMemberNick);
}

/// The war opponent (field 7) of an allied clan, or null when it has none.
const PropertyBag* allyOpponent(const Alliancer& ally) {
    // A present field is no proof of a war, since clearAllyWar leaves a blank record in it;
    // callers must test the opponent's id too.
    if (!ally.m_fields.count(ClanRecord::kInWar)) return nullptr;
    return &ally.m_fields.get<ClanChatData>(ClanRecord::kInWar).m_fields;
}

/// The request list field of "my" (0) or "toMe" (1); -1 for another name.
int requestField(const std::string& which) {
    if (which == "my") return 0;
    if (which == "toMe") return 1;
    return -1;
}

}  // namespace

double ClanVO::getAttr(const std::string& name) const {
    auto it = m_instanceAttrs.find(name);
    return it == m_instanceAttrs.end() ? 0.0 : it->second;
}

std::string ClanVO::getLeaderNick() const {
    return nickOf(m_leader);
}

int ClanVO::getItemsPlaceTotal(const std::string& place) const {
    // Summed in 64 bits because int could overflow on the way: two items with 2000000000 each make
    // 4000000000, which is narrowed only at the end.
    std::int64_t total = 0;
    for (const auto& entry : m_items) total += entry.second.getPlace(place);
    return Utils::clampedInteger<int>(total);
}

// Farm points are built as new objects, so a pointer taken earlier from findFarmPoint or
// findAreaFarmPoint keeps showing the old data. Members and exactions become plain lists in the
// order of the source, without its keys, so pointers from findMember must not be kept across this
// call.
void ClanVO::assignClanType(const ClanType& clan) {
    m_clanFarmPoints.clear();
    for (const auto& point : clan.getFarmPoints())
        m_clanFarmPoints[point.first] = std::make_shared<UserFarmPointVO>(point.second.m_fields, point.first);
    m_clanAreaFarmPoints.clear();
    for (const auto& point : clan.getAreaFarmPoints())
        m_clanAreaFarmPoints[point.first] =
            std::make_shared<UserFarmPointVO>(point.second.m_fields, point.first);
    m_atWar = clan.getAtWar();
    m_id = clan.getId();
    m_title = clan.getTitle();
    m_limits = clan.getLimits();
    m_createTime = clan.getCreateTime();
    m_level = clan.getLevel();
    m_kind = clan.getKind();
    m_exp = clan.getExp();
    m_emblemId = clan.getEmblemId();
    m_clanWarWanted = clan.getClanWarWanted();
    m_declaredWar = clan.getDeclaredWar();
    m_leader = clan.getLeader();
    m_roles = clan.getRoles();
    m_members.clear();
    for (const auto& member : clan.getMembers()) m_members.push_back(member.second);
    m_dissolveTime = clan.getDissolveTime();
    m_clanChestSize = clan.getClanChestSize();
    m_money = clan.getMoney();
    m_clanWars.clear();
    for (const auto& war : clan.getClanWars()) m_clanWars.insert(war.second);
    m_clanDuels = clan.getClanDuels();
    m_score = clan.getScore();
    m_clanWarStartTime = clan.getClanWarStartTime();
    m_clanWarFinishTime = clan.getClanWarFinishTime();
    m_inWar = clan.getInWar();
    m_clanAllianceId = clan.getClanAllianceId();
    m_clanAllianceAssault = clan.getClanAllianceAssault();
    m_clanAllianceRequests = clan.getClanAllianceRequests();
    m_clanAllianceEnterTime = clan.getClanAllianceEnterTime();
    m_leaderVoteStarted = clan.getLeaderVoteStarted();
    m_leaderVoteStartTime = clan.getLeaderVoteStartTime();
    m_fashionId = clan.getFashionId();
    m_alliance = clan.getAlliance();
    m_items = clan.getItems();
    m_houses = clan.getHouses();
    m_instanceAttrs = clan.getInstanceAttrs();
    m_maxMemberCnt = clan.getMaxMemberCnt();
    m_memberCnt = clan.getMemberCnt();
    m_removeTime = clan.getRemoveTime();
    m_description = clan.getDescription();
    m_hideClanInfo = clan.getHideClanInfo();
    m_exchangeRate = clan.getExchangeRate();
    m_moneyExchange = clan.getMoneyExchange();
    m_clanExactions.clear();
    for (const auto& user : clan.getClanExactions()) m_clanExactions.push_back(user.second);
}

const BaseUser* ClanVO::findMember(const std::string& nick) const {
    for (const BaseUser& member : m_members)
        if (nickOf(member) == nick) return &member;
    return nullptr;
}

BaseUser* ClanVO::findMember(const std::string& nick) {
    // Shares the search of the const overload. Casting const away is allowed here because this
    // overload runs only on a non-const object.
    return const_cast<BaseUser*>(static_cast<const ClanVO*>(this)->findMember(nick));
}

bool ClanVO::removeMember(const std::string& nick) {
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if (nickOf(*it) != nick) continue;
        m_members.erase(it);
        return true;
    }
    return false;
}

void ClanVO::addExaction(const BaseUser& user) {
    // One entry per nick: a second request leaves the listed user as it is, without refreshing its
    // data.
    for (const BaseUser& listed : m_clanExactions)
        if (nickOf(listed) == nickOf(user)) return;
    m_clanExactions.push_back(user);
}

void ClanVO::removeExaction(const std::string& nick) {
    for (auto it = m_clanExactions.begin(); it != m_clanExactions.end(); ++it) {
        if (nickOf(*it) != nick) continue;
        m_clanExactions.erase(it);
        return;
    }
}

void ClanVO::resetVotes() {
    for (BaseUser& member : m_members) {
        // The vote is overwritten with a blank one rather than erased, so the field is present in
        // each member afterwards.
        member.m_fields[kClanMemberVote] = BaseUser::Vote();
        member.m_fields.setInt(kClanMemberVoteAuthority, 0);
    }
}

void ClanVO::setRole(const ClanRole& role) {
    m_roles[role.m_fields.getString(kClanRoleIdField)] = role;
}

int ClanVO::removeRole(const std::string& roleId) {
    return static_cast<int>(m_roles.erase(roleId));
}

void ClanVO::applyItemInfo(const std::shared_ptr<ItemInfo>& event) {
    if (!event) return;
    const std::string& id = event->m_fields.getString(kChestItemId);
    // The first event for an id creates the item from the whole event; a later one is merged into
    // the existing item, which keeps its place in the map.
    auto it = m_items.find(id);
    if (it == m_items.end())
        m_items.emplace(id, ItemData(event));
    else
        it->second.applyItemInfo(event->m_fields);
}

void ClanVO::removeChestItem(const PropertyBag& dropEvent) {
    m_items.erase(dropEvent.getString(kChestItemId));
}

int ClanVO::addInstanceAttr(const std::string& name, int delta) {
    double& value = m_instanceAttrs[name];
    value += delta;
    const double whole = std::trunc(value);
    // The counter keeps its full value; only the result is cut to an int. From 2.5 a delta of 1
    // stores 3.5 and returns 3, while a stored 3000000000 returns 0. The negated test sends NaN to
    // 0 as well.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return 0;
    return Utils::serverInt(whole);
}

void ClanVO::setAlliance(const AmfLongMap<Alliancer>& alliance) {
    if (&alliance != &m_alliance) m_alliance = alliance;
    // The alliance id is taken from the first ally's record, so the allies are expected to share
    // it. An empty list leaves the former id in place.
    if (!m_alliance.empty())
        m_clanAllianceId = m_alliance.begin()->second.m_fields.getString(ClanRecord::kAllianceId);
}

const Alliancer* ClanVO::findAlly(int clanId) const {
    for (const auto& entry : m_alliance)
        if (entry.second.m_fields.getInt(ClanRecord::kId) == clanId) return &entry.second;
    return nullptr;
}

const BaseUser* ClanVO::findAllyMember(const std::string& nick, int clanId) const {
    // The clan is chosen first, so a member of another ally with the same nick is not returned.
    const Alliancer* ally = findAlly(clanId);
    if (!ally || !ally->m_fields.count(ClanRecord::kMembers)) return nullptr;
    for (const auto& member : ally->m_fields.get<AmfLongMap<BaseUser>>(ClanRecord::kMembers))
        if (nickOf(member.second) == nick) return &member.second;
    return nullptr;
}

BaseUser* ClanVO::findAllyMember(const std::string& nick, int clanId) {
    return const_cast<BaseUser*>(static_cast<const ClanVO*>(this)->findAllyMember(nick, clanId));
}

bool ClanVO::isAllyInWar() const {
    for (const auto& entry : m_alliance) {
        const PropertyBag* opponent = allyOpponent(entry.second);
        if (opponent && opponent->getInt(ClanRecord::kId) != 0) return true;
    }
    return false;
}

bool ClanVO::isAllyInWarWith(int clanId) const {
    // Id 0 stands for no opponent; without this test a blank opponent record with id 0 would
    // match.
    if (clanId == 0) return false;
    for (const auto& entry : m_alliance) {
        const PropertyBag* opponent = allyOpponent(entry.second);
        if (opponent && opponent->getInt(ClanRecord::kId) == clanId) return true;
    }
    return false;
}

bool ClanVO::isAllyInWarWithAlliance(const std::string& allianceId) const {
    // An opponent outside any alliance has no alliance id, so an empty argument would otherwise
    // match it.
    if (allianceId.empty()) return false;
    for (const auto& entry : m_alliance) {
        const PropertyBag* opponent = allyOpponent(entry.second);
        if (opponent && opponent->getInt(ClanRecord::kId) != 0 &&
            opponent->getString(ClanRecord::kAllianceId) == allianceId)
            return true;
    }
    return false;
}

void ClanVO::clearAllyWar(int clanId) {
    for (auto& entry : m_alliance)
        if (entry.second.m_fields.getInt(ClanRecord::kId) == clanId)
            entry.second.m_fields[ClanRecord::kInWar] = ClanChatData();
}

void ClanVO::addAllianceRequest(const std::string& which, const ClanChatData& clan) {
    const int field = requestField(which);
    if (field < 0) return;
    core::FieldValue& slot = m_clanAllianceRequests[static_cast<PropertyBag::Field>(field)];
    // A slot that is new or holds another type becomes an empty list; without this the cast on the
    // next line would give null to dereference.
    if (!core::fieldCast<AmfLongMap<ClanChatData>>(&slot)) slot = AmfLongMap<ClanChatData>();
    auto& requests = *core::fieldCast<AmfLongMap<ClanChatData>>(&slot);
    // The new key is one above the largest: keys 0, 1 and 5 give 6. When the largest is already
    // the int maximum, the lowest free key from 0 up is used: 0, 1 and 2147483647 give 2. The
    // emplace below therefore meets no existing key.
    int key = 0;
    if (!requests.empty()) {
        key = requests.rbegin()->first;
        if (key < std::numeric_limits<int>::max()) {
            ++key;
        } else {
            key = 0;
            while (requests.count(key)) ++key;
        }
    }
    requests.emplace(key, clan);
}

void ClanVO::removeAllianceRequest(const std::string& which, const ClanChatData& clan) {
    const int field = requestField(which);
    if (field < 0) return;
    // find is used instead of operator[] so that removing from a missing list does not create it.
    auto it = m_clanAllianceRequests.find(static_cast<PropertyBag::Field>(field));
    if (it == m_clanAllianceRequests.end()) return;
    auto* requests = core::fieldCast<AmfLongMap<ClanChatData>>(&it->second);
    if (!requests) return;
    // Requests are matched by clan id alone, whatever else the two records hold, and one call
    // removes at most one entry.
    const int id = clan.m_fields.getInt(ClanRecord::kId);
    for (auto entry = requests->begin(); entry != requests->end(); ++entry) {
        if (entry->second.m_fields.getInt(ClanRecord::kId) != id) continue;
        requests->erase(entry);
        return;
    }
}

// The tests run from the closest tie to the loosest and the first hit wins: 1 own clan, 2 own
// opponent, 3 ally, 4 alliance of the own opponent, 5 opponent of an ally, 6 alliance of such an
// opponent, 0 none. Example: clan 10 fights clan 20 of alliance "A". Clan 20 gives 2, and clan 21
// of "A" gives 4, but 3 if it is also an ally.
int ClanVO::getRelation(int clanId, const std::string& allianceId) const {
    if (clanId == m_id) return 1;
    const int opponent = m_inWar.getId();
    if (opponent != 0 && opponent == clanId) return 2;
    if (findAlly(clanId)) return 3;
    if (opponent != 0 && !m_inWar.getClanAllianceId().empty() && m_inWar.getClanAllianceId() == allianceId)
        return 4;
    if (isAllyInWarWith(clanId)) return 5;
    if (isAllyInWarWithAlliance(allianceId)) return 6;
    return 0;
}

std::string ClanVO::getRelationIcon(int relation) {
    // No relation, the own clan and allies get no icon; the hostile codes 2, 4, 5 and 6 share one.
    if (relation == 0 || relation == 1 || relation == 3) return std::string();
    return "static/data/gui/user_menu/user_fight.png";
}

std::shared_ptr<UserFarmPointVO> ClanVO::findFarmPoint(int id) const {
    // A lookup with find adds no null entry for an unknown id, as operator[] would.
    auto it = m_clanFarmPoints.find(id);
    return it == m_clanFarmPoints.end() ? nullptr : it->second;
}

std::shared_ptr<UserFarmPointVO> ClanVO::findAreaFarmPoint(int id) const {
    auto it = m_clanAreaFarmPoints.find(id);
    return it == m_clanAreaFarmPoints.end() ? nullptr : it->second;
}
