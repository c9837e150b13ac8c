// Parties and raids, kept in memory while the double runs: a group has an id ("party-<n>",
// "raid-<n>"), a leader and its members in join order. Inviting, accepting, leaving, removing and
// dissolving; every member hears the change through the events for other players.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

// Runs both kinds of group through one set of handlers, with a GroupKind supplying the words, the
// limit and the refusal text that differ. All state lives in session.groups: the groups by id, the
// pending invitations and the counter for new ids. A leader's request stores an invitation, the
// invitee's accept turns it into membership, and a periodic expiry first marks and later forgets
// the unanswered ones. A character can be in one party and one raid at once, since each lookup
// considers a single kind. Ship crews are stored among the same groups under the ship's id, so
// they count as parties in these lookups.
const char* const kPlayerOffline = "Игрок не в сети";
const char* const kGroupFull = "Группа заполнена";
const char* const kCannotInvite = "Нельзя пригласить в группу";
const char* const kNoInvitation = "Приглашение недействительно";
const char* const kNotInGroup = "Игрок не состоит в группе";
const char* const kLeaderOnly = "Это может только лидер группы";
const char* const kBadNickArgument = "Неверный ник";
const char* const kInvitationStale = "Приглашение устарело";
const char* const kInvitationNotFound = "Приглашение не найдено";

/// The names and limits of one kind of group.
struct GroupKind {
    bool raid;
    const char* word;        // "party" / "raid": ids, event names
    const char* Word;        // "Party" / "Raid": command names
    const char* alreadyIn;   // the refusal of a second group
    int maxUsers;
};
// The command handlers registered below keep pointers to these two records, so they must live as
// long as the command table; namespace scope ensures that.
const GroupKind kParty{false, "party", "Party", "Вы уже состоите в группе", devcontent::kPartyMaxUsers};
const GroupKind kRaid{true, "raid", "Raid", "Вы уже состоите в рейде", devcontent::kRaidMaxUsers};

/// How long an expired invitation is remembered for the refusal of a late accept.
constexpr double kExpiredKeptSeconds = 3600;

// The caller is taken from the call itself and everyone else from the directory; null means the
// uid is unknown there.
const Character* characterOf(const CommandCall& call, int uid) {
    if (uid == call.character.uid) return &call.character;
    return call.players.findByUid(uid);
}
bool onlineNow(const CommandCall& call, int uid) {
    return uid == call.character.uid || (call.players.isOnline(uid));
}

// Members are keyed by uid, and one whose character cannot be found is skipped, so the result may
// be shorter than group.members.
core::Amf membersOf(const CommandCall& call, const DevGroup& group) {
    core::Amf members(core::AmfKind::Array);
    for (int uid : group.members) {
        const Character* c = characterOf(call, uid);
        if (!c) continue;
        core::Amf record = publicRecord(call.session, *c, onlineNow(call, uid));
        record["leader"] = uid == group.leader;
        members[std::to_string(uid)] = record;
    }
    return members;
}

core::Amf groupEvent(const std::string& name) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = name;
    return evt;
}

/// The whole group as its members' readers take it ("partyInfo" / "raidInfo").
core::Amf groupInfo(const CommandCall& call, const GroupKind& kind, const DevGroup& group, int viewer) {
    core::Amf evt = groupEvent(std::string(kind.word) + "Info");
    evt["id"] = group.id;
    evt["members"] = membersOf(call, group);
    // Only a party carries a template, a level and loot. The level is the leader's, or 1 when the
    // leader cannot be found. The viewer matters only to the loot fields, so a raid's event is the
    // same for all its members.
    if (!kind.raid) {
        evt["tplId"] = group.tplId;
        const Character* leader = characterOf(call, group.leader);
        evt["level"] = leader ? leader->level : 1;
        evt["instance"] = false;
        addPartyLootFields(call.session, group, viewer, evt);
    }
    return evt;
}

/// The event goes to every member (the caller through its own events, the others when online).
void tellMembers(CommandCall& call, const std::vector<int>& members, const core::Amf& evt) {
    for (int uid : members) {
        if (uid == call.character.uid)
            call.events.push_back(evt);
        else
            call.othersEvents.push_back({uid, evt});
    }
}

