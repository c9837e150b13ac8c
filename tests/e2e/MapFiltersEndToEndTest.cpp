// The world map's events page and filters against the development server: the double's calendar
// (the running event first), an event row's flags, "Подробнее" on the double's site, the active
// profession's icon with its farm points and counter, and the instances filter stored at the
// double and read back at the next sign-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/map/MapPages.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace map_filters_e2e {
namespace {

namespace dc = devcontent;

class MapFiltersEndToEnd : public EndToEndOnLocation {
protected:
    MapFiltersEndToEnd() : EndToEndOnLocation("map_filters", "map_filters_") {}
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        EndToEndOnLocation::TearDown();
    }

    std::size_t mapStores() const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd storeCustomData", 0) == 0 && line.find(" ok") != std::string::npos &&
                line.find("mapSettingsMobile") != std::string::npos)
                ++n;
        return n;
    }
    bool ready(GUIMap& map) const {
        return map.isOpen() && map.getShownMap() && map.getShownMap()->getInt(0) == dc::kMainMapId &&
               map.isBackLoaded() && map.isFrontLoaded() && !map.getLoadingGear()->isOpen();
    }
    std::shared_ptr<GUIMap> openMap() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("map")}});
        std::shared_ptr<GUIMap> map;
        const bool up = stepsUntil([&] {
            map = gui()->getMap();
            return map && ready(*map);
        });
        EXPECT_TRUE(up);
        return up ? map : nullptr;
    }
    static void click(GUIWidget& receiver, GUIWidget* sender) {
        receiver.onWidgetEvent(sender, sender->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
    }
    int popups() {
        int n = 0;
        if (auto manager = gui()->getPopupManager())
            for (const auto& child : manager->getChildren())
                if (auto* popup = dynamic_cast<Gui::Popup*>(child.get())) n += popup->isOpen();
        return n;
    }
};

TEST_F(MapFiltersEndToEnd, EventsProfessionAndTheStoredInstancesFilter) {
    const std::string email = "filters@example.org", password = "secret-pass-9";
    enterAsNewPlayer(email, password, "Следопыт");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    const int uid = user()->getId();
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });

    // 1. The events page: the running group first, then the one starting in an hour.
    auto map = openMap();
    ASSERT_TRUE(map);
    std::vector<std::shared_ptr<GUIEventFrame>> rows;
    for (const auto& row : map->getEventFrames()) rows.push_back(std::dynamic_pointer_cast<GUIEventFrame>(row));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getEventId(), dc::kEventGroups[0].id);
    EXPECT_EQ(rows[0]->getTitleLabel()->getText(), dc::kEventGroups[0].title);
    EXPECT_EQ(rows[0]->getStatusLabel()->getText(), "Активно");
    EXPECT_EQ(rows[1]->getStatusLabel()->getText().rfind("До старта ", 0), 0u) << rows[1]->getStatusLabel()->getText();
    EXPECT_GT(rows[1]->getStatusLabel()->getText().size(), std::string("До старта ").size());
    shoot("1_events");

    // 2. The first row plants its flag on location 2; a second click takes it away.
    click(*map, rows[0].get());
    ASSERT_EQ(map->getEventFlags().size(), 1u);
    EXPECT_TRUE(map->getEventFlags().front()->isVisible());
    shoot("2_flag");
    click(*map, rows[0].get());
    EXPECT_TRUE(map->getEventFlags().empty());

    // 3. "Подробнее": the double's site with the group's page.
    rows[0]->onWidgetEvent(rows[0]->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("http", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/events/1.html"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[0].find("//events"), std::string::npos) << opened[0];

    // 4. No stored settings and the double's active profession: the farm's icon on location 1,
    // its two points, the counter against the farm's limit.
    const auto boxes = map->getFilterBoxes();
    EXPECT_TRUE(boxes[1]->isChecked());
    std::shared_ptr<GUIWidget> icon;
    for (const auto& marker : map->getProfessionMarkers())
        if (marker->getTag() == dc::kStartAreaId) icon = marker;
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(WorldMap::locationFarmPoints(dc::kStartAreaId, WorldMap::kFarmPointsOfActiveProfession),
              (std::vector<int>{dc::kFarmPoints[0].id, dc::kFarmPoints[1].id, dc::kFarmerPointId}));
    click(*map, icon.get());
    ASSERT_TRUE(stepsUntil([&] {
        auto details = gui()->getDetailsFrame();
        return details && details->isOpen() && details->getTag() == dc::kStartAreaId;
    }));
    ASSERT_TRUE(map->getInfoFrame()->isVisible());
    std::vector<GUILabel*> counter;
    for (const auto& child : map->getInfoFrame()->getChildren())
        if (auto* label = dynamic_cast<GUILabel*>(child.get())) counter.push_back(label);
    ASSERT_EQ(counter.size(), 2u);
    EXPECT_EQ(counter[1]->getText(), std::to_string(user()->countActiveFarmPoints()) + "/" +
                                         std::to_string(dc::kFarmMaxActivePoints));
    shoot("3_profession");
    gui()->closeDetailsFrame(dc::kStartAreaId);

    // 5. The gear, then "Инстансы": the skull shows, the icon hides; closing stores once.
    click(*map, map->getFilterButton().get());
    ASSERT_TRUE(stepsUntil([&] { return popups() == 1; }));
    shoot("4_filters");
    click(*map, boxes[2].get());
    EXPECT_TRUE(boxes[2]->isChecked());
    EXPECT_FALSE(boxes[1]->isChecked());
    EXPECT_FALSE(icon->isVisible());
    ASSERT_FALSE(map->getInstanceMarkers().empty());
    EXPECT_EQ(map->getInstanceMarkers().front()->getTag(), dc::kInstanceEntranceAreaId);
    EXPECT_TRUE(map->getInstanceMarkers().front()->isVisible());
    const std::size_t stores = mapStores();
    click(*map, map->getFilterButton().get());
    ASSERT_TRUE(stepsUntil([&] { return mapStores() == stores + 1; })) << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(mapStores(), stores + 1);
    EXPECT_TRUE(user()->getMapSetting("instance"));
    EXPECT_FALSE(user()->getMapSetting("proffs"));
    map->close();

    // After the next sign-in the map opens with "Инстансы" checked.
    signInAgain(email, password, uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    map = openMap();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->getFilterBoxes()[2]->isChecked());
    EXPECT_FALSE(map->getFilterBoxes()[1]->isChecked());
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace map_filters_e2e
}  // namespace qm::test
