// The opponent panel and the fight's escape step: the step of the player's opponent closes the
// panel, with or without a node on the scene; another fighter's leaves it open.

#include <gtest/gtest.h>

#include <memory>

#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "tests/support/world/FightSeam.h"

namespace qm::test {
namespace {

class OppPanelEscapeTest : public HudTest {
protected:
    void TearDown() override {
        CommandsManager::getInstance()->clear();
        HudTest::TearDown();
    }
};

TEST_F(OppPanelEscapeTest, TheOpponentsEscapeClosesThePanelEvenWithoutANode) {
    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    seam.setInProgress(true);
    auto opponent = seam.addFighter(8, 10, 10, 0, 0);
    auto stranger = seam.addFighter(9, 10, 10, 0, 0);
    FightSeam::setOpponent(own, 8);
    auto panel = gui->getOppPanel();
    ASSERT_TRUE(panel);
    FightSeam::post(BusEvent::kFightOpponentSet, {{"persId", 5}});
    ASSERT_TRUE(panel->isOpen());
    ASSERT_FALSE(opponent->getChar());

    auto other = std::make_shared<EscapeCmd>(stranger);
    CommandsManager::getInstance()->addCommand(other, {});
    EXPECT_TRUE(other->isFinished());
    EXPECT_TRUE(panel->isOpen()) << "not the opponent";

    auto escape = std::make_shared<EscapeCmd>(opponent);
    CommandsManager::getInstance()->addCommand(escape, {});
    EXPECT_TRUE(escape->isFinished()) << "no node: nothing to wait for";
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(opponent->needsEntrance());
}

}  // namespace
}  // namespace qm::test
