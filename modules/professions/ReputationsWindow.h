#pragma once
// The reputations window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Gui {
namespace Reputations {

class Window : public MainScreen::LeastWindow {
public:
    explicit Window(bool flag)
        : LeastWindow("Gui::Reputations::Window", "Gui::Reputations::Window"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }
    /// Shows the reputation of that id.
    void showReputation(int reputationId) { logCall("showReputation", arg(reputationId)); }
    /// Marks itself for a rebuild on its next update.
    void setDirty() { logCall("setDirty"); }

private:
    bool m_flag;
};

}  // namespace Reputations
}  // namespace Gui
