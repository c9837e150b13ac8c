// The table readers: keys of the id-keyed and name-keyed forms, conversions of the field kinds,
// the same records read from a kept and from a released value of every shape, the constant
// groups, the settings records and the client-update action.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <boost/optional/optional_io.hpp>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionTree.h"
#include "data/AchievementToItemRecords.h"
#include "data/IntroVideo.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "data/SettingsRecords.h"
#include "data/TableReaders.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/AreaLink.h"
#include "records/ItemTpl.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TempDataHome.h"
#include "world/World.h"

namespace qm::test {
namespace {

using core::Amf;
using core::AmfKind;

::testing::Environment* const kDataHome = ::testing::AddGlobalTestEnvironment(new TempDataHome);

// Gives a table, element or member that is null rather than missing; the tests below use it to
// tell the two apart.
Amf nullValue() {
    return Amf(AmfKind::Null);
}

// Builds a dense array whose elements are reached by position: element 10 is an object with the
// one member "code" of "c10". A count of 0 gives an empty array.
Amf arrayOf(int count) {
    std::vector<Amf> elements;
    for (int i = 0; i < count; ++i) elements.push_back(object({{"code", Amf("c" + std::to_string(i))}}));
    return Amf(elements);
}

TEST(IdKeyedTable, KeysAndReplacement) {
    // Keys are parsed as signed numbers, so "-0" lands under 0. The empty object under "-5" still
    // counts as a record.
    const AmfLongMap<Achievement> signs =
        readAmfLongMap<Achievement>(object({{"-0", object({{"id", Amf(1)}})}, {"-5", object({})}}));
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs.count(0), 1u);
    EXPECT_EQ(signs.count(-5), 1u);

    // '+7' and '07' sort before '7': the record read last stands alone, nothing merged.
    const AmfLongMap<Achievement> same = readAmfLongMap<Achievement>(object({
        {"+7", object({{"id", Amf(1)}, {"title", Amf("plus")}})},
        {"07", object({{"id", Amf(2)}, {"picture", Amf("zero")}})},
        {"7", object({{"id", Amf(3)}})},
    }));
    ASSERT_EQ(same.size(), 1u);
    // One field is left, the "id". A "title" or "picture" surviving from the records read earlier
    // under 7 would make this 2 or 3.
    EXPECT_EQ(same.at(7).m_fields.size(), 1u);
    EXPECT_EQ(same.at(7).m_fields.getInt(0), 3);

    // A null, a number, a string and an empty array all read as a table without records, with no
    // exception, so callers need no check of the kind first.
    for (const Amf& empty : {nullValue(), Amf(5), Amf("table"), Amf(AmfKind::Array)})
        EXPECT_TRUE(readAmfLongMap<Achievement>(empty).empty());

