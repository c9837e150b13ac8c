// The static data store: storing tables, the derived indexes, the session reset, the intro-video
// list file, titles and named constants, and the expression services.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionServices.h"
#include "base/PlatformFiles.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// Fields are addressed by number, so a number must match the record's own field layout. Fields
// that are not listed stay unset and read as 0 through getInt.
template <class Record>
Record withInts(std::initializer_list<std::pair<PropertyBag::Field, int>> fields) {
    Record record;
    for (const auto& field : fields) record.m_fields.setInt(field.first, field.second);
    return record;
}

// Fields 1 and 2 hold the area and the bot template. The record's own id stays unset, because the
// tests identify a bot by its key in the table.
AreaBot areaBot(int areaId, int botTplId) {
    return withInts<AreaBot>({{1, areaId}, {2, botTplId}});
}

// Sets no offer id either: the order within the index is checked against the keys of the table.
NpcItem npcItem(int npcId, int itemTplId) {
    return withInts<NpcItem>({{NpcItem::kNpcId, npcId}, {NpcItem::kItemTplId, itemTplId}});
}

// Keys come in the map's iteration order, so the expectations check the order as well as the
// content.
template <class Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

/// Starts every test from an empty store for the tables it touches.
class StaticStore : public ::testing::Test {
protected:
    // The world is one instance shared by the tests, so tables stored by an earlier test would
    // still be there. TitlesAndConstants, for one, first expects 0 and "" from the constants,
    // which needs those tables emptied here.
    void SetUp() override {
        world->setAreas({});
        world->setAreaBots({});
        world->setNpcItems({});
        world->setSmiles({});
        world->setRanks({});
        world->setRanks2({});
        world->setMenuButtons({});
        world->setEnum({});
        world->setFightConst({});
        world->setClanConst({});
        world->setLogConst({});
        world->setDragonformSettings({});
        world->setClanSettings({});
        world->setUserConditions({});
        world->setSettings({});
    }

    // Initialised when the fixture object is made, which is before SetUp runs and uses it.
    World* const world = World::getInstance();
};

TEST(StaticTableList, HoldsEveryKeyOnceInLoadOrder) {
    std::vector<std::string> keys;
// Each entry of the included list expands to one push_back of its key, in the order of the list;
// the other arguments are ignored. The macro is undefined afterwards so that it does not reach the
// code below.
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) keys.push_back(key);
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
    // Adding or removing a table changes this count. Comparing it with the size of the set then
    // shows that no key is repeated.
    ASSERT_EQ(keys.size(), 184u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(keys.front(), "settings");
    // Pins a position in the middle of the load order: a table inserted anywhere before
    // "translation" shifts this index.
    EXPECT_EQ(keys[61], "translation");
    EXPECT_EQ(keys.back(), "chests");
}

TEST_F(StaticStore, StoringATableReplacesItWhole) {
    AmfLongMap<Area> first;
    // Indexing a missing key creates a default record, which is all this test needs.
    first[1];
    first[2];
    world->setAreas(std::move(first));
    EXPECT_TRUE(first.empty());  // moved from
    AmfLongMap<Area> second;
    second[2];
    second[3];
    world->setAreas(std::move(second));
    EXPECT_EQ(keysOf(world->getAreas()), (std::vector<int>{2, 3}));
    // Id 1 existed in the first table and must be gone, which shows that the second store did not
    // merge. The other ids were in neither table.
    for (int id : {1, 0, -1, 4}) EXPECT_EQ(world->getArea(id), nullptr) << id;
    // The getter returns the address of the stored record and not of a copy, so such a pointer
    // must not be kept across the next store of the table.
    EXPECT_EQ(world->getArea(3), &world->getAreas().at(3));

    AmfMap<Smile> smiles;
    // Names are matched exactly: another case, a trailing blank, a shortened name and the empty
    // name all give null below.
    smiles["smile"];
    world->setSmiles(std::move(smiles));
    EXPECT_NE(world->getSmile("smile"), nullptr);
    for (const char* name : {"Smile", "smile ", "smil", ""})
        EXPECT_EQ(world->getSmile(name), nullptr) << name;
}

TEST_F(StaticStore, SettingsRecordReplacedByOneWithoutAFieldAnswersItsDefault) {
    world->setSettings(withInts<Settings>({{34, 5}}));
    EXPECT_EQ(world->getSettings().m_fields.getInt(34), 5);
    // The new record replaces the old one as a whole. Field 34 is absent from it and reads 0; the
    // former 5 is not carried over.
    world->setSettings(Settings());
    EXPECT_EQ(world->getSettings().m_fields.getInt(34), 0);
}

