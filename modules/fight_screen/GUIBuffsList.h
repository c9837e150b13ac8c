#pragma once
// The buffs list. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIBuffsList : public MainScreen::LeastWindow {
public:
    explicit GUIBuffsList(bool flag) : LeastWindow("GUIBuffsList", "GUIBuffsList"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};
