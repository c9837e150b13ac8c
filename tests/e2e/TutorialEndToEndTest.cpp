// The tutorial against the development server: with --tutorials a new character holds the
// introduction's task, whose goal asks for the introduction when the player's tasks arrive, so it
// starts by itself on the first entry: the chat panel opens, the screen darkens around a clear
// soft hole over it, the text window shows, the steps reach the double; a press on the lit panel
// goes on, the chained record opens the bag 1.5 s later and a press closes it. After a new sign-in
// the same request starts nothing; without the option it starts nothing from a character's
// second entry on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/TutorialFacts.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/quests/GUITutorialBlocks.h"
#include "modules/quests/GUITutorialPad.h"
#include "modules/quests/TutorialManager.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace tutorial_e2e {
namespace {

namespace facts = devcontent;

class TutorialEndToEnd : public EndToEndOnLocation {
protected:
    TutorialEndToEnd() : EndToEndOnLocation("tutorial", "tutorial_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--tutorials"}; }

    /// What the player's model posts for a quest goal that asks for the introduction.
    static void requestIntro() {
        Model::getInstance()->post(BusEvent::kTutorialRequest,
                                   {{"module", std::string()},
                                    {"line", std::string("{type:showTutorial, module:, tutorialStep:intro}")}});
    }
    std::shared_ptr<GUITutorialPad> pad() const { return gui()->getTutorialPad(); }
    std::string stepsLine(const std::string& ids) const {
        return "storeSteps " + std::to_string(user()->getId()) + " " + ids;
    }
    /// The darkened share of a colour channel: the seen value against the one before.
    static bool darkened(int before, int seen) { return std::abs(seen - static_cast<int>(before * 0.3 + 0.5)) <= 8; }

    BusRecorder windows{{BusEvent::kWindowOpened, BusEvent::kWindowClosed}};

    std::size_t windowEvents(int id, const std::string& module) const {
        std::size_t n = 0;
        for (const EventParams& params : windows.of(id))
            if (boost::any_cast<std::string>(params.at("module")) == module) ++n;
        return n;
    }
};

class TutorialOffEndToEnd : public TutorialEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {}; }
};

