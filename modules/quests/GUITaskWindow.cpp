/*
 * Shows one task in a window made of a header with the quest text and the character's picture, a
 * separator and the goal content. onOpen() builds these parts and refresh() fills them from
 * m_currentTaskId; onClose() removes them and resets the id. While the window is closed, update()
 * keeps calling chooseTask(), which looks for a task that should open by itself and requests the
 * window through openModule(). Once a task is displayed, noteTaskSeen() updates the flags that
 * chooseTask() tests, so that the same state does not call for the window again.
 */
#include "modules/quests/GUITaskWindow.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUITaskContent.h"
#include "records/QuestRecords.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kSeparatorImage = "static/data/gui/panels/defaultH.png";
constexpr PropertyBag::Field kWindowTaskTitle = 1;
constexpr PropertyBag::Field kWindowTaskType = 2;
constexpr PropertyBag::Field kWindowTaskLevel = 4;
constexpr PropertyBag::Field kWindowTaskNpc = 7;
constexpr PropertyBag::Field kWindowTaskDescription = 8;
constexpr PropertyBag::Field kWindowTaskFinishText = 9;
constexpr PropertyBag::Field kWindowTaskAutoOpenNew = 26;
constexpr PropertyBag::Field kWindowTaskAutoOpenFinished = 27;
constexpr PropertyBag::Field kWindowTaskEventId = 35;
constexpr PropertyBag::Field kWindowNpcTitle = 1;
constexpr PropertyBag::Field kWindowNpcPicture = 3;
constexpr float kHeaderHeight = 400.f;

UserVO* windowUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace

// ---- the quest text -------------------------------------------------------------------------------

GUIQuestText::GUIQuestText(int width) : m_initialWidth(width) {}
GUIQuestText::~GUIQuestText() = default;

void GUIQuestText::init() {
    GUIFrame::init();
    setWidth(m_initialWidth);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    setPadding(S(48.f), S(20.f), S(40.f), S(10.f));
    // Read back after setPadding(), so the order matters: both labels wrap at the width left
    // inside the padding, never less than 0.
    const int width = std::max(0, getWidth() - getPaddingLeft() - getPaddingRight());
    m_textLabel = GUILabel::create(std::string(), Gui::getNormalFontPath(), width, 0, false);
    m_textLabel->setColor(Gui::getNamedColor("standart"));
    addChild(m_textLabel, 0.f, 0);
    m_nameLabel = GUILabel::create(std::string(), Gui::getLargeFontPath(), width, 0, false);
    m_nameLabel->setColor(Gui::getNamedColor("standart"));
    addChild(m_nameLabel, 0.f, 0);
    if (auto tiles = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) addDecoration(tiles);
}

// Without a template the former texts stay. A finishable task shows its finish text; one in
// progress, or one the player does not have, shows the description. The name line is empty when
// the template's character is unknown.
void GUIQuestText::setTask(int taskId) {
    World* world = World::getInstance();
    const Task* tpl = world->getTask(taskId);
    if (!tpl) return;
    const Npc* npc = world->getNpc(tpl->m_fields.getInt(kWindowTaskNpc));
    m_nameLabel->setText(npc ? npc->m_fields.getString(kWindowNpcTitle) + ":" : std::string());
    UserVO* user = windowUser();
    const TaskVO* task = user ? user->findTask(taskId) : nullptr;
    m_textLabel->setText(tpl->m_fields.getString(task && task->isFinish() ? kWindowTaskFinishText : kWindowTaskDescription));
    updateLayout();
}

void GUIQuestText::clear() {
    m_textLabel->setText(std::string());
    m_nameLabel->setText(std::string());
}

// ---- the header ----------------------------------------------------------------------------------------

GUITaskHeader::GUITaskHeader(int width) : m_initialWidth(width) {}
GUITaskHeader::~GUITaskHeader() = default;

void GUITaskHeader::init() {
    GUIFrame::init();
    setWidth(m_initialWidth);
    m_taskId = 0;
    m_textList = GUIListPanel::create(false, false);
    m_textList->setScrollBarMode(0);
    // Set before getItemWidth() is read below, because the quest text takes its width from the
    // list. At scale 1 a header 1000 wide gives a list of 620.
    m_textList->setWidth(std::max(0, getWidth() - S(380.f)));
    m_textList->setLayoutIgnored(true);
    addChild(m_textList, 0.f, 0);
    m_questText = std::make_shared<GUIQuestText>(m_textList->getItemWidth());
    m_questText->init();
    m_textList->addItem(m_questText);
    m_picture = GUILazySprite::create(std::string(), 0.f);
    m_picture->setLayoutIgnored(true);
    addChild(m_picture, 2.f, 0);
}

