// The double's fight with a lone monster, driven through its rules: the refusals in their order,
// the fight's state, three strikes to the monster's death with its rewards, the stun, the belt
// potions, passing to the player's death, fleeing, targets and observing, and the requests the
// fight refuses.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

constexpr int kFighterUid = 1001;
constexpr int kMonsterId = facts::kServerBotIdBase + 4;  // roaming bot 4 of the first location
// The pack's roaming bots 10 to 12 of the first location.
constexpr int kWolfId = facts::kServerBotIdBase + 10;
constexpr int kSheWolfId = facts::kServerBotIdBase + 11;
constexpr int kBearId = facts::kServerBotIdBase + 12;

Amf fightCommand(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members = {}) {
    Amf msg(AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 3;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

Amf strikeCommand(Amf target = Amf(kMonsterId)) {
    return fightCommand("castSpell",
                        {{"srcType", facts::kSpellSrcBook}, {"srcId", 9001}, {"targetId", target}});
}

Amf stunCommand() {
    return fightCommand("castSpell", {{"srcType", facts::kSpellSrcBook},
                                      {"srcId", facts::kStunSpell.itemTplId},
                                      {"targetId", kMonsterId}});
}

/// The belt potions of the test character: the first with three units, the second with none
/// left on the belt.
const char* const kPotionKey = "1001-a10";
const char* const kEmptyPotionKey = "1001-a18";

Amf potionCommand(Amf key = Amf(kPotionKey), Amf target = Amf(kFighterUid)) {
    return fightCommand("castSpell",
                        {{"srcType", facts::kSpellSrcBelt}, {"srcId", key}, {"targetId", target}});
}

class DevFightRules : public ::testing::Test {
public:
    void SetUp() override {
        c.uid = kFighterUid;
        c.nick = "Боец";
        c.areaId = facts::kStartAreaId;
        c.level = 1;
        c.kind = 1;
        c.gender = 2;
        c.gameMoney = 1000;
        c.realMoney = 10;
        c.outward = Amf(AmfKind::Array);
        c.outward["hairColor"] = 7;
    }
    /// Puts the potions on the character's belt.
    void fillBelt() {
        c.items = Amf(AmfKind::Array);
        for (const auto& [key, tpl, units] :
             {std::tuple{kPotionKey, facts::kPotionItemTpl, 3}, std::tuple{kEmptyPotionKey, 18, 0}}) {
            Amf& item = c.items[key];
            item["id"] = key;
            item["itemTplId"] = tpl;
            item["slot"] = 0;
            item["place"] = Amf(AmfKind::Array);
            item["place"]["belt"] = units;
            item["place"]["bag"] = 1;
        }
    }
    int beltUnits(const char* key) const { return c.items.get(key).get("place").get("belt").toInt(); }
    CommandCall run(const Amf& msg) { return test::runGameCommand(c, msg, 100.0); }
    /// Starts the fight with the monster and returns its "fightState".
    Amf attack(int serverId = kMonsterId) {
        const CommandCall call = run(fightCommand("attackBot", {{"id", serverId}}));
        EXPECT_TRUE(call.ok) << call.error;
        EXPECT_EQ(test::eventNames(call), std::vector<std::string>{"fightState"});
        return call.events.empty() ? Amf() : call.events[0];
    }
    /// Everything a command could change: the stored character and the fight as it stands.
    std::vector<std::uint8_t> snapshot() const {
        std::vector<std::uint8_t> bytes = test::storedCharacter(c);
        if (c.fight.active()) {
            const auto fight = fightStateEvent(test::testSession(), c).encodeToVector();
            bytes.insert(bytes.end(), fight.begin(), fight.end());
        }
        bytes.push_back(static_cast<std::uint8_t>(c.fight.turnTeam));
        return bytes;
    }

    Character c;
};

TEST_F(DevFightRules, EachRefusalComesInItsOrderAndChangesNothing) {
    using Setup = std::function<void(DevFightRules&)>;
    const Setup none = [](DevFightRules&) {};
    const Setup fighting = [](DevFightRules& t) { t.attack(); };
    const Setup monsterTurn = [](DevFightRules& t) {
        t.attack();
        t.c.fight.turnTeam = facts::kMonsterTeam;
    };
    const Setup locked = [](DevFightRules& t) {
        t.attack();
        t.c.fight.lockedGroups[facts::kStrikeSpellGroupId] = t.c.fight.round + 1;
    };
    const Setup lockedAndDry = [](DevFightRules& t) {
        t.attack();
        t.c.fight.lockedGroups[facts::kStrikeSpellGroupId] = t.c.fight.round + 1;
        t.c.fight.player.mp = 4;
    };
    const Setup dry = [](DevFightRules& t) {
        t.attack();
        t.c.fight.player.mp = facts::kStrikeSpell.mana - 1;
    };
    const Setup elsewhere = [](DevFightRules& t) { t.c.areaId = 2; };
    const Setup belted = [](DevFightRules& t) {
        t.fillBelt();
        t.attack();
    };
    const Setup stunned = [](DevFightRules& t) {
        t.attack();
        t.c.fight.lockedGroups[facts::kStunSpellGroupId] = t.c.fight.round + 2;
    };
    const Setup stunDry = [](DevFightRules& t) {
        t.attack();
        t.c.fight.player.mp = facts::kStunSpell.mana - 1;
    };
    const Setup potionLocked = [](DevFightRules& t) {
        t.fillBelt();
        t.attack();
        t.c.fight.lockedGroups[facts::kPotionSpellGroupId] = t.c.fight.round + 1;
    };
    const struct {
        const char* what;
        Setup setup;
        Amf msg;
        const char* error;
    } rows[] = {
        {"attack during a fight", fighting, fightCommand("attackBot", {{"id", kMonsterId}}), "Вы уже в бою"},
        {"attack another during a fight", fighting, fightCommand("attackBot", {{"id", kMonsterId + 1}}),
         "Вы уже в бою"},
        {"attack a pack member during a fight", fighting, fightCommand("attackBot", {{"id", kWolfId}}),
         "Вы уже в бою"},
        {"attack a pack member from another location", elsewhere,
         fightCommand("attackBot", {{"id", kWolfId}}), "Противник не найден"},
        {"attack without an id", none, fightCommand("attackBot"), "Противник не найден"},
        {"attack with a text id", none, fightCommand("attackBot", {{"id", std::to_string(kMonsterId)}}),
         "Противник не найден"},
        {"attack with a fraction", none, fightCommand("attackBot", {{"id", kMonsterId + 0.5}}),
         "Противник не найден"},
        {"attack a roaming bot of another location", none,
         fightCommand("attackBot", {{"id", facts::kServerBotIdBase + 1}}), "Противник не найден"},
        {"attack from another location", elsewhere, fightCommand("attackBot", {{"id", kMonsterId}}),
         "Противник не найден"},
        {"attack the player", none, fightCommand("attackBot", {{"id", kFighterUid}}), "Противник не найден"},
        {"cast outside a fight", none, strikeCommand(), "Вы не в бою"},
        {"cast out of turn, with a bad spell too", monsterTurn,
         fightCommand("castSpell", {{"srcType", 2}, {"srcId", 9001}, {"targetId", kMonsterId}}),
         "Сейчас не ваш ход"},
        {"cast a text source type", fighting,
         fightCommand("castSpell", {{"srcType", "1"}, {"srcId", 9001}, {"targetId", kMonsterId}}),
         "Нет такого заклинания"},
        {"cast a text source id", fighting,
         fightCommand("castSpell", {{"srcType", 1}, {"srcId", "9001"}, {"targetId", kMonsterId}}),
         "Нет такого заклинания"},
        {"cast the monster's spell", fighting,
         fightCommand("castSpell", {{"srcType", 1}, {"srcId", 9010}, {"targetId", kMonsterId}}),
         "Нет такого заклинания"},
        {"cast from the bag, at a bad target too", fighting,
         fightCommand("castSpell", {{"srcType", 4}, {"srcId", 9001}, {"targetId", kFighterUid}}),
         "Нет такого заклинания"},
        {"cast at oneself", fighting, strikeCommand(Amf(kFighterUid)), "Неверная цель"},
        {"cast at a text target", fighting, strikeCommand(Amf(std::to_string(kMonsterId))), "Неверная цель"},
        {"cast without a target", fighting, fightCommand("castSpell", {{"srcType", 1}, {"srcId", 9001}}),
         "Неверная цель"},
        {"cast at another bot, its group locked too", locked, strikeCommand(Amf(kMonsterId + 1)),
         "Неверная цель"},
        {"cast a locked group, without mana too", lockedAndDry, strikeCommand(), "Заклинание ещё не готово"},
        {"cast without mana", dry, strikeCommand(), "Недостаточно маны"},
        {"stun with a text id", fighting,
         fightCommand("castSpell", {{"srcType", 1}, {"srcId", "9002"}, {"targetId", kMonsterId}}),
         "Нет такого заклинания"},
        {"stun again within its rounds", stunned, stunCommand(), "Заклинание ещё не готово"},
        {"stun without mana", stunDry, stunCommand(), "Недостаточно маны"},
        {"a potion the character does not have", fighting, potionCommand(), "Нет такого заклинания"},
        {"a potion key of no item", belted, potionCommand(Amf("1001-zz")), "Нет такого заклинания"},
        {"a potion without belt units", belted, potionCommand(Amf(kEmptyPotionKey)), "Нет такого заклинания"},
        {"a potion by a whole number", belted, potionCommand(Amf(facts::kPotionItemTpl)),
         "Нет такого заклинания"},
        {"a book spell by the belt", belted, potionCommand(Amf("9001")), "Нет такого заклинания"},
        {"a potion at the monster", belted, potionCommand(Amf(kPotionKey), Amf(kMonsterId)), "Неверная цель"},
        {"a potion in its locked group", potionLocked, potionCommand(), "Заклинание ещё не готово"},
        {"pass outside a fight", none, fightCommand("completeTurn"), "Вы не в бою"},
        {"pass out of turn", monsterTurn, fightCommand("completeTurn"), "Сейчас не ваш ход"},
        {"target the monster on the player's team", fighting,
         fightCommand("fightSetTarget", {{"persId", kMonsterId}, {"team", 1}}), "Нет такой цели"},
        {"target a stranger", fighting,
         fightCommand("fightSetTarget", {{"persId", kMonsterId + 1}, {"team", 2}}), "Нет такой цели"},
        {"target without a team", fighting, fightCommand("fightSetTarget", {{"persId", 0}}),
         "Нет такой цели"},
        {"target outside a fight", none, fightCommand("fightSetTarget", {{"persId", 0}, {"team", 2}}),
         "Вы не в бою"},
        {"observe the monster", fighting, fightCommand("fightSetObserve", {{"persId", kMonsterId}}),
         "Наблюдать не за кем"},
        {"observe oneself", fighting, fightCommand("fightSetObserve", {{"persId", kFighterUid}}),
         "Наблюдать не за кем"},
        {"observe without an id", fighting, fightCommand("fightSetObserve"), "Наблюдать не за кем"},
        {"observe outside a fight", none, fightCommand("fightSetObserve", {{"persId", 0}}), "Вы не в бою"},
        {"observe by a text", fighting, fightCommand("fightSetObserve", {{"persId", "0"}}),
         "Наблюдать не за кем"},
        {"change the graph point", fighting, fightCommand("fightChangePoint", {{"fightGraphLinkId", 1}}),
         "Недоступно в этом бою"},
        {"switch to the dragon", fighting, fightCommand("fightSwitchToDragon"), "У вас нет дракона"},
        {"summon the dragon", fighting, fightCommand("summonDragon"), "У вас нет дракона"},
        {"flee outside a fight", none, fightCommand("fightUnbind"), "Вы не в бою"},
        {"ready outside a fight", none, fightCommand("fightReady"), "Вы не в бою"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        c.fight = DevFight();
        c.areaId = facts::kStartAreaId;
        row.setup(*this);
        const auto before = snapshot();
        const CommandCall call = run(row.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(call.logLines.empty());
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(snapshot() == before) << "the refusal changed the character or the fight";
    }
}

TEST_F(DevFightRules, TheFightStateNamesBothFightersWithTheirStateWordsAndThePlayersSpell) {
    const struct {
        int botId;
        int botTplId;
        const char* title;
        int level;  // the template's, as the location and the panel show it
    } monsters[] = {{4, 1, "Болотный упырь", 1}, {5, 2, "Пепельный волк", 2}, {9, 3, "Каменный страж", 3}};
    for (const auto& monster : monsters) {
        SCOPED_TRACE(monster.title);
        c.fight = DevFight();
        const int serverId = facts::kServerBotIdBase + monster.botId;
        const CommandCall call = run(fightCommand("attackBot", {{"id", serverId}}));
        ASSERT_TRUE(call.ok) << call.error;
        ASSERT_EQ(test::eventNames(call), std::vector<std::string>{"fightState"});
        ASSERT_EQ(call.logLines.size(), 1u);
        EXPECT_EQ(call.logLines[0], "fight " + c.fight.id + " start 1001 vs " + std::to_string(serverId));
        EXPECT_FALSE(call.changed) << "a fight is not stored";
        const Amf& state = call.events[0];
        EXPECT_EQ(state.get("id").getKind(), AmfKind::String);
        EXPECT_EQ(state.get("id").toString(), c.fight.id);
        EXPECT_EQ(std::to_string(std::stoi(c.fight.id)), c.fight.id) << "a decimal text";
        EXPECT_EQ(state.get("title").toString(), std::string("Бой: ") + monster.title);
        EXPECT_EQ(state.get("areaId").toInt(), facts::kStartAreaId);
        EXPECT_EQ(state.get("level").toInt(), monster.level);
        EXPECT_EQ(state.get("closed").getKind(), AmfKind::False);
        EXPECT_EQ(state.get("pvp").getKind(), AmfKind::False);

        const Amf& me = state.get("persList").get("1001");
        const Amf& bot = state.get("persList").get(std::to_string(serverId));
        const struct {
            const Amf& entry;
            int id, team, level, hp, mp, maxMp, state;
            const char* nick;
            bool isBot, ready;
        } fighters[] = {
            {me, kFighterUid, 1, 1, 100, 50, 50, 100 | 100 << 7, "Боец", false, false},
            {bot, serverId, 2, monster.level, 60, 0, 0, 100, monster.title, true, true},
        };
        for (const auto& f : fighters) {
            EXPECT_EQ(f.entry.get("id").toInt(), f.id);
            EXPECT_EQ(f.entry.get("team").toInt(), f.team);
            EXPECT_EQ(f.entry.get("nick").toString(), f.nick);
            EXPECT_EQ(f.entry.get("level").toInt(), f.level);
            EXPECT_EQ(f.entry.get("hp").toInt(), f.hp);
            EXPECT_EQ(f.entry.get("maxHp").toInt(), f.hp);
            EXPECT_EQ(f.entry.get("mp").toInt(), f.mp);
            EXPECT_EQ(f.entry.get("maxMp").toInt(), f.maxMp);
            EXPECT_EQ(f.entry.get("state").toInt(), f.state);
            EXPECT_EQ(f.entry.get("dead").getKind(), AmfKind::Integer);
            EXPECT_EQ(f.entry.get("dead").toInt(), 0);
            EXPECT_EQ(f.entry.get("bot").toBool(), f.isBot);
            EXPECT_EQ(f.entry.get("ready").toBool(), f.ready);
        }
        EXPECT_EQ(bot.get("botTplId").toInt(), monster.botTplId);
        EXPECT_FALSE(me.hasKey("botTplId"));
        EXPECT_EQ(me.get("kind").toInt(), 1);
        EXPECT_EQ(me.get("gender").toInt(), 2);
        EXPECT_EQ(me.get("outward").get("hairColor").toInt(), 7);

        const Amf& self = state.get("persSelf");
        EXPECT_EQ(self.get("id").toInt(), kFighterUid);
        EXPECT_EQ(self.get("state").toInt(), 100 | 100 << 7);
        const Amf& source = self.get("spells").get("1").get("9001");
        EXPECT_EQ(source.get("srcType").toInt(), 1);
        EXPECT_EQ(source.get("srcId").toInt(), 9001);
        EXPECT_EQ(source.get("itemTplId").toInt(), 9001);
        EXPECT_EQ(source.get("cnt").getKind(), AmfKind::Integer);
        EXPECT_TRUE(self.get("spellCd").isArray() && self.get("spellCd").members().empty());
        // The stances' attack ids offered for the turn, each naming its stand.
        EXPECT_EQ(self.get("nextStands").members().size(), std::size(facts::kStanceAttacks));
        for (const facts::StanceAttackFact& stance : facts::kStanceAttacks)
            EXPECT_EQ(self.get("nextStands").get(std::to_string(stance.attackId)).toInt(), stance.standId);
        EXPECT_EQ(self.get("dmg").toInt(), 0);
        EXPECT_EQ(self.get("statKilledUsers").toInt(), 0);
        EXPECT_EQ(self.get("round").toInt(), 1);
        EXPECT_EQ(self.get("pairState").get("active").getKind(), AmfKind::True);
        EXPECT_EQ(self.get("pairState").get("remained").toInt(), 30);
        EXPECT_EQ(self.get("pairState").get("opp").dump(), bot.dump());
        // A new entry finds the fight as it stands.
        EXPECT_EQ(fightStateEvent(test::testSession(), c).dump(), state.dump());
    }
    // Fight ids count up.
    const std::string last = c.fight.id;
    c.fight = DevFight();
    attack();
    EXPECT_EQ(std::stoi(c.fight.id), std::stoi(last) + 1);
}

// Every monster placed on a location is fought there, with the values of its facts: the level
// its template shows, its health and blow; a pack member brings its whole pack.
TEST_F(DevFightRules, EveryPlacedMonsterIsFoughtOnItsLocationWithItsOwnValues) {
    for (const facts::RoamingBotFacts& placed : facts::kRoamingBots) {
        const int serverId = facts::kServerBotIdBase + placed.id;
        SCOPED_TRACE(facts::botTplTitle(placed.botTplId) + " on location " + std::to_string(placed.areaId));
        c.fight = DevFight();
        c.areaId = placed.areaId;
        const CommandCall call = run(fightCommand("attackBot", {{"id", serverId}}));
        ASSERT_TRUE(call.ok) << call.error;
        const facts::MonsterFightFacts values = facts::monsterFight(placed);
        const Amf& bot = call.events.at(0).get("persList").get(std::to_string(serverId));
        EXPECT_EQ(bot.get("level").toInt(), values.level);
        EXPECT_EQ(bot.get("hp").toInt(), values.hp);
        EXPECT_EQ(bot.get("maxHp").toInt(), values.hp);
        EXPECT_EQ(c.fight.monster().hit, values.hit);
        EXPECT_EQ(c.fight.exp, values.exp);
        EXPECT_EQ(c.fight.money, values.money);
        EXPECT_EQ(c.fight.areaId, placed.areaId);
        EXPECT_EQ(c.fight.monsters.size(),
                  values.kind == facts::MonsterFightKind::Pack ? std::size(facts::kPackMembers) : 1u);
    }
}

// The fight screen dresses a player's body from its entry's "parts" as the paper doll does.
TEST_F(DevFightRules, ThePlayersEntryCarriesTheItemsItWearsAndNoOther) {
    c.items = Amf(AmfKind::Array);
    const struct {
        const char* key;
        int tpl, slot, worn, bag;
    } items[] = {{"71", 1, facts::kSlotHand, 1, 0},   // the sword in the hand
                 {"72", 2, facts::kSlotBody, 1, 0},   // the jacket on the body
                 {"73", 3, facts::kSlotHead, 0, 1},   // a helmet with its slot named but lying in the bag
                 {"74", facts::kPotionItemTpl, 0, 0, 3}};
    for (const auto& i : items) {
        Amf& item = c.items[i.key];
        item["id"] = i.key;
        item["itemTplId"] = i.tpl;
        item["slot"] = i.slot;
        item["place"] = Amf(AmfKind::Array);
        if (i.worn != 0) item["place"]["slots"] = i.worn;
        if (i.bag != 0) item["place"]["bag"] = i.bag;
    }
    const Amf state = attack();
    const Amf& parts = state.get("persList").get("1001").get("parts");
    EXPECT_EQ(parts.members().size(), 2u);
    EXPECT_EQ(parts.get("1").toInt(), facts::kSlotHand);
    EXPECT_EQ(parts.get("2").toInt(), facts::kSlotBody);
    EXPECT_FALSE(state.get("persList").get(std::to_string(kMonsterId)).hasKey("parts"));
}

TEST_F(DevFightRules, ThreeStrikesKillTheMonsterWhileItBitesTwiceAndTheRewardsAreStoredOnce) {
    attack();
    ASSERT_TRUE(run(fightCommand("fightReady")).ok);
    EXPECT_TRUE(fightStateEvent(test::testSession(), c).get("persSelf").get("ready").toBool());
    const std::string id = c.fight.id;
    const struct {
        int round;
        int monsterHp;
        int playerHp;
        int playerMp;
        int lost;  // the monster's health the strike took: no more than it had left
        int dealt;
        std::vector<std::string> events;
    } rounds[] = {
        // The strike's 5 mana come back after the round.
        {1, 35, 90, 50, 25, 25, {"cast", "cast", "mana", "newRound", "attackNow"}},
        {2, 10, 80, 50, 25, 50, {"cast", "cast", "mana", "newRound", "attackNow"}},
        {3, 0, 80, 35, 10, 60, {"cast", "fightFinish", "userInfo", "fightResults", "userInfo"}},
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.round);
        const CommandCall call = run(strikeCommand());
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.replyFields.get("round").toInt(), r.round);
        ASSERT_EQ(test::eventNames(call), r.events);
        const bool last = r.monsterHp == 0;
        EXPECT_EQ(call.changed, last);

        const Amf& cast = call.events[0];
        EXPECT_EQ(cast.get("persId").toInt(), kFighterUid);
        EXPECT_EQ(cast.get("targetId").toInt(), kMonsterId);
        EXPECT_EQ(cast.get("itemTplId").toInt(), 9001);
        EXPECT_EQ(cast.get("mp").toInt(), -5);
        EXPECT_EQ(cast.get("dmg").toInt(), r.dealt);
        EXPECT_EQ(cast.hasKey("statKilledUsers"), last);
        ASSERT_EQ(cast.get("events").size(), 1);
        const Amf& damage = cast.get("events").get(0);
        EXPECT_EQ(damage.get("evt").toString(), "damage");
        EXPECT_EQ(damage.get("targetId").toInt(), kMonsterId);
        EXPECT_EQ(damage.get("hp").toInt(), -r.lost);
        EXPECT_EQ(damage.hasKey("death"), last);

        std::string line = "fight " + id + " round " + std::to_string(r.round) + ": 1001 strikes 100004 for " +
                           std::to_string(r.lost) + " (hp " + std::to_string(r.monsterHp) + ")";
        if (!last) {
            const Amf& bite = call.events[1];
            EXPECT_EQ(bite.get("persId").toInt(), kMonsterId);
            EXPECT_EQ(bite.get("targetId").toInt(), kFighterUid);
            EXPECT_EQ(bite.get("itemTplId").toInt(), 9010);
            const Amf& hit = bite.get("events").get(0);
            EXPECT_EQ(hit.get("targetId").toInt(), kFighterUid);
            EXPECT_EQ(hit.get("hp").toInt(), -10);
            EXPECT_FALSE(hit.hasKey("death"));
            const Amf& mana = call.events[2];
            EXPECT_EQ(mana.get("targetId").toInt(), kFighterUid);
            EXPECT_EQ(mana.get("mp").toInt(), 5);
            EXPECT_EQ(call.events[3].get("persId").toInt(), kFighterUid);
            EXPECT_EQ(call.events[3].get("round").toInt(), r.round + 1);
            const Amf& turn = call.events[4];
            EXPECT_EQ(turn.get("persId").toInt(), kFighterUid);
            EXPECT_EQ(turn.get("remained").toInt(), 30);
            EXPECT_EQ(turn.get("hp").toInt(), r.playerHp);
            EXPECT_EQ(turn.get("mp").toInt(), r.playerMp);
            EXPECT_TRUE(turn.get("nextStands").isArray());
            line += ", 100004 bites 1001 for 10 (hp " + std::to_string(r.playerHp) + ")";
            EXPECT_EQ(call.logLines, std::vector<std::string>{line});
            EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("round").toInt(), r.round + 1);
            EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("hp").toInt(), r.playerHp);
            continue;
        }
        EXPECT_EQ(cast.get("statKilledUsers").toInt(), 1);
        EXPECT_EQ(call.events[1].get("winnerTeam").toInt(), 1);
        // The health the fight left, with the finish.
        EXPECT_FALSE(call.events[2].hasKey("exp"));
        EXPECT_LT(call.events[2].get("hpT0").toDouble(), call.events[2].get("hpT1").toDouble());
        const Amf& results = call.events[3];
        EXPECT_EQ(results.get("fightId").toString(), id);
        EXPECT_EQ(results.get("fightTitle").toString(), "Бой: Болотный упырь");
        EXPECT_EQ(results.get("finish").getKind(), AmfKind::True);
        EXPECT_EQ(results.get("areaId").toInt(), facts::kStartAreaId);
        EXPECT_EQ(results.get("winnerTeam").toInt(), 1);
        EXPECT_EQ(results.get("team").toInt(), 1);
        EXPECT_EQ(results.get("dmg").toInt(), 60) << "the monster's whole health, no more";
        EXPECT_EQ(results.get("killCnt").toInt(), 1);
        EXPECT_EQ(results.get("exp").toInt(), 20);
        EXPECT_EQ(results.get("money").toInt(), 15);
        EXPECT_EQ(results.get("eliminatedBots").get("1").toInt(), 1);
        const Amf& info = call.events[4];
        EXPECT_EQ(info.get("exp").toInt(), 20);
        EXPECT_EQ(info.get("money").get("1").toInt(), 1015);
        EXPECT_EQ(info.get("money").get("2").toInt(), 10);
        EXPECT_EQ(call.logLines, (std::vector<std::string>{line, "fight " + id + " finish winner 1"}));
    }
    EXPECT_FALSE(c.fight.active());
    EXPECT_EQ(c.exp, 20);
    EXPECT_EQ(c.gameMoney, 1015);
    // The dead monster is not struck again, nor are its rewards paid twice.
    const CommandCall again = run(strikeCommand());
    EXPECT_EQ(again.error, "Вы не в бою");
    EXPECT_EQ(c.exp, 20);
    EXPECT_EQ(c.gameMoney, 1015);
}

