#pragma once
// Clients for the tests of the development server: HTTPS through libcurl, raw TLS, and framed
// TCP read with the client's frame-length reader.

#include "core/amf/Amf.h"
#include "devserver/net/FramedServer.h"
#include "net/frame/FrameLimit.h"
#include "tests/support/DevServerProcess.h"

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
#include <thread>
#include <vector>
#include <string>

namespace qm::test {

using namespace std::chrono_literals;

struct HttpResult {
    long status = 0;
    int curlCode = 0;
    std::string headers;
    std::string body;
    core::Amf amf() const {
        core::Amf v;
        if (v.decode(body.data(), static_cast<int>(body.size())) <= 0) v = core::Amf();
        return v;
    }
};

inline std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

/// One HTTPS request; a POST when body is given (a form unless contentType says otherwise).
inline HttpResult request(const std::string& url, const std::string& caFile,
                          const std::optional<std::string>& body = std::nullopt,
                          const std::string& cookie = {}) {
    HttpResult r;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &r.headers);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    if (!cookie.empty()) curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
    r.curlCode = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    return r;
}

inline std::string urlEncode(const std::string& s) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

inline std::string encodeAmf(const core::Amf& v) {
    const auto bytes = v.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

/// A game-protocol client over plain TCP.
class FramedClient {
public:
    explicit FramedClient(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FramedClient() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    bool sendRaw(const std::string& bytes) {
        std::size_t off = 0;
        while (off < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool send(const core::Amf& message) { return sendRaw(qm::servernet::frame(encodeAmf(message))); }
    /// The next message; nullopt when the connection closed or nothing came in time.
    std::optional<core::Amf> receive(std::chrono::milliseconds limit = 10s) {
        char head[4];
        if (!readExactly(head, 4, limit)) return std::nullopt;
        const std::uint32_t length = Varnok::Network::readFrameLength(head);
        if (!Varnok::Network::isFrameLengthAllowed(length)) return std::nullopt;
        std::string body(length, '\0');
        if (length > 0 && !readExactly(body.data(), length, limit)) return std::nullopt;
        core::Amf v;
        if (v.decode(body.data(), static_cast<int>(body.size())) <= 0) return std::nullopt;
        return v;
    }
    /// True when the server closes the connection within the time (messages before are skipped).
    bool closedByPeer(std::chrono::milliseconds limit = 10s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        char buf[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) return true;
        }
    }

private:
    bool readExactly(char* out, std::size_t count, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::size_t got = 0;
        while (got < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            const ssize_t n = ::recv(m_fd, out + got, count - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    int m_fd = -1;
};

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
    // A server that started after all is stopped after a while, so the test cannot hang.
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (i == 599) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
        }
        std::this_thread::sleep_for(50ms);
    }
    if (err) {
        std::ifstream in(errPath);
        err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qm::test
