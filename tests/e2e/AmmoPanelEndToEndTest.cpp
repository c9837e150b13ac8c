// The sea battle's status, HUD and ammunition panel against the development server: the waiting
// phase's status panel counts down beside the double's "seaScore"; the HUD's fleet bar shows the
// hull points; the gunner fires the shell the bot captain recommends through the panel; the
// captain recommends a shell and a shield to the bot crew.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/fight/GUIAmmoSelectionPad.h"
#include "modules/sea/fight/GUIDamage.h"
#include "modules/sea/fight/GUISeaFightStatus.h"
#include "modules/sea/fight/GUISeaFightWidgets.h"
#include "modules/sea/fight/GUIShipsProgressBar.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace ammo_panel_e2e {
namespace {

namespace dc = devcontent;

class AmmoPanelEndToEnd : public EndToEndOnLocation {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    explicit AmmoPanelEndToEnd(const char* role)
        : EndToEndOnLocation("ammopanel", std::string("ammopanel_") + role + "_"), m_role(role) {}

    std::vector<std::string> extraServerArguments() const override { return {"--sea_role=" + m_role}; }
    // The battle is played back quickly: the cases wait for a round's playback to end, not on its
    // length. The double's clock twice as quick: a waiting phase of 5 s, a first round of 10 s.
    int playbackScale() const override { return 4; }
    int clockScale() const override { return 2; }
    void SetUp() override {
        EndToEndOnLocation::SetUp();
        // The notices still reach the HUD; the sink only watches them.
        SeaFightMediator::getInstance()->setNoticeSink([this](const core::Amf& n) { notices.push_back(n); });
    }
    void TearDown() override {
        SeaFightMediator::getInstance()->setNoticeSink(nullptr);
        SeaFightModel::getInstance()->reset();
        EndToEndOnLocation::TearDown();
    }

    SeaFightModel* model() const { return SeaFightModel::getInstance(); }
    std::shared_ptr<AreaSeaFight> scene() const { return area()->getSeaFight(); }
    template <class T>
    std::shared_ptr<T> named(const std::string& name) const {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<T>(g->findChildByName(name, true, false)) : nullptr;
    }
    std::shared_ptr<GUIAmmoPanel> panel() const { return named<GUIAmmoPanel>("ammoPanel"); }
    std::shared_ptr<GUISeaFightStatus> status() const { return named<GUISeaFightStatus>("GUISeaFightStatus"); }
    std::shared_ptr<GUISeaFightWidgets> hud() const { return named<GUISeaFightWidgets>("GUISeaFightWidgets"); }
    bool panelOpen() const {
        auto p = panel();
        return p && p->isOpen();
    }
    /// The window point at the centre of a widget.
    static cocos2d::CCPoint centreOf(const GUIWidget& widget) {
        cocos2d::CCRect box = const_cast<GUIWidget&>(widget).getBoundingBox();
        const cocos2d::CCPoint origin = widget.getParent()->nodeToWorld(cocos2d::CCPoint(box.x, box.y));
        return cocos2d::CCPoint(origin.x + box.width / 2, origin.y + box.height / 2);
    }
    cocos2d::CCPoint at(const std::shared_ptr<SelectableObject>& selectable) const {
        return scene()->nodeToWorld(selectable->getCentre());
    }

    /// A new player walks from the start location to "Морской бой"; the double starts the battle.
    void walkToTheBattle(const std::string& email, const std::string& nick) {
        enterAsNewPlayer(email, "secret-pass-61", nick);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
        clickLinkButton(dc::seaBattleLinkId(dc::kAreaCount));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.waitForLine("seaFight ")) << testing::PrintToString(commands());
    }
    void waitForTheScene() {
        ASSERT_TRUE(stepsUntil([&] { return model()->isSceneReady() && scene() && scene()->isReady(); }))
            << testing::PrintToString(server.lines());
        area()->setZoom(area()->getZoomMin());
        for (int i = 0; i < 10; ++i) step();
    }
    /// The double's line of the round's hull points: "own:enemy".
    std::string roundHp(int round) const {
        for (const std::string& line : serverLines("seaFight "))
            if (const auto p = line.find(" round " + std::to_string(round) + " hp "); p != std::string::npos) {
                const std::string rest = line.substr(p + (" round " + std::to_string(round) + " hp ").size());
                return rest.substr(0, rest.find(' '));
            }
        return {};
    }

