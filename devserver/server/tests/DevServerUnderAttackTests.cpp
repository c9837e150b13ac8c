// The double against a hostile local client or a tampered data folder, over its own protocol:
// damaged and doubly linked stores refused at start, commands it does not serve answered with a
// refusal while the channel goes on.

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

namespace under_attack_tests {

using namespace std::chrono_literals;
using qm::test::DevServerProcess;
using qm::test::FramedClient;
using qm::test::request;

namespace {

const char* const kRefusal = "Команда не поддерживается сервером разработки: ";

core::Amf auth(const DevServerProcess& server, const std::string& action, const std::string& form,
               const std::string& cookie = {}) {
    return request(server.baseUrl() + "/auth.php?action=" + action + "&output=amf", server.caFile(), form, cookie)
        .amf();
}

/// A new account with one character: the "createUser" reply; the account cookie in *cookie.
core::Amf newCharacter(const DevServerProcess& server, const std::string& email, const std::string& nick,
                       std::string* cookie = nullptr) {
    const core::Amf account = auth(server, "createAccount", "email=" + email + "&password=secret77");
    EXPECT_TRUE(account.get("status").toBool()) << account.get("error").toString();
    const std::string header = "account=" + account.get("setCookie[account]").toString();
    if (cookie) *cookie = header;
    return auth(server, "createUser", "nick=" + qm::test::urlEncode(nick) + "&kind=1&gender=1", header);
}

/// The frames of a poll's body.
std::vector<core::Amf> framesOf(const std::string& body) {
    std::vector<core::Amf> out;
    for (std::size_t at = 0; at + 4 <= body.size();) {
        const std::uint32_t length = Varnok::Network::readFrameLength(body.data() + at);
        core::Amf v;
        v.decode(body.data() + at + 4, static_cast<int>(length));
        out.push_back(v);
        at += 4 + length;
    }
    return out;
}

namespace fs = std::filesystem;

/// 64 bytes overwritten in a page of the later commands' frames of the log (the first ones hold
/// the tables).
void damageLog(const std::string& wal) {
    const long at = static_cast<long>(fs::file_size(wal) * 3 / 4);
    std::FILE* f = std::fopen(wal.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, at, SEEK_SET);
    for (int i = 0; i < 64; ++i) std::fputc((i * 37 + 11) & 0xFF, f);
    std::fclose(f);
}

}  // namespace

// ---- the store ------------------------------------------------------------------------------

TEST(DamagedStore, AnEmptyOrMetaLessStoreInAUsedFolderAndALinkedOneAreRefusedAtStart) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf made = newCharacter(server, "kept@example.ru", "Хранитель");
    ASSERT_TRUE(made.get("status").toBool());
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    const std::string db = server.dataDir() + "/state.db";

    qm::test::TempDir scratch;
    /// A copy of the stopped folder's store beside a used folder's "ca/".
    auto usedCopy = [&](const std::string& name) {
        const std::string folder = scratch.file(name);
        fs::create_directories(folder + "/ca");
        fs::copy_file(db, folder + "/state.db");
        return folder;
    };
    const struct {
        const char* name;
        std::function<std::string()> folder;  // the folder to start on
        const char* reason;
    } cases[] = {
        {"cut to zero length",
         [&] {
             const std::string f = usedCopy("empty");
             fs::resize_file(f + "/state.db", 0);
             return f;
         },
         "state.db is empty"},
        {"no meta row",
         [&] {
             const std::string f = usedCopy("nometa");
             qm::test::DatabaseView(f).exec("DELETE FROM meta;");
             return f;
         },
         "state.db has no meta row"},
        {"a hard link to another folder's",
         [&] {
             const std::string f = scratch.file("hardlink");
             fs::create_directories(f);
             fs::create_hard_link(db, f + "/state.db");
             return f;
         },
         "hard links"},
        {"a symbolic link to another folder's",
         [&] {
             const std::string f = scratch.file("symlink");
             fs::create_directories(f);
             fs::create_symlink(db, f + "/state.db");
             return f;
         },
         "is a symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.folder();
        std::string err;
        EXPECT_EQ(qm::test::runToExit({"--data=" + folder}, &err, scratch.path()), 2);
        EXPECT_NE(err.find(folder), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    // The message says how to start afresh.
    std::string err;
    EXPECT_EQ(qm::test::runToExit({"--data=" + scratch.file("empty")}, &err, scratch.path()), 2);
    EXPECT_NE(err.find("to start afresh delete the folder"), std::string::npos) << err;

    // While the hard link stands the first folder is refused too; without it, it serves its players.
    EXPECT_FALSE(server.start());
    EXPECT_NE(server.stderrText().find("hard links"), std::string::npos) << server.stderrText();
    fs::remove(scratch.file("hardlink") + "/state.db");
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf users = auth(server, "login", "email=kept@example.ru&password=secret77");
    EXPECT_TRUE(users.get("users").hasKey(made.get("cid").toString()));
    EXPECT_EQ(server.stop(), 0) << server.stderrText();

    // A new folder with nothing in it, or a used one whose store was deleted to start afresh, starts.
    fs::remove(db);
    fs::remove(db + "-wal");
    fs::remove(db + "-shm");
    ASSERT_TRUE(server.start()) << server.stderrText();
    EXPECT_FALSE(auth(server, "login", "email=kept@example.ru&password=secret77").get("status").toBool());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// A kill -9 leaves the last commands in the write-ahead log; a log damaged then would let SQLite
// replay it only up to its first bad frame, serving an older world. The store's commit count,
// kept beside it, tells: the start is refused. A clean stop leaves the log empty.
TEST(DamagedStore, AWriteAheadLogThatLostCommittedCommandsIsRefusedAtStart) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(newCharacter(server, "wal" + std::to_string(i) + "@example.ru", "Журнал" + std::to_string(i))
                        .get("status")
                        .toBool());
    server.kill();
    const std::string wal = server.dataDir() + "/state.db-wal";
    ASSERT_GT(fs::file_size(wal), 4096u) << "the commands are in the log";
    // Undamaged, the log is replayed whole.
    {
        qm::test::TempDir scratch;
        fs::copy(server.dataDir(), scratch.file("copy"), fs::copy_options::recursive);
        qm::test::DatabaseView view(scratch.file("copy"));
        EXPECT_EQ(view.count("characters"), 6);
    }
    ASSERT_NO_FATAL_FAILURE(damageLog(wal));
    EXPECT_FALSE(server.start());
    const std::string err = server.stderrText();
    EXPECT_NE(err.find(server.dataDir()), std::string::npos) << err;
    EXPECT_NE(err.find("write-ahead log"), std::string::npos) << err;
    EXPECT_NE(err.find("to start afresh delete the folder"), std::string::npos) << err;

    // Started afresh (the store deleted, its count file left), the folder serves again; a clean
    // stop leaves no log behind.
    fs::remove(server.dataDir() + "/state.db");
    fs::remove(wal);
    fs::remove(server.dataDir() + "/state.db-shm");
    ASSERT_TRUE(server.start()) << server.stderrText();
    ASSERT_TRUE(newCharacter(server, "afresh@example.ru", "Заново").get("status").toBool());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0u);
    ASSERT_TRUE(server.start()) << server.stderrText();
    EXPECT_TRUE(auth(server, "login", "email=afresh@example.ru&password=secret77").get("status").toBool());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string readFileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string out;
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, got);
    std::fclose(f);
    return out;
}

/// The log cut short after half its frames: at a frame's end, or within the next frame.
enum class Cut { None, AtAFramesEnd, WithinAFrame };
void cutLog(const std::string& wal, Cut cut) {
    if (cut == Cut::None) return;
    const std::string bytes = readFileBytes(wal);
    ASSERT_GT(bytes.size(), 32u);
    std::uint32_t pageSize = 0;
    for (int i = 8; i < 12; ++i) pageSize = (pageSize << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    const std::size_t frame = 24 + pageSize;
    const std::size_t frames = (bytes.size() - 32) / frame;
    ASSERT_GE(frames, 4u);
    fs::resize_file(wal, 32 + frames / 2 * frame + (cut == Cut::WithinAFrame ? frame / 2 : 0));
}

/// The count file holding the number, as the double writes it (8 bytes, big-endian).
std::string countBytes(long long n) {
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * (7 - i))) & 0xFF);
    return out;
}

}  // namespace

