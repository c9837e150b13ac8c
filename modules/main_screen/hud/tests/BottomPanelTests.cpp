// The bottom panel: its bars and their article lists, the sliders' arithmetic and storage, the
// switchers, the hot keys and the chat button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ime/CCIMEDispatcher.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/hud/GUIBeltProgress.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Drives the bottom panel inside the main screen that the HUD fixture sets up, writing article
// lists, skills and bag items straight into the user data. refreshBelts(false) lays out the lists
// as they are, while refreshBelts(true) first adds missing templates and stores the result; shown
// then reads the cells back. Bag events take a longer way: the flush marks the panel, and its next
// update rebuilds once. Slider tests place a slider, run the layout and measure from leftEdge, and
// an empty sent shows that nothing was stored. The hot key tests add one item per bar and count
// the item cards that the main GUI opens.
class BottomPanelTest : public HudTest {
protected:
    /// The template ids and counts of the bar's filled cells, in cell order.
    static std::vector<std::pair<int, int>> shown(const GUIItemCells& cells) {
        // Skips empty cells. A placeholder is not empty: it has its template id and count 0, as in
        // {7, 0}.
        std::vector<std::pair<int, int>> out;
        for (int k = 0; k < cells.getChildCount(); ++k)
            if (auto cell = cells.getCellAt(k); cell && !cell->isEmpty())
                out.emplace_back(cell->getItemId(), cell->getCount());
        return out;
    }
    using Shown = std::vector<std::pair<int, int>>;
    // Where the belt bar starts: at the chat button's width less a scaled 8, and after the belt
    // switcher while that is visible. Slider offsets in the tests are measured from here.
    int leftEdge() const {
        int edge = bottom->getChatButton()->getWidth() - S(8.f);
        if (bottom->getBeltSwitcher()->isVisible()) edge += bottom->getBeltSwitcher()->getWidth();
        return edge;
    }
    // Changes x and keeps the bottom edge. Tests follow it with layoutSliders or a widget event,
    // which do the snapping.
    void moveTo(const std::shared_ptr<GUISpriteButton>& slider, int x) {
        slider->setPosition(x, slider->getBottom(), GUIWidget::kAlignDefault);
    }
};

TEST_F(BottomPanelTest, ArticlesWhoseItemLeftTheBagArePlaceholdersOnTheBeltsOnlyOutsideAFight) {
    setWeights({{7, 1}, {8, 1}});
    // Template 7 is listed although the bag has no item of it; template 8 has one with two belt
    // units.
    data().m_beltArticles = {7, 8};
    data().m_linkedArticles = {7};
    addItem("a8", 8, {{"belt", 2}});
    bottom->refreshBelts(false);
    bottom->refreshLinked();
    EXPECT_EQ(shown(*bottom->getBeltCells()), (Shown{{7, 0}, {8, 2}}));
    EXPECT_EQ(shown(*bottom->getLinkedCells()), (Shown{{7, 0}}));

    gui->setState(MainGUI::kStateFight);
    // The change to the fight has to be delivered before the refreshes that depend on it.
    flush();
    bottom->refreshBelts(false);
    bottom->refreshLinked();
    EXPECT_EQ(shown(*bottom->getBeltCells()), (Shown{{8, 2}}));  // no gap either
    // The linked bar keeps its placeholder in a fight, unlike the belt.
    EXPECT_EQ(shown(*bottom->getLinkedCells()), (Shown{{7, 0}}));
}

TEST_F(BottomPanelTest, OnlyTheFirstItemOfATemplateInItemIdOrderCounts) {
    setWeights({{7, 1}});
    data().m_beltArticles = {7};
    struct Case {
        int first;   // belt count of item "a"
        int second;  // belt count of item "b"
        Shown belt;
    };
    // Item "a" decides in both cases: with 0 belt units the cell shows 0 although "b" has 4, and
    // with 2 it shows 2, not 4 or the sum 6.
    const Case cases[] = {{0, 4, {{7, 0}}}, {2, 4, {{7, 2}}}};
    for (const Case& c : cases) {
        data().m_bag.clear();
        // "b" goes in first, so the order of adding cannot produce the expected result; only the
        // id order can.
        addItem("b", 7, {{"belt", c.second}});
        // The bag unit gives "a" a place even when its belt count is 0.
        addItem("a", 7, {{"belt", c.first}, {"bag", 1}});
        bottom->refreshBelts(false);
        EXPECT_EQ(shown(*bottom->getBeltCells()), c.belt) << c.first;
    }
}

