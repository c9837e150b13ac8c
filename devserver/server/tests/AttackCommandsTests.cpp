// Attacks of the double: the refusals of "attackUser", "assault", "clanAssault" and
// "instantKill" in their order and with nothing changed, the fight of two players on both sides,
// the assault's item, the instant kill's price, rewards and wait.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

namespace facts = devcontent;
// The clock of run() unless a test passes its own. Waits are tested as offsets from it, such as
// kNow - 59 for a kill made too recently.
constexpr double kNow = 1.7e9;

/// Two characters of level 5 in the fight location: "Атакующий" (1) and "Сосед" (2), both online.
class Players : public PlayerDirectory {
public:
    // Uids start at 1, hence the uid - 1 for the nick. Both players start from the same values,
    // valid for an attack and for an instant kill, so a test has to change just the one thing it
    // is about.
    Players() {
        const char* nicks[] = {"Атакующий", "Сосед"};
        for (int uid = 1; uid <= 2; ++uid) {
            Character& c = characters[uid];
            c.uid = uid;
            c.nick = nicks[uid - 1];
            c.areaId = facts::kFightAreaId;
            c.level = 5;
            c.gameMoney = 1000;
            c.items.setKind(core::AmfKind::Array);
            // Lets the instant kill through by default; the "level above max" row lowers this
            // attribute to 1 to get the refusal.
            c.attrs[facts::kInstantKillMaxLevelAttr] = facts::kInstantKillMaxLevel;
            online[uid] = true;
        }
    }
    // Compares the whole nick and returns the first match in uid order, or null. The pointer leads
    // into the map, whose entries do not move when others are added.
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : characters)
            if (c.nick == nick) return &c;
        return nullptr;
    }
    // Uses find() because operator[] would add an empty character for an unknown uid, and is not
    // available in a const method anyway.
    const Character* findByUid(int uid) const override {
        const auto it = characters.find(uid);
        return it == characters.end() ? nullptr : &it->second;
    }
    // The count comes first since at() throws for a missing key; an unknown uid is therefore
    // offline.
    bool isOnline(int uid) const override { return online.count(uid) && online.at(uid); }
    /// Runs the command of `uid`; the changes to others are applied when it succeeds.
    CommandCall run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args = {},
                    double now = kNow) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = cmd;
        for (const auto& [k, v] : args) msg[k] = v;
        // The message is stored in the fixture and the call is built on the stored one, so it
        // outlives this method along with the returned call. Adding to the end of a deque leaves
        // references to its earlier elements valid, so calls from previous runs can still refer to
        // theirs.
        messages.push_back(msg);
        // The caster's character is changed in place, and the fixture itself serves as the
        // directory in which the handler looks up the other player.
        CommandCall call = test::commandCall(characters[uid], messages.back(), now, test::CallParts().with(this));
        (*gameCommandTable().find(cmd))(call);
        // Changes to other players come back as functions paired with a uid. They are applied here
        // in their order, before the call is returned, so a test sees both characters already up
        // to date.
        if (call.ok)
            for (auto& [to, change] : call.othersChanges) change(characters[to]);
        return call;
    }
    // The item's id is made from its template, so a second call for the same template replaces the
    // item instead of adding to it. The count goes into the units held in the bag, not into the
    // number of items.
    void giveItem(int uid, int itemTplId, int count) {
        core::Amf item(core::AmfKind::Array);
        item["id"] = "it" + std::to_string(itemTplId);
        item["itemTplId"] = itemTplId;
        item["place"]["bag"] = count;
        characters[uid].items["it" + std::to_string(itemTplId)] = item;
    }
    std::map<int, Character> characters;
    std::map<int, bool> online;
    std::deque<core::Amf> messages;
};

