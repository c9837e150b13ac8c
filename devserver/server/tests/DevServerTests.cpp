// The double, against the executable: command line, accounts, storage, TLS, the game protocol
// over TCP and the HTTPS channel.

#include "devserver/server/tests/DevServerTestSupport.h"

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/StateDatabase.h"
#include "protocol/account/LoginRecords.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using namespace std::chrono_literals;
using qm::test::DevServerProcess;
using qm::test::HttpResult;
using qm::test::request;
using qm::test::runToExit;
using qm::test::TlsClient;
using qm::test::urlEncode;

namespace {

// A file that cannot be opened gives an empty string and no error, so a caller that searches the
// text for something unwanted must first make sure it is not empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using qm::test::command;
using qm::test::enterCommand;

/// A started server with helpers for account requests.
class DevServerTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The arguments are asked for now
    // and not in a constructor, so that the override of a derived fixture is the one called.
    void SetUp() override { ASSERT_TRUE(server.start(startArgs())) << server.stderrText(); }
    // A server that never started is not stopped again; one still running must end with exit code
    // 0.
    void TearDown() override {
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }
    // Derived fixtures override this to add options, and may prepare files in it, because it runs
    // just before the start.
    virtual std::vector<std::string> startArgs() { return {}; }

    // The cookie is the complete header value, such as "account=...", and the form must already be
    // URL-encoded.
    HttpResult auth(const std::string& action, const std::string& form, const std::string& cookie = {}) {
        return request(server.baseUrl() + "/auth.php?action=" + action + "&output=amf", server.caFile(), form,
                       cookie);
    }
    core::Amf authAmf(const std::string& action, const std::string& form, const std::string& cookie = {}) {
        return auth(action, form, cookie).amf();
    }
    /// A new e-mail account with one character; the enter-type reply of createUser.
    core::Amf newCharacter(const std::string& email, const std::string& nick,
                           std::string* accountCookie = nullptr) {
        const core::Amf acc = authAmf("createAccount", "email=" + urlEncode(email) + "&password=secret77");
        // The brackets are part of one member name, not a nested lookup. The cookie arrives inside
        // the AMF reply, so the helper has to put it into the next request by hand.
        const std::string cookie = acc.get("setCookie[account]").toString();
        // The pointer may be null when the test needs no further request for the account.
        if (accountCookie) *accountCookie = cookie;
        return authAmf("createUser", "nick=" + urlEncode(nick) + "&kind=1&gender=2", "account=" + cookie);
    }
    /// A fresh entry key of the account's character (the "enter" action).
    core::Amf enterReply(const std::string& accountCookie) {
        // No uid is sent, which is enough while the account has a single character.
        return authAmf("enter", "", "account=" + accountCookie);
    }

    // Each test gets its own fixture object and so its own server process, and no accounts carry
    // over between tests.
    DevServerProcess server;
};

}  // namespace

