// The bank's commands, decided from the bank facts: "exchange" turns reals into coins, "getLoan"
// lends up to the free part of the credit line and "payOffLoan" repays the whole debt; a credit
// past its due time is collected (settleDueLoan). Members missing or not whole numbers are
// refused; a refusal changes nothing.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/BankFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kBankBadAmount = "Неверная сумма";
const char* const kBankShortOfReals = "Недостаточно реалов";
const char* const kBankNoLoan = "Кредит не взят";

void bankExchange(CommandCall& call) {
    int amount = 0;
    if (!commandWholeNumber(call.msg.get("amount"), amount) || amount <= 0) return call.fail(kBankBadAmount);
    Character& c = call.character;
    if (amount > c.realMoney) return call.fail(kBankShortOfReals);
    // The sum is worked out in 64 bits because coins plus amount times the rate can pass the range
    // of an int before the bound below is tested.
    const long long coins =
        static_cast<long long>(c.gameMoney) + static_cast<long long>(amount) * devcontent::kBankExchangeRate;
    // An exchange that would lift the purse over 2,000,000,000 is refused whole, where
    // bankCreditReals trims a credit to the room left. The bound also makes the cast to int below
    // lossless.
    if (coins > 2000000000LL) return call.fail(kBankBadAmount);
    c.realMoney -= amount;
    c.gameMoney = static_cast<int>(coins);
    call.events.push_back(moneyInfoEvent(c));
    call.changed = true;
    call.note = "amount " + std::to_string(amount);
}

// The first borrowing opens the loan record and starts its term. Later ones only raise "amount",
// so the whole debt falls due at the first term's end. With a "max" of 100 and 30 owed, 70 more is
// lent and 71 is refused.
void bankGetLoan(CommandCall& call) {
    int amount = 0;
    if (!commandWholeNumber(call.msg.get("amount"), amount) || amount <= 0) return call.fail(kBankBadAmount);
    Character& c = call.character;
    if (amount > bankFreeLoan(c)) return call.fail(kBankBadAmount);
    if (!c.loan.isArray()) {
        c.loan = core::Amf(core::AmfKind::Array);
        c.loan["amount"] = 0;
        c.loan["max"] = devcontent::kBankMaxLoan;
        c.loan["time"] = call.now;
        c.loan["expireTime"] = call.now + devcontent::kBankLoanValidity;
    }
    c.loan["amount"] = c.loan.get("amount").toInt() + amount;
    c.realMoney += amount;
    core::Amf evt = moneyInfoEvent(c);
    evt["loan"] = c.loan;
    // Read after the debt has grown, so the client gets what is still free after this borrowing.
    evt["maxLoan"] = bankFreeLoan(c);
    call.events.push_back(std::move(evt));
    call.changed = true;
    call.note = "amount " + std::to_string(amount);
}

void bankPayOffLoan(CommandCall& call) {
    Character& c = call.character;
    const int debt = c.loan.isArray() ? c.loan.get("amount").toInt() : 0;
    if (debt <= 0) return call.fail(kBankNoLoan);
    if (c.realMoney < debt) return call.fail(kBankShortOfReals);
    c.realMoney -= debt;
    // A value that is not an array stands for "no loan": bankFreeLoan then gives the full line,
    // and the next borrowing opens a new record with a new term.
    c.loan = core::Amf();
    // The reply comes first (the client clears its loan on it), then the money and the line.
    core::Amf evt = moneyInfoEvent(c);
    evt["maxLoan"] = bankFreeLoan(c);
    call.events.push_back(std::move(evt));
    call.changed = true;
    call.note = "amount " + std::to_string(debt);
}

}  // namespace

