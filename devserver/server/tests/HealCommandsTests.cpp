// Healing between players at the double: "healInfo", "healRequest", "acceptHealRequest" and
// "declineHealRequest" — every refusal (changing nothing), an offer that ran out, and the money
// of an accepted offer priced from the heal facts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devserver/content/HealFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// Drives the heal commands with a healer, an injured patient and an injured player who is offline,
// and checks replies, refusals and money. Each message goes through run, which looks the handler
// up by its cmd and hands back the call, so a test reads the error, the events and the changes
// meant for other players from it. A sent offer stays in the test session between calls, which is
// why the steps of a test depend on their order. The last test leaves the commands aside and
// checks the option that makes new characters start injured.
constexpr double kHealNow = 700000.0;

/// The players of the table: those in `offline` are known but not signed in.
struct HealPlayers : test::TestPlayers {
    // Kept apart from byUid, so that a nick can be known while its player is not signed in: uid 23
    // gets "Игрок не в сети", a nick in neither map gets "Игрок не найден". The pointers are not
    // owned.
    std::map<int, const Character*> offline;
    const Character* findByNick(const std::string& nick) const override {
        if (const Character* c = test::TestPlayers::findByNick(nick)) return c;
        for (const auto& [uid, c] : offline)
            if (c->nick == nick) return c;
        return nullptr;
    }
};

