// The shipyard's commands on a --dock character: every refusal with its text and nothing changed,
// the ship name rules at their bounds, and a rename that takes the price once and keeps the name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// Sends shipyard messages to a character held in memory and checks the outcome on four sides: the
// command's result, the character's money, items and dock, the queued events and the log line.
// Helpers build the message and the character, and the test runner gets both with a time. That
// time is fixed here, so finish times and prices come out exact and no test waits on a clock. Work
// in the dock is started by a command and ended by passing a later time, either to another command
// or to settleDockWork. Refusal tables compare stored snapshots taken before and after the call.
constexpr double kShipNow = 1.7e9;

// The character holds exactly one rename's price in real money, so a successful rename leaves 0
// and a second one must fail. The dock is created at kShipNow, which means the starting ship
// buff's end can be computed from that same constant. The leader role supplies the shipyard right;
// tests that need a refusal overwrite it.
Character dockCharacter() {
    Character c;
    c.uid = 7;
    c.nick = "Капитан";
    c.clanRole = "leader";
    c.areaId = devcontent::kDockAreaId;
    c.realMoney = devcontent::kShipRenamePrice;
    c.dock = startingDock(c.nick, kShipNow);
    return c;
}

// An undefined argument leaves its key out of the message altogether, so passing a default
// core::Amf() tests a missing field, not an empty or wrongly typed one.
core::Amf renameMsg(const core::Amf& shipId, const core::Amf& title) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "renameShip";
    if (!shipId.isUndefined()) msg["shipId"] = shipId;
    if (!title.isUndefined()) msg["title"] = title;
    return msg;
}

// Each row breaks one condition and keeps the others valid, so the expected text can come from one
// check alone. A new row should do the same, otherwise it would also depend on the order of the
// checks.
TEST(ShipCommands, RenameRefusalsChangeNothing) {
    const std::string units24(24, 'a');
    struct Case {
        const char* what;
        core::Amf shipId;
        core::Amf title;
        int realMoney;
        const char* error;
    };
    // Lengths are judged after trimming and not in bytes: "Бот" takes 6 bytes in UTF-8 but is 3
    // units, and "  Бот  " is 7 units before trimming and 3 after. \xC3 opens a two-byte sequence
    // that never continues, while \xC0\xAF spells "/" in two bytes where one is enough; both count
    // as a bad name, not as a short or long one.
    const Case cases[] = {
        {"no ship id", core::Amf(), core::Amf("Ласточка"), 10, "Корабль не найден"},
        {"ship id not a string", core::Amf(1), core::Amf("Ласточка"), 10, "Корабль не найден"},
        {"unknown ship", core::Amf("s9"), core::Amf("Ласточка"), 10, "Корабль не найден"},
        {"constructing", core::Amf("s2"), core::Amf("Ласточка"), 10, "Корабль не в доке"},
        {"sailing", core::Amf("s3"), core::Amf("Ласточка"), 10, "Корабль не в доке"},
        {"no title", core::Amf("s1"), core::Amf(), 10, "Неверное название"},
        {"three letters", core::Amf("s1"), core::Amf("Бот"), 10, "Имя корабля должно быть более 3 символов"},
        {"three after trimming", core::Amf("s1"), core::Amf("  Бот  "), 10,
         "Имя корабля должно быть более 3 символов"},
        {"25 units", core::Amf("s1"), core::Amf(units24 + "b"), 10, "Слишком длинное имя"},
        {"control character", core::Amf("s1"), core::Amf("Ласт\nочка"), 10, "Неверное название"},
        {"invalid UTF-8", core::Amf("s1"), core::Amf("Ласт\xC3"), 10, "Неверное название"},
        {"overlong UTF-8", core::Amf("s1"), core::Amf("Ласт\xC0\xAF"), 10, "Неверное название"},
        {"real money one short", core::Amf("s1"), core::Amf("Ласточка"), 9, "Недостаточно денег"},
    };
    for (const Case& k : cases) {
        Character c = dockCharacter();
        c.realMoney = k.realMoney;
        // The snapshot has to follow the change to realMoney. Taken earlier, it would differ
        // because of the test's own setup and not because of the command.
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runDockCommand(c, renameMsg(k.shipId, k.title), kShipNow);
        EXPECT_FALSE(call.ok) << k.what;
        EXPECT_EQ(call.error, k.error) << k.what;
        EXPECT_FALSE(call.changed) << k.what;
        EXPECT_TRUE(call.events.empty()) << k.what;
        EXPECT_EQ(test::storedCharacter(c), before) << k.what;
    }
}

// Calls shipNameError directly, without a message or a character, to pin the accepted range at
// both ends: 4 and 24 units pass, 25 fails.
TEST(ShipCommands, NameBoundsAreCountedInUtf16Units) {
    struct Case {
        std::string title;
        bool valid;
    };
    // The bytes F0 9D 90 80 are one letter outside the basic plane, a surrogate pair in UTF-16.
    // Two of them make 4 units and pass, although they are only 2 code points; one plus 23 letters
    // is 24 code points but 25 units and fails. The surrogate row is written as two adjacent
    // literals because a hex escape takes in every hex digit that follows, and "abcd" would become
    // part of \x80.
    const Case cases[] = {
        {"Ялик", true},                                    // 4 units
        {std::string(24, 'a'), true},                      // 24
        {std::string(25, 'a'), false},                     // 25
        {"\xF0\x9D\x90\x80\xF0\x9D\x90\x80", true},        // two astral letters: 4 units
        {"\xF0\x9D\x90\x80" + std::string(23, 'a'), false},  // 25 units
        {"\xED\xA0\x80" "abcd", false},                       // an encoded surrogate
        {"abcd\x7F", false},                               // DEL
    };
    for (const Case& k : cases) {
        std::string title;
        // An empty error text means the name is accepted. The row checks just that, so a change in
        // the wording of a refusal does not break this test; the texts are pinned by the refusal
        // table.
        EXPECT_EQ(shipNameError(core::Amf(k.title), title).empty(), k.valid) << k.title;
    }
}

