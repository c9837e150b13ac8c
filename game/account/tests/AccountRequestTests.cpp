// Account requests against a local HTTPS account endpoint: the forms and cookies sent, the
// masked request and reply records, the reply events, the session descriptor of an accepted
// enter, transport failures and replies that arrive after the client was restarted.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/utils/MD5.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "game/account/tests/AccountTestSupport.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/account/LoginRecords.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

using namespace std::chrono_literals;
using qm::test::deliverDirectory;
using qm::test::resetAccountState;
using qm::test::shard;
namespace LoginEvent = Varnok::Login::Event;
using qm::test::BusRecorder;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;
using qm::test::pumpBusUntil;
using Varnok::Network::Http::Cookie;
using Varnok::Network::Http::CookieSet;

namespace {

std::string actionOf(const HttpRequest& request) {
    const std::string prefix = "action=";
    if (request.query.compare(0, prefix.size(), prefix) != 0) return std::string();
    return request.query.substr(prefix.size(), request.query.find('&') - prefix.size());
}

const CookieSet::value_type* findCookie(const CookieSet& set, const std::string& name) {
    const auto it = set.find(Cookie{name, ""});
    return it == set.end() ? nullptr : &*it;
}

class AccountRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAccountState();
        Varnok::Network::NetworkManager::getInstance();
        Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
        server = std::make_unique<HttpTestServer>();
        server->setHandler([this](const HttpRequest& request) {
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = replies.find(actionOf(request));
            return it == replies.end() ? HttpReply::errorPage(404) : it->second;
        });
        // The endpoint's shard, keyed by its code, preselected for every language.
        core::Amf dir;
        dir["shards"]["en"]["s1"] =
            shard("s1", "127.0.0.1:" + std::to_string(server->port()), "127.0.0.1", "Alpha");
        dir["shardForLang"]["*"].setString("s1");
        deliverDirectory(dir);
        client = ScriptClient::getInstance();
    }
    void TearDown() override {
        server.reset();
        resetAccountState();
    }

    void reply(const std::string& action, const core::Amf& value) {
        replyRaw(action, qm::test::amfReply(value));
    }
    void replyRaw(const std::string& action, HttpReply r) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[action] = std::move(r);
    }

    // Every log record's message, for leak checks.
    std::string allLogText() const {
        std::string all;
        for (const auto& record : bus.records(""))
            all += *record->getSource() + "\n" + record->getMessage() + "\n";
        return all;
    }

    template <class Record>
    std::shared_ptr<Record> eventRecord(int id, std::size_t index = 0) const {
        return boost::any_cast<std::shared_ptr<Record>>(bus.of(id).at(index).at("event"));
    }

    BusRecorder bus{{BusEvent::kAccountLogin, BusEvent::kAccountEnter, BusEvent::kAccountNoAdditionalData,
                     BusEvent::kNetworkFailure, BusEvent::kCookieDomain, BusEvent::kLogRecord}};
    std::unique_ptr<HttpTestServer> server;
    ScriptClient* client = nullptr;
    std::mutex mutex;
    std::map<std::string, HttpReply> replies;
};

}  // namespace

