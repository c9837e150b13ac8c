/*
 * The text and tileset variants build on the plain create; the book, huge and small bars build on
 * createWithTilesets and then add ornaments or a frame. Size and percentage meet in applyFill, the
 * one place that sizes and clips the fill: setSize, setPercent and setFill lead there and then
 * recentre the label. Children stack by z, with the fill at -1, frame and ornaments at 0 and the
 * label at 1. Tint and shader act on the current fill, so they have an effect only after setFill.
 */
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIProgressBar.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"

namespace {

const std::string kTilesets = "static/data/gui/tilesets/progressbars/";
// The background tint shared by the huge and the small bar.
const cocos2d::ccColor3B kPaleYellow{255, 243, 154};

}  // namespace

GUIProgressBar::GUIProgressBar() : m_font(Gui::getNormalFontPath()) {}

GUIProgressBar::~GUIProgressBar() = default;

std::shared_ptr<GUIProgressBar> GUIProgressBar::create(const cocos2d::CCSize& size) {
    auto bar = std::make_shared<GUIProgressBar>();
    bar->setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    bar->init();
    return bar;
}

std::shared_ptr<GUIProgressBar> GUIProgressBar::create(const cocos2d::CCSize& size, const std::string& text,
                                                       const std::string& fontPath) {
    auto bar = create(size);
    // Set before setText, since the label takes its font once, when it is made.
    bar->m_font = fontPath;
    bar->setText(text);
    return bar;
}

std::shared_ptr<GUIProgressBar> GUIProgressBar::createWithTilesets(float width, const std::string& background,
                                                                   const std::string& fill,
                                                                   const std::string& fontPath) {
    auto fillTiles = fill.empty() ? nullptr : Tileset::create(0, fill, 8);
    auto backTiles = background.empty() ? nullptr : Tileset::create(0, background, 8);
    // Stays 0 when there is neither a background nor a fill.
    int height = 0;
    if (backTiles)
        height = backTiles->getBordersHeight();
    else if (fillTiles)
        height = fillTiles->getBordersHeight();
    const cocos2d::CCSize size(width, static_cast<float>(height));
    auto bar = fontPath.empty() ? create(size) : create(size, "", fontPath);
    bar->addDecoration(backTiles);
    bar->setFill(fillTiles);
    return bar;
}

std::shared_ptr<GUIProgressBar> GUIProgressBar::createBookBig(float width) {
    auto bar = createWithTilesets(width, kTilesets + "bookProgressBarBigBg",
                                  kTilesets + "bookProgressBarBigFill", "");
    const std::string ornament = "static/data/gui/progressbars/bookProgressBarBigDecorRight.png";
    // The half height is cut to a whole number: a height of 31 gives 15, so y is S(4) + 15.
    const int y = Gui::Units::S(4.f) + static_cast<int>(static_cast<float>(bar->getHeight()) * 0.5f);
    if (auto left = GUISprite::create(ornament)) {
        // One picture serves both ends; the left one is mirrored.
        left->setFlipX(true);
        left->setPosition(Gui::Units::S(8.f), y, kAlignCenterX | kAlignCenterY);
        bar->cocos2d::CCNode::addChild(left, 0.f);
    }
    if (auto right = GUISprite::create(ornament)) {
        // The ornament's right edge lies S(20) beyond the end of the bar.
        right->setPosition(static_cast<int>(width) + Gui::Units::S(20.f), y, kAlignRight | kAlignCenterY);
        bar->cocos2d::CCNode::addChild(right, 0.f);
    }
    return bar;
}

std::shared_ptr<GUIProgressBar> GUIProgressBar::createHuge(float width, const cocos2d::ccColor3B& fillColor) {
    // Background and fill use the same tileset, so only their tints tell them apart.
    auto bar = createWithTilesets(width, kTilesets + "whiteH19", kTilesets + "whiteH19", "");
    if (auto back = bar->getBackground()) back->setColor(kPaleYellow);
    bar->setFillColor(fillColor);
    bar->addFrame(kTilesets + "hugeProgressBar", 12.f, 4.f);
    return bar;
}

