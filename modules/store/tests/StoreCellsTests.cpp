// The store's quality drop-down, its offer slots and grid, the offer order, the basket with its
// totals and its purchase, and the item skills frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/store/DeferredRow.h"
#include "modules/store/GUIFilterQualities.h"
#include "modules/store/GUIQualityButton.h"
#include "modules/store/GUIQualityFilters.h"
#include "modules/store/GUISkillsFrame.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCell.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/StoreOfferOrder.h"
#include "modules/store/tests/AuctionFixture.h"
#include "protocol/events/EventFactory.h"
#include "records/SkillRecords.h"
#include "engine/cache/GetParam.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Fixture for the store widget tests. On top of AuctionTest it gives the world three qualities and
// the player a known level and balance, and offers helpers to build offers, read list items in
// order and drive a basket through the model's events.
class StoreCellsTest : public AuctionTest {
protected:
    static constexpr int kBadgeTpl = 205;
    // The base set-up must come first, because the lines after it write into the world and the
    // user. Each test then starts at level 10 with 1000 real money; a test that depends on another
    // level or balance sets it itself.
    void SetUp() override {
        AuctionTest::SetUp();
        AmfLongMap<Quality> qualities;
        // Ids 1, 2 and 3 carry codes 2, 1 and 3, so code that takes a quality's code for its id
        // gives a visibly different result for the first two.
        qualities[1] = Quality(object({{"id", 1}, {"code", 2}, {"title", "Редкое"}, {"color", "#00FF00"}}));
        qualities[2] = Quality(object({{"id", 2}, {"code", 1}, {"title", "Обычное"}, {"color", "#808080"}}));
        qualities[3] = Quality(object({{"id", 3}, {"code", 3}, {"title", "Эпическое"}, {"color", "#8000FF"}}));
        store(&World::setQualities, std::move(qualities));
        user()->getData().m_level = 10;
        user()->getData().m_real = 1000;
    }
    // Builds an offer from raw protocol data. The extras are written after the five base members,
    // so an extra with the same key replaces the base value. The offer is not put into the world:
    // tests that go as far as a purchase pass it to setOffers() and read it back with
    // getNpcItem().
    static NpcItem offerWith(int id, int tplId, int price, int moneyType,
                             std::initializer_list<std::pair<std::string, core::Amf>> extra) {
        core::Amf source = object({{"id", id}, {"npcId", kStoreNpc}, {"itemTplId", tplId}, {"price", price},
                                   {"moneyType", moneyType}});
        for (const auto& member : extra) source[member.first] = member.second;
        return NpcItem(source);
    }
    // An expression that yields a fixed value, for an offer's condition members: constant(0) makes
    // condBuy fail, constant(1) makes condBestDeal hold.
    static core::Amf constant(int value) { return object({{"func", "value.const"}, {"a.0", value}}); }
    /// The list's items in the order added (a vertical list puts each new item first).
    template <class T = GUIWidget>
    static std::shared_ptr<T> itemAt(GUIListPanel& list, int index) {
        // Turns the order around: in a list of two rows, index 0 reads item 1 and index 1 reads
        // item 0. The dynamic cast gives null when the item is of another type, and the index is
        // not checked here.
        return std::dynamic_pointer_cast<T>(list.getItemAt(list.getItemCount() - 1 - index));
    }
    /// 2,300 design units: four slots of 550 fit, at any screen scale.
    static int width2300() { return static_cast<int>(S(2300.f)); }
    // Asks for the change the way a slot does, through the model's event rather than a call on the
    // basket. The flush delivers it, so entries, totals and alerts can be read as soon as this
    // returns. The count is added to what the basket already holds.
    void change(int offerId, int count) {
        Model::getInstance()->post(BusEvent::kStoreBasketChange, {{"npcItemId", offerId}, {"count", count}});
        flush();
    }
    // The offers handed over here are the table the basket looks ids up in; a change for an id
    // outside it is refused. The caller has to hold the returned pointer, since the basket is
    // reached by events while the test runs.
    std::shared_ptr<GUIStoreBasket> basketWith(const std::vector<NpcItem>& offers) {
        auto basket = std::make_shared<GUIStoreBasket>(575, 800);
        basket->init();
        std::list<NpcItem> list(offers.begin(), offers.end());
        basket->setOffers(list);
        return basket;
    }
};

// ---- the quality drop-down ----------------------------------------------------------------------

