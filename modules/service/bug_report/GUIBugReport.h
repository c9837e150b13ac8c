#pragma once
// The bug report form "bugReportWindow": the player's message (and a guest's e-mail) with facts
// about the player and the client and the newest records of the in-game log, uploaded as a
// multipart form to the support address over HTTPS only. The outcome closes the window and shows
// the thanks or "Внимание". An undelivered message comes back at the next opening. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUILabel;
class GUIRichTextEdit;
class LogRecordsProvider;

class GUIBugReport : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The settings field of the support address.
    static constexpr int kSupportAddressField = 88;
    /// The "log" part holds the newest whole records that fit.
    static constexpr std::size_t kMaxLogBytes = 512 * 1024;
    /// "message" is cut at a character boundary.
    static constexpr std::size_t kMaxMessageBytes = 16 * 1024;

    GUIBugReport();
    ~GUIBugReport() override;

    void visit() override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void buildForm();
    void clear();
    /// Starts the upload; the buttons stay inert until the outcome.
    void send();

    /// The twelve form fields of the upload.
    std::unordered_map<std::string, std::string> buildFields() const;
    /// The HTTPS address the report goes to; empty when it cannot go anywhere.
    static std::string supportAddress();
    /// The newest whole log records within the limit, oldest first, each as the log window writes it.
    static std::string logTail(LogRecordsProvider& records, std::size_t limit);
    /// The text cut to at most `limit` bytes without splitting a UTF-8 character.
    static std::string cutText(const std::string& text, std::size_t limit);

    /// The signed-in account's e-mail (empty for a guest); the command sender's by default.
    static std::string accountEmail();
    /// Replaces where the account e-mail is read from (tests); null restores the default.
    static void setAccountEmailSource(std::function<std::string()> source);

    bool isGuest() const { return m_isGuest; }
    bool isSending() const { return m_sending; }
    const std::shared_ptr<GUIFrame>& getButtonBar() const { return m_buttonBar; }
    const std::shared_ptr<GUILabel>& getWarningLabel() const { return m_warningLabel; }
    const std::shared_ptr<GUILabel>& getNoticeLabel() const { return m_noticeLabel; }
    const std::shared_ptr<GUIRichTextEdit>& getMessageEdit() const { return m_messageEdit; }
    const std::shared_ptr<GUILabel>& getMessageCaption() const { return m_messageCaption; }
    const std::shared_ptr<GUIRichTextEdit>& getEmailEdit() const { return m_emailEdit; }
    const std::shared_ptr<GUILabel>& getEmailCaption() const { return m_emailCaption; }
    const std::shared_ptr<GUIWidget>& getSendButton() const { return m_sendButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }

private:
    /// Closes the window (when it still exists) and shows the outcome.
    static void finish(const std::weak_ptr<cocos2d::CCNode>& form, bool delivered);

    std::shared_ptr<GUIFrame> m_buttonBar;
    std::shared_ptr<GUILabel> m_warningLabel;
    std::shared_ptr<GUILabel> m_noticeLabel;
    std::shared_ptr<GUIRichTextEdit> m_messageEdit;
    std::shared_ptr<GUILabel> m_messageCaption;
    std::shared_ptr<GUIRichTextEdit> m_emailEdit;
    std::shared_ptr<GUILabel> m_emailCaption;
    std::shared_ptr<GUIWidget> m_sendButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    bool m_isGuest = false;
    bool m_sending = false;
    std::string m_keptMessage;
    std::string m_keptEmail;
};
