#pragma once
// The readability audit's measure of one drawn state (header only, for the audit's in-process
// session and its end-to-end fight and trade states): every visible text of a subtree (each
// GUILabel, which every caption, rich-text run and money figure is drawn with, each bare engine
// label, and each figure drawn as a row of digit pictures: a fighter's hit points and a sea
// battle's damage, measured as one outlined text, large from 14 pt of drawn height) measured on
// the frame the client draws. Texts inside SWF movies (the location
// pictures' own lettering) are not walked. QM_AUDIT_FRAMES=FOLDER writes each state's frame as a
// PPM picture there and prints every text measured, to look at a state.
//
// For a state the scene is drawn three ways without an update between them:
//  - A, the frame as the player sees it;
//  - B, the same frame with every text of the scene hidden (its engine text node left out), so
//    that what lies under a text is the real plate, picture or window face;
//  - for each text alone, at its place, once over black and once over white (a scissored corner
//    of the back buffer): the two give each pixel's coverage (alpha) and colour.
// A tutorial's target, which the tutorial block's pulsing snapshot draws in its parent's stead, is
// measured in its own draw: drawn by its parent for the three, the snapshot hidden. A row of digit
// pictures is drawn without the icons beside its figure (a cannon, a shield) for the three.
// Then, per text:
//  - its glyph pixels are those of coverage >= 0.5 of its most covered pixel's (a translucent
//    text is measured as drawn); its ink those of coverage >= 0.3 of it;
//  - its colour is the median (by luminance) of its own glyph pixels drawn alone (the drawn
//    colour with its tint and gradient, unmixed from the black and white under it), laid at its
//    opacity (the coverage of its 90th-percentile glyph pixel) over the background; for an
//    outlined font the fill is the median of the lighter half and the outline that of the
//    darkest quarter;
//  - its background is the median (by luminance) of frame B over its ink;
//  - a text drawn dimmed inside a control made inert (an inactive control, as WCAG names it) has
//    no contrast minimum; every other text, translucent or not, has;
//  - the ratio is WCAG's (L1 + 0.05) / (L2 + 0.05) of the relative luminances; an outlined fill
//    takes the better of its background and its outline where the outline stands at least 3:1
//    from the background (an edge a player sees, the least WCAG asks of a graphical edge), else
//    the background. It fails under 4.5, or
//    under 3 for large text as WCAG defines it: at least 18 pt, or 14 pt bold (pt = 0.75 px of
//    the font's em, the em being the drawn line height / 1.17, DejaVu Sans's);
//  - it is cut where glyph pixels lie outside what its clipping frames show (a text wholly
//    outside them, a row scrolled away, is not visible and not measured; a row a scrolling list's
//    clip cuts, and an item a scroll panel fades at its edge, is neither cut nor measured here:
//    measureScrolled steps the list through its content a screen at a time and reads it where
//    it stands whole; every other text of a list, translucent or not, is measured), where its
//    laid-out box
//    reaches more than a pixel past the screen's edge, or where a one-line bitmap label shows
//    fewer characters than it holds (an ellipsis);
//  - it is covered where more than 3 % (and at least 4) of its glyph pixels inside what is shown
//    do not show it in frame A: they differ from the text drawn over frame B's pixel (its colour
//    plus (1 - alpha) times B) by more than 48 in a channel, so something drawn after it (a
//    sibling, another text, a plate) lies over its glyphs.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/PlatformFiles.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/nodes/CCNode.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIScrollPanel.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/quests/GUITutorialBlocks.h"
#include "modules/sea/fight/GUIDamage.h"

