// NPC shop offers judged for the signed-in player: the visibility and buy conditions, the offer
// look-ups at one NPC, in the global store and at an ordinary seller, and the NPCs that sell an
// item template.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

using core::Amf;

// The NPC ids (100, 5, 6) and the template ids (10, 11, 12) do not overlap, so a look-up that
// takes one for the other finds nothing instead of passing by chance.
constexpr int kGlobalStore = 100;
constexpr int kSmith = 5;   // a shop with a description
constexpr int kHermit = 6;  // sells without a shop description
constexpr int kGameMoney = 1;
constexpr int kRealMoney = 2;
constexpr int kSword = 10;
constexpr int kQuestScroll = 11;  // of a quest item kind
constexpr int kSwordPack = 12;    // packs swords

/// A condition description: a call of the named function with the arguments.
Amf call(const std::string& name, std::initializer_list<Amf> args) {
    Amf node = object({{"func", Amf(name)}});
    int i = 0;
    // Arguments are numbered from 0 in list order: call("cond.err", {Amf(0), Amf("x")}) yields
    // "func" = "cond.err", "a.0" = 0 and "a.1" = "x".
    for (const Amf& arg : args) node["a." + std::to_string(i++)] = arg;
    return node;
}
const Amf kPasses = call("value.const", {Amf(1)});
const Amf kFails = Amf(0);  // a constant: evaluates to 0

// SetUp stores the tables that offers refer to, but no offers: a test has to call offers() before
// its look-ups.
class ShopOffers : public StaticStoreFixture {
protected:
    void SetUp() override {
        // Kind 50 is the kind of kQuestScroll below, while the sword and the pack have kinds 1 and
        // 2. SellingNpcs depends on this difference.
        store(&World::setSettings, Settings(object({{"globalStoreNpc", Amf(kGlobalStore)},
                                                    {"questItemId", Amf(std::vector<Amf>{Amf(50)})}})));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"] = AmfMap<int>(object({{"game", Amf(kGameMoney)}, {"real", Amf(kRealMoney)}}));
        store(&World::setEnum, std::move(enums));
        AmfLongMap<Npc> npcs;
        npcs[kGlobalStore] = Npc(object({{"id", Amf(kGlobalStore)}}));
        // The shop description is what separates this NPC from kHermit in findSellerOffer and
        // findSellingNpcs. The global store has none either, yet it is not treated like kHermit.
        npcs[kSmith] = Npc(object({{"id", Amf(kSmith)}, {"shopDescr", Amf("Оружие и доспехи")}}));
        npcs[kHermit] = Npc(object({{"id", Amf(kHermit)}}));
        store(&World::setNpcs, std::move(npcs));
        AmfLongMap<ItemTpl> tpls;
        tpls[kSword] = ItemTpl(object({{"id", Amf(kSword)}, {"kindId", Amf(1)}}));
        tpls[kQuestScroll] = ItemTpl(object({{"id", Amf(kQuestScroll)}, {"kindId", Amf(50)}}));
        tpls[kSwordPack] =
            ItemTpl(object({{"id", Amf(kSwordPack)}, {"kindId", Amf(2)}, {"packItemTplId", Amf(kSword)}}));
        store(&World::setItemTpls, std::move(tpls));
    }

    /// Stores the offers (by their ids) and indexes them.
    void offers(std::vector<Amf> list) {
        AmfLongMap<NpcItem> table;
        // Keyed by the offer's own id, so the order of the list does not matter and a repeated id
        // would keep the last offer.
        for (const Amf& offer : list) table[offer.get("id").toInt()] = NpcItem(offer);
        store(&World::setNpcItems, std::move(table));
        // Storing a table leaves the offer index empty, so it must be rebuilt after every store.
        // The index points into the stored table, hence this order.
        world->indexNpcItems();
    }

    static Amf offer(int id, int npcId, int itemTplId,
                     std::initializer_list<std::pair<std::string, Amf>> more = {}) {
        Amf value = object({{"id", Amf(id)}, {"npcId", Amf(npcId)}, {"itemTplId", Amf(itemTplId)}});
        // Written after the three base members, so an entry of the same name would replace the
        // base value.
        for (const auto& member : more) value[member.first] = member.second;
        return value;
    }

    static std::vector<int> idsOf(const std::vector<const NpcItem*>& list) {
        std::vector<int> ids;
        for (const NpcItem* item : list) ids.push_back(item->m_fields.getInt(NpcItem::kId));
        return ids;
    }
    static std::vector<int> idsOf(const std::vector<const Npc*>& list) {
        std::vector<int> ids;
        for (const Npc* npc : list) ids.push_back(npc->m_fields.getInt(0));
        return ids;
    }
    // Offer ids in these tests start at 1, so -1 can stand for a null result in the expectations.
    static int idOf(const NpcItem* item) { return item ? item->m_fields.getInt(NpcItem::kId) : -1; }
};

