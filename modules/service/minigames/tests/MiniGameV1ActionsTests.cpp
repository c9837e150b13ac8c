// The version-1 action language: contexts, functions and setters, follow-up actions, random
// configurations, conditions, operands, arithmetic, the nesting limit, and the value rules.

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <set>
#include <vector>

#include "modules/service/minigames/tests/MiniGameV1TestSupport.h"

namespace minigame_v1_tests {

// Drives the controller with small contents built in code, runs actions by name, then compares
// states, objects and the record of runs. runs() returns the entries since its last call as
// "context:action" and empties the record, so a bare call drops what came before. An action is
// recorded even when the content does not define it, so names such as "then" or "yes" serve as
// probes for which branch ran and with which context. Contents whose states must keep changing
// start from withOpenGoal(). The operation and value tests call static functions and need no
// content.
class MiniGameV1ActionsTest : public MiniGameV1Test {};

MiniGameValue number(double d) {
    return MiniGameValue(MiniGameVariant(d), MiniGameValueKind::Number);
}

// The cases follow the order of the variant's alternatives, so a change of that order must be
// matched here. The empty value also sits in alternative 0, so "bool" in the checks below often
// means "was given the empty value"; false and empty look the same.
std::string kindOf(const MiniGameValue& v) {
    switch (v.value.which()) {
        case 0:
            return "bool";
        case 1:
            return "int";
        case 2:
            return "double";
        case 3:
            return "string";
        default:
            return "other";
    }
}

TEST_F(MiniGameV1ActionsTest, TheContextAndWhatAnActionRuns) {
    // "goal" starts at 0 and is won at 99. Without such a pending win state the first setState
    // would win the game, and later ones would change nothing.
    Content c = withOpenGoal();
    c.call("addState", {"s", L::object({{"value", 0}})})
        .call("randomizer", {"r", L::list({"x"})})
        .call("randomCfg", {"cfg", L::object({{"actions", "afterRandom"}})})
        .action("hide", {{"obj", "_ctx"}, {"setter", "visible"}, {"value", L::boolean(false)}, {"actions", "next"}})
        .action("next", {{"obj", "_root"}, {"func", "setState"}, {"value", "s"}, {"arg", "_ctx"}})
        .action("noObject", {{"func", "setState"},
                             {"value", "s"},
                             {"arg", 5},
                             {"actions", "then"},
                             {"random", "r"},
                             {"randomCfg", "cfg"},
                             {"ifBlock", L::object({{"state", "s"}, {"value", "_ctx"}, {"operation", "=="}})},
                             {"thenBlock", L::object({{"actions", "matched"}})}})
        .action("ctxSetter", {{"obj", "apple"}, {"setter", "visible"}, {"useCtx", 0}})
        .action("boolCtx", {{"obj", "apple"}, {"setter", "enabled"}, {"useCtx", L::boolean(true)},
                            {"value", L::boolean(false)}})
        .action("ctxState", {{"obj", "_root"}, {"func", "setState"}, {"useCtx", 0}, {"value", "goal"}})
        .action("regClick", {{"obj", "_ctx"}, {"regClick", L::object({{"actions", "clicked"}})}})
        .action("anim", {{"obj", "_ctx"}, {"onAnimComplete", L::object({{"actions", "ended"}, {"stopNested", 1}})}});
    start(c);

    // "_ctx" names the object in "obj" only: the follow-up keeps the context, and "arg" stays the word.
    controller->runAction("pear", "hide");
    EXPECT_FALSE(object("pear")->getClip()->isVisible());
    EXPECT_TRUE(object("apple")->getClip()->isVisible());
    EXPECT_EQ(runs(), (std::vector<std::string>{"pear:hide", "pear:next"}));
    EXPECT_EQ(*state("s").asString(), "_ctx");

    // "func" without "obj" runs no function, but its actions, its random choice and its condition.
    controller->runAction("ctx", "noObject");
    // Had the function run, "s" would now be 5 and the condition s == "_ctx" would fail, so
    // "matched" would be missing from the record too.
    EXPECT_EQ(*state("s").asString(), "_ctx");
    // The order is fixed: follow-up actions, the random choice, then the condition. The drawn "x"
    // is the context of the configuration's actions only; "matched" runs with "ctx" again.
    EXPECT_EQ(runs(), (std::vector<std::string>{"ctx:noObject", "ctx:then", "x:afterRandom", "ctx:matched"}));

    // An int "useCtx" (even 0) gives the context; a bool one is ignored.
    controller->runAction("ctx", "ctxSetter");
    EXPECT_TRUE(object("apple")->getClip()->isVisible());  // the context is no bool: nothing set
    // With the bool "useCtx" ignored, the plain "value" false reaches the setter. The context
    // "ctx" is no bool and would have left the apple enabled.
    controller->runAction("ctx", "boolCtx");
    EXPECT_FALSE(object("apple")->getEnabled());
    // The context takes the place of the first function value, the state name, so "s" is written
    // although "value" says "goal". No second value is given, hence the empty one.
    controller->runAction("s", "ctxState");
    EXPECT_EQ(kindOf(state("s")), "bool");  // "s" was set, to the empty value; "goal" was not
    EXPECT_EQ(*state("goal").asInt(), 0);

    // "regClick" and "onAnimComplete" go to the action's object.
    controller->runAction("key", "regClick");
    ASSERT_EQ(controller->m_clickActions.at("key").size(), 1u);
    EXPECT_EQ(*controller->m_clickActions.at("key").front().asString(), "clicked");
    controller->runAction("key", "anim");
    EXPECT_TRUE(object("key")->getStopNested());
    EXPECT_EQ(object("key")->getActions().size(), 1u);

    // "doAction"(a, b) runs b with the context a; an unknown action does nothing.
    runs();
    controller->doAction(MiniGameCall{"doAction", 2, {MiniGameValue::string("pear"), MiniGameValue::string("next")}});
    controller->runAction("pear", "unknown");
    EXPECT_EQ(runs(), (std::vector<std::string>{"pear:next", "pear:unknown"}));
    EXPECT_EQ(*state("s").asString(), "_ctx");
}

TEST_F(MiniGameV1ActionsTest, FunctionValuesFromMathStatesAndLabels) {
    Content c = withOpenGoal();
    // The slots hold the int 7 so that a write shows: "setState" without a second value stores the
    // empty value, which turns the kind from "int" to "bool".
    c.call("addState", {"n", L::object({{"value", 0}})})
        .call("addState", {"slot3", L::object({{"value", 7}})})
        .call("addState", {"slot0.5", L::object({{"value", 7}})})
        .call("addState", {"slot0", L::object({{"value", 7}})})
        .call("addState", {"label", L::object({{"value", 7}})})
        .call("addState", {"noValue", L::object({{"targets", 1}})})
        .call("setOperand", {"five", L::object({{"value", 5}})})
        .call("setOperand", {"two", L::object({{"value", 2}})})
        .call("setOperand", {"nNow", L::object({{"src", "_root"}, {"func", "getState"}, {"arg", "n"}})})
        .call("setOperand", {"text", L::object({{"src", "_root"}, {"func", "getState"}, {"arg", "label"}})})
        .call("setOperand", {"fromObject", L::object({{"src", "apple.idle.obj"}, {"func", "getState"}, {"arg", "n"}})})
        .call("addArithmetic", {"half", L::object({{"operation", "div"}, {"operands", L::list({"five", "two", "nNow"})}})})
        .call("addArithmetic", {"minus", L::object({{"operation", "sub"}, {"operands", L::list({"two", "five"})}})})
        .call("addArithmetic", {"byZero", L::object({{"operation", "div"}, {"operands", L::list({"five", "nNow"})}})})
        .call("addArithmetic", {"neg", L::object({{"operation", "neg"}, {"operands", L::list({"five", "two"})}})})
        .call("addArithmetic", {"one", L::object({{"operation", "add"}, {"operands", "five"}})})
        .call("addArithmetic", {"skipText", L::object({{"operation", "add"}, {"operands", L::list({"text", "two", 3})}})})
        .call("addArithmetic", {"viaObject", L::object({{"operation", "add"}, {"operands", "fromObject"}})})
        .call("addArithmetic", {"unknownOp", L::object({{"operation", "pow"}, {"operands", "five"}})})
        .action("math", {{"obj", "_root"}, {"func", "setState"}, {"value", "n"}, {"useMath", "half"}})
        .action("int", {{"obj", "_root"}, {"func", "setState"}, {"value", "n"}, {"arg", 4}})
        .action("format", {{"obj", "_root"}, {"func", "setState"}, {"useState", "n"}, {"format", "slot%s"}})
        .action("label", {{"obj", "_root"}, {"func", "setState"}, {"value", "label"}, {"useLabelFrom", "pear"}})
        .action("noLabel", {{"obj", "_root"}, {"func", "setState"}, {"value", "label"}, {"useLabelFrom", "melon"}})
        .action("mathFirst", {{"obj", "_root"}, {"func", "setState"}, {"useMath", "minus"}});
    start(c, "");
    controller->setState("label", MiniGameValue::string("x"));

    // "useMath" gives a double, an int "arg" an int.
    controller->runAction("c", "math");
    EXPECT_EQ(kindOf(state("n")), "double");
    EXPECT_DOUBLE_EQ(doubleOf(state("n")), 2.5);
    controller->runAction("c", "int");
    EXPECT_EQ(kindOf(state("n")), "int");
    EXPECT_EQ(*state("n").asInt(), 4);

    // "useState" with a format: the state's value as text goes into the format.
    struct Formatted {
        MiniGameValue value;
        const char* slot;
    };
    for (const Formatted& f : {Formatted{MiniGameValue::integer(3), "slot3"}, Formatted{number(3), "slot3"},
                               Formatted{number(0.5), "slot0.5"}}) {
        // Each pass empties one slot, so the three go back to 7 first; otherwise a slot written in
        // the pass before would still read as "bool".
        for (const char* slot : {"slot3", "slot0.5", "slot0"}) controller->setState(slot, MiniGameValue::integer(7));
        controller->setState("n", f.value);
        controller->runAction("c", "format");
        for (const char* slot : {"slot3", "slot0.5", "slot0"})
            EXPECT_EQ(kindOf(state(slot)), std::string(slot) == f.slot ? "bool" : "int")
                << MiniGameControllerV1::valueToString(f.value) << " " << slot;
    }
    // A state without "value" reads as the empty value, "0".
    for (const char* slot : {"slot3", "slot0.5", "slot0"}) controller->setState(slot, MiniGameValue::integer(7));
    Content other = withOpenGoal();
    other.call("addState", {"noValue", L::object({{"targets", 1}})})
        .call("addState", {"slot0", L::object({{"value", 7}})})
        .action("format", {{"obj", "_root"}, {"func", "setState"}, {"useState", "noValue"}, {"format", "slot%s"}})
        .action("badFormat", {{"obj", "_root"}, {"func", "setState"}, {"useState", "noValue"}, {"format", "slot%"}});
    start(other);
    controller->runAction("c", "format");
    EXPECT_EQ(kindOf(state("slot0")), "bool");
    // An int again, so that the next check can tell an untouched "slot0" from one written a second
    // time.
    controller->setState("slot0", MiniGameValue::integer(7));
    controller->runAction("c", "badFormat");  // a malformed format is the state name as written
    EXPECT_EQ(kindOf(state("slot0")), "int");

    start(c, "");
    // "useLabelFrom": the object's current label; an object that does not exist is not made.
    controller->runAction("c", "label");
    EXPECT_EQ(*state("label").asString(), "idle");
    controller->runAction("c", "noLabel");
    // The missing object has no label to give, so the second value is the empty one, and it
    // overwrites "idle".
    EXPECT_EQ(kindOf(state("label")), "bool");
    EXPECT_FALSE(object("melon"));
    // Without "value", "useMath" gives the first value: here a state name that is a number.
    controller->runAction("c", "mathFirst");
    EXPECT_EQ(runs().back(), "c:mathFirst");

    // Arithmetic: the first number first, missing numbers read 0, non-numbers add nothing.
    struct Math {
        const char* name;
        double result;
    };
    controller->setState("n", MiniGameValue::integer(0));
    // "minus" is 2 - 5 = -3, "neg" takes the first operand only and "one" is 5 + 0. "label" holds
    // the empty value by now, so "skipText" comes to 2, and the bare 3 in its list does not raise
    // it to 5. An unknown operation and an unregistered name both give 0.
    for (const Math& m : {Math{"minus", -3}, Math{"neg", -5}, Math{"one", 5}, Math{"skipText", 2},
                          Math{"unknownOp", 0}, Math{"missing", 0}})
        EXPECT_DOUBLE_EQ(controller->calcArithmetic(m.name), m.result) << m.name;
    // Division by zero is left to the rules of doubles: 5 / 0 is infinity, not an error or 0.
    // isinf accepts either sign, so the next check settles the sign.
    EXPECT_TRUE(std::isinf(controller->calcArithmetic("byZero")));
    EXPECT_GT(controller->calcArithmetic("byZero"), 0);
    EXPECT_DOUBLE_EQ(controller->calcArithmetic("half"), 2.5);  // the third number is not used
    // An operand's "src" makes the object it names.
    EXPECT_FALSE(object("apple.idle.obj"));
    EXPECT_DOUBLE_EQ(controller->calcArithmetic("viaObject"), 0);  // an object given: "getState" needs none
    // So a calculation can change the game: reading the operand added an object, whereas
    // "useLabelFrom" left "melon" unmade.
    EXPECT_TRUE(object("apple.idle.obj"));
}

TEST_F(MiniGameV1ActionsTest, OperationsOnShortLists) {
    struct Op {
        const char* op;
        std::vector<double> numbers;
        double result;
    };
    // At most the first two numbers count, and a missing one reads as 0: "sub" of {10} stays 10,
    // "mul" of {3} is 3 * 0 = 0. "neg" needs one number and skips the 9. "mod" is no known
    // operation and gives 0.
    for (const Op& o : {Op{"add", {4}, 4}, Op{"add", {}, 0}, Op{"add", {1, 2, 3}, 3}, Op{"sub", {10, 4}, 6},
                        Op{"sub", {10}, 10}, Op{"mul", {3, 4}, 12}, Op{"mul", {3}, 0}, Op{"div", {9, 3}, 3},
                        Op{"neg", {}, 0}, Op{"neg", {2, 9}, -2}, Op{"mod", {5, 2}, 0}}) {
        const double r = MiniGameControllerV1::calcOperation(o.op, o.numbers);
        EXPECT_DOUBLE_EQ(r, o.result) << o.op << " of " << o.numbers.size();
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check. "neg"
        // of an empty list is the case at risk, because a plain negation of 0.0 gives -0.0.
        EXPECT_FALSE(std::signbit(r) && r == 0) << o.op;  // no "-0"
    }
    EXPECT_TRUE(std::isinf(MiniGameControllerV1::calcOperation("div", {1})));
    // NaN is unequal even to itself, so this needs isnan and not a comparison.
    EXPECT_TRUE(std::isnan(MiniGameControllerV1::calcOperation("div", {0, 0})));
}

TEST_F(MiniGameV1ActionsTest, RandomConfigurations) {
    struct Case {
        const char* candidates;  // one candidate, or "" for an empty list
        bool won;
        std::vector<std::string> runs;
    };
    // "x" matches the success value, "y" the failure value and "z" neither; the common "after"
    // runs last in each case. An empty list picks "", so the context is empty too. In the won game
    // "onSuccess" keeps the context "x", and "after" alone gets "winner".
    for (const Case& k : {Case{"x", false, {"c:roll", "x:onSuccess", "x:after"}},
                          Case{"y", false, {"c:roll", "y:onFailure", "y:after"}},
                          Case{"z", false, {"c:roll", "z:after"}},
                          Case{"", false, {"c:roll", ":after"}},
                          Case{"x", true, {"c:roll", "x:onSuccess", "winner:after"}}}) {
        Content c = withOpenGoal();
        c.call("randomizer", {"r", std::string(k.candidates).empty() ? L::list({}) : L::list({k.candidates})})
            .call("randomCfg", {"cfg", L::object({{"success", L::object({{"value", "x"}, {"actions", "onSuccess"}})},
                                                  {"failure", L::object({{"value", "y"}, {"actions", "onFailure"}})},
                                                  {"actions", "after"},
                                                  {"winCtx", "winner"}})})
            .action("roll", {{"random", "r"}, {"randomCfg", "cfg"}})
            .action("byContext", {{"random", "r"}});
        start(c);
        // Wins the game before the roll. setState is closed from then on, but actions still run,
        // so the roll goes through.
        if (k.won) controller->setState("goal", MiniGameValue::integer(99));
        runs();
        controller->runAction("c", "roll");
        EXPECT_EQ(runs(), k.runs) << k.candidates << (k.won ? " won" : "");
        // Without "randomCfg" the context names the configuration.
        controller->runAction("cfg", "byContext");
        // Only the number of runs is compared, because the first record is "cfg:byContext" here
        // instead of "c:roll".
        EXPECT_EQ(runs().size(), k.runs.size()) << k.candidates;
    }

    // An empty list draws nothing; a one-argument "randomizer" registers nothing; a candidate
    // that is no string picks "".
    Content c;
    c.call("randomizer", {"one"}).call("randomizer", {"r", L::list({"a", "b"})}).call("randomizer", {"n", 5});
    start(c);
    EXPECT_EQ(controller->m_randomizerTable.count("one"), 0u);
    controller->m_randomizerTable["empty"] = {};
    // Notes the first number of seed 7, then seeds again. If either pick below called std::rand(),
    // the later std::rand() would return the next number of the sequence and the comparison would
    // fail.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    EXPECT_EQ(controller->pickRandom("empty"), "");
    EXPECT_EQ(controller->pickRandom("none"), "");
    EXPECT_EQ(std::rand(), expected);
    EXPECT_EQ(controller->pickRandom("n"), "");
    std::set<std::string> picked;
    // With two equally likely candidates, 50 draws miss one of them about twice in 2^50 tries, so
    // both turn up in practice.
    for (int i = 0; i < 50; ++i) picked.insert(controller->pickRandom("r"));
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b"}));
}

TEST_F(MiniGameV1ActionsTest, ConditionsCompareStatesAndLiterals) {
    Content c = withOpenGoal();
    c.call("addState", {"text", L::object({{"value", "3"}})})
        .call("addState", {"three", L::object({{"value", 3}})})
        .call("addState", {"four", L::object({{"value", 4}})});
    for (const char* op : {"==", "!=", "<", ">", "<=", ">=", "~"}) {
        c.action((std::string("lit") + op).c_str(),
                 {{"ifBlock", L::object({{"state", "text"}, {"value", 3}, {"operation", op}})},
                  {"thenBlock", L::object({{"actions", "yes"}})},
                  {"elseBlock", L::object({{"actions", "no"}})}});
        // There is no "elseBlock" here, so a false condition must leave just the action's own
        // record.
        c.action((std::string("pair") + op).c_str(),
                 {{"ifBlock", L::object({{"state1", "three"}, {"state2", "four"}, {"operation", op}})},
                  {"thenBlock", L::object({{"actions", "yes"}})}});
    }
    c.action("noValue", {{"ifBlock", L::object({{"state", "three"}, {"operation", "=="}})},
                         {"thenBlock", L::object({{"actions", "yes"}})}});
    start(c);
    struct Row {
        const char* op;
        const char* literal;  // "3" (a string) against the int 3
        bool pair;            // 3 against 4
    };
    // The text "3" and the int 3 are neither equal nor less, so "==", "<" and "<=" fail. ">" and
    // ">=" still hold, because they come out as the opposites of "<=" and "<"; they do not mean
    // that the text is larger. The unknown operator "~" makes the condition false.
    for (const Row& r : {Row{"==", "no", false}, Row{"!=", "yes", true}, Row{"<", "no", true}, Row{">", "yes", false},
                         Row{"<=", "no", true}, Row{">=", "yes", false}, Row{"~", "no", false}}) {
        runs();
        controller->runAction("c", std::string("lit") + r.op);
        controller->runAction("c", std::string("pair") + r.op);
        std::vector<std::string> expected = {std::string("c:lit") + r.op, std::string("c:") + r.literal,
                                             std::string("c:pair") + r.op};
        if (r.pair) expected.push_back("c:yes");
        EXPECT_EQ(runs(), expected) << r.op;
    }
    // "state" without "value" compares two empty values.
    runs();
    // The 3 held by "three" plays no part: compared with the empty value it would fail "==", and
    // "yes" would be missing.
    controller->runAction("c", "noValue");
    EXPECT_EQ(runs(), (std::vector<std::string>{"c:noValue", "c:yes"}));
}

TEST_F(MiniGameV1ActionsTest, ActionsNestedTooDeepStopWithOneLogRecord) {
    Content c = withOpenGoal();
    // "loop" sets n to n + 1 and then names itself, so each level that runs adds 1 and n counts
    // the depth reached. States and operands have separate names, so "n" can be both.
    c.call("addState", {"n", L::object({{"value", 0}})})
        .call("setOperand", {"n", L::object({{"src", "_root"}, {"func", "getState"}, {"arg", "n"}})})
        .call("setOperand", {"one", L::object({{"value", 1}})})
        .call("addArithmetic", {"next", L::object({{"operation", "add"}, {"operands", L::list({"n", "one"})}})})
        .action("loop", {{"obj", "_root"}, {"func", "setState"}, {"value", "n"}, {"useMath", "next"}, {"actions", "loop"}})
        .action("ping", {{"actions", "pong"}})
        .action("pong", {{"actions", "ping"}});
    start(c);
    controller->runAction("c", "loop");
    EXPECT_DOUBLE_EQ(doubleOf(state("n")), MiniGameControllerV1::kMaxActionDepth);
    EXPECT_EQ(logRecords(), 1u);
    controller->runAction("c", "ping");  // through another action: still one record per game
    EXPECT_EQ(logRecords(), 1u);
    EXPECT_EQ(bus.records("MiniGame").front()->getCategory(), 1);

    // The depth is back at 0 after each run, and the next game reports again.
    controller->setState("n", MiniGameValue::integer(0));
    // n starts from 0 again, so reaching the full limit shows that the depth was unwound; a depth
    // left at the limit would keep n at 0.
    controller->runAction("c", "loop");
    EXPECT_DOUBLE_EQ(doubleOf(state("n")), MiniGameControllerV1::kMaxActionDepth);
    controller->restart();
    controller->runAction("c", "ping");
    EXPECT_EQ(logRecords(), 2u);
}

TEST(MiniGameV1Values, CompareAndPrint) {
    using V = MiniGameControllerV1;
    const MiniGameValue i3 = MiniGameValue::integer(3), d3 = number(3), s3 = MiniGameValue::string("3");
    const MiniGameValue f = MiniGameValue::boolean(false), t = MiniGameValue::boolean(true);
    const MiniGameValue a = MiniGameValue::string("a"), b = MiniGameValue::string("b");
    // "B" is byte 0x42 and "a" is 0x61, so the order goes by byte, not by alphabet. The high text
    // starts with 0xd0, which sorts after ASCII only when bytes compare as unsigned.
    const MiniGameValue upper = MiniGameValue::string("B"), high = MiniGameValue::string("\xd0\xb0");
    const MiniGameValue list = MiniGameValue::list({i3}), map = MiniGameValue::map({{"k", i3}});
    struct Pair {
        const char* what;
        MiniGameValue x, y;
        bool equal, less;
    };
    // Int and double compare by number; the other mixed kinds are neither equal nor less. So true
    // does not equal 1, though both print as "1". A list or object does not equal even itself, so
    // valuesEqual cannot be used to recognise one.
    for (const Pair& p : {Pair{"int = double", i3, d3, true, false}, Pair{"double = int", d3, i3, true, false},
                          Pair{"int != string", i3, s3, false, false}, Pair{"string != int", s3, i3, false, false},
                          Pair{"false < true", f, t, false, true}, Pair{"true > false", t, f, false, false},
                          Pair{"bool != int", t, MiniGameValue::integer(1), false, false},
                          Pair{"a < b", a, b, false, true}, Pair{"B < a", upper, a, false, true},
                          Pair{"ascii < utf-8", b, high, false, true}, Pair{"2 < 3", MiniGameValue::integer(2), d3, false, true},
                          Pair{"lists", list, list, false, false}, Pair{"objects", map, map, false, false},
                          Pair{"empty", MiniGameValue(), MiniGameValue(), true, false}}) {
        EXPECT_EQ(V::valuesEqual(p.x, p.y), p.equal) << p.what;
        EXPECT_EQ(V::valueLess(p.x, p.y), p.less) << p.what;
    }

    struct Text {
        MiniGameValue value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.1 comes out with 17 significant digits, enough to tell a double from its neighbours, while
    // short values such as 0.5 carry no trailing zeros. Lists and objects give "".
    const std::vector<Text> texts = {
        {t, "1"}, {f, "0"}, {MiniGameValue::integer(-42), "-42"}, {number(0.1), "0.10000000000000001"},
        {number(1e21), "1e+21"}, {number(3), "3"}, {number(0.5), "0.5"}, {number(-2.25), "-2.25"},
        {number(nan), "nan"}, {number(-nan), "-nan"}, {number(inf), "inf"}, {number(-inf), "-inf"},
        {MiniGameValue::string("текст"), "текст"}, {list, ""}, {map, ""}};
    for (const Text& x : texts) EXPECT_EQ(V::valueToString(x.value), x.text);

    // A process locale with a decimal comma changes nothing.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
        char do_thousands_sep() const override { return ' '; }
    };
    // The global locale is shared by the whole process, so the old one is kept for the end. The
    // new locale owns the facet and deletes it with its last copy, so the bare "new" does not
    // leak.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // Copied into a string, because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string cLocale = std::setlocale(LC_NUMERIC, nullptr);
    // C functions such as printf follow the C locale, so it is changed as well as the C++ one.
    // setlocale returns null for a name the system lacks; if the three are missing, only the C++
    // comma is tested.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    for (const Text& x : texts) EXPECT_EQ(V::valueToString(x.value), x.text) << "comma locale";
    // Five digits before the point give a thousands separator the chance to show, which the values
    // above do not.
    EXPECT_EQ(V::valueToString(number(12345.5)), "12345.5");
    // A failed EXPECT does not leave the test, so this restore is still reached; an ASSERT above
    // could skip it and carry the comma into later tests.
    std::setlocale(LC_NUMERIC, cLocale.c_str());
    std::locale::global(previous);
}

}  // namespace minigame_v1_tests
