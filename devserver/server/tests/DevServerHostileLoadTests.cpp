// The double under many slow and silent clients that keep reconnecting: normal sign-ins and game
// commands are still answered promptly. Its own suite (and process): run it alone with
// `ctest -R HostileClients`.

#include "devserver/server/tests/DevServerTestSupport.h"

#include <gtest/gtest.h>

#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using qm::test::DevServerProcess;
using qm::test::FramedClient;
using qm::test::request;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

/// Hostile clients on one thread: each opens its connection again every 5-10 s and in between
/// stays silent or sends one byte at a time.
class HostileClients {
public:
    enum class Kind {
        Silent,           // connects and sends nothing
        DripTlsRecord,    // a TLS record header, then its body a byte at a time
        DripRequestLine,  // a whole TLS handshake, then a request line a byte at a time
        DripFrame,        // a frame's length, then its body a byte at a time
    };

    HostileClients() : m_tls(asio::ssl::context::tls_client) {
        m_tls.set_verify_mode(asio::ssl::verify_none);
    }
    ~HostileClients() { stop(); }

    void add(Kind kind, int port, int count) {
        for (int i = 0; i < count; ++i) m_clients.push_back(std::make_shared<Client>(*this, kind, port));
    }
    /// Starts every client within the first half second.
    void start() {
        for (auto& c : m_clients) c->begin(std::uniform_int_distribution<int>(0, 500)(m_random));
        m_thread = std::thread([this] { m_io.run(); });
    }
    void stop() {
        if (!m_thread.joinable()) return;
        m_io.stop();
        m_thread.join();
        for (auto& c : m_clients) c->end();
        // The cancelled operations finish.
        m_io.restart();
        m_io.poll();
    }
    /// Connections opened so far (every reopening counts).
    int connections() const { return m_connections.load(); }

private:
    /// One hostile client. Each opening has its own socket, kept by the handlers of the
    /// operations under way on it, so closing it for the next opening frees nothing in use.
    struct Client : std::enable_shared_from_this<Client> {
        using TlsStream = asio::ssl::stream<tcp::socket>;

        Client(HostileClients& o, Kind k, int p) : owner(o), kind(k), port(p), cycle(o.m_io), drip(o.m_io) {}

        void begin(int delayMs) {
            cycle.expires_after(std::chrono::milliseconds(delayMs));
            cycle.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
                if (!ec) self->reconnect();
            });
        }
        void end() {
            cycle.cancel();
            drip.cancel();
            close();
        }
        void close() {
            boost::system::error_code ec;
            if (tls) tls->lowest_layer().close(ec);
            if (plain) plain->close(ec);
        }

        void reconnect() {
            close();
            drip.cancel();
            tls.reset();
            plain.reset();
            if (kind == Kind::DripRequestLine)
                tls = std::make_shared<TlsStream>(owner.m_io, owner.m_tls);
            else
                plain = std::make_shared<tcp::socket>(owner.m_io);
            const tcp::endpoint to(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
            auto self = shared_from_this();
            auto done = [self, tls = tls, plain = plain](const boost::system::error_code& ec) {
                if (!ec) self->connected(tls, plain);
            };
            if (tls)
                tls->lowest_layer().async_connect(to, done);
            else
                plain->async_connect(to, done);
            cycle.expires_after(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(5000, 10000)(owner.m_random)));
            cycle.async_wait([self](const boost::system::error_code& ec) {
                if (!ec) self->reconnect();
            });
        }

        void connected(const std::shared_ptr<TlsStream>& t, const std::shared_ptr<tcp::socket>& p) {
            if (t != tls || p != plain) return;  // an earlier opening
            ++owner.m_connections;
            auto self = shared_from_this();
            switch (kind) {
                case Kind::Silent:
                    return;
                case Kind::DripTlsRecord:
                    // A handshake record of 512 bytes.
                    sendThenDrip(p, std::string("\x16\x03\x01\x02\x00", 5));
                    return;
                case Kind::DripFrame:
                    sendThenDrip(p, qm::servernet::frameHeader(1000));
                    return;
                case Kind::DripRequestLine:
                    t->async_handshake(asio::ssl::stream_base::client, [self, t](const boost::system::error_code& ec) {
                        if (!ec) self->dripNext(t, nullptr);
                    });
                    return;
            }
        }

        void sendThenDrip(const std::shared_ptr<tcp::socket>& p, std::string head) {
            auto bytes = std::make_shared<std::string>(std::move(head));
            asio::async_write(*p, asio::buffer(*bytes),
                              [self = shared_from_this(), p, bytes](const boost::system::error_code& ec, std::size_t) {
                                  if (!ec) self->dripNext(nullptr, p);
                              });
        }

        /// One byte every 300 ms while the opening lasts.
        void dripNext(const std::shared_ptr<TlsStream>& t, const std::shared_ptr<tcp::socket>& p) {
            drip.expires_after(300ms);
            drip.async_wait([self = shared_from_this(), t, p](const boost::system::error_code& ec) {
                if (ec || t != self->tls || p != self->plain) return;
                static const std::string line = "GET /shared/data/crossshard.amf HTTP/1.1";
                auto byte = std::make_shared<char>(t ? line[self->dripped++ % line.size()] : 'a');
                auto done = [self, t, p, byte](const boost::system::error_code& e, std::size_t) {
                    if (!e) self->dripNext(t, p);
                };
                if (t)
                    asio::async_write(*t, asio::buffer(byte.get(), 1), done);
                else
                    asio::async_write(*p, asio::buffer(byte.get(), 1), done);
            });
        }

        HostileClients& owner;
        const Kind kind;
        const int port;
        asio::steady_timer cycle;
        asio::steady_timer drip;
        std::shared_ptr<tcp::socket> plain;
        std::shared_ptr<TlsStream> tls;
        std::size_t dripped = 0;
    };

    asio::io_context m_io;
    asio::ssl::context m_tls;
    std::mt19937 m_random{20240};
    std::vector<std::shared_ptr<Client>> m_clients;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

