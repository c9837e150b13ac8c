#pragma once
// What the widgets ask of the game: the screen they are shown on, its windows, its colours and the
// words of its texts, the tutorial, the cells' actions and the pictures' reads.
// The world installs the real services at start-up. A hook that is not installed stops the
// process with a message naming it where assertions are on (the test build), so that a widget
// used without the game's services shows at once; in the release build it gives the empty answer
// (no screen, no tutorial step, no picture read). The screen's colours and words are the
// exceptions: the toolkit's own colours and elements are whole without them, and a view that meets
// a word of the game while none are installed says so itself (GUIRichTextView). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventParams.h"
#include "engine/base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class GUIFrame;
struct RichTextVocabulary;

class WidgetServices {
public:
    virtual ~WidgetServices() = default;

    // ---- the main screen ----
    /// The frame every window and popup of the game is shown in, or null before it exists.
    virtual std::shared_ptr<GUIFrame> getScreen() {
        notInstalled("getScreen");
        return nullptr;
    }
    /// Shows the tooltip of `node` described by `params`; its id, 0 when none is shown.
    virtual int showAlt(cocos2d::CCNode* node, const EventParams& params) {
        notInstalled("showAlt");
        (void)node;
        (void)params;
        return 0;
    }
    /// Hides the tooltip of that id (-1: every tooltip).
    virtual void hideAlt(int id) {
        notInstalled("hideAlt");
        (void)id;
    }
    /// Whether the screen shows a fight (windows that wait for its end open after it).
    virtual bool isScreenInFight() {
        notInstalled("isScreenInFight");
        return false;
    }
    /// Where the last touch or click was, in world space.
    virtual cocos2d::CCPoint getLastTouchPoint() {
        notInstalled("getLastTouchPoint");
        return cocos2d::CCPoint();
    }
    /// Ends the text input of the focused edit field.
    virtual void endTextInput() { notInstalled("endTextInput"); }
    /// The colours the screen defines by name (name, 0xRRGGBB) over the toolkit's own
    /// (Gui::getNamedColor); none by default.
    virtual std::vector<std::pair<std::string, std::uint32_t>> getScreenColors() { return {}; }
    /// The words the screen's rich texts speak beyond the toolkit's markup (its elements, smiles
    /// and site), or null: none by default.
    virtual const RichTextVocabulary* getRichTextVocabulary() { return nullptr; }

    // ---- the tutorial ----
    /// Whether the tutorial has a topic of that name (a window's help button shows it).
    virtual bool hasTutorial(const std::string& topic) {
        notInstalled("hasTutorial");
        (void)topic;
        return false;
    }
    virtual bool isTutorialDone(const std::string& step) {
        notInstalled("isTutorialDone");
        (void)step;
        return false;
    }
    virtual bool canStartTutorial(const std::string& step) {
        notInstalled("canStartTutorial");
        (void)step;
        return false;
    }
    virtual void startTutorial(const std::string& step, bool forced) {
        notInstalled("startTutorial");
        (void)step;
        (void)forced;
    }

    // ---- the main screen's windows ----
    /// Opens the number pad for `requestName` ("money" or "real") at `at`; its answer comes on the
    /// bus (BusEvent::kNumpadConfirmed, kNumpadReleased).
    virtual void showNumpad(const std::string& requestName, const std::string& title,
                            const std::string& iconPath, int value, int limit, const cocos2d::CCPoint& at) {
        notInstalled("showNumpad");
        (void)requestName;
        (void)title;
        (void)iconPath;
        (void)value;
        (void)limit;
        (void)at;
    }
    // ---- pictures ----
    /// Starts the read of a picture file; its data comes on the bus (BusEvent::kResourceDataRead).
    virtual void readPicture(const std::string& path) {
        notInstalled("readPicture");
        (void)path;
    }

    /// Installs the services (null restores the uninstalled ones); the ones installed before.
    static std::shared_ptr<WidgetServices> set(std::shared_ptr<WidgetServices> services);
    /// The installed services (never null).
    static WidgetServices& get();

protected:
    /// Where a hook is called that the installed services do not answer: with assertions on, prints
    /// "WidgetServices::<hook> is not installed" and aborts; otherwise nothing.
    static void notInstalled(const char* hook);
};
