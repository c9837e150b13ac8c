#pragma once
// The alert window: a title, a text and a row of buttons. Least form: it keeps what it shows; a
// pressed button runs its callback or, without one, sends its tag to the target as code 323;
// then, when the alert closes on a button, it closes.

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIWindow2.h"

class GUIAlert : public GUIWindow2 {
public:
    static constexpr int kButtonCode = 323;

    GUIAlert();
    static std::shared_ptr<GUIAlert> create();

    /// Shows the alert. While an exclusive alert is open a later one is dropped (false).
    bool show(const std::string& title, const std::string& text,
              const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive, bool closeOnButton,
              std::function<void()> onClose);

    const std::string& getTitle() const { return m_title; }
    const std::string& getText() const { return m_text; }
    const std::list<GUIAlertButtonWithTag>& getButtons() const { return m_buttons; }
    bool isExclusiveAlert() const { return m_exclusive; }
    bool closesOnButton() const { return m_closeOnButton; }

    /// The player pressed the button at the index (of getButtons); false when there is none.
    bool pressButton(std::size_t index);

private:
    std::string m_title;
    std::string m_text;
    std::list<GUIAlertButtonWithTag> m_buttons;
    bool m_exclusive = false;
    bool m_closeOnButton = true;
    std::function<void()> m_onClose;
};
