#pragma once
// The main screen: the one place that shows alerts and owns the game's windows.

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "gui/GUIAlertButtonWithTag.h"

class GUIArea;

class MainGUI {
public:
    /// Receives every alert handed to showAlert (tests install one).
    using AlertObserver = std::function<void(const std::string& title, const std::string& text,
                                             const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                             bool closeOnButton)>;

    MainGUI() = default;

    /// Shows the message in the alert window. Exclusive: while this alert is open a later one is
    /// dropped. Close-on-button: pressing a button closes the alert. The close callback runs when
    /// the player closes the alert with its close control.
    void showAlert(const std::string& title, const std::string& text, const std::list<GUIAlertButtonWithTag>& buttons,
                   bool exclusive, bool closeOnButton, std::function<void()> onClose);
    static void setAlertObserver(AlertObserver observer);

    /// The current location screen, empty when no location is shown.
    std::shared_ptr<GUIArea> getAreaMap() const { return m_areaMap; }
    void setAreaMap(std::shared_ptr<GUIArea> area) { m_areaMap = std::move(area); }

private:
    std::shared_ptr<GUIArea> m_areaMap;
};
