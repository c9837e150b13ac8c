#pragma once
// Game event templates of "events" and their groups of "eventGroups" (plain records).

namespace core {
class Amf;
}

class Event {
public:
    Event() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit Event(const core::Amf&) {}
};
class EventGroup {
public:
    EventGroup() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit EventGroup(const core::Amf&) {}
};