TEST_F(StoreCellsTest, QualityFrameNotifiesTheOwnerWithTheChoiceSoFar) {
    auto owner = std::make_shared<RecordingWidget>();
    auto frame = std::make_shared<GUIQualityFiltersFrame>(owner.get());
    frame->init();
    std::vector<std::list<int>> seen;
    // A notice travels in two steps: the frame's update passes on what its children reported, then
    // the owner's update receives it. Both must run, in this order, before the owner's record is
    // read.
    auto deliver = [&] {
        frame->update(0.f);
        // The owner's record keeps growing, so the loop starts at its old size and looks at new
        // notices alone. The choice is copied at delivery, which lets the test compare the whole
        // history at the end.
        const std::size_t before = owner->received.size();
        owner->update(0.f);
        for (std::size_t i = before; i < owner->received.size(); ++i) {
            EXPECT_EQ(owner->received[i].sender, frame.get());
            EXPECT_EQ(owner->received[i].eventId, -49);
            EXPECT_EQ(owner->received[i].code, GUIWidget::kUiClicked);
            seen.push_back(frame->copyQualities());
        }
    };
    // "Любое качество" with nothing chosen still notifies, with an empty choice.
    frame->onWidgetEvent(frame->getAnyButton().get(), 0, GUIWidget::kUiClicked, {});
    deliver();
    // The press goes to the row inside the frame, not to the frame, so these steps also check that
    // the row's choice reaches the owner.
    auto& row = *frame->getRow();
    row.onWidgetEvent(row.buttonOf(3).get(), GUIFilterQualities::kButtonId, GUIWidget::kUiPressed, {});
    deliver();
    row.onWidgetEvent(row.buttonOf(1).get(), GUIFilterQualities::kButtonId, GUIWidget::kUiPressed, {});
    deliver();
    frame->onWidgetEvent(frame->getAnyButton().get(), 0, GUIWidget::kUiClicked, {});
    deliver();
    // The choice keeps the order of the presses, {3, 1} and not {1, 3}, and the "any" button
    // empties it again.
    EXPECT_EQ(seen, (std::vector<std::list<int>>{{}, {3}, {3, 1}, {}}));
    // Other senders and codes change nothing.
    frame->onWidgetEvent(owner.get(), 0, GUIWidget::kUiClicked, {});
    frame->onWidgetEvent(frame->getAnyButton().get(), 0, GUIWidget::kUiPressed, {});
    deliver();
    // Still four: neither the right code from a wrong sender nor the right sender with a wrong
    // code produced a notice.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(StoreCellsTest, QualityFrameArrowStandsOnTheTopEdge) {
    // With false the arrow stands at half the width; with true it is placed from the right edge by
    // the third argument. The owner may be null here because no notice is sent.
    auto middle = std::make_shared<GUIQualityFiltersFrame>(nullptr, false, 0);
    middle->init();
    ASSERT_TRUE(middle->getArrow());
    EXPECT_EQ(middle->getArrow()->getX(), middle->getWidth() / 2);
    // Y grows upwards, so height - 4 is at the top and lets the arrow overlap the frame's edge by
    // 4.
    EXPECT_EQ(middle->getArrow()->getY(), middle->getHeight() - 4);
    const int offset = -static_cast<int>(S(160.f));
    auto right = std::make_shared<GUIQualityFiltersFrame>(nullptr, true, offset);
    right->init();
    EXPECT_EQ(right->getArrow()->getX(), right->getWidth() + offset);
    // The offset is negative, so the arrow's x is the width minus its size. The frame must be
    // wider than that or the arrow would fall off its left side.
    EXPECT_GT(right->getWidth(), -offset);
}

TEST_F(StoreCellsTest, AnyButtonTintsWhilePressedAndButtonShowsOneBackground) {
    // This widget has its width and label from the constructor; init() is not called on it, unlike
    // the button below.
    GUIQualityFilterAll any;
    EXPECT_EQ(any.getWidth(), static_cast<int>(S(160.f)));
    EXPECT_EQ(any.getLabel()->getStoredText(), "Любое качество");
    any.setPressed(true);
    ASSERT_TRUE(any.getBackground());
    EXPECT_EQ(any.getBackground()->getColor().r, 192);
    EXPECT_EQ(any.getBackground()->getColor().b, 192);
    any.setPressed(false);
    EXPECT_EQ(any.getBackground()->getColor().g, 255);

    auto button = std::make_shared<GUIQualityFiltersButton>();
    button->init();
    EXPECT_EQ(button->getWidth(), static_cast<int>(S(400.f)));
    ASSERT_TRUE(button->getNormalBackground() && button->getSelectedBackground());
    // Going on, off and on again checks both directions of the switch: exactly one of the two
    // backgrounds is visible after each call.
    for (bool selected : {true, false, true}) {
        button->setSelected(selected);
        EXPECT_EQ(button->getSelectedBackground()->isVisible(), selected);
        EXPECT_EQ(button->getNormalBackground()->isVisible(), !selected);
    }
    ASSERT_TRUE(button->getRow());
    EXPECT_TRUE(button->getRow()->isSmall());
    // The button hands the list on to its small row, which marks 3 and 2 and leaves 1 unmarked,
    // while the button itself returns the list in the order given.
    button->setQualities({3, 2});
    EXPECT_EQ(button->getQualities(), (std::list<int>{3, 2}));
    EXPECT_TRUE(button->getRow()->buttonOf(3)->isSelected());
    EXPECT_FALSE(button->getRow()->buttonOf(1)->isSelected());
}

// ---- the offer order ----------------------------------------------------------------------------

