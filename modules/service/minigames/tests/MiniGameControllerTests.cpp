// The controller on the generated garden movie, loaded through the loader and played by the real
// kit, with a recording subclass standing in for the version's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/utils/Hooks.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "effects/swf/tests/SwfTestContext.h"
#include "engine/nodes/CCNode.h"
#include "gui/tests/ToolkitTestServices.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/HiddenController.h"
#include "modules/service/minigames/MiniGameController.h"

namespace minigame_controller_tests {

using namespace swfplay;
using Ins = AbcWriter::Ins;

// The loader is asked for this path and deliver() answers under the same one, so both uses must
// share the constant. The first test also expects it to be the single read made.
const char* const kGardenUrl = "swf/minigames/garden.swf";
// An object's symbol is this prefix, a dot and the object's name, such as ".apple". The part from
// "version1" on must agree with what getUnitClassName returns below.
const std::string kPrefix = "quillmoor.minigames.content.version1.MiniGameUnit_v1";

// Writes into the controller's own log, so one list shows how the calls to the game type
// interleave with those to the rules. The vector is held by reference and must be alive whenever
// one of these methods runs.
class RecordingGameType : public GameTypeController {
public:
    RecordingGameType(std::weak_ptr<MiniGameController> controller, std::vector<std::string>& log)
        : GameTypeController(std::move(controller)), m_log(log) {}
    void update() override { m_log.push_back("type update"); }
    void start() override { m_log.push_back("type start"); }
    void onPlayerAction(const std::string& name) override { m_log.push_back("type action " + name); }

private:
    std::vector<std::string>& m_log;
};

/// The rules write what they are asked to the log; setGlobal keeps the text ids and
/// addClickSensor the click actions, as the version's rules do.
class RecordingController : public MiniGameController {
public:
    // Both arguments are plain pointers. The fixture holds the owners and lets go of the
    // controller before them.
    RecordingController(GUIMiniGameWindow* window, cocos2d::CCNode* contentNode) {
        m_window = window;
        m_contentNode = contentNode;
    }

    // An argument that is not an object is skipped, and a key that is absent leaves its member as
    // it was, so several calls can each supply part of the texts.
    void setGlobal(const MiniGameCall& call) override {
        log.push_back("setGlobal");
        for (const MiniGameValue& arg : call.args) {
            const MiniGameValueMap* d = arg.asMap();
            if (!d) continue;
            // Gives none both for an absent key and for a value that is not a string. The second
            // field of Text starts empty: only the id is known here, and ClientDataParameters
            // expects the words themselves once the client data has been read.
            const auto text = [&](const std::string& key) -> boost::optional<Text> {
                const auto it = d->find(key);
                if (it == d->end() || !it->second.asString()) return boost::none;
                return Text{*it->second.asString(), std::string()};
            };
            if (auto t = text("winTextId")) m_winText = t;
            if (auto t = text("defeatTextId")) m_defeatText = t;
            if (const MiniGameValueMap* exit = getMemberObject(*d, "exitBtn"))
                if (exit->count("textId")) m_exitButton = Text{*exit->at("textId").asString(), std::string()};
        }
    }
    void randomizer(const MiniGameCall&) override { log.push_back("randomizer"); }
    void setObject(const MiniGameCall& call) override { log.push_back("setObject " + std::to_string(call.args.size())); }
    // The log line is written even for a null definition, but m_clickActions gains an entry only
    // if the definition holds an "actions" list. The garden's three regClick calls arrive here and
    // leave three entries.
    void addClickSensor(const std::string& name, const MiniGameValueMap* definition) override {
        log.push_back("addClickSensor " + name);
        if (definition)
            if (auto actions = getMapList(*definition, "actions")) m_clickActions[name] = *actions;
    }
    // The action comes last in the line, so an empty one leaves a trailing space: doAction("solo")
    // is logged as "runAction solo ".
    void runAction(const std::string& context, const std::string& action) override {
        log.push_back("runAction " + context + " " + action);
    }
    // With both outcomes fixed to false, ticking the game cannot bring a win or a defeat from the
    // rules, and the tests can play as many frames as they need.
    bool checkWin() override { return false; }
    bool checkDefeat() override { return false; }
    void setState(const std::string& name, const MiniGameValue&) override { log.push_back("setState " + name); }
    MiniGameValue getState(const std::string&) override { return {}; }
    std::string getUnitClassName() override { return "version1.MiniGameUnit_v1"; }
    std::shared_ptr<MiniGameVisualObject> findObject(const std::string& name) override {
        const auto it = m_objects.find(name);
        return it == m_objects.end() ? nullptr : it->second;
    }
    void onObjectStateChange(const std::shared_ptr<MiniGameVisualObject>& object) override {
        log.push_back("stateChange " + object->getName());
    }
    // The line is logged before the base empties the game, and the log itself is left alone. That
    // is how a test sees that parseContent and restart begin with a reset: "reset" is the first
    // entry.
    void reset() override {
        log.push_back("reset");
        MiniGameController::reset();
    }

