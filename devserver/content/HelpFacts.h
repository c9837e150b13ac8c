#pragma once
// Facts of the help window's chapters, written by the generator as "helpParts", "helpChapters"
// and "helpSections". Plain constants only.

namespace qm::devcontent {

struct HelpPartFacts {
    int id;
    const char* title;
    int order;
    const char* picture;  // served from the content folder
};
/// The side of a part's square picture, in pixels.
constexpr int kHelpPartPictureSide = 24;
constexpr int kHelpStartPartId = 1;
constexpr int kHelpFightPartId = 2;
constexpr int kHelpCraftPartId = 3;  // no chapters yet
inline constexpr HelpPartFacts kHelpParts[] = {
    {kHelpStartPartId, "Начало пути", 2, "files/help/part1.png"},
    {kHelpFightPartId, "Бои", 1, "files/help/part2.png"},
    {kHelpCraftPartId, "Ремёсла", 3, "files/help/part3.png"},
};

struct HelpChapterFacts {
    int id;
    int partId;
    const char* title;
    int order;
    const char* caption;
    const char* description;  // markup
};
constexpr int kHelpFirstStepsChapterId = 4;
constexpr int kHelpFightChapterId = 5;
constexpr int kHelpCurseChapterId = 6;
inline constexpr HelpChapterFacts kHelpChapters[] = {
    {kHelpFirstStepsChapterId, kHelpStartPartId, "Первые шаги", 1, "С чего начать",
     "Осмотрите <b>локацию</b> и поговорите с жителями.<br>Задания ведут вас дальше."},
    // Two chapters of equal order: the lower id comes first.
    {kHelpFightChapterId, kHelpFightPartId, "Поединки", 1, "Как устроен бой",
     "Бой идёт по ходам: выберите <b>удар</b> и <b>защиту</b>, затем нажмите «Ход»."},
    {kHelpCurseChapterId, kHelpFightPartId, "Порча", 1, "", ""},
};

struct HelpSectionFacts {
    int id;
    int chapterId;
    const char* title;
    int order;
    const char* description;  // markup; "" for none
};
inline constexpr HelpSectionFacts kHelpSections[] = {
    {7, kHelpFightChapterId, "Удары", 1, "Удар в незащищённую зону наносит <b>полный</b> урон."},
    {8, kHelpFightChapterId, "Защита", 2, "Защищённая зона принимает лишь часть урона."},
    {9, kHelpFightChapterId, "Побег", 3, ""},
    {10, kHelpFirstStepsChapterId, "Карта", 1, "Карта мира открывается кнопкой на панели."},
};

}  // namespace qm::devcontent
