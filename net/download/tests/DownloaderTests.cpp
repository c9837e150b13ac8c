/*
 * Runs HTTP transfers against a test server and checks what reaches the download callback: bytes,
 * error, stamp and converted content. Transfers proceed on the network thread, while their
 * callbacks wait in the main-thread queue until the test thread pumps it, so a test waits through
 * the recorder before it reads a result. The server can hold, cut or stall a reply, which fixes
 * the moment at which a session limit, a cancel or a time-out is observed.
 */
#include "tests/support/MainThreadPump.h"
#include "tests/support/NetworkThread.h"
#include "tests/support/RecordingSessionHandler.h"
#include "tests/support/TestCertificates.h"

#include "net/download/Downloader.h"
#include "net/errors/NetworkErrors.h"

#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;
using qm::test::isCondition;
using qm::test::pumpUntil;
using qm::test::RecordingSessionHandler;
using qm::test::startNetworkTrustingTestCa;
using namespace Varnok::Network;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;

namespace {

struct Result {
    std::error_condition condition;
    std::shared_ptr<FileHandle> handle;
    std::string bytes() const {
        return handle && handle->data ? std::string(handle->data->begin(), handle->data->end()) : "";
    }
};

// Collects onDone calls (main thread) by request name.
class DownloadRecorder {
public:
    // The callback holds a plain pointer to this recorder, which must therefore still exist
    // whenever the main queue is drained. No lock guards results because it is filled and read on
    // the main thread.
    Downloader::OnDone onDone(const std::string& name) {
        return [this, name](const std::error_condition& c, const std::shared_ptr<FileHandle>& h) {
            EXPECT_TRUE(MainThreadQueue::getInstance()->isMainThread());
            results[name].push_back({c, h});
        };
    }
    // Sums calls rather than names, so a second callback for the same request raises the count.
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& r : results) n += r.second.size();
        return n;
    }
    bool waitFor(std::size_t n, std::chrono::milliseconds timeout = 30s) {
        return pumpUntil([&] { return count() >= n; }, timeout);
    }
    // Reports a missing as well as a repeated callback. The expectation does not stop the test, so
    // an empty static Result is returned where front() on an empty vector would be undefined.
    // Looking up an unknown name adds an empty entry, which leaves count() unchanged.
    const Result& one(const std::string& name) {
        EXPECT_EQ(results[name].size(), 1u) << name;
        static const Result none;
        return results[name].empty() ? none : results[name].front();
    }
    std::map<std::string, std::vector<Result>> results;
};

// The converter also runs for failed transfers, on whatever bytes were kept, so content holds 0
// after an HTTP error and 5 after a cut at five bytes. The stored type is std::size_t, and
// any_cast has to name exactly that type.
Downloader::Convert sizeConverter() {
    return [](const std::vector<char>& bytes, const ResourcesNeedData&) { return boost::any(bytes.size()); };
}

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override { startNetworkTrustingTestCa(); }
    std::shared_ptr<Downloader> makeDownloader(
        int max = 5,
        std::chrono::milliseconds inactivity = std::chrono::seconds(Downloader::kInactivitySeconds)) {
        // Shared ownership is required: download() calls shared_from_this() to keep the object
        // alive until the network thread has run the posted work.
        return std::make_shared<Downloader>(NetworkManager::getInstance()->getIoContextPtr(), max,
                                            inactivity);
    }
    static ResourcePath at(const HttpTestServer& server, const std::string& path,
                           const std::string& query = "") {
        // The base is a complete URL prefix, joined to the path without a separator.
        return ResourcePath(path, query, server.url(""));
    }
};

}  // namespace

