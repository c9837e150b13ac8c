// The double's mentors: every refusal of the seven commands (changing nothing), the question
// reaching the mentors online, the answer closing it, the invitation and joining, the leader's
// changes, the ticket's lifetime, the complaint about a ticket and the support endpoint.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/SupportEndpoint.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

// Runs the mentors' commands by name against characters held in memory, at a fixed clock that a
// test moves by passing another time. A CommandCall separates what the caller hears (events), what
// others hear (othersEvents) and what is to change in other characters (othersChanges), and the
// tests check each part. The group, its tickets and its invitations belong to the shared test
// session, which the fixture starts anew before each test. The support tests below need none of
// this: they hand ready-made requests to handleSupportReport and look at the files it leaves in a
// temporary folder.
constexpr double kMentorsNow = 1.7e9;

/// Characters "Lead", "Ment", "Ann" and "Bob" (uids 1..4), all online unless taken offline.
class MentorsWorld : public CharacterWorld {
public:
    MentorsWorld() : CharacterWorld({"Lead", "Ment", "Ann", "Bob"}) {}
    // Hides the base method to supply the fixed clock, so calls without a time all happen at the
    // same instant and expiry depends only on the times a test passes.
    CommandCall run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args = {},
                    double now = kMentorsNow) {
        return CharacterWorld::run(uid, cmd, args, now);
    }
};

using Names = std::vector<std::string>;

class MentorsCommands : public ::testing::Test {
protected:
    // The first name becomes the leader, the second a plain mentor. The exact strings expected
    // from state() rely on no ticket being left over from an earlier test.
    void SetUp() override { startMentors(test::testSession(), {"Lead", "Ment"}); }
    // Asks a question and returns the ticket's id, read from the event the mentors get. The result
    // is 0 when nobody was told, which is why callers check for an id above 0.
    int ask(int uid, const std::string& text = "Как играть?", double now = kMentorsNow) {
        const CommandCall call = w.run(uid, "addMentorsTicket", {{"msg", text}, {"lang", "ru"}}, now);
        EXPECT_TRUE(call.ok) << call.error;
        for (const auto& [to, e] : call.othersEvents)
            if (e.get("evt").toString() == "mentorsTicketAdded") return e.get("id").toInt();
        // An asker who is a mentor would find the event among the caller's own, not among the
        // others'.
        for (const core::Amf& e : call.events)
            if (e.get("evt").toString() == "mentorsTicketAdded") return e.get("id").toInt();
        return 0;
    }
    /// What the mentors see of the state: the first mentor's members and open tickets.
    std::string state(double now = kMentorsNow) const {
        // Gives one comparable line: the members with a star after the leader, a bar, then the
        // open ticket ids, such as "Lead* Ment | 1 2". It looks through the eyes of character 1,
        // so the tests keep that character in the group.
        std::ostringstream out;
        const core::Amf data = mentorsDataOf(test::testSession(), w.characters.at(1), &w);
        if (data.isArray())
            for (const auto& [uid, record] : data.get("members").members())
                out << record.get("nick").toString() << (record.get("leader").toBool() ? "*" : "") << " ";
        out << "|";
        // Only the tickets depend on the time passed in; one past its lifetime drops out of the
        // line without any cleanup having run.
        for (const core::Amf& t : mentorsTicketEvents(test::testSession(), w.characters.at(1), now)) out << " " << t.get("id").toInt();
        return out.str();
    }
    MentorsWorld w;
};

