/*
 * Answers the double's HTTP requests: onHttp picks a handler by path, the handler builds a
 * response, and finish logs it and sends it. Game traffic runs over channels, where a POST under
 * "/game/" either carries a command into process or is held by poll until frames are queued. Other
 * paths serve sign-in, payments, support reports and files below contentRoot, with a small page in
 * place of site pages the folder lacks. The channel table is read under the state lock and a
 * channel's queue under its own mutex; both are let go before finish sends the response.
 */
#include "devserver/server/DevServerImpl.h"

#include "core/log/SecretMask.h"
#include "devserver/content/BankFacts.h"
#include "devserver/server/Utf8Text.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::devserver {

namespace {

/// The player page the client opens for a nick (under the game path, yet no channel).
constexpr const char* kPlayerPagePath = "/game/user.php";

/// The whole regular file in one buffer, read in as few calls as its size allows; false when it
/// cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The check uses the open descriptor, so it judges the same file that is read below. A
    // directory can be opened read-only too, and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size read now; a file that grows meanwhile is read to its end all the same.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    bool ok = true;
    // The spare byte lets the read that reports the end fit without growing the buffer: a 10-byte
    // file gets 11 bytes, the first read may take 10, and the next has 1 byte of room and returns
    // 0. It also keeps the size above zero, without which doubling would stay at 0.
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, &out[have], out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts the spare room off; after a failed read the caller gets an empty buffer, not a partial
    // file.
    out.resize(ok ? have : 0);
    return ok;
}

}  // namespace

bool DevServer::Impl::finish(servernet::HttpExchange& ex, const servernet::HttpResponse& r, const std::string& shownTarget,
            bool keep) {
    // Logged before sending, so a response that cannot be delivered still leaves its line.
    log("http " + printable(ex.request().method) + " " + shownTarget + " " + std::to_string(r.status) +
        " " + std::to_string(r.body.size()));
    // respond stands first so that the response goes out even when keep is false.
    return ex.respond(r) && keep;
}

std::string DevServer::Impl::shownTarget(const servernet::HttpRequest& req) const {
    // The target includes the query string, so its form fields are masked before it reaches the
    // log.
    return printable(Varnok::Log::maskFormText(req.target), 200);
}

bool DevServer::Impl::onHttp(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    if (req.path == "/auth.php") return onAuth(ex);
    if (req.path == "/shared/data/crossshard.amf") {
        auto r = servernet::HttpResponse::bytes(encode(directory()), "application/x-amf");
        return finish(ex, r, shownTarget(req));
    }
    // Must come before the "/game/" prefix test, which would take "user.php" for a channel id. A
    // POST to this path still goes there.
    if (req.path == kPlayerPagePath && (req.method == "GET" || req.method == "HEAD")) return onSitePage(ex);
    if (req.path.rfind("/game/", 0) == 0) return onGame(ex);
    if (req.path == devcontent::kBankEwalletPath || req.path == devcontent::kBankWalletPath ||
        req.path == devcontent::kBankSmsPath)
        return onPayment(ex);
    if (req.path == devcontent::kBankMoneyPath) return onMoneyPayment(ex);
    if (req.path == kSupportReportRoute) {
        const SupportOutcome outcome = handleSupportReport(req, options.dataDir, options.supportStatus);
        log(outcome.logLine);
        return finish(ex, servernet::HttpResponse::text(outcome.status, outcome.body), shownTarget(req));
    }
    if (req.method == "GET" || req.method == "POST" || req.method == "HEAD") return onStatic(ex);
    return finish(ex, servernet::HttpResponse::errorPage(404), shownTarget(req));
}

namespace {

/// " cookies <name>,<name>" of a Cookie header (never the values); empty without cookies.
std::string cookieNames(const std::string& header) {
    std::string names;
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        std::string pair = header.substr(at, end - at);
        // A pair of blanks only has no first character; substr at npos would throw, hence the
        // empty string. For "a=1; b=2" the second pair is " b=2", cut to "b=2", and the result is
        // " cookies a,b".
        const std::size_t first = pair.find_first_not_of(' ');
        pair = first == std::string::npos ? std::string() : pair.substr(first);
        const std::string name = pair.substr(0, pair.find('='));
        if (!name.empty()) names += (names.empty() ? "" : ",") + printable(name);
        at = end + 1;
    }
    return names.empty() ? std::string() : " cookies " + names;
}

}  // namespace

