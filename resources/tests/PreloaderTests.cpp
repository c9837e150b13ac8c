// The atlas and particle steps: the requests they queue, the frames bound to the atlas texture
// (drawn under Xvfb), a missing atlas, and the particle files handed to the particle manager.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "effects/particles/engine/MagicParticles.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/tests/TestData.h"
#include "resources/GuiAtlasPreloader.h"
#include "resources/GuiParticlesPreloader.h"
#include "resources/LoadController.h"
#include "resources/LocaleAtlasPreloader.h"
#include "resources/ResourceManager.h"
#include "resources/tests/ResourceTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempRoots.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/TestParticles.h"

using namespace std::chrono_literals;

namespace {

// The length is passed explicitly, so text with zero bytes inside it keeps its full size instead
// of ending at the first one.
std::shared_ptr<cocos2d::CCData> bufferOf(const std::string& text) {
    return cocos2d::CCData::createWithCopy(text.data(), text.size());
}
std::shared_ptr<cocos2d::CCData> bufferOf(const qm::test::Bytes& bytes) {
    return cocos2d::CCData::createWithCopy(bytes.data(), bytes.size());
}

/// A property list and its picture, drawn by the test atlas's writer from some of its frames.
struct AtlasFiles {
    std::string plist;
    qm::test::Bytes png;
};

// Builds a matching pair: the list and the PNG both come from one drawAtlas result, so the frame
// rectangles in the list fit the picture. An empty textureFileName yields a list without that key;
// the picture is the same either way.
AtlasFiles makeAtlasFiles(const std::vector<qm::test::AtlasFrame>& frames,
                          const std::string& textureFileName) {
    const qm::devcontent::AtlasImage atlas = qm::devcontent::drawAtlas(frames);
    std::vector<qm::test::Bytes> rows;
    // Bytes per row, four per RGBA pixel. With a width of 8 the stride is 32, and row 2 is the
    // half-open byte range 64 to 96.
    const std::size_t stride = static_cast<std::size_t>(atlas.width) * 4;
    for (int y = 0; y < atlas.height; ++y)
        rows.emplace_back(
            atlas.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)),
            atlas.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y + 1)));
    AtlasFiles files;
    files.plist = qm::devcontent::atlasPlist(atlas, textureFileName);
    if (textureFileName.empty()) {
        // No "textureFileName" at all in the metadata.
        const std::string empty = "<key>textureFileName</key><string></string>";
        // This relies on atlasPlist writing the empty entry with exactly this text. Should its
        // layout change, find returns npos and erase throws std::out_of_range, so the test stops
        // rather than running with the key still present.
        files.plist.erase(files.plist.find(empty), empty.size());
    }
    files.png = qm::test::makePNG(atlas.width, atlas.height, PNG_COLOR_TYPE_RGBA, 8, rows);
    return files;
}

/// Two frames of the test atlas: "test_red.png" and "test_blue.png".
std::vector<qm::test::AtlasFrame> redAndBlue() {
    std::vector<qm::test::AtlasFrame> frames;
    for (const auto& f : qm::test::testAtlasFrames())
        if (f.name == "test_red.png" || f.name == "test_blue.png") frames.push_back(f);
    return frames;
}

// Returns the names in the order the step queued them, so callers compare order as well as
// content. On the way it checks that each request wants its bytes and carries no expected size.
// These are EXPECT checks because ASSERT cannot be used in a function that returns a value.
std::vector<std::string> requestNames(const LoadItemInterface& step) {
    std::vector<std::string> names;
    for (const LoadFileInfo& request : step.getRequests()) {
        EXPECT_TRUE(request.need.isYes()) << request.name;
        EXPECT_FALSE(request.size) << request.name;
        names.push_back(request.name);
    }
    return names;
}

