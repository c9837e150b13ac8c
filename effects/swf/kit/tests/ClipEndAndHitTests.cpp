// The kit's hold-last-frame flag, the one-shot end notice with its callback, and hit tests of a
// clip's filled shapes under a given matrix.

#include <gtest/gtest.h>

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/tests/KitTestSupport.h"

namespace clip_end_tests {

using namespace swftest;
using gameswf::sprite_instance;

// Movie coordinates are in twentieths of a pixel, so a 40-pixel side is 800 units.
constexpr int kTw = 20;

/// Sprite 10: `frames` frames of a 40 x 40 square at (0, 0). Sprite 11: a square with a square
/// hole. Sprite 12: the square outlined, not filled. Sprite 13: the square inside a nested clip
/// moved by (100, 0) pixels.
Bytes movie(int frames) {
    SwfWriter w;
    w.rectShape(1, 0, 0, 40 * kTw, 40 * kTw);
    // Both outlines run the same way round with the same fill, the inner one from 10 to 30 pixels.
    // The hole therefore comes from counting crossings, not from direction: going right from (20,
    // 20) meets edges at 30 and 40, an even count and so outside, while (5, 5) meets just the one
    // at 40.
    w.shape(2, Rect{0, 40 * kTw, 0, 40 * kTw}, {Fill::solid(0, 0, 255)}, {},
            {Record::moveTo(0, 0, -1, 1), Record::lineTo(40 * kTw, 0), Record::lineTo(0, 40 * kTw),
             Record::lineTo(-40 * kTw, 0), Record::lineTo(0, -40 * kTw), Record::moveTo(10 * kTw, 10 * kTw),
             Record::lineTo(20 * kTw, 0), Record::lineTo(0, 20 * kTw), Record::lineTo(-20 * kTw, 0),
             Record::lineTo(0, -20 * kTw)});
    w.shape(3, Rect{0, 40 * kTw, 0, 40 * kTw}, {}, {Line()},
            {Record::moveTo(0, 0, -1, -1, 1), Record::lineTo(40 * kTw, 0), Record::lineTo(0, 40 * kTw),
             Record::lineTo(-40 * kTw, 0), Record::lineTo(0, -40 * kTw)});
    Tags s;
    // Placed once before the first frame; the later frames change nothing, so the square stays
    // through the whole clip.
    s.placeAt(1, 1, 0, 0, "square");
    for (int f = 0; f < frames; ++f) s.showFrame();
    w.sprite(10, s);
    Tags holed;
    holed.placeAt(1, 2);
    holed.showFrame();
    w.sprite(11, holed);
    Tags outline;
    outline.placeAt(1, 3);
    outline.showFrame();
    w.sprite(12, outline);
    Tags outer;
    outer.placeAt(1, 10, 100 * kTw, 0, "inner");
    outer.showFrame();
    w.sprite(13, outer);
    // The main timeline is a single empty frame: the cases place the sprites themselves.
    w.showFrame();
    return w.finish();
}

class ClipEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_movie = load(movie(10));
        // A fatal failure in SetUp keeps the test body from running on a null root.
        ASSERT_TRUE(m_movie->is_loaded());
        m_root = m_movie->create_instance();
        // At 10 frames a second, the 0.1 s step used by frames() is one frame.
        m_root->set_frame_rate(10);
    }
    // Null if nothing was placed or the character is not a sprite, which is why the cases assert
    // the result.
    sprite_instance* place(int id, int depth) {
        gameswf::character* ch = m_root->get_root_movie()->add_display_object(
            static_cast<uint16_t>(id), "", gameswf::matrix(), gameswf::cxform(), 0, 0, 0, depth, true);
        return ch ? ch->cast_to_sprite() : nullptr;
    }
    void frames(int n, bool loop = true) {
        for (int i = 0; i < n; ++i) m_root->advance(0.1f, loop);
    }

    // Destroyed in reverse order: the root goes before its movie, and the kit scope last.
    KitScope m_kit;
    gameswf::smart_ptr<gameswf::movie_def_impl> m_movie;
    std::shared_ptr<gameswf::root> m_root;
};

TEST_F(ClipEndTest, HoldingTheLastFrameAndTheOneShotEndNotice) {
    sprite_instance* held = place(10, 1);
    sprite_instance* looping = place(10, 2);
    ASSERT_TRUE(held && looping);
    held->set_hold_last_frame(true);
    int calls = 0;
    int otherFrameAtCall = -1;
    held->set_end_notice(true);
    held->set_end_callback([&] {
        ++calls;
        // Both clips started together, so 9 shows that the callback waits for the end of the step;
        // run in the middle of it, before the other clip moved, it would read 8.
        otherFrameAtCall = looping->get_current_frame();  // the whole tree has stepped
    });
    // Twenty steps are twice the clip's length, enough to show that the notice fires once and
    // disarms itself while the clip stays on frame 9.
    frames(20);
    EXPECT_EQ(held->get_current_frame(), 9);
    EXPECT_FALSE(held->has_reached_end());  // the mark belongs to playing without loop
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherFrameAtCall, 9);
    EXPECT_FALSE(held->get_end_notice());

    // Gotos keep both flags; without the hold the clip loops, and a re-armed notice fires again.
    held->set_end_notice(true);
    held->goto_frame(3);
    EXPECT_TRUE(held->get_end_notice());
    EXPECT_TRUE(held->get_hold_last_frame());
    held->set_hold_last_frame(false);
    // goto_frame leaves a clip stopped, so it has to be set playing again.
    held->set_play_state(sprite_instance::PLAY);
    // Six steps lead from 3 to 9, where the notice fires, the seventh goes to 0 and the eighth to
    // 1.
    frames(8);
    EXPECT_EQ(held->get_current_frame(), 1);  // 3 -> 9, then around
    EXPECT_EQ(calls, 2);
    // The clip passes its end twice more, but nobody has armed the notice again.
    frames(20);
    EXPECT_EQ(calls, 2);

    // A stopped clip reaches nothing.
    looping->set_end_notice(true);
    looping->set_end_callback([&] { ++calls; });
    // Put straight on its last frame, the clip does not count as having reached it.
    looping->goto_frame(9);
    frames(5);
    EXPECT_EQ(calls, 2);
}

