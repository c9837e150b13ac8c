// The game clients against the local servers: commands through the sender as frames, messages
// held until the connection opens ("enter" first), the keep-alive and its time-out, failed
// connects, and the HTTP client's request and stream sessions.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "game/sender/GameClient.h"
#include "game/sender/tests/RecordingKeeper.h"
#include "net/curl/CurlClient.h"
#include "net/errors/NetworkErrors.h"
#include "net/tcp/TcpSession.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/NetworkThread.h"
#include "tests/support/RecordingSessionHandler.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "user/UserVO.h"
#include "world/World.h"

using namespace std::chrono_literals;
using core::Amf;
using qm::test::object;
using qm::test::pumpFor;
using qm::test::pumpUntil;
using qm::test::RecordingSessionHandler;
using Varnok::Network::CurlGameClient;
using Varnok::Network::GameClient;
using Varnok::Network::TcpGameClient;

namespace {

void setPingTimeout(boost::optional<int> milliseconds) {
    Settings settings;
    if (milliseconds) settings.m_fields[76] = milliseconds;
    World::getInstance()->setSettings(std::move(settings));
}

std::vector<Amf> decodedFrames(const qm::test::FramedTcpTestServer& server) {
    std::vector<Amf> out;
    for (const std::string& body : server.frames()) out.push_back(qm::test::decodeAmf(body));
    return out;
}

class GameClientTest : public GameClientFixture {
protected:
    void SetUp() override {
        GameClientFixture::SetUp();
        setPingTimeout(boost::none);
    }
    void TearDown() override {
        if (client) client->disconnect();
        CommandSender::destroyInstance();
        client.reset();
        pumpFor(30ms);
        Model::getInstance()->flush();
        World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
        setPingTimeout(boost::none);
    }

    // An accepted enter whose game connection is `c`.
    CommandSender* sender(std::shared_ptr<GameClient> c) {
        CommandSender* s = CommandSender::getInstance();
        s->setSession(SessionDescriptor::fromReply(object({{"cid", "7"}, {"key", "k"}})));
        s->setGameClient(std::move(c));
        return s;
    }

    std::shared_ptr<TcpGameClient> connectTcp(std::function<void()> onConnected = nullptr) {
        auto c = TcpGameClient::create(server.host(), server.port(), std::move(onConnected));
        client = c;
        return c;
    }

    qm::test::FramedTcpTestServer server;
    std::shared_ptr<GameClient> client;
};

}  // namespace

TEST_F(GameClientTest, CommandThroughTheSenderArrivesAsOneFrame) {
    std::atomic<int> connected{0};
    auto tcp = connectTcp([&] { ++connected; });
    CommandSender* s = sender(tcp);
    ASSERT_TRUE(pumpUntil([&] { return connected.load() == 1; }));

    // A gated command sends nothing and uses no number.
    World::getInstance()->getUserVO()->getData().m_actionInProgress = true;
    EXPECT_EQ(s->send(object({{"cmd", "attackBot"}}), false), -1);
    World::getInstance()->getUserVO()->getData().m_actionInProgress = false;
    EXPECT_EQ(s->getNextSeq(), 1);
    EXPECT_TRUE(s->getPending().empty());

    EXPECT_EQ(s->send(object({{"cmd", "getQueuesInfo"}, {"urgent", true}}), false), 1);
    ASSERT_TRUE(server.waitForFrames(1));
    pumpFor(50ms);
    const auto frames = decodedFrames(server);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].get("cmd").toString(), "getQueuesInfo");
    EXPECT_EQ(frames[0].get("seq").getKind(), core::AmfKind::Integer);
    EXPECT_EQ(frames[0].get("seq").toInt(), 1);
    EXPECT_EQ(frames[0].get("xxx").toString(), "desktop");
    EXPECT_FALSE(frames[0].hasKey("urgent"));
    EXPECT_EQ(s->getPending().count(1), 1u);
}

TEST_F(GameClientTest, ResponsesReachTheSenderOnTheMainThread) {
    server.setFrameHandler(
        [](qm::test::FramedTcpTestServer::Connection& connection, const std::string& body) {
            const Amf command = qm::test::decodeAmf(body);
            Amf reply(core::AmfKind::Array);
            reply["seq"] = command.get("seq").toInt();
            reply["time"] = 1234.5;
            reply["status"] = true;
            connection.send(qm::test::encodeAmf(reply));
        });
    std::atomic<int> connected{0};
    auto tcp = connectTcp([&] { ++connected; });
    CommandSender* s = sender(tcp);
    ASSERT_TRUE(pumpUntil([&] { return connected.load() == 1; }));
    s->send(object({{"cmd", "look"}}), false);
    ASSERT_TRUE(pumpUntil([&] { return s->getPending().empty(); }));
    EXPECT_DOUBLE_EQ(getServerTime(), 1234.5);
}

