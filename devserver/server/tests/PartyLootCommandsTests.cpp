// The party loot of the double (--party_loot): the loot a party gets with its second member, the
// leader's hand-outs and mode changes, the vote and its winner, and every refusal changing nothing.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

// Runs party commands straight through the command table, without a server process or a network,
// and checks what each call returns and whom it tells. LootPlayers stands in for the player
// directory: its run() builds the message, calls the handler and applies the changes meant for
// other characters, while heard() sorts the resulting events by receiver. The characters live in
// each LootPlayers, but parties and their loot live in the shared test session, so a test that
// needs a second "party-1" calls restartTestSession() first. The clock is one fixed value passed
// to each call.
constexpr double kLootNow = 1.7e9;
// Both ids contain the party's id, so they fit only the first party of a session; a party formed
// later as "party-2" would not match them.
const std::string kSingle = "party-1-loot-1";  // the facts' first item: one piece
const std::string kStack = "party-1-loot-2";   // the second: three pieces

/// Characters 1..n ("L1", ...), all online; a call's changes to others are applied when it succeeds.
class LootPlayers : public PlayerDirectory {
public:
    // The nick is derived from the uid, and party() relies on that to address character 2 as "L2".
    // The map key and Character::uid have to stay equal, since lookups go by the key and heard()
    // compares the character's own uid.
    explicit LootPlayers(int n) {
        for (int uid = 1; uid <= n; ++uid) {
            Character& c = characters[uid];
            c.uid = uid;
            c.nick = "L" + std::to_string(uid);
            c.areaId = 1;
            c.level = 3;
        }
    }
    // The pointer leads into the map itself. Map nodes do not move when others are added, so it
    // stays good as long as the entry exists.
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : characters)
            if (c.nick == nick) return &c;
        return nullptr;
    }
    const Character* findByUid(int uid) const override {
        const auto it = characters.find(uid);
        return it == characters.end() ? nullptr : &it->second;
    }
    // Being in the map is what counts as online; there is no offline character here, so an unknown
    // uid is the only way to get false.
    bool isOnline(int uid) const override { return characters.count(uid) != 0; }
    std::vector<OnlinePlayer> onlinePlayers() const override {
        std::vector<OnlinePlayer> out;
        for (const auto& [uid, c] : characters) out.push_back({uid, c.nick, c.areaId});
        return out;
    }
    // The uid must be one of 1..n, because operator[] would otherwise create a blank character,
    // which would then count as online. The command must be in the table, as the lookup is
    // dereferenced directly. The returned call still refers to the stored message, so it must not
    // outlive this object.
    CommandCall run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args = {}) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = cmd;
        for (const auto& [k, v] : args) msg[k] = v;
        messages.push_back(msg);
        CommandCall call = test::commandCall(characters[uid], messages.back(), kLootNow, test::CallParts().with(this));
        // Set anew on each call, because the handler reads the option from the call and not from
        // parsed Options.
        call.partyLootMode = mode;
        (*gameCommandTable().find(cmd))(call);
        // A handler does not touch other characters itself but queues the changes. Applying them
        // only on success mirrors the rule that a refused command alters nobody; without this step
        // a piece handed to L2 would never show in L2's bag.
        if (call.ok)
            for (auto& [other, change] : call.othersChanges) change(characters[other]);
        return call;
    }
    /// A party of the first n characters, led by L1, invited and joined in uid order.
    void party(int n) {
        // The leader's request to its own nick comes first: it founds the party that the later
        // requests invite into. A failed ASSERT here leaves only this helper, not the calling
        // test. The fixed "party-1" below means the session must not have had a party before.
        ASSERT_TRUE(run(1, "sendPartyRequest", {{"nick", core::Amf("L1")}}).ok);
        for (int uid = 2; uid <= n; ++uid) {
            ASSERT_TRUE(run(1, "sendPartyRequest", {{"nick", core::Amf("L" + std::to_string(uid))}}).ok);
            ASSERT_TRUE(run(uid, "acceptPartyRequest", {{"partyId", core::Amf("party-1")}}).ok);
        }
    }
    /// The party's loot as a member reads it in "partyInfo".
    core::Amf loot(int viewer) const {
        // Stays an empty array when the viewer is in no party. The viewer matters even inside one
        // party, since the "vote" field differs from member to member.
        core::Amf info(core::AmfKind::Array);
        if (const DevGroup* group = characterGroup(test::testSession(), viewer, false))
            addPartyLootFields(test::testSession(), *group, viewer, info);
        return info;
    }
    /// The units of the template in the character's bag.
    int bagUnits(int uid, int itemTplId) const {
        // Summed over all items of the template, so the result holds whether the pieces were
        // merged into one stack or lie in several. An unknown uid throws from at().
        int units = 0;
        for (const auto& [id, item] : characters.at(uid).items.members())
            if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
        return units;
    }
    // An ordered map, so walks over it go in uid order.
    std::map<int, Character> characters;
    std::deque<core::Amf> messages{};  // a deque: each call refers to its message
    // Has to be set before party(), because the loot takes its mode when the second member joins.
    // A later changePartyDropMode changes the party's own mode and leaves this field as it was.
    int mode = 2;
};

