// Attacks against the double, with a second player "Сосед" of level 5 on the wire: the attack
// panel's fight of the two players, the attack dialog's assaults (one bought at the shop and spent),
// the dialog with a callback and no target, the wolf's panel with the instant kill and the attack,
// and the refusal of an attack on a player in another location.

#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/location/BotObject2.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/Bag.h"
#include "user/UserVO.h"

namespace qm::test {
namespace attacks_e2e {
namespace {

namespace dc = qm::devcontent;
constexpr int kWolfServerId = dc::kServerBotIdBase + 5;

class AttacksEndToEnd : public EndToEndOnLocation {
protected:
    AttacksEndToEnd() : EndToEndOnLocation("attacks", "attacks_") { stepsLimit = std::chrono::seconds(30); }
    std::vector<std::string> extraServerArguments() const override { return {"--start_level=5"}; }

    /// The peer "Сосед" entered, then the player, both in the first location.
    void enterBoth(const std::string& tag) {
        peer.useServer(server);
        ASSERT_TRUE(peer.signUp("sosed-" + tag + "@example.org", "Сосед")) << peer.lastError().dump();
        ASSERT_TRUE(peer.enter());
        enterAsNewPlayer("attacker-" + tag + "@example.org", "secret-pass-31", "Атакующая");
        ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    }
    static BaseUser sosed() {
        core::Amf record(core::AmfKind::Array);
        record["nick"] = std::string("Сосед");
        record["level"] = 5;
        record["kind"] = 1;
        return BaseUser(record);
    }
    std::shared_ptr<GUIBotPanel> botPanel() const { return window<GUIBotPanel>("GUIBotPanel"); }
    std::shared_ptr<GUIAttackPanel> attackPanel() const { return window<GUIAttackPanel>("GUIAttackPanel"); }
    std::shared_ptr<GUIAttackUserDialog> dialog() const { return gui()->getAttackUserDialog(); }
    static void click(GUIWidget& target, GUIWidget* sender, int id) {
        target.onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint());
    }
    bool inFight() const { return gui() && gui()->getState() == MainGUI::kStateFight; }
    /// The peer leaves the fight of the two; both sides end it.
    void leaveFight() {
        // The fight screen is ready first (its "fightReady" reached the double).
        ++m_fights;
        ASSERT_TRUE(stepsUntil([this] { return commandsWith("cmd fightReady").size() >= m_fights; }));
        const auto left = peer.call("fightUnbind");
        ASSERT_TRUE(left && left->get("status").toBool());
        ASSERT_TRUE(stepsUntil([this] { return !serverLines("finish winner").empty(); }));
        // The client reads the end; the player closes the fight's results.
        ASSERT_TRUE(stepsUntil([] { return !FightModel::getInstance()->isInProgress(); }));
        gui()->onFightOver();
        ASSERT_TRUE(stepsUntil([this] { return !inFight(); }));
    }
    /// The dialog's option columns, left to right: their attack button (null when none) and
    /// whether a buy button stands there.
    struct Option {
        GUIAttackButton* attack = nullptr;
        bool buy = false;
        bool any = false;
    };
    static std::vector<Option> options(const GUIAttackUserDialog& d) {
        std::vector<std::pair<int, Option>> placed;
        for (const auto& child : d.getOptions()->getChildren()) {
            auto column = std::dynamic_pointer_cast<GUIFrame>(child);
            Option o;
            for (const auto& part : column->getChildren()) {
                if (auto* a = dynamic_cast<GUIAttackButton*>(part.get())) o.attack = a;
                if (dynamic_cast<Gui::Item::VariantButton::VariantButtonFrame*>(part.get())) o.buy = true;
            }
            o.any = o.attack || o.buy;
            placed.emplace_back(static_cast<int>(column->convertToMainGui(cocos2d::CCPoint()).x), o);
        }
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Option> out;
        for (const auto& p : placed) out.push_back(p.second);
        return out;
    }

