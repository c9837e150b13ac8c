/*
 * Serves HTTP/1.0 and 1.1 requests, over TLS when a certificate is configured, by running a small
 * state machine on each connection's strand. Input gathers in one buffer, and advance() moves
 * through head, body or chunks, and trailers until a request is whole; a worker then runs the
 * owner's handler, whose writes are queued on the connection. When the reply has drained,
 * beginRequest() starts over with whatever is still buffered, so requests sent ahead are answered
 * in order. Deadlines change with the phase, and faults are reported on workers, away from the
 * strand. Whatever happens, a connection's serving must reach end(), because the pool's stop()
 * waits for the finish() made there.
 */
#include "devserver/net/HttpServer.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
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
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 may
    // have.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    // A trailing CR goes too, because parseMultipart() splits its header lines at LF and leaves
    // the CR on them.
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
    // Eighteen digits stay below 10^18 and fit 64 bits, so the loop needs no overflow check. Signs
    // and blanks are refused, which from_chars-like leniency would not guarantee.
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
    // Fifteen hex digits stay below 2^60, so neither this value nor its sum with the size of a
    // body already in memory can wrap.
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        const int h = hexValue(c);
        if (h < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(h);
    }
    return v;
}

// Splits first and decodes afterwards, so an escaped & or = stays part of its name or value.
// `a=1&&b` gives (a, 1) and (b, empty), and `a=b=c` gives (a, `b=c`). Order and duplicates are
// kept.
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
        // Moves on by just the semicolon, not past the parameter, so one without an equals sign
        // does no harm: in `x; flag; boundary=b` the first try reads the name `flag; boundary`,
        // and the second finds `boundary`.
        ++pos;
        std::size_t eq = value.find('=', pos);
        if (eq == std::string::npos) break;
        // The name found is lowered before the comparison, so callers must pass theirs in lower
        // case. The value keeps its case, which matters for a boundary.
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

// Walks from delimiter to delimiter: header lines, an empty line, then data up to the next CRLF
// and delimiter. A part without an empty line or without a closing delimiter is left out, and the
// parts before it are still returned.
std::vector<MultipartField> parseMultipart(const std::string& body, const std::string& boundary) {
    std::vector<MultipartField> parts;
    if (boundary.empty()) return parts;
    const std::string delim = "--" + boundary;
    std::size_t pos = body.find(delim);
    while (pos != std::string::npos) {
        pos += delim.size();
        // Two dashes right after the delimiter mark the last one; what follows it is ignored.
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
        // The CRLF before a delimiter belongs to the delimiter, so it is searched for together
        // with it and does not end up in the data. Line breaks inside the data are kept.
        std::size_t next = body.find("\r\n" + delim, dataStart);
        if (next == std::string::npos) break;
        part.data = body.substr(dataStart, next - dataStart);
        parts.push_back(std::move(part));
        // Skips that CRLF so that pos stands on the delimiter, as the top of the loop expects.
        pos = next + 2;
    }
    return parts;
}

// Checks methods and header names: blanks, control characters, bytes from 127 up and a few
// separators are refused, and so is an empty text.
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
        // An escape needs two hex digits inside the text; otherwise the percent sign is kept as it
        // is. `a%20b` becomes `a b`, while `100%` and `%zz` stay unchanged.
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
            // A status not listed still gets a phrase, so the status line keeps its three parts.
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
    // The length is written here from the argument, so the headers passed in must not bring a
    // Content-Length of their own. They are written as given, without escaping, and must hold no
    // line breaks.
    head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    for (const auto& h : headers) head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    return head;
}

std::string HttpRequest::header(const std::string& name) const {
    // readHead() stores names in lower case, so only the name asked for is lowered. The first of
    // several equal headers wins. A missing header and an empty one both give an empty text;
    // hasHeader() tells them apart.
    const std::string key = lower(name);
    for (const auto& h : headers)
        if (h.first == key) return h.second;
    return {};
}

