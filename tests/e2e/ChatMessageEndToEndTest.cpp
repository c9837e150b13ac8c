// A peer's chat line on the signed-in main screen: the message window opened from the line's
// time copies it to the clipboard and complains about it (the double checks the key and accepts),
// the question button opens the mentors' support window, and a moderator named on the double's
// command line sees "MOD" and hands the line to the mentors.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/MessageWindows.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/GUIChatMessageWindow.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatTimeLabel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/WorldEvents.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace chat_message_e2e {
namespace {

constexpr int kAreaChannel = 2;
constexpr const char* kPeerNick = "Сплетница";

/// With SDL's video (and so its clipboard) up, as in the running client.
class ChatMessageEndToEnd : public EndToEndWithGL {
protected:
    ChatMessageEndToEnd() : EndToEndWithGL("chat message window") {}

    std::shared_ptr<MainGUI> gui() const { return World::getInstance()->getMainGUI(); }
    std::shared_ptr<GUIChatPanel> chatPanel() const { return gui()->getChatPanel(); }
    std::shared_ptr<GUIChatMessageWindow> messageWindow() const {
        return std::dynamic_pointer_cast<GUIChatMessageWindow>(gui()->findChildByName("chatMessageWindow", true, false));
    }

    /// The time label of the shown tab's line with the text; empty when none.
    std::shared_ptr<GUIChatTimeLabel> timeOf(const std::string& text) const {
        const auto& list = chatPanel()->getMessageList();
        for (int i = 0; i < list->getItemCount(); ++i) {
            auto line = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(i));
            if (!line) continue;
            for (int c = 0; c < line->getChildCount(); ++c)
                if (auto time = std::dynamic_pointer_cast<GUIChatTimeLabel>(line->getChildAt(c)))
                    if (time->getMessage() && time->getMessage()->getMsg() == text) return time;
        }
        return nullptr;
    }
    /// A click on the line's time, as the panel receives it.
    void clickTime(const std::string& text) {
        auto time = timeOf(text);
        ASSERT_TRUE(time) << text;
        chatPanel()->onWidgetEvent(time.get(), GUIChatPanel::kTimeLabelId, GUIWidget::kUiClicked, UiEventPoint{});
        tick();
    }
    static void press(const std::shared_ptr<GUIFrameButton>& button, GUIWidget& target) {
        target.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// Presses "Да" in the question window; false when it is not open.
    bool pressYes() {
        auto window = gui()->getMessageWindow();
        if (!window || !window->isOpen()) return false;
        std::function<bool(const cocos2d::CCNode&)> find = [&](const cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                auto* button = dynamic_cast<Gui::Button::ClickableTilesetButton*>(child.get());
                if (button && button->getAction() && captions(*button, "Да")) {
                    button->getAction()();
                    return true;
                }
                if (find(*child)) return true;
            }
            return false;
        };
        return find(*window);
    }
    static bool captions(const cocos2d::CCNode& node, const std::string& text) {
        for (const auto& child : node.getChildren()) {
            if (const auto* label = dynamic_cast<const GUILabel*>(child.get()))
                if (label->getStoredText() == text) return true;
            if (captions(*child, text)) return true;
        }
        return false;
    }
    using ServiceButton = Gui::Default::Button::Detail::ButtonWithTextImplFrame;
    std::vector<std::string> serviceCaptions() const {
        std::vector<std::string> out;
        for (const auto& child : chatPanel()->getTabStrip()->getChildren())
            if (auto button = std::dynamic_pointer_cast<ServiceButton>(child))
                out.push_back(button->getLabel()->getStoredText());
        return out;
    }
    std::shared_ptr<ServiceButton> serviceButton(const std::string& caption) const {
        for (const auto& child : chatPanel()->getTabStrip()->getChildren())
            if (auto button = std::dynamic_pointer_cast<ServiceButton>(child))
                if (button->getLabel()->getStoredText() == caption) return button;
        return nullptr;
    }
    /// The double's log line of a command ("cmd <name> seq N ok ...").
    bool logged(const std::string& cmd, const std::string& outcome) const {
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " seq ", 0) == 0 && line.find(outcome) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) out.push_back(line);
        return out;
    }
    std::string complaintsLog() const {
        std::ifstream in(server.dataDir() + "/complaints.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    /// The peer enters and says the text on the location channel; the client shows it.
    void peerSays(PeerPlayer& peer, const std::string& text) {
        auto said = peer.sendChat(text, kAreaChannel);
        ASSERT_TRUE(said && said->get("status").toBool()) << (said ? said->dump() : "");
        ASSERT_TRUE(ticksUntil([&] { return timeOf(text) != nullptr; }));
    }
};

TEST_F(ChatMessageEndToEnd, APeersLineIsCopiedAndComplainedAboutAndTheQuestionButtonOpensSupport) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("msgwin-a@example.org", kPeerNick)) << peer.lastError().dump();
    enterAsNewPlayer("msgwin@example.org", "msgwin-pass-5", "Читатель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(peer.enter());
    peerSays(peer, "Грубое слово");
    if (HasFatalFailure()) return;

    // 1. The line's time opens the window titled with the peer's nick; the copy button puts the
    // plain line on the clipboard.
    clickTime("Грубое слово");
    auto window = messageWindow();
    ASSERT_TRUE(window && window->isOpen());
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), Utils::toUpper(std::string(kPeerNick) + ":"));
    EXPECT_FALSE(window->getMentorsButton()->isVisible());
    const auto message = window->getMessage();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->getKey().empty()) << "the double keys every delivered line";
    press(window->getCopyButton(), *window);
    EXPECT_FALSE(window->isOpen());
    const std::string time =
        GUIChatTimeLabel::timeText(message->getMsgTime(), World::getInstance()->getTimezoneOffset());
    EXPECT_EQ(Platform::getClipboardText(), time + " " + kPeerNick + ": Грубое слово");

    // 2. The complaint: asked, sent, checked by the double and reported in the shown tab.
    clickTime("Грубое слово");
    ASSERT_TRUE(window->isOpen());
    press(window->getComplainButton(), *window);
    EXPECT_FALSE(window->isOpen());
    ASSERT_TRUE(pressYes());
    const int seq = chatPanel()->getComplaintSeq();
    ASSERT_GT(seq, 0);
    ASSERT_TRUE(answered("complain", seq, true)) << testing::PrintToString(server.lines());
    const std::string reply = formatString("Жалоба на сообщение %s отправлена.", std::string(kPeerNick));
    EXPECT_TRUE(ticksUntil([&] { return timeOf(reply) != nullptr; }));
    EXPECT_EQ(complaintsLog(), "complaint chat " + message->getKey() + " by " +
                                   std::to_string(World::getInstance()->getUserVO()->getId()) + " about " + kPeerNick +
                                   "\n");

    // 3. A player without staff rights asks the mentors a question.
    EXPECT_EQ(serviceCaptions(), (std::vector<std::string>{"Задать вопрос"}));
    BusRecorder modules({BusEvent::kOpenModule});
    auto ask = serviceButton("Задать вопрос");
    ASSERT_TRUE(ask);
    ask->onWidgetEvent(ask.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    tick();
    ASSERT_EQ(modules.count(BusEvent::kOpenModule), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(modules.of(BusEvent::kOpenModule).back().at("module")), "mentors_support");
    auto support = gui()->findChildByName("mentors_support", true, false);
    ASSERT_TRUE(support);
    EXPECT_TRUE(support->isOpen());
    support->close();

    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

class ModeratorEndToEnd : public ChatMessageEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--moderator=Страж"}; }
};

