#pragma once
// The skeleton the staff's gag, ungag and punishment forms share: the header with the nick caption
// and the "Вставить" and "Отправить" buttons, the nick field, the reason field and (but for the
// ungag form) the two-column chooser at the bottom; the send-and-wait cycle on the command reply;
// the refusal while invisible.

#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"

class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUIRichTextEdit;

/// The base of the forms: the skeleton, the paste button, and the wait for the send's reply.
class GUIModerationForm : public GUIPropertyPage {
public:
    explicit GUIModerationForm(const std::string& title);
    ~GUIModerationForm() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// The nick the field shows when the page is shown (cleared after a successful send).
    virtual void setNick(const std::string& nick) { m_nick = nick; }
    const std::string& getNick() const { return m_nick; }
    int getSeq() const { return m_seq; }
    bool isWaiting() const { return m_waiting; }

    const std::shared_ptr<GUIWidget>& getSendButton() const { return m_sendButton; }
    const std::shared_ptr<GUIWidget>& getPasteButton() const { return m_pasteButton; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getReasonEdit() const { return m_reasonEdit; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }

    /// A list button's caption fitted to the list's item width.
    static std::string fitCaption(const std::string& text, int itemWidth);
    /// Shows the staff alert titled "Поддержка".
    static void supportAlert(const std::string& text);

protected:
    /// The page's own rows between the reason field and the chooser, and the chooser's content.
    virtual void buildOwnRows() {}
    /// False: the form ends with its own rows (no chooser is built).
    virtual bool hasChooser() const { return true; }
    virtual void buildChooser(const std::shared_ptr<GUIFrame>& /*leftColumn*/,
                              const std::shared_ptr<GUIListPanel>& /*list*/) {}
    /// The send button was pressed with a user model and not invisible.
    virtual void onSend() = 0;
    /// Drops the page's own widgets and choices.
    virtual void clearOwnContent() {}
    /// True: a send under way keeps waiting for its reply when the content is cleared.
    virtual bool waitsWhenCleared() const { return false; }
    /// The reply to the last send reported success: the nick is cleared, in the field too.
    virtual void onSendSucceeded();

    void clearContent();
    /// Both fields give up the keyboard, the button waits, the page listens for the reply; a
    /// sequence of −1 (the sender refused) frees the button at once.
    void startWaiting(int seq);
    void stopWaiting();
    std::string nickText() const;
    std::string reasonText() const;

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIWidget> m_sendButton;
    std::shared_ptr<GUIWidget> m_pasteButton;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUIRichTextEdit> m_reasonEdit;
    std::string m_nick;
    int m_seq = 0;
    bool m_waiting = false;
};