bool HttpRequest::keepAlive() const {
    const std::string connection = lower(header("connection"));
    // Connection is a comma-separated list, so whole items are compared: `Keep-Alive, Upgrade`
    // names keep-alive.
    auto names = [&connection](const char* token) {
        std::istringstream list(connection);
        std::string item;
        while (std::getline(list, item, ','))
            if (trim(item) == token) return true;
        return false;
    };
    // close wins over everything else. Without it HTTP/1.1 stays open by default, and HTTP/1.0
    // only when it asks to.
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
    // The body is split and decoded again on each call; a handler that needs many fields does
    // better with one formFields(). The first field of that name is returned.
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
    // Understands a single range with a start. Of 1000 bytes, `bytes=0-99` gives 100 bytes and
    // `bytes=900-` the last 100. Other forms, such as `bytes=-500`, a list or an end before the
    // start, are treated as if no range was asked, and the whole content goes out with 200.
    const std::string range = request.header("range");
    if (honourRange && range.rfind("bytes=", 0) == 0) {
        const std::string spec = range.substr(6);
        const std::size_t dash = spec.find('-');
        std::optional<std::uint64_t> from, to;
        if (dash != std::string::npos && dash > 0) {
            from = parseDecimal(spec.substr(0, dash));
            if (dash + 1 < spec.size()) to = parseDecimal(spec.substr(dash + 1));
        }
        // An open end is told from an unreadable one here: either nothing follows the dash, or a
        // number that is not below the start must.
        const bool readable = from && (dash + 1 == spec.size() || (to && *to >= *from));
        if (readable) {
            // Also catches empty content, for which the size minus 1 below would wrap around.
            if (*from >= content.size()) {
                HttpResponse r = errorPage(416);
                r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(content.size()));
                return r;
            }
            std::uint64_t last = content.size() - 1;
            // An end beyond the content is cut back: `900-5000` of 1000 bytes becomes 900-999.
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
    // The writer made in runHandler() queues on the connection, so this does not wait for the
    // peer; false means no more output is taken.
    return m_writer(bytes);
}

bool HttpExchange::respond(const HttpResponse& response) {
    std::vector<std::pair<std::string, std::string>> headers = response.headers;
    // A Connection header set by the handler is left alone, but it does not decide what happens:
    // handled() goes by the handler's return value and the request. A handler that announces close
    // should also return false.
    const bool named = std::any_of(headers.begin(), headers.end(),
                                   [](const auto& h) { return lower(h.first) == "connection"; });
    if (!named && !m_request.keepAlive())
        headers.emplace_back("Connection", "close");
    else if (!named && m_request.version == "HTTP/1.0")
        headers.emplace_back("Connection", "keep-alive");  // an HTTP/1.0 client closes otherwise
    std::string out = formatHead(response.status, headers, response.body.size());
    // A HEAD reply keeps the Content-Length of the body it leaves out.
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

using Clock = std::chrono::steady_clock;

/// A stage's deadline `limit` after `from`; none when the limit is 0.
void stageDeadline(Connection& conn, Clock::time_point from, std::chrono::milliseconds limit, const char* stage) {
    // Without a limit the previous stage's deadline must still go, or it would close the
    // connection in the middle of this stage.
    if (limit.count() > 0) {
        conn.setDeadlineAt(from + limit, stage);
    } else {
        conn.clearDeadline();
        conn.enterStage(stage);
    }
}
}  // namespace

/// One connection of the HTTP server and its reading, on its strand: TLS (when the server has a
/// key pair), the input, and the request being read. Each whole request goes to a worker; the
/// next one is read once its reply is written.
class HttpConnection final : public Connection {
public:
    HttpConnection(asio::io_context& io, HttpServer::Impl& impl);

    void start();

protected:
    void writeStream(const std::string& bytes,
                     std::function<void(const boost::system::error_code&)> done) override {
        if (!m_tls) {
            Connection::writeStream(bytes, std::move(done));
            return;
        }
        // The buffer only refers to `bytes`, so the string must stay unchanged until done runs.
        // Binding to the strand keeps this write apart from the reads, as the TLS stream must not
        // be used from two threads at once.
        asio::async_write(*m_tls, asio::buffer(bytes),
                          asio::bind_executor(strand(), [done = std::move(done)](const boost::system::error_code& ec,
                                                                                 std::size_t) { done(ec); }));
    }

private:
    // Head leads to Body, to ChunkSize or straight to Whole. ChunkSize and ChunkData alternate
    // until a chunk of size 0 leads to Trailers, and then Whole.
    enum class Phase { Head, Body, ChunkSize, ChunkData, Trailers, Whole };

    std::shared_ptr<HttpConnection> self() { return std::static_pointer_cast<HttpConnection>(shared_from_this()); }
    void handshaken(const boost::system::error_code& ec);
    void beginRequest();
    void headDeadline();
    void bodyDeadline(std::uint64_t bytes);
    void readMore();
    void received(const char* data, std::size_t n);
    void inputEnded();
    void advance();
    /// The head up to `headEnd` read into the request; false when it was refused.
    bool readHead(std::size_t headEnd);
    std::optional<std::string> takeLine(std::size_t limit, bool& tooLong);
    std::string take(std::size_t count);
    void refuse(HttpFault fault, int status, const std::string& detail);
    void vanished(const char* where);
    void dispatch();
    void handled(bool keep, bool failed);
    /// Ends the serving: the queued output goes out, then the connection is shut down.
    void end();

    HttpServer::Impl& m_impl;
    // Wraps the base class's socket by reference and is destroyed before it. Empty for a plain
    // connection, which is how the code tells the two apart.
    std::optional<asio::ssl::stream<tcp::socket&>> m_tls;
    std::vector<char> m_scratch;  // TLS reads
    // Input received but not yet consumed; after a request it may already hold the start of the
    // next one.
    std::string m_in;
    bool m_first = true;
    bool m_ended = false;
    // When reading could begin: the start of the serving, or the end of the handshake with TLS.
    Clock::time_point m_ready;
    HttpRequest m_req;
    Phase m_phase = Phase::Head;
    // How much of m_in was already searched for the end of the head.
    std::size_t m_scanned = 0;
    // When the current request began; the default value means that its first byte is still
    // awaited.
    Clock::time_point m_begun;
    bool m_lineSeen = false;
    std::uint64_t m_length = 0;  // the body's, or the chunk's
    Clock::time_point m_bodyStart;
    // Bytes of trailer lines so far, with their line ends.
    std::size_t m_trailers = 0;
};

struct HttpServer::Impl {
    Options options;
    std::unique_ptr<asio::ssl::context> ssl;
    std::shared_ptr<ConnectionPool> pool;
    Handler handler;
    FaultHandler onFault;

    explicit Impl(Options o) : options(std::move(o)) {
        // An empty certFile means plain HTTP. The key pair is loaded before the port is opened, so
        // a file that cannot be used throws without leaving a listener behind.
        if (!options.certFile.empty()) {
            ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
            ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3);
            ssl->use_certificate_chain_file(options.certFile);
            ssl->use_private_key_file(options.keyFile, asio::ssl::context::pem);
            // An idle TLS connection keeps no read or write buffers of OpenSSL's.
            SSL_CTX_set_mode(ssl->native_handle(), SSL_MODE_RELEASE_BUFFERS);
        }
        pool = ConnectionPool::listen(options.connections, options.port);
    }

    /// Reports a fault on a worker (never on the connection's strand).
    void fault(HttpFault f, std::string detail) {
        if (!onFault) return;
        pool->runOnWorker([this, f, detail = std::move(detail)] { onFault(f, detail); });
    }

    /// On a worker: a connection closed by the pool, silent, past a deadline, or for a newcomer.
    void closedByPool(const Connection& conn) {
        if (!onFault) return;
        // Room comes before the deadline, and idleness is what remains when neither applies.
        if (const char* stage = conn.closedForRoom()) {
            onFault(HttpFault::ConnectionRefused, std::string("closed the oldest opening connection, in its ") + stage);
            return;
        }
        const char* stage = conn.closedForDeadline();
        if (!stage)
            onFault(HttpFault::IdleClosed, "silent");
        else if (std::strcmp(stage, kStageKeepAlive) != 0)
            onFault(HttpFault::TooSlow, stage);
    }

    /// The time a transfer of `bytes` may take: the grace plus its size at the minimum rate.
    std::chrono::milliseconds transferTime(std::uint64_t bytes) const {
        // At least 1 to avoid a division by zero. With a grace of 5 s, 163840 bytes at 16384 per
        // second get 15 s. The product cannot grow without bound, as the callers pass sizes
        // already held against maxBodyBytes.
        const std::uint64_t rate = std::max<std::size_t>(options.http.minBytesPerSecond, 1);
        return options.http.transferGrace + std::chrono::milliseconds(bytes * 1000 / rate);
    }

    /// On a worker: the handler with the request; its writes are queued on the connection.
    bool runHandler(const HttpRequest& request, const std::shared_ptr<Connection>& conn) {
        // The writer holds the connection itself, so it stays valid for as long as the exchange
        // does. The handler's result says whether the connection may be kept.
        HttpExchange exchange(request, conn, [conn](const std::string& bytes) { return conn->queueOutput(bytes); });
        return handler(exchange);
    }
};

