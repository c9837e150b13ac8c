/*
 * Turns the player's current tasks into the strip's round entries and keeps them in step with the
 * user model. rebuild() filters the tasks, sorts them with compareFollowedTasks() and fills the
 * scroll panel, either with fresh entries or with the old ones in a new order. A task change takes
 * the fresh path, where refreshState() compares the model with what the entry remembers to pick a
 * hint. A goal change keeps the entries and what they remember, and showProgress() adds its own
 * hint. Icons exist while the strip is open: onOpen() or a fresh rebuild creates them, onClose()
 * drops them.
 */
#include "modules/quests/GUITaskList.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUIQuestIcon.h"
#include "user/GoalVO.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kListTaskLevel = 4;
constexpr PropertyBag::Field kListTaskShowOnTop = 25;
constexpr PropertyBag::Field kListTaskImportantTutorial = 29;
constexpr PropertyBag::Field kListTaskHiddenMobile = 31;
constexpr PropertyBag::Field kListTaskHiddenInTaskList = 34;
constexpr PropertyBag::Field kListGoalTaskId = 2;
constexpr PropertyBag::Field kListGoalCounterHint = 6;
constexpr PropertyBag::Field kListGoalHint = 7;

// Null while there is no world or no signed-in user object; the callers then treat the player as
// having no tasks.
UserVO* listUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

/// The measured size of the highlighted gold circle.
cocos2d::CCSize listCircleSize() {
    auto measure = GUIBatchSprite::create(GUITaskList::kMeasureImage, 1);
    return cocos2d::CCSize(static_cast<float>(measure->getWidth()), static_cast<float>(measure->getHeight()));
}

// Being followed is not a condition here, it only lifts a task in the sort order. The world is
// used unchecked, so call this only once listUser() has returned a user, as rebuild() does.
bool isFollowedTaskListed(const TaskVO& task) {
    if (task.isFinished() || task.isNotActual()) return false;
    const Task* tpl = World::getInstance()->getTask(task.getTaskId());
    if (!tpl) return false;
    return !tpl->m_fields.getBool(kListTaskHiddenMobile) && !tpl->m_fields.getBool(kListTaskHiddenInTaskList);
}

}  // namespace

// The first key that differs decides: followed, finishable, new, goals changed, later expiry,
// important tutorial, show on top, higher level. The smaller task id settles a full tie, which
// keeps the order the same from one rebuild to the next. With all earlier keys equal, level 12
// stands above level 9.
bool compareFollowedTasks(const TaskVO& a, const TaskVO& b) {
    const bool followedA = a.getFollowedGoalId() != 0, followedB = b.getFollowedGoalId() != 0;
    if (followedA != followedB) return followedA;
    if (a.isFinish() != b.isFinish()) return a.isFinish();
    if (a.isNew() != b.isNew()) return a.isNew();
    const bool changedA = a.getGoalsUpdated() != 0, changedB = b.getGoalsUpdated() != 0;
    if (changedA != changedB) return changedA;
    if (a.getExpireTime() != b.getExpireTime()) return a.getExpireTime() > b.getExpireTime();
    World* world = World::getInstance();
    const Task* ta = world->getTask(a.getTaskId());
    const Task* tb = world->getTask(b.getTaskId());
    // A task without a template counts as having no flags, and below as level 0, so the comparison
    // stays defined for it.
    auto flag = [](const Task* t, PropertyBag::Field f) { return t && t->m_fields.getBool(f); };
    if (flag(ta, kListTaskImportantTutorial) != flag(tb, kListTaskImportantTutorial))
        return flag(ta, kListTaskImportantTutorial);
    if (flag(ta, kListTaskShowOnTop) != flag(tb, kListTaskShowOnTop)) return flag(ta, kListTaskShowOnTop);
    const int levelA = ta ? ta->m_fields.getInt(kListTaskLevel) : 0;
    const int levelB = tb ? tb->m_fields.getInt(kListTaskLevel) : 0;
    if (levelA != levelB) return levelA > levelB;
    return a.getTaskId() < b.getTaskId();
}

// ---- the entry -------------------------------------------------------------------------------------

