#pragma once
// What the widgets ask of the screen they are shown on and of the tutorial. The world installs
// the real services at start-up; without them there is no screen (no tooltips, no conversion to
// screen space, nothing deferred for a fight) and no tutorial step starts. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "engine/base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class GUIFrame;

class WidgetServices {
public:
    virtual ~WidgetServices() = default;

    // ---- the main screen ----
    /// The frame every window and popup of the game is shown in, or null before it exists.
    virtual std::shared_ptr<GUIFrame> getScreen() { return nullptr; }
    /// Shows the tooltip of `node` described by `params`; its id, 0 when none is shown.
    virtual int showAlt(cocos2d::CCNode* node, const EventParams& params) {
        (void)node;
        (void)params;
        return 0;
    }
    /// Hides the tooltip of that id (-1: every tooltip).
    virtual void hideAlt(int id) { (void)id; }
    /// Whether the screen shows a fight (windows that wait for its end open after it).
    virtual bool isScreenInFight() { return false; }
    /// Where the last touch or click was, in world space.
    virtual cocos2d::CCPoint getLastTouchPoint() { return cocos2d::CCPoint(); }
    /// Ends the text input of the focused edit field.
    virtual void endTextInput() {}

    // ---- the tutorial ----
    /// Whether the tutorial has a topic of that name (a window's help button shows it).
    virtual bool hasTutorial(const std::string& topic) {
        (void)topic;
        return false;
    }
    virtual bool isTutorialDone(const std::string& step) {
        (void)step;
        return false;
    }
    virtual bool canStartTutorial(const std::string& step) {
        (void)step;
        return false;
    }
    virtual void startTutorial(const std::string& step, bool forced) {
        (void)step;
        (void)forced;
    }

    /// Installs the services (null restores the empty ones).
    static void set(std::shared_ptr<WidgetServices> services);
    /// The installed services (never null).
    static WidgetServices& get();
};