// Places the text list by hand, since it is left out of the automatic layout. At scale 1 the
// header is 400 high and the list 400 - 2 * 20 = 360, with its left edge at 340; in a header 1000
// wide it ends at 960, leaving 40 on the right. It also rereads the text for m_taskId, so the
// window can call it alone to renew the text without loading the picture again.
void GUITaskHeader::arrange() {
    setHeight(S(kHeaderHeight));
    m_textList->setHeight(S(kHeaderHeight) - 2 * S(20.f));
    m_textList->setPosition(S(340.f), getHeight() - S(20.f), kAlignLeft | kAlignTop);
    m_questText->setTask(m_taskId);
    m_textList->relayout();
}

void GUITaskHeader::setTask(int taskId) {
    m_taskId = taskId;
    // Must come before setPicture(), which derives the picture's position from the height set
    // here.
    arrange();
    World* world = World::getInstance();
    const Task* tpl = world->getTask(taskId);
    const Npc* npc = tpl ? world->getNpc(tpl->m_fields.getInt(kWindowTaskNpc)) : nullptr;
    setPicture(npc ? npc->m_fields.getString(kWindowNpcPicture) : std::string());
}

void GUITaskHeader::setPicture(const std::string& path) {
    m_picture->load(path, 0.f);
    // At scale 1 the header is 400 high, so the picture's lower edge lies at 400 - 606 = -206,
    // below the header's own bottom. A change of the header height moves the picture with it.
    m_picture->setPosition(S(428.f), getHeight() - S(606.f), kAlignRight | kAlignBottom);
}

// The half-transparent black backing is drawn before the children so that it lies behind them.
// Normal alpha blending is set again before the base class draws, otherwise the children would be
// drawn with the backing's blend mode.
void GUITaskHeader::draw() {
    cocos2d::setDrawColor4F(0.f, 0.f, 0.f, 0.5f);
    cocos2d::setBlendMode(1);
    const float left = static_cast<float>(S(2.f));
    cocos2d::drawSolidRect(left, 0.f, static_cast<float>(getWidth() - S(4.f)) - left,
                           static_cast<float>(getHeight() + S(4.f)));
    cocos2d::setAlphaBlending();
    GUIFrame::draw();
}

void GUITaskHeader::clear() {
    m_questText->clear();
    m_picture->load(std::string(), 0.f);
}

// ---- the window ---------------------------------------------------------------------------------------------

GUITaskWindow::GUITaskWindow() : RecordableWindow<GUIWindow2>("GUITaskWindow", "taskWindow", 1, 0) {}
GUITaskWindow::~GUITaskWindow() = default;

void GUITaskWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    setHelpVisible(true);
    m_currentTaskId = 0;
    setLayout(kLayoutVertical, 0);
    setPadding(0, 0, 0, getPaddingTop());
    const cocos2d::CCSize screen = MainGUI::screenSize();
    const int width = static_cast<int>(screen.width);
    const int height = static_cast<int>(screen.height);
    // Multiplying before dividing matters with integers, as 2 / 3 alone would be 0. A screen of
    // 1200 x 800 gives a window of 800 x 600.
    setSize(2 * width / 3, 3 * height / 4);
    setPosition(width / 2, height / 2, kAlignCenterX | kAlignCenterY);
}

// Task 0 means close. An open window switches to a different task in place, and for the same task
// it merely comes to the front without being refilled.
void GUITaskWindow::openTask(int taskId) {
    logCall("openTask", arg(taskId));
    Gui::closePopups(Gui::kPopupTaskContent);
    if (taskId == 0) {
        close();
        return;
    }
    if (isOpen()) {
        if (taskId != m_currentTaskId) {
            m_currentTaskId = taskId;
            refresh();
        }
        if (auto gui = World::getInstance()->getMainGUI()) gui->bringToFront(getSharedPtr());
        return;
    }
    // Set before open(), because onOpen() fills the window from this id.
    m_currentTaskId = taskId;
    open();
}

