// The per-fighter skeleton: ids, the copy of the animation data, the binding order and pace, the
// ready and failure posts (bus event 292), and what the caches may purge.

#include <gtest/gtest.h>

#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecoration.h"
#include "effects/fighters/tests/FighterTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/StaticStoreFixture.h"

using namespace qm::test;

namespace {

/// The ids of the first two skeletons of the process, made before any test runs.
int g_firstIds[2] = {0, 0};

// GoogleTest runs a global environment's SetUp ahead of the first test, whatever the filter or the
// shuffle order, so the recorded ids do not depend on which test happens to make skeletons first.
// The static pointer below registers it during static initialisation, and GoogleTest then owns and
// deletes the object.
class FirstSkeletons : public ::testing::Environment {
public:
    void SetUp() override {
        g_firstIds[0] = Skeleton::create()->getId();
        g_firstIds[1] = Skeleton::create()->getId();
    }
};
::testing::Environment* const g_firstSkeletons = ::testing::AddGlobalTestEnvironment(new FirstSkeletons);

class SkeletonTest : public StaticStoreFixture {
protected:
    void SetUp() override {
        StaticStoreFixture::SetUp();
        // Delivers what is still queued on the bus, so that a recorder made in the test body does
        // not count an event posted by an earlier test.
        Model::getInstance()->flush();
    }
    void TearDown() override {
        // Both managers are singletons that outlive the test. A pending entry holds its skeleton
        // and the cache holds its animations, so without these clears they would leak into the
        // next test.
        BinaryBattleManager::getInstance()->clear();
        SkeletonAnimationManager::getInstance()->clear();
        StaticStoreFixture::TearDown();
    }

    /// A decoration of the kind and look without an atlas (enough for the order and the pace).
    static std::shared_ptr<SkeletonDecoration> bare(int kind, int lookId = 0) {
        // Kind and look together make the url distinct: bare(2, 33) asks for
        // "static/data/arena/bare2_33.tar".
        BodyPartRequest r;
        r.kind = kind;
        r.lookId = lookId;
        r.url = "static/data/arena/bare" + std::to_string(kind) + "_" + std::to_string(lookId) + ".tar";
        auto decoration = std::make_shared<SkeletonDecoration>();
        decoration->init(r);
        return decoration;
    }

    /// Looks 53 (group layer 5), 33 (layer 3), 70 (group missing); look 80 is missing.
    void storeLooks() {
        // In a group, field 0 is the id and field 4 the layer; in a look, field 0 is the id and
        // field 4 the id of its group. Look 33 thus reaches layer 3 and look 53 layer 5, while
        // look 70 exists but names group 404, which is not stored.
        AmfLongMap<LookGroup> groups;
        groups[5].m_fields.setInt(0, 5);
        groups[5].m_fields.setInt(4, 5);
        groups[3].m_fields.setInt(0, 3);
        groups[3].m_fields.setInt(4, 3);
        store(&World::setLookGroups, std::move(groups));
        AmfLongMap<Look> looks;
        for (auto [id, group] : {std::pair<int, int>{53, 5}, {33, 3}, {70, 404}}) {
            looks[id].m_fields.setInt(0, id);
            looks[id].m_fields.setInt(4, group);
        }
        store(&World::setLooks, std::move(looks));
    }

    // Gives the queue as (kind, look id) pairs, front first, so that an order can be compared with
    // a plain list.
    static std::vector<std::pair<int, int>> queueOf(const Skeleton& skeleton) {
        std::vector<std::pair<int, int>> out;
        for (const auto& d : skeleton.getBindQueue()) out.emplace_back(d->getKind(), d->getLookId());
        return out;
    }

    static std::size_t boundParts(const Skeleton& skeleton) {
        std::size_t n = 0;
        for (const auto& part : skeleton.getParts()) n += part.second.bound ? 1 : 0;
        return n;
    }

    // Action 1 is the one the tests look up as "stand", with two records for each of two parts;
    // action 2, "hit", adds a single record on track 0. That is 2 x 2 + 1 = 5 frames, the number
    // the copy test expects.
    static bodies::BafDescription twoActions() {
        bodies::BafDescription d = onePartPerTrack({"body", "head"}, {record(0), record(1)});
        d.actionNames.emplace_back("hit", 2);
        d.actions.push_back({2, {{0, {record(0)}}}});
        return d;
    }
};

}  // namespace

