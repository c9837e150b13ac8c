#pragma once
// Helpers that turn a row of world/StaticTables.def into its container type.

#define QM_STATIC_CONTAINER_LONG(Record) AmfLongMap<Record>
#define QM_STATIC_CONTAINER_NAMED(Record) AmfMap<Record>
#define QM_STATIC_CONTAINER_RECORD(Record) Record
/// The container type of a row (Kind LONG, NAMED or RECORD).
#define QM_STATIC_CONTAINER(Kind, Record) QM_STATIC_CONTAINER_##Kind(Record)