// Holds only the members given, each with the kind it was passed as. That lets a refusal row leave
// out cost or send a number as nick, which typed parameters could not express.
core::Amf healMsg(const char* cmd, std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(cmd);
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

// The values are Amf and not int so that a list can carry a wrong kind too: ids({"500"}) holds a
// text, and ids({}) is an empty array, not an absent member.
core::Amf ids(std::initializer_list<core::Amf> values) {
    core::Amf out(core::AmfKind::Array);
    for (const core::Amf& v : values) out.append(v);
    return out;
}

class HealCommands : public ::testing::Test {
protected:
    // The sums in the tests rest on these amounts: treating buff 500 costs the healer 108, which
    // 1000 covers, and the patient's 100 covers the 76 asked later. The directory stores the
    // addresses of the fixture's own members, so setting healer.gameMoney between two commands
    // changes what the next one sees.
    void SetUp() override {
        healer.uid = 21;
        healer.nick = "Лекарь";
        healer.gameMoney = 1000;
        patient.uid = 22;
        patient.nick = "Пациент";
        patient.gameMoney = 100;
        injure(patient, 500, devcontent::kStartInjurySeconds);
        away.uid = 23;
        away.nick = "Отсутствующий";
        injure(away, 600, devcontent::kStartInjurySeconds);
        players.byUid[healer.uid] = &healer;
        players.byUid[patient.uid] = &patient;
        players.offline[away.uid] = &away;
    }
    // left counts from kHealNow and may be negative: -5 gives an expireTime of 699995, still after
    // the createTime of 699990, so the injury is well formed but already over. The buff is keyed
    // by its id as text; giving an id again overwrites these fields.
    static void injure(Character& c, int buffId, double left,
                       int itemTplId = devcontent::kBearInjuryItem.itemTplId) {
        core::Amf& buff = c.buffs[std::to_string(buffId)];
        buff["id"] = buffId;
        buff["itemTplId"] = itemTplId;
        buff["createTime"] = kHealNow - 10;
        buff["expireTime"] = kHealNow + left;
        buff["denyDrop"] = false;
        buff["injuryId"] = devcontent::kBearInjuryId;
    }
    // Runs the handler alone, with no save around it: what it does to c shows at once, while
    // changes to other characters are only returned in othersChanges. A cmd the table lacks fails
    // the test and returns the call as it was built.
    CommandCall run(Character& c, const core::Amf& msg, double now = kHealNow) {
        CommandCall call = test::commandCall(c, msg, now, test::CallParts().with(&players));
        const CommandHandler* handler = test::gameCommandTable().find(msg.get("cmd").toString());
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        return call;
    }
    CommandCall offer(int cost, core::Amf list = ids({500})) {
        return run(healer, healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", list}, {"cost", cost}}));
    }
    Character healer;
    Character patient;
    Character away;
    HealPlayers players;
};

// Buff 500 is running and 501 ended five seconds ago but is still in the patient's buffs, so a
// list of one entry shows that the reply goes by the time.
TEST_F(HealCommands, InfoListsTheRunningInjuriesAndTheRates) {
    injure(patient, 501, -5);  // run out
    const CommandCall call = run(healer, healMsg("healInfo", {{"nick", "Пациент"}}));
    ASSERT_TRUE(call.ok) << call.error;
    const core::Amf& injuries = call.replyFields.get("injuries");
    ASSERT_EQ(injuries.members().size(), 1u);
    const core::Amf& first = injuries.get("0");
    EXPECT_EQ(first.get("id").toInt(), 500);
    EXPECT_EQ(first.get("injuryId").toInt(), devcontent::kBearInjuryId);
    EXPECT_EQ(first.get("itemTplId").toInt(), devcontent::kBearInjuryItem.itemTplId);
    EXPECT_EQ(first.get("targetNick").toString(), "Пациент");
    EXPECT_EQ(call.replyFields.get("healMult").toInt(), devcontent::kPatientHealMult);
    EXPECT_EQ(call.replyFields.get("healRank").toInt(), devcontent::kStartHealRank);
    EXPECT_EQ(call.replyFields.get("myHealRank").toInt(), devcontent::kStartHealRank);
    EXPECT_EQ(run(healer, healMsg("healInfo", {{"nick", "Никто"}})).error, "Игрок не найден");
    EXPECT_EQ(run(healer, healMsg("healInfo", {{"nick", 5}})).error, "Неверные параметры");
}

// All rows share a healer with 107 coins, one below the price of 108. The rows with a wrong sum
// still get their own error, so the money check has to come after the check of the sum; only the
// last row reaches it.
TEST_F(HealCommands, OfferRefusalsChangeNothing) {
    injure(patient, 501, -5);
    injure(patient, 502, 600, 4242);  // an item the facts do not price
    healer.gameMoney = 107;           // the treatment of buff 500 costs 108
    struct Case {
        const char* what;
        core::Amf msg;
        const char* error;
    } cases[] = {
        {"nick of the wrong kind",
         healMsg("healRequest", {{"nick", 1}, {"injuries", ids({500})}, {"cost", 5}}), "Неверные параметры"},
        {"no injuries", healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({})}, {"cost", 5}}),
         "Неверные параметры"},
        {"a text id", healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({"500"})}, {"cost", 5}}),
         "Неверные параметры"},
        {"no cost", healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500})}}),
         "Неверные параметры"},
        {"unknown", healMsg("healRequest", {{"nick", "Никто"}, {"injuries", ids({500})}, {"cost", 5}}),
         "Игрок не найден"},
        {"oneself", healMsg("healRequest", {{"nick", "Лекарь"}, {"injuries", ids({500})}, {"cost", 5}}),
         "Нельзя лечить самого себя"},
        {"offline",
         healMsg("healRequest", {{"nick", "Отсутствующий"}, {"injuries", ids({600})}, {"cost", 5}}),
         "Игрок не в сети"},
        {"not his buff", healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({600})}, {"cost", 5}}),
         "Нельзя вылечить"},
        {"run out", healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({501})}, {"cost", 5}}),
         "Нельзя вылечить"},
        {"unpriced item",
         healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({502})}, {"cost", 5}}),
         "Нельзя вылечить"},
        {"twice the same",
         healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500, 500})}, {"cost", 5}}),
         "Нельзя вылечить"},
        {"negative cost",
         healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500})}, {"cost", -1}}),
         "Неверная сумма"},
        {"fraction", healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500})}, {"cost", 7.5}}),
         "Неверная сумма"},
        {"too much",
         healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500})}, {"cost", 1000000001.0}}),
         "Неверная сумма"},
        {"a text cost",
         healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500})}, {"cost", "5"}}),
         "Неверная сумма"},
        {"money below the treatment",
         healMsg("healRequest", {{"nick", "Пациент"}, {"injuries", ids({500})}, {"cost", 5}}),
         "Недостаточно денег для лечения"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandCall call = run(healer, c.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_EQ(healer.gameMoney, 107);
    }
    // Nothing was kept: there is no offer to accept.
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}})).error, "Предложение устарело");
}

