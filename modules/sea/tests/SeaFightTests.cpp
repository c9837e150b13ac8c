// The sea-fight model, its mediator to the battle scene, the round playback commands and the
// round rules, on the generated sea location's scene with the sea tables stored and the player
// given a crew role in the battleground.
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/fight/SeaFightCommands.h"
#include "modules/sea/fight/SeaFightEventCmds.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/sea/fight/SeaFightRequests.h"
#include "modules/sea/tests/SeaTestSupport.h"
#include "protocol/events/EventFactory.h"
#include "records/TableRecord.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/Bag.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using core::Amf;

// Runs the sea-fight model, mediator and playback commands together, with the battle scene
// attached and the outgoing side replaced by recording sinks. Server data enters as Amf objects,
// through readState, round commands or event commands; the model takes the numbers, and the
// mediator turns them into scene states, notices and sounds. Playback commands move only when tick
// advances the commands manager, and posted events arrive only after a flush. The model and
// mediator are singletons, and the model keeps part of its data across resets of the same battle,
// so the order of setup and cleanup matters.
constexpr int kCaptain = 11, kGunner = 12, kDefender = 13, kEngineer = 14;
const char* const kNick = "Мореход";

// The kind is set before anything is appended, so an empty list still gives an array and not a
// null value.
Amf amfArray(std::initializer_list<Amf> items) {
    Amf a;
    a.setKind(core::AmfKind::Array);
    for (const Amf& item : items) a.append(item);
    return a;
}