TEST_F(DevFightRules, FleeingEndsTheFightAndStoresOnlyTheHealthItLeft) {
    attack();
    ASSERT_TRUE(run(strikeCommand()).ok);
    // As stored before, with the 90 points the monster's bite left.
    Character expected = c;
    setHealth(expected, 90, 100.0);
    const std::string id = c.fight.id;
    const CommandCall call = run(fightCommand("fightUnbind"));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    ASSERT_EQ(test::eventNames(call), (std::vector<std::string>{"fightFinish", "userInfo", "fightResults"}));
    EXPECT_EQ(call.events[0].get("winnerTeam").toInt(), 2);
    const Amf& results = call.events[2];
    EXPECT_EQ(results.get("fightId").toString(), id);
    EXPECT_EQ(results.get("finish").getKind(), AmfKind::False);
    EXPECT_EQ(results.get("winnerTeam").toInt(), 2);
    EXPECT_EQ(results.get("team").toInt(), 1);
    EXPECT_EQ(results.get("dmg").toInt(), 25);
    EXPECT_EQ(results.get("killCnt").toInt(), 0);
    for (const char* reward : {"exp", "money", "eliminatedBots"})
        EXPECT_FALSE(results.hasKey(reward)) << reward;
    EXPECT_EQ(call.logLines, std::vector<std::string>{"fight " + id + " finish winner 2"});
    EXPECT_FALSE(c.fight.active());
    EXPECT_TRUE(test::storedCharacter(c) == test::storedCharacter(expected));
    // A new attack starts a new fight with the health left and a full monster.
    const Amf state = attack();
    EXPECT_NE(c.fight.id, id);
    EXPECT_EQ(state.get("persSelf").get("hp").toInt(), 90);
    EXPECT_EQ(state.get("persList").get("100004").get("hp").toInt(), 60);
}

