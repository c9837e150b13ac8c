// Character looks: wearing a look, the changes and the price towards another appearance, the
// drawing order and the reborn ring index.

#include <vector>

#include "user/UserLooks.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Builds a small world of looks and look groups and checks how UserLooks reads, compares, prices
// and orders them. SetUp stores the tables in World, where UserLooks finds a look's group, cost
// and layer by id, so the tables must be in place before a case asks for a price or an order. A
// case then builds appearances from id lists, hair color and tint, and compares the results with
// literal values. Cases share nothing but those tables.
class UserLooksTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        AmfLongMap<Look> looks;
        // The lambda holds the map by reference and each call adds one record to it, so the calls
        // must come before the map is moved into World.
        auto look = [&looks](int id, int group, int cost, int moneyType, bool skin, int ring) {
            looks[id].m_fields.setInt(0, id);
            looks[id].m_fields.setInt(4, group);
            looks[id].m_fields.setInt(6, cost);
            looks[id].m_fields.setInt(7, moneyType);
            looks[id].m_fields[8] = skin;
            looks[id].m_fields.setInt(10, ring);
        };
        look(10, 3, 0, 1, false, 0);
        look(20, 5, 0, 1, false, 0);
        look(30, 5, 70, 2, false, 0);
        look(40, 7, 15, 1, false, 0);
        look(50, 3, 0, 1, false, 4);
        // The drawing-order row: a skin look, layers 2 and 1 (twice), a look without a group.
        look(61, 9, 0, 1, true, 0);
        look(62, 6, 0, 1, false, 0);
        look(63, 3, 0, 1, false, 0);
        look(64, 404, 0, 1, false, 0);
        look(65, 3, 0, 1, false, 0);
        store(&World::setLooks, std::move(looks));
        AmfLongMap<LookGroup> groups;
        // Group 404 gets no record, which leaves look 64 without a layer. Group 9 has the highest
        // layer, 8, so look 61 can be drawn first only through its skin flag.
        for (const auto& [id, layer] :
             std::initializer_list<std::pair<int, int>>{{3, 1}, {5, 4}, {6, 2}, {7, 3}, {9, 8}})
            groups[id].m_fields.setInt(4, layer);
        store(&World::setLookGroups, std::move(groups));
        // Field 62 prices a new hair color and field 63 a new tint; both are charged in money type
        // 1.
        setSettings({{62, 300}, {63, 40}});
    }

    static Amf appearance(std::vector<Amf> ids, int hair = 0, int tint = 0) {
        return object({{"looks", Amf(ids)}, {"hairColor", hair}, {"skinTint", tint}});
    }
    // Takes two iterators from two getter calls, so it would break if getLookIds returned a fresh
    // copy each time.
    static std::vector<int> ids(const UserLooks& looks) {
        return {looks.getLookIds().begin(), looks.getLookIds().end()};
    }
    static std::vector<int> drawn(const UserLooks& looks) {
        std::vector<int> order;
        for (const Look& look : looks.getLookRecords()) order.push_back(look.m_fields.getInt(0));
        return order;
    }
};

TEST_F(UserLooksTest, PutOnReplacesTheLookOfTheSameGroupOrAppends) {
    UserLooks worn(appearance({Amf(10), Amf(20)}, 5));
    UserLooks sameGroup = worn;
    sameGroup.putOn(*World::getInstance()->getLook(30));
    // Looks 20 and 30 are both in group 5, so 30 takes over the position of 20.
    EXPECT_EQ(ids(sameGroup), (std::vector<int>{10, 30}));
    EXPECT_EQ(sameGroup.getHairColor(), 5);
    UserLooks newGroup = worn;
    newGroup.putOn(*World::getInstance()->getLook(40));
    EXPECT_EQ(ids(newGroup), (std::vector<int>{10, 20, 40}));
}

