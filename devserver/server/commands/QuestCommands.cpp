// Quests: the NPC's list, the conversation step by step ("processQuest"), buying a goal done
// ("buyTaskGoal"), finishing a task with its awards or their sale ("finishTask") and refusing it
// ("cancelTask"). The double decides every step, price and award from the quest and item facts
// and the character's stored tasks; the conversation a character stands in is kept in memory,
// the tasks in the account store.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"

namespace qm::devserver {
namespace {

// Texts given to call.fail. This one covers several refusals: badly typed members, an unknown
// quest, one the character may not open now, and a task already finished.
const char* const kQuestNotFound = "Задание не найдено";
const char* const kQuestNpcFar = "Собеседник далеко";
const char* const kQuestNoSuchAnswer = "Нет такого ответа";
const char* const kQuestNotDone = "Задание ещё не выполнено";
const char* const kGoalNotFound = "Цель не найдена";
const char* const kGoalNoMoney = "Недостаточно денег";
const char* const kGoalNotForSale = "Цель нельзя купить";
const char* const kAwardNotChosen = "Выберите награду";
const char* const kAwardNotForSale = "Награду нельзя продать";
const char* const kTaskNotCancelable = "Задание нельзя отменить";
// Goals with this money type are paid from realMoney; any other type is paid from gameMoney, see
// questBuyGoal.
constexpr int kQuestRealMoneyType = 2;  // "enum" "moneyType" "real"

using devcontent::QuestFacts;
using devcontent::QuestGoalFacts;
using devcontent::QuestGoalKind;
using devcontent::QuestOutcome;

/// Where a character's conversation stands.
struct QuestConversation {
    int taskId = 0;
    int npcId = 0;
    // The point last shown to the player. An answer is accepted for this point alone.
    int pointId = 0;
    std::vector<std::pair<int, std::string>> history;  // (speaker NPC id, 0 for the player; text)
};

struct QuestState {
    // One entry per character, so opening a second conversation replaces the first. Nothing here
    // is stored with the account.
    std::map<int, QuestConversation> conversations;  // uid -> the open conversation
};

// True while a talk goal aimed at this NPC is still unreached. It decides both the "talk" status
// in the list and whether a Done answer is accepted.
bool questOpenTalkGoal(const CharacterTask& task, const QuestFacts& quest, int npcId) {
    for (const QuestGoalFacts& goal : quest.goals)
        if (goal.kind == QuestGoalKind::TalkToNpc && goal.target == npcId && !questGoalReached(task, goal))
            return true;
    return false;
}

bool questFinished(const Character& c, int taskId) {
    // A task never taken and a task still running both count as not finished.
    auto it = c.tasks.find(taskId);
    return it != c.tasks.end() && it->second.finished;
}

/// The status the NPC lists the quest with for the character; -1: not listed.
int questStatusFor(const Character& c, const QuestFacts& quest, double now, bool eventsRunning) {
    auto it = c.tasks.find(quest.taskId);
    // The fair's errand exists only while the fair runs for the character.
    if (quest.taskId == devcontent::kFairQuestId && (!eventsRunning || c.fairEnded) &&
        (it == c.tasks.end() || it->second.finished))
        return -1;
    // The required earlier quest is checked only while there is no task record. Once taken, the
    // quest keeps its status whatever happens to the other one.
    if (it == c.tasks.end()) {
        if (quest.needsQuest != 0 && !questFinished(c, quest.needsQuest)) return devcontent::kQuestStatusAvailableSoon;
        return devcontent::kQuestStatusAvailable;
    }
    const CharacterTask& task = it->second;
    if (task.finished) {
        // A quest without a repeat time disappears from the list for good once finished. With
        // repeatSeconds 3600 and finishTime 1000, it is listed as waiting until now reaches 4600
        // and as reusable from then on.
        if (quest.repeatSeconds <= 0) return -1;
        // Without a clock (the link marks) a waiting repeat counts as waiting.
        return now > 0 && now >= task.finishTime + quest.repeatSeconds ? devcontent::kQuestStatusAvailableReusable
                                                                       : devcontent::kQuestStatusAvailableSoon;
    }
    return questOpenTalkGoal(task, quest, quest.npcId) ? devcontent::kQuestStatusAvailableTalk
                                                       : devcontent::kQuestStatusActive;
}

/// The NPC's link in the character's location.
bool questNpcNear(const Character& c, int npcId) {
    // Link ids start at 1 and include the count itself. Near means that some link starting in the
    // character's area belongs to the NPC; no distance is measured.
    for (int id = 1; id <= devcontent::areaLinkCount(); ++id)
        if (devcontent::areaLinkNpcId(id) == npcId && devcontent::areaLinkFacts(id).fromId == c.areaId) return true;
    return false;
}

// Answers are keyed by their subpoint id as text, the same id the client sends back to choose one.
core::Amf questSubpoints(const devcontent::QuestPointFacts& point) {
    core::Amf out(core::AmfKind::Array);
    for (const devcontent::QuestAnswerFacts& answer : point.answers) {
        core::Amf& entry = out[std::to_string(answer.subpointId)];
        entry["subpointId"] = answer.subpointId;
        entry["order"] = answer.order;
        entry["text"] = answer.text;
        entry["key"] = answer.key;
    }
    return out;
}

/// A member the client sends as an int: a whole number, or absent (0) where it may be left out.
bool questWhole(const core::Amf& msg, const char* key, bool optional, int& out) {
    // Cleared first, so a missing member reads as 0 and callers can put the value in their note
    // even when the check fails.
    out = 0;
    const core::Amf* value = msg.find(key);
    if (!value) return optional;
    return commandWholeNumber(*value, out);
}

/// "userInfo" with the location's fresh link marks.
core::Amf questLinksEvent(const Character& c) {
    // The link marks are computed from the character as it is at this moment, so call this after
    // the tasks have been changed.
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["areaLinks"] = areaLinkSet(c.areaId, &c);
    return info;
}

// Without "subpointId" the call opens the conversation or starts it over; with it the call answers
// the current point. The checks above that split run on every step, so leaving the area or a
// change of quest status stops a conversation midway.
void questProcess(QuestState& state, CommandCall& call) {
    Character& c = call.character;
    int npcId = 0, taskId = 0;
    const bool whole = questWhole(call.msg, "npcId", false, npcId) && questWhole(call.msg, "questId", false, taskId);
    // Set before the first refusal so that failed calls carry the ids too. If npcId is badly
    // typed, the quest id is not read and shows as 0.
    call.note = "quest " + std::to_string(taskId) + " npc " + std::to_string(npcId);
    if (!whole) return call.fail(kQuestNotFound);
    const QuestFacts* quest = devcontent::findQuestFacts(taskId);
    // A quest can be opened only at its own NPC. The test for empty points is what allows
    // points.front() below.
    if (!quest || quest->npcId != npcId || quest->points.empty()) return call.fail(kQuestNotFound);
    const int status = questStatusFor(c, *quest, call.now, call.eventsRunning);
    // Waiting quests appear in the NPC's list but cannot be opened. Active ones can, since that is
    // how a talk goal gets completed.
    if (status < 0 || status == devcontent::kQuestStatusAvailableSoon) return call.fail(kQuestNotFound);
    if (!questNpcNear(c, npcId)) return call.fail(kQuestNpcFar);

    const core::Amf* subpointValue = call.msg.find("subpointId");
    if (!subpointValue) {
        // Creates the entry or overwrites the old one, so reopening drops the earlier point and
        // history.
        QuestConversation& talk = state.conversations[c.uid];
        talk = QuestConversation{taskId, npcId, quest->points.front().pointId, {}};
        call.replyFields["pointId"] = talk.pointId;
        call.replyFields["text"] = quest->points.front().npcText;
        call.replyFields["history"] = core::Amf(core::AmfKind::Array);
        call.replyFields["subpoints"] = questSubpoints(quest->points.front());
        return;
    }

    auto open = state.conversations.find(c.uid);
    // The sent point must equal the stored one, which refuses late or repeated answers: after the
    // talk moves from point 10 to 11, a second click still carrying 10 fails. A missing pointId
    // reads as 0 and has to match like any other value.
    int pointId = 0, subpointId = 0;
    if (!questWhole(call.msg, "pointId", true, pointId) || !questWhole(call.msg, "subpointId", false, subpointId) ||
        open == state.conversations.end() || open->second.taskId != taskId || open->second.npcId != npcId ||
        pointId != open->second.pointId)
        return call.fail(kQuestNoSuchAnswer);
    // The answer is looked up among the current point's answers only, so a subpoint id belonging
    // to another point is refused.
    const devcontent::QuestPointFacts* point = devcontent::findQuestPoint(*quest, open->second.pointId);
    const devcontent::QuestAnswerFacts* answer = nullptr;
    if (point)
        for (const devcontent::QuestAnswerFacts& candidate : point->answers)
            if (candidate.subpointId == subpointId) answer = &candidate;
    if (!point || !answer) return call.fail(kQuestNoSuchAnswer);
    call.note += " answer " + std::to_string(answer->subpointId);

    // Next moves the talk along and leaves the character untouched, so call.changed is not set. It
    // returns early because the code at the end of the method closes the conversation.
    if (answer->outcome == QuestOutcome::Next) {
        const devcontent::QuestPointFacts* next = devcontent::findQuestPoint(*quest, answer->nextPointId);
        // Checked before the history grows, so a refusal leaves the conversation as it was.
        if (!next) return call.fail(kQuestNoSuchAnswer);
        QuestConversation& talk = open->second;
        // Each step adds two lines: what the NPC said at the point being left, then the chosen
        // answer. The new point's text travels in "text" and joins the history when it is
        // answered, so after two steps there are four entries, keyed "0" to "3".
        talk.history.emplace_back(npcId, point->npcText);
        talk.history.emplace_back(0, answer->text);
        talk.pointId = next->pointId;
        call.replyFields["pointId"] = next->pointId;
        call.replyFields["text"] = next->npcText;
        core::Amf history(core::AmfKind::Array);
        int index = 0;
        for (const auto& [speaker, text] : talk.history) {
            core::Amf& node = history[std::to_string(index++)];
            node["npcId"] = speaker;
            node["text"] = text;
        }
        call.replyFields["history"] = history;
        call.replyFields["subpoints"] = questSubpoints(*next);
        return;
    }

    if (answer->outcome == QuestOutcome::Done) {
        auto task = c.tasks.find(taskId);
        // Done needs a running task with an open talk goal at this NPC. A refusal here keeps the
        // conversation open.
        if (task == c.tasks.end() || task->second.finished || !questOpenTalkGoal(task->second, *quest, npcId))
            return call.fail(kQuestNotFound);
        for (const QuestGoalFacts& goal : quest->goals) {
            if (goal.kind != QuestGoalKind::TalkToNpc || goal.target != npcId) continue;
            // Every talk goal of the quest aimed at this NPC is set to its full count at once, and
            // each gets its own event.
            task->second.goalCounts[goal.id] = goal.count;
            core::Amf evt(core::AmfKind::Array);
            evt["evt"] = "taskGoalInfo";
            evt["taskGoalId"] = goal.id;
            evt["count"] = goal.count;
            evt["reached"] = true;
            call.events.push_back(evt);
        }
        // "finish" tells the client that the mandatory goals are reached. The task itself stays
        // unfinished, and no award is given until "finishTask".
        if (questMandatoryReached(task->second, *quest)) {
            core::Amf evt(core::AmfKind::Array);
            evt["evt"] = "taskInfo";
            evt["taskId"] = taskId;
            evt["finish"] = true;
            evt["assignTime"] = task->second.assignTime;
            evt["goals"] = questGoalsAmf(task->second, *quest);
            call.events.push_back(evt);
        }
        call.changed = true;
        // The talk ends here: no quests close the dialog, and the task window takes over. The
        // NPC's fresh list follows the award ("finishTask").
        call.replyFields["quests"] = core::Amf(core::AmfKind::Array);
    } else if (answer->outcome == QuestOutcome::Accept) {
        auto taken = c.tasks.find(taskId);
        // A finished record is allowed here so a quest can be repeated. The status check above has
        // already refused finished quests that do not repeat or are still waiting.
        if (taken != c.tasks.end() && !taken->second.finished) return call.fail(kQuestNotFound);
        CharacterTask& task = c.tasks[taskId];
        // Resets the whole record. On a repeat, the old finished flag and goal counts would
        // otherwise carry over and the goals would already look reached.
        task = CharacterTask{};
        task.assignTime = call.now;
        for (const QuestGoalFacts& goal : quest->goals) task.goalCounts[goal.id] = 0;
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "taskInfo";
        evt["taskId"] = taskId;
        evt["assignTime"] = task.assignTime;
        evt["goals"] = questGoalsAmf(task, *quest);
        evt["notActual"] = false;  // a task refused before is current again
        call.events.push_back(evt);
        call.changed = true;
        call.replyFields["quests"] = core::Amf(core::AmfKind::Array);
    } else {
        // The remaining outcome changes no task and answers with the NPC's current list.
        call.replyFields["quests"] = questNpcList(c, npcId, call.now, call.eventsRunning);
    }
    // Reached after Done, Accept and the plain ending, when no refusal is possible any more. The
    // iterator is not used after this.
    state.conversations.erase(open);
    call.replyFields["pointId"] = 0;
    call.replyFields["history"] = core::Amf(core::AmfKind::Array);
    call.replyFields["subpoints"] = core::Amf(core::AmfKind::Array);
    // Built after the task changes above, so the marks show the new state.
    call.events.push_back(questLinksEvent(c));
}

/// Puts units of the template into the bag and adds the "itemInfo" events that tell it.
void questGrantItems(CommandCall& call, int itemTplId, int count) {
    for (core::Amf& event : giveItemUnits(call.character, itemTplId, count, call.now))
        call.events.push_back(std::move(event));
}

/// The items an award grants: the fixed ones and the chosen one (which must be among the
/// choices when there are any). False when a choice is needed and missing.
bool questAwardItemsChosen(const std::string& awards, int chosenId, std::vector<std::pair<int, int>>& out) {
    // Replaces whatever was in the output, so a caller collecting two awards needs two lists.
    out = questAwardItems(awards, "obligatedItems");
    const auto choices = questAwardItems(awards, "selectableItems");
    // With nothing to choose from, the chosen id is ignored.
    if (choices.empty()) return true;
    for (const auto& choice : choices)
        if (choice.first == chosenId) {
            out.push_back(choice);
            return true;
        }
    // The output already holds the fixed items here, so the caller must not use it after a false
    // result.
    return false;
}

/// One more finished task: "questsDone" rises (the count is returned), and the achievement of the
/// new count is given once.
int questCountFinished(CommandCall& call) {
    Character& c = call.character;
    // Raised before the lookup, so the achievement is matched to the new count: going from 9 to 10
    // asks for the one earned at 10.
    const int done = ++c.attrs[devcontent::kQuestsDoneAttr];
    const devcontent::EarnedAchievementFact* earned = devcontent::achievementEarnedAt(done);
    // An achievement already held keeps its original time and sends no event.
    if (!earned || c.achievements.count(earned->id) != 0) return done;
    c.achievements[earned->id] = call.now;
    call.note += " achievement " + std::to_string(earned->id);
    core::Amf given(core::AmfKind::Array);
    given["evt"] = "achievementInfo";
    given["id"] = earned->id;
    given["createTime"] = call.now;
    call.events.push_back(given);
    return done;
}

// All refusals come before the first change to the character, so a failed call leaves task, money
// and items as they were. Keep new checks above the line that sets finished.
void questFinishTask(CommandCall& call) {
    Character& c = call.character;
    int taskId = 0, awardId = 0, additionalAwardId = 0;
    const bool whole = questWhole(call.msg, "taskId", false, taskId);
    call.note = "task " + std::to_string(taskId);
    const core::Amf* sellValue = call.msg.find("sellItems");
    // The award ids may be left out and read as 0. "sellItems" may also be left out, but if
    // present it must be a boolean.
    if (!whole || !questWhole(call.msg, "awardId", true, awardId) ||
        !questWhole(call.msg, "additionalAwardId", true, additionalAwardId) ||
        (sellValue && sellValue->kind != core::AmfKind::True && sellValue->kind != core::AmfKind::False))
        return call.fail(kQuestNotFound);
    const QuestFacts* quest = devcontent::findQuestFacts(taskId);
    auto task = c.tasks.find(taskId);
    if (!quest || task == c.tasks.end() || task->second.finished) return call.fail(kQuestNotFound);
    if (!questMandatoryReached(task->second, *quest)) return call.fail(kQuestNotDone);
    const bool sell = sellValue && sellValue->kind == core::AmfKind::True;
    // Selling is limited to quests whose award is marked optional.
    if (sell && !quest->optionalAward) return call.fail(kAwardNotForSale);
    std::vector<std::pair<int, int>> items;
    // A choice is required even when the award is sold, because the chosen item is part of the
    // price.
    if (!questAwardItemsChosen(quest->awards, awardId, items))
        return call.fail(kAwardNotChosen);
    // The additional award only with every goal reached; otherwise it is dropped.
    const bool additional = *quest->additionalAwards != '\0' && questAllGoalsReached(task->second, *quest);
    // A separate list, since questAwardItemsChosen overwrites its output and would drop the main
    // award's items.
    std::vector<std::pair<int, int>> additionalItems;
    if (additional && !questAwardItemsChosen(quest->additionalAwards, additionalAwardId, additionalItems))
        return call.fail(kAwardNotChosen);
    // From here both awards are one list, which is either sold or granted as a whole.
    items.insert(items.end(), additionalItems.begin(), additionalItems.end());

    task->second.finished = true;
    task->second.finishTime = call.now;
    // For a repeatable quest, assignTime now holds the moment it can be taken again, the same
    // moment questStatusFor works out from finishTime. Accepting it again overwrites this.
    if (quest->repeatSeconds > 0) task->second.assignTime = call.now + quest->repeatSeconds;
    // Experience and money are paid whether or not the items are sold; a sale replaces only the
    // items.
    c.exp += questAwardValue(quest->awards, "exp");
    c.gameMoney += questAwardValue(quest->awards, "money");
    if (additional) {
        c.exp += questAwardValue(quest->additionalAwards, "exp");
        c.gameMoney += questAwardValue(quest->additionalAwards, "money");
    }
    call.note += (sell ? " sold " : " items ") + std::to_string(items.size()) + (additional ? " with additional" : "");
    call.changed = true;
    core::Amf finished(core::AmfKind::Array);
    finished["evt"] = "taskInfo";
    finished["taskId"] = taskId;
    finished["finished"] = true;
    if (quest->repeatSeconds > 0) finished["assignTime"] = task->second.assignTime;
    call.events.push_back(finished);
    if (sell)
        c.gameMoney += questSellValue(items);
    else
        for (const auto& [tpl, count] : items) questGrantItems(call, tpl, count);
    const int done = questCountFinished(call);
    // Handed in beside its NPC: the NPC's dialog opens again on what it offers now.
    if (questNpcNear(c, quest->npcId)) {
        // Listed after the task is marked finished, so it shows this quest's new status and any
        // quest that it unlocks.
        core::Amf quests = questNpcList(c, quest->npcId, call.now, call.eventsRunning);
        // An NPC with nothing to list does not get its dialog opened.
        if (!quests.members().empty()) {
            core::Amf dialog(core::AmfKind::Array);
            dialog["evt"] = "npcDialog";
            dialog["npcId"] = quest->npcId;
            dialog["quests"] = std::move(quests);
            dialog["items"] = false;
            call.events.push_back(dialog);
        }
    }
    // Sent last, after award, sale and item grants, so the totals in it are final.
    core::Amf info = questLinksEvent(c);
    info["exp"] = c.exp;
    // Handed the event under construction together with the character, after the new experience is
    // set and before the balances are written.
    riseOnExperience(call.session, c, info);
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    info["attrs"][devcontent::kQuestsDoneAttr] = done;
    call.events.push_back(info);
}

/// The open goal of an open task of the character: (task id, goal facts); null facts when none.
std::pair<int, const QuestGoalFacts*> questOpenGoal(const Character& c, int goalId) {
    for (const auto& [taskId, task] : c.tasks) {
        const QuestFacts* quest = devcontent::findQuestFacts(taskId);
        // Tasks without quest facts are skipped, so their goals cannot be bought.
        if (task.finished || !quest) continue;
        for (const QuestGoalFacts& goal : quest->goals)
            if (goal.id == goalId && !questGoalReached(task, goal)) return {taskId, &goal};
    }
    // An unknown goal, a goal already reached and a goal of a finished task all end here.
    return {0, nullptr};
}

std::string questGoalAction(const QuestGoalFacts& goal) {
    // Takes the value after "action:" from the goal's parameters. Trimming matters because
    // questBuyGoal compares it exactly.
    std::string value = getCommandLineValue(goal.additionalParams, "action:", "{},");
    return Utils::trim(value);
}

void questBuyGoal(CommandCall& call) {
    Character& c = call.character;
    int goalId = 0;
    const bool whole = questWhole(call.msg, "taskGoalId", false, goalId);
    call.note = "goal " + std::to_string(goalId);
    if (!whole) return call.fail(kGoalNotFound);
    // Only an open goal is found, so a repeated purchase is refused before any money is taken.
    const auto [taskId, goal] = questOpenGoal(c, goalId);
    if (!goal) return call.fail(kGoalNotFound);
    // A priced goal costs its full price whatever its progress. A goal without a price is
    // completed for free if it is marked notAvailableMobile or its action is "ratethegame"; others
    // are refused.
    if (goal->price > 0) {
        // A reference, so the check and the payment touch the same balance. A balance equal to the
        // price is enough: 30 with a price of 30 leaves 0.
        int& money = goal->moneyType == kQuestRealMoneyType ? c.realMoney : c.gameMoney;
        if (money < goal->price) return call.fail(kGoalNoMoney);
        money -= goal->price;
        call.note += " paid " + std::to_string(goal->price);
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "userInfo";
        info["money"]["1"] = c.gameMoney;
        info["money"]["2"] = c.realMoney;
        call.events.push_back(info);
    } else if (!goal->notAvailableMobile && questGoalAction(*goal) != "ratethegame") {
        return call.fail(kGoalNotForSale);
    }
    // Raises the goal straight to its required count, after any payment has gone through.
    questSetGoalCount(call, taskId, *goal, goal->count);
    call.changed = true;
}

void questCancelTask(CommandCall& call) {
    Character& c = call.character;
    int taskId = 0;
    const bool whole = questWhole(call.msg, "taskId", false, taskId);
    call.note = "task " + std::to_string(taskId);
    if (!whole) return call.fail(kTaskNotCancelable);
    const QuestFacts* quest = devcontent::findQuestFacts(taskId);
    auto task = c.tasks.find(taskId);
    // Finished tasks cannot be cancelled. Their record is what unlocks later quests and times
    // repeats, and erasing it would lose both.
    if (!quest || !quest->cancelable || task == c.tasks.end() || task->second.finished)
        return call.fail(kTaskNotCancelable);
    // Removing the record loses all progress, and questStatusFor then treats the quest as never
    // taken.
    c.tasks.erase(task);
    call.changed = true;
    core::Amf dropped(core::AmfKind::Array);
    dropped["evt"] = "taskInfo";
    dropped["taskId"] = taskId;
    // Marks the task as dropped for the client; accepting the quest again sends the same member as
    // false.
    dropped["notActual"] = true;
    call.events.push_back(dropped);
    call.events.push_back(questLinksEvent(c));
}

}  // namespace

core::Amf questNpcList(const Character& character, int npcId, double now, bool eventsRunning) {
    core::Amf quests(core::AmfKind::Array);
    for (const QuestFacts& quest : devcontent::kQuests) {
        if (quest.npcId != npcId) continue;
        const int status = questStatusFor(character, quest, now, eventsRunning);
        // Negative means not listed. Waiting quests stay in the list with their own status.
        if (status < 0) continue;
        core::Amf& entry = quests[std::to_string(quest.taskId)];
        entry["questId"] = quest.taskId;
        entry["title"] = quest.title;
        entry["description"] = quest.description;
        entry["status"] = status;
        entry["pointId"] = 0;
        entry["key"] = "quest" + std::to_string(quest.taskId);
        entry["simpleQuest"] = "";
    }
    return quests;
}

core::Amf questUserTasks(const Character& character) {
    core::Amf tasks(core::AmfKind::Array);
    core::Amf& active = tasks["active"];
    core::Amf& finished = tasks["finished"];
    // Both groups are made arrays up front, so they are present even when the character has no
    // tasks.
    active.setKind(core::AmfKind::Array);
    finished.setKind(core::AmfKind::Array);
    for (const auto& [id, task] : character.tasks) {
        core::Amf record(core::AmfKind::Array);
        record["taskId"] = id;
        record["assignTime"] = task.assignTime;
        if (const QuestFacts* quest = devcontent::findQuestFacts(id)) {
            record["goals"] = questGoalsAmf(task, *quest);
            // "finish" means ready to be handed in, while "finished" below means already handed
            // in. A record never carries both.
            if (!task.finished && questMandatoryReached(task, *quest)) record["finish"] = true;
        } else if (id == devcontent::kBattleMasterTaskId) {
            core::Amf& goals = record["goals"];
            goals.setKind(core::AmfKind::Array);
            for (const devcontent::BattleMasterGoalFacts& goal : devcontent::kBattleMasterGoals) {
                core::Amf& entry = goals[std::to_string(goal.id)];
                entry["taskGoalId"] = goal.id;
                // A goal with no stored count is reported as 0.
                auto it = task.goalCounts.find(goal.id);
                const int count = it == task.goalCounts.end() ? 0 : it->second;
                entry["count"] = count;
                // These goals share one threshold instead of having a count of their own.
                entry["reached"] = count >= devcontent::kBattleMasterGoalCounterHint;
            }
        } else if (id == devcontent::kIntroTaskId) {
            // Its one goal stays open: its client script asks for the introduction.
            core::Amf& goals = record["goals"];
            goals.setKind(core::AmfKind::Array);
            core::Amf& entry = goals[std::to_string(devcontent::kIntroGoalId)];
            entry["taskGoalId"] = devcontent::kIntroGoalId;
            entry["count"] = 0;
            entry["reached"] = false;
        }
        if (task.finished) record["finished"] = true;
        (task.finished ? finished : active)[std::to_string(id)] = record;
    }
    return tasks;
}

void addQuestCommands(CommandTable& table) {
    // Shared with the handler, which keeps the conversations alive after this function returns.
    // The other commands do not use them, so they work without an open conversation.
    auto state = std::make_shared<QuestState>();
    table.add("processQuest", [state](CommandCall& call) { questProcess(*state, call); });
    table.add("finishTask", questFinishTask);
    table.add("buyTaskGoal", questBuyGoal);
    table.add("cancelTask", questCancelTask);
}

}  // namespace qm::devserver
