#pragma once
// Facts of the reputations, their ranks (with the medals) and the achievements, shared by the
// generator (which writes "reputations", "reputationRanks" and "achievements") and the double
// (which hands the medals and achievements out with the profiles).

#include <iterator>
#include <string>

namespace qm::devcontent {

/// "reputations": three that count (order 3, 1, 2), one that is not a reputation, one of clans.
struct ReputationFact {
    int id;
    const char* title;
    int order;
    bool notRep;
    bool isClanReputation;
};
inline constexpr ReputationFact kReputations[] = {
    {1, "Торговая гильдия", 3, false, false},
    {2, "Стража перевала", 1, false, false},
    {3, "Лесные охотники", 2, false, false},
    {4, "Тайные знаки", 0, true, false},
    {5, "Слава клана", 0, false, true},
};
inline constexpr int kReputationCount = static_cast<int>(std::size(kReputations));

/// "reputationRanks": each with its medal (picture "images/medals/<id>.png").
struct ReputationRankFact {
    int id;
    int reputationId;
    const char* title;
    int attrValue;
    const char* medalTitle;
    const char* medalDescription;
    int quality;
};
inline constexpr ReputationRankFact kReputationRanks[] = {
    {11, 1, "Знакомый", 100, "Медаль знакомого торговца", "Гильдия знает ваше имя.", 1},
    {12, 1, "Партнёр", 500, "Медаль партнёра гильдии", "Гильдия доверяет вам сделки.", 2},
    {13, 1, "Мастер торга", 2000, "Медаль мастера торга", "Гильдия чтит вас как равного.", 3},
    {21, 2, "Дозорный", 50, "Медаль дозорного", "За службу на перевале.", 1},
    {22, 2, "Страж", 400, "Медаль стража", "За оборону перевала.", 2},
    {31, 3, "Следопыт", 80, "Медаль следопыта", "Лес открывает вам тропы.", 1},
    {32, 3, "Ловчий", 600, "Медаль ловчего", "Охотники зовут вас на большую охоту.", 2},
    {41, 4, "Посвящённый", 1, "Знак посвящённого", "Тайный знак.", 1},
    {51, 5, "Слава", 1, "Медаль славы клана", "За дела клана.", 1},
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

/// "kinds" "empireTitle" of the two factions (ids 1 and 2).
inline constexpr const char* kEmpireTitles[] = {"Империя Садар", "Союз Валор"};

}  // namespace qm::devcontent
