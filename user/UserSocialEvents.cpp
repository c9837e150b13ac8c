// Account, chat, punishment and service events, and friends, raid, party, mentors and
// invitations: the social family of the player's model. This file holds the dispatch and the
// four group lists (friends, raid, party, mentors); each list change also reaches the chat
// panel's users list of its tab (1 friends, 2 raid, 3 party) when there is one.
#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "gui/richtext/MarkupText.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/ClanEvents.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/PartyEvents.h"
#include "protocol/events/UserInfo.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kGroupFriendsTab = 1;
constexpr int kGroupRaidTab = 2;
constexpr int kGroupPartyTab = 3;

// BaseUser fields of a group member.
constexpr std::uint8_t kMemberLevel = 4;
constexpr std::uint8_t kMemberRank = 5;
constexpr std::uint8_t kMemberRank2 = 6;
constexpr std::uint8_t kMemberNick = 2;
constexpr std::uint8_t kMemberKind = 8;
constexpr std::uint8_t kMemberGag = 10;
constexpr std::uint8_t kMemberClan = 11;
constexpr std::uint8_t kMemberInjured = 12;
constexpr std::uint8_t kMemberChatColor = 14;
constexpr std::uint8_t kMemberLeader = 15;
constexpr std::uint8_t kMemberOnline = 16;
constexpr std::uint8_t kMemberMentor = 17;
constexpr std::uint8_t kMemberPunishmentMask = 29;
constexpr std::uint8_t kMemberRoleId = 32;

// "mentorsMemberInfo" fields ("m_" keys) and the BaseUser field each one fills.
constexpr std::pair<std::uint8_t, std::uint8_t> kMentorsMemberFields[] = {{0, kMemberLeader},
                                                                          {1, kMemberMentor},
                                                                          {2, kMemberLevel},
                                                                          {3, kMemberKind},
                                                                          {4, kMemberRank},
                                                                          {5, kMemberRank2},
                                                                          {6, kMemberNick},
                                                                          {7, kMemberGag},
                                                                          {8, kMemberClan},
                                                                          {9, kMemberInjured},
                                                                          {10, kMemberOnline},
                                                                          {11, kMemberChatColor},
                                                                          {12, kMemberPunishmentMask},
                                                                          {13, kMemberRoleId}};

constexpr std::uint8_t kTicketId = 0;            // "mentorsTicketAdded", "mentorsTicketClosed" "id"
constexpr std::uint8_t kMentorsInfoMembers = 1;  // "mentorsInfo" "members"

// These two overloads let findMember and putMember work on both kinds of list: the mentors are
// kept as bare property bags, the other groups as BaseUser records. The nick is what identifies a
// member in all four lists.
const std::string& memberNick(const PropertyBag& member) {
    return member.getString(kMemberNick);
}
const std::string& memberNick(const BaseUser& member) {
    return memberNick(member.m_fields);
}

/// The first member with the nick, or the end.
template <class Member>
typename std::vector<Member>::iterator findMember(std::vector<Member>& members, const std::string& nick) {
    // The iterator points into the vector passed in, which for raid and party is a local copy.
    // Test it against that vector's end before use, and do not use it after the vector changes.
    return std::find_if(members.begin(), members.end(),
                        [&nick](const Member& member) { return memberNick(member) == nick; });
}

/// The member record of a raid or party member event.
BaseUser groupMember(const GroupMemberInfo& info) {
    // Starts from a new record, so nothing of an earlier one carries over: putMember replaces the
    // old entry whole. The role id is not set here; the party case adds it afterwards.
    BaseUser member;
    PropertyBag& f = member.m_fields;
    f[kMemberLeader] = info.getLeader();
    f[kMemberMentor] = info.getMentor();
    f[kMemberLevel] = info.getLevel();
    f[kMemberNick] = info.getNick();
    f[kMemberKind] = info.getKind();
    f[kMemberRank] = info.getRank();
    f[kMemberRank2] = info.getRank2();
    f[kMemberClan] = info.getClan();
    f[kMemberGag] = info.getGag();
    f[kMemberInjured] = info.getInjured();
    f[kMemberChatColor] = info.getChatColor();
    f[kMemberPunishmentMask] = info.getPunishmentMask();
    f[kMemberOnline] = info.getOnline();
    return member;
}

