#pragma once
// Facts of the houses that the generator writes ("houses") and the double reads: a house stands
// in a location and has a chest, the item place of its contents.

namespace qm::devcontent {

struct HouseFacts {
    int id;
    const char* title;
    int areaId;
    const char* chest;
};
constexpr HouseFacts kHouses[] = {{1, "Комната в таверне", 1, "room1"}};

}  // namespace qm::devcontent
