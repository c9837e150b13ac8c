// The version-1 runtime over the garden's clips: objects made by the content's calls, their
// labels and frames, click sensors, the return to the initial label, and reset.

#include <limits>

#include "modules/service/minigames/tests/MiniGameV1TestSupport.h"

namespace minigame_v1_tests {

class MiniGameV1RuntimeTest : public MiniGameV1Test {};

TEST_F(MiniGameV1RuntimeTest, ContentCallsMakeObjectsAndTheirClips) {
    Content c;
    c.call("setObject", {})
        .call("setObject", {"pear"})
        .call("setObject", {"pear", L::object({{"autoStopFrame", 2}})})
        .call("setObject", {"pear", L::object({{"initLabel", 3}})})
        .call("setObject", {"nothing", L::object({{"initLabel", "idle"}})})
        .call("setObject", {"apple", L::object({{"initLabel", "idle"}, {"autoStopFrame", 2}})})
        .call("setObject", {"apple", L::object({{"initLabel", "found"}})})
        .call("setObject", {"bg", L::object({{"initLabel", "idle"}, {"autoStopFrame", 2}})})
        .call("regClick", {"key", L::object({{"actions", "take"}})})
        .call("regClick", {"bg", L::object({{"actions", L::list({"a", "b"})}})})
        .call("regClick", {"_root", L::object({{"actions", "x"}})})
        .call("regClick", {"missing", L::object({{"actions", "x"}})});
    start(c);

    // The refused calls made nothing: the pear is the plain object of its symbol.
    EXPECT_EQ(object("pear")->getInitLabel(), "");
    EXPECT_EQ(object("pear")->getClip()->getState(), 2);
    EXPECT_FALSE(object("nothing"));
    EXPECT_FALSE(object("missing"));
    EXPECT_FALSE(controller->findObject("_root"));
    EXPECT_EQ(controller->m_objects.size(), 4u);  // apple, bg, key, pear

    // The second "apple" shows a clip of its own; the first stays the object.
    EXPECT_EQ(content->getChildren().size(), 4u + 1u + 1u);  // four objects, the second apple, the key's sensor
    auto apple = object("apple");
    EXPECT_EQ(controller->findObject("apple"), apple);
    EXPECT_EQ(apple->getInitLabel(), "idle");
    EXPECT_EQ(apple->getLabel(), "idle");
    // "autoStopFrame" 2 with the "obj" marker: the marker's clip stops at index 1.
    ASSERT_NE(root(apple), nullptr);
    EXPECT_EQ(root(apple)->get_frame_count(), 6);
    EXPECT_EQ(root(apple)->get_current_frame(), 1);
    EXPECT_EQ(root(apple)->get_play_state(), gameswf::sprite_instance::STOP);
    // Without the marker it changes nothing.
    EXPECT_EQ(root(object("bg"))->get_current_frame(), 0);
    EXPECT_EQ(root(object("bg"))->get_play_state(), gameswf::sprite_instance::PLAY);

    // "regClick" made the key (no "setObject" did) with its sensor; the background has no marker
    // for its label, so no sensor, but its actions.
    auto key = object("key");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->getSensor());
    EXPECT_FALSE(key->getSensor()->isVisible());
    EXPECT_EQ(key->getSensor()->getParent()->getParent(), content.get());
    EXPECT_EQ(key->getSensor()->getParent()->getZOrder(), 255.f);
    // The sensor shows the "sens" child alone: one frame, where the object's clip shows six.
    EXPECT_EQ(key->getSensor()->getAnimation()->getCharacter()->cast_to_sprite()->get_frame_count(), 1);
    EXPECT_EQ(controller->m_clickActions.at("key").size(), 1u);
    EXPECT_FALSE(object("bg")->getSensor());
    EXPECT_EQ(controller->m_clickActions.at("bg").size(), 2u);
    EXPECT_EQ(controller->m_clickActions.count("_root"), 0u);

