/*
 * Holds the window's frame size and scale, and passes viewport, scissor and touch input on to GL
 * and the touch dispatcher. It also owns at most one logo and one background sprite, each taken
 * off its parent before it is dropped or replaced. Sprite placement depends on the frame size and
 * the sprite's content size, so layout has to follow a change to either.
 */
#include "engine/director/CCGLView.h"

#include <algorithm>
#include <cstdio>

#include "base/PlatformFiles.h"
#include "engine/director/CCVideoSprite.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/nodes/CCTouchDispatcher.h"
#include "engine/platform/LaunchArguments.h"

namespace cocos2d {

namespace {

CCGLView::MainLayerProvider& mainLayerProvider() {
    static CCGLView::MainLayerProvider provider;
    return provider;
}

/// Uniform scale of content (w, h) onto a frame (fw, fh): the smaller ratio to fit inside, the
/// larger to cover. An empty sprite keeps scale 1.
float frameScale(float fw, float fh, const CCSize& content, bool fit) {
    // Also keeps the divisions below from running on a zero size.
    if (content.width <= 0.f || content.height <= 0.f) return 1.f;
    const float sx = fw / content.width;
    const float sy = fh / content.height;
    // A 1280 x 1024 picture in a 1920 x 1080 frame has ratios 1.5 and about 1.055: covering uses
    // 1.5 and crops the height, fitting uses 1.055 and leaves bars at the sides.
    return fit ? std::min(sx, sy) : std::max(sx, sy);
}

void detach(const std::shared_ptr<CCVideoSprite>& sprite) {
    if (CCNode* parent = sprite->getParent()) parent->removeChild(sprite, false);
}

}  // namespace

CCGLView* CCGLView::getInstance() {
    static CCGLView view;
    return &view;
}

void CCGLView::setMainLayerProvider(MainLayerProvider provider) {
    mainLayerProvider() = std::move(provider);
}

CCGLView::~CCGLView() = default;

// Lays out just the logo. The background needs layoutBackground, and the director takes the new
// size through reshapeProjection.
void CCGLView::setFrameSize(const CCSize& size) {
    m_frameSize = size;
    layoutLogo();
}

// Retina is derived from the factor: 1 turns it off, 2 turns it on.
void CCGLView::setScaleFactor(float factor) {
    m_scaleFactor = factor;
    m_retina = factor > 1.f;
}

void CCGLView::setViewPortInPoints(float x, float y, float w, float h) {
    // Draws queued so far were meant for the old viewport and must go out before it changes; the
    // scissor below follows the same rule.
    cocos2d::CCDrawBatch::flushPending();
    glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
               static_cast<GLsizei>(h));
}

void CCGLView::setScissorInPoints(float x, float y, float w, float h) {
    cocos2d::CCDrawBatch::flushPending();
    glScissor(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w), static_cast<GLsizei>(h));
}

// The second argument tells the dispatcher the kind of touch: 0 begin, 1 move, 2 end, 4 hover, 5
// wheel.
void CCGLView::handleTouchesBegin(const TouchSet& touches) {
    CCTouchDispatcher::getInstance()->touches(touches, 0);
}
void CCGLView::handleTouchesMove(const TouchSet& touches) {
    CCTouchDispatcher::getInstance()->touches(touches, 1);
}
void CCGLView::handleTouchesEnd(const TouchSet& touches) {
    CCTouchDispatcher::getInstance()->touches(touches, 2);
}
void CCGLView::handleTouchesHover(const TouchSet& touches) {
    CCTouchDispatcher::getInstance()->touches(touches, 4);
}
void CCGLView::handleTouchesWheel(const TouchSet& touches) {
    CCTouchDispatcher::getInstance()->touches(touches, 5);
}

// Without a provider or a main layer the sprite is still created and kept, but has no parent.
void CCGLView::playLogo() {
    removeLogo();
    m_logo = CCVideoSprite::create();
    if (!m_logo) return;
    const MainLayerProvider& provider = mainLayerProvider();
    if (const std::shared_ptr<CCNode> mainLayer = provider ? provider() : nullptr)
        mainLayer->addChild(m_logo, 99999);
    m_logo->loadVideo(Platform::getFullPath("video/logo169.ogv"));
    m_logo->play();
    // Comes after loading because the scale is computed from the content size.
    layoutLogo();
}

void CCGLView::layoutLogo() {
    if (!m_logo) return;
    m_logo->setPosition(CCPoint(m_frameSize.width * 0.5f, m_frameSize.height * 0.5f));
    m_logo->setScale(frameScale(m_frameSize.width, m_frameSize.height, m_logo->getContentSize(), false));
}

bool CCGLView::isLogoPlaying() const {
    return m_logo && m_logo->isPlaying();
}

void CCGLView::removeLogo() {
    if (!m_logo) return;
    // Dropping our pointer alone would leave the sprite alive and drawn as a child of its parent.
    detach(m_logo);
    m_logo.reset();
}

// Just stores the values; the fit takes effect at the next layoutBackground or createBackground.
void CCGLView::setBackgroundVideo(const std::string& path, bool fit) {
    m_backgroundVideoPath = path;
    m_fit = fit;
}

// Clears the previous logo and background first, so a caller still holding the old sprite finds it
// without a parent. The view keeps its own reference to the new one for later layouts.
std::shared_ptr<CCVideoSprite> CCGLView::createBackground(bool stillImage, int pictureIndex) {
    removeLogo();
    removeBackground();
    m_stillImage = stillImage;
    m_background = CCVideoSprite::create();
    if (m_background && stillImage) {
        char file[64];
        std::snprintf(file, sizeof file, "static/data/login/screen%i.jpg", pictureIndex);
        m_background->initWithFile(file);  // a missing picture leaves an empty sprite
    }
    if (m_background) {
        layoutBackground(static_cast<int>(m_frameSize.width), static_cast<int>(m_frameSize.height));
    }
    return m_background;
}

void CCGLView::layoutBackground(int width, int height) {
    if (!m_background) return;
    // Integer halves keep the centre on a whole point: a width of 1921 gives 960.
    m_background->setPosition(CCPoint(static_cast<float>(width / 2), static_cast<float>(height / 2)));
    m_background->setScale(frameScale(static_cast<float>(width), static_cast<float>(height),
                                      m_background->getContentSize(), m_fit));
}

bool CCGLView::isBackgroundVideoPlaying() const {
    return !m_stillImage && m_background && m_background->isPlaying();
}

void CCGLView::removeBackground() {
    if (!m_background) return;
    detach(m_background);
    m_background.reset();
}

}  // namespace cocos2d
