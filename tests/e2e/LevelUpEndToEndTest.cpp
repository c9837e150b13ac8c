// The level rise on the double run with --level_up_exp=20: the wolf killed at once brings the
// 20 experience of level 2, the level-up window opens with level 2's content and "Продолжить"
// closes it and opens the daily bonus window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/quests/LevelupWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;
constexpr int kLevelupWolfServerId = dc::kServerBotIdBase + 5;

class LevelUpEndToEnd : public EndToEndOnLocation {
protected:
    LevelUpEndToEnd() : EndToEndOnLocation("levelup", "levelup_") { stepsLimit = std::chrono::seconds(30); }
    std::vector<std::string> extraServerArguments() const override { return {"--level_up_exp=20"}; }
};

TEST_F(LevelUpEndToEnd, TheWolfsExperienceOpensTheLevelUpWindowThenTheDailyBonus) {
    BusRecorder levels{BusEvent::kLevelChanged};
    enterAsNewPlayer("riser@example.org", "secret-pass-52", "Восходящая");
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([this] { return bot(kLevelupWolfServerId) != nullptr; }));
    area()->onMapObjectClick(bot(kLevelupWolfServerId), false);
    auto panel = window<GUIBotPanel>("GUIBotPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen() && panel->isKillReady(); }));
    for (int i = 0; i < 15; ++i) step();  // past the pop
    panel->onWidgetEvent(panel->getKillButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([] { return World::getInstance()->getUserVO()->getLevel() == dc::kRiseLevel; }))
        << testing::PrintToString(server.lines());

    auto levelup = window<Gui::Levelup::Window>("levelUp");
    ASSERT_TRUE(levelup);
    ASSERT_TRUE(stepsUntil([&] { return levelup->isOpen(); }));
    EXPECT_EQ(levelup->getTitleText(), "Теперь Вам доступны предметы {sys 2, #47610e} уровня!");
    ASSERT_TRUE(levelup->getItemList());
    EXPECT_EQ(levelup->getItemList()->getItemCount(), 2);
    // Orders 1, 3, 5.
    EXPECT_EQ(levelup->getInfoIds(), (std::vector<int>{95861, 95862, 95860}));
    EXPECT_TRUE(levelup->getAwardList());
    EXPECT_FALSE(levelup->getNpcPicture().empty());

    levelup->getContinueButton()->onWidgetEvent(levelup->getContinueButton().get(), 0, GUIWidget::kUiClicked,
                                                UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !levelup->isOpen(); }));
    EXPECT_EQ(levelup->getContent(), nullptr);
    auto daily = window<GUIWindow2>("dailyBonusWindow");
    ASSERT_TRUE(daily);
    ASSERT_TRUE(stepsUntil([&] { return daily->isOpen(); }));
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace qm::test
