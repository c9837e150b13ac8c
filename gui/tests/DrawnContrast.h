#pragma once
// What a player reads, measured on the drawing: a text widget's glyphs against what is drawn under
// them. The root is drawn twice, with the text shown and hidden (as a node, so that nothing moves);
// inside the text's rectangle the pixels that differ between the two are its glyphs, the hidden
// drawing's pixels there its plate. Display tests only (a GL context and render textures).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUIMoney.h"
#include "gui/GUIWidget.h"

namespace qm::test {

/// A widget's rectangle inside the drawing of its root (origin at the root's origin, y upwards).
struct DrawnBox {
    int x = 0, y = 0, width = 0, height = 0;
};

inline DrawnBox drawnBoxOf(GUIWidget& root, GUIWidget& widget) {
    const cocos2d::CCPoint origin = root.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint at = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    return {static_cast<int>(at.x - origin.x), static_cast<int>(at.y - origin.y), widget.getWidth(),
            widget.getHeight()};
}

/// The root's decorations and children drawn into a texture of the size (the root's own origin at
/// the texture's), as the screen draws them.
inline std::shared_ptr<cocos2d::CCImage> drawWidget(GUIWidget& root, int width, int height) {
    auto rt = cocos2d::CCRenderTexture::create("", width, height, false);
    if (!rt) return nullptr;
    root.renderContentTo(rt, cocos2d::CCRect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!rt->readToImage(image, 0, 0, 0, 0)) return nullptr;
    return image;
}

/// The measure of one text: its glyphs' contrast with the plate under them (0 when nothing of it
/// was drawn) and how many of its pixels were drawn.
struct DrawnContrast {
    double ratio = 0.0;
    int glyphPixels = 0;
};

/// A drawn pixel's colour.
struct DrawnColour {
    int r = 0, g = 0, b = 0;
};

inline DrawnColour drawnPixel(const cocos2d::CCImage& image, int x, int y) {
    const unsigned char* p =
        image.getData() + (static_cast<std::size_t>(image.getHeight() - 1 - y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

/// The WCAG contrast ratio of two colours: (lighter + 0.05) / (darker + 0.05) of their relative
/// luminances, 1 to 21.
inline double contrastOf(const DrawnColour& a, const DrawnColour& b) {
    const auto luminance = [](const DrawnColour& c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The contrast of `text` inside the drawing of `root` (width x height pixels): the glyph pixels'
/// ratios with the plate ranked, the value `fromTop` percent from the top (by default 3: the
/// glyphs' solid core, not the blended edges; 50 for the glyphs as a whole, where thin glyphs are
/// mostly edge).
inline DrawnContrast drawnContrast(GUIWidget& root, GUIWidget& text, int width, int height, int fromTop = 3) {
    DrawnContrast out;
    // Hidden as a node only: the widget's own hiding would lay its parent out again without it.
    const bool wasVisible = text.isVisible();
    text.cocos2d::CCNode::setVisible(true);
    auto shown = drawWidget(root, width, height);
    text.cocos2d::CCNode::setVisible(false);
    auto hidden = drawWidget(root, width, height);
    text.cocos2d::CCNode::setVisible(wasVisible);
    if (!shown || !hidden) return out;
    const DrawnBox box = drawnBoxOf(root, text);
    std::vector<double> ratios;
    for (int y = std::max(0, box.y); y < std::min(height, box.y + box.height); ++y)
        for (int x = std::max(0, box.x); x < std::min(width, box.x + box.width); ++x) {
            const DrawnColour glyph = drawnPixel(*shown, x, y), plate = drawnPixel(*hidden, x, y);
            const int apart = std::max({std::abs(glyph.r - plate.r), std::abs(glyph.g - plate.g),
                                        std::abs(glyph.b - plate.b)});
            if (apart > 8) ratios.push_back(contrastOf(glyph, plate));
        }
    out.glyphPixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return out;
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    out.ratio = ratios[ratios.size() * static_cast<std::size_t>(fromTop) / 100];
    return out;
}

/// The least ratio WCAG asks of a text: 4.5, or 3 for large text (18 pt, or 14 pt bold: 24 or
/// about 19 pixels high at the 1120 x 720 screen's scale of one).
constexpr double kReadableRatio = 4.5;
constexpr double kReadableLargeRatio = 3.0;

/// Expects the text to be drawn and to read on what is drawn under it.
inline void expectReadable(GUIWidget& root, GUIWidget& text, int width, int height, const std::string& what,
                           double minimum = kReadableRatio, int fromTop = 3) {
    const DrawnContrast c = drawnContrast(root, text, width, height, fromTop);
    EXPECT_GT(c.glyphPixels, 0) << what << ": nothing of it drawn";
    EXPECT_GE(c.ratio, minimum) << what;
}

/// Expects every shown figure of the money display to read on what is drawn under it.
inline void expectFiguresReadable(GUIWidget& root, const GUIMoney& money, int width, int height,
                                  const std::string& what) {
    int shown = 0;
    for (const auto& field : {money.getGoldField(), money.getSilverField(), money.getBronzeField(),
                              money.getRealField()})
        if (field && field->isVisible()) {
            ++shown;
            expectReadable(root, *field, width, height, what + ", figure " + field->getText());
        }
    EXPECT_GT(shown, 0) << what;
}

}  // namespace qm::test
