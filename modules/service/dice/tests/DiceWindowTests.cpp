// The dice window's own parts: the fund and time texts, the score row's flash, the close and the
// roll button's command.

#include "modules/service/dice/tests/DiceTestSupport.h"

#include "gui/Tileset.h"

namespace dice_tests {
namespace {

using DiceWindowTest = DiceTest;

TEST_F(DiceWindowTest, FundAndTimeTexts) {
    EXPECT_FALSE(window->getCloseButton() && window->getCloseButton()->isVisible());
    EXPECT_FALSE(window->getTurnPanel()->isVisible()) << "hidden until the scene is built";
    // The record carries a fund and nothing else, so the countdown label is expected to stay empty
    // until a time is set by hand.
    apply(object({{"fund", 1234}}));
    EXPECT_EQ(window->getFundView()->getText(), "{money 1234}");
    EXPECT_EQ(window->getCountdownLabel()->getText(), "");
    window->setTimeText(150);
    EXPECT_EQ(window->getCountdownLabel()->getText(),
              formatString("%s: %s", "До конца игры", Utils::formatDuration(150, false, 2)));
    // The check above follows whatever formatDuration returns; this literal pins the visible
    // wording. 150 seconds are 2 * 60 + 30.
    EXPECT_EQ(window->getCountdownLabel()->getText(), "До конца игры: 2 мин. 30 сек.");
}

TEST_F(DiceWindowTest, AScoreRowFlashesOverElevenUpdates) {
    auto row = std::make_shared<GUIDiceScoreFrame>(380);
    row->init();
    ASSERT_TRUE(row->getHighlight());
    EXPECT_EQ(row->getHighlight()->getOpacity(), 0);
    row->flash();
    std::vector<int> opacities;
    for (int i = 0; i < GUIDiceScoreFrame::kFlashSteps; ++i) {
        // A zero time step shows that the flash advances by calls, not by elapsed time. The first
        // call still gives 0, the sixth (index 5) gives the peak of 255, and the eleventh is back
        // at 0.
        row->update(0.f);
        opacities.push_back(row->getHighlight()->getOpacity());
    }
    EXPECT_EQ(opacities.front(), 0);
    EXPECT_EQ(opacities[5], 255);
    EXPECT_EQ(opacities.back(), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_GT(opacities[i], opacities[i - 1]) << i;
    for (int i = 6; i <= 10; ++i) EXPECT_LT(opacities[i], opacities[i - 1]) << i;
    EXPECT_FALSE(row->isFlashing());

    // A second flash while one runs starts again at its first step.
    row->flash();
    for (int i = 0; i < 4; ++i) row->update(0.f);
    EXPECT_EQ(row->getFlashStep(), 4);
    row->flash();
    EXPECT_EQ(row->getFlashStep(), 0);
    EXPECT_TRUE(row->isFlashing());
}

TEST_F(DiceWindowTest, ClosingEmptiesTheRowsTheFundAndTheLoss) {
    apply(seated());
    ASSERT_TRUE(window->isOpen());
    roll(kMe, {6, 6, 6}, 18, true);
    // This runs 26 frames; the first flush delivers the queued roll, and the rest give the window
    // time to reach the loss label.
    wait(2.6);
    ASSERT_TRUE(window->getLossLabel()->isVisible());
    window->close();
    flush();
    EXPECT_TRUE(window->getPlayersPanel()->getChildren().empty());
    EXPECT_EQ(window->getFundView()->getText(), "");
    EXPECT_FALSE(window->getLossLabel()->isVisible());

    // The next game opens on its own rows only.
    apply(seated(now));
    ASSERT_TRUE(window->isOpen());
    // The record seats three players, so rows left over from the first game would push the count
    // above 3.
    EXPECT_EQ(window->getPlayersPanel()->getChildren().size(), 3u);
    EXPECT_FALSE(window->getLossLabel()->isVisible());
}

TEST_F(DiceWindowTest, TheRollButtonAsksForARollOnly) {
    apply(seated());
    const auto& button = window->getRollButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getParent(), window->getTurnPanel().get());
    // The click goes straight to the button's handler, so no touch position or hit test is
    // involved. The command lands in sent through the sink set in SetUp.
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "makeDiceRoll");
    // The request carries neither faces nor a score, so a client cannot suggest its own result.
    EXPECT_EQ(sent[0].members().size(), 1u) << "nothing but the command's name";
}

}  // namespace
}  // namespace dice_tests
