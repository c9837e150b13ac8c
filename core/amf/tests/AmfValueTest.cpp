/*
 * Checks the Amf value type in memory: which kind each constructor and setter gives, how copies,
 * moves and overlapping assignments behave, and how values convert to numbers, booleans and text.
 * A recurring theme is the split between the access operators, which turn a value into an array
 * and may insert members, and the const readers, which leave it untouched. Each test builds its
 * own values, so no state passes between tests and they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/amf/Amf.h"

using core::Amf;
using core::AmfKind;

TEST(AmfValue, ConstructorsGiveKinds) {
    EXPECT_EQ(Amf().kind, AmfKind::Undefined);
    EXPECT_EQ(Amf(5).kind, AmfKind::Integer);
    EXPECT_EQ(Amf(true).kind, AmfKind::True);
    EXPECT_EQ(Amf(false).kind, AmfKind::False);
    EXPECT_EQ(Amf(2.5).kind, AmfKind::Double);
    EXPECT_EQ(Amf("abc").kind, AmfKind::String);  // not a bool
    EXPECT_EQ(Amf(std::string("abc")).toString(), "abc");
    Amf arr(std::vector<Amf>{Amf(1), Amf("x")});
    EXPECT_EQ(arr.kind, AmfKind::Array);
    EXPECT_EQ(arr.size(), 2);
    EXPECT_TRUE(arr.members().empty());
    EXPECT_EQ(Amf(AmfKind::ByteArray).kind, AmfKind::ByteArray);
    EXPECT_EQ(sizeof(Amf), 16u);  // kind tag and one payload word
}

TEST(AmfValue, CopiesAreDeepAndMovesLeaveUndefined) {
    Amf a;
    // Indexing an Undefined value makes it an array, and append does the same to the new member,
    // so nested data needs no setup.
    a["list"].append(Amf(1));
    a["name"] = "n";
    Amf b(a);
    // Changes made through the copy must not show up in the original, neither in the nested array
    // nor in the string.
    b["list"].append(Amf(2));
    b["name"].setString("m");
    EXPECT_EQ(a["list"].size(), 1);
    EXPECT_EQ(a["name"].toString(), "n");
    EXPECT_EQ(b["list"].size(), 2);

    Amf c;
    c = a;
    EXPECT_EQ(c["list"].size(), 1);
    Amf& self = c;
    c = self;  // self-assignment leaves it unchanged
    EXPECT_EQ(c["name"].toString(), "n");

    Amf d(std::move(c));
    EXPECT_TRUE(c.isUndefined());
    EXPECT_EQ(d["name"].toString(), "n");
    Amf e;
    e = std::move(d);
    EXPECT_TRUE(d.isUndefined());
    EXPECT_EQ(e["list"][0].toInt(), 1);
    Amf& alias = e;
    // Moving a value onto itself must keep it. A move that released the target first would lose
    // the content, and one that reset the source afterwards would leave Undefined.
    e = std::move(alias);
    EXPECT_EQ(e["name"].toString(), "n");
}

TEST(AmfValue, AssigningAPartOfItself) {
    Amf a;
    a["inner"]["x"] = 7;
    // Releasing the old content of a before taking over the member would destroy the source, so
    // the order inside the assignment matters.
    a = a["inner"];  // the source lives inside the target
    EXPECT_EQ(a["x"].toInt(), 7);
    EXPECT_FALSE(a.hasKey("inner"));

    Amf b;
    b["n"] = 3;
    b = b["n"];  // a scalar from inside
    EXPECT_EQ(b.kind, AmfKind::Integer);
    EXPECT_EQ(b.toInt(), 3);

    Amf c;
    c["s"] = "text";
    // The same overlap for a move: the string must be taken out before the array that holds it is
    // released.
    c = std::move(c["s"]);
    EXPECT_EQ(c.toString(), "text");

    Amf d;
    d.append(Amf(1));
    // The argument refers into the storage that append may have to enlarge, so its value must be
    // secured before the elements are moved.
    d.append(d[0]);  // appending one of its own elements
    d.append(d);     // appending itself
    ASSERT_EQ(d.size(), 3);
    // The appended copy shows d as it was before the call, with two elements.
    EXPECT_EQ(d[2].size(), 2);

    Amf s("abc");
    s.setString(s.toString());
    EXPECT_EQ(s.toString(), "abc");
}

// Setting the kind a value already has keeps its content; any change of kind made here starts from
// that kind's empty or zero value. The setters return the value itself, so calls can be chained.
TEST(AmfValue, SetKindKeepsOrResets) {
    Amf s("text");
    s.setKind(AmfKind::String);
    EXPECT_EQ(s.toString(), "text");
    s.setKind(AmfKind::Integer);
    EXPECT_EQ(s.kind, AmfKind::Integer);
    EXPECT_EQ(s.toInt(), 0);
    s.setKind(AmfKind::Array);
    EXPECT_TRUE(s.isEmpty());
    Amf& r = s.setInt(4);
    EXPECT_EQ(&r, &s);
    EXPECT_EQ(s.setDouble(1.5).toDouble(), 1.5);
    EXPECT_EQ(s.setBool(true).kind, AmfKind::True);
    EXPECT_EQ(s.setString("z").toString(), "z");
}

TEST(AmfValue, AccessByKeyTurnsAnythingIntoAnArray) {
    Amf v(42);
    v["a"];  // reading a missing member inserts an Undefined one
    EXPECT_EQ(v.kind, AmfKind::Array);
    EXPECT_TRUE(v.hasKey("a"));
    // hasKey asks whether the member exists, hasValue also whether it is something other than
    // Undefined or Null. A member holding 0 has a value.
    EXPECT_FALSE(v.hasValue("a"));
    v["b"] = Amf(AmfKind::Null);
    EXPECT_FALSE(v.hasValue("b"));
    v["c"] = 0;
    EXPECT_TRUE(v.hasValue("c"));
    EXPECT_EQ(v.size(), 0);  // members are not counted
    EXPECT_FALSE(v.isEmpty());

    // Returns the number of members removed, so a second call for the same key gives 0.
    EXPECT_EQ(v.erase("a"), 1);
    EXPECT_EQ(v.erase("a"), 0);
    EXPECT_FALSE(v.hasKey("a"));

    Amf i(5);
    // An index never adds an element: the value becomes an array, but one of size 0.
    i[0];
    EXPECT_EQ(i.kind, AmfKind::Array);
    EXPECT_EQ(i.size(), 0);
}

TEST(AmfValue, OutOfRangeIndexGivesScratch) {
    Amf v;
    v.append(Amf(1));
    v.append(Amf(2));
    v[5] = 1;  // writes into the scratch value
    EXPECT_EQ(v.size(), 2);
    EXPECT_TRUE(v[-1].isUndefined());  // cleared at the next out-of-range access
    v[7] = "x";
    Amf copy(v);  // the scratch value is not copied
    EXPECT_EQ(copy.size(), 2);
    EXPECT_TRUE(copy[9].isUndefined());
    EXPECT_EQ(v[1].toInt(), 2);
}

TEST(AmfValue, ResizeAndAppend) {
    Amf v;
    v.resize(3, Amf("f"));
    ASSERT_EQ(v.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].toString(), "f");
    v[0] = 10;
    v.resize(1);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].toInt(), 10);
    Amf& added = v.append(Amf(11));
    // The returned reference is the stored element, not a copy of the argument.
    EXPECT_EQ(&added, &v[1]);
    // A negative size counts as 0.
    v.resize(-4);
    EXPECT_EQ(v.size(), 0);
}

TEST(AmfValue, EraseFirstMembersDropsTheFirstInKeyOrderOnly) {
    Amf v(std::vector<Amf>{Amf(1), Amf(2)});
    // Inserted out of order, so that dropping two must remove "a" and "b", the first by key, and
    // not "d" and "b", the first by insertion. The texts are long so that the strings need storage
    // of their own, which has to be released with the members.
    for (const char* key : {"d", "b", "e", "a", "c"})
        v[key] = Amf(std::string(key) + " with a text past the short size");
    v["a"]["inner"] = Amf("a member's own members go with it");
    v.eraseFirstMembers(0);
    EXPECT_EQ(v.members().size(), 5u);
    v.eraseFirstMembers(2);
    ASSERT_EQ(v.members().size(), 3u);
    EXPECT_FALSE(v.hasKey("a"));
    EXPECT_FALSE(v.hasKey("b"));
    EXPECT_EQ(v.members().begin()->first, "c");
    EXPECT_EQ(v.get("e").toString(), "e with a text past the short size");
    v["f"] = Amf(6);  // the rest stays a working member set
    EXPECT_EQ(v.get("f").toInt(), 6);
    v.eraseFirstMembers(10);  // more than there are: all
    EXPECT_TRUE(v.members().empty());
    EXPECT_EQ(v.size(), 2);  // the elements stay
    // A value that is not an array has no members to drop and must not be turned into one.
    for (Amf scalar : {Amf(), Amf(5), Amf("text")}) {
        const Amf before = scalar;
        scalar.eraseFirstMembers(1);
        EXPECT_EQ(scalar.kind, before.kind);
        EXPECT_EQ(scalar.toString(), before.toString());
    }
}

TEST(AmfValue, IsEmptyAndClear) {
    // Numbers and booleans count as empty whatever they hold, even 5 and true; strings, byte
    // arrays and arrays are judged by their content.
    EXPECT_TRUE(Amf(0).isEmpty());
    EXPECT_TRUE(Amf(5).isEmpty());
    EXPECT_TRUE(Amf(true).isEmpty());
    EXPECT_TRUE(Amf("").isEmpty());
    EXPECT_FALSE(Amf("a").isEmpty());
    Amf b;
    // Asking an Undefined value for its byte array turns it into an empty one.
    EXPECT_TRUE(b.getByteArray().empty());
    EXPECT_TRUE(b.isEmpty());
    b.getByteArray().push_back(1);
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(b.getByteArray().size(), 1u);  // an existing byte array keeps its bytes
    // Clearing removes the content but keeps the kind. For true the kind is the value, so it stays
    // true.
    b.clear();
    EXPECT_EQ(b.kind, AmfKind::ByteArray);
    EXPECT_TRUE(b.isEmpty());

    Amf a;
    a["x"] = 1;
    a.append(Amf(2));
    a.clear();
    EXPECT_EQ(a.kind, AmfKind::Array);
    EXPECT_TRUE(a.isEmpty());

    Amf n(7);
    n.clear();
    EXPECT_EQ(n.kind, AmfKind::Integer);
    EXPECT_EQ(n.toInt(), 0);
    Amf t(true);
    t.clear();
    EXPECT_EQ(t.kind, AmfKind::True);
    Amf s("abc");
    s.clear();
    EXPECT_EQ(s.kind, AmfKind::String);
    EXPECT_EQ(s.toString(), "");
}

TEST(AmfValue, IteratingAScalarChangesNothing) {
    Amf s("keep");
    int n = 0;
    // Both ranges of a value that is not an array are empty, so loops over them need no check of
    // the kind first.
    for (auto it = s.membersBegin(); it != s.membersEnd(); ++it) ++n;
    for (auto it = s.elementsBegin(); it != s.elementsEnd(); ++it) ++n;
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s.kind, AmfKind::String);
    EXPECT_EQ(s.toString(), "keep");

    Amf a;
    a["b"] = 2;
    a["a"] = 1;
    a["c"] = 3;
    std::string keys;
    for (auto it = a.membersBegin(); it != a.membersEnd(); ++it) keys += it->first;
    EXPECT_EQ(keys, "abc");  // key order, not insertion order
}

TEST(AmfValue, ConstReadersNeverChangeTheValue) {
    Amf s(3);
    // Unlike the access operators, get answers a missing key or index with an Undefined value and
    // inserts nothing.
    EXPECT_TRUE(s.get("x").isUndefined());
    EXPECT_TRUE(s.get(0).isUndefined());
    EXPECT_EQ(s.find("x"), nullptr);
    EXPECT_EQ(s.kind, AmfKind::Integer);
    Amf a;
    a["k"] = "v";
    a.append(Amf(9));
    EXPECT_EQ(a.get("k").toString(), "v");
    EXPECT_EQ(a.get(0).toInt(), 9);
    EXPECT_TRUE(a.get(1).isUndefined());
    EXPECT_FALSE(a.hasKey("missing"));
    EXPECT_TRUE(a.get("missing").isUndefined());
    EXPECT_FALSE(a.hasKey("missing"));
}

TEST(AmfValue, LookUpByViewLiteralOrStringFindsTheSameMember) {
    Amf a;
    a["id"] = 1;
    a["idx"] = 2;
    // The length is passed explicitly, as the text would otherwise end at the embedded NUL; the
    // key has four bytes.
    a[std::string("n\0ul", 4)] = 3;
    a["empty"] = Amf(AmfKind::Null);
    const Amf& c = a;
    // Views of 2, 3 and 4 bytes of this text give "id", "idx" and "idxy". The first two are keys
    // and the third is not, so a look-up that read past a view's end would find the wrong member.
    const std::string text = "idxy";
    // A view that is not NUL-terminated: the key is the view's bytes only.
    const std::string_view id(text.data(), 2);
    EXPECT_EQ(c.get(id).toInt(), 1);
    EXPECT_EQ(c.find(std::string_view(text.data(), 3))->toInt(), 2);
    EXPECT_EQ(c.find(std::string_view(text)), nullptr);
    EXPECT_EQ(c.get(std::string_view("n\0ul", 4)).toInt(), 3);
    EXPECT_TRUE(c.get("n").isUndefined());  // a literal ends at its NUL
    EXPECT_EQ(c.find("id"), c.find(std::string("id")));
    EXPECT_TRUE(c.hasKey(id));
    EXPECT_TRUE(c.hasKey("empty"));
    EXPECT_FALSE(c.hasValue(std::string_view("empty")));
    EXPECT_TRUE(c.hasValue(std::string("idx")));
    EXPECT_EQ(c.members().count(std::string_view("idx")), 1u);
    EXPECT_EQ(c.members().find("i"), c.members().end());
    // A null key is the empty key.
    const char* none = nullptr;
    // No member has the empty key yet; once one is added below, the same null pointer finds it.
    EXPECT_EQ(c.find(none), nullptr);
    a[""] = 4;
    EXPECT_EQ(c.get(none).toInt(), 4);
    EXPECT_EQ(c.members().size(), 5u);  // no look-up added a member
}

// One row of the table below: a value and what each of the four conversions must return for it.
// The name appears in failure messages.
struct ConversionCase {
    const char* name;
    Amf value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

TEST(AmfValue, ConversionTable) {
    Amf date;
    // The date, the byte array and the array all hold something, so their zero and empty results
    // come from the kind and not from missing content.
    date.setDate(1500.0);
    Amf bytes(AmfKind::ByteArray);
    bytes.getByteArray().push_back(5);
    Amf arr;
    arr.append(Amf(1));
    const ConversionCase cases[] = {
        {"undefined", Amf(), 0, 0.0, false, ""},
        {"null", Amf(AmfKind::Null), 0, 0.0, false, ""},
        {"false", Amf(false), 0, 0.0, false, "0"},
        {"true", Amf(true), 1, 1.0, true, "1"},
        {"int", Amf(-42), -42, -42.0, true, "-42"},
        {"int zero", Amf(0), 0, 0.0, false, "0"},
        {"double", Amf(2.5), 2, 2.5, true, "2.5000"},
        {"double 3.99", Amf(3.99), 3, 3.99, true, "3.9900"},
        {"double -3.99", Amf(-3.99), -3, -3.99, true, "-3.9900"},
        {"double zero", Amf(0.0), 0, 0.0, false, "0.0000"},
        {"string number", Amf("12abc"), 12, 12.0, true, "12abc"},
        {"string spaces and sign", Amf("  -7.5x"), -7, -7.5, true, "  -7.5x"},
        {"string true", Amf("true"), 0, 0.0, false, "true"},
        {"string empty", Amf(""), 0, 0.0, false, ""},
        {"string 0.9", Amf("0.9"), 0, 0.9, false, "0.9"},
        {"date", date, 0, 0.0, false, ""},
        {"bytes", bytes, 0, 0.0, false, ""},
        {"array", arr, 0, 0.0, false, ""},
    };
    // In these rows fractions are cut toward zero, so -3.99 gives -3, and doubles print with four
    // decimals. A string is read up to the first character that does not fit a number. "0.9" is
    // false although its double is 0.9, in line with its integer value 0.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toInt(), c.asInt) << c.name;
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble) << c.name;
        EXPECT_EQ(c.value.toBool(), c.asBool) << c.name;
        EXPECT_EQ(c.value.toString(), c.asString) << c.name;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN differs from zero and so counts as true, but it has no integer value and gives 0.
    EXPECT_TRUE(Amf(nan).toBool());
    EXPECT_EQ(Amf(nan).toInt(), 0);
    // Converting an out-of-range double to int is undefined in C++, so the result is held at the
    // nearest limit instead; the same goes for digits in a string.
    EXPECT_EQ(Amf(1e20).toInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Amf(-1e20).toInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(Amf("99999999999").toInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Amf(1234567.0).toString(), "1234567.0000");  // no grouping
}
