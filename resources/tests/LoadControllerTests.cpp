// The load controller and the load items against the local HTTPS test server: the throttle, the
// view, "load later", skipped steps, failures with pause, retry and resume, and the AMF step's
// apply functions.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <boost/optional/optional_io.hpp>
#include <unistd.h>

#include "base/CCData.h"
#include "resources/tests/ResourceTestSupport.h"
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "game/sender/CommandSender.h"
#include "net/curl/CurlClient.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "data/SettingsRecords.h"
#include "engine/platform/GameLoadLog.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/AmfLoader.h"
#include "resources/AmfLoaderBase.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/ConfigLoader.h"
#include "resources/EnterDataLookup.h"
#include "resources/LoadController.h"
#include "resources/LoadItemInterface.h"
#include "resources/LoadViewInterface.h"
#include "resources/ResourceManager.h"
#include "resources/SettingsLoader.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/TempRoots.h"
#include "tests/support/TestCertificates.h"
#include "world/World.h"

using namespace std::chrono_literals;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;

namespace {

using Log = std::vector<std::string>;

/// A step with fixed requests; writes what happens to it into the shared log.
class FakeItem : public LoadItemInterface {
public:
    // The name doubles as the caption. The base class is initialised first and takes a copy, so
    // moving the name into the member afterwards leaves the caption intact.
    FakeItem(std::string name, std::vector<LoadFileInfo> files, std::shared_ptr<Log> log,
             bool throttled = false, bool skipFailures = false)
        : LoadItemInterface(name, throttled, boost::none, boost::none, skipFailures),
          m_name(std::move(name)),
          m_files(std::move(files)),
          m_log(std::move(log)) {}
    // insertRequest leaves the totals alone, so they are worked out once when all files are in.
    // The controller shows them to the view after this call.
    void start() override {
        m_log->push_back(m_name + " start");
        for (const auto& file : m_files) insertRequest(file, false);
        updateTotals();
    }
    // Also runs for a step ended by a skip, so "done" in the log does not mean that files arrived.
    // A step that never had a request does not get this call.
    void onAllLoaded() override { m_log->push_back(m_name + " done"); }
    // The base call must stay: it removes the request and counts the file and its bytes, and
    // without it the step would never finish.
    void onFileLoaded(const std::string& url, const LoadedData& data,
                      const boost::optional<std::size_t>& size) override {
        m_log->push_back(m_name + " loaded " + url);
        LoadItemInterface::onFileLoaded(url, data, size);
    }

private:
    std::string m_name;
    std::vector<LoadFileInfo> m_files;
    std::shared_ptr<Log> m_log;
};

// Turns each call into one line of text, so a test can compare the order and the arguments
// together. A missing byte count reads "none" and a missing message or label reads "-".
class RecordingView : public LoadViewInterface {
public:
    void showStep(const std::string& caption, std::size_t files, const boost::optional<std::size_t>& bytes,
                  bool throttled, const boost::optional<std::string>& message,
                  const boost::optional<std::string>& label) override {
        calls.push_back("step " + caption + " " + std::to_string(files) + " " + opt(bytes) + " " +
                        (throttled ? "throttled" : "plain") + " " + message.value_or("-") + " " +
                        label.value_or("-"));
    }
    void showProgress(std::size_t files, const boost::optional<std::size_t>& bytes) override {
        calls.push_back("progress " + std::to_string(files) + " " + opt(bytes));
    }
    static std::string opt(const boost::optional<std::size_t>& v) { return v ? std::to_string(*v) : "none"; }
    std::vector<std::string> calls;
};

/// Holds every reply until the test lets some go.
class Gate {
public:
    // Permits add up, so a test may allow replies before any request has arrived. All waiters are
    // woken because several replies may be held at once, and each rechecks the count under the
    // lock.
    void allow(int n) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_permits += n;
        m_cv.notify_all();
    }
    // 1 << 20 is 1048576 permits, far more than these tests have replies, so from here on nothing
    // waits.
    void open() { allow(1 << 20); }
    // Gives up after 20 seconds, so that a test that never opens the gate does not hang. On a
    // time-out no permit is taken, and the count never falls below 0.
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, 20s, [this] { return m_permits > 0; });
        if (m_permits > 0) --m_permits;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_permits = 0;
};

using qm::test::isCondition;

// Runs a controller against the test server with a log, a recording view and an event recorder.
// Files come either from serve(), answered at once, or from setContent() together with
// holdReplies(), answered when the gate lets them go. Events reach the controller only while the
// test pumps frames.
class LoadControllerTest : public ::testing::Test, protected qm::test::ResourceFrames {
protected:
    void SetUp() override {
        qm::test::useServerAsSession(server);
        // Paths of their own per test, so that no cached file of an earlier test answers.
        static int run = 0;
        // The run number and the process id make the prefix, for example "lc3_4711/" for the third
        // test of process 4711.
        prefix = "lc" + std::to_string(++run) + "_" + std::to_string(::getpid()) + "/";
    }
    // The order matters. The controller goes first so that late events start no more requests. The
    // gate opens before the server stops, since a handler may be waiting there. The queues are
    // drained while the session still exists.
    void TearDown() override {
        controller.reset();
        gate.open();
        // Stopped here and not left to the destructor: the handler uses the gate, the contents and
        // their mutex, which are declared after the server and so are destroyed before it.
        server.stop();
        qm::test::drainMainThreadAndBus();
        // The shared manager forgets this test's failed reads, which a reconnect would fetch again.
        ResourceManager::getInstance()->reset();
        CommandSender::getInstance()->setSession(nullptr);
        ResourcePath::setEnterDataLookup(nullptr);
    }

    std::string path(const std::string& name) const { return prefix + name; }
    LoadFileInfo file(const std::string& name, ResourcesNeedData need = ResourcesNeedData::Yes{},
                      boost::optional<std::uint64_t> size = boost::none) const {
        return LoadFileInfo(path(name), std::move(need), size);
    }
    // Hands the file to the server itself. A handler set by holdReplies() does not see it, as that
    // one reads the contents map.
    void serve(const std::string& name, const std::string& content) {
        server.addFile("/" + path(name), content);
    }

