// A fight with a roaming monster against the development server: a double click on the monster
// (the location's path) attacks it, the double starts the fight and refuses a second attack; the
// player's strikes, sent as the fight's requests through the command sender, kill the monster in
// three rounds while the client files every event as a command (the rounds' commands are skipped,
// the fight model not being active yet), and the rewards arrive; a new fight ends by fleeing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/sender/CommandSender.h"
#include "modules/location/BotObject2.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;

class FightEndToEnd : public EndToEndOnLocation {
protected:
    FightEndToEnd() : EndToEndOnLocation("fight", "fight_") { stepsLimit = std::chrono::seconds(20); }

    std::shared_ptr<BotObject2> bot(int serverId) const {
        auto m = area() ? map() : nullptr;
        if (!m) return nullptr;
        for (const auto& object : m->getBots())
            if (auto b = std::dynamic_pointer_cast<BotObject2>(object);
                b && !b->isRemoved() && b->getBotId() == serverId)
                return b;
        return nullptr;
    }
    /// The sources of the client's log lines that start with the text.
    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    /// The double's lines holding the text.
    std::vector<std::string> serverLines(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.find(part) != std::string::npos) out.push_back(line);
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
};

TEST_F(FightEndToEnd, ADoubleClickedMonsterIsFoughtToItsEndWhileTheClientFilesEveryEvent) {
    enterAsNewPlayer("duel@example.org", "secret-pass-9", "Дуэлянт");
    if (HasFatalFailure()) return;
    const std::string all = "#[main,fight,seafight,fpair1,fpair2]";

    // 1. The monster roams the first location.
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId) && bot(kMonster); }))
        << testing::PrintToString(server.lines());
    const int exp = user()->getExp();
    const int money = user()->getMoney();

    // 2. A double click attacks it.
    area()->onMapObjectClick(bot(kMonster), true);
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(" start ").empty(); }))
        << testing::PrintToString(server.lines());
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

    // 4. A second attack is refused by the double.
    area()->onMapObjectClick(bot(kMonster), true);
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); })) << testing::PrintToString(server.lines());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Вы уже в бою"), std::string::npos) << alerts[0];
    EXPECT_EQ(commandsWith(" error").size(), 1u);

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
    for (const char* skipped : {"cast", "damage", "newRound", "attackNow", "fightFinish"})
        EXPECT_TRUE(clientLines(std::string(">> EVENT: ") + skipped + " ").empty()) << skipped;
    EXPECT_EQ(user()->getMoney(), money + 15);
    EXPECT_EQ(serverLines("fight " + fightId + " round ").size(), 3u);
    EXPECT_EQ(serverLines("fight " + fightId + " finish winner 1").size(), 1u);

    // 6. A new fight, ended by fleeing.
    area()->onMapObjectClick(bot(kMonster), true);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" start ").size() == 2; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> RESULT: fightState").size() == 2; }));
    request(envelope("fightUnbind"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> EVENT: fightResults").size() == 2; }));
    EXPECT_EQ(serverLines(" finish winner 2").size(), 1u);
    EXPECT_EQ(user()->getExp(), exp + 20);
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(commandsWith(" error").size(), 1u) << testing::PrintToString(commands());
    shoot("after_fleeing");
}

}  // namespace
}  // namespace qm::test
