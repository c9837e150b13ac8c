#pragma once
// The title strip of the reputation browser's headers.

#include <memory>

class GUIFrame;

namespace Gui {
namespace Reputations {

/// A frame of the width, as high as the "windows/title_panel_" pieces, with them as decoration.
std::shared_ptr<GUIFrame> createTitlePanel(int width);

}  // namespace Reputations
}  // namespace Gui