TEST_F(SkeletonTest, TheFirstSkeletonOfTheProcessHasIdOneAndIdsGrowByOne) {
    EXPECT_EQ(g_firstIds[0], 1);
    EXPECT_EQ(g_firstIds[1], 2);
    // Only the difference is checked here, because the tests that ran before have used up an
    // unknown number of ids.
    const int a = Skeleton::create()->getId();
    EXPECT_EQ(Skeleton::create()->getId(), a + 1);
}

// Without decorations the bind queue is empty, so the three ticks are: decode, load together with
// the copy, then ready. The post must not come in the tick of the copy, and a fourth tick must not
// repeat it.
TEST_F(SkeletonTest, ReadyOneTickAfterTheCopyOfTheAnimation) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto animation = SkeletonAnimation::create(bodyData(bodies::writeBaf(twoActions())));
    auto skeleton = Skeleton::create();
    skeleton->setAnimation(animation);
    skeleton->startLoading();
    EXPECT_EQ(skeleton->getState(), Skeleton::kWaitingForAnimation);
    tickFrame();  // the first action is decoded
    EXPECT_EQ(skeleton->getState(), Skeleton::kWaitingForAnimation);
    tickFrame();  // the animation becomes loaded, and the skeleton copies it in the same tick
    EXPECT_EQ(skeleton->getState(), Skeleton::kBinding);
    EXPECT_EQ(skeleton->getFrames().size(), 5u);
    EXPECT_EQ(skeleton->getActions().size(), 2u);
    EXPECT_EQ(skeleton->getParts().size(), 2u);
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 0u);
    tickFrame();
    EXPECT_EQ(skeleton->getState(), Skeleton::kReady);
    ASSERT_EQ(recorder.count(BusEvent::kSkeletonReady), 1u);
    const EventParams ready = recorder.of(BusEvent::kSkeletonReady)[0];
    EXPECT_EQ(boost::any_cast<int>(ready.at("skid")), skeleton->getId());
    EXPECT_TRUE(boost::any_cast<bool>(ready.at("success")));
    // Once ready, the skeleton works from its copy, and no back reference from the animation may
    // be left.
    EXPECT_EQ(skeleton->backReferenceCount(), 0u);
    tickFrame();
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 1u);
}

// A body binds at most four parts in a tick, so ten parts take 4, 4 and 2. It stays at the front
// of the queue until its last part is bound, and the next decoration gets a tick of its own. With
// the copy before and the ready post after, that makes six ticks.
TEST_F(SkeletonTest, ABodyOfTenPartsHeadsTheQueueForThreeTicks) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("part" + std::to_string(i));
    auto skeleton = Skeleton::create();
    skeleton->setAnimation(decodedAnimation(onePartPerTrack(names, {record(0)})));
    skeleton->addDecoration(bare(SkeletonDecoration::kBody));
    skeleton->addDecoration(bare(SkeletonDecoration::kItemParts));
    skeleton->startLoading();
    BusRecorder recorder({BusEvent::kSkeletonReady});
    tickFrame();  // the copy
    ASSERT_EQ(skeleton->getBindQueue().size(), 2u);
    const std::size_t bound[] = {4, 8, 10};
    for (std::size_t n : bound) {
        tickFrame();
        EXPECT_EQ(boundParts(*skeleton), n);
        // The body leaves the queue in the same tick that binds parts nine and ten, not one tick
        // later.
        EXPECT_EQ(skeleton->getBindQueue().size(), n == 10 ? 1u : 2u);
    }
    tickFrame();  // the part decoration
    EXPECT_TRUE(skeleton->getBindQueue().empty());
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 0u);
    tickFrame();
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 1u);
}

