#pragma once
// Facts of the reputations, their ranks (with the medals) and the achievements, shared by the
// generator (which writes "reputations", "reputationRanks" and "achievements") and the double
// (which hands the medals and achievements out with the profiles).

#include <iterator>
#include <string>

#include "devserver/content/ItemFacts.h"

namespace qm::devcontent {

/// "reputations": three that count (order 3, 1, 2), one that is not a reputation, one of clans
/// (listed only for a clan member; its value is the clan's attribute kClanReputationAttr).
struct ReputationFact {
    int id;
    const char* title;
    int order;
    bool notRep;
    bool isClanReputation;
    const char* attr = nullptr;  // the player's attribute holding the value
};
inline constexpr ReputationFact kReputations[] = {
    {1, "Торговая гильдия", 3, false, false},
    {2, "Стража перевала", 1, false, false},
    {3, "Лесные охотники", 2, false, false},
    {4, "Тайные знаки", 0, true, false},
    {5, "Слава клана", 0, true, true, "clanGlory"},
    // The crafting professions' reputations (ProfessionFacts.h).
    {6, "Алхимия", 4, false, false, "repAlchemist"},
    {7, "Кузнечное дело", 5, false, false, "repSmith"},
    // The gathering professions' reputations (ProfessionFacts.h).
    {92220, "Травничество", 6, false, false, "repHerbalism"},
    {92221, "Рудное дело", 7, false, false, "repMining"},
    {92222, "Рыбная ловля", 8, false, false, "repFishing"},
};
inline constexpr int kReputationCount = static_cast<int>(std::size(kReputations));
/// The clan reputation: its attribute in the clan record's "instanceAttrs" and the double's own
/// clan's value of it (the rank "Слава" at 1 held, "Честь клана" at 300 next).
inline constexpr int kClanReputationId = 5;
inline constexpr const char* kClanReputationAttr = "clanGlory";
inline constexpr int kDevClanReputationValue = 120;
/// "itemGroups": the groups a rank's reward items are shown under, by "order". Each item kind of
/// ItemFacts.h names one by its subtype (reputationItemGroupOfKind, with kItemKinds' ids, which are
/// their subtypes' ids, or a subtype id): the weapons, armour and amulets are equipment, the
/// potions and scrolls one group, the materials, tools and other goods another; the marks' kind
/// (5) names a group without a record, so a mark among a rank's rewards gets no cell.
/// kOddRewardsRankId lists a mark and an id 0.
struct ItemGroupFact {
    int id;
    const char* title;
    int order;
};
inline constexpr ItemGroupFact kItemGroups[] = {
    {93220, "Снаряжение", 2}, {93221, "Зелья и свитки", 1}, {93222, "Материалы и прочее", 3}};
inline constexpr int kMissingItemGroupId = 93229;
constexpr int reputationItemGroupOfKind(int kindId) {
    if ((kindId >= 1 && kindId <= 3) || kindId == kAmuletSubtypeId) return 93220;
    if (kindId == 4) return 93221;
    if (kindId == 5) return kMissingItemGroupId;
    return kindId >= kMaterialSubtypeId && kindId <= kGoodsSubtypeId ? 93222 : 0;
}
inline constexpr int kOddRewardsRankId = 92236;
/// The reputations window's help record ("clientTutorials"), which its help button opens.
inline constexpr const char* kReputationsHelpTopic = "reputations";
/// A reputation's served icon, its page on the game site (relative) and its description.
inline std::string reputationIconPath(int id) { return "images/reputations/" + std::to_string(id) + ".png"; }
inline std::string reputationInfoUrl(int id) { return "/wiki/reputations/" + std::to_string(id); }
inline std::string reputationDescription(const ReputationFact& rep) {
    return std::string("Репутация «") + rep.title + "»: растёт за дела, которые она ценит.";
}

/// "reputationRanks": each with its medal (picture "images/medals/<id>.png").
struct ReputationRankFact {
    int id;
    int reputationId;
    const char* title;
    int attrValue;
    const char* medalTitle;
    const char* medalDescription;
    int quality;
    int rewardItems[2] = {0, 0};  // "items": the templates the rank hands out (0: none)
};
inline constexpr ReputationRankFact kReputationRanks[] = {
    {11, 1, "Знакомый", 100, "Медаль знакомого торговца", "Гильдия знает ваше имя.", 1},
    {12, 1, "Партнёр", 500, "Медаль партнёра гильдии", "Гильдия доверяет вам сделки.", 2},
    {13, 1, "Мастер торга", 2000, "Медаль мастера торга", "Гильдия чтит вас как равного.", 4},
    {21, 2, "Дозорный", 50, "Медаль дозорного", "За службу на перевале.", 1},
    {22, 2, "Страж", 400, "Медаль стража", "За оборону перевала.", 2},
    {31, 3, "Следопыт", 80, "Медаль следопыта", "Лес открывает вам тропы.", 1},
    {32, 3, "Ловчий", 600, "Медаль ловчего", "Охотники зовут вас на большую охоту.", 2},
    {41, 4, "Посвящённый", 1, "Знак посвящённого", "Тайный знак.", 1},
    {51, 5, "Слава", 1, "Медаль славы клана", "За дела клана.", 1},
    {93210, 5, "Честь клана", 300, "Медаль чести клана", "Клан гордится вами.", 2},
    {61, 6, "Ученик алхимика", 100, "Медаль ученика алхимика", "Первые зелья сварены.", 1, {91600, 0}},
    {62, 6, "Подмастерье алхимика", 500, "Медаль подмастерья алхимика", "Зелья удаются.", 2, {91602, 91605}},
    {63, 6, "Мастер зелий", 2000, "Медаль мастера зелий", "Зелья славятся.", 5, {92200, 0}},
    {71, 7, "Ученик кузнеца", 100, "Медаль ученика кузнеца", "Первый клинок выкован.", 1, {91603, 0}},
    {72, 7, "Подмастерье кузнеца", 500, "Медаль подмастерья кузнеца", "Клинки удаются.", 2, {91604, 0}},
    {73, 7, "Мастер клинков", 2000, "Медаль мастера клинков", "Клинки славятся.", 5, {92201, 91603}},
    {92230, 92220, "Сборщик трав", 100, "Медаль сборщика трав", "Травы знакомы.", 1, {90003, 0}},
    {92231, 92220, "Знаток трав", 500, "Медаль знатока трав", "Травы послушны.", 2, {91600, 0}},
    {92232, 92220, "Мастер трав", 2000, "Медаль мастера трав", "Травы славятся.", 5, {92200, 0}},
    {92233, 92221, "Подручный рудокопа", 100, "Медаль подручного", "Первая руда.", 1, {91603, 0}},
    {92234, 92221, "Рудокоп", 500, "Медаль рудокопа", "Руда идёт.", 2, {91603, 0}},
    {92235, 92221, "Мастер руды", 2000, "Медаль мастера руды", "Руда славится.", 5, {92201, 0}},
    {92236, 92222, "Рыбак", 100, "Медаль рыбака", "Первый улов.", 1, {0, 0}},
    {92237, 92222, "Ловец", 500, "Медаль ловца", "Улов богат.", 2, {0, 0}},
    {92238, 92222, "Мастер улова", 2000, "Медаль мастера улова", "Улов славится.", 5, {0, 0}},
};
inline std::string medalPicturePath(int rankId) { return "images/medals/" + std::to_string(rankId) + ".png"; }

/// "achievements": two of equal order, one for administrators only.
struct AchievementFact {
    int id;
    const char* title;
    const char* description;
    int order;
    bool admin;
};
inline constexpr AchievementFact kAchievements[] = {
    {1, "Первые шаги", "Войти в игру.", 1, false},
    {2, "Торговец", "Продать лот на аукционе.", 2, false},
    {3, "Охотник", "Победить десять зверей.", 2, false},
    {4, "Смотритель", "Знак администрации.", 0, true},
};
inline std::string achievementPicturePath(int id) { return "images/achievements/" + std::to_string(id) + ".png"; }

/// "achievementsGroups": two groups by "order" and one for administrators only.
struct AchievementGroupFact {
    int id;
    const char* title;
    int order;
    bool admin;
};
inline constexpr int kTasksAchievementGroupId = 96100;
inline constexpr int kTravelAchievementGroupId = 96101;
inline constexpr int kAdminAchievementGroupId = 96102;
inline constexpr AchievementGroupFact kAchievementGroups[] = {
    {kTasksAchievementGroupId, "Задания", 1, false},
    {kTravelAchievementGroupId, "Странствия", 2, false},
    {kAdminAchievementGroupId, "Служебные", 3, true},
};
inline std::string achievementGroupPicturePath(int id) { return achievementPicturePath(id); }

/// "achievementsSubGroups": a "fake" one carries its group's own achievements.
struct AchievementSubGroupFact {
    int id;
    const char* title;
    int groupId;
    int order;
    bool admin;
    bool fake;
};
inline constexpr int kFirstStepsSubGroupId = 96110;
inline constexpr int kErrandsSubGroupId = 96111;
inline constexpr int kJourneysSubGroupId = 96112;
inline constexpr int kTravelOwnSubGroupId = 96113;
inline constexpr int kAdminSubGroupId = 96114;
inline constexpr AchievementSubGroupFact kAchievementSubGroups[] = {
    {kFirstStepsSubGroupId, "Первые шаги", kTasksAchievementGroupId, 1, false, false},
    {kErrandsSubGroupId, "Поручения", kTasksAchievementGroupId, 2, false, false},
    {kJourneysSubGroupId, "Путешествия", kTravelAchievementGroupId, 1, false, false},
    {kTravelOwnSubGroupId, "Странствия", kTravelAchievementGroupId, 2, false, true},
    {kAdminSubGroupId, "Служебные", kAdminAchievementGroupId, 1, true, false},
};
/// The subgroup of each of the records above (the administrators' one in theirs).
constexpr int achievementSubGroupOf(int id) {
    return id == 4 ? kAdminSubGroupId : id >= 1 && id <= 3 ? kJourneysSubGroupId : 0;
}

/// The achievements of the subgroups, given by the double as the character earns them.
struct EarnedAchievementFact {
    int id;
    const char* title;
    const char* description;
    int subGroupId;
    int order;
    int score;
    const char* progressAttr;  // "" for none
    int targetValue;
    int tasksIds[3];            // 0 ends
    int subAchievementId;       // 0 for none
    bool chained;
    int prevAchievement;        // 0 for none
    int questsDoneToEarn;       // given at this many finished tasks; 0: never
    bool hiddenByCondVisible;   // "condVisible" of constant 0
    bool keptOutByCondAvailable;  // "condAvailable" of constant 0
    const char* impactDescription = "";
};
/// The attribute counting the character's finished tasks.
inline constexpr const char* kQuestsDoneAttr = "questsDone";
inline constexpr int kFirstTaskAchievementId = 96120;
inline constexpr int kThreeTasksAchievementId = 96121;
inline constexpr int kErrandsMasterAchievementId = 96122;
inline constexpr int kRoadAchievementId = 96123;
inline constexpr int kTrailAchievementId = 96124;
inline constexpr int kPassAchievementId = 96125;
inline constexpr int kHiddenAchievementId = 96126;
inline constexpr int kUnavailableAchievementId = 96127;
inline constexpr EarnedAchievementFact kEarnedAchievements[] = {
    {kFirstTaskAchievementId, "Первое задание", "Выполните первое поручение.", kFirstStepsSubGroupId, 1, 10, "", 0,
     {1, 0, 0}, 0, false, 0, 1, false, false},
    {kThreeTasksAchievementId, "Три задания", "Выполните три поручения.", kErrandsSubGroupId, 1, 20, kQuestsDoneAttr, 3,
     {0, 0, 0}, kFirstTaskAchievementId, false, 0, 3, false, false, "Звание опытного путника."},
    {kErrandsMasterAchievementId, "Мастер поручений", "Выполните три задания", kErrandsSubGroupId, 2, 30,
     kQuestsDoneAttr, 3, {1, 2, 3}, 0, true, 0, 0, false, false},
    {kRoadAchievementId, "Дорога", "Пройдите первую дорогу.", kJourneysSubGroupId, 2, 5, "", 0, {0, 0, 0}, 0, false, 0,
     0, false, false},
    {kTrailAchievementId, "Тропа", "Пройдите лесную тропу.", kTravelOwnSubGroupId, 1, 5, "", 0, {0, 0, 0}, 0, false,
     kRoadAchievementId, 0, false, false},
    {kPassAchievementId, "Перевал", "Пройдите горный перевал.", kJourneysSubGroupId, 3, 15, "", 0, {0, 0, 0}, 0, false,
     kTrailAchievementId, 0, false, false},
    {kHiddenAchievementId, "Тайная тропа", "Её никто не видел.", kJourneysSubGroupId, 4, 5, "", 0, {0, 0, 0}, 0, false,
     0, 0, true, false},
    {kUnavailableAchievementId, "Закрытый путь", "Путь закрыт.", kJourneysSubGroupId, 5, 5, "", 0, {0, 0, 0}, 0, false,
     0, 0, false, true},
};
/// The achievement of the finished-task count, if any.
inline const EarnedAchievementFact* achievementEarnedAt(int questsDone) {
    for (const EarnedAchievementFact& fact : kEarnedAchievements)
        if (fact.questsDoneToEarn != 0 && fact.questsDoneToEarn == questsDone) return &fact;
    return nullptr;
}
/// Generated achievements of the large world.
inline constexpr int kLargeWorldAchievementCount = 2000;
inline constexpr int kLargeWorldAchievementFirstId = 1000000;

/// "kinds" "empireTitle" of the two factions (ids 1 and 2).
inline constexpr const char* kEmpireTitles[] = {"Империя Садар", "Союз Валор"};

}  // namespace qm::devcontent
