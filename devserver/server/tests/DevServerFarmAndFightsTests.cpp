// The double's location fights and farming over TCP: the fight list of the character's location
// in its written form, the fight with a lone monster across a new entry, sowing with its update
// event and refusal, and the farm points kept across a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/HealthFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"

namespace qm::devserver {
namespace {

using qm::test::DevServerProcess;
using qm::test::FramedClient;

// Fixture that runs a fresh double for a test and stops it afterwards. Derived fixtures change
// only how the double is started; registration, entry and the request helpers are shared.
class FarmAndFightsOverTcp : public ::testing::Test {
protected:
    // SetUp runs after construction, so the virtual call reaches the derived fixture's
    // startArgs(). It is evaluated before start() begins, which lets an override also set scales
    // on `server` in time for the launch.
    void SetUp() override { ASSERT_TRUE(server.start(startArgs())) << server.stderrText(); }
    virtual std::vector<std::string> startArgs() { return {}; }
    // A test that killed the double has nothing left to stop here. Otherwise the double must still
    // exit with code 0, so a bad shutdown fails the test even when its own checks passed.
    void TearDown() override {
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }
    // Posts the form to auth.php and decodes the AMF answer. The cookie is empty only until the
    // account exists; the character's creation and later entries pass the one createCharacter()
    // hands out.
    core::Amf auth(const std::string& action, const std::string& form, const std::string& cookie = {}) {
        return qm::test::request(server.baseUrl() + "/auth.php?action=" + action + "&output=amf",
                                 server.caFile(), form, cookie)
            .amf();
    }
    // Makes the account first, because the cookie in its answer is what authorises createUser. The
    // returned reply serves twice: enter() builds the game entry from it, and its "cid" is the uid
    // for later entries.
    core::Amf createCharacter(const std::string& email, std::string* cookie) {
        const core::Amf account =
            auth("createAccount", "email=" + qm::test::urlEncode(email) + "&password=secret77");
        *cookie = "account=" + account.get("setCookie[account]").toString();
        return auth("createUser", "nick=" + qm::test::urlEncode("Пахарь") + "&kind=1&gender=1", *cookie);
    }
    /// The userInfo event of the entry, or Undefined.
    static core::Amf enter(FramedClient& client, const core::Amf& reply) {
        // Expectations rather than assertions, since gtest's ASSERT_ macros need a function
        // returning void. A failure is recorded and the helper reads on.
        EXPECT_TRUE(client.send(qm::test::enterCommand(reply)));
        // The entry is read as five frames in a fixed order: the reply, userInfo, areaBots,
        // areaItems and eventsInfo. Once they are drained, the next receive() gives the first
        // frame beyond the entry, which the tests rely on; a frame added to the entry has to be
        // read here too.
        const auto answer = client.receive();
        EXPECT_TRUE(answer && answer->get("status").toBool());
        const auto info = client.receive();
        const auto bots = client.receive();  // the location's roaming bots follow
        EXPECT_TRUE(bots && bots->get("events").get(0).get("evt").toString() == "areaBots");
        const auto items = client.receive();  // then the items lying there
        EXPECT_TRUE(items && items->get("events").get(0).get("evt").toString() == "areaItems");
        const auto events = client.receive();  // and the active game events
        EXPECT_TRUE(events && events->get("events").get(0).get("evt").toString() == "eventsInfo");
        return info ? info->get("events").get(0) : core::Amf();
    }
    /// Sends the command and returns its reply.
    static core::Amf ask(FramedClient& client, core::Amf cmd) {
        // The next frame is taken as the reply without matching its seq. Events pushed by an
        // earlier command must therefore be received before calling this, or one of them is
        // mistaken for the answer.
        EXPECT_TRUE(client.send(cmd));
        const auto reply = client.receive();
        return reply ? *reply : core::Amf();
    }

