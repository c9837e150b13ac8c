// The double's houses and clan treasury: "rentHouse", "itemToChest", "itemToBag" from a chest,
// "moneyToClan" and "moneyFromClan": one table of acceptances and refusals per command, the
// rent's end passing, a split stack, a full chest, the chests' kinds by the served templates, the
// month's limit at its boundary, the clan's events for every online member, and a failed save
// leaving clan and character as they were.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace house_command_tests {

using core::Amf;
namespace dc = devcontent;
// 2026-03-31 23:00 UTC: an hour before the month ends.
constexpr double kNow = 1775001600.0 - 3600.0;
constexpr int kPotion = dc::kPotionItemTpl;
// Stands for an item that the tavern room takes and the store room refuses because of its kind.
constexpr int kSword = 1;

// An argument left out stays absent from the message, which the treasury commands rely on:
// moneyFromClan with only "game" asks for no reals.
Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// One record can lie in several places at once, each with its own count: {{"room1", 1}, {"bag",
// 2}} is a single item of three units. Using an id again rewrites that record and adds no second
// one, which the full chest test needs.
void putItem(Character& c, const std::string& id, int tplId, std::map<std::string, int> places) {
    Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = tplId;
    item["slot"] = 0;
    item["place"].setKind(core::AmfKind::Array);
    for (const auto& [place, count] : places) item["place"][place] = count;
}

// Stands in the area of the tavern room, since elsewhere the house commands answer "Вы далеко от
// этого дома" and hide the error a test looks for. An empty role means no clan. The tests count on
// 1000 of each money and on three potions, one sword and one weightless feather in the bag.
Character player(const char* role = "") {
    Character c;
    c.uid = 7;
    c.nick = "Игрок";
    c.areaId = dc::houseFacts(dc::kRoomHouseId)->areaId;  // where the houses stand
    c.gameMoney = 1000;
    c.realMoney = 1000;
    c.clanRole = role;
    c.items.setKind(core::AmfKind::Array);
    putItem(c, "potions", kPotion, {{"bag", 3}});
    putItem(c, "sword", kSword, {{"bag", 1}});
    putItem(c, "feather", dc::kNoWeightTpl, {{"bag", 1}});
    return c;
}

// Writes the rent straight into the record, with no payment, so a test can also set an end that
// has passed. end is a moment, not a length; bought 0 means rented only, and size 0 means no cells
// beyond the room's own.
void rentRoom(Character& c, double end, double bought = 0) {
    Amf& own = c.houses[std::to_string(dc::kRoomHouseId)];
    own["rent"] = end;
    own["bought"] = bought;
    own["size"] = 0;
}


CommandCall run(Character& c, const Amf& msg, ClanStore* clans = nullptr, const PlayerDirectory* players = nullptr,
                double now = kNow) {
    CommandCall call = test::commandCall(c, msg, now, test::CallParts().with(clans).with(players));
    const CommandHandler* handler = test::gameCommandTable().find(msg.get("cmd").toString());
    EXPECT_NE(handler, nullptr);
    if (handler) (*handler)(call);
    return call;
}

// Gives the first match or nullptr, so tests assert on it before reading. The pointer leads into
// call.events: keep the call in a variable for as long as the event is used.
const Amf* eventNamed(const CommandCall& call, const char* name) {
    for (const Amf& e : call.events)
        if (e.get("evt").toString() == name) return &e;
    return nullptr;
}

