// Class constructors of placed clips and their frame scripts, driven frame by frame.

#include "tests/support/SwfWriter.h"
#include "effects/swf/kit/gameswf_avm2.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/tests/HostileMovies.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "effects/swf/tests/SwfTestContext.h"

using namespace swfplay;
using Ins = AbcWriter::Ins;

namespace {

/// A six-frame clip "Clip" bound to the class "quillmoor.test.Probe" whose constructor, methods
/// and slots are given.
Bytes probeMovie(const std::vector<Ins>& constructor,
                 const std::vector<std::pair<std::string, std::vector<Ins>>>& methods = {},
                 const std::vector<std::string>& slots = {}) {
    SwfWriter w(64, 64, 24);
    w.rectShape(1, -200, -200, 400, 400);
    Tags clip;
    clip.placeAt(1, 1);
    // Six showFrame tags give the frame indices 0 to 5.
    for (int i = 0; i < 6; ++i) clip.showFrame();
    w.sprite(10, clip);
    AbcWriter abc;
    AbcWriter::Class c;
    c.name = "quillmoor.test.Probe";
    for (const auto& m : methods) c.methods.emplace_back(m.first, abc.function(m.first, m.second));
    c.slots = slots;
    c.iinit = abc.function("Probe", constructor);
    abc.addClass(c);
    w.doAbc(abc.finish());
    // Character 10 is tied to the class here and to the export name "Clip" below; the tests create
    // the player by the export name and get the class with it.
    w.symbolClass({{10, c.name}});
    w.exportAssets({{10, "Clip"}});
    w.showFrame();
    return w.finish();
}

// Pushes the instance as scope, runs the super constructor and sets the property "before" to true.
// A test can then tell that a constructor ran up to this point even if it was stopped later. Each
// value pushed here is used up again, so the code that follows starts on an empty stack.
const std::vector<Ins> kPrologue = {"getlocal_0",
                                    "pushscope",
                                    "getlocal_0",
                                    {"constructsuper", {0}},
                                    {"findproperty", {"before"}},
                                    {"pushtrue"},
                                    {"setproperty", {"before"}}};

std::vector<Ins> withPrologue(const std::vector<Ins>& rest) {
    std::vector<Ins> code = kPrologue;
    code.insert(code.end(), rest.begin(), rest.end());
    return code;
}

// Records the kit's log during a test, so that the tests can count the reports of stopped scripts
// as well as look at the clip.
class ClassTest : public SwfTestContext {
protected:
    void SetUp() override {
        SwfTestContext::SetUp();
        gameswf::register_log_callback(swftest::LogLines::record);
        // Drops the lines left from earlier, which would otherwise count for this test.
        swftest::LogLines::take();
    }
    void TearDown() override {
        gameswf::register_log_callback(nullptr);
        SwfTestContext::TearDown();
    }

