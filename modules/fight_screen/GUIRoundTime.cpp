/*
 * Builds a column of the closed-fight notice, the turn countdown, its caption and two counter
 * lines, then keeps it in step with the fight model. The constructor creates all the widgets, and
 * later calls change just their visibility, text, opacity or time. Two model events drive the
 * notice and the counters through onEvent. The countdown has no event here: it runs from
 * startTimer to stopTimer, which callers invoke themselves.
 */
#include "modules/fight_screen/GUIRoundTime.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GUITimer.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/fight/model/FightModel.h"

namespace {

using Gui::Units::S;

// The local static is built on the first call, so the path does not depend on the initialization
// order of other source files and the returned reference stays valid.
const std::string& hugeOutlinedFont() {
    static const std::string path = "static/data/font/huge_outlined.fnt";
    return path;
}
const std::string& largeFont() {
    static const std::string path = "static/data/font/large.fnt";
    return path;
}

/// A frame around one line of the column; under a CJK language on the yellow panel tinted dark.
std::shared_ptr<GUIFrame> lineFrame() {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(2, 0);
    frame->setLayoutAlign(3);
    const int margin = S(6.f);
    frame->setPadding(margin, margin, margin, margin);
    // If no tileset comes back, the frame is still returned, just without its dark panel.
    if (Platform::isCjkLanguage())
        if (auto panel = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) {
            panel->setColor(Gui::getNamedColor("dark"));
            panel->setOpacity(200, false);
            frame->addDecoration(panel);
        }
    return frame;
}

// The value is wrapped in rich text markup, so the result belongs in a rich text view and not in a
// plain label. A value of 3 gives the localized caption followed by ": {sys 3, 0xFDA00A}".
std::string counterText(const char* caption, int value) {
    return localize(caption) + ": {sys " + std::to_string(value) + ", 0xFDA00A}";
}

}  // namespace

GUIRoundTime::GUIRoundTime() {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(1, 0);
    const cocos2d::ccColor3B colour = Gui::getNamedColor("lightYellow");

    m_closedFrame = lineFrame();
    m_closedLabel = GUILabel::create(localize("бой закрыт"), Gui::getNormalOutlinedFontPath(), 0, 0, false);
    m_closedLabel->setColor(colour);
    m_closedFrame->addChild(m_closedLabel, 0.f);
    addChild(m_closedFrame, 0.f);

    m_timerFrame = lineFrame();
    m_roundTimer = GUITimer::create(std::string(), hugeOutlinedFont());
    m_roundTimer->setTextColor(colour);
    m_roundTimer->setMode(2);
    m_timerFrame->addChild(m_roundTimer, 0.f);
    addChild(m_timerFrame, 0.f);

    m_turnFrame = lineFrame();
    m_turnLabel = GUILabel::create(localize("до конца хода"), Gui::getNormalOutlinedFontPath(), 0, 0, false);
    m_turnLabel->setColor(colour);
    m_turnFrame->addChild(m_turnLabel, 0.f);
    addChild(m_turnFrame, 0.f);

    auto counters = GUIFrame::create(S(500.f), 0);
    counters->setAutoHeight(true);
    counters->setLayout(2, S(16.f));
    counters->setLayoutAlign(3);
    RichTextStyle style;
    style.setFont(largeFont());
    style.setBold(true);
    style.m_color = colour;
    style.m_size = 2;
    // Integer division gives both views the same whole width: an inner width of 501 yields 250 for
    // each.
    const float viewWidth = static_cast<float>(counters->getInnerWidth() / 2);
    m_damageView = GUICustomRichTextView::create(viewWidth, 0.f);
    m_damageView->pushStyle(style);
    m_killsView = GUICustomRichTextView::create(viewWidth, 0.f);
    m_killsView->pushStyle(style);
    counters->addChild(m_damageView, 0.f);
    counters->addChild(m_killsView, 0.f);
    m_killsView->setVisible(false);
    addChild(counters, 0.f);

    // The countdown and its caption start transparent instead of invisible, so their frames keep
    // their place in the column.
    setTimerOpacity(0.f);
    m_roundTimer->stop();
    // Subscribing comes last because the handlers use the views without null checks. The counter
    // lines get their first text from an event or a direct updateStats call.
    FightModel* fight = FightModel::getInstance();
    fight->addListener(BusEvent::kFightInfoRead, this);
    fight->addListener(BusEvent::kFightStatsChanged, this);
}

// The model was given a raw pointer to this object, so both subscriptions must be removed before
// it goes.
GUIRoundTime::~GUIRoundTime() {
    FightModel* fight = FightModel::getInstance();
    fight->removeListener(BusEvent::kFightInfoRead, this);
    fight->removeListener(BusEvent::kFightStatsChanged, this);
}

std::shared_ptr<GUIRoundTime> GUIRoundTime::create() {
    auto column = std::make_shared<GUIRoundTime>();
    column->init();
    return column;
}

void GUIRoundTime::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The sender is checked as well as the id, so an equal id from another dispatcher changes
    // nothing here. The base class still receives every event.
    if (sender == FightModel::getInstance()) {
        if (eventId == BusEvent::kFightInfoRead) {
            updateFightState();
            updateStats();
        } else if (eventId == BusEvent::kFightStatsChanged) {
            updateStats();
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIRoundTime::updateFightState() {
    FightModel* fight = FightModel::getInstance();
    const bool closed = fight->getClosed() != 0 && fight->getBgInfo().isEmpty();
    if (m_closedFrame->isVisible() != closed) m_closedFrame->setVisible(closed);
    const bool pvp = fight->isPvp();
    if (m_killsView->isVisible() != pvp) m_killsView->setVisible(pvp);
}

// Sets the visibility of the kills line itself, because a counter event arrives without a call to
// updateFightState.
void GUIRoundTime::updateStats() {
    FightModel* fight = FightModel::getInstance();
    if (fight->isPvp()) {
        if (!m_killsView->isVisible()) m_killsView->setVisible(true);
        m_killsView->setText(counterText("Убито", fight->getKilledUsers()));
    } else if (m_killsView->isVisible()) {
        m_killsView->setVisible(false);
    }
    m_damageView->setText(counterText("Урон", fight->getDmg()));
}

void GUIRoundTime::setTimerOpacity(float f) {
    // NaN is caught first: std::clamp would let it through, and converting it to an integer is
    // undefined. Other values are cut to 0..1 and the fraction is dropped, so 0.5 gives 127.5 and
    // then 127, and 3 gives 255.
    const float scaled = std::isnan(f) ? 0.f : std::clamp(f, 0.f, 1.f) * 255.f;
    const auto opacity = static_cast<std::uint8_t>(static_cast<int>(scaled));
    m_roundTimer->setOpacity(opacity);
    m_roundTimer->setTextOpacity(opacity);
    m_turnLabel->setOpacity(opacity);
}

// The end time must be on the same clock as getServerTime: an end of 1030 at server time 1000
// counts down from 30.
void GUIRoundTime::startTimer(double endTime, float f) {
    setTimerOpacity(f);
    double left = endTime - getServerTime();
    // A turn already over (or an unreadable end) counts down from 0.
    if (!(left > 0.0)) left = 0.0;
    // NaN has already become 0 through the negated test, so this comparison is well defined. A
    // huge or infinite end time is cut to the largest int.
    left = std::min(left, static_cast<double>(INT_MAX));
    m_roundTimer->setTime(left);
    m_roundTimer->start(true);
}

void GUIRoundTime::stopTimer() {
    setTimerOpacity(0.f);
    m_roundTimer->stop();
}
