// The item and farm attack notifications against the development server: the unique item bought
// at the global store announces itself with its remaining lifetime from the double's
// "expireTime", and "В рюкзак" opens the character window's bag on the item's tab; with
// --farm_attack the raider attacks the sown point once the player has walked away, the notice
// prices the way back at the double's route cost, and "Защитить" from the point's location
// defends it at the double.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/location/FarmActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/store/GUIStore.h"
#include "records/NpcShopRecords.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace item_notices_e2e {
namespace {

namespace dc = devcontent;
namespace N = Modules::Notifications;

class ItemNoticesEndToEnd : public EndToEndOnLocation {
protected:
    ItemNoticesEndToEnd() : EndToEndOnLocation("item notices", "itemnotices_") {
        stepsLimit = std::chrono::seconds(30);
    }

    template <class Kind>
    std::shared_ptr<Kind> notice() const {
        auto list = gui() ? gui()->getNotifications() : nullptr;
        return list ? list->findItem<Kind>() : nullptr;
    }
    /// The texts of a column, top to bottom (a vertical layout stacks upward).
    static std::vector<std::string> texts(const GUIWidget& column) {
        std::vector<std::string> out;
        for (const auto& child : column.getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.insert(out.begin(), label->getText());
            else if (auto* view = dynamic_cast<GUIRichTextView*>(child.get())) out.insert(out.begin(), view->getText());
        }
        return out;
    }
};

TEST_F(ItemNoticesEndToEnd, TheBoughtUniqueItemCountsItsLifetimeAndOpensTheBagOnItsTab) {
    enterAsNewPlayer("unique@example.org", "secret-pass-41", "Коллекционер");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. The global store on the unique item, and the purchase through the player's path.
    gui()->openStoreForItems({dc::kUniqueItemTpl});
    auto store = window<GUIStore>("store");
    ASSERT_TRUE(stepsUntil([&] { return store && store->isOpen(); }));
    const std::vector<const NpcItem*> offers =
        World::getInstance()->findNpcItems(dc::kUniqueItemTpl, dc::kShopNpcId, false);
    ASSERT_EQ(offers.size(), 1u);
    const int money = user()->getMoney();
    ASSERT_TRUE(user()->purchase({PurchaseLine{offers.front(), 1}}, std::string(), std::string()));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - dc::kUniqueItemPrice; }))
        << testing::PrintToString(server.lines());
    store->close();
    std::shared_ptr<N::UniqueItem::ItemFrame> item;
    ASSERT_TRUE(stepsUntil([&] { return (item = notice<N::UniqueItem::ItemFrame>()) != nullptr; }));
    const ItemData* bought = user()->getBag().findItem(item->getKey());
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->getItemTplId(), dc::kUniqueItemTpl);
    EXPECT_GT(bought->getExpireTime(), 0);
    ASSERT_TRUE(item->getButton());
    ASSERT_TRUE(item->getLifetimeLabel());
    std::shared_ptr<GUIFrame> column;
    for (const auto& child : item->getContent()->getChildren())
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(child))
            if (!std::dynamic_pointer_cast<GUICell>(child) && child != item->getButton()) column = frame;
    ASSERT_TRUE(column);
    const std::vector<std::string> lines = texts(*column);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Вам выпал уникальный предмет");
    EXPECT_EQ(lines[1], std::string("\"") + dc::kUniqueItemTitle + "\"");

    // A second later the lifetime line reads the double's expiry in minutes and seconds.
    ASSERT_TRUE(stepsUntil([&] { return !item->getLifetimeLabel()->getText().empty(); }));
    const std::string lifetime = item->getLifetimeLabel()->getText();
    EXPECT_EQ(lifetime.rfind("Оставшееся время жизни: 9 мин. ", 0), 0u) << lifetime;
    EXPECT_NE(lifetime.find(" сек."), std::string::npos) << lifetime;
    shoot("1_unique");

    // 2. "В рюкзак": the character window on its bag, the bag on the unique item's tab.
    press(item->getButton());
    auto pers = gui()->getPersWindow();
    ASSERT_TRUE(pers);
    ASSERT_TRUE(stepsUntil([&] { return pers->isOpen() && pers->getBag() && pers->getBag()->isBuilt(); }));
    EXPECT_EQ(pers->getBag()->getTab(), dc::kUniqueItemTypeId);
    shoot("2_bag");
}

class FarmAttackEndToEnd : public ItemNoticesEndToEnd {
protected:
    // Two seconds: the walk away must come before the raider even on a loaded machine.
    std::vector<std::string> extraServerArguments() const override { return {"--farm_attack=2"}; }
};

TEST_F(FarmAttackEndToEnd, TheRaiderAttacksTheSownPointAndIsDefendedFromItsLocation) {
    enterAsNewPlayer("raided@example.org", "secret-pass-42", "Пахарь");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    const int point = dc::kFarmPoints[0].id;

    // 1. Sown at the farm, then off to the next location at once.
    requestStartFarming(point, dc::kFarmSeedId, 1, false);
    ScriptClient::processLink(1, false);
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == 2; })) << testing::PrintToString(server.lines());
    EXPECT_NE(lineWith("cmd startFarming").find(" ok "), std::string::npos) << lineWith("cmd startFarming");

    // 2. The raider's attack: the attacker, the attack, the place and the way back's cost.
    std::shared_ptr<N::MinerAttack::ItemFrame> attack;
    ASSERT_TRUE(stepsUntil([&] { return (attack = notice<N::MinerAttack::ItemFrame>()) != nullptr; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(countLines("farm point " + std::to_string(point) + " of"), 1u);
    EXPECT_EQ(attack->getUser().m_fields.getString(2), dc::kRaiderNick);  // "nick"
    auto column = attack->getColumn();
    ASSERT_TRUE(column);
    ASSERT_FALSE(column->getChildren().empty());
    std::shared_ptr<GUIChatUser> attacker;
    for (const auto& child : column->getChildren())
        if (auto line = std::dynamic_pointer_cast<GUIChatUser>(child)) attacker = line;
    ASSERT_TRUE(attacker);
    const std::string area = World::getInstance()->getArea(dc::kStartAreaId)->m_fields.getString(25);
    EXPECT_EQ(texts(*column), (std::vector<std::string>{"атаковал ваших рабочих!", "Место: <b>" + area + "</b> ",
                                                        "Перемещение: {MONEY " + std::to_string(dc::kAreaLinkCost) + "}"}));
    ASSERT_TRUE(attack->getDefendButton());
    shoot("3_attack");

    // 3. Back at the farm, "Защитить" defends the point at the double and the notice closes.
    ScriptClient::processLink(2, false);
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::kStartAreaId; }));
    press(attack->getDefendButton());
    ASSERT_TRUE(stepsUntil([&] { return countLines("cmd defendFarmPoint") > 0; }))
        << testing::PrintToString(server.lines());
    const std::string defended = lineWith("cmd defendFarmPoint");
    EXPECT_NE(defended.find(" ok "), std::string::npos) << defended;
    EXPECT_NE(defended.find("point " + std::to_string(point) + " defended"), std::string::npos) << defended;
    EXPECT_FALSE(notice<N::MinerAttack::ItemFrame>());
}

}  // namespace
}  // namespace item_notices_e2e
}  // namespace qm::test