    std::vector<std::string> log;
    using MiniGameController::m_actionTable;
    using MiniGameController::m_anyStateChangeHandler;
    using MiniGameController::m_arithmeticTable;
    using MiniGameController::m_calls;
    using MiniGameController::m_clickActions;
    using MiniGameController::m_exitButton;
    using MiniGameController::m_gameType;
    using MiniGameController::m_hasHintTime;
    using MiniGameController::m_initTable;
    using MiniGameController::m_objects;
    using MiniGameController::m_operandTable;
    using MiniGameController::m_randomCfgTable;
    using MiniGameController::m_resultCountdown;
    using MiniGameController::m_stateChangeTable;
    using MiniGameController::m_states;
    using MiniGameController::m_winAreaLink;
    using MiniGameController::m_winText;
};

// Keys come out in the container's own order. For the controller's tables that is sorted by name,
// so expectations are written alphabetically and say nothing about the order in which the entries
// were added.
template <class Map>
std::vector<std::string> keysOf(const Map& m) {
    std::vector<std::string> out;
    for (const auto& e : m) out.push_back(e.first);
    return out;
}

/// Content whose constructor makes the calls given.
Bytes contentMovie(const std::vector<Ins>& calls) {
    SwfWriter w(64, 64, 24);
    AbcWriter abc;
    // Every statement added by call() reads the property "game" from the instance, so this part
    // has to come first: it pushes the scope, runs the base constructor and stores a new
    // MiniGameUnit_v1 in "game". The slot of that name declared below is what initproperty fills.
    std::vector<Ins> code = {"getlocal_0",       "pushscope",
                             "getlocal_0",       {"constructsuper", {0}},
                             "getlocal_0",       {"getlex", {"MiniGameUnit_v1"}},
                             {"construct", {0}}, {"initproperty", {"game"}}};
    code.insert(code.end(), calls.begin(), calls.end());
    code.push_back("returnvoid");
    AbcWriter::Class c;
    c.name = "quillmoor.minigames.content.Rules";
    c.iinit = abc.function("Rules", code);
    c.slots = {"game"};
    abc.addClass(c);
    w.doAbc(abc.finish(), "rules");
    // In a SymbolClass tag the character id 0 stands for the main timeline, which makes this class
    // the document class of the movie.
    w.symbolClass({{0, c.name}});
    w.showFrame();
    return w.finish();
}

// Appends one statement of the form this.game.name(args). The count is the number of values left
// on the stack, not the number of instructions: "s" and {value:1} take four instructions (two
// strings, a byte and a newobject) but are passed with a count of 2.
void call(std::vector<Ins>& code, const char* name, std::vector<Ins> args, int count) {
    code.push_back("getlocal_0");
    code.push_back({"getproperty", {"game"}});
    code.insert(code.end(), args.begin(), args.end());
    code.push_back({"callpropvoid", {name, count}});
}

class MiniGameControllerTest : public SwfTestContext {
protected:
    // The content node and the window must exist before the controller, which receives plain
    // pointers to them. The result of take() is dropped so that lines logged earlier do not count
    // against this test.
    void SetUp() override {
        SwfTestContext::SetUp();
        gameswf::register_log_callback(swftest::LogLines::record);
        swftest::LogLines::take();
        content = cocos2d::CCNode::create();
        window = std::make_shared<GUIMiniGameWindow>();
        controller = std::make_shared<RecordingController>(window.get(), content.get());
    }
    // The controller goes first because it points at the window and the content node. The server
    // time function is cleared since a test may have installed a lambda that refers to one of its
    // local variables, which is gone by now.
    void TearDown() override {
        controller.reset();
        window.reset();
        content.reset();
        Utils::setServerTimeFunction(nullptr);
        gameswf::register_log_callback(nullptr);
        SwfTestContext::TearDown();
    }

