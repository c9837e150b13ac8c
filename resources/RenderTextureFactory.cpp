/*
 * Builds a hidden render texture for use as a mask, with the texture and its sprite set to the
 * same origin and size.
 */
#include "resources/RenderTextureFactory.h"

#include "base/ccTypes.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"

std::shared_ptr<cocos2d::CCRenderTexture> createRenderTexture(const std::string& name, float width,
                                                              float height, int pixelFormat) {
    // Sides that are no whole number of pixels in int range (NaN included) cannot be made.
    const auto fits = [](float side) { return side >= 1.0f && side < 2147483520.0f; };
    // Checked before the casts below, because converting a float outside int range is undefined
    // behaviour. A side of 0.5 is refused, while 1.0 passes.
    if (!fits(width) || !fits(height)) return nullptr;
    auto texture = std::make_shared<cocos2d::CCRenderTexture>();
    if (!texture->init(name, static_cast<int>(width), static_cast<int>(height), pixelFormat, false))
        return nullptr;
    // The content size keeps the fraction that the pixel size loses: a width of 100.7 gives 100
    // pixels but a content width of 100.7.
    const cocos2d::CCSize size(width, height);
    const cocos2d::CCPoint origin(0, 0);
    texture->setAnchorPoint(origin);
    texture->setContentSize(size);
    texture->setPosition(origin);
    if (const auto sprite = texture->getSprite()) {
        sprite->setAnchorPoint(origin);
        sprite->setPosition(origin);
        sprite->setBlendFunc(cocos2d::ccBlendFunc{GL_ONE, GL_ONE});
        sprite->setOpacity(255);
        sprite->setColor(cocos2d::ccc3(255, 255, 255));
        sprite->setContentSize(size);
    }
    texture->setVisible(false);
    return texture;
}
