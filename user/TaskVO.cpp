// Quest tasks: reading task and goal records, and the goal to pursue first.
#include "user/TaskVO.h"

#include <boost/optional.hpp>

#include "records/MiscRecords.h"
#include "world/World.h"

namespace {

// Task record fields.
constexpr PropertyBag::Field kTaskRecTaskId = 0;
constexpr PropertyBag::Field kTaskRecFinish = 1;
constexpr PropertyBag::Field kTaskRecFinished = 2;
constexpr PropertyBag::Field kTaskRecAssignTime = 3;
constexpr PropertyBag::Field kTaskRecExpireTime = 4;
constexpr PropertyBag::Field kTaskRecNotActual = 5;
constexpr PropertyBag::Field kTaskRecGoals = 6;
constexpr PropertyBag::Field kTaskRecGoalId = 0;  // goal record "taskGoalId"

// "taskGoals" template fields.
constexpr PropertyBag::Field kGoalTplOrder = 1;
constexpr PropertyBag::Field kGoalTplHilightsField = 8;
constexpr PropertyBag::Field kGoalTplNotAvailableMobile = 14;

// The comparison with it is strict, so a goal whose order is this number or higher is never
// picked.
constexpr int kNoGoalOrder = 9999999;

template <class T>
const boost::optional<T>& optionalTaskField(const PropertyBag& record, PropertyBag::Field field) {
    return record.get<boost::optional<T>>(field);
}

}  // namespace

// The template lookup reads m_taskId, so the class has to declare m_taskId before m_template.
TaskVO::TaskVO(const PropertyBag& record)
    : m_taskId(record.getInt(kTaskRecTaskId)),
      m_template(World::getInstance()->getTask(m_taskId)) {
    update(record, false);
}

const Task* TaskVO::getTemplate() const {
    return m_template.get([this] { return World::getInstance()->getTask(m_taskId); });
}

void TaskVO::setTemplate(const Task* value) {
    m_template.hold(value);
}

void TaskVO::update(const PropertyBag& record, bool asNew) {
    // This field and the three after it keep their old value when the record lacks them.
    if (const auto& v = optionalTaskField<bool>(record, kTaskRecFinish)) m_finish = *v;
    if (const auto& v = optionalTaskField<double>(record, kTaskRecAssignTime)) m_assignTime = *v;
    if (const auto& v = optionalTaskField<double>(record, kTaskRecExpireTime)) m_expireTime = *v;
    if (const auto& v = optionalTaskField<bool>(record, kTaskRecNotActual)) m_notActual = *v;
    if (const auto& goals = optionalTaskField<AmfLongMap<GoalData>>(record, kTaskRecGoals)) {
        for (const auto& entry : *goals) {
            const PropertyBag& goalRecord = entry.second.m_fields;
            const int goalId = goalRecord.getInt(kTaskRecGoalId);
            auto it = m_goals.find(goalId);
            if (it == m_goals.end()) {
                // A goal first seen here is built from its record and does not raise
                // m_goalsUpdated, unlike in updateGoal.
                m_goals.emplace(goalId, GoalVO(goalRecord));
                continue;
            }
            it->second.update(goalRecord);
            // When the followed goal becomes reached, following ends and this entry does not raise
            // the update mark; any other change to a known goal raises it.
            if (goalId != m_followedGoalId)
                m_goalsUpdated = 1;
            else if (it->second.isReached())
                m_followedGoalId = 0;
            else
                m_goalsUpdated = 1;
        }
    }
    const auto& finished = optionalTaskField<bool>(record, kTaskRecFinished);
    // Unlike the fields above, a missing value resets this one: a record without it makes a
    // finished task unfinished again.
    m_finished = finished ? *finished : false;
    // Has to come after the goals, because it clears the marks their loop may just have set. A
    // finished task also ignores asNew.
    if (m_finished) {
        m_followedGoalId = 0;
        m_finish = false;
        m_finishSeen = false;
        m_isNew = false;
        m_goalsUpdated = 0;
    } else if (asNew) {
        m_isNew = true;
    }
}

void TaskVO::updateGoal(const PropertyBag& goalRecord) {
    const int goalId = goalRecord.getInt(kTaskRecGoalId);
    auto it = m_goals.find(goalId);
    if (it == m_goals.end())
        it = m_goals.emplace(goalId, GoalVO(goalRecord)).first;
    else
        it->second.update(goalRecord);
    // Applies to a goal just added as well: one that arrives reached while its id is followed ends
    // the following at once.
    if (goalId == m_followedGoalId && it->second.isReached())
        m_followedGoalId = 0;
    else
        m_goalsUpdated = 1;
}

GoalVO* TaskVO::findGoal(int goalId) {
    auto it = m_goals.find(goalId);
    return it == m_goals.end() ? nullptr : &it->second;
}

const GoalVO* TaskVO::findGoal(int goalId) const {
    auto it = m_goals.find(goalId);
    return it == m_goals.end() ? nullptr : &it->second;
}

// Picks the unreached goal with the lowest order among those that have highlights and are not
// barred on mobile; 0 means that none qualifies.
int TaskVO::getFirstGoalId() const {
    int firstId = 0;
    int firstOrder = kNoGoalOrder;
    for (const auto& entry : m_goals) {
        const GoalVO& goal = entry.second;
        const TaskGoal* tpl = goal.getTemplate();
        if (goal.isReached() || !tpl) continue;
        const PropertyBag& fields = tpl->m_fields;
        if (fields.getBool(kGoalTplNotAvailableMobile) || fields.getString(kGoalTplHilightsField).empty())
            continue;
        const int order = fields.getInt(kGoalTplOrder);
        // On equal orders the goal met first in the map stays: with orders 5, 2 and 2, the second
        // goal is returned.
        if (order < firstOrder) {
            firstOrder = order;
            firstId = entry.first;
        }
    }
    return firstId;
}

bool TaskVO::areAllGoalsReached() const {
    for (const auto& entry : m_goals)
        if (!entry.second.isReached()) return false;
    // A task without goals also ends here and counts as having all of them reached.
    return true;
}
