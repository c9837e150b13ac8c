// The double's clan money exchanger: deposits of coins and reals with their bounds, matching
// against the made-up member's open deposit and between characters, taking the rest back, the
// rate's rights and bounds, a failed save moving nothing and a restart keeping the deposits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/BankFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace clan_exchange_tests {

using core::Amf;
namespace dc = devcontent;

// Runs clan exchange, rate and removal commands against a ClanStore loaded from a temporary
// directory, then checks stored deposits, balances and events. The fixture gives uids 1 and 2 a
// membership and leaves uid 3 out; run() sends a built message through the clan command path and
// updates the character that sent it. What another character gains comes back in othersChanges as
// a function the test must apply itself. Balances and deposits carry over between the commands of
// one test, so their order matters. Two plain tests near the end cover reading a payment form and
// crediting the payment.
Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args = {}) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// Coins are counted whole and reals in hundredths, so a real of 500 means 5.00. Both keys matter:
// memberships go by uid, while exchange deposits are stored under the nick, so two characters in
// one test need different nicks.
Character character(int uid, const char* nick, int money, int real) {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.kind = 1;
    c.gameMoney = money;
    c.realMoney = real;
    return c;
}

// A fixed clock keeps results independent of the day the tests run; the bonus test builds its
// expiry time from it.
constexpr double kNow = 100000.0;

// GoogleTest builds a new fixture for each test, so deposits and balances never leak from one test
// into the next, though they do build up inside a test.
class ClanExchangeTest : public ::testing::Test {
protected:
    // A failed ASSERT here stops the test body from running, so the tests may take a loaded store
    // and two committed memberships for granted.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load(dir.path(), error)) << error;
        clans.beginChange();
        // The true flag makes uid 1 the leader, which is what lets it set the rate and remove
        // members; uid 2 joins without it. Uid 3 gets no membership and serves the refusal for
        // outsiders.
        clans.setMembership(1, {dc::kDevClanId, "", true, 0, ""});
        clans.setMembership(2, {dc::kDevClanId, "", false, 0, ""});
        ASSERT_TRUE(clans.commitChange());
        // The map holds pointers to the fixture's own characters, so later commands see their
        // current balances. The outsider is listed as well, which makes the missing membership the
        // reason for its refusal rather than an unknown player.
        players.byUid = {{1, &leader}, {2, &member}, {3, &outsider}};
    }
    // Afterwards c holds the sender's new balance, while the returned call keeps the error, the
    // events and the changes meant for others. A matched partner in the fixture therefore stays as
    // it was until the test applies its change.
    CommandCall run(Character& c, const Amf& msg) {
        CommandCall call = test::runClanCommand(c, msg, kNow, clans, players);
        return call;
    }
    // Looks the nick up in the store's current state, so it must be called again after each
    // command. For a nick without a deposit the result is not an array, which is how the tests
    // check that a deposit is gone.
    Amf deposit(const std::string& nick) const { return clans.exchangeOf(dc::kDevClanId).get("deposits").get(nick); }
    // Scans to the end and keeps the last match, so if a command sends the same event twice the
    // newest state is checked. The pointer leads into call.events, so the call must outlive it; a
    // temporary call would leave it dangling.
    static const Amf* lastEvent(const CommandCall& call, const char* name) {
        const Amf* found = nullptr;
        for (const Amf& e : call.events)
            if (e.get("evt").toString() == name) found = &e;
        return found;
    }
    // Returns the first event of that name addressed to uid, or null when there is none, which
    // lets a test assert that somebody was not told. As with lastEvent, the pointer is valid no
    // longer than the call.
    static const Amf* otherEvent(const CommandCall& call, int uid, const char* name) {
        for (const auto& [to, e] : call.othersEvents)
            if (to == uid && e.get("evt").toString() == name) return &e;
        return nullptr;
    }

    // Declared before the store so that it is destroyed after it: the directory is still there for
    // as long as the store lives.
    qm::test::TempDir dir;
    ClanStore clans;
    Character leader = character(1, "Глава", 100000, 500);
    Character member = character(2, "Соратник", 100000, 500);
    Character outsider = character(3, "Чужак", 100000, 500);
    test::TestPlayers players;
};

