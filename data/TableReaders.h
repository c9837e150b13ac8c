#pragma once
// Readers of the static data tables: one decoded table value in, a new container out. An array
// with dense elements is keyed by position; otherwise every member is read under its name
// (name-keyed) or under its name as a strict decimal id (id-keyed; other names are skipped).
// A later record under the same key replaces the earlier one whole. Readers keep no state and
// touch nothing but their argument, so they run on any thread.

#include "records/AmfContainers.h"

/// The id-keyed table of T records.
template <class T>
AmfLongMap<T> readAmfLongMap(const core::Amf& source) {
    return AmfLongMap<T>(source);
}

/// The name-keyed table of T records.
template <class T>
AmfMap<T> readAmfMap(const core::Amf& source) {
    return AmfMap<T>(source);
}
