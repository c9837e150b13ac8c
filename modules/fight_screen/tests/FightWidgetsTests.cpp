// The fight screen: a fight started once per fight state, the arena's layout and the state
// change, the music timer, the low-health overlay, the camera, the tutorial's input lock and its
// start, the ignored events and the reset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "data/SettingsRecords.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/audio/MusicPlayer.h"
#include "gui/GUILazySprite.h"
#include "gui/GUITimer.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/scene/Char.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight_screen/GUIObsAvatarsPad.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "modules/fight_screen/tests/FightTeamFixture.h"
#include "modules/quests/TutorialManager.h"
#include "records/Tutorial.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace fight_widgets_cases {

// The ids are also the persId of each fighter. The value 10 of kMe appears again as text in the
// "loadChar (id=10 " prefix used by the mount test.
constexpr int kMe = 10, kWolf = 20, kSheWolf = 21, kAlly = 11;

// Each test gets a new screen over the shared singletons (world, model, command manager, music
// player). Sounds are not loaded: the requested paths are collected in reads, so a test can tell
// what would play and in which order. The fight stays empty until a test calls duel().
class FightWidgetsTest : public FightTeamTest {
protected:
    /// The tutorials asked to start.
    TutorialManager::StartRecorder tutorialStarts;
    void SetUp() override {
        // The base comes first because it resets the fight and sets up the main screen and the
        // command sink that the rest builds on.
        FightTeamTest::SetUp();
        // Both volumes are raised because the music player outlives a test, and one of the tests
        // switches the music off.
        MusicPlayer::getInstance()->setEffectsVolume(1.f);
        MusicPlayer::getInstance()->setMusicVolume(1.f);
        // The reader records the path and hands no data back. It captures this, so TearDown() has
        // to remove it before the fixture goes.
        AudioEffectsPlayer::setResourceReader([this](const std::string& url) { reads.push_back(url); });
        // A sound title becomes a path that a test can predict: "start_fight" is read as
        // "sounds/fight/start_fight.ogg".
        AudioEffectsPlayer::setFightSoundLookup([](const std::string& title) { return "sounds/fight/" + title + ".ogg"; });
        CommandsManager::getInstance()->clear();
        tutorialStarts.clear();
        // The screen is made last, when the sound hooks are in place and the command queues are
        // empty.
        screen = GUIFightWidgets::create();
    }
    void TearDown() override {
        // This must run before the base's TearDown(), which removes the fighters from the model;
        // after that they could not be found by id.
        breakDuels();
        screen.reset();
        CommandsManager::getInstance()->clear();
        AudioEffectsPlayer::setResourceReader(nullptr);
        AudioEffectsPlayer::setFightSoundLookup(nullptr);
        World* world = World::getInstance();
        // These records live in the world singleton and would otherwise carry over into the next
        // test.
        world->setFightSettings(FightSettings());
        world->setClientTutorials(AmfMap<Tutorial>());
        world->setAreas(AmfLongMap<Area>());
        tutorialStarts.clear();
        fight()->setVars(core::Amf());
        FightTeamTest::TearDown();
    }
    /// The fighters let go of each other (a duel holds both ways).
    void breakDuels() {
        // The first pass reaches the fighters known to the model and the second those held by the
        // fixture's members. Two fighters that point at each other would keep each other alive.
        for (int id : ids)
            if (auto fighter = fight()->getUsers().findUser(id)) fighter->clearOpponent();
        // The members are null in a test that never called duel().
        for (const auto& fighter : {me, wolf, sheWolf, ally})
            if (fighter) fighter->clearOpponent();
    }
    /// The player (team 1) fights the wolf; the she-wolf and an ally wait.
    void duel(bool withOpponent = true) {
        me = addMe(kMe, 1, "Игрок");
        wolf = add(kWolf, 2, "");
        sheWolf = add(kSheWolf, 2, "");
        ally = add(kAlly, 1, "Друг");
        // Without an opponent the player and the wolf are both in the fight but unpaired; the
        // she-wolf and the ally are paired in either case. Each link is set from both sides.
        if (withOpponent) {
            me->setOpponent(wolf);
            wolf->setOpponent(me);
        }
        sheWolf->setOpponent(ally);
        ally->setOpponent(sheWolf);
    }
    /// The names of the commands in a queue, the running one first.
    static std::vector<std::string> queued(const std::string& name) {
        std::vector<std::string> names;
        const CommandsQueue* queue = CommandsManager::getInstance()->findQueue(name);
        // A queue that does not exist is reported like an empty one.
        if (!queue) return names;
        if (queue->getCurrent()) names.push_back(queue->getCurrent()->getName());
        for (const auto& cmd : queue->getWaiting()) names.push_back(cmd->getName());
        return names;
    }
    /// The names of every filed command once, whatever queues hold it, in the order of the queues
    /// "fight", "main", "fpair1", "fpair2", "foremost".
    static std::vector<std::string> filed() {
        std::vector<std::string> names;
        // A command can stand in more than one queue, so it is told apart by its address. Two
        // separate commands with the same name still count as two.
        std::set<const BaseCmd*> seen;
        for (const char* name : {"fight", "main", "fpair1", "fpair2", "foremost"}) {
            const CommandsQueue* queue = CommandsManager::getInstance()->findQueue(name);
            if (!queue) continue;
            std::vector<std::shared_ptr<BaseCmd>> all;
            if (queue->getCurrent()) all.push_back(queue->getCurrent());
            all.insert(all.end(), queue->getWaiting().begin(), queue->getWaiting().end());
            for (const auto& cmd : all)
                if (seen.insert(cmd.get()).second) names.push_back(cmd->getName());
        }
        // Live commands that none of the five queues holds come last.
        for (const auto& cmd : CommandsManager::getInstance()->getLive())
            if (seen.insert(cmd.get()).second) names.push_back(cmd->getName());
        return names;
    }
    static std::size_t countOf(const std::vector<std::string>& names, const std::string& prefix) {
        std::size_t n = 0;
        // rfind() from position 0 matches at the very start only, so this adds 1 for each name
        // that begins with the prefix. Names can carry parameters after the command's name, as in
        // "loadChar (id=10 ".
        for (const auto& name : names) n += name.rfind(prefix, 0) == 0;
        return n;
    }
    void storeSettings(int percent) {
        World::getInstance()->setFightSettings(FightSettings(FightStateBuilder::object({{"percentLowHpAlert", percent}})));
    }

