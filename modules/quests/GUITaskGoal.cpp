/*
 * Shows a task's goals as a capped-height list of rows, each with its text, state and the controls
 * the goal allows. The list's setTask looks up the task through the current user, sorts its goals
 * and builds one row per goal. Each row's refresh reads the live goal and its template, fills the
 * action row, then measures the visible controls so the text takes the width left over. Rows hold
 * a goal id and look the goal up again on each refresh and click. Clicks become follow changes,
 * purchase calls, alerts, a web page or the teleport dialog. The done label's visibility doubles
 * as the row's done state, which the list reads to tell whether the whole task is complete.
 */
#include "modules/quests/GUITaskGoal.h"

#include <algorithm>
#include <list>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TaskGoalOrder.h"
#include "records/AreaLink.h"
#include "records/Settings.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kEyeOff = "static/data/gui/quests/eye1.png";
const char* const kEyeOn = "static/data/gui/quests/eye2.png";
const char* const kCheckIcon = "static/data/gui/icons/checkBigIcon.png";
const char* const kGoalPanel = "static/data/gui/panels/panel10";
const char* const kRateIcon = "static/data/gui/iteminfo/buttons/buton_best.png";
const char* const kBagIcon = "static/data/gui/icons/openbagIcon.png";
const char* const kBankIcon = "static/data/gui/icons/openbankIcon.png";
const char* const kTeleportIcon = "static/data/gui/icons/teleportIcon.png";
const char* const kParamSeparators = "{},";

// Fields are read from a record's PropertyBag by number, so these must match the record layout. A
// wrong number still compiles and simply reads another field.
constexpr PropertyBag::Field kGoalAreaMapPosX = 17;
constexpr PropertyBag::Field kGoalAreaMapPosY = 18;
constexpr PropertyBag::Field kGoalAreaTitle = 25;
constexpr PropertyBag::Field kGoalSocnetTitle = 1;
constexpr PropertyBag::Field kGoalSocnetSmallPicture = 3;
constexpr PropertyBag::Field kGoalSocnetGroupUrl = 5;
constexpr PropertyBag::Field kGoalSettingsIosRateGame = 54;
// The same tag serves the action row's bank button and the bank button in the "not enough money"
// alert, so both ask for the same action.
constexpr int kGoalBankTag = MainGUI::kOpenBankTag;
// Unscaled units. It has to go through S() before being compared with a widget's height.
constexpr int kMinRowHeight = 128;

// Null while there is no World. Callers treat that like a missing goal and do nothing, so rows can
// be refreshed or clicked without a user.
UserVO* goalUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<MainGUI> goalGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

// The key includes its colon, as in "action:" or "code:". Braces and commas separate the entries,
// so "{action:bindSocnet,code:abc}" is read as two keys. Trimming matters because the action is
// then compared by exact, case-sensitive equality.
std::string paramValue(const std::string& params, const char* key) {
    std::string value = getCommandLineValue(params, key, kParamSeparators);
    return Utils::trim(value);
}

// Needs a live World, which it does not check. The caller in refresh has already found its goal
// through the World's user by then.
bool isRealMoney(int moneyType) {
    return moneyType == World::getInstance()->getEnumValue("moneyType", "real");
}

// Title and text are localized here, so pass them raw. Button captions are not, so callers
// localize those themselves. Without a main GUI the alert is dropped.
void showGoalAlert(const std::string& title, const std::string& text, const std::list<GUIAlertButtonWithTag>& buttons) {
    if (auto gui = goalGui()) gui->showAlert(localizeCopy(title), localizeCopy(text), buttons, false, true, nullptr);
}

/// Vertical centre of a widget inside a parent of that height.
int centredY(int parentHeight) { return parentHeight / 2; }

}  // namespace

// ---- the action row ---------------------------------------------------------------------------------

GUITaskGoalAdditionalInfo::GUITaskGoalAdditionalInfo() = default;
GUITaskGoalAdditionalInfo::~GUITaskGoalAdditionalInfo() = default;

