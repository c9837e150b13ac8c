// The party's role queries: they read the static "partyRoles" and "seaportSettings" and the
// player's clan.
#include <algorithm>
#include <string>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "records/PartyRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
// BaseUser fields.
constexpr std::uint8_t kMemberNick = 2;
constexpr std::uint8_t kMemberRoleId = 32;
// PartyRole fields.
constexpr std::uint8_t kRoleId = 0;
constexpr std::uint8_t kRolePartyTplId = 2;
constexpr std::uint8_t kRoleCode = 3;
constexpr int kRoleCodeRestricted = 1;
constexpr int kMaxRoleHolders = 3;
// SeaportSettings field.
constexpr std::uint8_t kSeaportPartyTplId = 12;

int crewPartyTplId(const World& world) {
    return world.getSeaportSettings().m_fields.getInt(kSeaportPartyTplId);
}
}  // namespace

// Scans the members in order and lets the first one with this nick decide. Null covers an unknown
// nick as well as a member without a role, so callers can't tell the two apart.
const PartyRole* PartyVO::getMemberRole(const std::string& nick) const {
    for (const BaseUser& member : m_members) {
        if (member.m_fields.getString(kMemberNick) != nick) continue;
        const int roleId = member.m_fields.getInt(kMemberRoleId);
        // Role id 0 means no role, so no lookup is made for it.
        return roleId == 0 ? nullptr : World::getInstance()->getPartyRole(roleId);
    }
    return nullptr;
}

// Lists the other members who hold a role the target could swap for. The pointers refer into
// m_members and become invalid when that list is changed.
std::vector<const BaseUser*> PartyVO::getRoleSwapCandidates(const BaseUser& target) const {
    std::vector<const BaseUser*> candidates;
    World* world = World::getInstance();
    // Only a party built from the template named in the seaport settings has candidates; others
    // get an empty list.
    if (m_tplId != crewPartyTplId(*world)) return candidates;
    const std::string& targetNick = target.m_fields.getString(kMemberNick);
    const UserVO* user = world->getUserVO();
    for (const BaseUser& member : m_members) {
        const std::string& nick = member.m_fields.getString(kMemberNick);
        if (nick == targetNick) continue;
        const PartyRole* role = getMemberRole(nick);
        if (!role) continue;
        // A holder of the restricted role is listed only if the target belongs to the player's
        // clan and has the "shipwright" permission. Clan id 0 counts as having no clan.
        if (role->m_fields.getInt(kRoleCode) == kRoleCodeRestricted) {
            const ClanVO* clan = user->getClan();
            if (clan->getId() == 0 || !clan->findMember(targetNick) ||
                !user->hasClanPermission(targetNick, "shipwright"))
                continue;
        }
        candidates.push_back(&member);
    }
    return candidates;
}

// Lists the roles that can be given to the target, or to the player when target is null. The
// returned pointers are not owned by the caller.
std::vector<const PartyRole*> PartyVO::getAssignableRoles(const BaseUser* target) const {
    std::vector<const PartyRole*> roles;
    World* world = World::getInstance();
    const std::string nick =
        target ? target->m_fields.getString(kMemberNick) : world->getUserVO()->getData().name;
    const PartyRole* current = getMemberRole(nick);
    const int crewTplId = crewPartyTplId(*world);
    for (const auto& entry : world->getPartyRoles()) {
        const PartyRole& role = entry.second;
        // Roles are matched against the settings' template, not against this party's own m_tplId.
        if (role.m_fields.getInt(kRolePartyTplId) != crewTplId) continue;
        const int id = role.m_fields.getInt(kRoleId);
        // The role already held is left out; someone without a role has nothing to exclude.
        if (current && current->m_fields.getInt(kRoleId) == id) continue;
        if (role.m_fields.getInt(kRoleCode) == kRoleCodeRestricted) continue;
        // Counts holders among this party's members only: with two the role is still offered, with
        // three it is full.
        const auto holders = std::count_if(m_members.begin(), m_members.end(), [id](const BaseUser& member) {
            return member.m_fields.getInt(kMemberRoleId) == id;
        });
        if (holders >= kMaxRoleHolders) continue;
        roles.push_back(&role);
    }
    return roles;
}