TEST_F(StoreCellsTest, OffersSortByQualityLevelTrendMoneyPriceTitleThenId) {
    // Neighbouring templates differ in one property: 301 and 302 in quality, 302 and 303 in level,
    // 303 and 304 in trend, 303 and 305 in title. A pair built from them is therefore decided by
    // that property.
    putTemplate(301, {{"title", "Меч"}, {"quality", 3}, {"level", 10}});
    putTemplate(302, {{"title", "Меч"}, {"quality", 2}, {"level", 10}});
    putTemplate(303, {{"title", "Меч"}, {"quality", 2}, {"level", 20}});
    putTemplate(304, {{"title", "Меч"}, {"quality", 2}, {"level", 20}, {"trend", 4}});
    putTemplate(305, {{"title", "Меч короткий"}, {"quality", 2}, {"level", 20}});
    struct Case {
        NpcItem first;
        NpcItem second;
        const char* why;
    };
    // In the first six pairs the winner has id 1 and the loser id 2, the reverse of what the id
    // rule would give, so the named key must have decided. The money pair also sets price 1
    // against 99, which shows that the money type outranks the price.
    const Case cases[] = {
        {offerWith(1, 301, 10, kGame, {}), offerWith(2, 302, 10, kGame, {}), "quality 3 before 2"},
        {offerWith(1, 303, 10, kGame, {}), offerWith(2, 302, 10, kGame, {}), "level 20 before 10"},
        {offerWith(1, 304, 10, kGame, {}), offerWith(2, 303, 10, kGame, {}), "higher trend first"},
        {offerWith(1, 303, 1, kReal, {}), offerWith(2, 303, 99, kGame, {}), "real money first"},
        {offerWith(1, 303, 20, kGame, {}), offerWith(2, 303, 10, kGame, {}), "higher price first"},
        {offerWith(1, 303, 10, kGame, {}), offerWith(2, 305, 10, kGame, {}), "shorter prefix first"},
        {offerWith(9, 303, 10, kGame, {}), offerWith(2, 303, 10, kGame, {}), "higher id first"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(compareStoreOffers(c.first, c.second)) << c.why;
        // The reverse must be false as well. A comparison that is true both ways is not a strict
        // ordering, and sorting with it is undefined.
        EXPECT_FALSE(compareStoreOffers(c.second, c.first)) << c.why;
    }
}

// ---- the grid and the slots ---------------------------------------------------------------------

TEST_F(StoreCellsTest, GridColumnsRowsDelaysAndBasketWidth) {
    std::map<int, NpcItem> offers;
    for (int i = 0; i < 5; ++i) offers[40 + i] = offerWith(40 + i, kSword, 100, kGame, {});
    offers[45] = offerWith(45, 999, 100, kGame, {});  // a missing template
    auto grid = std::make_shared<GUIStoreCells>(width2300(), 900);
    grid->init();
    EXPECT_EQ(grid->getColumns(), 4);
    // 2300 / 550 gives 4 whole columns, and the full width is then shared among them: at scale 1 a
    // cell is 2300 / 4 = 575 wide rather than 550.
    const int cell = width2300() / 4;
    EXPECT_EQ(grid->getCellWidth(), cell);
    grid->setItems(offers, "");
    auto list = grid->getList();
    // Six offers in four columns make rows of 4 and 2. The offer without a template still takes a
    // place, otherwise the second row would have one slot.
    ASSERT_EQ(list->getItemCount(), 2) << "the fifth offer starts the second row";
    auto firstRow = itemAt<GUIFrame>(*list, 0);
    auto secondRow = itemAt<GUIFrame>(*list, 1);
    ASSERT_EQ(firstRow->getChildCount(), 4);
    ASSERT_EQ(secondRow->getChildCount(), 2);
    std::vector<float> delays;
    // The icon delay grows by 0.04 with the slot's position: 0, 0.04, 0.08.
    for (int i = 0; i < 3; ++i)
        delays.push_back(std::static_pointer_cast<GUIStoreCell>(firstRow->getChildAt(i))->getIconDelay());
    EXPECT_FLOAT_EQ(delays[0], 0.f);
    EXPECT_FLOAT_EQ(delays[1], 0.04f);
    EXPECT_FLOAT_EQ(delays[2], 0.08f);
    // The offer without a template sits in the last place. Its slot is hidden and was never set
    // up, but it keeps the cell's width so that the columns stay aligned.
    auto missing = std::static_pointer_cast<GUIStoreCell>(secondRow->getChildAt(1));
    EXPECT_TRUE(missing->isHidden());
    EXPECT_TRUE(missing->isNotSetUp());
    EXPECT_EQ(missing->getWidth(), cell) << "keeps its room";
    auto slot = std::static_pointer_cast<GUIStoreCell>(firstRow->getChildAt(0));
    EXPECT_EQ(slot->getMode(), GUIStoreCell::kModeBuy);
    EXPECT_EQ(slot->getName(), "store_slot_" + std::to_string(kSword));

    // The basket takes exactly one cell: three columns of 575 plus a basket of 575 fill the same
    // 2300. The slots change from buying directly to adding to the basket.
    grid->showBasket(true);
    EXPECT_EQ(grid->getColumns(), 3);
    EXPECT_EQ(grid->getBasket()->getWidth(), cell);
    EXPECT_TRUE(grid->getBasket()->isOpen());
    // The list and its rows are fetched from the grid again, because changing the number of
    // columns lays the offers out anew.
    auto row = itemAt<GUIFrame>(*grid->getList(), 0);
    EXPECT_EQ(row->getChildCount(), 3);
    EXPECT_EQ(std::static_pointer_cast<GUIStoreCell>(row->getChildAt(0))->getMode(), GUIStoreCell::kModeAdd);
    grid->getBasket()->getOfferTable();
    change(40, 2);
    EXPECT_EQ(grid->getBasket()->getEntries().size(), 1u);
    grid->showBasket(false);
    EXPECT_TRUE(grid->getBasket()->getEntries().empty()) << "leaving basket mode empties it";
    EXPECT_EQ(grid->getColumns(), 4);
}

TEST_F(StoreCellsTest, GridKeepsItsScrollOffsetAcrossARebuild) {
    std::map<int, NpcItem> offers;
    for (int i = 0; i < 40; ++i) offers[100 + i] = offerWith(100 + i, kSword, 100, kGame, {});
    auto grid = std::make_shared<GUIStoreCells>(width2300(), 900);
    grid->init();
    grid->setItems(offers, "");
    // There must be more than 100 to scroll. With less, the offset would be cut to the end of the
    // list and the test would say little about the rebuild.
    ASSERT_GT(grid->getList()->getMaxScroll(), 100);
    grid->getList()->scrollTo(100);
    const int before = grid->getList()->getScrollPosition();
    grid->rebuild();
    EXPECT_EQ(grid->getList()->getScrollPosition(), before);
}

TEST_F(StoreCellsTest, RowsMakeTheirSlotsWhenDrawnWithTheWholeGridsIconDelays) {
    std::map<int, NpcItem> offers;
    for (int i = 0; i < 40; ++i) offers[100 + i] = offerWith(100 + i, kSword, 100, kGame, {});
    auto grid = std::make_shared<GUIStoreCells>(width2300(), 900);
    grid->init();
    grid->setItems(offers, "");
    auto list = grid->getList();
    // 40 offers / 4 columns = 10 rows.
    ASSERT_EQ(list->getItemCount(), 10);
    const auto row = [&list](int index) { return itemAt<DeferredRow>(*list, index); };
    ASSERT_TRUE(row(0));
    // Read before anything is drawn, while the last row has no slots yet, and compared with the
    // height after they are made. A difference would make the list's length jump while scrolling.
    const int height = row(9)->getHeight();
    render(*grid, grid->getWidth(), 900);
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        // Drawing makes the slots of the rows in view; a row the list has hidden must still be
        // without content.
        EXPECT_EQ(row(index)->isContentMade(), !row(index)->isHidden());
    }
    EXPECT_TRUE(row(0)->isContentMade());
    // This has to be checked before getChildCount() below, because asking a row for its children
    // makes them.
    EXPECT_FALSE(row(9)->isContentMade()) << "below the view";
    EXPECT_EQ(row(0)->getHeight(), height) << "as high as its slots before it has them";
    // Looked into, the last row has its slots, with the delays counted over the whole grid.
    ASSERT_EQ(row(9)->getChildCount(), 4);
    EXPECT_EQ(row(9)->getHeight(), height);
    // Row 9, slot 1 is position 9 * 4 + 1 = 37 in the grid, so its delay is 37 * 0.04 = 1.48,
    // although its row was made much later than the first.
    EXPECT_NEAR(std::static_pointer_cast<GUIStoreCell>(row(9)->getChildAt(1))->getIconDelay(), 37 * 0.04f, 1e-4f);
}