TEST_F(StaticStore, AreaBotIndexIsTheUnionOfEveryStore) {
    AmfLongMap<AreaBot> first;
    first[1] = areaBot(5, 10);
    first[2] = areaBot(5, 11);
    first[3] = areaBot(7, 10);
    world->setAreaBots(std::move(first));
    AmfLongMap<AreaBot> second;
    second[1] = areaBot(5, 10);
    second[4] = areaBot(6, 12);
    world->setAreaBots(std::move(second));

    // The first store gives 5 -> {10, 11} and 7 -> {10}. The second adds 6 -> {12} and repeats the
    // pair 5, 10 without effect. Template 11 and area 7 remain although the second table has
    // neither.
    const std::map<int, std::set<int>> expected = {{5, {10, 11}}, {6, {12}}, {7, {10}}};
    EXPECT_EQ(world->getAreaBotTplIds(), expected);
    // Unlike its index, the table itself is replaced: bots 2 and 3 are gone. The index can
    // therefore name pairs that the current table lacks.
    EXPECT_EQ(keysOf(world->getAreaBots()), (std::vector<int>{1, 4}));
}

TEST_F(StaticStore, NpcOfferIndexListsEachOfferOnceInIdOrder) {
    AmfLongMap<NpcItem> items;
    // Offers 7 and 3 share NPC 1 and template 2 and are entered out of id order, which makes both
    // the grouping and the sorting visible.
    items[7] = npcItem(1, 2);
    items[3] = npcItem(1, 2);
    items[5] = npcItem(1, 3);
    items[9] = npcItem(4, 2);
    world->setNpcItems(std::move(items));
    EXPECT_TRUE(world->getNpcItemIndex().empty());  // built after the load, not by the setter

    // Indexing twice must give the same result. If a run appended to the former index, NPC 1 and
    // template 2 would list four offers instead of two.
    for (int run = 0; run < 2; ++run) {
        world->indexNpcItems();
        const auto& index = world->getNpcItemIndex();
        ASSERT_EQ(index.size(), 2u);
        // The index leads from NPC id to template id to the offers, held as pointers to the
        // records of the stored table.
        const auto& offers = index.at(1).at(2);
        ASSERT_EQ(offers.size(), 2u) << "run " << run;
        EXPECT_EQ(offers[0], world->getNpcItem(3));
        EXPECT_EQ(offers[1], world->getNpcItem(7));
        EXPECT_EQ(index.at(1).at(3).size(), 1u);
        EXPECT_EQ(index.at(4).at(2).front(), world->getNpcItem(9));
    }

    // A new table drops the pointers into the old one.
    AmfLongMap<NpcItem> later;
    later[1] = npcItem(8, 8);
    world->setNpcItems(std::move(later));
    EXPECT_TRUE(world->getNpcItemIndex().empty());
    world->indexNpcItems();
    EXPECT_EQ(world->getNpcItemIndex().size(), 1u);
}

TEST_F(StaticStore, SessionResetEmptiesSessionRecordsAndIndexes) {
    // One field is set in each record, so that an empty bag after the reset can be told from one
    // that never held anything.
    world->setSettings(withInts<Settings>({{1, 1}}));
    world->setDragonSettings(withInts<DragonSettings>({{1, 1}}));
    world->setSeaFightSettings(withInts<SeaFightSettings>({{1, 1}}));
    world->setFightSettings(withInts<FightSettings>({{1, 1}}));
    world->setClanSettings(withInts<ClanSettings>({{1, 1}}));
    AmfLongMap<AreaBot> bots;
    bots[1] = areaBot(5, 10);
    world->setAreaBots(std::move(bots));
    AmfLongMap<NpcItem> items;
    items[1] = npcItem(1, 2);
    world->setNpcItems(std::move(items));
    world->indexNpcItems();

    world->resetSession();

    EXPECT_TRUE(world->getSettings().m_fields.empty());
    EXPECT_TRUE(world->getDragonSettings().m_fields.empty());
    EXPECT_TRUE(world->getSeaFightSettings().m_fields.empty());
    EXPECT_TRUE(world->getFightSettings().m_fields.empty());
    EXPECT_TRUE(world->getAreaBotTplIds().empty());
    // After a reset the offer index has to be built again with indexNpcItems, even though the
    // offer table itself is still stored.
    EXPECT_TRUE(world->getNpcItemIndex().empty());
    // The clan settings survive the reset, unlike the four settings records checked above.
    EXPECT_EQ(world->getClanSettings().m_fields.getInt(1), 1);
    EXPECT_EQ(world->getAreaBots().size(), 1u);  // tables stay until the next load
}

