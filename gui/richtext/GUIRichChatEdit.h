#pragma once
// The chat's input line: a single-line text field with, left to right, the flag of the chat
// language, the list of recipient boxes, the text and a toolbar (paste, lock, smiles, only my
// messages, clear). The chat panel is the target of the toolbar's clicks. Every change of the text
// while the player edits it (not in password mode) posts bus event 306. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/richtext/GUIRichTextEdit.h"

class GUIListPanel;
class GUIPushButton;

class GUIRichChatEdit : public GUIRichTextEdit {
public:
    // Event ids of the clicks (310) the line's parts send to the chat panel.
    static constexpr int kLockButtonId = -157;
    static constexpr int kSmilesButtonId = -156;
    static constexpr int kOnlyMyMessagesButtonId = -155;
    static constexpr int kClearButtonId = -154;
    static constexpr int kFlagFrameId = -168;

    GUIRichChatEdit(const cocos2d::CCSize& size, bool detachOnSubmit, const RichTextStyle& style);
    ~GUIRichChatEdit() override;

    static std::shared_ptr<GUIRichChatEdit> create(const cocos2d::CCSize& size, bool detachOnSubmit,
                                                   const RichTextStyle& style);

    // ---- overrides ----
    void onTextChanged() override;
    /// Lays out the flag, the recipients, the text and the toolbar in one row.
    void fitContent() override;
    /// In an empty line Backspace takes off the last recipient.
    void deleteBackward() override;

    /// Builds the toolbar once, its clicks going to the chat panel (the target); later calls do
    /// nothing.
    void addToolbar(GUIWidget* target);

    void addRecipient(const std::shared_ptr<GUIWidget>& box, bool focus);
    void removeRecipient(const std::shared_ptr<GUIWidget>& box);
    void clearRecipients();
    const std::vector<std::shared_ptr<GUIWidget>>& getRecipients() const { return m_recipients; }

    /// The flag of the language of that code ("ru"); none for an empty code or one that is no
    /// plain file-name part.
    void setLanguageFlag(const std::string& language);
    void setFlagVisible(bool on);

    /// Starts editing when idle, then pastes the clipboard as Ctrl+V does.
    void pasteFromClipboard();

    std::shared_ptr<GUIFrame> getFlagFrame() const { return m_flagFrame; }
    std::shared_ptr<GUIPushButton> getLockButton() const { return m_lockButton; }
    std::shared_ptr<GUIPushButton> getOnlyMyMessagesButton() const { return m_onlyMyMessagesButton; }
    std::shared_ptr<GUIPushButton> getSmilesButton() const { return m_smilesButton; }
    std::shared_ptr<GUIFrame> getToolbar() const { return m_toolbar; }
    std::shared_ptr<GUIListPanel> getRecipientList() const { return m_recipientList; }
    int getRecipientsWidth() const { return m_recipientsWidth; }

private:
    std::vector<std::shared_ptr<GUIWidget>> m_recipients;
    std::shared_ptr<GUIPushButton> m_lockButton;
    std::shared_ptr<GUIPushButton> m_onlyMyMessagesButton;
    std::shared_ptr<GUIPushButton> m_smilesButton;
    std::shared_ptr<GUIFrame> m_toolbar;
    std::shared_ptr<GUIFrame> m_flagFrame;
    std::shared_ptr<GUIListPanel> m_recipientList;
    int m_recipientsWidth = 0;
};
