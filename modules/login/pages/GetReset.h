#pragma once
// The login page "Восстановление пароля": the e-mail the reset code is sent to.

#include <memory>
#include <string>

#include "modules/login/pages/PageBase.h"

class GUILabel;
class GUIRichTextEdit;

namespace Modules::Login::Page::GetReset {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the page once.
    void setupWidgets();
    /// The base sizing, then the instructions fitted again from the plain layout.
    void relayout() override;
    /// The e-mail typed on the page.
    std::string getEmail() const;
    void setEmail(const std::string& email);

    const std::shared_ptr<GUIRichTextEdit>& getEmailEdit() const { return m_emailEdit; }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }
    const std::shared_ptr<GUIFrame>& getDescriptionFrame() const { return m_descriptionFrame; }
    const std::shared_ptr<GUILabel>& getDescriptionLabel() const { return m_descriptionLabel; }

private:
    /// Plain layout when the text fits, else the text scrolls in the free height.
    void fitDescription();
    void requestCode();

    std::shared_ptr<GUIRichTextEdit> m_emailEdit;
    std::shared_ptr<GUIFrame> m_spacer;
    std::shared_ptr<GUIFrame> m_descriptionFrame;
    std::shared_ptr<GUILabel> m_descriptionLabel;
};

}  // namespace Modules::Login::Page::GetReset
