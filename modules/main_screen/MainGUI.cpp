#include "modules/main_screen/MainGUI.h"

#include <utility>

namespace {

MainGUI::AlertObserver& alertObserver()
{
    static MainGUI::AlertObserver observer;
    return observer;
}

} // namespace

void MainGUI::showAlert(const std::string& title, const std::string& text,
                        const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive, bool closeOnButton,
                        std::function<void()> onClose)
{
    (void)onClose;
    // No alert window yet: the alert goes to the observer only.
    if (alertObserver())
        alertObserver()(title, text, buttons, exclusive, closeOnButton);
}

void MainGUI::setAlertObserver(AlertObserver observer)
{
    alertObserver() = std::move(observer);
}