    // Declared in the fixture, so it outlives the clients a test holds as locals: their
    // connections close before TearDown stops the double.
    DevServerProcess server;
};

TEST_F(FarmAndFightsOverTcp, TheFightListIsThatOfTheCharactersLocation) {
    std::string cookie;
    const core::Amf created = createCharacter("fights@example.ru", &cookie);
    FramedClient c(server.tcpPort());
    enter(c, created);
    const core::Amf first = ask(c, qm::test::command("fightList", 2));
    EXPECT_EQ(first.get("seq").toInt(), 2);
    EXPECT_TRUE(first.get("status").toBool());
    // The same member is written in two forms depending on the location. Here the fights are keyed
    // by name, so they are counted through members(), while size(), which counts positions, stays
    // 0.
    std::set<std::string> keys;
    for (const auto& entry : first.get("fights").members()) keys.insert(entry.first);
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_TRUE(keys.count("2") && keys.count("10"));
    EXPECT_EQ(first.get("fights").size(), 0) << "an object, by member name";

    // Moves the character through link 1, so that the second list can show that the answer follows
    // the character and not the location of entry.
    core::Amf walk = qm::test::command("processLink", 3);
    walk["id"] = 1;
    walk["teleport"] = false;
    ASSERT_TRUE(ask(c, walk).get("status").toBool());
    ASSERT_TRUE(c.receive());  // the move's userInfo
    ASSERT_TRUE(c.receive());  // the new location's roaming bots
    ASSERT_TRUE(c.receive());  // the items lying there
    const core::Amf second = ask(c, qm::test::command("fightList", 4));
    // One fight, reached by index and carrying its id as a field, in contrast to the first
    // location's four named entries.
    ASSERT_EQ(second.get("fights").size(), 1) << "an array, by position";
    EXPECT_EQ(second.get("fights").get(0).get("id").toString(), "20");
    EXPECT_TRUE(server.waitForLine("cmd fightList seq 4 ok"));
}

// The health a lost fight left is the character's own fact: once the flight is acknowledged it
// outlasts kill -9, and the next entry hands it out, filling from where the fight left it.
TEST_F(FarmAndFightsOverTcp, TheHealthALostFightLeftOutlastsAKill) {
    std::string cookie;
    const core::Amf created = createCharacter("wounded@example.ru", &cookie);
    const std::string uid = std::to_string(created.get("cid").toInt());
    // Kept outside the block because the values from before the kill are compared with those of
    // the entry after it. The block's end closes the first client.
    core::Amf left;
    {
        FramedClient c(server.tcpPort());
        const core::Amf entered = enter(c, created);
        // hpT0 and hpT1 are the times at which health starts and finishes filling. An end no later
        // than the start means there is nothing to fill.
        EXPECT_LE(entered.get("hpT1").toDouble(), entered.get("hpT0").toDouble()) << "full at first";
        // The Тролль's two blows kill a new character, who then flees.
        core::Amf attack = qm::test::command("attackBot", 2);
        attack["id"] = devcontent::kServerBotIdBase + 13;
        ASSERT_TRUE(ask(c, attack).get("status").toBool());
        ASSERT_TRUE(c.receive());  // the fight's state
        // Two turns are passed without acting. A turn gives its reply and then one pushed frame,
        // and both must be read before the next command.
        for (int seq : {3, 4}) {
            ASSERT_TRUE(ask(c, qm::test::command("completeTurn", seq)).get("status").toBool()) << seq;
            ASSERT_TRUE(c.receive()) << seq;  // the blow
        }
        // Waits until the double has logged the death, so that the flight below is that of a dead
        // character and the health it leaves is zero.
        ASSERT_TRUE(server.waitForLine(" waits dead"));
        ASSERT_TRUE(ask(c, qm::test::command("fightUnbind", 5)).get("status").toBool());
        const auto finish = c.receive();
        ASSERT_TRUE(finish);
        // Event 0 of this frame is the fight's finish; the health comes at index 1, in the same
        // frame.
        left = finish->get("events").get(1);
        ASSERT_EQ(left.get("evt").toString(), "userInfo");
        // The frame's own time is on the double's clock, as hpT0 is, so the two can be compared
        // without involving the test's clock.
        const double now = finish->get("time").toDouble();
        EXPECT_LT(left.get("hpT0").toDouble(), now);
        EXPECT_NEAR(left.get("hpT0").toDouble(), now, 1.0) << "nothing left";
        // With no health left, the span from start to end is the whole fill time. Some remaining
        // health would put hpT0 further in the past and fail the check above.
        EXPECT_DOUBLE_EQ(left.get("hpT1").toDouble() - left.get("hpT0").toDouble(), devcontent::kHealthFillSeconds);
    }
    // There is no orderly shutdown to save anything, so what the next entry shows must have been
    // stored by the time the finish arrived.
    server.kill();
    ASSERT_TRUE(server.start()) << server.stderrText();
    FramedClient again(server.tcpPort());
    const core::Amf entered = enter(again, auth("enter", "uid=" + uid, cookie));
    // Equal times, not merely close ones: the restart must hand out the stored moments. Had the
    // fill begun anew at the entry, hpT0 would have moved forward by the time the restart took.
    EXPECT_DOUBLE_EQ(entered.get("hpT0").toDouble(), left.get("hpT0").toDouble());
    EXPECT_DOUBLE_EQ(entered.get("hpT1").toDouble(), left.get("hpT1").toDouble());
}

TEST_F(FarmAndFightsOverTcp, TheResultsLeaveTheDelayAfterTheFinishEvenAcrossANewEntry) {
    using Clock = std::chrono::steady_clock;
    std::string cookie;
    const core::Amf created = createCharacter("results@example.ru", &cookie);
    const std::string uid = std::to_string(created.get("cid").toInt());
    const int monster = devcontent::kServerBotIdBase + 4;
    const double delay = devcontent::kFightResultsDelaySeconds;
    // Online: the finish at once, the results the delay later (the timer wakes within 20 ms).
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "away in between" : "online");
        // Optional so that the away pass can drop the connection and open another one within the
        // same iteration.
        std::optional<FramedClient> c;
        c.emplace(server.tcpPort());
        enter(*c, away ? auth("enter", "uid=" + uid, cookie) : created);
        core::Amf attack = qm::test::command("attackBot", 2);
        attack["id"] = monster;
        ASSERT_TRUE(ask(*c, attack).get("status").toBool());
        const auto started = c->receive();
        ASSERT_TRUE(started);
        // The id ties the results and the log lines to this fight and not to the one of the other
        // pass.
        const std::string fightId = started->get("events").get(0).get("id").toString();
        // The double starts its timer once it has the request: the lower bound counts from the
        // sending, the upper one from the finish's arrival (a busy machine delays either).
        const auto unbindSentAt = Clock::now();
        ASSERT_TRUE(ask(*c, qm::test::command("fightUnbind", 3)).get("status").toBool());
        const auto finish = c->receive();
        const auto finishedAt = Clock::now();
        ASSERT_TRUE(finish);
        // The finish, with the health the fight left.
        ASSERT_EQ(finish->get("events").size(), 2);
        EXPECT_EQ(finish->get("events").get(0).get("evt").toString(), "fightFinish");
        EXPECT_EQ(finish->get("events").get(1).get("evt").toString(), "userInfo");
        EXPECT_TRUE(finish->get("events").get(1).hasKey("hpT1"));
        if (away) {
            // Gone before the delay: the results come after the next entry.
            c.reset();
            // Half a second beyond the delay, so the results are already due while nobody is
            // connected to receive them.
            std::this_thread::sleep_for(std::chrono::duration<double>(delay + 0.5));
            // A zero timeout looks only at what has been logged so far. The double must be holding
            // the results back, not sending them to a closed connection.
            EXPECT_FALSE(server.waitForLine("fight " + fightId + " results sent", 0, std::chrono::milliseconds(0)));
            c.emplace(server.tcpPort());
            // enter() reads the entry's five frames and checks their order, so the results
            // received below have to come after all of them.
            enter(*c, auth("enter", "uid=" + uid, cookie));
        }
        const auto results = c->receive();
        const auto resultsAt = Clock::now();
        const double waited = std::chrono::duration<double>(resultsAt - finishedAt).count();
        ASSERT_TRUE(results);
        EXPECT_EQ(results->get("events").get(0).get("evt").toString(), "fightResults");
        EXPECT_EQ(results->get("events").get(0).get("fightId").toString(), fightId);
        // The 0.05 s allows for timer rounding. In the away pass the sleep alone satisfies this
        // bound; it is the online pass that shows the results are not early.
        EXPECT_GE(std::chrono::duration<double>(resultsAt - unbindSentAt).count(), delay - 0.05);
        // Only the online pass has an upper bound, because the away pass also spends the sleep and
        // a new entry before it reads the results.
        if (!away) EXPECT_LT(waited, delay + 1.0);
        // Waits for the line instead of looking once, as the frame may reach the test before the
        // log line does.
        EXPECT_TRUE(server.waitForLine("fight " + fightId + " results sent"));
    }
}

