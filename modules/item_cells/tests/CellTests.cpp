// The item cells on a 1120 x 720 main screen: names, template binding and lazy pictures,
// counts, two-handed weapons, the reward badge, the default click that reaches the main screen,
// the lifetime of a cell's own target, and the drawing of the picture by state.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "engine/cache/GetParam.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "gui/GUIFigurePlate.h"
#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "gui/cells/GUICellButton.h"
#include "gui/tests/DrawnContrast.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUIEnchantSlot.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "tests/support/world/PictureReads.h"

using qm::test::ItemCellTest;
using qm::test::rgb;
using namespace qm::test;

namespace {

// Builds cells through the shared fixture and reads back what a call left behind: names, labels,
// child widgets, tooltip parameters or rendered pixels. A typical test sets the source, an
// override or a flag first and binds an item afterwards, because the binding works from what is
// already set. Clicks take a longer way: the button posts an event, and updating the button, the
// cell and the main screen in turn carries it to the place where the test looks. Tests about
// missing counts go through the player's bag, which decides the count and with it the shade over
// the picture.
class CellTest : public ItemCellTest {
protected:
    std::shared_ptr<GUIItemCell> makeCell(const std::string& source = "bag") {
        return GUIItemCell::create(kCellBackground, source, Gui::getItemInfoOverlayPath());
    }
    /// Hovers the cell and clicks its default action button; the reports are delivered. With
    /// no action allowed the menu is the plain default button alone.
    void clickDefaultButton(const std::shared_ptr<GUICell>& cell) {
        cell->setActionMask(0);
        // Hovering is what opens the actions frame, so the mask has to be set before it for the
        // menu to hold one button. The ASSERT macros leave the function with a plain return, which
        // is why this helper must stay void.
        cell->setHovered(true);
        ASSERT_TRUE(cell->getActionsFrame()->isOpen());
        ASSERT_EQ(cell->getActionsFrame()->getChildCount(), 1);
        auto button = std::dynamic_pointer_cast<GUICellButton>(cell->getActionsFrame()->getChildAt(0));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isDefault());
        // The click is only posted here and takes effect in the updates below. They run from the
        // sender outwards, button, cell, main screen, so that one pass is enough for the report to
        // travel the whole way.
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        updateAll({button.get(), cell.get(), gui.get()});
    }
};

TEST_F(CellTest, CellTakesItsBackgroundSizeAndLaysOutItsChildren) {
    auto cell = makeCell();
    // The background is 40 units wide and high; the side is that times the screen scale, cut to a
    // whole number. The tests that render use the cell's own width and height for the same reason.
    EXPECT_EQ(cell->getWidth(), static_cast<int>(40 * scaleToScreen(2.f)));
    EXPECT_EQ(cell->getHeight(), static_cast<int>(40 * scaleToScreen(2.f)));
    // The actions frame is 4 narrower than the cell but has a lower limit of S(104), so on a small
    // cell it is wider than the cell itself.
    EXPECT_EQ(cell->getActionsFrame()->getWidth(), std::max(cell->getWidth() - 4, S(104.f)));
    EXPECT_FALSE(cell->getActionsFrame()->isOpen());
    EXPECT_TRUE(cell->isEmpty());
    EXPECT_FALSE(cell->isInteractive());
    // -17 is the event id of a cell nobody has called setTarget on, and its reports then go to the
    // main screen. The target test below replaces both values.
    EXPECT_EQ(cell->getEventId(), -17);
    EXPECT_EQ(cell->getCellTarget(), gui.get());
    // An empty background path is accepted and gives a cell of size 0 by 0.
    auto bare = GUICell::create("", "bag", "");
    EXPECT_EQ(bare->getWidth(), 0);
    EXPECT_EQ(bare->getHeight(), 0);
}

