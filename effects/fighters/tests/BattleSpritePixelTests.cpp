// A character assembled from the generated world's skeleton file and default body, with a painted
// hair look, plays "attack_1" into a render texture: the part colours are read back at their
// places and the hair carries the hair colour. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "base/PlatformFiles.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/tests/BodyTestSupport.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"

using namespace qm::test;
namespace dc = qm::devcontent;

namespace {

// Opened as binary so no byte is translated. A path that cannot be opened gives an empty result,
// not an error, and the failure then shows when the body does not become ready.
bodies::Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bodies::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The generated world's fighter tables, and a painted hair look group (6) with look 5.
class GeneratedBodyTest : public BodyFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since the view, the director and the world
        // tables below build on it.
        BodyFixture::SetUp();
        auto director = cocos2d::CCDirector::getInstance();
        cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
        // View and director get the same size as the GL surface, so one point is one pixel and the
        // places read back later need no scaling.
        view->setFrameSize(cocos2d::CCSize(BodyGL::kWidth, BodyGL::kHeight));
        director->setOpenGLView(view);
        director->setWinSize(cocos2d::CCSize(BodyGL::kWidth, BodyGL::kHeight));
        director->setOrientation(0);
        director->setProjection(0);
        // The names and masks come from the content generator's constants, so these tables agree
        // with the files it wrote.
        AmfMap<AmfMap<int>> enums;
        enums["gender"]["male"] = dc::kMale;
        enums["gender"]["female"] = dc::kFemale;
        enums["slotMask"]["body"] = dc::kSlotBody;
        enums["slotMask"]["head"] = dc::kSlotHead;
        enums["partMask"]["body"] = dc::kPartBody;
        enums["partMask"]["head"] = dc::kPartHead;
        store(&World::setEnum, std::move(enums));
        AmfLongMap<Slot> slots;
        // Slot 2 covers the body part and slot 3 the head part. The hair look has its picture on
        // the head.
        slots[2].setMask(dc::kSlotBody);
        slots[2].setParts(dc::kPartBody);
        slots[3].setMask(dc::kSlotHead);
        slots[3].setParts(dc::kPartHead);
        store(&World::setSlots, std::move(slots));
        AmfLongMap<SkeletonTpl> skeletons;
        skeletons[1].m_fields[0] = dc::kMale;
        skeletons[1].m_fields[1] = 0;
        skeletons[1].m_fields[2] = std::string(dc::skeletonFilePath(dc::kMale));
        store(&World::setSkeletons, std::move(skeletons));
        AmfLongMap<LookGroup> groups;
        groups[6].m_fields[0] = 6;
        // Marks the group as one that takes the hair colour. The colour test below relies on it.
        groups[6].m_fields[5] = true;  // "painted"
        store(&World::setLookGroups, std::move(groups));
        AmfLongMap<Look> looks;
        // Look 5 belongs to group 6, and its path is the one served as the hair archive later.
        looks[5] = look(5, "looks/hair_short.tar", 6);
        store(&World::setLooks, std::move(looks));
    }

    // glY counts from the bottom and the image's rows from the top. In an image 640 high, glY 136
    // is row 503. The fourth byte of the pixel, alpha, is left out.
    static std::array<int, 3> pixel(const cocos2d::CCImage& image, int x, int glY) {
        const int y = image.getHeight() - 1 - glY;
        const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Allows 3 levels either way per channel for rounding in blending, so a wanted 0x30 (48)
    // accepts 45 to 51.
    static void expectNear(const std::array<int, 3>& got, const std::array<int, 3>& want, const char* what) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << what << " channel " << i;
    }
};

}  // namespace

