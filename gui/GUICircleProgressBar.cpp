/*
 * Draws a round gauge as two solid arcs, a full black disc and a coloured wedge over it, and moves
 * a knob to the wedge's end. The size comes from the background picture, and both the arc radius
 * and the knob's path derive from it. draw reads the progress that setProgress stored, while the
 * knob is moved only inside setProgress.
 */
#include "gui/GUICircleProgressBar.h"

#include <cmath>

#include "engine/gl/CCDrawPrimitives.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"

namespace {

using Gui::Units::kCentre;
using Gui::Units::kPi;

}  // namespace

GUICircleProgressBar::GUICircleProgressBar(const std::string& picture, const std::string& overlay,
                                           const std::string& knob, const cocos2d::ccColor3B& fillColour)
    : m_fillColour(fillColour) {
    auto background = GUISprite::create(picture);
    setSize(background->getWidth(), background->getHeight());
    background->setPosition(getWidth() / 2, getHeight() / 2, kCentre);
    addChild(background, 1.f);
    if (!overlay.empty()) {
        auto cover = GUISprite::create(overlay);
        cover->setPosition(getWidth() / 2, getHeight() / 2, kCentre);
        addChild(cover, 2.f);
    }
    if (!knob.empty()) {
        m_knob = GUISprite::create(knob);
        addChild(m_knob, 3.f);
        // Places the knob for the starting progress 0, at the top; this needs the size set above.
        setProgress(m_progress, m_clockwise);
    }
}

GUICircleProgressBar::~GUICircleProgressBar() = default;

std::shared_ptr<GUICircleProgressBar> GUICircleProgressBar::create(const std::string& picture,
                                                                   const std::string& overlay,
                                                                   const std::string& knob,
                                                                   const cocos2d::ccColor3B& fillColour) {
    auto bar = std::make_shared<GUICircleProgressBar>(picture, overlay, knob, fillColour);
    bar->init();
    return bar;
}

void GUICircleProgressBar::draw() {
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    const int sum = static_cast<int>(static_cast<float>(getWidth()) - scaleToScreen(4.f)) +
                    static_cast<int>(static_cast<float>(getHeight()) - scaleToScreen(4.f));
    // A quarter of the summed sides is half their mean, so an uneven picture gets an averaged
    // circle. If scaleToScreen returned its argument, 100 by 100 would give 96 + 96 = 192, then
    // 48, then a radius of 46.
    const float radius =
        static_cast<float>(static_cast<int>(static_cast<float>(sum / 4) - scaleToScreen(2.f)));
    cocos2d::setDrawColor4F(0.f, 0.f, 0.f, 1.f);
    cocos2d::drawSolidArc(static_cast<float>(cx), static_cast<float>(cy), radius, m_segments, 0.f, 2.f * kPi);
    cocos2d::setDrawColor4B(m_fillColour.r, m_fillColour.g, m_fillColour.b, 255);
    // The wedge starts at the top, a quarter turn, and clockwise means a falling angle: progress
    // 0.25 clockwise ends at angle 0, on the right.
    const float sweep = 2.f * kPi * m_progress;
    cocos2d::drawSolidArc(static_cast<float>(cx), static_cast<float>(cy), radius, m_segments, kPi / 2.f,
                          m_clockwise ? kPi / 2.f - sweep : kPi / 2.f + sweep);
}

void GUICircleProgressBar::setProgress(float progress, bool clockwise) {
    m_progress = progress;
    m_clockwise = clockwise;
    if (!m_knob) return;
    const float sweep = 2.f * kPi * progress;
    const float angle = clockwise ? kPi / 2.f - sweep : kPi / 2.f + sweep;
    const float rk =
        static_cast<float>((static_cast<int>(static_cast<float>(getWidth()) - scaleToScreen(4.f)) +
                            static_cast<int>(static_cast<float>(getHeight()) - scaleToScreen(4.f))) /
                           4) -
        scaleToScreen(8.f);
    m_knob->setPosition(static_cast<int>(static_cast<float>(getWidth() / 2) + std::cos(angle) * rk),
                        static_cast<int>(static_cast<float>(getHeight() / 2) + std::sin(angle) * rk),
                        kCentre);
    // The angle grows counter-clockwise in radians, the node's rotation clockwise in degrees,
    // hence the minus and the factor 180 / pi.
    m_knob->setRotation(-(angle * 57.29578f));
}