// Both dimensions follow the buttons, which lets the goal row read this frame's width and reserve
// exactly that much beside its text.
void GUITaskGoalAdditionalInfo::init() {
    GUIFrame::init();
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
}

// Must run before setGoal when the row is reused: setGoal appends buttons without removing earlier
// ones, so a second refresh would otherwise show each button twice. It also zeroes the target area
// and drops the reference to the old teleport button.
void GUITaskGoalAdditionalInfo::forget() {
    m_goalId = 0;
    m_targetAreaId = 0;
    m_socnetCode.clear();
    m_rate = false;
    m_teleportButton.reset();
    removeAllChildren(true);
}

// Adds at most one button for the action named in the goal's parameters, then possibly a teleport
// button. An unknown goal or action adds no action button, and the caller hides the row if it ends
// up with no children.
void GUITaskGoalAdditionalInfo::setGoal(int goalId) {
    m_goalId = goalId;
    m_socnetCode.clear();
    m_rate = false;
    World* world = World::getInstance();
    const TaskGoal* tpl = world->getTaskGoal(goalId);
    if (!tpl) return;
    const PropertyBag& fields = tpl->m_fields;
    const std::string params = fields.getString(TaskGoalFields::kAdditionalParams);
    const std::string action = paramValue(params, "action:");
    if (action == "ratethegame") {
        auto frame = GUIFrame::create();
        frame->setAutoWidth(true);
        frame->setAutoHeight(true);
        frame->setLayout(kLayoutHorizontal, S(8.f));
        frame->addChild(GUISpriteButton::create(kRateIcon), 0.f, 0);
        auto label = GUILabel::create(localizeCopy("Оценить игру"), Gui::getNormalFontPath(), 0, 0, false);
        label->setColor(Gui::getNamedColor("title"));
        frame->addChild(label, 0.f, 0);
        auto button = GUIFrameButton::createWithWidget(frame, "Green");
        // The click returns to this object, which sends the same purchase call as the buy button.
        // m_rate lets the goal row suppress its own buy and skip buttons and the second text line.
        button->setTarget(this, kRateEventId);
        addChild(button, 0.f, 0);
        m_rate = true;
    } else if (action == "openbag") {
        auto button = GUISpriteButton::create(kBagIcon);
        button->setAction([] {
            // The main GUI is looked up on click rather than captured, and the bag opens only if
            // the module access check passes.
            auto gui = goalGui();
            if (gui && gui->checkModuleAccess("bag", localizeCopy("Рюкзак"), 0)) openModule("bag", EventParams());
        });
        button->setAltText(localizeCopy("Сумка"), true);
        addChild(button, 0.f, 0);
    } else if (action == "openbank") {
        auto button = GUISpriteButton::create(kBankIcon);
        // Unlike the rate and socnet buttons, this one reports straight to the main GUI with the
        // bank tag and never reaches this class's onWidgetEvent.
        button->setTarget(goalGui().get(), kGoalBankTag);
        button->setAltText(localizeCopy("Банк"), true);
        addChild(button, 0.f, 0);
    } else if (action == "bindSocnet") {
        // The code is kept in a member because the click handler looks the network up again. A
        // code with no matching record leaves the row without this button.
        m_socnetCode = paramValue(params, "code:");
        if (const Socnet* net = world->getSocnet(m_socnetCode)) {
            auto frame = GUIFrame::create();
            auto picture = GUILazySprite::create(net->m_fields.getString(kGoalSocnetSmallPicture), 0.f);
            // Picture and label opt out of the layout and are placed by hand, both centred at 32
            // units in a 64-unit-high frame.
            picture->setLayoutIgnored(true);
            picture->setPosition(S(8.f), S(32.f), kAlignLeft | kAlignCenterY);
            frame->addChild(picture, 0.f, 0);
            auto label = GUILabel::create(localizeCopy("Авторизоваться"), Gui::getNormalFontPath(), 0, 0, false);
            label->setColor(Gui::getNamedColor("standart"));
            label->setLayoutIgnored(true);
            label->setPosition(S(80.f), S(32.f), kAlignLeft | kAlignCenterY);
            frame->addChild(label, 0.f, 0);
            // With its children ignored by the layout, the frame needs an explicit size: the label
            // starts at 80 and gets an 8-unit right margin. At scale 1, a label 150 wide gives a
            // frame of 238 by 64.
            frame->setSize(S(80.f) + S(8.f) + label->getWidth(), S(64.f));
            auto button = GUIFrameButton::createWithWidget(frame, "Green");
            button->setTarget(this, kSocnetEventId);
            addChild(button, 0.f, 0);
        }
    }

    // This blocks only the teleport button. An action button added above stays.
    if (fields.getBool(TaskGoalFields::kNoTeleport) || fields.getBool(TaskGoalFields::kNotAvailableMobile)) return;
    m_targetAreaId = 0;
    UserVO* user = goalUser();
    if (!user) return;
    const int target = fields.getInt(TaskGoalFields::kAreaId);
    std::list<int> path;
    // A positive result from the cost search makes the goal's own area the destination. Otherwise
    // the second search supplies a path, and the loop settles for an area along it.
    if (world->findAreaPathByCost(user->getAreaId(), target, user->getKind(), path) > 0) {
        m_targetAreaId = target;
    } else {
        path.clear();
        world->findAreaPathByAgilAmount(user->getAreaId(), target, user->getKind(), path);
        for (int linkId : path) {
            const AreaLink* link = world->getAreaLink(linkId);
            const Area* area = link ? world->getArea(link->getToId()) : nullptr;
            // Takes the first area on the path whose two map coordinates are both non-zero. If the
            // path leads through areas at (0, 0), (120, 0) and (120, 80), the first two are passed
            // over and the third is chosen. Links or areas that cannot be found are skipped.
            if (area && area->m_fields.getDouble(kGoalAreaMapPosX) != 0 && area->m_fields.getDouble(kGoalAreaMapPosY) != 0) {
                m_targetAreaId = link->getToId();
                break;
            }
        }
    }
    // Zero means no destination was found, so no teleport button is offered.
    if (m_targetAreaId == 0) return;
    m_teleportButton = GUISpriteButton::create(kTeleportIcon);
    m_teleportButton->setTarget(this, kTeleportEventId);
    m_teleportButton->setAltText(localizeCopy("Переместиться"), true);
    addChild(m_teleportButton, 0.f, 0);
}

