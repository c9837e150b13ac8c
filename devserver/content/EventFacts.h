#pragma once
// Facts of the game events that the generator writes ("eventGroups") and the double's calendar
// reads ("userInfo" "calendar").

#include <string>

namespace qm::devcontent {

struct EventGroupFacts {
    int id;
    const char* title;
    int minLevel, maxLevel;  // 0: no bound
    const char* infoUrl;
    bool running;         // "inProgress"
    int startsIn;         // seconds from now to "next"
    int areaId;           // the one area of "areas"
};
constexpr EventGroupFacts kEventGroups[] = {
    {1, "Нашествие волков", 1, 20, "/events/1.html", true, 0, 2},
    {2, "Морская ярмарка", 30, 0, "https://example.org/events/2", false, 3600, 3},
};
/// The ordinary farm's icon on the world map ("farms" "mapIcon").
constexpr const char* kFarmMapIcon = "static/data/gui/map/farm_herb.png";

/// The catacomb event: active at every entry ("eventsInfo", finishing a day after the entry) with
/// its elite standing in cell kCatacombEliteLocation (1-based, row by row). Its catacomb is
/// "catacombMaps" kCatacombGridId, drawn on the world map's catacomb map ("maps" 4).
constexpr int kCatacombEventId = 7;
constexpr double kCatacombEventSeconds = 86400.0;
constexpr int kCatacombEliteLocation = 10;
constexpr int kCatacombGridId = 1;
constexpr int kCatacombWidth = 8;
constexpr int kCatacombHeight = 6;
/// The maze, one row a line ("\r\n" between rows in "mapStamp"): "0" walls; B, C, R, S, V, W the
/// coded rooms; "." plain floor.
constexpr const char* kCatacombRows[kCatacombHeight] = {
    "W..0..C0",  //
    "0.00.0.0",  //
    "..R..0.S",  //
    ".0.0...0",  //
    "B.00.0.V",  //
    "0......0",
};
/// The "catacombImages" codes with the colour of each served picture; the floor variants are
/// close shades. Tiles fill their picture; bridges, overlays and icons cover its middle only.
/// A picture is half as many pixels as the cell's 256 design units, the size the map's sprites
/// draw at one cell.
constexpr int kCatacombPictureSide = 128;
struct CatacombImageFacts {
    const char* code;
    unsigned char r, g, b;
};
constexpr CatacombImageFacts kCatacombImages[] = {
    {"cell_01", 150, 130, 100},   {"cell_02", 152, 132, 102},  {"cell_03", 154, 134, 104},
    {"cell_04", 156, 136, 106},   {"cell_05", 158, 138, 108},  {"cell_06", 160, 140, 110},
    {"cell_07", 162, 142, 112},   {"cell_08", 164, 144, 114},  {"cell_ub_01", 120, 150, 100},
    {"cell_ub_02", 122, 152, 102}, {"cell_bl", 100, 120, 160}, {"cell_br", 100, 160, 160},
    {"empty_cell", 30, 30, 30},   {"bridge_h", 200, 180, 60},  {"bridge_v", 200, 160, 40},
    {"color_red", 220, 30, 30},   {"color_blue", 30, 60, 220}, {"icon_oasis", 40, 220, 220},
    {"icon_chest", 230, 200, 0},  {"icon_ladderUp", 240, 240, 240}, {"icon_elite", 200, 0, 200},
};
inline std::string catacombImagePath(const char* code) { return std::string("images/catacomb/") + code + ".png"; }
/// The catacomb's "mapStamp".
inline std::string catacombStamp() {
    std::string stamp;
    for (int y = 0; y < kCatacombHeight; ++y) {
        if (y) stamp += "\r\n";
        stamp += kCatacombRows[y];
    }
    return stamp;
}

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The running events of the events pad (sent only with --events): "Ярмарка" (event 8), whose
/// progress counts the character's arrivals in its area and which ends at the third, and "Охота
/// на волков" (event 9), a contest of wolves against bears that frees attacks.
constexpr int kFairEventId = 8;
constexpr const char* kFairTitle = "Ярмарка";
constexpr int kFairAreaId = 2;
constexpr int kFairVisitsNeeded = 3;
constexpr double kFairEventSeconds = 7200.0;
constexpr const char* kFairInfoUrl = "/events/fair.html";
constexpr int kHuntEventId = 9;
constexpr const char* kHuntTitle = "Охота на волков";
constexpr int kHuntAreaId = 3;
constexpr double kHuntEventSeconds = 1800.0;
constexpr int kHuntWolves = 12;
constexpr int kHuntBears = 8;
struct RunningEventFacts {
    int id;
    const char* title;
    const char* description;
    const char* infoUrl;
    int minLevel, maxLevel;  // 0: no bound
    bool freeAssaults;
    int areaId;  // the one area of "calendarAreas"
};
constexpr RunningEventFacts kRunningEvents[] = {
    {kFairEventId, kFairTitle, "Загляните на ярмарку в <b>Пепельном лесу</b> три раза.", kFairInfoUrl, 1, 0, false,
     kFairAreaId},
    {kHuntEventId, kHuntTitle, "Волки и медведи спорят за Озёрный скит. Помогите волкам!", "/events/hunt.html", 1, 20,
     true, kHuntAreaId},
};
/// The events' "eventCounters": two of the fair share an "order" (the lower id first), and one
/// is of a type the client does not show.
struct EventCounterFacts {
    int id;
    int eventId;
    double order;
    const char* type;
    const char* title;
    double maxValue;
    const char* attr;
    const char* attr2;
    const char* label;
    const char* label2;
    const char* color;  // "#RRGGBB"
    const char* color2;
};
constexpr EventCounterFacts kEventCounters[] = {
    {81, kFairEventId, 1, "progress", "Посещения", kFairVisitsNeeded, "visits", "", "", "", "", ""},
    {83, kFairEventId, 2, "text", "Покупки на ярмарке дешевле", 0, "", "", "", "", "", ""},
    {82, kFairEventId, 2, "timer", "До конца ярмарки", 0, "", "", "", "", "", ""},
    {84, kFairEventId, 3, "gauge", "Шкала", 10, "visits", "", "", "", "", ""},
    {91, kHuntEventId, 1, "balance", "Волки против медведей", 0, "wolves", "bears", "Волки", "Медведи", "#3C78D8",
     "#D83C3C"},
    {92, kHuntEventId, 2, "timer", "До конца охоты", 0, "", "", "", "", "", ""},
};
/// The quest whose task belongs to the hunt (its "eventId").
constexpr int kHuntQuestTaskId = 3;

}  // namespace qm::devcontent
