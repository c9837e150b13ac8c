#pragma once
// Trade events: the other side's moves in a trade between two players.

#include "protocol/events/EventMacros.h"
#include "records/ItemRecords.h"

/// "tradeInfo": 0 "money" int; 1 "note" string; 2 "ready" bool; 3 "confirm" bool; 4 "opp" Opp.
QM_BAG_EVENT(TradeInfoEvent, 166);
/// "tradeOppItemDrop": 0 "id" string.
QM_BAG_EVENT(TradeOppItemDropEvent, 168);
/// "tradeOppMoney": 0 "amount" int.
QM_BAG_EVENT(TradeOppMoneyEvent, 169);
/// "tradeOppNote": 0 "text" string.
QM_BAG_EVENT(TradeOppNoteEvent, 170);
/// "tradeOppConfirm": 0 "dummy" int.
QM_BAG_EVENT(TradeOppConfirmEvent, 171);
/// "tradeOppCancel": 0 "dummy" int.
QM_BAG_EVENT(TradeOppCancelEvent, 172);
/// "tradeClose": 0 "dummy" int.
QM_BAG_EVENT(TradeCloseEvent, 173);

/// "tradeOppItemInfo": the item the other side put up, read from the top level of the event.
class TradeOppItemInfoEvent : public BaseEvent {
public:
    static constexpr int kType = 167;
    explicit TradeOppItemInfoEvent(const core::Amf& data);
    virtual const ItemData& getItem() const { return m_item; }
    virtual void setItem(const ItemData& item) { m_item = item; }

private:
    ItemData m_item;
};
