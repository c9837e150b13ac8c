/*
 * Checks queueing, the open flag, error reporting and removal in Session and SessionManager
 * against a fake transport that counts calls and answers with preset results. The tests end writes
 * by hand through onWriteDone(), so the order of events is fixed. The removal posted by close()
 * crosses to the network thread, and syncNetworkThread() waits for it. The sessions of one fixture
 * test share a manager and a handler, so the handler's counts add up across them.
 */
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "net/session/Session.h"
#include "net/session/SessionHandler.h"
#include "net/session/SessionManager.h"

#include "core/thread/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Varnok::Network;

namespace {

// A transport that only records what the session asks of it.
class FakeSession : public Session {
public:
    FakeSession(SessionManager& manager, SessionHandler& handler, int id) : Session(manager, handler, id) {}

    void finish(std::error_condition& condition) override {
        ++finishes;
        // Session::complete() tests the condition after this call, so a value set here decides
        // between onError and onComplete.
        if (replaceOnFinish) condition = *replaceOnFinish;
    }
    std::error_condition shutdown() override {
        ++shutdowns;
        return {};
    }
    std::error_condition start() override {
        ++starts;
        return startResult;
    }
    std::error_condition write(const std::vector<char>& message) override {
        // The session calls this with its queue mutex held, so calling getQueueSize() or enqueue()
        // from here would lock that mutex twice.
        std::lock_guard<std::mutex> lock(writesMutex);
        writes.emplace_back(message.begin(), message.end());
        return writeResult;
    }
    bool stop() override {
        ++stops;
        return false;
    }
    const std::string& description() const override { return m_description; }

    std::vector<std::string> writtenMessages() {
        std::lock_guard<std::mutex> lock(writesMutex);
        return writes;
    }

    // Atomic because close() may be called from two threads at once.
    std::atomic<int> finishes{0}, shutdowns{0}, starts{0}, stops{0};
    // A default condition has the value 0 and tests false, which the session takes as success.
    std::error_condition startResult;
    std::error_condition writeResult;
    // Null makes finish() leave the condition as it came.
    std::unique_ptr<std::error_condition> replaceOnFinish;

private:
    std::mutex writesMutex;
    std::vector<std::string> writes;
    std::string m_description = "fake";
};

class RecordingHandler : public SessionHandler {
public:
    void onOpen(const std::shared_ptr<Session>& session, const std::error_condition& condition) override {
        std::lock_guard<std::mutex> lock(mutex);
        opens.push_back(condition);
        lastSession = session;
        // Session::open() raises the flag only after this callback returns, so false is the
        // expected value.
        openFlagSeenAtOnOpen = session->isOpen();
    }
    void onComplete(const std::shared_ptr<Session>& session) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++completes;
        lastSession = session;
    }
    void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) override {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(condition);
        lastSession = session;
    }

    std::mutex mutex;
    std::vector<std::error_condition> opens;
    std::vector<std::error_condition> errors;
    int completes = 0;
    // Starts as true, so a later check for false passes only if onOpen() ran and stored it.
    bool openFlagSeenAtOnOpen = true;
    // A strong reference: tests that count references must reset it first.
    std::shared_ptr<Session> lastSession;
};

