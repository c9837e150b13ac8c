#pragma once
// The off-screen render texture used as a mask (the tutorial overlay's "TutorialMask").

#include <memory>
#include <string>

namespace cocos2d {
class CCRenderTexture;
}

/// A hidden render texture of (width, height) points, each side truncated to whole pixels,
/// anchored at its lower-left corner; its sprite adds its colour to what lies below (blend
/// ONE, ONE). Null when the render texture cannot be initialised.
std::shared_ptr<cocos2d::CCRenderTexture> createRenderTexture(const std::string& name, float width,
                                                              float height, int pixelFormat);
