/*
 * Evaluates query nodes by their string keys against the fakes and compares the resulting numbers.
 * The QueryNodes fixture builds one consistent world; a large table runs each query against
 * matching, differing and unsuitable objects, and the fixture tests after it change a few fields
 * to reach one condition at a time. Two suites work without the fixture and handle the global
 * services slot themselves: one with no services installed, the other with records that refer to
 * themselves, where look-ups and logged errors are counted. Both have to leave the slot empty,
 * since it is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/expr/tests/ExpressionFakes.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"

using core::Amf;
using qm::test::eval;
using qm::test::FakeClan;
using qm::test::FakeDragon;
using qm::test::FakeFighter;
using qm::test::FakeServices;
using qm::test::FakeUser;
using qm::test::fn;
using qm::test::num;
using qm::test::PlainObject;
using qm::test::ServicesScope;

namespace {

// Names an object of the fixture by role. The rows are built by a free function that has no access
// to the fixture's members, so they carry this value and object() turns it into a pointer.
enum class Who { None, Player, Other, Other2, Dragon, Clan, Fighter, Mount, Plain };

PropertyBag bagWith(std::initializer_list<std::pair<const std::uint8_t, core::FieldValue>> fields) {
    PropertyBag bag;
    for (const auto& field : fields) bag.insert(field);
    return bag;
}

// Puts a ready-built tree into field 1 of a record. User conditions, user values and drop values
// all use this layout, so one helper serves the three tables.
PropertyBag expressionRecord(const Amf& description) {
    return bagWith({{1, ExpressionTree(description)}});
}

/// The signed-in player, another player, the player's clan and dragon, two fighters and the
/// world tables, each answering distinct non-zero values.
class QueryNodes : public ::testing::Test {
protected:
    // Runs before each TEST_F on a newly constructed fixture, so a test may change any field
    // without putting it back for the next one. Many numbers below are chosen to agree or disagree
    // with another object's; changing one can alter rows that do not mention it.
    void SetUp() override {
        clan.level = 5;
        clan.id = 3;
        clan.kind = 2;
        clan.inWar = 1;
        clan.real = 10;
        clan.money = 200;
        clan.attr = 1.5;
        clan.leaderNick = "Ратибор";
        // Two entries, so that the expected 7 can only come from adding them up.
        clan.chestCounts = {3, 4};
        clan.data.name = "Стражи";

        dragon.id = 444;
        dragon.level = 30;
        dragon.trend = 2;
        dragon.buffs = {902};
        dragon.buffGroups = {9};
        dragon.data.name = "Огнезмей";

        player.level = 21;
        // With maxHp 120 this gives a share of 0.5, while the fighter's 30 of 120 gives 0.25. Both
        // are exact in binary, so the table can compare them without a tolerance.
        player.hp = 60;
        player.maxHp = 120;
        player.id = 501;
        player.kind = 2;
        player.areaId = 77;
        player.gender = 1;
        player.trend = 3;
        player.rank = 4;
        player.rank2 = 5;
        player.real = 60;
        player.money = 1500;
        // "dfAttr" is the attribute named by the dragonform settings further down. Its non-zero
        // value is what lets cond.dragonformTrend answer at all.
        player.attrs = {{"strength", 14.0}, {"dfAttr", 1.0}};
        player.buffs = {900};
        // The clan is a member of the same fixture, so the raw pointer stays valid for the whole
        // test.
        player.clan = &clan;
        player.data.name = "Ратибор";
        player.dragon = 1;
        player.allyArea = 1;
        player.inWar = 1;
        // A different count for each place, so a node that asks for the wrong place returns a
        // wrong number: 5 for the bag, 1 for the slots, 2 for the collections.
        player.firstItems = {{300, {{"bag", 5}, {"slots", 1}, {"collections", 2}}}};
        player.moneyBonus = 25;
        player.activeFarmProf = 3;
        player.inAction = 2;
        player.dragonformTrend = 2;
        player.admin = player.prison = player.punished = player.injury = true;
        player.achievements = {44};
        player.buffGroups = {8};
        player.recipes = {70};
        // Id 0 is stored like any other because FakeUser looks it up literally, without the "any
        // mount" meaning it has in FakeFighter. It makes the row with an explicit 0 give 1, while
        // the row without arguments still has to give 0.
        player.mounts = {0, 12};
        player.spouse = "Милава";
        player.learnedSpells = {5, 9};
        // One open and one finished task; id 102 is left out on purpose, as the unknown one. The
        // goals below follow the same pattern with 200, 201 and 202.
        player.tasks = {{100, false}, {101, true}};
        player.goals = {{200, false}, {201, true}};
        player.clanRights = {"invite"};
        player.access.gameSuperModerator = true;
        // The rows match their first argument against the 6 and their second against the 2. The
        // leading 1 is never compared with an argument, but it has to be non-zero, as
        // DockAndGuardiansNeedIds shows.
        player.dock = {1, 6, 2};
        player.bgTplId = 3;
        // Roles are keyed by name, with the role in field 0 of the record. The fighter's data.name
        // is set to the same name, so it finds role 7 too, although a fighter is not a player.
        player.bgRoles = {{"Ратибор", bagWith({{0, 7}})}};
        player.dragonObject = &dragon;

        other.data.name = "Чужак";
        other.kind = 1;
        other2.data.name = "Прохожий";

        // Held by shared_ptr because the services hand out their own fighter that way. The fixture
        // and the services share one object, so a change made through fighter is seen by the
        // nodes.
        fighter = std::make_shared<FakeFighter>();
        FakeFighter& f = *fighter;
        f.level = 19;
        f.hp = 30;
        f.maxHp = 120;
        f.mp = 45;
        f.active = 1;
        f.unbound = 1;
        f.team = 1;
        // The mount's opponent is 900, this id, but this fighter's opponent is 901 and the mount's
        // id is 902. The relation therefore holds in one direction only: the fighter is the
        // opponent of an activating mount, and not the other way round.
        f.id = 900;
        // Deliberately not 1: the row expects 2 back, which proves that cond.persBot returns the
        // getter's number unchanged. The assault id 9 below does the same for
        // cond.persAssaultFight.
        f.bot = 2;
        f.botTplId = 55;
        f.allyArea = 1;
        f.enemyArea = 1;
        f.dragon = 1;
        f.kind = 1;
        f.opponent = 901;
        f.pvp = 1;
        f.tournament = 1;
        f.areaId = 77;
        f.gender = 2;
        f.trend = 4;
        f.assault = 9;
        f.rank = 6;
        f.rank2 = 7;
        f.notClosable = 1;
        // Equal to clan.id, so the fighter and the player count as members of one clan.
        f.clanId = 3;
        // The counterpart of bot above: the getter gives 3 but the row expects 1, so
        // cond.persActiveMountWeapon has to reduce the answer.
        f.mountWeapon = 3;
        f.spellCounts = {{300, 2}};
        f.spellUsed = {{41, 3}};
        f.botGroups = {6};
        f.buffs = {901};
        f.spellGroups = {{15, 2}};
        f.fightVars = {{"rage", 8}};
        f.activeMounts = {12};
        f.botTplsInTeam = {55};
        f.botTplsInOtherTeam = {66};
        f.attr = 14.0;
        // Equal to dragon.id. This match is what makes cond.inFight true for the dragon; the test
        // that sets it to 0 gets 0 for the same question.
        f.summonedDragonId = 444;
        f.bowTplId = 31;
        f.dragonform = true;
        f.dragonformBotTplId = 88;
        f.dragonformSummoned = true;
        f.data.name = "Ратибор";

        mount.team = 1;
        mount.id = 902;
        mount.opponent = 900;
        // Active, yet stunned and dead, so the rows expecting 0 from cond.persActive and
        // cond.persAlive show that the active flag alone does not decide.
        mount.active = 1;
        mount.stunned = 1;
        mount.dead = 1;
        // Area 78 has no record in the areas table. The row asking for group 0 there expects 0, so
        // a missing area must not pass as one whose group is 0.
        mount.areaId = 78;
        mount.clanId = 3;
        mount.data.name = "Скакун";

        // The services were installed when the scope member was constructed; from here on they are
        // only filled. What they refer to are fixture members, which live as long as the test
        // body.
        scope->player = &player;
        // The row for group 4 expects 1 and the one for group 5 expects 0, with the 4 stored in
        // field 28 of the record.
        scope->areas = {{77, bagWith({{9, 2}, {28, 4}})}};
        // Field 9 equals clan.id, which makes cond.userInGuardiansClan true. The query looks at
        // the signed-in player, so its row uses another player as the object and still expects 1.
        scope->settings = bagWith({{9, 3}});
        scope->dragonformSettings = bagWith({{0, std::string("dfAttr")}});
        scope->fightConsts = {{{"spellSrcType", "bag"}, 1}, {{"spellSrcType", "collection"}, 2}};
        // Record 1 asks for a level above 20, true for the player's 21 and false for the fighter's
        // 19. Record 4 is a bare number and not a node, and its row expects 0. Record 9 names
        // itself: the inner chain ends in 0 and the constant true beside it still makes the result
        // 1. Record 10 fails with a message.
        scope->userConditions = {
            {1, expressionRecord(fn("cond.gt", {fn("value.level"), num(20)}))},
            {4, expressionRecord(Amf(5))},
            {9, expressionRecord(fn("cond.cor", {fn("cond.userCond", {Amf(9)}), fn("cond.ctrue")}))},
            {10, expressionRecord(fn("cond.err", {fn("cond.cfalse"), Amf("Задание не выполнено")}))},
        };
        // Evaluated against the object of the calling context: 21 * 2 = 42 for the player and 19 *
        // 2 = 38 for the fighter.
        scope->userValues = {{2, expressionRecord(fn("value.mul", {fn("value.level"), num(2)}))}};
        // The same 7 written in two ways. Record 3 wraps it in a value.const node and gives 7;
        // record 5 is the bare number and gives 0.
        scope->dropValues = {{3, expressionRecord(num(7))}, {5, expressionRecord(Amf(7))}};
        scope->fightOn = true;
        scope->fightLevel = 12;
        scope->freeAssault = true;
        scope->ownFighter = fighter;
    }

    // Maps a role to the fixture's object. None gives null, which is how the rows test a context
    // without an object or without an activator. The pointers stay owned by the fixture.
    ExpressionObject* object(Who who) {
        switch (who) {
            case Who::None:
                return nullptr;
            case Who::Player:
                return &player;
            case Who::Other:
                return &other;
            case Who::Other2:
                return &other2;
            case Who::Dragon:
                return &dragon;
            case Who::Clan:
                return &clan;
            case Who::Fighter:
                return fighter.get();
            case Who::Mount:
                return &mount;
            case Who::Plain:
                return &plain;
        }
        return nullptr;
    }

    double run(const Amf& description, Who who, Who activator) {
        // Mind the order: the context takes the activator first and the object second, the reverse
        // of this method's parameters. A new context for each call keeps a message or other state
        // of one row out of the next.
        ExpressionContext context(object(activator), object(who));
        return eval(description, context);
    }

    // As the first member it is constructed before the models and destroyed after them. SetUp can
    // therefore fill it, and the slot is cleared at the end of each test even when an expectation
    // failed.
    ServicesScope scope;
    FakeClan clan;
    FakeDragon dragon;
    FakeUser player, other, other2;
    std::shared_ptr<FakeFighter> fighter;
    FakeFighter mount;
    PlainObject plain;
};

// One query with its expected number. The activator comes last and has a default, so only rows
// about the relation between object and activator need to spell it out. The title is shown when
// the row fails.
struct Row {
    const char* title;
    Amf description;
    Who object;
    double expected;
    Who activator = Who::Player;
};

// Covers a query by contrast: usually a row that matches, one with a different argument and one
// with an object that cannot answer. Some groups are about the signed-in player and deliberately
// pass a fighter, a clan or no object, to show that the answer does not depend on it. The rows
// assume the state left by SetUp; cases that need other state belong in a test of their own.
std::vector<Row> objectRows() {
    // Plain arguments such as Amf(300) are ids or names, while num(2) is a nested node. For a new
    // query, choose an expected value that differs from 0 at least once, because 0 is also the
    // answer for a wrong object, a missing record or an absent id.
    return {
        // numbers of the object
        {"level player", fn("value.level"), Who::Player, 21},
        {"level dragon", fn("value.level"), Who::Dragon, 30},
        {"level clan", fn("value.level"), Who::Clan, 5},
        {"level fighter", fn("value.level"), Who::Fighter, 19},
        {"level none", fn("value.level"), Who::None, 0},
        {"persHP fighter", fn("value.persHP"), Who::Fighter, 0.25},
        {"persHP player", fn("value.persHP"), Who::Player, 0.5},
        {"persHP none", fn("value.persHP"), Who::None, 0},
        {"persAbsMP fighter", fn("value.persAbsMP"), Who::Fighter, 45},
        {"persAbsMP player", fn("value.persAbsMP"), Who::Player, 0},
        {"persSpellCnt", fn("value.persSpellCnt", {Amf(300)}), Who::Fighter, 2},
        {"persSpellUsedCnt", fn("value.persSpellUsedCnt", {Amf(41)}), Who::Fighter, 3},
        {"persGetFightVar", fn("value.persGetFightVar", {Amf("rage")}), Who::Fighter, 8},
        {"attr player", fn("value.attr", {Amf("strength")}), Who::Player, 14},
        {"attr clan", fn("value.attr", {Amf("strength")}), Who::Clan, 1.5},
        {"attr dragon", fn("value.attr", {Amf("strength")}), Who::Dragon, 0},
        {"kind player", fn("value.kind"), Who::Player, 2},
        {"kind fighter", fn("value.kind"), Who::Fighter, 1},
        {"kind clan", fn("value.kind"), Who::Clan, 2},
        {"gender player", fn("value.gender"), Who::Player, 1},
        {"gender fighter", fn("value.gender"), Who::Fighter, 2},
        {"rank", fn("value.rank"), Who::Player, 4},
        {"rank fighter", fn("value.rank"), Who::Fighter, 6},
        {"rank2", fn("value.rank2"), Who::Player, 5},
        {"rank2 fighter", fn("value.rank2"), Who::Fighter, 7},
        {"real player", fn("value.real"), Who::Player, 60},
        {"real clan", fn("value.real"), Who::Clan, 10},
        {"money player", fn("value.money"), Who::Player, 1500},
        {"money clan", fn("value.money"), Who::Clan, 200},
        {"money dragon", fn("value.money"), Who::Dragon, 0},
        {"persBagSpellCnt", fn("value.persBagSpellCnt", {Amf(300)}), Who::Fighter, 0},
        {"persCollectionsSpellCnt", fn("value.persCollectionsSpellCnt", {Amf(300)}), Who::Player, 0},
        {"clanChestItemCnt clan", fn("value.clanChestItemCnt"), Who::Clan, 7},
        {"clanChestItemCnt ignores arguments", fn("value.clanChestItemCnt", {Amf(1), num(2)}), Who::Clan, 7},
        {"clanChestItemCnt player", fn("value.clanChestItemCnt"), Who::Player, 0},
        // numbers of the player, whatever the object
        {"bagItemCnt", fn("value.bagItemCnt", {Amf(300)}), Who::Fighter, 5},
        {"bagItemCnt no object", fn("value.bagItemCnt", {Amf(300)}), Who::None, 5},
        {"bagItemCnt other template", fn("value.bagItemCnt", {Amf(301)}), Who::Player, 0},
        {"slotItemCnt", fn("value.slotItemCnt", {Amf(300)}), Who::Player, 1},
        {"collectionsItemCnt", fn("value.collectionsItemCnt", {Amf(300)}), Who::Clan, 2},
        {"moneyBonus", fn("value.moneyBonus"), Who::Dragon, 25},
        {"persGetFightLevel", fn("value.persGetFightLevel"), Who::Player, 12},
        {"userValue", fn("value.userValue", {Amf(2)}), Who::Player, 42},
        {"userValue in the same context", fn("value.userValue", {Amf(2)}), Who::Fighter, 38},
        {"userValue absent", fn("value.userValue", {Amf(99)}), Who::Player, 0},
        {"dropValue", fn("value.dropValue", {Amf(3)}), Who::Player, 7},
        {"dropValue constant expression", fn("value.dropValue", {Amf(5)}), Who::Player, 0},
        // the object and the activator
        {"persActivator same", fn("cond.persActivator"), Who::Player, 1, Who::Player},
        {"persActivator other", fn("cond.persActivator"), Who::Fighter, 0, Who::Player},
        {"persActivator no activator", fn("cond.persActivator"), Who::Player, 0, Who::None},
        {"persActivatorTeam", fn("cond.persActivatorTeam"), Who::Fighter, 1, Who::Mount},
        {"persActivatorTeam differs", fn("cond.persActivatorTeam"), Who::Fighter, 0, Who::Player},
        {"persActivatorTeam no activator", fn("cond.persActivatorTeam"), Who::Plain, 0, Who::None},
        {"persActivatorOpp", fn("cond.persActivatorOpp"), Who::Fighter, 1, Who::Mount},
        {"persActivatorOpp differs", fn("cond.persActivatorOpp"), Who::Mount, 0, Who::Fighter},
        {"persActivatorCoclan", fn("cond.persActivatorCoclan"), Who::Fighter, 1, Who::Player},
        {"persActivatorCoclan both without clan", fn("cond.persActivatorCoclan"), Who::Other, 1, Who::Other2},
        {"persActivatorCoclan differs", fn("cond.persActivatorCoclan"), Who::Other, 0, Who::Player},
        // fighter state
        {"persNoOpp fighter", fn("cond.persNoOpp"), Who::Fighter, 0},
        {"persNoOpp player", fn("cond.persNoOpp"), Who::Player, 1},
        {"persNoOpp none", fn("cond.persNoOpp"), Who::None, 0},
        {"persActive", fn("cond.persActive"), Who::Fighter, 1},
        {"persActive stunned", fn("cond.persActive"), Who::Mount, 0},
        {"persAlive", fn("cond.persAlive"), Who::Fighter, 1},
        {"persAlive dead", fn("cond.persAlive"), Who::Mount, 0},
        {"persUnbound", fn("cond.persUnbound"), Who::Fighter, 1},
        {"persUnbound player", fn("cond.persUnbound"), Who::Player, 0},
        {"persBot passes the answer on", fn("cond.persBot"), Who::Fighter, 2},
        {"persBotTplId", fn("cond.persBotTplId", {Amf(55)}), Who::Fighter, 1},
        {"persBotTplId differs", fn("cond.persBotTplId", {Amf(56)}), Who::Fighter, 0},
        {"persBotGroupId", fn("cond.persBotGroupId", {Amf(6)}), Who::Fighter, 1},
        {"persBotGroupId differs", fn("cond.persBotGroupId", {Amf(7)}), Who::Fighter, 0},
        {"persBotTplIdInTeam own", fn("cond.persBotTplIdInTeam", {Amf(55), Amf(0), Amf(1)}), Who::Fighter, 1},
        {"persBotTplIdInTeam not own", fn("cond.persBotTplIdInTeam", {Amf(66), Amf(0), Amf(1)}), Who::Fighter,
         0},
        {"persBotTplIdInTeam other", fn("cond.persBotTplIdInTeam", {Amf(66), Amf(1), Amf(0)}), Who::Fighter,
         1},
        {"persSpellGroup", fn("cond.persSpellGroup", {Amf(15), Amf(2)}), Who::Fighter, 1},
        {"persSpellGroup too many", fn("cond.persSpellGroup", {Amf(15), Amf(3)}), Who::Fighter, 0},
        {"persSpellGroup count missing", fn("cond.persSpellGroup", {Amf(15)}), Who::Fighter, 1},
        {"persSpellGroup count 0", fn("cond.persSpellGroup", {Amf(15), Amf(0)}), Who::Fighter, 1},
        {"persSpellGroup count -3", fn("cond.persSpellGroup", {Amf(15), Amf(-3)}), Who::Fighter, 1},
        {"persSpellGroup other group", fn("cond.persSpellGroup", {Amf(16)}), Who::Fighter, 0},
        {"persPvPFight", fn("cond.persPvPFight"), Who::Fighter, 1},
        {"persTournamentFight", fn("cond.persTournamentFight"), Who::Fighter, 1},
        {"persAssaultFight passes the id on", fn("cond.persAssaultFight"), Who::Fighter, 9},
        {"persNotClosableFight", fn("cond.persNotClosableFight"), Who::Fighter, 1},
        {"persPvPFight player", fn("cond.persPvPFight"), Who::Player, 0},
        // areas
        {"persAreaId", fn("cond.persAreaId", {Amf(77)}), Who::Player, 1},
        {"persAreaId differs", fn("cond.persAreaId", {Amf(78)}), Who::Player, 0},
        {"area", fn("cond.area", {Amf(77)}), Who::Fighter, 1},
        {"inAreaGroup", fn("cond.inAreaGroup", {Amf(4)}), Who::Player, 1},
        {"inAreaGroup differs", fn("cond.inAreaGroup", {Amf(5)}), Who::Player, 0},
        {"inAreaGroup area missing", fn("cond.inAreaGroup", {Amf(0)}), Who::Mount, 0},
        {"inAreaGroup none", fn("cond.inAreaGroup", {Amf(0)}), Who::None, 0},
        {"allyArea", fn("cond.allyArea"), Who::Player, 1},
        {"enemyArea fighter", fn("cond.enemyArea"), Who::Fighter, 1},
        {"enemyArea player", fn("cond.enemyArea"), Who::Player, 0},
        // dragons, mounts, buffs, clans, looks
        {"persDragon", fn("cond.persDragon"), Who::Player, 1},
        {"persDragon clan", fn("cond.persDragon"), Who::Clan, 0},
        {"persActiveMountWeapon", fn("cond.persActiveMountWeapon"), Who::Fighter, 1},
        {"persActiveMount", fn("cond.persActiveMount", {Amf(12)}), Who::Fighter, 1},
        {"persActiveMount any", fn("cond.persActiveMount", {Amf(0)}), Who::Fighter, 1},
        {"persActiveMount other", fn("cond.persActiveMount", {Amf(13)}), Who::Fighter, 0},
        {"haveBuff player", fn("cond.haveBuff", {Amf(900)}), Who::Player, 1},
        {"haveBuff fighter", fn("cond.haveBuff", {Amf(901)}), Who::Fighter, 1},
        {"haveBuff dragon", fn("cond.haveBuff", {Amf(902)}), Who::Dragon, 1},
        {"haveBuff missing", fn("cond.haveBuff", {Amf(900)}), Who::Fighter, 0},
        {"clanInWar clan", fn("cond.clanInWar"), Who::Clan, 1},
        {"clanInWar fighter", fn("cond.clanInWar"), Who::Fighter, 0},
        {"gender", fn("cond.gender", {Amf(1)}), Who::Player, 1},
        {"gender fighter", fn("cond.gender", {Amf(2)}), Who::Fighter, 1},
        {"gender differs", fn("cond.gender", {Amf(2)}), Who::Player, 0},
        {"trend", fn("cond.trend", {Amf(3)}), Who::Player, 1},
        {"trend dragon", fn("cond.trend", {Amf(2)}), Who::Dragon, 1},
        {"kind clan", fn("cond.kind", {Amf(2)}), Who::Clan, 1},
        {"kind differs", fn("cond.kind", {Amf(2)}), Who::Fighter, 0},
        // the object as a player
        {"haveAchievement", fn("cond.haveAchievement", {Amf(44)}), Who::Player, 1},
        {"haveAchievement other id", fn("cond.haveAchievement", {Amf(45)}), Who::Player, 0},
        {"haveAchievement fighter", fn("cond.haveAchievement", {Amf(44)}), Who::Fighter, 0},
        {"spellLearned", fn("cond.spellLearned", {Amf(9)}), Who::Player, 1},
        {"spellLearned not", fn("cond.spellLearned", {Amf(10)}), Who::Player, 0},
        {"spellLearned fighter", fn("cond.spellLearned", {Amf(9)}), Who::Fighter, 0},
        {"married", fn("cond.married"), Who::Player, 1},
        {"married other", fn("cond.married"), Who::Other, 0},
        {"married clan", fn("cond.married"), Who::Clan, 0},
        {"inAction", fn("cond.inAction"), Who::Player, 1},
        {"inAction fighter", fn("cond.inAction"), Who::Fighter, 0},
        {"haveBuffGroup player", fn("cond.haveBuffGroup", {Amf(8)}), Who::Player, 1},
        {"haveBuffGroup dragon", fn("cond.haveBuffGroup", {Amf(9)}), Who::Dragon, 1},
        {"haveBuffGroup player other group", fn("cond.haveBuffGroup", {Amf(9)}), Who::Player, 0},
        {"haveBuffGroup fighter", fn("cond.haveBuffGroup", {Amf(8)}), Who::Fighter, 0},
        {"inFight player", fn("cond.inFight"), Who::Player, 1},
        {"inFight summoned dragon", fn("cond.inFight"), Who::Dragon, 1},
        {"inFight fighter", fn("cond.inFight"), Who::Fighter, 0},
        {"inFight clan", fn("cond.inFight"), Who::Clan, 0},
        {"persBgFight", fn("cond.persBgFight"), Who::Player, 1},
        {"persBgFight other", fn("cond.persBgFight"), Who::Other, 0},
        {"persBgFight fighter", fn("cond.persBgFight"), Who::Fighter, 0},
        {"isBgRole", fn("cond.isBgRole", {Amf(7)}), Who::Player, 1},
        {"isBgRole other role", fn("cond.isBgRole", {Amf(8)}), Who::Player, 0},
        {"isBgRole by the fighter's name", fn("cond.isBgRole", {Amf(7)}), Who::Fighter, 1},
        {"isBgRole name not listed", fn("cond.isBgRole", {Amf(7)}), Who::Other, 0},
        {"isBgRole none", fn("cond.isBgRole", {Amf(7)}), Who::None, 0},
        {"dragonformTrend", fn("cond.dragonformTrend", {Amf(2)}), Who::Player, 1},
        {"dragonformTrend differs", fn("cond.dragonformTrend", {Amf(3)}), Who::Player, 0},
        {"dragonformTrend fighter", fn("cond.dragonformTrend", {Amf(0)}), Who::Fighter, 0},
        // the object as a fighter
        {"persDragonform any", fn("cond.persDragonform", {Amf(0)}), Who::Fighter, 1},
        {"persDragonform template", fn("cond.persDragonform", {Amf(88)}), Who::Fighter, 1},
        {"persDragonform other template", fn("cond.persDragonform", {Amf(89)}), Who::Fighter, 0},
        {"persDragonform none", fn("cond.persDragonform", {Amf(0)}), Who::Mount, 0},
        {"persDragonform player", fn("cond.persDragonform", {Amf(0)}), Who::Player, 0},
        {"persDragonformSummonedAtLeastOnce", fn("cond.persDragonformSummonedAtLeastOnce"), Who::Fighter, 1},
        {"persDragonformSummonedAtLeastOnce none", fn("cond.persDragonformSummonedAtLeastOnce"), Who::Mount,
         0},
        {"persDragonformSummonedAtLeastOnce player", fn("cond.persDragonformSummonedAtLeastOnce"),
         Who::Player, 0},
        {"persHasBow any", fn("cond.persHasBow", {Amf(0)}), Who::Fighter, 1},
        {"persHasBow template", fn("cond.persHasBow", {Amf(31)}), Who::Fighter, 1},
        {"persHasBow other", fn("cond.persHasBow", {Amf(32)}), Who::Fighter, 0},
        {"persHasBow without bow", fn("cond.persHasBow", {Amf(0)}), Who::Mount, 0},
        {"persHasBow player", fn("cond.persHasBow", {Amf(0)}), Who::Player, 0},
        // clan leader
        {"userClanLeader player", fn("cond.userClanLeader"), Who::Player, 1},
        {"userClanLeader clan", fn("cond.userClanLeader"), Who::Clan, 1},
        {"userClanLeader no clan", fn("cond.userClanLeader"), Who::Other, 0},
        {"userClanLeader fighter", fn("cond.userClanLeader"), Who::Fighter, 0},
        // the player, whatever the object
        {"activeFarmProf", fn("cond.activeFarmProf", {Amf(3)}), Who::Fighter, 1},
        {"activeFarmProf differs", fn("cond.activeFarmProf", {Amf(4)}), Who::Player, 0},
        {"taskAssigned", fn("cond.taskAssigned", {Amf(100)}), Who::Player, 1},
        {"taskAssigned finished", fn("cond.taskAssigned", {Amf(101)}), Who::Player, 0},
        {"taskAssigned absent", fn("cond.taskAssigned", {Amf(102)}), Who::Player, 0},
        {"taskFinished", fn("cond.taskFinished", {Amf(101)}), Who::None, 1},
        {"taskFinished open", fn("cond.taskFinished", {Amf(100)}), Who::Player, 0},
        {"taskFinished absent", fn("cond.taskFinished", {Amf(102)}), Who::Player, 0},
        {"taskGoalInProgress", fn("cond.taskGoalInProgress", {Amf(200)}), Who::Player, 1},
        {"taskGoalInProgress done", fn("cond.taskGoalInProgress", {Amf(201)}), Who::Player, 0},
        {"taskGoalInProgress absent", fn("cond.taskGoalInProgress", {Amf(202)}), Who::Player, 0},
        {"recipeLearned", fn("cond.recipeLearned", {Amf(70)}), Who::Player, 1},
        {"recipeLearned not", fn("cond.recipeLearned", {Amf(71)}), Who::Player, 0},
        {"userHasMount", fn("cond.userHasMount", {Amf(12)}), Who::Player, 1},
        {"userHasMount 0", fn("cond.userHasMount", {Amf(0)}), Who::Player, 1},
        {"userHasMount not", fn("cond.userHasMount", {Amf(13)}), Who::Player, 0},
        {"userHasMount without arguments", fn("cond.userHasMount"), Who::Player, 0},
        {"userHasDragon", fn("cond.userHasDragon"), Who::Clan, 1},
        {"userHaveInjury", fn("cond.userHaveInjury"), Who::Player, 1},
        {"userAdmin", fn("cond.userAdmin"), Who::Player, 1},
        {"userModerator", fn("cond.userModerator"), Who::Player, 1},
        {"userGuard", fn("cond.userGuard"), Who::Player, 0},
        {"userPrisoner", fn("cond.userPrisoner"), Who::Player, 1},
        {"userPunished", fn("cond.userPunished"), Who::Player, 1},
        {"userHasClanAccess", fn("cond.userHasClanAccess", {Amf("invite")}), Who::Player, 1},
        {"userHasClanAccess not", fn("cond.userHasClanAccess", {Amf("kick")}), Who::Player, 0},
        {"userInGuardiansClan", fn("cond.userInGuardiansClan"), Who::Other, 1},
        {"userCond", fn("cond.userCond", {Amf(1)}), Who::Player, 1},
        {"userCond in the same context", fn("cond.userCond", {Amf(1)}), Who::Fighter, 0},
        {"userCond constant expression", fn("cond.userCond", {Amf(4)}), Who::Player, 0},
        {"userCond absent", fn("cond.userCond", {Amf(99)}), Who::Player, 0},
        {"userCond naming itself", fn("cond.userCond", {Amf(9)}), Who::Player, 1},
        {"hasDock any", fn("cond.hasDock", {Amf(0), Amf(0)}), Who::Player, 1},
        {"hasDock template", fn("cond.hasDock", {Amf(6), Amf(0)}), Who::Player, 1},
        {"hasDock template and state", fn("cond.hasDock", {Amf(6), Amf(2)}), Who::Player, 1},
        {"hasDock other template", fn("cond.hasDock", {Amf(7), Amf(0)}), Who::Player, 0},
        {"hasDock other state", fn("cond.hasDock", {Amf(6), Amf(3)}), Who::Player, 0},
        {"persSummonedDragon", fn("cond.persSummonedDragon"), Who::None, 1},
        {"persFreeAssaultFight", fn("cond.persFreeAssaultFight"), Who::Player, 1},
        {"persSwitchedToDragon", fn("cond.persSwitchedToDragon", {Amf(1)}), Who::Fighter, 0},
    };
}

}  // namespace

TEST_F(QueryNodes, TableAgainstEachKindOfObject) {
    // All rows share one fixture, so evaluating a row must not change the models. EXPECT_EQ lets
    // the loop go on after a failure, and each failing row is reported with its title.
    for (const Row& row : objectRows())
        EXPECT_EQ(run(row.description, row.object, row.activator), row.expected) << row.title;
}

TEST_F(QueryNodes, MessageOfARecordConditionReachesTheCaller) {
    // Made here and not through run(), whose context is gone by the time it returns. The record is
    // evaluated in the caller's context, so the message set inside record 10 can be read from it
    // afterwards together with the result 0.
    ExpressionContext context(&player, &player);
    EXPECT_EQ(eval(fn("cond.userCond", {Amf(10)}), context), 0.0);
    EXPECT_EQ(context.getMessage(), "Задание не выполнено");
}

TEST_F(QueryNodes, FightOff) {
    // The fight level stays at 12, freeAssault stays true and the own fighter stays in place. Each
    // 0 below therefore comes from the fight being off and not from missing data.
    scope->fightOn = false;
    EXPECT_EQ(run(fn("value.persGetFightLevel"), Who::Player, Who::Player), 0.0);
    EXPECT_EQ(run(fn("cond.inFight"), Who::Player, Who::Player), 0.0);
    EXPECT_EQ(run(fn("cond.inFight"), Who::Dragon, Who::Player), 0.0);
    EXPECT_EQ(run(fn("cond.persFreeAssaultFight"), Who::Player, Who::Player), 0.0);
    // asked whether or not a fight is on
    EXPECT_EQ(run(fn("cond.persSummonedDragon"), Who::Player, Who::Player), 1.0);
    // The other half of the condition: with the fight on again, only freeAssault is false, and the
    // result still has to be 0.
    scope->fightOn = true;
    scope->freeAssault = false;
    EXPECT_EQ(run(fn("cond.persFreeAssaultFight"), Who::Player, Who::Player), 0.0);
}

TEST_F(QueryNodes, OwnFighterMissingOrWithoutDragon) {
    // Changes the object the services hold as well. The dragon keeps id 444, so it no longer
    // matches the fighter's summoned dragon and is not in the fight.
    fighter->summonedDragonId = 0;
    EXPECT_EQ(run(fn("cond.persSummonedDragon"), Who::Player, Who::Player), 0.0);
    EXPECT_EQ(run(fn("cond.inFight"), Who::Dragon, Who::Player), 0.0);
    // Only the services let go of the fighter; the fixture still holds it. The nodes now get a
    // null own fighter and have to answer 0 for both questions.
    scope->ownFighter = nullptr;
    EXPECT_EQ(run(fn("cond.persSummonedDragon"), Who::Player, Who::Player), 0.0);
    EXPECT_EQ(run(fn("cond.inFight"), Who::Dragon, Who::Player), 0.0);
}

TEST_F(QueryNodes, DragonformTrendNeedsTheAttribute) {
    player.attrs["dfAttr"] = 0.0;
    EXPECT_EQ(run(fn("cond.dragonformTrend", {Amf(2)}), Who::Player, Who::Player), 0.0);
    // Restored so that the second 0 has a single cause: the trend matches and the attribute is
    // set, but without the settings record there is no attribute name to look up.
    player.attrs["dfAttr"] = 1.0;
    scope->dragonformSettings.reset();
    EXPECT_EQ(run(fn("cond.dragonformTrend", {Amf(2)}), Who::Player, Who::Player), 0.0);
}

TEST_F(QueryNodes, AccessRights) {
    const Amf moderator = fn("cond.userModerator");
    const Amf guard = fn("cond.userGuard");
    // Clears the rights given in SetUp, including gameSuperModerator. The same reset before each
    // step leaves a single right set at a time, so one right cannot hide that another is ignored.
    player.access = {};
    EXPECT_EQ(run(moderator, Who::Player, Who::Player), 0.0);
    player.access.gameModerator = true;
    EXPECT_EQ(run(moderator, Who::Player, Who::Player), 1.0);
    player.access = {};
    player.access.guard = true;
    EXPECT_EQ(run(guard, Who::Player, Who::Player), 1.0);
    player.access = {};
    player.access.superGuard = true;
    EXPECT_EQ(run(guard, Who::Player, Who::Player), 1.0);
    // Still with superGuard alone: guard rights must not count as moderator rights.
    EXPECT_EQ(run(moderator, Who::Player, Who::Player), 0.0);
}

TEST_F(QueryNodes, DockAndGuardiansNeedIds) {
    // The arguments 0 and 0 accept any dock, as the first hasDock row shows, so the result depends
    // on the player's dock alone. A zero in the first number here, or in the second one below,
    // means there is no dock.
    player.dock = {0, 6, 2};
    EXPECT_EQ(run(fn("cond.hasDock", {Amf(0), Amf(0)}), Who::Player, Who::Player), 0.0);
    player.dock = {1, 0, 2};
    EXPECT_EQ(run(fn("cond.hasDock", {Amf(0), Amf(0)}), Who::Player, Who::Player), 0.0);

    // Both sides become 0, so comparing them alone would report a member of the guardians. The
    // expected 0 requires the node to reject a zero id before it compares.
    clan.id = 0;
    scope->settings = bagWith({{9, 0}});
    EXPECT_EQ(run(fn("cond.userInGuardiansClan"), Who::Player, Who::Player), 0.0);
    clan.id = 3;
    // The clan has its id 3 back, so this time the 0 comes from the missing settings record.
    scope->settings.reset();
    EXPECT_EQ(run(fn("cond.userInGuardiansClan"), Who::Player, Who::Player), 0.0);
}

TEST_F(QueryNodes, BattlegroundFinishedOrRoleMissing) {
    // The battleground template id stays at 3; the finished flag alone has to turn the answer to
    // 0.
    player.bgFinished = true;
    EXPECT_EQ(run(fn("cond.persBgFight"), Who::Player, Who::Player), 0.0);
    player.bgRoles.clear();
    // Asks for role 0 on purpose. If a missing role record were read as role 0, this would match
    // and give 1.
    EXPECT_EQ(run(fn("cond.isBgRole", {Amf(0)}), Who::Player, Who::Player), 0.0);
}

/// Answers the spell count by source with the source it was asked for.
class SourceCounter : public PlainObject {
public:
    // Packs both arguments into one number, so the result shows which were passed. Template 30
    // with source 1 gives 301 and with source 2 gives 302; a constant that was not found would
    // give 300. This stays readable while sources are below 10.
    int getSpellCountBySource(int itemTplId, int sourceType) const override {
        return itemTplId * 10 + sourceType;
    }
};

TEST_F(QueryNodes, SpellCountBySourceAsksTheFightConstants) {
    SourceCounter counter;
    // The default constants of the fixture apply, "bag" as 1 and "collection" as 2 in the group
    // "spellSrcType". The object is not a fighter, so the two nodes need no more than the base
    // interface.
    ExpressionContext context(&counter, &counter);
    EXPECT_EQ(eval(fn("value.persBagSpellCnt", {Amf(30)}), context), 301.0);
    EXPECT_EQ(eval(fn("value.persCollectionsSpellCnt", {Amf(30)}), context), 302.0);
}

TEST(QueryNodesWithoutWorld, EveryPlayerQueryGivesZero) {
    // There is no fixture here, so the slot is emptied by hand and the result does not depend on
    // which test ran before.
    ExpressionServices::set(nullptr);
    FakeUser someone;
    // The name lets look-ups by name get as far as the services. Being the object of the context
    // does not make this user the signed-in player; that one comes from the services, which are
    // absent.
    someone.data.name = "x";
    ExpressionContext context(&someone, &someone);
    // Queries that need the player, the tables or the fight, which without services have nobody to
    // ask. A new node of this kind belongs in this list, to prove that it copes with empty
    // services.
    const char* playerKeys[] = {
        "value.bagItemCnt",
        "value.slotItemCnt",
        "value.collectionsItemCnt",
        "value.moneyBonus",
        "value.persGetFightLevel",
        "value.userValue",
        "value.dropValue",
        "cond.activeFarmProf",
        "cond.taskAssigned",
        "cond.taskFinished",
        "cond.taskGoalInProgress",
        "cond.recipeLearned",
        "cond.userHasMount",
        "cond.userHasDragon",
        "cond.userHaveInjury",
        "cond.userAdmin",
        "cond.userModerator",
        "cond.userGuard",
        "cond.userPrisoner",
        "cond.userPunished",
        "cond.userHasClanAccess",
        "cond.userInGuardiansClan",
        "cond.userCond",
        "cond.hasDock",
        "cond.persSummonedDragon",
        "cond.persFreeAssaultFight",
        "cond.isBgRole",
        "cond.userClanLeader",
        "cond.inAreaGroup",
        "cond.dragonformTrend",
        "context.clan",
    };
    // All keys get the same two arguments. An id of 0 is the hardest case, since it would equal a
    // default of 0 or mean "any", and the second argument is a true condition, so a 0 cannot have
    // come from it.
    for (const char* key : playerKeys)
        EXPECT_EQ(eval(fn(key, {Amf(0), fn("cond.ctrue")}), context), 0.0) << key;
}

namespace {

/// Fake world that counts the record look-ups of the table nodes.
class CountingServices : public FakeServices {
public:
    // Counts calls, whether or not a record is found, and only for the three tables whose records
    // can refer to one another. The answers still come from FakeServices. The test resets the
    // counter before each case.
    long lookups = 0;
    const PropertyBag* getUserCondition(int id) override {
        ++lookups;
        return FakeServices::getUserCondition(id);
    }
    const PropertyBag* getUserValue(int id) override {
        ++lookups;
        return FakeServices::getUserValue(id);
    }
    const PropertyBag* getDropValue(int id) override {
        ++lookups;
        return FakeServices::getDropValue(id);
    }
};

/// Messages of the error records written while it lives.
class ErrorRecords : public EventListener {
public:
    ErrorRecords() {
        // Delivers what earlier code left pending before the listener is added, so that old log
        // records are not taken for messages of this test.
        deliver();
        Model::getInstance()->addListener(BusEvent::kLogRecord, this);
    }
    // The model was given a plain pointer to this object, so the listener has to be removed before
    // the object is gone.
    ~ErrorRecords() override { Model::getInstance()->removeListener(BusEvent::kLogRecord, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        // The cast needs exactly this shared_ptr type; boost::any_cast throws bad_any_cast for a
        // different one. Records of categories other than 1 are dropped, so other logging during
        // an evaluation does not disturb the comparison.
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        if (record->getCategory() == 1) messages.push_back(record->getMessage());
    }
    std::vector<std::string> take() {
        // Log records arrive as events, so they have to be delivered before the list is complete.
        // The swap then empties the member, and each call returns only what was logged since the
        // previous one.
        deliver();
        std::vector<std::string> out;
        out.swap(messages);
        return out;
    }

private:
    static void deliver() {
        // The queue is drained before the model is flushed, so an event that queued work posts to
        // the model is still delivered within the same call. In the opposite order it would wait
        // for the next one.
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
    }
    std::vector<std::string> messages;
};

}  // namespace

// Records that name themselves (or each other) twice branch out: 2^32 evaluations within the
// depth limit. The evaluation's work budget ends them at once with the depth limit's 0, and the
// next evaluation has a budget of its own.
TEST(QueryNodesWorkBudget, RecordsNamingThemselvesTwiceEndAtOnceWithZero) {
    // Kept in a variable of its own type because the test reads and resets the counter.
    // ServicesScope creates plain FakeServices and cannot be used here.
    auto services = std::make_shared<CountingServices>();
    // Record 1 adds itself to itself, record 4 reaches itself through drop value 5, and record 7
    // is the harmless one: 6 * 7 = 42.
    services->userValues = {
        {1, expressionRecord(
                fn("value.add", {fn("value.userValue", {Amf(1)}), fn("value.userValue", {Amf(1)})}))},
        {4, expressionRecord(
                fn("value.add", {fn("value.dropValue", {Amf(5)}), fn("value.dropValue", {Amf(5)})}))},
        {7, expressionRecord(fn("value.mul", {num(6), num(7)}))},
    };
    // Record 2 repeats the self-reference in the second table. Record 5 closes the loop with user
    // value 4, so neither table alone shows the cycle.
    services->dropValues = {
        {2, expressionRecord(
                fn("value.add", {fn("value.dropValue", {Amf(2)}), fn("value.dropValue", {Amf(2)})}))},
        {5, expressionRecord(
                fn("value.add", {fn("value.userValue", {Amf(4)}), fn("value.userValue", {Amf(4)})}))},
    };
    // An operand that ends in 0 does not settle cond.cor, so the second one is evaluated too and
    // conditions branch just as the sums do.
    services->userConditions = {
        {3, expressionRecord(fn("cond.cor", {fn("cond.userCond", {Amf(3)}), fn("cond.userCond", {Amf(3)})}))},
    };
    ExpressionServices::set(services);
    FakeUser someone;
    // One context serves every evaluation below. If the budget belonged to the context and not to
    // the single evaluation, the check for 42 would fail after the first case.
    ExpressionContext context(&someone, &someone);

    // The self-referencing description as the server sends it.
    const Amf selfAdding =
        fn("value.add", {fn("value.userValue", {Amf(1)}), fn("value.userValue", {Amf(1)})});
    // At most 110 encoded bytes are enough to ask for all this work, so a limit on the size of a
    // description could not take the place of the budget.
    EXPECT_LE(selfAdding.encodeToVector().size(), 110u);

    struct Case {
        const char* what;
        Amf description;
    } cases[] = {
        {"value calling itself twice", fn("value.userValue", {Amf(1)})},
        {"drop value calling itself twice", fn("value.dropValue", {Amf(2)})},
        {"condition calling itself twice", fn("cond.userCond", {Amf(3)})},
        {"value and drop value calling each other twice", fn("value.userValue", {Amf(4)})},
        {"the description itself", selfAdding},
    };
    // Created after the records are set up and before the first case, so it collects just the
    // messages of the evaluations below.
    ErrorRecords records;
    for (const Case& c : cases) {
        services->lookups = 0;
        EXPECT_EQ(eval(c.description, context), 0.0) << c.what;
        // Ties the number of table look-ups to the budget constant, which shows that the
        // evaluation really stopped early. The result 0 alone would not, as the depth limit leads
        // to the same number after far more work.
        EXPECT_LT(services->lookups, 2 * ExpressionTree::kWorkBudget) << c.what;
        // Exactly one message for each stopped evaluation, however many branches were cut off. The
        // text spells out the number 100000, while the line above uses the constant, so a change
        // of the budget concerns both.
        EXPECT_EQ(records.take(),
                  std::vector<std::string>{"expression evaluation stopped after 100000 node evaluations"})
            << c.what;
        // Run right after a stopped evaluation and in the same context. A message logged here by
        // mistake would turn up in the next case's take(), or after the last case in the check
        // below the loop.
        EXPECT_EQ(eval(fn("value.userValue", {Amf(7)}), context), 42.0) << "a fresh budget after " << c.what;
    }
    EXPECT_TRUE(records.take().empty());
    // Without a ServicesScope the slot has to be cleared by hand. The expectations above do not
    // leave the test on failure, so this line is reached after a failed case too.
    ExpressionServices::set(nullptr);
}
