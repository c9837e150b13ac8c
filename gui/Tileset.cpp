/*
 * Draws a resizable frame or bar from up to nine atlas pieces by writing quads into a sprite
 * batch. The factories look the pieces up and then call rebuild, which a change of content size
 * calls too; it discards all quads and places corners, edges and centre anew. Layout is done in
 * the node's unscaled units, while content size, borders and clip rectangle are in scaled ones.
 * Each piece is stretched or tiled by its size, and the centre goes to the start of the quad list
 * so that the rest is drawn over it. Colour and opacity are kept as members and written again
 * after each rebuild.
 */
#include "gui/Tileset.h"

#include <algorithm>
#include <cmath>

#include "engine/cache/CCSpriteFrame.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/ImageService.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/PictureRequests.h"

using cocos2d::CCPoint;
using cocos2d::CCRect;
using cocos2d::CCSize;
using cocos2d::CCSprite;

namespace {

// Piece i uses entry i - 1. The numbers run left to right from the bottom row up: 1 to 3 bottom, 4
// to 6 middle, 7 to 9 top, so 5 is the centre.
const char* const kSuffixes[9] = {"BL.png", "B.png",  "BR.png", "L.png", "C.png",
                                  "R.png",  "TL.png", "T.png",  "TR.png"};
// Pieces up to this many pixels are stretched as one quad; larger ones are tiled.
constexpr float kStretchLimit = 8.f;
constexpr float kRoundHalf = 0.49999991f;

int trunc(float value) {
    return static_cast<int>(value);
}

// Content length over scale, truncated; 0 for a zero scale.
int unscaled(float length, float scale) {
    // A tiny scale can make the quotient infinite, and converting infinity or NaN to int is
    // undefined.
    if (scale == 0.f || !std::isfinite(length / scale)) return 0;
    return trunc(length / scale);
}

/// While set, the piece set is the optional centre of a nine-piece frame (not a picture request).
bool g_tilesetCentreOptional = false;

}  // namespace

Tileset::Tileset(int tag, int capacity) : m_tag(tag) {
    // When no texture comes back the batch is left without an atlas; createEmpty detects this
    // through hasAtlas() and returns null.
    auto texture = Image::getCachedTexture(atlasPath());
    if (texture) initWithTexture(texture, static_cast<unsigned int>(std::max(capacity, 1)));
    cocos2d::CCNode::setScale(scaleToScreen(2.f));
}

Tileset::~Tileset() = default;

bool Tileset::hasAtlas() const {
    return getTextureAtlas() && getTextureAtlas()->getTexture();
}

std::shared_ptr<Tileset> Tileset::createEmpty(int tag, int capacity) {
    auto tileset = std::make_shared<Tileset>(tag, capacity);
    if (!tileset->hasAtlas()) return nullptr;
    return tileset;
}

std::shared_ptr<Tileset> Tileset::create(int tag, const std::string& prefix, int capacity) {
    auto tileset = createEmpty(tag, capacity);
    if (!tileset) return nullptr;
    for (int i = 1; i <= 9; ++i) {
        // A frame's centre may be missing: the frame is hollow.
        g_tilesetCentreOptional = i == 5;
        // Rebuilding is put off until all nine pieces are in, so the quads are laid out once.
        tileset->setPiece(i, prefix + kSuffixes[i - 1], false);
    }
    // The flag is global to this file; left set, it would silence the picture requests of later
    // tilesets.
    g_tilesetCentreOptional = false;
    tileset->rebuild();
    return tileset;
}

std::shared_ptr<Tileset> Tileset::createSingle(int tag, const std::string& name, int capacity) {
    // With no corners or edges the insets stay 0, so piece 5 covers the whole content area.
    return createWithPiece(tag, 5, name, capacity);
}

