/*
 * Provides the panel and the pointer-following placement that tooltip kinds share. A kind calls
 * addBackground while it is built and followCursor on each update, which picks a side horizontally
 * first and then corrects the height if the panel would leave the screen.
 */
#include "gui/tooltips/GUIBaseAlt.h"

#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/Tileset.h"
#include "gui/WidgetServices.h"

int altScaled(float length) {
    return static_cast<int>(scaleToScreen(length));
}

GUIBaseAlt::GUIBaseAlt(const EventParams& params) : m_params(params) {}

GUIBaseAlt::~GUIBaseAlt() = default;

void GUIBaseAlt::placeAt(cocos2d::CCNode* /*anchor*/) {}

void GUIBaseAlt::addBackground() {
    addDecoration(Tileset::create(0, kPanelTileset, 8));
}

// With scale 1, a 1000x800 screen, gaps (20, 60, 20) and a panel 100 high, a pointer at (700, 500)
// puts the right edge at 680 and the top at 480. At y 90 the bottom would be -30, below the margin
// of 20, so the panel flips and its bottom goes to 110.
void GUIBaseAlt::followCursor(int awayGap, int besideGap, int belowGap) {
    WidgetServices& services = WidgetServices::get();
    cocos2d::CCPoint p = services.getLastTouchPoint();
    int screenWidth = 0;
    int screenHeight = 0;
    if (auto gui = services.getScreen()) {
        p = gui->worldToNode(p);
        screenWidth = gui->getWidth();
        screenHeight = gui->getHeight();
    } else {
        const cocos2d::CCSize size = cocos2d::CCDirector::getInstance()->getWinSize();
        screenWidth = static_cast<int>(size.width);
        screenHeight = static_cast<int>(size.height);
    }
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    const int away = altScaled(static_cast<float>(awayGap));
    const int beside = altScaled(static_cast<float>(besideGap));
    const int below = altScaled(static_cast<float>(belowGap));
    const int margin = altScaled(20.f);
    if (p.x > static_cast<float>(screenWidth / 2))
        setPosition(x - away, y - below, kAlignRight | kAlignTop);
    else
        setPosition(x + beside, y - below, kAlignLeft | kAlignTop);
    if (margin > y - below - getHeight()) {
        // Read after the horizontal placement, so that moving the panel vertically keeps its side
        // even when it was aligned by its right edge.
        const int left = getLeft();
        if (y + below + getHeight() < screenHeight - margin)
            setPosition(left, y + below, kAlignLeft | kAlignBottom);
        else
            setPosition(left, margin, kAlignLeft | kAlignBottom);
    }
}

void GUIBaseAlt::followCursorUpdate(float dt) {
    followCursor(20, 60, 20);
    GUIWidget::update(dt);
}
