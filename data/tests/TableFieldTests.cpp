// Every field of every field-bag table, read through the table's real reader, against the
// golden list of (table key, record type, index, AMF key, kind) rows in table_fields.tsv.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <boost/optional.hpp>
#include <boost/optional/optional_io.hpp>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/expr/ExpressionTree.h"
#include "data/AchievementToItemRecords.h"
#include "data/IntroVideo.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "data/SettingsRecords.h"
#include "data/TableReaders.h"
#include "records/BotTpl.h"
#include "records/HtmlColor.h"
#include "records/NpcShopRecords.h"
#include "records/Payment.h"

namespace qm::test {
namespace {

using core::Amf;
using core::AmfKind;

// One line of the golden list without its table key. The index, key and kind drive the test; the
// record type only appears in failure traces.
struct FieldRow {
    std::string type;
    int index = 0;
    std::string key;
    std::string kind;
};

/// The golden rows by table key, in file order.
std::map<std::string, std::vector<FieldRow>> goldenTables() {
    // A file that cannot be opened makes the first getline fail, so the result is an empty map;
    // the caller asserts against that.
    std::map<std::string, std::vector<FieldRow>> tables;
    std::ifstream in(QM_TABLE_FIELDS_TSV);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // A line such as "partySettings, PartySettings, 1, maxUserCnt, int", with tabs for the
        // commas, becomes a row of index 1 under "partySettings". The last cell takes the rest of
        // the line, so a stray trailing character would become part of the kind and match no known
        // kind.
        std::istringstream cells(line);
        std::string table, index;
        FieldRow row;
        std::getline(cells, table, '\t');
        std::getline(cells, row.type, '\t');
        std::getline(cells, index, '\t');
        std::getline(cells, row.key, '\t');
        std::getline(cells, row.kind, '\t');
        // A line whose third cell is not a number makes stoi throw and ends the test, so a heading
        // line has to start with '#'.
        row.index = std::stoi(index);
        tables[table].push_back(row);
    }
    return tables;
}

using BagReader = std::function<PropertyBag(const Amf& element)>;

/// One element under the member "7" of an id-keyed table; the record found under id 7.
template <class T>
PropertyBag idTableBag(const Amf& element) {
    // The element goes in as a named member, so the reader has to turn the name "7" into the id 7.
    // As table is an lvalue, the const overload is chosen and the value is not released while it
    // is read.
    Amf table(AmfKind::Array);
    table["7"] = element;
    const AmfLongMap<T> records = readAmfLongMap<T>(table);
    if (records.size() != 1 || records.count(7) == 0) {
        ADD_FAILURE() << "the table does not hold exactly the record under 7";
        return PropertyBag();
    }
    // Returned by value, since the container and its records end with this function.
    return records.at(7).m_fields;
}

/// One element under the name "Имя" of a name-keyed table.
template <class T>
PropertyBag nameTableBag(const Amf& element) {
    // A name outside ASCII also shows that the key passes through the reader unchanged.
    Amf table(AmfKind::Array);
    table["Имя"] = element;
    const AmfMap<T> records = readAmfMap<T>(table);
    if (records.size() != 1 || records.count("Имя") == 0) {
        ADD_FAILURE() << "the table does not hold exactly the record under its name";
        return PropertyBag();
    }
    return records.at("Имя").m_fields;
}

// The three overloads level out what the settings readers return: a record, a shared_ptr to it, or
// a boost::any holding such a pointer. Callers name T explicitly because it cannot be deduced from
// a boost::any.
template <class T>
const PropertyBag& bagOf(const T& record) {
    return record.m_fields;
}
template <class T>
const PropertyBag& bagOf(const std::shared_ptr<T>& record) {
    return record->m_fields;
}
// The cast to a reference avoids copying the pointer. If the reader stored another type, it throws
// bad_any_cast, which the field test reports as a reader failure.
template <class T>
const PropertyBag& bagOf(const boost::any& parsed) {
    return boost::any_cast<const std::shared_ptr<T>&>(parsed)->m_fields;
}

// Expands to a key and reader pair for the map below. The lambda captures nothing and fixes the
// record type, so tables of different types share the one BagReader signature.
#define QM_ID_TABLE(key, T)                                \
    {                                                      \
        key, [](const Amf& e) { return idTableBag<T>(e); } \
    }
#define QM_NAME_TABLE(key, T)                                \
    {                                                        \
        key, [](const Amf& e) { return nameTableBag<T>(e); } \
    }
// bagOf returns a reference into the reader's temporary result. The lambda's deduced return type
// is a plain PropertyBag, so the bag is copied before that temporary is destroyed; returning a
// reference here would leave it dangling.
#define QM_SETTINGS_TABLE(key, reader, T)                     \
    {                                                         \
        key, [](const Amf& e) { return bagOf<T>(reader(e)); } \
    }
// For records built straight by their constructor, which is also how the general TableParse makes
// them.
#define QM_RECORD_TABLE(key, T)                         \
    {                                                   \
        key, [](const Amf& e) { return T(e).m_fields; } \
    }

// Both tests take their tables from this map. The field test compares it with the golden list in
// both directions, so a new table needs an entry here as well as golden rows. A key entered twice
// would not be reported: the map keeps the first entry.
const std::map<std::string, BagReader>& tableReaders() {
    // Built on the first call and shared by later ones, so iterators from separate calls belong to
    // the same map and can be compared.
    static const std::map<std::string, BagReader> readers = {
        QM_ID_TABLE("achievements", Achievement),
        QM_ID_TABLE("achievementsMobile", AchievementMobile),
        QM_ID_TABLE("achievementsGroups", AchievementsGroup),
        QM_ID_TABLE("achievementsSubGroups", AchievementsSubGroup),
        QM_ID_TABLE("areas", Area),
        QM_ID_TABLE("areaBots", AreaBot),
        QM_ID_TABLE("areaLinkConfirmations", AreaLinkConfirmation),
        QM_ID_TABLE("areaObjects", AreaObject),
        QM_ID_TABLE("areaPreloaders", AreaPreloader),
        QM_ID_TABLE("assaults", Template::AssaultTpl),
        QM_ID_TABLE("clanAssaults", Template::ClanAssault),
        QM_ID_TABLE("badges", Badge),
        QM_ID_TABLE("battleRatingAwards", BattleRatingAward),
        QM_ID_TABLE("beltPlaces", BeltPlace),
        QM_ID_TABLE("bgPhases", BgPhase),
        QM_ID_TABLE("bgRoles", BgRole),
        QM_ID_TABLE("bgTpls", BgTpl),
        QM_ID_TABLE("botTpls", BotTpl),
        QM_ID_TABLE("buffItems", BuffItem),
        QM_ID_TABLE("catacombMaps", CatacombMap),
        QM_ID_TABLE("chatChannels", ChatChannel),
        QM_ID_TABLE("chests", Chest),
        QM_ID_TABLE("clanEmblems", ClanEmblem),
        QM_ID_TABLE("clanLevels", ClanLevel),
        QM_ID_TABLE("clanAccesses", ClanRoleAccess),
        QM_ID_TABLE("collections", Template::Collection),
        QM_ID_TABLE("collectionTypes", Template::CollectionType),
        QM_ID_TABLE("currencies", Currency),
        QM_ID_TABLE("curses", Curse),
        QM_ID_TABLE("dailyBonuses", DailyBonus),
        QM_ID_TABLE("diceTpls", DiceTpl),
        QM_ID_TABLE("dmgTypes", DmgType),
        QM_ID_TABLE("dockTpls", DockTpl),
        QM_ID_TABLE("doubleHandUpgrades", DoubleHandUpgrade),
        QM_ID_TABLE("dragonAttacks", DragonAttack),
        QM_ID_TABLE("dragonRanks", DragonRank),
        QM_ID_TABLE("dragonTalents", DragonTalent),
        QM_ID_TABLE("dragonTalentGroups", DragonTalentGroup),
        QM_ID_TABLE("dropValues", DropValue),
        QM_ID_TABLE("userValues", UserValue),
        QM_ID_TABLE("eventCounters", EventCounter),
        QM_ID_TABLE("farms", Farm),
        QM_ID_TABLE("farmBots", FarmBot),
        QM_ID_TABLE("farmImproves", FarmImprove),
        QM_ID_TABLE("farmNets", FarmNet),
        QM_ID_TABLE("farmTools", FarmTool),
        QM_ID_TABLE("farmPoints", FarmPoint),
        QM_ID_TABLE("farmPointGroups", FarmPointGroup),
        QM_ID_TABLE("farmPointTypes", FarmPointType),
        QM_ID_TABLE("farmResources", FarmResource),
        QM_ID_TABLE("farmSeeds", FarmSeed),
        QM_ID_TABLE("fashionBgTpls", FashionBgTpl),
        QM_ID_TABLE("fashionTpls", FashionTpl),
        QM_ID_TABLE("fightGraphs", FightGraph),
        QM_ID_TABLE("fightGraphPoints", FightGraphPoint),
        QM_ID_TABLE("spellGroups", SpellGroup),
        QM_ID_TABLE("fightGraphLinks", FightGraphLink),
        QM_ID_TABLE("fightIcons", FightIcon),
        QM_ID_TABLE("fightSoundsMobile", FightSoundMobile),
        QM_ID_TABLE("fightSoundsPackMobile", FightSoundPackMobile),
        QM_ID_TABLE("stands", FightStand),
        QM_ID_TABLE("gagPeriods", GagPeriod),
        QM_ID_TABLE("gagReasons", GagReason),
        QM_ID_TABLE("giftTpls", GiftTpl),
        QM_ID_TABLE("giftTypes", GiftType),
        QM_ID_TABLE("healRanks", HealRank),
        QM_ID_TABLE("helpChapters", HelpChapter),
        QM_ID_TABLE("helpParts", HelpPart),
        QM_ID_TABLE("helpSections", HelpSection),
        QM_ID_TABLE("houses", House),
        QM_ID_TABLE("injuries", Template::InjuryTpl),
        QM_ID_TABLE("instanceTpls", InstanceTpl),
        QM_ID_TABLE("introVideos", IntroVideo),
        QM_ID_TABLE("itemGroups", ItemGroup),
        QM_ID_TABLE("itemKinds", ItemKind),
        QM_ID_TABLE("itemUpgrades", ItemUpgrade),
        QM_ID_TABLE("itemUpgradeIngredients", ItemUpgradeIngredient),
        QM_ID_TABLE("kinds", Template::Kind),
        QM_ID_TABLE("leaderboardsMobile", LeaderboardMobile),
        QM_ID_TABLE("levels", Level),
        QM_ID_TABLE("levelsInfo", LevelInfo),
        QM_ID_TABLE("looks", Look),
        QM_ID_TABLE("lookGroups", LookGroup),
        QM_ID_TABLE("maps", Map),
        QM_ID_TABLE("mentorAnswers", MentorAnswer),
        QM_ID_TABLE("minigames", MiniGame),
        QM_ID_TABLE("moneyTypes", MoneyType),
        QM_ID_TABLE("notifications", Notification),
        QM_ID_TABLE("npcs", Npc),
        QM_ID_TABLE("npcActions", NpcAction),
        QM_ID_TABLE("npcItems", NpcItem),
        QM_ID_TABLE("partyDropModes", PartyDropMode),
        QM_ID_TABLE("partyRoles", PartyRole),
        QM_ID_TABLE("partyTpls", PartyTpl),
        QM_ID_TABLE("payTypes", PayType),
        QM_ID_TABLE("personalSpells", PersonalSpell),
        QM_ID_TABLE("profs", Prof),
        QM_ID_TABLE("punishmentTypes", PunishmentType),
        QM_ID_TABLE("queueTpls", QueueTpl),
        QM_ID_TABLE("ranks", Rank),
        QM_ID_TABLE("ranks2", Rank2),
        QM_ID_TABLE("recipes", Recipe),
        QM_ID_TABLE("recipeGroups", RecipeGroup),
        QM_ID_TABLE("recipeIngredients", RecipeIngredient),
        QM_ID_TABLE("recomendedItems", RecomendedItem),
        QM_ID_TABLE("reputations", Reputation),
        QM_ID_TABLE("seaFightAmmo", SeaFightAmmoItem),
        QM_ID_TABLE("seaFightTpls", SeaFightTpl),
        QM_ID_TABLE("shipCargo", ShipCargoItem),
        QM_ID_TABLE("shipEquipment", ShipEquipmentItem),
        QM_ID_TABLE("shipEquipmentKinds", ShipEquipmentKind),
        QM_ID_TABLE("shipIngredients", ShipIngredient),
        QM_ID_TABLE("shipKinds", ShipKind),
        QM_ID_TABLE("shipSlots", ShipSlot),
        QM_ID_TABLE("shipTpls", ShipTpl),
        QM_ID_TABLE("skeletons", SkeletonTpl),
        QM_ID_TABLE("skinTints", SkinTint),
        QM_ID_TABLE("smsCountries", SmsCountry),
        QM_ID_TABLE("smsNumbers", SmsNumber),
        QM_ID_TABLE("spells", Spell),
        QM_ID_TABLE("spellRanks", SpellRank),
        QM_ID_TABLE("statues", Statue),
        QM_ID_TABLE("statueViews", StatueView),
        QM_ID_TABLE("subareas", SubArea),
        QM_ID_TABLE("tasks", Task),
        QM_ID_TABLE("taskGoals", TaskGoal),
        QM_ID_TABLE("trends", Trend),
        QM_ID_TABLE("userConditions", UserCondition),
        QM_ID_TABLE("userlogActCodes", UserlogActCode),
        QM_ID_TABLE("vipBuffGroups", VipBuffGroup),
        QM_NAME_TABLE("attrs", Attr),
        QM_NAME_TABLE("catacombImages", CatacombImage),
        QM_NAME_TABLE("chatPictures", ChatPicture),
        QM_NAME_TABLE("clientColors", ClientColor),
        QM_NAME_TABLE("enchantSlots", EnchantSlot),
        QM_NAME_TABLE("helpPictures", HelpPicture),
        QM_NAME_TABLE("labeledSteps", LabeledStep),
        QM_NAME_TABLE("langs", Lang),
        QM_NAME_TABLE("menuButtons", MenuButton),
        QM_NAME_TABLE("msgTypes", MsgType),
        QM_NAME_TABLE("mobilePayments", Payment),
        QM_NAME_TABLE("shareBonuses", ShareBonus),
        QM_NAME_TABLE("smiles", Smile),
        QM_NAME_TABLE("socnets", Socnet),
        QM_NAME_TABLE("clientTutorialTips", TutorialTip),
        QM_NAME_TABLE("urls", Url),
        QM_SETTINGS_TABLE("clanSettings", readClanSettings, ClanSettings),
        QM_SETTINGS_TABLE("dragonformSettings", readDragonformSettings, DragonformSettings),
        QM_SETTINGS_TABLE("dragonSettings", readDragonSettings, DragonSettings),
        QM_SETTINGS_TABLE("mobileVersions", readMobileVersions, MobileVersions),
        QM_SETTINGS_TABLE("paymentSettings", readPaymentSettings, PaymentSettings),
        QM_SETTINGS_TABLE("seaportSettings", readSeaportSettings, SeaportSettings),
        QM_SETTINGS_TABLE("settings", readSettings, Settings),
        QM_RECORD_TABLE("partySettings", PartySettings),
        QM_RECORD_TABLE("seaFightSettings", SeaFightSettings),
        QM_RECORD_TABLE("fightSettings", FightSettings),
        QM_RECORD_TABLE("logConst", LogConst),
    };
    return readers;
}

// Two upper-case hex digits of the low byte: 10 gives "0A" and 31 gives "1F". Values above 255
// would lose their high bits, so the colour check suits indexes up to 255.
std::string hex2(int value) {
    const char* digits = "0123456789ABCDEF";
    return std::string{digits[(value >> 4) & 15], digits[value & 15]};
}

/// The synthetic member of a field: a value that only this index of this kind gives.
Amf memberFor(const FieldRow& row) {
    // The index is worked into the value so that two fields of one kind swapped by mistake are
    // noticed: for int, index 2 gives 1002 and index 3 gives 1003.
    const int i = row.index;
    const std::string& k = row.kind;
    Amf map(AmfKind::Array);
    if (k == "int" || k == "optional<int>") return Amf(1000 + i);
    // The quarter is exact in binary, so the test can compare doubles for equality, and it would
    // be lost if the field were read as an int.
    if (k == "double" || k == "optional<double>") return Amf(i + 0.25);
    // Only the parity fits into a bool: index 3 gives true and index 4 gives false, so
    // neighbouring fields differ.
    if (k == "bool") return Amf(i % 2 == 1);
    if (k == "string" || k == "optional<string>") return Amf("s" + std::to_string(i));
    // The map kinds fill the array declared above and fall through to the final return. The name
    // "5" is a decimal id, which the long-map kinds must turn into the int key 5.
    if (k == "AmfLongMap<int>") map["5"] = Amf(1000 + i);
    if (k == "AmfLongMap<string>") map["5"] = Amf("s" + std::to_string(i));
    if (k == "AmfMap<int>") map["k"] = Amf(1000 + i);
    if (k == "AmfMap<double>") map["k"] = Amf(i + 0.25);
    if (k == "ExpressionTree") return Amf(i);
    // The index lands in the blue byte: index 10 gives "#00000A", which must read back as the
    // colour value 10.
    if (k == "HtmlColor") return Amf("#0000" + hex2(i));
    if (k == "core::Amf") map["i"] = Amf(i);
    // A kind that matched nothing also arrives here, with an empty array; expectField then fails
    // on that row.
    return map;
}

/// Checks that the field holds exactly its kind's type and the synthetic value.
void expectField(const PropertyBag& bag, const FieldRow& row) {
    // The expected values repeat the formulas of memberFor, so a change to one function needs the
    // same change in the other.
    const int i = row.index;
    const std::string& k = row.kind;
    const std::string text = "s" + std::to_string(i);
    // A failed ASSERT returns from this function only, so the caller goes on with the next row.
    // Checking presence first keeps an absent field apart from one that holds a wrong value.
    ASSERT_NE(bag.find(row.index), bag.end()) << "field absent";
    if (k == "int") {
        // The typed get is itself part of the check: a field stored as another type throws
        // bad_any_cast, which the caller turns into a failure for this row.
        EXPECT_EQ(bag.get<int>(i), 1000 + i);
    } else if (k == "double") {
        EXPECT_EQ(bag.get<double>(i), i + 0.25);
    } else if (k == "bool") {
        EXPECT_EQ(bag.get<bool>(i), i % 2 == 1);
    } else if (k == "string") {
        EXPECT_EQ(bag.get<std::string>(i), text);
    } else if (k == "optional<int>") {
        // The stored type must be the optional itself, not a bare int, so the expected value is
        // wrapped in the same way.
        EXPECT_EQ(bag.get<boost::optional<int>>(i), boost::optional<int>(1000 + i));
    } else if (k == "optional<double>") {
        EXPECT_EQ(bag.get<boost::optional<double>>(i), boost::optional<double>(i + 0.25));
    } else if (k == "optional<string>") {
        EXPECT_EQ(bag.get<boost::optional<std::string>>(i), boost::optional<std::string>(text));
    } else if (k == "AmfLongMap<int>") {
        EXPECT_EQ(bag.get<AmfLongMap<int>>(i), (std::map<int, int>{{5, 1000 + i}}));
    } else if (k == "AmfLongMap<string>") {
        EXPECT_EQ(bag.get<AmfLongMap<std::string>>(i), (std::map<int, std::string>{{5, text}}));
    } else if (k == "AmfMap<int>") {
        EXPECT_EQ(bag.get<AmfMap<int>>(i), (std::map<std::string, int>{{"k", 1000 + i}}));
    } else if (k == "AmfMap<double>") {
        EXPECT_EQ(bag.get<AmfMap<double>>(i), (std::map<std::string, double>{{"k", i + 0.25}}));
    } else if (k == "ExpressionTree") {
        // A plain number must become a single integer node, not an expression that merely
        // evaluates to it.
        const ExpressionTree& tree = bag.get<ExpressionTree>(i);
        EXPECT_EQ(tree.kind, ExpressionTree::KindInt);
        EXPECT_EQ(tree.intValue, i);
    } else if (k == "HtmlColor") {
        EXPECT_EQ(bag.get<HtmlColor>(i), HtmlColor(static_cast<std::uint32_t>(i)));
    } else if (k == "core::Amf") {
        // The field keeps the raw value, so its inner member "i" must still be readable from the
        // bag.
        const Amf& value = bag.get<Amf>(i);
        EXPECT_TRUE(value.isArray());
        EXPECT_EQ(value.get("i").toInt(), i);
    } else {
        // Reports a kind in the list that has no branch here, so that a new or misspelt kind
        // cannot pass unchecked.
        ADD_FAILURE() << "unknown kind " << k;
    }
}

TEST(TableFields, EveryFieldOfEveryTableHasItsIndexKeyAndKind) {
    const auto tables = goldenTables();
    ASSERT_FALSE(tables.empty()) << "cannot read " << QM_TABLE_FIELDS_TSV;
    // One direction of the comparison: every reader needs golden rows. EXPECT rather than ASSERT
    // lets one run name all the tables that lack them.
    for (const auto& [key, reader] : tableReaders())
        EXPECT_EQ(tables.count(key), 1u) << key << " has no golden rows";

    for (const auto& [table, rows] : tables) {
        SCOPED_TRACE(table);
        // The other direction: golden rows without a reader are reported, and the loop moves on to
        // the next table.
        const auto reader = tableReaders().find(table);
        if (reader == tableReaders().end()) {
            ADD_FAILURE() << "no reader for " << table;
            continue;
        }
        // All the fields of a table go into one element, so a reader that writes two keys to the
        // same index is caught as well.
        Amf element(AmfKind::Array);
        for (const FieldRow& row : rows) element[row.key] = memberFor(row);
        // No field list should name this member; if it reached the bag, the size check after the
        // rows would fail.
        element["unknownMember"] = Amf(99);

        PropertyBag bag;
        // An exception from a reader is charged to its own table and does not stop the others. The
        // bag is declared outside the try because the row checks below need it.
        try {
            bag = reader->second(element);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "reader threw " << e.what();
            continue;
        }
        for (const FieldRow& row : rows) {
            SCOPED_TRACE(row.type + " " + std::to_string(row.index) + " \"" + row.key + "\" " + row.kind);
            // Caught for each row, so one field of the wrong type does not hide the results of the
            // rows after it.
            try {
                expectField(bag, row);
            } catch (const boost::bad_any_cast&) {
                ADD_FAILURE() << "the field holds another type";
            }
        }
        // The rows have already shown that each listed index is present, so with distinct indexes
        // an equal size means that nothing else was stored.
        EXPECT_EQ(bag.size(), rows.size()) << "the bag holds fields the list does not name";
    }
}

// The development content is written through the same field lists: every member of every
// generated record is read into a field, so a misspelt key or a value of another kind shows.
TEST(TableFields, GeneratedContentRecordsHoldEveryMemberTheGeneratorWrote) {
    // The generated files are looked up beside the test executable, not in the working directory.
    const std::string data = Platform::getExecutableFolder() + "/devserver/content/data/";
    std::size_t records = 0;
    // Every table with a reader must have a generated file: the ASSERT below ends the whole test
    // at the first one that does not load.
    for (const auto& [key, reader] : tableReaders()) {
        Amf table;
        ASSERT_TRUE(table.loadFromFile(data + key + ".amf")) << key;
        // A one-record table is the record itself: a member that is no record (a plain value)
        // tells it from a table of records, whose members are all records.
        bool single = false;
        // Stops at the first plain member: a "partySettings" value with a number under "minLevel"
        // is one record. If all the members are arrays, the whole value is tried as a record next.
        // For "logConst" the bag gets 1 field from 1 member, so it is single; an id-keyed table
        // tried this way has members named by ids, which match no fields.
        for (auto it = table.membersBegin(); it != table.membersEnd() && !single; ++it)
            single = !it->second.isArray();
        // A record whose members are all maps ("logConst": {"actCode": {...}}) reads whole.
        if (!single && !table.members().empty()) single = reader(table).size() == table.members().size();
        // key and reader are captured through initialisers because they are structured bindings,
        // which lambdas could not capture directly before C++20.
        auto check = [&, key = key, &reader = reader](const std::string& id, const Amf& element) {
            // For keyed tables the reader puts the element under its own fixed key again, so the
            // id from the file serves only in the failure message.
            const PropertyBag bag = reader(element);
            // A member that finds no field leaves the bag short: 4 members of which one is
            // misspelt give 3 fields. The values themselves are not compared.
            EXPECT_EQ(bag.size(), element.members().size()) << key << " " << id;
            ++records;
        };
        if (single) {
            check("", table);
            continue;
        }
        // An empty table passes through here without a check and adds nothing to the count.
        for (auto it = table.membersBegin(); it != table.membersEnd(); ++it) check(it->first, it->second);
    }
    // Guards against a run that passes because the files hold next to nothing: at least 31
    // records, single ones included, must have been checked.
    EXPECT_GT(records, 30u);
}

}  // namespace
}  // namespace qm::test