// A name is made of the place and the template id. The trailing 2 of "belt2" and "linked2" is
// dropped, so "belt2" with template 104 gives "belt_104", while "moroksBelt" stays whole. Without
// an item the name is empty, unless an override is set: the override wins in both cases.
TEST_F(CellTest, NamesFollowPlaceAndTemplate) {
    struct Case {
        const char* source;
        int tplId;
        const char* override;
        const char* name;
    };
    const Case cases[] = {
        {"belt2", kPotion, "", "belt_104"},
        {"linked2", kPotion, "", "linked_104"},
        {"bag", kPotion, "", "bag_104"},
        {"moroksBelt", kPotion, "", "moroksBelt_104"},
        {"bag", 0, "", ""},
        {"belt2", 0, "", ""},
        {"bag", kPotion, "myCell", "myCell"},
        {"bag", 0, "myCell", "myCell"},
    };
    for (const Case& c : cases) {
        auto cell = makeCell(c.source);
        // The override goes in before the item, so binding the item must not overwrite it with the
        // place and id.
        cell->setNameOverride(c.override);
        cell->setItemId(c.tplId, 0.f);
        EXPECT_EQ(cell->getName(), c.name) << c.source << " " << c.tplId << " " << c.override;
    }
}

// The result of setItemId says whether a picture could be shown now, not whether the id was taken:
// after a false result the id is still stored. The same cell goes through a known, an unknown and
// an empty state, so the order of the blocks matters.
TEST_F(CellTest, SetItemIdBindsKnownTemplatesAndWaitsForPictures) {
    auto cell = makeCell();
    // An atlas frame shows at once.
    EXPECT_TRUE(cell->setItemId(kSword, 0.f));
    EXPECT_TRUE(cell->getIcon()->isVisible());
    EXPECT_TRUE(cell->isInteractive());
    EXPECT_TRUE(cell->hasFlags(GUIWidget::kFlagAltEnabled));
    EXPECT_EQ(getParam<std::string>(cell->getAltParams(), "type", ""), "cell");
    EXPECT_EQ(getParam<int>(cell->getAltParams(), "itemTplId", 0), kSword);
    EXPECT_EQ(getParam<std::string>(cell->getAltParams(), "place", ""), "bag");

    // An unknown template keeps the id and the old picture, and has no tooltip.
    EXPECT_FALSE(cell->setItemId(999, 0.f));
    EXPECT_EQ(cell->getItemId(), 999);
    EXPECT_FALSE(cell->isEmpty());
    EXPECT_FALSE(cell->hasFlags(GUIWidget::kFlagAltEnabled));
    // This is still the sword's picture. Only the tooltip flag was taken away, and isEmpty() goes
    // by the id, so the cell counts as filled.
    EXPECT_EQ(cell->getIcon()->getPath(), "test_white.png");

    // A picture that is not loaded: false now, shown when the image arrives (326).
    std::vector<std::string> reads;
    // The recorder holds a reference to the local vector, so it is removed again right after the
    // one call under test. Left in place it would write to a vector that no longer exists once the
    // test ends.
    qm::test::recordPictureReads([&reads](const std::string& path) { reads.push_back(path); });
    auto waiting = makeCell();
    EXPECT_FALSE(waiting->setItemId(kUnloaded, 0.f));
    qm::test::recordPictureReads(nullptr);
    EXPECT_FALSE(waiting->getIcon()->isVisible());
    ASSERT_FALSE(reads.empty());
    // Only the last path is compared, since other pictures may be read before the item's own. The
    // file is named after the template id, here 106.
    EXPECT_EQ(reads.back(), "files/items/106.png");
    // Setting an image by hand stands for the arrival of the file. The icon becomes visible by
    // itself and is scaled to the cell less 4: the test image is 8 wide, so a cell 80 wide would
    // give 76 / 8 = 9.5.
    waiting->getIcon()->setImage("test_red.png", false);
    EXPECT_TRUE(waiting->getIcon()->isVisible());
    EXPECT_EQ(waiting->getIcon()->getScaleX(), static_cast<float>(waiting->getWidth() - 4) / 8.f);

    // Back to empty under a new place.
    cell->setItemId(kSword, 0.f);
    cell->setCount(3);
    cell->setHideWhenEmpty(true);
    // A new source empties the cell, since its item belonged to the old place. Id, count, label
    // text, tooltip and interactivity all go, and the cell hides because setHideWhenEmpty was
    // called before.
    cell->setSource("belt");
    EXPECT_TRUE(cell->isEmpty());
    EXPECT_EQ(cell->getCount(), 0);
    EXPECT_EQ(cell->getCountLabel()->getText(), "");
    EXPECT_FALSE(cell->isInteractive());
    EXPECT_FALSE(cell->hasFlags(GUIWidget::kFlagAltEnabled));
    EXPECT_TRUE(cell->isHidden());
    EXPECT_EQ(cell->getName(), "");
    // Binding an item brings the hidden cell back, and the name is built from the new place.
    cell->setItemId(kPotion, 0.f);
    EXPECT_FALSE(cell->isHidden());
    EXPECT_EQ(cell->getName(), "belt_104");
}

