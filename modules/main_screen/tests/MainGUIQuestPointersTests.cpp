// The followed quest goal points the windows at its targets and lifts the level gates of the
// modules it needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "user/TaskVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Runs the real main screen in its world state against hand-made tasks and checks what
// showQuestPointers does with the goal a task follows. SetUp gives the menu buttons of the shared
// World a level of 20 while the player is level 5, so a lifted gate shows as 0 and an untouched
// one as 20. Each test stores tasks through addTask, calls showQuestPointers, then reads the
// effects from the recorded window calls, the button levels, the item card and the button panel.
// The tasks and the menu buttons outlive a single call, so the cases that depend on them clear or
// rebuild them first.
class MainScreenQuestPointers : public MainScreenRecordingFixture {
protected:
    void SetUp() override {
        resetScreenScaleFactor();
        UserModelFixture::SetUp();
        // Below the 20 set on the buttons, so the gates are closed for this player at the start.
        data().m_level = 5;
        KeptWorldWindows::start("MainScreenQuestPointers");
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        AmfMap<MenuButton> buttons;
        for (const char* name : {"bag", "battles", "instance", "store", "book", "collections"})
            buttons[name].m_fields.setInt(3, 20);
        World::getInstance()->setMenuButtons(std::move(buttons));
        // Recording starts last, so the calls made while the world windows are set up stay out of
        // the log the tests compare.
        startRecording();
    }
    void TearDown() override {
        stopRecording();
        KeptWorldWindows::stop("MainScreenQuestPointers");
        // The tasks and the World's buttons are shared state, so they are emptied here or they
        // would leak into the next test.
        data().m_tasks.clear();
        World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
        UserModelFixture::TearDown();
    }

    static TargetObjectVO target(const std::string& subType, const std::string& action = "show") {
        TargetObjectVO t;
        t.setAction(action);
        t.setSubType(subType);
        return t;
    }
    /// Task `taskId` following goal `followed`, holding the goals given (id, reached, targets).
    struct GoalSpec {
        int id;
        bool reached;
        std::vector<TargetObjectVO> targets;
    };
    // Stores the task under its id, replacing one already there. `followed` is not checked against
    // `goals`, which lets a case follow a goal that the map lacks, such as 9 when only 3 exists.
    static void addTask(int taskId, int followed, bool finished, const std::vector<GoalSpec>& goals) {
        TaskVO task;
        task.setTaskId(taskId);
        task.setFinished(finished);
        task.setFollowedGoalId(followed);
        TaskVO::Goals map;
        for (const GoalSpec& spec : goals) {
            GoalVO goal;
            goal.setTaskGoalId(spec.id);
            goal.setReached(spec.reached);
            goal.setInterfaceTargets(spec.targets);
            map[spec.id] = goal;
        }
        task.setGoals(map);
        data().m_tasks[taskId] = task;
    }
    static int buttonLevel(const std::string& name) {
        const MenuButton* button = World::getInstance()->getMenuButton(name);
        // -1 marks a missing button, so it cannot pass for a lifted gate (0) or a closed one (20).
        return button ? button->m_fields.getInt(3) : -1;
    }
    /// The pointing calls (the clears left out).
    std::vector<std::string> shown() {
        return loggedCalls({"clearQuestTargets", "clearTargetObject"});
    }
    std::shared_ptr<GUIButtonPanel> buttonPanel() const {
        // Finds the panel by type among the screen's children; the first match wins, and null
        // means there is none.
        for (const auto& child : gui->getChildren())
            if (auto panel = std::dynamic_pointer_cast<GUIButtonPanel>(child)) return panel;
        return nullptr;
    }
};