/// The events the call sends to the member, by name.
std::vector<core::Amf> heard(const CommandCall& call, int uid, const std::string& name) {
    // The caller's own events and those for others are kept in separate lists, so both are
    // searched. An event wrongly queued for the caller in both would be counted twice, which the
    // checks for a size of exactly 1 would catch.
    std::vector<core::Amf> out;
    if (uid == call.character.uid)
        for (const core::Amf& e : call.events)
            if (e.get("evt").toString() == name) out.push_back(e);
    for (const auto& [to, e] : call.othersEvents)
        if (to == uid && e.get("evt").toString() == name) out.push_back(e);
    return out;
}

/// The value's AMF3 bytes, to compare two values.
std::vector<std::uint8_t> amfBytes(const core::Amf& value) { return value.encodeToVector(); }

class PartyLootCommands : public ::testing::Test {};

TEST_F(PartyLootCommands, TheSecondMemberBringsTheLootOnceAndOnlyWithTheOption) {
    LootPlayers off(2);
    // Mode 0 stands for the option being off: the party forms as usual but gets no items.
    off.mode = 0;
    off.party(2);
    EXPECT_EQ(off.loot(1).get("dropMode").toInt(), 0);
    EXPECT_TRUE(off.loot(1).get("items").members().empty());
    // Starts the party numbering again, so that the next party is "party-1" and its loot carries
    // the ids in kSingle and kStack.
    test::restartTestSession();

    LootPlayers w(3);
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("L1")}}).ok);
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("L2")}}).ok);
    const CommandCall joined = w.run(2, "acceptPartyRequest", {{"partyId", core::Amf("party-1")}});
    ASSERT_TRUE(joined.ok) << joined.error;
    // L1 was in the party already and L2 has just joined; both must learn of the loot from this
    // one call.
    for (int uid : {1, 2}) {
        SCOPED_TRACE(uid);
        const auto infos = heard(joined, uid, "partyInfo");
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].get("dropMode").toInt(), 2);
        const core::Amf& items = infos[0].get("items");
        ASSERT_EQ(items.members().size(), 2u);
        EXPECT_EQ(items.get(kSingle).get("itemTplId").toInt(), devcontent::kPartyLootSingleTpl);
        // Key "2" of "place" holds the number of pieces still with the party.
        EXPECT_EQ(items.get(kSingle).get("place").get("2").toInt(), 1);
        EXPECT_EQ(items.get(kStack).get("place").get("2").toInt(), devcontent::kPartyLootStackCount);
        EXPECT_EQ(heard(joined, uid, "partyItemInfo").size(), 2u);
    }
    // A third member joins the same loot.
    ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("L3")}}).ok);
    const CommandCall third = w.run(3, "acceptPartyRequest", {{"partyId", core::Amf("party-1")}});
    ASSERT_TRUE(third.ok);
    // No item is announced as new to the third member; it learns of both from the "partyInfo" it
    // gets on joining.
    EXPECT_TRUE(heard(third, 3, "partyItemInfo").empty());
    EXPECT_EQ(heard(third, 3, "partyInfo").at(0).get("items").members().size(), 2u);
}

