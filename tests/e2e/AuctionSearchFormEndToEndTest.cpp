// The auction's whole search form against the development server, in the running client's main
// screen: the module opens the search page without a query; a part of a seeded lot's title, its
// quality, a level range around its level and its class find exactly the double's matching lots;
// the category narrows, the reset sends nothing and the next search is unrestricted; an item
// search sends the template's title, quality and kind; each personal page queries its own mode;
// a lot put up through the form is listed and its price is remembered for the next form.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/GUIFilterCatagories.h"
#include "modules/store/GUIFilterLevel.h"
#include "modules/store/GUIFilterName.h"
#include "modules/store/GUIFilterQualities.h"
#include "modules/store/GUIFilterTrends.h"
#include "modules/store/GUILotItem.h"
#include "modules/store/GUIQualityButton.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/Bag.h"

namespace qm::test {
namespace auction_search_form_e2e {
namespace {

namespace facts = devcontent;

// Template ids count from 1, so this template's facts sit at index 8 of the item table.
constexpr int kWanted = 9;  // "Венец ветров": level 6, helmets (category 1), quality 2, class 2
const int kMorok = facts::kMorokItemTpl;

// The fixture judges the form from two sides: the client's log shows which commands went out, and
// the server's lines show which of them arrived. Widgets are looked up anew through the accessors,
// which give null while the window does not exist, so waiting conditions can poll them.
class AuctionSearchFormEndToEnd : public EndToEndOnLocation {
protected:
    AuctionSearchFormEndToEnd() : EndToEndOnLocation("auction_form", "auction_form_") {
        stepsLimit = std::chrono::seconds(30);
    }

