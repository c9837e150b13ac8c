// The sea battle's HUD: floating notices, the fleet bar with its rounds bar, the layer that holds
// them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUICircleProgressBar.h"
#include "gui/GuiUnits.h"
#include "modules/sea/fight/GUIDamage.h"
#include "modules/sea/fight/GUISeaFightWidgets.h"
#include "modules/sea/fight/GUIShipsProgressBar.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/sea/tests/SeaTestSupport.h"
#include "records/AmfContainers.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using core::Amf;
using Gui::Units::S;
using qm::test::object;

// Fixture for the HUD tests. The widgets read the battle from the SeaFightModel singleton and the
// round count from World, so both are shared by the tests and put back to defaults after each one.
class SeaHudTest : public seatest::SeaTest {
protected:
    void TearDown() override {
        // Both singletons outlive the test: without this, a battle or a round count set here would
        // still be there for the next test.
        SeaFightModel::getInstance()->reset();
        World::getInstance()->setSeaFightSettings(SeaFightSettings());
        SeaTest::TearDown();
    }
    /// A started battle at the round with both ships' hull points.
    static void battle(int round, int ownHp, int enemyHp, int maxHp = 1000) {
        // The local player is put in team 1, so hit points under key 1 are the own ship's and
        // those under key 2 the enemy's. Both ships share one maximum.
        SeaFightModel* model = SeaFightModel::getInstance();
        // Resetting first drops whatever an earlier call left, including a round time, so
        // setNewRoundTime() has to come after battle().
        model->reset();
        model->setThird(1);
        model->setTeam(1);
        model->setRound(round);
        model->setShipMaxHp(maxHp);
        AmfLongMap<int> hp;
        hp[1] = ownHp;
        hp[2] = enemyHp;
        model->setShipHp(hp);
    }
    static void tickNotice(GUIDamage& notice, int ticks, float dt = GUIDamage::kStepSeconds) {
        for (int i = 0; i < ticks; ++i) notice.update(dt);
    }
};

// A damage notice is built as a minus sign, one picture per decimal digit and an icon: 125 gives
// minus, 1, 2, 5, canon. "colorize" switches the digits from the w to the y set and tints the
// icon, while "dot" swaps the canon for fire.
TEST_F(SeaHudTest, NoticesPickTheirPictures) {
    const std::string nums = "static/data/gui/fight/nums/";
    const struct {
        Amf notice;
        std::vector<std::string> pictures;
        cocos2d::ccColor3B iconColour;
    } cases[] = {
        {object({{"dmg", 125}}),
         {nums + "wminus.png", nums + "w1.png", nums + "w2.png", nums + "w5.png", "static/data/gui/fight/canon.png"},
         {255, 255, 255}},
        {object({{"dmg", 7}, {"colorize", true}}),
         {nums + "yminus.png", nums + "y7.png", "static/data/gui/fight/canon.png"},
         {254, 189, 82}},
        {object({{"dmg", 3}, {"dot", true}}), {nums + "wminus.png", nums + "w3.png", "static/data/gui/fight/fire.png"},
         {255, 255, 255}},
    };
    for (const auto& c : cases) {
        GUIDamage notice(c.notice);
        EXPECT_EQ(notice.getPictures(), c.pictures);
        // Relies on the icon being the last child added, after the digits.
        const auto& icon = notice.getChildren().back();
        EXPECT_EQ(icon->getColor().r, c.iconColour.r);
        EXPECT_EQ(icon->getColor().b, c.iconColour.b);
    }

    // "dmg" 0 or absent: a banner with its caption.
    for (const Amf& n : {object({{"dmg", 0}, {"picture", "target"}}), object({{"picture", "target"}})}) {
        GUIDamage notice(n);
        ASSERT_EQ(notice.getPictures().size(), 2u);
        EXPECT_EQ(notice.getPictures()[0], "static/data/gui/seafight/target.png");
        // Only the end of the caption's path is matched, so the folder in front of it may vary.
        EXPECT_NE(notice.getPictures()[1].find("gui/seafight_text/target.png"), std::string::npos);
    }
    GUIDamage right(object({{"picture", "right"}}));
    // There is no separate picture for "right": it reuses left.png mirrored, so the path alone
    // can't tell the two apart and the flip is checked as well.
    EXPECT_EQ(right.getPictures()[0], "static/data/gui/seafight/left.png");
    auto arrow = std::dynamic_pointer_cast<GUISprite>(right.getChildren()[0]);
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->isFlipX());

    // Banner and caption take indexes 0 and 1; "12" then adds one picture per character, which
    // makes four.
    GUIDamage round(object({{"picture", "round"}, {"digits", "12"}}));
    ASSERT_EQ(round.getPictures().size(), 4u);
    EXPECT_EQ(round.getPictures()[2], nums + "y1.png");
    EXPECT_EQ(round.getPictures()[3], nums + "y2.png");
    const auto& banner = round.getChildren()[0];
    const auto& firstDigit = round.getChildren()[2];
    EXPECT_EQ(firstDigit->getLeft(), banner->getWidth() - S(100.f));
    // Digits are laid edge to edge, each starting where the one before it ends.
    EXPECT_EQ(round.getChildren()[3]->getLeft(), firstDigit->getLeft() + firstDigit->getWidth());
}