namespace qm::test::audit {
namespace detail {

using cocos2d::CCNode;
using cocos2d::CCPoint;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline double linear(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(const Rgb& c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The colour of median luminance; the fraction picks another rank (0: darkest).
inline Rgb rankColour(std::vector<Rgb> colours, double fraction) {
    if (colours.empty()) return {};
    std::vector<std::pair<double, std::size_t>> byLuminance;
    byLuminance.reserve(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) byLuminance.emplace_back(luminance(colours[i]), i);
    const std::size_t k = std::min(colours.size() - 1, static_cast<std::size_t>(fraction * colours.size()));
    std::nth_element(byLuminance.begin(), byLuminance.begin() + static_cast<long>(k), byLuminance.end());
    return colours[byLuminance[k].second];
}

/// A rectangle of the back buffer, rows from the bottom.
struct Pixels {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    Rgb at(int px, int py) const {
        const std::size_t i = (static_cast<std::size_t>(py - y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(px - x)) * 4;
        return {double(rgba[i]), double(rgba[i + 1]), double(rgba[i + 2])};
    }
};

inline Pixels read(int x, int y, int w, int h) {
    Pixels p;
    p.x = x, p.y = y, p.w = w, p.h = h;
    p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    cocos2d::CCDrawBatch::flushPending();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

inline int screenWidth() {
    return static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().width);
}
inline int screenHeight() {
    return static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height);
}

/// The tree drawn as the director draws its scene, without its update.
inline void drawScene(CCNode* scene) {
    cocos2d::CCDrawBatch::flushPending();
    glClear(GL_COLOR_BUFFER_BIT);
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    state.pushMatrix();
    state.setDefaultBlendFunc();
    if (scene) scene->visit();
    cocos2d::CCDrawBatch::flushPending();
    state.popMatrix();
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
    Box cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool holds(double px, double py) const { return px >= x0 && px < x1 && py >= y0 && py < y1; }
};

inline Box layoutBox(CCNode& node, double w, double h) {
    const cocos2d::CCAffineTransform t = node.getWorldTransform();
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const CCPoint& c : {CCPoint(0, 0), CCPoint(float(w), 0), CCPoint(0, float(h)), CCPoint(float(w), float(h))}) {
        const CCPoint p = cocos2d::applyAffineToPoint(c, t);
        b.x0 = std::min(b.x0, double(p.x)), b.y0 = std::min(b.y0, double(p.y));
        b.x1 = std::max(b.x1, double(p.x)), b.y1 = std::max(b.y1, double(p.y));
    }
    return b;
}

struct Text {
    CCNode* node = nullptr;          // what draws it (the label widget or the bare engine label)
    GUILabel* label = nullptr;       // null for a bare engine label
    std::string text;
    std::string font;
    Box clip;                        // what its clipping frames and the screen show
    bool inRoot = false;             // measured, not only hidden
    bool scrolled = false;           // in a list that scrolls: a row its clip cuts shows whole when scrolled
    bool edgeRow = false;            // in an item a scroll panel fades at its edge (it sticks out of the inner area)
    bool inert = false;              // in a control made inert (its dimmed look: an inactive control)
};

/// The clip a clipping frame gives its children (as GUIFrame::visitClipped pushes it).
inline Box frameClip(GUIFrame& frame) {
    const CCPoint origin = frame.nodeToWorld(
        CCPoint(static_cast<float>(frame.getPaddingLeft()), static_cast<float>(frame.getPaddingBottom())));
    Box b{-1e9, -1e9, 1e9, 1e9};
    if (frame.isClippingX()) b.x0 = origin.x, b.x1 = origin.x + frame.getInnerWidth();
    if (frame.isClippingY()) b.y0 = origin.y, b.y1 = origin.y + frame.getInnerHeight();
    return b;
}

inline bool outOfSight(CCNode& node) {
    if (auto* widget = dynamic_cast<GUIWidget*>(&node))
        return widget->isOutOfSight() || widget->hasFlags(GUIWidget::kFlagNotDrawnByParent);
    return !node.isVisible();
}

/// Whether the item of the scroll panel's content sticks out of the panel's inner area, which the
/// panel fades it toward (GUIScrollPanel::updateFade).
inline bool stickingOut(GUIScrollPanel& panel, GUIWidget& item) {
    const CCPoint inner0 = panel.nodeToWorld(CCPoint(float(panel.getPaddingLeft()), float(panel.getPaddingBottom())));
    const CCPoint inner1 = panel.nodeToWorld(CCPoint(float(panel.getWidth() - panel.getPaddingRight()),
                                                     float(panel.getHeight() - panel.getPaddingTop())));
    const CCPoint item0 = item.nodeToWorld(CCPoint(0, 0));
    const CCPoint item1 = item.nodeToWorld(CCPoint(float(item.getWidth()), float(item.getHeight())));
    if (panel.isHorizontal()) return item0.x < inner0.x - 0.5f || item1.x > inner1.x + 0.5f;
    return item0.y < inner0.y - 0.5f || item1.y > inner1.y + 0.5f;
}

/// The figure a row of digit pictures shows ("-12"): each picture's last sign or digit.
inline std::string digitsOf(const std::vector<std::string>& paths) {
    std::string out;
    bool digits = false;
    for (const std::string& path : paths) {
        const std::size_t dot = path.rfind(".png");
        if (dot == std::string::npos || dot == 0) continue;
        const std::string stem = path.substr(0, dot);
        const char last = stem.back();
        if (last >= '0' && last <= '9') {
            out += last;
            digits = true;
        } else if (stem.size() >= 5 && stem.compare(stem.size() - 5, 5, "minus") == 0) {
            out += '-';
        } else if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, "plus") == 0) {
            out += '+';
        }
    }
    return digits ? out : std::string();
}

inline void collect(CCNode& node, Box clip, bool inRoot, bool scrolled, bool inert, CCNode* root,
                    std::vector<Text>& out, bool edgeRow = false) {
    if (outOfSight(node)) return;
    inRoot = inRoot || &node == root;
    if (auto* widget = dynamic_cast<GUIWidget*>(&node)) inert = inert || !widget->isInteractive();
    if (auto* list = dynamic_cast<GUIListPanel*>(&node))
        scrolled = scrolled || list->getContentHeight() > list->getHeight() || list->getContentWidth() > list->getWidth();
    // A scroll panel fades the items at its edges (they show whole when scrolled); every other
    // item, translucent or not, is read as drawn.
    if (auto* panel = dynamic_cast<GUIScrollPanel*>(&node)) {
        if (panel->isClippingX() || panel->isClippingY()) clip = clip.cut(frameClip(*panel));
        const auto content = panel->getContent();
        for (const auto& child : node.cocos2d::CCNode::getChildren()) {
            if (!content || child != content) {
                collect(*child, clip, inRoot, scrolled, inert, root, out, edgeRow);
                continue;
            }
            if (outOfSight(*content)) continue;
            Box inner = clip;
            if (content->isClippingX() || content->isClippingY()) inner = inner.cut(frameClip(*content));
            const bool contentInRoot = inRoot || content.get() == root;
            const bool contentInert = inert || !content->isInteractive();
            for (const auto& item : content->cocos2d::CCNode::getChildren()) {
                auto* widget = dynamic_cast<GUIWidget*>(item.get());
                collect(*item, inner, contentInRoot, scrolled, contentInert, root, out,
                        edgeRow || (widget && stickingOut(*panel, *widget)));
            }
        }
        return;
    }
    // A text: a label widget, or a bare engine label (bitmap or TrueType).
    const auto add = [&](CCNode* drawn, GUILabel* label, std::string text, std::string font) {
        Text t;
        t.node = drawn;
        t.label = label;
        t.text = std::move(text);
        t.font = std::move(font);
        t.clip = clip;
        t.inRoot = inRoot;
        t.scrolled = scrolled;
        t.edgeRow = edgeRow;
        t.inert = inert;
        out.push_back(t);
    };
    // A gain rising over the stances ("+N") fades in and out along its climb: it is read in the
    // frames it stands at full opacity, not in those of its fade.
    if (auto* gain = dynamic_cast<FlightSymbolSmall*>(&node))
        if (gain->getLabel() && gain->getLabel()->getOpacity() < 255) return;
    // Figures drawn as digit pictures: a fighter's hit points, a sea battle's damage.
    if (auto* symbols = dynamic_cast<FlightSymbols*>(&node)) {
        if (symbols->getRow()) add(symbols->getRow().get(), nullptr, digitsOf(symbols->getImagePaths()), "digits_outlined");
        return;
    }
    if (auto* damage = dynamic_cast<GUIDamage*>(&node)) return add(damage, nullptr, digitsOf(damage->getPictures()), "digits_outlined");
    if (auto* label = dynamic_cast<GUILabel*>(&node)) return add(label, label, label->getText(), label->getFontPath());
    if (auto* bitmap = dynamic_cast<cocos2d::CCLabelBMFontMultiline*>(&node))
        return add(bitmap, nullptr, utf16ToUtf8(bitmap->getString()), std::string());
    if (auto* ttf = dynamic_cast<cocos2d::CCLabelTTF*>(&node)) return add(ttf, nullptr, ttf->getString(), std::string());
    if (auto* frame = dynamic_cast<GUIFrame*>(&node))
        if (frame->isClippingX() || frame->isClippingY()) clip = clip.cut(frameClip(*frame));
    for (const auto& child : node.cocos2d::CCNode::getChildren())
        collect(*child, clip, inRoot, scrolled, inert, root, out, edgeRow);
}

inline bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

/// The text drawn alone at its place over a cleared corner of the back buffer.
inline Pixels drawAlone(CCNode& node, int x, int y, int w, int h, float grey) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(grey, grey, grey, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    state.pushMatrix();
    state.loadIdentity();
    state.setDefaultBlendFunc();
    if (CCNode* parent = node.getParent()) state.multMatrix(cocos2d::affineToGL(parent->getWorldTransform()));
    node.visit();
    cocos2d::CCDrawBatch::flushPending();
    state.popMatrix();
    return read(x, y, w, h);
}

/// The drawn height of one line of the text, in screen pixels; 0 when unknown.
inline double lineHeight(const Text& text) {
    std::shared_ptr<cocos2d::CCLabelBMFontMultiline> bitmap;
    if (text.label)
        bitmap = text.label->getBitmapNode();
    else if (auto* b = dynamic_cast<cocos2d::CCLabelBMFontMultiline*>(text.node))
        bitmap = std::static_pointer_cast<cocos2d::CCLabelBMFontMultiline>(b->shared_from_this());
    if (bitmap && bitmap->getConfiguration()) {
        const cocos2d::CCAffineTransform t = bitmap->getWorldTransform();
        return bitmap->getConfiguration()->getLineHeight() * std::sqrt(double(t.c) * t.c + double(t.d) * t.d);
    }
    if (text.label && text.label->getTrueTypeNode()) return text.label->getFontSize() * 1.17;
    return 0.0;
}

inline bool largeText(const Text& text) {
    // Digit pictures: their drawn height is the line's (bold, outlined figures).
    if (text.font == "digits_outlined")
        if (auto* picture = dynamic_cast<GUIWidget*>(text.node)) {
            const double px = picture->getHeight() * std::sqrt(double(picture->getWorldTransform().d) *
                                                                picture->getWorldTransform().d);
            return px * 0.75 >= 14.0;
        }
    const double pt = lineHeight(text) / 1.17 * 0.75;
    const bool bold = text.font.find("_bold") != std::string::npos;
    return pt >= 18.0 || (bold && pt >= 14.0);
}

inline int g_lastCount = 0;
struct Measured {
    std::string text;
    CCNode* node = nullptr;
};
inline std::vector<Measured> g_measured;   // the texts the last measure read
inline std::vector<std::string> g_unread;  // those it left for a scroll (edge rows)

/// The frame as a PPM picture in the folder (QM_AUDIT_FRAMES, to look at a state).
inline void writeFrame(const std::string& folder, const std::string& window, const Pixels& p) {
    static int serial = 0;
    const std::string path = folder + "/" + std::to_string(++serial) + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
    for (int y = p.h - 1; y >= 0; --y)
        for (int x = 0; x < p.w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * p.w + x) * 4;
            std::fwrite(&p.rgba[i], 1, 3, f);
        }
    std::fclose(f);
    std::printf("frame %s: %s\n", path.c_str(), window.c_str());
}

}  // namespace detail