    // A later registration keeps the sensor; the sensor's 80 x 80 area takes clicks beside the key.
    const auto sensor = key->getSensor();
    controller->addClickSensor("key", nullptr);
    MiniGameValueMap noActions;
    controller->addClickSensor("key", &noActions);
    EXPECT_EQ(key->getSensor(), sensor);
    EXPECT_EQ(controller->m_clickActions.at("key").size(), 1u);  // without "actions" the list stays
    controller->onClick(cocos2d::CCPoint(centre(key).x + 30, centre(key).y));
    EXPECT_EQ(runs(), (std::vector<std::string>{"key:take"}));
}

TEST_F(MiniGameV1RuntimeTest, FramesAndLabelsRecreateTheClip) {
    start(Content());
    auto apple = object("apple");
    ASSERT_TRUE(apple && root(apple));

    // A label: the labelled frame, stopped, the object refreshed (its marker child shown).
    controller->gotoAndStop(apple, MiniGameValue::string("found"));
    EXPECT_EQ(apple->getFrame(), 1);
    EXPECT_EQ(apple->getLabel(), "found");
    EXPECT_EQ(root(apple)->get_frame_count(), 1);  // the marker's faded clip of "found"

    // The int 1: the first frame, stopped, without a refresh.
    controller->gotoAndStop(apple, MiniGameValue::integer(1));
    EXPECT_EQ(root(apple)->get_current_frame(), 0);
    EXPECT_EQ(root(apple)->get_frame_count(), 2);  // the object's own clip, not refreshed to its marker
    EXPECT_EQ(root(apple)->get_play_state(), gameswf::sprite_instance::STOP);
    EXPECT_EQ(apple->getLabel(), "found");
    for (int outside : {0, 3, std::numeric_limits<int>::min()}) {  // no such frame: the fresh root stays at 0
        controller->gotoAndStop(apple, MiniGameValue::integer(outside));
        EXPECT_EQ(root(apple)->get_current_frame(), 0) << outside;
    }

    // Every call re-creates the root: a nested clip that has played starts again.
    const auto nestedFrame = [&] {
        for (const auto& child : root(apple)->get_display_list())
            if (child && child->get_name() == "obj") return child->cast_to_sprite()->get_current_frame();
        return -1;
    };
    play(3);
    EXPECT_GT(nestedFrame(), 0);
    controller->gotoAndStop(apple, MiniGameValue::integer(1));
    EXPECT_EQ(nestedFrame(), 0);
    controller->gotoAndStop(apple, MiniGameValue::string("idle"));
    play(3);
    EXPECT_GT(root(apple)->get_current_frame(), 0);
    controller->gotoAndStop(apple, MiniGameValue::string("idle"));
    EXPECT_EQ(root(apple)->get_current_frame(), 0);

    // nextFrame steps and wraps from the last frame to the first.
    controller->nextFrame(apple);
    EXPECT_EQ(apple->getLabel(), "found");
    controller->nextFrame(apple);
    EXPECT_EQ(apple->getFrame(), 0);
    EXPECT_EQ(apple->getLabel(), "idle");

    // Values of other kinds, and no object, change nothing.
    controller->gotoAndStop(apple, MiniGameValue::boolean(true));
    controller->gotoAndStop(nullptr, MiniGameValue::string("found"));
    controller->nextFrame(nullptr);
    controller->applySetter("visible", MiniGameValue::boolean(false), nullptr);
    EXPECT_EQ(apple->getLabel(), "idle");

    // Setters: bools only.
    struct Setter {
        const char* name;
        MiniGameValue value;
        bool visible, enabled;
    };
    for (const Setter& s : {Setter{"visible", MiniGameValue::boolean(false), false, true},
                            Setter{"visible", MiniGameValue::integer(1), false, true},
                            Setter{"enabled", MiniGameValue::boolean(false), false, false},
                            Setter{"enabled", MiniGameValue::string("true"), false, false},
                            Setter{"alpha", MiniGameValue::boolean(true), false, false},
                            Setter{"visible", MiniGameValue::boolean(true), true, false}}) {
        controller->applySetter(s.name, s.value, apple);
        EXPECT_EQ(apple->getClip()->isVisible(), s.visible) << s.name;
        EXPECT_EQ(apple->getEnabled(), s.enabled) << s.name;
    }
}

