#pragma once
// The player trade dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "modules/store/GUIMyTradeFrame.h"

class GUITradeDialog : public MainScreen::LeastWindow {
public:
    GUITradeDialog() : LeastWindow("GUITradeDialog", "GUITradeDialog") {}

    /// The player's own side of the trade.
    std::shared_ptr<GUIMyTradeFrame> getMyTradeFrame() {
        if (!m_myTradeFrame) m_myTradeFrame = std::make_shared<GUIMyTradeFrame>();
        return m_myTradeFrame;
    }

private:
    std::shared_ptr<GUIMyTradeFrame> m_myTradeFrame;
};
