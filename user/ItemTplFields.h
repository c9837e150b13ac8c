#pragma once
// Reads of item template fields that the player's model asks (flags and numbers alike: a field
// may hold an int, a bool or a double).

#include <cstdint>

#include <boost/any.hpp>

#include "core/props/PropertyBag.h"
#include "core/utils/ServerNumbers.h"

namespace ItemTplField {

constexpr std::uint8_t kId = 0;
constexpr std::uint8_t kNoParty = 2;
constexpr std::uint8_t kNoAssault = 3;
constexpr std::uint8_t kKindId = 15;
constexpr std::uint8_t kMorok = 19;
constexpr std::uint8_t kNoWeight = 20;
constexpr std::uint8_t kToBelt = 40;
constexpr std::uint8_t kWeight = 45;
constexpr std::uint8_t kSlotId = 46;
constexpr std::uint8_t kTrend = 47;
constexpr std::uint8_t kMountId = 50;
constexpr std::uint8_t kPackItemTplId = 63;
constexpr std::uint8_t kBuffGroupId = 69;

/// The field as an int (a flag gives 1 or 0, a double is truncated); 0 when absent.
inline int intOf(const PropertyBag& fields, std::uint8_t index) {
    auto it = fields.find(index);
    if (it == fields.end()) return 0;
    if (const int* value = core::fieldCast<int>(&it->second)) return *value;
    if (const bool* flag = core::fieldCast<bool>(&it->second)) return *flag ? 1 : 0;
    if (const double* number = core::fieldCast<double>(&it->second)) return Utils::serverInt(*number);
    return 0;
}

}  // namespace ItemTplField
