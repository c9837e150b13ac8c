#pragma once
// The login page "Новый аккаунт": e-mail, password and the consent to the terms; on a low page
// area the form is split into two steps.

#include <memory>
#include <vector>

#include "modules/login/pages/TwoStepForm.h"

class GUISeparator;

namespace Modules::Login::Page::CreateAccount {

class Frame : public RegistrationPage {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the page once.
    void setupWidgets();
    /// Sends the registration with the typed e-mail and password.
    void submit() override;
    void relayout() override;

    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }

private:
    std::vector<GUIFrame*> secondStepRows() const override { return {m_agreement.get()}; }

    std::shared_ptr<GUISeparator> m_separator;
};

}  // namespace Modules::Login::Page::CreateAccount