// Each refusal of the four handlers, with the state of both characters unchanged.
TEST(AttackCommandsTest, RefusalsComeInOrderAndChangeNothing) {
    // The set-up may be left empty, in which case the row runs on the two players as constructed
    // and the arguments alone cause the refusal.
    struct Case {
        const char* name;
        std::function<void(Players&)> setUp;
        std::string cmd;
        std::map<std::string, core::Amf> args;
        const char* error;
    };
    const core::Amf sosed("Сосед");
    // Some rows break two rules at once and so fix the order of the checks. In "assault level 3"
    // the player has no assault item either, yet the level is reported; in "assault without id"
    // the missing id is reported before the missing item. The text "2" for a monster is refused
    // because the id must be a number.
    const std::vector<Case> cases = {
        {"in a fight", [](Players& p) { p.characters[1].fight.id = "9"; }, "attackUser", {{"nick", sosed}},
         "Вы уже в бою"},
        {"no such nick", {}, "attackUser", {{"nick", core::Amf("Никто")}}, "Игрок не найден"},
        {"no nick", {}, "attackUser", {}, "Игрок не найден"},
        {"offline", [](Players& p) { p.online[2] = false; }, "attackUser", {{"nick", sosed}}, "Игрок не найден"},
        {"self", {}, "attackUser", {{"nick", core::Amf("Атакующий")}}, "Нельзя напасть на себя"},
        {"other area", [](Players& p) { p.characters[2].areaId = 2; }, "attackUser", {{"nick", sosed}},
         "Игрок в другой локации"},
        {"no assaults here",
         [](Players& p) { p.characters[1].areaId = p.characters[2].areaId = facts::kNoAssaultsAreaId; },
         "attackUser", {{"nick", sosed}}, "Нападения в этой локации запрещены"},
        {"target fights", [](Players& p) { p.characters[2].fight.id = "9"; }, "attackUser", {{"nick", sosed}},
         "Игрок уже в бою"},
        {"level 3", [](Players& p) { p.characters[1].level = 3; }, "attackUser", {{"nick", sosed}},
         "Нападение доступно с 4 уровня"},
        {"assault level 3", [](Players& p) { p.characters[1].level = 3; }, "assault",
         {{"nick", sosed}, {"assaultId", core::Amf(3)}}, "Нападение доступно с 4 уровня"},
        {"unknown assault", {}, "assault", {{"nick", sosed}, {"assaultId", core::Amf(77)}}, "Нападение не найдено"},
        {"assault without id", {}, "assault", {{"nick", sosed}}, "Нападение не найдено"},
        {"no assault item", {}, "assault", {{"nick", sosed}, {"assaultId", core::Amf(3)}}, "Нет предмета нападения"},
        {"clan assault", {}, "clanAssault", {{"nick", sosed}, {"assaultId", core::Amf(1)}}, "Клан не найден"},
        {"kill in a fight", [](Players& p) { p.characters[1].fight.id = "9"; }, "instantKill",
         {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}}, "Вы уже в бою"},
        {"kill unknown", {}, "instantKill", {{"botTplId", core::Amf(77)}}, "Монстр не найден"},
        {"kill text id", {}, "instantKill", {{"botTplId", core::Amf("2")}}, "Монстр не найден"},
        {"kill elsewhere", [](Players& p) { p.characters[1].areaId = 2; }, "instantKill",
         {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}}, "Монстр не найден"},
        {"no instant kill", {}, "instantKill", {{"botTplId", core::Amf(1)}}, "Этого монстра нельзя убить сразу"},
        {"level above max", [](Players& p) { p.characters[1].attrs[facts::kInstantKillMaxLevelAttr] = 1; },
         "instantKill", {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}}, "Этого монстра нельзя убить сразу"},
        {"too early", [](Players& p) { p.characters[1].instantKillTime = kNow - 59; }, "instantKill",
         {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}}, "Ещё рано"},
        {"no money", [](Players& p) { p.characters[1].gameMoney = facts::kInstantKillPrice - 1; }, "instantKill",
         {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}}, "Недостаточно денег"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Players p;
        // Calling an empty std::function throws, so rows without a set-up have to be skipped here.
        if (c.setUp) c.setUp(p);
        // Taken after the set-up, so that its changes do not count as changes made by the command.
        const auto before1 = storedCharacter(p.characters[1]);
        const auto before2 = storedCharacter(p.characters[2]);
        // The fight ids are compared on their own, so the check that no fight was started or
        // replaced does not depend on what the stored form includes.
        const std::string fight1 = p.characters[1].fight.id, fight2 = p.characters[2].fight.id;
        const CommandCall call = p.run(1, c.cmd, c.args);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_EQ(storedCharacter(p.characters[1]), before1);
        EXPECT_EQ(storedCharacter(p.characters[2]), before2);
        EXPECT_EQ(p.characters[1].fight.id, fight1);
        EXPECT_EQ(p.characters[2].fight.id, fight2);
    }
}