// The count file beside a damaged log: whatever it holds (the right count, none, a short one, one
// that is no count file, a negative number, another count) the start is refused as the damaged log
// is, naming the folder, the log and what the count file holds; the log stays as it was found. A
// count above the store's over an undamaged log is reported as a wrong count, and so is a count
// file that holds no count (short, too long, negative) over a log whole or cut short. An undamaged
// log with no count file (a folder of an earlier version, or one whose count the operator deleted)
// is served as it is, cut short or not, and so is a damaged one once the advice is followed (the
// log and the count deleted).
TEST(DamagedStore, EachCountFileBesideADamagedLogIsRefusedAndAWrongCountIsReportedAsOne) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(newCharacter(server, "count" + std::to_string(i) + "@example.ru", "Счёт" + std::to_string(i))
                        .get("status")
                        .toBool());
    server.kill();
    const std::string killed = server.dataDir();
    const std::string count = readFileBytes(killed + "/state.count");
    ASSERT_EQ(count.size(), 8u);
    long long commits = 0;
    for (unsigned char b : count) commits = (commits << 8) | b;
    ASSERT_GT(fs::file_size(killed + "/state.db-wal"), 4096u) << "the commands are in the log";

    qm::test::TempDir scratch;
    const struct {
        const char* name;
        bool damaged;
        std::function<void(const std::string& folder)> count;  // what the count file becomes
        std::vector<std::string> said;                         // in the refusal; none: served
        Cut cut = Cut::None;
    } cases[] = {
        {"damaged, its own count", true, [](const std::string&) {}, {"is damaged", "counts " + std::to_string(commits)}},
        {"damaged, no count file", true, [](const std::string& f) { fs::remove(f + "/state.count"); },
         {"is damaged", "state.count is missing"}},
        {"damaged, a short count", true, [&](const std::string& f) { writeFile(f + "/state.count", count.substr(0, 3)); },
         {"is damaged", "state.count is short (3 bytes of 8)"}},
        {"damaged, an empty count", true, [](const std::string& f) { writeFile(f + "/state.count", ""); },
         {"is damaged", "state.count is short (0 bytes of 8)"}},
        {"damaged, a file that is no count", true,
         [&](const std::string& f) { writeFile(f + "/state.count", count + "tail"); },
         {"is damaged", "state.count is not a count file (12 bytes)"}},
        {"damaged, a lower count", true, [](const std::string& f) { writeFile(f + "/state.count", countBytes(2)); },
         {"is damaged", "counts 2 commits"}},
        {"undamaged, a higher count", false,
         [&](const std::string& f) { writeFile(f + "/state.count", countBytes(commits + 5)); },
         {"the count is wrong", "counts " + std::to_string(commits + 5) + " commits"}},
        {"undamaged, no count file", false, [](const std::string& f) { fs::remove(f + "/state.count"); }, {}},
        {"damaged, a negative count", true, [](const std::string& f) { writeFile(f + "/state.count", countBytes(-1)); },
         {"is damaged", "state.count holds a negative number"}},
        {"undamaged, a negative count", false,
         [&](const std::string& f) { writeFile(f + "/state.count", countBytes(-commits - 1)); },
         {"the count is wrong", "state.count holds a negative number"}},
        {"cut at a frame's end, a negative count", false,
         [](const std::string& f) { writeFile(f + "/state.count", countBytes(-1)); },
         {"the count is wrong", "state.count holds a negative number"}, Cut::AtAFramesEnd},
        {"cut within a frame, a negative count", false,
         [](const std::string& f) { writeFile(f + "/state.count", countBytes(-1)); },
         {"the count is wrong", "state.count holds a negative number"}, Cut::WithinAFrame},
        {"cut at a frame's end, a short count", false,
         [&](const std::string& f) { writeFile(f + "/state.count", count.substr(0, 5)); },
         {"the count is wrong", "state.count is short (5 bytes of 8)"}, Cut::AtAFramesEnd},
        {"cut within a frame, a file that is no count", false,
         [&](const std::string& f) { writeFile(f + "/state.count", "garbage" + count); },
         {"the count is wrong", "state.count is not a count file (15 bytes)"}, Cut::WithinAFrame},
        {"cut at a frame's end, no count file", false, [](const std::string& f) { fs::remove(f + "/state.count"); },
         {}, Cut::AtAFramesEnd},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = scratch.file("case" + std::to_string(n++));
        fs::copy(killed, folder, fs::copy_options::recursive);
        fs::remove(folder + "/devserver.lock");
        if (c.damaged) damageLog(folder + "/state.db-wal");
        ASSERT_NO_FATAL_FAILURE(cutLog(folder + "/state.db-wal", c.cut));
        c.count(folder);
        const std::string wal = readFileBytes(folder + "/state.db-wal");
        if (c.said.empty()) {
            // Served: started on the folder, the six characters' accounts sign in (of a log cut
            // short, the first).
            DevServerProcess again;
            ASSERT_TRUE(again.start({"--data=" + folder})) << again.stderrText();
            for (int i = 0; i < (c.cut == Cut::None ? 6 : 1); ++i)
                EXPECT_TRUE(auth(again, "login", "email=count" + std::to_string(i) + "@example.ru&password=secret77")
                                .get("status")
                                .toBool())
                    << i;
            EXPECT_EQ(again.stop(), 0) << again.stderrText();
            continue;
        }
        std::string err;
        EXPECT_EQ(qm::test::runToExit({"--data=" + folder}, &err, scratch.path()), 2);
        EXPECT_NE(err.find("the data folder " + folder + " "), std::string::npos) << err;
        for (const std::string& part : c.said) EXPECT_NE(err.find(part), std::string::npos) << err;
        if (c.damaged) {
            EXPECT_NE(err.find("write-ahead log state.db-wal is damaged"), std::string::npos) << err;
            EXPECT_EQ(err.find("the count is wrong"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find("is damaged"), std::string::npos) << err;
        }
        EXPECT_NE(err.find("to start afresh delete the folder"), std::string::npos) << err;
        // A damaged log as it was found is kept beside the store, and a later start is refused the
        // same way.
        if (c.damaged) {
            EXPECT_EQ(readFileBytes(folder + "/state.db-wal.damaged"), wal);
            EXPECT_NE(err.find("kept as state.db-wal.damaged"), std::string::npos) << err;
        }
        std::string again;
        EXPECT_EQ(qm::test::runToExit({"--data=" + folder}, &again, scratch.path()), 2);
        for (const std::string& part : c.said) EXPECT_NE(again.find(part), std::string::npos) << again;
    }
    // The advice for a damaged log: without its copy and the count, the store up to the damage is
    // served.
    const std::string folder = scratch.file("case1");
    fs::remove(folder + "/state.db-wal.damaged");
    fs::remove(folder + "/state.count");
    DevServerProcess older;
    ASSERT_TRUE(older.start({"--data=" + folder})) << older.stderrText();
    EXPECT_TRUE(auth(older, "login", "email=count0@example.ru&password=secret77").get("status").toBool());
    EXPECT_EQ(older.stop(), 0) << older.stderrText();
}

