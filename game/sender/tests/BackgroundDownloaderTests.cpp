// The background downloader: priority order, two reads at a time, busy frames, progress events,
// the data-file list phase and the end of the job. Reads go to a fake that the test completes
// by posting the resource manager's read events.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "game/sender/BackgroundDownloader.h"
#include "net/download/ResourcePath.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

using Varnok::Network::BackgroundDownloader;

namespace {

class ProgressRecorder : public EventListener {
public:
    ProgressRecorder() { Model::getInstance()->addListener(BusEvent::kBackgroundDownloadProgress, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override { reports.push_back(params); }
    std::uint64_t value(std::size_t index, const char* key) const {
        return boost::any_cast<std::uint64_t>(reports.at(index).at(key));
    }
    std::vector<EventParams> reports;
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Model::getInstance()->flush();
        d = BackgroundDownloader::getInstance();
        d->resetForTests();
        d->setReadFunction([this](const std::string& path, const ResourcesNeedData& need) {
            reads.push_back(path);
            wishes.push_back(need.which());
            needs.push_back(need);
        });
        d->setCachedFunction([this](const std::string& path) { return cached.count(path) > 0; });
        // The configured data-file list: "data/dataFiles.amf?ux=3".
        core::Amf config;
        config["settings"]["pathAmfObjects"].setString("data/");
        config["templates"]["dataFiles"]["mtime"] = 3;
        World::getInstance()->setServerConfig(std::move(config));
    }
    void TearDown() override {
        d->resetForTests();
        d->setReadFunction(nullptr);
        d->setCachedFunction(nullptr);
        World::getInstance()->setServerConfig(core::Amf());
        Model::getInstance()->flush();
    }

    static std::string listUrl() { return World::getInstance()->getDataFilesPath().getUrl(); }

    // The resource manager's report of a finished read (the address of a plain path is itself).
    void finish(const std::string& path, int event = BusEvent::kResourceRead, bool success = true) {
        EventParams params;
        params["url"] = ResourcePath(path).getUrl();
        params["success"] = success;
        Model::getInstance()->post(event, params);
        Model::getInstance()->flush();
    }

    // The data-file list arrives as read (under the path the list phase asks for), passed through
    // the parse of the list's read as the resource manager does.
    void deliverList(const core::Amf& list) {
        EventParams params;
        params["url"] = listUrl();
        params["success"] = true;
        params["amfData"] = boost::get<ResourcesNeedData::Amf>(needs.back()).convert(core::Amf(list));
        Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
        Model::getInstance()->flush();
    }

    BackgroundDownloader* d = nullptr;
    std::vector<std::string> reads;
    std::vector<int> wishes;
    std::vector<ResourcesNeedData> needs;
    std::set<std::string> cached;
    ProgressRecorder progress;
};

LoadFileInfo file(const std::string& name, boost::optional<std::uint64_t> size = boost::none) {
    return LoadFileInfo(name, ResourcesNeedData::No{}, size);
}

}  // namespace

TEST_F(DownloaderTest, ReadsByPriorityTwoAtATimeAndOnlyOnShortFrames) {
    d->start({file("data/plain.amf"), file("data/itemTpls_pack1.amf"), file("data/areas_area5.amf"),
              file("data/areas_arena2.amf"), file("data/skeletons_orc.amf")});
    EXPECT_EQ(reads, (std::vector<std::string>{"data/skeletons_orc.amf", "data/areas_arena2.amf"}));
    EXPECT_EQ(wishes, (std::vector<int>{0, 0}));  // only the cached file is wanted

    finish("data/skeletons_orc.amf");
    d->tick(0.05);  // a busy frame starts nothing
    EXPECT_EQ(reads.size(), 2u);
    d->tick(0.016);
    EXPECT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads.back(), "data/areas_area5.amf");

    // A finished read of a name it does not know changes nothing; a failed read still ends its entry.
    finish("data/unknown.amf");
    d->tick(0.016);
    EXPECT_EQ(reads.size(), 3u);
    finish("data/areas_arena2.amf", BusEvent::kResourceDataRead, false);
    d->tick(0.016);
    finish("data/areas_area5.amf", BusEvent::kResourceAmfRead);
    d->tick(0.016);
    EXPECT_EQ(reads, (std::vector<std::string>{"data/skeletons_orc.amf", "data/areas_arena2.amf",
                                               "data/areas_area5.amf", "data/itemTpls_pack1.amf",
                                               "data/plain.amf"}));
    finish("data/itemTpls_pack1.amf");
    finish("data/plain.amf");
    d->tick(0.016);
    // All done: the job ends and forgets its counters.
    EXPECT_TRUE(d->isStopped());
    EXPECT_TRUE(d->isPaused());
    EXPECT_EQ(d->getPendingCount() + d->getActiveCount(), 0u);
}

