#pragma once
// Ids of the events on the global bus (Model), by name.

namespace BusEvent {

/// The textures must be made anew (the graphics context was lost); TrueType labels render their
/// text again. No parameters.
constexpr int kTexturesReload = 15;

/// The main screen changed its state; posted by MainGUI::setState. {"state": int, 4 the world,
/// 5 a fight}
constexpr int kMainScreenState = 344;
/// A window opened; posted by GUIWindow2::onOpen. {"module": window name, "id": int node tag}
constexpr int kWindowOpened = 316;
/// A window closed; posted by GUIWindow2::onClose. {"module": window name, "id": int node tag}
constexpr int kWindowClosed = 317;
/// Close the window registered under the module name; posted by closeModule. {"module": string}
constexpr int kCloseModule = 318;
/// Open the window registered under the module name; posted by openModule. {"module": string,
/// the caller's parameters, or "id": int}
constexpr int kOpenModule = 319;

/// A widget's UI event has a visual effect; dispatched at once by the widget. {"state": "play",
/// "name": effect name, "loop": false, "x", "y": int world centre of the widget, "scale": float}
constexpr int kPlayScreenEffect = 393;

}  // namespace BusEvent