TEST_F(ShopOffers, VisibleAndBuyConditions) {
    // One offer is put to three questions, because the buy check and the combined check treat the
    // message differently when the offer is invisible.
    struct Case {
        const char* name;
        Amf offer;
        bool visible;
        bool buyable;
        bool available;
        const char* message;  // after each call that takes one, starting from "prev"
        const char* availableMessage;
    };
    // With a first argument of 0, cond.err refuses and its second argument becomes the message. A
    // bare failing constant also refuses, but replaces "prev" with an empty message.
    const Amf refused = call("cond.err", {Amf(0), Amf("Не хватает денег")});
    const Case cases[] = {
        {"no conditions", offer(1, kSmith, kSword), true, true, true, "prev", "prev"},
        {"cond.err refuses", offer(1, kSmith, kSword, {{"condBuy", refused}}), true, false, false,
         "Не хватает денег", "Не хватает денег"},
        {"refused without cond.err", offer(1, kSmith, kSword, {{"condBuy", kFails}}), true, false, false, "",
         ""},
        {"cond.err lets it pass",
         offer(1, kSmith, kSword, {{"condBuy", call("cond.err", {kPasses, Amf("x")})}}), true, true, true,
         "prev", "prev"},
        {"invisible keeps the message",
         offer(1, kSmith, kSword, {{"condVisible", kFails}, {"condBuy", refused}}), false, false, false,
         "Не хватает денег", "prev"},
        {"visible through a condition", offer(1, kSmith, kSword, {{"condVisible", kPasses}}), true, true,
         true, "prev", "prev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NpcItem item(c.offer);
        EXPECT_EQ(world->checkVisibleCondition(item), c.visible);
        std::string message = "prev";
        EXPECT_EQ(world->checkBuyCondition(item, message), c.buyable);
        EXPECT_EQ(message, c.message);
        // A passing check leaves the message untouched, so without this reset the text written by
        // checkBuyCondition would show up in the second comparison.
        message = "prev";
        // Visibility is judged first. In the invisible row the buy condition's text is therefore
        // not written here and "prev" stays, although checkBuyCondition alone wrote the refusal
        // for the same offer.
        EXPECT_EQ(world->isNpcItemAvailable(item, message), c.available);
        EXPECT_EQ(message, c.availableMessage);
    }
}

TEST_F(ShopOffers, FindNpcItemsFiltersByNpc) {
    offers({offer(4, kSmith, kQuestScroll), offer(3, kGlobalStore, kSword), offer(2, kHermit, kSword),
            offer(1, kSmith, kSword, {{"condVisible", kFails}})});
    // Offer 1 is invisible and still listed: findNpcItems selects by template and NPC and leaves
    // the conditions to its callers. The offers were given as 4, 3, 2, 1 and come back in id
    // order.
    EXPECT_EQ(idsOf(world->findNpcItems(kSword, -1, false)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(idsOf(world->findNpcItems(kSword, -1, true)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(idsOf(world->findNpcItems(kSword, kSmith, false)), (std::vector<int>{1}));
    // The flag turns the NPC filter round, giving the offers of every NPC but kSmith. With -1 no
    // NPC is named, so the flag makes no difference above.
    EXPECT_EQ(idsOf(world->findNpcItems(kSword, kSmith, true)), (std::vector<int>{2, 3}));
    EXPECT_TRUE(world->findNpcItems(99, -1, false).empty());
}

TEST_F(ShopOffers, GlobalStoreOffer) {
    struct Case {
        const char* name;
        std::vector<Amf> offers;
        int unchecked;  // findGlobalStoreItem(kSword, false); -1: null
        int checked;    // findGlobalStoreItem(kSword, true)
        bool inStore;
    };
    // The checked look-up returns a lone store offer without judging it. Among several it skips
    // the invisible ones, prefers real money, then takes the first visible one, and gives null
    // when none is left. The unchecked look-up takes the lowest id.
    const Case cases[] = {
        {"unchecked takes the first even when invisible",
         {offer(1, kGlobalStore, kSword, {{"condVisible", kFails}, {"moneyType", Amf(kGameMoney)}}),
          offer(2, kGlobalStore, kSword, {{"moneyType", Amf(kGameMoney)}})},
         1,
         2,
         true},
        {"real money wins among visible offers",
         {offer(1, kGlobalStore, kSword, {{"moneyType", Amf(kGameMoney)}}),
          offer(2, kGlobalStore, kSword, {{"moneyType", Amf(kRealMoney)}})},
         1,
         2,
         true},
        {"without real money the first visible",
         {offer(1, kGlobalStore, kSword, {{"moneyType", Amf(kGameMoney)}}),
          offer(2, kGlobalStore, kSword, {{"moneyType", Amf(kGameMoney)}})},
         1,
         1,
         true},
        {"a single offer is not evaluated",
         {offer(1, kGlobalStore, kSword, {{"condVisible", kFails}})},
         1,
         1,
         false},
        {"no visible offer",
         {offer(1, kGlobalStore, kSword, {{"condVisible", kFails}}),
          offer(2, kGlobalStore, kSword, {{"condVisible", kFails}})},
         1,
         -1,
         false},
        {"only other NPCs' offers", {offer(1, kSmith, kSword)}, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole table, so offers of the previous case cannot answer for this one.
        offers(c.offers);
        EXPECT_EQ(idOf(world->findGlobalStoreItem(kSword, false)), c.unchecked);
        EXPECT_EQ(idOf(world->findGlobalStoreItem(kSword, true)), c.checked);
        // Judges visibility even for a lone offer: with one invisible offer
        // findGlobalStoreItem(kSword, true) returns offer 1, yet this is false. The two answers
        // are not interchangeable.
        EXPECT_EQ(world->isInGlobalStore(kSword), c.inStore);
    }
}

TEST_F(ShopOffers, RealMoneyOfferOfAnNpc) {
    offers({offer(1, kSmith, kSword, {{"moneyType", Amf(kGameMoney)}}),
            offer(2, kSmith, kSword, {{"moneyType", Amf(kRealMoney)}}),
            offer(3, kSmith, kSword, {{"moneyType", Amf(kRealMoney)}, {"condVisible", kFails}}),
            offer(4, kHermit, kSword, {{"condVisible", kFails}}), offer(5, kHermit, kQuestScroll)});
    // Offer 1 comes first but costs game money, and offer 3 costs real money but is invisible,
    // which leaves offer 2.
    EXPECT_EQ(idOf(world->findRealMoneyNpcItem(kSmith, kSword)), 2);
    // The lone offer is invisible and gives null, unlike the lone offer of the global store, which
    // is returned unjudged.
    EXPECT_EQ(idOf(world->findRealMoneyNpcItem(kHermit, kSword)), -1);
    // Offer 5 names no money type and is still returned, so a result is not proof of a real money
    // price.
    EXPECT_EQ(idOf(world->findRealMoneyNpcItem(kHermit, kQuestScroll)), 5);
    EXPECT_EQ(idOf(world->findRealMoneyNpcItem(kSmith, kQuestScroll)), -1);
    EXPECT_EQ(idOf(world->findRealMoneyNpcItem(77, kSword)), -1);
}

TEST_F(ShopOffers, SellerOffer) {
    // Offer 3 could be bought, but kHermit has no shop description and is passed over. That leaves
    // two refused offers, and the last of them is the answer.
    offers({offer(1, kSmith, kSword, {{"condBuy", kFails}}), offer(2, kSmith, kSword, {{"condBuy", kFails}}),
            offer(3, kHermit, kSword)});
    EXPECT_EQ(idOf(world->findSellerOffer(kSword)), 2);  // neither buyable: the last
    // Offer 1 is invisible, and both others can be bought: the first available offer wins, so 2
    // and not 3.
    offers({offer(1, kSmith, kSword, {{"condVisible", kFails}}), offer(2, kSmith, kSword),
            offer(3, kSmith, kSword)});
    EXPECT_EQ(idOf(world->findSellerOffer(kSword)), 2);
    offers({offer(1, kHermit, kSword)});
    EXPECT_EQ(world->findSellerOffer(kSword), nullptr);  // no seller with a shop
    EXPECT_EQ(world->findSellerOffer(99), nullptr);      // no template
}

TEST_F(ShopOffers, SellingNpcs) {
    // NPC 77 has no record in the NPC table, so offer 5 adds nothing to the lists below.
    offers({offer(1, kSmith, kSword), offer(2, kGlobalStore, kSword), offer(3, kHermit, kSword),
            offer(4, kSmith, kSword), offer(5, 77, kSword), offer(6, kHermit, kSwordPack),
            offer(7, kSmith, kQuestScroll)});
    const ItemTpl& sword = *world->getItemTpl(kSword);
    // One entry per offer in offer id order, not one per NPC: kSmith appears twice, for offers 1
    // and 4.
    EXPECT_EQ(idsOf(sword.findSellingNpcs(false, false)),
              (std::vector<int>{kSmith, kGlobalStore, kHermit, kSmith}));
    // The first flag drops kHermit for its lack of a shop description but keeps the global store,
    // which the second flag drops.
    EXPECT_EQ(idsOf(sword.findSellingNpcs(true, false)), (std::vector<int>{kSmith, kGlobalStore, kSmith}));
    EXPECT_EQ(idsOf(sword.findSellingNpcs(false, true)), (std::vector<int>{kSmith, kHermit, kSmith}));
    EXPECT_EQ(idsOf(sword.findSellingNpcs(true, true)), (std::vector<int>{kSmith, kSmith}));
    // The pack's own offers, then those of the template it packs.
    EXPECT_EQ(idsOf(world->getItemTpl(kSwordPack)->findSellingNpcs(false, false)),
              (std::vector<int>{kHermit, kSmith, kGlobalStore, kHermit, kSmith}));
    // kSmith does offer the scroll (offer 7), but its kind is listed in questItemId, and the list
    // stays empty.
    EXPECT_TRUE(world->getItemTpl(kQuestScroll)->findSellingNpcs(false, false).empty());
}

}  // namespace
}  // namespace qm::test
