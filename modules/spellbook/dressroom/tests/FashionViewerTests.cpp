// The fashion viewer: the scales of the design area, the first pictures shown in place, the
// slides (positions half-way and at their end), a selection within a running slide, ids without
// record, pictures still loading, hiding, clipping, and the composite's show and hide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/spellbook/dressroom/GUIFashionPanels.h"
#include "modules/spellbook/dressroom/GUIFashionViewer.h"
#include "modules/spellbook/dressroom/tests/DressRoomTestSupport.h"
#include "tests/support/world/PictureReads.h"

namespace {

using qm::test::DressRoomTest;

// Fixture for the viewer tests: SetUp stores three fashions and three backgrounds, choose()
// selects among them over the bus as the game does, and viewer() starts with a pair already in
// place. Slides only advance when a test calls update(), so each test decides exactly how far a
// slide has run.
class FashionViewerTest : public DressRoomTest {
protected:
    // Twice the design area: every picture is drawn at scale 2.
    static constexpr int kW = 1792, kH = 1248;

    void SetUp() override {
        DressRoomTest::SetUp();
        // The callback captures this fixture, so it has to be removed again in TearDown before the
        // fixture goes away. It is installed before the records are stored, so a read set off at
        // any later point ends up in reads.
        qm::test::recordPictureReads([this](const std::string& path) { reads.push_back(path); });
        // Fashions 1 and 2 and backgrounds 1 and 2 come from the atlas at once; fashion 3 and
        // background 3 have to be read.
        AmfLongMap<FashionTpl> f;
        // Index 0 is a filler, so that the ids 1 to 3 can be used as indexes directly.
        const char* pictures[] = {"", "test_red.png", "test_white.png", "fashion/picture_3.png"};
        for (int id = 1; id <= 3; ++id)
            f[id] = FashionTpl(qm::test::object({{"id", id}, {"order", id}, {"picture", pictures[id]},
                                                 {"icon", "test_white.png"}, {"gender", 0}}));
        store(&World::setFashionTpls, std::move(f));
        AmfLongMap<FashionBgTpl> b;
        const char* backgrounds[] = {"", "test_white.png", "test_red.png", "fashion/bg_3.png"};
        for (int id = 1; id <= 3; ++id)
            b[id] = FashionBgTpl(qm::test::object({{"id", id}, {"order", id}, {"picture", backgrounds[id]},
                                                   {"icon", "test_white.png"}}));
        store(&World::setFashionBgTpls, std::move(b));
        wearFashion(1, 1, {1}, {1});
    }
    void TearDown() override {
        // Cleared before the base class tears down, because the recorder still holds a pointer to
        // this fixture.
        qm::test::recordPictureReads(nullptr);
        DressRoomTest::TearDown();
    }

    // The half width is rounded down, so exact comparisons work out for even widths such as the 16
    // pixels of a picture at scale 2.
    static int centreX(const GUIWidget& w) { return w.getLeft() + w.getWidth() / 2; }
    // An id of 0 leaves its key out of the event, so choose(1, 0) names a fashion and says nothing
    // about the background. The flush is part of the helper because the checks that follow expect
    // the event to have been handled.
    static void choose(int fashionId, int bgId) {
        EventParams params;
        if (fashionId) params["fashionId"] = fashionId;
        if (bgId) params["fashionBgId"] = bgId;
        Model::getInstance()->post(BusEvent::kFashionChosen, params);
        flush();
    }
    // Calls show() directly instead of going through the bus. As these are the first pictures,
    // they stand in place without a slide, which gives the slide tests a resting start.
    std::shared_ptr<GUIFashionPictureViewer> viewer(int fashionId = 1, int bgId = 1) {
        auto v = make<GUIFashionPictureViewer>(kW, kH);
        v->show(fashionId, bgId);
        return v;
    }

