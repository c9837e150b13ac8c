// The fight results window with its awards and losses: the records' panels, the sale of the award
// items, butchering, the outcome header, the opening delay, closing and the statistics page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/SettingsRecords.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/cells/GUICell.h"
#include "gui/tests/DrawnContrast.h"
#include "tests/support/TestAtlas.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightAwards.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUINegativeAwards.h"
#include "modules/fight_screen/tests/FightScreenFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "records/UserRecords.h"

namespace qm::test {
namespace {

// Item templates, which SetUp fills so that each differs in what a sale or a loss depends on: a
// normal price, a price of 0, a price too low to survive the refund rate, a ban on dropping, a
// plain carcass and a tool with durability.
constexpr int kSkinTpl = 31, kFangTpl = 32, kCheapTpl = 33, kBoundTpl = 34, kCorpseTpl = 35, kKnifeTpl = 36;
// A bot template, not an item: the farm bot records and the carcass entries refer to it.
constexpr int kBearTpl = 500;

/// The visible shown counts of a grid, cell by cell.
std::vector<int> shownCounts(const GUIItemCells& cells) {
    // Missing and empty cells are left out, so the result can be shorter than the grid's child
    // count. The order is that of the grid.
    std::vector<int> out;
    for (int k = 0; k < cells.getChildCount(); ++k)
        if (auto cell = cells.getCellAt(k); cell && !cell->isEmpty()) out.push_back(cell->getCount());
    return out;
}

/// The money displays inside a widget, depth first.
void moneyIn(const GUIWidget& widget, std::vector<const GUIMoney*>& out) {
    // A found money display ends its branch, so its inner parts are not searched. Other frames are
    // entered child by child, and a widget that is neither adds nothing.
    if (const auto* money = dynamic_cast<const GUIMoney*>(&widget)) {
        out.push_back(money);
        return;
    }
    if (const auto* frame = dynamic_cast<const GUIFrame*>(&widget))
        for (const auto& child : frame->getChildren())
            if (child) moneyIn(*child, out);
}

// Prepares item templates, settings and farm bots, and catches what the windows send outwards:
// alerts, opened addresses and the event that ends a held fight. The global hooks point back into
// this object, so TearDown has to remove them before it goes.
class FightResults : public FightScreenTest {
protected:
    void SetUp() override {
        FightScreenTest::SetUp();
        // Every template is put in before storeTemplates is called on the whole set.
        putTemplate(kSkinTpl, object({{"title", "Шкура"}, {"price", 20}, {"stacked", true}}));
        putTemplate(kFangTpl, object({{"title", "Клык"}, {"price", 0}}));
        putTemplate(kCheapTpl, object({{"title", "Перо"}, {"price", 1}, {"stacked", true}}));
        putTemplate(kBoundTpl, object({{"title", "Печать"}, {"price", 50}, {"denyDrop", true}}));
        putTemplate(kCorpseTpl, object({{"title", "Туша"}}));
        putTemplate(kKnifeTpl, object({{"title", "Нож"}, {"maxDurability", 10}}));
        storeTemplates();
        World* world = World::getInstance();
        // The refund rate of 0.5 halves each sale, which the expected prices below build on. The
        // %s in the address is where the fight id goes.
        world->setSettings(readSettings(object({{"removeEnchantRefundRate", 0.5}, {"fightResultURI", "fight/%s"}})));
        // Two records name the same bot and the same carcass, so that a lookup by bot template
        // finds two matches where the window may show only one cell.
        world->setFarmBots(AmfLongMap<FarmBot>(object(
            {{"4", object({{"id", 4}, {"botTplId", kBearTpl}, {"corpseItemTplId", kCorpseTpl}})},
             {"9", object({{"id", 9}, {"botTplId", kBearTpl}, {"corpseItemTplId", kCorpseTpl}})}})));
        // The texts pile up, while the buttons are replaced by those of the latest alert.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            alertButtons = buttons;
        });
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        // The listener is a member of the fixture, so the model must let go of it in TearDown.
        Model::getInstance()->addListener(BusEvent::kFightOverReconnected, &bus);
    }
    void TearDown() override {
        // The hooks are released first, while the members they write to still exist. The World
        // records are then put back to empty ones, since the singleton lives on into the next
        // test.
        Model::getInstance()->removeListener(BusEvent::kFightOverReconnected, &bus);
        Platform::setUrlOpener(nullptr);
        MainGUI::setAlertObserver(nullptr);
        World* world = World::getInstance();
        world->setFarmBots(AmfLongMap<FarmBot>());
        world->setSettings(Settings());
        FightScreenTest::TearDown();
    }

