#pragma once
// The login page "Войдите одним из своих персонажей:": the account's e-mail with "Управление"
// and "Выход", the characters grouped by shard, "Создать персонажа" and "Войти в игру" (also
// Return while a character is chosen).

#include <memory>
#include <string>

#include "modules/login/pages/PageBase.h"

class GUILabel;

namespace Gui::Default::Button::Detail {
class ButtonWithTextImplFrame;
}

namespace Modules::Login::Page::Users {

class ItemFrame;
class ListPanel;

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    ~Frame() override;

    /// Rebuilds the character list from the host's account: nothing chosen, every group folded.
    void refresh();
    void relayout() override;
    /// The chosen character (null: none); "Войти в игру" shows exactly while there is one.
    void selectCharacter(const std::shared_ptr<ItemFrame>& item);
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// "Войти в игру": enters with the chosen character.
    void enter();
    /// "Создать персонажа".
    void createCharacter();

    int getRefreshCount() const { return m_refreshes; }
    const std::shared_ptr<GUIWidget>& getEnterButton() const { return m_enterButton; }
    const std::shared_ptr<GUIWidget>& getCreateButton() const { return m_createButton; }
    const std::shared_ptr<ListPanel>& getListPanel() const { return m_listPanel; }
    const std::shared_ptr<GUIFrame>& getEmptyFrame() const { return m_emptyFrame; }
    const std::shared_ptr<GUIFrame>& getAccountColumn() const { return m_accountColumn; }
    const std::shared_ptr<GUILabel>& getEmailLabel() const { return m_emailLabel; }
    const std::shared_ptr<GUIWidget>& getManageButton() const { return m_manageButton; }
    const std::shared_ptr<GUIWidget>& getLogoutButton() const { return m_logoutButton; }

private:
    void build();
    std::shared_ptr<GUIFrame> buildAccountRow(int width);
    /// The list (or the no-characters message) takes the free height.
    void fitList();
    /// The e-mail at its natural width, or limited to the column's width when wider.
    void fitEmail();

    std::shared_ptr<GUIWidget> m_enterButton;
    std::shared_ptr<ListPanel> m_listPanel;
    std::shared_ptr<GUIFrame> m_emptyFrame;
    std::shared_ptr<GUIFrame> m_accountColumn;
    std::shared_ptr<GUILabel> m_emailLabel;
    std::shared_ptr<GUIWidget> m_createButton;
    std::shared_ptr<GUIWidget> m_manageButton;
    std::shared_ptr<GUIWidget> m_logoutButton;
    int m_refreshes = 0;
};

}  // namespace Modules::Login::Page::Users
