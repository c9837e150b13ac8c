// The double's farming and teleport: what each command changes and every refusal, with the
// character as stored unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using devcontent::kFarmStateGrow;
using devcontent::kFarmStateReady;

// Stands in for the clock: the commands get their time as an argument, so every expected time
// below is a plain sum, such as 5000 plus a duration, and no test has to wait.
constexpr double kFarmNow = 5000.0;

// The name is stored first and the members after it, so a member called "cmd" would take its
// place. Members left out stay missing, which is how the rows for a missing cost or improvement
// are built.
core::Amf command(const std::string& name, std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& member : members) msg[member.first] = member.second;
    return msg;
}

/// Runs the command on the character; the call as the handler left it.
CommandCall runFarmCommand(Character& character, const core::Amf& msg, double now = kFarmNow) {
    return test::runGameCommand(character, msg, now);
}

// Serves both as the key in the character's items and as the item's own "id"; the events name the
// item by it, so the two have to agree.
const char* const kSeedItem = "7-seeds";

/// A character in the first location with two seeds in the bag.
Character newCharacter() {
    // The round sums make a charge easy to read as 1000 minus a price, and the few real coins show
    // when the wrong purse was charged.
    Character c;
    c.uid = 7;
    c.kind = 1;
    c.areaId = devcontent::kStartAreaId;
    c.gameMoney = 1000;
    c.realMoney = 10;
    c.items.setKind(core::AmfKind::Array);
    core::Amf& seeds = c.items[kSeedItem];
    seeds["id"] = kSeedItem;
    seeds["itemTplId"] = devcontent::kFarmSeedItemTpl;
    // A stack's place is an object of counts per container. Two seeds let one sowing shrink the
    // stack instead of removing it; a lone item has the plain string "bag" here instead.
    seeds["place"]["bag"] = 2;
    return c;
}

// This point has to lie in the start location, where newCharacter() stands, or the accepted
// sowings would be refused as being out of place.
const int kPoint = devcontent::kFarmPoints[0].id;

// The defaults make a request that is accepted, so a refusal row changes just the argument it is
// about, as in improve(kPoint, 3).
core::Amf improve(int point = kPoint, int improveId = devcontent::kFarmImproveId) {
    return command("improveFarmPoint", {{"farmPointId", point}, {"improveId", improveId}});
}

// As with improve(), the defaults are valid for a fresh character; a count of 0 is passed on as it
// is, to be refused by the command.
core::Amf sow(int point = kPoint, int seed = devcontent::kFarmSeedId, int count = 1) {
    return command("startFarming", {{"farmPointId", point}, {"seedId", seed}, {"seedCnt", count}});
}

