// Server numbers at the ends of int meeting one another: each replay hands its records to their
// readers (the tables through the loader's own readers, the player's state and the replies through
// CommandSender::onResponse), opens the window or widget that adds, subtracts or multiplies them and
// draws it. The test build's sanitizers halt the process on a signed overflow; each replay also
// checks what the window then shows: the result clamped into int.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/EventParams.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/arena/GUIBgBidBlock.h"
#include "modules/bank/GUIMobilePaymentItem.h"
#include "modules/clans/GUIInfoPage.h"
#include "modules/fight_screen/GUIFightAwards.h"
#include "modules/inventory/GUIClanChestPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hostile/tests/ServerReplayTest.h"
#include "modules/tooltips/GUIExpAlt.h"
#include "records/FightResultRecords.h"
#include "records/NpcShopRecords.h"
#include "resources/AmfLoader.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

using core::Amf;
using core::AmfKind;

constexpr int kTpl = 31;    // a stacked item template of weight 1
constexpr int kOffer = 41;  // an offer of the template in purchase group kGroup
constexpr int kGroup = 5;
constexpr int kNpc = 7;
constexpr int kQueue = 13;  // a bid queue of template kQueueTpl
constexpr int kQueueTpl = 103;
constexpr int kHouse = 3;  // the clan's main house

/// The tables the replays store, emptied after each.
const char* const kTables[] = {"itemTpls",     "npcItems",        "npcItemGroups", "ranks", "clanLevels",
                               "clanSettings", "paymentSettings", "queueTpls",     "enum"};

// Each replay runs against a player already in the world. The base class supplies the stopped
// clock, the command sink and the alert observer, and this class adds builders for tables, items
// and replies, and cleans up the shared state the replays write.
class ServerNumberReplays : public ServerReplayTest {
protected:
    void SetUp() override {
        // The base goes first: entering the world uses the screen it sets up, and the commands and
        // alerts of that entry already reach its recorders.
        ServerReplayTest::SetUp();
        enterWorld();
    }
    void TearDown() override {
        // The screen leaves the world before the player, the session and the tables are emptied.
        // The base TearDown comes last, so the send sink and the alert observer stay in place
        // through all these steps.
        gui->setState(MainGUI::kStateTornDown);
        user()->reset("init");
        World::getInstance()->resetSession();
        // The tables sit behind static calls and outlive the fixture, so an empty array is stored
        // over each one. A table newly used by a replay has to be added to kTables, or its records
        // stay for later tests.
        for (const char* key : kTables) AmfLoader::storeTable(key, Amf(AmfKind::Array));
        CommandSender::destroyInstance();
        ServerReplayTest::TearDown();
    }

    /// The table through the loader's reader: records by id.
    static void table(const std::string& key, const std::vector<Amf>& records) {
        // Records are keyed by their id as text, so kTpl lands under "31". Two records with one id
        // would leave just the later one.
        Amf value(AmfKind::Array);
        for (const Amf& record : records) value[record.get("id").toString()] = record;
        AmfLoader::storeTable(key, std::move(value));
    }
    /// A one-record table (settings) through the loader's reader.
    static void record(const std::string& key, Amf value) { AmfLoader::storeTable(key, std::move(value)); }
    // Replays with items call this before they deliver userInfo, because an item names its
    // template just by itemTplId.
    static void stackedTemplate() {
        table("itemTpls",
              {object({{"id", kTpl}, {"title", "Шкура"}, {"price", 20}, {"stacked", true}, {"weight", 1}})});
    }

    // The places object maps a place name to the number of pieces there: {"bag": kMax} is one
    // stack of kMax pieces in the bag.
    static Amf item(const std::string& id, Amf places) {
        return object({{"id", id}, {"itemTplId", kTpl}, {"place", std::move(places)}, {"slot", 0}});
    }
    /// The reply to the last command of that name sent, on the real road.
    void reply(const std::string& name, Amf fields) {
        // The scan runs from the newest command back, since sent carries over from earlier
        // replays. The number is the one-based position plus 100: a match at sent[2] gives 103. A
        // match can't yield 0, so 0 stands for "not found".
        int seq = 0;
        for (std::size_t i = sent.size(); i > 0 && seq == 0; --i)
            if (sent[i - 1].get("cmd").toString() == name) seq = static_cast<int>(i) + 100;
        // A failed ASSERT leaves just this helper, and the calling replay goes on to its next
        // line. The loop at the end of the test sees the fatal failure and stops there.
        ASSERT_NE(seq, 0) << "no " << name << " was sent";
        fields["seq"] = seq;
        fields["time"] = kNow;
        CommandSender::getInstance()->onResponse(fields);
        flush();
    }
    /// The widget drawn alone, at its size within the screen's.
    void draw(GUIWidget& widget) {
        // The update with zero time comes before rendering. A widget of width or height 0 is drawn
        // 1 pixel large, and one larger than the screen is cut to the screen's size.
        widget.update(0.f);
        render(widget, std::clamp(widget.getWidth(), 1, kScreenWidth),
               std::clamp(widget.getHeight(), 1, kScreenHeight));
    }
};