void GUITaskGoalAdditionalInfo::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Everything except a click goes to the base class, so the branches below see clicks alone.
    if (code != kUiClicked) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    World* world = World::getInstance();
    if (eventId == kRateEventId) {
        // The platform's rate-the-game hook does nothing on the desktop.
        (void)world->getSettings().m_fields.getString(kGoalSettingsIosRateGame);
        ScriptClient::buyTaskGoal(m_goalId);
    } else if (eventId == kSocnetEventId) {
        if (const Socnet* net = world->getSocnet(m_socnetCode))
            MainGUI::openUrl(goalGui(), net->m_fields.getString(kGoalSocnetTitle),
                             net->m_fields.getString(kGoalSocnetGroupUrl), true, true);
    } else if (eventId == kTeleportEventId) {
        if (!world->getTaskGoal(m_goalId)) return;
        UserVO* user = goalUser();
        // Compared at click time, since the user may have moved after the row was built. Being
        // there already gives a message instead of the dialog.
        if (user && user->getAreaId() == m_targetAreaId) {
            showGoalAlert("Сообщение", "Вы уже находитесь в нужном месте",
                          {GUIAlertButtonWithTag(nullptr, localizeCopy("Закрыть"), "Green", 0)});
            return;
        }
        auto dialog = std::make_shared<GUITeleportDialog>();
        dialog->init();
        // The destination is the area chosen in setGoal, which may be a stop on the way rather
        // than the goal's own area.
        dialog->open(m_targetAreaId, 0, PropertyBag(), true, false);
        if (auto gui = goalGui()) gui->showPopup(PopupRequest(Gui::kPopupTaskGoalInfo, dialog, m_teleportButton));
    }
}

// ---- a goal row --------------------------------------------------------------------------------------

