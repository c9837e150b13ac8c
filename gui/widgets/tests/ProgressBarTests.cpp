// The progress bar (percentages, the fill's clip, the label, the styled factories, pixels).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/tests/ToolkitTestContext.h"
#include "gui/widgets/GUIProgressBar.h"

using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

// Common start of the tileset names; each test appends the name of the background or fill it
// wants.
const std::string kBars = "static/data/gui/tilesets/progressbars/";
// The flat colours of the generated atlas.
const auto kBookBack = rgb(40, 30, 20);
// The tests tell fill from background by sampling the bar's middle row and comparing it exactly
// with these two colours.
const auto kBookFill = rgb(230, 180, 40);

class ProgressBarTest : public ToolkitTest {
protected:
    // A bar with both tilesets and an empty font path, which means that no label is made.
    std::shared_ptr<GUIProgressBar> bookBar(float width) {
        return GUIProgressBar::createWithTilesets(width, kBars + "bookProgressBarBigBg",
                                                  kBars + "bookProgressBarBigFill", "");
    }
    // The visible width of the fill. The fill must exist, as its pointer is used unchecked.
    static float clipWidth(const GUIProgressBar& bar) { return bar.getFill()->getClipRect().width; }
};

TEST_F(ProgressBarTest, PercentIsClampedAndTheSameValueIsAppliedOnlyWhenForced) {
    auto bar = bookBar(200.f);
    ASSERT_TRUE(bar->getFill());
    ASSERT_TRUE(bar->getBackground());
    EXPECT_GT(bar->getHeight(), 0);
    // The bar's height is not passed in; it comes from the borders of the background.
    EXPECT_EQ(bar->getHeight(), bar->getBackground()->getBordersHeight());

    // 150 is stored as 100 and -5 as 0, so the clip stays between nothing and the whole width of
    // 200.
    bar->setPercent(150, false);
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(clipWidth(*bar), 200.f);
    bar->setPercent(-5, false);
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_EQ(clipWidth(*bar), 0.f);

    bar->setPercent(50, false);
    EXPECT_EQ(clipWidth(*bar), 100.f);
    // Disturb the clip: the same percentage leaves it alone, a forced one applies it again.
    bar->getFill()->setClipRect(cocos2d::CCRect(0.f, 0.f, 7.f, 1.f));
    // The stored percentage is 50 already, so the call returns without touching the clip of 7.
    // Forcing it is how a caller restores a clip that something else has changed.
    bar->setPercent(50, false);
    EXPECT_EQ(clipWidth(*bar), 7.f);
    bar->setPercent(50, true);
    EXPECT_EQ(clipWidth(*bar), 100.f);
    // The fill keeps the bar's whole size whatever the percentage.
    EXPECT_EQ(bar->getFill()->getContentSize().width, 200.f);
}

TEST_F(ProgressBarTest, FillIsClippedAtTheTruncatedWidthAndAResizeAppliesThePercentAgain) {
    auto bar = bookBar(101.f);
    bar->setPercent(50, false);
    // 101 * 50 / 100 is 50.5, cut down to 50. The fill itself keeps its full width of 101, so its
    // pattern is cut off and not squeezed.
    EXPECT_EQ(clipWidth(*bar), 50.f);
    EXPECT_EQ(bar->getFill()->getContentSize().width, 101.f);

    render(*bar, 110, bar->getHeight());
    const int middle = bar->getHeight() / 2;
    // Column 49 is the last one inside a clip of 50. Column 51 leaves one column between the
    // sample and the edge.
    EXPECT_EQ(at(49, middle), kBookFill);
    EXPECT_EQ(at(51, middle), kBookBack);

    // No setPercent follows the resize: the stored 50 is applied to the new width, 40 * 50 / 100 =
    // 20.
    bar->setSize(40, bar->getHeight());
    EXPECT_EQ(clipWidth(*bar), 20.f);
    EXPECT_EQ(bar->getFill()->getContentSize().width, 40.f);
}

