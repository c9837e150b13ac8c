#pragma once
// The battle button of the top panel. Placeholder panel: it records the calls made on it in the
// window call log.

#include "modules/main_screen/LeastForm.h"

class GUIBattleButton : public MainScreen::LeastPanel {
public:
    GUIBattleButton() : LeastPanel("GUIBattleButton", "GUIBattleButton") {}

    void setFirstCaption(const std::string& text) { logCall("setFirstCaption", text); }
    void setSecondCaption(const std::string& text) { logCall("setSecondCaption", text); }
    void setWaitingLook() { logCall("setWaitingLook"); }

    void startWaiting() { logCall("startWaiting"); }
    void stopWaiting() { logCall("stopWaiting"); }
};