TEST_F(AccountRequestTest, LoginPostsTheFormAndLogsThePasswordMasked) {
    core::Amf answer;
    answer["status"].setBool(true);
    answer["setCookie[account]"].setString("ACCOUNT-COOKIE-1");
    answer["users"].append(core::Amf());
    answer["users"][0]["uid"].setInt(5);
    reply("login", answer);

    client->loginWithEmail("p@x.ru", "s3cret&=pw");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountLogin) == 1; }));

    ASSERT_EQ(server->requestCount(), 1u);
    const HttpRequest request = server->requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/auth.php?action=login&output=amf");
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("cookie"), "");
    EXPECT_EQ(request.formField("email"), "p@x.ru");
    EXPECT_EQ(request.formField("password"), "s3cret&=pw");
    EXPECT_EQ(request.formField("mobile"), "desktop");
    EXPECT_EQ(request.formField("MAC"), Platform::getDeviceId());
    EXPECT_EQ(request.formFields().size(), 4u);  // no "IDFV" on the desktop

    const auto records = bus.records("NETWORK_SCRIPT_CLIENT action=login");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->getCategory(), 12);
    const std::string message = records[0]->getMessage();
    EXPECT_EQ(message.rfind("url = https://127.0.0.1:" + std::to_string(server->port()) +
                                "/auth.php?action=login&output=amf\npostParameters = [\n",
                            0),
              0u);
    EXPECT_NE(message.find("\npassword=********\n"), std::string::npos);
    EXPECT_NE(message.find("\nemail=p@x.ru\n"), std::string::npos);
    EXPECT_NE(message.find("\nmobile=desktop\n"), std::string::npos);
    EXPECT_NE(message.find("]\ncookies = [\n]\n"), std::string::npos);

    // The reply's cookie reaches event 277; the e-mail of a reply without one is the stored one.
    const auto login = eventRecord<LoginEvent::ActionLogin>(BusEvent::kAccountLogin);
    EXPECT_TRUE(login->m_fields.getBool(LoginEvent::ActionLogin::kStatus));
    EXPECT_EQ(login->m_email, "p@x.ru");
    const Cookie* account = findCookie(login->m_cookieSet, "account");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->value, "ACCOUNT-COOKIE-1");
    EXPECT_EQ(login->m_fields
                  .get<boost::optional<AmfLongMap<Varnok::Login::User>>>(LoginEvent::ActionLogin::kUsers)
                  ->size(),
              1u);
    EXPECT_EQ(client->getEmail(), "p@x.ru");
    EXPECT_TRUE(client->getCookieSet().empty());  // only setCookieSet changes the client's cookies

    ASSERT_EQ(bus.records("loginReguestCallback").size(), 1u);
    const std::string log = allLogText();
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
    EXPECT_EQ(log.find("ACCOUNT-COOKIE-1"), std::string::npos);
}

TEST_F(AccountRequestTest, AcceptedEnterSetsTheSessionDescriptorThenCookiesThenPosts278) {
    core::Amf answer;
    answer["status"].setBool(true);
    answer["host"].setString("game.host");
    answer["port"].setInt(4433);
    answer["cid"].setInt(15);
    answer["key"].setString("ENTRY-KEY-77");
    answer["lang"].setString("ru");
    answer["setCookie[user]"].setString("USER-COOKIE-9");
    reply("enter", answer);

    client->enter({{"account", "ACC-A"}}, 42, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountEnter) == 1; }));

    const HttpRequest request = server->requests().at(0);
    EXPECT_EQ(request.target, "/auth.php?action=enter&output=amf");
    EXPECT_EQ(request.formField("uid"), "42");
    EXPECT_NE(request.header("cookie").find("account=ACC-A;"), std::string::npos);
    EXPECT_EQ(client->getShardCode(), "s1");
    EXPECT_TRUE(client->getUserId() == boost::optional<int>(42));

    const auto& session = CommandSender::getInstance()->getSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->getString(SessionDescriptor::Host), "game.host");
    EXPECT_EQ(session->getInt(SessionDescriptor::Port), 4433);
    EXPECT_EQ(session->getString(SessionDescriptor::Cid), "15");
    EXPECT_EQ(session->getString(SessionDescriptor::Key), "ENTRY-KEY-77");

    // The client's cookies: the request's, the reply's and the platform cookie.
    const CookieSet& cookies = client->getCookieSet();
    ASSERT_EQ(cookies.size(), 3u);
    EXPECT_EQ(findCookie(cookies, "account")->value, "ACC-A");
    EXPECT_EQ(findCookie(cookies, "user")->value, "USER-COOKIE-9");
    EXPECT_EQ(findCookie(cookies, "Varnok-Platform")->value, "desktop");

    // Event 14 (the cookie domain) comes before 278.
    std::vector<int> order;
    for (const auto& e : bus.events)
        if (e.first == BusEvent::kCookieDomain || e.first == BusEvent::kAccountEnter)
            order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<int>{BusEvent::kCookieDomain, BusEvent::kAccountEnter}));
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kCookieDomain).at(0).at("domain")), ".127.0.0.1");

    const auto enter = eventRecord<LoginEvent::ActionEnter>(BusEvent::kAccountEnter);
    EXPECT_TRUE(enter->m_fields.getBool(LoginEvent::ActionEnter::kStatus));
    EXPECT_EQ(enter->m_fields.getInt(LoginEvent::ActionEnter::kCid), 15);
    EXPECT_EQ(bus.records("ScriptClient::enterReguestCallback status TRUE, create SessionDescriptor").size(),
              1u);
    const std::string log = allLogText();
    EXPECT_EQ(log.find("ENTRY-KEY-77"), std::string::npos);
    EXPECT_EQ(log.find("USER-COOKIE-9"), std::string::npos);
    EXPECT_EQ(log.find("ACC-A"), std::string::npos);
}