std::shared_ptr<Tileset> Tileset::createVertical(int tag, const std::string& bottom,
                                                 const std::string& centre, const std::string& top,
                                                 int capacity) {
    auto tileset = createEmpty(tag, capacity);
    if (!tileset) return nullptr;
    // Without corners the horizontal gap is the full width, so bottom and top span the bar and the
    // centre fills the height between them.
    tileset->setPiece(2, bottom, false);
    tileset->setPiece(5, centre, false);
    tileset->setPiece(8, top, false);
    tileset->rebuild();
    return tileset;
}

std::shared_ptr<Tileset> Tileset::createHorizontal(int tag, const std::string& left,
                                                   const std::string& centre, const std::string& right,
                                                   int capacity) {
    auto tileset = createEmpty(tag, capacity);
    if (!tileset) return nullptr;
    // Without corners the vertical gap is the full height, so left and right span the bar and the
    // centre fills the width between them.
    tileset->setPiece(4, left, false);
    tileset->setPiece(5, centre, false);
    tileset->setPiece(6, right, false);
    tileset->rebuild();
    return tileset;
}

std::shared_ptr<Tileset> Tileset::createWithPiece(int tag, int index, const std::string& name, int capacity) {
    auto tileset = createEmpty(tag, capacity);
    if (!tileset) return nullptr;
    tileset->setPiece(index, name, true);
    return tileset;
}

const std::shared_ptr<cocos2d::CCSpriteFrame>& Tileset::getPiece(int index) const {
    // A lasting empty pointer, so that a reference can be returned for an index out of range too.
    static const std::shared_ptr<cocos2d::CCSpriteFrame> none;
    if (index < 1 || index > 9) return none;
    return m_pieces[static_cast<std::size_t>(index - 1)];
}

void Tileset::setPiece(int index, const std::string& name, bool rebuildNow) {
    if (index < 1 || index > 9) return;
    // An empty name clears the piece and is not reported as a request. Unless rebuildNow is set,
    // the quads on screen stay as they were until the next rebuild.
    m_pieces[static_cast<std::size_t>(index - 1)] =
        name.empty() ? nullptr : cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(name);
    if (!name.empty() && !g_tilesetCentreOptional)
        Gui::Pictures::noteRequest(name, m_pieces[static_cast<std::size_t>(index - 1)] != nullptr,
                                    Gui::Pictures::Use::Piece);
    if (rebuildNow) rebuild();
}

float Tileset::pieceWidth(int index) const {
    const auto& piece = getPiece(index);
    // The untrimmed size includes the transparent margins cut off in the atlas, so pieces keep
    // their full layout size. A missing piece counts as 0, which the border and inset sums rely
    // on.
    return piece ? piece->getUntrimmedSize().width : 0.f;
}

float Tileset::pieceHeight(int index) const {
    const auto& piece = getPiece(index);
    return piece ? piece->getUntrimmedSize().height : 0.f;
}

unsigned int Tileset::getQuadCount() const {
    return getTextureAtlas() ? getTextureAtlas()->getTotalQuads() : 0u;
}

void Tileset::computeBorders() {
    if (!hasAtlas()) return;
    int left = trunc(pieceWidth(4));
    // Without a side piece the wider corner decides. With no left piece and corners 12 and 10
    // wide, left is 12, and at a scale of 2 the border becomes 24.
    if (left == 0) left = trunc(std::max(pieceWidth(7), pieceWidth(1)));
    int right = trunc(pieceWidth(6));
    if (right == 0) right = trunc(std::max(pieceWidth(9), pieceWidth(3)));
    int bottom = trunc(pieceHeight(2));
    if (bottom == 0) bottom = trunc(std::max(pieceHeight(3), pieceHeight(1)));
    int top = trunc(pieceHeight(8));
    if (top == 0) top = trunc(std::max(pieceHeight(9), pieceHeight(7)));
    int width = left + right;
    int height = bottom + top;
    if (getPiece(5)) {
        // The total size covers one whole centre piece as well as the two borders, so it can
        // exceed the sum of the left and right borders.
        width = trunc(static_cast<float>(width) + pieceWidth(5));
        height = trunc(static_cast<float>(height) + pieceHeight(5));
    }
    const float sx = getScaleX();
    const float sy = getScaleY();
    m_leftBorder = trunc(static_cast<float>(left) * sx);
    m_topBorder = trunc(static_cast<float>(top) * sy);
    m_rightBorder = trunc(static_cast<float>(right) * sx);
    m_bottomBorder = trunc(static_cast<float>(bottom) * sy);
    m_bordersWidth = trunc(static_cast<float>(width) * sx);
    m_bordersHeight = trunc(static_cast<float>(height) * sy);
}

