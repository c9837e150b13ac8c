/*
 * Wraps one of two cocos2d text nodes, a bitmap font or a TrueType one, chosen at construction,
 * and forwards text, colour and measurements to whichever exists. The nodes work in their own
 * units; m_fontScale converts between these and the label's size, which is measured again after
 * changes to text, scale or spacing. TrueType fonts with a stroke also carry an outline, a texture
 * made by drawing the text several times around a small circle. The cursor variant caches the
 * positions of cursor and selection anchor when index, text or spacing changes, and draws both
 * over the text in visit.
 */
#include "gui/GUILabel.h"

#include <algorithm>
#include <cmath>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"

using cocos2d::CCPoint;

namespace {

// Upper bound for a side of the outline texture, margins included.
constexpr int kStrokeLimit = 1024;
constexpr float kDegToRad = 0.017453292f;
const cocos2d::ccColor3B kLabelBlack{0, 0, 0};

}  // namespace

// ---- GUILabel ----------------------------------------------------------------------------------

GUILabel::GUILabel(const std::string& text, const std::string& fontPath, int width, int alignment,
                   bool ellipsize, bool trueType, float fontSize)
    : m_text(text),
      m_descriptor(&Gui::fontDescriptorOf(fontPath)),
      m_fontPath(fontPath),
      m_labelWidth(width),
      m_alignment(alignment),
      m_ellipsize(ellipsize),
      m_trueType(trueType),
      m_fontSize(fontSize) {
    if (!m_trueType) {
        m_fontScale = m_descriptor->size;
        // The node wraps before it is scaled, so the width is converted to its units: 200 at scale
        // 0.5 becomes 400. A scale of 0 passes the width on unchanged, which avoids a division by
        // zero.
        const int wrap =
            m_fontScale != 0.f ? static_cast<int>(static_cast<float>(width) / m_fontScale) : width;
        m_bitmapNode = cocos2d::CCLabelBMFontMultiline::create(text, fontPath, wrap, alignment, ellipsize);
        if (m_bitmapNode) {
            m_bitmapNode->setScale(m_fontScale);
            // Anchor and position at the origin make the node's lower left corner that of the
            // label, so character positions need only scaling to become label coordinates.
            m_bitmapNode->setAnchorPoint(CCPoint(0.f, 0.f));
            m_bitmapNode->setPosition(CCPoint(0.f, 0.f));
            cocos2d::CCNode::addChild(m_bitmapNode, 0.f);
        }
    } else {
        // A font size of 0 asks for the descriptor's own size, and a negative width is treated as
        // 0.
        if (m_fontSize == 0.f) m_fontSize = m_descriptor->size;
        if (m_labelWidth < 0) m_labelWidth = 0;
        m_trueTypeNode = cocos2d::CCLabelTTF::create(
            text, cocos2d::CCSize(static_cast<float>(m_labelWidth) / m_fontScale, 0.f), alignment,
            m_descriptor->family, m_fontSize, m_descriptor->colour, m_descriptor->stroke ? 1 : 0);
        if (m_trueTypeNode) {
            m_trueTypeNode->setAnchorPoint(CCPoint(0.f, 0.f));
            m_trueTypeNode->setPosition(CCPoint(0.f, 0.f));
            m_trueTypeNode->setScale(m_fontScale);
            cocos2d::CCNode::addChild(m_trueTypeNode, 0.f);
            if (m_descriptor->stroke && !m_text.empty()) rebuildOutline();
        }
        // Only TrueType labels subscribe, as the reload branch in onEvent has work for that node
        // alone.
        Model::getInstance()->addListener(BusEvent::kTexturesReload, this);
    }
    resizeToNode();
}

GUILabel::~GUILabel() = default;

std::shared_ptr<GUILabel> GUILabel::create(const std::string& text, const std::string& fontPath, int width,
                                           int alignment, bool ellipsize) {
    // CJK languages get the TrueType node, others the bitmap font. Callers that need a particular
    // kind use the overload below.
    return create(text, fontPath, width, alignment, ellipsize, Platform::isCjkLanguage(), 0.f);
}

