// The duels drawn: two pairs of writer-made bodies read back from a render texture, the left
// fighter's parts at their places, the right one mirrored, and a floating number over the right
// fighter after a hit. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <array>

#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/director/CCGLView.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight/scene/tests/SceneTestSupport.h"
#include "tests/support/TestAtlas.h"

using namespace qm::test;

namespace {

constexpr int kPixelBot = 16;
constexpr const char* kPixelBody = "fighters/pixel.tar";
constexpr int kWidth = 800;
constexpr int kHeight = 600;
const std::array<int, 3> kRed = {220, 30, 30};
const std::array<int, 3> kBlue = {30, 30, 220};

/// "idle" and "attack_1" of two parts 16 x 40: red left of the feet (x -20 .. -4), blue right of
/// them (x 4 .. 20), both 40 to 80 above the feet.
bodies::Bytes pixelFigure() {
    bodies::BafDescription d;
    d.partNames = {{"red", 0}, {"blue", 1}};
    d.imageNames = {{0, "red.png"}, {1, "blue.png"}};
    std::int16_t id = 0;
    for (const auto& [name, steps] : {std::pair<const char*, int>{"idle", 3}, {"attack_1", 14}}) {
        ++id;
        d.actionNames.emplace_back(name, id);
        bodies::BafAction action;
        action.id = id;
        for (std::int16_t part = 0; part < 2; ++part) {
            std::vector<bodies::BafRecord> records = sceneSteps(steps);
            for (auto& r : records) {
                r.x = part == 0 ? -20.f : 4.f;
                r.y = 80.f;
                r.bodyImage = part;
            }
            action.tracks.push_back({part, records});
        }
        d.actions.push_back(action);
    }
    const bodies::AtlasFiles skin = bodies::atlasFiles(
        {{"red.png", 16, 40, {220, 30, 30}, {220, 30, 30}}, {"blue.png", 16, 40, {30, 30, 220}, {30, 30, 220}}});
    return bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                 {"skin.pvr.ccz", skin.texture},
                                 {"skin.pvr.plist", bodies::Bytes(skin.plist.begin(), skin.plist.end())}});
}

class ScenePixelTest : public SceneFixture {
protected:
    /// Render textures take the window's projection and size, as in the client.
    void SetUp() override {
        SceneFixture::SetUp();
        auto director = cocos2d::CCDirector::getInstance();
        cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
        view->setFrameSize(cocos2d::CCSize(kWidth, kHeight));
        director->setOpenGLView(view);
        director->setWinSize(cocos2d::CCSize(kWidth, kHeight));
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, kWidth, 0, kHeight, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
    }
    void TearDown() override {
        cocos2d::CCDirector::getInstance()->setOpenGLView(nullptr);
        SceneFixture::TearDown();
    }
    static std::array<int, 3> pixel(const cocos2d::CCImage& image, float x, float glY) {
        const int y = image.getHeight() - 1 - static_cast<int>(glY);
        const unsigned char* p =
            image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + static_cast<int>(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    static bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance = 6) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }
    std::shared_ptr<cocos2d::CCImage> draw(cocos2d::CCNode& root) {
        auto target = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        if (!target) return nullptr;
        target->beginWithClear(0.f, 0.f, 0.f, 1.f);
        root.visit();
        target->end();
        auto image = std::make_shared<cocos2d::CCImage>();
        return target->readToImage(image, 0, 0, 0, 0) ? image : nullptr;
    }
};

}  // namespace

TEST_F(ScenePixelTest, TwoDuelsStandMirroredAndANumberRisesOverTheRightFighter) {
    loadTestAtlas();
    AmfLongMap<BotTpl> bots;
    bots[kPixelBot] = BotTpl(FightStateBuilder::object({{"id", kPixelBot}, {"fightSwfMobile", kPixelBody}}));
    store(&World::setBotTpls, std::move(bots));
    auto screen = std::make_shared<GUIFightWidgets>();
    Pairs pairs(screen);
    auto root = cocos2d::CCNode::create();
    roots.push_back(root);
    pairs.getFirstPair()->setPosition(cocos2d::CCPoint(400.f, 100.f));
    pairs.getSecondPair()->setPosition(cocos2d::CCPoint(400.f, 400.f));
    root->addChild(pairs.getFirstPair());
    root->addChild(pairs.getSecondPair());
    const std::shared_ptr<Char> nodes[] = {pairs.getFirstPair()->getLeft(), pairs.getFirstPair()->getRight(),
                                           pairs.getSecondPair()->getLeft(), pairs.getSecondPair()->getRight()};
    int persId = 400;
    for (const auto& node : nodes) {
        addBot(++persId, kPixelBot);
        node->load(persId);
    }
    serve(kPixelBody, pixelFigure());
    ASSERT_TRUE(frameUntil([&] {
        for (const auto& node : nodes)
            if (node->getModel()->getMode() != ModelMc::kModeMain) return false;
        return true;
    }));
    frames(0.2f);

    auto image = draw(*root);
    ASSERT_TRUE(image);
    // The player's duel: feet at (250, 100) and (550, 100); parts 40 to 80 above them.
    EXPECT_TRUE(near(pixel(*image, 250 - 12, 160), kRed));
    EXPECT_TRUE(near(pixel(*image, 250 + 12, 160), kBlue));
    EXPECT_TRUE(near(pixel(*image, 550 + 12, 160), kRed));  // mirrored
    EXPECT_TRUE(near(pixel(*image, 550 - 12, 160), kBlue));
    EXPECT_TRUE(near(pixel(*image, 250, 160), {0, 0, 0}));  // between the parts
    // The observed duel at scale 0.7: feet at (400 -+ 105, 400), parts 28 to 56 above them.
    EXPECT_TRUE(near(pixel(*image, 295 - 8, 442), kRed));
    EXPECT_TRUE(near(pixel(*image, 505 + 8, 442), kRed));

    core::Amf hit = hitOf({{"hp", -25}, {"evt", "damage"}, {"targetId", 402}});
    pairs.getFirstPair()->getRight()->showHit(hit);
    frames(0.3f);
    image = draw(*root);
    ASSERT_TRUE(image);
    // White images faded in by their opacity: grey over the black ground.
    auto whiteish = [](const std::array<int, 3>& c) {
        return c[0] > 100 && std::abs(c[0] - c[1]) < 8 && std::abs(c[1] - c[2]) < 8;
    };
    int white = 0;
    for (int y = 290; y < 400; ++y)
        for (int x = 420; x < 700; ++x) white += whiteish(pixel(*image, x, y)) ? 1 : 0;
    EXPECT_GT(white, 100);  // the ink of the minus and the two digits' glyphs, 200 and more above the feet
    int whiteOverLeft = 0;
    for (int y = 290; y < 400; ++y)
        for (int x = 100; x < 380; ++x) whiteOverLeft += whiteish(pixel(*image, x, y)) ? 1 : 0;
    EXPECT_EQ(whiteOverLeft, 0);
}