TEST_F(AccountRequestTest, RefusedEnterLeavesDescriptorAndCookiesAlone) {
    core::Amf accepted;
    accepted["status"].setBool(true);
    accepted["host"].setString("first.host");
    reply("enter", accepted);
    client->enter({}, 3, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountEnter) == 1; }));
    const SessionDescriptor* first = CommandSender::getInstance()->getSession().get();
    ASSERT_NE(first, nullptr);
    const CookieSet cookiesBefore = client->getCookieSet();

    // A reply without "status", then one with "status" false: both refused.
    core::Amf noStatus;
    noStatus["host"].setString("second.host");
    noStatus["setCookie[user]"].setString("LATE");
    reply("enter", noStatus);
    client->enterUser({}, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountEnter) == 2; }));
    core::Amf refused;
    refused["status"].setBool(false);
    refused["error"].setString("Сервер недоступен");
    reply("enter", refused);
    client->enterUser({}, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountEnter) == 3; }));

    EXPECT_EQ(server->requests().at(1).formField("uid"), "");
    EXPECT_FALSE(client->getUserId());  // enterUser clears the stored user
    EXPECT_EQ(CommandSender::getInstance()->getSession().get(), first);
    EXPECT_EQ(CommandSender::getInstance()->getSession()->getString(SessionDescriptor::Host), "first.host");
    EXPECT_EQ(client->getCookieSet().size(), cookiesBefore.size());
    EXPECT_EQ(findCookie(client->getCookieSet(), "user"), nullptr);

    EXPECT_FALSE(eventRecord<LoginEvent::ActionEnter>(BusEvent::kAccountEnter, 1)
                     ->m_fields.getBool(LoginEvent::ActionEnter::kStatus));
    const auto last = eventRecord<LoginEvent::ActionEnter>(BusEvent::kAccountEnter, 2);
    EXPECT_EQ(*last->m_fields.get<boost::optional<std::string>>(LoginEvent::ActionEnter::kError),
              "Сервер недоступен");
    const auto failures = bus.records("ScriptClient::enterReguestCallback status FALSE");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0]->getCategory(), 1);
}

