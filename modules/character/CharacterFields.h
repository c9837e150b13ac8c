#pragma once
// Reads of optional record fields for the character pages: a missing field reads 0, "" or false.

#include <string>

#include "core/props/PropertyBag.h"

namespace CharacterFields {

inline int intOf(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) ? bag.getInt(field) : 0; }
inline bool flagOf(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) && bag.getBool(field); }
inline double timeOf(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getDouble(field) : 0.0;
}
inline std::string textOf(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}

}  // namespace CharacterFields
