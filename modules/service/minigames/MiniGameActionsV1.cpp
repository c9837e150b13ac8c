// The version-1 action language: actions, functions, setters, random choices, conditions,
// operands, arithmetic, and how values compare and print.

#include <cmath>
#include <locale>
#include <sstream>

#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "modules/service/minigames/MiniGameControllerV1.h"

namespace {

// Reads an int or a double as a double, so 2 and 2.0 meet as the same number in comparisons and
// arithmetic. On false, out keeps what it held; test the result before using it.
bool miniGameNumber(const MiniGameValue& v, double& out) {
    if (const int* i = v.asInt()) {
        out = static_cast<double>(*i);
        return true;
    }
    if (const double* d = boost::get<double>(&v.value)) {
        out = *d;
        return true;
    }
    return false;
}

// Tags the variant as Number to match its double payload, so computed results can travel as
// ordinary argument values.
MiniGameValue miniGameNumberValue(double d) {
    return MiniGameValue(MiniGameVariant(d), MiniGameValueKind::Number);
}

// Looks a key up without copying or inserting. Null means the key is absent, which differs from an
// entry whose kind is Null. The pointer goes into the map and dies with that entry.
const MiniGameValue* miniGameMember(const MiniGameValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

/// Counts one level of nested actions for as long as it lives.
class ActionDepthGuard {
public:
    // The decrement sits in the destructor, so the count is restored on an early return or an
    // exception as well.
    explicit ActionDepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~ActionDepthGuard() { --m_depth; }
    // A copy would decrement twice for a single increment.
    ActionDepthGuard(const ActionDepthGuard&) = delete;
    ActionDepthGuard& operator=(const ActionDepthGuard&) = delete;

private:
    // A reference to the caller's counter, which must outlive the guard.
    int& m_depth;
};

}  // namespace

// ---- actions ----

void MiniGameControllerV1::runAction(const std::string& contextIn, const std::string& name) {
    const auto entry = m_actionTable.find(name);
    // An unknown name or a null definition is a silent no-op; nothing is logged.
    if (entry == m_actionTable.end() || !entry->second) return;
    // The check comes before the guard counts this action, so exactly kMaxActionDepth levels can
    // be open at once and the next one down is dropped.
    if (m_actionDepth >= kMaxActionDepth) {
        // Content naming an action inside itself would otherwise recurse until the stack runs out.
        if (!m_depthReported) {
            // Set before logging, so later overruns are dropped without another record.
            m_depthReported = true;
            const std::string message = "actions nested deeper than " + std::to_string(kMaxActionDepth) +
                                        ": \"" + name + "\" not run";
            Varnok::Log::Logger::getInstance()->log([&message](Varnok::Log::Record& record) {
                record.setCategory(Varnok::Log::Category::kErrors);
                record.setSource("MiniGame");
                record.setMessage(message);
            });
        }
        return;
    }
    ActionDepthGuard guard(m_actionDepth);
    const std::string context = contextIn;  // the caller's string may belong to what the action changes
    const MiniGameValueMap& definition = *entry->second;

    const MiniGameValue* obj = miniGameMember(definition, "obj");
    // Without a string "obj", the func, setter, regClick and onAnimComplete steps are skipped,
    // while actions, random and the if block below still run.
    if (obj && obj->kind == MiniGameValueKind::String && obj->asString()) {
        // "_ctx" stands for the running context: with context "door", an action whose obj is
        // "_ctx" works on the object "door".
        const std::string objectName = *obj->asString() == "_ctx" ? context : *obj->asString();
        // The result may be null and is still handed to runFunc and runSetter, because the state
        // functions in callObjectFunction work only when there is no object.
        const std::shared_ptr<MiniGameVisualObject> object = findObject(objectName);
        if (const boost::optional<std::string> func = getMapString(definition, "func"))
            runFunc(*func, definition, context, object);
        if (const boost::optional<std::string> setter = getMapString(definition, "setter"))
            runSetter(*setter, definition, context, object);
        // The click definition is registered under the object's name, so this step does not depend
        // on the lookup above.
        if (const MiniGameValueMap* click = getMemberObject(definition, "regClick"))
            addClickSensor(objectName, click);
        if (const MiniGameValue* complete = miniGameMember(definition, "onAnimComplete"))
            if (object) object->applyAnimCompleteDefinition(*complete);
    }
    // Nested actions run after the object's own steps, in the same context, and see what those
    // steps changed.
    if (const MiniGameValue* actions = miniGameMember(definition, "actions")) runActions(context, toList(*actions));
    if (const MiniGameValue* random = miniGameMember(definition, "random")) {
        // Without "randomCfg", the context itself names the configuration, so one action can serve
        // several objects that each have an entry.
        const std::string cfgName = getMapString(definition, "randomCfg").value_or(context);
        const auto cfg = m_randomCfgTable.find(cfgName);
        // The configuration is checked first, so no random pick is made when there is nothing to
        // apply it to.
        if (cfg != m_randomCfgTable.end() && cfg->second && random->kind == MiniGameValueKind::String &&
            random->asString())
            applyRandomCfg(*cfg->second, pickRandom(*random->asString()));
    }
    const MiniGameValueMap* ifBlock = getMemberObject(definition, "ifBlock");
    const MiniGameValueMap* thenBlock = getMemberObject(definition, "thenBlock");
    // Both blocks are required; the else block is optional and is passed as null when absent.
    if (ifBlock && thenBlock) runIfBlock(context, *ifBlock, *thenBlock, getMemberObject(definition, "elseBlock"));
}

// Builds up to two arguments from the definition and calls the function. The sources are tried in
// the order useCtx, useState, value, useMath, and the first one present decides; only the value
// branch can fill the second argument.
void MiniGameControllerV1::runFunc(const std::string& funcName, const MiniGameValueMap& definition,
                                   const std::string& context, const std::shared_ptr<MiniGameVisualObject>& object) {
    MiniGameValue first;
    MiniGameValue second;
    const MiniGameValue* useCtx = miniGameMember(definition, "useCtx");
    const boost::optional<std::string> useState = getMapString(definition, "useState");
    const MiniGameValue* value = miniGameMember(definition, "value");
    const boost::optional<std::string> useMath = getMapString(definition, "useMath");
    if (useCtx && useCtx->asInt()) {
        first = MiniGameValue::string(context);
    } else if (useState) {
        // An unknown state leaves the first argument a default value, and the function is still
        // called.
        const auto state = m_states.find(*useState);
        if (state != m_states.end()) {
            MiniGameValue stored;
            if (state->second.definition)
                if (const MiniGameValue* v = miniGameMember(*state->second.definition, "value")) stored = *v;
            // The state is passed on as text, even when it holds a number, so that it can go
            // through the optional format.
            const std::string text = valueToString(stored);
            const boost::optional<std::string> format = getMapString(definition, "format");
            first = MiniGameValue::string(format ? formatString(*format, text) : text);
        }
    } else if (value) {
        first = *value;
        const boost::optional<std::string> labelFrom = getMapString(definition, "useLabelFrom");
        // The second argument comes from useMath, else a label, else "arg". With func "setState",
        // value "score" and a useMath that yields 5, the call sets the state "score" to 5,
        // provided obj names no existing object.
        if (useMath) {
            second = miniGameNumberValue(calcArithmetic(*useMath));
        } else if (labelFrom && m_objects.count(*labelFrom) && m_objects.at(*labelFrom)) {
            second = MiniGameValue::string(m_objects.at(*labelFrom)->getLabel());
        } else if (const MiniGameValue* arg = miniGameMember(definition, "arg")) {
            second = *arg;
        }
    } else if (useMath) {
        first = miniGameNumberValue(calcArithmetic(*useMath));
    }
    // The result is dropped, so "getState" is of use only through evalOperands.
    callObjectFunction(funcName, first, second, object);
}

// Frame functions need an object, state functions need its absence. A mismatch, a non-string state
// name or an unknown function does nothing and returns a default value; only "getState" returns
// anything else.
MiniGameValue MiniGameControllerV1::callObjectFunction(const std::string& funcName, const MiniGameValue& first,
                                                       const MiniGameValue& second,
                                                       const std::shared_ptr<MiniGameVisualObject>& object) {
    if (funcName == "gotoAndStop") {
        if (object) gotoAndStop(object, first);
    } else if (funcName == "nextFrame") {
        if (object) nextFrame(object);
    } else if (funcName == "setState") {
        if (!object && first.asString()) setState(*first.asString(), second);
    } else if (funcName == "getState") {
        if (!object && first.asString()) return getState(*first.asString());
    }
    return MiniGameValue();
}

void MiniGameControllerV1::runSetter(const std::string& setterName, const MiniGameValueMap& definition,
                                     const std::string& context, const std::shared_ptr<MiniGameVisualObject>& object) {
    // Stays a default value when the definition has neither a context request nor a "value"; the
    // setter is applied all the same.
    MiniGameValue value;
    const MiniGameValue* useCtx = miniGameMember(definition, "useCtx");
    if (useCtx && useCtx->asInt()) value = MiniGameValue::string(context);
    else if (const MiniGameValue* given = miniGameMember(definition, "value")) value = *given;
    applySetter(setterName, value, object);
}

void MiniGameControllerV1::runObjectBlock(const MiniGameValueMap& definition,
                                          const std::shared_ptr<MiniGameVisualObject>& object,
                                          const std::string& blockName) {
    const MiniGameValueMap* block = getMemberObject(definition, blockName);
    if (!block || !object) return;
    if (const boost::optional<MiniGameValueList> actions = getMapList(*block, "actions")) {
        // The object's own name becomes the context, so "_ctx" inside the block's actions means
        // this object.
        const std::string context = object->getName();
        runActions(context, *actions);
    }
}

// ---- random choices ----

void MiniGameControllerV1::randomizer(const MiniGameCall& call) {
    // A call needs both a name and a list; a shorter one is ignored.
    if (call.args.size() < 2) return;
    const MiniGameValue& first = call.args[0];
    const std::string name = first.kind == MiniGameValueKind::String && first.asString() ? *first.asString() : "";
    // Assignment replaces the list, so a later call with the same name wins.
    m_randomizerTable[name] = toList(call.args[1]);
}

// Returns an empty string for an unknown name, an empty list or a picked element that is not a
// string. The caller does not tell these apart and carries on with the empty text.
std::string MiniGameControllerV1::pickRandom(const std::string& name) {
    const auto it = m_randomizerTable.find(name);
    if (it == m_randomizerTable.end() || it->second.empty()) return std::string();
    const MiniGameValueList& list = it->second;
    // Both bounds are meant as valid indices: a list of 3 asks for 0 to 2. The list is known to be
    // non-empty here, so the upper bound is not negative.
    const int index = Utils::randomInt(0, static_cast<int>(list.size()) - 1);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return std::string();
    const MiniGameValue& picked = list[static_cast<std::size_t>(index)];
    return picked.kind == MiniGameValueKind::String && picked.asString() ? *picked.asString() : std::string();
}

void MiniGameControllerV1::applyRandomCfg(const MiniGameValueMap& configuration, const std::string& picked) {
    // "failure" is tried only if "success" did not match, so at most one outcome runs. The common
    // "actions" below follow in either case.
    if (!tryRandomOutcome(configuration, picked, "success")) tryRandomOutcome(configuration, picked, "failure");
    const MiniGameValue* actions = miniGameMember(configuration, "actions");
    if (!actions) return;
    std::string context = picked;
    const MiniGameValue* winCtx = miniGameMember(configuration, "winCtx");
    // The win is checked after the outcome's actions have run, so a win they brought about already
    // switches the context to winCtx.
    if (winCtx && checkWin() && winCtx->kind == MiniGameValueKind::String && winCtx->asString())
        context = *winCtx->asString();
    runActions(context, toList(*actions));
}

// Returns true only when the outcome has actions and its "value" equals the pick. With value "red"
// and pick "red", the actions run in the context "red" and the caller skips the other outcome.
bool MiniGameControllerV1::tryRandomOutcome(const MiniGameValueMap& configuration, const std::string& picked,
                                            const std::string& key) {
    const MiniGameValue* outcome = miniGameMember(configuration, key.c_str());
    const MiniGameValue* actions = findMember(outcome, "actions");
    if (!actions) return false;
    const boost::optional<std::string> value = getObjectString(outcome, "value");
    if (!value || *value != picked) return false;
    runActions(picked, toList(*actions));
    return true;
}

// ---- conditions ----

void MiniGameControllerV1::runIfBlock(const std::string& context, const MiniGameValueMap& ifBlock,
                                      const MiniGameValueMap& thenBlock, const MiniGameValueMap* elseBlock) {
    MiniGameValue left;
    MiniGameValue right;
    // There are two forms: "state" compares a state with a literal "value", otherwise "state1" is
    // compared with "state2".
    if (const boost::optional<std::string> state = getMapString(ifBlock, "state")) {
        if (const MiniGameValue* value = miniGameMember(ifBlock, "value")) {
            left = getState(*state);
            right = *value;
        }
    } else {
        left = getState(getMapString(ifBlock, "state1").value_or(std::string()));
        right = getState(getMapString(ifBlock, "state2").value_or(std::string()));
    }
    const std::string op = getMapString(ifBlock, "operation").value_or(std::string());
    bool holds = false;
    // The six operators are built from valuesEqual and valueLess alone. Values of different types,
    // such as a number and a string, are neither equal nor less, so for them ">", ">=" and "!="
    // hold. An unknown operator leaves the condition false and leads to the else block.
    if (op == "==") holds = valuesEqual(left, right);
    else if (op == "<") holds = valueLess(left, right);
    else if (op == ">") holds = !valueLess(left, right) && !valuesEqual(left, right);
    else if (op == "<=") holds = valueLess(left, right) || valuesEqual(left, right);
    else if (op == ">=") holds = !valueLess(left, right);
    else if (op == "!=") holds = !valuesEqual(left, right);

    // A chosen block without "actions" leaves this list empty, so nothing runs.
    MiniGameValueList actions;
    if (holds) actions = getMapList(thenBlock, "actions").value_or(MiniGameValueList());
    else if (elseBlock) actions = getMapList(*elseBlock, "actions").value_or(MiniGameValueList());
    runActions(context, actions);
}

// ---- operands and arithmetic ----

std::vector<double> MiniGameControllerV1::evalOperands(const MiniGameValueList& operands) {
    // Holds only the operands that resolved to a number. A skipped one leaves no gap and later
    // ones move up: for "sub" on a and b, if a does not resolve and b is 3, the list is {3} and
    // the result is 3 - 0 = 3.
    std::vector<double> numbers;
    for (const MiniGameValue& element : operands) {
        const std::string* name = element.asString();
        if (!name) continue;
        const auto entry = m_operandTable.find(*name);
        if (entry == m_operandTable.end() || !entry->second) continue;
        const MiniGameValueMap& definition = *entry->second;
        double number = 0;
        const MiniGameValue* value = miniGameMember(definition, "value");
        // A literal number takes precedence, and "src" and "func" are then not looked at.
        if (value && miniGameNumber(*value, number)) {
            numbers.push_back(number);
            continue;
        }
        std::shared_ptr<MiniGameVisualObject> object;
        // Without "src" the object stays null, which is what "getState" requires.
        if (const boost::optional<std::string> src = getMapString(definition, "src")) object = findObject(*src);
        if (const boost::optional<std::string> func = getMapString(definition, "func")) {
            const MiniGameValue* arg = miniGameMember(definition, "arg");
            const MiniGameValue result = callObjectFunction(*func, arg ? *arg : MiniGameValue(), MiniGameValue(), object);
            if (miniGameNumber(result, number)) numbers.push_back(number);
        }
    }
    return numbers;
}

// Resolves the named entry's operands and applies its operation. An unknown name, a missing
// operation or a missing operand list all give 0, so a caller cannot tell them from a computed 0.
double MiniGameControllerV1::calcArithmetic(const std::string& name) {
    const auto entry = m_arithmeticTable.find(name);
    if (entry == m_arithmeticTable.end() || !entry->second) return 0;
    const MiniGameValueMap& definition = *entry->second;
    const boost::optional<std::string> op = getMapString(definition, "operation");
    if (!op) return 0;
    const boost::optional<MiniGameValueList> operands = getMapList(definition, "operands");
    if (!operands) return 0;
    return calcOperation(*op, evalOperands(*operands));
}

double MiniGameControllerV1::calcOperation(const std::string& operation, const std::vector<double>& numbers) {
    // Missing operands count as 0 and those after the second are ignored: "add" on {1, 2, 3} gives
    // 3.
    const double a = numbers.size() > 0 ? numbers[0] : 0.0;
    const double b = numbers.size() > 1 ? numbers[1] : 0.0;
    if (operation == "add") return a + b;
    if (operation == "sub") return a - b;
    if (operation == "mul") return a * b;
    // A zero divisor gives an infinity or a NaN under IEEE arithmetic; valueToString has fixed
    // spellings for both.
    if (operation == "div") return a / b;
    // The empty case is separate because negating the default 0.0 would give -0.0, which prints as
    // "-0".
    if (operation == "neg") return numbers.empty() ? 0.0 : -a;
    return 0;
}

// ---- values ----

bool MiniGameControllerV1::valuesEqual(const MiniGameValue& a, const MiniGameValue& b) {
    double x = 0, y = 0;
    // Numbers compare by value across int and double, and exactly, with no tolerance. The string
    // "1" and the number 1 are not equal.
    if (miniGameNumber(a, x) && miniGameNumber(b, y)) return x == y;
    if (const bool* p = a.asBool())
        if (const bool* q = b.asBool()) return *p == *q;
    if (const std::string* s = a.asString())
        if (const std::string* t = b.asString()) return *s == *t;
    return false;
}

// Orders numbers by value, false before true, and strings character by character, so the string
// "10" is less than "9". Mixed types give false in both directions.
bool MiniGameControllerV1::valueLess(const MiniGameValue& a, const MiniGameValue& b) {
    double x = 0, y = 0;
    if (miniGameNumber(a, x) && miniGameNumber(b, y)) return x < y;
    if (const bool* p = a.asBool())
        if (const bool* q = b.asBool()) return !*p && *q;
    if (const std::string* s = a.asString())
        if (const std::string* t = b.asString()) return s->compare(*t) < 0;
    return false;
}

std::string MiniGameControllerV1::valueToString(const MiniGameValue& value) {
    if (const bool* b = value.asBool()) return *b ? "1" : "0";
    if (const int* i = value.asInt()) return std::to_string(*i);
    if (const double* d = boost::get<double>(&value.value)) {
        // Spelled out here because what a stream prints for NaN and infinity differs between
        // platforms.
        if (std::isnan(*d)) return std::signbit(*d) ? "-nan" : "nan";
        if (std::isinf(*d)) return *d < 0 ? "-inf" : "inf";
        // The classic locale: the decimal point is "." whatever the process locale says.
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // 17 significant digits let a double survive a round trip through text: 0.1 prints as
        // 0.10000000000000001, while 2.0 prints as "2".
        out.precision(17);
        out << *d;
        return out.str();
    }
    if (const std::string* s = value.asString()) return *s;
    // Values with no text form, such as lists and maps, become an empty string.
    return std::string();
}

// Gives none both for a missing key and for a value that is not a string; numbers are not
// converted.
boost::optional<std::string> MiniGameControllerV1::getMapString(const MiniGameValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    if (it == map.end() || !it->second.asString()) return boost::none;
    return *it->second.asString();
}

// The same rule as getMapString, for a value whose member is found through findMember.
boost::optional<std::string> MiniGameControllerV1::getObjectString(const MiniGameValue* value, const std::string& key) {
    const MiniGameValue* member = findMember(value, key);
    if (!member || !member->asString()) return boost::none;
    return *member->asString();
}

// Copies the nested map, so the result stays usable after the source changes. getMemberObject
// gives a pointer instead and suits reading in place.
boost::optional<MiniGameValueMap> MiniGameControllerV1::getMapObject(const MiniGameValueMap& map,
                                                                     const std::string& key) {
    const MiniGameValueMap* member = getMemberObject(map, key);
    if (!member) return boost::none;
    return *member;
}
