/*
 * Checks the pixels that rich text leaves in the rendered image. A test sets text on a view, calls
 * render(), and then reads the image through at(), either inside the rectangle of one word or over
 * the whole view; nothing may be counted before the render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "gui/GUILabel.h"
#include "modules/main_screen/gui_glue/tests/RichTextTestContext.h"

using qm::test::RecordingRichTextView;
using qm::test::richTextLines;
using qm::test::RichTextTest;
using qm::test::richTextWords;

namespace {

struct Box {
    int left, bottom, width, height;
};

/// The place of a line's word in the view's coordinates.
Box wordBox(const GUIRichTextView& view, int word) {
    // Only the first line is looked at, so the text under test must fit on one line.
    const auto line = richTextLines(view).at(0);
    const auto widget = richTextWords(*line).at(word);
    const auto content = view.getContent();
    // Each position is relative to the parent, so the offsets of content, line and word are added
    // up.
    return {content->getLeft() + line->getLeft() + widget->getLeft(),
            content->getBottom() + line->getBottom() + widget->getBottom(), widget->getWidth(),
            widget->getHeight()};
}

class RichTextDrawTest : public RichTextTest {
protected:
    template <class Test>
    int count(const Box& box, Test test) const {
        int n = 0;
        for (int y = box.bottom; y < box.bottom + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
};

// Drawn over the render's grey (127, 127, 127) clear colour.
bool isRed(const std::array<int, 3>& p) {
    // The thresholds leave room for blended glyph edges, while the clear colour's 127 passes
    // neither this test nor isLight.
    return p[0] > 170 && p[1] < 80 && p[2] < 80;
}
bool isLight(const std::array<int, 3>& p) {
    return p[0] > 190 && p[1] > 190 && p[2] > 190;
}

TEST_F(RichTextDrawTest, ColouredRunDrawsItsWordsGlyphsInItsColour) {
    auto view = show("<b>Щит</b>*#FF0000 красный");
    ASSERT_EQ(qm::test::richTextWordsText(*view), "Щит красный");
    render(*view, view->getWidth(), view->getHeight());
    const Box shield = wordBox(*view, 0);
    const Box red = wordBox(*view, 1);
    EXPECT_GT(count(red, isRed), 10);
    // Zero matters as much as the counts: a colour must not spill into the neighbouring word.
    EXPECT_EQ(count(red, isLight), 0);
    EXPECT_GT(count(shield, isLight), 10);
    EXPECT_EQ(count(shield, isRed), 0);
}

TEST_F(RichTextDrawTest, CentredLinesDrawTheirGlyphsInTheMiddle) {
    auto view = RecordingRichTextView::create(120.f, 0.f);
    RichTextStyle style;
    style.m_hAlign = 2;
    view->pushStyle(style);
    view->setText("ab");
    ASSERT_EQ(view->getWidth(), 120);
    render(*view, 120, view->getHeight());
    // Starts as an empty range, so the ASSERT_GE below fails when no light pixel is found.
    int left = 120, right = -1;
    for (int y = 0; y < view->getHeight(); ++y) {
        for (int x = 0; x < 120; ++x) {
            if (!isLight(at(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(right, left);
    // Text filling the width would be centred under any alignment, so it must stay under half of
    // it.
    EXPECT_LT(right - left, 60);
    EXPECT_NEAR((left + right) / 2.0, 60.0, 2.0);
}

}  // namespace