// Takes the debt from reals first, then from coins at the exchange rate. At a rate of 100, a debt
// of 10 against 4 reals and 350 coins takes the 4 reals and 300 coins, leaving 3 owed and 50
// coins. True means that money was taken and an event added.
bool settleDueLoan(Character& c, double now, std::vector<core::Amf>& events) {
    if (!c.loan.isArray()) return false;
    const int debt = c.loan.get("amount").toInt();
    if (debt <= 0 || c.loan.get("expireTime").toDouble() > now) return false;
    // A balance below zero counts as nothing to take, otherwise it would make the debt larger.
    const int fromReals = std::min(std::max(c.realMoney, 0), debt);
    c.realMoney -= fromReals;
    const int left = debt - fromReals;
    // The division rounds down, so coins worth less than one whole real stay in the purse.
    const int fromCoins = std::min(std::max(c.gameMoney, 0) / devcontent::kBankExchangeRate, left);
    c.gameMoney -= fromCoins * devcontent::kBankExchangeRate;
    // With nothing to take, the loan stays as it is and still due, so a later call tries again.
    if (fromReals == 0 && fromCoins == 0) return false;
    core::Amf evt = moneyInfoEvent(c);
    if (left - fromCoins > 0) {
        // "expireTime" is left in the past, so the rest is collected by the next call that finds
        // money.
        c.loan["amount"] = left - fromCoins;
        evt["loan"] = c.loan;
    } else {
        c.loan = core::Amf();
        // The stored loan is emptied, but the event carries a record with a zero amount in its
        // place.
        core::Amf cleared(core::AmfKind::Array);
        cleared["amount"] = 0;
        cleared["max"] = devcontent::kBankMaxLoan;
        evt["loan"] = std::move(cleared);
    }
    evt["maxLoan"] = bankFreeLoan(c);
    events.push_back(std::move(evt));
    return true;
}

// Without a loan record the whole line is free. A debt above "max" gives 0, not a negative number.
int bankFreeLoan(const Character& c) {
    if (!c.loan.isArray()) return devcontent::kBankMaxLoan;
    const int free = c.loan.get("max").toInt() - c.loan.get("amount").toInt();
    return free > 0 ? free : 0;
}

// The bonus in percent, or 0 when none is stored or its end has been reached; the end moment
// itself no longer counts.
int bankRunningBonus(const Character& c, double now) {
    if (!c.moneyBonus.isArray() || c.moneyBonus.get("expireTime").toDouble() <= now) return 0;
    return c.moneyBonus.get("bonus").toInt();
}

int bankCredit(Character& c, double now) { return bankCreditReals(c, devcontent::kBankTestPayment, now); }

// Returns what was really added, after bonus and bound. A payment of 1000 with a bonus of 20 and a
// limit of 500 earns 100 extra, so 1100; with a limit of 0 the extra is 200.
int bankCreditReals(Character& c, int hundredths, double now) {
    long long credit = hundredths;
    if (const int bonus = bankRunningBonus(c, now)) {
        long long extra = static_cast<long long>(hundredths) * bonus / 100;
        const int limit = c.moneyBonus.get("limit").toInt();
        // The percentage applies to payments up to the limit.
        if (limit > 0 && hundredths > limit) extra = static_cast<long long>(limit) * bonus / 100;
        credit += extra;
    }
    // The inner minimum keeps the room from going negative: a balance already at or over the bound
    // gets 0 and loses nothing.
    credit = std::min<long long>(credit, 2000000000LL - std::min<long long>(c.realMoney, 2000000000LL));
    c.realMoney += static_cast<int>(credit);
    return static_cast<int>(credit);
}

