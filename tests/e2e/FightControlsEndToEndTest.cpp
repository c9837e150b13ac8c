// The fight controls of the main screen's fight screen against the development server: in the
// fight with the Тролль the person control offers the three stances once the double gives the
// turn, a click on the attack stance casts its offered id, the Тролль's second blow kills the
// player and the state buttons pad offers to leave and to rise, the rising brings the control
// back for the next turn, and after the second death the player leaves as a flight does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightStands.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "modules/fight_screen/GUIStateButtonsPad.h"
#include "resources/ResourceManager.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace fight_controls_e2e {
namespace {

namespace facts = devcontent;

constexpr int kTroll = facts::kServerBotIdBase + 13;

class FightControlsEndToEnd : public EndToEndOnLocation {
protected:
    FightControlsEndToEnd() : EndToEndOnLocation("fight controls", "fight_controls_") {
        stepsLimit = std::chrono::seconds(30);
    }

    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    static FightModel* fight() { return FightModel::getInstance(); }
    /// Every stance button usable.
    static bool usable(const GUIFightBaseControl& control) {
        for (int slot = 1; slot <= 3; ++slot)
            if (!control.getButton(slot)->isVisible() || !control.getButton(slot)->isInteractive())
                return false;
        return true;
    }
    /// The square as the player sees it: drawn and light, as a usable square is drawn.
    static bool drawnUsable(const GUIWidget& square) { return drawn(square) && square.isInteractive(); }
    static bool inert(const GUIFightBaseControl& control) {
        for (int slot = 1; slot <= 3; ++slot)
            if (control.getButton(slot)->isInteractive()) return false;
        return true;
    }
    static void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, 310, UiEventPoint{});
    }
    void strike(GUIFightControls& controls) {
        auto control = controls.getControl();
        click(*control, control->getButton(1).get());
        EXPECT_TRUE(inert(*control)) << "inert at once";
    }

    void TearDown() override {
        Arena::setReadHook(nullptr);
        m_hold.reset();
        EndToEndOnLocation::TearDown();
    }
    /// The arena's archive read, and so its build and the fight screen's showing, held until the
    /// controls have read usable for kArenaHeldFrames frames: the frames in which a click can
    /// come before the fight screen is drawn.
    static constexpr int kArenaHeldFrames = 3;
    void holdArenaUntilUsable(const std::shared_ptr<GUIFightControls>& controls) {
        m_hold = std::make_shared<int>(kArenaHeldFrames);
        std::weak_ptr<int> hold = m_hold;
        std::weak_ptr<GUIFightControls> weakControls = controls;
        Arena::setReadHook([this, hold, weakControls](const std::string& path) {
            m_arenaHeld = true;
            pollHeldArena(hold, weakControls, path);
        });
    }
    void pollHeldArena(std::weak_ptr<int> hold, std::weak_ptr<GUIFightControls> weakControls, std::string path) {
        auto frames = hold.lock();
        auto controls = weakControls.lock();
        if (!frames || !controls) return;
        if (controls->getControl() && usable(*controls->getControl()) && --*frames <= 0) {
            ResourceManager::getInstance()->read(path, getDefaultLoadParams());
            return;
        }
        // Once a frame: a delay of one and a half frames runs in the next frame's update.
        gui()->addDeferredAction(1.5f / 30.f, [this, hold, weakControls, path] { pollHeldArena(hold, weakControls, path); });
    }

    BusRecorder log{BusEvent::kLogRecord};
    std::shared_ptr<int> m_hold;
    bool m_arenaHeld = false;
};

