#pragma once
// Ids of the events on the global bus (Model), by name.

namespace BusEvent {

/// A widget's UI event has a visual effect; dispatched at once by the widget. {"state": "play",
/// "name": effect name, "loop": false, "x", "y": int world centre of the widget, "scale": float}
constexpr int kPlayScreenEffect = 393;

}  // namespace BusEvent
