#pragma once
// The login page "Смена пароля": the reset code and the new password.

#include <memory>

#include "modules/login/pages/PageBase.h"

class GUIRichTextEdit;

namespace Modules::Login::Page::ConfirmReset {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the page once.
    void setupWidgets();
    /// The base sizing, then the spacer takes the free height again.
    void relayout() override;
    /// "Далее": the code and the new password as typed.
    void confirm();

    const std::shared_ptr<GUIRichTextEdit>& getCodeEdit() const { return m_codeEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getPasswordEdit() const { return m_passwordEdit; }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }

private:
    std::shared_ptr<GUIRichTextEdit> m_codeEdit;
    std::shared_ptr<GUIRichTextEdit> m_passwordEdit;
    std::shared_ptr<GUIFrame> m_spacer;
};

}  // namespace Modules::Login::Page::ConfirmReset
