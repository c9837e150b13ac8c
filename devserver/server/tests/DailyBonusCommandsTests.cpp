// The double's daily gift, online chest and NPC action: "getDailyBonus" due and not, each reward
// kind and the wrap to the first day; "getBonus" "online" early and due, share bonuses and unknown
// types; the records kept in the account file; the four options and their bad values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/BonusFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// The clock reading of these tests; due times are set around it, a second before for due and some
// seconds after for early.
constexpr double kDailyBonusNow = 500000.0;

// Gives a message with just the command's name; the "getBonus" rows add their "type" afterwards.
core::Amf command(const char* name) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    return msg;
}

// The daily gift and the online chest are kept in the same shape: "id", and "time" as the moment
// it falls due.
core::Amf bonusRecord(int id, double time) {
    core::Amf record(core::AmfKind::Array);
    record["id"] = id;
    record["time"] = time;
    return record;
}

// Adds up all bag records of the template, since the gift's record id is not known here.
int bagCount(const Character& c, int itemTplId) {
    int count = 0;
    for (const auto& [key, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) count += itemUnitsIn(item, "bag");
    return count;
}

// Goes through the gift days by setting the stored day directly, so each row stands alone and no
// row needs the days before it to be taken.
TEST(DailyBonusCommands, TheDueDayIsGivenAndTheNextOneFollowsADayLater) {
    struct Case {
        const char* name;
        int id;
        double time;
        const char* error;  // nullptr: given
        // What the day adds to the balances and the bag, and the day that must be stored
        // afterwards. A zero itemTplId marks a day without an item.
        int coins, reals, itemTplId, items, nextId;
    };
    // The stored id is the day about to be given. Day 2 pays 100 reals and leaves 3; day 7 gives
    // its item and leaves 1. An id of 0 is treated as day 1, so it pays 500 coins and leaves 2.
    const Case cases[] = {
        {"not due yet", 1, kDailyBonusNow + 10, "Подарок уже получен", 0, 0, 0, 0, 1},
        {"no gift", -1, 0, "Подарок уже получен", 0, 0, 0, 0, 0},
        {"id 0 is the first day: coins", 0, kDailyBonusNow - 1, nullptr, 500, 0, 0, 0, 2},
        {"reals", 2, kDailyBonusNow - 1, nullptr, 0, 100, 0, 0, 3},
        {"one item", 3, kDailyBonusNow - 1, nullptr, 0, 0, 16, 1, 4},
        {"five of an item", 4, kDailyBonusNow - 1, nullptr, 0, 0, 10, 5, 5},
        {"the last day wraps to the first", 7, kDailyBonusNow - 1, nullptr, 0, 0, 17, 1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c;
        c.gameMoney = 1000;
        c.realMoney = 10;
        // The -1 of the "no gift" row is the table's own mark: the character is then left without
        // a daily record, which is refused in the same words as a gift not yet due.
        if (test.id >= 0) c.dailyBonus = bonusRecord(test.id, test.time);
        const auto before = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, command("getDailyBonus"), kDailyBonusNow);
        if (test.error) {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, test.error);
            EXPECT_FALSE(call.changed);
            EXPECT_EQ(test::storedCharacter(c), before);
            // Refused rows end here, so their reward columns and nextId are not compared.
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        // Both balances are checked for each given day, so a day that paid in the wrong money
        // would fail even if the amount were right.
        EXPECT_EQ(c.gameMoney, 1000 + test.coins);
        EXPECT_EQ(c.realMoney, 10 + test.reals);
        if (test.itemTplId) EXPECT_EQ(bagCount(c, test.itemTplId), test.items);
        EXPECT_EQ(c.dailyBonus.get("id").toInt(), test.nextId);
        // The next day is counted from the taking, not from the old due time: the record said
        // 499999, the gift is taken at 500000, and the next is due at 586400.
        EXPECT_EQ(c.dailyBonus.get("time").toDouble(), kDailyBonusNow + 86400.0);
        // The balances and the new gift record travel together in one "userInfo"; a day with an
        // item adds an "itemInfo" after it.
        ASSERT_EQ(call.events.size(), test.itemTplId ? 2u : 1u);
        EXPECT_EQ(call.events[0].get("evt").toString(), "userInfo");
        EXPECT_EQ(call.events[0].get("dailyBonus").get("id").toInt(), test.nextId);
        // Game money is sent under the key "1" and must be the balance after the gift, so the
        // client needs no sum of its own.
        EXPECT_EQ(call.events[0].get("money").get("1").toInt(), c.gameMoney);
        if (test.itemTplId) EXPECT_EQ(call.events[1].get("evt").toString(), "itemInfo");
        // Taken: refused until a day later.
        const CommandCall again = test::runGameCommand(c, command("getDailyBonus"), kDailyBonusNow + 100);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, "Подарок уже получен");
    }
}

