#pragma once
// The menu of actions on a user, shown as a popup next to the user's line. Placeholder: its
// module completes it; until then it is an empty frame that records the calls that made it.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class GUIUserMenu : public GUIFrame {
public:
    struct Call {
        std::string nick;
        int mode;
        GUIWidget* anchor;
    };

    static std::shared_ptr<GUIUserMenu> create(const std::string& nick, int mode, GUIWidget* anchor) {
        auto menu = std::make_shared<GUIUserMenu>();
        menu->init();
        calls().push_back({nick, mode, anchor});
        return menu;
    }
    /// Every create call, oldest first.
    static std::vector<Call>& calls() {
        static std::vector<Call> made;
        return made;
    }
};