TEST_F(DevFightRules, TheStunSkipsTheMonstersAnswerAndIsDroppedBeforeTheNextRound) {
    attack();
    const std::string id = c.fight.id;
    const CommandCall call = run(stunCommand());
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(call.replyFields.get("round").toInt(), 1);
    ASSERT_EQ(test::eventNames(call),
              (std::vector<std::string>{"cast", "effDrop", "mana", "newRound", "attackNow"}));
    const Amf& cast = call.events[0];
    EXPECT_EQ(cast.get("itemTplId").toInt(), facts::kStunSpell.itemTplId);
    EXPECT_EQ(cast.get("mp").toInt(), -facts::kStunSpell.mana);
    ASSERT_EQ(cast.get("events").size(), 2);
    EXPECT_EQ(cast.get("events").get(0).get("evt").toString(), "damage");
    EXPECT_EQ(cast.get("events").get(0).get("hp").toInt(), -facts::kStunSpell.damage);
    const Amf& stun = cast.get("events").get(1);
    EXPECT_EQ(stun.get("evt").toString(), "effAdd");
    EXPECT_EQ(stun.get("targetId").toInt(), kMonsterId);
    EXPECT_EQ(stun.get("type").toString(), "stuns");
    EXPECT_EQ(stun.get("itemTplId").toInt(), facts::kStunSpell.itemTplId);
    EXPECT_EQ(stun.get("dropRound").toInt(), 2);
    const Amf& drop = call.events[1];
    EXPECT_EQ(drop.get("id").toInt(), stun.get("id").toInt());
    EXPECT_EQ(drop.get("targetId").toInt(), kMonsterId);
    EXPECT_EQ(call.events[2].get("mp").toInt(), 5);
    EXPECT_EQ(call.events[3].get("round").toInt(), 2);
    EXPECT_EQ(call.events[4].get("hp").toInt(), 100) << "the stunned monster did not bite";
    EXPECT_EQ(call.events[4].get("mp").toInt(), 45);
    EXPECT_EQ(call.logLines, std::vector<std::string>{"fight " + id +
                                                      " round 1: 1001 stuns 100004 for 5 (hp 55), "
                                                      "100004 is stunned"});
    EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("spellCd").get("2").toInt(), 4);

    // Within its three rounds the stun is refused; the strike is answered by a bite again.
    EXPECT_EQ(run(stunCommand()).error, "Заклинание ещё не готово");
    const CommandCall strike = run(strikeCommand());
    ASSERT_TRUE(strike.ok) << strike.error;
    ASSERT_EQ(test::eventNames(strike),
              (std::vector<std::string>{"cast", "cast", "mana", "newRound", "attackNow"}));
    EXPECT_EQ(strike.events[4].get("hp").toInt(), 90);
    EXPECT_EQ(run(stunCommand()).error, "Заклинание ещё не готово");
    ASSERT_TRUE(run(strikeCommand()).ok);
    ASSERT_EQ(c.fight.round, 4);
    EXPECT_TRUE(run(stunCommand()).ok) << "free again in round 4";
}