// Life of a damage notice in steps: transparent at 0, opaque by 5, transparent again at 41,
// finished at 42.
TEST_F(SeaHudTest, NoticeRisesAndFadesOneStepPerTick) {
    GUIDamage notice(object({{"dmg", 5}, {"x", 300}, {"y", 200}}));
    EXPECT_EQ(notice.getChildren()[0]->getOpacity(), 0);
    tickNotice(notice, 5);
    EXPECT_EQ(notice.getStep(), 5);
    EXPECT_EQ(notice.getChildren()[0]->getOpacity(), 255);

    GUIDamage slow(object({{"dmg", 5}}));
    slow.update(2.f);  // a long frame: one step only
    EXPECT_EQ(slow.getStep(), 1);

    GUIDamage rising(object({{"dmg", 5}, {"x", 300}, {"y", 200}}));
    tickNotice(rising, 41);
    EXPECT_EQ(rising.getStep(), 41);
    EXPECT_FALSE(rising.isFinished());
    EXPECT_EQ(rising.getChildren()[0]->getOpacity(), 0);
    const float centreY = rising.getBottom();
    // An unticked notice at the same coordinates gives the starting height, since the rising one
    // has already moved. The climb is 70 over the 41 steps, give or take 1 for rounding.
    GUIDamage start(object({{"dmg", 5}, {"x", 300}, {"y", 200}}));
    EXPECT_NEAR(centreY - start.getBottom(), 70.f, 1.f);
    tickNotice(rising, 1);
    EXPECT_TRUE(rising.isFinished());
}

TEST_F(SeaHudTest, RoundsBarSegmentsAndFills) {
    // Each side gets half the width, 508 / 2 = 254, and a segment is 254 / 5 = 50 with the
    // fraction dropped. Five segments make only 250, so a full side has to be set to 254 or a gap
    // would stay in the middle.
    GUIKindsProgressBar bar(508, 5, "Sadar", "Valor");
    bar.init();
    EXPECT_EQ(bar.getSegmentWidth(), 50);
    EXPECT_EQ(bar.getCutCount(), 8);  // four inner cuts per half
    bar.refresh();
    // With no rounds played the left fill still shows a strip of 2 scaled units, which is also
    // added to its full width below.
    EXPECT_EQ(bar.getLeftFill()->getWidth(), static_cast<int>(scaleToScreen(2.f)));
    bar.setLeftValue(5);
    bar.setRightValue(5);
    bar.refresh();
    EXPECT_EQ(bar.getLeftFill()->getWidth(), static_cast<int>(scaleToScreen(2.f) + 254));
    EXPECT_EQ(bar.getRightFill()->getWidth(), 254);  // exactly to the middle

    // Zero rounds count as one segment, which keeps the width division valid and leaves nothing to
    // cut.
    GUIKindsProgressBar one(100, 0, "Sadar", "Valor");
    one.init();
    EXPECT_EQ(one.getSegments(), 1);
    EXPECT_EQ(one.getCutCount(), 0);
}