GUITaskListItem::GUITaskListItem(int taskId) : m_taskId(taskId) {
    // GUITaskList::findItem() looks entries up by this tag, so it must stay the task id.
    setTag(taskId);
    setName("task_icon_" + std::to_string(taskId));
    const cocos2d::CCSize circle = listCircleSize();
    setSize(static_cast<int>(circle.width), S(8.f) + static_cast<int>(circle.height));
    m_pointer = TaskListActionPointer::create();
    m_pointer->setPosition(S(4.f) + getWidth(), getHeight() / 2, kAlignLeft | kAlignCenterY);
    m_pointer->setLayoutIgnored(true);
    addChild(m_pointer, 1.f, 0);
    setEventSound(kUiClicked, "button");
    setEventEffect(kUiPressed, "tap_uni");
    EventParams alt;
    alt["type"] = std::string("task");
    alt["taskId"] = taskId;
    setAltParams(alt);
    setAltEnabled(true);
}

GUITaskListItem::~GUITaskListItem() = default;

// Does nothing when the icon exists, so createIcons() may run over a mix of entries with and
// without one.
void GUITaskListItem::createIcon() {
    if (m_icon) return;
    m_icon = std::make_shared<GUIQuestIcon>(m_taskId);
    m_icon->init();
    m_icon->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    m_icon->setLayoutIgnored(true);
    addChild(m_icon, 0.f, 0);
}

void GUITaskListItem::releaseIcon() {
    if (!m_icon) return;
    removeChild(m_icon, true);
    m_icon.reset();
}

void GUITaskListItem::adoptHint(GUITaskListItem& old) {
    // Only a hint that is open and has its strip is worth moving; otherwise the new entry keeps
    // its own unused pointer.
    if (!old.m_pointer || !old.m_pointer->isOpen() || !old.m_pointer->getStrip()) return;
    // This copy keeps the pointer alive between leaving the old entry and joining the new one. The
    // old entry gets a replacement because its other methods use m_pointer without a null check.
    auto pointer = old.m_pointer;
    old.removeChild(pointer, false);
    old.m_pointer = TaskListActionPointer::create();
    removeChild(m_pointer, true);
    m_pointer = pointer;
    addChild(m_pointer, 1.f, 0);
    m_lastHint = old.m_lastHint;
}

void GUITaskListItem::showHint(const std::string& icon, const std::string& text, const std::string& sound) {
    m_pointer->setEventSound(kUiOpened, sound);
    m_pointer->show(m_taskId, icon, text, kHintSeconds);
    // Right of the circle as drawn (it may be wider than the entry), placed once the strip has
    // its size.
    int right = getWidth();
    // Without an icon the entry's own width is the edge. With an entry 90 wide and an icon box
    // from -3.5 with width 97, the edge is 93.5, rounded up to 94, and the hint starts S(4) right
    // of that.
    if (m_icon) {
        const cocos2d::CCRect box = m_icon->getBoundingBox();
        right = std::max(right, static_cast<int>(std::ceil(box.x + box.width)));
    }
    m_pointer->setPosition(S(4.f) + right, getHeight() / 2, kAlignLeft | kAlignCenterY);
    m_lastHint = text;
}

// Compares the model with the values remembered from the last call. A fresh entry remembers no
// followed goal, not new and not finishable, so after a fresh rebuild each state that holds counts
// as a change. When several apply, the finish hint is requested last and is the one left in
// m_lastHint. If the player no longer has the task, the remembered values stay as they are.
void GUITaskListItem::refreshState() {
    UserVO* user = listUser();
    const TaskVO* task = user ? user->findTask(m_taskId) : nullptr;
    if (task) {
        if (task->getFollowedGoalId() != m_lastFollowedGoalId && task->getFollowedGoalId() != 0)
            showHint(kFollowIcon, localize(std::string("Cлежение")), std::string());
        m_lastFollowedGoalId = task->getFollowedGoalId();
        if (!m_lastNew && task->isNew())
            showHint(kNewIcon, localize(std::string("Новое задание")), std::string());
        m_lastNew = task->isNew();
        if (!m_lastFinish && task->isFinish())
            showHint(kCompleteIcon, localize(std::string("Задание выполнено")), kCompleteSound);
        m_lastFinish = task->isFinish();
    }
    if (m_icon) m_icon->refresh();
}

