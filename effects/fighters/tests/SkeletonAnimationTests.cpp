// Decoding of "actions.baf" one action per frame tick, its bounds on cut and malformed data, the
// look-ups, and the animation cache.

#include <gtest/gtest.h>

#include <stdexcept>

#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/tests/FighterTestSupport.h"
#include "tests/support/BusRecorder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ASAN_COUNTER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_ASAN_COUNTER 1
#endif
#ifdef QM_ASAN_COUNTER
#include <sanitizer/allocator_interface.h>
#endif

using namespace qm::test;

namespace {

class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { Model::getInstance()->flush(); }
    void TearDown() override { SkeletonAnimationManager::getInstance()->clear(); }
};

/// Three actions: "stand" (id 1) with parts body and head over two steps, "hit" (id 2) with one
/// record, "walk" (id 3) with two records of one step.
bodies::BafDescription threeActions() {
    bodies::BafDescription d;
    d.actionNames = {{"stand", 1}, {"hit", 2}, {"walk", 3}};
    d.partNames = {{"body", 10}, {"head", 11}};
    d.imageNames = {{7, "body_07.png"}, {8, "head_08.png"}};
    bodies::BafRecord full;
    full.x = 1.5f;
    full.y = -2.25f;
    full.skewX = 3.f;
    full.skewY = 4.f;
    full.scaleX = 0.5f;
    full.scaleY = 0.75f;
    full.flags = 0x28;
    full.decorationImage = 12;
    full.bodyImage = -3;
    full.opacity = 200;
    full.step = 0x1234;  // both bytes of the odd-offset field matter
    d.actions = {
        {1, {{10, {record(0), record(1)}}, {11, {record(0), full}}}},
        {2, {{10, {record(0)}}}},
        {3, {{11, {record(5), record(5)}}}},
    };
    return d;
}

}  // namespace

