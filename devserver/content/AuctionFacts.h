#pragma once
// Facts of the generated auction house: its sellers and the lots a new data folder of the double
// starts with, and the two auction settings the generator writes and the double's lots read.

#include <iterator>

namespace qm::devcontent {

/// "settings" "auctionLotDuration" (a new lot's lifetime) and "minExpireTimeForAuction" (the
/// least lifetime an item needs left to be put up).
constexpr int kAuctionLotDuration = 2 * 86400;
constexpr int kMinExpireTimeForAuction = 3600;

/// The generated sellers: made-up characters that own the seeded lots and bid on each other's.
struct AuctionSeller {
    const char* nick;
    int level;
    int kind;
    int gender;
};
inline constexpr AuctionSeller kAuctionSellers[] = {
    {"Мирослава", 7, 1, 2}, {"Ярополк", 5, 2, 1}, {"Всеслав", 9, 1, 1},
    {"Злата", 3, 2, 2},     {"Годимир", 6, 1, 1},
};

/// One seeded lot: the seller (index in kAuctionSellers), the item template, the count, the start
/// price, the buyout (0: none), the hours left from the double's start and the bidder (index in
/// kAuctionSellers, -1: no bid; a bid raises the price by a tenth).
struct AuctionLotFact {
    int seller;
    int itemTplId;
    int count;
    int price;
    int buyout;
    int hoursLeft;
    int bidder;
};
inline constexpr AuctionLotFact kAuctionLots[] = {
    {0, 1, 1, 8, 15, 30, -1},      {1, 1, 1, 9, 12, 5, 2},       {2, 2, 1, 10, 18, 44, -1},
    {3, 3, 1, 6, 0, 20, 4},        {4, 4, 1, 50, 90, 12, -1},    {0, 4, 1, 55, 70, 40, 1},
    {1, 5, 1, 60, 110, 8, -1},     {2, 6, 1, 40, 0, 33, -1},     {3, 7, 1, 200, 320, 46, 0},
    {4, 7, 1, 210, 290, 3, -1},    {0, 8, 1, 260, 400, 26, -1},  {1, 9, 1, 180, 250, 17, 3},
    {2, 10, 7, 30, 42, 10, -1},    {3, 10, 1500, 5000, 7500, 47, -1}, {4, 11, 7, 50, 70, 22, 2},
    {0, 11, 1, 8, 0, 2, -1},       {1, 12, 7, 150, 200, 36, -1}, {2, 12, 1, 22, 30, 14, 0},
    {3, 13, 1, 150, 260, 28, -1},  {4, 14, 1, 120, 0, 41, 1},    {0, 14, 1, 130, 200, 9, -1},
    {1, 15, 1, 80, 120, 31, -1},   {2, 16, 1500, 9000, 0, 19, -1}, {3, 16, 7, 90, 120, 6, 4},
    {4, 17, 1, 5, 9, 38, -1},      {0, 18, 7, 95, 140, 24, -1},  {1, 18, 1, 13, 20, 45, 2},
    {2, 2, 1, 11, 16, 11, 3},      {3, 5, 1, 65, 100, 35, -1},   {4, 9, 1, 190, 240, 1, 0},
};

/// The "enum" group "quality": the name of every generated "qualities" code, which names the
/// quality's pictures of the auction's quality filter ("quality_" or "small_" + name + "0.png",
/// "1.png" while chosen), with the picture's colour (the chosen one is lighter).
struct QualityNameFact {
    int code;
    const char* name;
    unsigned char red, green, blue;
};
inline constexpr QualityNameFact kQualityNames[] = {
    {1, "common", 90, 64, 32},
    {2, "rare", 40, 90, 200},
    {5, "legendary", 230, 130, 20},
    {6, "unique", 176, 64, 224},  // the unique item's quality (NoticeFacts.h)
    {4, "epic", 163, 53, 238},    // kEpicQualityId (LevelFacts.h): a reputation rank's colour
};

}  // namespace qm::devcontent
