// Complaints about chat lines and staff tickets made from them: the double accepts only a key it
// delivered to the caller from the named sender, records it in complaints.log without the text,
// and refuses everything else with a clear error and no record.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

class ComplaintPeers : public PlayerDirectory {
public:
    const Character* findByNick(const std::string&) const override { return nullptr; }
    bool isOnline(int) const override { return true; }
    std::vector<OnlinePlayer> onlinePlayers() const override { return players; }
    std::vector<OnlinePlayer> players;
};

int complaintAreaChannel() { return devcontent::chatChannelFacts(std::string_view("area"))->channel; }

class ChatComplaints : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qm-complaints-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        online.players = {{1, "Аня", 1}, {2, "Боря", 1}, {3, "Вика", 2}};
        for (auto [c, uid, nick] : {std::tuple{&ann, 1, "Аня"}, {&bob, 2, "Боря"}, {&vika, 3, "Вика"}}) {
            c->uid = uid;
            c->nick = nick;
            c->areaId = uid == 3 ? 2 : 1;
        }
    }
    void TearDown() override {
        std::remove((dir + "/complaints.log").c_str());
        std::remove((dir + "/complaints.log.1").c_str());
        ::rmdir(dir.c_str());
    }

    /// Ann says the text on the location channel two seconds after her last line (within the
    /// flood rule); the key Bob received.
    std::string annSays(const std::string& text) {
        now += 2;
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "sendChatMessage";
        msg["msg"] = text;
        msg["channel"] = complaintAreaChannel();
        msg["to"] = core::Amf(core::AmfKind::Array);
        CommandCall call = run(ann, msg);
        EXPECT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.events.at(0).get("key").toString(), call.othersEvents.at(0).second.get("key").toString());
        return call.othersEvents.at(0).second.get("key").toString();
    }
    CommandCall run(Character& who, const core::Amf& msg) {
        CommandCall call = test::commandCall(who, msg, now, test::CallParts().with(&online).withModerators(&moderators));
        call.dataDir = dir;
        const CommandHandler* handler = gameCommandTable().find(msg.get("cmd").toString());
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        keepUnstoredCall(call);
        return call;
    }
    /// The command about a line as the client sends it.
    static core::Amf aboutLine(const char* cmd, const std::string& key, const std::string& from) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = cmd;
        if (std::string(cmd) == "complain") msg["type"] = "chat";
        msg["from"] = from;
        msg["msg"] = "грубость";
        msg["msgTime"] = 1.7e9;
        msg["channel"] = complaintAreaChannel();
        msg["key"] = key;
        msg["lang"] = "ru";
        msg["to"] = core::Amf(core::AmfKind::Array);
        return msg;
    }
    std::string log() const {
        std::ifstream in(dir + "/complaints.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    double now = 1.7e9;
    std::string dir;
    ComplaintPeers online;
    std::vector<std::string> moderators{"БОРЯ"};
    Character ann, bob, vika;
};

TEST_F(ChatComplaints, OnlyADeliveredLineOfTheNamedSenderIsAccepted) {
    const std::string key = annSays("Привет");
    EXPECT_EQ(key.rfind("1-", 0), 0u) << key;
    EXPECT_NE(annSays("Ещё"), key);
    struct Case {
        const char* what;
        Character* who;
        std::function<void(core::Amf&)> change;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {"the key Bob received from Ann", &bob, {}, ""},
        {"Ann's own line comes back to her too", &ann, {}, ""},
        {"Vika, elsewhere, never received it", &vika, {}, "Жалоба отклонена"},
        {"another sender named", &bob, [](core::Amf& m) { m["from"] = "Вика"; }, "Жалоба отклонена"},
        {"a key never delivered", &bob, [](core::Amf& m) { m["key"] = "1-999"; }, "Жалоба отклонена"},
        {"a ticket: the double keeps none", &bob,
         [](core::Amf& m) {
             m["type"] = "mentorTicket";
             m["id"] = 5;
         },
         "Тикет не найден"},
        {"an unknown type", &bob, [](core::Amf& m) { m["type"] = "clan"; }, "Неверная жалоба"},
        {"no type", &bob, [](core::Amf& m) { m.erase("type"); }, "Неверная жалоба"},
        {"a channel that is text", &bob, [](core::Amf& m) { m["channel"] = "2"; }, "Неверная жалоба"},
        {"a time that is text", &bob, [](core::Amf& m) { m["msgTime"] = "now"; }, "Неверная жалоба"},
        {"recipients that are not texts", &bob,
         [](core::Amf& m) {
             core::Amf to(core::AmfKind::Array);
             to.append(core::Amf(4));
             m["to"] = to;
         },
         "Неверная жалоба"},
        {"a key that is a number", &bob, [](core::Amf& m) { m["key"] = 1; }, "Неверная жалоба"},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::Amf msg = aboutLine("complain", key, "Аня");
        if (c.change) c.change(msg);
        const std::string before = log();
        const CommandCall call = run(*c.who, msg);
        EXPECT_EQ(call.ok, c.error.empty());
        EXPECT_EQ(call.error, c.error);
        EXPECT_TRUE(call.events.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(log(), before);
            continue;
        }
        ++accepted;
        EXPECT_EQ(log(), before + "complaint chat " + key + " by " + std::to_string(c.who->uid) + " about Аня\n");
    }
    EXPECT_EQ(accepted, 2);
    // The record names the line; its text never goes to the file.
    EXPECT_EQ(log().find("грубость"), std::string::npos);
    EXPECT_EQ(log().find("Привет"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat((dir + "/complaints.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ChatComplaints, OnlyStaffHandALineToTheMentors) {
    const std::string key = annSays("Помогите");
    const core::Amf msg = aboutLine("addMentorsTicketFromChat", key, "Аня");
    // Ann is no moderator.
    CommandCall refused = run(ann, msg);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Недостаточно прав");
    EXPECT_TRUE(log().empty());
    // Bob is one (letter case aside): the line he received is recorded like a complaint.
    CommandCall accepted = run(bob, msg);
    EXPECT_TRUE(accepted.ok) << accepted.error;
    EXPECT_EQ(log(), "ticket chat " + key + " by 2 about Аня\n");
    // An unknown language is refused.
    core::Amf badLang = aboutLine("addMentorsTicketFromChat", key, "Аня");
    badLang["lang"] = "xx";
    EXPECT_EQ(run(bob, badLang).error, "Неверный язык");
    // A line Bob never received is refused.
    core::Amf unknown = aboutLine("addMentorsTicketFromChat", "7-1", "Аня");
    CommandCall missing = run(bob, unknown);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "Сообщение не найдено");
    EXPECT_EQ(log(), "ticket chat " + key + " by 2 about Аня\n");
    EXPECT_TRUE(isStaffNick(&moderators, "боря"));
    EXPECT_FALSE(isStaffNick(&moderators, "Аня"));
    EXPECT_FALSE(isStaffNick(nullptr, "Боря"));
}

// An accepted complaint reaches the moderators online with the line as the double delivered it.
TEST_F(ChatComplaints, AnAcceptedComplaintReachesTheModeratorsWithTheDeliveredLine) {
    const std::string key = annSays("Привет");
    const CommandCall refused = run(vika, aboutLine("complain", key, "Аня"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.othersEvents.empty());

    const CommandCall call = run(ann, aboutLine("complain", key, "Аня"));
    ASSERT_TRUE(call.ok) << call.error;
    ASSERT_EQ(call.othersEvents.size(), 1u);
    EXPECT_EQ(call.othersEvents[0].first, bob.uid);
    const core::Amf& evt = call.othersEvents[0].second;
    EXPECT_EQ(evt.get("evt").toString(), "complaint");
    EXPECT_EQ(evt.get("author").toString(), "Аня");
    EXPECT_EQ(evt.get("from").get("nick").toString(), "Аня");
    EXPECT_EQ(evt.get("msg").toString(), "Привет") << "the delivered text, not the complainer's copy";
    EXPECT_EQ(evt.get("key").toString(), key);
    EXPECT_EQ(evt.get("type").toString(), "chat");
    EXPECT_EQ(evt.get("channel").toInt(), complaintAreaChannel());
    EXPECT_EQ(evt.get("url").toString(), "");
    EXPECT_DOUBLE_EQ(evt.get("msgTime").toDouble(), now);
    EXPECT_DOUBLE_EQ(evt.get("complaintTime").toDouble(), now);
    EXPECT_TRUE(evt.get("to").isArray());
    EXPECT_EQ(evt.get("to").size(), 0);
    // The file still holds no text.
    EXPECT_EQ(log().find("Привет"), std::string::npos);
}

TEST_F(ChatComplaints, ACharacterRemembersItsLastTwoHundredLines) {
    const std::string first = annSays("строка 0");
    std::string second;
    for (int i = 1; i <= 200; ++i) {
        const std::string key = annSays("строка " + std::to_string(i));
        if (i == 1) second = key;
    }
    EXPECT_EQ(run(bob, aboutLine("complain", first, "Аня")).error, "Жалоба отклонена");
    EXPECT_TRUE(run(bob, aboutLine("complain", second, "Аня")).ok);
}

TEST_F(ChatComplaints, ALineIsComplainedAboutOnceByEachCharacter) {
    // Repeated complaints would grow the complaints file without end.
    const std::string key = annSays("грубость");
    ASSERT_TRUE(run(bob, aboutLine("complain", key, "Аня")).ok);
    const std::string once = log();
    for (int i = 0; i < 3; ++i) {
        const CommandCall again = run(bob, aboutLine("complain", key, "Аня"));
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, "Жалоба уже отправлена");
        EXPECT_TRUE(again.othersEvents.empty());
    }
    EXPECT_EQ(log(), once);
    // Another character the line reached still may.
    EXPECT_TRUE(run(ann, aboutLine("complain", key, "Аня")).ok);
    EXPECT_EQ(log(), once + "complaint chat " + key + " by " + std::to_string(ann.uid) + " about Аня\n");
}

TEST_F(ChatComplaints, ALineTheLogCannotTakeLeavesNoRecordAndStaysOpenToTheComplaint) {
    const std::string key = annSays("грубость");
    // complaints.log is a folder for a while: the complaint fails, and nothing counts it.
    ASSERT_EQ(::mkdir((dir + "/complaints.log").c_str(), 0700), 0);
    const CommandCall failed = run(bob, aboutLine("complain", key, "Аня"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "Не удалось сохранить жалобу");
    ASSERT_EQ(::rmdir((dir + "/complaints.log").c_str()), 0);
    EXPECT_EQ(log(), "");
    const CommandCall accepted = run(bob, aboutLine("complain", key, "Аня"));
    EXPECT_TRUE(accepted.ok) << accepted.error;
    EXPECT_EQ(log(), "complaint chat " + key + " by " + std::to_string(bob.uid) + " about Аня\n");
}

TEST_F(ChatComplaints, AStaffMemberHandsALineToTheMentorsOnce) {
    // Handing the same line again would file it again each time.
    const std::string key = annSays("Помогите");
    ASSERT_TRUE(run(bob, aboutLine("addMentorsTicketFromChat", key, "Аня")).ok);
    const std::string once = log();
    for (int i = 0; i < 3; ++i) {
        const CommandCall again = run(bob, aboutLine("addMentorsTicketFromChat", key, "Аня"));
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, "Тикет уже создан");
        EXPECT_TRUE(again.othersEvents.empty());
    }
    EXPECT_EQ(log(), once);
}

// The complaint that brings the log to its bound is kept in it, and then the full log is moved
// aside (the older one dropped); the next complaint starts a new log.
TEST_F(ChatComplaints, TheComplaintsLogIsBoundedByMovingTheFullOneAside) {
    const std::string full(1024 * 1024 - 10, 'x');
    {
        std::ofstream out(dir + "/complaints.log", std::ios::binary);
        out << full;
        std::ofstream older(dir + "/complaints.log.1", std::ios::binary);
        older << "older\n";
    }
    const std::string key = annSays("грубость");
    ASSERT_TRUE(run(bob, aboutLine("complain", key, "Аня")).ok);
    EXPECT_EQ(log(), "");
    std::ifstream in(dir + "/complaints.log.1", std::ios::binary);
    std::stringstream moved;
    moved << in.rdbuf();
    EXPECT_EQ(moved.str(), full + "complaint chat " + key + " by 2 about Аня\n");
    const std::string next = annSays("грубость");
    ASSERT_TRUE(run(bob, aboutLine("complain", next, "Аня")).ok);
    EXPECT_EQ(log(), "complaint chat " + next + " by 2 about Аня\n");
}

// A forged client's flood stops at the double: while ten earlier lines are less than five seconds
// old a line is refused whole.
TEST_F(ChatComplaints, ChatLinesAreFloodLimitedPerCharacter) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "sendChatMessage";
    msg["msg"] = "торгую";
    msg["channel"] = complaintAreaChannel();
    msg["to"] = core::Amf(core::AmfKind::Array);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(run(ann, msg).ok) << i;
        if (i == 0) now += 1;
    }
    for (int i = 0; i < 3; ++i) {
        const CommandCall flood = run(ann, msg);
        EXPECT_FALSE(flood.ok);
        EXPECT_EQ(flood.error, "Вы пытаетесь отправлять сообщения слишком часто.");
        EXPECT_TRUE(flood.events.empty());
        EXPECT_TRUE(flood.othersEvents.empty());
    }
    // Another character is not held back; Ann may speak again once her first line is five
    // seconds old, and then once only.
    EXPECT_TRUE(run(bob, msg).ok);
    now += 4;
    EXPECT_TRUE(run(ann, msg).ok);
    EXPECT_FALSE(run(ann, msg).ok);
}

// Many characters of one client share the bound: those of one account, and those that speak over
// one connection.
TEST_F(ChatComplaints, CharactersOfOneAccountOrOneConnectionShareTheFloodBound) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "sendChatMessage";
    msg["msg"] = "торгую";
    msg["channel"] = complaintAreaChannel();
    msg["to"] = core::Amf(core::AmfKind::Array);
    const struct {
        const char* name;
        int annAccount, bobAccount;
        const char *annConnection, *bobConnection;
    } cases[] = {
        {"one account, two connections", 7, 7, "tcp#1", "tcp#2"},
        {"two accounts, one connection", 7, 8, "tcp#1", "tcp#1"},
    };
    auto say = [&](Character& who, const char* connection) {
        CommandCall call = test::commandCall(who, msg, now, test::CallParts().with(&online));
        call.connection = connection;
        (*gameCommandTable().find("sendChatMessage"))(call);
        keepUnstoredCall(call);
        return call;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::restartTestSession();
        now += 60;
        ann.accountId = c.annAccount;
        bob.accountId = c.bobAccount;
        vika.accountId = 9;
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(say(i % 2 ? bob : ann, i % 2 ? c.bobConnection : c.annConnection).ok) << i;
        for (int i = 0; i < 2; ++i) {
            const CommandCall flood = say(i % 2 ? bob : ann, i % 2 ? c.bobConnection : c.annConnection);
            EXPECT_FALSE(flood.ok) << i;
            EXPECT_EQ(flood.error, "Вы пытаетесь отправлять сообщения слишком часто.");
            EXPECT_TRUE(flood.othersEvents.empty());
        }
        // A character of another account on another connection is not held back.
        EXPECT_TRUE(say(vika, "tcp#3").ok);
    }
}

TEST(ModeratorOption, IsRepeatableAndRefusesAnEmptyOrControlNick) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--moderator=Боря", "--moderator=Ann"}, options, error)) << error;
    EXPECT_EQ(options.moderators, (std::vector<std::string>{"Боря", "Ann"}));
    EXPECT_TRUE(Options().moderators.empty()) << "off by default";
    for (const char* bad : {"--moderator=", "--moderator=a\tb", "--moderator"}) {
        SCOPED_TRACE(bad);
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error));
        EXPECT_TRUE(refused.moderators.empty());
    }
    EXPECT_NE(std::string(usage()).find("[--moderator=NICK]..."), std::string::npos);
}

}  // namespace
}  // namespace qm::devserver::test
