#pragma once
// The question to the mentors, "mentors_support": a field, "Отправить" and "Отмена". The form is
// built on every opening; while the question is on its way only "Отправка сообщения..." shows.
// A question that was not delivered comes back in the field at the next opening. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUILabel;
class GUIRichTextEdit;

class GUIMentorsSupport : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIMentorsSupport();
    ~GUIMentorsSupport() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void build();
    void clear();
    /// An empty text is refused with an alert; else "addMentorsTicket".
    void send();
    /// The question was taken: thanks, then the window closes.
    void onSent();

    const std::shared_ptr<GUIWidget>& getSendButton() const { return m_sendButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIRichTextEdit>& getEdit() const { return m_edit; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUILabel>& getSendingLabel() const { return m_sendingLabel; }
    int getPendingSeq() const { return m_pendingSeq; }
    /// The text the next opening puts back in the field.
    const std::string& getKeptText() const { return m_keptText; }

private:
    void listenForReply(bool on);
    /// Content shown, the sending label hidden.
    void showForm();

    std::shared_ptr<GUIWidget> m_sendButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIRichTextEdit> m_edit;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUILabel> m_sendingLabel;
    int m_pendingSeq = 0;
    std::string m_keptText;
    std::string m_sentText;
    bool m_listening = false;
};
