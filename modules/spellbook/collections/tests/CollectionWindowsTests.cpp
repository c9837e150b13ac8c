// The collection buy window, the collection ready window and the parts strip.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>

#include "core/events/BusEventIds.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/GUICollectionBuyWnd.h"
#include "modules/spellbook/collections/GUICollectionItems.h"
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"

namespace qm::test {
namespace {

// Drives the buy window as a user would: openFor builds it over a controller, click and wheel hand
// it widget events directly, and padAnswer stands in for the number pad by posting its
// confirmation on the bus. The tests then read the window's labels, the bus listeners and the
// recorded commands.
class CollectionBuyWindowTest : public CollectionsTest {
protected:
    // The window joins the gui tree before setup binds the controller, and the flush lets queued
    // bus events run before the first check. Each call replaces the controller member, so a test
    // that opens several windows has the latest controller there.
    std::shared_ptr<GUICollectionBuyWnd> openFor(const Template::Collection* collection) {
        controller = std::make_shared<CollectionBuyController>(*collection);
        auto window = make<GUICollectionBuyWnd>();
        gui->addChild(window);
        window->setup(controller);
        flush();
        return window;
    }
    void click(GUICollectionBuyWnd& window, GUIWidget* sender, int id) {
        window.onWidgetEvent(sender, id, GUIWidget::kUiClicked, {});
    }
    // The sign of step gives the direction: 1 raises the count by one and -1 lowers it. The count
    // field is passed as sender together with its own id, just as for a click on it.
    void wheel(GUICollectionBuyWnd& window, float step) {
        UiEventPoint point;
        point.value = step;
        window.onWidgetEvent(window.getCountField().get(), GUICollectionBuyWnd::kCountFieldId, GUIWidget::kUiWheel,
                             point);
    }
    // The name marks the answer as meant for this window's pad. The value goes out unbounded, so
    // any limiting seen afterwards is the window's own work. Without the flush the checks could
    // run before the queued answer is delivered.
    void padAnswer(int value) {
        Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("collectionBuy")}, {"value", value}});
        flush();
    }
    std::shared_ptr<CollectionBuyController> controller;
};

// Runs each way of changing the count against the same limits of 1 and 3. Starting at the maximum
// means the first step up must change nothing, while five steps down go 3, 2, 1 and then stay at
// 1.
TEST_F(CollectionBuyWindowTest, TheCountStartsAtTheMaximumAndStaysWithinItsBounds) {
    // A sold in a group with 3 left: maximum 3.
    setOffers({{A, 4, kGame, 7}});
    setGroups({{7, 3, 0}});
    auto window = openFor(setCollection({{"0", A}}));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getCount(), 3);
    EXPECT_TRUE(window->getMaxLabel()->isVisible());
    EXPECT_EQ(window->getMaxLabel()->getText(), "(макс. 3)");
    EXPECT_EQ(window->getCountField()->getText(), "3");
    click(*window, window->getMoreButton().get(), GUICollectionBuyWnd::kMoreId);
    EXPECT_EQ(window->getCount(), 3);
    for (int i = 0; i < 5; ++i) click(*window, window->getLessButton().get(), GUICollectionBuyWnd::kLessId);
    EXPECT_EQ(window->getCount(), 1);
    wheel(*window, 1.f);
    EXPECT_EQ(window->getCount(), 2);
    wheel(*window, -1.f);
    wheel(*window, -1.f);
    EXPECT_EQ(window->getCount(), 1);
    // The pad's value is kept within 1 ... the maximum.
    click(*window, window->getCountField().get(), GUICollectionBuyWnd::kCountFieldId);
    // One click on the field serves all four answers, so the window must go on accepting
    // confirmations after the first. Ending on 2 leaves a value that is neither bound, so the
    // field text checked below must come from the last answer.
    for (const auto& [value, expected] : std::vector<std::pair<int, int>>{{0, 1}, {-4, 1}, {9, 3}, {2, 2}}) {
        padAnswer(value);
        EXPECT_EQ(window->getCount(), expected) << value;
    }
    EXPECT_EQ(window->getCountField()->getText(), "2");
}

