#pragma once
// Item templates of "itemTpls" and the enchant slot groups of "enchantSlotGroups" (field bags).

#include "records/FieldReaders.h"

/// An item template (field 1 "title").
struct ItemTpl : records::BagRecord {
    ItemTpl() = default;
    /// Reads nothing yet: its field list comes with the record's own reader.
    explicit ItemTpl(const core::Amf&) {}
};
/// A group of enchant slots (0 "id", 1 "title", 2 "slots").
struct EnchantSlotGroup : records::BagRecord {
    EnchantSlotGroup() = default;
    /// Reads nothing yet: its field list comes with the record's own reader.
    explicit EnchantSlotGroup(const core::Amf&) {}
};
