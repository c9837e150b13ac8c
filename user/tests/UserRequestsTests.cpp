// Requests the player's model sends itself: quest steps, the loan repayment, the item-preset
// changes and the fashion choice. A refused send leaves nothing pending.
#include <gtest/gtest.h>

#include "records/AmfContainers.h"
#include "records/MiscRecords.h"
#include "records/QuestRecords.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::encodeAmf;
using qm::test::object;

// Each test calls the model through user(), reads the captured commands from sent and sets
// sendResult to choose the number the send gives back. A negative number, -1 here, is a refused
// send. Fields of data() named m_pending... or ...Seq show whether a request is waiting for its
// reply; 0 means idle.
class UserRequestsTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        // The preset failure is the one bus event these tests assert on, so the recorder is built
        // for that id alone.
        bus =
            std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{BusEvent::kItemPresetFailed});
    }

    /// NPC 77 offers quest 5 (no point) and quest 6 (point 40).
    static void openDialog() {
        // The quests differ in pointId on purpose: 0 must be left out of the command, 40 must
        // appear in it.
        AmfLongMap<QuestDescription> quests;
        quests[5] = QuestDescription(object({{"questId", 5}, {"pointId", 0}, {"key", "k5"}, {"title", "A"}}));
        quests[6] = QuestDescription(object({{"questId", 6}, {"pointId", 40}, {"key", "k6"}}));
        // Slot 0 goes out as "npcId"; slot 1 is the list that a requested quest id must be found
        // in.
        data().m_npcDialog[0] = 77;
        data().m_npcDialog[1] = quests;
    }
    /// The last quest reply: point 41 and the subpoints given (id, key).
    static void replyWith(int pointId, std::initializer_list<std::pair<int, const char*>> subpoints,
                          bool withList) {
        // This is the model's own bag, not a copy. Clearing it drops slot 8 of an earlier call, so
        // withList false really means a reply without subpoints.
        PropertyBag& reply = data().m_npcConversation;
        reply.clear();
        reply[0] = pointId;
        if (!withList) return;
        AmfLongMap<Subpoint> list;
        for (const auto& entry : subpoints)
            list[entry.first] = Subpoint(object({{"subpointId", entry.first}, {"key", entry.second}}));
        reply[8] = list;
    }
    // Slots 0, 1 and 2 supply "id", "title" and "place" of the save command.
    static PropertyBag preset(int id, const std::string& title, const std::string& place) {
        PropertyBag bag;
        bag[0] = id;
        bag[1] = title;
        bag[2] = place;
        return bag;
    }
};

// Commands are compared by their encoded form, so a surplus field such as a "pointId" of 0 fails
// the test just like a missing one.
TEST_F(UserRequestsTest, QuestStepCarriesExactlyTheDialogsQuest) {
    openDialog();
    user()->processQuest(5);
    user()->processQuest(6);
    user()->processQuest(9);  // not offered
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(
        encodeAmf(sent[0]),
        encodeAmf(object(
            {{"cmd", "processQuest"}, {"npcId", 77}, {"questId", 5}, {"key", "k5"}, {"history", true}})));
    EXPECT_EQ(encodeAmf(sent[1]), encodeAmf(object({{"cmd", "processQuest"},
                                                    {"npcId", 77},
                                                    {"questId", 6},
                                                    {"pointId", 40},
                                                    {"key", "k6"},
                                                    {"history", true}})));
}

