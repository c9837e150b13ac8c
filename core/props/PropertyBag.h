#pragma once
// Field bag of data records and settings objects: a small map from a one-byte field number to a
// value of the field's exact type (a core::FieldValue, boost::any's contract), with the interface
// of std::unordered_map<std::uint8_t, core::FieldValue> that callers use (look-up, insertion,
// erasure and iteration by field number). The fields are kept in one vector sorted by field
// number (reserved once by a record's reader), small values inside their entries: one block per
// record instead of a node per field, a bucket array and a heap block per value. The block comes
// from the thread's open arena when there is one (core::AmfArenaScope: a table reader's records
// share its slabs), else from the heap. As with a vector, inserting or erasing a field moves the
// other entries: a reference to a stored value, obtained through the getters, stays valid until
// the bag is next changed.
//
// A record's reader fills it once with the read* helpers; everything else reads it through the
// typed getters.
//
// Getters look the field up: an absent field gives the getter's default (a shared, never
// changed static for the reference getters); a present field that does not hold exactly the
// getter's type throws boost::bad_any_cast (no conversion between types).
//
// Types that live in higher layers (AmfMap<int> and HtmlColor of the world records) are served
// by getters that are templates defaulting to that type: they compile where the caller includes
// the type's header. Record-specific types use get<T>.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/amf/AmfAllocator.h"
#include "core/props/FieldValue.h"

namespace core {
class Amf;
}
class ExpressionTree;
struct HtmlColor;
template <class T>
class AmfMap;

class PropertyBag {
public:
    using Field = std::uint8_t;
    using key_type = std::uint8_t;
    using mapped_type = core::FieldValue;
    using value_type = std::pair<std::uint8_t, core::FieldValue>;
    using size_type = std::size_t;
    using iterator = std::vector<value_type, core::AmfAllocator<value_type>>::iterator;
    using const_iterator = std::vector<value_type, core::AmfAllocator<value_type>>::const_iterator;

    // ---- the map interface ---------------------------------------------------------------
    iterator begin() noexcept { return m_entries.begin(); }
    iterator end() noexcept { return m_entries.end(); }
    const_iterator begin() const noexcept { return m_entries.begin(); }
    const_iterator end() const noexcept { return m_entries.end(); }
    const_iterator cbegin() const noexcept { return m_entries.begin(); }
    const_iterator cend() const noexcept { return m_entries.end(); }
    size_type size() const noexcept { return m_entries.size(); }
    bool empty() const noexcept { return m_entries.empty(); }
    void clear() noexcept { m_entries.clear(); }
    /// Room for `count` fields without another allocation.
    void reserve(size_type count) { m_entries.reserve(count); }
    void swap(PropertyBag& other) noexcept { m_entries.swap(other.m_entries); }

    iterator find(Field field) noexcept {
        const iterator it = lowerBound(m_entries.begin(), m_entries.end(), field);
        return it != end() && it->first == field ? it : end();
    }
    const_iterator find(Field field) const noexcept {
        const const_iterator it = lowerBound(m_entries.begin(), m_entries.end(), field);
        return it != end() && it->first == field ? it : end();
    }
    size_type count(Field field) const noexcept { return find(field) != end() ? 1 : 0; }
    /// The field's value; std::out_of_range when absent.
    core::FieldValue& at(Field field);
    const core::FieldValue& at(Field field) const;
    /// The field's value, inserted empty when absent.
    core::FieldValue& operator[](Field field) {
        iterator it = lowerBound(m_entries.begin(), m_entries.end(), field);
        if (it == end() || it->first != field) it = m_entries.emplace(it, field, core::FieldValue());
        return it->second;
    }
    /// Inserts the value unless the field is present; the field's entry and whether it was made.
    template <class Value>
    std::pair<iterator, bool> emplace(Field field, Value&& value) {
        // Readers store fields in ascending order: most insertions append.
        if (m_entries.empty() || m_entries.back().first < field) {
            m_entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(field),
                                   std::forward_as_tuple(std::forward<Value>(value)));
            return {m_entries.end() - 1, true};
        }
        const iterator it = lowerBound(m_entries.begin(), m_entries.end(), field);
        if (it != end() && it->first == field) return {it, false};
        return {m_entries.emplace(it, std::piecewise_construct, std::forward_as_tuple(field),
                                  std::forward_as_tuple(std::forward<Value>(value))),
                true};
    }
    std::pair<iterator, bool> insert(value_type entry) {
        return emplace(entry.first, std::move(entry.second));
    }
    size_type erase(Field field) {
        const iterator it = find(field);
        if (it == end()) return 0;
        m_entries.erase(it);
        return 1;
    }
    iterator erase(const_iterator position) { return m_entries.erase(position); }

    // ---- typed access ------------------------------------------------------------------------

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
        const T* value = it->second.template target<T>();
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

private:
    /// The first entry whose field is not below the given one (a linear walk over few fields).
    template <class It>
    static It lowerBound(It it, It last, Field field) noexcept {
        // A field above every stored one (a reader's next field) goes last.
        if (it == last || std::prev(last)->first < field) return last;
        if (last - it > 16)
            return std::lower_bound(it, last, field,
                                    [](const value_type& entry, Field f) { return entry.first < f; });
        while (it != last && it->first < field) ++it;
        return it;
    }

    std::vector<value_type, core::AmfAllocator<value_type>> m_entries;
};