// Group 0 means the offer has no purchase limit, so there is no maximum to start from or to show,
// and the label is both hidden and empty. One click and one wheel step take the count from 1 to 3.
TEST_F(CollectionBuyWindowTest, WithoutAMaximumTheCountStartsAtOneAndStopsAt9999) {
    setOffers({{A, 4, kGame, 0}});
    auto window = openFor(setCollection({{"0", A}}));
    EXPECT_EQ(window->getCount(), 1);
    EXPECT_FALSE(window->getMaxLabel()->isVisible());
    EXPECT_EQ(window->getMaxLabel()->getText(), "");
    click(*window, window->getMoreButton().get(), GUICollectionBuyWnd::kMoreId);
    wheel(*window, 1.f);
    EXPECT_EQ(window->getCount(), 3);
    click(*window, window->getCountField().get(), GUICollectionBuyWnd::kCountFieldId);
    ASSERT_TRUE(gui->getNumpad());
    // Far above the cap but still within int, so the value reaches the window intact and is cut to
    // 9999. A further click on the plus button must not pass the cap either.
    padAnswer(2000000000);
    EXPECT_EQ(window->getCount(), 9999);
    click(*window, window->getMoreButton().get(), GUICollectionBuyWnd::kMoreId);
    EXPECT_EQ(window->getCount(), 9999);
    // The cost follows the limited count, not the number typed: 9999 pieces at 4 each make 39996.
    EXPECT_EQ(window->getCostView()->getText(), "Общая стоимость покупаемых частей: {money 39996}");
}

// Each case opens a new window at count 1 for a collection that needs one A and one B. Parts
// without an offer add nothing to the cost, so with only A on sale the line reads 5, and with no
// offers it falls back to zero game money. When both kinds occur, real money is named first.
TEST_F(CollectionBuyWindowTest, TheHeadingAndTheCostLineNameTheMoneyKinds) {
    struct Case {
        std::vector<Offer> offers;
        const char* cost;
    };
    // The last case adds 1 to the largest int. The sum must stop at 2147483647 instead of wrapping
    // to a negative number, and it is shown although the fixture's player holds just 100000.
    const Case cases[] = {
        {{}, "Общая стоимость покупаемых частей: {money 0}"},
        {{{A, 5, kReal, 0}}, "Общая стоимость покупаемых частей: {real 5}"},
        {{{A, 5, kReal, 0}, {B, 23, kGame, 0}}, "Общая стоимость покупаемых частей: {real 5} и {money 23}"},
        {{{A, std::numeric_limits<int>::max(), kGame, 0}, {B, 1, kGame, 0}},
         "Общая стоимость покупаемых частей: {money 2147483647}"},
    };
    for (const Case& c : cases) {
        // Empties the bag so that both parts count as missing in every case.
        user()->getBag().setItems({});
        setOffers(c.offers);
        // The title holds quotation marks of its own, which must come through unchanged inside the
        // pair that the heading adds.
        auto window = openFor(setCollection({{"0", A}, {"1", B}}, {}, "Клад \"старый\""));
        EXPECT_EQ(window->getCostView()->getText(), c.cost);
        // The reward's quality colour #3C78FF, darkened to read on the window's cream.
        EXPECT_EQ(window->getTitleView()->getText(),
                  "Покупка недостающих частей коллекций {sys \"Клад \"старый\"\", #2E5DC7}");
        window->close();
    }
}

// The local shared pointer keeps the window alive after it closes, so its address can still be
// looked up among the listeners and its count can still be read.
TEST_F(CollectionBuyWindowTest, ClosingWhileThePadIsOpenLeavesNoSubscriptionBehind) {
    setOffers({{A, 4, kGame, 7}});
    setGroups({{7, 3, 0}});
    auto window = openFor(setCollection({{"0", A}}));
    click(*window, window->getCountField().get(), GUICollectionBuyWnd::kCountFieldId);
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kNumpadConfirmed, window.get()));
    // The cancel and buy buttons are both clicked with id 0, so the window has to tell them apart
    // by the sender.
    click(*window, window->getCancelButton().get(), 0);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->getController());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kNumpadConfirmed, window.get()));
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kNumpadReleased, window.get()));
    // A late pad answer must find no listener. The count was 3 before closing, so a 1 that got
    // through would show here.
    padAnswer(1);
    EXPECT_EQ(window->getCount(), 3);
    flush();
    EXPECT_TRUE(sent.empty()) << "\"Отменить\" buys nothing";
}