// One command serves both the timed chest and the share bonuses, and "type" decides which. The
// rows keep apart a known bonus that is not there, a chest that is early, and a type that does not
// exist.
TEST(DailyBonusCommands, TheOnlineChestIsPaidWhenDueAndOtherTypesAreRefused) {
    struct Case {
        const char* name;
        // An Amf value so that the last row can send a number in place of text.
        core::Amf type;
        double chestTime;  // 0: no chest
        std::string pending;
        const char* error;
        int coins;
    };
    // A chest whose time equals the clock is already due, while 5 seconds later is early. The
    // share bonus amount is read through a pointer while the table is built, so "killedBots" must
    // stay among the share bonuses, or the test breaks before its first row.
    const std::vector<Case> cases = {
        {"online, early", core::Amf(std::string("online")), kDailyBonusNow + 5, "", "Ещё рано", 0},
        {"online, no chest", core::Amf(std::string("online")), 0, "", "Награда не найдена", 0},
        {"online, due", core::Amf(std::string("online")), kDailyBonusNow, "", nullptr,
         devcontent::kOnlineBonusMoney},
        {"a share bonus pending", core::Amf(std::string("killedBots")), 0, "killedBots", nullptr,
         devcontent::findShareBonus("killedBots")->money},
        {"a share bonus not pending", core::Amf(std::string("killedUsers")), 0, "", "Награда не найдена", 0},
        {"an unknown type", core::Amf(std::string("daily")), kDailyBonusNow, "", "Неизвестный бонус", 0},
        {"not a text", core::Amf(3), kDailyBonusNow, "", "Награда не найдена", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c;
        c.gameMoney = 100;
        // A share bonus is paid only if its type is on this list; without it "killedUsers" is
        // refused as not found.
        if (!test.pending.empty()) c.pendingBonuses = {test.pending};
        // A zero leaves the record unset, which is how a character without a chest looks.
        if (test.chestTime > 0) {
            c.onlineBonus = core::Amf(core::AmfKind::Array);
            c.onlineBonus["time"] = test.chestTime;
            c.onlineBonus["id"] = 1;
        }
        core::Amf msg = command("getBonus");
        msg["type"] = test.type;
        const auto before = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, msg, kDailyBonusNow);
        if (test.error) {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, test.error);
            EXPECT_EQ(test::storedCharacter(c), before);
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(c.gameMoney, 100 + test.coins);
        ASSERT_EQ(call.events.size(), 1u);
        // The checks below are for the chest alone; a share bonus row ends with its coins and its
        // single event.
        if (test.type.toString() == "online") {
            // The taken chest is removed from the character, and no longer kept as a record with a
            // later time.
            EXPECT_FALSE(c.onlineBonus.isArray());
            // The client is told of the removal by a record of zeros, as an event that left the
            // member out would not say it.
            EXPECT_EQ(call.events[0].get("onlineBonus").get("time").toDouble(), 0.0);
            EXPECT_EQ(call.events[0].get("onlineBonus").get("id").toInt(), 0);
            // A second later the chest is refused, so it cannot be paid twice.
            const CommandCall again = test::runGameCommand(c, msg, kDailyBonusNow + 1);
            EXPECT_FALSE(again.ok);
        }
    }
}