    // An element that is not an object still gives a record, with no field.
    const AmfLongMap<Achievement> bare =
        readAmfLongMap<Achievement>(object({{"3", Amf(5)}, {"4", nullValue()}}));
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_TRUE(bare.at(3).m_fields.empty());
    EXPECT_TRUE(bare.at(4).m_fields.empty());
    // Task is a second record type put through the same rule, here with a string as the element.
    EXPECT_TRUE(readAmfLongMap<Task>(object({{"3", Amf("task")}})).at(3).m_fields.empty());
}

// The three elements feed each field kind with values of other kinds, so the expectations below
// pin the conversion and not just the copying.
TEST(IdKeyedTable, FieldConversions) {
    // Achievement: 0 "id" int, 1 "title" string, 11 "chained" bool.
    const Amf table = object({
        {"1", object({{"id", Amf("12abc")}, {"title", Amf(1.5)}, {"chained", Amf("0")}})},
        {"2", object({{"id", Amf(-3.9)}, {"title", Amf(false)}, {"chained", Amf("2")}})},
        {"3", object({{"id", Amf(true)}, {"title", Amf(5)}, {"chained", nullValue()}})},
    });
    const AmfLongMap<Achievement> records = readAmfLongMap<Achievement>(table);
    // Leading digits are taken and the rest is dropped: "12abc" gives 12.
    EXPECT_EQ(records.at(1).m_fields.getInt(0), 12);
    // A fractional number becomes text with four decimals, while the whole number 5 in the third
    // element becomes plain "5".
    EXPECT_EQ(records.at(1).m_fields.getString(1), "1.5000");
    // A string is judged by its number and not by being non-empty: "0" is false here and "2" is
    // true in the second element.
    EXPECT_FALSE(records.at(1).m_fields.getBool(11));
    // Conversion to int cuts towards zero, so -3.9 gives -3 and not -4.
    EXPECT_EQ(records.at(2).m_fields.getInt(0), -3);
    EXPECT_EQ(records.at(2).m_fields.getString(1), "0");
    EXPECT_TRUE(records.at(2).m_fields.getBool(11));
    EXPECT_EQ(records.at(3).m_fields.getInt(0), 1);
    EXPECT_EQ(records.at(3).m_fields.getString(1), "5");
    // A null member stores nothing, not a false. Test for such a field with count().
    EXPECT_EQ(records.at(3).m_fields.count(11), 0u);
}

TEST(IdKeyedTable, RowsTheTablesSingleOut) {
    // One element carries the members of many record types. Each reader picks the names it knows,
    // so a wrong name, field number or field type in its table shows up as a failed line below.
    // The values mostly differ so that a mix-up is visible.
    const Amf element = object({{"id", Amf(4)},
                                {"subAreaId", Amf(12)},
                                {"concurrent", Amf(2)},
                                {"period", Amf(1.5)},
                                {"farmResourceTypeId", Amf(3)},
                                {"underConstruction", Amf(1)},
                                {"urlMobile", Amf("icon.png")},
                                {"code", Amf(9)},
                                {"achievementId", Amf(77)},
                                {"infoUrl", Amf("u")},
                                {"title", Amf("t")},
                                {"dropMode", Amf(1)}});
    const Amf table = object({{"9", element}});
    // The map is taken by value and the bag is returned as a copy, so the result stays valid after
    // the temporary map is gone.
    const auto one = [&](auto map) { return map.at(9).m_fields; };

    // The source holds the number 12, but this field is declared as a string, so the reader must
    // convert it before storing. FarmResource does the same with 3 below.
    EXPECT_EQ(one(readAmfLongMap<Area>(table)).get<std::string>(3), "12");
    EXPECT_EQ(one(readAmfLongMap<FarmPoint>(table)).get<int>(8), 2);
    EXPECT_TRUE(one(readAmfLongMap<FarmPointGroup>(table)).get<bool>(5));
    EXPECT_EQ(one(readAmfLongMap<GagPeriod>(table)).get<double>(2), 1.5);
    EXPECT_EQ(one(readAmfLongMap<GagReason>(table)).get<int>(2), 1);
    EXPECT_EQ(one(readAmfLongMap<FarmResource>(table)).get<std::string>(5), "3");
    EXPECT_EQ(one(readAmfLongMap<Statue>(table)).get<double>(4), 1.0);
    EXPECT_TRUE(one(readAmfLongMap<StatueView>(table)).get<bool>(3));
    // Rank and Rank2 read the same "achievementId" but keep it under different field numbers, 7
    // and 6, so the two layouts can't be swapped.
    EXPECT_EQ(one(readAmfLongMap<Rank>(table)).get<int>(7), 77);
    EXPECT_EQ(one(readAmfLongMap<Rank2>(table)).get<int>(6), 77);
    EXPECT_EQ(one(readAmfLongMap<PartyDropMode>(table)).get<std::string>(2), "t");

    const PropertyBag collection = one(readAmfLongMap<Template::Collection>(table));
    // The 4 comes from the member "id"; the table key is 9. The record keeps it in field 2, not in
    // field 0 as Achievement does.
    EXPECT_EQ(collection.get<int>(2), 4);
    const PropertyBag icon = one(readAmfLongMap<FightIcon>(table));
    // Of the twelve members just "urlMobile" belongs to this record, hence the exact size of 1.
    EXPECT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon.get<std::string>(0), "icon.png");
    const PropertyBag kind = one(readAmfLongMap<ShipKind>(table));
    EXPECT_EQ(kind.get<int>(0), 9);
    // For this record "id" goes to field 1, so code that expects the id in field 0 would get
    // another value.
    EXPECT_EQ(kind.get<int>(1), 4);
}