// The same fixture with a results delay of one second given on the command line, at the ordinary
// clock speed.
class ResultsDelayOverTcp : public FarmAndFightsOverTcp {
protected:
    std::vector<std::string> startArgs() override { return {"--results_delay=1"}; }
};

// --results_delay sets how long the results wait after the finish instead of the facts' delay.
TEST_F(ResultsDelayOverTcp, TheResultsLeaveTheGivenDelayAfterTheFinish) {
    using Clock = std::chrono::steady_clock;
    // Keeps the upper bound below meaningful. With a delay of 2 s in the facts the limit is 1.5 s,
    // half a second above the option's one second; a smaller constant would leave too little room
    // to tell the two delays apart.
    static_assert(devcontent::kFightResultsDelaySeconds >= 2.0, "the option's delay is the shorter one");
    std::string cookie;
    const core::Amf created = createCharacter("delay@example.ru", &cookie);
    FramedClient c(server.tcpPort());
    enter(c, created);
    core::Amf attack = qm::test::command("attackBot", 2);
    attack["id"] = devcontent::kServerBotIdBase + 4;
    ASSERT_TRUE(ask(c, attack).get("status").toBool());
    ASSERT_TRUE(c.receive());
    const auto unbindSentAt = Clock::now();
    ASSERT_TRUE(ask(c, qm::test::command("fightUnbind", 3)).get("status").toBool());
    const auto finish = c.receive();
    const auto finishedAt = Clock::now();
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->get("events").get(0).get("evt").toString(), "fightFinish");
    const auto results = c.receive();
    const auto resultsAt = Clock::now();
    const double waited = std::chrono::duration<double>(resultsAt - finishedAt).count();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->get("events").get(0).get("evt").toString(), "fightResults");
    // The lower bound shows that the option shortens the delay to one second and does not remove
    // it.
    EXPECT_GE(std::chrono::duration<double>(resultsAt - unbindSentAt).count(), 1.0 - 0.05);
    EXPECT_LT(waited, devcontent::kFightResultsDelaySeconds - 0.5);
}

