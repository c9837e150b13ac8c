#pragma once
// The sending form of the gifts window: the recipient (a player's or a clan's name), an optional
// caption, the preview of the chosen gift, the anonymous box and the buttons "Отправить" and
// "Очистить". It follows the gift chosen in the list (kGiftChosen), checks the form and the
// player's money, sends "gift" and, when the reply to that very command succeeds, tells the player
// the gift was sent. Main thread only.

#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"

class GUIFrameButton;
class GUIGiftsRoomCell;
class GUILabel;
class GUIRichTextEdit;

class GUIGiftPanel : public GUIFrame {
public:
    GUIGiftPanel(int width, int height);
    ~GUIGiftPanel() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Prepares the form for an opening of the window: new buttons, the recipient preset.
    void setup(const std::string& recipient);
    /// Releases the form at the closing of the window.
    void reset();
    /// Empties the form; with notify the list is told to deselect its cells.
    void clear(bool notify);
    /// Shows the chosen gift, none for 0 or an unknown id.
    void setGift(int giftTplId);
    /// Checks the form and sends the gift.
    void send();

    int getGiftTplId() const { return m_giftTplId; }
    int getPendingSeq() const { return m_pendingSeq; }
    const std::string& getRecipient() const { return m_recipient; }
    const std::string& getSuccessText() const { return m_successText; }
    const std::shared_ptr<GUIGiftsRoomCell>& getPreview() const { return m_preview; }
    const std::shared_ptr<GUILabel>& getChoosePrompt() const { return m_choosePrompt; }
    const std::shared_ptr<Gui::Default::CheckBox>& getAnonymous() const { return m_anonymous; }
    const std::shared_ptr<GUIRichTextEdit>& getRecipientEdit() const { return m_recipientEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getNoteEdit() const { return m_noteEdit; }
    const std::shared_ptr<GUIFrameButton>& getSendButton() const { return m_sendButton; }
    const std::shared_ptr<GUIFrameButton>& getClearButton() const { return m_clearButton; }
    const std::shared_ptr<GUILabel>& getRecipientCaption() const { return m_recipientCaption; }
    const std::shared_ptr<GUIFrame>& getButtonBar() const { return m_buttonBar; }

private:
    std::shared_ptr<GUIFrame> editRow(int width, std::shared_ptr<GUIRichTextEdit>& edit,
                                      const std::shared_ptr<GUILabel>& caption) const;
    void setSendEnabled(bool on);

    std::shared_ptr<GUIGiftsRoomCell> m_preview;
    std::shared_ptr<GUILabel> m_choosePrompt;
    std::shared_ptr<Gui::Default::CheckBox> m_anonymous;
    std::shared_ptr<GUIRichTextEdit> m_recipientEdit;
    std::shared_ptr<GUIRichTextEdit> m_noteEdit;
    std::shared_ptr<GUIFrameButton> m_sendButton;
    std::shared_ptr<GUIFrameButton> m_clearButton;
    std::shared_ptr<GUILabel> m_recipientCaption;
    std::shared_ptr<GUIFrame> m_buttonBar;
    std::string m_recipient;
    int m_giftTplId = 0;
    int m_pendingSeq = 0;
    std::string m_successText;
};
