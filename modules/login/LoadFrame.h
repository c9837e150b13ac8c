#pragma once
// The loading frame of the created (true) and loading (false) states. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Modules {
namespace Login {

class LoadFrame : public MainScreen::LeastPanel {
public:
    explicit LoadFrame(bool flag)
        : LeastPanel("Modules::Login::LoadFrame", "Modules::Login::LoadFrame"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};

}  // namespace Login
}  // namespace Modules
