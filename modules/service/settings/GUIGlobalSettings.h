#pragma once
// The settings window. Narrow form: its general page is reloaded from the player's stored
// settings when asked (the reloads are counted).

class GUIGlobalSettings {
public:
    /// Refreshes the general settings page from the player's settings.
    void reloadMainPage() { ++m_mainPageReloads; }
    int getMainPageReloads() const { return m_mainPageReloads; }

private:
    int m_mainPageReloads = 0;
};
