// The mount and dragon bar: the health kept within its maximum and captioned, the bar's colour by
// kind, the refresh on worn-item changes, and the upgrade sign's shared pulse.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/main_screen/hud/GUIMountPanel.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace qm::test {
namespace {

class MountPanelTest : public MainScreenToolkitTest {
protected:
    void TearDown() override {
        GUIMountPanel::setPulseAngle(0.f);
        MainScreenToolkitTest::TearDown();
    }
    static std::string caption(const GUIMountPanel& panel) { return panel.getHpBar()->getLabel()->getText(); }
};

TEST_F(MountPanelTest, HealthStaysWithinTheMaximumAndIsCaptioned) {
    auto panel = GUIMountPanel::create(false);
    EXPECT_EQ(caption(*panel), "100/100");  // starts full
    struct Case {
        int maxHp, hp;  // applied in this order
        int shownHp, shownMax, percent;
    };
    const Case cases[] = {
        {100, 150, 100, 100, 100},  // above the maximum
        {80, 80, 80, 80, 100},
        {50, 50, 50, 50, 100},  // the maximum lowered under the value
        {200, 50, 50, 200, 25},
    };
    for (const Case& c : cases) {
        panel->setMaxHp(c.maxHp);
        panel->setHp(c.hp);
        EXPECT_EQ(panel->getHp(), c.shownHp);
        EXPECT_EQ(panel->getMaxHp(), c.shownMax);
        EXPECT_EQ(panel->getHpBar()->getPercent(), c.percent);
        EXPECT_EQ(caption(*panel), std::to_string(c.shownHp) + "/" + std::to_string(c.shownMax));
    }
    panel->setMaxHp(80);
    panel->setHp(80);
    panel->setMaxHp(50);
    EXPECT_EQ(caption(*panel), "50/50");
    // A maximum of 0 leaves the bar as it was.
    panel->setMaxHp(0);
    EXPECT_EQ(caption(*panel), "50/50");
}

TEST_F(MountPanelTest, KindsDifferInNameClickAndColour) {
    auto dragon = GUIMountPanel::create(true);
    auto mount = GUIMountPanel::create(false);
    EXPECT_EQ(dragon->getName(), "dragon_panel");
    EXPECT_EQ(mount->getName(), "mount_panel");
    EXPECT_NE(dragon->getUpgradeIcon(), nullptr);
    EXPECT_EQ(mount->getUpgradeIcon(), nullptr);
    EXPECT_EQ(boost::any_cast<std::string>(dragon->getIcon()->getAltParams().at("type")), "dragonIcon");
    EXPECT_EQ(boost::any_cast<std::string>(mount->getIcon()->getAltParams().at("type")), "mountIcon");
    // No dragon: the dragon bar hides; no worn mount: the mount bar shows none.
    EXPECT_FALSE(dragon->isVisible());
    EXPECT_EQ(mount->getMountTplId(), 0);
}

TEST_F(MountPanelTest, AnUnchangedMountIgnoresTheWornItemEvent) {
    auto mount = GUIMountPanel::create(false);
    mount->setVisible(true);
    mount->setShownHp(30, 60);
    Model::getInstance()->post(BusEvent::kBuffsChanged, {});
    Model::getInstance()->flush();
    EXPECT_TRUE(mount->isVisible());
    EXPECT_EQ(mount->getHp(), 30);
    EXPECT_EQ(mount->getMountTplId(), 0);
}

TEST_F(MountPanelTest, TheUpgradeSignPulsesOnOneSharedAngleWhileVisible) {
    EXPECT_EQ(GUIMountPanel::pulseBrightness(0.f), 191);
    EXPECT_EQ(GUIMountPanel::pulseBrightness(static_cast<float>(M_PI / 2)), 255);
    EXPECT_EQ(GUIMountPanel::pulseBrightness(static_cast<float>(3 * M_PI / 2)), 127);

    auto dragon = GUIMountPanel::create(true);
    dragon->getUpgradeIcon()->setVisible(false);
    dragon->update(0.5f);
    EXPECT_EQ(GUIMountPanel::getPulseAngle(), 0.f);

    dragon->getUpgradeIcon()->setVisible(true);
    dragon->update(0.25f);
    EXPECT_FLOAT_EQ(GUIMountPanel::getPulseAngle(), 1.5f);
    const int shade = GUIMountPanel::pulseBrightness(1.5f);
    EXPECT_EQ(rgb(dragon->getUpgradeIcon()->getColor()), rgb(shade, shade, shade));
    dragon->update(1.f);  // 7.5 wraps once below 2 pi
    EXPECT_NEAR(GUIMountPanel::getPulseAngle(), 7.5f - 2.f * static_cast<float>(M_PI), 1e-4f);
}

}  // namespace
}  // namespace qm::test
