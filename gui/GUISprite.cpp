/*
 * Draws one image through an engine sprite held as a child, with the widget fields as the lasting
 * record of scale, flip, rotation, tint, shader and blend. Setters store a value and then push it
 * to the engine sprite, mostly through updateTransform() and updateColor(). Every image change
 * goes through replaceSprite(), and both update functions run after it, because a new engine
 * sprite knows none of the stored state. GUISurfaceSprite feeds the same path with a render
 * texture, and mergeSprites() borrows two live widgets for one offscreen draw and puts their state
 * back.
 */
#include "gui/GUISprite.h"

#include "gui/GuiUnits.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CCEngineTypes.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/ImageService.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/PictureRequests.h"

using cocos2d::CCPoint;

namespace {

using Gui::Units::kPi;

}  // namespace

// ---- GUISprite ---------------------------------------------------------------------------------

GUISprite::GUISprite() {
    GUIWidget::setColor(cocos2d::ccColor3B{255, 255, 255});
    updateColor();
    GUIWidget::setOpacity(255);
    updateColor();
    // No engine sprite exists yet, so this only stores the scale in place of the 1.f field
    // defaults. It is the same scale that setScreenScale(1.f) gives.
    GUISprite::setScale(scaleToScreen(2.f));
}

GUISprite::~GUISprite() = default;

std::shared_ptr<GUISprite> GUISprite::create() {
    auto sprite = std::make_shared<GUISprite>();
    sprite->init();
    return sprite;
}

std::shared_ptr<GUISprite> GUISprite::create(const std::string& path) {
    auto sprite = create();
    // The image is set, and its event dispatched, before the caller holds the sprite. A caller
    // that needs the outcome can test getSprite().
    sprite->setImage(path, false);
    return sprite;
}

std::shared_ptr<GUISprite> GUISprite::create(const std::shared_ptr<cocos2d::CCTexture2D>& texture) {
    auto sprite = create();
    sprite->setTexture(texture, false);
    return sprite;
}

void GUISprite::replaceSprite(const std::shared_ptr<cocos2d::CCSprite>& sprite) {
    // The old sprite has to be removed while m_sprite still points to it, as that pointer is the
    // handle for the removal.
    if (m_sprite) cocos2d::CCNode::removeChild(m_sprite, false);
    m_sprite = sprite;
    // A z of 1 is not negative, so visitChildren() draws the image after the widget's own draw().
    if (m_sprite) cocos2d::CCNode::addChild(m_sprite, 1.f);
}

void GUISprite::reportImage(bool success) {
    dispatch(kImageChangedEvent, EventParams{{"success", success}});
}

// Looks the path up in the two caches and loads nothing itself. An empty path clears the image and
// returns true without an event. On a miss the result is false: with keepOld the old image stays
// and nothing is reported, without it the image is cleared and a failure is reported.
bool GUISprite::setImage(const std::string& path, bool keepOld) {
    bool result = false;
    if (path.empty()) {
        replaceSprite(nullptr);
        result = true;
    } else {
        std::shared_ptr<cocos2d::CCSprite> made;
        // Atlas frames come first, so a frame wins over a cached texture of the same name.
        if (auto frame = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(path))
            made = cocos2d::CCSprite::createWithSpriteFrame(frame);
        if (!made) {
            if (auto texture = Image::getCachedTexture(path))
                made = cocos2d::CCSprite::createWithTexture(texture);
        }
        // Noted on a hit as well as on a miss, once for each call with a path.
        Gui::Pictures::noteRequest(path, made != nullptr, Gui::Pictures::Use::Picture);
        if (made) {
            replaceSprite(made);
            result = true;
        } else if (!keepOld) {
            replaceSprite(nullptr);
        }
    }
    // With no engine sprite both calls return at once, so a cleared widget keeps the width and
    // height of its last image.
    updateTransform();
    updateColor();
    if (path.empty()) return result;
    if (result)
        reportImage(true);
    else if (!keepOld)
        reportImage(false);
    return result;
}

// A null texture clears the image. The event tells whether a texture was given, while the return
// value tells whether a sprite now exists.
bool GUISprite::setTexture(const std::shared_ptr<cocos2d::CCTexture2D>& texture, bool silent) {
    replaceSprite(texture ? cocos2d::CCSprite::createWithTexture(texture) : nullptr);
    updateTransform();
    updateColor();
    if (!silent) reportImage(texture != nullptr);
    return m_sprite != nullptr;
}

