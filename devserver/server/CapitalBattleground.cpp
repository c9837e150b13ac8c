/*
 * Assigns characters to teams in a uid-to-team map and builds the event records sent about it.
 * Team sizes are counted from the map at each join, so there is no separate count to keep in step.
 */
#include "devserver/server/CapitalBattleground.h"

#include "devserver/content/CapitalFacts.h"

namespace qm::devserver {

namespace dc = devcontent;

int CapitalRoster::join(int uid) {
    if (const int team = teamOf(uid); team != 0) return team;
    int best = 1;
    // The strict comparison leaves a tie with the lower team number: sizes 3 and 3 give team 1,
    // sizes 3 and 2 give team 2.
    for (int team = 2; team <= dc::kCapitalTeamCount; ++team)
        if (members(team).size() < members(best).size()) best = team;
    m_teams[uid] = best;
    return best;
}

int CapitalRoster::leave(int uid) {
    const auto it = m_teams.find(uid);
    if (it == m_teams.end()) return 0;
    const int team = it->second;
    m_teams.erase(it);
    return team;
}

int CapitalRoster::teamOf(int uid) const {
    const auto it = m_teams.find(uid);
    return it == m_teams.end() ? 0 : it->second;
}

std::vector<int> CapitalRoster::members(int team) const {
    std::vector<int> out;
    for (const auto& [uid, t] : m_teams)
        if (t == team) out.push_back(uid);
    return out;
}

core::Amf capitalBgInfo(const CapitalRoster& roster, int uid, const std::function<core::Amf(int)>& recordOf) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "bgInfo";
    info["tplId"] = dc::kCapitalBgTplId;
    info["phaseId"] = dc::kCapitalBgPhaseId;
    const int team = roster.teamOf(uid);
    info["team"] = team;
    core::Amf& users = info["users"];
    users.setKind(core::AmfKind::Array);
    for (int member : roster.members(team)) {
        core::Amf record = recordOf(member);
        // A member whose record is not an array is left out of the list but stays in the roster.
        if (!record.isArray()) continue;
        record["team"] = team;
        users[std::to_string(member)] = std::move(record);
    }
    return info;
}

core::Amf capitalBgFinish() {
    core::Amf finish(core::AmfKind::Array);
    finish["evt"] = "bgFinish";
    return finish;
}

}  // namespace qm::devserver
