#pragma once
// One column of a GUITable, as the owner describes it; the table keeps a copy.

#include <string>

struct GUITableColumn {
    /// Column width in pixels, also the header label's width.
    int width = 0;
    /// Copied with the column; the table does not use it.
    int extra = 0;
    std::string title;
    /// The header label's alignment: 0 left, 1 centre, 2 right.
    int headerAlignment = 0;
    /// Layout alignment flags of every cell of the column.
    int cellAlignment = 0;
};