TEST_F(StaticStore, MenuButtonLevelResetsByCode) {
    AmfMap<MenuButton> buttons;
    // Field 0 is set next to the level to show that the reset changes the level and leaves the
    // rest of the record alone.
    buttons["bag"] = withInts<MenuButton>({{MenuButton::kLevel, 12}, {0, 4}});
    buttons["map"] = withInts<MenuButton>({{MenuButton::kLevel, 7}});
    world->setMenuButtons(std::move(buttons));
    world->resetMenuButtonLevel("bag");
    // The code is matched with its case, so "Map" names no button: the call must do nothing, and
    // "map" keeps its level 7.
    world->resetMenuButtonLevel("Map");
    EXPECT_EQ(world->getMenuButton("bag")->m_fields.getInt(MenuButton::kLevel), 0);
    EXPECT_EQ(world->getMenuButton("bag")->m_fields.getInt(0), 4);
    EXPECT_EQ(world->getMenuButton("map")->m_fields.getInt(MenuButton::kLevel), 7);
}

class IntroVideoStore : public StaticStore {
protected:
    // Joined without a separator, so the writable path has to end with one.
    std::string settingsFolder() const { return Platform::getWritablePath() + "settings"; }
    static AmfLongMap<IntroVideo> videos(std::initializer_list<std::pair<int, const char*>> rows) {
        AmfLongMap<IntroVideo> table;
        for (const auto& row : rows)
            table[row.first].m_fields[IntroVideo::kVideoDesktop] = std::string(row.second);
        return table;
    }
    // Reads the list back from disk on each call, so the test checks what was written and not what
    // the world holds in memory.
    core::Amf listFile() const {
        core::Amf list;
        list.loadFromFile(settingsFolder() + "/intro_videos.amf");
        return list;
    }
};

TEST_F(IntroVideoStore, StoringWritesTheNamesInIdOrder) {
    // Removes a list left by an earlier run; otherwise a store that wrote nothing could still
    // pass.
    fs::remove_all(settingsFolder());
    fs::create_directories(settingsFolder());
    // Id 9 is given before id 4, but the list follows the ids: entry 0 is the name of video 4. The
    // part after the question mark is kept in the name.
    world->setIntroVideos(videos({{9, "b.ogv?ux=2"}, {4, "a.ogv?ux=1"}}));
    const core::Amf list = listFile();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.get(0).toString(), "a.ogv?ux=1");
    EXPECT_EQ(list.get(1).toString(), "b.ogv?ux=2");
}

TEST_F(IntroVideoStore, AFailedWriteStillStoresTheTable) {
    // A plain file where the settings folder should be: the list cannot be written.
    fs::remove_all(settingsFolder());
    // The stream below creates a file but no folders, so the parent has to exist first.
    fs::create_directories(Platform::getWritablePath());
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // the world tries to write.
    std::ofstream(settingsFolder()) << "x";
    AmfLongMap<IntroVideo> table = videos({{1, "a.ogv"}});
    EXPECT_NO_THROW(world->setIntroVideos(std::move(table)));
    // The table was taken over although the list could not be written: the failure neither throws
    // nor stops the store.
    EXPECT_TRUE(table.empty());
    // The plain file would stop later tests from writing into the folder, so it is replaced by a
    // real one.
    fs::remove(settingsFolder());
    fs::create_directories(settingsFolder());
}