// --clock_scale and --playback_scale each take a whole number from 1 to the bound and leave the
// other scale alone; anything else is refused by name.
TEST(ScaleOptions, TakeAWholeNumberFromOneToTheBound) {
    Options defaults;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x"}, defaults, error)) << error;
    EXPECT_EQ(defaults.clockScale, 1);
    EXPECT_EQ(defaults.playbackScale, 1);
    // Pointers to members let one loop check both options: `set` is the field the option should
    // write, `other` the one it must leave at its default of 1.
    struct Option {
        std::string name;
        int Options::*set;
        int Options::*other;
    };
    for (const Option& option : {Option{"--clock_scale", &Options::clockScale, &Options::playbackScale},
                                 Option{"--playback_scale", &Options::playbackScale, &Options::clockScale}}) {
        SCOPED_TRACE(option.name);
        // Both ends of the range, 1 and 100, and two values between them.
        for (const int scale : {1, 4, 10, 100}) {
            const std::string arg = option.name + "=" + std::to_string(scale);
            // A fresh object for every parse, so a value from the previous argument cannot make
            // this one pass.
            Options options;
            ASSERT_TRUE(parseOptions({"--data=/tmp/x", arg}, options, error)) << arg << ": " << error;
            EXPECT_EQ(options.*option.set, scale) << arg;
            EXPECT_EQ(options.*option.other, 1) << arg;
        }
        // 0 and 101 lie just outside the range; the others are a negative number, a fraction, a
        // word, an empty value and, last, the bare name without an equals sign.
        for (const char* bad : {"=0", "=101", "=-3", "=2.5", "=x", "=", ""}) {
            const std::string arg = option.name + bad;
            Options refused;
            // Text left by the previous case names the same option and would satisfy the search
            // below even if this refusal gave no reason.
            error.clear();
            EXPECT_FALSE(parseOptions({"--data=/tmp/x", arg}, refused, error)) << arg;
            EXPECT_NE(error.find(option.name), std::string::npos) << arg << ": " << error;
            // A refused value must not reach the options: the field still holds its default.
            EXPECT_EQ(refused.*option.set, 1) << arg;
        }
    }
}

// Runs the double's clock ten times faster, for tests that would otherwise wait out long delays.
class QuickClockOverTcp : public FarmAndFightsOverTcp {
protected:
    static constexpr int kScale = 10;
    std::vector<std::string> startArgs() override {
        // The scale is handed to the process object, not returned as an argument. This works
        // because SetUp evaluates startArgs() before start() runs.
        server.setClockScale(kScale);
        return {};
    }
};

