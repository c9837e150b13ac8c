// The spells bar and the round timer against the development server, put on the running main
// screen: in the fight with the lone monster the bar lists the new character's book and its
// sword's spell, a click casts "Огненная стрела" at the double's price, its group stays locked for
// two of the double's rounds, the timer counts the turn the double gave, and a spell above the
// character's level is refused by the double.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUITimer.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightSpellCell.h"
#include "modules/fight_screen/GUIFightSpellsBar.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "protocol/events/BaseEvent.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace spells_bar_e2e {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;

class SpellsBarEndToEnd : public EndToEndOnLocation {
protected:
    SpellsBarEndToEnd() : EndToEndOnLocation("spells bar", "spells_bar_") { stepsLimit = std::chrono::seconds(20); }

    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    static CommandsManager* manager() { return CommandsManager::getInstance(); }
    static FightModel* fight() { return FightModel::getInstance(); }
    static std::shared_ptr<CastSpellCmd> lastCast() {
        for (auto it = manager()->getLive().rbegin(); it != manager()->getLive().rend(); ++it)
            if (auto cast = std::dynamic_pointer_cast<CastSpellCmd>(*it)) return cast;
        return nullptr;
    }
    void answered(const std::shared_ptr<BaseCmd>& request) {
        ASSERT_TRUE(request);
        ASSERT_TRUE(stepsUntil([&] { return request->isFinished(); })) << testing::PrintToString(server.lines());
    }
    static std::vector<int> listed(const GUIFightSpellsBar& bar) {
        std::vector<int> ids;
        for (int i = 0; i < bar.getCellCount(); ++i) ids.push_back(bar.getCellAt(i)->getTag());
        return ids;
    }
    static std::shared_ptr<GUIFightSpellCell> cellOf(const GUIFightSpellsBar& bar, int tplId) {
        for (int i = 0; i < bar.getCellCount(); ++i)
            if (bar.getCellAt(i)->getTag() == tplId) return bar.getCellAt(i);
        return nullptr;
    }

    BusRecorder log{BusEvent::kLogRecord};
};

