// The content reader: recorded instruction lists (built here as the kit records them, and from
// movies assembled with the ABC writer and read by the kit) turned back into calls.

#include <gtest/gtest.h>

#include <sstream>

#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "modules/service/minigames/MiniGameController.h"
#include "tests/support/SwfWriter.h"

namespace minigame_reader_tests {

using namespace swftest;
using Kind = MiniGameValueKind;

/// A recorded list, element by element as the kit appends them.
struct Recorded {
    // Mnemonics and string operands are both plain strings here, with nothing to tell them apart.
    // That is why the cases include a literal spelled "pushtrue", which has to be recognised by
    // the pushstring before it.
    AbcOperandList list;
    // Returns the object itself so that a whole instruction list can be written as one chained
    // expression.
    Recorded& add(AbcOperand v) {
        list.push_back(std::move(v));
        return *this;
    }
    Recorded& op(const char* mnemonic) { return add(std::string(mnemonic)); }
    Recorded& text(const char* s) { return add(std::string(s)); }
    // These three elements are the marker that opens a call's segment. The reader splits the list
    // at them.
    Recorded& game() { return op("getlocal_0").op("getproperty").text("game"); }
    Recorded& str(const char* s) { return op("pushstring").text(s); }
    // The operand is the unsigned byte as recorded. Its sign is worked out by the reader, so 255
    // comes back as -1 while 127 stays 127.
    Recorded& byte(int n) { return op("pushbyte").add(n); }
    Recorded& array(int n) { return op("newarray").add(n); }
    // The count is of key and value pairs, so object(1) takes two values, whereas array(1) takes
    // one.
    Recorded& object(int n) { return op("newobject").add(n); }
    Recorded& call(const char* name, int n) { return op("callpropvoid").text(name).add(n); }
};

// Strings are quoted so that 'true' as text and true as a boolean differ in the expectations. Each
// pointer is dereferenced only under the kind that provides it.
std::string render(const MiniGameValue& v) {
    switch (v.kind) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return *v.asBool() ? "true" : "false";
        case Kind::Integer:
            return std::to_string(*v.asInt());
        case Kind::String:
            return "'" + *v.asString() + "'";
        case Kind::Array: {
            std::string out = "[";
            // The opening bracket already makes the length 1, so a greater length means an element
            // was written and a comma is due.
            for (const auto& e : *v.asList()) out += (out.size() > 1 ? "," : "") + render(e);
            return out + "]";
        }
        case Kind::Object: {
            std::string out = "{";
            for (const auto& m : *v.asMap()) out += (out.size() > 1 ? "," : "") + m.first + ":" + render(m.second);
            return out + "}";
        }
        default:
            return "?";
    }
}

// Turns each call into one line such as f('a',1), with arguments in source order. A call without a
// name comes out as "()", which keeps it visible in the comparison.
std::vector<std::string> readAll(const AbcOperandList& list) {
    std::list<MiniGameCall> calls;
    MiniGameController::readCalls(list, calls);
    std::vector<std::string> out;
    for (const MiniGameCall& c : calls) {
        std::string s = c.name + "(";
        for (std::size_t i = 0; i < c.args.size(); ++i) s += (i ? "," : "") + render(c.args[i]);
        out.push_back(s + ")");
    }
    return out;
}

// Wraps the integer 1 in the given number of one-element arrays: nested(2) reads as f([[1]]). The
// two depths used below lie on either side of the limit, and beyond it the whole argument becomes
// null.
Recorded nested(int depth) {
    Recorded r;
    r.game().byte(1);
    for (int i = 0; i < depth; ++i) r.array(1);
    r.call("f", 1);
    return r;
}

struct Case {
    const char* what;
    Recorded recorded;
    std::vector<std::string> calls;
};