    std::shared_ptr<GUIAuction> auction() const { return window<GUIAuction>("auction"); }
    std::shared_ptr<GUIFullPreviewPage> page() const {
        auto a = auction();
        return a ? a->getSearchPage() : nullptr;
    }
    // Built from the whole log at each call, so the size is a running total since the fixture was
    // constructed. The test relies on that: 1 after the first search, 2 after the category search,
    // up to 8 after the personal pages.
    std::vector<std::string> sentQueries() const {
        std::vector<std::string> out;
        for (const auto& record : log.records("<< CMD: auctionQuery ")) out.push_back(record->getMessage());
        return out;
    }
    std::vector<std::string> sentStarts() const {
        std::vector<std::string> out;
        for (const auto& record : log.records("<< CMD: auctionStart ")) out.push_back(record->getMessage());
        return out;
    }
    /// The list answered its last query and shows `count` rows.
    bool listed(const std::shared_ptr<GUIAuctionBasePage>& list, int count) const {
        // The row count alone proves little, because two searches in a row may list the same
        // number of lots. The page's pending sequence number must therefore also appear in a query
        // line of the server.
        if (!list || list->rowCount() != count) return false;
        const int seq = list->getPendingSeq();
        // The blank after the number is part of the match: without it "seq 1" would also be found
        // in "seq 12".
        for (const std::string& line : server.lines())
            if (line.rfind("cmd auctionQuery", 0) == 0 && line.find("seq " + std::to_string(seq) + " ") != std::string::npos)
                return true;
        return false;
    }
    /// The seeded lots that pass the given bounds.
    static int seededMatching(const std::string& part, int minLevel, int maxLevel, int quality, int trend,
                              int categoryId) {
        // Counts lots, not templates: two seeded lots of one template add 2. Quality and class
        // must always be equal, while category 0 lifts the category condition.
        int n = 0;
        for (const auto& lot : facts::kAuctionLots) {
            const facts::ItemSpec& spec = facts::kItems[lot.itemTplId - 1];
            // Both sides are upper-cased, so the part matches in any letter case and at any
            // position of the title.
            if (Utils::toUpper(spec.title).find(Utils::toUpper(part)) == std::string::npos) continue;
            // Both bounds are inclusive; a minimum and maximum of 6 keep exactly the level 6
            // templates.
            if (spec.level < minLevel || spec.level > maxLevel) continue;
            if (facts::itemQuality(spec) != quality || facts::itemTrend(spec) != trend) continue;
            if (categoryId != 0 && facts::itemKindCategory(spec.kind) != categoryId) continue;
            ++n;
        }
        return n;
    }
    static bool has(const std::string& query, const std::string& field) {
        // The quotes belong to the match, so "title" is not found inside a longer name. A quoted
        // value with the same spelling would match too.
        return query.find("\"" + field + "\"") != std::string::npos;
    }
    /// The entries of a logged array field without blanks ("0:2," for [2]); "?" when absent.
    static std::string listOf(const std::string& query, const std::string& field) {
        const std::string key = "\"" + field + "\":{";
        const std::size_t at = query.find(key);
        // An absent field gives "?" and a present but empty one gives "", a difference the check
        // after the reset depends on.
        if (at == std::string::npos) return "?";
        // Reading stops at the first closing brace, which suits flat lists of numbers but not
        // nested objects.
        const std::size_t end = query.find('}', at);
        std::string out;
        for (std::size_t i = at + key.size(); i < end; ++i)
            if (!std::isspace(static_cast<unsigned char>(query[i]))) out += query[i];
        return out;
    }
    // The form listOf gives for a list of one entry: 2 becomes "0:2,".
    static std::string one(int value) { return "0:" + std::to_string(value) + ","; }
    // Hands the event straight to the owner's handler, without a pointer position or hit test. A
    // null sender fails the test but leaves only this helper; the caller carries on.
    static void click(GUIWidget& owner, const std::shared_ptr<GUIWidget>& sender) {
        ASSERT_TRUE(sender);
        owner.onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, {});
    }
    // One event per notch. The sign of delta gives the direction: the test raises the lower bound
    // with 1 and brings the upper one down with -1.
    static void wheel(GUIFilterLevel& filter, const std::shared_ptr<GUIInputNumber>& field, int times, float delta) {
        for (int i = 0; i < times; ++i) filter.onWidgetEvent(field.get(), 0, GUIWidget::kUiWheel, UiEventPoint{0, 0, delta});
    }
    // Gives the id of the first matching item that has units in the bag, skipping items of the
    // template whose bag count is zero. An empty string means none was found, so callers check for
    // it before use.
    std::string bagItemOf(int tplId) const {
        for (const auto& [id, item] : user()->getBag().getItems())
            if (item.getItemTplId() == tplId && item.getPlace("bag") > 0) return id;
        return {};
    }