TEST_F(SeaHudTest, FleetBarFollowsTheModel) {
    World::getInstance()->setSeaFightSettings(SeaFightSettings(object({{"roundCount", 5}})));
    auto bar = GUIShipsProgressBar::create();
    bar->setup();  // not started: the placeholders stay
    EXPECT_EQ(bar->getOwnHpLabel()->getText(), "0000");
    EXPECT_FLOAT_EQ(bar->getOwnCircle()->getProgress(), 0.4f);
    EXPECT_EQ(bar->getKindsBar()->getSegments(), 5);

    battle(1, 750, 1000);
    now = 1000;
    // 1070 - 1000 leaves 70 seconds, shown as 1 minute 10 seconds.
    SeaFightModel::getInstance()->setNewRoundTime(1070);
    auto kinds = bar->getKindsBar();
    bar->setup();
    EXPECT_EQ(bar->getKindsBar(), kinds);  // a second setup keeps the children
    EXPECT_EQ(bar->getOwnHpLabel()->getText(), "750/1000");
    EXPECT_EQ(bar->getEnemyHpLabel()->getText(), "1000/1000");
    EXPECT_FLOAT_EQ(bar->getOwnCircle()->getProgress(), 0.75f);
    // The bar counts completed rounds, round - 1: round 1 gives 0, and round 6 fills all five
    // segments.
    EXPECT_EQ(kinds->leftValue(), 0);
    EXPECT_EQ(bar->getTimerLabel()->getText(), "1 мин. 10 сек.");
    EXPECT_TRUE(bar->getTimerBox()->isVisible());

    SeaFightModel::getInstance()->setRound(6);
    // setup() isn't called again: the bar refreshes itself from the bus event, so the model must
    // be changed before the dispatch. A started round hides the timer and a played one brings it
    // back.
    Model::getInstance()->dispatch(BusEvent::kSeaRoundStarted, {});
    EXPECT_EQ(kinds->leftValue(), 5);
    EXPECT_EQ(kinds->rightValue(), 5);
    EXPECT_FALSE(bar->getTimerBox()->isVisible());
    Model::getInstance()->dispatch(BusEvent::kSeaRoundPlayed, {});
    EXPECT_TRUE(bar->getTimerBox()->isVisible());

    battle(6, 750, 400, 0);  // no maximum: the gauges stay
    // The enemy now has 400, but with a maximum of 0 there is no ratio to show, so the label keeps
    // its last valid text.
    Model::getInstance()->dispatch(BusEvent::kSeaShipHpChanged, {});
    EXPECT_EQ(bar->getEnemyHpLabel()->getText(), "1000/1000");
}

TEST_F(SeaHudTest, LayerRemovesFinishedNoticesAndDropsEarlyOnes) {
    // init() is deliberately not called, so the layer has no frame to put the notice in and must
    // drop it without creating one.
    GUISeaFightWidgets early;
    early.updateProgress(object({{"dmg", 5}}));  // no notices frame yet
    EXPECT_FALSE(early.getNotices());

    auto layer = std::make_shared<GUISeaFightWidgets>();
    layer->init();
    layer->updateProgress(object({{"dmg", 5}}));
    layer->updateProgress(object({{"dmg", 6}}));
    layer->updateProgress(object({{"picture", "miss_red"}}));
    auto notices = layer->getNotices();
    ASSERT_EQ(notices->getChildren().size(), 3u);
    // The first two finish together, the third later.
    for (int i = 0; i < 42; ++i) {
        // The notices are ticked directly, not through the layer, so the third stays at step 0
        // while the first two reach step 42.
        dynamic_cast<GUIDamage&>(*notices->getChildren()[0]).update(GUIDamage::kStepSeconds);
        dynamic_cast<GUIDamage&>(*notices->getChildren()[1]).update(GUIDamage::kStepSeconds);
    }
    // Zero time lets the layer remove finished notices without advancing the third. The two
    // finished ones are neighbours, so a removal loop that skips the element after an erased one
    // would leave two children here.
    layer->update(0.f);
    ASSERT_EQ(notices->getChildren().size(), 1u);
    EXPECT_FALSE(dynamic_cast<GUIDamage&>(*notices->getChildren()[0]).isFinished());
}

}  // namespace
