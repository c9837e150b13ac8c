// Casts and hits on the fighters of a fight against the development server, on the main screen's
// fight screen: its duels on the model, its arena and both fighters loaded through the steps it
// files at the fight's start; the player's strike plays its attack and the monster's wound at the
// contact step, where the monster's hit points fall and its number rises; the monster's answer
// lowers the player's record and its portrait panel; the stun plays and its drop ends it; the
// killing strike holds the duel until the monster's death and fade have been shown. The pictures
// are saved with the test log.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "modules/fight/commands/CastCmd.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace fight_casts_e2e {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;

/// Calls back at every event of the ids on a dispatcher.
class Probe : public EventListener {
public:
    Probe(EventDispatcher& source, std::initializer_list<int> ids, std::function<void(int)> callback)
        : m_callback(std::move(callback)) {
        for (int id : ids) source.addListener(id, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams&) override { m_callback(id); }

private:
    std::function<void(int)> m_callback;
};

class FightCastsEndToEnd : public EndToEndOnLocation {
protected:
    FightCastsEndToEnd() : EndToEndOnLocation("fight casts", "fight_casts_") {
        stepsLimit = std::chrono::seconds(30);
    }

    void TearDown() override {
        screen.reset();
        FightModel::getInstance()->setPairs(nullptr, nullptr);
        clearFightCaches();
        EndToEndOnLocation::TearDown();
    }

    /// One client frame (the fight screen's scene updates with the main screen, 1/30 s); counts
    /// the frames.
    void sceneStep() {
        step();
        ++frames;
    }
    bool sceneUntil(const std::function<bool()>& done) {
        return pumpUntil([this] { sceneStep(); }, done, stepsLimit, std::chrono::milliseconds(2));
    }
    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    static FightModel* fight() { return FightModel::getInstance(); }
    static const ItemTpl* tpl(int id) { return World::getInstance()->getItemTpl(id); }
    static std::shared_ptr<BaseCmd> current(const std::string& queue) {
        const CommandsQueue* q = CommandsManager::getInstance()->findQueue(queue);
        return q ? q->getCurrent() : nullptr;
    }
    /// Casts the book spell at the opponent as soon as the turn allows it.
    void castBook(int spellId) {
        const std::string key = std::to_string(spellId);
        ASSERT_TRUE(sceneUntil([&] { return fight()->selectSpellTarget(key, tpl(spellId), "book", true); }))
            << testing::PrintToString(server.lines());
        ASSERT_TRUE(fight()->selectSpellTarget(key, tpl(spellId), "book", false));
    }
    /// The main screen with the fight screen's scene, saved beside the test log.
    std::shared_ptr<cocos2d::CCImage> picture(const std::string& name) { return shoot(name); }
    /// Pixels of the monster's tinted body in the box over the right node's feet.
    int tintedPixels(const cocos2d::CCImage& image) {
        const cocos2d::CCPoint feet = right()->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const Rgb body{facts::kMaleBodyColour.r, facts::kMaleBodyColour.g, facts::kMaleBodyColour.b};
        const Rgb tinted{body.r * 0xFF / 255, body.g * 0xB0 / 255, body.b * 0xB0 / 255};  // "#FFB0B0"
        int n = 0;
        for (int y = -10; y < 130; ++y)
            for (int x = -70; x <= 70; ++x)
                n += near(pixel(image, cocos2d::CCPoint(feet.x + x, feet.y + y)), tinted, 10);
        return n;
    }
    const std::shared_ptr<Char>& left() const { return screen->getPairs()->getFirstPair()->getLeft(); }
    const std::shared_ptr<Char>& right() const { return screen->getPairs()->getFirstPair()->getRight(); }

