/*
 * Keeps a non-owning pointer to the most recently constructed application object and hands it out.
 */
#include "engine/platform/CCApplication.h"

#include "core/process/TeardownTrace.h"

namespace cocos2d {

namespace {
CCApplication* sharedInstance = nullptr;
}

CCApplication::CCApplication() {
    sharedInstance = this;
}

CCApplication::~CCApplication() {
    Utils::traceTeardown("CCApplication");
    // Destroying an older instance leaves a newer one registered.
    if (sharedInstance == this) sharedInstance = nullptr;
}

CCApplication* CCApplication::sharedApplication() {
    return sharedInstance;
}

}  // namespace cocos2d
