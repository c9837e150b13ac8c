// The bag of the character window: its tabs, the weight text, the lazy rebuild, quest goals and
// closing; the all-items settings panel: what it offers, what it stores and what it discards.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/GUIAllItemsTabSettingsPanel.h"
#include "modules/inventory/GUIBag.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/store/GUIFilterLevel.h"
#include "gui/GUIInputNumber.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

constexpr int kUiClicked = GUIWidget::kUiClicked;
// Type ids. The tabs use them as tags, so the expected tab lists below are written with these
// names.
constexpr int kWeapons = 30;
constexpr int kPotions = 31;
constexpr int kScrolls = 32;
constexpr int kFeather = 120;  // "noWeight", type kScrolls
constexpr int kMap = 121;      // type kScrolls

// Adds kinds, subtypes and types to the item card fixture, so that a template can be traced to a
// bag tab, and owns the bag under test. Items are added by each test, normally before the bag is
// opened.
class BagTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfLongMap<ItemKind> kinds;
        // Each template reaches its tab over three steps; for scrolls that is kind 12, subtype 22,
        // type 32.
        kinds[10] = ItemKind(object({{"id", 10}, {"title", "Оружие"}, {"subtypeId", 20}}));
        kinds[11] = ItemKind(object({{"id", 11}, {"title", "Зелья"}, {"subtypeId", 21}}));
        kinds[12] = ItemKind(object({{"id", 12}, {"title", "Свитки"}, {"subtypeId", 22}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemSubType> subtypes;
        subtypes[20] = ItemSubType(object({{"id", 20}, {"typeId", kWeapons}}));
        subtypes[21] = ItemSubType(object({{"id", 21}, {"typeId", kPotions}}));
        subtypes[22] = ItemSubType(object({{"id", 22}, {"typeId", kScrolls}}));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<ItemType> types;
        // Display order: scrolls, weapons, potions.
        types[kWeapons] = ItemType(object({{"id", kWeapons}, {"order", 2}, {"title", "Оружие"}}));
        types[kPotions] = ItemType(object({{"id", kPotions}, {"order", 3}, {"title", "Зелья"}}));
        types[kScrolls] = ItemType(object({{"id", kScrolls}, {"order", 1}, {"title", "Свитки"}}));
        store(&World::setItemTypes, std::move(types));
        // Both templates have kind 12 and therefore share the scrolls tab; the feather differs by
        // having no weight.
        putTemplate(kFeather, {{"title", "Перо"}, {"picture", "test_white.png"}, {"kindId", 12}, {"noWeight", true}});
        putTemplate(kMap, {{"title", "Карта"}, {"picture", "test_white.png"}, {"kindId", 12}, {"level", 5}});
        setSettings({{"levelCap", 10}, {"survival", 0}});
        user()->getData().m_attrs["bagSize"] = 30;
    }
    void TearDown() override {
        // Tests that never open a bag leave this null. Tests that open several have already closed
        // and detached the last one, so closing and removing must also work a second time.
        if (bag) {
            bag->close();
            // The settings panel hangs on the main screen and not on the bag, so detaching the bag
            // would leave it behind. It is removed from whichever parent it has, if it has one.
            if (bag->getSettingsPanel()->getParentFrame())
                bag->getSettingsPanel()->getParentFrame()->removeChild(bag->getSettingsPanel(), false);
            gui->removeChild(bag, false);
        }
        bag.reset();
        // The stored filter belongs to the user, not to the bag, so it is reset here to keep one
        // test's choice out of the next. The recorded messages are cleared afterwards, which also
        // drops anything the reset itself sends.
        user()->setBagClientFilter({}, {}, {}, 0, 0);
        sent.clear();
        ItemCardTest::TearDown();
    }

    // Creates, attaches and opens a new bag and replaces the member. TearDown knows just the
    // latest one, so a test that calls this repeatedly has to close and detach the previous bag
    // first.
    std::shared_ptr<GUIBag> openBag(float width = 600.f, float height = 500.f) {
        bag = std::make_shared<GUIBag>(width, height, 40);
        bag->init();
        gui->addChild(bag, 5.f, 0);
        bag->open();
        return bag;
    }
    // Tags in strip order, so a comparison checks the order of the tabs as well as their presence.
    static std::vector<int> tags(const GUITabPanel& tabs) {
        std::vector<int> out;
        for (const auto& tab : tabs.getTabs()) out.push_back(tab->getTag());
        return out;
    }
    // A sword in the bag with the given durability; the tests use 10 for one that is worn enough
    // to call for the repair tab.
    static ItemData damaged(const std::string& id, int durability) {
        ItemData out = ItemData(object({{"id", id},
                                        {"itemTplId", static_cast<int>(kSword)},
                                        {"place", object({{"bag", 1}})},
                                        {"slot", 0},
                                        {"durability", durability}}));
        return out;
    }

    std::shared_ptr<GUIBag> bag;
};

TEST_F(BagTest, TabsFollowTheBagContentsAndTheSurvivalSetting) {
    // One row of the table: the items and the survival setting before opening, the tab to select
    // after it (-1 leaves the selection alone), then the expected strip and the expected current
    // tab. Tag -1 is the all-items tab and -2 the repair tab.
    struct Case {
        const char* name;
        std::vector<ItemData> items;
        int currentTab;
        int survival;
        std::vector<int> tabs;
        int tabAfter;
    };
    // In the second row the map's type has order 1 and the sword's type order 2, so the strip
    // reads all items, scrolls, weapons, with the repair tab at the end. The third row selects -2
    // in survival, where that tab does not exist, and expects a return to -1.
    const std::vector<Case> cases = {
        {"owned types in order", {item("a", kPotion, {{"bag", 1}}), item("b", kMap, {{"bag", 1}})}, -1, 0,
         {-1, kScrolls, kPotions}, -1},
        {"a worn-out sword adds the repair tab", {damaged("s", 10), item("b", kMap, {{"bag", 1}})}, -1, 0,
         {-1, kScrolls, kWeapons, -2}, -1},
        {"no repair tab in survival", {damaged("s", 10)}, -2, 1, {-1, kWeapons}, -1},
        {"the current type lost its last item", {item("a", kPotion, {{"bag", 1}})}, kWeapons, 0,
         {-1, kPotions}, -1},
        {"a kept type stays current", {item("a", kPotion, {{"bag", 1}})}, kPotions, 0, {-1, kPotions}, kPotions},
        {"items outside the bag make no tab", {item("a", kPotion, {{"chest", 1}})}, -1, 0, {-1}, -1},
        {"untyped items make no tab", {item("u", kUntyped, {{"bag", 1}})}, -1, 0, {-1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user()->getBag().clear();
        for (const ItemData& each : c.items) addToBag(each);
        // Set before the bag is opened, since the first strip is already made from this setting.
        setSettings({{"levelCap", 10}, {"survival", c.survival}});
        openBag();
        if (c.currentTab != -1) {
            // Calls the handler as a click on the strip would; the tab's tag travels in the second
            // field of the point. This can also select a type with no tab, as in the row where
            // weapons are chosen while the bag holds one potion; after the invalidate the bag must
            // have fallen back to -1.
            bag->onWidgetEvent(bag->getTabs().get(), GUIBag::kTabsEventId, GUITabPanel::kUiTabSelected,
                               UiEventPoint{0, static_cast<std::int16_t>(c.currentTab), 0.f});
            bag->invalidate();
        }
        EXPECT_EQ(tags(*bag->getTabs()), c.tabs);
        EXPECT_EQ(bag->getTab(), c.tabAfter);
        // The next row opens a new bag, so this one is taken down while the member still points to
        // it.
        bag->close();
        gui->removeChild(bag, false);
    }
}

TEST_F(BagTest, WeightTextCountsBagAndAuctionButNotWeightlessItems) {
    // Red starts above the limit: 5 of 4 is coloured, 4 of 4 is not.
    EXPECT_EQ(GUIBag::weightText(5, 4), "Вес<b>: {sys 5/4, 0xFF0000}</b>");
    EXPECT_EQ(GUIBag::weightText(4, 4), "Вес<b>: 4/4</b>");

    addToBag(item("a", kPotion, {{"bag", 3}}));
    addToBag(item("b", kMap, {{"auction", 1}}));
    addToBag(item("c", kFeather, {{"bag", 1}}));
    addToBag(item("d", kElixir, {{"chest", 1}}));
    openBag();
    // The potion and the map count, one each, although the potion's place holds 3. The feather
    // drops out for its missing weight and the elixir because it lies in a chest.
    EXPECT_EQ(bag->getUsedSlots(), 2);
}

TEST_F(BagTest, ItemEventsRebuildOncePerFrameAndFightEventsOnlyReapply) {
    addToBag(item("a", kPotion, {{"bag", 1}}));
    openBag();
    const int before = bag->getRebuildCount();
    // Posted events wait in the queue until the flush; delivering all 100 must leave the bag
    // marked and not rebuilt.
    for (int k = 0; k < 100; ++k) Model::getInstance()->post(BusEvent::kBagItemChanged, EventParams());
    flush();
    EXPECT_EQ(bag->getRebuildCount(), before);
    EXPECT_FALSE(bag->isBuilt());
    bag->update(0.f);
    // The second update finds the bag built and must not rebuild it, which is why the count rises
    // by one and not by two.
    bag->update(0.f);
    EXPECT_EQ(bag->getRebuildCount(), before + 1);

    // The two fight events differ: reading the fight state leaves the built cells and applies the
    // state to them, while an item status change also makes a rebuild due.
    FightModel::getInstance()->dispatch(BusEvent::kFightStateRead, EventParams());
    EXPECT_TRUE(bag->isBuilt());
    EXPECT_TRUE(bag->isFightStateApplied());
    FightModel::getInstance()->dispatch(BusEvent::kFightItemStatus, EventParams());
    EXPECT_FALSE(bag->isBuilt());
    EXPECT_TRUE(bag->isFightStateApplied());

    // The main screen's count refresh marks an open bag through the window.
    bag->update(0.f);
    bag->invalidate();
    // The three are the rebuild after the burst, the one that the item status event made due, and
    // the one for invalidate, which needs no further update here.
    EXPECT_EQ(bag->getRebuildCount(), before + 3);
}

TEST_F(BagTest, HeaderTitleStaysClearOfTheSwitchTheGearAndTheSlotText) {
    // The bag's widths in the character window and in a narrow one; each tab's title.
    addToBag(damaged("s", 10));
    addToBag(item("b", kMap, {{"bag", 1}}));
    for (float width : {530.f, 360.f}) {
        SCOPED_TRACE(width);
        openBag(width, 500.f);
        // The worn sword and the map are there so that the scrolls tab and the repair tab both
        // exist and each title can be shown.
        for (int tab : {GUIBag::kAllItemsTab, kScrolls, GUIBag::kRepairTab}) {
            SCOPED_TRACE(tab);
            bag->onWidgetEvent(bag->getTabs().get(), GUIBag::kTabsEventId, GUITabPanel::kUiTabSelected,
                               UiEventPoint{0, static_cast<std::int16_t>(tab), 0.f});
            bag->invalidate();
            GUILabel& title = *bag->getTitle();
            // Where the first letter is drawn, in the header's space (the label spans the free
            // line and must centre its text in it).
            const float firstLetter =
                title.getLeft() + title.getCharPosition(0).x - title.convertToMainGui(cocos2d::CCPoint(0, 0)).x;
            // Checks the drawn position of the first letter. Subtracting the label's own origin
            // turns the letter's main screen position into an offset inside the label, and the
            // label's left edge moves it into the header's space.
            EXPECT_GE(firstLetter, bag->getSwitchButton()->getRight()) << bag->getTitleText();
            const float centre = title.getLeft() + title.getWidth() / 2.f;
            // The text's own width: the label spans the free line and centres the text in it.
            const float textWidth =
                GUILabel::create(bag->getTitleText(), title.getFontPath(), 0, 1, false)->getExactWidth();
            // Half the text's width to each side of the label's centre: a text 100 wide around 250
            // would reach from 200 to 300. The label's own edges would not do, as it is wider than
            // its text.
            const float textLeft = centre - textWidth / 2.f;
            const float textRight = centre + textWidth / 2.f;
            EXPECT_GE(textLeft, bag->getSwitchButton()->getRight()) << bag->getTitleText();
            EXPECT_LE(textRight, bag->getWeightText()->getLeft()) << bag->getTitleText();
            // The gear can be hidden, depending on the tab, and a hidden gear sets no limit for
            // the title.
            if (bag->getSettingsButton()->isVisible())
                EXPECT_LE(textRight, bag->getSettingsButton()->getLeft()) << bag->getTitleText();
        }
        bag->close();
        gui->removeChild(bag, false);
    }
}

TEST_F(BagTest, PageBeyondTheNewCountReturnsToTheFirst) {
    // Each item gets a template of its own, 300 to 499, so the bag holds 200 different items of
    // the potions type.
    for (int k = 0; k < 200; ++k)
        putTemplate(300 + k, {{"title", "Т" + std::to_string(k)}, {"picture", "test_white.png"}, {"kindId", 11}});
    for (int k = 0; k < 200; ++k) addToBag(item("p" + std::to_string(k), 300 + k, {{"bag", 1}}));
    // A small bag, so that the items need more than one page.
    openBag(200.f, 300.f);
    // With a single page the rest would pass without testing anything, so the test stops here and
    // prints the counts.
    ASSERT_GT(bag->getCells()->getPageCount(), 1) << bag->getCells()->getItems().size() << " items, "
                                                  << bag->getCells()->getChildCount() << " cells";
    const int last = bag->getCells()->getPageCount() - 1;
    // Pages count from 0, so the last is the count less one. The index travels in the same field
    // of the point as a tab's tag does.
    bag->onWidgetEvent(bag->getPages().get(), 0, 320, UiEventPoint{0, static_cast<std::int16_t>(last), 0.f});
    EXPECT_EQ(bag->getPage(), last);
    user()->getBag().clear();
    addToBag(item("a", kPotion, {{"bag", 1}}));
    // One potion is left, so the remembered page no longer exists when the bag is built again.
    bag->invalidate();
    EXPECT_EQ(bag->getPage(), 0);
}

TEST_F(BagTest, FindGoalSelectsItsTypeTabAndAnUnknownTemplateAllItems) {
    addToBag(item("a", kPotion, {{"bag", 1}}));
    addToBag(item("b", kMap, {{"bag", 1}}));
    openBag();
    TargetObjectVO goal;
    goal.setSubType("findInBag");
    goal.setIds({kPotion});
    // The goal names a template, and the bag follows its kind and subtype to type 31, the potions
    // tab.
    bag->showQuestTarget(goal);
    EXPECT_EQ(bag->getTab(), kPotions);
    EXPECT_EQ(bag->getTitleText(), "Зелья");

    bag->showItemTplTab(999);  // unresolvable: the tab stays
    EXPECT_EQ(bag->getTab(), kPotions);

    goal.setIds({999});
    // The same unknown id ends differently by this path: showItemTplTab leaves the tab as it was,
    // while a quest goal falls back to all items.
    bag->showQuestTarget(goal);
    EXPECT_EQ(bag->getTab(), -1);
}

TEST_F(BagTest, ClosingRemovesTheCellsAndTheStripAndReopeningShowsTheBagAgain) {
    addToBag(item("a", kPotion, {{"bag", 1}}));
    addToBag(item("b", kMap, {{"bag", 2}}));
    openBag();
    // A plain pointer held across closing and opening. That works because the bag keeps one grid
    // and empties it; the last check of the loop confirms it is the same object.
    GUIItemCells* grid = bag->getCells().get();
    const int cells = grid->getChildCount();
    const int width = grid->getWidth();
    const int height = grid->getHeight();
    ASSERT_GT(cells, 0);
    ASSERT_EQ(grid->countFilledCells(), 2);
    // Collects the template ids of the filled cells. It is a multiset because the second round
    // adds another potion, and a set would hide whether it got its own cell.
    const auto shownTemplates = [grid] {
        std::multiset<int> out;
        for (int k = 0; k < grid->getChildCount(); ++k)
            if (auto cell = grid->getCellAt(k); cell && !cell->isEmpty()) out.insert(cell->getItemId());
        return out;
    };
    std::multiset<int> expected = {static_cast<int>(kPotion), static_cast<int>(kMap)};
    EXPECT_EQ(shownTemplates(), expected);
    // Two rounds, so that a reopened bag is closed and opened again. The id of each new item
    // contains the current number of expected items, as in "n1202" for the feather, which keeps it
    // distinct from those already in the bag.
    for (const int added : {static_cast<int>(kFeather), static_cast<int>(kPotion)}) {
        SCOPED_TRACE(added);
        bag->close();
        // No cells and no item copies; the grid keeps its place in the layout.
        EXPECT_EQ(grid->getChildCount(), 0);
        EXPECT_TRUE(grid->getItems().empty());
        EXPECT_EQ(grid->getWidth(), width);
        EXPECT_EQ(grid->getHeight(), height);
        EXPECT_EQ(bag->getTabs()->getTabCount(), 0);
        EXPECT_FALSE(bag->isBuilt());

        // An item that arrives while the bag is closed is in the cells made at the next opening.
        addToBag(item(std::string("n") + std::to_string(added) + std::to_string(expected.size()), added,
                      {{"bag", 1}}));
        // Delivers the item's events while the bag is closed, so the opening that follows must not
        // depend on having seen them when open.
        flush();
        expected.insert(added);
        bag->open();
        // The number of cells stays the same although one more is filled, because the grid also
        // contains empty cells.
        EXPECT_EQ(grid->getChildCount(), cells);
        EXPECT_EQ(shownTemplates(), expected);
        // The feather is a scroll and the potion type is already present, so neither addition
        // changes the strip.
        EXPECT_EQ(tags(*bag->getTabs()), (std::vector<int>{-1, kScrolls, kPotions}));
        EXPECT_EQ(bag->getCells().get(), grid);
    }
}

TEST_F(BagTest, AnUnopenedBagHasItsGridsSizeAndItsFirstOpeningShowsTheBag) {
    bag = std::make_shared<GUIBag>(600.f, 500.f, 40);
    bag->init();
    gui->addChild(bag, 5.f, 0);
    // Closed without ever having been opened: the grid must have its size from init alone.
    bag->close();
    // The grid as the layout sees it, found without asking the bag for it.
    std::function<GUIItemCells*(const cocos2d::CCNode&)> findGrid = [&](const cocos2d::CCNode& node) {
        // Searches depth first and returns the first grid found. The lambda calls itself, which is
        // why it is held in a std::function and captures by reference.
        for (const auto& child : node.getChildren()) {
            if (auto* grid = dynamic_cast<GUIItemCells*>(child.get())) return grid;
            if (GUIItemCells* grid = findGrid(*child)) return grid;
        }
        // The cast gives this return the same type as the others; with a plain nullptr the
        // lambda's return type could not be deduced.
        return static_cast<GUIItemCells*>(nullptr);
    };
    GUIItemCells* grid = findGrid(*bag);
    ASSERT_TRUE(grid);
    const int width = grid->getWidth();
    const int height = grid->getHeight();
    // Size and position are noted now and compared after the opening, to show that making the
    // cells does not move or resize the grid.
    const cocos2d::CCPoint at = grid->getPosition();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Items and a fight change arrive while the bag was never opened.
    addToBag(item("a", kPotion, {{"bag", 1}}));
    addToBag(item("b", kSword, {{"bag", 2}}));
    FightModel::getInstance()->dispatch(BusEvent::kFightStateRead, EventParams());
    // The item events and the fight change reach a bag that has never made a cell; the opening has
    // to cope with both.
    flush();
    bag->open();
    ASSERT_EQ(bag->getCells().get(), grid);
    EXPECT_EQ(grid->getWidth(), width);
    EXPECT_EQ(grid->getHeight(), height);
    EXPECT_EQ(grid->getPosition().x, at.x);
    EXPECT_EQ(grid->getPosition().y, at.y);
    // The cells fill whole rows of the grid's columns.
    const int columns = (width - grid->getPaddingLeft() - grid->getPaddingRight()) / grid->getCellWidth();
    // Also guards the remainder below, which would divide by zero. With 12 columns, 60 cells would
    // pass and 62 would not.
    ASSERT_GT(columns, 0);
    EXPECT_EQ(grid->getChildCount() % columns, 0);
    ASSERT_TRUE(grid->getCellAt(grid->getChildCount() - 1));
    EXPECT_EQ(grid->countFilledCells(), 2);
    EXPECT_EQ(bag->getUsedSlots(), 2);
}

TEST_F(BagTest, GearOpensTheSettingsPanelAndATabChangeClosesIt) {
    addToBag(item("a", kPotion, {{"bag", 1}}));
    openBag();
    // The panel is a child of the main screen, not of the bag, as TearDown relies on.
    ASSERT_EQ(bag->getSettingsPanel()->getParentFrame(), gui.get());
    bag->onWidgetEvent(bag->getSettingsButton().get(), 0, kUiClicked, UiEventPoint{});
    ASSERT_TRUE(bag->getSettingsPanel()->isOpen());
    // No cast is needed for the tag here: kPotions is a constant that fits the narrower field,
    // unlike the run-time tab values in the tests above.
    bag->onWidgetEvent(bag->getTabs().get(), GUIBag::kTabsEventId, GUITabPanel::kUiTabSelected,
                       UiEventPoint{0, kPotions, 0.f});
    EXPECT_FALSE(bag->getSettingsPanel()->isOpen());
}

// ---- the settings panel ----------------------------------------------------------------------

class BagSettingsTest : public BagTest {
protected:
    // Opens the panel directly and not through the gear. The items have to be in the bag before
    // this call, as the offered types come from what is owned.
    std::shared_ptr<GUIAllItemsTabSettingsPanel> openPanel() {
        openBag();
        auto panel = bag->getSettingsPanel();
        panel->open();
        return panel;
    }
    // Tags of the type boxes in display order, either all that are offered or just the ticked
    // ones.
    std::vector<int> boxTags(bool checkedOnly) const {
        std::vector<int> out;
        for (const auto& box : bag->getSettingsPanel()->getTypeBoxes())
            if (!checkedOnly || box->isChecked()) out.push_back(box->getTag());
        return out;
    }
    // The value of the latest storeCustomData message. Without one it returns an empty Amf, since
    // back() on an empty list would be undefined.
    core::Amf lastStored() const {
        const auto stores = sentWith("storeCustomData");
        return stores.empty() ? core::Amf() : storedValue(stores.back());
    }
};

TEST_F(BagSettingsTest, FirstOpeningOffersAndShowsEveryOwnedType) {
    addToBag(item("a", kPotion, {{"bag", 1}}));
    addToBag(item("b", kMap, {{"bag", 1}}));
    addToBag(item("w", kSword, {{"slots", 1}}, 1));  // worn: not offered
    openPanel();
    // With no stored choice, offered and ticked are the same. Scrolls come first by their order of
    // 1, and the worn sword brings no weapons box.
    EXPECT_EQ(boxTags(false), (std::vector<int>{kScrolls, kPotions}));
    EXPECT_EQ(boxTags(true), (std::vector<int>{kScrolls, kPotions}));
}

TEST_F(BagSettingsTest, StoredChoiceMeetsTheOwnedTypesAndSaveStoresExactly) {
    // Stored: weapons known and shown, scrolls known and hidden, a type no longer owned.
    user()->setBagClientFilter({kWeapons, kScrolls, 77}, {kWeapons, 77}, {2}, 1, 10);
    // Drops whatever the line above sent, so the message examined later is the one from the save
    // button.
    sent.clear();
    addToBag(damaged("s", 50));
    addToBag(item("b", kMap, {{"bag", 1}}));
    addToBag(item("a", kPotion, {{"bag", 1}}));  // new: shown
    auto panel = openPanel();
    EXPECT_EQ(boxTags(false), (std::vector<int>{kScrolls, kWeapons, kPotions}));
    // Scrolls are known but not among the shown types, so their box is clear. Potions are in
    // neither list and count as new, so theirs is ticked.
    EXPECT_EQ(boxTags(true), (std::vector<int>{kWeapons, kPotions}));

    // Created before the click, so that it is already listening when the save is announced.
    BusRecorder saved({BusEvent::kBagFilterSaved});
    panel->onWidgetEvent(panel->getSaveButton().get(), 0, kUiClicked, UiEventPoint{});
    flush();
    EXPECT_EQ(saved.count(BusEvent::kBagFilterSaved), 1);
    EXPECT_FALSE(panel->isOpen());
    const core::Amf value = lastStored();
    EXPECT_EQ(sentWith("storeCustomData").back().get("key").toString(), "bagClient");
    const core::Amf& types = value.get("types");
    EXPECT_EQ(types.members().size(), 3u);  // 77 is no longer owned: dropped
    // The keys are the type ids as text: 32 scrolls, 30 weapons, 31 potions. A hidden type is
    // stored as False and not left out, which is what later tells it from a new one.
    EXPECT_EQ(types.get("32").getKind(), core::AmfKind::False);
    EXPECT_EQ(types.get("30").getKind(), core::AmfKind::True);
    EXPECT_EQ(types.get("31").getKind(), core::AmfKind::True);
    // An Amf array can hold its values as named members or as elements; the sum counts both, so
    // the check does not depend on the form used.
    EXPECT_EQ(value.get("quality").members().size() + value.get("quality").elements().size(), 1u);
    EXPECT_EQ(value.get("quality").get("0").toInt(), 2);
    EXPECT_EQ(value.get("minLevel").toInt(), 1);
    EXPECT_EQ(value.get("maxLevel").toInt(), 10);
}

TEST_F(BagSettingsTest, EmptyQualitiesAndAnEmptyLevelFieldStoreEmptyAndZero) {
    addToBag(item("a", kPotion, {{"bag", 1}}));
    auto panel = openPanel();
    // The filter row: the level filter first, then the quality button.
    ASSERT_EQ(panel->getLevelFilter()->getParent(), panel->getQualityButton()->getParent());
    EXPECT_LT(panel->getLevelFilter()->getLeft(), panel->getQualityButton()->getLeft());
    // An emptied upper field is stored as 0, not as the level cap of 10.
    panel->getLevelFilter()->getUpperField()->setText("");
    panel->onWidgetEvent(panel->getSaveButton().get(), 0, kUiClicked, UiEventPoint{});
    const core::Amf value = lastStored();
    // With no quality chosen the value is still an array, an empty one, and not an absent member.
    EXPECT_EQ(value.get("quality").getKind(), core::AmfKind::Array);
    EXPECT_TRUE(value.get("quality").members().empty());
    EXPECT_TRUE(value.get("quality").elements().empty());
    EXPECT_EQ(value.get("maxLevel").toInt(), 0);
}

TEST_F(BagSettingsTest, CancelAndClosingDiscardQualitiesAndLevels) {
    user()->setBagClientFilter({kPotions}, {kPotions}, {1}, 1, 10);
    addToBag(item("a", kPotion, {{"bag", 1}}));
    auto panel = openPanel();
    panel->getQualityPopup()->setSelection({1, 2});
    // The popup's change event is passed on by hand; the panel then copies the selection to its
    // button.
    panel->onWidgetEvent(panel->getQualityPopup().get(), GUIQualityFiltersFrame::kChangedId, kUiClicked,
                         UiEventPoint{});
    EXPECT_EQ(panel->getQualityButton()->getQualities(), (std::list<int>{1, 2}));
    panel->onWidgetEvent(panel->getCancelButton().get(), 0, kUiClicked, UiEventPoint{});
    // Cancel must put back both places that hold the qualities, the popup and the button.
    EXPECT_EQ(panel->getQualityPopup()->copyQualities(), (std::list<int>{1}));
    EXPECT_EQ(panel->getQualityButton()->getQualities(), (std::list<int>{1}));

    // Closing by the gear: qualities and levels go back.
    panel->open();
    panel->getQualityPopup()->setSelection({});
    panel->getLevelFilter()->setMinLevel(7);
    // The panel is open, so the gear closes it here. The edits were not saved and must be gone:
    // the quality is 1 again and the lowest level 1 instead of 7.
    bag->onWidgetEvent(bag->getSettingsButton().get(), 0, kUiClicked, UiEventPoint{});
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->getQualities(), (std::list<int>{1}));
    EXPECT_EQ(panel->getLevelFilter()->getMinLevel(), 1);
}

TEST_F(BagSettingsTest, FiveTypesGiveThreeRowsOfEqualBoxes) {
    AmfLongMap<ItemType> types;
    AmfLongMap<ItemSubType> subtypes;
    AmfLongMap<ItemKind> kinds;
    // Five separate chains: template 200 + k leads to kind 60 + k, subtype 50 + k and type 40 + k.
    // The titles are 3 to 7 letters long, so equal box widths cannot come from equal texts.
    for (int k = 0; k < 5; ++k) {
        types[40 + k] = ItemType(object({{"id", 40 + k}, {"order", k}, {"title", std::string(k + 3, 'x')}}));
        subtypes[50 + k] = ItemSubType(object({{"id", 50 + k}, {"typeId", 40 + k}}));
        kinds[60 + k] = ItemKind(object({{"id", 60 + k}, {"subtypeId", 50 + k}}));
        putTemplate(200 + k, {{"title", "T"}, {"picture", "test_white.png"}, {"kindId", 60 + k}});
    }
    // Items after their templates: an item keeps a pointer to its template.
    for (int k = 0; k < 5; ++k) addToBag(item("i" + std::to_string(k), 200 + k, {{"bag", 1}}));
    // Replaces the fixture's types, subtypes and kinds before the bag is opened, so the panel
    // offers just these five.
    store(&World::setItemTypes, std::move(types));
    store(&World::setItemSubtypes, std::move(subtypes));
    store(&World::setItemKinds, std::move(kinds));
    auto panel = openPanel();
    // Two boxes to a row: five types give 2, 2 and 1.
    ASSERT_EQ(panel->getTypeRows().size(), 3u);
    EXPECT_EQ(panel->getTypeRows().back()->getChildren().size(), 1u);
    const int width = panel->getTypeBoxes().front()->getWidth();
    // The lone box in the last row must be as wide as the paired ones and not stretch over the
    // free half.
    for (const auto& box : panel->getTypeBoxes()) EXPECT_EQ(box->getWidth(), width);
}

}  // namespace
}  // namespace qm::test
