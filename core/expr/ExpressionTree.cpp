/*
 * Parses descriptions into expression trees, evaluates them and supplies the context, arithmetic
 * and logic evaluators. Parsing orders the arguments and looks the function up once, so evaluation
 * follows a stored pointer instead of a name. An evaluator receives its arguments unevaluated and
 * pulls the ones it needs, which is how conditions skip branches. Results travel back as doubles,
 * with 0.0 standing for false, while variables and error messages travel through the
 * ExpressionContext. Thread-local counters span the nested calls of one outermost evaluation and
 * feed the work budget.
 */
#include "core/expr/ExpressionTree.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionNodeArgs.h"
#include "core/expr/ExpressionQueryObjects.h"
#include "core/expr/ExpressionRegistry.h"
#include "core/expr/ExpressionServices.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"

using namespace ExpressionArgs;

namespace {

/// Position of an argument key: the integer after its last "." read like atoi (blanks and a
/// sign accepted, stops at the first non-digit, no digits give 0); 0 without a ".".
long argumentNumber(const std::string& key) {
    // Keys are ordered by number, so "arg.2" goes before "arg.10", which a text comparison would
    // reverse. A key such as "arg.x" gives 0 and goes ahead of the positive ones.
    std::size_t dot = key.rfind('.');
    if (dot == std::string::npos || dot + 1 == key.size()) return 0;
    const char* text = key.c_str() + dot + 1;
    errno = 0;
    long number = std::strtol(text, nullptr, 10);
    return std::max<long>(INT_MIN, std::min<long>(INT_MAX, number));
}

/// A misspelt function makes its condition vanish; say so once per name in the client log.
void reportUnknownFunction(const std::string& name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    {
        // The check and the marking are one step under the lock, so two threads cannot both report
        // a name. The lock ends with this block, before the log write, so the logger does not run
        // while the mutex is held.
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(name).second) return;
    }
    Varnok::Log::Logger::getInstance()->write(1, "ExpressionTree",
                                              "unknown expression function \"" + name + "\"");
}

}  // namespace

// ---- parsing and evaluation ------------------------------------------------------------------

ExpressionTree::ExpressionTree(const core::Amf& description) {
    parse(description, 0);
}

ExpressionTree::ExpressionTree(const core::Amf& description, int depth) {
    parse(description, depth);
}

void ExpressionTree::parse(const core::Amf& description, int depth) {
    // The root has depth 0, so depth 63 is the last one read. A node at 64 keeps its default
    // KindNone but still takes its place in the parent's arguments, so its siblings do not shift.
    if (depth >= kMaxDepth) return;
    switch (description.kind) {
        case core::AmfKind::False:
        case core::AmfKind::True:
            kind = KindBool;
            intValue = description.toBool() ? 1 : 0;
            return;
        case core::AmfKind::Integer:
            kind = KindInt;
            intValue = description.toInt();
            return;
        case core::AmfKind::Double:
            kind = KindDouble;
            doubleValue = description.toDouble();
            return;
        case core::AmfKind::String:
            kind = KindString;
            stringValue = description.toString();
            return;
        case core::AmfKind::Array:
            break;
        default:
            return;
    }

    // The presence of "func" alone decides between call and list. An empty array therefore becomes
    // a KindList without arguments, not an empty node.
    if (!description.hasKey("func")) {
        kind = KindList;
        arguments.reserve(static_cast<std::size_t>(description.size()));
        for (auto it = description.elementsBegin(); it != description.elementsEnd(); ++it)
            arguments.push_back(ExpressionTree(*it, depth + 1));
        return;
    }

    kind = KindFunction;
    // Holds pointers into the description instead of copies of its members; they stay valid
    // because parsing does not change it.
    std::vector<std::pair<long, const core::AmfMembers::value_type*>> keys;
    for (auto it = description.membersBegin(); it != description.membersEnd(); ++it) {
        if (it->first != "func") keys.emplace_back(argumentNumber(it->first), &*it);
    }
    // The sort must be stable: members with equal numbers, such as several keys without a dot,
    // keep the order the description gives them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    arguments.reserve(keys.size());
    for (const auto& key : keys) arguments.push_back(ExpressionTree(key.second->second, depth + 1));

    const std::string name = description.get("func").toString();
    // Fields at ".": an empty field between two dots counts, none follows a final dot.
    std::vector<std::string> fields = Utils::split(name, '.');
    // A name needs a group and a function, so "level" alone is rejected. Fields after the second
    // are ignored: "cond.ge.x" finds the evaluator of "cond.ge".
    if (fields.size() < 2) {
        kind = KindNone;
        reportUnknownFunction(name);
        return;
    }
    // A description with "value.const" is looked up as "value.vconst".
    if (fields[1] == "const") fields[1] = "vconst";
    evaluator = ExpressionRegistry::find(fields[0] + "." + fields[1]);
    if (!evaluator) {
        // Takes back the KindFunction set above, so a parsed node of that kind has an evaluator.
        // The arguments remain in the node, but evaluate() does not reach them.
        kind = KindNone;
        reportUnknownFunction(name);
    }
}

