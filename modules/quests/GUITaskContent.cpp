/*
 * Fills the task window with the goals, the rewards and the buttons that end or refuse a task.
 * init() makes the fixed parts, setTask() rebuilds the award lists for one task, and refresh()
 * then reads the user model and decides heights and visible buttons. A choice in an award list
 * only re-runs updateFinishAndSell(). Clicks go through onWidgetEvent() to requestFinish(), which
 * either asks a question or lets finishTask() send the choices and close the window. The flags for
 * the clan block, the additional award and the sale carry decisions from one step to the next.
 */
#include "modules/quests/GUITaskContent.h"

#include <algorithm>
#include <cstdint>
#include <list>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUIAwardList.h"
#include "modules/quests/GUITaskGoal.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kWindowBody = "static/data/gui/tilesets/windows/general_";
constexpr PropertyBag::Field kContentTaskTitle = 1;
constexpr PropertyBag::Field kContentTaskOptionalAward = 10;
constexpr PropertyBag::Field kContentTaskCancelable = 12;
constexpr PropertyBag::Field kContentTaskClan = 13;
constexpr PropertyBag::Field kContentTaskAdditionalImpactDescription = 17;
constexpr PropertyBag::Field kContentTaskEventId = 35;

UserVO* contentUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// Shows nothing when there is no main GUI. The World itself must exist.
void contentAlert(const std::string& text, const std::list<GUIAlertButtonWithTag>& buttons) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localizeCopy("Задание"), text, buttons, false, true, nullptr);
}

// The Yes button carries the event id of the action being asked about as its tag, and No carries
// 0.
std::list<GUIAlertButtonWithTag> yesNo(int yesTag) {
    return {GUIAlertButtonWithTag(nullptr, localizeCopy("Да"), "Green", yesTag),
            GUIAlertButtonWithTag(nullptr, localizeCopy("Нет"), "Red", 0)};
}

}  // namespace

GUITaskContent::GUITaskContent(int width) : m_initialWidth(width) {}
GUITaskContent::~GUITaskContent() = default;

// The award lists are not made here, because their number and width depend on the task.
void GUITaskContent::init() {
    GUIFrame::init();
    setWidth(m_initialWidth);
    setPadding(S(20.f), S(4.f), S(20.f), S(4.f));
    if (auto panel = Tileset::create(0, kWindowBody, 8)) {
        for (int piece : {7, 8, 9}) panel->setPiece(piece, std::string(), true);
        panel->rebuild();
        addDecoration(panel);
    }
    m_taskId = 0;
    m_clanBlocked = m_sellRequested = m_additionalAvailable = false;
    const int inner = getInnerWidth();

    m_buttons = GUIFrame::create();
    // Each row points at the member that is to own its button, so a single loop can create the
    // buttons and fill the members. The table is needed only during init().
    struct ButtonRow {
        std::shared_ptr<GUIFrameButton>* button;
        const char* caption;
        const char* style;
        int eventId;
        const char* name;
        bool greyed;
    };
    const ButtonRow rows[] = {{&m_continueButton, "Продолжить", "Green", 0, "buttonTaskContinue", false},
                              {&m_refuseButton, "Отказаться от задания", "Red", kRefuseEventId, "buttonTaskCancel", false},
                              {&m_sellButton, "Продать награду за", "Yellow", kSellEventId, "buttonTaskSellRewards", false},
                              {&m_finishButton, "Забрать награду", "Green", kFinishEventId, "buttonTaskFinish", true},
                              {&m_eventButton, "Всё о событии", "Green", 0, "buttonTaskEvent", true}};
    for (const ButtonRow& row : rows) {
        auto button = GUIFrameButton::createWithText(localizeCopy(row.caption), row.style);
        button->setName(row.name);
        // Buttons start hidden; refresh() and updateFinishAndSell() show the ones that fit the
        // task.
        button->setVisible(false);
        if (row.greyed) button->setStateTinting(true);
        *row.button = button;
        m_buttons->addChild(button, 0.f, 0);
    }
    m_continueButton->setAction([] { closeModule("taskWindow"); });
    // This button is taken out of the row's layout and held at the right edge, so its place does
    // not depend on which other buttons are visible.
    m_continueButton->setLayoutIgnored(true);
    m_continueButton->setPosition(getWidth() - getPaddingRight() - getPaddingLeft(), 0, kAlignRight | kAlignBottom);
    m_refuseButton->setTarget(this, kRefuseEventId);
    m_sellButton->setTarget(this, kSellEventId);
    m_finishButton->setTarget(this, kFinishEventId);
    // Its id is 0, which identifies nothing, so onWidgetEvent() recognises this button by
    // comparing the sender.
    m_eventButton->setTarget(this, 0);
    // The row takes its height from a finished button, so this has to follow the loop that creates
    // them.
    m_buttons->setSize(inner, m_finishButton->getHeight());
    m_buttons->setLayout(kLayoutHorizontal, S(20.f));
    addChild(m_buttons, 0.f, 0);

    m_awardsFrame = GUIFrame::create(inner, 0);
    m_awardsFrame->setAutoHeight(true);
    m_awardsFrame->setLayout(kLayoutHorizontal, S(8.f));
    addChild(m_awardsFrame, 0.f, 0);

    m_goals = std::make_shared<GUITaskGoalsContainer>(inner);
    m_goals->init();
    addChild(m_goals, 0.f, 0);

    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
}

