// The dragon's talents and training pages against the development server: a new player of level 2
// chooses a dragon, learns the element-free branch's first talent with the kit's items and forgets
// it, then buys the missing mastery from the global store and raises the dragon to its second rank,
// then travels to the far armourer's shop that alone sells an item; each step is decided by the
// double.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIDragonCreateFrame.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonTrainingPages.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUniqueItemBuyWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/e2e/CharacterWindowFixture.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"

namespace qm::test {
namespace dragon_training_e2e {
namespace {

namespace dc = qm::devcontent;

class DragonTrainingEndToEnd : public CharacterWindowEndToEnd {
protected:
    DragonTrainingEndToEnd() : CharacterWindowEndToEnd("dragon training", "dragon_training_") {}
    // The dragon's second rank needs a character of level 2.
    std::vector<std::string> extraServerArguments() const override { return {"--start_level=2"}; }

    /// The named colour as the training page draws it on its ground (as deep in its hue as needed).
    static cocos2d::ccColor3B onTrainingPage(const char* name) {
        return Gui::readableOn(Gui::getNamedColor(name), cocos2d::ccColor3B{210, 190, 150});
    }
    static int bagCount(int itemTplId) {
        return World::getInstance()->getUserVO()->getBagItemCount(itemTplId, "bag");
    }
    /// The widgets of type W under `root`, depth first.
    template <class W>
    static std::vector<const W*> widgetsUnder(const cocos2d::CCNode* root) {
        std::vector<const W*> found;
        std::vector<const cocos2d::CCNode*> pending = {root};
        while (!pending.empty()) {
            const cocos2d::CCNode* node = pending.back();
            pending.pop_back();
            if (const auto* w = dynamic_cast<const W*>(node)) found.push_back(w);
            for (const auto& child : node->getChildren()) pending.push_back(child.get());
        }
        return found;
    }
    static const GUILabel* labelWithText(const cocos2d::CCNode* root, const std::string& text) {
        for (const GUILabel* label : widgetsUnder<GUILabel>(root))
            if (label->getText() == text) return label;
        return nullptr;
    }
    static bool showsRichText(const cocos2d::CCNode* root, const std::string& text) {
        for (const GUIRichTextView* view : widgetsUnder<GUIRichTextView>(root))
            if (view->getText() == text) return true;
        return false;
    }
    static bool sameColour(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
};

TEST_F(DragonTrainingEndToEnd, APlayerLearnsAndForgetsATalentBuysMasteryAndTravelsToAFarShop) {
    enterAsNewPlayer("trainer@example.org", "trainer-pass-32", "Укротитель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(stepsUntil([&] { return bagCount(dc::kDragonTalentItemTpl) == 1; }));

    // The dragon, chosen as a new player does.
    pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return persWindow() && persWindow()->isOpen(); }));
    auto info = persWindow()->getUserInfo();
    auto page = info->getDragonPage();
    info->getSheet()->selectPage(page);
    ASSERT_TRUE(stepsUntil([&] { return page->getCreateFrame() != nullptr; }));
    auto frame = page->getCreateFrame();
    frame->selectKind(dc::kStartDragonBotTplId);
    click(frame.get(), frame->getChooseButton().get());
    ASSERT_TRUE(stepsUntil([&] { return user->hasDragon() && page->getTalentsOption() != nullptr; }))
        << testing::PrintToString(server.lines());

    // 1. "Таланты": the element-free branch first; "Изучить" on it.
    click(page.get(), page->getTalentsOption().get());
    auto talents = page->getTalentsPage();
    ASSERT_TRUE(stepsUntil([&] { return !talents->getLines().empty(); }));
    auto line = talents->getLines().front();
    ASSERT_EQ(line->getGroupId(), dc::kDragonTalentGroups[2].id);
    ASSERT_TRUE(line->getLearnButton());
    ASSERT_TRUE(line->canLearn());
    std::size_t from = server.lines().size();
    click(line.get(), line->getLearnButton().get(), -179);
    ASSERT_TRUE(stepsUntil([&] { return received("dragonLearnTalent", from, "talent 91146"); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        return user->getDragon().getTalent(dc::kDragonTalentGroups[2].id) == 91146 && !talents->getLines().empty() &&
               talents->getLines().front()->getResetButton() != nullptr;
    }));
    EXPECT_EQ(bagCount(dc::kDragonTalentItemTpl), 0);
    for (int i = 0; i < 5; ++i) step();
    shoot("01_learned");

    // 2. "Забыть таланты", "Да": the branch is back to nothing learned.
    line = talents->getLines().front();
    alerts.clear();
    click(line.get(), line->getResetButton().get());
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_EQ(lastButtons.front().tag, -178);
    from = server.lines().size();
    lastButtons.front().callback();
    ASSERT_TRUE(stepsUntil([&] { return received("dragonResetTalentGroup", from); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        return user->getDragon().getTalent(dc::kDragonTalentGroups[2].id) == 0 && !talents->getLines().empty() &&
               !talents->getLines().front()->getResetButton();
    }));