    PeerPlayer peer{server};
    std::size_t m_fights = 0;
};

// Steps 1 and 5: the attack panel rests at the bottom centre; "Напасть" starts a fight of the two
// players on both sides; the peer's flight ends it; an attack on the peer in another location is
// refused with the double's text.
TEST_F(AttacksEndToEnd, AttackPanelStartsAFightOfTwoPlayers) {
    enterBoth("panel");
    if (HasFatalFailure()) return;
    gui()->showAttackPanel(sosed(), cocos2d::CCPoint(300.f, 400.f));
    auto panel = attackPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen() && panel->getX() == panel->getEndPoint().x; }));
    EXPECT_EQ(static_cast<int>(panel->getEndPoint().x), kWidth / 2);
    EXPECT_EQ(panel->getY(), gui()->getBottomHudHeight(true, true));
    for (int i = 0; i < 15; ++i) step();  // past the pop
    shoot("panel");

    click(*panel, panel->getAttackButton().get(), GUIAttackPanel::kAttackEventId);
    ASSERT_TRUE(stepsUntil([this] { return inFight(); })) << testing::PrintToString(server.lines());
    ASSERT_EQ(commandsWith("cmd attackUser").size(), 1u);
    const auto theirs = peer.waitFor("fightState");
    ASSERT_TRUE(theirs);
    EXPECT_TRUE(theirs->get("pvp").toBool());
    EXPECT_EQ(theirs->get("persSelf").get("team").toInt(), 2);
    leaveFight();
    if (HasFatalFailure()) return;

    // Сосед walks to the second location: the attack is refused there.
    ASSERT_TRUE(stepsUntil([this] { return !inFight(); }));
    ASSERT_TRUE(peer.walk(1));
    alerts.clear();
    ScriptClient::attackUser("Сосед");
    ASSERT_TRUE(stepsUntil([this] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Игрок в другой локации"), std::string::npos) << alerts.back();
    // The only error reply is the provoked refusal.
    for (const std::string& line : commands())
        if (line.find(" error") != std::string::npos) EXPECT_EQ(line.rfind("cmd attackUser", 0), 0u) << line;
    EXPECT_EQ(commandsWith(" error").size(), 1u);
}

// In a fight of two players the squares go dark while the other player is on turn, and the one
// under the pointer tells why in its tooltip; the same square strikes again once the turn is back.
TEST_F(AttacksEndToEnd, WhileTheOtherPlayerIsOnTurnTheSquaresSayWhy) {
    enterBoth("squares");
    if (HasFatalFailure()) return;
    ScriptClient::attackUser("Сосед");
    ASSERT_TRUE(stepsUntil([this] { return inFight(); })) << testing::PrintToString(server.lines());
    const auto controls = gui()->getFightWidgets()->getControls();
    auto usable = [&] {
        auto c = controls->getControl();
        return c && c->getButton(1)->isVisible() && c->getButton(1)->isInteractive();
    };
    ASSERT_TRUE(stepsUntil(usable)) << testing::PrintToString(server.lines());
    auto square = std::dynamic_pointer_cast<GUIFightAttackButton>(controls->getControl()->getButton(1));
    ASSERT_TRUE(square);
    const cocos2d::CCPoint at =
        square->nodeToWorld(cocos2d::CCPoint(square->getWidth() / 2.f, square->getHeight() / 2.f));
    hover(at);
    EndToEndOnLocation::click(at);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" stance 101 at").size() == 1; }))
        << testing::PrintToString(server.lines());
    // The other player's turn: dark, and its tooltip says why once the pointer rests on it.
    ASSERT_TRUE(stepsUntil([&] { return !square->isInteractive(); }));
    EXPECT_EQ(square->getBlockedReason(), kNotYourTurnReason);
    hover(cocos2d::CCPoint(at.x + 1.f, at.y));
    EXPECT_TRUE(square->isHovered());
    ASSERT_TRUE(stepsUntil([&] { return square->hasFlags(GUIWidget::kFlagAltShown); }));
    // The tooltip on screen is the square's, with the reason.
    auto saysWhy = [&] {
        const auto shown = gui()->getAltManager()->getAlt();
        if (!shown) return false;
        const auto text = shown->getParams().find("text");
        const auto* said = text == shown->getParams().end() ? nullptr : boost::any_cast<std::string>(&text->second);
        return said && said->find(kNotYourTurnReason) != std::string::npos;
    };
    EXPECT_TRUE(saysWhy());
    for (int i = 0; i < 10; ++i) step();
    shoot("square_waiting");
    // The other strikes; the turn is back and the same square strikes again.
    const auto theirs = peer.waitFor("attackNow", std::chrono::seconds(10),
                                     [&](const core::Amf& e) { return e.get("persId").toInt() == peer.uid(); });
    ASSERT_TRUE(theirs);
    core::Amf blow(core::AmfKind::Array);
    blow["srcType"] = dc::kSpellSrcPersonal;
    blow["srcId"] = dc::kStanceAttacks[1].attackId;
    blow["targetId"] = user()->getId();
    const auto answered = peer.call("castSpell", blow);
    ASSERT_TRUE(answered && answered->get("status").toBool()) << (answered ? answered->dump() : "");
    ASSERT_TRUE(stepsUntil(usable)) << testing::PrintToString(server.lines());
    EXPECT_TRUE(square->getBlockedReason().empty());
    // The turn came under the resting pointer: the tooltip that said why went with the reason.
    step();
    EXPECT_FALSE(saysWhy()) << "the tooltip still says it is not the player's turn";
    EndToEndOnLocation::click(at);
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" stance 101 at").size() == 2; }))
        << testing::PrintToString(commands());
    leaveFight();
}

