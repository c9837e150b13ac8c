/*
 * Gives the events tests one place to put a world together. The store methods turn short rows into
 * AMF objects, build records from them and hand the tables to World, while info() and list() build
 * the running events that model() takes. The clock and the URL opener are global hooks that read
 * and write members of the fixture, so a test moves time by changing now, and TearDown has to
 * unhook both before the fixture is gone.
 */
#pragma once
// The events tests' fixture: the user model with the main screen (its alerts captured), the GUI
// atlas, a settable server clock, the URL opener recorded, a bus recorder, and the static tables
// a case stores emptied again afterwards.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "modules/service/events/ActiveEvents.h"
#include "records/GameEventRecords.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

class EventsTest : public UserModelFixture, protected StoredTables {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        loadTestAtlas();
        // The clock reads now at every call, so a changed value counts at once.
        Utils::setServerTimeFunction([this] { return now; });
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        data().m_level = 10;
        // Only the ids listed here are recorded; a case that counts another event has to add it.
        events = std::make_unique<BusRecorder>(std::initializer_list<int>{
            BusEvent::kActiveEventsChanged, BusEvent::kEventsInfo, BusEvent::kEventUpdated,
            BusEvent::kEventPanelToggled, BusEvent::kOpenModule, BusEvent::kEventFollowTarget});
    }
    void TearDown() override {
        events.reset();
        data().m_activeEvents = ActiveEvents();
        data().m_clan.clear();
        data().m_tasks.clear();
        data().m_areaId = 0;
        data().m_eventFollowTarget = 0;
        resetStoredTables();
        // Both hooks hold this; left in place they would reach into a destroyed fixture.
        Platform::setUrlOpener(nullptr);
        Utils::setServerTimeFunction(nullptr);
        UserModelFixture::TearDown();
    }

    /// "events" records: id, title, level range, free assaults, calendar areas.
    struct EventRow {
        int id;
        const char* title;
        int minLevel, maxLevel;
        bool freeAssaults;
        std::vector<int> areas;
    };
    void storeEvents(std::initializer_list<EventRow> rows) {
        AmfLongMap<Event> table;
        for (const EventRow& row : rows) {
            core::Amf areas = object({});
            // Lists travel as objects with the keys "0", "1" and so on: {6, 3} becomes 0: 6, 1: 3.
            for (std::size_t i = 0; i < row.areas.size(); ++i) areas[std::to_string(i)] = row.areas[i];
            table[row.id] = Event(object({{"id", row.id},
                                          {"title", row.title},
                                          {"description", std::string("Описание ") + row.title},
                                          {"infoUrl", "/events/fair.html"},
                                          {"minLevel", row.minLevel},
                                          {"maxLevel", row.maxLevel},
                                          {"freeAssaults", row.freeAssaults},
                                          {"calendarAreas", areas}}));
        }
        store(&World::setEvents, std::move(table));
    }
    /// "eventCounters" records, each an AMF object.
    void storeCounters(std::initializer_list<core::Amf> rows) {
        AmfLongMap<EventCounter> table;
        // Keyed by the row's own id, so of two rows with the same id the later one wins.
        for (const core::Amf& row : rows) table[row.get("id").toInt()] = EventCounter(row);
        store(&World::setEventCounters, std::move(table));
    }
    // A field given as boost::none is left out of the record altogether, not written as false or
    // 0. Empty attrs are left out as well, unless withAttrs asks for an empty object.
    static EventInfo info(int id, boost::optional<bool> active, boost::optional<double> finish,
                          std::initializer_list<std::pair<std::string, core::Amf>> attrs = {}, bool withAttrs = false) {
        core::Amf record = object({{"id", id}});
        if (active) record["active"] = *active;
        if (finish) record["finishTime"] = *finish;
        if (withAttrs || attrs.size() > 0) record["attrs"] = object(attrs);
        return EventInfo(record);
    }
    static AmfLongMap<EventInfo> list(std::initializer_list<EventInfo> infos) {
        AmfLongMap<EventInfo> out;
        // The keys just count up from 1 and have nothing to do with the event ids, which stand
        // inside the records.
        int key = 0;
        for (const EventInfo& i : infos) out[++key] = i;
        return out;
    }
    ActiveEvents& model() { return data().m_activeEvents; }

    // Server time in seconds; finish times in the tests are given relative to it.
    double now = 1000000.0;
    std::vector<std::string> urls;
    std::unique_ptr<BusRecorder> events;
};

}  // namespace qm::test