TEST(IdKeyedTable, OptionalFieldsTellAbsentFromEmpty) {
    const Amf without = object({{"9", object({{"id", Amf(9)}, {"animSpeed", nullValue()}})}});
    const PropertyBag area = readAmfLongMap<Area>(without).at(9).m_fields;
    // None of these members is in the source, so the bag has no entry at all, not an entry holding
    // an empty optional. The cast makes a failure print the field as a number.
    for (PropertyBag::Field absent : {4, 22, 24}) EXPECT_EQ(area.count(absent), 0u) << int(absent);
    EXPECT_EQ(readAmfLongMap<BotTpl>(without).at(9).m_fields.count(11), 0u);

    // The counterpart of the case above: an empty string and a 0 are real values and must produce
    // engaged fields.
    const Amf with = object(
        {{"9", object({{"arenaAndroid", Amf("")}, {"preloader", Amf(0)}, {"areaFrontSwf", Amf("")}})}});
    const PropertyBag engaged = readAmfLongMap<Area>(with).at(9).m_fields;
    // The stored type is the optional itself, so it has to be requested as boost::optional and not
    // as the plain string or int.
    EXPECT_EQ(engaged.get<boost::optional<std::string>>(4), boost::optional<std::string>(""));
    EXPECT_EQ(engaged.get<boost::optional<int>>(22), boost::optional<int>(0));
    EXPECT_EQ(engaged.get<boost::optional<std::string>>(24), boost::optional<std::string>(""));
}

TEST(IdKeyedTable, BoundClassesAreBuiltByTheirOwnConstructors) {
    // A later element under the same id replaces the record whole.
    const AmfLongMap<AreaLink> links = readAmfLongMap<AreaLink>(
        object({{"07", object({{"id", Amf(1)}, {"toId", Amf(5)}})}, {"7", object({{"id", Amf(2)}})}}));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.at(7).getId(), 2);
    // The 5 belonged to the record read from "07". Getting 0 shows that the later element started
    // from a fresh AreaLink and was not applied on top of the earlier one.
    EXPECT_EQ(links.at(7).getToId(), 0);

    const AmfLongMap<IntroVideo> videos =
        readAmfLongMap<IntroVideo>(object({{"3", object({{
                                                             "title",
                                                             Amf("a"),
                                                         },
                                                         {"videoDesktop", Amf("v")}})}}));
    EXPECT_EQ(videos.at(3).m_fields.getString(IntroVideo::kVideoDesktop), "v");
}

// Two threads read one table at the same time without a lock. That relies on the reader leaving a
// const value untouched and on any state the readers share being ready for concurrent use.
TEST(IdKeyedTable, ReadsOnAnotherThread) {
    std::vector<Amf> elements;
    // Besides the plain id, every element has a condition and a nested map, so the more involved
    // field kinds are also read in parallel.
    for (int i = 0; i < 200; ++i)
        elements.push_back(
            object({{"id", Amf(i)}, {"condVisible", Amf(i)}, {"tasksIds", object({{"1", Amf(i)}})}}));
    const Amf table(elements);
    AmfLongMap<Achievement> onWorker;
    std::thread worker([&] { onWorker = readAmfLongMap<Achievement>(table); });
    const AmfLongMap<Achievement> onMain = readAmfLongMap<Achievement>(table);
    // The join must come before onWorker is looked at, because the worker writes that map without
    // any other synchronisation.
    worker.join();
    ASSERT_EQ(onWorker.size(), 200u);
    EXPECT_EQ(onWorker.at(199).m_fields.getInt(0), onMain.at(199).m_fields.getInt(0));
}

