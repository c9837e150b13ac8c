#pragma once
// The player's own side of the trade dialog. Least form: it offers items to the trade; the
// trade module completes the frame.

#include "game/script/ScriptClient.h"
#include "records/ItemRecords.h"

class GUIMyTradeFrame {
public:
    /// Offers count pieces of the item; the server answers with the trade's new state.
    int requestAddItem(const ItemData& item, int count) { return ScriptClient::tradeAddItem(item.getId(), count); }
};
