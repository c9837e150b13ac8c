// The my-lots tab's left half: the lot creation form (minimum price, fee text, the checks in
// order, the count stepper and the number pad, the remembered settings, create and cancel) and
// the auction bag (what it lists, its pages, the card it opens).

#include <gtest/gtest.h>

#include <functional>

#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUINumpad.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/tests/AuctionFixture.h"
#include "data/AchievementToItemRecords.h"
#include "user/BgVO.h"

namespace qm::test {
namespace {

// The fixture fills the world with one priced ring template and its kind, attaches a real auction
// window to the gui and puts items in the user's bag. Tests open the creation form through the
// auction, as the item card does, and drive it with widget events; number pad values and bag
// changes travel over the bus and take effect after a flush. The form and the bag share one tab
// and replace each other. User flags, gui state and bag contents are shared state, which is why
// TearDown puts back the flags and the state.
class LotFormTest : public AuctionTest {
protected:
    static constexpr int kPriced = 7;  // template "Кольцо", price 300

    // The template, type, subtype and kind are stored before the auction is made, so the window is
    // never built over half of this chain.
    void SetUp() override {
        AuctionTest::SetUp();
        putTemplate(kPriced, {{"title", "Кольцо"}, {"picture", "test_white.png"}, {"quality", 1}, {"kindId", 10},
                              {"price", 300}, {"maxDurability", 40}});
        // Kind 10 "Кольца" of subtype 1 of type 1 (the bag lists only items of a known type).
        AmfLongMap<ItemType> types;
        types[1] = ItemType(object({{"id", 1}, {"order", 1}, {"title", "Украшения"}}));
        store(&World::setItemTypes, std::move(types));
        AmfLongMap<ItemSubType> subtypes;
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[10] = ItemKind(object({{"id", 10}, {"title", "Кольца"}, {"subtypeId", 1}}));
        store(&World::setItemKinds, std::move(kinds));
        auction = make<GUIAuction>();
        gui->addChild(auction);
    }
    // Clears the states that the checks test sets, so a morok, fight or battleground does not
    // reach the next test. The window is closed, detached and released before the base TearDown
    // runs.
    void TearDown() override {
        user()->getData().m_invis = false;
        user()->getData().m_battleground = BgVO();
        gui->setState(MainGUI::kStateWorld);
        auction->close();
        gui->removeChild(std::shared_ptr<GUIWidget>(auction), true);
        auction.reset();
        AuctionTest::TearDown();
    }
    // The id names the item in later calls to openForm and removeItem. Durability is fixed at 30,
    // which against the template's 40 gives the "30/40" in the description.
    void putItem(const std::string& id, int tplId, int bagCount, bool broken = false, bool tradable = true,
                 int clanItem = 0) {
        core::Amf place(core::AmfKind::Array);
        // A zero count leaves the "bag" key out altogether, which the form treats as an unknown
        // count rather than as an empty bag.
        if (bagCount > 0) place["bag"] = bagCount;
        user()->getBag().addItem(ItemData(object({{"id", id},
                                                  {"itemTplId", tplId},
                                                  {"place", place},
                                                  {"broken", broken},
                                                  {"durability", 30},
                                                  {"tradable", tradable},
                                                  {"clanItem", clanItem}})));
    }
    /// Opens the tab with the form for the item (as the item card's "Создать" does).
    GUIAuctionLot& openForm(const std::string& itemId, int buyout = 0) {
        // The reference stays usable while the tab is shown: opening another item refills the same
        // form, so tests keep using it after a second call.
        auction->startCreateLot(itemId, buyout, false);
        page = auction->getMyLotsPage();
        return *page->getLotForm();
    }
    // The count stepper tells its buttons apart by event id, so clicks on it must pass one; the
    // form's own buttons work with the default.
    static void click(GUIWidget& target, const std::shared_ptr<GUIWidget>& sender, int id = 0) {
        target.onWidgetEvent(sender.get(), id, GUIWidget::kUiClicked, {});
    }
    void setPrices(GUIAuctionLot& form, int start, int buyout) {
        form.getStartPrice()->setMoney(start, false);
        form.getBuyout()->setMoney(buyout, false);
    }

