/*
 * Runs the chest icon as a small state machine over m_mode, m_opened and m_running. Bus events
 * lead to classify, which picks the mode from the user model and opens or closes the icon. update
 * then rewrites the timer once a second and turns a chest that has become due into a ready one
 * without waiting for an event. onWidgetEvent acts on the same state: it opens the offer, collects
 * the ready chest or tells the player to wait. m_running is false only for a ready chest, which is
 * how a click tells it from a counting one.
 */
#include "modules/bank/GUIChestBonusIcon.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kChestAlignCentred = 3, kChestAlignBottomCentre = 33;
constexpr PropertyBag::Field kOnlineTime = 0;
// This field holds the name of a user attribute, and that attribute holds the end time of the
// action; update looks it up in two steps.
constexpr PropertyBag::Field kChestActionFinishAttr = 7;
const char* const kChestOpenedPicture = "static/data/gui/onlineBonus/chestOpened.png";
const char* const kChestClosedPicture = "static/data/gui/onlineBonus/chestClosed.png";

UserVO* chestUser() { return World::getInstance()->getUserVO(); }
// The server time at which the online chest is due, not a duration: callers compare it with
// getServerTime.
double onlineBonusTime() { return chestUser()->getOnlineBonus().getDouble(kOnlineTime); }

}  // namespace

GUIChestBonusIcon::GUIChestBonusIcon() : RecordableWindow<GUIFrame>("GUIChestBonusIcon") {
    setName("chestBonusIcon");
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kChestAlignBottomCentre);
    setDeferOpenDuringFight(true);
    setSize(S(200.f), S(146.f));

    m_chest = GUISprite::create("");
    addChild(m_chest, -1.f);

    m_timer = GUILabel::create("", "static/data/font/small_bold.fnt", S(270.f) - S(30.f), 1, true);
    m_timer->setColor(Gui::getNamedColor("standart"));
    // The timer and the VIP caption are placed by hand over the chest, so the vertical layout has
    // to skip them.
    m_timer->setLayoutIgnored(true);
    m_timer->setPosition((getWidth() - getPaddingRight() - getPaddingLeft()) / 2, S(14.f), kChestAlignCentred);
    addChild(m_timer);

    m_vipCaption = GUIFrame::createAutoSized();
    m_vipCaption->setLayout(kLayoutVertical, 0);
    m_vipCaption->setLayoutAlign(kChestAlignBottomCentre);
    m_vipCaption->setPadding(0, 0, 0, 0);
    m_vipCaption->setVisible(false);
    m_vipCaption->setLayoutIgnored(true);
    m_vipCaption->setPosition(getWidth() / 2, S(100.f), kChestAlignCentred);
    auto vip = GUILabel::create(localize(std::string("VIP\nпредложение")), "static/data/font/small_gradient.fnt",
                                S(270.f) - S(30.f), 1, false);
    vip->setLineSpacing(-10);
    m_vipCaption->addChild(vip);
    addChild(m_vipCaption);

    // Frames let the pointer through by default: the icon takes its own clicks.
    setIgnoreInput(false);
    setTarget(this, 0);
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kOnlineBonusChanged, this);
    model->addListener(BusEvent::kAttrsChanged, this);
    model->addListener(BusEvent::kUserInfoApplied, this);
}

// The bus holds plain pointers to the icon, so the three registrations of the constructor are
// undone here.
GUIChestBonusIcon::~GUIChestBonusIcon() {
    Model* model = Model::getInstance();
    model->removeListener(BusEvent::kOnlineBonusChanged, this);
    model->removeListener(BusEvent::kAttrsChanged, this);
    model->removeListener(BusEvent::kUserInfoApplied, this);
}

void GUIChestBonusIcon::setChestImage(const std::string& path) {
    m_chestImage = path;
    if (m_chest) m_chest->setImage(path, false);
}

// m_mode has to be set before the call, because the caption's visibility is taken from it. While
// the icon is closed only the state is kept, and onOpen turns it into a picture.
void GUIChestBonusIcon::setChestOpened(bool opened) {
    m_opened = opened;
    if (m_chest && isOpen()) setChestImage(opened ? kChestOpenedPicture : kChestClosedPicture);
    m_timer->setColor(Gui::getNamedColor(opened ? "green" : "standart"));
    m_vipCaption->setVisible(m_mode == kVipOffer);
}

void GUIChestBonusIcon::showReady() {
    m_mode = kOnlineChest;
    setChestOpened(true);
    // Stops update from overwriting the text below and marks the chest as ready for the click
    // handler.
    m_running = false;
    m_timer->setText(localize(std::string("Можно собрать")));
}