void GUITaskWindow::onOpen() {
    // The parts must exist before refresh(), which skips those that are missing.
    buildLayout();
    refresh();
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUITaskWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    clearLayout();
    // Besides marking that no task is shown, the reset lets chooseTask() pick the same task again,
    // as it refuses the current id.
    m_currentTaskId = 0;
    setTag(0);
}

void GUITaskWindow::buildLayout() {
    // Makes a repeated build harmless: old parts are removed before new ones are added.
    clearLayout();
    if (auto body = std::dynamic_pointer_cast<Tileset>(getDecoration(0))) {
        for (int piece : {1, 2, 3, 5}) body->setPiece(piece, std::string(), true);
        body->rebuild();
    }
    setLayoutAlign(kAlignCenterX | kAlignTop);
    const int inner = getInnerWidth();
    m_header = std::make_shared<GUITaskHeader>(inner);
    m_header->init();
    addChild(m_header, 1.f, 1);
    m_separator = GUISeparator::create(kSeparatorImage, inner - 4, false);
    addChild(m_separator, 2.f, 2);
    m_content = std::make_shared<GUITaskContent>(inner);
    m_content->init();
    addChild(m_content, 3.f, 3);
}

// Also puts away the item info and the teleport dialog, which would otherwise outlive the goals
// they were opened from. As buildLayout() starts with this, opening the window closes them too.
void GUITaskWindow::clearLayout() {
    if (m_header) removeChild(m_header, true);
    if (m_separator) removeChild(m_separator, true);
    if (m_content) removeChild(m_content, true);
    m_header.reset();
    m_separator.reset();
    m_content.reset();
    if (auto gui = World::getInstance()->getMainGUI()) gui->hideItemInfo();
    closeModule("teleportDialog");
}

void GUITaskWindow::refresh() {
    setTag(m_currentTaskId);
    updateTitle();
    // The header goes first because its height is needed for the content. With an inner height of
    // 700, spacing 10, a separator of 6 and a header of 400, the content gets 700 - 20 - 6 - 400 =
    // 274; the two spacings are the gaps between the three parts.
    if (m_header) m_header->setTask(m_currentTaskId);
    if (m_content && m_header && m_separator)
        m_content->setTask(m_currentTaskId, getInnerHeight() - 2 * getSpacing() - m_separator->getHeight() -
                                                m_header->getHeight());
    updateLayout();
    // Last, so that the content is filled while the task still carries its new and unseen flags.
    noteTaskSeen();
}

void GUITaskWindow::updateTitle() {
    UserVO* user = windowUser();
    const TaskVO* task = user ? user->findTask(m_currentTaskId) : nullptr;
    World* world = World::getInstance();
    const Task* tpl = task ? world->getTask(m_currentTaskId) : nullptr;
    // The title stays as it was when the player lacks the task or its template or type is unknown.
    // The type is checked for existence alone and does not appear in the text, which reads like
    // "Title [12]" for level 12.
    if (!tpl || !world->getTaskType(tpl->m_fields.getInt(kWindowTaskType))) return;
    setTitle(tpl->m_fields.getString(kWindowTaskTitle) + " [" + std::to_string(tpl->m_fields.getInt(kWindowTaskLevel)) + "]", 1);
}

void GUITaskWindow::noteTaskSeen() {
    UserVO* user = windowUser();
    if (m_currentTaskId == 0 || !user) return;
    const int id = m_currentTaskId;
    // Looks the task up afresh for each step, so no pointer is held across a setter that changes
    // the model.
    auto task = [user, id] { return user->findTask(id); };
    if (!task() || task()->isFinished()) return;
    // A finishable task is marked as finish seen and keeps its new flag; a new task that is not
    // finishable loses that flag. Either one is then marked as viewed, which ends the automatic
    // opening for events.
    if (task()->isFinish() && !task()->isFinishSeen()) user->setTaskFinishSeen(id, true);
    if (task() && task()->isNew() && !task()->isFinish()) user->setTaskNew(id, false);
    if (task() && !task()->isViewed()) user->setTaskViewed(id, true);
}

