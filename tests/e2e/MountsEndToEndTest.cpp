// The player's mounts and dragonform against the development server: the portrait's mount panel
// shows the ridden mount; the "Нефилим" tab shows the worn armour in the first of the cells in
// name order over the dragonform's body, and "Снять все", "Снять" takes it off; "Ездовые
// животные" shows the strip best quality first with the ridden mount current, its rider and its
// countdown, and a click on the other mount shows it alone with its saddle in the summon panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIDragonformPage.h"
#include "modules/character/GUIDragonformView.h"
#include "modules/character/GUIMountInfo.h"
#include "modules/character/GUIMountPage.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/hud/GUIMountPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "tests/e2e/CharacterWindowFixture.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace mounts_e2e {
namespace {

namespace dc = qm::devcontent;

class MountsEndToEnd : public CharacterWindowEndToEnd {
protected:
    MountsEndToEnd() : CharacterWindowEndToEnd("mounts", "mounts_") {}

    static std::string headerNick(const GUIUserInfo& info) {
        return info.getHeaderRecord().m_fields.count(GUIChatUser::kNickField)
                   ? info.getHeaderRecord().m_fields.getString(GUIChatUser::kNickField)
                   : std::string();
    }
};

TEST_F(MountsEndToEnd, TheDragonformUndressesAndTheMountsAreShownRiddenAndCompared) {
    enterAsNewPlayer("mounts@example.org", "mounts-pass-33", "Наездник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_EQ(user->getMountIdFromBuffs(), dc::kStartSaddledMountId);

    // 1. The portrait's mount panel: the ridden mount, its picture fetched.
    auto mountPanel = gui()->getPersPanel()->getMountPanel();
    ASSERT_TRUE(mountPanel);
    ASSERT_TRUE(stepsUntil([&] { return mountPanel->getMountTplId() == dc::kStartSaddledMountId; }));
    ASSERT_TRUE(stepsUntil([&] { return fetched(dc::mountPicturePath(dc::kStartSaddledMountId)) >= 1; }));

    // 2. "B", "Нефилим": the armour in the first cell, the cells in name order, the body of the
    // armour's trend fetched once.
    pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return persWindow() && persWindow()->isOpen(); }));
    auto info = persWindow()->getUserInfo();
    ASSERT_TRUE(info && info->getDragonformPage());
    info->setPageKind(UserInfoPageKind::kDragonform, false, false);
    auto dragonform = info->getDragonformPage();
    ASSERT_TRUE(stepsUntil([&] { return dragonform->getEquipmentPage() != nullptr; }));
    auto doll = dragonform->getEquipmentPage()->getDragonformView();
    ASSERT_TRUE(doll);
    std::vector<std::string> names;
    for (const auto& cell : doll->getCells()) names.push_back(cell->getSlotName());
    EXPECT_EQ(names, (std::vector<std::string>{"armor", "claw", "helm"}));
    const auto armour = doll->getCells().front();
    ASSERT_TRUE(stepsUntil([&] { return armour->getItemId() == dc::kDragonformArmorTplId; }));
    const int body = dc::kTrends[dc::kDragonformArmorTrend - 1].dragonformBotTplId;
    ASSERT_TRUE(stepsUntil([&] { return fetched(dc::dragonformBodyPath(body)) == 1; }));
    for (int i = 0; i < 10; ++i) step();
    shoot("01_dragonform");

    // 3. "Снять все", "Снять": "undress" {"place": "dragonform"}; the cell empties.
    const std::size_t from = server.lines().size();
    click(dragonform.get(), dragonform->getUndressOption().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Нефилим: Вы уверены, что хотите снять вещи?");
    ASSERT_FALSE(lastButtons.empty());
    EXPECT_EQ(lastButtons.front().tag, -219);
    gui()->onAction(323, -219);
    ASSERT_TRUE(stepsUntil([&] { return received("undress", from); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return armour->isEmpty(); }));
    alerts.clear();

    // 4. "Ездовые животные": the quality-5 mount first, the saddled one current with the tick,
    // the rider's body fetched, the countdown, the header in the mount's quality colour.
    BusRecorder selected({BusEvent::kMountPageSelected});
    info->setPageKind(UserInfoPageKind::kMounts, false, false);
    auto page = info->getMountPage();
    ASSERT_TRUE(page->getStrip());
    auto list = page->getStrip()->getList();
    ASSERT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(list->getItemAt(0)->getTag(), dc::kStartMountIds[1]);
    EXPECT_EQ(page->getSelectedMountId(), dc::kStartSaddledMountId);
    EXPECT_EQ(info->getShownMountTplId(), dc::kStartSaddledMountId);
    for (int i = 0; i < 2; ++i) {
        auto item = std::dynamic_pointer_cast<GUIMountListItem>(list->getItemAt(i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getTick()->isVisible(), item->getTag() == dc::kStartSaddledMountId) << i;
    }
    ASSERT_TRUE(stepsUntil([&] { return fetched(dc::mountBodyPath(dc::kStartSaddledMountId, true)) >= 1; }));
    auto label = page->getPaperDoll()->getExpiryLabel();
    ASSERT_TRUE(stepsUntil([&] { return label->isVisible() && label->getText().rfind("Истекает через: ", 0) == 0; }))
        << label->getText();
    const dc::MountFact* ridden = dc::findMount(dc::kStartSaddledMountId);
    EXPECT_EQ(headerNick(*info), ridden->title);
    for (int i = 0; i < 10; ++i) step();
    shoot("02_mounts");

    // 5. The other mount: the header follows, its saddle from the bag in the summon panel, no
    // rider and no countdown; "Характеристики" shows its skills and description.
    const std::size_t posted = selected.of(BusEvent::kMountPageSelected).size();
    auto other = list->getItemAt(0);
    click(page.get(), other.get(), GUIMountPage::kStripItemId);
    ASSERT_TRUE(stepsUntil([&] { return selected.of(BusEvent::kMountPageSelected).size() == posted + 1; }));
    EXPECT_EQ(getParam<int>(selected.of(BusEvent::kMountPageSelected).back(), "mountId", 0), dc::kStartMountIds[1]);
    const dc::MountFact* second = dc::findMount(dc::kStartMountIds[1]);
    EXPECT_EQ(headerNick(*info), second->title);
    EXPECT_EQ(page->getSummonPanel()->getCell()->getItemId(), second->saddleItemTplId);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(label->isVisible());
    page->setShowStats(true);
    EXPECT_TRUE(page->getStats()->isVisible());
    EXPECT_FALSE(page->getPaperDoll()->isVisible());
    std::vector<std::string> kinds;
    for (int i = 0; i < page->getStats()->getItemCount(); ++i) {
        const auto& item = page->getStats()->getItemAt(i);
        kinds.push_back(std::dynamic_pointer_cast<StatsViewImmutable>(item) ? "table" : "panel");
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "table"), kinds.end()) << testing::PrintToString(kinds);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "panel"), kinds.end()) << testing::PrintToString(kinds);
    page->setShowStats(false);
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines())
        if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

}  // namespace
}  // namespace mounts_e2e
}  // namespace qm::test
