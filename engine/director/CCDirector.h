#pragma once
// The process-wide owner of the running scene and the frame step.
// Narrow form for now: the singleton and the window size in points.

#include <memory>

#include "engine/base/CCGeometry.h"

namespace cocos2d {

class CCDirector {
public:
    /// The one director, created on first call and kept until process exit.
    static std::shared_ptr<CCDirector> getInstance();

    CCDirector() = default;
    virtual ~CCDirector() = default;

    virtual bool init();

    /// Window size in points; width and height swapped for orientations 2 and 3.
    CCSize getWinSize() const;
    /// Stand-in until the GL view sets the size: stores the window size in points.
    void setWinSize(const CCSize& size) { m_winSize = size; }

protected:
    CCSize m_winSize;
    int m_orientation = 0;
};

}  // namespace cocos2d
