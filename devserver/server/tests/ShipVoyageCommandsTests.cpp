// Ship equipment, boarding and the voyage on a --dock character: every refusal with its text and
// nothing changed, an occupied slot giving its item back, the journal with the double's own
// voyage records, and the voyage's timeline through the kraken's trap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// Drives the equipShip, unequipShip, boardShip and getShipJournal commands against characters
// built in memory, then checks the reply, the events and the character's own data. Items move
// between the character's item map and the ship's item map inside its dock, so most checks read
// both sides. The voyage test also steps a clock by hand through advanceShipVoyages, and the crew
// it follows lives in the shared test session, not in the character. Every time is derived from
// this one fixed moment, so expected times can be compared exactly.
constexpr double kVoyageNow = 1.7e9;

// The base character for these tests: a clan leader standing in the dock's area, with the starting
// dock and loose items in the bag. The tests rely on its defaults, so a changed role, area or item
// id shifts which check a refusal row reaches.
Character voyageCharacter() {
    Character c;
    c.uid = 7;
    c.nick = "Капитан";
    c.clanRole = "leader";
    c.areaId = devcontent::kDockAreaId;
    c.dock = startingDock(c.nick, kVoyageNow);
    c.items.setKind(core::AmfKind::Array);
    for (const auto& [id, tpl] : {std::pair<const char*, int>{"7-hull", devcontent::kShipHullPlatingItemTpl},
                                  std::pair<const char*, int>{"7-hull2", devcontent::kShipHullPlatingItemTpl},
                                  std::pair<const char*, int>{"7-gun", devcontent::kShipCannonItemTpl},
                                  std::pair<const char*, int>{"7-bread", 1}}) {
        core::Amf& item = c.items[id];
        item["id"] = std::string(id);
        item["itemTplId"] = tpl;
        // Slot 0 is the value of an item that is not fitted; a plating on the ship has slot 1.
        item["slot"] = 0;
        item["place"]["bag"] = 1;
    }
    // A plating the character wears elsewhere: not in the bag.
    core::Amf& worn = c.items["7-worn"];
    worn["id"] = std::string("7-worn");
    worn["itemTplId"] = devcontent::kShipHullPlatingItemTpl;
    worn["slot"] = 0;
    worn["place"]["slots"] = 1;
    return c;
}

// Builds a command message. The ids are Amf values and not strings, so that a row can send a
// number where a string is expected. An undefined id leaves its key out, which is how boardShip
// and getShipJournal go without an itemId.
core::Amf voyageMsg(const char* cmd, const core::Amf& shipId, const core::Amf& itemId = core::Amf()) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = cmd;
    if (!shipId.isUndefined()) msg["shipId"] = shipId;
    if (!itemId.isUndefined()) msg["itemId"] = itemId;
    return msg;
}

TEST(ShipVoyageCommands, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        core::Amf msg;
        std::string role;
        // 0 keeps the dock area that voyageCharacter sets; any other value replaces it.
        int areaId;
        const char* error;
    };
    // The ships stand for one situation each: s1 is free at the berth, s2 is at work, s3 is
    // sailing, s4 is away from the port, and s9 is not in this dock. A row should break one rule
    // only, or the text it expects may come from a different check. So s3 is boarded from the
    // start area, where s1 can be boarded, and its refusal comes from the ship's state and not
    // from the place.
    const Case cases[] = {
        {"ship id not a string", voyageMsg("equipShip", core::Amf(1), core::Amf("7-hull")), "leader", 0,
         "Корабль не найден"},
        {"another dock's ship", voyageMsg("equipShip", core::Amf("s9"), core::Amf("7-hull")), "leader", 0,
         "Корабль не найден"},
        {"no right", voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-hull")), "member", 0,
         "У Вас недостаточно прав"},
        {"ship at work", voyageMsg("equipShip", core::Amf("s2"), core::Amf("7-hull")), "leader", 0, "Корабль занят"},
        {"ship away from the port", voyageMsg("equipShip", core::Amf("s4"), core::Amf("7-hull")), "leader", 0,
         "Корабль не у причала"},
        {"an item of another character", voyageMsg("equipShip", core::Amf("s1"), core::Amf("9-hull")), "leader", 0,
         "Предмет не найден"},
        {"no ship equipment", voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-bread")), "leader", 0,
         "Предмет не подходит"},
        {"a slot the sloop lacks", voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-gun")), "leader", 0,
         "Предмет не подходит"},
        {"unequip an item not fitted", voyageMsg("unequipShip", core::Amf("s1"), core::Amf("7-hull")), "leader", 0,
         "Предмет не найден"},
        {"an item out of the bag", voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-worn")), "leader", 0,
         "Предмет не найден"},
        {"an item id not a string", voyageMsg("equipShip", core::Amf("s1"), core::Amf(5)), "leader", 0,
         "Предмет не найден"},
        {"unequip without the right", voyageMsg("unequipShip", core::Amf("s1"), core::Amf("7-hull")), "member", 0,
         "У Вас недостаточно прав"},
        {"unequip from a ship at work", voyageMsg("unequipShip", core::Amf("s2"), core::Amf("7-hull")), "leader", 0,
         "Корабль занят"},
        {"board a sailing ship", voyageMsg("boardShip", core::Amf("s3")), "leader", devcontent::kStartAreaId,
         "Корабль занят"},
        {"board where no link from the ship leads", voyageMsg("boardShip", core::Amf("s1")), "leader",
         devcontent::kDockAreaId, "Корабль не у причала"},
    };
    for (const Case& k : cases) {
        // A fresh character for each row, so nothing a row does can reach the next one.
        Character c = voyageCharacter();
        c.clanRole = k.role;
        if (k.areaId != 0) c.areaId = k.areaId;
        // Taken after the role and the area are set, so that a difference can come only from the
        // command.
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runDockCommand(c, k.msg, kVoyageNow);
        EXPECT_FALSE(call.ok) << k.what;
        EXPECT_EQ(call.error, k.error) << k.what;
        EXPECT_FALSE(call.changed) << k.what;
        EXPECT_TRUE(call.events.empty()) << k.what;
        EXPECT_EQ(test::storedCharacter(c), before) << k.what;
    }
}

