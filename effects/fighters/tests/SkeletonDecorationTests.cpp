// Decorations: the atlas entering the engine's caches, the binders' name rules, the tint kinds
// and the release of the atlas with the last decoration. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include "effects/fighters/SkeletonDecoration.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/fighters/tests/FighterTestSupport.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/tests/GLTestContext.h"
#include "tests/support/world/StaticStoreFixture.h"

using namespace qm::test;
using cocos2d::CCSpriteFrameCache;

namespace {

/// The GL context of the engine tests, used as a member by a fixture over the static store.
struct DecorationGL : GLTestContext {
    // GoogleTest declares TestBody pure virtual, so an empty one is needed before the context can
    // be created as a plain member. GoogleTest doesn't run such a member's SetUp and TearDown, so
    // they are made public here and the fixture calls them itself.
    void TestBody() override {}
    using GLTestContext::SetUp;
    using GLTestContext::TearDown;
};

// Decorations are created through request(), bound to a skeleton copy, and then checked through
// boundTo() against the sprite frames that frame() finds in the engine's cache.
class SkeletonDecorationTest : public StaticStoreFixture {
protected:
    void SetUp() override {
        StaticStoreFixture::SetUp();
        gl.SetUp();
    }
    void TearDown() override {
        // The manager is a singleton and outlives each test, so it may hold the last reference to
        // a decoration, as with held.tar in the purge test. Clearing it comes first because that
        // drops the atlas texture, which has to happen while the GL context still exists. The two
        // fixtures then go down in reverse order of SetUp.
        SkeletonDecorationManager::getInstance()->clear();
        gl.TearDown();
        StaticStoreFixture::TearDown();
    }

    /// A request over a writer-made atlas of 8 x 8 frames with the given names.
    static BodyPartRequest request(int kind, const std::string& url,
                                   const std::vector<std::string>& frameNames,
                                   std::vector<SkinPart> parts = {}, int lookId = 0) {
        BodyPartRequest r;
        r.kind = kind;
        r.url = url;
        r.parts = std::move(parts);
        r.lookId = lookId;
        // The atlas yields two independent inputs, the raw texture bytes and the parsed frame
        // list. A test can therefore empty or reset one of them and keep the other.
        const bodies::AtlasFiles files = bodies::atlasFiles(flatFrames(frameNames));
        r.texture = bodyData(files.texture);
        r.frames = parsedPlist(files.plist);
        return r;
    }
    static SkinPart part(const std::string& partName, const std::string& skinName, bool pair = false,
                         bool above = false) {
        SkinPart p;
        p.partName = partName;
        p.skinName = skinName;
        p.pair = pair;
        p.above = above;
        return p;
    }
    static std::shared_ptr<cocos2d::CCSpriteFrame> frame(const std::string& name) {
        // The lookup is by bare frame name across the whole cache, not per atlas, and gives null
        // for a name that isn't there. The release tests rely on that null.
        return CCSpriteFrameCache::getInstance()->getSpriteFrame(name);
    }
    /// The frames bound to the records of the named part.
    static std::vector<std::vector<std::pair<std::shared_ptr<cocos2d::CCSpriteFrame>, int>>> boundTo(
        Skeleton& skeleton, const std::string& partName) {
        std::vector<std::vector<std::pair<std::shared_ptr<cocos2d::CCSpriteFrame>, int>>> out;
        // The part must exist in the animation: findPartId answers -1 for an unknown name, and
        // at() would then throw.
        const auto id = skeleton.getAnimation()->findPartId(partName);
        // The outer index follows the part's own records, not the skeleton's frame numbers. With
        // parts handl, handr, foot and two records each, handr owns frames 2 and 3, which come
        // back as entries 0 and 1. An empty inner list means that nothing was bound to that
        // record; the int in each pair is the tint kind.
        for (int index : skeleton.getParts().at(id).frames) {
            const auto& list = skeleton.getFrame(index).spriteFrames;
            out.emplace_back(list.begin(), list.end());
        }
        return out;
    }
    DecorationGL gl;
};

using Bound = std::vector<std::pair<std::shared_ptr<cocos2d::CCSpriteFrame>, int>>;

}  // namespace

