#pragma once
// Searches over lists and maps of records that the player's event handlers use, and the sum of
// two skill maps. Records are field bags (PropertyBag or a record holding one in m_fields).

#include <map>
#include <string>
#include <vector>

#include "records/FieldReaders.h"

namespace UserFieldAccess {

// Fields of the "settings" record and of "npcItems" offers that several sources read.
constexpr std::uint8_t kSettingsGlobalStoreNpc = 8;  // "globalStoreNpc"
constexpr std::uint8_t kOfferPrice = 3;
constexpr std::uint8_t kOfferMoneyType = 4;
constexpr std::uint8_t kOfferGroupId = 5;

/// The field bag of the item template with that id, or null.
const PropertyBag* itemTplFields(int id);

inline const PropertyBag& fieldsOf(const PropertyBag& record) {
    return record;
}
inline const PropertyBag& fieldsOf(const records::BagRecord& record) {
    return record.m_fields;
}

/// The first record whose field 2 (an int) is at least the value, or the end.
template <class Record>
typename std::vector<Record>::const_iterator findRecordFrom(const std::vector<Record>& records, int value) {
    for (auto it = records.begin(); it != records.end(); ++it)
        if (fieldsOf(*it).getInt(2) >= value) return it;
    return records.end();
}

/// The first record of the range whose field 2 (a string) equals field 2 of the given record,
/// or last.
template <class Iterator, class Record>
Iterator findRecordByName(Iterator first, Iterator last, const Record& record) {
    const std::string& name = fieldsOf(record).getString(2);
    for (; first != last; ++first)
        if (fieldsOf(*first).getString(2) == name) return first;
    return last;
}

/// The first entry whose record has field 9 set and field 2 (a string) equal to the name, or the
/// end.
template <class Key, class Record>
typename std::map<Key, Record>::const_iterator findFlaggedEntry(const std::map<Key, Record>& entries,
                                                                const std::string& name) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const PropertyBag& fields = fieldsOf(it->second);
        if (fields.getBool(9) && fields.getString(2) == name) return it;
    }
    return entries.end();
}

/// Adds each value of the second map to the first; keys missing in the first are inserted.
inline void addSkillValues(std::map<std::string, double>& total, const std::map<std::string, double>& add) {
    for (const auto& entry : add) total[entry.first] += entry.second;
}

}  // namespace UserFieldAccess
