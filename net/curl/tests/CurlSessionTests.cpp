#include "tests/support/MainThreadPump.h"
#include "tests/support/NetworkThread.h"
#include "tests/support/RecordingSessionHandler.h"
#include "tests/support/TestCertificates.h"

#include "net/curl/AmfCurlSession.h"
#include "net/curl/HandledCurlSession.h"
#include "net/curl/LuaSrvSession.h"
#include "net/errors/NetworkErrors.h"
#include "net/errors/NetworkExceptions.h"
#include "net/session/SessionManager.h"
#include "net/frame/FrameLimit.h"

#include "tests/support/AmfTestHelpers.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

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

class CurlSessionTest : public ::testing::Test {
protected:
    void SetUp() override { startNetworkTrustingTestCa(); }
    NetworkManager& net() { return *NetworkManager::getInstance(); }
};

core::Amf command(const char* name, int seq) {
    core::Amf v;
    v["cmd"] = name;
    v["seq"] = seq;
    return v;
}

}  // namespace

TEST_F(CurlSessionTest, AmfRequestsGoOutInOrderWithHeadersCookiesAndDecodedReplies) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest& req) {
        core::Amf reply = qm::test::decodeAmf(req.body);
        reply["answered"] = true;
        if (reply["seq"].toInt() == 1) reply["setCookie[user]"] = "abc";
        return qm::test::amfReply(reply);
    });
    RecordingSessionHandler handler;
    auto session =
        net().createAmfSession(server.url("/lua"), handler, {"a=1", "b=2", "x=y=z", "flag="}, true);
    ASSERT_EQ(handler.of("open").size(), 1u);  // opened before the factory returned
    EXPECT_EQ(session->getCookies(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));

    session->sendAmf(command("first", 1));
    session->sendAmf(command("second", 2));
    ASSERT_TRUE(handler.waitFor("complete", 2));

    auto replies = handler.of("amf");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_FALSE(replies[0].condition);
    EXPECT_EQ((*replies[0].value)["cmd"].toString(), "first");
    EXPECT_EQ((*replies[1].value)["cmd"].toString(), "second");
    EXPECT_TRUE((*replies[1].value)["answered"].toBool());
    EXPECT_EQ(session->getCookies().at("user"), "abc");
    EXPECT_EQ(session->getCookies().count("account"), 0u);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.header("Content-Type"), "application/octet-stream");
        EXPECT_EQ(r.header("Connection"), "keep-alive");
        EXPECT_EQ(r.header("Cookie"), "a=1;b=2;x=y=z;flag=;");
    }
    EXPECT_TRUE(handler.of("error").empty());
    session->close();
}

TEST_F(CurlSessionTest, FormsAreUrlEncodedAndAnEmptyFormIsAGet) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return qm::test::amfReply(core::Amf(1)); });
    RecordingSessionHandler handler;
    auto session = net().createAmfSession(server.url("/account"), handler, {}, false);
    session->sendForm({{"a", "b c/~é"}});
    session->sendForm({});
    ASSERT_TRUE(handler.waitFor("complete", 2));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=b%20c/~%C3%A9");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(requests[0].hasHeader("Cookie"));
    EXPECT_EQ(requests[1].method, "GET");
    session->close();
}

TEST_F(CurlSessionTest, UndecodableAndEmptyRepliesAndHttpErrors) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest& req) {
        if (req.path == "/garbage") return HttpReply::bytes(std::string("\x0c\xff\xff\xff\xff", 5));
        if (req.path == "/empty") return HttpReply::bytes("");
        return HttpReply::errorPage(404);
    });

    RecordingSessionHandler garbage;
    auto s1 = net().createAmfSession(server.url("/garbage"), garbage, {}, true);
    s1->send({'x'});
    ASSERT_TRUE(garbage.waitFor("complete", 1));
    auto amf = garbage.of("amf");
    ASSERT_EQ(amf.size(), 1u);
    EXPECT_TRUE(isCondition(amf[0].condition, "network-error", MessageDecodeFailed));
    EXPECT_EQ(amf[0].value->getKind(), core::AmfKind::Undefined);
    EXPECT_TRUE(s1->isOpen());  // still usable

    RecordingSessionHandler empty;
    auto s2 = net().createAmfSession(server.url("/empty"), empty, {}, true);
    s2->send({'x'});
    ASSERT_TRUE(empty.waitFor("complete", 1));
    EXPECT_TRUE(empty.of("amf").empty());

    RecordingSessionHandler missing;
    auto s3 = net().createAmfSession(server.url("/missing"), missing, {}, true);
    s3->send({'x'});
    ASSERT_TRUE(missing.waitFor("error", 1));
    EXPECT_TRUE(isCondition(missing.of("error")[0].condition, "http-error", 404));
    EXPECT_EQ(missing.of("error")[0].condition.message(), "not found");
    EXPECT_TRUE(missing.of("amf").empty());
    EXPECT_FALSE(s3->isOpen());
    s1->close();
    s2->close();
}