TEST_F(BottomPanelTest, AutoAddAppendsMissingBeltTemplatesAndStoresBothLists) {
    setWeights({{7, 1}, {8, 1}, {9, 4}});
    data().m_beltArticles = {7};
    addItem("a7", 7, {{"belt", 1}});
    addItem("b8", 8, {{"belt", 2}});
    addItem("c9", 9, {{"moroksBelt", 1}});
    bottom->refreshBelts(false);
    // Without automatic additions the list stays as it was, though template 8 has belt units, and
    // nothing is sent.
    EXPECT_EQ(data().m_beltArticles, (std::vector<int>{7}));
    EXPECT_TRUE(sent.empty());

    bottom->refreshBelts(true);
    // Template 8 is appended after 7, so the player's own order is kept. Template 9 has moroks
    // units alone and goes to the other list.
    EXPECT_EQ(data().m_beltArticles, (std::vector<int>{7, 8}));
    EXPECT_EQ(data().m_moroksBeltArticles, (std::vector<int>{9}));
    EXPECT_EQ(shown(*bottom->getBeltCells()), (Shown{{7, 1}, {8, 2}}));
    EXPECT_EQ(shown(*bottom->getMoroksCells()), (Shown{{9, 1}}));
    const core::Amf belt = stored("beltArticles");
    // A list is stored under its positions as text keys, "0" for the first article.
    EXPECT_EQ(belt.get("0").toInt(), 7);
    EXPECT_EQ(belt.get("1").toInt(), 8);
    EXPECT_EQ(stored("moroksBeltArticles").get("0").toInt(), 9);
    // Counts and weights follow the bars.
    EXPECT_EQ(bottom->getBeltItemCount(), 3);
    // One unit of 7 and two of 8 at weight 1 make 3; the single unit of 9 weighs 4.
    EXPECT_EQ(bottom->getBeltUsedWeight(), 3);
    EXPECT_EQ(bottom->getMoroksUsedWeight(), 4);

    // A bag change is taken at the next frame, once.
    BusRecorder none({});
    // Taken out of the bag before the events are posted, so the rebuild sees a bag without it.
    data().m_bag.removeItem("b8");
    Model::getInstance()->post(BusEvent::kBagItemDropped, {{"itemId", std::string("b8")}, {"itemTplId", 8}});
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("a7")}, {"itemTplId", 7}});
    flush();
    // Delivery only marks the panel. That is what lets two events share one rebuild.
    EXPECT_TRUE(bottom->needsRefresh());
    callRecorder.clear();
    bottom->update(0.f);
    // The second update finds the mark cleared and rebuilds nothing, so the count below stays at
    // 1.
    bottom->update(0.f);
    int refreshes = 0;
    for (const auto& call : callRecorder.calls())
        refreshes += call.cls == "GUIBottomPanel" && call.op == "refreshBelts" ? 1 : 0;
    EXPECT_EQ(refreshes, 1);
    // Template 8 stays listed and becomes a placeholder; a rebuild does not remove articles.
    EXPECT_EQ(shown(*bottom->getBeltCells()), (Shown{{7, 1}, {8, 0}}));
}