/// Replaces the member of the same nick or appends it.
template <class Member>
void putMember(std::vector<Member>& members, const Member& member) {
    // A replaced member keeps its place, so an update does not reorder the list. With {A, B}, a
    // new record for A gives {A, B} and one for C gives {A, B, C}.
    auto it = findMember(members, memberNick(member));
    if (it != members.end())
        *it = member;
    else
        members.push_back(member);
}

/// Every member's "leader" becomes true for the nick and false for the others.
void setLeaderFlags(std::vector<BaseUser>& members, const std::string& nick) {
    // One pass takes the flag from the old leader and gives it to the new one. When the nick is
    // not in the list, the group is left with no leader.
    for (BaseUser& member : members) member.m_fields[kMemberLeader] = memberNick(member) == nick;
}

std::vector<BaseUser> membersInIdOrder(const AmfLongMap<BaseUser>& members) {
    std::vector<BaseUser> out;
    out.reserve(members.size());
    for (const auto& entry : members) out.push_back(entry.second);
    return out;
}

/// The "nick" of an event of one of the two classes (the first when `first`); null when the
/// event is of neither.
template <class First, class Second>
const std::string* eventNick(const std::shared_ptr<BaseEvent>& event, bool first) {
    // The caller sets first from the event's type, and the cast then checks the class. The pointer
    // leads into the event object, so it is good only while the caller still holds the event.
    if (first) {
        auto typed = std::dynamic_pointer_cast<First>(event);
        return typed ? &typed->getNick() : nullptr;
    }
    auto typed = std::dynamic_pointer_cast<Second>(event);
    return typed ? &typed->getNick() : nullptr;
}

/// Field 0 "nick" of a mentors member event.
template <class Event>
const std::string* mentorsNick(const std::shared_ptr<BaseEvent>& event) {
    auto typed = std::dynamic_pointer_cast<Event>(event);
    return typed ? &typed->m_fields.getString(0) : nullptr;
}

// The type string tells the listeners which change took place. The member info case does not come
// through here: it posts directly, without a nick.
void postMentorsChange(const std::string& type, const std::string& nick) {
    Model::getInstance()->post(BusEvent::kMentorsChanged, {{"type", type}, {"nick", nick}});
}

// Before the main screen exists there is nowhere to show a notice, and the text is dropped, not
// queued.
void showMessageNotice(const std::string& text) {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->addNotification(UserNotifications::createMessage(text));
}

/// The localised text with the nick in place of its "%s". The text is shown as rich text and the
/// nick is another player's: its brackets are rewritten so it can add no element.
std::string withNick(const char* text, const std::string& nick) {
    // The constant text, still with its placeholder, is what gets localised; the nick goes in
    // afterwards. Only the first "%s" is replaced, and a text without one comes back unchanged.
    // With nick Rex, "%s is here" gives "Rex is here"; a "%s" inside the nick is not filled again.
    std::string out = Utils::localizeText(text);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, RichText::markupPlain(nick));
    return out;
}

}  // namespace