// Held replies keep five entries in the active map, so processQueue() returns before taking the
// sixth request. Each completion frees a slot and calls processQueue() again, which is how the
// remaining two start after release().
TEST_F(DownloaderTest, SevenDownloadsNeverRunMoreThanFiveAtOnce) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest& req) {
        HttpReply r = HttpReply::bytes("content of " + req.path);
        r.waitForRelease = true;
        return r;
    });
    auto downloader = makeDownloader();
    DownloadRecorder rec;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        downloader->download(at(server, name, "ux=12"), std::string("stamp") + std::to_string(i),
                             ResourcesNeedData::Yes{}, rec.onDone(name), sizeConverter(), 0);
    }
    ASSERT_TRUE(server.waitForRequests(5));
    // Nothing more starts while five are running.
    pumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(server.requestCount(), 5u);
    EXPECT_EQ(rec.count(), 0u);

    server.release();
    ASSERT_TRUE(rec.waitFor(7));
    EXPECT_LE(server.peakConcurrency(), 5);
    EXPECT_EQ(server.requestCount(), 7u);
    for (int i = 0; i < 7; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        const Result& r = rec.one(name);
        EXPECT_FALSE(r.condition) << name << ": " << r.condition.message();
        // The base supplies the slash, so the name "f0.bin" arrives as "/f0.bin"; the query is not
        // part of req.path.
        EXPECT_EQ(r.bytes(), "content of /" + name);
        EXPECT_EQ(r.handle->stamp.value_or(""), "stamp" + std::to_string(i));
        EXPECT_EQ(r.handle->path.path, name);
        EXPECT_EQ(boost::any_cast<std::size_t>(r.handle->content), r.bytes().size());
        EXPECT_TRUE(r.handle->needData.isYes());
    }
    // It does not matter which request arrived first, because all seven carry the same query.
    EXPECT_EQ(server.requests()[0].target.find("?ux=12") != std::string::npos, true);
}

TEST_F(DownloaderTest, ErrorRepliesAndUnhonouredResumesHandOverNoBytes) {
    HttpTestServer server;
    server.setHandler([&](const HttpRequest& req) {
        if (req.path == "/broken") return HttpReply::errorPage(500);
        if (req.path == "/file.bin") return HttpTestServer::fileReply(req, "0123456789");
        if (req.path == "/norange.bin") return HttpTestServer::fileReply(req, "0123456789", false);
        if (req.path == "/otherrange.bin") {  // 206, but not from the offset asked for
            // A resume from 4 looks for the prefix "bytes 4-", which "bytes 2-9/10" lacks. Keeping
            // these bytes would put "23" where the caller expects the file to go on with "45".
            HttpReply reply = HttpReply::bytes("23456789");
            reply.status = 206;
            reply.headers.emplace_back("Content-Range", "bytes 2-9/10");
            return reply;
        }
        return HttpReply::errorPage(404);
    });
    auto downloader = makeDownloader();
    DownloadRecorder rec;
    downloader->download(at(server, "missing.bin"), {}, ResourcesNeedData::Yes{}, rec.onDone("404"),
                         sizeConverter(), 0);
    downloader->download(at(server, "broken"), {}, ResourcesNeedData::Yes{}, rec.onDone("500"),
                         sizeConverter(), 0);
    // libcurl may end this transfer before it passes on a body; the 404 then comes from the status
    // read in onError() instead of onData().
    downloader->download(at(server, "missing.bin"), {}, ResourcesNeedData::Yes{}, rec.onDone("404-resumed"),
                         sizeConverter(), 3);
    downloader->download(at(server, "file.bin"), {}, ResourcesNeedData::Yes{}, rec.onDone("resumed"),
                         sizeConverter(), 4);
    downloader->download(at(server, "norange.bin"), {}, ResourcesNeedData::Yes{}, rec.onDone("ignored-range"),
                         sizeConverter(), 4);
    // Offset 10 equals the length of the ten-byte file: nothing is left to fetch, and the expected
    // outcome is an error rather than an empty success.
    downloader->download(at(server, "file.bin"), {}, ResourcesNeedData::Yes{}, rec.onDone("past-end"),
                         sizeConverter(), 10);
    downloader->download(at(server, "otherrange.bin"), {}, ResourcesNeedData::Yes{},
                         rec.onDone("other-range"), sizeConverter(), 4);
    // Seven requests share five slots, so the last two start as earlier ones end.
    ASSERT_TRUE(rec.waitFor(7));

    EXPECT_TRUE(isCondition(rec.one("404").condition, "http-error", 404));
    EXPECT_EQ(rec.one("404").bytes(), "");
    EXPECT_EQ(boost::any_cast<std::size_t>(rec.one("404").handle->content), 0u);
    EXPECT_TRUE(isCondition(rec.one("500").condition, "http-error", 500));
    EXPECT_EQ(rec.one("500").bytes(), "");
    EXPECT_TRUE(isCondition(rec.one("404-resumed").condition, "http-error", 404));
    EXPECT_EQ(rec.one("404-resumed").bytes(), "");

    EXPECT_FALSE(rec.one("resumed").condition);
    EXPECT_EQ(rec.one("resumed").bytes(), "456789");

    EXPECT_TRUE(rec.one("ignored-range").condition);
    EXPECT_EQ(rec.one("ignored-range").bytes(), "");
    EXPECT_TRUE(rec.one("past-end").condition);
    EXPECT_EQ(rec.one("past-end").bytes(), "");
    EXPECT_TRUE(rec.one("other-range").condition);
    EXPECT_EQ(rec.one("other-range").bytes(), "");

    // /file.bin is asked for twice, from 4 and from 10, so exactly one request matches "bytes=4-".
    // On /missing.bin a Range header may come from the resumed request alone, hence the fixed
    // offset 3.
    int ranged = 0;
    for (const auto& r : server.requests()) {
        if (r.path == "/file.bin" && r.header("Range") == "bytes=4-") ++ranged;
        if (r.path == "/missing.bin" && r.hasHeader("Range")) {
            EXPECT_EQ(r.header("Range"), "bytes=3-");
        }
    }
    EXPECT_EQ(ranged, 1);
}