/// The counts shown in a grid's filled cells.
std::vector<int> shownCounts(const GUIItemCells& cells) {
    // Missing and empty cells are skipped, so an empty grid gives an empty vector. Comparing the
    // result with {kMax} therefore also checks that exactly one cell is filled.
    std::vector<int> out;
    for (int k = 0; k < cells.getChildCount(); ++k)
        if (auto cell = cells.getCellAt(k); cell && !cell->isEmpty()) out.push_back(cell->getCount());
    return out;
}

// The name goes into the trace of a failing check, and play holds the whole scenario with its own
// checks.
struct Replay {
    const char* name;
    std::function<void()> play;
};

// Each replay: the server's numbers that meet in one expression, at the ends of int.
TEST_F(ServerNumberReplays, ExtremesThatMeetEndCleanlyAndShowTheClampedResult) {
    const int kMax = INT_MAX, kMin = INT_MIN;
    // Building the list runs nothing: the lambdas capture the fixture and the two limits by
    // reference and are played one by one in the loop below.
    const std::vector<Replay> replays = {
        {"the fight results' drop: the top of int dropped onto a stack at the top of int",
         [&] {
             stackedTemplate();
             deliver({userInfo({{"items", object({{"s", item("s", object({{"bag", kMax}}))}})}})});
             // The bag holds kMax and the drop adds kMax. Their plain sum, 4294967294, does not
             // fit in int, and the cell has to show kMax.
             auto drop = GUIDropAwards::create(
                 1000, FightResultVO(object({{"finish", true}, {"dropItems", object({{"s", kMax}})}})));
             EXPECT_EQ(shownCounts(*drop->getCells()), (std::vector<int>{kMax}));
             // The stack falls to the least int under the open window: nothing of it is shown.
             deliver({event("itemInfo", item("s", object({{"bag", kMin}})))});
             // The event has to be delivered first, so that the rebuild works from the changed
             // stack.
             drop->rebuild();
             EXPECT_TRUE(drop->getEmptyLabel()->isVisible());
             draw(*drop);
         }},
        {"the fight results' drop: the top of int dropped onto a stack that was at the least int",
         [&] {
             stackedTemplate();
             deliver({userInfo({{"items", object({{"s", item("s", object({{"bag", kMin}}))}})}})});
             // The window is created while the stack is at kMin, and the stack jumps to kMax
             // before the rebuild. That is a climb of 4294967295, about twice what int can hold.
             auto drop = GUIDropAwards::create(
                 1000, FightResultVO(object({{"finish", true}, {"dropItems", object({{"s", kMax}})}})));
             deliver({event("itemInfo", item("s", object({{"bag", kMax}})))});
             drop->rebuild();
             EXPECT_EQ(shownCounts(*drop->getCells()), (std::vector<int>{kMax}));
             draw(*drop);
         }},
        {"the clan window: a clan of level the top of int",
         [&] {
             // The table's one level, 5, lies far below the clan's. The next level label has to
             // show that 5, as kMax + 1 has no value in int.
             table("clanLevels", {object({{"id", 1}, {"level", 5}, {"exp", 15000}})});
             deliver({userInfo(
                 {{"clan", object({{"id", 77}, {"title", "Дозор"}, {"level", kMax}, {"exp", kMax}})}})});
             auto page = std::make_shared<GUIInfoPage>(
                 "static/data/gui/clans/tabs/info.png", "",
                 cocos2d::CCSize(Gui::Units::S(1400.f), Gui::Units::S(1000.f)), nullptr);
             page->init();
             EXPECT_EQ(page->getCurrentLevelLabel()->getText(), std::to_string(kMax));
             EXPECT_EQ(page->getNextLevelLabel()->getText(), "5");
             draw(*page);
         }},
        {"a purchase of the top of int in a group bought to the top of int, into a belt of the least size",
         [&] {
             stackedTemplate();
             // With a price of 0 the cost is 0 for any count, so money does not stand in the way
             // of buying kMax pieces.
             table("npcItems", {object({{"id", kOffer},
                                        {"npcId", kNpc},
                                        {"itemTplId", kTpl},
                                        {"price", 0},
                                        {"npcItemGroupId", kGroup}})});
             table("npcItemGroups", {object({{"id", kGroup}, {"maxCnt", 10}})});
             // The skills given here replace the default ones of userInfo, so beltSize is kMin
             // instead of 40. The belt already holds 3 pieces, and kMin - 3 would fall below int.
             deliver({userInfo({{"npcItemGroups", object({{std::to_string(kGroup), kMax}})},
                                {"skills", object({{"beltSize", kMin}, {"moroksBeltSize", 10}})},
                                {"items", object({{"b", item("b", object({{"belt", 3}}))}})}})});
             ASSERT_TRUE(gui->getBottomPanel());
             gui->getBottomPanel()->refreshBelts(false);
             const NpcItem* offer = World::getInstance()->getNpcItem(kOffer);
             ASSERT_NE(offer, nullptr);
             // The line carries a plain pointer to the offer, so the npcItems table must not be
             // stored anew while the purchase is under way.
             ASSERT_TRUE(user()->purchase({PurchaseLine{offer, kMax}}, "", "belt"));
             // The purchase must have sent processStore by now, as reply() looks it up among the
             // sent commands.
             reply("processStore", object({{"status", true}}));
             // The group stood at kMax before the purchase, and another kMax leaves it there.
             EXPECT_EQ(user()->getPurchasesMade(*offer), kMax);
             ASSERT_FALSE(alerts.empty()) << "a belt of the least size has no room";
             EXPECT_NE(alerts.back().find("Недостаточно места"), std::string::npos) << alerts.back();
         }},
        {"the count picker: the top of int pieces at a price of the top of int",
         [&] {
             record("enum", object({{"moneyType", object({{"game", 1}, {"real", 2}})}}));
             auto count = GUIItemCount::create(400);
             // The product of kMax and kMax is 4611686014132420609, which has to end as kMax in
             // the money widget.
             count->setup(false, kMax, false, 1, 0, kMax, false, 0);
             ASSERT_TRUE(count->getMoney());
             EXPECT_EQ(count->getMoney()->getMoney(), kMax);
             // The same widget is set up again with kMin. The product is now hugely negative, and
             // the shown total has to rise to 1 instead of ending at kMin.
             count->setup(false, kMin, false, 1, 0, kMax, false, 0);
             EXPECT_EQ(count->getMoney()->getMoney(), 1) << "a total below 2 shows 1";
             draw(*count);
         }},
        {"a mobile payment of the top of int in gold, and a typed one from the top of int",
         [&] {
             auto fixed =
                 std::make_shared<GUIMobilePaymentItem>(kMax, 900, 1001, 1, true, 1.0, 0.0, "%s", false, "");
             fixed->init();
             EXPECT_EQ(fixed->getAmount(), kMax);
             draw(*fixed);
             // The item built with -1 takes its starting amount from fixUserPayment, so the record
             // is stored before the item is made.
             record("paymentSettings", object({{"fixUserPayment", kMax}}));
             auto typed =
                 std::make_shared<GUIMobilePaymentItem>(-1, 900, 1001, 1, true, 1.0, 0.0, "%s", false, "");
             typed->init();
             EXPECT_EQ(typed->getAmount(), kMax);
             draw(*typed);
         }},
        {"the rank tooltip: honor from the least int to the top of int, the player's at the least int",
         [&] {
             // The two ranks lie 4294967295 honor apart, more than int holds. The player stands
             // exactly on the lower one, so the bar has to show 0 percent.
             table("ranks", {object({{"id", 1}, {"rank", 1}, {"honor", kMin}, {"title", "Рекрут"}}),
                             object({{"id", 2}, {"rank", 2}, {"honor", kMax}, {"title", "Воин"}})});
             deliver({userInfo({{"rank", 1}, {"honor", kMin}})});
             auto alt = std::make_shared<GUIExpAlt>(EventParams{{"type", std::string("rank")}});
             alt->init();
             EXPECT_EQ(alt->getBar()->getPercent(), 0);
             EXPECT_NE(alt->getText()->getText().find(std::to_string(kMax)), std::string::npos)
                 << alt->getText()->getText();
             draw(*alt);
             // A rank at the top of int has no next one.
             table("ranks", {object({{"id", kMax}, {"rank", 1}, {"honor", 0}, {"title", "Рекрут"}})});
             deliver({userInfo({{"rank", kMax}, {"honor", kMax}})});
             // Nothing is expected of the text here. The replay passes if building and drawing the
             // tooltip get through with a rank id whose successor, kMax + 1, does not fit in int.
             auto last = std::make_shared<GUIExpAlt>(EventParams{{"type", std::string("rank")}});
             last->init();
             draw(*last);
         }},
        {"the clan chest: a monthly limit of the top of int after a deposit of the least int",
         [&] {
             record("clanSettings", object({{"mainHouseId", kHouse}, {"limitsRealMoney", kMax}}));
             // The deposit of kMin is filed under money type 2. Taking it from the limit of kMax
             // gives 4294967295, and the limit text has to show kMax.
             deliver(
                 {userInfo({{"clan", object({{"id", 77},
                                             {"title", "Дозор"},
                                             {"level", 2},
                                             {"limits", object({{"money", object({{"2", kMin}})}})}})}})});
             auto panel = std::make_shared<GUIClanChestPanel>(560, 500);
             panel->init();
             gui->addChild(panel, 5.f, 0);
             panel->setup(kHouse, false);
             EXPECT_NE(panel->getLimitString().find("{real " + std::to_string(kMax) + "}"), std::string::npos)
                 << panel->getLimitString();
             draw(*panel);
             // The panel was added to the shared screen, so it is taken off again before the next
             // replay.
             gui->removeChild(panel, true);
         }},
        {"the bid raise: a bid at the top of int raised by a step of the top of int, then lowered",
         [&] {
             table("queueTpls", {object({{"id", kQueueTpl},
                                         {"title", "Турнир"},
                                         {"minBid", 500},
                                         {"minBidStep", kMax},
                                         {"minBidMoneyType", 1},
                                         {"levelGroups", object({{"1", 20}})}})});
             Amf queue = object({{"id", kQueue},
                                 {"queueTplId", kQueueTpl},
                                 {"bid", kMax},
                                 {"place", 1},
                                 {"totalBid", kMax},
                                 {"stableBid", kMax}});
             // The same record goes out under both event names, and the block is built after it
             // has been read.
             deliver({event("queueInfo", queue), event("queueUpdated", queue)});
             auto block = std::make_shared<GUIBgBidBlock>(700, kQueue);
             block->init();
             block->setup();
             block->setJoined(true, 0);
             EXPECT_EQ(block->getRaiseAmount(), kMax);
             // The click is handed straight to the handler, with no touch simulated. One step up
             // from kMax would be 4294967294, so the amount has to stay at kMax.
             block->onWidgetEvent(block->getUpArrow().get(), GUIBgBidBlock::kRaiseUp, GUIWidget::kUiClicked,
                                  UiEventPoint{});
             EXPECT_EQ(block->getRaiseAmount(), kMax);
             draw(*block);
             // A standing bid of the least int: the raise to the top of int costs more than any money.
             queue["bid"] = kMin;
             // From a standing bid of kMin up to kMax the difference is 4294967295, which has to
             // end in the alert for lack of money.
             deliver({event("queueInfo", queue), event("queueUpdated", queue)});
             block->refresh();
             block->setJoined(true, 0);
             block->onWidgetEvent(block->getUpArrow().get(), GUIBgBidBlock::kRaiseUp, GUIWidget::kUiClicked,
                                  UiEventPoint{});
             ASSERT_TRUE(block->getRaiseButton());
             // Clearing the list here makes the emptiness check below speak for the click on the
             // raise button alone.
             sent.clear();
             block->onWidgetEvent(block->getRaiseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
             EXPECT_TRUE(sent.empty()) << "no join is sent";
             ASSERT_FALSE(alerts.empty());
             EXPECT_NE(alerts.back().find("Недостаточно денег"), std::string::npos) << alerts.back();
         }},
        {"a collection cell of the professions: stacks at the top of int in the bag and the collections",
         [&] {
             stackedTemplate();
             // One item lies in two places with kMax pieces in each. Together they make
             // 4294967294, and the cell has to show kMax.
             deliver({userInfo(
                 {{"items", object({{"c", item("c", object({{"bag", kMax}, {"collections", kMax}}))}})}})});
             auto cell = GUICellForCollections::create(kTpl, 1, 0.f, "professions",
                                                       "static/data/gui/bottom/bottom_cell.png", false);
             cell->refresh();
             EXPECT_EQ(cell->getCount(), kMax);
             draw(*cell);
         }},
    };
    for (const Replay& replay : replays) {
        // The name is attached to each failure inside the replay, as they all share one test.
        SCOPED_TRACE(replay.name);
        replay.play();
        // An ASSERT inside a replay leaves just its lambda, so the fatal failure is looked up here
        // and ends the test. Failed EXPECTs let the next replay run. TearDown still cleans up
        // after this early return.
        if (::testing::Test::HasFatalFailure()) return;
        // The next replay starts from a fresh player and empty tables.
        alerts.clear();
        user()->reset("init");
        for (const char* key : kTables) AmfLoader::storeTable(key, Amf(AmfKind::Array));
        // Events queued by the reset are handled now, so they don't reach the widgets of the next
        // replay.
        flush();
    }
}

}  // namespace
}  // namespace qm::test
