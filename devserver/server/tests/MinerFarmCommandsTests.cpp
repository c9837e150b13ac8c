// The double's mine and nets: mining the mine's points, "Рудокоп"'s challenge and its end by
// "attack", the ripened ore, setting and taking off a net, every refusal with the character as
// stored unchanged, and a set net kept across a restart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// The default clock of runMine. Deadlines are checked as this value plus a delay from the facts,
// so a test moves time by passing a later number and never waits.
constexpr double kMineNow = 7000.0;
// These ids are keys in the character's items; miner() creates all four, and the commands name a
// net by such an id.
const char* const kPickItem = "9-pick";
const char* const kGoodNet = "9-flax";
const char* const kBrokenNet = "9-hemp";
const char* const kWrongItem = "9-ore";

// The members are written after "cmd" in list order, so a repeated name would overwrite the
// earlier value.
core::Amf mineCommand(const std::string& name, std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& member : members) msg[member.first] = member.second;
    return msg;
}

// The character goes in by reference and keeps what the command did, so consecutive calls on one
// character build on each other.
CommandCall runMine(Character& character, const core::Amf& msg, double now = kMineNow) {
    return test::runGameCommand(character, msg, now);
}

void putItem(Character& c, const std::string& id, int tpl, int count, int durability) {
    core::Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = tpl;
    // The count lives under place.bag. The ore total of the first test reads this same path, and
    // the row "a net out of the bag" replaces the whole place with a text so that the path no
    // longer exists.
    item["place"]["bag"] = count;
    item["durability"] = durability;
}

/// A new character of the first location: the pick, an intact and a broken net, some ore.
Character miner() {
    Character c;
    // The refusal rows spell out 9 when they build a fight id, so this uid and those rows must
    // change together.
    c.uid = 9;
    c.nick = "Тестер";
    c.level = 3;
    c.areaId = devcontent::kStartAreaId;
    // This mastery has to lie between two points: it is enough for kMinerFreePointId, while
    // kMinerDeepPointId is refused with it.
    c.attrs["repHerbalism"] = 600;
    c.items.setKind(core::AmfKind::Array);
    putItem(c, kPickItem, devcontent::kMinerPickItemTpl, 1, 100);
    putItem(c, kGoodNet, devcontent::kFlaxNetItemTpl, 1, devcontent::kNetMaxDurability);
    // Durability 0 is what makes this net broken. It is otherwise a proper net in the bag, so its
    // refusal reads "Сеть сломана" and not "Сеть не подходит".
    putItem(c, kBrokenNet, devcontent::kHempNetItemTpl, 1, 0);
    // The ore has two uses: it is the item that is no net, and it is the one unit already in the
    // bag when the mined ore is counted.
    putItem(c, kWrongItem, devcontent::kMinerOreItemTpl, 1, 100);
    return c;
}

// With the defaults this request succeeds for a fresh miner(), so a refusal row needs to spoil
// just one argument or one property of the character.
core::Amf mine(int point = devcontent::kMinerFreePointId, int seed = devcontent::kMinerPickSeedId) {
    return mineCommand("startFarming", {{"farmPointId", point}, {"seedId", seed}, {"seedCnt", 1}});
}

core::Amf setNet(const core::Amf& item, int point = devcontent::kPondNetPointId) {
    core::Amf msg = mineCommand("setNetOnFarmPoint", {{"farmPointId", point}});
    // An undefined item leaves "itemId" out of the message, and that is the request to take the
    // net off. Passing any other value, even a number, sends the member.
    if (!item.isUndefined()) msg["itemId"] = item;
    return msg;
}

// Returns the first match as a pointer into the given vector, or nullptr if there is none. The
// pointer holds only while that vector lives and is not changed.
const core::Amf* findEvent(const std::vector<core::Amf>& events, const std::string& name) {
    for (const core::Amf& evt : events)
        if (evt.get("evt").toString() == name) return &evt;
    return nullptr;
}

