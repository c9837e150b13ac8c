#pragma once
// Field bag of data records and settings objects: a small hash map from a one-byte field number
// to a value of the field's exact type. A record's reader fills it once with the read* helpers;
// everything else reads it through the typed getters.
//
// Getters look the field up: an absent field gives the getter's default (a shared, never
// changed static for the reference getters); a present field that does not hold exactly the
// getter's type throws boost::bad_any_cast (no conversion between types).
//
// Types that live in higher layers (AmfMap<int> and HtmlColor of the world records) are served
// by getters that are templates defaulting to that type: they compile where the caller includes
// the type's header. Record-specific types use get<T>.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <boost/any.hpp>

namespace core {
class Amf;
}
class ExpressionTree;
struct HtmlColor;
template <class T>
class AmfMap;

class PropertyBag : public std::unordered_map<std::uint8_t, boost::any> {
public:
    using Field = std::uint8_t;

    const std::string& getString(Field field) const;
    int getInt(Field field) const;
    double getDouble(Field field) const;
    bool getBool(Field field) const;
    const ExpressionTree& getExpression(Field field) const;

    /// The field's AmfMap<int> (include "records/AmfContainers.h" to call it).
    template <class Map = AmfMap<int>>
    const Map& getIntMap(Field field) const {
        return get<Map>(field);
    }

    /// The field's colour (include "records/HtmlColor.h" to call it).
    template <class Color = HtmlColor>
    const Color& getColor(Field field) const {
        return get<Color>(field);
    }

    /// Reference to the field's value of type T; a shared default-constructed T when absent;
    /// boost::bad_any_cast when the field holds another type (or nothing).
    template <class T>
    const T& get(Field field) const {
        auto it = find(field);
        if (it == end()) {
            static const T empty{};
            return empty;
        }
        const T* value = boost::any_cast<T>(&it->second);
        if (!value) throw boost::bad_any_cast();
        return *value;
    }

    /// Stores the int under the field, replacing whatever was there.
    void setInt(Field field, const int& value);

    // ---- field reads: when the element has the member with a value (not undefined, not null),
    // ---- the converted member is stored under the field; otherwise, or when the field already
    // ---- holds a value (the first value stays), the bag is left unchanged.
    static void readInt(PropertyBag& bag, const core::Amf& element, Field field, const char* key);
    static void readDouble(PropertyBag& bag, const core::Amf& element, Field field, const char* key);
    static void readBool(PropertyBag& bag, const core::Amf& element, Field field, const char* key);
    static void readString(PropertyBag& bag, const core::Amf& element, Field field, const char* key);
    static void readExpression(PropertyBag& bag, const core::Amf& element, Field field, const char* key);
    /// A deep copy of the member.
    static void readAmf(PropertyBag& bag, const core::Amf& element, Field field, const char* key);
    /// The member read as an AmfMap<int> (include "records/AmfContainers.h" to call it).
    template <class Map = AmfMap<int>>
    static void readIntMap(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
        if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, Map(*member));
    }

    /// The member when the element has it with a value (not undefined, not null), else null.
    /// A null key: the element is the member itself (a reader that walks the members passes it).
    static const core::Amf* presentMember(const core::Amf& element, const char* key);
};
