#include "gui/GUIAlert.h"

#include <iterator>
#include <utility>

GUIAlert::GUIAlert() : GUIWindow2("alert", 1, 0) {}

std::shared_ptr<GUIAlert> GUIAlert::create() {
    auto alert = std::make_shared<GUIAlert>();
    alert->init();
    return alert;
}

bool GUIAlert::show(const std::string& title, const std::string& text,
                    const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive, bool closeOnButton,
                    std::function<void()> onClose) {
    if (isOpen() && m_exclusive) return false;
    m_title = title;
    m_text = text;
    m_buttons = buttons;
    m_exclusive = exclusive;
    m_closeOnButton = closeOnButton;
    m_onClose = std::move(onClose);
    setTitle(title, 1);
    open();
    return true;
}

bool GUIAlert::pressButton(std::size_t index) {
    if (index >= m_buttons.size()) return false;
    // A copy: the callback or the target may show another alert in this window.
    const GUIAlertButtonWithTag button = *std::next(m_buttons.begin(), static_cast<std::ptrdiff_t>(index));
    const bool closeAfter = m_closeOnButton;
    auto self = getSharedPtr();
    if (button.callback)
        button.callback();
    else if (GUIWidget* target = getTarget())
        target->onWidgetEvent(this, button.tag, kButtonCode, UiEventPoint{0, 0, 1.f});
    if (closeAfter) close();
    return true;
}