// A height of 0 lets the content grow with its parts. Any other value fixes the height, pins the
// buttons near the bottom outside the layout, and makes refresh() give the goals the space that is
// left. If the task has no template, the goals are set but there are no award lists and no
// refresh.
void GUITaskContent::setTask(int taskId, int height) {
    clear();
    if (height != 0) {
        setAutoHeight(false);
        setHeight(height);
        m_buttons->setLayoutIgnored(true);
        m_buttons->setPosition(getInnerWidth() / 2, S(10.f), kAlignCenterX | kAlignBottom);
    } else {
        setAutoHeight(true);
        m_buttons->setLayoutIgnored(false);
    }
    m_taskId = taskId;
    m_goals->setTask(taskId);
    const Task* tpl = World::getInstance()->getTask(taskId);
    if (!tpl) return;
    const int inner = m_awardsFrame->getInnerWidth();
    // A non-empty description of the additional impact is what marks a task as having a second
    // reward; otherwise a single untitled list takes the whole width.
    if (!tpl->m_fields.getString(kContentTaskAdditionalImpactDescription).empty()) {
        // Each list gives up half of the S(8) gap between them. Taking S() as one to one, an inner
        // width of 600 gives 296 + 8 + 296 = 600.
        m_mainAwards = std::make_shared<GUIAwardList>(inner / 2 - S(4.f), localizeCopy("Основная награда") + ":");
        m_mainAwards->init();
        m_mainAwards->setTarget(this, kMainAwardEventId);
        m_additionalAwards =
            std::make_shared<GUIAwardList>(inner / 2 - S(4.f), localizeCopy("Дополнительная награда") + ":");
        m_additionalAwards->init();
        m_additionalAwards->setTarget(this, kAdditionalAwardEventId);
        m_additionalAwards->setVisible(false);
        // Equal orders keep the order added: the main list on the left.
        m_awardsFrame->addChild(m_mainAwards, 2.f, 0);
        m_awardsFrame->addChild(m_additionalAwards, 1.f, 0);
    } else {
        m_mainAwards = std::make_shared<GUIAwardList>(inner, std::string());
        m_mainAwards->init();
        m_mainAwards->setTarget(this, kMainAwardEventId);
        m_awardsFrame->addChild(m_mainAwards, 0.f, 0);
    }
    // The refresh comes last because it fills the lists created above.
    refresh();
}

// The pointers are reset along with the removed children, since refresh() tells one reward from
// two by testing them; a leftover second list would be taken for part of the next task. The task
// id stays until setTask() replaces it.
void GUITaskContent::clear() {
    m_clanBlocked = m_sellRequested = m_additionalAvailable = false;
    m_goals->clear();
    m_awardsFrame->removeAllChildren(true);
    m_mainAwards.reset();
    m_additionalAwards.reset();
}