TEST_F(CellTest, CountsAndShortNumbers) {
    auto cell = makeCell();
    cell->setItemId(kPotion, 0.f);
    cell->setCount(1500);
    EXPECT_EQ(cell->getCountLabel()->getText(), "1500");
    // The count label shows the plain number, the centre label a short one: 1500 is "1500" in the
    // corner and "1.5k" in the middle.
    cell->setCenterNumber(1500);
    EXPECT_EQ(cell->getCenterLabel()->getText(), "1.5k");
    cell->clearCenterNumber();
    EXPECT_EQ(cell->getCenterLabel()->getText(), "");

    cell->setCount(1510);
    cell->setRequiredCount(1550);
    // With a requirement the text is "owned/required", both in short form with one decimal. 1510
    // becomes 1.5k and 1550 is rounded up to 1.6k.
    EXPECT_EQ(cell->createCountLabel()->getText(), "1.5k/1.6k");
    cell->setRequiredCount(1510);
    EXPECT_EQ(cell->createCountLabel()->getText(), "1.5k/1.5k");
    // Sufficiency is reached at equality, 1510 of 1510. The two short texts cannot tell that, as
    // 1510 and 1549 would look alike.
    EXPECT_TRUE(cell->isCountSufficient());

    // Without a requirement the overlay is left alone.
    cell->setRequiredCount(-1);
    // -1 stands for no requirement. The next step asks for 2000 while the cell holds 1510, and the
    // overlay appears.
    cell->updateRequiredOverlay();
    EXPECT_FALSE(cell->getOverlay());
    cell->setRequiredCount(2000);
    cell->updateRequiredOverlay();
    ASSERT_TRUE(cell->getOverlay());
    // White leaves the overlay's picture untinted, unlike the grey that the grid puts on auction
    // entries.
    EXPECT_EQ(rgb(cell->getOverlay()->getColor()), rgb(255, 255, 255));
}

TEST_F(CellTest, TheCountLiesOnADarkPlateThatFollowsIt) {
    auto cell = makeCell();
    cell->setItemId(kPotion, 0.f);
    EXPECT_FALSE(cell->getCountPlate()) << "no count shown, no plate made";
    // The plate holds the drawn figure whole, for a short and a long count.
    for (int count : {3, 1500}) {
        // Both counts go through the same cell, so a plate made for "3" has to grow for "1500".
        cell->setCount(count);
        const auto plate = cell->getCountPlate();
        ASSERT_TRUE(plate) << count;
        EXPECT_FALSE(plate->isHidden()) << count;
        EXPECT_LT(plate->getZOrder(), cell->getCountLabel()->getZOrder()) << count;
        // The figure's box is relative to the label, while the label's and the plate's boxes are
        // relative to the cell. Adding label.x and label.y brings the figure into the cell's
        // coordinates before the edges are compared.
        const cocos2d::CCRect figure = cell->getCountLabel()->getBitmapNode()->getBoundingBox();
        const cocos2d::CCRect label = cell->getCountLabel()->getBoundingBox();
        const cocos2d::CCRect under = plate->getBoundingBox();
        EXPECT_LE(under.x, label.x + figure.x) << count;
        EXPECT_LE(under.y, label.y + figure.y) << count;
        EXPECT_GE(under.x + under.width, label.x + figure.x + figure.width) << count;
        EXPECT_GE(under.y + under.height, label.y + figure.y + figure.height) << count;
    }
    // Hidden with its count; no dark square left on a cell that shows none.
    cell->setCountVisible(false);
    EXPECT_TRUE(cell->getCountPlate()->isHidden());
    cell->setCountVisible(true);
    EXPECT_FALSE(cell->getCountPlate()->isHidden());
    // A new source clears the count, and the plate has to go with it although setCountVisible was
    // not called.
    cell->setSource("belt");
    EXPECT_TRUE(cell->getCountPlate()->isHidden());
}

