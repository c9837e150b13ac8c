// The double against slow, silent and careless clients (each closed within its stage's deadline
// while others are served), against log forgery and overlong log lines, and its store: one file
// per account, stale temporary files removed at start, and commands and account actions that
// change nothing when their save fails.

#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "devserver/server/StateDatabase.h"

#include "devserver/content/WorldFacts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using qm::test::command;
using qm::test::DevServerProcess;
using qm::test::enterCommand;
using qm::test::FramedClient;
using qm::test::request;
using qm::test::TlsClient;
using qm::test::urlEncode;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class ClientLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.stderrText(); }
    void TearDown() override {
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }
    core::Amf authAmf(const std::string& action, const std::string& form, const std::string& cookie = {}) {
        return request(server.baseUrl() + "/auth.php?action=" + action + "&output=amf", server.caFile(), form,
                       cookie)
            .amf();
    }
    bool loginWorks() {
        return authAmf("login", "email=calm@example.ru&password=secret77").get("status").toBool();
    }
    /// A new account with one character; the createUser reply (an entry key included).
    core::Amf newCharacter(const std::string& email, const std::string& nick, std::string* cookie) {
        qm::test::PeerPlayer peer(server);
        const bool made = peer.signUp(email, nick, 2, "secret77");
        *cookie = peer.accountCookie();
        return made ? peer.createdReply() : peer.lastError();
    }
    DevServerProcess server;
};

/// Sends `prefix` at once, then one byte of `bytes` every `pause` over TLS until the server ends
/// the connection; the seconds from the start to the failed send (a large value when it never
/// ends).
double dripOverTls(int port, const std::string& caFile, const std::string& prefix, const std::string& bytes,
                   std::chrono::milliseconds pause) {
    TlsClient c(port, caFile);
    if (!c.ok()) return -1;
    const auto start = Clock::now();
    if (!prefix.empty() && !c.send(prefix)) return secondsSince(start);
    for (std::size_t i = 0; secondsSince(start) < 30; ++i) {
        if (!c.send(std::string(1, bytes[i % bytes.size()]))) return secondsSince(start);
        std::this_thread::sleep_for(pause);
    }
    return 1000;
}

}  // namespace

// Each slow or silent client is closed within its stage's deadline (with one log line naming
// the stage) while a normal login is served meanwhile.
TEST_F(ClientLimitsTest, SlowAndSilentClientsAreClosedWithinTheirDeadlinesAsRows) {
    std::string cookie;
    ASSERT_TRUE(authAmf("createAccount", "email=calm@example.ru&password=secret77").get("status").toBool());
    const int https = server.httpsPort();
    const int tcp = server.tcpPort();
    const std::string ca = server.caFile();
    // Silent plain sockets: the seconds until the server closes them.
    auto silent = [](int port) {
        FramedClient c(port);
        const auto start = Clock::now();
        return c.closedByPeer(30s) ? secondsSince(start) : 1000.0;
    };
    const struct Row {
        const char* name;
        std::function<double()> act;
        double deadline;  // seconds
        const char* logText;
    } rows[] = {
        {"silent on the HTTPS port", [&] { return silent(https); }, 5, "too slow (TLS handshake)"},
        {"silent on the game port", [&] { return silent(tcp); }, 5, "first frame too slow"},
        {"silent after the handshake",
         [&] {
             TlsClient c(https, ca);
             const auto start = Clock::now();
             c.readToEnd();
             return secondsSince(start);
         },
         5, "too slow (request line)"},
        {"header block a byte at a time",
         [&] { return dripOverTls(https, ca, "", "GET / HTTP/1.1\r\nX-Slow: aaaaaaaa", 300ms); }, 10,
         "too slow (header block)"},
        {"body a byte at a time",
         [&] {
             return dripOverTls(https, ca, "POST /auth.php HTTP/1.1\r\nContent-Length: 900\r\n\r\n",
                                "email=a", 200ms);
         },
         5, "too slow (body)"},
    };
    std::vector<std::future<double>> running;
    for (const Row& row : rows) running.push_back(std::async(std::launch::async, row.act));
    // Served while they drip.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(loginWorks());
    for (std::size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const double closedAfter = running[i].get();
        // Well before the old 120 s idle clock; the margin leaves room for a loaded machine.
        EXPECT_GE(closedAfter, rows[i].deadline - 2.5);
        EXPECT_LE(closedAfter, rows[i].deadline + 10);
        EXPECT_TRUE(server.waitForLine(rows[i].logText, 0, 1s)) << rows[i].logText;
    }
    EXPECT_TRUE(loginWorks());
}

