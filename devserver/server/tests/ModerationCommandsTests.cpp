// The double's punishments: who may punish and with what, every refusal changing nothing, the
// punished player's event, the buy-out at the facts' price from its own balance, the punishments
// kept in the account file, the chat gag and its end, and the run's staff rights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// The fixed clock of ModerationWorld::run. Gag ends are plain sums on it, so a period of 300 ends
// at 500300.
constexpr double kModNow = 500000.0;

// The arguments are Amf values, so a case can send a number where a text belongs, or the reverse.
core::Amf modCommand(const std::string& name, std::vector<std::pair<std::string, core::Amf>> args) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (auto& [k, v] : args) msg[k] = v;
    return msg;
}

// Rights follow the nick and not the uid: access pairs a nick with a flag, and a test changes the
// caller's role by renaming guard.
struct ModerationWorld {
    Character guard, target;
    std::vector<std::pair<std::string, std::string>> access{{"Страж", "guard"}, {"Судья", "superGuard"}};
    test::TestPlayers players;
    ModerationWorld() {
        guard.uid = 1;
        guard.nick = "Страж";
        target.uid = 2;
        target.nick = "Узник";
        // The balances are chosen against the templates: the game money covers the buy-out of
        // template 1, while 4 reals are too few for template 2.
        target.gameMoney = 1000;
        target.realMoney = 4;
        // The pointers refer to this object's own members. A copied world would still point at the
        // characters of the first one, so use a world where it was made.
        players.byUid = {{1, &guard}, {2, &target}};
    }
    // Runs the handler registered under the message's "cmd". The result of the lookup is
    // dereferenced at once, so the name must be in the command table.
    CommandCall run(Character& who, const core::Amf& msg) {
        // The access list goes in by address, so entries a test adds after construction count as
        // well.
        CommandCall call = test::commandCall(who, msg, kModNow, test::CallParts().with(&players).withAccess(&access));
        (*test::gameCommandTable().find(msg.get("cmd").toString()))(call);
        keepUnstoredCall(call);
        return call;
    }
    /// Applies the call's changes of other characters, as the server does on success.
    void commit(CommandCall& call) {
        // A command does not touch another character itself: it leaves functions in othersChanges,
        // each with a uid. Until they are applied here the target is as before, and a later
        // command would not see the result. Uid 2 is the target and any other uid falls to the
        // guard.
        for (auto& [uid, change] : call.othersChanges) change(uid == 2 ? target : guard);
    }
};

TEST(ModerationCommands, RefusalsChangeNothing) {
    struct Case {
        const char* actor;
        core::Amf msg;
        const char* error;
    };
    const core::Amf nick(std::string("Узник"));
    // The plain guard's two calls with template -1 fail differently. Without the extra fields it
    // is a wrong template; with type, moneyType, buyout and reason it is a punishment of one's own
    // making, for which the rights are missing. The rows for "Судья" have those rights and spoil
    // one field each, the buy-out by going one above the maximum.
    const std::vector<Case> cases = {
        {"Никто", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(1)}}), "Недостаточно прав"},
        {"Страж", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(2)}}), "Неверный шаблон"},
        {"Страж", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(-1)}}), "Неверный шаблон"},
        {"Страж", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(std::string("1"))}}), "Неверный шаблон"},
        {"Страж", modCommand("setPunishment", {{"nick", core::Amf(std::string("Призрак"))}, {"tplId", core::Amf(1)}}),
         "Игрок не найден"},
        {"Страж", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(-1)}, {"type", core::Amf(1)},
                                              {"moneyType", core::Amf(1)}, {"buyout", core::Amf(0)},
                                              {"reason", core::Amf(std::string("x"))}}),
         "Недостаточно прав"},
        {"Судья", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(-1)}, {"type", core::Amf(9)},
                                              {"moneyType", core::Amf(1)}, {"buyout", core::Amf(0)},
                                              {"reason", core::Amf(std::string("x"))}}),
         "Неверный тип наказания"},
        {"Судья", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(-1)}, {"type", core::Amf(1)},
                                              {"moneyType", core::Amf(3)}, {"buyout", core::Amf(0)},
                                              {"reason", core::Amf(std::string("x"))}}),
         "Неверный тип валюты"},
        {"Судья", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(-1)}, {"type", core::Amf(1)},
                                              {"moneyType", core::Amf(1)},
                                              {"buyout", core::Amf(devcontent::kMaxPunishmentBuyout + 1)},
                                              {"reason", core::Amf(std::string("x"))}}),
         "Неверная сумма выкупа"},
        {"Судья", modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(-1)}, {"type", core::Amf(1)},
                                              {"moneyType", core::Amf(1)}, {"buyout", core::Amf(0)},
                                              {"reason", core::Amf(std::string())}}),
         "Укажите причину"},
    };
    for (const Case& c : cases) {
        ModerationWorld w;
        // "Никто" has no entry in access, so that row runs without any staff right.
        w.guard.nick = c.actor;
        const auto before = test::storedCharacter(w.target);
        CommandCall call = w.run(w.guard, c.msg);
        EXPECT_FALSE(call.ok) << c.msg.dump();
        EXPECT_EQ(call.error, c.error) << c.msg.dump();
        // A change to the target would show up here first, since run() does not apply it; the
        // stored bytes below cover a direct write.
        EXPECT_TRUE(call.othersChanges.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_EQ(test::storedCharacter(w.target), before);
    }
}

