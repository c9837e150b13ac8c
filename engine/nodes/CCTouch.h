#pragma once
// The engine's touch (one pointer action of the desktop shell) and the input delegate interfaces.

#include <memory>
#include <set>

#include "engine/base/CCGeometry.h"

namespace cocos2d {

class CCTouch {
public:
    CCTouch() = default;
    CCTouch(float x, float y) : m_point(x, y) {}

    int getID() const { return m_id; }
    float getDelta() const { return m_delta; }
    void setDelta(float delta) { m_delta = delta; }
    bool isDoubleClick() const { return m_doubleClick; }
    void setDoubleClick(bool doubleClick) { m_doubleClick = doubleClick; }
    /// Output pixels, y growing downwards.
    const CCPoint& getLocation() const { return m_point; }
    void setLocation(const CCPoint& point) { m_point = point; }

private:
    int m_id = 0;  // one pointer only
    float m_delta = 0.f;
    bool m_doubleClick = false;
    CCPoint m_point;
};

/// Touches ordered by pointer.
using TouchSet = std::set<std::shared_ptr<CCTouch>>;

/// Receiver of touch sets. The dispatcher delivers sets (touches*) and the hover and wheel calls;
/// the single-touch calls are part of the interface only.
class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;
    virtual bool touchBegan(const std::shared_ptr<CCTouch>& /*touch*/) { return false; }
    virtual void touchMoved(const std::shared_ptr<CCTouch>& /*touch*/) {}
    virtual void touchEnded(const std::shared_ptr<CCTouch>& /*touch*/) {}
    virtual void touchCancelled(const std::shared_ptr<CCTouch>& /*touch*/) {}
    virtual void onSignal() {}
    virtual void onValue1(unsigned int /*value*/) {}
    virtual void onValue2(unsigned int /*value*/) {}
    virtual void touchesBegan(const TouchSet& /*touches*/) {}
    virtual void touchesMoved(const TouchSet& /*touches*/) {}
    virtual void touchesEnded(const TouchSet& /*touches*/) {}
    virtual void touchesCancelled(const TouchSet& /*touches*/) {}
    virtual void touchHover(const std::shared_ptr<CCTouch>& /*touch*/) {}
    virtual void touchWheel(const std::shared_ptr<CCTouch>& /*touch*/) {}
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate() {}
};

/// Keys reach the client over the event bus; nothing calls these.
class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace cocos2d
