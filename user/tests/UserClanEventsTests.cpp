/*
 * Feeds server clan events into the player's model and checks two results of each: what the clan
 * record holds afterwards and which bus notices went out, in which order. The fixture fills a clan
 * with members and one ally, then starts a recorder; a test posts events with postServerData,
 * reads the live record through clan() and member(), and compares ids() with the expected log. In
 * these logs an event's own notices come first and kCommandReply closes it, so an ignored event
 * shows as a lone reply. The recorder keeps adding up until its events are cleared, which is why
 * the longer tests compare one list for the whole sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "modules/notifications/NotificationKinds.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;
namespace N = Modules::Notifications;

constexpr int kOwnClan = 7;
constexpr int kAllyClan = 5;

/// The player Cid in clan 7 with the members Cid, Ann and Bob, an allied clan 5 with the member
/// Eve, and the bus ids of the clan family recorded.
class ClanEventsTest : public qm::test::UserTablesFixture {
protected:
    // The clan is filled first and the recorder is created last, so nothing done during the
    // filling can turn up in ids().
    void SetUp() override {
        UserTablesFixture::SetUp();
        data().name = "Cid";
        ClanVO& clan = data().m_clan;
        clan.setId(kOwnClan);
        for (const char* nick : {"Cid", "Ann", "Bob"}) clan.addMember(BaseUser(person(nick)));
        AmfLongMap<Alliancer> allies;
        // The map key and the "id" inside the record are the same number, and later lookups such
        // as findAllyMember("Eve", 5) name the ally by it.
        allies[kAllyClan] = Alliancer(object(
            {{"id", kAllyClan}, {"clanAllianceId", Amf("A5")}, {"members", object({{"1", person("Eve")}})}}));
        // The clan's own alliance id is not set here by hand. The first test still reads "A5", the
        // id carried by this single ally, so changing the ally's "clanAllianceId" changes that
        // expectation too.
        clan.setAlliance(allies);
        using namespace BusEvent;
        // A notice whose id is not in this list does not appear in ids(). A new clan notice has to
        // be added here before a test can expect it, or can prove that it was not sent.
        // kRepRankReached belongs to the list because clan instance attributes can raise it.
        bus = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{kCommandReply,
                                                                                 kRepRankReached,
                                                                                 kClanAllianceRequested,
                                                                                 kClanAllianceRequestDeclined,
                                                                                 kClanExactionAdded,
                                                                                 kClanExactionDeclined,
                                                                                 kClanInfoChanged,
                                                                                 kClanItemChanged,
                                                                                 kClanItemDropped,
                                                                                 kClanMemberChanged,
                                                                                 kClanMemberRemoved,
                                                                                 kClanMemberOnline,
                                                                                 kClanMemberOffline,
                                                                                 kClanMemberUpdated,
                                                                                 kClanLeft,
                                                                                 kClanWarDeclared,
                                                                                 kClanWarStarted,
                                                                                 kClanWarFinished,
                                                                                 kClanLeaderVoteStarted,
                                                                                 kClanLeaderVoteResult,
                                                                                 kClanRoleChanged,
                                                                                 kClanRoleRemoved,
                                                                                 kClanWarScoreUpdated,
                                                                                 kClanInstanceAttrsChanged});
    }

    // The title is derived from the id, so clanSummary(4) is "Clan 4" and a test can tell by the
    // title which clan arrived. Without a second argument the alliance id is sent as an empty
    // string, not left out.
    static Amf clanSummary(int id, const std::string& allianceId = std::string()) {
        return object(
            {{"id", id}, {"title", Amf("Clan " + std::to_string(id))}, {"clanAllianceId", Amf(allianceId)}});
    }
    static ClanVO& clan() { return data().m_clan; }
    // Null when no clan member has the nick. Checks look the member up again after an event
    // instead of keeping the pointer, because an event may change the member list.
    static const BaseUser* member(const std::string& nick) { return clan().findMember(nick); }
    /// The ids of the clan's sent ("my") or received ("toMe") alliance requests.
    static std::vector<int> requestIds(bool sent) {
        std::vector<int> out;
        const PropertyBag& requests = clan().getClanAllianceRequests();
        // Slot 0 of the request bag is the "my" table and slot 1 the "toMe" table. The ids come
        // out in the order of the map, and a table without entries gives an empty vector.
        for (const auto& entry : requests.get<AmfLongMap<ClanChatData>>(sent ? 0 : 1))
            out.push_back(entry.second.m_fields.getInt(0));
        return out;
    }
};

// ---- clan info and the alliance table ---------------------------------------------------------

TEST_F(ClanEventsTest, ClanInfoTakesThePresentFieldsAndKeepsTheAllianceWithoutOne) {
    // Set beforehand to a value other than zero, so that the check below can tell a field kept
    // from a field reset by an event that does not mention it.
    clan().setDissolveTime(9.0);
    // Money travels as an object keyed by currency: key "1" is read back through getMoney (500)
    // and key "2" through getReal (6). The limits use the same keys, so their "1" comes back as
    // getGame (40).
    postServerData(event("clanInfo", {{"clanChestSize", Amf(30)},
                                      {"money", object({{"1", 500}, {"2", 6}})},
                                      {"leaderVoteStarted", Amf(true)},
                                      {"clanWarWanted", Amf(2.5)},
                                      {"limits", object({{"money", object({{"1", 40}})}})}}));
    EXPECT_EQ(clan().getClanChestSize(), 30);
    EXPECT_EQ(clan().getMoney(), 500);
    EXPECT_EQ(clan().getReal(), 6);
    EXPECT_TRUE(clan().getLeaderVoteStarted());
    EXPECT_DOUBLE_EQ(clan().getClanWarWanted(), 2.5);
    EXPECT_EQ(clan().getLimits().get<Money>(0).getGame(), 40);
    EXPECT_DOUBLE_EQ(clan().getDissolveTime(), 9.0);  // absent: unchanged
    // No "alliance" in the event means no change, so the ally from SetUp and the id "A5" survive.
    // An empty alliance object is a different message and clears both, as the "left" case of the
    // next test shows.
    EXPECT_EQ(clan().getAlliance().size(), 1u);
    EXPECT_EQ(clan().getClanAllianceId(), "A5");

    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kClanInfoChanged, kCommandReply}));
    const EventParams info = bus->of(kClanInfoChanged).at(0);
    // The flag tells listeners where the clan data came from: false for a clanInfo event, true
    // when the clan arrives inside a userInfo event.
    EXPECT_FALSE(param<bool>(info, "userInfo"));
    EXPECT_TRUE(param<bool>(info, "leaderVoteStarted"));
}

TEST_F(ClanEventsTest, ClanInfoAllianceSetsTheAllianceIdOnlyWhileEmpty) {
    struct Case {
        const char* name;
        std::string allianceIdBefore;
        Amf alliance;
        std::string allianceIdAfter;
        std::vector<int> sentRequestsAfter;
        std::size_t allies;
    };
    // In "joined" the keys come as 9 then 3, yet clan 3 gives the id "X3" and its request is
    // dropped, leaving {9} although clan 9 is an ally as well. In "held" no id is taken over, so
    // the request to clan 3 stays. In "left" the empty object clears the allies and the id but
    // leaves both requests.
    const Case cases[] = {
        // The first ally (lowest id) gives the id; the request sent to that clan is answered.
        {"joined", "", object({{"9", clanSummary(9, "X9")}, {"3", clanSummary(3, "X3")}}), "X3", {9}, 2},
        // An id already held stays, unlike the rule of a full clan record.
        {"held", "OLD", object({{"3", clanSummary(3, "X3")}}), "OLD", {3, 9}, 1},
        {"left", "OLD", object({}), "", {3, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one clan, so the requests left by the case before must go first;
        // otherwise its remaining request to clan 9 would already be there when this case files
        // its own two.
        clan().setClanAllianceRequests(PropertyBag());
        clan().setClanAllianceId(c.allianceIdBefore);
        clan().addAllianceRequest("my", ClanChatData(clanSummary(3)));
        clan().addAllianceRequest("my", ClanChatData(clanSummary(9)));
        // Cleared right before the event, so the comparison of ids() below covers this case alone.
        bus->events.clear();
        postServerData(event("clanInfo", {{"alliance", c.alliance}}));
        EXPECT_EQ(clan().getClanAllianceId(), c.allianceIdAfter);
        EXPECT_EQ(requestIds(true), c.sentRequestsAfter);
        EXPECT_EQ(clan().getAlliance().size(), c.allies);
        EXPECT_EQ(ids(), (std::vector<int>{BusEvent::kClanInfoChanged, BusEvent::kCommandReply}));
    }
}

// ---- members ----------------------------------------------------------------------------------

TEST_F(ClanEventsTest, MemberInfoAndRemovalGoldenLog) {
    // Dan starts as an exaction, not a member. The clanMemberInfo event for him has to do two
    // things: append him to the members and take him off the exaction list.
    clan().addExaction(BaseUser(person("Dan")));
    postServerData(event("clanMemberInfo", {{"nick", Amf("Ann")}, {"level", Amf(12)}}));
    postServerData(event("clanMemberInfo", {{"nick", Amf("Dan")}, {"level", Amf(3)}}));
    // Three members from SetUp plus Dan make four. Ann was already listed, so her event changed
    // her level in place and added no second entry. The size is asserted because back() is read
    // further down.
    ASSERT_EQ(clan().getMembers().size(), 4u);
    // Members are read by slot number in these tests: slot 2 is the nick, slot 4 the level and
    // slot 15 the leader flag.
    EXPECT_EQ(member("Ann")->m_fields.getInt(4), 12);
    EXPECT_EQ(clan().getMembers().back().m_fields.getString(2), "Dan");
    EXPECT_TRUE(clan().getClanExactions().empty());
    EXPECT_EQ(param<BaseUser>(bus->of(BusEvent::kClanMemberChanged).at(1), "user").m_fields.getString(2),
              "Dan");

    // Removing a known nick takes the member out and sends the notice with the nick. For an
    // unknown nick nothing is removed, and the reply is the only trace of the event.
    postServerData(event("clanMemberRemoved", {{"nick", Amf("Bob")}}));
    postServerData(event("clanMemberRemoved", {{"nick", Amf("Zed")}}));  // unknown: no 185
    EXPECT_EQ(member("Bob"), nullptr);
    EXPECT_EQ(param<std::string>(bus->of(BusEvent::kClanMemberRemoved).at(0), "nick"), "Bob");
    // The player's own removal ends the clan: 189, not 185.
    postServerData(event("clanMemberRemoved", {{"nick", Amf("Cid")}}));
    // Id 0 stands for having no clan. Ann and Dan were still members before this event, so the
    // empty list shows that the whole record was reset, not just the player's own entry.
    EXPECT_EQ(clan().getId(), 0);
    EXPECT_TRUE(clan().getMembers().empty());

    using namespace BusEvent;
    // The two replies in a row belong to Bob and Zed: the first closes Bob's removal, the second
    // is all that Zed's event left behind.
    EXPECT_EQ(ids(),
              (std::vector<int>{kClanMemberChanged, kCommandReply, kClanMemberChanged, kCommandReply,
                                kClanMemberRemoved, kCommandReply, kCommandReply, kClanLeft, kCommandReply}));
}

TEST_F(ClanEventsTest, MemberPresenceReachesAlliedMembersAndIsAlwaysTold) {
    // Presence is kept in two slots of the member: 16 is the online flag and 18 the area id. The
    // event carries "clanId" even for the player's own clan.
    postServerData(
        event("clanMemberOnline", {{"nick", Amf("Ann")}, {"areaId", Amf(14)}, {"clanId", Amf(kOwnClan)}}));
    EXPECT_TRUE(member("Ann")->m_fields.getBool(16));
    EXPECT_EQ(member("Ann")->m_fields.getInt(18), 14);
    // Not a member of the clan: the allied clan named by "clanId" is searched.
    postServerData(
        event("clanMemberOnline", {{"nick", Amf("Eve")}, {"areaId", Amf(8)}, {"clanId", Amf(kAllyClan)}}));
    // An ally's member is found by nick and clan id together. The pointer is asserted before use,
    // because a failed search gives null and the checks below read through it.
    const BaseUser* eve = clan().findAllyMember("Eve", kAllyClan);
    ASSERT_NE(eve, nullptr);
    EXPECT_TRUE(eve->m_fields.getBool(16));
    EXPECT_EQ(eve->m_fields.getInt(18), 8);
    // Found nowhere: still told.
    postServerData(
        event("clanMemberOnline", {{"nick", Amf("Zed")}, {"areaId", Amf(2)}, {"clanId", Amf(99)}}));
    postServerData(event("clanMemberOffline", {{"nick", Amf("Eve")}, {"clanId", Amf(kAllyClan)}}));
    // Read without a null check, since Eve was found by the same search above and going offline
    // does not take her out of the allied clan.
    EXPECT_FALSE(clan().findAllyMember("Eve", kAllyClan)->m_fields.getBool(16));

    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kClanMemberOnline, kCommandReply, kClanMemberOnline, kCommandReply,
                                       kClanMemberOnline, kCommandReply, kClanMemberOffline, kCommandReply}));
    // The third online notice is Zed's. No record of him exists, so nick, clan 99 and area 2 can
    // only come from the event itself. Member updates behave differently: there an unknown
    // member's area is told as 0.
    const EventParams zed = bus->of(kClanMemberOnline).at(2);
    EXPECT_EQ(param<std::string>(zed, "nick"), "Zed");
    EXPECT_EQ(param<int>(zed, "clanId"), 99);
    EXPECT_EQ(param<int>(zed, "areaId"), 2);
    EXPECT_EQ(param<int>(bus->of(kClanMemberOffline).at(0), "clanId"), kAllyClan);
}

TEST_F(ClanEventsTest, MemberUpdatesTakeThePresentFieldsAndTellTheMembersValues) {
    // The first update sets the area alone and the second sets the role, the authority and the
    // vote. Splitting them shows that a later event without "areaId" does not wipe the area.
    postServerData(
        event("clanMemberUpdated", {{"nick", Amf("Ann")}, {"clanId", Amf(kOwnClan)}, {"areaId", Amf(3)}}));
    postServerData(event("clanMemberUpdated", {{"nick", Amf("Ann")},
                                               {"clanId", Amf(kOwnClan)},
                                               {"clanRoleId", Amf("officer")},
                                               {"voteAuthority", Amf(2)},
                                               {"vote", object({{"nick", "Bob"}})}}));
    // Clan 4 is neither the player's clan nor the ally, so the search finds nobody. The notice is
    // still sent.
    postServerData(
        event("clanMemberUpdated", {{"nick", Amf("Zed")}, {"clanId", Amf(4)}, {"areaId", Amf(6)}}));
    const PropertyBag& ann = member("Ann")->m_fields;
    EXPECT_EQ(ann.getInt(18), 3);  // kept from the first update
    EXPECT_EQ(ann.getString(34), "officer");
    EXPECT_EQ(ann.getInt(36), 2);
    // Slot 35 holds a Vote record of its own, with the chosen nick in slot 1; slot 34 is the role
    // id and slot 36 the vote authority.
    EXPECT_EQ(ann.get<BaseUser::Vote>(35).m_fields.getString(1), "Bob");

    const auto updates = bus->of(BusEvent::kClanMemberUpdated);
    ASSERT_EQ(updates.size(), 3u);
    // The second event had no "areaId", yet its notice says 3. The values are therefore read from
    // the member after the update has been applied, not copied from the event.
    EXPECT_EQ(param<int>(updates[1], "areaId"), 3);
    EXPECT_EQ(param<std::string>(updates[1], "clanRoleId"), "officer");
    EXPECT_EQ(param<int>(updates[1], "voteAuthority"), 2);
    // Nobody found: the event's nick and clan, the member's values empty.
    EXPECT_EQ(param<std::string>(updates[2], "nick"), "Zed");
    EXPECT_EQ(param<int>(updates[2], "clanId"), 4);
    // The event did carry area 6, but with no member to read from the notice falls back to 0. A
    // listener cannot take this 0 for a real area.
    EXPECT_EQ(param<int>(updates[2], "areaId"), 0);
    EXPECT_EQ(param<std::string>(updates[2], "clanRoleId"), "");
    EXPECT_EQ(param<int>(updates[2], "voteAuthority"), 0);
}

TEST_F(ClanEventsTest, LeaderVoteStartsAndEndsWithTheNewLeader) {
    postServerData(event("clanLeaderVoteStarted",
                         {{"leaderVoteStarted", Amf(true)}, {"leaderVoteStartTime", Amf(50.0)}}));
    EXPECT_TRUE(clan().getLeaderVoteStarted());
    EXPECT_DOUBLE_EQ(clan().getLeaderVoteStartTime(), 50.0);
    // Bob votes for Ann before the result arrives, so that the check of his vote below sees it
    // being cleared and not merely never set.
    postServerData(
        event("clanMemberUpdated",
              {{"nick", Amf("Bob")}, {"clanId", Amf(kOwnClan)}, {"vote", object({{"nick", "Ann"}})}}));

    // The flags sent here contradict the outcome: the old leader comes with "leader" true and the
    // new one without it. The handler has to set both itself, so Cid ends as false and Ann as
    // true, while the other fields, such as level 20, are taken as sent.
    postServerData(event("clanLeaderVoteResult", {{"oldLeader", person("Cid", {{"leader", Amf(true)}})},
                                                  {"newLeader", person("Ann", {{"level", Amf(20)}})}}));
    EXPECT_EQ(clan().getLeaderNick(), "Ann");
    EXPECT_FALSE(member("Cid")->m_fields.getBool(15));
    EXPECT_TRUE(member("Ann")->m_fields.getBool(15));
    EXPECT_EQ(member("Ann")->m_fields.getInt(4), 20);
    // The Vote record is still readable after the result but names nobody. The flag of a running
    // vote is dropped together with it.
    EXPECT_EQ(member("Bob")->m_fields.get<BaseUser::Vote>(35).m_fields.getString(1), "");
    EXPECT_FALSE(clan().getLeaderVoteStarted());
    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kClanLeaderVoteStarted, kCommandReply, kClanMemberUpdated,
                                       kCommandReply, kClanLeaderVoteResult, kCommandReply}));
}

// ---- roles, chest, exactions and the end of the clan ------------------------------------------

TEST_F(ClanEventsTest, RolesChestExactionsAndDissolvingGoldenLog) {
    postServerData(
        event("clanRoleInfo",
              {{"id", Amf("r1")}, {"title", Amf("Казначей")}, {"permissions", object({{"chest", true}})}}));
    // The same id arrives again with another title and no permissions. The roles are keyed by id,
    // so the entry is renamed and no second one appears.
    postServerData(event("clanRoleInfo", {{"id", Amf("r1")}, {"title", Amf("Страж")}}));
    ASSERT_EQ(clan().getRoles().size(), 1u);
    EXPECT_EQ(clan().getRoles().at("r1").m_fields.getString(1), "Страж");
    // This is the notice of the first event, read after the rename. It still carries the first
    // title, so it holds the values of its own moment and does not follow the role table.
    const EventParams role = bus->of(BusEvent::kClanRoleChanged).at(0);
    EXPECT_EQ(param<std::string>(role, "id"), "r1");
    EXPECT_EQ(param<std::string>(role, "title"), "Казначей");
    EXPECT_TRUE(param<AmfMap<bool>>(role, "permissions").at("chest"));
    postServerData(event("clanRoleRemoved", {{"id", Amf("r1")}}));
    EXPECT_TRUE(clan().getRoles().empty());
    EXPECT_EQ(param<std::string>(bus->of(BusEvent::kClanRoleRemoved).at(0), "id"), "r1");

    // The item is filed under its string id, not under its template number 5, and the drop event
    // below needs nothing but that id.
    postServerData(event("clanItemInfo", {{"id", Amf("i9")}, {"itemTplId", Amf(5)}}));
    EXPECT_EQ(clan().getItems().count("i9"), 1u);
    postServerData(event("clanItemDrop", {{"id", Amf("i9")}}));
    EXPECT_TRUE(clan().getItems().empty());

    // The same nick twice is listed once; each event is told with its user.
    postServerData(event("clanExaction", {{"nick", Amf("Dan")}}));
    postServerData(event("clanExaction", {{"nick", Amf("Dan")}}));
    EXPECT_EQ(clan().getClanExactions().size(), 1u);
    // The nick was announced twice but listed once, so a single decline empties the list.
    postServerData(event("clanExactionDeclined", {{"nick", Amf("Dan")}}));
    EXPECT_TRUE(clan().getClanExactions().empty());
    // The user is read from the notice after the exaction has left the list. The notice must
    // therefore bring the user along, because a listener could no longer look him up in the clan.
    EXPECT_EQ(
        param<BaseUser>(bus->of(BusEvent::kClanExactionDeclined).at(0), "exactionUser").m_fields.getString(2),
        "Dan");

    // The event has no fields. It ends the clan the same way as the player's own removal does: the
    // id becomes 0 and kClanLeft is sent.
    postServerData(event("clanDissolved"));
    EXPECT_EQ(clan().getId(), 0);

    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kClanRoleChanged, kCommandReply, kClanRoleChanged, kCommandReply,
                                       kClanRoleRemoved, kCommandReply, kClanItemChanged, kCommandReply,
                                       kClanItemDropped, kCommandReply, kClanExactionAdded, kCommandReply,
                                       kClanExactionAdded, kCommandReply, kClanExactionDeclined,
                                       kCommandReply, kClanLeft, kCommandReply}));
}

// ---- wars -------------------------------------------------------------------------------------

TEST_F(ClanEventsTest, WarsOfTheClanAndOfItsAllies) {
    // A wish for war is set first, so that the declaration can be seen to withdraw it: 3.0 becomes
    // 0 as soon as the start time is known.
    clan().setClanWarWanted(3.0);
    postServerData(event("clanWarDeclared", {{"clanWarStartTime", Amf(100.0)}}));
    EXPECT_DOUBLE_EQ(clan().getClanWarStartTime(), 100.0);
    EXPECT_DOUBLE_EQ(clan().getClanWarWanted(), 0.0);

    // An ally's war replaces the allies but leaves the clan's own war alone.
    const Amf allyAtWar =
        object({{"id", kAllyClan}, {"clanAllianceId", Amf("A5")}, {"inWar", clanSummary(41)}});
    // "alliancer" says whose war this is. With clan 5 named there, opponent 40 is not taken as the
    // clan's own; the ally's opponent comes from "inWar" inside the alliance table. The two
    // numbers, 40 and 41, differ to show which source was used.
    postServerData(event("clanWarStarted", {{"alliancer", Amf(kAllyClan)},
                                            {"oppClan", clanSummary(40)},
                                            {"alliance", object({{"5", allyAtWar}})}}));
    EXPECT_EQ(clan().getInWar().getId(), 0);
    EXPECT_FALSE(clan().isAtWar());
    EXPECT_TRUE(clan().isAllyInWarWith(41));

    // Without "alliancer" the war is the clan's own, and opponent 40 is taken over and marked as
    // war opponent. The event's alliance table again replaces the old one, now with two allies.
    postServerData(
        event("clanWarStarted", {{"clanWarFinishTime", Amf(900.0)},
                                 {"oppClan", clanSummary(40)},
                                 {"alliance", object({{"2", clanSummary(2, "A2")}, {"5", allyAtWar}})}}));
    EXPECT_EQ(clan().getInWar().getId(), 40);
    EXPECT_TRUE(clan().getInWar().getWarOpponent());
    EXPECT_TRUE(clan().isAtWar());
    EXPECT_DOUBLE_EQ(clan().getClanWarFinishTime(), 900.0);
    EXPECT_EQ(clan().getAlliance().size(), 2u);
    // The first ally, clan 2, gives the alliance id even though "A5" was already held. A clanInfo
    // event would have kept the held id, so the two paths must not be merged without keeping this
    // difference.
    EXPECT_EQ(clan().getClanAllianceId(), "A2");

    // Scores are keyed by clan id: 7 is the player's clan and gets 11, 40 is the current opponent
    // and gets 4. The 99 for clan 3 has no place to go and changes neither. The opponent must
    // already be known, so the war has to start first.
    postServerData(event("clanWarScoreUpdated", {{"score", object({{"7", 11}, {"40", 4}, {"3", 99}})}}));
    EXPECT_EQ(clan().getScore(), 11);
    EXPECT_EQ(clan().getInWar().getScore(), 4);

    // An ally's war ending clears only that ally.
    postServerData(event("clanWarFinished", {{"alliancer", Amf(kAllyClan)}}));
    EXPECT_FALSE(clan().isAllyInWarWith(41));
    EXPECT_EQ(clan().getInWar().getId(), 40);
    EXPECT_TRUE(clan().isAtWar());

    // Again no "alliancer", so the clan's own war ends. The opponent goes back to id 0 and loses
    // its mark, and the start time 100 set by the declaration returns to 0.
    postServerData(event("clanWarFinished", {{"winner", clanSummary(kOwnClan)}}));
    EXPECT_EQ(clan().getInWar().getId(), 0);
    EXPECT_FALSE(clan().getInWar().getWarOpponent());
    EXPECT_FALSE(clan().isAtWar());
    EXPECT_DOUBLE_EQ(clan().getClanWarStartTime(), 0.0);

    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kClanWarDeclared, kCommandReply, kClanWarStarted, kCommandReply,
                                       kClanWarStarted, kCommandReply, kClanWarScoreUpdated, kCommandReply,
                                       kClanWarFinished, kCommandReply, kClanWarFinished, kCommandReply}));
}

// ---- instance attributes and clan reputation ranks --------------------------------------------

TEST_F(ClanEventsTest, InstanceAttributesReportTheClanRankReached) {
    // "glory" counts for clan reputation 1 (ranks at 100, 200, 300); "fame" for reputation 2,
    // which is not a clan reputation.
    AmfLongMap<Reputation> reputations;
    // Slot 0 is the reputation's id, slot 2 the name of the attribute that feeds it, and slot 9
    // marks it as a clan reputation. The second record leaves slot 9 unset, and that alone keeps
    // "fame" from reporting a rank.
    reputations[1].m_fields.setInt(0, 1);
    reputations[1].m_fields[2] = std::string("glory");
    reputations[1].m_fields[9] = true;
    reputations[2].m_fields.setInt(0, 2);
    reputations[2].m_fields[2] = std::string("fame");
    store(&World::setReputations, std::move(reputations));
    // The ranks are given as 12, 10, 11, so the result may not depend on the order in which they
    // arrive. Rank 20 needs just 10 fame: the 50 sent below would pass it if "fame" counted for
    // the clan.
    store(&World::setReputationRanks,
          ReputationRanks::readFromAmf(
              object({{"12", object({{"id", 12}, {"attrValue", 300}, {"reputationId", 1}})},
                      {"10", object({{"id", 10}, {"attrValue", 100}, {"reputationId", 1}})},
                      {"11", object({{"id", 11}, {"attrValue", 200}, {"reputationId", 1}})},
                      {"20", object({{"id", 20}, {"attrValue", 10}, {"reputationId", 2}})}})));

    struct Case {
        const char* name;
        Amf attrs;
        std::vector<int> ranks;  // the 150s, in order
    };
    // The amounts add up over the cases, so their order matters. Glory goes 50, 250, 350, 450. At
    // 250 it has passed both 100 and 200, and only the higher rank, 11, is told. At 350 it passes
    // 300 and gives rank 12; at 450 there is nothing further to reach.
    const Case cases[] = {
        {"below the first rank", object({{"glory", 50}}), {}},
        {"two thresholds at once", object({{"glory", 200}}), {11}},
        {"beyond the highest the first time", object({{"glory", 100}}), {12}},
        {"beyond the highest again", object({{"glory", 100}}), {}},
        {"not a clan reputation", object({{"fame", 50}}), {}},
        {"no reputation", object({{"stones", 5}}), {}},
    };
    using namespace BusEvent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Amf source = c.attrs;
        // The attributes sit at the top level of the event, right beside "evt", so the handler has
        // to tell the event's name from the attributes it should add.
        source["evt"] = Amf("clanInstanceAddAttr");
        postServerData(source);
        // A rank notice, if there is one, comes before the attribute notice, and the reply comes
        // last.
        std::vector<int> expected(c.ranks.size(), kRepRankReached);
        expected.push_back(kClanInstanceAttrsChanged);
        expected.push_back(kCommandReply);
        EXPECT_EQ(ids(), expected);
        std::vector<int> ranks;
        for (const auto& params : bus->of(kRepRankReached)) ranks.push_back(param<int>(params, "repRankId"));
        EXPECT_EQ(ranks, c.ranks);
        bus->events.clear();
    }
    // The four glory amounts 50, 200, 100 and 100 give 450. Fame is stored as well, although it
    // never raised a rank notice.
    EXPECT_DOUBLE_EQ(clan().getAttr("glory"), 450.0);
    EXPECT_DOUBLE_EQ(clan().getAttr("fame"), 50.0);

    // Several attributes in one event, each applied; one 386 at the end.
    clan().setInstanceAttrs(AmfMap<double>());
    // The attributes were emptied before, so glory goes from 0 to 150 and reaches rank 10, which
    // the cases above jumped over. Fame passes 10 here too and still reports nothing.
    postServerData(event("clanInstanceAddAttr", {{"glory", Amf(150)}, {"alpha", Amf(1)}, {"fame", Amf(20)}}));
    EXPECT_EQ(ids(), (std::vector<int>{kRepRankReached, kClanInstanceAttrsChanged, kCommandReply}));
    EXPECT_EQ(param<int>(bus->of(kRepRankReached).at(0), "repRankId"), 10);
    EXPECT_DOUBLE_EQ(clan().getAttr("alpha"), 1.0);
    EXPECT_DOUBLE_EQ(clan().getAttr("fame"), 20.0);
}

// ---- alliance requests and clan invitations ---------------------------------------------------

TEST_F(ClanEventsTest, AllianceRequestsSentAndReceived) {
    // Sent by the player's own clan: filed, no notification.
    postServerData(event("clanAllianceRequest", {{"from", clanSummary(kOwnClan)}, {"to", clanSummary(3)}}));
    // A request is filed under the other clan: the sent one under its "to" clan, here 3, and the
    // received one below under its "from" clan, 4.
    EXPECT_EQ(requestIds(true), (std::vector<int>{3}));
    EXPECT_TRUE(items<N::ClanAlliance::ItemFrame>().empty());

    postServerData(
        event("clanAllianceRequest", {{"from", clanSummary(4, "A4")}, {"to", clanSummary(kOwnClan)}}));
    EXPECT_EQ(requestIds(false), (std::vector<int>{4}));
    const auto alliances = items<N::ClanAlliance::ItemFrame>();
    ASSERT_EQ(alliances.size(), 1u);
    EXPECT_EQ(alliances[0]->getAlliance().m_fields.getInt(0), 4);
    EXPECT_EQ(alliances[0]->getAlliance().m_fields.getString(1), "Clan 4");
    // Index 1, because the clan's own request was announced on the bus as well. The list of
    // notifications makes the difference between the two directions, not the bus.
    const EventParams request = bus->of(BusEvent::kClanAllianceRequested).at(1);
    EXPECT_EQ(param<ClanChatData>(request, "from").m_fields.getInt(0), 4);
    EXPECT_EQ(param<ClanChatData>(request, "to").m_fields.getInt(0), kOwnClan);

    // Clan 3 declined ours; then we declined clan 4's.
    postServerData(
        event("clanAllianceRequestDeclined", {{"from", clanSummary(3)}, {"to", clanSummary(kOwnClan)}}));
    // In a decline "from" is the clan that says no. Clan 3 as sender removes the request we sent
    // to it and leaves the received one alone; our own clan as sender removes the request received
    // from clan 4.
    EXPECT_TRUE(requestIds(true).empty());
    EXPECT_EQ(requestIds(false), (std::vector<int>{4}));
    postServerData(
        event("clanAllianceRequestDeclined", {{"from", clanSummary(kOwnClan)}, {"to", clanSummary(4)}}));
    EXPECT_TRUE(requestIds(false).empty());

    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kClanAllianceRequested, kCommandReply, kClanAllianceRequested,
                                       kCommandReply, kClanAllianceRequestDeclined, kCommandReply,
                                       kClanAllianceRequestDeclined, kCommandReply}));
}

TEST_F(ClanEventsTest, ClanInvitationsReachTheNotificationList) {
    // The leader is sent without a leader flag, yet slot 15 is expected to be true in the
    // notification, so the flag must be set on the way. The clan id 12 is nested in the leader's
    // own "clan" object.
    const Amf leader = person("Lea", {{"clan", object({{"id", 12}})}});
    postServerData(event("clanRequest", {{"leader", leader}}));
    postServerData(event("clanRequest", {{"leader", leader}}));  // the same clan: replaces
    const auto requests = items<N::Request::Clan::ItemFrame>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->getClanId(), 12);
    EXPECT_TRUE(requests[0]->getLeader().m_fields.getBool(15));
    // An invitation changes nothing in the player's clan, so none of the recorded clan ids is sent
    // and just the two replies remain.
    EXPECT_EQ(ids(), (std::vector<int>{BusEvent::kCommandReply, BusEvent::kCommandReply}));
}

}  // namespace
