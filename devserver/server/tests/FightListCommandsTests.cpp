/*
 * Checks how the fights of a location are listed and joined, by running the "fightList" and
 * "attack" commands on characters built in the test. Some tests use one character on its own; the
 * last uses a world of five, where a successful command can also change the others. Successful
 * joins are carried back into the caller's character, so a later call meets the state the earlier
 * one left. In the world test the order of calls matters: the fights must be running before the
 * list is asked for, and one is left before it is asked for again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

#include <algorithm>
#include <map>

namespace qm::devserver {
namespace {

// Only the location is set on the character, so the answer depends on nothing else the test chose.
// The check inside is EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
core::Amf fightsIn(int areaId) {
    Character character;
    character.areaId = areaId;
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("fightList");
    const CommandCall call = test::runGameCommand(character, msg, 0.0);
    EXPECT_TRUE(call.ok);
    return call.replyFields.get("fights");
}

// The reply has two shapes. The first location's fights are members keyed by fight id, so its size
// by position is 0 although it holds four. The second location's single fight sits at position 0
// and its id is read from the entry.
TEST(FightListCommand, AnswersTheLocationsFightsInTheirWrittenForm) {
    const core::Amf first = fightsIn(devcontent::kStartAreaId);
    ASSERT_TRUE(first.isArray());
    EXPECT_EQ(first.size(), 0);  // an object: members only
    std::vector<std::string> keys;
    for (const auto& entry : first.members()) keys.push_back(entry.first);
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_TRUE(first.hasKey("2") && first.hasKey("10"));
    const core::Amf& bots = first.get("2");
    EXPECT_FALSE(bots.get("pvp").toBool());
    // Side 1 of this hunt is the monsters' side. Its five members are the five opponents that a
    // character joining without naming a side meets in the join test.
    int team1 = 0;
    for (const auto& member : bots.get("persList").members())
        if (member.second.get("team").toInt() == 1) ++team1;
    EXPECT_EQ(team1, 5);
    EXPECT_TRUE(first.get("10").get("pvp").toBool());
    EXPECT_GT(first.get("12").get("assaultId").toInt(), 0);

    const core::Amf second = fightsIn(devcontent::kSecondFightAreaId);
    ASSERT_EQ(second.size(), 1);  // an array by position
    EXPECT_EQ(second.get(0).get("id").toString(), "20");

    // A location without fights still answers with an array, empty both by position and by member,
    // and not with a missing value.
    const core::Amf none = fightsIn(999);
    EXPECT_TRUE(none.isArray());
    EXPECT_EQ(none.size(), 0);
    EXPECT_TRUE(none.members().empty());
}

// An assaultId of 0 means none, and the key is then left out of the message. On success the
// caller's character becomes the one the call ended with, so its fight can be read and a second
// call starts inside it; on a refusal nothing is assigned here.
CommandCall attackListed(Character& character, const std::string& fightId, int team, int assaultId = 0) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("attack");
    msg["fightId"] = fightId;
    msg["team"] = team;
    if (assaultId != 0) msg["assaultId"] = assaultId;
    CommandCall call = test::runGameCommand(character, msg, 100.0);
    if (call.ok) character = call.character;
    return call;
}

/// The fighters of the fight state the call sent, by nick, with their teams.
std::vector<std::pair<std::string, int>> fighters(const CommandCall& call) {
    // A vector of pairs keeps fighters that share a nick, which a map would merge, and the callers
    // compare its size. Without a fightState event it stays empty.
    std::vector<std::pair<std::string, int>> out;
    for (const core::Amf& e : call.events)
        if (e.get("evt").toString() == "fightState")
            for (const auto& [id, entry] : e.get("persList").members())
                out.emplace_back(entry.get("nick").toString(), entry.get("team").toInt());
    return out;
}

TEST(FightListCommand, EveryOpenListedFightCanBeJoinedAndTheClosedOnesAndOthersCannot) {
    struct Case {
        const char* name;
        const char* fightId;
        int areaId;
        int team;
        const char* error;  // empty: joined
        int opponents;
    };
    // Fight "2" is joined from both sides: with no side given the character meets the 5 monsters,
    // and on side 1 it stands with them against the 1 player. A closed fight, a fight of another
    // location and an unknown id share one error text, while a side the fight lacks has its own.
    const Case cases[] = {
        {"the hunt, no side given: against its monsters", "2", devcontent::kStartAreaId, 0, "", 5},
        {"the hunt on the monsters' side: against its one player", "2", devcontent::kStartAreaId, 1, "", 1},
        {"the duel of two listed players", "10", devcontent::kStartAreaId, 0, "", 1},
        {"the closed fight", "11", devcontent::kStartAreaId, 0, "Бой не найден", 0},
        {"a fight of another location", "20", devcontent::kStartAreaId, 0, "Бой не найден", 0},
        {"the other location's fight from there", "20", devcontent::kSecondFightAreaId, 0, "", 1},
        {"no such fight", "99", devcontent::kStartAreaId, 0, "Бой не найден", 0},
        {"a team the fight does not have", "2", devcontent::kStartAreaId, 3, "Противник не найден", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character character;
        character.uid = 7;
        character.nick = "Ратник";
        character.areaId = c.areaId;
        character.level = 3;
        const CommandCall call = attackListed(character, c.fightId, c.team);
        EXPECT_EQ(call.ok, std::string(c.error).empty()) << call.error;
        if (!call.ok) {
            EXPECT_EQ(call.error, c.error);
            EXPECT_FALSE(call.character.fight.active());
            EXPECT_TRUE(call.events.empty());
            // The checks below read a running fight, which a refused row does not have.
            continue;
        }
        ASSERT_TRUE(character.fight.active());
        EXPECT_EQ(static_cast<int>(character.fight.monsters.size()), c.opponents);
        const auto listed = fighters(call);
        // The state lists the joining character as well, so the hunt with 5 opponents shows 6
        // fighters.
        EXPECT_EQ(static_cast<int>(listed.size()), c.opponents + 1);
        // In the joined fight the character is on team 1 and its opponents on team 2, whichever
        // side of the listed fight was asked for. The row that joins side 1 of the hunt shows
        // this: its lone opponent is on team 2.
        for (const auto& [nick, team] : listed)
            EXPECT_EQ(team, nick == "Ратник" ? 1 : 2) << nick;
        // A second join while fighting is refused and changes nothing.
        const std::string id = character.fight.id;
        const CommandCall again = attackListed(character, c.fightId, c.team);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, "Вы уже в бою");
        EXPECT_EQ(character.fight.id, id);
    }
}

TEST(FightListCommand, HelpingInTheListedAssaultTakesOneOfItsItemsFromTheBag) {
    Character character;
    character.uid = 7;
    character.nick = "Ратник";
    character.areaId = devcontent::kStartAreaId;
    const CommandCall without = attackListed(character, "12", 1, devcontent::kAssaultId);
    EXPECT_FALSE(without.ok);
    EXPECT_EQ(without.error, "Нет предмета нападения");
    EXPECT_FALSE(character.fight.active());
    EXPECT_FALSE(attackListed(character, "12", 1, 77).ok) << "an assault the double does not know";

    // Two units, so that the stack is still there to be counted once the join has taken one: 2 - 1
    // = 1.
    storeAddToStack(character, devcontent::kAssaultItemTpl, 2, 0.0);
    // The item's id is needed to read the same stack again after the join, so it is looked up by
    // template and place.
    const std::string item = itemHeldIn(character, devcontent::kAssaultItemTpl, "bag");
    ASSERT_FALSE(item.empty());
    const CommandCall helped = attackListed(character, "12", 1, devcontent::kAssaultId);
    ASSERT_TRUE(helped.ok) << helped.error;
    EXPECT_TRUE(helped.changed);
    EXPECT_EQ(itemUnitsIn(character.items.get(item), "bag"), 1);
    ASSERT_TRUE(character.fight.active());
    EXPECT_EQ(character.fight.assaultId, devcontent::kAssaultId);
    ASSERT_EQ(character.fight.monsters.size(), 1u);
}

/// Characters of level 5 on the first location, online; the changes a command makes to others
/// are applied when it succeeds (as the server stores them).
class FightingWorld : public test::CharacterWorld {
public:
    // The uids run from 1 in the order of the names, so 5 is the last one, and it alone is moved
    // to the other location.
    FightingWorld() : CharacterWorld({"Зоркий", "Велимир", "Странник", "Беглец", "Дальний"}) {
        for (auto& [uid, c] : characters) c.level = 5;
        characters[5].areaId = devcontent::kSecondFightAreaId;
    }
    // A duel is held by both of its fighters, but the command runs for the attacker. Applying the
    // changes here is what puts the attacked character into the fight too; a refused command
    // applies none.
    CommandCall run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args, double now) {
        CommandCall call = CharacterWorld::run(uid, cmd, args, now);
        if (call.ok)
            for (auto& [to, change] : call.othersChanges) change(characters[to]);
        return call;
    }
};

/// A lone monster's server id on the first location.
int loneMonsterId() {
    // A bot's server id is the base plus its table id, and the first one accepted as a lone
    // monster is taken. If there is none, the failure is recorded and 0 returned, since a function
    // with a result cannot use a fatal check.
    for (const devcontent::RoamingBotFacts& bot : devcontent::kRoamingBots)
        if (devcontent::loneMonster(devcontent::kServerBotIdBase + bot.id, devcontent::kStartAreaId))
            return devcontent::kServerBotIdBase + bot.id;
    ADD_FAILURE() << "no lone monster on the first location";
    return 0;
}

// The fights the characters online on the location are fighting come after the listed ones,
// each once and closed, with its fighters on their teams; an offline character's fight and a
// fight of another location are not listed, and none can be joined.
TEST(FightListCommand, ListsTheRunningFightsOfTheCharactersOnlineThere) {
    FightingWorld w;
    const int monster = loneMonsterId();
    ASSERT_TRUE(w.run(2, "attackBot", {{"id", core::Amf(monster)}}, 1000.0).ok);
    ASSERT_TRUE(w.run(3, "attackUser", {{"nick", core::Amf("Зоркий")}}, 1010.0).ok);
    ASSERT_TRUE(w.run(4, "attackBot", {{"id", core::Amf(monster)}}, 1012.0).ok);
    // Done after the attack, so that the fight exists and the character's being offline is what
    // keeps it off the list.
    w.online[4] = false;
    // Copied now, because the hunt is left later on and its id is still needed to look for it in
    // the list.
    const std::string hunt = w.characters[2].fight.id, duel = w.characters[3].fight.id;
    // Two characters online hold this one fight, which makes it the case for listing a fight just
    // once.
    ASSERT_EQ(w.characters[1].fight.id, duel);

    const CommandCall listed = w.run(1, "fightList", {}, 1020.0);
    ASSERT_TRUE(listed.ok) << listed.error;
    const core::Amf& fights = listed.replyFields.get("fights");
    // Indexing a std::map adds an empty entry for an unknown id. The size is therefore checked
    // before the lookups below, and the offline fight is looked for with count.
    std::map<std::string, core::Amf> byId(fights.members().begin(), fights.members().end());
    // The four listed fights, the hunt and the duel: no running fight takes a listed one's id.
    EXPECT_EQ(byId.size(), 6u);
    for (const devcontent::AreaFightFact& fact : devcontent::kAreaFights)
        if (fact.areaId == devcontent::kStartAreaId)
            EXPECT_EQ(byId[fact.id].get("title").toString(), fact.title) << fact.id;
    EXPECT_EQ(byId.count(w.characters[4].fight.id), 0u) << "the offline character's fight";

    const core::Amf& running = byId[hunt];
    EXPECT_EQ(running.get("id").toString(), hunt);
    EXPECT_EQ(running.get("title").toString(), "Бой: " + w.characters[2].fight.monsterTitle);
    // The start is the time passed to the attack, 1000, and not the 1020 at which the list was
    // asked for.
    EXPECT_DOUBLE_EQ(running.get("started").toDouble(), 1000.0);
    EXPECT_TRUE(running.get("closed").toBool());
    EXPECT_FALSE(running.get("pvp").toBool());
    // Monsters are named by template id and players by nick. Both lists are sorted below, so the
    // order of the members does not matter.
    std::vector<std::pair<std::string, int>> fighters;
    for (const auto& [key, member] : running.get("persList").members())
        fighters.emplace_back(member.get("bot").toBool() ? "bot " + std::to_string(member.get("botTplId").toInt())
                                                         : member.get("nick").toString(),
                              member.get("team").toInt());
    std::vector<std::pair<std::string, int>> expected = {
        {"Велимир", 1}, {"bot " + std::to_string(w.characters[2].fight.monster().botTplId), 2}};
    std::sort(fighters.begin(), fighters.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fighters, expected);

    const core::Amf& pvp = byId[duel];
    EXPECT_TRUE(pvp.get("pvp").toBool());
    EXPECT_TRUE(pvp.get("closed").toBool());
    std::map<std::string, int> sides;
    for (const auto& [key, member] : pvp.get("persList").members()) {
        EXPECT_FALSE(member.get("bot").toBool());
        sides[member.get("nick").toString()] = member.get("team").toInt();
    }
    EXPECT_EQ(sides.size(), 2u);
    // Which of the two is on which side is left open; they only have to be opponents.
    EXPECT_NE(sides["Зоркий"], sides["Странник"]);

    // Another location lists its own.
    const core::Amf there = w.run(5, "fightList", {}, 1020.0).replyFields.get("fights");
    ASSERT_EQ(there.size(), 1);
    EXPECT_EQ(there.get(0).get("id").toString(), "20");

    // A character's fight is nobody else's to join.
    w.characters[5].areaId = devcontent::kStartAreaId;
    // The character has been moved to the hunt's location first, because a fight of another
    // location is refused with the same text and would hide the reason tested here.
    const CommandCall joined =
        w.run(5, "attack", {{"fightId", core::Amf(hunt)}, {"team", core::Amf(0)}}, 1030.0);
    EXPECT_FALSE(joined.ok);
    EXPECT_EQ(joined.error, "Бой не найден");
    EXPECT_FALSE(w.characters[5].fight.active());

    // A fight left is off the list.
    ASSERT_TRUE(w.run(2, "fightUnbind", {}, 1040.0).ok);
    // The duel has to stay, which shows that leaving the hunt removed that fight alone.
    const core::Amf after = w.run(1, "fightList", {}, 1041.0).replyFields.get("fights");
    EXPECT_FALSE(after.hasKey(hunt));
    EXPECT_TRUE(after.hasKey(duel));
}

}  // namespace
}  // namespace qm::devserver
