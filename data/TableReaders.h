#pragma once
// Readers of the static data tables: one decoded table value in, a new container out. An array
// with dense elements is keyed by position; otherwise every member is read under its name
// (name-keyed) or under its name as a strict decimal id (id-keyed; other names are skipped).
// A later record under the same key replaces the earlier one whole. Readers keep no state and
// touch nothing but their argument, so they run on any thread.
//
// A table's records take their field bags and out-of-line values from an arena of the table's
// own (few large blocks instead of a heap block each, freed as the records go). Given the decoded
// table as an rvalue, a reader releases it record by record as it reads (the value is left
// empty), so that the records reuse its memory.
//
// One reading of each kind walks the table value for all record types (data/TableReaders.cpp);
// a reader adds only the store of one record of its type. Both id-keyed readers of every
// id-keyed table of world/StaticTables.def are compiled once, in data/StaticTableParsers.cpp:
// the declarations at the end of this file have every other file call those copies.

#include <string>
#include <utility>

#include "core/amf/AmfAllocator.h"
#include "data/AchievementToItemRecords.h"
#include "data/IntroVideo.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "data/SettingsRecords.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "records/BotTpl.h"
#include "records/GameEventRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/MountRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Payment.h"
#include "records/QuestRecords.h"
#include "records/ReputationRanks.h"
#include "records/Settings.h"
#include "records/SkillRecords.h"
#include "records/Tutorial.h"

namespace tableReading {

/// Reads one element as a record of the table's type and stores it under the key in the table,
/// in place of the record stored there before.
using StoreById = void (*)(void* table, int id, const core::Amf& element);
using StoreByName = void (*)(void* table, const std::string& name, const core::Amf& element);

/// The readings of every table (data/TableReaders.cpp), by the rules of AmfLongMap's and
/// AmfMap's constructors: each hands the key and the element of every record to `store`, with
/// the table. The rvalue forms release the value as they read it and leave it empty.
void readIdKeyed(const core::Amf& source, void* table, StoreById store);
void readIdKeyed(core::Amf&& source, void* table, StoreById store);
void readNameKeyed(const core::Amf& source, void* table, StoreByName store);
void readNameKeyed(core::Amf&& source, void* table, StoreByName store);

// Keys mostly come in ascending order: the end is the first place tried.
template <class T>
void storeById(void* table, int id, const core::Amf& element) {
    AmfLongMap<T>& map = *static_cast<AmfLongMap<T>*>(table);
    map.insert_or_assign(map.end(), id, records::AmfElement<T>::read(element));
}
template <class T>
void storeByName(void* table, const std::string& name, const core::Amf& element) {
    AmfMap<T>& map = *static_cast<AmfMap<T>*>(table);
    map.insert_or_assign(map.end(), name, records::AmfElement<T>::read(element));
}

}  // namespace tableReading

/// The id-keyed table of T records.
template <class T>
AmfLongMap<T> readAmfLongMap(const core::Amf& source) {
    core::AmfArenaScope arena;
    AmfLongMap<T> table;
    tableReading::readIdKeyed(source, &table, &tableReading::storeById<T>);
    return table;
}
template <class T>
AmfLongMap<T> readAmfLongMap(core::Amf&& source) {
    core::AmfArenaScope arena;
    AmfLongMap<T> table;
    tableReading::readIdKeyed(std::move(source), &table, &tableReading::storeById<T>);
    return table;
}

/// The name-keyed table of T records.
template <class T>
AmfMap<T> readAmfMap(const core::Amf& source) {
    core::AmfArenaScope arena;
    AmfMap<T> table;
    tableReading::readNameKeyed(source, &table, &tableReading::storeByName<T>);
    return table;
}
template <class T>
AmfMap<T> readAmfMap(core::Amf&& source) {
    core::AmfArenaScope arena;
    AmfMap<T> table;
    tableReading::readNameKeyed(std::move(source), &table, &tableReading::storeByName<T>);
    return table;
}

/// The readers of one row of world/StaticTables.def, declared or defined as `how` says
/// (`extern template` or `template`): both of an id-keyed table. The name-keyed readers stay
/// with their users: three name-keyed rows share one record type, and one instance each would
/// define it three times.
#define QM_TABLE_READERS_LONG(how, Record)                                  \
    how AmfLongMap<Record> readAmfLongMap<Record>(const core::Amf& source); \
    how AmfLongMap<Record> readAmfLongMap<Record>(core::Amf&& source);
#define QM_TABLE_READERS_NAMED(how, Record)
#define QM_TABLE_READERS_RECORD(how, Record)

#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    QM_TABLE_READERS_##Kind(extern template, Record)
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