// Each template joins a list once, and an item whose template the belt lists already offers its
// morok units to the morok belt.
TEST_F(BottomPanelTest, AutoAddTakesEachTemplateOnceAndAListedOneToTheMoroksBelt) {
    setWeights({{7, 1}, {8, 1}});
    data().m_beltArticles = {7};
    addItem("a7", 7, {{"belt", 1}, {"moroksBelt", 2}});
    addItem("b8", 8, {{"belt", 2}});
    addItem("c8", 8, {{"belt", 3}});
    bottom->refreshBelts(true);
    EXPECT_EQ(data().m_beltArticles, (std::vector<int>{7, 8}));
    // Being on the belt list does not keep template 7 off the moroks list, because its item has
    // two moroks units.
    EXPECT_EQ(data().m_moroksBeltArticles, (std::vector<int>{7}));
    // Items b8 and c8 share template 8. It joins once, with the count 2 of the first item and not
    // the sum 5.
    EXPECT_EQ(shown(*bottom->getBeltCells()), (Shown{{7, 1}, {8, 2}}));
    EXPECT_EQ(shown(*bottom->getMoroksCells()), (Shown{{7, 2}}));
}

TEST_F(BottomPanelTest, TwoStacksGiveTheBeltItemCountAndTheGauge) {
    setWeights({{7, 1}, {8, 3}});
    data().m_beltArticles = {7, 8};
    addItem("a7", 7, {{"belt", 3}});
    addItem("b8", 8, {{"belt", 2}});
    bottom->refreshBelts(false);
    EXPECT_EQ(bottom->getBeltItemCount(), 5);
    // 3 * 1 + 2 * 3 = 9, while the item count above ignores weights and gives 5.
    EXPECT_EQ(bottom->getBeltUsedWeight(), 9);
    // The gauge shows the used weight, 9, and not the number of items.
    EXPECT_EQ(bottom->getBeltProgress()->getCountLabel()->getText(), " 9:20 ");
}

TEST_F(BottomPanelTest, WithoutAMoroksBeltTheQuickAccessBarFollowsTheLeftSlider) {
    struct Case {
        int moroksSize;
        bool moroksShown;
    };
    for (const Case& c : {Case{0, false}, Case{10, true}}) {
        data().m_skills["moroksBeltSize"] = c.moroksSize;
        bottom->refreshBelts(false);
        EXPECT_EQ(bottom->getMoroksList()->isVisible(), c.moroksShown) << c.moroksSize;
        EXPECT_EQ(bottom->getRightSlider()->isVisible(), c.moroksShown) << c.moroksSize;
        // The linked bar starts at the right edge of the last visible slider: the right one with a
        // moroks belt, otherwise the left one.
        const auto& last = c.moroksShown ? bottom->getRightSlider() : bottom->getLeftSlider();
        EXPECT_EQ(bottom->getLinkedList()->getLeft(), last->getLeft() + last->getWidth()) << c.moroksSize;
        // The bar takes the rest up to the shop button plus a scaled 4. No switcher width comes
        // off here, unlike in the linked switcher test.
        EXPECT_EQ(bottom->getLinkedList()->getWidth(), S(4.f) + bottom->getWidth() -
                                                           bottom->getShopButton()->getWidth() -
                                                           last->getLeft() - last->getWidth());
    }
}

TEST_F(BottomPanelTest, TheBeltSwitcherShowsWithAddBeltAndTheBeltBarStartsAfterIt) {
    const int chatEnd = bottom->getChatButton()->getWidth() - S(8.f);
    // Ends with 1, so the switcher is visible for the checks after the loop.
    for (int addBelt : {0, 1}) {
        data().m_attrs["addBelt"] = addBelt;
        bottom->refreshBelts(false);
        EXPECT_EQ(bottom->getBeltSwitcher()->isVisible(), addBelt != 0);
        EXPECT_EQ(bottom->getBeltList()->getLeft(),
                  chatEnd + (addBelt != 0 ? bottom->getBeltSwitcher()->getWidth() : 0));
        EXPECT_EQ(bottom->getBeltProgress()->getLeft(), bottom->getBeltList()->getLeft());
    }
    // The switcher shows the active belt; a player who never chose is on the first one.
    EXPECT_EQ(bottom->getBeltSwitcher()->getPlace(), "belt");
    EXPECT_TRUE(bottom->getBeltSwitcher()->showsFirst());
    EXPECT_EQ(bottom->getBeltSwitcher()->getName(), "button_switch_belt");
    bottom->setBeltPlace("belt2");
    EXPECT_FALSE(bottom->getBeltSwitcher()->showsFirst());
    EXPECT_TRUE(bottom->getBeltSwitcher()->getIISelected()->isVisible());
    bottom->setLinkedPlace("linked2");
    EXPECT_EQ(bottom->getLinkedSwitcher()->getName(), "button_switch_panel");
    EXPECT_FALSE(bottom->getLinkedSwitcher()->showsFirst());
}

