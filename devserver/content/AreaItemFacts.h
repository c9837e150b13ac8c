#pragma once
// The items lying on the generated locations. The double hands them out ("areaItems" after each
// location's "userInfo"); the generator writes their templates and item types. Nothing takes
// them: they lie there for good.

#include <string>

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// One item lying on a location: its record key, the location and the item template (a generated
/// template; the two of the first location are of two item types).
struct AreaItemFacts {
    const char* id;
    int areaId;
    int itemTplId;
};
constexpr AreaItemFacts kAreaItems[] = {{"area-1-1", kStartAreaId, 1}, {"area-1-2", kStartAreaId, 2}};
/// The item types of the generated templates 1 and 2 (weapons, armour).
constexpr int kAreaItemTypes[] = {1, 2};
/// The big picture of an item type ("bigPicture" of "itemTypes"), served and read when shown.
inline std::string itemTypePicturePath(int itemTypeId) {
    return "images/itemTypes/" + std::to_string(itemTypeId) + ".png";
}

}  // namespace qm::devcontent
