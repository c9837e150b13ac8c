/*
 * Checks the PVR v2 reader at two levels. The PVRUnpack cases hand built headers to
 * CCTexturePVR::unpackPVRData, which needs no GL context, and compare the level table, the format
 * and the refusals. The PVRTexture cases run on a GL context: they load the same kind of bytes
 * through CCTexture2D, plain or wrapped as CCZ, gzip or zlib, from memory or from files, then read
 * levels back from GL and compare them with the bytes after the 52-byte header. They also follow
 * who deletes the GL name and which GL state the upload must leave as it found it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/CCData.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTexturePVR.h"
#include "engine/textures/tests/TestData.h"

using namespace cocos2d;
using qm::test::Bytes;

namespace {

std::vector<unsigned> levelSizes(const CCTexturePVR& pvr) {
    std::vector<unsigned> out;
    for (unsigned i = 0; i < pvr.getNumberOfMipmaps(); ++i) out.push_back(pvr.getMipmap(i).length);
    return out;
}

std::shared_ptr<CCData> dataOf(const Bytes& b) {
    return CCData::createWithCopy(b.data(), b.size());
}

}  // namespace

TEST(PVRUnpack, LevelsAreDerivedFromTheDataLength) {
    // A 256 x 256 picture at four bytes a pixel needs 262,144 bytes and each further level a
    // quarter of the one before, down to 4 bytes for 1 x 1. The header from makePVR gives no level
    // count, so the reader finds the nine levels by using up the data length.
    const unsigned full = 262144 + 65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 4;
    const Bytes big = qm::test::makePVR(256, 256, 0x12, Bytes(full, 1));
    CCTexturePVR pvr;
    ASSERT_TRUE(pvr.unpackPVRData(big.data(), big.size()));
    EXPECT_EQ(levelSizes(pvr), (std::vector<unsigned>{262144, 65536, 16384, 4096, 1024, 256, 64, 16, 4}));
    EXPECT_EQ(pvr.getWidth(), 256u);
    EXPECT_EQ(pvr.getFormat(), CCTexture2D::kFormatRGBA8888);
    EXPECT_TRUE(pvr.hasAlpha());
    // Levels point into the caller's bytes, past the header and level 0, and are not copies; the
    // buffer has to outlive their use.
    EXPECT_EQ(pvr.getMipmap(1).address, big.data() + 52 + 262144);

    // A thin level counts as two pixels thick and takes what is left.
    const Bytes thin = qm::test::makePVR(8, 2, 0x12, Bytes(92, 2), 0);
    CCTexturePVR t;
    ASSERT_TRUE(t.unpackPVRData(thin.data(), thin.size()));
    EXPECT_EQ(levelSizes(t), (std::vector<unsigned>{64, 28}));
    EXPECT_FALSE(t.hasAlpha());
}

TEST(PVRUnpack, PixelTypesAndSizes) {
    struct Case {
        unsigned type;
        int format;
        unsigned bytesPerPixel;
    } accepted[] = {
        {0x10, CCTexture2D::kFormatRGBA4444, 2}, {0x11, CCTexture2D::kFormatRGB5A1, 2},
        {0x12, CCTexture2D::kFormatRGBA8888, 4}, {0x13, CCTexture2D::kFormatRGB565, 2},
        {0x1B, CCTexture2D::kFormatA8, 1},
    };
    for (const Case& c : accepted) {
        const Bytes b = qm::test::makePVR(4, 4, c.type, Bytes(16 * c.bytesPerPixel, 0));
        CCTexturePVR pvr;
        ASSERT_TRUE(pvr.unpackPVRData(b.data(), b.size())) << c.type;
        EXPECT_EQ(pvr.getFormat(), c.format) << c.type;
        EXPECT_EQ(levelSizes(pvr), std::vector<unsigned>{16 * c.bytesPerPixel}) << c.type;
    }
    // 64 bytes are enough for 4 x 4 at four bytes a pixel, so these are refused for the type and
    // not for a lack of data.
    for (unsigned type : {0x18u, 0x1Au, 0x0Cu, 0x00u}) {
        const Bytes b = qm::test::makePVR(4, 4, type, Bytes(64, 0));
        CCTexturePVR pvr;
        EXPECT_FALSE(pvr.unpackPVRData(b.data(), b.size())) << type;
    }
    const Bytes npot = qm::test::makePVR(100, 64, 0x12, Bytes(100 * 64 * 4, 0));
    CCTexturePVR pvr;
    EXPECT_FALSE(pvr.unpackPVRData(npot.data(), npot.size()))
        << "always power-of-two, whatever the GL supports";
}

TEST(PVRUnpack, NeverReadsBeyondTheSuppliedBytes) {
    Bytes badTag = qm::test::makePVR(4, 4, 0x12, Bytes(64, 0));
    badTag[47] = '?';
    // The 51 bytes are one short of the header, 65 is one more than the data present, and 16 x 16
    // needs 1,024 bytes where 100 are given. Two sides of 2^31 at four bytes a pixel make 2^64,
    // which wraps to 0 in 64 bits, so a plain product would not catch them.
    struct Case {
        const char* what;
        Bytes bytes;
    } refused[] = {
        {"wrong tag", badTag},
        {"shorter than the header", Bytes(51, 0)},
        {"data length beyond the bytes", qm::test::makePVR(4, 4, 0x12, Bytes(64, 0), 0, 65)},
        {"huge sides with little data", qm::test::makePVR(1u << 31, 1u << 31, 0x12, Bytes(16, 0))},
        {"first level incomplete", qm::test::makePVR(16, 16, 0x12, Bytes(100, 0))},
    };
    for (const Case& c : refused) {
        CCTexturePVR pvr;
        EXPECT_FALSE(pvr.unpackPVRData(c.bytes.data(), c.bytes.size())) << c.what;
    }
    CCTexturePVR none;
    EXPECT_FALSE(none.unpackPVRData(nullptr, 100));

    // A later level too short for its pixels ends the list there.
    const Bytes shortTail = qm::test::makePVR(8, 8, 0x12, Bytes(256 + 10, 0));
    CCTexturePVR pvr;
    ASSERT_TRUE(pvr.unpackPVRData(shortTail.data(), shortTail.size()));
    EXPECT_EQ(levelSizes(pvr), std::vector<unsigned>{256});

    // More data than 16 levels can hold: the table is never overrun.
    const Bytes many = qm::test::makePVR(1, 1, 0x1B, Bytes(4 * 40, 0));
    CCTexturePVR m;
    ASSERT_TRUE(m.unpackPVRData(many.data(), many.size()));
    EXPECT_EQ(m.getNumberOfMipmaps(), CCTexturePVR::kMaxMipmaps);
}

namespace {

class PVRTexture : public qm::test::GLTestContext {
protected:
    // Reads a level back as RGBA bytes. It leaves the texture bound, and PlainPVRBecomesATexture
    // relies on that when it queries the filter afterwards.
    static Bytes readLevel(const CCTexture2D& tex, int level, int w, int h) {
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, tex.getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        Bytes out(static_cast<std::size_t>(w * h * 4));
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    // 4 x 2 RGBA8888 with a 2 x 1 and a 1 x 1 level (data length 32 + 8 + 4).
    static Bytes samplePVR() {
        Bytes data = qm::test::pattern(44, 4);
        return qm::test::makePVR(4, 2, 0x12, data);
    }
};

}  // namespace

TEST_F(PVRTexture, PlainPVRBecomesATexture) {
    const Bytes file = samplePVR();
    CCTexture2D tex;
    ASSERT_TRUE(tex.initWithPVRData(dataOf(file)));
    EXPECT_NE(tex.getName(), 0u);
    EXPECT_EQ(tex.getPixelsWide(), 4u);
    EXPECT_EQ(tex.getPixelsHigh(), 2u);
    EXPECT_EQ(tex.getContentSize().width, 4.f);
    EXPECT_EQ(tex.getMaxS(), 1.f);
    EXPECT_EQ(tex.getMaxT(), 1.f);
    EXPECT_EQ(tex.getPixelFormat(), CCTexture2D::kFormatRGBA8888);
    EXPECT_FALSE(tex.hasPremultipliedAlpha());
    EXPECT_EQ(readLevel(tex, 0, 4, 2), Bytes(file.begin() + 52, file.begin() + 52 + 32));
    EXPECT_EQ(readLevel(tex, 1, 2, 1), Bytes(file.begin() + 84, file.begin() + 92));
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // GL_LINEAR samples level 0 alone, so the smaller levels are uploaded but not used with this
    // filter.
    EXPECT_EQ(minFilter, GL_LINEAR);
}

TEST_F(PVRTexture, ContainersInMemory) {
    const Bytes file = samplePVR();
    const Bytes level0(file.begin() + 52, file.begin() + 84);
    {
        CCTexture2D tex;
        ASSERT_TRUE(tex.initWithPVRCCZData(dataOf(qm::test::makeCCZ(file))));
        EXPECT_EQ(readLevel(tex, 0, 4, 2), level0);
    }
    for (const Bytes& z : {qm::test::gzipCompress(file), qm::test::zlibCompress(file)}) {
        CCTexture2D tex;
        ASSERT_TRUE(tex.initWithPVRGZipData(dataOf(z)));
        EXPECT_EQ(readLevel(tex, 0, 4, 2), level0);
    }
    // Bytes that are no container are taken as a plain PVR.
    CCTexture2D plainCCZ, plainGZ;
    EXPECT_TRUE(plainCCZ.initWithPVRCCZData(dataOf(file)));
    EXPECT_TRUE(plainGZ.initWithPVRGZipData(dataOf(file)));
    EXPECT_EQ(readLevel(plainGZ, 0, 4, 2), level0);

    // A damaged container falls back to the plain reader, which refuses it.
    Bytes damaged = qm::test::makeCCZ(file);
    // Byte 20 lies in the compressed data: the CCZ header takes 16 bytes and the zlib header two
    // more.
    damaged[20] ^= 0xFF;
    CCTexture2D bad;
    EXPECT_FALSE(bad.initWithPVRCCZData(dataOf(damaged)));
    EXPECT_EQ(bad.getName(), 0u);
    EXPECT_FALSE(bad.initWithPVRData(nullptr));
}

TEST_F(PVRTexture, Files) {
    const Bytes file = samplePVR();
    const Bytes level0(file.begin() + 52, file.begin() + 84);
    qm::test::TempFile plain(".pvr", file);
    qm::test::TempFile ccz(".PVR.CCZ", qm::test::makeCCZ(file));  // extensions are found case-blind
    qm::test::TempFile gz(".pvr.gz", qm::test::gzipCompress(file));
    for (const qm::test::TempFile* f : {&plain, &ccz, &gz}) {
        CCTexture2D tex;
        ASSERT_TRUE(tex.initWithPVRFile(f->path())) << f->path();
        EXPECT_EQ(readLevel(tex, 0, 4, 2), level0) << f->path();
    }
    qm::test::TempFile notCCZ(".pvr.ccz", file);  // a file named .ccz must be a container
    // The file name decides here, so the plain bytes that initWithPVRCCZData accepts from memory
    // are refused. The same texture object goes through both failures and must still have no name.
    CCTexture2D tex;
    EXPECT_FALSE(tex.initWithPVRFile(notCCZ.path()));
    EXPECT_FALSE(tex.initWithPVRFile("/nonexistent/x.pvr"));
    EXPECT_EQ(tex.getName(), 0u);
}

TEST_F(PVRTexture, EmptyDataSucceedsWithoutAName) {
    CCTexture2D tex;
    // A header with a data length of 0 gives no levels and counts as success, so a true result
    // does not mean that there is a name to bind.
    EXPECT_TRUE(tex.initWithPVRData(dataOf(qm::test::makePVR(4, 4, 0x12, Bytes{}))));
    EXPECT_EQ(tex.getName(), 0u);
}

TEST_F(PVRTexture, FailedLoadsLeaveNoGLName) {
    // The name is kept outside the block so that it can be tested after the object has gone.
    // glIsTexture is true for a name that has been bound and false once it is deleted.
    GLuint probe = 0;
    {
        CCTexturePVR pvr;
        const Bytes file = qm::test::makePVR(4, 4, 0x12, Bytes(64, 0));
        ASSERT_TRUE(pvr.initWithData(dataOf(file)));
        probe = pvr.getName();
        EXPECT_TRUE(glIsTexture(probe));
    }
    EXPECT_FALSE(glIsTexture(probe)) << "a PVR object that keeps its name deletes it";

    GLuint kept = 0;
    {
        CCTexture2D tex;
        ASSERT_TRUE(tex.initWithPVRData(dataOf(qm::test::makePVR(4, 4, 0x12, Bytes(64, 0)))));
        kept = tex.getName();
        EXPECT_TRUE(glIsTexture(kept)) << "the name survives the PVR object";
    }
    EXPECT_FALSE(glIsTexture(kept));
}

// Sides beyond the largest texture side (no GL context current: 4,096) are refused from the
// header, whatever data follows.
TEST(PVRUnpack, SidesBeyondTheLargestTextureSideAreRefused) {
    ASSERT_EQ(CCConfiguration::largestTextureSide(), CCConfiguration::kDefaultMaxTextureSide);
    // The 8192 x 1 and 1 x 8192 entries carry 16,384 bytes, enough for A8 counted two pixels
    // thick, so it is the side that refuses them. 4,096 itself is accepted, and missing data is no
    // failure.
    struct Case {
        const char* what;
        Bytes bytes;
        bool accepted;
    } cases[] = {
        {"8192 x 8192 without data", qm::test::makePVR(8192, 8192, 0x1B, Bytes{}), false},
        {"8192 x 1 with its level", qm::test::makePVR(8192, 1, 0x1B, Bytes(8192 * 2, 0)), false},
        {"1 x 8192 with its level", qm::test::makePVR(1, 8192, 0x1B, Bytes(8192 * 2, 0)), false},
        {"4096 x 1 with its level", qm::test::makePVR(4096, 1, 0x1B, Bytes(4096 * 2, 0)), true},
        {"4096 x 4096 without data", qm::test::makePVR(4096, 4096, 0x12, Bytes{}), true},
    };
    for (const Case& c : cases) {
        CCTexturePVR pvr;
        EXPECT_EQ(pvr.unpackPVRData(c.bytes.data(), c.bytes.size()), c.accepted) << c.what;
    }
}

namespace {

/// Level 0 of the bound texture in its own format, rows packed.
Bytes readPacked(const CCTexture2D& tex, GLenum format, GLenum type, std::size_t size) {
    CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, tex.getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With pack alignment 1 GL writes exactly size bytes; at the default of 4, a 1 x 4 A8 level
    // would take 13 bytes and overrun the 4 held here.
    Bytes out(size);
    glGetTexImage(GL_TEXTURE_2D, 0, format, type, out.data());
    return out;
}

}  // namespace

// Level rows are w x bytes-per-pixel bytes with no padding; under the default unpack alignment of
// 4 GL would read a 2 x 4 A8 level as 14 bytes of its 8. The upload sets alignment 1 and puts the
// caller's back.
TEST_F(PVRTexture, RowsNarrowerThanFourBytesReadBackExactly) {
    struct Case {
        const char* what;
        unsigned width, height, type;
        GLenum format, glType;
        unsigned bytesPerPixel;
    } cases[] = {
        {"A8 2 x 4", 2, 4, 0x1B, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
        {"A8 1 x 4", 1, 4, 0x1B, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
        {"A8 1 x 1", 1, 1, 0x1B, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
        {"RGB565 1 x 4", 1, 4, 0x13, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
        {"RGBA4444 1 x 2", 1, 2, 0x10, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
        {"RGB5A1 1 x 8", 1, 8, 0x11, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    };
    for (const Case& c : cases) {
        // 4 is the GL default and 8 is not, so the second pass tells a restored value from one
        // simply reset to the default.
        for (GLint callerAlignment : {4, 8}) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, callerAlignment);
            const std::size_t size = std::size_t{c.width} * c.height * c.bytesPerPixel;
            const Bytes pixels = qm::test::pattern(size, c.width * 16 + c.height);
            CCTexture2D tex;
            ASSERT_TRUE(tex.initWithPVRData(dataOf(qm::test::makePVR(c.width, c.height, c.type, pixels))))
                << c.what;
            EXPECT_EQ(readPacked(tex, c.format, c.glType, size), pixels) << c.what;
            GLint after = 0;
            glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
            EXPECT_EQ(after, callerAlignment) << c.what;
        }
    }
}

// With a GL context current the limit is the probed GL maximum texture size.
TEST_F(PVRTexture, SidesBeyondTheGLLimitAreRefused) {
    auto config = CCConfiguration::getInstance();
    config->init();
    // The configuration is a shared instance, so its values are saved and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early and so cannot skip that
    // step.
    const CCConfiguration saved = *config;
    EXPECT_EQ(CCConfiguration::largestTextureSide(), static_cast<unsigned>(config->maxTextureSize));
    config->maxTextureSize = 64;
    EXPECT_EQ(CCConfiguration::largestTextureSide(), 64u);
    CCTexture2D wide, tall, fits;
    // Both levels have their full 256 bytes, counted two pixels thick, so the side of 128 is what
    // fails against the lowered limit; 64 x 64 meets it exactly and loads.
    EXPECT_FALSE(wide.initWithPVRData(dataOf(qm::test::makePVR(128, 1, 0x1B, Bytes(256, 1)))));
    EXPECT_FALSE(tall.initWithPVRData(dataOf(qm::test::makePVR(2, 128, 0x1B, Bytes(256, 1)))));
    EXPECT_EQ(wide.getName(), 0u);
    EXPECT_TRUE(fits.initWithPVRData(dataOf(qm::test::makePVR(64, 64, 0x1B, Bytes(64 * 64, 1)))));
    *config = saved;
}
