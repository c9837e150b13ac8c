#include "gui/DataOrderings.h"

#include "world/World.h"

namespace {

constexpr PropertyBag::Field kOrderingId = 0;
constexpr PropertyBag::Field kAchievementOrder = 8;
constexpr PropertyBag::Field kTaskLevel = 4;

/// Field, then "id"; false when either record is missing.
template <class Record>
bool lessByField(const Record* a, const Record* b, PropertyBag::Field field) {
    if (!a || !b) return false;
    const int fa = a->m_fields.getInt(field);
    const int fb = b->m_fields.getInt(field);
    if (fa != fb) return fa < fb;
    return a->m_fields.getInt(kOrderingId) < b->m_fields.getInt(kOrderingId);
}

}  // namespace

bool compareAchievementsByOrder(int a, int b) {
    World* world = World::getInstance();
    return world && lessByField(world->getAchievement(a), world->getAchievement(b), kAchievementOrder);
}

bool compareTasksByLevel(int a, int b) {
    World* world = World::getInstance();
    return world && lessByField(world->getTask(a), world->getTask(b), kTaskLevel);
}