TEST_F(AccountRequestTest, EveryActionPostsItsFormAndMasksItsSecrets) {
    struct Case {
        std::string action;
        std::function<void(ScriptClient&)> call;
        std::map<std::string, std::string> fields;  // sent as given
        std::vector<std::string> secrets;           // never in the log
        int event;
    };
    const std::vector<Case> cases = {
        {"changePassword",
         [](ScriptClient& c) { c.changePassword("OLD-PW-1", "NEW-PW-2", "s1"); },
         {{"oldPassword", "OLD-PW-1"}, {"newPassword", "NEW-PW-2"}},
         {"OLD-PW-1", "NEW-PW-2"},
         BusEvent::kAccountNoAdditionalData},
        {"confirmResetPasswordCode",
         [](ScriptClient& c) { c.confirmResetPasswordCode("RESET-3", "NEW-PW-4", "s1"); },
         {{"resetCode", "RESET-3"}, {"newPassword", "NEW-PW-4"}},
         {"RESET-3", "NEW-PW-4"},
         BusEvent::kAccountNoAdditionalData},
        {"getResetPasswordCode",
         [](ScriptClient& c) { c.getResetPasswordCode("r@x.ru", "s1"); },
         {{"email", "r@x.ru"}},
         {},
         BusEvent::kAccountNoAdditionalData},
        {"checkCrossProjectToken",
         [](ScriptClient& c) { c.checkCrossProjectToken("TOKEN-5"); },
         {{"token", "TOKEN-5"}},
         {"TOKEN-5"},
         BusEvent::kAccountLogin},
        {"getUsers",
         [](ScriptClient& c) { c.getUsersWithEmail("u@x.ru", "PW-6", "s1"); },
         {{"email", "u@x.ru"}, {"password", "PW-6"}},
         {"PW-6"},
         BusEvent::kAccountLogin},
        {"mergeAccount",
         [](ScriptClient& c) { c.mergeAccount("m@x.ru", "PW-7", "s1"); },
         {{"email", "m@x.ru"}, {"password", "PW-7"}},
         {"PW-7"},
         BusEvent::kAccountLogin},
        {"createAccount",
         [](ScriptClient& c) { c.createAccountWithEmail("c@x.ru", "PW-8", "s1"); },
         {{"email", "c@x.ru"}, {"password", "PW-8"}},
         {"PW-8"},
         BusEvent::kAccountLogin},
        {"createGuest",
         [](ScriptClient& c) { c.createGuest("2", "1", "s1"); },
         {{"kind", "2"}, {"gender", "1"}},
         {},
         BusEvent::kAccountEnter},
        {"createUser",
         [](ScriptClient& c) { c.createUser({}, "Hero", "1", "0", "s1"); },
         {{"nick", "Hero"}, {"kind", "1"}, {"gender", "0"}},
         {},
         BusEvent::kAccountEnter},
        {"guestPostRegister",
         [](ScriptClient& c) { c.registerGuest({}, "G", "g@x.ru", "PW-9", "s1"); },
         {{"nick", "G"}, {"email", "g@x.ru"}, {"password", "PW-9"}},
         {"PW-9"},
         BusEvent::kAccountEnter},
        {"adminEnter",
         [](ScriptClient& c) { c.adminEnter("Nick", "adm", "PW-10", "s1"); },
         {{"nick", "Nick"}, {"login", "adm"}, {"password", md5Hex("PW-10" + md5Hex("PW-10"))}},
         {"PW-10"},
         BusEvent::kAccountEnter},
    };
    core::Amf refused;
    refused["status"].setBool(false);
    std::size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        reply(c.action, refused);
        const std::size_t before = bus.count(c.event);
        c.call(*client);
        ASSERT_TRUE(pumpBusUntil([&] { return bus.count(c.event) == before + 1; }));
        ++expected;
        ASSERT_EQ(server->requestCount(), expected);
        const HttpRequest request = server->requests().back();
        EXPECT_EQ(request.target, "/auth.php?action=" + c.action + "&output=amf");
        for (const auto& field : c.fields)
            EXPECT_EQ(request.formField(field.first), field.second) << field.first;
        EXPECT_EQ(request.formField("mobile"), "desktop");
        EXPECT_EQ(request.formFields().size(), c.fields.size() + 2);
        const auto records = bus.records("NETWORK_SCRIPT_CLIENT action=" + c.action);
        ASSERT_FALSE(records.empty());
        const std::string message = records.back()->getMessage();
        for (const auto& field : c.fields) {
            if (field.first.find("assword") != std::string::npos || field.first == "token" ||
                field.first == "resetCode") {
                EXPECT_NE(message.find(field.first + "=********\n"), std::string::npos) << field.first;
            }
        }
        const std::string log = allLogText();
        for (const std::string& secret : c.secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
    // The e-mail is stored by createAccountWithEmail, not by getUsersWithEmail or registerGuest.
    EXPECT_EQ(client->getEmail(), "c@x.ru");
    // The shard code is stored by the enter-type actions only.
    EXPECT_EQ(client->getShardCode(), "s1");
    // Replies to the password actions are not logged.
    EXPECT_TRUE(bus.records("noAdditionalData").empty());
}

TEST_F(AccountRequestTest, MergeAndReenterSendTheClientsOwnCookies) {
    client->setCookieSet({{"account", "OWN-1"}});
    core::Amf accepted;
    accepted["status"].setBool(true);
    reply("enter", accepted);
    reply("mergeAccount", accepted);

    client->enter({{"account", "GIVEN-2"}}, 9, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountEnter) == 1; }));
    // The accepted enter merged the given cookie into the client's set.
    EXPECT_EQ(findCookie(client->getCookieSet(), "account")->value, "GIVEN-2");

    client->reenter();
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountEnter) == 2; }));
    client->mergeAccount("m@x.ru", "PW", "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountLogin) == 1; }));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        const std::string cookie = requests[i].header("cookie");
        EXPECT_NE(cookie.find("account=GIVEN-2;"), std::string::npos) << i;
        EXPECT_NE(cookie.find("Varnok-Platform=desktop;"), std::string::npos) << i;
    }
    EXPECT_EQ(requests[1].formField("uid"), "9");
    EXPECT_EQ(requests[1].target, "/auth.php?action=enter&output=amf");
}