// Changes nothing when the user does not have the task. The goal rows are refreshed first, because
// areAllGoalsDone() is read after them and feeds both the award lists and the buttons.
void GUITaskContent::refresh() {
    UserVO* user = contentUser();
    const TaskVO* task = user ? user->findTask(m_taskId) : nullptr;
    if (!task) return;
    for (int i = 0; i < m_goals->getItemCount(); ++i)
        if (auto row = std::dynamic_pointer_cast<GUITaskGoal>(m_goals->getItemAt(i))) row->refresh();
    m_goals->relayout();
    const bool allDone = m_goals->areAllGoalsDone();
    const Task* tpl = World::getInstance()->getTask(m_taskId);
    if (!tpl) return;
    const PropertyBag& fields = tpl->m_fields;
    // A clan task is blocked for a player without a clan and for a member who is not the leader.
    // The finish button stays usable, so that a click can explain the reason.
    m_clanBlocked = fields.getBool(kContentTaskClan) && (user->getClanId() == 0 || !user->isClanLeader());
    const bool finish = task->isFinish();
    const int minHeight = S(static_cast<float>(kMinAwardHeight));

    // Both lists are filled and laid out, then fixed to one common height so that they line up.
    // Heights of 80 and 120 with a minimum of 100 give 120; heights of 80 and 60 give 100.
    if (m_mainAwards && m_additionalAwards) {
        // A task may be finishable before all its goals are done, so the additional reward needs
        // both conditions.
        m_additionalAvailable = finish && allDone;
        m_mainAwards->setTask(m_taskId, false, finish, m_additionalAvailable);
        m_mainAwards->updateLayout();
        int h = std::max(0, m_mainAwards->getHeight());
        m_mainAwards->setAutoHeight(false);
        // Hidden before its fill; the isVisible() checks further down decide whether this list's
        // price and choice count.
        m_additionalAwards->setVisible(false);
        m_additionalAwards->setTask(m_taskId, true, m_additionalAvailable, m_additionalAvailable);
        m_additionalAwards->updateLayout();
        h = std::max(h, m_additionalAwards->getHeight());
        m_additionalAwards->setAutoHeight(false);
        h = std::max(h, minHeight);
        m_mainAwards->setHeight(h);
        m_mainAwards->updateLayout();
        // The bag icon is placed after the final height is set and laid out, as is done for the
        // single list below.
        m_mainAwards->placeBagIcon();
        m_additionalAwards->setHeight(h);
        m_additionalAwards->updateLayout();
    } else if (m_mainAwards) {
        m_mainAwards->setTask(m_taskId, false, finish, true);
        m_mainAwards->updateLayout();
        m_mainAwards->setAutoHeight(false);
        // A single list is only raised to the minimum; a taller one keeps its height.
        if (m_mainAwards->getHeight() < minHeight) {
            m_mainAwards->setHeight(minHeight);
            m_mainAwards->updateLayout();
            m_mainAwards->placeBagIcon();
        }
    }
    m_awardsFrame->updateLayout();

    for (const auto& button : {m_continueButton, m_refuseButton, m_sellButton, m_finishButton, m_eventButton})
        button->setVisible(false);
    const bool cancelable = fields.getBool(kContentTaskCancelable);
    // A finishable task shows the finish button, plus refusal if it can be cancelled. If it
    // cannot, the continue button appears only when goals remain or the clan rule blocks
    // finishing, as a way out of the window. An unfinished task shows continue, plus refusal if
    // allowed.
    if (finish) {
        m_finishButton->setVisible(true);
        if (cancelable)
            m_refuseButton->setVisible(true);
        else if (!allDone || m_clanBlocked)
            m_continueButton->setVisible(true);
    } else {
        m_continueButton->setVisible(true);
        if (cancelable) m_refuseButton->setVisible(true);
    }
    if (!fields.get<AmfLongMap<int>>(kContentTaskEventId).empty()) m_eventButton->setVisible(true);

    // With a fixed height the goals get the rest, so the awards must have been laid out already.
    // An inner height of 500, buttons of 50, awards of 120, paddings of 4 and 4 and a spacing of 4
    // leave 318; a negative rest becomes 0.
    if (!isAutoHeight())
        m_goals->setHeight(std::max(0, getInnerHeight() - m_finishButton->getHeight() - m_awardsFrame->getHeight() -
                                           getPaddingTop() - getPaddingBottom() - getSpacing()));
    // Comes last, since it reads the finish button's visibility and the filled award lists set
    // above.
    updateFinishAndSell();
}

