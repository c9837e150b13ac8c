#include "modules/location/ModalVeil.h"

#include <algorithm>

#include "engine/director/CCDirector.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "gui/GUIFrame.h"
#include "gui/NotificationFrames.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace Location {

float modalVeilAlpha(bool open, float t) {
    const float alpha = open ? (1.f - t / 0.25f) * 0.7f : t * 0.7f / 0.25f;
    return std::clamp(alpha, 0.f, 1.f);
}

void drawModalVeil(const GUIWidget& frame, float t) {
    if (!frame.isVisible() || frame.isHidden()) return;
    auto screen = World::getInstance()->getMainGUI();
    float width = 0.f, height = 0.f;
    if (screen) {
        width = static_cast<float>(screen->getWidth());
        height = static_cast<float>(screen->getHeight());
    } else {
        const cocos2d::CCSize size = cocos2d::CCDirector::getInstance()->getWinSize();
        width = size.width;
        height = size.height;
    }
    // The frame is drawn in its parent's coordinates: the screen's corner lies at minus the
    // parents' offsets up to the main screen.
    float x = 0.f, y = 0.f;
    for (const GUIFrame* parent = frame.getParentFrame(); parent && parent != screen.get();
         parent = parent->getParentFrame()) {
        x -= static_cast<float>(parent->getLeft());
        y -= static_cast<float>(parent->getBottom());
    }
    cocos2d::setDrawColor4F(0.f, 0.f, 0.f, modalVeilAlpha(frame.isOpen(), t));
    cocos2d::setBlendMode(1);
    cocos2d::drawSolidRect(x - 1.f, y - 1.f, width + 2.f, height + 2.f);
    cocos2d::setAlphaBlending();
    // The notices stand above the veil, under the window: the main screen's list is drawn again
    // over the veil, in the screen's coordinates, before the window is.
    if (!screen) return;
    auto notices = screen->findNotifications();
    if (!notices || notices.get() == &frame || !notices->isVisible() || notices->getParent() != screen.get()) return;
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    gl.pushMatrix();
    gl.translate(x, y, 0.f);
    notices->visit();
    gl.popMatrix();
}

}  // namespace Location
