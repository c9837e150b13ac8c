// A sea battle against the development server, entered by a walk from the start location: the
// state arrives and the scene is built; the crew's orders (a shield as defender, a repair as
// engineer, a turn as captain) go to the double and come back into the model and the scene;
// every round is played back with the client's hull points and holes equal to the double's; after
// the fourth round the battle ends and the player stands in the start location again.

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/notifications/InfoKinds.h"
#include "modules/professions/AwardsFrame.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace sea_fight_e2e {
namespace {

namespace dc = devcontent;

/// The model's holes as the double logs them: "1:5=1,6=2;2:8=1", "-" for none.
std::string holesText() {
    std::string text;
    for (const auto& [team, holes] : SeaFightModel::getInstance()->getHoles()) {
        std::string entries;
        for (const auto& [hole, state] : holes)
            entries += (entries.empty() ? "" : ",") + std::to_string(hole) + "=" + std::to_string(state);
        if (entries.empty()) continue;
        text += (text.empty() ? "" : ";") + std::to_string(team) + ":" + entries;
    }
    return text.empty() ? "-" : text;
}

/// The model's hull points and holes each time a round's playback ends (97, and 98 for the last),
/// and when the battle's state built the scene (the quick clock's first round may have been
/// played by the time a case looks).
struct RoundSnapshots : EventListener {
    RoundSnapshots() {
        for (int id : {BusEvent::kSeaRoundPlayed, BusEvent::kSeaBattleOver, BusEvent::kSeaSceneReady})
            Model::getInstance()->addListener(id, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams&) override {
        const SeaFightModel* m = SeaFightModel::getInstance();
        const std::string now = "hp " + std::to_string(m->getOwnShipHp()) + ":" + std::to_string(m->getEnemyShipHp()) +
                                " holes " + holesText();
        if (id == BusEvent::kSeaSceneReady) {
            if (atScene.empty()) atScene = now;
        } else {
            taken.push_back(now);
        }
    }
    std::vector<std::string> taken;
    std::string atScene;
};

class SeaFightEndToEnd : public EndToEndOnLocation {
protected:
    explicit SeaFightEndToEnd(const char* role) : EndToEndOnLocation("seafight", std::string("seafight_") + role + "_"), m_role(role) {}

    std::vector<std::string> extraServerArguments() const override { return {"--sea_role=" + m_role}; }
    // The battle on the quick clock (rounds of 1.5 s): the cases wait on the crew's controls, not
    // on a round.
    int clockScale() const override { return 10; }
    // And played back quickly: the cases wait for a round's playback to end, not on its length.
    int playbackScale() const override { return 4; }
    void SetUp() override {
        EndToEndOnLocation::SetUp();
        SeaFightMediator::getInstance()->setNoticeSink([this](const core::Amf& n) {
            if (n.hasKey("picture")) pictures.push_back(n.get("picture").toString());
        });
    }
    void TearDown() override {
        SeaFightMediator::getInstance()->setNoticeSink(nullptr);
        SeaFightModel::getInstance()->reset();
        EndToEndOnLocation::TearDown();
    }

    SeaFightModel* model() const { return SeaFightModel::getInstance(); }
    std::shared_ptr<AreaSeaFight> scene() const { return area()->getSeaFight(); }
    cocos2d::CCPoint at(const std::shared_ptr<SelectableObject>& selectable) const {
        return scene()->nodeToWorld(selectable->getCentre());
    }

    /// A new player walks from the start location to "Морской бой" and waits for the battle's
    /// scene.
    void walkIntoTheBattle(const std::string& email, const std::string& nick) {
        enterAsNewPlayer(email, "secret-pass-61", nick);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
        clickLinkButton(dc::seaBattleLinkId(dc::kAreaCount));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.waitForLine("seaFight ")) << testing::PrintToString(commands()) << " button at "
                                                      << buttonOf(dc::seaBattleLinkId(dc::kAreaCount)).x << ","
                                                      << buttonOf(dc::seaBattleLinkId(dc::kAreaCount)).y;
        ASSERT_TRUE(stepsUntil([&] { return drawn(dc::kSeaBattleAreaId); }));
        ASSERT_TRUE(stepsUntil([&] { return model()->isSceneReady() && scene()->isReady(); }))
            << testing::PrintToString(server.lines());
        area()->setZoom(area()->getZoomMin());
        for (int i = 0; i < 10; ++i) step();
    }
    /// The double's lines of the battle holding the text.
    std::vector<std::string> battleLines(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& line : serverLines("seaFight "))
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }

    /// The client's command log lines of the battle, for a failure's message.
    static std::string trace(const BusRecorder& bus) {
        std::string out;
        for (const auto& record : bus.records(">> "))
            if (record->getSource()->find("seaFight") != std::string::npos ||
                record->getSource()->find("bg") != std::string::npos)
                out += *record->getSource() + "\n";
        return out;
    }
    /// The notices' pictures but the round banners, which a round's end may add at any time.
    std::vector<std::string> picturesButRoundBanners() const {
        std::vector<std::string> shown;
        for (const std::string& picture : pictures)
            if (picture != "round") shown.push_back(picture);
        return shown;
    }

    std::string m_role;
    std::vector<std::string> pictures;
};

class SeaFightAsDefender : public SeaFightEndToEnd {
protected:
    SeaFightAsDefender() : SeaFightEndToEnd("defender") {}
};
class SeaFightAsEngineer : public SeaFightEndToEnd {
protected:
    SeaFightAsEngineer() : SeaFightEndToEnd("engineer") {}
};
class SeaFightAsCaptain : public SeaFightEndToEnd {
protected:
    SeaFightAsCaptain() : SeaFightEndToEnd("captain") {}
};
class SeaFightAsGunner : public SeaFightEndToEnd {
protected:
    SeaFightAsGunner() : SeaFightEndToEnd("gunner") {}
    // Rounds of almost 4 s: a click and its picker fall in one round.
    int clockScale() const override { return 4; }
    MainScreen::WindowCallRecorder callRecorder;
};