void GUITaskContent::updateFinishAndSell() {
    // A list is pending when it offers a choice and none has been made; a chosen template id of 0
    // means none.
    auto pending = [](const std::shared_ptr<GUIAwardList>& list) {
        return list && list->hasChoice() && list->getChosenItemTplId() == 0;
    };
    // Finishing waits for the main choice, and for the additional choice only when that reward can
    // really be taken.
    const bool enabled = m_finishButton->isVisible() && !pending(m_mainAwards) &&
                         !(m_additionalAvailable && pending(m_additionalAwards));
    m_finishButton->setInteractive(enabled);

    int price = 0;
    if (enabled && !m_clanBlocked && m_mainAwards && m_mainAwards->isVisible()) {
        price = m_mainAwards->getSellPrice();
        // The sum is made in 64 bits and then held to the range of int: 2,000,000,000 +
        // 500,000,000 would overflow a 32-bit int if added directly.
        if (m_additionalAwards && m_additionalAwards->isVisible())
            price = Utils::clampedInteger<int>(std::int64_t{price} + m_additionalAwards->getSellPrice());
    }
    const Task* tpl = World::getInstance()->getTask(m_taskId);
    // The price stays 0 while a choice is pending or the clan rule blocks the task, so the sell
    // button is hidden then. It also needs a template that makes the reward optional.
    if (price > 0 && tpl && tpl->m_fields.getBool(kContentTaskOptionalAward)) {
        // The caption and figure are built anew on each call, because the price can change with
        // the chosen reward.
        auto frame = GUIFrame::createAutoSized();
        frame->setLayout(kLayoutHorizontal, S(4.f));
        frame->setPadding(S(4.f), 0, S(12.f), 0);
        // The light yellow face carries dark captions: the gradient words are drawn in "title", and
        // the light figures stand on their own plate.
        auto caption =
            GUILabel::create(localizeCopy("Продать награду за"), Gui::getSmallGradientFontPath(), 0, 0, false);
        caption->setColor(Gui::getNamedColor("title"));
        frame->addChild(caption, 0.f, 0);
        auto money = GUIMoney::create(true, false, nullptr);
        money->setMoney(price, true);
        money->addPlate();
        frame->addChild(money, 0.f, 0);
        m_sellButton->setContent(frame, "Yellow");
        m_sellButton->setVisible(true);
    } else {
        m_sellButton->setVisible(false);
    }
    // Laid out again because buttons may have appeared, vanished or changed width.
    m_buttons->updateLayout();
}

void GUITaskContent::showClanAlert() {
    contentAlert(localizeCopy("Это клановое задание, Вы должны быть лидером клана для его завершения."), {});
}

void GUITaskContent::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Only clicks are handled here; other codes go to the base class, and clicks are not passed
    // on.
    if (code != kUiClicked) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    // The sender is tested before the ids, as this button's id says nothing about it.
    if (sender == m_eventButton.get()) {
        auto frame = std::make_shared<GUIEventTaskFrame>(m_taskId);
        frame->init();
        auto gui = World::getInstance()->getMainGUI();
        if (!gui) return;
        PopupRequest request(Gui::kPopupTaskContent, frame, m_eventButton);
        request.preferredSides = {3};
        if (auto info = std::dynamic_pointer_cast<GUIFrame>(gui->findChildByName("itemInfoWindow", false, false)))
            request.extraHitWidgets.push_back(info);
        gui->showPopup(request);
    } else if (eventId == kSellEventId) {
        // The block is checked before the sale flag changes, so a rejected click leaves the
        // earlier request as it was.
        if (m_clanBlocked) return showClanAlert();
        m_sellRequested = true;
        requestFinish();
    } else if (eventId == kMainAwardEventId || eventId == kAdditionalAwardEventId) {
        // A new choice affects only the finish and sell buttons, so the goals and lists are not
        // refreshed.
        updateFinishAndSell();
    } else if (eventId == kFinishEventId) {
        if (m_clanBlocked) return showClanAlert();
        // Clears a sale asked for by an earlier sell click, such as one that stopped at the
        // question in requestFinish(); otherwise taking the reward could be sent as a sale.
        m_sellRequested = false;
        requestFinish();
    } else if (eventId == kRefuseEventId) {
        if (const Task* tpl = World::getInstance()->getTask(m_taskId))
            contentAlert(formatString(localizeCopy("Вы уверены, что хотите отказаться от задания %s?"),
                                      tpl->m_fields.getString(kContentTaskTitle)),
                         yesNo(kRefuseEventId));
    }
}

// Shared by the finish and sell clicks. When the additional reward is in view but not yet earned,
// it shows a question and returns, so nothing is sent on this path.
void GUITaskContent::requestFinish() {
    if (m_additionalAwards && m_additionalAwards->isVisible() && !m_additionalAvailable) {
        contentAlert(localizeCopy("Вы уверены, что хотите завершить задание не забрав дополнительную награду?"),
                     yesNo(kFinishEventId));
        return;
    }
    finishTask();
}

// A sale is sent only if the template allows it, the sell button is still visible and the last
// request was a sell click. A missing or hidden list contributes an id of 0, so a choice the
// player cannot see is not sent. The window closes right after the call.
void GUITaskContent::finishTask() {
    const Task* tpl = World::getInstance()->getTask(m_taskId);
    const bool sell = tpl && tpl->m_fields.getBool(kContentTaskOptionalAward) && m_sellButton->isVisible() && m_sellRequested;
    const int awardId = m_mainAwards && m_mainAwards->isVisible() ? m_mainAwards->getChosenItemTplId() : 0;
    const int additionalId =
        m_additionalAwards && m_additionalAwards->isVisible() ? m_additionalAwards->getChosenItemTplId() : 0;
    ScriptClient::finishTask(m_taskId, awardId, additionalId, sell);
    closeModule("taskWindow");
}