void Tileset::setContentSize(const CCSize& size) {
    cocos2d::CCNode::setContentSize(size);
    rebuild();
}

void Tileset::insertSprite(const std::shared_ptr<CCSprite>& sprite, bool front) {
    const auto own = getTexture();
    const auto theirs = sprite ? sprite->getTexture() : nullptr;
    // A piece from another texture cannot be drawn by this batch.
    // (Compared as objects: asking for a name would wait for a picture still being decoded.)
    if (!own || !theirs || own != theirs) return;
    // Index 0 is the start of the quad list, which is drawn first and so lies beneath the others;
    // -1 appends.
    appendSprite(sprite, front ? 0 : -1);
}

const std::shared_ptr<CCSprite>& Tileset::stamp(const std::shared_ptr<cocos2d::CCSpriteFrame>& piece) {
    // One sprite is reused for many quads. The returned reference is to this shared sprite, so the
    // next call changes what an earlier caller got.
    if (!m_stamp) {
        m_stamp = CCSprite::createWithSpriteFrame(piece);
        if (!m_stamp) return m_stamp;
    } else {
        m_stamp->setDisplayFrame(piece);
    }
    m_stamp->setAnchorPoint(CCPoint(0.f, 0.f));
    // The previous user may have left a stretch on the sprite, so both scales go back to 1.
    m_stamp->setScaleX(1.f);
    m_stamp->setScaleY(1.f);
    return m_stamp;
}

void Tileset::placeQuad(int index, float x, float y, float sx, float sy, bool front) {
    const auto& piece = getPiece(index);
    if (!piece) return;
    const auto& sprite = stamp(piece);
    if (!sprite) return;
    sprite->setPosition(CCPoint(x, y));
    const CCSize& size = sprite->getContentSize();
    // sx and sy are target sizes, not factors, and 0 keeps the natural size. A piece 4 wide with
    // sx = 100 gets a scale of 25; a piece of zero width is left alone to avoid dividing by zero.
    if (sx != 0.f && sx != size.width && size.width != 0.f) sprite->setScaleX(sx / size.width);
    if (sy != 0.f && sy != size.height && size.height != 0.f) sprite->setScaleY(sy / size.height);
    insertSprite(sprite, front);
}

