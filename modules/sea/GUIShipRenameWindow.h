#pragma once
// The ship rename window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIShipRenameWindow : public MainScreen::LeastWindow {
public:
    GUIShipRenameWindow() : LeastWindow("GUIShipRenameWindow", "GUIShipRenameWindow") {}

    /// The ship to rename; the name is emptied.
    void setShipId(const std::string& shipId) {
        m_shipId = shipId;
        m_name.clear();
        logCall("setShipId", shipId);
    }
    void setName(const std::string& name) {
        m_name = name;
        logCall("setName", name);
    }
    const std::string& getShipId() const { return m_shipId; }
    const std::string& getName() const { return m_name; }

private:
    std::string m_shipId;
    std::string m_name;
};