GUITaskGoal::GUITaskGoal(int width) : m_initialWidth(width) {}
GUITaskGoal::~GUITaskGoal() = default;

// Creates every control once and hides the optional ones; refresh later only changes, shows and
// places them. Call it before setGoalId, because it resets the goal id to 0.
void GUITaskGoal::init() {
    GUIFrame::init();
    setSize(m_initialWidth, S(80.f));
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);

    m_followButton = GUISpriteButton::create(kEyeOff);
    m_followButton->setTarget(this, kFollowEventId);
    m_followButton->setLayoutIgnored(true);
    m_followButton->setVisible(false);
    // The left padding leaves room for the eye button, which refresh places 12 units from the
    // edge: 12 before it, its own width, and about 12 after it before the text starts.
    setPadding(S(24.f) + m_followButton->getWidth(), S(6.f), S(16.f), S(6.f));
    m_goalId = 0;

    const int textWidth = std::max(0, getWidth() - getPaddingLeft() - getPaddingRight());
    m_secondLabel = GUILabel::create(std::string(), Gui::getNormalFontPath(), textWidth, 0, false);
    m_secondLabel->setColor(Gui::getNamedColor("standart"));
    // Both labels send the follow event, so tapping the text works like tapping the eye. refresh
    // makes them interactive only while the eye is visible.
    m_secondLabel->setTarget(this, kFollowEventId);
    addChild(m_secondLabel, 0.f, 0);
    m_mainLabel = GUILabel::create(std::string(), Gui::getNormalFontPath(), textWidth, 0, false);
    m_mainLabel->setColor(Gui::getNamedColor("standart"));
    m_mainLabel->setTarget(this, kFollowEventId);
    addChild(m_mainLabel, 0.f, 0);
    addChild(m_followButton, 0.f, 0);

    m_doneLabel = GUILabel::create(localizeCopy("Выполнена"), Gui::getNormalFontPath(), 0, 0, false);
    m_doneLabel->setColor(Gui::getNamedColor("green"));
    m_doneLabel->setVisible(false);
    // The qualified call picks the cocos2d base method instead of the frame's own addChild with
    // its layout arguments. The done label, done icon and optional label are added this way and
    // positioned by hand in refresh.
    cocos2d::CCNode::addChild(m_doneLabel, 0);
    m_doneIcon = GUISprite::create(std::string(kCheckIcon));
    m_doneIcon->setVisible(false);
    cocos2d::CCNode::addChild(m_doneIcon, 0);

    m_buyButton = GUIFrameButton::create();
    // Buy and skip share event id 0, so onWidgetEvent tells them apart by comparing the sender
    // pointer.
    m_buyButton->setTarget(this, 0);
    m_buyButton->setVisible(false);
    m_buyButton->setLayoutIgnored(true);
    addChild(m_buyButton, 0.f, 0);
    m_skipButton = GUIFrameButton::createWithText(localizeCopy("Пропустить"), "Green");
    m_skipButton->setTarget(this, 0);
    m_skipButton->setVisible(false);
    m_skipButton->setLayoutIgnored(true);
    addChild(m_skipButton, 0.f, 0);
    m_actionRow = std::make_shared<GUITaskGoalAdditionalInfo>();
    m_actionRow->init();
    m_actionRow->setVisible(false);
    m_actionRow->setLayoutIgnored(true);
    addChild(m_actionRow, 0.f, 0);

    m_optionalLabel = GUILabel::create(localizeCopy("Дополнительная"), Gui::getNormalFontPath(), 0, 0, false);
    m_optionalLabel->setColor(cocos2d::ccColor3B{51, 51, 51});
    m_optionalLabel->setVisible(false);
    cocos2d::CCNode::addChild(m_optionalLabel, 0);
}

// Reads the state off the done label, so the answer is as fresh as the last refresh. Changing when
// that label is shown also changes areAllGoalsDone.
bool GUITaskGoal::isDone() const { return m_doneLabel && m_doneLabel->isVisible(); }

