#include "modules/spellbook/enchants/MetaBlocks.h"

#include "gui/GUIFrame.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

bool appendMetaBlock(GUIFrame& /*target*/, const ItemTpl& /*meta*/, bool /*pending*/, bool /*alternate*/,
                     bool /*extra*/) {
    return false;
}

bool appendMetaBlocks(GUIFrame& /*target*/, const AmfMap<int>& /*sockets*/, bool /*pending*/, bool alternate,
                      bool /*extra*/) {
    return alternate;
}

void appendItemMetaBlocks(GUIFrame& /*target*/, const ItemData& /*item*/, const PropertyBag& /*pending*/, int, int,
                          bool /*grey*/) {}
