/*
 * Reads the events of a trade between two players. Most are bag events filled from the small
 * tables below; the item put up by the other side is a full ItemData record and has its own
 * constructor. tradeEventTable connects the event names to these classes.
 */
#include "protocol/events/TradeEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

// The rows run across the line, so follow the numbers. The single-value events name things
// differently: the note is "note" at index 1 here but "text" at 0 in tradeOppNote, and "money"
// here is "amount" there.
const FieldSpec kTradeInfoEventFields[] = {
    {0, "money", readInt},    {1, "note", readString}, {2, "ready", readBool},
    {3, "confirm", readBool}, {4, "opp", readOpp},
};
const FieldSpec kTradeOppItemDropEventFields[] = {
    {0, "id", readString},
};
const FieldSpec kTradeOppMoneyEventFields[] = {
    {0, "amount", readInt},
};
const FieldSpec kTradeOppNoteEventFields[] = {
    {0, "text", readString},
};
const FieldSpec kTradeOppConfirmEventFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kTradeOppCancelEventFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kTradeCloseEventFields[] = {
    {0, "dummy", readInt},
};

}  // namespace

QM_BAG_EVENT_READER(TradeInfoEvent, kTradeInfoEventFields)
QM_BAG_EVENT_READER(TradeOppItemDropEvent, kTradeOppItemDropEventFields)
QM_BAG_EVENT_READER(TradeOppMoneyEvent, kTradeOppMoneyEventFields)
QM_BAG_EVENT_READER(TradeOppNoteEvent, kTradeOppNoteEventFields)
QM_BAG_EVENT_READER(TradeOppConfirmEvent, kTradeOppConfirmEventFields)
QM_BAG_EVENT_READER(TradeOppCancelEvent, kTradeOppCancelEventFields)
QM_BAG_EVENT_READER(TradeCloseEvent, kTradeCloseEventFields)

TradeOppItemInfoEvent::TradeOppItemInfoEvent(const core::Amf& data) : BaseEvent(data, kType) {
    // The item's fields sit beside the event's own members at the top level, so ItemData gets the
    // whole event, not a nested object.
    m_item = ItemData(data);
}

namespace events {

// The rows follow neither name nor number order: 167 comes last, after 173.
EventTable tradeEventTable() {
    static const EventEntry entries[] = {
        {"tradeInfo", TradeInfoEvent::kType, makeEvent<TradeInfoEvent>},
        {"tradeOppItemDrop", TradeOppItemDropEvent::kType, makeEvent<TradeOppItemDropEvent>},
        {"tradeOppMoney", TradeOppMoneyEvent::kType, makeEvent<TradeOppMoneyEvent>},
        {"tradeOppNote", TradeOppNoteEvent::kType, makeEvent<TradeOppNoteEvent>},
        {"tradeOppConfirm", TradeOppConfirmEvent::kType, makeEvent<TradeOppConfirmEvent>},
        {"tradeOppCancel", TradeOppCancelEvent::kType, makeEvent<TradeOppCancelEvent>},
        {"tradeClose", TradeCloseEvent::kType, makeEvent<TradeCloseEvent>},
        {"tradeOppItemInfo", TradeOppItemInfoEvent::kType, makeEvent<TradeOppItemInfoEvent>},
    };
    return tableOf(entries);
}

}  // namespace events
