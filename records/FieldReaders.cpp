#include "records/FieldReaders.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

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

namespace {

/// A field table's rows in key order (rows of one key in row order), with their keys.
struct SortedRows {
    std::vector<std::uint32_t> rows;
    std::vector<std::string_view> keys;
    /// keyPrefix of each key.
    std::vector<std::uint64_t> prefixes;
};

/// The first eight bytes of a key (zeros past its end) as a big-endian number: two keys whose
/// prefixes differ are in the order of their prefixes; equal prefixes need the whole keys.
inline std::uint64_t keyPrefix(const char* key, std::size_t length) noexcept {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, key, length < 8 ? length : 8);
    return __builtin_bswap64(bytes);
}

/// keyPrefix of a member's key. A string's buffer holds at least eight bytes (a short string's
/// own buffer, or a heap block of more than fifteen): one eight-byte read, the bytes past the end
/// masked off, instead of a copy of as many bytes as the key has.
inline std::uint64_t keyPrefix(const std::string& key) noexcept {
    const std::size_t length = key.size();
    if (key.capacity() < 7) return keyPrefix(key.data(), length);
    std::uint64_t bytes;
    std::memcpy(&bytes, key.data(), 8);
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the key's first byte is the lowest");
    if (length < 8) bytes &= (std::uint64_t{1} << (8 * length)) - 1;
    return __builtin_bswap64(bytes);
}

/// The sorted rows of a static field table: built once per table, then found through a small
/// per-thread cache without a lock.
const SortedRows& sortedRows(const FieldSpec* fields, std::size_t count) {
    struct Slot {
        const FieldSpec* fields;
        std::size_t count;
        const SortedRows* sorted;
    };
    thread_local Slot cache[64] = {};
    Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(fields) / alignof(FieldSpec)) % 64];
    if (slot.fields == fields && slot.count == count) return *slot.sorted;

    static std::mutex mutex;
    // Never destroyed: readers may run while the program's statics are torn down.
    static auto* tables =
        new std::map<std::pair<const FieldSpec*, std::size_t>, std::unique_ptr<SortedRows>>();
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<SortedRows>& sorted = (*tables)[{fields, count}];
    if (!sorted) {
        sorted = std::make_unique<SortedRows>();
        sorted->rows.resize(count);
        for (std::size_t i = 0; i < count; ++i) sorted->rows[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(sorted->rows.begin(), sorted->rows.end(),
                         [fields](std::uint32_t a, std::uint32_t b) {
                             return std::string_view(fields[a].key) < std::string_view(fields[b].key);
                         });
        sorted->keys.reserve(count);
        sorted->prefixes.reserve(count);
        for (const std::uint32_t row : sorted->rows) {
            sorted->keys.emplace_back(fields[row].key);
            sorted->prefixes.push_back(keyPrefix(sorted->keys.back().data(), sorted->keys.back().size()));
        }
    }
    slot = Slot{fields, count, sorted.get()};
    return *sorted;
}

}  // namespace

void readFields(PropertyBag& bag, const core::Amf& source, const FieldSpec* fields, std::size_t count) {
    // A source without members stores nothing.
    const core::AmfMembers& members = source.members();
    if (members.empty() || count == 0) return;
    const SortedRows& sorted = sortedRows(fields, count);

    // The member of each row the source carries, marked in a bit set (a field list longer than
    // the one-byte field numbers reach takes its room on the heap).
    constexpr std::size_t kStackRows = 256;
    const core::Amf* stackMembers[kStackRows];
    std::uint64_t stackMarks[kStackRows / 64];
    std::vector<const core::Amf*> heapMembers;
    std::vector<std::uint64_t> heapMarks;
    const core::Amf** byRow = stackMembers;
    std::uint64_t* marks = stackMarks;
    const std::size_t words = (count + 63) / 64;
    if (count > kStackRows) {
        heapMembers.resize(count);
        heapMarks.resize(words);
        byRow = heapMembers.data();
        marks = heapMarks.data();
    }
    std::fill(marks, marks + words, std::uint64_t{0});
    std::size_t found = 0;
    // Each row is found at most once.
    const auto hit = [&](std::uint32_t row, const core::Amf& member) {
        byRow[row] = &member;
        marks[row / 64] |= std::uint64_t{1} << (row % 64);
        ++found;
    };
    if (members.size() > 8 * count) {
        // Few fields among many members: look each field up.
        for (std::size_t i = 0; i < count; ++i) {
            const auto member = members.find(sorted.keys[i]);
            if (member != members.end()) hit(sorted.rows[i], member->second);
        }
    } else {
        // Both sides are in key order: one pass over each, the rows compared by key prefix first.
        const std::uint64_t* prefixes = sorted.prefixes.data();
        std::size_t row = 0;
        // Each member lives in a node of its own: a node a few ahead is fetched while this one is
        // compared.
        constexpr int kFetchAhead = 4;
        auto ahead = members.begin();
        for (int i = 0; i < kFetchAhead && ahead != members.end(); ++i) ++ahead;
        for (auto member = members.begin(); member != members.end() && row < count; ++member) {
            if (ahead != members.end()) {
                __builtin_prefetch(&*ahead);
                ++ahead;
            }
            const std::string& key = member->first;
            const std::uint64_t prefix = keyPrefix(key);
            while (row < count && prefixes[row] < prefix) ++row;
            // Rows of the same prefix: below, equal (one or more rows of the key) or above.
            for (; row < count && prefixes[row] == prefix; ++row) {
                const std::string_view rowKey = sorted.keys[row];
                const int order = core::amfKeyOrder(rowKey.data(), rowKey.size(), key.data(), key.size());
                if (order > 0) break;
                if (order == 0) hit(sorted.rows[row], member->second);
            }
        }
    }
    if (found == 0) return;

    // Row order, as the rows are listed: of two rows of one index the first present one wins.
    bag.reserve(bag.size() + found);
    for (std::size_t word = 0; word < words; ++word) {
        for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
            const std::size_t row = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            const FieldSpec& spec = fields[row];
            spec.read(bag, *byRow[row], spec.index, nullptr);
        }
    }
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

void storeField(PropertyBag& bag, std::uint8_t index, core::FieldValue&& value) {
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
        storeField(b, i, core::FieldValue(HtmlColor(Utils::parseAmfColor(*member))));
}

}  // namespace records
