#pragma once
// The shipyard. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUISeaDock : public MainScreen::LeastWindow {
public:
    GUISeaDock() : LeastWindow("GUISeaDock", "GUISeaDock") {}

    void clearTextField() { logCall("clearTextField"); }
    void setMode(int mode) {
        m_mode = mode;
        logCall("setMode", arg(mode));
    }
    int getMode() const { return m_mode; }
    void setHelpButtonVisible(bool visible) {
        m_helpVisible = visible;
        logCall("setHelpButtonVisible", arg(visible));
    }
    bool isHelpButtonVisible() const { return m_helpVisible; }

private:
    int m_mode = 0;
    bool m_helpVisible = false;

public:
    /// The key of the selected ship; empty when none is selected.
    const std::string& getSelectedShipId() const { return m_selectedShipId; }
    void setSelectedShipId(const std::string& shipId) { m_selectedShipId = shipId; }

private:
    std::string m_selectedShipId;
};
