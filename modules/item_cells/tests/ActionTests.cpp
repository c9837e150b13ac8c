// The item cells' actions (the commands, alerts and windows each asks for) and their action
// menus (which buttons a cell offers in which situation).

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "game/sender/CommandSender.h"
#include "gui/GuiUnits.h"
#include "gui/cells/GUICell.h"
#include "gui/cells/GUICellButton.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/FightSeam.h"

using namespace qm::test;

namespace {

class ItemActionTest : public ItemCellTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        ItemCellTest::SetUp();
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return sendResult;
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back({title, text});
            EXPECT_TRUE(buttons.empty());
        });
        UserVO::Data& d = user()->getData();
        d.m_skills = {{"beltSize", 10.0}, {"moroksBeltSize", 6.0}};
        d.m_beltName = "belt";
        d.m_beltArticles.clear();
        d.m_moroksBeltArticles.clear();
        d.m_autoUseItemTpls.clear();
        callRecorder.attach();
    }
    void TearDown() override {
        callRecorder.detach();
        UserVO::Data& d = user()->getData();
        d.m_skills.clear();
        d.m_beltArticles.clear();
        d.m_moroksBeltArticles.clear();
        d.m_autoUseItemTpls.clear();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        ItemCellTest::TearDown();
    }

    std::shared_ptr<GUIItemCell> cellOf(const std::string& place, const ItemData& data, int count) {
        auto cell = GUIItemCell::create(kCellBackground, place, Gui::getItemInfoOverlayPath());
        gui->addChild(cell);
        cell->setItemData(data, count, 0.f);
        return cell;
    }
    static bool run(GUIItemCell& cell, const std::string& action) {
        core::Amf params(core::AmfKind::Array);
        params["action"] = action;
        auto button = GUICellButton::create(params);
        return cell.runAction(*button);
    }
    /// The menu as (action, flags) with the default marked "*".
    static std::vector<std::string> menuOf(GUICell& cell) {
        cell.setActionsDirty();
        cell.setHovered(true);
        cell.showActions();
        std::vector<std::string> out;
        for (const auto& child : cell.getActionsFrame()->getChildren()) {
            auto* button = dynamic_cast<GUICellButton*>(child.get());
            if (!button) continue;
            const core::Amf& p = button->getParams();
            std::string entry = p.get("action").toString();
            if (button->isDefault()) entry = "*" + entry;
            if (p.hasKey("icon")) entry += "/icon";
            if (button->isOuter()) entry += "/outer";
            out.push_back(entry);
        }
        return out;
    }
    static bool has(const std::vector<std::string>& menu, const std::string& entry) {
        return std::find(menu.begin(), menu.end(), entry) != menu.end();
    }

    struct Alert {
        std::string title;
        std::string text;
    };
    std::vector<core::Amf> sent;
    std::vector<Alert> alerts;
    int sendResult = 1;
};

