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
    static double read(const core::Amf& value) { return value.toDouble(); }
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

}  // namespace records

/// Records keyed by integer id, iterated in ascending id.
template <class T>
class AmfLongMap : public std::map<int, T> {
public:
    AmfLongMap() = default;
    explicit AmfLongMap(const core::Amf& source) {
        if (source.size() > 0) {
            int position = 0;
            for (auto it = source.elementsBegin(); it != source.elementsEnd(); ++it)
                this->insert_or_assign(position++, records::AmfElement<T>::read(*it));
            return;
        }
        for (auto it = source.membersBegin(); it != source.membersEnd(); ++it) {
            int key = 0;
            if (!records::parseLongKey(it->first, key)) continue;
            this->insert_or_assign(key, records::AmfElement<T>::read(it->second));
        }
    }
    /// The same records; the value is left empty.
    explicit AmfLongMap(core::Amf&& source) {
        if (source.size() > 0) {
            const int count = source.size();
            for (int position = 0; position < count; ++position) {
                this->emplace_hint(this->end(), position, records::AmfElement<T>::read(source.get(position)));
                source[position] = core::Amf();
            }
        } else {
            records::readAndRelease(source, [this](const std::string& name, const core::Amf& value) {
                int key = 0;
                if (records::parseLongKey(name, key))
                    this->insert_or_assign(key, records::AmfElement<T>::read(value));
            });
        }
        source = core::Amf();
    }
};

/// Records keyed by name, iterated in byte-wise name order.
template <class T>
class AmfMap : public std::map<std::string, T> {
public:
    AmfMap() = default;
    explicit AmfMap(const core::Amf& source) {
        if (source.size() > 0) {
            int position = 0;
            for (auto it = source.elementsBegin(); it != source.elementsEnd(); ++it)
                this->insert_or_assign(std::to_string(position++), records::AmfElement<T>::read(*it));
            return;
        }
        for (auto it = source.membersBegin(); it != source.membersEnd(); ++it)
            this->insert_or_assign(it->first, records::AmfElement<T>::read(it->second));
    }
    /// The same records; the value is left empty.
    explicit AmfMap(core::Amf&& source) {
        if (source.size() > 0) {
            const int count = source.size();
            for (int position = 0; position < count; ++position) {
                this->insert_or_assign(std::to_string(position),
                                       records::AmfElement<T>::read(source.get(position)));
                source[position] = core::Amf();
            }
        } else {
            // The members come in this map's key order: each record goes last.
            records::readAndRelease(source, [this](const std::string& name, const core::Amf& value) {
                this->emplace_hint(this->end(), name, records::AmfElement<T>::read(value));
            });
        }
        source = core::Amf();
    }
};
