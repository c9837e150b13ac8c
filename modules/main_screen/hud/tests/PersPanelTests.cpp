// The player's portrait panel on the world screen: health from the user outside fights, the
// events that refresh it (and those a fight holds back), the faction disc, the invisible
// player's picture and the dragon bar's coming and going; in fights the own fighter's health,
// mount and effects; the dragon's health; the quest pointer beside the avatar or the dragon bar.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "protocol/events/EventFactory.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "tests/support/world/FightSeam.h"

namespace qm::test {
namespace {

// Checks where the player's portrait panel takes its values from: the user record outside fights,
// the bound own fighter, its mount and its summoned dragon inside them. A test changes the data,
// triggers a refresh by an event or a direct call, and reads captions, ids and child widgets.
// Events posted through Model are queued and need flush before they are checked, while those
// posted through FightSeam are checked without it. Where health is computed from times,
// update(0.f) brings it to the bar without advancing the clock. Bot templates and enums belong to
// the World singleton and are emptied after each test.
class PersPanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        panel = gui->getPersPanel();
        ASSERT_TRUE(panel);
    }
    void TearDown() override {
        World* world = World::getInstance();
        world->setBotTpls({});
        world->setEnum({});
        panel.reset();
        HudTest::TearDown();
    }
    // Gives the user a new maximum and full health together, because health is worked out from the
    // two times: with both in the past, a maximum of 1200 reads 1200/1200. Only the record
    // changes, so the test must still trigger a refresh.
    static void setMaxHp(int maxHp) {
        data().m_skills["maxHp"] = maxHp;
        data().m_hpT0 = -2.;
        data().m_hpT1 = -1.;  // long regenerated: the user is at full health
    }
    std::string caption() const { return panel->getHpBar()->getLabel()->getText(); }

    std::shared_ptr<GUIPersPanel> panel;
};

TEST_F(PersPanelTest, OutsideAFightTheUsersHealthIsShownAndAFightHoldsUserInfoBack) {
    setMaxHp(1200);
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    panel->update(0.f);
    EXPECT_EQ(caption(), "1200/1200");
    EXPECT_EQ(panel->getHpBar()->getPercent(), 100);

    FightModel::getInstance()->setActive(true);
    // The record now says 1000, so a caption still at 1200 shows that neither the held-back event
    // nor update reads the user during a fight.
    setMaxHp(1000);
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    panel->update(0.f);
    EXPECT_EQ(caption(), "1200/1200");  // unchanged during the fight

    FightModel::getInstance()->setActive(false);
    // No new user info arrives here: the finish itself makes the panel catch up with the 1000 it
    // skipped. The active flag is lowered first, so the panel is already out of the fight when it
    // refreshes.
    FightModel::getInstance()->dispatch(BusEvent::kFightFinished, {});
    panel->update(0.f);
    EXPECT_EQ(caption(), "1000/1000");
    EXPECT_EQ(panel->getMaxHp(), 1000);
}

TEST_F(PersPanelTest, HostileHealthTimesOfAUserInfoShowHealthInRangeAndThePanelDraws) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        core::Amf t0, t1;
    };
    // Each pair breaks the share of elapsed time in its own way. The huge span is 3.4e308, beyond
    // the largest double, and overflows to infinity; NaN makes ordered comparisons false, so it
    // can slip through a clamp; the reversed pair gives a negative span.
    const Case cases[] = {
        {"huge span", core::Amf(-1.7e308), core::Amf(1.7e308)},
        {"infinite span", core::Amf(-kInf), core::Amf(kInf)},
        {"not numbers", core::Amf(std::numeric_limits<double>::quiet_NaN()), core::Amf(1.0)},
        {"reversed", core::Amf(1e12), core::Amf(-1e12)},
    };
    // Sets the server time that health is measured against; 1.7e9 lies between the two ends of the
    // huge span.
    CommandSender::getInstance()->onResponse(object({{"time", 1.7e9}}));
    for (const Case& c : cases) {
        CommandSender::postServerEvent(
            createServerEvent(object({{"evt", "userInfo"},
                                      {"hpT0", c.t0},
                                      {"hpT1", c.t1},
                                      {"skills", object({{"maxHp", 100}, {"maxAgil", kInf}})}})),
            std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        flush();
        panel->update(0.f);
        const int percent = panel->getHpBar()->getPercent();
        // Only the range is checked, since such times have no single correct health.
        EXPECT_GE(percent, 0) << c.what;
        EXPECT_LE(percent, 100) << c.what;
        EXPECT_GE(user()->getHp(), 0) << c.what;
        EXPECT_LE(user()->getHp(), 100) << c.what;
        render(*panel, panel->getWidth(), panel->getHeight());
    }
}