TEST_F(FightControlsEndToEnd, ThePlayerFightsByStancesDiesRisesAndLeavesTheTroll) {
    enterAsNewPlayer("controls@example.org", "secret-pass-12", "Латник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    // The controls the fight screen built and binds to the fighters.
    ASSERT_TRUE(gui()->getFightWidgets());
    const auto controls = gui()->getFightWidgets()->getControls();
    ASSERT_TRUE(controls);

    // 1. The fight with the Тролль: the person control with its three stances.
    attackBot(facts::kStartAreaId, kTroll, [&] { return clientLines(">> RESULT: fightState").size() == 1; });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return controls->getControl() != nullptr; }));
    auto control = controls->getControl();
    EXPECT_EQ(control->getButton(1)->getName(), "pers_attack");
    EXPECT_EQ(control->getButton(2)->getName(), "pers_defend");
    EXPECT_EQ(control->getButton(3)->getName(), "pers_magic");
    // 6. The mana bar at the fight's start, its first update posted as one "+50" gain.
    auto stands = controls->getStands();
    EXPECT_EQ(stands->getManaBar()->getLabel()->getStoredText(), "50/50");
    ASSERT_EQ(stands->getPendingSymbols().size(), 1u);
    EXPECT_EQ(stands->getPendingSymbols().front()->getLabel()->getStoredText(), "+50");

    const auto own = fight()->getMyUser();
    ASSERT_TRUE(own);
    // The fight screen tells the double the player is ready, as before any move a player makes.
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() == 1; }));
    ASSERT_TRUE(stepsUntil([&] { return controls->getControl() && usable(*controls->getControl()); }))
        << testing::PrintToString(server.lines());
    control = controls->getControl();
    EXPECT_EQ(control->getButton(1)->getAttackId(), facts::kStanceAttacks[0].attackId);
    EXPECT_EQ(controls->getRoundTime()->getTurnLabel()->getOpacity(), 255);
    EXPECT_TRUE(stands->getOwnStanceLabel()->isVisible());
    EXPECT_TRUE(stands->getOppStanceLabel()->isVisible());
    EXPECT_EQ(stands->getOppStanceLabel()->getStoredText(), "Атака");

    // 2. The attack stance: the double receives the offered id at the Тролль.
    strike(*controls);
    const std::string strikes =
        ": " + std::to_string(user()->getId()) + " stance 101 at " + std::to_string(kTroll);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(strikes).size() == 1; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(commandsWith("cmd castSpell").size(), 1u) << testing::PrintToString(commands());

    // 3. The next turn; the Тролль's second blow kills: the control stays inert and the pad offers
    // to leave and to rise.
    ASSERT_TRUE(stepsUntil([&] { return usable(*controls->getControl()); }))
        << testing::PrintToString(server.lines());
    strike(*controls);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" waits dead").size() == 1; }))
        << testing::PrintToString(server.lines());
    auto pad = controls->getStateButtons();
    ASSERT_TRUE(stepsUntil([&] {
        return pad->getButtonsFrame()->isVisible() && pad->getResurrectButton()->isVisible();
    })) << testing::PrintToString(server.lines());
    EXPECT_TRUE(pad->getExitButton()->isVisible());
    EXPECT_TRUE(own->isDead() != 0);
    EXPECT_TRUE(inert(*controls->getControl()));

    // 4. Rising: the double receives the resurrection at the player; the pad hides and the next
    // turn makes the control usable again.
    click(*pad, pad->getResurrectButton().get());
    EXPECT_FALSE(pad->getButtonsFrame()->isVisible());
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" rises (hp 30)").size() == 1; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return own->isDead() == 0 && usable(*controls->getControl()); }))
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(pad->getButtonsFrame()->isVisible());

    // 5. The second death; leaving ends the fight as a flight does.
    strike(*controls);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" waits dead").size() == 2; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        return pad->getButtonsFrame()->isVisible() && pad->getExitButton()->isVisible();
    })) << testing::PrintToString(server.lines());
    click(*pad, pad->getExitButton().get());
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> EVENT: fightResults").size() == 1; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(commandsWith("cmd fightUnbind").size(), 1u);
    EXPECT_EQ(serverLines(" finish winner 2").size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_EQ(clientLines(">> EVENT: fightFinish").size(), 1u);
    expectNoAlertAndNoErrorReply();
}

