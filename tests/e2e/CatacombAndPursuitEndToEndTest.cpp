// The world map's catacomb and pursuit page against the development server: the double's
// catacomb event after the entry, the catacomb tab drawing its maze (walls, floor, the red and
// blue rooms, the chest, ladder and well icons and the elite in its cell) from pictures read once
// each, and the starting kit's hunter's mark counting down on the pursuit page with "Подробнее"
// on the double's site.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUICatacombMap.h"
#include "modules/map/GUIMap.h"
#include "modules/map/GUIPursuitPage.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace catacomb_and_pursuit_e2e {
namespace {

namespace dc = devcontent;

class CatacombEndToEnd : public EndToEndOnLocation {
protected:
    CatacombEndToEnd() : EndToEndOnLocation("catacomb", "catacomb_") {}
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        EndToEndOnLocation::TearDown();
    }
    std::size_t reads(const std::string& path, std::size_t from) const {
        std::size_t count = 0;
        for (const std::string& line : requests(from)) count += line.rfind("http GET /" + path + " ", 0) == 0;
        return count;
    }
    static const dc::CatacombImageFacts& facts(const std::string& code) {
        for (const auto& image : dc::kCatacombImages)
            if (code == image.code) return image;
        return dc::kCatacombImages[0];
    }
    static Rgb colour(const std::string& code) {
        const auto& f = facts(code);
        return {f.r, f.g, f.b};
    }
    /// Every tile of the maze and every icon of the pad has its picture.
    static bool drawn(const GUICatacombMap& map) {
        if (map.getScale() <= 0.f || !map.getPad()) return false;
        for (const GUIFrame* frame : {static_cast<const GUIFrame*>(&map), static_cast<const GUIFrame*>(map.getPad().get())})
            for (const auto& child : frame->getChildren())
                if (auto* tile = dynamic_cast<GUILazySprite*>(child.get()))
                    if (tile->getWidth() <= 0) return false;
        return true;
    }
    /// The window point at the middle of the cell.
    static cocos2d::CCPoint cellCentre(GUICatacombMap& map, int x, int y) {
        const float c = map.getCellSize();
        return map.nodeToWorld(cocos2d::CCPoint(x * c + c / 2.f, map.getHeight() - (y * c + c / 2.f)));
    }
};

TEST_F(CatacombEndToEnd, TheCatacombIsDrawnAndTheMarkCountsDownOnThePursuitPage) {
    enterAsNewPlayer("catacomb@example.org", "secret-pass-5", "Следопыт");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });

    // 1. The catacomb event reached the client; the double names it in its log.
    ASSERT_TRUE(stepsUntil([&] { return user()->getActiveEvents().findWithoutCounters(dc::kCatacombEventId) != nullptr; }));
    bool logged = false;
    for (const std::string& line : server.lines()) logged = logged || line.rfind("eventsInfo ", 0) == 0;
    EXPECT_TRUE(logged) << testing::PrintToString(server.lines());

    // The map offers the catacomb tab; choosing it draws the maze.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("map")}});
    std::shared_ptr<GUIMap> map;
    ASSERT_TRUE(stepsUntil([&] {
        map = gui()->getMap();
        return map && map->isOpen() && map->getShownMap() && map->isBackLoaded() && map->isFrontLoaded();
    }));
    std::vector<int> tabs;
    for (const auto& tab : map->getTabPanel()->getTabs()) tabs.push_back(tab->getTag());
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), dc::kCatacombMapId), tabs.end()) << testing::PrintToString(tabs);
    const std::size_t before = server.lines().size();
    map->onWidgetEvent(map->getTabPanel().get(), 0, GUITabPanel::kUiTabSelected,
                       UiEventPoint{0, static_cast<std::int16_t>(dc::kCatacombMapId), 0.f});
    auto catacomb = map->getCatacombMap();
    ASSERT_TRUE(catacomb);
    ASSERT_TRUE(stepsUntil([&] { return drawn(*catacomb); })) << testing::PrintToString(requests(before));
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(catacomb->getCatacombMapId(), dc::kCatacombGridId);
    for (const auto& image : dc::kCatacombImages)
        EXPECT_LE(reads(dc::catacombImagePath(image.code), before), 1u) << image.code;
    for (const char* code : {"empty_cell", "bridge_h", "bridge_v", "color_red", "color_blue", "cell_bl", "icon_chest",
                             "icon_ladderUp", "icon_oasis", "icon_elite"})
        EXPECT_EQ(reads(dc::catacombImagePath(code), before), 1u) << code;
    auto image = shoot("1_catacomb");
    ASSERT_TRUE(image);
    const struct {
        int x, y;
        const char* code;
    } cells[] = {
        {3, 0, "empty_cell"},  {2, 2, "color_red"},     {0, 0, "icon_oasis"},  {6, 0, "icon_chest"},
        {0, 4, "icon_chest"},  {7, 2, "icon_ladderUp"}, {7, 4, "icon_ladderUp"}, {1, 1, "icon_elite"},
    };
    for (const auto& cell : cells) {
        const cocos2d::CCPoint at = cellCentre(*catacomb, cell.x, cell.y);
        EXPECT_TRUE(near(pixel(*image, at), colour(cell.code), 12))
            << cell.code << " at cell " << cell.x << "," << cell.y << ": " << text(pixel(*image, at));
    }
    // A plain floor cell shows one of the floor variants.
    const Rgb floor = pixel(*image, cellCentre(*catacomb, 1, 0));
    bool variant = false;
    for (int n = 1; n <= 8; ++n) variant = variant || near(floor, colour("cell_0" + std::to_string(n)), 6);
    EXPECT_TRUE(variant) << text(floor);
    // The blue room's overlay shows beside its ladder icon.
    const float c = catacomb->getCellSize();
    const cocos2d::CCPoint blueEdge =
        catacomb->nodeToWorld(cocos2d::CCPoint(7 * c + c * 0.16f, catacomb->getHeight() - (4 * c + c / 2.f)));
    EXPECT_TRUE(near(pixel(*image, blueEdge), colour("color_blue"), 12)) << text(pixel(*image, blueEdge));

    // 2. The pursuit page lists the kit's mark with about two hours left.
    map->selectPage(GUIMap::kPagePursuit);
    const auto page = map->getPursuitPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(stepsUntil([&] { return page->getList()->getItemCount() >= 1; }));
    ASSERT_EQ(page->getList()->getItemCount(), 1);
    auto row = std::dynamic_pointer_cast<GUIPursuitItem>(page->getList()->getItemAt(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getPursuitKind(), 0);
    EXPECT_EQ(row->getTitleLabel()->getText(), dc::kMarkItemTitle);
    std::string left = row->getTimeLabel()->getText();
    std::replace(left.begin(), left.end(), '\n', ' ');
    EXPECT_EQ(left.rfind("До окончания: ", 0), 0u) << left;
    EXPECT_TRUE(left.find("1 ч. 59 мин.") != std::string::npos || left.find("2 ч.") != std::string::npos) << left;
    const int refreshes = row->getTimeRefreshes();
    // Two seconds of screen time (each step is 1/30 s), however fast the machine draws them.
    for (int i = 0; i < 60; ++i) step();
    const int during = row->getTimeRefreshes() - refreshes;
    EXPECT_GE(during, 1);
    EXPECT_LE(during, 2) << "at most once a second";
    shoot("2_pursuit");
    row->onWidgetEvent(row->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("http", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find(dc::kPursuitHelpUrl), std::string::npos) << opened[0];
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace catacomb_and_pursuit_e2e
}  // namespace qm::test
