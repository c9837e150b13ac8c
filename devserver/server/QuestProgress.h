#pragma once
// The progress of the characters' task goals, decided from the quest facts: locations reached
// and items bought advance the open goals; each change is told as "taskGoalInfo", and a task
// whose mandatory goals are all reached is told finishable ("taskInfo" {"finish": true}). Also
// the award texts the double grants from.

#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

bool questGoalReached(const CharacterTask& task, const devcontent::QuestGoalFacts& goal);
bool questMandatoryReached(const CharacterTask& task, const devcontent::QuestFacts& quest);
/// Every goal, optional ones too.
bool questAllGoalsReached(const CharacterTask& task, const devcontent::QuestFacts& quest);
/// The task's goals as "goals" of "taskInfo": {"<id>": {"taskGoalId", "count", "reached"}}.
core::Amf questGoalsAmf(const CharacterTask& task, const devcontent::QuestFacts& quest);

/// Sets the count of an open goal of an open task (capped at its target) and adds the events
/// that tell it; nothing for a goal already reached or a count that does not rise.
void questSetGoalCount(CommandCall& call, int taskId, const devcontent::QuestGoalFacts& goal, int count);
/// The character stands in the location now: every open "reach" goal of it is reached.
void questAreaReached(CommandCall& call, int areaId);
/// The character bought units of the template: its open "buy" goals add them up to their target.
void questItemsBought(CommandCall& call, int itemTplId, int count);
/// The character sat down to a game at the dice table: its open dice goals count it.
void questDiceGamePlayed(CommandCall& call);

/// The character won a fight of two players fought to a death: the first goal of its running
/// battle-master task not yet reached counts the victory ("taskGoalInfo"). A goal that reaches
/// its count pays its battle-rating award (the goal's only one, else the one of the character's
/// level: experience, honour and items, told by "userInfo" and "itemInfo"), and the last goal
/// finishes the task ("taskInfo"). Nothing for a character without the task or with it finished.
std::vector<core::Amf> questDuelWon(const SessionState& session, Character& c, double now);

/// An award line's integer ("exp=20\nmoney=50", key "exp"): 0 when absent.
int questAwardValue(const std::string& awards, const std::string& key);
/// An award line's item list ("selectableItems=3,4:2"): (template, count) pairs, count 1 when
/// not given; entries without a template are dropped.
std::vector<std::pair<int, int>> questAwardItems(const std::string& awards, const std::string& key);
/// What the items fetch when sold: max(1, floor(count × price × refund rate)) per sellable item.
int questSellValue(const std::vector<std::pair<int, int>>& items);

}  // namespace qm::devserver