    // Paths of the pictures that had to be read, in the order of the requests.
    std::vector<std::string> reads;
};

// The design area is 896 x 624. The background takes the larger of the two ratios and the picture
// the smaller: 448 x 1248 gives 0.5 and 2, so the background is drawn at 2 and the picture at 0.5.
// Both layers of each kind need the same scale, since they swap roles after a slide.
TEST_F(FashionViewerTest, TheBackgroundCoversAndThePictureFitsTheDesignArea) {
    const struct {
        int w, h;
        float back, pic;
    } cases[] = {{896, 624, 1.f, 1.f}, {1792, 624, 2.f, 1.f}, {448, 1248, 2.f, 0.5f}};
    for (const auto& c : cases) {
        auto v = make<GUIFashionPictureViewer>(c.w, c.h);
        EXPECT_FLOAT_EQ(v->getBackground()->getScale(), c.back) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v->getNextBackground()->getScale(), c.back);
        EXPECT_FLOAT_EQ(v->getPicture()->getScale(), c.pic);
        EXPECT_FLOAT_EQ(v->getNextPicture()->getScale(), c.pic);
        EXPECT_FALSE(v->getBackground()->isVisible());
        EXPECT_FALSE(v->getPicture()->isVisible());
    }
}

TEST_F(FashionViewerTest, TheFirstPicturesAppearInPlaceWithoutASlide) {
    auto v = make<GUIFashionPictureViewer>(kW, kH);
    choose(1, 1);
    EXPECT_EQ(v->getFashionId(), 1);
    EXPECT_EQ(v->getFashionBgId(), 1);
    EXPECT_EQ(v->getBackground()->getPath(), "test_white.png");
    EXPECT_EQ(v->getPicture()->getPath(), "test_red.png");
    EXPECT_TRUE(v->getBackground()->isVisible());
    EXPECT_TRUE(v->getPicture()->isVisible());
    // The 8 pixel image at scale 2.
    EXPECT_EQ(v->getBackground()->getWidth(), 16);
    EXPECT_EQ(centreX(*v->getBackground()), kW / 2);
    EXPECT_EQ(centreX(*v->getPicture()), kW / 2);
    EXPECT_EQ(v->getBackgroundSlideLeft(), 0.f);
    EXPECT_EQ(v->getPictureSlideLeft(), 0.f);
    EXPECT_FALSE(v->getNextBackground()->isVisible());

    // After hiding, the next show again starts without a slide.
    v->onHide();
    // The id returns to 0 and the paths are emptied, so the next choice counts as a first one
    // again, whatever was shown before.
    EXPECT_EQ(v->getFashionId(), 0);
    for (const auto& s : {v->getBackground(), v->getNextBackground(), v->getPicture(), v->getNextPicture()}) {
        EXPECT_FALSE(s->isVisible());
        EXPECT_TRUE(s->getPath().empty());
    }
    choose(2, 2);
    EXPECT_TRUE(v->getBackground()->isVisible());
    EXPECT_EQ(v->getBackground()->getPath(), "test_red.png");
    EXPECT_EQ(v->getBackgroundSlideLeft(), 0.f);
    EXPECT_EQ(v->getPictureSlideLeft(), 0.f);
}

TEST_F(FashionViewerTest, TheSameFashionDoesNothingAndAnotherBackgroundSlidesOnlyTheBackground) {
    auto v = viewer();
    auto picture = v->getPicture();
    choose(1, 0);
    // The sprite itself is compared, not only its path: a finished slide would have exchanged the
    // two picture layers.
    EXPECT_EQ(v->getPicture(), picture);
    EXPECT_EQ(v->getPictureSlideLeft(), 0.f);
    EXPECT_EQ(v->getBackgroundSlideLeft(), 0.f);

    auto oldBackground = v->getBackground();
    // The fashion is unchanged and only the background differs, so the picture's timer has to stay
    // at 0 while the background's starts.
    choose(1, 2);
    EXPECT_FLOAT_EQ(v->getBackgroundSlideLeft(), 0.25f);
    EXPECT_EQ(v->getPictureSlideLeft(), 0.f);
    EXPECT_EQ(v->getPicture(), picture);
    const int width = oldBackground->getWidth();
    // With a width of 16 the new background starts at 896 + 16 = 912, edge to edge with the old
    // one.
    EXPECT_EQ(centreX(*v->getNextBackground()), kW / 2 + width) << "the new one waits at the right";

    // Half of the 0.25 seconds: both move left by half a width, the old one to 888 and the new one
    // to 904.
    v->update(0.125f);
    EXPECT_EQ(centreX(*oldBackground), kW / 2 - width / 2);
    EXPECT_EQ(centreX(*v->getNextBackground()), kW / 2 + width / 2);
    // Fetched before the slide ends, because the layers then swap and getNextBackground() would
    // return the other sprite.
    auto incoming = v->getNextBackground();
    v->update(0.125f);
    EXPECT_EQ(v->getBackgroundSlideLeft(), 0.f);
    EXPECT_EQ(v->getBackground(), incoming);
    EXPECT_EQ(centreX(*incoming), kW / 2);
    EXPECT_EQ(incoming->getPath(), "test_red.png");
    EXPECT_TRUE(oldBackground->getPath().empty()) << "the old background is unloaded";
    EXPECT_FALSE(oldBackground->isVisible());
}