// The expected order is kind 1, then kind 2 by the layer of its group, then the other kinds. Looks
// whose layer cannot be found follow those that have one, but still come before the other kinds.
TEST_F(SkeletonTest, DecorationsBindSkinLooksThenLooksByLayerThenTheRestInAddedOrder) {
    storeLooks();
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> added, bound;
    };
    // In the second case look 80 has no record and look 70 no group, so both lack a layer: they
    // follow 33 (layer 3) and 53 (layer 5) and keep their added order, 80 before 70. In the first
    // case kind 4 stays ahead of kind 0 for the same reason: it was added first.
    const Case cases[] = {
        {"complete data",
         {{4, 0}, {2, 53}, {1, 0}, {2, 33}, {0, 0}},
         {{1, 0}, {2, 33}, {2, 53}, {4, 0}, {0, 0}}},
        {"a look or a group missing",
         {{2, 80}, {4, 0}, {2, 70}, {2, 53}, {1, 0}, {2, 33}},
         {{1, 0}, {2, 33}, {2, 53}, {2, 80}, {2, 70}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skeleton = Skeleton::create();
        skeleton->setAnimation(decodedAnimation(twoActions()));
        for (const auto& [kind, look] : c.added) skeleton->addDecoration(bare(kind, look));
        skeleton->startLoading();
        tickFrame();
        EXPECT_EQ(queueOf(*skeleton), c.bound);
    }
    // The order itself.
    EXPECT_TRUE(decorationOrderLess(*bare(1), *bare(2, 33)));
    // Neither look is less than the other, which makes them equivalent. Their added order
    // therefore survives only if the queue is sorted stably.
    EXPECT_FALSE(decorationOrderLess(*bare(2, 80), *bare(2, 70)));
    EXPECT_FALSE(decorationOrderLess(*bare(2, 70), *bare(2, 80)));
    EXPECT_TRUE(decorationOrderLess(*bare(2, 53), *bare(2, 80)));
    EXPECT_TRUE(decorationOrderLess(*bare(2, 80), *bare(0)));
    EXPECT_FALSE(decorationOrderLess(*bare(4), *bare(0)));
}

TEST_F(SkeletonTest, ActionsAndFramesAreReadFromTheCopyOnly) {
    auto animation = decodedAnimation(twoActions());
    auto skeleton = Skeleton::create();
    skeleton->setAnimation(animation);
    // An action cannot be found until the copy is made, even though this animation is already
    // decoded.
    EXPECT_EQ(skeleton->findAction("stand"), nullptr);  // state 0
    skeleton->startLoading();
    EXPECT_EQ(skeleton->findAction("stand"), nullptr);  // state 1
    tickFrame();
    const SkeletonAnimation::StepMap* stand = skeleton->findAction("stand");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(*stand, animation->getActions().at(1));
    // Equal content at another address shows that the skeleton owns a copy and does not point into
    // the animation.
    EXPECT_NE(stand, &animation->getActions().at(1));
    EXPECT_EQ(skeleton->findAction("run"), nullptr);

    const int count = static_cast<int>(skeleton->getFrames().size());
    EXPECT_EQ(skeleton->getFrame(1).step, 1);
    // These are the nearest invalid indices on either side. Both must give the neutral frame, with
    // scale and skew 1 and opacity 0, instead of reading outside the list.
    for (int index : {-1, count}) {
        SCOPED_TRACE(index);
        const SkeletonFrame& f = skeleton->getFrame(index);
        EXPECT_EQ(f.x, 0.f);
        EXPECT_EQ(f.y, 0.f);
        EXPECT_EQ(f.skewX, 1.f);
        EXPECT_EQ(f.skewY, 1.f);
        EXPECT_EQ(f.scaleX, 1.f);
        EXPECT_EQ(f.scaleY, 1.f);
        EXPECT_EQ(f.opacity, 0);
        EXPECT_EQ(f.step, 0);
        EXPECT_EQ(f.decorationImage, 0);
        EXPECT_EQ(f.bodyImage, 0);
        EXPECT_TRUE(f.spriteFrames.empty());
    }
}

TEST_F(SkeletonTest, ResetDropsEverythingAndPostsOnlyWhenAsked) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto skeleton = Skeleton::create();
    skeleton->setFemale(1);
    skeleton->setAnimation(decodedAnimation(twoActions()));
    skeleton->addDecoration(bare(3));
    skeleton->startLoading();
    tickFrame();
    // A pending entry is added so that reset has something to remove; it must withdraw the
    // skeleton from the manager as well as clear its own fields.
    BinaryBattleManager::getInstance()->addPending({skeleton, {"static/data/arena/body.tar"}});
    skeleton->reset(false);
    EXPECT_TRUE(BinaryBattleManager::getInstance()->getPending().empty());
    EXPECT_EQ(skeleton->getState(), Skeleton::kIdle);
    EXPECT_EQ(skeleton->getFemale(), 0);
    EXPECT_EQ(skeleton->getAnimation(), nullptr);
    EXPECT_TRUE(skeleton->getDecorations().empty());
    EXPECT_TRUE(skeleton->getBindQueue().empty());
    EXPECT_TRUE(skeleton->getFrames().empty());
    EXPECT_TRUE(skeleton->getParts().empty());
    EXPECT_TRUE(skeleton->getActions().empty());
    EXPECT_EQ(skeleton->backReferenceCount(), 0u);
    tickFrame();
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 0u);

    // The skeleton is already idle and empty here, yet a reset that is asked to post still reports
    // the failure, once and on a later tick.
    skeleton->reset(true);
    tickFrame();
    ASSERT_EQ(recorder.count(BusEvent::kSkeletonReady), 1u);
    const EventParams failed = recorder.of(BusEvent::kSkeletonReady)[0];
    EXPECT_EQ(boost::any_cast<int>(failed.at("skid")), skeleton->getId());
    EXPECT_FALSE(boost::any_cast<bool>(failed.at("success")));
}

