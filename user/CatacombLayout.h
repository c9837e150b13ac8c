#pragma once
// The grid of a catacomb as the world map draws it: one stamp character per cell, row after
// row; "0" is a closed cell, any other character a room whose code it is.

#include <string>

struct CatacombLayout {
    /// The most cells a side of the grid holds: the map draws a tile for every cell, so a longer
    /// side (as the record may give) is cut there; a negative one is 0.
    static constexpr int kMaxSide = 256;

    int id = 0;
    int mapAttribute = 0;
    int width = 0;
    int height = 0;
    int eventId = 0;
    std::string mapStamp;  // without "\r\n" pairs

    /// False only for a cell whose character is "0"; a cell beyond the stamp counts as a room.
    bool isRoom(int x, int y) const;
    /// The cell's character; 0 beyond the stamp.
    char cellCode(int x, int y) const;
    /// The neighbour lies inside the grid and is a room.
    bool isRoomLeft(int x, int y) const { return isGridRoom(x - 1, y); }
    bool isRoomRight(int x, int y) const { return isGridRoom(x + 1, y); }
    bool isRoomAbove(int x, int y) const { return isGridRoom(x, y - 1); }
    bool isRoomBelow(int x, int y) const { return isGridRoom(x, y + 1); }

private:
    bool isGridRoom(int x, int y) const;
    /// The stamp index of the cell, -1 when it lies outside the stamp.
    long long indexOf(int x, int y) const;
};

/// The layout of a "catacombMaps" record; the default layout (id 0) when the map is missing.
CatacombLayout makeCatacombLayout(int mapId);
