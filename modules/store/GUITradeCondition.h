#pragma once
// A trade condition window: one side's free-text condition in a text box. The own window
// ("myTradeCondition") is editable and sends its text through a button or the box's submit; the
// opponent's ("oppTradeCondition") only shows the text. Both are children of the main screen,
// always on top and outside its layout. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIWindow2.h"

class GUIAuctionButton;
class GUIRichTextEdit;

class GUITradeCondition : public GUIWindow2 {
public:
    using SendCallback = std::function<void(const std::string& text)>;

    /// own: the editable window with its send button; onSend gets the text as UTF-8.
    GUITradeCondition(bool own, SendCallback onSend);
    ~GUITradeCondition() override;

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isOwn() const { return m_own; }
    const std::shared_ptr<GUIRichTextEdit>& getTextBox() const { return m_textBox; }
    /// Empty for the opponent's window.
    const std::shared_ptr<GUIAuctionButton>& getSendButton() const { return m_sendButton; }

private:
    bool m_own;
    std::shared_ptr<GUIRichTextEdit> m_textBox;
    std::shared_ptr<GUIAuctionButton> m_sendButton;
    SendCallback m_onSend;
};
