// The body-file manager: one read per path, the caches, the path choice of characters and
// dragonforms, the part lists, the arrivals of body files and of their halves, and the failures
// that end every wait. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include "effects/fighters/Skeleton.h"
#include "effects/fighters/SkeletonDecoration.h"
#include "effects/fighters/tests/BodyTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "user/UserLooks.h"

using namespace qm::test;
using namespace FighterBodyFields;

namespace {

// Drives the body-file manager through its public requests and checks the reads, requests and
// waiting entries it leaves behind. Requests go to a recording reader, so nothing arrives until a
// test calls serve(), which posts the file's bytes and flushes the bus. The animation is ready
// after that flush, while the skin's halves pass through the background worker, so tests pump
// runUntil() or drainTasks() before they look at the outcome. The manager and its caches are
// singletons shared by the whole process; the fixture's TearDown clears them, and tests that loop
// over cases clear the manager themselves.
class BinaryBattleManagerTest : public BodyFixture {
protected:
    // The singleton itself, not a fresh object: what one request leaves in it is seen by the next
    // one in the same test.
    std::shared_ptr<BinaryBattleManager> manager = BinaryBattleManager::getInstance();

    /// The 292 posts for the skeleton: "success" values in order.
    static std::vector<bool> outcomes(const BusRecorder& recorder, const Skeleton& skeleton) {
        std::vector<bool> out;
        // The recorder holds the posts of every skeleton, so they are filtered by "skid". An empty
        // result means no post yet, while {false, false} means two separate failures.
        for (const auto& p : recorder.of(BusEvent::kSkeletonReady))
            if (boost::any_cast<int>(p.at("skid")) == skeleton.getId())
                out.push_back(boost::any_cast<bool>(p.at("success")));
        return out;
    }

    /// The parts of the stored request as "partName/skinName".
    std::vector<std::string> partsOf(const std::string& url) const {
        std::vector<std::string> out;
        const auto it = manager->getRequests().find(url);
        // A marker instead of an empty list, because a stored request may have no parts and the
        // two cases must not look alike.
        if (it == manager->getRequests().end()) return {"<no request>"};
        for (const SkinPart& p : it->second.parts) out.push_back(p.partName + "/" + p.skinName);
        return out;
    }
    int kindOf(const std::string& url) const {
        const auto it = manager->getRequests().find(url);
        // -1 stands for no stored request, so a comparison with an expected kind fails instead of
        // throwing.
        return it == manager->getRequests().end() ? -1 : it->second.kind;
    }
};

const std::string kDefaultMale = "static/data/arena/male_default_body.tar";
const std::string kDefaultFemale = "static/data/arena/female_default_body.tar";
// The fixture's skeleton row for gender 1 and weapon type 0; the type-3 row would give
// "fighters/skeleton_1_3.tar".
const std::string kMaleSkeleton = "fighters/skeleton_1_0.tar";

}  // namespace

TEST_F(BinaryBattleManagerTest, TwoSkeletonsOfOneNamedBodyShareOneReadAndBothStart) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto a = Skeleton::create();
    auto b = Skeleton::create();
    const std::string url = "fighters/dragon.tar";
    // False means the skeleton still has to wait for a file; true means there is nothing left to
    // wait for, which covers success and failure alike.
    EXPECT_FALSE(manager->requestNamedBody(a, url));
    EXPECT_FALSE(manager->requestNamedBody(b, url));
    EXPECT_EQ(reads, std::vector<std::string>{url});
    ASSERT_EQ(manager->getPending().size(), 2u);
    // One entry per skeleton, with the path in it twice although the file is read once: the same
    // file has to deliver both the animation and the skin.
    EXPECT_EQ(manager->getPending()[0].names, (std::list<std::string>{url, url}));

    serve(url, skeletonFile());
    // Both must hold the same animation. Two skeletons without one would also compare equal, so
    // the next check rules that out.
    EXPECT_EQ(a->getAnimation(), b->getAnimation());
    ASSERT_TRUE(a->getAnimation());
    // The skin is made on the background worker, so the ready events need several frames and not
    // just the flush inside serve().
    ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) == 2; }));
    EXPECT_EQ(outcomes(recorder, *a), std::vector<bool>{true});
    EXPECT_EQ(outcomes(recorder, *b), std::vector<bool>{true});
    ASSERT_EQ(a->getDecorations().size(), 1u);
    // The skin is made once and shared, just like the animation.
    EXPECT_EQ(a->getDecorations().front(), b->getDecorations().front());
    EXPECT_TRUE(manager->getPending().empty());
    EXPECT_TRUE(manager->getRequests().empty());
    EXPECT_EQ(reads.size(), 1u);

    // Both caches hold it now: no read, the call answers true and the skeleton starts at once.
    auto c = Skeleton::create();
    EXPECT_TRUE(manager->requestNamedBody(c, url));
    // The animation and skin are already attached, but the skeleton reaches this state without a
    // served file or a pumped frame.
    EXPECT_EQ(c->getState(), Skeleton::kWaitingForAnimation);
    EXPECT_EQ(c->getDecorations().size(), 1u);
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(manager->getPending().empty());
}