// Three commands run on one character, each starting from what the one before left: fit the first
// plating, fit the second over it, take the second off.
TEST(ShipVoyageCommands, EquippingAnOccupiedSlotGivesItsItemBack) {
    Character c = voyageCharacter();
    CommandCall first = test::runDockCommand(c, voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-hull")), kVoyageNow);
    ASSERT_TRUE(first.ok) << first.error;
    // The plating was a single unit, so its item leaves the bag altogether: itemDrop, and not the
    // itemInfo that a stack with units left would give.
    EXPECT_EQ(test::eventNames(first), (std::vector<std::string>{"itemDrop", "shipItemInfo"}));
    EXPECT_EQ(first.events[1].get("shipId").toString(), "s1");
    EXPECT_EQ(first.events[1].get("slot").toInt(), 1);
    EXPECT_FALSE(c.items.hasKey("7-hull"));
    EXPECT_TRUE(c.dock.get("ships").get("s1").get("items").hasKey("7-hull"));

    CommandCall second = test::runDockCommand(c, voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-hull2")), kVoyageNow);
    ASSERT_TRUE(second.ok) << second.error;
    // The order is part of the check: the new plating leaves the bag, the old one leaves the ship,
    // the old one shows up in the bag again, and the new one appears on the ship. The index below
    // depends on it.
    EXPECT_EQ(test::eventNames(second), (std::vector<std::string>{"itemDrop", "shipItemDrop", "itemInfo", "shipItemInfo"}));
    EXPECT_EQ(second.events[1].get("id").toString(), "7-hull");
    EXPECT_EQ(c.items.get("7-hull").get("place").get("bag").toInt(), 1);
    const core::Amf& fitted = c.dock.get("ships").get("s1").get("items");
    EXPECT_FALSE(fitted.hasKey("7-hull"));
    EXPECT_TRUE(fitted.hasKey("7-hull2"));

    CommandCall back = test::runDockCommand(c, voyageMsg("unequipShip", core::Amf("s1"), core::Amf("7-hull2")), kVoyageNow);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(test::eventNames(back), (std::vector<std::string>{"shipItemDrop", "itemInfo"}));
    // Taking a plating off resets its slot from 1 to 0, so it is an ordinary bag item again.
    EXPECT_EQ(c.items.get("7-hull2").get("slot").toInt(), 0);
    EXPECT_TRUE(c.dock.get("ships").get("s1").get("items").members().empty());
}

/// The voyage character with one stack of platings in the bag instead of the single ones.
Character stackedPlatingCharacter(int units) {
    Character c = voyageCharacter();
    // Both single platings go, which leaves the stack as the only plating in the bag. The worn one
    // stays, with the same template but no units in the bag.
    c.items.erase("7-hull");
    c.items.erase("7-hull2");
    core::Amf& stack = c.items["7-stack"];
    stack["id"] = std::string("7-stack");
    stack["itemTplId"] = devcontent::kShipHullPlatingItemTpl;
    stack["slot"] = 0;
    stack["place"]["bag"] = units;
    return c;
}

// Counts units and not items, so a stack of 3 gives 3. The worn plating matches the template but
// adds nothing, because its place has no bag count.
int platingsInBag(const Character& c) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == devcontent::kShipHullPlatingItemTpl) units += itemUnitsIn(item, "bag");
    return units;
}