// Many of these results follow from reading each segment from its end towards its marker. The
// count says how many values to take, and the marker stops the reading even if fewer were found.
// For a repeated key the earlier value is met last and is the one kept.
TEST(MiniGameReader, RecordedListsBecomeCalls) {
    // The integer key case, step by step: from the back, the object takes 3 for "c", then 2 with
    // the key 7. As 7 is no string the object ends as {c:3}. The next argument is read from there
    // and finds the 1, so the call becomes f(1,{c:3}) and "a" and "first" are never reached.
    const Case cases[] = {
        {"the ten elements of a string and a small integer", Recorded().game().str("x").byte(5).call("setGlobal", 2),
         {"setGlobal('x',5)"}},
        {"no marker: one call from the end", Recorded().str("a").call("f", 1), {"f('a')"}},
        {"two calls in source order; what comes before the first marker is dropped",
         Recorded().str("junk").call("dropped", 1).game().str("s").byte(1).call("setGlobal", 2).game().str("n").call(
             "addState", 1),
         {"setGlobal('s',1)", "addState('n')"}},
        {"a string, the integer 1 and true", Recorded().game().str("a").byte(1).op("pushtrue").call("f", 3),
         {"f('a',1,true)"}},
        {"an array of two strings in an object",
         Recorded().game().str("o").str("k").str("x").str("y").array(2).object(1).call("f", 2), {"f('o',{k:['x','y']})"}},
        {"keys in reverse order are listed in byte order",
         Recorded().game().str("z").byte(1).str("m").byte(2).str("a").byte(3).object(3).call("f", 1),
         {"f({a:3,m:2,z:1})"}},
        {"of a key given twice the first value wins",
         Recorded().game().str("k").byte(1).str("k").byte(2).object(2).call("f", 1), {"f({k:1})"}},
        {"an integer key ends the object; the rest is read from its middle",
         Recorded().game().str("first").str("a").byte(1).byte(7).byte(2).str("c").byte(3).object(3).call("f", 2),
         {"f(1,{c:3})"}},
        {"empty array and object literals are null", Recorded().game().array(0).object(0).call("f", 2),
         {"f(null,null)"}},
        {"pushnull and pushfalse", Recorded().game().op("pushnull").op("pushfalse").call("f", 2), {"f(null,false)"}},
        {"a pushdouble between two strings leaves only itself null",
         Recorded().game().str("a").op("pushdouble").add(1.5).str("b").call("f", 3), {"f('a',null,'b')"}},
        {"a pushuint is not read", Recorded().game().str("a").op("pushuint").add(7u).call("f", 2), {"f('a',null)"}},
        {"a string literal \"pushtrue\" is a string", Recorded().game().str("pushtrue").str("b").call("f", 2),
         {"f('pushtrue','b')"}},
        {"a function and a local between strings",
         Recorded().game().str("a").op("newfunction").add(true).op("getlocal").str("b").call("f", 4),
         {"f('a',null,null,'b')"}},
        {"small negative literals", Recorded().game().byte(255).byte(127).op("pushshort").add(65535).op("pushint").add(-7).call("f", 4),
         {"f(-1,127,-1,-7)"}},
        {"callproperty and pop is no call", Recorded().game().str("a").op("callproperty").text("f").add(1).op("pop"),
         {"()"}},
        {"a count larger than the instructions: what the segment holds, nothing read before it",
         Recorded().str("outside").game().str("a").call("f", 5), {"f('a')"}},
        {"a count larger than the instructions keeps the defaults the segment has room for",
         Recorded().game().str("a").op("pushdouble").add(1.5).op("pushnull").call("f", 9), {"f('a',null,null)"}},
        {"a list ending inside a marker still reads its open segment",
         Recorded().game().str("a").call("f", 1).op("getlocal_0").op("getproperty"), {"f('a')"}},
        {"a list ending in getlocal_0", Recorded().game().str("a").call("f", 1).op("getlocal_0"), {"f('a')"}},
        {"an empty list has no call", Recorded(), {}},
        {"63 nested arrays are read", nested(63),
         {"f(" + std::string(63, '[') + "1" + std::string(63, ']') + ")"}},
        {"100 nested arrays are not", nested(100), {"f(null)"}},
    };
    for (const Case& c : cases) {
        // The copy lets the test compare the list after reading: the reader has to leave the
        // recorded code as it found it, since the list belongs to the loaded movie.
        const AbcOperandList before = c.recorded.list;
        EXPECT_EQ(readAll(c.recorded.list), c.calls) << c.what;
        EXPECT_TRUE(before == c.recorded.list) << c.what;
    }
}