TEST_F(ModeratorEndToEnd, AModeratorSeesModAndHandsThePeersLineToTheMentors) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("msgwin-b@example.org", kPeerNick)) << peer.lastError().dump();
    enterAsNewPlayer("moderator@example.org", "moderator-pass-5", "Страж");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return !serviceCaptions().empty(); }));
    EXPECT_EQ(serviceCaptions(), (std::vector<std::string>{"MOD"}));
    ASSERT_TRUE(peer.enter());
    peerSays(peer, "Нужна помощь");
    if (HasFatalFailure()) return;

    clickTime("Нужна помощь");
    auto window = messageWindow();
    ASSERT_TRUE(window && window->isOpen());
    ASSERT_TRUE(window->getMentorsButton()->isVisible());
    const std::string key = window->getMessage()->getKey();
    EXPECT_EQ(World::getInstance()->getSessionLanguage(), "ru") << "the language the ticket carries";
    press(window->getMentorsButton(), *window);
    EXPECT_FALSE(window->isOpen());
    ASSERT_TRUE(framesUntil([&] { return logged("addMentorsTicketFromChat", " ok"); }, std::chrono::seconds(20)))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(complaintsLog(), "ticket chat " + key + " by " +
                                   std::to_string(World::getInstance()->getUserVO()->getId()) + " about " + kPeerNick +
                                   "\n");

    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

/// A clan member: the chat's users lists have five tabs ("Рядом", "Друзья", "Рейд", "Группа",
/// "Клан"), more than the users area holds.
class ClanMemberChatEndToEnd : public ChatMessageEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--clan_role=member"}; }
};