std::shared_ptr<GUILabel> GUILabel::create(const std::string& text, const std::string& fontPath, int width,
                                           int alignment, bool ellipsize, bool trueType, float fontSize) {
    auto label = std::make_shared<GUILabel>(text, fontPath, width, alignment, ellipsize, trueType, fontSize);
    label->init();
    return label;
}

void GUILabel::resizeToNode() {
    cocos2d::CCSize size;
    if (m_bitmapNode)
        size = m_bitmapNode->getContentSize();
    else if (m_trueTypeNode)
        size = m_trueTypeNode->getContentSize();
    else
        return;
    // Fractions are cut off: a node 101 wide at scale 0.5 makes a label 50 wide, while
    // getExactWidth reports 50.5. With no node the previous size stays.
    setSize(static_cast<int>(size.width * m_fontScale), static_cast<int>(size.height * m_fontScale));
}

float GUILabel::getExactWidth() const {
    if (m_bitmapNode) return m_bitmapNode->getContentSize().width * m_fontScale;
    if (m_trueTypeNode) return m_trueTypeNode->getContentSize().width * m_fontScale;
    return 0.f;
}

// The old outline goes first, so an empty text ends up with none. m_outline can also stay null
// when createStroke cannot make its texture, which is why the result is checked before it is
// added.
void GUILabel::rebuildOutline() {
    if (m_outline) {
        cocos2d::CCNode::removeChild(m_outline, false);
        m_outline.reset();
    }
    if (m_text.empty() || !m_trueTypeNode) return;
    m_outline = createStroke(m_trueTypeNode, 1, kLabelBlack);
    if (m_outline) cocos2d::CCNode::addChild(m_outline, 0.f);
}

void GUILabel::setText(const std::string& text) {
    // Saves a new layout and, for stroked fonts, a new outline texture when the text has not
    // changed.
    if (text == m_text) return;
    m_text = text;
    if (m_bitmapNode) m_bitmapNode->setString(text);
    if (m_trueTypeNode) {
        m_trueTypeNode->setString(text);
        if (m_descriptor->stroke) rebuildOutline();
    }
    resizeToNode();
}

// Has no shortcut for an equal text, since width, alignment or ellipsis may differ. The width is
// converted to node units as in the constructor, and ellipsize reaches the bitmap node only.
void GUILabel::setText(const std::string& text, int width, int alignment, bool ellipsize) {
    m_text = text;
    const int wrap = m_fontScale != 0.f ? static_cast<int>(static_cast<float>(width) / m_fontScale) : width;
    if (m_bitmapNode) m_bitmapNode->setStringWithLayout(text, wrap, alignment, ellipsize);
    if (m_trueTypeNode) m_trueTypeNode->setStringWithLayout(text, wrap, alignment);
    resizeToNode();
}

// Reads the text back from the node, not from m_text; the bitmap node holds UTF-16, which is
// converted here.
std::string GUILabel::getText() const {
    if (m_bitmapNode) return utf16ToUtf8(m_bitmapNode->getString());
    if (m_trueTypeNode) return m_trueTypeNode->getString();
    return std::string();
}

// The wrap width is not converted again: a label wrapped at 200 with scale 0.5 holds 400 node
// units and so wraps at 400 once the scale is 1. Call the setText overload with a width afterwards
// to restore the limit.
void GUILabel::setFontScale(float scale) {
    m_fontScale = scale;
    if (m_bitmapNode) m_bitmapNode->setScale(scale);
    if (m_trueTypeNode) m_trueTypeNode->setScale(scale);
    resizeToNode();
}

void GUILabel::setLineSpacing(int pixels) {
    if (m_bitmapNode) m_bitmapNode->setLineSpacing(pixels);
    if (m_trueTypeNode) m_trueTypeNode->setLineSpacing(static_cast<float>(pixels));
    resizeToNode();
}

