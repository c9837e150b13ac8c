/*
 * Counts down to a finish time that init reads from the event once. The title label is made in
 * init, the time label in setExpanded, and until then the per-frame refresh returns at once. Each
 * later frame works out the remaining whole seconds and touches the label only when they differ
 * from those last shown.
 */
#include "modules/service/events/EventCounterParts.h"
#include "core/utils/ServerNumbers.h"
#include "modules/service/events/GUITimeEventCounter.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "modules/service/events/ActiveEventVO.h"

using namespace EventCounterParts;

using Gui::Units::S;

GUITimeEventCounter::GUITimeEventCounter(int eventId, const EventCounter* tpl, int width)
    : GUIBaseEventCounter(eventId, tpl, width) {}

GUITimeEventCounter::~GUITimeEventCounter() = default;

void GUITimeEventCounter::init() {
    GUIBaseEventCounter::init();
    const std::string title = (m_template ? m_template->m_fields.getString(kCounterTitle) : std::string()) + ":";
    m_titleLabel = GUILabel::create(title, Gui::getNormalFontPath(), 0, 0, false);
    m_titleLabel->setColor(kCaptionColor);
    addChild(m_titleLabel);
    // Without an event the finish time stays 0, and refresh then holds the countdown at 0.
    if (const ActiveEventVO* event = findEvent()) m_finishTime = event->getFinishTime();
}

void GUITimeEventCounter::setExpanded(bool expanded) {
    GUIBaseEventCounter::setExpanded(expanded);
    setLayout(expanded ? kLayoutVertical : kLayoutHorizontal, S(4.f));
    setLayoutAlign(expanded ? (kAlignCenterX | kAlignBottom) : (kAlignCenterX | kAlignCenterY));
    // The font is given when a label is created, so each change of state replaces the time label.
    if (m_timeLabel) removeChild(m_timeLabel, true);
    m_timeLabel = GUILabel::create("", expanded ? Gui::getLargeBoldFontPath() : Gui::getNormalFontPath(), 0, 0, false);
    m_timeLabel->setColor(kCaptionColor);
    // Expanded: below the title (a vertical frame stacks from the bottom, higher orders first);
    // compact: to its right.
    addChild(m_timeLabel, 0.f, expanded ? 1 : 0);
    // Forced because the new label is empty: with 90 seconds shown before and 90 still left, an
    // unforced refresh would return early and leave it blank.
    refresh(true);
}

void GUITimeEventCounter::update(float dt) {
    refresh(false);
    GUIBaseEventCounter::update(dt);
}

void GUITimeEventCounter::refresh(bool force) {
    if (!m_timeLabel) return;
    // Held at 0 after the end: the label shows a zero duration and is set no more.
    const int remaining = std::max(0, Utils::secondsUntil(m_finishTime, Utils::serverTime()));
    if (remaining == m_shownSeconds && !force) return;
    m_shownSeconds = remaining;
    m_timeLabel->setText(Utils::formatDuration(remaining, false, 2));
    ++m_timeSets;
    updateLayout();
}
