/*
 * Checks how a widget's tutorial tag requests a tutorial and decides whether the widget is its
 * target, using the manager's running flag and the widget's node tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gui/GUIWidget.h"
#include "modules/quests/TutorialManager.h"
#include "tests/support/world/MainScreenToolkitTest.h"

using qm::test::WorldGuiTest;

namespace {

TEST_F(WorldGuiTest, TutorialTagsFollowTheManagerAndTheNodeTag) {
    TutorialManager* tutorials = TutorialManager::getInstance();
    auto w = GUIWidget::create();
    w->setTutorialTag("{tutorialStep: bag ,id:7}");
    EXPECT_EQ(w->getTutorialTag(), "{tutorialStep: bag ,id:7}");
    ASSERT_EQ(tutorialStarts.requests().size(), 1u);
    EXPECT_EQ(tutorialStarts.requests()[0], std::make_pair(std::string("bag"), false));

    struct Case {
        int nodeTag;
        bool running;
        bool target;
    };
    // Node tag 0 matches any id, 7 equals the id in the tag and 3 does not; a running tutorial
    // rules out even the match.
    for (const Case& c :
         {Case{0, false, true}, Case{7, false, true}, Case{3, false, false}, Case{7, true, false}}) {
        w->setTag(c.nodeTag);
        tutorials->setRunning(c.running);
        EXPECT_EQ(w->isTutorialTarget(), c.target) << "node tag " << c.nodeTag << " running " << c.running;
    }
    tutorials->setRunning(false);
    w->setTag(3);
    // Drops the request made by setTutorialTag, which would otherwise fail the emptiness check.
    tutorialStarts.clear();
    w->startTaggedTutorial();
    EXPECT_TRUE(tutorialStarts.requests().empty());
}

}  // namespace
