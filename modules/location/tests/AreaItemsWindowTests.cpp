// The location items window over the store's item tables and the user model's location items.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIScroll.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/location/GUIAreaItemsWindow.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

namespace {

using namespace qm::test;

class AreaItemsWindowTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        resetScreenScaleFactor();
        // Types 1 "Оружие" (order 2), 2 "Зелья" (order 1), 3 "Ключи" (order 3, never on the
        // location); templates 10 and 11 are weapons, 20 a potion.
        AmfLongMap<ItemType> types;
        types[1] = ItemType(
            object({{"id", 1}, {"order", 2}, {"title", "Оружие"}, {"bigPicture", "images/itemTypes/1.png"}}));
        types[2] = ItemType(
            object({{"id", 2}, {"order", 1}, {"title", "Зелья"}, {"bigPicture", "images/itemTypes/2.png"}}));
        types[3] = ItemType(
            object({{"id", 3}, {"order", 3}, {"title", "Ключи"}, {"bigPicture", "images/itemTypes/3.png"}}));
        store(&World::setItemTypes, std::move(types));
        // An item finds its type through three tables: template 10 has kind 201, the kind has
        // subtype 101, and that has type 1. Template 20 goes through 202 and 102 to type 2. The
        // ids must agree across the tables, or an item would not be counted under its tab.
        AmfLongMap<ItemSubType> subtypes;
        subtypes[101] = ItemSubType(object({{"id", 101}, {"typeId", 1}}));
        subtypes[102] = ItemSubType(object({{"id", 102}, {"typeId", 2}}));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[201] = ItemKind(object({{"id", 201}, {"subtypeId", 101}}));
        kinds[202] = ItemKind(object({{"id", 202}, {"subtypeId", 102}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemTpl> tpls;
        tpls[10] = ItemTpl(object({{"id", 10}, {"kindId", 201}}));
        tpls[11] = ItemTpl(object({{"id", 11}, {"kindId", 201}}));
        tpls[20] = ItemTpl(object({{"id", 20}, {"kindId", 202}}));
        store(&World::setItemTpls, std::move(tpls));

        // The name must be the one given to stopKeepingWindows() in TearDown.
        keepUnusedWindows("AreaItemsWindow");
        gui = std::make_shared<MainGUI>();
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        gui->rebuildRegistry();
        gui->refreshHud();
        // The cast gives null both for a missing window and for one of another class. The failed
        // assertion then skips the test body, but TearDown still runs, which is why it checks the
        // pointer.
        window = std::dynamic_pointer_cast<GUIAreaItemsWindow>(
            gui->findChildByName("areaItemsWindow", true, false));
        ASSERT_TRUE(window);
    }
    // The window is closed while the main GUI and the world are still there. The world lets go of
    // the GUI before the last pointer of the fixture does, and the location's items are cleared so
    // that none stay in the user data.
    void TearDown() override {
        if (window) window->close();
        window.reset();
        world->getUserVO()->getData().m_cpyItems.clear();
        world->setMainGUI(nullptr);
        gui.reset();
        stopKeepingWindows("AreaItemsWindow");
        LocationTest::TearDown();
    }
    /// The location's items: key -> template.
    void lay(const std::map<std::string, int>& items) {
        // Each call replaces the whole set, so an item is taken away by laying the others again.
        // No event is posted here: an open window is told by a separate post().
        CpyItemsCL::Items map;
        for (const auto& [key, tpl] : items)
            map[key] = ItemData(object({{"id", key}, {"itemTplId", tpl}, {"place", "bag"}}));
        world->getUserVO()->getData().m_cpyItems.setItems(map);
    }
    std::vector<int> tabTags() const {
        std::vector<int> tags;
        auto tabs = window->getBag()->getTabs();
        // The tags are probed in this fixed order, so the result is sorted by tag and the position
        // shows in the hundreds: tag 1 at index 2 gives 201, tag 2 at index 1 gives 102, and -1 at
        // index 0 stays -1. Tag 3 is probed to catch a tab for a type without items.
        for (int tag : {-1, 1, 2, 3})
            if (tabs->getTab(tag)) tags.push_back(tabs->indexOfTag(tag) * 100 + tag);
        return tags;
    }
    // Goes through the bag's getter, which makes the cells if there are none yet, so it must not
    // be called before a check that the grid is still empty.
    int filled() const { return window->getBag()->getCells()->countFilledCells(); }
    // Hands the bag the event of the tab panel directly; the tag travels in the second field of
    // the event point, as a 16-bit number.
    void selectTab(int tag) {
        auto bag = window->getBag();
        bag->onWidgetEvent(bag->getTabs().get(), GUIAreaItemsBag::kTabsEventId, GUITabPanel::kUiTabSelected,
                           UiEventPoint{0, static_cast<std::int16_t>(tag), 0.f});
    }
    // The flush delivers the event before the call returns, so a test can check the window on the
    // next line.
    void post(int id) {
        Model::getInstance()->post(id, EventParams{});
        Model::getInstance()->flush();
    }

    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUIAreaItemsWindow> window;
};

TEST_F(AreaItemsWindowTest, AnEmptyLocationShowsTheTabOfAllAndAnEmptyPage) {
    gui->openAreaItemsWindow();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getBag()->getTabs()->getTabCount(), 1);
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(window->getBag()->getCaption()->getText(), "Все предметы");
    EXPECT_EQ(window->getBag()->getPage(), 0);
}

TEST_F(AreaItemsWindowTest, TheUnopenedWindowsGridHasItsFullSizeAndMakesItsCellsAtTheFirstOpening) {
    // The grid as a child of the bag, not through its getter (which makes the cells).
    std::shared_ptr<GUIItemCells> grid;
    for (const auto& child : window->getBag()->getChildren())
        if (auto cells = std::dynamic_pointer_cast<GUIItemCells>(child)) grid = cells;
    ASSERT_TRUE(grid);
    // No cells exist yet, but the grid already has the size of the full one, so the window can be
    // laid out before its first opening.
    EXPECT_EQ(grid->getChildCount(), 0);
    const int width = grid->getWidth();
    const int height = grid->getHeight();
    const int windowWidth = window->getWidth();
    const int windowHeight = window->getHeight();
    EXPECT_EQ(width, grid->getPaddingLeft() + grid->getPaddingRight() + 8 * grid->getCellWidth());

    lay({{"a", 10}});
    gui->openAreaItemsWindow();
    // Eight columns, as in the width above, by four rows. The sizes are compared again because
    // adding the cells must not move the layout.
    EXPECT_EQ(grid->getChildCount(), 32);
    EXPECT_EQ(grid->getWidth(), width);
    EXPECT_EQ(grid->getHeight(), height);
    EXPECT_EQ(window->getWidth(), windowWidth);
    EXPECT_EQ(window->getHeight(), windowHeight);
    EXPECT_EQ(filled(), 1);
}

TEST_F(AreaItemsWindowTest, TypesWithItemsGetTabsInOrderAndFilter) {
    lay({{"a", 10}, {"b", 11}, {"c", 20}});
    gui->openAreaItemsWindow();
    // Index * 100 + tag by tag: all first, the potions (order 1) at 1, the weapons at 2; no keys.
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 201, 102}));
    EXPECT_EQ(filled(), 3);

    selectTab(1);
    EXPECT_EQ(window->getBag()->getSelectedType(), 1);
    // Items "a" and "b" have different templates, 10 and 11, but the same type, so both stay; the
    // potion "c" goes.
    EXPECT_EQ(filled(), 2);
    EXPECT_EQ(window->getBag()->getCaption()->getText(), "Оружие");

    // Paging: the pager's page is shown (one page only, so back to 0).
    auto bag = window->getBag();
    // The pager asks for page 3, while two items fill only one page of 32 cells.
    bag->onWidgetEvent(bag->getPageScroll().get(), 0, GUIScroll::kUiPositionChanged, UiEventPoint{0, 3, 3.f});
    EXPECT_EQ(bag->getPage(), 0) << "a page past the count falls back to the first";
}