    std::shared_ptr<GUIFightWidgets> screen;
    std::shared_ptr<FightUserVO> me, wolf, sheWolf, ally;
    std::vector<std::string> reads;
};

TEST_F(FightWidgetsTest, AFightStateStartsTheFightOnceWithTheArenaTheBodiesAndTheReadyStep) {
    duel();
    // The ready step is expected below for a player who is not ready yet.
    me->setReady(false);
    post(BusEvent::kFightStateReplacing);
    post(BusEvent::kFightStateRead);
    const auto all = filed();
    EXPECT_EQ(countOf(all, "loadArena"), 1u) << ::testing::PrintToString(all);
    // Four fighters are in the fight, but just the two of the player's own duel get their bodies
    // loaded.
    EXPECT_EQ(countOf(all, "loadChar"), 2u);
    EXPECT_EQ(countOf(all, "fightReady"), 1u);
    EXPECT_EQ(fight()->getPair1(), screen->getPairs()->getFirstPair());
    // The item status waits in the player's pair behind the ready step.
    const auto pair1 = queued("fpair1");
    ASSERT_EQ(countOf(pair1, "itemStatusDispatch"), 1u) << ::testing::PrintToString(pair1);
    EXPECT_FALSE(screen->isRestartPending());

    // A second fight state without a reset or a finish between files nothing.
    const auto before = filed();
    post(BusEvent::kFightStateRead);
    // The whole list of names is compared, so a doubled step in any queue would show.
    EXPECT_EQ(filed(), before);
}

