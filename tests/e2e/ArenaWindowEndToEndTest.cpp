// The arena window against the development server with the battle-master task: the "battles"
// hot key opens it on "Сражения" with the double's queues in their order, the duel's panel with
// its picture, description, battle-master awards and "Подробнее"; the instances tab with its
// header and the join countdown a second player's join started; the duel joined through its
// block, the battle button waiting, the reminder asking a minute before the start and declining
// on the player's word; the window reopened on a requested instance queue.

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/arena/GUIArenaBattleRatingAwardsWidget.h"
#include "modules/arena/GUIArenaInfo.h"
#include "modules/arena/GUIArenaReminder.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/GUIArenaWindow.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/main_screen/GUIBattleButton.h"
#include "modules/main_screen/GUITopPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace arena_window_e2e {
namespace {

namespace dc = qm::devcontent;

/// A widget's box in window coordinates: left, bottom, right, top.
std::array<float, 4> boxInWindow(GUIWidget& widget) {
    const cocos2d::CCPoint a = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class ArenaWindowEndToEnd : public EndToEndOnLocation {
protected:
    ArenaWindowEndToEnd() : EndToEndOnLocation("arena", "arena_") {}
    // Level 5: the instance queue ("Логово", from level 3) admits both players.
    std::vector<std::string> extraServerArguments() const override { return {"--battle_master", "--start_level=5"}; }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        EndToEndOnLocation::TearDown();
    }

    std::shared_ptr<GUIArenaWindow> arena() const { return window<GUIArenaWindow>("battles"); }
    std::shared_ptr<GUIArenaReminder> reminder() const { return window<GUIArenaReminder>("arenaReminder"); }

    /// A click of the button, through the toolkit's events.
    void press(GUIWidget& button) {
        button.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        step();
    }
    /// The tab chosen as a click on the strip does.
    void chooseTab(int tag) {
        UiEventPoint point{};
        point.y = static_cast<std::int16_t>(tag);
        arena()->onWidgetEvent(arena()->getTabs().get(), GUIArenaWindow::kTabsId, GUITabPanel::kUiTabSelected, point);
        step();
    }
    /// The titles of the visible rows from the top of the list down (the last item on top).
    std::vector<std::string> visibleRows() const {
        std::vector<std::string> titles;
        auto list = arena()->getList();
        for (int i = list->getItemCount() - 1; i >= 0; --i) {
            auto row = std::dynamic_pointer_cast<GUIArenaWidget>(list->getItemAt(i));
            if (row && row->isVisible()) titles.push_back(row->getTitle()->getText());
        }
        return titles;
    }
    /// The "state" of every 371 posted so far.
    std::vector<std::string> toggles() const {
        std::vector<std::string> out;
        for (const auto& params : bus.of(BusEvent::kArenaWindowToggled)) {
            auto it = params.find("state");
            if (it != params.end()) out.push_back(boost::any_cast<std::string>(it->second));
        }
        return out;
    }
    /// The texts of the award row's rich-text views (the 5-star award's reward text).
    static std::string awardTexts(const GUIWidget& widget) {
        std::string out;
        for (const auto& child : widget.getChildren()) {
            if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) out += view->getText();
            if (auto widget = std::dynamic_pointer_cast<GUIWidget>(child)) out += awardTexts(*widget);
        }
        return out;
    }
    std::string battleButtonTexts() const {
        const auto& button = gui()->getTopPanel()->getBattleButton();
        std::string out;
        for (const auto* label : {&button->getHintLine1(), &button->getHintLine2(), &button->getWaitCaption()})
            if (*label) out += (*label)->getText() + "|";
        return out;
    }
    void requestQueues() {
        const int seq = ScriptClient::getQueuesInfo();
        ASSERT_GT(seq, 0);
        ASSERT_TRUE(stepsUntil([&] {
            for (const auto& params : bus.of(BusEvent::kQueuesChanged)) {
                auto it = params.find("seq");
                if (it != params.end() && boost::any_cast<int>(it->second) == seq) return true;
            }
            return false;
        }));
    }

    BusRecorder bus{{BusEvent::kArenaWindowToggled, BusEvent::kQueuesChanged}};
};

