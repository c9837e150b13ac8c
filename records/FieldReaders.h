#pragma once
// Field readers of bag records: each stores one member of an AMF object under a one-byte field
// index with exactly one stored type. Nothing is stored when the member is missing, undefined
// or null; an index that already holds a value keeps it (the first value wins). Members of an
// unexpected kind are converted leniently (core::Amf views); records and maps built from a
// value that is not an array are empty, and the field is present.
//
// Readers are free functions (core's PropertyBag knows nothing of these types). A record type
// lists its fields once in a static table of FieldSpec rows. readFields() walks the record's
// members once against that table sorted by key (sorted once per table) and runs the readers of
// the fields the record carries, in row order; a reader then gets the member itself as its source
// and a null key (see PropertyBag::presentMember).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <boost/any.hpp>
#include <boost/optional.hpp>

#include "core/props/PropertyBag.h"
#include "records/AmfContainers.h"

namespace records {

using FieldReader = void (*)(PropertyBag& bag, const core::Amf& source, std::uint8_t index, const char* key);

/// One row of a record's field list.
struct FieldSpec {
    std::uint8_t index;
    const char* key;
    FieldReader read;
};

/// A record type's whole field list. A bag record whose reader runs a field list also offers it
/// as `static records::FieldList fieldList();`, so that its fields can be found by AMF key.
struct FieldList {
    const FieldSpec* rows = nullptr;
    std::size_t count = 0;
};
template <std::size_t N>
constexpr FieldList makeFieldList(const FieldSpec (&fields)[N]) {
    return FieldList{fields, N};
}
/// The row of the AMF key, or null.
const FieldSpec* findField(const FieldList& list, const char* key);

/// Runs, in row order, the readers of the fields whose keys the source value has as members. The
/// rows must live as long as the program (a static table): their sorted order is kept by address.
void readFields(PropertyBag& bag, const core::Amf& source, const FieldSpec* fields, std::size_t count);
template <std::size_t N>
void readFields(PropertyBag& bag, const core::Amf& source, const FieldSpec (&fields)[N]) {
    readFields(bag, source, fields, N);
}

/// The member to read, or nullptr when the source has no value under the key (not an array,
/// missing, undefined or null) or the index is already taken. A null key: the source is the
/// member itself.
const core::Amf* fieldMember(const PropertyBag& bag, const core::Amf& source, std::uint8_t index,
                             const char* key);
/// Inserts the value unless the index is taken.
void storeField(PropertyBag& bag, std::uint8_t index, core::FieldValue&& value);

/// Generic reader: stores T built by AmfElement<T> from the member.
template <class T>
void readField(PropertyBag& bag, const core::Amf& source, std::uint8_t index, const char* key) {
    if (const core::Amf* member = fieldMember(bag, source, index, key))
        storeField(bag, index, core::FieldValue(AmfElement<T>::read(*member)));
}
/// Generic optional reader: stores an engaged boost::optional<T>.
template <class T>
void readOptionalField(PropertyBag& bag, const core::Amf& source, std::uint8_t index, const char* key) {
    if (const core::Amf* member = fieldMember(bag, source, index, key))
        storeField(bag, index, core::FieldValue(boost::optional<T>(AmfElement<T>::read(*member))));
}

/// Defines `name` as the FieldReader of a T (QM_OPTIONAL_READER: of an engaged optional T).
#define QM_READER(name, T)                                                         \
    void name(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) { \
        readField<T>(b, s, i, k);                                                  \
    }
#define QM_OPTIONAL_READER(name, T)                                                \
    void name(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) { \
        readOptionalField<T>(b, s, i, k);                                          \
    }

/// A record whose fields all live in one bag (no virtual functions; copies copy the bag).
struct BagRecord {
    PropertyBag m_fields;
};

// Scalar readers: core's field reads (each index is read once per record).
inline constexpr FieldReader readInt = &PropertyBag::readInt;
inline constexpr FieldReader readDouble = &PropertyBag::readDouble;
inline constexpr FieldReader readString = &PropertyBag::readString;
inline constexpr FieldReader readBool = &PropertyBag::readBool;
inline constexpr FieldReader readAmf = &PropertyBag::readAmf;
inline constexpr FieldReader readExpression = &PropertyBag::readExpression;
/// HtmlColor: the member's text (core::Amf::toString) parsed by Utils::parseAmfColor.
void readColor(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalInt(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalDouble(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalString(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalBool(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalAmf(PropertyBag&, const core::Amf&, std::uint8_t, const char*);

// Scalar containers.
void readIntLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readStringLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
inline constexpr FieldReader readIntMap = &PropertyBag::readIntMap<AmfMap<int>>;
void readDoubleMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBoolMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalIntLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalIntLongMapLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalDoubleLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalStringLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalIntMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalDoubleMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalStringMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);

}  // namespace records