TEST_F(GameClientTest, MessagesBeforeTheConnectionOpensFollowEnter) {
    CommandSender* s = nullptr;
    auto tcp = connectTcp([&] { s->send(object({{"cmd", "enter"}, {"key", "k"}}), false); });
    s = sender(tcp);
    // The connected callback only runs at a drain of the main-thread queue: these are held.
    EXPECT_EQ(s->send(object({{"cmd", "getQueuesInfo"}}), false), 1);
    EXPECT_EQ(s->send(object({{"cmd", "sendChatMessage"}}), false), 2);
    EXPECT_EQ(tcp->getHeldCount(), 2u);

    ASSERT_TRUE(pumpUntil([&] { return server.frames().size() >= 3; }));
    pumpFor(50ms);
    const auto frames = decodedFrames(server);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].get("cmd").toString(), "enter");
    EXPECT_EQ(frames[0].get("seq").toInt(), 3);
    EXPECT_EQ(frames[1].get("cmd").toString(), "getQueuesInfo");
    EXPECT_EQ(frames[1].get("seq").toInt(), 1);
    EXPECT_EQ(frames[2].get("cmd").toString(), "sendChatMessage");
    EXPECT_EQ(tcp->getHeldCount(), 0u);
}

TEST_F(GameClientTest, SilentServerGetsOnePingThenTheKeeperHearsTheTimeOut) {
    setPingTimeout(150);
    std::atomic<int> connected{0};
    auto tcp = connectTcp([&] { ++connected; });
    EXPECT_EQ(tcp->getPingTimeout(), 150);
    ASSERT_TRUE(pumpUntil([&] { return connected.load() == 1; }));
    tcp->startPingTimer();

    ASSERT_TRUE(pumpUntil([&] { return !keeper->errors.empty(); }));
    EXPECT_EQ(keeper->errors[0], std::make_error_condition(std::errc::timed_out));
    // Two more periods: no further ping, no further report.
    pumpFor(400ms);
    EXPECT_EQ(keeper->errors.size(), 1u);
    const auto frames = decodedFrames(server);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].get("cmd").toString(), "ping");
    EXPECT_EQ(frames[0].get("xxx").toString(), "desktop");
    EXPECT_FALSE(frames[0].hasKey("seq"));
    EXPECT_TRUE(CommandSender::getInstance()->getPending().empty());
}

TEST_F(GameClientTest, AnsweredPingsKeepTheConnectionAlive) {
    setPingTimeout(100);
    server.setFrameHandler([](qm::test::FramedTcpTestServer::Connection& connection, const std::string&) {
        connection.send(qm::test::encodeAmf(object({{"pong", true}})));
    });
    std::atomic<int> connected{0};
    auto tcp = connectTcp([&] { ++connected; });
    ASSERT_TRUE(pumpUntil([&] { return connected.load() == 1; }));
    tcp->startPingTimer();
    ASSERT_TRUE(pumpUntil([&] { return server.frames().size() >= 3; }));
    EXPECT_TRUE(keeper->errors.empty());
    for (const Amf& frame : decodedFrames(server)) EXPECT_EQ(frame.get("cmd").toString(), "ping");
}

TEST_F(GameClientTest, FailedConnectIsReportedAndDropsHeldMessages) {
    std::uint16_t port = 0;
    {
        qm::test::FramedTcpTestServer gone;
        port = gone.port();
    }
    bool connected = false;
    auto tcp = TcpGameClient::create("127.0.0.1", port, [&] { connected = true; });
    client = tcp;
    tcp->send(object({{"cmd", "look"}}));
    ASSERT_TRUE(pumpUntil([&] { return !keeper->errors.empty(); }));
    EXPECT_EQ(keeper->errors[0], std::make_error_condition(std::errc::connection_refused));
    EXPECT_EQ(tcp->getHeldCount(), 0u);
    tcp->send(object({{"cmd", "later"}}));
    EXPECT_EQ(tcp->getHeldCount(), 0u);
    pumpFor(50ms);
    EXPECT_FALSE(connected);
    EXPECT_EQ(keeper->errors.size(), 1u);
}

