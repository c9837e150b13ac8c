/*
 * Decides whether a point lies on a non-transparent pixel of a node tree, using a mask with one
 * bit per pixel. addChild, and removeChild while children remain, rebuild it: the tree's bounds
 * are measured, the tree is rendered stretched to the mask size, and the alpha of each pixel
 * becomes a bit. hitTest reads only the stored bounds and bits and the parent's scale, so a child
 * that changes by itself is not noticed until the next rebuild.
 */
#include "engine/hittest/AlphaTestNode.h"

#include <algorithm>

#include "engine/base/CCAffineTransform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"

using namespace cocos2d;

namespace {

// Adds four corners per node with y negated, so y grows downwards in the result. A node with world
// origin (10, -20) and size 30 x 40 gives x from 10 to 40 and y from 20 to 60.
void treeCorners(const std::shared_ptr<CCNode>& node, std::vector<CCPoint>& out, int depth) {
    if (depth > 256) return;  // a pathological tree stops here rather than the stack
    const CCSize size = node->getContentSize();
    const CCPoint o = node->nodeToWorld(CCPoint(0.f, 0.f));
    const float cx[4] = {0.f, size.width, size.width, 0.f};
    const float cy[4] = {0.f, 0.f, size.height, size.height};
    for (int i = 0; i < 4; ++i) out.emplace_back(o.x + cx[i], -o.y + cy[i]);
    // A local copy of the list holds references to the children for the whole recursion.
    const std::vector<std::shared_ptr<CCNode>> children = node->getChildren();
    for (const auto& child : children) {
        if (child) treeCorners(child, out, depth + 1);
    }
}

// The root adds its own corners at depth 0, so the list is never empty.
CCRect treeBounds(const std::shared_ptr<CCNode>& node) {
    std::vector<CCPoint> corners;
    treeCorners(node, corners, 0);
    return boundingRect(corners.data(), corners.size());
}

}  // namespace

std::shared_ptr<AlphaTestNode> AlphaTestNode::create(int maskWidth, int maskHeight) {
    auto node = std::make_shared<AlphaTestNode>();
    // One bad side resets both: 0 x 50 becomes 1 x 1, not 1 x 50.
    if (maskWidth <= 0 || maskHeight <= 0) {
        maskWidth = 1;
        maskHeight = 1;
    }
    node->setMaskSize(std::min(maskWidth, kMaxMaskSide), std::min(maskHeight, kMaxMaskSide));
    node->setContentSize(CCSize(1.f, 1.f));
    return node;
}

// Clears the mask without rebuilding it, so every hit test fails until the next rebuild.
void AlphaTestNode::setMaskSize(int width, int height) {
    m_maskWidth = std::max(1, width);
    m_maskHeight = std::max(1, height);
    // Rounds up to whole 32-bit words: 10 x 10 needs (100 + 31) / 32 = 4. Widening before the
    // product keeps it from overflowing int.
    m_bits.assign((static_cast<std::size_t>(m_maskWidth) * m_maskHeight + 31) / 32, 0u);
}

bool AlphaTestNode::addChild(const std::shared_ptr<CCNode>& child, float z) {
    if (!child) return false;
    const CCSize size = child->getContentSize();
    // One zero side is enough: a 50 x 0 child becomes 1 x 1.
    if (size.width * size.height == 0.f) child->setContentSize(CCSize(1.f, 1.f));
    const bool added = CCNode::addChild(child, z);
    rebuildMask();
    return added;
}

bool AlphaTestNode::removeChild(const std::shared_ptr<CCNode>& child, bool cleanup) {
    if (!child) return false;
    const bool removed = CCNode::removeChild(child, cleanup);
    if (!getChildren().empty()) rebuildMask();
    return removed;
}

bool AlphaTestNode::maskBit(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_maskWidth || y >= m_maskHeight) return false;
    // Bits run row by row. With a width of 20, (5, 2) is bit 45, that is word 1, bit 13.
    const std::size_t n = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * m_maskWidth;
    return (m_bits[n / 32] >> (n % 32)) & 1u;
}

// Maps the point into mask pixels. With bounds (10, 20, 40, 60), scale 1 and an 80 x 60 mask, (30,
// -35) gives column 20 / 40 * 80 = 40 and r = 15, hence row 59 - 15 = 44.
bool AlphaTestNode::hitTest(const CCPoint& p) const {
    const CCNode* parent = getParent();
    if (!parent) return false;
    const float sx = parent->getScaleX();
    const float sy = parent->getScaleY();
    // Keeps zero out of the divisions below, and covers a node whose bounds are empty.
    if (sx == 0.f || sy == 0.f || m_bounds.width <= 0.f || m_bounds.height <= 0.f) return false;
    const float fc = (p.x - m_bounds.x) / sx / m_bounds.width * static_cast<float>(m_maskWidth);
    const float fr = (-p.y - m_bounds.y) / sy / m_bounds.height * static_cast<float>(m_maskHeight);
    if (!(fc > -1.f && fc < static_cast<float>(m_maskWidth)) ||
        !(fr > -1.f && fr < static_cast<float>(m_maskHeight))) {
        return false;  // also rejects NaN before the integer conversion
    }
    // The cast truncates towards zero, so -0.5 falls in column 0.
    const int col = static_cast<int>(fc);
    const int r = static_cast<int>(fr);
    if (col < 0 || col >= m_maskWidth || r < 0 || r >= m_maskHeight) return false;
    // The picture is rendered upside down: its top edge is the image's last row.
    const int row = m_maskHeight - 1 - r;
    return maskBit(col, row);
}

