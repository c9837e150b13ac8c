// The prison window against the double, with a guard "Страж" on the wire: its punishment by
// template opens the window by itself; the shackles' buy-out without the reals shows the alert
// and sends nothing; the forum button opens the faction's guard forum; the prison's buy-out at
// the double's price turns the window into the debtor's shackles with its close button.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlert.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/moderation/GUIPrisonWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace prison_window_e2e {
namespace {

namespace dc = qm::devcontent;
const std::string kPrisoner = "Узник";

class PrisonWindowEndToEnd : public EndToEndOnLocation {
protected:
    PrisonWindowEndToEnd() : EndToEndOnLocation("prison", "prison_") { stepsLimit = std::chrono::seconds(30); }
    ~PrisonWindowEndToEnd() override { Platform::setUrlOpener(nullptr); }
    std::vector<std::string> extraServerArguments() const override {
        return {"--access=Страж:guard,superGuard", "--real_money=4"};
    }

    std::shared_ptr<GUIPrisonWindow> prison() const { return window<GUIPrisonWindow>("prisonWindow"); }
    /// The window's punishment items in list order.
    std::vector<std::shared_ptr<GUIPunishmentItem>> items() const {
        std::vector<std::shared_ptr<GUIPunishmentItem>> out;
        auto w = prison();
        if (!w) return out;
        for (int i = 0; i < w->getList()->getItemCount(); ++i)
            if (auto item = std::dynamic_pointer_cast<GUIPunishmentItem>(w->getList()->getItemAt(i)))
                out.push_back(item);
        // By punishment id.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a->getRecord().getInt(0) < b->getRecord().getInt(0);
        });
        return out;
    }
    bool punish(int tplId) {
        core::Amf args(core::AmfKind::Array);
        args["nick"] = kPrisoner;
        args["tplId"] = tplId;
        const auto reply = guard.call("setPunishment", args);
        return reply && reply->get("status").toBool();
    }
    /// A click as the button delivers it: queued on the button, handed to its target by the
    /// next frames.
    void click(GUIWidget& /*target*/, GUIWidget* sender) {
        sender->postUiEvent(GUIWidget::kUiClicked, UiEventPoint());
        for (int i = 0; i < 2; ++i) step();
    }

    PeerPlayer guard{server};
};

TEST_F(PrisonWindowEndToEnd, PunishedPlayerIsHeldAndBuysOut) {
    guard.useServer(server);
    ASSERT_TRUE(guard.signUp("guard@example.org", "Страж")) << guard.lastError().dump();
    ASSERT_TRUE(guard.enter());
    enterAsNewPlayer("prisoner@example.org", "secret-pass-43", kPrisoner);
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));

    // 1. Prison by template 1: the window opens by itself, without a close button.
    ASSERT_TRUE(punish(1));
    ASSERT_TRUE(stepsUntil([this] { return prison() && prison()->isOpen() && items().size() == 1; }));
    EXPECT_EQ(prison()->getTitleText(), "Темница");
    EXPECT_FALSE(prison()->isCloseButtonShown());
    EXPECT_TRUE(items()[0]->getBuyoutButton());
    EXPECT_NE(prison()->getLabelText().find("Хранители"), std::string::npos);
    for (int i = 0; i < 10; ++i) step();
    shoot("held");

    // 2. The shackles of template 2 (5 reals, 4 held): the alert, no buy-out sent.
    ASSERT_TRUE(punish(2));
    ASSERT_TRUE(stepsUntil([this] { return items().size() == 2; }));
    auto shackles = items()[1];
    ASSERT_TRUE(shackles->getBuyoutButton());
    EXPECT_NE(shackles->getText().find("{real 5}"), std::string::npos) << shackles->getText();
    click(*shackles, shackles->getBuyoutButton().get());
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(alerts, std::vector<std::string>{"Внимание: У Вас недостаточно денег для выкупа"});
    EXPECT_TRUE(commandsWith("punishmentBuyout").empty());
    alerts.clear();
    // The player dismisses the alert: the window's pictures show the window alone.
    if (auto alert = gui()->getAlert()) alert->close();

    // 3. The forum button opens the guard forum of the player's faction on the game site.
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    click(*prison(), prison()->getForumButton().get());
    for (int i = 0; i < 3; ++i) step();
    UserVO* user = World::getInstance()->getUserVO();
    const ExpressionObject& self = *user;
    const bool sadar = self.getKind() == World::getInstance()->getEnumValue("kind", "sadar");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://127.0.0.1:" + std::to_string(server.httpsPort()) +
                             (sadar ? dc::kGuardForumSadar : dc::kGuardForumValor));

    // 4. The prison's buy-out at the double's 300: the shackles remain, with the close button.
    const int before = user->getMoney();
    auto jail = items()[0];
    click(*jail, jail->getBuyoutButton().get());
    ASSERT_TRUE(stepsUntil([this] { return items().size() == 1; }));
    EXPECT_FALSE(commandsWith("punishmentBuyout").empty());
    EXPECT_EQ(user->getMoney(), before - dc::kPunishmentTpls[0].buyout);
    EXPECT_EQ(prison()->getTitleText(), "Оковы должника");
    EXPECT_TRUE(prison()->isCloseButtonShown());
    EXPECT_TRUE(prison()->isOpen());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (int i = 0; i < 30; ++i) step();
    shoot("shackles");
}

}  // namespace
}  // namespace prison_window_e2e
}  // namespace qm::test