// One server runs through the whole table, so that the rows about ports in use have real ports to
// collide with, and its data folder is occupied for the last check.
TEST(DevServerCommandLine, BadOptionsPortsAndFoldersExitWithCodeTwo) {
    qm::test::TempDir scratch;
    DevServerProcess running;
    ASSERT_TRUE(running.start()) << running.stderrText();
    // An ordinary file, used as the data folder in one row.
    const std::string aFile = scratch.file("plain-file");
    std::ofstream(aFile) << "x";
    // The number rows cover more than plain text: 84x3 and 1.5 begin with valid digits and must
    // still be refused, and 70000 lies above 65535, the highest port.
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"unknown option", {"--data=" + scratch.path(), "--verbose=1"}},
        {"option without a value", {"--data=" + scratch.path(), "--lang"}},
        {"unknown language", {"--data=" + scratch.path(), "--lang=fr"}},
        {"port not a number", {"--data=" + scratch.path(), "--https_port=84x3"}},
        {"port too large", {"--data=" + scratch.path(), "--tcp_port=70000"}},
        {"negative poll hold", {"--data=" + scratch.path(), "--poll_hold=-1"}},
        {"https port in use",
         {"--data=" + scratch.path(), "--https_port=" + std::to_string(running.httpsPort())}},
        {"tcp port in use", {"--data=" + scratch.path(), "--tcp_port=" + std::to_string(running.tcpPort())}},
        {"data folder is a file", {"--data=" + aFile}},
        {"content folder missing", {"--data=" + scratch.path(), "--content=" + scratch.file("none")}},
        {"empty shard code", {"--data=" + scratch.path(), "--shard_code="}},
        {"shard code with a slash", {"--data=" + scratch.path(), "--shard_code=a/b"}},
        {"shard code with a blank", {"--data=" + scratch.path(), "--shard_code=a b"}},
        {"empty hold path", {"--data=" + scratch.path(), "--hold="}},
        {"guest limit with a value", {"--data=" + scratch.path(), "--guest_exceeded=1"}},
        {"bag size zero", {"--data=" + scratch.path(), "--bag_size=0"}},
        {"bag size not a number", {"--data=" + scratch.path(), "--bag_size=big"}},
        {"negative results delay", {"--data=" + scratch.path(), "--results_delay=-1"}},
        {"results delay not a number", {"--data=" + scratch.path(), "--results_delay=1.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        // The helper gives 127 when the executable cannot be run and -1 when a signal ended it, so
        // a 2 is the program's own exit code. Each run overwrites the same stderr file in the
        // scratch folder, so the rows must run one after another.
        EXPECT_EQ(runToExit(c.args, &err, scratch.path()), 2);
        EXPECT_NE(err.find("quillmoor-devserver: "), std::string::npos) << err;
    }
    // A second double on the running one's data folder: refused with the folder named, and the
    // first one's store untouched.
    std::string err;
    EXPECT_EQ(runToExit({"--data=" + running.dataDir()}, &err, scratch.path()), 2);
    EXPECT_NE(err.find("quillmoor-devserver: the data folder " + running.dataDir() + " is in use"),
              std::string::npos)
        << err;
    // The first server must still answer after the second one was turned away.
    EXPECT_EQ(request(running.baseUrl() + "/shared/data/crossshard.amf", running.caFile()).status, 200);
    EXPECT_EQ(running.stop(), 0) << running.stderrText();
    // Once it has stopped, the folder is free.
    ASSERT_TRUE(running.start()) << running.stderrText();
    EXPECT_EQ(running.stop(), 0) << running.stderrText();
}

TEST_F(DevServerTest, StartLinesFolderModesAndShardDirectory) {
    const std::string p = std::to_string(server.httpsPort());
    EXPECT_EQ(server.clientLine(), "--game_domain=127.0.0.1:" + p + " --ca_file=" + server.caFile());
    EXPECT_EQ(server.caFile(), server.dataDir() + "/ca/ca.pem");
    struct stat st;
    for (const char* key : {"/ca/ca.key", "/ca/server.key"}) {
        ASSERT_EQ(::stat((server.dataDir() + key).c_str(), &st), 0) << key;
        // The mask removes the file type bits and leaves the permissions; 0600 lets only the owner
        // read and write the private keys.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << key;
    }
    // The server certificate names 127.0.0.1 and localhost, issued by the printed CA.
    EXPECT_EQ(request("https://localhost:" + p + "/shared/data/crossshard.amf", server.caFile()).status, 200);

    const HttpResult dir = request(server.baseUrl() + "/shared/data/crossshard.amf", server.caFile());
    ASSERT_EQ(dir.status, 200);
    const core::Amf v = dir.amf();
    EXPECT_EQ(v.get("shardForLang").get("*").toString(), "local");
    for (const char* lang : {"en", "de", "ru", "ja", "ko"}) {
        // The directory is keyed by language and then by shard code, so the code appears both as a
        // key and as a member of the entry.
        const core::Amf& shard = v.get("shards").get(lang).get("local");
        EXPECT_EQ(shard.get("code").toString(), "local") << lang;
        EXPECT_EQ(shard.get("game_domain").toString(), "127.0.0.1:" + p);
        EXPECT_EQ(shard.get("info_domain").toString(), "127.0.0.1:" + p);
        EXPECT_EQ(shard.get("langs").toInt(), 31);
    }
    // Anything else outside the content folder is 404.
    EXPECT_EQ(request(server.baseUrl() + "/nothing/here.amf", server.caFile()).status, 404);
}