// Supplies the tables, the scene and the sinks, plus builders for states and fires. Most tests
// begin with startBattle, which sets the role, reads battle 7 and can leave the scene not ready.
class SeaFightTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<SeaFightTpl> tpls;
        for (int id : {1, 2}) {
            Amf tpl;
            // Template 1 is played with practice shells and template 2 with real ones, which are
            // the ones counted against the bag.
            tpl["trueAmmo"] = id == 2;
            tpl["defaultAmmo"] = 1;
            tpl["ammoTplIds"] = amfArray({1, 2, 3});
            tpls[id] = SeaFightTpl(tpl);
        }
        world->setSeaFightTpls(std::move(tpls));
        AmfLongMap<SeaFightAmmoItem> ammo;
        // Both arrays are indexed by ammo id, so slot 0 is only padding. Ammo 2 is item 501, ammo
        // 3 is item 502, and the two share order 2.
        const int items[] = {0, 0, 501, 502};
        const int orders[] = {0, 1, 2, 2};
        for (int id = 1; id <= 3; ++id) {
            Amf a;
            a["id"] = id;
            // Ammo 1 has no item behind it, so the key is left out instead of being stored as 0.
            if (items[id]) a["itemTplId"] = items[id];
            a["order"] = orders[id];
            ammo[id] = SeaFightAmmoItem(a);
        }
        world->setSeaFightAmmo(std::move(ammo));
        AmfLongMap<BgRole> roles;
        for (int id : {kCaptain, kGunner, kDefender, kEngineer}) {
            Amf r;
            r["id"] = id;
            roles[id] = BgRole(r);
        }
        world->setBgRoles(std::move(roles));
        Amf settings;
        settings["shipTplId"] = 1;
        world->setSeaFightSettings(SeaFightSettings(settings));

        scene = std::make_shared<AreaSeaFight>();
        scene->init();
        scene->setup(seaMovie());
        SeaFightMediator::getInstance()->setScene(scene);
        // The sinks capture the fixture, so they must be removed in the teardown before it is
        // destroyed.
        SeaFightMediator::getInstance()->setNoticeSink([this](const Amf& n) { notices.push_back(n); });
        SeaFightMediator::getInstance()->setSoundSink([this](const std::string& s) { sounds.push_back(s); });
        CommandSender::setSendSink([this](const Amf& command, bool) {
            sent.push_back(command);
            return 1;
        });
        CommandsManager::getInstance()->clear();
        model()->reset();
        setRole(kGunner);
    }
    void TearDown() override {
        // The queues are emptied before the model and scene go, so that no command is left to play
        // against them.
        CommandsManager::getInstance()->clear();
        model()->reset();
        // A reset alone keeps such fields as the fire parts for the same battle. Only a state with
        // another id empties them, so one with id 999 is read between two resets.
        model()->readState(state(999));  // the next case is another battle
        model()->reset();
        SeaFightMediator::getInstance()->setScene(nullptr);
        SeaFightMediator::getInstance()->setNoticeSink(nullptr);
        SeaFightMediator::getInstance()->setSoundSink(nullptr);
        CommandSender::setSendSink(nullptr);
        World* world = World::getInstance();
        world->setSeaFightTpls(AmfLongMap<SeaFightTpl>());
        world->setSeaFightAmmo(AmfLongMap<SeaFightAmmoItem>());
        world->setBgRoles(AmfLongMap<BgRole>());
        world->setSeaFightSettings(SeaFightSettings());
        world->getUserVO()->setBattleground(BgVO());
        world->getUserVO()->getBag().clear();
        scene.reset();
        SeaTest::TearDown();
    }

    static SeaFightModel* model() { return SeaFightModel::getInstance(); }
    static SeaFightMediator* mediator() { return SeaFightMediator::getInstance(); }

    /// The player (kNick) holds the role in the battleground.
    void setRole(int roleId) {
        // The user's name and the member's nick are the same string, which ties the player to his
        // entry in the list of users.
        UserVO* user = World::getInstance()->getUserVO();
        user->getData().name = kNick;
        Amf bg;
        bg["team"] = 1;
        Amf member;
        member["nick"] = std::string(kNick);
        member["roleId"] = roleId;
        bg["users"] = amfArray({member});
        user->setBattleground(BgVO(bg));
    }
    /// A battle's state with the four role ids, team 1, both ships at 1000.
    static Amf state(int id, int tplId = 1) {
        Amf s;
        s["id"] = id;
        s["tplId"] = tplId;
        s["started"] = 1;
        s["finished"] = 0;
        s["round"] = 1;
        s["team"] = 1;
        // The player is number 1 in his role on team 1, so a fire by team 1 with roleIndex 1 is
        // his own shot.
        s["roleIndex"] = 1;
        // Roles are recognised by comparing with these ids, so the model knows no role until a
        // state has been read.
        s["captainRoleId"] = kCaptain;
        s["gunnerRoleId"] = kGunner;
        s["defenderRoleId"] = kDefender;
        s["engeneerRoleId"] = kEngineer;
        s["shipMaxHp"] = 1000;
        // Health is keyed by team number. The player is on team 1, so "1" is his own ship and "2"
        // the enemy's.
        Amf hp;
        hp["1"] = 1000;
        hp["2"] = 1000;
        s["shipHp"] = hp;
        return s;
    }
    /// Reads a state of battle 7 and marks the scene ready.
    void startBattle(int roleId, bool sceneReady = true) {
        setRole(roleId);
        // A test may start several battles, but all have id 7, so fields kept for the same battle,
        // such as the fire parts, survive from one start to the next. A test that needs them empty
        // must see to it itself.
        model()->reset();
        model()->readState(state(7));
        // Without this call the model behaves as if the scene were still loading: fires wait and
        // repairs are not applied.
        if (sceneReady) model()->onSceneReady();
    }
    static Amf fire(int part, int dmg, int roleIndex, std::initializer_list<std::pair<int, int>> holes = {}) {
        Amf f;
        f["part"] = part;
        f["dmg"] = dmg;
        f["roleIndex"] = roleIndex;
        Amf h;
        // The map goes from hole number to its new state; Amf keys are strings, so the number is
        // converted. The holes belong to the ship fired at.
        for (const auto& [hole, st] : holes) h[std::to_string(hole)] = st;
        f["holes"] = h;
        return f;
    }
    /// Advances the commands' clocks in steps of dt.
    static void tick(float seconds, float dt = 0.05f) {
        // The small tolerance keeps rounding in the summed steps from adding an extra one: 0.4
        // seconds at 0.05 is eight steps, not nine. Real durations are therefore whole multiples
        // of dt.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) CommandsManager::getInstance()->update(dt);
    }
    static std::vector<std::string> queued(const std::string& queue) {
        std::vector<std::string> names;
        // A queue that does not exist and one with nothing in it give the same empty list. The
        // running command comes first, then the waiting ones in order.
        if (const CommandsQueue* q = CommandsManager::getInstance()->findQueue(queue))
        {
            if (q->getCurrent()) names.push_back(q->getCurrent()->getName());
            for (const auto& cmd : q->getWaiting()) names.push_back(cmd->getName());
        }
        return names;
    }
    static Amf urgent() {
        Amf flags;
        flags["urgent"] = true;
        return flags;
    }
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        // Damage numbers are notices without a picture, so they are skipped and only the banners
        // remain.
        for (const Amf& n : notices)
            if (n.hasKey("picture")) out.push_back(n.get("picture").toString());
        return out;
    }

    std::shared_ptr<AreaSeaFight> scene;
    std::vector<Amf> notices;
    std::vector<std::string> sounds;
    std::vector<Amf> sent;
};

// ---- the model ----------------------------------------------------------------------------------

TEST_F(SeaFightTest, ReadStateTakesArraysAndObjectsAndSkipsNullsAndNames) {
    startBattle(kGunner, false);
    Amf teammates;
    Amf a;
    a["id"] = 3;
    a["role"] = kGunner;
    a["roleIndex"] = 2;
    a["nick"] = Amf();  // null: the field stays unset
    // Keys of an object are read as integers, negative ones included, and "x" is dropped because
    // it is not a number.
    teammates["-3"] = a;
    teammates["7"] = a;
    teammates["x"] = a;
    Amf s;
    s["teammates"] = teammates;
    // In an array the position is the key. The null at 0 still makes an entry, so two ships exist
    // and the one with data stays at 1.
    s["ships"] = amfArray({Amf(), Amf()});
    Amf ship;
    ship["tplId"] = 2;
    s["ships"][1] = ship;
    s["fireParts"] = amfArray({2});
    s["team"] = Amf();  // null leaves the team
    model()->readState(s);
    // The second reading shows how fields merge: teammates are replaced by key, so there are still
    // two, while fire parts are appended and become {2, 2}.
    model()->readState(s);
    EXPECT_EQ(model()->getTeam(), 1);
    std::vector<int> keys;
    for (const auto& [k, t] : model()->getTeammates()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{-3, 7}));
    EXPECT_EQ(model()->getTeammates()[7].m_fields.getInt(SeaFightField::kTeammateRoleIndex), 2);
    // The null nick leaves no entry at all, which is different from an empty nick.
    EXPECT_EQ(model()->getTeammates()[7].m_fields.count(SeaFightField::kTeammateNick), 0u);
    EXPECT_EQ(model()->getShips().size(), 2u);
    EXPECT_EQ(model()->getShips()[1].m_fields.getInt(SeaFightField::kShipTplId), 2);
    EXPECT_EQ(model()->getFireParts(), (std::vector<int>{2, 2}));
}

