// Commands in their queues: barriers over several queues, sync and awaited commands, foremost and
// urgent ones, invalid ones, timeouts, the log lines and descriptions, and requests with their
// replies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/GameCmd.h"
#include "modules/fight/commands/ServCmd.h"
#include "modules/fight/commands/tests/CommandTestSupport.h"

namespace qm::test {
namespace {

using Names = std::list<std::string>;

/// The names of the commands waiting in the queue, current first.
std::vector<std::string> queued(const std::string& queue) {
    std::vector<std::string> out;
    const CommandsQueue* q = CommandsManager::getInstance()->findQueue(queue);
    // A missing queue gives an empty list, just as a queue with nothing in it does, so an empty
    // answer does not prove that the queue exists. Tests that care about existence ask findQueue
    // or queueCount instead.
    if (!q) return out;
    if (q->getCurrent()) out.push_back(q->getCurrent()->getName());
    for (const auto& cmd : q->getWaiting()) out.push_back(cmd->getName());
    return out;
}

class QueuedCommands : public CommandsTest {};

// The barrier is filed under three names and so is started three times, once by each queue; only
// the third start runs it. The release order below (fight, then fpair1) makes fpair1 the last to
// arrive, so the run must happen inside pairBusy's completion and not earlier.
TEST_F(QueuedCommands, ABarrierRunsOnceWhenTheLastOfItsQueuesReachesItAndAnAwaitedOneHoldsThemAll) {
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync" : "awaited");
        // The manager is a singleton and SetUp runs once per test, not once per pass, so both it
        // and the recorded log have to be emptied here. Otherwise the second pass would count the
        // first pass's barrier line as well.
        manager()->clear();
        log.events.clear();
        // "fight" and "fpair1" are busy: the barrier reaches "fpair2" first.
        auto fightBusy = TestCmd::make("busyFight", false);
        auto pairBusy = TestCmd::make("busyPair", false);
        manager()->fileCommand(fightBusy, CommandQueues::fight);
        manager()->fileCommand(pairBusy, CommandQueues::pair1);
        auto barrier = TestCmd::make("barrier", sync);
        manager()->fileCommand(barrier, {"fight", "fpair1", "fpair2"});
        // Behind it in each queue.
        std::vector<std::shared_ptr<TestCmd>> behind;
        // The order of this list matters: behind[2] is the follower in fpair2, the one queue that
        // was idle when the barrier was filed.
        for (const char* queue : {"fight", "fpair1", "fpair2"}) {
            behind.push_back(TestCmd::make(std::string("after_") + queue));
            manager()->fileCommand(behind.back(), {queue});
        }
        EXPECT_EQ(barrier->runs, 0);
        EXPECT_EQ(behind[2]->runs, sync ? 1 : 0) << "a sync barrier does not hold the queue it reached";
        // This is the barrier's second start of three. It must still not run, because fpair1 has
        // not reached it.
        fightBusy->complete();
        EXPECT_EQ(barrier->runs, 0);
        pairBusy->complete();
        EXPECT_EQ(barrier->runs, 1);
        for (const auto& cmd : behind) EXPECT_EQ(cmd->runs, sync ? 1 : 0) << cmd->getName();
        if (!sync) {
            barrier->complete();
            for (const auto& cmd : behind) EXPECT_EQ(cmd->runs, 1) << cmd->getName();
        }
        // Three queues started the barrier, yet exactly one line is expected: the line belongs to
        // the run, not to each arrival. The queue names appear in the order they were given when
        // filing.
        EXPECT_EQ(lines(">> EVENT: barrier"),
                  std::vector<std::string>{std::string(">> EVENT: barrier -") + (sync ? "sync" : "async") +
                                           "#[fight,fpair1,fpair2]"});
        for (const char* queue : {"fight", "fpair1", "fpair2"}) EXPECT_TRUE(queued(queue).empty()) << queue;
    }
}

// Each command finishes on the first frame after its start. When awaited, step0 starts while filed
// (0), completes on frame 1 and so releases step1 on that frame, which releases step2 on frame 2.
// When sync, none waits for the one before, so all three start at 0.
TEST_F(QueuedCommands, CommandsCompletingAFrameAfterTheyStartRunOnePerFrameWhenAwaitedAllAtOnceWhenSync) {
    const struct {
        bool sync;
        std::vector<int> startFrames;  // 0: while filed
    } rows[] = {{false, {0, 1, 2}}, {true, {0, 0, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sync ? "sync" : "awaited");
        manager()->clear();
        int frameNo = 0;
        std::vector<int> started;
        std::vector<std::shared_ptr<TestCmd>> cmds;
        for (int i = 0; i < 3; ++i) {
            auto cmd = TestCmd::make("step" + std::to_string(i), row.sync);
            // Each command needs its own start frame, shared by its two callbacks and still alive
            // after this loop pass ends. A plain local captured by reference would dangle, so the
            // callbacks hold a shared pointer by value.
            auto startedOn = std::make_shared<int>(0);
            cmd->onExecute = [&, startedOn](TestCmd&) {
                *startedOn = frameNo;
                started.push_back(frameNo);
            };
            // The callback gets its command as an argument. Capturing the shared pointer inside
            // the command's own function would make the command own itself and never be freed.
            cmd->onUpdate = [&, startedOn](TestCmd& self) {
                // The comparison is strict so that a command started during a frame cannot finish
                // in that same frame, even if the manager also updates it then. This gives the
                // one-per-frame rhythm the test expects.
                if (frameNo > *startedOn) self.complete();
            };
            cmds.push_back(cmd);
        }
        for (const auto& cmd : cmds) manager()->fileCommand(cmd, CommandQueues::fight);
        // The loop drives the outer frameNo, since the callbacks read it by reference; a new loop
        // variable would leave them seeing 0. The awaited row needs three frames to finish, and
        // the fourth checks that nothing more starts.
        for (frameNo = 1; frameNo <= 4; ++frameNo) frame();
        EXPECT_EQ(started, row.startFrames);
        for (const auto& cmd : cmds) EXPECT_TRUE(cmd->isFinished()) << cmd->getName();
        EXPECT_TRUE(manager()->getLive().empty());
    }
}

TEST_F(QueuedCommands, AForemostCommandGoesAheadOfTheOthersAndAPushOfAWaitingCommandChangesNothing) {
    auto holder = TestCmd::make("holder", false);
    manager()->fileCommand(holder, CommandQueues::foremost);
    auto f1 = TestCmd::make("F1");
    f1->setForemost(true);
    auto a = TestCmd::make("A");
    auto b = TestCmd::make("B");
    for (const auto& cmd : {a, b}) manager()->fileCommand(cmd, CommandQueues::foremost);
    // F1 is filed last but lands in front of A and B. It does not displace the holder, which is
    // already running.
    manager()->fileCommand(f1, CommandQueues::foremost);
    EXPECT_EQ(queued("foremost"), (std::vector<std::string>{"holder", "F1", "A", "B"}));
    auto added = TestCmd::make("new");
    // applyEventFlags sets the flags and files the command in one call. The new command goes
    // behind F1 and ahead of A, so foremost commands keep their filing order among themselves.
    manager()->applyEventFlags(added, object({{"foremost", true}}), CommandQueues::foremost);
    EXPECT_EQ(queued("foremost"), (std::vector<std::string>{"holder", "F1", "new", "A", "B"}));
    manager()->fileCommand(a, CommandQueues::foremost);
    EXPECT_EQ(queued("foremost"), (std::vector<std::string>{"holder", "F1", "new", "A", "B"}));
    holder->complete();
    // A run count of 1 for A also shows that the repeated filing left no second entry that would
    // have run later.
    for (const auto& cmd : {f1, added, a, b}) EXPECT_EQ(cmd->runs, 1) << cmd->getName();
}

TEST_F(QueuedCommands, FilingAppliesTheFlagsAndTheQueueNames) {
    const struct {
        const char* what;
        // An undefined value stands for an event that carries no flags; the command then keeps the
        // flags it already had.
        core::Amf options;
        Names given;
        Names own;
        bool urgent;
        bool sync;
        Names names;                      // the command's names once filed
        std::vector<const char*> queues;  // where it waits (behind a busy command)
        bool runsAtOnce;
    } rows[] = {
        {"urgent in main and fight",
         object({{"urgent", true}}),
         {"main", "fight"},
         {},
         true,
         true,
         {"main", "fight"},
         {},
         true},
        {"no names lands in main", core::Amf(), {}, {}, false, true, {"main"}, {"main"}, false},
        {"the class's fight stays", core::Amf(), {}, {"fight"}, false, true, {"fight"}, {"fight"}, false},
        {"given names replace the class's",
         core::Amf(),
         {"fpair2"},
         {"fight"},
         false,
         true,
         {"fpair2"},
         {"fpair2"},
         false},
        {"async false still clears sync",
         object({{"async", false}}),
         {},
         {"fight"},
         false,
         false,
         {"fight"},
         {"fight"},
         false},
        {"urgent false keeps it queued",
         object({{"urgent", false}}),
         {},
         {"fight"},
         false,
         true,
         {"fight"},
         {"fight"},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        manager()->clear();
        // A busy awaited command at the head of each queue forces anything not urgent to wait.
        // That makes the place where the command was filed visible, and any run at this point can
        // only come from the urgent path.
        for (const char* queue : {"main", "fight", "fpair2"})
            manager()->fileCommand(TestCmd::make(std::string("busy_") + queue, false), {queue});
        auto cmd = TestCmd::make("cmd");
        // The command's own names are set before filing to test precedence: names given to the
        // call win, the command's own come next, and main is used when both are empty.
        cmd->setQueueNames(row.own);
        manager()->applyEventFlags(cmd, row.options, row.given);
        EXPECT_EQ(cmd->isUrgent(), row.urgent);
        // The two flags are read differently. An async entry clears sync even when its value is
        // false, while an urgent entry counts by its value, so false leaves the command queued.
        EXPECT_EQ(cmd->isSync(), row.sync);
        EXPECT_EQ(cmd->getQueueNames(), row.names);
        // The urgent row names two queues, both busy, and still runs exactly once. It keeps its
        // names although it waits in neither queue.
        EXPECT_EQ(cmd->runs, row.runsAtOnce ? 1 : 0);
        for (const char* queue : {"main", "fight", "fpair2"}) {
            bool waits = false;
            for (const char* q : row.queues) waits = waits || std::string(q) == queue;
            const auto names = queued(queue);
            // Counting, not just searching, also catches a command that was put into the same
            // queue twice.
            EXPECT_EQ(std::count(names.begin(), names.end(), "cmd"), waits ? 1 : 0) << queue;
        }
    }
}

TEST_F(QueuedCommands, AnInvalidCommandIsSkippedWithoutALineOrAnEventAndFilingOneKeepsNothing) {
    auto holder = TestCmd::make("holder", false);
    manager()->fileCommand(holder, CommandQueues::fight);
    auto invalid = TestCmd::make("invalid", false);
    CompletionCounter counter(*invalid);
    manager()->fileCommand(invalid, CommandQueues::fight);
    auto next = TestCmd::make("next", false);
    manager()->fileCommand(next, CommandQueues::fight);
    // The command was valid when filed, so it was accepted. Clearing the flag now shows that
    // validity is asked again when its turn comes.
    invalid->valid = false;  // it became invalid while it waited
    holder->complete();
    EXPECT_EQ(invalid->runs, 0);
    EXPECT_TRUE(invalid->isFinished());
    // Being finished normally comes with a result and a completion event. A skipped command
    // becomes finished without either, so a listener waiting for its completion hears nothing.
    EXPECT_EQ(counter.results + counter.completions, 0);
    EXPECT_EQ(next->runs, 1) << "the queue went on";
    EXPECT_TRUE(lines(">> EVENT: invalid").empty());
    EXPECT_TRUE(lines(">> RESULT: invalid").empty());

    // Invalid when filed: neither queued, started nor kept live.
    auto urgent = TestCmd::make("urgentInvalid");
    urgent->valid = false;
    urgent->setUrgent(true);
    auto queuedInvalid = TestCmd::make("queuedInvalid");
    queuedInvalid->valid = false;
    manager()->fileCommand(urgent, {"main", "fight"});
    manager()->fileCommand(queuedInvalid, CommandQueues::pair1);
    EXPECT_EQ(urgent->runs + queuedInvalid->runs, 0);
    for (const auto& live : manager()->getLive())
        EXPECT_TRUE(live != urgent && live != queuedInvalid) << live->getName();
    // SetUp left no queues and this was the first filing to name fpair1, so a rejected command
    // does not even create its queue.
    EXPECT_EQ(manager()->findQueue("fpair1"), nullptr);
}

/// The deepest and shallowest frames the commands ran in.
struct StackSpan {
    // The bounds start inverted, so the first call to note sets both of them.
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
    // The builtin gives the frame of the function it is compiled into. Kept out of line, note has
    // a frame of its own just beneath its caller, so the addresses follow how deep the calling
    // command runs.
    [[gnu::noinline]] void note() {
        const auto at = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
    }
};

// The awaited holder keeps all 2000 commands waiting, then one complete releases them together. If
// each command started the next from inside its own start or completion, the stack would grow with
// every command; a queue that loops keeps the measured depth level.
TEST_F(QueuedCommands, AThousandCommandsReleasedAtOnceRunWithoutDeepeningTheStack) {
    // The log lines are not what is measured here.
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    auto holder = TestCmd::make("holder", false);
    manager()->fileCommand(holder, CommandQueues::fight);
    StackSpan span;
    int ran = 0;
    for (int i = 0; i < 1000; ++i) {
        auto cmd = TestCmd::make("sync" + std::to_string(i));
        cmd->onExecute = [&](TestCmd&) {
            span.note();
            ++ran;
        };
        manager()->fileCommand(cmd, CommandQueues::fight);
    }
    // Awaited commands that complete inside their start do not deepen it either.
    for (int i = 0; i < 1000; ++i) {
        auto cmd = TestCmd::make("awaited" + std::to_string(i), false);
        // execute calls complete right after onExecute, so the completion arrives while the queue
        // is still in the middle of starting this command. That is the re-entrant case most likely
        // to turn into recursion.
        cmd->completeAtOnce = true;
        cmd->onExecute = [&](TestCmd&) {
            span.note();
            ++ran;
        };
        manager()->fileCommand(cmd, CommandQueues::fight);
    }
    holder->complete();
    Varnok::Log::Logger::getInstance()->setEnabled(true);
    // This count also guards the stack check. If no command had run, highest minus lowest would be
    // 0 - UINTPTR_MAX, which wraps to 1 and would pass the limit.
    EXPECT_EQ(ran, 2000);
    // A recursion per command would take well over a hundred kilobytes.
    EXPECT_LT(span.highest - span.lowest, 4096u);
    EXPECT_TRUE(queued("fight").empty());
}

TEST_F(QueuedCommands, TimeoutsCountOnlyWhileRunningAndCompleteOnce) {
    const float step = 1.f / 60;
    // The frame on which the float sum of the steps first reaches 5.0, summed as the command does.
    int due = 0;
    // 1/60 has no exact float value, so the rounded sum may not reach 5 on exactly frame 300.
    // Adding up the same steps here finds the true frame instead of assuming it.
    for (float sum = 0.f; sum < 5.f;) {
        sum += step;
        ++due;
    }
    const struct {
        const char* what;
        float timeout;
        bool start;
        int completesOnFrame;  // 0: never within 600 frames
    } rows[] = {
        {"5 s at 1/60 s", 5.f, true, due},
        {"no timeout", 0.f, true, 0},
        {"not started", 5.f, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        manager()->clear();
        // An awaited command ahead in the queue keeps the timed one from starting. The 600 frames
        // are about 10 seconds, twice its timeout, so time spent waiting would show if it were
        // counted.
        if (!row.start) manager()->fileCommand(TestCmd::make("busy", false), CommandQueues::fight);
        auto cmd = TestCmd::make("timed", false);
        cmd->setTimeout(row.timeout);
        manager()->fileCommand(cmd, CommandQueues::fight);
        int completedOn = 0;
        for (int f = 1; f <= 600 && completedOn == 0; ++f) {
            frame(step);
            if (cmd->isFinished()) completedOn = f;
        }
        EXPECT_EQ(completedOn, row.completesOnFrame);
    }

    // A second complete (its work after the timeout) sends nothing more.
    log.events.clear();
    auto cmd = TestCmd::make("twice", false);
    CompletionCounter counter(*cmd);
    // The parameters of a command travel with its result event, which is where the counter picks
    // up the answer. The cast below needs the stored type to be exactly int, as boost::any
    // converts nothing.
    cmd->getParams()["answer"] = 42;
    manager()->fileCommand(cmd, CommandQueues::fight);
    cmd->complete();
    cmd->complete();
    EXPECT_EQ(counter.results, 1);
    EXPECT_EQ(counter.completions, 1);
    EXPECT_EQ(boost::any_cast<int>(counter.lastResult.at("answer")), 42);
    EXPECT_EQ(lines(">> RESULT: twice").size(), 1u);
}

// An urgent command shows -urgent in place of its sync word, and a command without queue names has
// no bracket part. The sequence suffix is added only to the log lines, never to the description,
// and a number of 0 adds none.
TEST_F(QueuedCommands, DescriptionsAndLogLinesNameTheFlagsTheQueuesAndTheSequenceNumber) {
    const struct {
        const char* name;
        bool sync;
        bool urgent;
        Names names;
        core::Amf event;  // undefined: no event
        const char* description;
        const char* suffix;
    } rows[] = {
        {"castSpell", false, false, {"foremost"}, core::Amf(), "castSpell -async#[foremost]", ""},
        {"summonDragon", true, true, {"fight"}, core::Amf(), "summonDragon -urgent#[fight]", ""},
        {"castSpell", false, false, {}, core::Amf(), "castSpell -async", ""},
        {"damage",
         true,
         false,
         {"fpair1", "fpair2"},
         object({{"seq", 7}, {"hp", -5}}),
         "damage -sync#[fpair1,fpair2]",
         " -seq=7"},
        {"damage", true, false, {"fpair1"}, object({{"seq", 0}, {"hp", -5}}), "damage -sync#[fpair1]", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.description);
        log.events.clear();
        auto event = row.event.isUndefined() ? nullptr : BaseEvent::create(row.event, 24);
        auto cmd = std::make_shared<TestCmd>(row.name, event);
        cmd->setSync(row.sync);
        cmd->setUrgent(row.urgent);
        cmd->setQueueNames(row.names);
        EXPECT_EQ(cmd->describe(), row.description);
        // Every queue starts it; the last start runs it.
        for (std::size_t i = 1; i < row.names.size(); ++i) cmd->start();
        // With two names the loop has started the command once, which must not run it; the start
        // below is the second and does. With one name or none the loop does nothing and that start
        // is the first.
        EXPECT_EQ(cmd->runs, 0);
        cmd->start();
        EXPECT_EQ(cmd->runs, 1);
        const auto started = records(">> EVENT: ");
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(*started[0]->getSource(), std::string(">> EVENT: ") + row.description + row.suffix);
        EXPECT_EQ(started[0]->getCategory(), 5);
        // The message of the start line is the dump of the event's data, and it is empty when the
        // command has no event.
        EXPECT_EQ(started[0]->getMessage(), event ? event->getData().dump() : std::string());
        cmd->complete();
        const auto results = records(">> RESULT: ");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(*results[0]->getSource(), std::string(">> RESULT: ") + row.description + row.suffix);
        EXPECT_EQ(results[0]->getCategory(), 9);
    }

    // A game step writes ">> GAME" when asked to, and starts either way.
    class Step : public GameCmd {
    public:
        explicit Step(bool logStart) : GameCmd("step") { m_logStart = logStart; }
        void execute() override { ++runs; }
        int runs = 0;
    };
    for (const bool logStart : {false, true}) {
        log.events.clear();
        auto step = std::make_shared<Step>(logStart);
        manager()->fileCommand(step, CommandQueues::seaFight);
        // The flag affects only the log line: the step runs once in both passes.
        EXPECT_EQ(step->runs, 1);
        EXPECT_EQ(lines(">> GAME: "), logStart ? std::vector<std::string>{">> GAME: step -sync#[seafight]"}
                                               : std::vector<std::string>{});
    }

    // A dump of an event masks its secrets, as every dump does.
    log.events.clear();
    auto secret =
        std::make_shared<TestCmd>("secret", BaseEvent::create(object({{"password", "hunter2"}}), 24));
    // Without queue names a single start is enough to run the command, so no manager is needed
    // here.
    secret->start();
    const auto dumped = records(">> EVENT: secret");
    ASSERT_EQ(dumped.size(), 1u);
    EXPECT_EQ(dumped[0]->getMessage().find("hunter2"), std::string::npos) << dumped[0]->getMessage();

    // Nothing is built while the log is off.
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    log.events.clear();
    auto quiet = TestCmd::make("quiet");
    quiet->start();
    quiet->complete();
    // Logging is switched on again before the check, both for the tests that follow and because
    // lines first drains the main-thread queue. A line that had only been deferred would therefore
    // still turn up.
    Varnok::Log::Logger::getInstance()->setEnabled(true);
    EXPECT_TRUE(lines(">> ").empty());
}

/// A request whose fault handling is counted.
class TestRequest : public ServCmd {
public:
    using ServCmd::ServCmd;
    static std::shared_ptr<TestRequest> make(const std::string& name) {
        core::Amf envelope(core::AmfKind::Array);
        envelope["cmd"] = name;
        return std::make_shared<TestRequest>(name, envelope);
    }
    // The base handling still runs after the count, so a faulted request behaves as it would
    // outside the tests.
    void onFault() override {
        ++faults;
        ServCmd::onFault();
    }
    int faults = 0;
};

TEST_F(QueuedCommands, ARequestIsSentWhenItsQueueRunsItAndItsReplyCompletesItOnce) {
    auto first = TestRequest::make("castSpell");
    auto second = TestRequest::make("completeTurn");
    manager()->addCommand(first, CommandQueues::foremost);
    manager()->addCommand(second, CommandQueues::foremost);
    // Both requests are awaited in the same queue, so the second has not reached the sender yet.
    // The check is an ASSERT because sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u) << "the second waits for the first's reply";
    EXPECT_EQ(sent[0].get("cmd").toString(), "castSpell");
    EXPECT_TRUE(sent[0].get("async").toBool());
    EXPECT_FALSE(sent[0].get("urgent").toBool());
    const int seq = first->getSeq();
    ASSERT_NE(seq, 0);
    ASSERT_EQ(manager()->getWaitingRequests().count(seq), 1u);

    // The counter is attached after sending but before the reply is posted, so it sees exactly
    // what the reply causes.
    CompletionCounter counter(*first);
    post(188, object({{"seq", seq}, {"status", true}}));
    EXPECT_EQ(counter.completions, 1);
    EXPECT_EQ(first->faults, 0);
    ASSERT_EQ(sent.size(), 2u) << "the reply released the queue";
    EXPECT_EQ(sent[1].get("cmd").toString(), "completeTurn");
    // The second was given the same number (the sink numbers nothing): its entry waits; a
    // second reply of that number reaches it, a third finds nothing.
    post(188, object({{"seq", seq}, {"status", false}}));
    // A reply whose status is false goes through onFault and still finishes the request, so a
    // failure does not leave its queue blocked.
    EXPECT_EQ(second->faults, 1);
    EXPECT_TRUE(second->isFinished());
    post(188, object({{"seq", seq}, {"status", true}}));
    EXPECT_EQ(counter.completions, 1);
    EXPECT_TRUE(manager()->getWaitingRequests().empty());

    // After a clear a late reply is ignored and no queue exists until the next filing.
    auto late = TestRequest::make("fightReady");
    manager()->addCommand(late, CommandQueues::pair1);
    manager()->clear();
    EXPECT_EQ(manager()->queueCount(), 0u);
    // The test's own pointer keeps the request alive after the clear, so its number can still be
    // used. The manager has dropped the entry for it, and the reply neither finishes the request
    // nor faults it.
    post(188, object({{"seq", late->getSeq()}, {"status", true}}));
    EXPECT_FALSE(late->isFinished());
    EXPECT_EQ(late->faults, 0);
    EXPECT_EQ(manager()->queueCount(), 0u);
}

TEST_F(QueuedCommands, ARefusedRequestFailsAtOnceLeavesNoEntryAndFreesItsQueue) {
    int calls = 0;
    // The first send is refused with -1 and later ones are accepted with 5. The refusal happens
    // inside the first addCommand, so the queue is already free when the second request is filed.
    sinkResult = [&](const core::Amf&) { return ++calls == 1 ? -1 : 5; };
    auto refused = TestRequest::make("castSpell");
    auto next = TestRequest::make("castSpell");
    manager()->addCommand(refused, CommandQueues::foremost);
    manager()->addCommand(next, CommandQueues::foremost);
    EXPECT_EQ(refused->faults, 1);
    EXPECT_TRUE(refused->isFinished());
    EXPECT_EQ(refused->getEvent(), nullptr) << "no reply";
    ASSERT_EQ(sent.size(), 2u) << "the next request of the queue was sent";
    ASSERT_EQ(manager()->getWaitingRequests().size(), 1u);
    EXPECT_EQ(manager()->getWaitingRequests().begin()->second, next);
    // The refused request's number now belongs to the next one alone.
    post(188, object({{"seq", next->getSeq()}, {"status", true}}));
    // The reply reaches only the request that holds the number now; the refused one keeps its
    // single fault from the failed send.
    EXPECT_EQ(refused->faults, 1);
    EXPECT_TRUE(next->isFinished());
    EXPECT_EQ(next->faults, 0);
}

TEST_F(QueuedCommands, ServerDataOfOtherTypesIsIgnored) {
    setFightActive(false);
    const struct {
        const char* what;
        // The values are type-erased, so a wrong type compiles and shows up only when the receiver
        // reads it. Each row spoils one of the two entries and keeps the other well formed or
        // leaves it out.
        EventParams params;
    } rows[] = {
        {"evt of another type",
         {{"evt", 5}, {"pack", std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>()}}},
        {"no pack", {{"evt", BaseEvent::create(object({{"evt", "bgInfo"}}), 37)}}},
        {"pack of another type",
         {{"evt", BaseEvent::create(object({{"evt", "bgInfo"}}), 37)}, {"pack", std::string("pack")}}},
        {"null event",
         {{"evt", std::shared_ptr<BaseEvent>()},
          {"pack", std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>()}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        log.events.clear();
        // These parameters go to the bus directly because the post helper always builds a matching
        // event and pack. The flush delivers them before the checks, so the empty results are not
        // merely early.
        Model::getInstance()->post(BusEvent::kServerData, row.params);
        Model::getInstance()->flush();
        EXPECT_TRUE(lines(">> EVENT").empty());
        EXPECT_TRUE(manager()->getLive().empty());
    }
}

}  // namespace
}  // namespace qm::test
