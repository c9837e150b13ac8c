#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/SwfWriter.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "engine/textures/CCImage.h"

using namespace swftest;
using gameswf::movie_def_impl;

namespace {

/// A movie of `shapes` shapes, a lossless bitmap and a sprite placing the first shape; its
/// frame count tells the movies apart.
Bytes movieOf(int shapes, int frames, bool compressed) {
    SwfWriter w;
    w.lossless2Rgba(1, 2, 2, Bytes(16, static_cast<uint8_t>(frames)));
    for (int i = 0; i < shapes; ++i) w.rectShape(10 + i, 0, 0, 100 + i, 100, Fill::bitmap(1));
    Tags s;
    s.placeAt(1, 10, 0, 0, "body");
    s.showFrame();
    w.sprite(2, s);
    w.exportAssets({{2, "Clip"}});
    for (int f = 0; f < frames; ++f) w.showFrame();
    return w.finish(compressed);
}

}  // namespace

TEST(SwfLoader, FiftyMoviesParseOnTheLoaderThreadWhileTheMainThreadPolls) {
    KitScope kit(true);
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    std::vector<gameswf::smart_ptr<movie_def_impl>> movies;
    std::vector<std::shared_ptr<gameswf::player>> players;
    for (int i = 0; i < 50; ++i) {
        Bytes bytes = movieOf(20 + i, i + 1, i % 2 == 1);
        players.push_back(std::make_shared<gameswf::player>());
        movies.push_back(gameswf::load_movie_from_buffer(players.back(), bytes.data(), bytes.size(),
                                                         ("swf/m" + std::to_string(i) + ".swf").c_str()));
        // The kit keeps its own copy: the caller's buffer goes at once.
        std::fill(bytes.begin(), bytes.end(), 0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (bool all = false; !all;) {
        ASSERT_LT(std::chrono::steady_clock::now(), until);
        all = true;
        for (const auto& m : movies) all = all && m->is_loaded();
        std::this_thread::yield();
    }
    for (int i = 0; i < 50; ++i) {
        const auto& m = movies[static_cast<std::size_t>(i)];
        EXPECT_EQ(m->get_frame_count(), i + 1);
        EXPECT_EQ(m->get_characters().size(), static_cast<std::size_t>(22 + i));
        EXPECT_EQ(m->get_bitmap_list().size(), 1u);
        EXPECT_EQ(m->get_bitmap_list()[0]->get_name(), "swf/m" + std::to_string(i) + "_1");
        auto r = m->create_instance();
        auto* clip = r->get_root_movie()->add_display_object(2, "", gameswf::matrix(), gameswf::cxform(), 0,
                                                             0, 0, 1, true);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->cast_to_sprite()->get_display_list().size(), 1u);
    }
}

TEST(SwfLoader, AMovieDroppedOrStoppedDuringItsParseEndsAtTheNextTag) {
    KitScope kit(true);
    const Bytes big = movieOf(20000, 1, false);

    // Stopped while held: it ends failed, with fewer characters than the file has.
    auto owner = std::make_shared<gameswf::player>();
    auto stopped = load(big, "big.swf", owner);
    stopped->stop_loading();
    ASSERT_TRUE(waitDone(stopped.get()));
    EXPECT_TRUE(stopped->is_failed());
    EXPECT_LT(stopped->get_characters().size(), 20002u);

    // Dropped by every holder: the thread lets it go and goes on with the next movie.
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_shared<gameswf::player>();
        load(big, "dropped.swf", p);
    }
    auto next = load(movieOf(1, 3, true), "next.swf");
    ASSERT_TRUE(waitDone(next.get()));
    EXPECT_TRUE(next->is_loaded());

    // Shutdown while work is queued: it returns, and the next read starts a new thread.
    std::vector<gameswf::smart_ptr<movie_def_impl>> queued;
    for (int i = 0; i < 3; ++i) queued.push_back(load(big, "queued.swf"));
    gameswf::shutdown_loader();
    auto after = load(movieOf(1, 2, false), "after.swf");
    ASSERT_TRUE(waitDone(after.get()));
    EXPECT_TRUE(after->is_loaded());
}

