#pragma once
// Another player on the development server, for the tests that need more than the client: the
// account requests over HTTPS, then the game protocol over framed TCP. A peer signs up, creates a
// character, enters, sends commands and collects the replies and events it is sent.

#include "core/amf/Amf.h"
#include "devserver/net/FramedServer.h"
#include "net/frame/FrameLimit.h"
#include "tests/support/DevServerProcess.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    /// True when bytes (or the end of the connection) can be read within the time; zero only looks.
    bool readable(std::chrono::milliseconds limit) const {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(limit.count(), 0))) > 0;
    }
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

/// A second (third, ...) player on the double.
class PeerPlayer {
public:
    PeerPlayer(int httpsPort, int tcpPort, std::string caFile)
        : m_httpsPort(httpsPort), m_tcpPort(tcpPort), m_caFile(std::move(caFile)) {}
    explicit PeerPlayer(const DevServerProcess& server)
        : PeerPlayer(server.httpsPort(), server.tcpPort(), server.caFile()) {}

    /// "createAccount" with the email, then "createUser" with the nick (of the faction kind);
    /// false (and the reply in lastError()) when either is refused.
    bool signUp(const std::string& email, const std::string& nick, int gender = 1,
                const std::string& password = "peer-secret-7", int kind = 1) {
        const core::Amf account = auth("createAccount", "email=" + urlEncode(email) + "&password=" + urlEncode(password));
        if (!account.get("status").toBool()) return fail(account);
        m_accountCookie = "account=" + account.get("setCookie[account]").toString();
        const core::Amf user = auth("createUser", "nick=" + urlEncode(nick) + "&kind=" + std::to_string(kind) + "&gender=" + std::to_string(gender),
                                    m_accountCookie);
        if (!user.get("status").toBool()) return fail(user);
        m_created = user;
        m_nick = nick;
        return true;
    }

    /// Connects over framed TCP and enters the character made by signUp; true once "enter" was
    /// accepted and the character's "userInfo" came (kept in userInfo()).
    bool enter(std::chrono::milliseconds limit = 10s) {
        if (m_created.isUndefined()) return false;
        m_client = std::make_unique<FramedClient>(m_tcpPort);
        if (!m_client->ok()) return false;
        const int seq = nextSeq();
        if (!m_client->send(enterCommand(m_created, seq))) return false;
        const auto answer = reply(seq, limit);
        if (!answer || !answer->get("status").toBool()) return answer ? fail(*answer) : false;
        const auto info = waitFor("userInfo", limit);
        if (!info) return false;
        m_userInfo = *info;
        m_uid = info->get("id").toInt();
        return true;
    }
    /// Enters the same character again after a disconnect: a new entry key ("enter" with the
    /// account's cookie), then enter(); what the earlier connection collected is dropped.
    bool enterAgain(std::chrono::milliseconds limit = 10s) {
        disconnect();
        const core::Amf reply = auth("enter", "uid=" + std::to_string(m_uid), m_accountCookie);
        if (!reply.get("status").toBool()) return fail(reply);
        m_created = reply;
        m_replies.clear();
        m_events.clear();
        return enter(limit);
    }
    /// Closes the connection (the double sees the character leave).
    void disconnect() { m_client.reset(); }
    /// Follows the double to its ports after a restart (the account's cookie is kept).
    void useServer(const DevServerProcess& server) {
        disconnect();
        m_httpsPort = server.httpsPort();
        m_tcpPort = server.tcpPort();
        m_caFile = server.caFile();
    }
    bool connected() const { return m_client && m_client->ok(); }