// Follows one rename through the character, the events, the log and the stored record, then tries
// another with an empty purse.
TEST(ShipCommands, RenameTakesThePriceOnceAndKeepsTheTrimmedName) {
    Character c = dockCharacter();
    CommandCall call = test::runDockCommand(c, renameMsg(core::Amf("s1"), core::Amf("  Ласточка ")), kShipNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    // dockCharacter gave exactly kShipRenamePrice, so 0 shows that the price went once: a second
    // charge would not leave this value, nor would a missing one.
    EXPECT_EQ(c.realMoney, 0);
    EXPECT_EQ(c.dock.get("ships").get("s1").get("title").toString(), "Ласточка");
    ASSERT_EQ(call.events.size(), 2u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "shipInfo");
    EXPECT_EQ(call.events[0].get("id").toString(), "s1");
    EXPECT_EQ(call.events[0].get("title").toString(), "Ласточка");
    // The expected event name is taken from moneyInfoEvent itself, so the check is on the order,
    // ship first and money second, without repeating the name as a literal here.
    EXPECT_EQ(call.events[1].get("evt").toString(), moneyInfoEvent(c).get("evt").toString());
    // The log names the command, the character and the ship, never the typed name.
    ASSERT_EQ(call.logLines.size(), 1u);
    EXPECT_EQ(call.logLines[0], "renameShip 7 s1");

    // Kept in the account file.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(reread.dock.get("ships").get("s1").get("title").toString(), "Ласточка");

    // The new name is valid and the ship is the same, which leaves the spent money as the reason
    // for the refusal. The first name must survive the failed attempt.
    CommandCall again = test::runDockCommand(c, renameMsg(core::Amf("s1"), core::Amf("Чайка-2")), kShipNow);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "Недостаточно денег");
    EXPECT_EQ(c.dock.get("ships").get("s1").get("title").toString(), "Ласточка");
}

// A sighting can be attacked once: success removes it from the character, and the same id is then
// as unknown as one that was never sighted.
TEST(ShipCommands, AttackForgetsTheSightingAndRefusesAnyOtherShip) {
    Character c = dockCharacter();
    const core::Amf detected = shipsDetectedEvent(c);
    EXPECT_EQ(detected.get("evt").toString(), "shipsDetected");
    EXPECT_EQ(detected.get("ships").get("101").get("cargoLoaded").toInt(), 2);
    EXPECT_EQ(detected.get("ships").get("102").get("kind").toInt(), 2);

    // The character is captured by reference, so what one attack does to its sightings is seen by
    // the next call. The order of the calls below therefore matters.
    auto attack = [&](const core::Amf& id) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "attackShip";
        if (!id.isUndefined()) msg["id"] = id;
        return test::runDockCommand(c, msg, kShipNow);
    };
    // The message id must be a number even though sightings are keyed by text: "101" as a string
    // is refused while 101 as a number is accepted further down. 103 has the right type but
    // matches no sighting. After each refusal sighting 101 must still be there for the real
    // attack.
    for (const core::Amf& bad : {core::Amf(), core::Amf("101"), core::Amf(103)}) {
        CommandCall refused = attack(bad);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, "Корабль не найден");
        EXPECT_TRUE(refused.events.empty());
        EXPECT_TRUE(c.sightings.hasKey("101"));
    }
    CommandCall first = attack(core::Amf(101));
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.events[0].get("evt").toString(), "shipsDisappeared");
    EXPECT_EQ(first.events[0].get("ids").get("0").toInt(), 101);
    EXPECT_EQ(first.logLines, std::vector<std::string>{"attackShip 7 101"});
    EXPECT_FALSE(c.sightings.hasKey("101"));
    // Only the attacked ship is forgotten; its neighbour stays available.
    EXPECT_TRUE(c.sightings.hasKey("102"));
    EXPECT_EQ(attack(core::Amf(101)).error, "Корабль не найден");
}

// Works like renameMsg: an undefined argument becomes an absent key. The template id is passed as
// core::Amf and not as int so that a row can send text in its place.
core::Amf buildMsg(const core::Amf& shipTplId, const core::Amf& title) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "startShipBuilding";
    if (!shipTplId.isUndefined()) msg["shipTplId"] = shipTplId;
    if (!title.isUndefined()) msg["title"] = title;
    return msg;
}

/// A dock character with the build's price and both materials in the bag.
Character builderCharacter() {
    // Starts from the rename fixture and adds what template 1 costs, whose facts sit at index 0 of
    // kShipTplDocks. Price and materials are exact, so taking away a single coin or one material
    // is enough to cause a refusal.
    Character c = dockCharacter();
    c.gameMoney = devcontent::kShipTplDocks[0].price;
    storeAddToStack(c, devcontent::kShipPlankItemTpl, 1, kShipNow);
    storeAddToStack(c, devcontent::kShipCanvasItemTpl, 1, kShipNow);
    return c;
}

// Each row starts from a character who could build and spoils one thing, either in the message or,
// through prepare, in the character.
TEST(ShipCommands, BuildRefusalsChangeNothing) {
    struct Case {
        const char* what;
        core::Amf shipTplId;
        core::Amf title;
        std::function<void(Character&)> prepare;
        const char* error;
    };
    const auto none = [](Character&) {};
    // The starting dock has room for one more ship, so copying s1 under the new id s5 fills it.
    // The id inside the ship is changed along with the key to keep the two in step.
    const auto fullDock = [](Character& c) {
        core::Amf fifth = c.dock.get("ships").get("s1");
        fifth["id"] = "s5";
        c.dock["ships"]["s5"] = fifth;
    };
    // Returns a function for the prepare column. It captures the template id by value because the
    // outer call has ended by the time the row runs. The remaining items are gathered in a new
    // array and assigned afterwards, so nothing is removed from c.items while its members are
    // being walked.
    const auto dropItem = [](int itemTplId) {
        return [itemTplId](Character& c) {
            core::Amf rest(core::AmfKind::Array);
            for (const auto& [id, item] : c.items.members())
                if (item.get("itemTplId").toInt() != itemTplId) rest[id] = item;
            c.items = rest;
        };
    };
    // Template 2 exists but is reached by upgrading, so building it gives the same text as the
    // unknown template 9. The number 1 sent as text is refused too, without conversion. The two
    // currencies do not stand in for each other: 100000 in real money does not buy a ship priced
    // in game money.
    const Case cases[] = {
        {"no template", core::Amf(), core::Amf("Чайка-2"), none, "Корабль не найден"},
        {"template as text", core::Amf("1"), core::Amf("Чайка-2"), none, "Корабль не найден"},
        {"an upgrade-only template", core::Amf(2), core::Amf("Чайка-2"), none, "Корабль не найден"},
        {"unknown template", core::Amf(9), core::Amf("Чайка-2"), none, "Корабль не найден"},
        {"no title", core::Amf(1), core::Amf(), none, "Неверное название"},
        {"three letters", core::Amf(1), core::Amf("Бот"), none, "Имя корабля должно быть более 3 символов"},
        {"25 units", core::Amf(1), core::Amf(std::string(25, 'a')), none, "Слишком длинное имя"},
        {"control character", core::Amf(1), core::Amf("Чай\tка"), none, "Неверное название"},
        {"invalid UTF-8", core::Amf(1), core::Amf("Чайка\xFF"), none, "Неверное название"},
        {"no dock", core::Amf(1), core::Amf("Чайка-2"), [](Character& c) { c.dock = core::Amf(); },
         "Нет места на верфи"},
        {"every section taken", core::Amf(1), core::Amf("Чайка-2"), fullDock, "Нет места на верфи"},
        {"game money one short", core::Amf(1), core::Amf("Чайка-2"), [](Character& c) { --c.gameMoney; },
         "Недостаточно денег"},
        {"real money does not pay a game-money ship", core::Amf(1), core::Amf("Чайка-2"),
         [](Character& c) {
             c.gameMoney = 0;
             c.realMoney = 100000;
         },
         "Недостаточно денег"},
        {"no planks", core::Amf(1), core::Amf("Чайка-2"), dropItem(devcontent::kShipPlankItemTpl),
         "Недостаточно ресурсов"},
        {"no canvas", core::Amf(1), core::Amf("Чайка-2"), dropItem(devcontent::kShipCanvasItemTpl),
         "Недостаточно ресурсов"},
    };
    for (const Case& k : cases) {
        Character c = builderCharacter();
        // Preparation comes before the snapshot, so the comparison at the end covers the command
        // alone.
        k.prepare(c);
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runDockCommand(c, buildMsg(k.shipTplId, k.title), kShipNow);
        EXPECT_FALSE(call.ok) << k.what;
        EXPECT_EQ(call.error, k.error) << k.what;
        EXPECT_FALSE(call.changed) << k.what;
        EXPECT_TRUE(call.events.empty()) << k.what;
        EXPECT_EQ(test::storedCharacter(c), before) << k.what;
    }
}