/// The character as a restart of the double reads it back from its account file.
Character restartedCharacter(const Character& c) {
    core::Amf record;
    // The record goes through its encoded bytes and back, so a value that the encoding would lose
    // is missing here as well.
    record.decode(AccountStore::characterRecord(c).encodeToVector());
    return AccountStore::characterFromRecord(record);
}

TEST(ShipVoyageCommands, AUnitOfAStackIsFittedUnderAnIdOfItsOwnAndJoinsTheStackAgain) {
    Character c = stackedPlatingCharacter(2);
    CommandCall fit = test::runDockCommand(c, voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-stack")), kVoyageNow);
    ASSERT_TRUE(fit.ok) << fit.error;
    // A stack of 2 gives one unit and stays in the bag with 1, hence itemInfo for it and no
    // itemDrop. This is an ASSERT because the lines below index both events.
    ASSERT_EQ(test::eventNames(fit), (std::vector<std::string>{"itemInfo", "shipItemInfo"}));
    EXPECT_EQ(fit.events[0].get("id").toString(), "7-stack");
    EXPECT_EQ(fit.events[0].get("place").get("bag").toInt(), 1);
    // Kept as a string of its own, since the id is still needed after the character is replaced by
    // its reread copy.
    const std::string fittedId = fit.events[1].get("id").toString();
    EXPECT_FALSE(fittedId.empty());
    // With the stack's id on the fitted unit, one id would name two things, the rest of the stack
    // in the bag and the unit on the ship.
    EXPECT_NE(fittedId, "7-stack");
    EXPECT_FALSE(c.items.hasKey(fittedId));
    EXPECT_EQ(c.items.get("7-stack").get("place").get("bag").toInt(), 1);
    // Refers into the present character's dock. After the restart below the items are looked up
    // anew and this reference is not used again.
    const core::Amf& items = c.dock.get("ships").get("s1").get("items");
    EXPECT_EQ(items.members().size(), 1u);
    EXPECT_EQ(items.get(fittedId).get("id").toString(), fittedId);
    EXPECT_EQ(items.get(fittedId).get("slot").toInt(), 1);

    // A restart keeps both; the fitted unit comes off and joins the stack.
    c = restartedCharacter(c);
    ASSERT_TRUE(c.dock.get("ships").get("s1").get("items").hasKey(fittedId));
    CommandCall back = test::runDockCommand(c, voyageMsg("unequipShip", core::Amf("s1"), core::Amf(fittedId)), kVoyageNow);
    ASSERT_TRUE(back.ok) << back.error;
    ASSERT_EQ(test::eventNames(back), (std::vector<std::string>{"shipItemDrop", "itemInfo"}));
    EXPECT_EQ(back.events[0].get("id").toString(), fittedId);
    EXPECT_EQ(back.events[1].get("id").toString(), "7-stack");
    // The 1 unit left in the bag and the 1 taken off make 2, reported under the stack's id; the
    // fitted unit's own id is gone.
    EXPECT_EQ(back.events[1].get("place").get("bag").toInt(), 2);
    EXPECT_EQ(c.items.get("7-stack").get("place").get("bag").toInt(), 2);
    EXPECT_FALSE(c.items.hasKey(fittedId));
    EXPECT_TRUE(c.dock.get("ships").get("s1").get("items").members().empty());
    c = restartedCharacter(c);
    EXPECT_EQ(c.items.get("7-stack").get("place").get("bag").toInt(), 2);
    EXPECT_TRUE(c.dock.get("ships").get("s1").get("items").members().empty());
}

TEST(ShipVoyageCommands, FittingTwiceFromAStackLosesNoUnit) {
    // (units in the stack, a restart between the fits and the unfitting)
    const std::pair<int, bool> cases[] = {{2, false}, {3, true}, {4, false}};
    for (const auto& [units, restart] : cases) {
        SCOPED_TRACE(units);
        Character c = stackedPlatingCharacter(units);
        // The second fit meets an occupied hull slot, so one unit goes out and the earlier one
        // comes back. With 3 units the bag goes from 3 to 2 on the first fit and still holds 2
        // after the second. Both fits name the stack, so a case needs at least 2 units.
        for (int fit = 0; fit < 2; ++fit) {
            CommandCall call =
                test::runDockCommand(c, voyageMsg("equipShip", core::Amf("s1"), core::Amf("7-stack")), kVoyageNow);
            ASSERT_TRUE(call.ok) << call.error;
        }
        // Must come before the reference below is taken, because it replaces the whole character.
        if (restart) c = restartedCharacter(c);
        // The hull slot holds one unit, the bag the rest; no fitted id is also a bag item's.
        const core::Amf& items = c.dock.get("ships").get("s1").get("items");
        // An ASSERT, since the next line reads the first member and needs one to be there.
        ASSERT_EQ(items.members().size(), 1u);
        const std::string fittedId = items.members().begin()->first;
        EXPECT_FALSE(c.items.hasKey(fittedId));
        EXPECT_EQ(platingsInBag(c), units - 1);

        CommandCall back = test::runDockCommand(c, voyageMsg("unequipShip", core::Amf("s1"), core::Amf(fittedId)), kVoyageNow);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(platingsInBag(c), units);
        // Counts the items that hold platings in the bag. The unit total alone would also be right
        // if the returned units lay in separate items.
        int stacks = 0;
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == devcontent::kShipHullPlatingItemTpl && itemUnitsIn(item, "bag") > 0)
                ++stacks;
        EXPECT_EQ(stacks, 1) << "every unit back in one stack";
        EXPECT_TRUE(c.dock.get("ships").get("s1").get("items").members().empty());
    }
}