// As the loader reads a table: decoded on a worker and read from the decoded value, which the
// reader releases as it goes; the records equal those read from a kept value and outlive the
// worker, the value and the table.
TEST(IdKeyedTable, ADecodedValueIsReleasedAsItsRecordsAreRead) {
    constexpr std::uint8_t kSpellRestrict = 34;  // "spellRestrict"
    Amf table(AmfKind::Array);
    // Element 1990, for example, gets skills of 995.0 and 1.0 and, as 1990 divides by ten, the
    // non-empty "spellAnim"; its neighbours get an empty one.
    for (int id = 1; id <= 2000; ++id)
        table[std::to_string(id)] =
            object({{"id", Amf(id)},
                    {"title", Amf("Предмет номер " + std::to_string(id))},
                    {"skills", object({{"Сила", Amf(id * 0.5)}, {"Защита", Amf(1.0)}})},
                    {"spellAnim", Amf(id % 10 == 0 ? "a/b#c:100/d" : "")},
                    {"spellRestrict", object({{"func", Amf("cond.ctrue")}})}});
    const std::vector<std::uint8_t> bytes = table.encodeToVector();
    AmfLongMap<ItemTpl> read;
    // Starts as an array on purpose: if the worker returns early, this stays defined and the
    // isUndefined() check after the join fails.
    Amf leftOver(AmfKind::Array);
    std::thread worker([&] {
        Amf decoded;
        // decode() is expected to report the number of bytes it used, so a partial decode stops
        // here and leaves the result map empty.
        if (decoded.decode(bytes) != static_cast<int>(bytes.size())) return;
        // The std::move selects the releasing form of the reader. Without it the value would be
        // kept and the check on leftOver would fail.
        read = readAmfLongMap<ItemTpl>(std::move(decoded));
        leftOver = std::move(decoded);
    });
    worker.join();
    EXPECT_TRUE(leftOver.isUndefined());

    const AmfLongMap<ItemTpl> kept = readAmfLongMap<ItemTpl>(table);
    ASSERT_EQ(read.size(), 2000u);
    // The kept records are the reference. at() throws if an id is absent from the released set, so
    // a lost record can't pass unnoticed.
    for (const auto& [id, tpl] : kept) {
        const ItemTpl& other = read.at(id);
        EXPECT_EQ(other.m_fields.size(), tpl.m_fields.size()) << id;
        EXPECT_EQ(other.m_fields.getString(ItemTpl::kTitle), tpl.m_fields.getString(ItemTpl::kTitle));
        // The total is the sum of both skills: id * 0.5 for the first plus 1.0 for the second, so
        // id 3 gives 2.5.
        EXPECT_EQ(other.getSkillsTotal(), id * 0.5 + 1.0);
        EXPECT_EQ(other.getSpellAnim2Source(), tpl.getSpellAnim2Source());
        EXPECT_EQ(other.m_fields.getExpression(kSpellRestrict).kind, ExpressionTree::KindFunction);
    }
    const ItemTpl copy = read.at(1990);
    // The map's records are destroyed on a thread other than the one that read them, while a copy
    // of one is still alive. The copy must not depend on anything they owned.
    std::thread dropper([&] { read = AmfLongMap<ItemTpl>(); });
    dropper.join();
    EXPECT_EQ(copy.m_fields.getString(ItemTpl::kTitle), "Предмет номер 1990");
    // "c" is the piece of "a/b#c:100/d" between the hash and the colon.
    EXPECT_EQ(copy.getSpellAnim2Source(), "c");
    EXPECT_EQ(copy.getSkillsTotal(), 996.0);
}

