#pragma once
// The computations over the player's battle queue records: the level group, the waiting
// players, a queue's teams, its task progress, the players text of rows and the reminder, and
// the reminder's order of the joined queues. Main thread only.

#include <string>
#include <vector>

class TaskVO;
class UserQueue;

/// Field indexes of the "queueTpls" records read by the arena code.
namespace QueueTplField {
constexpr unsigned char kTitle = 1;
constexpr unsigned char kOrder = 2;
constexpr unsigned char kInstanceTplId = 4;
constexpr unsigned char kDiceTplId = 5;
constexpr unsigned char kImage = 7;
constexpr unsigned char kThumbnail = 8;
constexpr unsigned char kLevelGroups = 10;
constexpr unsigned char kKind = 11;
constexpr unsigned char kMaxTeamSize = 12;
constexpr unsigned char kMinBidMoneyType = 13;
constexpr unsigned char kMinBid = 14;
constexpr unsigned char kMinBidStep = 15;
constexpr unsigned char kNotAvailableMobile = 16;
constexpr unsigned char kUserAttribute = 19;
}  // namespace QueueTplField

/// The player's queue record of that id; null without the player or the record.
const UserQueue* findUserQueue(int queueId);

/// The player's level group in the queue: the lowest level of the group holding the level; an
/// instance queue without team counts uses the level itself; -1 without record, template or
/// fitting group.
int getQueueLevelGroup(int queueId);
/// The players waiting in the queue for the team (a team queue) or the player kind (a "kind"
/// queue) in the player's level group; a dice queue counts "playersCnt"; 0 without data.
int getQueuePlayersCount(int queueId, int teamOrKind);
/// The ids of the "queueTeams" records of the template, ascending.
std::vector<int> getQueueTeamIds(int queueTplId);

/// The task that counts the queue's progress: the first of the player's tasks (ascending id)
/// whose template's "queueId" is the queue and that is still actual.
struct QueueTaskProgress {
    const TaskVO* task = nullptr;
    int goals = 0;
    int reached = 0;
};
QueueTaskProgress getQueueTaskProgress(int queueId);

/// The players text of a row (teamId: its joined team) or of the reminder (the record's
/// "teamId"): with a team, the counts of the queue's teams from the highest team id to the
/// lowest joined by "/"; without, the own kind's count and, for a "kind" queue, "/" and the
/// other kind's; a plain queue without players gives "". kindMode (when given) receives the
/// template's "kind" flag. Empty without the record.
std::string getQueuePlayersText(int queueId, int teamId, bool* kindMode = nullptr);

/// The reminder's order: scheduled queues ("startTime" > 0) first, the earlier start first and
/// equal starts by the higher "startPriority"; unscheduled ones by the higher "startPriority".
/// A strict weak ordering.
bool remindsBefore(const UserQueue& a, const UserQueue& b);
/// The joined queues in the reminder's order (a stable sort of the records in ascending id).
std::vector<const UserQueue*> getRemindedQueues();
