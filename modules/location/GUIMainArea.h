#pragma once
// The main location screen: the location view on the location's area map. Placeholder: it records
// the calls made on it in the window call log; the location view completes it.

#include <memory>
#include <utility>

#include "modules/location/GUIArea.h"
#include "modules/main_screen/WindowCallLog.h"

class GUIMainArea : public GUIArea {
public:
    explicit GUIMainArea(std::shared_ptr<AreaMap> map) : GUIArea(std::move(map)) {}

    /// The id of the shown location (field 0 of its record); 0 while none is shown.
    int getAreaId() const { return 0; }

    /// Enters (pause) and leaves (resume) the fight mode.
    void pause() { MainScreen::WindowCallLog::record("GUIMainArea", "pause"); }
    void resume() { MainScreen::WindowCallLog::record("GUIMainArea", "resume"); }
    /// Closes and opens the area map.
    void closeMap() { MainScreen::WindowCallLog::record("AreaMap", "close"); }
    void openMap() { MainScreen::WindowCallLog::record("AreaMap", "open"); }
    /// Refreshes the task marks of the area map; rebuilds its farm objects.
    void updateTaskTargets() { MainScreen::WindowCallLog::record("GUIMainArea", "updateTaskTargets"); }
    void refreshFarmPoints() { MainScreen::WindowCallLog::record("GUIMainArea", "refreshFarmPoints"); }
};
