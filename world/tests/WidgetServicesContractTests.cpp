// The toolkit tests' stand-in and the world's widget services over one fixture table: every hook
// the stand-in answers gives the world's answer, for what the table has and for what it lacks.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "gui/WidgetServices.h"
#include "gui/tests/ToolkitTestServices.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

using core::Amf;
using Table = WidgetServices::Table;
using NamedTable = WidgetServices::NamedTable;

/// Fields of a record of the fixture: its id and a marker that tells the tables apart.
PropertyBag markedFields(int id, int marker) {
    PropertyBag fields;
    fields.setInt(0, id);
    fields.setInt(30, marker);
    return fields;
}

template <class Record>
AmfLongMap<Record> oneRecord(int id, const PropertyBag& fields) {
    AmfLongMap<Record> table;
    table[id].m_fields = fields;
    return table;
}

template <class Record>
AmfMap<Record> oneNamedRecord(const std::string& name, const PropertyBag& fields) {
    AmfMap<Record> table;
    table[name].m_fields = fields;
    return table;
}

/// The same fixture stored in the world and in the stand-in.
class WidgetServicesContract : public StaticStoreFixture {
protected:
    void SetUp() override {
        // The world installs its services when it is made.
        worldServices = &WidgetServices::get();
        storeRecords();
        storeSettings();
        storeQualities();
        storeEnchantSlotGroups();
        storeOffersAndConstants();
    }

    void storeRecords() {
        struct Row {
            Table table;
            std::function<void(WidgetServicesContract&, const PropertyBag&)> store;
        };
        const std::vector<Row> rows = {
            {Table::Badges, [](auto& f, auto& b) { f.store(&World::setBadges, oneRecord<Badge>(7, b)); }},
        };
        int marker = 1;
        for (const Row& row : rows) {
            const PropertyBag fields = markedFields(7, marker++);
            row.store(*this, fields);
            standIn.records[{row.table, 7}] = fields;
            tables.push_back(row.table);
        }
        struct NamedRow {
            NamedTable table;
            std::function<void(WidgetServicesContract&, const PropertyBag&)> store;
        };
        const std::vector<NamedRow> named = {
            {NamedTable::EnchantSlots,
             [](auto& f, auto& b) {
                 f.store(&World::setEnchantSlots, oneNamedRecord<EnchantSlot>("seven", b));
             }},
        };
        for (const NamedRow& row : named) {
            const PropertyBag fields = markedFields(0, marker++);
            row.store(*this, fields);
            standIn.namedRecords[{row.table, "seven"}] = fields;
            namedTables.push_back(row.table);
        }
    }

    void storeSettings() {
        Settings settings(object({{"globalStoreNpc", Amf(100)}}));
        settings.m_fields.setInt(30, 102);
        standIn.settings = settings.m_fields;
        store(&World::setSettings, std::move(settings));
    }

    void storeQualities() {
        AmfLongMap<Quality> qualities;
        qualities[2] = Quality(object({{"id", 2}, {"color", "#102030"}, {"repRankColor", "#405060"}}));
        store(&World::setQualities, std::move(qualities));
        standIn.qualities[2] = {0x102030, 0x405060};
    }

    void storeEnchantSlotGroups() {
        // The slots in the order of their keys, not of their names; group 5 has none.
        Amf slots(core::AmfKind::Array);
        slots["2"] = "opal";
        slots["1"] = "ruby";
        slots["3"] = "amber";
        AmfLongMap<EnchantSlotGroup> groups;
        groups[4] = EnchantSlotGroup(object({{"id", 4}, {"slots", slots}}));
        groups[5] = EnchantSlotGroup(object({{"id", 5}}));
        store(&World::setEnchantSlotGroups, std::move(groups));
        standIn.enchantSlotNames[4] = {"ruby", "opal", "amber"};
    }

    void storeOffersAndConstants() {
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"] = AmfMap<int>(object({{"game", Amf(1)}, {"real", Amf(2)}}));
        store(&World::setEnum, std::move(enums));
        standIn.enums["moneyType"] = {{"game", 1}, {"real", 2}};
        AmfMap<AmfMap<int>> fightConsts;
        fightConsts["damage"] = AmfMap<int>(object({{"min", Amf(3)}}));
        store(&World::setFightConst, std::move(fightConsts));
        standIn.fightConsts["damage"] = {{"min", 3}};

        // NPC 100 offers item 10 for game money (offer 1) and for real money (offer 2).
        AmfLongMap<NpcItem> offers;
        offers[1] = NpcItem(object({{"id", 1}, {"npcId", 100}, {"itemTplId", 10}, {"moneyType", Amf(1)}}));
        offers[2] = NpcItem(object({{"id", 2}, {"npcId", 100}, {"itemTplId", 10}, {"moneyType", Amf(2)}}));
        standIn.offers[{100, 10}] = offers[2].m_fields;
        store(&World::setNpcItems, std::move(offers));
        world->indexNpcItems();
    }