    /// The garden through the loader: the read is answered with the generated bytes.
    std::shared_ptr<TSWFDefinition> garden() {
        TSWFLoader loader;
        int loaded = 0;
        loader.setCallback([&loaded] { ++loaded; });
        if (loader.load(kGardenUrl)) {  // false once the definition is cached: the callback ran inside
            const Bytes bytes = qm::devcontent::swfMiniGameGardenMovie();
            deliver(kGardenUrl, &bytes);
            for (int i = 0; i < 10 && !loaded; ++i) frame({&loader});
        }
        // Holds on both paths: with a fresh read the callback comes during the frames above, with
        // a cached definition during load itself. The ten frames are only an upper limit, so a
        // load that never ends fails here and does not hang.
        EXPECT_EQ(loaded, 1);
        return loader.getDefinition();
    }
    // The default height of 300 is the one used to flip y in the expectations: a marker at y 120
    // in the movie ends at 180 in the content node. The definition also stays in the fixture's
    // member, so a test can parse it again after the controller has dropped it.
    void start(const std::string& clientData = std::string(), cocos2d::CCSize size = cocos2d::CCSize(400, 300)) {
        movie = garden();
        // An ASSERT in a helper returns from the helper alone, so the calling test goes on with
        // whatever game the controller held before.
        ASSERT_TRUE(movie);
        controller->parseContent(movie, clientData, size);
    }
    /// One frame of the game: the controller's tick, then the clips drawn (drawing advances them).
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            Model::getInstance()->flush();
            controller->update(1.f / 60);
            content->visit();
        }
    }
    // Gives null for an unknown name, where at() would throw.
    std::shared_ptr<MiniGameVisualObject> object(const std::string& name) {
        const auto it = controller->m_objects.find(name);
        return it == controller->m_objects.end() ? nullptr : it->second;
    }
    // rfind with position 0 matches only at the start of the line, so this is a prefix test. Lines
    // keep their order, and resets, state changes and the game type's own updates are left out.
    std::vector<std::string> runs() const {
        std::vector<std::string> out;
        for (const auto& line : controller->log)
            if (line.rfind("runAction", 0) == 0 || line.rfind("type action", 0) == 0) out.push_back(line);
        return out;
    }

    // The window's widgets on no screen, their pictures' reads recorded, not made.
    qm::test::ScopedToolkitServices services;
    // Members are destroyed in reverse order, so declaring the node and the window ahead of the
    // controller keeps the order of TearDown even where a member was not cleared there.
    std::shared_ptr<cocos2d::CCNode> content;
    std::shared_ptr<GUIMiniGameWindow> window;
    std::shared_ptr<RecordingController> controller;
    std::shared_ptr<TSWFDefinition> movie;
};