HttpConnection::HttpConnection(asio::io_context& io, HttpServer::Impl& impl) : Connection(io), m_impl(impl) {
    if (impl.ssl) m_tls.emplace(socket, *impl.ssl);
    // Without a grace the base class's default rule stays, which sets no deadline for output.
    if (impl.options.http.transferGrace.count() > 0) {
        OutputDeadline rule;
        rule.grace = impl.options.http.transferGrace;
        rule.minBytesPerSecond = impl.options.http.minBytesPerSecond;
        rule.stage = kStageReply;
        setOutputDeadline(rule);
    }
}

void HttpConnection::start() {
    if (!m_tls) {
        m_ready = Clock::now();
        beginRequest();
        return;
    }
    stageDeadline(*this, Clock::now(), m_impl.options.http.handshake, kStageHandshake);
    auto me = self();
    m_tls->async_handshake(asio::ssl::stream_base::server,
                           asio::bind_executor(strand(), [me](const boost::system::error_code& ec) {
                               me->handshaken(ec);
                           }));
}

void HttpConnection::handshaken(const boost::system::error_code& ec) {
    clearDeadline();
    if (ec) {
        // When the pool has shut the connection down, the failed handshake is just the
        // consequence, and closedByPool() reports the cause; a second fault would count it twice.
        if (!isShutDown()) m_impl.fault(HttpFault::HandshakeFailed, ec.message());
        end();
        return;
    }
    touch();
    // Taken anew, so the time spent on the handshake is not charged to the first request.
    m_ready = Clock::now();
    beginRequest();
}

