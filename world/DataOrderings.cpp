/*
 * Orders record ids by looking both records up in the World and comparing one integer field, with
 * the "id" field breaking ties. Both comparators go through the same helper and differ only in the
 * lookup and the field index they pass.
 */
#include "world/DataOrderings.h"

#include "world/World.h"

namespace {

constexpr PropertyBag::Field kOrderingId = 0;
constexpr PropertyBag::Field kAchievementOrder = 8;
constexpr PropertyBag::Field kTaskLevel = 4;

/// Field, then "id"; false when either record is missing.
bool lessByField(const PropertyBag* a, const PropertyBag* b, PropertyBag::Field field) {
    if (!a || !b) return false;
    const int fa = a->getInt(field);
    const int fb = b->getInt(field);
    // Values 3 and 5 order by value whatever the ids; two records at 3 with ids 12 and 7 put 7
    // first.
    if (fa != fb) return fa < fb;
    return a->getInt(kOrderingId) < b->getInt(kOrderingId);
}

template <class Record>
const PropertyBag* orderingFieldsOf(const Record* record) {
    return record ? &record->m_fields : nullptr;
}

}  // namespace

bool compareAchievementsByOrder(int a, int b) {
    const World* world = World::getInstance();
    return lessByField(orderingFieldsOf(world->getAchievement(a)), orderingFieldsOf(world->getAchievement(b)),
                       kAchievementOrder);
}

bool compareTasksByLevel(int a, int b) {
    const World* world = World::getInstance();
    return lessByField(orderingFieldsOf(world->getTask(a)), orderingFieldsOf(world->getTask(b)), kTaskLevel);
}
