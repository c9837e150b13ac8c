// The generated shipyard content: each ship template's kind, ingredients and successor exist, the
// ship slots have their "slots" rows, and the dock holds the four ships of --dock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/DockFacts.h"

namespace {

core::Amf loadDockTable(const std::string& relative) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/" + relative)) << relative;
    return value;
}

TEST(GeneratedShipyard, ShipTemplatesKindsIngredientsAndSlotsReferToEachOther) {
    using namespace qm::devcontent;
    const core::Amf tpls = loadDockTable("data/shipTpls.amf");
    const core::Amf kinds = loadDockTable("data/shipKinds.amf");
    const core::Amf ingredients = loadDockTable("data/shipIngredients.amf");
    const core::Amf items = loadDockTable("data/itemTpls.amf");
    for (const auto& [id, tpl] : tpls.members()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(kinds.find(std::to_string(tpl.get("kind").toInt()))) << "the kind exists";
        const int prev = tpl.get("prevTplId").toInt();
        if (prev != 0) EXPECT_TRUE(tpls.find(std::to_string(prev))) << "the predecessor exists";
        EXPECT_EQ(tpl.get("buildDuration").toDouble(), 7200.0);
        EXPECT_FALSE(tpl.get("picture").toString().empty());
        EXPECT_GT(tpl.get("skills").get("carryingCapacity").toDouble(), 0.0);
    }
    EXPECT_EQ(tpls.get("2").get("prevTplId").toInt(), 1) << "2 is the successor of 1";
    std::multiset<int> orders;
    for (const auto& [id, row] : ingredients.members()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(tpls.find(std::to_string(row.get("shipTplId").toInt())));
        EXPECT_TRUE(items.find(std::to_string(row.get("itemTplId").toInt()))) << "the ingredient's item exists";
        if (row.get("shipTplId").toInt() == 2) orders.insert(row.get("order").toInt());
    }
    EXPECT_EQ(orders, (std::multiset<int>{0, 0, 1}));
    int sloopSections = 0;
    for (const DockShipFacts& ship : kDockShips)
        sloopSections += kinds.get(std::to_string(tpls.get(std::to_string(ship.shipTplId)).get("kind").toInt()))
                             .get("sectionsCnt")
                             .toInt();
    EXPECT_EQ(sloopSections, 4);
    EXPECT_EQ(loadDockTable("data/dockTpls.amf").get("1").get("maxSectionsCnt").toInt(), 5);

    const core::Amf seaport = loadDockTable("data/seaportSettings.amf");
    const core::Amf slots = loadDockTable("data/slots.amf");
    ASSERT_EQ(seaport.get("shipSlots").members().size(), 3u);
    for (const auto& [key, mask] : seaport.get("shipSlots").members()) {
        int found = 0;
        for (const auto& [id, slot] : slots.members())
            if (slot.get("shipMask").toInt() == mask.toInt()) ++found;
        EXPECT_EQ(found, 1) << key;
    }
    EXPECT_EQ(seaport.get("dockStates").get("Idle").toInt(), 0);
    EXPECT_EQ(seaport.get("shipStates").get("Sailing").toInt(), 3);
    EXPECT_EQ(seaport.get("actCode").get("sailFinished").toInt(), 2);
}

}  // namespace
