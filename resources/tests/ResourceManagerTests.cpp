// The resource manager against the local HTTPS test server: downloads answered and cached, the
// cache answering again, one transfer per URL, resumed transfers, failures and retries.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/CCData.h"
#include "resources/tests/ResourceTestSupport.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "game/sender/CommandSender.h"
#include "resources/EnterDataLookup.h"
#include "resources/ResourceManager.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempRoots.h"
#include "tests/support/TestCertificates.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;

namespace {

// The event id follows from the need of a read: getDefaultLoadParams() is answered with kData,
// sharedAmfNeed() with kAmf and `No` with kFile.
constexpr int kData = BusEvent::kResourceDataRead;
constexpr int kAmf = BusEvent::kResourceAmfRead;
constexpr int kFile = BusEvent::kResourceRead;

// A missing key makes at() throw, and a value of another type makes any_cast throw, so a malformed
// answer fails the test instead of giving a default.
std::string text(const EventParams& params, const char* key) {
    return boost::any_cast<std::string>(params.at(key));
}
bool success(const EventParams& params) {
    return boost::any_cast<bool>(params.at("success"));
}
// For answers that carry data; the pointer is used without a test for null.
std::string bytesOf(const EventParams& params) {
    auto data = boost::any_cast<std::shared_ptr<cocos2d::CCData>>(params.at("data"));
    return std::string(reinterpret_cast<const char*>(data->getBytes()), data->getSize());
}
core::Amf amfOf(const EventParams& params) {
    return *boost::any_cast<std::shared_ptr<core::Amf>>(params.at("amfData"));
}
std::error_condition conditionOf(const EventParams& params) {
    return boost::any_cast<std::error_condition>(params.at("error_condition"));
}
using qm::test::isCondition;

// Downloads run against a real local server, but their results come back only through frame(),
// which the test calls itself. Between two frames no answer can reach the recorder, and the tests
// use that to place calls at exact moments.
class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session points at the server before the manager exists. The port is part of the
        // host, and the host is part of each cache name, so the expected names are built from it.
        qm::test::useServerAsSession(server);
        host = "127.0.0.1:" + std::to_string(server.port());
        manager = std::make_shared<ResourceManager>();
    }
    void TearDown() override {
        // The manager goes first, then whatever it left in the queue and on the bus is run off
        // while the server and the folders still exist. Clearing the session and the lookup last
        // keeps them from leaking into the next test.
        manager.reset();
        qm::test::drainMainThreadAndBus();
        CommandSender::getInstance()->setSession(nullptr);
        ResourcePath::setEnterDataLookup(nullptr);
    }

    /// One frame: the main-thread queue, the manager's hand-back, the bus.
    void frame() {
        // In this order a finished transfer can go from the queue through the manager to the
        // recorder within one frame.
        MainThreadQueue::getInstance()->drain();
        manager->update();
        Model::getInstance()->flush();
    }
    // Gives up after 20 seconds, so a lost answer shows as a failed ASSERT and not as a hanging
    // test.
    bool pumpUntil(const std::function<bool()>& done) {
        return qm::test::pumpUntil([this] { frame(); }, done, 20s, 2ms);
    }
    /// A few more frames, so that anything still to come would arrive.
    void settle() {
        // The condition never holds, so the frames run for the full 300 ms. Tests call this before
        // checking that a second answer or request did not come.
        qm::test::pumpUntil([this] { frame(); }, [] { return false; }, 300ms, 5ms);
    }
    // Compares the path without its query, so requests for ux=1 and ux=2 of one file add up.
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }

    // Declared first and therefore destroyed last: the folders outlive the server, the manager and
    // the recorder.
    qm::test::TempRoots roots;
    HttpTestServer server;
    std::string host;
    std::shared_ptr<ResourceManager> manager;
    // Only events of these ids are recorded. The log records are among them because failures are
    // checked there too.
    qm::test::BusRecorder bus{kData, kAmf, kFile, BusEvent::kLogRecord};
};

