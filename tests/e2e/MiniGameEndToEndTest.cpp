// The garden mini-game against the development server: the "Сад загадок" button of the first
// location opens the mini-game window on the generated garden without a command; each click on an
// object fades it, and after the third find the win alert's exit walks the win link to the second
// location and closes the window.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/MiniGameFacts.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "core/utils/Hooks.h"
#include "devserver/content/WorldFacts.h"
#include "effects/swf/TSWFPlayer.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/service/dice/DiceController.h"
#include "modules/service/dice/GUIDiceScoreFrame.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace mini_game_e2e {
namespace {

namespace dc = devcontent;

class MiniGameEndToEnd : public EndToEndOnLocation {
protected:
    MiniGameEndToEnd() : EndToEndOnLocation("minigame", "minigame_") {}

    void SetUp() override {
        EndToEndOnLocation::SetUp();
        if (HasFatalFailure()) return;
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            gameAlerts.push_back(title + ": " + text);
            lastButtons = buttons;
        });
    }
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        EndToEndOnLocation::TearDown();
    }
    std::shared_ptr<GUIMiniGameWindow> game() const { return window<GUIMiniGameWindow>("miniGameWindow"); }
    /// The window point of a garden object's centre.
    cocos2d::CCPoint objectPoint(const std::string& name) const {
        const auto& objects = game()->getController()->getObjects();
        const auto it = objects.find(name);
        if (it == objects.end() || !it->second) return cocos2d::CCPoint(-1, -1);
        const gameswf::matrix& m = it->second->getMatrix();
        return game()->getContentNode()->nodeToWorld(cocos2d::CCPoint(m.m_[0][2] / 20.f, m.m_[1][2] / 20.f));
    }

    std::vector<std::string> gameAlerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
};

TEST_F(MiniGameEndToEnd, TheGardenIsPlayedToItsExitWithoutACommandUntilTheWalk) {
    enterAsNewPlayer("garden@example.org", "secret-pass-49", "Садовник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); })) << testing::PrintToString(server.lines());
    const std::size_t before = answeredCommandCount();
    ASSERT_TRUE(World::getInstance()->getMiniGame(dc::kGardenMiniGameId)) << "the garden's record is loaded";
    ASSERT_TRUE(button(dc::miniGameLinkId(dc::kAreaCount))) << "the garden's button stands";

    // 1. The button opens the window on the garden; the loader hides; nothing is sent. No picture
    // of the location lies over the button (a map click picks pictures first).
    EXPECT_EQ(map()->pick(buttonOf(dc::miniGameLinkId(dc::kAreaCount)), false).get(),
              static_cast<MapObject*>(button(dc::miniGameLinkId(dc::kAreaCount)).get()));
    clickLinkButton(dc::miniGameLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return game() && game()->isOpen() && game()->getStarts() == 1; }))
        << "window " << (game() ? 1 : 0) << " open " << (game() && game()->isOpen()) << " starts "
        << (game() ? game()->getStarts() : -1) << " " << testing::PrintToString(serverLines("swf/minigames"));
    ASSERT_TRUE(stepsUntil([&] { return !gui()->isLoaderShown(); }));
    EXPECT_EQ(game()->getGameSize().width, dc::kGardenMiniGameWidth);
    const auto& objects = game()->getController()->getObjects();
    for (const char* name : {"apple", "pear", "key"}) ASSERT_TRUE(objects.count(name)) << name;

    // 2. Each object is clicked at its screen point; it fades to its "found" look.
    for (const char* name : {"apple", "pear", "key"}) {
        const cocos2d::CCPoint at = objectPoint(name);
        const auto shown = shoot(std::string("before_") + name);
        ASSERT_TRUE(shown);
        const Rgb colour = pixel(*shown, at);
        click(at);
        const auto after = shoot(std::string("after_") + name);
        ASSERT_TRUE(after);
        EXPECT_FALSE(near(pixel(*after, at), colour, 10)) << name << " " << text(colour);
        EXPECT_EQ(objects.at(name)->getLabel(), "found") << name;
    }
    EXPECT_EQ(answeredCommandCount(), before) << testing::PrintToString(commands());

    // 3. 1.5 s later the win alert with the exit; the exit walks the win link.
    ASSERT_TRUE(stepsUntil([&] { return !gameAlerts.empty(); }));
    EXPECT_NE(gameAlerts.back().find(dc::kGardenWinText), std::string::npos) << gameAlerts.back();
    ASSERT_FALSE(lastButtons.empty());
    EXPECT_EQ(lastButtons.front().text, dc::kGardenExitText);
    lastButtons.front().callback();
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("processLink").empty() && shows(2); }))
        << testing::PrintToString(commands());
    EXPECT_NE(commandsWith("processLink").front().find("link " + std::to_string(dc::kGardenWinLinkId)),
              std::string::npos)
        << commandsWith("processLink").front();
    EXPECT_EQ(user()->getData().m_areaId, 2);
    EXPECT_FALSE(game()->isOpen());
}

// ---- the dice table ----------------------------------------------------------------------------

