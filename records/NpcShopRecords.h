#pragma once
// NPC shop offers ("npcItems", a field bag: 1 "npcId", 2 "itemTplId") and offer groups
// ("npcItemGroups", a plain record).

#include "records/FieldReaders.h"

struct NpcItem : records::BagRecord {
    enum Field : PropertyBag::Field {
        kNpcId = 1,      // "npcId", int
        kItemTplId = 2,  // "itemTplId", int
    };
    NpcItem() = default;
    explicit NpcItem(const core::Amf& source) { readFromAmf(m_fields, source); }
    /// Reads the fields the offer index needs; the rest come with the record's own reader.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source) {
        PropertyBag::readInt(bag, source, kNpcId, "npcId");
        PropertyBag::readInt(bag, source, kItemTplId, "itemTplId");
    }
};
class NpcItemGroup {
public:
    NpcItemGroup() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit NpcItemGroup(const core::Amf&) {}
};
