// Parties and raids of the double: who may make, invite, join, leave and dissolve, what every
// member hears, and the group's chat.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

// The time at which commands run unless a test passes another; invitations are aged by adding
// seconds to it.
constexpr double kGroupNow = 1.7e9;

/// Characters 1..n ("P1", ...), all online unless taken offline.
class World : public CharacterWorld {
public:
    // nicks() is static because it is called to build the base class, before there is an object to
    // call a member on.
    explicit World(int n) : CharacterWorld(nicks(n)) {}
    // The default time is what lets a test leave the clock out; those about expiry pass their own.
    CommandCall run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args = {},
                    double now = kGroupNow) {
        // The base must be named: this run() hides the inherited one, and an unqualified call
        // would come back here without end.
        return CharacterWorld::run(uid, cmd, args, now);
    }

private:
    // Counts from 1 so that the number in a nick is the character's uid: P3 is uid 3. The tests
    // use the two interchangeably.
    static std::vector<std::string> nicks(int n) {
        std::vector<std::string> out;
        for (int uid = 1; uid <= n; ++uid) out.push_back("P" + std::to_string(uid));
        return out;
    }
};

using Names = std::vector<std::string>;

// Holds nothing itself: each test makes its own World of the size it needs, and looks up the
// groups in the shared test session.
class GroupCommands : public ::testing::Test {};

