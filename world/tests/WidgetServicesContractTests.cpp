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
#include "records/ReputationRanks.h"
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
        storeLevelsAndSettings();
        storeQualitiesAndRanks();
        storeEnchantSlotGroups();
        storeOffersAndConstants();
    }

    void storeRecords() {
        struct Row {
            Table table;
            std::function<void(WidgetServicesContract&, const PropertyBag&)> store;
        };
        const std::vector<Row> rows = {
            {Table::Achievements,
             [](auto& f, auto& b) { f.store(&World::setAchievements, oneRecord<Achievement>(7, b)); }},
            {Table::Badges, [](auto& f, auto& b) { f.store(&World::setBadges, oneRecord<Badge>(7, b)); }},
            {Table::BgTpls, [](auto& f, auto& b) { f.store(&World::setBgTpls, oneRecord<BgTpl>(7, b)); }},
            {Table::BotTpls, [](auto& f, auto& b) { f.store(&World::setBotTpls, oneRecord<BotTpl>(7, b)); }},
            {Table::ClanEmblems,
             [](auto& f, auto& b) { f.store(&World::setClanEmblems, oneRecord<ClanEmblem>(7, b)); }},
            {Table::Collections,
             [](auto& f, auto& b) {
                 f.store(&World::setCollections, oneRecord<Template::Collection>(7, b));
             }},
            {Table::ItemGroups,
             [](auto& f, auto& b) { f.store(&World::setItemGroups, oneRecord<ItemGroup>(7, b)); }},
            {Table::ItemKinds,
             [](auto& f, auto& b) { f.store(&World::setItemKinds, oneRecord<ItemKind>(7, b)); }},
            {Table::QueueTpls,
             [](auto& f, auto& b) { f.store(&World::setQueueTpls, oneRecord<QueueTpl>(7, b)); }},
            {Table::Ranks, [](auto& f, auto& b) { f.store(&World::setRanks, oneRecord<Rank>(7, b)); }},
            {Table::Ranks2, [](auto& f, auto& b) { f.store(&World::setRanks2, oneRecord<Rank2>(7, b)); }},
            {Table::Reputations,
             [](auto& f, auto& b) { f.store(&World::setReputations, oneRecord<Reputation>(7, b)); }},
            {Table::Tasks, [](auto& f, auto& b) { f.store(&World::setTasks, oneRecord<Task>(7, b)); }},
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
            {NamedTable::ChatPictures,
             [](auto& f, auto& b) {
                 f.store(&World::setChatPictures, oneNamedRecord<ChatPicture>("seven", b));
             }},
            {NamedTable::EnchantSlots,
             [](auto& f, auto& b) {
                 f.store(&World::setEnchantSlots, oneNamedRecord<EnchantSlot>("seven", b));
             }},
            {NamedTable::HelpPictures,
             [](auto& f, auto& b) {
                 f.store(&World::setHelpPictures, oneNamedRecord<HelpPicture>("seven", b));
             }},
            {NamedTable::Smiles,
             [](auto& f, auto& b) { f.store(&World::setSmiles, oneNamedRecord<Smile>("seven", b)); }},
            {NamedTable::Urls,
             [](auto& f, auto& b) { f.store(&World::setUrls, oneNamedRecord<Url>("seven", b)); }},
        };
        for (const NamedRow& row : named) {
            const PropertyBag fields = markedFields(0, marker++);
            row.store(*this, fields);
            standIn.namedRecords[{row.table, "seven"}] = fields;
            namedTables.push_back(row.table);
        }
    }

    void storeLevelsAndSettings() {
        // The "levels" record of level 3 has the id 40.
        PropertyBag level = markedFields(40, 101);
        level.setInt(2, 3);
        store(&World::setLevels, oneRecord<Level>(40, level));
        standIn.levels[3] = level;
        Settings settings(object({{"globalStoreNpc", Amf(100)}}));
        settings.m_fields.setInt(30, 102);
        standIn.settings = settings.m_fields;
        store(&World::setSettings, std::move(settings));
    }

    void storeQualitiesAndRanks() {
        AmfLongMap<Quality> qualities;
        qualities[2] = Quality(object({{"id", 2}, {"color", "#102030"}, {"repRankColor", "#405060"}}));
        store(&World::setQualities, std::move(qualities));
        standIn.qualities[2] = {0x102030, 0x405060};
        // Rank 7 is of the known quality, rank 8 of an unknown one.
        store(&World::setReputationRanks,
              ReputationRanks::readFromAmf(object(
                  {{"7", object({{"id", 7}, {"title", "Почёт"}, {"quality", 2}, {"reputationId", 3}})},
                   {"8", object({{"id", 8}, {"title", "Забвение"}, {"quality", 9}, {"reputationId", 3}})}})));
        standIn.rankTitles[7] = {"Почёт", 0x102030};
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

        AmfLongMap<Area> areas;
        areas[13] = Area(object({{"id", 13}, {"title", "Пристань"}}));
        store(&World::setAreas, std::move(areas));
        standIn.titles[{"areas", 13}] = "Пристань";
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

TEST_F(WidgetServicesContract, TheTablesLevelsAndSettingsAnswerAlike) {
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
    // A level is found by its "level" field, not by the record's id.
    for (int level : {3, 40, 4}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(markerOf(world.findLevel(level)), markerOf(standIn.findLevel(level)));
    }
    EXPECT_EQ(markerOf(world.findLevel(3)), 101);
    ASSERT_NE(world.getSettings(), nullptr);
    EXPECT_EQ(world.getSettings()->getInt(30), standIn.getSettings()->getInt(30));
}

TEST_F(WidgetServicesContract, QualitiesRanksSlotsAndOffersAnswerAlike) {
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
    // Rank 8's quality is unknown: no title, as for a rank there is not.
    for (int id : {7, 8, 99}) {
        SCOPED_TRACE(id);
        const auto mine = standIn.getReputationRankTitle(id);
        const auto theirs = world.getReputationRankTitle(id);
        ASSERT_EQ(theirs.has_value(), mine.has_value());
        if (!mine) continue;
        EXPECT_EQ(theirs->title, mine->title);
        EXPECT_EQ(theirs->colour, mine->colour);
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

TEST_F(WidgetServicesContract, ConstantsTitlesAndAScreenlessWorldAnswerAlike) {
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
    const std::pair<std::string, int> titles[] = {{"areas", 13}, {"areas", 14}, {"noSuchTable", 13}};
    for (const auto& [key, id] : titles) {
        SCOPED_TRACE(key + " " + std::to_string(id));
        EXPECT_EQ(world.getTemplateTitle(key, id), standIn.getTemplateTitle(key, id));
    }
    EXPECT_EQ(world.getTemplateTitle("areas", 14), "InvalidTemplate: areas");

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