TEST_F(ResourceManagerTest, AFirstReadDownloadsAnswersAndCachesAndTheSecondReadsTheCache) {
    server.addFile("/a/b.png", "PNG-BYTES");
    manager->read("a/b.png?ux=5", getDefaultLoadParams());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 1; }));
    // An ASSERT, because the next line takes the first request.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/a/b.png?ux=5");
    const EventParams first = bus.of(kData)[0];
    EXPECT_EQ(text(first, "url"), "a/b.png?ux=5");
    EXPECT_TRUE(success(first));
    EXPECT_EQ(bytesOf(first), "PNG-BYTES");

    // The cache name is the host with its port, the path, and the query joined with "&" in place
    // of "?".
    const std::string name = "cache/" + host + "/a/b.png&ux=5";
    // Waited for separately, because the answer may come before the file is written.
    ASSERT_TRUE(pumpUntil([&] { return manager->hasCachedFile("a/b.png?ux=5", true); }));
    EXPECT_EQ(roots.readCache(name), "PNG-BYTES");
    EXPECT_EQ(manager->getCachedPath("a/b.png?ux=5"), roots.cacheRoot() + name);
    // The entry of the base and path is found whatever stamp is asked for.
    const auto entry = manager->findCacheEntry(ResourcePath("a/b.png?ux=7"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->v, "ux=5");
    EXPECT_EQ(entry->l, name);
    EXPECT_EQ(manager->findAnyVersion(ResourcePath("a/b.png?ux=7")), ResourcePath(name, "", "lw"));
    EXPECT_FALSE(manager->findCacheEntry(ResourcePath("a/c.png?ux=5")));

    // The request count below stays at 1, which shows that this answer came from the cache.
    manager->read("a/b.png?ux=5", getDefaultLoadParams());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 2; }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(bytesOf(bus.of(kData)[1]), "PNG-BYTES");

    // A `No` read is answered once the file is written, with the cache file; a video keeps its
    // extension.
    server.addFile("/v/x.mp4", "VIDEO");
    // The stored name ends in "&ux=5.mp4": with the query at the end the file would otherwise lose
    // its extension.
    manager->read("v/x.mp4?ux=5", ResourcesNeedData::No{});
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kFile) == 1; }));
    const EventParams file = bus.of(kFile)[0];
    EXPECT_EQ(text(file, "url"), "v/x.mp4?ux=5");
    EXPECT_TRUE(success(file));
    EXPECT_EQ(text(file, "fullPath"), roots.cacheRoot() + "cache/" + host + "/v/x.mp4&ux=5.mp4");
    EXPECT_EQ(roots.readCache("cache/" + host + "/v/x.mp4&ux=5.mp4"), "VIDEO");

    // Installation files are read directly; an empty path is nothing.
    roots.writeResource("static/s.bin", "STATIC");
    manager->read("static/s.bin", getDefaultLoadParams());
    // Never answered. Three kData events are expected in all, and settle() gives a fourth the time
    // to turn up.
    manager->read("", getDefaultLoadParams());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 3; }));
    EXPECT_EQ(bytesOf(bus.of(kData)[2]), "STATIC");
    settle();
    EXPECT_EQ(bus.count(kData), 3u);
    // The two requests are b.png and x.mp4; the cached, the installed and the empty read added
    // none.
    EXPECT_EQ(server.requestCount(), 2u);

    // The index is saved and found again by a new manager.
    EXPECT_TRUE(manager->saveCacheIndex());
    // Has only the saved file to learn from, so the video's entry must have gone through the index
    // on disk.
    auto again = std::make_shared<ResourceManager>();
    EXPECT_TRUE(again->hasCachedFile("v/x.mp4?ux=5", true));
}