    // Puts an item into the user's bag. Tests call it again with the same id to change the count,
    // which is how they play an item being gained or spent.
    static void bag(const std::string& id, int tpl, int count, int durability = 0) {
        user()->getBag().addItem(ItemData(object(
            {{"id", id}, {"itemTplId", tpl}, {"place", object({{"bag", count}})}, {"durability", durability}})));
    }
    // Treats a record as finished unless the test says otherwise, because an unfinished one shows
    // other texts and no outcome.
    static FightResultVO record(core::Amf source) {
        if (!source.hasKey("finish")) source["finish"] = true;
        return FightResultVO(source);
    }
    // Ticks the sale box without a click. It returns false for null and for any widget that is not
    // a check box, so callers assert on the result to be sure that something was ticked.
    static bool tick(GUIWidget* box) {
        auto* check = dynamic_cast<Gui::Default::CheckBox*>(box);
        if (check) check->setChecked(true);
        return check != nullptr;
    }
    /// The skin reply on the bus, as the user model posts it.
    static void skinReply(int seq, bool status, AmfMap<int> items) {
        // Posting only queues the event; the flush delivers it before the helper returns. The seq
        // is what ties a reply to the cell that asked for it.
        Model::getInstance()->post(BusEvent::kSkinReply, {{"seq", seq}, {"status", status}, {"items", items}});
        Model::getInstance()->flush();
    }

    struct Bus : EventListener {
        void onEvent(int id, EventDispatcher*, const EventParams&) override { ids.push_back(id); }
        std::vector<int> ids;
    } bus;
    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> alertButtons;
    std::vector<std::string> urls;
};

TEST_F(FightResults, TheNothingReceivedLineAndTheHeading) {
    // A null line marks the row where something was won. There the heading must show and the empty
    // label must not; the two are never visible together.
    const struct {
        const char* name;
        core::Amf source;
        const char* line;
        bool heading;
    } cases[] = {
        {"finished, nothing", object({{"finish", true}}), "Вы ничего не получили в этом бою", false},
        {"unfinished", object({{"finish", false}}), "Информацию о результатах боя Вы получите по его завершению",
         false},
        {"money", object({{"finish", true}, {"money", 35}}), nullptr, true},
    };
    for (const auto& c : cases) {
        auto awards = GUIFightAwards::create(1000);
        // Built directly and not through record(), so that the finish flag is exactly the one in
        // the row.
        awards->setResult(FightResultVO(c.source));
        EXPECT_EQ(awards->getTitle()->isVisible(), c.heading) << c.name;
        EXPECT_EQ(awards->getEmptyLabel()->isVisible(), !c.heading) << c.name;
        if (c.line) EXPECT_EQ(awards->getEmptyLabel()->getText(), c.line) << c.name;
    }
}