// The point comes from the last reply and the key from the subpoint, not from the quest: quest 5
// has key "k5", yet "s2" is sent. History is false here, while a plain quest step sends true.
TEST_F(UserRequestsTest, SubpointStepNeedsTheQuestAndTheSubpoint) {
    openDialog();
    struct Case {
        const char* title;
        int pointId;
        bool withList;
        int questId;
        int subpointId;
        Amf expected;  // undefined: nothing sent
    };
    // The last case uses quest 6, whose own point is 40. With reply point 0 the command has no
    // "pointId" at all, so the quest's point is not used as a fallback.
    const Case cases[] = {
        {"reply without subpoints", 41, false, 5, 2, Amf()},
        {"unknown subpoint", 41, true, 5, 3, Amf()},
        {"unknown quest", 41, true, 8, 2, Amf()},
        {"step", 41, true, 5, 2,
         object({{"cmd", "processQuest"},
                 {"npcId", 77},
                 {"questId", 5},
                 {"pointId", 41},
                 {"subpointId", 2},
                 {"key", "s2"},
                 {"history", false}})},
        {"reply point 0", 0, true, 6, 2,
         object({{"cmd", "processQuest"},
                 {"npcId", 77},
                 {"questId", 6},
                 {"subpointId", 2},
                 {"key", "s2"},
                 {"history", false}})},
    };
    for (const Case& c : cases) {
        sent.clear();
        // The reply always offers subpoint 2 when it has a list, so asking for 3 is the unknown
        // one.
        replyWith(c.pointId, {{2, "s2"}}, c.withList);
        user()->processQuestSubpoint(c.questId, c.subpointId);
        if (c.expected.isUndefined()) {
            EXPECT_TRUE(sent.empty()) << c.title;
            continue;
        }
        // A fatal check, since sent[0] below must exist.
        ASSERT_EQ(sent.size(), 1u) << c.title;
        EXPECT_EQ(encodeAmf(sent[0]), encodeAmf(c.expected)) << c.title;
    }
}

TEST_F(UserRequestsTest, LoanRepaymentWhenMoneyCoversIt) {
    struct Case {
        const char* title;
        int real;
        int result;  // the sink's answer
        bool sent;
        int pendingAfter;  // was 3 before
    };
    // With a loan of 500, 500 is enough and 499 is not. The refused case still counts one command,
    // but the earlier number 3 must survive it.
    const Case cases[] = {
        {"money equals the amount", 500, 9, true, 9},
        {"more money", 600, 10, true, 10},
        {"too little", 499, 11, false, 3},
        {"refused", 500, -1, true, 3},
    };
    for (const Case& c : cases) {
        sent.clear();
        data().m_real = c.real;
        data().m_loan.setInt(0, 500);
        // A non-zero start value tells "left alone" (3) apart from "cleared" (0).
        data().m_loanRepaySeq = 3;
        sendResult = c.result;
        user()->payOffLoanIfAffordable();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.title;
        if (c.sent) {
            EXPECT_EQ(sent[0].get("cmd").toString(), "payOffLoan") << c.title;
        }
        EXPECT_EQ(data().m_loanRepaySeq, c.pendingAfter) << c.title;
    }
}

