#pragma once
// A renderer may build the code of a drawing state (program, blend, target format) at that
// state's first draw rather than when the program is linked. The warm-up draws each state the
// game's screens after the login draw, once, so that they find it built: sprites (plain, as
// masks and as tints), the draw batch (textured and colour only), filled shapes, into a small
// render texture and into the window under a scissor. What it draws into the window has no
// opacity and leaves its pixels as they were. Main thread only, during a frame's drawing.

namespace cocos2d {

/// Draws the states once. The target, blending, bound texture, draw colour, scissor and matrices
/// are left as they were, and no program is left current, as after any draw of the engine.
/// Nothing is drawn when no render texture can be made.
void warmUpDrawStates();

}  // namespace cocos2d