TEST_F(PartyLootCommands, PartiesFormedAgainBringNoFreshLoot) {
    LootPlayers w(2);
    w.party(2);
    ASSERT_EQ(w.loot(1).get("items").members().size(), 2u);
    // The counter doubles as the number in the party's id: the first party was "party-1", so the
    // four formed here are "party-2" to "party-5". The session is not restarted in between, as
    // that would make the loot due again.
    for (int i = 2; i <= 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(w.run(1, "dissolveParty").ok);
        const std::string id = "party-" + std::to_string(i);
        ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("L1")}}).ok);
        ASSERT_TRUE(w.run(1, "sendPartyRequest", {{"nick", core::Amf("L2")}}).ok);
        const CommandCall joined = w.run(2, "acceptPartyRequest", {{"partyId", core::Amf(id)}});
        ASSERT_TRUE(joined.ok) << joined.error;
        // Checks both sides: nothing is announced on joining, and the new party's stored loot is
        // empty too, so the old party's two items are not carried over either.
        EXPECT_TRUE(heard(joined, 1, "partyItemInfo").empty());
        EXPECT_TRUE(w.loot(1).get("items").members().empty());
    }
}

TEST_F(PartyLootCommands, RefusalsChangeNothing) {
    LootPlayers w(4);
    // L4 is left out on purpose of the cases: online but in no party, it serves both as a caller
    // without a party and as a receiver outside it.
    w.party(3);
    const core::Amf cnt1(1);
    struct Case {
        int uid;
        const char* cmd;
        std::map<std::string, core::Amf> args;
        const char* error;
    };
    // Rows come close to a valid call and spoil one thing. The stack has three pieces, so counts 0
    // and 4 lie just outside 1..3, and "2" has a fitting value but the wrong type. Likewise a
    // numeric itemId is a bad parameter, while an unknown string id is an item not found.
    const Case cases[] = {
        {4, "dropToPartyMember", {{"itemId", core::Amf(kSingle)}, {"cnt", cnt1}, {"nick", core::Amf("L2")}},
         "Вы не состоите в группе"},
        {2, "dropToPartyMember", {{"itemId", core::Amf(kSingle)}, {"cnt", cnt1}, {"nick", core::Amf("L2")}},
         "Недостаточно прав"},
        {1, "dropToPartyMember", {{"itemId", core::Amf("party-1-loot-9")}, {"cnt", cnt1}, {"nick", core::Amf("L2")}},
         "Предмет не найден"},
        {1, "dropToPartyMember", {{"itemId", core::Amf(5)}, {"cnt", cnt1}, {"nick", core::Amf("L2")}},
         "Неверные параметры"},
        {1, "dropToPartyMember", {{"itemId", core::Amf(kStack)}, {"cnt", core::Amf(0)}, {"nick", core::Amf("L2")}},
         "Неверное количество"},
        {1, "dropToPartyMember", {{"itemId", core::Amf(kStack)}, {"cnt", core::Amf(4)}, {"nick", core::Amf("L2")}},
         "Неверное количество"},
        {1, "dropToPartyMember", {{"itemId", core::Amf(kStack)}, {"cnt", core::Amf("2")}, {"nick", core::Amf("L2")}},
         "Неверное количество"},
        {1, "dropToPartyMember", {{"itemId", core::Amf(kStack)}, {"cnt", cnt1}, {"nick", core::Amf("L4")}},
         "Игрок не в группе"},
        {1, "dropToPartyMember", {{"itemId", core::Amf(kStack)}, {"cnt", cnt1}}, "Игрок не в группе"},
        {2, "voteForItem", {{"itemId", core::Amf(kSingle)}, {"vote", core::Amf(2)}}, "Предмет распределяется иначе"},
        {2, "changePartyDropMode", {{"dropMode", core::Amf(3)}}, "Недостаточно прав"},
        {4, "changePartyDropMode", {{"dropMode", core::Amf(3)}}, "Вы не состоите в группе"},
        {1, "changePartyDropMode", {{"dropMode", core::Amf(0)}}, "Неверный режим"},
        {1, "changePartyDropMode", {{"dropMode", core::Amf(4)}}, "Неверный режим"},
        {1, "changePartyDropMode", {{"dropMode", core::Amf("3")}}, "Неверный режим"},
        {1, "changePartyDropMode", {}, "Неверный режим"},
    };
    // Taken once, before the loop, so each case is compared with the same starting state and a
    // change left by an earlier case shows up as well.
    const core::Amf lootBefore = w.loot(1);
    const std::map<int, Character> before = w.characters;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.error);
        const CommandCall call = w.run(c.uid, c.cmd, c.args);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_TRUE(call.othersChanges.empty());
        // Comparing the encoded bytes covers all nested fields at once, including counts, places
        // and votes.
        EXPECT_EQ(amfBytes(w.loot(1)), amfBytes(lootBefore));
        for (const auto& [uid, character] : before)
            EXPECT_EQ(amfBytes(w.characters[uid].items), amfBytes(character.items)) << uid;
    }
}

