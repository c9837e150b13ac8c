#pragma once
// The action dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "modules/main_screen/LeastForm.h"

class GUIActionDialog : public MainScreen::LeastWindow {
public:
    GUIActionDialog() : LeastWindow("GUIActionDialog", "GUIActionDialog") {}
    /// Fills the dialog from the server's action request ("data") and opens.
    void setup(const EventParams& params) {
        logCall("setup");
        m_params = params;
        open();
    }
    const EventParams& getParams() const { return m_params; }

private:
    EventParams m_params;
};
