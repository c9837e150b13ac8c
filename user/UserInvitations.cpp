// Invitations from other players and the server: each becomes one request item of the main
// screen's notification list.
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/ClanEvents.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/PartyEvents.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kInviteNickField = 2;     // BaseUser "nick"
constexpr std::uint8_t kInviteClanField = 11;    // BaseUser "clan"
constexpr std::uint8_t kInviteLeaderField = 15;  // BaseUser "leader"
constexpr std::uint8_t kInviteClanIdField = 0;   // BaseUser::Clan "id"

// "partyRequest" fields.
constexpr std::uint8_t kPartyRequestId = 0;
constexpr std::uint8_t kPartyRequestNick = 1;
constexpr std::uint8_t kPartyRequestMembers = 3;
constexpr std::uint8_t kPartyRequestExpire = 4;
// "raidRequest" fields.
constexpr std::uint8_t kRaidRequestId = 0;
constexpr std::uint8_t kRaidRequestNick = 1;
constexpr std::uint8_t kRaidRequestMembers = 2;
constexpr std::uint8_t kRaidRequestExpire = 3;
// "mentorsRequest" fields.
constexpr std::uint8_t kMentorsRequestNick = 1;
constexpr std::uint8_t kMentorsRequestExpire = 2;
constexpr std::uint8_t kMentorsRequestMembers = 3;
// "clanRequest" and "healRequested": the leader and the healer.
constexpr std::uint8_t kClanRequestLeader = 0;
constexpr std::uint8_t kHealRequestHealer = 0;

using Members = AmfLongMap<BaseUser>;

/// The first member with the nick; null when none.
const BaseUser* findInviter(const Members& members, const std::string& nick) {
    // The returned pointer refers into the map passed in, so it is good only as long as the event
    // that owns the map.
    for (const auto& entry : members)
        if (entry.second.m_fields.getString(kInviteNickField) == nick) return &entry.second;
    return nullptr;
}

// Null while there is no main screen. The handlers below then drop the invitation, as nothing here
// stores it for later.
std::shared_ptr<MainGUI> mainScreen() {
    return World::getInstance()->getMainGUI();
}

}  // namespace

void UserVO::onFriendRequest(const FriendRequest& request) {
    const BaseUser& requester = request.getUser();
    const std::string& nick = requester.m_fields.getString(kInviteNickField);
    if (isIgnored(nick)) return;
    std::shared_ptr<MainGUI> gui = mainScreen();
    if (!gui) return;
    // The earlier request from the same nick is removed before the new one is added, so a repeated
    // request does not pile up in the list.
    gui->removeFriendRequest(nick);
    gui->addNotification(UserNotifications::createFriendRequest(requester));
}

void UserVO::onPartyRequest(const PartyRequestEvent& request) {
    const PropertyBag& fields = request.m_fields;
    const std::string& nick = fields.getString(kPartyRequestNick);
    if (isIgnored(nick)) return;
    const Members& members = fields.get<Members>(kPartyRequestMembers);
    // The request gives the inviter as a nick only, and the full user record must come from the
    // member list. If the nick is not among the members, no notification is made.
    const BaseUser* inviter = findInviter(members, nick);
    std::shared_ptr<MainGUI> gui = mainScreen();
    if (!inviter || !gui) return;
    const std::string& id = fields.getString(kPartyRequestId);
    // The request id is the key here, so two parties can invite the player side by side while a
    // repeat of one request replaces itself.
    gui->removePartyRequest(id);
    gui->addNotification(UserNotifications::createPartyRequest(
        id, *inviter, members, static_cast<float>(fields.getDouble(kPartyRequestExpire))));
}

// Follows the same steps as onPartyRequest, but the field positions differ: members and expiry sit
// at 2 and 3 here, and at 3 and 4 in a party request. The two sets of constants must not be mixed.
void UserVO::onRaidRequest(const RaidRequestEvent& request) {
    const PropertyBag& fields = request.m_fields;
    const std::string& nick = fields.getString(kRaidRequestNick);
    if (isIgnored(nick)) return;
    const Members& members = fields.get<Members>(kRaidRequestMembers);
    const BaseUser* inviter = findInviter(members, nick);
    std::shared_ptr<MainGUI> gui = mainScreen();
    if (!inviter || !gui) return;
    const std::string& id = fields.getString(kRaidRequestId);
    gui->removeRaidRequest(id);
    gui->addNotification(UserNotifications::createRaidRequest(
        id, *inviter, members, static_cast<float>(fields.getDouble(kRaidRequestExpire))));
}

void UserVO::onMentorsRequest(const MentorsRequest& request) {
    const PropertyBag& fields = request.m_fields;
    const std::string& nick = fields.getString(kMentorsRequestNick);
    if (isIgnored(nick)) return;
    const Members& members = fields.get<Members>(kMentorsRequestMembers);
    const BaseUser* inviter = findInviter(members, nick);
    std::shared_ptr<MainGUI> gui = mainScreen();
    if (!inviter || !gui) return;
    // The removal takes no id or nick, so a new mentors request takes the place of an earlier one
    // even when another player sent it.
    gui->removeMentorsRequest();
    gui->addNotification(UserNotifications::createMentorsRequest(
        *inviter, members, static_cast<float>(fields.getDouble(kMentorsRequestExpire))));
}

void UserVO::onClanRequest(const ClanRequestEvent& request) {
    // A copy, not a reference, because the leader flag is written into it below and the request is
    // const.
    BaseUser leader = request.m_fields.get<BaseUser>(kClanRequestLeader);
    if (isIgnored(leader.m_fields.getString(kInviteNickField))) return;
    std::shared_ptr<MainGUI> gui = mainScreen();
    if (!gui) return;
    // Set before the record goes into the notification, so the sender is shown as a leader whether
    // or not the event marked the field.
    leader.m_fields[kInviteLeaderField] = true;
    const int clanId =
        leader.m_fields.get<BaseUser::Clan>(kInviteClanField).m_fields.getInt(kInviteClanIdField);
    // Clan requests are keyed by the clan id from the leader's record, so a second request from
    // the same clan replaces the first.
    gui->removeClanRequest(clanId);
    gui->addNotification(UserNotifications::createClanRequest(clanId, leader));
}

// There is no sender to look up in the ignore list, and no earlier item is removed first: each
// call with a main screen adds one.
void UserVO::onQueueRequest(const QueueRequest& request) {
    if (std::shared_ptr<MainGUI> gui = mainScreen())
        gui->addNotification(
            UserNotifications::createInstanceRequest(request.getId(), request.getExpireTime()));
}

void UserVO::onHealRequested(const std::shared_ptr<HealRequested>& request) {
    std::shared_ptr<MainGUI> gui = mainScreen();
    if (!request || !gui) return;
    // The healer record lives inside the request, so the reference is valid while the request is
    // held. The request itself is handed on with it.
    const BaseUser& healer = request->m_fields.get<BaseUser>(kHealRequestHealer);
    gui->addNotification(UserNotifications::createHealRequest(healer, request));
}