TEST(ModerationCommands, PunishmentIsKeptAndBoughtOutAtTheFactsPrice) {
    ModerationWorld w;
    CommandCall punished = w.run(w.guard, modCommand("setPunishment", {{"nick", core::Amf(std::string("Узник"))},
                                                                       {"tplId", core::Amf(1)}}));
    ASSERT_TRUE(punished.ok) << punished.error;
    ASSERT_EQ(punished.othersEvents.size(), 1u);
    // The first half of the pair is the uid that receives the event, here the target and not the
    // caller.
    EXPECT_EQ(punished.othersEvents[0].first, 2);
    const core::Amf& event = punished.othersEvents[0].second;
    EXPECT_EQ(event.get("evt").toString(), "punishmentInfo");
    // The key "1" is the punishment's id in this character's record, not the template. That
    // template 1 is entry 0 of the table is a separate matter.
    EXPECT_EQ(event.get("punishments").get("1").get("buyout").toInt(), devcontent::kPunishmentTpls[0].buyout);
    EXPECT_EQ(event.get("punishments").get("1").get("type").toInt(), devcontent::kPunishmentPrison);
    // Must come before the second punishment, so that it finds id 1 taken and gets id 2.
    w.commit(punished);
    // Template 2 from a super guard: real money the target lacks.
    w.guard.nick = "Судья";
    CommandCall shackled = w.run(w.guard, modCommand("setPunishment", {{"nick", core::Amf(std::string("Узник"))},
                                                                       {"tplId", core::Amf(2)}}));
    ASSERT_TRUE(shackled.ok) << shackled.error;
    w.commit(shackled);

    // The account file keeps both with the next id.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(w.target));
    // The author is still "Страж" although the guard has been renamed since: the nick is kept as
    // it was when the punishment was set.
    EXPECT_EQ(reread.punishments.get("1").get("author").toString(), "Страж");
    EXPECT_TRUE(reread.punishments.hasKey("2"));
    // The counter is stored too. Ids 1 and 2 are used, so the next is 3, and a restart does not
    // hand out an old id again.
    EXPECT_EQ(reread.nextPunishmentId, 3);

    // Buy-out refusals: unknown id, not enough reals, another's id; nothing changes.
    for (const core::Amf& id : {core::Amf(7), core::Amf(2), core::Amf(std::string("1"))}) {
        const auto before = test::storedCharacter(w.target);
        CommandCall refused = w.run(w.target, modCommand("punishmentBuyout", {{"id", id}}));
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.changed);
        EXPECT_EQ(test::storedCharacter(w.target), before);
    }
    // The id is looked up in the caller's own record. The target has a punishment 1 but the guard
    // has none, so nobody can buy out for another player this way.
    EXPECT_EQ(w.run(w.guard, modCommand("punishmentBuyout", {{"id", core::Amf(1)}})).error, "Наказание не найдено");
    EXPECT_EQ(w.run(w.target, modCommand("punishmentBuyout", {{"id", core::Amf(2)}})).error, "Недостаточно денег");

    // The prison's buy-out: 300 game money, the money event, then the punishments without it.
    CommandCall paid = w.run(w.target, modCommand("punishmentBuyout", {{"id", core::Amf(1)}}));
    ASSERT_TRUE(paid.ok) << paid.error;
    EXPECT_EQ(w.target.gameMoney, 1000 - devcontent::kPunishmentTpls[0].buyout);
    ASSERT_EQ(paid.events.size(), 2u);
    // The order is part of the check: the client gets the new balance before the shortened list.
    EXPECT_EQ(paid.events[0].get("evt").toString(), "userInfo");
    EXPECT_EQ(paid.events[1].get("evt").toString(), "punishmentInfo");
    EXPECT_FALSE(paid.events[1].get("punishments").hasKey("1"));
    EXPECT_TRUE(paid.events[1].get("punishments").hasKey("2"));
}