/// A widget's box in window coordinates: left, bottom, right, top.
struct WorldBox {
    float left, bottom, right, top;
};
WorldBox worldBox(const GUIWidget& widget) {
    const cocos2d::CCPoint a = const_cast<GUIWidget&>(widget).nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = const_cast<GUIWidget&>(widget).nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
/// The words of a text, one blank between them.
std::string words(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TEST_F(SeaFightAsDefender, ABattleIsPlayedRoundByRoundToItsEndWithTheDoublesNumbers) {
    BusRecorder bus{BusEvent::kSeaBattleStarted, BusEvent::kSeaSceneReady, BusEvent::kSeaBattleOver,
                    BusEvent::kLogRecord, BusEvent::kRequestError, BusEvent::kSeaShieldClicked};
    RoundSnapshots rounds;
    // 1. The walk starts the battle; the state arrives and the scene is built.
    walkIntoTheBattle("defender@example.org", "Юнкер");
    if (HasFatalFailure()) return;
    EXPECT_GE(bus.count(BusEvent::kSeaBattleStarted), 1u);
    EXPECT_EQ(bus.count(BusEvent::kSeaSceneReady), 1u);
    EXPECT_EQ(model()->getTeam(), 1);
    EXPECT_TRUE(model()->isDefender());
    const std::string full = std::to_string(dc::kSeaShipMaxHp);
    EXPECT_EQ(rounds.atScene, "hp " + full + ":" + full + " holes -");

    // 2. Once the shield buttons take orders, the one of the part the enemy's first gun aims at
    // this round: the double takes the order, the reply raises the shield. A round's start
    // between the press and the release sets the buttons back, and the click orders nothing: it
    // is tried again on the next round's button.
    std::shared_ptr<ButtonSeaFightObject> button;
    int round = 0, part = 0;
    for (int attempt = 0; attempt < 3 && bus.count(BusEvent::kSeaShieldClicked) == 0; ++attempt) {
        ASSERT_TRUE(stepsUntil([&] {
            round = model()->getRound();
            part = dc::seaEnemyPart(round, 1);
            button = scene()->getShieldButton(part);
            return button && button->isActive();
        })) << testing::PrintToString(server.lines());
        click(at(button->getSelectable()));
    }
    ASSERT_EQ(bus.count(BusEvent::kSeaShieldClicked), 1u) << trace(bus);
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("seaFightSetShield").empty(); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !model()->getShieldParts().empty(); }));
    EXPECT_EQ(model()->getShieldParts(), (std::vector<int>{part}));
    EXPECT_TRUE(scene()->getPlayerShield(part)->isOn());
    EXPECT_FALSE(button->isActive());
    // The reply raises the defence banner.
    EXPECT_EQ(picturesButRoundBanners(), (std::vector<std::string>{"defence"}));
    const std::string order = "round " + std::to_string(round) + " shield part " + std::to_string(part);
    EXPECT_EQ(commandsWith("seaFightSetShield").size(), 1u);
    EXPECT_EQ(commandsWith(order).size(), 1u) << testing::PrintToString(commandsWith("seaFightSetShield"));

    // 3. Every round's playback ends with the double's hull points and holes.
    for (std::size_t r = 1; r <= static_cast<std::size_t>(dc::kSeaRoundCount); ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        ASSERT_TRUE(stepsUntil([&] { return rounds.taken.size() >= r; })) << testing::PrintToString(server.lines());
        const std::vector<std::string> logged = battleLines(" round " + std::to_string(r) + " hp ");
        ASSERT_EQ(logged.size(), 1u);
        const std::string expected = logged[0].substr(logged[0].find("hp "));
        EXPECT_EQ(rounds.taken[r - 1], expected) << trace(bus);
    }
    // The enemy's first gun, aimed at the shielded part in that round, was stopped by the shield.
    EXPECT_EQ(battleLines("round " + std::to_string(round) + " fire team 2 gun 1 part " + std::to_string(part) +
                          " shield")
                  .size(),
              1u)
        << testing::PrintToString(battleLines(" fire team 2 "));
    // One client playback step per fire of the double, in its order.
    EXPECT_EQ(bus.records(">> GAME: seaFightFire").size(), battleLines(" fire team ").size());

    // 4. The last round ends the battle; the battleground's end follows; the player is back.
    EXPECT_EQ(bus.count(BusEvent::kSeaBattleOver), 1u);
    EXPECT_EQ(model()->getFourth(), 1);
    ASSERT_TRUE(stepsUntil([&] { return !bus.records(">> EVENT: bgFinish").empty(); }));
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); })) << testing::PrintToString(server.lines());
    EXPECT_FALSE(scene()->isVisible());
    // Every panel of the battle closed with it.
    for (const char* name : {"GUISeaFightWidgets", "GUISeaFightStatus", "ammoPanel"}) {
        auto panel = gui()->findChildByName(name, true, false);
        EXPECT_TRUE(!panel || !panel->isOpen()) << name;
    }
    // The results name the side the double says won.
    const std::vector<std::string> finish = battleLines(" bgFinish winner ");
    ASSERT_EQ(finish.size(), 1u);
    const bool won = finish[0].substr(finish[0].rfind(' ') + 1) == "1";
    auto results = std::dynamic_pointer_cast<GUIProcessResults>(gui()->findChildByName("processResultWindow", true, false));
    ASSERT_TRUE(stepsUntil([&] { return results && results->isOpen(); }));
    EXPECT_EQ(results->getShownType(), "bg");
    EXPECT_NE(results->getCaptionPath().find(won ? "gui/youWinText.png" : "gui/youLoseText.png"), std::string::npos)
        << results->getCaptionPath() << " " << finish[0];
    EXPECT_EQ(results->getPicturePath(), won ? dc::kSeaWinnerResultIcon : dc::kSeaDefeatResultIcon);
    // The window lists the award the double's facts give for the battle's end.
    const dc::SeaAwardFacts* award = dc::seaAwardFacts(dc::kSeaPracticeTplId, won);
    ASSERT_TRUE(award);
    ASSERT_TRUE(results->getAwards());
    const bool pays = award->money > 0 || award->exp > 0 || award->itemCount > 0;
    EXPECT_EQ(results->getAwards()->getHeading(), pays ? "Вы получили" : "Вы ничего не получили");
    if (award->itemCount > 0)
        EXPECT_EQ(user()->getBag().countByTemplate(award->itemTplId, "bag"), award->itemCount);
    for (int i = 0; i < 20; ++i) step();
    {
        // Every award row and the heading lie inside the window's plate, as the window stands
        // once its header has set its width.
        auto awards = results->getAwards();
        const float windowLeft = results->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).x;
        const float windowRight = results->nodeToWorld(cocos2d::CCPoint(static_cast<float>(results->getWidth()), 0.f)).x;
        ASSERT_GT(awards->getChildCount(), pays ? 1 : 0);
        for (int i = 0; i < awards->getChildCount(); ++i) {
            auto row = awards->getChildAt(i);
            if (!row || !row->isVisible()) continue;
            SCOPED_TRACE(i);
            const float left = row->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).x;
            const float right = row->nodeToWorld(cocos2d::CCPoint(static_cast<float>(row->getWidth()), 0.f)).x;
            EXPECT_GE(left, windowLeft) << "a row starts left of the window";
            EXPECT_LE(right, windowRight) << "a row runs out of the window";
            EXPECT_LE(row->getWidth(), results->getInnerWidth());
        }
    }
    shoot("results");
    EXPECT_EQ(bus.count(BusEvent::kRequestError), 0u);
    expectNoAlertAndNoErrorReply();
}