TEST_F(SeaFightTest, ResetAndTheBattleTestsOverStartedAndFinished) {
    model()->reset();
    // -1 stands for no recommendation, for the ammo and for the part alike.
    EXPECT_EQ(model()->getRecommendedAmmo(), -1);
    EXPECT_EQ(model()->getRecommendedPart(), -1);
    // Before a state is read the enemy team comes out as 3, a team without a ship, so its health
    // must read as 0 and not fail.
    EXPECT_EQ(model()->getEnemyTeam(), 3);
    EXPECT_EQ(model()->getShipHp(3), 0);
    EXPECT_FALSE(model()->isGunner()) << "no role ids yet: no role";
    const struct {
        int started, finished;
        bool inProgress;
    } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {0, 1, false}};
    for (const auto& c : cases) {
        // setThird takes the started flag and setFourth the finished one. Only started and not
        // finished counts as in progress.
        model()->setThird(c.started);
        model()->setFourth(c.finished);
        EXPECT_EQ(model()->isInProgress(), c.inProgress) << c.started << "," << c.finished;
    }
}

TEST_F(SeaFightTest, AnotherBattleEmptiesTheKeptFieldsTheSameBattleKeepsThem) {
    startBattle(kGunner);
    model()->addFirePart(2);
    // Pending holes are keyed by team and then by hole: on ship 2, hole 5 is to get state 1 when
    // the round closes.
    model()->getPendingHoles()[2][5] = 1;
    Amf teammates;
    teammates["1"] = Amf();
    teammates["1"]["id"] = 1;
    Amf s = state(7);
    s["teammates"] = teammates;
    model()->readState(s);
    // The same id after a reset means returning to the same battle, so what the player has done in
    // it must still be there.
    model()->reset();
    model()->readState(state(7));
    EXPECT_EQ(model()->getFireParts(), (std::vector<int>{2}));
    EXPECT_EQ(model()->getTeammates().size(), 1u);
    model()->reset();
    // Another id means another battle, and keeping the old fire parts would count shots never
    // fired in it.
    model()->readState(state(8));
    EXPECT_TRUE(model()->getFireParts().empty());
    EXPECT_TRUE(model()->getTeammates().empty());
    EXPECT_TRUE(model()->getPendingHoles().empty());
}

