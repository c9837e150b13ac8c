#include "devserver/net/HttpServer.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace qm::servernet {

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

/// Decimal digits only, at most 18 of them; nullopt otherwise.
std::optional<std::uint64_t> parseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
}

/// Hex digits only, at most 15 of them; nullopt otherwise.
std::optional<std::uint64_t> parseHex(const std::string& text) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        const int h = hexValue(c);
        if (h < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(h);
    }
    return v;
}

std::vector<std::pair<std::string, std::string>> splitForm(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t amp = text.find('&', pos);
        std::string pair = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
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
    if (boundary.empty()) return parts;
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

bool isToken(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == ':' || c == '(' || c == ')' || c == ',' || c == '"') return false;
    }
    return true;
}

}  // namespace

std::string percentDecode(const std::string& s, bool plusIsSpace) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else if (plusIsSpace && s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

const char* reasonPhrase(int status) {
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
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Content Too Large";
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

const char* faultName(HttpFault fault) {
    switch (fault) {
        case HttpFault::HandshakeFailed:
            return "TLS handshake failed";
        case HttpFault::BadRequest:
            return "bad request";
        case HttpFault::HeaderTooLarge:
            return "header block too large";
        case HttpFault::BodyTooLarge:
            return "body too large";
        case HttpFault::PeerVanished:
            return "peer left mid-request";
        case HttpFault::IdleClosed:
            return "idle connection closed";
        case HttpFault::ConnectionRefused:
            return "too many connections";
        case HttpFault::TooSlow:
            return "too slow";
    }
    return "fault";
}

std::string formatHead(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                       std::size_t contentLength) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    for (const auto& h : headers) head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    return head;
}

std::string HttpRequest::header(const std::string& name) const {
    const std::string key = lower(name);
    for (const auto& h : headers)
        if (h.first == key) return h.second;
    return {};
}

bool HttpRequest::keepAlive() const {
    const std::string connection = lower(header("connection"));
    auto names = [&connection](const char* token) {
        std::istringstream list(connection);
        std::string item;
        while (std::getline(list, item, ','))
            if (trim(item) == token) return true;
        return false;
    };
    if (names("close")) return false;
    return version == "HTTP/1.1" || names("keep-alive");
}

bool HttpRequest::hasHeader(const std::string& name) const {
    const std::string key = lower(name);
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == key; });
}

std::vector<std::pair<std::string, std::string>> HttpRequest::formFields() const {
    return splitForm(body);
}

std::string HttpRequest::formField(const std::string& name) const {
    for (const auto& f : formFields())
        if (f.first == name) return f.second;
    return {};
}

std::vector<std::pair<std::string, std::string>> HttpRequest::queryFields() const {
    return splitForm(query);
}

HttpResponse HttpResponse::text(int status, std::string body, std::string contentType) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

HttpResponse HttpResponse::bytes(std::string body, std::string contentType) {
    return text(200, std::move(body), std::move(contentType));
}

HttpResponse HttpResponse::errorPage(int status) {
    std::string page = "<html><head><title>" + std::to_string(status) + " " + reasonPhrase(status) +
                       "</title></head><body><h1>" + reasonPhrase(status) + "</h1></body></html>\n";
    return text(status, std::move(page), "text/html");
}

HttpResponse HttpResponse::file(const HttpRequest& request, const std::string& content, bool honourRange) {
    const std::string range = request.header("range");
    if (honourRange && range.rfind("bytes=", 0) == 0) {
        const std::string spec = range.substr(6);
        const std::size_t dash = spec.find('-');
        std::optional<std::uint64_t> from, to;
        if (dash != std::string::npos && dash > 0) {
            from = parseDecimal(spec.substr(0, dash));
            if (dash + 1 < spec.size()) to = parseDecimal(spec.substr(dash + 1));
        }
        const bool readable = from && (dash + 1 == spec.size() || (to && *to >= *from));
        if (readable) {
            if (*from >= content.size()) {
                HttpResponse r = errorPage(416);
                r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(content.size()));
                return r;
            }
            std::uint64_t last = content.size() - 1;
            if (to) last = std::min<std::uint64_t>(last, *to);
            HttpResponse r = bytes(content.substr(*from, last - *from + 1));
            r.status = 206;
            r.headers.emplace_back("Content-Range", "bytes " + std::to_string(*from) + "-" +
                                                        std::to_string(last) + "/" +
                                                        std::to_string(content.size()));
            return r;
        }
    }
    HttpResponse r = bytes(content);
    if (honourRange) r.headers.emplace_back("Accept-Ranges", "bytes");
    return r;
}

bool HttpExchange::write(const std::string& bytes) {
    return m_writer(bytes);
}