TEST_F(GeneratedBodyTest, AttackOnePaintsTheBodyTheSkinAndTheTintedHairAtTheirPlaces) {
    auto target = cocos2d::CCRenderTexture::create("", 1152, 640, false);
    ASSERT_TRUE(target);
    UserLooks looks;
    core::Amf source(core::AmfKind::Array);
    // Splits into red 0x30, green 0x70 and blue 0xC0, the values expected at the hair below.
    source["hairColor"] = 0x3070C0;
    looks.setSource(source);
    // The ids and the records are both given. The record is a copy of the one stored in the world
    // by SetUp.
    looks.setLookIds({5});
    looks.setLookRecords({*World::getInstance()->getLook(5)});

    auto sprite = BattleSprite::create();
    // Without an offset the figure stands at its plain origin, from which the pixel places are
    // counted.
    sprite->setDrawOffset(0, 0);
    // The answer 2 means files are still to be read, so they are served after the call.
    ASSERT_EQ(sprite->setCharacter(dc::kMale, looks, {}, "", target), 2);
    const std::string bin = Platform::getExecutableFolder() + "/";
    // Served under the path the client asks for, but read from the folder the development server
    // delivers from.
    serve(dc::skeletonFilePath(dc::kMale),
          readFile(bin + "devserver/content/" + dc::skeletonFilePath(dc::kMale)));
    serve(dc::defaultBodyPath(dc::kMale), readFile(bin + dc::defaultBodyPath(dc::kMale)));
    // The hair is plain white, so multiplying it by the hair colour gives exactly that colour. The
    // frame name includes the part, "head".
    const bodies::AtlasFiles hair =
        bodies::atlasFiles({{"hair_short_head_01.png", 24, 12, {255, 255, 255}, {255, 255, 255}}});
    serve("looks/hair_short.tar",
          bodies::ustarArchive({{"atlas.pvr.ccz", hair.texture},
                                {"atlas.pvr.plist", bodies::Bytes(hair.plist.begin(), hair.plist.end())}}));
    // Waits for the end of loading, not for success, so a failed body is reported by the next line
    // and not as a timeout.
    ASSERT_TRUE(runUntil([&] { return sprite->getState() != BattleSprite::kLoading; }));
    ASSERT_EQ(sprite->getState(), BattleSprite::kReady);
    ASSERT_TRUE(sprite->playAction("attack_1", 0, 0));

    auto image = std::make_shared<cocos2d::CCImage>();
    // No update is needed in between: playAction has already drawn the first step into the target.
    ASSERT_TRUE(target->readToImage(image, 0, 0, 0, 0));
    // The figure's origin is at (576, 64): the body spans y 48..96 above it, the face 96..120
    // with the hair over its upper half.
    const auto body = dc::kMaleBodyColour;
    const auto skin = dc::kSkinColour;
    // Height 72 is the middle of the body's 48 to 96. Height 102 lies on the face below the hair,
    // and 115 within the hair's 108 to 120.
    expectNear(pixel(*image, 576, 64 + 72), {body.r, body.g, body.b}, "body");
    expectNear(pixel(*image, 576, 64 + 102), {skin.r, skin.g, skin.b}, "face");
    expectNear(pixel(*image, 576, 64 + 115), {0x30, 0x70, 0xC0}, "hair");
    // 36 pixels left of the centre nothing is drawn, so the target's grey background must be
    // unchanged.
    expectNear(pixel(*image, 540, 64 + 72), {128, 128, 128}, "beside the body");
}

// The served skeleton file, as the client reads it, holds every fight action with its step count
// and the frame flags the fight scene times its blows by.
TEST_F(GeneratedBodyTest, TheServedSkeletonHoldsTheFightActionsWithTheirFlags) {
    auto target = cocos2d::CCRenderTexture::create("", 1152, 640, false);
    ASSERT_TRUE(target);
    auto sprite = BattleSprite::create();
    // With no looks and no items the body needs two files, the skeleton and the default body.
    ASSERT_EQ(sprite->setCharacter(dc::kMale, UserLooks(), {}, "", target), 2);
    const std::string bin = Platform::getExecutableFolder() + "/";
    serve(dc::skeletonFilePath(dc::kMale),
          readFile(bin + "devserver/content/" + dc::skeletonFilePath(dc::kMale)));
    serve(dc::defaultBodyPath(dc::kMale), readFile(bin + dc::defaultBodyPath(dc::kMale)));
    ASSERT_TRUE(runUntil([&] { return sprite->getState() != BattleSprite::kLoading; }));
    ASSERT_EQ(sprite->getState(), BattleSprite::kReady);

    for (const dc::FighterActionFacts& facts : dc::fighterActions()) {
        SCOPED_TRACE(facts.name);
        const SkeletonAnimation::StepMap* steps = sprite->findAction(facts.name);
        // Stops here when the action is missing, because the next line follows the pointer.
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(static_cast<int>(steps->size()), facts.steps);
        // A negative step in the facts means the action has no such flag, so there is nothing to
        // look for.
        if (facts.flagStep >= 0) EXPECT_EQ(sprite->findStepWithFlags(facts.flags, facts.name), facts.flagStep);
        if (facts.secondFlagStep >= 0)
            EXPECT_EQ(sprite->findStepWithFlags(facts.secondFlags, facts.name), facts.secondFlagStep);
        // No other step carries a flag.
        int first = -1;
        // Takes the lower of the listed steps: 5 and 3 give 3, 4 and -1 give 4. With none listed
        // it stays -1, which is also the answer of the search when nothing matches.
        for (int step : {facts.flagStep, facts.secondFlagStep})
            if (step >= 0 && (first < 0 || step < first)) first = step;
        // The mask 0xFF accepts any flag bit, so a flagged step before the first listed one would
        // be found here.
        EXPECT_EQ(sprite->findStepWithFlags(0xFF, facts.name), first);
    }
}
