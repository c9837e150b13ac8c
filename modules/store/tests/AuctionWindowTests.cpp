// The auction window: its tabs and money label, the entry points (item search, lot creation,
// quest targets), the custom buyout price, the lifetime refusal, close and reopen, and the help.

#include <gtest/gtest.h>

#include "game/script/ScriptClient.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/money/GUIMoneyLabel.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/tests/AuctionFixture.h"

namespace qm::test {
namespace {

// Drives one auction window through its entry points and checks what comes out: the selected tab,
// the requests collected in `sent`, the alerts, and the calls recorded for the my-lots page. SetUp
// adds a fresh window to the gui without opening it, so each test decides whether a search or
// quest target meets a closed or an open window. Tests that create a lot first put an item into
// the user's bag, because the lot panel is asked for by bag item id.
class AuctionWindowTest : public AuctionTest {
protected:
    void SetUp() override {
        AuctionTest::SetUp();
        auction = make<GUIAuction>();
        gui->addChild(auction);
        lotsPageCalls.attach();
    }
    // The window is closed and taken out of the gui while the base fixture still stands. This also
    // runs after tests that left the window closed, so close() has to accept that state.
    void TearDown() override {
        auction->close();
        gui->removeChild(std::shared_ptr<GUIWidget>(auction), true);
        auction.reset();
        AuctionTest::TearDown();
    }
    static TargetObjectVO target(const std::string& action, int id) {
        TargetObjectVO t;
        t.setAction(action);
        t.setId(id);
        return t;
    }
    // An expireTime of 0 stands for an item that never expires; other values are absolute server
    // times, not durations.
    void putBagItem(const std::string& id, int tplId, double expireTime) {
        core::Amf place(core::AmfKind::Array);
        place["bag"] = 1;
        ItemData item(object({{"id", id}, {"itemTplId", tplId}, {"place", place}, {"expireTime", expireTime}}));
        user()->getBag().addItem(item);
    }
    std::shared_ptr<GUIPropertyPage> current() const { return auction->getSheet()->getCurrentPage(); }
    /// The last call on the my-lots page's form and bag, as "op args".
    std::string lastLotsPageCall() const {
        // Later matches overwrite earlier ones, and calls of other window classes are skipped. The
        // result is empty when the page was never called, and a call without args has no trailing
        // blank.
        std::string last;
        for (const MainScreen::WindowCall& call : lotsPageCalls.calls())
            if (call.cls == "GUIMyLotsPage") last = call.op + (call.args.empty() ? "" : " " + call.args);
        return last;
    }

    std::shared_ptr<GUIAuction> auction;
    MainScreen::WindowCallRecorder lotsPageCalls;
};

TEST_F(AuctionWindowTest, OpensOnTheSearchTabWithFiveTabsAndTheMoneyAndSendsNothing) {
    auction->open();
    ASSERT_TRUE(auction->getSheet());
    EXPECT_EQ(auction->getSheet()->getPageCount(), 5);
    EXPECT_EQ(current(), auction->getSearchPage());
    ASSERT_TRUE(auction->getMoneyLabel());
    EXPECT_EQ(auction->getMoneyLabel()->getParent(), auction.get());
    // The search tab waits for the user, so opening on it must cost no request; the history tab
    // below differs in this.
    EXPECT_TRUE(sent.empty());
    std::vector<std::string> titles;
    for (int i = 0; i < 5; ++i) titles.push_back(auction->getSheet()->getPage(i)->getTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"Просмотр\nаукциона", "Мои\nлоты", "Мои\nставки", "Мои\nпокупки",
                                                "Мои\nпродажи"}))
        << "each blank of a tab title is a line break";
    EXPECT_EQ(auction->getName(), "auction");

    // A history tab queries its own history when shown.
    auction->getSheet()->selectPage(auction->getMyLotsPage());
    // Exactly one request: selecting the tab queries once, already with its default order.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("mode").toString(), "myLots");
    EXPECT_EQ(sent[0].get("order").toString(), "buyout");
}

// The two-line tab captions lie whole inside the strip, above the page area and its column heads.
TEST_F(AuctionWindowTest, TheTwoLineTabCaptionsLieInsideTheStripAboveThePages) {
    auction->open();
    const auto& sheet = auction->getSheet();
    ASSERT_TRUE(sheet);
    // Strip, pages and tab faces have different parents, so their edges are comparable only in
    // world coordinates. There y grows upwards: 0 is a widget's bottom edge and its height is the
    // top edge.
    const auto worldY = [](GUIWidget& w, int y) { return w.nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(y))).y; };
    GUIWidget& strip = *sheet->getTabs();
    GUIWidget& pages = *sheet->getPages();
    // The top of the page area may touch the bottom of the strip but not pass it.
    EXPECT_LE(worldY(pages, pages.getHeight()), worldY(strip, 0));
    for (int i = 0; i < sheet->getPageCount(); ++i) {
        auto tab = sheet->findTab(sheet->getPage(i));
        ASSERT_TRUE(tab) << i;
        auto& face = *tab->getContent();
        EXPECT_GE(worldY(face, 0), worldY(strip, 0)) << sheet->getPage(i)->getTitle();
        EXPECT_LE(worldY(face, face.getHeight()), worldY(strip, strip.getHeight())) << sheet->getPage(i)->getTitle();
    }
}