TEST_F(FightResults, TheSalePriceCountsOnlySellableShownItems) {
    // The four items and their sums: 30 for the three skins, and the single cheap one still counts
    // 1 although half its price rounds down to 0. The other two add nothing, which gives 31.
    bag("s", kSkinTpl, 3);  // 3 x 20 x 0.5 = 30
    bag("c", kCheapTpl, 1);  // floor(0.5) = 0: still 1
    bag("f", kFangTpl, 1);   // price 0: shown, not sold
    bag("b", kBoundTpl, 1);  // "denyDrop": shown, not sold
    // The record also names "gone", which is not in the bag. It gets no cell, so five entries make
    // four cells.
    auto drop = GUIDropAwards::create(1000, record(object({{"dropItems", object({{"s", 3}, {"c", 1}, {"f", 1},
                                                                                  {"b", 1}, {"gone", 4}})}})));
    EXPECT_EQ(drop->getSellPrice(), 31);
    ASSERT_EQ(drop->getSellItems().size(), 2u);
    // The sale list follows the order of the ids, so "c" comes before "s". Each entry carries the
    // places to take the item from and how many: three from the bag.
    EXPECT_EQ(drop->getSellItems()[0].first, "c");
    EXPECT_EQ(drop->getSellItems()[1].second, (std::vector<std::pair<std::string, int>>{{"bag", 3}}));
    EXPECT_EQ(shownCounts(*drop->getCells()).size(), 4u);
    ASSERT_TRUE(drop->getSellBox());
    EXPECT_FALSE(drop->getEmptyLabel()->isVisible());
    // Beside the dark words on the light yellow box the price stands on its own dark plate.
    std::vector<const GUIMoney*> prices;
    moneyIn(*drop->getSellBox(), prices);
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0]->getMoney(), 31);
    // A decoration here is the plate behind the price; without it the list would be empty.
    EXPECT_FALSE(prices[0]->getDecorations().empty());
}

// The awards row's money stands on its plate beside the dark experience and honour; those keep
// the panel's light face.
TEST_F(FightResults, TheAwardsRowMoneyStandsOnItsPlate) {
    auto row = GUIMainAwards::create(1000, record(object({{"exp", 120}, {"honor", 4}, {"money", 35}})));
    std::vector<const GUIMoney*> money;
    moneyIn(*row, money);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0]->getMoney(), 35);
    EXPECT_FALSE(money[0]->getDecorations().empty());
    // The other children must have no plate of their own, so that it stays with the money alone.
    for (const auto& child : row->getChildren())
        if (!dynamic_cast<const GUIMoney*>(child.get())) EXPECT_TRUE(child->getDecorations().empty());
}

TEST_F(FightResults, AnItemHeldBeforeShowsItsChangeSinceAndLeavesAtZero) {
    // The bag holds 5 and the record says 3 were won, so 2 were there before the fight. Those 2
    // stay the base for all later counts.
    bag("s", kSkinTpl, 5);  // 3 of them came with the fight
    auto drop = GUIDropAwards::create(1000, record(object({{"dropItems", object({{"s", 3}})}})));
    EXPECT_EQ(shownCounts(*drop->getCells()), (std::vector<int>{3}));
    // One is spent: 4 - 2 = 2 are still shown, and the price follows with 2 x 20 x 0.5 = 20. The
    // change shows only after rebuild, which reads the bag anew.
    bag("s", kSkinTpl, 4);
    drop->rebuild();
    EXPECT_EQ(shownCounts(*drop->getCells()), (std::vector<int>{2}));
    EXPECT_EQ(drop->getSellPrice(), 20);
    // Back at the base of 2, nothing is left of what the fight brought. The cell goes, and with it
    // the sale box, so the items owned before can't be sold from here.
    bag("s", kSkinTpl, 2);
    drop->rebuild();
    EXPECT_TRUE(drop->getEmptyLabel()->isVisible());
    EXPECT_FALSE(drop->getSellBox());
    EXPECT_TRUE(drop->getSellItems().empty());
}