// Follows a successful build through money, materials, ship, dock, events and storage, and then
// checks when the dock can take another order.
TEST(ShipCommands, BuildTakesPriceAndMaterialsAndAddsAConstructingShip) {
    Character c = builderCharacter();
    // Seven coins above the price make the remainder tell: exactly 7 must be left, so neither an
    // overcharge nor emptying the purse would pass.
    c.gameMoney += 7;
    storeAddToStack(c, devcontent::kShipPlankItemTpl, 2, kShipNow);  // three planks, one is used
    CommandCall call = test::runDockCommand(c, buildMsg(core::Amf(1), core::Amf(" Чайка-2 ")), kShipNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    EXPECT_EQ(c.gameMoney, 7);
    // Units are added up over all stacks in the bag, because the materials may lie in one stack or
    // several. Three planks less one gives 2, and the single canvas gives 0.
    int planks = 0, canvas = 0;
    for (const auto& [id, item] : c.items.members()) {
        if (item.get("itemTplId").toInt() == devcontent::kShipPlankItemTpl) planks += itemUnitsIn(item, "bag");
        if (item.get("itemTplId").toInt() == devcontent::kShipCanvasItemTpl) canvas += itemUnitsIn(item, "bag");
    }
    EXPECT_EQ(planks, 2);
    EXPECT_EQ(canvas, 0);

    // The new ship's id is 7-s1 for uid 7, distinct from the s1 that the starting dock already
    // holds, so the build cannot overwrite an existing ship.
    const core::Amf& ship = c.dock.get("ships").get("7-s1");
    EXPECT_EQ(ship.get("title").toString(), "Чайка-2");
    EXPECT_EQ(ship.get("shipTplId").toInt(), 1);
    EXPECT_EQ(ship.get("state").toInt(), devcontent::kShipConstructingState);
    EXPECT_DOUBLE_EQ(ship.get("stateFinish").toDouble(), kShipNow + devcontent::kShipBuildSeconds);
    // Items and money, then the dock's new state, then the new ship.
    ASSERT_GE(call.events.size(), 4u);
    // The number of item events ahead of the money event is left open, so positions are counted
    // back from the end: money at n - 3, dock at n - 2, ship at n - 1. At least four events means
    // that at least one comes before the money.
    const std::size_t n = call.events.size();
    EXPECT_EQ(call.events[n - 3].get("evt").toString(), moneyInfoEvent(c).get("evt").toString());
    EXPECT_EQ(call.events[n - 2].get("evt").toString(), "dockStateChanged");
    // A build puts the dock in kDockConstructingState, whereas an upgrade or a repair uses
    // kDockBusyState. The dock and the ship carry the same finish time.
    EXPECT_EQ(call.events[n - 2].get("state").toInt(), devcontent::kDockConstructingState);
    EXPECT_DOUBLE_EQ(call.events[n - 2].get("stateFinish").toDouble(), kShipNow + devcontent::kShipBuildSeconds);
    EXPECT_EQ(call.events[n - 2].get("parkedShipId").toString(), "7-s1");
    EXPECT_EQ(call.events[n - 1].get("evt").toString(), "shipInfo");
    EXPECT_EQ(call.events[n - 1].get("id").toString(), "7-s1");
    EXPECT_EQ(ship.get("durability").toInt(), devcontent::kShipTplDocks[0].maxDurability);
    EXPECT_EQ(call.logLines, std::vector<std::string>{"startShipBuilding 7 7-s1"});
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_TRUE(reread.dock.get("ships").hasKey("7-s1"));

    // The dock now builds: the next ship waits for it; once built, the full dock finds no room,
    // whatever the ship carries.
    c.gameMoney = 1000;
    // The canvas used by the first build is replaced and two planks are left, so missing materials
    // do not explain the refusals that follow.
    storeAddToStack(c, devcontent::kShipCanvasItemTpl, 1, kShipNow);
    EXPECT_EQ(test::runDockCommand(c, buildMsg(core::Amf(1), core::Amf("Чайка-3")), kShipNow).error, "Док занят");
    // Nothing calls settleDockWork in between. Passing the finish time to the command is enough
    // for the dock to count as free, and the check for room is reached in place of the busy
    // answer.
    EXPECT_EQ(test::runDockCommand(c, buildMsg(core::Amf(1), core::Amf("Чайка-3")),
                             kShipNow + devcontent::kShipBuildSeconds)
                  .error,
              "Нет места на верфи");
}

// Some rows here break several conditions on purpose, and the expected text then shows which check
// runs first. Reordering the checks in the commands changes the answers in this table even if each
// check stays correct by itself.
TEST(ShipCommands, ShipyardRulesComeFirstAndEachRefusalChangesNothing) {
    struct Case {
        const char* what;
        core::Amf msg;
        std::function<void(Character&)> prepare;
        const char* error;
    };
    auto upgradeMsg = [](const core::Amf& shipId, const core::Amf& shipTplId) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "startShipUpgrading";
        if (!shipId.isUndefined()) msg["shipId"] = shipId;
        if (!shipTplId.isUndefined()) msg["shipTplId"] = shipTplId;
        return msg;
    };
    const auto none = [](Character&) {};
    const auto member = [](Character& c) { c.clanRole = "member"; };
    const auto noClan = [](Character& c) { c.clanRole.clear(); };
    // The finish lies 60 seconds after the time of the command, so the work is still running when
    // the message arrives. With a finish at or before kShipNow the dock would count as free and
    // the busy rows would fail.
    const auto dockBusy = [](Character& c) {
        c.dock["state"] = devcontent::kDockBusyState;
        c.dock["stateFinish"] = kShipNow + 60.0;
        c.dock["parkedShipId"] = "s2";
    };
    const auto noMoney = [](Character& c) { c.gameMoney = 0; };
    // Runs on top of builderCharacter: the money is replaced by template 2's exact price, while
    // the materials are added to those already in the bag.
    const auto ready = [](Character& c) {  // the price and materials of template 2
        c.gameMoney = devcontent::kShipTplDocks[1].price;
        for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
            if (need.shipTplId == 2) storeAddToStack(c, need.itemTplId, need.amount, kShipNow);
    };
    // ready must run before the extra step, because that step spoils a complete set: --c.gameMoney
    // after ready leaves the price less one. In the other order ready would overwrite the change.
    // Both functions are captured by value since the result outlives this call.
    const auto readyThen = [ready](std::function<void(Character&)> more) {
        return [ready, more](Character& c) {
            ready(c);
            more(c);
        };
    };
    // The first row sends an unknown template and a three-letter name without the right, and the
    // right still answers. "Бот" on a busy dock gets the dock's text, and the last row sends the
    // same message to a free dock to show that the name error does appear there. The frigate row
    // supplies the price, so the clan level is what stops it.
    const Case cases[] = {
        // The right, then the clan level, then an idle dock, before everything else.
        {"build without the right", buildMsg(core::Amf(9), core::Amf("Бот")), member, "У Вас недостаточно прав"},
        {"build outside a clan", buildMsg(core::Amf(1), core::Amf("Чайка-2")), noClan, "У Вас недостаточно прав"},
        {"build on a busy dock", buildMsg(core::Amf(1), core::Amf("Бот")), dockBusy, "Док занят"},
        {"build a frigate below its clan level", buildMsg(core::Amf(devcontent::kFrigateTplId), core::Amf("Фрегат")),
         [](Character& c) { c.realMoney = devcontent::shipTplDockFacts(devcontent::kFrigateTplId)->price; },
         "Недостаточный уровень клана"},
        {"rename without the right", renameMsg(core::Amf("s1"), core::Amf("Ласточка")), member,
         "У Вас недостаточно прав"},
        {"upgrade without the right", upgradeMsg(core::Amf("s1"), core::Amf(2)), readyThen(member),
         "У Вас недостаточно прав"},
        {"upgrade: no ship id", upgradeMsg(core::Amf(), core::Amf(2)), ready, "Корабль не найден"},
        {"upgrade: unknown ship", upgradeMsg(core::Amf("s9"), core::Amf(2)), ready, "Корабль не найден"},
        {"upgrade: constructing ship", upgradeMsg(core::Amf("s2"), core::Amf(2)), ready, "Корабль занят"},
        {"upgrade: sailing ship", upgradeMsg(core::Amf("s3"), core::Amf(2)), ready, "Корабль занят"},
        {"upgrade: ship away from the port", upgradeMsg(core::Amf("s4"), core::Amf(2)), ready, "Корабль занят"},
        {"upgrade: not the next template", upgradeMsg(core::Amf("s1"), core::Amf(1)), ready,
         "Корабль нельзя улучшить"},
        {"upgrade: unknown template", upgradeMsg(core::Amf("s1"), core::Amf(9)), ready, "Корабль нельзя улучшить"},
        {"upgrade: template as text", upgradeMsg(core::Amf("s1"), core::Amf("2")), ready,
         "Корабль нельзя улучшить"},
        {"upgrade: the player elsewhere", upgradeMsg(core::Amf("s1"), core::Amf(2)),
         readyThen([](Character& c) { c.areaId = devcontent::kStartAreaId; }), "Вы находитесь не на той локации"},
        {"upgrade on a busy dock", upgradeMsg(core::Amf("s1"), core::Amf(2)), readyThen(dockBusy), "Док занят"},
        {"upgrade: game money one short", upgradeMsg(core::Amf("s1"), core::Amf(2)),
         readyThen([](Character& c) { --c.gameMoney; }), "Недостаточно денег"},
        {"upgrade: no money at all", upgradeMsg(core::Amf("s1"), core::Amf(2)), readyThen(noMoney),
         "Недостаточно денег"},
        {"upgrade: materials missing", upgradeMsg(core::Amf("s1"), core::Amf(2)),
         [](Character& c) { c.gameMoney = devcontent::kShipTplDocks[1].price; }, "Недостаточно ресурсов"},
        {"upgrade: the best of its line", upgradeMsg(core::Amf("s2"), core::Amf(1)),
         readyThen([](Character& c) {
             // s2 begins under construction and would be refused as busy before its template is
             // looked at. Making it idle, with a finish of 0, lets the check for a next template
             // answer.
             c.dock["ships"]["s2"]["state"] = devcontent::kShipIdleState;
             c.dock["ships"]["s2"]["stateFinish"] = 0.0;
         }),
         "Корабль нельзя улучшить"},
        {"nothing to do with a free dock", buildMsg(core::Amf(1), core::Amf("Бот")), none,
         "Имя корабля должно быть более 3 символов"},
    };
    for (const Case& k : cases) {
        Character c = builderCharacter();
        k.prepare(c);
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runDockCommand(c, k.msg, kShipNow);
        EXPECT_FALSE(call.ok) << k.what;
        EXPECT_EQ(call.error, k.error) << k.what;
        EXPECT_FALSE(call.changed) << k.what;
        EXPECT_TRUE(call.events.empty()) << k.what;
        EXPECT_EQ(test::storedCharacter(c), before) << k.what;
    }
}

