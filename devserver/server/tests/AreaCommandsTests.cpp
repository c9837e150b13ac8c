// The double's walk along an area link: the vigour it costs, the refusal when the gauge does not
// cover it or the bag is overloaded, and the new times of the gauge kept and sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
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

TEST(AreaCommands, TheStoreSignAndTheTradersFigureBothBringHerDialogWithHerGoods) {
    const int sign = devcontent::storeLinkId(devcontent::kAreaCount);
    const int figure = 2 * devcontent::kAreaCount + devcontent::kShopNpcId;
    ASSERT_EQ(devcontent::areaLinkNpcId(figure), devcontent::kShopNpcId);
    for (const int link : {sign, figure}) {
        SCOPED_TRACE(link);
        Character c;
        const CommandCall call = walk(c, processLink(link), devcontent::kMaxVigour);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.character.areaId, devcontent::kStartAreaId) << "no walk";
        std::vector<const core::Amf*> dialogs;
        for (const core::Amf& e : call.events)
            if (e.get("evt").toString() == "npcDialog") dialogs.push_back(&e);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->get("npcId").toInt(), devcontent::kShopNpcId);
        EXPECT_TRUE(dialogs[0]->get("items").toBool());
    }
    // From another location the sign is no way at all.
    Character away;
    away.areaId = devcontent::kSecondFightAreaId;
    const CommandCall refused = test::runGameCommand(away, processLink(sign), kWalkNow);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.events.empty());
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

/// Gives the character `count` items of a template in the bag, each holding `units` units there.
void fillBag(Character& c, int count, int units = 1) {
    c.items.setKind(core::AmfKind::Array);
    for (int i = 0; i < count; ++i) {
        const std::string id = "b" + std::to_string(i);
        c.items[id]["id"] = id;
        c.items[id]["itemTplId"] = 1;
        c.items[id]["place"]["bag"] = units;
    }
}

// A character carrying more items than "bagSize" cannot walk (the backpack window stops the
// walk in the client), whatever their units; a walk within the size, a link without a
// destination and a boosted size go on. A "teleport" flag that is not a boolean is refused.
TEST(AreaCommands, AnOverloadedWalkAndATeleportFlagOfAnotherTypeAreRefusedUnchanged) {
    const int npcLink = 2 * devcontent::kAreaCount + 1;
    struct Row {
        const char* what;
        std::function<void(Character&)> prepare;
        std::function<core::Amf()> msg;
        const char* error;  // null: accepted
    };
    const auto link = [](int id) { return [id] { return processLink(id); }; };
    const auto flag = [](core::Amf value) {
        return [value] {
            core::Amf msg = processLink(1);
            msg["teleport"] = value;
            return msg;
        };
    };
    const Row rows[] = {
        {"more items than the size",
         [](Character& c) {
             c.bagSize = 3;
             fillBag(c, 4);
         },
         link(1), "Рюкзак перегружен"},
        {"as many as the size",
         [](Character& c) {
             c.bagSize = 3;
             fillBag(c, 3, 5);
         },
         link(1), nullptr},
        {"items on the auction count",
         [](Character& c) {
             c.bagSize = 3;
             fillBag(c, 3);
             c.items["b0"]["place"]["auction"] = 1;
             c.items["x"]["itemTplId"] = 2;
             c.items["x"]["place"]["auction"] = 1;
         },
         link(1), "Рюкзак перегружен"},
        {"belt items do not",
         [](Character& c) {
             c.bagSize = 3;
             fillBag(c, 3);
             c.items["x"]["itemTplId"] = 10;
             c.items["x"]["place"]["belt"] = 2;
         },
         link(1), nullptr},
        {"the boost lifts it",
         [](Character& c) {
             c.bagSize = 3;
             c.bagBoostEnd = kWalkNow + 1;
             fillBag(c, 4);
         },
         link(1), nullptr},
        {"a link without a destination",
         [](Character& c) {
             c.bagSize = 3;
             fillBag(c, 4);
         },
         link(npcLink), nullptr},
        {"flag as a number", nullptr, flag(core::Amf(1)), "Неверный признак телепортации"},
        {"flag as a text", nullptr, flag(core::Amf("true")), "Неверный признак телепортации"},
        {"flag null", nullptr, flag(core::Amf(core::AmfKind::Null)), "Неверный признак телепортации"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Character c;
        c.uid = 5;
        if (row.prepare) row.prepare(c);
        c.areaId = devcontent::kStartAreaId;
        c.agilT0 = kWalkNow - 3600;
        c.agilT1 = kWalkNow - 60;
        const std::vector<std::uint8_t> stored = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, row.msg(), kWalkNow);
        if (row.error) {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, row.error);
            EXPECT_TRUE(test::storedCharacter(c) == stored) << "the character changed";
            continue;
        }
        EXPECT_TRUE(call.ok) << call.error;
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
