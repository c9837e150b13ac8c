#pragma once
// The name table of server events, assembled from the tables of the event families.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "protocol/events/BaseEvent.h"

namespace events {

using EventCreator = std::shared_ptr<BaseEvent> (*)(const core::Amf& data);

/// One "evt" name with the class it builds.
struct EventEntry {
    const char* name;
    int type;
    EventCreator create;
};

template <class T>
std::shared_ptr<BaseEvent> makeEvent(const core::Amf& data) {
    return std::make_shared<T>(data);
}

/// A family's entries.
struct EventTable {
    const EventEntry* entries;
    std::size_t count;
};

template <std::size_t N>
EventTable tableOf(const EventEntry (&entries)[N]) {
    return EventTable{entries, N};
}

EventTable fightEventTable();
EventTable clanEventTable();
EventTable tradeEventTable();
EventTable partyEventTable();
EventTable shipEventTable();
EventTable farmEventTable();
EventTable accountEventTable();
EventTable notificationEventTable();
EventTable moderationEventTable();
EventTable worldEventTable();
/// Replies, keyed by command name.
EventTable replyTable();

/// The entry of an "evt" name (exact, case-sensitive), or nullptr.
const EventEntry* findEvent(const std::string& name);
/// The reply entry of a command name (exact), or nullptr.
const EventEntry* findReply(const std::string& command);
/// Every event entry (one per "evt" name).
std::vector<EventEntry> allEvents();

}  // namespace events