TEST_F(ProgressBarTest, BookBarShowsTheFillUpToItsPercentage) {
    auto bar = GUIProgressBar::createBookBig(100.f);
    bar->setPercent(50, false);
    render(*bar, 100, bar->getHeight());
    const int middle = bar->getHeight() / 2;
    EXPECT_EQ(at(25, middle), kBookFill);
    EXPECT_EQ(at(75, middle), kBookBack);

    // The two ornaments: the left one mirrored and centred at S(8), the right one ending at
    // the bar's width + S(20), both S(4) above the bar's middle.
    std::vector<GUISprite*> ornaments;
    // Collects the sprite children, which leaves out the tilesets. The raw pointers stay valid
    // because the bar keeps its children.
    for (const auto& child : bar->getChildren())
        if (auto* sprite = dynamic_cast<GUISprite*>(child.get())) ornaments.push_back(sprite);
    ASSERT_EQ(ornaments.size(), 2u);
    // The mirrored sprite is taken as the left one, so the test does not depend on the order in
    // which the ornaments were added.
    GUISprite* left = ornaments[0]->isFlipX() ? ornaments[0] : ornaments[1];
    GUISprite* right = left == ornaments[0] ? ornaments[1] : ornaments[0];
    EXPECT_TRUE(left->isFlipX());
    EXPECT_FALSE(right->isFlipX());
    EXPECT_GT(left->getWidth(), 0);
    // One pixel of tolerance, because half of an odd width is cut down.
    EXPECT_NEAR(left->getLeft() + left->getWidth() / 2, S(8), 1);
    EXPECT_EQ(right->getRight(), 100 + S(20));
    const int y = S(4) + bar->getHeight() / 2;
    EXPECT_NEAR(left->getBottom() + left->getHeight() / 2, y, 1);
    EXPECT_NEAR(right->getBottom() + right->getHeight() / 2, y, 1);
}

TEST_F(ProgressBarTest, LabelIsMadeOnFirstUseInTheBarsFontAndCentred) {
    auto bar = GUIProgressBar::create(cocos2d::CCSize(120.5f, 20.9f));
    // Fractions of the size are dropped and not rounded: 120.5 gives 120 and 20.9 gives 20.
    EXPECT_EQ(bar->getWidth(), 120);
    EXPECT_EQ(bar->getHeight(), 20);
    EXPECT_FALSE(bar->getLabel());
    EXPECT_EQ(bar->getFont(), Gui::getNormalFontPath());

    // A colour before any text makes an empty label.
    bar->setTextColor(cocos2d::ccColor3B{1, 2, 3});
    ASSERT_TRUE(bar->getLabel());
    EXPECT_EQ(bar->getLabel()->getText(), "");
    EXPECT_EQ(rgb(bar->getLabel()->getColor()), rgb(1, 2, 3));

    auto captioned = GUIProgressBar::create(cocos2d::CCSize(200.f, 30.f), "12/40", Gui::getSmallFontPath());
    ASSERT_TRUE(captioned->getLabel());
    EXPECT_EQ(captioned->getLabel()->getText(), "12/40");
    EXPECT_EQ(captioned->getLabel()->getFontPath(), Gui::getSmallFontPath());
    // A longer or shorter text changes the label's width, so it has to be centred again: around
    // 200 / 2 = 100 across and 30 / 2 = 15 up.
    captioned->setText("40/40");
    const auto& label = *captioned->getLabel();
    EXPECT_EQ(label.getText(), "40/40");
    EXPECT_NEAR(label.getLeft() + label.getWidth() / 2, 100, 1);
    EXPECT_NEAR(label.getBottom() + label.getHeight() / 2, 15, 1);
}

