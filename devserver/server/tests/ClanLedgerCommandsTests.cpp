// The clan ledger of the double: the seeded history, the record each treasury and chest
// operation writes (and a refused one does not), "getClanLedger" and its permission, the expiry
// boundary, a failed save and a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace clan_ledger_tests {

using core::Amf;
namespace dc = devcontent;

// Checks the records the clan ledger keeps of treasury and chest operations, who may read them,
// and when they expire or give way to newer ones. Most tests load a ClanStore of their own, call a
// command handler through run() and pick the new records out with written(), which relies on
// player() having uid 7. The failed save test uses a saved account and a second store instead. The
// time is the real clock cut to whole seconds and fixed once, so record times can be compared
// exactly.
const double kNow = std::floor(static_cast<double>(std::time(nullptr)));

Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// The role decides the rights, and an empty one means no clan. Each player made here has uid 7,
// whatever its role, so the records of a member and a leader in one test are collected together.
// The three potions in the bag supply the chest operations.
Character player(const char* role) {
    Character c;
    c.uid = 7;
    c.nick = "Казначей";
    c.gameMoney = 1000;
    c.realMoney = 1000;
    c.areaId = 1;
    c.clanRole = role;
    c.items.setKind(core::AmfKind::Array);
    Amf& item = c.items["potions"];
    item["id"] = "potions";
    item["itemTplId"] = dc::kPotionItemTpl;
    item["slot"] = 0;
    item["place"]["bag"] = 3;
    return c;
}

// Finds the handler by the message's cmd and calls it directly with the given store. An unknown
// command fails the expectation but does not stop the test, so the null check keeps it from
// calling through a null pointer.
CommandCall run(Character& c, const Amf& msg, ClanStore& clans, double now = kNow) {
    CommandCall call = test::commandCall(c, msg, now, test::CallParts().with(&clans));
    const CommandHandler* handler = test::gameCommandTable().find(msg.get("cmd").toString());
    EXPECT_NE(handler, nullptr);
    if (handler) (*handler)(call);
    return call;
}

/// The records newer than the seeded ones (the seeds end before today in the offset).
std::vector<Amf> written(ClanStore& clans) {
    // Records come out in the order of the ledger's members, and the callers index them as the
    // order of writing.
    std::vector<Amf> out;
    const Amf ledger = clans.ledgerOf(dc::kDevClanId, kNow);
    for (const auto& [id, r] : ledger.members())
        if (r.get("uid").toInt() == 7) out.push_back(r);
    return out;
}

TEST(ClanLedgerCommands, TheSeededHistoryCoversEveryKind) {
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error));
    const Amf ledger = clans.ledgerOf(dc::kDevClanId, kNow);
    EXPECT_EQ(ledger.members().size(), 60u);
    std::set<std::string> acts;
    std::set<int> uids;
    bool late = false, warZero = false, warMinus = false, sidians = false, clanWar = false, farmNone = false,
         oldNick = false, real = false;
    // Local midnight expressed in server time: shift by the offset, cut to whole days, shift back.
    // If the offset were 10800, a time of 1000000 would become 1010800, cut to 950400, and give
    // 939600.
    const double today = std::floor((kNow + dc::kServerTimezoneOffset) / 86400.0) * 86400.0 - dc::kServerTimezoneOffset;
    for (const auto& [id, r] : ledger.members()) {
        const double time = r.get("time").toDouble();
        EXPECT_LT(time, today);
        // Seeds lie within the ten days before today's midnight, so none of them can be mistaken
        // for a record written at kNow.
        EXPECT_GE(time, today - 10 * 86400.0);
        const int code = r.get("actCode").toInt();
        std::string name;
        for (const auto& act : dc::kLedgerActs)
            if (act.code == code) name = act.name;
        // A code missing from kLedgerActs leaves the name empty, and the test stops there,
        // printing the code.
        ASSERT_FALSE(name.empty()) << code;
        acts.insert(name);
        uids.insert(r.get("uid").toInt());
        const long local = static_cast<long>(time + dc::kServerTimezoneOffset) % 86400;
        // Seconds into the local day: 23:30 is 84600. The flags gather over the whole loop, so one
        // fitting record is enough for each.
        late |= local == 23 * 3600 + 30 * 60;
        warZero |= name == "clanWarContribution" && r.get("amount").toInt() == 0;
        warMinus |= name == "clanWarContribution" && r.get("amount").toInt() == -50;
        sidians |= name == "farm" && r.get("itemTplId").toInt() == dc::kLedgerSidiansTpl;
        clanWar |= name == "farm" && r.get("itemTplId").toInt() == dc::kLedgerClanWarTpl;
        farmNone |= name == "farm" && r.get("itemTplId").toInt() == 0;
        // A record keeps the nick its author had when it was written, even though the member list
        // gives that uid another name.
        oldNick |= r.get("uid").toInt() == dc::kLedgerRenamedUid && r.get("nick").toString() == dc::kLedgerOldNick;
        real |= r.get("moneyType").toInt() == dc::kLedgerRealMoney;
    }
    EXPECT_TRUE(late && warZero && warMinus && sidians && clanWar && farmNone && oldNick && real);
    for (const char* act : {"moneyToClan", "moneyFromClan", "itemToClanChest", "itemFromClanChest", "farm",
                            "clanWarContribution", "seaportBuildShip", "clanLevelUp", "clanTaxPaid"})
        EXPECT_TRUE(acts.count(act)) << act;
    // The history may name somebody who is no longer a member; the permission test checks that the
    // member list leaves this uid out.
    EXPECT_TRUE(uids.count(dc::kLedgerGoneUid));
}

