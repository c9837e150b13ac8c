// The battleground blocks: the plain block's lines, countdown and buttons, the sign button, the
// bid block's bids and raises, the team block's rows; none of them changes its view on a click.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/GUIBgBidBlock.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/arena/GUIBgTeamBlock.h"
#include "modules/arena/tests/ArenaTestSupport.h"
#include "modules/main_screen/ActionPointer.h"

namespace qm::test {
namespace {

// Drives the three battleground blocks and the sign button without a server. A test stores a queue
// record, builds a block over it, and calls refresh to reread the data or setJoined to switch
// between the join and leave views. Clicks go straight into the event handler, and their results
// are read from the captured messages and alerts. Since a click changes no view, tests play the
// server's answer themselves by storing a new record and calling setJoined.
class BgBlocks : public ArenaTest {
protected:
    // Each template isolates one rule: 101 has three level groups, 102 splits counts by kind, 103
    // and 107 take bids in different money types, 104 has teams and a gap between levels 10 and
    // 20, 105 is an instance, 106 is a dice game with bids, and 108 is not available here. Team 4
    // belongs to 108, so it must not appear among the rows of 104.
    void SetUp() override {
        ArenaTest::SetUp();
        setTemplates({
            object({{"id", 101}, {"title", "Дуэль"}, {"levelGroups", object({{"1", 10}, {"11", 20}, {"21", 30}})}}),
            object({{"id", 102}, {"title", "Стенка"}, {"kind", true}, {"levelGroups", object({{"1", 20}})}}),
            object({{"id", 103}, {"title", "Турнир"}, {"minBid", 500}, {"minBidStep", 100}, {"maxTeamSize", 10},
                    {"minBidMoneyType", 1}, {"levelGroups", object({{"1", 20}})}}),
            object({{"id", 104}, {"title", "Командный"}, {"levelGroups", object({{"1", 10}, {"20", 29}})}}),
            object({{"id", 105}, {"title", "Логово"}, {"instanceTplId", 1}}),
            object({{"id", 106}, {"title", "Кости"}, {"minBid", 300}, {"minBidStep", 50}, {"diceTplId", 1}}),
            object({{"id", 107}, {"title", "Кристаллы"}, {"minBid", 500}, {"minBidStep", 100}, {"minBidMoneyType", 2}}),
            object({{"id", 108}, {"title", "Скоро"}, {"notAvailableMobile", true}, {"minBid", 100},
                    {"levelGroups", object({{"1", 20}})}}),
        });
        setTeams({{1, 104, "Красные"}, {2, 104, "Синие"}, {3, 104, "Зелёные"}, {4, 108, "Одни"}});
    }
    // Construction alone is not enough: setup must run before a test reads the child widgets. The
    // queue record has to be stored earlier, because the tests check the block's lines right after
    // this call.
    template <class B>
    std::shared_ptr<B> block(int queueId) {
        auto b = make<B>(700, queueId);
        b->setup();
        return b;
    }
    // Delivers the click directly to the target's handler, so visibility and position of the
    // sender play no part. The id tells the raise arrows apart; other buttons are recognised with
    // the default 0.
    void click(GUIWidget& target, GUIWidget& sender, int id = 0) {
        target.onWidgetEvent(&sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // A missing view gives "-", so it can't be mistaken for a view whose text is empty.
    static std::string text(const std::shared_ptr<GUICustomRichTextView>& view) { return view ? view->getText() : "-"; }
};

// ---- the plain block and the sign button ----

TEST_F(BgBlocks, CountdownColourAndRewrites) {
    // Seconds are cut down, not rounded: 10.9 left shows as 10. The colour follows the whole
    // seconds, red at 10 and brown at 11.
    storeQueue(object({{"id", 11}, {"queueTplId", 101}, {"startTime", kNow + 10.9}}));
    auto b = block<GUIBgInstanceBlock>(11);
    EXPECT_FALSE(b->getStatusText()->isVisible());
    b->setJoined(true, 0);
    EXPECT_TRUE(b->getStatusText()->isVisible());
    EXPECT_NE(text(b->getStatusText()).find("10 сек., 0xA80000"), std::string::npos) << text(b->getStatusText());
    // Within the same second the line is not written again; setJoined writes it at once.
    b->getStatusText()->setText("x");
    // 10.4 seconds are left now, still 10 whole ones, so the marker "x" survives the update.
    setServerTime(kNow + 0.5);
    b->update(0.f);
    EXPECT_EQ(text(b->getStatusText()), "x");
    b->setJoined(true, 0);
    EXPECT_NE(text(b->getStatusText()), "x");

    // The old record is removed first, so the same queue id leads to the new start time. The
    // existing block picks it up at the next setJoined.
    user()->getData().m_queues.clear();
    setServerTime(kNow);
    storeQueue(object({{"id", 11}, {"queueTplId", 101}, {"startTime", kNow + 11.0}}));
    b->setJoined(true, 0);
    EXPECT_NE(text(b->getStatusText()).find("11 сек., 0x4F321E"), std::string::npos) << text(b->getStatusText());
    // Exactly 10 seconds remain, so this update crosses the colour limit as well as writing a new
    // second.
    setServerTime(kNow + 1.0);
    b->update(0.f);
    EXPECT_NE(text(b->getStatusText()).find("10 сек., 0xA80000"), std::string::npos) << text(b->getStatusText());
}

TEST_F(BgBlocks, PlainBlockLinesAndButtons) {
    user()->getData().m_level = 25;
    // Level 25 lies in the group 21 to 30, and the counts are keyed by the group's first level, so
    // key 21 gives 3 players.
    storeQueue(object({{"id", 11}, {"queueTplId", 101}, {"info", object({{"21", 3}})}}));
    auto b = block<GUIBgInstanceBlock>(11);
    EXPECT_EQ(b->getJoinButton()->getName(), "button_queue_join");
    EXPECT_EQ(b->getLeaveButton()->getName(), "button_queue_leave");
    EXPECT_EQ(b->getJoinButton()->getCaption()->getText(), "Встать в очередь \"Дуэль\"");
    EXPECT_EQ(b->getLeaveButton()->getCaption()->getText(), "Выйти из очереди \"Дуэль\"");
    EXPECT_TRUE(b->getJoinButton()->isVisible());
    EXPECT_FALSE(b->getLeaveButton()->isVisible());
    EXPECT_EQ(text(b->getLevelText()), "Уровневая группа <b>{sys 21, 0x4F321E}</b> - <b>{sys 30, 0x4F321E}</b>");
    EXPECT_EQ(text(b->getCountText()), "В очереди 3");
    EXPECT_EQ(text(b->getStatusText()), "Идет поиск соперников");
    // Level 35 is above the last group. With no group there is no range to show and no count to
    // look up, so the level line is empty and the queue reads as empty. The new level shows after
    // refresh.
    user()->getData().m_level = 35;
    b->refresh();
    EXPECT_EQ(text(b->getLevelText()), "");
    EXPECT_EQ(text(b->getCountText()), "В очереди никого");

    // A click only sends: the view follows setJoined.
    click(*b, *b->getJoinButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(lastSent().get("cmd").toString(), "queueJoin");
    // Joining names the template, 101, while leaving below names the queue, 11. Mixing up the two
    // ids would address the wrong object.
    EXPECT_EQ(lastSent().get("queueTplId").toInt(), 101);
    // The plain block leaves out team and bid entirely instead of sending zeros.
    EXPECT_FALSE(lastSent().hasKey("team"));
    EXPECT_FALSE(lastSent().hasKey("bid"));
    EXPECT_TRUE(b->getJoinButton()->isVisible());
    b->setJoined(true, 0);
    EXPECT_FALSE(b->getJoinButton()->isVisible());
    EXPECT_TRUE(b->getLeaveButton()->isVisible());
    click(*b, *b->getLeaveButton());
    EXPECT_EQ(lastSent().get("cmd").toString(), "queueDecline");
    EXPECT_EQ(lastSent().get("id").toInt(), 11);
}

TEST_F(BgBlocks, InstanceQueueJoinedShowsLevelWithoutStatus) {
    user()->getData().m_level = 7;
    // An instance has no level groups, so its counts are keyed by the player's own level: level 7
    // finds 2 players.
    storeQueue(object({{"id", 15}, {"queueTplId", 105}, {"startTime", kNow + 30}, {"info", object({{"7", 2}})}}));
    auto b = block<GUIBgInstanceBlock>(15);
    EXPECT_TRUE(b->isInstance());
    b->setJoined(true, 0);
    EXPECT_TRUE(b->getCountText()->isVisible());
    EXPECT_EQ(text(b->getCountText()), "В очереди 2");
    EXPECT_TRUE(b->getLevelText()->isVisible());
    EXPECT_EQ(text(b->getLevelText()), "Уровень <b>{sys 7, 0x4F321E}</b>");
    EXPECT_TRUE(b->getLeaveButton()->isVisible());
    EXPECT_FALSE(b->getStatusText()->isVisible());
    // The marker shows that update skips the countdown, though the record has a start time and the
    // block is joined.
    b->getStatusText()->setText("x");
    b->update(0.f);
    EXPECT_EQ(text(b->getStatusText()), "x");  // no countdown
}

TEST_F(BgBlocks, KindSplitCountLine) {
    // Only kind 1 has a count in group 1. The other kind is missing from the record and must show
    // as 0.
    storeQueue(object({{"id", 12}, {"queueTplId", 102}, {"kindInfo", object({{"1", object({{"1", 7}})}})}}));
    auto b = block<GUIBgInstanceBlock>(12);
    EXPECT_EQ(text(b->getCountText()),
              "В очереди <b>{sys Империя Садар, 0xA40001}: 7</b> / <b>{sys Союз Валор, 0x385D83} 0</b>");
    user()->getData().m_queues.clear();
    storeQueue(object({{"id", 12}, {"queueTplId", 102}}));
    b->refresh();
    // Without kindInfo the line falls back to the common text for an empty queue, not to two
    // zeros.
    EXPECT_EQ(text(b->getCountText()), "В очереди никого");
}

TEST_F(BgBlocks, NotAvailableShowsNoControlInAnyBlock) {
    storeQueue(object({{"id", 18}, {"queueTplId", 108}}));
    auto plain = block<GUIBgInstanceBlock>(18);
    auto bid = block<GUIBgBidBlock>(18);
    auto team = block<GUIBgTeamBlock>(18);
    // Going out, in and out again checks both directions: neither joining nor leaving may bring
    // back a control that the template's notAvailableMobile flag hides. Team 4 is the one team of
    // this template, so the team block has a row to check.
    for (bool joined : {false, true, false}) {
        plain->setJoined(joined, 4);
        bid->setJoined(joined, 4);
        team->setJoined(joined, 4);
        EXPECT_FALSE(plain->getJoinButton()->isVisible());
        EXPECT_FALSE(plain->getLeaveButton()->isVisible());
        EXPECT_FALSE(bid->getJoinRow()->isVisible());
        EXPECT_FALSE(bid->getBidPanel()->isVisible());
        // Stops the test here if the row is missing, before rows[0] is indexed.
        ASSERT_EQ(team->getRows().size(), 1u);
        EXPECT_FALSE(team->getRows()[0]->getJoinButton()->isVisible());
        EXPECT_FALSE(team->getRows()[0]->getLeaveButton()->isVisible());
    }
}

TEST_F(BgBlocks, TargetPointerAndReset) {
    storeQueue(object({{"id", 11}, {"queueTplId", 101}}));
    auto b = block<GUIBgInstanceBlock>(11);
    TargetObjectVO target;
    // The target may list several ids; it is enough that this queue's 11 is among them.
    target.setIds({3, 11});
    b->setTargetObject(target);
    b->applyTarget();
    EXPECT_TRUE(b->getPointer()->isVisible());
    EXPECT_TRUE(b->getPointer()->isAnimating());
    b->setJoined(true, 0);
    EXPECT_FALSE(b->getPointer()->isVisible());
    // The target outlives joining: the pointer comes back on leaving without another applyTarget.
    b->setJoined(false, 0);
    EXPECT_TRUE(b->getPointer()->isVisible());
    // Reset forgets the target together with the queue, so applyTarget afterwards has nothing to
    // point at. It also empties the lines and hides the join button.
    b->reset();
    b->applyTarget();
    EXPECT_FALSE(b->getPointer()->isVisible());
    EXPECT_EQ(b->getQueueId(), 0);
    EXPECT_EQ(text(b->getCountText()), "");
    EXPECT_FALSE(b->getJoinButton()->isVisible());
}

TEST_F(BgBlocks, SignButtonOfWidthZeroFollowsItsCaption) {
    // Width 0 asks the button to take its width from the caption plus the left and right borders
    // of the background. A non-zero width, such as 300 below, is kept as given.
    auto button = make<GUISignButton>("Green", 0);
    button->setCaption("Очень длинная надпись на кнопке, которая не помещается");
    button->update(0.f);
    const auto bg = button->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(button->getHeight(), bg->getBordersHeight());
    EXPECT_GT(button->getCaption()->getWidth(), 100);
    EXPECT_EQ(button->getWidth(), button->getCaption()->getWidth() + bg->getLeftBorder() + bg->getRightBorder());
    // Pressing darkens the background by its colour, 255 to 192 in the red channel, and release
    // must restore the full value.
    button->setPressed(true);
    EXPECT_EQ(bg->getColor().r, 192);
    button->setPressed(false);
    EXPECT_EQ(bg->getColor().r, 255);
    auto red = make<GUISignButton>("Red", 300);
    EXPECT_EQ(red->getWidth(), 300);
    EXPECT_EQ(red->getCaption()->currentStyle().m_color.g, 255);
    EXPECT_EQ(red->getCaption()->currentStyle().m_hAlign, 2);
}

// ---- the bid block ----

TEST_F(BgBlocks, BidJoinRaiseAndArrows) {
    storeQueue(object({{"id", 13}, {"queueTplId", 103}}));
    auto b = block<GUIBgBidBlock>(13);
    EXPECT_TRUE(b->getJoinRow()->isVisible());
    EXPECT_FALSE(b->getBidPanel()->isVisible());
    // The first bid is the template's minBid, 500. The caption shows it and the click sends the
    // same amount.
    EXPECT_EQ(b->getJoinButton()->getCaption()->getText(), "Встать в очередь \"Турнир\"{money 500}");
    click(*b, *b->getJoinButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(lastSent().get("queueTplId").toInt(), 103);
    EXPECT_EQ(lastSent().get("bid").toInt(), 500);
    EXPECT_FALSE(lastSent().hasKey("team"));
    EXPECT_TRUE(b->getJoinRow()->isVisible());  // the server decides

    // Stands in for the server's answer: the record now carries the player's bid. Both calls below
    // are needed, refresh to read the bids and setJoined to swap the join row for the bid panel.
    storeQueue(object({{"id", 13}, {"queueTplId", 103}, {"bid", 500}, {"place", 1}, {"totalBid", 500},
                       {"stableBid", 500}}),
               true);
    b->refresh();
    b->setJoined(true, 0);
    EXPECT_TRUE(b->getBidPanel()->isVisible());
    EXPECT_FALSE(b->getJoinRow()->isVisible());
    EXPECT_EQ(b->getMyBidMoney()->getMoney(), 500);
    EXPECT_EQ(b->getTotalBidMoney()->getMoney(), 500);
    // The smallest raise is the standing bid plus minBidStep: 500 + 100 = 600. Each arrow click
    // moves the amount by one step of 100.
    EXPECT_EQ(b->getRaiseAmount(), 600);
    click(*b, *b->getUpArrow(), GUIBgBidBlock::kRaiseUp);
    EXPECT_EQ(b->getRaiseAmount(), 700);
    click(*b, *b->getDownArrow(), GUIBgBidBlock::kRaiseDown);
    EXPECT_EQ(b->getRaiseAmount(), 600);
    // Already at the smallest raise, the down arrow changes nothing, so the amount can't drop to
    // the standing bid.
    click(*b, *b->getDownArrow(), GUIBgBidBlock::kRaiseDown);
    EXPECT_EQ(b->getRaiseAmount(), 600);
    click(*b, *b->getUpArrow(), GUIBgBidBlock::kRaiseUp);
    sent.clear();
    click(*b, *b->getRaiseButton());
    ASSERT_EQ(sent.size(), 1u);
    // The message carries the whole new bid, 700, not the 200 added to it.
    EXPECT_EQ(lastSent().get("bid").toInt(), 700);
    b->refresh();
    EXPECT_EQ(b->getRaiseAmount(), 600);  // every refresh starts from the smallest bid
}

TEST_F(BgBlocks, BidAboveTheMoneyAlertsAndSendsNothing) {
    // A raise costs its difference to the standing bid: 200 of 250 is paid, 300 is not.
    user()->getData().m_money = 250;
    storeQueue(object({{"id", 13}, {"queueTplId", 103}, {"bid", 500}}), true);
    auto b = block<GUIBgBidBlock>(13);
    b->setJoined(true, 0);
    // One step up from 600 gives 700, which costs 700 - 500 = 200 and fits into 250.
    click(*b, *b->getUpArrow(), GUIBgBidBlock::kRaiseUp);
    click(*b, *b->getRaiseButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(lastSent().get("bid").toInt(), 700);
    EXPECT_TRUE(alerts.empty());
    sent.clear();
    // The stored bid is still 500 and nothing was refreshed, so the amount goes on from 700 to
    // 800. That costs 300, more than the 250 at hand, and the alert offers the bank instead of
    // sending.
    click(*b, *b->getUpArrow(), GUIBgBidBlock::kRaiseUp);
    click(*b, *b->getRaiseButton());
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Сражение");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Закрыть");
    EXPECT_EQ(alerts[0].buttons.front().tag, -255);
    EXPECT_EQ(alerts[0].buttons.back().text, "Банк");
    EXPECT_EQ(alerts[0].buttons.back().tag, -63);
    alerts.clear();
    // placeBid takes the template id and checks the amount itself: 550 is below the smallest raise
    // of 600. The cost of 50 would be covered, so the refusal comes from the minimum, and this
    // alert has no buttons.
    b->placeBid(103, 550);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Ставка слишком мала");
    EXPECT_TRUE(alerts[0].buttons.empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(BgBlocks, RealMoneyBids) {
    // Ordinary money is plentiful on purpose: if the block compared the bid with it, the first
    // click would send.
    user()->getData().m_money = 100000;
    user()->getData().m_real = 400;
    storeQueue(object({{"id", 17}, {"queueTplId", 107}}));
    auto b = block<GUIBgBidBlock>(17);
    EXPECT_TRUE(b->isRealMoney());
    EXPECT_EQ(b->getJoinButton()->getCaption()->getText(), "Встать в очередь \"Кристаллы\"{real 500}");
    click(*b, *b->getJoinButton());
    EXPECT_TRUE(sent.empty());  // compared with the real money
    ASSERT_EQ(alerts.size(), 1u);
    // A balance equal to the bid is enough: 500 pays for 500.
    user()->getData().m_real = 500;
    click(*b, *b->getJoinButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(lastSent().get("bid").toInt(), 500);
}

TEST_F(BgBlocks, PlaceLine) {
    // The limit is the template's maxTeamSize of 10, and it is inclusive: place 10 gets into the
    // battle, place 11 does not.
    for (const auto& [place, expected] : std::vector<std::pair<int, std::string>>{
             {10, "<b>{sys 10, 0x006600}</b> {sys (Вы проходите в бой), 0x006600}"},
             {11, "<b>{sys 11, 0xB10000}</b> {sys (Вы не проходите в бой), 0xB10000}"}}) {
        // Both passes use queue id 13, so the earlier record is dropped before the next place is
        // stored.
        user()->getData().m_queues.clear();
        storeQueue(object({{"id", 13}, {"queueTplId", 103}, {"place", place}, {"bid", 500}}), true);
        auto b = block<GUIBgBidBlock>(13);
        EXPECT_EQ(b->getPlaceText(), expected);
        EXPECT_EQ(text(b->getPlaceTextView()), expected);
    }
}

TEST_F(BgBlocks, DiceBidHasNoRaiseArrowsOrPlace) {
    storeQueue(object({{"id", 16}, {"queueTplId", 106}, {"bid", 300}, {"totalBid", 900}}), true);
    auto b = block<GUIBgBidBlock>(16);
    // For a dice template these widgets are never created, so code that handles the bid block must
    // expect null here.
    EXPECT_EQ(b->getRaiseButton(), nullptr);
    EXPECT_EQ(b->getUpArrow(), nullptr);
    EXPECT_EQ(b->getDownArrow(), nullptr);
    EXPECT_EQ(b->getPlaceTextView(), nullptr);
    EXPECT_EQ(b->getStableBidMoney(), nullptr);
    b->setJoined(true, 0);
    EXPECT_EQ(b->getTotalBidMoney()->getMoney(), 900);
    // Reset clears the amounts and the count line but leaves the choice between join row and bid
    // panel to the next setJoined.
    b->reset();
    EXPECT_EQ(b->getTotalBidMoney()->getMoney(), 0);
    EXPECT_EQ(text(b->getCountText()), "");
    EXPECT_TRUE(b->getBidPanel()->isVisible());  // left as it was
}

// ---- the team block ----

TEST_F(BgBlocks, TeamRowsFollowTheJoinedTeam) {
    // Counts sit under the level group's first level and then the team id: in the group from level
    // 20, team 1 has 3 players and team 2 has no entry.
    storeQueue(object({{"id", 14},
                       {"queueTplId", 104},
                       {"teamInfo", object({{"20", object({{"1", 3}})}})},
                       {"startTime", kNow + 40}}));
    auto b = block<GUIBgTeamBlock>(14);
    // This copy keeps the row objects made by setup. The checks after setJoined and refresh still
    // use it, so both must update the existing rows and not replace them.
    const auto rows = b->getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->getTitleLabel()->getText(), "Красные");
    EXPECT_EQ(rows[1]->getTitleLabel()->getText(), "Синие");
    for (const auto& row : rows) {
        EXPECT_TRUE(row->getJoinButton()->isVisible());
        EXPECT_FALSE(row->getCountLabel()->isVisible());
    }
    EXPECT_FALSE(b->getGroupText()->isVisible());
    // Only the row of team 2 swaps join for leave; the others keep their join buttons. The counts
    // and the group line appear for the whole block once any team is joined.
    b->setJoined(true, 2);
    EXPECT_TRUE(rows[0]->getJoinButton()->isVisible());
    EXPECT_FALSE(rows[1]->getJoinButton()->isVisible());
    EXPECT_TRUE(rows[1]->getLeaveButton()->isVisible());
    EXPECT_TRUE(rows[2]->getJoinButton()->isVisible());
    for (const auto& row : rows) EXPECT_TRUE(row->getCountLabel()->isVisible());
    // Level 25 falls into the group 20 to 29, so refresh finds the counts stored under 20. The
    // missing entry for team 2 reads as an empty queue.
    user()->getData().m_level = 25;
    b->refresh();
    EXPECT_EQ(rows[0]->getCountLabel()->getText(), "В очереди 3");
    EXPECT_EQ(rows[1]->getCountLabel()->getText(), "В очереди никого");
    EXPECT_EQ(text(b->getGroupText()), "Уровневая группа <b>{sys 20, 0x4F321E}</b> - <b>{sys 29, 0x4F321E}</b>");
    EXPECT_NE(text(b->getStatusText()).find("40 сек."), std::string::npos);

    // The rows send; the view waits for setJoined.
    click(*rows[0], *rows[0]->getJoinButton());
    EXPECT_EQ(lastSent().get("queueTplId").toInt(), 104);
    EXPECT_EQ(lastSent().get("team").toInt(), 1);
    EXPECT_FALSE(lastSent().hasKey("bid"));
    click(*rows[1], *rows[1]->getLeaveButton());
    EXPECT_EQ(lastSent().get("cmd").toString(), "queueDecline");
    EXPECT_EQ(lastSent().get("id").toInt(), 14);
    EXPECT_TRUE(rows[1]->getLeaveButton()->isVisible());
}

TEST_F(BgBlocks, TeamGroupLineWithoutCounts) {
    storeQueue(object({{"id", 14}, {"queueTplId", 104}}));
    auto b = block<GUIBgTeamBlock>(14);
    b->setJoined(true, 1);
    // With no teamInfo in the record, both ends of the group show as 0, and the line is still
    // written.
    EXPECT_EQ(text(b->getGroupText()), "Уровневая группа <b>{sys 0, 0x4F321E}</b> - <b>{sys 0, 0x4F321E}</b>");
    EXPECT_EQ(text(b->getStatusText()), "Идет поиск соперников");
}

TEST_F(BgBlocks, TeamTargetPointsEveryRowUntilJoined) {
    storeQueue(object({{"id", 14}, {"queueTplId", 104}}));
    auto b = block<GUIBgTeamBlock>(14);
    TargetObjectVO target;
    // A single id works as a target just like the list used for the plain block.
    target.setId(14);
    b->setTargetObject(target);
    b->applyTarget();
    for (const auto& row : b->getRows()) EXPECT_TRUE(row->getPointer()->isVisible());
    // Joining one team hides the pointer on every row, not just on the row of team 3.
    b->setJoined(true, 3);
    for (const auto& row : b->getRows()) EXPECT_FALSE(row->getPointer()->isVisible());
    // Unlike the amounts in the bid block, the rows are removed altogether, so row pointers must
    // be fetched again after a reset.
    b->reset();
    EXPECT_TRUE(b->getRows().empty());
}

}  // namespace
}  // namespace qm::test