// Walks one model through idle, pending 7, failed, idle, pending 8 and reset. The steps build on
// each other, so their order matters.
TEST_F(UserRequestsTest, OnlyOnePresetRequestAtATime) {
    sendResult = 7;
    // Id 0 is a new preset: the builder leaves "id" out.
    EXPECT_TRUE(user()->saveItemPreset(preset(0, "PvP", "slots"), true));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(encodeAmf(sent[0]),
              encodeAmf(object(
                  {{"cmd", "saveItemPreset"}, {"title", "PvP"}, {"place", "slots"}, {"renameOnly", true}})));
    EXPECT_EQ(data().m_pendingPresetSeq, 7);
    EXPECT_EQ(data().m_pendingPreset.getString(1), "PvP");

    // Pending: neither a save nor a remove is sent.
    EXPECT_FALSE(user()->saveItemPreset(preset(2, "B", "slots"), false));
    // sendResult is still 7, so an unchanged pending number alone would prove little; the count of
    // sent commands shows that nothing went out.
    EXPECT_FALSE(user()->removeItemPreset(preset(2, "B", "slots")));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(data().m_pendingPresetSeq, 7);

    // The text given here comes back as "process" in the event, which is read after the flush.
    user()->failItemPreset("save");
    flush();
    EXPECT_EQ(data().m_pendingPresetSeq, 0);
    EXPECT_TRUE(data().m_pendingPreset.empty());
    const auto failed = bus->of(BusEvent::kItemPresetFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(failed[0].at("process")), "save");

    // Idle again: a remove of id 0 is refused, one of a real preset is sent.
    sendResult = 8;
    // The sink would accept this one with 8, so the false comes from the id check before sending.
    EXPECT_FALSE(user()->removeItemPreset(preset(0, "", "")));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(user()->removeItemPreset(preset(2, "B", "slots")));
    ASSERT_EQ(sent.size(), 2u);
    // Title and place are not part of a remove command, though the whole preset is kept as
    // pending.
    EXPECT_EQ(encodeAmf(sent[1]), encodeAmf(object({{"cmd", "removeItemPreset"}, {"id", 2}})));
    EXPECT_EQ(data().m_pendingPresetSeq, 8);
    EXPECT_EQ(data().m_pendingPreset.getInt(0), 2);

    // A reset returns to idle.
    user()->reset("init");
    EXPECT_EQ(data().m_pendingPresetSeq, 0);
    EXPECT_TRUE(data().m_pendingPreset.empty());
}

TEST_F(UserRequestsTest, RefusedPresetRequestLeavesNothingPending) {
    struct Case {
        const char* title;
        std::function<bool()> request;
    };
    const Case cases[] = {
        {"save", [] { return user()->saveItemPreset(preset(3, "C", "slots"), false); }},
        {"remove", [] { return user()->removeItemPreset(preset(3, "C", "slots")); }},
    };
    for (const Case& c : cases) {
        // With -1 the command does reach the sink, hence one entry in sent, but the call reports
        // false and files nothing.
        sent.clear();
        sendResult = -1;
        EXPECT_FALSE(c.request()) << c.title;
        EXPECT_EQ(sent.size(), 1u) << c.title;
        EXPECT_EQ(data().m_pendingPresetSeq, 0) << c.title;
        EXPECT_TRUE(data().m_pendingPreset.empty()) << c.title;

        // The next request goes out.
        sendResult = 4;
        EXPECT_TRUE(c.request()) << c.title;
        EXPECT_EQ(sent.size(), 2u) << c.title;
        EXPECT_EQ(data().m_pendingPresetSeq, 4) << c.title;
        // Returns to idle; otherwise the pending 4 of the save case would block the remove case.
        user()->failItemPreset("x");
    }
}

TEST_F(UserRequestsTest, FashionRequestIsFiledUnderItsNumberOnlyWhenSent) {
    sendResult = 12;
    EXPECT_EQ(user()->setFashion(3, 4), 12);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "setFashion");
    EXPECT_EQ(data().m_pendingFashionId, 3);
    EXPECT_EQ(data().m_pendingFashionBgId, 4);
    EXPECT_EQ(data().m_pendingFashionSeq, 12);

    // The refused second request must not overwrite the first: 3, 4 and 12 stay filed, so the
    // reply to 12 can still be matched.
    sendResult = -1;
    EXPECT_EQ(user()->setFashion(5, 6), -1);
    EXPECT_EQ(data().m_pendingFashionId, 3);
    EXPECT_EQ(data().m_pendingFashionBgId, 4);
    EXPECT_EQ(data().m_pendingFashionSeq, 12);

    // The reply with the filed number applies the pair.
    CommandSender::postServerEvent(createReply("setFashion", object({{"seq", 12}, {"status", true}})),
                                   std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
    flush();
    // The reply carries only its number and status, so 3 and 4 can come only from the filed
    // request, not from the refused 5 and 6.
    EXPECT_EQ(user()->getFashionId(), 3);
    EXPECT_EQ(user()->getFashionBgId(), 4);
    EXPECT_EQ(data().m_pendingFashionSeq, 0);
}

}  // namespace
