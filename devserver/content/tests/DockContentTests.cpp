// The generated shipyard content: each ship template's kind, ingredients and successor exist, the
// ship slots have their "slots" rows, and the dock holds the four ships of --dock.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/ServedItems.h"

namespace {

// The path is taken from the executable's folder, so the tests don't depend on the working
// directory. A failed load is a non-fatal failure that names the table: gtest's ASSERT macros need
// a void function, and this one returns the value.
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
        // Rows hold ids as numbers while the tables are keyed by text, so a reference is turned
        // into decimal text before the lookup: kind 1 is sought under "1".
        EXPECT_TRUE(kinds.find(std::to_string(tpl.get("kind").toInt()))) << "the kind exists";
        // A prevTplId of 0 means there is no predecessor, so it is not looked up. Another value
        // must name a row of this same table, as template 2 names 1.
        const int prev = tpl.get("prevTplId").toInt();
        if (prev != 0) EXPECT_TRUE(tpls.find(std::to_string(prev))) << "the predecessor exists";
        EXPECT_EQ(tpl.get("buildDuration").toDouble(), 7200.0);
        EXPECT_FALSE(tpl.get("picture").toString().empty());
        EXPECT_GT(tpl.get("skills").get("carryingCapacity").toDouble(), 0.0);
    }
    EXPECT_EQ(tpls.get("2").get("prevTplId").toInt(), 1) << "2 is the successor of 1";
    // A multiset keeps equal values, so two ingredients with the same order still count as two; a
    // plain set would merge them. It also sorts, so the table's own row order doesn't matter.
    std::multiset<int> orders;
    for (const auto& [id, row] : ingredients.members()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(tpls.find(std::to_string(row.get("shipTplId").toInt())));
        EXPECT_TRUE(items.find(std::to_string(row.get("itemTplId").toInt()))) << "the ingredient's item exists";
        if (row.get("shipTplId").toInt() == 2) orders.insert(row.get("order").toInt());
    }
    // Template 2 has exactly three ingredient rows, two with order 0 and one with order 1. Adding,
    // dropping or reordering one of them means changing this list too.
    EXPECT_EQ(orders, (std::multiset<int>{0, 0, 1}));
    // Follows each dock ship to its template, from there to its kind, and adds that kind's
    // sections. A kind 1 ship adds 1 and a kind 2 ship adds 3. The total of 4 stays under the 5
    // that dock template 1 allows, leaving one section free.
    int sloopSections = 0;
    for (const DockShipFacts& ship : kDockShips)
        sloopSections += kinds.get(std::to_string(tpls.get(std::to_string(ship.shipTplId)).get("kind").toInt()))
                             .get("sectionsCnt")
                             .toInt();
    EXPECT_EQ(sloopSections, 4);
    EXPECT_EQ(loadDockTable("data/dockTpls.amf").get("1").get("maxSectionsCnt").toInt(), 5);

    const core::Amf seaport = loadDockTable("data/seaportSettings.amf");
    const core::Amf slots = loadDockTable("data/slots.amf");
    // The count has to be fatal: with an empty map the loop below would pass without checking a
    // single mask.
    ASSERT_EQ(seaport.get("shipSlots").members().size(), 3u);
    for (const auto& [key, mask] : seaport.get("shipSlots").members()) {
        int found = 0;
        // The masks are compared as whole numbers, not bit by bit, so a slot with mask 3 doesn't
        // answer for mask 1. A count of 0 means a ship slot without its row, and 2 means two rows
        // claiming the same mask.
        for (const auto& [id, slot] : slots.members())
            if (slot.get("shipMask").toInt() == mask.toInt()) ++found;
        EXPECT_EQ(found, 1) << key;
    }
    // These maps give numbers under names. One entry of each is pinned, so a renumbering that
    // moves it shows up here.
    EXPECT_EQ(seaport.get("dockStates").get("Idle").toInt(), 0);
    EXPECT_EQ(seaport.get("shipStates").get("Sailing").toInt(), 3);
    EXPECT_EQ(seaport.get("actCode").get("sailFinished").toInt(), 2);
    // The ship equipment: a stacked template of each slot, of its own kind and for any class,
    // whose picture is served.
    const core::Amf itemKinds = loadDockTable("data/itemKinds.amf");
    const core::Amf& kind = itemKinds.get(std::to_string(kShipEquipmentKindId));
    EXPECT_EQ(kind.get("title").toString(), "Корабельное снаряжение");
    EXPECT_EQ(kind.get("categoryId").toInt(), 1);
    for (const ShipEquipmentFacts& equipment : kShipEquipment) {
        const core::Amf& item = items.get(std::to_string(equipment.itemTplId));
        EXPECT_EQ(item.get("slotId").toInt(), equipment.slotId) << equipment.title;
        EXPECT_EQ(item.get("kindId").toInt(), kShipEquipmentKindId) << equipment.title;
        EXPECT_EQ(item.get("trend").toInt(), 0) << equipment.title;
        EXPECT_TRUE(item.get("stacked").toBool()) << equipment.title;
        // The flag is read twice, from the generated row and through itemStacked, so the table and
        // the C++ lookup must agree on these templates.
        EXPECT_TRUE(itemStacked(equipment.itemTplId)) << equipment.title;
        // Opening the file for reading is the whole check; its content isn't looked at. The
        // expectation is non-fatal so that the remaining equipment is still checked, which is why
        // the close below needs its null test.
        std::FILE* picture = std::fopen(
            (Platform::getExecutableFolder() + "/devserver/content/" + item.get("picture").toString()).c_str(), "rb");
        EXPECT_TRUE(picture) << equipment.title << ": " << item.get("picture").toString();
        if (picture) std::fclose(picture);
    }
}