TEST_F(PartyLootCommands, TheLeaderHandsOutPiecesAndSwitchesTheMode) {
    LootPlayers w(3);
    w.party(3);
    // One of three pieces: the member's bag gains it, every member reads the count left.
    CommandCall one = w.run(1, "dropToPartyMember",
                            {{"itemId", core::Amf(kStack)}, {"cnt", core::Amf(1)}, {"nick", core::Amf("L2")}});
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(w.bagUnits(2, devcontent::kPartyLootStackTpl), 1);
    EXPECT_EQ(heard(one, 2, "itemInfo").size(), 1u);
    // The giver and the uninvolved L3 are told as well as the receiver: 3 pieces less 1 leaves 2.
    for (int uid : {1, 2, 3}) {
        const auto infos = heard(one, uid, "partyItemInfo");
        ASSERT_EQ(infos.size(), 1u) << uid;
        EXPECT_EQ(infos[0].get("place").get("2").toInt(), 2);
    }
    EXPECT_NE(one.note.find("party party-1 item " + kStack), std::string::npos) << one.note;
    // The rest to the leader itself: the item goes from the party.
    CommandCall rest = w.run(1, "dropToPartyMember",
                             {{"itemId", core::Amf(kStack)}, {"cnt", core::Amf(2)}, {"nick", core::Amf("L1")}});
    ASSERT_TRUE(rest.ok) << rest.error;
    EXPECT_TRUE(rest.changed);
    EXPECT_EQ(w.bagUnits(1, devcontent::kPartyLootStackTpl), 2);
    // Once the count reaches 0 the members get a "partyItemDrop" with the item's id in place of an
    // updated count.
    for (int uid : {1, 2, 3}) EXPECT_EQ(heard(rest, uid, "partyItemDrop").at(0).get("id").toString(), kStack);
    EXPECT_FALSE(w.loot(1).get("items").hasKey(kStack));
    // A used-up item is refused as not found, not as a wrong count.
    EXPECT_EQ(w.run(1, "dropToPartyMember",
                    {{"itemId", core::Amf(kStack)}, {"cnt", core::Amf(1)}, {"nick", core::Amf("L2")}})
                  .error,
              "Предмет не найден");

    CommandCall mode = w.run(1, "changePartyDropMode", {{"dropMode", core::Amf(3)}});
    ASSERT_TRUE(mode.ok) << mode.error;
    for (int uid : {1, 2, 3}) EXPECT_EQ(heard(mode, uid, "partyDropModeChanged").at(0).get("dropMode").toInt(), 3);
    // Read through L2, who did not make the change, to show that the mode belongs to the party.
    // The option passed with the calls is still 2.
    EXPECT_EQ(w.loot(2).get("dropMode").toInt(), 3);
}