// Each row breaks one rule and keeps the rest satisfied, so the expected error shows which check
// refused it. For example, 125000 coins are a whole multiple of 25000 and fail on the balance of
// 100000, while 30000 are affordable but make 1.2 reals at 250 coins a hundredth. The member's
// rate of 300 is within bounds, so rights alone refuse it.
TEST_F(ClanExchangeTest, AmountsOutsideTheRulesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        Character* who;
        Amf msg;
        const char* error;
    };
    const Case cases[] = {
        {"outside the clan", &outsider, command("clanExchangeMoney", {{"real", 100}}), "Вы не состоите в клане"},
        {"no amount", &leader, command("clanExchangeMoney"), "Неверная сумма"},
        {"zero reals", &leader, command("clanExchangeMoney", {{"real", 0}}), "Неверная сумма"},
        {"negative coins", &leader, command("clanExchangeMoney", {{"game", -25000}}), "Неверная сумма"},
        {"a fraction", &leader, command("clanExchangeMoney", {{"real", 1.5}}), "Неверная сумма"},
        {"text", &leader, command("clanExchangeMoney", {{"real", "100"}}), "Неверная сумма"},
        {"both", &leader, command("clanExchangeMoney", {{"real", 100}, {"game", 25000}}), "Неверная сумма"},
        {"coins not a whole real", &leader, command("clanExchangeMoney", {{"game", 30000}}), "Неверная сумма"},
        {"more reals than owned", &leader, command("clanExchangeMoney", {{"real", 501}}), "Недостаточно денег"},
        {"more coins than owned", &leader, command("clanExchangeMoney", {{"game", 125000}}), "Недостаточно денег"},
        {"nothing to take back", &member, command("clanExchangeMoney", {{"cancel", true}}), "Вклад не найден"},
        {"a member sets the rate", &member, command("clanSetExchangeRate", {{"rate", 300}}), "Недостаточно прав"},
        {"a rate below", &leader, command("clanSetExchangeRate", {{"rate", 99}}), "Неверный курс"},
        {"a rate above", &leader, command("clanSetExchangeRate", {{"rate", 1001}}), "Неверный курс"},
        {"a rate of text", &leader, command("clanSetExchangeRate", {{"rate", "300"}}), "Неверный курс"},
    };
    // One snapshot serves all rows, because no refusal may alter the exchange. A row that did
    // would also fail the rows after it.
    const Amf before = clans.exchangeOf(dc::kDevClanId);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Taken before the command, so that the whole stored form of the character is compared and
        // not just its two balances.
        const auto stored = test::storedCharacter(*test.who);
        const CommandCall call = run(*test.who, test.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_EQ(test::storedCharacter(call.character), stored);
        EXPECT_TRUE(call.events.empty());
        // Comparing the encoded bytes covers the rate and all deposits at once, including the
        // made-up member's, without naming their fields.
        EXPECT_EQ(clans.exchangeOf(dc::kDevClanId).encodeToVector(), before.encodeToVector());
    }
}

