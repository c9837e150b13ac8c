#pragma once
// The shipyard. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUISeaDock : public MainScreen::LeastWindow {
public:
    GUISeaDock() : LeastWindow("GUISeaDock", "GUISeaDock") {}

    /// The key of the selected ship; empty when none is selected.
    const std::string& getSelectedShipId() const { return m_selectedShipId; }
    void setSelectedShipId(const std::string& shipId) { m_selectedShipId = shipId; }

private:
    std::string m_selectedShipId;
};