TEST_F(StoreCellsTest, SlotShowsLevelBadgesAndBuyability) {
    // Has no level, which is the one case below where the slot makes no level label.
    putTemplate(310, {{"title", "Без уровня"}, {"quality", 1}});
    AmfMap<ChatPicture> pictures;
    // The picture that discountBgIcon names. It is stored for all cases, so the offer with
    // discount 0 goes without a label because of the zero and not for want of a picture.
    pictures["sale"] = ChatPicture(object({{"code", "sale"}, {"urlMobile", "test_white.png"}}));
    store(&World::setChatPictures, std::move(pictures));
    struct Case {
        NpcItem offer;
        int mode;
        const char* level;  // null: no label
        const char* discount;
        bool bestBuy;
        bool buyable;
    };
    // The sword asks for level 12 and the player has 10, yet it counts as buyable: the level is
    // not part of isBuyable(). The last two cases share a failing condBuy and differ in mode,
    // which decides whether the button still takes clicks.
    const Case cases[] = {
        {offerWith(1, 310, 5, kGame, {}), 0, nullptr, nullptr, false, true},
        {offerWith(2, kSword, 5, kGame, {}), 0, "12 ур.", nullptr, false, true},
        {offerWith(3, kSword, 5, kGame, {{"discount", 15}, {"discountBgIcon", "sale"}}), 0, "12 ур.", "-15%", false,
         true},
        {offerWith(4, kSword, 5, kGame, {{"discount", 0}, {"discountBgIcon", "sale"}}), 0, "12 ур.", nullptr, false,
         true},
        {offerWith(5, kSword, 5, kGame, {{"condBestDeal", constant(1)}}), 0, "12 ур.", nullptr, true, true},
        {offerWith(6, kSword, 5, kGame, {{"condBuy", constant(0)}}), 1, "12 ур.", nullptr, false, false},
        {offerWith(7, kSword, 5, kGame, {{"condBuy", constant(0)}}), 0, "12 ур.", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer.m_fields.getInt(NpcItem::kId));
        auto slot = std::make_shared<GUIStoreCell>(575, c.mode);
        slot->init();
        slot->setup(c.offer, 1, 0.f, "");
        EXPECT_FALSE(slot->isHidden());
        EXPECT_EQ(slot->getHeight(), static_cast<int>(S(320.f)));
        if (c.level) {
            ASSERT_TRUE(slot->getLevelLabel());
            EXPECT_EQ(slot->getLevelLabel()->getStoredText(), c.level);
        } else {
            EXPECT_FALSE(slot->getLevelLabel());
        }
        if (c.discount) {
            ASSERT_TRUE(slot->getDiscountLabel());
            EXPECT_EQ(slot->getDiscountLabel()->getStoredText(), c.discount);
        } else {
            EXPECT_FALSE(slot->getDiscountLabel());
        }
        EXPECT_EQ(static_cast<bool>(slot->getBestBuyLabel()), c.bestBuy);
        EXPECT_EQ(slot->isBuyable(), c.buyable);
        EXPECT_EQ(slot->getButton()->isInteractive(), c.buyable || c.mode == 0)
            << "a grey Корзина takes no click; Купить stays active";
    }
}

