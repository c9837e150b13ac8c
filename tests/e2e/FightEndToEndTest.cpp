// A fight with a roaming monster against the development server: a double click on the monster
// (the location's path) attacks it, the double starts the fight and its state becomes the fight
// model (the opponent panel shows the monster), and the client's fight gate refuses a second
// attack; the player's strikes, sent as the fight's requests through the command sender, kill the
// monster in three rounds while the client files every event as a command, and the rewards
// arrive; the finish opens the gate again, and a new fight ends by fleeing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/expr/ExpressionServices.h"
#include "core/log/Logger.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "world/World.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace fight_e2e {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;

/// The events dispatched on the fight model, in order, and the server time at each 74.
class FightModelEvents : public EventListener {
public:
    FightModelEvents() {
        for (int id : {BusEvent::kFightStateReplacing, BusEvent::kFighterAdded, BusEvent::kFighterRemoved,
                       BusEvent::kFightStatsChanged, BusEvent::kFightAllyPresent, BusEvent::kFightStateRead})
            FightModel::getInstance()->addListener(id, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams&) override {
        ids.push_back(id);
        if (id == BusEvent::kFightStateRead) stateReadAt = getServerTime();
    }
    std::vector<int> ids;
    double stateReadAt = 0.0;
};

class FightEndToEnd : public EndToEndOnLocation {
protected:
    FightEndToEnd() : EndToEndOnLocation("fight", "fight_") { stepsLimit = std::chrono::seconds(20); }

    /// The sources of the client's log lines that start with the text.
    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    /// Sends the envelope as the fight's requests do and waits until the double has answered it
    /// and the client has read the answer.
    void request(core::Amf envelope) {
        const int seq = CommandSender::getInstance()->send(envelope, false);
        ASSERT_GT(seq, 0);
        const std::string cmd = envelope.get("cmd").toString();
        ASSERT_TRUE(stepsUntil([&] {
            return !serverLines("cmd " + cmd + " seq " + std::to_string(seq) + " ").empty() &&
                   CommandSender::getInstance()->getPending().count(seq) == 0;
        })) << testing::PrintToString(server.lines());
    }
    static core::Amf envelope(const char* cmd) {
        core::Amf e(core::AmfKind::Array);
        e["cmd"] = cmd;
        return e;
    }

