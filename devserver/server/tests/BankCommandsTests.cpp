// The double's bank: exchanging reals for coins, taking and repaying credit and the payment
// collections, each refusal changing nothing and every accepted value kept in the account file.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/BankFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

// An undefined amount leaves the key out of the message altogether, which is how the
// missing-amount refusal is reached and how payOffLoan, which needs no amount, is sent. An amount
// of 0 is still written, so "no amount" and "amount 0" stay two separate cases.
core::Amf bankCommand(const char* name, const core::Amf& amount = core::Amf()) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    if (!amount.isUndefined()) msg["amount"] = amount;
    return msg;
}

core::Amf collectionCommand(int id) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("exchangeCollection");
    msg["id"] = id;
    return msg;
}

// The item's key is "b" plus its template id, so a test can reach one part directly, as the
// missing-part check does with the treasury lock. One unit goes into the bag; a second call for
// the same template sets it to 1 again instead of adding.
void holdBankPart(Character& c, int itemTplId) {
    core::Amf& item = c.items["b" + std::to_string(itemTplId)];
    item["id"] = "b" + std::to_string(itemTplId);
    item["itemTplId"] = itemTplId;
    item["place"]["bag"] = 1;
}

/// 30.00 reals, 1,000 coins, both payment collections whole.
Character banker() {
    Character c;
    c.uid = 12;
    // Reals are counted in hundredths: 3000 here is 30.00. Coins are counted whole.
    c.realMoney = 3000;
    c.gameMoney = 1000;
    c.items.setKind(core::AmfKind::Array);
    for (int tpl : {dc::kDiscountCouponItemTpl, dc::kBankSealItemTpl, dc::kTreasuryKeyItemTpl,
                    dc::kTreasuryLockItemTpl})
        holdBankPart(c, tpl);
    return c;
}

// Stands in for a restart by turning the character into its stored record and back, without
// touching a file. A field that the record leaves out would be lost here, so checks made on the
// result also show that the value is stored.
Character afterRestart(const Character& c) {
    return AccountStore::characterFromRecord(AccountStore::characterRecord(c));
}

TEST(BankCommands, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        core::Amf msg;
        bool loan;   // a credit of 50.00 of 50.00 runs
        bool bonus;  // a money bonus runs
        const char* error;
    };
    // Each case breaks one rule and names the exact error expected. The amount has to be a whole
    // number above 0: 2.5 and the text "100" are refused in the same words as 0 and -5. 3001 is
    // one hundredth more than the banker holds.
    const Case cases[] = {
        {"exchange without amount", bankCommand("exchange"), false, false, "Неверная сумма"},
        {"exchange of 0", bankCommand("exchange", core::Amf(0)), false, false, "Неверная сумма"},
        {"exchange below 0", bankCommand("exchange", core::Amf(-5)), false, false, "Неверная сумма"},
        {"fractional exchange", bankCommand("exchange", core::Amf(2.5)), false, false, "Неверная сумма"},
        {"text exchange", bankCommand("exchange", core::Amf(std::string("100"))), false, false,
         "Неверная сумма"},
        {"exchange above the reals", bankCommand("exchange", core::Amf(3001)), false, false,
         "Недостаточно реалов"},
        {"loan of 0", bankCommand("getLoan", core::Amf(0)), false, false, "Неверная сумма"},
        {"loan above the line", bankCommand("getLoan", core::Amf(dc::kBankMaxLoan + 1)), false, false,
         "Неверная сумма"},
        {"loan above the free part", bankCommand("getLoan", core::Amf(1)), true, false, "Неверная сумма"},
        {"repaying without a credit", bankCommand("payOffLoan"), false, false, "Кредит не взят"},
        {"repaying short of reals", bankCommand("payOffLoan"), true, false, "Недостаточно реалов"},
        {"the discount collection under a running bonus", collectionCommand(dc::kDiscountCollectionId), false,
         true, "Время действия текущего бонуса не истекло"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c = banker();
        if (test.loan) {
            c.loan = core::Amf(core::AmfKind::Array);
            // Amount equal to max leaves nothing of the line free, so even a loan of 1 is refused.
            c.loan["amount"] = dc::kBankMaxLoan;
            c.loan["max"] = dc::kBankMaxLoan;
            // One hundredth short of the debt, the closest amount that must still fail to repay
            // it.
            c.realMoney = dc::kBankMaxLoan - 1;
        }
        if (test.bonus) {
            c.moneyBonus = core::Amf(core::AmfKind::Array);
            c.moneyBonus["bonus"] = 10;
            // The command runs at 1000, so a bonus ending at 2000 is still running.
            c.moneyBonus["expireTime"] = 2000.0;
            c.moneyBonus["limit"] = 100000;
        }
        // Taken after the loan and bonus are set up, so that the comparison below shows only what
        // the command did.
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, test.msg, 1000.0);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
    // A missing part of a payment collection is refused as for every collection.
    Character c = banker();
    // The item stays under its key with 0 units: parts are counted by units in the bag, not by the
    // item being there.
    c.items["b" + std::to_string(dc::kTreasuryLockItemTpl)]["place"]["bag"] = 0;
    CommandCall call = test::runGameCommand(c, collectionCommand(dc::kBonusCollectionId), 1000.0);
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, "Недостаточно элементов");
}