TEST(ClanLedgerCommands, EachOperationWritesItsRecordAndARefusalNone) {
    // Amounts are signed from the clan's side: 10 coins in give 10, 30 out give -30. A deposit of
    // both money types writes two records, coins before reals. The refused rows fail for different
    // reasons, 5000 being more than the 1000 owned and a member having no right to withdraw, and
    // both must write nothing.
    const struct Case {
        const char* name;
        const char* role;
        Amf msg;
        std::string error;  // "" accepted
        std::vector<std::tuple<const char*, int, int, int>> records;  // act, moneyType, itemTplId, amount
    } cases[] = {
        {"a deposit of both money types", "member", command("moneyToClan", {{"game", 10}, {"real", 5}}), "",
         {{"moneyToClan", dc::kLedgerGameMoney, 0, 10}, {"moneyToClan", dc::kLedgerRealMoney, 0, 5}}},
        {"a withdrawal", "leader", command("moneyFromClan", {{"game", 30}}), "",
         {{"moneyFromClan", dc::kLedgerGameMoney, 0, -30}}},
        {"a refused deposit", "member", command("moneyToClan", {{"game", 5000}}), "Недостаточно денег", {}},
        {"a refused withdrawal", "member", command("moneyFromClan", {{"game", 5}}), "Недостаточно прав", {}},
        {"an item into the clan chest", "member",
         command("itemToChest", {{"id", "potions"}, {"houseId", dc::kDevClanMainHouseId}, {"cnt", 2}}), "",
         {{"itemToClanChest", dc::kLedgerGameMoney, dc::kPotionItemTpl, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A store and a character for each row, so written() sees the records of that row alone.
        ClanStore clans;
        std::string error;
        ASSERT_TRUE(clans.load("", error));
        Character who = player(c.role);
        const CommandCall call = run(who, c.msg, clans);
        EXPECT_EQ(call.error, c.error);
        const std::vector<Amf> records = written(clans);
        // Has to be an ASSERT: the loop below uses the same index for both lists and would run
        // past the shorter one.
        ASSERT_EQ(records.size(), c.records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& [act, moneyType, tpl, amount] = c.records[i];
            EXPECT_EQ(records[i].get("actCode").toInt(), dc::ledgerActCode(act));
            EXPECT_EQ(records[i].get("moneyType").toInt(), moneyType);
            EXPECT_EQ(records[i].get("itemTplId").toInt(), tpl);
            EXPECT_EQ(records[i].get("amount").toInt(), amount);
            EXPECT_EQ(records[i].get("nick").toString(), "Казначей");
            EXPECT_EQ(records[i].get("time").toDouble(), kNow);
            EXPECT_EQ(records[i].get("areaId").toInt(), 1);
        }
        if (std::string(c.name) == "an item into the clan chest") {
            EXPECT_EQ(records[0].get("houseId").toInt(), dc::kDevClanMainHouseId);
            // The leader takes one back: an "itemFromClanChest" of -1.
            const std::string clanItem = clans.items().members().begin()->first;
            // Another character but the same uid 7, so its record joins the member's in written()
            // and the count below becomes 2.
            Character leader = player("leader");
            ASSERT_TRUE(run(leader,
                            command("itemToBag", {{"id", clanItem}, {"place", "clan3"}, {"houseId", 3}, {"cnt", 1}}),
                            clans)
                            .ok);
            const std::vector<Amf> after = written(clans);
            ASSERT_EQ(after.size(), 2u);
            EXPECT_EQ(after[1].get("actCode").toInt(), dc::ledgerActCode("itemFromClanChest"));
            EXPECT_EQ(after[1].get("amount").toInt(), -1);
            EXPECT_EQ(after[1].get("itemTplId").toInt(), dc::kPotionItemTpl);
        }
    }
}

TEST(ClanLedgerCommands, TheLedgerIsServedOnlyWithItsPermission) {
    const struct Case {
        const char* name;
        const char* role;
        bool grantToMember;
        std::string error;
    } cases[] = {
        {"the leader", "leader", false, ""},
        {"a member", "member", false, "Недостаточно прав"},
        {"a member whose rank keeps the log", "member", true, ""},
        {"no clan", "", false, "Вы не состоите в клане"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClanStore clans;
        std::string error;
        ASSERT_TRUE(clans.load("", error));
        // Changes the role inside the store itself, so the handler sees the added permission on
        // its next check; the member row without it is refused.
        if (c.grantToMember) clans.rolesRef(dc::kDevClanId)["member"]["permissions"]["chest_log"] = true;
        Character who = player(c.role);
        const CommandCall call = run(who, command("getClanLedger", {}), clans);
        EXPECT_EQ(call.error, c.error);
        if (!c.error.empty()) {
            // A refused reply must leave the field out altogether, not send an empty ledger.
            EXPECT_FALSE(call.replyFields.hasKey("clanLedger"));
            continue;
        }
        EXPECT_EQ(call.replyFields.get("clanLedger").members().size(), 60u);
        const Amf& members = call.replyFields.get("clanMembers");
        // The reply's member list includes the caller, who is not among the seeded members, and
        // gives current nicks rather than those stored in old records.
        EXPECT_EQ(members.get("7").get("nick").toString(), "Казначей");
        for (const auto& member : dc::kLedgerMembers)
            EXPECT_EQ(members.get(std::to_string(member.uid)).get("nick").toString(), member.nick);
        EXPECT_FALSE(members.hasKey(std::to_string(dc::kLedgerGoneUid)));
    }
}

TEST(ClanLedgerCommands, RecordsExpireAfterTheRetentionDays) {
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error));
    Character who = player("leader");
    const double limit = kNow - dc::kClanLedgerExpirationDays * 86400.0;
    clans.addLedgerRecord(dc::kDevClanId, ClanStore::ledgerRecord(who, "moneyToClan", 1, 0, 1, 0, 0, limit), kNow);
    // Added with limit as the current time, when the record is one second old, so it is not
    // expired yet on entry. Read at kNow it is one second past the retention period and must be
    // gone.
    clans.addLedgerRecord(dc::kDevClanId, ClanStore::ledgerRecord(who, "moneyToClan", 1, 0, 2, 0, 0, limit - 1), limit);
    // Read at kNow: the one on the boundary stays, the second older one goes.
    const std::vector<Amf> kept = written(clans);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].get("amount").toInt(), 1);
    // Adding a record a second later drops the first too.
    clans.addLedgerRecord(dc::kDevClanId, ClanStore::ledgerRecord(who, "moneyToClan", 1, 0, 3, 0, 0, kNow + 1),
                          kNow + 1);
    int amounts = 0;
    const Amf later = clans.ledgerOf(dc::kDevClanId, kNow + 1);
    for (const auto& [id, r] : later.members())
        if (r.get("uid").toInt() == 7) amounts += r.get("amount").toInt();
    // The record of 1 was exactly at the boundary at kNow and is a second past it now. Had it
    // stayed, the sum would be 1 + 3 = 4.
    EXPECT_EQ(amounts, 3);
}