struct Failure {
    std::string window;
    std::string text;
    std::string what;  // "contrast", "cut", "covered"
    double ratio = 0.0;
    double needed = 0.0;
    int x = 0, y = 0, width = 0, height = 0;  // screen pixels, from the top left
    const cocos2d::CCNode* node = nullptr;    // what draws the text
};

/// One row per failure, for the audit's table.
inline std::string row(const Failure& f) {
    std::string text;
    for (char c : f.text) text += c == '\n' ? std::string(" / ") : std::string(1, c);
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "| %s | %s | %s | %.2f (needs %.1f) | %d,%d %dx%d |", f.window.c_str(),
                  text.c_str(), f.what.c_str(), f.ratio, f.needed, f.x, f.y, f.width, f.height);
    return buffer;
}

/// How many texts the last measure read (for a check that a state was not empty).
inline int lastMeasuredCount() {
    return detail::g_lastCount;
}

/// Whether the last measure read a text drawn by the node or one of its descendants.
inline bool measuredUnder(const cocos2d::CCNode& node) {
    for (const detail::Measured& m : detail::g_measured)
        for (const cocos2d::CCNode* n = m.node; n; n = n->getParent())
            if (n == &node) return true;
    return false;
}

/// Whether the last measure read the text (a label's whole text).
inline bool measuredText(const std::string& text) {
    for (const detail::Measured& m : detail::g_measured)
        if (m.text == text) return true;
    return false;
}