// Uses a real ClanStore so that the clan level comes from a stored record, and shows that the same
// level 1 clan is refused one order and allowed another.
TEST(ShipCommands, ClanLevelBelowTheTemplatesIsRefused) {
    // A founded clan starts at level 1; upgrading to template 2 needs level 3.
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error));
    const int clanId = clans.newClanId();
    core::Amf record(core::AmfKind::Array);
    record["id"] = clanId;
    record["level"] = 1;
    // The record goes straight into the store's founded clans, keyed by the id as text, which lets
    // the test choose the level without running the command that founds a clan.
    clans.founded()[std::to_string(clanId)] = record;
    Character c = builderCharacter();
    // The role set by dockCharacter is removed so that the right has to come from the membership
    // stored on the next line. With no role and no membership the answer would be about rights,
    // not about the level.
    c.clanRole.clear();
    clans.setMembership(c.uid, ClanMembership{clanId, std::string(), true, 0, std::string()});
    test::TestPlayers players;
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "startShipUpgrading";
    msg["shipId"] = "s1";
    msg["shipTplId"] = 2;
    const auto before = test::storedCharacter(c);
    // The builder holds one plank and template 2 needs two, yet the level is what gets reported,
    // so that check runs before the one for materials.
    CommandCall call = test::runClanCommand(c, msg, kShipNow, clans, players);
    EXPECT_EQ(call.error, "Недостаточный уровень клана");
    EXPECT_EQ(test::storedCharacter(c), before);
    // Building the sloop needs no level.
    CommandCall build = test::runClanCommand(c, buildMsg(core::Amf(1), core::Amf("Чайка-2")), kShipNow, clans, players);
    EXPECT_TRUE(build.ok) << build.error;
}

