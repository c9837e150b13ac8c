#pragma once
// The NPC dialog (module "npcDialog"): the NPC's greeting and quests, then the conversation of
// the chosen quest step by step with the player's possible answers hanging below the window. The
// server drives it: the window shows the user model's dialog state ("npcDialog") and quest step
// state ("processQuest" reply) and turns the player's choices into "processQuest" through the user
// model. Quest tabs carry the quest key + 1 (the list tab -1), so a quest keyed 0 keeps its own
// tab. Its opening, closing and the main screen's calls are written to the window call recorder as
// "GUINpcDialog". Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUITabPanel;
class GUIWidget;

class GUINpcDialog : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// Event ids of the window's senders.
    static constexpr int kQuestEntryEventId = -60;
    static constexpr int kAnswerEventId = -61;
    static constexpr int kLeaveEventId = -255;
    static constexpr int kTabsEventId = 255;
    /// The tab of the quest list.
    static constexpr int kListTab = -1;

    GUINpcDialog();
    ~GUINpcDialog() override;

    void visit() override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Redraws from the user model's quest step state (bus 125); nothing while closed.
    void refresh();
    /// Takes the user model's dialog state and shows the NPC's quest list with fresh tabs.
    void reload();
    /// -1: the quest list; another key empties the conversation until its step arrives.
    void showQuest(int questKey, bool rebuildTabs);
    void buildLayout();
    void clearLayout();
    /// The player's avatar as a sprite; empty without one.
    std::shared_ptr<GUIWidget> makePlayerPortrait();

    /// The tab tag of a quest key, and back.
    static int tabTagOfKey(int questKey) { return questKey == kListTab ? kListTab : questKey + 1; }
    static int keyOfTabTag(int tag) { return tag == kListTab ? kListTab : tag - 1; }

    const std::shared_ptr<GUIFrame>& getCaptionBar() const { return m_captionBar; }
    const std::shared_ptr<GUITabPanel>& getQuestTabs() const { return m_questTabs; }
    const std::shared_ptr<GUILabel>& getCaptionLabel() const { return m_captionLabel; }
    const std::shared_ptr<GUIFrame>& getConversation() const { return m_conversation; }
    const std::shared_ptr<GUIListPanel>& getConversationList() const { return m_conversationList; }
    const std::shared_ptr<GUIFrame>& getAnswers() const { return m_answers; }
    const std::shared_ptr<GUIListPanel>& getAnswerList() const { return m_answerList; }
    int getSelectedQuestKey() const { return m_selectedQuestKey; }
    int getAnswerHeightLimit() const { return m_answerHeightLimit; }

private:
    void addLine(const std::string& text, bool playerSide);
    void fitAnswers();
    void scrollToEnd();
    void chooseQuest(int questKey);
    void answer(GUIWidget* sender);

    std::shared_ptr<GUIFrame> m_captionBar;
    std::shared_ptr<GUITabPanel> m_questTabs;
    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUIFrame> m_conversation;
    std::shared_ptr<GUIListPanel> m_conversationList;
    std::shared_ptr<GUIFrame> m_answers;
    std::shared_ptr<GUIListPanel> m_answerList;
    int m_selectedQuestKey = kListTab;
    int m_answerHeightLimit = 0;
    PropertyBag m_dialog;
    PropertyBag m_step;
};