// Each row is refused with exactly its own text and must leave the purse, the items, the houses
// and the treasury as they were. Several rows sit one step past a limit: 4 potions of 3, 1001
// coins of 1000, 301 reals of 300, and one coin more than the treasury holds.
TEST(HouseCommands, RefusalsChangeNothing) {
    // The fields with defaults come last, so a plain row stops after its error. rentEnd 0 leaves
    // the room unrented, kNow - 1 makes a rent that has just run out and kNow + 100 a running one;
    // these give different errors for the same message.
    struct Row {
        const char* title;
        Amf msg;
        const char* error;
        const char* role = "";
        double rentEnd = 0;
        int areaId = 0;  // where the player stands (0: at the houses)
    };
    const std::string room = "room1";
    const Row rows[] = {
        {"no such house", command("rentHouse", {{"id", 99}}), "Дом не найден"},
        {"a clan house is not rented", command("rentHouse", {{"id", dc::kClanMainHouseId}}), "Этот дом нельзя арендовать"},
        {"the store room needs no rent", command("rentHouse", {{"id", dc::kStoreRoomHouseId}}),
         "Этот дом нельзя арендовать"},
        {"buy that is no flag", command("rentHouse", {{"id", 1}, {"buy", 1}}), "Неверный параметр"},
        {"chest of a room not rented", command("itemToChest", {{"id", "potions"}, {"houseId", 1}, {"cnt", 1}}),
         "Сундук не арендован"},
        {"chest of a room whose rent ran out",
         command("itemToChest", {{"id", "potions"}, {"houseId", 1}, {"cnt", 1}}), "Время аренды истекло", "",
         kNow - 1},
        {"more than the bag holds", command("itemToChest", {{"id", "potions"}, {"houseId", 1}, {"cnt", 4}}),
         "Неверное количество", "", kNow + 100},
        {"a weightless item", command("itemToChest", {{"id", "feather"}, {"houseId", 1}, {"cnt", 1}}),
         "Этот предмет нельзя положить в этот сундук", "", kNow + 100},
        {"the store room takes potions only",
         command("itemToChest", {{"id", "sword"}, {"houseId", dc::kStoreRoomHouseId}, {"cnt", 1}}),
         "Этот предмет нельзя положить в этот сундук"},
        {"a clan chest without a clan",
         command("itemToChest", {{"id", "sword"}, {"houseId", dc::kClanMainHouseId}, {"cnt", 1}}),
         "Это не дом вашего клана"},
        {"taking from a room not rented",
         command("itemToBag", {{"id", "potions"}, {"place", room}, {"houseId", 1}, {"cnt", 1}}),
         "Сундук не арендован"},
        {"taking from another place than the chest",
         command("itemToBag", {{"id", "potions"}, {"place", "store2"}, {"houseId", 1}, {"cnt", 1}}),
         "Неверное место", "", kNow + 100},
        {"a member takes no clan item",
         command("itemToBag", {{"id", "clan-1"}, {"place", "clan3"}, {"houseId", 3}, {"cnt", 1}}),
         "Недостаточно прав", "member"},
        {"deposit of nothing", command("moneyToClan", {{"game", 0}, {"real", 0}}), "Неверная сумма", "member"},
        {"deposit below 0", command("moneyToClan", {{"game", -5}, {"real", 10}}), "Неверная сумма", "member"},
        {"deposit of a fraction", command("moneyToClan", {{"game", 1.5}, {"real", 0}}), "Неверная сумма", "member"},
        {"deposit without a clan", command("moneyToClan", {{"game", 10}, {"real", 0}}), "Вы не состоите в клане"},
        {"deposit beyond the purse", command("moneyToClan", {{"game", 1001}, {"real", 0}}), "Недостаточно денег",
         "member"},
        {"reals past the month's limit", command("moneyToClan", {{"game", 0}, {"real", 301}}),
         "Превышен месячный лимит внесения реалов", "member"},
        {"a member takes no money", command("moneyFromClan", {{"game", 10}}), "Недостаточно прав", "member"},
        {"a member takes no reals", command("moneyFromClan", {{"real", 10}}), "Недостаточно прав", "member"},
        {"more than the treasury", command("moneyFromClan", {{"game", dc::kDevClanStartMoney + 1}}),
         "В клановой казне недостаточно денег", "leader"},
        // A house is used only from its own location.
        {"renting from another location", command("rentHouse", {{"id", 1}}), "Вы далеко от этого дома", "", 0, 2},
        {"a rented chest from another location",
         command("itemToChest", {{"id", "potions"}, {"houseId", 1}, {"cnt", 1}}), "Вы далеко от этого дома", "",
         kNow + 100, 2},
        {"taking from a rented chest elsewhere",
         command("itemToBag", {{"id", "stored"}, {"place", room}, {"houseId", 1}, {"cnt", 1}}),
         "Вы далеко от этого дома", "", kNow + 100, 2},
        {"the clan's second house from the first location",
         command("itemToChest", {{"id", "sword"}, {"houseId", dc::kClanSecondHouseId}, {"cnt", 1}}),
         "Вы далеко от этого дома", "leader"},
    };
    for (const Row& r : rows) {
        // A new character and a new clan store for each row, so no row can pass or fail because of
        // an earlier one.
        Character c = player(r.role);
        if (r.areaId != 0) c.areaId = r.areaId;
        if (r.rentEnd != 0) rentRoom(c, r.rentEnd);
        // Gives the row that takes "stored" from another location a real unit in the chest, so its
        // refusal is about the distance and not about a missing item.
        putItem(c, "stored", kPotion, {{"room1", 1}});
        ClanStore clans;
        std::string error;
        ASSERT_TRUE(clans.load("", error));
        // Taken after the row's own setup, so the comparison below sees only what the command did.
        const auto before = test::storedCharacter(c);
        const CommandCall call = run(c, r.msg, &clans);
        EXPECT_FALSE(call.ok) << r.title;
        EXPECT_EQ(call.error, r.error) << r.title;
        EXPECT_FALSE(call.changed) << r.title;
        EXPECT_EQ(test::storedCharacter(c), before) << r.title;
        EXPECT_EQ(clans.money(), dc::kDevClanStartMoney) << r.title;
        EXPECT_EQ(clans.real(), dc::kDevClanStartReal) << r.title;
    }
}