    /// Every reply waits at the gate.
    void holdReplies() {
        // The content is looked up after the wait, so a test can still change it while the reply
        // is held. Empty or unknown content gives a 404, so an empty file cannot be served this
        // way.
        server.setHandler([this](const HttpRequest& request) {
            gate.wait();
            const std::string content = contentFor(request.path);
            if (content.empty()) return HttpReply::errorPage(404);
            return HttpTestServer::fileReply(request, content);
        });
    }
    // Returns a copy made under the lock, because a reply may be prepared while the test changes
    // the map.
    std::string contentFor(const std::string& p) {
        std::lock_guard<std::mutex> lock(contentMutex);
        auto it = contents.find(p);
        return it == contents.end() ? std::string() : it->second;
    }
    void setContent(const std::string& name, const std::string& content) {
        std::lock_guard<std::mutex> lock(contentMutex);
        contents["/" + path(name)] = content;
    }

    // The condition is never true, so this always runs frames for 300 ms. Tests call it before
    // they check that nothing more has happened, such as a fourth request.
    void settle() {
        qm::test::pumpUntil([this] { frame(); }, [] { return false; }, 300ms, 5ms);
    }
    // The recorded path carries no query, so "data/areas.amf" also counts a request made with
    // "?ux=1712".
    std::size_t requestsFor(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == "/" + path(name);
        return n;
    }
    std::size_t count(const std::string& entry) const {
        std::size_t n = 0;
        for (const auto& e : *log) n += e == entry;
        return n;
    }
    // A missing entry gives the log's size, which is greater than every real position. A
    // comparison such as "T done" before "N start" therefore fails when "T done" was never logged.
    std::size_t indexOf(const std::string& entry) const {
        for (std::size_t i = 0; i < log->size(); ++i)
            if ((*log)[i] == entry) return i;
        return log->size();
    }

    qm::test::TempRoots roots;
    HttpTestServer server;
    Gate gate;
    std::mutex contentMutex;
    std::map<std::string, std::string> contents;
    std::string prefix;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
    std::shared_ptr<LoadController> controller = std::make_shared<LoadController>();
    // Only the listed events are recorded, so an event must be added here before a test can count
    // it.
    qm::test::BusRecorder bus{BusEvent::kLoadItemFailed, BusEvent::kLoadStepSkip, BusEvent::kResourceDataRead,
                              BusEvent::kResourceAmfRead, BusEvent::kLogRecord};
};

// ---- the item on its own ----

TEST(LoadItemTest, CountersTotalsAndLookups) {
    LoadItemInterface item("c", false, boost::none, boost::none, false);
    // The second argument puts a request at the front, which gives the order b, a, c below. The
    // third keeps the totals as they are, so c is not counted until updateTotals().
    item.addRequest(LoadFileInfo("a", ResourcesNeedData::Yes{}, 0), false, false);
    item.addRequest(LoadFileInfo("b", ResourcesNeedData::Yes{}, 0), true, false);
    item.addRequest(LoadFileInfo("c", ResourcesNeedData::Yes{}, 0), false, true);  // totals kept
    EXPECT_EQ(item.getTotalFiles(), 2u);
    item.updateTotals();
    EXPECT_EQ(item.getTotalFiles(), 3u);
    // Declared sizes of 0 give no byte total, and no bytes done.
    EXPECT_FALSE(item.getTotalBytes());
    EXPECT_FALSE(item.getBytesDone());
    std::vector<std::string> order;
    for (const LoadFileInfo& r : item.getRequests()) order.push_back(r.name);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(item.findRequest("a"));
    EXPECT_FALSE(item.findRequest("A"));  // letter case counts

    // The byte total is the sum of the declared sizes: three requests with 0 and one with 7 give
    // 7.
    item.insertRequest(LoadFileInfo("d", ResourcesNeedData::Yes{}, 7), false);
    item.updateTotals();
    EXPECT_EQ(item.getTotalBytes(), boost::optional<std::size_t>(7));
    item.onFileLoaded("d", LoadedData(), std::size_t(7));
    EXPECT_EQ(item.getBytesDone(), boost::optional<std::size_t>(7));
    EXPECT_FALSE(item.findRequest("d"));
    // Three requests are still pending here, and abort() ends the step in spite of them.
    EXPECT_FALSE(item.isFinished());
    item.abort();
    EXPECT_TRUE(item.isFinished());
    item.resetProgress();
    EXPECT_EQ(item.getFilesDone(), 0u);
}

TEST(LoadItemTest, SkippableFailuresCountAndOthersReportOncePerStep) {
    qm::test::BusRecorder bus{BusEvent::kLoadItemFailed};
    const auto error = Varnok::Network::httpCondition(404);

    // In a step that skips failures, a failed request is removed and counted like a loaded one, so
    // its only request finishes it.
    LoadItemInterface skipping("s", true, boost::none, boost::none, true);
    skipping.addRequest(LoadFileInfo("a", ResourcesNeedData::Yes{}), false, false);
    skipping.onFileFailed(error, "a", true);
    EXPECT_TRUE(skipping.isFinished());
    EXPECT_FALSE(skipping.findRequest("a"));

    LoadItemInterface strict("n", false, boost::none, boost::none, false);
    strict.addRequest(LoadFileInfo("a", ResourcesNeedData::Yes{}), false, false);
    strict.addRequest(LoadFileInfo("b", ResourcesNeedData::Yes{}), false, false);
    // The first failure raises the report and the second stays silent, so the player is not told
    // twice about one step. The report names "a", the request that failed first.
    strict.onFileFailed(error, "a", false);
    strict.onFileFailed(error, "b", false);
    // The report is queued and not delivered directly, so without a flush the recorder would still
    // be empty.
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kLoadItemFailed)[0].at("url")), "a");
    // The failed request stays in the list, since a later retry has to find it, and the step stays
    // unfinished.
    EXPECT_TRUE(strict.findRequest("a"));
    EXPECT_FALSE(strict.isFinished());
    // Allows the step one more report, so the next failure brings the count from 1 to 2.
    strict.clearFailureReported();
    strict.onFileFailed(error, "b", false);
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 2u);
}

