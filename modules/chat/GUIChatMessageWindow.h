#pragma once
// The chat message window "chatMessageWindow": one chat line, titled with its sender, its text in
// a framed area and a row of buttons acting on it: the plain line to the system clipboard, the
// text into the chat input, the line to the mentors as a ticket (staff and mentors only) and a
// complaint about it. Every button closes the window; closing lets the message go and empties
// the area. Made once by the main screen; its lifetime, openings, closings and messages go to the
// main screen's window call recorder. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class ChatMessage;
class GUIFrameButton;
class GUIRichTextEdit;

class GUIChatMessageWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIChatMessageWindow();
    ~GUIChatMessageWindow() override;

    /// Fills the window with the message and opens it at the top of the screen; an empty pointer
    /// changes nothing.
    void setMessage(const std::shared_ptr<ChatMessage>& message);
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIRichTextEdit>& getTextEdit() const { return m_textEdit; }
    const std::shared_ptr<GUIFrameButton>& getCopyButton() const { return m_copyButton; }
    const std::shared_ptr<GUIFrameButton>& getCopyToChatButton() const { return m_copyToChatButton; }
    const std::shared_ptr<GUIFrameButton>& getMentorsButton() const { return m_mentorsButton; }
    const std::shared_ptr<GUIFrameButton>& getComplainButton() const { return m_complainButton; }
    const std::shared_ptr<ChatMessage>& getMessage() const { return m_message; }

private:
    std::shared_ptr<GUIRichTextEdit> m_textEdit;
    std::shared_ptr<GUIFrameButton> m_copyButton;
    std::shared_ptr<GUIFrameButton> m_copyToChatButton;
    std::shared_ptr<GUIFrameButton> m_mentorsButton;
    std::shared_ptr<GUIFrameButton> m_complainButton;
    std::shared_ptr<ChatMessage> m_message;
    std::shared_ptr<GUIFrame> m_buttonRow;
};
