#pragma once
// The quests of the small world, their conversations and goals, and the NPC list. The generator
// writes "tasks", "taskGoals" and "npcs" from these; the double decides every quest step from them.

#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// The NPCs ("npcs" record N is kNpcs[N - 1]); the faction figures keep their own pictures.
struct NpcFacts {
    int id;
    const char* title;
    const char* shopDescr;
    int locShopSadar;
    int locShopValor;
};
inline const std::vector<NpcFacts> kNpcs = {{1, "Старейшина Велимир", "", 0, 0},
                                            {2, "Торговка Забава", "Лавка", 0, 0},
                                            {3, "Кузнец Остромир", "", 0, 0},
                                            // The far shop: its offer is sold there only.
                                            {kFarShopNpcId, "Оружейник Ратибор", "Оружейная лавка",
                                             kFarShopSadarAreaId, kFarShopValorAreaId},
                                            // The merchant of the first location (kMerchantNpcId).
                                            {5, "Торговка Ирма", "Лавка Ирмы", 0, 0},
                                            // The level-up window's figures (LevelFacts.h).
                                            {6, "Сотник Ярополк", "", 0, 0},
                                            {7, "Воевода Светозара", "", 0, 0}};
/// The small served portrait of an NPC ("npcs" "iconMobile"), drawn beside its dialog lines.
inline std::string npcIconPath(int npcId) {
    return "images/npcs/" + std::to_string(npcId) + "_icon.png";
}
inline const NpcFacts* findNpcFacts(int npcId) {
    for (const NpcFacts& npc : kNpcs)
        if (npc.id == npcId) return &npc;
    return nullptr;
}


/// Quest 3's goals beyond the walk and the fair's errand (quest 4) with its goal. Quest 3 holds no
/// goal of joining the social network: the client only opens the network's page in the browser,
/// so nothing would tell the double that the player joined.
constexpr int kDiceGoalId = 91401;
constexpr int kRateGoalId = 91402;
constexpr int kFairQuestId = 4;
constexpr int kFairGoalId = 91404;
/// The fair's event (EventFacts.h kFairEventId) and its offer (WorldFacts.h kFairOfferId).
constexpr int kFairQuestEventId = 8;
/// The social network the world serves ("socnets").
constexpr const char* kSocnetCode = "net1";
constexpr const char* kSocnetTitle = "Сообщество";
constexpr const char* kSocnetGroupUrl = "community/page";
constexpr const char* kSocnetSmallPicture = "images/socnets/net1_small.png";

enum class QuestOutcome { Next, Done, Accept, Leave };
/// A purchase goal counts the units bought of any template of its kind ("itemKinds" id); a dice
/// goal counts the games the character sits down to at the dice table. Manual goals are reached
/// only when bought or skipped ("buyTaskGoal").
enum class QuestGoalKind { TalkToNpc, ReachArea, BuyItemOfKind, PlayDice, Manual };

struct QuestAnswerFacts {
    int subpointId;
    int order;
    const char* text;
    const char* key;
    QuestOutcome outcome;
    int nextPointId;  // for Next
};

struct QuestPointFacts {
    int pointId;
    const char* npcText;
    std::vector<QuestAnswerFacts> answers;
};

struct QuestGoalFacts {
    int id;
    int order;
    QuestGoalKind kind;
    int target;  // the NPC, the location or the item kind
    int areaId;  // the location the goal points at
    int count;
    const char* goalHint;
    bool optional;
    int price;
    int moneyType;
    bool notAvailableMobile;
    const char* additionalParams;
    bool noTeleport;
    const char* description = "";  // "": the kind's own text
    const char* hilights = "";      // "": none (a talk goal names its NPC's link)
};

struct QuestFacts {
    int taskId;
    int npcId;
    int type;
    int level;
    const char* title;
    const char* description;
    const char* finishText;
    std::vector<QuestPointFacts> points;  // the first one opens the conversation
    std::vector<QuestGoalFacts> goals;
    const char* awards;
    const char* additionalAwards;
    bool cancelable;
    bool optionalAward;
    int autoOpenNew;
    bool autoOpenFinished;
    int needsQuest;     // finished first; 0: none
    int repeatSeconds;  // 0: once
};

