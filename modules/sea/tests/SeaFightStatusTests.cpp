// The sea battleground's status panel: the phase countdown and the phase attribute's value.

#include <gtest/gtest.h>

#include <memory>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "modules/sea/fight/GUISeaFightStatus.h"
#include "modules/sea/tests/SeaTestSupport.h"
#include "records/AmfContainers.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using core::Amf;
using qm::test::object;

// Feeds the status panel a battleground record and checks the countdown text and the attribute's
// value. Writing the record announces nothing, so each test then calls refresh or dispatches a bus
// event to make the panel read it. The remaining time comes from the fixture's now, while update
// takes the frame time that decides when the text is redrawn. Events reach the panel between
// refresh and reset and are ignored otherwise.
class SeaFightStatusTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<BgPhase> phases;
        phases[1] = BgPhase(object({{"id", 1}, {"attr", "seaScore"}}));
        // Phase 2 names no attribute, which is the case where the value half has to disappear.
        phases[2] = BgPhase(object({{"id", 2}}));
        world->setBgPhases(std::move(phases));
        AmfMap<Attr> attrs;
        attrs["seaScore"] = Attr(object({{"title", "Очки"}, {"code", "seaScore"}}));
        world->setAttrs(std::move(attrs));
        status = std::make_shared<GUISeaFightStatus>();
        status->init();
    }
    void TearDown() override {
        // The panel goes first, so it is gone before the record and tables it reads are emptied.
        status.reset();
        World::getInstance()->getUserVO()->setBattleground(BgVO());
        World::getInstance()->setBgPhases(AmfLongMap<BgPhase>());
        World::getInstance()->setAttrs(AmfMap<Attr>());
        SeaTest::TearDown();
    }
    // Replaces the whole battleground, so attributes added earlier do not carry over into the new
    // one.
    void battleground(int phase, double finish, double score) {
        BgVO bg;
        bg.setPhaseId(phase);
        bg.setPhaseFinishTime(finish);
        bg.addAttr("seaScore", score);
        World::getInstance()->getUserVO()->setBattleground(bg);
    }
    std::string timeText() const { return status->getTimeLabel()->getText(); }
    std::string valueText() const { return status->getValueLabel()->getText(); }

    std::shared_ptr<GUISeaFightStatus> status;
};

TEST_F(SeaFightStatusTest, CountsThePhaseDownOnceASecond) {
    // 890 seconds are 14 * 60 + 50.
    battleground(1, now + 890, 0);
    status->refresh();
    EXPECT_EQ(timeText(), "14 мин. 50 сек.");
    now += 0.6;
    status->update(0.6f);
    EXPECT_EQ(timeText(), "14 мин. 50 сек.");  // not yet a second
    now += 0.5;
    status->update(0.5f);
    // The second update crosses the one-second mark after 1.1 seconds in all. 890 - 1.1 = 888.9 is
    // cut to 888, which is 14 minutes 48, so the text may skip a value.
    EXPECT_EQ(timeText(), "14 мин. 48 сек.");
    // The countdown restarts at a full second; the 0.1 overshoot is not carried over, or it would
    // be 0.9.
    EXPECT_FLOAT_EQ(status->getCountdown(), 1.f);

    now += 900;
    status->update(1.f);
    EXPECT_EQ(timeText(), "0");  // the phase's end has passed
}

TEST_F(SeaFightStatusTest, ShowsTheAttributeTruncatedOrHidesTheValueHalf) {
    battleground(1, now + 60, 37.9);
    status->refresh();
    EXPECT_EQ(valueText(), "37");
    EXPECT_TRUE(status->getValueHalf()->isVisible());

    World::getInstance()->getUserVO()->getBattleground();
    BgVO bg = World::getInstance()->getUserVO()->getBattleground();
    // addAttr adds to what is stored: 37.9 + 10 = 47.9, shown as 47. The record was copied, so it
    // must be set back before the event.
    bg.addAttr("seaScore", 10);
    World::getInstance()->getUserVO()->setBattleground(bg);
    // Unlike post, dispatch delivers at once, so no flush is needed before reading the label.
    Model::getInstance()->dispatch(BusEvent::kBattlegroundAttrsChanged, {{"key", std::string("seaScore")}});
    EXPECT_EQ(valueText(), "47");

    battleground(2, now + 60, 5);  // a phase without an attribute
    status->refresh();
    EXPECT_EQ(valueText(), "");
    EXPECT_FALSE(status->getValueHalf()->isVisible());
    // A reset brings the hidden half back and zeroes the countdown, so the next battle does not
    // start with the look of this one.
    status->reset();
    EXPECT_TRUE(status->getValueHalf()->isVisible());
    EXPECT_FLOAT_EQ(status->getCountdown(), 0.f);
}

TEST_F(SeaFightStatusTest, ListensOnlyWhileCountingAndRestartsTheSecondOnANewPhase) {
    battleground(1, now + 60, 1);
    Model::getInstance()->dispatch(BusEvent::kBattlegroundStatus, {});
    EXPECT_FLOAT_EQ(status->getCountdown(), 0.f);  // idle: not listening

    status->refresh();
    status->update(0.7f);
    EXPECT_NEAR(status->getCountdown(), 0.3f, 1e-4);
    // The second had 0.3 left. The status event rereads the phase and starts a full second again.
    Model::getInstance()->dispatch(BusEvent::kBattlegroundStatus, {});
    EXPECT_FLOAT_EQ(status->getCountdown(), 1.f);

    status->reset();
    // The new score of 99 is in the record, but after reset the event finds no listener and the
    // label keeps the old value.
    battleground(1, now + 60, 99);
    Model::getInstance()->dispatch(BusEvent::kBattlegroundAttrsChanged, {{"key", std::string("seaScore")}});
    EXPECT_EQ(valueText(), "1");  // stopped: the value stays
}

}  // namespace