/// The first request's clock starts at the connection's start; a later one waits up to the
/// keep-alive time for its first byte, and its clock starts then.
void HttpConnection::beginRequest() {
    m_req = HttpRequest();
    m_phase = Phase::Head;
    m_scanned = 0;
    m_lineSeen = false;
    // For a later request the clock is left unset; headDeadline() starts it at the first byte, or
    // at once when input is already buffered.
    m_begun = m_first ? m_ready : Clock::time_point();
    if (!m_first && m_in.empty()) stageDeadline(*this, Clock::now(), m_impl.options.http.keepAlive, kStageKeepAlive);
    headDeadline();
    // Runs before any read, since the next request may already be whole in m_in and no new input
    // would come to set things going.
    advance();
}

void HttpConnection::headDeadline() {
    if (m_begun == Clock::time_point()) {
        // Still waiting between requests: the keep-alive deadline set by beginRequest() stays in
        // force.
        if (m_in.empty()) return;
        m_begun = Clock::now();
    }
    // Both limits count from m_begun, so the end of the request line does not restart the clock.
    // With 10 s for the line and 30 s for the block, the block must be whole 30 s after the start,
    // not 40.
    if (!m_lineSeen) m_lineSeen = m_in.find("\r\n") != std::string::npos;
    if (m_lineSeen)
        stageDeadline(*this, m_begun, m_impl.options.http.headerBlock, kStageHeaderBlock);
    else
        stageDeadline(*this, m_begun, m_impl.options.http.requestLine, kStageRequestLine);
}