// Each row is fetched as a GET or a POST. Rows that expect a page must find their own path in the
// HTML; the others need only the right status.
TEST_F(DevServerTest, EverySiteAddressTheWorldHandsOutShowsAPage) {
    struct Case {
        const char* target;
        bool post;
        long status;
        const char* shows;  // in the page; empty: not a page
    };
    // The expected text is the path without its query: /fight.php?id=fight-7 must show /fight.php.
    // In the markup row %3C and %3E are first decoded to angle brackets and then written as &lt;
    // and &gt;, which needs both steps in that order.
    const Case cases[] = {
        {"/forum/index.html", false, 200, "/forum/index.html"},
        {"/ratings/index.html", false, 200, "/ratings/index.html"},
        {"/info/profile.html", false, 200, "/info/profile.html"},
        {"/help/levels", false, 200, "/help/levels"},
        {"/fight.php?id=fight-7", false, 200, "/fight.php"},
        {"/clanwar.php?id=3", false, 200, "/clanwar.php"},
        {"/game/user.php?nick=%D0%93%D0%BE%D1%81%D1%82%D1%8C", false, 200, "/game/user.php"},
        // Markup in the address is shown as text.
        {"/%3Cscript%3Ex%3C/script%3E.html", false, 200, "/&lt;script&gt;x&lt;/script&gt;.html"},
        // Not pages: other files, a way out of the folder, a form sent to a page.
        {"/nothing/here.amf", false, 404, ""},
        {"/%2e%2e/secret.html", false, 404, ""},
        {"/forum/index.html", true, 404, ""},
        {"/game/user.php", true, 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.post ? "POST " : "GET ") + c.target);
        // Passing a form body is what makes the request a POST.
        const HttpResult r = c.post ? request(server.baseUrl() + c.target, server.caFile(), std::string("a=1"))
                                    : request(server.baseUrl() + c.target, server.caFile());
        EXPECT_EQ(r.status, c.status);
        // Rows with an empty text expect 404 and have no page to look into.
        if (*c.shows == 0) continue;
        EXPECT_NE(r.headers.find("text/html"), std::string::npos) << r.headers;
        EXPECT_NE(r.body.find(c.shows), std::string::npos) << r.body;
        // Checked on every page, so that markup from an address cannot appear unescaped beside its
        // escaped form.
        EXPECT_EQ(r.body.find("<script>"), std::string::npos) << r.body;
    }
}

