/*
 * Turns a zone record into a square grid of cells, laid out as a diamond on the map, and converts
 * cells to map points. A successful assign sets up the geometry, the cell list and the start cell
 * that the two queries read. Until then cellPosition gives (0, 0) and isWalkable gives false.
 */
#include "modules/location/BotZone.h"

#include <algorithm>
#include <cmath>

#include "records/AreaRecords.h"

namespace {

constexpr float kZoneDegToRad = 0.017453292f;

}  // namespace

// A rejected zone still changes the name, while the other fields keep their earlier values, so
// valid must be checked before they are used.
void BotZone::assign(const AreaZone& zone) {
    valid = false;
    name = zone.getName();
    const int n = zone.getSubdivs();
    const std::vector<std::uint8_t>& fills = zone.getFills();
    // A grid that cannot be walked (no cells, a cell list of another size, no walkable cell or
    // no area) stays invalid: its bots stand where they are.
    if (n <= 0 || fills.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) return;
    const auto first = std::find_if(fills.begin(), fills.end(), [](std::uint8_t cell) { return cell != 0; });
    if (first == fills.end()) return;
    const int width = zone.getWidth();
    const int height = zone.getHeight();
    const int m = std::min(width, height);
    if (m <= 0) return;

    valid = true;
    // The division is in whole units: cells 107 wide or more give 1, cells 28 wide give 0.3.
    sizeFactor = std::min(1.f, static_cast<float>(width / n - 28) * 0.7f / 79.f + 0.3f);
    // In 64 bits: a zone file may put the zone anywhere in the int range.
    centreX = static_cast<float>(static_cast<std::int64_t>(width / 2) + zone.getX());
    centreY = static_cast<float>(static_cast<std::int64_t>(height / 2) + zone.getY());
    // A square with diagonal m, so that after the 45 degree turn it spans m both ways: m = 200
    // gives sides of about 141.4.
    sideWidth = sideHeight = std::sqrt(static_cast<float>(m) * static_cast<float>(m) * 0.5f);
    rotation = -45;
    stretchY = 1.f;
    stretchX = static_cast<float>(std::max(width, height)) / static_cast<float>(m);
    columns = rows = n;
    cells = fills;
    // Cells are stored row by row: with n = 4, index 6 is row 1, column 2.
    const int index = static_cast<int>(first - fills.begin());
    startRow = index / columns;
    startColumn = index % columns;
}

cocos2d::CCPoint BotZone::cellPosition(int c, int r, int c2, int r2, float t) const {
    if (!valid) return cocos2d::CCPoint(0.f, 0.f);
    const float cw = sideWidth / static_cast<float>(columns);
    const float a0 = static_cast<float>(c) * cw + cw / 2.f;
    const float a1 = static_cast<float>(c2) * cw + cw / 2.f;
    const float x = a0 + (a1 - a0) * t - sideWidth / 2.f;
    const float ch = sideHeight / static_cast<float>(rows);
    const float b0 = static_cast<float>(r) * ch + ch / 2.f;
    const float b1 = static_cast<float>(r2) * ch + ch / 2.f;
    const float y = b0 + (b1 - b0) * t - sideHeight / 2.f;
    const float a = static_cast<float>(rotation) * kZoneDegToRad;
    // Rotation comes before the stretch, which would otherwise skew the diamond. centreY is
    // subtracted, so a zone centred at 300 lands at y = -300.
    return cocos2d::CCPoint((std::cos(a) * x - std::sin(a) * y) * stretchX + centreX,
                            (std::sin(a) * x + std::cos(a) * y) * stretchY - centreY);
}

bool BotZone::isWalkable(int column, int row) const {
    if (!valid || column < 0 || row < 0 || column >= columns || row >= rows) return false;
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)] != 0;
}
