// The promotional video step: what it shows, when it fetches the video, and that a failed or
// postponed download lets the loading go on.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "game/sender/CommandSender.h"
#include "records/Settings.h"
#include "resources/ForegroundFilesLoader.h"
#include "resources/LoadController.h"
#include "resources/ResourceManager.h"
#include "resources/tests/ResourceTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempRoots.h"
#include "world/World.h"

using namespace std::chrono_literals;

namespace {

/// A step that only notes that the controller reached it.
class ReachedStep : public LoadItemInterface {
public:
    // Both texts stay boost::none and neither flag is set, so the step is plain: not throttled,
    // and its failures would count.
    ReachedStep() : LoadItemInterface("after", false, boost::none, boost::none, false) {}
    // Adds no request, so the controller releases the step straight after this call and becomes
    // idle, which runWithNext relies on.
    void start() override { reached = true; }
    bool reached = false;
};

class ForegroundFiles : public ::testing::Test, protected qm::test::ResourceFrames {
protected:
    // The session has to name the test server before a step or a read asks for a relative path.
    void SetUp() override { qm::test::useServerAsSession(server); }
    // The settings are cleared so that no video path reaches a later test. Held replies are let go
    // before the queues are drained, so that their events arrive while the session still exists.
    void TearDown() override {
        World::getInstance()->setSettings(Settings());
        server.release();
        qm::test::drainMainThreadAndBus();
        CommandSender::getInstance()->setSession(nullptr);
        ResourcePath::setEnterDataLookup(nullptr);
    }

    // Replaces the whole settings record by one that holds just this path, so it has to run before
    // the step starts.
    static void setVideo(const std::string& path) {
        core::Amf source;
        source["promoVideoDesktop"].setString(path);
        World::getInstance()->setSettings(Settings(source));
    }
    // Recorded request paths begin with a slash while resource names do not, hence the added "/".
    // Each comparison adds 0 or 1.
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == "/" + path;
        return n;
    }
    /// Runs the video step and a step after it; true when the loading reached the second.
    bool runWithNext(const std::shared_ptr<ForegroundFilesLoader>& step) {
        // The controller lives in this function, so the pumping has to end before it returns. With
        // no view given, the run also shows that the controller works without one.
        auto next = std::make_shared<ReachedStep>();
        LoadController controller;
        controller.start({}, {step, next});
        return pumpUntil([&] { return next->reached; }) && controller.isIdle();
    }

    qm::test::TempRoots roots;
    qm::test::HttpTestServer server;
    qm::test::BusRecorder bus{BusEvent::kLoadItemFailed};
};

// The step is never started here: its texts and flags are fixed at construction, and with no
// pending request there is nothing to retry.
TEST_F(ForegroundFiles, ShowsItsHintAndPostponeLabel) {
    ForegroundFilesLoader step;
    EXPECT_EQ(step.getCaption(), "Мир наполняется светом");
    EXPECT_TRUE(step.isThrottled());
    EXPECT_TRUE(step.isSkipFailures());
    EXPECT_EQ(step.getMessage(), boost::optional<std::string>("Пожалуйста, дождитесь загрузки потрясающего "
                                                              "видеоролика, рассказывающего о великой угрозе "
                                                              "миру Квиллмура."));
    EXPECT_EQ(step.getLaterLabel(), boost::optional<std::string>("Загрузить видео позже"));
    EXPECT_FALSE(step.retry());
}

