// The static tables the world loads reach the item cells: the two-handed weapon type, the enchant
// slots of a group and their order, the enchant gems' colours, the spell source types and the
// global store's offer, each stored as a download stores it and followed by every later load.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/cache/GetParam.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIEnchantSlot.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "records/NpcShopRecords.h"
#include "resources/AmfLoader.h"

using namespace qm::test;

namespace {

using core::Amf;
using core::AmfKind;

class CellTablesTest : public ItemCellTest {
protected:
    void TearDown() override {
        for (const std::string& key : m_loaded) AmfLoader::storeTable(key, Amf(AmfKind::Array));
        ItemCellTest::TearDown();
    }

    /// Stores the decoded table file as the game load stores a downloaded one; emptied after the
    /// test.
    void load(const std::string& key, Amf table) {
        ASSERT_TRUE(AmfLoader::storeTable(key, std::move(table))) << key;
        m_loaded.push_back(key);
    }
    /// A table of records keyed by their ids.
    static Amf records(std::initializer_list<std::pair<std::string, Amf>> byId) {
        Amf table(AmfKind::Array);
        for (const auto& [id, record] : byId) table[id] = record;
        return table;
    }

    std::shared_ptr<GUIItemCell> makeCell(const std::string& source = "bag") {
        return GUIItemCell::create(kCellBackground, source, Gui::getItemInfoOverlayPath());
    }

    /// The enchant badges of a row in the order the row lists them: slot name and list order.
    static std::vector<std::pair<std::string, int>> badges(const std::shared_ptr<GUIFrame>& row) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& child : row->getChildren())
            if (auto* badge = dynamic_cast<GUIEnchantSlot*>(child.get()))
                out.emplace_back(badge->getKey(), badge->getOrder());
        return out;
    }

    /// The axe with a stone of that template in its "ruby" slot.
    static ItemData axeWithRuby(int stoneTplId) {
        return ItemData(object({{"id", "a1"},
                                {"itemTplId", kAxe},
                                {"place", object({{"bag", 1}})},
                                {"enchantsInfo", object({{"enchants", object({{"ruby", stoneTplId}})}})}}));
    }

private:
    std::vector<std::string> m_loaded;
};

TEST_F(CellTablesTest, TwoHandedTypeAndEnchantSlotsFollowEachLoadOfTheirTables) {
    // A cell made before the loads takes what each later load stored.
    auto cell = makeCell();
    // A template without a weapon type, before the table names the two-handed one: one-handed.
    load("enum", object({{"weaponType", object({{"oneHand", 1}})}}));
    cell->setItemId(kUntyped, 0.f);
    EXPECT_FALSE(cell->isTwoHanded());
    load("enum", object({{"weaponType", object({{"doubleHand", 9}})}}));
    cell->setItemId(kAxe, 0.f);
    EXPECT_FALSE(cell->isTwoHanded());
    EXPECT_TRUE(badges(cell->getEnchantRowB()).empty());

    load("enum", object({{"weaponType", object({{"doubleHand", 2}})}}));
    // The slots in the order of their keys, not of their names; group 2 has none.
    Amf slots(AmfKind::Array);
    slots["3"] = "amber";
    slots["1"] = "opal";
    slots["2"] = "ruby";
    load("enchantSlotGroups",
         records({{"1", object({{"id", 1}, {"slots", slots}})}, {"2", object({{"id", 2}})}}));
    // Amber has no "enchantSlots" record: order 0.
    load("enchantSlots", object({{"opal", object({{"code", "opal"}, {"order", 5}})},
                                 {"ruby", object({{"code", "ruby"}, {"order", 7}})}}));
    cell->setItemId(kAxe, 0.f);
    EXPECT_TRUE(cell->isTwoHanded());
    const std::vector<std::pair<std::string, int>> ordered = {{"amber", 1000}, {"opal", 995}, {"ruby", 993}};
    EXPECT_EQ(badges(cell->getEnchantRowA()), ordered);
    EXPECT_EQ(badges(cell->getEnchantRowB()), ordered);

    // A later load of the slots reorders them for a cell made after it, and for the first one
    // when it next takes the item.
    load("enchantSlots", object({{"amber", object({{"code", "amber"}, {"order", 9}})},
                                 {"opal", object({{"code", "opal"}, {"order", 5}})}}));
    auto later = makeCell();
    later->setItemId(kAxe, 0.f);
    // Ruby (order 0 now) goes first: the rows list the slots by their order, lowest first.
    EXPECT_EQ(badges(later->getEnchantRowA()),
              (std::vector<std::pair<std::string, int>>{{"ruby", 1000}, {"opal", 995}, {"amber", 991}}));
    cell->setItemId(kAxe, 0.f);
    EXPECT_EQ(badges(cell->getEnchantRowA()), badges(later->getEnchantRowA()));

    // A group without slots, and a later load that empties the groups: no badges.
    putTemplate(
        kAxe,
        {{"title", "Секира"}, {"picture", "test_white.png"}, {"weaponType", 2}, {"enchantSlotGroupId", 2}});
    cell->setItemId(kAxe, 0.f);
    EXPECT_TRUE(badges(cell->getEnchantRowA()).empty());
    load("enchantSlotGroups", records({}));
    later->setItemId(kAxe, 0.f);
    EXPECT_TRUE(badges(later->getEnchantRowA()).empty());
}