TEST(NameKeyedTable, Names) {
    const AmfMap<Smile> twelve = readAmfMap<Smile>(arrayOf(12));
    std::vector<std::string> names;
    for (const auto& entry : twelve) names.push_back(entry.first);
    // Names are ordered as text, so "10" and "11" come before "2". Code that walks such a map must
    // not expect numeric order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(twelve.at("10").m_fields.getString(2), "c10");

    // Names are taken exactly as written: case matters, and the empty string is a valid name,
    // whereas an id-keyed table gives no record for it.
    const AmfMap<Smile> cased = readAmfMap<Smile>(object({{"Smile", object({{"id", Amf(1)}})},
                                                          {"smile", object({{"id", Amf(2)}})},
                                                          {"", object({{"id", Amf(3)}})}}));
    ASSERT_EQ(cased.size(), 3u);
    EXPECT_EQ(cased.at("Smile").m_fields.getInt(0), 1);
    EXPECT_EQ(cased.at("smile").m_fields.getInt(0), 2);
    EXPECT_EQ(cased.at("").m_fields.getInt(0), 3);
}

TEST(NameKeyedTable, ConstantGroups) {
    const AmfMap<AmfMap<int>> groups = readAmfMap<AmfMap<int>>(object({{"group", object({
                                                                                     {"a", Amf(1)},
                                                                                     {"b", Amf("7")},
                                                                                     {"c", Amf(2.9)},
                                                                                     {"d", Amf(true)},
                                                                                     {"e", nullValue()},
                                                                                 })}}));
    // Values convert to int as record fields do, 2.9 to 2 and true to 1, but null differs: "e"
    // stays in the group as 0 instead of being left out.
    EXPECT_EQ(groups.at("group"),
              (std::map<std::string, int>{{"a", 1}, {"b", 7}, {"c", 2}, {"d", 1}, {"e", 0}}));
}

TEST(NameKeyedTable, ClientColorParsesItsColour) {
    const AmfMap<ClientColor> colors =
        readAmfMap<ClientColor>(object({{"gold", object({{"color", Amf("#FF8800")}})}}));
    // The colour is expected as a parsed number, with the leading hash skipped and the six digits
    // read as hexadecimal.
    EXPECT_EQ(colors.at("gold").getColor(), HtmlColor(0xFF8800));
}

/// Each record of a table as "key:field count:field 0" (-1 without field 0), in key order.
template <class Table>
std::vector<std::string> rowsOf(const Table& table) {
    std::vector<std::string> rows;
    for (const auto& [key, record] : table) {
        const PropertyBag& bag = record.m_fields;
        std::ostringstream row;
        // Field 0 is read after count() confirms it. An Achievement under 7 with just the id 3
        // gives "7:1:3"; an element that is no object, under the empty name, gives ":0:-1".
        row << key << ':' << bag.size() << ':' << (bag.count(0) ? bag.getInt(0) : -1);
        rows.push_back(row.str());
    }
    return rows;
}

