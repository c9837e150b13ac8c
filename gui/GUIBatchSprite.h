#pragma once
// A picture built from one frame of the GUI atlases and copies of it mirrored horizontally,
// vertically or both (flags 1, 2, 3), or from three layers of one picture (flags 4: the frames
// base + "_top.png", "_left.png", "_right.png"), all drawn through one sprite batch. It scales,
// rotates and tints like the image widget. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/GUIWidget.h"

namespace cocos2d {
class CCSpriteBatchNode;
}

class GUIBatchSprite : public GUIWidget {
public:
    static constexpr unsigned kMirrorX = 1;
    static constexpr unsigned kMirrorY = 2;
    static constexpr unsigned kLayers = 4;

    GUIBatchSprite(const std::string& name, unsigned flags);

    static std::shared_ptr<GUIBatchSprite> create(const std::string& name, unsigned flags);

    // ---- overrides ----
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIWidget::setColor;

    // ---- own virtual operations, in slot order ----
    virtual void updateTransform();
    virtual void updateColor();
    void setRotation(float degrees) override;
    virtual void setBlendFunc(std::uint32_t source, std::uint32_t destination);
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    /// Replaces the picture; a name that is not a loaded frame leaves no picture.
    virtual void setImage(const std::string& name, unsigned flags);

    float getScale() const override { return m_scaleX; }
    float getScaleX() const override { return m_scaleX; }
    float getScaleY() const override { return m_scaleY; }
    float getRotation() const override { return m_rotation; }
    void setScreenScale(float factor);
    std::shared_ptr<cocos2d::CCSpriteBatchNode> getBatch() const { return m_batch; }

private:
    std::shared_ptr<cocos2d::CCSpriteBatchNode> m_batch;
    std::uint32_t m_blendSource = 770;
    std::uint32_t m_blendDestination = 771;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
};
