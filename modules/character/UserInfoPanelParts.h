#pragma once
// What the two character panels share (the player's own, GUIUserInfo, and another player's,
// GUIUserInfoModule): the page sheet over the panel's inner area, the caption's header line and
// the header records it shows, and the mount stats toggle. Main thread only.

#include <memory>
#include <string>

#include "records/UserRecords.h"

struct BotTpl;
class GUIChatUser;
class GUIFrame;
class GUIPropertySheet;
class GUIWidget;

namespace UserInfoPanel {

/// A page sheet filling the inner area of the panel made `width` x `height`, placed at its lower
/// left padding corner outside the layout and added to it.
std::shared_ptr<GUIPropertySheet> addPageSheet(GUIFrame& panel, int width, int height);

/// The widest the caption's header line grows, in screen pixels.
int headerWidth();

/// The caption's header line (empty, `headerWidth` wide, clicks to `target`), added to the caption.
std::shared_ptr<GUIChatUser> addHeaderLine(GUIFrame& caption, GUIWidget* target);

/// The hidden holder of the mount stats toggle, added to the caption.
std::shared_ptr<GUIFrame> addStatsHolder(GUIFrame& caption);

/// Shows `header` on the line in `font`, at most `width` wide, and lays out the sheet's caption.
void drawHeader(GUIChatUser& line, const BaseUser& header, const std::string& font, int width,
                const GUIPropertySheet* sheet);

/// A header that names only `title`, online.
BaseUser titleHeader(const std::string& title);

/// A character's header: its nick, ranks, level, kind, trend and clan, online.
BaseUser heroHeader(const std::string& nick, int rank, int rank2, int level, int kind, int trend,
                    const BaseUser::Clan& clan);

/// A dragon's header: its nick (the template's title when it has none), the template's level and
/// the trend (0 reads -1); without a dragon "Дракон". Online.
BaseUser dragonHeader(bool hasDragon, const std::string& nick, const BotTpl* tpl, int trend);

/// The header of the mount with the template id: its title in its quality's colour; without such
/// a mount "Ездовые животные". Online.
BaseUser mountHeader(int mountTplId);

/// Puts into `holder` the light-yellow button "statsToggle" with `text`, aimed at `target`.
void fillStatsToggle(GUIFrame& holder, GUIWidget* target, const std::string& text);

}  // namespace UserInfoPanel