// The size of the unscaled image. An image 64 wide at scale 1.5 gives 64 here, while getWidth()
// gives 96.
int GUISprite::getImageWidth() const {
    return m_sprite ? static_cast<int>(m_sprite->getContentSize().width) : 0;
}

int GUISprite::getImageHeight() const {
    return m_sprite ? static_cast<int>(m_sprite->getContentSize().height) : 0;
}

std::shared_ptr<cocos2d::CCTexture2D> GUISprite::getTexture() const {
    return m_sprite ? m_sprite->getTexture() : nullptr;
}

// Derives the widget's size from image and scale, then places the engine sprite in its middle. An
// image of 65 by 33 at scale 1.5 makes a widget of 97 by 49, with the sprite at (48, 24). Rotation
// does not change the widget's size.
void GUISprite::updateTransform() {
    if (!m_sprite) return;
    const cocos2d::CCSize image = m_sprite->getContentSize();
    // The absolute scale is used because setSize() would clamp the negative size of a mirrored
    // sprite to zero. This must come before setPosition() below, which reads the new m_width and
    // m_height.
    setSize(static_cast<int>(std::fabs(m_scaleX) * image.width),
            static_cast<int>(std::fabs(m_scaleY) * image.height));
    m_sprite->setScaleX(m_scaleX);
    m_sprite->setScaleY(m_scaleY);
    m_sprite->setFlipX(m_flipX);
    m_sprite->setFlipY(m_flipY);
    m_sprite->setRotation(m_rotation);
    // With the anchor in the centre, rotation and negative scale turn the image about its middle
    // and keep it over the widget's area.
    m_sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_sprite->setPosition(CCPoint(static_cast<float>(m_width / 2), static_cast<float>(m_height / 2)));
}

// Rebuilds everything about the sprite's look from stored state, so it can be called after any
// change and in any order with other setters.
void GUISprite::updateColor() {
    if (!m_sprite) return;
    const cocos2d::ccColor3B c = getColor();
    const bool darkened = m_stateTinting && (isPressed() || isHovered() || m_highlighted);
    if (darkened) {
        // Two thirds of each channel, so 255 becomes 170 and 100 becomes 66. The product is
        // computed as int and cannot overflow the byte.
        m_sprite->setColor(cocos2d::ccColor3B{static_cast<unsigned char>(2 * c.r / 3),
                                              static_cast<unsigned char>(2 * c.g / 3),
                                              static_cast<unsigned char>(2 * c.b / 3)});
    } else {
        m_sprite->setColor(c);
    }
    // Uniforms of the former program are dropped first; the stored ones are given again only when
    // the custom shader is chosen.
    m_sprite->clearUniforms();
    // Grey wins over a custom shader. m_shader and its parameters stay stored, so they return once
    // the widget is interactive again.
    if (m_stateTinting && !isInteractive()) {
        m_sprite->setProgramName(kGreyProgram);
    } else if (!m_shader.empty()) {
        m_sprite->setProgramName(m_shader);
        for (const auto& entry : m_shaderParams) {
            cocos2d::CCSprite::Uniform uniform;
            uniform.kind = entry.second.kind;
            for (int i = 0; i < 4; ++i) uniform.values[i] = entry.second.value[i];
            m_sprite->setUniform(entry.first, uniform);
        }
    } else {
        m_sprite->setProgramName(std::string());
    }
    // This overwrites the pulse's momentary opacity, which the next update() sets anew.
    m_sprite->setOpacity(getOpacity());
    cocos2d::ccBlendFunc blend;
    blend.src = static_cast<int>(m_blendSource);
    blend.dst = static_cast<int>(m_blendDestination);
    m_sprite->setBlendFunc(blend);
}

void GUISprite::setRotation(float degrees) {
    m_rotation = degrees;
    updateTransform();
}

void GUISprite::setBlendFunc(std::uint32_t source, std::uint32_t destination) {
    m_blendSource = source;
    // Kept in the fields, the pair also reaches the sprite of a later image, since updateColor()
    // runs after each image change.
    m_blendDestination = destination;
    updateColor();
}

void GUISprite::setScaleX(float scale) {
    m_scaleX = scale;
    updateTransform();
}

void GUISprite::setScaleY(float scale) {
    m_scaleY = scale;
    updateTransform();
}

