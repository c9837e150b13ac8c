#pragma once
// The fields of the static records that the fighters read ("looks", "lookGroups", "itemTpls",
// "botTpls", "skeletons", "settings", "dragonformSettings", "skinTints").

#include "core/props/PropertyBag.h"

namespace FighterLookFields {
constexpr PropertyBag::Field kLookId = 0;       // "looks" "id"
constexpr PropertyBag::Field kSwfMobile = 3;    // "looks" "swfMobile"
constexpr PropertyBag::Field kLookGroupId = 4;  // "looks" "lookGroupId"
constexpr PropertyBag::Field kSkin = 8;         // "looks" "skin"
constexpr PropertyBag::Field kLayer = 4;        // "lookGroups" "layer"
constexpr PropertyBag::Field kPainted = 5;      // "lookGroups" "painted"
constexpr PropertyBag::Field kTinted = 6;       // "lookGroups" "tinted"
}  // namespace FighterLookFields

namespace FighterBodyFields {
constexpr PropertyBag::Field kWeaponType = 44;       // "itemTpls" "weaponType"
constexpr PropertyBag::Field kPack = 58;             // "itemTpls" "pack"
constexpr PropertyBag::Field kFPack = 59;            // "itemTpls" "fPack"
constexpr PropertyBag::Field kPackMobile = 60;       // "itemTpls" "packMobile"
constexpr PropertyBag::Field kFPackMobile = 61;      // "itemTpls" "fPackMobile"
constexpr PropertyBag::Field kHelmHair = 66;         // "itemTpls" "helmHair"
constexpr PropertyBag::Field kFightSwfMobile = 6;    // "botTpls" "fightSwfMobile"
constexpr PropertyBag::Field kSkeletonGender = 0;    // "skeletons" "gender"
constexpr PropertyBag::Field kSkeletonType = 1;      // "skeletons" "type"
constexpr PropertyBag::Field kFileAndroid = 2;       // "skeletons" "fileAndroid"
constexpr PropertyBag::Field kHairLookGroupId = 17;  // "settings" "hairLookGroupId"
constexpr PropertyBag::Field kWeaponSlotMask = 2;    // "dragonformSettings" "weaponSlotMask"
constexpr PropertyBag::Field kTintColor = 1;         // "skinTints" "color" (HtmlColor)
}  // namespace FighterBodyFields