TEST_F(SeaFightTest, RealShellsBringTheBagToTheBattlesCounts) {
    // stacks holds the bag's counts of item 501 before the state, count the battle's number for
    // it, after the stacks once the state is read, and correction the bag's total less that
    // number.
    struct Case {
        const char* title;
        int role, tplId;
        std::vector<int> stacks;
        int count;
        std::vector<int> after;
        int correction;
    };
    // With stacks {5, 5} and a count of 2, 8 must go: the first stack gives 5 and the second 3,
    // leaving {0, 2}. With {1, 3} and 6 the first stack gains 2. For 5 against INT_MIN the
    // difference passes the top of int and is held at INT_MAX. For -5 against INT_MAX the rise is
    // held at INT_MAX as well, so the stack ends at INT_MAX - 5.
    const Case cases[] = {
        {"one stack", kGunner, 2, {10}, 4, {4}, 6},
        {"two stacks, none below 0", kGunner, 2, {5, 5}, 2, {0, 2}, 8},
        {"more than the bag", kGunner, 2, {1, 3}, 6, {3, 3}, -2},
        {"not the gunner", kDefender, 2, {10}, 4, {10}, 0},
        {"practice shells", kGunner, 1, {10}, 4, {10}, 0},
        // Counts at the ends of int: the corrections and the rise stay within int.
        {"the battle's count the least int", kGunner, 2, {5}, INT_MIN, {0}, INT_MAX},
        {"the top of int over a stack below 0", kGunner, 2, {-5}, INT_MAX, {INT_MAX - 5}, INT_MIN},
        {"the least int over two stacks at the top",
         kGunner,
         2,
         {INT_MAX, INT_MAX},
         INT_MIN,
         {0, 0},
         INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Bag& bag = World::getInstance()->getUserVO()->getBag();
        bag.clear();
        for (std::size_t i = 0; i < c.stacks.size(); ++i) {
            Amf item;
            // The ids s0 and s1 follow the order of the stacks, so the counts read back can be
            // compared position by position.
            item["id"] = "s" + std::to_string(i);
            item["itemTplId"] = 501;
            item["place"] = Amf();
            item["place"]["bag"] = c.stacks[i];
            bag.addItem(ItemData(item));
        }
        setRole(c.role);
        // Each case reuses battle 7, and the reset is what lets its state correct the bag again; a
        // further state without a reset leaves the bag alone.
        model()->reset();
        Amf s = state(7, c.tplId);
        Amf counts;
        // The key is the ammo id, not the item id: ammo 2 is the one whose item is 501.
        counts["2"] = c.count;
        s["ammo"] = Amf();
        s["ammo"]["7"] = counts;
        model()->readState(s);
        std::vector<int> after;
        for (const auto& [id, item] : bag.getItems()) after.push_back(item.getPlace("bag"));
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(model()->getAmmoCorrection(501), c.correction);
        // A second state of the battle changes nothing.
        model()->readState(s);
        EXPECT_EQ(model()->getAmmoCorrection(501), c.correction);
    }
}

// The ships' health as the state gives it, met by a round's damage over time and a hit at the ends
// of int: the health stays within int.
TEST_F(SeaFightTest, ShipHealthAtTheEndsOfIntMeetsDotsAndHits) {
    // 1000 - 15 - 30 gives 955. INT_MIN - INT_MAX would overflow and stays at INT_MIN. A negative
    // dot or hit raises health, so INT_MAX - INT_MIN stays at INT_MAX. In the last row -1 -
    // INT_MIN is exactly INT_MAX and fits without being held.
    const struct Case {
        const char* title;
        int hp, dot, hit;  // the enemy ship's health in the state, the round's dot, a hit
        int afterDot, afterHit;
    } cases[] = {
        {"as served", 1000, 15, 30, 985, 955},
        {"the least health, the top dot", INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {"the top health, a dot of the least int", INT_MAX, INT_MIN, -1, INT_MAX, INT_MAX},
        {"a hit of the least int", 0, 1, INT_MIN, -1, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        startBattle(kGunner);
        Amf s = state(7);
        s["shipHp"]["2"] = c.hp;
        model()->readState(s);
        Amf round;
        round["round"] = 2;
        round["dots"] = Amf();
        round["dots"]["2"] = c.dot;
        // The dot is taken off as soon as the command starts, so the health is checked before any
        // time passes.
        CommandsManager::getInstance()->addCommand(std::make_shared<SeaFightRoundFinishCmd>(round), {});
        EXPECT_EQ(model()->getEnemyShipHp(), c.afterDot);
        // This lets the round's close run to its end, and the clear then leaves the queues empty
        // for the next case.
        tick(1.55f);
        CommandsManager::getInstance()->clear();
        // The command is never queued: calling showResult directly applies the hit without the
        // wait for the shot.
        SeaFightFireCmd cmd(fire(1, c.hit, 1), 1);
        cmd.showResult();
        EXPECT_EQ(model()->getEnemyShipHp(), c.afterHit);
    }
}

TEST_F(SeaFightTest, AmmoListByOrderThenId) {
    AmfLongMap<SeaFightAmmoItem> ammo;
    // Ids 9 and 2 share order 1, so the id decides between them: 2, 9, and then 7 with order 3.
    // The template lists them as 7, 9, 2, so the list's own order would give a different result.
    for (auto [id, order] : {std::pair{7, 3}, std::pair{9, 1}, std::pair{2, 1}}) {
        Amf a;
        a["id"] = id;
        a["order"] = order;
        ammo[id] = SeaFightAmmoItem(a);
    }
    World::getInstance()->setSeaFightAmmo(std::move(ammo));
    AmfLongMap<SeaFightTpl> tpls;
    Amf tpl;
    tpl["defaultAmmo"] = 9;
    tpl["ammoTplIds"] = amfArray({7, 9, 2});
    tpls[1] = SeaFightTpl(tpl);
    World::getInstance()->setSeaFightTpls(std::move(tpls));
    model()->setSeaFightTplId(1);
    const auto ids = [](const std::vector<const SeaFightAmmoItem*>& list) {
        std::vector<int> out;
        for (const auto* a : list) out.push_back(a->m_fields.getInt(0));
        return out;
    };
    EXPECT_EQ(ids(model()->getAmmoList(false)), (std::vector<int>{2, 9, 7}));
    // With true the template's default ammo, 9, is left out.
    EXPECT_EQ(ids(model()->getAmmoList(true)), (std::vector<int>{2, 7}));
    // No template 5 is stored, and the list must come back empty instead of reading a missing
    // template.
    model()->setSeaFightTplId(5);
    EXPECT_TRUE(model()->getAmmoList(false).empty());
}

// ---- the mediator -------------------------------------------------------------------------------

TEST_F(SeaFightTest, ShotsDamagePointsHolesAndDots) {
    startBattle(kGunner);
    std::set<std::string> overflights;
    // A shot at part 4 flies over, with one of three animations picked at random. If the picks are
    // even, the chance that 40 shots miss a given one is (2/3)^40, about one in eleven million.
    for (int i = 0; i < 40; ++i) {
        mediator()->playShot(1, 1, 4);
        overflights.insert(scene->getPlayerGun(1)->getState());
    }
    EXPECT_EQ(overflights, (std::set<std::string>{"overflight_1", "overflight_2", "overflight_3"}));
    // The arguments are firing team, gun and part: the enemy's gun 3 shoots at part 2, and the
    // impact animation carries the part's number.
    mediator()->playShot(2, 3, 2);
    EXPECT_EQ(scene->getEnemyGun(3)->getState(), "impact_2");

    for (int i = 0; i < 20; ++i) mediator()->showDamage(2, 1, 50, false);
    ASSERT_EQ(notices.size(), 20u);
    for (const Amf& n : notices) EXPECT_EQ(n.get("dmg").toInt(), 50);

    scene->getPlayerHole(4)->setState("small", false);
    mediator()->setHole(1, 4, 5);
    EXPECT_EQ(scene->getPlayerHole(4)->getState(), "small") << "state 5 plays nothing";
    AmfLongMap<AmfLongMap<int>> holes;
    // Only ship 2 appears in the map, so the player's own hole 4 must keep its state.
    holes[2][6] = 3;
    mediator()->showHoles(holes);
    EXPECT_EQ(scene->getEnemyHole(6)->getState(), "large");
    EXPECT_EQ(scene->getPlayerHole(4)->getState(), "small") << "own holes left alone";

    notices.clear();
    AmfLongMap<int> dots;
    // A dot of 0 is no damage and must give no notice, so one notice is expected for the two
    // entries.
    dots[1] = 0;
    dots[2] = 10;
    mediator()->showDots(dots);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].get("dot").toBool());
    EXPECT_EQ(notices[0].get("dmg").toInt(), 10);
}

TEST_F(SeaFightTest, RecommendationMarksSurviveDisablingUntilCleared) {
    startBattle(kGunner);
    const auto target = scene->getTarget(2);
    mediator()->markRecommendedTarget(2);
    // The picture is read after marking instead of being spelled out, so the test does not depend
    // on its file name.
    const std::string recommended = target->getIconImage();
    // Switching the targets off and on renews their icons; the mark has to outlive this because
    // controls are refreshed during a round.
    mediator()->enableTargets(false);
    mediator()->enableTargets(true);
    EXPECT_EQ(target->getIconImage(), recommended);
    EXPECT_TRUE(target->isActive());
    mediator()->clearRecommendationMarks();
    EXPECT_NE(target->getIconImage(), recommended);
}

TEST_F(SeaFightTest, TheEngineersHolesShowRepairIconsAndAreTappable) {
    startBattle(kEngineer);
    AmfLongMap<int> holes;
    holes[3] = 2;
    mediator()->setHoles(1, holes);
    // An engineer gets active holes with an icon as soon as the damage is set, while the targets,
    // which he does not aim at, stay inactive.
    EXPECT_TRUE(scene->getPlayerHole(3)->getIcon()->isVisible());
    EXPECT_TRUE(scene->getPlayerHole(3)->isActive());
    EXPECT_FALSE(scene->getTarget(1)->isActive());
}

// ---- playback commands --------------------------------------------------------------------------

TEST_F(SeaFightTest, AFireShowsItsResultAfterAShotAndEndsTwoSecondsLater) {
    startBattle(kGunner);
    // The player's gun 1 hits part 2 for 120 and leaves hole 5 in state 1.
    auto cmd = std::make_shared<SeaFightFireCmd>(fire(2, 120, 1, {{5, 1}}), 1);
    CommandsManager::getInstance()->addCommand(cmd, {});
    EXPECT_TRUE(cmd->isShotStarted());
    // The result belongs half a second after the shot, so it is checked on both sides of the
    // limit, at 0.4 and at 0.5 seconds.
    tick(0.4f);
    EXPECT_FALSE(cmd->isResultShown());
    tick(0.1f);
    EXPECT_TRUE(cmd->isResultShown());
    // Damage is taken off with the result and not when the command starts: 1000 - 120 = 880.
    EXPECT_EQ(model()->getEnemyShipHp(), 880);
    EXPECT_EQ(scene->getEnemyHole(5)->getState(), "small");
    ASSERT_FALSE(notices.empty());
    EXPECT_TRUE(notices.back().get("colorize").toBool()) << "the player's own gun";
    EXPECT_EQ(sounds, (std::vector<std::string>{"seafight_shot", "seafight_hit"}));
    // The end is counted from the result: after 1.9 seconds the command still runs, and after 2.05
    // it is over. The queue's next command waits until then.
    tick(1.9f);
    EXPECT_FALSE(cmd->isFinished());
    tick(0.15f);
    EXPECT_TRUE(cmd->isFinished());
}

TEST_F(SeaFightTest, AFireWithoutASceneTimesOutOrEndsAtOnceWhenTheBattleIsOver) {
    startBattle(kGunner, false);
    auto waiting = std::make_shared<SeaFightFireCmd>(fire(1, 50, 1), 2);
    CommandsManager::getInstance()->addCommand(waiting, {});
    // A fire waits about three seconds for a scene that is not ready and then gives up, so that
    // the queue cannot hang.
    tick(2.9f);
    EXPECT_FALSE(waiting->isFinished());
    tick(0.15f);
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_FALSE(waiting->isResultShown());
    // Giving up also drops the shot's effect: the 50 damage never reaches the model.
    EXPECT_EQ(model()->getOwnShipHp(), 1000);

    // Once the battle is finished there is nothing to wait for, so the command ends while it is
    // being added.
    model()->setFinished(1);
    auto over = std::make_shared<SeaFightFireCmd>(fire(1, 50, 1), 2);
    CommandsManager::getInstance()->addCommand(over, {});
    EXPECT_TRUE(over->isFinished());
}

TEST_F(SeaFightTest, MissesAndShieldHitsAndTheColouredNumber) {
    struct Case {
        const char* title;
        int firingTeam, part, dmg, roleIndex;
        std::string picture;  // a notice picture, or empty
        std::string sound;
        bool colorize;
    };
    // Damage 0 has three meanings, told apart by the part: 4 is over the ship, 0 is short of it,
    // and a part between them means a shield. Misses are red for the player's side and green for
    // the enemy's. The number is coloured for the player's own gun, so roleIndex 2 on his team
    // does not count, nor does roleIndex 1 on the enemy's.
    const Case cases[] = {
        {"the player's team overshoots", 1, 4, 0, 1, "miss_red", "seafight_miss", false},
        {"the enemy falls short", 2, 0, 0, 1, "miss_green", "seafight_miss", false},
        {"a shield stops it", 2, 2, 0, 1, "", "seafight_shield", false},
        {"another gun of the player's team", 1, 1, 30, 2, "", "seafight_hit", false},
        {"the enemy hits", 2, 1, 30, 1, "", "seafight_hit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The cases share one battle id, and the restart sets the ships back to full health; the
        // notices and sounds are cleared separately.
        startBattle(kGunner);
        notices.clear();
        sounds.clear();
        SeaFightFireCmd cmd(fire(c.part, c.dmg, c.roleIndex), c.firingTeam);
        cmd.showResult();
        EXPECT_EQ(sounds, (std::vector<std::string>{c.sound}));
        if (!c.picture.empty()) EXPECT_EQ(pictures(), (std::vector<std::string>{c.picture}));
        if (c.dmg) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].get("colorize").toBool(), c.colorize);
        }
    }
}