// ---- the controller ----

TEST_F(LoadControllerTest, AThrottledStepKeepsThreeInFlightAndTheNextStepWaitsForIt) {
    // The five files have 10, 11, 12, 13 and 14 bytes, which add up to the 60 in the view's first
    // call.
    std::vector<LoadFileInfo> files;
    for (int i = 0; i < 5; ++i) {
        files.push_back(file("t" + std::to_string(i) + ".bin", ResourcesNeedData::Yes{}, 10 + i));
        setContent("t" + std::to_string(i) + ".bin", std::string(10 + i, 'x'));
    }
    setContent("next.bin", "n");
    holdReplies();
    auto throttled = std::make_shared<FakeItem>("T", files, log, true);
    auto next = std::make_shared<FakeItem>("N", std::vector<LoadFileInfo>{file("next.bin")}, log);
    controller->start(view, {throttled, next});

    ASSERT_TRUE(server.waitForRequests(3));
    // Three requests have arrived and all wait at the gate. The extra frames give the controller
    // the time to send a fourth if the limit did not hold.
    settle();
    EXPECT_EQ(server.requestCount(), 3u);
    ASSERT_GE(view->calls.size(), 2u);
    EXPECT_EQ(view->calls[0], "step T 5 60 throttled - -");
    EXPECT_EQ(view->calls[1], "progress 0 none");

    // Each answer starts one more request.
    gate.allow(1);
    // One permit answers one request, and the free place goes to the next file: one answered and
    // three in flight make four requests.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 4; }));
    settle();
    EXPECT_EQ(server.requestCount(), 4u);
    EXPECT_EQ(throttled->getFilesDone(), 1u);

    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    EXPECT_LE(server.peakConcurrency(), 3);
    EXPECT_EQ(count("T done"), 1u);
    EXPECT_EQ(count("N done"), 1u);
    EXPECT_EQ(throttled->getFilesDone(), 5u);
    EXPECT_EQ(throttled->getBytesDone(), boost::optional<std::size_t>(60));
    // The next step asked for its file only after the throttled one was finished.
    std::size_t lastThrottled = 0, firstNext = 0;
    // The server's own list is used because it shows the order in which requests arrived. It holds
    // a single request for next.bin, so the plain assignment records the first.
    const auto requests = server.requests();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].path == "/" + path("next.bin"))
            firstNext = i;
        else
            lastThrottled = i;
    }
    EXPECT_GT(firstNext, lastThrottled);
    EXPECT_LT(indexOf("T done"), indexOf("N start"));

    // One progress call per answer, with the files and bytes done, then the next step.
    std::vector<std::string> throttledProgress(view->calls.begin() + 2, view->calls.begin() + 7);
    // Calls 2 to 6 belong to the five answers. Only the file count is checked for each, because
    // replies may arrive in any order and the bytes in between depend on it. The last call must
    // show all 60.
    for (std::size_t i = 0; i < throttledProgress.size(); ++i)
        EXPECT_EQ(throttledProgress[i].rfind("progress " + std::to_string(i + 1) + " ", 0), 0u)
            << throttledProgress[i];
    EXPECT_EQ(throttledProgress.back(), "progress 5 60");
    // Two calls open the throttled step, five follow its answers, and the next step adds three:
    // its caption, its starting progress and its one file.
    ASSERT_EQ(view->calls.size(), 10u);
    EXPECT_EQ(view->calls[7], "step N 1 none plain - -");
    EXPECT_EQ(view->calls[9], "progress 1 none");
}

TEST_F(LoadControllerTest, StepsWithoutRequestsLeaveTheControllerIdleAndTheViewUntouched) {
    auto a = std::make_shared<FakeItem>("A", std::vector<LoadFileInfo>{}, log);
    auto b = std::make_shared<FakeItem>("B", std::vector<LoadFileInfo>{}, log);
    // Both steps start and are dropped within this call, so no frame has to be pumped before the
    // checks.
    controller->start(view, {a, b});
    EXPECT_TRUE(controller->isIdle());
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(*log, (Log{"A start", "B start"}));  // released without onAllLoaded
    EXPECT_FALSE(controller->pause());
}