    std::string statusCalls() const {
        std::string out;
        for (const auto& call : callRecorder.calls())
            if (call.cls == "GUISeaFightStatus") out += call.op + " ";
        return out;
    }

    std::string m_role;
    std::vector<core::Amf> notices;
};

class AmmoPanelAsGunner : public AmmoPanelEndToEnd {
protected:
    AmmoPanelAsGunner() : AmmoPanelEndToEnd("gunner") {}
};
class AmmoPanelAsCaptain : public AmmoPanelEndToEnd {
protected:
    AmmoPanelAsCaptain() : AmmoPanelEndToEnd("captain") {}
};
/// The gunner of a whole battle with real shells, on the quick clock: the case waits on the
/// crew's controls, not on a round.
class AmmoPanelAsRaidGunner : public AmmoPanelAsGunner {
protected:
    int clockScale() const override { return 10; }
};

TEST_F(AmmoPanelAsGunner, TheWaitThenTheHudThenTheRecommendedShellIsFired) {
    BusRecorder bus{BusEvent::kSeaRoundPlayed, BusEvent::kRequestError};
    // 1. The waiting phase: the status panel under the top panel, counting down from the
    // double's phase end, beside the "seaScore" the double adds every 2 s of its clock.
    callRecorder.attach();
    BusRecorder status80{BusEvent::kBattlegroundStatus};
    walkToTheBattle("gunner-ammo@example.org", "Пушкарь");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return status() && status()->isOpen(); }))
        << statusCalls() << " 80: " << status80.count(BusEvent::kBattlegroundStatus) << (status() ? "closed" : "no panel") << " sea bg "
        << World::getInstance()->getUserVO()->isInSeaFightBattleground() << " started " << model()->getThird()
        << testing::PrintToString(server.lines());
    auto statusPanel = status();
    const std::string firstTime = statusPanel->getTimeLabel()->getText();
    EXPECT_NE(firstTime.find("сек."), std::string::npos) << firstTime;
    ASSERT_TRUE(server.waitForLine("seaScore 10")) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return statusPanel->getValueLabel()->getText() == "10"; }))
        << statusPanel->getValueLabel()->getText();
    EXPECT_TRUE(stepsUntil([&] { return statusPanel->getTimeLabel()->getText() != firstTime; }))
        << "counts down once a second";
    const GUIWidget& top = *statusPanel;
    EXPECT_LE(centreOf(top).y, gui()->getHeight() - gui()->getTopPanelHeight(false));
    shoot("status");

    // 2. The scene is ready: the status panel closes, the HUD opens with both ships' gauges.
    waitForTheScene();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return hud() && hud()->isOpen() && !statusPanel->isOpen(); }));
    auto bar = hud()->getShipsBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getOwnHpLabel()->getText(), "1000/1000");
    EXPECT_EQ(bar->getEnemyHpLabel()->getText(), "1000/1000");
    EXPECT_TRUE(bar->getTimerBox()->isVisible());
    EXPECT_FALSE(bar->getTimerLabel()->getText().empty());
    const int leftBefore = bar->getKindsBar()->getLeftFill()->getWidth();

    // 3. The bot captain's recommendation marks target r; a tap opens the panel in mode 3 with
    // the recommended shell named, marked and selected.
    ASSERT_TRUE(stepsUntil([&] { return model()->getRecommendedPart() > 0 && model()->getRecommendedAmmo() > 0; }))
        << testing::PrintToString(server.lines());
    const int r = model()->getRecommendedPart();
    auto target = scene()->getTarget(r);
    ASSERT_TRUE(target && target->getSelectable());
    ASSERT_TRUE(target->isActive());
    click(at(target->getSelectable()));
    ASSERT_TRUE(stepsUntil([&] { return panelOpen() && panel()->getSelectedAmmo() != -1; }));
    auto p = panel();
    EXPECT_EQ(p->getMode(), GUIAmmoPanelMode::Fire);
    EXPECT_EQ(p->getPart(), r);
    ASSERT_TRUE(p->getPad());
    EXPECT_EQ(p->getPad()->getHeaderView()->getText(), "Капитан рекомендует использовать: <b>Картечь</b>");
    auto grape = p->getPad()->findCell(dc::kSeaRecommendedAmmoId);
    ASSERT_TRUE(grape);
    EXPECT_TRUE(grape->isSelected());
    EXPECT_FALSE(grape->getSelectionFrame()->isHidden()) << "the marker";
    EXPECT_EQ(p->getSelectedAmmo(), dc::kSeaRecommendedAmmoId);
    EXPECT_FALSE(p->getBuyButton()) << "practice shells";
    for (int i = 0; i < 20; ++i) step();  // the window has faded in
    shoot("panel");

    // "Использовать": the double receives the fire; the "target" banner rises; the panel closes.
    ASSERT_TRUE(p->getActionButton() && p->getActionButton()->isInteractive());
    click(centreOf(*p->getActionButton()));
    ASSERT_TRUE(server.waitForLine("cmd seaFightSetFire")) << testing::PrintToString(server.lines());
    const std::string fired = " fire part " + std::to_string(r) + " ammo " + std::to_string(dc::kSeaRecommendedAmmoId);
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith(fired).empty(); })) << testing::PrintToString(commands());
    EXPECT_FALSE(panelOpen());
    ASSERT_TRUE(stepsUntil([&] {
        for (const core::Amf& n : notices)
            if (n.get("picture").toString() == "target") return true;
        return false;
    }));

    // The own gun's damage notice: its yellow minus drawn at the notice's anchor once it shows.
    std::shared_ptr<GUIDamage> digits;
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& child : hud()->getNotices()->getChildren()) {
            auto d = std::dynamic_pointer_cast<GUIDamage>(child);
            if (d && !d->getPictures().empty() && d->getPictures()[0].find("nums/yminus") != std::string::npos &&
                d->getStep() >= 8 && d->getStep() <= 30)
                digits = d;
        }
        return digits != nullptr;
    })) << testing::PrintToString(server.lines());
    {
        const auto picture = shoot("damage");
        ASSERT_TRUE(picture);
        const Rgb minus = pixel(*picture, centreOf(*digits->getChildren()[0]));
        EXPECT_TRUE(near(minus, {235, 210, 40}, 16)) << text(minus);
    }

    // 4. The playback: the own gun's damage digits are yellow; afterwards the enemy's box shows
    // the double's hull points, and the next round adds a segment to the fill.
    ASSERT_TRUE(stepsUntil([&] { return bus.count(BusEvent::kSeaRoundPlayed) >= 1; }))
        << testing::PrintToString(server.lines());
    bool yellow = false;
    for (const core::Amf& n : notices)
        if (n.get("dmg").toInt() > 0 && n.get("colorize").toBool()) yellow = true;
    EXPECT_TRUE(yellow) << "a coloured damage notice of the player's gun";
    const std::string hp = roundHp(1);
    ASSERT_FALSE(hp.empty()) << testing::PrintToString(server.lines());
    const std::string enemyHp = hp.substr(hp.find(':') + 1);
    // The hull points of the round's last shots may land a few frames after the round's end.
    EXPECT_TRUE(stepsUntil([&] { return bar->getEnemyHpLabel()->getText() == enemyHp + "/1000"; }))
        << bar->getEnemyHpLabel()->getText() << " against the double's " << enemyHp;
    EXPECT_GT(bar->getKindsBar()->getLeftFill()->getWidth(), leftBefore);
    // The left fill in the player's faction colour, the right one in the other's.
    const bool sadar = World::getInstance()->getUserVO()->getKind() == World::getInstance()->getEnumValue("kind", "sadar");
    // The fills' pictures: Sadar red (200, 60, 40), Valor blue (60, 110, 220), under the bar's
    // translucent borders and boxes.
    const auto sadarLike = [](const Rgb& c) { return c.r > c.b + 40; };
    const auto valorLike = [](const Rgb& c) { return c.b > c.r + 40; };
    ASSERT_TRUE(stepsUntil([&] { return bar->getKindsBar()->getRightFill()->getWidth() > 0; }));
    const auto played = shoot("played");
    ASSERT_TRUE(played);
    const Rgb left = pixel(*played, centreOf(*bar->getKindsBar()->getLeftFill()));
    const Rgb right = pixel(*played, centreOf(*bar->getKindsBar()->getRightFill()));
    EXPECT_TRUE(sadar ? sadarLike(left) : valorLike(left)) << text(left) << (sadar ? " sadar" : " valor");
    EXPECT_TRUE(sadar ? valorLike(right) : sadarLike(right)) << text(right);
    EXPECT_EQ(bus.count(BusEvent::kRequestError), 0u);
    expectNoAlertAndNoErrorReply();
}

