/*
 * Builds small SWF movies in memory, loads them and checks what becomes of their bitmaps, from
 * decoded pixels and names to GL textures. The installed render handler makes the bitmap objects
 * while the tags are read, so both fixtures set it before a movie is loaded. JPEG pictures and
 * lossless ones with alpha arrive as bitmap_info_cocos holding an engine image; opaque lossless
 * ones arrive as bitmap_info_ogl holding packed RGB bytes. The image kind then goes through
 * make_movie_textures, which uploads it under the bitmap's name and drops the image, so restoring
 * lost pixels means reading the movie's bytes again.
 */
#include <gtest/gtest.h>

#include <array>

#include "effects/swf/kit/gameswf_bitmaps.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/CCGLState.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

using namespace swftest;

namespace {

// Gives null for an id that is not defined or is not a bitmap; the kind is compared first because
// the static_cast itself checks nothing.
gameswf::bitmap_info* bitmapOf(const gameswf::smart_ptr<gameswf::movie_def_impl>& m, int id) {
    auto* def = m->get_character_def(id);
    if (!def || std::string(def->kind()) != "bitmap") return nullptr;
    return static_cast<gameswf::bitmap_character*>(def)->get_bitmap_info();
}

// Reads one pixel of an image whose rows follow each other without padding, 4 bytes a pixel with
// alpha and 3 without. An image without alpha gives -1 in the fourth place, which no stored byte
// can equal, so comparing with a full RGBA value also proves that the alpha channel is there. The
// image must hold data: callers test getData() first where it may be null.
std::array<int, 4> rgbaAt(const cocos2d::CCImage& image, int x, int y) {
    const int bpp = image.hasAlpha() ? 4 : 3;
    const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * bpp;
    return {p[0], p[1], p[2], bpp == 4 ? p[3] : -1};
}

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override { gameswf::set_render_handler(&m_handler); }
    // Declared before the handler, so it is built first and destroyed after it.
    KitScope m_kit;
    render_handler_ogles m_handler;
};

}  // namespace

