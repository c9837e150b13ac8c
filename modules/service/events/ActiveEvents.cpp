/*
 * Keeps the player's running events in two maps, chosen by whether the static data lists counters
 * for them, and derives the free-assault flag from the counted ones. Both replaceAll() and
 * updateOne() finish by posting a single change event, after the maps and the flag agree. Events
 * without counters never enter the free-assault map, so they cannot affect the flag.
 */
#include "modules/service/events/ActiveEvents.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "records/GameEventRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

int playerLevel() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? user->getLevel() : 0;
}

// A bound of 0 means no limit on that side, and both bounds are inclusive: with 5 and 0, level 5
// passes and level 4 does not.
bool levelInRange(const Event& event, int level) {
    return (event.getMinLevel() == 0 || level >= event.getMinLevel()) &&
           (event.getMaxLevel() == 0 || level <= event.getMaxLevel());
}

}  // namespace

void ActiveEvents::postChanged() {
    if (Model* model = Model::getInstance()) model->post(BusEvent::kActiveEventsChanged, {});
}

void ActiveEvents::replaceAll(const AmfLongMap<EventInfo>& events) {
    m_events.clear();
    m_eventsWithoutCounters.clear();
    m_freeAssaults.clear();
    // The flag is cleared together with the entries, because updateFreeAssaults() calls the setter
    // only when the computed value differs from the stored one. With no counted events in the new
    // list nothing else would reset it.
    m_hasFreeAssaults = false;
    for (const auto& entry : events) {
        ActiveEventVO record(entry.second);
        // The id inside the info is the key, not the key of the incoming map, so two infos with
        // the same id leave the later one in place.
        const int id = record.getId();
        if (record.hasNoCounters()) {
            m_eventsWithoutCounters[id] = record;
        } else {
            m_events[id] = record;
            updateFreeAssaults(record, true);
        }
    }
    postChanged();
}

void ActiveEvents::updateOne(const EventInfo& info) {
    ActiveEventVO incoming(info);
    const int id = incoming.getId();
    // The id is looked up in the counted map first, then in the other. An event already held stays
    // in its map; the counters are consulted only for an id found in neither.
    if (auto it = m_events.find(id); it != m_events.end()) {
        it->second.apply(info);
        if (!it->second.isActive()) {
            const ActiveEventVO record = it->second;
            // The free-assault entry is dropped along with the event, so the flag can fall when
            // the last freeing event ends.
            updateFreeAssaults(record, false);
            m_events.erase(id);
        }
    } else if (auto other = m_eventsWithoutCounters.find(id); other != m_eventsWithoutCounters.end()) {
        other->second.apply(info);
        if (!other->second.isActive()) m_eventsWithoutCounters.erase(other);
    } else if (incoming.hasNoCounters()) {
        m_eventsWithoutCounters[id] = incoming;
    } else {
        m_events[id] = incoming;
        updateFreeAssaults(incoming, true);
    }
    postChanged();
}

void ActiveEvents::updateFreeAssaults(const ActiveEventVO& record, bool add) {
    World* world = World::getInstance();
    const Event* event = world ? world->getEvent(record.getId()) : nullptr;
    // With no template the entries and the flag are left as they are.
    if (!event) return;
    if (add) {
        // Only an event whose range holds the player's level now frees attacks.
        if (!levelInRange(*event, playerLevel())) return;
        m_freeAssaults[record.getId()] = event->getFreeAssaults();
    } else {
        // An ended event loses its entry whatever the player's level has become.
        m_freeAssaults.erase(record.getId());
    }
    // Entries may hold false for events that are in range but free nothing, so the map being
    // non-empty is not enough. With {3: false, 8: true} the flag is true, and removing 8 turns it
    // off.
    const bool flag = std::any_of(m_freeAssaults.begin(), m_freeAssaults.end(),
                                  [](const std::pair<const int, bool>& entry) { return entry.second; });
    if (flag != hasFreeAssaults()) setHasFreeAssaults(flag);
}

const ActiveEventVO* ActiveEvents::find(int id) const {
    auto it = m_events.find(id);
    return it == m_events.end() ? nullptr : &it->second;
}

const ActiveEventVO* ActiveEvents::findWithoutCounters(int id) const {
    auto it = m_eventsWithoutCounters.find(id);
    return it == m_eventsWithoutCounters.end() ? nullptr : &it->second;
}

bool ActiveEvents::hasFreeAssaultsForLevel(int level) const {
    for (const auto& entry : m_freeAssaults) {
        if (!entry.second) continue;
        const ActiveEventVO* record = find(entry.first);
        if (!record) continue;
        const Event* event = record->getTemplate();
        // The range is tested again for the level passed in, which may differ from the player's
        // level when the entry was added.
        if (event && levelInRange(*event, level)) return true;
    }
    return false;
}

std::vector<ActiveEventVO> ActiveEvents::sortedByFinishTime() const {
    std::vector<ActiveEventVO> out;
    out.reserve(m_events.size());
    for (const auto& entry : m_events) out.push_back(entry.second);
    // The map yields ascending ids and the sort is stable, so events with equal finish times stay
    // in id order.
    std::stable_sort(out.begin(), out.end(), [](const ActiveEventVO& a, const ActiveEventVO& b) {
        return a.getFinishTime() < b.getFinishTime();
    });
    return out;
}
