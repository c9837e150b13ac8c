#pragma once
// The login page "Новый персонаж": the current server (with "Изменить"), the chosen faction and
// gender, and the character's name.

#include <memory>
#include <string>

#include "modules/login/pages/PageBase.h"

class GUILabel;
class GUIRichTextEdit;

namespace Modules::Login::Page::CreateUser {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Builds the page again for the character being created (the current server, faction and
    /// gender); a name typed earlier is dropped.
    void setupWidgets();
    /// The faction and gender row.
    std::shared_ptr<GUIFrame> createSummaryRow(int width);
    /// "Далее": sends the character creation with the typed name.
    void create();
    void relayout() override;

    int getSetupCount() const { return m_setups; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }
    const std::shared_ptr<GUILabel>& getServerNameLabel() const { return m_serverNameLabel; }
    const std::shared_ptr<GUIWidget>& getChangeButton() const { return m_changeButton; }

private:
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUIFrame> m_spacer;
    int m_setups = 0;
    std::shared_ptr<GUILabel> m_serverNameLabel;
    std::shared_ptr<GUIWidget> m_changeButton;
};

}  // namespace Modules::Login::Page::CreateUser
