#pragma once
// The stat blocks of metas: one block per meta with its stats and its title and description as
// the tooltip. The enchant window's stat list, the item tooltip and the item card list the metas
// of an item with them. Main thread only.

#include "core/props/PropertyBag.h"
#include "records/AmfContainers.h"

class GUIFrame;
class ItemData;
class ItemTpl;

/// The skill-frame flags of a meta block: pending dims the values (else green), met prefixes "+"
/// and draws them bold (else all red), alternate tints the rows, extra draws them in black and
/// white.
int metaBlockFlags(bool pending, bool met, bool alternate, bool extra);
/// Appends the block of one meta (pending or installed; alternate tints its rows, extra draws
/// them in black and white) at the end of the target; true when the meta has stats to show.
bool appendMetaBlock(GUIFrame& target, const ItemTpl& meta, bool pending, bool alternate, bool extra);
/// One block per existing meta of the socket map, in map order; returns the alternate flag
/// after the last block (it flips after each block added).
bool appendMetaBlocks(GUIFrame& target, const AmfMap<int>& sockets, bool pending, bool alternate, bool extra);
/// The blocks of the pending record's two sets, then of the item's "enchants" and "enchants2",
/// the shading carried from one to the next. The two ints are not read; grey is the extra flag.
void appendItemMetaBlocks(GUIFrame& target, const ItemData& item, const PropertyBag& pending, int, int, bool grey);
