/*
 * Turns the loosely typed fields of an event info into a plain record, and merges later infos into
 * it. The constructor and apply() both read through infoField(), which yields null for an absent
 * field, so a partial update leaves the other values as they were. The template and counter
 * lookups go to World by id on each call and store nothing.
 */
#include "modules/service/events/ActiveEventVO.h"

#include <boost/optional.hpp>

#include "records/AmfContainers.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kInfoId = 0;
constexpr PropertyBag::Field kInfoActive = 1;
constexpr PropertyBag::Field kInfoFinishTime = 2;
constexpr PropertyBag::Field kInfoAttrs = 3;

/// The field when the info carries it; a field of another type counts as absent.
template <class T>
const T* infoField(const EventInfo& info, PropertyBag::Field field) {
    if (!info.m_fields.count(field)) return nullptr;
    try {
        // A field may be stored as an optional or as the bare type, so the optional is tried first
        // and the bare type after a failed cast. An empty optional counts as absent. The pointer
        // returned leads into info and must not outlive it.
        const auto& value = info.m_fields.get<boost::optional<T>>(field);
        return value ? &*value : nullptr;
    } catch (const boost::bad_any_cast&) {
        try {
            return &info.m_fields.get<T>(field);
        } catch (const boost::bad_any_cast&) {
            return nullptr;
        }
    }
}

int infoId(const EventInfo& info) {
    const int* id = infoField<int>(info, kInfoId);
    return id ? *id : 0;
}

}  // namespace

ActiveEventVO::ActiveEventVO(const EventInfo& info) : m_id(infoId(info)) {
    if (const auto* attrs = infoField<AmfMap<int>>(info, kInfoAttrs)) m_attrs = Attrs(attrs->begin(), attrs->end());
    if (const bool* active = infoField<bool>(info, kInfoActive)) m_active = *active;
    if (const double* finish = infoField<double>(info, kInfoFinishTime)) m_finishTime = *finish;
}

// Attributes are replaced as a whole, not merged: a name missing from the new map reads as 0
// afterwards. An info without an id sets the id to 0.
void ActiveEventVO::apply(const EventInfo& info) {
    setId(infoId(info));
    if (const auto* attrs = infoField<AmfMap<int>>(info, kInfoAttrs)) setAttrs(Attrs(attrs->begin(), attrs->end()));
    if (const bool* active = infoField<bool>(info, kInfoActive)) setActive(*active);
    if (const double* finish = infoField<double>(info, kInfoFinishTime)) setFinishTime(*finish);
}

int ActiveEventVO::getAttr(const std::string& name) const {
    auto it = m_attrs.find(name);
    return it == m_attrs.end() ? 0 : it->second;
}

const Event* ActiveEventVO::getTemplate() const {
    World* world = World::getInstance();
    return world ? world->getEvent(m_id) : nullptr;
}

bool ActiveEventVO::hasNoCounters() const {
    World* world = World::getInstance();
    // Without a World the answer is true, the same as for an event with no counters listed.
    return !world || world->getEventCounters(m_id).empty();
}
