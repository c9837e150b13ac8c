#pragma once
// NPC shop offers ("npcItems", a field bag: 1 "npcId", 2 "itemTplId") and offer groups
// ("npcItemGroups", a plain record).

#include "records/FieldReaders.h"

struct NpcItem : records::BagRecord {
    enum Field : PropertyBag::Field {
        kNpcId = 1,      // "npcId", int
        kItemTplId = 2,  // "itemTplId", int
    };
};
class NpcItemGroup {};
