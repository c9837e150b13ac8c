/*
 * Shows a percentage as a filled sector on top of a back sprite, whose size sets the widget's own
 * and so the sector's centre and radius.
 */
#include "modules/main_screen/hud/GUIArcBar.h"

#include "engine/gl/CCDrawPrimitives.h"
#include "gui/GUISprite.h"

namespace {
constexpr float kArcDegreesToRadians = 3.14159265358979323846f / 180.f;
constexpr int kArcSegments = 32;
}  // namespace

GUIArcBar::~GUIArcBar() = default;

std::shared_ptr<GUIArcBar> GUIArcBar::create() {
    auto bar = std::make_shared<GUIArcBar>();
    bar->init();
    return bar;
}

void GUIArcBar::init() {
    GUIFrame::init();
    auto back = GUISprite::create("static/data/gui/bagbutton/bottom_btn_bag_back.png");
    const cocos2d::CCSize size = back->getSize();
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    back->setPosition(0, 0, kAlignDefault);
    // The negative depth puts the sprite behind the sector.
    addChild(back, -1.f);
}

void GUIArcBar::draw() {
    // Written as a negation so that NaN is turned away too.
    if (!(value > 0.f)) return;
    const cocos2d::CCSize size = getSize();
    const int halfWidth = static_cast<int>(size.width) / 2;
    const int halfHeight = static_cast<int>(size.height) / 2;
    cocos2d::setDrawColor4B(color.r, color.g, color.b, 255);
    // With the default angles, a value of 25 ends the sector at 90 + 360 * 25 / 100 = 180 degrees.
    const float end = startAngle + (endAngle - startAngle) * value / 100.f;
    cocos2d::drawSolidArc(static_cast<float>(halfWidth), static_cast<float>(halfHeight),
                          static_cast<float>(halfWidth), kArcSegments, startAngle * kArcDegreesToRadians,
                          end * kArcDegreesToRadians);
}
