#pragma once
// The engine's application object. The program's one instance (its AppDelegate) registers
// itself on construction; the desktop shell drives its start-up.

#include "engine/base/CCGeometry.h"

namespace cocos2d {

class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();
    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;

    /// The one application object; null before it exists and after it is gone.
    static CCApplication* sharedApplication();

    virtual bool init() { return true; }
    virtual bool onLaunched() { return true; }
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

    /// Screen insets read as (left, top, right, bottom); all zero on the desktop.
    static CCRect getScreenMargins() { return CCRect(0.f, 0.f, 0.f, 0.f); }
    /// Bytes free for the cache; a fixed 10 GiB on the desktop.
    static double getFreeDiskSpace() { return 10737418240.0; }
};

}  // namespace cocos2d
