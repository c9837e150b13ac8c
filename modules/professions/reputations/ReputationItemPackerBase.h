#pragma once
// Turns a set of item ids into rows of cells in a details panel.

#include "world/ItemGrouping.h"

namespace Gui {
namespace Reputations {

class ItemPackerBase {
public:
    virtual ~ItemPackerBase() = default;
    /// True when anything was added.
    virtual bool packItems(const IntRange& ids) = 0;
};

}  // namespace Reputations
}  // namespace Gui
