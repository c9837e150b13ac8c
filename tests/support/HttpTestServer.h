#pragma once

#include "devserver/net/HttpServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

// The request types of the server core.
using MultipartField = servernet::MultipartField;
using HttpRequest = servernet::HttpRequest;

// What the server does with one request. Defaults: 200, the body at once, keep-alive.
struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is added
    std::string body;

    std::chrono::milliseconds delay{0};  // wait before the status line
    bool waitForRelease = false;         // hold the reply until HttpTestServer::release()
    bool dropWithoutReply = false;       // close the connection instead of answering
    // Send only this many body bytes (the headers still announce the whole body), then
    // close the connection, or stall: keep it open and silent until release() or stop.
    std::optional<std::size_t> partialBytes;
    bool stallAfterPartial = false;

    static HttpReply text(int status, std::string body, std::string contentType = "text/plain");
    static HttpReply bytes(std::string body, std::string contentType = "application/octet-stream");
    // A small HTML error page, as web servers send with 4xx/5xx answers.
    static HttpReply errorPage(int status);
};

// A local HTTP(S) server on 127.0.0.1 and a free port, for tests only: a test layer (handlers,
// holds, delays, partial bodies, recording) over the server core. Requests are answered by a
// handler on the core's worker threads (several at once; one request of a connection at a
// time), which may be replaced at any time.
// Connections are kept alive between requests. Stops (closing every connection) when
// destroyed.
class HttpTestServer {
public:
    enum class Tls {
        None,       // plain HTTP
        Valid,      // certificate for 127.0.0.1 issued by TestCertificates' CA
        WrongHost,  // trusted issuer, but for another host name
        Untrusted,  // for 127.0.0.1, issued by a CA nobody trusts
    };
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    explicit HttpTestServer(Tls tls = Tls::Valid);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t port() const;
    // "https://127.0.0.1:<port>" (or http://...) followed by path.
    std::string url(const std::string& path = "/") const;
    // The CA file a client must trust to accept the Valid certificate; empty for Tls::None.
    std::string caFile() const;

    // Replaces the request handler. The default serves the files added with addFile and
    // answers anything else with a 404 error page.
    void setHandler(Handler handler);
    // Serves content at path (GET and POST), with Range support unless honourRange is false.
    void addFile(const std::string& path, std::string content, bool honourRange = true);
    // The default reply for a file: 200 with the whole content, or 206 from "Range: bytes=N-"
    // (416 when N is past the end).
    static HttpReply fileReply(const HttpRequest& request, const std::string& content,
                               bool honourRange = true);

    // Lets every held reply go on (waitForRelease, stallAfterPartial).
    void release();
    void stop();

    std::vector<HttpRequest> requests() const;
    std::size_t requestCount() const;
    // Waits until at least n requests have arrived; false on time-out.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Largest number of requests that were being answered at the same time.
    int peakConcurrency() const;
    // Requests being answered right now.
    int inFlight() const;
    // Connections whose TLS handshake failed (e.g. the client did not trust the issuer; a
    // host-name mismatch is often found by the client only after the handshake).
    int handshakeFailures() const;
    bool waitForHandshakeFailures(int n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    std::size_t connectionCount() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace qm::test
