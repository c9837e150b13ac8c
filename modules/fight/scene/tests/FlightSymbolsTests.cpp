// Floating numbers: the images chosen from a hit, the drift and speed of symbols piling up on one
// fighter, the motion over the 42 steps, and the count kept per target (and given back by a
// symbol dropped early). Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <climits>

#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "modules/fight/scene/Char.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/tests/SceneTestSupport.h"

using namespace qm::test;

namespace {

// Puts the numbers folder before the names and keeps their order, because the tests compare the
// result with a symbol's image paths as an ordered list: sign first, then the digits from the
// left.
std::vector<std::string> numbers(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* name : names) out.push_back(std::string(FlightSymbols::kNumbersFolder) + name);
    return out;
}

class FlightSymbolsTest : public SceneFixture {};

}  // namespace

// Builds one symbol per hit and compares its image list with the expected one, so the precedence
// between flags is pinned by hits that set two of them: with both "crit" and "armor" the expected
// letter is c, with "armor" alone it is y.
TEST_F(FlightSymbolsTest, TheImagesFollowTheHit) {
    const std::string locale = World::getInstance()->getLocalePath("gui/");
    struct Case {
        const char* name;
        core::Amf hit;
        std::vector<std::string> images;
    };
    // A damage number takes the "s_" images unless "inCast" or "inDmg" is set, and the heal goes
    // without the prefix too. For example hp -125 gives s_wminus, s_w1, s_w2, s_w5, and the same
    // hit in a cast gives wminus, w1, w2, w5. INT_MIN is listed because its positive value
    // 2147483648 does not fit an int, so its digits cannot come from a plain int negation.
    const Case cases[] = {
        {"damage", hitOf({{"hp", -125}, {"evt", "damage"}}),
         numbers({"s_wminus.png", "s_w1.png", "s_w2.png", "s_w5.png"})},
        {"damage in a cast", hitOf({{"hp", -125}, {"evt", "damage"}, {"inCast", true}}),
         numbers({"wminus.png", "w1.png", "w2.png", "w5.png"})},
        {"heal", hitOf({{"hp", 40}}), numbers({"gplus.png", "g4.png", "g0.png"})},
        {"crit through armour", hitOf({{"hp", -3}, {"evt", "damage"}, {"crit", true}, {"armor", true}}),
         numbers({"s_cminus.png", "s_c3.png"})},
        {"armour", hitOf({{"hp", -3}, {"evt", "damage"}, {"armor", true}}), numbers({"s_yminus.png", "s_y3.png"})},
        {"resisted", hitOf({{"hp", -7}, {"evt", "damage"}, {"inDmg", true}, {"resist", true}}),
         {"static/data/gui/fight/shield.png", std::string(FlightSymbols::kNumbersFolder) + "wminus.png",
          std::string(FlightSymbols::kNumbersFolder) + "w7.png"}},
        {"mount", hitOf({{"hp", -9}, {"evt", "damage"}, {"mountHp", true}, {"dodge", true}}),
         {"static/data/gui/fight/mount_damage.png", std::string(FlightSymbols::kNumbersFolder) + "s_wminus.png",
          std::string(FlightSymbols::kNumbersFolder) + "s_w9.png"}},
        {"absorbed", hitOf({{"block", true}, {"dmgType", 2}}), {locale + "absorption.png"}},
        {"blocked", hitOf({{"block", true}, {"dmgType", 1}, {"dodge", true}}), {locale + "block.png"}},
        {"stun over mastery", hitOf({{"mastery", true}, {"stun", true}, {"dragonExp", true}}),
         {"static/data/gui/fight/dragon.png", locale + "disorientation.png"}},
        {"mastery of a damage type", hitOf({{"mastery", true}, {"dmgType", 1}}),
         {locale + "mastery.png", std::string(FlightSymbols::kNumbersFolder) + "s_wplus.png",
          std::string(FlightSymbols::kNumbersFolder) + "s_w1.png"}},
        {"nothing for hp 0", hitOf({{"hp", 0}, {"evt", "damage"}}), {}},
        {"the largest negative number",
         hitOf({{"hp", INT_MIN}, {"evt", "damage"}, {"inCast", true}}),
         numbers({"wminus.png", "w2.png", "w1.png", "w4.png", "w7.png", "w4.png", "w8.png", "w3.png", "w6.png",
                  "w4.png", "w8.png"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = FlightSymbols::create(c.hit, 1, 200.f);
        EXPECT_EQ(symbol->getImagePaths(), c.images);
        // The row holds one child per path, so the hit with hp 0 must leave an empty row and not a
        // placeholder image.
        EXPECT_EQ(symbol->getRow()->getChildCount(), static_cast<int>(c.images.size()));
    }
}

// Covers what depends on the kind of hit and on the facing passed to create: the sideways target,
// the speed, and the flipping and order of the images.
TEST_F(FlightSymbolsTest, HealsDriftOutIconsStayAndMirroredRowsAreBuiltFromTheRight) {
    auto heal = FlightSymbols::create(hitOf({{"hp", 40}, {"targetId", 5}}), 1, 200.f);
    EXPECT_EQ(heal->getTargetX(), heal->getHealX());
    EXPECT_GE(heal->getHealX(), 10.f);
    // Ten updates of 1/26 s are ten frames. That is enough for the heal to have left x 0 on its
    // way to a target at least 10 away.
    for (int i = 0; i < 10; ++i) heal->update(1.f / 26.f);
    EXPECT_GT(heal->getX(), 0);

    // An icon has target 0 and speed exactly 1, so its height can be checked as a fixed number:
    // 200 + 25.05 is read back as 225.
    auto absorbed = FlightSymbols::create(hitOf({{"block", true}, {"dmgType", 2}}), -1, 200.f);
    EXPECT_EQ(absorbed->getTargetX(), 0.f);
    EXPECT_EQ(absorbed->getSpeed(), 1.f);
    for (int i = 0; i < 10; ++i) absorbed->update(1.f / 26.f);
    EXPECT_EQ(absorbed->getX(), 0);
    EXPECT_EQ(absorbed->getY(), 225);  // frame 10: 25.05 above the base height
    auto image = std::dynamic_pointer_cast<GUISprite>(absorbed->getRow()->getChildAt(0));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isFlipX());

    // Two digits inside a mirrored fighter: the first image ends up last in the row's order.
    auto mirrored = FlightSymbols::create(hitOf({{"hp", -12}, {"evt", "damage"}}), -1, 200.f);
    // The minus, the 1 and the 2 make three images. With facing -1 the minus is expected at index
    // 2, and it is flipped like the single icon above.
    ASSERT_EQ(mirrored->getRow()->getChildCount(), 3);
    auto last = std::dynamic_pointer_cast<GUISprite>(mirrored->getRow()->getChildAt(2));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isFlipX());
}

// Compares the n-th symbol on target 77 with a lone symbol on target 78 made from the same random
// draws, so a difference can come only from the count on the target.
TEST_F(FlightSymbolsTest, SymbolsPilingUpOnOneTargetSpreadAndSpeedUp) {
    const core::Amf hit = hitOf({{"hp", -1}, {"evt", "damage"}, {"targetId", 77}});
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        // The counts are shared by all symbols, so they are emptied before a round, and n then
        // starts from a known zero.
        FlightSymbols::clearCounts();
        Utils::srand(3);
        auto alone = FlightSymbols::create(hitOf({{"hp", -1}, {"evt", "damage"}, {"targetId", 78}}), -1, 200.f);
        std::vector<std::shared_ptr<FlightSymbols>> live;
        // Creates n - 1 symbols and holds them in the vector. A symbol dropped here would give
        // back its count, and the one under test would no longer be the n-th.
        for (int k = 1; k < n; ++k) live.push_back(FlightSymbols::create(hit, -1, 200.f));
        Utils::srand(3);  // the same random draws as the symbol alone on its target
        auto symbol = FlightSymbols::create(hit, -1, 200.f);
        EXPECT_EQ(FlightSymbols::getCount(77), n);
        if (n <= 5) {
            EXPECT_FLOAT_EQ(symbol->getTargetX(), alone->getTargetX());
            EXPECT_FLOAT_EQ(symbol->getSpeed(), alone->getSpeed());
        } else {
            // From the sixth symbol on, the target follows the count and no longer the random
            // draw: 20 for n = 6, 28 for n = 8, and 30 from n = 9, where 4 * 9 - 4 = 32 is capped.
            // The sign is that of the facing -1.
            EXPECT_FLOAT_EQ(symbol->getTargetX(), -static_cast<float>(std::min(4 * n - 4, 30)));
            // The speed factor is 2.4 for n = 6 and stays at 2.5 from n = 7, where 0.4 * 7 = 2.8
            // exceeds the cap.
            EXPECT_FLOAT_EQ(symbol->getSpeed(), alone->getSpeed() * std::min(0.4f * static_cast<float>(n), 2.5f));
        }
    }
}