TEST_F(HealCommands, AcceptedOfferMovesTheMoneyAndHealsTheInjury) {
    const CommandCall sent = offer(76);
    ASSERT_TRUE(sent.ok) << sent.error;
    ASSERT_EQ(sent.othersEvents.size(), 1u);
    EXPECT_EQ(sent.othersEvents[0].first, patient.uid);
    const core::Amf& told = sent.othersEvents[0].second;
    EXPECT_EQ(told.get("evt").toString(), "healRequested");
    EXPECT_EQ(told.get("healer").get("nick").toString(), "Лекарь");
    EXPECT_EQ(told.get("injuries").get("500").toInt(), devcontent::kBearInjuryId);
    EXPECT_EQ(told.get("cost").toInt(), 76);
    // A span in seconds, not a moment: unlike the expireTime of a buff, it does not include
    // kHealNow.
    EXPECT_EQ(told.get("expireTime").toInt(), devcontent::kHealOfferSeconds);

    // The patient short of the sum: refused, nothing moves, the offer stands.
    patient.gameMoney = 75;
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}})).error, "Недостаточно денег");
    patient.gameMoney = 100;
    CommandCall call = run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    EXPECT_EQ(patient.gameMoney, 100 - 76);
    EXPECT_FALSE(patient.buffs.hasKey("500"));
    // A set, because the test fixes which events the patient gets but not their order or number.
    std::set<std::string> events;
    for (const core::Amf& e : call.events) events.insert(e.get("evt").toString());
    EXPECT_EQ(events, (std::set<std::string>{"userInfo", "dropBuff"}));
    ASSERT_EQ(call.othersChanges.size(), 1u);
    EXPECT_EQ(call.othersChanges[0].first, healer.uid);
    // The accept ran on the patient, so the healer's side comes back as a function to be called
    // with the healer. Until it is applied here, healer still holds 1000.
    call.othersChanges[0].second(healer);
    // 1000 + 76 paid - 7 held back from the payment - 108 for the treatment = 961. The healer ends
    // 39 poorer, which is allowed: an offer may ask less than the treatment costs.
    EXPECT_EQ(healer.gameMoney, 1000 + 76 - 7 - 108);
    ASSERT_EQ(call.othersEvents.size(), 1u);
    EXPECT_EQ(call.othersEvents[0].second.get("money").get("1").toInt(), 1000 + 76 - 7 - 108);
    // The offer is spent.
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}})).error, "Предложение устарело");
}

TEST_F(HealCommands, ExpiredReplacedAndDeclinedOffers) {
    ASSERT_TRUE(offer(50).ok);
    // Past its time the offer cannot be accepted, and the housekeeping drops it.
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}}),
                  kHealNow + devcontent::kHealOfferSeconds)
                  .error,
              "Предложение устарело");
    // The refused accept left the offer in the session, so there is still exactly one to drop.
    // Both calls use the very second the offer ends, which already counts as too late.
    EXPECT_EQ(expireHealOffers(test::testSession(), kHealNow + devcontent::kHealOfferSeconds), 1);
    EXPECT_EQ(run(patient, healMsg("declineHealRequest", {{"nick", "Лекарь"}})).error,
              "Предложение не найдено");

    // A second offer to the same patient waits for the first: the acceptance pays the sum shown.
    ASSERT_TRUE(offer(50).ok);
    // A lower, a higher and an equal sum are refused alike: the standing offer blocks, whatever
    // the new cost is.
    for (int cost : {20, 100, 50}) {
        const CommandCall second = offer(cost);
        EXPECT_FALSE(second.ok) << cost;
        EXPECT_EQ(second.error, "Предложение уже отправлено: дождитесь ответа") << cost;
        EXPECT_TRUE(second.othersEvents.empty()) << cost;
    }
    healer.gameMoney = 150;  // covers the treatment (108)
    const CommandCall call = run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(patient.gameMoney, 100 - 50);

    // A declined offer is gone; the healer short of the treatment when accepting is refused.
    injure(patient, 501, 3600);
    ASSERT_TRUE(offer(10, ids({501})).ok);
    EXPECT_TRUE(run(patient, healMsg("declineHealRequest", {{"nick", "Лекарь"}})).ok);
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}})).error, "Предложение устарело");
    ASSERT_TRUE(offer(10, ids({501})).ok);
    // The healer could pay when offering and cannot now, so the money has to be checked again at
    // the accept. The patient has 50 left and owes 10, so the shortage can only be the healer's,
    // and the injury must stay.
    healer.gameMoney = 0;
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}})).error, "Недостаточно денег");
    EXPECT_TRUE(patient.buffs.hasKey("501"));
    EXPECT_EQ(run(patient, healMsg("declineHealRequest", {{"nick", 3}})).error, "Неверные параметры");
}