// The mirror image of the background's slide: the new picture waits one width to the left and both
// move right, so the two layers run against each other when fashion and background change
// together.
TEST_F(FashionViewerTest, ANewPictureComesInFromTheLeft) {
    auto v = viewer();
    auto old = v->getPicture();
    choose(2, 0);
    EXPECT_FLOAT_EQ(v->getPictureSlideLeft(), 0.25f);
    const int width = old->getWidth();
    EXPECT_EQ(centreX(*v->getNextPicture()), kW / 2 - width);
    v->update(0.125f);
    EXPECT_EQ(centreX(*old), kW / 2 + width / 2);
    EXPECT_EQ(centreX(*v->getNextPicture()), kW / 2 - width / 2);
    // Only 0.125 seconds are left, so this step overshoots the end. The picture must still stop
    // exactly at the centre.
    v->update(0.2f);
    EXPECT_EQ(v->getPicture()->getPath(), "test_white.png");
    EXPECT_EQ(centreX(*v->getPicture()), kW / 2);
    EXPECT_TRUE(old->getPath().empty());
}

TEST_F(FashionViewerTest, ASecondSelectionWithinASlideFinishesTheFirstAtOnce) {
    auto v = viewer();
    choose(2, 2);
    v->update(0.1f);
    auto sliding = v->getNextBackground();
    // Arrives with 0.15 seconds of the first slide left. The timers checked below are back at the
    // full 0.25, so the rest of the old slide is neither kept nor added.
    choose(1, 1);
    // The first slide ended at once: its new background is the current one, centred, before the
    // second starts.
    EXPECT_EQ(v->getBackground(), sliding);
    EXPECT_EQ(v->getBackground()->getPath(), "test_red.png");
    EXPECT_EQ(centreX(*v->getBackground()), kW / 2);
    EXPECT_EQ(v->getPicture()->getPath(), "test_white.png");
    EXPECT_FLOAT_EQ(v->getBackgroundSlideLeft(), 0.25f);
    EXPECT_FLOAT_EQ(v->getPictureSlideLeft(), 0.25f);
    EXPECT_EQ(v->getNextBackground()->getPath(), "test_white.png");
}

TEST_F(FashionViewerTest, AnIdWithoutRecordKeepsItsLayerAndAReadPictureSlidesWhenItArrives) {
    auto v = viewer();
    auto background = v->getBackground();
    // Only a background is named, and 77 is outside the stored ids 1 to 3.
    choose(0, 77);
    EXPECT_EQ(v->getBackground(), background);
    EXPECT_EQ(v->getBackground()->getPath(), "test_white.png");
    EXPECT_TRUE(v->getBackground()->isVisible());
    EXPECT_EQ(v->getBackgroundSlideLeft(), 0.f);

    // A picture that has to be read: nothing moves until it arrives.
    choose(3, 0);
    // The list holds exactly one path, so neither the atlas pictures shown before nor the unknown
    // id 77 led to a read.
    ASSERT_EQ(reads, (std::vector<std::string>{"fashion/picture_3.png"}));
    EXPECT_EQ(v->getPictureSlideLeft(), 0.f);
    EXPECT_FALSE(v->getNextPicture()->isVisible());
    // Longer than a whole slide: a timer started too early would have run out here and replaced
    // the red picture.
    v->update(0.3f);
    EXPECT_EQ(v->getPicture()->getPath(), "test_red.png");
    // The test plays the loader's part by setting the image on the waiting layer. That alone makes
    // the layer visible and starts the slide, without another selection.
    v->getNextPicture()->setImage("test_white.png", false);  // the image arrives (326)
    EXPECT_TRUE(v->getNextPicture()->isVisible());
    EXPECT_FLOAT_EQ(v->getPictureSlideLeft(), 0.25f);
}

