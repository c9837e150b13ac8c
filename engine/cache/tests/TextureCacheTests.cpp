/*
 * Runs the texture cache and the image functions on top of it against a GL context, with small
 * pictures written under the resource root or passed as bytes. Textures get their pixels in three
 * ways: at once, at the first request for their GL name, or after a decode running aside. The
 * tests follow a texture from its key through upload, pinning and purge, and read pixels back
 * where the content matters. Cache, pins and log are shared by the whole process, so the fixture
 * empties the first two around each test, and a test that changes other global state restores it
 * itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/tests/TestData.h"

using namespace cocos2d;
using qm::test::Bytes;

namespace {

// Keeps source, message and category in parallel vectors: the same index means the same record.
// Records arrive when Model is flushed, so flush before looking at them. It registers by raw
// pointer and must outlive that registration.
class TextureLogCatcher : public EventListener {
public:
    TextureLogCatcher() { Model::getInstance()->addListener(BusEvent::kLogRecord, this); }
    ~TextureLogCatcher() override { Model::getInstance()->removeListener(BusEvent::kLogRecord, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        sources.push_back(*record->getSource());
        messages.push_back(record->getMessage());
        categories.push_back(record->getCategory());
    }
    std::vector<std::string> sources, messages;
    std::vector<int> categories;
};

// Each of the four channels is 200 in each pixel, alpha included, so an uploaded 6 by 3 picture
// reads back as 72 bytes of 200.
Bytes pngBytes(int w = 4, int h = 4) {
    std::vector<Bytes> rows(static_cast<std::size_t>(h), Bytes(static_cast<std::size_t>(w * 4), 200));
    return qm::test::makePNG(w, h, PNG_COLOR_TYPE_RGBA, 8, rows);
}

Bytes jpegBytes() {
    return qm::test::makeJPEG(8, 8, 3, Bytes(8 * 8 * 3, 90), JCS_YCbCr);
}

// Works on a copy, so a temporary Bytes may be passed in.
std::shared_ptr<CCData> data(const Bytes& b) {
    return CCData::createWithCopy(b.data(), b.size());
}

class TextureCacheTest : public qm::test::GLTestContext {
protected:
    // The GL context comes first because the tests upload textures. The mkdir results are ignored,
    // so directories left by an earlier run are simply reused. Emptying cache and pins here makes
    // absolute counts, such as three textures or one pin, valid in a test.
    void SetUp() override {
        GLTestContext::SetUp();
        MainThreadQueue::getInstance();  // this thread is the main thread
        m_dir = Platform::getResourcePath() + "/qm_texture_cache_test";
        mkdir(m_dir.c_str(), 0755);
        mkdir((m_dir + "/a").c_str(), 0755);
        CCTextureCache::purge();
        Image::clear();
    }
    // Textures are dropped before the base class tears down, while the context that owns their GL
    // names is still there.
    void TearDown() override {
        Image::clear();
        CCTextureCache::purge();
        GLTestContext::TearDown();
    }
    /// Writes a file under the resource root; returns its key (relative path).
    std::string put(const std::string& name, const Bytes& content) {
        const std::string key = "qm_texture_cache_test/" + name;
        // Opening for writing truncates, so a second call with the same name replaces the picture
        // under an unchanged key. Several tests use this to change a file behind a texture's back.
        FILE* f = std::fopen((Platform::getResourcePath() + "/" + key).c_str(), "wb");
        if (f) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return key;
    }
    std::string m_dir;
};

}  // namespace

TEST_F(TextureCacheTest, AddImageByExactKeyAndExtension) {
    auto cache = CCTextureCache::getInstance();
    // The two names differ only in case. Keys are compared exactly, so they get separate textures
    // even where the file system treats both as one file.
    const std::string upper = put("a/B.png", pngBytes());
    const std::string lower = put("a/b.png", pngBytes());
    auto t1 = cache->addImage(upper);
    ASSERT_TRUE(t1);
    EXPECT_NE(t1->getName(), 0u);
    EXPECT_EQ(cache->addImage(upper), t1);
    auto t2 = cache->addImage(lower);
    EXPECT_NE(t2, t1);

    auto jpeg = cache->addImage(put("X.JPEG", jpegBytes()));  // lower-cased copy contains ".jpeg"
    ASSERT_TRUE(jpeg);
    EXPECT_NE(jpeg->getName(), 0u);
    EXPECT_EQ(cache->addImage(put("x.gif", Bytes{'G', 'I', 'F', '8', '9', 'a'})), nullptr);
    EXPECT_EQ(cache->addImage("qm_texture_cache_test/missing.png"), nullptr);
    // The three are the two PNG files and the JPEG. Neither the refused GIF nor the missing file
    // leaves an entry behind.
    EXPECT_EQ(cache->getTextures().size(), 3u);
    EXPECT_EQ(cache->getTexture("qm_texture_cache_test/x.gif"), nullptr);
}

TEST_F(TextureCacheTest, WithoutAGLContextAPictureIsNotDecodedForNothing) {
    auto cache = CCTextureCache::getInstance();
    auto config = CCConfiguration::getInstance();
    const int limit = config->maxTextureSize;
    // Pictures whose pixels cannot be decoded: only a reader that skips them gives a texture.
    Bytes broken = pngBytes(8, 8);
    // A PNG ends with a 12-byte end chunk. The 8 bytes in front of it are the checksum of the
    // compressed pixels and that of their chunk, so the header stays readable while decoding must
    // fail.
    std::fill(broken.end() - 20, broken.end() - 12, std::uint8_t{0x55});
    const std::string brokenKey = put("broken.png", broken);
    const std::string wholeKey = put("whole.png", pngBytes(8, 8));
    // As in a process that never made a GL context: nothing probed, nothing current.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window, nullptr);
    // The zero stands for limits that were never probed. Both changes are undone before the first
    // ASSERT, because a failing ASSERT leaves the test at once and later code would run without a
    // context.
    config->maxTextureSize = 0;
    auto skipped = cache->addImage(brokenKey);
    auto whole = cache->addImage(wholeKey);
    config->maxTextureSize = limit;
    SDL_GL_MakeCurrent(window, context);
    ASSERT_TRUE(skipped) << "not decoded: its broken pixels are never read";
    EXPECT_EQ(skipped->getName(), 0u);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->getName(), 0u);
    // Textures made without a context are not cached. Otherwise the nameless ones would be handed
    // out below instead of the files being read again.
    EXPECT_TRUE(cache->getTextures().empty());
    EXPECT_EQ(cache->addImage(brokenKey), nullptr) << "with a context it is decoded, and refused";
    auto later = cache->addImage(wholeKey);
    ASSERT_TRUE(later);
    EXPECT_NE(later->getName(), 0u) << "with a context the same file is read and uploaded";
}

TEST_F(TextureCacheTest, PurgeKeepsHeldAndPinnedTextures) {
    auto cache = CCTextureCache::getInstance();
    auto held = cache->addImage(put("held.png", pngBytes()));
    // The result is thrown away, so the cache alone holds this texture and the purge may take it.
    // The held one survives through the local pointer, the pinned one through its pin, even after
    // its local pointer is reset.
    cache->addImage(put("loose.png", pngBytes()));
    auto pinned = Image::createTexture("pinned.png", data(pngBytes()), true);
    ASSERT_TRUE(pinned);
    pinned.reset();
    Image::removeUnusedTextures();
    EXPECT_TRUE(cache->getTexture("qm_texture_cache_test/held.png"));
    EXPECT_FALSE(cache->getTexture("qm_texture_cache_test/loose.png"));
    EXPECT_TRUE(Image::getCachedTexture("pinned.png"));
    held.reset();
    Image::removeUnusedTextures();
    EXPECT_FALSE(cache->getTexture("qm_texture_cache_test/held.png"));

    // Unpinned, a texture lives while something else holds it, then goes in the next purge.
    auto frame = Image::createTexture("unpinned.png", data(pngBytes()), true);
    Image::unpin("unpinned.png");
    // Unpinning a name that has no pin is allowed and changes nothing.
    Image::unpin("never_pinned.png");
    Image::removeUnusedTextures();
    EXPECT_EQ(Image::getCachedTexture("unpinned.png"), frame);
    frame.reset();
    Image::removeUnusedTextures();
    EXPECT_FALSE(Image::getCachedTexture("unpinned.png"));
    EXPECT_TRUE(Image::getCachedTexture("pinned.png"));

    // An explicit removal takes the entry out although the texture is pinned; a pin only protects
    // against the purge of unused textures.
    cache->removeTexture(Image::getCachedTexture("pinned.png"));
    EXPECT_FALSE(Image::getCachedTexture("pinned.png"));
    Image::clear();
    EXPECT_EQ(Image::pinnedCount(), 0u);

    const std::string k1 = cache->addRenderTexture(std::make_shared<CCTexture2D>(), "");
    const std::string k2 = cache->addRenderTexture(std::make_shared<CCTexture2D>(), "glow");
    ASSERT_EQ(k1.rfind("rendertexture_unknow_", 0), 0u);
    // One counter numbers the keys whatever their name part. Its current value depends on earlier
    // use, so it is read from the first key: if that ends in 5, the second must be
    // rendertexture_glow_6.
    const int n = std::stoi(k1.substr(std::string("rendertexture_unknow_").size()));
    EXPECT_EQ(k2, "rendertexture_glow_" + std::to_string(n + 1));
    EXPECT_TRUE(cache->getTexture(k2));
}

TEST_F(TextureCacheTest, CreateTextureChoosesTheDecoderByCaseSensitiveExtension) {
    TextureLogCatcher log;
    ASSERT_TRUE(Image::createTexture("icon.PNG", data(pngBytes()), false));
    // Only certain spellings of the extension select the PNG reader: .PNG does, .Png does not. The
    // valid PNG bytes then go to the JPEG reader, which refuses them.
    EXPECT_FALSE(Image::createTexture("icon.Png", data(pngBytes()), false));  // tried as JPEG
    EXPECT_TRUE(Image::createTexture("photo", data(jpegBytes()), false));     // no extension: JPEG
    EXPECT_FALSE(Image::createTexture("never.png", nullptr, false));
    Model::getInstance()->flush();
    // One record for four calls: two succeed, and the null data is refused without a message. Only
    // the failed decode is reported, with the key as its message.
    ASSERT_EQ(log.sources.size(), 1u);
    EXPECT_EQ(log.sources[0], "Image::createTexture");
    EXPECT_EQ(log.messages[0], "icon.Png");
    EXPECT_EQ(log.categories[0], 1);

    // Found with a valid name: the data is not read again.
    auto found = Image::getCachedTexture("icon.PNG");
    // These three bytes are no picture, so getting the same texture back shows that the cached
    // entry was used.
    EXPECT_EQ(Image::createTexture("icon.PNG", data(Bytes{1, 2, 3}), false), found);

    // Nothing is posted while the log is off.
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    EXPECT_FALSE(Image::createTexture("bad.png", data(Bytes{1, 2, 3}), false));
    // The log is switched on again before the flush, so a record that was merely held back would
    // be delivered now and raise the count.
    Varnok::Log::Logger::getInstance()->setEnabled(true);
    Model::getInstance()->flush();
    EXPECT_EQ(log.sources.size(), 1u);

    // The world restart goes through the installed hook.
    int restarts = 0;
    // Without a hook the call does nothing that is counted, which is why the total below is 1 and
    // not 2.
    Image::restartWorld();
    Image::setRestartWorldHook([&] { ++restarts; });
    Image::restartWorld();
    // The hook refers to a local variable, so it has to be removed before the test returns.
    Image::setRestartWorldHook(nullptr);
    EXPECT_EQ(restarts, 1);
}

TEST_F(TextureCacheTest, PVRDataByContainer) {
    // The 64 bytes of pixel data are four for each of the 4 by 4 pixels. The same container is
    // then offered packed as CCZ, packed as gzip and plain.
    const Bytes pvr = qm::test::makePVR(4, 4, 0x12, Bytes(64, 7));
    auto ccz = Image::createTexture("map.pvr.ccz", data(qm::test::makeCCZ(pvr)), false);
    ASSERT_TRUE(ccz);
    EXPECT_EQ(ccz->getPixelsWide(), 4u);
    EXPECT_TRUE(Image::createTexture("map.pvr.gz", data(qm::test::gzipCompress(pvr)), false));
    EXPECT_TRUE(Image::createTexture("plain.pvr", data(pvr), false));
    EXPECT_FALSE(Image::createTexture("broken.pvr.ccz", data(Bytes{1, 2, 3}), false));

    auto cache = CCTextureCache::getInstance();
    EXPECT_EQ(cache->addPVRData(nullptr, "map.pvr.ccz"), ccz);  // cached: the data is not read
    EXPECT_TRUE(cache->addPVRData(data(pvr), "mixed.Gz"));      // a mixed-case ".Gz" is read as plain PVR
}

TEST_F(TextureCacheTest, FirstUseTexturesKnowTheirSizeAndUploadAtTheirFirstName) {
    auto cache = CCTextureCache::getInstance();
    const std::string key = put("late.png", pngBytes(6, 3));
    auto late = cache->addImageOnFirstUse(key);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->isWaitingForFirstUse());
    EXPECT_FLOAT_EQ(late->getContentSize().width, 6.f);
    EXPECT_FLOAT_EQ(late->getContentSize().height, 3.f);
    EXPECT_EQ(late->getPixelFormat(), CCTexture2D::kFormatRGBA8888);
    // Asking through addImage neither makes a second texture nor forces the upload; the texture
    // goes on waiting.
    EXPECT_EQ(cache->addImage(key), late) << "one entry under the key, whichever way it was asked for";
    EXPECT_TRUE(late->isWaitingForFirstUse());
    // Asking for the name is what reads and uploads the file. The checks of the waiting state
    // therefore have to stand before this line.
    const unsigned int name = late->getName();
    EXPECT_NE(name, 0u);
    EXPECT_FALSE(late->isWaitingForFirstUse());
    EXPECT_EQ(late->getName(), name);

    struct Case {
        const char* what;
        std::string key;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"an RGB picture loads at once", put("rgb.png", qm::test::makePNG(4, 4, PNG_COLOR_TYPE_RGB, 8,
                                                                          std::vector<Bytes>(4, Bytes(12, 80)))),
         false},
        {"a JPEG loads at once", put("photo.jpg", jpegBytes()), false},
        {"an RGBA picture waits", put("rgba.png", pngBytes(5, 2)), true},
    };
    for (const Case& c : cases) {
        auto texture = cache->addImageOnFirstUse(c.key);
        ASSERT_TRUE(texture) << c.what;
        // Must be checked before getName, which would end the wait and make the rows look alike.
        EXPECT_EQ(texture->isWaitingForFirstUse(), c.waits) << c.what;
        EXPECT_NE(texture->getName(), 0u) << c.what;
    }
    EXPECT_EQ(cache->addImageOnFirstUse("qm_texture_cache_test/missing.png"), nullptr);
    EXPECT_EQ(cache->addImageOnFirstUse(put("bad.png", Bytes{0x89, 'P', 'N', 'G'})), nullptr)
        << "a header that is no picture is refused as addImage refuses it";

    // A file that no longer holds the measured picture at the first draw leaves the texture
    // without a name, once: no retry in every later frame.
    const std::string changed = put("changed.png", pngBytes(4, 4));
    auto stale = cache->addImageOnFirstUse(changed);
    ASSERT_TRUE(stale && stale->isWaitingForFirstUse());
    // The file is swapped after it was measured as 4 by 4 and before the first getName, so the
    // upload finds 8 by 8 and gives up.
    put("changed.png", pngBytes(8, 8));
    EXPECT_EQ(stale->getName(), 0u);
    EXPECT_FALSE(stale->isWaitingForFirstUse());
}

TEST_F(TextureCacheTest, UndrawnFirstUseTexturesGiveBackTheirStorageAndUploadAgainAtTheirNextDraw) {
    auto cache = CCTextureCache::getInstance();
    std::vector<Bytes> rows;
    for (int y = 0; y < 3; ++y) {
        Bytes row;
        // Red depends on the column and blue on the row, so a shifted or flipped upload cannot
        // pass. The largest values, 40 * 5 = 200 and 60 * 2 = 120, still fit a byte.
        for (int x = 0; x < 6; ++x) row.insert(row.end(), {static_cast<unsigned char>(40 * x), 7,
                                                           static_cast<unsigned char>(60 * y), 255});
        rows.push_back(row);
    }
    const Bytes picture = qm::test::makePNG(6, 3, PNG_COLOR_TYPE_RGBA, 8, rows);
    auto glyphs = cache->addImageOnFirstUse(put("glyphs.png", picture));
    auto atOnce = cache->addImage(put("at_once.png", pngBytes(4, 4)));
    // Made from bytes under a key that has no file, so there is nothing to read it from again; it
    // must keep its storage in the rounds below.
    auto fromBytes = Image::createTexture("qm_texture_cache_test/bytes.png", data(pngBytes(4, 4)), true);
    ASSERT_TRUE(glyphs && atOnce && fromBytes);
    // Calling this counts as a draw, because getName uploads a waiting texture and marks it as
    // used. With a pack alignment of 1 the rows follow each other without padding, so the result
    // can be compared with the joined source rows.
    const auto pixels = [](const CCTexture2D& texture) {
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, texture.getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        Bytes out(static_cast<std::size_t>(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    };
    Bytes expected;
    for (const Bytes& row : rows) expected.insert(expected.end(), row.begin(), row.end());

    EXPECT_EQ(cache->releaseUndrawnTextures(), 0u) << "nothing uploaded yet, nothing to give back";
    EXPECT_TRUE(glyphs->isWaitingForFirstUse());
    ASSERT_EQ(pixels(*glyphs), expected);
    EXPECT_EQ(cache->releaseUndrawnTextures(), 0u) << "drawn since the previous round";
    // This getName is itself the draw that protects the texture in the next round.
    EXPECT_NE(glyphs->getName(), 0u);
    EXPECT_EQ(cache->releaseUndrawnTextures(), 0u) << "drawn again in this round";

    // A round without a draw: only the texture that can read its picture again lets it go.
    EXPECT_EQ(cache->releaseUndrawnTextures(), 1u);
    EXPECT_TRUE(glyphs->isWaitingForFirstUse());
    EXPECT_FLOAT_EQ(glyphs->getContentSize().width, 6.f) << "its sizes stay known";
    EXPECT_FLOAT_EQ(glyphs->getContentSize().height, 3.f);
    EXPECT_NE(atOnce->getName(), 0u);
    EXPECT_NE(fromBytes->getName(), 0u);
    EXPECT_EQ(cache->getTexture("qm_texture_cache_test/glyphs.png"), glyphs) << "the same entry";

    // The next draw reads the file again: the same picture under a name of its own.
    EXPECT_EQ(pixels(*glyphs), expected);
    EXPECT_FALSE(glyphs->isWaitingForFirstUse());
    // After a draw it takes two rounds: the first finds the texture used since the previous one
    // and keeps it, the second finds it untouched and releases it.
    EXPECT_EQ(cache->releaseUndrawnTextures(), 0u);
    EXPECT_EQ(cache->releaseUndrawnTextures(), 1u);

    // A file that changed while the texture waited leaves it without a name, as at a first upload.
    put("glyphs.png", pngBytes(8, 8));
    EXPECT_EQ(glyphs->getName(), 0u);
    EXPECT_FALSE(glyphs->isWaitingForFirstUse());
    EXPECT_EQ(cache->releaseUndrawnTextures(), 0u);
    // The second round is the telling one. The getName above could have protected the texture in
    // the first, but now 0 means that there is no storage to give back.
    EXPECT_EQ(cache->releaseUndrawnTextures(), 0u);
}

TEST_F(TextureCacheTest, PicturesDecodedAsideAreCachedAtOnceAndUploadWhenTheirDecodeEnds) {
    std::vector<Bytes> rows;
    for (int y = 0; y < 3; ++y) {
        Bytes row;
        // The alpha of 200 matters: if colours were multiplied by alpha, a red of 200 would read
        // back as about 157 and the comparison with the source bytes would fail.
        for (int x = 0; x < 6; ++x)
            row.insert(row.end(),
                       {static_cast<unsigned char>(40 * x), 9, static_cast<unsigned char>(60 * y), 200});
        rows.push_back(row);
    }
    const Bytes picture = qm::test::makePNG(6, 3, PNG_COLOR_TYPE_RGBA, 8, rows);
    Bytes expected;
    for (const Bytes& row : rows) expected.insert(expected.end(), row.begin(), row.end());
    const auto pixels = [](const CCTexture2D& texture) {
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, texture.getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        Bytes out(static_cast<std::size_t>(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    };
    // The frames' uploads, until nothing waits (bounded: a decode of a few pixels).
    const auto uploadAll = [](const std::vector<std::shared_ptr<CCTexture2D>>& textures) {
        // Each pass sleeps for a millisecond, so a decode that never ends gives false after about
        // five seconds at the earliest instead of hanging the test.
        for (int i = 0; i < 5000; ++i) {
            Image::uploadDecodedTextures();
            bool waiting = false;
            // Asks for the state without touching the name. A getName here would force the upload
            // and hide whether uploadDecodedTextures did its work.
            for (const auto& texture : textures) waiting = waiting || texture->isWaitingForFirstUse();
            if (!waiting) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    TextureLogCatcher log;

    // Known, cached and pinned at once; the pixels come with a frame's upload.
    auto aside = Image::createTextureDecodedAside("atlas/aside.png", data(picture), true);
    ASSERT_TRUE(aside);
    EXPECT_EQ(Image::getCachedTexture("atlas/aside.png"), aside);
    EXPECT_EQ(Image::pinnedCount(), 1u);
    EXPECT_FLOAT_EQ(aside->getContentSize().width, 6.f);
    EXPECT_FLOAT_EQ(aside->getContentSize().height, 3.f);
    EXPECT_TRUE(aside->isWaitingForFirstUse()) << "only a frame's upload gives it pixels";
    // Unlike getName, hasGLName only looks and does not trigger the upload.
    EXPECT_FALSE(aside->hasGLName());
    ASSERT_TRUE(uploadAll({aside}));
    EXPECT_TRUE(aside->hasGLName());
    EXPECT_EQ(pixels(*aside), expected);
    // The bytes passed here hold a different, 4 by 4 picture; the cached entry wins and they are
    // not used.
    EXPECT_EQ(Image::createTexture("atlas/aside.png", data(pngBytes()), true), aside)
        << "the same entry, whichever way it is asked for";
    EXPECT_EQ(Image::createTextureDecodedAside("atlas/aside.png", data(pngBytes()), true), aside);
    aside.reset();
    Image::removeUnusedTextures();
    EXPECT_TRUE(Image::getCachedTexture("atlas/aside.png")) << "pinned";

    // A draw before the upload waits for the decode.
    auto drawn = Image::createTextureDecodedAside("atlas/drawn.png", data(picture), false);
    ASSERT_TRUE(drawn && drawn->isWaitingForFirstUse());
    EXPECT_EQ(pixels(*drawn), expected);
    EXPECT_FALSE(drawn->isWaitingForFirstUse());
    // The draw has already taken the decoded pixels, so a later upload pass must leave the texture
    // as it is.
    Image::uploadDecodedTextures();
    EXPECT_EQ(pixels(*drawn), expected) << "uploaded once";

    // Pictures that are no PNG, or too large for the GL, go the way of createTexture.
    const unsigned int side = CCConfiguration::largestTextureSide();
    const Bytes tooLarge = [side] {
        Bytes bytes = pngBytes(1, 1);  // announced one row taller than the GL takes
        // In a PNG the height is stored at offsets 20 to 23, highest byte first. For a side of
        // 16384 the four bytes become 0, 0, 64 and 1. The pixel data stays that of a single pixel,
        // so no huge picture has to be built.
        for (int i = 0; i < 4; ++i) bytes[20 + i] = static_cast<unsigned char>((side + 1) >> (24 - 8 * i));
        return bytes;
    }();
    auto jpeg = Image::createTextureDecodedAside("atlas/photo.jpg", data(jpegBytes()), false);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->hasGLName()) << "decoded at once";
    EXPECT_FALSE(Image::createTextureDecodedAside("atlas/tall.png", data(tooLarge), false));
    EXPECT_FALSE(Image::createTextureDecodedAside("atlas/none.png", data(Bytes{1, 2, 3}), false));
    EXPECT_FALSE(Image::createTextureDecodedAside("atlas/null.png", nullptr, false));
    Model::getInstance()->flush();
    // Two of the three refusals are logged, in the order of the calls; null data is refused
    // silently.
    EXPECT_EQ(log.messages, (std::vector<std::string>{"atlas/tall.png", "atlas/none.png"}));

    // A body that does not decode leaves the texture without pixels, reported when found out.
    const Bytes broken = [&picture] {
        Bytes bytes = picture;
        // The signature and the header chunk end at offset 33, so the size can still be read, and
        // the last 12 bytes are the end chunk. Only what lies between is spoiled, so the failure
        // comes from the decode and not from the measuring.
        for (std::size_t i = 40; i < bytes.size() - 12; ++i) bytes[i] = 0x5a;
        return bytes;
    }();
    auto failed = Image::createTextureDecodedAside("atlas/broken.png", data(broken), true);
    ASSERT_TRUE(failed);
    // A failed decode also ends the wait; otherwise this would run into the time limit. The
    // texture is returned first and the record follows later.
    ASSERT_TRUE(uploadAll({failed}));
    EXPECT_FALSE(failed->hasGLName());
    EXPECT_EQ(failed->getName(), 0u);
    Model::getInstance()->flush();
    ASSERT_EQ(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[2], "atlas/broken.png");
    EXPECT_EQ(log.sources[2], "Image::createTexture");

    // A decode started ahead (before the GL exists) is taken only for the same bytes.
    const std::string early = put("early.png", picture);
    Image::decodeAhead(early);
    auto same = Image::createTextureDecodedAside(early, data(picture), true);
    ASSERT_TRUE(same);
    EXPECT_EQ(pixels(*same), expected);
    const std::string replaced = put("replaced.png", picture);
    Image::decodeAhead(replaced);
    // The given picture has the same size as the file read ahead but other pixels, so comparing
    // sizes would not be enough to tell them apart.
    auto fresh = Image::createTextureDecodedAside(replaced, data(pngBytes(6, 3)), true);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(pixels(*fresh), Bytes(6 * 3 * 4, 200)) << "the bytes given, not the file read ahead";
    // Nobody collects this decode, and the next one has no file at all; neither may disturb what
    // follows.
    Image::decodeAhead(put("never_taken.png", picture));
    Image::decodeAhead("qm_texture_cache_test/missing.png");

    // Emptied while a decode runs: nothing is uploaded into the dropped texture.
    std::weak_ptr<CCTexture2D> dropped =
        Image::createTextureDecodedAside("atlas/late.png", data(picture), true);
    Image::clear();
    EXPECT_TRUE(dropped.expired());
    // If the decode has finished by now, its result has no texture to go to and must not bring the
    // entry back.
    Image::uploadDecodedTextures();
    EXPECT_FALSE(Image::getCachedTexture("atlas/late.png"));
}

TEST_F(TextureCacheTest, SpritesAndBatchNodesLoadThroughTheCache) {
    const std::string key = put("sprite.png", pngBytes(6, 3));
    auto sprite = CCSprite::createWithFile(key);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 6.f);
    // The sprite takes its texture from the cache under the file's key, and the batch node below
    // gets the same one rather than a second upload.
    EXPECT_EQ(sprite->getTexture(), CCTextureCache::getInstance()->getTexture(key));
    EXPECT_EQ(CCSprite::createWithFile("qm_texture_cache_test/none.png"), nullptr);

    auto batch = CCSpriteBatchNode::create();
    EXPECT_TRUE(batch->initWithFile(key, 4));
    EXPECT_EQ(batch->getTexture(), sprite->getTexture());
    EXPECT_FALSE(CCSpriteBatchNode::create()->initWithFile("qm_texture_cache_test/none.png", 4));

    // The texture stays while a sprite holds it and goes in the first purge after.
    Image::removeUnusedTextures();
    EXPECT_TRUE(CCTextureCache::getInstance()->getTexture(key));
    // Sprite and batch node both use the texture, so both are released before the purge is
    // expected to drop it.
    sprite.reset();
    batch.reset();
    Image::removeUnusedTextures();
    EXPECT_FALSE(CCTextureCache::getInstance()->getTexture(key));
}
