// The dragon tab against the development server: a new player sees the choice of the double's
// kinds, chooses one with the egg from the bag, and the tab turns to the dragon's page with its
// doll and stats; "Снять все", then "Снять" asks the double to take the dragon's items off.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AtlasFrames.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BattleSprite.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/character/GUIDragonCreateFrame.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonView.h"
#include "modules/character/GUIDragonsList.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/UserInfoPageKind.h"
#include "modules/chat/GUIChatUser.h"
#include "tests/e2e/CharacterWindowFixture.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"

namespace qm::test {
namespace dragon_e2e {
namespace {

namespace dc = qm::devcontent;

class DragonChoiceEndToEnd : public CharacterWindowEndToEnd {
protected:
    DragonChoiceEndToEnd() : CharacterWindowEndToEnd("dragon", "dragon_") {}

    /// The avatar ring's colour in the generated GUI atlas.
    static Rgb ringColour() {
        for (const dc::AtlasFrame& f : dc::guiAtlasFrames())
            if (f.name == GUIDragonAvatar::kRingPath) return {f.left.r, f.left.g, f.left.b};
        ADD_FAILURE() << "no ring frame";
        return {-1, -1, -1};
    }
    static int eggsInBag() {
        const ItemData* egg = World::getInstance()->getUserVO()->getBag().findByTemplate(dc::kDragonEggItemTpl, "bag");
        return egg ? egg->getPlace("bag") : 0;
    }
};

TEST_F(DragonChoiceEndToEnd, ANewPlayerChoosesADragonAndSeesItOnItsPage) {
    enterAsNewPlayer("dragon@example.org", "dragon-pass-31", "Драконолог");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();
    EXPECT_FALSE(user->hasDragon());
    ASSERT_TRUE(stepsUntil([&] { return eggsInBag() == 1; }));

    // 1. "B", the "Дракон" tab: the choice of the double's kinds, two to a row.
    pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return persWindow() && persWindow()->isOpen(); }));
    auto info = persWindow()->getUserInfo();
    ASSERT_TRUE(info);
    auto page = info->getDragonPage();
    info->getSheet()->selectPage(page);
    ASSERT_TRUE(stepsUntil([&] { return page->getCreateFrame() != nullptr; }));
    auto frame = page->getCreateFrame();
    // Three elements, each with its female and male avatar: rows of two and one.
    const auto& rows = frame->getDragonsList()->getRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[1].size(), 1u);
    EXPECT_FALSE(frame->getChooseButton()->isInteractive());
    // The first avatar's picture arrives from the double and is cut to the ring's circle: its
    // colour inside, the ring at its rim, and nowhere the picture's own white corner.
    const auto avatar = rows[0][0]->getFemale();
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(stepsUntil([&] { return avatar->isMasked(); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(serverLines("GET /" + dc::dragonAvatarPath(dc::kStartDragonBotTplId) + " ").size(), 1u);
    for (int i = 0; i < 5; ++i) step();
    const auto picture = shoot("01_choice");
    ASSERT_TRUE(picture);
    const Rgb inside = pixel(
        *picture, avatar->nodeToWorld(cocos2d::CCPoint(avatar->getWidth() / 2.f, avatar->getHeight() / 2.f)));
    const Rgb avatarColour{dc::kStartDragonAvatarRgb[0], dc::kStartDragonAvatarRgb[1], dc::kStartDragonAvatarRgb[2]};
    EXPECT_TRUE(near(inside, avatarColour)) << text(inside);
    const Rgb white{dc::kDragonAvatarCornerRgb[0], dc::kDragonAvatarCornerRgb[1],
                    dc::kDragonAvatarCornerRgb[2]};
    const Rgb ring = ringColour();
    int whites = 0, rings = 0;
    for (int y = 0; y < avatar->getHeight(); ++y)
        for (int x = 0; x < avatar->getWidth(); ++x) {
            const Rgb seen = pixel(*picture, avatar->nodeToWorld(cocos2d::CCPoint(x + 0.5f, y + 0.5f)));
            whites += near(seen, white, 24);
            rings += near(seen, ring, 40);
        }
    EXPECT_EQ(whites, 0) << "the picture's corner shows";
    EXPECT_GT(rings, avatar->getWidth()) << "the ring";

    // 2. A kind, then "Выбрать дракона": "dragonLevelUp" with it; "dragonInfo" turns the tab.
    const int chosen = dc::kStartDragonBotTplId;
    const std::size_t from = server.lines().size();
    // The first kind: its female avatar, the starting template.
    click(frame.get(), rows[0][0].get(), GUIDragonItem::kItemEventId);
    ASSERT_EQ(frame->getSelectedBotTplId(), chosen);
    EXPECT_TRUE(frame->getChooseButton()->isInteractive());
    click(frame.get(), frame->getChooseButton().get());
    ASSERT_TRUE(stepsUntil([&] { return received("dragonLevelUp", from, "dragon " + std::to_string(chosen)); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return user->hasDragon() && page->getSwitcher() != nullptr; }));
    EXPECT_FALSE(page->getCreateFrame());
    EXPECT_EQ(eggsInBag(), 0);
    ASSERT_TRUE(stepsUntil([&] {
        return info->getHeaderRecord().m_fields.count(GUIChatUser::kNickField) &&
               info->getHeaderRecord().m_fields.getString(GUIChatUser::kNickField) == dc::kStartDragonTitle;
    }));
    auto view = page->getEquipmentPage()->getDragonView();
    ASSERT_TRUE(stepsUntil([&] {
        const auto& figure = view->getFigure();
        return figure && figure->getState() == BattleSprite::kReady && figure->isVisible();
    }));
    EXPECT_EQ(serverLines("GET /" + dc::dragonBodyPath(chosen) + " ").size(), 1u);
    for (int i = 0; i < 5; ++i) step();
    shoot("02_dragon");

    // 3. "Снять все", "Снять": "undress" {"place": "dragon"}.
    alerts.clear();
    const std::size_t before = server.lines().size();
    click(page.get(), page->getUndressOption().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Дракон: Вы уверены, что хотите снять вещи?");
    ASSERT_FALSE(lastButtons.empty());
    EXPECT_EQ(lastButtons.front().tag, -220);
    gui()->onAction(323, -220);
    ASSERT_TRUE(stepsUntil([&] { return received("undress", before); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);

    // 4. The double restarts on its folder and the world signs in again: the dragon is still there.
    const int uid = user->getId();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain("dragon@example.org", "dragon-pass-31", uid);
    if (HasFatalFailure()) return;
    user = World::getInstance()->getUserVO();
    ASSERT_TRUE(stepsUntil([&] { return user->hasDragon() != 0; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(user->getDragon().getTemplate());
    EXPECT_EQ(user->getDragon().getTemplate()->m_fields.getInt(0), chosen);
}

}  // namespace
}  // namespace dragon_e2e
}  // namespace qm::test