// Ignores changes to tasks other than the one shown. The parts stay in place: the header renews
// its text without its picture, and the content refreshes instead of being set again.
void GUITaskWindow::refreshTask(int taskId) {
    logCall("refreshTask", arg(taskId));
    if (!isOpen() || m_currentTaskId == 0 || m_currentTaskId != taskId) return;
    Gui::closePopups(Gui::kPopupTaskContent);
    updateTitle();
    if (m_header) m_header->arrange();
    if (m_content) m_content->refresh();
    noteTaskSeen();
}

void GUITaskWindow::refreshGoals() {
    logCall("refreshGoals");
    if (isOpen() && m_content) m_content->refresh();
}

// The content decides what finishing involves; the window is not closed here.
void GUITaskWindow::finishTask() {
    logCall("finishTask");
    if (m_content) m_content->finishTask();
}

void GUITaskWindow::cancelTask() {
    logCall("cancelTask");
    if (!m_content) return;
    // The id is taken from the content, so the task cancelled is the one whose goals are
    // displayed. The window is then closed without waiting for a result.
    ScriptClient::cancelTask(m_content->getTaskId());
    closeModule("taskWindow");
}

void GUITaskWindow::update(float dt) {
    // Runs on every update while the window is closed, so an automatic opening that a fight held
    // back happens after the fight.
    if (!isOpen()) {
        auto gui = World::getInstance()->getMainGUI();
        if (gui && !gui->isInFight()) chooseTask(0);
    }
    RecordableWindow<GUIWindow2>::update(dt);
}

void GUITaskWindow::showTask(int taskId) {
    logCall("showTask", arg(taskId));
    chooseTask(taskId);
}

// With 0 any task may qualify, otherwise just the given one, and it still has to meet one of the
// opening conditions below. At most one window is requested per call. An open window is never
// switched from here, and nothing opens during a fight; that test is repeated because showTask()
// does not go through update().
void GUITaskWindow::chooseTask(int taskId) {
    UserVO* user = windowUser();
    if (!user) return;
    user->pruneEventTasks();
    if (taskId != 0 && taskId == m_currentTaskId) return;
    if (isOpen()) return;
    auto gui = World::getInstance()->getMainGUI();
    if (gui && gui->isInFight()) return;
    World* world = World::getInstance();
    // Translates the device type into the number that the template's platform mask is tested
    // against below.
    const int platform = world->getEnumValue("platform", Platform::getDeviceType());
    for (const auto& [id, task] : user->getTasks()) {
        if (taskId != 0 && id != taskId) continue;
        // A refused task ("notActual") stays in the model until the next sign-in: never again.
        if (task.isFinished() || task.isNotActual()) continue;
        const Task* tpl = world->getTask(id);
        if (!tpl) continue;
        const PropertyBag& fields = tpl->m_fields;
        const auto& events = fields.get<AmfLongMap<int>>(kWindowTaskEventId);
        // A task tied to events can open once one of them is active, as long as it has not been
        // viewed. If none is active, the ordinary finish and new conditions below still apply.
        if (!events.empty() && !task.isViewed()) {
            for (const auto& entry : events) {
                const ActiveEventVO* event = user->getActiveEvents().find(entry.second);
                if (!event) continue;
                const core::Amf& recorded = user->getEventTasksSetting();
                // The setting's member names are task ids written as text, hence the conversion.
                // An id found there has already been opened for its event and is not opened again.
                for (auto it = recorded.membersBegin(); it != recorded.membersEnd(); ++it)
                    if (Utils::textInt(it->first) == id) return;
                openModule("taskWindow", id);
                // Records the opening together with the event's finish time, so that the search
                // above finds this id next time.
                user->setEventTaskSetting(id, event->getFinishTime());
                return;
            }
        }
        if (task.isFinish() && !task.isFinishSeen() && fields.getBool(kWindowTaskAutoOpenFinished)) {
            openModule("taskWindow", id);
            return;
        }
        // The field is a bit mask of platforms: with platform 2, a mask of 6 lets the task open (2
        // & 6 = 2), while a mask of 5 does not (2 & 5 = 0). noteTaskSeen() clears the new flag
        // once the task is shown, which stops a repeat.
        if ((platform & fields.getInt(kWindowTaskAutoOpenNew)) != 0 && !task.isFinish() && !task.isFinishSeen() &&
            task.isNew()) {
            openModule("taskWindow", id);
            return;
        }
    }
}