void Tileset::tileHorizontally(int index, float x, float y, float length, float stretch, bool front) {
    const auto& piece = getPiece(index);
    if (!piece || length == 0.f) return;
    const int n = trunc(length + kRoundHalf);
    const int tile = trunc(piece->getUntrimmedSize().width);
    const int tileHeight = trunc(piece->getUntrimmedSize().height);
    if (tile <= 0 || n <= 0) return;
    // A length of 100 with a tile 32 wide gives 3 whole tiles and a remainder of 4, which is
    // covered by a cut tile.
    const int full = n / tile;
    const int rem = n % tile;
    float yScale = 1.f;
    // stretch is the wanted height of the row, with 0 for the natural height.
    if (stretch != 0.f && stretch != static_cast<float>(tileHeight) && tileHeight != 0)
        yScale = stretch / static_cast<float>(tileHeight);
    if (full > 0) {
        const auto& sprite = stamp(piece);
        if (!sprite) return;
        sprite->setScaleY(yScale);
        for (int i = 0; i < full; ++i) {
            sprite->setPosition(CCPoint(x, y));
            insertSprite(sprite, front);
            x += sprite->getContentSize().width;
        }
    }
    if (rem <= 0) return;
    // The cut tile gets a sprite of its own because its texture rectangle is changed.
    auto sprite = CCSprite::createWithSpriteFrame(piece);
    if (!sprite) return;
    const CCSize& untrimmed = piece->getUntrimmedSize();
    CCRect rect = piece->getRect();
    // The frame's offset is measured from the centre, so this is the transparent margin on the
    // left. With 32 untrimmed, 28 trimmed and an offset of 1, the left margin is 3 and the right
    // one 1.
    const float leftOffset = (untrimmed.width - rect.width) / 2.f + piece->getOffset().x;
    const float rightMargin = untrimmed.width - rect.width - leftOffset;
    const float cut = untrimmed.width - static_cast<float>(rem) - rightMargin;
    // Continuing those numbers with rem = 10: the cut is 32 - 10 - 1 = 21 and 7 pixels of picture
    // remain, which with the left margin of 3 make 10. A cut of 0 or less means that the whole
    // picture fits. When rem ends inside the left margin, the width is held at 0.
    if (cut > 0.f) rect.width = std::max(0.f, rect.width - cut);
    sprite->setTextureRect(rect, piece->isRotated(), CCSize(static_cast<float>(rem), untrimmed.height));
    sprite->setAnchorPoint(CCPoint(0.f, 0.f));
    sprite->setPosition(CCPoint(x, y));
    sprite->setScaleY(yScale);
    insertSprite(sprite, front);
}

void Tileset::tileVertically(int index, float x, float y, float length, float stretch, bool front) {
    const auto& piece = getPiece(index);
    if (!piece || length == 0.f) return;
    const int n = trunc(length + kRoundHalf);
    const int tile = trunc(piece->getUntrimmedSize().height);
    const int tileWidth = trunc(piece->getUntrimmedSize().width);
    if (tile <= 0 || n <= 0) return;
    const int full = n / tile;
    const int rem = n % tile;
    float xScale = 1.f;
    // Here stretch is the wanted width of the column, with 0 for the natural width; the tiles
    // climb from y upwards.
    if (stretch != 0.f && stretch != static_cast<float>(tileWidth) && tileWidth != 0)
        xScale = stretch / static_cast<float>(tileWidth);
    if (full > 0) {
        const auto& sprite = stamp(piece);
        if (!sprite) return;
        sprite->setScaleX(xScale);
        for (int i = 0; i < full; ++i) {
            sprite->setPosition(CCPoint(x, y));
            insertSprite(sprite, front);
            y += sprite->getContentSize().height;
        }
    }
    if (rem <= 0) return;
    auto sprite = CCSprite::createWithSpriteFrame(piece);
    if (!sprite) return;
    const CCSize& untrimmed = piece->getUntrimmedSize();
    CCRect rect = piece->getRect();
    const float cut = rect.height - static_cast<float>(rem);
    rect.height = static_cast<float>(rem);
    sprite->setTextureRect(rect, piece->isRotated(), CCSize(untrimmed.width, untrimmed.height - cut));
    sprite->setAnchorPoint(CCPoint(0.f, 0.f));
    sprite->setPosition(CCPoint(x, y));
    sprite->setScaleX(xScale);
    insertSprite(sprite, front);
}