TEST_F(BitmapTest, LosslessFormatsDecodeAsTheFormatGivesThem) {
    // Tag 36 carries alpha and tag 20 does not; the arguments after the tag are the id, the
    // format, the width and the height.
    SwfWriter w;
    w.losslessRaw(36, 1, 5, 1, 1, {0x80, 0xFF, 0x00, 0x00});
    w.losslessRaw(20, 2, 4, 1, 1, {0x1F, 0xF8, 0x00, 0x00});  // one 16-bit pixel, row padded to 4 bytes
    // Format 3, 3 pixels wide: rows of 3 indices padded to 4 bytes, a table of 2 RGB entries.
    w.losslessRaw(20, 3, 3, 3, 2, {10, 20, 30, 40, 50, 60, 0, 1, 0, 99, 1, 1, 1, 99}, 2);
    // Two RGBA table entries, then the indices 1, 0, 1 and one byte of padding: pixel 0 takes the
    // second entry, 5 6 7 8, and pixel 1 the first.
    w.losslessRaw(36, 4, 3, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 1, 0}, 2);
    // Without alpha a 32-bit pixel still takes four bytes; the leading 0xAA must be skipped, not
    // read as red.
    w.losslessRaw(20, 5, 5, 1, 1, {0xAA, 0x11, 0x22, 0x33});
    // Rows of one colour until the last pixel of the last row; and indexed rows that repeat the
    // packed bytes of the first (padding included) before one that differs.
    w.losslessRaw(36, 6, 5, 2, 3,
                  {0xFF, 1, 2, 3, 0xFF, 1, 2, 3, 0xFF, 1, 2, 3, 0xFF, 1, 2, 3, 0xFF, 1, 2, 3, 0xFF, 9, 9, 9});
    // Two pixels wide, so each row is two indices and two bytes of padding: rows 1 1, 1 1 and 0 1.
    w.losslessRaw(20, 7, 3, 2, 3, {10, 20, 30, 40, 50, 60, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0}, 2);
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());

    auto* argb = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, 1));
    ASSERT_NE(argb, nullptr);
    ASSERT_NE(argb->get_image()->getData(), nullptr);
    // The tag stores alpha first, 80 FF 00 00, and the image holds it last. Red stays 0xFF beside
    // an alpha of 0x80, so the colour is not multiplied by the alpha.
    EXPECT_EQ(rgbaAt(*argb->get_image(), 0, 0), (std::array<int, 4>{0xFF, 0x00, 0x00, 0x80}));

    gameswf::bitmap_info* pix15 = bitmapOf(m, 2);
    ASSERT_NE(dynamic_cast<bitmap_info_ogl*>(pix15), nullptr);
    EXPECT_EQ(pix15->get_bpp(), 3);
    EXPECT_EQ(pix15->get_width(), 1);
    const uint8_t* p = pix15->get_data();
    // Read low byte first, 1F F8 is 0xF81F: the top five bits and the bottom five are both 31, and
    // 31 shifted left by 3 is 0xF8. The bits between are zero, hence no green.
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{0xF8, 0x00, 0xF8}));

    gameswf::bitmap_info* indexed = bitmapOf(m, 3);
    ASSERT_NE(indexed->get_data(), nullptr);
    EXPECT_EQ(indexed->get_width(), 3);
    EXPECT_EQ(indexed->get_height(), 2);
    // Output rows are packed, 3 x 2 pixels of 3 bytes making 18. The padding value 99 lies outside
    // the two-entry table, so a reader that took it for a pixel would not give these colours.
    const std::vector<int> expected = {10, 20, 30, 40, 50, 60, 10, 20, 30,
                                       40, 50, 60, 40, 50, 60, 40, 50, 60};
    EXPECT_EQ(std::vector<int>(indexed->get_data(), indexed->get_data() + 18), expected);

    auto* indexedAlpha = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, 4));
    ASSERT_NE(indexedAlpha, nullptr);
    EXPECT_EQ(rgbaAt(*indexedAlpha->get_image(), 0, 0), (std::array<int, 4>{5, 6, 7, 8}));
    EXPECT_EQ(rgbaAt(*indexedAlpha->get_image(), 1, 0), (std::array<int, 4>{1, 2, 3, 4}));

    const uint8_t* x = bitmapOf(m, 5)->get_data();
    EXPECT_EQ((std::array<int, 3>{x[0], x[1], x[2]}), (std::array<int, 3>{0x11, 0x22, 0x33}));

    auto* lateChange = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, 6));
    ASSERT_NE(lateChange, nullptr);
    ASSERT_NE(lateChange->get_image()->getData(), nullptr);
    // Just the pixel at (1, 2) differs. A decoder that judged the picture to be one colour from
    // its first row, or stopped before the last pixel, would fail there.
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(
                rgbaAt(*lateChange->get_image(), i, y),
                (y == 2 && i == 1 ? std::array<int, 4>{9, 9, 9, 255} : std::array<int, 4>{1, 2, 3, 255}))
                << i << "," << y;
    gameswf::bitmap_info* repeated = bitmapOf(m, 7);
    ASSERT_NE(repeated->get_data(), nullptr);
    // The third row must be decoded afresh, index 0 then 1, even though the two rows before it are
    // byte for byte the same.
    EXPECT_EQ(std::vector<int>(repeated->get_data(), repeated->get_data() + 18),
              (std::vector<int>{40, 50, 60, 40, 50, 60, 40, 50, 60, 40, 50, 60, 10, 20, 30, 40, 50, 60}));
}

TEST_F(BitmapTest, JpegTagsAndTheAlphaPlane) {
    const Bytes jpeg = encodeJpeg(4, 4, solidRgb(4, 4, 0, 0, 255));
    SwfWriter w;
    w.jpeg(21, 1, jpeg);
    w.jpeg(6, 2, jpeg);
    // The alpha plane is deflated apart from the JPEG, one byte a pixel: 16 bytes for 4 x 4.
    w.jpeg3(3, jpeg, deflate(Bytes(16, 0x40)));
    w.jpeg3(4, jpeg, Bytes{1, 2, 3, 4, 5});     // a plane that does not inflate
    w.jpeg(21, 5, Bytes{0xFF, 0xD8, 1, 2, 3});  // garbage: an image without pixels
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    // Both ids hold the same blue picture under different tags, so one check serves them.
    for (int id : {1, 2}) {
        auto* bi = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, id));
        ASSERT_NE(bi, nullptr);
        ASSERT_NE(bi->get_image()->getData(), nullptr);
        const auto c = rgbaAt(*bi->get_image(), 1, 1);
        // JPEG is lossy, so colours are compared within 3; the alpha further down was deflated
        // without loss and is compared exactly.
        EXPECT_NEAR(c[2], 255, 3);
        EXPECT_NEAR(c[0], 0, 3);
    }
    auto* withAlpha = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, 3));
    ASSERT_TRUE(withAlpha->get_image()->hasAlpha());
    EXPECT_EQ(rgbaAt(*withAlpha->get_image(), 2, 3)[3], 0x40);
    auto* opaque = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, 4));
    ASSERT_NE(opaque->get_image()->getData(), nullptr);
    // A plane that fails to inflate costs the picture its alpha, not its colours.
    EXPECT_FALSE(opaque->get_image()->hasAlpha());
    auto* garbage = dynamic_cast<bitmap_info_cocos*>(bitmapOf(m, 5));
    // Bad JPEG bytes neither fail the load nor remove the character: the bitmap object is there
    // with an image that has no data, which users of get_image() must expect.
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->get_image()->getData(), nullptr);
}