bool HttpExchange::respond(const HttpResponse& response) {
    std::vector<std::pair<std::string, std::string>> headers = response.headers;
    const bool named = std::any_of(headers.begin(), headers.end(),
                                   [](const auto& h) { return lower(h.first) == "connection"; });
    if (!named && !m_request.keepAlive())
        headers.emplace_back("Connection", "close");
    else if (!named && m_request.version == "HTTP/1.0")
        headers.emplace_back("Connection", "keep-alive");  // an HTTP/1.0 client closes otherwise
    std::string out = formatHead(response.status, headers, response.body.size());
    if (m_request.method != "HEAD") out += response.body;
    return write(out);
}

namespace {
// Deadline stages; the wait for a next request ends the connection without a fault.
const char* const kStageHandshake = "TLS handshake";
const char* const kStageRequestLine = "request line";
const char* const kStageHeaderBlock = "header block";
const char* const kStageBody = "body";
const char* const kStageReply = "reply";
const char* const kStageKeepAlive = "keep-alive";
}  // namespace

struct HttpServer::Impl {
    Options options;
    std::unique_ptr<asio::ssl::context> ssl;
    std::shared_ptr<ConnectionPool> pool;
    Handler handler;
    FaultHandler onFault;

    enum class Read { Ok, Closed, Fault };

