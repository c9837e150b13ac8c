/*
 * Checks how a movie behaves at run time, using small SWF files built in memory: frame timing,
 * looping, jumps, labels, placement by depth, bounds and button states, plus the seeded random
 * sequence. Most tests let the fixture build a movie, create its root and place sprite 10 at depth
 * 1 of the main timeline. They then drive the clip by advancing the root or by calling it
 * directly, and compare its frame index and a snapshot of its display list. Frame indexes count
 * from 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "effects/swf/kit/tu_random.h"

using namespace swftest;
using gameswf::sprite_instance;

namespace {

/// A movie whose sprite 10 has `frames` frames: a shape at depth 1 moving right by 20 twips per
/// frame, a second shape at depth 2 on frames 2 to 5, labels "walk" on frame 3.
Bytes clipMovie(int frames, int mainFrames = 1) {
    SwfWriter w;
    w.rectShape(1, 0, 0, 100, 100);
    w.rectShape(2, 0, 0, 40, 40, Fill::solid(0, 255, 0));
    Tags s;
    for (int f = 0; f < frames; ++f) {
        if (f == 3) s.label("walk");
        Place p;
        p.depth = 1;
        // Frame 0 places character 1. Later frames carry id -1 with the move flag, so they change
        // the matrix of whatever already stands at depth 1 instead of creating a new character.
        p.id = f == 0 ? 1 : -1;
        p.move = f > 0;
        p.hasMatrix = true;
        p.matrix = Matrix::translate(20 * f, 0);
        p.name = f == 0 ? "body" : "";
        s.place(p);
        // No later frame touches depth 2 until the removal on frame 6, so frames 3 to 5 show the
        // arm only because it persists. A clip of 6 frames or fewer never removes it.
        if (f == 2) s.placeAt(2, 2, 500, 0, "arm");
        if (f == 6) s.remove(2);
        s.showFrame();
    }
    w.sprite(10, s);
    w.exportAssets({{10, "Clip"}});
    for (int f = 0; f < mainFrames; ++f) w.showFrame();
    return w.finish();
}

struct Entry {
    int depth, id;
    std::string name;
    // Horizontal translation in twips. Exact float comparison works here because the expected
    // values are small whole numbers.
    float tx;
    bool operator==(const Entry& o) const {
        return depth == o.depth && id == o.id && name == o.name && tx == o.tx;
    }
};

// Copies the values out, so a list taken earlier does not change when the clip advances. Entries
// keep the order of the display list, which the comparisons rely on.
std::vector<Entry> listOf(const sprite_instance* s) {
    std::vector<Entry> out;
    for (const auto& ch : s->get_display_list()) {
        out.push_back({ch->get_depth(), ch->get_id(), ch->get_name(), ch->get_matrix().m_[0][2]});
    }
    return out;
}

class RuntimeTest : public ::testing::Test {
protected:
    sprite_instance* placeClip(int frames, int mainFrames = 1) {
        m_movie = load(clipMovie(frames, mainFrames));
        EXPECT_TRUE(m_movie->is_loaded());
        m_root = m_movie->create_instance();
        // The clip takes depth 1 of the main timeline, so tests that add more characters to this
        // movie use other depths.
        gameswf::character* ch = m_root->get_root_movie()->add_display_object(
            10, "", gameswf::matrix(), gameswf::cxform(), 0, 0, 0, 1, true);
        return ch ? ch->cast_to_sprite() : nullptr;
    }

    // Members are destroyed in reverse order: the root goes first, then the movie definition, and
    // the kit scope last.
    KitScope m_kit;
    gameswf::smart_ptr<gameswf::movie_def_impl> m_movie;
    std::shared_ptr<gameswf::root> m_root;
};

}  // namespace

TEST_F(RuntimeTest, FrameRateAccumulatorMovesOneFramePerWholeFrameTime) {
    sprite_instance* clip = placeClip(40);
    ASSERT_NE(clip, nullptr);
    m_root->set_frame_rate(31);
    // Rates of 0, 121 and -5 are refused and leave the earlier 31 in force.
    for (float bad : {0.f, 121.f, -5.f}) m_root->set_frame_rate(bad);
    EXPECT_FLOAT_EQ(m_root->get_frame_rate(), 31.f);
    // Sixty steps of 1/60 s make one second, which is 31 frames at this rate. The 40 frames of the
    // clip leave room, so no wrap disturbs the count.
    for (int i = 0; i < 60; ++i) m_root->advance(1.f / 60.f, true);
    EXPECT_EQ(clip->get_current_frame(), 31);
    // The extra millisecond keeps float rounding from losing the third frame: 31 + 3 = 34.
    m_root->advance(3.f / 31.f + 0.001f, true);  // several frames in one call
    EXPECT_EQ(clip->get_current_frame(), 34);
}

TEST_F(RuntimeTest, PlayingToTheEndWithAndWithoutLoop) {
    sprite_instance* clip = placeClip(10);
    ASSERT_NE(clip, nullptr);
    m_root->set_frame_rate(10);
    // Twenty frame times on a 10-frame clip without looping: it holds on the last index, 9.
    for (int i = 0; i < 20; ++i) m_root->advance(0.1f, false);
    EXPECT_EQ(clip->get_current_frame(), 9);
    EXPECT_TRUE(clip->has_reached_end());

    // A jump clears the end flag and leaves the clip stopped, so play state 0 must be set before
    // it advances again.
    clip->goto_frame(8);
    EXPECT_FALSE(clip->has_reached_end());
    EXPECT_EQ(clip->get_play_state(), sprite_instance::STOP);
    clip->set_play_state(0);
    // With looping on, two steps go from 8 to 9 and then to 0. The list is back to its first-frame
    // content, with the body at 0 and no arm.
    for (int i = 0; i < 2; ++i) m_root->advance(0.1f, true);
    EXPECT_EQ(clip->get_current_frame(), 0);  // passed to frame 0
    EXPECT_FALSE(clip->has_reached_end());
    EXPECT_EQ(listOf(clip), (std::vector<Entry>{{1, 1, "body", 0}}));
    clip->set_play_state(1);
    // Half a second is worth five frames, yet a clip in play state 1 stays where it is.
    m_root->advance(0.5f, true);
    EXPECT_EQ(clip->get_current_frame(), 0);
}

TEST_F(RuntimeTest, GotoFrameGivesWhatPlayingGives) {
    sprite_instance* played = placeClip(10);
    ASSERT_NE(played, nullptr);
    m_root->set_frame_rate(10);
    for (int i = 0; i < 4; ++i) m_root->advance(0.1f, true);
    ASSERT_EQ(played->get_current_frame(), 4);
    // Four frames at 20 twips each put the body at 80; the arm placed on frame 2 is still there.
    const std::vector<Entry> expected{{1, 1, "body", 80}, {2, 2, "arm", 500}};
    EXPECT_EQ(listOf(played), expected);

    gameswf::character* other = m_root->get_root_movie()->add_display_object(
        10, "", gameswf::matrix(), gameswf::cxform(), 0, 0, 0, 2, true);
    sprite_instance* jumped = other->cast_to_sprite();
    gameswf::character* bodyAtStart = jumped->get_character_at_depth(1);
    jumped->goto_frame(4);
    EXPECT_EQ(listOf(jumped), expected);
    EXPECT_EQ(jumped->get_character_at_depth(1), bodyAtStart);  // same depth and character: kept
    // Targets outside 0 to 9 are ignored, leaving both the frame and the display list as they
    // were.
    jumped->goto_frame(99);
    jumped->goto_frame(-1);
    EXPECT_EQ(jumped->get_current_frame(), 4);
    EXPECT_EQ(listOf(jumped), expected);
    jumped->goto_frame(8);  // the arm is removed on frame 6
    EXPECT_EQ(listOf(jumped), (std::vector<Entry>{{1, 1, "body", 160}}));
    // Going backwards gives 1 x 20 = 20 and no arm, since that first appears on frame 2.
    jumped->goto_frame(1);
    EXPECT_EQ(listOf(jumped), (std::vector<Entry>{{1, 1, "body", 20}}));
}

TEST_F(RuntimeTest, LabelsAndTheCurrentFrameLabel) {
    sprite_instance* clip = placeClip(10);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->goto_labeled_frame("run"));
    EXPECT_EQ(clip->get_current_frame(), 0);
    ASSERT_TRUE(clip->goto_labeled_frame("walk"));
    EXPECT_EQ(clip->get_current_frame(), 3);
    EXPECT_EQ(clip->get_current_frame_label(), "walk");
    clip->goto_frame(4);
    // A label belongs to its own frame and does not carry over to the next one.
    EXPECT_EQ(clip->get_current_frame_label(), "");
    EXPECT_EQ(m_root->get_root_movie()->get_current_frame_label(), "");  // the main timeline
}

TEST_F(RuntimeTest, PlacementReplacesOrMovesAndUnknownIdsPlaceNothing) {
    sprite_instance* rootMovie = placeClip(3)->get_parent()->cast_to_sprite();
    ASSERT_EQ(rootMovie, m_root->get_root_movie());
    gameswf::matrix m;
    m.m_[0][2] = 300;
    gameswf::character* a = rootMovie->add_display_object(1, "box", m, gameswf::cxform(), 0, 0, 0, 5, true);
    ASSERT_NE(a, nullptr);
    m.m_[0][2] = 600;
    // Same id at an occupied depth: the existing character is returned with its matrix, clip depth
    // and blend mode updated.
    gameswf::character* moved =
        rootMovie->add_display_object(1, "box", m, gameswf::cxform(), 0, 3, 4, 5, true);
    EXPECT_EQ(moved, a);
    EXPECT_EQ(a->get_matrix().m_[0][2], 600);
    EXPECT_EQ(a->get_clip_depth(), 3);
    EXPECT_EQ(a->get_blend_mode(), 4);
    // A different id at an occupied depth is refused when the last argument is false; with true it
    // takes the place over.
    EXPECT_EQ(rootMovie->add_display_object(2, "other", m, gameswf::cxform(), 0, 0, 0, 5, false), nullptr);
    gameswf::character* replaced =
        rootMovie->add_display_object(2, "other", m, gameswf::cxform(), 0, 0, 0, 5, true);
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, a);
    EXPECT_EQ(rootMovie->get_character_at_depth(5), replaced);

    // Drains earlier log lines so the next comparison sees just the message from the unknown id.
    LogLines::take();
    EXPECT_EQ(rootMovie->add_display_object(999, "", m, gameswf::cxform(), 0, 0, 0, 6, true), nullptr);
    EXPECT_EQ(LogLines::take(),
              (std::vector<std::string>{"sprite::add_display_object(): unknown cid = 999\n"}));
    rootMovie->remove_display_object(5);
    EXPECT_EQ(rootMovie->get_character_at_depth(5), nullptr);
}

TEST_F(RuntimeTest, BoundsAreTheUnionOfTheChildrenThroughTheirMatrices) {
    SwfWriter w;
    w.rectShape(1, 0, 0, 100, 100);
    w.rectShape(2, -50, -50, 100, 100);
    Tags s;
    Place scaled;
    scaled.depth = 2;
    scaled.id = 2;
    scaled.hasMatrix = true;
    scaled.matrix.a = 2;
    scaled.matrix.d = 2;
    scaled.matrix.tx = 1000;
    scaled.matrix.ty = 400;
    // Shape 1 covers x -200 to -100 and y 0 to 100. Shape 2, doubled and then shifted, covers x
    // 900 to 1100 and y 300 to 500.
    s.placeAt(1, 1, -200, 0);
    s.place(scaled);
    s.showFrame();
    w.sprite(3, s);
    Tags empty;
    empty.showFrame();
    w.sprite(4, empty);
    w.button2(5, {{1, 1, 1, Matrix::translate(10, 10)}, {2, 2, 2, Matrix()}});
    w.showFrame();
    m_movie = load(w.finish());
    ASSERT_TRUE(m_movie->is_loaded());
    m_root = m_movie->create_instance();
    auto* top = m_root->get_root_movie();
    gameswf::rect r;
    top->add_display_object(3, "", gameswf::matrix(), gameswf::cxform(), 0, 0, 0, 1, true)->get_bound(r);
    EXPECT_EQ(r.m_x_min, -200);
    EXPECT_EQ(r.m_x_max, 1100);  // 1000 + 2 x 50
    EXPECT_EQ(r.m_y_min, 0);
    EXPECT_EQ(r.m_y_max, 500);
    // The same rect is passed again, so a sprite without children must overwrite the earlier
    // bounds with an empty rect.
    top->add_display_object(4, "", gameswf::matrix(), gameswf::cxform(), 0, 0, 0, 2, true)->get_bound(r);
    EXPECT_TRUE(r.is_empty());

    auto* button = top->add_display_object(5, "", gameswf::matrix(), gameswf::cxform(), 0, 0, 0, 3, true)
                       ->cast_to_button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get_state(), 0);
    ASSERT_EQ(button->get_visible_children().size(), 1u);
    button->get_bound(r);
    // In state 0 the bounds come from the first record alone: its left edge 0 is shifted by 10.
    EXPECT_EQ(r.m_x_min, 10);
    button->set_state(1);
    ASSERT_EQ(button->get_visible_children().size(), 1u);
    EXPECT_EQ(button->get_visible_children()[0]->get_id(), 2);
    button->set_state(3);  // the hit state is never shown
    EXPECT_EQ(button->get_state(), 1);
}

TEST(TuRandom, FixedSeedRepeatsItsSequence) {
    tu_random::seed_random(1234);
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 16; ++i) a.push_back(tu_random::next_random());
    tu_random::seed_random(1234);
    for (int i = 0; i < 16; ++i) b.push_back(tu_random::next_random());
    EXPECT_EQ(a, b);
    tu_random::seed_random(1235);
    EXPECT_NE(tu_random::next_random(), a[0]);
    std::set<uint32_t> distinct(a.begin(), a.end());
    // Tolerates one repeated value among the 16 draws.
    EXPECT_GT(distinct.size(), 14u);
}