TEST_F(CellTest, ItemDataBindsCountsStonesAndTooltip) {
    auto cell = makeCell();
    // The place is a map of amounts here, two pieces in the bag. The stones are keyed by slot
    // name, and the value is the template of the stone.
    ItemData axe(object({{"id", "a1"},
                         {"itemTplId", kAxe},
                         {"place", object({{"bag", 2}})},
                         {"enchantsInfo", object({{"enchants", object({{"ruby", kPotion}})}})}}));
    EXPECT_TRUE(cell->setItemData(axe, 2, 0.f));
    EXPECT_EQ(cell->getCount(), 2);
    EXPECT_FALSE(cell->getCountLabel()->isHidden());
    EXPECT_EQ(getParam<ItemData>(cell->getAltParams(), "itemData", ItemData()).getId(), "a1");
    // The axe is two-handed, which gives two badges in both rows.
    ASSERT_EQ(cell->getEnchantRowA()->getChildCount(), 2);
    ASSERT_EQ(cell->getEnchantRowB()->getChildCount(), 2);
    int stones = 0;
    // The cast skips children that are not badges. Key and template must match on the same badge,
    // and a sum of 1 also rules out that the stone was put into both slots of the row.
    for (const auto& child : cell->getEnchantRowA()->getChildren())
        if (auto* badge = dynamic_cast<GUIEnchantSlot*>(child.get()))
            stones += badge->getKey() == "ruby" && badge->getItemTplId() == kPotion ? 1 : 0;
    EXPECT_EQ(stones, 1);

    // An empty item changes only the record and the tooltip's "itemData".
    EXPECT_FALSE(cell->setItemData(ItemData(), 9, 0.f));
    EXPECT_EQ(cell->getItemId(), kAxe);
    EXPECT_EQ(cell->getCount(), 2);
    EXPECT_TRUE(getParam<ItemData>(cell->getAltParams(), "itemData", ItemData()).isEmpty());

    // A single place name hides the count.
    ItemData single(object({{"id", "a2"}, {"itemTplId", kPotion}, {"place", "bag"}}));
    cell->setItemData(single, 1, 0.f);
    EXPECT_TRUE(cell->getCountLabel()->isHidden());
}

TEST_F(CellTest, TwoHandedWeaponsGetTwoBadgeRowsAndTheirOwnPicture) {
    auto cell = makeCell();
    cell->setItemId(kAxe, 0.f);
    EXPECT_TRUE(cell->isTwoHanded());
    EXPECT_EQ(cell->getIcon()->getPath(), "test_white.png");
    EXPECT_EQ(cell->getEnchantRowB()->getChildCount(), 2);

    auto worn = makeCell("slots");
    // The flag is set before the item because the picture is chosen while the item is bound. The
    // sword below has the same flag and keeps its usual picture, so the flag alone does not change
    // a one-handed weapon.
    worn->setUseWeaponPicture(true);
    worn->setItemId(kAxe, 0.f);
    EXPECT_EQ(worn->getIcon()->getPath(), "test_blue.png");

    auto sword = makeCell();
    sword->setUseWeaponPicture(true);
    sword->setItemId(kSword, 0.f);
    EXPECT_FALSE(sword->isTwoHanded());
    EXPECT_EQ(sword->getIcon()->getPath(), "test_white.png");
    EXPECT_EQ(sword->getEnchantRowA()->getChildCount(), 0);
}

TEST_F(CellTest, EnchantSlotShowsTheGemTintedByItsQualitysRankColour) {
    AmfLongMap<Quality> qualities;
    // The two colours differ on purpose: the gem must take repRankColor, and a tint from "color"
    // would come out as pure green. Only quality 1 is in the table, so another quality finds
    // nothing.
    qualities[1] = Quality(object({{"id", 1}, {"color", "#00FF00"}, {"repRankColor", "#102030"}}));
    store(&World::setQualities, std::move(qualities));

    auto slot = GUIEnchantSlot::create("weapon", 1.f);
    EXPECT_EQ(slot->getKey(), "weapon");
    EXPECT_FALSE(slot->getGem()->isVisible());
    slot->setItem(999);  // no template: shown, colour unchanged
    EXPECT_TRUE(slot->getGem()->isVisible());
    EXPECT_EQ(rgb(slot->getGem()->getColor()), rgb(255, 255, 255));
    slot->setItem(kHelm);  // quality 2, which the table lacks: colour unchanged
    EXPECT_EQ(rgb(slot->getGem()->getColor()), rgb(255, 255, 255));
    // The tinted case comes after the two unchanged ones, because those can only be told by the
    // gem still being white.
    slot->setItem(kSword);  // quality 1
    EXPECT_EQ(rgb(slot->getGem()->getColor()), rgb(0x10, 0x20, 0x30));
    slot->setItem(0);
    EXPECT_FALSE(slot->getGem()->isVisible());
    EXPECT_EQ(slot->getItemTplId(), 0);
}