// Single events are dealt with in the switch; the rest go through three handlers in turn until one
// claims them. The event must not be null, as its type is read at once. In the switch a cast also
// confirms the class, and an event whose class does not match its type is dropped without going on
// to the handlers.
void UserVO::handleSocialEvents(std::shared_ptr<BaseEvent> event) {
    switch (event->getType()) {
        case UserInfo::kType:
            if (auto info = std::dynamic_pointer_cast<UserInfo>(event)) readUserInfo(std::move(info));
            return;
        case Reset::kType:
            if (std::dynamic_pointer_cast<Reset>(event)) showReenterAlert(false);
            return;
        case GuestExceeded::kType:
            if (std::dynamic_pointer_cast<GuestExceeded>(event)) onGuestLimit();
            return;
        case FriendRequest::kType:
            if (auto request = std::dynamic_pointer_cast<FriendRequest>(event)) onFriendRequest(*request);
            return;
        case PartyRequestEvent::kType:
            if (auto request = std::dynamic_pointer_cast<PartyRequestEvent>(event)) onPartyRequest(*request);
            return;
        case RaidRequestEvent::kType:
            if (auto request = std::dynamic_pointer_cast<RaidRequestEvent>(event)) onRaidRequest(*request);
            return;
        case MentorsRequest::kType:
            if (auto request = std::dynamic_pointer_cast<MentorsRequest>(event)) onMentorsRequest(*request);
            return;
        case QueueRequest::kType:
            if (auto request = std::dynamic_pointer_cast<QueueRequest>(event)) onQueueRequest(*request);
            return;
        case HealRequested::kType:
            // Handed over as the shared pointer, not as a reference like the requests above, so
            // the handler can share ownership of the event.
            if (auto request = std::dynamic_pointer_cast<HealRequested>(event)) onHealRequested(request);
            return;
        default:
            break;
    }
    // True means that the type belongs to that handler, even when nothing was changed, so the
    // later ones are not asked. The account and chat handler comes last and takes whatever is
    // left.
    if (handleFriendAndRaidEvents(event)) return;
    if (handlePartyAndMentorsEvents(event)) return;
    handleAccountAndChatEvents(event);
}