TEST_F(MentorsCommands, EveryRefusalChangesNothing) {
    // A real open ticket lets the cases about rights and answers get past the ticket lookup and
    // fail for the reason they name.
    const int open = ask(3);
    ASSERT_GT(open, 0);
    // One byte over the bound. The letter is ASCII, so bytes and characters agree here; a Cyrillic
    // letter takes two bytes in UTF-8.
    const std::string longText(devcontent::kMentorsQuestionBytes + 1, 'a');
    struct Case {
        const char* name;
        int uid;
        const char* cmd;
        std::map<std::string, core::Amf> args;
        const char* error;
    };
    // The uid picks the role: 1 leads, 2 is a mentor without the lead, 3 and 4 are outside the
    // group. The id open + 9 belongs to no ticket, as only one has been asked. The string with
    // escapes is given its length, 9, because it holds a zero byte at which a plain literal would
    // be cut short.
    const std::vector<Case> cases = {
        {"question not text", 3, "addMentorsTicket", {{"msg", 5}}, "Неверные данные"},
        {"language not text", 3, "addMentorsTicket", {{"msg", "Вопрос"}, {"lang", 7}}, "Неверные данные"},
        {"language past a code's length", 3, "addMentorsTicket", {{"msg", "Вопрос"}, {"lang", std::string(17, 'r')}},
         "Неверные данные"},
        {"empty question", 3, "addMentorsTicket", {{"msg", ""}, {"lang", "ru"}}, "Пустой вопрос"},
        {"long question", 3, "addMentorsTicket", {{"msg", longText}, {"lang", "ru"}}, "Слишком длинный вопрос"},
        {"answer by a non-mentor", 4, "closeMentorsTicket", {{"id", open}, {"msg", "x"}, {"answerId", -1}}, "Недостаточно прав"},
        {"answer id not a number", 1, "closeMentorsTicket", {{"id", "1"}, {"msg", "x"}}, "Неверные данные"},
        {"unknown ticket", 1, "closeMentorsTicket", {{"id", open + 9}, {"msg", "x"}, {"answerId", -1}}, "Тикет не найден"},
        {"unknown answer", 1, "closeMentorsTicket", {{"id", open}, {"msg", "x"}, {"answerId", 99}}, "Неверный ответ"},
        {"empty own answer", 1, "closeMentorsTicket", {{"id", open}, {"msg", ""}, {"answerId", -1}}, "Пустой ответ"},
        {"invitation by a member", 2, "sendMentorsRequest", {{"nick", "Ann"}}, "Недостаточно прав"},
        {"invitation nick not text", 1, "sendMentorsRequest", {{"nick", 3}}, "Неверные данные"},
        {"invitation of a mentor", 1, "sendMentorsRequest", {{"nick", "Ment"}}, "Уже хранитель"},
        {"invitation of nobody", 1, "sendMentorsRequest", {{"nick", "Zed"}}, "Игрок не в сети"},
        {"accept without invitation", 3, "acceptMentorsRequest", {}, "Приглашение не найдено"},
        {"decline without invitation", 3, "declineMentorsRequest", {}, "Приглашение не найдено"},
        {"leader by a member", 2, "changeMentorsLeader", {{"nick", "Ment"}}, "Недостаточно прав"},
        {"leader not a member", 1, "changeMentorsLeader", {{"nick", "Ann"}}, "Игрок не хранитель"},
        {"removal by a member", 2, "removeMentorsMember", {{"nick", "Lead"}}, "Недостаточно прав"},
        {"removal of the leader", 1, "removeMentorsMember", {{"nick", "Lead"}}, "Нельзя удалить лидера"},
        {"removal of a stranger", 1, "removeMentorsMember", {{"nick", "Bob"}}, "Игрок не хранитель"},
        // Texts the mentors and the player are shown: valid UTF-8, no control character but the
        // line break.
        {"question with a carriage return", 3, "addMentorsTicket", {{"msg", "Вопрос\r\nСистема"}, {"lang", "ru"}}, "Неверные данные"},
        {"question with escapes", 3, "addMentorsTicket", {{"msg", std::string("a\0b\x1b[31mc", 9)}, {"lang", "ru"}}, "Неверные данные"},
        {"question not UTF-8", 3, "addMentorsTicket", {{"msg", "\xff\xfe"}, {"lang", "ru"}}, "Неверные данные"},
        {"language with a control", 3, "addMentorsTicket", {{"msg", "Вопрос"}, {"lang", "r\tu"}}, "Неверные данные"},
        {"answer with a control", 1, "closeMentorsTicket", {{"id", open}, {"msg", "x\x07"}, {"answerId", -1}}, "Неверные данные"},
    };
    const std::string before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandCall call = w.run(c.uid, c.cmd, c.args);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_TRUE(call.othersEvents.empty());
        // Compared after each case and not once at the end, so the trace names the refusal that
        // changed something.
        EXPECT_EQ(state(), before);
    }
    w.online[4] = false;
    // A player who exists but is offline gets the same refusal as a nick nobody has.
    const CommandCall offline = w.run(1, "sendMentorsRequest", {{"nick", "Bob"}});
    EXPECT_EQ(offline.error, "Игрок не в сети");
    // A gag covers the question and the mentor's own answer; a prepared answer is no text of its own.
    w.characters[3].gagUntil = kMentorsNow + 60;
    // The gag ends 60 seconds after the fixed clock, so it is in force for both calls below.
    w.characters[1].gagUntil = kMentorsNow + 60;
    EXPECT_EQ(w.run(3, "addMentorsTicket", {{"msg", "Вопрос"}, {"lang", "ru"}}).error, "На Вас наложен кляп");
    EXPECT_EQ(w.run(1, "closeMentorsTicket", {{"id", open}, {"msg", "Ответ"}, {"answerId", -1}}).error,
              "На Вас наложен кляп");
    EXPECT_EQ(state(), before);
    // Lines are allowed in a question.
    w.characters[3].gagUntil = 0;
    // A bare line feed passes, while the carriage return in the table above is refused. The gag
    // has to be lifted first, or it would refuse the question before its text mattered.
    EXPECT_GT(ask(3, "Первая строка\nвторая"), 0);
}