TEST_F(CellTest, BagItemsOfThePlayer) {
    addToBag(item("p1", kPotion, {{"bag", 4}, {"belt", 1}}));
    auto cell = makeCell("belt");
    // The amount comes from the cell's own place: the item has 4 in the bag and 1 on the belt, and
    // this cell stands for the belt.
    EXPECT_TRUE(cell->showBagItem(kPotion, "tag", 0.f));
    EXPECT_EQ(cell->getItemData().getId(), "p1");
    EXPECT_EQ(cell->getCount(), 1);
    EXPECT_EQ(cell->getTag(), "tag");

    auto required = makeCell();
    // Four are owned and five needed, so the shade appears. Asking for three afterwards on the
    // same cell has to take it away again.
    required->showBagItemRequired(kPotion, 5, "bag", 0.f);
    EXPECT_EQ(required->getCount(), 4);
    ASSERT_TRUE(required->getOverlay());
    required->showBagItemRequired(kPotion, 3, "bag", 0.f);
    EXPECT_FALSE(required->getOverlay());
    // A template the player does not own: the picture with count 0.
    required->showBagItemRequired(kSword, 1, "bag", 0.f);
    EXPECT_TRUE(required->getItemData().isEmpty());
    EXPECT_EQ(required->getCount(), 0);
    EXPECT_TRUE(required->getIcon()->isVisible());
    EXPECT_TRUE(required->getOverlay());
}

// A cell shaded for a missing count (the summon panel's saddle, a recipe's ingredient): its count
// is drawn over the shade and reads there.
TEST_F(CellTest, TheCountOfAShadedCellReadsOverTheShade) {
    auto cell = makeCell();
    // The sword is not in the player's bag, so the count is 0 of 1 and the cell is shaded.
    cell->showBagItemRequired(kSword, 1, "bag", 0.f);
    ASSERT_TRUE(cell->getOverlay());
    ASSERT_EQ(cell->getCountLabel()->getText(), "0");
    cell->updateLayout();
    EXPECT_GT(cell->getCountLabel()->getZOrder(), cell->getOverlay()->getZOrder());
    ASSERT_TRUE(cell->getCountPlate());
    EXPECT_GT(cell->getCountPlate()->getZOrder(), cell->getOverlay()->getZOrder());
    // The z-orders above only fix who is drawn last; this draws the cell and tests whether the
    // number stands out from what lies around it.
    expectReadable(*cell, *cell->getCountLabel(), cell->getWidth(), cell->getHeight(), "the count over the shade");
}

TEST_F(CellTest, RewardBadgeTickAndCheckBox) {
    auto cell = makeCell();
    // The sign picks the direction: 1 shows the badge upright, -1 flips the same sprite, 0 removes
    // it.
    cell->setRewardIcon(1);
    auto badge = cell->getRewardIcon();
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isFlipY());
    EXPECT_EQ(badge->getParent(), cell.get());
    // The cell is the badge's parent, yet the badge is not in the child list, so code that walks
    // the children does not meet it.
    for (const auto& child : cell->getChildren()) EXPECT_NE(child, badge);
    cell->setRewardIcon(-1);
    EXPECT_EQ(cell->getRewardIcon(), badge);
    EXPECT_TRUE(badge->isFlipY());
    cell->setRewardIcon(0);
    EXPECT_FALSE(cell->getRewardIcon());
    // The local pointer keeps the badge alive after the cell has let go of it, which allows its
    // parent to be read here.
    EXPECT_EQ(badge->getParent(), nullptr);
    cell->setRewardIcon(1);
    EXPECT_TRUE(cell->getRewardIcon());

    // State 1 is the tick and 2 the box. Each sprite is made on first use and later only hidden,
    // unlike the badge. A value of 7 shows the box as 2 does, and 0 hides it.
    cell->setCheckState(1);
    ASSERT_TRUE(cell->getCheckSprite());
    EXPECT_TRUE(cell->getCheckSprite()->isVisible());
    EXPECT_FALSE(cell->getCheckBoxSprite());
    cell->setCheckState(2);
    EXPECT_FALSE(cell->getCheckSprite()->isVisible());
    ASSERT_TRUE(cell->getCheckBoxSprite());
    EXPECT_TRUE(cell->getCheckBoxSprite()->isVisible());
    cell->setCheckState(7);
    EXPECT_TRUE(cell->getCheckBoxSprite()->isVisible());
    cell->setCheckState(0);
    EXPECT_FALSE(cell->getCheckBoxSprite()->isVisible());
}

