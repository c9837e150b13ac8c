#pragma once
// The main screen's bottom panel. Placeholder panel (records the calls made on it in the window
// call log): the chat attention badge and the number of items
// its belt and morok belt show.

#include "modules/main_screen/LeastForm.h"

class GUIBottomPanel : public MainScreen::LeastPanel {
public:
    GUIBottomPanel() : LeastPanel("GUIBottomPanel", "GUIBottomPanel") {}

    /// Shows (true) or hides the extra belt part.
    void setProgressShown(bool shown) { logCall("setProgressShown", arg(shown)); }
    /// Lays the belts out again.
    void refreshBelts(bool animated) { logCall("refreshBelts", arg(animated)); }
    /// Makes the belt switcher non-interactive (an item of the belt is being used in the fight).
    void disableBeltSwitch() { logCall("disableBeltSwitch"); }

    /// Shows the chat badge with the count (0 hides it).
    void showChatBadge(int count) { m_chatBadge = count; }
    int getChatBadge() const { return m_chatBadge; }
    /// Rebuilds the linked-items cells from the bag.
    void refreshLinked() { logCall("refreshLinked"); }
    /// Redraws the linked-items cells.
    void refreshLinkedIndicators() { logCall("refreshLinkedIndicators"); }
    /// Shows the named belt in the belt cells.
    void setBeltPlace(const std::string& belt) { logCall("setBeltPlace", belt); }
    /// Shows the named linked-items place in the linked-items cells.
    void setLinkedPlace(const std::string& place) { logCall("setLinkedPlace", place); }
    /// Places the two sliders (screen pixels).
    void setSliders(int left, int right) { logCall("setSliders", arg(left) + "," + arg(right)); }

    /// Items shown in the current belt and in the morok belt.
    int getBeltItemCount() const { return m_beltItemCount; }
    void setBeltItemCount(int count) { m_beltItemCount = count; }
    int getMoroksBeltItemCount() const { return m_moroksBeltItemCount; }
    void setMoroksBeltItemCount(int count) { m_moroksBeltItemCount = count; }

private:
    int m_chatBadge = 0;
    int m_beltItemCount = 0;
    int m_moroksBeltItemCount = 0;
};