TEST_F(BinaryBattleManagerTest, ASkeletonAskingWhileTheSkinIsMadeWaitsForIt) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    const std::string url = "fighters/wolf.tar";
    auto first = Skeleton::create();
    manager->requestNamedBody(first, url);
    serve(url, skeletonFile());  // the animation is cached; the skin's halves are on the worker
    auto second = Skeleton::create();
    // Half a hit: the animation comes from the cache at once, but the answer is still false
    // because the skin is not finished.
    EXPECT_FALSE(manager->requestNamedBody(second, url));
    EXPECT_EQ(second->getAnimation(), first->getAnimation());
    // The file has already arrived, yet its request is still open, so the second skeleton joins
    // that wait instead of causing another read.
    EXPECT_EQ(reads.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) == 2; }));
    EXPECT_EQ(outcomes(recorder, *second), std::vector<bool>{true});
    EXPECT_EQ(second->getDecorations().size(), 1u);
}

TEST_F(BinaryBattleManagerTest, ACharacterWithoutABodyItemGetsTheDefaultBodyOfItsGenderAsTheBodySlot) {
    auto skeleton = Skeleton::create();
    EXPECT_FALSE(manager->requestCharacterBody(skeleton, tw::kMale, UserLooks(), {}, ""));
    // The order counts here: the skeleton file is asked for before the part files.
    EXPECT_EQ(reads, (std::vector<std::string>{kMaleSkeleton, kDefaultMale}));
    EXPECT_EQ(kindOf(kDefaultMale), SkeletonDecoration::kItemParts);
    // The file stem "male_default_body", then "_" and the part name "body", which the body slot 8
    // yields through its part bit 1.
    EXPECT_EQ(partsOf(kDefaultMale), std::vector<std::string>{"body/male_default_body_body"});
    EXPECT_EQ(skeleton->getFemale(), 0);
    EXPECT_EQ(kindOf(kMaleSkeleton), SkeletonDecoration::kBody);

    auto female = Skeleton::create();
    manager->requestCharacterBody(female, tw::kFemale, UserLooks(), {}, "");
    // Counted by path, since reads still holds the two male paths from above.
    EXPECT_EQ(readsOf(kDefaultFemale), 1u);
    EXPECT_EQ(readsOf("fighters/skeleton_2_0.tar"), 1u);
    EXPECT_EQ(female->getFemale(), 1);
}

