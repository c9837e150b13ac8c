#pragma once
// Id-keyed and name-keyed record maps built from one AMF value, and the element readers they
// use. A dense array gives keys by position; otherwise every member is taken under its name
// (AmfMap) or under its name read as a strict decimal 32-bit integer (AmfLongMap; members whose
// names do not convert are skipped). Built from a value that is not needed afterwards (an rvalue),
// a map releases the value's records as it reads them (members in batches): the records reuse
// the value's memory instead of adding to it.

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "core/amf/Amf.h"

namespace records {

/// Strict decimal id: an optional single '+' or '-', then one or more ASCII digits, nothing
/// else, within the signed 32-bit range. Leading zeros are allowed.
bool parseLongKey(const std::string& name, int& key);

/// Builds one element value from an AMF value. Records and maps are built by their constructor
/// from `const core::Amf&`; the scalar kinds by the lenient views of core::Amf.
template <class T>
struct AmfElement {
    static T read(const core::Amf& value) { return T(value); }
};
template <>
struct AmfElement<int> {
    static int read(const core::Amf& value) { return value.toInt(); }
};
template <>
struct AmfElement<double> {
    static double read(const core::Amf& value) { return value.toServerDouble(); }
};
template <>
struct AmfElement<bool> {
    static bool read(const core::Amf& value) { return value.toBool(); }
};
template <>
struct AmfElement<std::string> {
    static std::string read(const core::Amf& value) { return value.toString(); }
};
template <>
struct AmfElement<core::Amf> {
    static core::Amf read(const core::Amf& value) { return value; }
};

/// Hands every member of the value to `read` in key order, erasing the members read so far in
/// batches (the rest moved down once per batch), so that their memory comes free as the reading
/// goes on.
template <class Read>
void readAndRelease(core::Amf& source, Read&& read) {
    constexpr std::size_t kBatch = 512;
    while (!source.members().empty()) {
        std::size_t taken = 0;
        for (auto it = source.membersBegin(); it != source.membersEnd() && taken < kBatch; ++it, ++taken)
            read(it->first, it->second);
        source.eraseFirstMembers(taken);
    }
}

/// Stores one element, read as a record of the map's type, under the key in the map (in place
/// of the record stored there before).
using StoreById = void (*)(void* map, int id, const core::Amf& element);
using StoreByName = void (*)(void* map, const std::string& name, const core::Amf& element);

/// The readings of both maps, by the rules above, for every record type: each hands the key and
/// the element of every record to `store`, with the map. The rvalue forms release the value as
/// they read it and leave it empty.
void readIdKeyed(const core::Amf& source, void* map, StoreById store);
void readIdKeyed(core::Amf&& source, void* map, StoreById store);
void readNameKeyed(const core::Amf& source, void* map, StoreByName store);
void readNameKeyed(core::Amf&& source, void* map, StoreByName store);

}  // namespace records

/// Records keyed by integer id, iterated in ascending id.
template <class T>
class AmfLongMap : public std::map<int, T> {
public:
    AmfLongMap() = default;
    explicit AmfLongMap(const core::Amf& source) { records::readIdKeyed(source, this, &store); }
    /// The same records; the value is left empty.
    explicit AmfLongMap(core::Amf&& source) { records::readIdKeyed(std::move(source), this, &store); }

private:
    // Keys mostly come in ascending order: the end is the first place tried.
    static void store(void* map, int id, const core::Amf& element) {
        AmfLongMap& self = *static_cast<AmfLongMap*>(map);
        self.insert_or_assign(self.end(), id, records::AmfElement<T>::read(element));
    }
};

/// Records keyed by name, iterated in byte-wise name order.
template <class T>
class AmfMap : public std::map<std::string, T> {
public:
    AmfMap() = default;
    explicit AmfMap(const core::Amf& source) { records::readNameKeyed(source, this, &store); }
    /// The same records; the value is left empty.
    explicit AmfMap(core::Amf&& source) { records::readNameKeyed(std::move(source), this, &store); }

private:
    // Members come in this map's key order: the end is the first place tried.
    static void store(void* map, const std::string& name, const core::Amf& element) {
        AmfMap& self = *static_cast<AmfMap*>(map);
        self.insert_or_assign(self.end(), name, records::AmfElement<T>::read(element));
    }
};
