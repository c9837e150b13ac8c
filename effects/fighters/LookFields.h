#pragma once
// The fields of the static "looks" and "lookGroups" records that the fighters read.

#include "core/props/PropertyBag.h"

namespace FighterLookFields {
constexpr PropertyBag::Field kLookGroupId = 4;  // "looks" "lookGroupId"
constexpr PropertyBag::Field kSkin = 8;         // "looks" "skin"
constexpr PropertyBag::Field kLayer = 4;        // "lookGroups" "layer"
constexpr PropertyBag::Field kPainted = 5;      // "lookGroups" "painted"
constexpr PropertyBag::Field kTinted = 6;       // "lookGroups" "tinted"
}  // namespace FighterLookFields
