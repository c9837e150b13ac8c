#pragma once
// Shared widget looks built on the button templates: the tab caption button and the small gradient
// light-green caption button. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"

namespace Gui::Default {

/// The tab panel's caption face (no fixed pressed face: tinted (191, 191, 191) while pressed or
/// selected), the caption in the normal bold font and "standart", 300 units wide.
std::shared_ptr<Button::Detail::ButtonWithTextImplFrame> createTabCaptionButton(const std::string& caption,
                                                                                std::function<void()> action);

/// The light-green h34 faces with the caption in the small gradient font (in "standart" under a
/// Chinese, Japanese or Korean system language); the action runs on its click.
std::shared_ptr<Button::Detail::ButtonWithTextImplFrame> createLightGreenGradientActionButton(
    const std::string& caption, std::function<void()> action);

}  // namespace Gui::Default
