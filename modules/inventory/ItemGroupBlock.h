#pragma once
// A titled block of item cells, one per template id, added to a list: the rank popups and the
// level-up window show the items a step unlocks with one block per item group.

#include <memory>
#include <string>
#include <vector>

class GUIListPanel;

namespace Gui {

/// Adds to the list a "panel10" block with the title (normal bold font, "standart") over a grid
/// of item cells (source "levelup"), one per id with a template, red over the items the player
/// cannot buy now. False, adding nothing, without a list or ids.
bool addItemGroupBlock(const std::shared_ptr<GUIListPanel>& list, const std::vector<int>& ids,
                       const std::string& title);

}  // namespace Gui
