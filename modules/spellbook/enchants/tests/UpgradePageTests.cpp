/*
 * Builds upgrade pages for an owned item and checks what they list, how they react to events and
 * what a click sends. The upgrades and the owned items are set up first, then makePage() creates
 * the page, whose rows hold a recipe line, a button and possibly a blocking reason. Tests then
 * read the rows directly, post bag or money events to them, or click and call flush() before
 * looking at the requests and bus events. Page, sheet and item are fixture members, so a later
 * makePage() replaces the page that earlier rows came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/spellbook/enchants/GUIUpgradePage.h"
#include "modules/spellbook/enchants/tests/EnchantWindowTestSupport.h"
#include "tests/support/BusRecorder.h"

namespace {

using qm::test::BusRecorder;
using qm::test::EnchantWindowTest;
using qm::test::object;

class UpgradePage : public EnchantWindowTest {
protected:
    void SetUp() override {
        EnchantWindowTest::SetUp();
        sheet = GUIPropertySheet::create(cocos2d::CCSize(900.f, 600.f), true, 0, 0, 0, 0);
        helmet = own("h1", kHelmet);
    }
    // The page goes before the sheet it was given, and both go before the base fixture takes down
    // the surroundings they were created in.
    void TearDown() override {
        page.reset();
        sheet.reset();
        EnchantWindowTest::TearDown();
    }
    // Reads the helmet member at the moment of the call, so a test that wants another item must
    // assign it first. Call this again after changing the upgrades, because a page already made is
    // simply replaced, not updated.
    std::shared_ptr<GUIUpgradePage> makePage() {
        page = std::make_shared<GUIUpgradePage>("static/data/gui/enchants/upgrade.png", sheet, helmet);
        page->init();
        return page;
    }
    // Reuses an existing page, so after setUpgrades() call makePage() first or the row of the
    // previous setup comes back. Gives null when the page lists no upgrade.
    std::shared_ptr<UpgradePageItem> firstRow() {
        if (!page) makePage();
        return page->getRows().empty() ? nullptr : page->getRows().front();
    }
    static std::vector<int> rowIds(const GUIUpgradePage& p) {
        std::vector<int> ids;
        for (const auto& row : p.getRows()) ids.push_back(row->getUpgradeId());
        return ids;
    }
    /// The recipe line as a word per child: "cell", "plus", "money", "arrow", "result".
    static std::vector<std::string> lineShape(const UpgradePageItem& row) {
        // The money box is recognised by identity before the sprite test, so it reads as "money"
        // whatever its own type is. A child that matches none of the tests counts as the arrow.
        std::vector<std::string> out;
        for (const auto& child : row.getRecipeLine()->getChildren()) {
            if (std::dynamic_pointer_cast<GUICellForCollections>(child))
                out.push_back("cell");
            else if (std::dynamic_pointer_cast<GUIItemCell>(child))
                out.push_back("result");
            else if (child == row.getMoneyBox())
                out.push_back("money");
            else if (std::dynamic_pointer_cast<GUISprite>(child))
                out.push_back("plus");
            else
                out.push_back("arrow");
        }
        return out;
    }
    /// Some pixel of the drawn price box is the green box's colour.
    bool boxIsGreen(UpgradePageItem& row) {
        const auto& box = row.getMoneyBox();
        // A free upgrade has no price box, which counts as not green. Otherwise the box is drawn
        // and searched for one exact match of the colour; the sizes are kept at 1 or more so that
        // there is always something to draw.
        if (!box) return false;
        const int width = std::max(1, box->getWidth());
        const int height = std::max(1, box->getHeight());
        render(*box, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) == qm::test::rgb(40, 140, 50)) return true;
        return false;
    }
    // Builds an error condition around one that is always false. With null the message argument is
    // left out entirely, which gives a condition that fails without a reason to show.
    static core::Amf failing(const char* message) {
        core::Amf condition = object({{"func", "cond.err"}, {"a.0", object({{"func", "cond.cfalse"}})}});
        if (message) condition["a.1"] = message;
        return condition;
    }

    std::shared_ptr<GUIPropertySheet> sheet;
    std::shared_ptr<GUIUpgradePage> page;
    ItemData helmet;
};

// Upgrades 3 and 4 share order 1, so the id decides between them, and 5 follows with order 2.
// Upgrade 6 has order 0 and would lead the list, but it is marked for administrators. Upgrade 7
// belongs to the ring and must not appear for either user.
TEST_F(UpgradePage, ListsTheItemsUpgradesByOrderThenIdAndAdministratorOnesOnlyToAdministrators) {
    setUpgrades({{5, kHelmet, 2, 0}, {3, kHelmet, 1, 0}, {4, kHelmet, 1, 0}, {6, kHelmet, 0, 0, kGame, true},
                 {7, kRing, 0, 0}},
                {});
    makePage();
    EXPECT_EQ(rowIds(*page), (std::vector<int>{3, 4, 5}));
    user()->getData().m_admin = true;
    makePage();
    EXPECT_EQ(rowIds(*page), (std::vector<int>{6, 3, 4, 5}));

    // The header: the item's title and kind, the list below it.
    ASSERT_GE(page->getChildCount(), 2);
    EXPECT_EQ(page->getChildAt(0), page->getList());
    EXPECT_EQ(page->getChildAt(1), page->getHeader());
}

// The price comes after the ingredients and brings its own plus, which is why a line with a price
// alone starts with "plus". A price of 0 leaves out both the plus and the money box.
TEST_F(UpgradePage, ThePriceAndTheIngredientsMakeTheRecipeLine) {
    struct Case {
        const char* name;
        int price;
        std::vector<Ingredient> ingredients;
        std::vector<std::string> shape;
    } cases[] = {
        {"free, one ingredient", 0, {{1, 1, 1, kOre, 2}}, {"cell", "arrow", "result"}},
        {"price without ingredients", 30, {}, {"plus", "money", "arrow", "result"}},
        {"price and two ingredients (by order)",
         30,
         {{2, 1, 2, kRubyMeta, 1}, {1, 1, 1, kOre, 2}},
         {"cell", "plus", "cell", "plus", "money", "arrow", "result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpgrades({{1, kHelmet, 1, c.price}}, c.ingredients);
        makePage();
        auto row = firstRow();
        ASSERT_TRUE(row);
        EXPECT_EQ(lineShape(*row), c.shape);
        EXPECT_EQ(row->getMoneyBox() != nullptr, c.price != 0);
        EXPECT_EQ(row->getButton()->getName(), "button_upgrade_item");
    }
    // The ingredients in their order: the ore first.
    auto first = std::dynamic_pointer_cast<GUICellForCollections>(firstRow()->getRecipeLine()->getChildAt(0));
    ASSERT_TRUE(first);
    // The ore was passed second in the last case but has order 1, so coming first proves that the
    // line is sorted.
    EXPECT_EQ(first->getItemId(), kOre);
}

// The reasons are joined with "; ", missing resources before the condition's message. Blocking
// follows the text: when the condition fails without a message and nothing is missing, the text is
// empty, the row is not blocked and the button stays active at full opacity.
TEST_F(UpgradePage, MissingIngredientsAndAFailingConditionBlockTheUpgradeWithTheirReasons) {
    own("o1", kOre, 2);
    own("r1", kRubyMeta, 1);
    struct Case {
        const char* name;
        bool missing;
        const char* message;  // null: no condition; "": a condition failing without a message
        std::string text;
    } cases[] = {
        {"one of three missing and a message", true, "Нужен знак",
         "Улучшение невозможно: Недостаточно ресурсов; Нужен знак"},
        {"all present and a message", false, "Нужен знак", "Улучшение невозможно: Нужен знак"},
        {"one missing, no condition", true, nullptr, "Улучшение невозможно: Недостаточно ресурсов"},
        {"all present, a failing condition without a message", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Upgrade upgrade{1, kHelmet, 1, 30};
        // Three states come out of one pointer: null sets no condition, an empty string sets a
        // failing one without a message, and other text becomes the message.
        if (c.message) upgrade.condition = failing(*c.message ? c.message : nullptr);
        // The player owns no topaz, so a needed count of 1 makes it the missing ingredient, while
        // a count of 0 is met with nothing in the bag.
        setUpgrades({upgrade}, {{1, 1, 1, kOre, 2}, {2, 1, 2, kRubyMeta, 1}, {3, 1, 3, kTopazMeta, c.missing ? 1 : 0}});
        makePage();
        auto row = firstRow();
        EXPECT_EQ(row->getBlockedText(), c.text);
        EXPECT_EQ(row->isBlocked(), !c.text.empty());
        EXPECT_EQ(row->getButton()->isInteractive(), c.text.empty());
        EXPECT_EQ(row->getButton()->getOpacity(), c.text.empty() ? 255 : 127);
    }
}

// A rebuild keeps the row object but gives it a new button, so comparing the button before and
// after an event tells whether the row was rebuilt.
TEST_F(UpgradePage, BagEventsOfWatchedTemplatesAndMoneyRebuildTheRow) {
    own("o1", kOre, 1);
    auto row = firstRow();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isBlocked()) << "one ore of two";
    EXPECT_FALSE(boxIsGreen(*row));
    // The result is watched along with the ingredient, so a change to either template reaches the
    // row.
    EXPECT_EQ(row->getWatchedTemplates(), (std::set<int>{kOre, kHelmetPlus}));
    auto ore = std::dynamic_pointer_cast<GUICellForCollections>(row->getRecipeLine()->getChildAt(0));
    ASSERT_TRUE(ore);
    EXPECT_FALSE(ore->isCountSufficient());

    // Another template's change and a removal without a template leave the row as it is.
    own("r1", kRubyMeta, 1);
    auto button = row->getButton();
    post(BusEvent::kBagItemChanged, {{"itemId", std::string("r1")}});
    // The ore is watched, but this event carries just an item id. A removal is matched by its
    // template id, so without one the row does nothing.
    post(BusEvent::kBagItemDropped, {{"itemId", std::string("o1")}});
    post(BusEvent::kBagItemDropped, {{"itemTplId", kRubyMeta}});
    EXPECT_EQ(row->getButton(), button);

    // The second ore arrives: the tick, the button and the green box.
    own("o1", kOre, 2);
    // A change event names the item and not its template, so the row has to find the template
    // through the bag. The bag must therefore hold the new count before the event is posted.
    post(BusEvent::kBagItemChanged, {{"itemId", std::string("o1")}});
    EXPECT_NE(row->getButton(), button);
    EXPECT_FALSE(row->isBlocked());
    // Fetched again so that the check reads the row's present line and not a cell held from before
    // the event.
    ore = std::dynamic_pointer_cast<GUICellForCollections>(row->getRecipeLine()->getChildAt(0));
    ASSERT_TRUE(ore);
    EXPECT_TRUE(ore->isCountSufficient());
    EXPECT_TRUE(row->getButton()->isInteractive());

    EXPECT_TRUE(boxIsGreen(*row));

    button = row->getButton();
    post(BusEvent::kBagItemDropped, {{"itemTplId", kOre}});
    EXPECT_NE(row->getButton(), button);
    button = row->getButton();
    // Carries no parameters: a change of money rebuilds the row without any template to match.
    post(BusEvent::kMoneyChanged);
    EXPECT_NE(row->getButton(), button);
}

// Only the balance of the price's own kind counts: 1000 of the other kind does not help when 29
// stands against a price of 30. A balance equal to the price is enough, and a free upgrade passes
// with both at zero.
TEST_F(UpgradePage, TheClickChecksTheMoneyOfThePricesKindThenSendsAndClosesTheWindow) {
    BusRecorder closes({BusEvent::kCloseModule});
    struct Case {
        const char* name;
        int price;
        int moneyType;
        int money, real;
        bool sends;
    } cases[] = {
        {"game money below the price", 30, kGame, 29, 1000, false},
        {"game money at the price", 30, kGame, 30, 0, true},
        {"real money below the price", 30, kReal, 1000, 29, false},
        {"free with no money", 0, kGame, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded requests, alerts and close events outlive a case, so they are emptied
        // before the next one for the counts below to hold.
        sent.clear();
        alerts.clear();
        closes.events.clear();
        setUpgrades({{1, kHelmet, 1, c.price, c.moneyType}}, {});
        user()->getData().m_money = c.money;
        user()->getData().m_real = c.real;
        makePage();
        auto row = firstRow();
        row->onUpgradeClicked();
        flush();
        if (c.sends) {
            ASSERT_EQ(sentNamed("upgradeItem").size(), 1u);
            EXPECT_EQ(sent[0].get("id").toString(), "h1");
            EXPECT_EQ(sent[0].get("itemUpgradeId").toInt(), 1);
            ASSERT_EQ(closes.count(BusEvent::kCloseModule), 1u);
            EXPECT_EQ(getParam<std::string>(closes.of(BusEvent::kCloseModule)[0], "module", ""), "enchants");
            EXPECT_TRUE(alerts.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(closes.count(BusEvent::kCloseModule), 0u);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Улучшение предмета");
            EXPECT_EQ(alerts[0].text,
                      "Недостаточно денег для улучшения предмета. Воспользуйтесь банком для пополнения своего счета.");
            ASSERT_EQ(alerts[0].buttons.size(), 2u);
            EXPECT_EQ(alerts[0].buttons.front().text, "Закрыть");
            EXPECT_EQ(alerts[0].buttons.front().style, "Red");
            EXPECT_EQ(alerts[0].buttons.front().tag, -255);
            EXPECT_EQ(alerts[0].buttons.back().text, "Банк");
            EXPECT_EQ(alerts[0].buttons.back().style, "Green");
            EXPECT_EQ(alerts[0].buttons.back().tag, -63);
        }
    }
}

TEST_F(UpgradePage, ShownItNamesTheItemInTheSheetHeaderAndPostsItsHelpTopic) {
    BusRecorder topics({BusEvent::kWindowHelpTopic});
    makePage();
    page->onPageShown();
    flush();
    ASSERT_EQ(topics.count(BusEvent::kWindowHelpTopic), 1u);
    const EventParams topic = topics.of(BusEvent::kWindowHelpTopic)[0];
    EXPECT_EQ(getParam<std::string>(topic, "window", ""), "enchants");
    EXPECT_EQ(getParam<std::string>(topic, "state", ""), "window_upgrade_item");
    ASSERT_EQ(sheet->getCaption()->getChildCount(), 1);
    auto label = std::dynamic_pointer_cast<GUILabel>(sheet->getCaption()->getChildAt(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Усиливаемый предмет");

    // Without its sheet the page still posts the topic.
    sheet.reset();
    // With no sheet there is no caption to fill, and onPageShown() must get past that step to the
    // topic. The count of 2 below includes the topic posted by the first page.
    auto orphan = std::make_shared<GUIUpgradePage>("x", nullptr, helmet);
    orphan->init();
    orphan->onPageShown();
    flush();
    EXPECT_EQ(topics.count(BusEvent::kWindowHelpTopic), 2u);
}

TEST_F(UpgradePage, AMissingTemplateShowsAnEmptyTitleWithoutAKindLine) {
    // No template exists for 777. The item is replaced before makePage(), since the page takes it
    // on construction.
    helmet = own("x1", 777);
    makePage();
    const auto& header = page->getHeader();
    ASSERT_EQ(header->getChildCount(), 2);
    auto text = std::dynamic_pointer_cast<GUIFrame>(header->getChildAt(1));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->getChildCount(), 1) << "no kind line";
    auto title = std::dynamic_pointer_cast<GUILabel>(text->getChildAt(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "");
    EXPECT_TRUE(page->getRows().empty());
}

}  // namespace
