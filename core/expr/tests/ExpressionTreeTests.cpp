/*
 * Exercises the expression language end to end: an Amf description is parsed into an
 * ExpressionTree, whose function nodes are looked up in ExpressionRegistry and then evaluated
 * against an ExpressionContext. The context carries the activator, the object, named values and a
 * failure message, so tests that reuse one context depend on what earlier evaluations left in it.
 * A bare constant evaluates to 0 as a node of its own, and many expected results follow from that;
 * num() wraps a number so that it yields its value. Nodes that need a current player, such as the
 * clan, event and dragon contexts, get it from the ServicesScope set up in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionRegistry.h"
#include "core/expr/tests/ExpressionFakes.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"

using core::Amf;
using core::AmfKind;
using qm::test::eval;
using qm::test::FakeClan;
using qm::test::FakeDragon;
using qm::test::FakeUser;
using qm::test::fn;
using qm::test::list;
using qm::test::num;
using qm::test::PlainObject;
using qm::test::ServicesScope;

namespace {

// The complete set of function names the registry has to offer, aliases included: value.const and
// value.vconst are separate entries that share one evaluator. Adding or removing a function means
// changing this list and the literal counts in the registry test together.
const char* const kAllKeys[] = {
    "context.activator",
    "context.clan",
    "context.instance",
    "context.event",
    "context.dragon",
    "value.vconst",
    "value.const",
    "value.add",
    "value.sub",
    "value.mul",
    "value.div",
    "value.neg",
    "value.vnot",
    "value.vand",
    "value.vor",
    "value.vxor",
    "value.addArr",
    "value.mulArr",
    "value.floor",
    "value.random",
    "value.getVar",
    "value.setVar",
    "value.level",
    "value.persHP",
    "value.persSpellCnt",
    "value.persGetVar",
    "value.bagItemCnt",
    "value.slotItemCnt",
    "value.kind",
    "value.gender",
    "value.persGetFightVar",
    "value.persSpellUsedCnt",
    "value.persAbsMP",
    "value.attr",
    "value.collectionsItemCnt",
    "value.rank",
    "value.rank2",
    "value.moneyBonus",
    "value.userValue",
    "value.dropValue",
    "value.real",
    "value.money",
    "value.clanChestItemCnt",
    "value.persBagSpellCnt",
    "value.persCollectionsSpellCnt",
    "value.persGetFightLevel",
    "cond.cfalse",
    "cond.ctrue",
    "cond.random",
    "cond.cand",
    "cond.cor",
    "cond.cnot",
    "cond.persBgFight",
    "cond.persActive",
    "cond.persAlive",
    "cond.persActivatorTeam",
    "cond.persActivator",
    "cond.persNoOpp",
    "cond.persActivatorOpp",
    "cond.persActivatorCoclan",
    "cond.persSpellGroup",
    "cond.persPvPFight",
    "cond.persTournamentFight",
    "cond.persAreaId",
    "cond.persBotTplIdInTeam",
    "cond.persBot",
    "cond.persBotTplId",
    "cond.allyArea",
    "cond.enemyArea",
    "cond.eq",
    "cond.ne",
    "cond.lt",
    "cond.le",
    "cond.gt",
    "cond.ge",
    "cond.set",
    "cond.range",
    "cond.err",
    "cond.persNotClosableFight",
    "cond.persBotGroupId",
    "cond.persActiveMountWeapon",
    "cond.persAssaultFight",
    "cond.persDragon",
    "cond.taskFinished",
    "cond.taskGoalInProgress",
    "cond.taskAssigned",
    "cond.userAdmin",
    "cond.userHasMount",
    "cond.recipeLearned",
    "cond.clanInWar",
    "cond.eventIsActive",
    "cond.gender",
    "cond.trend",
    "cond.kind",
    "cond.inAreaGroup",
    "cond.haveBuff",
    "cond.hasDock",
    "cond.userMobile",
    "cond.area",
    "cond.haveAchievement",
    "cond.userCond",
    "cond.persFreeAssaultFight",
    "cond.persUnbound",
    "cond.persSummonedDragon",
    "cond.persSwitchedToDragon",
    "cond.persActiveMount",
    "cond.spellLearned",
    "cond.married",
    "cond.inAction",
    "cond.haveBuffGroup",
    "cond.inFight",
    "cond.userModerator",
    "cond.userGuard",
    "cond.userInGuardiansClan",
    "cond.userPrisoner",
    "cond.userPunished",
    "cond.userHasDragon",
    "cond.userHaveInjury",
    "cond.userHasClanAccess",
    "cond.userClanLeader",
    "cond.activeFarmProf",
    "cond.isBgRole",
    "cond.persDragonform",
    "cond.dragonformTrend",
    "cond.persHasBow",
    "cond.persDragonformSummonedAtLeastOnce",
};

// Builds a function call without arguments. The "func" member is what makes an Amf array a
// function node, and it is not counted among the arguments after parsing.
Amf withFunc(const std::string& name) {
    Amf node(AmfKind::Array);
    node["func"] = Amf(name);
    return node;
}

// The name goes in as bare text, while the value is a node to be evaluated: setVar("x", num(4))
// stores 4 under x and also yields 4.
Amf setVar(const std::string& name, const Amf& value) {
    return fn("value.setVar", {Amf(name), value});
}

// Reading is not free of side effects: a name that does not exist yet is created with the value 0.
Amf getVar(const std::string& name) {
    return fn("value.getVar", {Amf(name)});
}

}  // namespace

// ---- registry --------------------------------------------------------------------------------

TEST(ExpressionRegistry, HoldsExactlyTheLanguageKeys) {
    // Equality of the two sets is proved in steps: the expected set has the right size, the
    // registry has the same size, and each expected key is found. With equal sizes, no additional
    // key can hide in the registry.
    const ExpressionRegistry::Map& registry = ExpressionRegistry::instance();
    std::set<std::string> expected(std::begin(kAllKeys), std::end(kAllKeys));
    // The set drops duplicates, so this count also fails when a key is listed twice in kAllKeys.
    EXPECT_EQ(expected.size(), 126u);
    EXPECT_EQ(registry.size(), 126u);
    for (const std::string& key : expected) EXPECT_NE(ExpressionRegistry::find(key), nullptr) << key;
    EXPECT_EQ(ExpressionRegistry::find("cond.nope"), nullptr);
    // Lookup is case-sensitive, and a miss gives a null pointer rather than an exception.
    EXPECT_EQ(ExpressionRegistry::find("Cond.eq"), nullptr);
}

TEST(ExpressionRegistry, EveryKeyParsesToAFunctionNode) {
    // The calls carry no arguments on purpose: parsing resolves the name only and does not reject
    // a function for missing arguments. Missing ones show up at evaluation, where they count as 0
    // in cases such as cond.le with a single argument.
    for (const char* key : kAllKeys) {
        ExpressionTree tree(withFunc(key));
        EXPECT_EQ(tree.kind, ExpressionTree::KindFunction) << key;
    }
}

// ---- parsing ---------------------------------------------------------------------------------

TEST(ExpressionParse, ScalarDescriptionsBecomeConstants) {
    // Booleans share intValue with integers and differ from them only by kind. Code that reads
    // intValue directly therefore sees true as 1.
    ExpressionTree t(Amf(true));
    EXPECT_EQ(t.kind, ExpressionTree::KindBool);
    EXPECT_EQ(t.intValue, 1);
    ExpressionTree f(Amf(false));
    EXPECT_EQ(f.kind, ExpressionTree::KindBool);
    EXPECT_EQ(f.intValue, 0);
    ExpressionTree i(Amf(-42));
    EXPECT_EQ(i.kind, ExpressionTree::KindInt);
    EXPECT_EQ(i.intValue, -42);
    // The number field that does not belong to the kind stays 0. Evaluators rely on this when they
    // read a field without checking the kind: value.vnot on the bare double 5.5 sees intValue 0
    // and gives ~0 = -1.
    EXPECT_EQ(i.doubleValue, 0.0);
    ExpressionTree d(Amf(2.5));
    EXPECT_EQ(d.kind, ExpressionTree::KindDouble);
    EXPECT_EQ(d.doubleValue, 2.5);
    EXPECT_EQ(d.intValue, 0);
    ExpressionTree s(Amf("text"));
    EXPECT_EQ(s.kind, ExpressionTree::KindString);
    EXPECT_EQ(s.stringValue, "text");

    Amf date;
    date.setDate(1000.0);
    Amf bytes;
    bytes.getByteArray().push_back(1);
    // Undefined, null, date and byte array values have no counterpart in the language. They parse
    // to an empty node with no evaluator instead of raising an error.
    for (const Amf& none : {Amf(), Amf(AmfKind::Null), date, bytes}) {
        ExpressionTree n(none);
        EXPECT_EQ(n.kind, ExpressionTree::KindNone);
        EXPECT_EQ(n.evaluator, nullptr);
        EXPECT_TRUE(n.arguments.empty());
    }
}

// The name is split at dots and only the first two fields count. Thus "cond.eq.anything" still
// resolves to cond_eq, while "cond..eq" fails because its second field is empty. The group matters
// as well: const exists under value but not under cond.
TEST(ExpressionParse, FunctionNamesResolveByTheirFirstTwoFields) {
    struct Row {
        const char* func;
        bool found;
        ExpressionTree::Evaluator evaluator;
    };
    const Row rows[] = {
        {"", false, nullptr},
        {"cond", false, nullptr},
        {"cond.", false, nullptr},
        {".eq", false, nullptr},
        {"cond..eq", false, nullptr},
        {"cond.eq", true, &ExpressionTree::cond_eq},
        {"cond.eq.anything", true, &ExpressionTree::cond_eq},
        {"cond.eq.", true, &ExpressionTree::cond_eq},
        {"value.vconst", true, &ExpressionTree::value_vconst},
        {"value.const", true, &ExpressionTree::value_vconst},
        {"cond.const", false, nullptr},
        {"value.misspelt", false, nullptr},
    };
    for (const Row& row : rows) {
        ExpressionTree tree(withFunc(row.func));
        EXPECT_EQ(tree.kind, row.found ? ExpressionTree::KindFunction : ExpressionTree::KindNone) << row.func;
        if (row.found) {
            // The evaluator pointer is compared only for names that resolve; for the others the
            // kind alone decides the row.
            EXPECT_EQ(tree.evaluator, row.evaluator) << row.func;
        }
    }
}

// Arguments are sorted by number, not as text: a.2, a.10, a.1 come out as 1, 2, 10, which is index
// order 2, 0, 1. A key without a number after its last dot counts as 0, and equal numbers fall
// back to name order, so b, a becomes a, b. Number reading is lenient: leading blanks, a sign and
// trailing junk are accepted, so "a. 7", "a.+2", "a.3junk" sort as 2, 3, 7.
TEST(ExpressionParse, ArgumentsAreOrderedByTheNumberAfterTheLastDot) {
    struct Row {
        std::vector<std::string> keys;   // given in this order, values are their index
        std::vector<int> expectedOrder;  // indexes into keys
    };
    const Row rows[] = {
        {{"a.2", "a.10", "a.1"}, {2, 0, 1}},
        {{"b", "a"}, {1, 0}},
        {{"a.0", "a.-1"}, {1, 0}},
        {{"x.y.3", "z.1", "q."}, {2, 1, 0}},
        {{"a. 7", "a.+2", "a.3junk"}, {1, 2, 0}},
    };
    for (const Row& row : rows) {
        Amf node = withFunc("value.addArr");
        // Each argument's value is its index in keys, so the parsed intValue tells which key ended
        // up at that position.
        for (std::size_t i = 0; i < row.keys.size(); ++i) node[row.keys[i]] = Amf(static_cast<int>(i));
        ExpressionTree tree(node);
        ASSERT_EQ(tree.arguments.size(), row.keys.size());
        for (std::size_t i = 0; i < row.expectedOrder.size(); ++i)
            EXPECT_EQ(tree.arguments[i].intValue, row.expectedOrder[i]) << row.keys[0] << " position " << i;
    }
}

// An Amf array can hold both named members and positional elements, and the node type decides
// which half is read. A function takes its arguments from the members, a list from the elements;
// the other half is silently dropped.
TEST(ExpressionParse, FunctionIgnoresElementsAndListIgnoresMembers) {
    Amf node = fn("value.addArr", {num(1)});
    // If elements were read too, the sum would be 101 instead of 1.
    node.append(num(100));
    ExpressionTree f(node);
    ASSERT_EQ(f.arguments.size(), 1u);
    ExpressionContext context(nullptr, nullptr);
    EXPECT_EQ(f.evaluate(context), 1.0);

    Amf l = list({Amf(1), Amf(2.5)});
    l["extra"] = Amf(9);
    ExpressionTree lt(l);
    EXPECT_EQ(lt.kind, ExpressionTree::KindList);
    ASSERT_EQ(lt.arguments.size(), 2u);
    EXPECT_EQ(lt.arguments[0].intValue, 1);
    EXPECT_EQ(lt.arguments[1].doubleValue, 2.5);
}

// A misspelt name does not stop parsing. The arguments are still parsed and kept, but the node has
// no evaluator to use them, so it yields 0. In a condition this errs towards refusal.
TEST(ExpressionParse, UnknownFunctionKeepsArgumentsButVanishes) {
    Amf node = fn("cond.eqq", {num(1), num(2)});
    ExpressionTree tree(node);
    EXPECT_EQ(tree.kind, ExpressionTree::KindNone);
    EXPECT_EQ(tree.arguments.size(), 2u);
    ExpressionContext context(nullptr, nullptr);
    EXPECT_EQ(tree.evaluate(context), 0.0);
    // Inside a conjunction it counts as a constant: the whole condition fails.
    EXPECT_EQ(eval(fn("cond.cand", {node}), context), 0.0);
}

namespace {

// Collects log texts in order of arrival. The record must be present under "record" with exactly
// this shared_ptr type, since at() and any_cast throw otherwise.
struct LogCollector : EventListener {
    std::vector<std::string> messages;
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        messages.push_back(record->getMessage());
    }
};

}  // namespace

// The misspelt name occurs in two separate trees but may be reported once only, while the variant
// with the added x is a new name and gets its own message.
TEST(ExpressionParse, UnknownFunctionIsLoggedOncePerName) {
    // Names already reported are remembered beyond a single tree, so a repeated run within the
    // same process needs a fresh name. The counter supplies it; with a fixed name the second run
    // would see no message.
    static int run = 0;
    const std::string name = "cond.tpyo" + std::to_string(run++);
    // Pushes through records still pending from earlier work before the listener is attached, so
    // that they cannot end up among the collected messages.
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
    LogCollector log;
    Model::getInstance()->addListener(BusEvent::kLogRecord, &log);
    ExpressionTree first(withFunc(name));
    ExpressionTree again(fn("cond.cand", {withFunc(name), withFunc(name + "x")}));
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
    // The collector lives on the stack, so it has to be detached before the test returns;
    // otherwise the model would keep a pointer to a dead object.
    Model::getInstance()->removeListener(BusEvent::kLogRecord, &log);
    EXPECT_EQ(log.messages, (std::vector<std::string>{"unknown expression function \"" + name + "\"",
                                                      "unknown expression function \"" + name + "x\""}));
}

// Compares the encoded bytes before and after parsing, which catches not only changed values but
// also members added by a careless lookup. The odd key and the undefined list element make sure
// that unusual input is covered as well.
TEST(ExpressionParse, DescriptionIsLeftUnchanged) {
    Amf node = fn("cond.ge", {num(3), fn("value.addArr", {num(1), num(2)})});
    node["weird.key"] = list({Amf(1), Amf()});
    const std::vector<std::uint8_t> before = node.encodeToVector();
    ExpressionTree tree(node);
    EXPECT_EQ(node.encodeToVector(), before);
}

// Descriptions nested too deeply are cut off instead of exhausting the stack. The root has depth
// 0, and the node at depth kMaxDepth is replaced by an empty one without arguments.
TEST(ExpressionParse, NestingBeyondTheLimitBecomesEmpty) {
    Amf deep = num(1);
    for (int i = 0; i < ExpressionTree::kMaxDepth + 10; ++i) deep = fn("value.neg", {deep});
    ExpressionTree tree(deep);
    const ExpressionTree* node = &tree;
    int depth = 0;
    // Follows the first argument down until a node has none. Without the cut, the walk would go on
    // through the ten surplus levels and the num() node to its constant, ending at kMaxDepth + 11.
    while (!node->arguments.empty()) {
        node = &node->arguments[0];
        ++depth;
    }
    EXPECT_EQ(depth, ExpressionTree::kMaxDepth);
    EXPECT_EQ(node->kind, ExpressionTree::KindNone);
}

TEST(ExpressionTree, CopiesAreIndependent) {
    ExpressionTree original(fn("value.add", {num(2), num(3)}));
    ExpressionTree copy(original);
    // The first index selects the num() node, the second the constant inside it. Changing 2 to 40
    // gives 40 + 3 = 43 in the copy, while the original stays at 2 + 3 = 5, so nested arguments
    // must not be shared.
    copy.arguments[0].arguments[0].intValue = 40;
    ExpressionContext context(nullptr, nullptr);
    EXPECT_EQ(original.evaluate(context), 5.0);
    EXPECT_EQ(copy.evaluate(context), 43.0);
    ExpressionTree assigned;
    assigned = original;
    EXPECT_EQ(assigned.evaluate(context), 5.0);
}

// Constants and lists are data for the function above them and yield 0 when evaluated themselves,
// whatever they hold. This is why cond.eq with bare 5 and 7 is true: it compares 0 with 0.
TEST(ExpressionTree, OnlyFunctionNodesEvaluate) {
    ExpressionContext context(nullptr, nullptr);
    for (const Amf& d : {Amf(5), Amf(2.5), Amf(true), Amf("7"), list({num(1)}), Amf()})
        EXPECT_EQ(ExpressionTree(d).evaluate(context), 0.0);
    EXPECT_EQ(ExpressionTree().evaluate(context), 0.0);
    EXPECT_EQ(ExpressionTree().kind, ExpressionTree::KindNone);
}

// ---- core nodes: a table of descriptions, values and messages ---------------------------------

namespace {

// One row of the table. The message is compared even when it is empty, so a row also proves that
// evaluation left no failure text behind.
struct NodeCase {
    const char* title;
    Amf description;
    double expected;
    std::string message;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows differ mainly in whether an operand is bare or wrapped. cond.cor with bare 1 is false
// because the constant evaluates to 0, and cond.set finds 0 among bare 1 and 2 but does not find
// 1. cond.err passes its condition's value through and sets the text only when that value is 0;
// the text stays even if a later branch of cond.cor succeeds.
std::vector<NodeCase> coreCases() {
    // 0/0 produces NaN during evaluation. Logic nodes test for equality with 0, so NaN counts as
    // true: cand goes on, cor succeeds, cnot gives 0. Comparisons follow floating-point rules,
    // where each one involving NaN is false except cond.ne.
    const Amf nan = fn("value.div", {num(0), num(0)});
    // The two-operand nodes evaluate argument 1 before argument 0. With x unset, getVar(x) -
    // setVar(x, 5) is therefore 5 - 5 = 0 and not -5, and when both operands of value.add fail,
    // the message of argument 0 is written last and remains. value.addArr runs forward instead:
    // setting x to 2, then to 3, then reading it gives 2 + 3 + 3 = 8. Reordering evaluation would
    // change results of expressions with side effects.
    return {
        // constants
        {"const int", num(7), 7.0, ""},
        {"const double", num(2.5), 2.5, ""},
        {"const bool", fn("value.const", {Amf(true)}), 0.0, ""},
        {"const digit text", fn("value.const", {Amf("7")}), 0.0, ""},
        {"vconst", fn("value.vconst", {Amf(9)}), 9.0, ""},
        {"const no argument", fn("value.const"), 0.0, ""},
        // arithmetic
        {"add", fn("value.add", {num(2), num(3.5)}), 5.5, ""},
        {"sub", fn("value.sub", {num(2), num(3.5)}), -1.5, ""},
        {"mul", fn("value.mul", {num(4), num(2.5)}), 10.0, ""},
        {"div", fn("value.div", {num(7), num(2)}), 3.5, ""},
        {"div by zero", fn("value.div", {num(1), num(0)}), std::numeric_limits<double>::infinity(), ""},
        {"add bare constant counts 0", fn("value.add", {Amf(5), num(1)}), 1.0, ""},
        {"neg", fn("value.neg", {num(3)}), -3.0, ""},
        {"vnot 5", fn("value.vnot", {Amf(5)}), -6.0, ""},
        {"vnot 0", fn("value.vnot", {Amf(0)}), -1.0, ""},
        {"vnot true", fn("value.vnot", {Amf(true)}), -2.0, ""},
        {"vnot double", fn("value.vnot", {Amf(5.5)}), -1.0, ""},
        {"vand", fn("value.vand", {Amf(6), Amf(3)}), 6.0, ""},
        {"vor", fn("value.vor", {Amf(6), Amf(3)}), 6.0, ""},
        {"vxor", fn("value.vxor", {Amf(6), Amf(3)}), 0.0, ""},
        {"addArr", fn("value.addArr", {num(1), num(2), num(3.5)}), 6.5, ""},
        {"addArr empty", fn("value.addArr"), 0.0, ""},
        {"mulArr", fn("value.mulArr", {num(2), num(3), num(4)}), 24.0, ""},
        {"mulArr empty", fn("value.mulArr"), 1.0, ""},
        {"mulArr constant", fn("value.mulArr", {num(2), Amf(3)}), 0.0, ""},
        {"floor", fn("value.floor", {num(-2.5)}), -3.0, ""},
        {"random", fn("value.random"), 0.0, ""},
        {"persGetVar", fn("value.persGetVar", {Amf("x")}), 0.0, ""},
        // logic
        {"cfalse", fn("cond.cfalse"), 0.0, ""},
        {"ctrue", fn("cond.ctrue"), 1.0, ""},
        {"userMobile", fn("cond.userMobile"), 1.0, ""},
        {"random cond", fn("cond.random"), 0.0, ""},
        {"cand empty", fn("cond.cand"), 1.0, ""},
        {"cand constant", fn("cond.cand", {Amf(1)}), 0.0, ""},
        {"cand true true", fn("cond.cand", {fn("cond.ctrue"), num(3)}), 1.0, ""},
        {"cand true false", fn("cond.cand", {fn("cond.ctrue"), fn("cond.cfalse")}), 0.0, ""},
        {"cand NaN goes on", fn("cond.cand", {nan}), 1.0, ""},
        {"cor empty", fn("cond.cor"), 0.0, ""},
        {"cor constant", fn("cond.cor", {Amf(1)}), 0.0, ""},
        {"cor skips constants", fn("cond.cor", {Amf(1), fn("cond.cfalse"), num(2)}), 1.0, ""},
        {"cor NaN", fn("cond.cor", {nan}), 1.0, ""},
        {"cnot constant", fn("cond.cnot", {Amf(0)}), 1.0, ""},
        {"cnot missing", fn("cond.cnot"), 1.0, ""},
        {"cnot true", fn("cond.cnot", {fn("cond.ctrue")}), 0.0, ""},
        {"cnot false", fn("cond.cnot", {fn("cond.cfalse")}), 1.0, ""},
        {"cnot NaN", fn("cond.cnot", {nan}), 0.0, ""},
        // comparisons, mixed kinds
        {"eq bare 5 and 7", fn("cond.eq", {Amf(5), Amf(7)}), 1.0, ""},
        {"eq int and double", fn("cond.eq", {num(2), num(2.0)}), 1.0, ""},
        {"eq const bool and 0", fn("cond.eq", {fn("value.const", {Amf(true)}), num(0)}), 1.0, ""},
        {"eq text constant and 0", fn("cond.eq", {Amf("0"), num(0)}), 1.0, ""},
        {"eq list and 0", fn("cond.eq", {list({num(1)}), num(0)}), 1.0, ""},
        {"eq NaN", fn("cond.eq", {nan, nan}), 0.0, ""},
        {"ne", fn("cond.ne", {num(1), num(2)}), 1.0, ""},
        {"ne equal", fn("cond.ne", {num(2), num(2.0)}), 0.0, ""},
        {"ne NaN", fn("cond.ne", {nan, num(1)}), 1.0, ""},
        {"lt", fn("cond.lt", {num(1), num(2.5)}), 1.0, ""},
        {"lt equal", fn("cond.lt", {num(2), num(2)}), 0.0, ""},
        {"le equal", fn("cond.le", {num(2), num(2)}), 1.0, ""},
        {"gt", fn("cond.gt", {num(3), num(2.5)}), 1.0, ""},
        {"ge equal", fn("cond.ge", {num(2.5), num(2.5)}), 1.0, ""},
        {"ge less", fn("cond.ge", {num(1), num(2)}), 0.0, ""},
        {"lt NaN", fn("cond.lt", {nan, num(1)}), 0.0, ""},
        {"ge NaN", fn("cond.ge", {num(1), nan}), 0.0, ""},
        {"le missing argument", fn("cond.le", {num(-1)}), 1.0, ""},
        // sets
        {"set hit", fn("cond.set", {num(2), list({num(1), num(2), num(3)})}), 1.0, ""},
        {"set miss", fn("cond.set", {num(4), list({num(1), num(2), num(3)})}), 0.0, ""},
        {"set empty", fn("cond.set", {num(0), list({})}), 0.0, ""},
        {"set bare constants, value 0", fn("cond.set", {num(0), list({Amf(1), Amf(2)})}), 1.0, ""},
        {"set bare constants, value 1", fn("cond.set", {num(1), list({Amf(1), Amf(2)})}), 0.0, ""},
        {"set mixed kinds", fn("cond.set", {num(2.0), list({num(7), num(2)})}), 1.0, ""},
        // ranges
        {"range low bound", fn("cond.range", {num(1), num(1), num(10)}), 1.0, ""},
        {"range high bound", fn("cond.range", {num(10), num(1), num(10)}), 1.0, ""},
        {"range below", fn("cond.range", {num(0.5), num(1), num(10)}), 0.0, ""},
        {"range above", fn("cond.range", {num(11), num(1), num(10)}), 0.0, ""},
        {"range double in int bounds", fn("cond.range", {num(5.5), num(5), num(6)}), 1.0, ""},
        {"range NaN", fn("cond.range", {nan, num(0), num(10)}), 0.0, ""},
        // failure texts
        {"err passes value", fn("cond.err", {num(3), Amf("не хватает")}), 3.0, ""},
        {"err fails", fn("cond.err", {fn("cond.cfalse"), Amf("Недостаточно золота")}), 0.0,
         "Недостаточно золота"},
        {"err constant condition", fn("cond.err", {Amf(1), Amf("нет")}), 0.0, "нет"},
        {"err in cand",
         fn("cond.cand",
            {fn("cond.ctrue"), fn("cond.err", {fn("cond.ge", {num(1), num(5)}), Amf("Нужен 5 уровень")}),
             fn("cond.err", {fn("cond.cfalse"), Amf("second")})}),
         0.0, "Нужен 5 уровень"},
        {"err in cor keeps message of failed branch",
         fn("cond.cor", {fn("cond.err", {fn("cond.cfalse"), Amf("first")}), fn("cond.ctrue")}), 1.0, "first"},
        {"err twice, last wins",
         fn("value.add", {fn("cond.err", {num(0), Amf("arg0")}), fn("cond.err", {num(0), Amf("arg1")})}), 0.0,
         "arg0"},
        // named values and evaluation order
        {"getVar fresh", getVar("x"), 0.0, ""},
        {"setVar returns", setVar("x", num(4)), 4.0, ""},
        {"arg 1 is read first", fn("cond.eq", {setVar("x", num(5)), getVar("x")}), 0.0, ""},
        {"arg 1 sets before arg 0 reads", fn("cond.eq", {getVar("x"), setVar("x", num(5))}), 1.0, ""},
        {"sub order", fn("value.sub", {getVar("x"), setVar("x", num(5))}), 0.0, ""},
        {"addArr goes forward", fn("value.addArr", {setVar("x", num(2)), getVar("x")}), 4.0, ""},
        {"setVar replaces", fn("value.addArr", {setVar("x", num(2)), setVar("x", num(3)), getVar("x")}), 8.0,
         ""},
    };
}

}  // namespace

TEST(ExpressionCoreNodes, TableOfValuesAndMessages) {
    for (const NodeCase& c : coreCases()) {
        // A new context for each row keeps variables and messages from leaking into the next one;
        // several rows use the same name x and expect it to start at 0.
        ExpressionContext context(nullptr, nullptr);
        double value = eval(c.description, context);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.title;
        } else {
            EXPECT_EQ(value, c.expected) << c.title;
        }
        EXPECT_EQ(context.getMessage(), c.message) << c.title;
    }
}

TEST(ExpressionCoreNodes, SpecialResults) {
    ExpressionContext context(nullptr, nullptr);
    // The bare 3 evaluates to 0, and negating that gives -0.0. It compares equal to 0.0, so only
    // signbit can tell the two apart.
    double negZero = eval(fn("value.neg", {Amf(3)}), context);
    EXPECT_EQ(negZero, 0.0);
    EXPECT_TRUE(std::signbit(negZero));

    // NaN is not equal to 0, so cond.err treats it as success and sets no text. This check has to
    // come before the next evaluation, which does leave a message in the shared context.
    double nan = eval(fn("cond.err", {fn("value.div", {num(0), num(0)}), Amf("x")}), context);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(context.getMessage(), "");

    // -0.0 equals 0 and therefore counts as failure, yet cond.err returns the condition's own
    // value and not a fresh 0, so the sign survives.
    double failedNegZero = eval(fn("cond.err", {fn("value.neg", {num(0)}), Amf("zero")}), context);
    EXPECT_TRUE(std::signbit(failedNegZero));
    EXPECT_EQ(context.getMessage(), "zero");
}

TEST(ExpressionCoreNodes, GetVarCreatesTheName) {
    ExpressionContext context(nullptr, nullptr);
    EXPECT_EQ(eval(getVar("gold"), context), 0.0);
    // The count has to be checked before indexing, because operator[] would create the entry
    // itself and hide a read that did not.
    ASSERT_EQ(context.vars.count("gold"), 1u);
    EXPECT_EQ(context.vars["gold"], 0.0);
    context.vars["gold"] = 12.5;
    EXPECT_EQ(eval(getVar("gold"), context), 12.5);
}

// Skipped arguments are detected by their side effect: each would set a variable of its own. The
// names differ because all the checks share one context, and count() is used since indexing would
// create the name being looked for.
TEST(ExpressionCoreNodes, ShortCircuitsLeaveLaterArgumentsUnevaluated) {
    ExpressionContext context(nullptr, nullptr);
    EXPECT_EQ(eval(fn("cond.cand", {fn("cond.cfalse"), setVar("a", num(1))}), context), 0.0);
    EXPECT_EQ(context.vars.count("a"), 0u);
    EXPECT_EQ(eval(fn("cond.cor", {fn("cond.ctrue"), setVar("b", num(1))}), context), 1.0);
    EXPECT_EQ(context.vars.count("b"), 0u);
    // the upper bound is evaluated only when the value reaches the lower bound
    EXPECT_EQ(eval(fn("cond.range", {num(0), num(1), setVar("c", num(10))}), context), 0.0);
    EXPECT_EQ(context.vars.count("c"), 0u);
    EXPECT_EQ(eval(fn("cond.range", {num(2), num(1), setVar("c", num(10))}), context), 1.0);
    EXPECT_EQ(context.vars["c"], 10.0);
    // the set stops at the first match
    EXPECT_EQ(eval(fn("cond.set", {num(1), list({num(1), setVar("d", num(1))})}), context), 1.0);
    EXPECT_EQ(context.vars.count("d"), 0u);
}

// The nested context works on its own named values and message. Setting x to 9 inside returns 9
// but leaves the outer x at 1, and a failure text raised inside is lost, in contrast to
// context.instance.
TEST(ExpressionCoreNodes, SetVarInsideANestedContextStaysThere) {
    PlainObject activator;
    ExpressionContext context(&activator, nullptr);
    context.vars["x"] = 1.0;
    EXPECT_EQ(eval(fn("context.activator", {setVar("x", num(9))}), context), 9.0);
    EXPECT_EQ(context.vars["x"], 1.0);
    EXPECT_EQ(eval(fn("context.activator", {fn("cond.err", {num(0), Amf("inner")})}), context), 0.0);
    EXPECT_EQ(context.getMessage(), "");
}

// ---- context nodes ---------------------------------------------------------------------------

TEST(ExpressionContextNodes, ActivatorBecomesTheObject) {
    PlainObject activator, object;
    activator.level = 12;
    object.level = 3;
    ExpressionContext context(&activator, &object);
    EXPECT_EQ(eval(fn("value.level"), context), 3.0);
    EXPECT_EQ(eval(fn("context.activator", {fn("value.level")}), context), 12.0);
    // The switch to the activator applies to the nested evaluation only; the caller's object must
    // be the same afterwards.
    EXPECT_EQ(context.getObject(), &object);
    // Without an activator the result is 0, even though the object has a level that could have
    // been read.
    ExpressionContext noActivator(nullptr, &object);
    EXPECT_EQ(eval(fn("context.activator", {fn("value.level")}), noActivator), 0.0);
}

// Both users belong to the same clan, so the differing results come from the object alone: it has
// to be the current player, not merely somebody with a clan.
TEST(ExpressionContextNodes, ClanOnlyForThePlayersOwnModel) {
    ServicesScope scope;
    FakeClan clan;
    clan.level = 4;
    FakeUser player, other;
    player.clan = &clan;
    other.clan = &clan;
    scope->player = &player;

    ExpressionContext mine(&player, &player);
    EXPECT_EQ(eval(fn("context.clan", {fn("value.level")}), mine), 4.0);
    ExpressionContext theirs(&player, &other);
    EXPECT_EQ(eval(fn("context.clan", {fn("value.level")}), theirs), 0.0);
    ExpressionContext none(&player, nullptr);
    // cond.ctrue would yield 1 if it were evaluated at all, so 0 proves that the argument was
    // skipped and not that a level was missing.
    EXPECT_EQ(eval(fn("context.clan", {fn("cond.ctrue")}), none), 0.0);
    // The context refers to the player object, so the removed clan takes effect without building a
    // new context.
    player.clan = nullptr;
    EXPECT_EQ(eval(fn("context.clan", {fn("value.level")}), mine), 0.0);
}

// Unlike context.clan, this needs no current player: the object's own clan is used, whoever the
// object is. Here the clan's 300 falls short of 500, so the condition fails and its text reaches
// the outer context.
TEST(ExpressionContextNodes, InstanceUsesAnyObjectsClanAndPassesTheMessageOut) {
    ServicesScope scope;
    FakeClan clan;
    clan.money = 300;
    FakeUser other;
    other.clan = &clan;

    ExpressionContext context(nullptr, &other);
    Amf check =
        fn("context.instance",
           {fn("cond.err", {fn("cond.ge", {fn("value.money"), num(500)}), Amf("Мало денег в казне")})});
    EXPECT_EQ(eval(check, context), 0.0);
    EXPECT_EQ(context.getMessage(), "Мало денег в казне");

    ExpressionContext withMessage(nullptr, &other);
    // A message already present in the outer context wins over the one from inside, so the
    // earliest reason for a refusal is kept.
    withMessage.setMessage("earlier");
    EXPECT_EQ(eval(check, withMessage), 0.0);
    EXPECT_EQ(withMessage.getMessage(), "earlier");

    ExpressionContext vars(nullptr, &other);
    EXPECT_EQ(eval(fn("context.instance", {setVar("v", fn("value.money"))}), vars), 300.0);
    // Only the message crosses the boundary; named values set inside are dropped although the
    // result, 300, is returned.
    EXPECT_EQ(vars.vars.count("v"), 0u);

    other.clan = nullptr;
    ExpressionContext noClan(nullptr, &other);
    EXPECT_EQ(eval(fn("context.instance", {fn("cond.ctrue")}), noClan), 0.0);
    ExpressionContext noObject(nullptr, nullptr);
    EXPECT_EQ(eval(fn("context.instance", {fn("cond.ctrue")}), noObject), 0.0);
}

TEST(ExpressionContextNodes, EventAsksThePlayersActiveEvents) {
    ServicesScope scope;
    FakeUser player;
    player.activeEvents = {17};
    scope->player = &player;

    ExpressionContext context(&player, &player);
    context.vars["x"] = 5.0;
    // The event id is read straight from the bare constant. If it were evaluated like an ordinary
    // argument it would be 0, and neither 17 nor 18 could be told apart.
    EXPECT_EQ(eval(fn("context.event", {Amf(17), fn("cond.eventIsActive")}), context), 1.0);
    EXPECT_EQ(eval(fn("context.event", {Amf(18), fn("cond.eventIsActive")}), context), 0.0);
    // a fresh context: no named values in, nothing out
    EXPECT_EQ(eval(fn("context.event", {Amf(17), getVar("x")}), context), 0.0);
    EXPECT_EQ(eval(fn("context.event", {Amf(17), fn("cond.err", {num(0), Amf("inner")})}), context), 0.0);
    EXPECT_EQ(context.getMessage(), "");
    // the event object is none of the model kinds and has no name
    EXPECT_EQ(eval(fn("context.event", {Amf(17), fn("cond.haveAchievement", {Amf(0)})}), context), 0.0);
    // outside "context.event" nothing is an active event
    EXPECT_EQ(eval(fn("cond.eventIsActive"), context), 0.0);
}

// Walks through three states: no dragon, a dragon without a record, and one with a record. Only
// the last switches to the dragon. Otherwise the optional second argument is evaluated for the
// original object, giving 10 + 1 = 11, and without it the result is 0.
TEST(ExpressionContextNodes, DragonWithFallback) {
    ServicesScope scope;
    FakeDragon dragon;
    dragon.level = 30;
    FakeUser player;
    player.level = 10;
    scope->player = &player;
    ExpressionContext context(&player, &player);

    Amf one = fn("context.dragon", {fn("value.level")});
    Amf two = fn("context.dragon", {fn("value.level"), fn("value.add", {fn("value.level"), num(1)})});
    EXPECT_EQ(eval(one, context), 0.0);
    EXPECT_EQ(eval(two, context), 11.0);

    player.dragonObject = &dragon;
    dragon.record = false;
    EXPECT_EQ(eval(one, context), 0.0);
    EXPECT_EQ(eval(two, context), 11.0);

    dragon.record = true;
    EXPECT_EQ(eval(one, context), 30.0);
    // The fallback is ignored once the dragon is usable: evaluated for the dragon it would have
    // given 31.
    EXPECT_EQ(eval(two, context), 30.0);
}

// Nested evaluation depends on copies that can change object, variables and message without
// touching their source, while the extra value is carried over.
TEST(ExpressionContext, ValueSemantics) {
    PlainObject a, b;
    ExpressionContext context(&a, &b, 77);
    EXPECT_EQ(context.getActivator(), &a);
    EXPECT_EQ(context.getObject(), &b);
    EXPECT_EQ(context.getExtra(), 77u);
    EXPECT_TRUE(context.vars.empty());
    EXPECT_TRUE(context.getMessage().empty());
    context.vars["k"] = 2.0;
    context.setMessage("m");
    ExpressionContext copy(context);
    copy.setObject(&a);
    copy.vars["k"] = 3.0;
    // Feeds the message back into its own setter; the text has to survive even when source and
    // destination are the same string.
    copy.setMessage(copy.getMessage());
    EXPECT_EQ(copy.getMessage(), "m");
    copy.setMessage("n");
    EXPECT_EQ(context.getObject(), &b);
    EXPECT_EQ(context.vars["k"], 2.0);
    EXPECT_EQ(context.getMessage(), "m");
    EXPECT_EQ(copy.getExtra(), 77u);
}
