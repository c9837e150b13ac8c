#include "tests/support/HttpTestServer.h"

#include "tests/support/LoopbackListener.h"
#include "tests/support/TestCertificates.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <sys/socket.h>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace qm::test {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else if (s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

const char* reasonOf(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Parameter of a header value such as `multipart/form-data; boundary=xyz`.
std::string headerParam(const std::string& value, const std::string& name) {
    std::size_t pos = 0;
    while ((pos = value.find(';', pos)) != std::string::npos) {
        ++pos;
        std::size_t eq = value.find('=', pos);
        if (eq == std::string::npos) break;
        if (lower(trim(value.substr(pos, eq - pos))) == name) {
            std::size_t end = value.find(';', eq);
            std::string v =
                trim(value.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1));
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

std::vector<MultipartField> parseMultipart(const std::string& body, const std::string& boundary) {
    std::vector<MultipartField> parts;
    const std::string delim = "--" + boundary;
    std::size_t pos = body.find(delim);
    while (pos != std::string::npos) {
        pos += delim.size();
        if (body.compare(pos, 2, "--") == 0) break;
        if (body.compare(pos, 2, "\r\n") == 0) pos += 2;
        std::size_t headEnd = body.find("\r\n\r\n", pos);
        if (headEnd == std::string::npos) break;
        MultipartField part;
        std::istringstream heads(body.substr(pos, headEnd - pos));
        std::string line;
        while (std::getline(heads, line)) {
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = lower(trim(line.substr(0, colon)));
            std::string value = trim(line.substr(colon + 1));
            if (name == "content-disposition") {
                part.name = headerParam(value, "name");
                if (value.find("filename=") != std::string::npos)
                    part.fileName = headerParam(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        std::size_t dataStart = headEnd + 4;
        std::size_t next = body.find("\r\n" + delim, dataStart);
        if (next == std::string::npos) break;
        part.data = body.substr(dataStart, next - dataStart);
        parts.push_back(std::move(part));
        pos = next + 2;
    }
    return parts;
}

}  // namespace

std::string HttpRequest::header(const std::string& name) const {
    const std::string key = lower(name);
    for (const auto& h : headers)
        if (h.first == key) return h.second;
    return {};
}

bool HttpRequest::hasHeader(const std::string& name) const {
    const std::string key = lower(name);
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == key; });
}

std::vector<std::pair<std::string, std::string>> HttpRequest::formFields() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t amp = body.find('&', pos);
        std::string pair = body.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        std::size_t eq = pair.find('=');
        if (!pair.empty()) {
            if (eq == std::string::npos)
                out.emplace_back(percentDecode(pair), std::string());
            else
                out.emplace_back(percentDecode(pair.substr(0, eq)), percentDecode(pair.substr(eq + 1)));
        }
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return out;
}

std::string HttpRequest::formField(const std::string& name) const {
    for (const auto& f : formFields())
        if (f.first == name) return f.second;
    return {};
}

HttpReply HttpReply::text(int status, std::string body, std::string contentType) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

HttpReply HttpReply::bytes(std::string body, std::string contentType) {
    return text(200, std::move(body), std::move(contentType));
}

HttpReply HttpReply::errorPage(int status) {
    std::string page = "<html><head><title>" + std::to_string(status) + " " + reasonOf(status) +
                       "</title></head><body><h1>" + reasonOf(status) + "</h1></body></html>\n";
    return text(status, std::move(page), "text/html");
}

struct HttpTestServer::Impl : std::enable_shared_from_this<HttpTestServer::Impl> {
    struct Connection {
        tcp::socket socket;
        std::thread thread;
        explicit Connection(asio::io_context& io) : socket(io) {}
    };

    Tls tls;
    std::shared_ptr<TestCertificates> certs;
    asio::io_context io;
    std::unique_ptr<asio::ssl::context> ssl;
    tcp::acceptor acceptor{io};
    uint16_t port = 0;
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable cond;
    bool stopping = false;
    bool released = false;
    Handler handler;
    std::map<std::string, std::pair<std::string, bool>> files;
    std::vector<HttpRequest> requests;
    std::vector<std::unique_ptr<Connection>> connections;
    int inFlight = 0;
    int peak = 0;
    int handshakeFailures = 0;

    explicit Impl(Tls t) : tls(t) {
        if (tls != Tls::None) {
            certs = TestCertificates::shared();
            const TestCertificates::KeyPair& kp = tls == Tls::Valid       ? certs->server()
                                                  : tls == Tls::WrongHost ? certs->wrongHost()
                                                                          : certs->untrusted();
            ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
            ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3);
            ssl->use_certificate_chain_file(kp.certFile);
            ssl->use_private_key_file(kp.keyFile, asio::ssl::context::pem);
        }
        port = listenOnLoopback(acceptor);
    }

    void start() {
        acceptThread = std::thread([self = shared_from_this()] { self->acceptLoop(); });
    }

    void acceptLoop() {
        acceptUntilStopped<Connection>(io, acceptor, mutex, stopping,
                                       [this](std::unique_ptr<Connection> conn) {
                                           Connection* raw = conn.get();
                                           raw->thread = std::thread([this, raw] { serve(*raw); });
                                           connections.push_back(std::move(conn));
                                       });
    }

    void serve(Connection& conn) {
        try {
            if (ssl) {
                asio::ssl::stream<tcp::socket&> stream(conn.socket, *ssl);
                boost::system::error_code ec;
                stream.handshake(asio::ssl::stream_base::server, ec);
                if (ec) {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++handshakeFailures;
                    cond.notify_all();
                } else {
                    serveRequests(stream, conn);
                }
            } else {
                serveRequests(conn.socket, conn);
            }
        } catch (const std::exception&) {
            // A broken connection ends its thread; the test sees what the client saw.
        }
        hangUp(conn);
    }

    static void hangUp(Connection& conn) {
        // Only shut down here: the descriptor stays ours until the record goes at stop, so a
        // concurrent stop() can never hit a reused descriptor.
        ::shutdown(conn.socket.native_handle(), SHUT_RDWR);
    }

    bool isStopping() const {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    template <class Stream>
    void serveRequests(Stream& stream, Connection& conn) {
        asio::streambuf buf(4 * 1024 * 1024);
        while (!isStopping()) {
            HttpRequest req;
            if (!readRequest(stream, buf, req)) return;
            Handler h;
            {
                std::lock_guard<std::mutex> lock(mutex);
                requests.push_back(req);
                ++inFlight;
                peak = std::max(peak, inFlight);
                h = handler;
                cond.notify_all();
            }
            HttpReply reply = h ? h(req) : defaultReply(req);
            bool keep = answer(stream, conn, req, reply);
            {
                std::lock_guard<std::mutex> lock(mutex);
                --inFlight;
                cond.notify_all();
            }
            if (!keep) return;
        }
    }

    template <class Stream>
    bool readRequest(Stream& stream, asio::streambuf& buf, HttpRequest& req) {
        boost::system::error_code ec;
        std::size_t n = asio::read_until(stream, buf, "\r\n\r\n", ec);
        if (ec) return false;
        std::string head(asio::buffers_begin(buf.data()), asio::buffers_begin(buf.data()) + n);
        buf.consume(n);
        std::istringstream lines(head);
        std::string line;
        std::getline(lines, line);
        std::istringstream first(line);
        std::string version;
        first >> req.method >> req.target >> version;
        std::size_t q = req.target.find('?');
        req.path = req.target.substr(0, q);
        if (q != std::string::npos) req.query = req.target.substr(q + 1);
        while (std::getline(lines, line)) {
            line = trim(line);
            if (line.empty()) continue;
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            req.headers.emplace_back(lower(trim(line.substr(0, colon))), trim(line.substr(colon + 1)));
        }
        if (lower(req.header("expect")) == "100-continue")
            asio::write(stream, asio::buffer(std::string("HTTP/1.1 100 Continue\r\n\r\n")));
        auto readExactly = [&](std::size_t count) {
            if (buf.size() < count) asio::read(stream, buf, asio::transfer_exactly(count - buf.size()));
            std::string out(asio::buffers_begin(buf.data()), asio::buffers_begin(buf.data()) + count);
            buf.consume(count);
            return out;
        };
        if (lower(req.header("transfer-encoding")).find("chunked") != std::string::npos) {
            for (;;) {
                std::size_t m = asio::read_until(stream, buf, "\r\n");
                std::string sizeLine(asio::buffers_begin(buf.data()), asio::buffers_begin(buf.data()) + m);
                buf.consume(m);
                std::size_t size = std::stoul(sizeLine, nullptr, 16);
                if (size == 0) {
                    // Trailer section: skip to its empty line.
                    for (;;) {
                        std::size_t t = asio::read_until(stream, buf, "\r\n");
                        buf.consume(t);
                        if (t == 2) break;
                    }
                    break;
                }
                req.body += readExactly(size);
                readExactly(2);
            }
        } else if (req.hasHeader("content-length")) {
            req.body = readExactly(std::stoul(req.header("content-length")));
        }
        const std::string type = req.header("content-type");
        if (lower(type).rfind("multipart/form-data", 0) == 0)
            req.parts = parseMultipart(req.body, headerParam(type, "boundary"));
        return true;
    }

    void waitReleased() {
        std::unique_lock<std::mutex> lock(mutex);
        cond.wait(lock, [this] { return stopping || released; });
    }

    template <class Stream>
    bool answer(Stream& stream, Connection& conn, const HttpRequest& req, const HttpReply& reply) {
        if (reply.delay.count() > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            cond.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        if (reply.waitForRelease) waitReleased();
        if (isStopping() || reply.dropWithoutReply) return false;
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        for (const auto& h : reply.headers) head += h.first + ": " + h.second + "\r\n";
        head += "\r\n";
        const bool partial = reply.partialBytes && *reply.partialBytes < reply.body.size();
        const std::size_t bodyBytes = req.method == "HEAD" ? 0
                                      : partial            ? *reply.partialBytes
                                                           : reply.body.size();
        std::string out = head + reply.body.substr(0, bodyBytes);
        asio::write(stream, asio::buffer(out));
        if (!partial) return true;
        if (reply.stallAfterPartial) waitReleased();
        (void)conn;
        return false;
    }

    HttpReply defaultReply(const HttpRequest& req) {
        std::pair<std::string, bool> file;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = files.find(req.path);
            if (it == files.end()) return HttpReply::errorPage(404);
            file = it->second;
        }
        return fileReply(req, file.first, file.second);
    }

    void stop() {
        std::vector<std::unique_ptr<Connection>> conns;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            stopping = true;
            cond.notify_all();
            for (auto& c : connections) ::shutdown(c->socket.native_handle(), SHUT_RDWR);
        }
        ::shutdown(acceptor.native_handle(), SHUT_RDWR);
        if (acceptThread.joinable()) acceptThread.join();
        {
            std::lock_guard<std::mutex> lock(mutex);
            conns.swap(connections);
        }
        for (auto& c : conns)
            if (c->thread.joinable()) c->thread.join();
        boost::system::error_code ec;
        acceptor.close(ec);
    }
};

HttpReply HttpTestServer::fileReply(const HttpRequest& request, const std::string& content,
                                    bool honourRange) {
    const std::string range = request.header("range");
    if (honourRange && range.rfind("bytes=", 0) == 0) {
        std::string spec = range.substr(6);
        std::size_t dash = spec.find('-');
        if (dash != std::string::npos && dash > 0) {
            std::size_t from = std::stoul(spec.substr(0, dash));
            std::size_t to = content.empty() ? 0 : content.size() - 1;
            if (dash + 1 < spec.size()) to = std::min<std::size_t>(to, std::stoul(spec.substr(dash + 1)));
            if (from >= content.size()) {
                HttpReply r = HttpReply::errorPage(416);
                r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(content.size()));
                return r;
            }
            HttpReply r = HttpReply::bytes(content.substr(from, to - from + 1));
            r.status = 206;
            r.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-" +
                                                        std::to_string(to) + "/" +
                                                        std::to_string(content.size()));
            return r;
        }
    }
    HttpReply r = HttpReply::bytes(content);
    if (honourRange) r.headers.emplace_back("Accept-Ranges", "bytes");
    return r;
}

