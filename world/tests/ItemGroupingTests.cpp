#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "records/ItemTpl.h"
#include "world/ItemGrouping.h"
#include "world/World.h"

namespace {

/// Item groups 1 and 2 share the order 5, group 3 has order 1; group 9 has no record.
/// Templates 100..104 of kinds 10 (group 1), 20 (group 2), 30 (group 3), 40 (no group record),
/// and 105 of a missing kind.
class ItemGroupingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AmfLongMap<ItemGroup> groups;
        groups[1].m_fields[2] = 5;
        groups[2].m_fields[2] = 5;
        groups[3].m_fields[2] = 1;
        AmfLongMap<ItemKind> kinds;
        kinds[10].m_fields[4] = 1;
        kinds[20].m_fields[4] = 2;
        kinds[30].m_fields[4] = 3;
        kinds[40].m_fields[4] = 9;
        AmfLongMap<ItemTpl> templates;
        const std::pair<int, int> kindOf[] = {{100, 10}, {101, 20}, {102, 30},
                                              {103, 40}, {104, 10}, {105, 77}};
        for (const auto& t : kindOf) templates[t.first].m_fields[15] = t.second;
        World* world = World::getInstance();
        world->setItemGroups(std::move(groups));
        world->setItemKinds(std::move(kinds));
        world->setItemTpls(std::move(templates));
    }
    void TearDown() override {
        World* world = World::getInstance();
        world->setItemGroups({});
        world->setItemKinds({});
        world->setItemTpls({});
    }

    using Groups = std::vector<std::pair<int, std::vector<int>>>;
    /// Packs the ids and returns what the callback saw.
    static Groups pack(const std::vector<int>& ids, bool* result = nullptr) {
        Groups seen;
        Gui::ItemGrouper grouper(
            [&seen](const int& group, const Gui::IntRange& members) {
                seen.emplace_back(group, std::vector<int>(members.begin(), members.end()));
                return group == 3;
            },
            [](const int& id) { return Gui::getTemplateItemGroup(id); });
        const bool any = grouper.pack(Gui::IntRange(ids));
        if (result) *result = any;
        return seen;
    }
};

TEST_F(ItemGroupingTest, TemplateGroupFollowsTemplateAndKind) {
    EXPECT_EQ(Gui::getTemplateItemGroup(100), 1);
    EXPECT_EQ(Gui::getTemplateItemGroup(103), 9);
    EXPECT_EQ(Gui::getTemplateItemGroup(105), 0);  // kind missing
    EXPECT_EQ(Gui::getTemplateItemGroup(999), 0);  // template missing
}

TEST_F(ItemGroupingTest, GrouperOrdersGroupsAndListsEachIdOnce) {
    bool any = false;
    const Groups seen = pack({101, 100, 103, 102, 100, 105, 104}, &any);
    // Groups 1 and 2 share order 5: one entry under 2, inserted first. Ungrouped ids come last,
    // one entry per key in ascending key.
    const Groups expected = {{3, {102}}, {2, {101, 100, 104}}, {0, {105}}, {9, {103}}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(any);

    EXPECT_TRUE(pack({}, &any).empty());
    EXPECT_FALSE(any);
    pack({100}, &any);
    EXPECT_FALSE(any);
}

TEST_F(ItemGroupingTest, GroupingTemplatesSkipsThoseWithoutKind) {
    std::map<int, int> templates = {{104, 0}, {100, 0}, {102, 0}, {105, 0}, {999, 0}};
    const Gui::ItemGroupMap groups = Gui::groupTemplatesByItemGroup(templates);
    ASSERT_EQ(groups.size(), 2u);
    auto it = groups.begin();
    EXPECT_EQ(it->first, 3);
    ++it;
    EXPECT_EQ(it->first, 1);
    EXPECT_EQ(it->second, (std::vector<int>{100, 104}));
    // The ordering is a strict weak ordering across ordered and ungrouped keys.
    Gui::ItemGroupOrder order;
    EXPECT_FALSE(order(1, 2));
    EXPECT_FALSE(order(2, 1));
    EXPECT_TRUE(order(3, 1));
    EXPECT_TRUE(order(1, 0));
    EXPECT_TRUE(order(0, 9));
    EXPECT_FALSE(order(9, 0));
}

// By group id, not by the groups' "order" (group 3 has the lowest order, group 1 the lowest id);
// a group without a record (9) still gets its entry, missing templates and kinds are dropped.
TEST_F(ItemGroupingTest, GroupingByGroupIdIgnoresTheGroupsOrder) {
    const std::map<int, int> items = {{104, 1}, {103, 1}, {102, 2}, {101, 1}, {100, 5}, {105, 1}, {999, 1}};
    const std::map<int, std::vector<int>> groups = Gui::groupItemTplsByGroup(items);
    const std::map<int, std::vector<int>> expected = {{1, {100, 104}}, {2, {101}}, {3, {102}}, {9, {103}}};
    EXPECT_EQ(groups, expected);
    EXPECT_TRUE(Gui::groupItemTplsByGroup({{105, 1}, {999, 1}}).empty());
    EXPECT_TRUE(Gui::groupItemTplsByGroup({}).empty());
}

}  // namespace