/// The group of the kind that has the member in the groups by id; null when none.
template <typename GroupsById>
auto groupIn(GroupsById& byId, const GroupKind& kind, int uid) -> decltype(&byId.begin()->second) {
    // The return type follows the constness of the map passed in: characterGroup gets a pointer to
    // a const group and groupOf one it may change. The kind is compared too, so a raid never
    // answers a search for a party.
    for (auto& [id, group] : byId)
        if (group.raid == kind.raid && std::count(group.members.begin(), group.members.end(), uid)) return &group;
    return nullptr;
}

// The pointer leads into the session's map and is good only until that group is erased; handlers
// that erase copy the id and the members first.
DevGroup* groupOf(CommandCall& call, const GroupKind& kind, int uid) {
    return groupIn(call.session.groups.byId, kind, uid);
}

bool readNick(CommandCall& call, std::string& nick) {
    const core::Amf& value = call.msg.get("nick");
    if (!value.isString() || value.toString().empty()) {
        call.fail(kBadNickArgument);
        return false;
    }
    nick = value.toString();
    return true;
}

// One command serves two purposes, told apart by the nick: the caller's own nick founds a group,
// another's invites that player into the group the caller leads.
void groupRequest(CommandCall& call, const GroupKind& kind) {
    std::string nick;
    if (!readNick(call, nick)) return;
    const int self = call.character.uid;
    DevGroup* mine = groupOf(call, kind, self);
    if (nick == call.character.nick) {
        // The own nick makes a group led by the character.
        if (mine) return call.fail(kind.alreadyIn);
        DevGroup group;
        // Both kinds draw on one counter: with nextId at 7 a new party is "party-7" and a raid
        // made next is "raid-8".
        group.id = std::string(kind.word) + "-" + std::to_string(call.session.groups.nextId++);
        group.raid = kind.raid;
        group.leader = self;
        group.members = {self};
        group.tplId = kind.raid ? 0 : devcontent::kManualPartyTplId;
        // The reference is to the copy stored in the map, not to the local group.
        const DevGroup& made = call.session.groups.byId[group.id] = group;
        call.events.push_back(groupInfo(call, kind, made, self));
        call.note = "group " + made.id + " made";
        return;
    }
    const Character* invitee = call.players.findByNick(nick);
    if (!invitee || !call.players.isOnline(invitee->uid)) return call.fail(kPlayerOffline);
    // The caller must lead a group of this kind, and the invitee must be in none of it. Being in a
    // raid does not prevent an invitation to a party, nor the reverse.
    if (!mine || mine->leader != self || groupOf(call, kind, invitee->uid)) return call.fail(kCannotInvite);
    if (static_cast<int>(mine->members.size()) >= kind.maxUsers) return call.fail(kGroupFull);
    auto& invitations = call.session.groups.invitations;
    // A repeated invitation replaces the earlier one, even one already marked expired. Otherwise
    // the accept, which takes the first match, could hit the old entry and be refused as stale.
    invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                     [&](const GroupInvitation& i) {
                                         return i.invitee == invitee->uid && i.groupId == mine->id;
                                     }),
                      invitations.end());
    // The stored expiry is a point in time, whereas the event below carries the duration.
    invitations.push_back({mine->id, invitee->uid, call.now + devcontent::kGroupInviteSeconds});
    core::Amf evt = groupEvent(std::string(kind.word) + "Request");
    evt["id"] = mine->id;
    evt["nick"] = call.character.nick;
    evt["level"] = call.character.level;
    evt["members"] = membersOf(call, *mine);
    evt["expireTime"] = devcontent::kGroupInviteSeconds;  // seconds the invitation stands
    call.othersEvents.push_back({invitee->uid, evt});
    call.note = "group " + mine->id + " invites " + std::to_string(invitee->uid);
}

