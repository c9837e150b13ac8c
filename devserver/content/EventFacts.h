#pragma once
// Facts of the game events that the generator writes ("eventGroups") and the double's calendar
// reads ("userInfo" "calendar").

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

}  // namespace qm::devcontent