TEST_F(PersPanelTest, TheDiscIsRedForSadarAndBlueOtherwise) {
    AmfMap<AmfMap<int>> enums;
    // Only sadar gets an entry, so kinds 0 and 1 are both unknown to the enum and both take the
    // blue.
    enums["kind"]["sadar"] = 2;
    World::getInstance()->setEnum(std::move(enums));
    const std::pair<int, cocos2d::ccColor3B> cases[] = {
        {0, {56, 93, 131}}, {1, {56, 93, 131}}, {2, {164, 0, 1}}};
    for (const auto& [kind, colour] : cases) {
        data().m_kind = kind;
        panel->refreshFromUser();
        EXPECT_EQ(rgb(panel->getDisc()->color), rgb(colour)) << kind;
        // The disc is a gauge as well, and it stays full at 100 whatever the kind.
        EXPECT_EQ(panel->getDisc()->value, 100.f);
    }
}

TEST_F(PersPanelTest, AnInvisiblePlayerShowsTheConfiguredBotPicture) {
    AmfLongMap<BotTpl> bots;
    bots[77].m_fields[0] = 77;
    bots[77].m_fields[12] = std::string("static/data/gui/avatar/male_kind1_4.png");
    bots[78].m_fields[0] = 78;
    bots[78].m_fields[12] = std::string("static/data/gui/avatar/female_kind2_1.png");
    World::getInstance()->setBotTpls(std::move(bots));
    Settings settings;
    settings.m_fields.setInt(10, 77);  // "invisBotTplId"
    World::getInstance()->setSettings(std::move(settings));
    // The user's own template has a different picture from the configured one, so the image path
    // tells which id was used: 77 while invisible, 78 once visible again.
    data().m_botTplId = 78;

    data().m_invis = true;
    panel->refreshFromUser();
    EXPECT_EQ(panel->getAvatar()->getImagePath(), "static/data/gui/avatar/male_kind1_4.png");
    EXPECT_FALSE(panel->getAvatar()->isLooksMode());
    data().m_invis = false;
    panel->refreshFromUser();
    EXPECT_EQ(panel->getAvatar()->getImagePath(), "static/data/gui/avatar/female_kind2_1.png");
}

TEST_F(PersPanelTest, TheDragonBarComesWithTheDragonDataAndGoesWithAUserInfoWithoutDragon) {
    EXPECT_FALSE(panel->getDragonPanel());
    // No dragon data is filled in, so the event alone brings the bar. The user info that follows
    // finds no dragon and removes it.
    Model::getInstance()->post(BusEvent::kDragonChanged, {});
    flush();
    ASSERT_TRUE(panel->getDragonPanel());
    EXPECT_EQ(panel->getDragonPanel()->getName(), "dragon_panel");
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    EXPECT_FALSE(panel->getDragonPanel());
    // With the bar gone the getter must answer 0 instead of reaching into a missing panel.
    EXPECT_EQ(panel->getDragonHp(), 0);
}

TEST_F(PersPanelTest, TheAvatarOpensTheCharacterWindowAndCarriesTheUserTooltip) {
    auto avatar = panel->getAvatar();
    EXPECT_EQ(avatar->getName(), "button_bag");
    EXPECT_EQ(boost::any_cast<std::string>(avatar->getAltParams().at("type")), "userIcon");
    EXPECT_EQ(panel->getName(), "my_panel");
    EXPECT_TRUE(panel->getMountPanel());
    EXPECT_NE(panel->getAvatarSnapshot(), nullptr);
}

TEST_F(PersPanelTest, InAFightTheOwnFightersHealthIsShownLimitedAndDeadReadsZero) {
    setMaxHp(1500);
    panel->refreshFromUser();
    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    own->setHp(1500);
    // Health is set above the maximum on purpose: 1500 of 1200 is cut to 1200/1200. The user's own
    // maximum is 1500, so the 1200 can only come from the fighter.
    own->setMaxHp(1200);
    seam.setInProgress(true);
    FightSeam::post(BusEvent::kFightStateRead);
    panel->update(0.f);
    EXPECT_EQ(panel->getOwnFighterId(), 5);
    EXPECT_EQ(caption(), "1200/1200");

    own->setDead(true);
    // No update follows: the panel listens to the bound fighter and rewrites the caption during
    // this call.
    own->notifyChanged();
    EXPECT_EQ(caption(), "0/1200");
    EXPECT_EQ(panel->getMaxHp(), 1200);

    // Once the finish is announced the fighter's changes no longer reach the panel.
    own->setDead(false);
    own->setHp(700);
    // The fight is still in progress at this point, so the announced finish alone cuts the panel
    // off, and the 700 never shows.
    seam.setFinishAnnounced(true);
    own->notifyChanged();
    EXPECT_EQ(caption(), "0/1200");

    // 103 during the fight changes nothing; the fight's end refreshes from the user.
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    EXPECT_EQ(caption(), "0/1200");
    // The progress flag goes down before the event, so the refresh takes the user's 1500 rather
    // than the fighter's 700.
    seam.setInProgress(false);
    FightSeam::post(BusEvent::kFightFinished);
    panel->update(0.f);
    EXPECT_EQ(caption(), "1500/1500");
}