    // Recording starts with the fixture, before the login, so a query sent too early would be
    // counted as well.
    BusRecorder log{BusEvent::kLogRecord};
};

// The steps form one chain: they share the window, the filters left by the step before and the
// running query total. Adding, removing or moving a search shifts the expected totals after it.
TEST_F(AuctionSearchFormEndToEnd, SearchThroughTheWholeFormAndSellThroughTheLotForm) {
    enterAsNewPlayer("auction-form@example.org", "secret-pass-147", "Искатель");
    // A fatal assertion inside the login helper returns from that helper alone, so the test has to
    // stop itself here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    const facts::ItemSpec& wanted = facts::kItems[kWanted - 1];
    // Quality, class and category are derived from the content facts, so the expectations follow
    // the server's data when the template changes.
    const int quality = facts::itemQuality(wanted);
    const int trend = facts::itemTrend(wanted);
    const int category = facts::itemKindCategory(wanted.kind);

    // 1. The module opens the search page; nothing is sent.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("auction")}});
    // The order of the conditions matters: page() is null while there is no window, so the window
    // is tested before the page is dereferenced.
    ASSERT_TRUE(stepsUntil([&] { return auction() && auction()->isOpen() && page()->getLotsPage(); }));
    EXPECT_EQ(auction()->getSheet()->getCurrentPage(), auction()->getSearchPage());
    // A few more steps give an unwanted query time to reach the log; checking for emptiness at
    // once could miss it.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(sentQueries().empty());

    // 2. A lower-case part of the title, the quality, the levels around the lot's and the class.
    const std::string part = "ветр";
    auto form = page();
    form->getNameFilter()->setText(part);
    auto qualityButton = form->getQualityFilter()->buttonOf(quality);
    ASSERT_TRUE(qualityButton);
    // The quality filter is driven by the press event, whereas the class filter below takes a
    // click.
    form->getQualityFilter()->onWidgetEvent(qualityButton.get(), GUIFilterQualities::kButtonId, GUIWidget::kUiPressed, {});
    auto levels = form->getLevelFilter();
    // Six notches up must bring the lower bound to level 6, which the assertion on the minimum
    // confirms.
    wheel(*levels, levels->getLowerField(), wanted.level, 1.f);
    // The upper bound starts at the form's own maximum, so the notches down are the difference:
    // from a maximum of 10, four notches lead to 6.
    const int cap = levels->getMaxLevel();
    ASSERT_GE(cap, wanted.level);
    wheel(*levels, levels->getUpperField(), cap - wanted.level, -1.f);
    ASSERT_EQ(levels->getMinLevel(), wanted.level);
    ASSERT_EQ(levels->getMaxLevel(), wanted.level);
    auto classButton = form->getClassFilter()->buttonOf(trend);
    ASSERT_TRUE(classButton);
    form->getClassFilter()->onWidgetEvent(classButton.get(), GUIFilterTrends::kButtonId, GUIWidget::kUiClicked, {});
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(sentQueries().empty()) << "changing filters sends nothing";

    click(*form, form->getSearchButton());
    const int expected = seededMatching(part, wanted.level, wanted.level, quality, trend, 0);
    // At least one lot must match, or the row checks below would pass without looking at anything.
    ASSERT_GE(expected, 1);
    ASSERT_TRUE(stepsUntil([&] { return listed(form->getLotsPage(), expected); }))
        << testing::PrintToString(server.lines());
    ASSERT_EQ(sentQueries().size(), 1u);
    const std::string first = sentQueries()[0];
    EXPECT_TRUE(has(first, "title") && first.find("\"title\":\"" + part + "\"") != std::string::npos) << first;
    EXPECT_NE(first.find("\"minLevel\":" + std::to_string(wanted.level)), std::string::npos) << first;
    EXPECT_NE(first.find("\"maxLevel\":" + std::to_string(wanted.level)), std::string::npos) << first;
    EXPECT_EQ(listOf(first, "quality"), one(quality)) << first;
    EXPECT_EQ(listOf(first, "trend"), one(trend)) << first;
    EXPECT_NE(first.find("\"order\":\"buyout\""), std::string::npos) << first;
    // Filters that were not set are left out of the query altogether instead of being sent as
    // zero.
    for (const char* absent : {"kindId", "categoryId", "mode"}) EXPECT_FALSE(has(first, absent)) << absent << first;
    for (int i = 0; i < expected; ++i)
        EXPECT_EQ(form->getLotsPage()->rowAt(i)->getLot().getItem().getItemTplId(), kWanted);

    // The chosen quality button shows its lit picture.
    for (int i = 0; i < 10; ++i) step();
    const auto picture = shoot("search");
    ASSERT_TRUE(picture);
    // The middle of the button in its own coordinates, converted to world coordinates for reading
    // the pixel.
    const auto centre = qualityButton->nodeToWorld(cocos2d::CCPoint(static_cast<float>(qualityButton->getWidth()) / 2,
                                                                    static_cast<float>(qualityButton->getHeight()) / 2));
    const facts::QualityNameFact* named = nullptr;
    for (const auto& q : facts::kQualityNames)
        if (q.code == quality) named = &q;
    ASSERT_TRUE(named);
    // Moves a colour channel halfway to 255 in whole numbers: 100 becomes 100 + 155 / 2 = 177, and
    // 255 stays as it is.
    auto lighter = [](unsigned char c) { return static_cast<int>(c + (255 - c) / 2); };
    const Rgb lit{lighter(named->red), lighter(named->green), lighter(named->blue)};
    const Rgb seen = pixel(*picture, centre);
    EXPECT_TRUE(near(seen, lit, 20)) << text(seen);

    // 3. The lot's category: "categoryId" goes out, the rows keep to it.
    std::shared_ptr<GUICategoryButton> categoryButton;
    for (const auto& button : form->getCategories()->categoryButtons())
        if (button->getCategory().getId() == category) categoryButton = button;
    ASSERT_TRUE(categoryButton);
    // The category button handles the click of its own inner button, so it is the owner here and
    // not the form.
    click(*categoryButton, categoryButton->getButton());
    click(*form, form->getSearchButton());
    const int inCategory = seededMatching(part, wanted.level, wanted.level, quality, trend, category);
    // The filters of the previous search still apply, so the row count may not change at all. The
    // total of 2 queries shows that the new search really went out.
    ASSERT_TRUE(stepsUntil([&] { return sentQueries().size() == 2 && listed(form->getLotsPage(), inCategory); }));
    EXPECT_NE(sentQueries()[1].find("\"categoryId\":" + std::to_string(category)), std::string::npos);
    EXPECT_LE(inCategory, expected);

    // The reset sends nothing; the next search carries no restriction.
    click(*form, form->getResetButton());
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(sentQueries().size(), 2u);
    click(*form, form->getSearchButton());
    // The previous list had at most the expected number of rows, so a larger count can only come
    // from the unrestricted search.
    ASSERT_TRUE(stepsUntil([&] { return sentQueries().size() == 3 && form->getLotsPage()->rowCount() > expected; }));
    const std::string open = sentQueries()[2];
    for (const char* absent : {"title", "minLevel", "maxLevel", "kindId", "categoryId", "mode"})
        EXPECT_FALSE(has(open, absent)) << absent << open;
    // Unlike the other filters, quality and class are still sent when nothing is chosen, as empty
    // lists; a missing field would give "?" here.
    EXPECT_EQ(listOf(open, "quality"), "") << open;
    EXPECT_EQ(listOf(open, "trend"), "") << open;

    // 4. An item search: the template's title, quality and kind.
    gui()->openAuction(kWanted);
    // No search button is clicked: opening the auction for an item sends the query itself. The
    // full title, quality and kind must lead back to the same lots as the first search.
    ASSERT_TRUE(stepsUntil([&] { return sentQueries().size() == 4 && listed(form->getLotsPage(), expected); }));
    const std::string item = sentQueries()[3];
    EXPECT_NE(item.find(std::string("\"title\":\"") + wanted.title + "\""), std::string::npos) << item;
    EXPECT_NE(item.find("\"kindId\":" + std::to_string(wanted.kind)), std::string::npos) << item;
    EXPECT_EQ(listOf(item, "quality"), one(quality)) << item;
    // The template has a class, but the item search does not restrict by it.
    EXPECT_EQ(listOf(item, "trend"), "") << item;
    for (const char* absent : {"categoryId", "minLevel", "maxLevel"}) EXPECT_FALSE(has(item, absent)) << absent << item;

    // 5. Each personal page queries its own mode, the lots page last.
    const char* modes[] = {"myBids", "myBuyings", "mySales", "myLots"};
    // Sheet indexes paired with the modes above. Index 1, the player's own lots, comes last so
    // that the selling steps continue on that page.
    const int pages[] = {2, 3, 4, 1};
    for (int i = 0; i < 4; ++i) {
        auction()->getSheet()->selectPage(auction()->getSheet()->getPage(pages[i]));
        // Four queries came before, so the first page makes it 5 and the last one 8.
        ASSERT_TRUE(stepsUntil([&] { return sentQueries().size() == static_cast<std::size_t>(5 + i); }));
        EXPECT_NE(sentQueries().back().find(std::string("\"mode\":\"") + modes[i] + "\""), std::string::npos)
            << sentQueries().back();
        // The title of the item search must not leak into the personal pages' queries.
        EXPECT_FALSE(has(sentQueries().back(), "title"));
    }
    auto lots = auction()->getMyLotsPage();
    // The new player has no lots, so the answered query has to leave zero rows; the sale below is
    // then the one row that appears.
    ASSERT_TRUE(stepsUntil([&] { return listed(lots->getLotsPage(), 0); }));
    EXPECT_TRUE(lots->getBag()->isVisible());
    EXPECT_FALSE(lots->getLotForm()->isVisible());

    // A lot of 2 units of the kit's stack at a start price and buyout, through the form.
    const std::string stack = bagItemOf(kMorok);
    ASSERT_FALSE(stack.empty());
    gui()->openAuctionLot(stack, "");
    auto lotForm = lots->getLotForm();
    // Checked without a step in between: the lot form takes the place of the bag as soon as it is
    // opened, and the two are never expected to be visible together.
    ASSERT_TRUE(lotForm->isVisible());
    EXPECT_FALSE(lots->getBag()->isVisible());
    auto info = lotForm->getInfo();
    // Each click is meant to add one unit, so the stack must hold at least 2 for the loop to end.
    while (info->getCount() < 2)
        info->onWidgetEvent(info->getIncreaseButton().get(), GUILotInfo::kIncreaseId, GUIWidget::kUiClicked, {});
    // The price is the form's minimum for 2 units but not below 40. A minimum of 25 gives a price
    // of 40 and a buyout of 120; a minimum of 60 gives 60 and 180.
    const int price = std::max(lotForm->getMinStartPrice(2), 40);
    const int buyout = price * 3;
    lotForm->getStartPrice()->setMoney(price, false);
    lotForm->getBuyout()->setMoney(buyout, false);
    click(*lotForm, lotForm->getCreateButton());
    // The bag returns directly on the click, before the server's reply is waited for.
    EXPECT_TRUE(lots->getBag()->isVisible());
    ASSERT_TRUE(stepsUntil([&] { return listed(lots->getLotsPage(), 1); })) << testing::PrintToString(server.lines());
    ASSERT_EQ(sentStarts().size(), 1u);
    EXPECT_NE(sentStarts()[0].find("\"cnt\":2"), std::string::npos) << sentStarts()[0];
    EXPECT_NE(sentStarts()[0].find("\"price\":" + std::to_string(price)), std::string::npos) << sentStarts()[0];
    EXPECT_NE(sentStarts()[0].find("\"buyout\":" + std::to_string(buyout)), std::string::npos) << sentStarts()[0];
    EXPECT_EQ(lots->getLotsPage()->rowAt(0)->getLot().getItem().getItemTplId(), kMorok);

    // The next form for the template starts from the remembered price and buyout.
    const std::string rest = bagItemOf(kMorok);
    ASSERT_FALSE(rest.empty());
    gui()->openAuctionLot(rest, "");
    ASSERT_TRUE(lotForm->isVisible());
    // The amounts are expected exactly as entered for the lot of 2 units, not converted to a price
    // per unit.
    EXPECT_EQ(lotForm->getStartPrice()->getMoney(), price);
    EXPECT_EQ(lotForm->getBuyout()->getMoney(), buyout);
    click(*lotForm, lotForm->getCancelButton());
    // Again some steps pass first, so that a command sent by the cancel button would show up in
    // the total.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(sentStarts().size(), 1u) << "cancel sends nothing";
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace auction_search_form_e2e
}  // namespace qm::test