TEST(MinerFarmCommands, MiningIsChallengedDefendedAndTakenAsOre) {
    Character c = miner();
    const std::string key = std::to_string(devcontent::kMinerFreePointId);
    CommandCall started = runMine(c, mine());
    ASSERT_TRUE(started.ok) << started.error;
    // The stack held a single pick, and using it removes the item's entry altogether, not just its
    // count.
    EXPECT_EQ(c.items.find(kPickItem), nullptr) << "the pick is used up";
    // processTime is an absolute moment, the start at 7000 plus the duration, and not the time
    // left.
    EXPECT_EQ(c.farmPoints.get(key).get("processTime").toDouble(), kMineNow + devcontent::kMinerPickDuration);
    const core::Amf* area = findEvent(started.events, "areaFarmPointUpdated");
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->get("owner").get("nick").toString(), "Тестер");

    // Before the challenge time nothing happens; the timer is told when to come back.
    double next = 0;
    std::vector<core::Amf> events;
    // One tick after the start the call returns false, yet it still fills next with the moment the
    // challenge is due.
    EXPECT_FALSE(challengeFarmPoints(c, kMineNow + 1, next, events));
    EXPECT_EQ(next, kMineNow + devcontent::kMinerChallengeDelay);
    EXPECT_TRUE(events.empty());
    // The limit is inclusive: the challenge comes at exactly start plus delay, the same value next
    // was given above.
    ASSERT_TRUE(challengeFarmPoints(c, kMineNow + devcontent::kMinerChallengeDelay, next, events));
    ASSERT_EQ(events.size(), 1u);
    const std::string fightId = devcontent::minerFightId(c.uid, devcontent::kMinerFreePointId);
    EXPECT_EQ(events[0].get("evt").toString(), "areaFarmPointUpdated");
    EXPECT_EQ(events[0].get("id").toInt(), devcontent::kMinerFreePointId);
    EXPECT_EQ(events[0].get("pretender").get("nick").toString(), devcontent::kMinerNick);
    EXPECT_EQ(events[0].get("fightId").toString(), fightId);
    // Once only.
    events.clear();
    EXPECT_FALSE(challengeFarmPoints(c, kMineNow + 10, next, events));

    // Another fight is not served; the challenged one ends with the defence.
    CommandCall other = runMine(c, mineCommand("attack", {{"fightId", std::string("farm-1-1")}, {"team", 0}}));
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.error, "Бой не найден");
    CommandCall defended = runMine(c, mineCommand("attack", {{"fightId", fightId}, {"team", 0}}));
    ASSERT_TRUE(defended.ok) << defended.error;
    ASSERT_EQ(defended.events.size(), 1u);
    // The event and the record end the fight differently: the event carries an empty fightId,
    // while the stored record loses the member.
    EXPECT_EQ(defended.events[0].get("fightId").toString(), "");
    EXPECT_TRUE(defended.events[0].get("pretender").isUndefined());
    EXPECT_TRUE(c.farmPoints.get(key).get("fightId").isUndefined());

    // Ripening names the ore; taking it puts the ore in the bag and the point is free again.
    ASSERT_TRUE(ripenFarmPoints(c, kMineNow + devcontent::kMinerPickDuration, next));
    // products maps an item template, written as text, to a count.
    EXPECT_EQ(c.farmPoints.get(key).get("products").get(std::to_string(devcontent::kMinerOreItemTpl)).toInt(),
              devcontent::kMinerOreCount);
    // This call runs at the default 7000, before processTime, and still succeeds: the state that
    // ripenFarmPoints left in the record decides, not the clock of the call.
    CommandCall taken =
        runMine(c, mineCommand("gatherFarmPoint", {{"farmPointId", devcontent::kMinerFreePointId}, {"cleanup", false}}));
    ASSERT_TRUE(taken.ok) << taken.error;
    EXPECT_FALSE(c.farmPoints.hasKey(key));
    int ore = 0;
    // Summing over all items makes the check independent of whether the new ore joins the old
    // stack or gets its own entry.
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == devcontent::kMinerOreItemTpl) ore += item.get("place").get("bag").toInt();
    EXPECT_EQ(ore, 1 + devcontent::kMinerOreCount);
}

TEST(MinerFarmCommands, TheMinersVeinGoesOutWithTheLocationsPoints) {
    // No character is involved: the miner's vein comes from the location and the time alone.
    const core::Amf info = areaFarmPointsEvent(devcontent::kStartAreaId, kMineNow);
    const core::Amf& vein = info.get("farmPoints").get(std::to_string(devcontent::kMinerWorkedPointId));
    EXPECT_EQ(vein.get("owner").get("nick").toString(), devcontent::kMinerNick);
    EXPECT_EQ(vein.get("seedId").toInt(), devcontent::kMinerPickSeedId);
    // The end of the work lies after the asked time, so the vein is still being mined when the
    // event goes out.
    EXPECT_GT(vein.get("processTime").toDouble(), kMineNow);
    EXPECT_FALSE(areaFarmPointsEvent(2, kMineNow).get("farmPoints").hasKey(std::to_string(devcontent::kMinerWorkedPointId)));
}

TEST(MinerFarmCommands, ANetIsSetAndTakenOffAndKeptAcrossARestart) {
    Character c = miner();
    const std::string key = std::to_string(devcontent::kPondNetPointId);
    CommandCall set = runMine(c, setNet(std::string(kGoodNet)));
    ASSERT_TRUE(set.ok) << set.error;
    EXPECT_EQ(c.farmPoints.get(key).get("netItemId").toString(), kGoodNet);
    // State 0 separates a point that merely holds a net from one in kFarmStateGrow, which the
    // refusal rows treat as occupied.
    EXPECT_EQ(c.farmPoints.get(key).get("state").toInt(), 0);
    ASSERT_EQ(set.events.size(), 1u);
    EXPECT_TRUE(set.events[0].get("farmPoints").hasKey(key));

    // Writing the record and reading it back stands in for the restart; c itself goes on unchanged
    // below.
    const Character restarted = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(restarted.farmPoints.get(key).get("netItemId").toString(), kGoodNet);

    CommandCall off = runMine(c, setNet(core::Amf()));
    ASSERT_TRUE(off.ok) << off.error;
    // With the net gone the point's whole record is dropped, so no empty entry stays behind.
    EXPECT_FALSE(c.farmPoints.hasKey(key));
}

