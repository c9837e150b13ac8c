// The server core on its own: HTTP parsing and limits, framed TCP, the connection pool.

#include "devserver/net/FramedServer.h"
#include "devserver/net/HttpServer.h"
#include "tests/support/TestCertificates.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using namespace qm::servernet;
using namespace std::chrono_literals;

namespace {

// A blocking client socket on 127.0.0.1.
class RawClient {
public:
    /// receiveBuffer: the socket's receive buffer in bytes (0: the system's, which grows).
    explicit RawClient(uint16_t port, int receiveBuffer = 0) {
        // A failed connect leaves m_fd at -1, which ok() reports and the destructor skips.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Set before connect, because TCP settles its window scaling during the handshake; an
        // explicit size also stops the kernel from growing the buffer by itself.
        if (receiveBuffer > 0) ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawClient() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    // Loops because send may take only part of the bytes. An error ends it silently: a test
    // notices through the reply that does not come. MSG_NOSIGNAL keeps a server that has already
    // closed from killing the test process with SIGPIPE.
    void send(const std::string& bytes) {
        std::size_t off = 0;
        while (off < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<std::size_t>(n);
        }
    }
    // Reads until the peer closes or the time is up; closed tells which.
    std::string readAll(std::chrono::milliseconds limit, bool* closed = nullptr) {
        std::string out;
        // One deadline for the whole call, so a peer that trickles bytes cannot extend it.
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            // An orderly close (0) and a reset (-1) both count as closed, since a server that
            // drops a connection with unread input may cause either.
            if (n <= 0) {
                if (closed) *closed = true;
                return out;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        // Reached when the time is up with the connection still open, or when poll fails.
        if (closed) *closed = false;
        return out;
    }
    // Reads until text appears (or the time is up).
    std::string readUntil(const std::string& text, std::chrono::milliseconds limit) {
        // Searches all that has arrived so far, so a text split over two reads is still found.
        // Bytes that came behind the text in the same read are returned as well and are lost to
        // the next call, which is why exact comparisons wait for the last text expected.
        std::string out;
        const auto until = std::chrono::steady_clock::now() + limit;
        while (out.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    void closeNow() {
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Tests pred about every 5 ms on the calling thread until it holds or the limit passes. pred must
// take whatever lock it needs itself, and the caller must not hold that lock, or the server's
// handlers could not make progress.
template <class Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds limit = 5s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// libcurl treats a return value below size * count as a write error and aborts the transfer;
// without a callback it would print the body to stdout.
std::size_t ignoreBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

/// One HTTPS GET of "/" with the CA trusted: answered 200.
bool answeredOverTls(uint16_t port, const std::string& caFile) {
    CURL* curl = curl_easy_init();
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    // Keeps libcurl from using signals for its time-outs, which do not mix with the threads
    // running in this process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignoreBody);
    // Stays 0 when no response arrives, so a failed transfer cannot pass for a 200.
    long status = 0;
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK && status == 200;
}

// A plain HTTP server that echoes the body and records faults.
class EchoHttp : public ::testing::Test {
protected:
    // The reply is the method, the path and the body in brackets: "GET /ok" without a body comes
    // back as "GET /ok []". Tests wait for the closing bracket to know that the reply is whole.
    // The fault callback runs on the server's side, hence the lock.
    void startServer(HttpServer::Options options) {
        server = std::make_unique<HttpServer>(options);
        server->start(
            [](HttpExchange& ex) {
                HttpResponse r = HttpResponse::text(
                    200, ex.request().method + " " + ex.request().path + " [" + ex.request().body + "]");
                return ex.respond(r);
            },
            [this](HttpFault f, const std::string&) {
                std::lock_guard<std::mutex> lock(mutex);
                faults.push_back(f);
            });
    }
    void SetUp() override {
        HttpServer::Options options;
        // Small limits, so that a 2000-byte header and a declared body of 5000 bytes are already
        // over them.
        options.http.maxHeaderBytes = 1024;
        options.http.maxBodyBytes = 4096;
        startServer(options);
    }
    // Returns a copy made under the lock, so the caller can look at it while the server records
    // more.
    std::vector<HttpFault> faultsSeen() {
        std::lock_guard<std::mutex> lock(mutex);
        return faults;
    }
    // Opens a connection of its own and closes it on return, so each call adds one to the accepted
    // connections.
    bool goodRequestAnswered() {
        RawClient c(server->port());
        c.send("GET /ok HTTP/1.1\r\nHost: x\r\n\r\n");
        return c.readUntil("[]", 5s).find("200 OK") != std::string::npos;
    }

    void TearDown() override { server->stop(); }

    // Guards faults, which the server's callback writes while the test reads.
    std::mutex mutex;
    std::vector<HttpFault> faults;
    std::unique_ptr<HttpServer> server;  // last: its threads use the members above
};

}  // namespace

TEST_F(EchoHttp, MalformedAndOversizedRequestsEndOnlyTheirConnection) {
    const std::string big(2000, 'a');
    // Each request must bring its status, one fault of its kind and a closed connection. In
    // "chunks above the limit" the first chunk is hex 800, 2048 bytes, and the second announces
    // hex 801, 2049: together 4097, one byte over the limit of 4096. The second chunk's data is
    // never sent, so its announced size alone must be enough for the 413.
    const struct {
        const char* name;
        std::string request;
        const char* status;
        HttpFault fault;
    } cases[] = {
        {"no version", "GET /x\r\n\r\n", "400", HttpFault::BadRequest},
        {"header line without colon", "GET / HTTP/1.1\r\nbroken\r\n\r\n", "400", HttpFault::BadRequest},
        {"letters in Content-Length", "POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", "400",
         HttpFault::BadRequest},
        {"negative Content-Length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "400",
         HttpFault::BadRequest},
        {"huge Content-Length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", "400",
         HttpFault::BadRequest},
        {"body above the limit", "POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", "413",
         HttpFault::BodyTooLarge},
        {"bad chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "400",
         HttpFault::BadRequest},
        {"overflowing chunk size",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n", "400",
         HttpFault::BadRequest},
        {"chunks above the limit",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n800\r\n" + std::string(2048, 'b') +
             "\r\n801\r\n",
         "413", HttpFault::BodyTooLarge},
        {"header block above the limit", "GET / HTTP/1.1\r\nX-Big: " + big + "\r\n\r\n", "413",
         HttpFault::HeaderTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the request, so the wait below checks that this connection adds exactly one
        // fault.
        const std::size_t before = faultsSeen().size();
        RawClient client(server->port());
        ASSERT_TRUE(client.ok());
        client.send(c.request);
        bool closed = false;
        const std::string reply = client.readAll(5s, &closed);
        // rfind with position 0 matches only at the start, so this asks whether the reply begins
        // with the status line.
        EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << reply;
        EXPECT_TRUE(closed);
        // The client may see the close before the callback has stored the fault, so the test waits
        // rather than reads at once.
        ASSERT_TRUE(waitUntil([&] { return faultsSeen().size() == before + 1; }));
        EXPECT_EQ(faultsSeen().back(), c.fault);
        EXPECT_TRUE(goodRequestAnswered());
    }
}

TEST_F(EchoHttp, ChunkedBodyAfterContinueAndKeepAlive) {
    RawClient c(server->port());
    // Only the header block is sent; the body follows after the interim reply, as a client that
    // sends Expect does.
    c.send("POST /up HTTP/1.1\r\nExpect: 100-continue\r\nTransfer-Encoding: chunked\r\n\r\n");
    EXPECT_NE(c.readUntil("100 Continue\r\n\r\n", 5s).find("100 Continue"), std::string::npos);
    // Chunks of 3 and 2 bytes give "abcde". The chunk extension must be ignored, and the trailer
    // read up to its blank line, or the rest would be taken for the start of the next request on
    // this connection.
    c.send("3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\nTrailer: x\r\n\r\n");
    EXPECT_NE(c.readUntil("[abcde]", 5s).find("POST /up [abcde]"), std::string::npos);
    // The same connection serves the next request.
    c.send("POST /two HTTP/1.1\r\nContent-Length: 3\r\n\r\nxyz");
    EXPECT_NE(c.readUntil("[xyz]", 5s).find("POST /two [xyz]"), std::string::npos);
}

TEST_F(EchoHttp, PeerLeavingMidRequestIsAFault) {
    {
        RawClient c(server->port());
        // 100 bytes are declared and 9 sent, so the server is still waiting for the body when the
        // client's scope ends and closes the socket.
        c.send("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\nonly part");
        // Gives the server time to take in the partial request before the close.
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(waitUntil([&] { return !faultsSeen().empty(); }));
    EXPECT_EQ(faultsSeen().back(), HttpFault::PeerVanished);
    EXPECT_TRUE(goodRequestAnswered());
}

// The eight calls make eight connections. The live count must fall to 0 without a stop, while the
// accepted count keeps the total.
TEST_F(EchoHttp, FinishedConnectionsAreDroppedWhileServing) {
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(goodRequestAnswered());
    EXPECT_TRUE(waitUntil([&] { return server->liveConnections() == 0; }));
    EXPECT_EQ(server->acceptedConnections(), 8u);
}

// Full of connections that have been served, the server closes a newcomer at once; the silent
// ones go after the idle time-out and make room again.
TEST(HttpServerLimits, IdleTimeOutAndConnectionCap) {
    HttpServer::Options options;
    options.connections.maxConnections = 2;
    options.connections.idleTimeout = 300ms;
    HttpServer server(options);
    std::mutex mutex;
    std::vector<HttpFault> faults;
    server.start([](HttpExchange& ex) { return ex.respond(HttpResponse::text(200, "hi")); },
                 [&](HttpFault f, const std::string&) {
                     std::lock_guard<std::mutex> lock(mutex);
                     faults.push_back(f);
                 });
    // Takes the lock itself, so it can be called from a waitUntil predicate.
    auto count = [&](HttpFault f) {
        std::lock_guard<std::mutex> lock(mutex);
        return std::count(faults.begin(), faults.end(), f);
    };
    // Both are served once before the third arrives; a connection still opening could be closed to
    // make room for it, and the newcomer would not be refused.
    RawClient a(server.port()), b(server.port());
    for (RawClient* served : {&a, &b}) {
        served->send("GET / HTTP/1.1\r\n\r\n");
        EXPECT_NE(served->readUntil("hi", 5s).find("200 OK"), std::string::npos);
    }
    // Both connections stay open after their replies, so they fill the cap of two.
    ASSERT_EQ(server.openConnections(), 2u);
    RawClient c(server.port());
    bool closed = false;
    c.readAll(3s, &closed);
    EXPECT_TRUE(closed) << "the third connection is closed at once";
    EXPECT_TRUE(waitUntil([&] { return count(HttpFault::ConnectionRefused) == 1; }));
    // The silent ones go after the idle time-out.
    closed = false;
    a.readAll(5s, &closed);
    EXPECT_TRUE(closed);
    // Both a and b sat idle, so two faults are expected although only a was read to its end.
    EXPECT_TRUE(waitUntil([&] { return count(HttpFault::IdleClosed) == 2; }));
    // Their records are dropped; then a new connection is served.
    EXPECT_TRUE(waitUntil([&] { return server.liveConnections() == 0; }));
    RawClient d(server.port());
    d.send("GET / HTTP/1.1\r\n\r\n");
    EXPECT_NE(d.readUntil("hi", 5s).find("200 OK"), std::string::npos);
}

// Full of connections still opening (silent, or a request line not yet whole), the server closes
// the oldest of them to admit a newcomer, and says so; a connection already served stays.
TEST(HttpServerLimits, TheOldestOpeningConnectionMakesRoomForANewcomer) {
    HttpServer::Options options;
    // Three places: the served connection, the silent one and the dripping one fill them exactly.
    options.connections.maxConnections = 3;
    HttpServer server(options);
    std::mutex mutex;
    std::vector<std::pair<HttpFault, std::string>> faults;
    server.start([](HttpExchange& ex) { return ex.respond(HttpResponse::text(200, "hi")); },
                 [&](HttpFault f, const std::string& detail) {
                     std::lock_guard<std::mutex> lock(mutex);
                     faults.emplace_back(f, detail);
                 });
    RawClient served(server.port());
    served.send("GET / HTTP/1.1\r\n\r\n");
    ASSERT_NE(served.readUntil("hi", 5s).find("200 OK"), std::string::npos);
    RawClient oldest(server.port());
    // Waiting for the count after each connect makes sure that the server has taken the
    // connections in this order, so it is settled which one is the oldest.
    ASSERT_TRUE(waitUntil([&] { return server.openConnections() == 2; }));
    RawClient dripping(server.port());
    // There is no line end, so the server is still waiting for the rest of the request line.
    dripping.send("GET /a-slow");
    ASSERT_TRUE(waitUntil([&] { return server.openConnections() == 3; }));

    const char* const expectedStage[] = {"request line", "request line"};
    RawClient* const displaced[] = {&oldest, &dripping};
    // Kept open so that they hold their places. After round 0 the server has served, dripping and
    // the first newcomer; the newcomer has been answered, so in round 1 only dripping can be
    // displaced.
    std::vector<std::unique_ptr<RawClient>> newcomers;  // they stay, served
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        newcomers.push_back(std::make_unique<RawClient>(server.port()));
        newcomers.back()->send("GET / HTTP/1.1\r\n\r\n");
        EXPECT_NE(newcomers.back()->readUntil("hi", 5s).find("200 OK"), std::string::npos);
        bool closed = false;
        displaced[round]->readAll(3s, &closed);
        EXPECT_TRUE(closed);
        ASSERT_TRUE(waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            // One fault per round: a second one would mean that more than the oldest connection
            // was closed.
            return faults.size() == static_cast<std::size_t>(round + 1);
        }));
        // Taken only after waitUntil has returned, since its predicate locks the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(faults.back().first, HttpFault::ConnectionRefused);
        EXPECT_NE(faults.back().second.find(expectedStage[round]), std::string::npos) << faults.back().second;
    }
    // The served connection still answers.
    served.send("GET / HTTP/1.1\r\n\r\n");
    EXPECT_NE(served.readUntil("hi", 5s).find("200 OK"), std::string::npos);
}

// Hundreds of silent connections, in the TLS handshake or before their first frame, hold no
// thread of the server, and a normal request is answered meanwhile.
TEST(ServerCore, SilentConnectionsHoldNoThread) {
    // Reads the thread count of this process from the "Threads:" line of /proc/self/status; the
    // label is 8 characters long, and stoi skips the blanks after it. Without such a line the
    // result is -1.
    auto threads = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
        return -1;
    };
    const auto certs = qm::test::TestCertificates::shared();
    HttpServer::Options httpsOptions;
    httpsOptions.certFile = certs->server().certFile;
    httpsOptions.keyFile = certs->server().keyFile;
    HttpServer https(httpsOptions);
    https.start([](HttpExchange& ex) { return ex.respond(HttpResponse::text(200, "hi")); });
    FramedServer framed(FramedServer::Options{});
    framed.start([](const std::shared_ptr<FramedConnection>& c, const std::string& body) { c->send(body); });
    ASSERT_TRUE(answeredOverTls(https.port(), certs->caFile()));  // the servers' threads are up

    // Counted after the first answered request, so threads that start with the servers are not
    // charged to the silent connections.
    const int before = threads();
    std::vector<std::unique_ptr<RawClient>> silent;
    // 200 silent connections on each server, 400 in all. A thread for each, even on one server
    // only, would add 200 and break the bound of 20 below.
    for (int i = 0; i < 200; ++i) {
        silent.push_back(std::make_unique<RawClient>(https.port()));
        silent.push_back(std::make_unique<RawClient>(framed.port()));
    }
    // connect succeeds once the kernel has completed the TCP handshake, which can be before the
    // server accepts, so the test waits until both servers count all their connections.
    ASSERT_TRUE(waitUntil([&] { return https.openConnections() == 200 && framed.openConnections().size() == 200; }));
    EXPECT_LT(threads() - before, 20);
    EXPECT_TRUE(answeredOverTls(https.port(), certs->caFile()));
    RawClient game(framed.port());
    game.send(frame("ping"));
    // The body is the end of the frame, so once "ping" is there the whole frame is and can be
    // compared.
    EXPECT_EQ(game.readUntil("ping", 5s), frame("ping"));
}

TEST(HttpResponseFile, RangesAsTheClientSendsThem) {
    const std::string content = "0123456789";
    // The content is ten bytes, positions 0 to 9. An open end runs to the last byte, so "4-" gives
    // 4-9, and an end beyond it is cut, so "8-100" gives 8-9. A start at 10 is past the end and
    // gives 416. A range that is malformed or runs backwards is ignored, and the whole content
    // goes out with 200.
    const struct {
        const char* range;
        int status;
        std::string body;
        const char* contentRange;
    } cases[] = {
        {"", 200, content, ""},
        {"bytes=4-", 206, "456789", "bytes 4-9/10"},
        {"bytes=2-4", 206, "234", "bytes 2-4/10"},
        {"bytes=8-100", 206, "89", "bytes 8-9/10"},
        {"bytes=10-", 416, "", "bytes */10"},
        {"bytes=x-", 200, content, ""},
        {"bytes=5-2", 200, content, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        HttpRequest req;
        req.method = "GET";
        // The empty row sends no Range header at all, not an empty one.
        if (*c.range) req.headers.emplace_back("range", c.range);
        const HttpResponse r = HttpResponse::file(req, content);
        EXPECT_EQ(r.status, c.status);
        // What a 416 carries as its body is left open; its status and Content-Range are what
        // count.
        if (c.status != 416) {
            EXPECT_EQ(r.body, c.body);
        }
        std::string contentRange;
        for (const auto& h : r.headers)
            if (h.first == "Content-Range") contentRange = h.second;
        EXPECT_EQ(contentRange, c.contentRange);
    }
}

TEST(FramedServerCore, FramesInOrderAndEveryWayAConnectionEnds) {
    FramedServer::Options options;
    // Makes 1025 the smallest length that must be refused.
    options.maxFrame = 1024;
    FramedServer server(options);
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::vector<FrameEnd> ends;
    server.start(
        [&](const std::shared_ptr<FramedConnection>& c, const std::string& body) {
            {
                // The inner scope frees the lock before close or send runs; the end handler takes
                // the same mutex, so holding it across those calls could deadlock.
                std::lock_guard<std::mutex> lock(mutex);
                bodies.push_back(body);
            }
            if (body == "bye")
                c->close();
            else
                c->send("echo:" + body);
        },
        {},
        [&](const std::shared_ptr<FramedConnection>&, FrameEnd end, uint32_t) {
            std::lock_guard<std::mutex> lock(mutex);
            ends.push_back(end);
        });
    auto endsSeen = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return ends;
    };
    {
        RawClient c(server.port());
        // The first write stops two bytes into the third frame's length and the second write
        // completes it, so the server has to join a length split over two reads. The empty frame
        // is a message too and is answered with "echo:".
        c.send(frame("one") + frame("") + frameHeader(3).substr(0, 2));
        c.send(frameHeader(3).substr(2) + "two");
        const std::string back = c.readUntil("echo:two", 5s);
        // Comparing all the bytes checks the order and the framing of the three replies at once.
        EXPECT_EQ(back, frame("echo:one") + frame("echo:") + frame("echo:two"));
    }
    ASSERT_TRUE(waitUntil([&] { return endsSeen().size() == 1; }));
    // The client left between two frames, which is an ordinary close and not PeerVanished.
    EXPECT_EQ(endsSeen()[0], FrameEnd::PeerClosed);

    // The split length is built with an explicit size of 2, since a string made from the bare
    // literal would end at its first zero byte.
    const struct {
        const char* name;
        std::string bytes;
        FrameEnd end;
    } cases[] = {
        {"length above the limit", frameHeader(1025), FrameEnd::FrameTooLong},
        {"peer leaves mid-frame", frameHeader(10) + "abc", FrameEnd::PeerVanished},
        {"peer leaves mid-length", std::string("\0\0", 2), FrameEnd::PeerVanished},
        {"server closes", frame("bye"), FrameEnd::ClosedByServer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = endsSeen().size();
        {
            RawClient client(server.port());
            client.send(c.bytes);
            // In the PeerVanished cases the server is still waiting for bytes, so the client reads
            // for only 100 ms, time enough for its data to arrive, and then leaves. In the others
            // the server closes, and the client waits for that.
            client.readAll(c.end == FrameEnd::PeerVanished ? 100ms : 3s);
        }
        // Exactly one end is reported for each connection.
        ASSERT_TRUE(waitUntil([&] { return endsSeen().size() == before + 1; }));
        EXPECT_EQ(endsSeen().back(), c.end);
    }
    EXPECT_TRUE(waitUntil([&] { return server.liveConnections() == 0; }));
}

TEST(FramedServerCore, StopClosesEveryConnectionAndJoins) {
    auto server = std::make_unique<FramedServer>(FramedServer::Options{});
    server->start([](const std::shared_ptr<FramedConnection>&, const std::string&) {});
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 5; ++i) clients.push_back(std::make_unique<RawClient>(server->port()));
    // Without this wait stop could run before some of the five were accepted, and they would not
    // be tested.
    ASSERT_TRUE(waitUntil([&] { return server->openConnections().size() == 5; }));
    server->stop();
    for (auto& c : clients) {
        bool closed = false;
        c->readAll(3s, &closed);
        EXPECT_TRUE(closed);
    }
    // Checked without waiting: the records must be gone by the time stop returns.
    EXPECT_EQ(server->liveConnections(), 0u);
}

// Full of connections before their first frame, the server closes the oldest to admit a
// newcomer (its end says why); one that has sent a frame stays.
TEST(FramedServerCore, TheOldestConnectionBeforeItsFirstFrameMakesRoomForANewcomer) {
    FramedServer::Options options;
    options.connections.maxConnections = 2;
    std::mutex mutex;
    std::vector<FrameEnd> ends;
    FramedServer server(options);  // after what its handlers use
    server.start([](const std::shared_ptr<FramedConnection>& c, const std::string& body) { c->send(body); }, {},
                 [&](const std::shared_ptr<FramedConnection>&, FrameEnd end, uint32_t) {
                     std::lock_guard<std::mutex> lock(mutex);
                     ends.push_back(end);
                 });
    RawClient served(server.port());
    served.send(frame("one"));
    // The reply shows that the first frame was handled, so this connection no longer counts as one
    // before its first frame.
    ASSERT_EQ(served.readUntil("one", 5s), frame("one"));
    RawClient silent(server.port());
    ASSERT_TRUE(waitUntil([&] { return server.openConnections().size() == 2; }));
    RawClient newcomer(server.port());
    newcomer.send(frame("two"));
    EXPECT_EQ(newcomer.readUntil("two", 5s), frame("two"));
    bool closed = false;
    silent.readAll(3s, &closed);
    EXPECT_TRUE(closed);
    // The end handler may run after the client has seen the close, so the end gets a wait of its
    // own.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !ends.empty();
    }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // One end only: the served connection and the newcomer are both still open.
        EXPECT_EQ(ends, std::vector<FrameEnd>{FrameEnd::Displaced});
    }
    served.send(frame("three"));
    EXPECT_EQ(served.readUntil("three", 5s), frame("three"));
}

// Output to a peer that reads nothing never blocks the handler that sends it; past its deadline
// (the grace plus its size at the minimum rate) the connection is closed for it.
TEST(FramedServerCore, OutputToAPeerThatReadsNothingEndsAtItsDeadline) {
    FramedServer::Options options;
    // At 16 MiB/s one 1 MiB message takes 62.5 ms and all four 250 ms; with the grace that makes
    // 262.5 ms for one or 450 ms for the four, either way far inside the waits below.
    options.transferGrace = 200ms;
    options.minBytesPerSecond = 16 * 1024 * 1024;
    std::mutex mutex;
    std::vector<FrameEnd> ends;
    // Set by the handler and polled by the test without the mutex, hence atomic.
    std::atomic<bool> handled{false};
    const std::string big(1024 * 1024, 'x');
    FramedServer server(options);  // after what its handlers use
    server.start(
        [&](const std::shared_ptr<FramedConnection>& c, const std::string&) {
            // 4 MiB is far more than the peer's 4096-byte buffer can take, so most of it has to
            // wait inside the server while the handler goes on.
            for (int i = 0; i < 4; ++i) c->send(big);
            handled = true;
        },
        {},
        [&](const std::shared_ptr<FramedConnection>& c, FrameEnd end, uint32_t) {
            std::lock_guard<std::mutex> lock(mutex);
            ends.push_back(end);
            // Names the deadline that ended the connection, so a close for some other time-out
            // does not pass.
            EXPECT_STREQ(c->closedForDeadline(), "output");
        });
    RawClient reader(server.port(), 4096);  // a small window that never grows
    reader.send(frame("go"));
    EXPECT_TRUE(waitUntil([&] { return handled.load(); }, 2s)) << "the handler waited for the peer";
    EXPECT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !ends.empty();
    }));
    // Declared last and so released first: the mutex is free again before the reader closes and
    // the server is destroyed, whose end handler locks it.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(ends, std::vector<FrameEnd>{FrameEnd::TooSlow});
}