TEST_F(AuctionWindowTest, CustomBuyoutPrices) {
    struct Case {
        const char* params;
        int buyout;
    };
    // The price counts only with type customAuction. Blanks around a value are ignored and digits
    // are read up to the first other character, so " 42x" gives 42. 99999999999 does not fit an
    // int and gives 0, the same as no custom price, rather than a wrapped number.
    const Case cases[] = {{"type:customAuction,buyoutPrice:1500", 1500},
                          {"type:other,buyoutPrice:1500", 0},
                          {"type:customAuction,buyoutPrice:99999999999", 0},
                          {"type: customAuction ,buyoutPrice: 42x", 42},
                          {"type:customAuction", 0},
                          {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(GUIAuction::parseCustomBuyout(c.params), c.buyout) << c.params;
}

TEST_F(AuctionWindowTest, AQuestTargetOnAClosedWindowWaitsForTheNextOpen) {
    auction->showQuestTarget(target("buyInAuction", kSword), "");
    EXPECT_FALSE(auction->isOpen());
    EXPECT_TRUE(sent.empty());
    // The target stored above is carried out only now: opening sends the one search, with the
    // template's title and quality.
    auction->openFromTarget();
    EXPECT_TRUE(auction->isOpen());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("title").toString(), "Меч");
    EXPECT_EQ(ints(sent[0].get("quality")), std::vector<int>{2});

    // On an open window the target acts at once.
    putBagItem("b1", kShield, 0);
    auction->showQuestTarget(target("createLot", kShield), "type:customAuction,buyoutPrice:1500");
    EXPECT_EQ(current(), auction->getMyLotsPage());
    // The target names a template while the panel gets "b1", so the window has looked up a bag
    // item of that template. 1500 comes from the params string.
    EXPECT_EQ(lastLotsPageCall(), "showLotPanel b1,1500,true");

    // Clearing must undo all three traces of the target: the price, the stored action and the
    // pointer on the lots page. A price left behind would leak into the next lot.
    auction->clearQuestTargets();
    EXPECT_EQ(auction->getCustomBuyout(), 0);
    EXPECT_EQ(auction->getTarget().getAction(), "");
    EXPECT_EQ(lastLotsPageCall(), "hideLotPointer");
}

TEST_F(AuctionWindowTest, AnUnknownTemplateIsNotSearchedAndDoesNotOpen) {
    // The return value tells whether a search was made: 0 for an unknown template, 1 for a known
    // one. The failure has to be found before the window opens.
    EXPECT_EQ(auction->searchItem(999), 0);
    EXPECT_FALSE(auction->isOpen());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(auction->searchItem(kSword), 1);
    EXPECT_TRUE(auction->isOpen());
}

TEST_F(AuctionWindowTest, ALotNeedsTheMinimumLifetimeLeft) {
    // Read once, so that both limits share one base. The bound is inclusive: 3600 seconds left is
    // enough, 3599 is not.
    const double serverNow = getServerTime();
    putBagItem("exact", kSword, serverNow + 3600);
    putBagItem("short", kSword, serverNow + 3599);
    putBagItem("never", kSword, 0);
    EXPECT_EQ(auction->startCreateLot("short", 0, false), 0);
    EXPECT_FALSE(auction->isOpen());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Аукцион|Нельзя создать лот для предмета время жизни которого меньше 1 ч.");
    // The refusal comes before the window builds anything, so there is no sheet yet.
    EXPECT_FALSE(auction->getSheet());

    EXPECT_EQ(auction->startCreateLot("exact", 0, false), 1);
    EXPECT_EQ(current(), auction->getMyLotsPage());
    EXPECT_EQ(lastLotsPageCall(), "showLotPanel exact,0,false");
    EXPECT_EQ(auction->startCreateLot("never", 0, false), 1);
    // Still the single alert of the refused item; neither accepted lot added one.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(AuctionWindowTest, CloseAndReopenKeepTheTabAndRenewTheSearch) {
    auction->searchItem(kSword);
    auto search = auction->getSearchPage();
    ASSERT_TRUE(search->getLotsPage());
    // Answers the latest request with one lot, so that there are rows for the close to discard.
    reply(lastSeq(), {lotRecord(1, kSword, 1, 10, 20)});
    EXPECT_GE(search->getLotsPage()->rowCount(), 1);
    auction->getSheet()->selectPage(auction->getMyLotsPage());
    auction->close();
    // Closing drops the results, while the search page object itself lives on and is used again
    // below.
    EXPECT_FALSE(search->getLotsPage());
    auction->open();
    EXPECT_EQ(current(), auction->getMyLotsPage());
    auction->getSheet()->selectPage(search);
    ASSERT_TRUE(search->getLotsPage());
    // Selecting the search tab builds a new results page: neither the old rows nor the sword's
    // title filter may come back.
    EXPECT_EQ(search->getLotsPage()->rowCount(), 0);
    EXPECT_EQ(search->getLotsPage()->getTitleFilter(), "");
}

TEST_F(AuctionWindowTest, TheHelpClickSelectsTheSearchTabFirst) {
    auction->open();
    auto sales = auction->getSheet()->getPage(4);
    // Starts from the last tab, because on the search tab the switch could not be seen.
    auction->getSheet()->selectPage(sales);
    ASSERT_EQ(current(), sales);
    auction->onWidgetEvent(auction->getHelpButton().get(), GUIWindow2::kHelpButtonId, GUIWidget::kUiClicked, {});
    EXPECT_EQ(current(), auction->getSearchPage());
}

}  // namespace
}  // namespace qm::test
