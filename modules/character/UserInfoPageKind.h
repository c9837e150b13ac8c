#pragma once
// The kinds of page a character panel shows, shared by the panels and their pages.

namespace UserInfoPageKind {
constexpr int kHero = 1;
constexpr int kDragon = 2;
constexpr int kNoDragon = 3;
constexpr int kMounts = 4;
constexpr int kNoMounts = 5;
constexpr int kDragonform = 6;
constexpr int kGifts = 7;
constexpr int kAchievements = 8;
}  // namespace UserInfoPageKind