TEST(ClanLedgerCommands, AFailedSaveKeepsTheLedgerAndARestartReadsIt) {
    test::SavedClanStores saved;
    // A fatal failure inside a helper ends just the helper, so this wrapper is needed to stop the
    // test when the stores did not open.
    ASSERT_NO_FATAL_FAILURE(saved.open("ledger@example.ru", kNow));
    ClanStore& clans = saved.clans;
    // The saved account has its own uid, so written() with its fixed 7 would not serve here.
    const int uid = saved.uid;
    const std::size_t before = clans.ledgerOf(dc::kDevClanId, kNow).members().size();
    const auto deposit = [&](bool failSave) { return saved.run(command("moneyToClan", {{"game", 5}}), kNow, failSave); };
    // With this helper a failed save shows in the call itself, as ok being false.
    EXPECT_FALSE(deposit(true).ok);
    EXPECT_EQ(clans.ledgerOf(dc::kDevClanId, kNow).members().size(), before);
    ASSERT_TRUE(deposit(false).ok);
    ClanStore again;
    std::string error;
    ASSERT_TRUE(again.load(saved.accounts.path(), error)) << error;
    const Amf ledger = again.ledgerOf(dc::kDevClanId, kNow);
    // Exactly one more: a record left in memory by the failed attempt would have been saved along
    // with the second one and made it two.
    ASSERT_EQ(ledger.members().size(), before + 1);
    int found = 0;
    for (const auto& [id, r] : ledger.members())
        if (r.get("uid").toInt() == uid && r.get("amount").toInt() == 5) ++found;
    EXPECT_EQ(found, 1);
}

