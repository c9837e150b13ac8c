#pragma once
// What the reputation browser asks of its details panel: the shown reputation, the rank last
// given, showing a reputation and one of its ranks, and the scroll offset of its list.

#include <functional>

#include "gui/GUIFrame.h"
#include "modules/professions/reputations/ReputationRange.h"

namespace Gui {
namespace Reputations {

class InfoBase : public GUIFrame {
public:
    using ItemFilter = std::function<bool(int itemId)>;

    /// The shown reputation (a `Reputation`), null when none.
    virtual const void* getItemData() const = 0;
    /// The rank id last given to setItem.
    virtual int getGroupId() const = 0;
    /// Shows the range's reputation and, with a rank id other than 0, that rank.
    virtual void setItem(const ReputationRange& range, int rankId, bool flag, int titleButtonsWidth) = 0;
    virtual int getScrollPosition() const = 0;
    virtual void setScrollPosition(int position) = 0;

    /// Which reward items are shown; empty: every one.
    ItemFilter itemFilter;
};

}  // namespace Reputations
}  // namespace Gui
