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
// Both id-keyed readers of every id-keyed table of world/StaticTables.def are compiled once, in
// data/StaticTableParsers.cpp: the declarations at the end of this file have every other file
// call those copies.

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

/// The id-keyed table of T records.
template <class T>
AmfLongMap<T> readAmfLongMap(const core::Amf& source) {
    core::AmfArenaScope arena;
    return AmfLongMap<T>(source);
}
template <class T>
AmfLongMap<T> readAmfLongMap(core::Amf&& source) {
    core::AmfArenaScope arena;
    return AmfLongMap<T>(std::move(source));
}

/// The name-keyed table of T records.
template <class T>
AmfMap<T> readAmfMap(const core::Amf& source) {
    core::AmfArenaScope arena;
    return AmfMap<T>(source);
}
template <class T>
AmfMap<T> readAmfMap(core::Amf&& source) {
    core::AmfArenaScope arena;
    return AmfMap<T>(std::move(source));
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