// As many silent connections as the double takes hold the slots only until their deadline.
TEST_F(ClientLimitsTest, SilentConnectionsOnEverySlotLockNobodyOutForLong) {
    ASSERT_TRUE(authAmf("createAccount", "email=calm@example.ru&password=secret77").get("status").toBool());
    std::vector<std::unique_ptr<FramedClient>> https, tcp;
    for (int i = 0; i < 64; ++i) {
        https.push_back(std::make_unique<FramedClient>(server.httpsPort()));
        tcp.push_back(std::make_unique<FramedClient>(server.tcpPort()));
    }
    const auto start = Clock::now();
    // Each port frees its slots on its own: a login served says nothing of the game port.
    auto pingWorks = [this] {
        FramedClient game(server.tcpPort());
        core::Amf ping(core::AmfKind::Array);
        ping["cmd"] = "ping";
        return game.send(ping) && game.receive().has_value();
    };
    const struct {
        const char* name;
        std::function<bool()> works;
    } ports[] = {{"HTTPS", [this] { return loginWorks(); }}, {"game", pingWorks}};
    for (const auto& port : ports) {
        SCOPED_TRACE(port.name);
        bool served = false;
        while (!served && secondsSince(start) < 30) {
            served = port.works();
            if (!served) std::this_thread::sleep_for(100ms);
        }
        EXPECT_TRUE(served);
        EXPECT_LT(secondsSince(start), 20);  // the deadlines, not the 120 s idle clock, free the slots
    }
}

// "Connection: close" and HTTP/1.0 without keep-alive end the connection after the reply; HTTP/1.0
// with keep-alive and plain HTTP/1.1 keep it for the next request.
TEST_F(ClientLimitsTest, ConnectionCloseAndHttp10AreHonouredAsRows) {
    const struct {
        const char* name;
        std::string version;
        std::string header;
        bool closes;
    } rows[] = {
        {"1.1 with close", "HTTP/1.1", "Connection: close\r\n", true},
        {"1.1 with close among tokens", "HTTP/1.1", "Connection: TE, Close\r\n", true},
        {"1.0 plain", "HTTP/1.0", "", true},
        {"1.0 with keep-alive", "HTTP/1.0", "Connection: keep-alive\r\n", false},
        {"1.1 plain", "HTTP/1.1", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TlsClient c(server.httpsPort(), server.caFile());
        ASSERT_TRUE(c.ok());
        const std::string get = "GET /shared/data/crossshard.amf " + row.version + "\r\nHost: 127.0.0.1\r\n" +
                                row.header + "\r\n";
        ASSERT_TRUE(c.send(get));
        const auto start = Clock::now();
        if (row.closes) {
            const std::string all = c.readToEnd();
            EXPECT_EQ(all.rfind("HTTP/1.1 200", 0), 0u) << all.substr(0, 200);
            EXPECT_NE(all.find("Connection: close\r\n"), std::string::npos);
            EXPECT_LT(secondsSince(start), 3);
        } else {
            const std::string reply = c.readReply();
            EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u);
            EXPECT_EQ(reply.find("Connection: close"), std::string::npos);
            if (row.version == "HTTP/1.0") {
                EXPECT_NE(reply.find("Connection: keep-alive\r\n"), std::string::npos);
            }
            ASSERT_TRUE(c.send(get));
            EXPECT_EQ(c.readReply().rfind("HTTP/1.1 200", 0), 0u);
        }
    }
}