TEST_F(BitmapTest, NamesComeFromTheRegisteredName) {
    SwfWriter w;
    w.losslessRaw(36, 7, 5, 1, 1, {0xFF, 1, 2, 3});
    w.showFrame();
    const Bytes movie = w.finish();
    const struct {
        const char* registered;
        const char* name;
    } cases[] = {{"effects/fx_hit.swf", "effects/fx_hit_7"},
                 {"", "_7"},
                 {"swf/bank.swf", "swf/bank_7"},
                 {"plain", "plain_7"},
                 // Movies of one file name in two folders name their bitmaps apart (one texture cache).
                 {"swf/areas/back_1.swf", "swf/areas/back_1_7"},
                 {"swf/subareas/back_1.swf", "swf/subareas/back_1_7"}};
    for (const auto& c : cases) {
        // The local keeps the player alive while the names are read, since the name depends on it.
        auto owner = std::make_shared<gameswf::player>();
        auto m = load(movie, c.registered, owner);
        ASSERT_TRUE(m->is_loaded());
        // The name is the registered path without its extension, then an underscore and the
        // character id. The stored name and the one computed on request must agree, as textures
        // are cached under it.
        EXPECT_EQ(bitmapOf(m, 7)->get_name(), c.name) << c.registered;
        EXPECT_EQ(make_bitmap_name(m.get(), 7), c.name);
    }
    // Once the player is gone the name is empty.
    auto owner = std::make_shared<gameswf::player>();
    auto m = load(movie, "x.swf", owner);
    // The movie does not keep its player alive, so dropping this reference ends it.
    owner.reset();
    EXPECT_EQ(make_bitmap_name(m.get(), 7), "");
}

TEST_F(BitmapTest, PlainBitmapsMakeNoEngineTextures) {
    // The cache as earlier cases of the process left it: this case adds nothing to it.
    const auto cached = cocos2d::CCTextureCache::getInstance()->getTextures();
    SwfWriter w;
    w.losslessRaw(20, 1, 5, 1, 1, {0, 1, 2, 3});
    w.losslessRaw(20, 2, 5, 1, 1, {0, 4, 5, 6});
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    // Opaque lossless bitmaps are the plain kind, which make_movie_textures passes over: the list
    // stays empty and the cache unchanged.
    EXPECT_TRUE(m_handler.has_plain_bitmaps(m.get()));
    std::vector<std::shared_ptr<cocos2d::CCTexture2D>> textures;
    m_handler.make_movie_textures(m.get(), textures);
    EXPECT_TRUE(textures.empty());
    EXPECT_TRUE(cocos2d::CCTextureCache::getInstance()->getTextures() == cached);
}