TEST(ModerationCommands, NoBuyoutTemplateCannotBeBoughtOut) {
    ModerationWorld w;
    // A plain guard may use template 3, while template 2 was refused to it above.
    CommandCall punished = w.run(w.guard, modCommand("setPunishment", {{"nick", core::Amf(std::string("Узник"))},
                                                                       {"tplId", core::Amf(3)}}));
    ASSERT_TRUE(punished.ok);
    w.commit(punished);
    // The refusal has its own text, so it is not mistaken for a missing punishment or a lack of
    // money.
    EXPECT_EQ(w.run(w.target, modCommand("punishmentBuyout", {{"id", core::Amf(1)}})).error, "Без права на выкуп");
}

// All three parts are Amf so that the refusal cases can pass a number as nick or reason and a text
// as period.
core::Amf gagCommand(core::Amf nick, core::Amf period, core::Amf reason) {
    return modCommand("setGag", {{"nick", nick}, {"period", period}, {"reason", reason}});
}

// A plain line for the "area" channel, whose number is taken from the facts. The lookup is
// dereferenced without a test, so that name has to exist there.
core::Amf gagChatLine() {
    return modCommand("sendChatMessage", {{"msg", core::Amf(std::string("привет"))},
                                          {"channel", core::Amf(devcontent::chatChannelFacts(std::string_view("area"))->channel)},
                                          {"to", core::Amf(core::AmfKind::Array)}});
}

TEST(ModerationCommands, GagRefusalsChangeNothing) {
    const core::Amf nick(std::string("Узник"));
    const core::Amf flood(std::string("Флуд"));
    struct Case {
        const char* actor;
        core::Amf msg;
        const char* error;
    };
    // A period of 300 is accepted in the tests below, while 301 or the text "300" is refused. A
    // reason made of a single blank counts as none.
    const std::vector<Case> cases = {
        {"Страж", gagCommand(nick, core::Amf(300), flood), "Недостаточно прав"},  // a guard is no moderator
        {"Модератор", gagCommand(core::Amf(std::string("Призрак")), core::Amf(300), flood), "Игрок не найден"},
        {"Модератор", gagCommand(core::Amf(7), core::Amf(300), flood), "Игрок не найден"},
        {"Модератор", gagCommand(nick, core::Amf(301), flood), "Неверный срок"},
        {"Модератор", gagCommand(nick, core::Amf(std::string("300")), flood), "Неверный срок"},
        {"Модератор", gagCommand(nick, core::Amf(300), core::Amf(std::string(" "))), "Укажите причину"},
        {"Модератор", gagCommand(nick, core::Amf(300), core::Amf(3)), "Укажите причину"},
    };
    for (const Case& c : cases) {
        ModerationWorld w;
        // Adds the role that may gag. The first row still acts as "Страж", whose guard flag does
        // not include it.
        w.access.emplace_back("Модератор", "gameModerator");
        w.guard.nick = c.actor;
        const auto before = test::storedCharacter(w.target);
        CommandCall call = w.run(w.guard, c.msg);
        EXPECT_FALSE(call.ok) << c.msg.dump();
        EXPECT_EQ(call.error, c.error) << c.msg.dump();
        EXPECT_TRUE(call.othersChanges.empty());
        EXPECT_EQ(test::storedCharacter(w.target), before);
    }
}