/// The body at the minimum rate, counted from the end of the head.
void HttpConnection::bodyDeadline(std::uint64_t bytes) {
    // Counted from m_bodyStart at each call, so calling again with the same size gives the same
    // end and grants no extra time.
    if (m_impl.options.http.transferGrace.count() > 0)
        stageDeadline(*this, m_bodyStart, m_impl.transferTime(bytes), kStageBody);
}

// Starts one read, whose completion leads back through received() or inputEnded(). Callers return
// right after it, so two reads are never pending together.
void HttpConnection::readMore() {
    auto me = self();
    if (m_tls) {
        // TLS needs a buffer during the wait, because the stream may hold decrypted bytes while
        // the socket itself shows no input. It is made at the first read and then reused.
        if (m_scratch.empty()) m_scratch.resize(4096);
        m_tls->async_read_some(
            asio::buffer(m_scratch),
            asio::bind_executor(strand(), [me](const boost::system::error_code& ec, std::size_t n) {
                if (ec || n == 0)
                    me->inputEnded();
                else
                    me->received(me->m_scratch.data(), n);
            }));
        return;
    }
    // A plain socket is read when it has input (it is non-blocking): no buffer while waiting.
    socket.async_wait(tcp::socket::wait_read, asio::bind_executor(strand(), [me](const boost::system::error_code& ec) {
                          if (ec) {
                              me->inputEnded();
                              return;
                          }
                          char buf[16384];
                          boost::system::error_code rec;
                          const std::size_t n = me->socket.read_some(asio::buffer(buf), rec);
                          if (rec == asio::error::would_block || rec == asio::error::try_again)
                              me->readMore();
                          else if (rec || n == 0)
                              me->inputEnded();
                          else
                              me->received(buf, n);
                      }));
}

void HttpConnection::received(const char* data, std::size_t n) {
    m_in.append(data, n);
    touch();
    // Must come before advance(), which may finish the head and set the body's deadline;
    // afterwards this would put the head's back.
    if (m_phase == Phase::Head) headDeadline();
    advance();
}

void HttpConnection::vanished(const char* where) {
    // A connection already shut down on this side ended for another reason, so the peer is not
    // blamed.
    if (!isShutDown()) m_impl.fault(HttpFault::PeerVanished, where);
    end();
}

void HttpConnection::inputEnded() {
    switch (m_phase) {
        case Phase::Head:
            // An end without a single byte of a request is an ordinary close, also on a new
            // connection.
            if (m_in.empty())
                end();  // closed between requests
            else
                vanished("in the header block");
            return;
        case Phase::Body:
            vanished("in the body");
            return;
        case Phase::ChunkSize:
            vanished("in a chunk size");
            return;
        case Phase::ChunkData:
            vanished("in a chunk");
            return;
        case Phase::Trailers:
            vanished("in the trailers");
            return;
        case Phase::Whole:
            end();
            return;
    }
}

std::string HttpConnection::take(std::size_t count) {
    std::string out = m_in.substr(0, count);
    m_in.erase(0, count);
    return out;
}

/// A line ending in CRLF of at most limit bytes; nullopt when more input is needed or beyond the
/// limit (tooLong set).
std::optional<std::string> HttpConnection::takeLine(std::size_t limit, bool& tooLong) {
    const std::size_t lineEnd = m_in.find("\r\n");
    if (lineEnd != std::string::npos && lineEnd <= limit) {
        std::string out = m_in.substr(0, lineEnd);
        m_in.erase(0, lineEnd + 2);
        return out;
    }
    // One byte beyond the limit is still allowed, as it may be the CR of a line of exactly that
    // length. With a limit of 1024, 1025 bytes may wait for the LF, while 1026 without a line end
    // in range are too many.
    if (m_in.size() > limit + 1) tooLong = true;
    return std::nullopt;
}