void Tileset::tileArea(int index, float x, float y, float width, float height) {
    const auto& piece = getPiece(index);
    if (!piece || height == 0.f) return;
    int rows = trunc(height);
    // A fractional height counts as one more pixel row, so 40.5 becomes 41. With a tile 16 high
    // that gives 2 full rows and a remainder of 9.
    if (height != std::floor(height)) ++rows;
    const int tile = trunc(piece->getUntrimmedSize().height);
    if (tile <= 0) return;
    const int full = rows / tile;
    const int rem = rows % tile;
    // The tiles go in front of the quads already there. A large area has many thousands of them:
    // they are appended and then moved to the front in one pass, not inserted one by one.
    const unsigned int first = getQuadCount();
    for (int i = 0; i < full; ++i) {
        tileHorizontally(index, x, y, width, 0.f, false);
        y += static_cast<float>(tile);
    }
    // The last strip is squeezed to the remaining height, not cut: in the example a tile 16 high
    // is drawn 9 high.
    if (rem > 0) tileHorizontally(index, x, y, width, static_cast<float>(rem), false);
    // first is the quad count from before the loop, so what lies from there on is the area. Left
    // at the end of the list, it would be drawn over the corners and edges.
    if (getTextureAtlas()) getTextureAtlas()->moveQuadsToFront(first);
}

void Tileset::rebuild() {
    if (!hasAtlas()) return;
    removeAllChildren();
    // Borders depend on the pieces and the scale, not on the content size, so they are known even
    // while the size is still 0.
    computeBorders();
    // The node's scale enlarges the quads again when drawing, so a content width of 200 at a scale
    // of 2 is laid out as 100.
    const int width = unscaled(getContentSize().width, getScaleX());
    const int height = unscaled(getContentSize().height, getScaleY());
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);

    // Corners at natural size; a later corner overwrites the running values of an earlier one.
    float leftW = 0.f, rightW = 0.f, bottomH = 0.f, topH = 0.f;
    if (getPiece(1)) {
        placeQuad(1, 0.f, 0.f, 0.f, 0.f, false);
        leftW = static_cast<float>(trunc(pieceWidth(1)));
        bottomH = static_cast<float>(trunc(pieceHeight(1)));
    }
    if (getPiece(3)) {
        rightW = static_cast<float>(trunc(pieceWidth(3)));
        bottomH = static_cast<float>(trunc(pieceHeight(3)));
        placeQuad(3, W - rightW, 0.f, 0.f, 0.f, false);
    }
    if (getPiece(7)) {
        leftW = static_cast<float>(trunc(pieceWidth(7)));
        topH = static_cast<float>(trunc(pieceHeight(7)));
        placeQuad(7, 0.f, H - topH, 0.f, 0.f, false);
    }
    if (getPiece(9)) {
        rightW = static_cast<float>(trunc(pieceWidth(9)));
        topH = static_cast<float>(trunc(pieceHeight(9)));
        placeQuad(9, W - rightW, H - topH, 0.f, 0.f, false);
    }

    // With W = 100 and corners 12 wide the gap is 76. When the corners alone are wider than the
    // frame, it is 0: the edges are left out and the corners overlap.
    const float hGap = std::max(0.f, W - rightW - leftW);
    const float vGap = std::max(0.f, H - bottomH - topH);
    // Insets start at the corner sizes and are replaced by an edge's own thickness once that edge
    // is drawn.
    float bottomInset = bottomH, topInset = topH, leftInset = leftW, rightInset = rightW;

    auto horizontalEdge = [&](int index, float x, float y) {
        // The size along the edge decides: a piece 8 wide is stretched across the gap, one 9 wide
        // is tiled. The thickness stays natural in both cases.
        if (pieceWidth(index) <= kStretchLimit)
            placeQuad(index, x, y, hGap, 0.f, false);
        else
            tileHorizontally(index, x, y, hGap, 0.f, false);
    };
    auto verticalEdge = [&](int index, float x, float y) {
        if (pieceHeight(index) <= kStretchLimit)
            placeQuad(index, x, y, 0.f, vGap, false);
        else
            tileVertically(index, x, y, vGap, 0.f, false);
    };
    if (getPiece(2) && hGap > 0.f) {
        horizontalEdge(2, leftW, 0.f);
        bottomInset = pieceHeight(2);
    }
    if (getPiece(8) && hGap > 0.f) {
        horizontalEdge(8, leftW, H - pieceHeight(8));
        topInset = pieceHeight(8);
    }
    if (getPiece(4) && vGap > 0.f) {
        // Starts above the bottom corners and is vGap long, so it ends where the top corners
        // begin.
        verticalEdge(4, 0.f, bottomH);
        leftInset = pieceWidth(4);
    }
    if (getPiece(6) && vGap > 0.f) {
        verticalEdge(6, W - pieceWidth(6), bottomH);
        rightInset = pieceWidth(6);
    }

    // With corners 12 wide but side edges 4 wide, a frame of 100 gets a centre of 92 that reaches
    // 8 pixels under each corner. This is why the centre has to be drawn beneath the rest.
    const float cw = std::max(0.f, W - leftInset - rightInset);
    const float ch = std::max(0.f, H - bottomInset - topInset);
    if (getPiece(5) && cw > 0.f && ch > 0.f) {
        // Each axis chooses on its own. A centre 4 wide and 32 high is stretched to the full width
        // and tiled upwards, so the length passed is ch and the stretch is cw.
        const bool narrow = pieceWidth(5) <= kStretchLimit;
        const bool low = pieceHeight(5) <= kStretchLimit;
        if (narrow && low)
            placeQuad(5, leftInset, bottomInset, cw, ch, true);
        else if (narrow)
            tileVertically(5, leftInset, bottomInset, ch, cw, true);
        else if (low)
            tileHorizontally(5, leftInset, bottomInset, cw, ch, true);
        else
            tileArea(5, leftInset, bottomInset, cw, ch);
    }
    m_stamp.reset();
    // The quads are new, so the stored colour and opacity have to be written into them again.
    writeQuadColors(false);
}

