// The garden and the farm point tooltip against the double (--kit=farming --gather_results): the
// garden sown through its seed window, its tooltip counting down to the watering, the click that
// waters it, the click that gathers it and the results window, a second harvest adding up in the
// same window, an unwatered crop dying and cleared from its tooltip, and the fishing point's
// tooltip opening the net window.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUIBatchSprite.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/location/AreaMap.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/professions/AwardsFrame.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/professions/farm/FarmRequireItemCell.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/farm/NetWindow.h"
#include "modules/professions/farm/ProfAlt.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace garden_e2e {
namespace {

namespace dc = qm::devcontent;

class GardenEndToEnd : public EndToEndOnLocation {
protected:
    GardenEndToEnd() : EndToEndOnLocation("garden", "garden_") { stepsLimit = std::chrono::seconds(60); }
    std::vector<std::string> extraServerArguments() const override {
        return {"--kit=farming", "--gather_results"};
    }
    // Growth, watering time and the farm's seed pass four times as fast; the watering countdown
    // still shows for seconds after the sowing's reply.
    int clockScale() const override { return 4; }

    std::shared_ptr<FarmSingleObject> farmObject(int pointId) const { return farmObjectAs<FarmSingleObject>(pointId); }
    /// A click on the point's object; the tooltip goes beside the screen point (800, 300), right of
    /// and below the middle, where the bed is drawn.
    void clickPoint(int pointId) {
        auto object = farmObject(pointId);
        ASSERT_TRUE(object) << pointId;
        object->onClick(World::getInstance()->getMainGUI()->nodeToWorld(cocos2d::CCPoint(800.f, 300.f)));
    }
    static int pointState(int pointId) {
        auto record = World::getInstance()->getUserVO()->findFarmPoint(pointId);
        return record ? record->getState() : -1;
    }
    static std::shared_ptr<GUIProfAlt> tooltip() { return World::getInstance()->getMainGUI()->getProfAlt(); }
    static std::string statusText() {
        auto alt = tooltip();
        return alt && alt->getStatusLabel() ? alt->getStatusLabel()->getStoredText() : std::string();
    }
    void settledShot(const std::string& name) {
        for (int i = 0; i < 20; ++i) step();
        shoot(name);
    }
    /// Sows the garden through its seed window with the kit's seed.
    void sowGarden(std::size_t sowings) {
        World::getInstance()->getMainGUI()->openFarmSeedWindow(*World::getInstance()->getFarmPoint(dc::kGardenPointId));
        auto seeds = window<GUIFarmSeedWindow>("farmSeedWindow");
        ASSERT_TRUE(seeds && seeds->isOpen());
        auto page = std::dynamic_pointer_cast<GUISeedPage>(seeds->getSheet()->getCurrentPage());
        ASSERT_TRUE(page);
        auto seed = std::dynamic_pointer_cast<GUIFarmRequireItemCell>(page->getLine()->getChildren().front());
        ASSERT_TRUE(seed && seed->holdsItem());
        seed->clickAction();
        ASSERT_TRUE(stepsUntil([&] {
            return countOf("cmd startFarming") == sowings && pointState(dc::kGardenPointId) == dc::kFarmStateGrow;
        })) << testing::PrintToString(server.lines());
        EXPECT_NE(lastLineOf("cmd startFarming").find(" ok "), std::string::npos) << lastLineOf("cmd startFarming");
    }
    static std::vector<int> cellCounts(const std::shared_ptr<GUIItemCells>& cells) {
        std::vector<int> out;
        if (!cells) return out;
        for (int i = 0; auto cell = cells->getCellAt(i); ++i)
            if (!cell->isEmpty()) out.push_back(cell->getCount());
        return out;
    }
};

TEST_F(GardenEndToEnd, TheGardenIsWateredGatheredReportedAndClearedAndThePondOpensItsNetWindow) {
    enterAsNewPlayer("garden@example.org", "garden-pass-37", "Огородница");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        return shows(dc::kStartAreaId) && farmObject(dc::kGardenPointId) && farmObject(dc::kFarmPoints[0].id);
    })) << testing::PrintToString(server.lines());

    // 1. Sown; before its watering time (two to three seconds after the sowing's reply) a click at
    // once shows the tooltip counting down.
    sowGarden(1);
    if (HasFatalFailure()) return;
    clickPoint(dc::kGardenPointId);
    ASSERT_TRUE(tooltip()->isOpen());
    EXPECT_EQ(tooltip()->getTitleLabel()->getStoredText(), "Тыква");
    EXPECT_EQ(statusText().rfind("Растение можно полить через ", 0), 0u) << statusText();
    const std::string first = statusText();
    ASSERT_TRUE(stepsUntil([&] { return statusText() != first; }, std::chrono::seconds(5)));
    settledShot("01_countdown");
    // The ordinary farm's first point ripens meanwhile, for the second harvest.
    requestStartFarming(dc::kFarmPoints[0].id, dc::kFarmSeedId, 1, false);
    ASSERT_TRUE(stepsUntil([&] { return countOf("cmd startFarming") == 2 && pointState(dc::kFarmPoints[0].id) == 1; }));

    // 2. At its watering time a click waters it and shows nothing; the reply marks it watered.
    ASSERT_TRUE(stepsUntil([&] { return statusText() == "Растение можно полить"; }, std::chrono::seconds(20)));
    tooltip()->close();
    clickPoint(dc::kGardenPointId);
    EXPECT_FALSE(tooltip()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return countOf("cmd waterFarmPoint") == 1; }));
    EXPECT_NE(lastLineOf("cmd waterFarmPoint").find(" ok "), std::string::npos) << lastLineOf("cmd waterFarmPoint");
    ASSERT_TRUE(stepsUntil([&] {
        auto record = World::getInstance()->getUserVO()->findFarmPoint(dc::kGardenPointId);
        return record && record->isWatered();
    }));
    clickPoint(dc::kGardenPointId);
    ASSERT_TRUE(tooltip()->isOpen());
    EXPECT_EQ(statusText(), "Растение уже полито");
    settledShot("02_watered");
    tooltip()->close();

    // 3. Ripe: a click gathers and the double's results open the window.
    ASSERT_TRUE(stepsUntil([&] { return pointState(dc::kGardenPointId) == dc::kFarmStateReady; }));
    clickPoint(dc::kGardenPointId);
    EXPECT_FALSE(tooltip()->isOpen());
    auto results = window<GUIProcessResults>("processResultWindow");
    ASSERT_TRUE(results);
    ASSERT_TRUE(stepsUntil([&] { return results->isOpen(); })) << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd gatherFarmPoint").find(" ok "), std::string::npos) << lastLineOf("cmd gatherFarmPoint");
    EXPECT_EQ(lastLineOf("cmd gatherFarmPoint").find("cleanup"), std::string::npos);
    EXPECT_EQ(results->getRibbonPath(), "static/data/gui/fight/ribbonBlue.png");
    EXPECT_NE(results->getCaptionPath().find("gui/congratulationText.png"), std::string::npos);
    ASSERT_TRUE(results->getAwards());
    EXPECT_EQ(results->getAwards()->getHeading(), "Вы получили");
    EXPECT_EQ(results->getAwards()->getExp(), dc::kGatherResultExp);
    EXPECT_EQ(cellCounts(results->getAwards()->getItemCells()), (std::vector<int>{1}));
    settledShot("03_results");

    // 4. The ordinary point gathered while the window is open adds up.
    ASSERT_TRUE(stepsUntil([&] { return pointState(dc::kFarmPoints[0].id) == dc::kFarmStateReady; }));
    requestGatherFarmPoint(dc::kFarmPoints[0].id, false);
    ASSERT_TRUE(stepsUntil([&] { return results->getAwards() && results->getAwards()->getExp() == 2 * dc::kGatherResultExp; }))
        << testing::PrintToString(server.lines());
    EXPECT_TRUE(results->isOpen());
    EXPECT_EQ(cellCounts(results->getAwards()->getItemCells()).size(), 2u);
    settledShot("04_added_up");
    results->onWidgetEvent(results->getCloseButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(results->isOpen());

    // 5. Sown again and left unwatered, it dies; its button clears it.
    sowGarden(3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return pointState(dc::kGardenPointId) == dc::kFarmStateDead; }));
    // A click would clear it at once: the tooltip is built as the point's refresh builds it.
    tooltip()->setFarmPointId(dc::kGardenPointId);
    tooltip()->setInList(false, false);
    ASSERT_TRUE(tooltip()->setup());
    tooltip()->open();
    EXPECT_EQ(tooltip()->getCaptionLabel()->getStoredText(), "Растение погибло");
    EXPECT_EQ(tooltip()->getIconPath(), dc::kGardenBadIcon);
    ASSERT_TRUE(tooltip()->getNoteText());
    EXPECT_EQ(tooltip()->getNoteText()->getText(), "Растение не полили вовремя, и оно засохло.");
    settledShot("05_dead");
    EXPECT_EQ(tooltip()->getCaptionLabel()->getStoredText(), "Растение погибло") << "after some frames too";
    ASSERT_TRUE(tooltip()->getActionButton());
    tooltip()->onWidgetEvent(tooltip()->getActionButton().get(), GUIProfAlt::kActionButtonId, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(tooltip()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return countOf("cmd gatherFarmPoint") == 3; }));
    EXPECT_NE(lastLineOf("cmd gatherFarmPoint").find("cleanup"), std::string::npos) << lastLineOf("cmd gatherFarmPoint");
    ASSERT_TRUE(stepsUntil([&] { return pointState(dc::kGardenPointId) == -1; }));

    // 6. The fishing point's button opens the net window.
    tooltip()->showFor(dc::kPondNetPointId, World::getInstance()->getMainGUI()->nodeToWorld(cocos2d::CCPoint(300.f, 500.f)));
    ASSERT_TRUE(tooltip()->isOpen());
    ASSERT_TRUE(tooltip()->getActionButton());
    tooltip()->onWidgetEvent(tooltip()->getActionButton().get(), GUIProfAlt::kActionButtonId, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(tooltip()->isOpen());
    auto nets = window<GUINetWindow>("netWindow");
    ASSERT_TRUE(nets && nets->isOpen());
    settledShot("06_net_window");
    nets->close();

    // 7. The active profession's points of the location, centred on the screen: one tooltip per
    // point, two columns wide.
    auto gui = World::getInstance()->getMainGUI();
    const int location = World::getInstance()->getUserVO()->getAreaId();
    const std::vector<int> points = WorldMap::locationFarmPoints(location, WorldMap::kFarmPointsOfActiveProfession);
    ASSERT_EQ(points.size(), 3u) << "the active profession's points of the start location";
    gui->showFarmPointsPopupCentred(location, WorldMap::kFarmPointsOfActiveProfession);
    const auto& frame = gui->getDetailsFrame();
    ASSERT_TRUE(frame && frame->isOpen());
    std::vector<std::shared_ptr<GUIProfAlt>> listed;
    for (const auto& child : frame->getChildren())
        if (auto alt = std::dynamic_pointer_cast<GUIProfAlt>(child)) listed.push_back(alt);
    ASSERT_EQ(listed.size(), 3u);
    // Two tooltips wide: the first row holds two, the third stands centred under them.
    EXPECT_EQ(frame->getWidth(), 2 * listed[0]->getWidth());
    std::set<int> rows;
    for (const auto& alt : listed) rows.insert(alt->getY());
    EXPECT_EQ(rows.size(), 2u) << "two rows";
    const cocos2d::CCPoint centre =
        frame->nodeToWorld(cocos2d::CCPoint(frame->getWidth() / 2.f, frame->getHeight() / 2.f));
    const cocos2d::CCPoint screen = gui->nodeToWorld(cocos2d::CCPoint(gui->getWidth() / 2.f, gui->getHeight() / 2.f));
    EXPECT_NEAR(centre.x, screen.x, 2.f);
    EXPECT_NEAR(centre.y, screen.y, 2.f);
    settledShot("07_points_centred");
}

}  // namespace
}  // namespace garden_e2e
}  // namespace qm::test
