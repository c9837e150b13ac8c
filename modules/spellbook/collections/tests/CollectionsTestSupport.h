/*
 * Fills the world's tables with a small store and gives each test setters for the parts that vary.
 * SetUp stores the fixed records first; a test then adds offers, groups, owned items and
 * collections, and builds its widget last so that it reads finished data. Setters for offers,
 * groups and collections replace a whole table, whereas own adds to the bag. Bus events are
 * delivered through flush, and commands gather in sent for the test to inspect.
 */
#pragma once
// The collections tests' fixture: the toolkit's display context with part templates (101 and up,
// the white test picture, kind 1 of subtype 1), the global store's NPC 9 and its offers, offer
// groups, the money types and qualities, collections made per test, and the player's bag items
// with "bag" and "collections" counts and group purchases. Commands sent are recorded; every
// table and user field is reset after each test.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "game/sender/CommandSender.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedCommands.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

/// Part templates of the tests.
inline constexpr int A = 101, B = 102, C = 103;

class CollectionsTest : public MainScreenToolkitTest, protected StoredTables {
public:
    // The price is per piece. Group 0 leaves the offer without a group, and any other value should
    // match a Group id passed to setGroups.
    struct Offer {
        int itemTplId;
        int price;
        int moneyType;
        int group;
    };
    // Pairs the group's limit with what the player has already bought from it. For example, {7, 3,
    // 0} leaves 3 pieces to buy.
    struct Group {
        int id;
        int maxCnt;
        int used;
    };

protected:
    static constexpr int kStoreNpc = 9;
    static constexpr int kGame = 1, kReal = 2;
    // Lies outside the part ids 101 to 110 and has quality 2 where they have 1, so a heading in
    // the reward's colour cannot be mistaken for one in a part's colour.
    static constexpr int kReward = 190;