/// Measures the texts of the subtree on the running scene's frame; the window name labels the
/// rows. Every text of the whole scene is hidden for frame B.
inline std::vector<Failure> measure(const std::string& window, cocos2d::CCNode& root) {
    using namespace detail;
    std::vector<Failure> out;
    detail::g_lastCount = 0;
    detail::g_measured.clear();
    detail::g_unread.clear();
    // The whole tree the root is drawn in: the running scene in the client.
    CCNode* scene = &root;
    while (scene->getParent()) scene = scene->getParent();
    const int W = screenWidth(), H = screenHeight();
    // A failure's row; with QM_AUDIT_FRAMES set also its widget's ancestors, to find it.
    const auto push = [&out](const Failure& f, const Text& t) {
        out.push_back(f);
        out.back().node = t.node;
        if (!std::getenv("QM_AUDIT_FRAMES")) return;
        std::string chain;
        for (CCNode* n = t.node; n && chain.size() < 300; n = n->getParent())
            chain += std::string(typeid(*n).name()) + " < ";
        std::printf("  failing %s: %s\n", t.text.c_str(), chain.c_str());
    };
    // A tutorial's target is drawn by the tutorial block's snapshot of it, not by its parent: it
    // is measured in its own draw, drawn by its parent, the snapshot hidden meanwhile.
    std::vector<GUIWidget*> targets;
    std::vector<CCNode*> snapshots;
    const std::function<void(CCNode&)> lift = [&](CCNode& node) {
        if (auto* block = dynamic_cast<GUITutorialShapeBlock*>(&node))
            if (const auto& snapshot = block->getSnapshot())
                if (snapshot->isVisible()) {
                    snapshot->cocos2d::CCNode::setVisible(false);
                    snapshots.push_back(snapshot.get());
                }
        // A row of digit pictures is measured without the icons beside its figure.
        const auto iconsOff = [&](CCNode& row, const std::vector<std::string>& paths) {
            const auto& children = row.cocos2d::CCNode::getChildren();
            for (std::size_t i = 0; i < children.size() && i < paths.size(); ++i)
                if (digitsOf({paths[i]}).empty() && paths[i].find("minus") == std::string::npos &&
                    paths[i].find("plus") == std::string::npos && children[i]->isVisible()) {
                    children[i]->setVisible(false);
                    snapshots.push_back(children[i].get());
                }
        };
        if (auto* symbols = dynamic_cast<FlightSymbols*>(&node))
            if (symbols->getRow()) iconsOff(*symbols->getRow(), symbols->getImagePaths());
        if (auto* damage = dynamic_cast<GUIDamage*>(&node)) iconsOff(*damage, damage->getPictures());
        if (auto* widget = dynamic_cast<GUIWidget*>(&node))
            if (widget->hasFlags(GUIWidget::kFlagNotDrawnByParent)) {
                widget->clearFlags(GUIWidget::kFlagNotDrawnByParent);
                targets.push_back(widget);
            }
        for (const auto& child : node.cocos2d::CCNode::getChildren()) lift(*child);
    };
    lift(*scene);
    struct Restore {
        std::vector<GUIWidget*>& targets;
        std::vector<CCNode*>& snapshots;
        ~Restore() {
            for (GUIWidget* widget : targets) widget->addFlags(GUIWidget::kFlagNotDrawnByParent);
            for (CCNode* snapshot : snapshots) snapshot->setVisible(true);
        }
    } restore{targets, snapshots};
    std::vector<Text> texts;
    collect(*scene, Box{0, 0, double(W), double(H)}, false, false, false, &root, texts);

    drawScene(scene);
    const Pixels shown = read(0, 0, W, H);
    for (const Text& t : texts) t.node->cocos2d::CCNode::setVisible(false);
    drawScene(scene);
    const Pixels hidden = read(0, 0, W, H);
    for (const Text& t : texts) t.node->cocos2d::CCNode::setVisible(true);
    if (const char* folder = std::getenv("QM_AUDIT_FRAMES")) writeFrame(folder, window, shown);

    for (const Text& t : texts) {
        if (!t.inRoot || blank(t.text)) continue;
        const cocos2d::CCSize size = t.node->getContentSize();
        double w = size.width, h = size.height;
        if (t.label) w = t.label->getWidth(), h = t.label->getHeight();
        else if (auto* picture = dynamic_cast<GUIWidget*>(t.node)) w = picture->getWidth(), h = picture->getHeight();
        const Box box = layoutBox(*t.node, w, h);
        // A margin for glyphs that reach past the laid-out box (outlines, italics).
        const int x0 = std::max(0, int(std::floor(box.x0)) - 3), y0 = std::max(0, int(std::floor(box.y0)) - 3);
        const int x1 = std::min(W, int(std::ceil(box.x1)) + 3), y1 = std::min(H, int(std::ceil(box.y1)) + 3);
        if (x1 <= x0 || y1 <= y0) continue;  // wholly off the screen
        const bool offEdge = box.x0 < -1 || box.y0 < -1 || box.x1 > W + 1 || box.y1 > H + 1;
        const Pixels black = drawAlone(*t.node, x0, y0, x1 - x0, y1 - y0, 0.f);
        const Pixels white = drawAlone(*t.node, x0, y0, x1 - x0, y1 - y0, 1.f);

        std::vector<Rgb> glyphColours, inkBackground;
        std::vector<double> alphas;
        int glyphs = 0, outside = 0, covered = 0;
        Box coveredBox{1e9, 1e9, -1e9, -1e9}, outsideBox = coveredBox;
        const auto grow = [](Box& b, int px, int py) {
            b.x0 = std::min(b.x0, double(px)), b.y0 = std::min(b.y0, double(py));
            b.x1 = std::max(b.x1, double(px + 1)), b.y1 = std::max(b.y1, double(py + 1));
        };
        const auto coverage = [&](int px, int py) {
            const Rgb k = black.at(px, py), wh = white.at(px, py);
            return std::clamp(1.0 - ((wh.r - k.r) + (wh.g - k.g) + (wh.b - k.b)) / (3.0 * 255.0), 0.0, 1.0);
        };
        // A text drawn translucent (a dimmed timer) is read as drawn: its coverage is taken relative
        // to its most covered pixel; one barely there (a fade's last frames) is not measured.
        double peak = 0.0;
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) peak = std::max(peak, coverage(px, py));
        if (peak < 0.15) continue;
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const Rgb k = black.at(px, py);
                const double alpha = coverage(px, py);
                if (alpha < 0.3 * peak) continue;
                const bool inside = t.clip.holds(px + 0.5, py + 0.5);
                const Rgb under = hidden.at(px, py);
                if (inside) inkBackground.push_back(under);
                if (alpha < 0.5 * peak) continue;
                ++glyphs;
                if (!inside) {
                    ++outside;
                    grow(outsideBox, px, py);
                    continue;
                }
                const Rgb expected{k.r + (1 - alpha) * under.r, k.g + (1 - alpha) * under.g,
                                   k.b + (1 - alpha) * under.b};
                const Rgb seen = shown.at(px, py);
                if (std::max({std::abs(seen.r - expected.r), std::abs(seen.g - expected.g),
                              std::abs(seen.b - expected.b)}) > 48.0) {
                    ++covered;
                    grow(coveredBox, px, py);
                    continue;
                }
                glyphColours.push_back({k.r / alpha, k.g / alpha, k.b / alpha});
                alphas.push_back(alpha);
            }
        if (glyphs == 0 || outside == glyphs) continue;  // drawn nothing, or not shown at all
        ++detail::g_lastCount;
        detail::g_measured.push_back({t.text, t.node});
        Failure f;
        f.window = window;
        f.text = t.text;
        const auto place = [&](const Box& b) {
            f.x = int(b.x0), f.width = int(b.x1 - b.x0);
            f.y = H - int(b.y1), f.height = int(b.y1 - b.y0);
        };
        if ((outside >= 3 && !t.scrolled && !t.edgeRow) || offEdge) {
            f.what = "cut";
            f.ratio = offEdge ? 0.0 : double(glyphs - outside) / glyphs;
            f.needed = 1.0;
            place(offEdge ? box : outsideBox);
            push(f, t);
        } else if (t.label && t.label->getBitmapNode() &&
                   utf16ToUtf8(t.label->getBitmapNode()->getString()) != t.label->getStoredText() &&
                   t.label->getStoredText().find('\n') == std::string::npos &&
                   t.label->getText().size() >= 3 &&
                   t.label->getText().compare(t.label->getText().size() - 3, 3, "...") == 0) {
            f.what = "cut";
            f.text = t.label->getStoredText();
            f.ratio = 0.0;
            f.needed = 1.0;
            place(box);
            push(f, t);
        }
        const int inside = glyphs - outside;
        if (covered >= 4 && covered * 100 > inside * 3) {
            f.text = t.text;
            f.what = "covered";
            f.ratio = 1.0 - double(covered) / inside;
            f.needed = 1.0;
            place(coveredBox);
            push(f, t);
        }
        // A row partly scrolled out of its list, or an item faded at a scroll panel's edge, is read
        // once scrolled in (measureScrolled); every other text of a list is read as drawn.
        if (glyphColours.empty() || inkBackground.empty() || (t.scrolled && outside >= 3) || t.edgeRow) {
            detail::g_unread.push_back(t.text);
            continue;
        }
        // An inactive control's dimmed caption has no contrast minimum (WCAG); it is still whole.
        if (t.inert && peak < 0.95) continue;
        const Rgb background = rankColour(inkBackground, 0.5);
        // The text's own opacity: the coverage of its most covered glyph pixels.
        std::nth_element(alphas.begin(), alphas.begin() + static_cast<long>(alphas.size() * 9 / 10), alphas.end());
        const double opacity = alphas[alphas.size() * 9 / 10];
        const auto over = [&](const Rgb& c) {
            return Rgb{c.r * opacity + background.r * (1 - opacity), c.g * opacity + background.g * (1 - opacity),
                       c.b * opacity + background.b * (1 - opacity)};
        };
        double ratio = 0.0;
        Rgb glyph;
        if (t.font.find("_outlined") != std::string::npos) {
            glyph = over(rankColour(glyphColours, 0.75));
            const Rgb outline = over(rankColour(glyphColours, 0.125));
            // An outline that melts into what lies under it (under 3:1 from it) does not set the
            // fill apart: the fill is read against the background.
            ratio = contrast(glyph, background);
            if (contrast(outline, background) >= 3.0) ratio = std::max(ratio, contrast(glyph, outline));
        } else {
            glyph = over(rankColour(glyphColours, 0.5));
            ratio = contrast(glyph, background);
        }
        const double needed = largeText(t) ? 3.0 : 4.5;
        if (std::getenv("QM_AUDIT_FRAMES"))
            std::printf("  measured %s: %.2f at %d,%d (%.0f,%.0f,%.0f on %.0f,%.0f,%.0f)\n", t.text.c_str(), ratio,
                        int(box.x0), H - int(box.y1), glyph.r, glyph.g, glyph.b, background.r, background.g,
                        background.b);
        if (ratio < needed) {
            f.text = t.text;
            f.what = "contrast";
            f.ratio = ratio;
            f.needed = needed;
            place(box);
            push(f, t);
        }
    }
    return out;
}

