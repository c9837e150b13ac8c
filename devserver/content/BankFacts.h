#pragma once
// Facts of the bank, shared by the generator (which writes "paymentSettings", the bank's
// "settings" and the "maxLoan" of new characters) and the double (which exchanges reals for coins,
// lends and takes repayments, grants the discount collection's money bonus and credits the
// stand-in payment pages of --payments). Plain constants only.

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

}  // namespace qm::devcontent