// Steps 2 and 3: the dialog lists the assaults, "Удар в спину" spends the bought item and turns
// its control into the buy button; with a callback and no target the choice goes to the caller.
TEST_F(AttacksEndToEnd, AttackDialogSpendsTheAssaultItem) {
    enterBoth("dialog");
    if (HasFatalFailure()) return;
    const int bought = ScriptClient::processStore(dc::kShopNpcId, "", 0, {ProcessStoreItem(dc::kBackstabOfferId, 1, "")});
    ASSERT_GT(bought, 0);
    ASSERT_TRUE(stepsUntil([] {
        return World::getInstance()->getUserVO()->getBag().findByTemplate(dc::kBackstabItemTpl, std::string());
    }));

    gui()->openAttackUserDialog(std::make_shared<BaseUser>(sosed()), nullptr);
    auto d = dialog();
    ASSERT_TRUE(stepsUntil([&] { return d->isOpen(); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(commandsWith("cmd assault").size(), 1u);
    step();
    for (int i = 0; i < 15; ++i) step();  // past the pop
    shoot("dialog");
    std::vector<Option> shown = options(*d);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0].any);  // "Засада": above the level
    ASSERT_TRUE(shown[1].attack);
    ASSERT_TRUE(shown[2].attack);
    EXPECT_EQ(shown[2].attack->getValue(), dc::kBackstabItemTpl);
    EXPECT_EQ(d->getClanHolder()->getChildCount(), 0);
    EXPECT_EQ(d->getMessage()->getStoredText(), "");

    click(*d, shown[2].attack, dc::kBackstabAssaultId);
    ASSERT_TRUE(stepsUntil([this] { return inFight(); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        const std::vector<Option> now = options(*d);
        return now.size() == 3 && now[2].buy;
    }));
    const std::vector<std::string> sent = commandsWith("cmd assault");
    ASSERT_EQ(sent.size(), 2u);
    leaveFight();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return !inFight(); }));
    d->close();

    // No target, a callback: "Напасть" under "Вызов" hands 1 to it and sends nothing.
    std::vector<int> chosen;
    gui()->openAttackUserDialog(nullptr, [&chosen](int id) { chosen.push_back(id); });
    ASSERT_TRUE(stepsUntil([&] { return d->isOpen(); }));
    shown = options(*d);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_TRUE(shown[1].attack);
    click(*d, shown[1].attack, dc::kAssaultId);
    step();
    EXPECT_EQ(chosen, std::vector<int>{dc::kAssaultId});
    EXPECT_EQ(commandsWith("cmd assault").size(), 3u);  // the list request alone
    expectNoAlertAndNoErrorReply();
}

// Step 4: the wolf's panel with the elite frame, its health and the kill price; the kill after the
// first cooldown tick takes the money at the double's word and plays the trend's spell; shown
// again, the kill stays dimmed; "Напасть" starts the fight with the monster.
TEST_F(AttacksEndToEnd, WolfPanelKillsAtOnceThenAttacks) {
    BusRecorder spells{BusEvent::kSpellOnBot};
    enterBoth("wolf");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return bot(kWolfServerId) != nullptr; }));
    area()->onMapObjectClick(bot(kWolfServerId), false);
    auto panel = botPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen(); }));
    EXPECT_FALSE(panel->getEliteFrame()->isHidden());
    EXPECT_TRUE(panel->getNormalFrame()->isHidden());
    EXPECT_EQ(panel->getHpLabel()->getStoredText(), "60");
    ASSERT_TRUE(panel->canInstantKill());
    ASSERT_TRUE(stepsUntil([&] { return panel->isKillReady(); }));
    for (int i = 0; i < 15; ++i) step();  // past the pop
    shoot("wolf");

    click(*panel, panel->getKillButton().get(), 0);
    ASSERT_TRUE(stepsUntil([this] { return !serverLines("instantKill ").empty(); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([] {
        return World::getInstance()->getUserVO()->getMoney() == dc::kStartGameMoney - dc::kInstantKillPrice + dc::kLoneMonster.money;
    }));
    EXPECT_FALSE(panel->isOpen());
    ASSERT_EQ(spells.count(BusEvent::kSpellOnBot), 1u);
    EXPECT_EQ(boost::any_cast<int>(spells.of(BusEvent::kSpellOnBot)[0].at("spellItemTplId")), dc::kInstantKillSpellItemTpl);

    // Shown again: the kill waits for its cooldown.
    ASSERT_TRUE(stepsUntil([this] { return bot(kWolfServerId) != nullptr; }));
    area()->onMapObjectClick(bot(kWolfServerId), false);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen(); }));
    for (int i = 0; i < 60; ++i) step();
    EXPECT_FALSE(panel->isKillReady());
    EXPECT_EQ(panel->getKillFaceOpacity(), 140);

    click(*panel, panel->getAttackButton().get(), GUIBotPanel::kAttackEventId);
    ASSERT_TRUE(stepsUntil([this] { return inFight(); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(commandsWith("cmd attackBot").size(), 1u);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace attacks_e2e
}  // namespace qm::test