TEST_F(DevFightRules, APotionHealsUpToTheMaximumItsBeltCountFallsAndItsPlacesFollowTheFinish) {
    fillBelt();
    const Amf state = attack();
    const Amf& belt = state.get("persSelf").get("spells").get(std::to_string(facts::kSpellSrcBelt));
    ASSERT_EQ(belt.members().size(), 1u) << "only potions with belt units";
    EXPECT_EQ(belt.get(kPotionKey).get("itemTplId").toInt(), facts::kPotionItemTpl);
    EXPECT_EQ(belt.get(kPotionKey).get("cnt").toInt(), 3);
    EXPECT_TRUE(state.get("persSelf").get("spells").get("1").hasKey("9002"));

    const std::string id = c.fight.id;
    const struct {
        int hpBefore;
        int healed;
        int hpAfter;  // after the monster's bite
        int unitsLeft;
    } drinks[] = {{50, 30, 70, 2}, {95, 5, 90, 1}};
    for (const auto& d : drinks) {
        SCOPED_TRACE(d.hpBefore);
        c.fight.player.hp = d.hpBefore;
        const CommandCall call = run(potionCommand());
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(call.replyFields.get("cnt").toInt(), -1);
        ASSERT_EQ(test::eventNames(call), (std::vector<std::string>{"cast", "cast", "newRound", "attackNow"}));
        const Amf& drink = call.events[0];
        EXPECT_EQ(drink.get("persId").toInt(), kFighterUid);
        EXPECT_EQ(drink.get("targetId").toInt(), kFighterUid);
        EXPECT_EQ(drink.get("itemTplId").toInt(), facts::kPotionItemTpl);
        const Amf& heal = drink.get("events").get(0);
        EXPECT_EQ(heal.get("evt").toString(), "heal");
        EXPECT_EQ(heal.get("targetId").toInt(), kFighterUid);
        EXPECT_EQ(heal.get("hp").toInt(), d.healed);
        EXPECT_EQ(call.events[3].get("hp").toInt(), d.hpAfter);
        EXPECT_EQ(beltUnits(kPotionKey), d.unitsLeft);
    }
    EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("spells").get("5").get(kPotionKey).get("cnt").toInt(),
              1);

    // Fleeing ends the fight; the potion's stored places follow the results.
    const CommandCall flee = run(fightCommand("fightUnbind"));
    ASSERT_TRUE(flee.ok) << flee.error;
    ASSERT_EQ(test::eventNames(flee),
              (std::vector<std::string>{"fightFinish", "userInfo", "fightResults", "itemInfo"}));
    const Amf& info = flee.events[3];
    EXPECT_EQ(info.get("id").toString(), kPotionKey);
    EXPECT_EQ(info.get("place").get("belt").toInt(), 1);
    EXPECT_EQ(info.get("place").get("bag").toInt(), 1);
    EXPECT_EQ(beltUnits(kPotionKey), 1);
    EXPECT_EQ(beltUnits(kEmptyPotionKey), 0);
}