void HttpConnection::refuse(HttpFault f, int status, const std::string& detail) {
    m_impl.fault(f, detail);
    HttpResponse r = HttpResponse::errorPage(status);
    // The connection cannot be kept: after a refusal it is unknown where the next request would
    // start in the input.
    r.headers.emplace_back("Connection", "close");
    // Queued before end(), which closes the output to anything later. Callers must return at once,
    // as the serving is over.
    queueOutput(formatHead(r.status, r.headers, r.body.size()) + r.body);
    end();
}

void HttpConnection::advance() {
    const std::size_t maxHead = m_impl.options.http.maxHeaderBytes;
    // Goes through as many phases as the buffered input allows. The loop is left when input is
    // missing, the request is refused or the request is whole; new input enters again at the phase
    // kept in m_phase.
    for (;;) {
        switch (m_phase) {
            case Phase::Head: {
                // The header block, up to its empty line.
                const std::size_t headEnd = m_in.find("\r\n\r\n", m_scanned > 3 ? m_scanned - 3 : 0);
                if (headEnd == std::string::npos) {
                    // The next search starts three bytes earlier, as the four-byte end may be
                    // split between reads. If 10 bytes end in CR LF CR, the search goes on at 7
                    // and finds it once the LF arrives, without scanning a long head over and
                    // over.
                    m_scanned = m_in.size();
                    if (m_in.size() > maxHead) {
                        refuse(HttpFault::HeaderTooLarge, 413, "above " + std::to_string(maxHead) + " bytes");
                        return;
                    }
                    readMore();
                    return;
                }
                // The same limit for a head that arrived in one piece, counting its empty line.
                if (headEnd + 4 > maxHead) {
                    refuse(HttpFault::HeaderTooLarge, 413, "above " + std::to_string(maxHead) + " bytes");
                    return;
                }
                if (!readHead(headEnd)) return;
                break;
            }
            case Phase::Body:
                if (m_in.size() < m_length) {
                    readMore();
                    return;
                }
                m_req.body = take(static_cast<std::size_t>(m_length));
                m_phase = Phase::Whole;
                break;
            case Phase::ChunkSize: {
                // While a size line is awaited, the body keeps the time that the bytes received so
                // far have earned.
                bodyDeadline(m_req.body.size());
                bool tooLong = false;
                const auto sizeLine = takeLine(1024, tooLong);
                if (!sizeLine) {
                    if (tooLong)
                        refuse(HttpFault::BadRequest, 400, "chunk size line");
                    else
                        readMore();
                    return;
                }
                // Anything after a semicolon is an extension and is dropped: `1A;x=y` is a chunk
                // of 26 bytes.
                const auto size = parseHex(trim(sizeLine->substr(0, sizeLine->find(';'))));
                if (!size) {
                    refuse(HttpFault::BadRequest, 400, "chunk size");
                    return;
                }
                if (*size == 0) {
                    m_trailers = 0;
                    m_phase = Phase::Trailers;
                    break;
                }
                // Checked against the whole body so far and before the chunk is waited for, so
                // many small chunks meet the same limit as one large body.
                if (m_req.body.size() + *size > m_impl.options.http.maxBodyBytes) {
                    refuse(HttpFault::BodyTooLarge, 413, "chunked body");
                    return;
                }
                // The time grows with the announced size, still from the end of the head: 32768
                // bytes received and a chunk of 16384 at 16384 per second make 3 s plus the grace.
                bodyDeadline(m_req.body.size() + *size);
                m_length = *size;
                m_phase = Phase::ChunkData;
                break;
            }
            case Phase::ChunkData:
                // Waits for the chunk together with the CRLF behind it, so that both can be taken
                // in one go.
                if (m_in.size() < m_length + 2) {
                    readMore();
                    return;
                }
                m_req.body += take(static_cast<std::size_t>(m_length));
                if (take(2) != "\r\n") {
                    refuse(HttpFault::BadRequest, 400, "chunk end");
                    return;
                }
                m_phase = Phase::ChunkSize;
                break;
            case Phase::Trailers: {
                // Up to the empty line, within the header limit.
                bool tooLong = false;
                const auto t = takeLine(maxHead, tooLong);
                if (!t) {
                    if (tooLong)
                        refuse(HttpFault::HeaderTooLarge, 413, "trailers");
                    else
                        readMore();
                    return;
                }
                if (t->empty()) {
                    m_phase = Phase::Whole;
                    break;
                }
                // Trailer lines are counted and dropped, not added to the request's headers.
                // takeLine() bounds a single line, this sum all of them together.
                m_trailers += t->size() + 2;
                if (m_trailers > maxHead) {
                    refuse(HttpFault::HeaderTooLarge, 413, "trailers");
                    return;
                }
                break;
            }
            case Phase::Whole:
                // No read is started here: while the handler works, further input stays unread and
                // m_req belongs to the worker.
                dispatch();
                return;
        }
    }
}

