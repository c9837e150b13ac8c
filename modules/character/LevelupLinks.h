#pragma once
// The links of the level-up window: the level's "Подробнее" button, the clickable strip of an
// information row and the information rows of a level. Links open relative to the game site.

#include <memory>
#include <string>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/ButtonTemplates.h"

namespace Gui {
namespace Levelup {

/// The tab caption button with the caption whose click opens the level's "link" ("Уровни
/// игрока"); as wide as its caption.
std::shared_ptr<Gui::Default::Button::Detail::ButtonWithTextImplFrame> createLevelDetailsButton(
    const std::string& caption, const Level& level);

/// A clickable frame of that size whose click opens the link ("Портал"); nothing when the link
/// is empty.
std::shared_ptr<Gui::Button::ActionAdapter::Widget<GUIFrame>> createLinkStrip(const std::string& link, int width,
                                                                             int height);

/// Copies of the "levelsInfo" records of the level, by "order" ascending; equal orders keep
/// ascending id.
std::vector<LevelInfo> collectLevelInfos(int level);

}  // namespace Levelup
}  // namespace Gui
