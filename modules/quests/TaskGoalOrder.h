#pragma once
// The order in which a task's goals are listed: mandatory goals before optional ones, then by
// "order", then by id. Goals without a template never go first.

#include "data/LevelToVipBuffGroupRecords.h"
#include "user/GoalVO.h"

namespace TaskGoalFields {
constexpr PropertyBag::Field kId = 0;
constexpr PropertyBag::Field kOrder = 1;
constexpr PropertyBag::Field kTaskId = 2;
constexpr PropertyBag::Field kAreaId = 3;
constexpr PropertyBag::Field kDescription = 5;
constexpr PropertyBag::Field kCounterHint = 6;
constexpr PropertyBag::Field kHint = 7;
constexpr PropertyBag::Field kHilights = 8;
constexpr PropertyBag::Field kAdditionalParams = 9;
constexpr PropertyBag::Field kOptional = 10;
constexpr PropertyBag::Field kPrice = 11;
constexpr PropertyBag::Field kMoneyType = 12;
constexpr PropertyBag::Field kNoTeleport = 13;
constexpr PropertyBag::Field kNotAvailableMobile = 14;
}  // namespace TaskGoalFields

/// True when goal a is listed before goal b; false when either lacks its template.
inline bool compareTaskGoals(const GoalVO& a, const GoalVO& b) {
    const TaskGoal* ta = a.getTemplate();
    const TaskGoal* tb = b.getTemplate();
    if (!ta || !tb) return false;
    const bool optionalA = ta->m_fields.getBool(TaskGoalFields::kOptional);
    const bool optionalB = tb->m_fields.getBool(TaskGoalFields::kOptional);
    if (optionalA != optionalB) return !optionalA;
    const int orderA = ta->m_fields.getInt(TaskGoalFields::kOrder);
    const int orderB = tb->m_fields.getInt(TaskGoalFields::kOrder);
    if (orderA != orderB) return orderA < orderB;
    return ta->m_fields.getInt(TaskGoalFields::kId) < tb->m_fields.getInt(TaskGoalFields::kId);
}