// Sends a character through its account record and back, then goes on with the read copy as a
// restarted server would.
TEST(DailyBonusCommands, TheRecordsAndTheActionStartAreKeptInTheAccountFile) {
    Character c;
    c.dailyBonus = bonusRecord(3, kDailyBonusNow + 10);
    c.onlineBonus = bonusRecord(1, kDailyBonusNow + 60);
    c.pendingNpcActionSeconds = 600;
    // A different value in each field, so two fields mixed up in the record would show.
    const Character read = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(read.dailyBonus.get("id").toInt(), 3);
    EXPECT_EQ(read.dailyBonus.get("time").toDouble(), kDailyBonusNow + 10);
    EXPECT_EQ(read.onlineBonus.get("time").toDouble(), kDailyBonusNow + 60);
    EXPECT_EQ(read.pendingNpcActionSeconds, 600);
    // A restart keeps the due time: the gift stays refused.
    Character restarted = read;
    // The gift is due at kDailyBonusNow + 10: it is refused at the plain time and given at exactly
    // that second, using the time read back from the record.
    EXPECT_FALSE(test::runGameCommand(restarted, command("getDailyBonus"), kDailyBonusNow).ok);
    EXPECT_TRUE(test::runGameCommand(restarted, command("getDailyBonus"), kDailyBonusNow + 10).ok);

    // The action starts once: the attribute rises from 0 to now + the seconds.
    const core::Amf evt = npcActionStartEvent(c, kDailyBonusNow);
    EXPECT_EQ(evt.get("evt").toString(), "addAttr");
    // The event carries the finish moment as a whole number: 500000 + 600 = 500600.
    EXPECT_EQ(evt.get(devcontent::kNpcActionFinishAttr).toInt(), static_cast<int>(kDailyBonusNow) + 600);
    // Making the event also changes the character: the attribute is stored and the waiting seconds
    // are cleared, so the same start is not announced again.
    EXPECT_EQ(c.attrs[devcontent::kNpcActionFinishAttr], static_cast<int>(kDailyBonusNow) + 600);
    EXPECT_EQ(c.pendingNpcActionSeconds, 0);
    const Character none = AccountStore::characterFromRecord(AccountStore::characterRecord(Character()));
    // Records that were absent must come back absent. An empty array in their place would make the
    // character look as if it had a gift or a chest.
    EXPECT_FALSE(none.dailyBonus.isArray());
    EXPECT_FALSE(none.onlineBonus.isArray());
}

// Checks parsing alone: what the values turn into, what holds when an option is not given, and
// which forms are refused.
TEST(DailyBonusOptions, TheFourOptionsAndTheirBadValues) {
    std::string error;
    Options options;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--daily_bonus", "--money_bonus=100,3600,500", "--online_bonus=60",
                              "--npc_action=600"},
                             options, error))
        << error;
    EXPECT_TRUE(options.dailyBonus);
    EXPECT_EQ(options.moneyBonusPercent, 100);
    EXPECT_EQ(options.moneyBonusSeconds, 3600);
    EXPECT_EQ(options.moneyBonusLimit, 500);
    EXPECT_EQ(options.onlineBonusSeconds, 60);
    EXPECT_EQ(options.npcActionSeconds, 600);
    // A new Options object, so the limit of 500 parsed above cannot be what is read here.
    Options noLimit;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--money_bonus=50,10"}, noLimit, error)) << error;
    // The third number may be left out, and -1 then stands for no limit, which keeps it apart from
    // a limit that was given.
    EXPECT_EQ(noLimit.moneyBonusLimit, -1);
    const Options defaults;
    // Without the options the features are off, and zero is the off value. That fits the list
    // below, where a written zero is refused.
    EXPECT_FALSE(defaults.dailyBonus);
    EXPECT_EQ(defaults.moneyBonusPercent, 0);
    EXPECT_EQ(defaults.onlineBonusSeconds, 0);
    EXPECT_EQ(defaults.npcActionSeconds, 0);
    // The money bonus needs two or three numbers with percent and seconds above zero, the two
    // times must be positive numbers, and the daily switch takes no value.
    for (const char* bad : {"--money_bonus=", "--money_bonus=100", "--money_bonus=100,0", "--money_bonus=0,10",
                            "--money_bonus=100,10,5,6", "--money_bonus=100,x", "--online_bonus=", "--online_bonus=0",
                            "--online_bonus=-5", "--npc_action=abc", "--npc_action=0", "--daily_bonus=1"}) {
        SCOPED_TRACE(bad);
        Options refused;
        // The data option is valid and stays the same, so the refusal can only come from the
        // option under test.
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error));
    }
    const std::string text = usage();
    // Keeps the help in step with the parser: changing an option's form means changing its text
    // here too.
    for (const char* line :
         {"[--daily_bonus]", "[--money_bonus=PERCENT,SECONDS[,LIMIT]]", "[--online_bonus=SECONDS]", "[--npc_action=SECONDS]"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace qm::devserver