// --clock_scale=N: the results delay passes N times sooner, and the "time" the client is told
// with the finish and the results counts the same shortened delay.
TEST_F(QuickClockOverTcp, TheResultsDelayPassesSoonerAndTheToldTimesCountTheSame) {
    using Clock = std::chrono::steady_clock;
    // True for any delay above about 1.1 s. With 2 s, for example, the scaled delay is 0.2 s and
    // the limit used below is 1 s, so an unscaled run cannot pass.
    static_assert(devcontent::kFightResultsDelaySeconds / kScale < devcontent::kFightResultsDelaySeconds - 1.0,
                  "the scaled delay is clearly the shorter one");
    std::string cookie;
    const core::Amf created = createCharacter("quick@example.ru", &cookie);
    FramedClient c(server.tcpPort());
    enter(c, created);
    core::Amf attack = qm::test::command("attackBot", 2);
    attack["id"] = devcontent::kServerBotIdBase + 4;
    ASSERT_TRUE(ask(c, attack).get("status").toBool());
    ASSERT_TRUE(c.receive());
    ASSERT_TRUE(ask(c, qm::test::command("fightUnbind", 3)).get("status").toBool());
    const auto finish = c.receive();
    const auto finishedAt = Clock::now();
    ASSERT_TRUE(finish);
    ASSERT_EQ(finish->get("events").get(0).get("evt").toString(), "fightFinish");
    const auto results = c.receive();
    const double waited = std::chrono::duration<double>(Clock::now() - finishedAt).count();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->get("events").get(0).get("evt").toString(), "fightResults");
    // Real time as the test sees it. The told times are checked separately, since the delay could
    // pass sooner while the frames still claimed its full length.
    EXPECT_LT(waited, devcontent::kFightResultsDelaySeconds - 1.0);
    // The told times count the same shortened delay.
    const double told = results->get("time").toDouble() - finish->get("time").toDouble();
    // Both times come from the double's frames, so the delivery over the network plays no part.
    // The difference has to be the scaled delay, neither zero nor the full one.
    EXPECT_GE(told, devcontent::kFightResultsDelaySeconds / kScale - 0.05);
    EXPECT_LT(told, devcontent::kFightResultsDelaySeconds - 1.0);
}

// The fight with a lone monster across a new entry, on the quick clock: the case waits for the
// results rather than timing their delay.
TEST_F(QuickClockOverTcp, ALoneMonstersFightComesBackOnANewEntryAndItsUnservedRequestsEndNoSession) {
    std::string cookie;
    const core::Amf created = createCharacter("monster@example.ru", &cookie);
    const std::string uid = std::to_string(created.get("cid").toInt());
    const int monster = devcontent::kServerBotIdBase + 4;
    // Outlives the first connection: the fight shown after the new entry must carry this same id.
    std::string fightId;
    {
        FramedClient c(server.tcpPort());
        enter(c, created);
        core::Amf attack = qm::test::command("attackBot", 2);
        attack["id"] = monster;
        ASSERT_TRUE(ask(c, attack).get("status").toBool());
        const auto started = c.receive();
        ASSERT_TRUE(started);
        ASSERT_EQ(started->get("events").size(), 1);
        EXPECT_EQ(started->get("events").get(0).get("evt").toString(), "fightState");
        fightId = started->get("events").get(0).get("id").toString();
        EXPECT_TRUE(server.waitForLine("cmd attackBot seq 2 ok"));
        EXPECT_TRUE(server.waitForLine("fight " + fightId + " start " + uid + " vs " + std::to_string(monster)));
        // Requests this fight refuses, and those the double does not serve, are answered with
        // their reasons, and the session goes on.
        int seq = 3;
        // Commands paired with the exact text of their refusal. The texts differ with the reason:
        // no such target, nobody to observe, not available in this fight, no dragon, not in a sea
        // battle.
        const struct {
            const char* name;
            std::string error;
        } refused[] = {
            {"fightSetTarget", "Нет такой цели"},
            {"fightSetObserve", "Наблюдать не за кем"},
            {"fightChangePoint", "Недоступно в этом бою"},
            {"fightSwitchToDragon", "У вас нет дракона"},
            {"summonDragon", "У вас нет дракона"},
            {"seaFightRecommend", "Вы не участвуете в морском бою"},
            {"seaFightRepair", "Вы не участвуете в морском бою"},
            {"seaFightSetFire", "Вы не участвуете в морском бою"},
            {"seaFightSetShield", "Вы не участвуете в морском бою"},
            {"seaFightSetTurn", "Вы не участвуете в морском бою"},
        };
        // The ten refusals use seq 3 to 12, which leaves 13 for the spell. A refusal must give one
        // reply and no event, or the following ask() would read a stray frame.
        for (const auto& r : refused) {
            const core::Amf reply = ask(c, qm::test::command(r.name, seq++));
            EXPECT_FALSE(reply.get("status").toBool()) << r.name;
            EXPECT_EQ(reply.get("error").toString(), r.error);
        }
        // The spell landing in round 1 shows that none of the refused commands used up the turn or
        // ended the session.
        core::Amf cast = qm::test::command("castSpell", seq);
        cast["srcType"] = devcontent::kSpellSrcBook;
        cast["srcId"] = devcontent::kStrikeSpell.itemTplId;
        cast["targetId"] = monster;
        const core::Amf struck = ask(c, cast);
        ASSERT_TRUE(struck.get("status").toBool()) << struck.get("error").toString();
        EXPECT_EQ(struck.get("round").toInt(), 1);
        const auto round = c.receive();
        ASSERT_TRUE(round);
        // The strike, the bite, the regained mana, the round and the turn.
        EXPECT_EQ(round->get("events").size(), 5);
        EXPECT_TRUE(server.waitForLine("fight " + fightId + " round 1: "));
    }
    // A new entry: after the location's lists, the fight as it stands.
    const core::Amf entered = auth("enter", "uid=" + uid, cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient c(server.tcpPort());
    enter(c, entered);
    // Nothing is asked for here: the double pushes the fight by itself after the entry's frames.
    const auto state = c.receive();
    ASSERT_TRUE(state);
    const core::Amf fight = state->get("events").get(0);
    EXPECT_EQ(fight.get("evt").toString(), "fightState");
    EXPECT_EQ(fight.get("id").toString(), fightId);
    // The strike closed round 1, so the fight stands in round 2. The health of both sides is as
    // that round left it, 90 for the character and 35 for the monster; a restarted fight would
    // show round 1 again.
    EXPECT_EQ(fight.get("persSelf").get("round").toInt(), 2);
    EXPECT_EQ(fight.get("persSelf").get("hp").toInt(), 90);
    EXPECT_EQ(fight.get("persList").get(std::to_string(monster)).get("hp").toInt(), 35);
    const core::Amf fled = ask(c, qm::test::command("fightUnbind", 2));
    ASSERT_TRUE(fled.get("status").toBool());
    const auto finish = c.receive();
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->get("events").get(0).get("evt").toString(), "fightFinish");
    // The monster is still alive, so it is the flight that decides the fight, in favour of side 2.
    EXPECT_TRUE(server.waitForLine("fight " + fightId + " finish winner 2"));
    // The results follow on the double's timer.
    const auto results = c.receive();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->get("events").get(0).get("evt").toString(), "fightResults");
    EXPECT_TRUE(server.waitForLine("fight " + fightId + " results sent"));
}