TEST_F(AreaItemsWindowTest, TakingTheLastItemOfTheSelectedTypeFallsBackToAll) {
    lay({{"a", 10}, {"c", 20}});
    gui->openAreaItemsWindow();
    selectTab(2);
    EXPECT_EQ(filled(), 1);
    // The only potion is gone, so the selected tab has nothing left to show once the event below
    // rebuilds the bag.
    lay({{"a", 10}});
    post(BusEvent::kAreaItemDropped);
    EXPECT_EQ(window->getBag()->getSelectedType(), -1);
    EXPECT_EQ(window->getBag()->getTabs()->getFirstVisible(), 0);
    // With the potions' tab gone the weapons move up from index 2 to index 1: 1 * 100 + 1.
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 101}));
    EXPECT_EQ(window->getBag()->getCaption()->getText(), "Все предметы");
    EXPECT_EQ(filled(), 1);
}

TEST_F(AreaItemsWindowTest, ACellClickOpensTheItemCardOfTheArea) {
    lay({{"a", 10}});
    gui->openAreaItemsWindow();
    auto cell = window->getBag()->getCells()->getCellAt(0);
    ASSERT_TRUE(cell);
    // Cards are counted from here, so the check does not depend on how many were opened before.
    const int before = gui->getItemInfoCount();
    window->getBag()->onWidgetEvent(cell.get(), MainGUI::kItemCellEventId, GUIWidget::kUiClicked,
                                    UiEventPoint{});
    ASSERT_EQ(gui->getItemInfoCount(), before + 1);
    const EventParams& card = gui->getLastItemInfo();
    // The item was laid with the place "bag", so "area" must come from the window that opens the
    // card. A missing key or a value of another type throws here and fails the test.
    EXPECT_EQ(boost::any_cast<std::string>(card.at("place")), "area");
    EXPECT_EQ(boost::any_cast<int>(card.at("itemTplId")), 10);
    EXPECT_EQ(boost::any_cast<ItemData>(card.at("itemData")).getId(), "a");
}

TEST_F(AreaItemsWindowTest, ChangingLocationClosesAndAClosedWindowIgnoresTheList) {
    lay({{"a", 10}});
    // The item is already laid, yet the answer is no: only an open window reports its items.
    EXPECT_FALSE(gui->isItemOnArea("a")) << "closed";
    gui->openAreaItemsWindow();
    EXPECT_TRUE(gui->isItemOnArea("a"));
    EXPECT_FALSE(gui->isItemOnArea("zz"));
    post(BusEvent::kAreaChanged);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(gui->isItemOnArea("a"));
    lay({{"a", 10}, {"c", 20}});
    post(BusEvent::kAreaItemsChanged);
    // Two tabs are those of the opening with "a" alone, all and weapons; a rebuild with the potion
    // "c" would have made three.
    EXPECT_EQ(window->getBag()->getTabs()->getTabCount(), 2) << "not rebuilt while closed";
}

}  // namespace