TEST_F(StaticStore, TitlesAndConstants) {
    struct Case {
        const char* what;
        std::string actual;
        std::string expected;
    };
    // A function and not a plain list, because the actual values are read when it is called. Built
    // here as data, they would hold the answers from before the tables were stored.
    auto cases = [this] {
        return std::vector<Case>{
            {"unknown id", world->getTemplateTitle("areas", 999), "InvalidTemplate: areas"},
            {"key in another case", world->getTemplateTitle("Areas", 1), "InvalidTemplate: Areas"},
            {"key with a blank", world->getTemplateTitle("areas ", 1), "InvalidTemplate: areas "},
            {"unknown key", world->getTemplateTitle("chests", 1), "InvalidTemplate: chests"},
            {"record without a title", world->getTemplateTitle("areas", 1), ""},
            {"title through the field list", world->getTemplateTitle("areas", 2), "Город"},
            {"ranks", world->getTemplateTitle("ranks", 5), "Воин"},
            {"ranks2 is its own table", world->getTemplateTitle("ranks2", 5), "InvalidTemplate: ranks2"},
            {"reputation rank", world->getTemplateTitle("reputationRanks", 3),
             "InvalidTemplate: reputationRanks"},
            {"slot mask", std::to_string(world->getEnumValue("dragonformSlotMask", "a")), "4"},
            {"slot mask ignores enum", std::to_string(world->getEnumValue("dragonformSlotMask", "b")), "0"},
            {"enum value", std::to_string(world->getEnumValue("g", "alpha")), "1"},
            {"enum absent name", std::to_string(world->getEnumValue("g", "beta")), "0"},
            {"enum absent group", std::to_string(world->getEnumValue("h", "alpha")), "0"},
            {"enum name, first in byte order", world->getEnumName("g", 1), "Alpha"},
            {"enum name of no constant", world->getEnumName("g", 2), ""},
            {"fight const", std::to_string(world->getFightConst("f", "hit")), "3"},
            {"fight const name", world->getFightConstName("f", 3), "hit"},
            {"fight const is not enum", world->getFightConstName("g", 1), ""},
            {"clan const name", world->getClanConstName("c", 8), "war"},
            {"log const name", world->getLogConstName(17), "buy"},
            {"log const of no action", world->getLogConstName(18), ""},
        };
    };

    // Before any load: every title the fallback, every value 0, every name "".
    for (const char* key : {"areas", "ranks", "itemTpls", "reputationRanks"})
        EXPECT_EQ(world->getTemplateTitle(key, 1), std::string("InvalidTemplate: ") + key);
    EXPECT_EQ(world->getEnumValue("dragonformSlotMask", "a"), 0);
    EXPECT_EQ(world->getFightConst("f", "hit"), 0);
    EXPECT_EQ(world->getEnumName("g", 1), "");
    EXPECT_EQ(world->getLogConstName(17), "");

    AmfLongMap<Area> areas;
    // Area 1 exists without a title and gives "", while an id that is not in the table gives the
    // "InvalidTemplate: " fallback.
    areas[1];
    areas[2].m_fields[25] = std::string("Город");  // "title"
    world->setAreas(std::move(areas));
    AmfLongMap<Rank> ranks;
    ranks[5].m_fields[3] = std::string("Воин");  // "title"
    world->setRanks(std::move(ranks));
    AmfMap<AmfMap<int>> enums;
    enums["g"] = AmfMap<int>();
    enums["g"]["alpha"] = 1;
    // Three names share the value 1. The look-up by value returns the first in byte order, and
    // upper case sorts before lower case, so "Alpha" wins over "alpha" and "zeta".
    enums["g"]["Alpha"] = 1;
    enums["g"]["zeta"] = 1;
    // A decoy: getEnumValue answers this group from the dragonform settings, so "b" must give 0
    // and "a" the 4 stored there.
    enums["dragonformSlotMask"]["b"] = 2;
    world->setEnum(std::move(enums));
    DragonformSettings dragonform;
    AmfMap<int> masks;
    masks["a"] = 4;
    dragonform.m_fields[DragonformSettings::kSlotMask] = masks;
    world->setDragonformSettings(std::move(dragonform));
    AmfMap<AmfMap<int>> fight;
    fight["f"]["hit"] = 3;
    world->setFightConst(std::move(fight));
    AmfMap<AmfMap<int>> clan;
    clan["c"]["war"] = 8;
    // A second name for 8, as "sell" is for 17 below: the first name in key order is returned,
    // "war" and "buy".
    clan["c"]["zwar"] = 8;
    world->setClanConst(std::move(clan));
    LogConst logConst;
    AmfMap<int> actions;
    actions["buy"] = 17;
    actions["sell"] = 17;
    logConst.m_fields[0] = actions;
    world->setLogConst(std::move(logConst));

    for (const Case& c : cases()) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(StaticStore, ExpressionServicesAnswerFromTheStore) {
    AmfLongMap<Area> areas;
    areas[6] = withInts<Area>({{9, 2}});
    world->setAreas(std::move(areas));
    world->setSettings(withInts<Settings>({{9, 1}}));
    AmfMap<AmfMap<int>> fight;
    fight["g"]["k"] = 11;
    world->setFightConst(std::move(fight));
    AmfLongMap<UserCondition> conditions;
    conditions[3];
    world->setUserConditions(std::move(conditions));

    ExpressionServices& services = ExpressionServices::get();
    EXPECT_EQ(services.getUserVO(), world->getUserVO());
    ASSERT_NE(services.getArea(6), nullptr);
    EXPECT_EQ(services.getArea(6)->getInt(9), 2);
    EXPECT_EQ(services.getArea(7), nullptr);
    EXPECT_EQ(services.getSettings()->getInt(9), 1);
    // Compares addresses: the service hands out the store's own field bag, not a copy of it.
    EXPECT_EQ(services.getDragonformSettings(), &world->getDragonformSettings().m_fields);
    EXPECT_EQ(services.getFightConst("g", "k"), 11);
    EXPECT_EQ(services.getUserCondition(3), &world->getUserCondition(3)->m_fields);
    // Id 3 exists as a user condition, which must not be mistaken for a user value or a drop
    // value.
    EXPECT_EQ(services.getUserValue(3), nullptr);
    EXPECT_EQ(services.getDropValue(3), nullptr);
}

}  // namespace