TEST_F(MiniGameControllerTest, TheGardenGivesItsObjectsAndTables) {
    start();
    EXPECT_EQ(reads, (std::vector<std::string>{kGardenUrl}));
    EXPECT_EQ(keysOf(controller->m_objects), (std::vector<std::string>{"apple", "bg", "key", "pear"}));
    struct Expected {
        const char* name;
        int depth;
        float x, y;
    };
    // Positions are those of the movie, with y growing downwards and no padding applied. The apple
    // is at y 120 here, while its place in the content node is 180. Depth 2 is not used by any
    // object, so depths cannot be taken as indexes into the sorted names.
    for (const Expected& e : {Expected{"apple", 3, 100, 120}, Expected{"bg", 1, 0, 0}, Expected{"key", 5, 300, 100},
                              Expected{"pear", 4, 200, 150}}) {
        auto o = object(e.name);
        ASSERT_TRUE(o && o->getClip()) << e.name;
        EXPECT_EQ(o->getName(), e.name);
        EXPECT_EQ(o->getDepth(), e.depth) << e.name;
        EXPECT_EQ(o->getOrigin().x, e.x) << e.name;
        EXPECT_EQ(o->getOrigin().y, e.y) << e.name;
        EXPECT_EQ(o->getClip()->getState(), 2) << e.name;  // playing
        // Each object has two levels under the content node: a holder whose z order is the depth
        // in the movie, and inside it the clip at a fixed 255. The stacking of objects therefore
        // rests on the holders, and the clip's own z order says nothing about it.
        cocos2d::CCNode* holder = o->getClip()->getParent();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getParent(), content.get());
        EXPECT_EQ(holder->getZOrder(), static_cast<float>(e.depth));
        EXPECT_EQ(holder->getAnchorPoint().x, 0.f);
        EXPECT_EQ(holder->getAnchorPoint().y, 1.f);
        EXPECT_EQ(o->getClip()->getZOrder(), 255.f);
        EXPECT_EQ(o->getController(), controller);
    }
    EXPECT_EQ(content->getChildren().size(), 4u);

    EXPECT_EQ(controller->log.front(), "reset");
    EXPECT_EQ(std::count(controller->log.begin(), controller->log.end(), "setGlobal"), 1);
    // These lines follow the order of the regClick calls in the content, with pear ahead of key,
    // unlike the sorted keys of m_objects.
    std::vector<std::string> sensors;
    for (const auto& l : controller->log)
        if (l.rfind("addClickSensor", 0) == 0) sensors.push_back(l);
    EXPECT_EQ(sensors, (std::vector<std::string>{"addClickSensor apple", "addClickSensor pear", "addClickSensor key"}));
    ASSERT_EQ(keysOf(controller->m_states), (std::vector<std::string>{"found"}));
    EXPECT_FALSE(controller->m_states.at("found").reached);
    // The first recorded call is setGlobal. value_or(0) turns an absent number into a plain
    // mismatch with 1500, so the test reports it and carries on.
    EXPECT_EQ(getObjectInt(&controller->m_calls.begin()->args[0], "gameOverTimeOut").value_or(0), 1500);
    EXPECT_EQ(keysOf(controller->m_actionTable), (std::vector<std::string>{"count", "hide", "take"}));
    EXPECT_EQ(keysOf(controller->m_operandTable), (std::vector<std::string>{"foundNow", "one"}));
    EXPECT_EQ(keysOf(controller->m_arithmeticTable), (std::vector<std::string>{"foundPlusOne"}));
    EXPECT_EQ(controller->m_clickActions.size(), 3u);

    // The content class never ran: placing every object wrote no stop of ActionScript.
    for (const std::string& line : swftest::LogLines::take())
        EXPECT_EQ(line.find("ActionScript stopped"), std::string::npos) << line;
    // A name with a further dot is in the symbol table but no object of its own.
    EXPECT_NE(movie->findSymbol(kPrefix + ".apple.idle.obj"), nullptr);
}