TEST_F(CellTest, DefaultClickReachesTheMainScreenWhichOpensTheItemInformation) {
    ItemData potion = item("p1", kPotion, {{"bag", 2}});
    auto cell = makeCell();
    gui->addChild(cell);
    cell->setItemData(potion, 2, 0.f);
    cell->setLevelOverride(33);
    clickDefaultButton(cell);
    const EventParams& info = gui->getLastItemInfo();
    EXPECT_EQ(getParam<std::string>(info, "place", ""), "bag");
    EXPECT_EQ(getParam<int>(info, "itemTplId", 0), kPotion);
    EXPECT_EQ(getParam<ItemData>(info, "itemData", ItemData()).getId(), "p1");
    // The fallbacks given to getParam differ from the expected values, for instance true for
    // "showNpcPrice", so a key that is missing fails the test instead of passing by chance.
    EXPECT_EQ(info.count("npcItem"), 1u);
    EXPECT_FALSE(getParam<bool>(info, "showNpcPrice", true));
    EXPECT_EQ(getParam<int>(info, "maxLevel", 0), 33);
    // The press of the cell itself reports nothing.
    EXPECT_EQ(cell->getTarget(), nullptr);
}

TEST_F(CellTest, ADestroyedTargetLeavesTheCellWithoutOne) {
    auto cell = makeCell();
    cell->setItemId(kPotion, 0.f);
    // The cell gets a bare pointer and does not keep the target alive. Releasing the frame here
    // really destroys it, and the cell must notice.
    auto target = GUIFrame::create();
    cell->setTarget(target.get(), 5);
    EXPECT_EQ(cell->getCellTarget(), target.get());
    EXPECT_EQ(cell->getEventId(), 5);
    target.reset();
    EXPECT_EQ(cell->getCellTarget(), nullptr);
    // Empty parameters wipe the last report, so that anything found after the click must come from
    // that click. A cell that lost its target does not fall back to the main screen, although a
    // new cell starts with it.
    gui->showItemInfo(EventParams());
    clickDefaultButton(cell);
    EXPECT_TRUE(gui->getLastItemInfo().empty());

    // A cell that goes first unlinks itself from its target.
    auto keeper = GUIFrame::create();
    {
        // The cell dies at the end of this block and the target only afterwards. There is nothing
        // to compare: the target must be able to go without reaching for the dead cell.
        auto shortLived = makeCell();
        shortLived->setTarget(keeper.get(), 1);
    }
    keeper.reset();
}