TEST_F(DevFightRules, PassingTenTimesLetsTheMonsterWinWithoutRewards) {
    attack();
    const std::string id = c.fight.id;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const CommandCall call = run(fightCommand("completeTurn"));
        ASSERT_TRUE(call.ok) << call.error;
        const std::string pass = "fight " + id + " round " + std::to_string(round) +
                                 ": 1001 passes, 100004 bites 1001 for 10 (hp " +
                                 std::to_string(100 - 10 * round) + ")";
        if (round < 10) {
            EXPECT_EQ(test::eventNames(call), (std::vector<std::string>{"cast", "newRound", "attackNow"}));
            EXPECT_EQ(call.logLines, std::vector<std::string>{pass});
            continue;
        }
        ASSERT_EQ(test::eventNames(call),
                  (std::vector<std::string>{"cast", "fightFinish", "userInfo", "fightResults"}));
        EXPECT_TRUE(call.events[0].get("events").get(0).get("death").toBool());
        EXPECT_EQ(call.events[1].get("winnerTeam").toInt(), 2);
        const Amf& results = call.events[3];
        EXPECT_EQ(results.get("finish").getKind(), AmfKind::True);
        EXPECT_EQ(results.get("winnerTeam").toInt(), 2);
        for (const char* reward : {"exp", "money", "eliminatedBots"})
            EXPECT_FALSE(results.hasKey(reward)) << reward;
        EXPECT_EQ(call.logLines, (std::vector<std::string>{pass, "fight " + id + " finish winner 2"}));
    }
    EXPECT_FALSE(c.fight.active());
    EXPECT_EQ(c.exp, 0);
    EXPECT_EQ(c.gameMoney, 1000);
}