// The five bytes pass onData() with a status below 400, so the transfer is not marked as refused.
// onError() then keeps libcurl's code, and deliver() hands over "01234" with it, from which a
// caller could resume at 5. ResourcesNeedData::No changes nothing here, as the downloader just
// carries that value to the converter and the handle.
TEST_F(DownloaderTest, TransportFailuresHandOverTheirPartialBytes) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) {
        HttpReply r = HttpReply::bytes("0123456789");
        r.partialBytes = 5;  // then the connection closes
        return r;
    });
    auto downloader = makeDownloader();
    DownloadRecorder rec;
    downloader->download(at(server, "cut.bin"), {}, ResourcesNeedData::No{}, rec.onDone("cut"),
                         sizeConverter(), 0);
    ASSERT_TRUE(rec.waitFor(1));
    EXPECT_TRUE(isCondition(rec.one("cut").condition, "easy-error", 18));  // partial file
    EXPECT_EQ(rec.one("cut").bytes(), "01234");
    EXPECT_EQ(boost::any_cast<std::size_t>(rec.one("cut").handle->content), 5u);
}

TEST_F(DownloaderTest, AddressWithoutBaseFailsThroughTheCallback) {
    auto downloader = makeDownloader();
    DownloadRecorder rec;
    // No enter data: the base is empty and the address is a bare relative path.
    downloader->download(ResourcePath("data/Config.amf", "ux=1", ""), {}, ResourcesNeedData::Yes{},
                         rec.onDone("nobase"), sizeConverter(), 0);
    downloader->download(ResourcePath(), {}, ResourcesNeedData::Yes{}, rec.onDone("empty"), sizeConverter(),
                         0);
    ASSERT_TRUE(rec.waitFor(2));
    // Codes 1 (unsupported protocol) and 3 (malformed URL) come from the transfer itself; a
    // session that could not be created would report CURLE_FAILED_INIT, which is 2.
    EXPECT_TRUE(isCondition(rec.one("nobase").condition, "easy-error", 1));
    EXPECT_TRUE(isCondition(rec.one("empty").condition, "easy-error", 3));
    EXPECT_EQ(rec.one("nobase").bytes(), "");
}