TEST_F(BottomPanelTest, SlidersSnapToWholeCellsAndKeepACellFromTheirNeighbours) {
    bottom->refreshBelts(false);
    const auto left = bottom->getLeftSlider();
    const auto right = bottom->getRightSlider();
    ASSERT_TRUE(right->isVisible());
    const int w = static_cast<int>(bottom->getCellWidth());
    // The half-cell cases need cells wider than one pixel to tell the two sides of the middle
    // apart.
    ASSERT_GT(w, 1);
    const int edge = leftEdge();
    // Twelve cells lie between the bar's start and the right slider, less the left slider's width.
    // One has to stay free, so the left slider can go to 11 at most.
    moveTo(right, edge + left->getWidth() + 12 * w);
    struct Case {
        int offset;  // of the left slider from the bar's start
        int expected;
    };
    // With cells 40 wide, offset 140 is three and a half cells and snaps to 160, while 139 falls
    // back to 120.
    const Case cases[] = {
        {3 * w + w / 2, 4 * w},      // half a cell past a boundary moves up
        {3 * w + w / 2 - 1, 3 * w},  // less moves down
        {3 * w, 3 * w},              // on a boundary nothing moves
        {2, w},                      // never closer than a cell to the bar's start
        {40 * w, 11 * w},            // nor to the right slider
    };
    for (const Case& c : cases) {
        moveTo(left, edge + c.offset);
        bottom->layoutSliders(left, false, false);
        EXPECT_EQ(left->getLeft() - edge, c.expected) << c.offset;
        // The belt bar fills the space up to the left slider, so its width is the slider's offset.
        EXPECT_EQ(bottom->getBeltList()->getWidth(), c.expected) << c.offset;
    }
    // While dragging nothing snaps.
    moveTo(left, edge + 3 * w + 5);
    // The second argument says that the drag is still going on: the slider keeps its odd 5 pixels
    // until the release.
    bottom->layoutSliders(left, true, false);
    EXPECT_EQ(left->getLeft() - edge, 3 * w + 5);
    // The right slider keeps a cell from the left one and from the right-hand controls.
    moveTo(left, edge + 3 * w);
    bottom->layoutSliders(left, false, false);
    // One pixel from the left slider's start, so the two overlap and the layout has to push the
    // right one away.
    moveTo(right, left->getLeft() + 1);
    bottom->layoutSliders(right, false, false);
    EXPECT_EQ(right->getLeft(), left->getLeft() + left->getWidth() + w);
    moveTo(right, bottom->getWidth());
    bottom->layoutSliders(right, false, false);
    // An upper bound and not an exact place, since snapping to whole cells can leave more than one
    // cell free.
    EXPECT_LE(right->getLeft() + right->getWidth() + w,
              bottom->getWidth() - bottom->getShopButton()->getWidth());
    EXPECT_TRUE(sent.empty());
}

