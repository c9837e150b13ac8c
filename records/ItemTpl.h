#pragma once
// Item templates of "itemTpls" and the enchant slot groups of "enchantSlotGroups" (field bags).

#include "records/FieldReaders.h"

/// An item template (field 1 "title").
struct ItemTpl : records::BagRecord {};
/// A group of enchant slots (0 "id", 1 "title", 2 "slots").
struct EnchantSlotGroup : records::BagRecord {};
