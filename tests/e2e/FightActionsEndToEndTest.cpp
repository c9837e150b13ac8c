// The player's fight actions against the development server, as the fight screen and the belt
// file them: readiness (filed by the fight screen), strikes (the second waiting in "foremost" for the first's reply while a
// target request goes ahead), a stun and a refused second stun that gives the turn back, a belt
// potion drunk by a click on its cell, the monster's death with the rewards and the potion's
// stored count; then a fight left by fleeing and one lost by passing, both from the health the
// first fight left.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/log/Logger.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "protocol/events/BaseEvent.h"
#include "world/World.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace fight_actions_e2e {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;

/// The fight model's events 37, 47 and 52, in order.
class TurnEvents : public EventListener {
public:
    TurnEvents() {
        for (int id : {BusEvent::kFightOwnModeSet, BusEvent::kFightReadyConfirmed, BusEvent::kFightItemStatus})
            FightModel::getInstance()->addListener(id, this);
    }
    ~TurnEvents() override {
        for (int id : {BusEvent::kFightOwnModeSet, BusEvent::kFightReadyConfirmed, BusEvent::kFightItemStatus})
            FightModel::getInstance()->removeListener(id, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams&) override { ids.push_back(id); }
    int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
};

class FightActionsEndToEnd : public EndToEndOnLocation {
protected:
    FightActionsEndToEnd() : EndToEndOnLocation("fight actions", "fight_actions_") {
        stepsLimit = std::chrono::seconds(20);
    }
    // Each fight's results follow its finish after a second rather than the facts' 3 s: the
    // case waits for them three times and checks what they hold, not when they come.
    std::vector<std::string> extraServerArguments() const override { return {"--results_delay=1"}; }

    /// The sources of the client's log lines, in order, that start with the text.
    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    static CommandsManager* manager() { return CommandsManager::getInstance(); }
    static FightModel* fight() { return FightModel::getInstance(); }
    static const ItemTpl* tpl(int id) { return World::getInstance()->getItemTpl(id); }
    /// The cast the last selectSpellTarget filed.
    static std::shared_ptr<CastSpellCmd> lastCast() {
        for (auto it = manager()->getLive().rbegin(); it != manager()->getLive().rend(); ++it)
            if (auto cast = std::dynamic_pointer_cast<CastSpellCmd>(*it)) return cast;
        return nullptr;
    }
    /// Frames until the request was answered and its handling ran.
    void answered(const std::shared_ptr<BaseCmd>& request) {
        ASSERT_TRUE(request);
        ASSERT_TRUE(stepsUntil([&] { return request->isFinished(); })) << testing::PrintToString(server.lines());
    }
    /// Attacks the monster by a double click and waits until its state is the fight model.
    void attack(std::size_t fightNumber) {
        attackBot(facts::kStartAreaId, kMonster,
                  [&] { return clientLines(">> RESULT: fightState").size() == fightNumber; });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(fight()->isInProgress());
        ASSERT_TRUE(fight()->getMyOpponent());
        // The fight's start is handled before the test plays: the screen's "fightReady" (sent once
        // the arena is shown) and the commands queued with it are answered, else on a loaded
        // machine one of them reaches the double after the fight has ended and is refused with
        // "Вы не в бою".
        ASSERT_TRUE(stepsUntil([&] { return clientLines("<< CMD: fightReady").size() >= fightNumber; }));
        ASSERT_TRUE(stepsUntil([&] {
            for (const char* name : {"fight", "fpair1"})
                if (const CommandsQueue* queue = manager()->findQueue(name))
                    if (queue->getCurrent() || !queue->getWaiting().empty()) return false;
            return true;
        }));
    }
    /// The envelope the client sent with the "<< CMD" line of exactly this source; empty when none.
    std::string sentEnvelope(const std::string& source) const {
        for (const auto& record : log.records(source))
            if (*record->getSource() == source) return record->getMessage();
        return std::string();
    }
    /// Each member ("\"name\":value") is in the envelope dump.
    static void expectMembers(const std::string& envelope, const std::vector<std::string>& members) {
        for (const std::string& member : members)
            EXPECT_NE(envelope.find(member + ","), std::string::npos) << member << " in " << envelope;
    }
    int beltCount(const std::string& key) const {
        const ItemData* item = user()->getBag().findItem(key);
        return item ? item->getPlace("belt") : -1;
    }

