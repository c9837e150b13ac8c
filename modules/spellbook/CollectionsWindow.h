#pragma once
// The collections window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

namespace Modules {
namespace Collections {

class Window : public MainScreen::LeastWindow {
public:
    explicit Window(bool flag)
        : LeastWindow("Modules::Collections::Window", "Modules::Collections::Window"), m_flag(flag) {
        logCall("construct", arg(flag));
    }

    /// Selects the page of the group.
    void selectGroup(int groupId) { logCall("selectGroup", arg(groupId)); }
    /// Opens on the page of the collection's group with the collection selected.
    void openOnCollection(int collectionId) {
        logCall("openOnCollection", arg(collectionId));
        open();
    }
    bool getFlag() const { return m_flag; }

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }

private:
    bool m_flag;
};

}  // namespace Collections
}  // namespace Modules
