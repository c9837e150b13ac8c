#pragma once
// Where an item template can be obtained: the answer of World::getItemSourceInfo and the entries
// of the best-gear and enchant listings.

#include <string>
#include <utility>

struct ItemSourceInfo {
    bool inGlobalStore = false;  // the global store offers it visibly
    bool soldByNpcs = false;     // another NPC sells it or its pack
    bool tradable = false;       // the template's "tradable"
    bool craftable = false;      // a recipe the player may use makes it
    bool recommended = false;    // "recomendedItems" lists it
    std::string textA;           // empty in every value the world makes
    std::string textB;

    /// Some source flag is set.
    bool any() const { return inGlobalStore || soldByNpcs || tradable || craftable || recommended; }
};

/// An item template id with its sources.
using ItemSourceEntry = std::pair<int, ItemSourceInfo>;