    // 3. "Тренировка": "Мастерство: 0/100" in red; the plus and "Да" buy the 100 missing points.
    click(page.get(), page->getTrainingOption().get());
    auto training = page->getUpgradePage();
    ASSERT_TRUE(stepsUntil([&] { return training->getBuyButton() != nullptr; }));
    EXPECT_EQ(training->getMasteryProgress(), 0);
    EXPECT_EQ(training->getMasteryNeeded(), dc::dragonHigherRank(2)->exp);
    const std::string needed2 = std::to_string(dc::dragonHigherRank(2)->exp);
    {
        const GUILabel* mastery = labelWithText(training.get(), "Мастерство: 0/" + needed2);
        ASSERT_TRUE(mastery);
        EXPECT_TRUE(sameColour(mastery->getColor(), onTrainingPage("red")));
        EXPECT_TRUE(showsRichText(training.get(), "Для улучшения дракона до 2 уровня требуется:"));
    }
    EXPECT_FALSE(training->canUpgrade()) << "no mastery yet";
    alerts.clear();
    click(training.get(), training->getBuyButton().get());
    ASSERT_EQ(alerts.size(), 1u);
    from = server.lines().size();
    lastButtons.front().callback();
    ASSERT_TRUE(stepsUntil([&] {
        return received("processStore", from,
                        "offer " + std::to_string(dc::kDragonMasteryOfferId) + " x" +
                            std::to_string(dc::dragonHigherRank(2)->exp));
    })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return training->getMasteryProgress() == dc::dragonHigherRank(2)->exp; }));
    EXPECT_FALSE(training->getBuyButton());
    {
        const GUILabel* mastery = labelWithText(training.get(), "Мастерство: " + needed2 + "/" + needed2);
        ASSERT_TRUE(mastery);
        EXPECT_TRUE(sameColour(mastery->getColor(), onTrainingPage("green")));
    }
    for (int i = 0; i < 5; ++i) step();
    shoot("02_mastery");

    // The mastery question was answered through its callback: its alert goes, and the case's
    // last check sees only what alerts after it.
    if (const auto& alert = gui()->getAlert()) alert->close();
    alerts.clear();