TEST(BankCommands, ExchangeLoanAndRepaymentAreKeptAcrossARestart) {
    Character c = banker();
    // 3000 - 250 leaves 2750 hundredths, and each hundredth given buys kBankExchangeRate coins.
    CommandCall call = test::runGameCommand(c, bankCommand("exchange", core::Amf(250)), 1000.0);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.realMoney, 2750);
    EXPECT_EQ(c.gameMoney, 1000 + 250 * dc::kBankExchangeRate);
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("money").get("1").toInt(), c.gameMoney);

    // The loan is paid out in reals, 2750 + 2000 = 4750. The event's maxLoan is the part of the
    // line still free, while loan.max is the whole line.
    CommandCall taken = test::runGameCommand(c, bankCommand("getLoan", core::Amf(2000)), 1000.0);
    ASSERT_TRUE(taken.ok) << taken.error;
    EXPECT_EQ(c.realMoney, 4750);
    ASSERT_EQ(taken.events.size(), 1u);
    EXPECT_EQ(taken.events[0].get("maxLoan").toInt(), 3000);
    EXPECT_EQ(taken.events[0].get("loan").get("amount").toInt(), 2000);
    EXPECT_EQ(taken.events[0].get("loan").get("max").toInt(), dc::kBankMaxLoan);
    EXPECT_EQ(taken.events[0].get("loan").get("expireTime").toDouble(), 1000.0 + dc::kBankLoanValidity);
    // A second taking keeps the first term.
    CommandCall more = test::runGameCommand(c, bankCommand("getLoan", core::Amf(1000.0)), 5000.0);
    // The amount was sent as the double 1000.0: a whole value passes whichever number type carries
    // it, unlike 2.5 above.
    ASSERT_TRUE(more.ok) << more.error;
    c = afterRestart(c);
    EXPECT_EQ(c.loan.get("amount").toInt(), 3000);
    EXPECT_EQ(c.loan.get("expireTime").toDouble(), 1000.0 + dc::kBankLoanValidity);
    EXPECT_EQ(bankFreeLoan(c), 2000);

    // The reals stood at 4750 + 1000 = 5750; repaying 3000 leaves 2750, the sum held before the
    // first loan, so the credit costs nothing extra.
    CommandCall repaid = test::runGameCommand(c, bankCommand("payOffLoan"), 6000.0);
    ASSERT_TRUE(repaid.ok) << repaid.error;
    EXPECT_EQ(c.realMoney, 2750);
    ASSERT_EQ(repaid.events.size(), 1u);
    EXPECT_EQ(repaid.events[0].get("maxLoan").toInt(), dc::kBankMaxLoan);
    EXPECT_FALSE(repaid.events[0].hasKey("loan"));
    c = afterRestart(c);
    EXPECT_FALSE(c.loan.isArray());
    EXPECT_EQ(bankFreeLoan(c), dc::kBankMaxLoan);
}

// The credit is due at its date: reals first, then the coins they were exchanged into.
TEST(BankCommands, ACreditIsCollectedAtItsDueTime) {
    Character c = banker();
    // Starting from nothing, all money held later comes from the loan: 1000 left in reals and 2000
    // turned into coins. At the due time the reals cover 1000 and the coins the other 2000, which
    // empties both purses exactly.
    c.realMoney = 0;
    c.gameMoney = 0;
    ASSERT_TRUE(test::runGameCommand(c, bankCommand("getLoan", core::Amf(3000)), 1000.0).ok);
    ASSERT_TRUE(test::runGameCommand(c, bankCommand("exchange", core::Amf(2000)), 1000.0).ok);
    ASSERT_EQ(c.realMoney, 1000);
    ASSERT_EQ(c.gameMoney, 2000 * dc::kBankExchangeRate);
    const double due = c.loan.get("expireTime").toDouble();
    std::vector<core::Amf> events;
    // One second early nothing is collected and no event is added; the due second itself already
    // counts as due.
    EXPECT_FALSE(settleDueLoan(c, due - 1, events));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(settleDueLoan(c, due, events));
    EXPECT_EQ(c.realMoney, 0);
    EXPECT_EQ(c.gameMoney, 0);
    EXPECT_FALSE(c.loan.isArray());
    ASSERT_EQ(events.size(), 1u);
    // Collection reports the settled credit as a loan with amount 0, whereas payOffLoan's event
    // has no loan key.
    EXPECT_EQ(events[0].get("loan").get("amount").toInt(), 0);
    EXPECT_EQ(events[0].get("maxLoan").toInt(), dc::kBankMaxLoan);
    EXPECT_FALSE(settleDueLoan(c, due + 1, events));

    // What neither covers stays owed, due at once; the next money pays it.
    Character short_ = banker();
    short_.realMoney = 0;
    short_.gameMoney = 0;
    ASSERT_TRUE(test::runGameCommand(short_, bankCommand("getLoan", core::Amf(3000)), 1000.0).ok);
    short_.realMoney = 500;
    // Of the 3000 owed, 500 is paid in reals and 1000 in coins, leaving 1500. The 7 odd coins are
    // too few for another hundredth and stay in the purse.
    short_.gameMoney = 1000 * dc::kBankExchangeRate + 7;
    events.clear();
    ASSERT_TRUE(settleDueLoan(short_, 1000.0 + dc::kBankLoanValidity, events));
    EXPECT_EQ(short_.realMoney, 0);
    EXPECT_EQ(short_.gameMoney, 7);
    EXPECT_EQ(short_.loan.get("amount").toInt(), 1500);
    EXPECT_EQ(afterRestart(short_).loan.get("amount").toInt(), 1500);
    // Still owed, but with no reals and only 7 coins there is nothing to take, so the call reports
    // no change.
    EXPECT_FALSE(settleDueLoan(short_, 1000.0 + dc::kBankLoanValidity + 5, events));
    short_.realMoney = 2000;
    // 2000 - 1500 leaves 500, and the credit is gone.
    EXPECT_TRUE(settleDueLoan(short_, 1000.0 + dc::kBankLoanValidity + 5, events));
    EXPECT_EQ(short_.realMoney, 500);
    EXPECT_FALSE(short_.loan.isArray());
}

