// The framed TCP session against the local game-protocol server: connecting, framing in both
// directions, split and bad frames, the end of the stream and failed connects.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "net/session/SessionManager.h"
#include "net/tcp/TcpClient.h"
#include "net/tcp/TcpSession.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/NetworkThread.h"
#include "tests/support/RecordingSessionHandler.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/FramedTcpTestServer.h"

using namespace std::chrono_literals;
using core::Amf;
using qm::test::frameHeader;
using qm::test::isCondition;
using qm::test::object;
using qm::test::pumpFor;
using qm::test::pumpUntil;
using qm::test::RecordingSessionHandler;
using qm::test::startNetwork;
using Varnok::Network::NetworkManager;
using Varnok::Network::TcpSession;

namespace {

// Gives each test its own server, handler and session. The session keeps a plain pointer to the
// handler, so TearDown() ends the session while the handler still exists.
class TcpSessionTest : public ::testing::Test {
protected:
    void SetUp() override { startNetwork(); }
    void TearDown() override {
        if (session) {
            session->close();
            // Covers a session whose connect has not finished; abandon() keeps it from opening
            // later.
            session->abandon();
        }
        session.reset();
        // Leaves time for work already queued, such as the posted close, before the handler and
        // server are destroyed.
        pumpFor(20ms);
    }

    // Waits for both ends, the handler's open event and the server's accepted connection, so a
    // test can send in either direction at once.
    void connect() {
        session = NetworkManager::getInstance()->createTcpSession(server.host(), server.port(), handler);
        ASSERT_TRUE(handler.waitFor("open", 1));
        ASSERT_TRUE(server.waitForConnections(1));
    }

    qm::test::FramedTcpTestServer server;
    RecordingSessionHandler handler;
    std::shared_ptr<TcpSession> session;
};

}  // namespace

TEST_F(TcpSessionTest, OpensOnceConnectedAndFramesMessagesInOrder) {
    connect();
    // A condition with value 0 converts to false, meaning no error.
    EXPECT_FALSE(handler.of("open")[0].condition);
    // The open flag is set right after the handler has heard onOpen.
    EXPECT_TRUE(pumpUntil([&] { return session->isOpen(); }));
    EXPECT_EQ(session->description(), "127.0.0.1");
    EXPECT_TRUE(NetworkManager::getInstance()->getTcpClient()->getSessionManager()->contains(session));

    session->sendAmf(object({{"cmd", "one"}}));
    // The large message sits between two small ones, so a frame that overtook or mixed with it
    // would spoil the order or the decoding below.
    session->sendAmf(object({{"cmd", "two"}, {"payload", std::string(100000, 'p')}}));
    session->sendAmf(object({{"cmd", "three"}}));
    ASSERT_TRUE(server.waitForFrames(3));
    const auto frames = server.frames();
    EXPECT_EQ(qm::test::decodeAmf(frames[0]).get("cmd").toString(), "one");
    EXPECT_EQ(qm::test::decodeAmf(frames[1]).get("payload").toString().size(), 100000u);
    EXPECT_EQ(qm::test::decodeAmf(frames[2]).get("cmd").toString(), "three");
}

TEST_F(TcpSessionTest, FramesSplitAcrossReadsAndZeroLengthFramesAreHandled) {
    connect();
    const std::string first = qm::test::amfFrame(object({{"n", 1}}));
    const std::string second = qm::test::amfFrame(object({{"n", 2}}));
    // Header split 2 + 2 over two reads.
    server.sendRaw(first.substr(0, 2));
    // TCP may merge adjacent sends. The pauses give the session time to read each piece
    // separately, so the reader has to hold 2 and then 4 header bytes.
    std::this_thread::sleep_for(30ms);
    server.sendRaw(first.substr(2, 2));
    std::this_thread::sleep_for(30ms);
    // One send completes the first frame and adds an empty and a whole one; only two messages may
    // come out.
    server.sendRaw(first.substr(4) + frameHeader(0) + second);
    ASSERT_TRUE(handler.waitFor("amf", 2));
    const auto messages = handler.of("amf");
    EXPECT_FALSE(messages[0].condition);
    EXPECT_EQ(messages[0].value->get("n").toInt(), 1);
    EXPECT_EQ(messages[1].value->get("n").toInt(), 2);
    EXPECT_TRUE(handler.of("error").empty());
}

