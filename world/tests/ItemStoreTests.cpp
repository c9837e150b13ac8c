// Items and item templates read against the static store: template lookup and "tradable",
// maximum durability, item-info updates, houses holding an item, the spell target test.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "protocol/events/AccountEvents.h"
#include "records/ClanRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

using core::Amf;

// An explicit null differs from a default-constructed Amf, which is undefined; the cases below use
// undefined to mean that the key is left out.
Amf null() {
    return Amf(core::AmfKind::Null);
}

// Template 7 is tradable, template 8 says nothing about it, and both have durability 75. No
// template 99 is stored, so the tests use that id for a failed lookup.
class ItemStore : public StaticStoreFixture {
protected:
    void SetUp() override {
        AmfLongMap<ItemTpl> tpls;
        tpls[7] = ItemTpl(object({{"id", Amf(7)}, {"maxDurability", Amf(75)}, {"tradable", Amf(true)}}));
        tpls[8] = ItemTpl(object({{"id", Amf(8)}, {"maxDurability", Amf(75)}}));
        store(&World::setItemTpls, std::move(tpls));
        // Half of 75 is 37.5, so this multiplier lets MaximumDurability show which way a half is
        // rounded.
        store(&World::setSettings, Settings(object({{"brokenItemMult", Amf(0.5)}})));
    }

    static std::shared_ptr<ItemInfo> info(Amf members) {
        members["evt"] = Amf("itemInfo");
        return std::make_shared<ItemInfo>(members);
    }
};