TEST_F(AmmoPanelAsCaptain, TheCaptainRecommendsAShellToTheGunnerAndAShieldToTheDefender) {
    walkToTheBattle("captain-ammo@example.org", "Капитан Ядро");
    if (HasFatalFailure()) return;
    waitForTheScene();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(model()->isCaptain());

    // One recommendation: `open` opens the panel, which lists the one teammate of the role; his
    // box and the panel's button send it. A new round closes the panel (on a loaded machine
    // before the clicks): the next round's panel is taken.
    const auto recommend = [&](const std::function<void()>& open, GUIAmmoPanelMode mode, int role, int tag,
                               const char* who, const std::string& sent, const char* picture) {
        for (int attempt = 0; attempt < 3 && commandsWith(sent).empty(); ++attempt) {
            SCOPED_TRACE(std::string(picture) + " attempt " + std::to_string(attempt));
            if (panelOpen()) {
                panel()->close();
                ASSERT_TRUE(stepsUntil([&] { return !panelOpen(); }));
            }
            // The round's teammates of the role, once they wait for orders.
            ASSERT_TRUE(stepsUntil([&] { return !model()->getWaitingTeammates(role).empty(); }));
            open();
            ASSERT_TRUE(stepsUntil([&] {
                return panelOpen() && (mode != GUIAmmoPanelMode::RecommendShell || panel()->getSelectedAmmo() != -1);
            }));
            auto p = panel();
            EXPECT_EQ(p->getMode(), mode);
            if (mode == GUIAmmoPanelMode::RecommendShell)
                EXPECT_EQ(p->getPad()->getHeaderView()->getText(), "Выберете тип снаряда: ");
            else
                EXPECT_FALSE(p->getPad());
            ASSERT_TRUE(p->getPlayersList());
            ASSERT_EQ(p->getPlayersList()->getItemCount(), 1);
            auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(p->getPlayersList()->getItemAt(0));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->getTag(), tag) << who;
            for (int i = 0; i < 20; ++i) step();  // the window has faded in
            if (!panelOpen()) continue;
            if (attempt == 0) shoot(picture);
            click(centreOf(*box));
            if (!panelOpen()) continue;
            ASSERT_TRUE(box->isChecked());
            ASSERT_TRUE(p->getActionButton()->isInteractive());
            click(centreOf(*p->getActionButton()));
            stepsUntil([&] { return !commandsWith(sent).empty() || !panelOpen(); });
        }
        ASSERT_TRUE(stepsUntil([&] { return !commandsWith(sent).empty(); })) << testing::PrintToString(commands());
        EXPECT_FALSE(panelOpen());
    };

    // Target 1: mode 1 lists the gunner; the button becomes usable with the pad's choice.
    recommend([] { Model::getInstance()->post(BusEvent::kSeaTargetClicked, {{"targetId", 1}}); },
              GUIAmmoPanelMode::RecommendShell, model()->getGunnerRoleId(), 3, "Канонир", "recommend 3 part 1 ammo ", "recommend_shell");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(server.waitForLine("cmd seaFightRecommend")) << testing::PrintToString(server.lines());

    // Shield button 3: mode 2 lists the defender; the request carries no shell.
    recommend([] { Model::getInstance()->post(BusEvent::kSeaShieldClicked, {{"shieldId", 3}}); },
              GUIAmmoPanelMode::RecommendShield, model()->getDefenderRoleId(), 4, "Юнга", "recommend 4 part 3", "recommend_shield");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(commandsWith("recommend 4 part 3 ammo").empty());
    expectNoAlertAndNoErrorReply();
}

