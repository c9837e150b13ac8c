#pragma once
// The farm points inside a tooltip. Least form until the professions complete it: one line per
// farm point id, stacked top to bottom in the widget, which grows to fit.

#include <list>
#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/WindowCallLog.h"

inline void fillFarmPointsAlt(GUIFrame& widget, const std::list<int>& ids) {
    MainScreen::WindowCallLog::record("professions", "fillFarmPointsAlt", std::to_string(ids.size()));
    widget.setLayout(GUIFrame::kLayoutVertical, 0);
    widget.setAutoWidth(true);
    widget.setAutoHeight(true);
    int order = 0;
    for (int id : ids)
        widget.addChild(GUILabel::create(std::to_string(id), Gui::getNormalFontPath(), 0, 0, false), 0.f,
                        order--);
}
