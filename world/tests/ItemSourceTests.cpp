// Where items can be obtained (global store, recipes, sellers) and the best gear and enchant
// proposals built on it, against a small static store and the player's model.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionTree.h"
#include "engine/director/CCDirector.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

using core::Amf;
using Members = std::initializer_list<std::pair<std::string, Amf>>;

// SetUp writes this id into the settings as globalStoreNpc, so offers under it count as global
// store offers, while the same offer under kShopNpc does not.
constexpr int kStoreNpc = 100;
constexpr int kShopNpc = 7;
// Default slot of both the templates from setTpls and the requests from slot(), so the two match
// unless a test overrides one side, for example with slotId 0.
constexpr int kBodySlot = 3;
constexpr int kInterKindClan = 5;

/// One NPC offer; conditions that fail are the constant 0 (a constant evaluates to 0.0).
struct Offer {
    // Tests fill offers by position, so the field order matters: {kStoreNpc, 3, false} is a
    // visible store offer of template 3 whose buy condition fails.
    int npcId;
    int itemTplId;
    bool buyable = true;
    bool visible = true;
    // A plain flag on the record, separate from the visibility condition, so an offer can pass its
    // condition and still be hidden.
    bool hidden = false;
};

// Base fixture of a small world: one store NPC, one shop NPC and a player of level 10 and trend 1.
// Tests add templates, offers and recipes through the setters and then query World. The setters
// store a complete new table on each call, so everything a test needs from one table has to go
// into a single call.
class GearStore : public StaticStoreFixture {
protected:
    void SetUp() override {
        world->resetSession();  // empties the slot caches of earlier tests
        store(&World::setSettings, Settings(object({{"globalStoreNpc", kStoreNpc},
                                                    {"interKindClan", kInterKindClan},
                                                    {"mixTrendAttr", "mixTrend"}})));
        AmfMap<AmfMap<int>> enums;
        // Makes bit 1 the right hand. Slots built with mask 1 are therefore right hand requests,
        // and those with mask 2 are not.
        enums["slotMask"]["rightHand"] = 1;
        store(&World::setEnum, std::move(enums));
        AmfLongMap<Npc> npcs;
        npcs[kStoreNpc] = Npc(object({{"id", kStoreNpc}}));
        // Unlike the store NPC, this one has a shopDescr. SourcesOfAnItem expects soldByNpcs for
        // its offers but not for an offer of the store NPC.
        npcs[kShopNpc] = Npc(object({{"id", kShopNpc}, {"shopDescr", "Лавка оружейника"}}));
        store(&World::setNpcs, std::move(npcs));
        // The expected lists depend on these two values: level 10 puts a level 12 template out of
        // reach, and trend 1 rules out templates of trend 2 unless a test changes the player.
        user()->getData().m_level = 10;
        user()->getData().m_trend = 1;
    }
    void TearDown() override {
        world->setMainGUI(nullptr);
        // Tests alter the player's level, trend, attributes, bag, dragon, dock and clan in place,
        // so the model is reset before the next test starts from it.
        user()->reset("init");
        StaticStoreFixture::TearDown();
    }

    UserVO* user() const { return world->getUserVO(); }

    /// Templates keyed by their "id"; every one fits the body slot unless it says otherwise.
    void setTpls(std::initializer_list<Members> tpls) {
        AmfLongMap<ItemTpl> table;
        for (const Members& members : tpls) {
            // The default slot goes in first so that a member named slotId replaces it. {"slotId",
            // 0} thus keeps a template out of the body slot.
            Amf source = object({{"slotId", kBodySlot}});
            for (const auto& member : members) source[member.first] = member.second;
            // The key comes from the template's own id, so listing an id twice keeps the later
            // entry.
            table[source.get("id").toInt()] = ItemTpl(source);
        }
        store(&World::setItemTpls, std::move(table));
    }
    void setOffers(std::initializer_list<Offer> offers) {
        AmfLongMap<NpcItem> table;
        // Keys rise in list order, which lets a test decide which of several offers for one
        // template is the first.
        int key = 1;
        for (const Offer& offer : offers) {
            NpcItem item(object({{"npcId", offer.npcId}, {"itemTplId", offer.itemTplId}}));
            // Conditions are written only when they should fail; an offer left at its defaults has
            // neither field 7 nor field 8 set.
            if (!offer.visible) item.m_fields[7] = core::FieldValue(ExpressionTree(Amf(0)));
            if (!offer.buyable) item.m_fields[8] = core::FieldValue(ExpressionTree(Amf(0)));
            if (offer.hidden) item.m_fields[10] = core::FieldValue(true);
            table[key++] = std::move(item);
        }
        store(&World::setNpcItems, std::move(table));
        // The index is built from the stored offers, so this has to follow the store call.
        // Otherwise lookups through it would not match the new table.
        world->indexNpcItems();
    }
    // Recipes get no default members, so a test must name itemTplId itself, and hideMissing
    // whenever it matters.
    void setRecipes(std::initializer_list<Members> recipes) {
        AmfLongMap<Recipe> table;
        int key = 1;
        for (const Members& members : recipes) table[key++] = Recipe(object(members));
        store(&World::setRecipes, std::move(table));
    }