TEST_F(CellTest, AnActionButtonAtTheCountsCornerStandsInItsPlaceWhileHovered) {
    auto cell = makeCell();
    cell->setItemId(kPotion, 0.f);
    cell->setCount(3);
    cell->setActionMask(0);
    cell->setHovered(true);
    EXPECT_TRUE(cell->getCountLabel()->isVisible()) << "the default button alone leaves the count shown";
    // A button at the lower right, where the count stands (a bag item's "use").
    core::Amf params(core::AmfKind::Array);
    params["action"] = "use";
    params["icon"] = "static/data/gui/cells/cellButtonUse.png";
    auto button = cell->addActionButton(params, 0x28);
    ASSERT_TRUE(button);
    // Over the count's corner, whatever size the fixture's icon has.
    const auto& frame = *cell->getActionsFrame();
    const auto& count = *cell->getCountLabel();
    // The button is placed in the coordinates of the actions frame, so the frame's left and bottom
    // are taken off the count's. It then covers the count's corner exactly.
    button->setPosition(count.getLeft() - frame.getLeft(), count.getBottom() - frame.getBottom(),
                        GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    // The cell is hovered already; the repeated call makes it look again at what its buttons
    // cover. Label and plate give way together and return together.
    cell->setHovered(true);
    EXPECT_FALSE(cell->getCountLabel()->isVisible());
    EXPECT_FALSE(cell->getCountPlate()->isVisible());
    cell->setHovered(false);
    EXPECT_TRUE(cell->getCountLabel()->isVisible());
    EXPECT_TRUE(cell->getCountPlate()->isVisible());
}

TEST_F(CellTest, HintBarShowsTheHoveredButtonsTitle) {
    auto cell = makeCell();
    cell->setDefaultButtonStyle("взять", "Green");
    cell->setItemId(kPotion, 0.f);
    cell->setActionMask(0);  // the plain default button alone
    cell->setHovered(true);
    auto button = std::dynamic_pointer_cast<GUICellButton>(cell->getActionsFrame()->getChildAt(0));
    ASSERT_TRUE(button);
    // The hover event is handed straight to the cell's handler with the button as sender, so no
    // pointer movement or update is needed.
    cell->onWidgetEvent(button.get(), 0, GUIWidget::kUiHoverChanged, UiEventPoint{0, 0, 1.f});
    EXPECT_FALSE(cell->getHintFrame()->isHidden());
    EXPECT_EQ(cell->getHintLabel()->getText(), "взять");
    EXPECT_TRUE(cell->getHintFrame()->getDecoration(0));
    cell->setHovered(false);
    EXPECT_TRUE(cell->getHintFrame()->isHidden());
    EXPECT_FALSE(cell->getActionsFrame()->isOpen());
    // A new hover rebuilds nothing unless something made the buttons dirty.
    cell->setHovered(true);
    // The local pointer still holds the first button, so a rebuilt one could not get the same
    // address. That makes both comparisons reliable.
    EXPECT_EQ(cell->getActionsFrame()->getChildAt(0), button);
    // A changed mask makes the buttons dirty, and as the cell is hovered they are rebuilt at once,
    // without another hover.
    cell->setActionMask(0x40);
    EXPECT_NE(cell->getActionsFrame()->getChildAt(0), button);
}

TEST_F(CellTest, PictureDrawsInsideTheBackgroundGreyWhenInactiveAndTintedWhenHovered) {
    auto cell = makeCell();
    cell->setItemId(kPotion, 0.f);  // test_red.png
    const int w = cell->getWidth();
    const int h = cell->getHeight();
    render(*cell, w, h);
    // at() reads the picture drawn last, so each change of state needs its own render. The middle
    // shows the item, the corner the background.
    EXPECT_EQ(at(w / 2, h / 2), rgb(255, 0, 0));
    EXPECT_EQ(at(0, 0), rgb(40, 34, 28));  // the background around the picture

    cell->setActive(false);
    render(*cell, w, h);
    const auto grey = at(w / 2, h / 2);
    // Equal channels prove grey without fixing how bright it is.
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);

    auto white = makeCell();
    white->setItemId(kSword, 0.f);  // test_white.png
    white->setHovered(true);
    render(*white, w, h);
    // A white picture shows the tint directly: 255 per channel falls to 196 and must be back at
    // 255 when the hover ends.
    EXPECT_EQ(at(w / 2, h / 2), rgb(196, 196, 196));
    white->setHovered(false);
    render(*white, w, h);
    EXPECT_EQ(at(w / 2, h / 2), rgb(255, 255, 255));
}

}  // namespace

TEST_F(CellTest, TheGameCellsActionsAreRebuiltAsAFightStartsAndEnds) {
    // Each event gets a new cell, so a mark left by the first cannot satisfy the check for the
    // second.
    for (const int event : {BusEvent::kFightStateRead, BusEvent::kFightFinished}) {
        SCOPED_TRACE(event);
        auto cell = GUIGameCell::create(kCellBackground, "bag", "");
        cell->setItemId(kPotion, 0.f);
        cell->setHovered(true);
        cell->showActions();
        // The hover ends before the event, so the mark is checked on a cell at rest. Without the
        // assertion that it is clear beforehand, the last check could pass on a cell that never
        // built its actions.
        cell->setHovered(false);
        ASSERT_FALSE(cell->areActionsDirty()) << "the hovered cell built its actions";
        FightModel::getInstance()->dispatch(event, EventParams());
        EXPECT_TRUE(cell->areActionsDirty());
    }
}
