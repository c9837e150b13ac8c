// The action dialog against the development server: the two action scrolls bought at the global
// store and used from the bag. The dialog hangs from the top of the screen; a refusal with the box
// ticked asks again, an application with it ticked is remembered; the name asked by the second
// scroll is checked by the double, and its price in reals is refused by the dialog's own check
// once the reals run short (the bank alert, nothing sent).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/CheckBox.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/action_dialog/GUIActionDialog.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace action_dialog_e2e {
namespace {

namespace dc = devcontent;
using namespace std::chrono_literals;

constexpr const char* kReader = "Чтец";
constexpr const char* kFriend = "Соратник";

class ActionDialogEndToEnd : public EndToEndOnLocation {
protected:
    ActionDialogEndToEnd() : EndToEndOnLocation("action_dialog", "actiondialog_") {}

    std::shared_ptr<GUIActionDialog> dialog() const { return gui()->getActionDialog(); }
    int scrolls(int tpl) const { return user()->getBag().countByTemplate(tpl, "bag"); }
    void buy(int tpl, int count) {
        const std::vector<const NpcItem*> offers = World::getInstance()->findNpcItems(tpl, dc::kShopNpcId, false);
        ASSERT_FALSE(offers.empty());
        ASSERT_TRUE(user()->purchase({PurchaseLine{offers.front(), count}}, std::string(), std::string()));
        ASSERT_TRUE(stepsUntil([&] { return scrolls(tpl) == count; })) << testing::PrintToString(commands());
    }
    /// Uses a scroll of the template from the bag and waits for the double's answer.
    void use(int tpl) {
        const ItemData* item = user()->getBag().findByTemplate(tpl, "bag");
        ASSERT_TRUE(item);
        const int seq = getNextCommandSeq();
        ScriptClient::useItem(item->getId(), "bag");
        ASSERT_TRUE(answered("useItem", seq, true)) << testing::PrintToString(commands());
        for (int i = 0; i < 5; ++i) step();
    }
    void click(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        dialog()->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
};

TEST_F(ActionDialogEndToEnd, ScrollsAskAreRefusedAppliedAndRemembered) {
    auto peer = std::make_unique<PeerPlayer>(server);
    ASSERT_TRUE(peer->signUp("action-friend@example.org", kFriend)) << peer->lastError().dump();
    enterAsNewPlayer("action-reader@example.org", "secret-pass-542", kReader);
    if (HasFatalFailure()) return;

    // 1. Scroll A: the dialog with the box, hanging from the top centre.
    buy(dc::kActionScrollATpl, 3);
    if (HasFatalFailure()) return;
    const int money = user()->getMoney();
    use(dc::kActionScrollATpl);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return dialog()->isOpen(); }));
    EXPECT_EQ(dialog()->getQuestion(), "Использовать свиток?");
    ASSERT_TRUE(dialog()->getNeverShowCheckBox());
    EXPECT_FALSE(dialog()->getNickEdit());
    for (int i = 0; i < 3; ++i) step();
    const auto picture = shoot("scroll_a");
    ASSERT_TRUE(picture);
    const cocos2d::CCPoint top(kWidth / 2.f, kHeight - 10.f);
    const cocos2d::CCPoint body = dialog()->nodeToWorld(cocos2d::CCPoint(dialog()->getWidth() / 2.f, 20.f));
    EXPECT_TRUE(near(pixel(*picture, top), pixel(*picture, body), 24))
        << text(pixel(*picture, top)) << " vs " << text(pixel(*picture, body));

    // Ticked and refused: nothing sent, asked again.
    dialog()->getNeverShowCheckBox()->setChecked(true);
    click(dialog()->getCancelButton());
    EXPECT_FALSE(dialog()->isOpen());
    use(dc::kActionScrollATpl);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(commandsWith("cmd processAction").empty());
    ASSERT_TRUE(stepsUntil([&] { return dialog()->isOpen(); }));

    // Ticked and applied: the double takes 50 and one scroll.
    dialog()->getNeverShowCheckBox()->setChecked(true);
    int seq = getNextCommandSeq();
    click(dialog()->getApplyButton());
    ASSERT_TRUE(answered("processAction", seq, true)) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return scrolls(dc::kActionScrollATpl) == 2; }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - 50; }));

    // Used again: applied at once with the new token.
    const std::size_t applied = commandsWith("cmd processAction").size();
    use(dc::kActionScrollATpl);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(dialog()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd processAction").size() == applied + 1; }));
    EXPECT_EQ(commandsWith("cmd processAction").back().find(" error"), std::string::npos)
        << commandsWith("cmd processAction").back();
    ASSERT_TRUE(stepsUntil([&] { return scrolls(dc::kActionScrollATpl) == 1; }));

    // 2. Scroll B with 10 reals: the name field; the peer's nick.
    ASSERT_EQ(user()->getReal(), 10);
    buy(dc::kActionScrollBTpl, 2);
    if (HasFatalFailure()) return;
    use(dc::kActionScrollBTpl);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return dialog()->isOpen(); }));
    ASSERT_TRUE(dialog()->getNickEdit());
    EXPECT_FALSE(dialog()->getNeverShowCheckBox());
    dialog()->getNickEdit()->setText(kFriend);
    for (int i = 0; i < 10; ++i) step();  // the window's opening animation ends
    shoot("scroll_b");
    seq = getNextCommandSeq();
    click(dialog()->getApplyButton());
    ASSERT_TRUE(answered("processAction", seq, true)) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == 4; }));

    // Again: the dialog's own check shows the bank alert and sends nothing.
    use(dc::kActionScrollBTpl);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return dialog()->isOpen(); }));
    const std::size_t sent = commandsWith("cmd processAction").size();
    alerts.clear();
    click(dialog()->getApplyButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().rfind("Сражение: ", 0), 0u) << alerts.front();
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_EQ(lastButtons.back().text, "Банк");
    EXPECT_EQ(lastButtons.back().tag, -63);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(commandsWith("cmd processAction").size(), sent);
    EXPECT_EQ(scrolls(dc::kActionScrollBTpl), 1);
}

}  // namespace
}  // namespace action_dialog_e2e
}  // namespace qm::test
