#pragma once
// The bar that windows with big tabs place under their tab strip. Main thread only.

#include <memory>

class GUIFrame;

/// A frame of the width, as high as its face: the titled bar ("big_tab_title") or the plain one
/// ("big_caption_panel"). Without the GUI atlas the frame has no face and no height.
std::shared_ptr<GUIFrame> createTabCaption(int width, bool title);
