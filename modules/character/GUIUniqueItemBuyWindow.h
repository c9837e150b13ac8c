#pragma once
// The unique item purchase window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <set>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIUniqueItemBuyWindow : public MainScreen::LeastWindow {
public:
    GUIUniqueItemBuyWindow() : LeastWindow("GUIUniqueItemBuyWindow", "GUIUniqueItemBuyWindow") {}

    /// The sellers of the item template to choose from.
    void setup(const std::set<int>& sellerNpcIds, int itemTplId) {
        std::string ids;
        for (int id : sellerNpcIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        logCall("setup", ids + " " + arg(itemTplId));
    }
};
