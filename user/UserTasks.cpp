// The player's tasks and goals, target goals, battle queues and dialog records.
#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "protocol/events/Replies.h"
#include "protocol/events/WorldEvents.h"
#include "records/QuestRecords.h"
#include "user/TutorialRequests.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kTaskRecordId = 0;              // task record "taskId"
constexpr PropertyBag::Field kGoalRecordId = 0;              // goal record "taskGoalId"
constexpr PropertyBag::Field kTasksActive = 0;               // user info "tasks" "active"
constexpr PropertyBag::Field kTasksFinished = 1;             // user info "tasks" "finished"
constexpr PropertyBag::Field kTplAutoStartFollow = 28;       // "tasks" "autoStartFollow"
constexpr PropertyBag::Field kTplQueueId = 32;               // "tasks" "queueId"
constexpr PropertyBag::Field kGoalTplTaskId = 2;             // "taskGoals" "taskId"
constexpr PropertyBag::Field kGoalTplMobileClientData = 15;  // "taskGoals" "mobileClientData"
constexpr PropertyBag::Field kDialogQuests = 1;              // NPC dialog "quests"
constexpr PropertyBag::Field kReplyQuests = 5;               // quest reply "quests"

// The kept queue entry: 0 id, 1 updated, then the queue record's fields 1 to 12 one place on.
constexpr PropertyBag::Field kQueueUpdated = 1;
// Record field n is kept at n + 1 because slot 1 holds the updated flag, so field 3 lands in slot
// 4; the id alone stays in slot 0.
constexpr PropertyBag::Field kQueueShift = 1;

// A task without a template counts as not following, so it never takes the target by itself.
bool followsAtStart(const TaskVO& task) {
    return task.getTemplate() && task.getTemplate()->m_fields.getBool(kTplAutoStartFollow);
}

// Only a positive queue id counts; zero, or a task without a template, means an ordinary task.
bool isQueueTask(const TaskVO& task) {
    return task.getTemplate() && task.getTemplate()->m_fields.getInt(kTplQueueId) > 0;
}

void postTaskChanged(int taskId) {
    Model::getInstance()->post(BusEvent::kTaskChanged, {{"taskId", taskId}});
}

// An absent optional leaves the kept slot as it was, which lets a partial record be merged over an
// older entry.
template <class T>
void copyPresent(PropertyBag& to, const PropertyBag& from, PropertyBag::Field field) {
    if (const auto& value = from.get<boost::optional<T>>(field)) to[field + kQueueShift] = *value;
}

}  // namespace

// ---- tasks ----

bool UserVO::addTask(const PropertyBag& record) {
    auto& tasks = m_data->m_tasks;
    const int taskId = record.getInt(kTaskRecordId);
    auto it = tasks.find(taskId);
    if (it == tasks.end()) {
        TaskVO task(record);
        task.setNew(true);
        // The task has to be in the map before the target is set, because setTargetTaskGoal looks
        // for the goal's owner there.
        TaskVO& kept = tasks[taskId] = task;
        // A first-seen task of this sort takes the target even from another task; the update
        // branch below only fills an empty one.
        if (followsAtStart(kept)) setTargetTaskGoal(kept.getFirstGoalId(), true);
        return true;
    }
    it->second.update(record, true);
    // A known task gets the target only while it is still marked new and nothing else is followed,
    // so an update cannot replace the player's choice.
    if (it->second.isNew() && getTargetTaskGoalId() == 0)
        setTargetTaskGoal(it->second.getFirstGoalId(), true);
    return true;
}

// The goal record is matched to its task through the goal template's task id. A goal without a
// template, or one whose task is not kept, is dropped.
void UserVO::updateTaskGoal(const PropertyBag& goalRecord) {
    const TaskGoal* tpl = World::getInstance()->getTaskGoal(goalRecord.getInt(kGoalRecordId));
    if (!tpl) return;
    auto it = m_data->m_tasks.find(tpl->m_fields.getInt(kGoalTplTaskId));
    if (it == m_data->m_tasks.end()) return;
    const int taskId = it->first;
    it->second.updateGoal(goalRecord);
    // The task's first goal becomes the target here, which need not be the goal that was just
    // updated.
    if (getTargetTaskGoalId() == 0) setTargetTaskGoal(it->second.getFirstGoalId(), true);
    // The target change above keeps the task where it is.
    const TaskVO& task = m_data->m_tasks.at(taskId);
    // Queue tasks are finished from the client as soon as the last goal is reached; other tasks
    // are left alone.
    if (isQueueTask(task) && task.areAllGoalsReached()) ScriptClient::finishTask(taskId, 0, 0, false);
}