// A week costs 100 coins and adds 604800 seconds, counted from now or from the rent's end,
// whichever is later. The first rent ends at kNow + 604800 and the second at kNow + 1209600, so
// renting early loses no time.
TEST(HouseCommands, RentingExtendsFromTheLaterEndAndBuyingKeepsTheRoom) {
    Character c = player();
    const CommandCall rented = run(c, command("rentHouse", {{"id", 1}}));
    ASSERT_TRUE(rented.ok) << rented.error;
    EXPECT_EQ(c.gameMoney, 900);
    const double end = c.houses.get("1").get("rent").toDouble();
    EXPECT_DOUBLE_EQ(end, kNow + 7 * 86400.0);
    const Amf* info = eventNamed(rented, "userInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_DOUBLE_EQ(info->get("houses").get("1").get("rent").toDouble(), end);
    EXPECT_EQ(info->get("money").get("1").toInt(), 900);
    // A second rent adds a period to the end still ahead; one after the end starts from now.
    ASSERT_TRUE(run(c, command("rentHouse", {{"id", 1}})).ok);
    EXPECT_DOUBLE_EQ(c.houses.get("1").get("rent").toDouble(), end + 7 * 86400.0);
    Character late = player();
    // Ended 50 seconds ago: counting from that old end would give 50 seconds less than a full
    // week.
    rentRoom(late, kNow - 50);
    ASSERT_TRUE(run(late, command("rentHouse", {{"id", 1}})).ok);
    EXPECT_DOUBLE_EQ(late.houses.get("1").get("rent").toDouble(), kNow + 7 * 86400.0);
    // Without the money nothing changes.
    Character poor = player();
    // One coin below the price of 100. The check that follows also makes sure that no empty house
    // record is left behind.
    poor.gameMoney = 99;
    const CommandCall refused = run(poor, command("rentHouse", {{"id", 1}}));
    EXPECT_EQ(refused.error, "Недостаточно денег");
    EXPECT_FALSE(poor.houses.hasKey("1"));
    // Buying takes the reals, and a bought room is neither rented nor bought again.
    const CommandCall bought = run(c, command("rentHouse", {{"id", 1}, {"buy", true}}));
    ASSERT_TRUE(bought.ok) << bought.error;
    // The room is bought while its rent still runs, for the full 800 reals: the paid weeks are not
    // set off against the price.
    EXPECT_EQ(c.realMoney, 1000 - 800);
    EXPECT_GT(c.houses.get("1").get("bought").toDouble(), 0);
    EXPECT_EQ(run(c, command("rentHouse", {{"id", 1}})).error, "Комната уже выкуплена");
    EXPECT_EQ(run(c, command("rentHouse", {{"id", 1}, {"buy", true}})).error, "Комната уже выкуплена");
}

// Moves one stack of three back and forth: 3 in the bag, then 1 and 2 in the room, then 2 and 1.
// The rent ends at kNow + 10, and the command sent at that very second is already refused, so the
// end itself no longer belongs to the rent.
TEST(HouseCommands, StacksSplitBetweenBagAndRoomAndTheRentsEndClosesTheChest) {
    Character c = player();
    rentRoom(c, kNow + 10);
    const CommandCall put = run(c, command("itemToChest", {{"id", "potions"}, {"houseId", 1}, {"cnt", 2}}));
    ASSERT_TRUE(put.ok) << put.error;
    // One record, two places.
    EXPECT_EQ(itemUnitsIn(c.items.get("potions"), "bag"), 1);
    EXPECT_EQ(itemUnitsIn(c.items.get("potions"), "room1"), 2);
    ASSERT_NE(eventNamed(put, "itemInfo"), nullptr);
    EXPECT_EQ(eventNamed(put, "itemInfo")->get("place").get("room1").toInt(), 2);
    const CommandCall back =
        run(c, command("itemToBag", {{"id", "potions"}, {"place", "room1"}, {"houseId", 1}, {"cnt", 1}}));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(itemUnitsIn(c.items.get("potions"), "bag"), 2);
    EXPECT_EQ(itemUnitsIn(c.items.get("potions"), "room1"), 1);
    // The rent ends while the player is online: the chest is closed both ways.
    EXPECT_EQ(run(c, command("itemToBag", {{"id", "potions"}, {"place", "room1"}, {"houseId", 1}, {"cnt", 1}}),
                  nullptr, nullptr, kNow + 10)
                  .error,
              "Время аренды истекло");
    // The store room needs no rent; houseId 0 (a chest only viewed) moves nothing out of a chest.
    ASSERT_TRUE(run(c, command("itemToChest", {{"id", "potions"}, {"houseId", 2}, {"cnt", 1}})).ok);
    EXPECT_EQ(itemUnitsIn(c.items.get("potions"), "store2"), 1);
}

// The chest counts entries and not units. 25 swords with ids of their own fill a room of size 0,
// so a 26th entry is refused, while one more unit of an item already inside is welcome.
TEST(HouseCommands, AFullChestTakesNoNewEntryButGrowsAHeldOne) {
    Character c = player();
    rentRoom(c, kNow + 1000);
    for (int i = 0; i < 25; ++i) putItem(c, "kept" + std::to_string(i), kSword, {{"room1", 1}});
    EXPECT_EQ(run(c, command("itemToChest", {{"id", "sword"}, {"houseId", 1}, {"cnt", 1}})).error, "Сундук переполнен");
    // The record's "size" adds cells.
    c.houses["1"]["size"] = 1;
    EXPECT_TRUE(run(c, command("itemToChest", {{"id", "sword"}, {"houseId", 1}, {"cnt", 1}})).ok);
    c.houses["1"]["size"] = 0;
    // Turns one of the stored swords into a potion with units in both places. The room now holds
    // 26 entries at size 0, more than it has cells, and still takes the unit because the number of
    // entries stays the same.
    putItem(c, "kept0", kPotion, {{"room1", 1}, {"bag", 2}});
    EXPECT_TRUE(run(c, command("itemToChest", {{"id", "kept0"}, {"houseId", 1}, {"cnt", 1}})).ok)
        << "units join the entry the chest holds";
}

// Uses up the month's 300 reals in two deposits, 179 and then 121, with a refused 122 between them
// that would have made 301. The 40 coins in between must not count towards that limit.
TEST(HouseCommands, TheClanTreasuryKeepsTheMonthsLimitAndTellsEveryOnlineMember) {
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error));
    Character member = player("member");
    Character other = player("member");
    other.uid = 8;
    Character stranger = player();
    stranger.uid = 9;
    test::TestPlayers online;
    // The stranger is online but has no clan role, so an event sent to everybody in the directory
    // would show up as a second entry in othersEvents.
    online.byUid = {{7, &member}, {8, &other}, {9, &stranger}};
    // 179 of 300 used this month: 121 more fit, 122 do not; game money alone always goes.
    ASSERT_TRUE(run(member, command("moneyToClan", {{"game", 0}, {"real", 179}}), &clans, &online).ok);
    EXPECT_EQ(run(member, command("moneyToClan", {{"game", 0}, {"real", 122}}), &clans, &online).error,
              "Превышен месячный лимит внесения реалов");
    const CommandCall game = run(member, command("moneyToClan", {{"game", 40}, {"real", 0}}), &clans, &online);
    ASSERT_TRUE(game.ok) << game.error;
    const CommandCall last = run(member, command("moneyToClan", {{"game", 0}, {"real", 121}}), &clans, &online);
    ASSERT_TRUE(last.ok) << last.error;
    EXPECT_EQ(clans.real(), dc::kDevClanStartReal + 300);
    EXPECT_EQ(clans.money(), dc::kDevClanStartMoney + 40);
    EXPECT_EQ(member.realMoney, 1000 - 300);
    EXPECT_EQ(member.gameMoney, 960);
    // The player hears its money and the treasury; the other member the treasury; the stranger nothing.
    ASSERT_NE(eventNamed(last, "userInfo"), nullptr);
    EXPECT_EQ(eventNamed(last, "userInfo")->get("money").get("2").toInt(), 700);
    ASSERT_NE(eventNamed(last, "clanInfo"), nullptr);
    EXPECT_EQ(eventNamed(last, "clanInfo")->get("limits").get("money").get("2").toInt(), 300);
    // Only uid 8 is left here: the depositor gets its clanInfo among its own events, and the
    // stranger gets none.
    ASSERT_EQ(last.othersEvents.size(), 1u);
    EXPECT_EQ(last.othersEvents[0].first, 8);
    EXPECT_EQ(last.othersEvents[0].second.get("evt").toString(), "clanInfo");
    // An hour later a new month has begun: the limit is whole again.
    EXPECT_TRUE(run(member, command("moneyToClan", {{"game", 0}, {"real", 300}}), &clans, &online, kNow + 3600).ok);
    // The leader takes: only the parts asked for.
    Character leader = player("leader");
    const CommandCall taken = run(leader, command("moneyFromClan", {{"game", 10}}), &clans, &online);
    ASSERT_TRUE(taken.ok) << taken.error;
    EXPECT_EQ(leader.gameMoney, 1010);
    // 40 deposited - 10 taken = 30 above the start. The reals are not named in the message and are
    // left alone.
    EXPECT_EQ(clans.money(), dc::kDevClanStartMoney + 30);
}