    explicit Impl(Options o) : options(std::move(o)) {
        if (!options.certFile.empty()) {
            ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
            ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3);
            ssl->use_certificate_chain_file(options.certFile);
            ssl->use_private_key_file(options.keyFile, asio::ssl::context::pem);
        }
        pool = ConnectionPool::listen(options.connections, options.port);
    }

    void fault(HttpFault f, const std::string& detail) {
        if (onFault) onFault(f, detail);
    }

    /// Reports a connection closed by the housekeeping: silent, or a stage past its deadline.
    void closedByHousekeeping(const Connection& conn) {
        const char* stage = conn.closedForDeadline();
        if (!stage)
            fault(HttpFault::IdleClosed, "silent");
        else if (std::strcmp(stage, kStageKeepAlive) != 0)
            fault(HttpFault::TooSlow, stage);
    }

    /// The time a transfer of `bytes` may take: the grace plus its size at the minimum rate.
    std::chrono::milliseconds transferTime(std::uint64_t bytes) const {
        const std::uint64_t rate = std::max<std::size_t>(options.http.minBytesPerSecond, 1);
        return options.http.transferGrace + std::chrono::milliseconds(bytes * 1000 / rate);
    }

    /// A stage's deadline `limit` after `from`; none when the limit is 0.
    static void stageDeadline(Connection& conn, std::chrono::steady_clock::time_point from,
                              std::chrono::milliseconds limit, const char* stage) {
        if (limit.count() > 0)
            conn.setDeadlineAt(from + limit, stage);
        else
            conn.clearDeadline();
    }

    void serve(const std::shared_ptr<Connection>& conn) {
        if (ssl) {
            asio::ssl::stream<tcp::socket&> stream(conn->socket, *ssl);
            boost::system::error_code ec;
            stageDeadline(*conn, std::chrono::steady_clock::now(), options.http.handshake, kStageHandshake);
            stream.handshake(asio::ssl::stream_base::server, ec);
            conn->clearDeadline();
            if (ec) {
                if (!conn->isShutDown()) fault(HttpFault::HandshakeFailed, ec.message());
                return;
            }
            conn->touch();
            serveRequests(stream, conn);
        } else {
            serveRequests(conn->socket, conn);
        }
    }

    template <class Stream>
    struct Reader {
        Stream& stream;
        Connection& conn;
        std::string buf;
        bool fill() {
            char tmp[16384];
            boost::system::error_code ec;
            const std::size_t n = stream.read_some(asio::buffer(tmp), ec);
            if (ec || n == 0) return false;
            buf.append(tmp, n);
            conn.touch();
            return true;
        }
        bool need(std::size_t count) {
            while (buf.size() < count)
                if (!fill()) return false;
            return true;
        }
        std::string take(std::size_t count) {
            std::string out = buf.substr(0, count);
            buf.erase(0, count);
            return out;
        }
        /// A line ending in CRLF of at most limit bytes; nullopt at the end of the stream or
        /// beyond the limit (tooLong set).
        std::optional<std::string> line(std::size_t limit, bool& tooLong) {
            for (;;) {
                const std::size_t end = buf.find("\r\n");
                if (end != std::string::npos && end <= limit) {
                    std::string out = buf.substr(0, end);
                    buf.erase(0, end + 2);
                    return out;
                }
                if (buf.size() > limit + 1) {
                    tooLong = true;
                    return std::nullopt;
                }
                if (!fill()) return std::nullopt;
            }
        }
    };

    template <class Stream>
    bool writeAll(Stream& stream, Connection& conn, const std::string& bytes) {
        boost::system::error_code ec;
        if (options.http.transferGrace.count() > 0) conn.setDeadline(transferTime(bytes.size()), kStageReply);
        asio::write(stream, asio::buffer(bytes), ec);
        conn.clearDeadline();
        conn.touch();
        return !ec;
    }

    template <class Stream>
    void refuse(Stream& stream, Connection& conn, HttpFault f, int status, const std::string& detail) {
        fault(f, detail);
        HttpResponse r = HttpResponse::errorPage(status);
        r.headers.emplace_back("Connection", "close");
        writeAll(stream, conn, formatHead(r.status, r.headers, r.body.size()) + r.body);
    }

    /// Reads one request. The first one's clock starts at `ready` (the connection's start);
    /// a later one waits up to the keep-alive time for its first byte, and its clock starts then.
    template <class Stream>
    Read readRequest(Stream& stream, Reader<Stream>& in, Connection& conn, HttpRequest& req, bool first,
                     std::chrono::steady_clock::time_point ready) {
        using Clock = std::chrono::steady_clock;
        const std::size_t maxHead = options.http.maxHeaderBytes;
        Clock::time_point begun = first ? ready : Clock::time_point();
        bool lineSeen = false;
        auto headDeadline = [&] {
            if (begun == Clock::time_point()) {
                if (in.buf.empty()) return;
                begun = Clock::now();
            }
            if (!lineSeen) lineSeen = in.buf.find("\r\n") != std::string::npos;
            if (lineSeen)
                stageDeadline(conn, begun, options.http.headerBlock, kStageHeaderBlock);
            else
                stageDeadline(conn, begun, options.http.requestLine, kStageRequestLine);
        };
        if (!first && in.buf.empty())
            stageDeadline(conn, Clock::now(), options.http.keepAlive, kStageKeepAlive);
        headDeadline();
        // The header block, up to its empty line.
        std::size_t end;
        for (;;) {
            end = in.buf.find("\r\n\r\n");
            if (end != std::string::npos) break;
            if (in.buf.size() > maxHead) {
                refuse(stream, conn, HttpFault::HeaderTooLarge, 413,
                       "above " + std::to_string(maxHead) + " bytes");
                return Read::Fault;
            }
            if (!in.fill()) {
                if (in.buf.empty()) return Read::Closed;
                if (!conn.isShutDown()) fault(HttpFault::PeerVanished, "in the header block");
                return Read::Fault;
            }
            headDeadline();
        }
        if (end + 4 > maxHead) {
            refuse(stream, conn, HttpFault::HeaderTooLarge, 413,
                   "above " + std::to_string(maxHead) + " bytes");
            return Read::Fault;
        }
        const std::string head = in.take(end + 4);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        {
            std::istringstream words(requestLine);
            std::string extra;
            words >> req.method >> req.target >> req.version >> extra;
            const bool ok = isToken(req.method) && !req.target.empty() &&
                            (req.version == "HTTP/1.1" || req.version == "HTTP/1.0") && extra.empty() &&
                            requestLine.find('\0') == std::string::npos;
            if (!ok) {
                refuse(stream, conn, HttpFault::BadRequest, 400, "request line");
                return Read::Fault;
            }
        }
        std::size_t q = req.target.find('?');
        req.path = req.target.substr(0, q);
        if (q != std::string::npos) req.query = req.target.substr(q + 1);
        std::size_t pos = lineEnd + 2;
        while (pos < end + 2) {
            const std::size_t next = head.find("\r\n", pos);
            const std::string line = head.substr(pos, next - pos);
            pos = next + 2;
            if (line.empty()) continue;
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos || !isToken(line.substr(0, colon))) {
                refuse(stream, conn, HttpFault::BadRequest, 400, "header line");
                return Read::Fault;
            }
            req.headers.emplace_back(lower(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }

        const std::size_t maxBody = options.http.maxBodyBytes;
        const bool chunked = lower(req.header("transfer-encoding")).find("chunked") != std::string::npos;
        std::optional<std::uint64_t> length;
        if (!chunked && req.hasHeader("content-length")) {
            length = parseDecimal(req.header("content-length"));
            if (!length) {
                refuse(stream, conn, HttpFault::BadRequest, 400, "Content-Length");
                return Read::Fault;
            }
            if (*length > maxBody) {
                refuse(stream, conn, HttpFault::BodyTooLarge, 413,
                       "Content-Length " + std::to_string(*length));
                return Read::Fault;
            }
        }
        if (lower(req.header("expect")) == "100-continue" && (chunked || (length && *length > 0)))
            if (!writeAll(stream, conn, "HTTP/1.1 100 Continue\r\n\r\n")) return Read::Fault;
        // The body at the minimum rate, counted from here.
        const Clock::time_point bodyStart = Clock::now();
        auto bodyDeadline = [&](std::uint64_t bytes) {
            if (options.http.transferGrace.count() > 0)
                stageDeadline(conn, bodyStart, transferTime(bytes), kStageBody);
        };
        bodyDeadline(length ? *length : 0);

        auto vanished = [&](const char* where) {
            if (!conn.isShutDown()) fault(HttpFault::PeerVanished, where);
            return Read::Fault;
        };
        if (chunked) {
            for (;;) {
                bool tooLong = false;
                bodyDeadline(req.body.size());
                auto sizeLine = in.line(1024, tooLong);
                if (!sizeLine) {
                    if (tooLong) {
                        refuse(stream, conn, HttpFault::BadRequest, 400, "chunk size line");
                        return Read::Fault;
                    }
                    return vanished("in a chunk size");
                }
                const auto size = parseHex(trim(sizeLine->substr(0, sizeLine->find(';'))));
                if (!size) {
                    refuse(stream, conn, HttpFault::BadRequest, 400, "chunk size");
                    return Read::Fault;
                }
                if (*size == 0) {
                    // Trailer section: up to its empty line, within the header limit.
                    std::size_t trailers = 0;
                    for (;;) {
                        auto t = in.line(maxHead, tooLong);
                        if (!t) {
                            if (tooLong) {
                                refuse(stream, conn, HttpFault::HeaderTooLarge, 413, "trailers");
                                return Read::Fault;
                            }
                            return vanished("in the trailers");
                        }
                        if (t->empty()) break;
                        trailers += t->size() + 2;
                        if (trailers > maxHead) {
                            refuse(stream, conn, HttpFault::HeaderTooLarge, 413, "trailers");
                            return Read::Fault;
                        }
                    }
                    break;
                }
                if (req.body.size() + *size > maxBody) {
                    refuse(stream, conn, HttpFault::BodyTooLarge, 413, "chunked body");
                    return Read::Fault;
                }
                bodyDeadline(req.body.size() + *size);
                if (!in.need(static_cast<std::size_t>(*size) + 2)) return vanished("in a chunk");
                req.body += in.take(static_cast<std::size_t>(*size));
                if (in.take(2) != "\r\n") {
                    refuse(stream, conn, HttpFault::BadRequest, 400, "chunk end");
                    return Read::Fault;
                }
            }
        } else if (length && *length > 0) {
            if (!in.need(static_cast<std::size_t>(*length))) return vanished("in the body");
            req.body = in.take(static_cast<std::size_t>(*length));
        }
        conn.clearDeadline();
        const std::string type = req.header("content-type");
        if (lower(type).rfind("multipart/form-data", 0) == 0)
            req.parts = parseMultipart(req.body, headerParam(type, "boundary"));
        return Read::Ok;
    }

    template <class Stream>
    void serveRequests(Stream& stream, const std::shared_ptr<Connection>& conn) {
        Reader<Stream> in{stream, *conn, {}};
        const auto ready = std::chrono::steady_clock::now();
        bool first = true;
        while (!conn->isShutDown()) {
            HttpRequest req;
            const Read read = readRequest(stream, in, *conn, req, first, ready);
            conn->clearDeadline();
            if (read != Read::Ok) return;
            first = false;
            HttpExchange exchange(req, conn, [this, &stream, conn](const std::string& bytes) {
                return writeAll(stream, *conn, bytes);
            });
            conn->setBusy(true);
            bool keep = false;
            try {
                keep = handler(exchange);
            } catch (...) {
                conn->setBusy(false);
                throw;
            }
            conn->setBusy(false);
            if (!keep || !req.keepAlive()) return;
        }
    }
};

HttpServer::HttpServer(Options options) : m_impl(std::make_shared<Impl>(std::move(options))) {}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::start(Handler handler, FaultHandler onFault) {
    m_impl->handler = std::move(handler);
    m_impl->onFault = std::move(onFault);
    Impl* impl = m_impl.get();
    m_impl->pool->start(
        [](asio::io_context& io) { return std::make_shared<Connection>(io); },
        [impl](const std::shared_ptr<Connection>& conn) { impl->serve(conn); },
        [impl] { impl->fault(HttpFault::ConnectionRefused, "closed at once"); },
        [impl](const std::shared_ptr<Connection>& conn) { impl->closedByHousekeeping(*conn); });
}

void HttpServer::stop() {
    m_impl->pool->stop();
}

uint16_t HttpServer::port() const {
    return m_impl->pool->port();
}

bool HttpServer::tls() const {
    return m_impl->ssl != nullptr;
}

std::size_t HttpServer::openConnections() const {
    return m_impl->pool->openCount();
}

std::size_t HttpServer::connectionThreads() const {
    return m_impl->pool->threadCount();
}

std::size_t HttpServer::acceptedConnections() const {
    return m_impl->pool->acceptedCount();
}

}  // namespace qm::servernet