TEST_F(SeaFightAsEngineer, AClickOnAnOpenHoleRepairsIt) {
    walkIntoTheBattle("engineer@example.org", "Плотник Второй");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(model()->isEngineer());
    // The first round opens holes in the player's ship: the first one the scene can click.
    int hole = 0;
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& [index, state] : model()->getHoles()[1]) {
            const auto object = scene()->getPlayerHole(index);
            if (state >= 1 && state <= 3 && object && object->getSelectable() && object->isActive()) {
                hole = index;
                break;
            }
        }
        return hole != 0;
    })) << testing::PrintToString(server.lines());
    auto object = scene()->getPlayerHole(hole);
    for (int i = 0; i < 5; ++i) step();
    click(at(object->getSelectable()));
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("seaFightRepair").empty(); }))
        << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return model()->getHoles()[1][hole] == 0; }));
    EXPECT_EQ(object->getState(), "damp");
    EXPECT_EQ(commandsWith("repair hole " + std::to_string(hole)).size(), 1u);
    expectNoAlertAndNoErrorReply();
}

// The duty notice's lines are laid out whole inside its plate, left of its close button; a click
// on a target's blinking mark, before any shell is chosen, opens the shell picker for that target.
TEST_F(SeaFightAsGunner, TheDutyNoticeFitsItsPlateAndAClickOnATargetMarkOpensTheShellPicker) {
    enterAsNewPlayer("gunner@example.org", "secret-pass-61", "Пушкарь Второй");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    clickLinkButton(dc::seaBattleLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    std::shared_ptr<Modules::Notifications::Quests::ItemFrame> notice;
    ASSERT_TRUE(stepsUntil([&] {
        if (auto list = gui()->getNotifications())
            for (const auto& child : list->getChildren())
                if (auto n = std::dynamic_pointer_cast<Modules::Notifications::Quests::ItemFrame>(child))
                    if (n->getDescription().find("Вы канонир") != std::string::npos && n->isVisible()) notice = n;
        return notice != nullptr;
    })) << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) step();
    {
        SCOPED_TRACE("the duty notice");
        ASSERT_GE(notice->getTextColumn()->getChildCount(), 1);
        auto text = std::dynamic_pointer_cast<GUICustomRichTextView>(notice->getTextColumn()->getChildAt(0));
        ASSERT_TRUE(text);
        EXPECT_NE(text->getText().find("нажмите «Использовать»"), std::string::npos) << "says what to click";
        const std::vector<GUICustomRichTextView::DrawnLine> lines = text->getDrawnLines();
        ASSERT_GE(lines.size(), 2u) << "a long duty wraps";
        std::string shown;
        for (const auto& line : lines) shown += (shown.empty() ? "" : " ") + line.text;
        EXPECT_EQ(shown, words(text->getText())) << "every word laid out";
        const WorldBox plate = worldBox(*notice);
        const WorldBox close = worldBox(*notice->getCloseButton());
        auto content = text->getContent();
        for (const auto& line : lines) {
            const float left = content->nodeToWorld(cocos2d::CCPoint(static_cast<float>(line.left), 0.f)).x;
            const float right = content->nodeToWorld(cocos2d::CCPoint(static_cast<float>(line.right), 0.f)).x;
            EXPECT_GE(left, plate.left) << line.text;
            EXPECT_LT(right, close.left) << line.text << ": under the close button";
            EXPECT_LE(right, plate.right) << line.text;
        }
        const WorldBox box = worldBox(*text);
        EXPECT_GE(box.bottom, plate.bottom) << "the lines stay inside the plate";
        EXPECT_LE(box.top, plate.top);
    }

    ASSERT_TRUE(stepsUntil([&] { return model()->isSceneReady() && scene()->isReady(); }))
        << testing::PrintToString(server.lines());
    // The scene at the zoom a player meets it with, not zoomed out.
    const std::shared_ptr<ButtonSeaFightObject> target = shownSeaTarget();
    ASSERT_TRUE(target) << testing::PrintToString(server.lines());
    for (int i = 0; i < 5; ++i) step();
    auto panel = std::dynamic_pointer_cast<GUIAmmoPanel>(gui()->findChildByName("ammoPanel", true, false));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isOpen());
    callRecorder.attach();
    const int round = model()->getRound();
    // The mark's picture where it is drawn now: the arrow under it bobs above the pointer's box.
    const std::shared_ptr<GUISprite> picture = target->getIcon()->getIcon();
    ASSERT_TRUE(picture);
    const cocos2d::CCSize size = picture->getContentSize();
    ASSERT_GT(size.width, 0.f);
    const cocos2d::CCPoint drawn = picture->nodeToWorld(cocos2d::CCPoint(size.width / 2, size.height * 0.75f));
    click(drawn);
    // The picker in fire mode for that part (a round's start closes it again).
    const std::string opened = std::to_string(target->getId()) + "," + std::to_string(static_cast<int>(GUIAmmoPanelMode::Fire));
    const auto pickerCalls = [&] {
        int n = 0;
        for (const auto& call : callRecorder.calls())
            if (call.cls == "GUIAmmoPanel" && call.op == "setMode" && call.args == opened) ++n;
        return n;
    };
    ASSERT_TRUE(stepsUntil([&] { return pickerCalls() > 0; }))
        << "a click on the mark of target " << target->getId() << " opened no shell picker";
    EXPECT_EQ(pickerCalls(), 1);
    EXPECT_TRUE(panel->isOpen() || model()->getRound() != round);
    EXPECT_TRUE(commandsWith("seaFightSetFire").empty()) << "nothing is fired before a shell is used";
    callRecorder.detach();
    expectNoAlertAndNoErrorReply();
}

TEST_F(SeaFightAsCaptain, ATurnGoesToTheDoubleAndDisablesTheTurnControl) {
    walkIntoTheBattle("captain@example.org", "Капитан Второй");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(model()->isCaptain());
    EventParams way;
    way["way"] = 1;
    Model::getInstance()->post(BusEvent::kSeaTurnClicked, way);
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("seaFightSetTurn").empty(); }))
        << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return model()->getTurnWay() == 1; }));
    const auto& wheel = scene()->getWheelButton();
    EXPECT_TRUE(!wheel || !wheel->isActive());
    // The reply raises the turn banner.
    EXPECT_EQ(picturesButRoundBanners(), (std::vector<std::string>{"left"}));
    EXPECT_EQ(commandsWith("turn 1").size(), 1u);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace sea_fight_e2e
}  // namespace qm::test
