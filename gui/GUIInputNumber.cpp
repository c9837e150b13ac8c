/*
 * Shows a text in a label centred on the field and, when framed, draws a tileset behind it. The
 * constructors add the frame first, then the label, and settle the size last, because the size
 * depends on both. After that, autoSize decides what setText does: either the width is computed
 * again from the text, or the size stays and only the label is centred anew. In the second case a
 * framed field cuts off the overflow in visit.
 */
#include "gui/GUIInputNumber.h"

#include <algorithm>
#include <cstdlib>

#include "core/utils/ServerNumbers.h"
#include "engine/render/CCRenderTexture.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/Tileset.h"

namespace {

/// The field's tint darkened to three quarters while the field is pressed.
cocos2d::ccColor3B inputFramePressedTint() {
    const cocos2d::ccColor3B& tint = Gui::Default::getLightTextEditTint();
    // Multiplying first keeps the precision, and the product is an int, so it does not wrap: 128
    // gives 24576 / 255 = 96.
    auto part = [](unsigned char c) { return static_cast<unsigned char>(c * 192 / 255); };
    return {part(tint.r), part(tint.g), part(tint.b)};
}

}  // namespace

GUIInputNumber::GUIInputNumber(const std::string& text, const std::string& fontPath,
                               const cocos2d::ccColor3B& colour, bool framed)
    : m_text(text), m_framed(framed), m_font(fontPath) {
    if (framed) addFrame();
    makeLabel(text, colour);
    if (framed) {
        // The first text sets the minimum width, and applySizeRule adds the inset once more. With
        // a label 40 wide and an inset of 6 the minimum is 46 and the field 52; a text 60 wide
        // later gives 66, a shorter one stays at 52.
        m_minWidth = m_label->getWidth() + m_sideInset;
        setWheelEnabled(true);
    }
    applySizeRule();
}

GUIInputNumber::GUIInputNumber(float width, float height, const std::string& fontPath,
                               const cocos2d::ccColor3B& colour, bool framed)
    : m_framed(framed), m_font(fontPath) {
    // Comes before addFrame, which then replaces the height with that of its borders.
    setSize(static_cast<int>(width), static_cast<int>(height));
    if (framed) addFrame();
    makeLabel("", colour);
    if (framed) {
        // Measured on the empty label, so the requested width is no minimum: updateSize(true) or
        // autoSize can make the field narrower than it was created.
        m_minWidth = m_label->getWidth();
        setWheelEnabled(true);
    }
    centreLabel();
}

GUIInputNumber::~GUIInputNumber() = default;

std::shared_ptr<GUIInputNumber> GUIInputNumber::create(const std::string& text, const std::string& fontPath,
                                                       const cocos2d::ccColor3B& colour, bool framed) {
    auto field = std::make_shared<GUIInputNumber>(text, fontPath, colour, framed);
    field->init();
    return field;
}

std::shared_ptr<GUIInputNumber> GUIInputNumber::createSized(float width, float height,
                                                            const std::string& fontPath,
                                                            const cocos2d::ccColor3B& colour, bool framed) {
    auto field = std::make_shared<GUIInputNumber>(width, height, fontPath, colour, framed);
    field->init();
    return field;
}

void GUIInputNumber::addFrame() {
    auto frame = Tileset::create(0, Gui::Default::getSmallNormalEditTileset(), 8);
    // Without a tileset the inset stays 0 and the height is untouched, yet the field still counts
    // as framed.
    if (!frame) return;
    frame->setColor(Gui::Default::getLightTextEditTint());
    addDecoration(frame);
    // Half the sum of both borders: 8 and 10 give an inset of 9.
    m_sideInset = (frame->getLeftBorder() + frame->getRightBorder()) / 2;
    setHeight(frame->getBordersHeight());
}

// Both constructors run this, and GUILabel::create returns a non-null label, so the other methods
// use m_label without a check.
void GUIInputNumber::makeLabel(const std::string& text, const cocos2d::ccColor3B& colour) {
    m_label = GUILabel::create(text, m_font, 0, 0, false);
    m_label->setColor(colour);
    cocos2d::CCNode::addChild(m_label, 1.f);
}

void GUIInputNumber::applySizeRule() {
    const int width = std::max(m_minWidth, m_label->getWidth()) + m_sideInset;
    // A framed field keeps the height that addFrame gave it; an unframed one follows the label.
    setSize(width, m_framed ? getHeight() : m_label->getHeight());
    centreLabel();
}

void GUIInputNumber::centreLabel() {
    m_label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

void GUIInputNumber::setText(const std::string& text) {
    m_text = text;
    // The label must hold the new text before the size rule measures it. At a fixed size it still
    // needs centring, since its own width has changed.
    m_label->setText(text);
    if (autoSize)
        applySizeRule();
    else
        centreLabel();
}

void GUIInputNumber::updateSize(bool resize) {
    if (resize) applySizeRule();
    centreLabel();
}

int GUIInputNumber::getInt() const {
    return m_text.empty() ? 0 : Utils::textInt(m_text);
}

double GUIInputNumber::getFloat() const {
    // atof reads the leading number and ignores the rest, so "12abc" gives 12 and text without a
    // leading number gives 0.
    return m_text.empty() ? 0.0 : std::atof(m_text.c_str());
}

bool GUIInputNumber::isTextVisible() const {
    return m_label->isVisible();
}

void GUIInputNumber::setTextVisible(bool visible) {
    m_label->setVisible(visible);
}

void GUIInputNumber::visit() {
    if (!isVisible()) return;
    // Clipping applies only to a framed field of fixed size; with autoSize the field grows with
    // its text.
    if (!m_framed || autoSize) {
        GUIWidget::visit();
        return;
    }
    if (getWidth() <= 0 || getHeight() <= 0) return;
    // The scissor rectangle is in world coordinates, so the field's corner is converted first.
    // Push and pop must stay paired: a return between them would leave the clip on for whatever is
    // drawn next.
    const cocos2d::CCPoint origin = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    cocos2d::pushScissorRect(
        cocos2d::CCRect(origin.x, origin.y, static_cast<float>(getWidth()), static_cast<float>(getHeight())));
    GUIWidget::visit();
    cocos2d::popScissorRect();
}

void GUIInputNumber::setPressed(bool on) {
    GUIWidget::setPressed(on);
    // A framed field without a target keeps its normal tint when pressed. The base call above
    // comes first because the tint is chosen from isPressed().
    if (!m_framed || !getTarget()) return;
    if (auto* frame = dynamic_cast<Tileset*>(getDecoration(0).get()))
        frame->setColor(isPressed() ? inputFramePressedTint() : Gui::Default::getLightTextEditTint());
}