namespace {

// The running evaluation on this thread: nesting of evaluate() calls, node evaluations since
// the outermost one began, and whether its spent budget has been reported.
thread_local int g_evaluationDepth = 0;
thread_local long g_evaluationWork = 0;
thread_local bool g_budgetReported = false;

}  // namespace

double ExpressionTree::evaluate(ExpressionContext& context) const {
    if (kind != KindFunction || !evaluator) return 0.0;
    // Depth 0 marks an outermost call, the only place where a new budget starts. Resetting in
    // nested calls would give each subtree its own allowance and leave the total without a limit.
    if (g_evaluationDepth == 0) {
        g_evaluationWork = 0;
        g_budgetReported = false;
    }
    ++g_evaluationWork;
    ++g_evaluationDepth;
    // The destructor lowers the depth on every way out, exceptions included. A depth left above 0
    // would keep later evaluations on this thread from resetting their budget.
    struct Leave {
        ~Leave() { --g_evaluationDepth; }
    } leave;
    // The vector is passed by value, so an evaluator may move from its arguments without altering
    // the tree. Each level copies its own subtree again, which makes deep trees costlier than
    // their node count suggests.
    return evaluator(arguments, context);
}

bool ExpressionTree::workBudgetSpent() {
    // Exactly 100000 evaluations are still within the budget; the 100001st makes this true.
    // Nothing is interrupted here: the caller decides what to skip.
    if (g_evaluationWork <= kWorkBudget) return false;
    if (!g_budgetReported) {
        g_budgetReported = true;
        Varnok::Log::Logger::getInstance()->write(
            1, "ExpressionTree",
            "expression evaluation stopped after " + std::to_string(kWorkBudget) + " node evaluations");
    }
    return true;
}

// ---- context nodes ---------------------------------------------------------------------------

namespace {

/// The object of "context.event": answers whether the player's active events hold its event.
class ActiveEventsExpressionObject : public ExpressionObject {
public:
    explicit ActiveEventsExpressionObject(int eventId) : m_eventId(eventId) {}

    bool isEventActive() const override {
        ExpressionUser* player = ExpressionServices::get().getUserVO();
        return player && player->hasActiveEvent(m_eventId);
    }
    const ExpressionObjectData& getData() const override { return m_data; }

private:
    int m_eventId;
    ExpressionObjectData m_data;
};

double evaluateWithObject(const ExpressionTree& node, const ExpressionContext& context,
                          ExpressionObject* object) {
    // Works on a copy, so the caller's object stays as it was for sibling arguments. Nothing is
    // handed back from the inner context here.
    ExpressionContext inner(context);
    inner.setObject(object);
    return valueOf(node, inner);
}

}  // namespace

double ExpressionTree::context_activator(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return evaluateWithObject(at(arguments, 0), context, context.getActivator());
}

double ExpressionTree::context_clan(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionObject* player = ExpressionServices::get().getUserVO();
    // Compares identity, not contents. The null test is needed as well, because without a player
    // two null pointers would compare equal and the clan would be asked of a null object.
    if (!object || object != player) return 0.0;
    return evaluateWithObject(at(arguments, 0), context, object->getClan());
}

double ExpressionTree::context_instance(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionObject* clan = object ? object->getClan() : nullptr;
    if (!clan) return 0.0;
    ExpressionContext inner(context);
    inner.setObject(clan);
    double result = valueOf(at(arguments, 0), inner);
    // The inner context is a copy, so a message from a nested cond.err has to be handed over. A
    // message the outer context already holds wins.
    if (context.getMessage().empty() && !inner.getMessage().empty()) context.setMessage(inner.getMessage());
    return result;
}

double ExpressionTree::context_event(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    (void)context;
    ActiveEventsExpressionObject object(intOf(arguments, 0));
    // Starts a fresh context with the temporary object in both object places. The pointers refer
    // to this stack frame, so the inner context must not outlive the call.
    ExpressionContext inner(&object, &object, 0);
    return value(arguments, 1, inner);
}

double ExpressionTree::context_dragon(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionUser* player = ExpressionServices::get().getUserVO();
    ExpressionDragon* dragon = player ? player->getDragonObject() : nullptr;
    if (dragon && dragon->hasDragonRecord()) return evaluateWithObject(at(arguments, 0), context, dragon);
    if (arguments.size() < 2) return 0.0;
    return value(arguments, 1, context);
}

// ---- constants, arithmetic and named values --------------------------------------------------

double ExpressionTree::value_vconst(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    (void)context;
    const ExpressionTree& constant = at(arguments, 0);
    // The fields are read directly because evaluate() gives 0.0 for a constant node. An integer 5
    // gives 5.0; the other kinds use doubleValue, which the parser fills only for KindDouble, so a
    // string gives 0.0.
    if (constant.kind == KindInt) return static_cast<double>(constant.intValue);
    return constant.doubleValue;
}