TEST_F(SkeletonDecorationTest, CreateEntersTheAtlasIntoTheEngineCaches) {
    auto decoration = SkeletonDecoration::create(
        request(SkeletonDecoration::kItemParts, "static/data/arena/items/boot.tar", {"boot_05.png"}));
    ASSERT_TRUE(decoration);
    EXPECT_TRUE(decoration->areFramesLoaded());
    ASSERT_TRUE(decoration->getTexture());
    // The cache key comes from the request's url: ".tar" gives way to a directory holding the
    // atlas, so boot.tar becomes boot/atlas.pvr.ccz.
    EXPECT_EQ(Image::getCachedTexture("static/data/arena/items/boot/atlas.pvr.ccz"),
              decoration->getTexture());
    ASSERT_TRUE(frame("boot_05.png"));
    EXPECT_EQ(frame("boot_05.png")->getTexture(), decoration->getTexture());
}

TEST_F(SkeletonDecorationTest, WithoutFramesOnlyAWeaponIsCreated) {
    for (int kind : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        BodyPartRequest r = request(kind, "static/data/arena/x" + std::to_string(kind) + ".tar", {"x.png"});
        // The frame list is present but empty here, not a null pointer.
        r.frames = std::make_shared<EventParams>();
        auto decoration = SkeletonDecoration::create(r);
        // Comparing the two conditions checks both directions: the weapon kind must give a
        // decoration and the other four kinds must give null.
        EXPECT_EQ(decoration != nullptr, kind == SkeletonDecoration::kWeapon);
    }
    BodyPartRequest noTexture = request(SkeletonDecoration::kLook, "static/data/arena/y.tar", {"y.png"});
    noTexture.texture.reset();
    EXPECT_EQ(SkeletonDecoration::create(noTexture), nullptr);

    // The weapon without frames binds nothing.
    bodies::BafDescription d = onePartPerTrack({"weapon1"}, {record(0, 12)});
    auto skeleton = copiedSkeleton(decodedAnimation(d));
    BodyPartRequest weapon = request(SkeletonDecoration::kWeapon, "static/data/arena/axe.tar",
                                     {"axe_weapon1_12.png"}, {part("weapon1", "axe")});
    weapon.frames = std::make_shared<EventParams>();
    auto decoration = SkeletonDecoration::create(weapon);
    ASSERT_TRUE(decoration);
    // A true result doesn't mean that an image was bound: the record stays empty and its centred
    // flag stays 0.
    EXPECT_TRUE(decoration->bindWeapon(*skeleton));
    EXPECT_TRUE(skeleton->getFrames()[0].spriteFrames.empty());
    EXPECT_EQ(skeleton->getFrames()[0].centred, 0);
}

TEST_F(SkeletonDecorationTest, ItemEntriesBindTheLeftRightAndPlainPartsByImageNumber) {
    // "glove_hand_I5.png" is the name image number 255 would make: it must never be bound.
    auto decoration = SkeletonDecoration::create(
        request(SkeletonDecoration::kLook, "static/data/arena/glove.tar",
                {"glove_hand_03.png", "glove_hand_I5.png"}, {part("hand", "glove")}));
    ASSERT_TRUE(decoration);
    // Each part gets both records, so entry 0 of boundTo() is the one with image 3 and entry 1 the
    // one with image 255.
    bodies::BafDescription d = onePartPerTrack({"handl", "handr", "foot"}, {record(0, 3), record(1, 255)});
    auto skeleton = copiedSkeleton(decodedAnimation(d));
    EXPECT_TRUE(decoration->bindItem(*skeleton));
    const Bound glove = {{frame("glove_hand_03.png"), 0}};
    for (const char* name : {"handl", "handr"}) {
        SCOPED_TRACE(name);
        const auto bound = boundTo(*skeleton, name);
        EXPECT_EQ(bound[0], glove);
        EXPECT_TRUE(bound[1].empty());  // image number 255
    }
    // The entry for "hand" reaches handl and handr but leaves an unrelated part alone.
    EXPECT_TRUE(boundTo(*skeleton, "foot")[0].empty());
}