TEST(ShipVoyageCommands, AUnitFittedUnderItsStacksIdComesOff) {
    // An account file of an earlier double: the fitted unit kept its stack's id.
    Character c = stackedPlatingCharacter(1);
    core::Amf fitted = c.items.get("7-stack");
    // Shapes the copy as a fitted unit: no place, and the hull slot 1. It now shares its id with
    // the stack of 1 still in the bag.
    fitted.erase("place");
    fitted["slot"] = 1;
    c.dock["ships"]["s1"]["items"]["7-stack"] = fitted;
    CommandCall back = test::runDockCommand(c, voyageMsg("unequipShip", core::Amf("s1"), core::Amf("7-stack")), kVoyageNow);
    ASSERT_TRUE(back.ok) << back.error;
    // 1 in the bag and 1 from the ship make 2. Writing the unit back over the entry with the same
    // id would leave 1 and lose a unit.
    EXPECT_EQ(c.items.get("7-stack").get("place").get("bag").toInt(), 2);
    EXPECT_TRUE(c.dock.get("ships").get("s1").get("items").members().empty());
}

TEST(ShipVoyageCommands, TheVoyageRunsThroughTheKrakensTrapIntoTheJournal) {
    Character c = voyageCharacter();
    // s1 cannot be boarded from the dock's area, as the refusal rows show, so the character moves
    // to the start area first.
    c.areaId = devcontent::kStartAreaId;
    CommandCall board = test::runDockCommand(c, voyageMsg("boardShip", core::Amf("s1")), kVoyageNow);
    ASSERT_TRUE(board.ok) << board.error;
    EXPECT_EQ(test::eventNames(board), (std::vector<std::string>{"partyInfo", "shipStateChanged"}));
    EXPECT_EQ(board.events[0].get("id").toString(), "s1");
    EXPECT_EQ(board.events[0].get("tplId").toInt(), devcontent::kSeaportPartyTplId);
    const DevGroup* crew = characterGroup(test::testSession(), c.uid, false);
    ASSERT_NE(crew, nullptr);
    // The crew's group has the ship's id, the same one that partyInfo sends.
    EXPECT_EQ(crew->id, "s1");

    const std::string kraken = std::to_string(devcontent::seaBattleLinkId(devcontent::kAreaCount));
    const double trapAt = kVoyageNow + devcontent::kVoyageTrapAfter;
    const double trapEnd = trapAt + devcontent::kShipTrapSeconds;
    // The trap stops the voyage for its whole length, so the arrival is the sailing time plus the
    // trap time after boarding.
    const double finish = kVoyageNow + devcontent::kVoyageSeconds + devcontent::kShipTrapSeconds;
    struct Step {
        double now;
        std::vector<std::string> events;
        // The moment at which the voyage next has something to do; 0 means nothing is left to wait
        // for.
        double next;
    };
    // The steps run on one character and one session, so their order matters. Those one second
    // before a change check that nothing happens early and that the next moment is already
    // announced.
    const Step steps[] = {
        {trapAt - 1.0, {}, trapAt},
        {trapAt, {"shipStateChanged", "userInfo"}, trapEnd},
        {trapEnd - 1.0, {}, trapEnd},
        {trapEnd, {"shipStateChanged", "userInfo"}, finish},
        {finish, {"shipStateChanged"}, finish + 1.0},
        // The crew ends a moment after the arrival, in a message of its own.
        {finish + 1.0, {"partyDissolved"}, 0.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now - kVoyageNow);
        std::vector<core::Amf> events;
        double next = 0;
        advanceShipVoyages(test::testSession(), c, step.now, events, next);
        std::vector<std::string> names;
        for (const core::Amf& e : events) names.push_back(e.get("evt").toString());
        EXPECT_EQ(names, step.events);
        EXPECT_DOUBLE_EQ(next, step.next);
        const core::Amf& ship = c.dock.get("ships").get("s1");
        // Comparing doubles with == is exact here, because the step's time is a copy of this same
        // value.
        if (step.now == trapAt) {
            // pauseTime holds the moment the pause began and goes back to 0 when the trap ends.
            EXPECT_DOUBLE_EQ(ship.get("pauseTime").toDouble(), trapAt);
            EXPECT_TRUE(events[1].get("areaLinks").hasKey(kraken));
        }
        if (step.now == trapEnd) {
            EXPECT_DOUBLE_EQ(ship.get("pauseTime").toDouble(), 0.0);
            EXPECT_DOUBLE_EQ(ship.get("stateFinish").toDouble(), finish) << "the finish moves by the pause";
            // The encoded bytes are compared, so an added, missing or altered link would show, and
            // with it a kraken link left behind.
            EXPECT_EQ(events[1].get("areaLinks").encodeToVector(), areaLinkSet(c.areaId, &c).encodeToVector())
                << "the location's own links again";
        }
        if (step.now == finish) {
            EXPECT_EQ(ship.get("state").toInt(), devcontent::kShipIdleState);
            EXPECT_TRUE(events[0].get("arrival").toBool());
            EXPECT_NE(characterGroup(test::testSession(), c.uid, false), nullptr) << "the arrival is the crew's";
        }
        if (step.now == finish + 1.0) EXPECT_EQ(characterGroup(test::testSession(), c.uid, false), nullptr);
    }

    // The journal: the facts of "Чайка" and the voyage's two records, the navigator listed and
    // the unlisted actor not.
    CommandCall journal = test::runDockCommand(c, voyageMsg("getShipJournal", core::Amf("s1")), finish);
    ASSERT_TRUE(journal.ok) << journal.error;
    const core::Amf& records = journal.replyFields.get("journal");
    const core::Amf& actors = journal.replyFields.get("actors");
    // The ship's own records have consecutive keys from this first one: the boarding's, stamped
    // with the boarding time, then the second record of the voyage.
    const std::string first = std::to_string(devcontent::kShipLogFirstKey);
    const std::string second = std::to_string(devcontent::kShipLogFirstKey + 1);
    ASSERT_TRUE(records.hasKey(first) && records.hasKey(second));
    EXPECT_EQ(records.get(first).get("actCode").toInt(), 1);
    EXPECT_DOUBLE_EQ(records.get(first).get("time").toDouble(), kVoyageNow);
    EXPECT_EQ(records.get(second).get("actCode").toInt(), 2);
    EXPECT_EQ(records.get(first).get("params").get("to").toInt(), devcontent::kStartAreaId);
    EXPECT_EQ(actors.get(std::to_string(devcontent::kJournalNavigatorUid)).get("nick").toString(), "Штурман");
    EXPECT_FALSE(actors.hasKey(std::to_string(devcontent::kJournalUnlistedUid)));
    EXPECT_TRUE(actors.hasKey(std::to_string(c.uid)));
    int own = 0;
    for (const auto& [key, record] : records.members()) own += record.get("uid").toInt() == c.uid ? 1 : 0;
    EXPECT_EQ(own, 4) << "two facts by the character and the voyage's two records";

    // The log survives the account file.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    // Only the voyage's two records are in the ship's log. The reply above has four by this
    // character, so its other two do not come from this log.
    EXPECT_EQ(shipLogRecords(reread.dock.get("ships").get("s1")).members().size(), 2u);
}

}  // namespace
}  // namespace qm::devserver
