#pragma once
// A client tutorial of "clientTutorials": a field bag and its module actions.

#include "records/FieldReaders.h"

struct Tutorial : records::BagRecord {
    Tutorial() = default;
    /// Reads nothing yet: its field list comes with the record's own reader.
    explicit Tutorial(const core::Amf&) {}
};
