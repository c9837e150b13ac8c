#pragma once
// The title rise popup (the second rank scale): the new title's icon and name, the page of the titles, the items it makes available.
// Nothing opens when the step has no record.

#include "modules/quests/UpgradeWindowBase.h"

namespace Modules {
namespace Upgrade {
namespace Rank2 {

class Window : public WindowBase {
public:
    /// The flag is kept for the window table; it is not used.
    explicit Window(bool flag);
    bool getFlag() const { return m_flag; }
    /// Shows the rise to that step and opens.
    void show(int id);
};

}  // namespace Rank2
}  // namespace Upgrade
}  // namespace Modules