    /// Sends the command under the next sequence number; the number, or -1 when not sent.
    int send(core::Amf cmd) {
        if (!connected()) return -1;
        const int seq = nextSeq();
        cmd["seq"] = seq;
        return m_client->send(cmd) ? seq : -1;
    }
    /// Sends the command and waits for its reply.
    std::optional<core::Amf> call(const std::string& name, core::Amf args = core::Amf(core::AmfKind::Array),
                                  std::chrono::milliseconds limit = 10s) {
        args["cmd"] = name;
        const int seq = send(args);
        if (seq < 0) return std::nullopt;
        return reply(seq, limit);
    }
    /// The reply of that number; events arriving meanwhile are collected.
    std::optional<core::Amf> reply(int seq, std::chrono::milliseconds limit = 10s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (const core::Amf& r : m_replies)
                if (r.get("seq").toInt() == seq) return r;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readOne(left)) return std::nullopt;
        }
    }
    /// Reads whatever arrived within the time (nothing waited for when zero).
    void poll(std::chrono::milliseconds limit = 0ms) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (!readOne(std::max(left, 0ms))) return;
        }
    }
    /// The first collected event of that name the test matches (all of them when no test is
    /// given), waiting for it up to the time.
    std::optional<core::Amf> waitFor(const std::string& evt, std::chrono::milliseconds limit = 10s,
                                     const std::function<bool(const core::Amf&)>& match = nullptr) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (const core::Amf& e : m_events)
                if (e.get("evt").toString() == evt && (!match || match(e))) return e;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readOne(left)) return std::nullopt;
        }
    }
    /// The events of that name collected so far (after a poll).
    std::vector<core::Amf> events(const std::string& evt) const {
        std::vector<core::Amf> out;
        for (const core::Amf& e : m_events)
            if (e.get("evt").toString() == evt) out.push_back(e);
        return out;
    }
    void clearEvents() { m_events.clear(); }

    /// "sendChatMessage" with the text, channel and recipients; the reply.
    std::optional<core::Amf> sendChat(const std::string& text, int channel, const std::vector<std::string>& to = {}) {
        core::Amf args(core::AmfKind::Array);
        args["msg"] = text;
        args["channel"] = channel;
        core::Amf list(core::AmfKind::Array);
        for (const std::string& nick : to) list.append(core::Amf(nick));
        args["to"] = list;
        return call("sendChatMessage", args);
    }
    /// Walks the link ("processLink"); true when accepted.
    bool walk(int linkId) {
        core::Amf args(core::AmfKind::Array);
        args["id"] = linkId;
        args["teleport"] = false;
        const auto r = call("processLink", args);
        return r && r->get("status").toBool();
    }

    const std::string& nick() const { return m_nick; }
    int uid() const { return m_uid; }
    const core::Amf& userInfo() const { return m_userInfo; }
    const core::Amf& createdReply() const { return m_created; }
    /// The "account" cookie of the account signUp made ("account=..."), for the account requests.
    const std::string& accountCookie() const { return m_accountCookie; }
    const core::Amf& lastError() const { return m_lastError; }

private:
    core::Amf auth(const std::string& action, const std::string& form, const std::string& cookie = {}) {
        const std::string url =
            "https://127.0.0.1:" + std::to_string(m_httpsPort) + "/auth.php?action=" + action + "&output=amf";
        return request(url, m_caFile, form, cookie).amf();
    }
    bool fail(const core::Amf& reply) {
        m_lastError = reply;
        return false;
    }
    int nextSeq() { return ++m_seq; }
    /// One message: a reply (with "seq") is kept with its events; a message of events alone adds them.
    bool readOne(std::chrono::milliseconds limit) {
        if (!connected() || !m_client->readable(limit)) return false;
        // A message once begun is read whole.
        auto message = m_client->receive(5s);
        if (!message) return false;
        if (message->hasKey("seq")) m_replies.push_back(*message);
        const core::Amf& list = message->get("events");
        for (int i = 0; i < list.size(); ++i) m_events.push_back(list.get(i));
        return true;
    }

    int m_httpsPort;
    int m_tcpPort;
    std::string m_caFile;
    std::string m_accountCookie;
    std::string m_nick;
    core::Amf m_created;
    core::Amf m_userInfo;
    core::Amf m_lastError;
    int m_uid = 0;
    int m_seq = 1000;
    std::unique_ptr<FramedClient> m_client;
    std::vector<core::Amf> m_replies;
    std::vector<core::Amf> m_events;
};

}  // namespace qm::test