// A clock or playback scale out of bounds stops the double before it serves, with exit code 2,
// the reason and the usage text.
TEST(ScaleOptions, AScaleOutOfBoundsIsRefusedAtTheStart) {
    // Serves as the data directory, so the runs do not touch any real data.
    qm::test::TempDir scratch;
    for (const std::string name : {"--clock_scale", "--playback_scale"}) {
        for (const char* bad : {"=0", "=101", "=-2", "=fast", "="}) {
            const std::string arg = name + bad;
            SCOPED_TRACE(arg);
            std::string err;
            // Runs the real program, where the parsing test above calls only the function: this
            // covers the exit code and what is written to stderr.
            EXPECT_EQ(qm::test::runToExit({"--data=" + scratch.path(), arg}, &err, scratch.path()), 2);
            EXPECT_NE(err.find("bad value for " + name), std::string::npos) << err;
            EXPECT_NE(err.find("from 1 to 100"), std::string::npos) << err;
            EXPECT_NE(err.find("[" + name + "=N]"), std::string::npos) << err;
        }
    }
}

// The two scales differ on purpose: a playback divided by the clock's 10, or a round divided by
// the playback's 4, would give a different end time.
class QuickPlaybackOverTcp : public FarmAndFightsOverTcp {
protected:
    static constexpr int kClockScale = 10;
    static constexpr int kPlaybackScale = 4;
    std::vector<std::string> startArgs() override {
        server.setClockScale(kClockScale);
        server.setPlaybackScale(kPlaybackScale);
        return {"--sea_role=defender"};
    }
};