void groupAccept(CommandCall& call, const GroupKind& kind) {
    // The id arrives under a name that depends on the kind; a value that is not a string becomes
    // an empty id.
    const core::Amf& idValue = call.msg.get(kind.raid ? "raidId" : "partyId");
    const std::string id = idValue.isString() ? idValue.toString() : std::string();
    const int self = call.character.uid;
    auto& invitations = call.session.groups.invitations;
    const auto invitation =
        std::find_if(invitations.begin(), invitations.end(),
                     [&](const GroupInvitation& i) { return i.invitee == self && i.groupId == id; });
    // The time is compared as well as the mark, because an invitation can run out before
    // expireGroupInvitations gets to it. The entry is erased here, so a second late accept finds
    // nothing and gets the other refusal, kNoInvitation.
    if (invitation != invitations.end() && (invitation->expired || invitation->expires <= call.now)) {
        invitations.erase(invitation);
        call.note = "group " + id + ": " + kInvitationStale;
        return call.fail(kInvitationStale);
    }
    // The group can have been dissolved or left empty after the invitation was sent; invitations
    // are not removed along with it.
    const auto group = call.session.groups.byId.find(id);
    if (invitation == invitations.end() || group == call.session.groups.byId.end())
        return call.fail(kNoInvitation);
    if (groupOf(call, kind, self)) return call.fail(kind.alreadyIn);
    if (static_cast<int>(group->second.members.size()) >= kind.maxUsers) return call.fail(kGroupFull);
    // Erased only once all refusals are passed: a character told that the group is full, or that
    // it is already in one, can use the same invitation again until it expires.
    invitations.erase(invitation);
    group->second.members.push_back(self);
    // Runs after the newcomer has been added, so the loot code sees the full member list, and is
    // skipped altogether for a raid.
    const bool looted = !kind.raid && givePartyLoot(call, group->second);
    // Each member reads the party with its own votes on the loot.
    for (int uid : group->second.members)
        tellMembers(call, {uid}, groupInfo(call, kind, group->second, uid));
    // Follows the party events above, so the members have the new party state before the loot
    // items.
    if (looted) sendPartyLootItems(call, group->second);
    call.note = "group " + id + " joined";
}

/// The invitee turns the invitation down: the pending invitation of that group is dropped.
void groupDecline(CommandCall& call, const GroupKind& kind) {
    const core::Amf& idValue = call.msg.get(kind.raid ? "raidId" : "partyId");
    const std::string id = idValue.isString() ? idValue.toString() : std::string();
    auto& invitations = call.session.groups.invitations;
    // Here an expired invitation counts as not found and stays in the list, so that a later accept
    // of it still gets the stale refusal.
    const auto invitation =
        std::find_if(invitations.begin(), invitations.end(), [&](const GroupInvitation& i) {
            return i.invitee == call.character.uid && i.groupId == id && !i.expired && i.expires > call.now;
        });
    if (id.empty() || invitation == invitations.end()) {
        call.note = "group " + (id.empty() ? std::string("-") : id) + ": " + kInvitationNotFound;
        return call.fail(kInvitationNotFound);
    }
    invitations.erase(invitation);
    call.note = "group " + id + " declined";
}

// Leaving and being removed are the same command: anyone may name themselves, and only the leader
// may name another.
void groupRemove(CommandCall& call, const GroupKind& kind) {
    std::string nick;
    if (!readNick(call, nick)) return;
    const int self = call.character.uid;
    DevGroup* group = groupOf(call, kind, self);
    if (!group) return call.fail(kNotInGroup);
    int leaving = 0;
    if (nick == call.character.nick) {
        leaving = self;
    } else {
        if (group->leader != self) return call.fail(kLeaderOnly);
        // The nick is matched against the members alone, so naming a player outside the group ends
        // in a refusal. Zero stands for no match.
        for (int uid : group->members) {
            const Character* c = characterOf(call, uid);
            if (c && c->nick == nick) leaving = uid;
        }
        if (!leaving) return call.fail(kNotInGroup);
    }
    const std::vector<int> heard = group->members;  // the one who goes hears it too
    // The search cannot miss: leaving is either a uid read from this list or the caller, whom
    // groupOf found in it.
    group->members.erase(std::find(group->members.begin(), group->members.end(), leaving));
    core::Amf removed = groupEvent(std::string(kind.word) + "MemberRemoved");
    removed["nick"] = nick;
    tellMembers(call, heard, removed);
    // Copied because erasing the group below destroys the string it came from.
    const std::string id = group->id;
    // The last member's departure ends the group. Its loot state is kept apart under the group id,
    // so it has to be dropped as well.
    if (group->members.empty()) {
        forgetPartyLoot(call.session, id);
        call.session.groups.byId.erase(id);
        call.note = "group " + id + " ended";
        return;
    }
    call.note = "group " + id + " left by " + std::to_string(leaving);
    // The leader is still the old uid here although it has left the list. With members 5, 8, 9 led
    // by 5, removing 5 leaves 8 in front, and 8 becomes leader; the removal event has gone out
    // before the change of leader.
    if (leaving == group->leader) {
        // The lead passes to the next member by join order.
        group->leader = group->members.front();
        const Character* next = characterOf(call, group->leader);
        core::Amf changed = groupEvent(std::string(kind.word) + "LeaderChanged");
        changed["nick"] = next ? next->nick : std::string();
        tellMembers(call, group->members, changed);
        call.note += ", led by " + std::to_string(group->leader);
    }
}