    // Gives null for a missing player or animation too, so one ASSERT_NE on the result covers the
    // whole chain.
    static gameswf::sprite_instance* clipOf(const std::shared_ptr<TSWFPlayer>& player) {
        return player && player->getAnimation() ? player->getAnimation()->getClip() : nullptr;
    }
    void frames(const std::shared_ptr<TSWFPlayer>& player, int n) {
        for (int i = 0; i < n; ++i) frame({}, {player});
    }
    // Taking the lines empties the record: each call counts only what was logged since the last
    // one, and lines that do not match are gone as well. Two texts cannot be counted in the same
    // lines by calling this twice.
    static int linesWith(const std::string& text) {
        int n = 0;
        for (const std::string& line : swftest::LogLines::take()) n += line.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(ClassTest, TimelineClassStopsOnItsFirstFrameAndItsScriptJumpsToTheLabel) {
    auto d = define(qm::devcontent::swfTimelineMovie(), "swf/test/timeline.swf");
    auto player = centred(TSWFPlayer::create(d, "Timeline", "", ""));
    ASSERT_NE(player, nullptr);
    gameswf::sprite_instance* clip = clipOf(player);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->get_script_state(), nullptr);
    // The two scripts are the one that stops the clip on frame 0 and the one that sends it from
    // frame 4 to the label.
    EXPECT_EQ(clip->get_script_state()->frame_scripts.size(), 2u);
    player->play();
    frames(player, 8);
    EXPECT_EQ(clip->get_current_frame(), 0);
    EXPECT_EQ(clip->get_play_state(), gameswf::sprite_instance::STOP);
    // The square is centred on the clip's registration point, at the stage's corner: still red.
    EXPECT_TRUE(near(readPixel(32 + 5, 96 - 5), RGBA{255, 0, 0, 255}));

    const int loop = clip->get_sprite_def()->get_labeled_frame("loop");
    ASSERT_EQ(loop, 2);
    // Entering frame 4 runs its script at once, inside this call, so the clip is already on the
    // label's frame 2 when the call returns.
    clip->goto_and_play(4);
    EXPECT_EQ(clip->get_current_frame(), loop);
    EXPECT_EQ(clip->get_play_state(), gameswf::sprite_instance::PLAY);
    // It plays on from the label and the script sends it back each time it reaches frame 4.
    for (int i = 0; i < 9; ++i) {
        frames(player, 1);
        EXPECT_GE(clip->get_current_frame(), loop);
        // Frame 4 is entered but never seen here, because its script has moved the clip back to 2
        // before the frame call returns.
        EXPECT_LE(clip->get_current_frame(), 3);
    }
    EXPECT_TRUE(near(readPixel(32 + 5, 96 - 5), RGBA{0, 255, 0, 255}));  // never blue
    EXPECT_EQ(linesWith("ActionScript"), 0);
}

// The animation is built directly, not through a player, and its clip gets no script state. The
// same movie that stops on frame 0 and jumps back from frame 4 in the test above therefore reaches
// frame 5.
TEST_F(ClassTest, SymbolTableBuildRunsNoConstructorSoTheClipPlaysThrough) {
    auto d = define(qm::devcontent::swfTimelineMovie(), "swf/test/timeline.swf");
    TSWFAnimation animation(d);
    ASSERT_TRUE(animation.attachClip("Timeline", false, false));
    gameswf::sprite_instance* clip = animation.getClip();
    EXPECT_EQ(clip->get_script_state(), nullptr);
    for (int i = 0; i < 2; ++i) animation.render(0.1f, true, false);  // three frames each
    EXPECT_EQ(clip->get_current_frame(), 5);
}

// The constructor calls nextFrame, which makes each run visible: one run moves the clip from frame
// 0 to 1, a second would move it to 2. Asking for the class again still returns true but must
// leave the clip on 1.
TEST_F(ClassTest, ConstructorRunsOncePerInstance) {
    auto d = define(probeMovie(
        withPrologue({{"findpropstrict", {"nextFrame"}}, {"callpropvoid", {"nextFrame", 0}}, "returnvoid"})));
    auto player = TSWFPlayer::create(d, "Clip", "", "");
    gameswf::sprite_instance* clip = clipOf(player);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->get_current_frame(), 1);
    EXPECT_TRUE(d->getMovie()->instantiate_class(clip));
    EXPECT_EQ(clip->get_current_frame(), 1);
}

// Each case stops the constructor after the prologue in a different way. What the prologue did
// must stay, one log line must give the reason, and the clip must play on. Where a stop() follows
// the failing instruction, a clip that still plays shows that the stop() was not reached.
TEST_F(ClassTest, StoppedConstructorsKeepWhatTheyDidAndTheClipGoesOn) {
    // The rest is the code after the prologue, and the reason is the text expected in the log. The
    // jump of -4 counts from the end of the four-byte jump instruction, so it lands on the jump
    // itself and loops for ever.
    const struct {
        const char* name;
        std::vector<Ins> rest;
        const char* reason;
    } cases[] = {
        {"endless jump",
         {{"jump", {-4}}, {"findpropstrict", {"stop"}}, {"callpropvoid", {"stop", 0}}},
         "instruction limit"},
        {"unknown function",
         {{"findpropstrict", {"fly"}},
          {"callpropvoid", {"fly", 0}},
          {"findpropstrict", {"stop"}},
          {"callpropvoid", {"stop", 0}}},
         "unsupported call fly"},
        {"instruction outside the subset",
         {{"getlex", {"MiniGameUnit_v1"}}, "pop"},
         "unsupported instruction getlex"},
        {"branch out of the code", {{"jump", {1000}}}, "branch out of the code"},
        {"unknown label",
         {{"findpropstrict", {"gotoAndStop"}},
          {"pushstring", {"nowhere"}},
          {"callpropvoid", {"gotoAndStop", 1}}},
         "unknown label"},
        {"stack underflow", {"pop", "pop"}, "stack underflow"},
        {"unknown property",
         {{"findpropstrict", {"frame9"}}, {"getproperty", {"frame9"}}},
         "unknown property frame9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ins> code = withPrologue(c.rest);
        code.push_back("returnvoid");
        // The case's name goes into the URL, so each movie has its own entry in the definition
        // cache and no case can be handed the movie of another.
        auto player = TSWFPlayer::create(define(probeMovie(code), std::string("swf/") + c.name + ".swf"),
                                         "Clip", "", "");
        gameswf::sprite_instance* clip = clipOf(player);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->get_script_state(), nullptr);
        // Set by the prologue, so the stop did not undo it.
        EXPECT_EQ(clip->get_script_state()->properties.count("before"), 1u);
        // Exactly one line: a stopped constructor is neither silent nor reported again. This also
        // empties the record for the next case.
        EXPECT_EQ(linesWith(c.reason), 1);
        player->play();
        frames(player, 2);
        EXPECT_EQ(clip->get_play_state(), gameswf::sprite_instance::PLAY);
        EXPECT_GT(clip->get_current_frame(), 0);
    }
}

// Builds its movie by hand because the constructor differs from the shared prologue: it pushes no
// scope before it looks up addFrameScript, and the call must still reach the clip.
TEST_F(ClassTest, FrameScriptsRegisteredByMethodTraitsRunOnEnteringTheirFrames) {
    SwfWriter w(64, 64, 24);
    w.rectShape(1, -200, -200, 400, 400);
    Tags clip;
    clip.placeAt(1, 1);
    for (int i = 0; i < 6; ++i) clip.showFrame();
    w.sprite(10, clip);
    AbcWriter abc;
    // frame 2 counts its visits in a property and stops the clip on the second.
    const uint32_t count = abc.function("count", {"getlocal_0",
                                                  "pushscope",
                                                  {"findproperty", {"visits"}},
                                                  {"findproperty", {"visits"}},
                                                  {"getproperty", {"visits"}},
                                                  "convert_b",
                                                  {"iffalse", {6}},  // over the next six bytes
                                                  {"findpropstrict", {"stop"}},
                                                  {"callpropvoid", {"stop", 0}},
                                                  "returnvoid",
                                                  {"pushtrue"},
                                                  {"setproperty", {"visits"}},
                                                  "returnvoid"});
    AbcWriter::Class c;
    c.name = "Counter";
    c.methods = {{"count", count}};
    // The flag is read before it is first set, and reading an undeclared name stops a script with
    // "unknown property", so it has to be declared as a slot.
    c.slots = {"visits"};
    // The pushbyte 2 is the zero-based frame index and the method read from the instance is its
    // script; together they are the two arguments counted in callpropvoid.
    c.iinit = abc.function("Counter", {"getlocal_0",
                                       {"constructsuper", {0}},
                                       {"findpropstrict", {"addFrameScript"}},
                                       {"pushbyte", {2}},
                                       "getlocal_0",
                                       {"getproperty", {"count"}},
                                       {"callpropvoid", {"addFrameScript", 2}},
                                       "returnvoid"});
    abc.addClass(c);
    w.doAbc(abc.finish());
    w.symbolClass({{10, "Counter"}});
    w.exportAssets({{10, "Clip"}});
    w.showFrame();
    auto player = TSWFPlayer::create(define(w.finish()), "Clip", "", "");
    gameswf::sprite_instance* sprite = clipOf(player);
    ASSERT_NE(sprite, nullptr);
    player->play();
    frames(player, 3);  // frames 1, 2 (first visit), 3
    EXPECT_EQ(sprite->get_current_frame(), 3);
    // Still playing after passing frame 2 once: the first visit only set the flag.
    EXPECT_EQ(sprite->get_play_state(), gameswf::sprite_instance::PLAY);
    frames(player, 5);  // 4, 5, loop to 0, 1, 2 (second visit: stops)
    EXPECT_EQ(sprite->get_current_frame(), 2);
    EXPECT_EQ(sprite->get_play_state(), gameswf::sprite_instance::STOP);
    EXPECT_EQ(linesWith("ActionScript"), 0);
}

// Frame indices in addFrameScript count from 0, frame numbers in gotoAndPlay from 1. So ping, on
// index 1, goes to number 3, which is index 2, where pong goes to number 2, which is index 1
// again. Each goto runs the next script before it returns, so the calls nest until the depth limit
// ends them.
TEST_F(ClassTest, FrameScriptsSendingEachOtherBackAndForthStopAtTheCallDepth) {
    const std::vector<Ins> ping = {{"findpropstrict", {"gotoAndPlay"}},
                                   {"pushbyte", {3}},
                                   {"callpropvoid", {"gotoAndPlay", 1}},
                                   "returnvoid"};
    const std::vector<Ins> pong = {{"findpropstrict", {"gotoAndPlay"}},
                                   {"pushbyte", {2}},
                                   {"callpropvoid", {"gotoAndPlay", 1}},
                                   "returnvoid"};
    // The four arguments of addFrameScript are two pairs of index and method. Frame 0 has no
    // script, so creating the player does not start the chain.
    auto d = define(probeMovie(withPrologue({{"findpropstrict", {"addFrameScript"}},
                                             {"pushbyte", {1}},
                                             "getlocal_0",
                                             {"getproperty", {"ping"}},
                                             {"pushbyte", {2}},
                                             "getlocal_0",
                                             {"getproperty", {"pong"}},
                                             {"callpropvoid", {"addFrameScript", 4}},
                                             "returnvoid"}),
                               {{"ping", ping}, {"pong", pong}}));
    auto player = TSWFPlayer::create(d, "Clip", "", "");
    gameswf::sprite_instance* clip = clipOf(player);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(linesWith("ActionScript"), 0);
    player->play();
    // The first advance enters frame 1 and runs the whole chain within this one call.
    frames(player, 1);
    EXPECT_EQ(linesWith("call depth limit"), 1);
    // Every goto in the chain was a gotoAndPlay, so cutting it short leaves the clip playing.
    EXPECT_EQ(clip->get_play_state(), gameswf::sprite_instance::PLAY);
    frames(player, 1);  // the clip goes on
}

TEST_F(ClassTest, FrameScriptsWhoseGotosCallEachOtherEndlesslyStopTheClipsScriptsWithOneLine) {
    // A class whose constructor registers scripts for frames 0 and 1, each looping over
    // gotoAndStop(2); gotoAndStop(1): every goto runs the other frame's script at once.
    ASSERT_EQ(swftest::pingPongBlock().size(), 262u);
    // Each script loops as well as calling the other, so a depth limit alone would let every level
    // start new calls without end. The instruction limit is what ends it. Frame 0 has a script, so
    // all of this happens while the player is being created.
    auto player = TSWFPlayer::create(define(swftest::pingPongMovie()), "Clip", "", "");
    gameswf::sprite_instance* sprite = clipOf(player);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->get_script_state(), nullptr);
    EXPECT_TRUE(sprite->get_script_state()->halted);
    std::vector<std::string> stops;
    // The lines are kept here instead of counted with linesWith, because the text of the one line
    // is checked too.
    for (const std::string& line : swftest::LogLines::take())
        if (line.find("ActionScript") != std::string::npos) stops.push_back(line);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find("PingPong: instruction limit"), std::string::npos) << stops[0];
    player->play();
    frames(player, 4);
    // Enters both scripted frames by hand. With the scripts halted nothing is logged and the clip
    // stays where the last goto put it.
    sprite->goto_frame(0);
    sprite->goto_frame(1);
    EXPECT_EQ(sprite->get_current_frame(), 1);
    EXPECT_EQ(linesWith("ActionScript"), 0) << "its scripts run no more";
}

