#pragma once
// The profession tooltip window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "engine/base/CCGeometry.h"

class GUIProfAlt : public MainScreen::LeastWindow {
public:
    GUIProfAlt() : LeastWindow("GUIProfAlt", "GUIProfAlt") {}

    /// Shows the tooltip of the farm point at the point (world coordinates).
    void showFor(int farmPointId, const cocos2d::CCPoint& /*point*/) {
        m_farmPointId = farmPointId;
        logCall("showFor", arg(farmPointId));
    }
    /// The tooltip of the farm point, without showing it.
    void setFarmPointId(int farmPointId) { m_farmPointId = farmPointId; }
    int getFarmPointId() const { return m_farmPointId; }

private:
    int m_farmPointId = 0;
};