TEST_F(PartyLootCommands, TheBestVoteWinsWhenAllHaveVoted) {
    struct Case {
        std::vector<int> votes;  // of L1, L2, L3 in that order
        int winner;              // 0: nobody
    };
    // The cases fix the ranking: 2 beats 3, and 3 beats 1, which never wins. Equal votes of 3 go
    // to the earlier member, so {3, 3, 3} gives L1 and {1, 3, 3} gives L2. With {1, 1, 1} nobody
    // gets the item.
    const Case cases[] = {
        {{2, 3, 1}, 1}, {{3, 2, 3}, 2}, {{3, 3, 3}, 1}, {{1, 3, 2}, 3}, {{1, 1, 1}, 0}, {{1, 3, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.votes[0]) + std::to_string(c.votes[1]) + std::to_string(c.votes[2]));
        // Each case needs unspent loot and a party named "party-1" again.
        test::restartTestSession();
        LootPlayers w(3);
        w.mode = 3;
        w.party(3);
        for (int uid = 1; uid <= 3; ++uid) {
            CommandCall vote =
                w.run(uid, "voteForItem", {{"itemId", core::Amf(kStack)}, {"vote", core::Amf(c.votes[uid - 1])}});
            // The last voter gets this "partyItemInfo" too, although its vote also settles the
            // item.
            ASSERT_TRUE(vote.ok) << vote.error;
            // The voter reads its own vote; the others' stay theirs.
            EXPECT_EQ(heard(vote, uid, "partyItemInfo").at(0).get("vote").toInt(), c.votes[uid - 1]);
            // Until the third vote the item must stay. The repeated vote is a 2, the strongest, so
            // counting it would show: in {1, 1, 1} it would make L1 the winner instead of nobody.
            if (uid < 3) {
                EXPECT_TRUE(heard(vote, 1, "partyItemDrop").empty());
                EXPECT_EQ(w.run(uid, "voteForItem", {{"itemId", core::Amf(kStack)}, {"vote", core::Amf(2)}}).error,
                          "Вы уже проголосовали");
                continue;
            }
            for (int member : {1, 2, 3})
                EXPECT_EQ(heard(vote, member, "partyItemDrop").at(0).get("id").toString(), kStack) << member;
            // The winner takes the whole stack, not one piece. With winner 0 no uid matches, so
            // all three bags must hold none, yet the item has still left the party.
            for (int member : {1, 2, 3})
                EXPECT_EQ(w.bagUnits(member, devcontent::kPartyLootStackTpl),
                          member == c.winner ? devcontent::kPartyLootStackCount : 0)
                    << member;
        }
        EXPECT_FALSE(w.loot(1).get("items").hasKey(kStack));
        // Votes are kept per item, so settling the stack leaves the single piece in place.
        EXPECT_TRUE(w.loot(1).get("items").hasKey(kSingle));
    }
    // Bad votes and the leader's hand-out of a voted item are refused.
    test::restartTestSession();
    LootPlayers w(2);
    w.mode = 3;
    w.party(2);
    // Valid votes are the numbers 1 to 3; these are the values on either side and a string.
    for (const core::Amf& bad : {core::Amf(0), core::Amf(4), core::Amf("2")})
        EXPECT_EQ(w.run(2, "voteForItem", {{"itemId", core::Amf(kSingle)}, {"vote", bad}}).error, "Неверный голос");
    EXPECT_EQ(w.run(1, "dropToPartyMember",
                    {{"itemId", core::Amf(kSingle)}, {"cnt", core::Amf(1)}, {"nick", core::Amf("L2")}})
                  .error,
              "Предмет распределяется иначе");
    // 0 means not yet voted, which is unambiguous because 0 is refused as a vote. It shows that
    // none of the bad votes was stored.
    EXPECT_EQ(w.loot(2).get("items").get(kSingle).get("vote").toInt(), 0);
}

TEST_F(PartyLootCommands, TheOptionTakesTheTwoModes) {
    std::string error;
    Options options;
    EXPECT_EQ(options.partyLoot, 0);
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--party_loot=3"}, options, error)) << error;
    EXPECT_EQ(options.partyLoot, 3);
    // A number outside 2 and 3, an empty value, a valid digit with a trailing letter, and the bare
    // name without "=".
    for (const char* bad : {"--party_loot=1", "--party_loot=", "--party_loot=2x", "--party_loot"}) {
        SCOPED_TRACE(bad);
        // A fresh object for each case, since the one above already holds 3 and could not show
        // that a refused value leaves the default 0.
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error));
        EXPECT_EQ(refused.partyLoot, 0);
    }
    EXPECT_NE(std::string(usage()).find("[--party_loot=2|3]"), std::string::npos);
}

}  // namespace
}  // namespace qm::devserver::test