inline const std::vector<QuestFacts> kQuests = {
    {1, 1, 1, 1, "Первые шаги", "Поговори со старейшиной.", "Ты освоился в гавани.",
     {{11,
       "Рад видеть новое лицо в Туманной гавани. Готов помочь старику?",
       {{111, 1, "Расскажи подробнее", "more", QuestOutcome::Next, 12},
        {112, 2, "Я готов", "ready", QuestOutcome::Done, 0}}},
      {12,
       "Дороги вокруг неспокойны, а рук не хватает. Начни с малого: выслушай меня до конца.",
       {{121, 1, "Я готов", "ready", QuestOutcome::Done, 0}}}},
     {{questGoalId(1), 1, QuestGoalKind::TalkToNpc, 1, 1, 1, "", false, 0, 0, false, "", false}},
     "exp=20\nmoney=50", "", false, false, 0, true, 0, 0},
    {2, 1, 1, 1, "Дорога на север", "Пройди Пепельный лес и запасись в дорогу.", "Север ждёт тебя.",
     {{21,
       "На севере нужна помощь. Пройди через Пепельный лес и купи припасов.",
       {{211, 1, "Берусь", "accept", QuestOutcome::Accept, 0},
        {212, 2, "Не сейчас", "leave", QuestOutcome::Leave, 0}}}},
     {{2001, 1, QuestGoalKind::ReachArea, 2, 2, 1, "", false, 0, 0, false, "action: openbag", false,
       "Пройди в Пепельный лес", "{type: areaLink, id: 1}"},
      {2002, 2, QuestGoalKind::BuyItemOfKind, kFoodKindId, 1, 2, "Куплено", false, 30, 1, false, "action: openbank", false,
       "Купи припасы в лавке"},
      {2003, 3, QuestGoalKind::ReachArea, 3, 3, 1, "", true, 0, 0, false, "", true, "Загляни в Озёрный скит"}},
     "exp=50\nmoney=120\nobligatedItems=1\nselectableItems=3,4:2", "money=40", true, true, kPlatformDesktop, true,
     1, 0},
    {3, 3, 2, 1, "Ежедневный обход", "Обойди Озёрный скит.", "Обход завершён.",
     {{31,
       "Каждый день кто-то должен обходить скит. Сегодня твой черёд?",
       {{311, 1, "Берусь", "accept", QuestOutcome::Accept, 0},
        {312, 2, "Не сейчас", "leave", QuestOutcome::Leave, 0}}}},
     {{3001, 1, QuestGoalKind::ReachArea, 4, 4, 1, "", false, 0, 0, false, "", false, "Дойди до дальней заставы"},
      {kDiceGoalId, 2, QuestGoalKind::PlayDice, 0, 1, 1, "", false, 0, 0, true, "", false, "Сыграйте партию в кости"},
      {kRateGoalId, 3, QuestGoalKind::Manual, 0, 1, 1, "", true, 0, 0, false, "action:  ratethegame ", true,
       "Оцените игру"}},
     "exp=10\nmoney=20", "", false, false, 0, false, 0, 300},
    // The fair's errand: listed by NPC 3 only while the fair runs for the character (--events).
    {kFairQuestId, 3, 3, 1, "Ярмарочное поручение", "Загляни на ярмарку в Пепельном лесу.", "Ярмарка ждёт.",
     {{41,
       "На ярмарке нужны руки. Заглянешь?",
       {{411, 1, "Берусь", "accept", QuestOutcome::Accept, 0},
        {412, 2, "Не сейчас", "leave", QuestOutcome::Leave, 0}}}},
     {{kFairGoalId, 1, QuestGoalKind::ReachArea, 2, 2, 1, "", false, 0, 0, false, "", false, "Дойди до ярмарки"}},
     "money=10", "", true, false, 0, false, 0, 0},
};

inline const QuestFacts* findQuestFacts(int taskId) {
    for (const QuestFacts& quest : kQuests)
        if (quest.taskId == taskId) return &quest;
    return nullptr;
}

inline const QuestPointFacts* findQuestPoint(const QuestFacts& quest, int pointId) {
    for (const QuestPointFacts& point : quest.points)
        if (point.pointId == pointId) return &point;
    return nullptr;
}

/// The battle-master task of the duel queue that characters created with --battle_master hold,
/// and its five goals (counted in victories). The last goal's award depends on the level.
constexpr int kBattleMasterTaskId = 9301;
constexpr int kBattleMasterQueueId = 11;
constexpr const char* kBattleMasterTitle = "Мастер Сражений";
constexpr int kBattleMasterGoalCounterHint = 3;
constexpr const char* kBattleMasterGoalHint = "Победы";
struct BattleMasterGoalFacts {
    int id;
    int order;
    const char* description;
    int awardId;        // the award of levels 1 to 10 (the only one on the first four goals)
    int highAwardId;    // the award of levels 11 to 20; 0 for none
};
inline constexpr BattleMasterGoalFacts kBattleMasterGoals[] = {
    {9311, 1, "Одержите победы в дуэлях", 9321, 0},
    {9312, 2, "Одержите победы в дуэлях", 9321, 0},
    {9313, 3, "Одержите победы в дуэлях", 9321, 0},
    {9314, 4, "Одержите победы в дуэлях", 9321, 0},
    {9315, 5, "Одержите победы в дуэлях", 9322, 9323},
};

/// The task types ("taskTypes"): the journal's tabs, their colours, icons, empty texts and help.
struct TaskTypeFacts {
    int id;
    const char* title;
    const char* color;      // the colour word of the type's quest icons
    const char* emptyText;  // "": the journal's own text
    const char* infoUrl;    // "": no help page
};
inline constexpr TaskTypeFacts kTaskTypes[] = {
    {1, "Поручение", "Gold", "", "help/quests"},
    {2, "Ежедневные", "Blue", "", ""},
    {3, "Событие", "Red", "Событийных заданий нет", ""},
};
/// The served tab icon of a task type ("taskTypes" "iconMobile").
inline std::string taskTypeIconPath(int typeId) {
    return "images/quests/type_" + std::to_string(typeId) + ".png";
}
/// The journal's opening sound and the strip's completion sound (served).
inline constexpr const char* kTaskSoundPaths[] = {"sounds/taskslog.ogg", "sounds/varnok_task_complete.ogg"};

}  // namespace qm::devcontent
