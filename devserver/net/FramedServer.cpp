/*
 * Turns a byte stream into length-prefixed frames and hands them, one at a time, to the owner's
 * handler. For an accepted connection the pool's serve callback makes a Session, which alternates
 * between the connection's strand, where input is buffered and cut into frames, and a worker
 * thread, where the handlers run. advance() is the hub: it reads more, dispatches a frame or ends
 * the connection, and each asynchronous step comes back to it or to end(). The Session's buffer
 * and flags need no lock because they change only on the strand. The serving must finish through
 * end(), since the pool's stop() waits for the finish() called there.
 */
#include "devserver/net/FramedServer.h"

#include "net/frame/FrameLimit.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>

namespace asio = boost::asio;

namespace qm::servernet {

// Most significant byte first: a length of 300 (0x12C) gives the bytes 00 00 01 2C.
std::string frameHeader(uint32_t length) {
    std::string out;
    out += static_cast<char>((length >> 24) & 0xFF);
    out += static_cast<char>((length >> 16) & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
    return out;
}

// An empty body is a valid frame of just four zero bytes; advance() hands such a frame on with an
// empty body.
std::string frame(const std::string& body) {
    return frameHeader(static_cast<uint32_t>(body.size())) + body;
}

const char* frameEndName(FrameEnd end) {
    switch (end) {
        case FrameEnd::PeerClosed:
            return "peer closed";
        case FrameEnd::PeerVanished:
            return "peer left mid-frame";
        case FrameEnd::FrameTooLong:
            return "frame length above the limit";
        case FrameEnd::ClosedByServer:
            return "closed by the server";
        case FrameEnd::IdleClosed:
            return "idle connection closed";
        case FrameEnd::TooSlow:
            return "too slow";
        case FrameEnd::Displaced:
            return "closed for a new connection";
    }
    // Reached only for a value outside the enumerators, as the switch has no default and each of
    // its cases returns.
    return "end";
}

bool FramedConnection::send(const std::string& body) {
    return queueOutput(frame(body));
}

// No length is put in front, so the bytes must carry their own framing if the peer is to read them
// as frames.
bool FramedConnection::sendRaw(const std::string& bytes) {
    return queueOutput(bytes);
}

void FramedConnection::close() {
    closeAfterOutput();
}

bool FramedConnection::closed() const {
    return outputClosed();
}

namespace {

using Clock = std::chrono::steady_clock;
const char* const kStageFirstFrame = "first frame";
const char* const kStageFrameBody = "frame body";
const char* const kStageOutput = "output";

}  // namespace

struct FramedServer::Impl {
    Options options;
    std::shared_ptr<ConnectionPool> pool;
    FrameHandler onFrame;
    ConnectHandler onConnect;
    EndHandler onEnd;

    // The port is bound here, so port() is known before start(), and a port that cannot be had
    // makes the constructor throw.
    explicit Impl(Options o) : options(o) {
        pool = ConnectionPool::listen(options.connections, options.port);
    }

    /// The reading of one connection, on its strand: frames one at a time, each handed to a
    /// worker before the next is read.
    struct Session : std::enable_shared_from_this<Session> {
        // Nothing stores a Session: the `self` captured by the pending wait, task or post is what
        // keeps it alive between steps.
        Session(Impl& i, std::shared_ptr<FramedConnection> c) : impl(i), conn(std::move(c)) {}

        void start() {
            // The first frame's clock starts before onConnect runs, so the time that handler takes
            // counts against it.
            accepted = Clock::now();
            if (impl.options.firstFrame.count() > 0)
                conn->setDeadlineAt(accepted + impl.options.firstFrame, kStageFirstFrame);
            else
                conn->enterStage(kStageFirstFrame);
            if (!impl.onConnect) {
                advance();
                return;
            }
            auto self = shared_from_this();
            impl.pool->runOnWorker([self] {
                try {
                    self->impl.onConnect(self->conn);
                } catch (...) {
                    self->conn->close();  // a handler's fault ends only its connection
                }
                // Back to the strand before the Session's state is touched again; reading starts
                // only now, so no frame can overtake onConnect.
                boost::asio::post(self->conn->strand(), [self] { self->advance(); });
            });
        }

        void advance() {
            if (conn->closed()) {
                // Closed by a handler: bytes still buffered are not read.
                end(FrameEnd::ClosedByServer);
                return;
            }
            // The length is decoded once per frame. Later calls for the same frame skip this
            // block, so its deadline is not moved forward by input that trickles in.
            if (!haveLength) {
                if (in.size() < 4) {
                    readMore();
                    return;
                }
                length = Varnok::Network::readFrameLength(in.data());
                haveLength = true;
                // Checked before the body is waited for, so an overlong frame is not collected in
                // memory. A length equal to maxFrame passes.
                if (length > impl.options.maxFrame) {
                    end(FrameEnd::FrameTooLong);
                    return;
                }
                const Options& o = impl.options;
                if (length > 0 && o.transferGrace.count() > 0) {
                    // At least 1, so that a rate of 0 cannot divide by zero. With 65536 bytes at
                    // 16384 per second the body gets 4000 ms on top of the grace.
                    const std::uint64_t rate = std::max<std::size_t>(o.minBytesPerSecond, 1);
                    const auto bodyEnd =
                        Clock::now() + o.transferGrace + std::chrono::milliseconds(length * 1000ull / rate);
                    // A first frame keeps to the earlier of both ends. With a first-frame limit of
                    // 10 s and a body end at 13 s after the accept, 10 s holds; with a body end at
                    // 8 s, 8 s does.
                    const bool firstLimited = first && o.firstFrame.count() > 0;
                    conn->setDeadlineAt(firstLimited ? std::min(bodyEnd, accepted + o.firstFrame) : bodyEnd,
                                        firstLimited ? kStageFirstFrame : kStageFrameBody);
                }
            }
            // The sum is made in size_t, because in 32 bits a length close to the maximum would
            // wrap around to a small number.
            if (in.size() < 4 + static_cast<std::size_t>(length)) {
                readMore();
                return;
            }
            std::string body = in.substr(4, length);
            // Bytes after the frame stay for the next round. From 14 buffered bytes, a frame with
            // a 5-byte body takes 9 and leaves 5: the next length and one body byte.
            in.erase(0, 4 + static_cast<std::size_t>(length));
            haveLength = false;
            conn->clearDeadline();
            conn->enterStage(nullptr);
            first = false;
            conn->settle();
            // Keeps the idle time-out away while the handler works, however long it takes; the
            // post after the handler takes the mark off before reading goes on.
            conn->setBusy(true);
            auto self = shared_from_this();
            impl.pool->runOnWorker([self, body = std::move(body)] {
                try {
                    self->impl.onFrame(self->conn, body);
                } catch (...) {
                    self->conn->close();  // a handler's fault ends only its connection
                }
                boost::asio::post(self->conn->strand(), [self] {
                    self->conn->setBusy(false);
                    self->advance();
                });
            });
        }

        /// Waits for input and takes what has arrived (the socket is non-blocking).
        void readMore() {
            // No read is pending while a handler runs, so a peer that sends faster than its frames
            // are handled is held back by the socket's own buffers.
            auto self = shared_from_this();
            conn->socket.async_wait(
                asio::ip::tcp::socket::wait_read,
                asio::bind_executor(conn->strand(), [self](const boost::system::error_code& ec) {
                    if (ec) {
                        self->inputEnded();
                        return;
                    }
                    char buf[16384];
                    boost::system::error_code rec;
                    const std::size_t n = self->conn->socket.read_some(asio::buffer(buf), rec);
                    // Readiness can be reported with nothing left to read; that is no end of
                    // input, so the wait starts again.
                    if (rec == asio::error::would_block || rec == asio::error::try_again) {
                        self->readMore();
                        return;
                    }
                    if (rec || n == 0) {
                        self->inputEnded();
                        return;
                    }
                    self->in.append(buf, n);
                    self->conn->touch();
                    self->advance();
                }));
        }

        // An end with nothing buffered falls between frames; even a single byte of the next length
        // makes it PeerVanished.
        void inputEnded() { end(in.empty() && !haveLength ? FrameEnd::PeerClosed : FrameEnd::PeerVanished); }

        void end(FrameEnd why) {
            // The pool's own reasons come first, since its shutdown shows up here merely as ended
            // input or a closed connection. All of this is asked before close() below, which makes
            // closed() true and would turn a peer's ordinary end into ClosedByServer.
            conn->clearDeadline();
            if (conn->closedForRoom())
                why = FrameEnd::Displaced;
            else if (conn->closedForIdleness())
                why = FrameEnd::IdleClosed;
            else if (conn->closedForDeadline())
                why = FrameEnd::TooSlow;
            else if (conn->closed() && why != FrameEnd::FrameTooLong)
                why = FrameEnd::ClosedByServer;
            conn->close();
            // What was sent goes out first; then the end is handled and the record dropped.
            auto self = shared_from_this();
            boost::asio::post(conn->strand(), [self, why] {
                self->conn->whenOutputDrained([self, why] {
                    self->conn->shutdown();
                    self->impl.pool->runOnWorker([self, why] {
                        try {
                            // `length` is the last one read: the offending one after FrameTooLong,
                            // otherwise that of the latest frame, or 0 when none came.
                            if (self->impl.onEnd) self->impl.onEnd(self->conn, why, self->length);
                        } catch (...) {
                            // The record goes all the same.
                        }
                        self->impl.pool->finish(self->conn);
                    });
                });
            });
        }

        // A plain reference is enough, as the server's destructor calls stop(), which waits for
        // finish(), before it lets go of Impl.
        Impl& impl;
        std::shared_ptr<FramedConnection> conn;
        std::string in;
        bool haveLength = false;
        uint32_t length = 0;
        bool first = true;
        Clock::time_point accepted;
    };
};

FramedServer::FramedServer(Options options) : m_impl(std::make_shared<Impl>(options)) {}

FramedServer::~FramedServer() {
    stop();
}

void FramedServer::start(FrameHandler onFrame, ConnectHandler onConnect, EndHandler onEnd,
                         RefusedHandler onRefused) {
    // The handlers are in place before the pool starts accepting, because its threads read them
    // without a lock.
    m_impl->onFrame = std::move(onFrame);
    m_impl->onConnect = std::move(onConnect);
    m_impl->onEnd = std::move(onEnd);
    // The pool stores the callbacks and Impl owns the pool, so a shared pointer captured here
    // would form a cycle that is never released.
    Impl* impl = m_impl.get();
    OutputDeadline output;
    output.grace = impl->options.transferGrace;
    output.minBytesPerSecond = impl->options.minBytesPerSecond;
    output.stage = kStageOutput;
    // No Closed callback is passed: a connection the pool shuts down is noticed by its Session,
    // whose end() finds the reason. The downcasts hold because this factory makes nothing but
    // FramedConnection.
    m_impl->pool->start(
        [output](asio::io_context& io) {
            auto c = std::make_shared<FramedConnection>(io);
            c->setOutputDeadline(output);
            return c;
        },
        [impl](const std::shared_ptr<Connection>& c) {
            std::make_shared<Impl::Session>(*impl, std::static_pointer_cast<FramedConnection>(c))->start();
        },
        std::move(onRefused));
}

void FramedServer::stop() {
    m_impl->pool->stop();
}

uint16_t FramedServer::port() const {
    return m_impl->pool->port();
}

std::vector<std::shared_ptr<FramedConnection>> FramedServer::openConnections() const {
    std::vector<std::shared_ptr<FramedConnection>> out;
    for (auto& c : m_impl->pool->openConnections())
        out.push_back(std::static_pointer_cast<FramedConnection>(c));
    return out;
}

std::size_t FramedServer::liveConnections() const {
    return m_impl->pool->liveCount();
}

}  // namespace qm::servernet
