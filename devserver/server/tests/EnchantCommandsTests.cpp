// The double's enchanting: "enchantItem", "removeEnchant" and "upgradeItem" refuse from the
// enchant facts and change nothing then; accepted, the bag, the item's sockets and the money
// change as the facts say and the change survives the account file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/EnchantFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

// Runs the three enchanting commands in memory on one prepared character whose items are chosen so
// that each refusal has a single cause. Refusal tests go through a shared table runner that
// compares the stored character before and after. Acceptance tests check the events, then turn the
// character into its account record and back, and often go on with a second command on the
// reloaded copy. The last test checks the starting kit that supplies the same materials.
constexpr double kEnchantNow = 7000.0;

// Writes the item under its id and sets the count for one place. Calling it again with the same id
// and another place adds that place and leaves the first one standing.
void enchHold(Character& c, const std::string& id, int itemTplId, const char* place, int count) {
    core::Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = itemTplId;
    item["place"][place] = count;
}

/// The helmet, a helmet with the ruby installed, one with the plain topaz installed, the
/// two-handed axe, a sword without sockets; two rubies of strength, a topaz of wisdom, a great
/// ruby, ore split over two stacks in the bag and more in the chest, a plain topaz only in the
/// chest; 100 game money, 5 real.
Character enchanter() {
    Character c;
    c.uid = 31;
    c.nick = "Чародей";
    c.gameMoney = 100;
    c.realMoney = 5;
    c.items.setKind(core::AmfKind::Array);
    enchHold(c, "helm", dc::kEnchantableTpl, "bag", 1);
    enchHold(c, "helm2", dc::kEnchantableTpl, "bag", 1);
    c.items["helm2"]["enchantsInfo"]["enchants"]["ruby"] = dc::kStrengthRubyItemTpl;
    // A second set is planted in a helmet that has none, so that removing from row 2 can be shown
    // to go by the template and not by what the record happens to hold.
    c.items["helm2"]["enchantsInfo"]["enchants2"]["ruby"] = dc::kStrengthRubyItemTpl;  // no second set
    // This helmet is worn, so the tests can show that a meta comes out of a worn item too, and
    // that putting on another helmet sends this one to the bag.
    enchHold(c, "helm3", dc::kEnchantableTpl, "slots", 1);
    c.items["helm3"]["enchantsInfo"]["enchants"]["topaz"] = dc::kTopazItemTpl;
    enchHold(c, "axe", dc::kTwoHandedItemTpl, "bag", 1);
    enchHold(c, "sword", 1, "bag", 1);
    enchHold(c, "ruby", dc::kStrengthRubyItemTpl, "bag", 2);
    enchHold(c, "wisdom", dc::kWisdomTopazItemTpl, "bag", 1);
    enchHold(c, "great", dc::kGreatRubyItemTpl, "bag", 1);
    // The upgrade takes two pieces of ore. One in each bag stack forces the command to gather from
    // both, and the five in the chest would show up if they were wrongly counted or spent.
    enchHold(c, "ore1", dc::kUpgradeOreItemTpl, "bag", 1);
    enchHold(c, "ore2", dc::kUpgradeOreItemTpl, "bag", 1);
    enchHold(c, "ore3", dc::kUpgradeOreItemTpl, "chest", 5);
    enchHold(c, "chestTopaz", dc::kTopazItemTpl, "chest", 1);
    return c;
}

// Builds a list by position. With no ids it is still a list, which the commands tell apart from a
// value of another type.
core::Amf enchList(const std::vector<int>& ids) {
    core::Amf list(core::AmfKind::Array);
    for (int id : ids) list.append(core::Amf(id));
    return list;
}

// The values are Amf so that a case can send the wrong type on purpose. The fields are written
// after "cmd", so a field of that name would replace the command.
core::Amf enchMsg(const char* cmd, const std::map<std::string, core::Amf>& fields) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(cmd);
    for (const auto& [key, value] : fields) msg[key] = value;
    return msg;
}

// Makes the std::string explicit, so that the value is text and no other conversion of the pointer
// can be picked.
core::Amf text(const char* value) {
    return core::Amf(std::string(value));
}