// Works in a fixed order: reset, look up, choose the visible controls while subtracting their
// widths from the text width, set the texts, lay out, then place the controls. Placement comes
// last because it needs the final row height.
void GUITaskGoal::refresh() {
    setName("task_goal_" + std::to_string(m_goalId));
    m_mainLabel->setText(std::string());
    m_secondLabel->setText(std::string());
    m_actionRow->forget();
    // An earlier refresh may have pinned the height to the minimum. Without this, longer text
    // could no longer stretch the row.
    setAutoHeight(true);

    UserVO* user = goalUser();
    const GoalVO* goal = user ? user->findTaskGoal(m_goalId) : nullptr;
    const TaskGoal* tpl = goal ? goal->getTemplate() : nullptr;
    const TaskVO* task = tpl ? user->findTask(tpl->m_fields.getInt(TaskGoalFields::kTaskId)) : nullptr;
    // Goal, template and task must all be found. A newly created row that stops here stays blank
    // and counts as not done, because init hid the done label.
    if (!task) return;
    const PropertyBag& fields = tpl->m_fields;
    World* world = World::getInstance();

    // The width left for text. Each visible control on the right takes its own width plus an
    // 8-unit gap out of it.
    int w = getInnerWidth();
    std::string mainText = fields.getString(TaskGoalFields::kDescription);
    const int counterHint = fields.getInt(TaskGoalFields::kCounterHint);
    // A non-zero counter hint is the required count. With a count of 3 and a hint value of 10, the
    // text becomes "description (hint: 3/10)".
    if (counterHint != 0)
        mainText = formatString("%s (%s: %ld/%ld)", mainText, fields.getString(TaskGoalFields::kHint),
                                static_cast<long>(goal->getCount()), static_cast<long>(counterHint));
    const bool notMobile = fields.getBool(TaskGoalFields::kNotAvailableMobile);
    std::string secondText;
    // The notice about mobile devices takes the place of the area title, but only until the goal
    // is reached; after that the title is shown again.
    if (notMobile && !goal->isReached()) {
        secondText = localizeCopy(
            "Цель не доступна на мобильных устройствах. Вы можете выполнить цель в браузерной версии игры, "
            "или нажать кнопку \"Пропустить\"");
    } else if (const Area* area = world->getArea(fields.getInt(TaskGoalFields::kAreaId))) {
        secondText = area->m_fields.getString(kGoalAreaTitle);
    }
    // Drops the background of the previous refresh, since each branch below adds its own and they
    // would otherwise pile up.
    removeDecoration(0);

    if (goal->isReached()) {
        m_mainLabel->setColor(Gui::getNamedColor("green"));
        m_doneLabel->setVisible(true);
        m_doneIcon->setVisible(true);
        // The controls of an unfinished goal are hidden explicitly, because the row may have shown
        // them before the goal was reached.
        for (GUIWidget* hidden : std::initializer_list<GUIWidget*>{m_followButton.get(), m_buyButton.get(),
                                                                   m_skipButton.get(), m_actionRow.get(),
                                                                   m_optionalLabel.get()})
            hidden->setVisible(false);
        if (auto tiles = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) addDecoration(tiles);
        w -= S(8.f) + m_doneLabel->getWidth();
    } else {
        const bool optional = fields.getBool(TaskGoalFields::kOptional);
        m_mainLabel->setColor(optional ? cocos2d::ccColor3B{51, 51, 51} : Gui::getNamedColor("brown"));
        m_doneLabel->setVisible(false);
        m_doneIcon->setVisible(false);

        // A goal can be followed only if its template has highlights and it can be done on mobile.
        const bool followable = !fields.getString(TaskGoalFields::kHilights).empty() && !notMobile;
        m_followButton->setVisible(followable);
        if (followable) {
            // A task stores a single followed goal id, so among its rows at most one shows the
            // open eye.
            const bool followed = task->getFollowedGoalId() == m_goalId;
            m_followButton->load(followed ? kEyeOn : kEyeOff, 0.f);
            m_followButton->setAltText(localizeCopy(followed ? "Выключить слежение" : "Включить слежение"), true);
            m_followButton->setName(followed ? "button_task_unfollow_" + std::to_string(m_goalId)
                                             : "button_task_follow" + std::to_string(m_goalId));
        }

        m_actionRow->setGoal(m_goalId);
        const bool hasActions = m_actionRow->getChildCount() > 0;
        m_actionRow->setVisible(hasActions);
        if (hasActions) {
            // The auto-sized action row has just received new buttons, so it is laid out before
            // its width is read on the next line.
            m_actionRow->updateLayout();
            w -= S(8.f) + m_actionRow->getWidth();
        }
        const bool rate = m_actionRow->hasRateButton();
        const int price = fields.getInt(TaskGoalFields::kPrice);
        const int moneyType = fields.getInt(TaskGoalFields::kMoneyType);
        m_buyButton->setVisible(false);
        m_skipButton->setVisible(false);
        // Skip takes precedence over buy, so the two are never visible together. A rate button
        // rules out both, and buy also needs a non-zero price and money type.
        if (notMobile && !rate) {
            m_skipButton->setVisible(true);
            w -= S(8.f) + m_skipButton->getWidth();
        } else if (price != 0 && moneyType != 0 && !rate) {
            m_buyButton->setPriceContent("Green", localizeCopy("Выполнить за"), true, price, isRealMoney(moneyType));
            m_buyButton->setVisible(true);
            w -= S(8.f) + m_buyButton->getWidth();
        }
        m_optionalLabel->setVisible(optional);
        if (optional) w -= S(8.f) + m_optionalLabel->getWidth();
        if (auto tiles = Tileset::create(0, kGoalPanel, 8)) addDecoration(tiles);
    }

    // Wide controls in a narrow row can take more than there is, so this keeps a negative width
    // from reaching the labels.
    w = std::max(0, w);
    m_mainLabel->setText(mainText, w, 0, false);
    if (!m_actionRow->hasRateButton()) m_secondLabel->setText(secondText, w, 0, false);
    updateLayout();
    // Short rows are raised to the minimum height. Auto height has to go off first so the layout
    // does not shrink the row again, and the second updateLayout centres the labels in the new
    // height.
    if (getHeight() < S(static_cast<float>(kMinRowHeight))) {
        setAutoHeight(false);
        setHeight(S(static_cast<float>(kMinRowHeight)));
        updateLayout();
    }

    const int middle = centredY(getHeight());
    // A cursor moving left from 12 units inside the right edge. At scale 1, in a row 600 wide with
    // a 100-wide skip button and a 64-wide action row, skip ends at 588, the action row ends at
    // 480, and the optional label would end at 408. Hidden controls take no space, matching the
    // widths subtracted above.
    int u = getWidth() - S(12.f);
    for (GUIWidget* control : std::initializer_list<GUIWidget*>{m_skipButton.get(), m_buyButton.get(), m_actionRow.get()}) {
        if (!control->isVisible()) continue;
        control->setPosition(u, middle, kAlignRight | kAlignCenterY);
        u -= S(8.f) + control->getWidth();
    }
    if (m_optionalLabel->isVisible()) m_optionalLabel->setPosition(u, middle, kAlignRight | kAlignCenterY);

    const bool followShown = m_followButton->isVisible();
    m_mainLabel->setInteractive(followShown);
    m_secondLabel->setInteractive(followShown);
    if (followShown) m_followButton->setPosition(S(12.f), middle, kAlignLeft | kAlignCenterY);
    // Centred in the left padding, the space the hidden eye button would otherwise use.
    if (m_doneIcon->isVisible())
        m_doneIcon->setPosition(getPaddingLeft() / 2, middle, kAlignCenterX | kAlignCenterY);
    if (m_doneLabel->isVisible())
        m_doneLabel->setPosition(getWidth() - getPaddingRight(), middle, kAlignRight | kAlignCenterY);
}

