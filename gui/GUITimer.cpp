/*
 * Keeps a time in seconds, moves it by each frame's dt while running, and shows it through a child
 * label. Every change of time or mode ends in redraw(), which rebuilds the text and fits the
 * widget to the label.
 */
#include "gui/GUITimer.h"

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"

namespace {

/// "%i" or "0%i" for a two-digit part.
const char* part(int value) {
    return value > 9 ? "%i" : "0%i";
}

}  // namespace

GUITimer::GUITimer(const std::string& prefix, const std::string& fontPath)
    : m_prefix(prefix), m_font(fontPath) {
    // redraw() uses the label without a check, so it must exist before the first call.
    m_label = GUILabel::create(prefix, fontPath, 0, 0, false);
    cocos2d::CCNode::addChild(m_label, 0.f);
    redraw();
}

GUITimer::~GUITimer() = default;

std::shared_ptr<GUITimer> GUITimer::create(const std::string& prefix, const std::string& fontPath) {
    auto timer = std::make_shared<GUITimer>(prefix, fontPath);
    timer->init();
    return timer;
}

void GUITimer::update(float dt) {
    if (m_running) {
        if (m_countdown) {
            m_seconds -= dt;
            // A countdown stops itself at exactly zero; the redraw below still shows that final
            // value.
            if (m_seconds <= 0.0) {
                m_seconds = 0.0;
                m_running = false;
            }
        } else {
            m_seconds += dt;
        }
        redraw();
    }
    GUIWidget::update(dt);
}

// Leaves the time as it is, so call setTime() before a countdown. Started at zero, it stops on the
// next update.
void GUITimer::start(bool countdown) {
    m_running = true;
    m_countdown = countdown;
}

void GUITimer::setTime(double seconds) {
    m_seconds = seconds;
    redraw();
}

void GUITimer::setMode(int mode) {
    m_mode = mode;
    redraw();
}

void GUITimer::setTextColor(const cocos2d::ccColor3B& colour) {
    m_label->setColor(colour);
}

void GUITimer::setTextOpacity(std::uint8_t opacity) {
    m_label->setOpacity(opacity);
}

void GUITimer::redraw() {
    const int s = Utils::serverInt(m_seconds);
    // Each part is the rest within the next larger unit: 93784 gives day 1, hour 2, min 3, sec 4.
    // Mode 0 then shows "1d, 2h" and mode 3 "02:03:04", without the day.
    const int sec = s % 60, min = (s / 60) % 60, hour = (s / 3600) % 24, day = s / 86400;
    std::string text;
    switch (m_mode) {
        case 0:
            if (day > 0)
                text = formatString("%s%id, %ih", m_prefix, day, hour);
            else if (hour < 1)
                text = formatString("%s%im, %is", m_prefix, min, sec);
            else
                text = formatString("%s%ih, %im", m_prefix, hour, min);
            break;
        case 1:
            text = formatString(std::string("%s") + part(sec), m_prefix, sec);
            break;
        case 2:
            text = formatString(std::string("%s") + part(min) + ":" + part(sec), m_prefix, min, sec);
            break;
        case 3:
            text = formatString(std::string("%s") + part(hour) + ":" + part(min) + ":" + part(sec), m_prefix,
                                hour, min, sec);
            break;
        case 4:
            text = formatString(std::string("%s") + (hour >= 10 ? "%i" : "0%i") + ":" + part(min), m_prefix,
                                hour, min);
            break;
        default:
            // An unknown mode leaves the text empty, without the prefix.
            break;
    }
    m_label->setText(text);
    // The label has its new size only after setText(), so the order matters.
    setSize(m_label->getWidth(), m_label->getHeight());
    m_label->setPosition(0, 0, kAlignDefault);
}
