#pragma once
// Facts of the share bonuses, shared by the generator (which writes "shareBonuses" and serves the
// pictures) and the double (which announces a pending bonus and pays it on "getBonus").

#include <cstring>

namespace qm::devcontent {

struct ShareBonusFacts {
    const char* code;  // "killedBots" or "killedUsers"
    int amount;        // the number of defeated opponents the bonus is for
    int moneyType;     // the "moneyType" enum value (1 game money, 2 real)
    int money;
    const char* picture;  // served
};

constexpr const char* kShareBonusCongratulation = "Вы победили %d противников!";

constexpr ShareBonusFacts kShareBonuses[] = {
    {"killedBots", 100, 1, 2500, "files/bonuses/killedBots.png"},
    {"killedUsers", 50, 1, 4000, "files/bonuses/killedUsers.png"},
};

/// The bonus of that code; null when none.
inline const ShareBonusFacts* findShareBonus(const char* code) {
    for (const ShareBonusFacts& bonus : kShareBonuses)
        if (std::strcmp(bonus.code, code) == 0) return &bonus;
    return nullptr;
}

// ---- the daily gift, the online chest and the NPC action ----

/// One day of "dailyBonuses": coins ("moneyType" 1) or reals (2) when money > 0, else the item.
struct DailyBonusFacts {
    int id;
    int order;
    int moneyType;
    int money;
    int itemTplId;
    int itemCnt;
};
constexpr DailyBonusFacts kDailyBonuses[] = {
    {95801, 1, 1, 500, 0, 0},  {95802, 2, 2, 100, 0, 0}, {95803, 3, 0, 0, 16, 1}, {95804, 4, 0, 0, 10, 5},
    {95805, 5, 1, 1500, 0, 0}, {95806, 6, 2, 300, 0, 0}, {95807, 7, 0, 0, 17, 1},
};
/// The day of that "order"; null when none.
inline const DailyBonusFacts* findDailyBonus(int order) {
    for (const DailyBonusFacts& day : kDailyBonuses)
        if (day.order == order) return &day;
    return nullptr;
}
/// The seconds until the next gift can be taken.
constexpr double kDailyBonusPeriod = 86400.0;

/// The online chest's reward, in coins.
constexpr int kOnlineBonusMoney = 500;

/// The NPC action: the global store's NPC offers its items while the character's attribute
/// kNpcActionFinishAttr lies in the future; the buy button sells the shop offer kNpcActionOfferId (WorldFacts.h).
constexpr int kNpcActionId = 95810;
constexpr int kNpcActionNpcId = 2;
constexpr const char* kNpcActionFinishAttr = "vipAction1";
constexpr const char* kNpcActionText = "Только сейчас: набор героя со скидкой, всего за {real 300}!";
struct NpcActionItemFacts {
    int itemTplId;
    int count;
};
/// Distinct ("trend", "slotId") pairs of the generated templates.
constexpr NpcActionItemFacts kNpcActionItems[] = {{1, 1}, {2, 1}, {3, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 3}};
/// The "mobilePayments" entry naming the action: for "ios" only, so the desktop sells it in reals.
constexpr const char* kNpcActionBundleId = "quillmoor.vipAction1";
constexpr int kNpcActionBundlePrice = 199;
constexpr int kPlatformIos = 8;

/// Served pictures: the daily window's and the offers' promotional pictures.
constexpr const char* kDailyBonusPicture = "images/bonus/dailyBonus.png";
constexpr const char* kSpecOfferPicture = "images/bonus/specOffer.png";
constexpr int kMinDailyBonusLevel = 2;

}  // namespace qm::devcontent
