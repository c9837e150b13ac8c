// The value tree of mini-game definitions: defaults, the list rule, the member accessors, key
// order and deep copies.

#include <gtest/gtest.h>

#include "modules/service/minigames/MiniGameValue.h"

namespace minigame_value_tests {

using Kind = MiniGameValueKind;

// Builds an Object value from braced key/value pairs. The pairs go through a MiniGameValueMap, so
// the order a test writes them in does not decide the order they are read back in.
MiniGameValue object(std::initializer_list<std::pair<const std::string, MiniGameValue>> members) {
    return MiniGameValue::map(MiniGameValueMap(members));
}

TEST(MiniGameValue, DefaultsListsAndMemberAccess) {
    const MiniGameValue none;
    EXPECT_EQ(none.kind, Kind::Null);
    EXPECT_EQ(none.value.which(), 0);
    // A default value holds false in the variant's alternative 0, so asBool succeeds on it; it
    // takes kind to tell Null from a stored false.
    ASSERT_NE(none.asBool(), nullptr);
    EXPECT_FALSE(*none.asBool());
    // The list rule wraps a value that is no list as its one element, Null included, while a list
    // yields its own elements and may therefore be empty.
    const MiniGameValueList one = toList(none);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].kind, Kind::Null);

    EXPECT_TRUE(toList(MiniGameValue::list({})).empty());
    const MiniGameValueList named = toList(MiniGameValue::string("hide"));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].kind, Kind::String);
    EXPECT_EQ(*named[0].asString(), "hide");

    const MiniGameValue d = object({{"flag", MiniGameValue::boolean(true)},
                                    {"count", MiniGameValue::integer(7)},
                                    {"ratio", MiniGameValue(MiniGameVariant(2.5), Kind::Number)},
                                    {"inner", object({{"a", MiniGameValue::integer(1)}})},
                                    {"names", MiniGameValue::list({MiniGameValue::string("a"), MiniGameValue::string("b")})}});
    // The getter does not convert: true does not become 1 and 2.5 is not cut to 2. Both give an
    // empty result, as a missing member or a null object does.
    EXPECT_FALSE(getObjectInt(&d, "flag"));  // a "pushtrue" member is no integer
    EXPECT_FALSE(getObjectInt(&d, "ratio"));
    EXPECT_FALSE(getObjectInt(&d, "missing"));
    EXPECT_EQ(getObjectInt(&d, "count").value_or(0), 7);
    EXPECT_FALSE(getObjectInt(nullptr, "count"));

    // A list that contains the object is not searched: member lookup needs an Object, and any
    // other kind finds nothing.
    const MiniGameValue list = MiniGameValue::list({d});
    EXPECT_EQ(findMember(nullptr, "count"), nullptr);
    EXPECT_EQ(findMember(&list, "count"), nullptr);
    ASSERT_NE(findMember(&d, "count"), nullptr);

    const MiniGameValueMap& members = *d.asMap();
    EXPECT_NE(getMemberObject(members, "inner"), nullptr);
    EXPECT_EQ(getMemberObject(members, "count"), nullptr);
    EXPECT_EQ(getMemberObject(members, "missing"), nullptr);
    EXPECT_EQ(getObjectList(&d, "names")->size(), 2u);
    // The integer 7 comes back as a list of one through the same rule as toList. A missing member
    // gives no list at all, which callers can tell from an empty one.
    EXPECT_EQ(getObjectList(&d, "count")->size(), 1u);
    EXPECT_FALSE(getObjectList(&d, "missing"));
    EXPECT_FALSE(getObjectList(&list, "names"));
    EXPECT_EQ(getMapList(members, "names")->size(), 2u);
    EXPECT_FALSE(getMapList(members, "missing"));
}

TEST(MiniGameValue, KeysSortByBytesAndCopiesAreDeep) {
    const MiniGameValue d = object({{"alpha", MiniGameValue::integer(1)},
                                    {"Zeta", MiniGameValue::integer(2)},
                                    {"zeta", MiniGameValue::integer(3)}});
    std::vector<std::string> keys;
    for (const auto& m : *d.asMap()) keys.push_back(m.first);
    // Byte order puts capitals first: 'Z' is 0x5A, 'a' 0x61 and 'z' 0x7A.
    EXPECT_EQ(keys, (std::vector<std::string>{"Zeta", "alpha", "zeta"}));

    const MiniGameValue source =
        object({{"list", MiniGameValue::list({MiniGameValue::integer(1), MiniGameValue::integer(2)})}});
    MiniGameValue copy = source;
    // Changes the nested list inside the copy through the variants themselves. If the copy shared
    // that list with the source, the source would also count three elements below.
    boost::get<MiniGameValueList>(boost::get<MiniGameValueMap>(copy.value)["list"].value).push_back(MiniGameValue());
    EXPECT_EQ(findMember(&source, "list")->asList()->size(), 2u);
    EXPECT_EQ(findMember(&copy, "list")->asList()->size(), 3u);

    MiniGameValue moved = std::move(copy);
    EXPECT_EQ(moved.kind, Kind::Object);
    EXPECT_EQ(findMember(&moved, "list")->asList()->size(), 3u);
    moved = MiniGameValue::string("x");  // another alternative replaces the tree, kind included
    EXPECT_EQ(moved.kind, Kind::String);
    EXPECT_EQ(moved.value.which(), 3);
}

}  // namespace minigame_value_tests
