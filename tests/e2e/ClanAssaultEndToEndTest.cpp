// A clan attack of the running clan war against the double: the player of the double's clan opens
// the user menu on "Сосед", who fights for "Серые волки", chooses "Напасть", and the attack
// dialog's clan section offers the standard the kit gave; a click on its "Напасть" starts the
// fight of the two for one standard. "Сосед" flees, and the clan window's war page shows the
// clan's score risen by the win.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanWarFrames.h"
#include "modules/clans/GUIDiplomacyPage.h"
#include "modules/clans/GUIWarProgressBar.h"
#include "modules/fight/model/FightModel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/Bag.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace clan_assault_e2e {
namespace {

namespace dc = qm::devcontent;

class ClanAssaultEndToEnd : public EndToEndOnLocation {
protected:
    ClanAssaultEndToEnd() : EndToEndOnLocation("clan assault", "clan_assault_") { stepsLimit = std::chrono::seconds(40); }
    std::vector<std::string> extraServerArguments() const override {
        return {"--start_level=5", "--clan_role=leader", "--clan_war=started", "--war_enemy=Сосед", "--kit=clanwar"};
    }
    const ClanVO& clan() const { return *user()->getClan(); }
    int standards() const { return user()->getBag().countByTemplate(dc::kWarStandardItemTpl, "bag"); }
    /// The attack button under the clan frame's standard; null until the frame shows it.
    static GUIAttackButton* standardButton(const GUIClanAttackUserFrame& frame) {
        for (const auto& column : frame.getOptions()->getChildren())
            if (auto c = std::dynamic_pointer_cast<GUIFrame>(column))
                for (const auto& part : c->getChildren())
                    if (auto* button = dynamic_cast<GUIAttackButton*>(part.get())) return button;
        return nullptr;
    }
    static cocos2d::CCPoint middleOf(GUIWidget& w) {
        return w.nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(w.getWidth()) / 2.f, static_cast<float>(w.getHeight()) / 2.f));
    }
    bool inFight() const { return gui() && gui()->getState() == MainGUI::kStateFight; }

    PeerPlayer peer{server};
};

TEST_F(ClanAssaultEndToEnd, AStandardFromTheAttackDialogWinsTheClanItsScore) {
    peer.useServer(server);
    ASSERT_TRUE(peer.signUp("sosed-clan@example.org", "Сосед")) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("clan-attacker@example.org", "secret-pass-81", "Дружинница");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([this] { return clan().isClanInWar() != 0; }));
    EXPECT_EQ(clan().getInWar().getId(), dc::kWarEnemyClanId);
    EXPECT_EQ(clan().getScore(), dc::kWarOwnScore);
    ASSERT_TRUE(stepsUntil([this] { return standards() == dc::kWarStandardKitCount; }));

    // The user menu on "Сосед": its public data name "Серые волки"; "Напасть" opens the dialog.
    auto anchor = GUIFrame::create();
    gui()->addChild(anchor, 1.f, 0);
    anchor->setPosition(kWidth / 2, kHeight / 2, GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    auto menu = GUIUserMenu::create("Сосед", 0, anchor.get());
    ASSERT_GT(menu->getPendingSeq(), 0);
    PopupRequest request(Gui::kPopupUserMenu, menu, anchor);
    request.showLoading = true;
    gui()->showPopup(request);
    ASSERT_TRUE(answered("getUserPubData", menu->getPendingSeq(), true)) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return menu->getPanel()->isVisible(); }));
    menu->onWidgetEvent(nullptr, static_cast<int>(UserMenuAction::Attack), GUIWidget::kUiClicked, UiEventPoint{});
    auto dialog = gui()->getAttackUserDialog();
    ASSERT_TRUE(stepsUntil([&] { return dialog->isOpen(); })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return dialog->getClanFrame() && standardButton(*dialog->getClanFrame()); }))
        << dialog->getMessage()->getStoredText() << testing::PrintToString(commands());
    EXPECT_EQ(dialog->getMessage()->getStoredText(), "");
    EXPECT_EQ(commandsWith("cmd clanAssault").size(), 1u);  // the list
    for (int i = 0; i < 20; ++i) step();                    // past the pop
    shoot("dialog");

    // The click on the standard's "Напасть" through the window: the fight of the two.
    click(middleOf(*standardButton(*dialog->getClanFrame())));
    ASSERT_TRUE(stepsUntil([this] { return inFight(); })) << testing::PrintToString(server.lines());
    ASSERT_EQ(commandsWith("cmd clanAssault").size(), 2u);
    EXPECT_EQ(serverLines(" of clan 1 on ").size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_FALSE(dialog->isOpen());
    const auto theirs = peer.waitFor("fightState");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->get("assaultId").toInt(), dc::kClanAssaultId);
    EXPECT_EQ(FightModel::getInstance()->getAssaultId(), dc::kClanAssaultId);
    ASSERT_TRUE(stepsUntil([this] { return standards() == dc::kWarStandardKitCount - 1; }));

    // "Сосед" flees: the win counts for the clan.
    ASSERT_TRUE(stepsUntil([this] { return !commandsWith("cmd fightReady").empty(); }));
    const auto left = peer.call("fightUnbind");
    ASSERT_TRUE(left && left->get("status").toBool());
    const int score = dc::kWarOwnScore + dc::kClanAssaultScore;
    ASSERT_TRUE(stepsUntil([&] { return clan().getScore() == score; })) << testing::PrintToString(server.lines());
    EXPECT_EQ(clan().getInWar().getScore(), dc::kWarEnemyScore);
    ASSERT_TRUE(stepsUntil([] { return !FightModel::getInstance()->isInProgress(); }));
    gui()->onFightOver();
    ASSERT_TRUE(stepsUntil([this] { return !inFight(); }));

    // The clan window's war page: the risen score against the enemy's.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("clans")}});
    auto window = gui()->getClanInfoWindow();
    ASSERT_TRUE(stepsUntil([&] { return window && window->isOpen() && window->getDiplomacyPage(); }));
    auto page = window->getDiplomacyPage();
    window->getSheet()->selectPage(page);
    step();
    const auto& category = page->getCategories().at(1);
    category->onWidgetEvent(category->getInner().get(), 0, GUIWidget::kUiClicked, {});
    std::shared_ptr<GUIStateOfWarFrame> war;
    ASSERT_TRUE(stepsUntil([&] {
        war = std::dynamic_pointer_cast<GUIStateOfWarFrame>(page->getContent());
        return war && war->getWarInfo() && war->getWarInfo()->getScoreBar();
    }));
    const auto& bar = war->getWarInfo()->getScoreBar();
    EXPECT_EQ(bar->getLeftNumber()->getText(), std::to_string(score));
    EXPECT_EQ(bar->getRightNumber()->getText(), std::to_string(dc::kWarEnemyScore));
    EXPECT_EQ(bar->getCentreNumber()->getText(), "500");
    for (int i = 0; i < 30; ++i) step();
    shoot("war_score");
    gui()->removeChild(anchor, true);
    // Only the provoked commands: none refused.
    for (const std::string& line : commands()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

}  // namespace
}  // namespace clan_assault_e2e
}  // namespace qm::test