// One constructor makes every call, good and bad arguments mixed, and the tables are checked
// afterwards. Of the four addState calls only the two for "s" leave a state: an empty name and a
// definition that is an integer add nothing.
TEST_F(MiniGameControllerTest, CallsAreDispatchedByName) {
    std::vector<Ins> code;
    call(code, "addState", {{"pushstring", {"s"}}, {"pushstring", {"value"}}, {"pushbyte", {1}}, {"newobject", {1}}}, 2);
    call(code, "addState", {{"pushstring", {"s"}}, {"pushstring", {"value"}}, {"pushbyte", {2}}, {"newobject", {1}}}, 2);
    call(code, "addState", {{"pushstring", {""}}, {"pushstring", {"value"}}, {"pushbyte", {2}}, {"newobject", {1}}}, 2);
    call(code, "addState", {{"pushstring", {"notObject"}}, {"pushbyte", {2}}}, 2);
    call(code, "onAnyStateChange", {{"pushstring", {"a"}}, {"pushbyte", {1}}, {"newobject", {1}}}, 1);
    call(code, "onAnyStateChange", {{"pushstring", {"b"}}, {"pushbyte", {1}}, {"newobject", {1}}, {"pushbyte", {2}}}, 2);
    call(code, "doAction", {{"pushstring", {"ctx"}}, {"pushstring", {"act"}}}, 2);
    call(code, "doAction", {{"pushstring", {"solo"}}}, 1);
    call(code, "randomCfg", {{"pushstring", {"r"}}, {"pushstring", {"x"}}, {"pushbyte", {1}}, {"newobject", {1}}}, 2);
    call(code, "onInit", {{"pushstring", {"i"}}, {"pushstring", {"x"}}, {"pushbyte", {1}}, {"newobject", {1}}}, 2);
    call(code, "onStateChange", {{"pushstring", {"sc"}}, {"pushstring", {"x"}}, {"pushbyte", {1}}, {"newobject", {1}}}, 2);
    call(code, "addAlt", {{"pushstring", {"alt"}}}, 1);
    call(code, "SetObject", {{"pushstring", {"case"}}}, 1);
    call(code, "setObject", {{"pushstring", {"o"}}}, 1);
    call(code, "randomizer", {{"pushstring", {"o"}}}, 1);
    auto rules = define(contentMovie(code), "swf/minigames/rules.swf");
    controller->parseContent(rules, "", cocos2d::CCSize(64, 64));

    ASSERT_EQ(keysOf(controller->m_states), (std::vector<std::string>{"s"}));
    // Both addState calls stay in the recorded list, the first still with value 1, while the table
    // entry for "s" points to the later definition with value 2. A repeated name thus replaces the
    // entry and leaves the earlier call untouched.
    EXPECT_EQ(getObjectInt(&controller->m_calls.begin()->args[1], "value").value_or(0), 1);
    const MiniGameValueMap* second = controller->m_states.at("s").definition;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second->at("value").asInt(), 2);
    EXPECT_FALSE(controller->m_states.at("s").reached);
    ASSERT_NE(controller->m_anyStateChangeHandler, nullptr);  // the two-argument call changed nothing
    EXPECT_EQ(keysOf(*controller->m_anyStateChangeHandler), (std::vector<std::string>{"a"}));
    EXPECT_EQ(keysOf(controller->m_randomCfgTable), (std::vector<std::string>{"r"}));
    EXPECT_EQ(keysOf(controller->m_initTable), (std::vector<std::string>{"i"}));
    EXPECT_EQ(keysOf(controller->m_stateChangeTable), (std::vector<std::string>{"sc"}));
    EXPECT_EQ(runs(), (std::vector<std::string>{"runAction ctx act", "runAction solo "}));
    EXPECT_EQ(std::vector<std::string>(controller->log.end() - 2, controller->log.end()),
              (std::vector<std::string>{"setObject 1", "randomizer"}));
    EXPECT_TRUE(controller->m_objects.empty());  // no symbol under the prefix

    // Built by hand, so argCount and args have to be set to agree. A single argument that is not
    // an object clears the handler, whereas the two-argument call above left it in place.
    MiniGameCall clear;
    clear.name = "onAnyStateChange";
    clear.argCount = 1;
    clear.args = {MiniGameValue::string("x")};
    controller->onAnyStateChange(clear);
    EXPECT_EQ(controller->m_anyStateChangeHandler, nullptr);
}

TEST_F(MiniGameControllerTest, ClientDataParameters) {
    struct Case {
        const char* data;
        int winAreaLink;
        // Tells whether the parameter was given, not whether it is positive: "hiddenHintTime:0"
        // sets it to 1 yet does not make a HiddenController. For 30 both are true, and without the
        // parameter both are false.
        int hasHintTime;
        bool hiddenGame;  // a positive hint time makes the hidden-object game type
    };
    for (const Case& c : {Case{"{winAreaLink:12,hiddenHintTime:30}", 12, 1, true},
                          Case{"hiddenHintTime:0", 0, 1, false}, Case{"", 0, 0, false},
                          Case{"winAreaLink:x7", 0, 0, false}}) {
        // All cases run on one controller, so each also checks that values of the previous one do
        // not linger. The third, with empty data, expects a hint flag of 0 right after the second
        // has set it to 1. In the fourth, "x7" is not a number and reads as 0.
        start(c.data);
        EXPECT_EQ(controller->m_winAreaLink, c.winAreaLink) << c.data;
        EXPECT_EQ(controller->m_hasHintTime, c.hasHintTime) << c.data;
        EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<HiddenController>(controller->m_gameType)),
                  c.hiddenGame)
            << c.data;
    }
    // The comma inside the brackets does not end the value, and both pairs of brackets are
    // stripped from the result. The next two lines show that a line break separates parameters as
    // a comma does, and that an absent name gives an empty string.
    EXPECT_EQ(MiniGameController::getContentParameter("y:1,x:[(a,b)]", "x"), "a,b");
    EXPECT_EQ(MiniGameController::getContentParameter("x:1\nz:2", "z"), "2");
    EXPECT_EQ(MiniGameController::getContentParameter("x:1", "q"), "");

    // The ids come from the garden's setGlobal call ("win", "exit") and serve as the parameter
    // names here, so each text is found by looking up its id in the client data.
    start("{win:Победа!,exit:Выход}");
    ASSERT_TRUE(controller->m_winText);
    EXPECT_EQ(controller->m_winText->textId, "win");
    EXPECT_EQ(controller->m_winText->text, "Победа!");
    ASSERT_TRUE(controller->m_exitButton);
    EXPECT_EQ(controller->m_exitButton->text, "Выход");
}