TEST_F(ProgressBarTest, TilesetFactoryMakesALabelOnlyWithAFont) {
    auto plain = bookBar(100.f);
    EXPECT_FALSE(plain->getLabel());
    auto labelled = GUIProgressBar::createWithTilesets(
        100.f, kBars + "bookProgressBarBigBg", kBars + "bookProgressBarBigFill", Gui::getSmallFontPath());
    ASSERT_TRUE(labelled->getLabel());
    // The font path alone is enough to make the label; its text stays empty until it is set.
    EXPECT_EQ(labelled->getLabel()->getText(), "");
    // Neither tileset: a bar of height 0 without background or fill.
    auto bare = GUIProgressBar::createWithTilesets(100.f, "", "", "");
    EXPECT_EQ(bare->getHeight(), 0);
    EXPECT_FALSE(bare->getFill());
    EXPECT_FALSE(bare->getBackground());
    // There is no fill to clip, but the percentage is still stored and can be read back.
    bare->setPercent(30, false);
    EXPECT_EQ(bare->getPercent(), 30);
}

TEST_F(ProgressBarTest, StyledBarsTintTheirTilesetsAndFrameTheBar) {
    const cocos2d::ccColor3B fillColour{10, 200, 30};
    struct Case {
        std::shared_ptr<GUIProgressBar> bar;
        float marginX, marginY;
    };
    // The margins are in unscaled units. The huge bar's frame reaches further out sideways, 12
    // against 4.
    const Case cases[] = {{GUIProgressBar::createHuge(150.f, fillColour), 12.f, 4.f},
                          {GUIProgressBar::createSmall(150.f, fillColour), 4.f, 4.f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.bar->getBackground());
        ASSERT_TRUE(c.bar->getFill());
        // The background tint is the same for both bars and does not depend on the fill colour
        // passed in.
        EXPECT_EQ(rgb(c.bar->getBackground()->getColor()), rgb(255, 243, 154));
        EXPECT_EQ(rgb(c.bar->getFill()->getColor()), rgb(fillColour));
        EXPECT_FALSE(c.bar->getLabel());
        // The frame: a tileset child beside the fill, around the bar by the margins.
        Tileset* frame = nullptr;
        // Looks for a tileset child other than the fill and keeps the last one found, so the frame
        // has to come after other tilesets among the children.
        for (const auto& child : c.bar->getChildren())
            if (auto* tiles = dynamic_cast<Tileset*>(child.get()); tiles && tiles != c.bar->getFill().get())
                frame = tiles;
        ASSERT_NE(frame, nullptr);
        const float mx = scaleToScreen(c.marginX), my = scaleToScreen(c.marginY);
        EXPECT_EQ(frame->getPosition().x, -mx);
        EXPECT_EQ(frame->getPosition().y, -my);
        // The margin counts on both sides. At a scale of 1 the huge bar's frame is 150 + 2 * 12 =
        // 174 wide and starts at -12.
        EXPECT_EQ(frame->getContentSize().width, 150.f + 2.f * mx);
        EXPECT_EQ(frame->getContentSize().height, static_cast<float>(c.bar->getHeight()) + 2.f * my);
    }
}

TEST_F(ProgressBarTest, FillCanBeReplacedAndKeepsThePercentage) {
    auto bar = bookBar(100.f);
    bar->setPercent(30, false);
    auto other = Tileset::create(0, kBars + "whiteH8", 8);
    ASSERT_TRUE(other);
    // Keeps the old fill alive after the bar lets it go, so its missing parent can be checked.
    auto old = bar->getFill();
    bar->setFill(other);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), bar.get());
    // Below 0, so the fill is drawn under children added at 0 or higher.
    EXPECT_EQ(other->getZOrder(), -1.f);
    // The new fill is clipped at once from the stored percentage: 100 * 30 / 100 = 30.
    EXPECT_EQ(other->getClipRect().width, 30.f);
    bar->setFillShader("blackandwhite");
    bar->setFill(nullptr);
    EXPECT_FALSE(bar->getFill());
    bar->setPercent(80, false);  // nothing to clip
    EXPECT_EQ(bar->getPercent(), 80);
}

}  // namespace