// Fixture for the tests that create textures or need resource files. Tests that only look at
// queued requests use the plain TEST macro and need no GL context.
class PreloaderTest : public qm::test::GLTestContext, protected qm::test::ResourceFrames {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        MainThreadQueue::getInstance();
        m_roots = std::make_unique<qm::test::TempRoots>();
    }
    void TearDown() override {
        // Runs first, while the resource roots, the caches and the GL context still exist, because
        // work left in the queue may use them.
        qm::test::drainMainThreadAndBus();
        m_roots.reset();
        Image::clear();  // the pinned textures belong to this test's GL context
        cocos2d::CCSpriteFrameCache::purge();
        // The base goes last: the image and frame caches above must let go of their textures while
        // the context is still there.
        GLTestContext::TearDown();
    }

    // Held by pointer so that the roots live from SetUp to TearDown, not for the whole life of the
    // fixture object.
    std::unique_ptr<qm::test::TempRoots> m_roots;
};

TEST(PreloaderRequests, EachStepQueuesItsTwoFilesWithTheirBytesWanted) {
    GuiAtlasPreloader gui;
    EXPECT_EQ(gui.getCaption(), "GUI Atlases");
    EXPECT_FALSE(gui.isThrottled());
    EXPECT_FALSE(gui.isSkipFailures());
    gui.start();
    EXPECT_EQ(requestNames(gui),
              (std::vector<std::string>{"static/data/atlas_gui.plist", "static/data/atlas_gui.png"}));

    LocaleAtlasPreloader locale("ko");
    EXPECT_EQ(locale.getCaption(), "Зарождается жизнь");
    locale.start();
    EXPECT_EQ(requestNames(locale), (std::vector<std::string>{"static/data/atlas_locale_ko.plist",
                                                              "static/data/atlas_locale_ko.png"}));
    // Language codes that must queue nothing: empty, unknown, two that would climb out of the data
    // directory, and one in upper case, which shows that matching is case-sensitive.
    for (const char* language : {"", "xx", "../en", "en/../../x", "EN"}) {
        LocaleAtlasPreloader other(language);
        other.start();
        EXPECT_EQ(other.getTotalFiles(), 0u) << language;
    }

    GuiParticlesPreloader particles;
    EXPECT_EQ(particles.getCaption(), "Отступает Изначальный Хаос");
    EXPECT_FALSE(particles.isSkipFailures());
    particles.start();
    EXPECT_EQ(requestNames(particles), (std::vector<std::string>{"static/data/particles/qmr_fx.ptc",
                                                                 "static/data/particles/qmr_fx.png"}));
    EXPECT_FALSE(particles.retry());
}

