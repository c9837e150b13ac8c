#pragma once
// Field indexes of the "houses" record and the player's house record that the chest window
// and its panels read.

#include "core/props/PropertyBag.h"

namespace HouseField {
constexpr PropertyBag::Field kTitle = 1;
constexpr PropertyBag::Field kRentPeriod = 2;
constexpr PropertyBag::Field kRentPrice = 3;
constexpr PropertyBag::Field kRentMoneyType = 4;
constexpr PropertyBag::Field kBuyPrice = 5;
constexpr PropertyBag::Field kChest = 7;
constexpr PropertyBag::Field kChestSize = 8;
constexpr PropertyBag::Field kClan = 9;
constexpr PropertyBag::Field kItemKinds = 10;
constexpr PropertyBag::Field kAvailableAlways = 12;
constexpr PropertyBag::Field kLinkShownInBoughtRoom = 13;
}  // namespace HouseField

namespace UserHouseField {
constexpr PropertyBag::Field kRent = 0;
constexpr PropertyBag::Field kBought = 1;
constexpr PropertyBag::Field kSize = 2;
}  // namespace UserHouseField

namespace ClanSettingsField {
constexpr PropertyBag::Field kMainHouseId = 15;
constexpr PropertyBag::Field kLimitsRealMoney = 24;
}  // namespace ClanSettingsField