void AlphaTestNode::rebuildMask() {
    // Measured first, because the render derives its scale from these bounds. shared_from_this()
    // requires the node to be owned by a shared_ptr already. The threshold of 1 accepts any alpha
    // above zero.
    m_bounds = treeBounds(shared_from_this());
    buildMask(renderTreeImage(), 1);
}

std::shared_ptr<CCImage> AlphaTestNode::renderTreeImage() {
    const std::shared_ptr<CCNode> self = shared_from_this();  // keeps the node alive while detached
    auto container = CCNode::create();
    container->setContentSize(CCSize(static_cast<float>(m_maskWidth), static_cast<float>(m_maskHeight)));

    const float rotation = getRotation();
    const CCPoint position = getPosition();
    const float scaleY = getScaleY();
    const float scaleX = getScaleX();
    const CCPoint anchor = getAnchorPoint();
    CCNode* parentRaw = getParent();
    std::shared_ptr<CCNode> parent = parentRaw ? parentRaw->shared_from_this() : nullptr;

    setRotation(0.f);
    // Stretches the tree to fill the mask: bounds 50 wide and a mask 100 wide give a scale of 2.
    // An empty side keeps 1 and avoids dividing by zero.
    setScaleX(m_bounds.width > 0.f ? static_cast<float>(m_maskWidth) / m_bounds.width : 1.f);
    setScaleY(m_bounds.height > 0.f ? static_cast<float>(m_maskHeight) / m_bounds.height : 1.f);
    if (parent) parent->removeChild(self, false);
    container->CCNode::addChild(self, 0.f);

    // A failed render yields null but still runs on to the restoring steps below, so the node is
    // never left in the container.
    std::shared_ptr<CCImage> image = renderToImage(container);

    setRotation(rotation);
    setPosition(position);
    setScaleX(scaleX);
    setScaleY(scaleY);
    setAnchorPoint(anchor);
    container->removeChild(self, false);
    if (parent) parent->addChild(self, 0.f);
    return image;
}

std::shared_ptr<CCImage> AlphaTestNode::renderToImage(const std::shared_ptr<CCNode>& container) {
    const CCSize size = container->getContentSize();
    auto rt = CCRenderTexture::create("ALPHAMASK", static_cast<int>(size.width),
                                      static_cast<int>(size.height), false);
    if (!rt) return nullptr;
    // Starts fully transparent, so pixels that nothing draws on stay below the threshold.
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    const std::vector<std::shared_ptr<CCNode>> children = container->getChildren();
    for (const auto& child : children) {
        const CCPoint saved = child->getPosition();
        child->setPosition(CCPoint(-saved.x, saved.y));
        // Negated again after the visit, which brings back the original scale.
        child->setScaleY(-child->getScaleY());
        child->visit();
        child->setPosition(saved);
        child->setScaleY(-child->getScaleY());
    }
    rt->end();
    auto image = std::make_shared<CCImage>();
    if (!rt->readToImage(image, 0, 0, 0, 0)) return nullptr;
    return image;
}

void AlphaTestNode::buildMask(const std::shared_ptr<CCImage>& image, int threshold) {
    std::vector<std::uint32_t> bits((static_cast<std::size_t>(m_maskWidth) * m_maskHeight + 31) / 32, 0u);
    // An image that is absent, of another size or too short for four bytes per pixel is not read;
    // the mask then becomes all clear and nothing is hit.
    if (image && image->getData() && image->getWidth() == m_maskWidth && image->getHeight() == m_maskHeight &&
        image->getDataLength() >= static_cast<std::size_t>(m_maskWidth) * m_maskHeight * 4) {
        const unsigned char* data = image->getData();
        for (int i = 0; i < m_maskHeight; ++i) {
            for (int j = 0; j < m_maskWidth; ++j) {
                const std::size_t n = static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * m_maskWidth;
                // Alpha is the fourth byte of a pixel: pixel 33 reads byte 135 and sets word 1,
                // bit 1.
                if (data[n * 4 + 3] >= threshold) bits[n / 32] |= 1u << (n % 32);
            }
        }
    }
    m_bits.swap(bits);
}
