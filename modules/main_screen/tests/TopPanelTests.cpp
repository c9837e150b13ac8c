// The top panel: the location title, the sea-journey and effects buttons, the quest action
// pointer, the indicators' width in and out of fights and the panel height.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

class TopPanelTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        resetScreenScaleFactor();  // the scale of this window, not of an earlier test's
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        World::getInstance()->setSettings(Settings());
        gui = MainGUI::create();
        gui->setSize(kWidth, kHeight);
        World::getInstance()->setMainGUI(gui);
        panel = std::make_shared<GUITopPanel>();
        panel->init();
    }
    void TearDown() override {
        panel.reset();
        World::getInstance()->setMainGUI(nullptr);
        gui->setState(MainGUI::kStateTornDown);
        gui.reset();
        Model::getInstance()->flush();
        World::getInstance()->setAreas(AmfLongMap<Area>());
        World::getInstance()->setSettings(Settings());
        resetScreenScaleFactor();
        DirectorTestContext::TearDown();
    }
    void click(const std::shared_ptr<GUIWidget>& sender) {
        panel->onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    }
    /// The module requests posted since the recorder started, "open:" or "close:" and the name.
    std::vector<std::string> moduleRequests() {
        Model::getInstance()->flush();
        std::vector<std::string> out;
        for (const auto& e : bus.events) {
            const auto name = boost::any_cast<std::string>(e.second.at("module"));
            out.push_back((e.first == BusEvent::kOpenModule ? "open:" : "close:") + name);
        }
        return out;
    }

    qm::test::BusRecorder bus{{BusEvent::kOpenModule, BusEvent::kCloseModule}};
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUITopPanel> panel;
};

TEST_F(TopPanelTest, AreaChangeShowsTheAreaTitleAndUnknownAreasKeepIt) {
    AmfLongMap<Area> areas;
    areas[7].m_fields[25] = std::string("Старый тракт");
    World::getInstance()->setAreas(std::move(areas));
    World::getInstance()->getUserVO()->setAreaId(7);
    panel->onEvent(BusEvent::kAreaChanged, Model::getInstance(), EventParams{{"areaId", 7}});
    EXPECT_EQ(panel->getArea()->getLocationLabel()->getText(), "Старый тракт");
    World::getInstance()->getUserVO()->setAreaId(8);
    panel->onEvent(BusEvent::kAreaChanged, Model::getInstance(), EventParams{{"areaId", 8}});
    EXPECT_EQ(panel->getArea()->getLocationLabel()->getText(), "Старый тракт");
}

TEST_F(TopPanelTest, FightModeSwapsLabelsHidesWingAndRightBlockAndWidensTheIndicators) {
    const int rightPanel = panel->getRightPanelWidth();
    ASSERT_GT(rightPanel, 0);
    EXPECT_EQ(panel->getIndicatorsWidth(), panel->getWidth() - rightPanel);
    panel->setFightMode(true);
    EXPECT_EQ(panel->getIndicatorsWidth(), panel->getWidth() - rightPanel / 3);
    EXPECT_FALSE(panel->getRightBlock()->isVisible());
    EXPECT_FALSE(panel->getArea()->getLocationLabel()->isVisible());
    EXPECT_TRUE(panel->getArea()->getFightLabel()->isVisible());
    EXPECT_TRUE(panel->getPersPanel()->isInFight());
    panel->setFightMode(false);
    EXPECT_FALSE(panel->getPersPanel()->isInFight());
    EXPECT_EQ(panel->getIndicatorsWidth(), panel->getWidth() - rightPanel);
    EXPECT_TRUE(panel->getRightBlock()->isVisible());
    EXPECT_TRUE(panel->getArea()->getLocationLabel()->isVisible());
}

TEST_F(TopPanelTest, ButtonsOpenTheirModules) {
    panel->setShipButtonsVisible(true);
    EXPECT_TRUE(panel->getAmmoButton()->isVisible());
    EXPECT_TRUE(panel->getShipBuffsButton()->isVisible());
    click(panel->getShipBuffsButton());
    click(panel->getAmmoButton());
    click(panel->getPveButton());
    EXPECT_EQ(moduleRequests(), (std::vector<std::string>{"close:ammoPanel", "open:shipBuffsWindow",
                                                          "open:ammoPanel", "open:areaFightsDialog"}));
}

TEST_F(TopPanelTest, JourneyWithDetectedShipsOpensTheShipsWindow) {
    std::map<int, ShipDetectedVO> ships;
    ships[1].setId(1);
    ships[2].setId(2);
    auto& dock = const_cast<DockVO&>(World::getInstance()->getUserVO()->getDock());
    dock.setDetectedShips(ships);
    panel->setJourneyMode(true);
    click(panel->getBattleButton());
    dock.setDetectedShips({});
    EXPECT_EQ(moduleRequests(), (std::vector<std::string>{"open:detectShipsWindow"}));
    EXPECT_EQ(panel->getBattleButton()->getColor().r, 255) << "journey mode never greys the button";
}

TEST_F(TopPanelTest, VipBuffTargetShowsThePointerUntilResetClearsIt) {
    TargetObjectVO target;
    target.setSubType("findInVipBuffs");
    panel->setActionTarget(target);
    EXPECT_TRUE(panel->getActionPointer()->isVisible());
    panel->onEvent(BusEvent::kUserRecordReset, Model::getInstance(), EventParams());
    EXPECT_FALSE(panel->getActionPointer()->isVisible());

    target.setSubType("somethingElse");
    panel->setActionTarget(target);
    EXPECT_FALSE(panel->getActionPointer()->isVisible());
}

TEST_F(TopPanelTest, EnterToBattleTargetShowsThePointerWhileAQueueIsMissing) {
    TargetObjectVO target;
    target.setSubType("enterToBattle");
    target.setIds({11, 12});
    panel->setActionTarget(target);
    EXPECT_TRUE(panel->getActionPointer()->isVisible()) << "no queue entries at all";
    target.setIds({});
    panel->setActionTarget(target);
    EXPECT_FALSE(panel->getActionPointer()->isVisible()) << "an empty list points nowhere";
    panel->setFightMode(true);
    target.setIds({11});
    panel->setActionTarget(target);
    EXPECT_FALSE(panel->getActionPointer()->isVisible()) << "never in a fight";
}

TEST_F(TopPanelTest, HeightWithoutBuffsEqualsTheFullHeightWithoutABuffsStrip) {
    EXPECT_GT(panel->getPanelHeight(false), 0);
    EXPECT_EQ(panel->getPanelHeight(true), panel->getPanelHeight(false));
}

}  // namespace