TEST_F(FashionViewerTest, APictureLargerThanThePreviewIsCutAtItsEdges) {
    // A 40 x 40 preview inside a red host: the white background (scaled to cover) stays inside.
    auto host = make<GUIFrame>(kWidth, kHeight);
    auto fill = GUISprite::create("test_red.png");
    fill->setScaleX(static_cast<float>(kWidth) / 8.f);
    fill->setScaleY(static_cast<float>(kHeight) / 8.f);
    host->addChild(fill, 0.f, 0);
    fill->setPosition(0, 0, GUIWidget::kAlignDefault);
    auto v = make<GUIFashionPictureViewer>(40, 40);
    host->addChild(v, 1.f, 0);
    // The preview covers 20 to 60 on both axes. The sample at 40, 40 is its centre and the other
    // four lie 10 pixels outside one edge each.
    v->setPosition(20, 20, GUIWidget::kAlignDefault);
    // A background of 8 x 8 at the cover scale max(40 / 896, 40 / 624) is below one pixel: scale
    // it up by hand so that it overflows the preview.
    v->show(1, 1);
    // The 8 pixel image becomes 80 pixels wide; centred on 40 it would reach from 0 to 80, so
    // without the cut the four outer samples would be white instead of red.
    v->getBackground()->setScale(10.f);
    ASSERT_GT(v->getBackground()->getWidth(), 40);
    render(*host, kWidth, kHeight);
    EXPECT_EQ(at(40, 40), qm::test::rgb(255, 255, 255)) << "inside the preview";
    EXPECT_EQ(at(10, 40), qm::test::rgb(255, 0, 0)) << "left of the preview";
    EXPECT_EQ(at(70, 40), qm::test::rgb(255, 0, 0)) << "right of the preview";
    EXPECT_EQ(at(40, 70), qm::test::rgb(255, 0, 0)) << "above the preview";
    EXPECT_EQ(at(40, 10), qm::test::rgb(255, 0, 0)) << "below the preview";
}

TEST_F(FashionViewerTest, TheCompositeLaysTheStripOverThePreviewAndShowsAndHidesBoth) {
    // Replaces the records from SetUp with the shared defaults, on which the item count and the
    // first fashion id below depend.
    setFashions(defaultFashions(), defaultFashionBgs());
    auto mini = make<GUIMiniFashionViewer>(kW, kH);
    auto strip = mini->getBottomPanel();
    auto preview = mini->getPictureViewer();
    EXPECT_EQ(strip->getLeft(), 0);
    EXPECT_EQ(strip->getBottom(), 0);
    EXPECT_GT(strip->getZOrder(), preview->getZOrder());
    EXPECT_EQ(preview->getLeft(), 0);
    // The y axis points up, so a top of kH means that the preview fills the whole height and the
    // strip lies over its lower part.
    EXPECT_EQ(preview->getTop(), kH);
    mini->onShow();
    flush();
    EXPECT_EQ(strip->getFashionList()->getItemCount(), 3);
    EXPECT_EQ(preview->getFashionId(), 1);
    EXPECT_TRUE(preview->getPicture()->isVisible());
    // No flush follows: list and preview must be empty as soon as onHide returns.
    mini->onHide();
    EXPECT_EQ(strip->getFashionList()->getItemCount(), 0);
    EXPECT_EQ(preview->getFashionId(), 0);
    EXPECT_FALSE(preview->getPicture()->isVisible());
}

}  // namespace