TEST_F(SeaFightTest, ARoundQueuesItsFiresThenTheFinishAndTheLastRoundHoldsMain) {
    startBattle(kGunner, false);  // the fires wait for the scene: the queue stays visible
    Amf round;
    round["round"] = 2;
    round["lastRound"] = false;
    Amf fires;
    // The outer key is the firing team and the inner one the shot's place in the volley.
    fires["1"]["0"] = fire(1, 100, 1, {{3, 1}});
    fires["1"]["1"] = fire(2, 100, 2);
    fires["2"]["0"] = fire(3, 100, 1, {{8, 2}});
    round["fires"] = fires;
    model()->startNewRound(round);
    EXPECT_EQ(queued("seafight"), (std::vector<std::string>{"seaFightFire", "seaFightFire", "seaFightFire",
                                                             "seaFightRoundFinish"}));
    EXPECT_TRUE(queued("main").empty());
    // Holes are kept under the ship that was hit, not under the team that fired: team 1's shot at
    // hole 3 is pending on ship 2, and team 2's at hole 8 on ship 1.
    EXPECT_EQ(model()->getPendingHoles()[2][3], 1);
    EXPECT_EQ(model()->getPendingHoles()[1][8], 2);

    // The first round's commands would otherwise still be in their queue when the second one is
    // examined.
    CommandsManager::getInstance()->clear();
    round["lastRound"] = true;
    Amf event = round;
    event["evt"] = std::string("seaFightNewRound");
    // This time the round comes in as a server event through its command, because it is that
    // command which puts the last round's playback into main.
    auto newRound = std::make_shared<SeaFightNewRoundCmd>("seaFightNewRound", createServerEvent(event));
    CommandsManager::getInstance()->fileCommand(newRound, {});
    const std::vector<std::string> main = queued("main");
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main.back(), "seaFightRoundFinish");
    // Four means three fires and the finish. Holding main keeps later events, such as the battle's
    // end, behind the playback.
    EXPECT_EQ(main.size(), 4u) << "every playback step of the last round waits in main";
}

