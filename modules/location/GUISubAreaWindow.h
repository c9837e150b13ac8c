#pragma once
// The sub-location window: one layer of the location's area map. Placeholder window: it records
// the calls made on it in the window call log.

#include <memory>
#include <utility>

#include "modules/main_screen/LeastForm.h"

class AreaMap;

class GUISubAreaWindow : public MainScreen::LeastWindow {
public:
    explicit GUISubAreaWindow(std::shared_ptr<AreaMap> map)
        : LeastWindow("GUISubAreaWindow", "GUISubAreaWindow"), m_map(std::move(map)) {}

    const std::shared_ptr<AreaMap>& getMap() const { return m_map; }
    /// Opens on the sub-location.
    void open(int subAreaId) {
        logCall("open", arg(subAreaId));
        LeastWindow::open();
    }
    using LeastWindow::open;

private:
    std::shared_ptr<AreaMap> m_map;
};