TEST_F(FightResults, TheTickedSaleGoesOnceWhenTheWindowCloses) {
    bag("s", kSkinTpl, 2);
    const FightResultVO result = record(object({{"fightId", "f1"}, {"dropItems", object({{"s", 2}})}}));
    auto window = GUIFightResults::create();
    gui->addChild(window, 2.f);
    // A delay of 0 opens the window without waiting.
    window->showResult(result, 0);
    ASSERT_TRUE(window->getAwards()->getDrop());
    ASSERT_TRUE(tick(window->getAwards()->getDrop()->getSellBox().get()));
    // The same fight again refills the window: nothing is sold.
    window->showResult(result, 0);
    EXPECT_TRUE(sentOf("dropItem").empty());
    ASSERT_TRUE(tick(window->getAwards()->getDrop()->getSellBox().get()));
    window->close();
    const auto drops = sentOf("dropItem");
    ASSERT_EQ(drops.size(), 1u);
    // The command nests item id, then place, then count.
    EXPECT_EQ(drops[0].get("items").get("s").get("bag").toInt(), 2);
    // Unticked: nothing.
    window->showResult(record(object({{"fightId", "f2"}, {"dropItems", object({{"s", 2}})}})), 0);
    window->close();
    EXPECT_EQ(sentOf("dropItem").size(), 1u);
    gui->removeChild(window, true);
}

TEST_F(FightResults, ButcheringRepliesAddTheirProductsOrRestoreTheCell) {
    bag("old", kSkinTpl, 1);
    // The key "7" identifies the carcass and its value names the bot. Both farm bot records match
    // that bot.
    const FightResultVO result =
        record(object({{"skinnerProducts", object({{"7", kBearTpl}})}, {"dropItems", object({{"old", 1}})}}));
    auto drop = GUIDropAwards::create(1000, result);
    auto corpses = GUICorpseAwards::create(1000, result, drop);
    // A bot in two farm-bot records gets one cell.
    ASSERT_EQ(corpses->getCells()->getChildCount(), 1);
    auto cell = corpses->getCells()->getChildAt(0);
    // The tag is the carcass key from the record; the skin command sends it back as its id.
    EXPECT_EQ(cell->getTag(), 7);

    corpses->onWidgetEvent(cell.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    const auto skins = sentOf("skin");
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].get("id").toInt(), 7);
    // While a command is under way the cell keeps its sequence number as the event id and takes no
    // clicks. A reply is matched against this number, and 0 means that nothing is pending.
    const int seq = cell->getEventId();
    EXPECT_FALSE(cell->isInteractive());

    // The number is off by one, so even a successful reply must leave this carcass in place.
    skinReply(seq + 1, true, AmfMap<int>(object({{"x", 9}})));  // another command: nothing
    EXPECT_TRUE(corpses->hasCorpses());
    // A refusal with the right number unlocks the cell and clears the number, so the player can
    // try again.
    skinReply(seq, false, AmfMap<int>());
    EXPECT_TRUE(cell->isInteractive());
    EXPECT_EQ(cell->getEventId(), 0);

    corpses->onWidgetEvent(cell.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The bag is filled before the reply arrives, so the new items can be found when the award
    // list is rebuilt.
    bag("new1", kSkinTpl, 2);
    bag("old", kSkinTpl, 3);
    // The second click got a number of its own, so it is read from the cell again; the seq kept
    // from the first try no longer fits.
    skinReply(cell->getEventId(), true, AmfMap<int>(object({{"new1", 2}, {"old", 2}})));
    EXPECT_FALSE(corpses->hasCorpses());
    drop->rebuild();
    // "old" shows the record's 1 plus its growth of 2; "new1" the reply's count.
    EXPECT_EQ(shownCounts(*drop->getCells()), (std::vector<int>{2, 3}));
}