bool DevServer::Impl::onAuth(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    std::string action;
    // With "action" given more than once, the last one counts.
    for (const auto& [k, v] : req.queryFields())
        if (k == "action") action = v;
    const auto form = req.formFields();
    core::Amf reply;
    std::string note;
    {
        // The endpoint gets the lock itself, held on entry, along with the connection's id, or 0
        // when there is no connection.
        std::unique_lock<std::mutex> lock(state);
        reply = endpoint->handle(action, form, req.header("cookie"), nowSeconds(), lock,
                                 ex.connection() ? ex.connection()->id() : 0);
        note = endpoint->note();
    }
    log("auth " + printable(action) + " " + (reply.get("status").toBool() ? "ok" : "refused") + " form " +
        printable(Varnok::Log::maskFormText(req.body)) + cookieNames(req.header("cookie")) +
        (note.empty() ? "" : " (" + note + ")"));
    return finish(ex, servernet::HttpResponse::bytes(encode(reply), "application/x-amf"),
                  shownTarget(req));
}

bool DevServer::Impl::onGame(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    // Skips the 6 characters of "/game/"; the rest is the channel id. The log shows just its first
    // 6 characters, since knowing the whole id is what gives access to the channel.
    const std::string id = req.path.substr(6);
    const std::string shown = "/game/" + printable(id.substr(0, 6)) + "…";
    std::shared_ptr<Channel> ch;
    {
        std::lock_guard<std::mutex> lock(state);
        auto it = channels.find(id);
        // The shared pointer keeps the channel alive once the state lock is gone, even if it is
        // dropped from the table meanwhile.
        if (it != channels.end()) ch = it->second;
    }
    bool open = false;
    if (ch && req.method == "POST") {
        std::lock_guard<std::mutex> lock(ch->mutex);
        open = !ch->closed;
        if (open) {
            ch->used = true;
            ch->lastUse = nowSeconds();
        }
    }
    // An unknown id, a closed channel and a method other than POST get the same 404.
    if (!open) return finish(ex, servernet::HttpResponse::errorPage(404), shown);
    // A body of exactly one zero byte is a poll; anything else, an empty body included, goes to
    // process as a message.
    if (req.body.size() == 1 && req.body[0] == '\0') return poll(ex, ch, shown);
    // process answers true for a protocol fault, which also passes keep as false.
    if (process(ch, req.body)) return finish(ex, servernet::HttpResponse::errorPage(400), shown, false);
    bool overflowed = false;
    {
        std::lock_guard<std::mutex> lock(ch->mutex);
        // Tested and set under one lock, so of several requests on an overflowed channel just one
        // logs it. The numbers in the log text repeat kChannelFrames and kChannelBytes and have to
        // change with them.
        overflowed = ch->overflowed && !ch->overflowLogged;
        ch->overflowLogged = ch->overflowLogged || overflowed;
    }
    if (overflowed) log("fault " + ch->label() + ": more than 1000 frames or 4 MiB queued, closed");
    return finish(ex, servernet::HttpResponse::bytes(""), shown);
}

bool DevServer::Impl::poll(servernet::HttpExchange& ex, const std::shared_ptr<Channel>& ch, const std::string& shown) {
    std::string body;
    {
        std::unique_lock<std::mutex> lock(ch->mutex);
        // Only the newest poll may take frames. If poll A holds ticket 1 and poll B arrives, B
        // gets 2 and wakes A, which sees 2 instead of 1, leaves the queue alone and answers empty.
        const unsigned ticket = ++ch->pollTicket;  // an older held poll answers empty
        ++ch->activePolls;
        ch->cond.notify_all();
        // A fixed deadline, so wake-ups that find nothing to do don't prolong the hold.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(options.pollHold));
        // The wait lets the channel's mutex go, which is what allows deliver and end to run while
        // a poll is held.
        ch->cond.wait_until(lock, until, [&] {
            return !ch->frames.empty() || ch->closed || ch->pollTicket != ticket || ch->closeWhenDrained;
        });
        if (ch->pollTicket == ticket) {
            for (auto& f : ch->frames) body += f;
            ch->frames.clear();
            ch->bytes = 0;
            // end() on a channel with queued frames only marks it; the poll that takes those last
            // frames closes it, and the next request finds it closed.
            if (ch->closeWhenDrained) ch->closeNow();
        }
        --ch->activePolls;
        // Set again after the wait, so idle time counts from the end of the hold and not from the
        // poll's arrival.
        ch->lastUse = nowSeconds();
    }
    return finish(ex, servernet::HttpResponse::bytes(body), shown);
}