// The base keeps the widget's colour, while the node is what shows on screen. The outline is left
// alone and stays black.
void GUILabel::setColor(const cocos2d::ccColor3B& color) {
    GUIWidget::setColor(color);
    if (m_bitmapNode) m_bitmapNode->setColor(color);
    if (m_trueTypeNode) m_trueTypeNode->setColor(color);
}

void GUILabel::setOpacity(std::uint8_t opacity) {
    GUIWidget::setOpacity(opacity);
    if (m_bitmapNode) m_bitmapNode->setOpacity(opacity);
    if (m_trueTypeNode) m_trueTypeNode->setOpacity(opacity);
}

void GUILabel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kTexturesReload && m_trueTypeNode) {
        // Goes to the node directly, because setText would return early on the unchanged text and
        // nothing would be drawn again. The outline follows, since it is made from the text node.
        m_trueTypeNode->setString(m_text);
        if (m_descriptor->stroke && !m_text.empty()) rebuildOutline();
    }
    GUIWidget::onEvent(eventId, sender, params);
}

CCPoint GUILabel::localCharPosition(int index) const {
    CCPoint p;
    // A negative index means no position and gives the origin; the cursor class relies on this for
    // an unset cursor or anchor.
    if (index < 0) return p;
    if (m_bitmapNode)
        p = m_bitmapNode->getCharPosition(index);
    else if (m_trueTypeNode)
        p = m_trueTypeNode->getCharPosition(index);
    return CCPoint(p.x * m_fontScale, p.y * m_fontScale);
}

CCPoint GUILabel::getCharPosition(int index) {
    return nodeToWorld(localCharPosition(index));
}

int GUILabel::getCharIndexAt(const CCPoint& point) {
    if (m_bitmapNode) return m_bitmapNode->getCharIndexAtPoint(point);
    if (m_trueTypeNode) return m_trueTypeNode->getCharIndexAtPoint(point);
    return 0;
}

int GUILabel::lineHeight() const {
    if (m_bitmapNode)
        return static_cast<int>(static_cast<float>(m_bitmapNode->getLineHeight()) * m_fontScale);
    if (m_trueTypeNode)
        return static_cast<int>(static_cast<float>(m_trueTypeNode->getLineHeight()) * m_fontScale);
    return 0;
}

// Returns a texture with the text drawn in the given colour at ten places on a circle of radius
// width, or null when the node is no CCLabelTTF or the texture cannot be made. The node itself is
// borrowed as the brush: its position, colour, visibility and blend are changed for the drawing
// and put back before the return.
std::shared_ptr<cocos2d::CCRenderTexture> GUILabel::createStroke(
    const std::shared_ptr<cocos2d::CCNode>& textNode, int width, const cocos2d::ccColor3B& colour) {
    auto* label = dynamic_cast<cocos2d::CCLabelTTF*>(textNode.get());
    if (!label) return nullptr;
    float w = textNode->getContentSize().width;
    float h = textNode->getContentSize().height;
    const CCPoint anchor = textNode->getAnchorPoint();
    // Very small or empty sizes are raised to 9, so the texture does not get a zero side.
    if (w <= 8.f) w = 9.f;
    if (h <= 8.f) h = 9.f;
    const float d = 2.f * static_cast<float>(width);
    // The margin of width on both sides counts towards the limit: with width 1, text 1100 wide is
    // cut to 1022 and the texture is 1024.
    if (d + w > kStrokeLimit) w = kStrokeLimit - d;
    if (d + h > kStrokeLimit) h = kStrokeLimit - d;
    auto rt = cocos2d::CCRenderTexture::create("CreateStroke", static_cast<int>(d + w),
                                               static_cast<int>(d + h), false);
    if (!rt) return nullptr;

    const CCPoint position = textNode->getPosition();
    const cocos2d::ccColor3B oldColour = label->getColor();
    const bool visible = textNode->isVisible();
    const unsigned char opacity = label->getOpacity();
    const cocos2d::ccBlendFunc oldBlend = label->getBlendFunc();
    label->setColor(colour);
    // A hidden node would draw nothing in visit, so it is shown for the time of the drawing.
    textNode->setVisible(true);
    cocos2d::ccBlendFunc blend;
    blend.src = 1;      // GL_ONE
    blend.dst = 0x303;  // GL_ONE_MINUS_SRC_ALPHA
    // With this blend the overlapping copies add up without passing full coverage: alpha 0.5 over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    label->setBlendFunc(blend);

    // The place of the anchor inside the texture, moved in by the margin so that copies shifted
    // left or down still fit. For anchor (0, 0) and width 1 it is (1, 1), and the copies lie
    // between 0 and 2.
    const CCPoint centre(w * anchor.x + static_cast<float>(width), h * anchor.y + static_cast<float>(width));
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Steps of 36 degrees from 0 to 324 give ten copies; the first is shifted straight up, as sin
    // 0 is 0 and cos 0 is 1.
    for (int angle = 0; angle < 360; angle += 36) {
        const float r = static_cast<float>(angle) * kDegToRad;
        textNode->setPosition(CCPoint(centre.x + std::sin(r) * static_cast<float>(width),
                                      centre.y + std::cos(r) * static_cast<float>(width)));
        textNode->visit();
    }
    // The result is dropped; the call takes a pending GL error off so that it is not reported
    // later.
    glGetError();
    textNode->setPosition(position);
    label->setBlendFunc(oldBlend);
    textNode->setVisible(visible);
    label->setOpacity(opacity);
    rt->end();
    label->setColor(oldColour);

    // The texture is larger than the text by the margin, so centring it on the text lets it stick
    // out evenly: for w = 100 and width 1 it is 102 wide and spans -1 to 101.
    rt->setAnchorPoint(CCPoint(0.5f, 0.5f));
    rt->setPosition(CCPoint(w * 0.5f, h * 0.5f));
    return rt;
}