namespace detail {

/// A list that scrolls (a scroll panel with its arrows, a list panel with its bar), seen along its
/// axis: how far its content goes past its view, how long the view and its longest item are, its
/// position, and moving it as its arrows, bar or wheel do.
struct Scroller {
    GUIScrollPanel* panel = nullptr;
    GUIListPanel* list = nullptr;
    int x = 0, y = 0;  // where a list's content stood (put back afterwards)
    std::uint32_t align = 0;

    GUIFrame* content() const {
        return panel ? panel->getContent().get() : list ? list->getContent().get() : nullptr;
    }
    bool horizontal() const { return panel ? panel->isHorizontal() : list->isHorizontal(); }
    int view() const {
        GUIFrame& frame = panel ? static_cast<GUIFrame&>(*panel) : static_cast<GUIFrame&>(*list);
        return horizontal() ? frame.getInnerWidth() : frame.getInnerHeight();
    }
    int overflow() const {
        if (list) return list->getMaxScroll();
        GUIFrame* c = content();
        if (!c || !c->isLayoutIgnored()) return 0;  // it fits: the panel lays it out
        return std::max((horizontal() ? c->getWidth() : c->getHeight()) - view(), 0);
    }
    int longestItem() const {
        int longest = 0;
        if (GUIFrame* c = content())
            for (const auto& child : c->cocos2d::CCNode::getChildren())
                if (auto* item = dynamic_cast<GUIWidget*>(child.get()); item && item->isVisible())
                    longest = std::max(longest, horizontal() ? item->getWidth() : item->getHeight());
        return longest;
    }
    /// A list panel reads its very end as one short of it.
    int position() const {
        if (panel) return panel->getOffset();
        const int at = list->getScrollPosition();
        return at == list->getMaxScroll() - 1 ? at + 1 : at;
    }
    void keep() {
        if (GUIFrame* c = content()) x = c->getX(), y = c->getY(), align = c->getAlignment();
    }
    void scrollTo(int at) {
        if (panel)
            panel->setOffset(at);
        else
            list->scrollTo(at);
    }
    void putBack(int offset) {
        if (panel) return panel->setOffset(offset);
        if (GUIFrame* c = content()) c->setPosition(x, y, align);
        list->updateScroll();
    }
};

/// The positions a scroller is read at, a screen at a time from its start to its end: two of them
/// lie the view less its longest item apart (a quarter of the view at least), so that every item
/// stands whole in the view at one of them.
inline std::vector<int> screens(int overflow, int view, int longest) {
    const int step = std::max({view - longest, view / 4, 1});
    std::vector<int> out;
    for (int at = 0; at < overflow; at += step) out.push_back(at);
    out.push_back(overflow);
    return out;
}

}  // namespace detail

