/*
 * Builds a framebuffer around a texture, redirects drawing into it, reads its pixels back, and
 * keeps the stack of clip rectangles. Calls to begin and end bracket a redirection: begin saves
 * the bound framebuffer and pushes a projection, and end undoes both. Clearing and reading back go
 * through the same pair. Both halves flush the draw batch before they change the target or the
 * scissor, because queued geometry has to be drawn under the state it was added for.
 */
#include "engine/render/CCRenderTexture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/cache/CCTextureCache.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// Each entry is already in window coordinates and already cut to the one below it, so the last
// entry alone is the rectangle in force.
std::vector<CCRect>& scissorStack() {
    static std::vector<CCRect> stack;
    return stack;
}

void setViewport(float x, float y, float w, float h) {
    if (CCGLView* view = CCDirector::getInstance()->getOpenGLView()) view->setViewPortInPoints(x, y, w, h);
}

// The casts cut fractions off towards zero, so a width of 10.7 becomes 10.
void applyRect(const CCRect& r) {
    applyScissor(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                 static_cast<int>(r.height));
}

}  // namespace

std::shared_ptr<CCRenderTexture> CCRenderTexture::create(const std::string& name, int width, int height,
                                                         bool withStencil) {
    // Multiplied in 64 bits so that large sides do not overflow int. Two negative sides give a
    // positive product and pass here; init turns them away by checking each side.
    if (static_cast<long long>(width) * height < 1) return nullptr;
    auto node = std::make_shared<CCRenderTexture>();
    if (!node->init(name, width, height, CCTexture2D::kFormatRGBA8888, withStencil)) return nullptr;
    return node;
}

CCRenderTexture::~CCRenderTexture() {
    removeAllChildren();
    // Zero means the object was never made. The entry point is tested too, since it is a pointer
    // that may be null.
    if (m_framebuffer && qmgl::glDeleteFramebuffersEXT) qmgl::glDeleteFramebuffersEXT(1, &m_framebuffer);
    if (m_stencilBuffer && qmgl::glDeleteRenderbuffers) qmgl::glDeleteRenderbuffers(1, &m_stencilBuffer);
}

bool CCRenderTexture::init(const std::string& name, int width, int height, int pixelFormat,
                           bool withStencil) {
    if (width < 1 || height < 1 || static_cast<long long>(width) * height < 1) return false;
    if (!qmgl::glGenFramebuffers || !qmgl::glBindFramebufferEXT || !qmgl::glFramebufferTexture2DEXT ||
        !qmgl::glCheckFramebufferStatusEXT) {
        return false;
    }
    // Remembered so that making a texture while another target is bound ends with that target
    // bound again.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);

    unsigned int texWidth = static_cast<unsigned int>(width);
    unsigned int texHeight = static_cast<unsigned int>(height);
    // Only the storage is rounded up: 100 x 60 gets a 128 x 64 texture, while its content size
    // stays 100 x 60. The viewport, projection and readback use the content size.
    if (!CCConfiguration::getInstance()->supportsNPOT) {
        texWidth = nextPowerOfTwo(texWidth);
        texHeight = nextPowerOfTwo(texHeight);
    }
    m_pixelFormat = pixelFormat;
    m_texture = std::make_shared<CCTexture2D>();
    if (!m_texture->initWithData(nullptr, pixelFormat, texWidth, texHeight,
                                 CCSize(static_cast<float>(width), static_cast<float>(height)))) {
        m_texture.reset();
        return false;
    }

    qmgl::glGenFramebuffers(1, &m_framebuffer);
    qmgl::glBindFramebufferEXT(GL_FRAMEBUFFER, m_framebuffer);
    // When the entry point is missing the stencil is skipped without an error. The buffer takes
    // the rounded size, so it matches the colour texture.
    if (withStencil && qmgl::glGenRenderbuffers) {
        qmgl::glGenRenderbuffers(1, &m_stencilBuffer);
        qmgl::glBindRenderbuffer(GL_RENDERBUFFER, m_stencilBuffer);
        qmgl::glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, static_cast<GLsizei>(texWidth),
                                    static_cast<GLsizei>(texHeight));
        qmgl::glBindRenderbuffer(GL_RENDERBUFFER, 0);
        qmgl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        m_stencilBuffer);
    }
    qmgl::glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getName(),
                                    0);

    bool ok = false;
    if (qmgl::glCheckFramebufferStatusEXT(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Registered only once the framebuffer is complete, so a failed attachment leaves no entry
        // under the name.
        if (!name.empty()) CCTextureCache::getInstance()->addRenderTexture(m_texture, name);
        m_sprite = CCSprite::createWithTexture(m_texture);
        if (m_sprite) {
            // Row 0 of the texture is the bottom of what was drawn, hence the flip to show it
            // upright.
            m_sprite->setFlipY(true);
            addChild(m_sprite, 0);
            ok = true;
        }
    }
    // Reached on failure as well. A framebuffer that proved unusable is deleted by the destructor
    // when create drops the node.
    qmgl::glBindFramebufferEXT(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFramebuffer));
    return ok;
}

