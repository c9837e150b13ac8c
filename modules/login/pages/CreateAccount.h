#pragma once
// The login page "Новый аккаунт": e-mail, password and the consent to the terms; on a low page
// area the form is split into two steps.

#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "modules/login/pages/PageBase.h"

class GUIRichTextEdit;
class GUISeparator;

namespace Modules::Login::Page::CreateAccount {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the page once.
    void setupWidgets();
    /// True when the consent is checked; otherwise shows the consent alert.
    bool checkAgreement();
    /// Sends the registration with the typed e-mail and password.
    void submit();
    void back();
    void next();
    void relayout() override;

    // ---- what tests read ----
    const std::shared_ptr<GUIRichTextEdit>& getEmailEdit() const { return m_emailEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getPasswordEdit() const { return m_passwordEdit; }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }
    const std::shared_ptr<Gui::Default::CheckBox>& getAgreementCheckBox() const {
        return m_agreementCheckBox;
    }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    const std::shared_ptr<GUIFrame>& getAgreement() const { return m_agreement; }
    const std::shared_ptr<GUIFrame>& getEmailRow() const { return m_emailRow; }
    bool isTwoStep() const { return m_twoStep; }
    int getStep() const { return m_step; }

private:
    void showStep(int step);

    std::shared_ptr<GUIRichTextEdit> m_emailEdit;
    std::shared_ptr<GUIRichTextEdit> m_passwordEdit;
    std::shared_ptr<GUIFrame> m_spacer;
    std::shared_ptr<Gui::Default::CheckBox> m_agreementCheckBox;
    bool m_twoStep = false;
    int m_step = 0;
    std::shared_ptr<GUIFrame> m_emailRow;
    std::shared_ptr<GUIFrame> m_passwordRow;
    std::shared_ptr<GUIFrame> m_agreement;
    std::shared_ptr<GUISeparator> m_separator;
};

}  // namespace Modules::Login::Page::CreateAccount