    // The pointers refer to the caller's vector and are used only during this call, so a temporary
    // such as best({slot({})}) works.
    std::vector<int> best(const std::vector<Slot>& slots) {
        std::vector<const Slot*> pointers;
        for (const Slot& slot : slots) pointers.push_back(&slot);
        return idsOf(world->findBestItemsForSlots(pointers));
    }
    // Keeps order and duplicates, so comparing the result with a list also checks the order of the
    // proposals.
    static std::vector<int> idsOf(const std::vector<ItemSourceEntry>& entries) {
        std::vector<int> ids;
        for (const ItemSourceEntry& entry : entries) ids.push_back(entry.first);
        return ids;
    }
    // Starts from the body slot without any mask; members add the masks or replace the id.
    // slot({}) is therefore a request for no kind of wearer.
    static Slot slot(Members members) {
        Amf source = object({{"id", kBodySlot}});
        for (const auto& member : members) source[member.first] = member.second;
        return Slot(source);
    }

    // The window size is set first so that it is already in place when the main GUI is created.
    // TearDown removes the GUI again, which keeps later tests free of a main screen.
    void openMainScreen() {
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        world->setMainGUI(MainGUI::create());
    }
};

// ---- availability ----------------------------------------------------------------------------

TEST_F(GearStore, OnlyTheFirstGlobalStoreOfferDecidesWhetherItCanBeBought) {
    setTpls({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 4}}});
    // Template 1 has a hidden offer under key 1 and a plain one under key 2. The buy check settles
    // on key 1 and fails, while isInGlobalStore accepts key 2, so the order of these two entries
    // is the point of the test.
    setOffers({{kStoreNpc, 1, true, true, true},
               {kStoreNpc, 1},
               {kStoreNpc, 2},
               {kStoreNpc, 3, false},
               {kShopNpc, 4}});
    EXPECT_FALSE(world->isBuyableInGlobalStore(1));  // the later visible offer does not count
    EXPECT_TRUE(world->isBuyableInGlobalStore(2));
    EXPECT_FALSE(world->isBuyableInGlobalStore(3));  // its buy condition fails
    EXPECT_FALSE(world->isBuyableInGlobalStore(4));  // sold by another NPC only
    EXPECT_TRUE(world->isInGlobalStore(1));          // a different question: any visible offer
}

TEST_F(GearStore, HiddenRecipesServeOnlyTheInterKindClan) {
    setTpls({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}});
    setRecipes({{{"itemTplId", 1}, {"hideMissing", true}}, {{"itemTplId", 2}, {"hideMissing", false}}});
    struct Case {
        int clanId;
        int interKindClan;
        int itemTplId;
        bool expected;
    };
    // Template 1 has a hidden recipe, template 2 an open one and template 3 none. In the third
    // case clan and setting are both 0: the equal values must not count as membership, or players
    // without a clan would see hidden recipes.
    const Case cases[] = {
        {kInterKindClan, kInterKindClan, 1, true},
        {4, kInterKindClan, 1, false},
        {0, 0, 1, false},
        {0, 0, 2, true},
        {0, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clan " << c.clanId << " item " << c.itemTplId);
        // The settings are stored as a whole for each case, so the store NPC has to be repeated
        // next to the changed clan.
        store(&World::setSettings,
              Settings(object({{"globalStoreNpc", kStoreNpc}, {"interKindClan", c.interKindClan}})));
        user()->getClan()->setId(c.clanId);
        EXPECT_EQ(world->hasAvailableRecipe(*world->getItemTpl(c.itemTplId)), c.expected);
    }
}