// The rows are one story told to one server, not independent cases: each relies on the accounts,
// cookies and passwords left by those before it. A new row must fit the state at its place, and
// one that changes a password or ends a session affects all rows after it.
TEST_F(DevServerTest, AccountActionsAsATable) {
    using namespace qm::devserver::text;
    std::map<std::string, std::string> cookies;  // saved under the row's name
    std::string firstUid;
    // The error for an unknown action ends with the action's name.
    const std::string unsupported = std::string(kUnsupportedAction) + "adminEnter";
    struct Row {
        const char* name;
        std::string action;
        // A function and not a string, because the table is built before the first request, while
        // some forms need the character's uid or the reset code that earlier rows obtain.
        std::function<std::string()> form;
        std::string cookie;  // "account=<saved row>" style: the row name whose cookies are sent
        bool status;
        std::string error;
        bool accountCookie;
        bool userCookie;
        std::function<void(const core::Amf&)> check;
    };
    // Wraps a text known in advance into the function that a row expects; the text is copied into
    // it.
    auto fixed = [](std::string f) { return [f] { return f; }; };
    auto outboxCode = [&] {
        const std::string box = readFile(server.dataDir() + "/outbox.log");
        // The search runs from the end, so the newest message to this address is used if there are
        // several.
        const std::size_t line = box.rfind("reg@example.ru ");
        return box.substr(line + 15, box.find('\n', line) - line - 15);
    };
    std::string code;
    // The first row sends blanks and capitals around the address and expects it trimmed and in
    // lower case, which is why the second row finds it taken. The code request for an unknown
    // address succeeds like the one for a known address. The code works once: its second use is
    // refused, and so are the session and the password from before the reset.
    const std::vector<Row> rows = {
        {"register", "createAccount", fixed("email=%20Reg@Example.ru%20&password=first-pass"), "", true, "",
         true, false, [](const core::Amf& r) { EXPECT_EQ(r.get("email").toString(), "reg@example.ru"); }},
        {"register again in other case", "createAccount", fixed("email=REG@example.RU&password=other-pass"),
         "", false, kEmailTaken, false, false, nullptr},
        {"bad e-mail", "createAccount", fixed("email=no-at-sign&password=first-pass"), "", false, kBadEmail,
         false, false, nullptr},
        {"short password", "createAccount", fixed("email=x@example.ru&password=12345"), "", false,
         kBadPassword, false, false, nullptr},
        {"login", "login", fixed("email=reg@example.ru&password=first-pass"), "", true, "", true, false,
         [](const core::Amf& r) { EXPECT_TRUE(r.get("users").members().empty()); }},
        {"login with a wrong password", "login", fixed("email=reg@example.ru&password=wrong-pass"), "", false,
         kBadCredentials, false, false, nullptr},
        {"createUser without a cookie", "createUser", fixed("nick=Strannik&kind=1&gender=1"), "", false,
         kNoSession, false, false, nullptr},
        {"enter without a character", "enter", fixed(""), "register", false, kNoCharacter, false, false,
         nullptr},
        {"createUser with a bad kind", "createUser", fixed("nick=Strannik&kind=3&gender=1"), "register",
         false, kBadKind, false, false, nullptr},
        {"createUser with a short nick", "createUser", fixed("nick=ab&kind=1&gender=1"), "register", false,
         kBadNick, false, false, nullptr},
        {"createUser", "createUser", fixed("nick=" + urlEncode("Странник 7") + "&kind=1&gender=1"),
         "register", true, "", false, true,
         [&](const core::Amf& r) {
             // Kept for the later rows, which try to enter this character from another account and
             // look it up in the users list.
             firstUid = r.get("cid").toString();
             EXPECT_EQ(r.get("host").toString(), "127.0.0.1");
             EXPECT_EQ(r.get("port").toInt(), server.tcpPort());
             // Only the beginning is compared here and for the config address below; the part that
             // follows is left open.
             EXPECT_EQ(r.get("http").toString().rfind(server.baseUrl() + "/game/", 0), 0u);
             EXPECT_EQ(r.get("game_domain").toString(), server.baseUrl() + "/");
             EXPECT_EQ(r.get("config").toString().rfind("ru/Config.amf?ux=", 0), 0u);
             EXPECT_EQ(r.get("lang").toString(), "ru");
             EXPECT_EQ(r.get("env").toInt(), 1);
             EXPECT_FALSE(r.get("key").toString().empty());
             EXPECT_EQ(r.get("email").toString(), "reg@example.ru");
         }},
        {"second account", "createAccount", fixed("email=two@example.ru&password=second-pass"), "", true, "",
         true, false, nullptr},
        {"createUser with a taken nick in other case", "createUser",
         fixed("nick=" + urlEncode("СТРАННИК 7") + "&kind=2&gender=2"), "second account", false, kNickTaken,
         false, false, nullptr},
        {"enter with another account's uid", "enter", [&] { return "uid=" + firstUid; }, "second account",
         false, kForeignCharacter, false, false, nullptr},
        {"getUsers by password", "getUsers", fixed("email=reg@example.ru&password=first-pass"), "", true, "",
         true, false,
         [&](const core::Amf& r) {
             // The list is keyed by uid as text, and that uid equals the cid createUser returned.
             const core::Amf& u = r.get("users").get(firstUid);
             EXPECT_EQ(u.get("nick").toString(), "Странник 7");
             EXPECT_EQ(u.get("uid").toString(), firstUid);
             EXPECT_EQ(u.get("shard").toString(), "local");
             EXPECT_EQ(u.get("kind").toInt(), 1);
         }},
        {"getUsers by cookie", "getUsers", fixed(""), "register", true, "", false, false,
         [&](const core::Amf& r) { EXPECT_TRUE(r.get("users").hasKey(firstUid)); }},
        {"enter by the only character", "enter", fixed(""), "register", true, "", false, true,
         [&](const core::Amf& r) { EXPECT_EQ(r.get("cid").toString(), firstUid); }},
        {"reset code asked", "getResetPasswordCode", fixed("email=Reg@example.ru"), "", true, "", false,
         false, [&](const core::Amf&) { code = outboxCode(); }},
        {"reset code for nobody", "getResetPasswordCode", fixed("email=nobody@example.ru"), "", true, "",
         false, false, nullptr},
        {"wrong reset code", "confirmResetPasswordCode", fixed("resetCode=0000&newPassword=reset-pass"), "",
         false, kBadResetCode, false, false, nullptr},
        {"reset code used", "confirmResetPasswordCode",
         [&] { return "resetCode=" + code + "&newPassword=reset-pass"; }, "", true, "", false, false,
         nullptr},
        {"reset code used again", "confirmResetPasswordCode",
         [&] { return "resetCode=" + code + "&newPassword=third-pass"; }, "", false, kBadResetCode, false,
         false, nullptr},
        {"the reset ended the old sessions", "getUsers", fixed(""), "register", false, kNoSession, false,
         false, nullptr},
        {"old password refused", "login", fixed("email=reg@example.ru&password=first-pass"), "", false,
         kBadCredentials, false, false, nullptr},
        {"new password", "login", fixed("email=reg@example.ru&password=reset-pass"), "", true, "", true,
         false, nullptr},
        {"changePassword with a wrong old one", "changePassword",
         fixed("oldPassword=nope-nope&newPassword=fourth-pass"), "new password", false, kBadCredentials,
         false, false, nullptr},
        {"changePassword", "changePassword", fixed("oldPassword=reset-pass&newPassword=fourth-pass"),
         "new password", true, "", false, false, nullptr},
        {"changed password", "login", fixed("email=reg@example.ru&password=fourth-pass"), "", true, "", true,
         false, nullptr},
        {"guest", "createGuest", fixed("kind=2&gender=2"), "", true, "", true, true,
         [](const core::Amf& r) { EXPECT_FALSE(r.hasKey("email")); }},
        {"guest registers", "guestPostRegister",
         fixed("nick=" + urlEncode("Гостья_2") + "&email=guest@example.ru&password=guest-pass"), "guest",
         true, "", true, true,
         [](const core::Amf& r) { EXPECT_EQ(r.get("email").toString(), "guest@example.ru"); }},
        {"the guest's character took the nick", "login", fixed("email=guest@example.ru&password=guest-pass"),
         "", true, "", true, false,
         [](const core::Amf& r) {
             // Protects the next line, which reads the first member and would be invalid on an
             // empty list. The assertion leaves only this function; the remaining rows still run.
             ASSERT_EQ(r.get("users").members().size(), 1u);
             EXPECT_EQ(r.get("users").members().begin()->second.get("nick").toString(), "Гостья_2");
         }},
        {"adminEnter", "adminEnter", fixed("uid=1"), "", false, unsupported, false, false, nullptr},
    };
    // Starts with the passwords the server accepted at some point. The cookies and entry keys join
    // while the rows run, so that the search afterwards covers real values.
    std::set<std::string> secrets = {"first-pass", "reset-pass", "fourth-pass", "guest-pass", "second-pass"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string cookie;
        // An unknown row name gives an empty string, which sends no cookie, so the name must match
        // an earlier row that received one.
        if (!row.cookie.empty()) cookie = cookies[row.cookie];
        const HttpResult res = auth(row.action, row.form(), cookie);
        // Refusals also come with HTTP 200; whether the action worked is told by the status member
        // in the reply.
        ASSERT_EQ(res.status, 200);
        // Both spellings are tried because the search is case-sensitive while HTTP header names
        // are not.
        EXPECT_EQ(res.headers.find("Set-Cookie"), std::string::npos) << res.headers;
        EXPECT_EQ(res.headers.find("set-cookie"), std::string::npos);
        const core::Amf r = res.amf();
        EXPECT_EQ(r.get("status").toBool(), row.status);
        // A successful row has an empty error text, which also matches a reply without that
        // member.
        EXPECT_EQ(r.get("error").toString(), row.error);
        // Compared on every row, so a cookie handed out where none is due fails just like a
        // missing one.
        EXPECT_EQ(r.hasKey("setCookie[account]"), row.accountCookie);
        EXPECT_EQ(r.hasKey("setCookie[user]"), row.userCookie);
        std::string saved;
        if (r.hasKey("setCookie[account]")) {
            saved += "account=" + r.get("setCookie[account]").toString();
            secrets.insert(r.get("setCookie[account]").toString());
        }
        if (r.hasKey("setCookie[user]")) {
            // The separator is added only after an account cookie: the guest row saves "account=A;
            // USER=B", createUser just "USER=B".
            saved += std::string(saved.empty() ? "" : "; ") + "USER=" + r.get("setCookie[user]").toString();
            secrets.insert(r.get("setCookie[user]").toString());
        }
        if (r.hasKey("key")) secrets.insert(r.get("key").toString());
        // A row without cookies saves nothing.
        if (!saved.empty()) cookies[row.name] = saved;
        // An empty function counts as false, so rows with nullptr have only the common checks
        // above.
        if (row.check) row.check(r);
    }
    // The code is known only after the rows have run. Were it empty, the searches below would find
    // it at position 0 and fail, so a missing code does not pass unnoticed.
    secrets.insert(code);

    // Nothing secret reaches the store or the log; the store is owner-only.
    std::string store;
    std::vector<std::string> files;
    // Every file whose name begins with the database's name is taken, so files the database keeps
    // beside its main one are searched too.
    if (DIR* dir = ::opendir(server.dataDir().c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name).rfind(qm::devserver::StateDatabase::kFileName, 0) == 0)
                files.push_back(server.dataDir() + "/" + e->d_name);
        ::closedir(dir);
    }
    // Without files or content the search for secrets would succeed without having looked at
    // anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) store += readFile(file);
    ASSERT_FALSE(store.empty());
    std::string log;
    for (const auto& l : server.lines()) log += l + "\n";
    // Each secret is searched for as plain text, so a stored value must differ from what the
    // client sent or received.
    for (const auto& s : secrets) {
        EXPECT_EQ(store.find(s), std::string::npos) << s;
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    }
    // The account lines name the cookies a request carried, never their values.
    EXPECT_NE(log.find("auth getUsers ok form  cookies account\n"), std::string::npos) << log;
    // No login row sends a cookie, so the part about cookies must be missing from these lines
    // altogether.
    for (const auto& l : server.lines())
        if (l.rfind("auth login ", 0) == 0) {
            EXPECT_EQ(l.find(" cookies "), std::string::npos) << l;
        }
    struct stat st;
    for (const std::string& file : files) {
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    EXPECT_EQ(::stat((server.dataDir()).c_str(), &st), 0);
    // Owner only again; a folder also needs the execute bit to be entered, hence 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Calls the rules directly, with no server running.
TEST(DevServerInputRules, EmailsPasswordsAndNicks) {
    using qm::devserver::AccountEndpoint;
    // Both rules see each text, so a row also shows that an address is no nick and the reverse.
    // The long address has 250 + 5 = 255 characters and is refused. A nick may have 16 letters but
    // not 17, and blanks inside but not at its ends. The last text is split into two literals
    // because a hex escape takes in all hex digits after it and would swallow the "b"; the byte
    // 0xff never occurs in valid UTF-8.
    const struct {
        std::string text;
        bool email;
        bool nick;
    } cases[] = {
        {"a@b", true, false},
        {"@b", false, false},
        {"a@", false, false},
        {"a b@c", false, false},
        {"a@@b", false, false},
        {std::string(250, 'a') + "@b.ru", false, false},
        {"Эльф", false, true},
        {"弓手さん", false, true},
        {"검객", false, false},
        {" Эльф", false, false},
        {"Эльф ", false, false},
        {"Эль-ф_1 2", false, true},
        {"Эльф!", false, false},
        {"abcdefghijklmnop", false, true},
        {"abcdefghijklmnopq", false, false},
        {"a\xff"
         "b",
         false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountEndpoint::validEmail(c.text), c.email) << c.text;
        EXPECT_EQ(AccountEndpoint::validNick(c.text), c.nick) << c.text;
    }
    // Both limits belong to the accepted range: 6 and 128 characters pass, 5 and 129 do not.
    EXPECT_FALSE(AccountEndpoint::validPassword("12345"));
    EXPECT_TRUE(AccountEndpoint::validPassword("123456"));
    EXPECT_TRUE(AccountEndpoint::validPassword(std::string(128, 'p')));
    EXPECT_FALSE(AccountEndpoint::validPassword(std::string(129, 'p')));
}

namespace {
class ContentTest : public DevServerTest {
protected:
    // Fills the content folder before returning the option, since the server is started with the
    // result right away.
    std::vector<std::string> startArgs() override {
        const std::string root = content.path();
        ::mkdir((root + "/ru").c_str(), 0755);
        ::mkdir((root + "/ru/data").c_str(), 0755);
        // Each digit equals its own offset, so a range can be checked by eye: from byte 4 on the
        // file reads "456789".
        std::ofstream(root + "/ru/data/areas.amf", std::ios::binary) << "0123456789";
        ::mkdir((root + "/data").c_str(), 0755);
        std::ofstream(root + "/data/levels.amf", std::ios::binary) << "shared";
        std::ofstream(root + "/name with space.png", std::ios::binary) << "png";
        // Lies in a separate folder and is reachable from the content folder only through the two
        // symbolic links made next.
        std::ofstream(outside.file("secret.txt")) << "outside";
        ::symlink(outside.file("secret.txt").c_str(), (root + "/link.txt").c_str());
        ::symlink(outside.path().c_str(), (root + "/linkdir").c_str());
        return {"--content=" + root};
    }
    // The folders are members, so they exist until the server has been stopped in TearDown.
    qm::test::TempDir content;
    qm::test::TempDir outside;
};
}  // namespace

// The requests are written by hand over TLS, so that dot segments, double slashes and encoded
// bytes reach the server exactly as the row has them; a URL library may tidy them first.
TEST_F(ContentTest, StaticFilesOnlyFromTheContentFolder) {
    // The file has ten bytes, so a range from 4 gives 206 with six bytes, while one from 40 starts
    // behind the end and gives 416. An encoded slash is accepted as a separator, but ".." is
    // refused even where the path would end inside the folder, and so are a backslash, a zero
    // byte, a link and a folder.
    const struct {
        const char* method;
        std::string target;
        std::string extraHeader;
        const char* status;
        std::string body;
    } cases[] = {
        {"GET", "/ru/data/areas.amf?ux=12345", "", "200", "0123456789"},
        {"POST", "/ru/data/areas.amf?ux=1", "", "200", "0123456789"},
        {"GET", "/ru/data/areas.amf", "Range: bytes=4-\r\n", "206", "456789"},
        {"GET", "/ru/data/areas.amf", "Range: bytes=40-\r\n", "416", ""},
        {"GET", "/ru%2Fdata%2Fareas.amf", "", "200", "0123456789"},
        {"GET", "/name%20with%20space.png", "", "200", "png"},
        {"GET", "/ru/data/../data/areas.amf", "", "404", ""},
        {"GET", "/ru/data/%2e%2e/data/areas.amf", "", "404", ""},
        {"GET", "//etc/passwd", "", "404", ""},
        {"GET", "/%2Fetc%2Fpasswd", "", "404", ""},
        {"GET", "/ru%5Cdata%5Careas.amf", "", "404", ""},
        {"GET", "/ru/data/areas.amf%00.png", "", "404", ""},
        {"GET", "/link.txt", "", "404", ""},
        {"GET", "/linkdir/secret.txt", "", "404", ""},
        {"GET", "/ru/data", "", "404", ""},
        // Every language's prefix serves the one shared copy under data/.
        {"GET", "/de/data/levels.amf?ux=3", "", "200", "shared"},
        {"GET", "/ru/data/levels.amf", "", "200", "shared"},
        {"GET", "/xx/data/levels.amf", "", "404", ""},
        {"GET", "/de/data/../../data/levels.amf", "", "404", ""},
        {"GET", "/missing.amf", "", "404", ""},
        {"DELETE", "/ru/data/areas.amf", "", "404", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        // A new connection for each row, so a reply cannot be mixed up with the one before.
        TlsClient client(server.httpsPort(), server.caFile());
        ASSERT_TRUE(client.ok());
        // The extra header has to bring its own line end, because the next header follows it
        // directly.
        client.send(std::string(c.method) + " " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                    c.extraHeader + "Content-Length: 0\r\nConnection: close\r\n\r\n");
        // The server keeps the connection; read the one reply by its length.
        const std::string reply = client.readReply();
        EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << reply.substr(0, 60);
        // Rows with an empty body leave the content of the error reply open.
        if (!c.body.empty()) {
            EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), c.body);
        }
    }
    // The log line holds the method, the target with its query, the status and the number of body
    // bytes: 10 for the ten digits.
    EXPECT_TRUE(server.waitForLine("http GET /ru/data/areas.amf?ux=12345 200 10"));
}

