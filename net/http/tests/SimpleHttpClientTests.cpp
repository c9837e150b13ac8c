// The simple HTTP client against the local HTTPS server: the multipart form with its
// "screenshot" part, HTTP failures with their page, a form without a file part, and a silent
// server cut by the session time-out.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/thread/MainThreadQueue.h"
#include "net/curl/CurlClient.h"
#include "net/http/SimpleHttpClient.h"
#include "net/manager/NetworkManager.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

using namespace std::chrono_literals;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;
using Varnok::Network::NetworkManager;
using Varnok::Network::SimpleHttpClient;

namespace {

struct Outcome {
    int calls = 0;
    std::error_condition condition;
    std::string body;
};

class SimpleHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::getInstance();
        NetworkManager::getInstance();
        Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    }

    SimpleHttpClient::Callback record(Outcome& outcome) {
        return [&outcome](const std::error_condition& condition, const std::string& body) {
            ++outcome.calls;
            outcome.condition = condition;
            outcome.body = body;
        };
    }

    static bool pumpUntil(const Outcome& outcome, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            MainThreadQueue::getInstance()->drain();
            if (outcome.calls > 0) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    static const qm::test::MultipartField* part(const HttpRequest& request, const std::string& name) {
        for (const auto& p : request.parts)
            if (p.name == name) return &p;
        return nullptr;
    }
};

}  // namespace

TEST_F(SimpleHttpTest, UploadsTheFieldsAndTheScreenshotPart) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return HttpReply::text(200, "OK"); });
    const std::vector<char> picture = {'\x89', 'P', 'N', 'G', '\0', '\x01', '\xff'};
    Outcome outcome;

    NetworkManager::getInstance()->getSimpleHttpClient()->post(server.url("/report"),
                                                               {{"message", "Не работает"}, {"uid", "42"}},
                                                               "screenshot", picture, record(outcome));

    ASSERT_TRUE(pumpUntil(outcome));
    EXPECT_FALSE(outcome.condition);
    EXPECT_EQ(outcome.body, "OK");
    ASSERT_EQ(server.requestCount(), 1u);
    const HttpRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/report");
    ASSERT_TRUE(part(request, "message"));
    EXPECT_EQ(part(request, "message")->data, "Не работает");
    ASSERT_TRUE(part(request, "uid"));
    EXPECT_EQ(part(request, "uid")->data, "42");
    ASSERT_TRUE(part(request, "screenshot"));
    EXPECT_EQ(part(request, "screenshot")->data, std::string(picture.begin(), picture.end()));
    // Delivered once.
    std::this_thread::sleep_for(50ms);
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(SimpleHttpTest, HttpFailureComesWithItsPageAndAnEmptyBlockSendsNoFilePart) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return HttpReply::errorPage(500); });
    Outcome outcome;

    NetworkManager::getInstance()->getSimpleHttpClient()->post(server.url("/report"), {{"uid", "1"}},
                                                               "screenshot", {}, record(outcome));

    ASSERT_TRUE(pumpUntil(outcome));
    EXPECT_STREQ(outcome.condition.category().name(), "http-error");
    EXPECT_EQ(outcome.condition.value(), 500);
    EXPECT_NE(outcome.body.find("<html>"), std::string::npos);
    ASSERT_EQ(server.requestCount(), 1u);
    const HttpRequest request = server.requests()[0];
    EXPECT_TRUE(part(request, "uid"));
    EXPECT_FALSE(part(request, "screenshot"));
}

TEST_F(SimpleHttpTest, SilentServerIsCutByTheSessionTimeout) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) {
        HttpReply reply = HttpReply::text(200, "late");
        reply.waitForRelease = true;
        return reply;
    });
    auto client = std::make_shared<SimpleHttpClient>(NetworkManager::getInstance()->getIoContextPtr());
    client->setTimeoutMilliseconds(300);
    Outcome outcome;

    client->post(server.url("/report"), {{"uid", "1"}}, "screenshot", {'x'}, record(outcome));

    ASSERT_TRUE(pumpUntil(outcome));
    EXPECT_EQ(outcome.condition, std::make_error_condition(std::errc::timed_out));
    server.release();
    std::this_thread::sleep_for(100ms);
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(SimpleHttpTest, ALargeReplyBodyIsKeptToItsLimitAndStillSucceeds) {
    HttpTestServer server;
    server.setHandler([](const HttpRequest&) { return HttpReply::bytes(std::string(1024 * 1024, 'b')); });
    Outcome outcome;

    NetworkManager::getInstance()->getSimpleHttpClient()->post(server.url("/report"), {{"uid", "1"}}, "", {},
                                                               record(outcome));

    ASSERT_TRUE(pumpUntil(outcome));
    EXPECT_FALSE(outcome.condition);
    EXPECT_EQ(outcome.body, std::string(SimpleHttpClient::kMaxBodyBytes, 'b'));
}