TEST_F(ClanExchangeTest, RealsMeetTheMadeUpMembersCoinsAndTheRestCanBeTakenBack) {
    // The arithmetic below rests on this seeded deposit of 25,000 coins; if it changed, the test
    // stops here instead of failing later with confusing sums.
    ASSERT_EQ(deposit(dc::kDevClanExchangeDepositor).get("amount").toInt(), dc::kDevClanExchangeDeposit);
    const CommandCall call = run(leader, command("clanExchangeMoney", {{"real", 200}}));
    ASSERT_TRUE(call.ok) << call.error;
    // 25,000 coins at 250 a hundredth: 1.00 real matched.
    EXPECT_EQ(leader.realMoney, 300);
    // The matched coins are paid out at once, while all 200 hundredths leave the balance: 500 -
    // 200 = 300 reals, and 100000 + 25000 coins.
    EXPECT_EQ(leader.gameMoney, 100000 + dc::kDevClanExchangeDeposit);
    EXPECT_TRUE(deposit(dc::kDevClanExchangeDepositor).isNull() || !deposit(dc::kDevClanExchangeDepositor).isArray());
    // amount is what is still open and myAmount what was put up: 200 hundredths less the 100
    // matched leaves 100, with myAmount still 200.
    EXPECT_EQ(deposit("Глава").get("amount").toInt(), 100);
    EXPECT_EQ(deposit("Глава").get("myAmount").toInt(), 200);
    const Amf* info = lastEvent(call, "clanInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("exchangeRate").toInt(), dc::kClanStartExchangeRate);
    // moneyType 2 stands for reals here, the same number that keys reals in the money map of
    // userInfo; coins go under 1.
    EXPECT_EQ(info->get("moneyExchange").get("moneyType").toInt(), 2);
    EXPECT_EQ(info->get("moneyExchange").get("amount").toInt(), 100);
    const Amf* money = lastEvent(call, "userInfo");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->get("money").get("1").toInt(), leader.gameMoney);
    // The other online member hears of the clan, not of money it did not get.
    ASSERT_TRUE(otherEvent(call, 2, "clanInfo"));
    // moneyExchange is made up for each receiver from that receiver's own deposit, so the member
    // reads 0 and not the leader's 200.
    EXPECT_EQ(otherEvent(call, 2, "clanInfo")->get("moneyExchange").get("myAmount").toInt(), 0);
    EXPECT_FALSE(otherEvent(call, 2, "userInfo"));

    // Coins while reals are open are refused.
    EXPECT_EQ(run(leader, command("clanExchangeMoney", {{"game", 25000}})).error, "Сначала заберите вклад");

    const CommandCall back = run(leader, command("clanExchangeMoney", {{"cancel", true}}));
    ASSERT_TRUE(back.ok) << back.error;
    // Cancelling returns the open rest, not the sum first put up: 300 + 100 = 400. The other 100
    // hundredths have already become coins and stay so.
    EXPECT_EQ(leader.realMoney, 400);
    EXPECT_FALSE(deposit("Глава").isArray());
    EXPECT_EQ(lastEvent(back, "clanInfo")->get("moneyExchange").get("myAmount").toInt(), 0);
}

TEST_F(ClanExchangeTest, CoinsMeetAnotherCharactersRealsOldestFirst) {
    // The made-up member's coins go first to the member's reals.
    const CommandCall first = run(member, command("clanExchangeMoney", {{"real", 300}}));
    ASSERT_TRUE(first.ok) << first.error;
    // 300 hundredths less the 100 that the made-up member's 25,000 coins paid for.
    EXPECT_EQ(deposit("Соратник").get("amount").toInt(), 200);
    CommandCall call = run(leader, command("clanExchangeMoney", {{"game", 75000}}));
    ASSERT_TRUE(call.ok) << call.error;
    // 75,000 coins buy 3.00 at 250; the member's 2.00 are left to meet: 2.00 matched.
    EXPECT_EQ(leader.gameMoney, 25000);
    // The leader gains the 200 hundredths matched, 500 + 200 = 700. They cost 50,000 of the 75,000
    // coins, and the other 25,000 stay open as the leader's deposit.
    EXPECT_EQ(leader.realMoney, 700);
    EXPECT_EQ(deposit("Глава").get("amount").toInt(), 25000);
    EXPECT_FALSE(deposit("Соратник").isArray());
    ASSERT_EQ(call.othersChanges.size(), 1u);
    // The change is applied to a copy, so that member keeps the balance from before and can serve
    // as the base for the comparison: 200 hundredths at 250 make 50,000 coins.
    Character changed = member;
    call.othersChanges[0].second(changed);
    EXPECT_EQ(changed.gameMoney, member.gameMoney + 50000);
    const Amf* told = otherEvent(call, 2, "userInfo");
    ASSERT_TRUE(told);
    // The event already states the balance with the payment in it, although the fixture's member
    // has not been changed yet.
    EXPECT_EQ(told->get("money").get("1").toInt(), member.gameMoney + 50000);
}