TEST_F(MiniGameControllerTest, PlacingClipsAtTheirMarkers) {
    // Padding and scale are set before start() because the clips are placed while the content is
    // parsed. The padding is divided by the node's scale and rounded to whole units.
    window->setPadding(16, 0, 0, 16);
    content->setScale(1.5f);
    start();
    // Without "obj": where the movie placed it, shifted by the padding (16 / 1.5 -> 11), flipped.
    auto bg = object("bg");
    const auto& t = bg->getHolderTransform(false);
    EXPECT_FLOAT_EQ(t.tx, 0 + 11.f);
    EXPECT_FLOAT_EQ(t.ty, 300 - (0 - 11.f));
    // The matrix is in twips, 20 to the pixel, while the holder transform is in pixels: an x of 11
    // becomes 220.
    EXPECT_FLOAT_EQ(bg->getMatrix().m_[0][2], t.tx * 20);
    // With "obj": the clip shows the child alone, at the object's place.
    auto apple = object("apple");
    const auto& a = apple->getHolderTransform(false);
    // Worked through: x is 100 + 11 = 111, or 2220 twips, and y is 300 - (120 - 11) = 191, or 3820
    // twips.
    EXPECT_FLOAT_EQ(a.tx, 100 + 11.f);
    EXPECT_FLOAT_EQ(a.ty, 300 - (120 - 11.f));
    EXPECT_FLOAT_EQ(apple->getMatrix().m_[0][2], a.tx * 20);
    EXPECT_FLOAT_EQ(apple->getMatrix().m_[1][2], a.ty * 20);
    gameswf::sprite_instance* root = apple->getClip()->getAnimation()->getCharacter()->cast_to_sprite();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_frame_count(), 6);  // the "obj" clip, not the two-label object
    EXPECT_EQ(apple->getLabel(), "idle");
    EXPECT_EQ(apple->getFrame(), 0);

    // A height that is not a number cannot be used for the flip. The y translation is then
    // expected to be 0 and not NaN, while x keeps its 111 pixels, since the padding and scale set
    // above still apply.
    start("", cocos2d::CCSize(400, std::nanf("")));
    EXPECT_EQ(object("apple")->getMatrix().m_[1][2], 0.f);
    EXPECT_FLOAT_EQ(object("apple")->getMatrix().m_[0][2], 111.f * 20);
}

TEST_F(MiniGameControllerTest, ClicksRunTheActionsOfTheTopmostHitObject) {
    start();
    auto apple = object("apple");
    auto pear = object("pear");
    // Put in after start(), because the reset at the beginning of parseContent drops whatever game
    // type was there.
    controller->m_gameType = std::make_shared<RecordingGameType>(controller, controller->log);
    // The apple stands at (100, 300 - 120) in the content node; its square is 40 x 40.
    const cocos2d::CCPoint atApple(100, 180);
    controller->onClick(atApple);
    // Thirty units from the apple's position, while its 40-unit square reaches only 20 to either
    // side.
    controller->onClick(cocos2d::CCPoint(130, 180));  // beside it
    controller->onClick(cocos2d::CCPoint(5, 5));      // the background takes no clicks
    EXPECT_EQ(runs(), (std::vector<std::string>{"runAction apple take", "type action apple"}));

    pear->setMatrix(apple->getMatrix());  // the pear over the apple, one depth above
    struct Step {
        const char* what;
        bool appleEnabled, appleVisible;
        const char* runs;
    };
    // With both objects able to take the click, the apple at depth 3 gets it although the pear is
    // at depth 4. The pear's turn comes only when the apple is disabled or its clip is hidden.
    // Each step sets both flags again, so none depends on the one before.
    for (const Step& s : {Step{"both", true, true, "apple"}, Step{"apple disabled", false, true, "pear"},
                          Step{"apple hidden", true, false, "pear"}}) {
        controller->log.clear();
        apple->setEnabled(s.appleEnabled);
        apple->getClip()->setVisible(s.appleVisible);
        controller->onClick(atApple);
        // Comparing the whole list shows that one click serves one object, and that the rules'
        // action runs before the game type is told.
        EXPECT_EQ(runs(), (std::vector<std::string>{std::string("runAction ") + s.runs + " take",
                                                    std::string("type action ") + s.runs}))
            << s.what;
    }
    controller->log.clear();
    pear->setEnabled(false);
    apple->setEnabled(false);
    controller->onClick(atApple);
    EXPECT_TRUE(runs().empty());
}