    void TearDown() override {
        StaticStoreFixture::TearDown();
        world->indexNpcItems();
    }

    WidgetServices* worldServices = nullptr;
    ToolkitTestServices standIn;
    std::vector<Table> tables;
    std::vector<NamedTable> namedTables;
};

/// The marker of the record, -1 without a record.
int markerOf(const PropertyBag* record) {
    return record ? record->getInt(30) : -1;
}

TEST_F(WidgetServicesContract, TheTablesAndSettingsAnswerAlike) {
    WidgetServices& world = *worldServices;
    for (Table table : tables) {
        SCOPED_TRACE(static_cast<int>(table));
        EXPECT_NE(markerOf(standIn.getRecord(table, 7)), -1);
        EXPECT_EQ(markerOf(world.getRecord(table, 7)), markerOf(standIn.getRecord(table, 7)));
        EXPECT_EQ(world.getRecord(table, 8), nullptr);
        EXPECT_EQ(standIn.getRecord(table, 8), nullptr);
    }
    for (NamedTable table : namedTables) {
        SCOPED_TRACE(static_cast<int>(table));
        EXPECT_NE(markerOf(standIn.getRecord(table, "seven")), -1);
        EXPECT_EQ(markerOf(world.getRecord(table, "seven")), markerOf(standIn.getRecord(table, "seven")));
        EXPECT_EQ(world.getRecord(table, "eight"), nullptr);
        EXPECT_EQ(standIn.getRecord(table, "eight"), nullptr);
    }
    ASSERT_NE(world.getSettings(), nullptr);
    EXPECT_EQ(world.getSettings()->getInt(30), standIn.getSettings()->getInt(30));
}

TEST_F(WidgetServicesContract, QualitiesSlotsAndOffersAnswerAlike) {
    WidgetServices& world = *worldServices;
    for (int id : {2, 9, 0}) {
        SCOPED_TRACE(id);
        const auto mine = standIn.getQualityColours(id);
        const auto theirs = world.getQualityColours(id);
        ASSERT_EQ(theirs.has_value(), mine.has_value());
        if (!mine) continue;
        EXPECT_EQ(theirs->colour, mine->colour);
        EXPECT_EQ(theirs->rankColour, mine->rankColour);
    }
    for (int group : {4, 5, 6}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(world.getEnchantSlotNames(group), standIn.getEnchantSlotNames(group));
    }
    EXPECT_EQ(world.getEnchantSlotNames(4), (std::vector<std::string>{"ruby", "opal", "amber"}));
    for (const auto& [npc, item] : {std::pair{100, 10}, {100, 11}, {101, 10}}) {
        SCOPED_TRACE(std::to_string(npc) + "/" + std::to_string(item));
        const PropertyBag* mine = standIn.findRealMoneyOffer(npc, item);
        const PropertyBag* theirs = world.findRealMoneyOffer(npc, item);
        ASSERT_EQ(theirs != nullptr, mine != nullptr);
        if (mine) EXPECT_EQ(theirs->getInt(NpcItem::kId), mine->getInt(NpcItem::kId));
    }
}

TEST_F(WidgetServicesContract, ConstantsAndAScreenlessWorldAnswerAlike) {
    WidgetServices& world = *worldServices;
    const std::pair<std::string, std::string> names[] = {
        {"moneyType", "real"}, {"moneyType", "game"}, {"moneyType", "gold"}, {"kind", "real"}};
    for (const auto& [group, name] : names) {
        SCOPED_TRACE(group + "." + name);
        EXPECT_EQ(world.getEnumValue(group, name), standIn.getEnumValue(group, name));
        EXPECT_EQ(world.getFightConst(group, name), standIn.getFightConst(group, name));
    }
    EXPECT_EQ(world.getFightConst("damage", "min"), 3);
    EXPECT_EQ(standIn.getFightConst("damage", "min"), 3);

    // Neither has a screen yet: no frame, no tooltip shown, none to hide; no tutorial topic.
    EXPECT_EQ(world.getScreen(), nullptr);
    EXPECT_EQ(standIn.getScreen(), nullptr);
    EXPECT_EQ(world.showAlt(nullptr, EventParams()), standIn.showAlt(nullptr, EventParams()));
    world.hideAlt(-1);
    standIn.hideAlt(-1);
    EXPECT_EQ(world.hasTutorial("noSuchTopic"), standIn.hasTutorial("noSuchTopic"));
}

}  // namespace
}  // namespace qm::test
