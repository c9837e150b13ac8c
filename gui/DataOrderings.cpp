/*
 * Less-than predicates for sorting achievements and tasks by key: each call looks both keys up in
 * a WidgetServices table and passes the two records to one shared comparison.
 */
#include "gui/DataOrderings.h"

#include "gui/WidgetServices.h"

namespace {

constexpr PropertyBag::Field kOrderingId = 0;
constexpr PropertyBag::Field kAchievementOrder = 8;
constexpr PropertyBag::Field kTaskLevel = 4;

/// Field, then "id"; false when either record is missing.
bool lessByField(const PropertyBag* a, const PropertyBag* b, PropertyBag::Field field) {
    if (!a || !b) return false;
    const int fa = a->getInt(field);
    const int fb = b->getInt(field);
    // Levels 3 and 5 are decided here. Two records at level 4 go on to the id, so id 7 comes
    // before id 9 whatever order they arrived in.
    if (fa != fb) return fa < fb;
    return a->getInt(kOrderingId) < b->getInt(kOrderingId);
}

}  // namespace

bool compareAchievementsByOrder(int a, int b) {
    using Table = WidgetServices::Table;
    WidgetServices& tables = WidgetServices::get();
    return lessByField(tables.getRecord(Table::Achievements, a), tables.getRecord(Table::Achievements, b),
                       kAchievementOrder);
}

bool compareTasksByLevel(int a, int b) {
    using Table = WidgetServices::Table;
    WidgetServices& tables = WidgetServices::get();
    return lessByField(tables.getRecord(Table::Tasks, a), tables.getRecord(Table::Tasks, b), kTaskLevel);
}
