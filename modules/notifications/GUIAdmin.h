#pragma once
// The moderation window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIAdmin : public MainScreen::LeastWindow {
public:
    GUIAdmin() : LeastWindow("GUIAdmin", "GUIAdmin") {}
    /// Keeps the nick and the page to show, then opens on that page.
    void openWithParams(const std::string& nick, const std::string& page) {
        logCall("openWithParams", nick + "," + page);
        m_nick = nick;
        m_pageName = page;
        open();
    }
    const std::string& getNick() const { return m_nick; }
    const std::string& getPageName() const { return m_pageName; }

private:
    std::string m_nick;
    std::string m_pageName;
};