    std::shared_ptr<GUIAuction> auction;
    // Filled by openForm, or by the test itself when it selects the tab without opening the form.
    std::shared_ptr<GUIMyLotsPage> page;
};

// The minimum is half the template price times the count: 300 gives 150 for one and 450 for three.
// A broken item of the same template has a lower one.
TEST_F(LotFormTest, TheMinimumPriceAndTheFeeFollowTheTemplatePriceAndTheCount) {
    putItem("r1", kPriced, 3);
    putItem("r2", kPriced, 1, true);
    GUIAuctionLot& form = openForm("r1");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(page->getBag()->isVisible());
    EXPECT_EQ(form.getMinStartPrice(1), 150);
    EXPECT_EQ(form.getMinStartPrice(3), 450);
    // With no buyout from the caller and no remembered settings, both prices start at the minimum
    // for one item.
    EXPECT_EQ(form.getStartPrice()->getMoney(), 150);
    EXPECT_EQ(form.getBuyout()->getMoney(), 150);
    EXPECT_EQ(form.getInfo()->getCount(), 1);
    EXPECT_EQ(form.getInfo()->getTitle()->getText(), "Кольцо");
    EXPECT_EQ(form.getInfo()->getDescription()->getText(), "Тип: Кольца\nПрочность: 30/40");
    EXPECT_EQ(form.getFeeMarkup(),
              "В случае если аукцион состоится, аукционный сбор составит {money 18}.\nТакже с Вас будет дополнительно "
              "удержан налог в размере 1% от суммы продажи.");
    openForm("r2");
    EXPECT_EQ(form.getMinStartPrice(1), 98) << "150 x 0.9^4, truncated";

    // The fee of an amount (template price x count), the same rows as the double's.
    struct Row {
        int amount;
        int fee;
    };
    // The fee does not grow in proportion: a price a hundred times higher, 1000 to 100000, raises
    // it from 56 to 2828. It does not fall below 1, even for a price of 0.
    for (const Row row : {Row{1000, 56}, Row{100000, 2828}, Row{333, 19}, Row{10, 1}, Row{0, 1}}) {
        // The remainder gives each amount its own template id: 1000 makes 330, 100000 makes 390,
        // 333 makes 342, 10 makes 310 and 0 makes 300. None meets another or kPriced.
        putTemplate(300 + row.amount % 97, {{"title", "Лот"}, {"price", row.amount}});
        // The item id is the same in each round, so the newest item has to take the place of the
        // one before for the form to see the new price.
        putItem("fee", 300 + row.amount % 97, 1);
        openForm("fee");
        // The closing brace is part of the search, so a fee of 1 is not found inside "{money 18}".
        EXPECT_NE(form.getFeeMarkup().find("{money " + std::to_string(row.fee) + "}"), std::string::npos)
            << row.amount << ": " << form.getFeeMarkup();
    }
}

// The number pad of a price opens beside the form: it covers none of the form (the buttons that
// copy a price and the duration under the fields).
TEST_F(LotFormTest, ThePricesNumberPadCoversNothingOfTheForm) {
    putItem("r1", kPriced, 3);
    GUIAuctionLot& form = openForm("r1");
    // Ten steps of 0.1 make one second. A box measured during the opening animation would be
    // smaller than the form at rest.
    for (int i = 0; i < 10; ++i) auction->update(0.1f);  // the opening's pop to its end
    const DrawnBox formBox = drawnBoxOf(*gui, form);
    for (const auto& money : {form.getStartPrice(), form.getBuyout()})
        for (const auto& field : {money->getGoldField(), money->getSilverField(), money->getBronzeField()}) {
            money->onWidgetEvent(field.get(), 0, GUIWidget::kUiClicked, {});
            auto pad = gui->getNumpad();
            ASSERT_TRUE(pad && pad->isOpen());
            const DrawnBox padBox = drawnBoxOf(*gui, *pad);
            // Two boxes are apart when one lies wholly beyond any one side of the other. Shared
            // edges are allowed, so a pad that touches the form passes.
            const bool apart = padBox.x >= formBox.x + formBox.width || padBox.x + padBox.width <= formBox.x ||
                               padBox.y >= formBox.y + formBox.height || padBox.y + padBox.height <= formBox.y;
            EXPECT_TRUE(apart) << "the pad at " << padBox.x << "," << padBox.y << " " << padBox.width << "x"
                               << padBox.height << ", the form at " << formBox.x << "," << formBox.y << " "
                               << formBox.width << "x" << formBox.height;
            // Without this the next field's check for an open pad could pass on the pad left by
            // the previous one.
            pad->close();
        }
}

TEST_F(LotFormTest, TheChecksRunInOrderAndTheFirstFailureIsShown) {
    AmfLongMap<BgTpl> bgTpls;
    // The same 4 is the template id given to the battleground in the cases below, which is how
    // that battleground comes to forbid selling.
    bgTpls[4].m_fields[4] = true;  // "denyDropOrSellItems"
    store(&World::setBgTpls, std::move(bgTpls));
    putItem("r1", kPriced, 3);
    GUIAuctionLot& form = openForm("r1");
    struct Case {
        int start;
        int buyout;
        bool invisible;
        bool fight;
        bool battleground;
        const char* message;  // empty: passes
    };
    // Each failing row keeps the later states set, so the message shows which check ran first. The
    // first row has a start of 0, also below the minimum of 150, yet gets the zero message. A
    // buyout of 0 means none and skips the comparison with the start price, and a buyout equal to
    // the start passes, as 150 and 150 do.
    const Case cases[] = {
        {0, 100, true, true, true, "Стартовая цена не может быть нулевой"},
        {200, 100, true, true, true, "Цена выкупа должна быть\nбольше стартовой цены"},
        {100, 0, true, true, true, "Минимальная стартовая цена лота {money 150}"},
        {150, 0, true, true, true, "Невозможно создать лот, находясь под действием заклятия морока"},
        {150, 150, false, true, true, "Невозможно создать лот, находясь в бою"},
        {150, 150, false, false, true, "Невозможно создать лот, находясь на этом поле битвы"},
        {150, 150, false, false, false, ""},
        {150, 0, false, false, false, ""},
    };
    for (const Case& c : cases) {
        // The list is compared as a whole below, so an alert from the previous row would break the
        // comparison.
        alerts.clear();
        setPrices(form, c.start, c.buyout);
        user()->getData().m_invis = c.invisible;
        gui->setState(c.fight ? MainGUI::kStateFight : MainGUI::kStateWorld);
        core::Amf users(core::AmfKind::Array);
        // A default value stands for being on no battleground; it has to be set in each row,
        // because the user keeps the value between rows.
        user()->getData().m_battleground =
            c.battleground ? BgVO(object({{"phaseId", 1}, {"tplId", 4}, {"team", 1}, {"users", users}})) : BgVO();
        const bool expected = std::string(c.message).empty();
        EXPECT_EQ(form.validate(true), expected) << c.message;
        if (expected)
            EXPECT_TRUE(alerts.empty());
        else
            EXPECT_EQ(alerts, std::vector<std::string>{std::string("Аукцион|") + c.message});
    }

    // An item gone from the bag: nothing chosen, whatever the prices.
    user()->getBag().clear();
    alerts.clear();
    // No event is flushed after the bag is emptied and the form is not reopened, so the check has
    // to notice the missing item by itself.
    EXPECT_FALSE(form.validate(true));
    EXPECT_EQ(alerts, std::vector<std::string>{"Аукцион|Объект не выбран"});
    EXPECT_EQ(form.getMinStartPrice(1), 0);
}

TEST_F(LotFormTest, TheCountStepperStopsAtTheBagAndResetsTheStartPrice) {
    putItem("r1", kPriced, 3);
    GUIAuctionLot& form = openForm("r1");
    GUILotInfo& info = *form.getInfo();
    auto increase = [&] { click(info, info.getIncreaseButton(), GUILotInfo::kIncreaseId); };
    auto decrease = [&] { click(info, info.getDecreaseButton(), GUILotInfo::kDecreaseId); };
    // A typed price does not survive a count change: the steps below replace 999 with the minimum
    // for the new count.
    form.getStartPrice()->setMoney(999, false);
    const std::string fee = form.getFeeMarkup();
    EXPECT_EQ(form.getFeeMarkup(), fee) << "a typed price changes no fee";
    // Four clicks from 1 with three items in the bag: the count stops at 3 and the price at 3 x
    // 150 = 450. Going down, four clicks stop at 1, not at 0.
    for (int i = 0; i < 4; ++i) increase();
    EXPECT_EQ(info.getCount(), 3);
    EXPECT_EQ(info.getCountField()->getText(), "3");
    EXPECT_EQ(form.getStartPrice()->getMoney(), 450);
    EXPECT_NE(form.getFeeMarkup(), fee);
    for (int i = 0; i < 4; ++i) decrease();
    EXPECT_EQ(info.getCount(), 1);
    EXPECT_EQ(form.getStartPrice()->getMoney(), 150);

    // The wheel over the count steps the same way.
    info.onWidgetEvent(info.getCountField().get(), GUILotInfo::kCountFieldId, GUIWidget::kUiWheel, {0, 0, 1.f});
    EXPECT_EQ(info.getCount(), 2);
    info.onWidgetEvent(info.getCountField().get(), GUILotInfo::kCountFieldId, GUIWidget::kUiWheel, {0, 0, 0.f});
    EXPECT_EQ(info.getCount(), 2);

    // The number pad: its values count only between the click and its closing.
    Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("lot")}, {"value", 3}});
    flush();
    EXPECT_EQ(info.getCount(), 2);
    click(info, info.getCountField(), GUILotInfo::kCountFieldId);
    EXPECT_TRUE(info.isListeningToNumpad());
    Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("lot")}, {"value", 3}});
    flush();
    EXPECT_EQ(info.getCount(), 3);
    EXPECT_EQ(form.getStartPrice()->getMoney(), 450);
    // The release ends the listening, so the later value of 1 is ignored and the count stays at 3.
    Model::getInstance()->post(BusEvent::kNumpadReleased, {{"name", std::string("lot")}});
    flush();
    EXPECT_FALSE(info.isListeningToNumpad());
    Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("lot")}, {"value", 1}});
    flush();
    EXPECT_EQ(info.getCount(), 3);

    // No bag count known: no upper stop.
    putItem("r0", kPriced, 0);
    openForm("r0");
    EXPECT_EQ(info.getBagCount(), 0);
    // Five clicks end at 5, so with an unknown bag count the stepper begins from 0, not from 1 as
    // it does for the other items.
    for (int i = 0; i < 5; ++i) increase();
    EXPECT_EQ(info.getCount(), 5);
}

