// The process-wide name tables and the small rules built on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/names/NameTables.h"

namespace {

// Read during this unit's construction, before main: the accessor builds the path here.
const std::string* const g_pathSeenBeforeMain = &Gui::getNormalFontPath();
// The copy preserves the text as it stood before main, while the pointer above preserves the
// address, so the test below can check both the content and the identity of what early callers
// received.
const std::string g_copySeenBeforeMain = Gui::getLargeBoldFontPath();

// Code that ran before main may still hold the address it was given, so later calls must return
// that same object and not a rebuilt string at another address.
TEST(FontPaths, AccessorsBuildOnFirstUseAndKeepOneObject) {
    EXPECT_EQ(g_pathSeenBeforeMain, &Gui::getNormalFontPath());
    EXPECT_EQ(*g_pathSeenBeforeMain, "static/data/font/normal.fnt");
    EXPECT_EQ(g_copySeenBeforeMain, "static/data/font/large_bold.fnt");
}

TEST(FontPaths, FamiliesInOrderWithRegularBoldOutlined) {
    // An ASSERT, because the loop below steps the iterator once per size and would run past the
    // end of a shorter table.
    ASSERT_EQ(kFontFamilies.size(), 4u);
    const char* const sizes[] = {"small", "normal", "large", "huge"};
    auto family = kFontFamilies.begin();
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        const std::string base = std::string("static/data/font/") + size;
        EXPECT_EQ(family->regular, base + ".fnt");
        EXPECT_EQ(family->bold, base + "_bold.fnt");
        EXPECT_EQ(family->outlined, base + "_outlined.fnt");
        ++family;
    }
    // The table and the accessors have to agree on the text; EXPECT_EQ compares string contents
    // here, so the two may be separate objects.
    EXPECT_EQ(kFontFamilies.front().bold, Gui::getSmallBoldFontPath());
    EXPECT_EQ(kFontFamilies.back().outlined, Gui::getHugeOutlinedFontPath());
}

// Known names sort by their rank, a name outside the table comes after the known ones, and two
// such names are equivalent: "other" and "another" give false both ways. Sorting relies on that,
// since a comparison that said true both ways would not be a valid ordering.
TEST(SizeNames, OrderingRule) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    };
    const Case cases[] = {
        {"small", "large", true},    {"large", "small", false},   {"small", "small", false},
        {"medium", "damp", true},    {"other", "damp", false},    {"damp", "other", true},
        {"other", "another", false}, {"another", "other", false}, {"", "small", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sizeNameBefore(c.a, c.b), c.before) << c.a << " < " << c.b;
    EXPECT_EQ(kSizeEmpty, "empty");
    EXPECT_EQ(kSizeDamp, "damp");
    EXPECT_EQ(kSizeOrder.at("empty"), 3);
    EXPECT_EQ(kSizeOrder.at("damp"), 4);

    std::vector<std::string> names = {"x", "damp", "large", "empty", "small", "medium"};
    // With "empty" at rank 3 and "damp" at rank 4 they follow the three sizes, and "x", which has
    // no rank, ends up last. The stable sort would also keep several unranked names in their
    // incoming order.
    std::stable_sort(names.begin(), names.end(), sizeNameBefore);
    EXPECT_EQ(names, (std::vector<std::string>{"small", "medium", "large", "empty", "damp", "x"}));
}

// A state that is available is returned as it is; otherwise the fallbacks are tried in turn. So
// "grow1" becomes "net" when only "net" and "empty" exist, but stays "grow1" when it exists
// itself.
TEST(FarmStates, FallbackChain) {
    auto has = [](std::set<std::string> states) {
        // The set is captured by value because the parameter is gone once this lambda returns,
        // while the predicate is called later.
        return [states](const std::string& s) { return states.count(s) > 0; };
    };
    EXPECT_EQ(resolveFarmState("grow1", has({"net", "empty"})), "net");
    EXPECT_EQ(resolveFarmState("grow1", has({"grow1", "net"})), "grow1");
    EXPECT_EQ(resolveFarmState("dead", has({"grow"})), "empty");
    // The chain ends at "empty" even when the predicate accepts nothing, so the result is not
    // proof that the state is available.
    EXPECT_EQ(resolveFarmState("grow1", has({})), "empty");
    EXPECT_EQ(resolveFarmState("ripe", has({"empty"})), "ripe");  // no entry: unchanged
    EXPECT_EQ(kFarmStateFallback.size(), 4u);
}

