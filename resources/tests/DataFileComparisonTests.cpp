// The comparison of the stored data-file list with the current one: what leaves the cache, what
// is fetched, and what the end of the step hands to the background downloader. Files are served
// by the local HTTPS test server and cached in temporary roots.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "base/PlatformFiles.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/LocalSettings.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/LoadController.h"
#include "resources/ResourceManager.h"
#include "resources/tests/ResourceTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempRoots.h"

using namespace std::chrono_literals;
using Varnok::Network::BackgroundDownloader;

namespace {

using FileNames = std::vector<std::string>;

// Fixture for the comparison step. A test builds the step from a stored and a current list, runs
// it through start() or a LoadController, then reads the queued requests, the cache state and
// handedOver. The downloader receives its files only when the step is destroyed, so tests call
// step.reset() before they look at handedOver. Downloader, settings and session are process-wide,
// hence the same resets in SetUp and TearDown.
class DataFileComparison : public ::testing::Test, protected qm::test::ResourceFrames {
protected:
    void SetUp() override {
        qm::test::useServerAsSession(server);
        downloader()->resetForTests();
        // The hook only records the path, so a hand-over causes no download. It captures this
        // fixture and has to be cleared before the fixture goes.
        downloader()->setReadFunction(
            [this](const std::string& path, const ResourcesNeedData&) { handedOver.push_back(path); });
        // Answers that no file is cached, so what reaches the read hook does not depend on what a
        // test has really cached.
        downloader()->setCachedFunction([](const std::string&) { return false; });
        // The local settings file lives in the writable folder's "settings/".
        std::filesystem::create_directories(Platform::getWritablePath() + "settings");
        LocalSettings::setUseBackgroundDownloader(false);
    }
    void TearDown() override {
        downloader()->resetForTests();
        // The downloader outlives the fixture, and its read hook still points at handedOver until
        // this line.
        downloader()->setReadFunction(nullptr);
        downloader()->setCachedFunction(nullptr);
        LocalSettings::setUseBackgroundDownloader(false);
        // Queued callbacks run here, while the session and the fixture's members still exist.
        qm::test::drainMainThreadAndBus();
        CommandSender::getInstance()->setSession(nullptr);
        ResourcePath::setEnterDataLookup(nullptr);
    }

    static BackgroundDownloader* downloader() { return BackgroundDownloader::getInstance(); }


    /// Serves the file and reads it once, so that the cache holds it.
    void cache(const std::string& path) {
        server.addFile("/" + path, "bytes of " + path);
        ResourceManager::getInstance()->read(path, ResourcesNeedData(ResourcesNeedData::No{}));
        // A timeout marks the test as failed but returns only from this helper; the calling test
        // goes on.
        ASSERT_TRUE(pumpUntil([&] { return ResourceManager::getInstance()->hasCachedFile(path, true); }));
    }
    // All entries get the same size of 10, so a name found in both lists never differs in size.
    static CompareDataFilesLoader::FileList list(const FileNames& names) {
        auto files = std::make_shared<std::vector<LoadFileInfo>>();
        for (const auto& name : names) files->emplace_back(name, ResourcesNeedData::No{}, 10);
        return files;
    }
    // Keeps the order of the queue, so comparing the result with a list checks the order too.
    static FileNames requested(const LoadItemInterface& step) {
        FileNames names;
        for (const LoadFileInfo& request : step.getRequests()) names.push_back(request.name);
        return names;
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == "/" + path;
        return n;
    }
    /// Runs the step alone through a load controller until it ends.
    void run(const std::shared_ptr<CompareDataFilesLoader>& step) {
        // The controller is gone when this returns, which leaves the caller's pointer free to end
        // the step's life with reset().
        LoadController controller;
        controller.start({}, {step});
        ASSERT_TRUE(pumpUntil([&] { return controller.isIdle(); }));
    }

