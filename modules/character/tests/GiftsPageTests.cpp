// The gifts page: empty texts, order and stacks, the filter, the cells' data, the gift events and
// the click.

#include <gtest/gtest.h>

#include <list>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/richtext/MarkupText.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/character/tests/ProfileFixture.h"

namespace qm::test {
namespace {

// Shows how the gifts in the user's or the viewed profile's data become cells of a grid. A test
// fills that data first, shows the page, which builds the grid, and then reads titles and keys
// back from the cells. The own page reports its kind to the recording host and follows the gift
// events while shown; the module page writes its title into a caption label and follows none.
class GiftsPageTest : public ProfileTest {
protected:
    std::shared_ptr<GUIGiftsPage> ownPage() {
        auto page = std::make_shared<GUIGiftsPage>(&host, false);
        page->setSize(600, 400);
        return page;
    }
    // Each call replaces the fixture's caption, so the label belongs to the last module page made.
    std::shared_ptr<GUIGiftsPage> modulePage() {
        caption = GUILabel::create("", "static/data/font/normal_bold.fnt", 0, 0, false);
        auto page = std::make_shared<GUIGiftsPage>(caption, true);
        page->setSize(600, 400);
        return page;
    }
    // Keeps the grid's order. A cell without a title yields "?", so it fails a comparison instead
    // of dropping out of the list.
    static std::vector<std::string> titles(const GUIGiftsPage& page) {
        std::vector<std::string> out;
        for (const auto& cell : cellsOf(page.getGrid())) out.push_back(dataOf<std::string>(*cell, "title", "?"));
        return out;
    }
    /// The stacked template three times (two authors), the real-money cup and the amulet.
    void giveSet() {
        // The arguments are gift id, template id, author, note and creation time. Gift 2 is the
        // newest of the three roses (300 against 100 and 200), so neither the first nor the last
        // id leads the stack.
        giveGift(1, 1, "Ольга", "первая", 100.0);
        giveGift(2, 1, "Ольга", "зелёный лист", 300.0);
        giveGift(3, 1, "Пётр", "третья", 200.0);
        giveGift(4, 2, "Пётр", "кубок", 50.0);
    }
    KindRecorder host;
    std::shared_ptr<GUILabel> caption;
};

TEST_F(GiftsPageTest, EmptyPagesShowTheirTextCentred) {
    auto own = ownPage();
    own->onPageShown();
    ASSERT_TRUE(own->getEmptyLabel());
    EXPECT_EQ(own->getEmptyLabel()->getText(), "У Вас нет подарков");
    EXPECT_EQ(own->getLayoutAlign(), 3u);
    // The whole vector is compared, so a second report for one showing would fail too.
    EXPECT_EQ(host.kinds, std::vector<int>{UserInfoPageKind::kGifts});

    auto module = modulePage();
    module->onPageShown();
    ASSERT_TRUE(module->getEmptyLabel());
    EXPECT_EQ(module->getEmptyLabel()->getText(), "У игрока нет подарков");
    EXPECT_EQ(caption->getText(), "Подарки");
}

TEST_F(GiftsPageTest, StackedGiftsShowOnceWithTheirBestGiftsData) {
    giveSet();
    auto page = ownPage();
    page->onPageShown();
    const auto cells = cellsOf(page->getGrid());
    // Four gifts of two templates give two cells. The check is fatal because cells[1] is read
    // below.
    ASSERT_EQ(cells.size(), 2u);
    // At equal quality the real-money cup comes first though it is cheaper.
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Кубок", "Роза"}));
    const auto& rose = *cells[1];
    ASSERT_TRUE(rose.getCountLabel());
    EXPECT_TRUE(rose.getCountLabel()->isVisible());
    EXPECT_EQ(rose.getCountLabel()->getText(), "3");
    // The newest of the three leads its stack.
    EXPECT_EQ(dataOf<int>(rose, "dropGift", 0), 2);
    EXPECT_EQ(dataOf<std::string>(rose, "note", ""), "зелёный лист");
    EXPECT_EQ(dataOf<std::string>(rose, "author", ""), "Ольга");
    EXPECT_EQ(rose.getIconPath(), "rose.png");
}

TEST_F(GiftsPageTest, GiftsOrderByQualityMoneyPriceTitleAndAge) {
    // Every gift gets id 1 and no author or note, so the template and the creation time alone can
    // decide the order.
    auto gift = [](int tplId, double createTime) {
        return BaseUserGift(object({{"id", 1}, {"giftTplId", tplId}, {"createTime", createTime}})).m_fields;
    };
    // Two more templates: an equal-price game gift with another title, and one without a record.
    const struct {
        PropertyBag a, b;
        // The expected answer of compareGifts(a, b), not of the reversed call.
        bool before;
        const char* why;
    } cases[] = {
        {gift(4, 0), gift(1, 0), true, "higher quality first"},
        {gift(1, 0), gift(4, 0), false, "lower quality after"},
        {gift(2, 0), gift(1, 0), true, "real before game at equal quality, even when cheaper"},
        {gift(1, 0), gift(2, 0), false, "game after real"},
        {gift(1, 200), gift(1, 100), true, "equal title: the newer first"},
        {gift(1, 100), gift(1, 100), false, "equal in everything"},
        {gift(1, 0), gift(99, 0), true, "a gift with a template before one without"},
        {gift(99, 0), gift(1, 0), false, "a gift without a template after every other"},
        {gift(99, 0), gift(98, 0), false, "two without templates are equal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GUIGiftsPage::compareGifts(c.a, c.b), c.before);
    }
    // Higher price first; equal price: titles by bytes.
    putGiftTpl(5, "Астра", 2, 10, kGame);
    // At price 30 against the rose's 10 this one comes first although its title sorts after
    // "Роза", which shows that price is weighed before title. Template 5 costs the same 10 as the
    // rose, so there the title decides: "А" has the lower bytes.
    putGiftTpl(6, "Яблоко", 2, 30, kGame);
    EXPECT_TRUE(GUIGiftsPage::compareGifts(gift(6, 0), gift(1, 0)));
    EXPECT_TRUE(GUIGiftsPage::compareGifts(gift(5, 0), gift(1, 0)));
    EXPECT_FALSE(GUIGiftsPage::compareGifts(gift(1, 0), gift(5, 0)));
}

TEST_F(GiftsPageTest, GiftsWithoutTemplatesSortLastAndShowNothing) {
    // Of the 40 gifts the 13 multiples of 3 name template 77, which has no record, gift 2 is the
    // amulet, and the other 26 are roses. They yield two cells.
    for (int id = 1; id <= 40; ++id) giveGift(id, id % 3 == 0 ? 77 : (id == 2 ? 4 : 1), "Ольга", "", id);
    auto page = ownPage();
    page->onPageShown();
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Амулет", "Роза"}));
    std::list<PropertyBag> all;
    for (const auto& entry : user()->getData().m_gifts) all.push_back(entry.second);
    // Sorts all 40 gifts with the page's own comparison, since the grid shows stacks and leaves
    // out the gifts without a template.
    all.sort(&GUIGiftsPage::compareGifts);
    bool seenMissing = false;
    for (const PropertyBag& g : all) {
        // Field 1 of the bag is the gift's template id.
        const bool missing = g.getInt(1) == 77;
        EXPECT_FALSE(seenMissing && !missing) << "a gift with a template after one without";
        seenMissing = seenMissing || missing;
    }
}

TEST_F(GiftsPageTest, FilterMatchesUpperCasedTextsAndKeepsTheGrid) {
    giveSet();
    giveGift(5, 4, "Злата", "{item 5} <b>", 10.0);
    auto page = ownPage();
    page->onPageShown();
    // The filter text is in upper case while the note reads "зелёный лист", so the gift's text has
    // to be upper-cased for the match, "ё" included. Setting the filter refreshes the grid without
    // a call to rebuild.
    page->setFilter("ЗЕЛЁН");
    EXPECT_EQ(titles(*page), std::vector<std::string>{"Роза"});
    page->setFilter("ПОБЕДИТЕЛЮ");  // the cup's description
    EXPECT_EQ(titles(*page), std::vector<std::string>{"Кубок"});
    // An author: the stack is matched by its leading gift only (Ольга's).
    page->setFilter("ПЁТР");
    EXPECT_EQ(titles(*page), std::vector<std::string>{"Кубок"});
    page->setFilter("{ITEM");
    ASSERT_EQ(titles(*page), std::vector<std::string>{"Амулет"});
    // The card shows notes as markup: the copy in the data cannot open elements.
    EXPECT_EQ(dataOf<std::string>(*cellsOf(page->getGrid())[0], "note", ""), RichText::markupPlain("{item 5} <b>"));
    page->setFilter("НИЧЕГО");
    // A filter without matches leaves an empty grid; the empty label is for a page without gifts.
    EXPECT_TRUE(page->getGrid());
    EXPECT_TRUE(cellsOf(page->getGrid()).empty());
    EXPECT_FALSE(page->getEmptyLabel());
    // The filter survives hiding.
    page->onPageHidden();
    page->onPageShown();
    EXPECT_EQ(page->getFilter(), "НИЧЕГО");
    EXPECT_TRUE(cellsOf(page->getGrid()).empty());
}

TEST_F(GiftsPageTest, CellDataFollowsTheGiftAndTheTemplate) {
    // With the clock at 1000 an expiry of 500 has passed, while the third gift's 1000 + 10800 =
    // 11800 lies three hours ahead.
    now = 1000.0;
    giveGift(1, 1, "", "", 1.0, 500.0);          // anonymous, expired
    giveGift(2, 3, "Ольга", "лично", 2.0, 0.0);  // personal, not available, no drop, price 0
    giveGift(3, 4, "Пётр", "", 3.0, 1000.0 + 3 * 3600);
    auto page = ownPage();
    page->onPageShown();
    // Looks into the current grid on each call, so a cell must be looked up again after a rebuild.
    auto find = [&](const std::string& title) -> std::shared_ptr<GUISimpleCell> {
        for (const auto& cell : cellsOf(page->getGrid()))
            if (dataOf<std::string>(*cell, "title", "") == title) return cell;
        return nullptr;
    };
    auto rose = find("Роза");
    auto pen = find("Перо");
    auto amulet = find("Амулет");
    ASSERT_TRUE(rose && pen && amulet);
    EXPECT_EQ(dataOf<std::string>(*rose, "author", ""), "скрыт");
    // Without an author there is nobody to answer, so the key is left out altogether rather than
    // left empty.
    EXPECT_FALSE(hasKey(*rose, "replyGift"));
    EXPECT_FALSE(hasKey(*rose, "expireTime"));
    EXPECT_EQ(dataOf<int>(*rose, "price", 0), 10);
    EXPECT_EQ(dataOf<int>(*rose, "moneyType", 0), kGame);
    EXPECT_EQ(dataOf<int>(*rose, "quality", 0), 2);
    EXPECT_EQ(dataOf<std::string>(*rose, "description", ""), "Цветок");

    // A price of 0 drops the money type along with the price.
    EXPECT_FALSE(hasKey(*pen, "price"));
    EXPECT_FALSE(hasKey(*pen, "moneyType"));
    EXPECT_FALSE(hasKey(*pen, "dropGift"));
    // The author is known here; the reply is missing because the personal template 3 is not among
    // the available gifts yet.
    EXPECT_FALSE(hasKey(*pen, "replyGift"));
    EXPECT_EQ(dataOf<std::string>(*pen, "author", ""), "Ольга");

    EXPECT_EQ(dataOf<std::string>(*amulet, "expireTime", ""), Utils::formatDuration(3 * 3600, false, 2));
    EXPECT_EQ(dataOf<std::string>(*amulet, "replyGift", ""), "Пётр");
    EXPECT_EQ(dataOf<int>(*amulet, "dropGift", 0), 3);

    // The personal template once it is among the available gifts.
    user()->getData().m_availableGifts.insert(3);
    // The set was changed directly and no event was posted, so the page has to be rebuilt by hand.
    // The set holds template ids: 3 is the pen's template, while its gift id is 2.
    page->rebuild();
    pen = find("Перо");
    ASSERT_TRUE(pen);
    EXPECT_EQ(dataOf<std::string>(*pen, "replyGift", ""), "Ольга");
}

TEST_F(GiftsPageTest, ModulePageShowsTheProfilesGiftsWithoutActionsOrEvents) {
    giveSet();  // the player's own: never shown here
    setProfile(object({{"nick", "Злата"},
                       {"gifts", object({{"7", object({{"id", 7}, {"giftTplId", 4}, {"author", "Ольга"}})},
                                         {"8", object({{"id", 8}, {"giftTplId", 1}, {"author", "Пётр"}})}})}}));
    auto page = modulePage();
    page->onPageShown();
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Амулет", "Роза"}));
    for (const auto& cell : cellsOf(page->getGrid())) {
        // On the own page both of these templates carry a drop key and the amulet a reply key, so
        // their absence comes from the module mode.
        EXPECT_FALSE(hasKey(*cell, "dropGift"));
        EXPECT_FALSE(hasKey(*cell, "replyGift"));
    }
    caption->setText("");
    // A rebuild would write "Подарки" into the caption just emptied.
    post(BusEvent::kGiftsChanged);
    EXPECT_EQ(caption->getText(), "");  // not subscribed: no rebuild
}

TEST_F(GiftsPageTest, GiftEventsRebuildTheShownOwnPage) {
    giveSet();
    auto page = ownPage();
    page->onPageShown();
    // Forgets the report of the first showing, so that the count below covers the events alone.
    host.kinds.clear();
    giveGift(9, 4, "Злата", "", 5.0);
    // The data changes before the event goes out, because the page reads the gifts while handling
    // it.
    post(BusEvent::kGiftAdded, {{"giftId", 9}});
    EXPECT_EQ(titles(*page).front(), "Амулет");
    user()->getData().m_gifts.erase(4);
    post(BusEvent::kGiftDropped, {{"giftId", 4}});
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Амулет", "Роза"}));
    post(BusEvent::kGiftsChanged);
    // One report for each of the three events: added, dropped and changed.
    EXPECT_EQ(host.kinds, (std::vector<int>{7, 7, 7}));
    page->onPageHidden();
    post(BusEvent::kGiftsChanged);
    EXPECT_EQ(host.kinds.size(), 3u);
}

TEST_F(GiftsPageTest, ClickHandsTheCellsDataToTheMedalCard) {
    giveSet();
    auto page = ownPage();
    page->onPageShown();
    const auto cells = cellsOf(page->getGrid());
    ASSERT_FALSE(cells.empty());
    // The first cell is the cup, gift 4, which the card's title and drop key must name.
    click(page.get(), cells[0].get());
    auto card = medalCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(getParam<std::string>(card->getParams(), "title", ""), "Кубок");
    EXPECT_EQ(getParam<int>(card->getParams(), "dropGift", 0), 4);
    card->close();
}

}  // namespace
}  // namespace qm::test