// Covers the two halves of an upgrade: the command takes payment and parks the ship, and settling
// at the finish changes its template.
TEST(ShipCommands, UpgradeParksTheShipAndTheFinishGivesItTheNextTemplate) {
    Character c = builderCharacter();
    c.gameMoney = devcontent::kShipTplDocks[1].price + 5;
    for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
        if (need.shipTplId == 2) storeAddToStack(c, need.itemTplId, need.amount, kShipNow);
    // The character is captured by reference, so the same function counts the bag both before and
    // after the command.
    const auto unitsOf = [&c](int itemTplId) {
        int units = 0;
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
        return units;
    };
    // Counted after the materials are added, so the builder's own plank and anything else already
    // in the bag are part of the base. The check after the command then compares a difference
    // instead of a fixed total.
    std::map<int, int> held;
    for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
        if (need.shipTplId == 2) held[need.itemTplId] = unitsOf(need.itemTplId);
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "startShipUpgrading";
    msg["shipId"] = "s1";
    msg["shipTplId"] = 2;
    CommandCall call = test::runDockCommand(c, msg, kShipNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 5);
    // Exactly the materials go (the builder's own plank stays).
    for (const devcontent::ShipIngredientFacts& need : devcontent::kShipIngredients)
        if (need.shipTplId == 2) EXPECT_EQ(unitsOf(need.itemTplId), held[need.itemTplId] - need.amount) << need.itemTplId;
    const double finish = kShipNow + devcontent::kShipUpgradeSeconds;
    EXPECT_EQ(c.dock.get("state").toInt(), devcontent::kDockBusyState);
    EXPECT_EQ(c.dock.get("parkedShipId").toString(), "s1");
    EXPECT_DOUBLE_EQ(c.dock.get("stateFinish").toDouble(), finish);
    EXPECT_EQ(c.dock.get("ships").get("s1").get("state").toInt(), devcontent::kShipConstructingState);
    // During the work the ship keeps template 1; the new template takes effect at the finish. Code
    // that reads shipTplId in the meantime sees the old ship.
    EXPECT_EQ(c.dock.get("ships").get("s1").get("shipTplId").toInt(), 1);
    EXPECT_EQ(call.logLines, std::vector<std::string>{"startShipUpgrading 7 s1"});
    ASSERT_GE(call.events.size(), 3u);
    EXPECT_EQ(call.events[call.events.size() - 2].get("evt").toString(), "dockStateChanged");
    EXPECT_EQ(call.events.back().get("evt").toString(), "shipStateChanged");
    // The dock's entry event must not carry upgradeTplId. The new template is announced by the
    // shipInfo event when the work is settled.
    EXPECT_FALSE(dockInfoEvent(c, kShipNow).hasKey("upgradeTplId"));

    // A build meanwhile waits for the dock.
    EXPECT_EQ(test::runDockCommand(c, buildMsg(core::Amf(1), core::Amf("Чайка-2")), kShipNow).error, "Док занят");

    // The finish: nothing before it, then the ship on template 2 and both idle.
    EXPECT_DOUBLE_EQ(dockWorkFinish(c.dock), finish);
    std::vector<core::Amf> events;
    // One second early the call returns false and adds no events, so calling it too soon has no
    // visible effect.
    EXPECT_FALSE(settleDockWork(c.dock, finish - 1.0, events));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(settleDockWork(c.dock, finish, events));
    // An upgrade settles with three events: ship state, full ship info because the template
    // changed, and then the dock. A finished build needs two, as its template stays the same.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].get("evt").toString(), "shipStateChanged");
    EXPECT_EQ(events[0].get("state").toInt(), devcontent::kShipIdleState);
    EXPECT_EQ(events[1].get("evt").toString(), "shipInfo");
    EXPECT_EQ(events[1].get("shipTplId").toInt(), 2);
    EXPECT_EQ(events[2].get("evt").toString(), "dockStateChanged");
    EXPECT_EQ(events[2].get("state").toInt(), devcontent::kDockIdleState);
    EXPECT_EQ(c.dock.get("ships").get("s1").get("shipTplId").toInt(), 2);
    // Zero is the value for no work pending. After settling, a later call returns false, so the
    // finish is applied once and its events are not repeated.
    EXPECT_EQ(dockWorkFinish(c.dock), 0.0);
    EXPECT_FALSE(settleDockWork(c.dock, finish + 10.0, events));
}

// Two paths to the same finish are tried on separate characters: settling the dock that was read
// back from storage, and sending a command to the original, which was never settled.
TEST(ShipCommands, BuildFinishTurnsShipAndDockIdleAndADueDockTakesTheNextBuild) {
    Character c = builderCharacter();
    ASSERT_TRUE(test::runDockCommand(c, buildMsg(core::Amf(1), core::Amf("Чайка-2")), kShipNow).ok);
    const double finish = kShipNow + devcontent::kShipBuildSeconds;
    EXPECT_DOUBLE_EQ(dockWorkFinish(c.dock), finish);
    // Kept in the account file, the finish too.
    Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(reread.dock.get("state").toInt(), devcontent::kDockConstructingState);
    EXPECT_DOUBLE_EQ(dockWorkFinish(reread.dock), finish);
    std::vector<core::Amf> events;
    // Settling the copy read back shows that the stored record holds enough to end the work after
    // a reload. The original c stays unsettled for the rename below.
    ASSERT_TRUE(settleDockWork(reread.dock, finish, events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].get("evt").toString(), "shipStateChanged");
    EXPECT_EQ(events[0].get("id").toString(), "7-s1");
    EXPECT_EQ(events[1].get("evt").toString(), "dockStateChanged");
    EXPECT_EQ(reread.dock.get("ships").get("7-s1").get("state").toInt(), devcontent::kShipIdleState);

    // Renaming the ship once the timer's finish is due (not yet run) still works.
    c.realMoney = devcontent::kShipRenamePrice;
    // c still has 7-s1 marked as constructing, a state in which a rename is refused. The command
    // gets the finish time itself, so the work counts as done and the ship can be renamed.
    EXPECT_TRUE(test::runDockCommand(c, renameMsg(core::Amf("7-s1"), core::Amf("Ласточка")), finish).ok);
}

