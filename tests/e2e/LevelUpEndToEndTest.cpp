// The level rise on the double run with --level_up_exp=20: the wolf killed at once brings the
// 20 experience of level 2, the level-up window opens with level 2's content and "Продолжить"
// closes it and opens the daily bonus window; the title popup announces title 2 with its items,
// the rank popup under it rank 2 without items, and after a restart of the double level 2 stays
// without a new rise.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/quests/LevelupWindow.h"
#include "modules/quests/UpgradeRank2Window.h"
#include "modules/quests/UpgradeRankWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"

namespace qm::test {
namespace level_up_e2e {
namespace {

namespace dc = qm::devcontent;
constexpr int kLevelupWolfServerId = dc::kServerBotIdBase + 5;

class LevelUpEndToEnd : public EndToEndOnLocation {
protected:
    LevelUpEndToEnd() : EndToEndOnLocation("levelup", "levelup_") { stepsLimit = std::chrono::seconds(30); }
    std::vector<std::string> extraServerArguments() const override { return {"--level_up_exp=20"}; }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        EndToEndOnLocation::TearDown();
    }

    /// The main screen's rank or title popup (the three popups share their widget name).
    template <class Popup = Modules::Upgrade::Rank::Window>
    std::shared_ptr<Popup> rankPopup() const {
        auto g = gui();
        if (!g) return nullptr;
        for (const auto& child : g->getChildren())
            if (auto popup = std::dynamic_pointer_cast<Popup>(child)) return popup;
        return nullptr;
    }
    /// The window point at the centre of the widget.
    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2,
                                                   static_cast<float>(widget.getHeight()) / 2));
    }
};