    // "Улучшить": the player's level, the mastery, the kit's rank item and the two essences left
    // after the talent meet the second rank; the double raises the dragon to its kind's next
    // template and takes the items.
    World* world = World::getInstance();
    const int rank2Tpl = dc::dragonTplAt(0, 2);
    ASSERT_EQ(user->getLevel(), 2);
    ASSERT_TRUE(training->canUpgrade());
    ASSERT_EQ(training->getNextBotTplId(), rank2Tpl);
    auto upgrade = training->getUpgradeButton();
    ASSERT_TRUE(upgrade);
    EXPECT_TRUE(upgrade->isInteractive());
    from = server.lines().size();
    click(training.get(), upgrade.get());
    ASSERT_TRUE(stepsUntil([&] {
        return received("dragonLevelUp", from, "dragon level 2 " + std::to_string(rank2Tpl));
    })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        return user->getDragon().getTemplate() == world->getBotTpl(rank2Tpl) &&
               showsRichText(training.get(), "Для улучшения дракона до 3 уровня требуется:");
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(bagCount(dc::kDragonHigherRanks[0].itemTplId), 0);
    EXPECT_EQ(bagCount(dc::dragonSubstanceTpl(1)), 0);
    // The page now names the third rank: the mastery above the second rank's total, in red, and
    // the stats the dragon would have after it.
    const std::string needed3 = std::to_string(dc::dragonHigherRank(3)->exp - dc::dragonHigherRank(2)->exp);
    {
        const GUILabel* mastery = labelWithText(training.get(), "Мастерство: 0/" + needed3);
        ASSERT_TRUE(mastery);
        EXPECT_TRUE(sameColour(mastery->getColor(), onTrainingPage("red")));
    }
    EXPECT_FALSE(training->canUpgrade());
    EXPECT_EQ(training->getNextBotTplId(), dc::dragonTplAt(0, 3));
    ASSERT_EQ(training->getState(), 2);
    const auto tables = widgetsUnder<GUIStatsTableView>(training.get());
    ASSERT_EQ(tables.size(), 1u);
    std::map<std::string, std::vector<double>> rows;
    for (const auto& stat : tables[0]->getStats()) rows[stat.getSkill().getCode()] = stat.getValues();
    // The dragon's stat group holds "Защита": now the second rank's value, then the third's.
    ASSERT_EQ(rows.count("Защита"), 1u) << tables[0]->getStats().size();
    for (const dc::DragonSkillFacts& skill : dc::kStartDragonSkills) {
        const auto shown = rows.find(skill.code);
        if (shown == rows.end()) continue;
        const double now = dc::dragonSkillAt(skill.value, 2), after = dc::dragonSkillAt(skill.value, 3);
        EXPECT_EQ(shown->second, (std::vector<double>{now, after})) << skill.code;
        rows.erase(shown);
    }
    EXPECT_TRUE(rows.empty()) << "only the dragon's own stats are listed";
    for (int i = 0; i < 5; ++i) step();
    shoot("03_upgraded");

    // 4. The far armourer's oil: its card's "Купить" opens the purchase window with his shop, in
    // the location of the player's faction, at the double's route price.
    const int shopArea = user->getKind() == world->getEnumValue("kind", "sadar") ? dc::kFarShopSadarAreaId
                                                                                 : dc::kFarShopValorAreaId;
    const auto openBuyWindow = [&] {
        gui()->showItemInfo({{"place", std::string("bag")}, {"itemTplId", dc::kFarShopItemTpl}});
        auto card = gui()->getItemInfo();
        ASSERT_TRUE(card && card->isOpen());
        // The card settles before the player can press its button.
        for (int i = 0; i < 3; ++i) step();
        click(card.get(), card.get(), -144);
        step();
    };
    openBuyWindow();
    if (HasFatalFailure()) return;
    auto buy = gui()->getUniqueItemBuyWindow();
    ASSERT_TRUE(buy);
    ASSERT_TRUE(stepsUntil([&] { return buy->isOpen(); }));
    ASSERT_EQ(buy->getRows().size(), 1u);
    const GUIUniqueItemBuyWindow::ShopRow row = buy->getRows()[0];
    EXPECT_EQ(row.npcId, dc::kFarShopNpcId);
    EXPECT_EQ(row.areaId, shopArea);
    ASSERT_TRUE(row.moveButton) << row.actionText;
    EXPECT_GT(row.price, 0);
    bool caption = false;
    for (const auto& child : row.moveButton->getChildren())
        if (const auto text = std::dynamic_pointer_cast<GUIRichTextView>(child))
            caption = caption || text->getText() == "Переместиться {MONEY " + std::to_string(row.price) + "}";
    EXPECT_TRUE(caption);
    for (int i = 0; i < 5; ++i) step();
    shoot("04_far_shop");

    // Without the teleport item the move offers it first.
    ASSERT_FALSE(Teleport::hasTeleportItem(*user));
    from = server.lines().size();
    click(row.moveButton.get(), row.moveButton.get());
    auto itemDialog = gui()->getTeleportItemBuyDialog();
    ASSERT_TRUE(itemDialog);
    ASSERT_TRUE(stepsUntil([&] { return itemDialog->isOpen() && !buy->isOpen(); }));
    EXPECT_EQ(itemDialog->getName(), "teleportItemBuyDialog");
    EXPECT_EQ(itemDialog->getCost(), row.price);
    EXPECT_FALSE(received("teleport", from));
    itemDialog->close();

    // The teleport item bought from the global store, the move is sent at the window's price; the
    // double takes its own route's price and moves the player; the window and "bag" close.
    constexpr PropertyBag::Field kGlobalStoreNpc = 8;  // "settings" "globalStoreNpc"
    const NpcItem* scroll =
        world->findRealMoneyNpcItem(world->getSettings().m_fields.getInt(kGlobalStoreNpc), dc::kTeleportItemTpl);
    ASSERT_TRUE(scroll);
    user->checkPurchaseLimit(*scroll, 1, "");
    ASSERT_TRUE(stepsUntil([&] { return Teleport::hasTeleportItem(*user); })) << testing::PrintToString(server.lines());
    if (!persWindow()->isOpen()) pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return persWindow()->isOpen(); }));
    openBuyWindow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return buy->isOpen() && buy->getRows().size() == 1u; }));
    const auto move = buy->getRows()[0].moveButton;
    ASSERT_TRUE(move);
    const int money = user->getMoney();
    from = server.lines().size();
    click(move.get(), move.get());
    ASSERT_TRUE(stepsUntil([&] {
        return received("teleport", from,
                        "area " + std::to_string(shopArea) + " cost " + std::to_string(row.price) + " path [");
    })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return shows(shopArea) && user->getMoney() == money - row.price; }))
        << user->getAreaId() << " " << user->getMoney() << "\n"
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(buy->isOpen());
    EXPECT_FALSE(persWindow()->isOpen());
    for (int i = 0; i < 5; ++i) step();
    shoot("05_far_location");
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace dragon_training_e2e
}  // namespace qm::test
