/*
 * Turns a catacomb record of the world data into a plain grid and answers which cells are rooms.
 * makeCatacombLayout copies the fields, limits both sides and strips line breaks from the stamp;
 * the cell queries then turn x and y into one stamp index through indexOf.
 */
#include "user/CatacombLayout.h"

#include "core/utils/ServerNumbers.h"
#include "world/World.h"

namespace {
namespace CatacombMapField {
constexpr PropertyBag::Field kMapAttribute = 1, kWidth = 2, kHeight = 3, kMapStamp = 4, kEventId = 5;
}
}  // namespace

long long CatacombLayout::indexOf(int x, int y) const {
    // The sum runs in 64 bits so that large coordinates cannot overflow int. Only the index is
    // checked: with width 5, cell (-1, 1) gives 4, the end of row 0, which is why isGridRoom tests
    // x and y first.
    const long long index = static_cast<long long>(x) + static_cast<long long>(y) * width;
    return index >= 0 && index < static_cast<long long>(mapStamp.size()) ? index : -1;
}

bool CatacombLayout::isRoom(int x, int y) const {
    const long long index = indexOf(x, y);
    return index < 0 || mapStamp[static_cast<std::size_t>(index)] != '0';
}

char CatacombLayout::cellCode(int x, int y) const {
    const long long index = indexOf(x, y);
    return index < 0 ? '\0' : mapStamp[static_cast<std::size_t>(index)];
}

bool CatacombLayout::isGridRoom(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < height && isRoom(x, y);
}

CatacombLayout makeCatacombLayout(int mapId) {
    CatacombLayout layout;
    const CatacombMap* map = World::getInstance()->getCatacombMap(mapId);
    if (!map) return layout;
    const PropertyBag& fields = map->m_fields;
    layout.id = mapId;
    layout.mapAttribute = fields.getInt(CatacombMapField::kMapAttribute);
    layout.width = Utils::clampedInteger<int>(fields.getInt(CatacombMapField::kWidth), 0, CatacombLayout::kMaxSide);
    layout.height = Utils::clampedInteger<int>(fields.getInt(CatacombMapField::kHeight), 0, CatacombLayout::kMaxSide);
    layout.eventId = fields.getInt(CatacombMapField::kEventId);
    const std::string& stamp = fields.getString(CatacombMapField::kMapStamp);
    layout.mapStamp.reserve(stamp.size());
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        // A pair left in would shift each later cell by two; a lone '\r' or '\n' stays.
        if (stamp[i] == '\r' && i + 1 < stamp.size() && stamp[i + 1] == '\n') {
            ++i;
            continue;
        }
        layout.mapStamp.push_back(stamp[i]);
    }
    return layout;
}
