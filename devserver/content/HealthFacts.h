#pragma once
// Facts of a character's health outside a fight: how long it takes to fill up again.

namespace qm::devcontent {

/// Seconds an empty health bar takes to fill again (on the double's clock, so --clock_scale
/// shortens it); a partly empty one takes its share of them.
constexpr int kHealthFillSeconds = 600;

}  // namespace qm::devcontent