HttpTestServer::HttpTestServer(Tls tls) : m_impl(std::make_shared<Impl>(tls)) {
    m_impl->start();
}

HttpTestServer::~HttpTestServer() {
    m_impl->stop();
}

uint16_t HttpTestServer::port() const {
    return m_impl->port;
}

std::string HttpTestServer::url(const std::string& path) const {
    return std::string(m_impl->tls == Tls::None ? "http" : "https") +
           "://127.0.0.1:" + std::to_string(port()) + (path.empty() || path[0] != '/' ? "/" : "") + path;
}

std::string HttpTestServer::caFile() const {
    return m_impl->certs ? m_impl->certs->caFile() : std::string();
}

void HttpTestServer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->handler = std::move(handler);
}

void HttpTestServer::addFile(const std::string& path, std::string content, bool honourRange) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->files[path] = {std::move(content), honourRange};
}

void HttpTestServer::release() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->released = true;
    m_impl->cond.notify_all();
}

void HttpTestServer::stop() {
    m_impl->stop();
}

std::vector<HttpRequest> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests;
}

std::size_t HttpTestServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests.size();
}

bool HttpTestServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->requests.size() >= n; });
}

int HttpTestServer::peakConcurrency() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->peak;
}

int HttpTestServer::inFlight() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->inFlight;
}

int HttpTestServer::handshakeFailures() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->handshakeFailures;
}

bool HttpTestServer::waitForHandshakeFailures(int n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->handshakeFailures >= n; });
}

std::size_t HttpTestServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->connections.size();
}

}  // namespace qm::test