// The record is changed first and then the chat's users list of the tab, if that list exists. An
// unknown nick in a removed, online or offline event ends the case before either is touched. The
// friends are changed directly in the record, the raid through a copy of its members.
bool UserVO::handleFriendAndRaidEvents(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    switch (event->getType()) {
        case FriendListEvent::kType:
            if (auto list = std::dynamic_pointer_cast<FriendListEvent>(event)) {
                // The full list replaces the old one, so friends missing from it are gone without
                // a removal event.
                d.m_friends = membersInIdOrder(list->m_friends);
                if (auto users = getChatUsersList(kGroupFriendsTab)) users->reloadUsers(d.m_friends);
            }
            return true;
        case FriendInfoEvent::kType:
            // Appended without a search: the server sends a friend once.
            if (auto info = std::dynamic_pointer_cast<FriendInfoEvent>(event)) addFriend(info->getFriend());
            return true;
        case FriendRemovedEvent::kType:
            if (auto removed = std::dynamic_pointer_cast<FriendRemovedEvent>(event)) {
                auto it = findMember(d.m_friends, removed->getNick());
                if (it == d.m_friends.end()) return true;
                d.m_friends.erase(it);
                // The nick is taken from the event, because the member's own record has been
                // erased by now.
                if (auto users = getChatUsersList(kGroupFriendsTab)) users->removeUser(removed->getNick());
            }
            return true;
        case FriendOnlineEvent::kType:
        case FriendOfflineEvent::kType: {
            // Both types share this case; the flag picks the event class for the cast and is also
            // the value written to the member.
            const bool online = event->getType() == FriendOnlineEvent::kType;
            const std::string* found = eventNick<FriendOnlineEvent, FriendOfflineEvent>(event, online);
            if (!found) return true;
            const std::string& nick = *found;
            auto it = findMember(d.m_friends, nick);
            if (it == d.m_friends.end()) return true;
            it->m_fields[kMemberOnline] = online;
            if (auto users = getChatUsersList(kGroupFriendsTab)) users->setUserOnline(nick, online);
            return true;
        }
        case RaidInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<RaidInfoEvent>(event)) {
                d.m_heroRaid.setId(info->getId());
                d.m_heroRaid.setMembers(membersInIdOrder(info->getMembers()));
                if (auto users = getChatUsersList(kGroupRaidTab))
                    users->reloadUsers(d.m_heroRaid.getMembers());
            }
            return true;
        case RaidMemberInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<RaidMemberInfoEvent>(event)) {
                const BaseUser member = groupMember(*info);
                // The members are copied, changed and handed back with setMembers; a change to the
                // copy alone would not reach the raid.
                std::vector<BaseUser> members = d.m_heroRaid.getMembers();
                putMember(members, member);
                d.m_heroRaid.setMembers(members);
                if (auto users = getChatUsersList(kGroupRaidTab)) users->addUser(member);
            }
            return true;
        case RaidMemberRemovedEvent::kType:
            if (auto removed = std::dynamic_pointer_cast<RaidMemberRemovedEvent>(event)) {
                // The player's own removal ends the raid for them: the whole raid is reset here
                // and no single member is erased.
                if (isMyNick(removed->getNick())) {
                    resetRaid();
                    return true;
                }
                std::vector<BaseUser> members = d.m_heroRaid.getMembers();
                auto it = findMember(members, removed->getNick());
                if (it == members.end()) return true;
                members.erase(it);
                d.m_heroRaid.setMembers(members);
                if (auto users = getChatUsersList(kGroupRaidTab)) users->removeUser(removed->getNick());
            }
            return true;
        case RaidMemberOnlineEvent::kType:
        case RaidMemberOfflineEvent::kType: {
            const bool online = event->getType() == RaidMemberOnlineEvent::kType;
            const std::string* eventNickText =
                eventNick<RaidMemberOnlineEvent, RaidMemberOfflineEvent>(event, online);
            if (!eventNickText) return true;
            const std::string& nick = *eventNickText;
            // Every member of that nick, unlike the party's first match.
            std::vector<BaseUser> members = d.m_heroRaid.getMembers();
            bool matched = false;
            // With members A, B, A an event for A marks the first and the third. If none matches,
            // neither the raid nor the chat list is written.
            for (BaseUser& member : members) {
                if (memberNick(member) != nick) continue;
                member.m_fields[kMemberOnline] = online;
                matched = true;
            }
            if (!matched) return true;
            d.m_heroRaid.setMembers(members);
            if (auto users = getChatUsersList(kGroupRaidTab)) users->setUserOnline(nick, online);
            return true;
        }
        case RaidDissolvedEvent::kType:
            // Nothing is read from the event, so its class is not checked.
            resetRaid();
            return true;
        case RaidLeaderChangedEvent::kType:
            if (auto changed = std::dynamic_pointer_cast<RaidLeaderChangedEvent>(event)) {
                std::vector<BaseUser> members = d.m_heroRaid.getMembers();
                // An unknown nick is not filtered out here: it clears the flag of every member and
                // is still passed to the chat list.
                setLeaderFlags(members, changed->getNick());
                d.m_heroRaid.setMembers(members);
                if (auto users = getChatUsersList(kGroupRaidTab)) users->setLeader(changed->getNick());
            }
            return true;
        default:
            return false;
    }
}