// The argument-less lists: every assault of the facts, no clan assaults.
TEST(AttackCommandsTest, ListsTheAssaultsAndNoClanAssaults) {
    Players p;
    // Without arguments the command lists the assaults instead of starting one. The player holds
    // no items here, so an entry's "status" is true without the item that the assault itself would
    // take.
    const CommandCall list = p.run(1, "assault");
    ASSERT_TRUE(list.ok) << list.error;
    const core::Amf& assaults = list.replyFields.get("assaults");
    // The equal count together with the lookup of every id below means that the list holds the
    // assaults of the facts and no others.
    EXPECT_EQ(assaults.members().size(), std::size(facts::kAssaults));
    for (const facts::AssaultFacts& a : facts::kAssaults) {
        // Entries are keyed by the id written as text, so assault 3 is found under "3".
        const core::Amf& entry = assaults.get(std::to_string(a.id));
        EXPECT_EQ(entry.get("assaultId").toInt(), a.id);
        EXPECT_TRUE(entry.get("status").toBool());
        EXPECT_FALSE(entry.get("restricted").toBool());
    }
    const CommandCall clan = p.run(1, "clanAssault");
    ASSERT_TRUE(clan.ok);
    // Both checks are needed: the reply must carry a list, and that list must be empty.
    EXPECT_TRUE(clan.replyFields.get("assaults").isArray());
    EXPECT_TRUE(clan.replyFields.get("assaults").members().empty());
}