std::vector<char> bytes(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

// Waits until every task posted to the network thread before this call has run.
void syncNetworkThread() {
    std::promise<void> done;
    auto future = done.get_future();
    NetworkManager::getInstance()->post([&done]() { done.set_value(); });
    // Ten seconds is a limit, not a delay: the wait ends as soon as the promise is set.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::getInstance(); }
    void TearDown() override {
        // Removal tasks hold the manager's address: let them finish before it goes away.
        syncNetworkThread();
        handler.lastSession.reset();
    }

    std::shared_ptr<FakeSession> make(int id = 0) {
        return std::make_shared<FakeSession>(manager, handler, id);
    }

    // Not owned by a shared pointer, so Session::close() posts its raw address, which is why
    // TearDown() must wait. It is declared before the handler and so destroyed after it; sessions
    // still registered then get only stop(), which calls no handler.
    SessionManager manager;
    RecordingHandler handler;
};

TEST_F(SessionTest, QueuedMessagesAreWrittenOneAtATimeInOrder) {
    auto session = make();
    manager.add(session);
    session->enqueue(bytes("first"));
    session->enqueue(bytes("second"));
    session->sendBytes("third", 5);
    // Only the first enqueue() met an empty queue, so one write has begun. The message being
    // written stays queued until onWriteDone(), hence a size of 3.
    EXPECT_EQ(session->writtenMessages(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(session->getQueueSize(), 3u);

    session->onWriteDone();
    EXPECT_EQ(session->writtenMessages(), (std::vector<std::string>{"first", "second"}));
    session->onWriteDone();
    EXPECT_EQ(session->writtenMessages(), (std::vector<std::string>{"first", "second", "third"}));
    // Pops "third" and finds nothing left to write, so the number of writes stays at 3.
    session->onWriteDone();
    EXPECT_EQ(session->writtenMessages().size(), 3u);
    EXPECT_EQ(session->getQueueSize(), 0u);

    // An idle queue writes the next message at once.
    session->enqueue(bytes("fourth"));
    EXPECT_EQ(session->writtenMessages().back(), "fourth");
    EXPECT_TRUE(handler.errors.empty());
}

TEST_F(SessionTest, WriteFailureIsReportedOnceAndClosesTheSession) {
    auto session = make();
    manager.add(session);
    session->enqueue(bytes("a"));
    session->enqueue(bytes("b"));
    // Set after "a" was written, so the failure hits the next write: onWriteDone() pops "a" and
    // then tries "b".
    session->writeResult = networkCondition(SessionFailed);
    session->onWriteDone();  // writing "b" fails
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0], networkCondition(SessionFailed));
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(session->shutdowns.load(), 1);
    // "b" was still queued when its write failed; close() dropped it.
    EXPECT_EQ(session->getQueueSize(), 0u);

    // A late completion of the dropped message is harmless.
    session->onWriteDone();
    EXPECT_EQ(handler.errors.size(), 1u);
}

TEST_F(SessionTest, WriteThatCannotStartOnEnqueueIsReported) {
    auto session = make();
    manager.add(session);
    session->writeResult = networkCondition(SessionAborted);
    // The queue is empty, so the write is tried inside enqueue() itself. The error is reported
    // after the queue mutex is released, because close() takes the same mutex.
    session->enqueue(bytes("x"));
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0], networkCondition(SessionAborted));
    EXPECT_FALSE(session->isOpen());
}

TEST_F(SessionTest, OpenPassesStartResultAndSetsFlagAfterTheHandler) {
    auto session = make();
    // A failed start reaches the handler through onOpen only; open() neither reports an error nor
    // closes the session.
    session->startResult = networkCondition(SslCertificateInvalid);
    EXPECT_FALSE(session->isOpen());
    manager.add(session);
    EXPECT_EQ(session->starts.load(), 1);
    ASSERT_EQ(handler.opens.size(), 1u);
    EXPECT_EQ(handler.opens[0], networkCondition(SslCertificateInvalid));
    EXPECT_FALSE(handler.openFlagSeenAtOnOpen);
    EXPECT_EQ(handler.lastSession, session);
    // Open whatever start answered.
    EXPECT_TRUE(session->isOpen());
}