TEST_F(StoreCellsTest, BuyingAboveThePlayersLevelAsksFirst) {
    putTemplate(320, {{"title", "Шлем"}, {"quality", 1}, {"level", 10}});
    setOffers({offerWith(50, 320, 100, kGame, {})});
    const NpcItem offer = *world->getNpcItem(50);
    // The item needs level 10, so 9 and 10 are the two sides of the limit: reaching it exactly is
    // enough to buy without a question.
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        user()->getData().m_level = level;
        // Commands pile up over the loop, so the record is emptied to count this pass alone.
        sent.clear();
        auto slot = std::make_shared<GUIStoreCell>(575, GUIStoreCell::kModeBuy);
        slot->init();
        slot->setup(offer, 1, 0.f, "");
        GUIStoreCell::runButtonAction(*slot, "", 10);
        flush();
        // At level 9 no command leaves while the question is unanswered; at level 10 the press
        // sends it at once.
        EXPECT_EQ(sentWith("processStore").size(), level == 9 ? 0u : 1u);
    }
}

TEST_F(StoreCellsTest, BuyPassesTheBeltPlace) {
    setOffers({offerWith(51, kPotion, 10, kGame, {})});
    auto slot = std::make_shared<GUIStoreCell>(575, GUIStoreCell::kModeBuy);
    slot->init();
    slot->setup(*world->getNpcItem(51), 1, 0.f, "belt");
    slot->buy("belt");
    auto commands = sentWith("processStore");
    ASSERT_EQ(commands.size(), 1u);
    // Besides the place, the command names the template that goes there, taken from the offer
    // being bought.
    EXPECT_EQ(commands[0].get("toBeltPlace").toString(), "belt");
    EXPECT_EQ(commands[0].get("toBeltItemTplId").toInt(), kPotion);
}

TEST_F(StoreCellsTest, BasketSlotPostsAddAndRemove) {
    std::vector<EventParams> posted;
    // Keeps a copy of every event's parameters. It writes through a pointer to the vector above,
    // which must outlive the time it is registered.
    struct Recorder : EventListener {
        std::vector<EventParams>* out;
        void onEvent(int, EventDispatcher*, const EventParams& params) override { out->push_back(params); }
    } recorder;
    recorder.out = &posted;
    Model::getInstance()->addListener(BusEvent::kStoreBasketChange, &recorder);
    const NpcItem offer = offerWith(60, kSword, 5, kGame, {});
    // Mode 1 adds to the basket and mode 2 removes from it. Both post the same event, the second
    // with the remove flag.
    for (int mode : {1, 2}) {
        auto slot = std::make_shared<GUIStoreCell>(575, mode);
        slot->init();
        slot->setup(offer, 3, 0.f, "");
        GUIStoreCell::runButtonAction(*slot, "", 0);
    }
    flush();
    // The model holds a plain pointer to this local object, so it must be taken off before the
    // test returns. The flush comes before it, or the posted events would find no recorder.
    Model::getInstance()->removeListener(BusEvent::kStoreBasketChange, &recorder);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(getParam<int>(posted[0], "npcItemId", 0), 60);
    EXPECT_EQ(getParam<int>(posted[0], "count", 0), 3);
    EXPECT_TRUE(getParam<bool>(posted[1], "remove", false));
}

