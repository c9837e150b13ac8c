#pragma once
// Clients for the tests of the development server: raw TLS and running the executable; HTTPS
// through libcurl and framed TCP come with the peer player.

#include "core/amf/Amf.h"
#include "devserver/net/FramedServer.h"
#include "net/frame/FrameLimit.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/PeerPlayer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <vector>
#include <string>

namespace qm::test {

using namespace std::chrono_literals;

/// The member names of an AMF object.
inline std::set<std::string> memberNames(const core::Amf& map) {
    std::set<std::string> out;
    for (const auto& [name, value] : map.members()) out.insert(name);
    return out;
}

/// Raw bytes over TLS (the server's certificate checked against the CA).
class TlsClient {
public:
    TlsClient(int port, const std::string& caFile)
        : m_ctx(boost::asio::ssl::context::tls_client), m_stream(m_io, m_ctx) {
        m_ctx.load_verify_file(caFile);
        m_stream.set_verify_mode(boost::asio::ssl::verify_peer);
        boost::system::error_code ec;
        m_stream.lowest_layer().connect(
            {boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
        if (!ec) m_stream.handshake(boost::asio::ssl::stream_base::client, ec);
        m_ok = !ec;
    }
    bool ok() const { return m_ok; }
    bool send(const std::string& bytes) {
        boost::system::error_code ec;
        boost::asio::write(m_stream, boost::asio::buffer(bytes), ec);
        return !ec;
    }
    /// Everything until the server closes (it does after a refused request).
    std::string readToEnd() {
        std::string out;
        char buf[4096];
        for (;;) {
            boost::system::error_code ec;
            const std::size_t n = m_stream.read_some(boost::asio::buffer(buf), ec);
            out.append(buf, n);
            if (ec) return out;
        }
    }
    /// One reply: its head and the body of its Content-Length.
    std::string readReply() {
        std::string out;
        char buf[4096];
        for (;;) {
            const std::size_t end = out.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t at = out.find("Content-Length: ");
                const std::size_t length = at == std::string::npos ? 0 : std::stoul(out.substr(at + 16));
                if (out.size() >= end + 4 + length) return out.substr(0, end + 4 + length);
            }
            boost::system::error_code ec;
            const std::size_t n = m_stream.read_some(boost::asio::buffer(buf), ec);
            out.append(buf, n);
            if (ec) return out;
        }
    }
    void drop() {
        boost::system::error_code ec;
        m_stream.lowest_layer().close(ec);
    }

private:
    boost::asio::io_context m_io;
    boost::asio::ssl::context m_ctx;
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> m_stream;
    bool m_ok = false;
};

/// Account requests over one kept HTTPS connection, as a client that never hangs up sends them.
class AuthConnection {
public:
    explicit AuthConnection(const DevServerProcess& server) : m_tls(server.httpsPort(), server.caFile()) {}
    bool ok() const { return m_tls.ok(); }
    /// The reply's AMF (undefined when the connection failed).
    core::Amf auth(const std::string& action, const std::string& form) {
        const std::string head = "POST /auth.php?action=" + action +
                                 "&output=amf HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                 std::to_string(form.size()) + "\r\n\r\n";
        if (!m_tls.send(head + form)) return {};
        const std::string reply = m_tls.readReply();
        const std::size_t body = reply.find("\r\n\r\n");
        core::Amf v;
        if (body == std::string::npos ||
            v.decode(reply.data() + body + 4, static_cast<int>(reply.size() - body - 4)) <= 0)
            return {};
        return v;
    }

private:
    TlsClient m_tls;
};

/// Runs the executable to its end (with an argument vector); the exit code, stderr in *err.
inline int runToExit(const std::vector<std::string>& args, std::string* err, const std::string& scratch) {
    std::vector<std::string> argv = {qm::test::DevServerProcess::executable()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    const std::string errPath = scratch + "/run.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    // A server that started after all is stopped after 30 s, so the test cannot hang. The exit is
    // looked for every few milliseconds: most runs end within a fraction of a second.
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(2ms);
    }
    if (err) {
        std::ifstream in(errPath);
        err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qm::test