TEST_F(DevFightRules, TargetsObservingAndTheSeaRequestsAreAnswered) {
    attack();
    // A dropped target is the reply alone; a fighter of its team follows as "trgNew".
    const CommandCall dropped = run(fightCommand("fightSetTarget", {{"persId", 0}, {"team", 2}}));
    EXPECT_TRUE(dropped.ok) << dropped.error;
    EXPECT_TRUE(dropped.events.empty());
    const CommandCall target = run(fightCommand("fightSetTarget", {{"persId", kMonsterId}, {"team", 2}}));
    ASSERT_TRUE(target.ok) << target.error;
    ASSERT_EQ(test::eventNames(target), std::vector<std::string>{"trgNew"});
    EXPECT_EQ(target.events[0].get("persId").toInt(), kMonsterId);
    EXPECT_EQ(target.events[0].get("id").toInt(), kMonsterId);
    EXPECT_EQ(target.events[0].get("team").toInt(), 2);
    EXPECT_EQ(target.events[0].get("hp").toInt(), 60);
    const CommandCall self = run(fightCommand("fightSetTarget", {{"persId", kFighterUid}, {"team", 1}}));
    ASSERT_TRUE(self.ok) << self.error;
    EXPECT_EQ(self.events[0].get("nick").toString(), "Боец");

    const CommandCall observe = run(fightCommand("fightSetObserve", {{"persId", 0}}));
    ASSERT_TRUE(observe.ok) << observe.error;
    EXPECT_EQ(observe.replyFields.get("persId").getKind(), AmfKind::Integer);
    EXPECT_EQ(observe.replyFields.get("persId").toInt(), 0);

    for (const char* name :
         {"seaFightRecommend", "seaFightRepair", "seaFightSetFire", "seaFightSetShield", "seaFightSetTurn"}) {
        SCOPED_TRACE(name);
        const CommandCall call = run(fightCommand(name, {{"part", 1}}));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Вы не участвуете в морском бою");
    }
    EXPECT_TRUE(c.fight.active());
    EXPECT_EQ(c.fight.round, 1);
}

TEST_F(DevFightRules, ThePlayerRegainsManaUpToItsMaximumAfterEachRound) {
    const struct {
        int mpBefore;  // before passing
        int regained;  // 0: no "mana" event
    } rows[] = {{30, 5}, {46, 4}, {49, 1}, {50, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mpBefore);
        c.fight = DevFight();
        attack();
        c.fight.player.mp = row.mpBefore;
        const CommandCall call = run(fightCommand("completeTurn"));
        ASSERT_TRUE(call.ok) << call.error;
        std::vector<std::string> names = {"cast", "newRound", "attackNow"};
        if (row.regained > 0) names.insert(names.begin() + 1, "mana");
        ASSERT_EQ(test::eventNames(call), names);
        if (row.regained > 0) {
            EXPECT_EQ(call.events[1].get("targetId").toInt(), kFighterUid);
            EXPECT_EQ(call.events[1].get("mp").toInt(), row.regained);
        }
        EXPECT_EQ(call.events.back().get("mp").toInt(), row.mpBefore + row.regained);
        EXPECT_EQ(c.fight.player.mp, row.mpBefore + row.regained);
    }
}

TEST_F(DevFightRules, ThePackIsFoughtMemberByMemberFromTheAttackedOneInTheFactsOrder) {
    // Any member starts the pack fight; the attacked one is faced first, the others wait in the
    // facts' order.
    const struct {
        int attacked;
        const char* title;
        std::vector<int> order;
    } starts[] = {{kWolfId, "Серый волк", {kWolfId, kSheWolfId, kBearId}},
                  {kSheWolfId, "Волчица", {kSheWolfId, kWolfId, kBearId}},
                  {kBearId, "Медведь", {kBearId, kWolfId, kSheWolfId}}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.title);
        c.fight = DevFight();
        setHealth(c, facts::kMaxHp, 100.0);  // each start at full health
        const Amf state = attack(start.attacked);
        EXPECT_EQ(state.get("title").toString(), std::string("Бой: ") + start.title);
        const Amf& list = state.get("persList");
        EXPECT_EQ(list.members().size(), 4u);
        for (const facts::PackMemberFacts& member : facts::kPackMembers) {
            const Amf& entry = list.get(
                std::to_string(facts::kServerBotIdBase + facts::packRoamingBot(member.botTplId)->id));
            EXPECT_EQ(entry.get("team").toInt(), 2) << member.title;
            EXPECT_EQ(entry.get("nick").toString(), member.title);
            EXPECT_EQ(entry.get("hp").toInt(), member.hp);
            EXPECT_EQ(entry.get("level").toInt(), 1);
            EXPECT_EQ(entry.get("botTplId").toInt(), member.botTplId);
        }
        EXPECT_EQ(state.get("persSelf").get("pairState").get("opp").get("id").toInt(), start.attacked);
        std::vector<int> faced = {c.fight.monster().id};
        // Each member falls to strikes; the next steps in.
        for (int guard = 0; guard < 20 && c.fight.active(); ++guard) {
            const CommandCall call = run(strikeCommand(Amf(c.fight.monster().id)));
            ASSERT_TRUE(call.ok) << call.error;
            if (c.fight.active() && c.fight.monster().id != faced.back())
                faced.push_back(c.fight.monster().id);
        }
        EXPECT_EQ(faced, start.order);
        EXPECT_FALSE(c.fight.active());
    }
}

