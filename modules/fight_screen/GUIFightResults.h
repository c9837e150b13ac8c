#pragma once
// The fight results window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <set>
#include <string>

#include "modules/main_screen/LeastForm.h"

class FightResultVO;

class GUIFightResults : public MainScreen::LeastWindow {
public:
    GUIFightResults() : LeastWindow("GUIFightResults", "GUIFightResults") {}

    /// Shows the result after the delay (seconds).
    void showResult(const FightResultVO& /*result*/, double /*delay*/) { logCall("showResult"); }

    /// Its own handling of the Escape key.
    void onEscapeKey() { logCall("onEscapeKey"); }
    /// Whether the item is one of the items it shows.
    bool showsItem(const std::string& itemId) const { return m_items.count(itemId) != 0; }
    void addShownItem(const std::string& itemId) { m_items.insert(itemId); }

private:
    std::set<std::string> m_items;
};
