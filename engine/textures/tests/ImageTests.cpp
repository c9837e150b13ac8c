/*
 * Builds small pictures in memory or in temporary files, loads them through CCImage and compares
 * sides, alpha flag and pixel bytes with values worked out by hand. PNG and JPEG inputs come from
 * the TestData builders, and most pass through decode; raw pixels, separate alpha planes, files
 * and text go to their own CCImage calls. Lossless results are compared exactly, JPEG colours
 * within a small tolerance. Failure cases expect false and, in several places, that no pixel data
 * is left. The resource path and SDL_ttf are process-wide state, so the cases that depend on them
 * set them first.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "base/PlatformFiles.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/tests/TestData.h"

using namespace cocos2d;
using qm::test::Bytes;

namespace {

bool decode(CCImage& img, const Bytes& b, int format) {
    return img.initWithImageData(b.data(), static_cast<int>(b.size()), format);
}

// Red is x * 10 and green is y * 10, so a pixel's colour tells its place: (2, 1) holds 20, 10,
// 200. The casts wrap from coordinate 26 on (260 becomes 4), which does not matter to the damage
// and size cases that use larger pictures.
Bytes rgbPNG(int w, int h) {
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        Bytes r;
        for (int x = 0; x < w; ++x) {
            r.push_back(static_cast<unsigned char>(x * 10));
            r.push_back(static_cast<unsigned char>(y * 10));
            r.push_back(200);
        }
        rows.push_back(r);
    }
    return qm::test::makePNG(w, h, PNG_COLOR_TYPE_RGB, 8, rows);
}

}  // namespace

TEST(ImagePNG, OneBitGreyBecomesRGB) {
    // 3 x 2, 1 bit per pixel: row 0 = 1,0,1; row 1 = 0,1,0 (packed high bit first).
    const Bytes png = qm::test::makePNG(3, 2, PNG_COLOR_TYPE_GRAY, 1, {Bytes{0xA0}, Bytes{0x40}});
    CCImage img;
    ASSERT_TRUE(decode(img, png, CCImage::PNG));
    EXPECT_EQ(img.getWidth(), 3);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_EQ(img.getBitsPerComponent(), 8);
    EXPECT_FALSE(img.hasAlpha());
    // Three bytes a pixel with no row padding: 3 * 2 * 3 = 18. A set bit must come out as 255 in
    // all three channels, not as 1.
    ASSERT_EQ(img.getDataLength(), 18u);
    const Bytes expected = {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
    EXPECT_EQ(Bytes(img.getData(), img.getData() + 18), expected);
}

TEST(ImagePNG, PaletteWithTransparencyBecomesRGBA) {
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    // Index 0 is red with alpha 128 from the transparency list, index 1 is blue with alpha 255.
    // The list turns a three-channel palette into four-channel output.
    const Bytes png =
        qm::test::makePNG(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {Bytes{0, 1}}, palette, Bytes{128, 255});
    CCImage img;
    ASSERT_TRUE(decode(img, png, CCImage::PNG));
    EXPECT_TRUE(img.hasAlpha());
    const Bytes expected = {255, 0, 0, 128, 0, 0, 255, 255};
    EXPECT_EQ(Bytes(img.getData(), img.getData() + img.getDataLength()), expected);
}

TEST(ImagePNG, SixteenBitRGBAIsCutToEightBits) {
    // One pixel: R 0xABCD, G 0x1234, B 0xFFFF, A 0x8000 (big-endian samples).
    const Bytes png = qm::test::makePNG(1, 1, PNG_COLOR_TYPE_RGBA, 16,
                                        {Bytes{0xAB, 0xCD, 0x12, 0x34, 0xFF, 0xFF, 0x80, 0x00}});
    CCImage img;
    ASSERT_TRUE(decode(img, png, CCImage::PNG));
    EXPECT_TRUE(img.hasAlpha());
    EXPECT_EQ(img.getBitsPerComponent(), 8);
    EXPECT_EQ(Bytes(img.getData(), img.getData() + 4), (Bytes{0xAB, 0x12, 0xFF, 0x80}));
}

TEST(ImagePNG, RowsComeFirstRowFirst) {
    CCImage img;
    ASSERT_TRUE(decode(img, rgbPNG(4, 3), CCImage::PNG));
    // Pixel (x 2, y 1) at byte (1 * 4 + 2) * 3.
    EXPECT_EQ(img.getData()[(1 * 4 + 2) * 3], 20);
    EXPECT_EQ(img.getData()[(1 * 4 + 2) * 3 + 1], 10);
}

TEST(ImagePNG, RefusesDamagedData) {
    const Bytes png = rgbPNG(32, 32);
    Bytes cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    Bytes badCrc = png;
    badCrc[40] ^= 0xFF;  // inside IDAT
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"7 bytes", Bytes(png.begin(), png.begin() + 7)},
        {"8 bytes that are no signature", Bytes{1, 2, 3, 4, 5, 6, 7, 8}},
        {"signature only", Bytes(png.begin(), png.begin() + 8)},
        {"cut in the pixel data", cut},
        {"damaged pixel data", badCrc},
    };
    for (const Case& c : cases) {
        CCImage img;
        EXPECT_FALSE(decode(img, c.bytes, CCImage::PNG)) << c.what;
        EXPECT_EQ(img.getData(), nullptr) << c.what;
    }
}

TEST(ImageJPEG, GreyAndYCbCrDecodeToCompleteRGBRows) {
    const int w = 5, h = 3;  // odd width: rows are exactly 15 bytes
    Bytes grey(w * h, 100);
    CCImage g;
    ASSERT_TRUE(decode(g, qm::test::makeJPEG(w, h, 1, grey, JCS_GRAYSCALE), CCImage::JPEG));
    EXPECT_EQ(g.getWidth(), w);
    EXPECT_EQ(g.getHeight(), h);
    EXPECT_FALSE(g.hasAlpha());
    ASSERT_EQ(g.getDataLength(), static_cast<std::size_t>(w * h * 3));
    for (std::size_t i = 0; i < g.getDataLength(); ++i) EXPECT_NEAR(g.getData()[i], 100, 2) << i;

    Bytes rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {200, 40, 40});
    CCImage c;
    ASSERT_TRUE(decode(c, qm::test::makeJPEG(w, h, 3, rgb, JCS_YCbCr), CCImage::JPEG));
    ASSERT_EQ(c.getDataLength(), static_cast<std::size_t>(w * h * 3));
    // The trip through YCbCr rounds the channels, so the tolerance is wider than for grey. The
    // last byte, index 44, is the blue of the last pixel and shows that the final row was filled.
    EXPECT_NEAR(c.getData()[0], 200, 6);
    EXPECT_NEAR(c.getData()[1], 40, 6);
    EXPECT_NEAR(c.getData()[c.getDataLength() - 1], 40, 6);
}

TEST(ImageJPEG, RefusesRGBCodedAndBrokenData) {
    Bytes rgb(4 * 4 * 3, 77);
    CCImage img;
    // The builder stores the channels as RGB without converting them to YCbCr; that coding is
    // refused even though the stream itself is complete.
    EXPECT_FALSE(decode(img, qm::test::makeJPEG(4, 4, 3, rgb, JCS_RGB), CCImage::JPEG));
    EXPECT_FALSE(decode(img, Bytes{0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3}, CCImage::JPEG));
    EXPECT_FALSE(decode(img, qm::test::pattern(300), CCImage::JPEG));
    EXPECT_EQ(img.getData(), nullptr);
}

TEST(ImageRaw, CopiesWidthTimesHeightTimesFour) {
    const Bytes px = qm::test::pattern(16);
    CCImage img;
    ASSERT_TRUE(img.initWithImageData(px.data(), 16, CCImage::RawRGBA, 2, 2, 8));
    EXPECT_TRUE(img.hasAlpha());
    EXPECT_EQ(Bytes(img.getData(), img.getData() + img.getDataLength()), px);

    // Each call breaks one condition: a zero width, 15 bytes where 2 * 2 * 4 = 16 are needed, a
    // format value that is not handled, null data, and a zero length.
    CCImage bad;
    EXPECT_FALSE(bad.initWithImageData(px.data(), 16, CCImage::RawRGBA, 0, 2, 8));
    EXPECT_FALSE(bad.initWithImageData(px.data(), 15, CCImage::RawRGBA, 2, 2, 8)) << "too few bytes";
    EXPECT_FALSE(bad.initWithImageData(px.data(), 16, 3, 2, 2, 8)) << "unknown format";
    EXPECT_FALSE(bad.initWithImageData(nullptr, 16, CCImage::PNG));
    EXPECT_FALSE(bad.initWithImageData(px.data(), 0, CCImage::PNG));
}

TEST(ImageAlpha, InflatedPlaneOfExactSizeBecomesTheAlphaChannel) {
    const int w = 4, h = 2;
    Bytes grey(w * h, 90);
    const Bytes jpeg = qm::test::makeJPEG(w, h, 1, grey, JCS_GRAYSCALE);
    Bytes plane(w * h);
    // The values run from 0 to 210, so they fit a byte and differ for each pixel; a shifted or
    // reordered plane would show.
    for (int i = 0; i < w * h; ++i) plane[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 30);

    for (const Bytes& stream : {qm::test::zlibCompress(plane), qm::test::gzipCompress(plane)}) {
        CCImage img;
        ASSERT_TRUE(img.initWithImageDataAndAlpha(jpeg.data(), static_cast<int>(jpeg.size()), stream.data(),
                                                  static_cast<int>(stream.size()), CCImage::JPEG));
        EXPECT_TRUE(img.hasAlpha());
        ASSERT_EQ(img.getDataLength(), static_cast<std::size_t>(w * h * 4));
        for (int i = 0; i < w * h; ++i) {
            // Colour stays at the JPEG's 90 even where alpha is 0, so it is not multiplied by
            // alpha. Alpha is compared exactly because deflate loses nothing.
            EXPECT_NEAR(img.getData()[4 * i], 90, 2);
            EXPECT_EQ(img.getData()[4 * i + 3], i * 30);
        }
    }
}

TEST(ImageAlpha, OtherAlphaDataLeavesTheImageRGB) {
    const int w = 4, h = 2;
    const Bytes jpeg = qm::test::makeJPEG(w, h, 1, Bytes(w * h, 90), JCS_GRAYSCALE);
    // The plane must inflate to exactly w * h = 8 bytes. These entries give no stream at all, 7
    // bytes, 9 bytes and 1 MiB; the last is small when compressed, so its input length does not
    // reveal the size.
    struct Case {
        const char* what;
        Bytes alpha;
    } cases[] = {
        {"not a zlib or gzip stream", qm::test::pattern(20)},
        {"one byte short", qm::test::zlibCompress(Bytes(w * h - 1, 1))},
        {"one byte over", qm::test::zlibCompress(Bytes(w * h + 1, 1))},
        {"a large plane", qm::test::zlibCompress(Bytes(1 << 20, 1))},
    };
    for (const Case& c : cases) {
        CCImage img;
        // Unusable alpha data is not an error: the call still succeeds with the three-channel
        // picture of 4 * 2 * 3 = 24 bytes.
        ASSERT_TRUE(img.initWithImageDataAndAlpha(jpeg.data(), static_cast<int>(jpeg.size()), c.alpha.data(),
                                                  static_cast<int>(c.alpha.size()), CCImage::JPEG))
            << c.what;
        EXPECT_FALSE(img.hasAlpha()) << c.what;
        EXPECT_EQ(img.getDataLength(), static_cast<std::size_t>(w * h * 3)) << c.what;
    }
    CCImage none;
    EXPECT_TRUE(none.initWithImageDataAndAlpha(jpeg.data(), static_cast<int>(jpeg.size()), nullptr, 0,
                                               CCImage::JPEG));
    EXPECT_FALSE(none.hasAlpha());
    // Ten bytes cut the JPEG inside its headers. Broken colour data fails the whole call, unlike
    // broken or absent alpha.
    CCImage broken;
    EXPECT_FALSE(broken.initWithImageDataAndAlpha(jpeg.data(), 10, nullptr, 0, CCImage::JPEG));
}

TEST(ImageFile, ReadsPNGAndJPEGFiles) {
    // The files are in the temporary folder, not under a resource root that an earlier display
    // case of the process set.
    struct NoResourceRoot {
        // The member is initialised before the constructor body clears the root, so it holds the
        // earlier value. The destructor puts it back even when an ASSERT leaves the test early.
        const std::string saved = Platform::getResourcePath();
        NoResourceRoot() { Platform::setResourcePath(""); }
        ~NoResourceRoot() { Platform::setResourcePath(saved); }
    } noRoot;
    qm::test::TempFile png(".png", rgbPNG(6, 5));
    CCImage a;
    ASSERT_TRUE(a.initWithImageFile(png.path().c_str(), CCImage::PNG));
    EXPECT_EQ(a.getWidth(), 6);
    EXPECT_EQ(a.getHeight(), 5);

    qm::test::TempFile jpg(".jpg", qm::test::makeJPEG(3, 3, 1, Bytes(9, 50), JCS_GRAYSCALE));
    CCImage b;
    EXPECT_TRUE(b.initWithImageFile(jpg.path().c_str(), CCImage::JPEG));
    EXPECT_FALSE(b.initWithImageFile(jpg.path().c_str(), CCImage::RawRGBA));

    qm::test::TempFile empty(".png");
    CCImage c;
    EXPECT_FALSE(c.initWithImageFile(empty.path().c_str(), CCImage::PNG));
    EXPECT_FALSE(c.initWithImageFile("/nonexistent/picture.png", CCImage::PNG));
    EXPECT_FALSE(c.initWithImageFile(nullptr, CCImage::PNG));
}

TEST(ImageText, RendersWhiteGlyphsWithCoverageInAlpha) {
    Platform::setResourcePath(Platform::getExecutableFolder());
    ASSERT_EQ(TTF_Init(), 0);
    CCImage img;
    ASSERT_TRUE(img.initWithString("Привет, мир", "Arial Unicode", 24));
    EXPECT_GT(img.getWidth(), 50);
    EXPECT_GT(img.getHeight(), 10);
    EXPECT_TRUE(img.hasAlpha());
    ASSERT_EQ(img.getDataLength(), static_cast<std::size_t>(img.getWidth()) * img.getHeight() * 4);
    int covered = 0;
    for (std::size_t i = 0; i < img.getDataLength(); i += 4) {
        // Pixels without coverage are skipped, so nothing is asserted about their colour. The rest
        // must be pure white whatever their alpha, which means the colour is not multiplied by it.
        if (img.getData()[i + 3] == 0) continue;
        ++covered;
        EXPECT_EQ(img.getData()[i], 255);
        EXPECT_EQ(img.getData()[i + 1], 255);
        EXPECT_EQ(img.getData()[i + 2], 255);
    }
    // A blank picture would pass the loop without a single check; this count rules that out.
    EXPECT_GT(covered, 50);

    CCImage missing;
    EXPECT_FALSE(missing.initWithString("text", "NoSuchFont", 24));
    EXPECT_FALSE(missing.initWithString("text", "../../etc/passwd", 24));
    TTF_Quit();
}

namespace {

// On Linux ru_maxrss is the process's highest resident size so far, in kilobytes. It never falls,
// so the difference between two readings is the rise in the peak, and memory freed in between
// still counts.
long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// Files that announce sides no texture can take (with no GL context current: 4,096) are refused
// from their headers, before pixel memory is taken: a few hundred bytes claiming 9000 x 9000 made
// the decoder allocate and fill 243 MB (582 MB when progressive).
TEST(ImageSides, BeyondTheLargestTextureSideRefusedBeforeDecoding) {
    // The sides below are chosen around 4,096, so the case stops here if another limit is in
    // force.
    ASSERT_EQ(CCConfiguration::largestTextureSide(), CCConfiguration::kDefaultMaxTextureSide);
    const Bytes grey8(8 * 8 * 3, 90);
    const Bytes jpeg8 = qm::test::makeJPEG(8, 8, 3, grey8, JCS_YCbCr);
    const Bytes progressive8 = qm::test::makeJPEG(8, 8, 3, grey8, JCS_YCbCr, true);
    const Bytes wideRow(4097 * 8 * 3, 120);
    struct Case {
        const char* what;
        Bytes bytes;
        int format;
    } cases[] = {
        {"JPEG announcing 9000 x 9000", qm::test::announceJPEG(jpeg8, 9000, 9000), CCImage::JPEG},
        {"progressive JPEG announcing 9000 x 9000", qm::test::announceJPEG(progressive8, 9000, 9000),
         CCImage::JPEG},
        {"JPEG announcing 4097 x 8", qm::test::announceJPEG(jpeg8, 4097, 8), CCImage::JPEG},
        {"JPEG of 4097 x 8", qm::test::makeJPEG(4097, 8, 3, wideRow, JCS_YCbCr), CCImage::JPEG},
        {"JPEG of 8 x 4097", qm::test::makeJPEG(8, 4097, 3, wideRow, JCS_YCbCr), CCImage::JPEG},
        {"PNG announcing 9000 x 9000", qm::test::announcePNG(rgbPNG(8, 8), 9000, 9000), CCImage::PNG},
        {"PNG of 4097 x 1", rgbPNG(4097, 1), CCImage::PNG},
        {"PNG of 1 x 4097", rgbPNG(1, 4097), CCImage::PNG},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.bytes.size(), 800u * 1024u) << c.what;
        // Read after the fixtures were built, so their memory is not counted against the decode. A
        // full 9000 x 9000 RGB buffer would pass the 32 MiB allowance about seven times over.
        const long before = peakResidentKilobytes();
        CCImage img;
        EXPECT_FALSE(decode(img, c.bytes, c.format)) << c.what;
        EXPECT_EQ(img.getData(), nullptr) << c.what;
        EXPECT_LT(peakResidentKilobytes() - before, 32 * 1024) << c.what;
    }
    EXPECT_LE(qm::test::announceJPEG(jpeg8, 9000, 9000).size(), 700u);

    // At the limit the pictures decode.
    CCImage jpeg, png;
    // The limit is inclusive: 4,096 passes where 4,097 was refused, for a width and for a height.
    EXPECT_TRUE(decode(jpeg, qm::test::makeJPEG(4096, 8, 3, wideRow, JCS_YCbCr), CCImage::JPEG));
    EXPECT_EQ(jpeg.getWidth(), 4096);
    EXPECT_TRUE(decode(png, rgbPNG(1, 4096), CCImage::PNG));
    EXPECT_EQ(png.getHeight(), 4096);
}