// ---- GUILabelWithCurssor -----------------------------------------------------------------------

std::shared_ptr<GUILabelWithCurssor> GUILabelWithCurssor::create(const std::string& text,
                                                                 const std::string& fontPath, int width,
                                                                 int alignment, bool ellipsize,
                                                                 float fontSize) {
    auto label = std::make_shared<GUILabelWithCurssor>(text, fontPath, width, alignment, ellipsize,
                                                       Platform::isCjkLanguage(), fontSize);
    label->init();
    return label;
}

// Negative values pass through, as they mean that no cursor or anchor is set. The upper bound
// counts UTF-16 units, not the bytes of m_text, and includes the place after the last character:
// for a three-letter text with one two-byte letter, index 10 becomes 3, not 4.
int GUILabelWithCurssor::clampIndex(int index) const {
    if (index < 0) return index;
    const int length = static_cast<int>(utf8ToUtf16(m_text).size());
    return std::min(index, length);
}

// The cached points go stale when the layout moves the characters, so changes to text or spacing
// have to end with this call.
void GUILabelWithCurssor::refreshPoints() {
    m_cursorPoint = localCharPosition(m_cursor);
    m_anchorPoint = localCharPosition(m_anchor);
}

void GUILabelWithCurssor::setCursor(int index) {
    m_cursor = clampIndex(index);
    m_cursorPoint = localCharPosition(m_cursor);
}

void GUILabelWithCurssor::setSelectionAnchor(int index) {
    m_anchor = clampIndex(index);
    m_anchorPoint = localCharPosition(m_anchor);
}

void GUILabelWithCurssor::setLineSpacing(int pixels) {
    GUILabel::setLineSpacing(pixels);
    refreshPoints();
}

void GUILabelWithCurssor::setText(const std::string& text) {
    // Setting the same text again keeps cursor and selection, unlike the overload with a width,
    // which clears the selection each time.
    if (text == m_text) return;
    // The base call comes first: clampIndex measures m_text and the points are read from the node,
    // so both need the new text.
    GUILabel::setText(text);
    clearSelection();
    m_cursor = clampIndex(m_cursor);
    refreshPoints();
}

void GUILabelWithCurssor::setText(const std::string& text, int width, int alignment, bool ellipsize) {
    GUILabel::setText(text, width, alignment, ellipsize);
    clearSelection();
    m_cursor = clampIndex(m_cursor);
    refreshPoints();
}

