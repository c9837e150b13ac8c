#pragma once
// The character rename window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <functional>
#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIRenameWindow : public MainScreen::LeastWindow {
public:
    GUIRenameWindow() : LeastWindow("GUIRenameWindow", "GUIRenameWindow") {}

    /// The name to edit, the title and the callback that receives the new name.
    void setup(const std::string& name, const std::string& title,
               std::function<void(const std::string&)> callback) {
        logCall("setup", name + "," + title);
        m_callback = std::move(callback);
    }

private:
    std::function<void(const std::string&)> m_callback;
};