TEST_F(SkeletonAnimationTest, DecodesOneActionPerTickAndLoadsInTheThirdTick) {
    auto animation = SkeletonAnimation::create(bodyData(bodies::writeBaf(threeActions())));
    EXPECT_FALSE(animation->isLoaded());
    EXPECT_EQ(animation->getActionCount(), 3);
    EXPECT_EQ(animation->findActionId("walk"), 3);
    EXPECT_EQ(animation->findPartId("head"), 11);
    EXPECT_EQ(animation->getImageName(8), "head_08.png");
    EXPECT_TRUE(animation->getFrames().empty());

    tickFrame();
    EXPECT_FALSE(animation->isLoaded());
    EXPECT_EQ(animation->getFrames().size(), 4u);
    tickFrame();
    EXPECT_FALSE(animation->isLoaded());
    tickFrame();
    EXPECT_TRUE(animation->isLoaded());
    EXPECT_EQ(animation->backReferenceCount(), 0u);  // no longer listens to the frame event

    const auto& frames = animation->getFrames();
    ASSERT_EQ(frames.size(), 7u);
    const SkeletonFrame& f = frames[3];
    EXPECT_FLOAT_EQ(f.x, 1.5f);
    EXPECT_FLOAT_EQ(f.y, -2.25f);
    EXPECT_FLOAT_EQ(f.skewX, 3.f);
    EXPECT_FLOAT_EQ(f.skewY, 4.f);
    EXPECT_FLOAT_EQ(f.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(f.scaleY, 0.75f);
    EXPECT_EQ(f.flags, 0x28);
    EXPECT_EQ(f.decorationImage, 12);
    EXPECT_EQ(f.bodyImage, -3);
    EXPECT_EQ(f.opacity, 200);
    EXPECT_EQ(f.step, 0x1234);
    EXPECT_EQ(f.centred, 0);
    EXPECT_TRUE(f.spriteFrames.empty());

    const auto& stand = animation->getActions().at(1);
    EXPECT_EQ(SkeletonAnimation::getStepFrames(stand, 0), (std::vector<int>{0, 2}));  // track order
    EXPECT_EQ(SkeletonAnimation::getStepFrames(stand, 1), (std::vector<int>{1}));
    EXPECT_EQ(SkeletonAnimation::getStepFrames(stand, 0x1234), (std::vector<int>{3}));
    EXPECT_EQ(SkeletonAnimation::getMaxPartsPerStep(animation->getActions().at(3)), 2);
    EXPECT_EQ(animation->getParts().at(10).frames, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(animation->getParts().at(11).frames, (std::vector<int>{2, 3, 5, 6}));
    EXPECT_FALSE(animation->getParts().at(11).bound);
}

TEST_F(SkeletonAnimationTest, LookUpsOutsideTheTablesGiveTheEmptyAnswers) {
    auto animation = decodedAnimation(threeActions());
    EXPECT_EQ(animation->findActionId("run"), -1);
    EXPECT_EQ(animation->findPartId("tail"), -1);
    EXPECT_EQ(animation->getImageName(99), "");
    const auto& walk = animation->getActions().at(3);
    EXPECT_TRUE(SkeletonAnimation::getStepFrames(walk, 6).empty());  // beyond the last step
    EXPECT_EQ(SkeletonAnimation::getMaxPartsPerStep({}), 0);
    EXPECT_EQ(getPartAnchor(1).x, 0.5f);
    EXPECT_EQ(getPartAnchor(1).y, 0.5f);
    EXPECT_EQ(getPartAnchor(0).x, 0.f);
    EXPECT_EQ(getPartAnchor(0).y, 1.f);
}

TEST_F(SkeletonAnimationTest, AFileOfNoActionsIsLoadedOnTheFirstTick) {
    bodies::BafDescription d;
    d.actionNames = {{"stand", 1}};
    auto animation = SkeletonAnimation::create(bodyData(bodies::writeBaf(d)));
    EXPECT_FALSE(animation->isLoaded());
    tickFrame();
    EXPECT_TRUE(animation->isLoaded());
    EXPECT_TRUE(animation->getActions().empty());
}

TEST_F(SkeletonAnimationTest, SameActionIdTheLaterStepMapWinsAndAllRecordsStay) {
    bodies::BafDescription d;
    d.actionNames = {{"stand", 4}, {"stand", 5}, {"idle", 4}};  // duplicate name: the first id stays
    d.partNames = {{"body", 0}};
    d.actions = {{4, {{0, {record(0), record(1)}}}}, {4, {{0, {record(2)}}}}};
    auto animation = decodedAnimation(d);
    EXPECT_EQ(animation->findActionId("stand"), 4);
    ASSERT_EQ(animation->getActions().size(), 1u);
    const auto& steps = animation->getActions().at(4);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(SkeletonAnimation::getStepFrames(steps, 2), (std::vector<int>{2}));
    EXPECT_EQ(animation->getFrames().size(), 3u);
    EXPECT_EQ(animation->getParts().at(0).frames, (std::vector<int>{0, 1, 2}));
}

TEST_F(SkeletonAnimationTest, DataCutInsideARecordKeepsTheWholeActionsAndLogsOnce) {
    // Two actions; the file ends inside the second record of the second action.
    bodies::BafDescription d;
    d.actionNames = {{"stand", 1}, {"hit", 2}};
    d.partNames = {{"body", 0}, {"head", 1}, {"arm", 2}};
    d.actions = {{1, {{0, {record(0), record(1)}}, {1, {record(0)}}}},
                 {2, {{1, {record(0), record(1), record(2)}}, {2, {record(0)}}}}};
    bodies::Bytes bytes = bodies::writeBaf(d);
    // Drop the arm track (4 + 31 bytes), the third head record and 11 bytes of the second.
    bytes.resize(bytes.size() - 35 - 31 - 11);
    BusRecorder recorder({BusEvent::kLogRecord});
    auto animation = SkeletonAnimation::create(bodyData(bytes));
    tickFrame();
    EXPECT_FALSE(animation->isLoaded());
    tickFrame();
    EXPECT_TRUE(animation->isLoaded());
    EXPECT_EQ(animation->getActions().size(), 1u);
    EXPECT_EQ(animation->getActions().count(1), 1u);
    EXPECT_EQ(animation->getFrames().size(), 3u);  // the whole records of the first action only
    for (const auto& part : animation->getParts())
        for (int index : part.second.frames) EXPECT_LT(index, 3) << "part " << part.first;
    EXPECT_EQ(animation->getParts().count(2), 0u);
    EXPECT_EQ(recorder.records("SkeletonAnimation").size(), 1u);
    tickFrame();
    EXPECT_EQ(recorder.records("SkeletonAnimation").size(), 1u);
}

TEST_F(SkeletonAnimationTest, HugeDeclaredFrameCountsInATinyFileAllocateNothing) {
    // 40 bytes: three empty tables, one action of seven track headers each declaring 32,767
    // frames, and no record.
    bodies::Bytes bytes;
    for (int table = 0; table < 3; ++table) bodies::appendInt16(bytes, 0);
    bodies::appendInt16(bytes, 1);  // actions
    bodies::appendInt16(bytes, 7);  // tracks
    bodies::appendInt16(bytes, 1);  // action id
    for (int track = 0; track < 7; ++track) {
        bodies::appendInt16(bytes, 32767);
        bodies::appendInt16(bytes, static_cast<std::int16_t>(track));
    }
    ASSERT_EQ(bytes.size(), 40u);
    auto data = bodyData(bytes);
#ifdef QM_ASAN_COUNTER
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
#endif
    auto animation = SkeletonAnimation::create(data);
    tickFrame();
#ifdef QM_ASAN_COUNTER
    const std::size_t after = __sanitizer_get_current_allocated_bytes();
    EXPECT_LT(after > before ? after - before : 0u, 1024u * 1024u);
#endif
    EXPECT_TRUE(animation->isLoaded());
    EXPECT_TRUE(animation->getActions().empty());
    EXPECT_TRUE(animation->getFrames().empty());
}

TEST_F(SkeletonAnimationTest, NamesThatDoNotFitAreEmptyAndTheFollowingFieldsReadInPlace) {
    struct Case {
        const char* what;
        std::int16_t length;
    };
    for (const Case& c : {Case{"past the end", 500}, Case{"negative", -4}}) {
        SCOPED_TRACE(c.what);
        // Action table: one entry (id 9, bad length); the part table's count and one entry follow
        // where the name's bytes would have started. The buffer is a copy of exactly these
        // bytes, so ASan sees any read beyond them.
        bodies::Bytes bytes;
        bodies::appendInt16(bytes, 1);
        bodies::appendInt16(bytes, 9);
        bodies::appendInt16(bytes, c.length);
        bodies::appendInt16(bytes, 1);  // part table count
        bodies::appendInt16(bytes, 6);  // id
        bodies::appendInt16(bytes, 3);
        bytes.insert(bytes.end(), {'a', 'r', 'm'});
        bodies::appendInt16(bytes, 0);  // images
        bodies::appendInt16(bytes, 0);  // actions
        auto animation = SkeletonAnimation::create(bodyData(bytes));
        EXPECT_EQ(animation->findActionId(""), 9);
        EXPECT_EQ(animation->findPartId("arm"), 6);
        tickFrame();
        EXPECT_TRUE(animation->isLoaded());
    }
}

TEST_F(SkeletonAnimationTest, FieldsPastTheEndReadAsZero) {
    // A table count whose entries run out: ids and lengths past the end read as 0, no read
    // beyond the buffer, no actions.
    bodies::Bytes bytes;
    bodies::appendInt16(bytes, 3000);
    bodies::appendInt16(bytes, 2);
    auto animation = SkeletonAnimation::create(bodyData(bytes));
    EXPECT_EQ(animation->findActionId(""), 2);
    EXPECT_EQ(animation->getActionCount(), 0);
    tickFrame();
    EXPECT_TRUE(animation->isLoaded());
}

TEST_F(SkeletonAnimationTest, TheFrameEventNeedsAFloatTime) {
    auto animation = SkeletonAnimation::create(bodyData(bodies::writeBaf(threeActions())));
    EXPECT_THROW(animation->onEvent(BusEvent::kFrameTime, nullptr, {}), std::out_of_range);
    EXPECT_THROW(animation->onEvent(BusEvent::kFrameTime, nullptr, {{"time", 1.0}}), boost::bad_any_cast);
    animation->onEvent(5, nullptr, {});  // other ids are ignored
    EXPECT_TRUE(animation->getFrames().empty());
    animation->onEvent(BusEvent::kFrameTime, nullptr, {{"time", 0.f}});
    EXPECT_EQ(animation->getFrames().size(), 4u);
}

TEST_F(SkeletonAnimationTest, TheCacheFindsAddsReplacesAndClears) {
    auto cache = SkeletonAnimationManager::getInstance();
    EXPECT_EQ(cache, SkeletonAnimationManager::getInstance());
    auto first = decodedAnimation(threeActions());
    auto second = decodedAnimation(threeActions());
    EXPECT_EQ(cache->find("a.tar"), nullptr);
    cache->add("a.tar", first);
    EXPECT_EQ(cache->find("a.tar"), first);
    cache->add("a.tar", second);
    EXPECT_EQ(cache->find("a.tar"), second);
    cache->add("b.tar", first);
    cache->clear();
    EXPECT_EQ(cache->find("a.tar"), nullptr);
    EXPECT_EQ(cache->find("b.tar"), nullptr);
}