TEST_F(ItemStore, TemplateAndTradable) {
    struct Case {
        const char* name;
        int itemTplId;
        Amf tradable;  // undefined: the key is missing
        bool expected;
    };
    const Case cases[] = {
        {"null beats the template", 7, null(), false},
        {"missing takes the template", 7, Amf(), true},
        {"missing, template says no", 8, Amf(), false},
        {"missing without a template", 99, Amf(), false},
        {"sent true without a template", 99, Amf(true), true},
        {"sent false", 7, Amf(false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Amf source = object({{"id", Amf("i")}, {"itemTplId", Amf(c.itemTplId)}});
        // Null is written as a present key and undefined leaves the key out. For template 7 that
        // decides the result: null gives false, a missing key gives the template's true.
        if (!c.tradable.isUndefined()) source["tradable"] = c.tradable;
        const ItemData item(source);
        EXPECT_EQ(item.getTradable(), c.expected);
        EXPECT_EQ(item.getItemTpl(), world->getItemTpl(c.itemTplId));
    }
    // The loop only compares the item with the store's own answer for 99; this check pins that
    // answer down to nullptr.
    EXPECT_EQ(ItemData(object({{"itemTplId", Amf(99)}})).getItemTpl(), nullptr);
}

TEST_F(ItemStore, MaximumDurability) {
    ItemData item(object({{"id", Amf("i")}, {"itemTplId", Amf(7)}}));
    EXPECT_EQ(item.getMaxDurability(), 75);
    item.setBroken(true);
    EXPECT_EQ(item.getMaxDurability(), 38);  // 37.5 rounds half up
    // With no template the base is 0, so the broken multiplier has nothing to reduce.
    EXPECT_EQ(ItemData(object({{"itemTplId", Amf(99)}, {"broken", Amf(true)}})).getMaxDurability(), 0);
}

TEST_F(ItemStore, UpdateFromItemInfo) {
    ItemData item(object({{"id", Amf("i9")},
                          {"itemTplId", Amf(8)},
                          {"durability", Amf(40)},
                          {"trade", Amf(3)},
                          {"tradable", Amf(true)},
                          {"target", object({{"nick", Amf("Марта")}})}}));
    // The update carries a different id, template and trade, and leaves out durability, target and
    // tradable, so the checks can tell kept, replaced and reset values apart.
    item.updateFromItemInfo(info(object({{"id", Amf("other")},
                                         {"itemTplId", Amf(7)},
                                         {"place", object({{"bag", Amf(2)}})},
                                         {"trade", Amf(9)},
                                         {"charge", Amf(4)}})));
    EXPECT_EQ(item.getId(), "i9");
    EXPECT_EQ(item.getItemTpl(), world->getItemTpl(7));
    // A durability missing from the update becomes 0 and the old 40 is lost, whereas the target,
    // also missing, is kept.
    EXPECT_EQ(item.getDurability(), 0);
    EXPECT_EQ(item.getCharge(), 4);
    EXPECT_EQ(item.getTrade(), 3);
    EXPECT_EQ(item.getTarget().m_fields.getString(0), "Марта");
    EXPECT_TRUE(item.getTradable());
    EXPECT_EQ(item.getPlace("bag"), 2);

    // An absent "tradable" keeps the current value without a template; an engaged one wins.
    item.updateFromItemInfo(
        info(object({{"itemTplId", Amf(99)}, {"target", object({{"nick", Amf("Ян")}})}})));
    EXPECT_TRUE(item.getTradable());
    EXPECT_EQ(item.getTarget().m_fields.getString(0), "Ян");
    // Places are replaced as a whole: this update has no "place", so the earlier bag count of 2 is
    // gone.
    EXPECT_TRUE(item.getPlaceType().getPlaces().empty());
    // Template 7 says true, so the false below can only come from the sent value.
    item.updateFromItemInfo(info(object({{"itemTplId", Amf(7)}, {"tradable", Amf(false)}})));
    EXPECT_FALSE(item.getTradable());

    // Building from an info does take its id, with the number 12 read as text, but trade still
    // stays out and remains 0. The missing "tradable" comes from template 7.
    const ItemData built(info(object({{"id", Amf(12)}, {"itemTplId", Amf(7)}, {"trade", Amf(5)}})));
    EXPECT_EQ(built.getId(), "12");
    EXPECT_EQ(built.getTrade(), 0);
    EXPECT_TRUE(built.getTradable());
}

TEST_F(ItemStore, HousesHoldingTheItem) {
    AmfLongMap<House> houses;
    houses[1] = House(object({{"id", Amf(1)}, {"chest", Amf("chest1")}}));
    houses[2] = House(object({{"id", Amf(2)}, {"chest", Amf("chest2")}}));
    houses[3] = House(object({{"id", Amf(3)}, {"chest", Amf("chest3")}}));
    store(&World::setHouses, std::move(houses));
    AmfLongMap<UserHouse> own;
    for (int id : {1, 2, 3, 4}) own[id] = UserHouse();
    UserVO* user = world->getUserVO();
    user->setHouses(own);

    // House 4 has no template; chest3 holds none of the item.
    const ItemData item(object(
        {{"id", Amf("i")}, {"place", object({{"chest2", Amf(1)}, {"chest1", Amf(2)}, {"chest3", Amf(0)}})}}));
    // The result follows the house ids, 1 then 2, although the item names chest2 first and chest1
    // has the larger count.
    const auto holding = item.getHousesHoldingItem();
    ASSERT_EQ(holding.size(), 2u);
    // The results point at the player's own UserHouse entries, not at copies or at the House
    // templates.
    EXPECT_EQ(holding[0], &user->getHouses().at(1));
    EXPECT_EQ(holding[1], &user->getHouses().at(2));
    // The houses were set on the world's player, so they are emptied again. This comes after the
    // checks because holding points into that map.
    user->setHouses({});
}

TEST_F(ItemStore, SpellTargetsOpponentOrSelf) {
    // The type codes come from the stored fight constants: 2 for the opponent and 3 for self.
    // Types 1 and 4 in the loop are the neighbours that must not match.
    AmfMap<AmfMap<int>> fightConst(
        object({{"spellTargetType", object({{"opp", Amf(2)}, {"self", Amf(3)}})}}));
    store(&World::setFightConst, std::move(fightConst));
    for (int type : {1, 2, 3, 4}) {
        const ItemTpl tpl(object({{"spellTargetType", Amf(type)}}));
        EXPECT_EQ(tpl.targetsOppOrSelf(), type == 2 || type == 3) << type;
    }
}

}  // namespace
}  // namespace qm::test