TEST(GeneratedShipyard, TheTwoLinesTheirKindsOrdersAndTheSeaportSettings) {
    using namespace qm::devcontent;
    const core::Amf tpls = loadDockTable("data/shipTpls.amf");
    const core::Amf kinds = loadDockTable("data/shipKinds.amf");
    // (id, prevTplId, kind, order, moneyType, minClanLevel)
    const int rows[][6] = {{1, 0, 1, 2, 1, 0}, {2, 1, 1, 0, 1, 3}, {3, 0, 2, 1, 2, 5}, {4, 3, 2, 0, 2, 5}};
    // Templates 1 and 3 have predecessor 0 and start the two lines; 2 follows 1 and 4 follows 3.
    // Within a line the kind and moneyType stay the same: 1 and 1 for the first, 2 and 2 for the
    // second.
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        const core::Amf tpl = tpls.get(std::to_string(row[0]));
        EXPECT_EQ(tpl.get("prevTplId").toInt(), row[1]);
        EXPECT_EQ(tpl.get("kind").toInt(), row[2]);
        EXPECT_EQ(tpl.get("order").toInt(), row[3]);
        EXPECT_EQ(tpl.get("moneyType").toInt(), row[4]);
        EXPECT_EQ(tpl.get("minClanLevel").toInt(), row[5]);
        // Comparing the two booleans checks both directions: the frigate must have a build
        // condition, and the other three templates must not.
        EXPECT_EQ(tpl.hasKey("buildCond"), row[0] == kFrigateTplId);
    }
    EXPECT_EQ(tpls.get("1").get("skills").get("maxDurability").toDouble(), 60.0);
    // The frigate's condition: the level against its rank's, explained by "cond.err".
    const core::Amf cond = tpls.get("3").get("buildCond");
    EXPECT_EQ(cond.get("func").toString(), "cond.err");
    EXPECT_EQ(cond.get("arg.1").toString(), kFrigateRankText);
    // The path enters the wrapper's first argument, the comparison, then its second operand, and
    // reads the level held there. Reshaping the condition breaks this path even if the level stays
    // right.
    EXPECT_EQ(cond.get("arg.0").get("a.1").get("a.0").toInt(), kFrigateRankLevel);
    // (kind, sectionsCnt, slotsMask)
    for (const auto& [kind, sections, mask] : {std::tuple{1, 1, 3}, std::tuple{2, 3, 7}}) {
        EXPECT_EQ(kinds.get(std::to_string(kind)).get("sectionsCnt").toInt(), sections) << kind;
        // The masks are bit sets: 3 is 1 + 2 and 7 is 1 + 2 + 4, so kind 2 has both bits of kind 1
        // and one more.
        EXPECT_EQ(kinds.get(std::to_string(kind)).get("slotsMask").toInt(), mask) << kind;
    }
    const core::Amf seaport = loadDockTable("data/seaportSettings.amf");
    // The first pair spells out its type because a list of bare braces has none to deduce; the
    // later entries convert to it. The dock area is held to kDockAreaId here and to kPortAreaId in
    // the port's test, so the two constants must stay equal.
    for (const auto& [key, value] : {std::pair<const char*, int>{"dockArea", kDockAreaId},
                                     {"defaultAreaTplId", kDockAreaId},
                                     {"shipRenamePrice", kShipRenamePrice},
                                     {"speedupPrice", 24},
                                     {"summonPrice", 300},
                                     {"buffGroupId", kShipBuffGroupId},
                                     {"shipDismantlePercent", 10},
                                     {"trapDuration", 20}})
        EXPECT_EQ(seaport.get(key).toInt(), value) << key;
    // The link's id is not pinned, just required to be set: a positive number passes.
    EXPECT_GT(seaport.get("arealinkToKraken").toInt(), 0);
}