double ExpressionTree::value_const(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return value_vconst(std::move(arguments), context);
}

double ExpressionTree::value_add(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    // The order shows when an operand has side effects: with getVar "x" as the first argument and
    // setVar "x" to 5 as the second, the sum is 10 whatever x held before.
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return a + b;
}

double ExpressionTree::value_sub(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return a - b;
}

double ExpressionTree::value_mul(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return a * b;
}

double ExpressionTree::value_div(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return a / b;
}

double ExpressionTree::value_neg(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return -value(arguments, 0, context);
}

double ExpressionTree::value_vnot(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    (void)context;
    return static_cast<double>(~intOf(arguments, 0));
}

double ExpressionTree::value_vand(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    (void)context;
    return static_cast<double>(intOf(arguments, 0));
}

double ExpressionTree::value_vor(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return value_vand(std::move(arguments), context);
}

double ExpressionTree::value_vxor(std::vector<ExpressionTree>, ExpressionContext&) {
    return 0.0;
}

double ExpressionTree::value_addArr(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double sum = 0.0;
    for (const ExpressionTree& node : arguments) sum += valueOf(node, context);
    return sum;
}

double ExpressionTree::value_mulArr(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double product = 1.0;
    for (const ExpressionTree& node : arguments) product *= valueOf(node, context);
    return product;
}

double ExpressionTree::value_floor(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return std::floor(value(arguments, 0, context));
}

double ExpressionTree::value_random(std::vector<ExpressionTree>, ExpressionContext&) {
    return 0.0;
}

double ExpressionTree::value_getVar(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return context.vars[stringOf(arguments, 0)];
}

double ExpressionTree::value_setVar(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    // The value is computed before the store, so it may read the old one: with x at 4, setting x
    // to x + 1 stores and returns 5.
    double result = value(arguments, 1, context);
    context.vars[stringOf(arguments, 0)] = result;
    return result;
}

double ExpressionTree::value_persGetVar(std::vector<ExpressionTree>, ExpressionContext&) {
    return 0.0;
}

// ---- logic, comparison and control -----------------------------------------------------------

double ExpressionTree::cond_cfalse(std::vector<ExpressionTree>, ExpressionContext&) {
    return 0.0;
}

double ExpressionTree::cond_ctrue(std::vector<ExpressionTree>, ExpressionContext&) {
    return 1.0;
}

double ExpressionTree::cond_userMobile(std::vector<ExpressionTree>, ExpressionContext&) {
    return 1.0;
}

double ExpressionTree::cond_random(std::vector<ExpressionTree>, ExpressionContext&) {
    return 0.0;
}

double ExpressionTree::cond_cand(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    for (const ExpressionTree& node : arguments) {
        if (node.kind != KindFunction) return 0.0;
        // Stops at the first zero, so later arguments with effects, such as cond.err or
        // value.setVar, do not run.
        if (node.evaluate(context) == 0.0) return 0.0;
    }
    return 1.0;
}

double ExpressionTree::cond_cor(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    for (const ExpressionTree& node : arguments) {
        // Skipped, not failed: a misspelt function leaves the decision to the remaining
        // alternatives.
        if (node.kind != KindFunction) continue;
        if (node.evaluate(context) != 0.0) return 1.0;
    }
    return 0.0;
}

double ExpressionTree::cond_cnot(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    const ExpressionTree& node = at(arguments, 0);
    if (node.kind != KindFunction) return 1.0;
    return truth(node.evaluate(context) == 0.0);
}

double ExpressionTree::cond_eq(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return truth(a == b);
}

double ExpressionTree::cond_ne(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return truth(a != b);
}

double ExpressionTree::cond_lt(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return truth(a < b);
}

double ExpressionTree::cond_le(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return truth(a <= b);
}

double ExpressionTree::cond_gt(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return truth(a > b);
}

double ExpressionTree::cond_ge(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double b = value(arguments, 1, context);
    double a = value(arguments, 0, context);
    return truth(a >= b);
}

double ExpressionTree::cond_set(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double v = value(arguments, 0, context);
    for (const ExpressionTree& element : at(arguments, 1).arguments) {
        if (valueOf(element, context) == v) return 1.0;
    }
    return 0.0;
}

double ExpressionTree::cond_range(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double v = value(arguments, 0, context);
    double low = value(arguments, 1, context);
    // Written as a negated >= so that a NaN fails too. A value below the range returns here before
    // the upper bound is evaluated.
    if (!(v >= low)) return 0.0;
    double high = value(arguments, 2, context);
    return truth(v <= high);
}

double ExpressionTree::cond_err(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    double v = value(arguments, 0, context);
    if (v != 0.0) return v;
    // Set as soon as this check fails, even if an enclosing cond.cor later succeeds through
    // another branch.
    context.setMessage(stringOf(arguments, 1));
    return v;
}