TEST(SwfLoader, ReadingFromABufferUsesTheCacheAndNeedsAFileOpener) {
    KitScope kit(false);
    auto owner = std::make_shared<gameswf::player>();
    const Bytes bytes = movieOf(1, 2, false);
    auto first = load(bytes, "swf/a.swf", owner);
    ASSERT_TRUE(first->is_loaded());
    auto again = load(movieOf(1, 5, false), "swf/a.swf", owner);  // cached: the bytes are ignored
    EXPECT_EQ(again, first);
    EXPECT_EQ(owner->find_definition("swf/a.swf"), first.get());
    EXPECT_EQ(owner->get_definition_name(first.get()), "swf/a.swf");

    gameswf::register_file_opener_callback(nullptr);
    LogLines::take();
    EXPECT_FALSE(load(bytes, "swf/b.swf", owner));
    EXPECT_EQ(LogLines::take(),
              (std::vector<std::string>{"error: no file opener function; can't create movie.\tSee "
                                        "gameswf::register_file_opener_callback\n"}));
    gameswf::register_file_opener_callback(noFile);

    auto bad = load(Bytes{'Z', 'W', 'S', 10, 30, 0, 0, 0}, "swf/z.swf", owner);
    EXPECT_TRUE(bad->is_failed());
    EXPECT_EQ(LogLines::take(), (std::vector<std::string>{gameswf::kBadHeaderMessage}));
}

TEST(SwfLoader, ReReadsRunAfterTheParseAndPublishTheLoadedMarkOnce) {
    KitScope kit(true);
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    const Bytes bytes = movieOf(3000, 1, true);
    auto m = load(bytes, "fx/r.swf");
    // A re-read queued while the first parse still runs: the mark is set only when both are done.
    gameswf::reload_movie_bitmaps(m.get(), bytes.data(), bytes.size());
    ASSERT_TRUE(waitDone(m.get()));
    EXPECT_TRUE(m->is_loaded());
    auto* bi = dynamic_cast<bitmap_info_cocos*>(m->get_bitmap_list()[0].get());
    ASSERT_NE(bi, nullptr);
    ASSERT_NE(bi->get_image(), nullptr);
    EXPECT_NE(bi->get_image()->getData(), nullptr);

    // The pass reads the bitmap tags only: a movie whose other tags would fail a full read
    // (a broken fill style, a DefineSprite in a DefineSprite) still gives its bitmaps.
    SwfWriter other;
    other.lossless2Rgba(1, 2, 2, Bytes(16, 0x33));
    other.tag(32, {10, 0, 0x00, 1, 0x77});
    Tags inner;
    inner.tag(39, {3, 0, 1, 0, 0, 0});
    other.sprite(2, inner);
    other.showFrame();
    const Bytes otherBytes = other.finish(true);
    auto full = load(otherBytes);
    ASSERT_TRUE(waitDone(full.get()));
    ASSERT_TRUE(full->is_failed());
    bi->release_image();
    gameswf::reload_movie_bitmaps(m.get(), otherBytes.data(), otherBytes.size());
    ASSERT_TRUE(waitDone(m.get()));
    EXPECT_TRUE(m->is_loaded());
    ASSERT_NE(bi->get_image(), nullptr);
    EXPECT_EQ(bi->get_image()->getData()[0], 0x33);

    Bytes bad = bytes;
    bad[1] = 'X';
    gameswf::reload_movie_bitmaps(m.get(), bad.data(), bad.size());
    ASSERT_TRUE(waitDone(m.get()));
    EXPECT_TRUE(m->is_loaded());  // a failed re-read leaves the movie usable

    auto failed = load(Bytes{'F', 'W', 'S', 10, 200, 0, 0, 0, 1}, "fx/f.swf");
    ASSERT_TRUE(waitDone(failed.get()));
    ASSERT_TRUE(failed->is_failed());
    gameswf::reload_movie_bitmaps(failed.get(), bytes.data(), bytes.size());
    ASSERT_TRUE(waitDone(failed.get()));
    EXPECT_TRUE(failed->is_failed());  // a movie that never loaded is not made loaded by a re-read
}

TEST(SwfLoader, MiniGameRecordIsReadAfterTheLoadedMarkWhileTheThreadParses) {
    KitScope kit(true);
    const Bytes demo = qm::devcontent::swfMiniGameDemoMovie();
    std::vector<gameswf::smart_ptr<movie_def_impl>> movies;
    for (int i = 0; i < 8; ++i)
        movies.push_back(load(demo, "swf/minigames/demo" + std::to_string(i) + ".swf"));
    for (const auto& m : movies) {
        // Polls the mark, then reads what the thread wrote before it.
        while (!m->is_loaded()) {
            ASSERT_FALSE(m->is_failed());
            std::this_thread::yield();
        }
        const gameswf::abc_def* block = m->get_abc();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_mini_game_unit, 1);
        ASSERT_GE(block->m_recorded_code.size(), 3u);
        EXPECT_EQ(boost::get<std::string>(block->m_recorded_code.front()), "getlocal_0");
    }
}
