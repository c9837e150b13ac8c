#pragma once
// The window that offers a guest to register. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Modules {
namespace Login {
namespace Alert {

class GuestRegistrationWindow : public MainScreen::LeastWindow {
public:
    explicit GuestRegistrationWindow(bool flag)
        : LeastWindow("Modules::Login::Alert::GuestRegistrationWindow",
                      "Modules::Login::Alert::GuestRegistrationWindow"),
          m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};

}  // namespace Alert
}  // namespace Login
}  // namespace Modules