TEST_F(ClanExchangeTest, TheLeaderSetsTheRateWithinTheBounds) {
    const CommandCall call = run(leader, command("clanSetExchangeRate", {{"rate", 300}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(clans.exchangeOf(dc::kDevClanId).get("rate").toInt(), 300);
    ASSERT_TRUE(lastEvent(call, "clanInfo"));
    EXPECT_EQ(lastEvent(call, "clanInfo")->get("exchangeRate").toInt(), 300);
    // A new rate reaches the other member as well as the leader who set it.
    EXPECT_EQ(otherEvent(call, 2, "clanInfo")->get("exchangeRate").toInt(), 300);
    // Both bounds are themselves allowed; the refusals at 99 and 1001 are checked in the table of
    // the first test.
    for (int rate : {dc::kClanMinExchangeRate, dc::kClanMaxExchangeRate})
        EXPECT_TRUE(run(leader, command("clanSetExchangeRate", {{"rate", rate}})).ok) << rate;
}

TEST_F(ClanExchangeTest, ADepositKeepsTheRateItWasOpenedAt) {
    // The made-up member's coins are bought out first, then 5 hundredths open at 250 and the rate
    // rises to 1000.
    ASSERT_TRUE(run(leader, command("clanExchangeMoney", {{"real", 100}})).ok);
    ASSERT_FALSE(deposit("Глава").isArray());
    ASSERT_TRUE(run(member, command("clanExchangeMoney", {{"real", 5}})).ok);
    ASSERT_EQ(deposit("Соратник").get("amount").toInt(), 5);
    const int reals = member.realMoney;
    ASSERT_TRUE(run(leader, command("clanSetExchangeRate", {{"rate", 1000}})).ok);
    // The deposit records its own rate when it opens, so changing the clan's rate leaves it at the
    // starting one.
    EXPECT_EQ(deposit("Соратник").get("rate").toInt(), dc::kClanStartExchangeRate);
    // More reals into it at the new rate are refused whole.
    const Amf before = clans.exchangeOf(dc::kDevClanId);
    EXPECT_EQ(run(member, command("clanExchangeMoney", {{"real", 5}})).error, "Сначала заберите вклад");
    EXPECT_EQ(member.realMoney, reals);
    EXPECT_EQ(clans.exchangeOf(dc::kDevClanId).encodeToVector(), before.encodeToVector());
    // Coins at 1000 do not meet it: they open a deposit of their own and buy nothing.
    const int coins = leader.gameMoney;
    const int leaderReals = leader.realMoney;
    CommandCall call = run(leader, command("clanExchangeMoney", {{"game", 100000}}));
    ASSERT_TRUE(call.ok) << call.error;
    // At 1000 coins a hundredth the smallest whole real costs 100,000 coins. The leader can afford
    // it because the opening match raised its coins from 100,000 to 125,000.
    EXPECT_EQ(leader.gameMoney, coins - 100000);
    EXPECT_EQ(leader.realMoney, leaderReals);
    EXPECT_EQ(deposit("Соратник").get("amount").toInt(), 5);
    EXPECT_EQ(deposit("Глава").get("rate").toInt(), 1000);
    EXPECT_TRUE(call.othersChanges.empty());
    // Back at 250, coins meet it at the rate it was opened at: 1,250 coins for the 5 hundredths.
    ASSERT_TRUE(run(leader, command("clanExchangeMoney", {{"cancel", true}})).ok);
    ASSERT_TRUE(run(leader, command("clanSetExchangeRate", {{"rate", dc::kClanStartExchangeRate}})).ok);
    CommandCall met = run(leader, command("clanExchangeMoney", {{"game", 25000}}));
    ASSERT_TRUE(met.ok) << met.error;
    // The 25,000 coins could buy 100 hundredths, but just 5 are on offer, so 5 are gained and
    // 23,750 coins stay open.
    EXPECT_EQ(leader.realMoney, leaderReals + 5);
    ASSERT_EQ(met.othersChanges.size(), 1u);
    Character changed = member;
    met.othersChanges[0].second(changed);
    EXPECT_EQ(changed.gameMoney, member.gameMoney + 1250);
}

TEST_F(ClanExchangeTest, AFailedSaveMovesNothingAndARestartKeepsTheDeposits) {
    // Affects one save: the same deposit sent again below goes through.
    clans.failNextSave();
    const CommandCall failed = run(leader, command("clanExchangeMoney", {{"real", 200}}));
    // The handler accepted; the store could not keep it, so the clan is as before.
    EXPECT_TRUE(failed.ok);
    // The match would have used this deposit up, so finding it whole shows that the partner's side
    // was put back along with the leader's.
    EXPECT_EQ(deposit(dc::kDevClanExchangeDepositor).get("amount").toInt(), dc::kDevClanExchangeDeposit);
    EXPECT_FALSE(deposit("Глава").isArray());

    const CommandCall kept = run(leader, command("clanExchangeMoney", {{"real", 200}}));
    ASSERT_TRUE(kept.ok);
    ASSERT_TRUE(run(leader, command("clanSetExchangeRate", {{"rate", 400}})).ok);
    // A second store reading the same directory stands for the restart; it shares nothing in
    // memory with the first, so what it finds came from disk.
    ClanStore again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    EXPECT_EQ(again.exchangeOf(dc::kDevClanId).get("rate").toInt(), 400);
    EXPECT_EQ(again.exchangeOf(dc::kDevClanId).get("deposits").get("Глава").get("amount").toInt(), 100);
    // Both numbers must survive: 100 hundredths still open, and the 200 first put up.
    EXPECT_EQ(again.exchangeRecordOf(dc::kDevClanId, "Глава").get("myAmount").toInt(), 200);
}

TEST_F(ClanExchangeTest, AMemberLeavingTakesItsOpenDepositBack) {
    // Removed by the leader: the rest of the reals go back to the member, and the coins put up
    // after meet nobody's deposit that no member holds.
    ASSERT_TRUE(run(member, command("clanExchangeMoney", {{"real", 300}})).ok);
    ASSERT_EQ(deposit("Соратник").get("amount").toInt(), 200);
    const int reals = member.realMoney;
    CommandCall removed = run(leader, command("removeClanMember", {{"nick", "Соратник"}}));
    ASSERT_TRUE(removed.ok) << removed.error;
    EXPECT_FALSE(deposit("Соратник").isArray());
    ASSERT_EQ(removed.othersChanges.size(), 1u);
    EXPECT_EQ(removed.othersChanges[0].first, 2);
    // Applied to the fixture's member itself this time, because the later steps go on from its
    // real balance: 200 + 200 = 400 hundredths.
    removed.othersChanges[0].second(member);
    EXPECT_EQ(member.realMoney, reals + 200);
    ASSERT_TRUE(otherEvent(removed, 2, "userInfo"));
    EXPECT_EQ(otherEvent(removed, 2, "userInfo")->get("money").get("2").toInt(), reals + 200);
    const CommandCall coins = run(leader, command("clanExchangeMoney", {{"game", 25000}}));
    ASSERT_TRUE(coins.ok) << coins.error;
    EXPECT_TRUE(coins.othersChanges.empty());
    EXPECT_EQ(deposit("Глава").get("amount").toInt(), 25000);

    // Leaving on one's own: the coins come back to the leaver itself.
    clans.beginChange();
    // The member was removed above and has to join again before it can open a second deposit.
    clans.setMembership(2, {dc::kDevClanId, "", false, 0, ""});
    ASSERT_TRUE(clans.commitChange());
    ASSERT_TRUE(run(leader, command("clanExchangeMoney", {{"cancel", true}})).ok);
    const int coinsBefore = member.gameMoney;
    ASSERT_TRUE(run(member, command("clanExchangeMoney", {{"game", 50000}})).ok);
    ASSERT_EQ(deposit("Соратник").get("amount").toInt(), 50000);
    const CommandCall left = run(member, command("removeClanMember", {{"nick", "Соратник"}}));
    ASSERT_TRUE(left.ok) << left.error;
    EXPECT_TRUE(left.changed);
    // The 50,000 coins left the balance with the deposit and returned on leaving. The leaver is
    // the sender here, so the refund lands on its own character and not in othersChanges.
    EXPECT_EQ(member.gameMoney, coinsBefore);
    EXPECT_FALSE(deposit("Соратник").isArray());

    // A deposit that no member holds (one kept from before) meets nobody.
    Amf exchange = clans.exchangeOf(dc::kDevClanId);
    Amf& stale = exchange["deposits"]["Ушедший"];
    stale["moneyType"] = 2;
    // At 250 a hundredth this equals the leader's 25,000 coins, so the amounts alone give no
    // reason for the two not to meet.
    stale["amount"] = 100;
    stale["myAmount"] = 100;
    stale["order"] = 1;
    clans.beginChange();
    clans.setExchange(dc::kDevClanId, exchange);
    ASSERT_TRUE(clans.commitChange());
    const int leaderReals = leader.realMoney;
    const CommandCall unmet = run(leader, command("clanExchangeMoney", {{"game", 25000}}));
    ASSERT_TRUE(unmet.ok) << unmet.error;
    EXPECT_EQ(leader.realMoney, leaderReals);
    EXPECT_TRUE(unmet.othersChanges.empty());
    EXPECT_EQ(deposit("Ушедший").get("amount").toInt(), 100);
}

TEST_F(ClanExchangeTest, TheClanRecordCarriesTheRateAndTheOwnDeposit) {
    ASSERT_TRUE(run(leader, command("clanExchangeMoney", {{"real", 200}})).ok);
    // The record built on request must agree with the clanInfo event: of the 200 hundredths put
    // up, 100 are still open.
    const Amf record = clans.clanRecord(test::testSession(), leader, kNow, &players);
    EXPECT_EQ(record.get("exchangeRate").toInt(), dc::kClanStartExchangeRate);
    EXPECT_EQ(record.get("moneyExchange").get("amount").toInt(), 100);
    EXPECT_EQ(record.get("moneyExchange").get("moneyType").toInt(), 2);
}

// ---- the stand-in "money" page's requests ----

TEST(BankMoneyRequest, TheFactsDecideWhatAPaymentIs) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const std::string offers = std::to_string(dc::kPayTypeOffers);
    const std::string phone = std::to_string(dc::kPayTypePhone);
    struct Case {
        const char* name;
        Fields fields;
        bool accepted;
        bool gold;
        int sum;
        bool link;
    };
    // Sums arrive as decimal text and must be whole, from 1 to 9999: "5.000000" passes and
    // "1.500000" does not. A phone needs ten digits; "91612&4567" has ten characters, so its
    // length is right and the sign is what fails. Without goldMode the payment counts as reals,
    // and the link page needs no sum at all.
    const Case cases[] = {
        {"gold", {{"payType", offers}, {"goldMode", "true"}, {"sum", "5.000000"}, {"mobilePlatform", "desktop"}}, true, true, 5, false},
        {"reals", {{"payType", offers}, {"goldMode", "false"}, {"sum", "1.000000"}}, true, false, 1, false},
        {"a phone", {{"payType", phone}, {"goldMode", "false"}, {"sum", "1"}, {"params[phone]", "9161234567"}}, true, false, 1, false},
        {"no phone", {{"payType", phone}, {"goldMode", "false"}, {"sum", "1"}}, false, false, 0, false},
        {"a short phone", {{"payType", phone}, {"sum", "1"}, {"params[phone]", "916123456"}}, false, false, 0, false},
        {"a phone with text", {{"payType", phone}, {"sum", "1"}, {"params[phone]", "91612&4567"}}, false, false, 0, false},
        {"test mode", {{"payType", std::to_string(dc::kPayTypeTest)}, {"sum", "1"}}, false, false, 0, false},
        {"unknown system", {{"payType", "1"}, {"sum", "1"}}, false, false, 0, false},
        {"no system", {{"sum", "1"}}, false, false, 0, false},
        {"zero", {{"payType", offers}, {"sum", "0.000000"}}, false, false, 0, false},
        {"above the bound", {{"payType", offers}, {"sum", "10000.000000"}}, false, false, 0, false},
        {"the bound", {{"payType", offers}, {"sum", "9999.000000"}}, true, false, 9999, false},
        {"a fraction", {{"payType", offers}, {"sum", "1.500000"}}, false, false, 0, false},
        {"negative", {{"payType", offers}, {"sum", "-1"}}, false, false, 0, false},
        {"a bad gold mode", {{"payType", offers}, {"sum", "1"}, {"goldMode", "yes"}}, false, false, 0, false},
        {"repeated", {{"payType", offers}, {"sum", "1"}, {"sum", "2"}}, false, false, 0, false},
        {"the link page", {{"payType", std::to_string(dc::kPayTypeLink)}}, true, false, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new request for each row, so that no value read for one row can pass for the result of
        // the next.
        BankMoneyRequest request;
        const std::string refusal = bankMoneyRequest(test.fields, request);
        EXPECT_EQ(refusal.empty(), test.accepted) << refusal;
        // Refused rows are checked for the refusal alone; their last three columns are fillers.
        if (!test.accepted) continue;
        EXPECT_EQ(request.goldMode, test.gold);
        EXPECT_EQ(request.sum, test.sum);
        EXPECT_EQ(request.link, test.link);
    }
}

TEST(BankMoneyRequest, GoldBuysCoinsAndRealsTakeTheRunningBonus) {
    Character c = character(1, "Плательщик", 0, 0);
    BankMoneyRequest gold;
    gold.payType = dc::kPayTypeOffers;
    gold.goldMode = true;
    gold.sum = 5;
    int coins = 0, reals = 0;
    bankCreditMoney(c, gold, kNow, coins, reals);
    // One unit of a gold payment buys 10,000 coins, so 5 give 50,000.
    EXPECT_EQ(coins, 50000);
    EXPECT_EQ(reals, 0);
    EXPECT_EQ(c.gameMoney, 50000);
    BankMoneyRequest real = gold;
    real.goldMode = false;
    real.sum = 2;
    c.moneyBonus = Amf(core::AmfKind::Array);
    c.moneyBonus["bonus"] = 10;
    // The bonus counts as running because it expires after the time passed to bankCreditMoney.
    c.moneyBonus["expireTime"] = kNow + 100;
    c.moneyBonus["limit"] = 0;
    bankCreditMoney(c, real, kNow, coins, reals);
    // A sum of 2 is 200 hundredths, and the 10 percent bonus adds 20. The limit of 0 does not hold
    // the bonus back.
    EXPECT_EQ(reals, 220);
    EXPECT_EQ(c.realMoney, 220);
    BankMoneyRequest link = real;
    link.link = true;
    bankCreditMoney(c, link, kNow, coins, reals);
    // A link request credits nothing even with a sum of 2 in it, and reals is set back to 0
    // instead of keeping the 220 of the call before.
    EXPECT_EQ(reals, 0);
    EXPECT_EQ(c.realMoney, 220);
}

}  // namespace clan_exchange_tests
}  // namespace qm::devserver
