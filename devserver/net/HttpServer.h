#pragma once
// An HTTP/1.1 server on 127.0.0.1, plain or TLS: chunked and sized bodies within the owner's
// limits, 100-continue, form and multipart decoding, keep-alive ("Connection: close" and HTTP/1.0
// without keep-alive end the connection after the reply). A request line, header block or number
// that cannot be read is answered 400 (a block or body above its limit 413) and the connection
// closed; nothing escapes the parser. Reads and writes are asynchronous, so a slow or silent
// client holds no thread; each stage may have a deadline (the TLS handshake, the request line,
// the header block, a body at a minimum rate, a reply, the wait for the next request), after
// which the client is closed.

#include "devserver/net/ConnectionPool.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::servernet {

/// One part of a multipart/form-data body.
struct MultipartField {
    std::string name;
    std::optional<std::string> fileName;
    std::string contentType;  // empty when the part has none
    std::string data;
};

/// A request as received.
struct HttpRequest {
    std::string method;                                        // "GET", "POST", ...
    std::string target;                                        // path and query as sent
    std::string version;                                       // "HTTP/1.1", "HTTP/1.0"
    std::string path;                                          // target without the query
    std::string query;                                         // text after '?', empty when none
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order
    std::string body;                                          // de-chunked
    std::vector<MultipartField> parts;                         // filled for multipart/form-data

    /// First header of that name (any case), empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    /// The body as an application/x-www-form-urlencoded form, decoded, in order.
    std::vector<std::pair<std::string, std::string>> formFields() const;
    /// One form field's decoded value; empty when absent.
    std::string formField(const std::string& name) const;
    /// The query as a form (name=value pairs split at '&', percent-decoded).
    std::vector<std::pair<std::string, std::string>> queryFields() const;
    /// The client keeps the connection for another request: HTTP/1.1 without "Connection: close",
    /// HTTP/1.0 only with "Connection: keep-alive".
    bool keepAlive() const;
};

/// A whole response. Content-Length is added when it is formatted.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    static HttpResponse text(int status, std::string body, std::string contentType = "text/plain");
    static HttpResponse bytes(std::string body, std::string contentType = "application/octet-stream");
    /// A small HTML error page, as web servers send with 4xx/5xx answers.
    static HttpResponse errorPage(int status);
    /// A file's reply: 200 with the whole content, or 206 from "Range: bytes=N-" or "bytes=N-M"
    /// (416 when N is past the end, the range ignored when it cannot be read).
    static HttpResponse file(const HttpRequest& request, const std::string& content, bool honourRange = true);
};

const char* reasonPhrase(int status);
/// Status line and headers (with Content-Length: contentLength), ending in the empty line.
std::string formatHead(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                       std::size_t contentLength);
/// Percent-decoding; with plusIsSpace a '+' becomes a space (forms).
std::string percentDecode(const std::string& text, bool plusIsSpace = true);

struct HttpLimits {
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1024 * 1024;
    // Stage deadlines (0: none, the default of the network core; the double sets them).
    /// From the accept to the end of the TLS handshake.
    std::chrono::milliseconds handshake{0};
    /// From the connection's start (after the handshake), or a later request's first byte, to
    /// the end of the request line; and to the end of the header block.
    std::chrono::milliseconds requestLine{0};
    std::chrono::milliseconds headerBlock{0};
    /// From a reply to the first byte of the next request.
    std::chrono::milliseconds keepAlive{0};
    /// A body or a reply may take this long plus its size at the minimum rate.
    std::chrono::milliseconds transferGrace{0};
    std::size_t minBytesPerSecond = 16 * 1024;
};

/// Why a connection ended without a clean close between requests.
enum class HttpFault {
    HandshakeFailed,    // TLS handshake failed or the peer left during it
    BadRequest,         // request line, header block or a number unreadable: 400
    HeaderTooLarge,     // header block above the limit: 413
    BodyTooLarge,       // body above the limit: 413
    PeerVanished,       // the peer left in the middle of a request
    IdleClosed,         // silent longer than the idle time-out
    ConnectionRefused,  // beyond the cap on open connections (the newcomer, or the oldest
                        // opening connection closed to admit it)
    TooSlow             // a stage past its deadline (the detail names the stage)
};
const char* faultName(HttpFault fault);

class HttpServer;

/// What a handler gets: the request and the way back to the client.
class HttpExchange {
public:
    const HttpRequest& request() const { return m_request; }
    /// Queues bytes as they are for the client (written in order, without waiting for the
    /// client); false when the connection is gone.
    bool write(const std::string& bytes);
    /// Queues a whole response (no body for HEAD); false when the connection is gone.
    bool respond(const HttpResponse& response);
    const std::shared_ptr<Connection>& connection() const { return m_connection; }

private:
    friend class HttpServer;
    HttpExchange(const HttpRequest& request, std::shared_ptr<Connection> connection,
                 std::function<bool(const std::string&)> writer)
        : m_request(request), m_connection(std::move(connection)), m_writer(std::move(writer)) {}
    const HttpRequest& m_request;
    std::shared_ptr<Connection> m_connection;
    std::function<bool(const std::string&)> m_writer;
};

class HttpServer {
public:
    struct Options {
        std::string certFile;  // PEM chain; empty: plain HTTP
        std::string keyFile;
        HttpLimits http;
        ConnectionLimits connections;
        uint16_t port = 0;
    };
    /// Answers one request through the exchange; returns false to close the connection after.
    /// Runs on a worker thread, one request of a connection at a time; the connection counts as
    /// busy meanwhile, and its next request is read once the reply is written.
    using Handler = std::function<bool(HttpExchange&)>;
    /// Called once per fault, on a worker thread; detail is short and holds no body.
    using FaultHandler = std::function<void(HttpFault, const std::string& detail)>;

    /// Listens at once (throws when the port cannot be had or the key pair cannot be loaded).
    explicit HttpServer(Options options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void start(Handler handler, FaultHandler onFault = {});
    void stop();

    uint16_t port() const;
    bool tls() const;
    std::size_t openConnections() const;
    /// Connections accepted whose serving has not ended yet.
    std::size_t liveConnections() const;
    std::size_t acceptedConnections() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace qm::servernet