TEST_F(AccountRequestTest, SetCookieSetReplacesThePlatformCookieAndAnnouncesTheDomain) {
    client->setCookieSet({{"varnok-platform", "phone"}, {"user", "U"}});
    const CookieSet& cookies = client->getCookieSet();
    ASSERT_EQ(cookies.size(), 2u);
    const Cookie* platform = findCookie(cookies, "Varnok-Platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->name, "Varnok-Platform");
    EXPECT_EQ(platform->value, "desktop");

    client->setCookieSet({});
    qm::test::drainMainThreadAndBus();
    ASSERT_EQ(bus.count(BusEvent::kCookieDomain), 2u);
    // No stored shard code: the selected one ("s1").
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kCookieDomain)[1].at("domain")), ".127.0.0.1");
    const auto records = bus.records("ScriptClient::setCookieSet");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->getCategory(), 0);
    const std::string message = records[1]->getMessage();
    EXPECT_NE(message.find("user=********\n"), std::string::npos);
    EXPECT_NE(message.find("Varnok-Platform=********\n"), std::string::npos);
    EXPECT_EQ(message.find("desktop"), std::string::npos);

    // A selected code that the list does not hold gives the bare ".".
    core::Amf dir;
    dir["shards"]["en"]["s9"] = shard("s9", "h", "i");
    dir["shardForLang"]["*"].setString("missing");
    deliverDirectory(dir);
    EXPECT_EQ(client->getCookieDomain(), ".");
    EXPECT_EQ(client->getShardNick(), "");
}

TEST_F(AccountRequestTest, UndecodableReplyIsLoggedByLengthAndMaskedPrefix) {
    // Not AMF3: the first byte is no type marker.
    std::string body = "password=hunter2&key=abc&note=";
    body += std::string(100, 'x') + "&token=DEEP-SECRET";
    replyRaw("login", HttpReply::bytes(body));

    client->loginWithEmail("p@x.ru", "pw");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountLogin) == 1; }));
    // The callback still runs, with an empty reply: no status.
    const auto login = eventRecord<LoginEvent::ActionLogin>(BusEvent::kAccountLogin);
    EXPECT_EQ(login->m_fields.count(LoginEvent::ActionLogin::kStatus), 0u);
    EXPECT_EQ(login->m_email, "p@x.ru");

    const auto errors = bus.records("AmfCurlSession::processReceiveBuffer_ ERROR:");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->getCategory(), 1);
    const std::string message = errors[0]->getMessage();
    EXPECT_EQ(message.rfind("length " + std::to_string(body.size()), 0), 0u) << message;
    EXPECT_NE(message.find("password=********"), std::string::npos) << message;
    const std::string log = allLogText();
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    EXPECT_EQ(log.find("DEEP-SECRET"), std::string::npos);
    EXPECT_EQ(log.find("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
              std::string::npos);
}