TEST_F(DownloaderTest, ProgressCountsKnownSizesAndComesAfterThreeThenFiveSeconds) {
    cached.insert("data/cached.amf");
    d->start({file("data/a.amf", 100), file("data/b.amf", 200), file("data/c.amf"),
              file("data/cached.amf", 5000)});
    EXPECT_EQ(d->getTotalBytes(), 300u);
    finish("data/a.amf");
    EXPECT_EQ(d->getCompleteBytes(), 100u);

    d->tick(1.0);
    d->tick(1.5);
    Model::getInstance()->flush();
    EXPECT_TRUE(progress.reports.empty());
    d->tick(0.5);  // 3 s of running (2.0 at creation)
    Model::getInstance()->flush();
    ASSERT_EQ(progress.reports.size(), 1u);
    EXPECT_EQ(progress.value(0, "total"), 300u);
    EXPECT_EQ(progress.value(0, "complete"), 100u);
    EXPECT_EQ(progress.value(0, "speed"), 20u);  // 100 bytes over 5 s

    d->tick(0.016);  // starts the third read
    d->tick(4.9);
    Model::getInstance()->flush();
    EXPECT_EQ(progress.reports.size(), 1u);
    finish("data/b.amf");
    d->tick(0.2);
    Model::getInstance()->flush();
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_EQ(progress.value(1, "complete"), 300u);
}

TEST_F(DownloaderTest, WithoutFilesItReadsTheDataFileListFirst) {
    d->resume();
    EXPECT_TRUE(d->isListPhase());
    ASSERT_EQ(reads, (std::vector<std::string>{listUrl()}));
    EXPECT_EQ(wishes.back(), 2);  // the list is wanted decoded

    // A failed list read leaves the list phase in place.
    finish(listUrl(), BusEvent::kResourceAmfRead, false);
    EXPECT_TRUE(d->isListPhase());

    d->resetForTests();
    reads.clear();
    d->resume();
    ASSERT_EQ(reads.size(), 1u);
    core::Amf list;
    list["files"]["data/other.amf"] = 40;
    list["files"]["data/skeletons_elf.amf"] = 10;
    list["files"]["data/cached.amf"] = 7;
    list["files"]["data/nosize.amf"] = -1;
    cached.insert("data/cached.amf");
    deliverList(list);

    EXPECT_FALSE(d->isListPhase());
    EXPECT_FALSE(d->isStopped());
    EXPECT_EQ(d->getTotalBytes(), 50u);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[1], "data/skeletons_elf.amf");  // skeletons first
    d->tick(0.016);                                 // the first report comes at once after the list
    Model::getInstance()->flush();
    EXPECT_EQ(progress.reports.size(), 1u);

    finish("data/skeletons_elf.amf");
    finish(reads[2]);
    d->tick(0.016);
    finish(reads.back());
    d->tick(0.016);
    EXPECT_TRUE(d->isStopped());
    EXPECT_EQ(reads.size(), 4u);  // the cached file was never read
}

TEST_F(DownloaderTest, AListWhoseFilesAreAllCachedEndsTheJob) {
    cached.insert("data/a.amf");
    d->resume();
    core::Amf list;
    list["files"]["data/a.amf"] = 1;
    deliverList(list);

    // No second read of the list: the downloader is done.
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(d->isStopped());
    EXPECT_FALSE(d->isListPhase());
}

TEST_F(DownloaderTest, ConnectionResetKeepsThePendingFilesForTheNextResume) {
    d->start({file("data/a.amf"), file("data/b.amf"), file("data/c.amf")});
    d->stop();
    EXPECT_TRUE(d->isStopped());
    EXPECT_EQ(d->getPendingCount(), 1u);
    finish("data/a.amf");  // not subscribed while stopped
    EXPECT_EQ(d->getActiveCount(), 2u);
    d->resume();
    finish("data/a.amf");
    d->tick(0.016);
    EXPECT_EQ(reads.back(), "data/c.amf");

    // Paused: everything is dropped.
    d->setPaused(true);
    EXPECT_EQ(d->getPendingCount() + d->getActiveCount(), 0u);
}