TEST_F(ResourceManagerTest, RequestsInFlightShareOneTransferAndEachEventIdIsAnsweredOnce) {
    core::Amf table;
    table["k"] = 42;
    server.addFile("/same.png", "SAME");
    server.addFile("/t.amf", qm::test::encodeAmf(table));

    // Five reads without a frame between them make two transfers and three answers. The repeats of
    // same.png and of the `Amf` read share an event id with an earlier read and get no answer of
    // their own; the `No` read has another id and does.
    manager->read("same.png?ux=1", getDefaultLoadParams());
    manager->read("same.png?ux=1", getDefaultLoadParams());
    manager->read("t.amf?ux=1", sharedAmfNeed());
    manager->read("t.amf?ux=1", ResourcesNeedData::No{});
    manager->read("t.amf?ux=1", sharedAmfNeed());
    ASSERT_TRUE(
        pumpUntil([&] { return bus.count(kData) == 1 && bus.count(kAmf) == 1 && bus.count(kFile) == 1; }));
    settle();
    EXPECT_EQ(bus.count(kData), 1u);
    EXPECT_EQ(bus.count(kAmf), 1u);
    EXPECT_EQ(bus.count(kFile), 1u);
    EXPECT_EQ(requestsFor("/same.png"), 1u);
    EXPECT_EQ(requestsFor("/t.amf"), 1u);
    EXPECT_EQ(amfOf(bus.of(kAmf)[0]).get("k").toInt(), 42);
    EXPECT_EQ(text(bus.of(kFile)[0], "fullPath"), roots.cacheRoot() + "cache/" + host + "/t.amf&ux=1");

    // A `Yes` download joined by an `Amf` read: the late requester gets its own decoded value.
    manager->read("t.amf?ux=2", getDefaultLoadParams());
    manager->read("t.amf?ux=2", sharedAmfNeed());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 2 && bus.count(kAmf) == 2; }));
    EXPECT_EQ(bytesOf(bus.of(kData)[1]), qm::test::encodeAmf(table));
    EXPECT_EQ(amfOf(bus.of(kAmf)[1]).get("k").toInt(), 42);
    // One request for each stamp: the cached ux=1 file does not serve ux=2, and the joined read
    // did not start a transfer.
    EXPECT_EQ(requestsFor("/t.amf"), 2u);
}

// Covers a download that succeeds on its third transfer, one that never gets to the end, and one
// whose server resumes at the wrong place.
TEST_F(ResourceManagerTest, InterruptedDownloadsResumeFromTheirLastByteAtMostThreeTimes) {
    core::Amf table;
    // The long string makes the content exceed 100 bytes, so it is still incomplete after two
    // pieces of 50.
    table["name"] = std::string(200, 'x');
    table["n"] = 7;
    const std::string content = qm::test::encodeAmf(table);
    std::map<std::string, int> attempts;
    server.setHandler([&](const HttpRequest& req) {
        const int attempt = ++attempts[req.path];
        HttpReply reply = HttpTestServer::fileReply(req, content);
        if (req.path == "/twice.amf" && attempt <= 2) reply.partialBytes = 50;
        // Each transfer brings 10 bytes, so four of them still leave the file far from complete.
        if (req.path == "/always.bin") reply.partialBytes = 10;
        if (req.path == "/wrong.bin" && attempt == 1) reply.partialBytes = 50;
        // The request asks for byte 50 onwards. Appending a body that starts at 0 would repeat the
        // first 50 bytes, so the Content-Range has to be compared with what was asked.
        if (req.path == "/wrong.bin" && attempt == 2) {  // 206, but from the start
            reply = HttpReply::bytes(content);
            reply.status = 206;
            reply.headers.emplace_back("Content-Range", "bytes 0-" + std::to_string(content.size() - 1) +
                                                            "/" + std::to_string(content.size()));
        }
        return reply;
    });

    manager->read("twice.amf?ux=1", sharedAmfNeed());
    // Joins the same transfer with another need, so both kinds of answer must be built from the
    // assembled pieces.
    manager->read("twice.amf?ux=1", getDefaultLoadParams());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kAmf) == 1 && bus.count(kData) == 1; }));
    EXPECT_EQ(attempts["/twice.amf"], 3);
    EXPECT_EQ(bytesOf(bus.of(kData)[0]), content);
    EXPECT_EQ(amfOf(bus.of(kAmf)[0]).get("name").toString(), std::string(200, 'x'));
    std::vector<std::string> ranges;
    for (const auto& r : server.requests())
        if (r.path == "/twice.amf") ranges.push_back(r.header("Range"));
    // The first request has no Range header. Then 50 bytes are there, then 100, so each resume
    // counts all earlier pieces and not just the last one.
    EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=50-", "bytes=100-"}));
    const std::string name = "cache/" + host + "/twice.amf&ux=1";
    ASSERT_TRUE(pumpUntil([&] { return manager->hasCachedFile("twice.amf?ux=1", true); }));
    EXPECT_EQ(roots.readCache(name), content);

    manager->read("wrong.bin?ux=1", getDefaultLoadParams());
    manager->read("always.bin?ux=1", getDefaultLoadParams());
    // One answer is from twice.amf, the other two are the failures.
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 3; }));
    settle();
    for (const auto& params : bus.of(kData)) {
        if (text(params, "url") == "twice.amf?ux=1") continue;
        EXPECT_FALSE(success(params)) << text(params, "url");
    }
    // The misplaced piece ends the download at once; no third attempt is made.
    EXPECT_EQ(attempts["/wrong.bin"], 2);
    EXPECT_EQ(attempts["/always.bin"], 4);  // the first transfer and three resumes
    // Neither the index nor the disk may keep the partial bytes, or a later read would take them
    // for the file.
    EXPECT_FALSE(manager->hasCachedFile("wrong.bin?ux=1", false));
    EXPECT_FALSE(manager->hasCachedFile("always.bin?ux=1", false));
    EXPECT_FALSE(roots.cacheHas("cache/" + host + "/wrong.bin&ux=1"));
    EXPECT_FALSE(roots.cacheHas("cache/" + host + "/always.bin&ux=1"));
}