// ---- the basket ---------------------------------------------------------------------------------

TEST_F(StoreCellsTest, BasketLimitsAdditions) {
    AmfLongMap<NpcItemGroup> groups;
    // Group 7 allows 3 pieces and group 8 allows 0. A maximum of 0 means that nothing may be
    // bought, not that there is no limit.
    groups[7] = NpcItemGroup(object({{"id", 7}, {"maxCnt", 3}}));
    groups[8] = NpcItemGroup(object({{"id", 8}, {"maxCnt", 0}}));
    store(&World::setNpcItemGroups, std::move(groups));
    const std::vector<NpcItem> offers = {
        offerWith(70, kSword, 5, kGame, {{"npcItemGroupId", 8}}),
        offerWith(71, kSword, 5, kGame, {{"npcItemGroupId", 7}}),
        offerWith(72, kSword, 5, kGame, {{"single", true}}),
        offerWith(73, kSword, 1000000000, kReal, {}),
        offerWith(74, kSword, 1000000000, kReal, {}),
        offerWith(75, kSword, 1, kReal, {}),
        offerWith(76, kSword, 1000000000, kGame, {}),
        offerWith(77, kSword, 7, 0, {{"badge", 1}}),
    };
    auto basket = basketWith(offers);
    struct Step {
        int offer;
        int count;
        int entry;  // 0: no entry
        bool alert;
    };
    // The steps build on each other in one basket. For real money, 73 and 74 bring the sum to
    // exactly 2,000,000,000, which is accepted, and 75 with its price of 1 would make
    // 2,000,000,001 and is refused. A refused step leaves the earlier entry as it was.
    const Step steps[] = {
        {70, 1, 0, true},   // purchases left 0
        {71, 5, 3, false},  // cut to the 3 left
        {71, 1, 3, true},   // nothing more allowed
        {72, 1, 1, false}, {72, 1, 1, true},  // single: once with 1
        {73, 1, 1, false}, {74, 1, 1, false}, {75, 1, 0, true},  // real sum past 2,000,000,000
        {76, 1, 1, false},  // game money is another sum
        {77, 2, 2, false},
        {999, 1, 0, true},  // not in the table
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offer);
        // Emptied for every step, so that an alert from an earlier refusal is not counted again.
        alerts.clear();
        change(step.offer, step.count);
        const auto found = basket->getEntries().find(step.offer);
        EXPECT_EQ(found == basket->getEntries().end() ? 0 : found->second, step.entry);
        EXPECT_EQ(alerts.size(), step.alert ? 1u : 0u);
        if (step.alert && !alerts.empty()) EXPECT_EQ(alerts[0], "Корзина|Нельзя добавить предмет в корзину");
    }
    // The list shows one slot per entry, whatever the entry's count.
    EXPECT_EQ(basket->getList()->getItemCount(), static_cast<int>(basket->getEntries().size()));
    // With the remove flag no count is needed: the whole entry goes.
    Model::getInstance()->post(BusEvent::kStoreBasketChange, {{"npcItemId", 73}, {"remove", true}});
    flush();
    EXPECT_EQ(basket->getEntries().count(73), 0u);
}