TEST_F(DevFightRules, APackFightsRoundsCarryStateWordsAndThePairChangeAfterTheTurn) {
    attack(kWolfId);
    const std::string id = c.fight.id;
    struct Round {
        std::vector<std::string> events;
        std::map<int, int> states;  // the waiting members' state words
        int nextOpponent;           // the "pairChange" "oppId"; 0 none
        int playerHp;
    };
    // The wolf (50) falls to two strikes, the she-wolf (40) to two, the bear (80) to four; each
    // bites while it lives.
    const std::vector<std::string> answered = {"cast",          "cast",     "mana",
                                               "persListState", "newRound", "attackNow"};
    const std::vector<std::string> killed = {"cast",      "mana",   "persListState", "newRound",
                                             "attackNow", "oppNew", "pairChange"};
    const Round rounds[] = {
        {answered, {{kSheWolfId, 100}, {kBearId, 100}}, 0, 92},
        {killed, {{kSheWolfId, 100}, {kBearId, 100}}, kSheWolfId, 92},
        {answered, {{kBearId, 100}}, 0, 86},
        {killed, {{kBearId, 100}}, kBearId, 86},
        {{"cast", "cast", "mana", "newRound", "attackNow"}, {}, 0, 74},
        {{"cast", "cast", "mana", "newRound", "attackNow"}, {}, 0, 62},
        {{"cast", "cast", "mana", "newRound", "attackNow"}, {}, 0, 50},
    };
    for (std::size_t i = 0; i < std::size(rounds); ++i) {
        SCOPED_TRACE(i + 1);
        const Round& r = rounds[i];
        const CommandCall call = run(strikeCommand(Amf(c.fight.monster().id)));
        ASSERT_TRUE(call.ok) << call.error;
        ASSERT_EQ(test::eventNames(call), r.events);
        EXPECT_FALSE(call.changed);
        for (const Amf& e : call.events) {
            const std::string name = e.get("evt").toString();
            if (name == "persListState") {
                std::map<int, int> states;
                for (const auto& [key, word] : e.members())
                    if (key != "evt") states[std::stoi(key)] = word.toInt();
                EXPECT_EQ(states, r.states);
            } else if (name == "mana") {
                EXPECT_EQ(e.get("mp").toInt(), 5);
            } else if (name == "attackNow") {
                EXPECT_EQ(e.get("hp").toInt(), r.playerHp);
                EXPECT_EQ(e.get("mp").toInt(), 50);
            } else if (name == "oppNew") {
                EXPECT_EQ(e.get("persId").toInt(), kFighterUid);
                EXPECT_EQ(e.get("id").toInt(), r.nextOpponent);
                EXPECT_EQ(e.get("team").toInt(), 2);
                EXPECT_EQ(e.get("nick").toString(), facts::botTplTitle(e.get("botTplId").toInt()));
            } else if (name == "pairChange") {
                EXPECT_EQ(e.get("oppId").toInt(), r.nextOpponent);
                EXPECT_EQ(e.members().size(), 2u) << "the event's name and the new opponent";
            }
        }
        if (r.nextOpponent != 0) {
            EXPECT_EQ(c.fight.monster().id, r.nextOpponent);
            EXPECT_NE(call.logLines.back().find(std::to_string(r.nextOpponent) + " steps in"),
                      std::string::npos)
                << call.logLines.back();
        }
    }
    // The bear's last strike ends the fight: three kills, the pack's rewards, stored once.
    const CommandCall last = run(strikeCommand(Amf(kBearId)));
    ASSERT_TRUE(last.ok) << last.error;
    // The drop (a stack of skins and a fang) and the bear's injury are told before the results.
    ASSERT_EQ(test::eventNames(last), (std::vector<std::string>{"cast", "fightFinish", "userInfo", "itemInfo",
                                                                "itemInfo", "addBuff", "fightResults", "userInfo"}));
    EXPECT_TRUE(last.changed);
    const Amf& results = last.events[6];
    EXPECT_EQ(results.get("fightId").toString(), id);
    EXPECT_EQ(results.get("fightTitle").toString(), "Бой: Серый волк");
    EXPECT_EQ(results.get("winnerTeam").toInt(), 1);
    EXPECT_EQ(results.get("killCnt").toInt(), 3);
    EXPECT_EQ(results.get("exp").toInt(), facts::kPackExp);
    EXPECT_EQ(results.get("money").toInt(), facts::kPackMoney);
    const Amf& eliminated = results.get("eliminatedBots");
    EXPECT_EQ(eliminated.members().size(), 3u);
    for (const facts::PackMemberFacts& member : facts::kPackMembers)
        EXPECT_EQ(eliminated.get(std::to_string(member.botTplId)).toInt(), 1) << member.title;
    EXPECT_EQ(c.exp, 120);
    EXPECT_EQ(c.gameMoney, 1035);
    EXPECT_EQ(run(strikeCommand(Amf(kBearId))).error, "Вы не в бою");
    EXPECT_EQ(c.exp, 120);
    EXPECT_EQ(c.gameMoney, 1035);
}

TEST_F(DevFightRules, APackMemberThatWaitsCanBeObservedAndTheOthersAreRefused) {
    attack(kWolfId);
    // The wolf falls; the she-wolf is faced, the bear waits.
    ASSERT_TRUE(run(strikeCommand(Amf(kWolfId))).ok);
    ASSERT_TRUE(run(strikeCommand(Amf(kWolfId))).ok);
    ASSERT_EQ(c.fight.monster().id, kSheWolfId);
    const struct {
        int persId;
        const char* error;                            // null: answered
    } rows[] = {{kWolfId, "Наблюдать не за кем"},     // dead
                {kSheWolfId, "Наблюдать не за кем"},  // one's own opponent
                {kMonsterId, "Наблюдать не за кем"},  // in no fight here
                {kBearId, nullptr},
                {0, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.persId);
        const CommandCall call = run(fightCommand("fightSetObserve", {{"persId", row.persId}}));
        if (row.error) {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, row.error);
            EXPECT_TRUE(call.events.empty());
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.replyFields.get("persId").toInt(), row.persId);
        if (row.persId == 0) {
            EXPECT_TRUE(call.events.empty());
            EXPECT_FALSE(fightStateEvent(test::testSession(), c).get("persSelf").get("pairState").hasKey("obs"));
            continue;
        }
        ASSERT_EQ(test::eventNames(call), std::vector<std::string>{"obsNew"});
        EXPECT_EQ(call.events[0].get("id").toInt(), kBearId);
        EXPECT_EQ(call.events[0].get("nick").toString(), "Медведь");
        EXPECT_EQ(call.events[0].get("hp").toInt(), 80);
        EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("pairState").get("obs").get("id").toInt(), kBearId);
    }
}

