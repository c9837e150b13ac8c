#pragma once
// The teleport dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class PropertyBag;

class GUITeleportDialog : public MainScreen::LeastWindow {
public:
    GUITeleportDialog() : LeastWindow("GUITeleportDialog", "teleportDialog") {}

    /// Fills and shows the dialog for the area, the farm point and the player record (field 2 a
    /// nick; empty: no player).
    void open(int first, int second, const PropertyBag& /*user*/, int third, int fourth) {
        logCall("open", arg(first) + "," + arg(second) + "," + arg(third) + "," + arg(fourth));
        m_dismissible = true;
        LeastWindow::open();
    }
    using LeastWindow::open;

    /// Whether a touch outside the dialog closes it (true after construction and on opening).
    bool isDismissible() const { return m_dismissible; }
    void setDismissible(bool on) { m_dismissible = on; }

private:
    bool m_dismissible = true;
};
