/*
 * Turns raw AMF objects into typed events and replies. Two name indexes, one for events and one
 * for replies, are built on first use from the family tables and then only read. parseServerEvents
 * walks a collection in key order, creates each known event through the index and recurses into
 * nested "events"; createReply does a single lookup and falls back to CommonReply.
 */
#include "protocol/events/EventFactory.h"

#include <algorithm>
#include <unordered_map>

#include "protocol/events/EventRegistry.h"
#include "records/AmfContainers.h"

namespace events {
namespace {

using EntryIndex = std::unordered_map<std::string, const EventEntry*>;

// emplace keeps the first entry of a name, so a later duplicate is ignored. The index stores
// addresses of table rows, which must therefore outlive it.
void addTable(EntryIndex& index, EventTable table) {
    for (std::size_t i = 0; i < table.count; ++i) index.emplace(table.entries[i].name, &table.entries[i]);
}

const EntryIndex& eventIndex() {
    static const EntryIndex index = [] {
        EntryIndex built;
        // The order decides which family wins a shared name: fight entries come first, world
        // entries last.
        for (EventTable (*table)() : {fightEventTable, clanEventTable, tradeEventTable, partyEventTable,
                                      shipEventTable, farmEventTable, accountEventTable,
                                      notificationEventTable, moderationEventTable, worldEventTable})
            addTable(built, table());
        return built;
    }();
    return index;
}

const EntryIndex& replyIndex() {
    static const EntryIndex index = [] {
        EntryIndex built;
        addTable(built, replyTable());
        return built;
    }();
    return index;
}

}  // namespace

const EventEntry* findEvent(const std::string& name) {
    const EntryIndex& index = eventIndex();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

const EventEntry* findReply(const std::string& command) {
    const EntryIndex& index = replyIndex();
    auto it = index.find(command);
    return it == index.end() ? nullptr : it->second;
}

std::vector<EventEntry> allEvents() {
    std::vector<EventEntry> entries;
    // Copies come out in no particular order, since the index is a hash map.
    for (const auto& item : eventIndex()) entries.push_back(*item.second);
    return entries;
}

}  // namespace events

namespace {

// Calls visit(key, value) for each entry of an "events" collection in ascending key order.
template <class Visit>
void forEachEntry(const core::Amf& events, Visit&& visit) {
    // Once there are dense elements, named members are ignored.
    if (events.size() > 0) {
        int position = 0;
        for (auto it = events.elementsBegin(); it != events.elementsEnd(); ++it) visit(position++, *it);
        return;
    }
    // Members in name order are not in key order ("10" < "2"), and names such as "1" and "01"
    // give one key (the later name wins): collect first.
    std::map<int, const core::Amf*> byKey;
    // Members "10", "2" and "x" are visited as 2, then 10; "x" is skipped as no integer.
    for (auto it = events.membersBegin(); it != events.membersEnd(); ++it) {
        int key = 0;
        if (records::parseLongKey(it->first, key)) byKey[key] = &it->second;
    }
    for (const auto& entry : byKey) visit(entry.first, *entry.second);
}

BaseEventListPtr parseLevel(const core::Amf& events, double serverTime, int level) {
    auto list = std::make_shared<BaseEventList>();
    forEachEntry(events, [&](int key, const core::Amf& value) {
        std::shared_ptr<BaseEvent> event = createServerEvent(value);
        // Skipped entries leave gaps: with an unknown event at key 1 of 0 to 2, the list holds two
        // events with indexes 0 and 2. Its nested events are dropped with it.
        if (!event) return;
        event->setTime(serverTime);
        event->setIndex(key);
        // The list at level 32 is still built, but its events get no sub-events.
        if (value.hasKey("events") && level < kMaxEventNesting)
            event->setSubEvents(parseLevel(value.get("events"), serverTime, level + 1));
        list->push_back(std::move(event));
    });
    return list;
}

int nestingDepth(const core::Amf& events, int level, int limit) {
    int deepest = 0;
    forEachEntry(events, [&](int, const core::Amf& value) {
        int depth = level;
        // Stops descending past the limit: with limit 32, 40 nested levels give 33. Entries with
        // unknown names count too, unlike in parseLevel.
        if (level <= limit && deepest <= limit) {
            if (const core::Amf* nested = value.find("events"))
                depth = std::max(depth, nestingDepth(*nested, level + 1, limit));
        }
        deepest = std::max(deepest, depth);
    });
    return deepest;
}

}  // namespace

std::shared_ptr<BaseEvent> createServerEvent(const core::Amf& event) {
    const core::Amf* evt = event.find("evt");
    if (!evt) return nullptr;
    const events::EventEntry* entry = events::findEvent(evt->toString());
    if (!entry) return nullptr;
    return entry->create(event);
}

BaseEventListPtr parseServerEvents(const core::Amf& events, double serverTime) {
    return parseLevel(events, serverTime, 1);
}

std::shared_ptr<BaseEvent> createReply(const std::string& command, const core::Amf& response) {
    const events::EventEntry* entry = events::findReply(command);
    std::shared_ptr<BaseEvent> reply =
        entry ? entry->create(response) : std::make_shared<CommonReply>(response);
    // Replaces whatever "evt" the response carried; getData still shows the original.
    reply->m_evt = command;
    return reply;
}

int eventNestingDepth(const core::Amf& events, int limit) {
    return nestingDepth(events, 1, limit);
}