TEST(GeneratedShipyard, ThePortIsALocationWithItsMoviesAndTheWaysThereAndBack) {
    using namespace qm::devcontent;
    const core::Amf areas = loadDockTable("data/areas.amf");
    const core::Amf links = loadDockTable("data/areaLinks.amf");
    const core::Amf port = areas.get(std::to_string(kPortAreaId));
    EXPECT_EQ(port.get("title").toString(), "Гавань");
    for (const char* movie : {"areaBack", "areaFrontSwf"}) {
        const std::string path = Platform::getExecutableFolder() + "/devserver/content/" + port.get(movie).toString();
        FILE* file = std::fopen(path.c_str(), "rb");
        // This one is fatal because the read below can't work on a null file.
        ASSERT_NE(file, nullptr) << path;
        // The zeros matter for a short file: bytes that fread doesn't fill stay zero, so the
        // signature comparison fails on defined data.
        char head[3] = {};
        EXPECT_EQ(std::fread(head, 1, 3, file), 3u) << path;
        std::fclose(file);
        // An SWF file starts with "FWS", "CWS" or "ZWS", where the first letter tells how the body
        // is compressed. Comparing just the last two letters accepts compressed and uncompressed
        // movies alike.
        EXPECT_EQ(std::string(head + 1, 2), "WS") << path;
    }
    // From "Туманная гавань" after the existing ways, and back.
    const core::Amf there = links.get(std::to_string(portLinkId(kAreaCount)));
    EXPECT_EQ(there.get("fromId").toInt(), kStartAreaId);
    EXPECT_EQ(there.get("toId").toInt(), kPortAreaId);
    EXPECT_EQ(there.get("title").toString(), "Путь: Гавань");
    // A substring search, so the link's client data may hold other settings around the button
    // type.
    EXPECT_NE(there.get("clientData").toString().find("type: button"), std::string::npos);
    // Both link ids are worked out from kAreaCount instead of being written as numbers, so the
    // test follows when areas are added. The way back is a row of its own with the two ends
    // swapped.
    const core::Amf back = links.get(std::to_string(portBackLinkId(kAreaCount)));
    EXPECT_EQ(back.get("fromId").toInt(), kPortAreaId);
    EXPECT_EQ(back.get("toId").toInt(), kStartAreaId);
    EXPECT_EQ(areas.get(std::to_string(kStartAreaId)).get("title").toString(), "Туманная гавань");
    // The seaport's dock area is the port.
    EXPECT_EQ(loadDockTable("data/seaportSettings.amf").get("dockArea").toInt(), kPortAreaId);
}

}  // namespace