TEST_F(BitmapTest, VerboseParsingLogsBitmapTagsAndNoBitmapsModeDecodesNothing) {
    SwfWriter w;
    w.losslessRaw(36, 3, 5, 2, 1, {0xFF, 1, 2, 3, 0xFF, 4, 5, 6});
    w.jpeg(21, 4, encodeJpeg(2, 2, solidRgb(2, 2, 9, 9, 9)));
    w.jpeg3(5, encodeJpeg(2, 2, solidRgb(2, 2, 9, 9, 9)), deflate(Bytes(4, 1)));
    w.showFrame();
    const Bytes movie = w.finish();
    gameswf::set_verbose_parse(true);
    auto m = load(movie);
    // The switch is global, so it goes off before the first ASSERT, which would leave the function
    // on failure and let later cases run with it on.
    gameswf::set_verbose_parse(false);
    ASSERT_TRUE(m->is_loaded());
    const std::vector<std::string> log = LogLines::take();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "  defbitslossless2: tag_type = 36, id = 3, fmt = 5, w = 2, h = 1\n");
    // A match at position 0 means the line starts with this text; the hex position after it is
    // left unchecked.
    EXPECT_EQ(log[1].rfind("  define_bits_jpeg2_loader: charid = 4 pos = 0x", 0), 0u);
    EXPECT_EQ(log[2].rfind("  define_bits_jpeg3_loader: charid = 5 pos = 0x", 0), 0u);

    gameswf::set_no_bitmaps_mode(true);
    auto empty = load(movie);
    gameswf::set_no_bitmaps_mode(false);
    ASSERT_TRUE(empty->is_loaded());
    // The mode skips decoding but still lists one bitmap per tag. They are all of the plain class
    // with null data, including those that would otherwise have held an image.
    ASSERT_EQ(empty->get_bitmap_list().size(), 3u);
    for (const auto& bi : empty->get_bitmap_list()) {
        EXPECT_NE(dynamic_cast<bitmap_info_ogl*>(bi.get()), nullptr);
        EXPECT_EQ(bi->get_data(), nullptr);
    }
}

TEST_F(BitmapTest, CreatorsReturnThePlaceholderWithoutAHandler) {
    // Undoes the SetUp of the fixture, so that the load below finds no handler.
    gameswf::set_render_handler(nullptr);
    gameswf::smart_ptr<gameswf::bitmap_info> bi(gameswf::render::create_bitmap_info_empty());
    EXPECT_NE(dynamic_cast<gameswf::render::bogus_bi*>(bi.get()), nullptr);
    SwfWriter w;
    w.losslessRaw(36, 1, 5, 1, 1, {0xFF, 1, 2, 3});
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    EXPECT_NE(dynamic_cast<gameswf::render::bogus_bi*>(bitmapOf(m, 1)), nullptr);
}

// ---- textures (GL) ----

namespace {

class TextureTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        // The base comes first, so the director context is up before the handler is installed.
        qm::test::DirectorTestContext::SetUp();
        gameswf::set_render_handler(&m_handler);
    }

    /// The texture drawn alone into a render texture: the colour at its centre.
    std::array<int, 4> drawnCentre(const std::shared_ptr<cocos2d::CCTexture2D>& texture) {
        auto rt = cocos2d::CCRenderTexture::create("", 16, 16, false);
        auto sprite = cocos2d::CCSprite::createWithTexture(texture);
        sprite->setPosition(cocos2d::CCPoint(8, 8));
        // Cleared to transparent black, so a colour read back can come from the sprite alone.
        rt->beginWithClear(0, 0, 0, 0);
        sprite->visit();
        rt->end();
        auto image = std::make_shared<cocos2d::CCImage>();
        EXPECT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        // Pixel (8, 8) of a 16-wide RGBA image, byte offset (8 * 16 + 8) * 4 = 544. The 8 x 8
        // sprite centred there covers it, and as the test pictures are of one colour the row order
        // of the image does not matter.
        const unsigned char* p = image->getData() + (8u * 16 + 8) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    KitScope m_kit;
    render_handler_ogles m_handler;
};

// Bitmaps 1, 2 and 4 are of the image-backed kind and give three textures in that order: an opaque
// lossless colour, green and yellow. Shape 3, filled with bitmap 1, gives none of its own.
Bytes texturedMovie() {
    SwfWriter w;
    Bytes px;
    for (int i = 0; i < 64; ++i) px.insert(px.end(), {200, 40, 90, 255});
    w.lossless2Rgba(1, 8, 8, px);
    w.jpeg3(2, encodeJpeg(8, 8, solidRgb(8, 8, 0, 255, 0)), deflate(Bytes(64, 0xFF)));
    w.rectShape(3, 0, 0, 160, 160, Fill::bitmap(1));
    w.jpeg(21, 4, encodeJpeg(8, 8, solidRgb(8, 8, 255, 255, 0)));
    w.showFrame();
    return w.finish(true);
}

}  // namespace

