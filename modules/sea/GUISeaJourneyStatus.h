#pragma once
// The sea-journey status. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUISeaJourneyStatus : public MainScreen::LeastPanel {
public:
    GUISeaJourneyStatus() : LeastPanel("GUISeaJourneyStatus", "GUISeaJourneyStatus") {}
    /// Forgets its journey and stops listening to its events.
    void reset() { logCall("reset"); }
    /// Starts on the party's journey and opens; whether it has something to show.
    bool start(const std::string& journeyKey) {
        logCall("start", journeyKey);
        open();
        return m_hasContent;
    }
    void setHasContent(bool on) { m_hasContent = on; }

private:
    bool m_hasContent = true;
};
