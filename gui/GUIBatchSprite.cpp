/*
 * Builds one picture from up to four quads in a sprite batch, either a frame with mirrored copies
 * or a top layer with optional side layers. setImage drops the old batch and fills a new one, then
 * ends with updateTransform and updateColor, because a fresh batch knows neither the stored scale
 * and rotation nor the tint. The setters store their value and call one of these two, which do
 * nothing while there is no batch, so values set without a picture apply to the next one.
 */
#include "gui/GUIBatchSprite.h"

#include <cmath>

#include "core/utils/Format.h"
#include "engine/base/CCEngineTypes.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/platform/Platform.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "gui/PictureRequests.h"

using cocos2d::CCPoint;

namespace {

// Mirroring on both axes needs the most: the piece, two single mirrors and the diagonal one.
constexpr unsigned kQuads = 4;

// Looks the frame up and notes the request, found or not, unless the name is empty. Null when no
// such frame is loaded.
std::shared_ptr<cocos2d::CCSprite> frameSprite(const std::string& name) {
    auto frame = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(name);
    if (!name.empty()) Gui::Pictures::noteRequest(name, frame != nullptr, Gui::Pictures::Use::Piece);
    return frame ? cocos2d::CCSprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

GUIBatchSprite::GUIBatchSprite(const std::string& name, unsigned flags) {
    GUIWidget::setColor(cocos2d::ccColor3B{255, 255, 255});
    updateColor();
    // No batch exists yet, so this only stores the scale, which setImage applies at its end.
    GUIBatchSprite::setScale(scaleToScreen(2.f));
    GUIBatchSprite::setImage(name, flags);
}

std::shared_ptr<GUIBatchSprite> GUIBatchSprite::create(const std::string& name, unsigned flags) {
    auto sprite = std::make_shared<GUIBatchSprite>(name, flags);
    sprite->init();
    return sprite;
}

void GUIBatchSprite::setImage(const std::string& name, unsigned flags) {
    if (m_batch) {
        cocos2d::CCNode::removeChild(m_batch, false);
        m_batch.reset();
    }
    auto place = [](const std::shared_ptr<cocos2d::CCSprite>& sprite, float x, float y) {
        sprite->setAnchorPoint(CCPoint(0.f, 0.f));
        sprite->setPosition(CCPoint(x, y));
    };
    // Layers are chosen by the exact value 4, not by the bit: 5 would take the other branch and
    // mirror horizontally.
    if (flags == kLayers) {
        const std::string base = Utils::stripExtension(name);
        // The top layer gives the batch its texture and size, so without it nothing is shown,
        // while a missing left or right layer is just left out.
        if (auto top = frameSprite(base + "_top.png")) {
            m_batch = cocos2d::CCSpriteBatchNode::createWithTexture(top->getTexture(), kQuads);
            cocos2d::CCNode::addChild(m_batch, 1.f);
            const cocos2d::CCSize size = top->getContentSize();
            m_batch->setContentSize(cocos2d::CCSize(std::trunc(size.width), std::trunc(size.height)));
            place(top, 0.f, 0.f);
            m_batch->appendSprite(top, -1);
            for (const char* layer : {"_left.png", "_right.png"}) {
                if (auto sprite = frameSprite(base + layer)) {
                    place(sprite, 0.f, 0.f);
                    m_batch->appendSprite(sprite, -1);
                }
            }
        }
    } else if (auto piece = frameSprite(name)) {
        m_batch = cocos2d::CCSpriteBatchNode::createWithTexture(piece->getTexture(), kQuads);
        cocos2d::CCNode::addChild(m_batch, 1.f);
        const int w = static_cast<int>(piece->getContentSize().width);
        const int h = static_cast<int>(piece->getContentSize().height);
        const float W = static_cast<float>((flags & kMirrorX) ? 2 * w : w);
        const float H = static_cast<float>((flags & kMirrorY) ? 2 * h : h);
        m_batch->setContentSize(cocos2d::CCSize(W, H));
        place(piece, 0.f, 0.f);
        m_batch->appendSprite(piece, -1);
        if (flags & kMirrorX) {
            auto copy = frameSprite(name);
            // A sprite scaled by -1 about its left edge reaches left from its position. With a
            // piece 30 wide W is 60, and the copy placed at 60 covers 30 to 60.
            copy->setScaleX(-1.f);
            place(copy, W, 0.f);
            m_batch->appendSprite(copy, -1);
        }
        if (flags & kMirrorY) {
            auto copy = frameSprite(name);
            copy->setScaleY(-1.f);
            place(copy, 0.f, H);
            m_batch->appendSprite(copy, -1);
        }
        if ((flags & kMirrorX) && (flags & kMirrorY)) {
            auto copy = frameSprite(name);
            copy->setScaleX(-1.f);
            copy->setScaleY(-1.f);
            place(copy, W, H);
            m_batch->appendSprite(copy, -1);
        }
    }
    updateTransform();
    updateColor();
}

void GUIBatchSprite::updateTransform() {
    if (!m_batch) return;
    const cocos2d::CCSize size = m_batch->getContentSize();
    // The widget's size follows the absolute scale, so a negative scale flips the picture but
    // keeps the size positive: 30 wide at -1.5 gives 45. The rotation does not enter the size.
    setSize(static_cast<int>(std::fabs(m_scaleX) * size.width),
            static_cast<int>(std::fabs(m_scaleY) * size.height));
    m_batch->setScaleX(m_scaleX);
    m_batch->setScaleY(m_scaleY);
    m_batch->setRotation(m_rotation);
    // Anchored in its own middle and placed in the widget's middle, the batch turns and flips on
    // the spot.
    m_batch->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_batch->setPosition(CCPoint(static_cast<float>(m_width / 2), static_cast<float>(m_height / 2)));
}

void GUIBatchSprite::updateColor() {
    if (!m_batch) return;
    cocos2d::ccBlendFunc blend;
    blend.src = static_cast<int>(m_blendSource);
    blend.dst = static_cast<int>(m_blendDestination);
    m_batch->setBlendFunc(blend);
    const cocos2d::ccColor3B c = getColor();
    m_batch->setQuadsColor(cocos2d::ccColor4B{c.r, c.g, c.b, getOpacity()}, false);
}

void GUIBatchSprite::setRotation(float degrees) {
    m_rotation = degrees;
    updateTransform();
}

void GUIBatchSprite::setBlendFunc(std::uint32_t source, std::uint32_t destination) {
    m_blendSource = source;
    m_blendDestination = destination;
    updateColor();
}

void GUIBatchSprite::setScaleX(float scale) {
    m_scaleX = scale;
    updateTransform();
}

void GUIBatchSprite::setScaleY(float scale) {
    m_scaleY = scale;
    updateTransform();
}

void GUIBatchSprite::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
    updateTransform();
}

void GUIBatchSprite::setScreenScale(float factor) {
    setScale(scaleToScreen(2.f * factor));
}

void GUIBatchSprite::setOpacity(std::uint8_t opacity) {
    GUIWidget::setOpacity(opacity);
    updateColor();
}

void GUIBatchSprite::setColor(const cocos2d::ccColor3B& color) {
    GUIWidget::setColor(color);
    updateColor();
}
