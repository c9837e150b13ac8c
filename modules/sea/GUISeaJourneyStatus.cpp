/*
 * Shows a strip with either the time left of a sailing trip or the countdown to a fight after a
 * trap. start() binds it to a ship and registers for bus events; these just mark a refresh as
 * pending, and update() carries it out on its next call. refresh() picks the state: the trap
 * countdown first, then the trip, otherwise it closes the strip and resets it. After that the ship
 * id is empty and no events arrive until start() is called again.
 */
#include "modules/sea/GUISeaJourneyStatus.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUICaptureTheFlag.h"
#include "records/Settings.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kJourneyTrapDuration = 15;  // "seaportSettings" "trapDuration"
constexpr PropertyBag::Field kJourneyKrakenLink = 16;    // "seaportSettings" "arealinkToKraken"
const int kJourneyEvents[] = {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipsDetected,
                              BusEvent::kShipsDisappeared, BusEvent::kAreaLinksChanged};

const PropertyBag& journeySeaport() {
    return World::getInstance()->getSeaportSettings().m_fields;
}

// Without a main GUI this reports no fight.
bool inFight() {
    const auto gui = World::getInstance()->getMainGUI();
    return gui && gui->isInFight();
}

}  // namespace

GUISeaJourneyStatus::GUISeaJourneyStatus() : RecordableFrame("GUISeaJourneyStatus", "GUISeaJourneyStatus") {
    if (auto panel = Tileset::create(0, "static/data/gui/panels/panel7", 8)) {
        panel->setColor(cocos2d::ccColor3B{0, 0, 0});
        panel->setOpacity(127, false);
        addDecoration(panel);
    }
    setSize(S(280.f), S(80.f));
    setAutoWidth(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setPadding(S(16.f), 0, S(16.f), 0);
    setLayoutAlign(3);
    // A horizontal layout runs right to left in rising order: the clock, then the text.
    m_label = GUILabel::create(std::string(), "static/data/font/normal_gradient.fnt", 0, 0, false);
    addChild(m_label, 0.f, 0);
    if (auto clock = GUISprite::create("static/data/gui/icons/clock.png")) addChild(clock, 0.f, 1);
    if (const auto gui = World::getInstance()->getMainGUI())
        setPosition(gui->getWidth() / 2, gui->getHeight() - gui->getTopPanelHeight(false), 0x11);
}

GUISeaJourneyStatus::~GUISeaJourneyStatus() {
    listen(false);
}

void GUISeaJourneyStatus::listen(bool on) {
    for (int id : kJourneyEvents) {
        if (on)
            Model::getInstance()->addListener(id, this);
        else
            Model::getInstance()->removeListener(id, this);
    }
}

bool GUISeaJourneyStatus::start(const std::string& shipId) {
    logCall("start", shipId);
    // Resetting first removes the listeners of an earlier start, so they are not registered twice,
    // and it clears the ship id, which is why the new id is stored afterwards.
    reset();
    m_shipId = shipId;
    listen(true);
    return refresh();
}

void GUISeaJourneyStatus::reset() {
    logCall("reset");
    m_countdown.stop();
    m_label->setText(std::string());
    m_shipId.clear();
    listen(false);
}

void GUISeaJourneyStatus::showFightText(int secondsLeft) {
    m_label->setText(
        formatString(localize(std::string("До начала боя: %s")), Utils::formatDuration(secondsLeft, true, 2)));
    updateLayout();
}

bool GUISeaJourneyStatus::refresh() {
    ++m_refreshes;
    UserVO* user = World::getInstance()->getUserVO();
    // A ship is looked up only through a user, so a non-null ship below also means a non-null
    // user.
    const ShipVO* ship = user && !m_shipId.empty() ? user->getDock().findShip(m_shipId) : nullptr;
    const double trap = journeySeaport().getInt(kJourneyTrapDuration);

    // The trap lasts from the ship's pause time for the configured duration. With a pause at 1000
    // and a duration of 30, server time 1012 still takes this branch, while 1030 no longer does.
    if (m_trapped && ship && getServerTime() < ship->getPauseTime() + trap) {
        setAutoWidth(true);
        m_countdown.setOnTick([this](int seconds) { showFightText(seconds); });
        // The flag has to be cleared before refreshing, so that the refresh moves on to the trip
        // or closes the strip instead of considering the trap again.
        m_countdown.setOnFinished([this] {
            m_trapped = false;
            refresh();
        });
        m_countdown.start(ship->getPauseTime() + trap);
        // Puts the text in place at once rather than leaving the label as it was until the first
        // tick.
        showFightText(m_countdown.getSecondsLeft());
        // A trap found with the strip closed opens it: the fight's countdown is always seen.
        if (!isOpen()) {
            positionAtTopCentre(*this);
            open();
        }
        return true;
    }
    // The trip is shown only for the ship the user's party is on, and not during a fight.
    if (ship && ship->isSailing() && user->getParty().getId() == m_shipId && !inFight()) {
        // A countdown left running would keep writing the fight text over the trip time, and
        // update() skips the trip time while it runs.
        m_countdown.stop();
        if (!isOpen()) {
            positionAtTopCentre(*this);
            open();
        }
        // The width is fixed here, unlike for the fight text, and update() then replaces the time
        // without a new layout.
        setAutoWidth(false);
        setWidth(S(280.f));
        m_label->setText(Utils::formatDuration(Utils::serverInt(ship->getStateTimeLeft()), true, 2));
        updateLayout();
        return true;
    }
    close();
    reset();
    return false;
}

void GUISeaJourneyStatus::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kAreaLinksChanged: {
            UserVO* user = World::getInstance()->getUserVO();
            const int kraken = journeySeaport().getInt(kJourneyKrakenLink);
            // A link setting of 0 means there is nothing to look for. Otherwise the link's
            // presence among the user's area links marks the trap, and refresh() then checks its
            // time.
            if (user && kraken != 0 && user->getAreaLinks().count(kraken)) {
                m_refreshPending = true;
                m_trapped = true;
            }
            break;
        }
        case BusEvent::kShipInfo:
        case BusEvent::kShipStateChanged:
        case BusEvent::kShipsDetected:
        case BusEvent::kShipsDisappeared:
            // Several events before the next update() lead to a single refresh. Deferring it also
            // keeps refresh(), which may remove these listeners, out of the event's dispatch.
            m_refreshPending = true;
            break;
        default:
            break;
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUISeaJourneyStatus::update(float dt) {
    m_countdown.update();
    if (m_refreshPending) {
        // Cleared before the call so that a request raised during the refresh is kept for the next
        // update().
        m_refreshPending = false;
        refresh();
    }
    // Keeps the trip time current between events. It only rewrites the text; closing the strip
    // when the trip ends is left to refresh().
    if (isOpen() && !m_countdown.isRunning() && !m_shipId.empty() && !inFight()) {
        UserVO* user = World::getInstance()->getUserVO();
        const ShipVO* ship = user ? user->getDock().findShip(m_shipId) : nullptr;
        if (ship && ship->isSailing() && user->getParty().getId() == m_shipId) {
            const std::string text = Utils::formatDuration(Utils::serverInt(ship->getStateTimeLeft()), true, 2);
            // The label is touched only when the formatted time differs, not on every frame.
            if (text != m_label->getStoredText()) m_label->setText(text);
        }
    }
    RecordableFrame::update(dt);
}