// Checks that the amounts are worked out per part. For two collections A is needed 2 times, and C,
// an activator used twice per collection, 4 times less the 1 owned, so 3. The cost is 2 * 4 + 3 *
// 3 = 17, and both lines must travel in a single command.
TEST_F(CollectionBuyWindowTest, BuyHandsTheCountToTheControllerAndCloses) {
    setOffers({{A, 4, kGame, 0}, {C, 3, kGame, 0}});
    own(C, 1);
    auto window = openFor(setCollection({{"0", A}}, {{C, 2}}));
    click(*window, window->getMoreButton().get(), GUICollectionBuyWnd::kMoreId);
    EXPECT_EQ(window->getCostView()->getText(), "Общая стоимость покупаемых частей: {money 17}");
    click(*window, window->getBuyButton().get(), 0);
    flush();
    EXPECT_FALSE(window->isOpen());
    ASSERT_EQ(sent.size(), 1u);
    const core::Amf& lines = sent[0].get("npcItems");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.get(0).get("cnt").toInt(), 2);
    EXPECT_EQ(lines.get(1).get("cnt").toInt(), 3);
}

class CollectionReadyWindowTest : public CollectionsTest {};

// All three collections stay in the table together, because setCollection adds each new id to the
// earlier ones. Opening the first and closing it before the second shows that no cell of A is left
// over in the grid.
TEST_F(CollectionReadyWindowTest, EachOpeningShowsOnlyThatCollectionsPartsInKeyOrder) {
    setCollection({{"0", A}}, {}, "Первая", 1);
    setCollection({{"2", B}, {"10", C}}, {}, "Вторая \"редкая\"", 2);
    setCollection({}, {}, "Пустая", 3);
    auto window = make<GUICollectionReadyWindow>();
    gui->addChild(window);
    EXPECT_EQ(window->getTitleLabel()->getText(), "КОЛЛЕКЦИЯ СОБРАНА");
    window->openFor(1);
    window->close();
    window->openFor(2);
    ASSERT_TRUE(window->getPartsGrid());
    std::vector<int> shown;
    for (const auto& child : window->getPartsGrid()->getChildren())
        if (auto cell = std::dynamic_pointer_cast<GUICell>(child)) shown.push_back(cell->getItemId());
    // Keys compared as strings: "10" before "2".
    EXPECT_EQ(shown, (std::vector<int>{C, B}));
    EXPECT_EQ(window->getTitleNameLabel()->getText(), "\"Вторая \"редкая\"\"");
    window->close();

    // A known collection without parts still builds its content, with an empty grid. An unknown
    // id, as with 77 below, opens the window with no content at all, so code that reads the
    // content has to allow for null.
    window->openFor(3);
    ASSERT_TRUE(window->getContent());
    EXPECT_TRUE(window->getPartsGrid()->getChildren().empty());
    window->close();
    window->openFor(77);
    EXPECT_TRUE(window->isOpen());
    EXPECT_FALSE(window->getContent()) << "an unknown collection shows only the title bar";
}

// Turning the button off as part of the close keeps a second click from being taken. The button is
// fetched before the click, so its state can still be read once the window has closed.
TEST_F(CollectionReadyWindowTest, TheFirstClickOnCloseMakesItNotInteractiveAndCloses) {
    setCollection({{"0", A}});
    auto window = make<GUICollectionReadyWindow>();
    gui->addChild(window);
    window->openFor(1);
    auto button = window->getCloseButtonIfBuilt();
    ASSERT_TRUE(button);
    // The window keeps the size its content reached.
    EXPECT_GE(window->getWidth(), window->getContent()->getWidth());
    EXPECT_GE(window->getHeight(), window->getContent()->getHeight());
    window->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(button->isInteractive());
    EXPECT_FALSE(window->isOpen());
}

class CollectionItemsTest : public CollectionsTest {
protected:
    // The strip nests its cells one level down, inside column frames. The casts pass over children
    // of other types, and the result keeps the strip's own child order.
    std::vector<std::shared_ptr<GUICell>> cells(GUICollectionItems& strip) {
        std::vector<std::shared_ptr<GUICell>> out;
        for (const auto& column : strip.getChildren())
            if (auto frame = std::dynamic_pointer_cast<GUIFrame>(column))
                for (const auto& child : frame->getChildren())
                    if (auto cell = std::dynamic_pointer_cast<GUICell>(child)) out.push_back(cell);
        return out;
    }
};