TEST(MiniGameReader, CountsAndNamesAreReadAsRecorded) {
    std::list<MiniGameCall> calls;
    MiniGameController::readCalls(Recorded().game().str("a").call("f", 65537).list, calls);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().argCount, 1);  // truncated to 16 bits
    EXPECT_EQ(calls.front().args.size(), 1u);

    calls.clear();
    MiniGameController::readCalls(Recorded().game().str("a").op("callpropvoid").add(3).add(1).list, calls);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().name, "");  // the name element holds no string

    calls.clear();
    // A negative count still gives a call, only one without arguments.
    MiniGameController::readCalls(Recorded().game().str("a").call("f", -2).list, calls);
    EXPECT_TRUE(calls.front().args.empty());

    // The flag in the pair separates an operand that is no string from one that is an empty
    // string, as both give empty text.
    EXPECT_EQ(getOperandString(AbcOperand(std::string("x"))), std::make_pair(std::string("x"), true));
    EXPECT_EQ(getOperandString(AbcOperand(5)), std::make_pair(std::string(), false));
}

TEST(MiniGameReader, AHugeRecordedArrayCountEndsAtTheSegmentStart) {
    // A crafted count must not allocate for itself.
    const auto calls = readAll(Recorded().game().str("a").array(1 << 29).call("f", 1).list);
    EXPECT_EQ(calls, (std::vector<std::string>{"f(null)"}));
}