void GUIChestBonusIcon::classify() {
    UserVO* user = chestUser();
    const int action = user->getRunningNpcActionId();
    const bool has = user->hasOnlineBonus();
    const double now = getServerTime();
    // Less than one whole second left already counts as due, so a time in the past is ready as
    // well.
    if (has && Utils::secondsUntil(onlineBonusTime(), now) < 1) {
        showReady();
    } else {
        // Both other visible modes count down, so update has to run again even if a ready chest
        // had stopped it.
        m_running = true;
        if (action != 0) {
            m_mode = kVipOffer;
            setChestOpened(true);
        } else if (has) {
            m_mode = kOnlineChest;
            setChestOpened(false);
        } else {
            m_mode = kHidden;
        }
    }
    if (m_mode == kHidden) {
        if (isOpen()) close();
    } else {
        open();
    }
}

// Only marks when to look: classify reads everything from the user model and takes nothing from
// the event's parameters.
void GUIChestBonusIcon::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kOnlineBonusChanged || eventId == BusEvent::kAttrsChanged ||
        eventId == BusEvent::kUserInfoApplied)
        classify();
    RecordableWindow<GUIFrame>::onEvent(eventId, sender, params);
}

void GUIChestBonusIcon::update(float dt) {
    if (m_running) {
        // m_countdown starts at 1, so the first text appears about a second after the start; from
        // then on the work below runs once a second instead of every frame.
        m_countdown -= dt;
        if (m_countdown <= 0) {
            UserVO* user = chestUser();
            const double now = getServerTime();
            const bool has = user->hasOnlineBonus();
            if (m_mode == kOnlineChest) {
                if (has) {
                    const double left = onlineBonusTime() - now;
                    // A chest that becomes due between two events turns ready here.
                    if (left > 0)
                        m_timer->setText(Utils::formatDuration(Utils::serverInt(left), false, 2));
                    else
                        showReady();
                }
            } else if (m_mode == kVipOffer) {
                // With an end attribute of 5000 and a server time of 4400 the label shows 600
                // seconds. If the action has no record, the label keeps its last text.
                if (const NpcAction* action = World::getInstance()->getNpcAction(user->getRunningNpcActionId())) {
                    const double left = user->getAttr(action->m_fields.getString(kChestActionFinishAttr)) - now;
                    m_timer->setText(Utils::formatDuration(Utils::serverInt(left), false, 2));
                }
                // A chest that becomes due during the offer takes the icon over, the same
                // precedence classify applies.
                if (has && onlineBonusTime() - now <= 0) showReady();
            }
            m_countdown = 1.0;
        }
    }
    RecordableWindow<GUIFrame>::update(dt);
}

// Passes the colour on to the chest picture too, so that the pressed look set by setPressed shows
// on it.
void GUIChestBonusIcon::setColor(const cocos2d::ccColor3B& color) {
    RecordableWindow<GUIFrame>::setColor(color);
    if (m_chest) m_chest->setColor(color);
}

void GUIChestBonusIcon::setPressed(bool on) {
    RecordableWindow<GUIFrame>::setPressed(on);
    // Asks isPressed after the base call instead of using the argument, so the tint follows the
    // state the base class really holds.
    setColor(isPressed() ? cocos2d::ccColor3B{128, 128, 128} : cocos2d::ccColor3B{255, 255, 255});
}

// Picks the picture from m_opened, since setChestOpened leaves the picture alone while the icon is
// closed.
void GUIChestBonusIcon::onOpen() {
    RecordableWindow<GUIFrame>::onOpen();
    setChestImage(m_opened ? kChestOpenedPicture : kChestClosedPicture);
}

void GUIChestBonusIcon::onClose() {
    RecordableWindow<GUIFrame>::onClose();
    setChestImage("");
}

void GUIChestBonusIcon::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked) return;
    UserVO* user = chestUser();
    if (m_mode == kVipOffer) {
        if (auto gui = World::getInstance()->getMainGUI()) gui->openNpcActionWindow(user->getRunningNpcActionId());
    } else if (m_mode == kOnlineChest && !m_running) {
        const int action = user->getRunningNpcActionId();
        // Cleared first: a second click before the answer finds no online bonus.
        user->getOnlineBonus()[kOnlineTime] = 0.0;
        ScriptClient::getBonus("online");
        // With the chest collected, a running action takes the icon over at once; without one the
        // icon's module is closed.
        if (action != 0) {
            m_mode = kVipOffer;
            setChestOpened(true);
            // showReady had stopped the countdown, and the offer needs it again.
            m_running = true;
        } else {
            closeModule(getName());
        }
    } else if (m_mode == kOnlineChest) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showInfoMessage(localize(std::string("Внимание")),
                                 localize(std::string("Оставайтесь в игре указанное время и вы получите щедрую награду.")));
    }
    (void)sender;
    (void)eventId;
    (void)point;
}