// cancelAll() raises the generation from 0 to 1. c0 and c1 carry 0 and are stopped, c2 to c4 are
// still queued and vanish without a callback, and the later request carries 1 and is left alone.
TEST_F(DownloaderTest, CancelAllEndsRunningTransfersAndDropsPendingOnes) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest& req) {
        HttpReply r = HttpReply::bytes(req.path == "/after" ? "after" : "late");
        r.waitForRelease = req.path != "/after";
        return r;
    });
    auto downloader = makeDownloader(2);
    DownloadRecorder rec;
    for (int i = 0; i < 5; ++i)
        downloader->download(at(server, "c" + std::to_string(i)), {}, ResourcesNeedData::Yes{},
                             rec.onDone("c" + std::to_string(i)), sizeConverter(), 0);
    // Both slots must be taken before the cancel: a request still pending at that moment would be
    // dropped and never reach the recorder.
    ASSERT_TRUE(server.waitForRequests(2));
    downloader->cancelAll();
    // A request made right after the cancel is neither dropped nor cut.
    downloader->download(at(server, "after"), {}, ResourcesNeedData::Yes{}, rec.onDone("after"),
                         sizeConverter(), 0);
    // Three callbacks are due: c0, c1 and "after", which gets its slot once a stopped transfer
    // ends. The held replies have not been released yet, so it is the cancel that ends the first
    // two.
    ASSERT_TRUE(rec.waitFor(3));
    EXPECT_FALSE(rec.one("after").condition);
    EXPECT_EQ(rec.one("after").bytes(), "after");
    for (const char* name : {"c0", "c1"}) {
        const std::error_condition& c = rec.one(name).condition;
        // 42 is CURLE_ABORTED_BY_CALLBACK, the code onComplete() also reports for a transfer that
        // finishes just before its stop arrives.
        EXPECT_TRUE(isCondition(c, "easy-error", 42))
            << name << ": " << c.category().name() << " " << c.value();
    }
    server.release();
    // Pumping on for 300 ms gives a late or doubled callback the chance to show up before the
    // counts are compared.
    pumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(rec.count(), 3u);
    EXPECT_EQ(server.requestCount(), 3u);
}

// Waits the full inactivity time (15 s): the one slow test of the transport.
TEST_F(DownloaderTest, StalledDownloadTimesOutWithItsPartialBytes) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) {
        HttpReply r = HttpReply::bytes("0123456789");
        r.partialBytes = 5;
        // The connection goes quiet instead of closing, so the inactivity timer has to end the
        // transfer; a close at this point would give easy-error 18 as in the cut download.
        r.stallAfterPartial = true;
        return r;
    });
    // A shorter quiet time than the client's, so that the stall is seen in a second.
    auto downloader = makeDownloader(5, 800ms);
    DownloadRecorder rec;
    downloader->download(at(server, "stall.bin"), {}, ResourcesNeedData::Yes{}, rec.onDone("stall"),
                         sizeConverter(), 0);
    ASSERT_TRUE(rec.waitFor(1, 20s));
    // timed_out belongs to the generic category, which onError() and deliver() do not replace with
    // an HTTP status or a refusal, and the bytes gathered before the silence stay with it.
    EXPECT_EQ(rec.one("stall").condition, std::make_error_condition(std::errc::timed_out));
    EXPECT_EQ(rec.one("stall").bytes(), "01234");
    server.release();
}

// The session limit is counted per Downloader object, so it bounds the transfers of several users
// together when they share one instance.
TEST_F(DownloaderTest, SharedDownloaderIsOneObject) {
    auto a = NetworkManager::getInstance()->getDownloader();
    EXPECT_EQ(a, NetworkManager::getInstance()->getDownloader());
    // Two null pointers would also compare equal, so this is checked separately.
    EXPECT_NE(a, nullptr);
}
