// The double's results of a won pack fight, butchering the bear's carcass and the sale of award
// items: what the results carry, each refusal, a sale paid once, the store after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

constexpr int kResultsUid = 1001;
constexpr int kResultsWolfId = facts::kServerBotIdBase + 10;
const char* const kResultsSwordKey = "1001-2";
const char* const kResultsKnifeKey = "1001-3";

Amf resultsCommand(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members = {}) {
    Amf msg(AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 3;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

const Amf* resultsEventNamed(const std::vector<Amf>& events, const std::string& name) {
    for (const Amf& e : events)
        if (e.get("evt").toString() == name) return &e;
    return nullptr;
}

class DevFightResults : public ::testing::Test {
protected:
    void SetUp() override {
        c.uid = kResultsUid;
        c.nick = "Боец";
        c.areaId = facts::kStartAreaId;
        c.level = 1;
        c.gameMoney = 1000;
        c.outward = Amf(AmfKind::Array);
        c.items = Amf(AmfKind::Array);
        wear(kResultsSwordKey, facts::kStartKit[1], 2);
        wear(kResultsKnifeKey, facts::kSkinningKnife.itemTplId, facts::kSlotTool);
    }
    void wear(const std::string& key, int tpl, int slot) {
        Amf& item = c.items[key];
        item["id"] = key;
        item["itemTplId"] = tpl;
        item["slot"] = slot;
        item["place"] = "slots";
        item["durability"] = 100;
    }
    CommandCall run(const Amf& msg) { return test::runGameCommand(c, msg, 100.0); }
    /// Wins the pack fight; the events of the call that finished it.
    std::vector<Amf> winPack() {
        EXPECT_TRUE(run(resultsCommand("attackBot", {{"id", kResultsWolfId}})).ok);
        std::vector<Amf> last;
        for (int guard = 0; guard < 30 && c.fight.active(); ++guard)
            last = run(resultsCommand("castSpell", {{"srcType", facts::kSpellSrcBook},
                                                    {"srcId", 9001},
                                                    {"targetId", c.fight.monster().id}}))
                       .events;
        EXPECT_FALSE(c.fight.active());
        return last;
    }
    /// The bag units of the character's item of the template; 0 without one.
    int bagUnitsOf(int tpl) const {
        int units = 0;
        for (const auto& [key, item] : c.items.members())
            if (item.get("itemTplId").toInt() == tpl) units += itemUnitsIn(item, "bag");
        return units;
    }
    std::string keyOf(int tpl) const { return itemHeldIn(c, tpl, "bag"); }

    Character c;
};

TEST_F(DevFightResults, AWonPackFightCarriesItsSpoilsAndTheBagEventsComeFirst) {
    const std::vector<Amf> events = winPack();
    const Amf* results = resultsEventNamed(events, "fightResults");
    ASSERT_TRUE(results);
    EXPECT_EQ(results->get("exp").toInt(), facts::kPackExp);
    EXPECT_EQ(results->get("money").toInt(), facts::kPackMoney);
    const std::string skins = keyOf(facts::kPackDrop[0].item.itemTplId);
    ASSERT_FALSE(skins.empty());
    EXPECT_EQ(results->get("dropItems").get(skins).toInt(), 2);
    EXPECT_EQ(results->get("dropItems").members().size(), 2u);
    EXPECT_EQ(results->get("skinnerProducts").get("1").toInt(), facts::kPackBotTplBear);
    EXPECT_EQ(results->get("toolItemId").toString(), kResultsKnifeKey);
    EXPECT_EQ(results->get("damagedItems").get(kResultsSwordKey).toInt(), facts::kPackSwordWear);
    EXPECT_EQ(results->get("injuries").get("0").get("injuryId").toInt(), facts::kBearInjuryId);
    EXPECT_EQ(c.items.get(kResultsSwordKey).get("durability").toInt(), 100 - facts::kPackSwordWear);
    EXPECT_EQ(c.fightBuffs.members().size(), 1u);
    // The bag and the buff are told before the results.
    std::vector<std::string> order;
    for (const Amf& e : events) order.push_back(e.get("evt").toString());
    const auto at = [&order](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    EXPECT_LT(at("itemInfo"), at("fightResults"));
    EXPECT_LT(at("addBuff"), at("fightResults"));
}

TEST_F(DevFightResults, ButcheringIsRefusedUnlessTheCarcassWaitsAndTheKnifeIsWorn) {
    winPack();
    const struct {
        const char* name;
        Amf id;
        bool knife;
        const char* error;
    } refusals[] = {{"another key", Amf(2), true, "Тушка уже разделана"},
                    {"a text key", Amf("1"), true, "Тушка уже разделана"},
                    {"a fraction", Amf(1.5), true, "Тушка уже разделана"},
                    {"no knife", Amf(1), false, "Нужен инструмент"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const Amf knife = c.items.get(kResultsKnifeKey);
        if (!r.knife) c.items.erase(kResultsKnifeKey);
        const std::vector<std::uint8_t> before = test::storedCharacter(c);
        const CommandCall call = run(resultsCommand("skin", {{"id", r.id}}));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, r.error);
        EXPECT_EQ(test::storedCharacter(c), before);
        c.items[kResultsKnifeKey] = knife;
    }
    const CommandCall call = run(resultsCommand("skin", {{"id", 1}}));
    ASSERT_TRUE(call.ok) << call.error;
    const std::string skin = keyOf(facts::kBearSkin.itemTplId);
    EXPECT_EQ(call.replyFields.get("items").get(skin).toInt(), facts::kBearSkinCount);
    EXPECT_EQ(bagUnitsOf(facts::kBearSkin.itemTplId), facts::kBearSkinCount);
    EXPECT_EQ(run(resultsCommand("skin", {{"id", 1}})).error, "Тушка уже разделана");
}

TEST_F(DevFightResults, TheSaleChecksEveryEntryPaysOnceAndSurvivesARestart) {
    winPack();
    ASSERT_TRUE(run(resultsCommand("skin", {{"id", 1}})).ok);
    const std::string wolf = keyOf(facts::kPackDrop[0].item.itemTplId);
    const std::string fang = keyOf(facts::kPackDrop[1].item.itemTplId);
    const std::string bear = keyOf(facts::kBearSkin.itemTplId);
    const auto sale = [](std::initializer_list<std::pair<std::string, Amf>> entries) {
        Amf items(AmfKind::Array);
        for (const auto& [id, count] : entries) items[id]["bag"] = count;
        return resultsCommand("dropItem", {{"items", items}});
    };
    const struct {
        const char* name;
        Amf msg;
    } refusals[] = {{"more than held", sale({{wolf, Amf(3)}})},
                    {"a zero count", sale({{wolf, Amf(0)}})},
                    {"a fraction", sale({{wolf, Amf(1.5)}})},
                    {"an unknown item", sale({{"nope", Amf(1)}})},
                    {"a price of 0", sale({{wolf, Amf(2)}, {fang, Amf(1)}})},
                    {"a worn item", sale({{kResultsSwordKey, Amf(1)}})}};
    const int money = c.gameMoney;
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::vector<std::uint8_t> before = test::storedCharacter(c);
        const CommandCall call = run(r.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Нельзя продать предмет");
        EXPECT_EQ(test::storedCharacter(c), before);
    }
    const CommandCall sold = run(sale({{wolf, Amf(2)}, {bear, Amf(2)}}));
    ASSERT_TRUE(sold.ok) << sold.error;
    EXPECT_EQ(c.gameMoney, money + 20 + 30);
    EXPECT_EQ(bagUnitsOf(facts::kPackDrop[0].item.itemTplId), 0);
    EXPECT_EQ(bagUnitsOf(facts::kBearSkin.itemTplId), 0);
    EXPECT_FALSE(run(sale({{wolf, Amf(2)}})).ok);
    EXPECT_EQ(c.gameMoney, money + 50);

    // The stored character keeps the sale.
    const Amf stored = AccountStore::characterRecord(c);
    EXPECT_FALSE(stored.get("items").hasKey(wolf));
    EXPECT_FALSE(stored.get("items").hasKey(bear));
    EXPECT_TRUE(stored.get("items").hasKey(fang));
}

}  // namespace
}  // namespace qm::devserver