// A goal reached for the first time gets the "reached" text, which wins over its count. Otherwise
// a progressed goal shows its hint with the numbers, as "hint: 3/10" for a count of 3 and a
// counter of 10. A goal that is neither shows nothing.
void GUITaskListItem::showProgress(int goalId) {
    UserVO* user = listUser();
    const TaskVO* task = user ? user->findTask(m_taskId) : nullptr;
    const GoalVO* goal = task ? task->findGoal(goalId) : nullptr;
    if (!goal) return;
    std::string text;
    if (goal->isReached() && !goal->isWasReached()) {
        text = localize(std::string("Цель выполнена"));
    } else if (goal->isProgressed()) {
        const TaskGoal* tpl = World::getInstance()->getTaskGoal(goalId);
        const std::string hint = tpl ? tpl->m_fields.getString(kListGoalHint) : std::string();
        const long counter = tpl ? tpl->m_fields.getInt(kListGoalCounterHint) : 0;
        text = formatString("%s: %ld/%ld", hint, static_cast<long>(goal->getCount()), counter);
    }
    if (!text.empty()) showHint(kProgressIcon, text, std::string());
}

// ---- the strip -------------------------------------------------------------------------------------

GUITaskList::GUITaskList() : RecordableWindow<GUIScrollPanel>("GUITaskList", false) {
    setName("GUITaskList");
}

GUITaskList::~GUITaskList() = default;

void GUITaskList::init() {
    RecordableWindow<GUIScrollPanel>::init();
    setSpeed(400.f);
    const int width = static_cast<int>(listCircleSize().width) + getPaddingLeft() + getPaddingRight();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const int screenHeight = gui ? gui->getHeight() : static_cast<int>(MainGUI::screenSize().height);
    const int bottom = gui ? gui->getBottomHudHeight(false, false) : 0;
    const int top = gui ? gui->getTopPanelHeight(false) : 0;
    // The strip fills what the HUD and the top panel leave free. At scale 1, a screen of 1000 with
    // a bottom HUD of 200 and a top panel of 60 gives 1000 - (40 + 200 + 60) = 700. The clamp
    // keeps a very low screen from producing a negative height.
    setSize(width, std::max(0, screenHeight - (S(40.f) + bottom + top)));
    setPosition(0, S(40.f) + bottom, kAlignLeft | kAlignBottom);
    // This subscription is what brings HUD height changes to onEvent() and from there to
    // relayout().
    Model::getInstance()->addListener(BusEvent::kBottomHudHeight, this);
}

// The scroll offset is read before the resize and put back after it, so that a change of height
// does not move the player's place in the list.
void GUITaskList::setHeightKeepingOffset(int height) {
    const int offset = getOffset();
    setSize(getWidth(), height);
    setOffset(offset);
}

// Unlike init(), this leaves another S(72) free at the top and hangs the strip from its upper
// edge. With the numbers from init() the height is 1000 - (40 + 200 + 60 + 72) = 628 and the top
// is at 868, so the lower edge is again at 240, S(40) above the HUD. When the height is unchanged
// the position is left alone too.
void GUITaskList::relayout() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    const int top = gui->getTopPanelHeight(false);
    const int h =
        std::max(0, gui->getHeight() - (S(40.f) + gui->getBottomHudHeight(false, true) + top + S(72.f)));
    if (h == getHeight()) return;
    setPosition(0, gui->getHeight() - top - S(72.f), kAlignLeft | kAlignTop);
    setHeightKeepingOffset(h);
}

// Uses the height formula of init(), less S(160) when room is reserved. The position is not
// touched, so the strip stays anchored where init() or relayout() put it.
void GUITaskList::refresh(bool reserve) {
    logCall("refresh", arg(reserve));
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    int h = gui->getHeight() - (S(40.f) + gui->getBottomHudHeight(false, false) + gui->getTopPanelHeight(false));
    if (reserve) h -= S(160.f);
    h = std::max(0, h);
    if (h == getHeight()) return;
    setHeightKeepingOffset(h);
}

// The returned pointers share ownership, which lets rebuild() empty the panel and still use the
// entries.
std::vector<std::shared_ptr<GUITaskListItem>> GUITaskList::items() const {
    std::vector<std::shared_ptr<GUITaskListItem>> out;
    for (int i = 0; i < getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<GUITaskListItem>(getItemAt(i))) out.push_back(item);
    return out;
}

std::shared_ptr<GUITaskListItem> GUITaskList::findItem(int taskId) const {
    return std::dynamic_pointer_cast<GUITaskListItem>(findItemByTag(taskId));
}