TEST_F(LoadControllerTest, AFailureThatMayNotBeSkippedReportsOnceAndWaitsForRetryAndResume) {
    serve("ok.amf", qm::test::encodeAmf(core::Amf(1)));
    auto applied = std::make_shared<std::vector<std::string>>();
    auto item = std::make_shared<AmfLoaderBase>("Мир обновляется");
    // Wraps the value in a shared pointer because boost::any needs something copyable. The apply
    // function has to ask for exactly this pointer type.
    const auto parse = [](core::Amf&& value) {
        return boost::any(std::make_shared<core::Amf>(std::move(value)));
    };
    // Notes only the URL: the number of entries tells how often a table was applied, which must be
    // once per file even after a retry.
    const auto apply = [applied](const boost::any&, const std::string& url) { applied->push_back(url); };
    for (const char* name : {"ok.amf", "missing.amf", "gone.amf"}) item->addEntry(path(name), parse, apply);
    controller->start(view, {item});

    ASSERT_TRUE(pumpUntil([&] { return applied->size() == 1 && requestsFor("gone.amf") == 1; }));
    // Waits for the success to be counted as well as for the report, as the three answers may come
    // in any order.
    ASSERT_TRUE(
        pumpUntil([&] { return item->getFilesDone() == 1 && bus.count(BusEvent::kLoadItemFailed) == 1; }));
    settle();
    // Two failures in the step, one report.
    ASSERT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    const EventParams report = bus.of(BusEvent::kLoadItemFailed)[0];
    const std::string failedUrl = boost::any_cast<std::string>(report.at("url"));
    // Either file may fail first, so the report may name either one, but not the file that loaded.
    EXPECT_TRUE(failedUrl == path("missing.amf") || failedUrl == path("gone.amf"));
    EXPECT_TRUE(
        isCondition(boost::any_cast<std::error_condition>(report.at("error_condition")), "http-error", 404));
    EXPECT_FALSE(controller->isIdle());
    EXPECT_FALSE(item->isFinished());

    // Pause answers the step's retry: each pending file once, counted afresh.
    ASSERT_TRUE(controller->pause());
    // A multiset keeps duplicates, so a file queued twice by the retry would show up here.
    std::multiset<std::string> pending;
    for (const LoadFileInfo& r : item->getRequests()) pending.insert(r.name);
    EXPECT_EQ(pending, (std::multiset<std::string>{path("gone.amf"), path("missing.amf")}));
    // The totals now cover only what is left: two files, with none done. The file already applied
    // is no longer part of the count.
    EXPECT_EQ(item->getTotalFiles(), 2u);
    EXPECT_EQ(item->getFilesDone(), 0u);

    // While paused, a finishing download is not counted.
    serve("missing.amf", qm::test::encodeAmf(core::Amf(2)));
    serve("gone.amf", qm::test::encodeAmf(core::Amf(3)));
    const std::size_t before = bus.count(BusEvent::kResourceAmfRead);
    // Reads a pending file directly, with the step's own data request, so that its success event
    // arrives while the controller is paused. Neither the counter nor the apply function may
    // react.
    ResourceManager::getInstance()->read(path("missing.amf"),
                                         item->getEntries().at(path("missing.amf")).needData);
    ASSERT_TRUE(pumpUntil([&] { return bus.count(BusEvent::kResourceAmfRead) == before + 1; }));
    EXPECT_TRUE(boost::any_cast<bool>(bus.of(BusEvent::kResourceAmfRead).back().at("success")));
    EXPECT_EQ(item->getFilesDone(), 0u);
    EXPECT_EQ(applied->size(), 1u);

    // Only gone.amf is checked for a second request, since missing.amf has just been read above.
    // The file applied before the pause is not asked for again.
    controller->resume();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    EXPECT_EQ(applied->size(), 3u);
    EXPECT_EQ(requestsFor("gone.amf"), 2u);
    EXPECT_EQ(requestsFor("ok.amf"), 1u);
    EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    EXPECT_FALSE(item->retry());  // nothing left to retry
}

TEST_F(LoadControllerTest, LoadLaterEndsTheThrottledStepAndDropsLaterThrottledSteps) {
    for (const char* name : {"u1", "u2", "plain"}) setContent(name, "x");
    holdReplies();
    // The step is throttled, the kind that "load later" may end, and the two requests fill only
    // part of its three places, so both are in flight when the event comes.
    auto updates =
        std::make_shared<FakeItem>("U", std::vector<LoadFileInfo>{file("u1"), file("u2")}, log, true, true);
    auto laterThrottled =
        std::make_shared<FakeItem>("L", std::vector<LoadFileInfo>{file("u3")}, log, true, true);
    auto laterSkipped =
        std::make_shared<FakeItem>("S", std::vector<LoadFileInfo>{file("u4")}, log, true, true);
    // The mark changes the outcome for an otherwise equal step: the unmarked L is dropped without
    // a start, while S takes its turn and ends through its own skip.
    laterSkipped->setSkip(true);
    auto plain = std::make_shared<FakeItem>("P", std::vector<LoadFileInfo>{file("plain")}, log);
    controller->start(view, {updates, laterThrottled, laterSkipped, plain});
    ASSERT_TRUE(server.waitForRequests(2));

    Model::getInstance()->post(BusEvent::kLoadStepSkip, {});
    // One frame is enough to end the step. Its replies are still held, so the done entry cannot
    // come from a finished file and the count stays 0.
    frame();
    EXPECT_EQ(count("U done"), 1u);
    EXPECT_EQ(updates->getFilesDone(), 0u);
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    // The throttled step not marked to skip was dropped; the marked one was skipped in turn.
    EXPECT_EQ(count("L start"), 0u);
    EXPECT_EQ(count("S done"), 1u);
    EXPECT_EQ(requestsFor("u4"), 0u);
    EXPECT_EQ(count("P done"), 1u);
    EXPECT_EQ(count("P loaded " + path("plain")), 1u);
    EXPECT_EQ(count("U loaded " + path("u1")), 0u);  // cancelled downloads are not counted
}

TEST_F(LoadControllerTest, AStepMarkedToSkipIsAbortedAtTheNextFlushWithoutCancellingDownloads) {
    setContent("other.bin", "o");
    holdReplies();
    // Another requester's download in flight.
    ResourceManager::getInstance()->read(path("other.bin"), ResourcesNeedData::Yes{});
    ASSERT_TRUE(server.waitForRequests(1));
    auto skipped = std::make_shared<FakeItem>("S", std::vector<LoadFileInfo>{file("s.bin")}, log);
    skipped->setSkip(true);
    controller->start(view, {skipped});
    // The start only posts the skip event, so until the queue is flushed the controller still
    // holds the step. The view is not told about a step that will not run.
    EXPECT_FALSE(controller->isIdle());
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(Model::getInstance()->queuedCount(), 1u);
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kLoadStepSkip), 1u);
    EXPECT_TRUE(controller->isIdle());
    EXPECT_EQ(count("S done"), 1u);

    // The foreign download succeeds after the skip. This differs from "load later" on a running
    // step, which cancels the step's own downloads.
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return bus.count(BusEvent::kResourceDataRead) == 1; }));
    EXPECT_TRUE(boost::any_cast<bool>(bus.of(BusEvent::kResourceDataRead)[0].at("success")));
    EXPECT_EQ(requestsFor("s.bin"), 0u);
}