TEST_F(SkeletonDecorationTest, PartEntriesUseTheAbovePartWhereTheAnimationHasIt) {
    auto decoration = SkeletonDecoration::create(
        request(SkeletonDecoration::kItemParts, "static/data/arena/boot.tar",
                {"boots_boot_05.png", "boots_boot_I5.png"}, {part("boot", "boots_boot", true, true)}));
    ASSERT_TRUE(decoration);
    bodies::BafDescription d = onePartPerTrack({"a_bootl", "bootl", "bootr"}, {record(0, 5), record(1, 255)});
    auto skeleton = copiedSkeleton(decodedAnimation(d));
    EXPECT_TRUE(decoration->bindParts(*skeleton));
    const Bound boot = {{frame("boots_boot_05.png"), 0}};
    // The choice is made per side. The left has a_bootl, which takes the image in place of bootl;
    // the right has no a_bootr, so bootr itself is bound.
    EXPECT_EQ(boundTo(*skeleton, "a_bootl")[0], boot);
    EXPECT_EQ(boundTo(*skeleton, "bootr")[0], boot);
    EXPECT_TRUE(boundTo(*skeleton, "bootl")[0].empty());
    EXPECT_TRUE(boundTo(*skeleton, "a_bootl")[1].empty());
}

TEST_F(SkeletonDecorationTest, WeaponRunsStopAtTheFirstMissingNumber) {
    auto decoration = SkeletonDecoration::create(
        request(SkeletonDecoration::kWeapon, "static/data/arena/axe.tar",
                {"axe_weapon1_12.png", "axe_weapon1_I5.png"}, {part("weapon1", "axe")}));
    ASSERT_TRUE(decoration);
    bodies::BafDescription d =
        onePartPerTrack({"weapon1", "weapon1_0", "weapon1_1", "weapon1_3"}, {record(0, 12), record(1, 255)});
    auto skeleton = copiedSkeleton(decodedAnimation(d));
    EXPECT_TRUE(decoration->bindWeapon(*skeleton));
    const Bound axe = {{frame("axe_weapon1_12.png"), 0}};
    for (const char* name : {"weapon1", "weapon1_0", "weapon1_1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(boundTo(*skeleton, name)[0], axe);
        EXPECT_TRUE(boundTo(*skeleton, name)[1].empty());
    }
    EXPECT_TRUE(boundTo(*skeleton, "weapon1_3")[0].empty());
    const auto id = skeleton->getAnimation()->findPartId("weapon1_3");
    EXPECT_EQ(skeleton->getFrame(skeleton->getParts().at(id).frames[0]).centred, 0);
    const auto first = skeleton->getAnimation()->findPartId("weapon1");
    // The centred flag is set per record, together with a bound image. Record 0 of weapon1 has
    // image 12 and gets 1, while record 1 with number 255 stays at 0.
    EXPECT_EQ(skeleton->getFrame(skeleton->getParts().at(first).frames[0]).centred, 1);
    EXPECT_EQ(skeleton->getFrame(skeleton->getParts().at(first).frames[1]).centred, 0);
}

TEST_F(SkeletonDecorationTest, FemaleSkeletonsTryTheFemaleWeaponImageFirst) {
    auto decoration = SkeletonDecoration::create(request(
        SkeletonDecoration::kWeapon, "static/data/arena/axe.tar",
        {"axe_weapon1_12.png", "axe_fweapon1_12.png", "axe_weapon1_07.png"}, {part("weapon1", "axe")}));
    ASSERT_TRUE(decoration);
    bodies::BafDescription d = onePartPerTrack({"weapon1"}, {record(0, 12), record(1, 7)});
    struct Case {
        int female;
        const char* first;
    };
    for (const Case& c : {Case{1, "axe_fweapon1_12.png"}, Case{0, "axe_weapon1_12.png"}}) {
        SCOPED_TRACE(c.female);
        // A fresh copy per case keeps the frames bound in the first round out of the second; the
        // decoration itself is shared by both.
        auto skeleton = copiedSkeleton(decodedAnimation(d), c.female);
        decoration->bindWeapon(*skeleton);
        const auto bound = boundTo(*skeleton, "weapon1");
        EXPECT_EQ(bound[0], (Bound{{frame(c.first), 0}}));
        EXPECT_EQ(bound[1], (Bound{{frame("axe_weapon1_07.png"), 0}}));  // no female image: the male one
        EXPECT_EQ(skeleton->getFrames()[0].centred, 1);
    }
}

TEST_F(SkeletonDecorationTest, TheBodyBindsImagesOfTheImageTableButNotNegativeIds) {
    auto decoration = SkeletonDecoration::create(request(
        SkeletonDecoration::kBody, "static/data/arena/male_default_body.tar", {"torso.png", "ghost.png"}));
    ASSERT_TRUE(decoration);
    bodies::BafDescription d =
        onePartPerTrack({"torso"}, {record(0, 0, 4), record(1, 0, -1), record(2, 0, 9)});
    // Id -1 is in the image table and ghost.png is in the atlas, so nothing but the check for a
    // negative id can leave record 1 empty. Id 9 fails for the other reason, having no table
    // entry.
    d.imageNames = {{4, "torso.png"}, {-1, "ghost.png"}};
    auto skeleton = copiedSkeleton(decodedAnimation(d));
    EXPECT_TRUE(decoration->bindBody(*skeleton));
    const auto bound = boundTo(*skeleton, "torso");
    EXPECT_EQ(bound[0], (Bound{{frame("torso.png"), 0}}));
    EXPECT_TRUE(bound[1].empty());  // negative bodyImage
    EXPECT_TRUE(bound[2].empty());  // not in the image table
    // The part counts as bound even though two of its three records received no image.
    EXPECT_TRUE(skeleton->getParts().begin()->second.bound);
}

TEST_F(SkeletonDecorationTest, TintKindsFollowTheLookAndItsGroup) {
    AmfLongMap<LookGroup> groups;
    auto group = [&groups](int id, bool painted, bool tinted) {
        groups[id].m_fields.setInt(0, id);
        groups[id].m_fields[5] = painted;
        groups[id].m_fields[6] = tinted;
    };
    // Group 1 is both painted and tinted, which shows the precedence: look 11 as kind 2 gets tint
    // 2, not 1.
    group(1, true, true);
    group(2, false, true);
    group(3, false, false);
    store(&World::setLookGroups, std::move(groups));
    AmfLongMap<Look> looks;
    auto look = [&looks](int id, int groupId, bool skin) {
        looks[id].m_fields.setInt(0, id);
        looks[id].m_fields.setInt(4, groupId);
        looks[id].m_fields[8] = skin;
    };
    look(10, 1, true);
    look(11, 1, false);
    look(12, 2, false);
    look(13, 3, false);
    look(14, 404, false);  // its group is missing
    // The stores must be filled before the decorations are created, because the looks and groups
    // decide the tint kind.
    store(&World::setLooks, std::move(looks));
    struct Case {
        int kind, lookId, tint;
    };
    // Each row is kind, look id and expected tint. Look 11 shows that the kind matters: as kind 1
    // its false "skin" gives 0, as kind 2 its painted group gives 2. Look 10 is in the same
    // painted group, yet its true "skin" makes kind 2 give 0.
    const Case cases[] = {
        {1, 10, 1}, {1, 11, 0}, {1, 99, 0},              // skin looks: by "skin"; a missing look
        {2, 11, 2}, {2, 12, 1}, {2, 13, 0}, {2, 14, 0},  // painted, tinted, neither, no group
        {2, 10, 0}, {2, 99, 0},                          // kind 2 with "skin" true; missing look
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " look " << c.lookId);
        BodyPartRequest r = request(c.kind, "static/data/arena/look.tar", {"hair_head_00.png"},
                                    {part("head", "hair")}, c.lookId);
        auto decoration = SkeletonDecoration::create(r);
        ASSERT_TRUE(decoration);
        EXPECT_EQ(decoration->tintKind(), c.tint);
        auto skeleton = copiedSkeleton(decodedAnimation(onePartPerTrack({"head"}, {record(0, 0)})));
        decoration->bindItem(*skeleton);
        // The tint kind travels with each bound frame. Image number 0 is a valid one and is padded
        // to "00".
        EXPECT_EQ(boundTo(*skeleton, "head")[0], (Bound{{frame("hair_head_00.png"), c.tint}}));
    }
}