/// The character as its account file gives it back (a restart of the double).
Character enchReloaded(const Character& c) {
    return AccountStore::characterFromRecord(AccountStore::characterRecord(c));
}

/// The events of the call as "evt:id" (the money event as "userInfo").
std::vector<std::string> enchEvents(const CommandCall& call) {
    std::vector<std::string> out;
    for (const core::Amf& e : call.events) {
        const std::string name = e.get("evt").toString();
        // The money event carries no id, so it is listed by its name alone; an item event reads
        // like "itemDrop:ore1".
        out.push_back(e.hasKey("id") ? name + ":" + e.get("id").toString() : name);
    }
    return out;
}

// Gives the first event with this name and id, or null when there is none. The pointer leads into
// the call's own events, so it must not outlive the call.
const core::Amf* enchEvent(const CommandCall& call, const std::string& evt, const std::string& id) {
    for (const core::Amf& e : call.events)
        if (e.get("evt").toString() == evt && e.get("id").toString() == id) return &e;
    return nullptr;
}

/// The item's units moved to a running deal's place ("trade" or "auction").
void enchDealPlace(Character& c, const char* id, const char* place) {
    core::Amf where(core::AmfKind::Array);
    where[place] = 1;
    // The whole place is replaced, not added to, so the unit is no longer in the bag while the
    // deal runs.
    c.items[id]["place"] = where;
}

struct EnchantRefusal {
    const char* name;
    core::Amf msg;
    const char* error;
    // Optional change to the character before the command; rows that leave it out get null. A
    // plain function pointer is enough because the lambdas in the tables capture nothing.
    void (*prepare)(Character&) = nullptr;
};