// The gag lasts its period from the double's clock, survives a restart through the account file,
// and ends by itself.
TEST(ModerationCommands, GagRefusesChatUntilItEndsAndSurvivesARestart) {
    // Both moderator flags have to give the same right, so the whole course runs once for each in
    // its own world.
    for (const char* flag : {"gameModerator", "gameSuperModerator"}) {
        ModerationWorld w;
        w.access.emplace_back("Модератор", flag);
        w.guard.nick = "Модератор";
        CommandCall gag = w.run(w.guard, gagCommand(core::Amf(std::string("Узник")), core::Amf(300),
                                                    core::Amf(std::string("Флуд"))));
        ASSERT_TRUE(gag.ok) << gag.error;
        EXPECT_EQ(gag.note.find("Флуд"), std::string::npos) << "the log carries no reason";
        // The gag reaches the target only here; the account record below would otherwise be
        // written without it.
        w.commit(gag);

        Character restarted = AccountStore::characterFromRecord(AccountStore::characterRecord(w.target));
        // The end is exclusive: with a period of 300 the line is refused at +299 and accepted at
        // +300. The steps share one character and go forward in time, and nothing but the clock
        // lifts the gag.
        for (const auto& [now, refused] : std::vector<std::pair<double, bool>>{
                 {kModNow, true}, {kModNow + 299, true}, {kModNow + 300, false}, {kModNow + 5000, false}}) {
            const core::Amf line = gagChatLine();
            // Built by hand because ModerationWorld::run always uses kModNow, and this check needs
            // a different time on each step.
            CommandCall chat = test::commandCall(restarted, line, now);
            (*test::gameCommandTable().find("sendChatMessage"))(chat);
            EXPECT_EQ(!chat.ok, refused) << flag << " at +" << now - kModNow;
            if (refused) {
                EXPECT_EQ(chat.error, "На Вас наложен кляп");
                EXPECT_TRUE(chat.events.empty());
            }
        }
    }
}

TEST(ModerationOptions, AccessFlagsAreParsedAndBadOnesRefused) {
    Options options;
    std::string error;
    // One --access option gives a nick several flags separated by commas, and --moderator names a
    // nick without any flag.
    ASSERT_TRUE(parseOptions({"--access=Страж:guard,superGuard", "--moderator=Мод"}, options, error)) << error;
    EXPECT_TRUE(hasStaffAccess(&options.moderators, &options.access, "Страж", "superGuard"));
    EXPECT_TRUE(hasStaffAccess(&options.moderators, &options.access, "Страж", "guard"));
    // Guard flags do not bring moderator rights; the two kinds of staff are kept apart.
    EXPECT_FALSE(hasStaffAccess(&options.moderators, &options.access, "Страж", "gameModerator"));
    // "Мод" is named in --moderator alone, yet passes as a gameModerator, which is why the check
    // is given both lists.
    EXPECT_TRUE(hasStaffAccess(&options.moderators, &options.access, "Мод", "gameModerator"));
    // In order: no flag part, an empty nick, an unknown flag, and an empty flag after the last
    // comma. One bad flag spoils the option even when a good one stands before it.
    for (const char* bad : {"--access=Страж", "--access=:guard", "--access=Страж:admin", "--access=Страж:guard,"}) {
        // A new Options each time, so nothing an earlier failed parse may have filled in affects
        // the next.
        Options o;
        EXPECT_FALSE(parseOptions({bad}, o, error)) << bad;
    }
}

