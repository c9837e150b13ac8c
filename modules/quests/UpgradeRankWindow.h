#pragma once
// The rank rise window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Modules {
namespace Upgrade {
namespace Rank {

class Window : public MainScreen::LeastWindow {
public:
    explicit Window(bool flag)
        : LeastWindow("Modules::Upgrade::Rank::Window", "Modules::Upgrade::Rank::Window"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }
    /// Shows the rise to that step and opens.
    void show(int id) {
        logCall("show", arg(id));
        open();
    }

private:
    bool m_flag;
};

}  // namespace Rank
}  // namespace Upgrade
}  // namespace Modules
