#pragma once
// The login page "Новый аккаунт" of a guest: e-mail, password, the character's name and the
// consent; on a low page area the form is split into two steps.

#include <cstddef>
#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "modules/login/pages/PageBase.h"

class GUIRichTextEdit;
class GUISeparator;

namespace Modules::Login::Page::GuestRegistration {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Builds the page again from the current account (the typed texts are dropped).
    void setupWidgets();
    void back();
    void next();
    void relayout() override;

    int getSetupCount() const { return m_setups; }
    const std::shared_ptr<GUIRichTextEdit>& getEmailEdit() const { return m_emailEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getPasswordEdit() const { return m_passwordEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<Gui::Default::CheckBox>& getAgreementCheckBox() const {
        return m_agreementCheckBox;
    }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }
    const std::shared_ptr<GUISeparator>& getLowerSeparator() const { return m_lowerSeparator; }
    bool isTwoStep() const { return m_twoStep; }
    int getStep() const { return m_step; }

private:
    void showStep(int step);

    std::shared_ptr<GUIRichTextEdit> m_emailEdit;
    std::shared_ptr<GUIRichTextEdit> m_passwordEdit;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<Gui::Default::CheckBox> m_agreementCheckBox;
    bool m_twoStep = false;
    int m_step = 0;
    int m_setups = 0;
    std::shared_ptr<GUIFrame> m_emailRow;
    std::shared_ptr<GUIFrame> m_passwordRow;
    std::shared_ptr<GUIFrame> m_nameRow;
    std::shared_ptr<GUIFrame> m_agreement;
    std::shared_ptr<GUIFrame> m_spacer;
    std::shared_ptr<GUISeparator> m_lowerSeparator;
};

}  // namespace Modules::Login::Page::GuestRegistration