// With the seed 7 the double rolls: the player 1 2 5 (8), the cook 2 3 6 (11), the boatswain 5 3 6
// (14, he stops); then the player 2 4 2 (16, lost) and the cook 4 1 1 (17, lost): the game is over
// and the boatswain takes the fund.
class DiceTableEndToEnd : public EndToEndOnLocation {
protected:
    DiceTableEndToEnd() : EndToEndOnLocation("dice", "dice_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--seed=7"}; }

    std::shared_ptr<GUIDiceWindow> dice() const { return window<GUIDiceWindow>(GUIDiceWindow::kName); }
    bool diceOpen() const { return dice() && dice()->isOpen(); }
    /// The score row of the shown nick; its score, "?" when none.
    std::string scoreOf(const std::string& nick) const {
        if (!dice()) return "?";
        for (const auto& entry : dice()->getController()->getScores())
            if (entry.frame->getNameLabel()->getText() == nick) return entry.frame->getScoreLabel()->getText();
        return "?";
    }
    std::vector<int> shownDice() const {
        std::vector<int> out;
        if (!dice()) return out;
        for (int i = 1; i <= 6; ++i) {
            const auto& objects = dice()->getController()->getObjects();
            const auto it = objects.find("d" + std::to_string(i));
            if (it != objects.end() && it->second->getState() == 2) out.push_back(i);
        }
        return out;
    }
    /// A click at the middle of the roll button.
    void pressRoll() {
        const auto& button = dice()->getRollButton();
        click(button->nodeToWorld(cocos2d::CCPoint(button->getWidth() / 2.f, button->getHeight() / 2.f)));
    }
};

TEST_F(DiceTableEndToEnd, TheDoublesGameIsShownRollByRollToItsEnd) {
    enterAsNewPlayer("dice@example.org", "secret-pass-49", "Игрок");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); })) << testing::PrintToString(server.lines());
    const int money = user()->getMoney();
    ASSERT_TRUE(button(dc::diceTableLinkId(dc::kAreaCount))) << "the dice table's button stands";

    // 1. The table's button seats the player: the stake is taken and the window opens. No picture
    // of the location lies over the button.
    EXPECT_EQ(map()->pick(buttonOf(dc::diceTableLinkId(dc::kAreaCount)), false).get(),
              static_cast<MapObject*>(button(dc::diceTableLinkId(dc::kAreaCount)).get()));
    clickLinkButton(dc::diceTableLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return diceOpen(); })) << testing::PrintToString(commands());
    ASSERT_FALSE(commandsWith("processLink").empty());
    EXPECT_NE(commandsWith("processLink").back().find("dice game"), std::string::npos) << commandsWith("processLink").back();
    EXPECT_EQ(dice()->getFundView()->getText(), "{money 150}");
    EXPECT_EQ(dice()->getController()->getScores().size(), 3u);
    EXPECT_EQ(scoreOf("Кок"), "0");
    EXPECT_EQ(scoreOf("Боцман"), "0");
    ASSERT_TRUE(stepsUntil([&] { return dice()->getTurnPanel()->isVisible(); }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - dc::kDiceStake; }));
    shoot("seated");

    // 2. The roll: the own dice at once, the bots' rolls 2.5 s apart on the other dice.
    pressRoll();
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("makeDiceRoll").size() == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return shownDice().size() == 6; }));
    const double shown = Utils::serverTime();
    EXPECT_FALSE(dice()->getTurnPanel()->isVisible()) << "hidden while the own roll shows";
    shoot("rolled");
    ASSERT_TRUE(stepsUntil([&] { return scoreOf("Кок") == "11"; }));
    EXPECT_EQ(scoreOf("Боцман"), "0") << "the boatswain's roll follows the cook's";
    ASSERT_TRUE(stepsUntil([&] { return scoreOf("Боцман") == "14"; }));
    EXPECT_GE(Utils::serverTime() - shown, 4.5);
    EXPECT_EQ(scoreOf("Игрок"), "8");
    ASSERT_TRUE(stepsUntil([&] { return dice()->getTurnPanel()->isVisible(); }));

    // 3. The second roll loses; the finishing record closes the window after the last shown roll.
    pressRoll();
    // The closing pause counts from the frame that took the finishing record in, not from the
    // later step that saw the double's log line.
    double finished = -1;
    ASSERT_TRUE(stepsUntil([&] {
        if (finished < 0 && diceOpen() && dice()->getController()->isFinished()) finished = Utils::serverTime();
        return finished >= 0 && commandsWith("makeDiceRoll").size() == 2;
    })) << testing::PrintToString(commands());
    EXPECT_NE(commandsWith("makeDiceRoll").back().find("finished"), std::string::npos) << commandsWith("makeDiceRoll").back();
    // The record came before its rolls: the closing pause, then the own roll, beside the cook's.
    bool ownRollShown = false;
    std::string lastCook;
    ASSERT_TRUE(stepsUntil([&] {
        if (!diceOpen()) return true;
        const auto& own = dice()->getController()->getOwnSide()->getRolls();
        if (own.size() == 1 && own.front().player && shownDice().size() >= 3) ownRollShown = true;
        lastCook = scoreOf("Кок");
        return false;
    }));
    EXPECT_TRUE(ownRollShown);
    EXPECT_GE(Utils::serverTime() - finished, 4.5) << "open until the last roll has been shown";
    EXPECT_EQ(lastCook, "17");
    // The boatswain won: the player's money is the stake less.
    EXPECT_EQ(user()->getMoney(), money - dc::kDiceStake);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace mini_game_e2e
}  // namespace qm::test