TEST_F(FightResults, ANamedToolOtherThanTheWornOneOffersOnlyItsRepair) {
    // The named tool has a durability of 0 out of 10, so it can't be used.
    bag("knife", kKnifeTpl, 1, 0);
    const FightResultVO result =
        record(object({{"skinnerProducts", object({{"1", kBearTpl}})}, {"toolItemId", "knife"}}));
    // The award list is optional here: the carcasses are built with null in its place.
    auto corpses = GUICorpseAwards::create(1000, result, nullptr);
    auto cell = corpses->getCells()->getChildAt(0);
    corpses->onWidgetEvent(cell.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(sentOf("skin").empty());
    // With no command sent there is no reply to wait for, so the cell must not be locked.
    EXPECT_TRUE(cell->isInteractive());
}

TEST_F(FightResults, TheLossesPartsSeparatorsAndBrokenItems) {
    // Measured against the knife's maximum of 10: w1 is worn but usable, w2 is broken at 0 and w3
    // is whole again. The record lists damage for all three, yet only the first two are shown.
    bag("w1", kKnifeTpl, 1, 4);
    bag("w2", kKnifeTpl, 1, 0);
    bag("w3", kKnifeTpl, 1, 10);  // repaired: left out
    // The same injury goes into both lists, so each of the two injury parts has something to show.
    const core::Amf injury = object({{"id", 1}, {"injuryId", 7}, {"itemTplId", kCorpseTpl}});
    auto losses = GUINegativeAwards::create(1000);
    losses->setResult(record(object({{"appliedInjuries", object({{"0", injury}})},
                                     {"injuries", object({{"0", injury}})},
                                     {"damagedItems", object({{"w1", 12}, {"w2", 3}, {"w3", 1}})}})));
    int separators = 0;
    for (const auto& child : losses->getChildren()) separators += dynamic_cast<GUISeparator*>(child.get()) ? 1 : 0;
    // Three parts with a separator between neighbours: 3 + 2 = 5 children.
    EXPECT_EQ(losses->getChildCount(), 5);
    EXPECT_EQ(separators, 2);
    auto damaged = losses->getDamaged();
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->getBrokenIds(), (std::list<std::string>{"w2"}));
    ASSERT_EQ(damaged->getGrid()->getChildCount(), 2);
    // Broken first; each cell shows the loss negative.
    std::vector<std::string> labels;
    for (const auto& child : damaged->getGrid()->getChildren())
        if (auto* cell = dynamic_cast<GUICell*>(child.get())) labels.push_back(cell->getCornerLabel()->getText());
    // Sorted so that the check does not depend on the order of the cells. As text, "-12" comes
    // before "-3".
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"-12", "-3"}));

    // The received injury is healed: at the next user info it leaves with its separator.
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    Model::getInstance()->flush();
    // One part and one separator are gone: 5 - 2 = 3. The injury is also taken out of the stored
    // result, not just out of the view.
    EXPECT_EQ(losses->getChildCount(), 3);
    EXPECT_TRUE(losses->getResult().getInjuries().empty());
}

TEST_F(FightResults, SevenDamagedItemsInRoomForFiveFillRowsFromTheTop) {
    std::map<std::string, int> damaged;
    for (int k = 0; k < 7; ++k) {
        bag("d" + std::to_string(k), kKnifeTpl, 1, 5);
        damaged["d" + std::to_string(k)] = 1;
    }
    // The cell size is taken from the picture itself, so the test holds at whatever scale the
    // interface runs.
    auto probe = GUISprite::create("static/data/gui/bottom/bottom_cell.png");
    const int w = static_cast<int>(probe->getImageWidth() * probe->getScaleX());
    const int g = Gui::Units::S(4.f);
    // Room for five cells, each with its gap, plus 16 for the margins. A sixth cell would not fit.
    auto panel = GUINegativeDamagedItems::create(5 * (w + g) + 16, damaged);
    std::map<int, int> perRow;
    // Cells with the same top edge count as one row. Seven cells give two rows, 5 + 2.
    for (const auto& cell : panel->getGrid()->getChildren()) ++perRow[cell->getTop()];
    ASSERT_EQ(perRow.size(), 2u);
    // Coordinates grow upwards and the map is sorted by them, so its last entry is the top row.
    // That row must be the full one and touch the upper edge of the grid; the two left over go
    // below.
    EXPECT_EQ(perRow.rbegin()->second, 5);
    EXPECT_EQ(perRow.begin()->second, 2);
    EXPECT_EQ(perRow.rbegin()->first, panel->getGrid()->getHeight());
}