TEST_F(BottomPanelTest, ADragsEndStoresTheSlidersUnscaledAndAStoredZeroRestoresNothing) {
    bottom->refreshBelts(false);
    const auto left = bottom->getLeftSlider();
    const auto right = bottom->getRightSlider();
    const int w = static_cast<int>(bottom->getCellWidth());
    moveTo(left, leftEdge() + 2 * w + 3);
    // A drag event moves without storing; the release below is what sends the settings. So a long
    // drag does not send a command per step.
    bottom->onWidgetEvent(left.get(), GUIBottomPanel::kLeftSliderId, GUIWidget::kUiDragged, UiEventPoint{});
    EXPECT_TRUE(sent.empty());
    bottom->onWidgetEvent(left.get(), GUIBottomPanel::kLeftSliderId, GUIWidget::kUiReleased, UiEventPoint{});
    const core::Amf settings = stored("bottomPanelSettingsMobile");
    const float s = getScreenScaleFactor();
    // Positions are stored divided by the screen scale and cut to whole numbers: at scale 2, 101
    // is stored as 50. This keeps them usable at another scale.
    EXPECT_EQ(settings.get("sliderLeftX").toInt(), static_cast<int>(static_cast<float>(left->getLeft()) / s));
    EXPECT_EQ(settings.get("sliderRightX").toInt(),
              static_cast<int>(static_cast<float>(right->getLeft()) / s));

    const int before = left->getLeft();
    // One value of zero or less is enough to reject the pair, in whichever place it stands.
    for (const auto& pair : {std::make_pair(0, 300), std::make_pair(300, 0), std::make_pair(-5, -5)}) {
        bottom->setSliders(pair.first, pair.second);
        EXPECT_EQ(left->getLeft(), before);
    }
    // setSliders takes positions in the panel's own scaled pixels, not the unscaled numbers of the
    // settings.
    bottom->setSliders(leftEdge() + 5 * w, leftEdge() + left->getWidth() + 9 * w);
    EXPECT_EQ(left->getLeft(), leftEdge() + 5 * w);
    // The one command is that of the release above.
    EXPECT_EQ(sent.size(), 1u);  // restoring writes nothing back
}

TEST_F(BottomPanelTest, TheLinkedSwitcherShowsFromTheSettingsLevel) {
    Settings settings;
    settings.m_fields.setInt(81, 10);  // "minLevelForMultipleLinkPresets"
    World::getInstance()->setSettings(std::move(settings));
    // 10 shows that the limit itself counts, and 3 that a falling level hides the switcher again.
    for (int level : {9, 10, 3}) {
        data().m_level = level;
        Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", level}, {"levelUp", false}});
        flush();
        EXPECT_EQ(bottom->getLinkedSwitcher()->isVisible(), level >= 10) << level;
        // The linked bar's right edge moves left by the switcher's width while that is visible, so
        // the two do not overlap.
        EXPECT_EQ(bottom->getLinkedList()->getLeft() + bottom->getLinkedList()->getWidth(),
                  S(4.f) + bottom->getWidth() - bottom->getShopButton()->getWidth() -
                      (level >= 10 ? bottom->getLinkedSwitcher()->getWidth() : 0));
    }
}

// ---- hot keys ------------------------------------------------------------------------------------

/// Takes the keyboard while it lives, as a text field does.
class TextField : public cocos2d::CCIMEDelegate {
public:
    // cocos2d's delegate refuses both by default, and attachWithIME would then fail.
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
};

// Puts one item in the first cell of each bar: template 7 linked, 8 on the belt, 9 on the moroks
// belt. The place given with an opened card thus tells which bar took the digit.
class HotkeyTest : public BottomPanelTest {
protected:
    void SetUp() override {
        BottomPanelTest::SetUp();
        setWeights({{7, 1}, {8, 1}, {9, 1}});
        data().m_linkedArticles = {7};
        data().m_beltArticles = {8};
        data().m_moroksBeltArticles = {9};
        addItem("a7", 7, {{"bag", 2}});
        addItem("b8", 8, {{"belt", 2}});
        addItem("c9", 9, {{"moroksBelt", 1}});
        bottom->refreshBelts(false);
        bottom->refreshLinked();
        bus = std::make_unique<BusRecorder>(std::initializer_list<int>{BusEvent::kClosePopups});
        // The GUI's counter keeps running, so uses() works with the difference from this start
        // value.
        m_infoCountAtStart = gui->getItemInfoCount();
    }
    void TearDown() override {
        // Made after the base fixture, so it goes before it.
        bus.reset();
        BottomPanelTest::TearDown();
    }
    /// How many item cards the strokes opened.
    std::size_t uses() const { return static_cast<std::size_t>(gui->getItemInfoCount() - m_infoCountAtStart); }
    // Empty when the last card came without a place or none was opened.
    std::string lastPlace() const {
        auto it = gui->getLastItemInfo().find("place");
        return it == gui->getLastItemInfo().end() ? std::string() : boost::any_cast<std::string>(it->second);
    }
    // Joins the names of all bars that show digits, so two bars active at once give "linked belt "
    // and fail a comparison with one name.
    std::string activeBar() const {
        std::string out;
        if (bottom->getLinkedCells()->areHotkeysVisible()) out += "linked ";
        if (bottom->getBeltCells()->areHotkeysVisible()) out += "belt ";
        if (bottom->getMoroksCells()->areHotkeysVisible()) out += "moroks ";
        return out;
    }
    std::unique_ptr<BusRecorder> bus;
    int m_infoCountAtStart = 0;
};