TEST(BankCommands, PaymentCollectionsGrantTheBonusAndTheChest) {
    Character c = banker();
    CommandCall call = test::runGameCommand(c, collectionCommand(dc::kDiscountCollectionId), 1000.0);
    ASSERT_TRUE(call.ok) << call.error;
    // The flag makes the test fail if no userInfo event comes, since the checks inside the loop
    // would then never run.
    bool told = false;
    for (const core::Amf& evt : call.events)
        if (evt.get("evt").toString() == "userInfo") {
            told = true;
            EXPECT_EQ(evt.get("moneyBonus").get("bonus").toInt(), dc::kBankDiscountValue);
            EXPECT_EQ(evt.get("moneyBonus").get("expireTime").toDouble(), 1000.0 + dc::kBankDiscountSeconds);
            EXPECT_EQ(evt.get("moneyBonus").get("limit").toInt(), dc::kBankDiscountLimit);
        }
    EXPECT_TRUE(told);
    c = afterRestart(c);
    EXPECT_EQ(bankRunningBonus(c, 1000.0 + dc::kBankDiscountSeconds - 1), dc::kBankDiscountValue);
    // The end is exclusive: at the expiry second the bonus is already 0.
    EXPECT_EQ(bankRunningBonus(c, 1000.0 + dc::kBankDiscountSeconds), 0);

    // The discount bonus is still running at 1000, yet this exchange goes through: a running bonus
    // blocks the discount collection, not the chest one.
    CommandCall chest = test::runGameCommand(c, collectionCommand(dc::kBonusCollectionId), 1000.0);
    ASSERT_TRUE(chest.ok) << chest.error;
    int chests = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == dc::kBankBonusItemTplId) chests += itemUnitsIn(item, "bag");
    EXPECT_EQ(chests, 1);
}

TEST(BankCommands, APaymentCreditsTheTestPaymentAndTheBonusUpToItsLimit) {
    struct Case {
        const char* name;
        int bonus;
        double expireTime;
        int limit;
        int credited;
    };
    // The bonus is a percentage of the payment, but of no more than the limit: with 20 % and a
    // limit of 200 it adds 200 * 20 / 100 = 40, however large the payment. The ended bonus expires
    // at 1000, the very moment of the payment, and adds nothing.
    const Case cases[] = {
        {"no bonus", 0, 0.0, 0, dc::kBankTestPayment},
        {"a running bonus", 15, 2000.0, 100000, dc::kBankTestPayment + dc::kBankTestPayment * 15 / 100},
        {"an ended bonus", 15, 1000.0, 100000, dc::kBankTestPayment},
        {"a limit below the payment", 20, 2000.0, 200, dc::kBankTestPayment + 40},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character c = banker();
        // With a bonus of 0 the field stays unset, so the first case covers a character that never
        // had one.
        if (test.bonus) {
            c.moneyBonus = core::Amf(core::AmfKind::Array);
            c.moneyBonus["bonus"] = test.bonus;
            c.moneyBonus["expireTime"] = test.expireTime;
            c.moneyBonus["limit"] = test.limit;
        }
        // The call both returns the credited sum and adds it to the reals, so both are checked
        // against the banker's 3000.
        EXPECT_EQ(bankCredit(c, 1000.0), test.credited);
        EXPECT_EQ(c.realMoney, 3000 + test.credited);
    }
}

}  // namespace
}  // namespace qm::devserver