// A lies in the bag, B only under "collections" and C is not owned, giving counts of 1, 3 and 0. B
// must count as owned despite its zero in the bag.
TEST_F(CollectionItemsTest, CountsGreyAndCompletenessFollowTheBag) {
    own(A, 1);
    own(B, 0, 3);
    const Template::Collection* collection = setCollection({{"0", A}, {"1", B}, {"2", C}});
    auto strip = make<GUICollectionItems>(collection, std::string("test_white.png"));
    auto shown = cells(*strip);
    ASSERT_EQ(shown.size(), 3u);
    std::vector<int> order;
    for (const auto& cell : shown) order.push_back(cell->getItemId());
    // The strip's order is not under test here, so the ids are sorted before they are compared.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{A, B, C}));
    EXPECT_FALSE(strip->isComplete());
    for (const auto& cell : shown) {
        SCOPED_TRACE(cell->getItemId());
        const int expected = cell->getItemId() == A ? 1 : cell->getItemId() == B ? 3 : 0;
        EXPECT_EQ(cell->getCount(), expected);
        // A single piece shows no number: A with 1 stays without a visible label, while B with 3
        // has one. The label may be absent or merely hidden, and both pass.
        const bool countShown = cell->getCountLabel() && !cell->getCountLabel()->isHidden();
        EXPECT_EQ(countShown, expected >= 2);
        const auto overlay = cell->getOverlay();
        // An owned part may have no overlay, a hidden one or one of another colour, so grey is
        // accepted only when all of these conditions hold together.
        const bool grey = overlay && overlay->isVisible() && overlay->getColor().r == 128 &&
                          overlay->getColor().g == 128 && overlay->getColor().b == 128;
        EXPECT_EQ(grey, expected < 1);
    }
    // Any item change rebuilds: the third part arrives.
    own(C, 1);
    // The event names an item that is none of the parts, so the strip must not filter by id if it
    // is to notice C.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("unrelated")}});
    flush();
    EXPECT_TRUE(strip->isComplete());

    // With no parts there is nothing to miss, so an empty collection counts as complete.
    auto empty = make<GUICollectionItems>(setCollection({}, {}, "Пусто", 2), std::string("test_white.png"));
    EXPECT_TRUE(empty->getChildren().empty());
    EXPECT_TRUE(empty->isComplete());
}

// Checks the drawn pixels instead of widget state, sampling the middle of each cell. Cell
// positions are relative to their column, so the column's offset is added first.
TEST_F(CollectionItemsTest, AMissingPartIsDrawnGreyAndAnOwnedOneIsNot) {
    own(A, 1);
    auto strip = make<GUICollectionItems>(setCollection({{"0", A}, {"1", C}}),
                                          std::string("static/data/gui/bottom/bottom_cell.png"));
    render(*strip, strip->getWidth(), strip->getHeight());
    std::map<int, std::array<int, 3>> centres;
    for (const auto& column : strip->getChildren()) {
        auto frame = std::dynamic_pointer_cast<GUIFrame>(column);
        if (!frame) continue;
        for (const auto& child : frame->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUICell>(child))
                centres[cell->getItemId()] = at(frame->getLeft() + cell->getLeft() + cell->getWidth() / 2,
                                                frame->getBottom() + cell->getBottom() + cell->getHeight() / 2);
    }
    // Indexing a map with a missing key would insert a black entry, so the number of sampled cells
    // is settled first.
    ASSERT_EQ(centres.size(), 2u);
    // The white picture under the white overlay; the missing part's overlay tinted grey.
    EXPECT_EQ(centres[A], rgb(255, 255, 255));
    EXPECT_EQ(centres[C], rgb(128, 128, 128));
}

// The counter is compared with its value before the click, so cards opened earlier do not matter.
TEST_F(CollectionItemsTest, AClickOpensTheItemCardWithoutALevelBound) {
    own(A, 2);
    auto strip = make<GUICollectionItems>(setCollection({{"0", A}}), std::string("test_white.png"));
    auto shown = cells(*strip);
    ASSERT_EQ(shown.size(), 1u);
    const int before = gui->getItemInfoCount();
    strip->onWidgetEvent(shown[0].get(), GUICollectionItems::kPartCellId, GUIWidget::kUiClicked, {});
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    const EventParams& params = gui->getLastItemInfo();
    // any_cast demands the exact stored type, so sending one of these parameters as another type
    // makes the test fail even if the value is equal.
    EXPECT_EQ(boost::any_cast<int>(params.at("itemTplId")), A);
    EXPECT_EQ(boost::any_cast<int>(params.at("maxLevel")), 0);
    EXPECT_EQ(boost::any_cast<std::string>(params.at("place")), shown[0]->getSource());
}

}  // namespace
}  // namespace qm::test