// The readers (the data layer's compiled copies for the static tables' records) and the containers
// read the same records from a kept value and from one they release (which they leave empty),
// for every shape of table value.
TEST(TableReaders, KeptAndReleasedValuesOfEveryShapeGiveTheSameRecords) {
    std::vector<Amf> dense;
    for (int id = 0; id < 12; ++id) dense.push_back(object({{"id", Amf(id)}, {"code", Amf("c")}}));
    Amf beyondOneBatch(AmfKind::Array);  // more members than the release takes at once
    // Keys go up in steps of seven, from 0 to 9093, so they are not the positions of a dense
    // array.
    for (int id = 0; id < 1300; ++id) beyondOneBatch[std::to_string(id * 7)] = object({{"id", Amf(id)}});
    struct Shape {
        Amf value;
        std::size_t ids;    // records of the id-keyed table
        std::size_t names;  // records of the name-keyed table
    };
    // The second shape has seven names but two ids. "+7", "07" and "7" fall together on 7 and "-3"
    // gives -3, while "2147483648", one past the largest 32-bit int, "x1" and the empty key give
    // no id-keyed record.
    const std::vector<Shape> shapes = {
        {Amf(dense), 12, 12},
        {object({{"+7", object({{"id", Amf(1)}})},
                 {"07", object({{"id", Amf(2)}, {"code", Amf("c")}})},
                 {"7", object({{"id", Amf(3)}})},
                 {"-3", object({{"id", Amf(4)}})},
                 {"2147483648", object({{"id", Amf(5)}})},
                 {"x1", object({{"id", Amf(6)}})},
                 {"", Amf(7)}}),
         2, 7},
        {beyondOneBatch, 1300, 1300},
        {Amf(AmfKind::Array), 0, 0},
        {nullValue(), 0, 0},
        {Amf("table"), 0, 0},
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const Amf& shape = shapes[i].value;

        // The container built straight from the value is the reference; both forms of the reader
        // are compared with its rows.
        const std::vector<std::string> byId = rowsOf(AmfLongMap<Achievement>(shape));
        EXPECT_EQ(byId.size(), shapes[i].ids);
        EXPECT_EQ(rowsOf(readAmfLongMap<Achievement>(shape)), byId);
        // The release works on a copy, since the shape itself is still needed for the name-keyed
        // half below.
        Amf decoded = shape;
        EXPECT_EQ(rowsOf(readAmfLongMap<Achievement>(std::move(decoded))), byId);
        // The source ends up undefined whatever it held, including the null and string shapes that
        // have no records to release.
        EXPECT_TRUE(decoded.isUndefined());

        const std::vector<std::string> byName = rowsOf(AmfMap<Smile>(shape));
        EXPECT_EQ(byName.size(), shapes[i].names);
        EXPECT_EQ(rowsOf(readAmfMap<Smile>(shape)), byName);
        // Assigning to the released value makes it usable again for the second reader.
        decoded = shape;
        EXPECT_EQ(rowsOf(readAmfMap<Smile>(std::move(decoded))), byName);
        EXPECT_TRUE(decoded.isUndefined());
    }
}

TEST(SettingsRecord, SourceForms) {
    // A list, a number and a null are not settings objects; each yields a valid record without
    // fields.
    for (const Amf& source : {Amf(std::vector<Amf>{Amf(1), Amf(2)}), Amf(5), nullValue()}) {
        EXPECT_TRUE(readSettings(source).m_fields.empty());
        // This reader hands its record over inside a boost::any. The cast must name the exact
        // type, a shared_ptr to the record, or it throws.
        EXPECT_TRUE(
            boost::any_cast<std::shared_ptr<MobileVersions>>(readMobileVersions(source))->m_fields.empty());
    }

    Amf slots(AmfKind::Array);
    slots["weapon"] = Amf(3);
    const Amf source = object({{"pingTimeout", nullValue()},
                               {"notCompareSlots", slots},
                               {"changeAreaDelay", Amf(4)},
                               {"condTeleport", Amf(1)},
                               {"flagmanChatColors", object({{"2", Amf("#fff")}})}});
    const Settings settings = readSettings(source);
    EXPECT_EQ(settings.m_fields.count(76), 0u);
    // Field 60 keeps the raw value instead of converting it, so it can hold a table, as here, or a
    // plain number such as the 2.5 below.
    EXPECT_EQ(settings.m_fields.get<Amf>(60).get("weapon").toInt(), 3);
    EXPECT_EQ(readSettings(object({{"notCompareSlots", Amf(2.5)}})).m_fields.get<Amf>(60).toDouble(), 2.5);

    // The file "Settings.amf" holds the same value in AMF3: it gives the same record.
    const Settings fromFile = readSettings(decodeAmf(encodeAmf(source)));
    EXPECT_EQ(fromFile.m_fields.size(), settings.m_fields.size());
    EXPECT_EQ(fromFile.m_fields.getInt(34), settings.m_fields.getInt(34));
    EXPECT_EQ(fromFile.m_fields.get<Amf>(60).get("weapon").toInt(), 3);
    EXPECT_EQ(fromFile.m_fields.get<AmfLongMap<std::string>>(91),
              settings.m_fields.get<AmfLongMap<std::string>>(91));
}

