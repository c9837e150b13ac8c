#pragma once
// Small helpers the widget sources share: screen-scaled lengths and common alignments.

#include <cstdint>

#include "engine/platform/Platform.h"
#include "gui/GUIWidget.h"

namespace Gui::Units {

/// A design length scaled to the screen, in whole pixels.
inline int S(float length) {
    return static_cast<int>(scaleToScreen(length));
}

constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;

}  // namespace Gui::Units