TEST_F(GearStore, SourcesOfAnItem) {
    // Template 3 has no offer of its own; it names template 4 as its pack, and the shop sells 4.
    // That makes soldByNpcs true for 3.
    setTpls({{{"id", 1}}, {{"id", 2}, {"tradable", true}}, {{"id", 3}, {"packItemTplId", 4}}, {{"id", 4}}});
    setOffers({{kStoreNpc, 1}, {kShopNpc, 2}, {kShopNpc, 4}});
    AmfLongMap<RecomendedItem> recommended;
    recommended[0] = RecomendedItem(object({{"itemTplId", 2}}));
    store(&World::setRecomendedItems, std::move(recommended));

    const ItemSourceInfo storeOnly = world->getItemSourceInfo(1);
    EXPECT_TRUE(storeOnly.inGlobalStore);
    EXPECT_FALSE(storeOnly.soldByNpcs);
    EXPECT_FALSE(storeOnly.recommended);

    const ItemSourceInfo shop = world->getItemSourceInfo(2);
    EXPECT_FALSE(shop.inGlobalStore);
    EXPECT_TRUE(shop.soldByNpcs);
    EXPECT_TRUE(shop.recommended);
    EXPECT_TRUE(shop.tradable);
    EXPECT_TRUE(shop.textA.empty() && shop.textB.empty());

    EXPECT_TRUE(world->getItemSourceInfo(3).soldByNpcs);  // its pack is sold
}

// ---- best gear -------------------------------------------------------------------------------

class BestGear : public GearStore {
protected:
    void SetUp() override {
        GearStore::SetUp();
        // Runs after the base SetUp has emptied the slot caches. Ids equal levels, so the expected
        // lists read as levels: 8 and 10 are within the player's level, 12 is above it.
        setTpls({{{"id", 8}, {"level", 8}}, {{"id", 10}, {"level", 10}}, {{"id", 12}, {"level", 12}}});
    }
    // Mask 2 avoids the right hand bit, so right hand levels of recommended items do not affect
    // this request.
    const std::vector<Slot> body{slot({{"mask", 2}})};
};

TEST_F(BestGear, TheTierAboveTheFirstObtainableOneComesFirst) {
    // Template 10 fails its buy condition, which makes 8 the highest obtainable tier. The tier
    // just above it, 10, is proposed ahead of it.
    setOffers({{kStoreNpc, 8}, {kStoreNpc, 10, false}, {kStoreNpc, 12}});
    EXPECT_EQ(best(body), (std::vector<int>{10, 8}));  // 12 is above the player's level
}

TEST_F(BestGear, WithoutAnObtainableTierTheLowestIsProposed) {
    // With nothing obtainable there is no tier to start from, so the result falls back to 8 alone
    // and 10 is not listed either.
    setOffers({{kStoreNpc, 8, false}, {kStoreNpc, 10, false}, {kStoreNpc, 12, false}});
    EXPECT_EQ(best(body), (std::vector<int>{8}));
}

TEST_F(BestGear, TheHighestObtainableTierStandsAlone) {
    // Tier 10 is obtainable and nothing above it is within level 10, so neither a higher tier nor
    // the lower 8 joins it.
    setOffers({{kStoreNpc, 8}, {kStoreNpc, 10}});
    EXPECT_EQ(best(body), (std::vector<int>{10}));
    EXPECT_TRUE(best({slot({})}).empty());  // a slot without masks proposes nothing
}