// ---- commands the double does not serve -----------------------------------------------------

namespace {

/// Names on the client's gate lists the double does not serve, and one no client knows.
const char* const kUnserved[] = {"teleportToInstance", "getOnlineBonus", "dropDragon", "dropMount", "makeMeAdmin"};

core::Amf customData(int seq) {
    core::Amf c = qm::test::command("storeCustomData", seq);
    c["key"] = "k";
    c["val"] = "v";
    return c;
}

}  // namespace

TEST(UnservedCommands, AreRefusedAndTheCommandsAfterThemAnsweredOverTcpAndHttps) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    std::string cookie;
    const core::Amf created = newCharacter(server, "asker@example.ru", "Спрашивающий", &cookie);
    ASSERT_TRUE(created.get("status").toBool());

    // TCP: every unserved command pipelined with a served one behind it, on one connection.
    FramedClient tcp(server.tcpPort());
    ASSERT_TRUE(tcp.send(qm::test::enterCommand(created, 1)));
    std::string pipelined;
    int seq = 2;
    for (const char* name : kUnserved) {
        pipelined += qm::servernet::frame(encodeAmf(qm::test::command(name, seq++)));
        pipelined += qm::servernet::frame(encodeAmf(customData(seq++)));
    }
    ASSERT_TRUE(tcp.sendRaw(pipelined));
    std::map<int, core::Amf> replies;
    while (static_cast<int>(replies.size()) < seq - 1) {
        const auto m = tcp.receive();
        ASSERT_TRUE(m.has_value()) << "replies so far: " << replies.size();
        if (m->hasKey("seq")) replies[m->get("seq").toInt()] = *m;
    }
    seq = 2;
    for (const char* name : kUnserved) {
        SCOPED_TRACE(name);
        const core::Amf& refused = replies[seq++];
        EXPECT_FALSE(refused.get("status").toBool());
        EXPECT_EQ(refused.get("error").toString(), std::string(kRefusal) + name);
        EXPECT_TRUE(replies[seq++].get("status").toBool());
    }
    EXPECT_TRUE(server.waitForLine("unknown command \"dropMount\""));

    // HTTPS: the same on the character's channel; the channel stays open.
    const core::Amf again = auth(server, "enter", "", cookie);
    ASSERT_TRUE(again.get("status").toBool());
    const std::string channel = again.get("http").toString();
    ASSERT_EQ(request(channel, server.caFile(), encodeAmf(qm::test::enterCommand(again, 1))).status, 200);
    seq = 2;
    for (const char* name : kUnserved) {
        SCOPED_TRACE(name);
        EXPECT_EQ(request(channel, server.caFile(), encodeAmf(qm::test::command(name, seq++))).status, 200);
        EXPECT_EQ(request(channel, server.caFile(), encodeAmf(customData(seq++))).status, 200);
    }
    replies.clear();
    for (int polls = 0; polls < 20 && static_cast<int>(replies.size()) < seq - 1; ++polls) {
        const qm::test::HttpResult polled = request(channel, server.caFile(), std::string(1, '\0'));
        ASSERT_EQ(polled.status, 200);
        for (const core::Amf& m : framesOf(polled.body))
            if (m.hasKey("seq")) replies[m.get("seq").toInt()] = m;
    }
    seq = 2;
    for (const char* name : kUnserved) {
        SCOPED_TRACE(name);
        EXPECT_EQ(replies[seq++].get("error").toString(), std::string(kRefusal) + name);
        EXPECT_TRUE(replies[seq++].get("status").toBool());
    }
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// ---- guests ---------------------------------------------------------------------------------