namespace {

class DevServerShardCodeTest : public DevServerTest {
protected:
    // The held path is written without a leading slash. Both tests of this fixture start with the
    // option, but only the second one asks for that path.
    std::vector<std::string> startArgs() override {
        return {"--shard_code=this", "--hold=ru/data/areas.amf"};
    }
};

}  // namespace

TEST_F(DevServerShardCodeTest, TheShardCodeNamesTheDirectoryAndEveryCharactersShard) {
    const core::Amf v = request(server.baseUrl() + "/shared/data/crossshard.amf", server.caFile()).amf();
    EXPECT_EQ(v.get("shardForLang").get("*").toString(), "this");
    EXPECT_EQ(v.get("shards").get("ru").get("this").get("code").toString(), "this");

    const core::Amf created = newCharacter("shard@example.ru", "Shardy");
    // The address is encoded by hand here, with %40 for the "@"; the password is the one
    // newCharacter gives to every account.
    const core::Amf login = authAmf("login", "email=shard%40example.ru&password=secret77");
    // The cid from the creation is the key in the login's list of characters.
    const core::Amf& user = login.get("users").get(created.get("cid").toString());
    EXPECT_EQ(user.get("shard").toString(), "this");
    EXPECT_EQ(user.get("flags").toInt(), 0);
    // The client's login-record reader keeps every field the server wrote.
    const Varnok::Login::User record(user);
    // The fields are read through the client's own keys, so a member the server names or types
    // differently would show up here.
    EXPECT_EQ(record.m_fields.getString(Varnok::Login::User::kShard), "this");
    EXPECT_EQ(record.m_fields.getInt(Varnok::Login::User::kFlags), 0);
    EXPECT_EQ(record.m_fields.getString(Varnok::Login::User::kNick), "Shardy");
    EXPECT_EQ(record.m_fields.getInt(Varnok::Login::User::kUid), created.get("cid").toInt());
}