// Rebuilds the task map from the user info in three steps: active tasks, finish requests for
// completed queue tasks, then finished tasks. The finish requests come before the finished list is
// merged, so a task listed only as finished does not cause one.
void UserVO::readTasks(const PropertyBag& tasks) {
    auto& kept = m_data->m_tasks;
    // The old task objects go, and with them the followed goal, so the target has to be set again
    // afterwards.
    kept.clear();
    for (const auto& entry : tasks.get<AmfLongMap<TaskData>>(kTasksActive)) {
        TaskVO task(entry.second.m_fields);
        kept[task.getTaskId()] = task;
    }
    for (const auto& entry : kept)
        if (isQueueTask(entry.second) && entry.second.areAllGoalsReached())
            ScriptClient::finishTask(entry.first, 0, 0, false);
    for (const auto& entry : tasks.get<AmfLongMap<TaskData>>(kTasksFinished)) {
        const PropertyBag& record = entry.second.m_fields;
        const int taskId = record.getInt(kTaskRecordId);
        auto it = kept.find(taskId);
        // An id in both lists keeps its active entry, updated in place, and still ends up marked
        // finished.
        if (it == kept.end())
            it = kept.emplace(taskId, TaskVO(record)).first;
        else
            it->second.update(record, false);
        it->second.setFinished(true);
    }
}

// The target has no field of its own: it is the followed goal of the first task that has one, or 0
// when nothing is followed.
int UserVO::getTargetTaskGoalId() const {
    for (const auto& entry : m_data->m_tasks)
        if (entry.second.getFollowedGoalId() != 0) return entry.second.getFollowedGoalId();
    return 0;
}

const GoalVO* UserVO::findTaskGoal(int goalId) const {
    const TaskGoal* tpl = World::getInstance()->getTaskGoal(goalId);
    if (!tpl) return nullptr;
    const TaskVO* task = findTask(tpl->m_fields.getInt(kGoalTplTaskId));
    return task ? task->findGoal(goalId) : nullptr;
}

// An empty result means the task is not kept, which is different from false for a task still
// running.
std::optional<bool> UserVO::getTaskFinished(int taskId) const {
    const TaskVO* task = findTask(taskId);
    if (!task) return std::nullopt;
    return task->isFinished();
}

std::optional<bool> UserVO::getTaskGoalDone(int goalId) const {
    const GoalVO* goal = findTaskGoal(goalId);
    if (!goal) return std::nullopt;
    return goal->isReached();
}

// Moves the target to the given goal. With goal 12 of task 3 followed, a call for goal 20 of task
// 5 clears task 3 and announces it, then sets task 5 and announces that, and stores once if asked.
// A goal without a template gives task id 0, so normally the old target is just cleared.
void UserVO::setTargetTaskGoal(int goalId, bool store) {
    const TaskGoal* tpl = World::getInstance()->getTaskGoal(goalId);
    const int goalTaskId = tpl ? tpl->m_fields.getInt(kGoalTplTaskId) : 0;
    auto& tasks = m_data->m_tasks;
    for (auto& entry : tasks) {
        TaskVO& holder = entry.second;
        if (holder.getFollowedGoalId() == 0) continue;
        if (entry.first == goalTaskId) {
            // Asking for the goal already followed ends here, with no event and no store.
            if (holder.getFollowedGoalId() == goalId) return;
            holder.setFollowedGoalId(goalId);
            postTaskChanged(entry.first);
            if (store) storeTargetTaskGoal();
            return;
        }
        holder.setFollowedGoalId(0);
        postTaskChanged(entry.first);
        // Stopping at the first holder relies on at most one task having a followed goal, a rule
        // this method keeps by clearing the old holder before setting another.
        break;
    }
    auto own = tasks.find(goalTaskId);
    if (own != tasks.end()) {
        own->second.setFollowedGoalId(goalId);
        postTaskChanged(goalTaskId);
    }
    if (store) storeTargetTaskGoal();
}

// The value is read back from the tasks, so this must run after the followed goals have been
// changed.
void UserVO::storeTargetTaskGoal() {
    storeCustomData(core::Amf(getTargetTaskGoalId()), "targetTaskGoalId");
}

void UserVO::checkTaskTriggers() {
    auto& tasks = m_data->m_tasks;
    if (getTargetTaskGoalId() == 0) {
        for (const auto& entry : tasks) {
            const TaskVO& task = entry.second;
            // Only unfinished tasks still marked new qualify, so an old task is not followed again
            // after the player has dropped it.
            if (task.isFinished() || !task.isNew() || !followsAtStart(task)) continue;
            const int goalId = task.getFirstGoalId();
            if (goalId == 0) continue;
            // This choice is not stored, unlike the automatic ones in addTask and updateTaskGoal.
            setTargetTaskGoal(goalId, false);
            break;
        }
    }
    Model* bus = Model::getInstance();
    for (const auto& entry : tasks) {
        if (entry.second.isFinished()) continue;
        for (const auto& goalEntry : entry.second.getGoals()) {
            const GoalVO& goal = goalEntry.second;
            if (goal.isReached() || !goal.getTemplate()) continue;
            const std::string& script = goal.getTemplate()->m_fields.getString(kGoalTplMobileClientData);
            // Nothing is marked as sent here, so another call posts the same requests again while
            // the goal stays open.
            for (const TutorialRequest& request : findTutorialRequests(script))
                bus->post(BusEvent::kTutorialRequest, {{"module", request.module}, {"line", request.line}});
        }
    }
}