TEST_F(ClassTest, FrameScriptsPlayingPingPongAFewTimesRunEveryGoto) {
    // Frame 1 sends the clip to frame 2 once, frame 2 sends it back to frame 1 once.
    const auto once = [](const char* flag, int frame) {
        // The flag is set before the goto, because the goto runs the other script at once and that
        // one may come back here before this one returns; set afterwards, the flag would not yet
        // stop the second round. iftrue skips findproperty (2), pushtrue (1), setproperty (2),
        // findpropstrict (2), pushbyte (2) and callpropvoid (3), twelve bytes in all, and lands on
        // returnvoid.
        return std::vector<Ins>{"getlocal_0",
                                "pushscope",
                                {"findproperty", {flag}},
                                {"getproperty", {flag}},
                                {"iftrue", {12}},  // over the next twelve bytes
                                {"findproperty", {flag}},
                                {"pushtrue"},
                                {"setproperty", {flag}},
                                {"findpropstrict", {"gotoAndStop"}},
                                {"pushbyte", {frame}},
                                {"callpropvoid", {"gotoAndStop", 1}},
                                "returnvoid"};
    };
    // The constructor itself starts the exchange: its gotoAndStop(2) enters index 1, where ping is
    // registered. Both flags are declared as slots because the scripts read them before setting
    // them.
    auto d =
        define(probeMovie(withPrologue({{"findpropstrict", {"addFrameScript"}},
                                        {"pushbyte", {1}},
                                        "getlocal_0",
                                        {"getproperty", {"ping"}},
                                        {"pushbyte", {2}},
                                        "getlocal_0",
                                        {"getproperty", {"pong"}},
                                        {"callpropvoid", {"addFrameScript", 4}},
                                        {"findpropstrict", {"gotoAndStop"}},
                                        {"pushbyte", {2}},
                                        {"callpropvoid", {"gotoAndStop", 1}},
                                        "returnvoid"}),
                          {{"ping", once("pinged", 3)}, {"pong", once("ponged", 2)}}, {"pinged", "ponged"}));
    auto player = TSWFPlayer::create(d, "Clip", "", "");
    gameswf::sprite_instance* clip = clipOf(player);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->get_script_state(), nullptr);
    // constructor: to frame 1; ping: to frame 2; pong: back to frame 1; ping again: done.
    EXPECT_EQ(clip->get_current_frame(), 1);
    // The last goto that ran was pong's gotoAndStop.
    EXPECT_EQ(clip->get_play_state(), gameswf::sprite_instance::STOP);
    // Both flags being set proves that each script got past its test once.
    for (const char* flag : {"pinged", "ponged"}) {
        const auto it = clip->get_script_state()->properties.find(flag);
        ASSERT_NE(it, clip->get_script_state()->properties.end()) << flag;
        EXPECT_EQ(it->second.kind, gameswf::avm2::value::BOOLEAN) << flag;
    }
    // A short exchange stays under the limits, so unlike the endless one it must not halt the
    // clip's scripts.
    EXPECT_FALSE(clip->get_script_state()->halted);
    EXPECT_EQ(linesWith("ActionScript"), 0);
    // The game's gotos still enter the frames' scripts (both have had their one go).
    clip->goto_frame(2);
    // pong runs again on entering index 2, finds its flag set and returns without a goto, so the
    // clip stays there.
    EXPECT_EQ(clip->get_current_frame(), 2);
    EXPECT_EQ(linesWith("ActionScript"), 0);
}
