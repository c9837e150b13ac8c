#pragma once
// The pieces of the NPC dialog: one line of the conversation (the speaker's portrait and name over
// a speech bubble), one quest entry of the NPC's list with its status icon, and one answer the
// player can give. They show what the dialog hands them and report clicks to their target.
// Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUILabel;
class GUISprite;
class Tileset;

namespace NpcDialogSlots {

/// The colour of every text in the dialog's slots.
extern const cocos2d::ccColor3B kSlotTextColour;
/// The status icon of a "questStatus" name: "availableTalk" draws as "availableReusable".
std::string statusIconPath(const std::string& statusName);
/// The name of a "questStatus" value; empty for a value the group does not hold.
std::string statusName(int status);

}  // namespace NpcDialogSlots

class GUIConversationSlot : public GUIFrame {
public:
    explicit GUIConversationSlot(int width);
    ~GUIConversationSlot() override;

    /// The speaker's line: the text in the bubble, the name in its row, then the portrait.
    void setContent(const std::string& text, bool playerSide, const std::string& name,
                    const std::shared_ptr<GUIWidget>& portrait);
    /// Replaces the portrait (an empty one leaves only the name and the bubble): the player's
    /// scaled to 0.7 at the top-left corner, the NPC's unscaled at the top-right corner.
    void setPortrait(const std::shared_ptr<GUIWidget>& portrait, bool playerSide);

    const std::shared_ptr<GUIWidget>& getPortrait() const { return m_portrait; }
    const std::shared_ptr<GUIFrame>& getBubble() const { return m_bubble; }
    const std::shared_ptr<GUIFrame>& getNameRow() const { return m_nameRow; }
    bool isPlayerSide() const { return m_playerSide; }

private:
    std::shared_ptr<GUIWidget> m_portrait;
    std::shared_ptr<GUIFrame> m_bubble;
    std::shared_ptr<GUIFrame> m_nameRow;
    bool m_playerSide = false;
};

class GUIDialogSlot : public GUIFrame {
public:
    explicit GUIDialogSlot(int width);
    ~GUIDialogSlot() override;

    void setPressed(bool on) override;
    /// Shows a "QuestDescription" record: status icon and title; an "availableSoon" quest
    /// cannot be chosen.
    void setQuest(const PropertyBag& quest);

    const std::shared_ptr<GUISprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUIFrame>& getTextPanel() const { return m_textPanel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }

private:
    std::shared_ptr<GUISprite> m_icon;
    std::shared_ptr<GUIFrame> m_textPanel;
    std::shared_ptr<GUILabel> m_titleLabel;
};

class GUIAnswerSlot : public GUIFrame {
public:
    explicit GUIAnswerSlot(int width);
    ~GUIAnswerSlot() override;

    void setPressed(bool on) override;
    /// The answer's rich text, shown in the text view.
    void setAnswer(int answerId, const std::string& text);

    int getAnswerId() const { return m_answerId; }
    const std::string& getAnswerText() const { return m_answerText; }
    const std::shared_ptr<Tileset>& getBackground() const { return m_background; }
    const std::shared_ptr<GUICustomRichTextView>& getTextView() const { return m_textView; }

private:
    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<GUICustomRichTextView> m_textView;
    int m_answerId = 0;
    std::string m_answerText;
};
