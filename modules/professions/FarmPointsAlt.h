#pragma once
// The farm points inside the profession tooltip: the farm point tooltips of the ids, laid out by
// the farm point tooltip's list rules.

#include <list>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/professions/farm/ProfAlt.h"

inline void fillFarmPointsAlt(GUIFrame& widget, const std::list<int>& ids) {
    MainScreen::WindowCallRecorder::record("professions", "fillFarmPointsAlt", std::to_string(ids.size()));
    GUIProfAlt::fillContainer(&widget, ids);
}
