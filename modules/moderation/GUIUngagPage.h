#pragma once
// The staff's ungag form: a nick and a reason, "unsetGag" for the nick.

#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"

class GUIFrame;
class GUIRichTextEdit;

class GUIUngagPage : public GUIPropertyPage {
public:
    GUIUngagPage();
    ~GUIUngagPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// "unsetGag" when nick and reason are there, else "Введите данные".
    void sendUngag();

    /// The nick the name field shows when the page is built (cleared after a successful ungag);
    /// also written into the field when it exists.
    void setNick(const std::string& nick);
    const std::string& getNick() const { return m_nick; }
    int getSeq() const { return m_seq; }
    bool isWaiting() const { return m_waiting; }

    const std::shared_ptr<GUIWidget>& getSendButton() const { return m_sendButton; }
    const std::shared_ptr<GUIWidget>& getPasteButton() const { return m_pasteButton; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getReasonEdit() const { return m_reasonEdit; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }

private:
    void clearContent();
    void stopWaiting();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIWidget> m_sendButton;
    std::shared_ptr<GUIWidget> m_pasteButton;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUIRichTextEdit> m_reasonEdit;
    std::string m_nick;
    int m_seq = 0;
    bool m_waiting = false;
};