TEST_F(PreloaderTest, TheGuiAtlasFramesDrawFromTheTextureTheListNames) {
    const AtlasFiles files = makeAtlasFiles(redAndBlue(), "atlas_gui.png");
    m_roots->writeResource("static/data/atlas_gui.plist", files.plist);
    m_roots->writeResource("static/data/atlas_gui.png", std::string(files.png.begin(), files.png.end()));
    LoadController controller;
    controller.start({}, {std::make_shared<GuiAtlasPreloader>()});
    // Loading finishes through main-thread work, so the test has to pump until the controller is
    // idle before it looks at any cache.
    ASSERT_TRUE(pumpUntil([&] { return controller.isIdle(); }));

    // The key is the directory of the list joined with the name inside it: "static/data/" and
    // "atlas_gui.png".
    const auto texture = Image::getCachedTexture("static/data/atlas_gui.png");
    ASSERT_TRUE(texture);
    const auto red = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("test_red.png");
    const auto blue = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("test_blue.png");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->getTexture(), texture);

    auto sprite = cocos2d::CCSprite::createWithSpriteFrame(blue);
    ASSERT_TRUE(sprite);
    // With the anchor at the corner, the sprite's lower left lies exactly at (10, 10). Pixel (13,
    // 13) is then three pixels inside the blue frame, and (30, 30) is beyond it and shows the
    // black background.
    sprite->setAnchorPoint(cocos2d::CCPoint(0, 0));
    sprite->setPosition(cocos2d::CCPoint(10, 10));
    sprite->visit();
    EXPECT_EQ(readRGB(13, 13), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(readRGB(30, 30), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(PreloaderTest, TheOrderOfCompletionDoesNotMatterAndAListWithoutNameUsesItsOwnPath) {
    const AtlasFiles named = makeAtlasFiles(redAndBlue(), "atlas_gui.png");
    const std::string plist = "static/data/atlas_gui.plist";
    const std::string png = "static/data/atlas_gui.png";
    GuiAtlasPreloader step;
    step.start();
    // The step is driven by hand here, without a controller, so the arrival order is fixed. The
    // texture is already cached when this call returns, before the list is known.
    step.onFileLoaded(png, bufferOf(named.png), boost::none);  // the image first
    EXPECT_TRUE(Image::getCachedTexture(png));
    step.onFileLoaded(plist, bufferOf(named.plist), boost::none);
    EXPECT_TRUE(step.isFinished());
    step.onAllLoaded();
    const auto frame = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("test_red.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getTexture(), Image::getCachedTexture(png));

    // Without "textureFileName" the texture is the one cached under the list's own path.
    cocos2d::CCSpriteFrameCache::purge();
    // The purge above keeps the "test_red.png" bound in the first half from answering the lookups
    // below.
    const AtlasFiles unnamed = makeAtlasFiles(redAndBlue(), "");
    const std::string own = "static/data/atlas_locale_de.plist";
    LocaleAtlasPreloader locale("de");
    locale.onFileLoaded(own, bufferOf(unnamed.plist), boost::none);
    locale.onAllLoaded();
    // With no texture cached under the list's path, onAllLoaded adds no frame at all, not one with
    // a null texture.
    EXPECT_FALSE(cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("test_red.png"));  // no texture
    auto image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(image->initWithImageData(named.png.data(), static_cast<int>(named.png.size()),
                                         cocos2d::CCImage::PNG));
    // Registers the picture under the ".plist" path itself, the key the step falls back to.
    const auto ownTexture = Image::createTextureFromImage(image, own);
    // The same step gets the list a second time; now the texture exists and the frames bind.
    locale.onFileLoaded(own, bufferOf(unnamed.plist), boost::none);
    locale.onAllLoaded();
    const auto bound = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("test_red.png");
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->getTexture(), ownTexture);

    // The path is cut at its last separator, slash or backslash, and the name is joined with a
    // slash. So "a/b\c.plist" loses "\c.plist" and gives "a/b/t.png". Without a separator the
    // whole path is kept as the prefix.
    EXPECT_EQ(AtlasPreloaderBase::texturePathOf("a\\b/c.plist", "t.png"), "a\\b/t.png");
    EXPECT_EQ(AtlasPreloaderBase::texturePathOf("a/b\\c.plist", "t.png"), "a/b/t.png");
    EXPECT_EQ(AtlasPreloaderBase::texturePathOf("plain.plist", "t.png"), "plain.plist/t.png");
}

TEST_F(PreloaderTest, AMissingAtlasReportsTheFailureAndOffersNoRetry) {
    // The recorder exists before the load starts, so the failure event cannot be missed.
    qm::test::BusRecorder bus{BusEvent::kLoadItemFailed};
    auto step = std::make_shared<LocaleAtlasPreloader>("ja");
    LoadController controller;
    controller.start({}, {step});
    ASSERT_TRUE(pumpUntil([&] { return bus.count(BusEvent::kLoadItemFailed) > 0; }));
    const EventParams failure = bus.of(BusEvent::kLoadItemFailed).front();
    // Either the list or the picture may fail first, so only the common prefix is checked; rfind
    // with position 0 is a starts-with test.
    EXPECT_EQ(boost::any_cast<std::string>(failure.at("url")).rfind("static/data/atlas_locale_ja.", 0), 0u);
    // any_cast throws when the stored type differs, so this checks the type of the parameter, not
    // its value.
    EXPECT_NO_THROW(boost::any_cast<std::error_condition>(failure.at("error_condition")));
    // A failed step that does not skip failures keeps the controller busy instead of letting it
    // finish.
    EXPECT_FALSE(controller.isIdle());
    EXPECT_FALSE(controller.pause());  // retry answers false
}

TEST_F(PreloaderTest, ParticleFilesReachTheManagerInArrivalOrderThenItsAtlasesAndStop) {
    MP_Manager& manager = MP_Manager::getInstance();
    // The manager is a singleton that outlives the test, so it is cleared here and again at the
    // end to keep files and counters from leaking between tests.
    manager.clear();
    GuiParticlesPreloader step;
    step.start();
    // These pointers are kept because the later comparison of shared_ptr vectors is by identity:
    // the manager must receive the very same buffers.
    const auto first = bufferOf(std::string("first"));
    const auto both = bufferOf(std::string("ptc and png"));
    const std::string noise = "\x89PNG\r\n\x1a\n\xff\x00\x13 random bytes";
    const auto random = bufferOf(noise);
    const qm::test::Bytes red = qm::test::makePNG(
        2, 2, PNG_COLOR_TYPE_RGBA, 8, {{255, 0, 0, 255, 255, 0, 0, 255}, {255, 0, 0, 255, 255, 0, 0, 255}});
    step.onFileLoaded("static/data/particles/qmr_fx.ptc", first, boost::none);
    // The name contains both extensions, and ".ptc" takes precedence over the final ".png".
    step.onFileLoaded("fx/odd.ptc.png", both, boost::none);  // a particle file, not an image
    step.onFileLoaded("fx/noise.png", random, boost::none);  // no texture, no crash
    step.onFileLoaded("fx/noise.ptc", random, boost::none);
    step.onFileLoaded("static/data/particles/qmr_fx.png", bufferOf(red), boost::none);
    step.onFileLoaded("fx/empty.ptc", std::shared_ptr<cocos2d::CCData>(), boost::none);  // kept: nothing
    // The three are qmr_fx.ptc, odd.ptc.png and noise.ptc; the null buffer is not counted. The
    // content of a particle file is not checked on arrival, so the noise counts too.
    EXPECT_EQ(step.getParticleFileCount(), 3u);
    EXPECT_EQ(step.getTextureCount(), 1u);
    EXPECT_TRUE(Image::getCachedTexture("static/data/particles/qmr_fx.png"));
    // Arriving files are only collected; the manager is not closed before onAllLoaded.
    EXPECT_EQ(manager.getCloseCount(), 0);

    step.onAllLoaded();
    EXPECT_EQ(manager.getLoadedFiles(), (std::vector<std::shared_ptr<cocos2d::CCData>>{first, both, random}));
    EXPECT_TRUE(manager.getOpenFiles().empty());
    // One close serves the whole batch of three files, not one for each.
    EXPECT_EQ(manager.getCloseCount(), 1);
    EXPECT_EQ(manager.getStopCount(), 1);
    // After the handover the step holds neither buffers nor textures of its own.
    EXPECT_EQ(step.getParticleFileCount(), 0u);
    EXPECT_EQ(step.getTextureCount(), 0u);
    manager.clear();
}

// Uses real generated content where the previous test uses dummy buffers, so the manager has to
// parse the file and find its emitters.
TEST_F(PreloaderTest, TheGeneratedParticleFileLoadsItsEffectsThroughTheStep) {
    MP_Manager& manager = MP_Manager::getInstance();
    manager.clear();
    GuiParticlesPreloader step;
    step.start();
    const qm::devcontent::ParticleAtlasImage atlas = qm::devcontent::guiParticleAtlas();
    std::vector<qm::test::Bytes> rows;
    // Cuts the flat RGBA pixels into one buffer per row, as makePNG expects; with a width of 16,
    // row 1 is bytes 64 to 127.
    for (int y = 0; y < atlas.height; ++y)
        rows.emplace_back(atlas.rgba.begin() + y * atlas.width * 4,
                          atlas.rgba.begin() + (y + 1) * atlas.width * 4);
    step.onFileLoaded(qm::devcontent::kGuiParticlesAtlas,
                      bufferOf(qm::test::makePNG(atlas.width, atlas.height, PNG_COLOR_TYPE_RGBA, 8, rows)),
                      boost::none);
    step.onFileLoaded(qm::devcontent::kGuiParticlesFile, bufferOf(qm::devcontent::guiParticlesFile()),
                      boost::none);
    step.onAllLoaded();
    for (const char* name : {"tap_uni", "fight_2150ms", "userinfo_bg"})
        EXPECT_NE(manager.findLoadedEmitter(name), nullptr) << name;
    // Together with the three lookups above, the exact count shows that the file brings no further
    // emitters.
    EXPECT_EQ(manager.getLoadedEmitterCount(), 3u);
    manager.clear();
}

}  // namespace