// The held request blocks its caller, so it runs on a second thread while this one checks the
// waiting and gives the release.
TEST_F(DevServerShardCodeTest, AHeldPathIsAnsweredAfterSigusr1AndTheServerRunsOn) {
    const std::string url = server.baseUrl() + "/ru/data/areas.amf?v=1";
    // Written by the other thread and read here, hence atomic; 0 stands for no answer yet.
    std::atomic<int> status{0};
    std::thread held([&] { status = request(url, server.caFile()).status; });
    // Waiting for this line makes the check below meaningful: without it a status of 0 could just
    // mean that the request had not arrived. The line names the path without the query.
    ASSERT_TRUE(server.waitForLine("static ru/data/areas.amf held"));
    // Leaves time for an answer that comes too early to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(status.load(), 0) << "answered before the release";
    // Other paths are not held.
    EXPECT_EQ(request(server.baseUrl() + "/shared/data/crossshard.amf", server.caFile()).status, 200);
    ASSERT_EQ(::kill(server.pid(), SIGUSR1), 0);
    // The thread must have finished before the final status is read, and before the variables it
    // refers to go out of scope.
    held.join();
    EXPECT_EQ(status.load(), 200);
    // The same address again, with no second signal: once released, the path is no longer held.
    EXPECT_EQ(request(url, server.caFile()).status, 200);
    // By default SIGUSR1 ends a process, so this shows that the server handles it.
    EXPECT_TRUE(server.running());
}
