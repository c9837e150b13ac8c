#pragma once
// One quest task of the player with its goals. The task record is the "taskInfo" field bag:
// 0 "taskId" int; 1 "finish", 2 "finished" optional bool; 3 "assignTime", 4 "expireTime"
// optional double; 5 "notActual" optional bool; 6 "goals" optional AmfLongMap<GoalData>.

#include <map>

#include "user/GoalVO.h"
#include "world/WorldTableStores.h"

struct Task;

class TaskVO {
public:
    using Goals = std::map<int, GoalVO>;

    TaskVO() = default;
    /// Builds the task from its record (not new).
    explicit TaskVO(const PropertyBag& record);

    /// Reads the record again: present fields are taken over, goals are added or updated; a
    /// finished task drops its followed goal and its flags, an open one becomes new with asNew.
    void update(const PropertyBag& record, bool asNew);
    /// Takes one goal record (adds the goal when the task lacks it).
    void updateGoal(const PropertyBag& goalRecord);
    GoalVO* findGoal(int goalId);
    const GoalVO* findGoal(int goalId) const;
    /// The goal to pursue first: the unreached goal with a template that is available here and
    /// highlights something, of the smallest "order" (the first of equal orders); 0 when none.
    int getFirstGoalId() const;
    /// Every goal is reached (true for a task without goals).
    bool areAllGoalsReached() const;

    virtual int getTaskId() const { return m_taskId; }
    virtual void setTaskId(int value) { m_taskId = value; }
    virtual bool isFinish() const { return m_finish; }
    virtual void setFinish(bool value) { m_finish = value; }
    virtual bool isFinished() const { return m_finished; }
    virtual void setFinished(bool value) { m_finished = value; }
    virtual double getAssignTime() const { return m_assignTime; }
    virtual void setAssignTime(double value) { m_assignTime = value; }
    virtual double getExpireTime() const { return m_expireTime; }
    virtual void setExpireTime(double value) { m_expireTime = value; }
    virtual bool isNotActual() const { return m_notActual; }
    virtual void setNotActual(bool value) { m_notActual = value; }
    virtual bool isViewed() const { return m_viewed; }
    virtual void setViewed(bool value) { m_viewed = value; }
    virtual bool isFinishSeen() const { return m_finishSeen; }
    virtual void setFinishSeen(bool value) { m_finishSeen = value; }
    virtual bool isNew() const { return m_isNew; }
    virtual void setNew(bool value) { m_isNew = value; }
    virtual int getFollowedGoalId() const { return m_followedGoalId; }
    virtual void setFollowedGoalId(int value) { m_followedGoalId = value; }
    virtual int getGoalsUpdated() const { return m_goalsUpdated; }
    virtual void setGoalsUpdated(int value) { m_goalsUpdated = value; }
    /// The task's record; read again by the task's id once a table was stored since.
    virtual const Task* getTemplate() const;
    virtual void setTemplate(const Task* value);
    virtual const Goals& getGoals() const { return m_goals; }
    virtual void setGoals(const Goals& value) { m_goals = value; }

private:
    int m_taskId = 0;
    bool m_finish = false;    // every goal done; the task can be handed in
    bool m_finished = false;  // the task is closed
    double m_assignTime = 0.0;
    double m_expireTime = 0.0;
    bool m_notActual = false;
    bool m_viewed = false;
    bool m_finishSeen = false;
    bool m_isNew = false;
    int m_followedGoalId = 0;          // the target goal; 0 for none
    int m_goalsUpdated = 0;            // 1 when a goal changed since the quest windows looked
    WorldTables::HeldRecord<Task> m_template;
    Goals m_goals;
};