/// A widget's box in window coordinates: left, bottom, right, top.
std::array<float, 4> windowBox(GUIWidget& widget) {
    const cocos2d::CCPoint a = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// A click of the pointer at the window point (y up), through the world's touch routing.
void clickAt(const cocos2d::CCPoint& at) {
    const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
    auto touch = std::make_shared<cocos2d::CCTouch>(at.x, height - at.y);
    World::getInstance()->onTouchesBegan({touch});
    World::getInstance()->onTouchesEnded({touch});
}

/// The caption of a users list tab: the one label of its centred row.
std::shared_ptr<GUILabel> tabCaption(const GUITab& tab) {
    auto row = std::dynamic_pointer_cast<GUIFrame>(tab.getContent());
    if (!row || row->getChildCount() != 1) return nullptr;
    return std::dynamic_pointer_cast<GUILabel>(row->getChildAt(0));
}

// Return opens the chat; each users list tab in turn is clicked, as a player does, and with each
// one selected every tab shown has its caption laid out whole inside the part of its face that
// no tab drawn above it covers (the selected tab lies on top of both neighbours), and inside the
// users area; the strip scrolls to the ones it cannot show at once.
TEST_F(ClanMemberChatEndToEnd, TheFiveUsersListTabsShowTheirCaptionsWhole) {
    enterAsNewPlayer("clanchat@example.org", "clanchat-pass-5", "Соклановец");
    if (HasFatalFailure()) return;
    // Return without a text field.
    Model::getInstance()->dispatch(BusEvent::kEnterPressed, EventParams());
    ASSERT_TRUE(ticksUntil([&] { return chatPanel() && chatPanel()->isOpen() && chatPanel()->isVisible(); }));
    auto tabs = chatPanel()->getUsersTabs();
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(ticksUntil([&] { return tabs->getTabCount() == 5; })) << tabs->getTabCount() << " tabs";
    for (int i = 0; i < 10; ++i) tick();
    // The users area: the shown users list's box (the chat's right column, the width the strip
    // is given), up to the window's right edge. The strip's own box is no measure: a strip that
    // grows with its tabs reaches over the messages.
    std::shared_ptr<GUIWidget> shownList;
    for (const auto& entry : chatPanel()->getUsersLists())
        if (entry.second && entry.second->isVisible()) shownList = entry.second;
    ASSERT_TRUE(shownList);
    std::array<float, 4> area = windowBox(*shownList);
    area[2] = std::min(area[2], static_cast<float>(gui()->getWidth()));
    EXPECT_GE(windowBox(*tabs)[0], area[0]) << "the strip reaches left of the users area";
    std::vector<std::string> seen;
    const std::vector<std::shared_ptr<GUITab>> all = tabs->getTabs();
    for (std::size_t clicked = 0; clicked < all.size(); ++clicked) {
        // The strip scrolled so that the tab shows, then the tab clicked at its middle.
        if (!all[clicked]->isVisible()) {
            const int count = tabs->getVisibleCount();
            tabs->setRange(static_cast<int>(clicked) - std::max(count, 1) + 1, count);
            tick();
        }
        ASSERT_TRUE(all[clicked]->isVisible());
        const std::array<float, 4> target = windowBox(*all[clicked]);
        clickAt(cocos2d::CCPoint((target[0] + target[2]) / 2.f, (target[1] + target[3]) / 2.f));
        for (int i = 0; i < 3; ++i) tick();
        ASSERT_EQ(tabs->getSelectedTab(), all[clicked]) << "the click selected another tab";
        SCOPED_TRACE("selected " + tabCaption(*all[clicked])->getText());
        std::vector<std::shared_ptr<GUITab>> shown;
        for (const auto& tab : all)
            if (tab->isVisible()) shown.push_back(tab);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            auto label = tabCaption(*shown[i]);
            ASSERT_TRUE(label);
            SCOPED_TRACE(label->getText());
            const std::array<float, 4> caption = windowBox(*label);
            const std::array<float, 4> face = windowBox(*shown[i]);
            // The face less what a neighbour drawn above it covers.
            float left = face[0], right = face[2];
            if (i > 0 && shown[i - 1]->getZOrder() > shown[i]->getZOrder())
                left = std::max(left, windowBox(*shown[i - 1])[2]);
            if (i + 1 < shown.size() && shown[i + 1]->getZOrder() > shown[i]->getZOrder())
                right = std::min(right, windowBox(*shown[i + 1])[0]);
            // The widget is the laid-out text's width cut to whole pixels.
            EXPECT_LE(label->getExactWidth(), static_cast<float>(label->getWidth()) + 1.f) << "cut";
            EXPECT_GE(caption[0], left) << "under the tab before";
            EXPECT_LE(caption[0] + label->getExactWidth(), right) << "under the tab after";
            EXPECT_GE(caption[0], area[0]) << "left of the users area";
            EXPECT_LE(caption[2], area[2]) << "right of the users area";
            // The tab's face whole in the window (with its right edge, where the strip meets it).
            EXPECT_GE(face[0], area[0]) << "the tab reaches over the chat's buttons left of the users area";
            EXPECT_LE(face[2], static_cast<float>(gui()->getWidth()) + 1.f) << "the tab runs out of the window";
            if (std::find(seen.begin(), seen.end(), label->getText()) == seen.end()) seen.push_back(label->getText());
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Группа", "Друзья", "Клан", "Рейд", "Рядом"}));
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace chat_message_e2e
}  // namespace qm::test