TEST_F(ItemActionTest, BeltMovesCheckLevelAndRoomBeforeSending) {
    putTemplate(kElixir, {{"title", "Морок"}, {"picture", "test_white.png"}, {"morok", true}, {"weight", 3}});
    addToBag(item("p1", kPotion, {{"bag", 2}}));
    auto potion = cellOf("bag", item("p1", kPotion, {{"bag", 2}}), 2);

    // Free room equal to the weight is enough.
    user()->getData().m_skills["beltSize"] = 1.0;
    EXPECT_TRUE(run(*potion, "tobelt"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "itemToBelt");
    EXPECT_EQ(sent[0].get("id").toString(), "p1");
    EXPECT_EQ(sent[0].get("cnt").toInt(), 1);
    EXPECT_EQ(sent[0].get("place").toString(), "belt");

    // Free 2 of 10 for weight 3: the alert with the counts, nothing sent.
    sent.clear();
    user()->getData().m_skills["beltSize"] = 10.0;
    putTemplate(kCharged, {{"title", "Жезл"}, {"picture", "test_white.png"}, {"weight", 1}});
    addToBag(item("c1", kCharged, {{"belt", 8}}));
    putTemplate(kSword, {{"title", "Меч"}, {"picture", "test_white.png"}, {"weight", 3}, {"level", 1}});
    auto sword = cellOf("bag", item("s2", kSword, {{"bag", 1}}), 1);
    EXPECT_TRUE(run(*sword, "tobelt"));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Недостаточно места в поясе");
    EXPECT_EQ(alerts[0].text, "Недостаточно места в поясе, предмет занимает: 3, свободно: 2 из 10");

    // A level below the template's: its alert.
    alerts.clear();
    putTemplate(kSword, {{"title", "Меч"}, {"picture", "test_white.png"}, {"weight", 1}, {"level", 99}});
    EXPECT_TRUE(run(*sword, "tobelt"));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Невозможно поместить в пояс вещь, не подходящую Вам по уровню.");

    // The moroks belt.
    auto morok = cellOf("bag", item("m1", kElixir, {{"bag", 2}}), 2);
    EXPECT_TRUE(run(*morok, "tomorok"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "itemToMoroksBelt");
    EXPECT_EQ(sent[0].get("id").toString(), "m1");
    EXPECT_EQ(sent[0].get("cnt").toInt(), 1);
    EXPECT_FALSE(sent[0].hasKey("place"));
}

TEST_F(ItemActionTest, TakingTheLastBeltUnitRemovesItsTemplateFromTheBeltLayout) {
    BusRecorder bus({BusEvent::kBeltListsChanged});
    const struct {
        const char* what;
        int units;
        int result;
        bool layoutKeeps;
    } cases[] = {{"last unit", 1, 1, false}, {"two units", 2, 1, true}, {"refused send", 1, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        sendResult = c.result;
        user()->getData().m_beltArticles = {kPotion};
        auto cell = cellOf("belt", item("p1", kPotion, {{"belt", c.units}}), c.units);
        EXPECT_TRUE(run(*cell, "tobag"));
        ASSERT_GE(sent.size(), 1u);  // storing the belt layout sends its own command
        EXPECT_EQ(sent[0].get("cmd").toString(), "itemToBag");
        EXPECT_EQ(sent[0].get("place").toString(), "belt");
        EXPECT_EQ(sent[0].get("cnt").toInt(), 1);
        EXPECT_FALSE(sent[0].hasKey("houseId"));
        EXPECT_FALSE(sent[0].hasKey("area"));
        EXPECT_EQ(user()->getData().m_beltArticles.size(), c.layoutKeeps ? 1u : 0u);
    }
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kBeltListsChanged), 1u);
}

TEST_F(ItemActionTest, UsesInAndOutOfAFight) {
    addToBag(item("p1", kPotion, {{"bag", 3}}));
    // A panel cell outside a fight uses the item from the bag.
    auto linked = cellOf("linked2", item("p1", kPotion, {{"bag", 3}}), 3);
    EXPECT_TRUE(run(*linked, "use"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "useItem");
    EXPECT_EQ(sent[0].get("place").toString(), "bag");

    // In a fight: "fightUsable" and "usable" is used by the server; "fightUsable" alone is cast
    // through the fight model by the player's ready fighter, at itself (no target type given).
    FightModel* fight = FightModel::getInstance();
    FightSeam seam;
    seam.setInProgress(true);
    seam.addMyFighter(1, 1)->setReady(true);
    fight->addSpellSourceKey("p1");
    fight->addSpellSourceKey("m1");
    sent.clear();
    auto bag = cellOf("bag", item("p1", kPotion, {{"bag", 3}}), 3);
    EXPECT_TRUE(run(*bag, "use"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("place").toString(), "bag");
    EXPECT_TRUE(bag->isActive());
    putTemplate(kPotion, {{"title", "Зелье"}, {"picture", "test_red.png"}, {"fightUsable", true}});
    sent.clear();
    EXPECT_TRUE(run(*bag, "use"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "castSpell");
    EXPECT_EQ(sent[0].get("srcType").toInt(), World::getInstance()->getFightConst("spellSrcType", "bag"));
    EXPECT_EQ(sent[0].get("srcId").getKind(), core::AmfKind::String);
    EXPECT_EQ(sent[0].get("srcId").toString(), "p1");
    EXPECT_EQ(sent[0].get("targetId").toInt(), 1);
    EXPECT_FALSE(bag->isActive());

    // "useAll" on a moroks-belt cell of 3 units uses it three times in a fight (each refused by
    // the sender, so that the next one goes at once).
    CommandsManager::getInstance()->clear();
    sendResult = -1;
    sent.clear();
    auto moroks = cellOf("moroksBelt", item("m1", kElixir, {{"moroksBelt", 3}}), 3);
    EXPECT_TRUE(run(*moroks, "useAll"));
    ASSERT_EQ(sent.size(), 3u);
    for (const core::Amf& cast : sent) EXPECT_EQ(cast.get("srcId").toString(), "m1");
    fight->setActive(false);
    moroks->setActive(true);
    EXPECT_TRUE(run(*moroks, "useAll"));
    EXPECT_EQ(sent.size(), 3u);
    sendResult = 1;
    fight->removeSpellSource("p1", 0);
    fight->removeSpellSource("m1", 0);
    CommandsManager::getInstance()->clear();

    // In a fight a quick-effects cell cannot be used; a panel cell needs a unit in the bag.
    fight->setActive(true);
    EXPECT_FALSE(cellOf("quickEffects", item("p1", kPotion, {{"bag", 3}}), 3)->canUseInFight());
    EXPECT_TRUE(linked->canUseInFight());
    user()->getBag().clear();
    EXPECT_FALSE(linked->canUseInFight());
}

TEST_F(ItemActionTest, AutoUseSellCollectionAndUnknownActions) {
    BusRecorder bus({BusEvent::kAutoUseItemsChanged});
    user()->getData().m_autoUseItemTpls = {{0, kPotion}};
    auto empty = GUIItemCell::create(kCellBackground, "bag", Gui::getItemInfoOverlayPath());
    empty->setItemId(kPotion, 0.f);
    EXPECT_TRUE(run(*empty, "autouse"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "unsetAutoUse");
    EXPECT_EQ(sent[0].get("itemTplId").toInt(), kPotion);
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kAutoUseItemsChanged), 1u);

    gui->rebuildRegistry();  // the windows of the world, the item card among them
    gui->refreshHud();
    auto sword = cellOf("bag", item("s1", kSword, {{"bag", 1}}), 1);
    EXPECT_TRUE(run(*sword, "sell"));
    EXPECT_EQ(getParam<GUIItemInfoState>(gui->getLastItemInfo(), "state", GUIItemInfoState::Info),
              GUIItemInfoState::Dispose);
    ASSERT_TRUE(gui->getItemInfo());
    EXPECT_EQ(gui->getItemInfo()->getState(), GUIItemInfoState::Dispose);
    EXPECT_TRUE(run(*sword, "buy"));
    EXPECT_EQ(getParam<GUIItemInfoState>(gui->getLastItemInfo(), "state", GUIItemInfoState::Info),
              GUIItemInfoState::Buy);
    EXPECT_EQ(gui->getItemInfo()->getState(), GUIItemInfoState::Buy);

    callRecorder.clear();
    EXPECT_TRUE(run(*sword, "collection"));
    EXPECT_TRUE(callRecorder.calls().empty());
    EXPECT_FALSE(run(*sword, "dance"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ItemActionTest, MenuOffersTheGroupsInOrderWithOneDefault) {
    addToBag(item("p1", kPotion, {{"bag", 2}}));
    // A usable bag item outside a fight: "use" is an icon of its own and the cell's body is the
    // plain default (a click shows the card); the info icon; the belt move.
    auto potion = cellOf("bag", item("p1", kPotion, {{"bag", 2}}), 2);
    auto menu = menuOf(*potion);
    EXPECT_TRUE(has(menu, "use/icon"));
    EXPECT_FALSE(has(menu, "*use"));
    EXPECT_TRUE(has(menu, "*"));
    EXPECT_TRUE(has(menu, "info/icon"));
    EXPECT_TRUE(has(menu, "tobelt/icon"));
    EXPECT_FALSE(has(menu, "lot"));
    EXPECT_FALSE(has(menu, "*lot"));
    EXPECT_FALSE(has(menu, "*addEnchant"));
    EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [](const std::string& e) { return e[0] == '*'; }), 1);

    // A wearable bag item of the player's: the default "equip".
    const ItemData whole(
        object({{"id", "s1"}, {"itemTplId", kSword}, {"place", object({{"bag", 1}})}, {"durability", 50}}));
    addToBag(whole);
    user()->getData().m_level = 30;
    auto sword = cellOf("bag", whole, 1);
    EXPECT_TRUE(has(menuOf(*sword), "*equip"));

    // The lot (a tradable item of the player's) claims the default: nothing else takes it.
    sword->setActionMask(GUICell::kDefaultActionMask | 0x800 | 0x1000);
    menu = menuOf(*sword);
    EXPECT_EQ(menu.front(), "*lot");
    EXPECT_FALSE(has(menu, "*addEnchant"));
    EXPECT_FALSE(has(menu, "*equip"));
    EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [](const std::string& e) { return e[0] == '*'; }), 1);
    sword->setActionMask(GUICell::kDefaultActionMask);

    // In a fight: no equip; a quick-effects cell offers no use.
    FightModel::getInstance()->setActive(true);
    EXPECT_FALSE(has(menuOf(*sword), "*equip"));
    auto quick = cellOf("quickEffects", item("p1", kPotion, {{"bag", 2}}), 2);
    menu = menuOf(*quick);
    EXPECT_FALSE(has(menu, "*use"));
    EXPECT_FALSE(has(menu, "use/icon"));
    // A moroks-belt cell in a fight: the use and the outer "все" as wide as the cell.
    auto moroks = cellOf("moroksBelt", item("m1", kPotion, {{"moroksBelt", 3}}), 3);
    menu = menuOf(*moroks);
    EXPECT_TRUE(has(menu, "*use"));
    EXPECT_TRUE(has(menu, "useAll/outer"));
    FightModel::getInstance()->setActive(false);

    // A level too low gives no equip; nor does a broken item, which gets "repair" instead.
    user()->getData().m_level = 5;
    EXPECT_FALSE(has(menuOf(*sword), "*equip"));
    user()->getData().m_level = 30;
    putTemplate(kSword, {{"title", "Меч"},
                         {"picture", "test_white.png"},
                         {"slotId", 1},
                         {"maxDurability", 50},
                         {"repairCost", 4},
                         {"tradable", true}});
    const ItemData broken(
        object({{"id", "s3"}, {"itemTplId", kSword}, {"place", object({{"bag", 1}})}, {"durability", 0}}));
    addToBag(broken);
    auto brokenCell = cellOf("bag", broken, 1);
    menu = menuOf(*brokenCell);
    EXPECT_FALSE(has(menu, "*equip"));
    EXPECT_TRUE(has(menu, "repair/icon"));
}

// A ship's item in the shipyard's equipment cell (place "shipSlot") is not the player's: the
// cell offers to take it off, as a worn item, and neither sale nor removal.
TEST_F(ItemActionTest, AShipsItemInItsEquipmentCellOffersToComeOff) {
    constexpr int kPlating = 120;
    AmfLongMap<Slot> slots;
    slots[1] = Slot(object({{"id", 1}, {"mask", 1}}));
    slots[2] = Slot(object({{"id", 2}, {"dragonMask", 4}}));
    slots[3] = Slot(object({{"id", 3}, {"shipMask", 1}}));
    store(&World::setSlots, std::move(slots));
    putTemplate(kPlating, {{"title", "Обшивка"}, {"picture", "test_white.png"}, {"slotId", 3}, {"price", 10}});
    const ItemData fitted(object({{"id", "h1"}, {"itemTplId", kPlating}, {"slot", 1}}));

    auto menu = menuOf(*cellOf("shipSlot", fitted, 1));
    EXPECT_EQ(menu.front(), "*tobag");
    EXPECT_TRUE(has(menu, "info/icon"));
    EXPECT_FALSE(has(menu, "sell/icon"));
    EXPECT_FALSE(has(menu, "drop/icon"));
    // The same item outside a worn place offers no taking off.
    EXPECT_FALSE(has(menuOf(*cellOf("", fitted, 1)), "*tobag"));
    // Without the shipyard showing a ship, taking it off sends nothing.
    auto cell = cellOf("shipSlot", fitted, 1);
    EXPECT_TRUE(run(*cell, "tobag"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ItemActionTest, TheAutoUseBoxSitsInsideASmallCell) {
    putTemplate(kPotion, {{"title", "Зелье"},
                          {"picture", "test_red.png"},
                          {"usable", true},
                          {"autoUseGroupId", 1},
                          {"weight", 1}});
    addToBag(item("p1", kPotion, {{"bag", 2}}));
    auto cell = cellOf("bag", item("p1", kPotion, {{"bag", 2}}), 2);
    ASSERT_LT(cell->getWidth(), Gui::Units::S(104.f) + 4);
    cell->setActionsDirty();
    cell->setHovered(true);
    cell->showActions();
    std::shared_ptr<GUICellButton> box;
    for (const auto& child : cell->getActionsFrame()->getChildren())
        if (auto* b = dynamic_cast<GUICellButton*>(child.get()))
            if (b->getParams().get("action").toString() == "autouse")
                box = std::static_pointer_cast<GUICellButton>(child);
    ASSERT_TRUE(box);
    const auto frame = cell->getActionsFrame();
    EXPECT_EQ(frame->getLeft() + box->getLeft(), 2);
    EXPECT_EQ(frame->getBottom() + box->getBottom(), 2);
}

// "survival" is the double the settings table holds: a menu built with it read from the table
// offers its groups (in survival mode without the recommended equipment's check failing).
TEST_F(ItemActionTest, TheMenuReadsTheSurvivalSettingAsTheTablesDouble) {
    addToBag(item("p1", kPotion, {{"bag", 2}}));
    for (double survival : {0.0, 1.0}) {
        SCOPED_TRACE(survival);
        store(&World::setSettings, Settings(object({{"mixTrendAttr", "mixTrend"}, {"survival", survival}})));
        auto potion = cellOf("bag", item("p1", kPotion, {{"bag", 2}}), 2);
        std::vector<std::string> menu;
        EXPECT_NO_THROW(menu = menuOf(*potion));
        EXPECT_FALSE(menu.empty());
        EXPECT_TRUE(has(menu, "use/icon"));
    }
}

}  // namespace
