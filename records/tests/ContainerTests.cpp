// Id-keyed and name-keyed maps built from AMF, and the presence rules of the field readers.

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "records/ClanRecords.h"
#include "records/FieldReaders.h"
#include "records/MiscRecords.h"
#include "records/UserRecords.h"

#include "core/utils/ServerNumbers.h"
#include "tests/support/AmfTestHelpers.h"

using core::Amf;
using qm::test::object;

namespace {

// Returns the keys in iteration order, so comparing with a vector checks both the set of keys and
// the sorting of the map.
template <class Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// A name becomes a key only if the whole of it is a decimal integer, with an optional sign, that
// fits an int. Other names are skipped and do not disturb their neighbours.
TEST(AmfLongMap, KeysFromMemberNames) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> keys;
    };
    // One past either end of the int range is dropped, not clamped. Spaces, exponents, a decimal
    // point, a hexadecimal prefix, a lone sign and digits outside ASCII disqualify a name, while
    // leading zeros do not: "007" is 7. The smallest int is written as -2147483647 - 1 because the
    // literal 2147483648 does not fit an int.
    for (const Case& c : {
             Case{{"10", "3", "abc"}, {3, 10}},
             Case{{"2147483647", "-2147483648", "2147483648", "-2147483649"}, {-2147483647 - 1, 2147483647}},
             Case{{"1e3", " 8", "8 ", "", "+", "-", "1.0", "0x10", "٣"}, {}},
             Case{{"-2", "007", "+5"}, {-2, 5, 7}},
         }) {
        // The value is of kind Array but has only named members, so the names supply the keys.
        Amf source(core::AmfKind::Array);
        for (const std::string& name : c.names) source[name] = 1;
        EXPECT_EQ(keysOf(AmfLongMap<int>(source)), c.keys);
    }
}

// All three names mean key 1. Members are visited in name order, where "+" sorts before "0" and
// "0" before "1", so "1" comes last and its 10 stays, although it is written first.
TEST(AmfLongMap, NamesOfOneKeyKeepTheLastInNameOrder) {
    // Name order: "+1", "01", "1".
    AmfLongMap<int> map(object({{"1", 10}, {"01", 20}, {"+1", 30}}));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(1), 10);
}

// Once a value has dense elements its named members are ignored, so "7" adds no key.
TEST(AmfLongMap, DenseElementsWinOverMembers) {
    Amf source(std::vector<Amf>{5, "6", Amf(core::AmfKind::Null)});
    source["7"] = 1;
    AmfLongMap<int> map(source);
    EXPECT_EQ(keysOf(map), (std::vector<int>{0, 1, 2}));
    // The text "6" is converted to the number 6.
    EXPECT_EQ(map.at(1), 6);
    EXPECT_EQ(map.at(2), 0);  // no element is skipped
    // Plain numbers, texts, nulls, undefined values and empty objects give an empty map without
    // failing.
    for (const Amf& notAMap : {Amf(5), Amf("x"), Amf(core::AmfKind::Null), Amf(), object({})})
        EXPECT_TRUE(AmfLongMap<int>(notAMap).empty());
}

