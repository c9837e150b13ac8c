#pragma once
// Facts of the player's dragon that the generator writes and the double hands out: the starting
// dragon's bot template, its health, the price of renaming it and the summon condition's reason.

#include <string>

namespace qm::devcontent {

/// The starting dragon's bot template ("botTpls"): its title is the dragon's default name and
/// its "avatar" a served picture, a disc of one colour.
constexpr int kStartDragonBotTplId = 7001;
constexpr const char* kStartDragonTitle = "Огненный дракончик";
constexpr int kStartDragonLevel = 1;
/// The starting dragon's "maxHp"; the double sends it at full health.
constexpr int kStartDragonMaxHp = 120;
/// The disc's colour of the avatar.
constexpr unsigned char kStartDragonAvatarRgb[3] = {214, 88, 36};
/// The path of a dragon template's avatar.
inline std::string dragonAvatarPath(int botTplId) { return "images/dragons/" + std::to_string(botTplId) + ".png"; }

/// "dragonSettings" field 1: the reals a rename costs after the first, free naming.
constexpr int kDragonRenamePrice = 3;
/// The dragon's name, in UTF-16 code units.
constexpr int kDragonNickMinUnits = 3;
constexpr int kDragonNickMaxUnits = 20;

/// "dragonSettings" "summonCond": a character without a dragon cannot summon it, with this
/// reason.
constexpr const char* kNoDragonSummonText = "У вас нет дракона";

}  // namespace qm::devcontent
