/*
 * Checks a sprite's size, image reports, pulse, state tinting, captures and merging, by its
 * getters and by pixels read back. sprite() wraps a solidTexture of 8 x 8 at scale 2, so it covers
 * 16 x 16, and drawn() renders it alone in a 32 x 32 frame and returns one pixel.
 * SpriteImageEvents collects the reported outcomes in order, so a case can compare the whole
 * sequence at its end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <boost/any.hpp>

#include "core/events/EventListener.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUISprite.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestServices.h"

using cocos2d::ccColor3B;
using qm::test::SolidWidget;

namespace {

/// The "success" values of the 326 events a sprite dispatched.
struct SpriteImageEvents : EventListener {
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        // Other events are skipped. any_cast throws unless the value is exactly a bool.
        if (id == GUISprite::kImageChangedEvent)
            results.push_back(boost::any_cast<bool>(params.at("success")));
    }
    std::vector<bool> results;
};

/// A w x h texture of one colour.
std::shared_ptr<cocos2d::CCTexture2D> solidTexture(int w, int h, ccColor3B c) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = 255;
    }
    auto texture = std::make_shared<cocos2d::CCTexture2D>();
    texture->initWithData(pixels.data(), cocos2d::CCTexture2D::kFormatRGBA8888, static_cast<unsigned>(w),
                          static_cast<unsigned>(h),
                          cocos2d::CCSize(static_cast<float>(w), static_cast<float>(h)));
    return texture;
}

class SpriteTest : public qm::test::DirectorTestContext {
protected:
    std::shared_ptr<GUISprite> sprite(ccColor3B texture) {
        auto s = GUISprite::create(solidTexture(8, 8, texture));
        s->setScale(2.f);
        return s;
    }
    // The colour at (x, y) of the sprite drawn alone at the origin.
    std::array<int, 3> drawn(const std::shared_ptr<GUISprite>& s, int x = 8, int y = 8) {
        auto root = GUIFrame::create(32, 32);
        root->addChild(s);
        auto rt = cocos2d::CCRenderTexture::create("", 32, 32, false);
        root->renderContentTo(rt, cocos2d::CCRect(0, 0, 32, 32));
        auto image = std::make_shared<cocos2d::CCImage>();
        // EXPECT and not ASSERT: the latter returns without a value, which this function cannot
        // do.
        EXPECT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        // The sprite is taken out again, so a case can draw it a second time in a new frame.
        root->removeChild(s, true);
        // Image rows run from the top, so y is flipped: (8, 8) reads row 23, byte (23 * 32 + 8) *
        // 4 = 2976. x and y must lie in 0 to 31.
        const unsigned char* p = image->getData() + (static_cast<std::size_t>(32 - 1 - y) * 32 + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // The touches of a case hide tooltips: a screen without any.
    qm::test::ScopedToolkitServices services;
};

TEST_F(SpriteTest, SizeFollowsTheImageAndTheAbsoluteScale) {
    auto s = sprite(ccColor3B{255, 255, 255});
    EXPECT_EQ(s->getWidth(), 16);
    EXPECT_EQ(s->getImageWidth(), 8);
    s->setScaleX(-1.5f);
    // 8 * 1.5 = 12: the widget's size drops the sign, while the inner sprite keeps it and is
    // placed by its centre at 6.
    EXPECT_EQ(s->getWidth(), 12);
    EXPECT_EQ(s->getSprite()->getScaleX(), -1.5f);
    EXPECT_EQ(s->getSprite()->getPosition().x, 6.f);
    EXPECT_EQ(s->getSprite()->getZOrder(), 1.f);
}

TEST_F(SpriteTest, ImageChangesAreReported) {
    auto s = sprite(ccColor3B{255, 255, 255});
    SpriteImageEvents events;
    s->addListener(GUISprite::kImageChangedEvent, &events);
    EXPECT_FALSE(s->setImage("static/data/no_such_image.png", true));  // keeps the old one quietly
    EXPECT_NE(s->getSprite(), nullptr);
    EXPECT_TRUE(events.results.empty());
    // With false a failed load drops the picture and is reported.
    EXPECT_FALSE(s->setImage("static/data/no_such_image.png", false));
    EXPECT_EQ(s->getSprite(), nullptr);
    EXPECT_EQ(s->getWidth(), 16);  // the old size stays
    EXPECT_TRUE(s->setTexture(solidTexture(4, 4, ccColor3B{1, 2, 3}), false));
    EXPECT_TRUE(s->setImage("", false));
    EXPECT_EQ(s->getSprite(), nullptr);
    EXPECT_FALSE(s->setTexture(nullptr, false));
    EXPECT_TRUE(s->setTexture(solidTexture(4, 4, ccColor3B{1, 2, 3}), true));  // silent
    // The first false is the failed load and the true is the 4 x 4 texture. The calls with true as
    // second argument left nothing here, neither the failed one nor the last, which succeeded.
    EXPECT_EQ(events.results, (std::vector<bool>{false, true, false}));
}

TEST_F(SpriteTest, PulseSwingsTheOpacityBetweenHalfAndFull) {
    auto s = sprite(ccColor3B{255, 255, 255});
    s->setOpacity(200);
    s->setPulse(true);
    s->update(0.f);
    EXPECT_EQ(s->getSprite()->getOpacity(), 200);
    s->update(3.14159265f / 4.f);
    // The low end is half of the set 200, not half of 255.
    EXPECT_EQ(s->getSprite()->getOpacity(), 100);
    s->update(3.f);  // the phase wraps at pi
    EXPECT_LE(s->getPulsePhase(), 3.1416f);
    s->setPulse(false);
    // The set opacity was kept apart from the pulsing one and is back at once, without another
    // update.
    EXPECT_EQ(s->getSprite()->getOpacity(), 200);
}

TEST_F(SpriteTest, StateTintingDarkensPressedSpritesAndGreysInactiveOnes) {
    struct Case {
        ccColor3B colour;
        std::array<int, 3> expected;
    };
    // Pressed keeps two thirds of each channel, cut to whole numbers: 255 gives 170, 100 gives 66,
    // 1 gives 0. The texture is white, so the pixel shows the tint alone.
    for (const Case& c : {Case{{255, 255, 255}, {170, 170, 170}}, Case{{100, 50, 1}, {66, 33, 0}}}) {
        auto s = sprite(ccColor3B{255, 255, 255});
        s->setStateTinting(true);
        s->setColor(c.colour);
        s->setPressed(true);
        const std::array<int, 3> got = drawn(s);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 1) << "channel " << i;
    }

    // A red texture has unequal channels, so equal ones below prove the grey conversion; the lower
    // bound of 50 rules out a black pixel.
    auto red = sprite(ccColor3B{255, 0, 0});
    red->setShader("texturecolor");
    EXPECT_EQ(red->getSprite()->getProgramName(), "texturecolor");  // tinting off: the set shader
    EXPECT_EQ(drawn(red), (std::array<int, 3>{255, 0, 0}));
    red->setStateTinting(true);
    red->setInteractive(false);
    EXPECT_EQ(red->getSprite()->getProgramName(), "blackandwhite");
    const std::array<int, 3> grey = drawn(red);
    EXPECT_GT(grey[0], 50);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
}

TEST_F(SpriteTest, SurfaceSpriteShowsACaptureAndMergeDrawsTheOverlayOnTop) {
    auto content = GUIFrame::create(20, 10);
    auto fill = std::make_shared<SolidWidget>(ccColor3B{0, 0, 255});
    fill->setSize(20, 10);
    content->addChild(fill);
    auto surface = GUISurfaceSprite::create(false);
    SpriteImageEvents events;
    surface->addListener(GUISprite::kImageChangedEvent, &events);
    cocos2d::CCRect rect;
    surface->capture(content, rect);
    EXPECT_EQ(rect.width, 20.f);
    EXPECT_EQ(surface->getImageWidth(), 20);
    EXPECT_EQ(events.results, std::vector<bool>{true});
    auto empty = GUIFrame::create();
    surface->capture(empty, rect);  // nothing to capture: the image stays
    EXPECT_EQ(surface->getImageWidth(), 20);
    EXPECT_EQ(surface->getRenderTexture(), nullptr);

    auto base = sprite(ccColor3B{0, 255, 0});
    auto overlay = sprite(ccColor3B{255, 0, 0});
    overlay->setScale(1.f);  // 8 x 8 over 16 x 16
    // An uncommon place and alignment, so a merge that moved the base without putting it back
    // would be noticed.
    base->setPosition(3, 4, 0x24);
    auto merged = mergeSprites(base, overlay, 1, 0);  // GL_ONE, GL_ZERO: the overlay replaces
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(base->getX(), 3);  // restored
    EXPECT_EQ(base->getAlignment(), 0x24u);
    auto shown = GUISprite::create(merged);
    shown->setScale(1.f);
    EXPECT_EQ(shown->getWidth(), 16);
    // The overlay covers (8, 8) but not (1, 1), where the base must still show.
    EXPECT_EQ(drawn(shown, 8, 8), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(drawn(shown, 1, 1), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(mergeSprites(nullptr, overlay, 1, 0), nullptr);
}

}  // namespace