// An empty result means the request is accepted; other results name the reason. Refusals can leave
// "out" partly filled, so it is usable only after an empty result.
std::string bankMoneyRequest(const std::vector<std::pair<std::string, std::string>>& fields,
                             BankMoneyRequest& out) {
    out = BankMoneyRequest();
    std::map<std::string, std::string> seen;
    for (const auto& [key, value] : fields) {
        if (seen.count(key)) return "repeated " + key;
        seen[key] = value;
    }
    auto whole = [](const std::string& text, int& value) {
        // Nine digits at most always fit an int, and the digit test shuts out signs, spaces and
        // decimals.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::atoi(text.c_str());
        return true;
    };
    if (!seen.count("payType") || !whole(seen["payType"], out.payType)) return "bad payType";
    const devcontent::PayTypeFacts* type = devcontent::payTypeFacts(out.payType);
    if (!type) return "unknown payType";
    if (type->testMode) return "test payType";
    out.link = !seen.count("sum");
    // A phone that was sent is checked even when the payment type does not need one.
    if (type->phone || seen.count("params[phone]")) {
        const std::string phone = seen.count("params[phone]") ? seen["params[phone]"] : std::string();
        if (phone.size() != 10 || phone.find_first_not_of("0123456789") != std::string::npos) {
            // The link page may be asked for without a phone; a payment may not.
            if (!(out.link && phone.empty())) return "bad phone";
        }
        out.phone = phone;
    }
    if (out.link) return std::string();
    // "5.000000": whole units written with decimals that are all zero.
    std::string sum = seen["sum"];
    const std::size_t dot = sum.find('.');
    if (dot != std::string::npos) {
        // "5.000000" and "5." both pass as 5, while "5.5" and "5.0.0" are refused. ".00" leaves an
        // empty text, which the whole-number test below refuses.
        if (sum.find_first_not_of('0', dot + 1) != std::string::npos) return "bad sum";
        sum.resize(dot);
    }
    if (!whole(sum, out.sum) || out.sum <= 0 || out.sum > devcontent::kBankMaxMoneySum) return "bad sum";
    const std::string gold = seen.count("goldMode") ? seen["goldMode"] : std::string("false");
    if (gold != "true" && gold != "false") return "bad goldMode";
    out.goldMode = gold == "true";
    return std::string();
}

// At most one of "coins" and "reals" ends above zero, and each tells what was credited after the
// bound. Coins earn no bonus; reals go through bankCreditReals and may.
void bankCreditMoney(Character& c, const BankMoneyRequest& request, double now, int& coins, int& reals) {
    coins = 0;
    reals = 0;
    if (request.link || request.sum <= 0) return;
    if (request.goldMode) {
        const long long add = static_cast<long long>(request.sum) * devcontent::kBankCoinsPerGold;
        const long long room = 2000000000LL - std::min<long long>(c.gameMoney, 2000000000LL);
        coins = static_cast<int>(std::min(add, room));
        c.gameMoney += coins;
    } else {
        reals = bankCreditReals(c, request.sum * devcontent::kBankHundredthsPerReal, now);
    }
}

std::string bankCollectionRefusal(const Character& c, int collectionId, double now) {
    if (collectionId == devcontent::kBankDiscountCollectionId && bankRunningBonus(c, now) != 0)
        return "Время действия текущего бонуса не истекло";
    return std::string();
}

void bankCollectionReward(CommandCall& call, int collectionId) {
    Character& c = call.character;
    if (collectionId == devcontent::kBankDiscountCollectionId) {
        // Replaces any stored bonus without looking at it; bankCollectionRefusal is the check that
        // keeps a running one from being overwritten.
        c.moneyBonus = core::Amf(core::AmfKind::Array);
        c.moneyBonus["bonus"] = devcontent::kBankDiscountValue;
        c.moneyBonus["expireTime"] = call.now + devcontent::kBankDiscountSeconds;
        c.moneyBonus["limit"] = devcontent::kBankDiscountLimit;
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "userInfo";
        evt["moneyBonus"] = c.moneyBonus;
        call.events.push_back(std::move(evt));
    } else if (collectionId == devcontent::kBankBonusCollectionId) {
        // The chest comes into the bag the way every giver brings items.
        for (core::Amf& event : giveItemUnits(c, devcontent::kBankBonusItemTplId, 1, call.now))
            call.events.push_back(std::move(event));
    }
}

void addBankCommands(CommandTable& table) {
    table.add("exchange", bankExchange);
    table.add("getLoan", bankGetLoan);
    table.add("payOffLoan", bankPayOffLoan);
}

}  // namespace qm::devserver