TEST_F(BinaryBattleManagerTest, TheItemPathFollowsGenderAndTheFieldsThatAreSet) {
    // Item 1 has all four paths, item 2 lacks the mobile ones, item 3 has an empty mobile path,
    // and item 4 has no path at all but does carry a weapon type.
    storeItems({{1,
                 {{kPack, std::string("p/pack.tar")},
                  {kFPack, std::string("p/fpack.tar")},
                  {kPackMobile, std::string("p/mobile.tar")},
                  {kFPackMobile, std::string("p/fmobile.tar")}}},
                {2, {{kPack, std::string("p/pack.tar")}, {kFPack, std::string("p/fpack.tar")}}},
                {3,
                 {{kPack, std::string("p/pack.tar")},
                  {kFPack, std::string("p/fpack.tar")},
                  {kPackMobile, std::string("")}}},
                {4, {{kWeaponType, 3}, {kHelmHair, false}}}});
    struct Case {
        int gender;
        int item;
        const char* path;
    };
    // A mobile path wins over a plain one, and the female field wins for a female. Item 3 shows
    // that an empty string counts as not set: the male falls back from "" to "p/pack.tar".
    const Case cases[] = {{tw::kFemale, 1, "p/fmobile.tar"},
                          {tw::kMale, 1, "p/mobile.tar"},
                          {tw::kFemale, 2, "p/fpack.tar"},
                          {tw::kMale, 3, "p/pack.tar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        reads.clear();
        // Drops the requests of the previous case. A path that is still awaited is not read twice,
        // so leftovers could hide a read.
        manager->clear();
        manager->requestCharacterBody(Skeleton::create(), c.gender, UserLooks(), {{c.item, tw::kLegsSlot}},
                                      "");
        // The legs slot is not a body, so the skeleton and the default body are read as well;
        // hence the count for one path rather than the whole list.
        EXPECT_EQ(readsOf(c.path), 1u);
        EXPECT_EQ(kindOf(c.path), SkeletonDecoration::kItemParts);
    }
    // An item without any path counts as nothing: not a body (the default body comes), not a
    // head (hair stays), no weapon type (the type-0 skeleton row).
    reads.clear();
    manager->clear();
    // Weapon type 3 has a male row in the test world, so if item 4 counted,
    // "fighters/skeleton_1_3.tar" would be read here.
    manager->requestCharacterBody(Skeleton::create(), tw::kMale, UserLooks(), {{4, tw::kBodySlot}}, "");
    EXPECT_EQ(reads, (std::vector<std::string>{kMaleSkeleton, kDefaultMale}));
}

TEST_F(BinaryBattleManagerTest, PartListsOfSlotsLooksAndWeapons) {
    // A slot's parts carry the "parts" flags and the stem + "_" + part name.
    EXPECT_EQ(manager->makeCharacterPartRequest("boots", tw::kLegsSlot, 3, 0).parts.size(), 1u);
    const SkinPart leg = manager->makeCharacterPartRequest("boots", tw::kLegsSlot, 3, 0).parts[0];
    EXPECT_EQ(leg.partName, "leg");
    EXPECT_EQ(leg.skinName, "boots_leg");
    // The flags come from the fixture's "leg" part row, which sets pair and above and leaves
    // replacement alone.
    EXPECT_TRUE(leg.pair && leg.above && !leg.replacement);
    // A slot value that matches no slot gives an empty part list, not an error.
    EXPECT_TRUE(manager->makeCharacterPartRequest("x", 12345, 3, 0).parts.empty());

    struct Case {
        BodyPartRequest request;
        std::vector<std::string> parts;
    };
    // Same "partName/skinName" form as partsOf(), but for a request that was never stored in the
    // manager.
    auto names = [](const BodyPartRequest& r) {
        std::vector<std::string> out;
        for (const SkinPart& p : r.parts) out.push_back(p.partName + "/" + p.skinName);
        return out;
    };
    // Weapons keep the bare stem: slots 7 and 2 go to weapon1 and slot 4 to weapon2, but for a
    // dragonform slot 4 is weapon1 too. With slot -1 the third argument decides: 2 gives the head,
    // 1 gives each part of "partMask". Dragonform slots match the doubled mask, so legs are 32 * 2
    // = 64, and a look gives a dragonform no parts.
    const Case cases[] = {
        {manager->makeCharacterPartRequest("sword", 7, 4, 0), {"weapon1/sword"}},
        {manager->makeCharacterPartRequest("sword", 2, 4, 0), {"weapon1/sword"}},
        {manager->makeCharacterPartRequest("shield", 4, 4, 0), {"weapon2/shield"}},
        {manager->makeDragonformPartRequest("claw", 4, 4), {"weapon1/claw"}},
        {manager->makeCharacterPartRequest("face", -1, 2, 5), {"head/face"}},
        {manager->makeCharacterPartRequest("skin", -1, 1, 5), {"body/skin", "head/skin", "leg/skin"}},
        {manager->makeDragonformPartRequest("wing", tw::kLegsSlot * 2, 3), {"leg/wing_leg"}},
        {manager->makeDragonformPartRequest("wing", -1, 2), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.request), c.parts);
    // The last argument is carried through as the look id.
    EXPECT_EQ(manager->makeCharacterPartRequest("face", -1, 2, 5).lookId, 5);
}

TEST_F(BinaryBattleManagerTest, AHelmetWithoutHelmHairDropsTheHairLooks) {
    storeItems({{10, {{kPackMobile, std::string("items/helm.tar")}, {kHelmHair, false}}},
                {11, {{kPackMobile, std::string("items/hood.tar")}, {kHelmHair, true}}}});
    UserLooks looks;
    // Look 1 is in group 9, the hair group of the fixture's settings; look 2 is in another group,
    // and look 3 is a skin look through its last flag.
    looks.setLookRecords({look(1, "looks/hair_long.tar", tw::kHairGroup), look(2, "looks/face.tar", 3),
                          look(3, "looks/skin.tar", 4, true)});
    for (int item : {10, 11}) {
        SCOPED_TRACE(item);
        reads.clear();
        manager->clear();
        manager->requestCharacterBody(Skeleton::create(), tw::kMale, looks, {{item, tw::kHeadSlot}}, "");
        // Item 10 has the flag false, so the hair file is not even read. Item 11 has it true and
        // the hair stays. The face and the skin must come through in both cases.
        EXPECT_EQ(readsOf("looks/hair_long.tar"), item == 11 ? 1u : 0u);
        EXPECT_EQ(readsOf("looks/face.tar"), 1u);
        EXPECT_EQ(kindOf("looks/face.tar"), SkeletonDecoration::kLook);
        EXPECT_EQ(kindOf("looks/skin.tar"), SkeletonDecoration::kSkinLook);
        // at() throws when the request is missing, so this also proves that the skin look was
        // asked for.
        EXPECT_EQ(manager->getRequests().at("looks/skin.tar").lookId, 3);
    }
}

TEST_F(BinaryBattleManagerTest, ADragonformTakesTheBotBodyAndItsItemsWithTheWeaponSlot) {
    AmfLongMap<BotTpl> bots;
    bots[5].m_fields[kFightSwfMobile] = std::string("bots/drake.tar");
    // Bot 6 exists but has no body path, unlike bot 404 below, which is not stored at all.
    bots[6].m_fields[0] = 6;
    store(&World::setBotTpls, std::move(bots));
    storeItems(
        {{1, {{kPackMobile, std::string("df/claw.tar")}}}, {2, {{kPackMobile, std::string("df/wing.tar")}}}});
    auto skeleton = Skeleton::create();
    // 128 is the weapon slot of the dragonform settings and matches none of the doubled slot masks
    // 16, 32 and 64, so item 1 can become weapon1 only through that setting.
    EXPECT_FALSE(manager->requestDragonformBody(skeleton, 5, {{1, 128}, {2, tw::kLegsSlot * 2}}));
    EXPECT_EQ(reads, (std::vector<std::string>{"bots/drake.tar", "df/claw.tar", "df/wing.tar"}));
    EXPECT_EQ(partsOf("df/claw.tar"), std::vector<std::string>{"weapon1/claw"});
    EXPECT_EQ(partsOf("df/wing.tar"), std::vector<std::string>{"leg/wing_leg"});

    // An unknown bot asks for nothing; a bot without a body fails the skeleton at once.
    BusRecorder recorder({BusEvent::kSkeletonReady});
    reads.clear();
    EXPECT_TRUE(manager->requestDragonformBody(skeleton, 404, {}));
    // Without a body the items are not asked for either: item 1 has a path, yet reads stays empty.
    EXPECT_TRUE(manager->requestDragonformBody(skeleton, 6, {{1, 128}}));
    // Posts are queued on the bus, so the failure reaches the recorder only after a flush.
    Model::getInstance()->flush();
    EXPECT_TRUE(reads.empty());
    // Exactly one failure for the two calls, so the unknown bot posted nothing.
    EXPECT_EQ(outcomes(recorder, *skeleton), std::vector<bool>{false});
}

TEST_F(BinaryBattleManagerTest, MemberNamesWithALeadingDotSlashReadAlike) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto skeleton = Skeleton::create();
    manager->requestNamedBody(skeleton, "fighters/dotted.tar");
    // Tar archives are often packed with members named "./actions.baf"; both the animation and the
    // skin members must be found under such names.
    serve("fighters/dotted.tar", skeletonFile(figure(), true, true, "./"));
    ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) == 1; }));
    EXPECT_EQ(outcomes(recorder, *skeleton), std::vector<bool>{true});
    EXPECT_EQ(skeleton->getDecorations().size(), 1u);
}

