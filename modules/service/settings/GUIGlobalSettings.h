#pragma once
// The settings window. Placeholder window (records the calls made on it in the window call log): its general page is reloaded from the player's stored
// settings when asked (the reloads are counted).

#include "modules/main_screen/LeastForm.h"

class GUIGlobalSettings : public MainScreen::LeastWindow {
public:
    GUIGlobalSettings() : LeastWindow("GUIGlobalSettings", "GUIGlobalSettings") {}

    /// Refreshes the general settings page from the player's settings.
    void reloadMainPage() {
        logCall("reloadMainPage");
        ++m_mainPageReloads;
    }
    int getMainPageReloads() const { return m_mainPageReloads; }

private:
    int m_mainPageReloads = 0;
};