TEST_F(LoadControllerTest, AnApplyFunctionThatThrowsTakesTheFailurePathUntilARetryAppliesItOnce) {
    serve("good.amf", qm::test::encodeAmf(core::Amf(5)));
    serve("table.amf", qm::test::encodeAmf(core::Amf(7)));
    auto applied = std::make_shared<std::vector<int>>();
    // Shared with the apply function below, so that the test can mend the function between the
    // failure and the retry.
    auto broken = std::make_shared<bool>(true);
    auto item = std::make_shared<AmfLoaderBase>("Мир обновляется");
    const auto parse = [](core::Amf&& value) {
        return boost::any(std::make_shared<core::Amf>(std::move(value)));
    };
    item->addEntry(path("good.amf"), parse, [applied](const boost::any& value, const std::string&) {
        applied->push_back(boost::any_cast<std::shared_ptr<core::Amf>>(value)->toInt());
    });
    item->addEntry(path("table.amf"), parse, [applied, broken](const boost::any& value, const std::string&) {
        // The value holds a shared pointer, so the cast to int throws boost::bad_any_cast before
        // anything is stored. The result is not used, only the throw matters.
        if (*broken) boost::any_cast<int>(value);  // a value of another type
        applied->push_back(boost::any_cast<std::shared_ptr<core::Amf>>(value)->toInt());
    });
    // A URL registered again keeps its first entry; no URL registers nothing.
    item->addEntry(path("good.amf"), parse, [](const boost::any&, const std::string&) { FAIL(); });
    item->addEntry(boost::none, parse, [](const boost::any&, const std::string&) { FAIL(); });
    EXPECT_EQ(item->getEntries().size(), 2u);
    controller->start(view, {item});

    ASSERT_TRUE(pumpUntil([&] { return bus.count(BusEvent::kLoadItemFailed) == 1 && applied->size() == 1; }));
    settle();
    EXPECT_EQ(*applied, (std::vector<int>{5}));
    EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    const EventParams report = bus.of(BusEvent::kLoadItemFailed)[0];
    EXPECT_EQ(boost::any_cast<std::string>(report.at("url")), path("table.amf"));
    // The category differs from the "http-error" of a failed download: here the file arrived and
    // its use failed.
    EXPECT_TRUE(isCondition(boost::any_cast<std::error_condition>(report.at("error_condition")),
                            "resource-error", 1));
    const auto records = bus.records("AmfLoaderBase::onFileLoaded");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->getCategory(), 1);
    EXPECT_FALSE(controller->isIdle());
    // An entry is removed once its value is applied. The failed one stays, because the retry needs
    // its parse and apply functions.
    EXPECT_EQ(item->getEntries().size(), 1u);

    ASSERT_TRUE(controller->pause());
    *broken = false;
    // The second attempt stores 7 behind the 5, and 5 is not stored again, so only the failed
    // table went through its functions once more.
    controller->resume();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    EXPECT_EQ(*applied, (std::vector<int>{5, 7}));
    EXPECT_TRUE(item->getEntries().empty());
}

TEST_F(LoadControllerTest, EventsForFilesAlreadyCountedOrNotRequestedAreIgnored) {
    setContent("a.bin", "A");
    setContent("b.bin", "B");
    auto item = std::make_shared<FakeItem>("I", std::vector<LoadFileInfo>{file("a.bin"), file("b.bin")}, log);
    holdReplies();
    // Given before the start, this permit lets exactly one of the two replies through. The other
    // stays held, so the step is still running when the false events come.
    gate.allow(1);
    controller->start(view, {item});
    ASSERT_TRUE(pumpUntil([&] { return item->getFilesDone() == 1; }));
    const std::string first = (*log)[1].substr(std::string("I loaded ").size());
    // Posts the same kind of event as a finished read, so the controller has to tell by its
    // request list whether the URL still counts.
    const auto fake = [&](const std::string& url) {
        Model::getInstance()->post(BusEvent::kResourceDataRead, {{"url", url}, {"success", true}});
    };
    fake(first);
    fake(path("never-asked.bin"));
    frame();
    EXPECT_EQ(item->getFilesDone(), 1u);
    // The log still holds the start and one loaded file, so neither event reached the step.
    EXPECT_EQ(log->size(), 2u);
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    EXPECT_EQ(item->getFilesDone(), 2u);
}

}  // namespace

// ---- the game-loading steps: configuration, settings, static tables, version check ----

namespace {

// Registered while the program's globals are set up, before the tests run. GoogleTest owns the
// object, so it must not be deleted here.
const auto* const kDataHome = ::testing::AddGlobalTestEnvironment(new qm::test::TempDataHome);

// Holds one alert as the observer received it. The fields are filled by position, so their order
// must match the braces in WorldScreen.
struct Alert {
    std::string title, text;
    std::list<GUIAlertButtonWithTag> buttons;
    bool exclusive, closeOnButton;
};

/// The world's main screen stand-in and an alert recorder, for one test.
class WorldScreen {
public:
    // The version check does nothing without a main screen, so one is set first. The observer is
    // shared by the whole process and captures this object, so only one WorldScreen may exist at a
    // time.
    WorldScreen() {
        World::getInstance()->setMainGUI(std::make_shared<MainGUI>());
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            alerts.push_back({title, text, buttons, exclusive, closeOnButton});
        });
    }
    // The observer has to go, as it points to this object. The hold is lifted too, so that a test
    // that ends with an update alert does not pass it on.
    ~WorldScreen() {
        MainGUI::setAlertObserver(nullptr);
        World::getInstance()->setMainGUI(nullptr);
        World::getInstance()->setHoldGameStart(false);
    }
    std::vector<Alert> alerts;
};

// An empty text leaves the key out, so that a case can describe a record without that version.
MobileVersions versions(const char* min, const char* current) {
    core::Amf value;
    if (*min) value["clientMin"] = min;
    if (*current) value["clientCurrent"] = current;
    return MobileVersions(value);
}

