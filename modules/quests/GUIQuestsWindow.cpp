/*
 * Lists the player's tasks of one type as tiles under a row of type tabs. Opening the window
 * builds the tabs and forces a refresh, which has the list frame filter and sort the user's tasks
 * and make a tile with an icon for each. The selected type is the state that ties tabs, caption,
 * list and help link together; it outlives a close, so reopening returns to the same tab. A tab
 * click changes the type and refills the list, while a tile click is handled by the list frame,
 * which opens the task window. Tiles hold only a task id and count their own waiting time down
 * between refills.
 */
#include "modules/quests/GUIQuestsWindow.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "modules/quests/GUIQuestIcon.h"
#include "records/QuestRecords.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kJournalTaskTitle = 1;
constexpr PropertyBag::Field kJournalTaskType = 2;
constexpr PropertyBag::Field kJournalTaskLevel = 4;
constexpr PropertyBag::Field kJournalTaskHiddenMobile = 31;
constexpr PropertyBag::Field kJournalTaskHiddenInTaskList = 34;
constexpr std::uint32_t kJournalAlignLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;  // 6
constexpr std::uint32_t kJournalAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;   // 3
constexpr std::uint32_t kJournalAlignLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;    // 36

UserVO* journalUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// A task without a template counts as level 0, which puts it after the tasks of positive level.
// The World must exist.
int journalTaskLevel(const TaskVO& task) {
    const Task* tpl = World::getInstance()->getTask(task.getTaskId());
    return tpl ? tpl->m_fields.getInt(kJournalTaskLevel) : 0;
}

}  // namespace

// The comparison is strict, as a sort requires: two tasks of equal level compare false both ways,
// and the stable sort in fill() then keeps them in the order of the user's task collection.
bool compareQuestTasks(const TaskVO& a, const TaskVO& b) {
    return journalTaskLevel(a) > journalTaskLevel(b);
}

// ---- the tile ---------------------------------------------------------------------------------------

GUIQuestItem::GUIQuestItem(int taskId) : m_taskId(taskId) {}
GUIQuestItem::~GUIQuestItem() = default;

std::string GUIQuestItem::availabilityText(int remaining) {
    return formatString("%s: %s", localize(std::string("Доступен через")), Utils::formatDuration(remaining, true, 2));
}

// The image and scale come first, because the positions and widths below are read from the tile's
// resulting size. When the user does not have the task, the tile stops after its icon and has no
// labels.
void GUIQuestItem::init() {
    GUISpriteButton::init();
    m_lastRemaining = 0;
    setImage(kBackImage, false);
    setScreenScale(kBackScale);
    m_icon = std::make_shared<GUIQuestIcon>(m_taskId);
    // The icon takes its size in init(), so it must be initialised before it is aligned by its
    // middle and before its width is used for the text column.
    m_icon->init();
    m_icon->setPosition(S(8.f), getHeight() / 2, kJournalAlignLeftMiddle);
    cocos2d::CCNode::addChild(m_icon, 2.f);

    UserVO* user = journalUser();
    const TaskVO* task = user ? user->findTask(m_taskId) : nullptr;
    if (!task) return;
    const Task* tpl = World::getInstance()->getTask(m_taskId);
    const int iconWidth = m_icon->getWidth();
    // The text column starts after the icon and leaves a margin at the right. Taking S() as one to
    // one, a tile 300 wide with an icon 60 wide gives a column from 76 with width 300 - 8 - 76 =
    // 216, ending at 292. The maximum with 0 keeps a narrow tile from asking for a negative size.
    auto info = GUIFrame::create(std::max(0, getWidth() - S(8.f) - (S(16.f) + iconWidth)), std::max(0, getHeight() - S(8.f)));
    info->setPosition(S(16.f) + iconWidth, getHeight() / 2, kJournalAlignLeftMiddle);
    info->setLayout(GUIFrame::kLayoutVertical, 0);
    info->setLayoutAlign(kJournalAlignLeftMiddle);
    cocos2d::CCNode::addChild(info, 1.f);

    const int level = tpl ? tpl->m_fields.getInt(kJournalTaskLevel) : 0;
    // Level 0 covers both a missing template and a task without a level; in either case no level
    // line is made.
    if (level != 0) {
        m_levelLabel = GUILabel::create(formatString("%i %s", level, localize(std::string("уровень"))),
                                        Gui::getNormalFontPath(), 0, 0, false);
        m_levelLabel->setColor(Gui::getNamedColor("title"));
        // The last argument is the layout order, not the order of creation: the title has 1, the
        // level 2 and the waiting time 3, so the title leads although it is added last.
        info->addChild(m_levelLabel, 0.f, 2);
    }
    const double now = getServerTime();
    const bool waiting = task->getAssignTime() > now;
    // The label is made only for a task whose assign time lies ahead, and update() uses its
    // existence as the sign that there is something to count.
    if (waiting) {
        m_availableAt = Utils::serverInt(task->getAssignTime());
        m_lastRemaining = Utils::secondsUntil(m_availableAt, now);
        m_availabilityText = availabilityText(m_lastRemaining);
        m_availabilityLabel = GUILabel::create(m_availabilityText, Gui::getNormalFontPath(), 0, 0, false);
        m_availabilityLabel->setColor(Gui::getNamedColor("title"));
        info->addChild(m_availabilityLabel, 0.f, 3);
    }
    m_titleLabel = GUILabel::create(tpl ? tpl->m_fields.getString(kJournalTaskTitle) : std::string(),
                                    Gui::getNormalFontPath(), info->getInnerWidth(), 0, waiting);
    m_titleLabel->setLineSpacing(-S(10.f));
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    info->addChild(m_titleLabel, 0.f, 1);
}

