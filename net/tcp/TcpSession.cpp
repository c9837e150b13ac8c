/*
 * Runs one framed connection as a chain of asio callbacks on the loop. A successful connect adds
 * the session to its manager, and start() then issues the first read. Each read goes through the
 * frame reader to deliverFrame() and, while the session is open, issues the next. Outgoing
 * messages are framed by write(), and onWritten() passes the outcome to the base class. The
 * callbacks hold a shared pointer to the session, which keeps the socket and buffers alive while
 * an operation is pending.
 */
#include "net/tcp/TcpSession.h"

#include "net/errors/NetworkErrors.h"
#include "net/errors/NetworkExceptions.h"
#include "net/frame/FrameLimit.h"
#include "net/session/SessionHandler.h"
#include "net/session/SessionManager.h"
#include "net/tcp/TcpClient.h"
#include "net/tcp/TcpInternals.h"

#include "core/amf/Amf.h"
#include "core/log/Logger.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <limits>
#include <utility>

namespace Varnok {
namespace Network {

namespace {

// Shared by all sessions in the process. fetch_add returns the old value, so the first session
// gets 1 and the next 2, even when they are constructed concurrently.
std::atomic<int> s_nextSessionId{1};

// Keeps the number and replaces the category. Asio's end of stream has value 2 in a category of
// its own, so handlers see it as generic 2.
std::error_condition socketCondition(const boost::system::error_code& error) {
    return std::error_condition(error.value(), std::generic_category());
}

}  // namespace

TcpSession::TcpSession(TcpClient& client, AmfSessionHandler& handler, SessionManager& manager)
    : Session(manager, handler, s_nextSessionId.fetch_add(1)),
      m_impl(std::make_unique<Impl>(client.getIoContext(), client.impl().loopGone)),
      m_receiveBuffer(65536, 0),
      m_amfHandler(&handler) {}

TcpSession::~TcpSession() {
    // No operation is pending any more (each holds the session): closing here is safe.
    boost::system::error_code ignored;
    if (m_impl->socket.is_open()) m_impl->socket.close(ignored);
}

void TcpSession::finish(std::error_condition&) {}

// Success means the close was done or queued. Called from another thread, this can return while
// the socket is still open.
std::error_condition TcpSession::shutdown() {
    closeSocket();
    return std::error_condition(0, std::generic_category());
}

bool TcpSession::stop() {
    shutdown();
    return true;
}

const std::string& TcpSession::description() const {
    return m_peerAddress;
}

void TcpSession::send(std::vector<char> message) {
    enqueue(std::move(message));
}

// The flag goes up before the close, because both steps of connect() check it: a queued attempt
// then never starts, and one that the close aborts ends without a report.
void TcpSession::abandon() {
    m_impl->abandoned.store(true);
    closeSocket();
}

void TcpSession::closeSocket() {
    auto close = [](Impl& impl) {
        boost::system::error_code ignored;
        if (impl.socket.is_open()) impl.socket.close(ignored);
    };
    // Sockets are not thread-safe: the close joins the network thread's queue, unless that
    // thread is this one or the loop has gone.
    if (m_impl->loopGone->load() || m_impl->executor.running_in_this_thread()) {
        close(*m_impl);
        return;
    }
    // Keeps the session alive until the posted close runs. shared_from_this() needs a live owner,
    // which is why the destructor closes the socket itself.
    std::shared_ptr<Session> self = shared_from_this();
    boost::asio::post(m_impl->executor, [self, close]() { close(static_cast<TcpSession&>(*self).impl()); });
}

void TcpSession::connect() {
    auto self = std::static_pointer_cast<TcpSession>(shared_from_this());
    boost::asio::post(m_impl->executor, [self]() {
        Impl& impl = self->impl();
        if (impl.abandoned.load()) return;
        boost::asio::async_connect(
            impl.socket, impl.endpoints,
            [self](const boost::system::error_code& error, const boost::asio::ip::tcp::endpoint&) {
                Impl& impl = self->impl();
                if (impl.abandoned.load()) return;
                if (error) {
                    // Every endpoint failed: the handler hears it once (the session never opened).
                    if (!self->m_connectReported.exchange(true)) {
                        const std::error_condition condition = socketCondition(error);
                        self->notifyHandler(
                            [&](SessionHandler&) { self->m_amfHandler->onError(self, condition); });
                    }
                    return;
                }
                // Reached only after a successful connect, so a failed or abandoned attempt never
                // gets into the manager.
                self->getManager().add(self);
            });
    });
}

std::error_condition TcpSession::start() {
    boost::asio::ip::tcp::endpoint peer;
    try {
        peer = m_impl->socket.remote_endpoint();
    } catch (const boost::system::system_error& e) {
        // Reported by the network loop as a failure of the game connection.
        throw GameConnectionException(e.what());
    }
    // Filled before the first read, since onRead() puts the address in its log line.
    m_peerAddress = peer.address().to_string();
    startRead();
    return std::error_condition(0, std::generic_category());
}

std::error_condition TcpSession::write(const std::vector<char>& message) {
    // The header holds 32 bits, so a longer message is turned away before the cast below could cut
    // its length.
    if (message.size() > std::numeric_limits<std::uint32_t>::max()) return frameTooLongCondition();
    // asio::buffer() only refers to the bytes, so the frame is shared with both callbacks and
    // lives until the write completes.
    auto frame = std::make_shared<std::vector<char>>();
    frame->reserve(message.size() + 4);
    const auto length = static_cast<std::uint32_t>(message.size());
    // Most significant byte first: a 300-byte message (0x12C) gets the header 00 00 01 2C.
    frame->push_back(static_cast<char>((length >> 24) & 0xFF));
    frame->push_back(static_cast<char>((length >> 16) & 0xFF));
    frame->push_back(static_cast<char>((length >> 8) & 0xFF));
    frame->push_back(static_cast<char>(length & 0xFF));
    frame->insert(frame->end(), message.begin(), message.end());

    // Handed to the network thread; one frame is on the wire at a time (the send queue), so
    // frames leave in queue order.
    auto self = std::static_pointer_cast<TcpSession>(shared_from_this());
    boost::asio::post(m_impl->executor, [self, frame]() {
        boost::asio::async_write(self->impl().socket, boost::asio::buffer(*frame),
                                 [self, frame](const boost::system::error_code& error, std::size_t) {
                                     self->onWritten(error ? socketCondition(error) : std::error_condition());
                                 });
    });
    // Says only that the frame was handed over; the result of the write arrives in onWritten().
    return std::error_condition(0, std::generic_category());
}

void TcpSession::onWritten(const std::error_condition& error) {
    if (error) {
        reportError(error);
        return;
    }
    onWriteDone();
}

// One read is pending at a time. The next is issued after onRead() has consumed the buffer, so the
// bytes being parsed are not overwritten.
void TcpSession::startRead() {
    auto self = std::static_pointer_cast<TcpSession>(shared_from_this());
    m_impl->socket.async_read_some(boost::asio::buffer(m_receiveBuffer.data(), kReadSize),
                                   [self](const boost::system::error_code& error, std::size_t received) {
                                       self->onRead(error ? socketCondition(error) : std::error_condition(),
                                                    received);
                                   });
}

void TcpSession::onRead(const std::error_condition& error, std::size_t received) {
    if (error) {
        // The end of the stream included: the handler hears it once and the session closes.
        reportError(error);
        return;
    }
    // The body pointers lead into the receive buffer or the reader's pending bytes and hold only
    // during the callback, so deliverFrame() decodes at once. Whole frames ahead of a bad length
    // have been delivered by the time it is reported.
    const FrameReader::Result result =
        m_reader.feed(m_receiveBuffer.data(), received,
                      [this](const char* body, std::size_t length) { return deliverFrame(body, length); });
    if (result == FrameReader::Result::BadLength) {
        Varnok::Log::Logger::getInstance()->write(
            Varnok::Log::Category::kErrors, "TcpSession: frame length refused", "peer " + m_peerAddress);
        reportError(frameTooLongCondition());
        return;
    }
    // A handler may have closed the session during delivery; the chain of reads then ends here.
    if (isOpen()) startRead();
}

// The return value tells the reader whether to go on; false makes it drop the remaining bytes. The
// state is checked before and after the handler call, as the session can close between two frames
// of one read.
bool TcpSession::deliverFrame(const char* body, std::size_t length) {
    if (!isOpen()) return false;
    auto message = std::make_shared<core::Amf>();
    std::shared_ptr<Session> self = shared_from_this();
    std::error_condition condition(0, std::generic_category());
    if (message->decode(body, static_cast<int>(length)) <= 0) {
        // A fresh value replaces whatever the failed decode left behind. The frame boundary is
        // still known, so the handler gets the error through onAmf() and the following frames are
        // read as usual.
        message = std::make_shared<core::Amf>();
        condition = networkCondition(MessageDecodeFailed);
    }
    notifyHandler([&](SessionHandler&) { m_amfHandler->onAmf(message, self, condition); });
    return isOpen();
}

}  // namespace Network
}  // namespace Varnok
