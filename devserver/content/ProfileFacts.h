#pragma once
// Facts of the generated auction sellers' public profiles (AuctionFacts.h names them), which the
// double's "getUserFullPubData" answers from: clan, bot template, medals, achievements, gifts and
// dragon; and the other made-up players the world shows by name.

#include <iterator>
#include <string>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/ProfessionFacts.h"

namespace qm::devcontent {

/// A gift a seller holds: template, author (empty: anonymous), note.
struct SellerGiftFact {
    int tplId;
    const char* author;
    const char* note;
};
struct SellerProfileFact {
    int seller;         // index in kAuctionSellers
    int clanId;         // kListedClans id; 0: none
    int botTplId;       // 0: plays as a character
    int rank, rank2;
    int medals[5];      // reputation rank ids; 0 ends
    int achievements[4];  // achievement ids; 0 ends
    int achievementsScore;
    SellerGiftFact gifts[4];  // tplId 0 ends
    const char* dragonNick;   // null: no dragon
    int dragonTrend;
    int daysRegistered;
    int hoursSinceLogin;
    int dragonBotTplId = kStartDragonBotTplId;  // the dragon's template, with a dragonNick
};
/// Мирослава: Sadar, in the Valor clan "Сумеречный дозор"; three medals of one reputation, one of a
/// non-counting one, an administrators' achievement, gifts and a dragon. Ярополк plays as a bot
/// template. Всеслав: one medal each of two reputations, a water dragon.
inline constexpr SellerProfileFact kSellerProfiles[] = {
    {0, 4, 0, 3, 2, {11, 12, 13, 41, 0}, {1, 2, 4, 0}, 35,
     {{3, "Ярополк", "За честную сделку."}, {kStartGiftTplId, "Всеслав", ""}, {kStartGiftTplId, "Злата", ""},
      {2, "", "Помню."}},
     "Искра", 0, 40, 3},
    {1, 0, kStartDragonBotTplId, 1, 1, {0}, {1, 0}, 5, {{0, nullptr, nullptr}}, nullptr, 0, 12, 30},
    {2, 2, 0, 4, 3, {22, 32, 0}, {1, 3, 0}, 20, {{4, "Мирослава", "С уважением."}, {0, nullptr, nullptr}},
     "Буран", 1, 90, 1, 7004},
    {3, 0, 0, 1, 1, {0}, {0}, 0, {{0, nullptr, nullptr}}, nullptr, 0, 2, 5},
    {4, 0, 0, 2, 1, {21, 0}, {1, 0}, 10, {{0, nullptr, nullptr}}, nullptr, 0, 30, 48},
};

inline const SellerProfileFact* findSellerProfile(const char* nick) {
    for (const SellerProfileFact& fact : kSellerProfiles)
        if (std::string(kAuctionSellers[fact.seller].nick) == nick) return &fact;
    return nullptr;
}

/// The made-up players the world shows by name besides the auction's sellers, whose profile the
/// client opens from that name: the statue's holders, the miner who works the mine and the
/// farmer of his point. Their public profile holds their nick, level and kind; they wear
/// nothing and hold no clan, gift, medal or dragon.
struct ShownPlayerFact {
    const char* nick;
    int level;
    int kind;
};
inline constexpr ShownPlayerFact kShownPlayers[] = {
    {kStatueHolders[0].nick, kStatueHolders[0].level, kStatueHolders[0].kind},
    {kStatueHolders[1].nick, kStatueHolders[1].level, kStatueHolders[1].kind},
    {kMinerNick, kMinerLevel, 1},
    {kFarmerNick, kFarmerLevel, 1},
};
static_assert(std::size(kStatueHolders) == 2, "every statue holder is a shown player");

inline const ShownPlayerFact* findShownPlayer(const std::string& nick) {
    for (const ShownPlayerFact& fact : kShownPlayers)
        if (nick == fact.nick) return &fact;
    return nullptr;
}

}  // namespace qm::devcontent