TEST_F(MentorsCommands, AQuestionReachesTheMentorsOnlineAndAnAnswerClosesIt) {
    w.online[2] = false;
    const CommandCall asked = w.run(3, "addMentorsTicket", {{"msg", "Как играть?"}, {"lang", "ru"}});
    ASSERT_TRUE(asked.ok);
    EXPECT_EQ(eventsHeardBy(asked, 1), Names{"mentorsTicketAdded"});
    EXPECT_TRUE(eventsHeardBy(asked, 2).empty());  // offline
    EXPECT_TRUE(eventsHeardBy(asked, 3).empty());  // the asker is no mentor
    // With the second mentor offline the leader's copy is the only event sent to others, so index
    // 0 is the ticket. The reference points into the call's result, which lives to the end of the
    // test.
    const core::Amf& ticket = asked.othersEvents.at(0).second;
    EXPECT_EQ(ticket.get("msg").toString(), "Как играть?");
    EXPECT_EQ(ticket.get("lang").toString(), "ru");
    EXPECT_EQ(ticket.get("user").get("nick").toString(), "Ann");
    EXPECT_DOUBLE_EQ(ticket.get("time").toDouble(), kMentorsNow);
    EXPECT_EQ(asked.note.find("Как"), std::string::npos);  // no text in the log

    // The mentor's entry carries the group and the open tickets.
    const core::Amf data = mentorsDataOf(test::testSession(), w.characters[1], &w);
    // The result is an array for a mentor only; for anyone else it is not, and that is how the
    // asker is told apart below.
    ASSERT_TRUE(data.isArray());
    EXPECT_TRUE(data.get("members").get("1").get("leader").toBool());
    EXPECT_FALSE(data.get("members").get("2").get("leader").toBool());
    EXPECT_FALSE(mentorsDataOf(test::testSession(), w.characters[3], &w).isArray());
    // The second mentor was offline when the question came and received no event; this list is how
    // the ticket still reaches such a mentor.
    ASSERT_EQ(mentorsTicketEvents(test::testSession(), w.characters[2], kMentorsNow).size(), 1u);

    // A prepared answer stands by its id alone; an own answer needs its text.
    const int id = ticket.get("id").toInt();
    const CommandCall answered = w.run(2, "closeMentorsTicket", {{"id", id}, {"answerId", 1}});
    ASSERT_TRUE(answered.ok) << answered.error;
    EXPECT_EQ(answered.note, "ticket " + std::to_string(id) + ", prepared answer 1, answer delivered");
    EXPECT_EQ(eventsHeardBy(answered, 1), Names{"mentorsTicketClosed"});
    // The answering mentor hears the closing too, so every mentor's list drops the ticket in the
    // same way.
    EXPECT_EQ(eventsHeardBy(answered, 2), Names{"mentorsTicketClosed"});
    EXPECT_EQ(state(), "Lead* Ment |");
    // A closed ticket is gone, so a second answer is refused like one to an unknown id.
    EXPECT_EQ(w.run(1, "closeMentorsTicket", {{"id", id}, {"msg", "x"}, {"answerId", -1}}).error, "Тикет не найден");
    const int own = ask(3);
    const CommandCall ownAnswer = w.run(1, "closeMentorsTicket", {{"id", own}, {"msg", "Ответ"}, {"answerId", -1}});
    EXPECT_TRUE(ownAnswer.ok);
    EXPECT_EQ(ownAnswer.note, "ticket " + std::to_string(own) + ", own answer, answer delivered");
    // A prepared answer sent with its text as it stood, and edited.
    const struct {
        std::string msg;
        const char* note;
    } prepared[] = {{devcontent::kMentorAnswers[0].answer, ", prepared answer 1, answer delivered"},
                    {std::string(devcontent::kMentorAnswers[0].answer) + " Ещё.",
                     ", prepared answer 1 edited, answer delivered"}};
    // Prepared answers are numbered from 1 while the table starts at 0, so answerId 1 is
    // kMentorAnswers[0]. The text sent is compared with the table's: the same text counts as the
    // prepared answer, the same text with " Ещё." added counts as edited.
    for (const auto& c : prepared) {
        const int asked = ask(3);
        const CommandCall call = w.run(1, "closeMentorsTicket", {{"id", asked}, {"msg", c.msg}, {"answerId", 1}});
        EXPECT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.note, "ticket " + std::to_string(asked) + c.note);
    }
}