namespace {

// Every language's "<lang>/data/" prefix serves the one shared copy of a table under "data/"
// (a language's own file, its translation, wins).
std::string sharedTablePath(const std::string& rel) {
    for (const char* lang : devcontent::kLanguages) {
        const std::string prefix = std::string(lang) + "/data/";
        // "<lang>/data/x.amf" becomes "data/x.amf"; a path with no known language prefix comes
        // back unchanged.
        if (rel.compare(0, prefix.size(), prefix) == 0) return "data/" + rel.substr(prefix.size());
    }
    return rel;
}

/// The site's pages the world hands out (help, info, clan, event and forum pages, a fight's
/// statistics): what the folder does not hold is a page of the site itself.
bool isSitePage(const std::string& path) {
    auto endsWith = [&](const char* tail) {
        const std::size_t n = std::strlen(tail);
        // The size test keeps the subtraction from wrapping on a path shorter than the tail.
        return path.size() > n && path.compare(path.size() - n, n, tail) == 0;
    };
    return path.rfind("/help/", 0) == 0 || endsWith(".html") || endsWith(".php");
}

}  // namespace

bool DevServer::Impl::onSitePage(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    std::string shown;
    // The path ends up inside HTML, so markup characters are escaped, after decoding: "%3C"
    // becomes "<" and then "&lt;". Escaping first would let encoded ones through.
    for (const char ch : printable(servernet::percentDecode(req.path, false), 200)) {
        switch (ch) {
            case '<': shown += "&lt;"; break;
            case '>': shown += "&gt;"; break;
            case '&': shown += "&amp;"; break;
            case '"': shown += "&quot;"; break;
            default: shown += ch;
        }
    }
    const std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quillmoor</title></head>"
                             "<body><h1>Quillmoor</h1><p>Страница сайта игры на локальном сервере: " +
                             shown + "</p></body></html>";
    return finish(ex, servernet::HttpResponse::text(200, body, "text/html; charset=utf-8"), shownTarget(req));
}

bool DevServer::Impl::onStatic(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    const std::string shown = shownTarget(req);
    const std::string path = servernet::percentDecode(req.path, false);
    auto notFound = [&] { return finish(ex, servernet::HttpResponse::errorPage(404), shown); };
    if (contentRoot.empty() || path.size() < 2 || path[0] != '/') return notFound();
    const std::string rel = path.substr(1);
    // May block this request until releaseHolds or the stop.
    waitWhileHeld(rel);
    // ".." is refused anywhere, even inside a name such as "a..b". A zero byte would end the C
    // string given to realpath early, so a different path would be looked up than the one checked.
    if (rel[0] == '/' || rel.find("..") != std::string::npos || rel.find('\\') != std::string::npos ||
        rel.find('\0') != std::string::npos)
        return notFound();
    std::string resolved = realPath(contentRoot + "/" + rel);
    // Tried only when the language has no file of its own, which is how a translation wins.
    if (resolved.empty()) resolved = realPath(contentRoot + "/" + sharedTablePath(rel));
    struct stat st;
    // realPath has followed symbolic links, so one leading out of the folder fails the prefix
    // test, as does an empty result. The added slash matters: with the root "/srv/content",
    // "/srv/content2/x" does not match.
    if (resolved.rfind(contentRoot + "/", 0) != 0 || ::stat(resolved.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return isSitePage(path) && req.method != "POST" ? onSitePage(ex) : notFound();
    std::string content;
    if (!readWholeFile(resolved, content)) return notFound();
    servernet::HttpResponse r = servernet::HttpResponse::file(req, content);
    // The requested name decides the type, not the file a link resolves to; other endings keep the
    // type the response already has.
    const std::string type = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".amf") == 0
                                 ? "application/x-amf"
                             : rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".png") == 0 ? "image/png"
                                                                                             : "";
    if (!type.empty())
        for (auto& h : r.headers)
            if (h.first == "Content-Type") h.second = type;
    return finish(ex, r, shown);
}

}  // namespace qm::devserver
