#pragma once
// The map that holds a location's objects and its wait timer.

#include <string>
#include "modules/main_screen/WindowCallLog.h"

class AreaMap {
public:
    /// Refreshes the tints of its objects.
    void refreshTints() { MainScreen::WindowCallLog::record("AreaMap", "refreshTints"); }
    /// Starts the wait before the next area change: the timer ends at the server time plus the
    /// settings' "changeAreaDelay" seconds.
    void startAreaChangeDelay();
    /// Server time (seconds) at which the current area-change wait ends; 0 when none started.
    double getAreaChangeDelayEnd() const { return m_areaChangeDelayEnd; }

    /// Forgets the remembered music and ambient sounds and stops the music (with a fade).
    void clearSoundState();

    /// Clears the pressed (hover false) or hovered (hover true) state of every object.
    void clearStates(bool hover) {
        MainScreen::WindowCallLog::record("AreaMap", "clearStates", hover ? "true" : "false");
    }

private:
    std::string m_music;
    std::string m_ambient;
    std::string m_nextMusic;
    std::string m_nextAmbient;
    double m_areaChangeDelayEnd = 0.0;
};