// Follows three potions from a member's bag into the clan chest and, by a leader, back out: 3 in
// the chest, then 1, then none. On the way the record changes its owner, from the character's
// items to the clan store and back.
TEST(HouseCommands, ClanItemsComeFromTheBagAndGoBackOnlyWithTheRight) {
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error));
    Character member = player("member");
    Character other = player("member");
    other.uid = 8;
    test::TestPlayers online;
    online.byUid = {{7, &member}, {8, &other}};
    // The other items carry no "tradable" at all and can be given to the clan; only an explicit
    // false forbids it.
    member.items["sword"]["tradable"] = false;
    EXPECT_EQ(run(member, command("itemToChest", {{"id", "sword"}, {"houseId", 3}, {"cnt", 1}}), &clans).error,
              "Этот предмет нельзя передать клану");
    const CommandCall put = run(member, command("itemToChest", {{"id", "potions"}, {"houseId", 3}, {"cnt", 3}}),
                                &clans, &online);
    ASSERT_TRUE(put.ok) << put.error;
    // The whole stack went, so the record itself must go from the character, and the client hears
    // itemDrop instead of an itemInfo with nothing in it.
    EXPECT_FALSE(member.items.hasKey("potions"));
    ASSERT_NE(eventNamed(put, "itemDrop"), nullptr);
    ASSERT_EQ(clans.items().members().size(), 1u);
    // The clan's record has an id of its own, which the test cannot know beforehand, so it is read
    // from the store. The size check before it makes sure there is a first element to read.
    const std::string clanId = clans.items().members().begin()->first;
    EXPECT_EQ(clans.items().get(clanId).get("clanItem").toInt(), dc::kDevClanId);
    EXPECT_EQ(itemUnitsIn(clans.items().get(clanId), "clan3"), 3);
    ASSERT_EQ(put.othersEvents.size(), 1u);
    EXPECT_EQ(put.othersEvents[0].second.get("evt").toString(), "clanItemInfo");
    // The member may not take it; the leader takes two into a record that keeps "clanItem".
    EXPECT_EQ(run(member, command("itemToBag", {{"id", clanId}, {"place", "clan3"}, {"houseId", 3}, {"cnt", 1}}),
                  &clans)
                  .error,
              "Недостаточно прав");
    Character leader = player("leader");
    const CommandCall taken = run(
        leader, command("itemToBag", {{"id", clanId}, {"place", "clan3"}, {"houseId", 3}, {"cnt", 2}}), &clans);
    ASSERT_TRUE(taken.ok) << taken.error;
    EXPECT_EQ(itemUnitsIn(clans.items().get(clanId), "clan3"), 1);
    ASSERT_NE(eventNamed(taken, "itemInfo"), nullptr);
    // The mark stays on the units in the leader's bag, so they can still be told from the leader's
    // own items.
    EXPECT_EQ(eventNamed(taken, "itemInfo")->get("clanItem").toInt(), dc::kDevClanId);
    EXPECT_EQ(eventNamed(taken, "itemInfo")->get("place").get("bag").toInt(), 2);
    const CommandCall rest = run(
        leader, command("itemToBag", {{"id", clanId}, {"place", "clan3"}, {"houseId", 3}, {"cnt", 1}}), &clans);
    ASSERT_TRUE(rest.ok) << rest.error;
    // Taking the last unit removes the clan's record, and the event says so; a record with a count
    // of 0 would go on filling a cell of the chest.
    EXPECT_NE(eventNamed(rest, "clanItemDrop"), nullptr);
    EXPECT_TRUE(clans.items().members().empty());
}