TEST_F(PersPanelTest, OutOfAFightTheUsersHealthAboveItsMaximumShowsUnchanged) {
    setMaxHp(1200);
    panel->refreshFromUser();
    data().m_skills["maxHp"] = 1200;
    // The caption keeps 1500/1200, unlike in a fight, where it would be cut. The bar itself stops
    // at 100, although 1500 of 1200 is 125 percent.
    panel->setShownHp(1500, 1200);
    EXPECT_EQ(caption(), "1500/1200");
    EXPECT_EQ(panel->getHpBar()->getPercent(), 100);
}

TEST_F(PersPanelTest, TheOwnFighterIsBoundByItsInfoAndAResurrectionAndFeedsTheEffectsFrame) {
    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    auto other = seam.addFighter(6, 50, 100, 0, 0);
    FightEffectVO effect;
    effect.setId(3);
    effect.setItemTplId(40);
    own->setEffects({effect});
    seam.setInProgress(true);
    FightSeam::post(BusEvent::kFightOwnFighterInfo);
    ASSERT_EQ(panel->getOwnFighterId(), 5);
    ASSERT_TRUE(panel->getOwnEffects());
    // The link runs both ways: the panel owns up to the list as its own effects, and the fighter
    // holds the same list as its view.
    EXPECT_EQ(own->getEffectsView(), panel->getOwnEffects());
    EXPECT_EQ(panel->getOwnEffects()->getEffects().size(), 1u);
    EXPECT_EQ(panel->getOwnEffects()->getFrame(), gui->getTopPanel()->getFightBuffFrame(true));
    EXPECT_TRUE(own->hasListener(BusEvent::kFighterChanged, panel.get()));

    // A resurrection of another fighter binds nothing new; the own one rebinds.
    panel->setOwnFighter(nullptr);
    EXPECT_FALSE(own->getEffectsView());
    EXPECT_FALSE(own->hasListener(BusEvent::kFighterChanged, panel.get()));
    // Fighter 6 is in the fight but is not the own one, so the id stays 0 after the unbinding
    // above.
    FightSeam::post(BusEvent::kFightResurrected, {{"amf", object({{"targetId", 6}})}});
    EXPECT_EQ(panel->getOwnFighterId(), 0);
    FightSeam::post(BusEvent::kFightResurrected, {{"amf", object({{"targetId", 5}})}});
    EXPECT_EQ(panel->getOwnFighterId(), 5);
    (void)other;
}

TEST_F(PersPanelTest, TheMountBarFollowsTheOwnFightersLivingMount) {
    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    auto mount = FightSeam::makeMount(50);
    mount->setMaxHp(300);
    mount->setHp(120);
    own->setMount(mount);
    seam.setInProgress(true);
    // Binding reads the mount at once, with no event or update in between.
    panel->setOwnFighter(own);
    EXPECT_EQ(panel->getMountMaxHp(), 300);
    EXPECT_EQ(panel->getMountHp(), 120);
    mount->setDead(true);
    mount->setHp(0);
    // The mount's health is 0 by now, yet the bar keeps 120, because a change of the fighter skips
    // a dead mount. Emptying the bar is left to the mount's death event.
    own->notifyChanged();
    EXPECT_EQ(panel->getMountHp(), 120) << "a dead mount no longer updates the bar";
}

TEST_F(PersPanelTest, TheOwnMountsDeathEmptiesTheMountBarOnlyWhileAMountIsWorn) {
    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    seam.addFighter(6, 10, 10, 0, 0);
    auto mount = FightSeam::makeMount(50);
    mount->setMaxHp(300);
    mount->setHp(120);
    own->setMount(mount);
    seam.setInProgress(true);
    panel->setOwnFighter(own);
    ASSERT_EQ(panel->getMountHp(), 120);

    // The persId names the rider, not the mount. It is the own fighter here, but with no mount
    // among the user's buffs the event is ignored.
    FightSeam::post(BusEvent::kFightMountDied, {{"persId", 5}});
    EXPECT_EQ(panel->getMountHp(), 120) << "no mount worn";
    AmfLongMap<ItemTpl> tpls;
    tpls[600].m_fields.setInt(0, 600);
    tpls[600].m_fields.setInt(50, 7);  // "mountId"
    World::getInstance()->setItemTpls(std::move(tpls));
    // A worn mount is found in steps: the buff names item template 600, and that template's
    // mountId of 7 is not 0.
    data().m_buffs[1] = BuffData(object({{"id", 1}, {"itemTplId", 600}}));
    FightSeam::post(BusEvent::kFightMountDied, {{"persId", 6}});
    EXPECT_EQ(panel->getMountHp(), 120) << "another fighter's mount";
    FightSeam::post(BusEvent::kFightMountDied, {{"persId", 5}});
    // Only the health drops; the maximum of 300 stays, so the bar reads as empty rather than as
    // unset.
    EXPECT_EQ(panel->getMountHp(), 0);
    EXPECT_EQ(panel->getMountMaxHp(), 300);
    // Takes the mount off again, since the buff refers to a template installed for this test.
    data().m_buffs.clear();
}

