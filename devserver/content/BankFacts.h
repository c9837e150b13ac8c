#pragma once
// Facts of the bank, shared by the generator (which writes "paymentSettings", the bank's
// "settings" and the "maxLoan" of new characters) and the double (which exchanges reals for coins,
// lends and takes repayments, grants the discount collection's money bonus and credits the
// stand-in payment pages of --payments). Plain constants only.

#include <string>

#include "devserver/content/CollectionFacts.h"

namespace qm::devcontent {

// ---- exchange and credit ----
/// Coins (the smallest coin) one hundredth of a real buys: one real buys 10,000.
constexpr int kBankExchangeRate = 100;
/// The credit line of a character without a running credit, in hundredths of a real.
constexpr int kBankMaxLoan = 5000;
/// The term of a new credit ("settings" "loanValidity"), seconds.
constexpr double kBankLoanValidity = 604800.0;
/// "settings" "bankMode": the card and wallet purchase page.
constexpr const char* kBankMode = "en";

// ---- "paymentSettings" ----
constexpr int kBankDiscountCollectionId = kDiscountCollectionId;
constexpr int kBankBonusCollectionId = kBonusCollectionId;
constexpr const char* kBankDiscountDescription = "Скидка 15% на покупку реалов";
constexpr const char* kBankBonusDescription = "Сундук казначея в подарок";
/// The percentage the discount collection grants on purchases.
constexpr int kBankDiscountValue = 15;
/// The bonus collection's extra reward, put into the bag.
constexpr int kBankBonusItemTplId = kTreasuryChestItemTpl;
constexpr int kBankMinPayment = 500;
/// The stand-in payment pages, relative to the double's site ("%i": the character's uid).
constexpr const char* kBankWalletUrl = "pay/wallet?uid=%i";
constexpr const char* kBankSmsUrl = "pay/sms?uid=%i";
constexpr const char* kBankWalletPath = "/pay/wallet";
constexpr const char* kBankSmsPath = "/pay/sms";
constexpr const char* kBankEwalletPath = "/pp.php";

// ---- the discount collection's grant ----
/// "moneyBonus": the percentage for this long from the exchange, up to payments of the limit.
constexpr int kBankDiscountSeconds = 7500;
constexpr int kBankDiscountLimit = 100000;

// ---- the stand-in payment ----
/// What one fetched payment page credits before the running bonus, in hundredths of a real.
constexpr int kBankTestPayment = 500;

// ---- the mobile payment page: "payTypes", "currencies", the "money" page ----
/// One payment system of "payTypes" (shared by the generator and the stand-in "money" page).
struct PayTypeFacts {
    int id;
    double order;
    const char* title;        // "additionalTitle"
    const char* description;  // markup
    bool testMode;
    int currency;             // a "currencies" "code"
    double rate;
    double ante;
    bool phone;
    bool terminal;
    bool hideRealSelect;
    const char* link;
    int logoWidth;  // the served logo's size
    int logoHeight;
};
constexpr int kPayTypeOffers = 95701;
constexpr int kPayTypePhone = 95702;
constexpr int kPayTypeTerminal = 95703;
constexpr int kPayTypeLink = 95704;
constexpr int kPayTypeTest = 95705;
/// In table order: A and B share "order" 1 (A first), C then D follow, E only for administrators.
constexpr PayTypeFacts kPayTypes[] = {
    {kPayTypeOffers, 1.0, "Банковская карта", "Оплата картой.", false, 1, 2.5, 1.0, false, false, false,
     "pay/info/card", 120, 48},
    {kPayTypePhone, 1.0, "Мобильный платёж", "Оплата со счёта телефона.", false, 3, 30.0, 0.0, true, false, false,
     "pay/info/phone", 80, 48},
    {kPayTypeTerminal, 2.0, "Терминал оплаты",
     "Внесите деньги в <b>любом терминале</b> и укажите <b>ID персонажа</b>.", false, 2, 30.0, 0.0, false, true,
     false, "pay/info/terminal", 120, 48},
    {kPayTypeLink, 3.0, "Электронный кошелёк", "Оплата на сайте кошелька.", false, 1, 2.5, 0.0, false, false, true,
     "pay/info/wallet", 80, 48},
    {kPayTypeTest, 4.0, "Проверка оплаты", "Только для администраторов.", true, 1, 1.0, 0.0, false, false, false, "",
     120, 48},
};
inline const PayTypeFacts* payTypeFacts(int id) {
    for (const PayTypeFacts& type : kPayTypes)
        if (type.id == id) return &type;
    return nullptr;
}
inline std::string payTypeLogoPath(int id) { return "images/paytypes/" + std::to_string(id) + ".png"; }
/// "currencies": code and price format.
struct CurrencyFacts {
    int code;
    const char* format;
};
constexpr CurrencyFacts kCurrencies[] = {{1, "$%s."}, {2, "%s руб."}};
/// The "urls" entry "money": the stand-in payment page on the double's site.
constexpr int kMoneyUrlId = 95710;
constexpr const char* kBankMoneyUrl = "pay/money.php";
constexpr const char* kBankMoneyPath = "/pay/money.php";
/// "paymentSettings": the fixed amounts (a negative one: the typed-amount row), the bonus items by
/// whole units and the typed row's first amount (hundredths of a real).
constexpr const char* kBankFixPayments = "100,500,-1";
constexpr int kBankStandartSumSmall = 10;
constexpr int kBankStandartSumBig = 50;
constexpr int kBankStandartItemSmall = kTreasuryChestItemTpl;
constexpr int kBankStandartItemBig = kTreasuryLockItemTpl;
constexpr int kBankFixUserPayment = 1000;
/// The stand-in "money" page: a "sum" of whole units within 1 .. this; gold credits this many coins
/// per unit, reals this many hundredths.
constexpr int kBankMaxMoneySum = 9999;
constexpr int kBankCoinsPerGold = 10000;
constexpr int kBankHundredthsPerReal = 100;

}  // namespace qm::devcontent