    BusRecorder log{BusEvent::kLogRecord};
};

TEST_F(FightActionsEndToEnd, ThePlayerStrikesStunsDrinksAndFightsToTheMonstersDeathToItsWinAndAway) {
    enterAsNewPlayer("actions@example.org", "secret-pass-11", "Воитель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    const int exp = user()->getExp();
    const int money = user()->getMoney();
    TurnEvents events;
    attack(1);
    if (HasFatalFailure()) return;
    const auto own = fight()->getMyUser();
    ASSERT_TRUE(own);

    // 1. The fight screen declares the player ready ("fightReady" in "fpair1").
    ASSERT_TRUE(stepsUntil([&] { return own->isReady(); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(clientLines(">> EVENT: fightReady"), std::vector<std::string>{">> EVENT: fightReady -async#[fpair1]"});
    EXPECT_EQ(commandsWith("cmd fightReady").size(), 1u);
    EXPECT_EQ(events.count(BusEvent::kFightReadyConfirmed), 1);

    // 2. A strike: the turn goes at once; the reply raises the group's cooldown to its round.
    // 3. A second strike filed at once waits in "foremost" for the first's reply, while a target
    // request goes ahead of it.
    events.ids.clear();
    ASSERT_TRUE(fight()->selectSpellTarget("9001", tpl(facts::kStrikeSpell.itemTplId), "book", false));
    auto first = lastCast();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isStarted()) << "sent at once";
    EXPECT_EQ(own->getActive(), 0);
    EXPECT_EQ(events.count(BusEvent::kFightItemStatus), 1);
    ASSERT_TRUE(fight()->selectSpellTarget("9001", tpl(facts::kStrikeSpell.itemTplId), "book", false));
    auto second = lastCast();
    ASSERT_NE(first, second);
    EXPECT_FALSE(second->isStarted());
    fight()->selectTarget(fight()->getMyOpponent());
    answered(first);
    if (HasFatalFailure()) return;
    // The book spell went by its template id as an integer, at the monster.
    expectMembers(sentEnvelope("<< CMD: castSpell -async -seq=" + std::to_string(first->getSeq())),
                  {"\"srcType\":1", "\"srcId\":9001", "\"targetId\":" + std::to_string(kMonster)});
    EXPECT_EQ(first->getEvent()->getData().get("round").toInt(), 1);
    EXPECT_EQ(fight()->getSpellGroupCooldown(facts::kStrikeSpellGroupId), 1);
    EXPECT_GE(own->getRound(), 1);
    answered(second);
    if (HasFatalFailure()) return;
    const std::string strikes = ": " + std::to_string(user()->getId()) + " strikes " + std::to_string(kMonster);
    EXPECT_EQ(serverLines(strikes).size(), 2u) << testing::PrintToString(server.lines());
    EXPECT_EQ(fight()->getSpellGroupCooldown(facts::kStrikeSpellGroupId), 2);
    const std::string firstResult = ">> RESULT: castSpell -seq=" + std::to_string(first->getSeq());
    const std::string secondSent = "<< CMD: castSpell -async -seq=" + std::to_string(second->getSeq());
    const std::vector<std::string> order = clientLines("");
    auto at = [&](const std::string& line) {
        return static_cast<long>(std::find(order.begin(), order.end(), line) - order.begin());
    };
    const long end = static_cast<long>(order.size());
    ASSERT_LT(at(firstResult), end) << testing::PrintToString(clientLines(">> RESULT"));
    ASSERT_LT(at(secondSent), end) << testing::PrintToString(clientLines("<< CMD"));
    EXPECT_LT(at(firstResult), at(secondSent));
    const auto targets = clientLines("<< CMD: fightSetTarget");
    ASSERT_EQ(targets.size(), 1u);
    expectMembers(sentEnvelope(targets[0]), {"\"persId\":" + std::to_string(kMonster), "\"team\":2"});
    EXPECT_LT(at(targets[0]), at(firstResult)) << "sent while the first strike waited";
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("cmd fightSetTarget").empty(); }));
    EXPECT_NE(commandsWith("cmd fightSetTarget")[0].find(" ok"), std::string::npos);

    // 4. The stun; a second one within its rounds is refused: the alert tells why and the turn
    // comes back with 37 and 52.
    ASSERT_TRUE(fight()->selectSpellTarget("9002", tpl(facts::kStunSpell.itemTplId), "book", false));
    answered(lastCast());
    if (HasFatalFailure()) return;
    EXPECT_EQ(serverLines(" is stunned").size(), 1u) << testing::PrintToString(server.lines());
    // The stun's message (its cast and the skipped turn's drop, which refresh the item status) has
    // been handled before the refusal is watched.
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> RESULT: effDrop").size() == 1; }));
    ASSERT_TRUE(stepsUntil([&] {
        for (const char* name : {"fight", "fpair1"})
            if (const CommandsQueue* queue = manager()->findQueue(name))
                if (queue->getCurrent() || !queue->getWaiting().empty()) return false;
        return true;
    }));
    events.ids.clear();
    alerts.clear();
    ASSERT_TRUE(fight()->selectSpellTarget("9002", tpl(facts::kStunSpell.itemTplId), "book", false));
    EXPECT_EQ(own->getActive(), 0);
    answered(lastCast());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts[0].find("Заклинание ещё не готово"), std::string::npos) << alerts[0];
    EXPECT_EQ(own->getActive(), 1);
    EXPECT_EQ(events.ids, (std::vector<int>{BusEvent::kFightItemStatus, BusEvent::kFightOwnModeSet,
                                            BusEvent::kFightItemStatus}));