TEST(SettingsRecord, ReaderForms) {
    // All the readers get the same object, and each must pick out its own member: 5, 6, 7, "x" and
    // 8 differ, so a reader that took another's would fail.
    const Amf source = object({{"registerPrice", Amf(5)},
                               {"mapId", Amf(6)},
                               {"groupId", Amf(7)},
                               {"attr", Amf("x")},
                               {"minPayment", Amf(8)}});
    // The return forms differ and callers depend on them: the clan settings come by value, the
    // seaport ones through a pointer, and the last three as a boost::any holding a shared_ptr.
    EXPECT_EQ(readClanSettings(source).m_fields.getInt(0), 5);
    EXPECT_EQ(readSeaportSettings(source)->m_fields.getInt(0), 6);
    EXPECT_EQ(
        boost::any_cast<std::shared_ptr<DragonSettings>>(readDragonSettings(source))->m_fields.getInt(0), 7);
    EXPECT_EQ(boost::any_cast<std::shared_ptr<DragonformSettings>>(readDragonformSettings(source))
                  ->m_fields.getString(0),
              "x");
    EXPECT_EQ(
        boost::any_cast<std::shared_ptr<PaymentSettings>>(readPaymentSettings(source))->m_fields.getInt(6),
        8);
}

// Redirects URL opening into a list and gives the sender a session. The opener, the sender and the
// world are shared by the whole process, so whatever a test sets here has to be undone afterwards.
class ClientUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback captures this fixture, so TearDown must remove it before the object is
        // destroyed.
        Platform::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        CommandSender::getInstance()->setSession(
            SessionDescriptor::fromReply(object({{"info_domain", Amf("game.example")}})));
    }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        // WithoutEnterDataNothingOpens has already destroyed the instance by the time this runs,
        // so the call has to cope with a repeat.
        CommandSender::destroyInstance();
        World::getInstance()->setMobileVersions(MobileVersions());
    }
    // openClientUpdateUrl() takes no argument and works from shared state, so the versions must be
    // in the world before it is called.
    void openWith(const Amf& versions) {
        World::getInstance()->setMobileVersions(MobileVersions(versions));
        openClientUpdateUrl();
    }
    std::vector<std::string> opened;
};

TEST_F(ClientUpdate, OpensTheClientUrlOnTheGameSite) {
    struct Case {
        const char* clientUrl;
        std::vector<std::string> opened;
    };
    // Spaces around the address are trimmed, and a path gives the same URL with or without its
    // leading slash. A full address passes unchanged, and an empty one opens nothing.
    const Case cases[] = {
        {" /download ", {"https://game.example/download"}},
        {"download", {"https://game.example/download"}},
        {"https://x.example/c", {"https://x.example/c"}},
        // Relative unless it begins with a scheme: a page under the site; the query's piece that
        // is no key=value pair is dropped.
        {"file:///x?http://y", {"https://game.example/file:///x"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The list grows with every opened URL, so it is emptied before each case; otherwise the
        // empty case would still see the URLs of those before it.
        opened.clear();
        openWith(object({{"clientURL", Amf(c.clientUrl)}}));
        EXPECT_EQ(opened, c.opened) << c.clientUrl;
    }
    opened.clear();
    // A missing "clientURL" behaves like an empty one.
    openWith(object({}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ClientUpdate, WithoutEnterDataNothingOpens) {
    // Drops the session that SetUp installed. Even a complete address, which needs no site to
    // resolve against, is then not opened, and neither is the relative one below.
    CommandSender::destroyInstance();
    openWith(object({{"clientURL", Amf("http://plain.example/x ")}}));
    EXPECT_TRUE(opened.empty());
    openWith(object({{"clientURL", Amf("/download")}}));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace qm::test
