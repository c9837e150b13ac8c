#include "records/FieldReaders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/utils/Format.h"
#include "records/HtmlColor.h"

namespace records {

bool parseLongKey(const std::string& name, int& key) {
    std::size_t pos = 0;
    bool negative = false;
    if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
        negative = name[0] == '-';
        pos = 1;
    }
    if (pos == name.size()) return false;
    long long value = 0;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    for (; pos < name.size(); ++pos) {
        const char c = name[pos];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > limit) return false;
    }
    key = static_cast<int>(negative ? -value : value);
    return true;
}

void readFields(PropertyBag& bag, const core::Amf& source, const FieldSpec* fields, std::size_t count) {
    // A source without members stores nothing: skip the lookups.
    if (!source.isArray()) return;
    for (std::size_t i = 0; i < count; ++i) fields[i].read(bag, source, fields[i].index, fields[i].key);
}

const FieldSpec* findField(const FieldList& list, const char* key) {
    for (std::size_t i = 0; i < list.count; ++i)
        if (std::strcmp(list.rows[i].key, key) == 0) return &list.rows[i];
    return nullptr;
}

const core::Amf* fieldMember(const PropertyBag& bag, const core::Amf& source, std::uint8_t index,
                             const char* key) {
    if (bag.find(index) != bag.end()) return nullptr;
    return PropertyBag::presentMember(source, key);
}

void storeField(PropertyBag& bag, std::uint8_t index, boost::any&& value) {
    bag.emplace(index, std::move(value));
}

void readOptionalInt(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<int>(b, s, i, k);
}
void readOptionalDouble(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<double>(b, s, i, k);
}
void readOptionalString(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<std::string>(b, s, i, k);
}
void readOptionalBool(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<bool>(b, s, i, k);
}
void readOptionalAmf(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<core::Amf>(b, s, i, k);
}

void readIntLongMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readField<AmfLongMap<int>>(b, s, i, k);
}
void readStringLongMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readField<AmfLongMap<std::string>>(b, s, i, k);
}
void readDoubleMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readField<AmfMap<double>>(b, s, i, k);
}
void readBoolMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readField<AmfMap<bool>>(b, s, i, k);
}
void readOptionalIntLongMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfLongMap<int>>(b, s, i, k);
}
void readOptionalIntLongMapLongMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfLongMap<AmfLongMap<int>>>(b, s, i, k);
}
void readOptionalDoubleLongMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfLongMap<double>>(b, s, i, k);
}
void readOptionalStringLongMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfLongMap<std::string>>(b, s, i, k);
}
void readOptionalIntMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfMap<int>>(b, s, i, k);
}
void readOptionalDoubleMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfMap<double>>(b, s, i, k);
}
void readOptionalStringMap(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<AmfMap<std::string>>(b, s, i, k);
}

}  // namespace records

namespace records {

void readColor(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    if (const core::Amf* member = fieldMember(b, s, i, k))
        storeField(b, i, boost::any(HtmlColor(Utils::parseAmfColor(*member))));
}

}  // namespace records
