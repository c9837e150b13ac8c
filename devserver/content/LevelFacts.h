#pragma once
// The level rise the double grants with --level_up_exp: the level and rank reached and the
// "levels" record's money award of that level.

namespace qm::devcontent {

inline constexpr int kRiseLevel = 2;
inline constexpr int kRiseRank = 2;
inline constexpr int kRiseLevelMoney = 150;  // "levels" record 2's "money"

}  // namespace qm::devcontent
