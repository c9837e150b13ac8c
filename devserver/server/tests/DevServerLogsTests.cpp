// The double's logs over its own protocol: a flood of requests from one connection leaves the
// log files of the data folder within their bound (the newest lines kept); standard output
// redirected to a file gets the start lines only; and a complaint whose command the store refuses
// moves no full complaints log aside, so that no complaint is dropped for it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"

extern char** environ;

namespace qm::devserver {
namespace logs_tests {

namespace fs = std::filesystem;
using qm::test::DevServerProcess;
using qm::test::FramedClient;
using qm::test::PeerPlayer;

constexpr long long kLogBytes = 16384;
constexpr int kKeptLogFiles = 3;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

/// Pipelines `count` commands the double does not serve, each with a long name, on one connection
/// and reads every refusal.
void flood(FramedClient& c, int count) {
    const std::string name = "flood" + std::string(200, 'x');
    std::string frames;
    for (int seq = 1; seq <= count; ++seq)
        frames += qm::servernet::frame(qm::test::encodeAmf(qm::test::command(name, seq)));
    ASSERT_TRUE(c.sendRaw(frames));
    for (int seq = 1; seq <= count; ++seq) {
        const auto reply = c.receive();
        ASSERT_TRUE(reply) << seq;
        ASSERT_EQ(reply->get("seq").toInt(), seq);
    }
}

// A flood of refused commands writes far more than the log's bound: "devserver.log" in the log
// folder moves aside to ".1" .. ".3" at the bound, the oldest dropped; every file stays within it
// and the newest line is in "devserver.log". Standard output, a pipe here, still gets every line.
TEST(DoubleLogs, AFloodLeavesTheLogFolderWithinItsBound) {
    qm::test::TempDir logs;
    const std::string dir = logs.file("logs");
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--log_dir=" + dir, "--log_bytes=" + std::to_string(kLogBytes)})) << server.stderrText();
    FramedClient c(server.tcpPort());
    flood(c, 1500);
    if (HasFatalFailure()) return;
    const std::string last = "seq 1500 error";
    ASSERT_TRUE(server.waitForLine(last));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        total += entry.file_size();
        EXPECT_LE(entry.file_size(), static_cast<std::uintmax_t>(kLogBytes));
    }
    EXPECT_LE(total, static_cast<std::uintmax_t>(kLogBytes * (kKeptLogFiles + 1)));
    EXPECT_TRUE(fs::exists(dir + "/devserver.log." + std::to_string(kKeptLogFiles))) << "the flood filled them all";
    EXPECT_FALSE(fs::exists(dir + "/devserver.log." + std::to_string(kKeptLogFiles + 1)));
    EXPECT_NE(fileText(dir + "/devserver.log").find(last), std::string::npos);
    EXPECT_EQ(fileText(dir + "/devserver.log.3").find("seq 1 error"), std::string::npos) << "the oldest dropped";
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// Standard output redirected to a file (as "make run" does) gets the start lines, naming the log,
// and the stop line, but no line per request: those go to the bounded log alone.
TEST(DoubleLogs, StandardOutputThatIsAFileGetsOnlyTheStartLines) {
    qm::test::TempDir dir;
    const std::string out = dir.file("out.txt");
    const std::string data = dir.file("data");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, dir.file("err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {DevServerProcess::executable(), "--data=" + data, "--log_bytes=65536"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The start lines, then requests.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fileText(out).find("quillmoor-devserver: ready") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string started = fileText(out);
    ASSERT_NE(started.find("quillmoor-devserver: ready"), std::string::npos) << fileText(dir.file("err.txt"));
    EXPECT_NE(started.find("quillmoor-devserver: log " + data + "/devserver.log\n"), std::string::npos) << started;
    const std::string tcp = "quillmoor-devserver: tcp 127.0.0.1:";
    const std::size_t at = started.find(tcp);
    ASSERT_NE(at, std::string::npos);
    {
        FramedClient c(std::stoi(started.substr(at + tcp.size())));
        flood(c, 50);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string printed = fileText(out);
    EXPECT_EQ(printed.find("seq 50 error"), std::string::npos) << printed;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("quillmoor-devserver: ", 0), 0u) << line;
    // The log file has every line, the start and stop lines among them.
    const std::string logged = fileText(data + "/devserver.log");
    EXPECT_NE(logged.find("seq 50 error"), std::string::npos);
    EXPECT_NE(logged.find("quillmoor-devserver: ready\n"), std::string::npos);
    EXPECT_NE(logged.find("quillmoor-devserver: stopping\n"), std::string::npos);
}

// A complaints log at its bound beside its older one: a complaint whose command the store refuses
// leaves both as they were (nothing moved aside, no complaint dropped); once kept, the complaint
// is in the log moved aside and the next one starts a new log.
TEST(DoubleLogs, AComplaintTheStoreRefusesDropsNoComplaint) {
    DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    PeerPlayer speaker(server), hearer(server);
    ASSERT_TRUE(speaker.signUp("speaker@example.ru", "Говорун")) << speaker.lastError().dump();
    ASSERT_TRUE(hearer.signUp("hearer@example.ru", "Слушатель")) << hearer.lastError().dump();
    ASSERT_TRUE(speaker.enter());
    ASSERT_TRUE(hearer.enter());
    const int area = devcontent::chatChannelFacts(std::string_view("area"))->channel;
    /// A line of the speaker as the hearer got it.
    auto say = [&](const std::string& text) {
        core::Amf line(core::AmfKind::Array);
        line["msg"] = text;
        line["channel"] = area;
        line["to"] = core::Amf(core::AmfKind::Array);
        const auto said = speaker.call("sendChatMessage", line);
        EXPECT_TRUE(said && said->get("status").toBool());
        const auto heard = hearer.waitFor("chatMessage", std::chrono::seconds(10),
                                          [&](const core::Amf& e) { return e.get("msg").toString() == text; });
        EXPECT_TRUE(heard);
        return heard ? *heard : core::Amf();
    };
    auto complain = [&](const core::Amf& heard) {
        core::Amf about(core::AmfKind::Array);
        for (const char* key : {"key", "from", "msg", "msgTime"}) about[key] = heard.get(key);
        about["type"] = "chat";
        about["lang"] = "ru";
        about["channel"] = area;
        about["to"] = core::Amf(core::AmfKind::Array);
        return hearer.call("complain", about);
    };
    const std::string log = server.dataDir() + "/complaints.log";
    const std::string full(1024 * 1024, 'x');  // at its bound
    {
        std::ofstream(log, std::ios::binary) << full;
        std::ofstream(log + ".1", std::ios::binary) << "complaint chat older by 1 about Кто-то\n";
    }
    const std::string older = fileText(log + ".1");

    const core::Amf first = say("грубость");
    qm::test::DatabaseView view(server.dataDir());
    ASSERT_TRUE(view.exec("CREATE TRIGGER refuse_commits BEFORE UPDATE ON meta "
                          "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    const auto refused = complain(first);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->get("status").toBool());
    // (compared whole, reported by size: the log is a mebibyte)
    EXPECT_TRUE(fileText(log) == full) << fileText(log).size() << " bytes";
    EXPECT_EQ(fileText(log + ".1"), older);
    ASSERT_TRUE(view.exec("DROP TRIGGER refuse_commits;"));

    const auto kept = complain(first);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->get("status").toBool()) << kept->dump();
    const std::string record = "complaint chat " + first.get("key").toString() + " by " +
                               std::to_string(hearer.uid()) + " about Говорун\n";
    EXPECT_TRUE(fileText(log + ".1") == full + record) << fileText(log + ".1").size() << " bytes";
    EXPECT_FALSE(fs::exists(log));
    const core::Amf second = say("снова грубость");
    const auto next = complain(second);
    ASSERT_TRUE(next && next->get("status").toBool());
    EXPECT_EQ(fileText(log), "complaint chat " + second.get("key").toString() + " by " +
                                 std::to_string(hearer.uid()) + " about Говорун\n");
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace logs_tests
}  // namespace qm::devserver