    // The base fixture comes first, as the world and the user are used right after it. Subtype,
    // kind and template refer to one another by id, so these ids must be kept in step.
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        keepSentCommands(sent);
        // The same NPC id is written into each offer by setOffers, which is what places the offers
        // in the global store.
        store(&World::setSettings, Settings(object({{"globalStoreNpc", kStoreNpc}})));
        AmfLongMap<ItemSubType> subtypes;
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[1] = ItemKind(object({{"id", 1}, {"title", "Части"}, {"subtypeId", 1}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemTpl> tpls;
        for (int id = 101; id <= 110; ++id) tpls[id] = tpl(id, 1);
        tpls[kReward] = tpl(kReward, 2);
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<Quality> qualities;
        qualities[1] = Quality(object({{"id", 1}, {"color", "#5A4020"}}));
        qualities[2] = Quality(object({{"id", 2}, {"color", "#3c78ff"}}));
        store(&World::setQualities, std::move(qualities));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        store(&World::setEnum, std::move(enums));
        AmfLongMap<MoneyType> types;
        types[kGame] = MoneyType(object({{"id", kGame}, {"code", 1}}));
        types[kReal] = MoneyType(object({{"id", kReal}, {"code", 2}}));
        store(&World::setMoneyTypes, std::move(types));
        setOffers({});
        setGroups({});
        auto& d = user()->getData();
        d.m_money = 100000;
        d.m_real = 100000;
        d.m_level = 1;
        flush();
        // Drops whatever was sent during the set-up, so a test can rely on sent[0] being its own
        // first command.
        sent.clear();
    }
    void TearDown() override {
        resetStoredTables();
        // Rebuilds the offer index from the reset table, so it keeps no entries for this test's
        // offers.
        world->indexNpcItems();
        auto& d = user()->getData();
        d.m_bag.clear();
        d.m_npcItemGroups.clear();
        d.m_money = 0;
        d.m_real = 0;
        d.m_level = 0;
        // Done while sent still exists, since the vector dies with the fixture. The flush that
        // follows then has no recorder to write to.
        CommandSender::setSendSink(nullptr);
        flush();
        MainScreenToolkitTest::TearDown();
    }

    static ItemTpl tpl(int id, int quality) {
        return ItemTpl(object({{"id", id},
                               {"title", "Часть " + std::to_string(id)},
                               {"picture", "test_white.png"},
                               {"kindId", 1},
                               {"quality", quality},
                               {"stacked", true}}));
    }

    /// Offer ids from 1 in the list's order.
    void setOffers(const std::vector<Offer>& offers) {
        // Starts from an empty table, so each call discards the earlier offers, and an empty list
        // leaves the store with nothing to sell.
        AmfLongMap<NpcItem> table;
        int id = 0;
        for (const Offer& o : offers) {
            ++id;
            table[id] = NpcItem(object({{"id", id},
                                        {"npcId", kStoreNpc},
                                        {"itemTplId", o.itemTplId},
                                        {"price", o.price},
                                        {"moneyType", o.moneyType},
                                        {"npcItemGroupId", o.group}}));
        }
        store(&World::setNpcItems, std::move(table));
        // Must follow the store call, because the index is built from the table just put in place.
        world->indexNpcItems();
    }
    // Replaces both the groups and the player's purchases. A zero in used writes no purchase
    // entry, so the user data looks as it does before a first purchase.
    void setGroups(const std::vector<Group>& groups) {
        AmfLongMap<NpcItemGroup> table;
        auto& used = user()->getData().m_npcItemGroups;
        used.clear();
        for (const Group& g : groups) {
            table[g.id] = NpcItemGroup(object({{"id", g.id}, {"maxCnt", g.maxCnt}}));
            if (g.used) used[g.id] = g.used;
        }
        store(&World::setNpcItemGroups, std::move(table));
    }
    /// One stacked item of the template with the counts in "bag" and "collections".
    void own(int itemTplId, int bag, int collections = 0) {
        // The item id comes from the template, so A gets "i101". The template is looked up in the
        // world, which means SetUp must have stored it.
        ItemData item;
        item.setId("i" + std::to_string(itemTplId));
        item.setItemTplId(itemTplId);
        item.setItemTpl(world->getItemTpl(itemTplId));
        // Placed by counts, as the server sends a stacked item.
        core::Amf places = object({{"bag", bag}});
        // A zero leaves the key out, while "bag" is written even when it is 0.
        if (collections) places["collections"] = collections;
        item.setPlaceType(ItemPlaceType(places));
        user()->getBag().addItem(item);
    }
    /// A collection of id 1 ("items" keyed as given, "activators" by template id).
    const Template::Collection* setCollection(const std::vector<std::pair<std::string, int>>& items,
                                              const std::map<int, int>& activators = {},
                                              const std::string& title = "Монеты", int id = 1) {
        core::Amf itemMap = object({});
        // Keys stay strings, so "10" sorts before "2". A repeated key keeps the last template
        // given.
        for (const auto& [key, tplId] : items) itemMap[key] = tplId;
        core::Amf activatorMap = object({});
        for (const auto& [tplId, count] : activators) activatorMap[std::to_string(tplId)] = count;
        // Calling again with the same id replaces that collection, while a new id joins the ones
        // made before.
        m_collections[id] = Template::Collection(object({{"id", id},
                                                         {"title", title},
                                                         {"targetItem", kReward},
                                                         {"items", itemMap},
                                                         {"activators", activatorMap}}));
        // The store call consumes its argument, so it gets a copy and m_collections stays whole
        // for the next call.
        AmfLongMap<Template::Collection> copy = m_collections;
        store(&World::setCollections, std::move(copy));
        // Looked up after storing, so the pointer refers to the world's record and not to the
        // fixture's copy.
        return world->getCollection(id);
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }

    World* world = nullptr;
    std::vector<core::Amf> sent;

private:
    // Gathers one test's collections, because the world takes them as a whole table and not one at
    // a time.
    AmfLongMap<Template::Collection> m_collections;
};

}  // namespace qm::test