TEST_F(SeaFightTest, TheRoundsCloseAppliesDotsAndHolesAndTheLastEndsTheBattle) {
    qm::test::BusRecorder bus{BusEvent::kSeaBattleOver, BusEvent::kSeaRoundPlayed, BusEvent::kSeaShipHpChanged};
    startBattle(kGunner);
    // The five holes cover the growth rule: 1 becomes 2, 2 becomes 3, 3 is the largest and stays,
    // 0 is repaired and stays, and 4 is left as it is.
    model()->getHoles()[1][1] = 1;
    model()->getHoles()[1][2] = 2;
    model()->getHoles()[1][3] = 3;
    model()->getHoles()[1][4] = 0;
    model()->getHoles()[2][5] = 4;
    Amf round;
    round["round"] = 2;
    Amf dots;
    dots["1"] = 0;
    dots["2"] = 15;
    round["dots"] = dots;
    // The new hole starts at 1 and must still be 1 after the close, so the old holes grow before
    // the pending ones are added.
    model()->getPendingHoles()[2][9] = 1;
    {
        auto finish = std::make_shared<SeaFightRoundFinishCmd>(round);
        CommandsManager::getInstance()->addCommand(finish, {});
        // The health event is counted before any flush, so it must be dispatched at once; the
        // event for a played round is read after one.
        EXPECT_EQ(bus.count(BusEvent::kSeaShipHpChanged), 1u) << "a dot of 0 dispatches nothing";
        EXPECT_EQ(model()->getEnemyShipHp(), 985);
        EXPECT_EQ(model()->getOwnShipHp(), 1000);
        const auto& own = model()->getHoles()[1];
        EXPECT_EQ(own.at(1), 2);
        EXPECT_EQ(own.at(2), 3);
        EXPECT_EQ(own.at(3), 3);
        EXPECT_EQ(own.at(4), 0);
        EXPECT_EQ(model()->getHoles()[2].at(5), 4);
        EXPECT_EQ(model()->getHoles()[2].at(9), 1);
        EXPECT_EQ(scene->getEnemyHole(9)->getState(), "small");
        // The close takes about 1.5 seconds, and the round counts as played only when the command
        // has ended.
        tick(1.55f);
        EXPECT_TRUE(finish->isFinished());
        Model::getInstance()->flush();
        EXPECT_EQ(bus.count(BusEvent::kSeaRoundPlayed), 1u);
        EXPECT_EQ(pictures(), (std::vector<std::string>{"round"}));
    }
    // On the last round the same command marks the battle finished, which is what getFourth
    // returns, and reports its end in place of showing the next round's banner.
    model()->setLastRound(true);
    notices.clear();
    auto last = std::make_shared<SeaFightRoundFinishCmd>(round);
    CommandsManager::getInstance()->addCommand(last, {});
    tick(1.55f);
    Model::getInstance()->flush();
    EXPECT_EQ(model()->getFourth(), 1);
    EXPECT_EQ(bus.count(BusEvent::kSeaBattleOver), 1u);
    EXPECT_TRUE(pictures().empty()) << "no banner after the last round";
}

