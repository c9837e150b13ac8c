/*
 * Fills one set of widgets, built on the first opening, from two copies of user model state:
 * m_dialog, taken in reload, and m_step, taken in refresh. A click on a slot or a tab comes in
 * through onWidgetEvent, changes the window at once and is then passed to the user model; the
 * resulting step is drawn when refresh runs. m_selectedQuestKey joins the two states: refresh
 * looks it up among the quests of m_dialog and draws the conversation of m_step under that quest's
 * title. The key therefore has to be set before a quest is requested.
 */
#include "modules/quests/GUINpcDialog.h"

#include <algorithm>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/location/ModalVeil.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/quests/NpcDialogSlots.h"
#include "records/AmfContainers.h"
#include "records/MiscRecords.h"
#include "records/QuestRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kNpcDialogListIcon = "static/data/gui/icons/baloon.png";
const char* const kNpcDialogAnswerPanel = "static/data/gui/panels/panel3";
const char* const kNpcDialogCaptionFont = "static/data/font/large_bold.fnt";

// Fields of the dialog state, the step state and their records.
constexpr PropertyBag::Field kDialogNpcId = 0;
constexpr PropertyBag::Field kDialogQuests = 1;
constexpr PropertyBag::Field kStepPointId = 0;
constexpr PropertyBag::Field kStepText = 3;
constexpr PropertyBag::Field kStepQuests = 5;
constexpr PropertyBag::Field kStepHistory = 6;
constexpr PropertyBag::Field kStepSubpoints = 8;
constexpr PropertyBag::Field kNodeNpcId = 0;
constexpr PropertyBag::Field kNodeText = 1;
constexpr PropertyBag::Field kSubpointId = 0;
constexpr PropertyBag::Field kSubpointOrder = 1;
constexpr PropertyBag::Field kSubpointText = 2;
// Fields of the "npcs" template.
constexpr PropertyBag::Field kNpcTitle = 1;
constexpr PropertyBag::Field kNpcIconMobile = 2;
constexpr PropertyBag::Field kNpcHelloText = 5;

constexpr float kNpcDialogWidth = 1360.f;
constexpr float kNpcDialogListHeight = 680.f;

constexpr std::uint32_t kNpcDialogTopCentre = GUIWidget::kAlignTop | GUIWidget::kAlignCenterX;  // 17
constexpr std::uint32_t kNpcDialogTopLeft = GUIWidget::kAlignTop | GUIWidget::kAlignLeft;       // 20

using Quests = AmfLongMap<QuestDescription>;

// Null without a world or when the world does not know the NPC. Callers look the NPC up again each
// time instead of keeping the pointer.
const Npc* npcOf(const PropertyBag& dialog) {
    World* world = World::getInstance();
    return world ? world->getNpc(dialog.getInt(kDialogNpcId)) : nullptr;
}

UserVO* npcDialogUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace

// No widgets are created here. The layout pointers stay null until the first onOpen, which is why
// showQuest, refresh, chooseQuest and answer begin with a null check.
GUINpcDialog::GUINpcDialog() : RecordableWindow<GUIWindow2>("GUINpcDialog", "npcDialog", 1, 0) {
    setReleaseWithoutPress(true);
    setHelpVisible(false);
}

GUINpcDialog::~GUINpcDialog() = default;

// The veil is drawn before the window itself, so it covers what lies behind the window and not the
// window's own content.
void GUINpcDialog::visit() {
    Location::drawModalVeil(*this, getPopTime());
    RecordableWindow<GUIWindow2>::visit();
}

// ---- layout ---------------------------------------------------------------------------------------

void GUINpcDialog::clearLayout() {
    // Only these four are direct children of the window; the caption label, the conversation and
    // the answers sit inside them and leave with them. Before the first build all four are null
    // and are skipped.
    for (const std::shared_ptr<GUIWidget>& part :
         {std::static_pointer_cast<GUIWidget>(m_captionBar), std::static_pointer_cast<GUIWidget>(m_conversationList),
          std::static_pointer_cast<GUIWidget>(m_questTabs), std::static_pointer_cast<GUIWidget>(m_answerList)})
        if (part) removeChild(part, true);
    m_captionBar.reset();
    m_questTabs.reset();
    m_captionLabel.reset();
    m_conversation.reset();
    m_conversationList.reset();
    m_answers.reset();
    m_answerList.reset();
}