    BusRecorder log{BusEvent::kLogRecord};
    FightModelEvents modelEvents;
};

TEST_F(FightEndToEnd, ADoubleClickedMonsterIsFoughtToItsEndWhileTheClientFilesEveryEvent) {
    enterAsNewPlayer("duel@example.org", "secret-pass-9", "Дуэлянт");
    if (HasFatalFailure()) return;
    const std::string all = "#[main,fight,seafight,fpair1,fpair2]";

    // 1. The monster roams the first location; 2. a double click attacks it.
    int exp = 0;
    int money = 0;
    attackBot(
        facts::kStartAreaId, kMonster, [&] { return !serverLines(" start ").empty(); },
        [&] {
            exp = user()->getExp();
            money = user()->getMoney();
        });
    if (HasFatalFailure()) return;
    ASSERT_EQ(commandsWith("cmd attackBot").size(), 1u);
    EXPECT_NE(commandsWith("cmd attackBot")[0].find(" ok"), std::string::npos);
    const std::string start = serverLines(" start ")[0];
    ASSERT_EQ(start.rfind("fight ", 0), 0u) << start;
    const std::string fightId = start.substr(6, start.find(' ', 6) - 6);
    EXPECT_NE(start.find(" vs " + std::to_string(kMonster)), std::string::npos) << start;

    // 3. Its state is filed as a command of every queue and completes.
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> RESULT: fightState").size() == 1; }));
    EXPECT_EQ(clientLines(">> EVENT: fightState"),
              std::vector<std::string>{">> EVENT: fightState -async" + all});
    EXPECT_EQ(clientLines(">> RESULT: fightState"),
              std::vector<std::string>{">> RESULT: fightState -async" + all});

    // 3a. The state is the fight model: the player against the monster, the player to act.
    FightModel* fight = FightModel::getInstance();
    EXPECT_TRUE(fight->isInProgress());
    EXPECT_EQ(fight->getId(), fightId);
    EXPECT_EQ(fight->getMyUserId(), user()->getId());
    EXPECT_EQ(fight->getTeam(), facts::kPlayerTeam);
    const auto own = fight->getMyUser();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getHp(), facts::kFightPlayerHp);
    EXPECT_EQ(own->getMaxHp(), facts::kFightPlayerHp);
    EXPECT_EQ(own->getMp(), facts::kFightPlayerMp);
    EXPECT_EQ(own->getMaxMp(), facts::kFightPlayerMp);
    EXPECT_FALSE(own->isReady());
    EXPECT_EQ(own->getActive(), 1);
    EXPECT_EQ(fight->getFightMode(), 27);
    EXPECT_DOUBLE_EQ(fight->getRemainedUntil(), modelEvents.stateReadAt + facts::kFightTurnSeconds);
    const auto monster = fight->getMyOpponent();
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->getId(), kMonster);
    EXPECT_EQ(monster->getHp(), facts::kLoneMonster.hp);
    EXPECT_EQ(monster->getMaxHp(), facts::kLoneMonster.hp);
    EXPECT_TRUE(monster->getBotTemplate());
    EXPECT_NE(monster->isBot(), 0);
    EXPECT_EQ(monster->getLevel(), facts::kLoneMonster.level);
    for (int team : {1, 2}) {
        EXPECT_EQ(fight->getUsers().getTeamSize(team), 1) << team;
        EXPECT_EQ(fight->getUsers().getDeadCount(team), 0) << team;
    }
    EXPECT_EQ(modelEvents.ids,
              (std::vector<int>{BusEvent::kFightStateReplacing, BusEvent::kFighterAdded, BusEvent::kFighterAdded,
                                BusEvent::kFightStatsChanged, BusEvent::kFightStateRead}));

    // 3b. The opponent panel shows the monster; expressions see the fight and the own fighter.
    const auto panel = gui()->getOppPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen(); }));
    EXPECT_EQ(panel->getNameLabel()->getText(), facts::botTplTitle(monster->getBotTplId()));
    EXPECT_EQ(panel->getHpLabel()->getText(), "60/60");
    EXPECT_TRUE(ExpressionServices::get().isFightInProgress());
    EXPECT_EQ(ExpressionServices::get().getOwnFighter(), own);
    shoot("in_fight");

    // 4. A second attack is refused by the client's fight gate: the double hears no second one.
    area()->onMapObjectClick(bot(kMonster), true);
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); })) << testing::PrintToString(server.lines());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Невозможно выполнить данное действие, находясь в бою"), std::string::npos)
        << alerts[0];
    EXPECT_EQ(commandsWith("cmd attackBot").size(), 1u);
    EXPECT_TRUE(commandsWith(" error").empty());

    // The fight screen loads the arena and tells the double the player is ready, as before any
    // move a player makes.
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() == 1; }));

    // 5. Three strikes kill it; the rounds' commands are skipped, the results run once.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        core::Amf cast = envelope("castSpell");
        cast["srcType"] = facts::kSpellSrcBook;
        cast["srcId"] = facts::kStrikeSpell.itemTplId;
        cast["targetId"] = kMonster;
        request(cast);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(stepsUntil([&] {
        return clientLines(">> RESULT: fightResults").size() == 1 && user()->getExp() == exp + 20;
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(clientLines(">> EVENT: fightResults"),
              std::vector<std::string>{">> EVENT: fightResults -sync" + all});
    for (const char* filed : {"cast", "attackNow", "fightFinish"})
        EXPECT_FALSE(clientLines(std::string(">> EVENT: ") + filed + " ").empty()) << filed;
    EXPECT_EQ(user()->getMoney(), money + 15);
    EXPECT_EQ(serverLines("fight " + fightId + " round ").size(), 3u);
    EXPECT_EQ(serverLines("fight " + fightId + " finish winner 1").size(), 1u);

    // 6. The finish opened the fight gate; a new fight, ended by fleeing.
    EXPECT_FALSE(fight->isInProgress());
    std::weak_ptr<FightUserVO> firstMonster = monster;
    modelEvents.ids.clear();
    area()->onMapObjectClick(bot(kMonster), true);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" start ").size() == 2; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> RESULT: fightState").size() == 2; }));
    const std::string restart = serverLines(" start ")[1];
    EXPECT_EQ(fight->getId(), restart.substr(6, restart.find(' ', 6) - 6));
    EXPECT_NE(fight->getId(), fightId);
    ASSERT_FALSE(modelEvents.ids.empty());
    EXPECT_EQ(modelEvents.ids.front(), BusEvent::kFightStateReplacing);
    EXPECT_EQ(fight->getUsers().getTeamSize(1), 1);
    EXPECT_EQ(fight->getUsers().getTeamSize(2), 1);
    ASSERT_TRUE(fight->getMyOpponent());
    EXPECT_NE(fight->getMyOpponent(), firstMonster.lock()) << "a new record for the new fight";
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() == 2; }));
    request(envelope("fightUnbind"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> EVENT: fightResults").size() == 2; }));
    EXPECT_EQ(serverLines(" finish winner 2").size(), 1u);
    EXPECT_EQ(user()->getExp(), exp + 20);
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_TRUE(commandsWith(" error").empty()) << testing::PrintToString(commands());
    shoot("after_fleeing");
}

}  // namespace
}  // namespace fight_e2e
}  // namespace qm::test