TEST_F(LotFormTest, CreateSendsTheLotRemembersItsSettingsAndGoesBackToTheBag) {
    putItem("r1", kPriced, 3);
    putItem("r2", kPriced, 1);
    GUIAuctionLot& form = openForm("r1");
    // Opening the tab queries the user's lots, and that command would otherwise stay in the list.
    sent.clear();
    // The count goes up before the prices are set, since a count change would reset the start
    // price.
    click(*form.getInfo(), form.getInfo()->getIncreaseButton(), GUILotInfo::kIncreaseId);
    setPrices(form, 500, 900);
    click(form, form.getCreateButton());
    auto starts = sentWith("auctionStart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].get("itemId").toString(), "r1");
    EXPECT_EQ(starts[0].get("cnt").toInt(), 2);
    EXPECT_EQ(starts[0].get("price").toInt(), 500);
    EXPECT_EQ(starts[0].get("buyout").toInt(), 900);
    // The list beside the form waits for the reply, not the form, which has closed by then.
    EXPECT_EQ(page->getLotsPage()->getPendingSeq(), lastSeq());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(page->getBag()->isVisible());

    // Another item of the template: the remembered settings win over the caller's buyout; the
    // count stays within the bag.
    openForm("r2", 1500);
    EXPECT_EQ(form.getInfo()->getCount(), 1);
    EXPECT_EQ(form.getStartPrice()->getMoney(), 500);
    EXPECT_EQ(form.getBuyout()->getMoney(), 900);

    // No buyout: no "buyout" key. A refused check sends nothing and keeps the form.
    setPrices(form, 500, 0);
    click(form, form.getCreateButton());
    starts = sentWith("auctionStart");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FALSE(starts[1].hasKey("buyout"));
    // A successful creation closes the form, so it is opened again before the failing attempt; a
    // start price of 0 then fails the first price check.
    openForm("r2");
    setPrices(form, 0, 0);
    alerts.clear();
    click(form, form.getCreateButton());
    EXPECT_EQ(sentWith("auctionStart").size(), 2u);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    click(form, form.getCancelButton());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(page->getBag()->isVisible());

    // A builder's refusal keeps nothing pending.
    openForm("r2");
    refuse = true;
    click(form, form.getCreateButton());
    // The earlier creations left a number on this page, so zero shows that the refusal cleared it.
    EXPECT_EQ(page->getLotsPage()->getPendingSeq(), 0);
}

TEST_F(LotFormTest, TheCreatePointerFollowsTheCaller) {
    putItem("r1", kPriced, 1);
    GUIAuctionLot& form = openForm("r1");
    EXPECT_FALSE(form.getCreateButton()->getActionPointer());
    // The form is already open for this item; the last argument alone adds the pointer to the
    // create button.
    auction->startCreateLot("r1", 0, true);
    EXPECT_TRUE(form.getCreateButton()->getActionPointer());
    auction->clearQuestTargets();
    EXPECT_FALSE(form.getCreateButton()->getActionPointer());
}

TEST_F(LotFormTest, TheBagListsSellableItemsByPageAndOpensTheCard) {
    auction->open();
    // The tab is selected directly, without an item to sell, so it shows the bag instead of the
    // form.
    auction->getSheet()->selectPage(auction->getMyLotsPage());
    page = auction->getMyLotsPage();
    GUIAuctionBag& bag = *page->getBag();
    ASSERT_TRUE(bag.isVisible());
    EXPECT_EQ(bag.getCells()->countFilledCells(), 0);
    EXPECT_EQ(bag.getPage(), 0);
    // The page size is taken from the cells actually made, so the test holds when the grid's
    // dimensions change.
    const int perPage = bag.getCells()->getChildCount();
    ASSERT_GT(perPage, 0);

    // The clan item is tradable and the other belongs to no clan, so each is left out for one
    // reason alone.
    putItem("clan", kPriced, 1, false, true, 5);
    putItem("bound", kPriced, 1, false, false);
    bag.refresh();
    EXPECT_EQ(bag.getCells()->countFilledCells(), 0) << "clan and untradable items never show";

    // A page and one more item: two pages; the second page loses its item: back to page 0.
    for (int i = 0; i <= perPage; ++i) putItem("s" + std::to_string(100 + i), kPriced, 1);
    bag.refresh();
    EXPECT_EQ(bag.getCells()->getPageCount(), 2);
    bag.onWidgetEvent(bag.getPager().get(), 0, 320, {0, 1, 0.f});
    EXPECT_EQ(bag.getPage(), 1);
    EXPECT_EQ(bag.getCells()->countFilledCells(), 1);
    user()->getBag().removeItem("s" + std::to_string(100 + perPage));
    // This time the bag is not refreshed by hand: it has to hear of the removal over the bus. Page
    // 1 no longer exists then, so the shown page falls back to 0.
    Model::getInstance()->post(BusEvent::kBagItemsChanged, {});
    flush();
    EXPECT_EQ(bag.getPage(), 0);
    EXPECT_EQ(bag.getCells()->getPageCount(), 1);

    // A click opens the item card in the "lot" state.
    auto cell = bag.getCells()->getCellAt(0);
    ASSERT_TRUE(cell);
    bag.onWidgetEvent(cell.get(), GUIAuctionBag::kCellClickId, GUIWidget::kUiClicked, {});
    const EventParams& card = gui->getLastItemInfo();
    ASSERT_TRUE(card.count("place"));
    EXPECT_EQ(boost::any_cast<std::string>(card.at("place")), "lot");
    EXPECT_EQ(boost::any_cast<int>(card.at("itemTplId")), kPriced);
}

// "Создание лота" over the bag and over the form: one dark plate under the white caption, dense
// enough over the window's face (at half opacity the caption's thin glyphs read 3.8:1 on the
// screen).
TEST_F(LotFormTest, TheCreateLotCaptionStandsOnTheSameDensePlateOverTheBagAndOverTheForm) {
    auction->open();
    auction->getSheet()->selectPage(auction->getMyLotsPage());
    page = auction->getMyLotsPage();
    const auto captionOf = [](GUIWidget& root) {
        std::shared_ptr<GUILabel> found;
        // A lambda cannot call itself by name, hence the std::function. The walk does not stop at
        // a match, so with several such labels the last one found is returned; the root itself is
        // not compared.
        std::function<void(cocos2d::CCNode&)> walk = [&](cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                if (auto label = std::dynamic_pointer_cast<GUILabel>(child))
                    if (label->getText() == "Создание лота") found = label;
                walk(*child);
            }
        };
        walk(root);
        return found;
    };
    // The plate under the caption: the drawing without it, at the middle of its box.
    const auto plateUnder = [this](GUILabel& caption) {
        const int w = auction->getWidth(), h = auction->getHeight();
        // The qualified call goes straight to the node's own method and past any override in the
        // widget classes, so only the drawing changes. The caption is made visible again before
        // its box is measured.
        caption.cocos2d::CCNode::setVisible(false);
        auto drawing = drawWidget(*auction, w, h);
        caption.cocos2d::CCNode::setVisible(true);
        const DrawnBox box = drawnBoxOf(*auction, caption);
        return drawing ? drawnPixel(*drawing, box.x + box.width / 2, box.y + box.height / 2) : DrawnColour{};
    };
    auto overBag = captionOf(*page->getBag());
    ASSERT_TRUE(overBag);
    expectReadable(*auction, *overBag, auction->getWidth(), auction->getHeight(), "over the bag");
    // Must be taken before the form opens, because the form replaces the bag and its caption is
    // then no longer drawn.
    const DrawnColour bagPlate = plateUnder(*overBag);

    putItem("ring", kPriced, 1);
    GUIAuctionLot& form = openForm("ring");
    auto overForm = captionOf(form);
    ASSERT_TRUE(overForm);
    expectReadable(*auction, *overForm, auction->getWidth(), auction->getHeight(), "over the form");
    const DrawnColour formPlate = plateUnder(*overForm);
    // Each colour channel may differ by up to 6 of its steps, so small differences in what lies
    // behind the plate do not fail the test.
    EXPECT_NEAR(bagPlate.r, formPlate.r, 6);
    EXPECT_NEAR(bagPlate.g, formPlate.g, 6);
    EXPECT_NEAR(bagPlate.b, formPlate.b, 6);
}

}  // namespace
}  // namespace qm::test