TEST_F(StoreCellsTest, AGroupsHostileCountsLeaveABoundedChoiceAndTheSlotDraws) {
    struct Case {
        int maxCnt, bought, maximum;
    };
    // The choice is maxCnt minus the bought count, held between 0 and 2147483647. In the first
    // case 2147483647 + 1 would overflow an int and stays at the top; in the second the result is
    // below zero and becomes 0; the last is plain 3 - 1 = 2. The lowest int is written as a
    // subtraction because 2147483648 itself does not fit an int.
    const Case cases[] = {
        {2147483647, -1, 2147483647},
        {-2147483647 - 1, 1, 0},
        {2147483647, -2147483647 - 1, 2147483647},
        {3, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCnt);
        AmfLongMap<NpcItemGroup> groups;
        groups[7] = NpcItemGroup(object({{"id", 7}, {"maxCnt", c.maxCnt}}));
        store(&World::setNpcItemGroups, std::move(groups));
        // The player's bought count arrives as the server sends it.
        CommandSender::postServerEvent(
            createServerEvent(object({{"evt", "userInfo"}, {"npcItemGroups", object({{"7", c.bought}})}})),
            std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        // The bought count must have reached the player before setup(), which works out the
        // picker's maximum from it.
        flush();
        auto slot = std::make_shared<GUIStoreCell>(575, 0);
        slot->init();
        slot->setup(offerWith(71, kSword, 5, kGame, {{"npcItemGroupId", 7}}), 1, 0.f, "");
        ASSERT_TRUE(slot->getCountPicker());
        EXPECT_EQ(slot->getCountPicker()->getMaxCount(), c.maximum);
        // Drawing is part of the check: the picker has to cope with the extreme maximum on screen
        // too, not just store it.
        render(*slot, slot->getWidth(), slot->getHeight());
    }
}

TEST_F(StoreCellsTest, BasketCurrencyTestIsPerEntry) {
    // A badge entry with a money type counts toward a money offer of that type.
    auto basket = basketWith({offerWith(80, kSword, 1500000000, kGame, {{"badge", 2}}),
                              offerWith(81, kSword, 600000000, kGame, {})});
    change(80, 1);
    alerts.clear();
    // 1,500,000,000 + 600,000,000 = 2,100,000,000 is past the limit of 2,000,000,000. Were entry
    // 80 counted as badges alone, this offer would fit.
    change(81, 1);
    EXPECT_EQ(basket->getEntries().count(81), 0u);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(StoreCellsTest, BasketTotalsPerCurrencyIn64Bits) {
    auto basket = basketWith({offerWith(90, kSword, 30, kGame, {}), offerWith(91, kSword, 5, kReal, {}),
                              offerWith(92, kSword, 20, 0, {{"badge", 1}}), offerWith(93, kSword, 1, kReal, {}),
                              offerWith(94, kSword, 1, kReal, {})});
    // Game and real money show a zero even in an empty basket, while badges appear once an entry
    // costs some.
    EXPECT_EQ(basket->getMoneyText(), "{money 0}");
    EXPECT_EQ(basket->getRealText(), "{real 0}");
    change(90, 2);
    change(91, 1);
    change(92, 2);
    // Game money is 2 * 30 = 60. Badges are 2 * 20 = 40, listed after the real money with the
    // badge's id in front.
    EXPECT_EQ(basket->getMoneyText(), "{money 60}");
    EXPECT_EQ(basket->getRealText(), "{real 5}, {badge 1, 40}");
    // A count changed in a basket slot changes the totals, not the slots.
    auto slot = itemAt<GUIStoreCell>(*basket->getList(), 0);
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->getMode(), GUIStoreCell::kModeRemove);
    // Item 0 is the first entry added, offer 90, so the new total is 3 * 30 = 90.
    slot->getCountPicker()->setCount(3);
    EXPECT_EQ(basket->getMoneyText(), "{money 90}");
    // The same slot object must remain. Rebuilding the list here would replace the picker while
    // the player is using it.
    EXPECT_EQ(itemAt<GUIStoreCell>(*basket->getList(), 0), slot);
    basket->clearEntries();
    change(93, 1);
    change(94, 1);
    // Two counts of 1,500,000,000 at price 1 make 3,000,000,000, more than a 32-bit int holds. The
    // limit of 2,000,000,000 is applied when an offer is added, not when a picker changes, so such
    // a sum can be reached.
    for (int i = 0; i < 2; ++i)
        std::static_pointer_cast<GUIStoreCell>(basket->getList()->getItemAt(i))->getCountPicker()->setCount(
            1500000000);
    EXPECT_EQ(basket->getRealText(), "{real 3000000000}");
}

TEST_F(StoreCellsTest, BasketBuysInOneCommandAndOnlyItsOwnResultEmptiesIt) {
    user()->getData().m_money = 100000;
    // One offer has a key and the other has none: the command must copy the key where it exists
    // and leave the member out where it does not.
    setOffers({offerWith(95, kSword, 10, kGame, {{"key", "k95"}}), offerWith(96, kShield, 20, kGame, {})});
    auto basket = basketWith({*world->getNpcItem(95), *world->getNpcItem(96)});
    basket->buy();
    EXPECT_TRUE(sentWith("processStore").empty()) << "an empty basket sends nothing";
    // Added in the order 96, 95, while the command below lists 95 first: the lines follow the
    // offer ids, not the order of adding.
    change(96, 1);
    change(95, 2);
    basket->onWidgetEvent(basket->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
    auto commands = sentWith("processStore");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("npcId").toInt(), kStoreNpc);
    const core::Amf& lines = commands[0].get("npcItems");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.get(0).get("npcItemId").toInt(), 95);
    EXPECT_EQ(lines.get(0).get("key").toString(), "k95");
    EXPECT_EQ(lines.get(0).get("cnt").toInt(), 2);
    EXPECT_EQ(lines.get(1).get("npcItemId").toInt(), 96);
    EXPECT_FALSE(lines.get(1).hasKey("key"));
    EXPECT_FALSE(commands[0].hasKey("toBeltPlace"));
    // Another offer's result leaves the basket waiting; its own result empties it.
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", 31}, {"count", 1}, {"result", true}});
    flush();
    EXPECT_EQ(basket->getEntries().size(), 2u);
    EXPECT_TRUE(basket->isWaitingForResult());
    // The result names one of the two offers, yet it empties the whole basket, because both went
    // out in the same command.
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", 96}, {"count", 1}, {"result", true}});
    flush();
    EXPECT_TRUE(basket->getEntries().empty());
    EXPECT_FALSE(basket->isWaitingForResult());
    // A purchase the flow refuses keeps the basket and waits for nothing.
    user()->getData().m_money = 0;
    // Adding does not look at the player's balance; with no money the offer still enters the
    // basket and the refusal comes in buy().
    change(95, 1);
    alerts.clear();
    basket->buy();
    // The record was not emptied, so this 1 is the earlier purchase and no second command was
    // sent.
    EXPECT_EQ(sentWith("processStore").size(), 1u);
    EXPECT_FALSE(basket->isWaitingForResult());
    EXPECT_EQ(basket->getEntries().size(), 1u);
}