TEST_F(ResourceManagerTest, FailuresAreAnsweredLoggedAndRetriedWithTheirNeedAfterAReconnect) {
    // This file arrives with a good status but can't be decoded, while gone.png and later.amf are
    // not on the server and give 404. The two kinds of failure are told apart below by their
    // conditions.
    server.addFile("/bad.amf", "not an AMF3 value");
    manager->read("bad.amf?ux=1", sharedAmfNeed());
    manager->read("bad.amf?ux=1", ResourcesNeedData::No{});
    manager->read("gone.png?ux=1", getDefaultLoadParams());
    manager->read("later.amf?ux=1", sharedAmfNeed());
    ASSERT_TRUE(
        pumpUntil([&] { return bus.count(kAmf) == 2 && bus.count(kData) == 1 && bus.count(kFile) == 1; }));
    settle();

    // Sorted by URL, because the two `Amf` answers may come in either order.
    std::map<std::string, EventParams> amf;
    for (const auto& p : bus.of(kAmf)) amf[text(p, "url")] = p;
    EXPECT_FALSE(success(amf["bad.amf?ux=1"]));
    EXPECT_TRUE(isCondition(conditionOf(amf["bad.amf?ux=1"]), "resource-error", 1));
    // The `No` read needs no decoded value, yet it fails with the `Amf` read it shares the
    // transfer with, since the rejected content is not cached and there is no file to name.
    EXPECT_FALSE(success(bus.of(kFile)[0]));
    EXPECT_FALSE(manager->hasCachedFile("bad.amf?ux=1", false));
    EXPECT_FALSE(roots.cacheHas("cache/" + host + "/bad.amf&ux=1"));

    const EventParams gone = bus.of(kData)[0];
    EXPECT_EQ(text(gone, "url"), "gone.png?ux=1");
    EXPECT_FALSE(success(gone));
    EXPECT_TRUE(isCondition(conditionOf(gone), "http-error", 404));
    const auto records = bus.records("error_condition: ");
    ASSERT_EQ(records.size(), 2u);  // the two 404s
    EXPECT_EQ(records[0]->getCategory(), 1);

    // After the reconnect the failed `Amf` read is read again, as `Amf`.
    core::Amf later;
    later["v"] = 3;
    // Added between the failure and the reconnect, so the same read that got a 404 can now
    // succeed.
    server.addFile("/later.amf", qm::test::encodeAmf(later));
    // The post is delivered by a later frame, so the retries start while pumpUntil is running.
    Model::getInstance()->post(BusEvent::kConnectionBack, {});
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kAmf) == 3; }));
    const EventParams retried = bus.of(kAmf)[2];
    EXPECT_EQ(text(retried, "url"), "later.amf?ux=1");
    EXPECT_TRUE(success(retried));
    EXPECT_EQ(amfOf(retried).get("v").toInt(), 3);
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 2; }));  // gone.png again, still 404
    EXPECT_EQ(requestsFor("/gone.png"), 2u);

    // cancelAll keeps the reads to retry; reset forgets them.
    manager->cancelAll();
    Model::getInstance()->post(BusEvent::kConnectionBack, {});
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 3; }));
    EXPECT_EQ(requestsFor("/gone.png"), 3u);
    manager->reset();
    Model::getInstance()->post(BusEvent::kConnectionBack, {});
    // There is no event to wait for here, so the time is simply allowed to pass.
    settle();
    EXPECT_EQ(requestsFor("/gone.png"), 3u);
}