TEST_F(TcpSessionTest, BodyThatDoesNotDecodeIsReportedAndReadingGoesOn) {
    connect();
    // The 1-byte body has a valid length but does not decode. It still counts as an "amf" event,
    // carrying the error, which is why two are awaited.
    server.sendRaw(frameHeader(1) + std::string(1, '\x11') + qm::test::amfFrame(object({{"n", 3}})));
    ASSERT_TRUE(handler.waitFor("amf", 2));
    const auto messages = handler.of("amf");
    EXPECT_TRUE(isCondition(messages[0].condition, "network-error", Varnok::Network::MessageDecodeFailed));
    EXPECT_FALSE(messages[1].condition);
    EXPECT_EQ(messages[1].value->get("n").toInt(), 3);
    EXPECT_TRUE(session->isOpen());
}

TEST_F(TcpSessionTest, RefusedFrameLengthClosesTheConnectionWithAnError) {
    for (std::uint32_t length : {0xFFFFFFFFu, Varnok::Network::kMaxFrameLength + 1}) {
        SCOPED_TRACE(length);
        qm::test::FramedTcpTestServer local;
        RecordingSessionHandler recorder;
        auto s = NetworkManager::getInstance()->createTcpSession(local.host(), local.port(), recorder);
        // A shared_ptr given a deleter runs it even for a null pointer, so this closes the session
        // at the end of each pass, also when an ASSERT returns early. Being declared after the
        // recorder and server, it runs before they are destroyed.
        std::shared_ptr<void> closeAtEnd(nullptr, [s](void*) {
            s->close();
            s->abandon();
        });
        ASSERT_TRUE(recorder.waitFor("open", 1));
        ASSERT_TRUE(local.waitForConnections(1));
        local.sendRaw(frameHeader(length) + "more bytes that never count");
        ASSERT_TRUE(recorder.waitFor("error", 1));
        // A refused length reaches the handler with the same code as a body that fails to decode,
        // but through onError instead of onAmf.
        EXPECT_TRUE(isCondition(recorder.of("error")[0].condition, "network-error",
                                Varnok::Network::MessageDecodeFailed));
        EXPECT_TRUE(recorder.of("amf").empty());
        // The handler hears the error first; the session closes right after.
        EXPECT_TRUE(pumpUntil([&] { return !s->isOpen(); }));
        EXPECT_TRUE(local.waitForClosed(1));
    }
}

TEST_F(TcpSessionTest, ServerClosingIsReportedOnceAsEndOfStream) {
    connect();
    server.dropAll();
    ASSERT_TRUE(handler.waitFor("error", 1));
    // Value 2 is asio's end of stream after socketCondition() has put it in the generic category.
    EXPECT_EQ(handler.of("error")[0].condition, std::error_condition(2, std::generic_category()));
    // Gives a second report time to show up before the count is checked.
    pumpFor(50ms);
    EXPECT_EQ(handler.of("error").size(), 1u);
    EXPECT_FALSE(session->isOpen());
    // The manager may drop the session a little after the error is heard, so this is polled.
    EXPECT_TRUE(pumpUntil([&] {
        return !NetworkManager::getInstance()->getTcpClient()->getSessionManager()->contains(session);
    }));
}

TEST_F(TcpSessionTest, FailedConnectIsReportedOnceAndNeverOpens) {
    std::uint16_t port = 0;
    {
        // The server is created only to obtain a port and is destroyed with this block, leaving
        // nothing listening there, so the connect is refused.
        qm::test::FramedTcpTestServer gone;
        port = gone.port();
    }
    // Resolving a numeric address succeeds, so no exception is thrown here; the failure arrives
    // later through the handler.
    session = NetworkManager::getInstance()->createTcpSession("127.0.0.1", port, handler);
    ASSERT_TRUE(handler.waitFor("error", 1));
    EXPECT_EQ(handler.of("error")[0].condition, std::make_error_condition(std::errc::connection_refused));
    pumpFor(50ms);
    // A session is added to the manager only after connecting, so no open event may appear.
    EXPECT_TRUE(handler.of("open").empty());
    EXPECT_EQ(handler.of("error").size(), 1u);
    EXPECT_FALSE(session->isOpen());
}