TEST_F(CurlSessionTest, UntrustedCertificatesAndWrongHostNamesAreRefused) {
    for (auto tls : {HttpTestServer::Tls::Untrusted, HttpTestServer::Tls::WrongHost}) {
        HttpTestServer server(tls);
        server.setHandler([](const HttpRequest&) { return qm::test::amfReply(core::Amf(1)); });
        RecordingSessionHandler handler;
        auto session = net().createAmfSession(server.url("/lua"), handler, {"sid=secret"}, true);
        session->send({'x'});
        ASSERT_TRUE(handler.waitFor("error", 1));
        EXPECT_TRUE(isCondition(handler.of("error")[0].condition, "easy-error", 60))
            << handler.of("error")[0].condition.category().name() << " "
            << handler.of("error")[0].condition.value();
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_TRUE(handler.of("amf").empty());
    }
}

TEST_F(CurlSessionTest, OnlyWebAddressesAreFetchedAndRedirectsAreNotFollowed) {
    HttpTestServer server;
    server.setHandler([&server](const HttpRequest& req) {
        if (req.path == "/moved") {
            HttpReply r = HttpReply::text(302, "moved");
            r.headers.emplace_back("Location", server.url("/target"));
            return r;
        }
        return qm::test::amfReply(core::Amf(7));
    });
    const std::string port = std::to_string(server.port());
    // An empty base leaves a bare relative path; other schemes are refused by libcurl itself.
    const std::vector<std::pair<std::string, int>> refused = {{"", 3},
                                                              {"data/file.amf", 1},
                                                              {"127.0.0.1:" + port + "/x", 1},
                                                              {"ftp://127.0.0.1:" + port + "/x", 1},
                                                              {"file:///etc/hostname", 1}};
    for (const auto& c : refused) {
        RecordingSessionHandler handler;
        auto session = net().createAmfSession(c.first, handler, {}, true);
        session->send({'x'});
        ASSERT_TRUE(handler.waitFor("error", 1)) << c.first;
        EXPECT_TRUE(isCondition(handler.of("error")[0].condition, "easy-error", c.second))
            << c.first << " -> " << handler.of("error")[0].condition.value();
    }
    EXPECT_EQ(server.requestCount(), 0u);

    RecordingSessionHandler handler;
    auto session = net().createAmfSession(server.url("/moved"), handler, {}, true);
    session->send({'x'});
    ASSERT_TRUE(handler.waitFor("complete", 1));
    EXPECT_EQ(server.requestCount(), 1u);
    session->close();
}

TEST_F(CurlSessionTest, StreamFramesSplitOverRepliesAreDeliveredOnceInOrder) {
    core::Amf a = command("a", 1), b = command("b", 2), c = command("c", 3);
    const std::string fa = qm::test::amfFrame(a), fb = qm::test::amfFrame(b), fc = qm::test::amfFrame(c);
    const std::string bad = qm::test::FramedTcpTestServer::frame(std::string("\x0c\xff\xff\xff\xff", 5));
    const std::string empty(4, '\0');
    // Reply 1: A, an empty frame and 3 bytes of B's length; reply 2: the rest of B's header and
    // part of its body; reply 3: the rest of B, an undecodable frame, C.
    const std::string all = fa + empty + fb + bad + fc;
    const std::size_t cut1 = fa.size() + 4 + 3, cut2 = cut1 + 5;
    std::vector<std::string> replies = {all.substr(0, cut1), all.substr(cut1, cut2 - cut1), all.substr(cut2)};

    HttpTestServer server;
    std::atomic<std::size_t> next{0};
    server.setHandler([&](const HttpRequest&) {
        const std::size_t i = next++;
        return HttpReply::bytes(i < replies.size() ? replies[i] : std::string());
    });
    RecordingSessionHandler handler;
    auto session = net().createStreamSession(server.url("/stream"), handler);
    for (int i = 0; i < 3; ++i) session->sendAmf(command("poll", i));
    ASSERT_TRUE(handler.waitFor("complete", 3));
    auto got = handler.of("amf");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ((*got[0].value)["cmd"].toString(), "a");
    EXPECT_FALSE(got[0].condition);
    EXPECT_EQ((*got[1].value)["cmd"].toString(), "b");
    EXPECT_TRUE(isCondition(got[2].condition, "network-error", MessageDecodeFailed));
    EXPECT_EQ((*got[3].value)["cmd"].toString(), "c");
    EXPECT_TRUE(handler.of("error").empty());
    session->close();
}

