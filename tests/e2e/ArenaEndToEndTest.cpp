// The fight's arena against the development server: the generated locations' arena archives are
// downloaded through the real resource manager into an arena on the running main screen, drawn
// and read back; a second visit reads the file cache, and a location without an archive builds
// the default arena at once.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/ArenaContent.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "world/World.h"

namespace qm::test {
namespace arena_e2e {
namespace {

using qm::devcontent::AtlasColour;

class ArenaEndToEnd : public EndToEndOnScreen {
protected:
    ArenaEndToEnd() : EndToEndOnScreen("arena") {}

    void TearDown() override {
        if (arena) {
            arena->reset();
            if (arena->getParent()) arena->getParent()->removeChild(arena);
            arena.reset();
        }
        FightModel::getInstance()->setAreaId(0);
        EndToEndOnScreen::TearDown();
    }

    /// Loads the location's arena and runs frames until it is built.
    void loadArena(int areaId) {
        const std::size_t built = arenaBus.count(BusEvent::kArenaBuilt);
        FightModel::getInstance()->setAreaId(areaId);
        arena->load(false);
        ASSERT_TRUE(framesUntil([&] { return arenaBus.count(BusEvent::kArenaBuilt) > built; },
                                std::chrono::seconds(30)))
            << testing::PrintToString(requests(0));
    }
    /// The double's GET lines of the archive since line `from`.
    std::size_t gets(const std::string& path, std::size_t from) const {
        std::size_t n = 0;
        for (const std::string& line : requests(from))
            n += line.rfind("http GET ", 0) == 0 && line.find(path) != std::string::npos;
        return n;
    }
    static std::size_t arenaTextures() {
        std::size_t n = 0;
        for (const auto& entry : cocos2d::CCTextureCache::getInstance()->getTextures())
            n += entry.first.rfind("arena/", 0) == 0;
        return n;
    }
    /// Draws the arena at scale 1 into a texture of its size; the pixel reader takes arena
    /// coordinates (y upwards).
    void draw() {
        const int w = static_cast<int>(arena->getWidth());
        const int h = static_cast<int>(arena->getHeight());
        auto rt = cocos2d::CCRenderTexture::create("", w, h, false);
        ASSERT_NE(rt, nullptr);
        rt->beginWithClear(0.f, 0.f, 0.f, 1.f);
        // The test's window has no GL view to take the texture's viewport: set it here.
        glViewport(0, 0, w, h);
        arena->visit();
        rt->end();
        glViewport(0, 0, kWidth, kHeight);
        picture = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(picture, 0, 0, 0, 0));
    }
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* p =
            picture->getData() + (static_cast<std::size_t>(picture->getHeight() - 1 - y) * picture->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static std::array<int, 3> rgb(const AtlasColour& c) { return {c.r, c.g, c.b}; }

    BusRecorder arenaBus{BusEvent::kArenaBuilt};
    std::shared_ptr<cocos2d::CCNode> first = cocos2d::CCNode::create();
    std::shared_ptr<cocos2d::CCNode> second = cocos2d::CCNode::create();
    std::shared_ptr<Arena> arena;
    std::shared_ptr<cocos2d::CCImage> picture;
};

TEST_F(ArenaEndToEnd, TheServedArenasAreBuiltDrawnAndReadFromTheCacheTheSecondTime) {
    enterAsNewPlayer("arena@example.org", "secret-pass-9", "Арена");
    if (HasFatalFailure()) return;
    auto gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(gui);
    arena = Arena::create(first, second);
    gui->cocos2d::CCNode::addChild(arena, 0.f);

    // 1. The first location's archive is downloaded once; 45 follows.
    const std::size_t start = server.lines().size();
    loadArena(devcontent::kForestArenaArea);
    if (HasFatalFailure()) return;
    EXPECT_EQ(gets(devcontent::kForestArenaPath, start), 1u) << testing::PrintToString(requests(start));
    EXPECT_FALSE(boost::any_cast<bool>(arenaBus.of(BusEvent::kArenaBuilt).back().at("changeInFight")));
    EXPECT_FLOAT_EQ(arena->getWidth(), 1060.f);
    EXPECT_FLOAT_EQ(arena->getHeight(), 374.f);
    EXPECT_EQ(arena->getBackLayer()->getChildren().size(), static_cast<std::size_t>(devcontent::kForestBackPictures));
    EXPECT_EQ(arena->getFrontLayer()->getChildren().size(),
              static_cast<std::size_t>(devcontent::kForestFrontPictures) + 2u);
    EXPECT_FALSE(gui->isLoaderShown());

    // 2. Drawn: the sky and the floor at the arena's named points.
    draw();
    if (HasFatalFailure()) return;
    EXPECT_EQ(at(devcontent::kForestSkyPointX, devcontent::kForestSkyPointY), rgb(devcontent::kArenaSkyColour));
    EXPECT_EQ(at(devcontent::kForestFloorPointX, devcontent::kForestFloorPointY),
              rgb(devcontent::kArenaFloorColour));

    // 3. The second location's arena, then the first again from the file cache; one arena
    // texture stays.
    arena->reset();
    loadArena(devcontent::kHallArenaArea);
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(arena->getHeight(), 500.f);
    EXPECT_EQ(gets(devcontent::kHallArenaPath, start), 1u);
    arena->reset();
    const std::size_t again = server.lines().size();
    loadArena(devcontent::kForestArenaArea);
    if (HasFatalFailure()) return;
    EXPECT_EQ(gets(devcontent::kForestArenaPath, again), 0u) << testing::PrintToString(requests(again));
    EXPECT_EQ(arena->getBackLayer()->getChildren().size(), static_cast<std::size_t>(devcontent::kForestBackPictures));
    EXPECT_EQ(arenaTextures(), 1u);

    // 4. A location without an archive builds at once: the default size, no pictures.
    arena->reset();
    const std::size_t built = arenaBus.count(BusEvent::kArenaBuilt);
    FightModel::getInstance()->setAreaId(3);
    arena->load(false);
    EXPECT_TRUE(arena->getPendingPath().empty());
    Model::getInstance()->flush();
    EXPECT_EQ(arenaBus.count(BusEvent::kArenaBuilt), built + 1);
    EXPECT_FLOAT_EQ(arena->getWidth(), 1060.f);
    EXPECT_FLOAT_EQ(arena->getHeight(), 374.f);
    EXPECT_TRUE(arena->getObjects().empty());
    EXPECT_TRUE(arena->getBackLayer()->getChildren().empty());
    EXPECT_EQ(arena->getFrontLayer()->getChildren().size(), 2u) << "the two pairs";

    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) {
        EXPECT_EQ(line.find(" error"), std::string::npos) << line;
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace arena_e2e
}  // namespace qm::test