// Runs each row against its own new character and expects the exact error, no events, no change
// flag and an identical stored record. A command that took an ore or a coin before noticing the
// refusal would fail on the last of these.
void expectRefusals(const std::vector<EnchantRefusal>& cases) {
    for (const EnchantRefusal& test : cases) {
        SCOPED_TRACE(test.name);
        Character c = enchanter();
        if (test.prepare) test.prepare(c);
        // Taken after prepare, so that the case's own setup is not mistaken for a change made by
        // the command.
        const auto before = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, test.msg, kEnchantNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

TEST(EnchantItemCommand, RefusalsChangeNothing) {
    const auto msg = [](core::Amf itemId, core::Amf first, core::Amf second = core::Amf()) {
        std::map<std::string, core::Amf> fields{{"itemId", itemId}, {"enchants", first}};
        // An undefined second list leaves the field out of the message altogether, which is a
        // different input from an empty list.
        if (!second.isUndefined()) fields["enchants2"] = second;
        return enchMsg("enchantItem", fields);
    };
    // A keyed map has the same Amf kind as a list, so checking the kind alone would let it
    // through.
    core::Amf named(core::AmfKind::Array);
    named["ruby"] = dc::kStrengthRubyItemTpl;
    core::Amf mixed = enchList({dc::kStrengthRubyItemTpl});
    // One good number followed by digits sent as text: the list is refused as a whole, not taken
    // up to the bad entry.
    mixed.append(text("9161"));
    // The rows are set up so that just the named reason applies. The axe asks for 1 + 2 = 3 rubies
    // while the bag holds 2, so the count runs over both sets together. The helmet's two rubies
    // are both in the bag, so there it is the socket that refuses. A fitting topaz beside the
    // great ruby does not get installed on its own.
    expectRefusals({
        {"item id not text", msg(core::Amf(7), enchList({dc::kStrengthRubyItemTpl})), "Неверные параметры"},
        {"enchants not a list", msg(text("helm"), core::Amf(dc::kStrengthRubyItemTpl)), "Неверные параметры"},
        {"enchants a map", msg(text("helm"), named), "Неверные параметры"},
        {"an id not a number", msg(text("helm"), mixed), "Неверные параметры"},
        {"enchants2 not a list", msg(text("axe"), enchList({}), text("9160")), "Неверные параметры"},
        {"unknown item", msg(text("nothing"), enchList({dc::kStrengthRubyItemTpl})), "Предмет не найден"},
        {"item without sockets", msg(text("sword"), enchList({dc::kStrengthRubyItemTpl})),
         "Мета не подходит"},
        {"nothing named", msg(text("helm"), enchList({}), enchList({})), "Неверные параметры"},
        {"second set of a helmet", msg(text("helm"), enchList({}), enchList({dc::kStrengthRubyItemTpl})),
         "Мета не подходит"},
        {"not a meta", msg(text("helm"), enchList({dc::kEnchantableTpl})), "Нет такой меты"},
        {"level above the item's", msg(text("helm"), enchList({dc::kGreatRubyItemTpl})), "Мета не подходит"},
        {"a fitting meta beside one above",
         msg(text("helm"), enchList({dc::kWisdomTopazItemTpl, dc::kGreatRubyItemTpl})), "Мета не подходит"},
        {"meta only in the chest", msg(text("helm"), enchList({dc::kTopazItemTpl})), "Нет такой меты"},
        {"more rubies than the bag holds",
         msg(text("axe"), enchList({dc::kStrengthRubyItemTpl}),
             enchList({dc::kStrengthRubyItemTpl, dc::kStrengthRubyItemTpl})),
         "Нет такой меты"},
        {"a socket twice in a row",
         msg(text("helm"), enchList({dc::kStrengthRubyItemTpl, dc::kStrengthRubyItemTpl})), "Гнездо занято"},
        {"an installed socket", msg(text("helm2"), enchList({dc::kStrengthRubyItemTpl})), "Гнездо занято"},
        {"the ruby of the bag gone", msg(text("helm"), enchList({dc::kStrengthRubyItemTpl})),
         "Нет такой меты", [](Character& c) { c.items.erase("ruby"); }},
        {"an item offered in a trade", msg(text("helm"), enchList({dc::kStrengthRubyItemTpl})),
         "Предмет выставлен на обмен или аукцион", [](Character& c) { enchDealPlace(c, "helm", "trade"); }},
        {"an item on auction", msg(text("helm"), enchList({dc::kStrengthRubyItemTpl})),
         "Предмет выставлен на обмен или аукцион", [](Character& c) { enchDealPlace(c, "helm", "auction"); }},
    });
}

TEST(EnchantItemCommand, MetasLeaveTheBagForTheSocketsAndTheFileKeepsThem) {
    Character c = enchanter();
    const CommandCall call = test::runGameCommand(
        c,
        enchMsg("enchantItem", {{"itemId", text("helm")},
                                {"enchants", enchList({dc::kStrengthRubyItemTpl, dc::kWisdomTopazItemTpl})}}),
        kEnchantNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    // The stacks first (one ruby left, the last topaz gone), then the item.
    EXPECT_EQ(enchEvents(call),
              (std::vector<std::string>{"itemInfo:ruby", "itemDrop:wisdom", "itemInfo:helm"}));
    // One of the two rubies was spent, 2 - 1 = 1, so the stack is sent with its new count; the
    // single topaz leaves nothing and is dropped.
    EXPECT_EQ(enchEvent(call, "itemInfo", "ruby")->get("place").get("bag").toInt(), 1);
    const core::Amf& sent = enchEvent(call, "itemInfo", "helm")->get("enchantsInfo").get("enchants");
    EXPECT_EQ(sent.get("ruby").toInt(), dc::kStrengthRubyItemTpl);
    EXPECT_EQ(sent.get("topaz").toInt(), dc::kWisdomTopazItemTpl);
    EXPECT_EQ(enchEvent(call, "itemInfo", "helm")->get("place").get("bag").toInt(), 1);

    // From here on the checks read the record's copy, so a socket or a count that was changed in
    // memory but left out of the record would be noticed.
    const Character reloaded = enchReloaded(c);
    EXPECT_EQ(itemUnitsIn(reloaded.items.get("ruby"), "bag"), 1);
    EXPECT_FALSE(reloaded.items.hasKey("wisdom"));
    EXPECT_EQ(reloaded.items.get("helm").get("enchantsInfo").get("enchants").get("topaz").toInt(),
              dc::kWisdomTopazItemTpl);
    // Installing metas costs no money; removing them does.
    EXPECT_EQ(reloaded.gameMoney, 100);

    // The ruby socket is taken now; the axe's second set takes the last ruby alone.
    Character again = reloaded;
    // One ruby is still in the bag, so the refusal comes from the taken socket and not from a
    // missing meta.
    EXPECT_EQ(
        test::runGameCommand(again,
                             enchMsg("enchantItem", {{"itemId", text("helm")},
                                                     {"enchants", enchList({dc::kStrengthRubyItemTpl})}}),
                             kEnchantNow)
            .error,
        "Гнездо занято");
    // An empty first list is accepted as long as the second one names a meta. With both empty the
    // command is refused, as the refusal table shows.
    const CommandCall axe =
        test::runGameCommand(again,
                             enchMsg("enchantItem", {{"itemId", text("axe")},
                                                     {"enchants", enchList({})},
                                                     {"enchants2", enchList({dc::kStrengthRubyItemTpl})}}),
                             kEnchantNow);
    ASSERT_TRUE(axe.ok) << axe.error;
    EXPECT_EQ(enchEvents(axe), (std::vector<std::string>{"itemDrop:ruby", "itemInfo:axe"}));
    EXPECT_EQ(again.items.get("axe").get("enchantsInfo").get("enchants2").get("ruby").toInt(),
              dc::kStrengthRubyItemTpl);
    // The ruby went to the second set alone; a socket that was never filled reads as 0.
    EXPECT_EQ(again.items.get("axe").get("enchantsInfo").get("enchants").get("ruby").toInt(), 0);
}

TEST(RemoveEnchantCommand, RefusalsChangeNothing) {
    // The row is 1 for the first set of sockets ("enchants") and 2 for the second ("enchants2").
    const auto msg = [](core::Amf itemId, core::Amf row, core::Amf slot) {
        return enchMsg("removeEnchant", {{"itemId", itemId}, {"row", row}, {"enchantSlot", slot}});
    };
    // A row of 1.5 is a malformed parameter, while a whole number out of range, such as 3, simply
    // names an empty socket. The second-set row finds a ruby in the record of helm2 and is still
    // refused, since a helmet has no second set. The fee for the ruby is 20, so 19 coins fall one
    // short.
    expectRefusals({
        {"item id not text", msg(core::Amf(1), core::Amf(1), text("ruby")), "Неверные параметры"},
        {"row not a number", msg(text("helm2"), text("1"), text("ruby")), "Неверные параметры"},
        {"row with a fraction", msg(text("helm2"), core::Amf(1.5), text("ruby")), "Неверные параметры"},
        {"socket not text", msg(text("helm2"), core::Amf(1), core::Amf(5)), "Неверные параметры"},
        {"unknown item", msg(text("nothing"), core::Amf(1), text("ruby")), "Предмет не найден"},
        {"empty socket", msg(text("helm2"), core::Amf(1), text("topaz")), "Гнездо пусто"},
        {"unknown socket", msg(text("helm2"), core::Amf(1), text("opal")), "Гнездо пусто"},
        {"second set of a helmet", msg(text("helm2"), core::Amf(2), text("ruby")), "Гнездо пусто"},
        {"row 3", msg(text("helm2"), core::Amf(3), text("ruby")), "Гнездо пусто"},
        {"the fee above the money", msg(text("helm2"), core::Amf(1), text("ruby")), "Недостаточно денег",
         [](Character& c) { c.gameMoney = 19; }},
        {"an item offered in a trade", msg(text("helm2"), core::Amf(1), text("ruby")),
         "Предмет выставлен на обмен или аукцион", [](Character& c) { enchDealPlace(c, "helm2", "trade"); }},
    });
}

TEST(RemoveEnchantCommand, TheMetaGoesBackToItsStackForTheFee) {
    struct Case {
        const char* name;
        const char* itemId;
        const char* slot;
        int metaTplId;
        // Half the meta's price, cut down to a whole coin: 40 gives 20, and 15 gives 7.5 and so 7.
        int fee;
        int stackBefore;  // the meta's units in the bag before
    };
    const Case cases[] = {
        // 40 x 0.5; the stack of two grows.
        {"ruby of strength", "helm2", "ruby", dc::kStrengthRubyItemTpl, 20, 2},
        // 15 x 0.5 truncated; the one in the chest is no bag stack, so a new one is made.
        {"plain topaz, worn", "helm3", "topaz", dc::kTopazItemTpl, 7, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c = enchanter();
        // Together with the refusal at 19 coins this fixes the limit: having exactly the fee is
        // enough and leaves 0.
        if (test.fee == 20) c.gameMoney = 20;  // exactly the fee
        // Read after the line above, so that the expected remainder starts from the money this
        // case really has.
        const int money = c.gameMoney;
        const CommandCall call = test::runGameCommand(
            c,
            enchMsg("removeEnchant",
                    {{"itemId", text(test.itemId)}, {"row", core::Amf(1)}, {"enchantSlot", text(test.slot)}}),
            kEnchantNow);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        // A hard stop, because the lines below index the three events directly.
        ASSERT_EQ(call.events.size(), 3u);
        // The order is fixed: the money first, then the item with its emptied socket, then the
        // stack that received the meta.
        EXPECT_EQ(call.events[0].get("evt").toString(), "userInfo");
        EXPECT_EQ(call.events[0].get("money").get("1").toInt(), money - test.fee);
        EXPECT_EQ(call.events[1].get("id").toString(), test.itemId);
        EXPECT_EQ(call.events[1].get("enchantsInfo").get("enchants").get(test.slot).toInt(), 0);
        // The id is taken from the event because a newly made stack has an id the test cannot know
        // beforehand.
        const std::string stackId = call.events[2].get("id").toString();
        EXPECT_EQ(call.events[2].get("itemTplId").toInt(), test.metaTplId);
        // The ruby joins its two fellows, 2 + 1 = 3; the topaz starts a stack of its own, 0 + 1 =
        // 1.
        EXPECT_EQ(call.events[2].get("place").get("bag").toInt(), test.stackBefore + 1);

        const Character reloaded = enchReloaded(c);
        EXPECT_EQ(reloaded.gameMoney, money - test.fee);
        EXPECT_EQ(itemUnitsIn(reloaded.items.get(stackId), "bag"), test.stackBefore + 1);
        EXPECT_EQ(reloaded.items.get(test.itemId).get("enchantsInfo").get("enchants").get(test.slot).toInt(),
                  0);
        // The chest's topaz has the same template and must stay at one, or the returned meta went
        // to the wrong place.
        EXPECT_EQ(itemUnitsIn(reloaded.items.get("chestTopaz"), "chest"), 1);
        // The socket is empty now.
        Character again = reloaded;
        // In the ruby case the money is already 0, yet the answer is the empty socket: the socket
        // is looked at before the fee.
        EXPECT_EQ(test::runGameCommand(again,
                                       enchMsg("removeEnchant", {{"itemId", text(test.itemId)},
                                                                 {"row", core::Amf(1)},
                                                                 {"enchantSlot", text(test.slot)}}),
                                       kEnchantNow)
                      .error,
                  "Гнездо пусто");
    }
}

TEST(UpgradeItemCommand, RefusalsChangeNothing) {
    const auto msg = [](core::Amf id, core::Amf upgrade) {
        return enchMsg("upgradeItem", {{"id", id}, {"itemUpgradeId", upgrade}});
    };
    // The ore row leaves one piece in the bag and five in the chest, so the refusal shows that the
    // chest does not count. The price is 30, and 29 coins are refused with the ore in place. The
    // administrators' upgrade gets the same answer as one that does not exist.
    expectRefusals({
        {"id not text", msg(core::Amf(1), core::Amf(1)), "Неверные параметры"},
        {"upgrade id not a number", msg(text("helm"), text("1")), "Неверные параметры"},
        {"upgrade id with a fraction", msg(text("helm"), core::Amf(1.5)), "Неверные параметры"},
        {"unknown item", msg(text("nothing"), core::Amf(1)), "Предмет не найден"},
        {"unknown upgrade", msg(text("helm"), core::Amf(99)), "Улучшение недоступно"},
        {"the administrators' upgrade", msg(text("helm"), core::Amf(dc::kAdminHelmetUpgradeId)),
         "Улучшение недоступно"},
        {"another template's upgrade", msg(text("axe"), core::Amf(dc::kHelmetUpgradeId)),
         "Улучшение недоступно"},
        {"one piece of ore in the bag", msg(text("helm"), core::Amf(dc::kHelmetUpgradeId)),
         "Недостаточно ресурсов", [](Character& c) { c.items.erase("ore2"); }},
        {"money below the price", msg(text("helm"), core::Amf(dc::kHelmetUpgradeId)), "Недостаточно денег",
         [](Character& c) { c.gameMoney = 29; }},
        {"an item on auction", msg(text("helm"), core::Amf(dc::kHelmetUpgradeId)),
         "Предмет выставлен на обмен или аукцион", [](Character& c) { enchDealPlace(c, "helm", "auction"); }},
    });
}

TEST(UpgradeItemCommand, TheItemTakesTheNewTemplateAndKeepsItsIdSocketsAndPlace) {
    Character c = enchanter();
    // Exactly the price, so the upgrade must pass and leave 0.
    c.gameMoney = 30;
    const CommandCall call = test::runGameCommand(
        c,
        enchMsg("upgradeItem", {{"id", text("helm2")}, {"itemUpgradeId", core::Amf(dc::kHelmetUpgradeId)}}),
        kEnchantNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    // The ore of both bag stacks goes; the chest's stays.
    EXPECT_EQ(enchEvents(call),
              (std::vector<std::string>{"itemDrop:ore1", "itemDrop:ore2", "itemInfo:helm2", "userInfo"}));
    const core::Amf& sent = *enchEvent(call, "itemInfo", "helm2");
    EXPECT_EQ(sent.get("itemTplId").toInt(), dc::kUpgradedHelmetItemTpl);
    EXPECT_EQ(sent.get("enchantsInfo").get("enchants").get("ruby").toInt(), dc::kStrengthRubyItemTpl);
    EXPECT_EQ(call.events.back().get("money").get("1").toInt(), 0);
    // Key "2" is the real money. The upgrade is paid in game money, so the 5 stay.
    EXPECT_EQ(call.events.back().get("money").get("2").toInt(), 5);

    const Character reloaded = enchReloaded(c);
    const core::Amf& helm = reloaded.items.get("helm2");
    EXPECT_EQ(helm.get("itemTplId").toInt(), dc::kUpgradedHelmetItemTpl);
    // The item keeps its id through the change of template, so whatever refers to "helm2" still
    // finds it, in the same place and with its ruby.
    EXPECT_EQ(itemUnitsIn(helm, "bag"), 1);
    EXPECT_EQ(helm.get("enchantsInfo").get("enchants").get("ruby").toInt(), dc::kStrengthRubyItemTpl);
    EXPECT_FALSE(reloaded.items.hasKey("ore1"));
    EXPECT_FALSE(reloaded.items.hasKey("ore2"));
    EXPECT_EQ(itemUnitsIn(reloaded.items.get("ore3"), "chest"), 5);
    EXPECT_EQ(reloaded.gameMoney, 0);
    EXPECT_EQ(reloaded.realMoney, 5);

    // The "+1" form has no upgrade of its own; it still takes metas at its level.
    Character again = reloaded;
    // Money and ore are filled up again, so that the refusal below can come from nothing but the
    // missing upgrade.
    again.gameMoney = 100;
    enchHold(again, "ore4", dc::kUpgradeOreItemTpl, "bag", 2);
    EXPECT_EQ(test::runGameCommand(
                  again, enchMsg("upgradeItem", {{"id", text("helm2")}, {"itemUpgradeId", core::Amf(1)}}),
                  kEnchantNow)
                  .error,
              "Улучшение недоступно");
    // The topaz socket is still free and the wisdom topaz was never spent; the ruby socket came
    // over filled from before the upgrade.
    EXPECT_TRUE(test::runGameCommand(
                    again,
                    enchMsg("enchantItem",
                            {{"itemId", text("helm2")}, {"enchants", enchList({dc::kWisdomTopazItemTpl})}}),
                    kEnchantNow)
                    .ok);
}

TEST(UpgradeItemCommand, TheUpgradedHelmetIsWornFromItsOwnLevel) {
    Character c = enchanter();
    ASSERT_TRUE(test::runGameCommand(
                    c,
                    enchMsg("upgradeItem", {{"id", text("helm2")}, {"itemUpgradeId", core::Amf(dc::kHelmetUpgradeId)}}),
                    kEnchantNow)
                    .ok);
    Character wearer = enchReloaded(c);
    // The plain helmet's template is used on purpose: its level is the one that must no longer be
    // enough for the upgraded form.
    const dc::ServedItemTemplate& helmet = *dc::servedItemTemplate(dc::kEnchantableTpl);
    // The prepared items carry no durability, so it is set here for the helmet that is to be worn.
    wearer.items["helm2"]["durability"] = helmet.maxDurability;
    // Marks which slot the worn helmet takes, so that the new one has something to push out.
    wearer.items["helm3"]["slot"] = helmet.slotMask;
    wearer.level = helmet.level;
    EXPECT_EQ(test::runGameCommand(wearer, enchMsg("itemToSlots", {{"id", text("helm2")}}), kEnchantNow).error,
              "Недостаточный уровень");
    // One level more is enough, so the upgraded helmet's level is exactly the plain one's plus
    // one.
    wearer.level = helmet.level + 1;
    const CommandCall worn = test::runGameCommand(wearer, enchMsg("itemToSlots", {{"id", text("helm2")}}), kEnchantNow);
    ASSERT_TRUE(worn.ok) << worn.error;
    EXPECT_EQ(itemUnitsIn(wearer.items.get("helm2"), "slots"), 1);
    EXPECT_EQ(itemUnitsIn(wearer.items.get("helm3"), "bag"), 1) << "the helmet worn there goes back to the bag";
}

TEST(EnchantKit, TheEnchantSetHoldsTheMetasAndTheOreBesideTheHelmet) {
    // A second store without the extra kit gives the character to compare with, so the test does
    // not depend on what the default kit holds.
    AccountStore plainStore;
    Account& plainAccount = plainStore.createAccount("plain-enchant@example.ru", PasswordHash{});
    const Character& plain = plainStore.createCharacter(plainAccount, "Простак", 1, 1, kEnchantNow);
    AccountStore store;
    // Set before the character is created, because the kits are handed out at creation.
    store.setNewKits({dc::kEnchantKitName});
    Account& account = store.createAccount("enchant@example.ru", PasswordHash{});
    const Character& c = store.createCharacter(account, "Зачарователь", 1, 1, kEnchantNow);
    int bagRecords = 0;
    for (const auto& [id, item] : c.items.members())
        if (itemUnitsIn(item, "bag") > 0) ++bagRecords;
    // The default kit fills the plain bag of 30 already: the set's four new stacks widen it just
    // enough, so the character can walk.
    int plainRecords = 0;
    for (const auto& [id, item] : plain.items.members())
        if (itemUnitsIn(item, "bag") > 0) ++plainRecords;
    // The four are the two ruby kinds, the wisdom topaz and the ore. The helmet adds no record
    // because the default kit has it already.
    EXPECT_EQ(bagRecords, plainRecords + 4);
    // The bag grows to fit its records but never falls below the default. With 30 records before,
    // it becomes 30 + 4 = 34.
    EXPECT_EQ(c.bagSize, std::max(bagRecords, dc::kDefaultBagSize));
    EXPECT_FALSE(bagOverloaded(c, kEnchantNow));
    // Finds a stack by its built id, uid + "-b" + template, so it also checks that the kit's items
    // get ids of that form.
    const auto units = [&](int tpl) {
        return itemUnitsIn(c.items.get(std::to_string(c.uid) + "-b" + std::to_string(tpl)), "bag");
    };
    EXPECT_EQ(units(dc::kEnchantableTpl), 1);
    EXPECT_EQ(units(dc::kStrengthRubyItemTpl), 2);
    EXPECT_EQ(units(dc::kWisdomTopazItemTpl), 1);
    EXPECT_EQ(units(dc::kGreatRubyItemTpl), 1);
    EXPECT_EQ(units(dc::kUpgradeOreItemTpl), 2);
    EXPECT_EQ(c.gameMoney, plain.gameMoney);
    // Enough money for the window's removal fee and the upgrade's price.
    EXPECT_GE(c.gameMoney, 20 + 30);

    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--kit=enchant"}, options, error)) << error;
    EXPECT_EQ(options.kits, std::vector<std::string>{"enchant"});
}

}  // namespace
}  // namespace qm::devserver