// "attackUser" starts one fight on both sides, the attacker on team 1; castSpell alternates;
// "fightUnbind" by either ends it for both, the other side winning, no rewards and no duel won:
// the one who fled left the fight, for the other it is over.
TEST(AttackCommandsTest, PlayerFightRunsOnBothSidesAndEndsForBoth) {
    Players p;
    // Gives the attacker the task that counts duels before the fight starts. Without it, the check
    // at the end that no duel was counted would pass whatever the fight did.
    p.characters[1].tasks[facts::kBattleMasterTaskId].assignTime = 1;
    const CommandCall start = p.run(1, "attackUser", {{"nick", core::Amf("Сосед")}});
    ASSERT_TRUE(start.ok) << start.error;
    const core::Amf* mine = test::eventTo(start, 1, "fightState");
    const core::Amf* theirs = test::eventTo(start, 2, "fightState");
    // Both pointers are checked before use, since a missing event comes back as null.
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(mine->get("pvp").toBool());
    EXPECT_EQ(mine->get("id").toString(), theirs->get("id").toString());
    // Each player gets the state from its own side: the fight id is shared, but "persSelf" is the
    // receiver, so the team differs between the two events.
    EXPECT_EQ(mine->get("persSelf").get("team").toInt(), 1);
    EXPECT_EQ(theirs->get("persSelf").get("team").toInt(), 2);
    EXPECT_TRUE(mine->get("persSelf").get("pairState").get("active").toBool());
    EXPECT_FALSE(theirs->get("persSelf").get("pairState").get("active").toBool());
    ASSERT_EQ(start.logLines.size(), 1u);
    EXPECT_EQ(start.logLines[0], "fight " + mine->get("id").toString() + " start 1 vs 2");

    // Only the player whose turn it is casts; the strike reaches both.
    const int spell = facts::kBookSpells[0].itemTplId;
    const std::map<std::string, core::Amf> atSosed = {
        {"srcType", core::Amf(facts::kSpellSrcBook)}, {"srcId", core::Amf(spell)}, {"targetId", core::Amf(2)}};
    // The second player tries first, while the attacker has the turn, and must be refused without
    // disturbing the cast that follows.
    EXPECT_EQ(p.run(2, "castSpell", {{"srcType", core::Amf(facts::kSpellSrcBook)}, {"srcId", core::Amf(spell)},
                                     {"targetId", core::Amf(1)}})
                  .error,
              "Сейчас не ваш ход");
    const CommandCall cast = p.run(1, "castSpell", atSosed);
    ASSERT_TRUE(cast.ok) << cast.error;
    // Both hear the strike, the other's new round and whose turn it is.
    const std::vector<std::string> turnEvents = {"cast", "newRound", "attackNow", "attackWait"};
    // Both lists are compared in full and in order, so an extra, missing or swapped event for
    // either player fails the test.
    EXPECT_EQ(test::eventsHeardBy(cast, 1), turnEvents);
    EXPECT_EQ(test::eventsHeardBy(cast, 2), turnEvents);
    EXPECT_EQ(test::eventTo(cast, 2, "attackNow")->get("persId").toInt(), 2);
    EXPECT_EQ(test::eventTo(cast, 2, "attackWait")->get("persId").toInt(), 1);
    // Read from the second player's own character, which shows that the blow reached its copy of
    // the fight and not just the caster's view of it.
    EXPECT_EQ(p.characters[2].fight.player.hp, facts::kFightPlayerHp - facts::kBookSpells[0].damage);
    // The same cast again is refused because the turn has passed to the other player.
    EXPECT_EQ(p.run(1, "castSpell", atSosed).error, "Сейчас не ваш ход");

    // Noted before the flight, so that the checks below can show it neither paid nor cost the
    // second player anything.
    const int moneyBefore = p.characters[2].gameMoney, expBefore = p.characters[2].exp;
    const CommandCall flee = p.run(2, "fightUnbind");
    ASSERT_TRUE(flee.ok) << flee.error;
    EXPECT_EQ(test::eventTo(flee, 1, "fightFinish")->get("winnerTeam").toInt(), 1);
    EXPECT_EQ(test::eventTo(flee, 2, "fightFinish")->get("winnerTeam").toInt(), 1);
    // The one who fled left the fight; for the other it is over, won, without an award.
    for (const auto& [uid, over] : {std::pair<int, bool>{1, true}, std::pair<int, bool>{2, false}}) {
        const core::Amf* results = test::eventTo(flee, uid, "fightResults");
        ASSERT_NE(results, nullptr) << uid;
        EXPECT_EQ(results->get("finish").toBool(), over) << uid;
        EXPECT_EQ(results->get("winnerTeam").toInt(), 1) << uid;
        // The team equals the uid in this fight, because the attacker is player 1 and on team 1.
        EXPECT_EQ(results->get("team").toInt(), uid) << uid;
        EXPECT_FALSE(results->hasKey("exp")) << uid;
    }
    EXPECT_FALSE(p.characters[1].fight.active());
    EXPECT_FALSE(p.characters[2].fight.active());
    EXPECT_EQ(p.characters[1].gameMoney, 1000);
    EXPECT_EQ(p.characters[2].gameMoney, moneyBefore);
    EXPECT_EQ(p.characters[2].exp, expBefore);
    // A win by the other's flight is no duel won.
    EXPECT_EQ(test::eventTo(flee, 1, "taskGoalInfo"), nullptr);
    // No goal may be counted even though the task was assigned before the fight and player 1 is
    // the winner.
    EXPECT_TRUE(p.characters[1].tasks[facts::kBattleMasterTaskId].goalCounts.empty());
    // Each hears only the health the fight left it, no reward.
    for (int uid : {1, 2}) {
        const core::Amf* info = test::eventTo(flee, uid, "userInfo");
        ASSERT_NE(info, nullptr) << uid;
        EXPECT_TRUE(info->hasKey("hpT0")) << uid;
        EXPECT_FALSE(info->hasKey("exp")) << uid;
        EXPECT_FALSE(info->hasKey("money")) << uid;
    }
}