TEST_F(GameClientTest, DisconnectClosesTheConnectionAndIgnoresLaterTraffic) {
    std::atomic<int> connected{0};
    auto tcp = connectTcp([&] { ++connected; });
    ASSERT_TRUE(pumpUntil([&] { return connected.load() == 1; }));
    tcp->disconnect();
    EXPECT_FALSE(tcp->isConnected());
    EXPECT_FALSE(tcp->getSession());
    EXPECT_TRUE(server.waitForClosed(1));
    tcp->send(object({{"cmd", "look"}}));
    pumpFor(50ms);
    EXPECT_TRUE(server.frames().empty());
    EXPECT_TRUE(keeper->errors.empty());
}

TEST_F(GameClientTest, SessionErrorGoesToTheKeeperOnce) {
    std::atomic<int> connected{0};
    auto tcp = connectTcp([&] { ++connected; });
    ASSERT_TRUE(pumpUntil([&] { return connected.load() == 1; }));
    ASSERT_TRUE(server.waitForConnections(1));
    server.dropAll();
    ASSERT_TRUE(pumpUntil([&] { return !keeper->errors.empty(); }));
    pumpFor(50ms);
    ASSERT_EQ(keeper->errors.size(), 1u);
    EXPECT_EQ(keeper->errors[0], std::error_condition(2, std::generic_category()));
}

TEST_F(GameClientTest, HttpClientDeliversOnlyStreamMessages) {
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    // Declared before the server, which calls the handler until it stops.
    std::mutex mutex;
    std::vector<std::string> kinds;  // "cmd" or "stream", in arrival order
    int streams = 0;
    qm::test::HttpTestServer http;
    http.setHandler([&](const qm::test::HttpRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        if (request.body == std::string(1, '\0')) {
            kinds.push_back("stream");
            ++streams;
            if (streams >= 3) {
                // Held until the server stops: the stream stays open.
                qm::test::HttpReply held = qm::test::HttpReply::bytes("");
                held.waitForRelease = true;
                return held;
            }
            Amf message(core::AmfKind::Array);
            message["time"] = 100.0 * streams;
            return qm::test::HttpReply::bytes(qm::test::amfFrame(message));
        }
        kinds.push_back("cmd");
        Amf reply(core::AmfKind::Array);
        reply["time"] = 999.0;
        return qm::test::amfReply(reply);
    });

    auto curl = std::make_shared<CurlGameClient>(http.url("/game"));
    client = curl;
    CommandSender* s = sender(curl);
    EXPECT_TRUE(curl->isConnected());
    pumpFor(100ms);
    EXPECT_EQ(http.requestCount(), 0u);  // nothing before the first command

    s->send(object({{"cmd", "look"}}), false);
    ASSERT_TRUE(pumpUntil([&] { return http.requestCount() >= 4; }));
    s->send(object({{"cmd", "getQueuesInfo"}}), false);
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return kinds.size() >= 5;
    }));
    ASSERT_TRUE(pumpUntil([] { return getServerTime() == 200.0; }));
    pumpFor(300ms);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The first command's completion starts the stream; each stream completion re-issues it;
        // the second command's completion starts nothing.
        EXPECT_EQ(kinds, (std::vector<std::string>{"cmd", "stream", "stream", "stream", "cmd"}));
    }
    EXPECT_DOUBLE_EQ(getServerTime(), 200.0);  // the request replies (999) were never delivered
    EXPECT_TRUE(keeper->errors.empty());
    curl->disconnect();
    http.release();
}

TEST_F(GameClientTest, UnresolvableAddressPostsNetworkErrorAndSendsNothing) {
    struct Listener : EventListener {
        Listener() { Model::getInstance()->addListener(BusEvent::kNetworkFailure, this); }
        void onEvent(int, EventDispatcher*, const EventParams& params) override {
            conditions.push_back(boost::any_cast<std::error_condition>(params.at("error_condition")));
        }
        std::vector<std::error_condition> conditions;
    } listener;
    // A service that is no port number never reaches a name server: resolution fails locally.
    auto tcp = TcpGameClient::create("127.0.0.1", -1, nullptr);
    client = tcp;
    Model::getInstance()->flush();
    ASSERT_EQ(listener.conditions.size(), 1u);
    EXPECT_EQ(listener.conditions[0],
              Varnok::Network::networkCondition(Varnok::Network::NetworkThreadFailure));
    EXPECT_FALSE(tcp->getSession());
    tcp->send(object({{"cmd", "look"}}));
    EXPECT_EQ(tcp->getHeldCount(), 0u);
}
