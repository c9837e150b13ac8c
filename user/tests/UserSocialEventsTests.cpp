/*
 * Each test feeds the player's model hand-made server events or command replies and then checks
 * the traces they leave: fields in data(), the bus ids recorded in order, the notices held by the
 * GUI, and the lines or users shown in the chat panel. The fixture builds the chat panel and the
 * bus recorder anew for each test and names the player Cid, so an event about Cid concerns the
 * player himself. Handling an event sent through postServerData also posts kCommandReply, which is
 * why that id closes nearly every expected sequence. Tests clear the recorded events before a step
 * whose exact sequence they compare, since the recorder otherwise keeps everything since SetUp.
 * The World tables and the loader observer outlive a single test and are reset in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/notifications/NotificationKinds.h"
#include "protocol/events/ClanEvents.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/WorldEvents.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;
namespace N = Modules::Notifications;

// The same number serves as the channel in the World table, as the tab's send channel and as
// "channel" in the chat events. They have to agree for a message to land in chatTab.
constexpr int kChatChannel = 3;

/// The player Cid with a chat panel: one chat tab taking channel 3 (selected, sending to 3) and
/// the users lists of tabs 1 (friends), 2 (raid) and 3 (party). The bus ids of the social family
/// are recorded.
class SocialEventsTest : public qm::test::UserModelFixture {
protected:
    // The base SetUp has to run first, because the gui and the data() used further down come from
    // it.
    void SetUp() override {
        UserModelFixture::SetUp();
        AmfLongMap<ChatChannel> channels;
        channels[1].m_fields.setInt(1, kChatChannel);  // "channel"
        channels[1].m_fields.setInt(2, 4);             // "bit"
        World::getInstance()->setChatChannels(std::move(channels));
        panel = std::make_shared<GUIChatPanel>();
        ChatTabData tabData;
        // The mask carries the same 4 as the channel's "bit" field above; this pairing is what
        // makes the tab take channel 3. Change one and the other must follow.
        tabData.m_channelMask = 4;
        chatTab = std::make_shared<GUIChatChannelTab>(0, tabData);
        chatTab->setSendChannel(kChatChannel);
        panel->getChannelTabPanel().addTab(chatTab);
        panel->getChannelTabPanel().selectTab(chatTab);
        for (int tab : {1, 2, 3}) panel->setUsersList(tab, std::make_shared<GUIChatUsersList>());
        gui->setChatPanel(panel);
        // The model compares nicks with this name to tell the player from other members. Removing
        // "Cid" from a raid therefore means leaving it, and the mentors texts address him as "Вы".
        data().name = "Cid";
        using namespace BusEvent;
        // The exact id lists in the tests cover only the ids named here. A test that wants to see
        // another id, or to prove its absence, needs it added to this list first.
        bus = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            kCommandReply,         kChatMessage,        kDragonBuffsChanged,  kPartyReset,
            kPartyDropModeChanged, kPartyItemChanged,   kPartyItemDropped,    kMentorsChanged,
            kMentorsCleared,       kMentorsTicketAdded, kMentorTicketRemoved, kActionDialog,
            kCalendarChanged,      kAdminWindowSeen,    kItemPresetRemoved,   kItemPresetSaved,
            kItemPresetFiled,      kItemPresetFailed,   kPunishmentsChanged,  kChatGroupLeft,
            kPartyChanged});
    }
    // World is reached through getInstance() and the observer through a static setter, so whatever
    // a test put there would still be in place for the next one. Both tables go back to empty
    // before the base fixture is torn down.
    void TearDown() override {
        World::getInstance()->setChatChannels(AmfLongMap<ChatChannel>());
        World::getInstance()->setNotifications(AmfLongMap<Notification>());
        MainGUI::setLoaderObserver(nullptr);
        UserModelFixture::TearDown();
    }

    std::shared_ptr<GUIChatUsersList> usersList(int tab) const { return panel->findUsersList(tab); }
    // Collects the texts of the message notices in the order the GUI holds them, so a test can
    // compare both wording and sequence in one go.
    std::vector<std::string> messageTexts() {
        std::vector<std::string> out;
        for (const auto& item : items<N::Message::ItemFrame>()) out.push_back(item->getText());
        return out;
    }
    /// The clan family hands "clanRequest" to onClanRequest.
    static void clanRequest(const Amf& source) {
        // The cast yields null when the factory builds another event type for this source. The
        // ASSERT then leaves only this helper, not the calling test, which runs on with the
        // failure already recorded.
        auto request = std::dynamic_pointer_cast<ClanRequestEvent>(createServerEvent(source));
        ASSERT_TRUE(request);
        user()->onClanRequest(*request);
    }
    // The event list handed over with the reply is empty, so the reply itself is all there is to
    // process. The flush delivers what was queued, which lets a caller read ids() right after this
    // returns.
    static void postReply(const std::string& command, const Amf& response) {
        CommandSender::postServerEvent(createReply(command, response),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        flush();
    }
    // Field 2 is the nick. Order and duplicates are kept, and the tests rely on both. The overload
    // below does the same for lists that hold plain property bags, such as m_mentors.
    static std::vector<std::string> nicks(const std::vector<BaseUser>& users) {
        std::vector<std::string> out;
        for (const auto& member : users) out.push_back(member.m_fields.getString(2));
        return out;
    }
    static std::vector<std::string> nicks(const std::vector<PropertyBag>& users) {
        std::vector<std::string> out;
        for (const auto& member : users) out.push_back(member.getString(2));
        return out;
    }

    std::shared_ptr<GUIChatPanel> panel;
    std::shared_ptr<GUIChatChannelTab> chatTab;
};

// ---- friends, raid and party lists ------------------------------------------------------------

TEST_F(SocialEventsTest, FriendsFollowTheServerAndTheFriendsTab) {
    // Bob is written first but under key "2", and Ann under key "1". The expected order Ann, Bob
    // shows that members are taken by key, not by the order in which they were written.
    postServerData(event("friendList", {{"friends", object({{"2", person("Bob")}, {"1", person("Ann")}})}}));
    EXPECT_EQ(nicks(data().m_friends), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(nicks(usersList(1)->getUsers()), (std::vector<std::string>{"Ann", "Bob"}));

    // Two "friendInfo" for one nick leave two entries; the tab is told twice.
    const int refreshes = usersList(1)->getRefreshCount();
    postServerData(event("friendInfo", {{"nick", Amf("Eve")}}));
    postServerData(event("friendInfo", {{"nick", Amf("Eve")}}));
    // The model appends without looking for the nick, so Eve stands there twice. The event carried
    // no online value, yet the new entry counts as online.
    EXPECT_EQ(nicks(data().m_friends), (std::vector<std::string>{"Ann", "Bob", "Eve", "Eve"}));
    EXPECT_TRUE(data().m_friends.back().m_fields.getBool(16));  // online
    EXPECT_EQ(usersList(1)->getRefreshCount(), refreshes + 2);

    // Going offline only clears the flag in field 16; Ann keeps her place in the list. Removal
    // below is what takes an entry out.
    postServerData(event("friendOffline", {{"nick", Amf("Ann")}}));
    EXPECT_FALSE(data().m_friends[0].m_fields.getBool(16));
    postServerData(event("friendRemoved", {{"nick", Amf("Bob")}}));
    EXPECT_EQ(nicks(data().m_friends), (std::vector<std::string>{"Ann", "Eve", "Eve"}));
    // The model still holds Eve twice while the tab lists her once, so the two lists may differ in
    // length and must not be matched by index.
    EXPECT_EQ(nicks(usersList(1)->getUsers()), (std::vector<std::string>{"Ann", "Eve"}));

    // Unknown nicks change nothing, not even the tab.
    const int before = usersList(1)->getRefreshCount();
    postServerData(event("friendRemoved", {{"nick", Amf("Zed")}}));
    postServerData(event("friendOnline", {{"nick", Amf("Zed")}}));
    EXPECT_EQ(usersList(1)->getRefreshCount(), before);
    // Social events post only the generic reply notice.
    for (int id : ids()) EXPECT_EQ(id, BusEvent::kCommandReply);
}

TEST_F(SocialEventsTest, RaidMembersAndLeavingTheRaid) {
    postServerData(
        event("raidInfo",
              {{"id", Amf("r1")},
               {"members", object({{"1", person("Cid")}, {"2", person("Ann")}, {"3", person("Ann")}})}}));
    // The raid's users tab is filled straight from the event and, unlike the friends tab after
    // single additions, shows both entries of the nick Ann.
    EXPECT_EQ(data().m_heroRaid.getId(), "r1");
    EXPECT_EQ(nicks(usersList(2)->getUsers()), (std::vector<std::string>{"Cid", "Ann", "Ann"}));

    // Every member of the nick goes online.
    postServerData(event("raidMemberOnline", {{"nick", Amf("Ann")}}));
    EXPECT_TRUE(data().m_heroRaid.getMembers()[1].m_fields.getBool(16));
    EXPECT_TRUE(data().m_heroRaid.getMembers()[2].m_fields.getBool(16));

    // A member event replaces the member of its nick.
    postServerData(event("raidMemberInfo", {{"nick", Amf("Cid")}, {"level", Amf(9)}, {"leader", Amf(true)}}));
    // The size stays 3 and Cid is still at index 0, so the entry was replaced in place rather than
    // removed and appended. The "leader" flag sent along gives the next step a leader to depose.
    ASSERT_EQ(data().m_heroRaid.getMembers().size(), 3u);
    EXPECT_EQ(data().m_heroRaid.getMembers()[0].m_fields.getInt(4), 9);

    // The flag in field 15 is worked out for the whole list: Cid, who had it, loses it, and both
    // entries named Ann gain it.
    postServerData(event("raidLeaderChanged", {{"nick", Amf("Ann")}}));
    // This refers to the live raid, not to a copy. It is read only before the removal below, which
    // drops the raid.
    const auto& members = data().m_heroRaid.getMembers();
    EXPECT_FALSE(members[0].m_fields.getBool(15));
    EXPECT_TRUE(members[1].m_fields.getBool(15));
    EXPECT_TRUE(members[2].m_fields.getBool(15));

    bus->events.clear();
    // Cid is the player, so this ends the raid for him even though both entries of Ann were still
    // in it. The chat learns of the lost group before the reply notice goes out.
    postServerData(event("raidMemberRemoved", {{"nick", Amf("Cid")}}));
    EXPECT_FALSE(user()->isInRaid());
    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kChatGroupLeft, kCommandReply}));
    EXPECT_FALSE(param<bool>(bus->of(kChatGroupLeft).at(0), "raid"));
}

TEST_F(SocialEventsTest, PartyMembersItemsAndDissolving) {
    // A reference into the model, so the checks below see each change made by the events. Setting
    // the id and the members directly bypasses the server events, and with them the users tab.
    PartyVO& party = data().m_party;
    party.setId("p1");
    BaseUser ann;
    ann.m_fields[2] = std::string("Ann");
    party.setMembers({ann, ann});

    // Only the first member of the nick goes online.
    postServerData(event("partyMemberOnline", {{"nick", Amf("Ann")}}));
    EXPECT_TRUE(party.getMembers()[0].m_fields.getBool(16));
    EXPECT_FALSE(party.getMembers()[1].m_fields.getBool(16));

    // No member is called Bob yet, so he is appended as the third. For a known nick the raid test
    // shows the other outcome, a replacement.
    postServerData(event("partyMemberInfo", {{"nick", Amf("Bob")}, {"roleId", Amf(4)}}));
    ASSERT_EQ(party.getMembers().size(), 3u);
    EXPECT_EQ(party.getMembers()[2].m_fields.getInt(32), 4);
    // The tab knows only Bob, because the two entries of Ann were written into the party directly
    // and never passed through an event.
    EXPECT_EQ(nicks(usersList(3)->getUsers()), (std::vector<std::string>{"Bob"}));

    bus->events.clear();
    postServerData(event("partyItemDrop", {{"id", Amf("nope")}}));
    postServerData(event("partyDropModeChanged", {{"dropMode", Amf(2)}}));
    postServerData(event("partyItemInfo", {{"id", Amf("i1")}, {"itemTplId", Amf(5)}, {"vote", Amf(1)}}));
    postServerData(event("partyItemDrop", {{"id", Amf("i1")}}));
    using namespace BusEvent;
    // Four events give seven ids. The drop of the unknown "nope" yields just its reply, the first
    // entry; the other three each post their own id and then the reply.
    EXPECT_EQ(ids(), (std::vector<int>{kCommandReply, kPartyDropModeChanged, kCommandReply, kPartyItemChanged,
                                       kCommandReply, kPartyItemDropped, kCommandReply}));
    EXPECT_EQ(party.getDropMode(), 2);
    EXPECT_EQ(param<PartyItem>(bus->of(kPartyItemChanged).at(0), "item").getItemTplId(), 5);
    EXPECT_EQ(param<std::string>(bus->of(kPartyItemDropped).at(0), "itemId"), "i1");
    EXPECT_TRUE(party.getItems().empty());

    bus->events.clear();
    // The order matters to listeners: first the chat group is left, then the party is reset, and
    // only then does the reply notice follow.
    postServerData(event("partyDissolved"));
    EXPECT_FALSE(user()->isInParty());
    EXPECT_EQ(ids(), (std::vector<int>{kChatGroupLeft, kPartyReset, kCommandReply}));
}

// ---- mentors ----------------------------------------------------------------------------------

TEST_F(SocialEventsTest, MentorsEventsPostTheirTypeAndTellTheirMessages) {
    // These events use the keys "m_leader" and "m_level" where the raid events use "leader" and
    // "level". Both spellings end up in the same member fields, 15 and 4.
    postServerData(
        event("mentorsMemberInfo", {{"nick", Amf("Cid")}, {"m_leader", Amf(true)}, {"m_level", Amf(7)}}));
    postServerData(event("mentorsMemberInfo", {{"nick", Amf("Ann")}}));
    ASSERT_EQ(nicks(data().m_mentors), (std::vector<std::string>{"Cid", "Ann"}));
    EXPECT_EQ(data().m_mentors[0].getInt(4), 7);  // "m_level" kept as the member's level

    bus->events.clear();
    postServerData(event("mentorsMemberOnline", {{"nick", Amf("Cid")}}));
    postServerData(event("mentorsMemberOnline", {{"nick", Amf("Ann")}}));
    postServerData(event("mentorsMemberOffline", {{"nick", Amf("Zed")}}));  // not a member: nothing
    postServerData(event("mentorsLeaderChanged", {{"nick", Amf("Ann")}}));
    postServerData(event("mentorsLeaderChanged", {{"nick", Amf("Cid")}}));
    postServerData(event("mentorsLeaderChanged", {{"nick", Amf("Zed")}}));  // told all the same

    // Six events, five posts: the unknown Zed going offline is dropped, while a leader change is
    // posted for any nick, even one that is not a member. Index 4 is thus the last leader change.
    const auto changes = bus->of(BusEvent::kMentorsChanged);
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(param<std::string>(changes[0], "type"), "mentorsMemberOnline");
    EXPECT_EQ(param<std::string>(changes[0], "nick"), "Cid");
    EXPECT_EQ(param<std::string>(changes[4], "type"), "mentorsLeaderChanged");
    EXPECT_EQ(param<std::string>(changes[4], "nick"), "Zed");
    // Five posts but four texts, since the player's own arrival online is not announced to him.
    // His promotion is, in a wording of its own.
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{
                  "Хранитель Ann появился online", "Ann назначен новым лидером Хранителей",
                  "Вы назначены новым лидером Хранителей", "Zed назначен новым лидером Хранителей"}));
    // The leader moved from Ann to Cid, then nobody matched: the old leader lost the flag.
    EXPECT_FALSE(data().m_mentors[0].getBool(15));
    EXPECT_FALSE(data().m_mentors[1].getBool(15));

    bus->events.clear();
    postServerData(event("mentorsTicketAdded", {{"id", Amf(5)}, {"msg", Amf("help")}}));
    postServerData(event("mentorsTicketClosed", {{"id", Amf(5)}}));
    postServerData(event("mentorsMemberRemoved", {{"nick", Amf("Ann")}}));
    postServerData(event("mentorsMemberRemoved", {{"nick", Amf("Cid")}}));
    using namespace BusEvent;
    // Each event gives its own id and then the reply. Removing Ann is a mere change, but removing
    // Cid means the player himself is out, so the last pair reports the mentors as cleared.
    EXPECT_EQ(ids(),
              (std::vector<int>{kMentorsTicketAdded, kCommandReply, kMentorTicketRemoved, kCommandReply,
                                kMentorsChanged, kCommandReply, kMentorsCleared, kCommandReply}));
    EXPECT_EQ(param<int>(bus->of(kMentorsTicketAdded).at(0), "id"), 5);
    EXPECT_TRUE(data().m_mentorTickets.empty());
    EXPECT_TRUE(data().m_mentors.empty());
}

// ---- invitations ------------------------------------------------------------------------------

TEST_F(SocialEventsTest, GroupInvitationsNeedTheirInviterAndReplaceTheirKey) {
    // An invitation names its inviter only by nick; the full user is looked up in this list. Zed
    // is not in it, so the first request makes no notice.
    const Amf members = object({{"1", person("Ann", {{"level", Amf(4)}})}, {"2", person("Bob")}});
    postServerData(event("partyRequest", {{"id", Amf("p1")}, {"nick", Amf("Zed")}, {"members", members}}));
    EXPECT_TRUE(notifications().empty());

    postServerData(
        event("partyRequest",
              {{"id", Amf("p1")}, {"nick", Amf("Ann")}, {"members", members}, {"expireTime", Amf(30.0)}}));
    postServerData(event("partyRequest", {{"id", Amf("p1")}, {"nick", Amf("Bob")}, {"members", members}}));
    postServerData(event("raidRequest", {{"id", Amf("p1")}, {"nick", Amf("Ann")}, {"members", members}}));
    // Both party requests have the id "p1", so the second takes the place of the first: one notice
    // is left, with Bob as its inviter.
    auto parties = items<N::Request::Party::ItemFrame>();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0]->getInviter().m_fields.getString(2), "Bob");
    EXPECT_EQ(parties[0]->getMembers().size(), 2u);
    EXPECT_EQ(items<N::Request::Raid::ItemFrame>().size(), 1u);  // another kind, same id: kept

    // Here the ids differ, "m1" and "m2", and still only the later notice remains. Mentors
    // invitations therefore do not use the id as their key: a new one pushes out the old.
    postServerData(event("mentorsRequest", {{"id", Amf("m1")}, {"nick", Amf("Ann")}, {"members", members}}));
    postServerData(event("mentorsRequest", {{"id", Amf("m2")}, {"nick", Amf("Bob")}, {"members", members}}));
    auto mentors = items<N::Request::Mentors::ItemFrame>();
    ASSERT_EQ(mentors.size(), 1u);
    EXPECT_EQ(mentors[0]->getInviter().m_fields.getString(2), "Bob");
}

TEST_F(SocialEventsTest, IgnoredNicksMakeNoInvitationButQueueAndHealAlwaysDo) {
    // The ignore list is keyed by nick. Each of the five requests below names Ann in its own way,
    // the clan request through its leader.
    data().m_ignoreList["Ann"] = true;
    const Amf members = object({{"1", person("Ann")}});
    postServerData(event("friendRequest", {{"nick", Amf("Ann")}}));
    postServerData(event("partyRequest", {{"id", Amf("p")}, {"nick", Amf("Ann")}, {"members", members}}));
    postServerData(event("raidRequest", {{"id", Amf("r")}, {"nick", Amf("Ann")}, {"members", members}}));
    postServerData(event("mentorsRequest", {{"id", Amf("m")}, {"nick", Amf("Ann")}, {"members", members}}));
    clanRequest(event("clanRequest", {{"leader", person("Ann", {{"clan", object({{"id", Amf(9)}})}})}}));
    EXPECT_TRUE(notifications().empty());

    // A queue request has no sender to look up. The heal request does name the ignored Ann as
    // healer and still makes a notice, so the list is not applied to it.
    postServerData(event("queueRequest", {{"id", Amf(4)}, {"expireTime", Amf(12.5)}}));
    postServerData(event("healRequested", {{"healer", person("Ann")}, {"cost", Amf(30)}}));
    auto queue = items<N::Request::Instance::ItemFrame>();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->getQueueId(), 4);
    EXPECT_EQ(queue[0]->getExpireTime(), 12.5);
    auto heal = items<N::Request::Heal::ItemFrame>();
    ASSERT_EQ(heal.size(), 1u);
    EXPECT_EQ(heal[0]->getHealer().m_fields.getString(2), "Ann");
    // The notice keeps the request event itself, which is how the cost remains available after the
    // event has been handled.
    ASSERT_TRUE(heal[0]->getRequest());
    EXPECT_EQ(heal[0]->getRequest()->m_fields.getInt(2), 30);  // "cost"
}

TEST_F(SocialEventsTest, FriendAndClanRequestsReplaceTheirKey) {
    postServerData(event("friendRequest", {{"nick", Amf("Ann")}, {"level", Amf(3)}}));
    postServerData(event("friendRequest", {{"nick", Amf("Ann")}, {"level", Amf(4)}}));
    postServerData(event("friendRequest", {{"nick", Amf("Bob")}}));
    auto friends = items<N::Request::Friend::ItemFrame>();
    // Three requests, two notices: the nick is the key, so the second one from Ann, with level 4,
    // replaces the first with level 3, and Bob's stands beside it.
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0]->getKey(), "Ann");
    EXPECT_EQ(friends[0]->getRequester().m_fields.getInt(4), 4);

    clanRequest(event("clanRequest", {{"leader", person("Lea", {{"clan", object({{"id", Amf(9)}})}})}}));
    clanRequest(event("clanRequest", {{"leader", person("Max", {{"clan", object({{"id", Amf(9)}})}})}}));
    auto clans = items<N::Request::Clan::ItemFrame>();
    // The key is the clan id, not the leader. Lea and Max both invite to clan 9, so the later
    // request wins.
    ASSERT_EQ(clans.size(), 1u);
    EXPECT_EQ(clans[0]->getClanId(), 9);
    EXPECT_EQ(clans[0]->getLeader().m_fields.getString(2), "Max");
    EXPECT_TRUE(clans[0]->getLeader().m_fields.getBool(15));  // shown as the leader

    // Removal goes by the same keys that govern replacement, the nick for friends and the clan id
    // for clans. Bob's request is left alone.
    gui->removeFriendRequest("Ann");
    gui->removeClanRequest(9);
    EXPECT_EQ(items<N::Request::Friend::ItemFrame>().size(), 1u);
    EXPECT_TRUE(items<N::Request::Clan::ItemFrame>().empty());
}

// ---- chat and gags ----------------------------------------------------------------------------

TEST_F(SocialEventsTest, ChatMessagesOfIgnoredSendersAreDropped) {
    data().m_ignoreList["Troll"] = true;
    postServerData(
        event("chatMessage", {{"from", Amf("Troll")}, {"msg", Amf("x")}, {"channel", Amf(kChatChannel)}}));
    // Dropping happens before anything is posted or shown: no kChatMessage on the bus and no line
    // in the tab, only the reply to the event.
    EXPECT_EQ(ids(), (std::vector<int>{BusEvent::kCommandReply}));
    EXPECT_TRUE(chatTab->getMessages().empty());

    postServerData(
        event("chatMessage", {{"from", Amf("Ann")}, {"msg", Amf("hi")}, {"channel", Amf(kChatChannel)}}));
    const auto posted = bus->of(BusEvent::kChatMessage);
    ASSERT_EQ(posted.size(), 1u);
    auto message = param<std::shared_ptr<ChatMessage>>(posted[0], "chatMessage");
    EXPECT_EQ(message->getMsg(), "hi");
    ASSERT_EQ(chatTab->getMessages().size(), 1u);
    EXPECT_EQ(chatTab->getMessages()[0], message);  // the event object itself
}

TEST_F(SocialEventsTest, GagsSetTheRecordAndWriteASystemLine) {
    struct Case {
        // Added to each failed check, since all cases share one loop and the line number alone
        // would not tell which one failed.
        const char* title;
        Amf event;
        // The send channel given to the selected tab before the event; the system line is written
        // to that channel.
        int channel;
        const char* line;  // empty: no line
    };
    // The period is in seconds: 5400 / 60 = 90 minutes, shown as "1 ч. 30 мин.". The reason part
    // is left off when none was sent. Order counts here: "unset" needs the gag set by the case
    // before it, and the final check after the loop reads the period of the last case.
    const std::vector<Case> cases = {
        {"set with a reason",
         event("gagSet", {{"period", Amf(5400)}, {"reason", Amf("spam")}, {"author", Amf("Mod")}}),
         kChatChannel, "На Вас наложили Заклинание тишины на 1 ч. 30 мин. Причина: spam"},
        {"set without a reason", event("gagSet", {{"period", Amf(5400)}}), kChatChannel,
         "На Вас наложили Заклинание тишины на 1 ч. 30 мин."},
        {"unset", event("gagUnset", {{"reason", Amf("ok")}}), kChatChannel,
         "С Вас снято Заклинание тишины, Вы снова можете общаться в чате. Причина: ok"},
        {"set on channel 0", event("gagSet", {{"period", Amf(60)}}), 0, ""},
    };
    for (const auto& c : cases) {
        chatTab->setSendChannel(c.channel);
        // The tab is shared by all cases and keeps its earlier lines, so each case counts from
        // where the last one stopped.
        const std::size_t before = chatTab->getMessages().size();
        bus->events.clear();
        postServerData(c.event);
        EXPECT_EQ(ids(), (std::vector<int>{BusEvent::kCommandReply})) << c.title;  // no 118
        const bool set = c.event.get("evt").toString() == "gagSet";
        EXPECT_EQ(data().m_gag.empty(), !set) << c.title;
        // Made into a string first, because comparing two const char* with == would compare
        // addresses rather than text.
        if (std::string(c.line).empty()) {
            EXPECT_EQ(chatTab->getMessages().size(), before) << c.title;
            continue;
        }
        ASSERT_EQ(chatTab->getMessages().size(), before + 1) << c.title;
        const auto& line = chatTab->getMessages().back();
        EXPECT_EQ(line->getMsg(), c.line) << c.title;
        EXPECT_EQ(line->getFrom(), "SYSTEM") << c.title;
        EXPECT_EQ(line->getChannel(), kChatChannel) << c.title;
    }
    // With send channel 0 there was no line to write, but the gag was still recorded: field 0
    // holds the last period, 60.
    EXPECT_EQ(data().m_gag.getInt(0), 60);
}

// ---- punishments and service events -----------------------------------------------------------

TEST_F(SocialEventsTest, PunishmentsComplaintsCalendarAndDragonBuffs) {
    // A leftover punishment under id 9. The event brings the complete list, so 9 must be gone
    // afterwards and not be merged with the new 3.
    data().m_punishments[9].setInt(1, 1);
    postServerData(event("punishmentInfo",
                         {{"punishments", object({{"3", object({{"id", Amf(3)}, {"type", Amf(4)}})}})}}));
    EXPECT_EQ(data().m_punishments.count(9), 0u);
    EXPECT_TRUE(user()->isInPrison());
    EXPECT_EQ(gui->getPrisonWindowUpdates(), 1);

    // With the server time fixed at 500, the stamp that the complaint gets in field 10 can be
    // compared exactly.
    setServerTime(500.0);
    bus->events.clear();
    postServerData(event("complaint", {{"key", Amf("k1")}, {"msg", Amf("first")}}));
    postServerData(event("complaint", {{"key", Amf("k1")}, {"msg", Amf("second")}}));
    ASSERT_EQ(data().m_complaints.count("k1"), 1u);
    // For a repeated key the first complaint stays and the second is ignored, the opposite of the
    // invitations, where the later one wins.
    EXPECT_EQ(data().m_complaints.at("k1").getString(5), "first");
    EXPECT_EQ(data().m_complaints.at("k1").getDouble(10), 500.0);

    // Two known entries with their "next" values in field 1. Of the diff's incoming entries, 1 is
    // known and goes from 10 to 11, while 7 is unknown and is not added. Entry 2 is listed as out
    // and removed, which leaves one entry.
    data().m_calendar[1].setInt(1, 10);
    data().m_calendar[2].setInt(1, 20);
    postServerData(
        event("calendarDiff", {{"calendarIn", object({{"1", object({{"id", Amf(1)}, {"next", Amf(11)}})},
                                                      {"7", object({{"id", Amf(7)}})}})},
                               {"calendarOut", Amf(std::vector<Amf>{Amf(2)})}}));
    ASSERT_EQ(data().m_calendar.size(), 1u);
    EXPECT_EQ(data().m_calendar.at(1).getInt(1), 11);

    data().m_dragon.addBuff(BuffData(object({{"id", Amf(4)}})));
    // Whatever seeding the buff may have queued is delivered now and then cleared, so the list
    // below holds only what the drop event caused.
    flush();
    bus->events.clear();
    postServerData(event("dropDragonBuff", {{"id", Amf(4)}}));
    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kDragonBuffsChanged, kCommandReply}));
}

TEST_F(SocialEventsTest, PunishmentsAndComplaintsGoldenLog) {
    postServerData(event("punishmentInfo", {{"punishments", object({})}}));
    postServerData(event("complaint", {{"key", Amf("k")}}));
    postServerData(event("complaint", {{"key", Amf("k")}}));
    postServerData(event("calendarDiff"));
    postServerData(event("actionDialog", {{"title", Amf("Подтвердите")}, {"token", Amf("t")}}));
    using namespace BusEvent;
    // Five events, nine ids. An empty punishment list and a calendar diff without content still
    // post their change. The second complaint repeats the key "k" and gives only its reply, which
    // explains the two kCommandReply in a row.
    EXPECT_EQ(ids(), (std::vector<int>{kPunishmentsChanged, kCommandReply, kAdminWindowSeen, kCommandReply,
                                       kCommandReply, kCalendarChanged, kCommandReply, kActionDialog,
                                       kCommandReply}));
    EXPECT_FALSE(user()->isInPrison());
    EXPECT_EQ(param<ActionDialog>(bus->of(kActionDialog).at(0), "data").m_fields.getString(0), "Подтвердите");
}

TEST_F(SocialEventsTest, TheServerWaitScreenDrivesTheLoaderAndTheActionFlag) {
    postServerData(event(
        "userAction",
        {{"action",
          object({{"title", Amf("Рыбалка")}, {"finishTime", Amf(90.0)}, {"userInterrupt", Amf(true)}})}}));
    EXPECT_TRUE(user()->isActionInProgress());
    EXPECT_TRUE(gui->isLoaderShown());
    // Refers to the request the GUI holds, so it is checked in full before the next event hides
    // the loader.
    const MainGUI::LoaderRequest& shown = gui->getLoaderRequest();
    EXPECT_EQ(shown.text, "Рыбалка");
    EXPECT_EQ(shown.seconds, 90.0);
    EXPECT_TRUE(shown.abortable);
    // The wait may be aborted, yet no callback is attached to the request: the two flags are
    // independent and both need checking.
    EXPECT_FALSE(shown.hasAbortCallback);
    EXPECT_TRUE(shown.keepOnTop);

    // An action that has a finish time but no title does not start a new wait; it ends the current
    // one, clearing the flag and hiding the loader.
    postServerData(event("userAction", {{"action", object({{"finishTime", Amf(5.0)}})}}));
    EXPECT_FALSE(user()->isActionInProgress());
    EXPECT_FALSE(gui->isLoaderShown());
    // Hiding again, with nothing shown, is harmless.
    postServerData(event("userAction"));
    EXPECT_FALSE(gui->isLoaderShown());
}

TEST_F(SocialEventsTest, ServerNotificationsByTheirTemplate) {
    // The table is keyed by "notificationId", and field 0 holds the template's type, which decides
    // what becomes of the event. The id 5 used first has no row and is dropped.
    AmfLongMap<Notification> table;
    table[1].m_fields[0] = std::string("quest");
    table[2].m_fields[0] = std::string("info");
    table[2].m_fields.setInt(8, 77);  // "preloaderId"
    World::getInstance()->setNotifications(std::move(table));

    postServerData(event("notification", {{"notificationId", Amf(5)}}));  // no template
    EXPECT_TRUE(notifications().empty());

    // This setting holds back quest notices. The same template goes through once the settings are
    // emptied, so the setting is consulted when the event arrives.
    data().m_globalSettings = object({{"hideQuestNote", Amf(true)}});
    postServerData(event("notification", {{"notificationId", Amf(1)}, {"description", Amf("d")}}));
    EXPECT_TRUE(notifications().empty());

    data().m_globalSettings = object({});
    postServerData(event("notification", {{"notificationId", Amf(1)}, {"description", Amf("Задание")}}));
    auto quests = items<N::Quests::ItemFrame>();
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0]->getDescription(), "Задание");
    EXPECT_EQ(quests[0]->getNotification().getString(0), "quest");

    postServerData(event("notification", {{"notificationId", Amf(2)}}));
    // A template with a "preloaderId" leads to a request for the location preloader, not to a
    // notice; the count stays at the one quest notice from before.
    EXPECT_EQ(gui->getLocationPreloaderRequest(), 77);
    EXPECT_EQ(notifications().size(), 1u);
}

// ---- item presets -----------------------------------------------------------------------------

class ItemPresetRepliesTest : public SocialEventsTest {
protected:
    // Builds a preset bag with the id in field 0 and the title in field 1, the same places where
    // the "id" and "title" of a server reply end up.
    static PropertyBag preset(int id, const std::string& title) {
        PropertyBag bag;
        bag.setInt(0, id);
        bag[1] = title;
        bag[2] = std::string("slots");
        return bag;
    }
};

TEST_F(ItemPresetRepliesTest, SaveFilesThePresetUnderTheServersId) {
    // The number the fixture's send will give back. The model keeps it as m_pendingPresetSeq and
    // accepts only a reply with the same "seq", so 40 is ignored below and 41 is taken.
    sendResult = 41;
    ASSERT_TRUE(user()->saveItemPreset(preset(0, "PvP"), false));
    postReply("saveItemPreset", object({{"seq", Amf(40)}, {"status", Amf(true)}, {"id", Amf(7)}}));
    EXPECT_EQ(data().m_pendingPresetSeq, 41);  // another request's reply: ignored

    bus->events.clear();
    postReply("saveItemPreset", object({{"seq", Amf(41)}, {"status", Amf(true)}, {"id", Amf(7)}}));
    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kItemPresetSaved, kCommandReply}));
    EXPECT_EQ(param<int>(bus->of(kItemPresetSaved).at(0), "id"), 7);
    // The preset was sent with id 0 and is filed under 7, the id from the reply. The reply has no
    // title, so "PvP" can only come from the pending preset kept since the request.
    ASSERT_EQ(data().m_itemPresets.count(7), 1u);
    EXPECT_EQ(data().m_itemPresets.at(7).getString(1), "PvP");
    EXPECT_EQ(data().m_pendingPresetSeq, 0);
    EXPECT_TRUE(data().m_pendingPreset.empty());
}

TEST_F(ItemPresetRepliesTest, FailedRepliesTakeTheFailurePath) {
    struct Case {
        const char* command;
        Amf reply;
        const char* process;
    };
    // A save needs both a true status and a non-zero id: the first case fails on id 0, the second
    // on its status despite id 7. For equip and remove the status alone decides.
    const std::vector<Case> cases = {
        {"saveItemPreset", object({{"seq", Amf(3)}, {"status", Amf(true)}, {"id", Amf(0)}}), "save"},
        {"saveItemPreset", object({{"seq", Amf(3)}, {"status", Amf(false)}, {"id", Amf(7)}}), "save"},
        {"equipItemPreset", object({{"seq", Amf(3)}, {"status", Amf(false)}}), "equip"},
        {"removeItemPreset", object({{"seq", Amf(3)}, {"status", Amf(false)}}), "remove"},
    };
    for (const auto& c : cases) {
        // Set again in each pass, because a failure clears the pending number; without a matching
        // 3 the next reply would be ignored as foreign.
        data().m_pendingPreset = preset(2, "B");
        data().m_pendingPresetSeq = 3;
        bus->events.clear();
        postReply(c.command, c.reply);
        const auto failed = bus->of(BusEvent::kItemPresetFailed);
        ASSERT_EQ(failed.size(), 1u) << c.command;
        EXPECT_EQ(param<std::string>(failed[0], "process"), c.process);
        EXPECT_EQ(data().m_pendingPresetSeq, 0) << c.command;
        EXPECT_TRUE(data().m_itemPresets.empty()) << c.command;
    }
}

TEST_F(ItemPresetRepliesTest, EquipAndRemoveCommitThePendingPreset) {
    // Only the pending number is needed here, since an equip reply brings its own preset, which is
    // filed under the id it carries, 3.
    data().m_itemPresets[2] = preset(2, "B");
    data().m_pendingPresetSeq = 5;
    postReply("equipItemPreset", object({{"seq", Amf(5)},
                                         {"status", Amf(true)},
                                         {"preset", object({{"id", Amf(3)}, {"title", Amf("C")}})}}));
    ASSERT_EQ(data().m_itemPresets.count(3), 1u);
    EXPECT_EQ(data().m_itemPresets.at(3).getString(1), "C");

    // The remove reply names no preset. That it was number 2 is known only from the pending preset
    // that removeItemPreset left behind.
    sendResult = 6;
    ASSERT_TRUE(user()->removeItemPreset(preset(2, "B")));
    postReply("removeItemPreset", object({{"seq", Amf(6)}, {"status", Amf(true)}}));
    EXPECT_EQ(data().m_itemPresets.count(2), 0u);
    using namespace BusEvent;
    // The recorder was not cleared in between, so the list spans both replies: the equip's pair
    // first, then the removal's.
    EXPECT_EQ(ids(), (std::vector<int>{kItemPresetFiled, kCommandReply, kItemPresetRemoved, kCommandReply}));
    EXPECT_EQ(param<int>(bus->of(kItemPresetFiled).at(0), "id"), 3);
    EXPECT_EQ(param<int>(bus->of(kItemPresetRemoved).at(0), "id"), 2);
}

}  // namespace
