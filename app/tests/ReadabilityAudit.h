#pragma once
// The readability audit's measure of one drawn state: every visible text of a subtree (each
// GUILabel, which every caption, rich-text run and money figure is drawn with, and each bare
// engine label) measured on the frame the client draws.
//
// For a state the scene is drawn three ways without an update between them:
//  - A, the frame as the player sees it;
//  - B, the same frame with every text of the scene hidden (its engine text node left out), so
//    that what lies under a text is the real plate, picture or window face;
//  - for each text alone, at its place, once over black and once over white (a scissored corner
//    of the back buffer): the two give each pixel's coverage (alpha) and colour.
// Then, per text:
//  - its glyph pixels are those of coverage >= 0.5; its ink those of coverage >= 0.3;
//  - its colour is the median (by luminance) of frame A over its glyph pixels that show it (the
//    drawn colour, tint, opacity and gradient included); for an outlined font the fill is the
//    median of the lighter half of those pixels and the outline that of the darkest quarter;
//  - its background is the median (by luminance) of frame B over its ink;
//  - the ratio is WCAG's (L1 + 0.05) / (L2 + 0.05) of the relative luminances; an outlined fill
//    takes the better of its background and its outline. It fails under 4.5, or under 3 for large
//    text as WCAG defines it: at least 18 pt, or 14 pt bold (pt = 0.75 px of the font's em, the
//    em being the drawn line height / 1.17, DejaVu Sans's);
//  - it is cut where glyph pixels lie outside what its clipping frames and the screen show (a
//    text wholly outside them, a row scrolled away, is not visible and not measured), or where a
//    one-line bitmap label shows fewer characters than it holds (ellipsis);
//  - it is covered where more than 3 % (and at least 4) of its glyph pixels inside what is shown
//    do not show it in frame A: they differ from the text drawn over frame B's pixel (its colour
//    plus (1 - alpha) times B) by more than 48 in a channel, so something drawn after it (a
//    sibling, another text, a plate) lies over its glyphs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class CCNode;
}  // namespace cocos2d

namespace qm::test::audit {

struct Failure {
    std::string window;
    std::string text;
    std::string what;  // "contrast", "cut", "covered"
    double ratio = 0.0;
    double needed = 0.0;
    int x = 0, y = 0, width = 0, height = 0;  // screen pixels, from the top left
};

/// One row per failure, for the audit's table.
std::string row(const Failure& failure);

/// Measures the texts of the subtree on the running scene's frame; the window name labels the
/// rows. Every text of the whole scene is hidden for frame B.
std::vector<Failure> measure(const std::string& window, cocos2d::CCNode& root);

/// How many texts the last measure read (for a check that a state was not empty).
int lastMeasuredCount();

}  // namespace qm::test::audit
