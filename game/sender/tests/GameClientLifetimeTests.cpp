// A handler that goes away while its session is reporting: unlinking waits for the report in
// progress and nothing reaches the handler afterwards; game clients destroyed on the main thread
// while the server keeps sending.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "game/sender/GameClient.h"
#include "game/sender/tests/RecordingKeeper.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "net/session/SessionHandler.h"
#include "net/tcp/TcpSession.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/NetworkThread.h"
#include "tests/support/RecordingSessionHandler.h"
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "world/World.h"

using namespace std::chrono_literals;
using qm::test::pumpFor;
using qm::test::pumpUntil;
using qm::test::RecordingSessionHandler;
using Varnok::Network::AmfSessionHandler;
using Varnok::Network::CurlGameClient;
using Varnok::Network::NetworkManager;
using Varnok::Network::Session;
using Varnok::Network::TcpGameClient;
using Varnok::Network::TcpSession;

namespace {

std::string encoded(double time) {
    core::Amf message(core::AmfKind::Array);
    message["time"] = time;
    const std::vector<std::uint8_t> bytes = message.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

// Outlives the handler: what the handler's reports did, seen after it is gone.
struct Trace {
    std::atomic<bool> opened{false};
    std::atomic<bool> inReport{false};
    std::atomic<bool> destroying{false};
    std::atomic<bool> reportReturned{false};
    std::atomic<int> messages{0};
};

// Holds its first report until its destructor has begun, then uses its own members.
class SlowHandler : public AmfSessionHandler {
public:
    explicit SlowHandler(std::shared_ptr<Trace> trace) : m_trace(std::move(trace)) {}
    ~SlowHandler() override {
        m_trace->destroying.store(true);
        if (m_session) m_session->detachHandler();
    }

    void onOpen(const std::shared_ptr<Session>&, const std::error_condition&) override {
        m_trace->opened.store(true);
    }
    void onAmf(const std::shared_ptr<core::Amf>& message, const std::shared_ptr<Session>&,
               const std::error_condition&) override {
        m_trace->messages.fetch_add(1);
        if (m_trace->inReport.exchange(true)) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_trace->destroying.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Give the destructor time to run on if it were not waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_received.push_back(message);
        m_trace->reportReturned.store(true);
    }

    std::shared_ptr<TcpSession> m_session;

private:
    std::shared_ptr<Trace> m_trace;
    std::vector<std::shared_ptr<core::Amf>> m_received;
};

// Pushes a frame to every connection of the server, without pause, until destroyed.
class Flood {
public:
    explicit Flood(qm::test::FramedTcpTestServer& server)
        : m_thread([this, &server] {
              const std::string body = encoded(1.0);
              while (!m_stop.load()) {
                  server.sendToAll(body);
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
          }) {}
    ~Flood() {
        m_stop.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class GameClientLifetimeTest : public GameClientFixture {
protected:
    void TearDown() override {
        pumpFor(30ms);
        CommandSender::destroyInstance();
        World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
    }
};

}  // namespace

TEST_F(GameClientLifetimeTest, UnlinkingWaitsForTheReportInProgressAndSilencesTheSession) {
    qm::test::FramedTcpTestServer server;
    auto trace = std::make_shared<Trace>();
    auto handler = std::make_unique<SlowHandler>(trace);
    handler->m_session =
        NetworkManager::getInstance()->createTcpSession(server.host(), server.port(), *handler);
    std::shared_ptr<TcpSession> session = handler->m_session;
    ASSERT_TRUE(pumpUntil([&] { return trace->opened.load(); }));
    // The client's open flag can come before the server has registered its side.
    ASSERT_TRUE(server.waitForConnections(1));

    server.send(encoded(1.0));
    ASSERT_TRUE(pumpUntil([&] { return trace->inReport.load(); }));
    // The network thread is inside onAmf: the handler goes on the main thread.
    handler.reset();
    EXPECT_TRUE(trace->reportReturned.load());

    // The session is still open; what the server sends now reaches nobody.
    const int seen = trace->messages.load();
    server.send(encoded(2.0));
    server.send(encoded(3.0));
    pumpFor(100ms);
    EXPECT_EQ(trace->messages.load(), seen);
    session->close();
}

TEST_F(GameClientLifetimeTest, TcpClientDestroyedWhileTheServerKeepsSending) {
    qm::test::FramedTcpTestServer server;
    Flood flood(server);
    for (int round = 0; round < 30; ++round) {
        std::atomic<bool> connected{false};
        auto client = TcpGameClient::create(server.host(), server.port(), [&] { connected.store(true); });
        ASSERT_TRUE(pumpUntil([&] { return connected.load(); }));
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 10)));
        std::weak_ptr<TcpGameClient> gone = client;
        client.reset();
        EXPECT_TRUE(gone.expired());
        gone.reset();  // frees the client's memory: a late report would be caught touching it
        pumpFor(2ms);
    }
    pumpFor(50ms);
    EXPECT_TRUE(keeper->errors.empty());
}

TEST_F(GameClientLifetimeTest, HttpClientDestroyedWhileTheStreamDelivers) {
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    // Every stream reply carries frames at once, so the stream is re-issued without pause.
    const std::string body = encoded(5.0);
    std::string frames;
    for (int i = 0; i < 20; ++i) frames += qm::test::FramedTcpTestServer::frame(body);
    qm::test::HttpTestServer http;
    http.setHandler([&](const qm::test::HttpRequest&) { return qm::test::HttpReply::bytes(frames); });

    for (int round = 0; round < 10; ++round) {
        const std::size_t before = http.requestCount();
        auto client = std::make_shared<CurlGameClient>(http.url("/game"));
        core::Amf command(core::AmfKind::Array);
        command["cmd"] = "look";
        client->send(command);
        ASSERT_TRUE(pumpUntil([&] { return http.requestCount() >= before + 3; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        client.reset();
        pumpFor(2ms);
    }
    pumpFor(50ms);
    EXPECT_TRUE(keeper->errors.empty());
}