TEST_F(FightResults, TheOutcomeHeaderAndTheLeftLine) {
    auto window = GUIFightResults::create();
    gui->addChild(window, 2.f);
    // The winning team is the player's own, so there is an outcome to announce.
    window->showResult(record(object({{"fightId", "a"}, {"winnerTeam", 1}, {"team", 1}})), 0);
    EXPECT_TRUE(window->getHeader());
    EXPECT_TRUE(window->getStatsButton()->isVisible());
    EXPECT_EQ(window->getLeftLabel()->getText(), "");
    // An unfinished fight has neither an outcome nor statistics, so the header and the button give
    // way to the line about leaving.
    window->showResult(record(object({{"fightId", "b"}, {"finish", false}})), 0);
    EXPECT_FALSE(window->getHeader());
    EXPECT_FALSE(window->getStatsButton()->isVisible());
    EXPECT_EQ(window->getLeftLabel()->getText(), "Вы покинули бой");
    EXPECT_LE(window->getList()->getHeight(), Gui::Units::S(560.f));
    gui->removeChild(window, true);
}

// What the window's top says stands whole and reads: "Вы покинули бой" on the panel's light face,
// measured on the drawing; the outcome's words on their ribbon, with the sign above them drawn
// over none of them (won, lost, drawn).
TEST_F(FightResults, TheOutcomeWordsStandWholeAndTheLeftLineReads) {
    // Cutting the known file name off the full path leaves the folder prefix of the locale
    // pictures. The test's frames are loaded under that prefix before the window is created, so
    // that its words have a picture to draw.
    const std::string words = getLocalePath("gui/youWinText.png");
    ASSERT_TRUE(loadLocaleFrames(words.substr(0, words.size() - std::string("gui/youWinText.png").size()),
                                 "static/data/test_locale_fight.png"));
    auto window = GUIFightResults::create();
    gui->addChild(window, 2.f);
    window->showResult(record(object({{"fightId", "b"}, {"finish", false}})), 0);
    // Ten steps of 0.1 make one second. Measuring during the pop would read a window that is still
    // changing its size.
    for (int i = 0; i < 10; ++i) window->update(0.1f);  // the opening's pop to its end
    ASSERT_EQ(window->getLeftLabel()->getText(), "Вы покинули бой");
    expectReadable(*window, *window->getLeftLabel(), window->getWidth(), window->getHeight(), "Вы покинули бой");
    struct Case {
        int winner, team;
        const char* what;
    };
    // Winner 1 against team 1 is a win and against team 2 a loss; winner 0 is a draw. The name of
    // each case also serves as the fight id, so each one counts as another fight.
    for (const Case& c : {Case{1, 1, "won"}, Case{1, 2, "lost"}, Case{0, 1, "drawn"}}) {
        SCOPED_TRACE(c.what);
        window->showResult(record(object({{"fightId", c.what}, {"winnerTeam", c.winner}, {"team", c.team}})), 0);
        auto header = window->getHeader();
        ASSERT_TRUE(header);
        // The lines below pick the words and the sign by position, so the number and order of the
        // header's children matter here.
        ASSERT_EQ(header->getChildCount(), 3);  // the ribbon, the words, the sign drawn last
        auto outcome = std::dynamic_pointer_cast<GUIWidget>(header->getChildAt(1));
        auto sign = std::dynamic_pointer_cast<GUIWidget>(header->getChildAt(2));
        ASSERT_TRUE(outcome && sign);
        // Both boxes are measured within the header, so their numbers can be compared directly.
        const DrawnBox w = drawnBoxOf(*header, *outcome), s = drawnBoxOf(*header, *sign);
        // Guards the check below: words that were not drawn at all would have an empty box, which
        // could pass as being clear of the sign.
        EXPECT_GT(w.height, 0);
        // Two boxes are apart as soon as one lies wholly beyond an edge of the other: above,
        // below, right or left. Touching edges are allowed.
        const bool apart = s.y >= w.y + w.height || s.y + s.height <= w.y || s.x >= w.x + w.width ||
                           s.x + s.width <= w.x;
        EXPECT_TRUE(apart) << "the sign from " << s.y << " up, the words up to " << w.y + w.height;
    }
    window->close();
    gui->removeChild(window, true);
}