TEST_F(ArenaWindowEndToEnd, TabsRowsPanelAwardsJoinReminderAndRequestedQueue) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("arena-peer@example.org", "Соперник", 1, "peer-secret-20", 2)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("arena@example.org", "secret-pass-164", "Мастер");
    if (HasFatalFailure()) return;
    const std::string me = std::to_string(user()->getId());
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });

    // 1. The hot key: the list asked for, 371 "open", the battles tab by "order" without the
    // hidden queue, the duel's panel and its awards.
    pressKey(SDL_SCANCODE_F);
    ASSERT_TRUE(stepsUntil([&] { return arena() && arena()->isOpen() && visibleRows().size() >= 5u; }))
        << testing::PrintToString(commands());
    EXPECT_FALSE(commandsWith("getQueuesInfo").empty());
    EXPECT_EQ(toggles(), std::vector<std::string>{"open"});
    EXPECT_EQ(arena()->getTab(), GUIArenaWidget::kTabBattles);
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"Дуэль", "Стенка на стенку", "Турнир ставок", "Командный бой",
                                                      "Скоро"}));
    auto info = arena()->getInfo();
    ASSERT_TRUE(info);
    ASSERT_EQ(info->m_queueId, dc::kBattleMasterQueueId);
    ASSERT_TRUE(stepsUntil([&] { return info->getPicture() && info->getPicture()->getTexture(); }));
    ASSERT_TRUE(info->getDescription());
    EXPECT_NE(info->getDescription()->getText().find("Дуэль"), std::string::npos) << info->getDescription()->getText();
    auto awards = info->getAwards();
    ASSERT_TRUE(awards && awards->isVisible());
    ASSERT_TRUE(awards->getStars());
    EXPECT_EQ(awards->getStars()->getFilled(), 0);
    EXPECT_EQ(awards->getStars()->getTotal(), 5);
    EXPECT_NE(awards->getInfoLabel()->getText().find("(Победы: 0/3)"), std::string::npos)
        << awards->getInfoLabel()->getText();
    const std::string reward = awardTexts(*awards->getRow());
    EXPECT_NE(reward.find("Опыт"), std::string::npos) << reward;
    EXPECT_NE(reward.find("100"), std::string::npos) << reward;
    auto more = arena()->getTitleButton(0);
    ASSERT_TRUE(more);
    more->onWidgetEvent(more.get(), 0, GUIWidget::kUiClicked, {});
    step();
    ASSERT_EQ(opened.size(), 1u) << testing::PrintToString(opened);
    EXPECT_EQ(opened[0].rfind("http", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/battles/duel.html"), std::string::npos) << opened[0];
    shoot("01_window");

    // 2. The instances tab after the second player joined the instance queue: its row, the
    // header, and the join countdown counting down while the block stays hidden.
    core::Amf lair(core::AmfKind::Array);
    lair["queueTplId"] = 105;
    const auto joinedLair = peer.call("queueJoin", lair);
    ASSERT_TRUE(joinedLair && joinedLair->get("status").toBool()) << (joinedLair ? joinedLair->dump() : "");
    requestQueues();
    if (HasFatalFailure()) return;
    chooseTab(GUIArenaWidget::kTabInstances);
    EXPECT_EQ(arena()->getTab(), GUIArenaWidget::kTabInstances);
    EXPECT_EQ(visibleRows(), std::vector<std::string>{"Логово"});
    ASSERT_TRUE(stepsUntil([&] { return info->m_queueId == 15; }));
    ASSERT_TRUE(stepsUntil([&] { return arena()->getAgilLabel()->getText() == std::string(dc::kMaxInstAgilTitle) + ": 10/10"; }))
        << arena()->getAgilLabel()->getText();
    const std::string waitPrefix = "Вы сможете встать в очередь через";
    ASSERT_TRUE(stepsUntil([&] { return info->getTimerLabel()->isVisible(); }));
    const std::string first = info->getTimerLabel()->getText();
    EXPECT_EQ(first.rfind(waitPrefix, 0), 0u) << first;
    ASSERT_TRUE(stepsUntil([&] { return info->getTimerLabel()->getText() != first; }));
    EXPECT_EQ(info->getTimerLabel()->getText().rfind(waitPrefix, 0), 0u) << info->getTimerLabel()->getText();
    ASSERT_TRUE(info->m_block);
    EXPECT_FALSE(info->m_block->isVisible());

    // 3. The duel joined through its block: the tick, the waiting battle button, the reminder a
    // minute before the start over the shaded screen; "Отказаться" declines the place.
    chooseTab(GUIArenaWidget::kTabBattles);
    arena()->selectQueue(dc::kBattleMasterQueueId);
    step();
    auto block = std::dynamic_pointer_cast<GUIBgInstanceBlock>(info->m_block);
    ASSERT_TRUE(block && block->getJoinButton());
    press(*block->getJoinButton());
    ASSERT_TRUE(stepsUntil([&] {
        auto row = arena()->findRow(dc::kBattleMasterQueueId);
        return row && row->getTick()->isVisible();
    })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] {
        const std::string texts = battleButtonTexts();
        return gui()->getTopPanel()->getBattleButton()->isWaiting() && texts.find("(Игроков: 1)") != std::string::npos &&
               texts.find("До старта: ") != std::string::npos;
    })) << battleButtonTexts();
    {
        // Both hint lines stand whole on the hint's plate, below the button's face (the plate's
        // top edge tucks under the face).
        const auto& button = gui()->getTopPanel()->getBattleButton();
        for (int i = 0; i < 3; ++i) step();
        const std::array<float, 4> plate = boxInWindow(*button->getHintFrame());
        const std::array<float, 4> face = boxInWindow(*button->getWaitFrame());
        for (const auto* line : {&button->getHintLine1(), &button->getHintLine2()}) {
            SCOPED_TRACE((*line)->getText());
            const std::array<float, 4> text = boxInWindow(**line);
            EXPECT_GE(text[0], plate[0]);
            EXPECT_LE(text[2], plate[2]);
            EXPECT_GE(text[1], plate[1]) << "below the plate";
            EXPECT_LE(text[3], plate[3]) << "above the plate";
            EXPECT_LE(text[3], face[1]) << "under the button's face";
        }
    }
    ASSERT_TRUE(stepsUntil([&] { return reminder() && reminder()->isOpen(); }, std::chrono::seconds(30)));
    EXPECT_EQ(reminder()->getQueueId(), dc::kBattleMasterQueueId);
    EXPECT_TRUE(commandsWith("queueDecline").empty());
    shoot("03_reminder");
    press(*reminder()->getDeclineButton());
    ASSERT_TRUE(stepsUntil([&] { return !serverLines("queueDecline " + me + " 11").empty(); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        auto row = arena()->findRow(dc::kBattleMasterQueueId);
        return !reminder()->isOpen() && row && !row->getTick()->isVisible();
    }));
    // The left queue leaves the battle button: no waiting look, no timer and no players line.
    ASSERT_TRUE(stepsUntil([&] { return !gui()->getTopPanel()->getBattleButton()->isWaiting(); })) << battleButtonTexts();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(gui()->getTopPanel()->getBattleButton()->isWaiting());
    {
        const auto& button = gui()->getTopPanel()->getBattleButton();
        EXPECT_FALSE(button->getHintLine1()->isVisible()) << battleButtonTexts();
        EXPECT_FALSE(button->getHintLine2()->isVisible()) << battleButtonTexts();
        EXPECT_EQ(battleButtonTexts().find("До старта"), std::string::npos) << battleButtonTexts();
    }
    shoot("03b_left");

    // 4. Closed, then opened for the instance queue: "Инстансы" with "Логово" selected.
    arena()->close();
    step();
    EXPECT_EQ(toggles(), (std::vector<std::string>{"open", "close"}));
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("battles")}, {"id", 15}});
    ASSERT_TRUE(stepsUntil([&] {
        return arena()->isOpen() && arena()->getTab() == GUIArenaWidget::kTabInstances && arena()->getInfo()->m_queueId == 15;
    })) << arena()->getTab();
    EXPECT_EQ(visibleRows(), std::vector<std::string>{"Логово"});

    // 5. Nothing refused.
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace arena_window_e2e
}  // namespace qm::test