// A player fight holds the spell groups' cooldowns as a monster fight does: the stunned other skips
// its turn, and the stun cast again one round later is refused and changes nothing.
TEST(AttackCommandsTest, PlayerFightKeepsTheSpellCooldowns) {
    Players p;
    ASSERT_TRUE(p.run(1, "attackUser", {{"nick", core::Amf("Сосед")}}).ok);
    // Casts from the spell book, the one source this test needs, with the uid of the caster and of
    // the target.
    auto cast = [&](int uid, const facts::FightSpellFact& spell, int target) {
        return p.run(uid, "castSpell", {{"srcType", core::Amf(facts::kSpellSrcBook)},
                                        {"srcId", core::Amf(spell.itemTplId)},
                                        {"targetId", core::Amf(target)}});
    };
    const CommandCall stun = cast(1, facts::kStunSpell, 2);
    ASSERT_TRUE(stun.ok) << stun.error;
    // The stun takes the second player's turn away: the turn comes straight back to player 1, the
    // round is already 2, and the effect's end is announced within the same call.
    EXPECT_EQ(cast(2, facts::kStrikeSpell, 1).error, "Сейчас не ваш ход");
    EXPECT_EQ(test::eventTo(stun, 2, "attackNow")->get("persId").toInt(), 1);
    EXPECT_EQ(test::eventTo(stun, 2, "newRound")->get("round").toInt(), 2);
    EXPECT_NE(test::eventTo(stun, 2, "effDrop"), nullptr);
    // Noted after the first stun has been paid for, so the refused second one must leave exactly
    // these values.
    const int mana = p.characters[1].fight.player.mp;
    const int peerHp = p.characters[2].fight.player.hp;
    const CommandCall again = cast(1, facts::kStunSpell, 2);
    // It is player 1's turn again, so the refusal comes from the cooldown of the spell's group and
    // not from the turn.
    EXPECT_EQ(again.error, "Заклинание ещё не готово");
    EXPECT_TRUE(again.othersEvents.empty());
    EXPECT_EQ(p.characters[1].fight.player.mp, mana);
    EXPECT_EQ(p.characters[2].fight.player.hp, peerHp);
    // Another group is ready: the strike goes through.
    EXPECT_TRUE(cast(1, facts::kStrikeSpell, 2).ok);
}

