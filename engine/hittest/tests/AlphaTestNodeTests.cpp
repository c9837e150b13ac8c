#include <gtest/gtest.h>

#include <memory>

#include "engine/director/CCDirector.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/hittest/AlphaTestNode.h"

using namespace cocos2d;

namespace {

// Vector-art style picture: content (w, h) drawn below its origin (local y from -h to 0), with
// an opaque rectangle given in the same y-down frame (top, height measured downwards).
class Picture : public CCNode {
public:
    Picture(float w, float h, float left, float top, float width, float height, unsigned char alpha)
        : m_left(left), m_top(top), m_width(width), m_height(height), m_alpha(alpha) {
        setContentSize(CCSize(w, h));
    }
    void draw() override {
        setBlendMode(0);
        setDrawColor4B(255, 255, 255, m_alpha);
        // drawSolidRect's far edges sit one unit in: widen by one to cover the whole rectangle.
        drawSolidRect(m_left, -m_top - m_height, m_width + 1, m_height + 1);
    }

private:
    float m_left, m_top, m_width, m_height;
    unsigned char m_alpha;
};

using AlphaTestNodeTest = qm::test::DirectorTestContext;

TEST_F(AlphaTestNodeTest, AnswersOnlyOnOpaquePixels) {
    auto parent = CCNode::create();
    auto node = AlphaTestNode::create(64, 64);
    parent->addChild(node);
    // 40 x 40 picture; opaque where x in [0, 20) and (y down) in [0, 15).
    ASSERT_TRUE(node->addChild(std::make_shared<Picture>(40.f, 40.f, 0.f, 0.f, 20.f, 15.f, 255)));
    EXPECT_EQ(node->getParent(), parent.get());  // re-attached after rendering
    EXPECT_FLOAT_EQ(node->getBounds().width, 40.f);
    EXPECT_FLOAT_EQ(node->getBounds().height, 40.f);

    struct Probe {
        float x, y;
        bool hit;
    } probes[] = {
        {10, -5, true},  {2, -12, true},   {17, -1, true},   {10, 0, true},  // the top row of the picture (r = 0) hits
        {30, -5, false}, {10, -30, false}, {30, -30, false}, {-5, -5, false}, {10, 5, false},
        {45, -5, false}, {10, -45, false},
    };
    for (const Probe& pr : probes) {
        EXPECT_EQ(node->hitTest(CCPoint(pr.x, pr.y)), pr.hit) << pr.x << "," << pr.y;
    }

    // The parent's scale divides the point.
    parent->setScale(2.f);
    EXPECT_TRUE(node->hitTest(CCPoint(20, -10)));
    EXPECT_FALSE(node->hitTest(CCPoint(60, -10)));
}

TEST_F(AlphaTestNodeTest, WithoutParentNothingHits) {
    auto node = AlphaTestNode::create(32, 32);
    node->addChild(std::make_shared<Picture>(32.f, 32.f, 0.f, 0.f, 32.f, 32.f, 255));
    EXPECT_TRUE(node->maskBit(16, 16));
    EXPECT_FALSE(node->hitTest(CCPoint(16, -16)));
}

TEST_F(AlphaTestNodeTest, TransparentPictureAndChildChanges) {
    auto parent = CCNode::create();
    auto node = AlphaTestNode::create(32, 32);
    parent->addChild(node);
    auto clear = std::make_shared<Picture>(32.f, 32.f, 0.f, 0.f, 32.f, 32.f, 0);
    node->addChild(clear);
    bool any = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) any = any || node->maskBit(x, y);
    EXPECT_FALSE(any);

    auto solid = std::make_shared<Picture>(32.f, 32.f, 0.f, 0.f, 32.f, 32.f, 255);
    node->addChild(solid);
    EXPECT_TRUE(node->hitTest(CCPoint(16, -16)));
    node->removeChild(solid);
    EXPECT_FALSE(node->hitTest(CCPoint(16, -16)));  // rebuilt from the transparent child
    node->addChild(solid);
    node->removeChild(clear);
    node->removeChild(solid);  // the last child: the previous mask stays
    EXPECT_TRUE(node->hitTest(CCPoint(16, -16)));
    EXPECT_FALSE(node->removeChild(nullptr));
    EXPECT_FALSE(node->addChild(nullptr));
}

TEST_F(AlphaTestNodeTest, MaskSizesAndEmptyChildren) {
    auto tiny = AlphaTestNode::create(0, 5);
    EXPECT_EQ(tiny->getMaskWidth(), 1);
    EXPECT_EQ(tiny->getMaskHeight(), 1);
    EXPECT_EQ(tiny->getContentSize().width, 1.f);
    auto huge = AlphaTestNode::create(1 << 20, 3);
    EXPECT_EQ(huge->getMaskWidth(), AlphaTestNode::kMaxMaskSide);

    auto node = AlphaTestNode::create(8, 8);
    auto flat = CCNode::create();
    flat->setContentSize(CCSize(0, 40));
    node->addChild(flat);
    EXPECT_EQ(flat->getContentSize().width, 1.f);
    EXPECT_EQ(flat->getContentSize().height, 1.f);
}

}  // namespace