namespace {

/// The character's "userInfo" after entering it over a new TCP connection (undefined when refused).
core::Amf enterOverTcp(const DevServerProcess& server, const core::Amf& entry, std::unique_ptr<FramedClient>& tcp) {
    tcp = std::make_unique<FramedClient>(server.tcpPort());
    if (!tcp->send(qm::test::enterCommand(entry, 1))) return {};
    for (;;) {
        const auto m = tcp->receive();
        if (!m) return {};
        if (m->get("seq").toInt() == 1 && !m->get("status").toBool()) return {};
        for (const core::Amf& e : m->get("events").elements())
            if (e.get("evt").toString() == "userInfo") return e;
    }
}

core::Amf createGuest(const DevServerProcess& server) {
    return auth(server, "createGuest", "kind=1&gender=1");
}

}  // namespace

/// Guests of a store bounded to this many (--max_guests): small, so that a flood fills it fast.
constexpr int kFloodBound = 8;

/// A guest that enters the game and leaves at once, as a client that makes one per new
/// connection would; false when it was refused or could not enter.
bool enterAndLeave(const DevServerProcess& server) {
    const core::Amf g = createGuest(server);
    std::unique_ptr<FramedClient> tcp;
    return g.get("status").toBool() && enterOverTcp(server, g, tcp).isArray();
}

/// A newcomer's "Быстрый старт": a guest within 10 s (asked again while refused), then entered.
::testing::AssertionResult newcomerEnters(const DevServerProcess& server) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    core::Amf g;
    while (!(g = createGuest(server)).get("status").toBool() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(200ms);
    if (!g.get("status").toBool()) return ::testing::AssertionFailure() << "refused: " << g.get("error").toString();
    std::unique_ptr<FramedClient> tcp;
    if (!enterOverTcp(server, g, tcp).isArray()) return ::testing::AssertionFailure() << "could not enter";
    return ::testing::AssertionSuccess();
}

TEST(GuestFlood, ANewcomerMadeBeforeAFloodEntersAfterItAndAGuestWhoPlayedStays) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--max_guests=" + std::to_string(kFloodBound)})) << server.stderrText();
    // A guest who entered, bought an item and left.
    const core::Amf played = createGuest(server);
    ASSERT_TRUE(played.get("status").toBool()) << played.get("error").toString();
    const std::string playedCookie = "account=" + played.get("setCookie[account]").toString();
    std::unique_ptr<FramedClient> tcp;
    const core::Amf first = enterOverTcp(server, played, tcp);
    ASSERT_TRUE(first.isArray());
    core::Amf buy = qm::test::command("processStore", 2);
    buy["npcId"] = 2;
    core::Amf line(core::AmfKind::Array);
    line["npcItemId"] = 1;
    line["cnt"] = 1;
    buy["npcItems"].append(line);
    ASSERT_TRUE(tcp->send(buy));
    std::optional<core::Amf> bought;
    while ((bought = tcp->receive()) && bought->get("seq").toInt() != 2) {}
    ASSERT_TRUE(bought && bought->get("status").toBool()) << (bought ? bought->get("error").toString() : "");
    tcp.reset();

    // A newcomer's guest, its client still loading when the flood begins.
    const core::Amf newcomer = createGuest(server);
    ASSERT_TRUE(newcomer.get("status").toBool()) << newcomer.get("error").toString();

    // The flood: guests from many connections, none of them entered, three times the bound.
    std::atomic<int> asked{0};
    std::vector<std::thread> floods;
    for (int t = 0; t < 4; ++t)
        floods.emplace_back([&] {
            while (asked.fetch_add(1) < 3 * kFloodBound) createGuest(server);
        });
    for (std::thread& t : floods) t.join();
    // The store did not grow with it.
    EXPECT_LE(qm::test::DatabaseView(server.dataDir()).count("accounts"), kFloodBound);

    // The newcomer enters its guest.
    EXPECT_TRUE(enterOverTcp(server, newcomer, tcp).isArray());
    tcp.reset();
    // The guest who played enters again with what it bought.
    const core::Amf again = auth(server, "enter", "", playedCookie);
    ASSERT_TRUE(again.get("status").toBool()) << again.get("error").toString();
    const core::Amf info = enterOverTcp(server, again, tcp);
    ASSERT_TRUE(info.isArray());
    EXPECT_LT(info.get("money").get("1").toInt(), first.get("money").get("1").toInt());
    EXPECT_GT(info.get("items").members().size(), first.get("items").members().size());
    tcp.reset();
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(GuestFlood, GuestsThatEnterAndLeaveUpToTheBoundKeepNoNewcomerOutAlsoAfterARestart) {
    DevServerProcess server;
    const std::vector<std::string> args = {"--max_guests=" + std::to_string(kFloodBound)};
    ASSERT_TRUE(server.start(args)) << server.stderrText();
    for (int i = 0; i < kFloodBound; ++i) ASSERT_TRUE(enterAndLeave(server)) << i;
    EXPECT_TRUE(newcomerEnters(server));
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start(args)) << server.stderrText();
    EXPECT_TRUE(newcomerEnters(server));
    EXPECT_LE(qm::test::DatabaseView(server.dataDir()).count("accounts"), kFloodBound);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