/// The registered parse result of a table key (its configuration lists only that key).
boost::any parseRegistered(const std::string& key, core::Amf value) {
    core::Amf config;
    // The stamp must not be 0, because a table with stamp 0 is not loaded and the loader would
    // then have no entry.
    config["templates"][key]["mtime"] = 5;
    World::getInstance()->setServerConfig(std::move(config));
    AmfLoader loader;
    loader.start();
    const auto& entries = loader.getEntries();
    EXPECT_EQ(entries.size(), 1u);
    // EXPECT_EQ does not leave the function, so the empty case needs its own exit before begin()
    // is used.
    if (entries.empty()) return boost::any();
    const ResourcesNeedData::Base& need = entries.begin()->second.needData;
    // Runs the parse function directly on the given value, without a file or a download. The
    // caller has to cast the result to the exact shared pointer type.
    return boost::get<ResourcesNeedData::Amf>(need).convert(std::move(value));
}

TEST(SettingsStepTest, TheBackgroundRuleSetsTheComparisonStepsSkipFlag) {
    // The rows fit this rule: a counter of 0 or less means background, a positive one means
    // background while loads + 1 is below it, and no counter means background only at load 0. With
    // counter 3, load 1 gives 2 < 3 and stays in the background, while load 2 gives 3 < 3 and does
    // not.
    struct Case {
        boost::optional<int> counter;
        int loads;
        bool background;
    } cases[] = {
        {boost::none, 0, true}, {boost::none, 1, false}, {boost::none, 5, false},
        {0, 7, true},           {-1, 0, true},           {3, 0, true},
        {3, 1, true},           {3, 2, false},           {1, 0, false},
        {1, 9, false},
    };
    // The load count is kept in a file, so its folder has to exist before the first count is set.
    std::filesystem::create_directories(
        std::filesystem::path(utf16ToUtf8(GameLoadLog::getFilePath())).parent_path());
    for (const Case& c : cases) {
        core::Amf value;
        if (c.counter) value["downloadAllCounter"] = *c.counter;
        World::getInstance()->setSettings(Settings(value));
        GameLoadLog::setGameLoadCount(c.loads);
        ASSERT_EQ(GameLoadLog::getGameLoadCount(), c.loads);
        auto comparison = std::make_shared<CompareDataFilesLoader>(nullptr, nullptr);
        // Starts from the opposite value, so the check passes only if the step really sets the
        // flag, whether to true or to false.
        comparison->setSkip(!c.background);
        SettingsLoader step(comparison);
        // The URL belongs to no entry, which shows that the rule reads the settings from the world
        // and does not depend on which table has just arrived.
        step.onFileLoaded("not-registered.amf", LoadedData(), boost::none);
        EXPECT_EQ(comparison->isSkip(), c.background) << c.counter << " " << c.loads;
    }
    GameLoadLog::setGameLoadCount(0);
}

TEST(StaticTablesTest, SettingsRecordsReadTheirFieldsWithTheirTypes) {
    core::Amf party;
    for (const char* key : {"minLevel", "maxUserCnt", "maxLevelDiff", "maxRaidUserCnt", "maxMentorsCnt"})
        party[key] = 3;
    auto partySettings =
        boost::any_cast<std::shared_ptr<PartySettings>>(parseRegistered("partySettings", party));
    ASSERT_TRUE(partySettings);
    EXPECT_EQ(partySettings->m_fields.getInt(4), 3);
    // A key that the table lacks leaves its field out of the record. It is not stored as 0, so
    // readers can tell the two apart.
    EXPECT_EQ(partySettings->m_fields.find(5), partySettings->m_fields.end());  // no "mentorsTicketTTL"

    core::Amf sea;
    sea["roundDuration"] = 2;
    // Stored as a whole number: 4.7 becomes 4, cut off and not rounded. The duration above goes
    // the other way, from the integer 2 to 2.0.
    sea["shipTplId"] = 4.7;
    auto seaFight =
        boost::any_cast<std::shared_ptr<SeaFightSettings>>(parseRegistered("seaFightSettings", sea));
    EXPECT_EQ(seaFight->m_fields.getDouble(0), 2.0);
    EXPECT_EQ(seaFight->m_fields.getInt(4), 4);

    core::Amf fight;
    fight["textDisabledManaButton"] = "нет маны";
    // A number sent as text is converted as well, so "15" is read as 15.
    fight["percentLowHpAlert"] = "15";
    auto fightSettings =
        boost::any_cast<std::shared_ptr<FightSettings>>(parseRegistered("fightSettings", fight));
    EXPECT_EQ(fightSettings->m_fields.getString(3), "нет маны");
    EXPECT_EQ(fightSettings->m_fields.getInt(1), 15);

    core::Amf log;
    log["actCode"]["buy"] = 17;
    auto logConst = boost::any_cast<std::shared_ptr<LogConst>>(parseRegistered("logConst", log));
    // The nested table becomes a map from names to whole numbers inside a single field.
    EXPECT_EQ(logConst->m_fields.getIntMap(LogConst::kActCode).at("buy"), 17);

    core::Amf translation;
    translation["abc"] = "Text";
    auto table =
        boost::any_cast<std::shared_ptr<AmfMap<std::string>>>(parseRegistered("translation", translation));
    EXPECT_EQ(table->at("abc"), "Text");
}

TEST(StaticTablesTest, AnApplyFunctionRefusesAValueOfAnotherTypeAndLeavesTheWorldAlone) {
    core::Amf config;
    config["templates"]["partySettings"]["mtime"] = 1;
    World::getInstance()->setServerConfig(std::move(config));
    core::Amf before;
    // A known value to compare with: it must still be 9 after both refused calls.
    before["minLevel"] = 9;
    World::getInstance()->setPartySettings(PartySettings(before));
    AmfLoader loader;
    loader.start();
    ASSERT_EQ(loader.getEntries().size(), 1u);
    const auto& apply = loader.getEntries().begin()->second.apply;
    // The cast needs exactly a shared pointer to PartySettings. An empty value and a pointer to
    // another record both throw, and they do so before the world is changed.
    EXPECT_THROW(apply(boost::any(), "u"), boost::bad_any_cast);
    EXPECT_THROW(apply(boost::any(std::make_shared<FightSettings>()), "u"), boost::bad_any_cast);
    EXPECT_EQ(World::getInstance()->getPartySettings().m_fields.getInt(0), 9);

    auto fresh = std::make_shared<PartySettings>();
    // The new record has no fields, and afterwards field 0 is gone from the world: the record is
    // replaced as a whole, not merged with the old one.
    apply(boost::any(fresh), "u");
    EXPECT_EQ(World::getInstance()->getPartySettings().m_fields.find(0),
              World::getInstance()->getPartySettings().m_fields.end());
}