TEST_F(TextureTest, MoviesOfOneNameShareTexturesAndReleaseTheirImages) {
    const Bytes bytes = texturedMovie();
    auto a = load(bytes, "swf/shared.swf");
    auto b = load(bytes, "swf/shared.swf");  // another player, the same name
    ASSERT_TRUE(a->is_loaded() && b->is_loaded());
    std::vector<std::shared_ptr<cocos2d::CCTexture2D>> ta, tb;
    m_handler.make_movie_textures(a.get(), ta);
    m_handler.make_movie_textures(b.get(), tb);
    ASSERT_EQ(ta.size(), 3u);
    // Shared pointers compare by address, so this proves the same texture objects, not merely
    // equal pictures.
    EXPECT_EQ(ta, tb);
    EXPECT_EQ(cocos2d::CCTextureCache::getInstance()->getTexture("swf/shared_1"), ta[0]);
    EXPECT_FALSE(m_handler.has_plain_bitmaps(a.get()));
    for (const auto& m : {a, b}) {
        for (const auto& bi : m->get_bitmap_list()) {
            auto* cocos = dynamic_cast<bitmap_info_cocos*>(bi.get());
            ASSERT_NE(cocos, nullptr);
            // Once the texture exists the decoded image is released, also in the movie that found
            // its textures already cached. The size must outlive it, hence the width check below.
            EXPECT_EQ(cocos->get_image(), nullptr);
            EXPECT_NE(cocos->get_texture(), nullptr);
            EXPECT_EQ(cocos->get_width(), 8);
        }
    }
    EXPECT_EQ(drawnCentre(ta[0]), (std::array<int, 4>{200, 40, 90, 255}));
}

TEST_F(TextureTest, ReReadRestoresTheOriginalPixelsIntoTheSameTextures) {
    const Bytes bytes = texturedMovie();
    auto m = load(bytes, "fx/reread.swf");
    ASSERT_TRUE(m->is_loaded());
    std::vector<std::shared_ptr<cocos2d::CCTexture2D>> textures;
    m_handler.make_movie_textures(m.get(), textures);
    // Set by hand so that the reload can be seen to clear it.
    m->set_textures_ready(true);
    ASSERT_EQ(textures.size(), 3u);
    const auto shapeBefore = m->get_character_def(3);

    // The pixels are lost (as after a context loss): black.
    const std::vector<uint8_t> black(8 * 8 * 4, 0);
    for (const auto& t : textures) {
        cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, t->getName());
        // Overwrites the pixels but keeps the GL texture and its name, so pointers held elsewhere
        // stay good.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    }
    // Proves the loss shows on screen; without it the colour checks after the reload could pass on
    // pixels that were never gone.
    ASSERT_EQ(drawnCentre(textures[0])[0], 0);

    // Restoring takes two steps in this order: the images were released after the first upload, so
    // they are decoded again from the movie's bytes, and then reload_movie_textures uploads them
    // into the existing textures.
    gameswf::reload_movie_bitmaps(m.get(), bytes.data(), bytes.size());
    ASSERT_TRUE(m->is_loaded());
    EXPECT_FALSE(m->get_textures_ready());
    m_handler.reload_movie_textures(m.get());
    EXPECT_EQ(cocos2d::CCTextureCache::getInstance()->getTexture("fx/reread_1"), textures[0]);
    EXPECT_EQ(drawnCentre(textures[0]), (std::array<int, 4>{200, 40, 90, 255}));
    const auto green = drawnCentre(textures[1]);
    EXPECT_NEAR(green[1], 255, 3);
    EXPECT_NEAR(green[0], 0, 3);
    const auto yellow = drawnCentre(textures[2]);
    EXPECT_NEAR(yellow[0], 255, 3);
    EXPECT_NEAR(yellow[1], 255, 3);
    EXPECT_NEAR(yellow[2], 0, 3);
    // Only the bitmap tags were read: the shape is the same object.
    EXPECT_EQ(m->get_character_def(3), shapeBefore);
    for (const auto& bi : m->get_bitmap_list()) {
        // The second upload releases the images as the first one did.
        EXPECT_EQ(static_cast<bitmap_info_cocos*>(bi.get())->get_image(), nullptr);
    }

    // Bytes with a bad signature end the pass at once and leave the movie usable.
    Bytes bad = bytes;
    bad[0] = 'Z';
    gameswf::reload_movie_bitmaps(m.get(), bad.data(), bad.size());
    EXPECT_TRUE(m->is_loaded());
    // The restored colour is still drawn, so the failed pass did not touch the textures.
    EXPECT_EQ(drawnCentre(textures[0])[0], 200);
}
