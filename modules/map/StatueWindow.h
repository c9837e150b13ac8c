#pragma once
// The statue window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "core/amf/Amf.h"

namespace Modules {
namespace Statue {

class Window : public MainScreen::LeastWindow {
public:
    explicit Window(bool flag)
        : LeastWindow("Modules::Statue::Window", "Modules::Statue::Window"), m_flag(flag) {
        logCall("construct", arg(flag));
    }

    /// Fills the window from the statue record.
    void fill(const core::Amf& /*statue*/) { logCall("fill"); }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};

}  // namespace Statue
}  // namespace Modules
