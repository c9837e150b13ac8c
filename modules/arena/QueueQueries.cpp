/*
 * Answers questions about the player's queues by reading the world's tables and the user's
 * records, changing neither. The level group comes first: getQueuePlayersCount() uses it as the
 * key into the queue's counts, and getQueuePlayersText() builds its text from those counts. The
 * pointers returned refer to the user's own records and pass no ownership. Missing data ends in
 * null, 0, -1 or an empty result, depending on the function.
 */
#include "modules/arena/QueueQueries.h"

#include <algorithm>

#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kTaskQueueId = 32;  // "tasks" "queueId"

const UserVO* currentUser() {
    return World::getInstance()->getUserVO();
}

const QueueTpl* recordTemplate(const UserQueue& queue) {
    return World::getInstance()->getQueueTpl(queue.getQueueTplId());
}

// The outer key is the level group, the inner one a team or a kind. A key missing at either level
// counts as 0.
int countIn(const AmfLongMap<AmfLongMap<int>>& counts, int group, int key) {
    auto g = counts.find(group);
    if (g == counts.end()) return 0;
    auto k = g->second.find(key);
    return k == g->second.end() ? 0 : k->second;
}

}  // namespace

const UserQueue* findUserQueue(int queueId) {
    const UserVO* u = currentUser();
    return u ? u->findQueue(queueId) : nullptr;
}

int getQueueLevelGroup(int queueId) {
    const UserQueue* queue = findUserQueue(queueId);
    if (!queue) return -1;
    const QueueTpl* tpl = recordTemplate(*queue);
    if (!tpl) return -1;
    // Needs no null check, since a record was found above and findUserQueue() finds none without a
    // user.
    const int level = currentUser()->getLevel();
    const auto& groups = tpl->m_fields.get<AmfLongMap<int>>(QueueTplField::kLevelGroups);
    const auto& teamInfo = queue->getTeamInfo();
    // With team counts only groups that occur in them are considered. Given template groups 1 to 5
    // and 6 to 10, level 7 yields 6 if the counts have the key 6; if they have only the key 1 the
    // result is -1, with no fallback to the template's groups.
    if (!teamInfo.empty()) {
        for (const auto& entry : teamInfo) {
            auto g = groups.find(entry.first);
            if (g != groups.end() && entry.first <= level && level <= g->second) return entry.first;
        }
        return -1;
    }
    if (tpl->m_fields.getInt(QueueTplField::kInstanceTplId) != 0) return level;
    // The map goes from a group's lowest level to its highest, both inclusive.
    for (const auto& [lowest, highest] : groups)
        if (lowest <= level && level <= highest) return lowest;
    return -1;
}

int getQueuePlayersCount(int queueId, int teamOrKind) {
    const int group = getQueueLevelGroup(queueId);
    const UserQueue* queue = findUserQueue(queueId);
    if (!queue) return 0;
    const QueueTpl* tpl = recordTemplate(*queue);
    if (!tpl) return 0;
    const bool dice = tpl->m_fields.getInt(QueueTplField::kDiceTplId) != 0;
    // A dice queue is let through without a group because its count is not split by level.
    if (group < 0 && !dice) return 0;
    if (dice) {
        const auto& byName = queue->getInfoByName();
        auto it = byName.find("playersCnt");
        return it == byName.end() ? 0 : it->second;
    }
    // Team counts take precedence over the kind flag, and only a queue with neither uses the plain
    // count per group. With group 6 holding 3 players for team 1 and 4 for team 2, asking for team
    // 2 gives 4.
    if (!queue->getTeamInfo().empty()) return countIn(queue->getTeamInfo(), group, teamOrKind);
    if (tpl->m_fields.getBool(QueueTplField::kKind)) return countIn(queue->getKindInfo(), group, teamOrKind);
    const auto& byId = queue->getInfoById();
    auto it = byId.find(group);
    return it == byId.end() ? 0 : it->second;
}

std::vector<int> getQueueTeamIds(int queueTplId) {
    std::vector<int> ids;
    for (const auto& [id, team] : World::getInstance()->getQueueTeams())
        if (team.getQueueTplId() == queueTplId) ids.push_back(id);
    // getQueuePlayersText() relies on the ascending order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QueueTaskProgress getQueueTaskProgress(int queueId) {
    QueueTaskProgress progress;
    const UserVO* u = currentUser();
    if (!u) return progress;
    for (const auto& [id, task] : u->getTasks()) {
        const Task* tpl = task.getTemplate();
        if (!tpl || tpl->m_fields.getInt(kTaskQueueId) != queueId || task.isNotActual()) continue;
        progress.task = &task;
        progress.goals = static_cast<int>(task.getGoals().size());
        // Counted only for the first matching task, as the function returns right after it;
        // without a match the task stays null and both numbers 0.
        for (const auto& goal : task.getGoals()) progress.reached += goal.second.isReached() ? 1 : 0;
        return progress;
    }
    return progress;
}

std::string getQueuePlayersText(int queueId, int teamId, bool* kindMode) {
    const UserQueue* queue = findUserQueue(queueId);
    if (!queue) return std::string();
    const QueueTpl* tpl = recordTemplate(*queue);
    const bool kind = tpl && tpl->m_fields.getBool(QueueTplField::kKind);
    // Written before any text is built, so the caller gets the flag even with an empty text.
    // Without a record it is left untouched.
    if (kindMode) *kindMode = kind;
    // The team id only selects this form of the text; which team it names makes no difference.
    if (teamId != 0) {
        std::string text;
        for (int team : getQueueTeamIds(queue->getQueueTplId())) {
            const std::string count = std::to_string(getQueuePlayersCount(queueId, team));
            // Each count is put in front, which turns the ascending ids around: counts 4, 5 and 6
            // for teams 1, 2 and 3 give "6/5/4". A count is at least "0", so an empty text means
            // the first team.
            text = text.empty() ? count : count + "/" + text;
        }
        return text;
    }
    World* world = World::getInstance();
    const int own = currentUser()->getKind();
    const int n = getQueuePlayersCount(queueId, own);
    if (kind) {
        const int sadar = world->getEnumValue("kind", "sadar");
        const int other = own == sadar ? world->getEnumValue("kind", "valor") : sadar;
        // Zeros are printed here, as in "0/3", whereas the plain form below is empty at 0.
        return std::to_string(n) + "/" + std::to_string(getQueuePlayersCount(queueId, other));
    }
    return n > 0 ? std::to_string(n) : std::string();
}

bool remindsBefore(const UserQueue& a, const UserQueue& b) {
    const double ta = a.getStartTime(), tb = b.getStartTime();
    const bool sa = ta > 0, sb = tb > 0;
    // Having a start time outranks any priority: a start at 100 comes before an unscheduled queue
    // of higher priority.
    if (sa != sb) return sa;
    if (sa && ta != tb) return ta < tb;
    // Reached with equal starts or with two unscheduled queues. Equal priorities give false both
    // ways, which sorting requires of equivalent elements.
    return a.getStartPriority() > b.getStartPriority();
}

std::vector<const UserQueue*> getRemindedQueues() {
    std::vector<const UserQueue*> joined;
    const UserVO* u = currentUser();
    if (!u) return joined;
    for (const auto& [id, queue] : u->getQueues())
        if (queue.isJoined()) joined.push_back(&queue);
    // Sorts pointers, so the user's records stay where they are; ties keep the order in which the
    // records were visited.
    std::stable_sort(joined.begin(), joined.end(),
                     [](const UserQueue* a, const UserQueue* b) { return remindsBefore(*a, *b); });
    return joined;
}
