// Copying a record into the chat input: the confirmation, its answers, and no screen to copy to.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/CopyToChat.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/tests/SocialFixture.h"

namespace {

// Checks that asking to copy a record raises a two-button alert and changes the input only when
// the first button's callback runs. The alerts pile up in the fixture's list, so a case can raise
// several, compare the input before any answer, and then run the callbacks by hand.
class CopyToChatTest : public qm::test::SocialTest {};

TEST_F(CopyToChatTest, EachAnswerKeepsItsOwnTextAndOnlyYesReplacesTheInput) {
    ASSERT_NE(chatPanel(), nullptr);
    chatPanel()->getInput()->setText("черновик");
    {
        std::string text = "{userinfo Я} отплыл";
        confirmCopyToChat(text);
        text = "changed";  // the alert keeps its own copy
    }
    confirmCopyToChat("вторая запись");
    ASSERT_EQ(alerts.size(), 2u);
    for (const auto& alert : alerts) {
        EXPECT_EQ(alert.title, "Внимание");
        EXPECT_EQ(alert.text, "Вы действительно хотите скопировать запись в поле ввода чата?");
        ASSERT_EQ(alert.buttons.size(), 2u);
        EXPECT_EQ(alert.buttons.back().text, "Нет");
        // An empty callback means that this answer has nothing to run, so the draft stays.
        EXPECT_FALSE(alert.buttons.back().callback);
    }
    EXPECT_EQ(chatPanel()->getInput()->getText(), "черновик");
    alerts[0].buttons.front().callback();
    EXPECT_EQ(chatPanel()->getInput()->getText(), "{userinfo Я} отплыл");
    // The second answer replaces the first record rather than appending to it.
    alerts[1].buttons.front().callback();
    EXPECT_EQ(chatPanel()->getInput()->getText(), "вторая запись");
}

TEST_F(CopyToChatTest, WithoutAChatPanelNothingIsCopiedAndWithoutAScreenNothingIsAsked) {
    // This pointer keeps the panel alive while the screen has none, so the same one can be put
    // back and its text read.
    auto panel = gui->getChatPanel();
    gui->setChatPanel(nullptr);
    copyToChatInput("lost");  // no panel: no effect, no crash
    gui->setChatPanel(panel);
    EXPECT_NE(panel->getInput()->getText(), "lost");

    World::getInstance()->setMainGUI(nullptr);
    confirmCopyToChat("x");
    copyToChatInput("x");
    World::getInstance()->setMainGUI(gui);
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
