// The opponent's portrait panel: it opens on the own fighter's opponent and follows it, shortens
// its health, hides an empty mana bar, hides the level badge of bots that ask so, clears on every
// close, and asks a player opponent's public data on a click in a fight.

#include <gtest/gtest.h>

#include <string>

#include "gui/GUILabel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "tests/support/world/FightSeam.h"

namespace qm::test {
namespace {

// Drives the opponent panel with fight events and direct showOpponent calls, then reads back its
// labels, bars, avatar and listeners. Before each test the own fighter 5 is placed in a running
// fight; addOpponent then links an opponent to it, but the panel shows that opponent only after an
// event or a showOpponent call. The tests reuse the fighter id 8, so the panel has to reread a
// fighter it already knows. Bot templates are kept in the World singleton and are emptied after
// each test.
class OppPanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        panel = gui->getOppPanel();
        ASSERT_TRUE(panel);
        own = seam.addMyFighter(5, 1);
        seam.setInProgress(true);
    }
    void TearDown() override {
        World::getInstance()->setBotTpls({});
        // Dropped before the base teardown, so that this reference does not keep the panel alive
        // through it.
        panel.reset();
        HudTest::TearDown();
    }
    /// An opponent of the own fighter with its health and mana.
    std::shared_ptr<FightUserVO> addOpponent(int persId, int hp, int maxHp, int mp, int maxMp) {
        auto fighter = seam.addFighter(persId, hp, maxHp, mp, maxMp);
        // Links the two fighters without posting anything, so the caller must still post an event
        // or call showOpponent.
        FightSeam::setOpponent(own, persId);
        return fighter;
    }
    std::string hpText() const { return panel->getHpLabel()->getText(); }

    FightSeam seam;
    std::shared_ptr<FightUserVO> own;
    std::shared_ptr<GUIOppPanel> panel;
};

TEST_F(OppPanelTest, TheOwnFightersOpponentOpensThePanelAndOthersAreIgnored) {
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->getName(), "opp_panel");
    auto stranger = seam.addFighter(7, 10, 10, 0, 0);
    auto opponent = addOpponent(8, 1530, 25300, 0, 0);
    opponent->setNick("Гром");
    // Gives the stranger a real opponent, so the event for 7 is ignored because of whose it is and
    // not because there is nobody to show.
    FightSeam::setOpponent(stranger, 5);

    FightSeam::post(BusEvent::kFightOpponentSet, {{"persId", 7}});
    EXPECT_FALSE(panel->isOpen()) << "another fighter's opponent";
    // The persId names the fighter whose opponent was set, so 5 opens the panel on 8. Here it
    // travels inside the amf object, while the event above carries it at the top level.
    FightSeam::post(BusEvent::kFightOpponentSet, {{"amf", object({{"persId", 5}})}});
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->getTargetId(), 8);
    EXPECT_EQ(panel->getNameLabel()->getText(), "Гром");
    EXPECT_EQ(hpText(), "1.5k/25k");
    // 100 * 1530 / 25300 is about 6.05, and the gauge holds the whole percent 6.
    EXPECT_EQ(panel->getHpGauge()->value, 6.f);
    EXPECT_EQ(boost::any_cast<std::string>(panel->getAvatar()->getAltParams().at("type")), "fightUser");
    EXPECT_EQ(boost::any_cast<int>(panel->getAvatar()->getAltParams().at("persId")), 8);
    EXPECT_EQ(panel->getEffects()->getFrame(), gui->getTopPanel()->getFightBuffFrame(false));

    // The bound fighter's changes refresh it; a dead one reads 0 with the maximum kept.
    opponent->setDead(true);
    // Only the dead flag was set, no new health, so the 0 in the text comes from that flag.
    opponent->notifyChanged();
    EXPECT_EQ(hpText(), "0/25k");
    EXPECT_EQ(panel->getHpGauge()->value, 0.f);
}

TEST_F(OppPanelTest, ManaWithoutMaximumHidesItsLabelAndANegativeValueReadsZero) {
    struct Case {
        int mp, maxMp;
        bool labelShown;
        const char* text;
        int percent;
    };
    // With a maximum of 0 the value 30 is dropped too, giving 0/0 and 0 percent without a division
    // by zero. The -5 is raised to 0, and 50 of 200 gives 25 percent.
    const Case cases[] = {
        {30, 0, false, "0/0", 0}, {-5, 200, true, "0/200", 0}, {50, 200, true, "50/200", 25}};
    for (const Case& c : cases) {
        auto opponent = addOpponent(8, 10, 10, c.mp, c.maxMp);
        panel->showOpponent();
        EXPECT_EQ(panel->getManaLabel()->isVisible(), c.labelShown) << c.mp << "/" << c.maxMp;
        EXPECT_EQ(panel->getManaLabel()->getText(), c.text);
        EXPECT_EQ(panel->getManaBar()->getPercent(), c.percent);
    }
}