TEST_F(SkeletonTest, ResetOfASkeletonOnlyThePendingListHoldsFinishesSafely) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto skeleton = Skeleton::create();
    // Read beforehand, because raw may no longer point to a living skeleton once reset has
    // returned.
    const int id = skeleton->getId();
    BinaryBattleManager::getInstance()->addPending({skeleton, {"static/data/arena/body.tar"}});
    Skeleton* const raw = skeleton.get();
    skeleton.reset();
    // Removing the pending entry releases the last shared pointer, so reset has to keep the object
    // alive by itself until the failure post, which carries the id, is made.
    raw->reset(true);  // drops the last holder while it runs
    EXPECT_TRUE(BinaryBattleManager::getInstance()->getPending().empty());
    tickFrame();
    ASSERT_EQ(recorder.count(BusEvent::kSkeletonReady), 1u);
    EXPECT_EQ(boost::any_cast<int>(recorder.of(BusEvent::kSkeletonReady)[0].at("skid")), id);
}

TEST_F(SkeletonTest, AddingADecorationWhileBindingWaitsForStartLoadingAndStartsOver) {
    BusRecorder recorder({BusEvent::kSkeletonReady});
    auto skeleton = Skeleton::create();
    skeleton->setAnimation(decodedAnimation(twoActions()));
    skeleton->addDecoration(bare(3));
    skeleton->addDecoration(bare(4));
    skeleton->startLoading();
    tickFrame();  // the copy
    tickFrame();  // kind 3 bound
    ASSERT_EQ(queueOf(*skeleton), (std::vector<std::pair<int, int>>{{4, 0}}));
    // The addition stops the binding and sets the state back to idle, but leaves the old queue as
    // it was, with kind 4 still waiting.
    skeleton->addDecoration(bare(1));
    EXPECT_EQ(skeleton->getState(), Skeleton::kIdle);
    // Ticks alone must not resume the work; only startLoading does.
    for (int i = 0; i < 3; ++i) tickFrame();
    EXPECT_EQ(queueOf(*skeleton), (std::vector<std::pair<int, int>>{{4, 0}}));
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 0u);
    skeleton->startLoading();
    tickFrame();  // copied and sorted again, from the start
    // Kind 3 is queued again although it was bound before, because the new copy starts with
    // nothing bound. Three decorations then take three ticks, and the post comes on the fourth.
    EXPECT_EQ(queueOf(*skeleton), (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {4, 0}}));
    for (int i = 0; i < 3; ++i) tickFrame();
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 0u);
    tickFrame();
    EXPECT_EQ(recorder.count(BusEvent::kSkeletonReady), 1u);
}

TEST_F(SkeletonTest, PurgeKeepsAnAnimationASkeletonHolds) {
    auto cache = SkeletonAnimationManager::getInstance();
    auto held = decodedAnimation(twoActions());
    cache->add("static/data/arena/held.tar", held);
    cache->add("static/data/arena/loose.tar", decodedAnimation(twoActions()));
    auto skeleton = Skeleton::create();
    skeleton->setAnimation(held);
    // From here the skeleton is the only holder of this animation besides the cache, whereas the
    // loose one is held by the cache alone.
    held.reset();
    cache->purgeUnused();
    EXPECT_EQ(cache->find("static/data/arena/held.tar"), skeleton->getAnimation());
    EXPECT_EQ(cache->find("static/data/arena/loose.tar"), nullptr);
}