// A lone monster fought by the pointer: the attack square clicked, and once the turn is back the
// same square clicked again where the pointer still rests; both clicks strike, as README says.
// The arena is built a few frames after the controls read usable, as a slow archive read builds
// it: the first click, at the first frame the square is drawn usable, must strike all the same.
TEST_F(FightControlsEndToEnd, TheSameSquareClickedTwiceStrikesTwice) {
    enterAsNewPlayer("squares@example.org", "secret-pass-12", "Мечник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    const auto controls = gui()->getFightWidgets()->getControls();
    ASSERT_TRUE(controls);
    holdArenaUntilUsable(controls);
    const int lone = facts::kServerBotIdBase + 4;
    attackBot(facts::kStartAreaId, lone, [&] { return clientLines(">> RESULT: fightState").size() == 1; });
    if (HasFatalFailure()) return;
    // Drawn: the control is usable as soon as the fight state is read, but the fight screen opens
    // when its arena is built; a click before that reaches the location under it.
    ASSERT_TRUE(stepsUntil([&] {
        return controls->getControl() && usable(*controls->getControl()) && drawn(*controls->getControl()->getButton(1));
    })) << testing::PrintToString(server.lines());
    auto square = controls->getControl()->getButton(1);
    const cocos2d::CCPoint at =
        square->nodeToWorld(cocos2d::CCPoint(square->getWidth() / 2.f, square->getHeight() / 2.f));
    const std::string strikes = " stance " + std::to_string(facts::kStanceAttacks[0].attackId) + " at " +
                                std::to_string(lone);
    hover(at);
    EndToEndOnLocation::click(at);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(strikes).size() == 1; }))
        << "the first click on the square sent nothing: " << testing::PrintToString(commands());
    EXPECT_TRUE(m_arenaHeld) << "the arena's build was not held: the case proves nothing";
    ASSERT_TRUE(stepsUntil([&] { return drawnUsable(*square); })) << testing::PrintToString(server.lines());
    EndToEndOnLocation::click(at);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(strikes).size() == 2; }))
        << "the second click sent nothing: " << testing::PrintToString(commands());
}


// Every click on a square drawn usable strikes: the first frame the fight screen shows the attack
// square light, and after each of the monster's answers the first frame it is light again. While
// it is dark between, a click at every frame sends nothing and the square says why. Each press
// and its release go through the world's touch routing, one frame apart, so that every frame has
// a press.
TEST_F(FightControlsEndToEnd, EveryClickOnASquareDrawnUsableStrikes) {
    enterAsNewPlayer("frames@example.org", "secret-pass-12", "Мечник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    const auto controls = gui()->getFightWidgets()->getControls();
    ASSERT_TRUE(controls);
    const int lone = facts::kServerBotIdBase + 4;
    attackBot(facts::kStartAreaId, lone, [&] { return controls->getControl() != nullptr; });
    if (HasFatalFailure()) return;
    const std::string strikes = " stance " + std::to_string(facts::kStanceAttacks[0].attackId) + " at " +
                                std::to_string(lone);
    auto square = [&] { return controls->getControl()->getButton(1); };
    auto press = [&] {
        const auto at = square();
        const cocos2d::CCPoint centre =
            at->nodeToWorld(cocos2d::CCPoint(at->getWidth() / 2.f, at->getHeight() / 2.f));
        auto touch = std::make_shared<cocos2d::CCTouch>(centre.x, static_cast<float>(kHeight) - centre.y);
        World::getInstance()->onTouchesBegan({touch});
        step();
        World::getInstance()->onTouchesEnded({touch});
    };
    // Before the fight screen shows the square there is nothing to click.
    ASSERT_TRUE(stepsUntil([&] { return drawnUsable(*square()); })) << testing::PrintToString(server.lines());
    constexpr std::size_t kTurns = 3;
    for (std::size_t turn = 1; turn <= kTurns; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        if (turn > 1) {
            // The monster's answer: a press at every frame while the square is dark.
            int dark = 0;
            while (!drawnUsable(*square())) {
                ASSERT_TRUE(drawn(*square())) << "the square left the screen";
                ASSERT_LT(++dark, 900) << testing::PrintToString(server.lines());
                EXPECT_EQ(square()->getBlockedReason(), kNotYourTurnReason);
                press();
            }
            EXPECT_GT(dark, 0);
            ASSERT_EQ(commandsWith("cmd castSpell").size(), turn - 1) << "a click on a dark square was sent";
        }
        press();
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd castSpell").size() == turn; }))
            << "the click at the first frame the square was light sent nothing";
        ASSERT_TRUE(inert(*controls->getControl()));
    }
    ASSERT_TRUE(stepsUntil([&] { return serverLines(strikes).size() == kTurns; }))
        << testing::PrintToString(server.lines());
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace fight_controls_e2e
}  // namespace qm::test