TEST_F(SessionTest, CloseShutsDownOnceAndRemovesOnTheNetworkThread) {
    // A nonzero id puts the session in both the set and the index, so the removal has to clear
    // both.
    auto session = make(7);
    manager.add(session);
    session->enqueue(bytes("pending"));
    session->close();
    // The first call already cleared the flag, so this one returns before shutdown().
    session->close();
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(session->shutdowns.load(), 1);
    EXPECT_EQ(session->getQueueSize(), 0u);
    // Until the posted removal has run, the manager may still hold the session.
    syncNetworkThread();
    EXPECT_FALSE(manager.contains(session));
    EXPECT_EQ(manager.find(7), nullptr);
    EXPECT_EQ(manager.size(), 0u);
    // Closing tells the handler nothing.
    EXPECT_TRUE(handler.errors.empty());
    EXPECT_EQ(handler.completes, 0);
    // The manager held the last other reference.
    handler.lastSession.reset();
    // The set, the index, the posted task and the handler have all let go, which leaves the local
    // pointer.
    EXPECT_EQ(session.use_count(), 1);
}

TEST_F(SessionTest, ConcurrentClosesDoTheWorkOnce) {
    // Repeated because the two calls may not overlap in a single round.
    for (int round = 0; round < 50; ++round) {
        auto session = make();
        manager.add(session);
        std::thread other([&]() { session->close(); });
        session->close();
        other.join();
        // close() exchanges the flag atomically, so just one of the two threads sees true and goes
        // on to shut down.
        EXPECT_EQ(session->shutdowns.load(), 1);
    }
    syncNetworkThread();
    EXPECT_EQ(manager.size(), 0u);
}

TEST_F(SessionTest, ClosingANeverRegisteredSessionDoesNothing) {
    auto session = make();
    // The open flag starts as false and only open() raises it, so close() returns at its first
    // check.
    session->close();
    EXPECT_EQ(session->shutdowns.load(), 0);
    EXPECT_TRUE(handler.opens.empty());
    EXPECT_TRUE(handler.errors.empty());
}

TEST_F(SessionTest, ReportErrorIgnoresZeroConditionsAndClosedSessions) {
    auto session = make();
    manager.add(session);
    session->reportError(std::error_condition());
    // Status 200 must come out as a zero condition, which reportError() drops even on an open
    // session.
    session->reportError(httpCondition(200));
    EXPECT_TRUE(handler.errors.empty());
    EXPECT_TRUE(session->isOpen());

    session->reportError(httpCondition(404));
    // The 404 has already closed the session, so this second failure is dropped and the count
    // stays at 1.
    session->reportError(httpCondition(500));
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0], httpCondition(404));
    EXPECT_FALSE(session->isOpen());

    // Never added to the manager, so its flag is still false and even a real failure goes
    // unreported.
    auto unopened = make();
    unopened->reportError(networkCondition(SessionFailed));
    EXPECT_EQ(handler.errors.size(), 1u);
}

TEST_F(SessionTest, CompleteRunsFinishThenReportsSuccessOrError) {
    auto ok = make();
    manager.add(ok);
    std::error_condition none;
    ok->complete(none);
    EXPECT_EQ(ok->finishes.load(), 1);
    EXPECT_EQ(handler.completes, 1);
    // Success leaves the session open for further operations; only a failure closes it.
    EXPECT_TRUE(ok->isOpen());

    // finish may turn success into a failure (an HTTP status, say).
    auto failing = make();
    manager.add(failing);
    failing->replaceOnFinish = std::make_unique<std::error_condition>(httpCondition(404));
    std::error_condition condition;
    // The condition goes in as zero, finish() turns it into 404, and the session then takes the
    // error path. It is passed by reference, so the caller sees the 404 too.
    failing->complete(condition);
    EXPECT_EQ(condition, httpCondition(404));
    // Still the one completion from `ok`.
    EXPECT_EQ(handler.completes, 1);
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0], httpCondition(404));
    EXPECT_FALSE(failing->isOpen());
}