// Every means of a monster fight in a player fight, checked by the double on the caster's copy and
// made on both: each step from a new fight, its refusal (nothing changed on either copy, nothing
// heard) or its effect on both copies and whether the turn passes.
TEST(AttackCommandsTest, PlayerFightTakesEveryMeansOfAMonsterFight) {
    constexpr int kStance = facts::kSpellSrcPersonal, kBook = facts::kSpellSrcBook,
                  kBelt = facts::kSpellSrcBelt;
    // The expected numbers describe the state after a step that was made. In a refusal row they
    // are not compared; the state noted before the step is used instead.
    struct Case {
        const char* name;
        int caster;
        int srcType;
        int srcId;  // 0 with a belt key
        int target;
        const char* error;                // "" for a step made
        int casterHp, otherHp, casterMp;  // after it (both copies)
        bool passes;
        // The default value lets rows without a set-up leave this member out.
        std::function<void(Players&)> setUp{};
    };
    const int full = facts::kFightPlayerHp, mana = facts::kFightPlayerMp;
    const facts::StanceAttackFact& attack = facts::kStanceAttacks[0];
    const facts::StanceAttackFact& magic = facts::kStanceAttacks[2];
    // The arrow's cost goes through spellManaTaken with its group, while the other spells in the
    // table are expected to take their plain mana.
    const int arrowMana = facts::spellManaTaken(facts::kFireArrowSpell.mana, facts::kFireArrowSpell.groupId);
    // Stances, attacking spells and the potion pass the turn, while the shield and the healing
    // keep it. The two healing rows start from lowered health so that the gain shows: 80 plus the
    // spell's heal, and 50 plus the potion's.
    const std::vector<Case> cases = {
        {"attack stance", 1, kStance, attack.attackId, 2, "", full, full - attack.damage, mana, true},
        {"magic stance", 1, kStance, magic.attackId, 2, "", full, full - magic.damage, mana - magic.mana,
         true},
        {"stance out of turn", 2, kStance, attack.attackId, 1, "Сейчас не ваш ход", full, full, mana, false},
        {"stance at oneself", 1, kStance, attack.attackId, 1, "Неверный приём", full, full, mana, false},
        {"unknown stance", 1, kStance, 104, 2, "Неверный приём", full, full, mana, false},
        {"stance without mana", 1, kStance, magic.attackId, 2, "Недостаточно маны", full, full, 0, false,
         [](Players& p) { p.characters[1].fight.player.mp = 0; }},
        {"strike", 1, kBook, facts::kStrikeSpell.itemTplId, 2, "", full, full - facts::kStrikeSpell.damage,
         mana - facts::kStrikeSpell.mana, true},
        {"fire arrow", 1, kBook, facts::kFireArrowSpell.itemTplId, 2, "", full,
         full - facts::kFireArrowSpell.damage, mana - arrowMana, true},
        {"fire arrow at oneself", 1, kBook, facts::kFireArrowSpell.itemTplId, 1, "Неверная цель", full, full,
         mana, false},
        {"shield stays on turn", 1, kBook, facts::kShieldSpell.itemTplId, 1, "", full, full,
         mana - facts::kShieldSpell.mana, false},
        {"healing", 1, kBook, facts::kHealingSpell.itemTplId, 1, "", 80 + facts::kHealingSpell.heal, full,
         mana - facts::kHealingSpell.mana, false, [](Players& p) { p.characters[1].fight.player.hp = 80; }},
        {"curse below its level", 1, kBook, facts::kCurseSpell.itemTplId, 2, "Недостаточный уровень", full,
         full, mana, false, [](Players& p) { p.characters[1].level = facts::kCurseSpell.level - 1; }},
        {"unknown spell", 1, kBook, 4242, 2, "Нет такого заклинания", full, full, mana, false},
        {"fire arrow locked", 1, kBook, facts::kFireArrowSpell.itemTplId, 2, "Заклинание ещё не готово", full,
         full, mana, false,
         [](Players& p) { p.characters[1].fight.lockedGroups[facts::kFireSpellGroupId] = 2; }},
        {"potion", 1, kBelt, 0, 1, "", 50 + facts::kPotionHeal, full, mana, true,
         [](Players& p) { p.characters[1].fight.player.hp = 50; }},
        {"potion at the other", 1, kBelt, 0, 2, "Неверная цель", full, full, mana, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Players p;
        p.characters[1].level = 5;
        // Put on the belt under the key "belt1" before the fight begins, since rows with a source
        // id of 0 cast from that key.
        core::Amf potion(core::AmfKind::Array);
        potion["id"] = "belt1";
        potion["itemTplId"] = facts::kStartBelt[0].itemTplId;
        potion["place"]["belt"] = 2;
        p.characters[1].items["belt1"] = potion;
        ASSERT_TRUE(p.run(1, "attackUser", {{"nick", core::Amf("Сосед")}}).ok);
        // Runs after the attack because several set-ups edit the running fight: its health, its
        // mana or a locked spell group.
        if (c.setUp) c.setUp(p);
        // The other copy follows what the set-up changed on the caster's.
        p.characters[2].fight.monster().hp = p.characters[1].fight.player.hp;
        // Each copy of the fight keeps its owner as the player and the opponent as the monster, so
        // player 1's mana is also the monster's mana in player 2's copy. Left unequal, the two
        // copies would fail the comparisons below for a reason that is not the step's.
        p.characters[2].fight.monster().mp = p.characters[1].fight.player.mp;
        // Full copies rather than references, as the command changes the originals.
        const Character before1 = p.characters[1], before2 = p.characters[2];
        const int other = c.caster == 1 ? 2 : 1;
        // Stances and book spells are named by a number, a belt item by the text of its key.
        const core::Amf src = c.srcId != 0 ? core::Amf(c.srcId) : core::Amf("belt1");
        const CommandCall call =
            p.run(c.caster, "castSpell",
                  {{"srcType", core::Amf(c.srcType)}, {"srcId", src}, {"targetId", core::Amf(c.target)}});
        if (*c.error != '\0') {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, c.error);
            EXPECT_TRUE(call.events.empty());
            EXPECT_TRUE(call.othersEvents.empty());
            EXPECT_EQ(storedCharacter(p.characters[1]), storedCharacter(before1));
            EXPECT_EQ(p.characters[1].fight.player.hp, before1.fight.player.hp);
            EXPECT_EQ(p.characters[1].fight.player.mp, before1.fight.player.mp);
            EXPECT_EQ(p.characters[2].fight.player.hp, before2.fight.player.hp);
            // The turn stays with the attacker's team in every refusal, including the row where
            // the second player casts out of turn.
            EXPECT_EQ(p.characters[1].fight.turnTeam, facts::kPlayerTeam);
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        const DevFight& casterCopy = p.characters[c.caster].fight;
        const DevFight& otherCopy = p.characters[other].fight;
        // The four health checks are crosswise: the caster is the player in its own copy and the
        // monster in the other's, and the two must agree on both healths.
        EXPECT_EQ(casterCopy.player.hp, c.casterHp);
        EXPECT_EQ(otherCopy.monster().hp, c.casterHp);
        EXPECT_EQ(casterCopy.monster().hp, c.otherHp);
        EXPECT_EQ(otherCopy.player.hp, c.otherHp);
        EXPECT_EQ(casterCopy.player.mp, c.casterMp);
        EXPECT_EQ(otherCopy.monster().mp, c.casterMp);
        // Both hear the step; the turn passes to the other (its mana full already) or stays.
        ASSERT_FALSE(test::eventsHeardBy(call, other).empty());
        EXPECT_EQ(test::eventsHeardBy(call, other).front(), test::eventsHeardBy(call, c.caster).front());
        // When the turn passes it belongs to the other player, otherwise the caster keeps it. Both
        // copies must name the same team, and "attackNow" goes out just when the turn changes
        // hands.
        const int onTurn = c.passes ? other : c.caster;
        EXPECT_EQ(casterCopy.turnTeam, p.characters[onTurn].fight.player.team);
        EXPECT_EQ(otherCopy.turnTeam, casterCopy.turnTeam);
        EXPECT_EQ(test::eventTo(call, other, "attackNow") != nullptr, c.passes);
        if (c.passes) {
            EXPECT_EQ(test::eventTo(call, other, "attackNow")->get("persId").toInt(), other);
        }
    }
}

// The defence stance halves the other's next blow, once; the waiting player regains its mana when
// its turn starts.
TEST(AttackCommandsTest, PlayerFightDefenceHalvesTheNextBlowAndTurnsRegainMana) {
    Players p;
    ASSERT_TRUE(p.run(1, "attackUser", {{"nick", core::Amf("Сосед")}}).ok);
    // Uses a stance, whose source is the personal one and whose id is the attack id from the
    // facts.
    auto stance = [&](int uid, const facts::StanceAttackFact& s, int target) {
        return p.run(uid, "castSpell",
                     {{"srcType", core::Amf(facts::kSpellSrcPersonal)},
                      {"srcId", core::Amf(s.attackId)},
                      {"targetId", core::Amf(target)}});
    };
    const facts::StanceAttackFact &attack = facts::kStanceAttacks[0], &defence = facts::kStanceAttacks[1],
                                  &magic = facts::kStanceAttacks[2];
    // The magic stance is the one that costs mana here, so it goes first; the second player's step
    // then ends the round and lets the mana come back.
    ASSERT_TRUE(stance(1, magic, 2).ok);
    ASSERT_TRUE(stance(2, defence, 1).ok);
    // The magic stance's mana came back with the new round.
    EXPECT_EQ(p.characters[1].fight.player.mp, facts::kFightPlayerMp);
    const CommandCall halved = stance(1, attack, 2);
    ASSERT_TRUE(halved.ok);
    // The second player has taken the full magic blow and half of the attack. The halving is an
    // integer division, so an odd damage of 5 would count as 2.
    const int second = facts::kFightPlayerHp - magic.damage - attack.damage / 2;
    EXPECT_EQ(p.characters[2].fight.player.hp, second);
    // The minus applies before the division, and division rounds toward zero, so for a damage of 5
    // this is -2, in agreement with the 2 taken off above.
    EXPECT_EQ(test::eventTo(halved, 2, "cast")->get("events").get(0).get("hp").toInt(), -attack.damage / 2);
    ASSERT_TRUE(stance(2, attack, 1).ok);
    ASSERT_TRUE(stance(1, attack, 2).ok);
    // The same attack now does its full damage, which shows that the defence was used up by the
    // one blow it halved.
    EXPECT_EQ(p.characters[2].fight.player.hp, second - attack.damage);
    // The defence stance is itself a blow at the target, so player 1 has lost its damage as well
    // as that of the attack.
    EXPECT_EQ(p.characters[1].fight.player.hp, facts::kFightPlayerHp - defence.damage - attack.damage);
}

// An assault takes one item of its template and starts the fight with its id in the state.
TEST(AttackCommandsTest, AssaultTakesOneItem) {
    Players p;
    // Two units are given so that taking one leaves an item to read; with a single unit the check
    // could not tell one taken from all taken.
    p.giveItem(1, facts::kBackstabItemTpl, 2);
    const CommandCall call =
        p.run(1, "assault", {{"nick", core::Amf("Сосед")}, {"assaultId", core::Amf(facts::kBackstabAssaultId)}});
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(itemUnitsIn(p.characters[1].items.get("it" + std::to_string(facts::kBackstabItemTpl)), "bag"), 1);
    // The attacker hears of the item before the fight's state, and the order is part of the check.
    EXPECT_EQ(test::eventsHeardBy(call, 1), (std::vector<std::string>{"itemInfo", "fightState"}));
    EXPECT_EQ(test::eventTo(call, 2, "fightState")->get("assaultId").toInt(), facts::kBackstabAssaultId);
}

// The kill takes the price and adds the lone monster's rewards; a second one within the wait is
// refused, one after it goes through.
TEST(AttackCommandsTest, InstantKillPaysRewardsAndWaits) {
    Players p;
    p.characters[1].gameMoney = facts::kInstantKillPrice;  // exactly the price
    const std::map<std::string, core::Amf> wolf = {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}};
    const CommandCall kill = p.run(1, "instantKill", wolf);
    ASSERT_TRUE(kill.ok) << kill.error;
    EXPECT_TRUE(kill.changed);
    // The price used up all the money, so what remains is the reward alone.
    EXPECT_EQ(p.characters[1].gameMoney, facts::kLoneMonster.money);
    EXPECT_EQ(p.characters[1].exp, facts::kLoneMonster.exp);
    const core::Amf* info = test::eventTo(kill, 1, "userInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get("money").get("1").toInt(), facts::kLoneMonster.money);
    EXPECT_EQ(info->get("exp").toInt(), facts::kLoneMonster.exp);
    // The event gives the time of the kill itself, from which the wait is counted, and not the
    // time at which it ends.
    EXPECT_DOUBLE_EQ(info->get("instantKillTime").toDouble(), kNow);
    EXPECT_EQ(kill.logLines, std::vector<std::string>{"instantKill 1 2"});
    // The time is kept in the account file.
    EXPECT_DOUBLE_EQ(AccountStore::characterRecord(p.characters[1]).get("instantKillTime").toDouble(), kNow);

    // The first kill left just its reward, so the money is raised to keep the price from refusing
    // either of the next two attempts.
    p.characters[1].gameMoney = 1000;
    // One second short of the wait is refused and exactly the full wait is accepted. The refused
    // attempt must not restart the wait, or the kill on the next line would fail too.
    EXPECT_EQ(p.run(1, "instantKill", wolf, kNow + facts::kInstantKillCooldown - 1).error, "Ещё рано");
    EXPECT_TRUE(p.run(1, "instantKill", wolf, kNow + facts::kInstantKillCooldown).ok);
}

// With --level_up_exp the kill's experience raises a level-1 character in the same "userInfo".
TEST(AttackCommandsTest, InstantKillRaisesALevelOneCharacterAtTheThreshold) {
    Players p;
    p.characters[1].level = 1;
    p.characters[1].gameMoney = facts::kInstantKillPrice;
    // Has to be set before the kill. The threshold equals the monster's experience and the
    // character starts with none, so one kill reaches it exactly, which must be enough to rise.
    setLevelUpExperience(test::testSession(), facts::kLoneMonster.exp);
    const CommandCall kill = p.run(1, "instantKill", {{"botTplId", core::Amf(facts::kInstantKillBotTpl)}});
    ASSERT_TRUE(kill.ok) << kill.error;
    const core::Amf* info = test::eventTo(kill, 1, "userInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get("level").toInt(), facts::kRiseLevel);
    EXPECT_EQ(info->get("rank").toInt(), facts::kRiseRank);
    EXPECT_EQ(info->get("rank2").toInt(), facts::kRiseTitleId);
    // The price took all the money, so the balance is the monster's reward plus the money given
    // for the new level, both in the one event.
    EXPECT_EQ(info->get("money").get("1").toInt(), facts::kLoneMonster.money + facts::kRiseLevelMoney);
    EXPECT_EQ(p.characters[1].level, facts::kRiseLevel);
}

}  // namespace
}  // namespace qm::devserver::test