std::shared_ptr<GUIProgressBar> GUIProgressBar::createSmall(float width,
                                                            const cocos2d::ccColor3B& fillColor) {
    auto bar = createWithTilesets(width, kTilesets + "whiteH8", kTilesets + "whiteH8", "");
    if (auto back = bar->getBackground()) back->setColor(kPaleYellow);
    bar->setFillColor(fillColor);
    bar->addFrame(kTilesets + "smallProgressBar", 4.f, 4.f);
    return bar;
}

void GUIProgressBar::addFrame(const std::string& prefix, float marginX, float marginY) {
    auto frame = Tileset::create(0, prefix, 8);
    if (!frame) return;
    const float mx = scaleToScreen(marginX);
    const float my = scaleToScreen(marginY);
    frame->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    // The frame sticks out by the margin on every side: with mx 12 and my 4, a bar of 200 by 19
    // gets a frame of 224 by 27 starting at (-12, -4). The bar's size is read once here, so it
    // must be final before this call.
    frame->setPosition(cocos2d::CCPoint(-mx, -my));
    frame->setContentSize(cocos2d::CCSize(static_cast<float>(getWidth()) + 2.f * mx,
                                          static_cast<float>(getHeight()) + 2.f * my));
    cocos2d::CCNode::addChild(frame, 0.f);
}

std::shared_ptr<Tileset> GUIProgressBar::getBackground() const {
    return std::dynamic_pointer_cast<Tileset>(getDecoration(0));
}

void GUIProgressBar::setSize(int width, int height) {
    GUIWidget::setSize(width, height);
    // Forced, because the percentage is unchanged and a plain call would return early, leaving
    // fill and label laid out for the old size. It must follow the base call, whose new size it
    // reads.
    setPercent(m_percent, true);
}

void GUIProgressBar::setFill(const std::shared_ptr<Tileset>& fill) {
    if (m_fill) cocos2d::CCNode::removeChild(m_fill, true);
    m_fill = fill;
    if (!m_fill) return;
    m_fill->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    m_fill->setPosition(cocos2d::CCPoint(0.f, 0.f));
    m_percent = std::clamp(m_percent, 0, 100);
    // The new fill takes over the current percentage before it is attached; the tint and shader of
    // the former fill are not carried over.
    applyFill();
    centreLabel();
    cocos2d::CCNode::addChild(m_fill, -1.f);
}

void GUIProgressBar::setPercent(int percent, bool force) {
    // The raw value is compared: 150 on a full bar passes, is clamped to 100 and lays out the same
    // state again.
    if (!force && percent == m_percent) return;
    m_percent = std::clamp(percent, 0, 100);
    applyFill();
    centreLabel();
}

void GUIProgressBar::applyFill() {
    if (!m_fill) return;
    // Multiplying first matters in integer arithmetic: width 250 at 33 percent gives 8250 / 100 =
    // 82, while 33 / 100 alone would be 0.
    const int shown = getWidth() * m_percent / 100;
    const float height = static_cast<float>(getHeight());
    m_fill->setContentSize(cocos2d::CCSize(static_cast<float>(getWidth()), height));
    m_fill->setClipRect(cocos2d::CCRect(0.f, 0.f, static_cast<float>(shown), height));
}

void GUIProgressBar::centreLabel() {
    if (m_label) m_label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

void GUIProgressBar::makeLabel(const std::string& text) {
    // An existing label is kept with its font and colour, so the text passed in counts only on
    // first use.
    if (m_label) return;
    m_label = GUILabel::create(text, m_font, 0, 0, false);
    if (!m_label) return;
    centreLabel();
    cocos2d::CCNode::addChild(m_label, 1.f);
}

void GUIProgressBar::setText(const std::string& text) {
    makeLabel(text);
    if (m_label) {
        m_label->setText(text);
        // Placed again because the alignment is by the label's centre and the text has just
        // changed.
        centreLabel();
    }
}

void GUIProgressBar::setTextColor(const cocos2d::ccColor3B& colour) {
    // An empty label is made so that the colour can be set before any text; a later setText keeps
    // that label and changes only its text.
    makeLabel("");
    if (m_label) m_label->setColor(colour);
}

void GUIProgressBar::setFillColor(const cocos2d::ccColor3B& colour) {
    if (m_fill) m_fill->setColor(colour);
}

void GUIProgressBar::setFillShader(const std::string& name) {
    if (m_fill) m_fill->setShaderProgram(name);
}