// --playback_scale=N: the sea battle's first round, played back N times faster, tells the next
// round's end that much sooner: three fires and the round's close over N, the frames' margin of a
// second, then the round on the quick clock.
TEST_F(QuickPlaybackOverTcp, TheNextRoundOpensOnceTheQuickPlaybackIsOver) {
    std::string cookie;
    const core::Amf created = createCharacter("quick-sea@example.ru", &cookie);
    FramedClient c(server.tcpPort());
    enter(c, created);
    core::Amf walk = qm::test::command("processLink", 2);
    walk["id"] = devcontent::seaBattleLinkId(devcontent::kAreaCount);
    walk["teleport"] = false;
    ASSERT_TRUE(ask(c, walk).get("status").toBool());
    // Declared outside the loop because the time of the very frame that brought the round is
    // needed afterwards. The loop's condition is tested before another receive(), so `told` still
    // holds that frame.
    std::optional<core::Amf> told;
    core::Amf round;
    // The limit of 40 frames makes a battle that never closes its round fail instead of looping
    // on.
    for (int i = 0; i < 40 && round.isUndefined(); ++i) {
        told = c.receive();
        ASSERT_TRUE(told) << "no round's end";
        const core::Amf& events = told->get("events");
        for (int e = 0; e < events.size(); ++e)
            if (events.get(e).get("evt").toString() == "seaFightNewRound") round = events.get(e);
    }
    ASSERT_FALSE(round.isUndefined());
    // The expected time below is worked out for three fires, counted over both sides; another
    // number would make the formula wrong.
    ASSERT_EQ(round.get("fires").get("1").members().size() + round.get("fires").get("2").members().size(), 3u);
    const double nextRound = static_cast<double>(devcontent::kSeaRoundSeconds) / kClockScale;
    // Three fires of 2.45 s and a close of 1.5 s make 8.85 s, which over 4 is about 2.21 s. With
    // the margin of 1 s, which is not scaled, the round opens about 3.21 s plus a tenth of its
    // length from now.
    const double expected = (3 * 2.45 + 1.5) / kPlaybackScale + 1.0 + nextRound;
    const double left = round.get("newRoundTime").toDouble() - told->get("time").toDouble();
    EXPECT_LE(left, expected + 0.01);
    // Half a second of slack below, for time that passes between setting the end and sending the
    // frame. Unscaled playback would leave 9.85 s plus the round, well over the upper bound.
    EXPECT_GT(left, expected - 0.5) << "a playback in real time leaves " << 3 * 2.45 + 1.5 + 1.0 + nextRound;
}

// Both scales at their maximum, so that a whole battle can be played to its end within a test.
class QuickSeaBattleOverTcp : public FarmAndFightsOverTcp {
protected:
    std::vector<std::string> startArgs() override {
        server.setClockScale(Clock::kMaxScale);
        server.setPlaybackScale(Clock::kMaxScale);
        return {};
    }
};

// The end of the battle comes with its award and the way back, stored before it is sent: a kill
// -9 right after "bgFinish" keeps both.
TEST_F(QuickSeaBattleOverTcp, AKillRightAfterTheBattlesEndKeepsTheAwardAndTheWayBack) {
    std::string cookie;
    const core::Amf created = createCharacter("raid@example.ru", &cookie);
    FramedClient c(server.tcpPort());
    const core::Amf info = enter(c, created);
    // Experience before the raid, needed to check the stored total against the award.
    const int exp = info.get("exp").toInt();
    core::Amf walk = qm::test::command("processLink", 2);
    walk["id"] = devcontent::seaRaidLinkId(devcontent::kAreaCount);
    walk["teleport"] = false;
    ASSERT_TRUE(ask(c, walk).get("status").toBool());
    core::Amf results;
    bool finished = false;
    for (int i = 0; i < 200 && !finished; ++i) {
        const auto told = c.receive();
        ASSERT_TRUE(told) << "no end of the battle";
        const core::Amf& events = told->get("events");
        // The whole frame is read even after "bgFinish", since the award may stand before or after
        // it. An award in a later frame would be missed, which is what the check after the kill
        // reports.
        for (int e = 0; e < events.size(); ++e) {
            const std::string evt = events.get(e).get("evt").toString();
            finished = finished || evt == "bgFinish";
            if (evt == "processResults") results = events.get(e);
        }
    }
    ASSERT_TRUE(finished);
    // Comes before the checks on the award, so the double gets as little time as possible to store
    // anything after the end was sent.
    server.kill();
    ASSERT_TRUE(results.isArray()) << "the award did not come with the end";
    EXPECT_GT(results.get("exp").toInt(), 0) << "a raid pays experience, won or lost";
    // Reads the data directory directly, with the killed double no longer using it, so the checks
    // see what was stored and not what a restarted double would make of it.
    AccountStore kept;
    std::string error;
    ASSERT_TRUE(kept.load(server.dataDir(), error)) << error;
    const Character* raider = kept.character(created.get("cid").toInt());
    ASSERT_NE(raider, nullptr);
    EXPECT_EQ(raider->exp, exp + results.get("exp").toInt());
    // The character is stored back at the starting location, so the next entry does not lead into
    // a battle that no longer exists.
    EXPECT_EQ(raider->areaId, devcontent::kStartAreaId);
}

