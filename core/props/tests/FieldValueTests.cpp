/*
 * Checks that FieldValue keeps boost::any's contract while storing small values inside itself and
 * larger ones in a separate block. The first test covers types and casts, the second the
 * independence of copies, moves and swaps. The last counts live instances of one type in two
 * sizes, so that both storage paths must balance construction with destruction.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/props/FieldValue.h"

using core::fieldCast;
using core::FieldValue;

namespace {

/// Counts its live copies; small enough to be kept inside a FieldValue, or not (Padding).
template <std::size_t Padding>
struct Counted {
    // Each Padding has its own counter, so the two storage paths are counted apart.
    static int live;
    int id = 0;
    // The padding decides the storage: with a four-byte int, Counted<4> takes 8 bytes and fits the
    // 32 inside a FieldValue, while Counted<64> takes 68 and does not.
    std::array<char, Padding> padding{};
    explicit Counted(int id) : id(id) { ++live; }
    Counted(const Counted& other) : id(other.id) { ++live; }
    // The noexcept matters: a type whose move may throw is not kept inside, so without it the
    // small variant would take the same path as the large one. The source's id becomes -1 so that
    // reading a moved-from object shows up, and the source still counts as live until it is
    // destroyed.
    Counted(Counted&& other) noexcept : id(other.id) {
        other.id = -1;
        ++live;
    }
    // Assignment leaves the counter alone, as both objects already exist.
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
};
template <std::size_t Padding>
int Counted<Padding>::live = 0;

using SmallCounted = Counted<4>;
using LargeCounted = Counted<64>;

// Trivially copyable and small, so a FieldValue copies it as raw bytes and has nothing to destroy.
struct Spot {
    int x = 0;
    int y = 0;
};

}  // namespace

TEST(FieldValue, TypeEmptinessAndCastsFollowBoostAny) {
    // A const object without an initializer compiles because the default constructor is
    // user-provided.
    const FieldValue empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.type(), typeid(void));
    EXPECT_EQ(fieldCast<int>(&empty), nullptr);
    EXPECT_THROW(fieldCast<int>(empty), boost::bad_any_cast);
    // The cast selects the const pointer overload, which accepts null and returns null.
    EXPECT_EQ(fieldCast<int>(static_cast<const FieldValue*>(nullptr)), nullptr);

    // Inside the object (numbers, flags, text, small structs) and on the heap (a map).
    FieldValue number = 7;
    FieldValue real = 2.5;
    FieldValue flag = true;
    FieldValue text = std::string("a text longer than the small string buffer");
    FieldValue literal = "c";
    FieldValue point = Spot{3, 4};
    FieldValue map = std::map<int, std::string>{{1, "one"}};

    EXPECT_EQ(number.type(), typeid(int));
    EXPECT_EQ(real.type(), typeid(double));
    EXPECT_EQ(flag.type(), typeid(bool));
    EXPECT_EQ(text.type(), typeid(std::string));
    EXPECT_EQ(literal.type(), typeid(const char*));  // decayed, as boost::any stores it
    EXPECT_EQ(point.type(), typeid(Spot));
    EXPECT_EQ((map.type()), (typeid(std::map<int, std::string>)));

    EXPECT_EQ(fieldCast<int>(number), 7);
    // The const is stripped before the types are compared, so it still matches the stored int.
    EXPECT_EQ(fieldCast<const int>(number), 7);
    EXPECT_EQ(fieldCast<double>(real), 2.5);
    EXPECT_TRUE(fieldCast<bool>(flag));
    EXPECT_EQ(fieldCast<const std::string&>(text), "a text longer than the small string buffer");
    EXPECT_EQ(fieldCast<Spot>(point).y, 4);
    EXPECT_EQ((fieldCast<const std::map<int, std::string>&>(map).at(1)), "one");

    // No conversion between types: the pointer cast gives null, the others throw.
    EXPECT_EQ(fieldCast<double>(&number), nullptr);
    // Matching is by exact type, so long is refused even on a platform where it is as wide as int.
    EXPECT_EQ(fieldCast<long>(&number), nullptr);
    EXPECT_EQ(fieldCast<int>(&flag), nullptr);
    EXPECT_EQ(fieldCast<std::string>(&literal), nullptr);
    EXPECT_THROW(fieldCast<double>(number), boost::bad_any_cast);
    EXPECT_THROW(fieldCast<const std::string&>(number), boost::bad_any_cast);
    EXPECT_THROW(fieldCast<int>(FieldValue(2.0)), boost::bad_any_cast);
    EXPECT_THROW((fieldCast<std::map<int, int>>(map)), boost::bad_any_cast);

    // Reference and pointer casts reach the stored value itself.
    fieldCast<int&>(number) = 8;
    EXPECT_EQ(*fieldCast<int>(&number), 8);
    fieldCast<std::string>(&text)->assign("changed");
    EXPECT_EQ(&fieldCast<std::string&>(text), fieldCast<std::string>(&text));
    EXPECT_EQ(fieldCast<const std::string&>(text), "changed");
    // A temporary selects the rvalue overload, which moves the string out instead of copying it.
    EXPECT_EQ(fieldCast<std::string>(FieldValue(std::string("moved out"))), "moved out");
}

TEST(FieldValue, CopiesMovesAndAssignmentsOwnTheirValues) {
    FieldValue text = std::string("a text longer than the small string buffer");
    FieldValue copy = text;
    // Changing the copy must not show in the original: a string is copied by its own constructor,
    // not byte by byte.
    fieldCast<std::string&>(copy) += "!";
    EXPECT_EQ(fieldCast<const std::string&>(text), "a text longer than the small string buffer");
    EXPECT_EQ(fieldCast<const std::string&>(copy), "a text longer than the small string buffer!");

    FieldValue moved = std::move(copy);
    EXPECT_TRUE(copy.empty());  // the moved-from value is left empty, as boost::any leaves it
    EXPECT_EQ(fieldCast<const std::string&>(moved), "a text longer than the small string buffer!");

    FieldValue map = std::map<int, int>{{1, 2}};
    FieldValue mapCopy = map;
    (*fieldCast<std::map<int, int>>(&mapCopy))[1] = 3;
    // The copied map has a block of its own, so writing 3 into it leaves the 2 here. Sharing the
    // pointer would change both and free the block twice.
    EXPECT_EQ((fieldCast<const std::map<int, int>&>(map).at(1)), 2);

    // Assigning another type replaces the value; swapping exchanges values kept inside and on
    // the heap.
    moved = 5;
    EXPECT_EQ(fieldCast<int>(moved), 5);
    // One side holds an int inside, the other a pointer to its block, so the swap has to move each
    // by its own rule.
    moved.swap(map);
    EXPECT_EQ(fieldCast<int>(map), 5);
    EXPECT_EQ((fieldCast<const std::map<int, int>&>(moved).at(1)), 2);
    text.swap(map);
    EXPECT_EQ(fieldCast<int>(text), 5);
    EXPECT_EQ(fieldCast<const std::string&>(map), "a text longer than the small string buffer");
    const FieldValue& same = map;
    // Both names refer to one object, and the assignment returns before touching it.
    map = same;  // self-assignment keeps the value
    EXPECT_EQ(fieldCast<const std::string&>(map), "a text longer than the small string buffer");
    map.clear();
    EXPECT_TRUE(map.empty());
}

TEST(FieldValue, EveryStoredCopyIsDestroyedOnce) {
    ASSERT_EQ(SmallCounted::live, 0);
    ASSERT_EQ(LargeCounted::live, 0);
    {
        std::vector<FieldValue> values;
        // The vector moves its elements as it grows because FieldValue's move constructor is
        // noexcept. Each move also destroys the source's inside value, so the counts do not rise
        // with the reallocations.
        for (int i = 0; i < 40; ++i) {  // growth relocates the values kept inside
            if (i % 2 == 0)
                values.emplace_back(SmallCounted(i));
            else
                values.emplace_back(LargeCounted(i));
        }
        // Even indices made small values and odd ones large, 20 of each; the temporaries passed in
        // are already gone.
        EXPECT_EQ(SmallCounted::live, 20);
        EXPECT_EQ(LargeCounted::live, 20);
        for (int i = 0; i < 40; ++i) {
            const int id = i % 2 == 0 ? fieldCast<const SmallCounted&>(values[i]).id
                                      : fieldCast<const LargeCounted&>(values[i]).id;
            // An id of -1 here would mean that a moved-from object was left in place of the value.
            EXPECT_EQ(id, i);
        }
        std::vector<FieldValue> copies = values;
        EXPECT_EQ(SmallCounted::live, 40);
        EXPECT_EQ(LargeCounted::live, 40);
        // The first ten entries are five small and five large values, so both counts drop from 40
        // to 35 while the rest shift down.
        values.erase(values.begin(), values.begin() + 10);
        EXPECT_EQ(SmallCounted::live, 35);
        // A small value gives way to a second copy of large id 1: small falls to 34 and large
        // rises to 36. The string on the next line then replaces one large value, which brings
        // large back to 35.
        copies[0] = copies[1];
        copies[1] = std::string("no longer counted");
        EXPECT_EQ(SmallCounted::live, 34);
        EXPECT_EQ(LargeCounted::live, 35);
        EXPECT_EQ(fieldCast<const LargeCounted&>(copies[0]).id, 1);
    }
    // Both vectors are gone by now; a count above zero would be a leak, one below zero a double
    // destruction.
    EXPECT_EQ(SmallCounted::live, 0);
    EXPECT_EQ(LargeCounted::live, 0);
}