TEST_F(HotkeyTest, ADigitUsesTheFirstQuickAccessCellOncePerStroke) {
    EXPECT_EQ(activeBar(), "linked ");
    EXPECT_EQ(bottom->getLinkedCells()->getCellAt(0)->getHotkeyChar(), '1');
    key(true, SDL_SCANCODE_1, SDLK_1);
    EXPECT_EQ(uses(), 1u);
    EXPECT_EQ(lastPlace(), "linked");
    key(false, SDL_SCANCODE_1, SDLK_1);
    EXPECT_EQ(uses(), 1u);  // the release does not use it again
    stroke(SDL_SCANCODE_1, SDLK_1);
    EXPECT_EQ(uses(), 2u);
    // Keys of empty cells and keypad digits do nothing.
    stroke(SDL_SCANCODE_2, SDLK_2);
    // Template 7 is the one linked article, so the second cell is empty. The keypad 1 has a
    // scancode and key code of its own and is not taken for the digit.
    stroke(SDL_SCANCODE_KP_1, SDLK_KP_1);
    EXPECT_EQ(uses(), 2u);
}

TEST_F(HotkeyTest, ModifiersGiveTheDigitsToTheirBarAndReleasingThemGivesThemBack) {
    struct Case {
        SDL_Scancode modifier;
        const char* bar;
        const char* place;  // null: the digit uses nothing
    };
    // Either Ctrl gives the digits to the belt and either Shift to the moroks belt. Alt takes them
    // from the linked bar and gives them to none.
    const Case cases[] = {{SDL_SCANCODE_LCTRL, "belt ", "belt"},
                          {SDL_SCANCODE_RCTRL, "belt ", "belt"},
                          {SDL_SCANCODE_LSHIFT, "moroks ", "moroksBelt"},
                          {SDL_SCANCODE_RSHIFT, "moroks ", "moroksBelt"},
                          {SDL_SCANCODE_LALT, "", nullptr},
                          {SDL_SCANCODE_RALT, "", nullptr}};
    for (const Case& c : cases) {
        const std::size_t before = uses();
        // Sent with an unknown key code, so the modifier has to be recognised by its scancode.
        key(true, c.modifier, SDLK_UNKNOWN);
        EXPECT_EQ(activeBar(), c.bar) << c.modifier;
        stroke(SDL_SCANCODE_1, SDLK_1);
        EXPECT_EQ(uses(), before + (c.place ? 1u : 0u)) << c.modifier;
        if (c.place) {
            EXPECT_EQ(lastPlace(), c.place);
        }
        key(false, c.modifier, SDLK_UNKNOWN);
        // Giving the digits back is also the starting state of the next case.
        EXPECT_EQ(activeBar(), "linked ") << c.modifier;
    }
}

TEST_F(HotkeyTest, NothingHappensWhileATextFieldHoldsTheKeyboard) {
    TextField field;
    ASSERT_TRUE(field.attachWithIME());
    // Ctrl would normally move the digits to the belt. With the keyboard taken, the bars do not
    // switch either.
    key(true, SDL_SCANCODE_LCTRL, SDLK_UNKNOWN);
    stroke(SDL_SCANCODE_1, SDLK_1);
    EXPECT_EQ(activeBar(), "linked ");
    EXPECT_EQ(uses(), 0u);
    field.detachWithIME();
    stroke(SDL_SCANCODE_1, SDLK_1);
    EXPECT_EQ(uses(), 1u);
}

