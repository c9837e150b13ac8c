#pragma once
// The spell book. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

namespace Gui {
namespace Book {

class Window : public MainScreen::LeastWindow {
public:
    explicit Window(bool flag) : LeastWindow("Gui::Book::Window", "Gui::Book::Window"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }

private:
    bool m_flag;
};

}  // namespace Book
}  // namespace Gui