TEST_F(FarmAndFightsOverTcp, SowingIsAnsweredWithThePointsAndKeptAcrossARestart) {
    std::string cookie;
    const core::Amf created = createCharacter("farm@example.ru", &cookie);
    const int point = devcontent::kFarmPoints[0].id;
    {
        FramedClient c(server.tcpPort());
        const core::Amf info = enter(c, created);
        EXPECT_EQ(info.get("activeFarmProf").toInt(), devcontent::kFarmProfId);
        EXPECT_TRUE(info.get("farmPoints").members().empty());
        core::Amf sow = qm::test::command("startFarming", 2);
        sow["farmPointId"] = point;
        sow["seedId"] = devcontent::kFarmSeedId;
        sow["seedCnt"] = 1;
        const core::Amf reply = ask(c, sow);
        ASSERT_TRUE(reply.get("status").toBool()) << reply.get("error").toString();
        const auto update = c.receive();
        ASSERT_TRUE(update);
        // One seed leaves the bag, then the points follow.
        ASSERT_EQ(update->get("events").size(), 2);
        const core::Amf seeds = update->get("events").get(0);
        EXPECT_EQ(seeds.get("evt").toString(), "itemInfo");
        EXPECT_EQ(seeds.get("itemTplId").toInt(), devcontent::kFarmSeedItemTpl);
        EXPECT_EQ(seeds.get("place").get("bag").toInt(), devcontent::kFarmSeedStartCount - 1);
        const core::Amf evt = update->get("events").get(1);
        EXPECT_EQ(evt.get("evt").toString(), "userInfo");
        EXPECT_EQ(evt.get("farmPoints").get(std::to_string(point)).get("state").toInt(),
                  devcontent::kFarmStateGrow);
        // The same request again, with only its number changed: the point is now occupied, so the
        // sowing is refused.
        sow["seq"] = 3;
        const core::Amf again = ask(c, sow);
        EXPECT_FALSE(again.get("status").toBool());
        EXPECT_EQ(again.get("error").toString(), "Посадка невозможна");
        EXPECT_TRUE(server.waitForLine("cmd startFarming seq 3 error"));
        EXPECT_TRUE(server.waitForLine("point 1 seed 1 count 1"));
    }
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf entered = auth("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient c(server.tcpPort());
    const core::Amf info = enter(c, entered);
    EXPECT_EQ(info.get("farmPoints").get(std::to_string(point)).get("seedId").toInt(),
              devcontent::kFarmSeedId);
    // Items are keyed by their own ids, so the seeds are found by template and added up over all
    // entries. The total is one below the starting count, not two: the refused sowing took
    // nothing.
    int seedsLeft = 0;
    for (const auto& [id, item] : info.get("items").members())
        if (item.get("itemTplId").toInt() == devcontent::kFarmSeedItemTpl)
            seedsLeft += item.get("place").get("bag").toInt();
    EXPECT_EQ(seedsLeft, devcontent::kFarmSeedStartCount - 1);
}

// A ripening the store refuses is undone and comes again a few seconds later, not at the timer's
// next minute: once the store takes it again, the crop ripens.
TEST_F(QuickClockOverTcp, ARefusedRipeningComesAgainWithinSeconds) {
    std::string cookie;
    const core::Amf created = createCharacter("ripen@example.ru", &cookie);
    const int uid = created.get("cid").toInt();
    FramedClient c(server.tcpPort());
    enter(c, created);
    core::Amf sow = qm::test::command("startFarming", 2);
    sow["farmPointId"] = devcontent::kFarmPoints[0].id;
    sow["seedId"] = devcontent::kFarmSeedId;
    sow["seedCnt"] = 1;
    const core::Amf reply = ask(c, sow);
    ASSERT_TRUE(reply.get("status").toBool()) << reply.get("error").toString();
    // Set up only after the sowing was acknowledged, so that the sowing itself is stored and the
    // ripening is the first change to this character's row to be refused.
    qm::test::RefusedRow ripeningRefused(server.dataDir(), "characters", "uid", uid);
    const std::string notStored = "farm ripening of " + std::to_string(uid) + " not stored";
    ASSERT_TRUE(server.waitForLine(notStored, 0, std::chrono::seconds(20)));
    // Marked before the row is released. Taken afterwards, it could already lie beyond the line of
    // a quick retry, and the wait below would miss it.
    const std::size_t from = server.lines().size();
    ripeningRefused.release();
    // The timer's minute would come long after this.
    EXPECT_TRUE(server.waitForLine("farm ripened for " + std::to_string(uid), from, std::chrono::seconds(20)));
}

}  // namespace
}  // namespace qm::devserver
