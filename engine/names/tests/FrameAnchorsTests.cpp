/*
 * Checks that code 1 maps to (0.5, 0.5) and the sampled codes 0, 2, 0x81 and 0xFF to (0, 1).
 */
#include <gtest/gtest.h>

#include "engine/names/FrameAnchors.h"

namespace {

TEST(FrameAnchors, CodeOneIsTheCentreEveryOtherCodeTheTopLeft) {
    EXPECT_TRUE(frameAnchorForCode(1).equals(cocos2d::CCPoint(0.5f, 0.5f)));
    for (unsigned char code : {0, 2, 0x81, 0xFF})
        EXPECT_TRUE(frameAnchorForCode(code).equals(cocos2d::CCPoint(0.f, 1.f))) << int(code);
}

}  // namespace