TEST_F(SessionTest, ManagerIndexesByIdAndKeepsTheFirstOfADuplicateId) {
    manager.add(nullptr);
    EXPECT_EQ(manager.size(), 0u);

    auto first = make(5);
    auto second = make(5);
    auto unindexed = make(0);
    manager.add(first);
    manager.add(second);
    manager.add(unindexed);
    // The set holds all three, but the index holds only `first`: id 5 was taken when `second`
    // came, and id 0 is not indexed.
    EXPECT_EQ(manager.size(), 3u);
    EXPECT_TRUE(manager.contains(second));
    EXPECT_EQ(manager.find(5), first);
    EXPECT_EQ(manager.find(0), nullptr);

    // Completions go by id to the first session; unknown ids are ignored.
    manager.complete(5, std::error_condition());
    EXPECT_EQ(first->finishes.load(), 1);
    EXPECT_EQ(second->finishes.load(), 0);
    manager.complete(99, networkCondition(SessionFailed));
    EXPECT_TRUE(handler.errors.empty());

    // Removing the duplicate leaves the first reachable by its id.
    second->close();
    syncNetworkThread();
    EXPECT_FALSE(manager.contains(second));
    EXPECT_EQ(manager.find(5), first);
    manager.complete(5, networkCondition(SessionTimedOut));
    // `second` was closed without an error, so this single entry comes from `first`, reached
    // through id 5.
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0], networkCondition(SessionTimedOut));
}

TEST_F(SessionTest, RemoveClosesAStillOpenSession) {
    auto session = make(3);
    manager.add(session);
    // Runs directly on the test's thread. The close() inside it posts another removal, which
    // TearDown() waits for.
    manager.remove(session);
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(session->shutdowns.load(), 1);
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_EQ(manager.find(3), nullptr);
}

TEST(SessionManagerTeardown, DestroyingTheManagerStopsSessionsSilently) {
    MainThreadQueue::getInstance();
    RecordingHandler handler;
    std::shared_ptr<FakeSession> a, b;
    {
        // Destroyed at the end of this block with both sessions still registered; the outer
        // pointers keep them alive so that their counters can be read.
        SessionManager manager;
        a = std::make_shared<FakeSession>(manager, handler, 1);
        // Id 0 shows that stop() also reaches a session that is missing from the index.
        b = std::make_shared<FakeSession>(manager, handler, 0);
        manager.add(a);
        manager.add(b);
    }
    EXPECT_EQ(a->stops.load(), 1);
    EXPECT_EQ(b->stops.load(), 1);
    // Zero here tells stop() apart from close(), which would have called shutdown().
    EXPECT_EQ(a->shutdowns.load(), 0);
    EXPECT_TRUE(handler.errors.empty());
    EXPECT_EQ(handler.completes, 0);
    handler.lastSession.reset();
    // The manager's destructor gave up its references in both the set and the index.
    EXPECT_EQ(a.use_count(), 1);
}

TEST(SessionManagerTeardown, RemovalPostedByCloseSkipsAManagerDestroyedMeanwhile) {
    MainThreadQueue::getInstance();
    NetworkManager* network = NetworkManager::getInstance();
    network->start();
    RecordingHandler handler;
    // Hold the network thread so that the removal close() posts runs after the manager is gone.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> holding;
    network->post([released, &holding] {
        holding.set_value();
        released.wait();
    });
    // Going on only once the blocking task is running ensures that a removal posted later has to
    // wait behind it.
    holding.get_future().wait();

    // Shared ownership makes weak_from_this() usable, so the task posted by close() goes through a
    // weak pointer instead of the raw address.
    auto manager = std::make_shared<SessionManager>();
    auto session = std::make_shared<FakeSession>(*manager, handler, 5);
    manager->add(session);
    session->close();
    // Drops the last strong reference, so the manager is destroyed here, and lock() in the waiting
    // removal will give null.
    manager.reset();
    release.set_value();

    std::promise<void> drained;
    // Queued behind the removal, so once this promise is set the removal has already run.
    network->post([&drained] { drained.set_value(); });
    EXPECT_EQ(drained.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(session->isOpen());
}

}  // namespace
