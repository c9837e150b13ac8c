// The player's own requests against the development server: the active quest's talk,
// item presets saved, renamed and removed, a loan repayment the server refuses, the fashion
// choice and finishing the quest. Each pending request is closed by the reply with its number.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "app/MainLayer.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "devserver/content/WorldFacts.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "protocol/account/LoginRecords.h"
#include "records/AmfContainers.h"
#include "records/QuestRecords.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace user_requests_e2e {
namespace {

class UserRequestsEndToEnd : public EndToEnd {
protected:
    /// A new account and character, the game load and "enter" up to the player's full state.
    void signIn() {
        World* world = World::getInstance();
        enterAsNewPlayer("requests@example.org", "secret-pass-2", "Просящий");
        if (HasFatalFailure()) return;
        user = world->getUserVO();
        ASSERT_TRUE(user);
        ASSERT_TRUE(user->findTask(qm::devcontent::kFirstQuestId));
    }

    /// The double's command lines, for failure messages.
    std::vector<std::string> commandLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 || line.rfind("fault", 0) == 0) out.push_back(line);
        return out;
    }
    static PropertyBag preset(int id, const std::string& title, const std::string& place) {
        PropertyBag bag;
        bag[0] = id;
        bag[1] = title;
        bag[2] = place;
        return bag;
    }

    UserVO* user = nullptr;
    BusRecorder replies{{BusEvent::kCommandReply, BusEvent::kItemPresetSaved, BusEvent::kItemPresetRemoved,
                         BusEvent::kItemPresetFailed}};
};

TEST_F(UserRequestsEndToEnd, RequestsAreAnsweredUnderTheirNumbers) {
    signIn();
    if (HasFatalFailure()) return;
    UserVO::Data& d = user->getData();

    // The active quest's talk with NPC 1: its first step, then the answer that reaches the goal.
    AmfLongMap<QuestDescription> quests;
    core::Amf quest(core::AmfKind::Array);
    quest["questId"] = qm::devcontent::kFirstQuestId;
    quest["key"] = "start";
    quests[qm::devcontent::kFirstQuestId] = QuestDescription(quest);
    d.m_npcDialog[0] = qm::devcontent::kQuestNpcId;
    d.m_npcDialog[1] = quests;
    int seq = getNextCommandSeq();
    user->processQuest(qm::devcontent::kFirstQuestId);
    EXPECT_TRUE(answered("processQuest", seq, true)) << testing::PrintToString(commandLines());
    ASSERT_TRUE(framesUntil([&] { return d.m_npcConversation.getInt(0) != 0; }));
    seq = getNextCommandSeq();
    user->processQuestSubpoint(qm::devcontent::kFirstQuestId, 112);  // "Я готов"
    EXPECT_TRUE(answered("processQuest", seq, true)) << testing::PrintToString(commandLines());

    // A new preset gets its number from the server; then a rename and a removal.
    seq = getNextCommandSeq();
    ASSERT_TRUE(user->saveItemPreset(preset(0, "Бой", "slots"), false));
    EXPECT_EQ(d.m_pendingPresetSeq, seq);
    EXPECT_FALSE(user->saveItemPreset(preset(0, "Ещё", "slots"), false));  // one at a time
    ASSERT_TRUE(framesUntil([this] { return replies.count(BusEvent::kItemPresetSaved) == 1; }))
        << testing::PrintToString(commandLines());
    EXPECT_EQ(d.m_pendingPresetSeq, 0);
    ASSERT_EQ(user->getItemPresets().size(), 1u);
    const int id = user->getItemPresets().begin()->first;
    EXPECT_GT(id, 0);
    EXPECT_EQ(user->getItemPresets().at(id).getString(1), "Бой");

    ASSERT_TRUE(user->saveItemPreset(preset(id, "Охота", "slots"), true));
    ASSERT_TRUE(framesUntil([this] { return replies.count(BusEvent::kItemPresetSaved) == 2; }));
    EXPECT_EQ(user->getItemPresets().at(id).getString(1), "Охота");

    ASSERT_TRUE(user->removeItemPreset(preset(id, "Охота", "slots")));
    ASSERT_TRUE(framesUntil([this] { return replies.count(BusEvent::kItemPresetRemoved) == 1; }));
    EXPECT_TRUE(user->getItemPresets().empty());

    // Removing it again: the server refuses and the request ends as failed.
    seq = getNextCommandSeq();
    ASSERT_TRUE(user->removeItemPreset(preset(id, "Охота", "slots")));
    ASSERT_TRUE(framesUntil([this] { return replies.count(BusEvent::kItemPresetFailed) == 1; }));
    EXPECT_EQ(boost::any_cast<std::string>(replies.of(BusEvent::kItemPresetFailed)[0].at("process")),
              "remove");
    EXPECT_EQ(d.m_pendingPresetSeq, 0);
    EXPECT_TRUE(answered("removeItemPreset", seq, false));

    // No loan is owed, so money "2" covers it: the repayment goes out and its refusal frees it.
    seq = getNextCommandSeq();
    user->payOffLoanIfAffordable();
    EXPECT_EQ(d.m_loanRepaySeq, seq);
    ASSERT_TRUE(framesUntil([&] { return d.m_loanRepaySeq == 0; }));
    ASSERT_TRUE(framesUntil([this] { return replies.count(BusEvent::kCommandReply) >= 1; }));
    bool refusalHeard = false;
    for (const auto& params : replies.of(BusEvent::kCommandReply))
        if (boost::any_cast<int>(params.at("seq")) == seq)
            refusalHeard = !boost::any_cast<bool>(params.at("status"));
    EXPECT_TRUE(refusalHeard);

    // The fashion pair applies when its reply comes.
    seq = user->setFashion(2, 2);
    ASSERT_GT(seq, 0);
    EXPECT_EQ(d.m_pendingFashionSeq, seq);
    ASSERT_TRUE(framesUntil([this] { return user->getFashionId() == 2; }));
    EXPECT_EQ(user->getFashionBgId(), 2);
    EXPECT_EQ(d.m_pendingFashionSeq, 0);

    // The active quest, its talk done, can be finished once.
    seq = ScriptClient::finishTask(qm::devcontent::kFirstQuestId, 0, 0, false);
    EXPECT_TRUE(answered("finishTask", seq, true));
    seq = ScriptClient::finishTask(qm::devcontent::kFirstQuestId, 0, 0, false);
    EXPECT_TRUE(answered("finishTask", seq, false));

    for (const std::string& line : server.lines()) EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    // Alerts only carry the double's refusals: the removal, the loan and the second finish.
    EXPECT_FALSE(alerts.empty());
    for (const std::string& alert : alerts)
        EXPECT_TRUE(alert.find("Комплект не найден") != std::string::npos ||
                    alert.find("Кредит не взят") != std::string::npos ||
                    alert.find("Задание не найдено") != std::string::npos)
            << alert;
}

}  // namespace
}  // namespace user_requests_e2e
}  // namespace qm::test