// Starts by clearing, so a repeated call replaces the widgets instead of adding a second set. The
// new widgets hold no quests or lines; showQuest has to fill them.
void GUINpcDialog::buildLayout() {
    clearLayout();
    const int width = S(kNpcDialogWidth);
    setWidth(width + getPaddingLeft() + getPaddingRight());

    m_conversationList = GUIListPanel::create(false, false);
    m_conversationList->setSize(width, S(kNpcDialogListHeight));
    m_conversationList->setPadding(S(16.f), 0, S(16.f), S(16.f));
    m_conversation = GUIFrame::create(m_conversationList->getInnerWidth() - S(32.f), 0);
    // The frame grows with its lines while the list around it keeps a fixed height, and the
    // difference is what the list scrolls.
    m_conversation->setAutoHeight(true);
    m_conversation->setLayout(kLayoutVertical, S(8.f));
    m_conversation->setLayoutAlign(kNpcDialogTopCentre);
    m_conversationList->addItem(m_conversation);

    m_captionBar = createTabCaption(width, false);
    m_captionLabel = GUILabel::create(std::string(), kNpcDialogCaptionFont,
                                      std::max(0, m_captionBar->getInnerWidth() - S(16.f)), 1, true);
    m_captionLabel->setColor(Gui::getNamedColor("standart"));
    // The label is centred by hand on the bar, so the bar's own layout must leave it alone.
    m_captionLabel->setLayoutIgnored(true);
    m_captionLabel->setPosition(m_captionBar->getWidth() / 2, m_captionBar->getHeight() / 2, Gui::Units::kCentre);
    m_captionBar->addChild(m_captionLabel, 0.f, 0);

    m_questTabs = GUITabPanel::createBig(width);
    m_questTabs->setTarget(this, kTabsEventId);
    m_questTabs->addTab(GUISprite::create(std::string(kNpcDialogListIcon)), kListTab, false, 0.f);
    m_questTabs->setSidePaddings(0, getTitleButtonsWidth());

    // The S(8) taken off is the overlap of the caption bar and the list. It has to match the step
    // back in the stacking loop below, or the tabs would no longer end at the top padding.
    setHeight(m_conversationList->getHeight() + m_questTabs->getHeight() + m_captionBar->getHeight() +
              getPaddingBottom() + getPaddingTop() - S(8.f));
    const cocos2d::CCSize screen = cocos2d::CCDirector::getInstance()->getWinSize();
    setPosition(static_cast<int>(screen.width / 2.f), static_cast<int>(screen.height) - S(2.f), kNpcDialogTopCentre);
    // The room between the window's bottom edge and the bottom of the screen: a top at 1000 and a
    // height of 800 leave 200 for the answers. It depends on the height and position set just
    // above, so it must be computed after both.
    m_answerHeightLimit = std::max(0, getTop() - getHeight());

    m_answerList = GUIListPanel::create(false, false);
    m_answerList->setWidth(width - S(80.f));
    m_answerList->setLayoutIgnored(true);
    m_answerList->setPosition(S(40.f), 0, kNpcDialogTopLeft);
    if (auto tiles = Tileset::create(0, kNpcDialogAnswerPanel, 8)) {
        // No top border: the panel hangs from the window's bottom edge.
        for (int piece : {7, 8, 9}) tiles->setPiece(piece, std::string(), false);
        tiles->rebuild();
        m_answerList->addDecoration(tiles);
    }
    m_answers = GUIFrame::create(m_answerList->getInnerWidth(), 0);
    m_answers->setAutoHeight(true);
    m_answers->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_answers->setLayout(kLayoutVertical, 0);
    m_answerList->addItem(m_answers);

    // Stacked upwards inside the paddings: the list, the caption bar overlapping it by 8, the tabs.
    const int left = getPaddingLeft();
    // With a bottom padding of 0 and sizes before scaling, the list takes 0 to 680, the caption
    // bar starts at 672 and the tabs start at 672 plus the bar's height.
    int y = getPaddingBottom();
    for (const std::shared_ptr<GUIWidget>& part :
         {std::static_pointer_cast<GUIWidget>(m_conversationList), std::static_pointer_cast<GUIWidget>(m_captionBar),
          std::static_pointer_cast<GUIWidget>(m_questTabs)}) {
        part->setLayoutIgnored(true);
        part->setPosition(left, y, GUIWidget::kAlignDefault);
        y += part->getHeight();
        if (part == m_conversationList) y -= S(8.f);
        addChild(part, 0.f, 0);
    }
    addChild(m_answerList, -1.f, 0);
}

