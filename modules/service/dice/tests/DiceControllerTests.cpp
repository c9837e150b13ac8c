// The dice game's controller over the generated dice movie: the scene and the window's opening,
// the two sides of queued rolls, the turn panel, the score rows and the ways a game closes.

#include "modules/service/dice/tests/DiceTestSupport.h"

#include "engine/nodes/CCNode.h"

namespace dice_tests {
namespace {

using DiceControllerTest = DiceTest;

TEST_F(DiceControllerTest, TheSeatOpensTheWindowOnTheBuiltScene) {
    ASSERT_TRUE(movie);
    apply(seated());
    ASSERT_TRUE(window->isOpen());
    // The background and six dice on the stage, the window sized to the table.
    EXPECT_EQ(controller().getObjects().size(), 7u);
    EXPECT_EQ(controller().getStage()->getChildren().size(), 7u);
    EXPECT_EQ(window->getWidth(), 2 * window->getPaddingLeft() + 960);
    EXPECT_EQ(window->getHeight(), window->getPaddingBottom() + 560 + window->getPaddingTop());
    EXPECT_EQ(window->getSuperTitleLabel()->getText(), Utils::toUpper("Кости у таверны"));
    EXPECT_EQ(controller().getMaxRoundScore(), 15);
    EXPECT_TRUE(turnShown());
    EXPECT_TRUE(shownDice().empty()) << "no die shows before a roll";
    // Three rows in key order; the nick-less bot is the cook.
    EXPECT_EQ(rowsTopDown(), (std::vector<std::string>{"Боцман", "Кок", kMe}));
    EXPECT_EQ(window->getFundView()->getText(), "{money 150}");
    EXPECT_EQ(controller().getEndTime(), kStart + 120);
}

class DiceDownloadTest : public DiceTest {
protected:
    DiceDownloadTest() { cacheMovie = false; }
};

TEST_F(DiceDownloadTest, ADownloadedMovieIsTakenUpOnlyOnceTheGameHasStarted) {
    // The movie is not cached: its bytes come from a read.
    apply(object({{"id", 5}, {"tplId", 1}, {"fund", 150}, {"players", players()}}));
    EXPECT_EQ(reads, (std::vector<std::string>{movieUrl()}));
    const swfplay::Bytes bytes = qm::devcontent::swfDiceGraphicsMovie();
    deliver(movieUrl(), &bytes);
    wait(1);
    EXPECT_FALSE(controller().isListeningToFrames());
    EXPECT_FALSE(window->isOpen()) << "not started: the loader is not polled";
    EXPECT_TRUE(controller().getObjects().empty());

    apply(object({{"id", 5}, {"tplId", 1}, {"started", now}}));
    EXPECT_TRUE(controller().isListeningToFrames());
    EXPECT_TRUE(controller().getObjects().empty()) << "the movie is taken up by the loader's frame step";
    wait(0.1);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(controller().getObjects().size(), 7u);
}

TEST_F(DiceControllerTest, OtherPlayersRollsQueueOnTheirDiceWhileAnOwnRollShowsAtOnce) {
    apply(seated());
    roll("", {1, 2, 3}, 6);
    roll("Боцман", {4, 5, 6}, 15);
    wait(0.1);
    EXPECT_EQ(shownDice(), (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(row("Кок")->isFlashing());
    EXPECT_EQ(scoreOf("Кок"), "0") << "the score shows once the roll has been shown";

    // The player's own roll meanwhile: at once on dice 1-3, the turn panel hidden.
    wait(1);
    roll(kMe, {2, 2, 2}, 6);
    wait(0.1);
    EXPECT_EQ(shownDice(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(turnShown());

    // 2.5 s after it began, the cook's roll is done: its score shows, the boatswain's begins.
    wait(1.4);
    EXPECT_EQ(scoreOf("Кок"), "6");
    EXPECT_EQ(scoreOf("Боцман"), "0");
    wait(0.1);
    EXPECT_TRUE(row("Боцман")->isFlashing());
    wait(1.0);
    EXPECT_EQ(scoreOf(kMe), "6");
    EXPECT_TRUE(turnShown()) << "below the maximum, neither winner nor loser";
    wait(1.5);
    EXPECT_EQ(scoreOf("Боцман"), "15");
    EXPECT_TRUE(controller().getOtherSide()->isEmpty());
    // Highest on top; equal scores keep their order.
    EXPECT_EQ(rowsTopDown(), (std::vector<std::string>{"Боцман", "Кок", kMe}));
}

TEST_F(DiceControllerTest, FacesFewerOrMoreThanTheDiceOfASide) {
    apply(seated());
    // One face: one die of the side, the other two restart without one.
    roll("Боцман", {5}, 5);
    wait(0.1);
    ASSERT_EQ(shownDice().size(), 1u);
    EXPECT_GE(shownDice().front(), 4);
    wait(2.5);
    roll("Боцман", {1, 2, 3}, 11);
    wait(0.1);
    EXPECT_EQ(shownDice(), (std::vector<int>{4, 5, 6}));
    wait(2.5);
    roll("Боцман", {2}, 13);
    wait(0.1);
    EXPECT_EQ(shownDice().size(), 1u) << "the side's other dice restarted";
    wait(2.5);
    // Four faces: the first three show, nothing past the side's dice is touched.
    roll(kMe, {1, 2, 3, 4}, 10);
    wait(0.1);
    EXPECT_EQ(shownDice().size(), 4u);
    for (int slot : {1, 2, 3}) EXPECT_EQ(dieState(slot), 2) << slot;
    wait(2.5);
    EXPECT_EQ(scoreOf(kMe), "10");
}

TEST_F(DiceControllerTest, TheTurnPanelAndTheLoss) {
    apply(seated());
    // At the maximum the panel stays hidden after the roll.
    roll(kMe, {5, 5, 5}, 15);
    wait(0.1);
    EXPECT_FALSE(turnShown());
    wait(2.5);
    EXPECT_FALSE(turnShown());
    EXPECT_FALSE(window->getLossLabel()->isVisible());

    // A loss: the notice in the middle once the roll has been shown.
    roll(kMe, {1, 1, 1}, 18, true);
    wait(0.1);
    EXPECT_FALSE(window->getLossLabel()->isVisible());
    wait(2.5);
    EXPECT_TRUE(window->getLossLabel()->isVisible());
    EXPECT_EQ(window->getLossLabel()->getX(), window->getInnerWidth() / 2);
    EXPECT_EQ(window->getLossLabel()->getY(), window->getInnerHeight() / 2);
    EXPECT_FALSE(turnShown());

    // Rolls of unknown nicks, or without faces, are ignored.
    Model::getInstance()->post(BusEvent::kDiceRoll, {{"nick", std::string("Боцман")}, {"score", 3}, {"looser", false}});
    roll("Чужой", {1, 2, 3}, 6);
    wait(0.1);
    EXPECT_TRUE(controller().getOtherSide()->isEmpty());
}

TEST_F(DiceControllerTest, AWinnersRecordHidesTheTurnPanel) {
    apply(seated());
    core::Amf record = object({{"id", 5}, {"tplId", 1}});
    core::Amf list = players();
    list["1"]["winner"] = true;
    record["players"] = list;
    apply(record);
    EXPECT_FALSE(turnShown());
    EXPECT_TRUE(window->isOpen()) << "a record of the game on show leaves the window open";
}

TEST_F(DiceControllerTest, TheCountdownClosesTheWindowAtTheEnd) {
    apply(seated());
    EXPECT_EQ(window->getCountdownLabel()->getText(), "") << "empty until the first tick";
    wait(0.1);
    EXPECT_EQ(window->getCountdownLabel()->getText(), "");
    wait(1);
    EXPECT_EQ(window->getCountdownLabel()->getText(),
              formatString("%s: %s", "До конца игры", Utils::formatDuration(119, false, 2)));
    wait(117.5);
    EXPECT_TRUE(window->isOpen());
    wait(1.5);
    EXPECT_FALSE(window->isOpen());
    // The close forgot the game.
    EXPECT_EQ(controller().getRecord().getInt(1), 0);
    EXPECT_TRUE(controller().getScores().empty());
    EXPECT_FALSE(controller().isListeningToFrames());
}

TEST_F(DiceControllerTest, AFinishedGameClosesOnceItsQueuedRollsAreShown) {
    apply(seated());
    roll(kMe, {6, 5, 4}, 15);
    roll("", {1, 1, 1}, 3);
    roll("Боцман", {2, 2, 2}, 6);
    // The finishing record before the rolls reach the bus, as the user model delivers a pack.
    core::Amf record = object({{"id", 5}, {"tplId", 1}, {"started", kStart}, {"finished", kStart + 1}, {"fund", 150}});
    core::Amf list = players(false);
    list["1"]["winner"] = true;
    record["players"] = list;
    window->showDiceInfo(std::make_shared<DiceInfo>(record));
    flush();
    EXPECT_TRUE(window->isOpen());
    wait(4.9);
    EXPECT_TRUE(window->isOpen()) << "the boatswain's roll is still shown";
    EXPECT_EQ(scoreOf("Кок"), "3");
    wait(0.5);
    EXPECT_FALSE(window->isOpen());
}

TEST_F(DiceControllerTest, TheClosingPauseClosesAFinishedGameWithNothingQueued) {
    apply(seated());
    core::Amf record = object({{"id", 5}, {"tplId", 1}, {"finished", kStart + 1}});
    apply(record);
    EXPECT_TRUE(window->isOpen());
    wait(2.4);
    EXPECT_TRUE(window->isOpen());
    wait(0.2);
    EXPECT_FALSE(window->isOpen());
}

TEST_F(DiceControllerTest, TheFinishedRecordOfThePlayerClosesAGameWithNothingToShow) {
    // A finished game whose record reaches a closed window: the game is forgotten.
    core::Amf record = seated();
    record["finished"] = kStart + 1;
    record["players"] = players(false);
    apply(record);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(controller().getRecord().getInt(1), 0);
    EXPECT_TRUE(controller().getObjects().empty());
    EXPECT_FALSE(controller().getCountdown().isRunning());

    // The player's finished record without a next roll, with nothing queued: closed at once.
    apply(seated());
    ASSERT_TRUE(window->isOpen());
    wait(0.1);
    core::Amf finished = object({{"id", 5}, {"tplId", 1}, {"players", players(false)}});
    finished["finished"] = kStart + 1;
    window->showDiceInfo(std::make_shared<DiceInfo>(finished));
    controller().getOwnSide()->clear();  // the closing pause taken away: only the record closes
    controller().updatePlayer(DicePlayer(players(false)["1"]));
    flush();
    EXPECT_FALSE(window->isOpen());
}

TEST_F(DiceControllerTest, AfterAnEarlyEndTheNextGamesCountdownRunsToItsOwnEnd) {
    apply(seated());
    wait(0.1);
    window->close();
    flush();
    ASSERT_FALSE(window->isOpen());
    EXPECT_FALSE(controller().getCountdown().isRunning());

    // The next game starts 100 s later: its window stays until its own end.
    wait(100);
    apply(seated(now));
    ASSERT_TRUE(window->isOpen());
    wait(30);
    EXPECT_TRUE(window->isOpen()) << "the last game's end passed";
    wait(89);
    EXPECT_TRUE(window->isOpen());
    wait(1.5);
    EXPECT_FALSE(window->isOpen());
}

TEST_F(DiceControllerTest, RepeatedRecordsBuildTheSceneOnceAndKeepTheRollsMoving) {
    apply(seated());
    apply(seated());
    apply(object({{"id", 5}, {"started", kStart}, {"fund", 150}, {"players", players()}}));
    EXPECT_EQ(controller().getObjects().size(), 7u);
    EXPECT_EQ(controller().getStage()->getChildren().size(), 7u);
    EXPECT_TRUE(window->isOpen());

    // A record with only the fund: the rolls and the countdown keep moving.
    roll("Боцман", {1, 2, 3}, 6);
    apply(object({{"fund", 300}}));
    EXPECT_TRUE(controller().isListeningToFrames());
    EXPECT_EQ(window->getFundView()->getText(), "{money 300}");
    wait(2.6);
    EXPECT_EQ(scoreOf("Боцман"), "6");
    wait(120);
    EXPECT_FALSE(window->isOpen());
}

TEST_F(DiceControllerTest, TheSecondGameAtTheTableWithTheMovieCachedOpensOnItsSeat) {
    apply(seated());
    window->close();
    flush();
    // A new window's controller, the movie ready in the definition cache.
    auto second = std::make_shared<GUIDiceWindow>();
    second->init();
    second->close();
    gui->removeChild(window, false);
    gui->addChild(second);
    window = second;
    apply(seated(now));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(controller().getObjects().size(), 7u);
}

}  // namespace
}  // namespace dice_tests