void Tileset::writeQuadColors(bool raw) {
    // Clamped here because m_opacity keeps the value as given, and a value outside 0 to 255 would
    // wrap in a byte: 256 would become 0.
    const auto opacity = static_cast<unsigned char>(std::clamp(m_opacity, 0, 255));
    setQuadsColor(cocos2d::ccColor4B{m_color.r, m_color.g, m_color.b, opacity}, raw);
}

void Tileset::setColor(const cocos2d::ccColor3B& color) {
    m_color = color;
    writeQuadColors(false);
}

void Tileset::setOpacity(int opacity, bool raw) {
    m_opacity = opacity;
    writeQuadColors(raw);
}

void Tileset::setShaderProgram(const std::string& name) {
    // Without an atlas the name is dropped, not kept for later.
    if (!getTextureAtlas()) return;
    getTextureAtlas()->setProgramName(name);
}

void Tileset::setClipRect(const CCRect& rect) {
    m_clipRect = rect;
    // Stays on for later frames. A rectangle without a positive width and height then makes visit
    // draw nothing.
    m_clipping = true;
}

void Tileset::visit() {
    if (!isVisible()) return;
    if (!m_clipping) {
        CCSpriteBatchNode::visit();
        return;
    }
    const float sx = getScaleX();
    const float sy = getScaleY();
    // nodeToWorld applies the node's scale, so the scaled clip origin is divided by it first: x =
    // 30 at a scale of 2 goes in as 15 and comes out 30 from the node's origin.
    const CCPoint origin(sx != 0.f ? m_clipRect.x / sx : 0.f, sy != 0.f ? m_clipRect.y / sy : 0.f);
    const CCPoint world = nodeToWorld(origin);
    // Written as a negated comparison so that NaN is turned away too. It returns before the push,
    // which keeps pushes and pops paired.
    if (!(m_clipRect.width > 0.f) || !(m_clipRect.height > 0.f)) return;
    cocos2d::pushScissorRect(CCRect(world.x, world.y, m_clipRect.width, m_clipRect.height));
    CCSpriteBatchNode::visit();
    cocos2d::popScissorRect();
}