TEST_F(OppPanelTest, ABotWhoseTemplateHidesTheFightLevelShowsNoLevelBadge) {
    AmfLongMap<BotTpl> bots;
    bots[31].m_fields[0] = 31;
    bots[31].m_fields[1] = std::string("Болотный тролль");
    bots[31].m_fields[3] = true;
    bots[31].m_fields[12] = std::string("static/data/gui/avatar/male_kind1_2.png");
    // The copy differs only in its id and in field 3, so that flag alone explains the different
    // badge.
    bots[32] = bots[31];
    bots[32].m_fields[0] = 32;
    bots[32].m_fields[3] = false;
    World::getInstance()->setBotTpls(std::move(bots));
    auto bot = addOpponent(8, 10, 10, 0, 0);
    bot->setBot(true);
    bot->setLevel(17);
    // The bot's level stays 17 throughout: template 31 turns it into 0 and template 32 lets it
    // through.
    for (const auto& [tpl, level] : {std::pair{31, 0}, std::pair{32, 17}}) {
        bot->setBotTplId(tpl);
        panel->showOpponent();
        EXPECT_EQ(panel->getAvatar()->getLevel(), level) << tpl;
        EXPECT_EQ(panel->getTargetNick(), "Болотный тролль") << "an empty nick takes the template's title";
        EXPECT_EQ(panel->getAvatar()->getImagePath(), "static/data/gui/avatar/male_kind1_2.png");
    }
}

TEST_F(OppPanelTest, ClosingClearsAndReopeningOnTheSameFighterRebuildsTheAvatar) {
    auto opponent = addOpponent(8, 10, 20, 0, 0);
    opponent->setNick("Гром");
    opponent->setOutward(object({{"hairColor", 0x5D5D5D}}));
    panel->showOpponent();
    ASSERT_TRUE(panel->getAvatar()->isLooksMode());
    panel->hide();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->getTargetId(), 0);
    EXPECT_EQ(panel->getTargetNick(), "");
    EXPECT_FALSE(panel->getAvatar()->isLooksMode());
    // The listener is registered under the panel's address; left in place, the fighter's changes
    // would still reach a closed panel.
    EXPECT_FALSE(opponent->hasListener(BusEvent::kFighterChanged, panel.get()));
    panel->showOpponent();
    EXPECT_TRUE(panel->getAvatar()->isLooksMode());
    EXPECT_EQ(panel->getTargetId(), 8);

    // The pairs changing closes it; the fight's end too.
    FightSeam::post(BusEvent::kFightPairsChanged);
    EXPECT_FALSE(panel->isOpen());
    // The own fighter still has 8 as its opponent, so its info event is enough to reopen the
    // panel.
    FightSeam::post(BusEvent::kFightOwnFighterInfo);
    EXPECT_TRUE(panel->isOpen());
    FightSeam::post(BusEvent::kFightFinished);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(OppPanelTest, AClickAsksAPlayerOpponentsPublicDataOnlyInAFight) {
    auto opponent = addOpponent(8, 10, 20, 0, 0);
    opponent->setNick("Гром");
    panel->showOpponent();
    auto click = [this] { panel->onWidgetEvent(panel.get(), 0, GUIWidget::kUiClicked, UiEventPoint()); };
    // Counts over everything sent since the test began, so the final 1 means that only the last
    // click made a request.
    auto requests = [this] {
        int count = 0;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == "getUserFullPubData") {
                EXPECT_EQ(command.get("nick").toString(), "Гром");
                ++count;
            }
        return count;
    };
    click();
    EXPECT_EQ(requests(), 0) << "the main screen is not in a fight";
    // The fight is already in progress in the seam; the click depends on the main screen's own
    // state as well.
    gui->setState(MainGUI::kStateFight);
    // A template id other than 0 is enough to count as a bot here, as setBot is not called.
    opponent->setBotTplId(31);
    click();
    EXPECT_EQ(requests(), 0) << "a bot";
    opponent->setBotTplId(0);
    click();
    EXPECT_EQ(requests(), 1);
}

}  // namespace
}  // namespace qm::test