// Every answer reaches the asker as the mentor's private line with the answer's text: the
// prepared one by its id, the edited one and the own one as written. An asker who is not online
// gets it kept with the character (stored with the command), and it leaves at the next entry.
TEST_F(MentorsCommands, TheAnswerReachesTheAskerAsThePrivateLineOrIsKeptForIt) {
    const std::string prepared = devcontent::kMentorAnswers[1].answer;
    const struct {
        const char* title;
        std::map<std::string, core::Amf> answer;
        std::string text;
    } cases[] = {
        {"prepared", {{"answerId", 2}}, prepared},
        {"prepared as it stands", {{"answerId", 2}, {"msg", prepared}}, prepared},
        {"prepared and edited", {{"answerId", 2}, {"msg", prepared + " Раздел «Бой»."}}, prepared + " Раздел «Бой»."},
        {"own", {{"answerId", -1}, {"msg", "Нажмите на карту."}}, "Нажмите на карту."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        for (const bool online : {true, false}) {
            SCOPED_TRACE(online ? "online" : "not online");
            w.online[3] = true;
            const int id = ask(3);
            // The asker goes offline only after the question is in, so the two passes differ in
            // nothing but the moment of the answer.
            w.online[3] = online;
            std::map<std::string, core::Amf> args = k.answer;
            // The ticket is new in each pass, so its id is added to a copy of the case's
            // arguments.
            args["id"] = id;
            const CommandCall call = w.run(2, "closeMentorsTicket", args);
            ASSERT_TRUE(call.ok) << call.error;
            EXPECT_EQ(state(), "Lead* Ment |") << "the ticket is closed";
            const core::Amf* line = eventTo(call, 3, "chatMessage");
            if (online) {
                ASSERT_NE(line, nullptr);
                EXPECT_TRUE(call.othersChanges.empty());
            } else {
                EXPECT_EQ(line, nullptr) << "nothing goes to a session that is not there";
                // The command does not write to the absent asker itself. It returns the uid with a
                // function that makes the change, and whoever ran the command must apply it, as is
                // done here by hand.
                ASSERT_EQ(call.othersChanges.size(), 1u);
                EXPECT_EQ(call.othersChanges[0].first, 3);
                Character& asker = w.characters[3];
                call.othersChanges[0].second(asker);
                // Kept as the account file keeps it, and taken at the entry.
                const Character stored = AccountStore::characterFromRecord(AccountStore::characterRecord(asker));
                ASSERT_EQ(stored.mentorAnswers.members().size(), 1u);
                // Taking returns the kept answers and empties the character's list, so an answer
                // is delivered once. The stored copy was made before this and still holds its own.
                const std::vector<core::Amf> taken = takeMentorAnswers(asker);
                ASSERT_EQ(taken.size(), 1u);
                EXPECT_TRUE(asker.mentorAnswers.members().empty());
                // Points into the stored copy, because the asker's own list has just been emptied.
                line = &stored.mentorAnswers.members().begin()->second;
                EXPECT_EQ(taken[0].get("msg").toString(), k.text);
                EXPECT_EQ(line->get("msg").toString(), k.text);
                EXPECT_EQ(line->get("from").toString(), "Ment");
                // The checks after this belong to a line that was sent at once.
                continue;
            }
            EXPECT_EQ(line->get("msg").toString(), k.text);
            EXPECT_EQ(line->get("from").toString(), "Ment");
            EXPECT_EQ(line->get("to").get(0).toString(), "Ann");
            EXPECT_EQ(line->get("channel").toInt(), devcontent::chatChannelFacts("user")->channel);
            EXPECT_TRUE(line->get("system").toString().empty());
            EXPECT_EQ(call.note.find(k.text), std::string::npos) << "no text in the log";
        }
    }
    // Answers kept for an asker away leave in the order they were given, past ten of them too.
    w.online[3] = true;
    Character& asker = w.characters[3];
    asker.mentorAnswers = core::Amf(core::AmfKind::Array);
    // Twelve answers, because members have text keys, and numbers sorted as text put "10" before
    // "2"; with fewer than ten a wrong order would not show.
    for (int n = 0; n < 12; ++n) {
        w.online[3] = true;
        // Each question is answered before the next is asked, so the asker has one open at a time
        // and stays below the limit on open questions.
        const int asked = ask(3);
        w.online[3] = false;
        const CommandCall call =
            w.run(1, "closeMentorsTicket", {{"id", asked}, {"answerId", -1}, {"msg", "Ответ " + std::to_string(n)}});
        ASSERT_EQ(call.othersChanges.size(), 1u);
        // Applied in every pass, so each answer is added behind those already kept.
        call.othersChanges[0].second(asker);
    }
    const std::vector<core::Amf> kept = takeMentorAnswers(asker);
    ASSERT_EQ(kept.size(), 12u);
    for (std::size_t n = 0; n < kept.size(); ++n)
        EXPECT_EQ(kept[n].get("msg").toString(), "Ответ " + std::to_string(n));
    w.online[3] = true;
    // An own answer is bounded like a question.
    const int id = ask(3);
    const CommandCall tooLong = w.run(
        1, "closeMentorsTicket",
        {{"id", id}, {"answerId", -1}, {"msg", std::string(devcontent::kMentorsQuestionBytes + 1, 'a')}});
    EXPECT_EQ(tooLong.error, "Слишком длинный ответ");
    // The refused answer leaves the ticket open for another try.
    EXPECT_EQ(state(), "Lead* Ment | " + std::to_string(id));
}

TEST_F(MentorsCommands, TicketsAndInvitationsLastTheirTime) {
    const int id = ask(3);
    // The lifetime excludes its last instant: one second before this the ticket is still listed
    // and can be complained about, and at this time it is gone.
    const double end = kMentorsNow + devcontent::kMentorsTicketTtl;
    EXPECT_EQ(state(end - 1), "Lead* Ment | " + std::to_string(id));
    EXPECT_EQ(expireMentors(test::testSession(), end - 1), 0);
    EXPECT_TRUE(w.run(1, "complain", {{"type", "mentorTicket"}, {"id", id}}, end - 1).ok);
    // Refused before any cleanup has run, so the command compares the ticket's time itself and
    // does not depend on expireMentors.
    EXPECT_EQ(w.run(1, "closeMentorsTicket", {{"id", id}, {"msg", "x"}, {"answerId", -1}}, end).error,
              "Тикет не найден");
    // The result counts what was removed: 0 one second earlier, 1 now.
    EXPECT_EQ(expireMentors(test::testSession(), end), 1);
    // The time passed is back within the lifetime, so this refusal can only come from the ticket
    // having been erased.
    EXPECT_EQ(w.run(1, "complain", {{"type", "mentorTicket"}, {"id", id}}, end - 1).error, "Тикет не найден");

    ASSERT_TRUE(w.run(1, "sendMentorsRequest", {{"nick", "Ann"}}).ok);
    EXPECT_EQ(expireMentors(test::testSession(), kMentorsNow + devcontent::kMentorsRequestSeconds), 1);
    // One second after the invitation it would still be valid by its time; it fails because the
    // cleanup above removed it.
    EXPECT_EQ(w.run(3, "acceptMentorsRequest", {}, kMentorsNow + 1).error, "Приглашение не найдено");
}

TEST_F(MentorsCommands, OneCharacterHasAtMostFiveOpenQuestions) {
    // The tickets live in memory: a flood of questions is refused, not kept.
    for (int n = 0; n < 5; ++n) ASSERT_GT(ask(3), 0);
    const std::string before = state();
    const CommandCall sixth = w.run(3, "addMentorsTicket", {{"msg", "Ещё вопрос"}, {"lang", "ru"}});
    EXPECT_FALSE(sixth.ok);
    EXPECT_EQ(sixth.error, "Слишком много открытых вопросов");
    EXPECT_TRUE(sixth.othersEvents.empty());
    EXPECT_EQ(state(), before);
    // Another character still asks; an answered or an expired question makes room.
    EXPECT_GT(ask(4), 0);
    // Reads the first ticket id out of the state line: in "Lead* Ment | 1 2 3 4 5" it skips the
    // bar and the space after it, and the number ends at the next space, giving 1. The line was
    // taken before Bob asked, so the id is one of Ann's.
    const int first = std::stoi(before.substr(before.find('|') + 2));
    ASSERT_TRUE(w.run(1, "closeMentorsTicket", {{"id", first}, {"msg", "Ответ"}, {"answerId", -1}}).ok);
    // Closing one left four open; this question makes five again, and the next is refused.
    EXPECT_GT(ask(3), 0);
    EXPECT_FALSE(w.run(3, "addMentorsTicket", {{"msg", "Снова"}, {"lang", "ru"}}).ok);
    // All the earlier questions are past their lifetime at this time. No cleanup has been called,
    // so expired tickets do not count against the limit.
    EXPECT_GT(ask(3, "Позже", kMentorsNow + devcontent::kMentorsTicketTtl), 0);
}

TEST_F(MentorsCommands, TheLeaderInvitesChangesAndRemoves) {
    // Asked before Ann joins, so that her joining has an open ticket to hand over.
    const int open = ask(4);
    const CommandCall invited = w.run(1, "sendMentorsRequest", {{"nick", "Ann"}});
    ASSERT_TRUE(invited.ok);
    ASSERT_EQ(eventsHeardBy(invited, 3), Names{"mentorsRequest"});
    const core::Amf& request = invited.othersEvents.at(0).second;
    EXPECT_EQ(request.get("nick").toString(), "Lead");
    // The time is given as seconds left, unlike a ticket's "time", which is a moment on the clock.
    EXPECT_DOUBLE_EQ(request.get("expireTime").toDouble(), 60.0);
    EXPECT_TRUE(request.get("members").hasKey("1"));
    EXPECT_TRUE(request.get("members").hasKey("2"));
    // The invitation lists the group as it stands; the invited player is added only on accepting.
    EXPECT_FALSE(request.get("members").hasKey("3"));

    const CommandCall joined = w.run(3, "acceptMentorsRequest");
    ASSERT_TRUE(joined.ok);
    EXPECT_EQ(eventsHeardBy(joined, 1), Names{"mentorsMemberInfo"});
    EXPECT_EQ(eventsHeardBy(joined, 2), Names{"mentorsMemberInfo"});
    // The group comes first and the open tickets follow it, so index 1 of the caller's events is
    // Bob's ticket.
    EXPECT_EQ(eventsHeardBy(joined, 3), (Names{"mentorsInfo", "mentorsTicketAdded"}));
    EXPECT_EQ(joined.events.at(1).get("id").toInt(), open);
    EXPECT_EQ(state(), "Lead* Ment Ann | " + std::to_string(open));

    const CommandCall removed = w.run(1, "removeMentorsMember", {{"nick", "Ann"}});
    ASSERT_TRUE(removed.ok);
    EXPECT_EQ(eventsHeardBy(removed, 3), Names{"mentorsMemberRemoved"});  // the removed one too
    EXPECT_EQ(state(), "Lead* Ment | " + std::to_string(open));

    const CommandCall changed = w.run(1, "changeMentorsLeader", {{"nick", "Ment"}});
    ASSERT_TRUE(changed.ok);
    EXPECT_EQ(eventsHeardBy(changed, 1), Names{"mentorsLeaderChanged"});
    EXPECT_EQ(eventsHeardBy(changed, 2), Names{"mentorsLeaderChanged"});
    // The former leader stays in the group as a plain mentor and loses the leader's rights at
    // once, as the next line checks.
    EXPECT_EQ(state(), "Lead Ment* | " + std::to_string(open));
    EXPECT_EQ(w.run(1, "removeMentorsMember", {{"nick", "Ment"}}).error, "Недостаточно прав");

    ASSERT_TRUE(w.run(2, "sendMentorsRequest", {{"nick", "Bob"}}).ok);
    EXPECT_TRUE(w.run(4, "declineMentorsRequest").ok);
    // Declining uses the invitation up, so it cannot be accepted afterwards.
    EXPECT_EQ(w.run(4, "acceptMentorsRequest").error, "Приглашение не найдено");
}

// ---- the support endpoint ---------------------------------------------------------------------

class SupportEndpoint : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qm-support-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // Builds the request as it looks after parsing, so the multipart decoding is not part of these
    // tests.
    static servernet::HttpRequest report(std::vector<servernet::MultipartField> parts) {
        servernet::HttpRequest request;
        request.method = "POST";
        request.path = kSupportReportRoute;
        request.parts = std::move(parts);
        return request;
    }
    static std::vector<servernet::MultipartField> twelve() {
        std::vector<servernet::MultipartField> parts;
        // Each value but the guest flag begins with "secret-", so one search of the log line shows
        // whether any of them leaked into it.
        for (const char* name : {"supportType", "support_ID_number", "nick", "guest", "email", "log", "message",
                                 "extra", "platform", "language", "game_version", "idevice"})
            parts.push_back({name, std::nullopt, "", std::string(name) == "guest" ? "false" : "secret-" + std::string(name)});
        return parts;
    }
    std::string dir;
};