// At the end of the wait the remainder is held at 0 and the label keeps showing it. The tile does
// not remove or unlock itself; that takes a new fill() of the list. The text is compared before it
// is set, so the label is not rebuilt for equal words.
void GUIQuestItem::update(float dt) {
    if (m_availabilityLabel) {
        const int remaining = Utils::secondsUntil(m_availableAt, getServerTime());
        if (remaining != m_lastRemaining) {
            m_lastRemaining = std::max(0, remaining);
            const std::string text = availabilityText(m_lastRemaining);
            if (text != m_availabilityText) {
                m_availabilityText = text;
                m_availabilityLabel->setText(text);
            }
        }
    }
    GUISpriteButton::update(dt);
}

// ---- the list ---------------------------------------------------------------------------------------

GUIQuestsFrame::GUIQuestsFrame(int width, int height) : m_initialWidth(width), m_initialHeight(height) {}
GUIQuestsFrame::~GUIQuestsFrame() = default;

void GUIQuestsFrame::init() {
    GUIFrame::init();
    setSize(m_initialWidth, m_initialHeight);
    // A throwaway sprite with the tile's own image and scale gives the tile size before any tile
    // exists. It has to match what GUIQuestItem::init() sets, or the row height and the number per
    // row would be wrong.
    auto measure = GUISprite::create(GUIQuestItem::kBackImage);
    measure->setScreenScale(GUIQuestItem::kBackScale);
    m_tileWidth = measure->getWidth();
    m_tileHeight = measure->getHeight();
    // At least one tile per row, however narrow the list.
    m_tilesPerRow = std::max(1, getInnerWidth() / (S(static_cast<float>(kTileSpacing)) + std::max(1, m_tileWidth)));
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setSpacing(S(static_cast<float>(kTileSpacing)));
    m_list->setPosition(getPaddingLeft(), getPaddingBottom(), kJournalAlignLeftBottom);
    addChild(m_list, 0.f, 0);
    m_emptyText = GUICustomRichTextView::create(0.8f * static_cast<float>(getInnerWidth()), 0.f);
    RichTextStyle style = m_emptyText->currentStyle();
    style.m_color = Gui::getNamedColor("standart");
    style.setBold(true);
    style.m_hAlign = 2;
    m_emptyText->pushStyle(style);
    m_emptyText->setAutoHeight(true);
    // The text is kept out of the frame's layout, so it can be centred over the list by hand.
    m_emptyText->setLayoutIgnored(true);
    m_emptyText->setVisible(false);
    addChild(m_emptyText, 1.f, 0);
    m_emptyText->setPosition(getWidth() / 2, getHeight() / 2, kJournalAlignCentred);
}

// The scroll position is read before the list is emptied, so that fill(), which starts with this
// call, can put the player back at the same place after a refill.
void GUIQuestsFrame::clear() {
    m_rememberedScroll = m_list->getScrollPosition();
    m_list->clear();
    m_emptyText->setVisible(false);
}

// Decides membership in one tab. Tasks that are not actual, have no template, carry either hidden
// flag or are of another type are left out. A finished task is listed only while it waits for its
// next assignment: with an assign time of 5000 it appears at server time 4000 and is gone at 5000.
bool GUIQuestsFrame::isTaskListed(const TaskVO& task, int type) {
    if (task.isNotActual()) return false;
    const Task* tpl = World::getInstance()->getTask(task.getTaskId());
    if (!tpl) return false;
    const PropertyBag& fields = tpl->m_fields;
    if (fields.getBool(kJournalTaskHiddenInTaskList) || fields.getBool(kJournalTaskHiddenMobile)) return false;
    if (fields.getInt(kJournalTaskType) != type) return false;
    if (task.isFinished()) return task.getAssignTime() > getServerTime();
    return true;
}

