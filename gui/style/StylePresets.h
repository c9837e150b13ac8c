#pragma once
// Shared widget looks built on the button templates: the tab caption button, the small gradient
// light-green caption button, and the orders in which gag periods and reasons are listed.
// Main thread only.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

namespace Gui::Style {

/// Gag periods by their length, ascending; equal lengths keep their order.
template <class Period>
void sortGagPeriods(std::vector<Period>& periods, const std::function<double(const Period&)>& length) {
    std::stable_sort(periods.begin(), periods.end(),
                     [&length](const Period& a, const Period& b) { return length(a) < length(b); });
}

/// Gag reasons by the length of their period (none when the period does not exist): reasons
/// without a period first, then ascending; equal lengths keep their order.
template <class Reason>
void sortGagReasons(std::vector<Reason>& reasons,
                    const std::function<std::optional<double>(const Reason&)>& periodLength) {
    std::stable_sort(reasons.begin(), reasons.end(), [&periodLength](const Reason& a, const Reason& b) {
        const std::optional<double> la = periodLength(a);
        const std::optional<double> lb = periodLength(b);
        if (la && lb) return *la < *lb;
        return !la && lb;
    });
}

}  // namespace Gui::Style
