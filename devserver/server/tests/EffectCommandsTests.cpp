// The double's "useItem" of a special effect: one unit of the bag becomes the effect's buff for the
// effect's time, a second use renews it; an effect outside the bag or an id of the wrong type is
// refused with nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/EffectFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

// Runs "useItem" on a character built in memory, without a server process or a database. A test
// builds the character and a message, passes both to test::runGameCommand, then reads the result
// twice: from the returned call (ok, error, changed, events) and from the character, which the
// command alters in place. The clock is an argument, so the expiry times are exact sums from this
// value. The last test checks the content tables the command test relies on.
constexpr double kEffectNow = 7000.0;

// The id comes as an Amf and not as a string, so that a case can send a number where the command
// expects text.
core::Amf useMsg(const core::Amf& id, const char* place) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("useItem");
    msg["id"] = id;
    msg["place"] = std::string(place);
    return msg;
}

/// Two stamina effects in the bag, a luck effect in the chest.
Character holder() {
    Character c;
    c.uid = 31;
    c.nick = "Алхимик";
    c.items.setKind(core::AmfKind::Array);
    core::Amf& stamina = c.items["e1"];
    stamina["id"] = "e1";
    stamina["itemTplId"] = dc::kStaminaEffectItemTpl;
    // Two units let one test see both endings: the first use leaves a stack of one, the second
    // removes the item.
    stamina["place"]["bag"] = 2;
    core::Amf& luck = c.items["e2"];
    luck["id"] = "e2";
    luck["itemTplId"] = dc::kLuckEffectItemTpl;
    luck["place"]["chest"] = 1;
    return c;
}

TEST(EffectCommands, UsingAnEffectGivesItsBuffAndASecondUseRenewsIt) {
    Character c = holder();
    const dc::EffectFacts& stamina = *dc::effectByItemTpl(dc::kStaminaEffectItemTpl);
    // Buffs are stored under the buff id written as text, while the event carries the same id as a
    // number.
    const std::string key = std::to_string(dc::effectBuffId(stamina));

    CommandCall first = test::runGameCommand(c, useMsg(core::Amf(std::string("e1")), "bag"), kEffectNow);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(first.changed);
    EXPECT_EQ(c.items.get("e1").get("place").get("bag").toInt(), 1);
    EXPECT_EQ(test::eventNames(first), (std::vector<std::string>{"itemInfo", "addBuff"}));
    // The back of the list is the addBuff event because the item's own event goes out first; the
    // check above holds that order.
    const core::Amf& added = first.events.back();
    EXPECT_EQ(added.get("id").toInt(), dc::effectBuffId(stamina));
    EXPECT_EQ(added.get("itemTplId").toInt(), stamina.buffItemTplId);
    EXPECT_DOUBLE_EQ(added.get("expireTime").toDouble(), kEffectNow + stamina.seconds);
    ASSERT_TRUE(c.buffs.hasKey(key));
    EXPECT_DOUBLE_EQ(c.buffs.get(key).get("expireTime").toDouble(), kEffectNow + stamina.seconds);

    // The last unit: the item goes, the one buff runs from the second use.
    CommandCall second = test::runGameCommand(c, useMsg(core::Amf(std::string("e1")), "bag"), kEffectNow + 100);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(test::eventNames(second), (std::vector<std::string>{"itemDrop", "addBuff"}));
    EXPECT_FALSE(c.items.hasKey("e1"));
    EXPECT_EQ(c.buffs.members().size(), 1u);
    // The renewed time counts from the second use, 7000 + 100 + seconds. What was left of the
    // first buff is not added on top.
    EXPECT_DOUBLE_EQ(c.buffs.get(key).get("expireTime").toDouble(), kEffectNow + 100 + stamina.seconds);
}

TEST(EffectCommands, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        core::Amf id;
        const char* place;
    };
    // The place named must be the bag and the item must really be there, so either one being wrong
    // is refused. A numeric id gets the same error as an unknown one.
    const Case cases[] = {
        {"an effect in the chest", core::Amf(std::string("e2")), "chest"},
        {"the chest's effect named for the bag", core::Amf(std::string("e2")), "bag"},
        {"the bag's effect named for the chest", core::Amf(std::string("e1")), "chest"},
        {"a numeric id", core::Amf(1), "bag"},
        {"an unknown id", core::Amf(std::string("nothing")), "bag"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh character for each case keeps one case from hiding what another changed.
        Character c = holder();
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, useMsg(test.id, test.place), kEffectNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Предмет не найден");
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

TEST(EffectFacts, EveryEffectHasItsOwnTemplatesAndTheKitHoldsOne) {
    for (const dc::EffectFacts& effect : dc::kEffects) {
        // Addresses are compared, so the lookup has to return this very table entry. Looping by
        // value would compare against a copy and fail.
        EXPECT_EQ(dc::effectByItemTpl(effect.itemTplId), &effect);
        // The buff's template must not lead back to an effect, or the item and its buff could be
        // confused.
        EXPECT_EQ(dc::effectByItemTpl(effect.buffItemTplId), nullptr);
        EXPECT_GT(effect.seconds, 0.0);
    }
    const dc::KitSet* kit = dc::kitSet("effects");
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->stacks[0].itemTplId, dc::kStaminaEffectItemTpl);
}

}  // namespace
}  // namespace qm::devserver