// A "seq" with line breaks or of 100 KB gives one short printable log line.
TEST_F(ClientLimitsTest, OutsideTextInTheLogIsOnePrintableShortLine) {
    const struct {
        const char* name;
        core::Amf seq;
    } rows[] = {
        {"forged lines", core::Amf("1 ok (tcp#1)\nauth login ok form x\nstopping\r\nready")},
        {"100 KB", core::Amf(std::string(100 * 1024, '7'))},
        {"C1 and separators", core::Amf(std::string("a\xc2\x85"
                                                    "b\xe2\x80\xa8"
                                                    "c\x1b[2J"))},
        {"broken UTF-8", core::Amf(std::string("\xff\xfe\xd0"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t from = server.lines().size();
        FramedClient c(server.tcpPort());
        core::Amf ping = command("storeCustomData", 0);
        ping["seq"] = row.seq;
        ASSERT_TRUE(c.send(ping));
        ASSERT_TRUE(c.receive().has_value());
        ASSERT_TRUE(server.waitForLine("cmd storeCustomData seq ", from));
        const auto lines = server.lines();
        std::size_t found = 0;
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_LE(line.size(), 200u);
            for (unsigned char ch : line) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << line;
            EXPECT_EQ(line.find("\xc2\x85"), std::string::npos);
            EXPECT_EQ(line.find("\xe2\x80\xa8"), std::string::npos);
            EXPECT_NE(line, "stopping");
            EXPECT_NE(line.rfind("auth login", 0), 0u) << line;
            if (line.rfind("cmd storeCustomData seq ", 0) == 0) ++found;
        }
        EXPECT_EQ(found, 1u);
    }
}

// A request whose Cookie header holds many names still logs one line of at most 1 KiB, cut with
// "…"; the names come first, never the values.
TEST_F(ClientLimitsTest, ALogLineIsBoundedWhateverTheRequestCarries) {
    std::string cookies;
    for (int i = 0; i < 1500; ++i) cookies += (i ? "; " : "") + std::string("n") + std::to_string(i) + "=v";
    ASSERT_GT(cookies.size(), 10000u);
    const std::size_t from = server.lines().size();
    EXPECT_FALSE(authAmf("getUsers", "", cookies).get("status").toBool());
    ASSERT_TRUE(server.waitForLine("auth getUsers refused", from));
    for (const std::string& line : server.lines()) {
        EXPECT_LE(line.size(), 1024u) << line.substr(0, 80);
        if (line.rfind("auth getUsers", 0) != 0) continue;
        EXPECT_EQ(line.substr(line.size() - 3), "…");
        EXPECT_NE(line.find("cookies n0,n1,n2"), std::string::npos) << line.substr(0, 200);
        EXPECT_EQ(line.find("=v"), std::string::npos);
    }
}

// The store is one owner-only database in the owner-only data folder; a kill -9 loses nothing
// acknowledged.
TEST_F(ClientLimitsTest, TheStoreIsAnOwnerOnlyDatabaseThatOutlivesAKill) {
    std::string cookie;
    const core::Amf created = newCharacter("files@example.ru", "Писарь", &cookie);
    ASSERT_TRUE(created.get("status").toBool());
    const std::string database = server.dataDir() + "/" + qm::devserver::StateDatabase::kFileName;
    struct stat st;
    ASSERT_EQ(::stat(database.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(server.dataDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    server.kill();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf login = authAmf("login", "email=files@example.ru&password=secret77");
    ASSERT_TRUE(login.get("status").toBool());
    EXPECT_EQ(login.get("users").get(created.get("cid").toString()).get("nick").toString(), "Писарь");
}

// A command or account action whose save fails changes nothing: the reply reports the failure,
// no event follows, and the next one runs as if the failed one never had; the other accounts'
// actions are not held up by the unwritable file.
TEST_F(ClientLimitsTest, ACommandWhoseSaveFailsLeavesEverythingAsItWas) {
    std::string cookie;
    const core::Amf created = newCharacter("undo@example.ru", "Откат", &cookie);
    FramedClient c(server.tcpPort());
    ASSERT_TRUE(c.send(enterCommand(created)));
    ASSERT_TRUE(c.receive().has_value());
    ASSERT_TRUE(c.receive().has_value());
    ASSERT_TRUE(c.receive().has_value());  // the location's roaming bots
    ASSERT_TRUE(c.receive().has_value());  // the items lying there
    ASSERT_TRUE(c.receive().has_value());  // the active game events
    auto buy = [](int seq, int offer, int count) {
        core::Amf cmd = command("processStore", seq);
        cmd["npcId"] = 2;
        core::Amf line(core::AmfKind::Array);
        line["npcItemId"] = offer;
        line["cnt"] = count;
        cmd["npcItems"].append(line);
        return cmd;
    };
    // The database refuses every write of the account's row.
    qm::test::RefusedRow blocker(server.dataDir(), "accounts", "id", 1);
    core::Amf store = command("storeCustomData", 3);
    store["key"] = "k";
    store["val"] = "v";
    const struct {
        const char* name;
        core::Amf cmd;
    } failing[] = {
        {"purchase", buy(2, 1, 3)},
        {"custom data", store},
        {"auto-use",
         [] {
             core::Amf a = command("setAutoUse", 4);
             a["itemTplId"] = qm::devcontent::kPotionItemTpl;
             return a;
         }()},
    };
    for (const auto& row : failing) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(c.send(row.cmd));
        const auto reply = c.receive();
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->get("status").toBool());
        EXPECT_EQ(reply->get("error").toString(), "Не удалось сохранить данные сервера разработки");
        EXPECT_FALSE(reply->hasKey("npcItems"));
        // No event: the next message is the ping's answer.
        core::Amf ping(core::AmfKind::Array);
        ping["cmd"] = "ping";
        ASSERT_TRUE(c.send(ping));
        const auto next = c.receive();
        ASSERT_TRUE(next);
        EXPECT_FALSE(next->hasKey("events")) << "an event of the failed command was sent";
    }

    // The account endpoint likewise: the first account's new character is refused and not kept;
    // another account's sign-up is answered and stored, as only the accounts an action changes
    // are written.
    const core::Amf second =
        authAmf("createUser", "nick=" + urlEncode("Второй") + "&kind=1&gender=1", cookie);
    EXPECT_FALSE(second.get("status").toBool());
    EXPECT_EQ(second.get("error").toString(), "Не удалось сохранить данные сервера разработки");
    const core::Amf other = authAmf("createAccount", "email=other%40example.ru&password=secret77");
    EXPECT_TRUE(other.get("status").toBool()) << other.get("error").toString();
    qm::test::DatabaseView view(server.dataDir());
    EXPECT_FALSE(view.row("accounts", "id", 2).empty());
    // A sign-up whose own row the database refuses leaves no account: the e-mail is free afterwards.
    {
        qm::test::RefusedRow third(server.dataDir(), "accounts", "id", 3);
        const core::Amf refused = authAmf("createAccount", "email=third%40example.ru&password=secret77");
        EXPECT_FALSE(refused.get("status").toBool());
        EXPECT_EQ(refused.get("error").toString(), "Не удалось сохранить данные сервера разработки");
    }
    EXPECT_TRUE(view.row("accounts", "id", 3).empty());
    EXPECT_TRUE(
        authAmf("createAccount", "email=third%40example.ru&password=secret77").get("status").toBool());
    EXPECT_FALSE(view.row("accounts", "id", 3).empty());

    blocker.release();
    // The refused character is not listed, and its name is free.
    const core::Amf users = authAmf("getUsers", "", cookie);
    ASSERT_TRUE(users.get("status").toBool());
    EXPECT_EQ(users.get("users").members().size(), 1u);
    EXPECT_TRUE(users.get("users").hasKey(created.get("cid").toString()));
    EXPECT_TRUE(authAmf("createUser", "nick=" + urlEncode("Второй") + "&kind=1&gender=1",
                        "account=" + other.get("setCookie[account]").toString())
                    .get("status")
                    .toBool());

    // The next purchase sees the money, the bag and the purchase count as before the failures.
    ASSERT_TRUE(c.send(buy(5, 1, 2)));
    const auto reply = c.receive();
    ASSERT_TRUE(reply && reply->get("status").toBool());
    EXPECT_EQ(reply->get("npcItemGroups").get("1").toInt(), 2);
    const auto notice = c.receive();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->get("events").get(0).get("money").get("1").toInt(), 1000 - 20);
    EXPECT_EQ(notice->get("events").size(), 3);

    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    FramedClient again(server.tcpPort());
    ASSERT_TRUE(again.send(enterCommand(entered)));
    ASSERT_TRUE(again.receive().has_value());
    const auto info = again.receive();
    ASSERT_TRUE(info);
    const core::Amf& user = info->get("events").get(0);
    EXPECT_EQ(user.get("money").get("1").toInt(), 1000 - 20);
    EXPECT_FALSE(user.get("customData").hasKey("k"));
    EXPECT_TRUE(user.get("autoUseItemTpls").members().empty());
    EXPECT_EQ(user.get("npcItemGroups").get("1").toInt(), 2);
    int bagged = 0;
    for (const auto& [id, item] : user.get("items").members())
        if (item.get("place").toString() == "bag") ++bagged;
    EXPECT_EQ(bagged, 2);
}

// A data folder of an earlier version, here its single "accounts.amf", is read into the database
// at the first start and moved aside: accounts, characters and cookies stay, and new ids follow the
// old counters, after a restart too.
TEST_F(ClientLimitsTest, AnEarlierSingleStoreFileIsReadIntoTheDatabase) {
    std::string cookie;
    const core::Amf created = newCharacter("old@example.ru", "Старожил", &cookie);
    ASSERT_TRUE(created.get("status").toBool());
    const int uid = created.get("cid").toInt();
    ASSERT_EQ(server.stop(), 0);
    core::Amf account;
    core::Amf character;
    {
        qm::test::DatabaseView view(server.dataDir());
        const std::string a = view.row("accounts", "id", 1);
        const std::string c = view.row("characters", "uid", uid);
        ASSERT_GT(account.decode(a.data(), static_cast<int>(a.size())), 0);
        ASSERT_GT(character.decode(c.data(), static_cast<int>(c.size())), 0);
    }
    core::Amf legacy(core::AmfKind::Array);
    legacy["nextAccount"] = 5;
    legacy["nextUid"] = 2001;
    legacy["accounts"]["1"] = account.get("account");
    legacy["characters"][std::to_string(uid)] = character;
    for (const char* tokens : {"accountCookies", "userCookies", "resetCodes"}) legacy[tokens] = account.get(tokens);
    for (const char* suffix : {"", "-wal", "-shm"})
        ::unlink((server.dataDir() + "/" + qm::devserver::StateDatabase::kFileName + suffix).c_str());
    ASSERT_TRUE(legacy.saveToFile(server.dataDir() + "/accounts.amf"));

    ASSERT_TRUE(server.start()) << server.stderrText();
    struct stat st;
    EXPECT_NE(::stat((server.dataDir() + "/accounts.amf").c_str(), &st), 0);
    EXPECT_EQ(::stat((server.dataDir() + "/accounts.amf.imported").c_str(), &st), 0);
    const core::Amf users = authAmf("login", "email=old@example.ru&password=secret77");
    ASSERT_TRUE(users.get("status").toBool());
    EXPECT_EQ(users.get("users").get(std::to_string(uid)).get("nick").toString(), "Старожил");
    // The account cookie of before still works; new ids continue the old counters.
    EXPECT_TRUE(authAmf("enter", "", cookie).get("status").toBool());
    ASSERT_EQ(server.stop(), 0);
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf next = newCharacter("new@example.ru", "Новичок", &cookie);
    EXPECT_EQ(next.get("cid").toInt(), 2001);
    EXPECT_FALSE(qm::test::DatabaseView(server.dataDir()).row("accounts", "id", 5).empty());
}