TEST_F(UserLooksTest, ChangesTowardsAnotherAppearance) {
    UserLooks worn(appearance({Amf(10), Amf(20)}, 5, 2));
    const Amf same = worn.makeChanges(appearance({Amf(10), Amf(20)}, 5, 2));
    EXPECT_TRUE(same.members().empty());
    EXPECT_EQ(same.size(), 0);

    const Amf dropped = worn.makeChanges(appearance({Amf(10)}, 5, 2));
    // Taking look 20 off is no change to report: only looks that are not worn yet are listed.
    EXPECT_FALSE(dropped.hasKey("looks"));
    EXPECT_TRUE(dropped.members().empty());

    // Looks sent as an object with decimal member names, in numeric order.
    const Amf changed = worn.makeChanges(
        object({{"looks", object({{"10", 40}, {"2", 30}, {"x", 50}, {"1", 10}})}, {"hairColor", 6}}));
    // By number the names run 1, 2, 10, giving 10, 30, 40; as text, "10" would put 40 before 30.
    // Look 50 is left out because "x" is not a number, and 10 because it is worn.
    ASSERT_TRUE(changed.hasKey("looks"));
    ASSERT_EQ(changed.get("looks").size(), 2);
    EXPECT_EQ(changed.get("looks").get(0).toInt(), 30);
    EXPECT_EQ(changed.get("looks").get(1).toInt(), 40);
    EXPECT_EQ(changed.get("hairColor").toInt(), 6);
    // The target names no tint, so the worn tint 2 is not reported as changed.
    EXPECT_FALSE(changed.hasKey("skinTint"));
}

TEST_F(UserLooksTest, ChangeCostByMoneyType) {
    UserLooks worn(appearance({Amf(10), Amf(30)}, 5, 2));
    // Both money types are present with 0 even when nothing has to be paid.
    EXPECT_EQ(worn.getChangeCost(UserLooks(appearance({Amf(10), Amf(30)}, 5, 2))),
              (std::map<int, int>{{1, 0}, {2, 0}}));
    EXPECT_EQ(worn.getChangeCost(UserLooks(appearance({Amf(10), Amf(30)}, 6, 2))),
              (std::map<int, int>{{1, 300}, {2, 0}}));
    // 30 is worn already and 20 is free: only 40 and the tint are paid.
    EXPECT_EQ(worn.getChangeCost(UserLooks(appearance({Amf(20), Amf(30), Amf(40)}, 5, 3))),
              (std::map<int, int>{{1, 55}, {2, 0}}));
    UserLooks bare;
    // Colors left at 0 cost nothing on a bare character, so only look 30's own 70 remains.
    EXPECT_EQ(bare.getChangeCost(UserLooks(appearance({Amf(30)}))), (std::map<int, int>{{1, 0}, {2, 70}}));
}

TEST_F(UserLooksTest, DrawingOrderIsStableWithLooksOfMissingGroupsLast) {
    UserLooks looks(appearance({Amf(64), Amf(62), Amf(63), Amf(61), Amf(99), Amf(65)}));
    // Looks 63 and 65 share layer 1 and keep their given order, then comes 62 on layer 2. Look 99
    // has no record and is not drawn, yet it stays among the ids.
    EXPECT_EQ(drawn(looks), (std::vector<int>{61, 63, 65, 62, 64}));
    EXPECT_EQ(ids(looks), (std::vector<int>{64, 62, 63, 61, 99, 65}));
    EXPECT_TRUE(looks.hasLook(99));
    // Every group known: skin first, then by layer.
    UserLooks known(appearance({Amf(40), Amf(20), Amf(61), Amf(10)}));
    EXPECT_EQ(drawn(known), (std::vector<int>{61, 10, 40, 20}));
}

TEST_F(UserLooksTest, RebornRingIndexIsClearedOnlyByClear) {
    UserLooks looks(appearance({Amf(50)}));
    EXPECT_EQ(looks.getRebornRingIndex(), 4);
    // Look 10 has ring index 0, and reading it does not overwrite the 4 left by look 50.
    looks.readFromAmf(appearance({Amf(10)}));
    EXPECT_EQ(looks.getRebornRingIndex(), 4);
    looks.clear();
    EXPECT_EQ(looks.getRebornRingIndex(), 0);
    EXPECT_TRUE(looks.getLookIds().empty());
    EXPECT_TRUE(looks.getSource().isUndefined());
}

}  // namespace