    // 5. A click on the belt's first potion: "srcType" 5 with its key; the reply's count lowers
    // the belt at once.
    auto belt = gui()->getBottomPanel()->getBeltCells();
    auto potion = belt->getCellAt(0);
    ASSERT_TRUE(potion && !potion->isEmpty());
    const std::string key = potion->getItemData().getId();
    const int units = beltCount(key);
    ASSERT_EQ(units, facts::kStartBelt[0].count);
    ASSERT_TRUE(stepsUntil([&] { return potion->isActive(); }));
    ASSERT_TRUE(potion->useInFight());
    auto drink = lastCast();
    ASSERT_TRUE(drink);
    EXPECT_EQ(drink->getRequest().get("srcType").toInt(), facts::kSpellSrcBelt);
    EXPECT_EQ(drink->getRequest().get("srcId").toString(), key);
    answered(drink);
    if (HasFatalFailure()) return;
    // The potion goes by its item key as text, at the player.
    expectMembers(sentEnvelope("<< CMD: castSpell -async -seq=" + std::to_string(drink->getSeq())),
                  {"\"srcType\":5", "\"srcId\":\"" + key + "\"", "\"targetId\":" + std::to_string(user()->getId())});
    EXPECT_EQ(beltCount(key), units - 1);
    EXPECT_EQ(serverLines(" drinks " + key + " for ").size(), 1u) << testing::PrintToString(server.lines());
    shoot("potion_drunk");

    // 6. Strikes until the monster dies: the rewards, and the potion's count as the double keeps it.
    for (int i = 0; i < 4 && serverLines(" finish winner 1").empty(); ++i) {
        ASSERT_TRUE(fight()->selectSpellTarget("9001", tpl(facts::kStrikeSpell.itemTplId), "book", false));
        answered(lastCast());
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(stepsUntil([&] {
        return clientLines(">> RESULT: fightResults").size() == 1 && user()->getExp() == exp + 20;
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(user()->getMoney(), money + 15);
    EXPECT_EQ(serverLines(" finish winner 1").size(), 1u);
    EXPECT_EQ(beltCount(key), units - 1);

    // 7. A second fight, left as soon as its start has been handled. Its state lists the potion
    // with the count the double stored, and the player with the health the first fight left.
    attack(2);
    if (HasFatalFailure()) return;
    const auto& spells = fight()->getMyUser()->getSpells();
    ASSERT_TRUE(spells.count(facts::kSpellSrcBelt) && spells.at(facts::kSpellSrcBelt).count(key));
    EXPECT_EQ(spells.at(facts::kSpellSrcBelt).at(key).getCnt(), beltCount(key));
    const int hpLeft = fight()->getMyUser()->getHp();
    EXPECT_GT(hpLeft, 0);
    EXPECT_LT(hpLeft, facts::kFightPlayerHp) << "the first fight's bites";
    auto flee = FightUnbindCmd::create();
    manager()->addCommand(flee, CommandQueues::pair1);
    answered(flee);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return log.records(">> EVENT: fightResults").size() == 2; }));
    EXPECT_EQ(serverLines(" finish winner 2").size(), 1u);

    // 8. A third fight, from the same health, passed until the monster wins: each pass costs a bite.
    attack(3);
    if (HasFatalFailure()) return;
    EXPECT_EQ(fight()->getMyUser()->getHp(), hpLeft);
    const int bite = facts::kBiteSpell.damage;
    const int passes = (hpLeft + bite - 1) / bite;
    for (int pass = 1; pass <= passes; ++pass) {
        SCOPED_TRACE(pass);
        auto complete = CompleteTurnCmd::create();
        manager()->addCommand(complete, CommandQueues::foremost);
        answered(complete);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> RESULT: fightResults").size() == 3; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(serverLines(" finish winner 2").size(), 2u);
    EXPECT_EQ(serverLines(" passes, ").size(), static_cast<std::size_t>(passes));
    EXPECT_EQ(user()->getExp(), exp + 20);
    const auto results = log.records(">> EVENT: fightResults");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_NE(results[1]->getMessage().find("\"finish\":false"), std::string::npos) << results[1]->getMessage();
    EXPECT_NE(results[2]->getMessage().find("\"finish\":true"), std::string::npos) << results[2]->getMessage();
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts) << testing::PrintToString(clientLines("<< CMD"));
}

}  // namespace
}  // namespace fight_actions_e2e
}  // namespace qm::test