void GUISprite::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
    updateTransform();
}

void GUISprite::setScreenScale(float factor) {
    setScale(scaleToScreen(2.f * factor));
}

void GUISprite::setScreenScaleX(float factor) {
    // Only the horizontal scale changes; m_scaleY keeps its value.
    setScaleX(scaleToScreen(2.f * factor));
}

void GUISprite::setFlipX(bool on) {
    m_flipX = on;
    // A flip leaves the size alone, so it goes straight to the sprite. updateTransform() repeats
    // it for a later image.
    if (m_sprite) m_sprite->setFlipX(on);
}

void GUISprite::setFlipY(bool on) {
    m_flipY = on;
    if (m_sprite) m_sprite->setFlipY(on);
}

void GUISprite::setOpacity(std::uint8_t opacity) {
    // The base has to store the value first, because updateColor() reads it back through
    // getOpacity().
    GUIWidget::setOpacity(opacity);
    updateColor();
}

void GUISprite::setColor(const cocos2d::ccColor3B& color) {
    GUIWidget::setColor(color);
    updateColor();
}

void GUISprite::setInteractive(bool on) {
    GUIWidget::setInteractive(on);
    // The base clears the interactive flag last, after its nested setPressed() and setHovered()
    // calls. Only this call sees the final state and can pick the grey program.
    updateColor();
}

void GUISprite::setPressed(bool on) {
    // The base ignores this while the widget is not interactive; the refresh then repeats the
    // current look.
    GUIWidget::setPressed(on);
    updateColor();
}

void GUISprite::setHovered(bool on) {
    GUIWidget::setHovered(on);
    updateColor();
}

void GUISprite::setStateTinting(bool on) {
    m_stateTinting = on;
    updateColor();
}

void GUISprite::setShader(const std::string& name) {
    m_shader = name;
    updateColor();
}

void GUISprite::storeShaderParam(const std::string& name, int kind, float a, float b, float c) {
    ShaderParam param;
    param.name = name;
    param.kind = kind;
    param.value[0] = a;
    param.value[1] = b;
    param.value[2] = c;
    // Keyed by name, so a second value for the same name replaces the first, even when its kind
    // differs.
    m_shaderParams[name] = param;
    updateColor();
}

void GUISprite::setShaderParam(const std::string& name, float a) {
    storeShaderParam(name, 0, a, 0.f, 0.f);
}

void GUISprite::setShaderParam(const std::string& name, float a, float b) {
    storeShaderParam(name, 1, a, b, 0.f);
}

void GUISprite::setShaderParam(const std::string& name, float a, float b, float c) {
    storeShaderParam(name, 2, a, b, c);
}

void GUISprite::clearShaderParams() {
    m_shaderParams.clear();
    updateColor();
}

void GUISprite::setHighlighted(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    updateColor();
}

void GUISprite::setPulse(bool on) {
    m_pulse = on;
    // Switching the pulse off must restore the full opacity, or the sprite would stay at the last
    // swing value. The phase is not reset, so a later pulse goes on from where this one stopped.
    if (m_sprite) m_sprite->setOpacity(getOpacity());
}

void GUISprite::update(float dt) {
    if (m_pulse && m_sprite) {
        m_pulsePhase += dt;
        // The swing repeats every half pi, so taking off a whole pi causes no visible jump.
        if (m_pulsePhase > kPi) m_pulsePhase -= kPi;
        // Runs between 0.5 and 1: phase 0 gives 1 and a quarter of pi gives 0.5. With an opacity
        // of 200 the sprite moves between 200 and 100, while getOpacity() still returns 200.
        const float swing = std::fabs(std::cos(2.f * m_pulsePhase)) * 0.5f + 0.5f;
        m_sprite->setOpacity(static_cast<unsigned char>(static_cast<int>(swing * getOpacity())));
    }
    // Comes last because the base runs queued actions, which may drop the last owner. The base
    // keeps the widget alive only until it returns, so no member may be touched after this.
    GUIWidget::update(dt);
}

// ---- GUISurfaceSprite --------------------------------------------------------------------------

GUISurfaceSprite::~GUISurfaceSprite() = default;

std::shared_ptr<GUISurfaceSprite> GUISurfaceSprite::create(bool stencil) {
    auto sprite = std::make_shared<GUISurfaceSprite>(stencil);
    sprite->init();
    return sprite;
}

