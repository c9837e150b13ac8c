// The most collections a purchase group's limit allows: the group record read from server bytes
// (a limit of the largest int answers at once) and, over generated small stocks, the same counts
// as buying the scarcest part one set at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"

namespace qm::test {
namespace {

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

/// The "npcItemGroups" table with group 93300 ("Древние монеты") and "maxCnt" 2147483647 as a
/// double.
const char* const kIntMaxGroupHex =
    "09010d7461626c657309011b6e70634974656d47726f75707309010b393333303009010569640485d8740d6d6178436e7405"
    "41dfffffffc000000b7469746c650637d094d180d0b5d0b2d0bdd0b8d0b520d0bcd0bed0bdd0b5d182d18b01010101";
constexpr int kGroup = 93300;

/// Sets reached by topping up the scarcest part (the first by template on a tie) to its next
/// set while units are left: the count the controller must give.
long long byScarcestPart(std::map<int, std::pair<long long, long long>> parts, long long left) {
    while (left > 0) {
        auto scarcest = parts.begin();
        for (auto it = parts.begin(); it != parts.end(); ++it)
            if (it->second.first / it->second.second < scarcest->second.first / scarcest->second.second)
                scarcest = it;
        auto& [owned, required] = scarcest->second;
        const long long topUp = std::min(required - owned % required, left);
        owned += topUp;
        left -= topUp;
    }
    long long sets = std::numeric_limits<long long>::max();
    for (const auto& [tpl, part] : parts) sets = std::min(sets, part.first / part.second);
    return sets;
}

class CollectionGroupLimitTest : public CollectionsTest {};

TEST_F(CollectionGroupLimitTest, ALimitOfTheLargestIntIsCountedAtOnce) {
    bool decoded = false;
    const core::Amf message = decodeAmf(fromHex(kIntMaxGroupHex), &decoded);
    ASSERT_TRUE(decoded);
    const NpcItemGroup group(message.get("tables").get("npcItemGroups").get(std::to_string(kGroup)));
    ASSERT_EQ(group.getId(), kGroup);
    ASSERT_EQ(group.getMaxCnt(), std::numeric_limits<int>::max());

    struct Case {
        const char* what;
        int usedOfGroup;
        int ownedA, ownedC;  // A: an item part (1 a set), C: an activator of 2 a set
        int expected;
    };
    const Case cases[] = {
        // k + 2k - 1 <= INT_MAX: k = (INT_MAX + 1) / 3.
        {"nothing bought, one C owned", 0, 0, 1, 715827882},
        {"a thousand bought", 1000, 0, 1, 715827549},
        {"many owned of both", 0, 2000000000, 2000000000, 2049161215},  // 3k - 4e9 <= INT_MAX
        {"the whole limit bought", std::numeric_limits<int>::max(), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->getBag().setItems({});
        setOffers({{A, 4, kGame, kGroup}, {C, 6, kGame, kGroup}});
        AmfLongMap<NpcItemGroup> groups;
        groups[kGroup] = group;
        store(&World::setNpcItemGroups, std::move(groups));
        auto& used = user()->getData().m_npcItemGroups;
        used.clear();
        if (c.usedOfGroup) used[kGroup] = c.usedOfGroup;
        if (c.ownedA) own(A, c.ownedA);
        if (c.ownedC) own(C, c.ownedC);
        const Template::Collection* collection = setCollection({{"0", A}}, {{C, 2}});
        ASSERT_TRUE(collection);
        CollectionBuyController controller(*collection);
        EXPECT_EQ(controller.getMaxCollectable(), std::optional<int>(c.expected));
    }
}

TEST_F(CollectionGroupLimitTest, SmallStocksGiveTheCountsOfBuyingTheScarcestPartFirst) {
    // The devserver's coin group sells at most 3; the others cover owned stock, remainders and ties.
    for (int limit : {0, 1, 3, 7})
        for (int ownedA : {0, 1, 4})
            for (int requiredC : {1, 2, 3})
                for (int ownedC : {0, 1, 2, 5})
                    for (int ownedB : {0, 3}) {
                        SCOPED_TRACE(testing::Message() << "limit " << limit << ", A " << ownedA << ", C " << ownedC
                                                        << "/" << requiredC << ", B " << ownedB);
                        user()->getBag().setItems({});
                        setOffers({{A, 4, kGame, kGroup}, {B, 5, kGame, kGroup}, {C, 6, kGame, kGroup}});
                        setGroups({{kGroup, limit, 0}});
                        if (ownedA) own(A, ownedA);
                        if (ownedB) own(B, ownedB);
                        if (ownedC) own(C, ownedC);
                        const Template::Collection* collection =
                            setCollection({{"0", A}, {"1", B}}, {{C, requiredC}});
                        ASSERT_TRUE(collection);
                        CollectionBuyController controller(*collection);
                        const long long expected =
                            byScarcestPart({{A, {ownedA, 1}}, {B, {ownedB, 1}}, {C, {ownedC, requiredC}}}, limit);
                        EXPECT_EQ(controller.getMaxCollectable(), std::optional<int>(static_cast<int>(expected)));
                    }
}

}  // namespace
}  // namespace qm::test