// Looks the goal up again through the user, so a click on a row whose goal is gone does nothing.
void GUITaskGoal::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    UserVO* user = goalUser();
    const GoalVO* goal = user ? user->findTaskGoal(m_goalId) : nullptr;
    const TaskGoal* tpl = goal ? goal->getTemplate() : nullptr;
    if (!tpl) return;
    if (eventId == kFollowEventId) {
        const TaskVO* task = user->findTask(tpl->m_fields.getInt(TaskGoalFields::kTaskId));
        if (!task) return;
        // Acts as a toggle: clicking the goal already followed sends 0, which clears it, and any
        // other goal sends its own id. The row is not repainted here.
        user->setTargetTaskGoal(task->getFollowedGoalId() == m_goalId ? 0 : m_goalId, true);
    } else if (sender == m_buyButton.get()) {
        // A balance equal to the price is enough: with a price of 50, a balance of 50 sends the
        // purchase and 49 brings up the bank alert.
        if (user->getMoneyOfType(tpl->m_fields.getInt(TaskGoalFields::kMoneyType)) < tpl->m_fields.getInt(TaskGoalFields::kPrice)) {
            showGoalAlert("Сообщение",
                          "Недостаточно денег для покупки цели задания. Воспользуйтесь банком для пополнения своего "
                          "счета.",
                          {GUIAlertButtonWithTag(nullptr, localizeCopy("Банк"), "Green", kGoalBankTag)});
            return;
        }
        ScriptClient::buyTaskGoal(m_goalId);
    } else if (sender == m_skipButton.get()) {
        // Same call as buying, with no balance comparison on this side.
        ScriptClient::buyTaskGoal(m_goalId);
    }
}