TEST_F(TutorialEndToEnd, ANewGuestRunsTheIntroductionOnce) {
    enterAsNewPlayer("tutorial@example.org", "tutorial-pass-52", "Ученик");
    if (HasFatalFailure()) return;
    const int uid = user()->getId();

    // 1. The introduction starts by itself and opens the chat panel it explains; its steps and
    // the setting reach the double.
    ASSERT_TRUE(stepsUntil([&] { return pad()->isOpen(); }));
    ASSERT_TRUE(stepsUntil([&] { return gui()->getChatPanel() && gui()->getChatPanel()->isOpen(); },
                           std::chrono::seconds(10)));
    std::shared_ptr<GUIWidget> chat = gui()->getChatPanel();
    EXPECT_EQ(chat->getName(), facts::kIntroTipTarget);
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(stepsLine("11 12")).empty(); }));
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("cmd storeCustomData").empty(); }));
    EXPECT_EQ(TutorialManager::getInstance()->getCurrentTutorial(), facts::kIntroTutorial);
    ASSERT_EQ(pad()->getBlocks().count(facts::kIntroTip), 1u);
    auto block = pad()->getBlocks().at(facts::kIntroTip);
    ASSERT_TRUE(stepsUntil([&] { return block->isOpen() && pad()->getBlocks().at(facts::kIntroArrowTip)->isOpen(); }));
    for (int i = 0; i < 10; ++i) step();
    auto lit = shoot("intro");
    ASSERT_TRUE(lit);
    const cocos2d::CCPoint centre = chat->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(chat->getWidth()) / 2, static_cast<float>(chat->getHeight()) / 2));
    const cocos2d::CCPoint corner(1110.f, 710.f);
    auto textWindow = pad()->getMainWindow();
    ASSERT_TRUE(textWindow && textWindow->isOpen());
    ASSERT_TRUE(textWindow->getTextPanel());
    EXPECT_FALSE(textWindow->getTextPanel()->isHidden());

    // 2. A press on the lit chat panel: "13", then 1.5 s later the bag opens with "21".
    const std::size_t bagOpened = windowEvents(BusEvent::kWindowOpened, "bag");
    const cocos2d::CCPoint onBlock =
        block->nodeToWorld(cocos2d::CCPoint(static_cast<float>(block->getWidth()) / 2, static_cast<float>(block->getHeight()) / 2));
    // The bag's delay runs from the press: timed from the double's "13" line, which the test reads
    // only at its next poll, it looked shorter on a busy machine.
    const auto waitStart = std::chrono::steady_clock::now();
    click(onBlock);
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(stepsLine("13")).empty(); }));
    EXPECT_FALSE(pad()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return windowEvents(BusEvent::kWindowOpened, "bag") > bagOpened; }));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count(), 1.3);
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(stepsLine("21")).empty(); }));
    EXPECT_EQ(TutorialManager::getInstance()->getCurrentTutorial(), facts::kIntroBagTutorial);
    ASSERT_TRUE(stepsUntil([&] { return pad()->isOpen() && pad()->getMainWindow()->isOpen(); }));
    step();
    shoot("bag");

    // A press anywhere ends the chain: "22" and the bag closes.
    const std::size_t bagClosed = windowEvents(BusEvent::kWindowClosed, "bag");
    click(cocos2d::CCPoint(60.f, 660.f));
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(stepsLine("22")).empty(); }));
    ASSERT_TRUE(stepsUntil([&] { return windowEvents(BusEvent::kWindowClosed, "bag") > bagClosed; }));
    EXPECT_FALSE(TutorialManager::getInstance()->isRunning());
    EXPECT_FALSE(pad()->isOpen());
    // Against the screen after the chain, the pad had darkened the corner; the hole over the chat
    // kept its light colours (a darkened channel stays below a third of full).
    for (int i = 0; i < 10; ++i) step();
    auto after = shoot("after");
    ASSERT_TRUE(after);
    const Rgb wasCorner = pixel(*after, corner), seenCorner = pixel(*lit, corner);
    EXPECT_TRUE(darkened(wasCorner.r, seenCorner.r) && darkened(wasCorner.g, seenCorner.g) &&
                darkened(wasCorner.b, seenCorner.b))
        << text(wasCorner) << " -> " << text(seenCorner);
    const Rgb seenCentre = pixel(*lit, centre);
    EXPECT_GT(std::max({seenCentre.r, seenCentre.g, seenCentre.b}), 100) << text(seenCentre);

    // 3. After a new sign-in (the task asks again) the same request starts nothing.
    signInAgain("tutorial@example.org", "tutorial-pass-52", uid);
    if (HasFatalFailure()) return;
    const std::size_t stepLines = serverLines("storeSteps ").size();
    requestIntro();
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FALSE(TutorialManager::getInstance()->isRunning());
    EXPECT_FALSE(pad()->isOpen());
    EXPECT_EQ(serverLines("storeSteps ").size(), stepLines);
    expectNoAlertAndNoErrorReply();
}

TEST_F(TutorialOffEndToEnd, WithoutTheOptionNothingStarts) {
    enterAsNewPlayer("plain@example.org", "tutorial-pass-52", "Гость");
    if (HasFatalFailure()) return;
    // The first entry marked every tutorial seen; the next one brings the setting.
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("key veryFirstLogin").empty(); }));
    signInAgain("plain@example.org", "tutorial-pass-52", user()->getId());
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) step();
    auto before = shoot("off_before");
    ASSERT_TRUE(before);
    requestIntro();
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FALSE(TutorialManager::getInstance()->isRunning());
    EXPECT_FALSE(pad()->isOpen());
    EXPECT_TRUE(serverLines("storeSteps ").empty());
    auto after = shoot("off_after");
    ASSERT_TRUE(after);
    const cocos2d::CCPoint corner(1110.f, 710.f);
    EXPECT_TRUE(near(pixel(*before, corner), pixel(*after, corner))) << "not darkened";
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace tutorial_e2e
}  // namespace qm::test