// Takes one point through its whole cycle on the same character, so each step relies on the state
// the one before it left: no record, growing, ready, then no record again.
TEST(FarmCommands, APointIsSownRipensAndIsGathered) {
    Character c = newCharacter();
    CommandCall sown = runFarmCommand(c, sow());
    ASSERT_TRUE(sown.ok) << sown.error;
    EXPECT_TRUE(sown.changed);
    const core::Amf& record = c.farmPoints.get(std::to_string(kPoint));
    EXPECT_EQ(record.get("state").toInt(), kFarmStateGrow);
    EXPECT_EQ(record.get("seedId").toInt(), devcontent::kFarmSeedId);
    // The record holds the absolute time of ripening, not the time left.
    EXPECT_EQ(record.get("processTime").toDouble(), kFarmNow + devcontent::kFarmSeedDuration);
    // One seed is sown: the bag's stack shrinks, and the item event comes before the points.
    EXPECT_EQ(c.items.get(kSeedItem).get("place").get("bag").toInt(), 1);
    ASSERT_EQ(sown.events.size(), 2u);
    EXPECT_EQ(sown.events[0].get("evt").toString(), "itemInfo");
    EXPECT_EQ(sown.events[0].get("place").get("bag").toInt(), 1);
    EXPECT_EQ(sown.events[1].get("evt").toString(), "userInfo");
    EXPECT_TRUE(sown.events[1].get("farmPoints").hasKey(std::to_string(kPoint)));

    // Not ripe yet: gathering is refused, and the timer waits for the time.
    EXPECT_EQ(runFarmCommand(c, command("gatherFarmPoint", {{"farmPointId", kPoint}, {"cleanup", false}})).error,
              "Урожай ещё не созрел");
    double next = 0;
    // The timer's step returns whether something ripened and gives the next time to wake in
    // `next`. At 5019 nothing is ripe and it names the due time; at 5020 the point turns ready and
    // 0 says that no other point is waiting.
    EXPECT_FALSE(ripenFarmPoints(c, kFarmNow + 19, next));
    EXPECT_EQ(next, kFarmNow + devcontent::kFarmSeedDuration);
    EXPECT_TRUE(ripenFarmPoints(c, kFarmNow + 20, next));
    EXPECT_EQ(next, 0);
    EXPECT_EQ(c.farmPoints.get(std::to_string(kPoint)).get("state").toInt(), kFarmStateReady);

    // An Amf array can hold indexed entries as well as named ones, so both are counted; the sum
    // grows by one whichever way the harvest is added.
    const int itemsBefore = c.items.size() + static_cast<int>(c.items.members().size());
    CommandCall gathered = runFarmCommand(c, command("gatherFarmPoint", {{"farmPointId", kPoint}, {"cleanup", false}}));
    ASSERT_TRUE(gathered.ok);
    // Gathering removes the whole record rather than resetting its state, which leaves the point
    // free to be sown.
    EXPECT_FALSE(c.farmPoints.hasKey(std::to_string(kPoint)));
    EXPECT_EQ(static_cast<int>(c.items.members().size()) + c.items.size(), itemsBefore + 1);
    bool resource = false;
    for (const auto& item : c.items.members())
        resource = resource || (item.second.get("itemTplId").toInt() == devcontent::kFarmSeedResourceTpl &&
                                item.second.get("place").toString() == "bag");
    EXPECT_TRUE(resource);
    // The items and points, then the active profession's reputation.
    ASSERT_EQ(gathered.events.size(), 2u);
    EXPECT_TRUE(gathered.events[0].hasKey("items"));
    EXPECT_TRUE(gathered.events[0].hasKey("farmPoints"));
    EXPECT_EQ(gathered.events[1].get("evt").toString(), "addAttr");
}

// Sowing, the last seed leaves the bag; times past 2038 are kept whole.
TEST(FarmCommands, TheLastSeedLeavesTheBagAndFarTimesAreKept) {
    Character c = newCharacter();
    // With the plain string as its place the item is a single seed, so sowing takes the item
    // itself away and the event is "itemDrop" instead of "itemInfo".
    c.items[kSeedItem]["place"] = "bag";
    // Above 2147483647, the largest signed 32-bit value, so a time passed through such an integer
    // anywhere would come out wrong.
    const double far = 4102444800.0;  // 2100-01-01
    CommandCall sown = runFarmCommand(c, sow(), far + 0.75);
    ASSERT_TRUE(sown.ok) << sown.error;
    EXPECT_FALSE(c.items.hasKey(kSeedItem));
    ASSERT_EQ(sown.events.size(), 2u);
    EXPECT_EQ(sown.events[0].get("evt").toString(), "itemDrop");
    EXPECT_EQ(sown.events[0].get("id").toString(), kSeedItem);
    // The sowing happened at far + 0.75, yet the stored time has no fraction: the start is cut to
    // whole seconds before the duration is added.
    EXPECT_EQ(c.farmPoints.get(std::to_string(kPoint)).get("processTime").toDouble(),
              far + devcontent::kFarmSeedDuration);
    double next = 0;
    EXPECT_FALSE(ripenFarmPoints(c, far + devcontent::kFarmSeedDuration - 1, next));
    EXPECT_EQ(next, far + devcontent::kFarmSeedDuration);
    // Kept as such in the account file.
    EXPECT_EQ(AccountStore::characterRecord(c)
                  .get("farmPoints")
                  .get(std::to_string(kPoint))
                  .get("processTime")
                  .toDouble(),
              far + devcontent::kFarmSeedDuration);
    // A second sowing elsewhere has no seed left.
    EXPECT_EQ(runFarmCommand(c, sow(devcontent::kFarmPoints[1].id)).error, "Нет семян в рюкзаке");
}

