#pragma once
// A recipient of the chat input: a box with the recipient's nick, a cancel button and an
// information button, held by the input line's recipient row. Kind 0 is a mention (the line
// stays on its channel), kind 1 a private line. A click on the nick flips every box of the row
// between the two kinds; a long press or the information button opens the user menu.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class GUILabel;
class GUIRichChatEdit;
class GUISpriteButton;
class Tileset;

class GUIChatUserBox : public GUIFrame {
public:
    GUIChatUserBox(std::weak_ptr<GUIRichChatEdit> input, std::string nick, int kind);
    ~GUIChatUserBox() override;

    static std::shared_ptr<GUIChatUserBox> create(const std::weak_ptr<GUIRichChatEdit>& input,
                                                  const std::string& nick, int kind);

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::string& getNick() const { return m_nick; }
    int getKind() const { return m_kind; }
    /// The kind and its background ("Gbox" for mentions, "Rbox" for private lines).
    void setKind(int kind);
    std::shared_ptr<GUIRichChatEdit> getInput() const { return m_owner.lock(); }
    const std::shared_ptr<GUILabel>& getNickLabel() const { return m_nickLabel; }
    const std::shared_ptr<GUISpriteButton>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUISpriteButton>& getInfoButton() const { return m_infoButton; }

private:
    void showUserMenu(const std::shared_ptr<GUIWidget>& anchor, bool sideways);

    int m_kind;
    std::vector<std::shared_ptr<Tileset>> m_backgrounds;
    std::string m_nick;
    std::shared_ptr<GUILabel> m_nickLabel;
    std::shared_ptr<GUISpriteButton> m_cancelButton;
    std::shared_ptr<GUISpriteButton> m_infoButton;
    std::shared_ptr<GUIFrame> m_body;
    std::weak_ptr<GUIRichChatEdit> m_owner;
};
