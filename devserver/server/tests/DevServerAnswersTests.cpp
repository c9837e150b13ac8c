// Over the double's real protocol: a mentor's answer reaches the asker (at once, or kept across a
// kill -9 for an asker who was away and sent at the next entry), and a private line to a nick
// nobody holds, or to a character not in the game, is answered to the sender and heard by nobody.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/amf/Amf.h"
#include "devserver/content/ModerationFacts.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

const std::string kAnswersMentor = "Мудрец";

class AnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start({"--mentor=" + kAnswersMentor})) << server.stderrText();
    }
    void TearDown() override {
        if (server.running()) EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    /// The asker's question; its ticket id as the mentor is told it (0 when it never came).
    int ask(PeerPlayer& asker, const std::string& text) {
        core::Amf question(core::AmfKind::Array);
        question["msg"] = text;
        question["lang"] = "ru";
        const auto asked = asker.call("addMentorsTicket", question);
        EXPECT_TRUE(asked && asked->get("status").toBool());
        const auto ticket = mentor.waitFor("mentorsTicketAdded", 10s, [&text](const core::Amf& e) {
            return e.get("msg").toString() == text;
        });
        return ticket ? ticket->get("id").toInt() : 0;
    }
    bool answer(int ticketId, int answerId, const std::string& text) {
        core::Amf args(core::AmfKind::Array);
        args["id"] = ticketId;
        args["answerId"] = answerId;
        args["msg"] = text;
        const auto reply = mentor.call("closeMentorsTicket", args);
        return reply && reply->get("status").toBool();
    }
    /// Waits until the double counts the nick as not online: the mentor's invitation is refused so.
    bool awayFor(const std::string& nick) {
        for (int attempt = 0; attempt < 500; ++attempt) {
            core::Amf args(core::AmfKind::Array);
            args["nick"] = nick;
            const auto reply = mentor.call("sendMentorsRequest", args);
            if (reply && reply->get("error").toString() == "Игрок не в сети") return true;
        }
        return false;
    }
    static std::function<bool(const core::Amf&)> saying(const std::string& text) {
        return [text](const core::Amf& e) { return e.get("msg").toString() == text; };
    }

    DevServerProcess server;
    PeerPlayer mentor{0, 0, ""};
};

TEST_F(AnswersTest, TheEditedAnswerReachesTheAskerOnlineOrAfterAKillAtTheNextEntry) {
    mentor.useServer(server);
    ASSERT_TRUE(mentor.signUp("wise@example.org", kAnswersMentor)) << mentor.lastError().dump();
    ASSERT_TRUE(mentor.enter());
    PeerPlayer asker(server);
    ASSERT_TRUE(asker.signUp("asker@example.org", "Ученик")) << asker.lastError().dump();
    ASSERT_TRUE(asker.enter());

    // Online: the edited prepared answer arrives as the mentor's private line.
    const std::string edited = std::string(devcontent::kMentorAnswers[1].answer) + " Раздел «Бой».";
    const int first = ask(asker, "Где справка?");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(answer(first, 2, edited));
    const auto line = asker.waitFor("chatMessage", 10s, saying(edited));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->get("from").toString(), kAnswersMentor);
    EXPECT_EQ(line->get("to").get(0).toString(), "Ученик");
    EXPECT_TRUE(line->get("system").toString().empty());

    // Away: the answer is kept; a kill -9 after its reply loses nothing; the next entry brings it,
    // once.
    const std::string later = std::string(devcontent::kMentorAnswers[0].answer) + " Жду в гавани.";
    const int second = ask(asker, "А где гавань?");
    ASSERT_GT(second, 0);
    asker.disconnect();
    ASSERT_TRUE(awayFor("Ученик")) << "the double saw the asker leave";
    ASSERT_TRUE(answer(second, 1, later));
    ASSERT_TRUE(server.waitForLine("answer kept"));
    server.kill();
    ASSERT_TRUE(server.start({"--mentor=" + kAnswersMentor})) << server.stderrText();
    asker.useServer(server);
    ASSERT_TRUE(asker.enterAgain()) << asker.lastError().dump();
    ASSERT_TRUE(asker.waitFor("chatMessage", 10s, saying(later)));
    EXPECT_TRUE(server.waitForLine("mentors' answers 1 delivered"));
    // Entered again: a reply after the entry's messages, and no answer among them.
    ASSERT_TRUE(asker.enterAgain());
    const auto after = asker.call("getPunishments");
    ASSERT_TRUE(after);
    EXPECT_FALSE(asker.waitFor("chatMessage", std::chrono::milliseconds(0), saying(later)))
        << "delivered once";
}

TEST_F(AnswersTest, APrivateLineToANickNobodyHoldsOrToOneAwayIsAnsweredAndNotShownAsSent) {
    PeerPlayer sender(server);
    ASSERT_TRUE(sender.signUp("talker@example.org", "Говорун")) << sender.lastError().dump();
    ASSERT_TRUE(sender.enter());
    PeerPlayer away(server);
    ASSERT_TRUE(away.signUp("away@example.org", "Отлучившийся")) << away.lastError().dump();
    ASSERT_TRUE(away.enter());
    away.disconnect();
    const struct {
        const char* nick;
        const char* answer;
    } cases[] = {{"Нииск", "Персонаж «Нииск» не найден. Сообщение не доставлено."},
                 {"Отлучившийся", "Персонаж «Отлучившийся» сейчас не в игре. Сообщение не доставлено."}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.nick);
        sender.clearEvents();
        const auto reply = sender.sendChat("текст", 1, {k.nick});
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->get("status").toBool());
        const auto line = sender.waitFor("chatMessage", 10s);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->get("msg").toString(), k.answer);
        EXPECT_EQ(line->get("system").toString(), "SYSTEM");
        sender.poll(std::chrono::milliseconds(200));
        for (const core::Amf& e : sender.events("chatMessage"))
            EXPECT_NE(e.get("msg").toString(), "текст") << "nothing shown as sent";
    }
    EXPECT_TRUE(server.waitForLine("heard by 0, unheard 1"));
}

}  // namespace
}  // namespace qm::test
