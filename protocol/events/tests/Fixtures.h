#pragma once
// Helpers for the field fixtures: AMF builders and typed field expectations.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/core/demangle.hpp>
#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/props/PropertyBag.h"

namespace qm::test {

inline core::Amf O(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

inline core::Amf A(std::initializer_list<core::Amf> elements) {
    return core::Amf(std::vector<core::Amf>(elements));
}

inline core::Amf Null() {
    return core::Amf(core::AmfKind::Null);
}

/// One field of a fixture: the member sent and what must be stored for it.
struct Field {
    std::uint8_t index;
    std::string key;
    core::Amf input;
    const std::type_info* type;
    std::function<void(const core::FieldValue&)> check;
};

/// The field must hold exactly T, equal to expected.
template <class T>
Field F(std::uint8_t index, const char* key, core::Amf input, T expected) {
    return Field{index, key, std::move(input), &typeid(T), [expected, index](const core::FieldValue& stored) {
                     const T* value = core::fieldCast<T>(&stored);
                     ASSERT_NE(value, nullptr) << "field " << int(index) << " holds "
                                               << boost::core::demangle(stored.type().name());
                     EXPECT_TRUE(*value == expected) << "field " << int(index);
                 }};
}

/// The field must hold exactly T; more checks its value.
template <class T>
Field R(std::uint8_t index, const char* key, core::Amf input, std::function<void(const T&)> more = {}) {
    return Field{index, key, std::move(input), &typeid(T), [more, index](const core::FieldValue& stored) {
                     const T* value = core::fieldCast<T>(&stored);
                     ASSERT_NE(value, nullptr)
                         << "field " << int(index) << " holds " << boost::core::demangle(stored.type().name())
                         << ", expected " << boost::core::demangle(typeid(T).name());
                     if (more) more(*value);
                 }};
}

/// The object carrying every field's member (plus the given extra members).
inline core::Amf objectOf(const std::vector<Field>& fields,
                          core::Amf base = core::Amf(core::AmfKind::Array)) {
    for (const Field& field : fields) base[field.key] = field.input;
    return base;
}

/// The bag must hold exactly the fixture's fields, each with its type and value.
inline void expectFields(const PropertyBag& bag, const std::vector<Field>& fields) {
    EXPECT_EQ(bag.size(), fields.size());
    for (const Field& field : fields) {
        SCOPED_TRACE("field " + std::to_string(field.index) + " \"" + field.key + "\"");
        auto it = bag.find(field.index);
        ASSERT_NE(it, bag.end());
        field.check(it->second);
    }
}

}  // namespace qm::test