TEST_F(BinaryBattleManagerTest, ArrivalsForPathsNobodyAwaitsAreIgnored) {
    serve("fighters/nobody.tar", skeletonFile());
    EventParams unzip{{"url", std::string("fighters/nobody.tar")}, {"data", bodyData({1, 2, 3})}};
    Model::getInstance()->post(BusEvent::kUnzipFinished, unzip);
    // The dict is a null pointer, so an arrival without a request must be dropped without relying
    // on its content.
    Model::getInstance()->post(BusEvent::kPlistParsed, EventParams{{"url", std::string("x.tar")},
                                                                   {"dict", std::shared_ptr<EventParams>()}});
    Model::getInstance()->flush();
    // An arrival that nobody asked for must not fill the cache either.
    EXPECT_FALSE(SkeletonAnimationManager::getInstance()->find("fighters/nobody.tar"));
    EXPECT_TRUE(manager->getRequests().empty());
}

TEST_F(BinaryBattleManagerTest, ASkeletonResetWhileWaitingIsServedNoMore) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto gone = Skeleton::create();
    auto stays = Skeleton::create();
    const std::string url = "fighters/shared.tar";
    manager->requestNamedBody(gone, url);
    manager->requestNamedBody(stays, url);
    // Resetting ends the wait of this skeleton alone; the other one stays in line for the same
    // file.
    gone->reset(false);
    serve(url, skeletonFile());
    ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) == 1; }));
    EXPECT_EQ(outcomes(recorder, *stays), std::vector<bool>{true});
    EXPECT_FALSE(gone->getAnimation());

    // Alone: the arrival is ignored, nothing is cached and the request stays.
    const std::string alone = "fighters/alone.tar";
    manager->requestNamedBody(gone, alone);
    gone->reset(false);
    serve(alone, skeletonFile());
    // No ready event will come to wait for, so the worker is run until it is idle before checking
    // that nothing happened.
    drainTasks();
    EXPECT_FALSE(SkeletonAnimationManager::getInstance()->find(alone));
    EXPECT_EQ(manager->getRequests().count(alone), 1u);
    // Asked again, it is read again (nobody waits for it any more).
    manager->requestNamedBody(gone, alone);
    // The leftover request does not block a new read: what saves a read is a skeleton still
    // waiting, not the stored request.
    EXPECT_EQ(readsOf(alone), 2u);
}