TEST(MiniGameReader, RecordedCountsBeyondTheCodeTakeNoMemory) {
    // "this.game.addAlt()" recorded with 32767 arguments and no literal, many times over.
    auto emptyCalls = [](int calls) {
        Recorded r;
        for (int i = 0; i < calls; ++i) r.game().call("addAlt", 32767);
        return r;
    };
    // Three empty calls and one real one give four calls, but only the two arguments of setGlobal.
    // A wrong count in one segment must not disturb the next.
    Recorded honestAfterHuge = emptyCalls(3);
    honestAfterHuge.game().str("x").byte(5).call("setGlobal", 2);
    const struct {
        const char* what;
        Recorded recorded;
        std::size_t calls;
        std::size_t args;  // over all calls
    } cases[] = {
        {"64 empty calls (711 bytes of code)", emptyCalls(64), 64, 0},
        {"1,024 empty calls (8.4 KB)", emptyCalls(1024), 1024, 0},
        {"an honest call after empty ones", honestAfterHuge, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::list<MiniGameCall> calls;
        MiniGameController::readCalls(c.recorded.list, calls);
        EXPECT_EQ(calls.size(), c.calls);
        std::size_t args = 0;
        for (const MiniGameCall& call : calls) {
            args += call.args.size();
            // The recorded count is kept as it was read even though args stays empty, so argCount
            // cannot be used as the size of args.
            if (call.name == "addAlt") EXPECT_EQ(call.argCount, 32767);
        }
        EXPECT_EQ(args, c.args);
    }
}

// ---- through the kit ----

using Ins = AbcWriter::Ins;

/// A movie whose document class stores a unit in "game" and then runs the instructions.
Bytes contentMovie(const std::vector<Ins>& calls) {
    SwfWriter w(64, 64, 24);
    AbcWriter abc;
    // The calls come after this part because they read "game", which it fills. Whatever of it is
    // recorded stands before the first marker, where the reader drops it.
    std::vector<Ins> code = {"getlocal_0",       "pushscope",
                             "getlocal_0",       {"constructsuper", {0}},
                             "getlocal_0",       {"getlex", {"MiniGameUnit_v1"}},
                             {"construct", {0}}, {"initproperty", {"game"}}};
    code.insert(code.end(), calls.begin(), calls.end());
    code.push_back("returnvoid");
    AbcWriter::Class c;
    c.name = "quillmoor.minigames.content.Probe";
    c.iinit = abc.function("Probe", code);
    c.slots = {"game"};
    abc.addClass(c);
    w.doAbc(abc.finish(), "probe");
    w.symbolClass({{0, c.name}});
    w.showFrame();
    return w.finish();
}

std::vector<std::string> readMovie(const Bytes& bytes) {
    KitScope kit;
    auto movie = load(bytes);
    EXPECT_TRUE(movie && movie->is_loaded());
    // A function that returns a value cannot use ASSERT, so a failed load is reported by EXPECT
    // and then yields a text that matches no expected call, before any null pointer is followed.
    if (!movie || !movie->get_abc()) return {"no code"};
    EXPECT_EQ(movie->get_abc()->m_mini_game_unit, 1);
    return readAll(movie->get_abc()->m_recorded_code);
}

TEST(MiniGameReader, AssembledMoviesReadThroughTheKit) {
    const std::vector<Ins> game = {"getlocal_0", {"getproperty", {"game"}}};
    std::vector<Ins> code = game;
    // The narrow operands are read as signed: 255 gives -1 and 40000 gives 40000 - 65536 = -25536,
    // while the pushint value passes unchanged. The double has no counterpart among the values and
    // becomes null.
    code.insert(code.end(), {{"pushbyte", {255}},
                             {"pushshort", {40000}},
                             {"pushint", {-70000}},
                             {"pushdouble", {2.5}},
                             {"pushstring", {"pushtrue"}},
                             {"callpropvoid", {"setGlobal", 5}}});
    code.insert(code.end(), game.begin(), game.end());
    // The local variable cannot be read as a literal. Inside an array that spoils the array, and
    // with it the object around it, so the single argument of addState is null as a whole. As a
    // direct argument it would cost only its own place.
    code.insert(code.end(), {{"pushstring", {"k"}},
                             {"pushstring", {"v"}},
                             {"getlocal", {1}},
                             {"newarray", {2}},
                             {"newobject", {1}},
                             {"callpropvoid", {"addState", 1}}});
    EXPECT_EQ(readMovie(contentMovie(code)),
              (std::vector<std::string>{"setGlobal(-1,-25536,-70000,null,'pushtrue')", "addState(null)"}));
}

TEST(MiniGameReader, TheGardenReadsItsCallsInSourceOrder) {
    KitScope kit;
    auto movie = load(qm::devcontent::swfMiniGameGardenMovie(), "swf/minigames/garden.swf");
    ASSERT_TRUE(movie && movie->is_loaded() && movie->get_abc());
    std::list<MiniGameCall> calls;
    MiniGameController::readCalls(movie->get_abc()->m_recorded_code, calls);
    std::vector<std::string> names;
    for (const auto& c : calls) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"setGlobal", "addState", "setOperand", "setOperand", "addArithmetic",
                                               "addAction", "addAction", "addAction", "regClick", "regClick",
                                               "regClick"}));
    // The checks run from left to right, so the first argument is looked at only if there is one
    // and its text only if it is a string.
    const auto take = std::find_if(calls.begin(), calls.end(), [](const MiniGameCall& c) {
        return c.name == "addAction" && !c.args.empty() && c.args[0].asString() && *c.args[0].asString() == "take";
    });
    // Has to be an ASSERT, as the lines below dereference the iterator.
    ASSERT_NE(take, calls.end());
    ASSERT_EQ(take->args.size(), 2u);
    // Keys are listed in byte order, not in the order of the source, because the object is held as
    // a sorted map. The array keeps its source order, so 'hide' comes before 'count'.
    EXPECT_EQ(render(take->args[1]), "{actions:['hide','count'],obj:'_ctx',setter:'enabled',value:false}");
    EXPECT_EQ(render(calls.front().args.at(0)),
              "{defeatTextId:'lose',exitBtn:{textId:'exit'},gameOverTimeOut:1500,"
              "replayBtn:{onDefeat:true,textId:'replay'},winTextId:'win'}");
}

}  // namespace minigame_reader_tests