bool HttpConnection::readHead(std::size_t headEnd) {
    HttpRequest& req = m_req;
    // Removes the head with its empty line, so that m_in now begins with the body. The copy ends
    // in two CRLFs, so the searches for a line end below find one.
    const std::string head = take(headEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    {
        std::istringstream words(requestLine);
        std::string extra;
        // Exactly three words are accepted; a fourth lands in `extra` and makes the line bad, and
        // a missing one leaves the version empty.
        words >> req.method >> req.target >> req.version >> extra;
        const bool ok = isToken(req.method) && !req.target.empty() &&
                        (req.version == "HTTP/1.1" || req.version == "HTTP/1.0") && extra.empty() &&
                        requestLine.find('\0') == std::string::npos;
        if (!ok) {
            refuse(HttpFault::BadRequest, 400, "request line");
            return false;
        }
    }
    std::size_t q = req.target.find('?');
    // `/a?b=c` gives the path `/a` and the query `b=c`. The path is left percent-encoded here.
    req.path = req.target.substr(0, q);
    if (q != std::string::npos) req.query = req.target.substr(q + 1);
    std::size_t pos = lineEnd + 2;
    // The last header's line end is at headEnd, so headEnd + 2 is where the empty line starts. For
    // `GET / HTTP/1.1` without headers, lineEnd and headEnd are both 14, pos is 16 and the loop
    // does not run.
    while (pos < headEnd + 2) {
        const std::size_t next = head.find("\r\n", pos);
        const std::string line = head.substr(pos, next - pos);
        pos = next + 2;
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        // The name is checked untrimmed, so a blank before the colon is refused, and so is a
        // continuation line, which starts with a blank.
        if (colon == std::string::npos || !isToken(line.substr(0, colon))) {
            refuse(HttpFault::BadRequest, 400, "header line");
            return false;
        }
        req.headers.emplace_back(lower(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }

    const std::size_t maxBody = m_impl.options.http.maxBodyBytes;
    const bool chunked = lower(req.header("transfer-encoding")).find("chunked") != std::string::npos;
    std::optional<std::uint64_t> length;
    // Asks whether the header exists rather than for its text, so an empty Content-Length is
    // refused instead of passing for a request without a body.
    if (!chunked && req.hasHeader("content-length")) {
        length = parseDecimal(req.header("content-length"));
        if (!length) {
            refuse(HttpFault::BadRequest, 400, "Content-Length");
            return false;
        }
        if (*length > maxBody) {
            refuse(HttpFault::BodyTooLarge, 413, "Content-Length " + std::to_string(*length));
            return false;
        }
    }
    // Such a client may hold its body back until told to go on, so this is queued before the body
    // is awaited. It comes after the size check: a body declared too large gets its 413 instead.
    if (lower(req.header("expect")) == "100-continue" && (chunked || (length && *length > 0)))
        if (!queueOutput("HTTP/1.1 100 Continue\r\n\r\n")) {
            end();
            return false;
        }
    // A whole head: the pool no longer closes the connection to admit another.
    settle();
    m_bodyStart = Clock::now();
    // For a chunked body the size is not known yet, so the grace alone covers the wait for the
    // first size line.
    bodyDeadline(length ? *length : 0);
    if (chunked) {
        m_phase = Phase::ChunkSize;
    } else if (length && *length > 0) {
        m_length = *length;
        m_phase = Phase::Body;
    } else {
        m_phase = Phase::Whole;
    }
    return true;
}

void HttpConnection::dispatch() {
    // The request has arrived, so its deadlines must not run on into the handler's time; setBusy()
    // below holds off the idle time-out as well.
    clearDeadline();
    enterStage(nullptr);
    const std::string type = m_req.header("content-type");
    if (lower(type).rfind("multipart/form-data", 0) == 0)
        m_req.parts = parseMultipart(m_req.body, headerParam(type, "boundary"));
    setBusy(true);
    auto me = self();
    m_impl.pool->runOnWorker([me] {
        bool keep = false;
        bool failed = false;
        try {
            keep = me->m_impl.runHandler(me->m_req, me);
        } catch (...) {
            failed = true;  // a handler's fault ends only its connection
        }
        // Output the handler queued before it returned is ahead of this post, so handled() can
        // wait for it to drain.
        asio::post(me->strand(), [me, keep, failed] { me->handled(keep, failed); });
    });
}

void HttpConnection::handled(bool keep, bool failed) {
    setBusy(false);
    m_first = false;
    // Keeping the connection takes the handler's consent, the request's and a connection still
    // open. After an exception end() still lets out what was queued before it.
    if (failed || !keep || !m_req.keepAlive() || isShutDown()) {
        end();
        return;
    }
    // The reply is written before the next request is read.
    auto me = self();
    // Waiting for the drain keeps a client that sends many requests ahead from piling up replies
    // in memory.
    whenOutputDrained([me] {
        if (me->isShutDown())
            me->end();
        else
            me->beginRequest();
    });
}

void HttpConnection::end() {
    // Several paths may lead here for one connection; finish() must follow just once.
    if (m_ended) return;
    m_ended = true;
    clearDeadline();
    closeAfterOutput();
    // After the output queued so far (posted before this).
    auto me = self();
    asio::post(strand(), [me] {
        me->whenOutputDrained([me] {
            me->shutdown();
            // Drops the pool's record. `me` still holds the connection until this callback is
            // gone.
            me->m_impl.pool->finish(me);
        });
    });
}

HttpServer::HttpServer(Options options) : m_impl(std::make_shared<Impl>(std::move(options))) {}

HttpServer::~HttpServer() {
    // Ends the pool's threads before m_impl is released, which the connections and callbacks use
    // through plain references and pointers.
    stop();
}

void HttpServer::start(Handler handler, FaultHandler onFault) {
    // Stored before accepting starts, as the workers read them without a lock.
    m_impl->handler = std::move(handler);
    m_impl->onFault = std::move(onFault);
    // A plain pointer, because the pool keeps these callbacks and is itself owned by Impl; a
    // shared one would keep both alive for good.
    Impl* impl = m_impl.get();
    m_impl->pool->start(
        [impl](asio::io_context& io) { return std::make_shared<HttpConnection>(io, *impl); },
        [](const std::shared_ptr<Connection>& conn) {
            std::static_pointer_cast<HttpConnection>(conn)->start();
        },
        [impl] {
            if (impl->onFault) impl->onFault(HttpFault::ConnectionRefused, "closed at once");
        },
        [impl](const std::shared_ptr<Connection>& conn) { impl->closedByPool(*conn); });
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

std::size_t HttpServer::liveConnections() const {
    // Unlike openConnections(), this includes connections already shut down whose end() has not
    // yet reached finish().
    return m_impl->pool->liveCount();
}

std::size_t HttpServer::acceptedConnections() const {
    return m_impl->pool->acceptedCount();
}

}  // namespace qm::servernet