TEST_F(HotkeyTest, APlayerWhoNeverChoseABeltHasTheFirstBeltWithItsDigits) {
    // The names are cleared before the new panel is created, so it starts with no choice to read.
    data().m_beltName.clear();
    data().m_linkedName.clear();
    auto panel = GUIBottomPanel::create();
    EXPECT_EQ(panel->getBeltCells()->getPlace(), "belt");
    EXPECT_EQ(panel->getLinkedCells()->getPlace(), "linked");
    panel->refreshBelts(false);
    panel->refreshLinked();
    EXPECT_EQ(shown(*panel->getBeltCells()), (Shown{{8, 2}}));
    EXPECT_EQ(shown(*panel->getLinkedCells()), (Shown{{7, 2}}));
    EXPECT_EQ(panel->getLinkedCells()->getCellAt(0)->getHotkeyChar(), '1');
    key(true, SDL_SCANCODE_LCTRL, SDLK_UNKNOWN);
    EXPECT_EQ(panel->getBeltCells()->getCellAt(0)->getHotkeyChar(), '1');
    // The digits run 1 to 9 and then 0, so the tenth cell has '0'. It has its digit although it is
    // empty.
    EXPECT_EQ(panel->getBeltCells()->getCellAt(9)->getHotkeyChar(), '0');
    key(false, SDL_SCANCODE_LCTRL, SDLK_UNKNOWN);
    // Nothing was stored for the choice.
    EXPECT_TRUE(stored("bottomPanelSettingsMobile").isUndefined());
    // The default place "belt" is used for display and not written into the user data.
    EXPECT_TRUE(data().m_beltName.empty());
}

// ---- chat ----------------------------------------------------------------------------------------

TEST_F(BottomPanelTest, TheChatBadgeAlwaysReadsAnExclamationMark) {
    for (int count : {1, 3, 42}) {
        bottom->showChatBadge(count);
        ASSERT_TRUE(bottom->getChatBadgeLabel()) << count;
        EXPECT_EQ(bottom->getChatBadgeLabel()->getText(), "!");
        // The count is reduced to shown or not shown: 42 gives 1 as well.
        EXPECT_EQ(bottom->getChatBadge(), 1);
    }
    bottom->hideChatBadge();
    EXPECT_FALSE(bottom->getChatBadgeFrame());
    EXPECT_EQ(bottom->getChatBadge(), 0);
    bottom->showChatBadge(1);
    // A count of zero takes the badge away, just as hideChatBadge does.
    bottom->showChatBadge(0);
    EXPECT_FALSE(bottom->getChatBadgeFrame());
}

TEST_F(BottomPanelTest, TheChatButtonOpensTheChatAndClosesItOutsideAFight) {
    auto chat = gui->getChatPanel();
    ASSERT_TRUE(chat);
    BusRecorder modules({BusEvent::kOpenModule, BusEvent::kCloseModule});
    // Passes id 0 with the button itself as the sender. The flush is needed because opening and
    // closing travel over the bus.
    auto click = [this] {
        bottom->onWidgetEvent(bottom->getChatButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    };
    // Closed first, so the click has to take the opening branch.
    chat->close();
    click();
    ASSERT_EQ(modules.count(BusEvent::kOpenModule), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(modules.of(BusEvent::kOpenModule)[0].at("module")), "chat");
    EXPECT_TRUE(stored("chatState").toBool());

    gui->setState(MainGUI::kStateFight);
    flush();
    chat->open();
    // Drops the state stored by the first click, so the check below sees this click alone.
    sent.clear();
    click();
    EXPECT_EQ(modules.count(BusEvent::kCloseModule), 0u);
    EXPECT_TRUE(sent.empty());

    gui->setState(MainGUI::kStateWorld);
    flush();
    chat->open();
    click();
    // The recorder is never cleared, so a count of 1 here also covers the click during the fight.
    EXPECT_EQ(modules.count(BusEvent::kCloseModule), 1u);
    // Presence is checked first, so that a missing value cannot pass for a stored false.
    EXPECT_FALSE(stored("chatState").isUndefined());
    EXPECT_FALSE(stored("chatState").toBool());
}

}  // namespace
}  // namespace qm::test
