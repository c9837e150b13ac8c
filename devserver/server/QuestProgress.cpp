/*
 * Task progress lives in each character's goalCounts map, where a goal id without an entry counts
 * as zero. Area, purchase and dice events pass through advanceGoals, which picks the matching
 * goals of unfinished tasks and hands the new totals to questSetGoalCount, the one place on that
 * path that stores a count, marks the call changed and queues events. A won duel takes its own
 * path: questDuelWon updates the character directly and returns its events to the caller. The
 * remaining functions parse newline-separated award texts and price item lists.
 */
#include "devserver/server/QuestProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/ServedItems.h"

namespace qm::devserver {

using devcontent::QuestFacts;
using devcontent::QuestGoalFacts;
using devcontent::QuestGoalKind;

// A goal with no stored entry is unreached whatever its target, so even a target of 0 needs an
// entry first.
bool questGoalReached(const CharacterTask& task, const QuestGoalFacts& goal) {
    auto it = task.goalCounts.find(goal.id);
    return it != task.goalCounts.end() && it->second >= goal.count;
}

// A quest with no mandatory goals passes at once, so questSetGoalCount sees it as finishable
// beforehand and sends no "finish" event for it.
bool questMandatoryReached(const CharacterTask& task, const QuestFacts& quest) {
    for (const QuestGoalFacts& goal : quest.goals)
        if (!goal.optional && !questGoalReached(task, goal)) return false;
    return true;
}

bool questAllGoalsReached(const CharacterTask& task, const QuestFacts& quest) {
    for (const QuestGoalFacts& goal : quest.goals)
        if (!questGoalReached(task, goal)) return false;
    return true;
}

core::Amf questGoalsAmf(const CharacterTask& task, const QuestFacts& quest) {
    core::Amf goals(core::AmfKind::Array);
    // Walks the quest's goals rather than the stored counts, so untouched goals are listed too,
    // with count 0.
    for (const QuestGoalFacts& goal : quest.goals) {
        core::Amf& entry = goals[std::to_string(goal.id)];
        entry["taskGoalId"] = goal.id;
        auto it = task.goalCounts.find(goal.id);
        entry["count"] = it == task.goalCounts.end() ? 0 : it->second;
        entry["reached"] = questGoalReached(task, goal);
    }
    return goals;
}

// `count` is the new total, not an increment. Unknown quests, finished tasks and tasks the
// character does not hold are ignored.
void questSetGoalCount(CommandCall& call, int taskId, const QuestGoalFacts& goal, int count) {
    auto it = call.character.tasks.find(taskId);
    const QuestFacts* quest = devcontent::findQuestFacts(taskId);
    if (it == call.character.tasks.end() || it->second.finished || !quest) return;
    CharacterTask& task = it->second;
    if (questGoalReached(task, goal)) return;
    // Must be read before the count is stored: comparing it with the state afterwards makes the
    // "finish" event go out only on the step that completes the last mandatory goal, not again
    // when an optional goal advances later.
    const bool wasFinishable = questMandatoryReached(task, *quest);
    const int capped = std::min(count, goal.count);
    int& held = task.goalCounts[goal.id];
    // Counts only rise; a repeated or lower total leaves the call unmarked and sends nothing.
    if (capped <= held) return;
    held = capped;
    call.changed = true;
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "taskGoalInfo";
    evt["taskGoalId"] = goal.id;
    evt["count"] = held;
    evt["reached"] = questGoalReached(task, goal);
    call.events.push_back(evt);
    if (!wasFinishable && questMandatoryReached(task, *quest)) {
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "taskInfo";
        info["taskId"] = taskId;
        info["finish"] = true;
        call.events.push_back(info);
    }
}

namespace {

// `match` returns the goal's new total, or 0 to leave the goal alone. It gets the task so that it
// can add to the count already held.
template <class Match>
void advanceGoals(CommandCall& call, QuestGoalKind kind, Match match) {
    // Ids first: a change may not disturb the walk over the character's tasks.
    std::vector<int> open;
    for (const auto& [taskId, task] : call.character.tasks)
        if (!task.finished) open.push_back(taskId);
    for (int taskId : open) {
        const QuestFacts* quest = devcontent::findQuestFacts(taskId);
        if (!quest) continue;
        for (const QuestGoalFacts& goal : quest->goals)
            if (goal.kind == kind)
                if (const int count = match(call.character.tasks[taskId], goal); count > 0)
                    questSetGoalCount(call, taskId, goal, count);
    }
}

}  // namespace

void questAreaReached(CommandCall& call, int areaId) {
    advanceGoals(call, QuestGoalKind::ReachArea, [areaId](const CharacterTask&, const QuestGoalFacts& goal) {
        // Returning the full target completes the goal in one step.
        return goal.target == areaId ? goal.count : 0;
    });
}

void questItemsBought(CommandCall& call, int itemTplId, int count) {
    if (count <= 0) return;
    const int kindId = devcontent::itemTemplateKind(itemTplId);
    advanceGoals(call, QuestGoalKind::BuyItemOfKind,
                 [kindId, count](const CharacterTask& task, const QuestGoalFacts& goal) {
                     // Kind 0 is rejected first, otherwise a goal whose target is 0 would match a
                     // template without a kind.
                     if (kindId == 0 || goal.target != kindId) return 0;
                     auto it = task.goalCounts.find(goal.id);
                     // Summed in 64 bits because held plus bought may exceed an int; the cap then
                     // brings it back into range. Held 2, bought 5, target 4 gives 4.
                     const long long sum = static_cast<long long>(it == task.goalCounts.end() ? 0 : it->second) + count;
                     return static_cast<int>(std::min<long long>(sum, goal.count));
                 });
}

void questDiceGamePlayed(CommandCall& call) {
    advanceGoals(call, QuestGoalKind::PlayDice, [](const CharacterTask& task, const QuestGoalFacts& goal) {
        auto it = task.goalCounts.find(goal.id);
        return std::min(goal.count, (it == task.goalCounts.end() ? 0 : it->second) + 1);
    });
}

namespace {

/// The battle-rating award of the goal for the level: its only one, else the first of the
/// character's level; null when none.
const devcontent::BattleRatingAwardFacts* duelGoalAward(const devcontent::BattleMasterGoalFacts& goal, int level) {
    // With no second award id the character's level is ignored; with two, awardId is tried before
    // highAwardId and the level must lie within the award's range, both ends included.
    const bool only = goal.highAwardId == 0;
    for (const int id : {goal.awardId, goal.highAwardId})
        for (const devcontent::BattleRatingAwardFacts& award : devcontent::kBattleRatingAwards)
            if (id != 0 && award.id == id && (only || (award.minLevel <= level && level <= award.maxLevel)))
                return &award;
    return nullptr;
}

}  // namespace

// An empty result means the character was not changed.
std::vector<core::Amf> questDuelWon(const SessionState& session, Character& c, double now) {
    std::vector<core::Amf> events;
    auto it = c.tasks.find(devcontent::kBattleMasterTaskId);
    if (it == c.tasks.end() || it->second.finished) return events;
    CharacterTask& task = it->second;
    const devcontent::BattleMasterGoalFacts* open = nullptr;
    // Goals fill strictly in table order, and one win counts for one goal: the win after a goal
    // fills starts the next at 1. The reference matters, since `open` keeps the address of the
    // table element.
    for (const devcontent::BattleMasterGoalFacts& goal : devcontent::kBattleMasterGoals)
        if (const auto held = task.goalCounts.find(goal.id);
            held == task.goalCounts.end() || held->second < devcontent::kBattleMasterGoalCounterHint) {
            open = &goal;
            break;
        }
    if (!open) return events;
    const int count = ++task.goalCounts[open->id];
    const bool reached = count >= devcontent::kBattleMasterGoalCounterHint;
    core::Amf goalInfo(core::AmfKind::Array);
    goalInfo["evt"] = "taskGoalInfo";
    goalInfo["taskGoalId"] = open->id;
    goalInfo["count"] = count;
    goalInfo["reached"] = reached;
    events.push_back(std::move(goalInfo));
    if (!reached) return events;
    if (const devcontent::BattleRatingAwardFacts* award = duelGoalAward(*open, c.level)) {
        c.exp += static_cast<int>(award->exp);
        c.honor += static_cast<int>(award->honor);
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "userInfo";
        // Experience is raised before riseOnExperience runs, so it works from the new total, and
        // it is handed the same event that carries that total.
        info["exp"] = c.exp;
        riseOnExperience(session, c, info);
        info["honor"] = c.honor;
        events.push_back(std::move(info));
        for (core::Amf& item : giveItemUnits(c, award->itemTplId, award->itemCount, now))
            events.push_back(std::move(item));
    }
    // Compares addresses, which holds because `open` points into the table itself; a pointer to a
    // copied goal would never match and the task would not finish.
    if (open == &devcontent::kBattleMasterGoals[std::size(devcontent::kBattleMasterGoals) - 1]) {
        task.finished = true;
        task.finishTime = now;
        core::Amf finished(core::AmfKind::Array);
        finished["evt"] = "taskInfo";
        finished["taskId"] = devcontent::kBattleMasterTaskId;
        finished["finished"] = true;
        events.push_back(std::move(finished));
    }
    return events;
}

namespace {

/// The value of an award line, "" when absent.
std::string awardLine(const std::string& awards, const std::string& key) {
    std::size_t start = 0;
    while (start <= awards.size()) {
        std::size_t end = awards.find('\n', start);
        if (end == std::string::npos) end = awards.size();
        const std::string line = awards.substr(start, end - start);
        // Including "=" in the prefix keeps key "exp" from matching a longer key that begins with
        // it. For "exp=20\nmoney=50" and key "money", the second line starts at 7 and yields "50".
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
        start = end + 1;
    }
    return std::string();
}

}  // namespace

int questAwardValue(const std::string& awards, const std::string& key) {
    // Text that is not a number also gives 0, so a caller cannot tell it from an absent line.
    return std::atoi(awardLine(awards, key).c_str());
}

std::vector<std::pair<int, int>> questAwardItems(const std::string& awards, const std::string& key) {
    std::vector<std::pair<int, int>> out;
    const std::string list = awardLine(awards, key);
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        const std::size_t colon = entry.find(':');
        const int id = std::atoi(entry.substr(0, colon).c_str());
        // "3,4:2" gives (3, 1) and (4, 2), while "4:" parses as count 0 and is dropped below.
        const int count = colon == std::string::npos ? 1 : std::atoi(entry.substr(colon + 1).c_str());
        if (id > 0 && count > 0) out.emplace_back(id, count);
    }
    return out;
}

int questSellValue(const std::vector<std::pair<int, int>>& items) {
    long long total = 0;
    for (const auto& [tpl, count] : items) {
        const devcontent::ServedItemTemplate* facts = devcontent::servedItemTemplate(tpl);
        // Skipped before the minimum of 1 applies, so unsellable or priceless items add nothing.
        if (!facts || facts->denyDrop || facts->price <= 0) continue;
        // Rounding is done once per list entry, not per unit: a product of 2.9 adds 2, and 0.4
        // adds 1.
        total += std::max(1LL,
                          static_cast<long long>(std::floor(count * facts->price * devcontent::kRefundRate)));
    }
    // The cap keeps the 64-bit total within int range.
    return static_cast<int>(std::min<long long>(total, 1000000000LL));
}

}  // namespace qm::devserver
