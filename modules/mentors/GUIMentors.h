#pragma once
// The mentors' window "mentors": a tab sheet of the questions, the answers and the mentors list,
// and for the mentors' leader the invitation page; a collapsed half-size placement at the top
// right. The answers page answers one ticket with an own text or a prepared answer. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUIPropertySheet;
class GUIRichTextEdit;
struct MentorAnswer;

class GUIMentorsAnswersPage : public GUIPropertyPage {
public:
    GUIMentorsAnswersPage();
    ~GUIMentorsAnswersPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The ticket's answer form, or the hint when the ticket is unknown.
    void onPageShown() override;
    void onPageHidden() override { reset(); }

    void reset();
    /// Hides the answer form, shows the hint; the answer id becomes −1.
    void showHint();
    /// "Отправить": an expired ticket is dropped on the client; else "closeMentorsTicket".
    void sendAnswer();
    void chooseOwnAnswer();
    void chooseTemplateAnswer(const MentorAnswer& answer);
    /// "Вставить": the clipboard text to the focused field (bus 12).
    static void paste();

    void setTicketId(int id) { m_ticketId = id; }
    int getTicketId() const { return m_ticketId; }
    int getAnswerId() const { return m_answerId; }
    int getPendingSeq() const { return m_pendingSeq; }
    const std::shared_ptr<GUIFrame>& getAnswerFrame() const { return m_answerFrame; }
    const std::shared_ptr<GUILabel>& getHint() const { return m_hint; }
    const std::shared_ptr<GUIWidget>& getSendButton() const { return m_sendButton; }
    const std::shared_ptr<GUIWidget>& getPasteButton() const { return m_pasteButton; }
    const std::shared_ptr<GUIRichTextEdit>& getEdit() const { return m_edit; }
    /// "Свой ответ" first, then one button per prepared answer in id order.
    const std::vector<std::shared_ptr<GUIWidget>>& getAnswerButtons() const { return m_answerChoices; }
    /// The question and the author line as shown.
    const std::string& getQuestionText() const { return m_questionText; }
    const std::string& getAuthorText() const { return m_authorText; }

private:
    void listenForReply(bool on);

    int m_ticketId = 0;
    int m_answerId = -1;
    int m_pendingSeq = 0;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_answerFrame;
    std::shared_ptr<GUILabel> m_hint;
    std::shared_ptr<GUIWidget> m_sendButton;
    std::shared_ptr<GUIWidget> m_pasteButton;
    std::shared_ptr<GUIRichTextEdit> m_edit;
    std::shared_ptr<GUIListPanel> m_answerButtons;
    std::vector<std::shared_ptr<GUIWidget>> m_answerChoices;
    std::string m_questionText;
    std::string m_authorText;
    bool m_listening = false;
};

class GUIMentors : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIMentors();
    ~GUIMentors() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// (Re)builds the placement, the title button, the sheet and its pages.
    void setup();
    /// The title button's action: the placement, then a rebuild at the next update.
    void setCollapsed(bool collapsed);

    bool isCollapsed() const { return m_collapsed; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUIMentorsAnswersPage>& getAnswersPage() const { return m_answersPage; }
    /// The caption width every tab got at the last setup.
    int getCaptionWidth() const { return m_captionWidth; }
    /// (window width − title buttons) / 4 − 100·scale, truncated.
    static int captionWidth(int windowWidth, int titleButtons, float scale);
    /// The first member flagged "leader" has the player's nick.
    static bool isViewerLeader();

private:
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIMentorsAnswersPage> m_answersPage;
    bool m_collapsed = false;
    bool m_listening = false;
    int m_captionWidth = 0;
};
