/*
 * Answers the two local payment requests, which credit a character's money, and builds the
 * directory that describes this server as a shard. Both handlers check the caller and the uid
 * first, then take the state lock, credit, save and only after that log the credit and notify the
 * player. A failed save puts the old balances back and answers 500, so neither the notice nor the
 * success page reports money that was not stored.
 */
#include "devserver/server/DevServerImpl.h"

namespace qm::devserver {

bool DevServer::Impl::paymentRequestAllowed(servernet::HttpExchange& ex) {
    boost::system::error_code ec;
    // Without a connection the endpoint is default-constructed; its address is the unspecified
    // one, not loopback, so the request is refused below. Passing `ec` turns a failed lookup on a
    // closed socket into a refusal instead of an exception.
    const auto peer = ex.connection() ? ex.connection()->socket.remote_endpoint(ec)
                                      : boost::asio::ip::tcp::endpoint();
    return options.payments && !ec && peer.address().is_loopback() && ex.request().method == "GET";
}

namespace {

/// The request's one "uid" as a character id: 0 when it is missing, repeated or not a whole
/// number of one to nine digits. The other fields go to `others` when given.
int paymentUid(const servernet::HttpRequest& req, std::vector<std::pair<std::string, std::string>>* others) {
    std::string uidText;
    int uidCount = 0;
    for (const auto& [k, v] : req.queryFields()) {
        if (k == "uid") {
            // A repeated uid overwrites the text, but the count then rejects it, so uid=5&uid=5
            // gives 0 even though both agree.
            uidText = v;
            ++uidCount;
        } else if (others) {
            others->emplace_back(k, v);
        }
    }
    // Nine digits at most means 999999999 at most, which fits a 32-bit int, so atoi below cannot
    // overflow. The digit check also rejects signs and spaces: "-5" gives 0, while "007" gives 7.
    // A plain "0" passes here and is refused by the callers' uid <= 0 test.
    if (uidCount != 1 || uidText.empty() || uidText.size() > 9 ||
        uidText.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(uidText.c_str());
}

}  // namespace

void DevServer::Impl::tellPaidMoney(int uid, const Character& c, double now, Outcome& out) {
    const auto it = online.find(uid);
    // A player who is not online gets no notice; the credit itself does not depend on it.
    if (std::shared_ptr<Session> to = it != online.end() ? it->second.lock() : nullptr) {
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        notice["events"].append(moneyInfoEvent(c));
        out.deliveries.push_back({to, encode(notice)});
    }
}

bool DevServer::Impl::onPayment(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    if (!paymentRequestAllowed(ex)) return finish(ex, servernet::HttpResponse::errorPage(403), shownTarget(req));
    const int uid = paymentUid(req, nullptr);
    if (uid <= 0) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
    Outcome out;
    // Declared outside the locked block because the answer page is built after the block ends.
    int credited = 0;
    {
        // Held from the lookup through carryOut, so the character cannot be changed by other
        // holders of `state` between the credit and the save.
        std::unique_lock<std::mutex> lock(state);
        Character* c = store.character(uid);
        if (!c) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
        // Kept for the rollback: with 100 before and 50 credited, a failed save sets the balance
        // back to 100 and the request ends with 500.
        const int before = c->realMoney;
        const double now = nowSeconds();
        credited = bankCredit(*c, now);
        if (!store.saveAccount(c->accountId)) {
            c->realMoney = before;
            log("payment " + req.path + " uid " + std::to_string(uid) + " not stored");
            return finish(ex, servernet::HttpResponse::errorPage(500), shownTarget(req));
        }
        log("payment " + req.path + " uid " + std::to_string(uid) + " credited " + std::to_string(credited));
        tellPaidMoney(uid, *c, now, out);
        // carryOut is handed the lock itself, so nothing after this call should rely on `c` or on
        // the lock still being held.
        carryOut(lock, out);
    }
    return finish(ex,
                  servernet::HttpResponse::text(200,
                                                "<html><body>Оплата принята: " + std::to_string(credited) +
                                                    "</body></html>",
                                                "text/html; charset=utf-8"),
                  shownTarget(req));
}

bool DevServer::Impl::onMoneyPayment(servernet::HttpExchange& ex) {
    const servernet::HttpRequest& req = ex.request();
    if (!paymentRequestAllowed(ex)) return finish(ex, servernet::HttpResponse::errorPage(403), shownTarget(req));
    std::vector<std::pair<std::string, std::string>> fields;
    // Everything except uid is collected in `fields`, which bankMoneyRequest then turns into the
    // request.
    const int uid = paymentUid(req, &fields);
    if (uid <= 0) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
    BankMoneyRequest request;
    // An empty string means the fields were accepted; otherwise it is the reason, which goes to
    // the log while the client sees only a 400. This happens before the lock, so a refused request
    // touches no character.
    const std::string refusal = bankMoneyRequest(fields, request);
    if (!refusal.empty()) {
        log("payment " + req.path + " uid " + std::to_string(uid) + " refused: " + refusal);
        return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
    }
    Outcome out;
    int coins = 0, reals = 0;
    {
        std::unique_lock<std::mutex> lock(state);
        Character* c = store.character(uid);
        if (!c) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
        // A link request only gets a page and credits nothing. It comes after the character
        // lookup, so an unknown uid is still answered with 400.
        if (request.link) {
            log("payment " + req.path + " uid " + std::to_string(uid) + " link page");
            return finish(ex,
                          servernet::HttpResponse::text(200, "<html><body>Продолжите оплату на сайте платёжной системы</body></html>",
                                                        "text/html; charset=utf-8"),
                          shownTarget(req));
        }
        // The credit may touch both balances, so both are kept and both are restored if the save
        // fails.
        const int beforeGame = c->gameMoney, beforeReal = c->realMoney;
        const double now = nowSeconds();
        // coins and reals are filled in by this call and reused for the log line and the page.
        bankCreditMoney(*c, request, now, coins, reals);
        if (!store.saveAccount(c->accountId)) {
            c->gameMoney = beforeGame;
            c->realMoney = beforeReal;
            log("payment " + req.path + " uid " + std::to_string(uid) + " not stored");
            return finish(ex, servernet::HttpResponse::errorPage(500), shownTarget(req));
        }
        log("payment " + req.path + " uid " + std::to_string(uid) + " payType " + std::to_string(request.payType) +
            " credited " + std::to_string(coins) + " coins " + std::to_string(reals) + " reals");
        tellPaidMoney(uid, *c, now, out);
        carryOut(lock, out);
    }
    return finish(ex,
                  servernet::HttpResponse::text(200,
                                                "<html><body>Оплата принята: " + std::to_string(coins) + " монет, " +
                                                    std::to_string(reals) + " реалов</body></html>",
                                                "text/html; charset=utf-8"),
                  shownTarget(req));
}

core::Amf DevServer::Impl::directory() const {
    // The port is asked from the running server, so `http` must be set before this is called. Game
    // and info traffic share the one address.
    const std::string domain = "127.0.0.1:" + std::to_string(http->port());
    core::Amf shard(core::AmfKind::Array);
    shard["code"] = options.shardCode;
    shard["title"] = "Локальный сервер";
    shard["nick"] = "Local";
    shard["description"] = "Сервер разработки на 127.0.0.1";
    shard["game_domain"] = domain;
    shard["info_domain"] = domain;
    shard["langs"] = 31;
    core::Amf root(core::AmfKind::Array);
    // The same shard is listed under each language, and the "*" entry below names its code as the
    // choice for any language.
    for (const char* lang : {"en", "de", "ru", "ja", "ko"})
        root["shards"][lang][options.shardCode] = shard;
    root["shardForLang"]["*"] = options.shardCode;
    return root;
}

}  // namespace qm::devserver
