// Friends: a request to an online player, its acceptance making both friends, and clearing the
// list. The friends are kept with each character; the requests standing are kept in memory.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

// Keeps friendship mutual across two characters while a command may write directly only to its
// caller. A request is stored in the session under the uid of the one asked, and accepting or
// declining looks it up there and removes it. The caller's own list is edited in place, while the
// other side's list is changed through a function put in othersChanges and its news goes out
// through othersEvents. Refusals come before the first change of a friend list, so a failed
// command leaves both lists as they were.
const char* const kFriendSelf = "Нельзя добавить в друзья себя";
const char* const kFriendOffline = "Игрок не в сети";
const char* const kFriendAlready = "Игрок уже в списке друзей";
const char* const kFriendNoRequest = "Заявка в друзья не найдена";
const char* const kFriendListFull = "Список друзей заполнен";
const char* const kFriendBadNick = "Неверный ник";
const char* const kFriendRequestNotFound = "Приглашение не найдено";

core::Amf namedEvent(const std::string& name) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = name;
    return evt;
}
/// An event carrying a character's public record: its members beside "evt".
core::Amf recordEvent(const CommandCall& call, const std::string& name, const Character& who, bool online) {
    core::Amf evt = publicRecord(call.session, who, online);
    evt["evt"] = name;
    return evt;
}
bool isFriend(const Character& c, int uid) { return std::count(c.friends.begin(), c.friends.end(), uid) != 0; }

// On a missing, non-string or empty nick this has already failed the call, so the caller just
// returns.
bool readFriendNick(CommandCall& call, std::string& nick) {
    const core::Amf& value = call.msg.get("nick");
    if (!value.isString() || value.toString().empty()) {
        call.fail(kFriendBadNick);
        return false;
    }
    nick = value.toString();
    return true;
}

void friendRequest(CommandCall& call) {
    std::string nick;
    if (!readFriendNick(call, nick)) return;
    if (nick == call.character.nick) return call.fail(kFriendSelf);
    const Character* other = call.players.findByNick(nick);
    // An unknown nick and a known but offline player get the same refusal.
    if (!other || !call.players.isOnline(other->uid)) return call.fail(kFriendOffline);
    if (isFriend(call.character, other->uid)) return call.fail(kFriendAlready);
    if (static_cast<int>(call.character.friends.size()) >= devcontent::kFriendListMaxSize) return call.fail(kFriendListFull);
    // The key is the one asked and the set holds those asking: when 5 asks 8, friendRequests[8]
    // gains 5, and 8's accept searches that set for 5. Asking again leaves a single entry but
    // sends the event once more.
    call.session.friendRequests[other->uid].insert(call.character.uid);
    call.othersEvents.push_back({other->uid, recordEvent(call, "friendRequest", call.character, true)});
    call.note = "asks " + std::to_string(other->uid);
}

void friendAccept(CommandCall& call) {
    std::string nick;
    if (!readFriendNick(call, nick)) return;
    const Character* other = call.players.findByNick(nick);
    // Indexing creates an empty set for a character nobody has asked, which then simply finds no
    // request.
    auto& asked = call.session.friendRequests[call.character.uid];
    if (!other || !asked.count(other->uid)) return call.fail(kFriendNoRequest);
    if (isFriend(call.character, other->uid)) return call.fail(kFriendAlready);
    // Both lists are measured here, because either may have filled since the request was sent. A
    // refusal at this point leaves the request standing, so it can be accepted later.
    if (static_cast<int>(call.character.friends.size()) >= devcontent::kFriendListMaxSize ||
        static_cast<int>(other->friends.size()) >= devcontent::kFriendListMaxSize)
        return call.fail(kFriendListFull);
    asked.erase(other->uid);
    const int self = call.character.uid;
    call.character.friends.push_back(other->uid);
    call.changed = true;
    // Only the caller's list was checked above, so the function looks again in the other's list
    // and does not add the caller twice. It captures the uid by value because it must not depend
    // on this call's data.
    call.othersChanges.push_back({other->uid, [self](Character& c) {
                                      if (!isFriend(c, self)) c.friends.push_back(self);
                                  }});
    // Each side receives the record of the other one; the requester may have gone offline by now,
    // so its online state is looked up.
    call.events.push_back(recordEvent(call, "friendInfo", *other, call.players.isOnline(other->uid)));
    call.othersEvents.push_back({other->uid, recordEvent(call, "friendInfo", call.character, true)});
    call.note = "friends with " + std::to_string(other->uid);
}

/// The invitee turns the request down: a later accept of it is refused.
void friendDecline(CommandCall& call) {
    std::string nick;
    if (!readFriendNick(call, nick)) return;
    const Character* other = call.players.findByNick(nick);
    auto& asked = call.session.friendRequests[call.character.uid];
    if (!other || !asked.count(other->uid)) {
        call.note = "from " + nick + ": " + kFriendRequestNotFound;
        return call.fail(kFriendRequestNotFound);
    }
    asked.erase(other->uid);
    call.note = "from " + nick + " declined";
}

void friendsCleared(CommandCall& call) {
    const int self = call.character.uid;
    // This loop reads the caller's list, so it has to run before the clear below; otherwise the
    // former friends would keep the caller in theirs.
    for (int uid : call.character.friends) {
        call.othersChanges.push_back({uid, [self](Character& c) {
                                          c.friends.erase(std::remove(c.friends.begin(), c.friends.end(), self),
                                                          c.friends.end());
                                      }});
        core::Amf removed = namedEvent("friendRemoved");
        removed["nick"] = call.character.nick;
        call.othersEvents.push_back({uid, removed});
    }
    // The count is taken while the list is still full.
    call.note = "removed " + std::to_string(call.character.friends.size());
    call.character.friends.clear();
    call.changed = true;
    call.events.push_back(friendListEvent(call.session, call.character, &call.players));
}

}  // namespace

// Without a player directory no uid can be resolved and the list comes out empty. Friends the
// directory does not know are left out of the event but stay in the character's list.
core::Amf friendListEvent(const SessionState& session, const Character& character,
                          const PlayerDirectory* players) {
    core::Amf evt = namedEvent("friendList");
    core::Amf& friends = evt["friends"];
    // Set explicitly so that a character without friends still sends an empty array.
    friends.setKind(core::AmfKind::Array);
    for (int uid : character.friends) {
        const Character* c = players ? players->findByUid(uid) : nullptr;
        if (c) friends[std::to_string(uid)] = publicRecord(session, *c, players->isOnline(uid));
    }
    return evt;
}

void addFriendCommands(CommandTable& table) {
    table.add("sendFriendRequest", friendRequest);
    table.add("acceptFriendRequest", friendAccept);
    table.add("declineFriendRequest", friendDecline);
    table.add("removeAllFriends", friendsCleared);
}

}  // namespace qm::devserver
