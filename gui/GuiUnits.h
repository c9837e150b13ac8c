#pragma once
// Small helpers the widget sources share: screen-scaled lengths and common alignments.

#include <cstdint>

#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIWidget.h"

namespace Gui::Units {

/// A design length scaled to the screen, in whole pixels (held within the int range: the length
/// may come from a server record).
inline int S(float length) {
    return Utils::serverInt(scaleToScreen(length));
}

constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;

}  // namespace Gui::Units