// Party members and items are changed in a copy and handed back through their setters, while the
// single mentor changes are made directly in the record. Party member changes reach the chat's
// users list; drop mode and item changes are posted as events.
bool UserVO::handlePartyAndMentorsEvents(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case PartyInfo::kType:
            if (auto info = std::dynamic_pointer_cast<PartyInfo>(event)) setParty(info->getParty());
            return true;
        case PartyMemberInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<PartyMemberInfoEvent>(event)) {
                BaseUser member = groupMember(*info);
                // The role id has to be set before putMember copies the record into the list, and
                // the chat gets the same completed record.
                member.m_fields[kMemberRoleId] = info->getRoleId();
                std::vector<BaseUser> members = d.m_party.getMembers();
                putMember(members, member);
                d.m_party.setMembers(members);
                if (auto users = getChatUsersList(kGroupPartyTab)) users->addUser(member);
            }
            return true;
        case PartyMemberRemovedEvent::kType:
            if (auto removed = std::dynamic_pointer_cast<PartyMemberRemovedEvent>(event)) {
                if (isMyNick(removed->getNick())) {
                    resetParty();
                    return true;
                }
                std::vector<BaseUser> members = d.m_party.getMembers();
                auto it = findMember(members, removed->getNick());
                if (it == members.end()) return true;
                members.erase(it);
                d.m_party.setMembers(members);
                if (auto users = getChatUsersList(kGroupPartyTab)) users->removeUser(removed->getNick());
            }
            return true;
        case PartyMemberOnlineEvent::kType:
        case PartyMemberOfflineEvent::kType: {
            const bool online = event->getType() == PartyMemberOnlineEvent::kType;
            const std::string* found =
                eventNick<PartyMemberOnlineEvent, PartyMemberOfflineEvent>(event, online);
            if (!found) return true;
            const std::string& nick = *found;
            std::vector<BaseUser> members = d.m_party.getMembers();
            auto it = findMember(members, nick);
            if (it == members.end()) return true;
            // The iterator points into the local copy, so the mark counts only once setMembers has
            // put the list back. Were several members to share a nick, only the first would
            // change.
            it->m_fields[kMemberOnline] = online;
            d.m_party.setMembers(members);
            if (auto users = getChatUsersList(kGroupPartyTab)) users->setUserOnline(nick, online);
            return true;
        }
        case PartyDissolvedEvent::kType:
            resetParty();
            return true;
        case PartyLeaderChangedEvent::kType:
            if (auto changed = std::dynamic_pointer_cast<PartyLeaderChangedEvent>(event)) {
                std::vector<BaseUser> members = d.m_party.getMembers();
                setLeaderFlags(members, changed->getNick());
                d.m_party.setMembers(members);
                if (auto users = getChatUsersList(kGroupPartyTab)) users->setLeader(changed->getNick());
            }
            return true;
        case PartyDropModeChangedEvent::kType:
            if (auto changed = std::dynamic_pointer_cast<PartyDropModeChangedEvent>(event)) {
                // Set before the post: the event has no data, so a listener has to read the mode
                // from the party.
                d.m_party.setDropMode(changed->getDropMode());
                model->post(BusEvent::kPartyDropModeChanged, {});
            }
            return true;
        case PartyItemInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<PartyItemInfoEvent>(event)) {
                AmfMap<PartyItem> items = d.m_party.getItems();
                // Keyed by the item's id: an item already known is replaced, a new one is added,
                // and both post the same event.
                items[info->getItem().getId()] = info->getItem();
                d.m_party.setItems(items);
                model->post(BusEvent::kPartyItemChanged, {{"item", info->getItem()}});
            }
            return true;
        case PartyItemDropEvent::kType:
            if (auto drop = std::dynamic_pointer_cast<PartyItemDropEvent>(event)) {
                AmfMap<PartyItem> items = d.m_party.getItems();
                // An id not in the party ends the case with no write and no event, so a drop
                // reported twice is posted once.
                if (items.erase(drop->getId()) == 0) return true;
                d.m_party.setItems(items);
                model->post(BusEvent::kPartyItemDropped, {{"itemId", drop->getId()}});
            }
            return true;
        case MentorsInfo::kType:
            if (auto info = std::dynamic_pointer_cast<MentorsInfo>(event)) {
                std::map<int, PropertyBag> members;
                // Only the field bags are kept, under the same ids; the BaseUser wrapper is
                // dropped, since the mentors are held as bags.
                for (const auto& entry : info->getMentors().get<AmfLongMap<BaseUser>>(kMentorsInfoMembers))
                    members[entry.first] = entry.second.m_fields;
                setMentors(members);
            }
            return true;
        case MentorsMemberInfo::kType:
            if (auto info = std::dynamic_pointer_cast<MentorsMemberInfo>(event)) {
                PropertyBag member;
                // The event numbers its fields differently from BaseUser, and the table
                // translates: event field 2 (level) goes to member field 4, event field 6 (nick)
                // to member field 2. A field the event lacks is left out of the new record, and an
                // older value for it is lost too, because putMember replaces the whole entry.
                for (const auto& field : kMentorsMemberFields) {
                    auto it = info->m_fields.find(field.first);
                    if (it != info->m_fields.end()) member[field.second] = it->second;
                }
                putMember(d.m_mentors, member);
                model->post(BusEvent::kMentorsChanged, {{"type", std::string("mentorsMemberInfo")}});
            }
            return true;
        case MentorsMemberRemoved::kType:
            if (auto removed = std::dynamic_pointer_cast<MentorsMemberRemoved>(event)) {
                const std::string& nick = removed->m_fields.getString(0);
                // The player's own removal clears the group and does not reach the post below.
                if (isMyNick(nick)) {
                    clearMentors();
                    return true;
                }
                auto it = findMember(d.m_mentors, nick);
                if (it == d.m_mentors.end()) return true;
                // The nick refers to the event's own field, so it is still valid for the post
                // after the erase.
                d.m_mentors.erase(it);
                postMentorsChange("mentorsMemberRemoved", nick);
            }
            return true;
        case MentorsMemberOnline::kType:
        case MentorsMemberOffline::kType: {
            const bool online = event->getType() == MentorsMemberOnline::kType;
            const std::string* found =
                online ? mentorsNick<MentorsMemberOnline>(event) : mentorsNick<MentorsMemberOffline>(event);
            if (!found) return true;
            const std::string& nick = *found;
            auto it = findMember(d.m_mentors, nick);
            if (it == d.m_mentors.end()) return true;
            (*it)[kMemberOnline] = online;
            postMentorsChange(online ? "mentorsMemberOnline" : "mentorsMemberOffline", nick);
            // Other mentors' comings and goings are also shown as a notice; the player's own only
            // post the event.
            if (!isMyNick(nick))
                showMessageNotice(
                    withNick(online ? "Хранитель %s появился online" : "Хранитель %s ушел в offline", nick));
            return true;
        }
        case MentorsLeaderChanged::kType:
            if (auto changed = std::dynamic_pointer_cast<MentorsLeaderChanged>(event)) {
                const std::string& nick = changed->m_fields.getString(0);
                auto leader =
                    std::find_if(d.m_mentors.begin(), d.m_mentors.end(),
                                 [](const PropertyBag& member) { return member.getBool(kMemberLeader); });
                // The old flag is taken away before the new one is set. In this order an event
                // that names the present leader leaves the flag true; the other way round it would
                // be cleared. Only the first flagged member is reset, so the list is expected to
                // hold one leader at most.
                if (leader != d.m_mentors.end()) (*leader)[kMemberLeader] = false;
                auto it = findMember(d.m_mentors, nick);
                if (it != d.m_mentors.end()) (*it)[kMemberLeader] = true;
                // Told even when the nick is not in the group.
                postMentorsChange("mentorsLeaderChanged", nick);
                showMessageNotice(isMyNick(nick)
                                      ? Utils::localizeText("Вы назначены новым лидером Хранителей")
                                      : withNick("%s назначен новым лидером Хранителей", nick));
            }
            return true;
        case MentorsTicketAdded::kType:
            if (auto added = std::dynamic_pointer_cast<MentorsTicketAdded>(event)) {
                // The id comes from the ticket itself and is the map key, so a ticket sent again
                // overwrites the earlier one. The event carries only the id, so the ticket must be
                // in the record before the post.
                const int id = added->getTicket().getInt(kTicketId);
                d.m_mentorTickets[id] = added->getTicket();
                model->post(BusEvent::kMentorsTicketAdded, {{"id", id}});
            }
            return true;
        case MentorsTicketClosed::kType:
            if (auto closed = std::dynamic_pointer_cast<MentorsTicketClosed>(event))
                removeMentorsTicket(closed->m_fields.getInt(kTicketId));
            return true;
        // False passes the event on to the account and chat handler.
        default:
            return false;
    }
}
