#pragma once
// Uses of the game tier's templates that most of its test files instantiate: the bus parameters,
// AMF value vectors and the readers of the tables the fixtures store most. Only the game tier's
// tests' precompiled header includes this file (see tests/support/CommonInstances.h). Nothing calls it.

#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/CommonInstances.h"
#include "data/TableReaders.h"
#include "world/World.h"

namespace qm::test::instances {

/// Both readers of an id-keyed table of T records.
template <class T>
void readLongTable(const core::Amf& value) {
    (void)readAmfLongMap<T>(value);
    (void)readAmfLongMap<T>(core::Amf(value));
}

inline void instantiateGame() {
    core::Amf value;
    std::vector<core::Amf> values{value};
    values.push_back(value);
    values.push_back(core::Amf());
    values.emplace_back(value);
    (void)readAmfMap<int>(value);
    (void)readAmfMap<AmfMap<int>>(value);
    (void)readAmfMap<AmfMap<int>>(core::Amf(value));
    readLongTable<ItemTpl>(value);
    readLongTable<ItemKind>(value);
    readLongTable<ItemType>(value);
    readLongTable<ItemSubType>(value);
    readLongTable<Quality>(value);
    readLongTable<Slot>(value);
    readLongTable<Area>(value);
    readLongTable<AreaLink>(value);
    readLongTable<BotTpl>(value);
    readLongTable<NpcItem>(value);
}

}  // namespace qm::test::instances
