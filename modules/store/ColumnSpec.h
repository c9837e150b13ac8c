#pragma once
// One column of the auction lists: its key (also the sort order sent to the server), the header
// title and its short form, the width and, for the row's title column, whether the seller is
// left out.

#include <list>
#include <string>

struct ColumnSpec {
    std::string key;
    std::string title;
    std::string shortTitle;
    int width = 0;
    int hideSeller = 0;
};

using ColumnSpecs = std::list<ColumnSpec>;