// ---- opening and the quest list -------------------------------------------------------------------

void GUINpcDialog::onOpen() {
    // onClose keeps the layout, so a later opening finds the caption bar and only reloads the
    // content.
    if (!m_captionBar) buildLayout();
    reload();
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUINpcDialog::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // Only the content is dropped. The frames stay for the next opening, where showQuest puts the
    // list tab back along with the quest tabs.
    if (m_answers) m_answers->removeAllChildren(true);
    if (m_conversation) m_conversation->removeAllChildren(true);
    if (m_questTabs) m_questTabs->clearTabs();
}

void GUINpcDialog::reload() {
    // The only place where m_dialog is replaced; without a user the previous state stays. When its
    // NPC cannot be found, the title, tabs and conversation are left as they were.
    if (UserVO* user = npcDialogUser()) m_dialog = user->getNpcDialog();
    const Npc* npc = npcOf(m_dialog);
    if (!npc) return;
    setTitle(npc->m_fields.getString(kNpcTitle), 0);
    showQuest(kListTab, true);
}

// The list is drawn completely from m_dialog. For a quest key the conversation and answers are
// only emptied and the caption keeps its text, since title, lines and answers are filled in by
// refresh. Pass rebuildTabs as false when the call comes from a tab, so that the strip is not
// cleared while one of its tabs is being handled.
void GUINpcDialog::showQuest(int questKey, bool rebuildTabs) {
    if (!m_conversation) return;
    m_selectedQuestKey = questKey;
    m_conversation->removeAllChildren(true);
    m_answers->removeAllChildren(true);
    if (questKey == kListTab) {
        if (rebuildTabs) {
            m_questTabs->clearTabs();
            m_questTabs->addTab(GUISprite::create(std::string(kNpcDialogListIcon)), kListTab, false, 0.f);
        }
        m_captionLabel->setText(localizeCopy("Список квестов"));
        const Npc* npc = npcOf(m_dialog);
        if (npc) addLine(npc->m_fields.getString(kNpcHelloText), false);
        const int entryWidth = m_conversation->getInnerWidth() - S(80.f);
        for (const auto& entry : m_dialog.get<Quests>(kDialogQuests)) {
            const int key = entry.first;
            const PropertyBag& quest = entry.second.m_fields;
            auto slot = std::make_shared<GUIDialogSlot>(entryWidth);
            slot->init();
            // The tag carries the plain quest key, which onWidgetEvent reads back on a click. Tabs
            // use the shifted tag of tabTagOfKey instead, so the two must not be mixed.
            slot->setTag(key);
            slot->setQuest(quest);
            slot->setTarget(this, kQuestEntryEventId);
            m_conversation->addChild(slot, 0.f, m_conversation->getChildCount());
            // A quest that is "availableSoon" gets an entry in the list but no tab. For the others
            // the tab tag is the key plus one, so key 0 gets tag 1 and key 4 gets tag 5.
            const std::string status = NpcDialogSlots::statusName(quest.getInt(QuestDescription::kStatus));
            // A negative key has no tag of its own on the strip.
            if (rebuildTabs && status != "availableSoon" && key >= 0)
                m_questTabs->addTab(GUISprite::create(NpcDialogSlots::statusIconPath(status)), tabTagOfKey(key), false,
                                    0.f);
        }
        // The leave slot has its own event id, so a click closes the window without passing
        // through answer; its answer id 0 is not sent.
        auto leave = std::make_shared<GUIAnswerSlot>(m_answers->getInnerWidth());
        leave->init();
        leave->setAnswer(0, localizeCopy("Уйти"));
        leave->setTarget(this, kLeaveEventId);
        m_answers->addChild(leave, 0.f, m_answers->getChildCount());
        fitAnswers();
    }
    scrollToEnd();
}