    // Declared first, so the temporary folders are made before the server and the recorder and
    // removed after them.
    qm::test::TempRoots roots;
    qm::test::HttpTestServer server;
    qm::test::BusRecorder bus{BusEvent::kLoadItemFailed};
    FileNames handedOver;
};

TEST_F(DataFileComparison, WhatIsRemovedAndWhatIsQueued) {
    struct Case {
        const char* name;
        FileNames stored, current, cached;
        // Removal is checked only for paths that also stand in cached.
        FileNames queued, removed;
    };
    // In the first row b is in both lists and is left alone, c is only in the current one and is
    // queued, a is only in the stored one and is removed. With an empty current list the stored
    // files are queued instead, and none is removed. The rows use different folders, so what one
    // row caches cannot affect the next.
    const Case cases[] = {
        {"changed list", {"t1/a", "t1/b"}, {"t1/c", "t1/b"}, {"t1/a", "t1/b"}, {"t1/c"}, {"t1/a"}},
        {"no stored list: every current file", {}, {"t2/b", "t2/a"}, {"t2/a"}, {"t2/b", "t2/a"}, {}},
        {"current list empty: every stored file", {"t3/a"}, {}, {"t3/a"}, {"t3/a"}, {}},
        {"both empty", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> localCopies;
        for (const auto& path : c.cached) {
            cache(path);
            // Taken before the step runs, because the path of a removed file may not be found
            // afterwards.
            localCopies.push_back(ResourceManager::getInstance()->getCachedPath(path));
        }
        auto step = std::make_shared<CompareDataFilesLoader>(list(c.stored), list(c.current));
        EXPECT_TRUE(step->isThrottled());
        EXPECT_TRUE(step->isSkipFailures());
        // Started without a controller: the comparison is complete when start() returns, and the
        // requests stay in the queue to be inspected.
        step->start();
        EXPECT_TRUE(step->isCompared());
        EXPECT_EQ(requested(*step), c.queued);
        EXPECT_EQ(step->getTotalFiles(), c.queued.size());
        for (std::size_t i = 0; i < c.cached.size(); ++i) {
            const std::string& path = c.cached[i];
            const bool removed = std::count(c.removed.begin(), c.removed.end(), path) != 0;
            // The cache's own record and the file on disk are checked separately, since one could
            // go without the other.
            EXPECT_EQ(ResourceManager::getInstance()->hasCachedFile(path, false), !removed) << path;
            EXPECT_EQ(std::filesystem::exists(localCopies[i]), !removed) << path;
        }
        step->compare();  // only once
        EXPECT_EQ(requested(*step), c.queued);
    }
}

TEST_F(DataFileComparison, QueuedFilesAreFetchedOnlyWhenTheCacheLacksThem) {
    cache("f1/a");
    cache("f1/b");
    server.addFile("/f1/c", "new");
    // Counted after the two cache() calls, which make requests of their own.
    const std::size_t before = server.requestCount();
    // Stored {a, b}, current {b, c}: only c is fetched.
    auto step = std::make_shared<CompareDataFilesLoader>(list({"f1/a", "f1/b"}), list({"f1/b", "f1/c"}));
    run(step);
    EXPECT_EQ(server.requestCount(), before + 1);
    EXPECT_EQ(requestsFor("f1/c"), 1u);
    EXPECT_TRUE(ResourceManager::getInstance()->hasCachedFile("f1/c", true));

    // No stored list: every listed file is queued, a cached one completes from the cache.
    cache("f2/a");
    server.addFile("/f2/b", "b");
    const std::size_t second = server.requestCount();
    auto all = std::make_shared<CompareDataFilesLoader>(list({}), list({"f2/a", "f2/b"}));
    run(all);
    // Two files are queued but only f2/b reaches the server.
    EXPECT_EQ(server.requestCount(), second + 1);
    EXPECT_EQ(requestsFor("f2/a"), 1u);  // only the read that cached it
    EXPECT_TRUE(all->isFinished());
}

TEST_F(DataFileComparison, FailuresAreSkippedAndHandedToTheDownloaderWhenItIsEnabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "background downloads on" : "background downloads off");
        handedOver.clear();
        // The first round leaves the downloader running and the second expects it paused, so both
        // begin from the reset state.
        downloader()->resetForTests();
        LocalSettings::setUseBackgroundDownloader(enabled);
        // The server is never given this file, so the request fails. The name differs per round to
        // keep the rounds apart.
        const std::string missing = enabled ? "m1/c" : "m2/c";
        auto step = std::make_shared<CompareDataFilesLoader>(list({}), list({missing}));
        run(step);
        // Events wait in the model until flushed; without this a count of 0 would prove nothing.
        Model::getInstance()->flush();
        EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 0u);
        ASSERT_EQ(step->getFailed().size(), 1u);
        EXPECT_EQ(step->getFailed()[0].name, missing);

        step.reset();  // the end of the step's life
        if (enabled) {
            EXPECT_EQ(handedOver, FileNames{missing});
            EXPECT_FALSE(downloader()->isPaused());
        } else {
            EXPECT_TRUE(handedOver.empty());
            EXPECT_TRUE(downloader()->isPaused());
        }
    }
}

TEST_F(DataFileComparison, AStepPassedOverHandsEveryFileToTheDownloader) {
    LocalSettings::setUseBackgroundDownloader(true);
    auto step = std::make_shared<CompareDataFilesLoader>(list({}), list({"s1/a", "s1/b"}));
    step->setSkip(true);
    {
        // The inner block destroys the controller, so that step.reset() below can drop the last
        // reference.
        LoadController controller;
        controller.start({}, {step});
        ASSERT_TRUE(pumpUntil([&] { return controller.isIdle(); }));
    }
    EXPECT_EQ(requestsFor("s1/a") + requestsFor("s1/b"), 0u);
    step.reset();
    // Compared as sets, because the order of the hand-over is not part of the check.
    EXPECT_EQ(std::set<std::string>(handedOver.begin(), handedOver.end()),
              (std::set<std::string>{"s1/a", "s1/b"}));
}

TEST_F(DataFileComparison, NothingLeftOnlyStopsTheDownloader) {
    LocalSettings::setUseBackgroundDownloader(true);
    // A null stored list is accepted and, with an empty current one, leaves nothing to queue.
    auto step = std::make_shared<CompareDataFilesLoader>(nullptr, list({}));
    step->start();
    EXPECT_EQ(step->getTotalFiles(), 0u);
    EXPECT_TRUE(step->isCompared());
    step.reset();
    // Paused although the setting is on, as there was nothing to hand over.
    EXPECT_TRUE(downloader()->isPaused());
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(DataFileComparison, AStoredPathOutsideTheCacheDeletesNothing) {
    // The process id keeps test runs in parallel from sharing this file.
    const std::string escape = "../qm_escape_" + std::to_string(::getpid());
    const std::string outside = roots.cacheRoot() + escape;
    qm::test::TempRoots::writeAt(outside, "keep");
    const std::string absolute = roots.resourceRoot() + "/absolute";
    qm::test::TempRoots::writeAt(absolute, "keep");
    cache("e1/b");
    // None of the four stored names is in the current list, so all are candidates for removal: one
    // climbs out of the root, one is absolute, one climbs out through cache/, and e1/a is an
    // ordinary name that was not cached.
    auto step = std::make_shared<CompareDataFilesLoader>(
        list({escape, absolute, "cache/../" + escape, "e1/a"}), list({"e1/b"}));
    step->start();
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(absolute));
    EXPECT_TRUE(requested(*step).empty());
    // This file lies outside the temporary cache root, so the test deletes it itself.
    std::filesystem::remove(outside);
}

}  // namespace
