// The double's walk along an area link: the vigour it costs, the refusal when the gauge does not
// cover it, and the new times of the gauge kept and sent.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

constexpr double kWalkNow = 100000.0;

/// "processLink" of the link for a character in the first location with the vigour given (the
/// gauge filling linearly: T0 = now - vigour x 6 s).
CommandCall walk(Character& character, const core::Amf& msg, double vigour) {
    character.areaId = devcontent::kStartAreaId;
    const double fill = devcontent::kVigourFillSeconds;
    character.agilT0 = kWalkNow - vigour * fill / devcontent::kMaxVigour;
    character.agilT1 = character.agilT0 + fill;
    return test::runGameCommand(character, msg, kWalkNow);
}

core::Amf processLink(int linkId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processLink");
    msg["id"] = linkId;
    msg["teleport"] = false;
    return msg;
}

TEST(AreaCommands, AWalkCostsItsVigourAndIsRefusedWhenTheGaugeDoesNotCoverIt) {
    ASSERT_EQ(walkCost(devcontent::areaLinkFacts(1).agilAmount), 10);
    struct Row {
        int linkId;
        double vigour;
        bool accepted;
        double vigourAfter;  // -1: the gauge is left as it was
    };
    const Row rows[] = {
        {1, 100, true, 90},  // full gauge: 10 spent
        {1, 50, true, 40},   //
        {1, 10, true, 0},    // exactly enough
        {1, 9, false, -1},   // Недостаточно бодрости
        {1, 0, false, -1},   //
        {8, 0, true, -1},    // a link of no amount walks on an empty gauge
    };
    for (const Row& row : rows) {
        Character c;
        const CommandCall call = walk(c, processLink(row.linkId), row.vigour);
        const std::string name = std::to_string(row.linkId) + " at " + std::to_string(row.vigour);
        EXPECT_EQ(call.ok, row.accepted) << name;
        if (!row.accepted) {
            EXPECT_EQ(call.error, "Недостаточно бодрости") << name;
            EXPECT_EQ(c.areaId, devcontent::kStartAreaId) << name;
            EXPECT_TRUE(call.events.empty()) << name;
            continue;
        }
        EXPECT_EQ(c.areaId, devcontent::areaLinkFacts(row.linkId).toId) << name;
        ASSERT_EQ(call.events.size(), 1u) << name;
        const core::Amf& info = call.events[0];
        if (row.vigourAfter < 0) {
            EXPECT_FALSE(info.hasKey("agilT1")) << name;
            continue;
        }
        EXPECT_TRUE(call.changed) << name;
        EXPECT_NEAR(vigourAt(c, kWalkNow), row.vigourAfter, 1e-6) << name;
        EXPECT_DOUBLE_EQ(c.agilT1 - c.agilT0, devcontent::kVigourFillSeconds) << name;
        EXPECT_DOUBLE_EQ(info.get("agilT0").toDouble(), c.agilT0) << name;
        EXPECT_DOUBLE_EQ(info.get("agilT1").toDouble(), c.agilT1) << name;
        // The gauge fills again: full once T1 has passed.
        EXPECT_EQ(vigourAt(c, c.agilT1 + 1), devcontent::kMaxVigour) << name;
    }
}

TEST(AreaCommands, VigourIsEmptyBeforeItsStartFullAfterItsEndAndFullWhenNeverSpent) {
    Character c;
    EXPECT_EQ(vigourAt(c, kWalkNow), devcontent::kMaxVigour);
    c.agilT0 = kWalkNow;
    c.agilT1 = kWalkNow + 600;
    EXPECT_EQ(vigourAt(c, kWalkNow - 1), 0);
    EXPECT_DOUBLE_EQ(vigourAt(c, kWalkNow + 300), 50);
    EXPECT_EQ(vigourAt(c, kWalkNow + 601), devcontent::kMaxVigour);
}

}  // namespace
}  // namespace qm::devserver