TEST_F(SkeletonDecorationTest, TheAtlasGoesWithTheLastDecorationThatUsesIt) {
    auto cache = SkeletonDecorationManager::getInstance();
    const std::string key = "static/data/arena/cloak/atlas.pvr.ccz";
    auto first = SkeletonDecoration::create(
        request(3, "static/data/arena/cloak.tar", {"cloak_00.png", "cloak_01.png"}));
    auto second = SkeletonDecoration::create(
        request(3, "static/data/arena/cloak.tar", {"cloak_00.png", "cloak_01.png"}));
    ASSERT_TRUE(first && second);
    // Two decorations from the same url share one cached texture instead of each having its own.
    EXPECT_EQ(first->getTexture(), second->getTexture());
    cache->add("static/data/arena/cloak.tar", first);
    // The local reference has to go first; otherwise the decoration would still be in use and the
    // purge would keep it.
    first.reset();
    cache->purgeUnused();  // only the cache held it
    EXPECT_EQ(cache->find("static/data/arena/cloak.tar"), nullptr);
    // The purge destroyed the first decoration, but the second still uses the atlas, so the
    // texture and both sprite frames must survive until it is reset too.
    EXPECT_TRUE(Image::getCachedTexture(key));
    EXPECT_TRUE(frame("cloak_00.png"));
    EXPECT_TRUE(frame("cloak_01.png"));
    second.reset();
    EXPECT_FALSE(Image::getCachedTexture(key));
    EXPECT_FALSE(frame("cloak_00.png"));
    EXPECT_FALSE(frame("cloak_01.png"));
}

TEST_F(SkeletonDecorationTest, PurgeKeepsADecorationASkeletonHolds) {
    auto cache = SkeletonDecorationManager::getInstance();
    auto held = SkeletonDecoration::create(request(3, "static/data/arena/held.tar", {"held_00.png"}));
    cache->add("static/data/arena/held.tar", held);
    // The decoration is passed as a temporary, which leaves the cache as its sole owner and makes
    // it a candidate for the purge.
    cache->add("static/data/arena/loose.tar",
               SkeletonDecoration::create(request(3, "static/data/arena/loose.tar", {"loose_00.png"})));
    auto skeleton = Skeleton::create();
    skeleton->addDecoration(held);
    // After this reset the cache and the skeleton are the two remaining owners, and the skeleton's
    // share is what keeps the entry through the purge.
    held.reset();
    cache->purgeUnused();
    EXPECT_TRUE(cache->find("static/data/arena/held.tar"));
    EXPECT_EQ(cache->find("static/data/arena/loose.tar"), nullptr);
    // Purging the entry destroyed its last owner, so its sprite frame has left the engine's cache
    // as well, while the held atlas is untouched.
    EXPECT_FALSE(frame("loose_00.png"));
    EXPECT_TRUE(frame("held_00.png"));
}
