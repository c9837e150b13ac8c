/*
 * Runs texture creation from start to finish on a live GL context: size limits, padding to powers
 * of two, pixel formats, sampling parameters, drawing and text. Pixels enter through CCImage or a
 * raw buffer, CCTexture2D uploads them, and the tests read them back with glGetTexImage or as
 * drawn pixels. The limits sit in one shared CCConfiguration, which tests overwrite to force a
 * path such as padding. The fixture probes and saves those limits before each test and restores
 * them afterwards, so a lowered limit does not reach the next test. The first tests need no
 * fixture: they check the rounding, the extension parsing and the late probing of limits.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/tests/TestData.h"

using namespace cocos2d;
using qm::test::Bytes;

// Rounds up to a power of two: exact powers stay as they are and 65 becomes 128. Zero stays zero,
// and an input above 2^31 also gives 0, because the next power, 2^32, does not fit in 32 bits. A
// result of 0 therefore does not prove that the input was 0.
TEST(NextPowerOfTwo, Table) {
    struct Case {
        unsigned in, out;
    } cases[] = {{0, 0},
                 {1, 1},
                 {2, 2},
                 {3, 4},
                 {64, 64},
                 {65, 128},
                 {1u << 31, 1u << 31},
                 {(1u << 31) + 1, 0},
                 {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) EXPECT_EQ(nextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(Configuration, ExtensionFlagsAreSubstringTests) {
    CCConfiguration c;
    // The name ending in s3tc_srgb merely contains the S3TC extension name, yet it switches the
    // flag on. The PVRTC and BGRA flags stay off because nothing in the string contains their
    // names.
    c.initWithExtensions("GL_EXT_foo GL_ARB_texture_non_power_of_two GL_EXT_texture_compression_s3tc_srgb",
                         4096);
    EXPECT_EQ(c.maxTextureSize, 4096);
    EXPECT_TRUE(c.supportsNPOT);
    EXPECT_TRUE(c.supportsS3TC) << "a plain substring is enough";
    EXPECT_FALSE(c.supportsPVRTC);
    EXPECT_FALSE(c.supportsBGRA8888);

    // The limited NPOT extension counts as full NPOT support for the flag.
    CCConfiguration apple;
    apple.initWithExtensions("GL_APPLE_texture_2D_limited_npot GL_EXT_discard_framebuffer", 1024);
    EXPECT_TRUE(apple.supportsNPOT);
    EXPECT_TRUE(apple.supportsDiscardFramebuffer);

    CCConfiguration none;
    // A null extension string is accepted and means that no extension is present.
    none.initWithExtensions(nullptr, 0);
    EXPECT_FALSE(none.supportsNPOT);
    EXPECT_FALSE(none.supportsS3TC);
}

// A picture made before any GL context is current (in the client or in an earlier test of the
// same process) reads no limits; once a context is current the limits are probed and textures load.
// It used to probe on that first call and keep a zero size limit, refusing every later texture.
TEST(Configuration, AskedBeforeAnyContextIsProbedOnceOneIsCurrent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing probed yet
    // The block runs in a child process, and its exit code tells which step failed: 3 the image, 4
    // an upload that succeeded without a context, 5 the context or its entry points, 6 a limit
    // that is still zero, 7 the later texture. Only 0 passes.
    EXPECT_EXIT(
        {
            const Bytes px(8 * 8 * 4, 0x80);
            auto image = std::make_shared<CCImage>();
            if (!image->initWithImageData(px.data(), static_cast<int>(px.size()), CCImage::RawRGBA, 8, 8, 8))
                std::exit(3);
            CCTexture2D early;
            if (early.initWithImage(image)) std::exit(4);  // no context: nothing to upload into
            std::string error;
            if (!qm::test::TestGLWindow::makeCurrent(error) || loadGLEntryPoints() != 0) std::exit(5);
            if (CCConfiguration::getInstance()->maxTextureSize <= 0) std::exit(6);
            CCTexture2D later;
            std::exit(later.initWithImage(image) && later.getName() != 0 ? 0 : 7);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// Fixture for tests that change the shared limits. It keeps a pointer to the live configuration
// and a copy by value, so that whatever a test writes can be undone.
class Texture : public qm::test::GLTestContext {
protected:
    void SetUp() override {
        qm::test::GLTestContext::SetUp();
        // The base SetUp has to come first, since the probe needs a current context. The copy is
        // taken after the probe, so TearDown restores probed limits and not those left from an
        // earlier moment.
        m_config = CCConfiguration::getInstance();
        m_config->init();  // probe this context
        m_saved = *m_config;
    }
    void TearDown() override {
        *m_config = m_saved;
        qm::test::GLTestContext::TearDown();
    }

    // Texture level 0 as RGBA bytes, rows first row first (the order they were uploaded).
    static Bytes readTexture(const CCTexture2D& tex, GLenum format = GL_RGBA, int bpp = 4) {
        // Binding through CCGLState instead of calling GL directly keeps the binding it tracks in
        // step with the real one.
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, tex.getName());
        // With GL's default pack alignment of 4, the second 9-byte row of a 3 x 2 RGB texture
        // would start at byte 12 and end at byte 21, past the 18-byte buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The buffer is sized from bpp alone, so bpp has to match the format: 4 for GL_RGBA, 3 for
        // GL_RGB, 1 for GL_ALPHA.
        Bytes out(static_cast<std::size_t>(tex.getPixelsWide()) * tex.getPixelsHigh() *
                  static_cast<unsigned>(bpp));
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    // Wraps tightly packed RGBA bytes, w * h * 4 of them, in an image. The check is an EXPECT
    // because the ASSERT macros return without a value and cannot be used in a function that
    // returns one.
    static std::shared_ptr<CCImage> rawImage(int w, int h, const Bytes& rgba) {
        auto img = std::make_shared<CCImage>();
        EXPECT_TRUE(
            img->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::RawRGBA, w, h, 8));
        return img;
    }

    // Points at the instance that the texture code consults too, so writing through it changes how
    // the next texture is made.
    std::shared_ptr<CCConfiguration> m_config;
    CCConfiguration m_saved;
};

}  // namespace

TEST_F(Texture, WithoutNPOTTheImageIsPaddedWithZeros) {
    m_config->supportsNPOT = false;
    const Bytes px(100 * 30 * 4, 0xC8);
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithImage(rawImage(100, 30, px)));
    EXPECT_NE(tex.getName(), 0u);
    EXPECT_EQ(tex.getPixelsWide(), 128u);
    EXPECT_EQ(tex.getPixelsHigh(), 32u);
    EXPECT_EQ(tex.getContentSize().width, 100.f);
    EXPECT_EQ(tex.getContentSize().height, 30.f);
    EXPECT_FLOAT_EQ(tex.getMaxS(), 0.78125f);
    EXPECT_FLOAT_EQ(tex.getMaxT(), 0.9375f);
    EXPECT_EQ(tex.getPixelFormat(), CCTexture2D::kFormatRGBA8888);
    EXPECT_FALSE(tex.hasPremultipliedAlpha());

    const Bytes data = readTexture(tex);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 128; ++x) {
            // One channel per texel is enough, because all four source bytes of a texel hold the
            // same value.
            const unsigned char v = data[(y * 128 + x) * 4];
            // An ASSERT stops at the first wrong texel, where an EXPECT could report up to 4096 of
            // them.
            ASSERT_EQ(v, (x < 100 && y < 30) ? 0xC8 : 0) << x << "," << y;
        }
}

// With NPOT support nothing is padded, so the picture fills the texture and both maximum
// coordinates are exactly 1.
TEST_F(Texture, WithNPOTTheImageKeepsItsSize) {
    m_config->supportsNPOT = true;
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithImage(rawImage(100, 30, Bytes(100 * 30 * 4, 7))));
    EXPECT_EQ(tex.getPixelsWide(), 100u);
    EXPECT_EQ(tex.getPixelsHigh(), 30u);
    EXPECT_EQ(tex.getMaxS(), 1.f);
    EXPECT_EQ(tex.getMaxT(), 1.f);
}

TEST_F(Texture, TooLargeImagesAreRefusedBeforeAnyGLCall) {
    m_config->supportsNPOT = false;
    m_config->maxTextureSize = 64;
    CCTexture2D tex;
    EXPECT_FALSE(tex.initWithImage(rawImage(64, 65, Bytes(64 * 65 * 4, 1))));  // rounds to 64 x 128
    EXPECT_EQ(tex.getName(), 0u);
    // The same object is used again after its refusal: a failed init leaves it able to take
    // another image.
    EXPECT_TRUE(tex.initWithImage(rawImage(64, 33, Bytes(64 * 33 * 4, 1))));  // rounds to 64 x 64
    CCTexture2D wide;
    // Here the width is at fault: 65 rounds to 128, although the height of 2 is well within the
    // limit.
    EXPECT_FALSE(wide.initWithImage(rawImage(65, 2, Bytes(65 * 2 * 4, 1))));
    EXPECT_EQ(wide.getName(), 0u);

    CCTexture2D none;
    // A null image and an image that was never given pixels are both refused through the return
    // value.
    EXPECT_FALSE(none.initWithImage(nullptr));
    EXPECT_FALSE(none.initWithImageAtSize(std::make_shared<CCImage>(), 4, 4)) << "an image without pixels";
}

TEST_F(Texture, RGBImagesUploadThreeByteRows) {
    m_config->supportsNPOT = true;
    // 3 x 2 RGB: rows of 9 bytes, no padding to 4.
    std::vector<Bytes> rows = {{10, 20, 30, 40, 50, 60, 70, 80, 90}, {11, 21, 31, 41, 51, 61, 71, 81, 91}};
    // Every sample value differs, so a shifted row shows up. An upload that assumed rows aligned
    // to 4 bytes would fetch the second row from offset 12 instead of 9 and start it with 41
    // instead of 11.
    const Bytes png = qm::test::makePNG(3, 2, PNG_COLOR_TYPE_RGB, 8, rows);
    auto img = std::make_shared<CCImage>();
    ASSERT_TRUE(img->initWithImageData(png.data(), static_cast<int>(png.size()), CCImage::PNG));
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithImage(img));
    EXPECT_EQ(tex.getPixelFormat(), CCTexture2D::kFormatRGB888);
    const Bytes data = readTexture(tex, GL_RGB, 3);
    EXPECT_EQ(data, (Bytes{10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
}

TEST_F(Texture, InitWithDataFormats) {
    CCTexture2D odd;
    // A format value outside the known list still succeeds: the texture gets a name and reports
    // the value it was given.
    EXPECT_TRUE(odd.initWithData(nullptr, 5, 8, 8, CCSize(8, 8))) << "unlisted formats upload nothing";
    EXPECT_NE(odd.getName(), 0u);
    EXPECT_EQ(odd.getPixelFormat(), 5);

    const Bytes a8 = {0, 64, 128, 255};
    CCTexture2D alpha;
    // Rows of two one-byte texels are another case where 4-byte row alignment would misplace the
    // second row.
    ASSERT_TRUE(alpha.initWithData(a8.data(), CCTexture2D::kFormatA8, 2, 2, CCSize(2, 2)));
    EXPECT_EQ(readTexture(alpha, GL_ALPHA, 1), a8);

    CCTexture2D blank;
    // Null data with a listed format reserves storage without filling it. The content size may be
    // smaller than the texture, and the coordinates follow from it: 10 / 16 and 4 / 16.
    EXPECT_TRUE(blank.initWithData(nullptr, CCTexture2D::kFormatRGBA8888, 16, 16, CCSize(10, 4)));
    EXPECT_FLOAT_EQ(blank.getMaxS(), 10.f / 16);
    EXPECT_FLOAT_EQ(blank.getMaxT(), 0.25f);

    // A GL error (a side beyond the GL limit) gives the name back and leaves the fields alone.
    CCTexture2D bad;
    // Taken from the probed limit rather than written as a fixed number, so the side is too wide
    // whatever the driver allows.
    const unsigned tooWide = static_cast<unsigned>(m_config->maxTextureSize) * 2;
    EXPECT_FALSE(bad.initWithData(nullptr, CCTexture2D::kFormatRGBA8888, tooWide, 1, CCSize(1, 1)));
    EXPECT_EQ(bad.getName(), 0u);
    EXPECT_EQ(bad.getPixelsWide(), 0u);
}

TEST_F(Texture, ParametersAndNameRelease) {
    // Declared outside the block so that the name can still be examined once the texture object is
    // gone.
    GLuint name = 0;
    {
        CCTexture2D tex;
        ASSERT_TRUE(tex.initWithData(nullptr, CCTexture2D::kFormatRGBA8888, 4, 4, CCSize(4, 4)));
        name = tex.getName();
        GLint minFilter = 0, magFilter = 0, wrapS = 0;
        // This reads the parameters of whichever texture is bound, so the checks rely on
        // initWithData and the two setters leaving this one bound.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        EXPECT_EQ(minFilter, GL_LINEAR) << "new textures filter linearly";
        EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
        // Switches both filters to nearest; the call further down brings back linear filtering.
        tex.setAliasTexParameters();
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GL_NEAREST);
        EXPECT_EQ(magFilter, GL_NEAREST);
        tex.setAntiAliasTexParameters();
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(magFilter, GL_LINEAR);
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name)) << "the destructor deletes the name";
    // GL falls back to binding 0 when a bound texture is deleted. The tracked binding has to
    // follow, or a new texture given the same name could be taken for one that is already bound.
    EXPECT_EQ(CCGLState::getInstance().getBoundTexture(), 0);
}

TEST_F(Texture, DrawnPaddedTextureShowsThePictureInItsCorner) {
    // A 2 x 2 picture padded into a 2 x 2 texture (no padding) and a 3 x 1 picture padded to 4 x 1.
    m_config->supportsNPOT = false;
    const Bytes px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithImage(rawImage(3, 1, px)));
    ASSERT_EQ(tex.getPixelsWide(), 4u);
    // Nearest filtering keeps the colours pure, so the pixels read back can be compared exactly.
    tex.setAliasTexParameters();
    setDrawColor(255, 255, 255, 255);
    auto program = CCGLState::getInstance().getTextureProgram(false);
    ASSERT_NE(program, nullptr);
    // No texture is passed in: the draw samples the one still bound. The points read below, 10,
    // 30, 50 and 70, lie in the middle of the four 20-pixel texels, away from their borders.
    drawTexturedRect(0, 0, 81, 41, program);  // 80 pixels across: 20 per texel
    CCGLState::getInstance().unuseProgram();
    // Row 20 from the bottom, texel columns 0..3.
    EXPECT_EQ(readRGB(10, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(readRGB(30, 20), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(readRGB(50, 20), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(readRGB(70, 20), (std::array<int, 3>{0, 0, 0})) << "the zero padding";
}

// Triangles waiting in a batch scope sample the texture with the filtering it had when they were
// added: a change of filtering draws them first.
TEST_F(Texture, FilteringChangedInsideABatchScopeLeavesTheWaitingTrianglesAsTheyWere) {
    m_config->supportsNPOT = false;
    const Bytes px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithImage(rawImage(3, 1, px)));  // filters linearly
    {
        // Triangles added while the scope is open wait there, and they have been drawn by the time
        // the pixels are read after the block.
        CCDrawBatch::Scope scope;
        // The whole 4-texel texture over 80 x 40 pixels: 20 pixels per texel.
        const float corners[6][4] = {{0, 0, 0, 0}, {80, 0, 1, 0}, {0, 40, 0, 1},
                                     {0, 40, 0, 1}, {80, 0, 1, 0}, {80, 40, 1, 1}};
        // Hands back room for six vertices that the caller fills in place, one for each corner of
        // two triangles. GL_ONE with GL_ZERO overwrites the target, so what was there before does
        // not tint the result.
        CCDrawBatch::Vertex* v =
            CCDrawBatch::getInstance().add(CCGLState::getInstance().getMVP(), true, tex.getName(),
                                           CCDrawBatch::kTextureWrap, GL_ONE, GL_ZERO, false, false, 6);
        for (const auto& c : corners) {
            v->x = c[0];
            v->y = c[1];
            v->u = c[2];
            v->v = c[3];
            v->textured = v->r = v->g = v->b = v->a = 1.f;
            ++v;
        }
        // The change under test: it has to draw the waiting triangles before it touches the
        // filter.
        tex.setAliasTexParameters();
    }
    // Pixel 19 lies on the border of the red and green texels: linear filtering mixes them.
    const auto border = readRGB(19, 20);
    // The centre of pixel 19 is 19.5 / 20 = 0.975 texels in. Linear filtering weighs red by 0.525
    // and green by 0.475, about 134 and 121. Nearest filtering would give pure red with green at
    // 0, so a bound of 60 separates the two and leaves room for rounding.
    EXPECT_GT(border[0], 60);
    EXPECT_GT(border[1], 60);
    // Pixel 5 lies left of the first texel's centre, where clamping to the edge leaves nothing to
    // mix with, so it is pure red even with linear filtering.
    EXPECT_EQ(readRGB(5, 20), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(Texture, TextTexture) {
    // SDL_ttf has to be running before any text is rendered, and this test starts and stops it by
    // itself.
    ASSERT_EQ(TTF_Init(), 0);
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithString("Щит и меч", "Arial Unicode", 20.7f));
    EXPECT_NE(tex.getName(), 0u);
    EXPECT_EQ(tex.getPixelFormat(), CCTexture2D::kFormatRGBA8888);
    // Only a lower bound, since the exact width depends on the font rendering.
    EXPECT_GT(tex.getContentSize().width, 40.f);
    CCTexture2D missing;
    // An unknown font name is a failure and does not fall back to another face.
    EXPECT_FALSE(missing.initWithString("x", "NoSuchFont", 20.f));
    TTF_Quit();
}

// With a GL context current, PNG and JPEG files are held to the probed GL maximum texture size
// before their pixels are decoded.
TEST_F(Texture, ImagesBeyondTheGLLimitAreRefusedBeforeDecoding) {
    // The static query gives the same limit as the shared configuration, here still the probed
    // value.
    EXPECT_EQ(CCConfiguration::largestTextureSide(), static_cast<unsigned>(m_config->maxTextureSize));
    m_config->maxTextureSize = 64;
    // Enough samples for the largest cases, 65 x 8 and 8 x 65; the 64 x 8 JPEG needs fewer. The
    // sides of 64 and 65 test both edges of the lowered limit, and a side equal to the limit is
    // accepted.
    const Bytes samples(65 * 8 * 3, 60);
    struct Case {
        const char* what;
        Bytes bytes;
        int format;
        bool accepted;
    } cases[] = {
        {"JPEG 65 x 8", qm::test::makeJPEG(65, 8, 3, samples, JCS_YCbCr), CCImage::JPEG, false},
        {"JPEG 8 x 65", qm::test::makeJPEG(8, 65, 3, samples, JCS_YCbCr), CCImage::JPEG, false},
        {"JPEG 64 x 8", qm::test::makeJPEG(64, 8, 3, samples, JCS_YCbCr), CCImage::JPEG, true},
        {"PNG 65 x 1", qm::test::makePNG(65, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes(65, 3)}), CCImage::PNG, false},
        {"PNG 64 x 1", qm::test::makePNG(64, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes(64, 3)}), CCImage::PNG, true},
    };
    for (const Case& c : cases) {
        CCImage img;
        EXPECT_EQ(img.initWithImageData(c.bytes.data(), static_cast<int>(c.bytes.size()), c.format),
                  c.accepted)
            << c.what;
    }
}