namespace {

/// A registered newcomer: its e-mail, and its character's uid (0: none).
struct Newcomer {
    std::string email;
    int uid = 0;
};

}  // namespace

// A client floods the double with new accounts and guests over one kept connection while
// registered newcomers (one entered the game and left, one never entered, one has no character)
// and a guest who entered and took tutorial steps are away: none of them is removed, and each
// signs in afterwards. The minute's count, and the bound of player accounts, refuse the flood.
TEST(AccountFlood, NoRegisteredNewcomerNorAGuestWhoTookTutorialStepsIsRemovedByAFlood) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int accounts;          // createAccount requests of the flood
        const char* refusal;   // what refuses the flood's last account
        const char* note;      // the log's note of the refusal ("": none)
    } cases[] = {
        {"the minute's count", {"--max_guests=3"}, static_cast<int>(qm::devserver::AccountEndpoint::kAccountsPerWindow) + 6,
         qm::devserver::text::kAccountsTooFast, ""},
        {"the bound", {"--max_guests=3", "--max_accounts=5"}, 12, qm::devserver::text::kTooManyAccounts,
         "raise it with --max_accounts"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        DevServerProcess server;
        // The grace of a newcomer still loading lasts 0.6 s: the flood outlasts it.
        server.setClockScale(100);
        ASSERT_TRUE(server.start(k.args)) << server.stderrText();
        std::vector<Newcomer> newcomers;
        {
            // Entered the game and left.
            std::string cookie;
            const core::Amf made = newCharacter(server, "entered@example.ru", "Вошедший", &cookie);
            ASSERT_TRUE(made.get("status").toBool()) << made.get("error").toString();
            std::unique_ptr<FramedClient> tcp;
            ASSERT_TRUE(enterOverTcp(server, made, tcp).isArray());
            newcomers.push_back({"entered@example.ru", made.get("cid").toInt()});
        }
        const core::Amf waiting = newCharacter(server, "waiting@example.ru", "Ждущий");
        ASSERT_TRUE(waiting.get("status").toBool()) << waiting.get("error").toString();
        newcomers.push_back({"waiting@example.ru", waiting.get("cid").toInt()});
        ASSERT_TRUE(auth(server, "createAccount", "email=bare@example.ru&password=secret77").get("status").toBool());
        newcomers.push_back({"bare@example.ru", 0});
        // A guest who entered, took two tutorial steps and left.
        const core::Amf learner = createGuest(server);
        ASSERT_TRUE(learner.get("status").toBool()) << learner.get("error").toString();
        {
            std::unique_ptr<FramedClient> tcp;
            ASSERT_TRUE(enterOverTcp(server, learner, tcp).isArray());
            core::Amf steps = qm::test::command("storeSteps", 2);
            steps["steps"].append(core::Amf("11"));
            steps["steps"].append(core::Amf("12"));
            ASSERT_TRUE(tcp->send(steps));
            std::optional<core::Amf> stored;
            while ((stored = tcp->receive()) && stored->get("seq").toInt() != 2) {}
            ASSERT_TRUE(stored && stored->get("status").toBool()) << (stored ? stored->get("error").toString() : "");
        }

        // The flood, over one connection: accounts and guests in turn.
        qm::test::AuthConnection flood(server);
        ASSERT_TRUE(flood.ok());
        core::Amf lastAccount;
        int guestsMade = 0;
        for (int i = 0; i < k.accounts; ++i) {
            lastAccount = flood.auth("createAccount", "email=flood" + std::to_string(i) + "@example.ru&password=secret77");
            ASSERT_TRUE(lastAccount.isArray()) << i;
            const core::Amf g = flood.auth("createGuest", "kind=1&gender=1");
            ASSERT_TRUE(g.isArray()) << i;
            guestsMade += g.get("status").toBool() ? 1 : 0;
        }
        EXPECT_FALSE(lastAccount.get("status").toBool());
        EXPECT_EQ(lastAccount.get("error").toString(), k.refusal);
        if (*k.note) EXPECT_TRUE(server.waitForLine(k.note)) << "no note in the log";
        EXPECT_GT(guestsMade, 0);

        // Each newcomer signs in with its character; the guest with its cookie.
        for (const Newcomer& n : newcomers) {
            SCOPED_TRACE(n.email);
            const core::Amf login = auth(server, "login", "email=" + n.email + "&password=secret77");
            ASSERT_TRUE(login.get("status").toBool()) << login.get("error").toString();
            EXPECT_EQ(login.get("users").members().size(), n.uid ? 1u : 0u);
            if (n.uid) EXPECT_TRUE(login.get("users").hasKey(std::to_string(n.uid)));
        }
        const core::Amf guestUsers =
            auth(server, "getUsers", "", "account=" + learner.get("setCookie[account]").toString());
        ASSERT_TRUE(guestUsers.get("status").toBool()) << guestUsers.get("error").toString();
        EXPECT_TRUE(guestUsers.get("users").hasKey(std::to_string(learner.get("cid").toInt())));
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
}

// A client floods sign-up over three kept connections (accounts and guests in turn) while a
// newcomer asks on a connection of its own now and then: each flooding connection gets its few
// places of the minute and no more, and the newcomer gets its account, guest and character while
// the flood goes on.
TEST(AccountFlood, ANewcomerOnItsOwnConnectionSignsUpWhileAFewConnectionsFlood) {
    using qm::devserver::AccountEndpoint;
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    std::vector<std::unique_ptr<qm::test::AuthConnection>> flood;
    for (int i = 0; i < 3; ++i) {
        flood.push_back(std::make_unique<qm::test::AuthConnection>(server));
        ASSERT_TRUE(flood.back()->ok());
    }
    qm::test::AuthConnection newcomer(server);
    ASSERT_TRUE(newcomer.ok());
    std::vector<int> accounts(flood.size()), guests(flood.size());
    std::string cookie;
    bool guest = false, character = false;
    int tries = 0;
    for (int round = 0; round < 240 && !(guest && character); ++round) {
        for (std::size_t k = 0; k < flood.size(); ++k) {
            const std::string email = "flood" + std::to_string(round) + "x" + std::to_string(k) + "@example.ru";
            const core::Amf a = flood[k]->auth("createAccount", "email=" + email + "&password=secret77");
            ASSERT_TRUE(a.isArray()) << round;
            accounts[k] += a.get("status").toBool() ? 1 : 0;
            const core::Amf g = flood[k]->auth("createGuest", "kind=1&gender=1");
            ASSERT_TRUE(g.isArray()) << round;
            guests[k] += g.get("status").toBool() ? 1 : 0;
        }
        // The newcomer asks once every 20 rounds of the flood.
        if (round % 20 != 19) continue;
        ++tries;
        if (cookie.empty()) {
            const core::Amf a = newcomer.auth("createAccount", "email=newcomer@example.ru&password=secret77");
            if (a.get("status").toBool()) cookie = "account=" + a.get("setCookie[account]").toString();
        }
        if (!guest) guest = newcomer.auth("createGuest", "kind=1&gender=1").get("status").toBool();
        if (!cookie.empty() && !character) {
            const core::Amf made = auth(server, "createUser", "nick=" + qm::test::urlEncode("Новичок") + "&kind=1&gender=1",
                                        cookie);
            character = made.get("status").toBool();
        }
    }
    EXPECT_FALSE(cookie.empty()) << "no account for the newcomer in " << tries << " tries";
    EXPECT_TRUE(guest) << "no guest for the newcomer in " << tries << " tries";
    EXPECT_TRUE(character) << "no character for the newcomer in " << tries << " tries";
    EXPECT_LE(tries, 2);
    for (std::size_t k = 0; k < flood.size(); ++k) {
        EXPECT_LE(accounts[k], static_cast<int>(AccountEndpoint::kAccountsPerConnection)) << k;
        EXPECT_LE(guests[k], AccountEndpoint::kGuestsPerConnection) << k;
    }
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(EntryKeys, ACharacterKeepsItsNewestFewWaitingKeysHoweverOftenItAsks) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    std::string cookie;
    const core::Amf created = newCharacter(server, "keys@example.ru", "Ключник", &cookie);
    ASSERT_TRUE(created.get("status").toBool());
    std::vector<core::Amf> entries = {created};
    for (int i = 0; i < 6; ++i) {
        entries.push_back(auth(server, "enter", "", cookie));
        ASSERT_TRUE(entries.back().get("status").toBool());
    }
    // The three oldest keys are gone, with their channels; the newest enters.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FramedClient tcp(server.tcpPort());
        ASSERT_TRUE(tcp.send(qm::test::enterCommand(entries[i], 1)));
        const auto refused = tcp.receive();
        ASSERT_TRUE(refused.has_value());
        EXPECT_FALSE(refused->get("status").toBool());
        EXPECT_EQ(request(entries[i].get("http").toString(), server.caFile(), std::string(1, '\0')).status, 404);
    }
    std::unique_ptr<FramedClient> tcp;
    EXPECT_TRUE(enterOverTcp(server, entries.back(), tcp).isArray());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// ---- nicks ----------------------------------------------------------------------------------

TEST(LookAlikeNicks, ANickThatReadsLikeATakenOneIsRefusedWithTheTakenText) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    std::string cookie;
    ASSERT_TRUE(newCharacter(server, "nicks@example.ru", "Тестер", &cookie).get("status").toBool());
    auto user = [&](const std::string& nick) {
        return auth(server, "createUser", "nick=" + qm::test::urlEncode(nick) + "&kind=1&gender=1", cookie);
    };
    ASSERT_TRUE(user("Tester").get("status").toBool());
    const struct {
        const char* nick;
        const char* why;
    } taken[] = {
        {"Тeстер", "a Latin e among Cyrillic letters"},
        {"Teстер", "a Latin T and e"},
        {"Ｔｅｓｔｅｒ", "full-width Latin letters"},
        {"Тёстер", "ё for е"},
        {"тЕСТЕР", "letter case"},
        {"TECTEP", "Latin capitals that read as Cyrillic ones"},
    };
    for (const auto& t : taken) {
        SCOPED_TRACE(t.why);
        const core::Amf refused = user(t.nick);
        EXPECT_FALSE(refused.get("status").toBool());
        EXPECT_EQ(refused.get("error").toString(), "Имя уже занято");
    }
    // A guest registering under a look-alike is refused the same way; a nick that reads
    // differently is free.
    const core::Amf guest = createGuest(server);
    ASSERT_TRUE(guest.get("status").toBool());
    const core::Amf registered =
        auth(server, "guestPostRegister", "email=guest@example.ru&password=secret77&nick=" + qm::test::urlEncode("Тестеp"),
             "account=" + guest.get("setCookie[account]").toString());
    EXPECT_EQ(registered.get("error").toString(), "Имя уже занято");
    EXPECT_TRUE(user("Тостер").get("status").toBool());
    const core::Amf users = auth(server, "getUsers", "", cookie);
    EXPECT_EQ(users.get("users").members().size(), 3u);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(LookAlikeNicks, TheConfusablesOfTakenNicksAreRefusedAndPlainlyOtherNicksAccepted) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    std::string cookie;
    ASSERT_TRUE(newCharacter(server, "confusables@example.ru", "Ратибор", &cookie).get("status").toBool());
    auto user = [&](const std::string& nick) {
        return auth(server, "createUser", "nick=" + qm::test::urlEncode(nick) + "&kind=1&gender=1", cookie);
    };
    for (const char* nick : {"Test", "orc", "Star", "ZENITH", "Улан", "billy", "Игрок0", "Hero1", "Два слова"}) {
        std::string other;
        ASSERT_TRUE(newCharacter(server, "taken" + std::to_string(std::hash<std::string>()(nick) % 100000) + "@example.ru",
                                 nick, &other)
                        .get("status")
                        .toBool())
            << nick;
    }
    const struct {
        const char* nick;
        const char* why;
    } taken[] = {
        {"\u1D1Best", "a Latin small capital T"},
        {"\uA4D4est", "a Lisu T"},
        {"\u0585rc", "an Armenian o"},
        {"\uABAAtar", "a Cherokee s"},
        {"\u2C9Frc", "a Coptic o"},
        {"\u0396\u0395\u039D\u0399\u03A4\u0397", "Greek capitals, Nu and Zeta among them"},
        {"\u04AEлан", "a Cyrillic straight U"},
        {"b\u0131lly", "a dotless i"},
        {"ИгрокО", "О for 0"},
        {"Herol", "l for 1"},
        {"HeroI", "I for 1"},
        {"Hero\u0661", "an Arabic-Indic one"},
        {"Ратибор\u3164", "a Hangul filler, drawn blank"},
        {"Ратибор\u0345", "a mark over no letter of its own"},
        {"Два  слова", "two spaces"},
        {"Два_слова", "\"_\" for a space"},
    };
    for (const auto& t : taken) {
        SCOPED_TRACE(t.why);
        const core::Amf refused = user(t.nick);
        EXPECT_FALSE(refused.get("status").toBool());
        EXPECT_EQ(refused.get("error").toString(), "Имя уже занято");
    }
    // Plainly other nicks are free; one that mixes scripts without reading like a taken one is
    // refused for the mix.
    for (const char* nick : {"Ратмир", "Hero2", "Tost", "Два слова 2", "Горец"}) EXPECT_TRUE(user(nick).get("status").toBool()) << nick;
    const core::Amf mixed = user("Pыцарь");
    EXPECT_FALSE(mixed.get("status").toBool());
    EXPECT_EQ(mixed.get("error").toString(), qm::devserver::text::kNickScripts);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// "I" and "l" read alike in either case, a modifier letter drawn as "_" reads as "_", and a nick
// without a letter a reader sees is refused; plainly other nicks are free, also in other cases.
TEST(LookAlikeNicks, NicksThatReadAlikeInAnyCaseAreRefusedAndLetterlessOnesTooAsRows) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    const struct {
        const char* taken;  // held by a character first ("": none)
        const char* tried;
        const char* refusal;  // nullptr: accepted
    } rows[] = {
        {"Bill", "BiII", "Имя уже занято"},
        {"Paul", "PauI", "Имя уже занято"},
        {"Ivan", "lvan", "Имя уже занято"},
        {"Ilya", "llya", "Имя уже занято"},
        {"Alla", "AIIa", "Имя уже занято"},
        {"ivar", "lVAR", "Имя уже занято"},
        {"Olaf", "OIAF", "Имя уже занято"},
        {"Темный_Лорд", "Темный\u02CDЛорд", "Имя уже занято"},
        // Modifier letters drawn as a line or a low stroke read as "_".
        {"Темный_Лорд", "Темный\u02CCЛорд", "Имя уже занято"},
        {"Темный_Лорд", "Темный\u02CEЛорд", "Имя уже занято"},
        {"Темный_Лорд", "Темный\u02CFЛорд", "Имя уже занято"},
        {"Темный_Лорд", "Темный\uA788Лорд", "Имя уже занято"},
        {"Темный_Лорд", "Темный\u02C9Лорд", "Имя уже занято"},
        // Cherokee small letters read as Latin only as typed: their case fold is the capitals.
        {"rrr", "\uAB81\uAB81\uAB81", "Имя уже занято"},
        // Fillers count for nothing in the length: one or two letters drawn are under the minimum.
        {"", "\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\uAC00",
         qm::devserver::text::kBadNick},
        {"", "\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164Q",
         qm::devserver::text::kBadNick},
        {"", "\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164Qa",
         qm::devserver::text::kBadNick},
        {"", "Q a", qm::devserver::text::kBadNick},
        {"", "\u3164\u3164\uAC00\uB098\uB2E4", nullptr},
        {"", "Ab c", nullptr},
        {"", "---", qm::devserver::text::kNickWithoutLetter},
        {"", "___", qm::devserver::text::kNickWithoutLetter},
        {"", "\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164",
         qm::devserver::text::kNickWithoutLetter},
        {"", "\u02CD\u02CD\u02CD", qm::devserver::text::kNickWithoutLetter},
        {"", "2024", qm::devserver::text::kNickWithoutLetter},
        {"Bill", "BULL", nullptr},
        {"Paul", "PAVEL", nullptr},
        {"Ivan", "iwan", nullptr},
        {"Alla", "ALMA", nullptr},
        {"Темный_Лорд", "Темный-Лорд", nullptr},
        {"", "Ю-1", nullptr},
    };
    // The characters are spread over accounts of nine each.
    std::string cookie;
    int held = 0;
    auto user = [&](const std::string& nick) {
        if (held++ % 9 == 0) {
            const core::Amf account = auth(server, "createAccount",
                                           "email=rows" + std::to_string(held) + "@example.ru&password=secret77");
            EXPECT_TRUE(account.get("status").toBool()) << account.get("error").toString();
            cookie = "account=" + account.get("setCookie[account]").toString();
        }
        return auth(server, "createUser", "nick=" + qm::test::urlEncode(nick) + "&kind=1&gender=1", cookie);
    };
    std::set<std::string> taken;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.taken) + " / " + row.tried);
        if (*row.taken && taken.insert(row.taken).second) {
            const core::Amf first = user(row.taken);
            ASSERT_TRUE(first.get("status").toBool()) << first.get("error").toString();
        }
        const core::Amf tried = user(row.tried);
        EXPECT_EQ(tried.get("status").toBool(), row.refusal == nullptr) << tried.get("error").toString();
        if (row.refusal) EXPECT_EQ(tried.get("error").toString(), row.refusal);
    }
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// ---- the import of an earlier version's folder ----------------------------------------------