TEST_F(CurlSessionTest, StreamFrameOverTheCapClosesTheSession) {
    const std::string header("\x04\x00\x00\x01", 4);  // 64 MiB + 1
    ASSERT_EQ(readFrameLength(header.data()), kMaxFrameLength + 1);
    const std::string ok = qm::test::amfFrame(command("ok", 1));

    HttpTestServer server;
    server.setHandler(
        [&](const HttpRequest&) { return HttpReply::bytes(ok + header + std::string(100, 'x')); });
    RecordingSessionHandler handler;
    auto session = net().createStreamSession(server.url("/stream"), handler);
    session->send({'x'});
    ASSERT_TRUE(handler.waitFor("error", 1));
    EXPECT_EQ(handler.of("error")[0].condition, frameTooLongCondition());
    EXPECT_TRUE(handler.of("amf").empty());  // the transfer failed: nothing of it is delivered
    EXPECT_FALSE(session->isOpen());
}

TEST(FrameLimit, AcceptsUpToSixtyFourMebibytes) {
    EXPECT_TRUE(isFrameLengthAllowed(0));
    EXPECT_TRUE(isFrameLengthAllowed(64u * 1024u * 1024u));
    EXPECT_FALSE(isFrameLengthAllowed(64u * 1024u * 1024u + 1u));
    EXPECT_FALSE(isFrameLengthAllowed(0xFFFFFFFFu));
    EXPECT_EQ(readFrameLength("\x80\x00\x00\x05"), 0x80000005u);
}

namespace {

class RecordingCurlHandler : public CurlSessionHandler {
public:
    std::size_t onData(const char* d, std::size_t n, const std::shared_ptr<Session>&) override {
        std::lock_guard<std::mutex> lock(mutex);
        data.append(d, n);
        return n;
    }
    std::size_t onExtraData(const char*, std::size_t, const std::shared_ptr<Session>&) override {
        return static_cast<std::size_t>(-1);
    }
    int onProgress(double, double, double, double, const std::shared_ptr<Session>&) override {
        ++progressCalls;
        return 0;
    }
    void onComplete(const std::shared_ptr<Session>&) override { ++completed; }
    void onError(const std::shared_ptr<Session>&, const std::error_condition& c) override {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(c);
    }
    std::mutex mutex;
    std::string data;
    std::vector<std::error_condition> errors;
    std::atomic<int> completed{0};
    std::atomic<int> progressCalls{0};
};

}  // namespace

TEST_F(CurlSessionTest, MultipartUploadsRunOnTheMultiHandleWithCurlsOwnContentType) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return HttpReply::text(200, "OK"); });
    RecordingCurlHandler handler;
    auto s1 = net().createHandledSession(server.url("/report"), handler, {}, false, 0);
    s1->postMultipart({{"text", "hello"}}, "screenshot", std::vector<char>{'P', 'N', 'G', '\0', 'x'});
    auto s2 = net().createHandledSession(server.url("/report"), handler, {}, false, 0);
    s2->postMultipart({{"only", "fields"}}, "screenshot", {});
    ASSERT_TRUE(pumpUntil([&] { return handler.completed == 2; }));
    EXPECT_EQ(s1->getQueueSize(), 0u);  // the finished upload left the queue; nothing was dropped early

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u)
            << r.header("Content-Type");
    }
    const auto& parts1 = requests[0].path == "/report" && requests[0].parts.size() == 2 ? requests[0].parts
                                                                                        : requests[1].parts;
    ASSERT_EQ(parts1.size(), 2u);
    EXPECT_EQ(parts1[0].name, "text");
    EXPECT_EQ(parts1[0].data, "hello");
    EXPECT_EQ(parts1[1].name, "screenshot");
    EXPECT_EQ(parts1[1].data, std::string("PNG\0x", 5));
    const auto& parts2 = requests[0].parts.size() == 1 ? requests[0].parts : requests[1].parts;
    ASSERT_EQ(parts2.size(), 1u);
    EXPECT_EQ(parts2[0].name, "only");
    EXPECT_TRUE(handler.errors.empty());
    s1->close();
    s2->close();
}

