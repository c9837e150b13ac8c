#pragma once
// What the two character panels share (the player's own, GUIUserInfo, and another player's,
// GUIUserInfoModule): the page sheet over the panel's inner area, the header records of the
// caption line and the mount stats toggle. Main thread only.

#include <memory>
#include <string>

#include "records/UserRecords.h"

class GUIFrame;
class GUIPropertySheet;
class GUIWidget;

namespace UserInfoPanel {

/// A page sheet filling the inner area of the panel made `width` x `height`, placed at its lower
/// left padding corner outside the layout and added to it.
std::shared_ptr<GUIPropertySheet> addPageSheet(GUIFrame& panel, int width, int height);

/// A header that names only `title`, online.
BaseUser titleHeader(const std::string& title);

/// The header of the mount with the template id: its title in its quality's colour; without such
/// a mount "Ездовые животные". Online.
BaseUser mountHeader(int mountTplId);

/// Puts into `holder` the light-yellow button "statsToggle" with `text`, aimed at `target`.
void fillStatsToggle(GUIFrame& holder, GUIWidget* target, const std::string& text);

}  // namespace UserInfoPanel
