/*
 * Builds rich text views from short markup texts and compares the widgets, styles, element calls
 * and links that result. A text set on a view becomes a content frame of lines, each line holding
 * word widgets, and the helpers read those lines back as labels, colours or plain strings. Styles
 * must be pushed before the text is set, because words take the style current while the text is
 * being built. Clicks travel in two stages: updateAll hands the queued UI event to the view, and
 * Model::flush then delivers the bus event the view posted. World, Model and the nesting maximum
 * are shared between tests, so tests that depend on them set or reset them first.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/main_screen/gui_glue/tests/RichTextTestContext.h"
#include "world/WorldTextElements.h"

using qm::test::dumpRichText;
using qm::test::RecordingRichTextView;
using qm::test::richTextLines;
using qm::test::RichTextTest;
using qm::test::richTextWords;
using qm::test::richTextWordsText;

namespace {

// Gives null both when the position is past the end and when the word there is another kind of
// widget, such as a smile frame. Only the upper bounds are checked, so the indexes must not be
// negative. Callers that dereference the result directly rely on the word existing; EXPECT_COLOUR
// turns a null into an ordinary test failure.
std::shared_ptr<GUILabel> labelAt(const GUIRichTextView& view, int line, int word) {
    const auto lines = richTextLines(view);
    if (line >= static_cast<int>(lines.size())) return nullptr;
    const auto words = richTextWords(*lines[line]);
    if (word >= static_cast<int>(words.size())) return nullptr;
    return std::dynamic_pointer_cast<GUILabel>(words[word]);
}

// The parts are ints so that a failed comparison prints numbers; the byte-sized channels of
// ccColor3B would be printed as characters.
struct Colour {
    int r, g, b;
};

Colour colourOf(const std::shared_ptr<GUILabel>& label) {
    const cocos2d::ccColor3B c = label->getColor();
    return {c.r, c.g, c.b};
}

// The loop that runs once makes the macro a single statement ending in a semicolon. ASSERT_NE
// returns from the enclosing function on null, before colourOf can dereference it, so the macro
// fits only functions returning void. The label argument is evaluated more than once and should be
// an expression without side effects, as labelAt is.
#define EXPECT_COLOUR(label, R, G, B)                 \
    do {                                              \
        ASSERT_NE(label, nullptr);                    \
        const Colour c_ = colourOf(label);            \
        EXPECT_EQ(c_.r, R) << label->getStoredText(); \
        EXPECT_EQ(c_.g, G) << label->getStoredText(); \
        EXPECT_EQ(c_.b, B) << label->getStoredText(); \
    } while (0)

// ---- styles ----

TEST(RichTextStyleTest, FontFollowsTheFacesWithinItsFamilyOnly) {
    // The bold and outlined flags are kept apart from the font family, and the path is worked out
    // again after each change. That is why clearing outlined brings back the bold face: bold was
    // still set underneath.
    RichTextStyle style;
    EXPECT_EQ(style.m_fontPath, "static/data/font/normal.fnt");
    style.setBold(true);
    EXPECT_EQ(style.m_fontPath, "static/data/font/normal_bold.fnt");
    style.setOutlined(true);  // outlined wins over bold
    EXPECT_EQ(style.m_fontPath, "static/data/font/normal_outlined.fnt");
    style.setOutlined(false);
    EXPECT_EQ(style.m_fontPath, "static/data/font/normal_bold.fnt");
    // The face in the given file name is not taken over. The style is bold and not outlined at
    // this point, so naming large_outlined.fnt selects the large family and yields large_bold.fnt.
    style.setFont("static/data/font/large_outlined.fnt");  // any face names its family
    EXPECT_EQ(style.m_fontPath, "static/data/font/large_bold.fnt");
    // This font keeps its own file even though bold is still set, and clearing bold afterwards
    // leaves it unchanged too.
    style.setFont("static/data/font/area.fnt");
    EXPECT_EQ(style.m_fontPath, "static/data/font/area.fnt");
    style.setBold(false);
    EXPECT_EQ(style.m_fontPath, "static/data/font/area.fnt");

    // The constructor applies the same rule as the setters: bold is true, so huge.fnt becomes
    // huge_bold.fnt. What the arguments don't cover keeps its default, here no outline, size 32
    // and smiles allowed.
    const RichTextStyle made(true, cocos2d::ccColor3B{1, 2, 3}, "static/data/font/huge.fnt");
    EXPECT_EQ(made.m_fontPath, "static/data/font/huge_bold.fnt");
    EXPECT_EQ(made.m_color.b, 3);
    EXPECT_FALSE(made.m_outlined);
    EXPECT_EQ(made.m_size, 32);
    EXPECT_TRUE(made.m_smilesAllowed);
}

TEST(RichTextStyleTest, LayoutAlignOfTheTwoAlignments) {
    struct Case {
        int h, v;
        std::uint32_t flags;
    };
    // Each pair of alignments is folded into one set of flags. The last case shows the fallback: 7
    // and -1 are outside the known values and give 0x6, the same as 0 and 0.
    for (const Case& c : {Case{0, 0, 0x6}, Case{2, 1, 0x11}, Case{1, 2, 0x28}, Case{7, -1, 0x6}}) {
        RichTextStyle style;
        style.m_hAlign = c.h;
        style.m_vAlign = c.v;
        EXPECT_EQ(style.getLayoutAlign(), c.flags) << c.h << " " << c.v;
    }
}

// ---- tokens and routing ----

TEST(RichTextTokenizeTest, SegmentsEndAtTheirFirstCloser) {
    using Segments = std::vector<std::string>;
    // An opener starts a segment that runs up to and including the first closer of its own kind;
    // the text before and after becomes segments of its own.
    EXPECT_EQ(GUIRichTextView::tokenize("a{b}c"), (Segments{"a", "{b}", "c"}));
    // With no closer ahead, the opener is cut off as a segment of one character and scanning goes
    // on behind it. The input "((a" therefore yields two lone openers and then the text.
    EXPECT_EQ(GUIRichTextView::tokenize("x{y"), (Segments{"x", "{", "y"}));
    // The second opener does not start a nested segment. The first brace looks for the nearest
    // closing brace and takes everything up to it, so the inner opener is just content at this
    // level.
    EXPECT_EQ(GUIRichTextView::tokenize("{a{b}"), (Segments{"{a{b}"}));
    // Closers of another kind don't end a segment: ">" is plain text inside the round brackets,
    // and ")" is plain text inside the angle brackets.
    EXPECT_EQ(GUIRichTextView::tokenize("(a>b)<c)d>"), (Segments{"(a>b)", "<c)d>"}));
    EXPECT_EQ(GUIRichTextView::tokenize("<<a>"), (Segments{"<<a>"}));
    EXPECT_EQ(GUIRichTextView::tokenize("((a"), (Segments{"(", "(", "a"}));
    EXPECT_EQ(GUIRichTextView::tokenize(""), Segments{});
}

// In the expected strings a blank separates words and a slash separates lines. An empty line holds
// one word that is itself a blank, so "\na" reads as two blanks, a slash and then a.
TEST_F(RichTextTest, MarkupGivesTheseWordsAndLines) {
    struct Case {
        const char* text;
        const char* words;
    };
    // Several rules meet here. Tags that are not known show their text as a word, while an empty
    // tag shows nothing. A carriage return with a line feed is one break, but alone it is only a
    // blank. A break at the very end opens no further line, so "a\n" stays one line and "a\n\n"
    // has two. A word is split after each hyphen, as in "ab-cd-" becoming "ab-" and "cd-".
    const Case cases[] = {
        {"a{b}c", "a { b } c"},
        {"x{y", "x { y"},
        {"{a{b}", "{ a { b }"},
        {"<B>x</B> <br/>y", "x / y"},
        {"<bold>", "bold"},
        {"<>", ""},
        {"<font size=3>x", "x"},
        {"<i>x</i>", "i x /i"},
        {"a\r\nb", "a / b"},
        {"a\nb", "a / b"},
        {"a<br />b", "a / b"},
        {"a<BR />b", "a / b"},
        {"\na", "  / a"},
        {"a\n\n", "a /  "},
        {"a\n", "a"},
        {" \t\r ", ""},
        {"a\rb", "a b"},
        {"ab-cd-", "ab- cd-"},
        {"(hi)", "( hi )"},
    };
    for (const Case& c : cases) {
        auto view = show(c.text);
        EXPECT_EQ(richTextWordsText(*view), c.words) << c.text << "\n" << dumpRichText(*view);
    }
    // Blanks alone create no line at all, which the joined string cannot show, since no lines and
    // one line without words would both read as empty.
    EXPECT_TRUE(richTextLines(*show(" \t ")).empty());
}

TEST_F(RichTextTest, BoldTagSwitchesToTheBoldFaceOfTheCurrentFont) {
    auto view = show("<b>Щит</b> x");
    EXPECT_EQ(labelAt(*view, 0, 0)->getFontPath(), "static/data/font/normal_bold.fnt");
    EXPECT_EQ(labelAt(*view, 0, 1)->getFontPath(), "static/data/font/normal.fnt");
    EXPECT_EQ(richTextWordsText(*view), "Щит x");
    const std::string dump = dumpRichText(*view);
    // A search from the end limited to position 0 can match only at the start, so this requires
    // the dump to begin with the first line and its bold word. The check stops after "@0," because
    // the rest of the position depends on font metrics.
    EXPECT_EQ(dump.rfind("line 0\n  word \"Щит\" static/data/font/normal_bold.fnt (255, 255, 255) @0,", 0),
              0u)
        << dump;
    EXPECT_NE(dump.find("  word \"x\" static/data/font/normal.fnt (255, 255, 255) @"), std::string::npos)
        << dump;
}

// A height of zero turns on auto height at creation, while a positive one fixes it. Width has its
// own switch, which is why tests that create a view with zero width and want it to grow call
// setAutoWidth(true) themselves.
TEST_F(RichTextTest, CustomViewIsItsOwnTargetAndStartsEmpty) {
    auto view = GUICustomRichTextView::create(150.f, 40.f);
    EXPECT_EQ(view->getTarget(), view.get());
    EXPECT_EQ(view->getWidth(), 150);
    EXPECT_EQ(view->getHeight(), 40);
    EXPECT_FALSE(view->isAutoWidth());
    EXPECT_FALSE(view->isAutoHeight());
    EXPECT_EQ(view->getContent(), nullptr);
    EXPECT_EQ(view->getSmileLimit(), 3);
    EXPECT_FALSE(view->hasSmileTooltips());
    view->setText("");  // the same (empty) text: nothing is built
    EXPECT_EQ(view->getContent(), nullptr);
    EXPECT_TRUE(GUICustomRichTextView::create(0.f, 0.f)->isAutoHeight());
}

// The drop flag decides which axis is mirrored: vertical when true, horizontal when false, and
// never both. The paddings are compared through S, so the test holds at whatever scale is in
// force.
TEST_F(RichTextTest, PrivateMsgArrowIsAPaddedMirroredArrow) {
    for (const bool drop : {true, false}) {
        auto arrow = PrivateMsgArrow::create({"Ратибор", "Вася"}, drop);
        EXPECT_EQ(arrow->m_nicks.size(), 2u);
        EXPECT_EQ(arrow->getPaddingLeft(), 0);
        EXPECT_EQ(arrow->getPaddingRight(), S(30.f));
        EXPECT_EQ(arrow->getPaddingTop(), S(8.f));
        EXPECT_EQ(arrow->getPaddingBottom(), S(8.f));
        EXPECT_EQ(arrow->getLayoutMode(), GUIFrame::kLayoutHorizontal);
        ASSERT_EQ(arrow->getChildCount(), 1);
        auto sprite = std::dynamic_pointer_cast<GUISprite>(arrow->getChildAt(0));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->isFlipY(), drop);
        EXPECT_EQ(sprite->isFlipX(), !drop);
    }
}

TEST_F(RichTextTest, ColouredRunsAndFontTagsStackTheirColours) {
    {
        auto view = show("*#FF0000red");
        EXPECT_EQ(richTextWordsText(*view), "red");
        EXPECT_COLOUR(labelAt(*view, 0, 0), 255, 0, 0);
    }
    {
        // The run's colour is pushed as a style, and the bold tag builds on the current style, so
        // the word inside keeps the red although it belongs to another segment.
        auto view = show("*#FF0000<b>x</b>");
        EXPECT_EQ(richTextWordsText(*view), "x");
        EXPECT_COLOUR(labelAt(*view, 0, 0), 255, 0, 0);
    }
    {
        // Six bytes: the colour text is too short to read.
        auto view = show("*#FF00<b>x</b>");
        EXPECT_EQ(richTextWordsText(*view), "x");
        EXPECT_COLOUR(labelAt(*view, 0, 0), 0, 0, 0);
    }
    {
        // Eight bytes: nothing shown; "#FF00 x" reads as 0x00FF00.
        auto view = show("*#FF00 x<b>y</b>");
        EXPECT_EQ(richTextWordsText(*view), "y");
        EXPECT_COLOUR(labelAt(*view, 0, 0), 0, 255, 0);
    }
    {
        // Each font tag pushes a colour and each closing tag takes one off. The first word gets
        // the inner blue; after one closing tag the second word falls back to the outer green,
        // which is still open.
        auto view = show("<font color=#00FF00><font color=#0000FF>a</font>b");
        EXPECT_COLOUR(labelAt(*view, 0, 0), 0, 0, 255);
        EXPECT_COLOUR(labelAt(*view, 0, 1), 0, 255, 0);
    }
    {
        // A run must start its segment: after a blank it is a plain word.
        auto view = show("a *#FF0000b");
        EXPECT_EQ(richTextWordsText(*view), "a *#FF0000b");
    }
}

// The style stack belongs to the view and not to a single text, so whatever one text leaves open
// still applies to the next.
TEST_F(RichTextTest, StyleStackSurvivesNewTextsAndKeepsItsBottom) {
    auto view = show("*#FF0000a");
    view->setText("b");
    EXPECT_COLOUR(labelAt(*view, 0, 0), 255, 0, 0);  // the open run colours the next text
    // There are more closing tags here than open styles. The red run is removed, the surplus
    // closers leave the bottom style alone, and the word is drawn in the default white.
    view->setText("</font></font></b>c");
    EXPECT_COLOUR(labelAt(*view, 0, 0), 255, 255, 255);
    // An explicit pop is held back in the same way: the bottom style stays, so currentStyle can be
    // read after it.
    view->popStyle();
    EXPECT_EQ(view->currentStyle().m_fontPath, Gui::getNormalFontPath());

    // A caller's base style applies to the whole text.
    auto based = RecordingRichTextView::create(0.f, 0.f);
    RichTextStyle base;
    base.m_color = cocos2d::ccColor3B{1, 2, 3};
    base.setFont("static/data/font/small.fnt");
    // The base must be on the stack before setText, since the words are styled while the text is
    // parsed. The bold tag then switches within the caller's family, giving small_bold.fnt, and
    // the word after the closing tag returns to the base colour.
    based->pushStyle(base);
    based->setText("<b>x</b> y");
    EXPECT_EQ(labelAt(*based, 0, 0)->getFontPath(), "static/data/font/small_bold.fnt");
    EXPECT_COLOUR(labelAt(*based, 0, 1), 1, 2, 3);
}

// ---- layout ----

TEST_F(RichTextTest, WordsWrapAtTheViewWidthAndAWideWordSitsAlone) {
    // Forty wide letters are meant to exceed the view's 100 pixels by themselves. The check on the
    // probe label makes sure of that first, since the wrapping below would prove nothing if the
    // word fitted.
    const std::string wide(40, 'W');
    auto probe = GUILabel::create(wide, Gui::getNormalFontPath(), 0, 0, false);
    ASSERT_GT(probe->getWidth(), 100);
    auto view = show("a " + wide + " b", 100.f);
    // Wrapping does not create more lines: the three words stay in one line frame and are merely
    // placed in different rows. Rows have to be told apart by their positions, or through
    // getDrawnLines.
    ASSERT_EQ(richTextLines(*view).size(), 1u);
    auto a = labelAt(*view, 0, 0);
    auto w = labelAt(*view, 0, 1);
    auto b = labelAt(*view, 0, 2);
    // Vertical positions grow upwards, so a larger bottom means a higher row. The order is a, then
    // the wide word, then b, each in its own row.
    EXPECT_GT(a->getBottom(), w->getBottom());
    EXPECT_GT(w->getBottom(), b->getBottom());
    EXPECT_EQ(w->getLeft(), 0);
    EXPECT_EQ(view->getWidth(), 100);
    EXPECT_GE(view->getHeight(), a->getHeight() + w->getHeight() + b->getHeight());

    // With auto width the line is one row and the view grows with it.
    auto grown = show("a " + wide + " b");
    auto ga = labelAt(*grown, 0, 0);
    auto gb = labelAt(*grown, 0, 2);
    EXPECT_EQ(ga->getBottom(), gb->getBottom());
    EXPECT_GT(gb->getLeft(), ga->getLeft());
    EXPECT_GT(grown->getWidth(), probe->getWidth());
    EXPECT_EQ(grown->getHeight(), richTextLines(*grown)[0]->getHeight());
}

// At the small font scales of a 1120 x 720 window a blank is about three pixels wide and every
// word's width is cut to whole pixels: the words still stand where one label of the whole line
// puts them, so a line is as wide as that label and reads with its blanks.
TEST_F(RichTextTest, AWordLineIsAsWideAsTheSameTextInOneLabel) {
    // These texts mix short words, many blanks and hyphens, where errors of placement would add up
    // along the line. A text like "e-mail" is stored as two words and must still read without a
    // gap.
    const std::string lines[] = {"Вы действительно хотите выйти из игры?", "в игре еще 0 сек.",
                                 "После выхода Ваш персонаж будет оставаться", "a b c d e f g h",
                                 // the rest of a hyphenated word follows its hyphen without a blank
                                 "e-mail", "кто-то - где-то и т.-д."};
    struct Layout {
        const char* font;
        float width;  // 0: auto width
        int align;    // RichTextStyle::m_hAlign
    };
    for (const Layout& layout :
         {Layout{"static/data/font/normal.fnt", 0.f, 0}, Layout{"static/data/font/normal.fnt", 400.f, 2},
          Layout{"static/data/font/small_bold.fnt", 400.f, 1},
          Layout{"static/data/font/large.fnt", 400.f, 0}}) {
        for (const std::string& text : lines) {
            SCOPED_TRACE(std::string(layout.font) + " " + std::to_string(layout.width) + " " + text);
            auto view = RecordingRichTextView::create(layout.width, 0.f);
            // Only the layouts with width 0 grow with their text. The others use 400 pixels, which
            // must be enough for every text here, because exactly one drawn row is required below.
            if (layout.width == 0.f) view->setAutoWidth(true);
            RichTextStyle style;
            style.setFont(layout.font);
            style.m_hAlign = layout.align;
            view->pushStyle(style);
            view->setText(text);
            const auto drawn = view->getDrawnLines();
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].text, text);
            auto whole = GUILabel::create(text, style.m_fontPath, 0, 0, false);
            // The width is measured from the first word's left edge to the last one's right edge,
            // so it doesn't depend on the alignment. One pixel of difference is allowed for widths
            // cut to whole pixels.
            EXPECT_NEAR(drawn[0].right - drawn[0].left, whole->getWidth(), 1);
        }
    }
}

// getDrawnLines reports rows as they are seen, after wrapping, whereas richTextLines reports the
// line frames made by breaks in the text.
TEST_F(RichTextTest, DrawnLinesReadTheRowsOfAWrappedLineAndMarkOtherWidgets) {
    auto view = show("one two three four", 60.f);
    const auto drawn = view->getDrawnLines();
    ASSERT_GE(drawn.size(), 2u);
    std::string joined;
    // A break between rows replaces the blank that stood there, so the rows are joined with one
    // blank to get the original text back.
    for (const auto& line : drawn) joined += (joined.empty() ? "" : " ") + line.text;
    EXPECT_EQ(joined, "one two three four");
    // The extra pixel leaves room for rounding when the right edge is worked out.
    for (const auto& line : drawn) EXPECT_LE(line.right, 60 + 1) << line.text;

    // A row may break after a hyphen; the parts of the word keep no blank between them.
    auto hyphenated = show("первая-вторая-третья-четвёртая", 60.f);
    const auto rows = hyphenated->getDrawnLines();
    ASSERT_GE(rows.size(), 2u);
    std::string whole;
    // Here the rows are joined with nothing between them: the breaks fall after hyphens, where the
    // source has no blank, so adding one would change the word.
    for (const auto& row : rows) {
        EXPECT_EQ(row.text.find(' '), std::string::npos) << row.text;
        whole += row.text;
    }
    EXPECT_EQ(whole, "первая-вторая-третья-четвёртая");

    // The two letters come from different segments and become separate words of one row. They read
    // with a blank between them although the source has none.
    auto mixed = show("a<b>b</b>");
    ASSERT_EQ(mixed->getDrawnLines().size(), 1u);
    EXPECT_EQ(mixed->getDrawnLines()[0].text, "a b");
    // A widget that is no label has no text to read, so it is reported as "#" in its place in the
    // row.
    auto withImage = show("x");
    withImage->addImage(withImage->getContent(), kSmilePicture);
    EXPECT_EQ(withImage->getDrawnLines()[0].text, "x #");
}

TEST_F(RichTextTest, LinesStandTopToBottomWithTheLineSpacing) {
    auto view = RecordingRichTextView::create(200.f, 0.f);
    // The second argument is the spacing between lines in pixels. Positions grow upwards, so each
    // line's bottom equals the next line's bottom plus that line's height plus 5.
    view->setText("a\nb\nc", 5);
    const auto lines = richTextLines(*view);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->getBottom(), lines[1]->getBottom() + lines[1]->getHeight() + 5);
    EXPECT_EQ(lines[1]->getBottom(), lines[2]->getBottom() + lines[2]->getHeight() + 5);
    // The view's single child is the content frame, and the lines are children of that frame, one
    // for each line of the text.
    EXPECT_EQ(view->getChildCount(), 1);
    EXPECT_EQ(view->getContent()->getChildCount(), 3);
}

// A negative width becomes 0 instead of being stored. The change also reaches the line currently
// open, so that widgets added to it later are laid out to the new width, and that line keeps a
// fixed width.
TEST_F(RichTextTest, SetWidthClampsAndResizesTheOpenLine) {
    auto view = show("a b c", 100.f);
    view->setWidth(-5);
    EXPECT_EQ(view->getWidth(), 0);
    EXPECT_EQ(view->getCurrentLine()->getWidth(), 0);
    view->setWidth(60);
    EXPECT_EQ(view->getWidth(), 60);
    EXPECT_EQ(view->getCurrentLine()->getWidth(), 60);
    EXPECT_FALSE(view->getCurrentLine()->isAutoWidth());
}

// Setting the text already shown returns early and keeps the content frame. The third argument
// forces a rebuild, which must replace the old frame and not add a second one, hence the check for
// a single child.
TEST_F(RichTextTest, SameTextIsRebuiltOnlyWhenForced) {
    auto view = show("a <b>b</b>");
    const auto content = view->getContent();
    view->setText("a <b>b</b>");
    EXPECT_EQ(view->getContent(), content);
    view->setText("a <b>b</b>", 0, true);
    EXPECT_NE(view->getContent(), content);
    EXPECT_EQ(view->getChildCount(), 1);
    EXPECT_EQ(richTextWordsText(*view), "a b");
    EXPECT_EQ(view->getText(), "a <b>b</b>");
}

// The content frame is passed to the handler, but the image lands on the line still open. After
// "a\nb" that is the second line, where it becomes the word after b.
TEST_F(RichTextTest, HandlersPlaceWidgetsOnTheOpenLine) {
    auto view = show("a\nb");
    const auto lines = richTextLines(*view);
    ASSERT_EQ(lines.size(), 2u);
    const WidgetList placed = view->addImage(view->getContent(), kSmilePicture);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<GUILazySprite>(placed->front())->getPath(), kSmilePicture);
    const auto words = richTextWords(*lines[1]);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], placed->front());
    EXPECT_GT(words[1]->getLeft(), words[0]->getLeft() + words[0]->getWidth() - 1);  // laid out after b

    // An empty text, forced, leaves an empty content frame.
    view->setText("", 0, true);
    ASSERT_NE(view->getContent(), nullptr);
    EXPECT_EQ(view->getContent()->getChildCount(), 0);
    EXPECT_EQ(view->getCurrentLine(), nullptr);
    EXPECT_TRUE(view->getLinks().empty());
}

// The base view, unlike the recording one used elsewhere, leaves out elements and smiles together
// with their brackets. The words around them stay and no links are made.
TEST_F(RichTextTest, PlainViewDropsElementsAndSmiles) {
    auto view = GUIRichTextView::create("a {item 1} (sm) b");
    EXPECT_EQ(richTextWordsText(*view), "a b");
    EXPECT_TRUE(view->getLinks().empty());
}

// ---- elements ----

TEST_F(RichTextTest, ElementNameAndArgumentsAsTheDispatcherReceivesThem) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* name;
        Args args;
    };
    // The name is lowercased and ends at the first blank or tag, so a comma directly after it
    // stays part of the name and a leading blank gives an empty name. Arguments are split at
    // commas: an empty one in the middle is kept, one at the end is dropped, and a blank is
    // trimmed from the end of the list but not after a comma. In the case of "17,<b>x</b>" the
    // text holding a tag arrives as one argument.
    const Case cases[] = {
        {"{ITEM 17}", "item", {"17"}},
        {"{item 17}", "item", {"17"}},
        {"{item 17,<b>x</b>}", "item", {"17,<b>x</b>"}},
        {"{item 17,}", "item", {"17"}},
        {"{badge 3, 12}", "badge", {"3", " 12"}},
        {"{badge 3,,4 }", "badge", {"3", "", "4"}},
        {"{item,17}", "item,17", {}},
        {"{ item 17}", "", {"item 17"}},
        {"{}", "", {}},
        {"{money}", "money", {}},
        {"{User<b>x</b>}", "user", {"<b>x</b>"}},
    };
    for (const Case& c : cases) {
        auto view = show(c.text);
        ASSERT_EQ(view->calls.size(), 1u) << c.text;
        EXPECT_EQ(view->calls[0].name, c.name) << c.text;
        EXPECT_EQ(view->calls[0].args, c.args) << c.text;
    }
}

// When no handler takes an element, its text goes through the markup again between two brace
// words. Tags inside still act and are not shown, and a smile code inside still becomes a picture,
// while names that are known but find no data end up here as well.
TEST_F(RichTextTest, UnhandledElementsShowTheirTextInBraces) {
    struct Case {
        const char* text;
        const char* words;
    };
    const Case cases[] = {
        {"{item,17}", "{ item,17 }"},
        {"{ item 17}", "{ item 17 }"},
        {"{}", "{ }"},
        {"{unknown <b>x</b>}", "{ unknown x }"},
        {"{expnorm 2}", "{ expnorm 2 }"},           // no level record for the player
        {"{repicon 3}", "{ repicon 3 }"},           // no reputation 3
        {"{collection (sm)}", "{ collection # }"},  // the inner text is still markup
    };
    for (const Case& c : cases) {
        auto view = show(c.text);
        EXPECT_EQ(richTextWordsText(*view), c.words) << c.text;
    }
}

// The position in the tables is compared as well as the name, because names are matched in table
// order. A new element has to be added to these lists at the same place.
TEST_F(RichTextTest, EveryElementNameIsInTheToolkitsOrTheGamesTableInMatchOrder) {
    // The toolkit's own names are matched first, then those of the vocabulary the world installed;
    // no name is in both.
    const char* toolkitNames[] = {"module", "clear", "bank",   "money",    "real",  "ship",
                                  "sys",    "invis", "fight",  "userinfo", "users", "privateusers",
                                  "info",   "link",  "period", "party"};
    const char* gameNames[] = {"selfnick", "achiev",      "img",       "helpimg",   "item",      "itemicon",
                               "itempic",  "aucitem",     "useritem",  "obj",       "level",     "badge",
                               "exp",      "honor",       "honor2",    "expnorm",   "honornorm", "honor2norm",
                               "repicon",  "rankicon",    "rank2icon", "queueicon", "rep",       "reprank",
                               "rank",     "rank2",       "event",     "botinfo",   "bot",       "usermenu",
                               "user",     "privateuser", "clan",      "collection"};
    const auto& toolkit = GUICustomRichTextView::getElementTable();
    // The sizes are compared with a fatal check first, since the loop indexes both lists with the
    // same counter.
    ASSERT_EQ(toolkit.size(), std::size(toolkitNames));
    for (std::size_t i = 0; i < toolkit.size(); ++i) {
        EXPECT_EQ(std::string(toolkit[i].name), toolkitNames[i]) << i;
        EXPECT_EQ(toolkit[i].lookup, nullptr) << toolkitNames[i];
        EXPECT_TRUE(toolkit[i].handler != nullptr) << toolkitNames[i];
    }
    const RichTextVocabulary* vocabulary = GUIRichTextView::getVocabulary();
    ASSERT_NE(vocabulary, nullptr);
    const auto& game = vocabulary->elements;
    ASSERT_EQ(game.size(), std::size(gameNames));
    for (std::size_t i = 0; i < game.size(); ++i) {
        const std::string name = game[i].name;
        EXPECT_EQ(name, gameNames[i]) << i;
        // Each game element has either a lookup or a handler, never both. The four that only need
        // an icon path use a lookup; itemicon has "icon" in its name but is served by a handler,
        // so it is excluded.
        const bool icon = name.find("icon") != std::string::npos && name != "itemicon";
        EXPECT_EQ(game[i].lookup != nullptr, icon) << name;
        EXPECT_EQ(game[i].handler != nullptr, !icon) << name;
        for (const char* own : toolkitNames) EXPECT_NE(name, own);
    }
}

// Each table keeps its icon path in a field of its own: 5 for reputations, 4 for both kinds of
// rank and 8 for queues. The keys differ as well, so a lookup that read the wrong table would find
// nothing.
TEST_F(RichTextTest, IconLookupsReadTheirTablesField) {
    AmfLongMap<Reputation> reputations;
    reputations[3].m_fields[5] = std::string("rep.png");
    AmfLongMap<Rank> ranks;
    ranks[4].m_fields[4] = std::string("rank.png");
    AmfLongMap<Rank2> ranks2;
    ranks2[5].m_fields[4] = std::string("rank2.png");
    AmfLongMap<QueueTpl> queues;
    queues[6].m_fields[8] = std::string("queue.png");
    World* world = World::getInstance();
    world->setReputations(std::move(reputations));
    world->setRanks(std::move(ranks));
    world->setRanks2(std::move(ranks2));
    world->setQueueTpls(std::move(queues));
    EXPECT_EQ(WorldText::getReputationIconPath(3), "rep.png");
    EXPECT_EQ(WorldText::getRankIconPath(4), "rank.png");
    EXPECT_EQ(WorldText::getRank2IconPath(5), "rank2.png");
    EXPECT_EQ(WorldText::getQueueIconPath(6), "queue.png");
    // An id without a record gives an empty path, including zero and negative ids.
    EXPECT_EQ(WorldText::getReputationIconPath(4), "");
    EXPECT_EQ(WorldText::getRankIconPath(3), "");
    EXPECT_EQ(WorldText::getRank2IconPath(0), "");
    EXPECT_EQ(WorldText::getQueueIconPath(-1), "");
    // World is a singleton, so the tables are emptied again. The case of "{repicon 3}" above
    // expects that no reputation 3 exists.
    world->setReputations({});
    world->setRanks({});
    world->setRanks2({});
    world->setQueueTpls({});
}

// ---- smiles ----

TEST_F(RichTextTest, AtMostThreeSmilesPerText) {
    // The fourth code is beyond the limit of three. It disappears altogether, neither as a picture
    // nor as text, and the word after it is still shown.
    auto view = show("(sm) (ok) (sm) (ok) x");
    EXPECT_EQ(richTextWordsText(*view), "# # # x");
    EXPECT_EQ(view->getSmileCount(), 3);
    const auto frame = std::dynamic_pointer_cast<GUIFrame>(richTextWords(*richTextLines(*view)[0])[0]);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->getChildCount(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<GUILazySprite>(frame->getChildAt(0))->getPath(), kSmilePicture);
    EXPECT_EQ(frame->getPaddingLeft(), S(4.f));
    EXPECT_EQ(frame->getPaddingRight(), S(4.f));
    EXPECT_EQ(frame->getPaddingTop(), 0);
    EXPECT_TRUE(reads.empty());  // the atlas frame shows at once

    // The count restarts with every text, even an unchanged one.
    view->setText("(sm) (ok) (sm) (ok) x");
    EXPECT_EQ(view->getSmileCount(), 0);
    view->setText("(ok)");
    EXPECT_EQ(richTextWordsText(*view), "#");
    EXPECT_EQ(view->getSmileCount(), 1);

    // Codes that are no smiles show as words and do not count.
    view->setText("(hi) (hi) (hi) (hi) (sm)");
    EXPECT_EQ(richTextWordsText(*view), "( hi ) ( hi ) ( hi ) ( hi ) #");
    EXPECT_EQ(view->getSmileCount(), 1);
}

TEST_F(RichTextTest, SmilesOffInTheStyleShowTheirText) {
    auto view = RecordingRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    RichTextStyle style;
    style.m_smilesAllowed = false;
    view->pushStyle(style);
    // With smiles switched off the code remains a single word, "(sm)". A code that is merely
    // unknown is split into bracket, text and bracket instead.
    view->setText("(sm) x");
    EXPECT_EQ(richTextWordsText(*view), "(sm) x");
    EXPECT_EQ(view->getSmileCount(), 0);
}

TEST_F(RichTextTest, SmileLinkAndTooltipOnlyWithSmileTooltips) {
    auto plain = show("(sm)");
    EXPECT_TRUE(plain->getLinks().empty());

    auto view = RecordingRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    // This has to be set before the text, because the link is made while the smile is being
    // placed.
    view->setSmileTooltips(true);
    view->setText("a (sm)");
    ASSERT_EQ(view->getLinks().size(), 1u);
    const RichTextLink& link = view->getLinks()[0];
    EXPECT_EQ(
        qm::test::describeParams(link.m_params),
        "{altdata: {allowSmiles: false, text: \"<b>Улыбка</b>\n(sm)\", type: \"text\"}, code: \"sm\", tag: "
        "\"smile\"}");
    // The smile's widget must take input and carry the tooltip parameters itself, in addition to
    // the link the view stores for clicks.
    EXPECT_TRUE(link.m_widget->hasFlags(GUIWidget::kFlagAltEnabled));
    EXPECT_FALSE(link.m_widget->hasFlags(GUIWidget::kFlagIgnoreInput));
    EXPECT_EQ(boost::any_cast<std::string>(link.m_widget->getAltParams().at("type")), "text");
    // The rectangle is in the content frame's coordinates: the line's place added.
    const auto line = richTextLines(*view)[0];
    EXPECT_EQ(link.m_x, line->getLeft() + link.m_widget->getLeft());
    EXPECT_EQ(link.m_y, line->getBottom() + link.m_widget->getBottom());
    EXPECT_EQ(link.m_width, link.m_widget->getWidth());
    EXPECT_GT(link.m_x, 0);
}

// ---- clicks ----

class RichTextClickTest : public RichTextTest {
protected:
    // Smile tooltips give the view its one link, placed between two words so that there is room to
    // miss it on either side. A failed assertion here makes the test body be skipped, so the tests
    // may use the first link without checking.
    void SetUp() override {
        RichTextTest::SetUp();
        view = RecordingRichTextView::create(0.f, 0.f);
        view->setAutoWidth(true);
        view->setSmileTooltips(true);
        view->setText("a (sm) b");
        ASSERT_EQ(view->getLinks().size(), 1u);
    }
    /// A click of the view at a point of its content frame.
    void clickAt(float x, float y) {
        // Links are stored in the content frame's coordinates, while UI events carry world
        // coordinates as whole numbers. The event is only queued by postUiEvent; the view handles
        // it during updateAll.
        const cocos2d::CCPoint world = view->getContent()->nodeToWorld(cocos2d::CCPoint(x, y));
        view->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{static_cast<std::int16_t>(world.x),
                                                              static_cast<std::int16_t>(world.y), 0.f});
        updateAll({view.get()});
    }

    qm::test::BusRecorder bus{BusEvent::kRichTextLinkClicked};
    std::shared_ptr<RecordingRichTextView> view;
};

TEST_F(RichTextClickTest, ClickOnALinkEdgePostsItsParametersAndWidgetAtTheNextFlush) {
    const RichTextLink link = view->getLinks()[0];
    // The far corner counts as inside the link, and so does the near corner clicked below. One
    // pixel beyond either side is a miss, as the next test shows.
    clickAt(static_cast<float>(link.m_x + link.m_width), static_cast<float>(link.m_y + link.m_height));
    // The view has handled the click by now, but its bus event waits in the model until the flush.
    EXPECT_EQ(bus.count(BusEvent::kRichTextLinkClicked), 0u);
    Model::getInstance()->flush();
    const auto posted = bus.of(BusEvent::kRichTextLinkClicked);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(posted[0].at("tag")), "smile");
    EXPECT_EQ(boost::any_cast<std::string>(posted[0].at("code")), "sm");
    EXPECT_EQ(boost::any_cast<std::shared_ptr<GUIWidget>>(posted[0].at("item")), link.m_widget);
    EXPECT_EQ(posted[0].count("altdata"), 1u);

    clickAt(static_cast<float>(link.m_x), static_cast<float>(link.m_y));
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kRichTextLinkClicked), 2u);
}

TEST_F(RichTextClickTest, ClickOutsideEveryLinkOrOfAnotherKindPostsNothing) {
    const RichTextLink link = view->getLinks()[0];
    clickAt(static_cast<float>(link.m_x - 1), static_cast<float>(link.m_y));
    clickAt(static_cast<float>(link.m_x + link.m_width + 1), static_cast<float>(link.m_y));
    // The point lies within the link, so only the kind of event can be the reason that nothing is
    // posted.
    view->postUiEvent(GUIWidget::kUiPressed, UiEventPoint{static_cast<std::int16_t>(link.m_x + 1),
                                                          static_cast<std::int16_t>(link.m_y + 1), 0.f});
    updateAll({view.get()});
    // A click reported by another widget is not the view's.
    view->onWidgetEvent(
        richTextLines(*view)[0].get(), 0, GUIWidget::kUiClicked,
        UiEventPoint{static_cast<std::int16_t>(link.m_x + 1), static_cast<std::int16_t>(link.m_y + 1), 0.f});
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kRichTextLinkClicked), 0u);
}

TEST_F(RichTextClickTest, OverlappingLinksResolveToTheFirstAdded) {
    // A copy is taken because the list of links is changed below. The second link uses the same
    // widget, so both cover the same place and only their order decides.
    const RichTextLink first = view->getLinks()[0];
    EventParams other;
    other["tag"] = std::string("other");
    view->addLink(RichTextLink(first.m_widget, other));
    // The result is compared by address, which proves that the first stored link was found and not
    // an equal one. findLinkAt expects content coordinates, so no conversion is made here.
    EXPECT_EQ(view->findLinkAt(cocos2d::CCPoint(first.m_x + 1.f, first.m_y + 1.f)), &view->getLinks()[0]);
    clickAt(first.m_x + 1.f, first.m_y + 1.f);
    Model::getInstance()->flush();
    const auto posted = bus.of(BusEvent::kRichTextLinkClicked);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(posted[0].at("tag")), "smile");
}

// Goes through the touch handlers instead of posting a click directly, so it also covers the step
// where a press and release on the view turn into a click.
TEST_F(RichTextClickTest, APointerClickOnASmileReachesTheBus) {
    auto root = cocos2d::CCNode::create();
    root->addChild(view, 0.f);
    EXPECT_FALSE(view->hasFlags(GUIWidget::kFlagIgnoreInput));  // its own target takes input
    const RichTextLink link = view->getLinks()[0];
    const float x = link.m_x + link.m_width / 2.f;
    const float y = link.m_y + link.m_height / 2.f;
    // The view must accept the press; otherwise the release would have no click to complete, so a
    // refusal ends the test here.
    ASSERT_TRUE(view->onTouchBegan(qm::test::touches(qm::test::touchAt(x, y))));
    view->onTouchEnded(qm::test::touches(qm::test::touchAt(x, y)));
    updateAll({view.get()});
    Model::getInstance()->flush();
    const auto posted = bus.of(BusEvent::kRichTextLinkClicked);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::shared_ptr<GUIWidget>>(posted[0].at("item")), link.m_widget);
    // The fixture still holds the view, so it is detached before the root goes out of scope.
    root->removeChild(view, false);
}

TEST_F(RichTextClickTest, LinksOfATextInATallerViewAreHitWhereTheyAreDrawn) {
    // Replaces the view made in SetUp with one of fixed height, taller than its single line. The
    // line then stands above the bottom, and a link position that ignored this offset would miss
    // the click.
    view = RecordingRichTextView::create(200.f, 100.f);
    view->setSmileTooltips(true);
    view->setText("(sm)");
    ASSERT_EQ(view->getLinks().size(), 1u);
    ASSERT_GT(richTextLines(*view)[0]->getBottom(), 0);  // the line stands in the middle
    const RichTextLink link = view->getLinks()[0];
    clickAt(link.m_x + 1.f, link.m_y + 1.f);
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kRichTextLinkClicked), 1u);
}

// ---- addresses of the game's site ----

TEST_F(RichTextTest, OnlyAddressesOnTheGamesSiteBecomeLinkElements) {
    // The site's address comes from the game entry, so this must run before any text is set.
    enterGame();
    {
        auto view = show("https://quillmoor.example/forum");
        ASSERT_EQ(view->calls.size(), 1u);
        EXPECT_EQ(view->calls[0].name, "link");
        EXPECT_EQ(view->calls[0].args,
                  (std::vector<std::string>{"ссылка ", "https://quillmoor.example/forum"}));
        // The caption is passed to the link element with a blank at its end, but blanks only
        // separate words, so it is shown without it.
        EXPECT_EQ(richTextWordsText(*view), "ссылка");
        ASSERT_EQ(view->getLinks().size(), 1u);
        EXPECT_EQ(qm::test::describeParams(view->getLinks()[0].m_params),
                  R"({tag: "link", url: "https://quillmoor.example/forum"})");
    }
    {
        auto view = show("see http://quillmoor.example/x now");
        ASSERT_EQ(view->calls.size(), 1u);
        EXPECT_EQ(view->calls[0].args, (std::vector<std::string>{"ссылка ", "http://quillmoor.example/x"}));
        EXPECT_EQ(richTextWordsText(*view), "see ссылка now");
    }
    // The site's name must be the whole host directly after http or https. It does not count
    // inside a query, as the start of a longer host, before an "@", without a scheme, under
    // another scheme or when a letter precedes the scheme. In each case the address stays a single
    // plain word.
    for (const char* plain :
         {"https://other.example/?u=quillmoor.example", "https://quillmoor.example.evil.example/",
          "https://quillmoor.example@evil.example/", "quillmoor.example/x", "ftp://quillmoor.example/",
          "xhttps://quillmoor.example/"}) {
        auto view = show(plain);
        EXPECT_TRUE(view->calls.empty()) << plain;
        EXPECT_EQ(richTextWordsText(*view), plain);
    }
    // The host may end with the text itself, a question mark or a number sign, as well as with a
    // slash.
    for (const char* link :
         {"https://quillmoor.example", "http://quillmoor.example?x", "https://quillmoor.example#a"}) {
        EXPECT_EQ(show(link)->calls.size(), 1u) << link;
    }
}

TEST_F(RichTextTest, WithoutAGameEntryEveryAddressIsPlain) {
    auto view = show("https://quillmoor.example/forum");
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(richTextWordsText(*view), "https://quillmoor.example/forum");
    // An entry without a site address links nothing either.
    enterGame("");
    EXPECT_TRUE(show("https://quillmoor.example/forum")->calls.empty());
}

// ---- hostile text ----

/// Texts of 64 KB that open markup without end, and a short nest of elements (one case each:
/// the long texts take long).
class HostileRichText : public RichTextTest {
protected:
    // The maximum depth is kept for the whole class and only grows, so it is reset right before
    // the text is shown; otherwise an earlier test's value would be measured. The game is entered
    // first so that site addresses turn into elements and add their own nesting. The message shows
    // just the first 20 characters, as the texts can be 64 KB long.
    void expectShallowNesting(const std::string& text) {
        enterGame();
        GUIRichTextView::resetMaxMarkupDepth();
        auto view = show(text, 300.f);
        EXPECT_LE(GUIRichTextView::getMaxMarkupDepth(), 8) << text.substr(0, 20);
        EXPECT_NE(view->getContent(), nullptr);
    }
};

TEST_F(HostileRichText, RunsOfOpenersFinishWithShallowNesting) {
    std::string text;
    while (text.size() < 64 * 1024) text += "{(<";
    expectShallowNesting(text);
}

TEST_F(HostileRichText, OneOpenerRepeatedFinishesWithShallowNesting) {
    expectShallowNesting(std::string(64 * 1024, '('));
}

TEST_F(HostileRichText, InterleavedOpenersAndClosersFinishWithShallowNesting) {
    std::string text;
    // The array has 14 elements with its terminating zero. Taking the index modulo 13 uses just
    // the visible characters, so no zero byte gets into the text.
    const char pattern[] = "{<(}>){(<)>}(";
    for (std::size_t i = 0; text.size() < 64 * 1024; ++i) text += pattern[i % 13];
    expectShallowNesting(text);
}

TEST_F(HostileRichText, NestedElementsFinishWithShallowNesting) {
    // Puts all three kinds of brackets inside each other around a site address, which becomes an
    // element itself, so real nesting is measured here and not only a long row of openers.
    expectShallowNesting("{a (b <c http://quillmoor.example/d e> f) g}");
}

}  // namespace
