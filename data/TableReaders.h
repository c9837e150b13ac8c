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

#include <utility>

#include "core/amf/AmfAllocator.h"
#include "records/AmfContainers.h"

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
