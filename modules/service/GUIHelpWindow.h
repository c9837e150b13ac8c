#pragma once
// The help window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIHelpWindow : public MainScreen::LeastWindow {
public:
    GUIHelpWindow() : LeastWindow("GUIHelpWindow", "GUIHelpWindow") {}
    /// Shows the chapter of the help part, and opens.
    void showChapter(int partId, int chapterId) {
        logCall("showChapter", arg(partId) + "," + arg(chapterId));
        open();
    }
};
