#pragma once
// An alert observer for tests: every alert the main screen shows is kept with its buttons.

#include <list>
#include <string>
#include <vector>

#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"

namespace qm::test {

/// An alert as shown: its title, its text and its buttons.
struct RecordedAlert {
    std::string title, text;
    std::list<GUIAlertButtonWithTag> buttons;
};

/// Installs the observer; `alerts` receives the alerts in order (it must outlive the observer,
/// which MainGUI::setAlertObserver(nullptr) removes).
inline void recordAlerts(std::vector<RecordedAlert>& alerts) {
    MainGUI::setAlertObserver([&alerts](const std::string& title, const std::string& text,
                                        const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        alerts.push_back({title, text, buttons});
    });
}

}  // namespace qm::test
