// A chat line of the player against the development server: the line goes out as a command, comes
// back as a chat message event, reaches the bus and the chat tabs of its channel. A line the
// server refuses shows nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/LoginRecords.h"
#include "protocol/events/WorldEvents.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace chat_e2e {
namespace {

constexpr const char* kChatNick = "Говорун";

class ChatEndToEnd : public EndToEnd {
protected:
    /// A new account and character, the game load and "enter" up to the player's full state,
    /// then a chat panel with a tab for the location channel (bit 2) and one for trade (bit 4).
    void signIn() {
        World* world = World::getInstance();
        enterAsNewPlayer("chat@example.org", "secret-pass-3", kChatNick);
        if (HasFatalFailure()) return;
        user = world->getUserVO();
        ASSERT_TRUE(user);
        ASSERT_EQ(user->getData().name, kChatNick);

        panel = std::make_shared<GUIChatPanel>();
        commonTab = chatTab(10, 2);
        tradeTab = chatTab(11, 4);
        world->getMainGUI()->setChatPanel(panel);
    }
    void TearDown() override {
        if (auto gui = World::getInstance()->getMainGUI()) gui->setChatPanel(nullptr);
        EndToEnd::TearDown();
    }

    std::shared_ptr<GUIChatChannelTab> chatTab(int id, std::uint32_t mask) {
        ChatTabData data;
        data.m_channelMask = mask;
        auto tab = std::make_shared<GUIChatChannelTab>(id, data);
        panel->getChannelTabPanel().addTab(tab);
        return tab;
    }
    std::vector<std::shared_ptr<ChatMessage>> heard() const {
        std::vector<std::shared_ptr<ChatMessage>> out;
        for (const auto& params : chat.of(BusEvent::kChatMessage))
            out.push_back(boost::any_cast<std::shared_ptr<ChatMessage>>(params.at("chatMessage")));
        return out;
    }

    UserVO* user = nullptr;
    std::shared_ptr<GUIChatPanel> panel;
    std::shared_ptr<GUIChatChannelTab> commonTab;
    std::shared_ptr<GUIChatChannelTab> tradeTab;
    BusRecorder chat{BusEvent::kChatMessage};
};

TEST_F(ChatEndToEnd, ALineComesBackToTheTabsOfItsChannel) {
    signIn();
    if (HasFatalFailure()) return;

    // A trade line addressed to the player: the server's chat message is posted on the bus,
    // reaches the trade tab only and raises the notice while the panel is closed.
    const std::string text = "Продам <b>меч</b> & щит";
    const int seq = ScriptClient::sendChatMessage(text, {kChatNick}, 3, "ru");
    ASSERT_GT(seq, 0);
    ASSERT_TRUE(framesUntil([this] { return chat.count(BusEvent::kChatMessage) == 1; }))
        << testing::PrintToString(server.lines());
    EXPECT_TRUE(answered("sendChatMessage", seq, true));
    const std::shared_ptr<ChatMessage> message = heard().at(0);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getMsg(), text);
    EXPECT_EQ(message->getFrom(), kChatNick);
    EXPECT_EQ(message->getChannel(), 3);
    EXPECT_EQ(message->getLang(), "ru");
    EXPECT_EQ(message->getSystem(), "");
    EXPECT_GT(message->getMsgTime(), 1e9);
    ASSERT_EQ(message->getTo().size(), 1u);
    EXPECT_EQ(message->getTo().begin()->second, kChatNick);

    ASSERT_EQ(tradeTab->getMessages().size(), 1u);
    EXPECT_EQ(tradeTab->getMessages().front(), message);
    EXPECT_TRUE(commonTab->getMessages().empty());
    EXPECT_EQ(panel->getPendingNotice(), "Есть сообщения адресованные вам!");

    // An over-long line is refused by the server: nothing reaches the bus or the tabs.
    const int refusedSeq = ScriptClient::sendChatMessage(std::string(201, 'x'), {}, 2, "ru");
    ASSERT_GT(refusedSeq, 0);
    EXPECT_TRUE(answered("sendChatMessage", refusedSeq, false));
    // A common line after it: it arrives alone, in the common tab.
    const int nextSeq = ScriptClient::sendChatMessage("Всем привет", {}, 2, "");
    ASSERT_TRUE(framesUntil([this] { return chat.count(BusEvent::kChatMessage) == 2; }));
    EXPECT_TRUE(answered("sendChatMessage", nextSeq, true));
    EXPECT_EQ(heard().at(1)->getMsg(), "Всем привет");
    EXPECT_EQ(heard().at(1)->getLang(), "");
    EXPECT_TRUE(heard().at(1)->getTo().empty());
    ASSERT_EQ(commonTab->getMessages().size(), 1u);
    EXPECT_EQ(commonTab->getMessages().front()->getMsg(), "Всем привет");
    EXPECT_EQ(tradeTab->getMessages().size(), 1u);
}

// "#Нииск текст" to a nick no character holds: the double answers with a system line that the
// private tab shows, and the line itself is shown nowhere as sent.
TEST_F(ChatEndToEnd, APrivateLineToANickNobodyHoldsIsAnsweredInThePrivateTab) {
    signIn();
    if (HasFatalFailure()) return;
    const auto privateTab = chatTab(12, 1);
    const int seq = ScriptClient::sendChatMessage("текст", {"Нииск"}, 1, "ru");
    ASSERT_GT(seq, 0);
    ASSERT_TRUE(framesUntil([this] { return chat.count(BusEvent::kChatMessage) == 1; }))
        << testing::PrintToString(server.lines());
    EXPECT_TRUE(answered("sendChatMessage", seq, true));
    const std::shared_ptr<ChatMessage> answer = heard().at(0);
    EXPECT_EQ(answer->getMsg(), "Персонаж «Нииск» не найден. Сообщение не доставлено.");
    EXPECT_EQ(answer->getSystem(), "SYSTEM");
    EXPECT_EQ(answer->getChannel(), 1);
    ASSERT_EQ(privateTab->getMessages().size(), 1u);
    EXPECT_EQ(privateTab->getMessages().front(), answer);
    // The line as sent would have come in the answer's own message, ahead of it.
    EXPECT_EQ(chat.count(BusEvent::kChatMessage), 1u) << "nothing shown as sent";
}

}  // namespace
}  // namespace chat_e2e
}  // namespace qm::test