// ---- the list ----------------------------------------------------------------------------------------

GUITaskGoalsContainer::GUITaskGoalsContainer(int width) : GUIListPanel(false, false), m_initialWidth(width) {}
GUITaskGoalsContainer::~GUITaskGoalsContainer() = default;

// Must run before setTask, which needs both the width for its rows and the height cap. The cap is
// 35 percent of the screen height: a height of 1000 gives 350.
void GUITaskGoalsContainer::init() {
    GUIListPanel::init();
    m_heightCap = static_cast<int>(MainGUI::screenSize().height * 0.35f);
    setWidth(m_initialWidth);
}

void GUITaskGoalsContainer::clear() { GUIListPanel::clear(); }

// Rebuilds the whole list. Clearing comes first, so an unknown task or missing user leaves it
// empty instead of showing the previous task's goals.
void GUITaskGoalsContainer::setTask(int taskId) {
    clear();
    UserVO* user = goalUser();
    const TaskVO* task = user ? user->findTask(taskId) : nullptr;
    if (task) {
        std::vector<const GoalVO*> goals;
        for (const auto& entry : task->getGoals()) goals.push_back(&entry.second);
        // Sorts pointers, so no goal is copied. The stable sort keeps goals that compare equal in
        // the order the task lists them, so rows do not swap places between rebuilds.
        std::stable_sort(goals.begin(), goals.end(),
                         [](const GoalVO* a, const GoalVO* b) { return compareTaskGoals(*a, *b); });
        for (const GoalVO* goal : goals) {
            auto row = std::make_shared<GUITaskGoal>(getItemWidth());
            // The order matters: init creates the widgets and zeroes the id, setGoalId stores the
            // real one, and refresh needs both. Adding the row last hands the list one with its
            // final height.
            row->init();
            row->setGoalId(goal->getTaskGoalId());
            row->refresh();
            addItem(row);
        }
    }
    // Fit first, then cap, as fitting afterwards would undo the limit. With a cap of 350, content
    // 500 high is cut to 350 and content 200 high stays at 200. A cap of 0 means no limit.
    fitToContent(true, true);
    if (m_heightCap != 0 && m_heightCap < getHeight()) setHeight(m_heightCap);
}

// Reports what the rows last displayed, not the live goals, so refresh the rows before relying on
// it. Items that are not goal rows are ignored.
bool GUITaskGoalsContainer::areAllGoalsDone() const {
    for (int i = 0; i < getItemCount(); ++i)
        if (auto row = std::dynamic_pointer_cast<GUITaskGoal>(getItemAt(i)))
            if (!row->isDone()) return false;
    // An empty list also ends up here and counts as done, including one left empty because the
    // task was not found.
    return true;
}