TEST_F(FightWidgetsTest, TheBuiltArenaTurnsTheMainScreenToTheFightAndTheMusicFollowsFiveSecondsLater) {
    duel();
    // The recorder has to exist before the arena call, or it would not see the state event.
    BusRecorder bus({BusEvent::kMainScreenState});
    screen->onArenaLoaded(false);
    // The flush delivers the queued events, so the state event is in the recorder when it is
    // counted.
    Model::getInstance()->flush();
    EXPECT_EQ(gui->getState(), MainGUI::kStateFight);
    ASSERT_EQ(bus.count(BusEvent::kMainScreenState), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kMainScreenState)[0].at("state")), 5);
    EXPECT_EQ(reads, (std::vector<std::string>{"sounds/fight/start_fight.ogg"}));
    // The frame and the holder are scaled by one factor.
    const float k = screen->getArenaHolder()->getScaleX();
    EXPECT_GT(k, 0.f);
    EXPECT_EQ(screen->getArenaHolder()->getScaleY(), k);
    // The frame is 740 units wide before scaling, and the product is cut to a whole number.
    EXPECT_EQ(screen->getArenaFrame()->getWidth(), static_cast<int>(k * 740.f));
    // No area: the default music, 5 s after.
    screen->update(4.9f);
    EXPECT_EQ(reads.size(), 1u);
    // 4.9 + 0.2 = 5.1 seconds, so this is the first update past the delay of 5 seconds.
    screen->update(0.2f);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1], "sounds/fight/battle_bg.ogg");
    // Once the music has started the timer is set to 120 seconds.
    EXPECT_EQ(screen->getMusicDelay(), 120.f);

    // A change of location inside the fight: no state change, no sound, the timer untouched.
    gui->setState(MainGUI::kStateWorld);
    const float delay = screen->getMusicDelay();
    reads.clear();
    screen->onArenaLoaded(true);
    EXPECT_EQ(gui->getState(), MainGUI::kStateWorld);
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(screen->getMusicDelay(), delay);
}

// Out of sight since the last fight, the screen gathers that time for its children; the turn
// clock of a fight that starts meanwhile keeps its whole turn: once the screen shows, it has lost
// only the time since the fight's start.
TEST_F(FightWidgetsTest, TheTurnClockOfAFightStartedOutOfSightKeepsItsTime) {
    duel();
    screen->setPausesChildrenWhileHidden(true);
    screen->setVisible(false);
    // This gathers 3 x 20 = 60 seconds, twice the length of the turn set below. If they reached
    // the clock, the turn would be over at once.
    for (int frame = 0; frame < 3; ++frame) screen->updateTree(20.f);
    fight()->setFightMode(27);
    fight()->setRemained(30.0);
    me->setActive(1);
    post(BusEvent::kFightStateReplacing);
    post(BusEvent::kFightStateRead);
    ASSERT_TRUE(screen->getControls() && screen->getControls()->getRoundTime());
    const std::shared_ptr<GUITimer> timer = screen->getControls()->getRoundTime()->getRoundTimer();
    // The clock starts at the full 30 seconds, with nothing of the earlier hidden time taken off.
    ASSERT_NEAR(timer->getTime(), 30.0, 1e-3);
    screen->updateTree(1.f);  // the arena loads, the screen still out of sight
    screen->setVisible(true);
    screen->updateTree(1.f);
    // 30 - 1 - 1 = 28: one second passed out of sight after the start and one with the screen
    // shown.
    EXPECT_NEAR(timer->getTime(), 28.0, 1e-3);
}

