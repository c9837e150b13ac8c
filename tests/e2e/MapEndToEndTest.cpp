// The world map against the development server: the module "map" opens the map window on the
// player's map with the served pictures and the ring's titles at their points; the second map's
// small picture is enlarged to cover the viewport; a click on the third location's title offers
// the teleport, which a player without the scroll buys and takes at the double's own price. The
// drawn frames are saved as PNG pictures beside the test log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace map_e2e {
namespace {

namespace dc = devcontent;
using Gui::Units::S;

class MapEndToEnd : public EndToEndOnLocation {
protected:
    MapEndToEnd() : EndToEndOnLocation("map", "map_") {}

    std::vector<std::string> commandLines(const std::string& cmd) const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " ", 0) == 0) out.push_back(line);
        return out;
    }
    std::string waitForCommand(const std::string& cmd, std::size_t n) {
        const bool seen = stepsUntil([&] { return commandLines(cmd).size() >= n; });
        EXPECT_TRUE(seen) << cmd << " " << n << "\n" << testing::PrintToString(server.lines());
        return seen ? commandLines(cmd)[n - 1] : std::string();
    }
    std::size_t reads(const std::string& path, std::size_t from) const {
        std::size_t count = 0;
        for (const std::string& line : requests(from)) count += line.rfind("http GET /" + path + " ", 0) == 0;
        return count;
    }
    /// The map is open and the shown map's pictures are up, its markers built.
    bool ready(GUIMap& map, int mapId) const {
        return map.isOpen() && map.getShownMap() && map.getShownMap()->getInt(0) == mapId && map.isBackLoaded() &&
               map.isFrontLoaded() && !map.getLoadingGear()->isOpen() && map.getPopTime() <= 0.f;
    }
    static std::shared_ptr<GUIWidget> byTag(const GUIMap::Layer& layer, int tag) {
        for (const auto& marker : layer)
            if (marker->getTag() == tag) return marker;
        return nullptr;
    }
    /// The window point at the middle of the widget.
    static cocos2d::CCPoint middleOf(const GUIWidget& widget) {
        return const_cast<GUIWidget&>(widget).nodeToWorld(
            cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    std::vector<Gui::Popup*> openPopups() {
        std::vector<Gui::Popup*> out;
        if (auto manager = gui()->getPopupManager())
            for (const auto& child : manager->getChildren())
                if (auto* popup = dynamic_cast<Gui::Popup*>(child.get()))
                    if (popup->isOpen()) out.push_back(popup);
        return out;
    }
};

TEST_F(MapEndToEnd, TheMapOpensOnThePlayersMapCoversTheViewportAndTravelsAtTheDoublesPrice) {
    enterAsNewPlayer("map@example.org", "secret-pass-7", "Картограф");
    if (HasFatalFailure()) return;
    const int start = dc::kStartAreaId;
    ASSERT_TRUE(stepsUntil([&] { return shows(start) && user()->getAreaId() == start; }));

    // 1. The module "map": the main map's pictures are read once each; the ring's titles stand at
    // their points, and the current point on the player's location.
    const std::size_t before = server.lines().size();
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("map")}});
    std::shared_ptr<GUIMap> map;
    ASSERT_TRUE(stepsUntil([&] {
        map = gui()->getMap();
        return map && ready(*map, dc::kMainMapId);
    })) << testing::PrintToString(requests(before));
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(reads(dc::mapBackPath(dc::kMainMapId), before), 1u) << testing::PrintToString(requests(before));
    EXPECT_EQ(reads(dc::mapFrontPath(dc::kMainMapId), before), 1u);
    std::vector<int> titled;
    for (const auto& label : map->getAreaLabels()) titled.push_back(label->getTag());
    EXPECT_EQ(titled, (std::vector<int>{1, 2, 3})) << "location 4 lies on the second map";
    auto image = shoot("1_map");
    ASSERT_TRUE(image);
    for (int areaId : {2, 3}) {
        SCOPED_TRACE(areaId);
        const auto label = std::static_pointer_cast<GUILabel>(byTag(map->getAreaLabels(), areaId));
        const auto spot = byTag(map->getTeleportMarkers(), areaId);
        ASSERT_TRUE(label && spot);
        EXPECT_EQ(label->getText(), World::getInstance()->getArea(areaId)->m_fields.getString(15));
        // The picture's square of the location lies at the click spot's middle less the window's
        // left and top paddings (the markers' positions count them), the title above it.
        const cocos2d::CCPoint mid = middleOf(*spot);
        const cocos2d::CCPoint point(mid.x - map->getPaddingLeft(), mid.y - map->getPaddingTop());
        EXPECT_TRUE(near(pixel(*image, point), {dc::kMapPointColour.r, dc::kMapPointColour.g, dc::kMapPointColour.b}, 12))
            << text(pixel(*image, point)) << " at " << point.x << "," << point.y;
        const cocos2d::CCPoint title = middleOf(*label);
        EXPECT_NEAR(title.x, mid.x, 2.f);
        EXPECT_GT(title.y, mid.y);
    }
    const auto current = map->getCurrentPoint();
    ASSERT_TRUE(current->isVisible());
    const cocos2d::CCPoint own = middleOf(*byTag(map->getTeleportMarkers(), start));
    const cocos2d::CCPoint at = current->nodeToWorld(cocos2d::CCPoint(current->getWidth() / 2.f, current->getHeight() / 2.f));
    EXPECT_NEAR(at.x, own.x - S(4.f), 2.f);
    EXPECT_NEAR(at.y, own.y - S(2.f), 2.f);

    // 2. The second map's tab: its small picture is enlarged to cover the viewport.
    map->onWidgetEvent(map->getTabPanel().get(), 0, GUITabPanel::kUiTabSelected,
                       UiEventPoint{0, static_cast<std::int16_t>(dc::kSecondMapId), 0.f});
    ASSERT_TRUE(stepsUntil([&] { return ready(*map, dc::kSecondMapId); }));
    EXPECT_GT(map->getMapScale(), 1.f);
    image = shoot("2_second_map");
    ASSERT_TRUE(image);
    const auto viewport = map->getViewport();
    const cocos2d::CCPoint corner = viewport->nodeToWorld(
        // The lower corner: the farm-point counter stands in the upper one.
        cocos2d::CCPoint(static_cast<float>(viewport->getWidth() - S(80.f)), static_cast<float>(S(80.f))));
    const dc::MapFacts& second = dc::kMaps[1];
    EXPECT_TRUE(near(pixel(*image, corner), {second.r, second.g, second.b}, 12))
        << text(pixel(*image, corner)) << " at " << corner.x << "," << corner.y;

    // 3. Back on the main map, the third location's title offers the teleport across the ring.
    map->onWidgetEvent(map->getTabPanel().get(), 0, GUITabPanel::kUiTabSelected,
                       UiEventPoint{0, static_cast<std::int16_t>(dc::kMainMapId), 0.f});
    ASSERT_TRUE(stepsUntil([&] { return ready(*map, dc::kMainMapId); }));
    const int target = dc::kCrossLinkToArea;
    auto title = byTag(map->getAreaLabels(), target);
    ASSERT_TRUE(title);
    map->onWidgetEvent(title.get(), GUIMap::kAreaClickId, GUIWidget::kUiClicked, UiEventPoint{});
    GUITeleportDialog* dialog = nullptr;
    ASSERT_TRUE(stepsUntil([&] {
        const auto popups = openPopups();
        dialog = popups.empty() ? nullptr : dynamic_cast<GUITeleportDialog*>(popups.front()->getContent().get());
        return dialog && dialog->isOpen();
    }));
    EXPECT_EQ(openPopups().front()->getKind(), Gui::kPopupMapC);
    EXPECT_EQ(dialog->getPayText()->getText(),
              "ЗАПЛАТИТЬ {MONEY " + std::to_string(dc::kAreaLinkCost) + "}\nЗА ПЕРЕМЕЩЕНИЕ");
    for (int i = 0; i < 10; ++i) step();
    shoot("3_teleport");
    // The kit holds no scroll: paying opens the teleport item window.
    dialog->onWidgetEvent(dialog->getPayButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    std::shared_ptr<GUITeleportItemBuyDialog> buy;
    ASSERT_TRUE(stepsUntil([&] {
        buy = gui()->getTeleportItemBuyDialog();
        return buy && buy->isOpen() && buy->getPopTime() <= 0.f;
    }));
    shoot("4_buy");
    const int money = user()->getMoney();
    buy->onWidgetEvent(buy->getMainButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    const std::string purchase = waitForCommand("processStore", 1);
    EXPECT_NE(purchase.find(" ok "), std::string::npos) << purchase;
    const std::string paid = waitForCommand("teleport", 1);
    EXPECT_NE(paid.find(" ok "), std::string::npos) << paid;
    EXPECT_NE(paid.find("area " + std::to_string(target) + " cost " + std::to_string(dc::kAreaLinkCost)),
              std::string::npos)
        << paid;
    ASSERT_TRUE(stepsUntil([&] {
        return user()->getAreaId() == target && user()->getMoney() == money - dc::kAreaLinkCost;
    })) << user()->getAreaId() << " " << user()->getMoney() << "\n"
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !map->isOpen(); }));
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace map_e2e
}  // namespace qm::test