TEST_F(MiniGameControllerTest, ASensorTakesTheClicksOfItsObject) {
    start();
    auto apple = object("apple");
    auto pear = object("pear");
    // Makes a second player from the symbol, in a holder of its own. The sensor has to be set
    // before attachToClip, which is the call that fits it to the object. The ASSERT inside leaves
    // only the lambda.
    const auto sensorFor = [&](const std::shared_ptr<MiniGameVisualObject>& o, const std::string& symbol) {
        auto sensor = TSWFPlayer::create(movie, symbol);
        ASSERT_TRUE(sensor);
        auto holder = cocos2d::CCNode::create();
        holder->addChild(sensor, 255);
        content->addChild(holder, 255);
        o->setSensor(sensor);
        o->attachToClip();
    };
    const cocos2d::CCPoint besideApple(130, 180);  // outside the 40 x 40 clip, inside the 80 x 80 sensor
    // The same point is clicked before and after the sensor is added, so the later hit can come
    // only from the sensor: 30 units off is beyond the clip's 20 but within the sensor's 40.
    controller->onClick(besideApple);
    EXPECT_TRUE(runs().empty());
    sensorFor(apple, kPrefix + ".apple");
    controller->onClick(besideApple);
    EXPECT_EQ(runs(), (std::vector<std::string>{"runAction apple take"}));
    // A single frame shows that the player no longer holds the whole two-label apple it was
    // created with.
    EXPECT_EQ(apple->getSensor()->getAnimation()->getCharacter()->cast_to_sprite()->get_frame_count(), 1);

    // A sensor that does not cover the clip: a point on the clip misses.
    controller->log.clear();
    const cocos2d::CCPoint atPear(200, 150);
    controller->onClick(atPear);
    EXPECT_EQ(runs(), (std::vector<std::string>{"runAction pear take"}));
    controller->log.clear();
    sensorFor(pear, kPrefix + ".key");  // the key's "sens", placed under the pear's own matrix
    // Works on a copy of the matrix and adds 2000 twips, which is 100 pixels, to the x
    // translation. The sensor follows the pear's matrix, so its area leaves the clicked point.
    pear->setMatrix([&] {
        gameswf::matrix m = pear->getMatrix();
        m.m_[0][2] += 100 * 20;  // the sensor's area moved away from the pear
        return m;
    }());
    controller->onClick(atPear);
    EXPECT_TRUE(runs().empty());
}

TEST_F(MiniGameControllerTest, TheEndOfAnAnimationRunsItsActionsOnce) {
    start();
    auto apple = object("apple");
    MiniGameValueMap complete;
    // The list holds a string and an integer on purpose: after playing, only "hide" has run, so an
    // entry that is not a string is passed over.
    complete["actions"] = MiniGameValue::list({MiniGameValue::string("hide"), MiniGameValue::integer(3)});
    complete["stopNested"] = MiniGameValue::integer(1);
    apple->applyAnimCompleteDefinition(MiniGameValue::map(complete));
    EXPECT_TRUE(apple->getStopNested());
    EXPECT_FALSE(apple->getInit());
    // The definition was applied after start() had already placed the clip. Attaching the whole
    // symbol again and calling attachToClip places it anew with the definition in force.
    ASSERT_TRUE(apple->getClip()->getAnimation()->attachSymbol(kPrefix + ".apple"));
    EXPECT_TRUE(apple->attachToClip());

    auto pear = object("pear");
    MiniGameValueMap init;
    // Having the key is what counts, not its value: init is given as 0 and getInit is still true.
    // The apple's definition has no such key and stays false.
    init["init"] = MiniGameValue::integer(0);
    pear->applyAnimCompleteDefinition(MiniGameValue::map(init));
    EXPECT_TRUE(pear->getInit());
    ASSERT_TRUE(pear->getClip()->getAnimation()->attachSymbol(kPrefix + ".pear"));
    EXPECT_TRUE(pear->attachToClip());
    EXPECT_TRUE(pear->getEndWatchArmed());

    // Twenty rounds are enough for the six-frame clip to pass its end. The apple's end runs its
    // action and reports no state change; the pear, set up with init, does the reverse.
    play(20);
    EXPECT_EQ(runs(), (std::vector<std::string>{"runAction apple hide"}));
    EXPECT_EQ(std::count(controller->log.begin(), controller->log.end(), "stateChange pear"), 1);
    EXPECT_EQ(std::count(controller->log.begin(), controller->log.end(), "stateChange apple"), 0);
    gameswf::sprite_instance* held = apple->getClip()->getAnimation()->getCharacter()->cast_to_sprite();
    // Frames count from 0, so 5 is the last of six.
    EXPECT_EQ(held->get_current_frame(), 5);  // stopNested holds the last frame
    gameswf::sprite_instance* looped = object("key")->getClip()->getAnimation()->getCharacter()->cast_to_sprite();
    EXPECT_TRUE(looped->get_hold_last_frame() == false);

    // Armed once for init: a second attach does not arm it again.
    ASSERT_TRUE(pear->getClip()->getAnimation()->attachSymbol(kPrefix + ".pear"));
    pear->attachToClip();
    play(20);
    EXPECT_EQ(std::count(controller->log.begin(), controller->log.end(), "stateChange pear"), 1);

    // Once the controller is gone, the object's callback does nothing.
    controller->reset();
    // The fixture holds the controller's owning pointer, so this ends its life, and TearDown later
    // resets an empty pointer. The local variable keeps the apple itself alive for the call that
    // follows.
    controller.reset();
    apple->onAnimationEnd();
}