namespace {

TaskVO* findKeptTask(std::map<int, TaskVO>& tasks, int taskId) {
    auto it = tasks.find(taskId);
    return it == tasks.end() ? nullptr : &it->second;
}

}  // namespace

void UserVO::setTaskNew(int taskId, bool value) {
    TaskVO* task = findKeptTask(m_data->m_tasks, taskId);
    // An unchanged value returns early, so listeners hear only of real changes.
    if (!task || task->isNew() == value) return;
    task->setNew(value);
    postTaskChanged(taskId);
}

// Unlike the setters around it, this one posts no event and does not compare with the old value.
void UserVO::setTaskUpdated(int taskId, int value) {
    if (TaskVO* task = findKeptTask(m_data->m_tasks, taskId)) task->setGoalsUpdated(value);
}

void UserVO::setTaskViewed(int taskId, bool value) {
    TaskVO* task = findKeptTask(m_data->m_tasks, taskId);
    if (!task || task->isViewed() == value) return;
    task->setViewed(value);
    // The event carries 0 instead of the task id, so a listener cannot tell from it which task was
    // viewed.
    postTaskChanged(0);
}

void UserVO::setTaskFinishSeen(int taskId, bool value) {
    TaskVO* task = findKeptTask(m_data->m_tasks, taskId);
    if (!task || task->isFinishSeen() == value) return;
    task->setFinishSeen(value);
    // The new mark goes whichever value was passed, and one event covers both changes.
    task->setNew(false);
    postTaskChanged(taskId);
}

// ---- dialog records ----

void UserVO::setNpcDialog(const std::shared_ptr<NpcDialog>& dialog) {
    // A null dialog keeps the previous one.
    if (dialog) m_data->m_npcDialog = dialog->getDialog();
}

void UserVO::setQuestReply(const std::shared_ptr<ProcessQuestReply>& reply) {
    if (!reply) return;
    m_data->m_npcConversation = reply->getQuest();
    const auto& quests = m_data->m_npcConversation.get<AmfLongMap<QuestDescription>>(kReplyQuests);
    // An empty list in the reply leaves the dialog's quests alone; a filled one replaces them all.
    if (!quests.empty()) m_data->m_npcDialog[kDialogQuests] = quests;
}

// ---- battle queues ----

bool UserVO::updateQueue(const QueueData& record, bool updated) {
    const PropertyBag& fields = record.m_fields;
    const int id = fields.getInt(QueueData::kId);
    auto it = m_data->m_queues.find(id);
    const bool kept = it != m_data->m_queues.end();
    UserQueue queue;
    if (kept) {
        // Work starts from a copy of the kept entry, so fields the record leaves out keep their
        // earlier values.
        queue = it->second;
    } else {
        queue.m_fields.setInt(QueueData::kId, id);
        queue.m_fields[kQueueUpdated] = false;
    }
    PropertyBag& to = queue.m_fields;
    copyPresent<int>(to, fields, QueueData::kTeamId);
    // The loop needs the fields from kQueueTplId to kTotalBid to be consecutive and to hold
    // integers.
    for (PropertyBag::Field field = QueueData::kQueueTplId; field <= QueueData::kTotalBid; ++field)
        copyPresent<int>(to, fields, field);
    copyPresent<AmfLongMap<AmfLongMap<int>>>(to, fields, QueueData::kTeamInfo);
    copyPresent<AmfLongMap<AmfLongMap<int>>>(to, fields, QueueData::kKindInfo);
    const auto& startTime = fields.get<boost::optional<double>>(QueueData::kStartTime);
    // The start time is the exception to the merge: when the record has none, it falls back to 0.0
    // instead of keeping the old time.
    to[QueueData::kStartTime + kQueueShift] = startTime ? *startTime : 0.0;
    if (record.getInfoById()) queue.setInfoById(*record.getInfoById());
    if (record.getInfoByName()) queue.setInfoByName(*record.getInfoByName());
    // The flag is only ever raised here; a call with false keeps an earlier true.
    if (updated) to[kQueueUpdated] = true;
    m_data->m_queues[id] = queue;
    // True means the queue was known before this call, false that it was just added.
    return kept;
}