TEST_F(SupportEndpoint, AcceptsTheTwelveFieldsOnceAndStoresThemOwnerOnly) {
    // Each bad request differs from a good one in a single way: a file name on a field, a repeated
    // field, an unknown field, no fields, or the wrong method.
    auto withFile = twelve();
    withFile[0].fileName = "a.png";
    auto twice = twelve();
    twice.push_back({"nick", std::nullopt, "", "again"});
    auto stranger = twelve();
    stranger.push_back({"screenshot", std::nullopt, "", "png"});
    servernet::HttpRequest get = report(twelve());
    get.method = "GET";
    for (const auto& bad : {report(withFile), report(twice), report(stranger), report({}), get}) {
        const SupportOutcome out = handleSupportReport(bad, dir, 0);
        EXPECT_EQ(out.status, 400);
    }
    struct stat st;
    // Reports are numbered from 1, so this is the file a wrongly accepted request would have left.
    EXPECT_NE(::stat((dir + "/support/1.amf").c_str(), &st), 0);

    // A status other than 0 as the last argument is returned as the answer, and nothing is stored.
    const SupportOutcome forced = handleSupportReport(report(twelve()), dir, 500);
    EXPECT_EQ(forced.status, 500);
    EXPECT_NE(::stat((dir + "/support/1.amf").c_str(), &st), 0);

    auto partial = twelve();
    partial.resize(3);  // fewer fields are accepted
    // This report takes number 1, so the full one after it becomes number 2, in the log line as on
    // disk.
    EXPECT_EQ(handleSupportReport(report(partial), dir, 0).status, 200);
    const SupportOutcome out = handleSupportReport(report(twelve()), dir, 0);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, "OK");
    // Searching backwards from position 0 can match only at the start, so this checks the line's
    // beginning.
    EXPECT_EQ(out.logLine.rfind("support report 2 size ", 0), 0u) << out.logLine;
    EXPECT_NE(out.logLine.find("guest false"), std::string::npos);
    EXPECT_EQ(out.logLine.find("secret"), std::string::npos);
    ASSERT_EQ(::stat((dir + "/support/2.amf").c_str(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(dir + "/support/2.amf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    core::Amf stored;
    ASSERT_GT(stored.decode(bytes.data(), static_cast<int>(bytes.size())), 0);
    EXPECT_EQ(stored.get("message").toString(), "secret-message");
    EXPECT_EQ(stored.get("guest").toString(), "false");
}

TEST_F(SupportEndpoint, TheFolderKeepsAtMostItsBoundOfReports) {
    // Anyone who reaches the port may post: the folder does not fill the disk.
    ASSERT_EQ(handleSupportReport(report(twelve()), dir, 0).status, 200);
    // Empty files are enough to fill the folder, because this bound counts files and not their
    // contents.
    for (int n = 2; n <= kSupportReportsKept; ++n) {
        std::ofstream taken(dir + "/support/" + std::to_string(n) + ".amf");
        ASSERT_TRUE(taken.good());
    }
    const SupportOutcome full = handleSupportReport(report(twelve()), dir, 0);
    EXPECT_EQ(full.status, 500);
    EXPECT_EQ(full.body, "Not stored");
    struct stat st;
    EXPECT_NE(::stat((dir + "/support/" + std::to_string(kSupportReportsKept + 1) + ".amf").c_str(), &st), 0);
    // A report taken away makes room again.
    ASSERT_EQ(::unlink((dir + "/support/7.amf").c_str()), 0);
    EXPECT_EQ(handleSupportReport(report(twelve()), dir, 0).status, 200);
    // The freed number is taken again, so the search is for the first free one and does not
    // continue after the highest.
    EXPECT_EQ(::stat((dir + "/support/7.amf").c_str(), &st), 0);
}

TEST_F(SupportEndpoint, TheFolderKeepsAtMostItsBoundOfBytes) {
    // Few reports of the body limit would fill a disk: the stored bytes are bounded too.
    ASSERT_EQ(handleSupportReport(report(twelve()), dir, 0).status, 200);
    {
        std::ofstream large(dir + "/support/2.amf", std::ios::binary);
        // Seeking far ahead and writing one byte gives a file of kSupportFolderBytes - 9 bytes
        // without writing its contents. Only 9 bytes are left under the bound, fewer than a report
        // needs. The block closes the file, so its size is on disk before the next report is
        // handled.
        large.seekp(kSupportFolderBytes - 10);
        large.put('x');
        ASSERT_TRUE(large.good());
    }
    const SupportOutcome full = handleSupportReport(report(twelve()), dir, 0);
    EXPECT_EQ(full.status, 500);
    EXPECT_EQ(full.body, "Not stored");
    struct stat st;
    EXPECT_NE(::stat((dir + "/support/3.amf").c_str(), &st), 0);
    ASSERT_EQ(::unlink((dir + "/support/2.amf").c_str()), 0);
    EXPECT_EQ(handleSupportReport(report(twelve()), dir, 0).status, 200);
}

}  // namespace
}  // namespace qm::devserver::test