// A null widget leaves rect untouched. Otherwise rect receives the measured rectangle even when
// nothing can be drawn.
void GUISurfaceSprite::capture(const std::shared_ptr<GUIWidget>& widget, cocos2d::CCRect& rect) {
    if (!widget) return;
    rect = widget->getLocalRect(true);
    if (rect.width <= 0.f || rect.height <= 0.f) {
        m_renderTexture.reset();
        return;
    }
    // A render texture of the right size is drawn over again, so repeated captures of an unchanged
    // size allocate nothing new here.
    const bool sameSize =
        m_renderTexture && m_renderTexture->getSprite() &&
        m_renderTexture->getSprite()->getContentSize().equals(cocos2d::CCSize(rect.width, rect.height));
    if (!sameSize) {
        m_renderTexture = cocos2d::CCRenderTexture::create("GUISurfaceSprite", static_cast<int>(rect.width),
                                                           static_cast<int>(rect.height), m_stencil);
    }
    // If no render texture could be made, the image shown before stays and rect keeps the measured
    // size.
    if (!m_renderTexture || !m_renderTexture->getSprite()) return;
    widget->renderContentTo(m_renderTexture, rect);
    // Each successful capture makes a new engine sprite and dispatches the image event.
    setTexture(m_renderTexture->getSprite()->getTexture(), false);
    const cocos2d::CCSize made = m_renderTexture->getSprite()->getContentSize();
    rect.width = std::max(rect.width, made.width);
    rect.height = std::max(rect.height, made.height);
}

// ---- mergeSprites ------------------------------------------------------------------------------

std::shared_ptr<cocos2d::CCTexture2D> mergeSprites(const std::shared_ptr<GUIWidget>& base,
                                                   const std::shared_ptr<GUISprite>& overlay,
                                                   std::uint32_t blendSource,
                                                   std::uint32_t blendDestination) {
    if (!base || !overlay) return nullptr;
    const int w = base->getWidth();
    const int h = base->getHeight();
    // The state that both widgets lose during the draw. Blend function and colour are kept apart
    // because they change on the overlay only.
    struct Saved {
        int x, y;
        std::uint32_t alignment;
        bool visible;
        std::uint8_t opacity;
    };
    auto save = [](const GUIWidget& widget) {
        return Saved{widget.getX(), widget.getY(), widget.getAlignment(), widget.isVisible(),
                     widget.getOpacity()};
    };
    const Saved savedBase = save(*base);
    const Saved savedOverlay = save(*overlay);
    const cocos2d::ccColor3B overlayColour = overlay->getColor();
    std::shared_ptr<cocos2d::CCRenderTexture> rt =
        cocos2d::CCRenderTexture::create("MERGESPRITES", w, h, false);
    if (rt) {
        rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
        for (GUIWidget* widget :
             {static_cast<GUIWidget*>(base.get()), static_cast<GUIWidget*>(overlay.get())}) {
            // visit() skips an invisible widget, so both are shown for the draw.
            widget->setVisible(true);
            widget->setOpacity(255);
            // The base's left edge lands on 0 for odd and even sizes: with w = 101 the centre is
            // 50 and the edge 50 - 50. It therefore covers the texture exactly.
            widget->setPosition(w / 2, h / 2, GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
        }
        // The overlay's blend function is restored with its other settings below.
        const std::uint32_t oldSource = overlay->getBlendSource();
        const std::uint32_t oldDestination = overlay->getBlendDestination();
        overlay->setBlendFunc(blendSource, blendDestination);
        // White keeps the overlay's own tint out of the merged texture.
        overlay->setColor(cocos2d::ccColor3B{255, 255, 255});
        // The base must be drawn first, as the overlay's blend function works on the pixels
        // already there.
        base->visit();
        overlay->visit();
        rt->end();
        overlay->setBlendFunc(oldSource, oldDestination);
    }
    auto restore = [](GUIWidget& widget, const Saved& saved) {
        widget.setPosition(saved.x, saved.y, saved.alignment);
        widget.setVisible(saved.visible);
        widget.setOpacity(saved.opacity);
    };
    // Runs without a render texture too, and then writes back the values that are already set.
    restore(*base, savedBase);
    restore(*overlay, savedOverlay);
    overlay->setColor(overlayColour);
    return rt && rt->getSprite() ? rt->getSprite()->getTexture() : nullptr;
}