/// A number of a process's status file ("Threads:", "VmRSS:" in KiB), 0 when unknown.
long statusOf(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return 0;
}

double hostileSecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// 256 dripping and 256 silent clients, half on each port, reopen their connections every 5-10 s;
// meanwhile at least 95 % of 20 sign-ins and 20 game commands, each on a new connection, are
// answered within 2 s. Ten seconds of it cover a whole round of the stage deadlines (5 s) and of
// the reopening (every client opens again at least once).
TEST(HostileClients, ReconnectingSlowAndSilentClientsLeaveRoomForNormalRequests) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    const std::string login = server.baseUrl() + "/auth.php?action=login&output=amf";
    const std::string form = "email=calm@example.ru&password=secret77";
    ASSERT_TRUE(request(server.baseUrl() + "/auth.php?action=createAccount&output=amf", server.caFile(), form)
                    .amf()
                    .get("status")
                    .toBool());

    HostileClients hostile;
    using Kind = HostileClients::Kind;
    hostile.add(Kind::Silent, server.httpsPort(), 128);
    hostile.add(Kind::Silent, server.tcpPort(), 128);
    hostile.add(Kind::DripTlsRecord, server.httpsPort(), 64);
    hostile.add(Kind::DripRequestLine, server.httpsPort(), 64);
    hostile.add(Kind::DripFrame, server.tcpPort(), 128);
    hostile.start();
    // Every hostile client is in place (each has connected once; they start within half a second).
    const auto placing = Clock::now();
    while (hostile.connections() < 512 && hostileSecondsSince(placing) < 10) std::this_thread::sleep_for(10ms);

    const struct {
        const char* name;
        std::function<bool()> answered;
    } kinds[] = {
        {"sign-in",
         [&] {
             const auto r = request(login, server.caFile(), form);
             return r.amf().get("status").toBool();
         }},
        {"game command",
         [&] {
             FramedClient game(server.tcpPort());
             core::Amf ping(core::AmfKind::Array);
             ping["cmd"] = "ping";
             return game.send(ping) && game.receive(2s).has_value();
         }},
    };
    int answered[2] = {0, 0};
    double slowest[2] = {0, 0};
    long serverThreads = 0;
    long serverKiB = 0;
    const auto window = Clock::now();
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 2; ++k) {
            const auto start = Clock::now();
            const bool ok = kinds[k].answered();
            const double took = hostileSecondsSince(start);
            if (ok && took <= 2.0) ++answered[k];
            if (ok) slowest[k] = std::max(slowest[k], took);
            // One request every 250 ms: the forty span ten seconds however fast they are answered.
            std::this_thread::sleep_until(window + (2 * round + k + 1) * 250ms);
        }
        serverThreads = std::max(serverThreads, statusOf(server.pid(), "Threads:"));
        serverKiB = std::max(serverKiB, statusOf(server.pid(), "VmRSS:"));
    }
    const int reopened = hostile.connections();
    hostile.stop();
    std::cout << "hostile load: " << reopened << " connections opened in " << hostileSecondsSince(window)
              << " s; the double ran at most " << serverThreads << " threads in " << serverKiB / 1024
              << " MiB\n";
    EXPECT_GE(reopened, 512) << "the hostile clients did not all connect";
    for (int k = 0; k < 2; ++k)
        std::cout << kinds[k].name << ": " << answered[k] << " of 20 answered within 2 s (slowest " << slowest[k]
                  << " s)\n";
    EXPECT_GE(answered[0] + answered[1], 38) << "at least 95 % of the forty";
    EXPECT_TRUE(request(login, server.caFile(), form).amf().get("status").toBool());
}
