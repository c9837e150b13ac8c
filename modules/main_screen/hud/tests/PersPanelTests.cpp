// The player's portrait panel on the world screen: health from the user outside fights, the
// events that refresh it (and those a fight holds back), the faction disc, the invisible
// player's picture and the dragon bar's coming and going.

#include <gtest/gtest.h>

#include <string>

#include "gui/GUILabel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"

namespace qm::test {
namespace {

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

    FightModel::getInstance()->setInProgress(true);
    setMaxHp(1000);
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    panel->update(0.f);
    EXPECT_EQ(caption(), "1200/1200");  // unchanged during the fight

    FightModel::getInstance()->setInProgress(false);
    FightModel::getInstance()->dispatch(BusEvent::kFightFinished, {});
    panel->update(0.f);
    EXPECT_EQ(caption(), "1000/1000");
    EXPECT_EQ(panel->getMaxHp(), 1000);
}

TEST_F(PersPanelTest, TheDiscIsRedForSadarAndBlueOtherwise) {
    AmfMap<AmfMap<int>> enums;
    enums["kind"]["sadar"] = 2;
    World::getInstance()->setEnum(std::move(enums));
    const std::pair<int, cocos2d::ccColor3B> cases[] = {
        {0, {56, 93, 131}}, {1, {56, 93, 131}}, {2, {164, 0, 1}}};
    for (const auto& [kind, colour] : cases) {
        data().m_kind = kind;
        panel->refreshFromUser();
        EXPECT_EQ(rgb(panel->getDisc()->color), rgb(colour)) << kind;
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
    Model::getInstance()->post(BusEvent::kDragonChanged, {});
    flush();
    ASSERT_TRUE(panel->getDragonPanel());
    EXPECT_EQ(panel->getDragonPanel()->getName(), "dragon_panel");
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    EXPECT_FALSE(panel->getDragonPanel());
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

}  // namespace
}  // namespace qm::test
