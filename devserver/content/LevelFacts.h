#pragma once
// The level rise the double grants with --level_up_exp: the level and rank reached and the
// "levels" record's money award of that level.

namespace qm::devcontent {

inline constexpr int kRiseLevel = 2;
inline constexpr int kRiseRank = 2;
inline constexpr int kRiseLevelMoney = 150;  // "levels" record 2's "money"
/// The experience a level starts at (its "levels" record's "exp"): a character created at that
/// level holds it.
inline constexpr int levelExperience(int level) { return (level - 1) * (level - 1) * 100; }
/// The "expNorm", "honorNorm" and "honor2Norm" of every level: a norm factor shown is the amount
/// paid.
inline constexpr double kLevelNorm = 1.0;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// What level 2's window shows: the NPCs by the player's kind, the items the level makes
/// available (two kinds of groups 7 and 3, so group 3 comes first) and its information rows.
inline constexpr int kLevelupSadarNpcId = 6, kLevelupValorNpcId = 7;
inline constexpr int kLevelupWeaponKindId = 95850, kLevelupArmourKindId = 95851;
inline constexpr int kLevelupWeaponGroupId = 7, kLevelupArmourGroupId = 3;
struct LevelupItemFact {
    int id;
    const char* title;
    int kindId;
};
inline constexpr LevelupItemFact kLevelupItems[] = {{9260, "Меч ополченца", kLevelupWeaponKindId},
                                                    {9261, "Топор ополченца", kLevelupWeaponKindId},
                                                    {9262, "Щит ополченца", kLevelupArmourKindId},
                                                    {9263, "Шлем ополченца", kLevelupArmourKindId}};
struct LevelInfoFact {
    int id;
    int level;
    const char* text;
    const char* link;
    int order;
};
inline constexpr LevelInfoFact kLevelInfos[] = {
    {95860, 2, "Открыта арена: сражайтесь с другими игроками", "portal/arena", 5},
    {95861, 2, "Новые задания у старейшины", "portal/quests", 1},
    {95862, 2, "Торговцы предлагают новые вещи", "portal/shops", 3},
    {95863, 3, "Открыты кланы", "portal/clans", 1}};

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The popups of the rise: rank 2 ("Воин") makes no items available and names its page; title 2
/// ("Герой") makes two of level 2's items available; quality 4 colours reputation 1's third rank.
inline constexpr const char* kRiseRankInfoUrl = "ranks/2";
inline constexpr const char* kRiseRankTitle = "Воин";
inline constexpr int kRiseTitleId = 2;
inline constexpr int kRiseTitleItems[] = {9261, 9263};
inline constexpr int kEpicQualityId = 4;
inline constexpr const char* kEpicQualityColour = "#A335EE";

}  // namespace qm::devcontent
