#pragma once
// The dark veil that modal windows draw over the whole main screen behind themselves.

class GUIWidget;

namespace Location {

/// The veil's opacity (0..1) at time t of the frame's opening or closing.
float modalVeilAlpha(bool open, float t);

/// Draws a black rectangle over the whole main screen (one pixel more on every side), in the
/// coordinates the frame's visit is drawn in, with modalVeilAlpha(frame open, t), and the main
/// screen's notification list again over it; nothing while the frame is invisible or hidden. The
/// caller visits the frame after it.
void drawModalVeil(const GUIWidget& frame, float t);

}  // namespace Location
