// The double's gathering professions: "changeActiveFarmProf" accepted free once, then for the
// price, and refused (unknown, non-integer, administrators', already active, short of money)
// without a change; the change survives a restart; a gathering raises the active profession's
// reputation by its fact; a clan member's clan record carries the clan reputation's value.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;
// The fixed time handed to the commands and to the clan store here, so no outcome depends on the
// real clock.
constexpr double kProfNow = 600000.0;

// The id is taken as an Amf value and not as an int, so the table below can send a text or a
// fraction through unaltered.
core::Amf change(const core::Amf& id) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("changeActiveFarmProf");
    msg["id"] = id;
    return msg;
}

// The active profession is left unset. The tests rely on activeFarmProfOf reading such a character
// as kFarmProfId, which is why choosing that one counts as already active. With changes at 0 the
// next change is free, with 1 it is paid.
Character gatherer(int money, int changes) {
    Character c;
    c.uid = 9;
    c.items.setKind(core::AmfKind::Array);
    c.gameMoney = money;
    c.profChangeCount = changes;
    return c;
}

TEST(ProfessionCommands, ChangesAreFreeOnceThenPaidAndRefusalsChangeNothing) {
    struct Case {
        const char* what;
        core::Amf id;
        int changes;
        int money;
        // Compared with nullptr to choose the branch, so a refusal row must carry the exact text
        // of the command's error.
        const char* error;  // nullptr: accepted
        int moneyAfter;
    };
    // The paid row takes 600: 1000 becomes 400, and 599 is one short. The row with money equal to
    // the price uses the constant, while 400 and 599 are written out, so a new price means editing
    // those two rows as well.
    const Case cases[] = {
        {"free", core::Amf(dc::kMinerProfId), 0, 1000, nullptr, 1000},
        {"paid", core::Amf(dc::kMinerProfId), 1, 1000, nullptr, 400},
        {"money equal to the price", core::Amf(dc::kMinerProfId), 1, dc::kProfChangePrice, nullptr, 0},
        {"short of money", core::Amf(dc::kMinerProfId), 1, 599, "Недостаточно денег", 599},
        {"unknown", core::Amf(4242), 0, 1000, "Профессия не найдена", 1000},
        {"not an integer", core::Amf(std::string("92210")), 0, 1000, "Профессия не найдена", 1000},
        {"a fraction", core::Amf(92210.5), 0, 1000, "Профессия не найдена", 1000},
        {"crafting", core::Amf(dc::kAlchemistProfId), 0, 1000, "Профессия не найдена", 1000},
        {"administrators'", core::Amf(dc::kWardenProfId), 0, 1000, "Профессия не найдена", 1000},
        {"already active", core::Amf(dc::kFarmProfId), 0, 1000, "Профессия уже активна", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new character per row, so money and the change count of one row can't leak into the
        // next.
        Character ch = gatherer(c.money, c.changes);
        const CommandCall call = test::runGameCommand(ch, change(c.id), kProfNow);
        EXPECT_EQ(call.ok, c.error == nullptr) << call.error;
        EXPECT_EQ(ch.gameMoney, c.moneyAfter);
        if (c.error) {
            EXPECT_EQ(call.error, c.error);
            // A refusal must leave the profession, the count and the money as they were and send
            // no event.
            EXPECT_EQ(activeFarmProfOf(ch), dc::kFarmProfId);
            EXPECT_EQ(ch.profChangeCount, c.changes);
            EXPECT_TRUE(call.events.empty());
            continue;
        }
        EXPECT_EQ(activeFarmProfOf(ch), dc::kMinerProfId);
        // The count grows on the free change too; that is what makes the following one paid.
        EXPECT_EQ(ch.profChangeCount, c.changes + 1);
        // Fatal, because the lines below index the first event.
        ASSERT_EQ(call.events.size(), 1u);
        EXPECT_EQ(call.events[0].get("evt").toString(), "userInfo");
        EXPECT_EQ(call.events[0].get("activeFarmProf").toInt(), dc::kMinerProfId);
        EXPECT_EQ(call.events[0].get("profChangeCnt").toInt(), c.changes + 1);
        // The event's money is a map, and the sum left after the price is read under its key "1".
        EXPECT_EQ(call.events[0].get("money").get("1").toInt(), c.moneyAfter);
        // Kept in the account file.
        const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(ch));
        // The record is written and read back, so a field dropped on either side shows up here.
        EXPECT_EQ(activeFarmProfOf(back), dc::kMinerProfId);
        EXPECT_EQ(back.profChangeCount, c.changes + 1);
    }
}

TEST(ProfessionCommands, AGatheringRaisesTheActiveProfessionsReputation) {
    Character ch = gatherer(1000, 0);
    ch.areaId = dc::kFarmAreaId;
    // Starting from 600 and not from nothing shows that the gathering adds to the value and
    // doesn't replace it.
    ch.attrs["repHerbalism"] = 600;
    ch.farmPoints.setKind(core::AmfKind::Array);
    // The stored point is keyed by the text "1", while the message names it by the integer 1. It
    // must be in the ready state before the gathering.
    core::Amf& stored = ch.farmPoints["1"];
    stored["state"] = dc::kFarmStateReady;
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("gatherFarmPoint");
    msg["farmPointId"] = 1;
    const CommandCall call = test::runGameCommand(ch, msg, kProfNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(ch.attrs["repHerbalism"], 600 + dc::kGatherReputationIncrement);
    ASSERT_FALSE(call.events.empty());
    // Only the last event is looked at, so others may come before it. It carries the increment and
    // not the new total.
    const core::Amf& added = call.events.back();
    EXPECT_EQ(added.get("evt").toString(), "addAttr");
    EXPECT_EQ(added.get("repHerbalism").toInt(), dc::kGatherReputationIncrement);
    const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(ch));
    // The literal pins the increment at 50: 600 + 50 = 650. A changed constant passes the checks
    // above and fails here.
    EXPECT_EQ(back.attrs.at("repHerbalism"), 650);
}

TEST(ProfessionCommands, AClanMembersClanRecordCarriesTheClanReputation) {
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error)) << error;
    // The three roles must give the same clan id and reputation value, so neither may come to
    // depend on the role.
    for (const char* role : {"leader", "officer", "member"}) {
        SCOPED_TRACE(role);
        Character c = gatherer(1000, 0);
        c.nick = "Член";
        c.clanRole = role;
        const core::Amf record = clans.clanRecord(test::testSession(), c, kProfNow);
        EXPECT_EQ(record.get("id").toInt(), dc::kDevClanId);
        EXPECT_EQ(record.get("instanceAttrs").get(dc::kClanReputationAttr).toInt(), dc::kDevClanReputationValue);
    }
}

}  // namespace
}  // namespace qm::devserver
