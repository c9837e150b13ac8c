#pragma once
// The equipment presets panel of the character window (right side, in place of the bag). Least
// form: a closed frame of the given size that opens for an item place ("slots", "dragon",
// "dragonform"). Main thread only.

#include <string>

#include "gui/GUIFrame.h"

class GUIPresets : public GUIFrame {
public:
    GUIPresets(float width, float height) : GUIFrame(static_cast<int>(width), static_cast<int>(height)) {
        clearFlags(kFlagOpen);
        setVisible(false);
    }

    /// Keeps the place, then opens.
    void openForPlace(const std::string& place) {
        m_place = place;
        open();
    }
    const std::string& getPlace() const { return m_place; }

private:
    std::string m_place;
};
