#pragma once
// Layers are nodes that receive input; a scene is the layer the director runs and registers with
// the touch and keypad dispatchers. A layer's position is its lower-left corner.

#include <memory>

#include "engine/nodes/CCNode.h"
#include "engine/nodes/CCTouch.h"

namespace cocos2d {

class CCLayer : public CCNode,
                public CCTouchDelegate,
                public CCAccelerometerDelegate,
                public CCKeypadDelegate {
public:
    /// A layer as big as the window; null when init fails.
    static std::shared_ptr<CCLayer> create();

    CCLayer();

    /// Content size = the director's window size.
    virtual bool init();

    bool touchBegan(const std::shared_ptr<CCTouch>& touch) override;
};

class CCScene : public CCLayer {
public:
    static std::shared_ptr<CCScene> create();
};

}  // namespace cocos2d