TEST(MinerFarmCommands, BadArgumentsAreRefusedAndChangeNothing) {
    const auto fishing = [](Character& c) {
        c.farmPoints[std::to_string(devcontent::kPondNetPointId)]["state"] = devcontent::kFarmStateGrow;
    };
    // Writes the state and the fight id directly, which spares the rows the mining and the wait
    // for the challenge.
    const auto challenged = [](Character& c) {
        core::Amf& record = c.farmPoints[std::to_string(devcontent::kMinerFreePointId)];
        record["state"] = devcontent::kFarmStateGrow;
        record["fightId"] = devcontent::minerFightId(c.uid, devcontent::kMinerFreePointId);
    };
    struct Row {
        const char* what;
        std::function<void(Character&)> prepare;
        core::Amf msg;
        std::string error;
    };
    // Each row departs from a request that would otherwise be served, so its error names the check
    // that stopped it. The attack rows with bad arguments use a running fight for this reason;
    // without it they could also fail at the lookup.
    const std::vector<Row> rows = {
        {"the miner's own vein", nullptr, mine(devcontent::kMinerWorkedPointId), "Место занято"},
        {"beyond the mastery", nullptr, mine(devcontent::kMinerDeepPointId), "Не хватает мастерства"},
        {"with the farm's seed", nullptr, mine(devcontent::kMinerFreePointId, devcontent::kFarmSeedId),
         "Посадка невозможна"},
        {"from another location", [](Character& c) { c.areaId = 2; }, mine(), "Посадка невозможна"},
        {"without a pick", [](Character& c) { c.items.erase(kPickItem); }, mine(), "Нет семян в рюкзаке"},
        {"a point being mined", challenged, mine(), "Посадка невозможна"},
        {"attack with a number as fight", challenged, mineCommand("attack", {{"fightId", 5}, {"team", 0}}),
         "Неверные параметры боя"},
        {"attack without a team", challenged,
         mineCommand("attack", {{"fightId", devcontent::minerFightId(9, devcontent::kMinerFreePointId)}}),
         "Неверные параметры боя"},
        {"attack with a text assault", challenged,
         mineCommand("attack", {{"fightId", devcontent::minerFightId(9, devcontent::kMinerFreePointId)},
                                {"team", 0},
                                {"assaultId", std::string("x")}}),
         "Неверные параметры боя"},
        {"attack with no fight running", nullptr,
         mineCommand("attack", {{"fightId", devcontent::minerFightId(9, devcontent::kMinerFreePointId)}, {"team", 0}}),
         "Бой не найден"},
        {"a net on the mine", nullptr, setNet(std::string(kGoodNet), devcontent::kMinerFreePointId),
         "Точка не найдена"},
        {"a net with a text point", nullptr,
         mineCommand("setNetOnFarmPoint", {{"farmPointId", std::string("x")}, {"itemId", std::string(kGoodNet)}}),
         "Точка не найдена"},
        {"a net from another location", [](Character& c) { c.areaId = 2; }, setNet(std::string(kGoodNet)),
         "Точка не найдена"},
        {"an item that is no net", nullptr, setNet(std::string(kWrongItem)), "Сеть не подходит"},
        {"an unknown item", nullptr, setNet(std::string("9-none")), "Сеть не подходит"},
        {"a number as item", nullptr, setNet(7), "Сеть не подходит"},
        {"a net out of the bag", [](Character& c) { c.items[kGoodNet]["place"] = "chest"; },
         setNet(std::string(kGoodNet)), "Сеть не подходит"},
        {"a broken net", nullptr, setNet(std::string(kBrokenNet)), "Сеть сломана"},
        {"a point being fished", fishing, setNet(std::string(kGoodNet)), "Точка занята"},
        {"taking off no net", nullptr, setNet(core::Amf()), "Сеть не установлена"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new character per row keeps one row's preparation out of the next.
        Character c = miner();
        // A null prepare makes an empty std::function, and calling that would throw, hence the
        // test.
        if (row.prepare) row.prepare(c);
        // Taken after prepare, so a difference at the end can come only from the command.
        const std::vector<std::uint8_t> stored = test::storedCharacter(c);
        CommandCall call = runMine(c, row.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_FALSE(call.changed);
        // Comparing inside EXPECT_TRUE prints the short message on failure and not two long byte
        // lists.
        EXPECT_TRUE(test::storedCharacter(c) == stored) << "the character changed";
    }
}

}  // namespace
}  // namespace qm::devserver
