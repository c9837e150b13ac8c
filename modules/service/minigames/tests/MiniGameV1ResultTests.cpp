// Version-1 states, win and defeat, the result alert with its delay, exit and replay, and the
// generated garden played to its win.

#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "tests/support/AmfTestHelpers.h"
#include "modules/service/minigames/tests/MiniGameV1TestSupport.h"

namespace minigame_v1_tests {

// Follows a game from a state change to its end: setState stores a value, marks whether a target
// is reached, runs the change handlers and, when the game is decided, leads to a result alert, at
// once or after a delay. Alerts are collected in alerts, so the tests read their texts and call
// the button callbacks directly; sent and windowCalls() then show what a button did outside the
// game. The fixture can add a location screen, which the exit button of a won game needs for its
// link. The last test plays the generated garden from the first click to the closed window.
class MiniGameV1ResultTest : public MiniGameV1Test {
protected:
    void TearDown() override {
        // World is a singleton that outlives the test, so link 12 would otherwise still be there
        // for the next test in the process.
        World::getInstance()->setAreaLinks(AmfLongMap<AreaLink>{});
        MiniGameV1Test::TearDown();
    }
    /// The location screen with the link 12, a plain move the server decides.
    void withLocation() {
        AmfLongMap<AreaLink> links;
        links[12] = AreaLink(qm::test::object({{"id", 12}, {"title", "link 12"}}));
        World::getInstance()->setAreaLinks(std::move(links));
        // The exit link needs this frame as well as the table entry: with the frame set to null, a
        // win sends nothing.
        gui->setMainAreaFrame(std::make_shared<GUIMainAreaFrame>(std::make_shared<AreaMap>()));
    }
    // Flattens each button to "text style tag", for example "Выйти Red -255", in display order, so
    // one comparison covers texts, styles, tags and count.
    std::vector<std::string> buttons(const Alert& a) const {
        std::vector<std::string> out;
        for (const auto& b : a.buttons) out.push_back(b.text + " " + b.style + " " + std::to_string(b.tag));
        return out;
    }
    // at() throws for an unknown state, so a misspelt name fails the test, where operator[] would
    // quietly add a state.
    bool reached(const std::string& name) const { return controller->m_states.at(name).reached; }
};

TEST_F(MiniGameV1ResultTest, TargetsAreReachedByEqualValues) {
    Content c = withOpenGoal();
    c.call("addState", {"s", L::object({{"value", 0}, {"targets", L::list({1, 3})}})})
        .call("addState", {"fixed", L::object({{"targets", 1}})});
    start(c);
    struct Step {
        MiniGameValue value;
        bool reached;
    };
    // The mark follows the latest value and falls back with it: 3 hits, 2 misses, and 3.0 hits
    // because int and double compare by number. The text "3" and the bool true miss, although true
    // prints just like the target 1.
    for (const Step& s : {Step{MiniGameValue::integer(3), true}, Step{MiniGameValue::integer(2), false},
                          Step{MiniGameValue(MiniGameVariant(3.0), MiniGameValueKind::Number), true},
                          Step{MiniGameValue::string("3"), false}, Step{MiniGameValue::integer(1), true},
                          Step{MiniGameValue::boolean(true), false}}) {
        controller->setState("s", s.value);
        EXPECT_EQ(reached("s"), s.reached) << MiniGameControllerV1::valueToString(s.value);
        EXPECT_TRUE(MiniGameControllerV1::valuesEqual(controller->getState("s"), s.value));
    }
    // A state without "value" never changes; an unknown one is ignored.
    controller->setState("fixed", MiniGameValue::integer(1));
    controller->setState("nobody", MiniGameValue::integer(1));
    // 1 is the target of "fixed", so a stored value would have set the mark.
    EXPECT_FALSE(reached("fixed"));
    EXPECT_EQ(controller->getState("fixed").value.which(), 0);
    EXPECT_FALSE(controller->isGameOver());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(MiniGameV1ResultTest, WinAndDefeatRules) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, L>> states;
        std::vector<std::pair<const char*, int>> sets;
        bool over;
        const char* text;  // the alert's text; "" for none
    };
    const L yes = L::boolean(true);
    const auto st = [](int value, int target, std::vector<std::pair<std::string, L>> flags) {
        flags.push_back({"value", value});
        flags.push_back({"targets", target});
        return L::object(flags);
    };
    // A lone "attemps" state at its target is a defeat, but "defeatOnTarget" needs both d1 and d2,
    // so d1 alone leaves the game open. The win is tested first, so a state that meets both rules
    // gives "Победа!". In the first case 1 is not the target 5; with no win state, the change
    // itself is enough.
    const std::vector<Case> cases = {
        {"no win state: the first change wins", {{"s", st(0, 5, {})}}, {{"s", 1}}, true, "Победа!"},
        {"win state not reached", {{"w", st(0, 2, {{"winOnTarget", yes}})}}, {{"w", 1}}, false, ""},
        {"win state reached", {{"w", st(0, 2, {{"winOnTarget", yes}})}}, {{"w", 2}}, true, "Победа!"},
        {"attempts reached while no win holds",
         {{"a", st(0, 3, {{"attemps", yes}})}, {"w", st(0, 2, {{"winOnTarget", yes}})}},
         {{"a", 3}},
         true,
         "Поражение"},
        {"attempts and win held together: the win is tested first",
         {{"aw", st(0, 3, {{"attemps", yes}, {"winOnTarget", yes}})}},
         {{"aw", 3}},
         true,
         "Победа!"},
        {"after a win the game is over",
         {{"a", st(0, 3, {{"attemps", yes}})}, {"w", st(0, 2, {{"winOnTarget", yes}})}},
         {{"w", 2}, {"a", 3}},
         true,
         "Победа!"},
        {"one of two defeat states",
         {{"d1", st(0, 1, {{"defeatOnTarget", yes}})}, {"d2", st(0, 1, {{"defeatOnTarget", yes}})},
          {"w", st(0, 2, {{"winOnTarget", yes}})}},
         {{"d1", 1}},
         false,
         ""},
        {"both defeat states",
         {{"d1", st(0, 1, {{"defeatOnTarget", yes}})}, {"d2", st(0, 1, {{"defeatOnTarget", yes}})},
          {"w", st(0, 2, {{"winOnTarget", yes}})}},
         {{"d1", 1}, {"d2", 1}},
         true,
         "Поражение"},
        {"the last win and defeat targets together",
         {{"both", st(0, 1, {{"winOnTarget", yes}, {"defeatOnTarget", yes}})}},
         {{"both", 1}},
         true,
         "Победа!"},
    };
    for (const Case& k : cases) {
        Content c;
        // No open goal is added here: it would be one more win state and would change the outcome
        // of the cases.
        for (const auto& s : k.states) c.call("addState", {s.first, s.second});
        start(c);
        alerts.clear();
        for (const auto& s : k.sets) controller->setState(s.first, MiniGameValue::integer(s.second));
        EXPECT_EQ(controller->isGameOver(), k.over) << k.what;
        ASSERT_EQ(alerts.size(), std::string(k.text).empty() ? 0u : 1u) << k.what;
        if (!alerts.empty()) EXPECT_EQ(alerts[0].text, k.text) << k.what;
    }