TEST(QueueNames, JoinedListsInOrder) {
    using L = std::list<std::string>;
    // List equality depends on order, so this also fixes the pair queues after the sea fight. The
    // parentheses around the list keep its commas from splitting the macro's arguments.
    EXPECT_EQ(kQueuesAll, (L{"main", "fight", "seafight", "fpair1", "fpair2"}));
    EXPECT_EQ(kQueuesPairs, (L{"fpair1", "fpair2"}));
    EXPECT_EQ(kQueuesMainFight, (L{"main", "fight"}));
    EXPECT_EQ(kQueuesMainFightSea, (L{"main", "fight", "seafight"}));
    EXPECT_EQ(kQueuesForemost, L{"foremost"});
}

TEST(Labels, AnimationAndCellNames) {
    EXPECT_EQ(kAnimAttack3, "attack_3");
    EXPECT_EQ(kAnimReserveLoop, "reserve_loop");
    EXPECT_EQ(kAnimMountDie, "mount_die");
    EXPECT_EQ(kCellsPlain.size(), 8u);
    EXPECT_EQ(kCellsPlain.back(), "cell_08");
    // The order is part of the check: "cell_ub_02" comes before "cell_ub_01".
    EXPECT_EQ(kCellsUb, (std::vector<std::string>{"cell_ub_02", "cell_ub_01"}));
    EXPECT_EQ(kCellIconLadderUp, "icon_ladderUp");
    EXPECT_EQ(kAtlasImagePng, "atlas.PNG");
    EXPECT_EQ(kUserInfoBigPlusImage, "static/data/gui/userInfo/bigPlus.png");
}

void expectFrame(std::size_t i, float dx, float dy, float scale, float opacity) {
    // Adds the frame number to a failure, which would otherwise point only at this shared helper.
    SCOPED_TRACE(i);
    const TutorialFlightFrame& f = kTutorialFlightFrames.at(i);
    EXPECT_FLOAT_EQ(f.dx, dx);
    EXPECT_FLOAT_EQ(f.dy, dy);
    EXPECT_FLOAT_EQ(f.scale, scale);
    // EXPECT_FLOAT_EQ allows a few units in the last place, which is next to nothing around zero.
    // The absolute tolerance lets a computed opacity leave a tiny remainder where 0 is expected.
    EXPECT_NEAR(f.opacity, opacity, 1e-6);
}

// Frames 0 to 10 shrink from scale 2 to 1 while opacity rises from 0 to 1, so frame 5 sits halfway
// at 1.5 and 0.5. The offset then travels from 0 to 1 by frame 108, and the last frame is back at
// scale 2 and opacity 0.
TEST(TutorialFlight, KeyFrames) {
    ASSERT_EQ(kTutorialFlightFrames.size(), kTutorialFlightFrameCount);
    expectFrame(0, 0, 0, 2, 0);
    expectFrame(5, 0, 0, 1.5f, 0.5f);
    expectFrame(10, 0, 0, 1, 1);
    expectFrame(11, 0, 0.0015f, 1, 1);
    expectFrame(59, 0.307f, 0.666f, 1, 1);
    expectFrame(107, 0.9955f, 0.9955f, 1, 1);
    expectFrame(108, 1, 1, 1, 1);
    expectFrame(118, 1, 1, 2, 0);
}

TEST(TutorialFlight, PhaseToFrame) {
    EXPECT_EQ(tutorialFlightFrameIndex(0.0), 0u);
    EXPECT_EQ(tutorialFlightFrameIndex(58.99), 58u);
    EXPECT_EQ(tutorialFlightFrameIndex(118.5), 118u);
    // Phases wrap after 119 frames: 119.7 leaves 0.7, which truncates to frame 0, and 359.2 on the
    // next line leaves 2.2, frame 2.
    EXPECT_EQ(tutorialFlightFrameIndex(119.7), 0u);
    EXPECT_EQ(tutorialFlightFrameIndex(119.0 * 3 + 2.2), 2u);
    // A negative phase gives the first frame; it does not wrap round to 118.
    EXPECT_EQ(tutorialFlightFrameIndex(-1.0), 0u);
}

}  // namespace