// The callback goes on using its captures after the clip that owned it is removed, so the kit must
// keep the running callback alive, and its walk over the clips must bear a changed display list.
TEST_F(ClipEndTest, ACallbackMayReplaceTheClipDuringTheAdvance) {
    sprite_instance* clip = place(10, 1);
    ASSERT_NE(clip, nullptr);
    int replaced = 0;
    clip->set_end_notice(true);
    clip->set_end_callback([&] {
        // Drops the clip whose callback this is and places a new one at its depth.
        m_root->get_root_movie()->remove_display_object(1);
        sprite_instance* fresh = place(10, 1);
        ASSERT_NE(fresh, nullptr);
        ++replaced;
    });
    // Enough steps to reach the end and leave a few for the new clip, which has no notice of its
    // own and so cannot trigger a second replacement.
    frames(12);
    EXPECT_EQ(replaced, 1);
    // Looked up again by depth, since the old pointer is dead once the clip is removed.
    sprite_instance* now = m_root->get_root_movie()->get_character_at_depth(1)->cast_to_sprite();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->get_current_frame(), 0);  // the new clip plays on
}

TEST_F(ClipEndTest, HitTestsOfFilledShapesUnderAMatrix) {
    sprite_instance* square = place(10, 1);
    sprite_instance* holed = place(11, 2);
    sprite_instance* outline = place(12, 3);
    sprite_instance* nested = place(13, 4);
    ASSERT_TRUE(square && holed && outline && nested);
    gameswf::matrix identity, moved, scaled, mirrored;
    // Column 2 holds the translation, in movie units rather than pixels.
    moved.m_[0][2] = 100 * kTw;
    moved.m_[1][2] = 50 * kTw;
    scaled.m_[0][0] = scaled.m_[1][1] = 2;
    mirrored.m_[0][0] = -1;
    struct Probe {
        const char* what;
        sprite_instance* clip;
        const gameswf::matrix* m;
        float x, y;  // pixels
        bool hit;
    };
    // The point is given in the outer space and taken back through the matrix: moved, (120, 70)
    // becomes (20, 20); scaled, 70 becomes 35 and hits, while 90 becomes 45 and misses the
    // 40-pixel square. The edge at 40 counts as inside. The outline probe lies right on the line
    // and still misses.
    const Probe probes[] = {
        {"inside", square, &identity, 20, 20, true},
        {"on the edge", square, &identity, 40, 20, true},
        {"right of it", square, &identity, 41, 20, false},
        {"above it", square, &identity, 20, -1, false},
        {"moved, inside", square, &moved, 120, 70, true},
        {"moved, where it was", square, &moved, 20, 20, false},
        {"scaled, inside", square, &scaled, 70, 70, true},
        {"scaled, outside", square, &scaled, 90, 10, false},
        {"mirrored, inside", square, &mirrored, -20, 20, true},
        {"mirrored, the opposite side", square, &mirrored, 20, 20, false},
        {"holed, in the ring", holed, &identity, 5, 5, true},
        {"holed, in the hole", holed, &identity, 20, 20, false},
        {"a line is no fill", outline, &identity, 0, 20, false},
        {"nested clips through their matrices", nested, &identity, 120, 20, true},
        {"nested clips, not at the outer origin", nested, &identity, 20, 20, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.clip->hitTestWithMatrix(p.x * kTw, p.y * kTw, *p.m), p.hit) << p.what;

    gameswf::matrix flat;
    // This matrix squeezes everything onto (0, 0) and has no inverse; the answer must be a miss
    // even at that very point.
    flat.m_[0][0] = flat.m_[1][1] = 0;
    EXPECT_FALSE(square->hitTestWithMatrix(0, 0, flat));
    // Hiding the shape inside the clip is enough to lose the hit, as is hiding the clip itself
    // further down; both points were hits in the table above.
    square->get_display_list().front()->set_visible(false);
    EXPECT_FALSE(square->hitTestWithMatrix(20 * kTw, 20 * kTw, identity));
    square->get_display_list().front()->set_visible(true);
    nested->set_visible(false);
    EXPECT_FALSE(nested->hitTestWithMatrix(120 * kTw, 20 * kTw, identity));
}

}  // namespace clip_end_tests
