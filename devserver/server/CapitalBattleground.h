#pragma once
// The ancient capital's battleground as the double keeps it: every character online in the
// capital is a member, on one of two teams; the roster is derived from who stands there, kept in
// memory (a restart forgets it, and the members' next entries fill it again). A member's
// battleground record ("bgInfo") lists its own team only, so the client shows every player of the
// location who is not listed (the other team) in the location's figure slots.

#include <functional>
#include <map>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

class CapitalRoster {
public:
    /// The member's team: kept when the character is a member already, else the team with fewer
    /// members (team 1 when both have as many).
    int join(int uid);
    /// The team the character left (0 when it was no member).
    int leave(int uid);
    /// The member's team, 0 for a character that is no member.
    int teamOf(int uid) const;
    /// The members of a team, in uid order.
    std::vector<int> members(int team) const;

private:
    std::map<int, int> m_teams;  // uid -> team
};

/// "bgInfo" for a member: the battleground template, its phase, the member's team and that
/// team's members keyed by uid, each with its public record (recordOf).
core::Amf capitalBgInfo(const CapitalRoster& roster, int uid, const std::function<core::Amf(int)>& recordOf);
/// "bgFinish" for a character that left the capital.
core::Amf capitalBgFinish();

}  // namespace qm::devserver