void GUILabelWithCurssor::update(float dt) {
    if (m_cursor >= 0) {
        m_blinkTime += dt;
        // The timer starts over after 1, and visit draws the cursor while it is below 0.5, so the
        // cursor is on for half of the cycle. It stands still while no cursor is set.
        if (m_blinkTime > 1.f) m_blinkTime = 0.f;
    }
    GUIWidget::update(dt);
}

void GUILabelWithCurssor::visit() {
    if (!isVisible() || isHidden()) return;
    GUIWidget::visit();
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    const float left = static_cast<float>(getLeft());
    const float bottom = static_cast<float>(getBottom());
    // The cached points are relative to the label, so drawing is moved to its corner. The opposite
    // translate at the end must be reached on all paths from here, or later drawing would be
    // shifted.
    gl.translate(left, bottom, 0.f);
    const int h = lineHeight();
    if (m_cursor >= 0 && m_blinkTime < 0.5f) {
        cocos2d::ccColor3B c = kLabelBlack;
        unsigned char alpha = 255;
        // The cursor takes colour and opacity from the text node, so it fades and changes tint
        // along with the text.
        if (m_bitmapNode) {
            c = m_bitmapNode->getColor();
            alpha = m_bitmapNode->getOpacity();
        } else if (m_trueTypeNode) {
            c = m_trueTypeNode->getColor();
            alpha = m_trueTypeNode->getOpacity();
        }
        cocos2d::setDrawColor4B(c.r, c.g, c.b, alpha);
        cocos2d::drawSolidRect(m_cursorPoint.x, m_cursorPoint.y, 2.f, static_cast<float>(h));
    }
    // Nothing is highlighted when anchor and cursor coincide. The translucent blue goes over text
    // that has already been drawn.
    if (m_anchor >= 0 && m_anchor != m_cursor) {
        cocos2d::setDrawColor4F(0.f, 0.f, 1.f, 0.5f);
        // Equal heights mean one line, and a single rectangle covers it whichever end comes first:
        // points at 30 and 80 give a start of 30 and a width of 51.
        if (m_cursorPoint.y == m_anchorPoint.y) {
            const float x = std::min(m_cursorPoint.x, m_anchorPoint.x);
            cocos2d::drawSolidRect(std::trunc(x), std::trunc(m_cursorPoint.y),
                                   std::trunc(std::fabs(m_cursorPoint.x - m_anchorPoint.x) + 1.f),
                                   static_cast<float>(h));
        } else {
            // Heights grow upwards, so the larger y is the earlier line. That line is marked from
            // its point to the right edge: in a label 200 wide, a point at 150 gives a width of
            // 51. The later line is marked from the left edge up to its point.
            const CCPoint& top = m_cursorPoint.y > m_anchorPoint.y ? m_cursorPoint : m_anchorPoint;
            const CCPoint& low = m_cursorPoint.y > m_anchorPoint.y ? m_anchorPoint : m_cursorPoint;
            const int width = getWidth();
            cocos2d::drawSolidRect(std::trunc(top.x), std::trunc(top.y),
                                   static_cast<float>(width - static_cast<int>(top.x) + 1),
                                   static_cast<float>(h));
            cocos2d::drawSolidRect(0.f, std::trunc(low.y), std::trunc(low.x + 1.f), static_cast<float>(h));
            // The lines between the two ends are covered by one block. With h = 20, top at 60 and
            // low at 0 the gap is 40, and the block runs from 19 to 61, overlapping both end lines
            // by one unit so that no seam shows. Neighbouring lines have no gap and skip it.
            const int gap = static_cast<int>(top.y - low.y) - h;
            if (gap > 0)
                cocos2d::drawSolidRect(0.f, std::trunc(low.y) + static_cast<float>(h - 1),
                                       static_cast<float>(width), static_cast<float>(gap + 2));
        }
    }
    gl.translate(-left, -bottom, 0.f);
}