// ---- the skills frame ---------------------------------------------------------------------------

class SkillsFrameTest : public StoreCellsTest {
protected:
    // Replaces the whole skill table, keyed by each skill's own code. The frame finds a skill by
    // that key, so a code left out here is unknown to it.
    void putSkills(std::initializer_list<core::Amf> skills) {
        AmfMap<Skill> table;
        for (const core::Amf& s : skills) table[s.get("code").toString()] = Skill(s);
        store(&World::setSkills, std::move(table));
    }
    // The defaults describe a visible skill shown as a plain number: 0 for showK means no factor,
    // and 0 for the range means a single value.
    static core::Amf skill(const std::string& code, bool visible = true, double showK = 0, double range = 0,
                           bool percent = false) {
        return object({{"code", code}, {"title", "Навык " + code}, {"visibility", visible}, {"showK", showK},
                       {"showRange", range}, {"percent", percent}});
    }
};

TEST_F(SkillsFrameTest, ValueTexts) {
    struct Case {
        double value;
        double showK;
        double range;
        bool percent;
        int flags;
        const char* text;
    };
    // Decimals are cut and not rounded: 12.56 gives 12.5. A range of 0.1 spreads the value by a
    // tenth each way, so 10.5 becomes 9.45 to 11.55 and shows as whole numbers, 9 - 12. showK
    // multiplies: 1.5 * 10 = 15. The plus sign needs its flag.
    const Case cases[] = {
        {12, 0, 0, false, 0, "12"},        {12.5, 0, 0, false, 0, "12.5"},   {12.56, 0, 0, false, 0, "12.5"},
        {-0.5, 0, 0, false, 0, "-0.5"},    {100, 0, 0.1, false, 0, "90 - 110"}, {10.5, 0, 0.1, false, 0, "9 - 12"},
        {1.5, 10, 0, false, 0, "15"},      {5, 0, 0, true, 0, "5%"},
        {5, 0, 0, true, GUISkillsFrame::ShowPlus, "+5%"},
    };
    for (const Case& c : cases) {
        const Skill s(skill("a", true, c.showK, c.range, c.percent));
        EXPECT_EQ(GUISkillsFrame::formatValue(s, c.value, c.flags), c.text) << c.value;
    }
}

TEST_F(SkillsFrameTest, RowsLimitBackgroundsAndText) {
    putSkills({skill("a"), skill("b"), skill("c", false), skill("d"), skill("e"), skill("f")});
    auto frame = GUISkillsFrame::create(400);
    // With neither skills nor text the frame reports false and stays without children, so a caller
    // can tell that there is nothing to show.
    EXPECT_FALSE(frame->showSkills({}, "", 0, 0));
    EXPECT_EQ(frame->getChildCount(), 0);
    const std::map<std::string, double> skills = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"zz", 7}};
    EXPECT_TRUE(frame->showSkills(skills, "", GUISkillsFrame::ShowTintedRows, 0));
    ASSERT_EQ(frame->getChildCount(), 5) << "the invisible and the unknown skill take no row";
    // Rows are counted after the skipped skills are left out: a, b, d, e, f are rows 0 to 4, and
    // a, d and f get the tinted background. Counting c as well would break the alternation.
    for (int row = 0; row < 5; ++row) {
        auto widget = frame->getChildAt(4 - row);  // the first row lies on top
        auto background = std::dynamic_pointer_cast<Tileset>(widget->getDecoration(GUISkillsFrame::kRowBackgroundKey));
        EXPECT_EQ(static_cast<bool>(background), row % 2 == 0) << row;
        if (background) EXPECT_EQ(background->getColor().g, 221);
    }
    // A second call replaces the earlier content instead of adding to it. The limit of 3 covers
    // the skill rows and not the text, and the 0 passed in the call before meant no limit.
    EXPECT_TRUE(frame->showSkills(skills, "Примечание", GUISkillsFrame::ShowDimmed, 3));
    ASSERT_EQ(frame->getChildCount(), 4) << "three rows and the text";
    EXPECT_TRUE(std::dynamic_pointer_cast<GUIFrame>(frame->getChildAt(0))->getChildCount() == 1);
    // Child 0 is the text and child 3 the first row. The larger y is the higher one, so the text
    // stands below the rows.
    EXPECT_GT(frame->getChildAt(3)->getY(), frame->getChildAt(0)->getY());
}

}  // namespace
}  // namespace qm::test