TEST(VersionCheckTest, AnOlderClientGetsTheUpdateAlertAndKeepsTheHold) {
    World* world = World::getInstance();
    world->setServerConfig(core::Amf());  // no table: the check runs at the end of start
    world->setSettings(Settings());
    // A minimum above the client's version gives the forced alert, even when a newer current
    // version is listed too. Only the current version being higher gives the optional one.
    // Versions compare number by number: 3.8.10 raises an alert and 3.8.9 does not, although as
    // text 3.8.10 would sort first.
    struct Case {
        const char* min;
        const char* current;
        const char* text;  // "" for no alert
        std::size_t buttons;
    } cases[] = {
        {"3.9", "", "Требуется обновить игру.", 1},
        {"3.9", "3.9", "Требуется обновить игру.", 1},
        {"", "3.8.10", "Вышло обновление игры.", 2},
        {"3.8", "3.8.9", "", 0},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        // A new screen per case starts with no alerts, and its destructor lifts the hold that the
        // previous case left.
        WorldScreen screen;
        world->setMobileVersions(versions(c.min, c.current));
        AmfLoader loader;
        loader.start();
        EXPECT_EQ(loader.getTotalFiles(), 0u);
        if (!*c.text) {
            EXPECT_TRUE(screen.alerts.empty()) << c.min << "/" << c.current;
            EXPECT_FALSE(world->isGameStartHeld());
            continue;
        }
        ASSERT_EQ(screen.alerts.size(), 1u) << c.min << "/" << c.current;
        const Alert& alert = screen.alerts[0];
        EXPECT_EQ(alert.title, "Информация");
        EXPECT_EQ(alert.text, c.text);
        EXPECT_TRUE(alert.exclusive && alert.closeOnButton);
        // The forced update offers one button and so no way round it. The optional one adds a
        // cancel button.
        ASSERT_EQ(alert.buttons.size(), c.buttons);
        EXPECT_EQ(alert.buttons.front().text, "Обновить");
        EXPECT_EQ(alert.buttons.front().style, "Green");
        EXPECT_EQ(alert.buttons.front().second, 1);  // stays open
        EXPECT_TRUE(world->isGameStartHeld());
        if (c.buttons == 2) {
            EXPECT_EQ(alert.buttons.back().text, "Отмена");
            EXPECT_EQ(alert.buttons.back().style, "Red");
            // Called by hand in place of a press. Cancelling lifts the hold, so the game can start
            // without the update.
            alert.buttons.back().callback();
            EXPECT_FALSE(world->isGameStartHeld());
        }
    }

    // The settings record's own text replaces the built-in one.
    WorldScreen screen;
    core::Amf settings;
    settings["textUpdateNeed"] = "Скачайте новую версию";
    world->setSettings(Settings(settings));
    world->setMobileVersions(versions("4", ""));
    AmfLoader loader;
    loader.start();
    ASSERT_EQ(screen.alerts.size(), 1u);
    EXPECT_EQ(screen.alerts[0].text, "Скачайте новую версию");
    world->setSettings(Settings());

    // Without a main screen the check does nothing.
    World::getInstance()->setMainGUI(nullptr);
    // The alert above raised the hold, so it has to be lowered first, or the next check would see
    // the old state.
    world->setHoldGameStart(false);
    AmfLoader(/*no screen*/).checkVersion();
    EXPECT_FALSE(world->isGameStartHeld());
    world->setMobileVersions(MobileVersions());
}

}  // namespace

namespace {

/// The game-loading steps against the test server: configuration, settings and the tables.
class GameLoadingTest : public LoadControllerTest {
protected:
    void SetUp() override {
        // The base setup comes first, because it makes the path prefix and a session. That session
        // is then replaced by one whose login reply also names the configuration file.
        LoadControllerTest::SetUp();
        core::Amf reply;
        reply["game_domain"] = server.url("/");
        reply["info_domain"] = server.url("/");
        reply["config"] = path("Config.amf") + "?ux=7";
        CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
        World::getInstance()->setServerConfig(core::Amf());

        core::Amf config;
        config["settings"]["pathAmfObjects"] = path("data/");
        // Each stamp becomes the "ux" value of the table's URL. It may be a number or a text, as
        // "4" shows, and a table with stamp 0 is not requested at all.
        config["templates"]["settings"]["mtime"] = 3;
        config["templates"]["areas"]["mtime"] = 1712;
        config["templates"]["mobileVersions"]["mtime"] = "4";
        config["templates"]["levels"]["mtime"] = 0;
        serve("Config.amf", qm::test::encodeAmf(config));
        core::Amf settings;
        settings["downloadAllCounter"] = 1;
        serve("data/settings.amf", qm::test::encodeAmf(settings));
        core::Amf versions;
        versions["clientMin"] = "3.8";
        versions["clientCurrent"] = "3.8.9";
        serve("data/mobileVersions.amf", qm::test::encodeAmf(versions));
        // The areas are only prepared here and not served, so each test decides whether and when
        // the table can be found.
        areas["12"]["title"] = "Лес";
        areas["13"]["title"] = "Река";
    }
    void TearDown() override {
        // The world outlives the test, so the configuration and the areas are emptied before the
        // base class shuts down the server and the session.
        World::getInstance()->setServerConfig(core::Amf());
        World::getInstance()->setAreas({});
        LoadControllerTest::TearDown();
    }