// Keys in this map are text and sort as text, so "10" and "11" come before "2". Code that needs
// the elements in position order cannot rely on iterating over it.
TEST(AmfMap, KeysAreNamesOrPositionText) {
    // Ten elements would not show the text order; positions 10 and 11 do.
    std::vector<Amf> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(i);
    // The braces matter: with parentheses the line would declare a function named dense that takes
    // an Amf.
    AmfMap<int> dense{Amf(twelve)};
    EXPECT_EQ(keysOf(dense),
              (std::vector<std::string>{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(dense.at("10"), 10);
    // Names are kept as they are, so " x" keeps its space and is not skipped as it would be in the
    // map keyed by int. As flags, the text "0" is false and "2" is true.
    AmfMap<bool> named(object({{"b", "0"}, {"a", "2"}, {" x", true}}));
    EXPECT_EQ(keysOf(named), (std::vector<std::string>{" x", "a", "b"}));
    EXPECT_TRUE(named.at("a"));
    EXPECT_FALSE(named.at("b"));
}

// Read from a value that is not needed afterwards, the maps release it as they go: the same
// records under the same keys, and the value is left empty.
TEST(AmfLongMap, AValueNotNeededAfterwardsGivesTheSameRecordsAndIsReleased) {
    // Has dense elements and a named member at once, so the releasing path must also ignore "9"
    // and still let go of it.
    const auto denseWithMembers = [] {
        Amf source(std::vector<Amf>{object({{"7", 1}}), Amf("x"), Amf(core::AmfKind::Null), object({})});
        source["9"] = object({{"1", 2}});
        return source;
    };
    // Gives 1500 ids whose inner map has one key, the id modulo 7. Id 9, for example, holds {"2":
    // 9}, so records swapped between ids would show up in the comparison.
    const auto manyIds = [] {
        Amf source(core::AmfKind::Array);
        for (int id = 1; id <= 1500; ++id)
            source[std::to_string(id)] = object({{std::to_string(id % 7), id}});
        return source;
    };
    // The list mixes names that are valid, repeated, out of range and not numeric with values that
    // are not maps, since both ways of reading must agree on what they skip as well as on what
    // they keep.
    const Amf sources[] = {
        object(
            {{"10", object({{"1", 1}})}, {"3", object({{"2", 2}, {"4", 4}})}, {"abc", object({{"5", 5}})}}),
        // Of the names of one id the last in name order ("+1", "01", "1") wins, whole.
        object({{"1", object({{"1", 10}})}, {"01", object({{"2", 20}})}, {"+1", object({{"3", 30}})}}),
        object({{"-2", object({})}, {"2147483648", object({{"1", 1}})}, {"", Amf(3)}, {"x", Amf("y")}}),
        denseWithMembers(),
        manyIds(),
        Amf(5),
        Amf(),
        object({}),
    };
    for (const Amf& source : sources) {
        SCOPED_TRACE(source.dump());
        // Reads from a const value, which leaves the source intact, and serves as the expected
        // result.
        const AmfLongMap<AmfLongMap<int>> kept(source);
        // The releasing read uses up its argument, so it gets a copy; the source is needed again
        // for the map keyed by name.
        Amf spent(source);
        // std::move selects reading from a value that may be taken apart. The maps are nested to
        // make the inner ones take part too.
        EXPECT_EQ(AmfLongMap<AmfLongMap<int>>(std::move(spent)), kept);
        // Looking at the value after the move is intended: it must end as undefined, even when it
        // was a plain number or an empty object.
        EXPECT_TRUE(spent.isUndefined());

        const AmfMap<AmfMap<int>> keptByName(source);
        // A fresh copy is needed because the first one has already been emptied.
        Amf spentByName(source);
        EXPECT_EQ(AmfMap<AmfMap<int>>(std::move(spentByName)), keptByName);
        EXPECT_TRUE(spentByName.isUndefined());
    }
}

// A field is stored when its member has a value, even one of the wrong type, and the first value
// stored under an index stays.
TEST(FieldReaders, PresenceAndFirstValueWins) {
    const Amf source =
        object({{"a", Amf(core::AmfKind::Null)}, {"b", Amf()}, {"n", 5}, {"m", object({{"2", 1}})}});
    PropertyBag bag;
    records::readOptionalInt(bag, source, 0, "a");
    records::readOptionalInt(bag, source, 1, "b");
    records::readOptionalInt(bag, source, 2, "missing");
    EXPECT_TRUE(bag.empty());
    // Getting an index that was never stored returns the default of the type, here an optional
    // without a value.
    EXPECT_FALSE(bag.get<boost::optional<int>>(0));

    // A number where a map is expected: the field is present with an empty map.
    records::readIntLongMap(bag, source, 3, "n");
    ASSERT_EQ(bag.count(3), 1u);
    EXPECT_TRUE(bag.get<AmfLongMap<int>>(3).empty());
    // Reading the same index again keeps the first value.
    records::readIntLongMap(bag, source, 3, "m");
    EXPECT_TRUE(bag.get<AmfLongMap<int>>(3).empty());
    records::readOptionalMoney(bag, source, 4, "m");
    // The first read stored the money {"2": 1}, whose game amount is 0. This one offers a game
    // amount of 7 and must change nothing.
    records::readOptionalMoney(bag, object({{"m", object({{"1", 7}})}}), 4, "m");
    EXPECT_EQ(bag.get<boost::optional<Money>>(4)->getGame(), 0);

    // A record read from a value that is not an object has no fields.
    EXPECT_TRUE(BaseUser(Amf(5)).m_fields.empty());
}

// Follows one user through conversions, nested records and optional maps, then checks how HMState
// splits a packed number.
TEST(Records, BaseUserAndNestedRecords) {
    const Amf source = object({{"id", "12"},
                               {"nick", "Вася"},
                               {"invis", 2},
                               {"clan", Amf(core::AmfKind::Null)},
                               {"gag", object({{"period", 5}})},
                               {"buffs", Amf(std::vector<Amf>{})},
                               {"gifts", Amf(std::vector<Amf>{object({{"id", 17}}), object({{"id", 4}})})}});
    BaseUser user(source);
    const PropertyBag& bag = user.m_fields;
    // The text "12" is converted to an int.
    EXPECT_EQ(bag.get<int>(0), 12);
    EXPECT_TRUE(bag.get<bool>(1));
    EXPECT_EQ(bag.get<std::string>(2), "Вася");
    // A null "clan" stores no field, yet the next line can still get a default record with id 0
    // from the bag.
    EXPECT_EQ(bag.count(11), 0u);
    EXPECT_EQ(bag.get<BaseUser::Clan>(11).m_fields.get<int>(0), 0);
    EXPECT_EQ(bag.get<BaseUser::Gag>(10).m_fields.get<int>(0), 5);
    // An empty array is a value, so the optional is engaged and holds an empty map. That differs
    // from a missing "buffs". The ASSERT guards the dereference below.
    ASSERT_TRUE(bag.get<boost::optional<AmfLongMap<BuffData>>>(30));
    EXPECT_TRUE(bag.get<boost::optional<AmfLongMap<BuffData>>>(30)->empty());
    // The gifts are keyed by position, not by their ids 17 and 4.
    EXPECT_EQ(keysOf(bag.get<AmfLongMap<BaseUserGift>>(26)), (std::vector<int>{0, 1}));

    struct StateCase {
        int packed, first, second;
    };
    // The low seven bits are the first part and the next seven the second; higher bits are
    // ignored. 261 is 2 * 128 + 5, giving 5 and 2, and adding 1 << 14 changes neither. With the
    // fourteen low bits set both parts are 127.
    for (const StateCase& c :
         {StateCase{261, 5, 2}, StateCase{127, 127, 0}, StateCase{2 * 128 + 5 + (1 << 14), 5, 2},
          StateCase{(1 << 14) - 1, 127, 127}}) {
        HMState state{Amf(c.packed)};
        EXPECT_EQ(state.getFirst(), c.first) << c.packed;
        EXPECT_EQ(state.getSecond(), c.second) << c.packed;
    }
}

// Rows out of key order, two rows of one index and two rows of one key.
const records::FieldSpec kMergeRows[] = {
    {0, "zeta", records::readInt},        {1, "alpha", records::readString},
    {2, "mid", records::readOptionalInt}, {2, "beta", records::readOptionalInt},
    {3, "alpha", records::readInt},       {4, "omega", records::readDouble},
};

// The order of the rows, not that of the member names, decides which member wins an index,
// whichever way readFields walks the source.
TEST(FieldReaders, ReadingWalksTheMembersOnceAndKeepsRowOrder) {
    struct Case {
        const char* name;
        Amf source;
        std::string expected;  // "index=value" of each stored field, by index
    };
    // Writes the stored fields as text in index order. A field is looked up only after count
    // confirms it, so an absent field leaves no trace instead of showing its default.
    auto text = [](const PropertyBag& bag) {
        std::string out;
        if (bag.count(0)) out += "0=" + std::to_string(bag.getInt(0)) + " ";
        if (bag.count(1)) out += "1=" + bag.getString(1) + " ";
        if (bag.count(2)) out += "2=" + std::to_string(*bag.get<boost::optional<int>>(2)) + " ";
        if (bag.count(3)) out += "3=" + std::to_string(bag.getInt(3)) + " ";
        if (bag.count(4)) out += "4=" + std::to_string(bag.getDouble(4)) + " ";
        return out;
    };
    // "alpha" feeds two rows, index 1 as text and index 3 as a number, so "7" gives 1=7 and 3=7,
    // while "x" gives 1=x and 3=0. For index 2 a null "mid" counts as missing and lets "beta"
    // supply 6.
    const Case cases[] = {
        {"every row", object({{"zeta", 1}, {"alpha", "7"}, {"mid", 2}, {"beta", 3}, {"omega", 0.5}}),
         "0=1 1=7 2=2 3=7 4=0.500000 "},
        // "beta" sorts first, but "mid" comes first among the rows: it wins index 2.
        {"first row of an index wins", object({{"mid", 5}, {"beta", 6}}), "2=5 "},
        {"a later row fills a missing one", object({{"beta", 6}, {"mid", Amf(core::AmfKind::Null)}}), "2=6 "},
        {"unknown members between", object({{"a", 1}, {"alpha", "x"}, {"b", 1}, {"zz", 1}, {"zeta", 9}}),
         "0=9 1=x 3=0 "},
        {"no member known", object({{"aa", 1}, {"zzz", 2}}), ""},
        {"not an object", Amf(5), ""},
    };
    for (const Case& c : cases) {
        PropertyBag bag;
        records::readFields(bag, c.source, kMergeRows);
        EXPECT_EQ(text(bag), c.expected) << c.name;
    }

    // Many members and few rows take the look-up path: the same answers.
    Amf many = object({{"zeta", 4}, {"beta", 8}});
    // The added names "m0" to "m99" match no row; they only make the members far outnumber the six
    // rows.
    for (int i = 0; i < 100; ++i) many["m" + std::to_string(i)] = i;
    PropertyBag bag;
    records::readFields(bag, many, kMergeRows);
    // "beta" fills index 2 because the source has no "mid".
    EXPECT_EQ(text(bag), "0=4 2=8 ");

    // A bag that already holds a field keeps it.
    PropertyBag filled;
    // The bag holds 42 before reading, so the 1 from "zeta" must not replace it.
    filled.setInt(0, 42);
    records::readFields(filled, object({{"zeta", 1}}), kMergeRows);
    EXPECT_EQ(filled.getInt(0), 42);
}

// An empty text is a value and must stay distinguishable from a missing member, which leaves the
// optional without a value.
TEST(FieldReaders, OptionalTextOfAnEmptyStringIsEngaged) {
    PropertyBag bag;
    records::readOptionalString(bag, object({{"s", ""}}), 0, "s");
    records::readOptionalString(bag, object({}), 1, "s");
    ASSERT_TRUE(bag.get<boost::optional<std::string>>(0));
    EXPECT_EQ(*bag.get<boost::optional<std::string>>(0), "");
    EXPECT_FALSE(bag.get<boost::optional<std::string>>(1));
}

// The reads below share one bag and therefore use different indexes, 0 to 4; a repeated index
// would keep the earlier value and hide the later one.
TEST(Records, TaskGoalTextsAndSubpoints) {
    PropertyBag bag;
    records::readSimpleTaskGoal(bag, object({{"goal", object({{"description", "Собрать"}, {"hint", 3}})}}), 0,
                                "goal");
    const PropertyBag& goal = bag.get<SimpleTaskGoal>(0).m_fields;
    EXPECT_EQ(goal.get<std::string>(0), "Собрать");
    // A number in a text field is stored as its decimal text, so 3 becomes "3".
    EXPECT_EQ(goal.get<std::string>(1), "3");
    EXPECT_EQ(goal.count(2), 0u);

    // Keys come from the structure, not from "subpointId".
    const Amf subpoints =
        object({{"4", object({{"subpointId", 9}, {"order", "2"}, {"text", "t"}, {"key", "k"}})},
                {"x", object({{"subpointId", 1}})}});
    records::readSubpointLongMap(bag, object({{"s", subpoints}}), 1, "s");
    const auto& map = bag.get<AmfLongMap<Subpoint>>(1);
    // The outer name "4" is the key although "subpointId" says 9, and "x" is dropped because it is
    // not an integer.
    EXPECT_EQ(keysOf(map), std::vector<int>{4});
    const PropertyBag& point = map.at(4).m_fields;
    EXPECT_EQ(point.get<int>(0), 9);
    EXPECT_EQ(point.get<int>(1), 2);
    EXPECT_EQ(point.get<std::string>(2), "t");
    EXPECT_EQ(point.get<std::string>(3), "k");
    records::readSubpoint(bag, object({{"p", object({{"order", 1}})}}), 2, "p");
    EXPECT_EQ(bag.get<Subpoint>(2).m_fields.get<int>(1), 1);

    records::readOptionalIntLongMapLongMap(bag, object({{"m", object({{"3", Amf(std::vector<Amf>{7, 8})}})}}),
                                           3, "m");
    const auto& nested = bag.get<boost::optional<AmfLongMap<AmfLongMap<int>>>>(3);
    ASSERT_TRUE(nested);
    // The outer key 3 comes from a name and the inner key 1 from a position in the array [7, 8],
    // which gives 8.
    EXPECT_EQ(nested->at(3).at(1), 8);
    records::readClanChatDataLongMap(bag, object({{"c", Amf(std::vector<Amf>{object({{"title", "Орда"}})})}}),
                                     4, "c");
    EXPECT_EQ(bag.get<AmfLongMap<ClanChatData>>(4).at(0).m_fields.get<std::string>(1), "Орда");
}

// Action and ItemPlaceType change their meaning with the shape of the source, so their rows
// compare a present, a null and a missing member.
TEST(Records, ActionGoalAndPartyItem) {
    Action running(object({{"title", Amf(core::AmfKind::Null)}, {"finishTime", "12.5"}}));
    // The action is active because the "title" key exists, even though its value is null and the
    // title reads as empty text.
    EXPECT_TRUE(running.getActive());
    EXPECT_EQ(running.getTitle(), "");
    EXPECT_EQ(running.getFinishTime(), 12.5);
    EXPECT_FALSE(running.getUserInterrupt());
    Action idle(object({{"userInterrupt", 1}, {"finishTime", 3}}));
    // Without "title" the action is idle, and its "finishTime" of 3 is ignored and stays 0.
    // "userInterrupt" is read all the same.
    EXPECT_FALSE(idle.getActive());
    EXPECT_TRUE(idle.getUserInterrupt());
    EXPECT_EQ(idle.getFinishTime(), 0.0);

    GoalData goal(object({{"taskGoalId", 4}, {"count", "7"}}));
    // Just the two members given are stored; the others leave no field behind.
    EXPECT_EQ(goal.m_fields.size(), 2u);
    EXPECT_EQ(goal.m_fields.get<boost::optional<int>>(1), boost::optional<int>(7));

    struct PlaceCase {
        Amf place;
        bool isMap;
        std::map<std::string, int> places;
    };
    // A text place becomes a single entry with count 1. An object gives its own counts, and a
    // count of 0 is kept. An undefined place is treated as an empty text, which results in one
    // entry with an empty name.
    for (const PlaceCase& c :
         {PlaceCase{"bag", false, {{"bag", 1}}},
          PlaceCase{object({{"bag", 3}, {"auction", 2}}), true, {{"auction", 2}, {"bag", 3}}},
          PlaceCase{object({{"bag", 0}}), true, {{"bag", 0}}}, PlaceCase{Amf(), false, {{"", 1}}}}) {
        ItemPlaceType place(c.place);
        EXPECT_EQ(place.isMap(), c.isMap);
        EXPECT_EQ(place.getPlaces(), c.places);
    }
    // A default place has no entries, unlike one read from an undefined value.
    EXPECT_TRUE(ItemPlaceType().getPlaces().empty());

    PartyItem item(object({{"id", 9}, {"vote", 2}}));
    // The id is text, so the number 9 is read as "9".
    EXPECT_EQ(item.getId(), "9");
    EXPECT_EQ(item.getVote(), 2);
}

// ---- server doubles -----------------------------------------------------------------------------

TEST(ServerDoubles, EveryReaderStoresAFiniteBoundedValue) {
    // Stored doubles must be finite and within the limit, so that later arithmetic and comparisons
    // never meet an infinity or a NaN from the source.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double limit = Utils::kServerDoubleLimit;
    struct Case {
        Amf value;
        double expected;
    };
    // Infinities and huge finite numbers are clamped to the limit with their sign, and NaN becomes
    // 0. Ordinary values, including the fraction in 1.7e9 + 0.25, pass unchanged. Texts follow the
    // same rule after conversion: "1e999" exceeds the range of a double and gives the limit.
    const Case cases[] = {
        {Amf(kInf), limit},
        {Amf(-kInf), -limit},
        {Amf(std::numeric_limits<double>::quiet_NaN()), 0.0},
        {Amf(1.7e308), limit},
        {Amf(-1.7e308), -limit},
        {Amf(2147483647), 2147483647.0},
        {Amf(-1), -1.0},
        {Amf(1.7e9 + 0.25), 1.7e9 + 0.25},
        {Amf("1e999"), limit},
        {Amf("nan"), 0.0},
    };
    // The same value goes through four separate ways of reading a double, and a new way of reading
    // one belongs in this loop. A NaN that slipped through would fail the comparison, since it
    // equals nothing.
    for (const Case& c : cases) {
        // A bag record's double field (PropertyBag::readDouble).
        const BuffData buff(object({{"id", 1}, {"expireTime", c.value}}));
        EXPECT_EQ(buff.m_fields.getDouble(3), c.expected);
        // A name-keyed map of doubles (the player's skills).
        core::Amf skills = object({{"maxHp", c.value}});
        const AmfMap<double> map(skills);
        EXPECT_EQ(map.at("maxHp"), c.expected);
        // An optional double field and a record that reads its member itself.
        PropertyBag bag;
        records::readOptionalDouble(bag, object({{"t", c.value}}), 0, "t");
        // The optional must be engaged even for a NaN, which is stored as 0 and not treated as
        // missing.
        EXPECT_EQ(*bag.get<boost::optional<double>>(0), c.expected);
        const ClanType clan(object({{"dissolveTime", c.value}}));
        EXPECT_EQ(clan.getDissolveTime(), c.expected);
    }
}

}  // namespace