TEST_F(PersPanelTest, TheDragonBarShowsTheUsersDragonOrTheSummonedDragonInAFight) {
    Model::getInstance()->post(BusEvent::kDragonChanged, {});
    flush();
    ASSERT_TRUE(panel->getDragonPanel());
    DragonVO& dragon = user()->getDragon();
    AmfMap<double> skills;
    skills["maxHp"] = 400.0;
    dragon.setSkills(skills);
    // Both times are in the past, so the dragon's health is its full maximum of 400, by the same
    // rule as the user's.
    dragon.setHpT0(-20.0);
    dragon.setHpT1(-10.0);  // long recovered
    panel->update(0.f);
    EXPECT_EQ(panel->getDragonMaxHp(), 400);
    EXPECT_EQ(panel->getDragonHp(), 400);

    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    seam.addFighter(9, 90, 250, 0, 0);
    // The summoned dragon is a fighter of its own, found by this id, so 9 must have been added to
    // the fight. Its 90 of 250 then replaces the 400 of the user's dragon.
    own->setSummonedDragonId(9);
    seam.setInProgress(true);
    panel->setOwnFighter(own);
    panel->update(0.f);
    EXPECT_EQ(panel->getDragonMaxHp(), 250);
    EXPECT_EQ(panel->getDragonHp(), 90);
    // The dragon is held by reference inside the user, so what was set here would otherwise stay
    // with that user.
    dragon.clear();
}

TEST_F(PersPanelTest, ThePointerStandsBesideTheAvatarForTheBagAndBesideTheDragonBarOtherwise) {
    Model::getInstance()->post(BusEvent::kDragonChanged, {});
    flush();
    ASSERT_TRUE(panel->getDragonPanel());
    TargetObjectVO target;
    target.setSubType("findInBag");
    panel->setTargetObject(target);
    ASSERT_TRUE(panel->getActionPointer());
    const int besideAvatar = panel->getActionPointer()->getLeft();
    EXPECT_EQ(besideAvatar, Gui::Units::S(144.f));
    EXPECT_EQ(panel->getActionPointer()->getEventId(), GUIPersPanel::kAvatarClickId);
    // The pointer passes its click to the main screen under the avatar's click id, so it acts like
    // a click on the avatar.
    EXPECT_EQ(panel->getActionPointer()->getTarget(), gui.get());
    panel->clearTargetObject();
    EXPECT_FALSE(panel->getActionPointer());

    target.setSubType("dragonTraining");
    // The status helps to choose the pointer's picture. One that climbs out of the folder must not
    // be used as a path, and the pointer still needs an image with a width above 0.
    target.setStatus("../../secret");
    panel->setTargetObject(target);
    ASSERT_TRUE(panel->getActionPointer());
    // The pointer begins exactly at the dragon bar's right edge, so it depends on that bar being
    // present.
    EXPECT_EQ(panel->getActionPointer()->getLeft(), panel->getDragonPanel()->getRight());
    EXPECT_NE(panel->getActionPointer()->getLeft(), besideAvatar);
    EXPECT_EQ(panel->getActionPointer()->getEventId(), GUIPersPanel::kDragonClickId);
    EXPECT_GT(panel->getActionPointer()->getIcon()->getImageWidth(), 0)
        << "a status leaving the folder shows the mouse icon";
    EXPECT_TRUE(panel->getActionPointer()->isVisible());

    // The character window covers it while open.
    auto window = gui->getPersWindow();
    ASSERT_TRUE(window);
    window->open();
    // The panel learns of the window through this event, so it has to be posted after open or
    // close, once the window's state has changed.
    Model::getInstance()->post(BusEvent::kPersWindowToggled, {});
    flush();
    EXPECT_FALSE(panel->getActionPointer()->isVisible());
    window->close();
    Model::getInstance()->post(BusEvent::kPersWindowToggled, {});
    flush();
    EXPECT_TRUE(panel->getActionPointer()->isVisible());

    // Another subtype changes nothing.
    panel->clearTargetObject();
    target.setSubType("enterToBattle");
    panel->setTargetObject(target);
    EXPECT_FALSE(panel->getActionPointer());
}

}  // namespace
}  // namespace qm::test