// The journal is a read: it answers through replyFields, leaves changed false, and still writes a
// log line.
TEST(ShipCommands, JournalListsTheShipsRecordsAndOnlyTheirKnownActors) {
    Character c = dockCharacter();
    auto journal = [&](const core::Amf& shipId) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "getShipJournal";
        if (!shipId.isUndefined()) msg["shipId"] = shipId;
        return test::runDockCommand(c, msg, kShipNow);
    };
    for (const core::Amf& bad : {core::Amf(), core::Amf(3), core::Amf("s9")}) {
        CommandCall refused = journal(bad);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, "Корабль не найден");
    }
    CommandCall s3 = journal(core::Amf("s3"));
    ASSERT_TRUE(s3.ok) << s3.error;
    EXPECT_FALSE(s3.changed);
    EXPECT_EQ(s3.logLines, std::vector<std::string>{"getShipJournal 7 s3"});
    const core::Amf& records = s3.replyFields.get("journal");
    const core::Amf& actors = s3.replyFields.get("actors");
    // Records are keyed by number as text, starting at "1". The four records lead to just two
    // actors, since a person is listed once however many records name them.
    ASSERT_EQ(records.members().size(), 4u);
    EXPECT_EQ(records.get("1").get("uid").toInt(), 7);
    EXPECT_DOUBLE_EQ(records.get("1").get("time").toDouble(), 1772409570.0);
    EXPECT_EQ(records.get("1").get("params").get("holderFullness").toInt(), 40);
    EXPECT_EQ(records.get("2").get("actCode").toInt(), 2);
    EXPECT_EQ(actors.get("7").get("nick").toString(), "Капитан");
    EXPECT_EQ(actors.get(std::to_string(devcontent::kJournalDeckhandUid)).get("nick").toString(), "Юнга{b}");
    // A uid that has no known player is left out of the actors, while the journal keeps its
    // records. Whoever displays them must expect a record whose uid has no entry here.
    EXPECT_FALSE(actors.hasKey(std::to_string(devcontent::kJournalUnlistedUid)));
    EXPECT_EQ(actors.members().size(), 2u);

    CommandCall s2 = journal(core::Amf("s2"));
    ASSERT_TRUE(s2.ok) << s2.error;
    // An existing ship with no records is a success with two empty lists, unlike an unknown ship,
    // which is an error.
    EXPECT_TRUE(s2.replyFields.get("journal").members().empty());
    EXPECT_TRUE(s2.replyFields.get("actors").members().empty());
}


// ---- repairing, speeding up, summoning and dismantling ----

core::Amf shipMsg(const char* cmd, const core::Amf& shipId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = cmd;
    if (!shipId.isUndefined()) msg["shipId"] = shipId;
    return msg;
}

/// A dock character with money for every one of these commands.
Character workshopCharacter() {
    // The round amounts of 1000 and 10 make each price readable as a difference. No shipbuilding
    // materials are added, so dismantling shows its returns clearly.
    Character c = dockCharacter();
    c.gameMoney = 1000;
    c.realMoney = 10;
    return c;
}

// Adds up the bag part of every stack of the template, so the result does not depend on how the
// units are split into stacks.
int shipBagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

// One table serves four commands because they share the message shape and the same first two
// checks, ship id and right.
TEST(ShipCommands, RepairSpeedUpSummonAndDropRefusalsChangeNothing) {
    struct Case {
        const char* what;
        const char* cmd;
        core::Amf shipId;
        std::function<void(Character&)> prepare;
        const char* error;
    };
    const auto none = [](Character&) {};
    const auto member = [](Character& c) { c.clanRole = "member"; };
    const auto elsewhere = [](Character& c) { c.areaId = devcontent::kStartAreaId; };
    const auto broke = [](Character& c) {
        c.gameMoney = 0;
        c.realMoney = 0;
    };
    // The ship and key pointers are copied, not the text behind them, so they must outlive the
    // table; the literals passed here do. The value is held by copy.
    const auto set = [](const char* ship, const char* key, core::Amf value) {
        return [ship, key, value](Character& c) { c.dock["ships"][ship][key] = value; };
    };
    const auto dockBusy = [](Character& c) {
        c.dock["state"] = devcontent::kDockBusyState;
        c.dock["stateFinish"] = kShipNow + 60.0;
        c.dock["parkedShipId"] = "s2";
    };
    // Thresholds are set one unit below the price: s1 lacks 15 points at 2 each, so 29 coins do
    // not pay the 30, and 299 is one short for a summon. A ship whose stateFinish equals kShipNow
    // counts as finished, which leaves nothing to speed up. Dropping s2 without the right answers
    // about rights although the ship is also busy, so the right is checked first.
    const Case cases[] = {
        // every command: the ship id first, then the right
        {"repair without an id", "startShipRepairing", core::Amf(), none, "Корабль не найден"},
        {"repair of a number", "startShipRepairing", core::Amf(1), none, "Корабль не найден"},
        {"speed-up of an unknown ship", "leaveShipState", core::Amf("s9"), none, "Корабль не найден"},
        {"summon of an empty id", "summonShip", core::Amf(""), none, "Корабль не найден"},
        {"drop without an id", "dropShip", core::Amf(), none, "Корабль не найден"},
        {"repair without the right", "startShipRepairing", core::Amf("s1"), member, "У Вас недостаточно прав"},
        {"speed-up without the right", "leaveShipState", core::Amf("s2"), member, "У Вас недостаточно прав"},
        {"summon without the right", "summonShip", core::Amf("s4"), member, "У Вас недостаточно прав"},
        {"drop without the right, busy", "dropShip", core::Amf("s2"), member, "У Вас недостаточно прав"},
        // repair
        {"repair of a sailing ship", "startShipRepairing", core::Amf("s3"), none, "Корабль занят"},
        {"repair away from the port", "startShipRepairing", core::Amf("s4"), set("s4", "durability", core::Amf(10)),
         "Корабль не у причала"},
        {"repair from elsewhere", "startShipRepairing", core::Amf("s1"), elsewhere, "Вы находитесь не на той локации"},
        {"repair while the dock works", "startShipRepairing", core::Amf("s1"), dockBusy, "Док занят"},
        {"repair of a whole ship", "startShipRepairing", core::Amf("s1"), set("s1", "durability", core::Amf(60)),
         "Починка невозможна"},
        {"repair one short", "startShipRepairing", core::Amf("s1"), [](Character& c) { c.gameMoney = 29; },
         "Недостаточно денег"},
        // speed-up
        {"speed-up of an idle ship", "leaveShipState", core::Amf("s1"), none, "Ускорение невозможно"},
        {"speed-up of a voyage", "leaveShipState", core::Amf("s3"), none, "Ускорение невозможно"},
        {"speed-up after the finish", "leaveShipState", core::Amf("s2"), set("s2", "stateFinish", core::Amf(kShipNow)),
         "Ускорение невозможно"},
        {"speed-up away from the port", "leaveShipState", core::Amf("s2"),
         set("s2", "areaTplId", core::Amf(devcontent::kStartAreaId)), "Корабль не у причала"},
        {"speed-up without reals", "leaveShipState", core::Amf("s2"), broke, "Недостаточно денег"},
        // summon
        {"summon of a sailing ship", "summonShip", core::Amf("s3"), none, "Корабль занят"},
        {"summon of a ship at the port", "summonShip", core::Amf("s1"), set("s1", "captain", core::Amf("")),
         "Призыв невозможен"},
        {"summon of a captained ship", "summonShip", core::Amf("s4"), set("s4", "captain", core::Amf("Капитан")),
         "Призыв невозможен"},
        {"summon from elsewhere", "summonShip", core::Amf("s4"), elsewhere, "Призыв невозможен"},
        {"summon one short", "summonShip", core::Amf("s4"), [](Character& c) { c.gameMoney = 299; },
         "Недостаточно денег"},
        // dismantling
        {"drop of a constructing ship", "dropShip", core::Amf("s2"), none, "Корабль занят"},
        {"drop of a ship away", "dropShip", core::Amf("s4"), none, "Корабль не у причала"},
    };
    for (const Case& k : cases) {
        Character c = workshopCharacter();
        k.prepare(c);
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runDockCommand(c, shipMsg(k.cmd, k.shipId), kShipNow);
        EXPECT_FALSE(call.ok) << k.what;
        EXPECT_EQ(call.error, k.error) << k.what;
        EXPECT_FALSE(call.changed) << k.what;
        EXPECT_TRUE(call.events.empty()) << k.what;
        EXPECT_EQ(test::storedCharacter(c), before) << k.what;
    }
}

