#pragma once
// The dice game window of the main screen. Placeholder window (records the calls made on it in
// the window call log): it keeps the last round state handed to
// it ("diceInfo").

#include <memory>

#include "modules/main_screen/LeastForm.h"

class DiceInfo;

class GUIDiceWindow : public MainScreen::LeastWindow {
public:
    GUIDiceWindow() : LeastWindow("GUIDiceWindow", "GUIDiceWindow") {}

    /// Shows the round state of a "diceInfo".
    void showDiceInfo(const std::shared_ptr<DiceInfo>& info) {
        m_lastInfo = info;
        ++m_updates;
    }
    const std::shared_ptr<DiceInfo>& getLastInfo() const { return m_lastInfo; }
    int getUpdates() const { return m_updates; }

private:
    std::shared_ptr<DiceInfo> m_lastInfo;
    int m_updates = 0;
};