TEST_F(LevelUpEndToEnd, TheWolfsExperienceOpensTheLevelUpWindowAndTheRankPopupThenTheDailyBonus) {
    BusRecorder rises{BusEvent::kLevelChanged, BusEvent::kRankChanged, BusEvent::kRank2Changed,
                      BusEvent::kCloseModule};
    std::vector<std::string> urls;
    Platform::setUrlOpener([&urls](const std::string& url) { urls.push_back(url); });
    enterAsNewPlayer("riser@example.org", "secret-pass-52", "Восходящая");
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([this] { return bot(kLevelupWolfServerId) != nullptr; }));

    // 1. The instant kill brings the experience of level 2: level, rank and title rise.
    area()->onMapObjectClick(bot(kLevelupWolfServerId), false);
    auto panel = window<GUIBotPanel>("GUIBotPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen() && panel->isKillReady(); }));
    for (int i = 0; i < 15; ++i) step();  // past the pop
    panel->onWidgetEvent(panel->getKillButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([] { return World::getInstance()->getUserVO()->getLevel() == dc::kRiseLevel; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(World::getInstance()->getUserVO()->getRank(), dc::kRiseRank);
    EXPECT_EQ(World::getInstance()->getUserVO()->getRank2(), dc::kRiseTitleId);
    bool levelUp = false, rankUp = false, titleUp = false;
    for (const auto& params : rises.of(BusEvent::kLevelChanged))
        levelUp |= getParam<int>(params, "level", 0) == dc::kRiseLevel && getParam<bool>(params, "levelUp", false);
    for (const auto& params : rises.of(BusEvent::kRankChanged))
        rankUp |= getParam<int>(params, "rank", 0) == dc::kRiseRank && getParam<bool>(params, "rankUp", false);
    for (const auto& params : rises.of(BusEvent::kRank2Changed))
        titleUp |= getParam<int>(params, "rank2", 0) == dc::kRiseTitleId && getParam<bool>(params, "rank2Up", false);
    EXPECT_TRUE(levelUp);
    EXPECT_TRUE(rankUp);
    EXPECT_TRUE(titleUp);

    // 2. The level-up window with level 2's content.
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
    levelup->getDetailsButton()->onWidgetEvent(levelup->getDetailsButton().get(), 0, GUIWidget::kUiClicked,
                                               UiEventPoint());
    step();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "https://127.0.0.1:" + std::to_string(server.httpsPort()) + "/levels/2");

    // 3. The title popup over all: "Герой" with its items, in one block each of their groups.
    auto title2 = rankPopup<Modules::Upgrade::Rank2::Window>();
    ASSERT_TRUE(title2);
    ASSERT_TRUE(stepsUntil([&] { return title2->isOpen(); }));
    auto heroTitle = std::dynamic_pointer_cast<GUILabel>(title2->getTitleWidget());
    ASSERT_TRUE(heroTitle);
    EXPECT_EQ(heroTitle->getText(), "Герой");
    EXPECT_FALSE(title2->getNoItemsLine()->isVisible());
    ASSERT_TRUE(title2->getItemList()->isVisible());
    EXPECT_EQ(title2->getItemList()->getItemCount(), 2);
    title2->getContinueButton()->onWidgetEvent(title2->getContinueButton().get(), 0, GUIWidget::kUiClicked,
                                               UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !title2->isOpen(); }));

    // The rank popup under it: "Воин" without items.
    auto popup = rankPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(stepsUntil([&] { return popup->isOpen(); }));
    auto title = std::dynamic_pointer_cast<GUILabel>(popup->getTitleWidget());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), dc::kRiseRankTitle);
    EXPECT_TRUE(popup->getNoItemsLine()->isVisible());
    auto noItems = std::dynamic_pointer_cast<GUILabel>(popup->getNoItemsLine()->getChildAt(0));
    ASSERT_TRUE(noItems);
    EXPECT_EQ(noItems->getText(), "Звание не даёт доступ к новым предметам");
    EXPECT_FALSE(popup->getItemList()->isVisible());
    EXPECT_FALSE(popup->getCaption()->isVisible());
    // Drawn over the darkened screen: the popup's picture in the Russian atlas's colour.
    for (int i = 0; i < 20; ++i) step();  // past the pop
    auto picture = shoot("rank");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(near(pixel(*picture, centreOf(*popup->getPicture())), {230, 200, 140}))
        << text(pixel(*picture, centreOf(*popup->getPicture())));
    popup->getContinueButton()->onWidgetEvent(popup->getContinueButton().get(), 0, GUIWidget::kUiClicked,
                                              UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !popup->isOpen(); }));

    // The level-up banner's locale picture, with the popup gone.
    for (int i = 0; i < 20; ++i) step();
    picture = shoot("levelup");
    ASSERT_TRUE(picture);
    auto banner = levelup->getBannerPicture();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(near(pixel(*picture, centreOf(*banner)), {250, 220, 90})) << text(pixel(*picture, centreOf(*banner)));

    // 4. "Продолжить" closes the window by its module name and the daily bonus follows.
    levelup->getContinueButton()->onWidgetEvent(levelup->getContinueButton().get(), 0, GUIWidget::kUiClicked,
                                                UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !levelup->isOpen(); }));
    bool closed = false;
    for (const auto& params : rises.of(BusEvent::kCloseModule))
        closed |= getParam<std::string>(params, "module", "") == "levelUp";
    EXPECT_TRUE(closed);
    EXPECT_EQ(levelup->getContent(), nullptr);
    auto daily = window<GUIWindow2>("dailyBonusWindow");
    ASSERT_TRUE(daily);
    ASSERT_TRUE(stepsUntil([&] { return daily->isOpen(); }));
    expectNoAlertAndNoErrorReply();

    // 5. The double restarts on its folder: level 2 stays and nothing rises again.
    const int uid = World::getInstance()->getUserVO()->getId();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    std::vector<std::string> args = {"--lang=ru", "--poll_hold=1"};
    for (const std::string& extra : extraServerArguments()) args.push_back(extra);
    ASSERT_TRUE(server.start(args)) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain("riser@example.org", "secret-pass-52", uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(World::getInstance()->getUserVO()->getLevel(), dc::kRiseLevel);
    EXPECT_EQ(World::getInstance()->getUserVO()->getRank(), dc::kRiseRank);
    EXPECT_EQ(World::getInstance()->getUserVO()->getRank2(), dc::kRiseTitleId);
    auto again = window<Gui::Levelup::Window>("levelUp");
    EXPECT_TRUE(again && !again->isOpen());
    auto popupAgain = rankPopup();
    EXPECT_TRUE(popupAgain && !popupAgain->isOpen());
    auto titleAgain = rankPopup<Modules::Upgrade::Rank2::Window>();
    EXPECT_TRUE(titleAgain && !titleAgain->isOpen());
    Platform::setUrlOpener(nullptr);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace level_up_e2e
}  // namespace qm::test