void GUINpcDialog::addLine(const std::string& text, bool playerSide) {
    auto line = std::make_shared<GUIConversationSlot>(m_conversation->getInnerWidth());
    line->init();
    if (playerSide) {
        UserVO* user = npcDialogUser();
        line->setContent(text, true, user ? user->getNick() : std::string(), makePlayerPortrait());
    } else {
        // NPC lines take their name and portrait from the dialog's NPC, even when a history node
        // names another NPC id. If the NPC is not found, the line has an empty name and no
        // portrait.
        const Npc* npc = npcOf(m_dialog);
        line->setContent(text, false, npc ? npc->m_fields.getString(kNpcTitle) : std::string(),
                         npc ? GUILazySprite::create(npc->m_fields.getString(kNpcIconMobile), 0.f) : nullptr);
    }
    m_conversation->addChild(line, 0.f, m_conversation->getChildCount());
}

void GUINpcDialog::fitAnswers() {
    // The list first takes the height of its content and is then cut to the room below the window:
    // with a limit of 200, content of 260 gives 200 and content of 120 stays 120. Call this after
    // the last answer is added, otherwise the height is that of the earlier content.
    m_answerList->fitToContent(false, true);
    if (m_answerHeightLimit < m_answerList->getHeight())
        m_answerList->setSize(m_answerList->getWidth(), m_answerHeightLimit);
    m_answerList->setPosition(S(40.f), 0, kNpcDialogTopLeft);
}

void GUINpcDialog::scrollToEnd() {
    if (!m_conversationList) return;
    // Both layouts are brought up to date first, so that the scroll range includes the lines just
    // added. A range of 300 scrolls to 299, and a range of 0 or 1 scrolls to 0.
    m_conversation->updateLayout();
    m_conversationList->relayout();
    const int range = m_conversationList->getMaxScroll();
    m_conversationList->scrollTo(range < 2 ? 0 : range - 1);
}

// ---- the step state ---------------------------------------------------------------------------------

void GUINpcDialog::refresh() {
    // Logged ahead of the open check, so a call on a closed window is recorded too.
    logCall("refresh");
    if (!isOpen() || !m_conversation) return;
    if (UserVO* user = npcDialogUser()) m_step = user->getNpcConversation();
    // A point id of 0 means there is no step to show. If the step state lists no quests either,
    // the dialog is over and the window closes; if it does, the quest list is shown again from a
    // fresh m_dialog.
    if (m_step.get<Quests>(kStepQuests).empty() && m_step.getInt(kStepPointId) == 0) {
        closeModule(getName());
        return;
    }
    if (m_step.getInt(kStepPointId) == 0) {
        reload();
        return;
    }
    const Quests& quests = m_dialog.get<Quests>(kDialogQuests);
    // When the selected key is not among the dialog's quests, as with the list tab, the lines and
    // answers stay as they are and only the scroll position changes.
    auto quest = quests.find(m_selectedQuestKey);
    if (quest != quests.end()) {
        m_captionLabel->setText(quest->second.m_fields.getString(QuestDescription::kTitle));
        // The conversation is rebuilt from the whole history, so the line that answer added ahead
        // of the reply is replaced and not shown twice.
        m_conversation->removeAllChildren(true);
        if (npcOf(m_dialog)) {
            // A node with NPC id 0 was spoken by the player; other ids go to the NPC's side. The
            // current step's text follows the history as the NPC's latest line, unless it is
            // empty.
            for (const auto& node : m_step.get<AmfLongMap<QuestHistoryNode>>(kStepHistory))
                addLine(node.second.m_fields.getString(kNodeText), node.second.m_fields.getInt(kNodeNpcId) == 0);
            const std::string& text = m_step.getString(kStepText);
            if (!text.empty()) addLine(text, false);
        }
        m_answers->removeAllChildren(true);
        // These pointers refer to records inside m_step, so m_step must not be replaced until the
        // slots are built.
        std::vector<const PropertyBag*> subpoints;
        for (const auto& entry : m_step.get<AmfLongMap<Subpoint>>(kStepSubpoints))
            subpoints.push_back(&entry.second.m_fields);
        // Sorted by order, then by id: the pairs (order 2, id 5), (1, 9) and (1, 3) are shown as
        // ids 3, 9, 5.
        std::stable_sort(subpoints.begin(), subpoints.end(), [](const PropertyBag* a, const PropertyBag* b) {
            const int oa = a->getInt(kSubpointOrder);
            const int ob = b->getInt(kSubpointOrder);
            return oa != ob ? oa < ob : a->getInt(kSubpointId) < b->getInt(kSubpointId);
        });
        for (const PropertyBag* subpoint : subpoints) {
            auto slot = std::make_shared<GUIAnswerSlot>(m_answers->getInnerWidth());
            slot->init();
            slot->setAnswer(subpoint->getInt(kSubpointId), subpoint->getString(kSubpointText));
            slot->setTarget(this, kAnswerEventId);
            m_answers->addChild(slot, 0.f, m_answers->getChildCount());
        }
        fitAnswers();
    }
    scrollToEnd();
}

