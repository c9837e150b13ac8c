#pragma once
// The reputation-rank popup: the rank and the reputation in the quality's colour, the reputation's page, the items the rank makes available.
// Nothing opens when the step has no record.

#include "modules/quests/UpgradeWindowBase.h"

namespace Modules {
namespace Upgrade {
namespace ReputationRank {

class Window : public WindowBase {
public:
    /// The flag is kept for the window table; it is not used.
    explicit Window(bool flag);
    bool getFlag() const { return m_flag; }
    /// Shows the rise to that step and opens.
    void show(int id);
};

}  // namespace ReputationRank
}  // namespace Upgrade
}  // namespace Modules
