/*
 * Keeps the state of one bg from server messages that may carry only some of its fields. The users
 * are held by a number while callers know them by nick, so findUser scans for the nick and a
 * separate nick-to-role map serves getRole. Phase and role records are not stored here but fetched
 * from World by id at each call.
 */
#include "user/BgVO.h"

#include <algorithm>
#include <climits>

#include "core/utils/ServerNumbers.h"
#include "records/AmfContainers.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kBgUserNick = 2;     // BaseUser "nick"
constexpr PropertyBag::Field kBgUserAreaId = 18;  // BaseUser "areaId"
constexpr PropertyBag::Field kPhaseAttr = 2;      // "bgPhases" "attr"
}  // namespace

BgUser::BgUser(const core::Amf& source) : BaseUser(source) {
    m_roleId = source.get("roleId").toInt();
    m_score = source.get("score").toInt();
    m_unbound = source.get("unbound").toBool();
}

std::map<int, BgUser> readBgUsers(const core::Amf& source) {
    return std::map<int, BgUser>(AmfLongMap<BgUser>(source));
}

// m_active is raised here; update does not touch it, so later messages leave it alone.
BgVO::BgVO(const core::Amf& source) : m_active(true) {
    update(source);
}

// A key missing from the message leaves its value as it was.
void BgVO::update(const core::Amf& source) {
    if (source.hasKey("phaseId")) m_phaseId = source.get("phaseId").toInt();
    if (source.hasKey("tplId")) m_tplId = source.get("tplId").toInt();
    if (source.hasKey("phaseFinishTime")) m_phaseFinishTime = source.get("phaseFinishTime").toServerDouble();
    if (source.hasKey("winnerTeam")) m_winnerTeam = source.get("winnerTeam").toInt();
    if (source.hasKey("team")) m_team = source.get("team").toInt();
    if (source.hasKey("users")) setUsers(readBgUsers(source.get("users")));
    if (source.hasKey("attrs")) setAttrs(AmfMap<double>(source.get("attrs")));
    // Runs after setUsers so that it sees the new list. Nicks are added or overwritten here, none
    // erased.
    for (const auto& entry : m_users)
        m_roleByNick[entry.second.m_fields.getString(kBgUserNick)] = entry.second.getRoleId();
}

double BgVO::getAttr(const std::string& name) const {
    auto it = m_attrs.find(name);
    // An absent attribute reads the same as one set to 0.
    return it == m_attrs.end() ? 0.0 : it->second;
}

const Attr* BgVO::getPhaseAttr() const {
    // Phase id 0 means no phase; an unknown phase record also gives nullptr.
    if (m_phaseId == 0) return nullptr;
    World* world = World::getInstance();
    const BgPhase* phase = world->getBgPhase(m_phaseId);
    return phase ? world->getAttr(phase->m_fields.getString(kPhaseAttr)) : nullptr;
}

const BgRole* BgVO::getRole(const std::string& nick) const {
    auto it = m_roleByNick.find(nick);
    return it == m_roleByNick.end() ? nullptr : World::getInstance()->getBgRole(it->second);
}

// Returns a pointer into m_users for the setters below to edit in place; they ignore an unknown
// nick.
BgUser* BgVO::findUser(const std::string& nick) {
    for (auto& entry : m_users)
        if (entry.second.m_fields.getString(kBgUserNick) == nick) return &entry.second;
    return nullptr;
}

void BgVO::addScore(const std::string& nick, int delta) {
    // A server's delta cannot overflow the score.
    if (BgUser* user = findUser(nick))
        user->setScore(Utils::clampedInteger<int>(static_cast<std::int64_t>(user->getScore()) + delta));
}

void BgVO::setUserUnbound(const std::string& nick, bool unbound) {
    if (BgUser* user = findUser(nick)) user->setUnbound(unbound);
}

void BgVO::setUserArea(const std::string& nick, int areaId) {
    if (BgUser* user = findUser(nick)) user->m_fields.setInt(kBgUserAreaId, areaId);
}