TEST(ClanLedgerCommands, TheLedgerKeepsItsNewestRecordsAndTheTreasuryDoesNotWrap) {
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(clans.load("", error));
    // An item into the chest and back again costs nothing: the records stop at the bound.
    Character leader = player("leader");
    // Amounts count up from 0, so each record shows its place in the order of writing although all
    // share one time.
    for (std::size_t n = 0; n < ClanStore::kLedgerRecordsKept + 50; ++n)
        clans.addLedgerRecord(dc::kDevClanId,
                              ClanStore::ledgerRecord(leader, "moneyToClan", 1, 0, static_cast<int>(n), 0, 0, kNow), kNow);
    const Amf ledger = clans.ledgerOf(dc::kDevClanId, kNow);
    EXPECT_EQ(ledger.members().size(), ClanStore::kLedgerRecordsKept);
    int lowest = -1;
    for (const auto& [id, r] : ledger.members())
        if (lowest < 0 || r.get("amount").toInt() < lowest) lowest = r.get("amount").toInt();
    // The seeds are older and give way before these. Of the new ones the first 50, with amounts 0
    // to 49, must go too, which leaves 50 as the lowest.
    EXPECT_EQ(lowest, 50) << "the oldest went";

    // Deposits past what the treasury holds, and a withdrawal past what the character holds, are
    // refused and change nothing.
    const struct Case {
        const char* name;
        int treasury;
        int characterMoney;
        Amf msg;
    } cases[] = {
        {"a deposit past the treasury's bound", 2147483000, 1000, command("moneyToClan", {{"game", 1000}})},
        {"a real deposit past the bound", 0, 1000, command("moneyToClan", {{"real", 1000}})},
        {"a withdrawal past the character's bound", 2000, 2147483000, command("moneyFromClan", {{"game", 1000}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClanStore store;
        ASSERT_TRUE(store.load("", error));
        store.setMoney(c.treasury);
        // The table has no column for the treasury's reals, so this row is picked out by its name;
        // renaming it there means renaming it here.
        if (std::string(c.name) == "a real deposit past the bound") store.setReal(2147483000);
        Character who = player("leader");
        who.gameMoney = c.characterMoney;
        const auto before = test::storedCharacter(who);
        const int money = store.money(), real = store.real();
        // The seeds are already in the ledger, so the count is compared with its earlier value and
        // not with zero.
        const std::size_t records = store.ledgerOf(dc::kDevClanId, kNow).members().size();
        const CommandCall call = run(who, c.msg, store);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Неверная сумма");
        EXPECT_EQ(test::storedCharacter(who), before);
        EXPECT_EQ(store.money(), money);
        EXPECT_EQ(store.real(), real);
        EXPECT_EQ(store.ledgerOf(dc::kDevClanId, kNow).members().size(), records);
    }
}

}  // namespace clan_ledger_tests
}  // namespace qm::devserver