// A healer has one standing offer at a time: a new one to the same patient is refused, one to
// another patient takes its place. Were the first overwritten for the same patient, that patient
// could agree to 1 and pay 1000.
TEST_F(HealCommands, ASecondOfferCannotChangeWhatThePatientPays) {
    patient.gameMoney = 1000;
    ASSERT_TRUE(offer(1).ok);
    EXPECT_FALSE(offer(1000).ok);
    // An offer to another patient replaces the standing one: the first patient's accept finds none.
    Character other;
    other.uid = 24;
    other.nick = "Второй";
    other.gameMoney = 1000;
    injure(other, 700, devcontent::kStartInjurySeconds);
    players.byUid[other.uid] = &other;
    healer.gameMoney = 150;
    ASSERT_TRUE(run(healer, healMsg("healRequest", {{"nick", "Второй"}, {"injuries", ids({700})}, {"cost", 1000}})).ok);
    EXPECT_EQ(run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}})).error, "Предложение устарело");
    EXPECT_EQ(patient.gameMoney, 1000);
    EXPECT_TRUE(patient.buffs.hasKey("500"));
    // Answered, the healer may offer the first patient again; the patient pays that offer's sum.
    ASSERT_TRUE(run(other, healMsg("declineHealRequest", {{"nick", "Лекарь"}})).ok);
    ASSERT_TRUE(offer(1).ok);
    const CommandCall paid = run(patient, healMsg("acceptHealRequest", {{"nick", "Лекарь"}}));
    ASSERT_TRUE(paid.ok) << paid.error;
    EXPECT_EQ(patient.gameMoney, 999);
}

TEST(HealInjuredOption, NewCharactersCarryTheInjuryAndWearTheKitKeptInTheFile) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({"--injured"}, options, error)) << error;
    EXPECT_TRUE(options.injured);
    EXPECT_NE(std::string(usage()).find("[--injured]"), std::string::npos);

    AccountStore store;
    // Has to come before createCharacter, since the injury and the kit are given while the
    // character is made.
    store.setNewInjured(true);
    Account& account = store.createAccount("injured@example.ru", PasswordHash{});
    const Character& c = store.createCharacter(account, "Раненый", 1, 1, kHealNow);
    const core::Amf& injury = c.buffs.get(std::to_string(devcontent::kStartInjuryBuffId));
    EXPECT_EQ(injury.get("injuryId").toInt(), devcontent::kBearInjuryId);
    EXPECT_EQ(injury.get("expireTime").toDouble(), kHealNow + devcontent::kStartInjurySeconds);
    // itemHeldIn gives the key of the item in c.items, or an empty text when that place holds
    // none, so the kit must be found before its slot can be read.
    const std::string kit = itemHeldIn(c, devcontent::kHealerKitItemTpl, "slots");
    ASSERT_FALSE(kit.empty());
    EXPECT_EQ(c.items.get(kit).get("slot").toInt(), devcontent::kSlotMech);
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(reread.buffs.get(std::to_string(devcontent::kStartInjuryBuffId)).get("expireTime").toDouble(),
              kHealNow + devcontent::kStartInjurySeconds);
    // The public record shows a running injury to others, and none once it has run out.
    EXPECT_FALSE(publicRecord(test::testSession(), c, true).hasKey("buffs"));
    // publicRecord is handed no time, so the test moves the injury's end instead: 4e9 lies far
    // beyond the end counted from 700000. A copy is changed to leave c as it was created.
    Character running = c;
    running.buffs[std::to_string(devcontent::kStartInjuryBuffId)]["expireTime"] = 4e9;
    EXPECT_TRUE(
        publicRecord(test::testSession(), running, true).get("buffs").hasKey(std::to_string(devcontent::kStartInjuryBuffId)));

    AccountStore plain;
    Account& other = plain.createAccount("whole@example.ru", PasswordHash{});
    const Character& whole = plain.createCharacter(other, "Целый", 1, 1, kHealNow);
    EXPECT_FALSE(whole.buffs.hasKey(std::to_string(devcontent::kStartInjuryBuffId)));
    EXPECT_TRUE(itemHeldIn(whole, devcontent::kHealerKitItemTpl, "slots").empty());
}

}  // namespace
}  // namespace qm::devserver
