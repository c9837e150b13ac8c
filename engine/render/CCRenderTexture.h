#pragma once
// An offscreen framebuffer whose colour attachment is a texture: drawing between begin and end
// lands in the texture, and a child sprite (flipped vertically) shows it in the scene. Also the
// global scissor stack that clips drawing to nested rectangles. Main thread only (GL).

#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"

namespace cocos2d {

class CCImage;
class CCSprite;
class CCTexture2D;

class CCRenderTexture : public CCNode {
public:
    /// Format RGBA8888; null when the size is empty or the framebuffer cannot be made.
    static std::shared_ptr<CCRenderTexture> create(const std::string& name, int width, int height,
                                                   bool withStencil);

    CCRenderTexture() = default;
    ~CCRenderTexture() override;

    /// A non-empty name registers the texture with the texture cache.
    bool init(const std::string& name, int width, int height, int pixelFormat, bool withStencil);

    /// Redirects drawing into the texture (viewport, projection, framebuffer). Pairs do not nest.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    /// begin, clear to the colour, end; the previous clear colour is kept.
    void clear(float r, float g, float b, float a);
    /// Pixels of the region (x, y from the top-left; 0 x 0 is the whole texture), top row first,
    /// as RGBA into the image. False for a null image, a region outside the texture or exactly
    /// one zero side.
    bool readToImage(const std::shared_ptr<CCImage>& image, int x, int y, int width, int height);

    virtual std::shared_ptr<CCSprite> getSprite() const { return m_sprite; }
    /// Replaces the sprite field only; the children are not touched.
    virtual void setSprite(const std::shared_ptr<CCSprite>& sprite) { m_sprite = sprite; }
    std::shared_ptr<CCTexture2D> getTexture() const { return m_texture; }
    int getPixelFormat() const { return m_pixelFormat; }

private:
    std::shared_ptr<CCSprite> m_sprite;
    unsigned int m_framebuffer = 0;
    int m_previousFramebuffer = 0;
    std::shared_ptr<CCTexture2D> m_texture;
    unsigned int m_stencilBuffer = 0;
    int m_pixelFormat = 1;
};

/// Window coordinates as the director reports its size; nested rectangles intersect.
void pushScissorRect(const CCRect& rect);
void popScissorRect();
/// The rectangle in force, or the whole window when the stack is empty.
CCRect getScissorRect();
void applyScissor(int x, int y, int width, int height);
/// Number of rectangles on the stack.
std::size_t getScissorDepth();

}  // namespace cocos2d