    BusRecorder log{BusEvent::kLogRecord, BusEvent::kArenaBuilt};
    std::shared_ptr<GUIFightWidgets> screen;
    int frames = 0;
};

TEST_F(FightCastsEndToEnd, CastsPlayOnBothFightersWithTheirNumbersEffectsAndDeathAtTheHit) {
    enterAsNewPlayer("casts@example.org", "secret-pass-12", "Чародей");
    if (HasFatalFailure()) return;
    screen = gui()->getFightWidgets();
    ASSERT_TRUE(screen);
    const std::shared_ptr<Arena> arena = screen->getArena();
    ASSERT_TRUE(arena);
    CommandsManager* manager = CommandsManager::getInstance();

    // 1. The fight screen's duels on the model; the arena and the two fighters loaded by the steps
    // the screen files once the fight's state is read, in queue order, then the player's readiness.
    int bound = 0;
    Probe opponentBound(*fight(), {BusEvent::kFightOpponentBound}, [&](int) { ++bound; });
    std::shared_ptr<BaseCmd> loadArena, loadOwn, loadMonster;
    bool ownStartedBeforeTheArena = false;
    const std::string ownLoad = "loadChar (id=" + std::to_string(user()->getId()) + " ";
    const std::string monsterLoad = "loadChar (id=" + std::to_string(kMonster) + " ";
    // Heard after the fight screen (which subscribed first), so its steps are filed by then.
    Probe stateRead(*fight(), {BusEvent::kFightStateRead}, [&](int) {
        for (const auto& cmd : manager->getLive()) {
            if (!loadArena && std::dynamic_pointer_cast<LoadArenaCmd>(cmd)) loadArena = cmd;
            if (!std::dynamic_pointer_cast<LoadCharacterCmd>(cmd)) continue;
            if (!loadOwn && cmd->getName().rfind(ownLoad, 0) == 0) loadOwn = cmd;
            if (!loadMonster && cmd->getName().rfind(monsterLoad, 0) == 0) loadMonster = cmd;
        }
        ownStartedBeforeTheArena = loadOwn && loadOwn->isStarted();
    });
    attackBot(facts::kStartAreaId, kMonster, [&] { return fight()->isInProgress() && fight()->getMyOpponent(); });
    if (HasFatalFailure()) return;
    const auto own = fight()->getMyUser();
    const auto monster = fight()->getMyOpponent();
    ASSERT_EQ(monster->getId(), kMonster);
    ASSERT_EQ(monster->getHp(), facts::kLoneMonster.hp);
    EXPECT_EQ(fight()->getPair1(), screen->getPairs()->getFirstPair()) << "the screen's duels on the model";
    ASSERT_TRUE(loadArena && loadOwn && loadMonster) << testing::PrintToString(clientLines(">> EVENT: "));
    EXPECT_FALSE(ownStartedBeforeTheArena) << "after the arena";
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() == 1; }));
    ASSERT_TRUE(sceneUntil([&] {
        return loadArena->isFinished() && loadOwn->isFinished() && loadMonster->isFinished() &&
               left()->getModel()->getMode() == ModelMc::kModeMain &&
               right()->getModel()->getMode() == ModelMc::kModeMain && own->isReady();
    })) << left()->getModel()->getMode()
        << " " << right()->getModel()->getMode();
    EXPECT_EQ(arena->getTextureKey(), Arena::textureKeyFor(facts::kForestArenaPath));
    EXPECT_EQ(log.count(BusEvent::kArenaBuilt), 1u);
    EXPECT_EQ(own->getChar(), left());
    EXPECT_EQ(monster->getChar(), right());
    EXPECT_EQ(bound, 1);

    // 2. The strike: the attack at once, the monster's wound and its hit points at the contact.
    std::vector<int> monsterHp;  // after each frame
    int hitFrame = -1;
    std::string woundAtHit, attackAtHit;
    Probe hit(*right(), {Char::kReactionStartEvent}, [&](int) {
        if (hitFrame >= 0) return;
        hitFrame = frames;
        woundAtHit = right()->getModel()->getPlayingLabel();
        attackAtHit = left()->getModel()->getPlayingLabel();
    });
    castBook(facts::kStrikeSpell.itemTplId);
    if (HasFatalFailure()) return;
    const int castFrom = frames;
    ASSERT_TRUE(sceneUntil([&] {
        monsterHp.push_back(monster->getHp());
        return hitFrame >= 0 && frames > hitFrame;
    }));
    ASSERT_FALSE(clientLines(">> EVENT: cast -").empty());
    EXPECT_EQ(clientLines(">> EVENT: cast -").front(), ">> EVENT: cast -async#[fpair1]");
    EXPECT_EQ(woundAtHit, "wound_1");
    EXPECT_EQ(attackAtHit, "attack_1");
    // monsterHp[i] was read before frame castFrom + i + 1 ran.
    for (int i = 0; i + castFrom + 1 <= hitFrame && i < static_cast<int>(monsterHp.size()); ++i)
        EXPECT_EQ(monsterHp[i], facts::kLoneMonster.hp) << "not before the hit, frame " << castFrom + i + 1;
    EXPECT_EQ(monster->getHp(), facts::kLoneMonster.hp - facts::kStrikeSpell.damage);
    // A hit that came within a cast is drawn with the large digits (no "s_" prefix).
    const std::string nums = FlightSymbols::kNumbersFolder;
    bool number = false;
    std::vector<std::vector<std::string>> shown;
    for (const auto& symbol : right()->getHitSymbols()) {
        shown.push_back(symbol->getImagePaths());
        number =
            number || (symbol->getHit().get("inCast").toBool() &&
                       symbol->getImagePaths() ==
                           std::vector<std::string>{nums + "wminus.png", nums + "w2.png", nums + "w5.png"});
    }
    EXPECT_TRUE(number) << testing::PrintToString(shown);
    for (int i = 0; i < 6; ++i) sceneStep();
    const auto struck = picture("struck");
    ASSERT_TRUE(struck);
    EXPECT_GT(tintedPixels(*struck), 100) << "the monster stands tinted";

    // 3. The monster's answer: the player's record and its portrait panel.
    ASSERT_TRUE(sceneUntil([&] { return own->getHp() == facts::kFightPlayerHp - facts::kBiteSpell.damage; }))
        << testing::PrintToString(server.lines());
    bool ownNumber = false;
    for (const auto& symbol : left()->getHitSymbols())
        ownNumber = ownNumber || symbol->getHit().get("hp").toInt() == -facts::kBiteSpell.damage;
    EXPECT_TRUE(ownNumber);
    ASSERT_TRUE(sceneUntil([&] { return gui()->getPersPanel()->getHp() == 90; }));
    EXPECT_EQ(gui()->getPersPanel()->getMaxHp(), 100);

    // 4. The stun: it plays on the monster with its count; the skipped turn's drop ends it.
    ASSERT_TRUE(sceneUntil([&] { return !current("fpair1"); }));
    bool stunPlayed = false;
    castBook(facts::kStunSpell.itemTplId);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sceneUntil([&] {
        if (monster->getFightEffects().getStunCount() == 1 &&
            right()->getModel()->getPlayingLabel() == "stun")
            stunPlayed = true;
        return stunPlayed && monster->getFightEffects().getStunCount() == 0;
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(right()->getModel()->getPlayingLabel(), "idle");

    // 5. Strikes until the monster dies: the killing cast holds "fpair1" through the death and
    // the fade; its nested damage has landed at once.
    std::shared_ptr<cocos2d::CCImage> beforeFade, afterFade;
    bool heldWhileFading = false, diePlayed = false;
    for (int strike = 0; strike < 3 && !monster->isDead(); ++strike) {
        SCOPED_TRACE(strike);
        ASSERT_TRUE(sceneUntil([&] { return !current("fpair1"); }));
        const bool killing = monster->getHp() <= facts::kStrikeSpell.damage;
        castBook(facts::kStrikeSpell.itemTplId);
        if (HasFatalFailure()) return;
        if (!killing) {
            ASSERT_TRUE(sceneUntil([&] { return monster->getHp() <= 5; }));
            continue;
        }
        std::shared_ptr<CastCmd> cast;
        ASSERT_TRUE(sceneUntil([&] {
            if (!cast) cast = std::dynamic_pointer_cast<CastCmd>(current("fpair1"));
            diePlayed = diePlayed || right()->getModel()->getPlayingLabel() == "die";
            if (right()->getFadeTimer() > 0.f && !beforeFade) {
                beforeFade = picture("before_fade");
                heldWhileFading =
                    cast && !cast->isFinished() && current("fpair1") == cast && monster->getHp() == 0;
            }
            return cast && cast->isFinished();
        }));
        EXPECT_TRUE(monster->isDeathShown());
        EXPECT_EQ(fight()->getUsers().getDeadCount(monster->getTeam()), 1);
    }
    ASSERT_TRUE(monster->isDead());
    EXPECT_TRUE(diePlayed);
    ASSERT_TRUE(beforeFade) << "the opponent's death fades";
    EXPECT_TRUE(heldWhileFading);
    for (int i = 0; i < 3; ++i) sceneStep();
    afterFade = picture("after_fade");
    ASSERT_TRUE(afterFade);
    EXPECT_GT(tintedPixels(*beforeFade), 50);
    EXPECT_EQ(tintedPixels(*afterFade), 0);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace fight_casts_e2e
}  // namespace qm::test