TEST_F(ResourceManagerTest, ATransferStoppedByCancelAllAndAskedForAgainIsAnsweredOnlyByTheNewOne) {
    // A retry of the game load: cancelAll stops a table still on its way and the table is asked
    // for again at once. The stopped transfer is no failure of the file.
    core::Amf table;
    table["n"] = 5;
    const std::string content = qm::test::encodeAmf(table);
    // The handler runs while this thread is blocked in waitForRequests, so the counter is shared
    // between threads.
    std::atomic<int> attempts{0};
    server.setHandler([&](const HttpRequest& req) {
        HttpReply reply = HttpTestServer::fileReply(req, content);
        if (req.path == "/t.amf") {
            ++attempts;
            // Holds each reply back until release(), so neither transfer can finish before the
            // test has stopped the first and started the second.
            reply.waitForRelease = true;
        }
        return reply;
    });
    manager->read("t.amf?ux=1", sharedAmfNeed());
    // Waits without running a frame. Cancelling before the request has arrived would not test a
    // transfer under way.
    ASSERT_TRUE(server.waitForRequests(1));
    manager->cancelAll();
    manager->read("t.amf?ux=1", sharedAmfNeed());
    // The new transfer starts after the stop of the old one on the network thread: by then the
    // old one's end is on its way to the main thread.
    ASSERT_TRUE(server.waitForRequests(2));
    settle();
    // The end of the stopped transfer has had its frames by now. Taken for the new read's result,
    // it would show here as a failed answer.
    EXPECT_EQ(bus.count(kAmf), 0u);
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kAmf) == 1; }));
    settle();
    ASSERT_EQ(bus.count(kAmf), 1u);
    EXPECT_TRUE(success(bus.of(kAmf)[0]));
    EXPECT_EQ(amfOf(bus.of(kAmf)[0]).get("n").toInt(), 5);
    // One request for each read: the stopped transfer was neither resumed nor tried again.
    EXPECT_EQ(attempts.load(), 2);
    EXPECT_TRUE(bus.records("error_condition: ").empty());
    // Nothing to read again after a reconnect either.
    Model::getInstance()->post(BusEvent::kConnectionBack, {});
    settle();
    EXPECT_EQ(attempts.load(), 2);
}

