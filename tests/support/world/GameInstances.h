#pragma once
// Uses of the game tier's templates that most of its test files instantiate: the bus parameters,
// AMF value vectors and the name-keyed readers the fixtures use most (the id-keyed readers of the
// static tables are compiled once in the data layer, see data/TableReaders.h). Only the game tier's
// tests' precompiled header includes this file (see tests/support/CommonInstances.h). Nothing calls it.

#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/CommonInstances.h"
#include "data/TableReaders.h"
#include "world/World.h"

namespace qm::test::instances {

inline void instantiateGame() {
    core::Amf value;
    std::vector<core::Amf> values{value};
    values.push_back(value);
    values.push_back(core::Amf());
    values.emplace_back(value);
    (void)readAmfMap<int>(value);
    (void)readAmfMap<AmfMap<int>>(value);
    (void)readAmfMap<AmfMap<int>>(core::Amf(value));
}

}  // namespace qm::test::instances