// Each started hour costs one real, and the server works out the price from its own dock data,
// whatever the message says.
TEST(ShipCommands, SpeedUpTakesTheDoublesOwnPriceAndEndsTheStateNow) {
    struct Case {
        double left;
        double pausedFor;  // the pause began this long before now (0: running)
        int price;
    };
    // ceil(left / 86,400 x 24): 3,600 s cost 1, 3,601 s cost 2; a paused ship counts from its
    // pause time.
    const Case cases[] = {{3600.0, 0.0, 1}, {3601.0, 0.0, 2}, {7200.0, 3601.0, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.left);
        Character c = workshopCharacter();
        c.dock["ships"]["s2"]["stateFinish"] = kShipNow + k.left;
        if (k.pausedFor > 0.0) c.dock["ships"]["s2"]["pauseTime"] = kShipNow - k.pausedFor;
        core::Amf msg = shipMsg("leaveShipState", core::Amf("s2"));
        msg["price"] = 0;  // a forged price is not read
        msg["realMoney"] = 100;
        CommandCall call = test::runDockCommand(c, msg, kShipNow);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(c.realMoney, 10 - k.price);
        const core::Amf& ship = c.dock.get("ships").get("s2");
        EXPECT_EQ(ship.get("state").toInt(), devcontent::kShipIdleState);
        EXPECT_EQ(ship.get("stateFinish").toDouble(), 0.0);
        // s2 is under construction in the starting dock while the dock itself is idle, so ending
        // its state changes the ship alone. The two events are money and ship, with none for the
        // dock.
        ASSERT_EQ(call.events.size(), 2u);
        EXPECT_EQ(call.events[0].get("evt").toString(), moneyInfoEvent(c).get("evt").toString());
        EXPECT_EQ(call.events[1].get("evt").toString(), "shipStateChanged");
        EXPECT_EQ(call.events[1].get("id").toString(), "s2");
        EXPECT_EQ(call.logLines, std::vector<std::string>{"leaveShipState 7 s2"});
    }
}

// One repair is brought to its end in three ways: by entering the dock later, by the timer and by
// paying. All three must show the ship at 60 points and idle.
TEST(ShipCommands, RepairParksTheShipAndEndsWholeOnTheTimerOrBySpeedUp) {
    Character c = workshopCharacter();
    core::Amf msg = shipMsg("startShipRepairing", core::Amf("s1"));
    msg["price"] = 1;  // ignored: 15 missing points at 2 each
    CommandCall call = test::runDockCommand(c, msg, kShipNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 1000 - 15 * 2);
    // Ten seconds for each of the 15 missing points gives 150 s, shared by the ship and the dock.
    const double finish = kShipNow + 15 * 10.0;
    EXPECT_EQ(c.dock.get("state").toInt(), devcontent::kDockBusyState);
    EXPECT_EQ(c.dock.get("parkedShipId").toString(), "s1");
    EXPECT_DOUBLE_EQ(c.dock.get("stateFinish").toDouble(), finish);
    EXPECT_EQ(c.dock.get("ships").get("s1").get("state").toInt(), devcontent::kShipRepairingState);
    ASSERT_EQ(call.events.size(), 3u);
    EXPECT_EQ(call.events[1].get("evt").toString(), "dockStateChanged");
    EXPECT_EQ(call.events[2].get("evt").toString(), "shipStateChanged");
    EXPECT_DOUBLE_EQ(call.events[2].get("stateFinish").toDouble(), finish);
    EXPECT_DOUBLE_EQ(dockWorkFinish(c.dock), finish);

    // Away at the end: the next entry's dock shows the ship whole and idle.
    const core::Amf entered = dockInfoEvent(c, finish + 1.0);
    EXPECT_EQ(entered.get("ships").get("s1").get("durability").toInt(), 60);
    EXPECT_EQ(entered.get("ships").get("s1").get("state").toInt(), devcontent::kShipIdleState);

    // On the timer (online): the ship whole, both idle.
    {
        // The timer path works on a copy, because settling c here would leave nothing for the
        // speed-up to end.
        Character timed = c;
        std::vector<core::Amf> events;
        EXPECT_FALSE(settleDockWork(timed.dock, finish - 1.0, events));
        ASSERT_TRUE(settleDockWork(timed.dock, finish, events));
        EXPECT_EQ(timed.dock.get("ships").get("s1").get("durability").toInt(), 60);
        EXPECT_EQ(timed.dock.get("state").toInt(), devcontent::kDockIdleState);
        ASSERT_EQ(events.size(), 2u);
        // The ship's event carries the durability along with the state, so a client that is online
        // learns of the restored points without a separate shipInfo.
        EXPECT_EQ(events[0].get("evt").toString(), "shipStateChanged");
        EXPECT_EQ(events[0].get("durability").toInt(), 60);
    }

    // Sped up: 150 s cost one real, and the repair ends now through the dock.
    CommandCall fast = test::runDockCommand(c, shipMsg("leaveShipState", core::Amf("s1")), kShipNow + 10.0);
    ASSERT_TRUE(fast.ok) << fast.error;
    EXPECT_EQ(c.realMoney, 9);
    EXPECT_EQ(c.dock.get("state").toInt(), devcontent::kDockIdleState);
    EXPECT_EQ(c.dock.get("ships").get("s1").get("durability").toInt(), 60);
    EXPECT_EQ(c.dock.get("ships").get("s1").get("state").toInt(), devcontent::kShipIdleState);
    EXPECT_EQ(dockWorkFinish(c.dock), 0.0);
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(reread.dock.get("ships").get("s1").get("durability").toInt(), 60);
}

