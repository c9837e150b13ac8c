#pragma once
// The grid a roaming bot walks on: a square of n x n cells turned by 45 degrees into a diamond
// that fills the zone's rectangle of the location picture. Filled from a zone record of the
// location's zone file; a zone that cannot be walked stays invalid and computes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"

class AreaZone;

struct BotZone {
    std::string name;
    float sideWidth = 0.f;
    float sideHeight = 0.f;
    float stretchX = 1.f;
    float stretchY = 1.f;
    int rotation = 0;
    float centreX = 0.f;
    float centreY = 0.f;
    int columns = 0;
    int rows = 0;
    int startColumn = 0;
    int startRow = 0;
    float sizeFactor = 0.f;
    bool valid = false;
    /// One byte per cell, row by row; non-zero is walkable.
    std::vector<std::uint8_t> cells;

    /// Builds the grid from the record. A subdivision count below 1, a cell list that is not
    /// n x n long or one without a walkable cell leaves the zone invalid.
    void assign(const AreaZone& zone);
    /// The map point between the centres of cell (c, r) and cell (c2, r2) at the fraction t.
    cocos2d::CCPoint cellPosition(int c, int r, int c2, int r2, float t) const;
    /// Inside the grid and walkable.
    bool isWalkable(int column, int row) const;
};
