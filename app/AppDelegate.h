#pragma once
// The program's application object: prepares the screen scale, the network thread, the GL
// entry points and the director, and runs the root scene. Its one instance is a process-wide
// object defined beside the desktop shell.

#include "engine/platform/CCApplication.h"

class AppDelegate : public cocos2d::CCApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    /// Creates the main-thread queue on the calling thread (recording it as the main thread).
    bool init() override;
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    /// Connects the engine and core hooks to the game tier (localisation, server time, cache
    /// root, scene start, main layer, resource reads). Called once by onLaunched.
    static void installHooks();
};

/// The one application object.
AppDelegate& getAppDelegate();