TEST_F(AccountRequestTest, TransportFailuresBecomeEvent17WithoutAReply) {
    // An HTTP error status.
    replyRaw("getResetPasswordCode", HttpReply::errorPage(500));
    client->getResetPasswordCode("a@x.ru", "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kNetworkFailure) == 1; }));

    // A shard the list does not hold: no host at all.
    client->getResetPasswordCode("a@x.ru", "unknown");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kNetworkFailure) == 2; }));
    const auto records = bus.records("NETWORK_SCRIPT_CLIENT action=getResetPasswordCode");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(
        records[1]->getMessage().rfind("url = https:///auth.php?action=getResetPasswordCode&output=amf\n", 0),
        0u);

    // An empty reply body ends the request without any event.
    replyRaw("login", HttpReply::bytes(""));
    client->loginWithEmail("e@x.ru", "pw");
    ASSERT_TRUE(server->waitForRequests(2));
    pumpBusUntil([] { return false; }, 300ms);

    EXPECT_EQ(bus.count(BusEvent::kAccountNoAdditionalData), 0u);
    EXPECT_EQ(bus.count(BusEvent::kAccountLogin), 0u);
    EXPECT_EQ(bus.count(BusEvent::kNetworkFailure), 2u);
    for (const auto& params : bus.of(BusEvent::kNetworkFailure))
        EXPECT_TRUE(boost::any_cast<std::error_condition>(params.at("error_condition")));
}

TEST_F(AccountRequestTest, RepliesArrivingAfterARestartAreDropped) {
    HttpReply held = qm::test::amfReply([] {
        core::Amf a;
        a["status"].setBool(true);
        a["setCookie[account]"].setString("OLD");
        return a;
    }());
    held.waitForRelease = true;
    replyRaw("login", held);
    HttpReply failing = HttpReply::errorPage(500);
    failing.waitForRelease = true;
    replyRaw("changePassword", failing);

    client->loginWithEmail("old@x.ru", "pw");
    client->changePassword("a", "b", "s1");
    ASSERT_TRUE(server->waitForRequests(2));

    // The world restarts: a new client with empty state.
    ScriptClient::destroyInstance();
    ScriptClient* fresh = ScriptClient::getInstance();
    EXPECT_EQ(fresh->getEmail(), "");

    server->release();
    ASSERT_TRUE(
        pumpBusUntil([&] { return bus.records("ScriptClient").size() >= 1 && server->inFlight() == 0; }));
    pumpBusUntil([] { return false; }, 300ms);
    EXPECT_EQ(bus.count(BusEvent::kAccountLogin), 0u);
    EXPECT_EQ(bus.count(BusEvent::kNetworkFailure), 0u);
    EXPECT_EQ(bus.count(BusEvent::kAccountNoAdditionalData), 0u);
    EXPECT_EQ(fresh->getEmail(), "");

    // The new client's own requests are answered as usual.
    core::Amf ok;
    ok["status"].setBool(true);
    reply("login", ok);
    fresh->loginWithEmail("new@x.ru", "pw");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountLogin) == 1; }));
    EXPECT_EQ(eventRecord<LoginEvent::ActionLogin>(BusEvent::kAccountLogin)->m_email, "new@x.ru");
}

TEST_F(AccountRequestTest, TwoRequestsInFlightReachTheirOwnCallbacks) {
    HttpReply slow = qm::test::amfReply([] {
        core::Amf a;
        a["status"].setBool(true);
        a["email"].setString("slow@x.ru");
        return a;
    }());
    slow.waitForRelease = true;
    replyRaw("login", slow);
    core::Amf fast;
    fast["status"].setBool(true);
    reply("getResetPasswordCode", fast);

    client->loginWithEmail("p@x.ru", "pw");
    client->getResetPasswordCode("p@x.ru", "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountNoAdditionalData) == 1; }));
    EXPECT_EQ(bus.count(BusEvent::kAccountLogin), 0u);
    server->release();
    ASSERT_TRUE(pumpBusUntil([&] { return bus.count(BusEvent::kAccountLogin) == 1; }));
    EXPECT_EQ(eventRecord<LoginEvent::ActionLogin>(BusEvent::kAccountLogin)->m_email, "slow@x.ru");
    EXPECT_TRUE(eventRecord<LoginEvent::ActionNoAdditionalData>(BusEvent::kAccountNoAdditionalData)
                    ->m_fields.getBool(0));
}