TEST_F(CurlSessionTest, StoppedHandledSessionAbortsWithCallbackError) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) {
        HttpReply r = HttpReply::bytes(std::string(1000, 'z'));
        r.partialBytes = 10;
        r.stallAfterPartial = true;
        return r;
    });
    RecordingCurlHandler handler;
    auto session = net().createHandledSession(server.url("/big"), handler, {}, true, 0);
    session->sendForm({});
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard<std::mutex> lock(handler.mutex);
        return handler.data.size() == 10;
    }));
    EXPECT_FALSE(session->stop());
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard<std::mutex> lock(handler.mutex);
        return !handler.errors.empty();
    }));
    EXPECT_TRUE(isCondition(handler.errors[0], "easy-error", 42));
    EXPECT_TRUE(session->stop());
    server.release();
}

TEST_F(CurlSessionTest, SessionDroppedMidTransferIsNeverCalledBack) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) {
        HttpReply r = HttpReply::bytes(std::string(100000, 'q'));
        r.delay = std::chrono::milliseconds(100);
        return r;
    });
    {
        RecordingSessionHandler handler;
        auto session = net().createAmfSession(server.url("/slow"), handler, {}, true);
        session->send(std::vector<char>(50000, 'b'));
        ASSERT_TRUE(server.waitForRequests(1));
        session->stop();
        session->close();
        session.reset();  // the handler goes too; the transfer may still be running
    }
    // The reply arrives after both are gone (ASan reports any call into them).
    std::this_thread::sleep_for(300ms);
    MainThreadQueue::getInstance()->drain();
}

TEST_F(CurlSessionTest, HostNamesAreResolvedAndVerified) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return qm::test::amfReply(core::Amf(5)); });
    RecordingSessionHandler handler;
    auto session = net().createAmfSession("https://localhost:" + std::to_string(server.port()) + "/lua",
                                          handler, {}, true);
    session->send({'x'});
    ASSERT_TRUE(handler.waitFor("complete", 1));
    EXPECT_EQ(handler.of("amf").size(), 1u);
    session->close();
}

TEST_F(CurlSessionTest, CustomRequestSessionsComeFromTheCallersFactory) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return qm::test::amfReply(core::Amf(3)); });
    RecordingSessionHandler handler;
    int built = 0;
    auto session = net().createCurlEasy(
        [&built](AmfSessionHandler& h, SessionManager& m, CurlClient& c, long id, const ConnectionInfo& info,
                 const std::vector<std::string>& cookies, bool octet) {
            ++built;
            return std::make_shared<AmfCurlSession>(h, m, c, id, info, cookies, octet);
        },
        server.url("/account"), handler, {"account=1"}, false);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(handler.of("open").size(), 1u);  // registered
    session->sendForm({{"email", "a@b"}});
    ASSERT_TRUE(handler.waitFor("complete", 1));
    EXPECT_EQ(server.requests()[0].header("Cookie"), "account=1;");
    EXPECT_THROW(net().createCurlEasy({}, server.url("/x"), handler, {}, false), std::bad_function_call);
    session->close();
}

TEST_F(CurlSessionTest, ShutdownFreesSessionsAndHandlesOnTheLoopThread) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) {
        HttpReply r = qm::test::amfReply(core::Amf(1));
        r.waitForRelease = true;
        return r;
    });
    auto io = std::make_shared<boost::asio::io_context>();
    auto client = std::make_shared<CurlClient>(io);
    std::thread loop;
    RecordingSessionHandler handler;
    auto busy = client->createAmfSession(server.url("/held"), handler, {}, true);
    auto idle = client->createAmfSession(server.url("/idle"), handler, {}, true);
    loop = std::thread([io] { io->run(); });
    busy->send({'x'});
    ASSERT_TRUE(server.waitForRequests(1));

    std::promise<void> done;
    boost::asio::post(*io, [&] {
        client->shutdown();
        done.set_value();
    });
    done.get_future().wait();
    EXPECT_THROW(client->createEasyHandle(server.url("/"), 0, 0), CurlException);
    EXPECT_TRUE(busy->stop());  // the manager stopped it on its way out
    // The sessions outlive the handles they owned: dropping them touches nothing freed.
    busy.reset();
    idle.reset();
    server.release();
    io->stop();
    loop.join();
    EXPECT_TRUE(handler.of("error").empty());
    EXPECT_TRUE(handler.of("amf").empty());
}