// Listing and lifting punishments and gags: who may, what must exist, nothing changed on refusal.
TEST(ModerationCommands, LiftRefusalsChangeNothing) {
    const core::Amf nick(std::string("Узник"));
    const core::Amf ghost(std::string("Призрак"));
    const core::Amf why(std::string("Ошибка"));
    struct Case {
        const char* actor;
        core::Amf msg;
        const char* error;
    };
    // Lifting needs more than setting: a plain guard may punish and a plain moderator may gag, but
    // neither may undo it. A super guard has no say over gags at all. As with the buy-out, a
    // punishment's id has to be a number, so the text "1" finds nothing.
    const std::vector<Case> cases = {
        {"Страж", modCommand("getPunishments", {{"nick", nick}}), "Недостаточно прав"},
        {"Судья", modCommand("getPunishments", {{"nick", ghost}}), "Игрок не найден"},
        {"Судья", modCommand("getPunishments", {{"nick", core::Amf(2)}}), "Игрок не найден"},
        {"Страж", modCommand("unsetPunishment", {{"nick", nick}, {"id", core::Amf(1)}}), "Недостаточно прав"},
        {"Судья", modCommand("unsetPunishment", {{"nick", ghost}, {"id", core::Amf(1)}}), "Игрок не найден"},
        {"Судья", modCommand("unsetPunishment", {{"nick", nick}, {"id", core::Amf(9)}}),
         "Наказание не найдено"},
        {"Судья", modCommand("unsetPunishment", {{"nick", nick}, {"id", core::Amf(std::string("1"))}}),
         "Наказание не найдено"},
        {"Судья", modCommand("unsetGag", {{"nick", nick}, {"reason", why}}), "Недостаточно прав"},
        {"Модератор", modCommand("unsetGag", {{"nick", nick}, {"reason", why}}), "Недостаточно прав"},
        {"Старший", modCommand("unsetGag", {{"nick", ghost}, {"reason", why}}), "Игрок не найден"},
        {"Старший", modCommand("unsetGag", {{"nick", nick}, {"reason", core::Amf(std::string(" "))}}),
         "Укажите причину"},
        {"Старший", modCommand("unsetGag", {{"nick", nick}, {"reason", core::Amf(5)}}), "Укажите причину"},
    };
    for (const Case& c : cases) {
        ModerationWorld w;
        w.access.emplace_back("Модератор", "gameModerator");
        w.access.emplace_back("Старший", "gameSuperModerator");
        // The target gets a real punishment and a running gag, so there is something to lift and a
        // refusal must come from the rights or the arguments. The fields are written directly to
        // keep the setting commands out of this test.
        core::Amf p(core::AmfKind::Array);
        p["id"] = 1;
        p["type"] = 1;
        p["reason"] = "Грубость";
        p["buyout"] = 0;
        p["moneyType"] = 1;
        // The key is the id as text and has to agree with the "id" member inside.
        w.target.punishments["1"] = p;
        w.target.gagUntil = kModNow + 300;
        w.guard.nick = c.actor;
        const auto before = test::storedCharacter(w.target);
        CommandCall call = w.run(w.guard, c.msg);
        EXPECT_FALSE(call.ok) << c.msg.dump();
        EXPECT_EQ(call.error, c.error) << c.msg.dump();
        EXPECT_TRUE(call.othersChanges.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        // A refused listing must not carry the list along with its error.
        EXPECT_FALSE(call.replyFields.hasKey("punishments"));
        EXPECT_EQ(test::storedCharacter(w.target), before);
    }
    // No gag running.
    ModerationWorld w;
    w.access.emplace_back("Старший", "gameSuperModerator");
    w.guard.nick = "Старший";
    // An end in the past counts as no gag, although the field still holds a value. The caller has
    // the right and gives a reason, so the expired end is the cause left for the refusal.
    w.target.gagUntil = kModNow - 1;
    CommandCall call = w.run(w.guard, modCommand("unsetGag", {{"nick", nick}, {"reason", why}}));
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, "Кляп не наложен");
}

