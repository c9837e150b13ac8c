// The command gates: which state refuses which command, in which order, with which message.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gates/CommandGates.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kAction = "Невозможно выполнить данное действие";
// The prison and punishment gates share this text, so an alert alone cannot tell which of them
// refused; the case's name field says which one is expected to answer.
const char* const kPunished = "Невозможно выполнить данное действие, на Вас наложено наказание";
const char* const kFight = "Невозможно выполнить данное действие, находясь в бою";

struct State {
    bool action = false;
    std::vector<std::string> punishments;
    bool fight = false;
};

// Fixture that puts the gates' inputs into the shared World, UserVO and FightModel objects and
// collects the text of each alert. Those objects outlive a test, so TearDown has to put them back.
class CommandGatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::getInstance()->setMainGUI(std::make_shared<MainGUI>());
        // The observer captures this, so TearDown must remove it before the fixture is destroyed.
        // It also checks that a gate's alert has no custom buttons, is not exclusive and closes on
        // its button.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            EXPECT_EQ(title, "Внимание");
            EXPECT_TRUE(buttons.empty());
            EXPECT_FALSE(exclusive);
            EXPECT_TRUE(closeOnButton);
            alerts.push_back(text);
        });
    }
    void TearDown() override {
        apply(State{});
        MainGUI::setAlertObserver(nullptr);
        World::getInstance()->setMainGUI(nullptr);
    }
    // Writes the whole state, not a change to it: old punishments are cleared first, so a case
    // inherits none from the case before.
    static void apply(const State& state) {
        // Punishments through the record: a "prison" entry has the type the "enum" table names.
        AmfMap<AmfMap<int>> enums;
        enums["punishmentType"]["prison"] = 2;
        World::getInstance()->setEnum(std::move(enums));
        UserVO::Data& data = World::getInstance()->getUserVO()->getData();
        data.m_actionInProgress = state.action;
        data.m_punishments.clear();
        int id = 1;
        // Ids run from 1 and field 1 holds the type: {"prison"} gives entry 1 type 2, equal to the
        // enum value above, while {"gag"} gives type 1, a punishment but not prison.
        for (const std::string& type : state.punishments)
            data.m_punishments[id++].setInt(1, type == "prison" ? 2 : 1);
        FightModel::getInstance()->setActive(state.fight);
    }
    std::vector<std::string> alerts;
};

}  // namespace

TEST_F(CommandGatesTest, FirstRefusingGateShowsItsMessage) {
    struct Case {
        const char* name;
        State state;
        const char* command;
        const char* message;  // null: not refused
    };
    // A prison entry is also a punishment. That is why getLoan, absent from the prison set, is
    // still refused in prison, while useItem passes for a gagged player, who meets only the
    // punishment gate's condition.
    const std::vector<Case> cases = {
        {"in prison, useItem: prison gate", {false, {"prison"}, false}, "useItem", kPunished},
        {"in prison, getLoan: punishment gate", {false, {"prison"}, false}, "getLoan", kPunished},
        {"gagged, setLook: punishment gate", {false, {"gag"}, false}, "setLook", kPunished},
        {"gagged, useItem: only prison lists it", {false, {"gag"}, false}, "useItem", nullptr},
        {"in prison, setGag: prison gate", {false, {"prison"}, false}, "setGag", kPunished},
        {"fight and action, attackBot: action first", {true, {}, true}, "attackBot", kAction},
        {"fight, attackBot", {false, {}, true}, "attackBot", kFight},
        {"fight, useItem: not in the fight set", {false, {}, true}, "useItem", nullptr},
        {"action, UseItem: names are case-sensitive", {true, {"prison"}, true}, "UseItem", nullptr},
        {"action, tradeStart", {true, {}, false}, "tradeStart", kAction},
        {"nothing holds", {false, {}, false}, "attackBot", nullptr},
        {"everything holds, chat", {true, {"prison"}, true}, "sendChatMessage", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases of this test share alerts, so without the clear the size check below would
        // count earlier ones.
        alerts.clear();
        apply(c.state);
        EXPECT_EQ(isRefusedByCommandGates(c.command), c.message != nullptr);
        if (c.message) {
            // ASSERT leaves the test when no alert came, so alerts[0] is not read from an empty
            // vector. For attackBot in a fight during an action two gates would refuse, yet
            // exactly one alert must appear.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], c.message);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
    }
}

TEST_F(CommandGatesTest, EachTestNeedsItsConditionAndItsName) {
    apply(State{});
    EXPECT_FALSE(isBlockedByAction("attackBot"));
    EXPECT_FALSE(isBlockedByPrison("useItem"));
    EXPECT_FALSE(isBlockedByPunishment("getLoan"));
    EXPECT_FALSE(isBlockedByFight("attackBot"));

    apply(State{true, {"prison"}, true});
    EXPECT_TRUE(isBlockedByAction("attackBot"));
    EXPECT_TRUE(isBlockedByPrison("useItem"));
    EXPECT_TRUE(isBlockedByPunishment("getLoan"));
    EXPECT_TRUE(isBlockedByFight("attackBot"));
    EXPECT_FALSE(isBlockedByFight("useItem"));
    EXPECT_FALSE(isBlockedByPrison("getLoan"));
    EXPECT_TRUE(alerts.empty());  // the tests themselves show nothing
}

TEST_F(CommandGatesTest, SetsHaveTheirFixedSizesAndRelations) {
    const auto& action = getActionGateCommands();
    const auto& prison = getPrisonGateCommands();
    const auto& punishment = getPunishmentGateCommands();
    const auto& fight = getFightGateCommands();
    EXPECT_EQ(action.size(), 91u);
    EXPECT_EQ(prison.size(), 23u);
    EXPECT_EQ(punishment.size(), 26u);
    EXPECT_EQ(fight.size(), 42u);

    for (const auto& name : fight) EXPECT_EQ(action.count(name), 1u) << name;
    std::set<std::string> all(action.begin(), action.end());
    all.insert(prison.begin(), prison.end());
    all.insert(punishment.begin(), punishment.end());
    all.insert(fight.begin(), fight.end());
    // The 91 action names plus the 4 prison-only and 3 punishment-only names checked below make
    // 98; the fight names add none because the action set contains them.
    EXPECT_EQ(all.size(), 98u);

    std::set<std::string> prisonOnly;
    for (const auto& name : prison)
        if (!action.count(name)) prisonOnly.insert(name);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(prisonOnly, (std::set<std::string>{"setGag", "unsetGag", "setPunishment", "unsetPunishment"}));
    std::set<std::string> punishmentOnly;
    for (const auto& name : punishment)
        if (!action.count(name) && !prison.count(name)) punishmentOnly.insert(name);
    EXPECT_EQ(punishmentOnly, (std::set<std::string>{"auctionClean", "setLook", "getLoan"}));
}