std::vector<int> GUITaskList::listedTaskIds() const {
    auto entries = items();
    // A larger bottom coordinate means higher on the screen, so the descending sort gives the
    // order from top to bottom, whatever order the panel stores its items in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->getBottom() > b->getBottom(); });
    std::vector<int> ids;
    for (const auto& entry : entries) ids.push_back(entry->getTaskId());
    return ids;
}

void GUITaskList::rebuild(bool keepItems) {
    UserVO* user = listUser();
    // These point into the user model's own task collection and hold only as long as it is not
    // changed during the rebuild.
    std::vector<const TaskVO*> tasks;
    if (user)
        for (const auto& entry : user->getTasks())
            if (isFollowedTaskListed(entry.second)) tasks.push_back(&entry.second);
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskVO* a, const TaskVO* b) { return compareFollowedTasks(*a, *b); });
    if (!keepItems) {
        // The old entries must be held before the panel is emptied, because adoptHint() takes a
        // standing hint out of them afterwards.
        const auto old = items();
        clearItems();
        for (const TaskVO* task : tasks) {
            auto item = std::make_shared<GUITaskListItem>(task->getTaskId());
            item->init();
            for (const auto& previous : old)
                if (previous->getTaskId() == task->getTaskId()) item->adoptHint(*previous);
            item->setTarget(this, kItemEventId);
            addItem(item);
        }
    } else {
        const auto saved = items();
        clearItems();
        for (const TaskVO* task : tasks) {
            // Entries are reused here and none are created. With saved entries 5 and 7 and the
            // sorted tasks 7, 5, 9, the strip becomes 7, 5; task 9 gets its entry at the next
            // fresh rebuild. Entries whose task is no longer listed are dropped.
            for (const auto& item : saved) {
                if (item->getTaskId() != task->getTaskId()) continue;
                item->setTarget(this, kItemEventId);
                addItem(item);
                break;
            }
        }
    }
    scrollToStart();
    // Kept entries still have their icons. In a closed strip the fresh ones wait for onOpen().
    if (isOpen() && !keepItems) createIcons();
}

void GUITaskList::refreshTask(int taskId) {
    logCall("refreshTask", arg(taskId));
    rebuild(false);
    if (auto item = findItem(taskId)) item->refreshState();
    // Cleared after the rebuild because the sort reads the goal-changed flag: the task is ranked
    // as changed this time and loses that rank at the next rebuild.
    if (UserVO* user = listUser()) user->setTaskUpdated(taskId, 0);
}

// The owning task is found through the goal's template, so an unknown goal changes nothing.
// Keeping the entries also keeps their remembered states, so the progress hint does not bring back
// the new or following hints.
void GUITaskList::refreshGoal(int goalId) {
    logCall("refreshGoal", arg(goalId));
    const TaskGoal* tpl = World::getInstance()->getTaskGoal(goalId);
    if (!tpl) return;
    const int taskId = tpl->m_fields.getInt(kListGoalTaskId);
    rebuild(true);
    if (auto item = findItem(taskId)) item->showProgress(goalId);
    if (UserVO* user = listUser()) user->setTaskUpdated(taskId, 0);
}

// Shows no state hints of its own, since refreshState() is not called; hints already standing are
// carried over by the rebuild.
void GUITaskList::reset() {
    logCall("reset");
    rebuild(false);
}

void GUITaskList::createIcons() {
    for (const auto& item : items()) item->createIcon();
}

void GUITaskList::releaseIcons() {
    for (const auto& item : items()) item->releaseIcon();
}

void GUITaskList::onOpen() {
    createIcons();
    RecordableWindow<GUIScrollPanel>::onOpen();
}

void GUITaskList::onClose() {
    RecordableWindow<GUIScrollPanel>::onClose();
    releaseIcons();
}

void GUITaskList::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBottomHudHeight) relayout();
    RecordableWindow<GUIScrollPanel>::onEvent(eventId, sender, params);
}

void GUITaskList::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // rebuild() makes the strip the target of its entries, so their clicks arrive here under this
    // id. The base class still receives the event afterwards.
    if (eventId == kItemEventId && code == kUiClicked)
        if (auto* item = dynamic_cast<GUITaskListItem*>(sender)) openModule("taskWindow", item->getTaskId());
    RecordableWindow<GUIScrollPanel>::onWidgetEvent(sender, eventId, code, point);
}