// A punishment set by the senior guard is listed with its author and time, lifted, and stays
// lifted after a restart; the target gets what is left.
TEST(ModerationCommands, PunishmentIsListedAndLiftedForGood) {
    ModerationWorld w;
    w.guard.nick = "Судья";
    const core::Amf nick(std::string("Узник"));
    // The same template twice gives two punishments with their own ids; they are not merged. Each
    // is committed before the next call so that the second one sees the first.
    for (int tpl : {1, 1}) {
        CommandCall set =
            w.run(w.guard, modCommand("setPunishment", {{"nick", nick}, {"tplId", core::Amf(tpl)}}));
        ASSERT_TRUE(set.ok) << set.error;
        w.commit(set);
    }
    CommandCall list = w.run(w.guard, modCommand("getPunishments", {{"nick", nick}}));
    ASSERT_TRUE(list.ok) << list.error;
    const core::Amf& got = list.replyFields.get("punishments");
    ASSERT_EQ(got.members().size(), 2u);
    // Binds to the first entry inside list, which has to stay alive. The test takes whichever id
    // comes first and does not assume that it is 1.
    const auto& [firstKey, first] = *got.members().begin();
    EXPECT_EQ(first.get("author").toString(), "Судья");
    EXPECT_DOUBLE_EQ(first.get("time").toDouble(), kModNow);
    EXPECT_EQ(std::to_string(first.get("id").toInt()), firstKey);

    CommandCall lift =
        w.run(w.guard, modCommand("unsetPunishment", {{"nick", nick}, {"id", first.get("id")}}));
    ASSERT_TRUE(lift.ok) << lift.error;
    EXPECT_EQ(lift.note.find("Грубость"), std::string::npos);
    ASSERT_EQ(lift.othersEvents.size(), 1u);
    EXPECT_EQ(lift.othersEvents[0].second.get("evt").toString(), "punishmentInfo");
    // The event already shows the one that is left, although the target still holds both until the
    // commit below.
    EXPECT_EQ(lift.othersEvents[0].second.get("punishments").members().size(), 1u);
    w.commit(lift);
    Character restarted = AccountStore::characterFromRecord(AccountStore::characterRecord(w.target));
    EXPECT_EQ(restarted.punishments.members().size(), 1u);
    // The size alone would not tell which one went; this shows that it was the one asked for.
    EXPECT_FALSE(restarted.punishments.hasKey(firstKey));

    // None left: an empty object.
    w.target = restarted;
    CommandCall again = w.run(
        w.guard,
        modCommand("unsetPunishment",
                   {{"nick", nick}, {"id", restarted.punishments.members().begin()->second.get("id")}}));
    ASSERT_TRUE(again.ok) << again.error;
    w.commit(again);
    CommandCall empty = w.run(w.guard, modCommand("getPunishments", {{"nick", nick}}));
    ASSERT_TRUE(empty.ok);
    // An empty list is a successful answer and not an error.
    EXPECT_TRUE(empty.replyFields.get("punishments").members().empty());
}

// The senior moderator's ungag lets the character chat again, also after a restart.
TEST(ModerationCommands, UngagEndsTheGag) {
    ModerationWorld w;
    w.access.emplace_back("Старший", "gameSuperModerator");
    w.guard.nick = "Старший";
    const core::Amf nick(std::string("Узник"));
    // The gag has to be set and committed first, otherwise unsetGag would answer "Кляп не
    // наложен".
    CommandCall gag = w.run(w.guard, gagCommand(nick, core::Amf(300), core::Amf(std::string("Флуд"))));
    ASSERT_TRUE(gag.ok) << gag.error;
    w.commit(gag);
    CommandCall ungag = w.run(
        w.guard, modCommand("unsetGag", {{"nick", nick}, {"reason", core::Amf(std::string("Ошибка"))}}));
    ASSERT_TRUE(ungag.ok) << ungag.error;
    // As with the gag itself, the reason given by staff stays out of the note.
    EXPECT_EQ(ungag.note.find("Ошибка"), std::string::npos);
    w.commit(ungag);
    Character restarted = AccountStore::characterFromRecord(AccountStore::characterRecord(w.target));
    const core::Amf line = gagChatLine();
    // One tick after the start, far inside the period of 300, so the line passes because of the
    // ungag and not because the gag ran out.
    CommandCall chat = test::commandCall(restarted, line, kModNow + 1);
    (*test::gameCommandTable().find("sendChatMessage"))(chat);
    EXPECT_TRUE(chat.ok) << chat.error;
}

}  // namespace
}  // namespace qm::devserver