TEST_F(SeaFightTest, ARepairCancelsThePendingHoleAndBeforeTheSceneIsNotApplied) {
    qm::test::BusRecorder bus{BusEvent::kSeaHoleRepaired};
    startBattle(kEngineer, false);
    model()->getHoles()[1][4] = 2;
    Amf event;
    event["evt"] = std::string("seaFightRepaired");
    event["team"] = 1;
    event["hole"] = 4;
    // The scene is not ready yet, so the repair must neither report itself nor touch the hole,
    // which stays at 2.
    auto early = std::make_shared<SeaFightRepairedCmd>("seaFightRepaired", createServerEvent(event));
    CommandsManager::getInstance()->fileCommand(early, {});
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kSeaHoleRepaired), 0u);
    EXPECT_EQ(model()->getHoles()[1][4], 2);

    model()->onSceneReady();
    // The same hole is due to be opened by the round being played. The repair has to remove this
    // entry as well as the hole itself, or the close would open it again.
    model()->getPendingHoles()[1][4] = 1;
    auto repaired = std::make_shared<SeaFightRepairedCmd>("seaFightRepaired", createServerEvent(event));
    CommandsManager::getInstance()->fileCommand(repaired, {});
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kSeaHoleRepaired), 1u);
    // This merges the pending holes as the round's close does, without playing the close.
    model()->applyRoundHoles();
    EXPECT_EQ(model()->getHoles()[1][4], 0) << "the round's end does not reopen it";
}

// ---- requests and taps --------------------------------------------------------------------------

TEST_F(SeaFightTest, TapsByRoleOpenThePanelOrSendTheRequest) {
    struct Case {
        int role, eventId;
        const char* key;
        const char* request;  // the request sent, or null
        int mode;             // the panel's mode when it opens, else -1
    };
    // The same tap means different things by role: on a shield the captain gets the panel in mode
    // 2, while the defender sends his order at once. Each row therefore expects either a request
    // or a panel, and never both.
    const Case cases[] = {
        {kCaptain, BusEvent::kSeaShieldClicked, "shieldId", nullptr, 2},
        {kDefender, BusEvent::kSeaShieldClicked, "shieldId", "seaFightSetShield", -1},
        {kCaptain, BusEvent::kSeaTargetClicked, "targetId", nullptr, 1},
        {kGunner, BusEvent::kSeaTargetClicked, "targetId", nullptr, 3},
        {kEngineer, BusEvent::kSeaHoleClicked, "holeId", "seaFightRepair", -1},
        {kCaptain, BusEvent::kSeaTurnClicked, "way", "seaFightSetTurn", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.role) + " " + c.key);
        startBattle(c.role);
        sent.clear();
        // The recorder is created inside the loop, so its count starts from zero for each case.
        qm::test::BusRecorder opened{BusEvent::kOpenModule};
        EventParams params;
        params[c.key] = 2;
        // The tap is posted as the scene's buttons post it, and the flush delivers it to the
        // model's side.
        Model::getInstance()->post(c.eventId, params);
        Model::getInstance()->flush();
        if (c.request) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].get("cmd").toString(), c.request);
            EXPECT_TRUE(opened.events.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(opened.count(BusEvent::kOpenModule), 1u);
            const EventParams open = opened.of(BusEvent::kOpenModule)[0];
            EXPECT_EQ(boost::any_cast<std::string>(open.at("module")), "ammoPanel");
            // The parameter is stored as the enumeration itself, so any_cast must name that type;
            // a cast straight to int would throw.
            EXPECT_EQ(static_cast<int>(boost::any_cast<GUIAmmoPanelMode>(open.at("mode"))), c.mode);
            EXPECT_EQ(boost::any_cast<int>(open.at("part")), 2);
        }
        // A request sent by this case would otherwise stay in the queues and could hold back the
        // next one.
        CommandsManager::getInstance()->clear();
    }
    // A parameter that is not an integer is ignored.
    startBattle(kGunner);
    qm::test::BusRecorder opened{BusEvent::kOpenModule};
    // The index comes as the text "2". It must be dropped quietly, since a plain any_cast to int
    // would throw on it.
    Model::getInstance()->post(BusEvent::kSeaTargetClicked, {{"targetId", std::string("2")}});
    Model::getInstance()->flush();
    EXPECT_TRUE(opened.events.empty());
}