/// The effects of a fighter's entry by id: template and type ("-" for a missing template).
std::map<int, std::pair<std::string, std::string>> entryEffects(const Amf& entry) {
    std::map<int, std::pair<std::string, std::string>> out;
    for (const auto& [key, effect] : entry.get("effects").members())
        out[effect.get("id").toInt()] = {
            effect.hasKey("itemTplId") ? std::to_string(effect.get("itemTplId").toInt()) : "-",
            effect.get("type").toString() + "@" + std::to_string(effect.get("targetId").toInt())};
    return out;
}

TEST_F(DevFightRules, TheBearCarriesItsTwoStartingEffectsInEveryEntryAndNoneComesFromTheClient) {
    const Amf state = attack(kWolfId);
    const std::string bearAt = "@" + std::to_string(kBearId);
    const std::map<int, std::pair<std::string, std::string>> bear = {{1, {"9120", "stoneSkin" + bearAt}},
                                                                     {2, {"-", "thickHide" + bearAt}}};
    const Amf& list = state.get("persList");
    EXPECT_EQ(entryEffects(list.get(std::to_string(kBearId))), bear);
    for (const int id : {kWolfId, kSheWolfId, kFighterUid}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(list.get(std::to_string(id)).hasKey("effects"));
    }
    EXPECT_FALSE(state.get("persSelf").get("pairState").get("opp").hasKey("effects"));

    // The target and the observed record carry them too; effects the client sends along change
    // nothing.
    Amf forged(AmfKind::Array);
    forged["1"]["id"] = 1;
    forged["1"]["itemTplId"] = facts::kStunSpell.itemTplId;
    forged["1"]["type"] = facts::kStunEffectType;
    const struct {
        const char* what;
        Amf msg;
        const char* event;
    } rows[] = {
        {"target", fightCommand("fightSetTarget", {{"persId", kBearId}, {"team", 2}, {"effects", forged}}),
         "trgNew"},
        {"observed", fightCommand("fightSetObserve", {{"persId", kBearId}, {"effects", forged}}), "obsNew"},
        {"she-wolf as target",
         fightCommand("fightSetTarget", {{"persId", kSheWolfId}, {"team", 2}, {"effects", forged}}),
         "trgNew"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CommandCall call = run(row.msg);
        ASSERT_TRUE(call.ok) << call.error;
        ASSERT_EQ(test::eventNames(call), std::vector<std::string>{row.event});
        if (call.events[0].get("id").toInt() == kBearId)
            EXPECT_EQ(entryEffects(call.events[0]), bear);
        else
            EXPECT_FALSE(call.events[0].hasKey("effects"));
    }
    EXPECT_EQ(entryEffects(fightStateEvent(test::testSession(), c).get("persSelf").get("pairState").get("obs")), bear);

    // The stun on the wolf takes the next effect id; the bear keeps its own.
    const CommandCall stun = run(fightCommand(
        "castSpell",
        {{"srcType", facts::kSpellSrcBook}, {"srcId", facts::kStunSpell.itemTplId}, {"targetId", kWolfId}}));
    ASSERT_TRUE(stun.ok) << stun.error;
    EXPECT_EQ(stun.events[0].get("events").get(1).get("id").toInt(), 3);
    EXPECT_EQ(entryEffects(fightStateEvent(test::testSession(), c).get("persList").get(std::to_string(kBearId))), bear);
}

TEST_F(DevFightRules, ThePlayersDeathInAPackFightLetsThePackWinWithoutRewards) {
    attack(kBearId);
    c.fight.player.hp = 12;
    const CommandCall call = run(fightCommand("completeTurn"));
    ASSERT_TRUE(call.ok) << call.error;
    ASSERT_EQ(test::eventNames(call), (std::vector<std::string>{"cast", "fightFinish", "userInfo", "fightResults"}));
    EXPECT_EQ(call.events[1].get("winnerTeam").toInt(), 2);
    EXPECT_EQ(call.events[3].get("killCnt").toInt(), 0);
    for (const char* reward : {"exp", "money", "eliminatedBots"})
        EXPECT_FALSE(call.events[3].hasKey(reward)) << reward;
    EXPECT_EQ(c.exp, 0);
    EXPECT_FALSE(c.fight.active());
}

}  // namespace
}  // namespace qm::devserver

namespace qm::devserver {
namespace {

constexpr int kTrollId = devcontent::kServerBotIdBase + 13;  // roaming bot 13 of the first location

class DevFightGraph : public DevFightRules {};

TEST_F(DevFightGraph, TheTrollsFightMovesAlongItsGraphAndRefusesEveryOtherWay) {
    const Amf state = attack(kTrollId);
    EXPECT_EQ(state.get("persSelf").get("fightGraphPointId").toInt(), devcontent::kTrollStartPoint);
    EXPECT_TRUE(state.get("vars").isUndefined());
    const struct {
        const char* name;
        Amf link;
        bool ok;
        int pointAfter;
    } moves[] = {
        {"a link from elsewhere", Amf(3), false, 1},
        {"an unknown link", Amf(9), false, 1},
        {"a text", Amf("2"), false, 1},
        {"a fraction", Amf(2.5), false, 1},
        {"to the wall", Amf(2), true, 3},
        {"no way on from the wall", Amf(3), false, 3},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        const auto before = snapshot();
        const CommandCall call = run(fightCommand("fightChangePoint", {{"fightGraphLinkId", m.link}}));
        EXPECT_EQ(call.ok, m.ok);
        if (!m.ok) {
            EXPECT_EQ(call.error, "Туда нельзя перейти");
            EXPECT_EQ(snapshot(), before);
        }
        EXPECT_EQ(c.fight.graphPoint, m.pointAfter);
        EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("fightGraphPointId").toInt(), m.pointAfter);
    }
}

TEST_F(DevFightGraph, ThePackFightNamesItsTutorialAndHasNoGraph) {
    // Only on runs that show the tutorials.
    EXPECT_FALSE(attack(kWolfId).hasKey("vars"));
    setPackTutorialNamed(test::testSession(), true);
    const Amf state = fightStateEvent(test::testSession(), c);
    EXPECT_EQ(state.get("vars").get(devcontent::kPackTutorialName).toInt(), 1);
    EXPECT_FALSE(state.get("persSelf").hasKey("fightGraphPointId"));
    const CommandCall call = run(fightCommand("fightChangePoint", {{"fightGraphLinkId", 1}}));
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, "Недоступно в этом бою");
}

}  // namespace
}  // namespace qm::devserver