TEST_F(MainScreenQuestPointers, NothingIsShownWithoutAFollowedOpenGoal) {
    const struct {
        const char* what;
        std::function<void()> tasks;
    } cases[] = {
        {"no task", [] {}},
        {"only a finished task",
         [] {
             addTask(1, 3, true, {{3, false, {target("learnSpell")}}});
         }},
        {"goal id 0",
         [] {
             addTask(1, 0, false, {{3, false, {target("learnSpell")}}});
         }},
        {"goal missing from the map, a later task not tried",
         [] {
             // Goal 9 is not in the map, yet the search ends at this task: task 2 alone would
             // point the book window and set its button to 0.
             addTask(1, 9, false, {{3, false, {target("learnSpell")}}});
             addTask(2, 4, false, {{4, false, {target("learnSpell")}}});
         }},
        {"the followed goal reached",
         [] {
             addTask(1, 3, false, {{3, true, {target("learnSpell")}}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data().m_tasks.clear();
        c.tasks();
        startRecording();
        gui->showQuestPointers();
        EXPECT_TRUE(shown().empty());
        // Every window was asked to clear, the player panel included.
        EXPECT_NE(std::find(loggedCalls().begin(), loggedCalls().end(), "GUIStore clearQuestTargets"),
                  loggedCalls().end());
        // The cases with a task all target learnSpell, which would drop this button to 0 if its
        // goal were wrongly taken.
        EXPECT_EQ(buttonLevel("book"), 20);
    }
}

TEST_F(MainScreenQuestPointers, TheTargetsPointTheirWindowsAndUnlockTheirButtons) {
    struct Case {
        const char* subType;
        std::vector<std::string> calls;
        std::vector<const char*> unlocked;
    };
    // The calls are compared in order. A target can lift a gate without pointing a window
    // (buyInPresentStore), point windows without lifting one (selectDragon), or do neither
    // (unknownThing).
    const std::vector<Case> cases = {
        {"learnSpell", {"Gui::Book::Window showQuestTarget learnSpell"}, {"book"}},
        // The player panel, the bag of the character window and the item card point.
        {"findInBag",
         {"GUIPersPanel setTargetObject findInBag", "GUIBag showQuestTarget findInBag"},
         {"bag"}},
        {"enterToBattle", {"GUIArenaWindow showQuestTarget enterToBattle"}, {"battles", "instance"}},
        {"buyInStore",
         {"GUIStore showQuestTarget buyInStore"},
         {"store"}},
        {"buyInPresentStore", {}, {"store"}},
        {"selectDragon", {"GUIPersPanel setTargetObject selectDragon", "GUIUserInfo showQuestTarget selectDragon"}, {}},
        {"findInVipBuffs", {"GUIQuickBuyingEffects showQuestTarget findInVipBuffs"}, {}},
        {"unknownThing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subType);
        // Lifting a gate writes 0 into the World's button, so each case needs fresh buttons at 20;
        // otherwise book, lifted by the first case, would still read 0 in the later ones.
        World::getInstance()->setMenuButtons([] {
            AmfMap<MenuButton> buttons;
            for (const char* name : {"bag", "battles", "instance", "store", "book"})
                buttons[name].m_fields.setInt(3, 20);
            return buttons;
        }());
        data().m_tasks.clear();
        // Unlike a missing goal, a followed id of 0 does not end the search: this task is passed
        // over and task 2 supplies the goal.
        addTask(1, 0, false, {});
        addTask(2, 5, false, {{5, false, {target(c.subType)}}});
        startRecording();
        gui->showQuestPointers();
        EXPECT_EQ(shown(), c.calls);
        // The item card keeps the goals of the bag ("findInBag", flag 1) and of the store (flag 0).
        const std::string subType = c.subType;
        const bool cardGoal = subType == "findInBag" || subType == "buyInStore";
        ASSERT_TRUE(gui->getItemInfo());
        // The expected calls do not list the item card, so its state is read directly. The same
        // card serves all the cases, so enterToBattle, coming after findInBag, also proves that an
        // old target is emptied.
        EXPECT_EQ(gui->getItemInfo()->getTaskTarget().getSubType(), cardGoal ? subType : std::string());
        // Mode 0 stands both for the store goal and for no goal; only the sub type above tells
        // them apart.
        EXPECT_EQ(gui->getItemInfo()->getTaskTargetMode(), subType == "findInBag" ? 1 : 0);
        for (const char* name : {"bag", "battles", "instance", "store", "book"}) {
            // The names are C strings, so one side is made a std::string to compare the text and
            // not the addresses.
            const bool lifted = std::find_if(c.unlocked.begin(), c.unlocked.end(), [name](const char* n) {
                                    return std::string(n) == name;
                                }) != c.unlocked.end();
            // For enterToBattle, battles and instance must read 0 while bag, store and book keep
            // 20.
            EXPECT_EQ(buttonLevel(name), lifted ? 0 : 20) << name;
        }
    }
}

TEST_F(MainScreenQuestPointers, OpenModuleTargetsAreSkippedButReachTheButtonPanel) {
    // The skipped target comes first, which shows that it does not stop the one after it from
    // being handled.
    addTask(2, 5, false, {{5, false, {target("collectItem", "openModule"), target("learnSpell")}}});
    gui->showQuestPointers();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Gui::Book::Window showQuestTarget learnSpell"}));
    // An openModule target leaves the gate closed, even though the panel marks this button below.
    EXPECT_EQ(buttonLevel("collections"), 20);
    EXPECT_EQ(buttonLevel("book"), 0);
    auto panel = buttonPanel();
    ASSERT_TRUE(panel);
    // The panel went through both targets.
    ASSERT_TRUE(panel->findButton("collections"));
    EXPECT_EQ(panel->findButton("collections")->getFollowIcon(), "mouse");
    EXPECT_EQ(panel->findButton("book")->getFollowIcon(), "mouse");

    // The next goal clears the panel's icons first.
    data().m_tasks.clear();
    // With no task left there is no goal to show, but the call must still remove the icons of the
    // previous one.
    gui->showQuestPointers();
    EXPECT_EQ(panel->findButton("collections")->getFollowIcon(), "");
    EXPECT_EQ(panel->findButton("book")->getFollowIcon(), "");
}

}  // namespace
}  // namespace qm::test