TEST_F(AmmoPanelAsRaidGunner, RealShellsAreBoughtCountedFiredAndTakenOnce) {
    BusRecorder bus{BusEvent::kSeaRoundPlayed, BusEvent::kSeaBattleOver};
    enterAsNewPlayer("raid-ammo@example.org", "secret-pass-61", "Бомбардир");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();
    const auto grapeCount = [user] { return user->getBag().countByTemplate(dc::kSeaGrapeShotItemTpl, "bag"); };

    // "Купить снаряды" (the top panel's module call): the two shells of the store.
    gui()->openModule("ammoPanel", EventParams());
    ASSERT_TRUE(stepsUntil([&] { return panelOpen() && panel()->getSelectedAmmo() != -1; }));
    auto p = panel();
    EXPECT_EQ(p->getMode(), GUIAmmoPanelMode::Buy);
    EXPECT_EQ(p->getTitleLabel()->getText(), "ПОКУПКА СНАРЯДА");
    ASSERT_EQ(p->getPad()->getCells()->getChildren().size(), 2u);
    EXPECT_EQ(p->getSelectedAmmo(), dc::kSeaRecommendedAmmoId);
    EXPECT_EQ(p->getPad()->getDescriptionView()->getText().rfind("Цена: {money 15}", 0), 0u)
        << p->getPad()->getDescriptionView()->getText();
    for (int i = 0; i < 20; ++i) step();  // the window has faded in
    shoot("buy");
    ASSERT_TRUE(p->getBuyButton()->isInteractive());
    click(centreOf(*p->getBuyButton()));
    auto card = gui()->getItemInfo();
    ASSERT_TRUE(stepsUntil([&] { return card && card->isOpen(); }));
    ASSERT_EQ(card->getState(), GUIItemInfoState::Buy);
    card->getCountPicker()->setCount(3);
    const int money = user->getMoney();
    card->onWidgetEvent(card.get(), -83, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(server.waitForLine("cmd processStore")) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return grapeCount() == 3; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return user->getMoney() == money - 3 * 15; })) << user->getMoney();
    card->close();
    p->close();

    // The raid: the battle counts the three; the pad shows them.
    clickLinkButton(dc::seaRaidLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(server.waitForLine("seaFight ")) << testing::PrintToString(commands());
    waitForTheScene();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(model()->isTrueAmmo());
    // The recommended target once the targets take orders; the panel it opens fires. A round of
    // the quick clock may close the panel before the click: the next round's target is taken.
    for (int attempt = 0; attempt < 3 && commandsWith(" ammo 2").empty(); ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        // A panel the last try left open (its click came before the buttons took it) goes first.
        if (panelOpen()) {
            panel()->close();
            ASSERT_TRUE(stepsUntil([&] { return !panelOpen(); }));
        }
        ASSERT_TRUE(stepsUntil([&] {
            const int part = model()->getRecommendedPart();
            const auto target = part > 0 ? scene()->getTarget(part) : nullptr;
            return target && target->isActive() && !panelOpen();
        })) << testing::PrintToString(server.lines());
        click(at(scene()->getTarget(model()->getRecommendedPart())->getSelectable()));
        if (!stepsUntil([&] { return panelOpen() && panel()->getSelectedAmmo() != -1; })) continue;
        p = panel();
        ASSERT_TRUE(p->getBuyButton()) << "real shells";
        auto cell = p->getPad()->findCell(dc::kSeaRecommendedAmmoId);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->getCountLabel()->getText(), "3");
        EXPECT_TRUE(cell->isEnabled());
        ASSERT_TRUE(p->getActionButton()->isInteractive());
        if (attempt == 0) shoot("raid_panel");
        click(centreOf(*p->getActionButton()));
        stepsUntil([&] { return !commandsWith(" ammo 2").empty() || !panelOpen(); });
        for (int i = 0; i < 5; ++i) step();
    }
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith(" ammo 2").empty(); })) << testing::PrintToString(commands());

    // After the shot's round the bag shows 2 (a round that closed before the shot reached the
    // double leaves 3 until the next); after the battle the double takes the one spent shell, and
    // the bag still holds 2.
    EXPECT_TRUE(stepsUntil([&] { return grapeCount() == 2; })) << grapeCount();
    ASSERT_TRUE(stepsUntil([&] { return bus.count(BusEvent::kSeaBattleOver) >= 1; }, std::chrono::seconds(90)));
    ASSERT_TRUE(server.waitForLine("spent shells 2=1 left the bag", 0, std::chrono::seconds(60)))
        << testing::PrintToString(server.lines());
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(grapeCount(), 2) << "the shells were not taken twice "
                               << testing::PrintToString(serverLines("seaFight "));
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace ammo_panel_e2e
}  // namespace qm::test