// A summon takes effect at once, with no finish time to wait for. The forged summonPrice of 1 is
// ignored and the full price is taken.
TEST(ShipCommands, SummonBringsTheShipToThePortForTheSummonPrice) {
    Character c = workshopCharacter();
    core::Amf msg = shipMsg("summonShip", core::Amf("s4"));
    msg["summonPrice"] = 1;
    CommandCall call = test::runDockCommand(c, msg, kShipNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 1000 - devcontent::kShipSummonPrice);
    const core::Amf& ship = c.dock.get("ships").get("s4");
    EXPECT_EQ(ship.get("areaTplId").toInt(), devcontent::kDockAreaId);
    // The area the ship came from is kept in prevAreaTplId when it moves, so both ends of the move
    // can be read from the ship.
    EXPECT_EQ(ship.get("prevAreaTplId").toInt(), devcontent::kStartAreaId);
    ASSERT_EQ(call.events.size(), 2u);
    EXPECT_EQ(call.events[1].get("evt").toString(), "shipStateChanged");
    EXPECT_EQ(call.events[1].get("areaTplId").toInt(), devcontent::kDockAreaId);
    // The ship is at the port now, so the same order is refused as impossible and not for lack of
    // money.
    EXPECT_EQ(test::runDockCommand(c, shipMsg("summonShip", core::Amf("s4")), kShipNow).error, "Призыв невозможен");
}

// The return covers the whole line of templates that led to the ship, not just its present one,
// which is why the second half uses an upgraded ship.
TEST(ShipCommands, DroppingAShipGivesBackItsLinesIngredientsRoundedUp) {
    // "Кайра" (template 1): a tenth of one plank and of one canvas is one each.
    Character c = workshopCharacter();
    // s4 starts away from the port, where dropping it is refused, so it is moved by hand to avoid
    // paying for a summon.
    c.dock["ships"]["s4"]["areaTplId"] = devcontent::kDockAreaId;
    const int planks = shipBagUnits(c, devcontent::kShipPlankItemTpl);
    CommandCall call = test::runDockCommand(c, shipMsg("dropShip", core::Amf("s4")), kShipNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_FALSE(c.dock.get("ships").hasKey("s4"));
    EXPECT_EQ(shipBagUnits(c, devcontent::kShipPlankItemTpl), planks + 1);
    EXPECT_EQ(shipBagUnits(c, devcontent::kShipCanvasItemTpl), 1);
    // The removal is announced first, followed by one item event for each of the two ingredients
    // returned.
    ASSERT_EQ(call.events.size(), 3u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "shipDrop");
    EXPECT_EQ(call.events[0].get("shipId").toString(), "s4");
    EXPECT_EQ(call.events[1].get("evt").toString(), "itemInfo");
    EXPECT_EQ(call.events[2].get("evt").toString(), "itemInfo");

    // "Буревестник" (template 2, upgraded from 1): each template's ingredients once, rounded up
    // per ingredient: planks 1 (of 2) + 1 (of 1), grape shot 1 (of 5), fire shot 1 (of 2).
    Character d = workshopCharacter();
    // s2 is under construction at the start and could not be dropped, so it is made idle first.
    d.dock["ships"]["s2"]["state"] = devcontent::kShipIdleState;
    d.dock["ships"]["s2"]["stateFinish"] = 0.0;
    const int grape = shipBagUnits(d, devcontent::kSeaGrapeShotItemTpl);
    CommandCall brig = test::runDockCommand(d, shipMsg("dropShip", core::Amf("s2")), kShipNow);
    ASSERT_TRUE(brig.ok) << brig.error;
    // The base count was taken from c, which holds for d because both come fresh from
    // workshopCharacter. Adding the planks before rounding would give a tenth of 3, so 1; rounding
    // for each template gives 2.
    EXPECT_EQ(shipBagUnits(d, devcontent::kShipPlankItemTpl), planks + 2);
    EXPECT_EQ(shipBagUnits(d, devcontent::kSeaGrapeShotItemTpl), grape + 1);
    EXPECT_EQ(shipBagUnits(d, devcontent::kSeaFireShotItemTpl), 1);
    EXPECT_EQ(shipBagUnits(d, devcontent::kShipCanvasItemTpl), 1);
}

// The buff is handled in two ways: an entry event leaves it out once its end is reached, and
// expireShipBuffs removes it from the dock.
TEST(ShipCommands, TheStartingBuffExpiresOnceAtItsEnd) {
    Character c = workshopCharacter();
    const double end = kShipNow + devcontent::kStartingShipBuffSeconds;
    EXPECT_DOUBLE_EQ(shipBuffsExpiry(c.dock), end);
    const core::Amf& buff =
        c.dock.get("ships").get("s1").get("buffs").get(std::to_string(devcontent::kStartingShipBuffId));
    EXPECT_EQ(buff.get("itemTplId").toInt(), devcontent::kShipFairWindItemTpl);
    EXPECT_TRUE(dockInfoEvent(c, end - 1.0).get("ships").get("s1").get("buffs").hasKey(std::to_string(devcontent::kStartingShipBuffId)));
    // An entry after the end no longer lists it.
    EXPECT_TRUE(dockInfoEvent(c, end).get("ships").get("s1").get("buffs").members().empty());

    std::vector<core::Amf> events;
    EXPECT_FALSE(expireShipBuffs(c.dock, end - 1.0, events));
    ASSERT_TRUE(expireShipBuffs(c.dock, end, events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get("evt").toString(), "dropShipBuff");
    EXPECT_EQ(events[0].get("shipId").toString(), "s1");
    EXPECT_EQ(events[0].get("id").toInt(), devcontent::kStartingShipBuffId);
    // Zero means that no buff is waiting to end. The next call returns false even at a later time,
    // so the drop is announced once.
    EXPECT_EQ(shipBuffsExpiry(c.dock), 0.0);
    EXPECT_FALSE(expireShipBuffs(c.dock, end + 10.0, events));
    // Kept in the account file.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_TRUE(reread.dock.get("ships").get("s1").get("buffs").members().empty());
}

}  // namespace
}  // namespace qm::devserver