TEST_F(SpellsBarEndToEnd, TheBookIsListedCastLockedAndTimedAgainstTheDouble) {
    enterAsNewPlayer("spellsbar@example.org", "secret-pass-12", "Чародей");
    if (HasFatalFailure()) return;

    // 1. The fight with the roaming monster, started as a double click starts it.
    const auto attackedAt = std::chrono::steady_clock::now();
    attackBot(facts::kStartAreaId, kMonster, [&] { return clientLines(">> RESULT: fightState").size() == 1; });
    if (HasFatalFailure()) return;
    const auto own = fight()->getMyUser();
    ASSERT_TRUE(own);
    ASSERT_TRUE(stepsUntil([&] { return own->isReady(); })) << testing::PrintToString(server.lines());
    auto bar = GUIFightSpellsBar::create();
    auto timer = GUIRoundTime::create();
    gui()->addChild(bar, 10.f);
    gui()->addChild(timer, 10.f);
    bar->fillSpells(0, 1000);
    bar->setPosition(gui()->getWidth() / 2, 0, GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom);
    timer->setPosition(gui()->getWidth() / 2, gui()->getHeight() - 60,
                       GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
    EXPECT_EQ(listed(*bar), (std::vector<int>{facts::kSparkSpell.itemTplId, facts::kStrikeSpell.itemTplId,
                                              facts::kStunSpell.itemTplId, facts::kFireArrowSpell.itemTplId,
                                              facts::kShieldSpell.itemTplId, facts::kCurseSpell.itemTplId,
                                              facts::kHealingSpell.itemTplId}));
    // The timer from the model's turn end: the double's "remained" less the time since.
    timer->startTimer(fight()->getRemainedUntil(), 1.f);
    // The round began after the attack was sent: the timer shows the double's 30 s less at most
    // the time since then (a busy machine may take seconds to get here).
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - attackedAt).count();
    const std::string shown = timer->getRoundTimer()->getLabel()->getStoredText();
    ASSERT_EQ(shown.size(), 5u) << shown;
    EXPECT_EQ(shown.substr(0, 3), "00:") << shown;
    const int left = std::atoi(shown.c_str() + 3);
    EXPECT_LE(left, 30) << shown;
    EXPECT_GE(left, 30 - static_cast<int>(std::ceil(since)) - 1) << shown << " after " << since << " s";
    EXPECT_EQ(timer->getTurnLabel()->getOpacity(), 255);
    auto curse = cellOf(*bar, facts::kCurseSpell.itemTplId);
    auto arrow = cellOf(*bar, facts::kFireArrowSpell.itemTplId);
    ASSERT_TRUE(curse && arrow);
    EXPECT_FALSE(curse->getIcon()->isInteractive()) << "level 5";
    EXPECT_TRUE(arrow->getIcon()->isInteractive());
    EXPECT_EQ(arrow->getRankLabel()->getStoredText(), "3");
    // The served picture arrives and is cut to the mask.
    ASSERT_TRUE(stepsUntil([&] { return arrow->getIcon()->isVisible(); }));
    EXPECT_TRUE(arrow->getIcon()->isFlipY());

    // 2. A click on the fire arrow: cast at the monster at 11 mana; after the reply its group
    // shows 2 rounds to wait.
    arrow->onWidgetEvent(arrow->getIcon().get(), 0, 310, UiEventPoint{});
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    auto cast = lastCast();
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->getRequest().get("srcType").toInt(), facts::kSpellSrcBook);
    EXPECT_EQ(cast->getRequest().get("srcId").toInt(), facts::kFireArrowSpell.itemTplId);
    EXPECT_EQ(cast->getRequest().get("targetId").toInt(), kMonster);
    answered(cast);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(cast->getEvent() && cast->getEvent()->getData().get("status").toBool());
    const std::string casts = ": " + std::to_string(user()->getId()) + " casts 9101 at " + std::to_string(kMonster);
    EXPECT_EQ(serverLines(casts).size(), 1u) << testing::PrintToString(server.lines());
    // The cast's events (the monster's answer with them) come in a message of their own after the
    // reply: they are waited for.
    const auto paid = [&] {
        for (const auto& record : log.records(">> EVENT: cast"))
            if (record->getMessage().find("\"mp\":-11") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(stepsUntil(paid, std::chrono::seconds(10))) << "the cast carries the double's price";
    // The reply's round and the group's lock (two rounds after the cast's). The monster's answer
    // in the same message brings round 2, so the controls' next refresh shows 1 round to wait.
    EXPECT_EQ(cast->getEvent()->getData().get("round").toInt(), 1);
    EXPECT_EQ(fight()->getSpellGroupCooldown(facts::kFireSpellGroupId), 3);
    EXPECT_EQ(own->getRound(), 2);
    bar->refreshCells();
    EXPECT_TRUE(arrow->getCooldownLabel()->isVisible());
    EXPECT_EQ(arrow->getCooldownLabel()->getStoredText(), "1");
    EXPECT_FALSE(arrow->getIcon()->isInteractive());

    // 3. Two of the double's rounds later (the monster answered, then the player passes), a
    // shield cast in the third round brings that round: the lock is over, and the double agrees.
    auto pass = CompleteTurnCmd::create();
    manager()->addCommand(pass, CommandQueues::foremost);
    answered(pass);
    if (HasFatalFailure()) return;
    auto shield = cellOf(*bar, facts::kShieldSpell.itemTplId);
    ASSERT_TRUE(shield);
    shield->refresh();
    ASSERT_TRUE(shield->getIcon()->isInteractive());
    shield->onWidgetEvent(shield->getIcon().get(), 0, 310, UiEventPoint{});
    auto shieldCast = lastCast();
    answered(shieldCast);
    if (HasFatalFailure()) return;
    EXPECT_EQ(shieldCast->getEvent()->getData().get("round").toInt(), 3);
    EXPECT_EQ(own->getRound(), 3);
    bar->refreshCells();
    EXPECT_FALSE(arrow->getCooldownLabel()->isVisible());
    EXPECT_TRUE(arrow->getIcon()->isInteractive());
    arrow->onWidgetEvent(arrow->getIcon().get(), 0, 310, UiEventPoint{});
    auto again = lastCast();
    ASSERT_NE(again, cast);
    answered(again);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(again->getEvent()->getData().get("status").toBool());
    EXPECT_EQ(serverLines(casts).size(), 2u) << testing::PrintToString(server.lines());

    // 5. A cast of the curse made here (the bar never sends it): the double refuses it with its
    // reason, and nothing else fails.
    const std::size_t alertsBefore = alerts.size();
    auto refused = CastSpellCmd::create(facts::kSpellSrcBook, facts::kCurseSpell.itemTplId, kMonster);
    refused->setForemost(true);
    manager()->addCommand(refused, CommandQueues::foremost);
    answered(refused);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(refused->getEvent());
    EXPECT_FALSE(refused->getEvent()->getData().get("status").toBool());
    EXPECT_EQ(refused->getEvent()->getData().get("error").toString(), facts::kLevelTooLowText);
    EXPECT_EQ(commandsWith(" error (").size(), 1u) << testing::PrintToString(server.lines());
    for (std::size_t i = alertsBefore; i < alerts.size(); ++i)
        EXPECT_NE(alerts[i].find(facts::kLevelTooLowText), std::string::npos) << alerts[i];
    gui()->removeChild(bar, true);
    gui()->removeChild(timer, true);
}

}  // namespace
}  // namespace spells_bar_e2e
}  // namespace qm::test