TEST_F(BinaryBattleManagerTest, EveryBadFileFailsEverySkeletonWaitingForIt) {
    struct Case {
        const char* what;
        bodies::Bytes bytes;
        bool success;
    };
    const bodies::Bytes empty;
    // Apart from the first two, each file has a good animation, so the skeleton must fail on its
    // skin even though the animation could load. 511 bytes is one less than a single tar header
    // block. In the last case both halves are bad, which must still give one failure per skeleton.
    const Case cases[] = {
        {"failed download", skeletonFile(), false},
        {"under 512 bytes", bodies::Bytes(511, 0), true},
        {"no skin frame list", skeletonFile(figure(), true, false), true},
        {"no skin texture", skeletonFile(figure(), false, true), true},
        {"an empty skin texture",
         bodies::ustarArchive({{"actions.baf", bodies::writeBaf(figure())},
                               {"skin.pvr.ccz", empty},
                               {"skin.pvr.plist", bodies::Bytes(10, 'x')}}),
         true},
        {"an empty skin frame list",
         bodies::ustarArchive({{"actions.baf", bodies::writeBaf(figure())},
                               {"skin.pvr.ccz", bodies::atlasFiles(flatFrames({"a.png"})).texture},
                               {"skin.pvr.plist", empty}}),
         true},
        {"a skin frame list without frames",
         bodies::ustarArchive({{"actions.baf", bodies::writeBaf(figure())},
                               {"skin.pvr.ccz", bodies::atlasFiles(flatFrames({"a.png"})).texture},
                               {"skin.pvr.plist", bodies::Bytes(10, 'x')}}),
         true},
        {"a texture that does not unzip",
         bodies::ustarArchive({{"actions.baf", bodies::writeBaf(figure())},
                               {"skin.pvr.ccz", bodies::Bytes(64, 'z')},
                               {"skin.pvr.plist", bodies::Bytes(10, 'x')}}),
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BusRecorder recorder({BusEvent::kSkeletonReady});
        // A new path for each case, so no cache entry or request from an earlier case can answer
        // for this one.
        const std::string url = "fighters/bad_" + std::to_string(++n) + ".tar";
        auto a = Skeleton::create();
        auto b = Skeleton::create();
        manager->requestNamedBody(a, url);
        manager->requestNamedBody(b, url);
        serve(url, c.bytes, c.success);
        ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) >= 2; }));
        // Waiting stops at the second event, so the worker is emptied to let a surplus failure
        // surface; the exact lists below would then show it.
        drainTasks();
        EXPECT_EQ(outcomes(recorder, *a), std::vector<bool>{false});
        EXPECT_EQ(outcomes(recorder, *b), std::vector<bool>{false});
        EXPECT_TRUE(manager->getPending().empty());
    }

    // A character whose gender and weapon types have no skeleton row fails at once, without a
    // read; so does a named body without a path.
    storeItems({{7, {{kPackMobile, std::string("items/axe.tar")}, {kWeaponType, 5}}}});
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto lone = Skeleton::create();
    reads.clear();
    // True although the body failed: the skeleton has nothing to wait for, and the failure comes
    // as an event.
    EXPECT_TRUE(manager->requestCharacterBody(lone, tw::kMale, UserLooks(), {{7, 7}}, ""));
    EXPECT_TRUE(manager->requestNamedBody(lone, ""));
    Model::getInstance()->flush();
    EXPECT_TRUE(reads.empty());
    // One failure for each of the two calls; they are not merged, although it is the same
    // skeleton.
    EXPECT_EQ(outcomes(recorder, *lone), (std::vector<bool>{false, false}));
    EXPECT_TRUE(manager->getPending().empty());
}

