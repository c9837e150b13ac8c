/*
 * Pins down the typed field store PropertyBag and three small helpers beside it: typed lookup of
 * an event parameter, conversion of an AMF value to a text map, and joining of queue name lists.
 * The bag tests first fix what reads give for absent, present and wrongly typed fields, then how
 * fields are filled from AMF members. The longest test fills bags on a worker inside arena scopes,
 * then copies, edits and destroys them on other threads, so it covers both lifetime and
 * allocation. Each test builds its own data, so no order between them is needed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/amf/AmfAllocator.h"
#include "core/expr/ExpressionTree.h"
#include "core/props/ParamAccess.h"
#include "core/props/PropertyBag.h"
#include "core/props/QueueNames.h"

using core::Amf;
using core::AmfKind;

// A stand-in for the server event class of the protocol layer.
class BaseEvent {
public:
    explicit BaseEvent(int type) : type(type) {}
    int type;
};

namespace {

// The zero initialisers matter: get<Point> on an absent field is expected to give a Point whose x
// is 0.
struct Point {
    int x = 0;
    int y = 0;
};

}  // namespace

TEST(PropertyBag, GettersOfAbsentFieldsGiveDefaults) {
    // The bag is const, so these reads go through getters that cannot create the entries they ask
    // for.
    const PropertyBag bag;
    EXPECT_EQ(bag.getInt(0), 0);
    EXPECT_EQ(bag.getDouble(1), 0.0);
    EXPECT_FALSE(bag.getBool(2));
    EXPECT_EQ(bag.getString(3), "");
    EXPECT_EQ(bag.getExpression(4).kind, ExpressionTree::KindNone);
    EXPECT_EQ(bag.get<Point>(5).x, 0);

    // the shared empty string outlives every bag
    const std::string* empty = nullptr;
    {
        PropertyBag local;
        empty = &local.getString(9);
    }
    // Addresses are compared, not text: a different bag and a different index must give the very
    // same object as the bag already destroyed.
    EXPECT_EQ(empty, &PropertyBag().getString(200));
    EXPECT_TRUE(empty->empty());
}

TEST(PropertyBag, GettersReturnTheStoredValueOfExactlyTheirType) {
    PropertyBag bag;
    bag[0] = 7;
    bag[1] = std::string("7");
    bag[2] = 2.5;
    bag[3] = true;
    bag[4] = Point{3, 4};
    // A present entry without a value is not the same as an absent one: getInt(5) below throws,
    // where an absent field would give 0.
    bag[5] = core::FieldValue();
    bag[6] = ExpressionTree(Amf(5));

    EXPECT_EQ(bag.getInt(0), 7);
    EXPECT_EQ(bag.getString(1), "7");
    EXPECT_EQ(bag.getDouble(2), 2.5);
    EXPECT_TRUE(bag.getBool(3));
    EXPECT_EQ(bag.get<Point>(4).y, 4);
    EXPECT_EQ(bag.getExpression(6).kind, ExpressionTree::KindInt);
    // references point into the bag
    EXPECT_EQ(&bag.getString(1), core::fieldCast<std::string>(&bag[1]));

    // Once a field is present, a getter of another type throws instead of falling back to its
    // default, and no conversion is tried, not even int to double.
    EXPECT_THROW(bag.getInt(1), boost::bad_any_cast);     // text "7" is not an int
    EXPECT_THROW(bag.getDouble(0), boost::bad_any_cast);  // no int -> double conversion
    EXPECT_THROW(bag.getInt(2), boost::bad_any_cast);
    EXPECT_THROW(bag.getBool(0), boost::bad_any_cast);
    EXPECT_THROW(bag.getString(0), boost::bad_any_cast);
    EXPECT_THROW(bag.getInt(5), boost::bad_any_cast);  // holds nothing
    EXPECT_THROW(bag.getExpression(0), boost::bad_any_cast);
    EXPECT_THROW(bag.get<Point>(0), boost::bad_any_cast);
}

TEST(PropertyBag, SetIntReplacesWhateverWasThere) {
    PropertyBag bag;
    bag[0] = std::string("text");
    bag.setInt(0, 5);
    EXPECT_EQ(bag.getInt(0), 5);
    EXPECT_THROW(bag.getString(0), boost::bad_any_cast);
    bag.setInt(0, -1);
    EXPECT_EQ(bag.getInt(0), -1);
    // Three writes went to index 0, and they must share one entry even though the type changed
    // from string to int.
    EXPECT_EQ(bag.size(), 1u);
}

TEST(PropertyBag, FieldReadsStoreOnlyPresentMembers) {
    // Unlike the getters, the read functions convert: text "2.5" is stored as a double, the
    // integer 1 as a bool, and the double 3.0 as the text "3.0000".
    Amf element(AmfKind::Array);
    element["id"] = Amf(12);
    element["price"] = Amf("2.5");
    element["flag"] = Amf(1);
    element["title"] = Amf(3.0);
    element["nothing"] = Amf(AmfKind::Null);
    element["undefined"] = Amf();
    element["cond"] = Amf(AmfKind::Array);
    element["cond"]["func"] = Amf("cond.ctrue");
    // The encoded bytes are kept to show at the end that looking up members, including the missing
    // one, added nothing to the source.
    const std::vector<std::uint8_t> before = element.encodeToVector();

    PropertyBag bag;
    PropertyBag::readInt(bag, element, 0, "id");
    PropertyBag::readDouble(bag, element, 1, "price");
    PropertyBag::readBool(bag, element, 2, "flag");
    PropertyBag::readString(bag, element, 3, "title");
    PropertyBag::readExpression(bag, element, 4, "cond");
    PropertyBag::readAmf(bag, element, 5, "id");
    PropertyBag::readInt(bag, element, 6, "nothing");
    PropertyBag::readString(bag, element, 7, "undefined");
    PropertyBag::readInt(bag, element, 8, "missing");
    // The source here is a plain integer with no members, which must behave like a missing member
    // and not fail.
    PropertyBag::readInt(bag, Amf(5), 9, "id");

    EXPECT_EQ(bag.getInt(0), 12);
    EXPECT_EQ(bag.getDouble(1), 2.5);
    EXPECT_TRUE(bag.getBool(2));
    EXPECT_EQ(bag.getString(3), "3.0000");
    EXPECT_EQ(bag.getExpression(4).kind, ExpressionTree::KindFunction);
    EXPECT_EQ(bag.get<Amf>(5).toInt(), 12);
    // count() is used because getInt would give 0 both for an absent field and for one wrongly
    // stored as 0.
    for (std::uint8_t absent : {6, 7, 8, 9}) EXPECT_EQ(bag.count(absent), 0u) << int(absent);

    // a field that already holds a value keeps it
    PropertyBag::readInt(bag, element, 3, "id");
    // Both attempts aim at a field of the other type, so an overwrite would make the getters below
    // throw.
    PropertyBag::readString(bag, element, 0, "title");
    EXPECT_EQ(bag.getString(3), "3.0000");
    EXPECT_EQ(bag.getInt(0), 12);
    EXPECT_EQ(element.encodeToVector(), before);
}

TEST(PropertyBag, StoredExpressionEvaluates) {
    Amf element(AmfKind::Array);
    Amf& cond = element["cond"];
    cond["func"] = Amf("cond.err");
    // With a false condition in a.0, the whole expression is expected to give 0.0 and leave the
    // text of a.1 as the context's message.
    cond["a.0"]["func"] = Amf("cond.cfalse");
    cond["a.1"] = Amf("Нельзя купить");
    PropertyBag bag;
    PropertyBag::readExpression(bag, element, 1, "cond");

    ExpressionContext context(nullptr, nullptr);
    EXPECT_EQ(bag.getExpression(1).evaluate(context), 0.0);
    EXPECT_EQ(context.getMessage(), "Нельзя купить");
}

// Bags filled inside an arena scope on a worker, as a table reader fills its records: they, their
// out-of-line values and their AMF payloads outlive the scope and the thread, and are copied,
// moved and destroyed anywhere, in any order.
TEST(PropertyBag, BagsFilledInAnArenaOutliveItOnAnyThread) {
    using IntMap = std::map<int, int>;
    // Every value follows from i, so expectFilled can rebuild it without a table. For i = 31 the
    // string has 20 + 1 = 21 characters, each 'a' + 5 = 'f', and the map holds 31 -> -31.
    const auto fill = [](int i) {
        PropertyBag bag;
        bag.reserve(5);
        bag.emplace(0, i);
        bag.emplace(1, std::string(20 + i % 30, static_cast<char>('a' + i % 26)));
        bag.emplace(2, IntMap{{i, -i}});         // kept out of line
        bag.emplace(3, ExpressionTree(Amf(i)));  // out of line too
        Amf amf(AmfKind::Array);
        amf["n"] = Amf(std::to_string(i) + " в слитке с другими");
        bag.emplace(4, std::move(amf));
        return bag;
    };
    const auto expectFilled = [](const PropertyBag& bag, int i) {
        EXPECT_EQ(bag.getInt(0), i);
        EXPECT_EQ(bag.getString(1), std::string(20 + i % 30, static_cast<char>('a' + i % 26)));
        EXPECT_EQ(bag.get<IntMap>(2).at(i), -i);
        EXPECT_EQ(bag.getExpression(3).intValue, i);
        EXPECT_EQ(bag.get<Amf>(4).get("n").toString(), std::to_string(i) + " в слитке с другими");
    };
    constexpr int kBags = 3000;
    std::vector<PropertyBag> bags;
    std::vector<PropertyBag> nested;
    std::thread worker([&] {
        // The scope closes when the worker's function returns, so everything checked after join()
        // is read with its arena already closed.
        core::AmfArenaScope arena;
        for (int i = 0; i < kBags; ++i) {
            bags.push_back(fill(i));
            // True for i = 0, 500, ... 2500, which gives six nested bags numbered 3000 to 5500 in
            // steps of 500.
            if (i % 500 == 0) {
                // An inner scope serves while it is open, then the outer one again.
                core::AmfArenaScope inner;
                nested.push_back(fill(kBags + i));
            }
        }
    });
    worker.join();

    // Copies made outside any arena; edits that move the entries to a new block.
    std::vector<PropertyBag> copies(bags.begin(), bags.begin() + 100);
    copies[7].setInt(9, 1);
    copies[7].erase(2);
    // Bag 8 lies in the half erased below, so a field added on this thread is destroyed on
    // another.
    bags[8][5] = std::string(64, 'x');
    std::thread dropper([&] {
        // Erasing the front half also moves the survivors down, so moves are exercised on this
        // thread as well as destruction.
        bags.erase(bags.begin(), bags.begin() + kBags / 2);
        nested.erase(nested.begin());
    });
    dropper.join();
    for (int i = 0; i < 100; ++i)
        if (i != 7) expectFilled(copies[i], i);
    EXPECT_EQ(copies[7].getInt(9), 1);
    EXPECT_EQ(copies[7].count(2), 0u);
    // Bag i now sits at i - 1500, so index 0 holds the bag filled with 1500. The step of 37 takes
    // a sample.
    for (int i = kBags / 2; i < kBags; i += 37) expectFilled(bags[i - kBags / 2], i);
    // The first nested bag was erased, so n = 0 is the one filled with 3000 + 500 = 3500.
    for (std::size_t n = 0; n < nested.size(); ++n)
        expectFilled(nested[n], kBags + 500 * static_cast<int>(n + 1));
    bags.clear();
    nested.clear();
    // The originals are gone by now, so a copy sharing storage with them without owning it would
    // fail here.
    expectFilled(copies[99], 99);
}

// ---- event parameters --------------------------------------------------------------------------

TEST(GetEventParam, TakesTheEventOutOrGivesTheDefault) {
    auto event = std::make_shared<BaseEvent>(19);
    auto fallback = std::make_shared<BaseEvent>(-1);

    EventParams params;
    params["evt"] = event;
    params["int"] = 5;
    params["empty"] = boost::any();
    params["other"] = std::shared_ptr<int>(new int(3));

    EXPECT_EQ(getEventParam(params, "evt", nullptr), event);
    // A value of the wrong type gives the fallback and does not throw, unlike the getters of
    // PropertyBag.
    EXPECT_EQ(getEventParam(params, "int", fallback), fallback);
    EXPECT_EQ(getEventParam(params, "empty", fallback), fallback);
    EXPECT_EQ(getEventParam(params, "other", fallback), fallback);
    EXPECT_EQ(getEventParam(params, "absent", fallback), fallback);
    EXPECT_EQ(getEventParam(params, "int", nullptr), nullptr);
}

// ---- AMF text maps -----------------------------------------------------------------------------

TEST(AmfToStringMap, ElementsWinOverMembers) {
    Amf list(AmfKind::Array);
    list.append(Amf(10));
    list.append(Amf(true));
    list["x"] = Amf("ignored");
    // Appended elements are keyed by their index, and as soon as there are any the named member
    // "x" is left out.
    EXPECT_EQ(amfToStringMap(list), (std::map<std::string, std::string>{{"0", "10"}, {"1", "1"}}));

    Amf object(AmfKind::Array);
    object["a"] = Amf(2.5);
    object["b"] = Amf("q");
    object["c"] = Amf(AmfKind::Null);
    // Without elements the named members are used. A null member keeps its key with empty text,
    // and a double gets four decimals.
    EXPECT_EQ(amfToStringMap(object),
              (std::map<std::string, std::string>{{"a", "2.5000"}, {"b", "q"}, {"c", ""}}));

    EXPECT_TRUE(amfToStringMap(Amf(3)).empty());
    EXPECT_TRUE(amfToStringMap(Amf("text")).empty());
    EXPECT_TRUE(amfToStringMap(Amf(AmfKind::Array)).empty());
}

TEST(AmfToStringMap, DenseListsComeOutInTextOrder) {
    Amf list(AmfKind::Array);
    // Twelve elements are enough to reach two-digit indices, where text order and numeric order
    // differ: "10" sorts before "2". Code that walks the map must not expect list order.
    for (int i = 0; i < 12; ++i) list.append(Amf(i * 100));
    std::map<std::string, std::string> map = amfToStringMap(list);
    ASSERT_EQ(map.size(), 12u);
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(map["10"], "1000");
}

// ---- queue name lists --------------------------------------------------------------------------

TEST(ConcatQueueNames, JoinsInOrderWithoutTouchingTheOperands) {
    const std::list<std::string> a{"fight", "effects"};
    const std::list<std::string> b{"ui"};
    EXPECT_EQ(concatQueueNames(a, b), (std::list<std::string>{"fight", "effects", "ui"}));
    EXPECT_EQ(concatQueueNames(b, a), (std::list<std::string>{"ui", "fight", "effects"}));
    EXPECT_EQ(concatQueueNames({}, b), b);
    EXPECT_EQ(concatQueueNames(a, {}), a);
    EXPECT_TRUE(concatQueueNames({}, {}).empty());
    EXPECT_EQ(a.size(), 2u);
}
