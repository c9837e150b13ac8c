#pragma once
// Anchors of the frames of the skeleton animations: a frame's one-byte anchor code 1 means the
// centre, any other code the top-left corner.

#include "engine/base/CCGeometry.h"

inline const cocos2d::CCPoint kAnchorCentre(0.5f, 0.5f);
inline const cocos2d::CCPoint kAnchorTopLeft(0.f, 1.f);

inline const cocos2d::CCPoint& frameAnchorForCode(unsigned char code) {
    return code == 1 ? kAnchorCentre : kAnchorTopLeft;
}
