#pragma once
// The world map window. Placeholder window (records the calls made on it in the window call log): the states of its map filter boxes ("proffs", "clan",
// "naviFarm", "naviClanFarm", "naviPretenderFarm"), true when ticked; a box never set is clear.

#include <map>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIMap : public MainScreen::LeastWindow {
public:
    GUIMap() : LeastWindow("GUIMap", "map") {}
    /// Refreshes its map marks.
    void refreshMarks() { logCall("refreshMarks"); }
    /// Reads its saved map filters again.
    void loadSettings() { logCall("loadSettings"); }
    /// The map's own bus events, handed on by the main screen too.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override {
        logCall("onEvent", arg(eventId));
        LeastWindow::onEvent(eventId, sender, params);
    }

    bool isFilterChecked(const std::string& name) const {
        auto it = m_filters.find(name);
        return it != m_filters.end() && it->second;
    }
    void setFilterChecked(const std::string& name, bool checked) { m_filters[name] = checked; }

private:
    std::map<std::string, bool> m_filters;
};
