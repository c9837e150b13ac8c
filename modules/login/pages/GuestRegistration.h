#pragma once
// The login page "Новый аккаунт" of a guest: e-mail, password, the character's name and the
// consent; on a low page area the form is split into two steps.

#include <memory>
#include <vector>

#include "modules/login/pages/TwoStepForm.h"

class GUISeparator;

namespace Modules::Login::Page::GuestRegistration {

class Frame : public RegistrationPage {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Builds the page again from the current account (the typed texts are dropped).
    void setupWidgets();
    void relayout() override;

    int getSetupCount() const { return m_setups; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUISeparator>& getLowerSeparator() const { return m_lowerSeparator; }

private:
    /// Sends the guest's registration with the typed name, e-mail and password.
    void submit() override;
    std::vector<GUIFrame*> secondStepRows() const override { return {m_nameRow.get(), m_agreement.get()}; }

    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUIFrame> m_nameRow;
    std::shared_ptr<GUISeparator> m_lowerSeparator;
    int m_setups = 0;
};

}  // namespace Modules::Login::Page::GuestRegistration