TEST_F(BestGear, AnotherTrendFitsOnlyWithTheMixAttributeOrATrendlessPlayer) {
    // Both templates have level 10 and so share a tier; only the trend decides whether 11 appears
    // beside 10, which has no trend.
    setTpls({{{"id", 10}, {"level", 10}}, {{"id", 11}, {"level", 10}, {"trend", 2}}});
    setOffers({{kStoreNpc, 10}, {kStoreNpc, 11}});
    struct Case {
        int playerTrend;
        int mixTrend;
        std::vector<int> expected;
    };
    // Template 11 has trend 2. Player trend 1 excludes it, trend 2 matches it, mix attribute 1
    // admits it despite trend 1, and trend 0 accepts every trend.
    const Case cases[] = {{1, 0, {10}}, {2, 0, {10, 11}}, {1, 1, {10, 11}}, {0, 0, {10, 11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trend " << c.playerTrend << " mix " << c.mixTrend);
        user()->getData().m_trend = c.playerTrend;
        // The key has to equal the mixTrendAttr setting from SetUp, because that setting names the
        // attribute.
        user()->getData().m_attrs["mixTrend"] = c.mixTrend;
        EXPECT_EQ(best(body), c.expected);
    }
}

TEST_F(BestGear, DragonRequestsNeedADragonAndMeasureAgainstIt) {
    setOffers({{kStoreNpc, 8}, {kStoreNpc, 10}, {kStoreNpc, 12}});
    const std::vector<Slot> dragonSlot{slot({{"dragonMask", 4}})};
    EXPECT_TRUE(best(dragonSlot).empty());

    // Static because the dragon is given its address, and TearDown still works on the player after
    // the test body has ended.
    static const BotTpl dragonTemplate(object({{"level", 12}}));
    user()->getData().m_dragon.setTemplate(&dragonTemplate);
    // The limit is the dragon's level 12 and not the player's 10; otherwise the result would be
    // 10.
    EXPECT_EQ(best(dragonSlot), (std::vector<int>{12}));
}

TEST_F(BestGear, MountRequestsNeedTheShownMount) {
    setTpls({{{"id", 1}, {"quality", 1}},
             {{"id", 2}, {"quality", 2}},
             {{"id", 3}, {"quality", 1}, {"mountGroupId", 9}}});
    // All three templates can be bought, so only the mount's quality and group can remove one.
    setOffers({{kStoreNpc, 1}, {kStoreNpc, 2}, {kStoreNpc, 3}});
    AmfLongMap<MountTpl> mounts;
    mounts[40] = MountTpl(object({{"quality", 1}, {"groupId", 6}}));
    store(&World::setMountTpls, std::move(mounts));
    const std::vector<Slot> mountSlot{slot({{"mountMask", 8}})};

    // The shown mount is reached through main screen, character window and info view. The steps
    // below add one link at a time, and each missing link must give an empty list.
    EXPECT_TRUE(best(mountSlot).empty());  // no main screen
    openMainScreen();
    EXPECT_TRUE(best(mountSlot).empty());  // no character window
    auto persWindow = std::make_shared<GUIPersWindow>();
    world->getMainGUI()->setPersWindow(persWindow);
    EXPECT_TRUE(best(mountSlot).empty());  // no info view
    auto info = std::make_shared<GUIUserInfo>(0, 0, false);
    persWindow->setUserInfo(info);
    EXPECT_TRUE(best(mountSlot).empty());  // no mount shown
    info->setShownMountTplId(40);
    // Quality 2 is above the mount's; group 9 is another mount group.
    EXPECT_EQ(best(mountSlot), (std::vector<int>{1}));
}

TEST_F(BestGear, ShipRequestsNeedTheShipSelectedInTheShipyard) {
    setTpls({{{"id", 1}, {"quality", 2}}, {{"id", 2}, {"quality", 3}}});
    setOffers({{kStoreNpc, 1}, {kStoreNpc, 2}});
    AmfLongMap<ShipTpl> shipTpls;
    // Quality 2 is the limit for the selected ship: template 1 of quality 2 fits and template 2 of
    // quality 3 does not.
    shipTpls[70] = ShipTpl(object({{"id", 70}, {"quality", 2}}));
    store(&World::setShipTpls, std::move(shipTpls));
    ShipVO ship;
    ship.setId("5");
    ship.setShipTplId(70);
    // The dock is keyed by the ship's id as text, so this key must equal both the id set above and
    // the one given to the shipyard.
    user()->getData().m_dock.getShips()["5"] = ship;
    const std::vector<Slot> shipSlot{slot({{"shipMask", 16}})};

    openMainScreen();
    EXPECT_TRUE(best(shipSlot).empty());  // the shipyard is closed
    world->getMainGUI()->setSeaDockShipId("6");
    EXPECT_TRUE(best(shipSlot).empty());  // not a ship of the dock
    world->getMainGUI()->setSeaDockShipId("5");
    EXPECT_EQ(best(shipSlot), (std::vector<int>{1}));
}

TEST_F(BestGear, TwoHandedUpgradesNeedALowerLevelSourceItem) {
    setTpls({{{"id", 8}, {"level", 8}},
             {{"id", 9}, {"level", 9}},
             {{"id", 10}, {"level", 10}},
             {{"id", 20}, {"level", 1}, {"slotId", 0}}});
    // Item 20 is sold but sits in slot 0, so it can enter a body slot result only as the upgrade
    // item of a listed upgrade.
    setOffers({{kStoreNpc, 8}, {kStoreNpc, 9}, {kStoreNpc, 10}, {kStoreNpc, 20}});
    struct Case {
        // Source template of the upgrade to 10. Source 9 has a lower level than 10, so the upgrade
        // is listed. Source 10 is not lower and source 11 has no template; then 10 is left out
        // although it is sold, and 9 remains the best.
        int from;
        std::vector<int> expected;
    };
    // The upgraded item (10) is listed under its own level after its source and the upgrade item.
    const Case cases[] = {{9, {9, 20, 10}}, {10, {9}}, {11, {9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        AmfLongMap<DoubleHandUpgrade> upgrades;
        upgrades[1] = DoubleHandUpgrade(object({{"upgrade", 20}, {"from", c.from}, {"to", 10}}));
        store(&World::setDoubleHandUpgrades, std::move(upgrades));
        EXPECT_EQ(best(body), c.expected);
    }
}

TEST_F(BestGear, DragonformRequestsUseTheTrendOfTheWornDragonform) {
    // Templates 10 and 11 differ only in trend. Template 30 is the dragonform to be worn; slot 0
    // keeps it out of the proposals.
    setTpls({{{"id", 10}, {"level", 10}, {"trend", 1}},
             {{"id", 11}, {"level", 10}, {"trend", 2}},
             {{"id", 30}, {"slotId", 0}, {"trend", 2}}});
    setOffers({{kStoreNpc, 10}, {kStoreNpc, 11}});
    const std::vector<Slot> dragonformSlot{slot({{"dragonFormMask", 32}})};
    EXPECT_EQ(best(dragonformSlot), (std::vector<int>{10}));  // the player's own trend
    // The player's own trend stays 1; the item placed as dragonform brings trend 2, which switches
    // the result from 10 to 11.
    user()->getBag().addItem(
        ItemData(object({{"id", "w1"}, {"itemTplId", 30}, {"place", object({{"dragonform", 1}})}})));
    EXPECT_EQ(best(dragonformSlot), (std::vector<int>{11}));
}

TEST_F(BestGear, RecommendedRightHandItemsMoveToTheirRightHandLevel) {
    setOffers({{kStoreNpc, 8}, {kStoreNpc, 10}});
    AmfLongMap<RecomendedItem> recommended;
    // For right hand requests template 10 counts as level 8 instead of 10. It then shares a tier
    // with template 8, so both are listed; without the move 10 would stand alone.
    recommended[0] = RecomendedItem(object({{"itemTplId", 10}, {"rightHandLevel", 8}}));
    store(&World::setRecomendedItems, std::move(recommended));
    EXPECT_EQ(best({slot({{"mask", 1}})}), (std::vector<int>{8, 10}));
    EXPECT_EQ(best(body), (std::vector<int>{10}));  // not the right hand
}

// ---- enchant offers --------------------------------------------------------------------------

TEST_F(GearStore, EnchantOffersOfTheHighestLevelWithinTheCurrentItem) {
    // Item 1 is the current item: level 20 is the upper limit, and trend 2 needs bit 2 in
    // enchantTrendMask. Masks 2 and 3 contain that bit, mask 1 does not. Template 25 is above the
    // limit and 15 loses to the sourced offers of level 20.
    setTpls(
        {{{"id", 1}, {"level", 20}, {"trend", 2}},
         {{"id", 15}, {"level", 15}, {"enchantSlot", "gem"}, {"tradable", true}, {"enchantTrendMask", 3}},
         {{"id", 20}, {"level", 20}, {"enchantSlot", "gem"}, {"tradable", true}, {"enchantTrendMask", 3}},
         {{"id", 21}, {"level", 20}, {"enchantSlot", "gem"}, {"enchantTrendMask", 3}},
         {{"id", 22}, {"level", 20}, {"enchantSlot", "gem"}, {"tradable", true}, {"enchantTrendMask", 1}},
         {{"id", 23}, {"level", 20}, {"enchantSlot", "gem"}, {"enchantTrendMask", 2}},
         {{"id", 25}, {"level", 25}, {"enchantSlot", "gem"}, {"tradable", true}, {"enchantTrendMask", 3}}});
    // Template 23 is not tradable, so this store offer is its only source and keeps it in the
    // result.
    setOffers({{kStoreNpc, 23}});
    // 21 has no source; 22's mask lacks the current item's trend bit.
    const std::vector<ItemSourceEntry> offers = world->findBestEnchantItems("gem", 1);
    // An assertion that stops the test, because the next checks index the second entry.
    ASSERT_EQ(idsOf(offers), (std::vector<int>{20, 23}));
    EXPECT_TRUE(offers[1].second.inGlobalStore);
    EXPECT_FALSE(offers[1].second.recommended);
    // Without a current item the highest sourced level wins.
    EXPECT_EQ(idsOf(world->findBestEnchantItems("gem", 999)), (std::vector<int>{25}));
}

TEST_F(GearStore, SlotCacheIsKeptUntilTheSessionIsReset) {
    setTpls({{{"id", 1}}});
    // These first lookups fill the caches, and an empty answer is cached like any other. Template
    // 2, added afterwards, stays invisible for slot 9 and for gem.
    EXPECT_TRUE(world->getItemTplsForSlot(9).empty());
    EXPECT_TRUE(world->getItemTplsForEnchantSlot("gem").empty());
    setTpls({{{"id", 1}}, {{"id", 2}, {"slotId", 9}, {"enchantSlot", "gem"}}});
    EXPECT_TRUE(world->getItemTplsForSlot(9).empty());
    EXPECT_TRUE(world->getItemTplsForEnchantSlot("gem").empty());
    // The body slot was not queried before, so its answer comes from the new table. A test may
    // thus replace templates freely until the first lookup of a slot, and needs resetSession after
    // it.
    EXPECT_EQ(world->getItemTplsForSlot(kBodySlot), (std::set<int>{1}));
    world->resetSession();
    EXPECT_EQ(world->getItemTplsForSlot(9), (std::set<int>{2}));
    EXPECT_EQ(world->getItemTplsForEnchantSlot("gem"), (std::set<int>{2}));
}

// ---- offers from the index against the whole-table scan --------------------------------------

/// The entries as text: template id and source flags.
std::string entriesText(const std::vector<ItemSourceEntry>& entries) {
    // Flags print as 0 or 1 in a fixed order, so "10:10100" means template 10, in the global store
    // and tradable. Entry order is part of the text and is compared too.
    std::ostringstream text;
    for (const ItemSourceEntry& entry : entries) {
        const ItemSourceInfo& info = entry.second;
        text << entry.first << ':' << info.inGlobalStore << info.soldByNpcs << info.tradable << info.craftable
             << info.recommended << ' ';
    }
    return text.str();
}

int idOf(const NpcItem* offer) {
    // Random offers have ids from 1 upwards, so -1 cannot be mistaken for a found offer.
    return offer ? offer->m_fields.getInt(NpcItem::kId) : -1;
}

std::string offersText(const std::vector<const NpcItem*>& offers) {
    std::ostringstream text;
    for (const NpcItem* offer : offers) text << offer->m_fields.getInt(NpcItem::kId) << ' ';
    return text.str();
}

// Builds a random world per seed, collects the answers of the offer queries as text without an
// index, builds the index and collects them again. Both lists must be equal, so the table scan
// serves as the reference and no expected values are written down.
TEST_F(GearStore, OfferIndexGivesTheAnswersOfTheTableScanOnRandomWorlds) {
    // More worlds: QM_GEAR_ORACLE_WORLDS=500.
    const char* worldsSetting = std::getenv("QM_GEAR_ORACLE_WORLDS");
    // Unset means 25 worlds. Text that is not a number becomes 0 through atoi and is raised to 1,
    // so the loop runs at least once.
    const int kWorlds = worldsSetting ? std::max(1, std::atoi(worldsSetting)) : 25;
    constexpr int kOtherShop = 8;
    // This NPC gets a record without shopDescr, while kUnknownNpc gets no record at all; both
    // still own offers.
    constexpr int kNoShop = 9;
    constexpr int kUnknownNpc = 50;
    const int npcIds[] = {kStoreNpc, kShopNpc, kOtherShop, kNoShop, kUnknownNpc};
    const std::string enchantSlots[] = {"gem", "rune", ""};
    const Slot body = slot({{"mask", 2}});
    const Slot rightHand(object({{"id", 4}, {"mask", 1}}));
    for (int seed = 1; seed <= kWorlds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seeding with the loop counter lets a failing world be rebuilt from the seed in the
        // trace. The draws of uniform_int_distribution may differ between standard libraries, so a
        // seed is comparable only within one.
        std::mt19937 random(seed);
        // The distribution is created anew for each draw, so the engine holds the entire random
        // state. Copying the engine is then enough to repeat a sequence.
        auto uniform = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        auto chance = [&uniform](int percent) { return uniform(1, 100) <= percent; };

        // Slot caches filled for the previous seed would otherwise answer with that world's
        // templates.
        world->resetSession();
        AmfMap<AmfMap<int>> enums;
        enums["slotMask"]["rightHand"] = 1;
        enums["moneyType"]["real"] = 2;
        store(&World::setEnum, std::move(enums));
        // Covers the same range as the template levels, so a world can have templates both within
        // and above the player's reach.
        user()->getData().m_level = uniform(0, 15);
        user()->getData().m_trend = uniform(0, 2);
        store(&World::setSettings, Settings(object({{"globalStoreNpc", kStoreNpc},
                                                    {"interKindClan", kInterKindClan},
                                                    {"mixTrendAttr", "mixTrend"},
                                                    {"questItemId", object({{"1", 3}})}})));
        AmfLongMap<Npc> npcs;
        npcs[kStoreNpc] = Npc(object({{"id", kStoreNpc}}));
        npcs[kShopNpc] = Npc(object({{"id", kShopNpc}, {"shopDescr", "Лавка"}}));
        npcs[kOtherShop] = Npc(object({{"id", kOtherShop}, {"shopDescr", "Кузница"}}));
        npcs[kNoShop] = Npc(object({{"id", kNoShop}}));
        store(&World::setNpcs, std::move(npcs));

        const int tplCount = uniform(20, 120);
        AmfLongMap<ItemTpl> tpls;
        for (int id = 1; id <= tplCount; ++id) {
            // Braced lists are evaluated from left to right, so the draws happen in a fixed order.
            // Inserting a member with a draw changes every world that follows from a seed.
            Amf source = object({{"id", id},
                                 {"level", uniform(0, 15)},
                                 {"trend", uniform(0, 2)},
                                 {"quality", uniform(0, 5)},
                                 {"kindId", uniform(0, 3)},
                                 {"slotId", uniform(0, 2) == 0 ? 4 : kBodySlot},
                                 {"tradable", chance(10)},
                                 {"enchantTrendMask", uniform(0, 3)}});
            // Only the first two names are given to templates; the third entry is used for queries
            // alone.
            if (chance(40)) source["enchantSlot"] = enchantSlots[uniform(0, 1)];
            if (chance(15)) source["packItemTplId"] = uniform(1, tplCount);
            tpls[id] = ItemTpl(source);
        }
        store(&World::setItemTpls, std::move(tpls));

        AmfLongMap<NpcItem> offers;
        // Up to two offers per template on average, so templates without offers and with several
        // both occur. Zero offers is possible as well.
        const int offerCount = uniform(0, tplCount * 2);
        for (int n = 0; n < offerCount; ++n) {
            const int key = uniform(1, 1000);  // repeated keys replace offers
            // The record's id equals its table key, so the ids in the answer texts identify the
            // exact offer that a query picked.
            NpcItem offer(object({{"id", key},
                                  {"npcId", npcIds[uniform(0, 4)]},
                                  {"itemTplId", uniform(1, tplCount + 3)},
                                  {"moneyType", uniform(0, 2)}}));
            if (chance(20)) offer.m_fields[NpcItem::kCondVisible] = core::FieldValue(ExpressionTree(Amf(0)));
            if (chance(20)) offer.m_fields[NpcItem::kCondBuy] = core::FieldValue(ExpressionTree(Amf(0)));
            if (chance(10)) offer.m_fields[NpcItem::kHidden] = core::FieldValue(true);
            offers[key] = std::move(offer);
        }
        AmfLongMap<Recipe> recipes;
        for (int key = 1; key <= tplCount / 4; ++key)
            recipes[key] = Recipe(object({{"itemTplId", uniform(1, tplCount)}, {"hideMissing", chance(50)}}));
        store(&World::setRecipes, std::move(recipes));
        AmfLongMap<RecomendedItem> recommended;
        for (int key = 1; key <= tplCount / 8; ++key)
            recommended[key] = RecomendedItem(
                object({{"itemTplId", uniform(1, tplCount)}, {"rightHandLevel", uniform(0, 12)}}));
        store(&World::setRecomendedItems, std::move(recommended));
        AmfLongMap<DoubleHandUpgrade> doubleHand;
        for (int key = 1; key <= tplCount / 10; ++key)
            doubleHand[key] = DoubleHandUpgrade(object({{"upgrade", uniform(1, tplCount)},
                                                        {"from", uniform(1, tplCount)},
                                                        {"to", uniform(1, tplCount)}}));
        store(&World::setDoubleHandUpgrades, std::move(doubleHand));

        // Every answer built on the offers, first by the table scan (no index yet), then again
        // from the index.
        auto answers = [&] {
            std::vector<std::string> texts;
            // The last request holds two slots, which also covers the merging of their results.
            for (const std::vector<const Slot*>& slots :
                 std::vector<std::vector<const Slot*>>{{&body}, {&rightHand}, {&rightHand, &body}})
                texts.push_back(entriesText(world->findBestItemsForSlots(slots)));
            // Each slot name is asked with current item 0, which has no template, with item 1 and
            // with a random one. The random one is drawn here, so every run of this lambda
            // advances the engine.
            for (const std::string& enchantSlot : enchantSlots)
                for (const int current : {0, 1, uniform(1, tplCount)})
                    texts.push_back(entriesText(world->findBestEnchantItems(enchantSlot, current)));
            // Goes past the last template because offers may name up to three ids without a
            // template; 0 is asked too.
            for (int id = 0; id <= tplCount + 3; ++id) {
                std::ostringstream text;
                text << id << ": " << offersText(world->findNpcItems(id, -1, false)) << "| "
                     << offersText(world->findNpcItems(id, kShopNpc, false)) << "| "
                     << offersText(world->findNpcItems(id, kStoreNpc, true)) << "| "
                     << "| " << idOf(world->findSellerOffer(id)) << ' '
                     << idOf(world->findGlobalStoreItem(id, false)) << ' '
                     << idOf(world->findGlobalStoreItem(id, true)) << ' ' << world->isInGlobalStore(id)
                     << world->isBuyableInGlobalStore(id);
                texts.push_back(text.str());
            }
            return texts;
        };
        store(&World::setNpcItems, std::move(offers));
        // Proves that the first run has no index to use. With a leftover index the test would
        // compare the index with itself.
        ASSERT_TRUE(world->getNpcItemIndex().empty());
        const std::mt19937 before = random;  // the same draws for both runs
        const std::vector<std::string> scanned = answers();
        world->indexNpcItems();
        // A world may have drawn no offers, and then an empty index is correct.
        ASSERT_EQ(world->getNpcItemIndex().empty(), world->getNpcItems().empty());
        // Rewinds the engine so that the second run draws the same current items for the enchant
        // queries; otherwise the texts would differ without any difference in the lookups.
        random = before;
        const std::vector<std::string> indexed = answers();
        // Stops here on unequal sizes, since the loop below indexes both lists by the first one's
        // length.
        ASSERT_EQ(indexed.size(), scanned.size());
        for (std::size_t i = 0; i < scanned.size(); ++i) EXPECT_EQ(indexed[i], scanned[i]) << "answer " << i;
        // Clears this seed's static store before the next one. The qualified call skips
        // GearStore::TearDown, so the player is not reset here; the full teardown still runs after
        // the test.
        StaticStoreFixture::TearDown();
    }
}

}  // namespace
}  // namespace qm::test