void GUIQuestsFrame::fill(int type) {
    clear();
    // The pointers refer to the user's own task objects and serve only within this call; the tiles
    // take the id. The loop binds its entries by reference, because pointers to copies would
    // dangle.
    std::vector<const TaskVO*> tasks;
    if (UserVO* user = journalUser())
        for (const auto& entry : user->getTasks())
            if (isTaskListed(entry.second, type)) tasks.push_back(&entry.second);
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskVO* a, const TaskVO* b) { return compareQuestTasks(*a, *b); });
    if (tasks.empty()) {
        // The type's own empty text is preferred, with a general phrase when the record is missing
        // or its text is blank.
        const TaskType* record = World::getInstance()->getTaskType(type);
        const std::string text = record && !record->getEmptyText().empty()
                                     ? record->getEmptyText()
                                     : localize(std::string("Задания отсутствуют"));
        m_emptyText->setText(text);
        m_emptyText->setVisible(true);
        // The text sizes its own height, so it is centred again after each change of words.
        m_emptyText->setPosition(getWidth() / 2, getHeight() / 2, kJournalAlignCentred);
        return;
    }
    std::shared_ptr<GUIFrame> row;
    for (std::size_t n = 0; n < tasks.size(); ++n) {
        // A new row starts at each multiple of the tiles per row. With 7 tasks and 3 per row, rows
        // start at n = 0, 3 and 6, and the last holds a single tile at the left.
        if (n % static_cast<std::size_t>(m_tilesPerRow) == 0) {
            row = GUIFrame::create(m_list->getItemWidth(), m_tileHeight);
            row->setPadding(S(8.f), 0, S(8.f), 0);
            row->setLayoutAlign(kJournalAlignLeftBottom);
            // The spare width is shared between the gaps: a row with inner width 984 and three
            // tiles of 300 leaves 84, so each of the two gaps is 42. One tile per row has no gap,
            // and its separate case avoids a division by zero.
            const int spacing = m_tilesPerRow > 1
                                    ? (row->getInnerWidth() - m_tilesPerRow * m_tileWidth) / (m_tilesPerRow - 1)
                                    : 0;
            row->setLayout(GUIFrame::kLayoutHorizontal, std::max(0, spacing));
            m_list->addItem(row);
        }
        auto tile = std::make_shared<GUIQuestItem>(tasks[n]->getTaskId());
        tile->init();
        // The finished tasks that pass the filter are those still waiting to be assigned again, so
        // their tiles are shown but cannot be clicked.
        tile->setInteractive(!tasks[n]->isFinished());
        tile->setTarget(this, kItemEventId);
        row->addChild(tile, 0.f, 0);
    }
    // The rows are laid out before scrolling, so the remembered position is applied to the list's
    // new content rather than to the emptied one.
    m_list->relayout();
    m_list->scrollTo(m_rememberedScroll);
}

// Searches row by row, as tiles are children of the rows and not items of the list. The casts skip
// anything that is not a row or a tile.
std::shared_ptr<GUIQuestItem> GUIQuestsFrame::findTile(int taskId) const {
    for (int i = 0; i < m_list->getItemCount(); ++i) {
        auto row = std::dynamic_pointer_cast<GUIFrame>(m_list->getItemAt(i));
        if (!row) continue;
        for (int j = 0; j < row->getChildCount(); ++j) {
            auto tile = std::dynamic_pointer_cast<GUIQuestItem>(row->getChildAt(j));
            if (tile && tile->getTaskId() == taskId) return tile;
        }
    }
    return nullptr;
}

// The tiles name this frame as their target, so their clicks arrive here and not in the window.
// The event is still passed to the base class after the task window has been requested.
void GUIQuestsFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (eventId == kItemEventId && code == kUiClicked)
        if (auto* tile = dynamic_cast<GUIQuestItem*>(sender)) openModule("taskWindow", tile->getTaskId());
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- the window -------------------------------------------------------------------------------------

GUIQuestsWindow::GUIQuestsWindow() : RecordableWindow<GUIWindow2>("GUIQuestsWindow", "taskslog", 2, 0) {}
GUIQuestsWindow::~GUIQuestsWindow() = default;

void GUIQuestsWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    setSubtitle(localize(std::string("Журнал заданий")));
    setHelpVisible(true);
    fitToScreen(2.f);
    // The journal's help is the type's page on the site, not a tutorial topic.
    if (getHelpButton()) {
        getHelpButton()->setVisible(true);
        getHelpButton()->setTarget(this, kHelpButtonId);
        layoutTitleBar();
    }
    setLayout(kLayoutVertical, 0);
    m_selectedType = 0;
    addFlags(kFlagExclusive);
    setEventSound(kUiOpened, "taskslog");

    const int inner = getInnerWidth();
    m_tabs = GUITabPanel::createBig(inner);
    // The right padding keeps the tabs clear of the buttons in the title bar.
    m_tabs->setSidePaddings(0, getTitleButtonsWidth());
    m_tabs->setTarget(this, kTabsEventId);
    addChild(m_tabs, 99.f, 1);

    m_caption = GUILabel::create(std::string(), Gui::getLargeBoldFontPath(), 0, 0, false);
    m_caption->setColor(Gui::getNamedColor("standart"));
    m_captionBar = createTabCaption(inner, false);
    m_captionBar->addChild(m_caption, 0.f, 0);
    m_caption->setLayoutIgnored(true);
    m_caption->setPosition(m_captionBar->getWidth() / 2, m_captionBar->getHeight() / 2, kJournalAlignCentred);
    addChild(m_captionBar, 1.f, 2);

    // The list takes the height left by the tabs and the caption bar, so both must be built first.
    // An inner height of 600 with a bar of 40 and tabs of 80 leaves 480.
    m_taskList = std::make_shared<GUIQuestsFrame>(
        inner, std::max(0, getInnerHeight() - m_captionBar->getHeight() - m_tabs->getHeight()));
    m_taskList->init();
    addChild(m_taskList, 1.f, 3);

    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel, 0.f, 0);
}

// Old tabs are removed first, so reopening does not double them. A selected type of 0 means none
// yet and takes the first record; any other value is kept. Each tab is inserted under its type's
// id, which is the value that a selection event hands back.
void GUIQuestsWindow::buildTypeTabs() {
    m_tabs->clearTabs();
    for (const auto& entry : World::getInstance()->getTaskTypes()) {
        const TaskType& type = entry.second;
        if (m_selectedType == 0) m_selectedType = type.getId();
        auto tab = std::make_shared<GUITab>(GUILazySprite::create(type.getIconMobile(), 0.f));
        tab->init();
        tab->setAltText(type.getTitle(), true);
        m_tabs->insertTab(tab, type.getId(), false, 0.f);
    }
    m_tabs->selectTab(m_selectedType, false);
}

// The tabs come first because they settle the selected type that the refill needs. The refresh is
// forced since the base onOpen() has not run yet and isOpen() may still be false.
void GUIQuestsWindow::onOpen() {
    buildTypeTabs();
    refresh(true);
    m_moneyLabel->listen();
    RecordableWindow<GUIWindow2>::onOpen();
}

// Drops the tiles and tabs and ends the money label's listening begun in onOpen(), so the two
// calls must stay paired. The selected type is left alone for the next opening.
void GUIQuestsWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    m_taskList->clear();
    m_tabs->clearTabs();
    m_moneyLabel->stopListening();
}

// The recorded entry point. Code inside the window calls the overload with the flag instead, so
// its own refills are not logged as outside calls.
void GUIQuestsWindow::refresh() {
    logCall("refresh");
    refresh(false);
}

// A closed window skips the work, because onOpen() fills everything anyway. If the selected type
// has no record, the caption keeps its previous words.
void GUIQuestsWindow::refresh(bool force) {
    if (!isOpen() && !force) return;
    m_taskList->fill(m_selectedType);
    if (const TaskType* type = World::getInstance()->getTaskType(m_selectedType)) {
        m_caption->setText(type->getTitle());
        m_caption->setPosition(m_captionBar->getWidth() / 2, m_captionBar->getHeight() / 2, kJournalAlignCentred);
    }
}

void GUIQuestsWindow::clearSelection() {
    logCall("clearSelection");
    refresh(false);
}

void GUIQuestsWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
    if (!sender) return;
    if (sender == m_tabs.get() && eventId == kTabsEventId && code == GUITabPanel::kUiTabSelected) {
        // For a tab selection the event's point is no screen position: its y carries the id of the
        // chosen tab, which is the task type.
        m_selectedType = static_cast<int>(point.y);
        m_taskList->setRememberedScroll(0);
        // The list itself must be scrolled to the top, not just the remembered value reset: the
        // refill begins with clear(), which overwrites that value with the list's current
        // position.
        m_taskList->getList()->scrollTo(0);
        refresh(false);
        return;
    }
    // The help button opens the page of the selected type, and does nothing when the type is
    // unknown or has no address.
    if (eventId == kHelpButtonId && code == kUiClicked && sender == getHelpButton().get()) {
        const TaskType* type = World::getInstance()->getTaskType(m_selectedType);
        if (type && !type->getInfoUrl().empty())
            MainGUI::openUrl(World::getInstance()->getMainGUI(), localize(std::string("Задания")), type->getInfoUrl(),
                             false, true);
    }
}