namespace {

/// An account file of an earlier version: the account (password "secret77") with its characters.
struct OldAccount {
    int id;
    std::vector<std::pair<int, std::string>> characters;  // uid, nick
    bool uidsAsMap = false;
    std::vector<int> extraUids{};  // claimed beside its characters
};

void writeOldFolder(const std::string& folder, const std::vector<OldAccount>& accounts) {
    static const qm::devserver::PasswordHash password = qm::devserver::AccountStore::hashPassword("secret77");
    fs::create_directories(folder + "/accounts");
    for (const OldAccount& a : accounts) {
        core::Amf root(core::AmfKind::Array);
        core::Amf& account = root["account"];
        account["id"] = a.id;
        account["email"] = "old" + std::to_string(a.id) + "@example.ru";
        account["salt"] = password.salt;
        account["hash"] = password.hash;
        account["iterations"] = password.iterations;
        core::Amf& uids = account["uids"];
        uids.setKind(core::AmfKind::Array);
        std::vector<int> claimed = a.extraUids;
        for (const auto& [uid, nick] : a.characters) claimed.push_back(uid);
        for (int uid : claimed) {
            if (a.uidsAsMap)
                uids[std::to_string(uid)] = uid;
            else
                uids.append(core::Amf(uid));
        }
        root["characters"].setKind(core::AmfKind::Array);
        for (const auto& [uid, nick] : a.characters) {
            qm::devserver::Character c;
            c.uid = uid;
            c.accountId = a.id;
            c.nick = nick;
            c.level = 3;
            root["characters"][std::to_string(uid)] = qm::devserver::AccountStore::characterRecord(c);
        }
        ASSERT_TRUE(root.saveToFile(folder + "/accounts/" + std::to_string(a.id) + ".amf", 0600));
    }
}

}  // namespace