TEST_F(MiniGameControllerTest, ResetEmptiesEverythingAndARestartGivesTheSameGame) {
    start("{winAreaLink:3,hiddenHintTime:5}");
    const auto objects = keysOf(controller->m_objects);
    const auto actions = keysOf(controller->m_actionTable);
    const std::size_t calls = controller->m_calls.size();
    double now = 1000;
    // The countdown runs on server time, so the test replaces the clock with its own variable and
    // moves it by hand. The lambda refers to a local, which is why TearDown removes it.
    Utils::setServerTimeFunction([&now] { return now; });
    int finished = 0;
    controller->m_resultCountdown.setOnFinished([&finished] { ++finished; });
    controller->m_resultCountdown.start(now + 2);
    controller->m_gameType = std::make_shared<RecordingGameType>(controller, controller->log);

    controller->reset();
    EXPECT_TRUE(content->getChildren().empty());
    EXPECT_TRUE(controller->m_objects.empty());
    EXPECT_TRUE(controller->m_states.empty());
    EXPECT_TRUE(controller->m_actionTable.empty() && controller->m_operandTable.empty() &&
                controller->m_arithmeticTable.empty() && controller->m_clickActions.empty());
    EXPECT_TRUE(controller->m_calls.empty());
    EXPECT_FALSE(controller->m_gameType);
    EXPECT_FALSE(controller->m_winText);
    EXPECT_EQ(controller->m_winAreaLink, 0);
    EXPECT_EQ(controller->m_hasHintTime, 0);
    EXPECT_FALSE(controller->getMovie());
    now += 10;
    // The step is 0, so only the clock could end the countdown: it was due at 1002 and the time is
    // now 1010.
    controller->update(0);
    EXPECT_EQ(finished, 0);  // a result pending when the game ended never fires

    // The controller has let go of the movie, but the fixture still holds it. The hint time is
    // left out this time, and objects, actions and calls must come out the same, as they depend on
    // the movie alone.
    controller->parseContent(movie, "{winAreaLink:3}", cocos2d::CCSize(400, 300));
    EXPECT_EQ(keysOf(controller->m_objects), objects);
    EXPECT_EQ(keysOf(controller->m_actionTable), actions);
    EXPECT_EQ(controller->m_calls.size(), calls);
    EXPECT_EQ(content->getChildren().size(), objects.size());

    controller->log.clear();
    // Takes no arguments: the movie and client data of the last parse are used again, even though
    // the reset inside clears what they produced. The win area link returning to 3 shows that the
    // client data survived.
    controller->restart();
    EXPECT_EQ(controller->log.front(), "reset");
    EXPECT_EQ(keysOf(controller->m_objects), objects);
    EXPECT_EQ(controller->m_winAreaLink, 3);
    EXPECT_EQ(controller->getMovie(), movie);
}

}  // namespace minigame_controller_tests