TEST_F(SeaFightTest, AcceptedOrdersTakeEffectARefusalChangesNothing) {
    startBattle(kDefender);
    auto refused = SeaFightSetShieldCmd::create(2);
    CommandsManager::getInstance()->applyEventFlags(refused, urgent(), {});
    // onFault plays the server's refusal. The order must leave no trace, and the shield buttons
    // stay active so that the defender can choose again.
    refused->onFault();
    EXPECT_TRUE(model()->getShieldParts().empty());
    EXPECT_TRUE(scene->getShieldButton(1)->isActive());

    // The refused command is finished, so a second try needs a new one.
    auto shield = SeaFightSetShieldCmd::create(2);
    CommandsManager::getInstance()->applyEventFlags(shield, urgent(), {});
    // complete plays the server's acceptance. Only now does the shield part enter the model, the
    // shield rise and the banner appear.
    shield->complete();
    EXPECT_EQ(model()->getShieldParts(), (std::vector<int>{2}));
    // Button 1 goes inactive although shield 2 was raised: one accepted order uses up the choice
    // for all shields.
    EXPECT_FALSE(scene->getShieldButton(1)->isActive());
    EXPECT_TRUE(scene->getPlayerShield(2)->isOn());
    EXPECT_EQ(pictures(), (std::vector<std::string>{"defence"}));

    startBattle(kCaptain);
    // The banner of the defender's order is still in the list and would spoil the comparison
    // below.
    notices.clear();
    auto turn = SeaFightSetTurnCmd::create(1);
    CommandsManager::getInstance()->applyEventFlags(turn, urgent(), {});
    turn->complete();
    EXPECT_EQ(model()->getTurnWay(), 1);
    // The scene may have no wheel, so the pointer is tested before its activity is read.
    EXPECT_FALSE(scene->getWheelButton() && scene->getWheelButton()->isActive());
    EXPECT_EQ(pictures(), (std::vector<std::string>{"left"}));
}

TEST_F(SeaFightTest, RecommendationsReachTheGunnerOnlyBeforeHeFiresAndTheCaptainWaitsForEveryGunner) {
    qm::test::BusRecorder bus{BusEvent::kSeaRecommendedAmmoChanged};
    startBattle(kGunner);
    Amf data;
    // The captain's advice names a part to aim at and an ammo id. Both are stored, and the ammo is
    // also announced on the bus for those who show it.
    data["recommendation"]["id"] = 1;
    data["recommendation"]["part"] = 3;
    data["recommendation"]["ammo"] = 2;
    model()->onRecommendation(data);
    EXPECT_EQ(model()->getRecommendedPart(), 3);
    EXPECT_EQ(model()->getRecommendedAmmo(), 2);
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kSeaRecommendedAmmoChanged), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kSeaRecommendedAmmoChanged)[0].at("ammoId")), 2);

    startBattle(kGunner);
    // One fired part is enough: advice that comes after the shot is too late to follow, so it is
    // ignored and the part stays at -1.
    model()->addFirePart(1);
    model()->onRecommendation(data);
    EXPECT_EQ(model()->getRecommendedPart(), -1) << "he has fired already";

    startBattle(kCaptain);
    AmfLongMap<SeaFightTeammateData> crew;
    for (int id : {2, 3}) {
        Amf t;
        t["id"] = id;
        t["role"] = kGunner;
        crew[id] = SeaFightTeammateData(t);
    }
    // Both gunners are now waited for, so the captain's targets stay active while at least one of
    // them can still take advice.
    model()->setTeammates(crew);
    model()->updateControls();
    EXPECT_TRUE(scene->getTarget(1)->isActive());
    // Taking one gunner off the list changes no control by itself; updateCaptainControls has to be
    // called to apply it.
    model()->removeWaitingTeammate(2);
    model()->updateCaptainControls();
    EXPECT_TRUE(scene->getTarget(1)->isActive()) << "one gunner still waits";
    model()->removeWaitingTeammate(3);
    // The list has run empty, so there is nobody left to advise and the targets are switched off.
    model()->updateCaptainControls();
    EXPECT_FALSE(scene->getTarget(1)->isActive());
}

}  // namespace