    // Once the game is over, setState changes nothing.
    alerts.clear();
    Content c;
    c.call("addState", {"s", L::object({{"value", 0}})});
    start(c);
    controller->setState("s", MiniGameValue::integer(1));
    controller->setState("s", MiniGameValue::integer(2));
    EXPECT_EQ(*controller->getState("s").asInt(), 1);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(MiniGameV1ResultTest, StateChangeHandlers) {
    Content c = withOpenGoal();
    // "usual" fits a change that leaves the game open, "win" and "defeat" a decided one, and
    // "always" both. "other" is no known member and "noActions" has nothing to run, so neither
    // leaves a record.
    c.call("addState", {"s", L::object({{"value", 0}, {"targets", 2}})})
        .call("onStateChange", {"s", L::object({{"onTarget", L::object({{"actions", L::list({"hit", "again"})}})}})})
        .call("onAnyStateChange", {L::object({{"win", L::object({{"actions", "won"}})},
                                              {"usual", L::object({{"actions", "usual"}})},
                                              {"always", L::object({{"actions", "always"}})},
                                              {"defeat", L::object({{"actions", "lost"}})},
                                              {"other", L::object({{"actions", "other"}})},
                                              {"noActions", L::object({{"value", 1}})}})});
    start(c);
    controller->setState("s", MiniGameValue::integer(1));
    // Handlers run with the context "state". "always" comes before "usual", though the content
    // lists it later, because members go in key order.
    EXPECT_EQ(runs(), (std::vector<std::string>{"state:always", "state:usual"}));
    controller->setState("s", MiniGameValue::integer(2));
    // The state's own "onTarget" actions run first, in list order, and the handlers for any state
    // follow.
    EXPECT_EQ(runs(), (std::vector<std::string>{"state:hit", "state:again", "state:always", "state:usual"}));
    controller->setState("s", MiniGameValue::integer(3));
    EXPECT_EQ(runs(), (std::vector<std::string>{"state:always", "state:usual"}));  // reached no more
    controller->setState("goal", MiniGameValue::integer(99));
    EXPECT_EQ(runs(), (std::vector<std::string>{"state:always", "state:won"}));

    // Each member is judged in its turn: "always" (first in key order) wins the game, so "usual"
    // no longer holds and "win" does; the nested win shows the one result.
    Content turn;
    // The condition goal == 0 stops the recursion: "finish" sets goal to 1, so the "always" of
    // that nested change finds it false.
    turn.call("addState", {"goal", L::object({{"value", 0}, {"targets", 1}, {"winOnTarget", L::boolean(true)}})})
        .call("addState", {"s", L::object({{"value", 0}})})
        .call("onAnyStateChange", {L::object({{"always", L::object({{"actions", "always"}})},
                                              {"usual", L::object({{"actions", "usual"}})},
                                              {"win", L::object({{"actions", "won"}})}})})
        .action("always", {{"ifBlock", L::object({{"state", "goal"}, {"value", 0}, {"operation", "=="}})},
                           {"thenBlock", L::object({{"actions", "finish"}})}})
        .action("finish", {{"obj", "_root"}, {"func", "setState"}, {"value", "goal"}, {"arg", 1}});
    start(turn);
    alerts.clear();
    runs();
    controller->setState("s", MiniGameValue::integer(1));
    // The change of s runs "always", which runs "finish". Inside it the change of goal wins the
    // game and runs its own "always" and "won". Back in the outer change "usual" no longer fits,
    // and "won" runs again. So a "win" handler can run twice for a single result.
    EXPECT_EQ(runs(), (std::vector<std::string>{"state:always", "state:finish", "state:always", "state:won",
                                                "state:won"}));
    EXPECT_TRUE(controller->isGameOver());
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(MiniGameV1ResultTest, AHandlerThatEndsTheGameShowsOneResult) {
    Content c = withOpenGoal();
    c.call("addState", {"s", L::object({{"value", 0}, {"targets", 1}})})
        .call("onStateChange", {"s", L::object({{"onTarget", L::object({{"actions", "finish"}})}})})
        .action("finish", {{"obj", "_root"}, {"func", "setState"}, {"value", "goal"}, {"arg", 99}});
    start(c);
    controller->setState("s", MiniGameValue::integer(1));
    EXPECT_TRUE(controller->isGameOver());
    // The outer setState goes on after its handler and finds the game already over; it must not
    // add a second alert.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(MiniGameV1ResultTest, TheResultAlert) {
    struct Case {
        const char* what;
        bool won;
        L global;
        // Texts by id as "id:text" pairs; a single pair may stand without braces. The text ids in
        // global are looked up here.
        const char* clientData;
        const char* title;
        const char* text;
        std::vector<std::string> buttons;
    };
    // Where no id is given, the defaults show: "Победа!", "Поражение" and "Сыграть еще раз". Exit
    // needs just its entry, but replay also needs "onWin" or "onDefeat" to fit the result, so a
    // defeat with only "onWin" has no buttons. "defeatTextId" has no effect on a win. Exit stands
    // before replay.
    const std::vector<Case> cases = {
        {"win with its text and exit",
         true,
         L::object({{"winTextId", "win"}, {"exitBtn", L::object({{"textId", "exit"}})}}),
         "{win:Все предметы найдены!,exit:Выйти}",
         "Сообщение",
         "Все предметы найдены!",
         {"Выйти Red -255"}},
        {"defeat with a replay button of no text",
         false,
         L::object({{"replayBtn", L::object({{"onDefeat", L::boolean(true)}})}}),
         "{win:Ура}",
         "Сообщение",
         "Поражение",
         {"Сыграть еще раз Green 0"}},
        {"defeat: replay shown only on a win",
         false,
         L::object({{"replayBtn", L::object({{"textId", "again"}, {"onWin", L::boolean(true)}})}}),
         "again:Ещё",
         "Сообщение",
         "Поражение",
         {}},
        {"win with exit and replay of its own text",
         true,
         L::object({{"defeatTextId", "lose"},
                    {"exitBtn", L::object({{"textId", "exit"}})},
                    {"replayBtn", L::object({{"textId", "again"}, {"onWin", L::boolean(true)}})}}),
         "{exit:Выйти,again:Ещё раз,lose:Увы}",
         "Сообщение",
         "Победа!",
         {"Выйти Red -255", "Ещё раз Green 0"}},
        {"defeat with its own text, no buttons", false, L::object({{"defeatTextId", "lose"}}), "lose:Увы", "Сообщение",
         "Увы", {}},
        {"no exit and no replay", true, L::object({}), "", "Сообщение", "Победа!", {}},
    };
    for (const Case& k : cases) {
        Content c;
        c.call("setGlobal", {k.global}).call("addState", {"s", L::object({{"value", 0}})});
        // A defeat takes two states: the win state "goal" stays unreached, for without a win state
        // the change of "lost" would itself count as a win.
        if (!k.won) c.call("addState", {"lost", L::object({{"value", 0}, {"targets", 1}, {"attemps", L::boolean(true)}})});
        if (!k.won) c.call("addState", {"goal", L::object({{"value", 0}, {"targets", 9}, {"winOnTarget", L::boolean(true)}})});
        start(c, k.clientData);
        alerts.clear();
        controller->setState(k.won ? "s" : "lost", MiniGameValue::integer(1));
        ASSERT_EQ(alerts.size(), 1u) << k.what;
        EXPECT_EQ(alerts[0].title, k.title) << k.what;
        EXPECT_EQ(alerts[0].text, k.text) << k.what;
        EXPECT_EQ(buttons(alerts[0]), k.buttons) << k.what;
        EXPECT_FALSE(alerts[0].exclusive) << k.what;
        EXPECT_TRUE(alerts[0].closeOnButton) << k.what;
        for (const auto& b : alerts[0].buttons) EXPECT_EQ(b.second, 0) << k.what;
    }
}

TEST_F(MiniGameV1ResultTest, TheResultWaitsForItsDelayOfServerTime) {
    Content c;
    // The delay is in milliseconds while now counts seconds, so a game that ends at 1000 shows its
    // result at 1001.5. The second "setGlobal" passes a string instead of an object and must not
    // disturb these settings.
    c.call("setGlobal", {L::object({{"gameOverTimeOut", 1500}, {"exitBtn", L::object({{"textId", "exit"}})}})})
        .call("setGlobal", {"ignored", 5})
        .call("addState", {"s", L::object({{"value", 0}})})
        .call("regClick", {"apple", L::object({{"actions", "end"}})})
        .action("end", {{"obj", "_root"}, {"func", "setState"}, {"value", "s"}, {"arg", 1}});
    start(c, "exit:Выйти");
    controller->onClick(centre(object("apple")));
    EXPECT_TRUE(controller->isGameOver());
    EXPECT_TRUE(alerts.empty());
    now = 1000 + 1.4;
    play(2);
    EXPECT_TRUE(alerts.empty());
    // The due moment itself counts. 1001.5 is exact as a double, so the check does not depend on
    // rounding.
    now = 1000 + 1.5;
    play(1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Победа!");
    play(5);
    EXPECT_EQ(alerts.size(), 1u);

    // A replay starts without the delay and reads it again from "setGlobal"; a result still
    // pending from the last game never shows.
    now = 2000;
    // Reopens the finished game by hand, since setState would otherwise be refused and no second
    // result could be pending. That result would be due at 2001.5.
    controller->m_gameOver = false;
    controller->setState("s", MiniGameValue::integer(2));  // a second result pending
    controller->restart();
    EXPECT_TRUE(controller->m_delayResult);
    // Well past 2001.5: had restart() kept the pending result, it would show now and the count
    // would be 2.
    now = 2010;
    play(1);
    EXPECT_EQ(alerts.size(), 1u);
    // This game ends at 2010, so its delay runs to 2011.5: 2011.25 is still too early.
    controller->onClick(centre(object("apple")));
    now = 2011.25;
    play(1);
    EXPECT_EQ(alerts.size(), 1u);
    now = 2011.5;
    play(1);
    EXPECT_EQ(alerts.size(), 2u);

    // Content without "gameOverTimeOut" shows the result at once.
    alerts.clear();
    Content quick;
    quick.call("addState", {"s", L::object({{"value", 0}})});
    start(quick);
    EXPECT_FALSE(controller->m_delayResult);
    // No play() follows, so the alert must come from within setState.
    controller->setState("s", MiniGameValue::integer(1));
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MiniGameV1ResultTest, ExitRunsTheWinLinkAndClosesTheWindow) {
    Content c;
    c.call("setGlobal", {L::object({{"exitBtn", L::object({{"textId", "exit"}})}})})
        .call("addState", {"s", L::object({{"value", 0}})})
        .call("addState", {"lost", L::object({{"value", 0}, {"targets", 1}, {"attemps", L::boolean(true)}})})
        .call("addState", {"goal", L::object({{"value", 0}, {"targets", 1}, {"winOnTarget", L::boolean(true)}})});
    struct Case {
        const char* what;
        bool location;
        const char* state;
        std::vector<std::string> sent;
    };
    // The link runs only for a win with a location screen, but the window closes in each case, so
    // a link that does not run cannot keep the game open.
    for (const Case& k : {Case{"win", true, "goal", {"processLink 12"}}, Case{"defeat", true, "lost", {}},
                          Case{"win without a location", false, "goal", {}}}) {
        sent.clear();
        alerts.clear();
        callRecorder.clear();
        // Removes the frame of the case before. The link table stays filled until TearDown, so in
        // the last case it is the missing frame alone that keeps link 12 from running.
        gui->setMainAreaFrame(nullptr);
        if (k.location) withLocation();
        start(c, "{winAreaLink:12,exit:Выйти}");
        EXPECT_EQ(controller->m_winAreaLink, 12);
        controller->setState(k.state, MiniGameValue::integer(1));
        ASSERT_EQ(alerts.size(), 1u) << k.what;
        EXPECT_TRUE(sent.empty()) << k.what;
        controller->m_winAreaLink = 0;  // the button holds the link it was shown with
        alerts[0].buttons.front().callback();
        EXPECT_EQ(sent, k.sent) << k.what;
        EXPECT_EQ(windowCalls("GUIMiniGameWindow"), (std::vector<std::string>{"close"})) << k.what;
    }
    gui->setMainAreaFrame(nullptr);
}

TEST_F(MiniGameV1ResultTest, ReplayStartsTheContentAfresh) {
    Content c;
    c.call("setGlobal", {L::object({{"replayBtn", L::object({{"textId", "again"}, {"onWin", L::boolean(true)}})},
                                    {"exitBtn", L::object({{"textId", "exit"}})}})})
        .call("addState", {"s", L::object({{"value", 0}, {"targets", 2}, {"winOnTarget", L::boolean(true)}})})
        .call("regClick", {"apple", L::object({{"actions", "hide"}})})
        .action("hide", {{"obj", "_ctx"}, {"setter", "visible"}, {"value", L::boolean(false)}});
    start(c, "{again:Ещё раз,exit:Выйти}");
    // Taken before the replay, so the check further down can tell a rebuilt object from the old
    // one with its values put back.
    const auto apple = object("apple");
    controller->onClick(centre(apple));
    EXPECT_FALSE(apple->getClip()->isVisible());
    controller->setState("s", MiniGameValue::integer(2));
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(buttons(alerts[0]), (std::vector<std::string>{"Выйти Red -255", "Ещё раз Green 0"}));

    // back() is the replay button, since exit comes first in the order checked above.
    alerts[0].buttons.back().callback();
    EXPECT_FALSE(controller->isGameOver());
    EXPECT_EQ(*controller->getState("s").asInt(), 0);
    EXPECT_FALSE(reached("s"));
    EXPECT_NE(object("apple"), apple);
    EXPECT_TRUE(object("apple")->getClip()->isVisible());
    // ASSERT, because both are dereferenced next. Their texts come from the client data, which
    // must therefore still be at hand after a replay.
    ASSERT_TRUE(controller->m_exitButton && controller->m_replayButton);
    EXPECT_EQ(controller->m_exitButton->text, "Выйти");
    EXPECT_EQ(controller->m_replayButton->text, "Ещё раз");
    EXPECT_EQ(content->getChildren().size(), 5u);  // four objects and the apple's sensor

    // The new apple takes clicks like the old one, and the second game ends with the same buttons
    // as the first.
    controller->onClick(centre(object("apple")));
    controller->setState("s", MiniGameValue::integer(2));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(buttons(alerts[1]), buttons(alerts[0]));
    // A replay stays inside the game: nothing is sent and the window is not closed.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(windowCalls("GUIMiniGameWindow").empty());
}

TEST_F(MiniGameV1ResultTest, TheGardenPlaysToItsWin) {
    withLocation();
    // The client data has a text for replay too, yet the alert of this win shows the exit button
    // alone.
    startGarden("{win:Все предметы найдены!,exit:Выйти,replay:Ещё раз,winAreaLink:12}");
    const auto apple = object("apple"), pear = object("pear"), key = object("key");
    ASSERT_TRUE(apple && pear && key);
    play(3);

    controller->onClick(centre(apple));
    // The click does its work before it returns; no play() is needed for the label or the count.
    EXPECT_FALSE(apple->getEnabled());
    EXPECT_EQ(apple->getLabel(), "found");
    EXPECT_EQ(doubleOf(controller->getState("found")), 1);
    controller->onClick(centre(apple));  // found already: disabled, nothing runs
    EXPECT_EQ(doubleOf(controller->getState("found")), 1);
    play(3);
    controller->onClick(centre(pear));
    play(3);
    EXPECT_FALSE(controller->isGameOver());
    // The third find brings "found" to 3 and ends the game within the click, while the alert still
    // waits.
    controller->onClick(centre(key));
    for (const auto& o : {apple, pear, key}) {
        EXPECT_FALSE(o->getEnabled()) << o->getName();
        EXPECT_EQ(o->getLabel(), "found") << o->getName();
    }
    EXPECT_EQ(doubleOf(controller->getState("found")), 3);
    EXPECT_TRUE(controller->isGameOver());

    // The garden's own delay is 1.5 seconds: nothing shows at 1001.4, and the alert comes at
    // 1001.5.
    now = 1000 + 1.4;
    play(3);
    EXPECT_TRUE(alerts.empty());
    now = 1000 + 1.5;
    play(1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Сообщение");
    EXPECT_EQ(alerts[0].text, "Все предметы найдены!");
    EXPECT_EQ(buttons(alerts[0]), (std::vector<std::string>{"Выйти Red -255"}));
    EXPECT_TRUE(sent.empty());  // nothing left the client while the game ran

    // "Выйти" takes the game's location link, then the window closes.
    alerts[0].buttons.front().callback();
    EXPECT_EQ(sent, (std::vector<std::string>{"processLink 12"}));
    EXPECT_EQ(windowCalls("GUIMiniGameWindow"), (std::vector<std::string>{"close"}));
}

}  // namespace minigame_v1_tests
