// The player's health after a lost fight against the development server: the Тролль's blows kill
// the player, who leaves by the state buttons pad; once the results are closed the portrait's
// health bar reads what the fight left (nothing) and rises on the double's clock; while it is
// low a monster's attack asks first, and the fight then starts with that health.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/HealthFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/MessageWindows.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight_screen/GUIStateButtonsPad.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace health_e2e {
namespace {

namespace facts = devcontent;

constexpr int kTroll = facts::kServerBotIdBase + 13;
constexpr int kMonster = facts::kServerBotIdBase + 4;
/// The double's timers run this many times faster: the empty bar fills in 30 s.
constexpr int kClockScale = 20;

class HealthEndToEnd : public EndToEndOnLocation {
protected:
    HealthEndToEnd() : EndToEndOnLocation("health", "health_") { stepsLimit = std::chrono::seconds(30); }
    int clockScale() const override { return kClockScale; }

    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    static bool usable(const GUIFightBaseControl& control) {
        for (int slot = 1; slot <= 3; ++slot)
            if (!control.getButton(slot)->isVisible() || !control.getButton(slot)->isInteractive())
                return false;
        return true;
    }
    static void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// Whether a label under the node reads the text.
    static bool captions(const cocos2d::CCNode& node, const std::string& text) {
        for (const auto& child : node.getChildren()) {
            if (const auto* label = dynamic_cast<const GUILabel*>(child.get()))
                if (label->getStoredText() == text) return true;
            if (captions(*child, text)) return true;
        }
        return false;
    }
    /// Presses the button of the open question window that reads the caption; false when none.
    bool pressAnswer(const std::string& caption) {
        auto window = gui()->getMessageWindow();
        if (!window || !window->isOpen()) return false;
        std::function<bool(const cocos2d::CCNode&)> find = [&](const cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                auto* button = dynamic_cast<Gui::Button::ClickableTilesetButton*>(child.get());
                if (button && button->getAction() && captions(*button, caption)) {
                    button->getAction()();
                    return true;
                }
                if (find(*child)) return true;
            }
            return false;
        };
        return find(*window);
    }
    /// The portrait's bar caption ("hp/max").
    std::string barText() const { return gui()->getPersPanel()->getHpBar()->getLabel()->getStoredText(); }

    BusRecorder log{BusEvent::kLogRecord};
};

TEST_F(HealthEndToEnd, ALostFightLeavesTheBarEmptyAndItRisesOnTheDoublesClock) {
    enterAsNewPlayer("wounded@example.org", "secret-pass-31", "Подранок");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    const auto panel = gui()->getPersPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->getMaxHp() == facts::kMaxHp; }));
    EXPECT_EQ(panel->getHp(), facts::kMaxHp);
    EXPECT_EQ(barText(), "100/100");

    // 1. The Тролль: two of its blows kill a new character, who then leaves by the pad.
    const auto controls = gui()->getFightWidgets()->getControls();
    ASSERT_TRUE(controls);
    attackBot(facts::kStartAreaId, kTroll, [&] { return clientLines(">> RESULT: fightState").size() == 1; });
    if (HasFatalFailure()) return;
    for (int blow = 1; blow <= 2; ++blow) {
        SCOPED_TRACE(blow);
        ASSERT_TRUE(stepsUntil([&] { return controls->getControl() && usable(*controls->getControl()); }))
            << testing::PrintToString(server.lines());
        auto control = controls->getControl();
        click(*control, control->getButton(1).get());
        if (blow == 1)
            ASSERT_TRUE(stepsUntil([&] { return !serverLines(" bites ").empty(); }))
                << testing::PrintToString(server.lines());
    }
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" waits dead").size() == 1; }))
        << testing::PrintToString(server.lines());
    auto pad = controls->getStateButtons();
    ASSERT_TRUE(stepsUntil([&] { return pad->getButtonsFrame()->isVisible() && pad->getExitButton()->isVisible(); }));
    click(*pad, pad->getExitButton().get());

    // 2. The results; closing them shows the location with the bar as the fight left it.
    ASSERT_TRUE(stepsUntil([&] {
        const auto& results = gui()->getFightResults();
        return clientLines(">> RESULT: fightResults").size() == 1 && results && results->isOpen();
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(serverLines(" finish winner 2").size(), 1u);
    const auto& results = gui()->getFightResults();
    click(*results, results->getCloseButton().get());
    ASSERT_TRUE(stepsUntil([&] { return !results->isOpen() && !gui()->isInFight(); }));
    for (int i = 0; i < 10; ++i) step();
    ASSERT_FALSE(results->isOpen());
    const int low = panel->getHp();
    EXPECT_LT(low, facts::kMaxHp / 5) << barText() << " (empty at the finish, 3 points a second since)";
    EXPECT_EQ(panel->getMaxHp(), facts::kMaxHp);
    EXPECT_EQ(barText(), std::to_string(low) + "/100");
    EXPECT_EQ(low, user()->getHp());
    shoot("after_defeat");

    // 3. It rises as the double's clock runs: 100 points in 600 s / 20, about 3 a second.
    ASSERT_TRUE(stepsUntil([&] { return panel->getHp() >= low + 5; }, std::chrono::seconds(20)))
        << barText();
    EXPECT_LT(panel->getHp(), facts::kMaxHp);
    EXPECT_EQ(barText(), std::to_string(panel->getHp()) + "/100");
    shoot("rising");

    // 4. Still low: a monster's attack asks first, and nothing goes to the double until "Да";
    // then the fight starts with the health the bar shows.
    const int shown = panel->getHp();
    ASSERT_LT(shown * 100, facts::kLowHpWarningPercent * facts::kMaxHp);
    area()->onMapObjectClick(bot(kMonster), true);
    ASSERT_TRUE(stepsUntil([&] {
        auto window = gui()->getMessageWindow();
        return window && window->isOpen();
    }));
    EXPECT_TRUE(captions(*gui()->getMessageWindow(), "Нет"));
    for (int i = 0; i < 40; ++i) step();  // the window's pop
    EXPECT_EQ(commandsWith("cmd attackBot").size(), 1u) << "only the Тролль's";
    shoot("low_health_warning");
    // The double's health at the attack lies between what the client reads at the press and at
    // the fight's start (a point either way for the two clocks).
    const int atPress = user()->getHp();
    ASSERT_TRUE(pressAnswer("Да"));
    ASSERT_TRUE(stepsUntil([&] { return clientLines(">> RESULT: fightState").size() == 2; }))
        << testing::PrintToString(server.lines());
    const int atStart = user()->getHp();
    const auto own = FightModel::getInstance()->getMyUser();
    ASSERT_TRUE(own);
    EXPECT_GE(own->getHp(), atPress - 1);
    EXPECT_LE(own->getHp(), atStart + 1);
    EXPECT_EQ(own->getMaxHp(), facts::kMaxHp);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace health_e2e
}  // namespace qm::test
