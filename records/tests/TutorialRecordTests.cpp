// Tutorials: their fields and the module actions parsed from "moduleParams".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/Tutorial.h"
#include "tests/support/AmfTestHelpers.h"

using core::Amf;
using qm::test::object;

namespace {

// One parsed action as plain values, so a table row can spell a whole expectation as a brace list
// in member order, the delay last.
struct Step {
    std::string initial, target, action, module, state;
    float delay;
};

// Keeps the order of the list, so step i stands for the i-th group of the text.
std::vector<Step> stepsOf(const std::list<ModuleAction>& actions) {
    std::vector<Step> steps;
    for (const ModuleAction& a : actions)
        steps.push_back(
            {a.getInitial(), a.getTarget(), a.getAction(), a.getModule(), a.getState(), a.getDelay()});
    return steps;
}

// Each '}' ends a group and text left after the last one forms another: "a}b" gives two groups,
// "}" one. Blank text still counts as a group, while an empty string gives none.
TEST(ModuleActions, ParsedGroupByGroup) {
    struct Case {
        const char* text;
        std::vector<Step> expected;
    };
    // What a group yields when no key gives it a value; "delay:x" also ends here, since the
    // unreadable number leaves the delay at 0.
    const Step none{"", "", "", "", "", 0.f};
    // Bracketed values may hold separators: "initial:[(x, y)]" gives "x, y". Without the closing
    // ")]" the value is read as a plain one, so "initial:[(x, y" stops at the comma and keeps its
    // bracket, "[(x".
    const Case cases[] = {
        {"initial:A,target:B,action:open} action:event,module:M,state:[(x,2)],delay:1.5}",
         {{"A", "B", "open", "", "", 0.f}, {"", "", "event", "M", "x,2", 1.5f}}},
        {"delay:1.5x", {{"", "", "", "", "", 1.5f}}},
        {"delay:x", {none}},
        {"target: B ", {{"", "B", "", "", "", 0.f}}},
        {"action: close ,module:  bag}", {{"", "", "close", "bag", "", 0.f}}},
        {"A}}", {none, none}},
        {"   ", {none}},
        {"", {}},
        {"state:[(x,2", {{"", "", "", "", "[(x", 0.f}}},
        {"state:[(a{b)]}", {{"", "", "", "", "a{b", 0.f}}},
        // A key found inside another key's value still counts where it first occurs.
        {"module:target:T", {{"", "T", "", "target:T", "", 0.f}}},
        {"a}b", {none, none}},
        {"}", {none}},
        {"initial:[(x, y)]", {{"x, y", "", "", "", "", 0.f}}},
        {"initial:[(x, y", {{"[(x", "", "", "", "", 0.f}}},
        {"delay:0.5", {{"", "", "", "", "", 0.5f}}},
        // The bracketed value runs to the next ")]", past a lone ')'.
        {"initial:[(a), b)], action:open", {{"a), b", "", "open", "", "", 0.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<Step> steps = stepsOf(Tutorial::parseModuleActions(c.text));
        // Must be fatal: the loop below indexes the expected steps by the parsed count, and a
        // longer result would read past their end.
        ASSERT_EQ(steps.size(), c.expected.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(steps[i].initial, c.expected[i].initial);
            EXPECT_EQ(steps[i].target, c.expected[i].target);
            EXPECT_EQ(steps[i].action, c.expected[i].action);
            EXPECT_EQ(steps[i].module, c.expected[i].module);
            EXPECT_EQ(steps[i].state, c.expected[i].state);
            EXPECT_FLOAT_EQ(steps[i].delay, c.expected[i].delay);
        }
    }
}

TEST(Tutorials, ReadFieldsAndActions) {
    const Tutorial tutorial(object({{"title", "Сумка"},
                                    {"nextTutorialId", "bag2"},
                                    {"maxLevel", "5"},
                                    {"relativeX", 0.5},
                                    {"steps", Amf(std::vector<Amf>{"s1", "s2"})},
                                    {"moduleParams", "initial:bag,action:open}target:bag,action:close}"}}));
    EXPECT_EQ(tutorial.m_fields.getString(Tutorial::kTitle), "Сумка");
    EXPECT_EQ(tutorial.m_fields.getString(Tutorial::kNextTutorialId), "bag2");
    // The input is the text "5", so this also covers the conversion of text to an integer field.
    EXPECT_EQ(tutorial.m_fields.getInt(Tutorial::kMaxLevel), 5);
    EXPECT_DOUBLE_EQ(tutorial.m_fields.getDouble(Tutorial::kRelativeX), 0.5);
    // The array is stored as a map keyed by zero-based position, which puts "s2" under 1.
    EXPECT_EQ(tutorial.m_fields.get<AmfLongMap<std::string>>(Tutorial::kSteps).at(1), "s2");
    // A key missing from the input leaves no entry at all, not an empty one.
    EXPECT_EQ(tutorial.m_fields.count(Tutorial::kFinishedSteps), 0u);
    const std::vector<Step> steps = stepsOf(tutorial.getModuleActions());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].initial, "bag");
    EXPECT_EQ(steps[1].action, "close");

    // A missing "moduleParams" and one that is explicitly Null both have to give an empty list.
    EXPECT_TRUE(Tutorial(object({})).getModuleActions().empty());
    EXPECT_TRUE(Tutorial(object({{"moduleParams", Amf(core::AmfKind::Null)}})).getModuleActions().empty());
}

}  // namespace
