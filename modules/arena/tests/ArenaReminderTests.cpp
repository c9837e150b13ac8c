// The arena reminder on the server clock: when the question opens, the automatic decline, the
// suppression by the global settings, a start too near to ask, and the followed queue's choice.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "modules/arena/GUIArenaReminder.h"
#include "modules/arena/tests/ArenaTestSupport.h"

namespace qm::test {
namespace {

// Fixture that drives the reminder by hand: join() stores a queue the player has joined, runTo()
// moves the server clock and ticks the reminder, and declines() counts the commands that went out.
class ArenaReminderTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // The templates differ in queueReminder: queues of template 2 ask even when the global
        // settings turn the question off.
        setTemplates({object({{"id", 1}, {"title", "Дуэль"}, {"image", "duel.png"}}),
                      object({{"id", 2}, {"title", "Турнир"}, {"queueReminder", true}})});
        reminder = std::make_shared<GUIArenaReminder>();
        reminder->init();
        gui->addChild(reminder);
        // Drops whatever was sent during the set-up, so declines() starts from zero.
        sent.clear();
    }
    void TearDown() override {
        gui->removeChild(reminder);
        reminder.reset();
        // The player's settings outlast the test, and a leftover showBattleConfirm of false would
        // silence the reminder in the next one.
        user()->getData().m_globalSettings = core::Amf();
        ArenaTest::TearDown();
    }
    void join(int id, int tpl, double start, int priority = 0) {
        storeQueue(object({{"id", id}, {"queueTplId", tpl}, {"startTime", start}, {"startPriority", priority}}),
                   true);
    }
    /// Runs whole seconds of the clock, one tick each.
    void runTo(double time) {
        // Moves forward only: a time at or before now does nothing. A test that starts over has to
        // set both now and the server clock back itself.
        while (now < time) {
            now += 1;
            setServerTime(now);
            // The step is slightly more than a second, so rounding can't leave a tick just short
            // of one.
            reminder->update(1.01f);
        }
    }
    int declines() const {
        int n = 0;
        for (const auto& c : sent) n += c.get("cmd").toString() == "queueDecline" ? 1 : 0;
        return n;
    }
    double now = kNow;
    std::shared_ptr<GUIArenaReminder> reminder;
};

TEST_F(ArenaReminderTest, AsksBelowAMinuteAndDeclinesUnansweredAtTwoSeconds) {
    join(11, 1, kNow + 90);
    EXPECT_EQ(reminder->getQueueId(), 11);
    EXPECT_TRUE(reminder->isPendingConfirm());
    // Exactly 60 seconds left is still too early; the question opens at 59.
    runTo(kNow + 30);  // 60 s left
    EXPECT_FALSE(reminder->isOpen());
    runTo(kNow + 31);  // 59 s left
    EXPECT_TRUE(reminder->isOpen());
    runTo(kNow + 87);  // 3 s left
    EXPECT_EQ(declines(), 0);
    runTo(kNow + 88);  // 2 s left
    EXPECT_EQ(declines(), 1);
    EXPECT_EQ(lastSent().get("id").toInt(), 11);
    EXPECT_FALSE(reminder->isOpen());
    // One more second passes to show that the decline is not sent again.
    runTo(kNow + 89);
    EXPECT_EQ(declines(), 1);
}

TEST_F(ArenaReminderTest, InAFightNeverOpensButStillDeclines) {
    gui->setState(MainGUI::kStateFight);
    join(11, 1, kNow + 90);
    runTo(kNow + 88);
    EXPECT_FALSE(reminder->isOpen());
    EXPECT_EQ(declines(), 1);
}

TEST_F(ArenaReminderTest, GlobalSettingsSuppressUnlessTheQueueReminds) {
    user()->getData().m_globalSettings = object({{"showBattleConfirm", false}});
    join(11, 1, kNow + 90);
    runTo(kNow + 89);
    EXPECT_FALSE(reminder->isOpen());
    // Suppression covers the automatic answer too: the clock passes 2 seconds left and nothing is
    // sent, so the player keeps the place.
    EXPECT_EQ(declines(), 0);

    user()->getData().m_queues.clear();
    now = kNow;
    setServerTime(now);
    join(12, 2, kNow + 90);
    runTo(kNow + 31);
    EXPECT_TRUE(reminder->isOpen());
}

TEST_F(ArenaReminderTest, NearStartIsNotAskedAndTheTimerStillCounts) {
    // With 30 seconds left at joining, the queue is already inside the minute. It is neither asked
    // about nor declined, though the clock runs past the 2-second mark.
    join(11, 1, kNow + 30);
    EXPECT_FALSE(reminder->isPendingConfirm());
    EXPECT_TRUE(reminder->isScheduled());
    runTo(kNow + 29);
    EXPECT_FALSE(reminder->isOpen());
    EXPECT_EQ(declines(), 0);
}

TEST_F(ArenaReminderTest, FollowsTheEarlierStartThenTheHigherPriority) {
    join(11, 1, kNow + 200);
    // The earlier start takes over from queue 11. Queue 13 then ties with 12 at kNow + 100 and
    // wins on priority, 5 against 0.
    join(12, 1, kNow + 100);
    EXPECT_EQ(reminder->getQueueId(), 12);
    join(13, 1, kNow + 100, 5);
    EXPECT_EQ(reminder->getQueueId(), 13);
}

TEST_F(ArenaReminderTest, DeclineAnswersAndConfirmKeepsThePlace) {
    join(11, 1, kNow + 90);
    runTo(kNow + 31);
    ASSERT_TRUE(reminder->isOpen());
    // The click is passed straight to the reminder, with the button as its source.
    reminder->onWidgetEvent(reminder->getConfirmButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(reminder->isOpen());
    EXPECT_FALSE(reminder->isPendingConfirm());
    // Runs past 2 seconds left, where an unanswered question would be declined, so 0 declines
    // shows that the confirmation held.
    runTo(kNow + 89);
    EXPECT_EQ(declines(), 0);

    user()->getData().m_queues.clear();
    now = kNow;
    setServerTime(now);
    join(12, 2, kNow + 90);
    runTo(kNow + 31);
    ASSERT_TRUE(reminder->isOpen());
    reminder->onWidgetEvent(reminder->getDeclineButton().get(), 0, GUIWidget::kUiClicked, {});
    // Declining sends the command at once, with 59 seconds still to go, and for the queue being
    // followed.
    EXPECT_EQ(declines(), 1);
    EXPECT_EQ(lastSent().get("id").toInt(), 12);
    EXPECT_FALSE(reminder->isOpen());
}

}  // namespace
}  // namespace qm::test
