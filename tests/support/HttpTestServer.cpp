/*
 * Runs an HTTP or HTTPS server inside the test process by wrapping servernet::HttpServer, with
 * replies that can be delayed, held, cut short or dropped. Each request passes through serve(),
 * which records it and takes a reply from the test's handler or, without one, from the table of
 * added files; answer() then applies the reply's timing and writes it. One mutex and one condition
 * variable cover the counters, the waits of the test and the held replies. Stopping raises a flag
 * first, so that waiting replies give up.
 */
#include "tests/support/HttpTestServer.h"

#include "tests/support/TestCertificates.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace qm::test {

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

// Copies the core's own error page, so status, headers and body match what the core produces for
// that status.
HttpReply HttpReply::errorPage(int status) {
    const servernet::HttpResponse page = servernet::HttpResponse::errorPage(status);
    HttpReply r;
    r.status = page.status;
    r.headers = page.headers;
    r.body = page.body;
    return r;
}

struct HttpTestServer::Impl {
    Tls tls;
    std::shared_ptr<TestCertificates> certs;
    std::unique_ptr<servernet::HttpServer> server;

    mutable std::mutex mutex;
    mutable std::condition_variable cond;
    bool stopping = false;
    // Never reset: after one release() later replies marked waitForRelease pass straight through.
    bool released = false;
    Handler handler;
    // Path to the content and whether range requests are honoured for it.
    std::map<std::string, std::pair<std::string, bool>> files;
    std::vector<HttpRequest> requests;
    int inFlight = 0;
    int peak = 0;
    int handshakeFailures = 0;

    explicit Impl(Tls t) : tls(t) {
        servernet::HttpServer::Options options;
        if (tls != Tls::None) {
            certs = TestCertificates::shared();
            // Any mode other than None, Valid and WrongHost gets the untrusted pair. With None,
            // certs stays null, which caFile() checks.
            const TestCertificates::KeyPair& kp = tls == Tls::Valid       ? certs->server()
                                                  : tls == Tls::WrongHost ? certs->wrongHost()
                                                                          : certs->untrusted();
            options.certFile = kp.certFile;
            options.keyFile = kp.keyFile;
        }
        // Generous limits: the tests upload and download large bodies on purpose.
        options.http.maxHeaderBytes = 1024 * 1024;
        options.http.maxBodyBytes = 64u * 1024u * 1024u;
        server = std::make_unique<servernet::HttpServer>(options);
    }

    void start() {
        server->start([this](servernet::HttpExchange& exchange) { return serve(exchange); },
                      [this](servernet::HttpFault fault, const std::string&) {
                          // Other faults are ignored, so the counter covers failed handshakes
                          // alone.
                          if (fault != servernet::HttpFault::HandshakeFailed) return;
                          std::lock_guard<std::mutex> lock(mutex);
                          ++handshakeFailures;
                          cond.notify_all();
                      });
    }

    bool isStopping() const {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Handles one request from recording to the last written byte. The result tells the core
    // whether to keep the connection.
    bool serve(servernet::HttpExchange& exchange) {
        const HttpRequest& req = exchange.request();
        Handler h;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A request that arrives after stopping is neither recorded nor counted.
            if (stopping) return false;
            requests.push_back(req);
            ++inFlight;
            // Updated under the same lock as the increment, so no overlap is missed. Two
            // overlapping requests take inFlight to 2 and peak to 2; peak stays 2 after both
            // finish.
            peak = std::max(peak, inFlight);
            h = handler;
            cond.notify_all();
        }
        bool keep = false;
        try {
            // Runs unlocked, so the handler may call requests() or release(), which take the
            // mutex.
            HttpReply reply = h ? h(req) : defaultReply(req);
            // The request still counts as in flight during delays and holds, so held replies add
            // to the peak.
            keep = answer(exchange, reply);
        } catch (...) {
            // Without this decrement a throwing handler would leave inFlight too high for good.
            // The exception then goes on to the core.
            std::lock_guard<std::mutex> lock(mutex);
            --inFlight;
            cond.notify_all();
            throw;
        }
        std::lock_guard<std::mutex> lock(mutex);
        --inFlight;
        cond.notify_all();
        return keep;
    }

    void waitReleased() {
        std::unique_lock<std::mutex> lock(mutex);
        cond.wait(lock, [this] { return stopping || released; });
    }

    bool answer(servernet::HttpExchange& exchange, const HttpReply& reply) {
        if (reply.delay.count() > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            // Waits on the condition rather than sleeping, so stop() cuts the delay short. Other
            // notifications only recheck the flag and the wait goes on.
            cond.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        if (reply.waitForRelease) waitReleased();
        // Checked after both waits, so a reply held until stop() is not written.
        if (isStopping() || reply.dropWithoutReply) return false;
        // A limit at or above the body size means a whole reply. For a 10-byte body, a limit of 4
        // sends 4 bytes and a limit of 10 sends everything.
        const bool partial = reply.partialBytes && *reply.partialBytes < reply.body.size();
        const std::size_t bodyBytes = exchange.request().method == "HEAD" ? 0
                                      : partial                           ? *reply.partialBytes
                                                                          : reply.body.size();
        // The head is built with the full body size even when fewer bytes follow. That is how HEAD
        // reports the length without a body, and how a partial reply falls short of what it
        // announced.
        if (!exchange.write(servernet::formatHead(reply.status, reply.headers, reply.body.size()) +
                            reply.body.substr(0, bodyBytes)))
            return false;
        if (!partial) return true;
        // Leaves the client waiting for the rest until release() or stop(). Without the stall the
        // false result follows the short body at once.
        if (reply.stallAfterPartial) waitReleased();
        return false;
    }

    HttpReply defaultReply(const HttpRequest& req) {
        std::pair<std::string, bool> file;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = files.find(req.path);
            if (it == files.end()) return HttpReply::errorPage(404);
            // Copied out so that the reply is built without the lock, and a later addFile() cannot
            // change it midway.
            file = it->second;
        }
        return fileReply(req, file.first, file.second);
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set before the core is stopped, so that requests waiting in answer() wake and return
            // instead of holding their threads.
            stopping = true;
            cond.notify_all();
        }
        server->stop();
    }
};

HttpReply HttpTestServer::fileReply(const HttpRequest& request, const std::string& content,
                                    bool honourRange) {
    const servernet::HttpResponse file = servernet::HttpResponse::file(request, content, honourRange);
    HttpReply r;
    r.status = file.status;
    r.headers = file.headers;
    r.body = file.body;
    return r;
}

HttpTestServer::HttpTestServer(Tls tls) : m_impl(std::make_shared<Impl>(tls)) {
    // Started only after Impl is fully built, because the callbacks capture its raw pointer.
    m_impl->start();
}

HttpTestServer::~HttpTestServer() {
    m_impl->stop();
}

uint16_t HttpTestServer::port() const {
    return m_impl->server->port();
}

std::string HttpTestServer::url(const std::string& path) const {
    // A missing leading slash is added: "a.txt" becomes "/a.txt" and an empty path becomes "/".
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

// Replaces a file already at this path. While a handler is set the table is not consulted, because
// serve() then skips defaultReply().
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

// Requests are recorded before they are answered, so success means they arrived, not that their
// replies were sent.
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

// Asked from the core rather than derived from the requests, as several requests may share one
// connection.
std::size_t HttpTestServer::connectionCount() const {
    return m_impl->server->acceptedConnections();
}

}  // namespace qm::test