    /// Starts the three steps; the comparison step is kept for its skip flag.
    void startPhase() {
        // Both objects are made anew because one test runs the phase twice. The comparison step is
        // not among the controller's steps: it only receives the skip flag from the settings step.
        comparison = std::make_shared<CompareDataFilesLoader>(nullptr, nullptr);
        controller = std::make_shared<LoadController>();
        controller->start(view,
                          {std::make_shared<ConfigLoader>(), std::make_shared<SettingsLoader>(comparison),
                           std::make_shared<AmfLoader>()});
    }

    // Gives the version check a main screen, without which it would do nothing and an empty alert
    // list would prove nothing.
    WorldScreen screen;
    core::Amf areas;
    std::shared_ptr<CompareDataFilesLoader> comparison;
};

TEST_F(GameLoadingTest, ThePhaseFetchesTheConfigurationTheSettingsAndEveryListedTable) {
    serve("data/areas.amf", qm::test::encodeAmf(areas));
    startPhase();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));

    EXPECT_EQ(requestsFor("Config.amf"), 1u);
    EXPECT_GE(requestsFor("data/settings.amf"), 1u);  // the table step may read the cache instead
    EXPECT_EQ(requestsFor("data/areas.amf"), 1u);
    EXPECT_EQ(requestsFor("data/mobileVersions.amf"), 1u);
    EXPECT_EQ(requestsFor("data/levels.amf"), 0u);  // stamp 0
    for (const auto& r : server.requests())
        if (r.path == "/" + path("data/areas.amf")) {
            EXPECT_EQ(r.query, "ux=1712");
        }

    World* world = World::getInstance();
    ASSERT_TRUE(world->getArea(12));
    EXPECT_EQ(world->getTemplateTitle("areas", 13), "Река");
    EXPECT_EQ(world->getMobileVersions().m_fields.getString(MobileVersions::kClientMin), "3.8");
    EXPECT_FALSE(world->isGameStartHeld());  // the version needs no update
    EXPECT_TRUE(screen.alerts.empty());
    EXPECT_FALSE(comparison->isSkip());  // "downloadAllCounter" 1: the foreground

    // The last five calls belong to the table step: its caption, the starting progress and one
    // call for each of settings, areas and mobileVersions. The table with stamp 0 is missing from
    // the total of 3.
    const std::vector<std::string> tableStep(view->calls.end() - 5, view->calls.end());
    EXPECT_EQ(tableStep, (std::vector<std::string>{"step Мир обновляется 3 none plain - -", "progress 0 none",
                                                   "progress 1 none", "progress 2 none", "progress 3 none"}));

    // A second load in the same process reads every table from the cache.
    for (const char* name : {"Config.amf?ux=7", "data/settings.amf?ux=3", "data/areas.amf?ux=1712",
                             "data/mobileVersions.amf?ux=4"})
        ASSERT_TRUE(
            pumpUntil([&] { return ResourceManager::getInstance()->hasCachedFile(path(name), true); }));
    // Counted only after all four files are reported as cached, as otherwise the second run could
    // need the network for one of them.
    const std::size_t requests = server.requestCount();
    // With the areas emptied, finding area 12 again proves that the table was applied from the
    // cache and is not left over from the first run.
    world->setAreas({});
    startPhase();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    EXPECT_EQ(server.requestCount(), requests);
    ASSERT_TRUE(world->getArea(12));
}

TEST_F(GameLoadingTest, AMissingTableIsReportedAndFetchedAgainAfterRetry) {
    startPhase();
    // All three conditions are needed: the report has come, the last table has been asked for, and
    // the view shows the two other tables as done. Only then is the step left waiting for nothing
    // but the missing table.
    ASSERT_TRUE(pumpUntil([&] {
        return bus.count(BusEvent::kLoadItemFailed) == 1 && requestsFor("data/mobileVersions.amf") == 1 &&
               view->calls.back() == "progress 2 none";
    }));
    settle();
    ASSERT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    const EventParams report = bus.of(BusEvent::kLoadItemFailed)[0];
    EXPECT_EQ(boost::any_cast<std::string>(report.at("url")), path("data/areas.amf?ux=1712"));
    EXPECT_TRUE(
        isCondition(boost::any_cast<std::error_condition>(report.at("error_condition")), "http-error", 404));
    EXPECT_FALSE(controller->isIdle());
    // The hold is up although no update is needed, since the step has not finished. It is lifted
    // after the retry completes the tables.
    EXPECT_TRUE(World::getInstance()->isGameStartHeld());

    ASSERT_TRUE(controller->pause());
    // The table is served only now, between pause and resume, so the second request finds what the
    // first one missed.
    serve("data/areas.amf", qm::test::encodeAmf(areas));
    const std::size_t before = server.requestCount();
    controller->resume();
    ASSERT_TRUE(pumpUntil([&] { return controller->isIdle(); }));
    // Exactly one request more: the tables already applied are not fetched again, nor are the
    // configuration and the settings.
    EXPECT_EQ(server.requestCount(), before + 1);
    EXPECT_EQ(requestsFor("data/areas.amf"), 2u);
    EXPECT_TRUE(World::getInstance()->getArea(12));
    EXPECT_FALSE(World::getInstance()->isGameStartHeld());
}

TEST_F(GameLoadingTest, ALoginRecordWithoutAConfigurationIsReportedAndCannotBeRetried) {
    // The reply lacks the "config" entry, so the first step has nothing to fetch and reports a
    // failure instead of ending quietly like a step without requests.
    core::Amf reply;
    reply["game_domain"] = server.url("/");
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    startPhase();
    frame();
    ASSERT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kLoadItemFailed)[0].at("url")), "");
    EXPECT_FALSE(controller->isIdle());
    // There is no pending request to repeat, so pause() refuses, and the controller stays on this
    // step without having sent anything.
    EXPECT_FALSE(controller->pause());
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