TEST_F(ForegroundFiles, FetchesTheVideoOnlyWhenTheCacheLacksItsLocalCopy) {
    server.addFile("/promo/a.ogv", "video a");
    server.addFile("/promo/gone.ogv", "video gone");
    for (const char* path : {"promo/a.ogv", "promo/gone.ogv"}) {
        ResourceManager::getInstance()->read(path, ResourcesNeedData(ResourcesNeedData::No{}));
        ASSERT_TRUE(pumpUntil([&] { return ResourceManager::getInstance()->hasCachedFile(path, true); }));
    }
    // Just the file on disk goes and the manager is not told, so the one request expected below
    // shows that the disk decides.
    std::filesystem::remove(ResourceManager::getInstance()->getCachedPath("promo/gone.ogv"));

    struct Case {
        const char* video;
        std::size_t requests;
    };
    // The cached video needs no request, the one deleted from disk needs one. The order matters:
    // the last case leaves its path in the settings for the full run below.
    for (const Case& c : {Case{"", 0}, Case{"promo/a.ogv", 0}, Case{"promo/gone.ogv", 1}}) {
        SCOPED_TRACE(c.video);
        setVideo(c.video);
        ForegroundFilesLoader step;
        // Started without a controller, so the request stays in the step's own list and can be
        // examined there.
        step.start();
        ASSERT_EQ(step.getTotalFiles(), c.requests);
        if (c.requests) {
            // The video is wanted only as a cached file, so the request asks for no data, and it
            // declares no size.
            const LoadFileInfo request = *step.getRequests().begin();
            EXPECT_EQ(request.name, c.video);
            EXPECT_TRUE(request.need.isNo());
            EXPECT_FALSE(request.size);
        }
    }

    // The file was already fetched once to fill the cache, so the check is on the difference and
    // not on a total.
    const std::size_t before = requestsFor("promo/gone.ogv");
    ASSERT_TRUE(runWithNext(std::make_shared<ForegroundFilesLoader>()));
    EXPECT_EQ(requestsFor("promo/gone.ogv"), before + 1);
    EXPECT_TRUE(ResourceManager::getInstance()->hasCachedFile("promo/gone.ogv", true));
}

// The server has no such file. The step skips failures, so the failed request counts as dealt with
// and the next step is reached.
TEST_F(ForegroundFiles, AFailedDownloadLetsTheLoadingGoOnWithoutAReport) {
    setVideo("promo/missing.ogv");
    auto step = std::make_shared<ForegroundFilesLoader>();
    ASSERT_TRUE(runWithNext(step));
    // Delivers what is still queued, so that a count of 0 cannot merely mean a report that has not
    // arrived yet.
    Model::getInstance()->flush();
    EXPECT_EQ(requestsFor("promo/missing.ogv"), 1u);
    EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 0u);
    EXPECT_FALSE(ResourceManager::getInstance()->hasCachedFile("promo/missing.ogv", false));
}

TEST_F(ForegroundFiles, PostponingCancelsTheDownloadAndEndsTheStep) {
    server.setHandler([](const qm::test::HttpRequest&) {
        qm::test::HttpReply reply = qm::test::HttpReply::bytes("late video");
        // The reply stays back until server.release(), which keeps the download in flight while
        // the step is postponed.
        reply.waitForRelease = true;
        return reply;
    });
    setVideo("promo/held.ogv");
    auto step = std::make_shared<ForegroundFilesLoader>();
    auto next = std::make_shared<ReachedStep>();
    LoadController controller;
    controller.start({}, {step, next});
    // The skip is posted only after the request has reached the server, so a running download is
    // cancelled and not one yet to begin.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 1; }));
    Model::getInstance()->post(BusEvent::kLoadStepSkip, {});
    // The reply is still held at this point, so only the skip can have ended the video step.
    ASSERT_TRUE(pumpUntil([&] { return next->reached; }));
    EXPECT_TRUE(step->isAborted());
    EXPECT_TRUE(controller.isIdle());
    server.release();
    // The condition is never true, so frames run for the full 200 ms and a late reply gets its
    // chance to store the file or raise a report.
    qm::test::pumpUntil([this] { frame(); }, [] { return false; }, 200ms, 5ms);
    EXPECT_FALSE(ResourceManager::getInstance()->hasCachedFile("promo/held.ogv", false));
    EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 0u);
}

}  // namespace