TEST_F(BinaryBattleManagerTest, APartFileWithAnEmptyMemberFailsTheCharacter) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto skeleton = Skeleton::create();
    manager->requestCharacterBody(skeleton, tw::kMale, UserLooks(), {}, "");
    // The skeleton file is good, so the failure below can come only from the part file with its
    // empty texture.
    serve(kMaleSkeleton, skeletonFile());
    serve(kDefaultMale, bodies::ustarArchive({{"atlas.pvr.ccz", bodies::Bytes()},
                                              {"atlas.pvr.plist", bodies::Bytes(600, ' ')}}));
    ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) >= 1; }));
    EXPECT_EQ(outcomes(recorder, *skeleton), std::vector<bool>{false});

    // The whole character from good files: the skin, then the body slot's part file.
    drainTasks();
    auto good = Skeleton::create();
    manager->requestCharacterBody(good, tw::kMale, UserLooks(), {}, "");
    // Only the part file is served this time. Its earlier failure is not remembered: the path can
    // be asked for again and succeed. The frame name is the skin name "male_default_body_body"
    // plus a frame number.
    serve(kDefaultMale, partFile({"male_default_body_body_00.png"}));
    ASSERT_TRUE(runUntil([&] { return recorder.count(BusEvent::kSkeletonReady) >= 2; }));
    EXPECT_EQ(outcomes(recorder, *good), std::vector<bool>{true});
    // One decoration is the skin from the skeleton file, the other comes from the body slot's part
    // file.
    EXPECT_EQ(good->getDecorations().size(), 2u);
    const SkeletonFrame& first = good->getFrame(good->getParts().at(0).frames.at(0));
    EXPECT_EQ(first.spriteFrames.size(), 2u);  // the skin's torso and the body slot's image
}