TEST_F(MiniGameV1RuntimeTest, AnInitObjectReturnsToItsLabelAfterItsAnimation) {
    Content c = withOpenGoal();
    c.call("setObject", {"apple", L::object({{"initLabel", "idle"}, {"onAnimComplete", L::object({{"init", 1}})}})})
        .call("onInit", {"apple", L::object({{"always", L::object({{"actions", "a"}})},
                                             {"usual", L::object({{"actions", "u"}})},
                                             {"win", L::object({{"actions", "w"}})},
                                             {"defeat", L::object({{"actions", "d"}})}})})
        .action("leave", {{"obj", "apple"}, {"func", "gotoAndStop"}, {"value", "found"}})
        .action("win", {{"obj", "_root"}, {"func", "setState"}, {"value", "goal"}, {"arg", 99}});
    start(c);
    auto apple = object("apple");
    EXPECT_TRUE(apple->getInit());
    EXPECT_TRUE(apple->getEndWatchArmed());

    // The end of the first animation: back to "idle", then "always" and, with no result, "usual".
    play(12);
    EXPECT_EQ(runs(), (std::vector<std::string>{"apple:a", "apple:u"}));
    EXPECT_EQ(apple->getLabel(), "idle");
    play(12);  // returning to the initial label does not arm the watch again
    EXPECT_TRUE(runs().empty());

    // Leaving the initial label arms it again; after a win the blocks are "always" and "win".
    controller->doAction(MiniGameCall{"doAction", 2, {MiniGameValue::string("x"), MiniGameValue::string("win")}});
    EXPECT_TRUE(controller->isGameOver());
    runs();
    controller->runAction("apple", "leave");
    EXPECT_EQ(apple->getLabel(), "found");
    play(4);
    EXPECT_EQ(runs(), (std::vector<std::string>{"apple:leave", "apple:a", "apple:w"}));
    EXPECT_EQ(apple->getLabel(), "idle");

    // An object the table does not name only returns to its label.
    controller->onObjectStateChange(object("pear"));
    controller->onObjectStateChange(nullptr);
    EXPECT_TRUE(runs().empty());
}

TEST_F(MiniGameV1RuntimeTest, ResetClearsTheGameAndTheCallbacksOutliveNothing) {
    Content c;
    c.call("setGlobal", {L::object({{"gameOverTimeOut", 500}, {"exitBtn", L::object({{"textId", "exit"}})}})})
        .call("addState", {"s", L::object({{"value", 0}})})
        .action("set", {{"obj", "_root"}, {"func", "setState"}, {"value", "s"}, {"arg", 1}});
    start(c, "exit:Выйти");
    controller->runAction("x", "set");
    EXPECT_TRUE(controller->isGameOver());
    EXPECT_TRUE(controller->m_resultCountdown.isRunning());

    controller->reset();
    EXPECT_FALSE(controller->isGameOver());
    EXPECT_FALSE(controller->m_delayResult);
    EXPECT_EQ(controller->m_resultDelayMs, 500);  // kept; the next "setGlobal" decides again
    EXPECT_TRUE(content->getChildren().empty());
    now += 10;
    play(1);
    EXPECT_TRUE(alerts.empty());

    // A result alert's buttons and a clip's end hold the controller weakly.
    start(c, "exit:Выйти");
    controller->showResultAlert(true, "t");
    ASSERT_EQ(alerts.size(), 1u);
    auto apple = object("apple");
    controller.reset();
    alerts[0].buttons.front().callback();
    apple->onAnimationEnd();
    EXPECT_TRUE(windowCalls("GUIMiniGameWindow").empty());
    EXPECT_TRUE(sent.empty());
}

}  // namespace minigame_v1_tests
