#include "engine/platform/CCApplication.h"

namespace cocos2d {

namespace {
CCApplication* sharedInstance = nullptr;
}

CCApplication::CCApplication()
{
    sharedInstance = this;
}

CCApplication::~CCApplication()
{
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

CCApplication* CCApplication::sharedApplication()
{
    return sharedInstance;
}

}  // namespace cocos2d