TEST(OldFolderImport, AMalformedFolderIsRefusedWithTheFileNamedAndNothingImported) {
    qm::test::TempDir scratch;
    const struct {
        const char* name;
        std::vector<OldAccount> accounts;
        const char* file;
        const char* reason;
    } cases[] = {
        {"uids as a map", {{1, {{1001, "Первый"}}, true}, {2, {{1002, "Второй"}}}}, "accounts/1.amf", "is not a list"},
        {"one uid claimed by two accounts", {{1, {{1001, "Первый"}}}, {2, {{1002, "Второй"}}, false, {1001}}},
         "accounts/2.amf", "uid 1001 is claimed by account 2 and by account 1"},
        {"one nick in two files", {{1, {{1001, "Двойник"}}}, {2, {{1002, "ДВОЙНИК"}}}}, "accounts/2.amf",
         "is held twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = scratch.file(std::string(c.name).substr(0, 8) + std::to_string(&c - cases));
        writeOldFolder(folder, c.accounts);
        std::string err;
        EXPECT_EQ(qm::test::runToExit({"--data=" + folder}, &err, scratch.path()), 2);
        EXPECT_NE(err.find(folder + "/" + c.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was imported"), std::string::npos) << err;
        // Nothing was taken in, and the files stay where they were.
        EXPECT_EQ(qm::test::DatabaseView(folder).count("accounts"), 0);
        EXPECT_EQ(qm::test::DatabaseView(folder).count("characters"), 0);
        EXPECT_TRUE(fs::exists(folder + "/accounts/1.amf"));
        EXPECT_FALSE(fs::exists(folder + "/accounts.imported"));
    }

    // The single file of a still earlier version is checked the same way.
    {
        const std::string folder = scratch.file("single");
        fs::create_directories(folder);
        core::Amf legacy(core::AmfKind::Array);
        legacy["nextAccount"] = 3;
        legacy["nextUid"] = 1003;
        for (int id : {1, 2}) {
            core::Amf& a = legacy["accounts"][std::to_string(id)];
            a["id"] = id;
            a["email"] = "single" + std::to_string(id) + "@example.ru";
            a["uids"].append(core::Amf(1001));
        }
        qm::devserver::Character c;
        c.uid = 1001;
        c.nick = "Общий";
        legacy["characters"]["1001"] = qm::devserver::AccountStore::characterRecord(c);
        ASSERT_TRUE(legacy.saveToFile(folder + "/accounts.amf"));
        std::string err;
        EXPECT_EQ(qm::test::runToExit({"--data=" + folder}, &err, scratch.path()), 2);
        EXPECT_NE(err.find(folder + "/accounts.amf: uid 1001 is claimed by account 2 and by account 1"), std::string::npos)
            << err;
        EXPECT_EQ(qm::test::DatabaseView(folder).count("accounts"), 0);
        EXPECT_TRUE(fs::exists(folder + "/accounts.amf"));
    }

    // A good folder imports as before; its players enter, after a restart too.
    DevServerProcess server;
    writeOldFolder(server.dataDir(), {{1, {{1001, "Первый"}, {1003, "Третий"}}}, {2, {{1002, "Второй"}}}});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(server.start()) << server.stderrText();
        const core::Amf one = auth(server, "login", "email=old1@example.ru&password=secret77");
        EXPECT_EQ(one.get("users").members().size(), 2u);
        EXPECT_EQ(one.get("users").get("1003").get("nick").toString(), "Третий");
        EXPECT_TRUE(auth(server, "login", "email=old2@example.ru&password=secret77").get("users").hasKey("1002"));
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    EXPECT_TRUE(fs::exists(server.dataDir() + "/accounts.imported"));
}

}  // namespace under_attack_tests