TEST_F(ResourceManagerTest, AnUnreadableCachedFileIsDownloadedOnceMore) {
    server.addFile("/d.png", "D");
    manager->read("d.png?ux=1", getDefaultLoadParams());
    // The file must be on disk before it is removed, or the late write would put it back.
    ASSERT_TRUE(pumpUntil([&] { return manager->hasCachedFile("d.png?ux=1", true); }));
    fs::remove(roots.cacheRoot() + "cache/" + host + "/d.png&ux=1");  // behind the index's back
    manager->read("d.png?ux=1", getDefaultLoadParams());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 2; }));
    settle();
    EXPECT_EQ(bus.count(kData), 2u);
    EXPECT_TRUE(success(bus.of(kData)[1]));
    // The first download and one replacement: the entry without its file led to a new transfer,
    // not to a failure.
    EXPECT_EQ(requestsFor("/d.png"), 2u);

    // A missing file named by entries of two bases: one download, one answer, no loop.
    manager.reset();
    const std::string l = "cache/elsewhere/e.png&ux=1";
    core::Amf index(core::AmfKind::Array);
    index["version"] = 8;
    // Both entries name the same missing file, one under the server's base and one under a foreign
    // base. When the first proves unreadable, the second still matches the path and leads to the
    // same file again.
    for (const std::string& base : {server.url("/"), std::string("https://elsewhere/")}) {
        core::Amf el(core::AmfKind::Array);
        el["s"] = base;
        el["n"] = "e.png";
        el["v"] = "ux=1";
        el["l"] = l;
        index["data"].append(el);
    }
    ASSERT_TRUE(index.saveToFile(roots.cacheRoot() + "cache/file_cache.amf"));
    manager = std::make_shared<ResourceManager>();
    server.addFile("/e.png", "E");
    manager->read("e.png?ux=1", getDefaultLoadParams());
    // The third answer overall, after the two for d.png. Another round through the cache would add
    // answers or requests, which the counts below rule out.
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kData) == 3; }));
    settle();
    EXPECT_EQ(bus.count(kData), 3u);
    EXPECT_EQ(bytesOf(bus.of(kData)[2]), "E");
    EXPECT_EQ(requestsFor("/e.png"), 1u);
}

// The second round runs with a copy already cached and must still reach the server, hence two
// requests for two rounds.
TEST_F(ResourceManagerTest, ShardDirectoriesAreAlwaysDownloadedAndCached) {
    core::Amf directory;
    directory["shards"] = 1;
    server.addFile("/shared/data/crossshard.amf", qm::test::encodeAmf(directory));
    const std::string url = server.url("/shared/data/crossshard.amf");
    for (int round = 1; round <= 2; ++round) {
        manager->readCrossShard(url);
        ASSERT_TRUE(pumpUntil([&] { return bus.count(kAmf) == static_cast<std::size_t>(round); }));
        // Rounds count from 1 and the recorded events from 0.
        const EventParams p = bus.of(kAmf)[round - 1];
        EXPECT_EQ(text(p, "url"), url);
        EXPECT_EQ(amfOf(p).get("shards").toInt(), 1);
        // The address has no query, so the cache name ends in a bare "&". Waiting for the file
        // gives the second round a cached copy to pass over.
        ASSERT_TRUE(
            pumpUntil([&] { return roots.cacheHas("cache/" + host + "/shared/data/crossshard.amf&"); }));
    }
    EXPECT_EQ(requestsFor("/shared/data/crossshard.amf"), 2u);
}

}  // namespace

namespace {

TEST_F(ResourceManagerTest, ANameTheCacheRefusesIsAnsweredUncached) {
    // libcurl removes the dot segments from the address, but the cache name keeps them.
    server.addFile("/escape.bin", "ESCAPE");
    manager->read("../../escape.bin?ux=1", ResourcesNeedData::No{});
    // Shares the transfer but needs only the bytes, so it succeeds where the `No` read, which is
    // answered with a cache file, has nothing to name.
    manager->read("../../escape.bin?ux=1", getDefaultLoadParams());
    ASSERT_TRUE(pumpUntil([&] { return bus.count(kFile) == 1 && bus.count(kData) == 1; }));
    EXPECT_TRUE(success(bus.of(kData)[0]));
    EXPECT_EQ(bytesOf(bus.of(kData)[0]), "ESCAPE");
    const EventParams file = bus.of(kFile)[0];
    EXPECT_FALSE(success(file));
    // The same category as a value that can't be decoded, which has code 1, but a code of its own.
    EXPECT_TRUE(isCondition(conditionOf(file), "resource-error", 2));
    EXPECT_FALSE(manager->hasCachedFile("../../escape.bin?ux=1", false));
    EXPECT_FALSE(fs::exists(roots.cacheRoot() + "../escape.bin&ux=1"));
    // Joined to "cache/" and the host, the two "../" would lead to the cache root itself, so that
    // is where a stray file would lie; the line above looks one folder higher.
    EXPECT_FALSE(fs::exists(roots.cacheRoot() + "escape.bin&ux=1"));
}

}  // namespace