void CCRenderTexture::begin() {
    if (!m_texture) return;
    // What is pending belongs to the target drawn so far.
    CCDrawBatch::flushPending();
    const CCSize size = m_texture->getContentSize();
    const CCSize win = CCDirector::getInstance()->getWinSize();
    setViewport(0.f, 0.f, size.width, size.height);
    CCGLState& state = CCGLState::getInstance();
    state.setMatrixMode(CCGLState::kProjection);
    state.pushMatrix();
    if (win.width > 0.f && win.height > 0.f) {
        // Scales the pushed projection so that a point in the texture covers one point of the
        // viewport. For a 100-wide texture and an 800-wide window the bounds are -0.125 and 0.125,
        // a scale of 8: x = 100 lands where x = 800 did, at the right edge. A window without size
        // skips this, which avoids dividing by zero.
        state.ortho(-size.width / win.width, size.width / win.width, -size.height / win.height,
                    size.height / win.height, -1.f, 1.f);
    }
    state.setMatrixMode(CCGLState::kModelView);
    // There is one slot for the previous target, so a second begin before end would overwrite it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
    qmgl::glBindFramebufferEXT(GL_FRAMEBUFFER, m_framebuffer);
    state.setDefaultBlendFunc();
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    GLfloat previous[4] = {0.f, 0.f, 0.f, 0.f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(r, g, b, a);
    // glClear ignores the viewport, so padding from rounding up is cleared too, but an enabled
    // scissor test still limits it.
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

void CCRenderTexture::end() {
    if (!m_texture) return;
    // Must come before the framebuffer changes, or the last queued triangles would land in the
    // previous target.
    CCDrawBatch::flushPending();
    qmgl::glBindFramebufferEXT(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFramebuffer));
    const CCSize win = CCDirector::getInstance()->getWinSize();
    // Sets the whole window's viewport, not the one in force before begin. The matrix mode
    // likewise ends as model-view, whatever it was.
    setViewport(0.f, 0.f, win.width, win.height);
    CCGLState& state = CCGLState::getInstance();
    state.setMatrixMode(CCGLState::kProjection);
    state.popMatrix();
    state.setMatrixMode(CCGLState::kModelView);
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

bool CCRenderTexture::readToImage(const std::shared_ptr<CCImage>& image, int x, int y, int width,
                                  int height) {
    if (!image || !m_texture) return false;
    const int tx = static_cast<int>(m_texture->getContentSize().width);
    const int ty = static_cast<int>(m_texture->getContentSize().height);
    if (x < 0 || x >= tx || y < 0 || y >= ty || width < 0 || height < 0) return false;
    if (width == 0 && height == 0) {
        width = tx;
        height = ty;
    } else if (width == 0 || height == 0) {
        return false;
    }
    // Cut at the right and lower edges: in a 40 x 30 texture, 100 x 100 from (5, 26) becomes 35 x
    // 4.
    const int readWidth = std::min(width, tx - x);
    const int readHeight = std::min(height, ty - y);

    // Only the region is read, into the image's own buffer; framebuffer rows run bottom-up, the
    // image's top-down with y counted from the top, so the rows are swapped in place.
    const std::size_t rowBytes = static_cast<std::size_t>(readWidth) * 4;
    // The buffer is passed on to the image at the end and is not freed here.
    auto* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * static_cast<std::size_t>(readHeight)));
    if (!pixels) return false;
    begin();
    // No padding between rows, so row n starts at n * rowBytes as the swap below expects. The
    // setting stays at 1 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Turns y from the top into GL's y from the bottom: height 30, y 26 and 4 rows give 30 - 26 -
    // 4 = 0, the lowest rows.
    glReadPixels(x, ty - y - readHeight, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    end();
    std::vector<unsigned char> row(rowBytes);
    // Stops when the two indices meet, so the middle row of an odd height stays where it is.
    for (int top = 0, bottom = readHeight - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels + static_cast<std::size_t>(top) * rowBytes;
        unsigned char* b = pixels + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return image->initWithRawRGBA(pixels, readWidth, readHeight);
}

void pushScissorRect(const CCRect& rect) {
    CCDrawBatch::flushPending();
    auto director = CCDirector::getInstance();
    const CCSize win = director->getWinSize();
    float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Turns the rectangle into the window's frame. In a 100 x 80 window, orientation 1 takes (10,
    // 20) sized 30 x 40 to (60, 20). Orientations 2 and 3 are quarter turns, so the sides swap as
    // well.
    switch (director->getOrientation()) {
        case 1:
            x = win.width - w - x;
            y = win.height - h - y;
            break;
        case 2: {
            // Both values are worked out before either is assigned, since each needs the old
            // coordinates.
            const float nx = y, ny = win.width - w - x;
            x = nx;
            y = ny;
            std::swap(w, h);
            break;
        }
        case 3: {
            const float nx = win.height - h - y, ny = x;
            x = nx;
            y = ny;
            std::swap(w, h);
            break;
        }
        default:
            break;
    }
    glEnable(GL_SCISSOR_TEST);
    auto& stack = scissorStack();
    if (!stack.empty()) {
        const CCRect& top = stack.back();
        const float nx = std::max(x, top.x);
        const float ny = std::max(y, top.y);
        // The outer max keeps the far edge from falling before the near one, so rectangles that do
        // not meet give a zero size. glScissor rejects a negative size.
        const float right = std::max(nx, std::min(x + w, top.x + top.width));
        const float upper = std::max(ny, std::min(y + h, top.y + top.height));
        x = nx;
        y = ny;
        w = right - nx;
        h = upper - ny;
    }
    const CCRect clipped(x, y, w, h);
    applyRect(clipped);
    stack.push_back(clipped);
}

void popScissorRect() {
    CCDrawBatch::flushPending();
    auto& stack = scissorStack();
    if (!stack.empty()) stack.pop_back();
    if (stack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Enabled again in case the test was switched off between the push and this pop.
    glEnable(GL_SCISSOR_TEST);
    applyRect(stack.back());
}

CCRect getScissorRect() {
    const auto& stack = scissorStack();
    if (!stack.empty()) return stack.back();
    const CCSize win = CCDirector::getInstance()->getWinSize();
    return CCRect(0.f, 0.f, win.width, win.height);
}

// Sets the box only: the stack, the enable flag and the draw batch are not touched, and without a
// view nothing happens.
void applyScissor(int x, int y, int width, int height) {
    if (CCGLView* view = CCDirector::getInstance()->getOpenGLView()) {
        view->setScissorInPoints(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                 static_cast<float>(height));
    }
}

std::size_t getScissorDepth() {
    return scissorStack().size();
}

}  // namespace cocos2d