TEST_F(FightResults, TheDelayKeepsTheWindowClosedForItsTicks) {
    auto window = GUIFightResults::create();
    gui->addChild(window, 2.f);
    // 0.75 seconds at 60 steps a second are 45 steps. After 44 the window must still be closed.
    window->showResult(record(object({{"fightId", "a"}})), 0.75);
    for (int k = 0; k < 44; ++k) window->update(1.f / 60);
    EXPECT_FALSE(window->isOpen());
    // Two steps and not one, because a float sum of sixtieths need not reach 0.75 exactly at the
    // 45th.
    for (int k = 0; k < 2; ++k) window->update(1.f / 60);
    EXPECT_TRUE(window->isOpen());
    window->close();
    gui->removeChild(window, true);
}

TEST_F(FightResults, ClosingTheHeldFightEndsItAndAnOlderOneDoesNot) {
    auto window = GUIFightResults::create();
    gui->addChild(window, 2.f);
    // This id differs from that of the held fight, so closing must not end anything.
    window->showResult(record(object({{"fightId", "older"}})), 0);
    window->close();
    // Events wait in the queue until flushed. Without this an empty list would only show that
    // nothing had been delivered yet.
    Model::getInstance()->flush();
    EXPECT_TRUE(bus.ids.empty());
    window->showResult(record(object({{"fightId", ""}})), 0);
    window->close();
    Model::getInstance()->flush();
    // Exactly one event, which also shows that the earlier close added none.
    EXPECT_EQ(bus.ids, (std::vector<int>{BusEvent::kFightOverReconnected}));
    gui->removeChild(window, true);
}

TEST_F(FightResults, CarcassesLeftMakeTheCloseButtonWarn) {
    auto window = GUIFightResults::create();
    gui->addChild(window, 2.f);
    // One carcass is still uncut, and that is what makes the close button ask first.
    window->showResult(record(object({{"fightId", "a"}, {"skinnerProducts", object({{"1", kBearTpl}})}})), 0);
    window->onWidgetEvent(window->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(alerts.size(), 1u);
    // The alert only asks; the window stays until the player answers.
    EXPECT_TRUE(window->isOpen());
    ASSERT_EQ(alertButtons.size(), 2u);
    EXPECT_EQ(alertButtons.front().text, "Вернуться");
    // The tags tell the answers apart: 0 for going back to the window, the other for closing it in
    // spite of the carcasses.
    EXPECT_EQ(alertButtons.front().tag, 0);
    EXPECT_EQ(alertButtons.back().text, "Закрыть");
    EXPECT_EQ(alertButtons.back().style, "Red");
    EXPECT_EQ(alertButtons.back().tag, -159);
    // The Escape key goes the same way as the button, so it raises a second alert.
    window->onEscapeKey();
    EXPECT_EQ(alerts.size(), 2u);
    // Closing by the method itself does not ask, so the test can finish without answering the
    // alert.
    window->close();
    gui->removeChild(window, true);
}

TEST_F(FightResults, TheStatisticsPageEncodesTheFightIdBeforeTheQuery) {
    constexpr PropertyBag::Field kFightResultUri = 43;
    // In this address the id is part of the path, where a bare slash would split it, so the space
    // becomes %20 and the slash %2F.
    EXPECT_EQ(linkResultUrl(kFightResultUri, "a b/c"), "fight/a%20b%2Fc");
    World::getInstance()->setSettings(readSettings(object({{"fightResultURI", "fight.php?id=%s"}})));
    // Here the %s stands after the question mark, and the id goes in unchanged, space included.
    EXPECT_EQ(linkResultUrl(kFightResultUri, "a b"), "fight.php?id=a b");
}

}  // namespace
}  // namespace qm::test