TEST_F(CellTablesTest, TheGemsTakeTheColourOfTheStonesQualityFromTheLatestLoad) {
    load("qualities",
         records({{"1", object({{"id", 1}, {"color", "#00FF00"}, {"repRankColor", "#102030"}})}}));
    auto cell = makeCell();
    cell->setItemData(axeWithRuby(kSword), 1, 0.f);
    const auto gemOf = [](const std::shared_ptr<GUIItemCell>& c) {
        for (const auto& child : c->getEnchantRowA()->getChildren())
            if (auto* badge = dynamic_cast<GUIEnchantSlot*>(child.get()))
                if (badge->getKey() == "ruby") return rgb(badge->getGem()->getColor());
        return rgb(1, 2, 3);  // no ruby badge
    };
    EXPECT_EQ(gemOf(cell), rgb(0x10, 0x20, 0x30));

    load("qualities",
         records({{"1", object({{"id", 1}, {"color", "#00FF00"}, {"repRankColor", "#405060"}})}}));
    cell->setItemData(axeWithRuby(kSword), 1, 0.f);
    EXPECT_EQ(gemOf(cell), rgb(0x40, 0x50, 0x60));
    // A stone of a quality the table lacks keeps the gem's own colour.
    cell->setItemData(axeWithRuby(kHelm), 1, 0.f);
    EXPECT_EQ(gemOf(cell), rgb(255, 255, 255));
}

TEST_F(CellTablesTest, SpellSourceTypesAnswerFromTheLatestLoad) {
    auto bag = makeCell("bag");
    auto slots = makeCell("slots");
    load("fightConst",
         object({{"spellSrcType", object({{"bag", 4}, {"belt", 6}})}, {"other", object({{"slots", 8}})}}));
    auto belt = makeCell("belt");
    EXPECT_EQ(bag->getSpellSourceType(), 4);
    EXPECT_EQ(belt->getSpellSourceType(), 6);
    // Another group's constant of that name is none of the cell's.
    EXPECT_EQ(slots->getSpellSourceType(), 0);
    load("fightConst", object({{"spellSrcType", object({{"bag", 5}})}}));
    EXPECT_EQ(bag->getSpellSourceType(), 5);
    EXPECT_EQ(belt->getSpellSourceType(), 0);
}

TEST_F(CellTablesTest, TheGlobalStoresOfferFollowsTheLoadsAndTheSession) {
    auto cell = makeCell();
    load("settings", object({{"globalStoreNpc", 100}, {"mixTrendAttr", "mixTrend"}}));
    // The global store sells the sword for game money and for real money; another NPC the helm.
    load(
        "npcItems",
        records(
            {{"1",
              object(
                  {{"id", 1}, {"npcId", 100}, {"itemTplId", int(kSword)}, {"moneyType", 1}, {"price", 50}})},
             {"2",
              object(
                  {{"id", 2}, {"npcId", 100}, {"itemTplId", int(kSword)}, {"moneyType", 2}, {"price", 7}})},
             {"3",
              object(
                  {{"id", 3}, {"npcId", 101}, {"itemTplId", int(kHelm)}, {"moneyType", 2}, {"price", 9}})}}));
    world->indexNpcItems();  // as the end of the game load does
    const auto offerOf = [](const std::shared_ptr<GUIItemCell>& c) {
        return std::make_pair(c->getNpcItem().m_fields.getInt(NpcItem::kId),
                              c->getNpcItem().m_fields.getInt(NpcItem::kPrice));
    };
    cell->setItemId(kSword, 0.f);
    EXPECT_EQ(offerOf(cell), std::make_pair(2, 7));
    EXPECT_EQ(getParam<NpcItem>(cell->getAltParams(), "npcItem", NpcItem()).m_fields.getInt(NpcItem::kPrice),
              7);
    cell->setItemId(kHelm, 0.f);
    EXPECT_EQ(offerOf(cell), std::make_pair(0, 0));

    // A later load: the helm in the global store too.
    load("npcItems", records({{"4", object({{"id", 4},
                                            {"npcId", 100},
                                            {"itemTplId", int(kHelm)},
                                            {"moneyType", 1},
                                            {"price", 30}})}}));
    world->indexNpcItems();
    cell->setItemId(kHelm, 0.f);
    EXPECT_EQ(offerOf(cell), std::make_pair(4, 30));

    // A new session has no global store until its settings and offers load.
    world->resetSession();
    cell->setItemId(kHelm, 0.f);
    EXPECT_EQ(offerOf(cell), std::make_pair(0, 0));
}

}  // namespace
