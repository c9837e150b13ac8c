// Pointer input: the log window first, then the main screen; the three touch phases also go out
// on the bus at once.

#include "world/World.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/nodes/CCTouch.h"
#include "gui/GUIWidget.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/log/LogWindow.h"

namespace {

// The values 0, 1 and 2 double as indices into kEvents in routeTouches, so the order here and the
// order there must change together.
enum Phase { kBegan, kMoved, kEnded };

// Anything other than kBegan or kMoved is delivered as an end, through the default case.
bool offer(GUIWidget& widget, const cocos2d::TouchSet& touches, int phase) {
    switch (phase) {
        case kBegan:
            return widget.onTouchBegan(touches);
        case kMoved:
            return widget.onTouchMoved(touches);
        default:
            return widget.onTouchEnded(touches);
    }
}

}  // namespace

// The location is read first and then replaced by its converted form, so m_touchPoint ends up in
// the OpenGL coordinates of cocos2d, where y grows upwards.
void World::storeTouchPoint(const cocos2d::CCTouch& touch) {
    m_touchPoint = touch.getLocation();
    m_touchPoint = cocos2d::CCDirector::getInstance()->convertToGL(m_touchPoint);
}

void World::routeTouches(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches, int phase) {
    // One touch sets the stored point even when several arrive. The set is ordered by pointer, so
    // with several fingers it need not be the one that went down first. An empty set or a null
    // first entry leaves the old point in place.
    if (!touches.empty() && *touches.begin()) storeTouchPoint(**touches.begin());
    // The serial is taken before any widget sees the press, so a text field released while this
    // press is handled counts as released by it. Clearing the end mark keeps the window open for
    // as long as the press lasts.
    if (phase == kBegan) {
        m_clickReleaseSerial = GUIRichTextEdit::releaseSerial();
        m_clickEndUpdate.reset();
    }
    // The log window's answer decides whether the main screen is offered the touches; the bus
    // event below goes out either way.
    const bool taken = m_logWindow && offer(*m_logWindow, touches, phase);
    if (m_mainGUI && !taken) offer(*m_mainGUI, touches, phase);
    static const int kEvents[] = {BusEvent::kTouchesBegan, BusEvent::kTouchesMoved, BusEvent::kTouchesEnded};
    EventParams params;
    params["touches"] = touches;
    Model::getInstance()->dispatch(kEvents[phase], params);
    // Set last, so code that runs inside the release's widget calls or bus event still finds the
    // window open.
    if (phase == kEnded) m_clickEndUpdate = m_updates;
}

std::shared_ptr<GUIRichTextEdit> World::fieldReleasedByTheLastClick() const {
    // The release's click reaches its widget in the next frame's widget pass, and what that opens
    // is announced on the bus in the update after it: a margin of frames, not of time.
    constexpr std::uint64_t kUpdatesAfterTheRelease = 4;
    // With a release at update 100, updates up to 104 still get an answer and 105 gets null.
    // Before the first press there is no serial and the answer is null as well.
    if (!m_clickReleaseSerial || (m_clickEndUpdate && m_updates > *m_clickEndUpdate + kUpdatesAfterTheRelease))
        return nullptr;
    return GUIRichTextEdit::releasedSince(*m_clickReleaseSerial);
}

void World::onTouchesBegan(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches) {
    routeTouches(touches, kBegan);
}

void World::onTouchesMoved(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches) {
    routeTouches(touches, kMoved);
}

void World::onTouchesEnded(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches) {
    routeTouches(touches, kEnded);
}

// A null touch keeps the stored point but is still passed to the windows. Unlike the touch phases,
// a hover sends nothing on the bus.
void World::onTouchHover(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    if (touch) storeTouchPoint(*touch);
    const bool taken = m_logWindow && m_logWindow->onMouseMove(touch);
    if (m_mainGUI && !taken) m_mainGUI->onMouseMove(touch);
}

// The wheel leaves the stored touch point as it was; the log window again has first claim.
void World::onTouchWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    const bool taken = m_logWindow && m_logWindow->onMouseWheel(touch);
    if (m_mainGUI && !taken) m_mainGUI->onMouseWheel(touch);
}

void World::dropKeyboardFocus() { cocos2d::CCIMEDispatcher::getInstance()->detachCurrentDelegate(); }

// Drops the focus when the holder is the given node or lies anywhere below it. With no holder or a
// null node nothing happens.
void World::dropKeyboardFocusWithin(const cocos2d::CCNode* node) {
    const std::shared_ptr<GUIWidget> holder = getKeyboardHolder();
    if (!holder || !node) return;
    // Climbs from the holder to the root, so the cost depends on the depth of the tree and not on
    // the number of widgets under the node.
    for (const cocos2d::CCNode* at = holder.get(); at; at = at->getParent())
        if (at == node) return dropKeyboardFocus();
}

// The input delegate need not be a widget: the cast then gives null, as it does when there is no
// delegate, and both cases are reported as no holder.
std::shared_ptr<GUIWidget> World::getKeyboardHolder() const {
    auto* widget = dynamic_cast<GUIWidget*>(cocos2d::CCIMEDispatcher::getInstance()->getCurrentDelegate());
    return widget ? widget->getSharedPtr() : nullptr;
}