// ---- the player's choices -----------------------------------------------------------------------------

void GUINpcDialog::chooseQuest(int questKey) {
    if (!m_questTabs) return;
    m_questTabs->selectTab(tabTagOfKey(questKey), false);
    // showQuest sets m_selectedQuestKey before the request goes out, so the step that comes back
    // is matched to this quest.
    showQuest(questKey, false);
    if (UserVO* user = npcDialogUser()) user->processQuest(questKey);
}

void GUINpcDialog::answer(GUIWidget* sender) {
    auto* slot = dynamic_cast<GUIAnswerSlot*>(sender);
    if (!slot || !m_conversation) return;
    // The player's line appears at once, without waiting for the new step. The answer slots are
    // left in place, so the sender stays valid here and the call needs no deferring, unlike a
    // click on a quest entry.
    const int answerId = slot->getAnswerId();
    addLine(slot->getAnswerText(), true);
    scrollToEnd();
    // The whole strip is locked first and then the current quest's tab is released, which keeps
    // the player from switching to another quest while the answer is being processed.
    m_questTabs->setTabsInteractive(false);
    if (auto tab = m_questTabs->getTab(tabTagOfKey(m_selectedQuestKey))) tab->setInteractive(true);
    if (UserVO* user = npcDialogUser()) user->processQuestSubpoint(m_selectedQuestKey, answerId);
}

void GUINpcDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && eventId == kQuestEntryEventId && sender) {
        const int questKey = sender->getTag();
        // Later, from the window's own queue: showing the quest removes the clicked entry.
        std::weak_ptr<GUIWidget> self = getSharedPtr();
        // The key is copied into the action because the entry may be gone when it runs. The weak
        // pointer does not keep the window alive, and if the window has been destroyed the action
        // does nothing.
        addDeferredAction(0.f, [self, questKey] {
            if (auto window = std::dynamic_pointer_cast<GUINpcDialog>(self.lock())) window->chooseQuest(questKey);
        });
    } else if (code == kUiClicked && eventId == kAnswerEventId) {
        answer(sender);
    } else if (code == kUiClicked && eventId == kLeaveEventId) {
        closeModule(getName());
    } else if (eventId == kTabsEventId && code == GUITabPanel::kUiTabSelected) {
        // For this event point.y holds the tag of the selected tab, not a coordinate: tag 1 gives
        // key 0, and -1 stays the list.
        const int questKey = keyOfTabTag(static_cast<int>(point.y));
        showQuest(questKey, false);
        // The list is drawn from the stored m_dialog, so returning to it sends no request.
        if (questKey != kListTab)
            if (UserVO* user = npcDialogUser()) user->processQuest(questKey);
    }
    // The base class receives the event whether or not a branch above has handled it.
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

std::shared_ptr<GUIWidget> GUINpcDialog::makePlayerPortrait() {
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    std::shared_ptr<GUIPersPanel> panel = gui ? gui->getPersPanel() : nullptr;
    // Any missing link, from the world down to the snapshot, ends in a null portrait, and the
    // player's line is then added without a picture.
    std::shared_ptr<cocos2d::CCTexture2D> texture = panel ? panel->getAvatarSnapshot() : nullptr;
    if (!texture) return nullptr;
    auto sprite = GUISprite::create(texture);
    sprite->setAnchorRelative(false);
    return sprite;
}