/// Measures the subtree as measure does, then steps each list in it whose content goes past its
/// view (a scroll panel, a list panel) through that content a screen at a time, as its arrows, bar
/// or wheel would, measuring at each step: a row faded at the panel's edge, cut by the list's clip
/// or under its edge shadow in one view stands whole in another, and the rows beyond the first
/// and last screens are read too. A text of a list read whole and readable in one view is read:
/// its rows of the other views are dropped; one that fails in every view keeps its rows. `settle`
/// runs the client's frames after each move. The lists are put back where they were. The measured
/// texts are those of all passes.
inline std::vector<Failure> measureScrolled(const std::string& window, cocos2d::CCNode& root,
                                            const std::function<void()>& settle) {
    std::vector<Failure> first = measure(window, root);
    std::vector<detail::Scroller> scrollers;
    const std::function<void(cocos2d::CCNode&)> find = [&](cocos2d::CCNode& node) {
        if (detail::outOfSight(node)) return;
        detail::Scroller s;
        s.panel = dynamic_cast<GUIScrollPanel*>(&node);
        s.list = s.panel ? nullptr : dynamic_cast<GUIListPanel*>(&node);
        if ((s.panel || s.list) && s.content() && s.overflow() > 0) scrollers.push_back(s);
        for (const auto& child : node.cocos2d::CCNode::getChildren()) find(*child);
    };
    find(root);
    if (scrollers.empty()) return first;
    // Each pass: its rows and the texts it read.
    struct Pass {
        std::vector<Failure> rows;
        std::vector<detail::Measured> measured;
    };
    std::vector<Pass> passes{{std::move(first), detail::g_measured}};
    int count = detail::g_lastCount;
    for (detail::Scroller& s : scrollers) {
        const int start = s.position();
        s.keep();
        int last = start;
        for (const int at : detail::screens(s.overflow(), s.view(), s.longestItem())) {
            if (at == start) continue;  // read already
            s.scrollTo(at);
            settle();
            if (s.position() == last) continue;  // it goes no further
            last = s.position();
            passes.push_back({measure(window + " (прокручено)", root), detail::g_measured});
            count += detail::g_lastCount;
        }
        s.putBack(start);
        settle();
    }
    // A text of a list that one view shows whole and readable (the row under the list's edge
    // shadow in another, cut by its clip in a third) is read: its rows of the other views go.
    const auto inList = [&](const cocos2d::CCNode* node) {
        for (const cocos2d::CCNode* n = node; n; n = n->getParent())
            for (const detail::Scroller& s : scrollers)
                if (n == s.content()) return true;
        return false;
    };
    const auto readClean = [&](const cocos2d::CCNode* node) {
        for (const Pass& pass : passes) {
            bool read = false, failed = false;
            for (const detail::Measured& m : pass.measured) read = read || m.node == node;
            for (const Failure& f : pass.rows) failed = failed || f.node == node;
            if (read && !failed) return true;
        }
        return false;
    };
    std::vector<Failure> out;
    detail::g_measured.clear();
    for (const Pass& pass : passes) {
        for (const Failure& f : pass.rows)
            if (!f.node || !inList(f.node) || !readClean(f.node)) out.push_back(f);
        detail::g_measured.insert(detail::g_measured.end(), pass.measured.begin(), pass.measured.end());
    }
    detail::g_lastCount = count;
    return out;
}

/// The rows of a case: each window's text and failure once (the first rectangle).
class Table {
public:
    void add(const std::vector<Failure>& rows) {
        for (const Failure& f : rows) {
            const std::string key = f.window + "|" + f.text + "|" + f.what;
            if (std::find(m_seen.begin(), m_seen.end(), key) != m_seen.end()) continue;
            m_seen.push_back(key);
            m_failures.push_back(row(f));
        }
    }
    const std::vector<std::string>& failures() const { return m_failures; }
    std::string text() const {
        std::string out;
        for (const std::string& line : m_failures) out += line + "\n";
        return out;
    }

private:
    std::vector<std::string> m_seen;
    std::vector<std::string> m_failures;
};

}  // namespace qm::test::audit
