#pragma once
// The image widget: one engine sprite made from an atlas frame or a loaded texture, sized by the
// image times its own scale, re-given its scale, flip, rotation, blend function, shader and tint
// after every change; darkened while pressed or hovered and grey while not interactive when state
// tinting is on; an optional opacity pulse. Every image change is reported as event 326
// {"success": bool}, dispatched on the sprite itself. Also the sprite that shows an offscreen
// capture of another widget, and the merge of a widget and a sprite into one texture.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "gui/GUIWidget.h"

namespace cocos2d {
class CCSprite;
class CCTexture2D;
class CCRenderTexture;
}  // namespace cocos2d

/// A uniform for the sprite's shader: kind 0 carries one value, 1 two, 2 three.
struct ShaderParam {
    std::string name;
    int kind = 0;
    float value[4] = {0.f, 0.f, 0.f, 0.f};
};

class GUISprite : public GUIWidget, public EventDispatcher {
public:
    /// Event 326, dispatched on the sprite at every image change.
    static constexpr int kImageChangedEvent = 326;
    /// The program of a non-interactive sprite under state tinting.
    static constexpr const char* kGreyProgram = "blackandwhite";

    GUISprite();
    ~GUISprite() override;

    static std::shared_ptr<GUISprite> create();
    static std::shared_ptr<GUISprite> create(const std::string& path);
    static std::shared_ptr<GUISprite> create(const std::shared_ptr<cocos2d::CCTexture2D>& texture);

    // ---- overrides ----
    void update(float dt) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIWidget::setColor;
    void setInteractive(bool on) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;

    // ---- own virtual operations, in slot order ----
    virtual void updateTransform();
    virtual void updateColor();
    void setRotation(float degrees) override;
    virtual void setBlendFunc(std::uint32_t source, std::uint32_t destination);
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    virtual void setFlipX(bool on);
    virtual void setFlipY(bool on);
    /// True when the widget shows the image. keepOld keeps the previous image (and reports
    /// nothing) when the new one is found in neither the frame cache nor the texture cache.
    virtual bool setImage(const std::string& path, bool keepOld);
    /// A sprite made from the whole texture (none for a null texture); unless silent, event 326.
    virtual bool setTexture(const std::shared_ptr<cocos2d::CCTexture2D>& texture, bool silent);

    float getScale() const override { return m_scaleX; }
    float getScaleX() const override { return m_scaleX; }
    float getScaleY() const override { return m_scaleY; }
    float getRotation() const override { return m_rotation; }
    std::uint32_t getBlendSource() const { return m_blendSource; }
    std::uint32_t getBlendDestination() const { return m_blendDestination; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setScreenScale(float factor);
    void setScreenScaleX(float factor);

    int getImageWidth() const;
    int getImageHeight() const;
    std::shared_ptr<cocos2d::CCTexture2D> getTexture() const;
    std::shared_ptr<cocos2d::CCSprite> getSprite() const { return m_sprite; }

    void setStateTinting(bool on);
    bool isStateTinting() const { return m_stateTinting; }
    void setShader(const std::string& name);
    const std::string& getShader() const { return m_shader; }
    void setShaderParam(const std::string& name, float a);
    void setShaderParam(const std::string& name, float a, float b);
    void setShaderParam(const std::string& name, float a, float b, float c);
    void clearShaderParams();
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    void setPulse(bool on);
    bool isPulse() const { return m_pulse; }
    float getPulsePhase() const { return m_pulsePhase; }

protected:
    /// Replaces the engine sprite (null: none), an engine child at z 1.
    void replaceSprite(const std::shared_ptr<cocos2d::CCSprite>& sprite);
    void reportImage(bool success);
    void storeShaderParam(const std::string& name, int kind, float a, float b, float c);

    std::shared_ptr<cocos2d::CCSprite> m_sprite;
    std::uint32_t m_blendSource = 770;       // GL_SRC_ALPHA
    std::uint32_t m_blendDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    bool m_flipX = false;
    bool m_flipY = false;
    float m_rotation = 0.f;
    bool m_pulse = false;
    float m_pulsePhase = 0.f;
    std::string m_shader;
    std::map<std::string, ShaderParam> m_shaderParams;
    bool m_stateTinting = false;
    bool m_highlighted = false;
};

/// A sprite that shows an offscreen capture of another widget.
class GUISurfaceSprite : public GUISprite {
public:
    explicit GUISurfaceSprite(bool stencil) : m_stencil(stencil) {}
    ~GUISurfaceSprite() override;

    static std::shared_ptr<GUISurfaceSprite> create(bool stencil);

    /// Renders the widget's local rectangle (visible children only) and shows it; rect receives
    /// that rectangle, grown to the texture's size. An empty rectangle drops the render texture
    /// and keeps the image shown so far.
    void capture(const std::shared_ptr<GUIWidget>& widget, cocos2d::CCRect& rect);
    std::shared_ptr<cocos2d::CCRenderTexture> getRenderTexture() const { return m_renderTexture; }

private:
    std::shared_ptr<cocos2d::CCRenderTexture> m_renderTexture;
    bool m_stencil;
};

/// One texture of the base's size: the base with the overlay drawn over it with the blend
/// function, both centred. Null when either is missing or no render texture can be made.
std::shared_ptr<cocos2d::CCTexture2D> mergeSprites(const std::shared_ptr<GUIWidget>& base,
                                                   const std::shared_ptr<GUISprite>& overlay,
                                                   std::uint32_t blendSource, std::uint32_t blendDestination);