// Each row spoils one thing in an otherwise acceptable request and names the exact refusal, so the
// rows also fix which check answers.
TEST(FarmCommands, RefusalsLeaveTheCharacterAlone) {
    struct Row {
        const char* what;
        // Changes the fresh character before the command; nullptr when the message alone is at
        // fault.
        std::function<void(Character&)> prepare;
        core::Amf msg;
        std::string error;
    };
    // Must lie outside location 2, or the row that moves the character there would no longer be
    // refused for its location.
    const int otherPoint = devcontent::kFarmPoints[1].id;
    const auto ready = [](Character& c) { c.farmPoints[std::to_string(kPoint)]["state"] = kFarmStateReady; };
    const std::string improved = std::to_string(kPoint);
    const Row rows[] = {
        {"unknown point", nullptr, sow(999), "Посадка невозможна"},
        {"another location", [](Character& c) { c.areaId = 2; }, sow(), "Посадка невозможна"},
        {"unknown seed", nullptr, sow(kPoint, 99), "Посадка невозможна"},
        {"no seeds", nullptr, sow(kPoint, devcontent::kFarmSeedId, 0), "Посадка невозможна"},
        {"point in use", [](Character& c) { c.farmPoints[std::to_string(kPoint)]["state"] = kFarmStateGrow; },
         sow(), "Посадка невозможна"},
        {"no seed item", [](Character& c) { c.items.erase(kSeedItem); }, sow(), "Нет семян в рюкзаке"},
        {"seeds only on the belt",
         [](Character& c) {
             // The count is right but in the wrong container: seeds are taken from the bag alone.
             core::Amf place(core::AmfKind::Array);
             place["belt"] = 2;
             c.items[kSeedItem]["place"] = place;
         },
         sow(), "Нет семян в рюкзаке"},
        {"seeds of the harvest's template",
         [](Character& c) { c.items[kSeedItem]["itemTplId"] = devcontent::kFarmSeedResourceTpl; }, sow(),
         "Нет семян в рюкзаке"},
        {"gather an empty point", nullptr, command("gatherFarmPoint", {{"farmPointId", kPoint}}),
         "Урожай ещё не созрел"},
        {"gather from another location",
         [&](Character& c) {
             // The point is made ready first, so that the location is the reason for the refusal
             // and not an unripe harvest.
             ready(c);
             c.areaId = 2;
         },
         command("gatherFarmPoint", {{"farmPointId", kPoint}}), "Точка не найдена"},
        {"gather an unknown point", [](Character& c) { c.farmPoints["999"]["state"] = kFarmStateReady; },
         command("gatherFarmPoint", {{"farmPointId", 999}}), "Точка не найдена"},
        {"improve an unknown point", nullptr, command("improveFarmPoint", {{"farmPointId", 999}}),
         "Точка не найдена"},
        {"improve from another location", [](Character& c) { c.areaId = 2; }, improve(otherPoint),
         "Точка не найдена"},
        {"improve with an unknown improvement", nullptr, improve(kPoint, 3), "Удобрение не найдено"},
        {"improve without an improvement", nullptr, command("improveFarmPoint", {{"farmPointId", kPoint}}),
         "Удобрение не найдено"},
        {"improve short of money", [](Character& c) { c.gameMoney = devcontent::kFarmImprovePrice - 1; },
         improve(), "Недостаточно денег"},
        {"improve an improved empty point",
         [&](Character& c) {
             // State 0 is a point with nothing sown. Its improvement runs until 5001 and the
             // command comes at 5000, so it is still in force.
             c.farmPoints[improved]["state"] = 0;
             c.farmPoints[improved]["improveTime"] = kFarmNow + 1;
         },
         improve(), "Точка уже удобрена"},
        {"teleport nowhere", nullptr, command("teleport", {{"areaId", 999}, {"cost", 500}}),
         "Перемещение недоступно"},
        {"teleport where one stands", nullptr, command("teleport", {{"areaId", 1}, {"cost", 500}}),
         "Перемещение недоступно"},
        {"teleport below the price", nullptr, command("teleport", {{"areaId", 2}, {"cost", 19}}),
         "Неверная стоимость перемещения"},
        {"teleport without a cost", nullptr, command("teleport", {{"areaId", 2}}),
         "Неверная стоимость перемещения"},
        {"teleport without the money", [](Character& c) { c.gameMoney = 19; },
         command("teleport", {{"areaId", 2}, {"cost", 20}}), "Недостаточно денег для перемещения"},
        {"teleport below the level", [](Character& c) { c.level = devcontent::kMinTeleportLevel - 1; },
         command("teleport", {{"areaId", 2}, {"cost", 20}}),
         "Перемещение доступно с " + std::to_string(devcontent::kMinTeleportLevel) + " уровня"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Character c = newCharacter();
        // Calling an empty std::function throws, hence the test before the call.
        if (row.prepare) row.prepare(c);
        // Taken after the preparation and before the command, so the comparison below sees only
        // what the command did.
        const std::vector<std::uint8_t> stored = test::storedCharacter(c);
        CommandCall call = runFarmCommand(c, row.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(test::storedCharacter(c) == stored) << "the character changed";
    }
}

// An improvement of the point's farm costs its item's shop price and makes the record when missing;
// once it has run out the point may be improved again.
TEST(FarmCommands, ImprovingCostsTheShownPriceAndMakesTheRecordWhenMissing) {
    const devcontent::ShopOffer* offer = devcontent::farmImproveOffer();
    ASSERT_NE(offer, nullptr);
    // The sums below are checked against gameMoney, which holds only while the offer is priced in
    // that money; a change of currency stops the test here.
    ASSERT_EQ(offer->moneyType, 1);
    Character c = newCharacter();
    CommandCall call = runFarmCommand(c, improve());
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 1000 - offer->price);
    EXPECT_EQ(c.realMoney, 10);
    const core::Amf& record = c.farmPoints.get(std::to_string(kPoint));
    // The record was made by the improvement alone, so its state says that nothing is growing.
    EXPECT_EQ(record.get("state").toInt(), 0);
    EXPECT_EQ(record.get("improveId").toInt(), devcontent::kFarmImproveId);
    EXPECT_EQ(record.get("improveTime").toDouble(), kFarmNow + devcontent::kFarmImproveSeconds);
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("money").get("1").toInt(), c.gameMoney);
    EXPECT_TRUE(call.events[0].get("farmPoints").hasKey(std::to_string(kPoint)));

    // The end time itself counts as run out: one second earlier the command is refused and costs
    // nothing, at that second it is accepted. Two accepted improvements therefore make two prices.
    const double later = kFarmNow + devcontent::kFarmImproveSeconds;
    EXPECT_EQ(runFarmCommand(c, improve(), later - 1).error, "Точка уже удобрена");
    ASSERT_TRUE(runFarmCommand(c, improve(), later).ok);
    EXPECT_EQ(c.gameMoney, 1000 - 2 * offer->price);
}