void groupDissolve(CommandCall& call, const GroupKind& kind) {
    DevGroup* group = groupOf(call, kind, call.character.uid);
    if (!group) return call.fail(kNotInGroup);
    if (group->leader != call.character.uid) return call.fail(kLeaderOnly);
    // Members and id are copied before the erase, since the dissolved event still has to reach
    // everyone who was in the group.
    const std::vector<int> members = group->members;
    const std::string id = group->id;
    forgetPartyLoot(call.session, id);
    call.session.groups.byId.erase(id);
    tellMembers(call, members, groupEvent(std::string(kind.word) + "Dissolved"));
    call.note = "group " + id + " dissolved";
}

}  // namespace

const DevGroup* characterGroup(const SessionState& session, int uid, bool raid) {
    return groupIn(session.groups.byId, raid ? kRaid : kParty, uid);
}

// Works in two stages and returns how many invitations it newly marked as expired. One that ends
// at 1000 is marked by the first run from 1000 on and removed by a run from 4600 on; in between, a
// late accept still learns that it came too late.
int expireGroupInvitations(SessionState& session, double now) {
    auto& invitations = session.groups.invitations;
    // Removal comes before marking and takes only marked entries, so even after a long pause
    // between runs an invitation is marked and counted once before it disappears.
    invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                     [now](const GroupInvitation& i) {
                                         return i.expired && i.expires + kExpiredKeptSeconds <= now;
                                     }),
                      invitations.end());
    int dropped = 0;
    for (GroupInvitation& i : invitations)
        if (!i.expired && i.expires <= now) {
            i.expired = true;
            ++dropped;
        }
    return dropped;
}

void addGroupCommands(CommandTable& table) {
    // The lambdas capture the pointer by value, so each keeps its own kind after the loop ends.
    // For kParty the names come out as sendPartyRequest, acceptPartyRequest, declinePartyRequest,
    // removePartyMember and dissolveParty.
    for (const GroupKind* kind : {&kParty, &kRaid}) {
        const std::string w = kind->Word;
        table.add("send" + w + "Request", [kind](CommandCall& call) { groupRequest(call, *kind); });
        table.add("accept" + w + "Request", [kind](CommandCall& call) { groupAccept(call, *kind); });
        table.add("decline" + w + "Request", [kind](CommandCall& call) { groupDecline(call, *kind); });
        table.add("remove" + w + "Member", [kind](CommandCall& call) { groupRemove(call, *kind); });
        table.add("dissolve" + w, [kind](CommandCall& call) { groupDissolve(call, *kind); });
    }
}

// Makes a group of one, led by the uid itself, under the ship's id instead of a numbered one. It
// returns false and changes nothing when the character already has a party or a group with that id
// exists.
bool joinShipCrew(SessionState& session, int uid, const std::string& shipId, int tplId) {
    Groups& groups = session.groups;
    if (groupIn(groups.byId, kParty, uid) || groups.byId.count(shipId)) return false;
    DevGroup group;
    group.id = shipId;
    group.leader = uid;
    group.members = {uid};
    group.tplId = tplId;
    groups.byId[shipId] = group;
    return true;
}

// Ends the whole crew group, not just this member's place in it. False means that no such group
// exists, that it is a raid, or that the uid is not in it.
bool leaveShipCrew(SessionState& session, int uid, const std::string& shipId) {
    Groups& groups = session.groups;
    auto found = groups.byId.find(shipId);
    if (found == groups.byId.end() || found->second.raid ||
        !std::count(found->second.members.begin(), found->second.members.end(), uid))
        return false;
    // Must precede the erase, as it reads the id out of the group being removed.
    forgetPartyLoot(session, found->second.id);
    groups.byId.erase(found);
    return true;
}

}  // namespace qm::devserver
