#include "engine/render/CCDrawWarmUp.h"

#include <memory>
#include <vector>

#include "engine/base/CCEngineTypes.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

constexpr int kSide = 16;  // of the render texture, the sprite and the window's corner drawn into

/// A white opaque RGBA8888 picture, as the screens' own pictures are uploaded.
std::shared_ptr<CCTexture2D> whiteTexture() {
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(kSide) * kSide * 4, 255);
    auto texture = std::make_shared<CCTexture2D>();
    const CCSize size(static_cast<float>(kSide), static_cast<float>(kSide));
    if (!texture->initWithData(pixels.data(), CCTexture2D::kFormatRGBA8888, kSide, kSide, size)) return nullptr;
    return texture;
}

void drawSprite(CCSprite& sprite, int src, int dst) {
    sprite.setBlendFunc(ccBlendFunc{src, dst});
    sprite.visit();
}

/// Two triangles of colour only through the batch, under alpha blending.
void drawColourTriangles(float alpha) {
    CCDrawBatch::Vertex* v = CCDrawBatch::getInstance().add(CCGLState::getInstance().getMVP(), false, 0,
                                                            CCDrawBatch::kTextureWrap, GL_SRC_ALPHA,
                                                            GL_ONE_MINUS_SRC_ALPHA, true, alpha >= 1.f, 6);
    if (!v) return;
    const float corners[6][2] = {{0, 0}, {kSide, 0}, {0, kSide}, {0, kSide}, {kSide, 0}, {kSide, kSide}};
    for (int i = 0; i < 6; ++i) {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
        v[i].u = v[i].v = v[i].textured = 0.f;
        v[i].r = v[i].g = v[i].b = 1.f;
        v[i].a = alpha;
    }
}

/// The sprite through the batch, then colour only: a run of its own, drawn by the batch's
/// program that samples no texture (colour joining a textured run is drawn by the textured one).
void drawBatched(CCSprite& sprite, float alpha) {
    {
        CCDrawBatch::Scope batch;
        drawSprite(sprite, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    CCDrawBatch::Scope batch;
    drawColourTriangles(alpha);
}

/// The draws of the warm-up, under an identity model-view and alpha blending; none without a
/// render texture. The textures it made are gone when it returns.
void drawStates() {
    auto target = CCRenderTexture::create("", kSide, kSide, false);
    const auto texture = whiteTexture();
    auto sprite = texture ? CCSprite::createWithTexture(texture) : nullptr;
    if (!target || !sprite) return;
    sprite->setPosition(CCPoint(kSide / 2.f, kSide / 2.f));

    // Into a render texture: plain, masking (the destination's alpha keeps the picture) and
    // tinting (times the destination's colour), then batched.
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    drawSprite(*sprite, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawSprite(*sprite, GL_DST_ALPHA, GL_ZERO);
    drawSprite(*sprite, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    drawBatched(*sprite, 1.f);
    target->end();

    // Into the window at no opacity: clipped as widgets are, then a filled shape as bars draw.
    sprite->setOpacity(0);
    pushScissorRect(CCRect(0.f, 0.f, static_cast<float>(kSide), static_cast<float>(kSide)));
    drawSprite(*sprite, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBatched(*sprite, 0.f);
    popScissorRect();
    setAlphaBlending();
    setDrawColor4F(0.f, 0.f, 0.f, 0.f);
    drawSolidArc(kSide / 2.f, kSide / 2.f, kSide / 2.f, 8, 0.f, 6.2831853f);
}

}  // namespace

void warmUpDrawStates() {
    CCDrawBatch::flushPending();
    CCGLState& gl = CCGLState::getInstance();
    const unsigned int matrixMode = gl.getMatrixMode();
    const int savedSrc = gl.getBlendSrc(), savedDst = gl.getBlendDst();
    const bool savedBlend = gl.isBlendEnabled();
    const CCGLState::Color4F savedColour = gl.getColor();
    const int savedTexture = gl.getBoundTexture();
    gl.setMatrixMode(CCGLState::kModelView);
    gl.pushMatrix();
    gl.loadIdentity();
    setAlphaBlending();

    drawStates();

    gl.popMatrix();
    gl.setMatrixMode(matrixMode);
    gl.setColorF(savedColour.r, savedColour.g, savedColour.b, savedColour.a);
    gl.setBlendEnabled(savedBlend);
    if (savedSrc >= 0 && savedDst >= 0) gl.setBlendFunc(savedSrc, savedDst);
    if (savedTexture > 0) gl.bindTexture(GL_TEXTURE_2D, static_cast<unsigned int>(savedTexture));
}

}  // namespace cocos2d