/// One unit of the template in the bag of a character at the houses, with the room rented.
Character holding(int tplId) {
    Character c = player();
    putItem(c, "held", tplId, {{"bag", 1}});
    // With the rent running, the tavern room has only the item itself left as a reason to refuse.
    rentRoom(c, kNow + 1000);
    return c;
}

// Tells whether the chest took one unit of the template, and checks that the unit lies in the
// chest or in the bag accordingly. A refusal with any other text fails the test, so a wrong
// location or an ended rent cannot pass for a wrong kind. Works for the rented room and the store
// room; the player made here has no clan.
bool intoChest(int tplId, int houseId) {
    Character c = holding(tplId);
    const CommandCall call = run(c, command("itemToChest", {{"id", "held"}, {"houseId", houseId}, {"cnt", 1}}));
    const std::string chest = dc::houseFacts(houseId)->chest;
    if (call.ok) {
        EXPECT_EQ(itemUnitsIn(c.items.get("held"), chest), 1) << tplId;
    } else {
        EXPECT_EQ(call.error, "Этот предмет нельзя положить в этот сундук") << tplId;
        EXPECT_EQ(itemUnitsIn(c.items.get("held"), "bag"), 1) << tplId;
    }
    return call.ok;
}

// The store room takes the elixirs only, by the kind their served template has, whatever the
// template's id; the tavern room takes every kind; neither takes a weightless template.
TEST(HouseCommands, ChestsGoByTheServedTemplatesKindAndWeight) {
    // storeRoom and room are the answers expected of the two chests. They differ where an item has
    // weight but is no elixir: the perch goes into the room only, the feather into neither.
    const struct {
        const char* title;
        int tplId;
        bool storeRoom;
        bool room;
    } cases[] = {
        {"Малое зелье здоровья", dc::kPotionItemTpl, true, true},
        {"Настой шиповника", 90034, true, true},
        {"Эликсир стойкости", dc::kStaminaEffectItemTpl, true, true},
        {"Зелье лечения", dc::kHealPotionItemTpl, true, true},
        {"Шлем стихий, улучшенный", dc::kUpgradedEnchantableTpl, false, true},
        {"Окунь", dc::kPerchItemTpl, false, true},
        {"Рваная рана", dc::kBearInjuryItem.itemTplId, false, true},
        {"Кожаный шлем", 3, false, true},
        {"Пёрышко феникса", dc::kNoWeightTpl, false, false},
        {"Драконье яйцо", dc::kDragonEggItemTpl, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(intoChest(c.tplId, dc::kStoreRoomHouseId), c.storeRoom);
        EXPECT_EQ(intoChest(c.tplId, dc::kRoomHouseId), c.room);
    }
}

// Every template of the served table: the store room takes it exactly when the table makes it an
// elixir with weight, the tavern room exactly when it has weight.
TEST(HouseCommands, EveryServedTemplateGoesIntoTheChestsItsServedKindAllows) {
    Amf tpls;
    ASSERT_TRUE(tpls.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/data/itemTpls.amf"));
    // The kind is read from the house facts rather than written here, so the test follows a change
    // of the facts. It must not be 0, or there would be no kind to compare the templates with.
    const int storeRoomKind = dc::houseFacts(dc::kStoreRoomHouseId)->kindId;
    ASSERT_NE(storeRoomKind, 0);
    int beyondTheBase = 0, elixirs = 0;
    for (const auto& [id, tpl] : tpls.members()) {
        SCOPED_TRACE(id + " " + tpl.get("title").toString());
        // The table is keyed by template id as text; a key that is no number would throw here and
        // fail the test.
        const int tplId = std::stoi(id);
        const bool weighs = !tpl.get("noWeight").toBool();
        const bool elixir = tpl.get("kindId").toInt() == storeRoomKind;
        EXPECT_EQ(intoChest(tplId, dc::kStoreRoomHouseId), elixir && weighs);
        EXPECT_EQ(intoChest(tplId, dc::kRoomHouseId), weighs);
        beyondTheBase += tplId > dc::kGeneratedItemTpls ? 1 : 0;
        elixirs += elixir && tplId > dc::kGeneratedItemTpls ? 1 : 0;
    }
    // Keeps the loop from passing on a table that lost its entries: more than 100 templates and
    // more than 5 elixirs must have ids above kGeneratedItemTpls.
    EXPECT_GT(beyondTheBase, 100);
    EXPECT_GT(elixirs, 5);
}

// Makes the same deposit twice, first with a save that fails and then with one that works. The
// clan and the character have to change together or not at all, or 5 coins would vanish or be
// doubled.
TEST(HouseCommands, AFailedSaveLeavesClanAndCharacterAsTheyWere) {
    test::SavedClanStores saved;
    // An ASSERT inside a helper ends only the helper; this wrapper stops the test as well when the
    // stores cannot be opened.
    ASSERT_NO_FATAL_FAILURE(saved.open("clan@example.ru", kNow));
    AccountStore& store = saved.store;
    ClanStore& clans = saved.clans;
    const int uid = saved.uid;
    const int reals = store.character(uid)->realMoney;
    const int game = store.character(uid)->gameMoney;

    const auto deposit = [&](bool failSave) {
        return saved.run(command("moneyToClan", {{"game", 5}, {"real", 0}}), kNow, failSave);
    };
    const CommandCall failed = deposit(true);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.events.empty());
    // The character is asked from the store again after each command, so the test sees the kept
    // state and not an earlier copy.
    EXPECT_EQ(store.character(uid)->gameMoney, game);
    EXPECT_EQ(clans.money(), dc::kDevClanStartMoney);
    // Kept: the clan is read back from its file as it was saved.
    ASSERT_TRUE(deposit(false).ok);
    ClanStore again;
    std::string error;
    // A second store reads the file on its own, so the 5 coins are shown to be on disk and not
    // only in the memory of clans.
    ASSERT_TRUE(again.load(saved.accounts.path(), error)) << error;
    EXPECT_EQ(again.money(), dc::kDevClanStartMoney + 5);
    // Two tries and only 5 coins gone: the failed one was undone in full.
    EXPECT_EQ(store.character(uid)->gameMoney, game - 5);
    EXPECT_EQ(store.character(uid)->realMoney, reals);
    EXPECT_EQ(store.character(uid)->clanRole, "member");
}

}  // namespace house_command_tests
}  // namespace qm::devserver