TEST(FarmCommands, ATeleportCostsTheDoublesOwnRoute) {
    std::vector<int> route;
    // Area 1 to 3: two ring links either way, or the link across the ring.
    EXPECT_EQ(farmTeleportCost(1, 3, 1, route), devcontent::kAreaLinkCost);
    // The route lists the locations entered, without the starting one.
    EXPECT_EQ(route, (std::vector<int>{3}));
    // The link across the ring works in one direction only, so the way back takes two links. The
    // route from the call before is replaced, not extended.
    EXPECT_EQ(farmTeleportCost(3, 1, 1, route), 2 * devcontent::kAreaLinkCost);
    EXPECT_EQ(route.size(), 2u);
    // A location that cannot be reached costs -1, which keeps it apart from any real price.
    EXPECT_EQ(farmTeleportCost(1, 999, 1, route), -1);

    Character c = newCharacter();
    // Location 2 is one link from 1, so the charge is 20 although the client offers 500. The
    // refusal rows cover the other side, where an offer of 19 is too low.
    c.areaId = 2;
    // A higher client cost is accepted; the double takes its own.
    CommandCall call = runFarmCommand(c, command("teleport", {{"areaId", 1}, {"cost", 500}, {"path", core::Amf()}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.areaId, 1);
    EXPECT_EQ(c.gameMoney, 1000 - devcontent::kAreaLinkCost);
    EXPECT_NE(call.note.find("cost 20"), std::string::npos) << call.note;
    // The roaming bots of the new location follow from the server's location-change path.
    ASSERT_EQ(call.events.size(), 1u);
    // One event carries the new location, the money left and the links onward, so the client gets
    // them together.
    EXPECT_EQ(call.events[0].get("areaId").toInt(), 1);
    EXPECT_EQ(call.events[0].get("money").get("1").toInt(), 1000 - devcontent::kAreaLinkCost);
    EXPECT_TRUE(call.events[0].hasKey("areaLinks"));
}

TEST(FarmCommands, TheFarmFactsAgree) {
    // Both character kinds need a map location; 0 is the answer for a kind that has none.
    for (int kind : {1, 2}) EXPECT_NE(devcontent::kindMapArea(kind), 0);
    EXPECT_EQ(devcontent::kindMapArea(0), 0);
    // Every point in the table must be found again by its id, since the commands name points by id
    // alone.
    for (const auto& point : devcontent::kFarmPoints)
        EXPECT_NE(devcontent::farmPointFacts(point.id), nullptr);
}

}  // namespace
}  // namespace qm::devserver
