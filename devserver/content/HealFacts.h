#pragma once
// Healing between players: the bear's injury priced as the client prices it, the two heal ranks
// with their collection items, the rates every new character holds, the healer's kit worn by
// --injured characters, and how long an offer stays open. The double prices and checks every
// offer from these facts alone.

#include "devserver/content/AreaFightFacts.h"

namespace qm::devcontent {

/// The injury's price factor ("injuryHealK"), raised to the power of its item's quality.
constexpr double kInjuryHealK = 1.5;
/// The quality of the bear's injury item (9136).
constexpr int kInjuryItemQuality = 2;
/// Settings 28 "injuryHealBaseCost" (money per started hour) and 30 "injuryHealTax" (percent).
constexpr int kInjuryHealBaseCost = 10;
constexpr double kInjuryHealTax = 10.9;
/// The injury record's time span ("minTime", "maxTime"), seconds.
constexpr double kInjuryMinTime = 3600;
constexpr double kInjuryMaxTime = 11520;

/// A heal rank ("healRanks"): the highest item quality it heals and its collection item.
struct HealRankFacts {
    int id;
    int quality;
    int itemTplId;
    const char* itemTitle;
};
inline constexpr HealRankFacts kHealRanks[] = {
    {1, 2, 96001, "Знак лекаря"},
    {2, 5, 96002, "Знак целителя"},
};
/// The heal rank every new character holds, and its "injuryHealMult" skill (percent).
constexpr int kStartHealRank = 1;
constexpr int kStartInjuryHealMult = 120;
/// The patient's own percentage the double reports in "healInfo".
constexpr int kPatientHealMult = 50;

/// The healer's kit: the item of the healer's kind, worn in the "mech" slot by --injured characters.
constexpr int kHealerKitItemTpl = 96000;
constexpr const char* kHealerKitTitle = "Набор лекаря";
constexpr int kSlotMech = 1 << 8;
/// The buff id of the injury --injured characters start with, and its time from creation.
constexpr int kStartInjuryBuffId = 96010;
constexpr double kStartInjurySeconds = 11520;

/// Seconds a heal offer stays open ("healRequested" "expireTime").
constexpr int kHealOfferSeconds = 120;
/// The largest sum a healer may ask.
constexpr int kHealMaxCost = 1000000000;

static_assert(kInjuryItemQuality <= kHealRanks[0].quality, "the starting rank heals the bear's injury");

/// The heal rank of that id; null for another.
constexpr const HealRankFacts* findHealRank(int id) {
    for (const HealRankFacts& rank : kHealRanks)
        if (rank.id == id) return &rank;
    return nullptr;
}

}  // namespace qm::devcontent
