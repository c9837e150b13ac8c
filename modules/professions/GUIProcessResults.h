#pragma once
// The process results window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log. It may hold one result waiting to be shown.

#include "modules/main_screen/LeastForm.h"

class GUIProcessResults : public MainScreen::LeastWindow {
public:
    GUIProcessResults() : LeastWindow("GUIProcessResults", "GUIProcessResults") {}

    /// A result waits to be shown.
    bool hasPendingResult() const { return m_pending; }
    void setPendingResult(bool pending) { m_pending = pending; }
    /// Shows the waiting result: the window opens and nothing waits any more.
    void showPendingResult() {
        logCall("showPendingResult");
        m_pending = false;
        open();
    }

private:
    bool m_pending = false;
};