TEST_F(GroupCommands, APartyIsMadeJoinedLedOnAndEnds) {
    World w(4);
    // The own nick makes the party, led by its maker; a second one is refused.
    CommandCall made = w.run(1, "sendPartyRequest", {{"nick", core::Amf("P1")}});
    ASSERT_TRUE(made.ok) << made.error;
    // The maker alone hears of it, and the event is read by index below, so any other number has
    // to stop the test.
    ASSERT_EQ(made.events.size(), 1u);
    const core::Amf info = made.events[0];
    EXPECT_EQ(info.get("evt").toString(), "partyInfo");
    // The id is made at run time, so it is taken from the event and used for the later commands.
    const std::string id = info.get("id").toString();
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(id.rfind("party-", 0), 0u);
    EXPECT_EQ(info.get("tplId").toInt(), devcontent::kManualPartyTplId);
    EXPECT_TRUE(info.get("members").get("1").get("leader").toBool());
    EXPECT_EQ(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P1")}}).error, "Вы уже состоите в группе");
    // The last argument chooses the kind of group: false asks for the party, true for the raid.
    // Making a party must not make a raid as well.
    ASSERT_NE(characterGroup(test::testSession(), 1, false), nullptr);
    EXPECT_EQ(characterGroup(test::testSession(), 1, true), nullptr);

    // The invitation reaches the invitee only; it is accepted within its minute.
    CommandCall invite = w.run(1, "sendPartyRequest", {{"nick", core::Amf("P2")}});
    ASSERT_TRUE(invite.ok) << invite.error;
    // An invitation goes out in othersEvents to P2, while P1, who sent it, gets no event.
    EXPECT_EQ(eventsHeardBy(invite, 2), Names{"partyRequest"});
    EXPECT_TRUE(eventsHeardBy(invite, 1).empty());
    const core::Amf request = invite.othersEvents[0].second;
    EXPECT_EQ(request.get("id").toString(), id);
    EXPECT_EQ(request.get("nick").toString(), "P1");
    // A duration counted from the invitation, unlike the absolute expireTime of a gift.
    EXPECT_DOUBLE_EQ(request.get("expireTime").toDouble(), devcontent::kGroupInviteSeconds);  // seconds
    CommandCall joined = w.run(2, "acceptPartyRequest", {{"partyId", core::Amf(id)}});
    ASSERT_TRUE(joined.ok) << joined.error;
    EXPECT_EQ(eventsHeardBy(joined, 1), Names{"partyInfo"});
    EXPECT_EQ(eventsHeardBy(joined, 2), Names{"partyInfo"});
    // The new member gets the full list, itself and the leader, not just the news of its own
    // joining.
    EXPECT_EQ(joined.events[0].get("members").members().size(), 2u);
    // A second accept has no invitation left.
    EXPECT_EQ(w.run(2, "acceptPartyRequest", {{"partyId", core::Amf(id)}}).error, "Приглашение недействительно");

    // The group's chat: heard by its members, written only from inside.
    core::Amf to(core::AmfKind::Array);
    // The channel number is looked up by name in the facts, so the test follows them if the
    // numbering changes.
    const int partyChannel = devcontent::chatChannelFacts(std::string_view("party"))->channel;
    CommandCall line = w.run(2, "sendChatMessage", {{"msg", core::Amf("вперёд")}, {"channel", core::Amf(partyChannel)}, {"to", to}});
    ASSERT_TRUE(line.ok) << line.error;
    EXPECT_EQ(eventsHeardBy(line, 1), Names{"chatMessage"});
    EXPECT_TRUE(eventsHeardBy(line, 3).empty());
    // P3 is in no party, and the refusal is about the channel, not about the missing membership.
    EXPECT_EQ(w.run(3, "sendChatMessage", {{"msg", core::Amf("эй")}, {"channel", core::Amf(partyChannel)}, {"to", to}}).error,
              "Неверный канал чата");

    // A third member; then the leader leaves: the lead passes by join order.
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P3")}}).ok);
    ASSERT_TRUE(w.run(3, "acceptPartyRequest", {{"partyId", core::Amf(id)}}).ok);
    // Leaving has no command of its own: it is the removal of one's own nick.
    CommandCall left = w.run(1, "removePartyMember", {{"nick", core::Amf("P1")}});
    ASSERT_TRUE(left.ok) << left.error;
    // The one who leaves hears of the removal but not of the new leader, which concerns only those
    // who stay.
    EXPECT_EQ(eventsHeardBy(left, 1), Names{"partyMemberRemoved"});
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(eventsHeardBy(left, 2), (Names{"partyMemberRemoved", "partyLeaderChanged"}));
    EXPECT_EQ(eventsHeardBy(left, 3), (Names{"partyMemberRemoved", "partyLeaderChanged"}));
    // The members joined in the order P1, P2, P3, so with P1 gone the lead goes to P2.
    for (const auto& [uid, e] : left.othersEvents)
        if (e.get("evt").toString() == "partyLeaderChanged") EXPECT_EQ(e.get("nick").toString(), "P2");
    EXPECT_EQ(characterGroup(test::testSession(), 1, false), nullptr);
    EXPECT_EQ(characterGroup(test::testSession(), 2, false)->leader, 2);

    // The new leader removes a member, then dissolves: the group is gone for everybody.
    CommandCall removed = w.run(2, "removePartyMember", {{"nick", core::Amf("P3")}});
    ASSERT_TRUE(removed.ok) << removed.error;
    EXPECT_EQ(eventsHeardBy(removed, 3), Names{"partyMemberRemoved"});
    // The party keeps its id through the change of leader, so P4 can still accept with the one
    // read at the start.
    ASSERT_TRUE(w.run(2, "sendPartyRequest", {{"nick", core::Amf("P4")}}).ok);
    ASSERT_TRUE(w.run(4, "acceptPartyRequest", {{"partyId", core::Amf(id)}}).ok);
    // P4 is a member by now, so it is the missing lead that refuses it.
    EXPECT_EQ(w.run(4, "dissolveParty").error, "Это может только лидер группы");
    CommandCall dissolved = w.run(2, "dissolveParty");
    ASSERT_TRUE(dissolved.ok);
    EXPECT_EQ(eventsHeardBy(dissolved, 2), Names{"partyDissolved"});
    EXPECT_EQ(eventsHeardBy(dissolved, 4), Names{"partyDissolved"});
    // Both the leader and the plain member are checked, as the group must be gone and not merely
    // left by the one who dissolved it.
    EXPECT_EQ(characterGroup(test::testSession(), 2, false), nullptr);
    EXPECT_EQ(characterGroup(test::testSession(), 4, false), nullptr);
}

TEST_F(GroupCommands, InvitationsAreDeclinedOrExpireOnTheTimer) {
    World w(4);
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P1")}}).ok);
    const std::string party = characterGroup(test::testSession(), 1, false)->id;
    // A character can be in a party and in a raid at the same time, so this succeeds although P1
    // already leads a party.
    ASSERT_TRUE(w.run(1, "sendRaidRequest", {{"nick", core::Amf("P1")}}).ok);
    const std::string raid = characterGroup(test::testSession(), 1, true)->id;

    // Declined: dropped, so neither a second decline nor an accept finds it.
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P2")}}).ok);
    CommandCall declined = w.run(2, "declinePartyRequest", {{"partyId", core::Amf(party)}});
    EXPECT_TRUE(declined.ok) << declined.error;
    EXPECT_EQ(declined.note, "group " + party + " declined");
    // A missing invitation is answered differently by the two commands: a decline doesn't find it,
    // an accept calls it invalid.
    EXPECT_EQ(w.run(2, "declinePartyRequest", {{"partyId", core::Amf(party)}}).error, "Приглашение не найдено");
    EXPECT_EQ(w.run(2, "acceptPartyRequest", {{"partyId", core::Amf(party)}}).error, "Приглашение недействительно");
    // The same path for a raid, where the id is sent as "raidId".
    ASSERT_TRUE(w.run(1, "sendRaidRequest", {{"nick", core::Amf("P2")}}).ok);
    EXPECT_TRUE(w.run(2, "declineRaidRequest", {{"raidId", core::Amf(raid)}}).ok);
    EXPECT_EQ(w.run(2, "acceptRaidRequest", {{"raidId", core::Amf(raid)}}).error, "Приглашение недействительно");

    // The timer drops what stood 60 s; a later accept is refused as stale, once.
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P3")}}).ok);
    // Sent 30 seconds after the one to P3, so it still stands when that one runs out.
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P4")}}, kGroupNow + 30).ok);
    // At 59.5 seconds nothing is dropped; at 60 exactly one is, the invitation to P3. The one to
    // P4 is then 30 seconds old and stays.
    EXPECT_EQ(expireGroupInvitations(test::testSession(), kGroupNow + devcontent::kGroupInviteSeconds - 0.5), 0);
    EXPECT_EQ(expireGroupInvitations(test::testSession(), kGroupNow + devcontent::kGroupInviteSeconds), 1);
    // This decline must not use up the memory of the expired invitation, since the accept that
    // follows still has to be told that it is stale.
    EXPECT_EQ(w.run(3, "declinePartyRequest", {{"partyId", core::Amf(party)}}).error, "Приглашение не найдено");
    // Runs at kGroupNow, a time at which the invitation would still be good, so the refusal comes
    // from the timer having dropped it and not from the clock of this command.
    CommandCall late = w.run(3, "acceptPartyRequest", {{"partyId", core::Amf(party)}});
    EXPECT_EQ(late.error, "Приглашение устарело");
    EXPECT_EQ(late.note, "group " + party + ": Приглашение устарело");
    // The stale answer is given once; after it the invitation is as unknown as one that was never
    // sent.
    EXPECT_EQ(w.run(3, "acceptPartyRequest", {{"partyId", core::Amf(party)}}).error, "Приглашение недействительно");
    // Ten seconds after its own invitation, and untouched by the timer's run above.
    EXPECT_TRUE(w.run(4, "acceptPartyRequest", {{"partyId", core::Amf(party)}}, kGroupNow + 40).ok);
    // P2 declined and P3 came late, so only P4 has joined; the members stand in the order of
    // joining.
    EXPECT_EQ(characterGroup(test::testSession(), 1, false)->members, (std::vector<int>{1, 4}));

    // A friend request declined: a later accept is refused.
    ASSERT_TRUE(w.run(1, "sendFriendRequest", {{"nick", core::Amf("P2")}}).ok);
    CommandCall friendDeclined = w.run(2, "declineFriendRequest", {{"nick", core::Amf("P1")}});
    EXPECT_TRUE(friendDeclined.ok) << friendDeclined.error;
    EXPECT_EQ(friendDeclined.note, "from P1 declined");
    EXPECT_EQ(w.run(2, "declineFriendRequest", {{"nick", core::Amf("P1")}}).error, "Приглашение не найдено");
    // An accept after the decline must not make the friendship, and the empty list below confirms
    // it for P2.
    EXPECT_FALSE(w.run(2, "acceptFriendRequest", {{"nick", core::Amf("P1")}}).ok);
    EXPECT_TRUE(w.characters[2].friends.empty());
}

TEST_F(GroupCommands, RefusalsChangeNothing) {
    // Nine characters: the cases need some in groups, one offline and one with an invitation, and
    // the full party at the end takes four more who are free.
    World w(9);
    // Indexed by uid, so this is P7, who serves the case of an offline nick.
    w.online[7] = false;
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P1")}}).ok);
    const std::string party = characterGroup(test::testSession(), 1, false)->id;
    // P5 gets a party of its own, so that P1 can be refused for inviting somebody who already has
    // one.
    ASSERT_TRUE(w.run(5, "sendPartyRequest", {{"nick", core::Amf("P5")}}).ok);
    ASSERT_TRUE(w.run(6, "sendRaidRequest", {{"nick", core::Amf("P6")}}).ok);
    EXPECT_EQ(w.run(6, "sendRaidRequest", {{"nick", core::Amf("P6")}}).error, "Вы уже состоите в рейде");
    // The invitation expires.
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P8")}}).ok);
    // Each case has its own time because one of them needs an invitation past its end.
    struct Case {
        const char* what;
        int uid;
        const char* cmd;
        std::map<std::string, core::Amf> args;
        const char* error;
        double now;
    };
    // The expired case is refused by the accept itself, 61 seconds after the invitation and with
    // no run of the timer before it. The raid decline sends the party's id as "raidId": an
    // invitation to a party doesn't count for a raid. The number id shows that an id of the wrong
    // type is answered like an unknown one.
    const Case cases[] = {
        {"an unknown nick", 1, "sendPartyRequest", {{"nick", core::Amf("Никто")}}, "Игрок не в сети", kGroupNow},
        {"an offline nick", 1, "sendPartyRequest", {{"nick", core::Amf("P7")}}, "Игрок не в сети", kGroupNow},
        {"no nick", 1, "sendPartyRequest", {}, "Неверный ник", kGroupNow},
        {"not a leader's invitation", 2, "sendPartyRequest", {{"nick", core::Amf("P3")}}, "Нельзя пригласить в группу", kGroupNow},
        {"the invitee in a party", 1, "sendPartyRequest", {{"nick", core::Amf("P5")}}, "Нельзя пригласить в группу", kGroupNow},
        {"accept without invitation", 3, "acceptPartyRequest", {{"partyId", core::Amf(party)}}, "Приглашение недействительно", kGroupNow},
        {"an expired invitation", 8, "acceptPartyRequest", {{"partyId", core::Amf(party)}}, "Приглашение устарело",
         kGroupNow + devcontent::kGroupInviteSeconds + 1},
        {"decline without invitation", 3, "declinePartyRequest", {{"partyId", core::Amf(party)}}, "Приглашение не найдено", kGroupNow},
        {"decline without a party id", 8, "declinePartyRequest", {}, "Приглашение не найдено", kGroupNow},
        {"decline with a number id", 8, "declinePartyRequest", {{"partyId", core::Amf(1)}}, "Приглашение не найдено", kGroupNow},
        {"decline of a raid never offered", 8, "declineRaidRequest", {{"raidId", core::Amf(party)}}, "Приглашение не найдено", kGroupNow},
        {"a friend decline without request", 2, "declineFriendRequest", {{"nick", core::Amf("P3")}}, "Приглашение не найдено", kGroupNow},
        {"leave without party", 3, "removePartyMember", {{"nick", core::Amf("P3")}}, "Игрок не состоит в группе", kGroupNow},
        {"remove a stranger", 1, "removePartyMember", {{"nick", core::Amf("P3")}}, "Игрок не состоит в группе", kGroupNow},
        {"dissolve without party", 3, "dissolveParty", {}, "Игрок не состоит в группе", kGroupNow},
        {"raid chat outside a raid", 1, "sendChatMessage",
         {{"msg", core::Amf("x")}, {"channel", core::Amf(devcontent::chatChannelFacts(std::string_view("raid"))->channel)}},
         "Неверный канал чата", kGroupNow},
    };
    // The cases run in order in one world, and what they may have left behind is looked at once,
    // after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandCall call = w.run(c.uid, c.cmd, c.args, c.now);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
    }
    // Neither the refused invitations nor the refused accepts have added anybody to the party of
    // P1.
    EXPECT_EQ(characterGroup(test::testSession(), 1, false)->members, std::vector<int>{1});
    EXPECT_EQ(characterGroup(test::testSession(), 8, false), nullptr);

    // A full party: the template's limit.
    static_assert(devcontent::kPartyMaxUsers == 5);
    // The leader and these four make five, the limit asserted above. P5 is left out as it has its
    // own party, P7 is offline, and P8 is kept for the refusal.
    for (int uid : {2, 3, 4, 9}) {
        ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P" + std::to_string(uid))}}).ok) << uid;
        // Accepted before the next one is invited, so the party grows by one in each pass.
        ASSERT_TRUE(w.run(uid, "acceptPartyRequest", {{"partyId", core::Amf(party)}}).ok) << uid;
    }
    // P8 is online and in no party, so the full party is the only thing left to refuse it.
    EXPECT_EQ(w.run(1, "sendPartyRequest", {{"nick", core::Amf("P8")}}).error, "Группа заполнена");
}

}  // namespace
}  // namespace qm::devserver::test