TEST_F(FightWidgetsTest, TheMusicTimerWaitsForMusicAndPlaysTheAreasOwnMusic) {
    duel();
    // Area 1 has its own music and area 2 has none; area 9 of the last case is not in the map at
    // all. The last two both fall back to the default music.
    core::Amf areas(core::AmfKind::Array);
    areas["1"] = FightStateBuilder::object({{"id", 1}, {"fightMusicDesktop", "sounds/fight/forest.ogg"}});
    areas["2"] = FightStateBuilder::object({{"id", 2}});
    World::getInstance()->setAreas(AmfLongMap<Area>(areas));
    const struct {
        int areaId;
        const char* music;
    } cases[] = {{1, "sounds/fight/forest.ogg"}, {2, "sounds/fight/battle_bg.ogg"}, {9, "sounds/fight/battle_bg.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areaId);
        fight()->setAreaId(c.areaId);
        // Entering the fight builds the HUD, whose settings page applies the stored volume: music
        // is switched off after it.
        screen->onArenaLoaded(false);
        MusicPlayer::getInstance()->setMusicVolume(0.f);
        reads.clear();
        // The delay of 5 seconds runs out while the music is off, so nothing is read and the timer
        // is set to 1 second instead.
        screen->update(5.f);
        EXPECT_EQ(screen->getMusicDelay(), 1.f) << "music off: retried every second";
        screen->update(1.f);
        EXPECT_TRUE(reads.empty());
        MusicPlayer::getInstance()->setMusicVolume(1.f);
        screen->update(1.f);
        EXPECT_EQ(reads, (std::vector<std::string>{c.music}));
        // The reset ends this fight, so the next case enters the arena afresh with its own delay.
        screen->reset();
    }
}

TEST_F(FightWidgetsTest, TheLowHealthOverlayShowsBelowTheShareAndBlinks) {
    duel();
    // With 40 as the highest health, 25 percent is 10. Health 9 is below the share and shows the
    // overlay; 10 is exactly the share and does not.
    storeSettings(25);
    user()->getGlobalSettings()["showLowHpAlert"] = true;
    const auto& alert = screen->getLowHpAlert();
    me->setMaxHp(40);
    me->setHp(9);
    screen->update(0.f);
    ASSERT_TRUE(alert->isVisible());
    // The blink begins fully transparent, so the overlay is visible as a widget before it can be
    // seen.
    EXPECT_EQ(alert->getOpacity(), 0);
    // The opacity goes 0, 255, 0 at 0, pi/4 and pi/2 seconds, so one blink lasts pi/2 seconds. The
    // limit of 1 at the end leaves room for rounding.
    screen->update(static_cast<float>(M_PI / 4));
    EXPECT_EQ(alert->getOpacity(), 255);
    screen->update(static_cast<float>(M_PI / 4));
    EXPECT_LE(alert->getOpacity(), 1);
    me->setHp(10);
    screen->update(0.f);
    EXPECT_FALSE(alert->isVisible());
    me->setHp(9);
    // Health 9 would show the overlay again, but the player's own setting overrides it.
    user()->getGlobalSettings()["showLowHpAlert"] = false;
    screen->update(0.f);
    EXPECT_FALSE(alert->isVisible());
}

// The shift moves the pair and the target is where the camera heads; they have opposite signs in
// each case where they are not 0. An observed fighter counts before the own duel, and the side
// depends on that fighter's team.
TEST_F(FightWidgetsTest, TheCameraAimsByTheDuelAndSnapsWhenClose) {
    const struct {
        const char* name;
        bool opponent;
        int observed;
        float shift, target;
    } cases[] = {{"no opponent", false, 0, 100.f, -180.f},
                 {"an observed ally", true, kAlly, 150.f, -190.f},
                 {"an observed enemy", true, kSheWolf, -150.f, 190.f},
                 {"the own duel", true, 0, 0.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duel(c.opponent);
        fight()->setObservedUser(c.observed ? fight()->getUsers().findUser(c.observed) : nullptr);
        screen->placeCamera();
        EXPECT_EQ(screen->getPairShift(), c.shift);
        EXPECT_EQ(screen->getCameraTarget(), c.target);
        // The arena is given the pair's shift, not the camera's target.
        EXPECT_EQ(screen->getArena()->getTargetX(), c.shift);
        fight()->setObservedUser(nullptr);
        breakDuels();
        // The next duel() adds the same four ids again, so the fighters and the list of ids have
        // to be emptied first.
        for (int id : ids) fight()->getUsers().removeUser(id);
        ids.clear();
    }
    // A target 0.04 away snaps in one frame.
    duel();
    screen->update(0.f);
    screen->onEvent(BusEvent::kFightObserveReset, fight(), EventParams());
    // The loop ends once the offset is within 0.05 of the target, or after 400 frames. The exact
    // equality below then means that no small remainder is left over.
    for (int i = 0; i < 400 && std::fabs(screen->getCameraOffset() - screen->getCameraTarget()) >= 0.05f; ++i)
        screen->update(1.f / 60);
    EXPECT_EQ(screen->getCameraOffset(), screen->getCameraTarget());
}

// While the fight screen is shown, the pointer never reaches the location left beneath it (its
// links' tooltips would show through), wherever it rests; back in the world the location takes it
// again.
TEST_F(FightWidgetsTest, ThePointerNeverReachesTheLocationBeneathTheShownFightScreen) {
    duel();
    if (gui->getState() != MainGUI::kStateWorld) gui->setState(MainGUI::kStateWorld);
    std::shared_ptr<GUIWidget> location;
    for (const auto& child : gui->getChildren())
        if (child->getName() == "GUIMainAreaFrame") location = child;
    ASSERT_TRUE(location);
    // The grid counts y from the top, while the touch is given the distance from the other edge,
    // so y is subtracted from the window height.
    const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
    // The pointer is moved over a grid with a step of 64 across the whole main screen, and the
    // points where the location is hovered are returned as "x,y".
    auto reached = [&] {
        std::vector<std::string> points;
        for (int y = 4; y < gui->getHeight(); y += 64)
            for (int x = 4; x < gui->getWidth(); x += 64) {
                gui->onMouseMove(std::make_shared<cocos2d::CCTouch>(static_cast<float>(x), height - static_cast<float>(y)));
                if (location->isHovered()) points.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        return points;
    };
    // The grid must hit the location in the world state; otherwise an empty result during the
    // fight would prove nothing.
    EXPECT_FALSE(reached().empty());
    gui->setState(MainGUI::kStateFight);
    // The state event has to be delivered before the fight screen can be expected to be open.
    Model::getInstance()->flush();
    ASSERT_TRUE(gui->getFightWidgets() && gui->getFightWidgets()->isOpen());
    const auto points = reached();
    EXPECT_TRUE(points.empty()) << ::testing::PrintToString(points);
    gui->setState(MainGUI::kStateWorld);
    Model::getInstance()->flush();
    EXPECT_FALSE(reached().empty());
}

TEST_F(FightWidgetsTest, TheTutorialsLockHoldsInputAndAnEventWithoutTheKeyChangesNothing) {
    Model::getInstance()->post(BusEvent::kTutorialBlockUI, {{"blockUI", true}});
    Model::getInstance()->flush();
    EXPECT_FALSE(screen->isInteractive());
    // The event without its key is sent while the lock holds, so reading the absent key as false
    // would release the input and fail the check below.
    Model::getInstance()->post(BusEvent::kTutorialBlockUI, {});
    Model::getInstance()->flush();
    EXPECT_FALSE(screen->isInteractive());
    Model::getInstance()->post(BusEvent::kTutorialBlockUI, {{"blockUI", false}});
    Model::getInstance()->flush();
    EXPECT_TRUE(screen->isInteractive());
}

TEST_F(FightWidgetsTest, TheMountsDeathStepReloadsItsRiderOnTheScreen) {
    duel();
    post(BusEvent::kFightStateReplacing);
    post(BusEvent::kFightStateRead);
    // The rider's node: the step listens to it for the end of the death animation.
    if (!me->getChar()) me->setChar(std::make_shared<Char>(0));
    CommandsManager::getInstance()->clear();  // the start's steps: the pair's queue is free
    me->setMount(FightSeam::makeMount(900));
    // The space after 10 in the prefix keeps an id such as 100 from matching. The count is taken
    // before the step, so just the reload it causes makes the difference.
    const auto before = countOf(filed(), "loadChar (id=10 ");
    auto mountDie = std::make_shared<MountDieCmd>(me);
    CommandsManager::getInstance()->addCommand(mountDie, {});
    // The end of the animation is sent by hand, since no animation plays here; the step waits for
    // this event to finish.
    me->getChar()->dispatch(Char::kAnimationEndEvent, {{"animation", std::string("mount_die")}});
    ASSERT_TRUE(mountDie->isFinished());
    EXPECT_FALSE(me->getMount());
    EXPECT_EQ(countOf(filed(), "loadChar (id=10 "), before + 1) << ::testing::PrintToString(filed());
}

TEST_F(FightWidgetsTest, EventsWithoutTheirParameterOrForAnUnknownFighterFileNothing) {
    duel();
    // A ready player needs no ready step, so this does not add to the list that has to stay the
    // same.
    me->setReady(true);
    const auto before = filed();
    post(BusEvent::kFightMountDied);
    post(BusEvent::kFightResurrected);
    post(BusEvent::kFighterViewChanged);
    post(BusEvent::kFightMountDied, {{"persId", 999}});
    // The id lies in a different place for each event: persId on the event itself for the mount,
    // id inside amf for the view, and targetId inside amf for the resurrection. 999 belongs to
    // none of the four fighters.
    post(BusEvent::kFighterViewChanged, {{"amf", FightStateBuilder::object({{"id", 999}})}});
    post(BusEvent::kFightResurrected, {{"amf", FightStateBuilder::object({{"targetId", 999}})}});
    EXPECT_EQ(filed(), before);
}

TEST_F(FightWidgetsTest, TheResetStopsTheMusicForgetsItsDownloadAndClearsTheScene) {
    duel();
    post(BusEvent::kFightStateReplacing);
    post(BusEvent::kFightStateRead);
    // The sound reader returns no data, so the download stays pending and the reset has something
    // to forget.
    screen->getSounds().playMusicUrl("sounds/fight/forest.ogg", false);
    ASSERT_FALSE(screen->getSounds().getPendingMusicUrl().empty());
    fight()->setObservedUser(sheWolf);
    screen->showPairAvatar(kSheWolf);
    // The avatar has to be shown before the reset, or finding it hidden afterwards would say
    // nothing.
    ASSERT_FALSE(screen->getObsAvatarsPad()->getRightAvatar()->isHidden());
    screen->placeCamera();
    const std::size_t animations = SkeletonAnimationManager::getInstance()->size();
    const std::size_t decorations = SkeletonDecorationManager::getInstance()->size();
    screen->reset();
    std::printf("skeleton caches at the reset: animations %zu -> %zu, decorations %zu -> %zu\n", animations,
                SkeletonAnimationManager::getInstance()->size(), decorations,
                SkeletonDecorationManager::getInstance()->size());
    // The reset may drop cached animations and decorations or keep them, but it must not add any.
    EXPECT_LE(SkeletonAnimationManager::getInstance()->size(), animations);
    EXPECT_LE(SkeletonDecorationManager::getInstance()->size(), decorations);
    EXPECT_TRUE(screen->getSounds().getPendingMusicUrl().empty());
    EXPECT_FALSE(MusicPlayer::getInstance()->isMusicActive());
    EXPECT_TRUE(screen->getObsAvatarsPad()->getRightAvatar()->isHidden());
    // A person id of 0 means that the body's place in the pair is empty again.
    EXPECT_EQ(screen->getPairs()->getFirstPair()->getLeft()->getPersId(), 0);
    EXPECT_EQ(screen->getPairShift(), 0.f);
    EXPECT_FALSE(screen->getLowHpAlert()->isVisible());
    // The flag is false after a fight has started and true after a reset, which lets the next
    // fight state start a fight again.
    EXPECT_TRUE(screen->isRestartPending());
    EXPECT_FALSE(screen->getControls()->getControl());
}

TEST_F(FightWidgetsTest, ThePackFightsVarsStartItsTutorialOnceTheArenaIsLaidOut) {
    duel();
    core::Amf tutorials(core::AmfKind::Array);
    // The record's key "wolfPack" is the same as the key in the fight's vars below; that match
    // picks the tutorial.
    tutorials["wolfPack"] = FightStateBuilder::object({{"title", "Стая"}, {"code", "wolfPack"}});
    World::getInstance()->setClientTutorials(AmfMap<Tutorial>(tutorials));
    fight()->setVars(FightStateBuilder::object({{"wolfPack", 1}}));
    post(BusEvent::kFightStateReplacing);
    post(BusEvent::kFightStateRead);
    screen->open();
    // The item status event sets the tag. The tutorial itself has to wait, because the arena has
    // not been laid out.
    post(BusEvent::kFightItemStatus);
    EXPECT_EQ(screen->getTutorialTag(), "{type:showTutorial, module:fight, tutorialStep:wolfPack}");
    EXPECT_TRUE(tutorialStarts.requests().empty()) << "the arena is not laid out yet";
    EXPECT_FALSE(user()->getTutorialsSetting().get("wolfPack").toBool());
    // The setting now exists but is still false, so the tutorial has been entered for the player
    // without being marked as done.
    EXPECT_TRUE(user()->getTutorialsSetting().hasKey("wolfPack"));
    screen->onArenaLoaded(false);
    // With the arena laid out, the same tag leads to exactly one start request.
    screen->startTaggedTutorial();
    EXPECT_EQ(tutorialStarts.requests(),
              (std::vector<std::pair<std::string, bool>>{{"wolfPack", false}}));
}

}  // namespace fight_widgets_cases
}  // namespace qm::test