TEST_F(FlightSymbolsTest, ASymbolFinishesAfterFortyTwoStepsAndGivesBackItsCount) {
    auto symbol = FlightSymbols::create(hitOf({{"hp", -5}, {"evt", "damage"}, {"targetId", 9}}), 1, 200.f);
    // The count is taken on creation, before any update has run.
    EXPECT_EQ(FlightSymbols::getCount(9), 1);
    for (int i = 0; i < 41; ++i) symbol->update(1.f / 26.f);
    EXPECT_EQ(symbol->getFrame(), 41);
    EXPECT_FALSE(symbol->isFinished());
    // At step 41 the image is already invisible, yet the symbol is unfinished and still counted.
    // The next update ends it and releases the count.
    EXPECT_EQ(symbol->getRow()->getChildAt(0)->getOpacity(), 0);
    symbol->update(1.f / 26.f);
    EXPECT_TRUE(symbol->isFinished());
    EXPECT_EQ(FlightSymbols::getCount(9), 0);
    symbol.reset();  // finished: nothing more to give back
    EXPECT_EQ(FlightSymbols::getCount(9), 0);
}

// A fighter reset drops its unfinished symbols: the next symbol on that fighter is the first
// again, not the sixth.
TEST_F(FlightSymbolsTest, SymbolsDroppedByAResetLeaveTheCount) {
    // The target id of the hits must be the id of the loaded fighter, since the count is looked up
    // under that id.
    addBot(scene::kMonster, scene::kLoneBot);
    auto node = std::make_shared<Char>(2);
    roots.push_back(node);
    node->load(scene::kMonster);
    const core::Amf hit = hitOf({{"hp", -5}, {"evt", "damage"}, {"targetId", scene::kMonster}});
    // No frame runs between the hits, so none of the five symbols can finish and lower the count
    // before it is read.
    for (int i = 0; i < 5; ++i) node->showHit(hit);
    EXPECT_EQ(FlightSymbols::getCount(scene::kMonster), 5);
    EXPECT_EQ(node->getHitSymbols().back()->getFacing(), -1);

    // The reset must destroy the unfinished symbols, not just hide them, because they give back
    // their count when they are dropped.
    node->reset(false, false);
    EXPECT_TRUE(node->getHitSymbols().empty());
    EXPECT_EQ(FlightSymbols::getCount(scene::kMonster), 0);
    node->load(scene::kMonster);
    node->showHit(hit);
    EXPECT_EQ(FlightSymbols::getCount(scene::kMonster), 1);
    EXPECT_LE(std::abs(node->getHitSymbols().back()->getTargetX()), 110.f);
    // The speed of a sixth symbol would be multiplied by 2.4. The first one keeps its plain random
    // speed, which has to lie within this bound.
    EXPECT_LT(node->getHitSymbols().back()->getSpeed(), 1.5f + 1e-4f);
}
