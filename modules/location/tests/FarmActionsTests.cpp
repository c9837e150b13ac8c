// Farm kinds, the farm commands with their checks, the teleport offer and the tooltip lists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/thread/MainThreadQueue.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/location/tests/FarmTestSupport.h"

namespace qm::test {
namespace {

using core::Amf;

// Fixture for the farm commands. One farm is ordinary and one carries the clan-war code, and each
// has a single point in the player's area. Tests store their world tables, call a request or list
// function, then look at `sent` for the commands that went out and at `alerts` for the messages
// shown. A refused action shows up as an alert with no new entry in `sent`.
class FarmActionsTest : public FarmTest {
protected:
    static constexpr int kOrdinaryFarm = 10, kClanWarFarm = 20, kPoint = 5, kClanWarPoint = 6;
    static constexpr int kKindArea = 9, kNeededItem = 77;

    void SetUp() override {
        FarmTest::SetUp();
        // Both farms require item 77 with the same message, so the farm's code is what separates
        // their behaviour when the item is missing.
        store(&World::setFarms, table<Farm>({object({{"id", kOrdinaryFarm},
                                                     {"code", kOrdinaryFarm},
                                                     {"needItemTplId", kNeededItem},
                                                     {"needItemTplMsg", "Нужен ключ"},
                                                     {"needToolOnStartMsg", "Нужен инструмент"}}),
                                             object({{"id", kClanWarFarm},
                                                     {"code", kClanWarCode},
                                                     {"needItemTplId", kNeededItem},
                                                     {"needItemTplMsg", "Нужен ключ"}})}));
        store(&World::setFarmPoints,
              table<FarmPoint>(
                  {object({{"id", kPoint}, {"areaId", kPlayerArea}, {"farmId", kOrdinaryFarm}}),
                   object({{"id", kClanWarPoint}, {"areaId", kPlayerArea}, {"farmId", kClanWarFarm}})}));
        // Kind 1 matches the area that placeKindArea() adds. A test that skips that helper has no
        // such destination unless it stores its own areas.
        user()->getData().m_kind = 1;
    }

    /// The player's kind has its area kKindArea on the map, 150 away over one link.
    void placeKindArea(int cost = 150) {
        // The player's own area has kind 0, so only area 9 matches the player's kind 1. Both of
        // its map coordinates are non-zero.
        store(&World::setAreas,
              table<Area>({object({{"id", kPlayerArea}, {"kind", 0}}),
                           object({{"id", kKindArea}, {"kind", 1}, {"mapPosX", 10.0}, {"mapPosY", 20.0}})}));
        AmfLongMap<AreaLink> links;
        // The link's id is 1 while the target area is 9, which lets the route check tell a list of
        // link ids from one that names the destination.
        links[1] =
            AreaLink(object({{"id", 1}, {"fromId", kPlayerArea}, {"toId", kKindArea}, {"cost", cost}}));
        store(&World::setAreaLinks, std::move(links));
    }

    // Reduces the recorded commands to their names in sending order. Comparing the result with a
    // one-element vector therefore checks the name and also that nothing else was sent.
    std::vector<std::string> commands() const {
        std::vector<std::string> names;
        for (const Amf& command : sent) names.push_back(command.get("cmd").toString());
        return names;
    }
};

TEST_F(FarmActionsTest, FarmKindsFollowTheCodeOfThePointsFarm) {
    store(&World::setFarms,
          table<Farm>({object({{"id", 1}, {"code", kClanWarCode}}),
                       object({{"id", 2}, {"code", kLighthouseCode}}),
                       object({{"id", 3}, {"code", kSidiansCode}}), object({{"id", 4}, {"code", 40}})}));
    struct Row {
        int farmId;
        bool clanWar, lighthouse, sidians;
    };
    const Row rows[] = {{1, true, false, false},
                        {2, false, true, false},
                        {3, false, false, true},
                        {4, false, false, false},
                        {99, false, false, false}};  // a missing farm reads as code 0
    for (const Row& row : rows) {
        // The point is built on the spot and never stored in the world. It carries just a farmId,
        // so the kind has to be found by looking up that farm and reading its code.
        const FarmPoint point(object({{"id", 1}, {"farmId", row.farmId}}));
        EXPECT_EQ(isClanWarFarmPoint(&point), row.clanWar) << row.farmId;
        EXPECT_EQ(isLighthouseFarmPoint(&point), row.lighthouse) << row.farmId;
        EXPECT_EQ(isSidiansFarmPoint(&point), row.sidians) << row.farmId;
    }
    // A null point is a valid argument and simply is not a clan-war point.
    EXPECT_FALSE(isClanWarFarmPoint(nullptr));
}

TEST_F(FarmActionsTest, GatheringWithoutTheNeededItemOffersATeleportOnlyOnAClanWarPoint) {
    // The offer needs a reachable area of the player's kind. With it in place for both calls, the
    // missing button on the ordinary point can't be blamed on a missing route.
    placeKindArea(150);
    requestGatherFarmPoint(kClanWarPoint, false);
    // ASSERT stops the test here if no alert came, because the lines below index alerts[0].
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Сообщение");
    EXPECT_EQ(alerts[0].text, "Нужен ключ");
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Переместиться {MONEY 150}");
    EXPECT_EQ(alerts[0].buttons.front().style, "Green");
    EXPECT_EQ(alerts[0].buttons.front().tag, 0);

    // The same item is missing, but this point's farm has code 10, so the player gets the message
    // without a teleport button.
    requestGatherFarmPoint(kPoint, true);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Нужен ключ");
    EXPECT_TRUE(alerts[1].buttons.empty());
    EXPECT_TRUE(sent.empty());

    // With the item the command goes out.
    user()->getData().m_bag.addItem(ItemData(object({{"id", "k1"}, {"itemTplId", kNeededItem}})));
    requestGatherFarmPoint(kPoint, true);
    ASSERT_EQ(commands(), std::vector<std::string>{"gatherFarmPoint"});
    EXPECT_EQ(sent[0].get("farmPointId").toInt(), kPoint);
    // The second argument of the request travels as "cleanup".
    EXPECT_TRUE(sent[0].get("cleanup").toBool());
    // An unknown point does nothing.
    requestGatherFarmPoint(12345, false);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(alerts.size(), 2u);
}

TEST_F(FarmActionsTest, TheTeleportButtonSendsTheRouteThroughTheMainThreadQueue) {
    placeKindArea(150);
    // The balance equals the price exactly, which is enough to pay.
    user()->getData().m_money = 150;
    offerTeleportToKindArea("Далеко");
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    // Calls the button's callback directly, as a press would. The press only queues the work, so
    // `sent` stays empty until drain() runs it.
    alerts[0].buttons.front().callback();
    EXPECT_TRUE(sent.empty()) << "deferred to the queue";
    MainThreadQueue::getInstance()->drain();
    ASSERT_EQ(commands(), std::vector<std::string>{"teleport"});
    EXPECT_EQ(sent[0].get("areaId").toInt(), kKindArea);
    EXPECT_EQ(sent[0].get("cost").toInt(), 150);
    ASSERT_EQ(sent[0].get("path").size(), 1);
    EXPECT_EQ(sent[0].get("path").get(0).toInt(), 1) << "the route as the world's search gives it (link ids)";
}

TEST_F(FarmActionsTest, TheTeleportCostFollowsThePlayersMultiplier) {
    // The multiplier is a percentage: 300 at 50 gives 300 * 50 / 100 = 150. For 7 at 150 the exact
    // value is 10.5 and the result is 10, so the half is not rounded up. Zero and negative
    // multipliers leave the cost at 300 instead of making the trip free.
    const struct {
        int cost;
        double multiplier;
        int expected;
    } rows[] = {{300, 50, 150}, {7, 150, 10}, {300, 0, 300}, {300, -20, 300}};
    for (const auto& row : rows)
        EXPECT_EQ(applyTeleportCostMult(row.cost, row.multiplier), row.expected)
            << row.cost << " " << row.multiplier;
    placeKindArea(300);
    // The offer reads the multiplier from the player's attributes and prints the reduced price: a
    // route of 300 is shown as 150.
    user()->getData().m_attrs["teleportCostMult"] = 50;
    offerTeleportToKindArea("Далеко");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Переместиться {MONEY 150}");
}

TEST_F(FarmActionsTest, ATeleportNeedsTheMoneyElseTheBankIsOffered) {
    // One short of the price of 100. The second half of the test repeats the call with exactly 100
    // and passes, which pins the boundary as inclusive.
    user()->getData().m_money = 99;
    teleportIfAffordable(kKindArea, 100, {3, kKindArea});
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text,
              "Недостаточно денег для перемещения. Воспользуйтесь банком для пополнения своего счета.");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Банк");
    EXPECT_EQ(alerts[0].buttons.front().tag, -63);
    // The bank button has no callback and is identified by its tag alone, unlike the teleport
    // button, which has tag 0 and a callback.
    EXPECT_FALSE(alerts[0].buttons.front().callback);
    EXPECT_EQ(alerts[0].buttons.back().text, "Закрыть");
    EXPECT_EQ(alerts[0].buttons.back().tag, 0);

    user()->getData().m_money = 100;
    teleportIfAffordable(kKindArea, 100, {3, kKindArea});
    ASSERT_EQ(commands(), std::vector<std::string>{"teleport"});
    EXPECT_EQ(sent[0].get("path").size(), 2);
}

TEST_F(FarmActionsTest, WithoutAnAreaOfThePlayersKindTheOfferIsAPlainAlert) {
    // Area 9 has a map position but the wrong kind. Area 11 has the right kind, but its mapPosX is
    // 0. Neither leads to a button, and the text is still shown.
    store(&World::setAreas,
          table<Area>({object({{"id", kKindArea}, {"kind", 2}, {"mapPosX", 1.0}, {"mapPosY", 1.0}}),
                       object({{"id", 11}, {"kind", 1}, {"mapPosX", 0.0}, {"mapPosY", 5.0}})}));
    offerTeleportToKindArea("Далеко");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Далеко");
    EXPECT_TRUE(alerts[0].buttons.empty());
}

TEST_F(FarmActionsTest, ImprovingAnAlreadyImprovedEmptyPointIsRefused) {
    // State 0 with an improveTime 60 ahead of `now` means the improvement is still running on an
    // empty point. Both parts matter: the loop below changes one at a time and the request goes
    // through.
    playerPoint(kPoint, object({{"state", 0}, {"improveTime", now + 60}}));
    // -1 marks a refusal; a request that is sent returns its sequence number instead.
    EXPECT_EQ(requestImproveFarmPoint(kPoint, 3), -1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Точка уже удобрена");
    EXPECT_TRUE(sent.empty());

    // Growing, or improved in the past: sent, with the sequence number read before.
    for (const Amf& record : {object({{"state", kGrow}, {"improveTime", now + 60}}),
                              object({{"state", 0}, {"improveTime", now - 1}})}) {
        playerPoint(kPoint, record);
        // Has to be read before the request, whose return value is compared with it.
        const int expected = getNextCommandSeq();
        EXPECT_EQ(requestImproveFarmPoint(kPoint, 3), expected);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().get("cmd").toString(), "improveFarmPoint");
        EXPECT_EQ(sent.back().get("improveId").toInt(), 3);
    }
    // Still the single alert from the refusal, so the two accepted requests showed none.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(FarmActionsTest, StartingFollowsTheConditionAndTheToolNeed) {
    // A condition that fails without a message does not stop the request.
    store(&World::setFarms,
          table<Farm>({object({{"id", kOrdinaryFarm}, {"code", kOrdinaryFarm}, {"condStart", "0"}})}));
    requestStartFarming(kPoint, 4, 1, false);
    ASSERT_EQ(commands(), std::vector<std::string>{"startFarming"});
    EXPECT_EQ(sent[0].get("farmPointId").toInt(), kPoint);
    EXPECT_EQ(sent[0].get("seedId").toInt(), 4);
    EXPECT_EQ(sent[0].get("seedCnt").toInt(), 1);
    // Without an attack the key is left out of the command altogether, not sent as false.
    EXPECT_FALSE(sent[0].hasKey("attack"));
    requestStartFarming(kPoint, 4, 2, true);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].get("attack").toBool());

    // A farm that needs a tool the player lacks.
    store(&World::setFarms, table<Farm>({object({{"id", kOrdinaryFarm},
                                                 {"needToolOnStart", true},
                                                 {"needToolOnStartMsg", "Нужен инструмент"}})}));
    requestStartFarming(kPoint, 4, 1, false);
    // The count stays at two: the missing tool blocks the request and the farm's own message is
    // shown.
    EXPECT_EQ(sent.size(), 2u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Нужен инструмент");
    // Unknown point: nothing.
    requestStartFarming(4444, 4, 1, false);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(FarmActionsTest, TheListsOrderAndMergeTheirEntries) {
    store(&World::setBotTpls, table<BotTpl>({object({{"id", 1}, {"title", "Волк"}, {"level", 3}}),
                                             object({{"id", 2}, {"title", "Бобр"}, {"level", 5}}),
                                             object({{"id", 3}, {"title", "Ёж"}, {"level", 1}})}));
    // Template 99 does not exist, here or in the area's bots below. Such rows are skipped and add
    // no blank entry to the list.
    store(&World::setFarmBots,
          table<FarmBot>({object({{"id", 1}, {"farmId", kOrdinaryFarm}, {"botTplId", 1}, {"quality", 2}}),
                          object({{"id", 2}, {"farmId", kOrdinaryFarm}, {"botTplId", 2}, {"quality", 2}}),
                          object({{"id", 3}, {"farmId", kOrdinaryFarm}, {"botTplId", 3}, {"quality", 1}}),
                          object({{"id", 4}, {"farmId", kOrdinaryFarm}, {"botTplId", 99}, {"quality", 1}})}));
    // The area names the same templates as the farm, yet each bot is expected once in the result.
    store(&World::setAreaBots,
          table<AreaBot>({object({{"id", 1}, {"areaId", kPlayerArea}, {"botTplId", 1}}),
                          object({{"id", 2}, {"areaId", kPlayerArea}, {"botTplId", 2}}),
                          object({{"id", 3}, {"areaId", kPlayerArea}, {"botTplId", 3}}),
                          object({{"id", 4}, {"areaId", kPlayerArea}, {"botTplId", 99}})}));
    // Used again for the nets at the end of the test.
    const FarmPoint* point = world->getFarmPoint(kPoint);
    std::set<std::pair<int, std::string>> bots;
    listFarmPointBots(point, bots);
    // The set sorts by quality, then by text. Within quality 2, "Бобр [5]" precedes "Волк [3]"
    // because of the title; the level is only part of the label.
    const std::vector<std::pair<int, std::string>> expectedBots{
        {1, "Ёж [1]"}, {2, "Бобр [5]"}, {2, "Волк [3]"}};
    const std::vector<std::pair<int, std::string>> listedBots(bots.begin(), bots.end());
    EXPECT_EQ(listedBots, expectedBots);

    // Templates 1 and 2 share title and quality, so their seeds both yield the pair (1, "Мята")
    // and the set keeps one. The seed pointing at the missing template 99 adds nothing.
    store(&World::setItemTpls, table<ItemTpl>({object({{"id", 1}, {"title", "Мята"}, {"quality", 1}}),
                                               object({{"id", 2}, {"title", "Мята"}, {"quality", 1}}),
                                               object({{"id", 3}, {"title", "Сеть"}, {"quality", 2}}),
                                               object({{"id", 4}, {"title", "Сеть-2"}, {"quality", 1}}),
                                               object({{"id", 5}, {"title", "Сеть-3"}, {"quality", 1}})}));
    // A clan-war point lists the products of the farm's seeds; equal pairs appear once.
    store(&World::setFarmSeeds,
          table<FarmSeed>({object({{"id", 1}, {"farmId", kClanWarFarm}, {"resourceTplId", 1}}),
                           object({{"id", 2}, {"farmId", kClanWarFarm}, {"resourceTplId", 2}}),
                           object({{"id", 3}, {"farmId", kClanWarFarm}, {"resourceTplId", 99}})}));
    std::set<std::pair<int, std::string>> products;
    listFarmPointProducts(world->getFarmPoint(kClanWarPoint), products, true);
    const std::set<std::pair<int, std::string>> expectedProducts{{1, "Мята"}};
    EXPECT_EQ(products, expectedProducts);

    // Nets keep table order within a quality.
    store(&World::setFarmNets,
          table<FarmNet>({object({{"id", 1}, {"farmId", kOrdinaryFarm}, {"itemTplId", 5}}),
                          object({{"id", 2}, {"farmId", kOrdinaryFarm}, {"itemTplId", 3}}),
                          object({{"id", 3}, {"farmId", kOrdinaryFarm}, {"itemTplId", 4}}),
                          object({{"id", 4}, {"farmId", kClanWarFarm}, {"itemTplId", 4}})}));
    // The map starts with a stale null entry that listFarmPointNets() must clear. If it survived,
    // the loop below would dereference the null pointer.
    std::multimap<int, const ItemTpl*> nets{{9, nullptr}};
    listFarmPointNets(point, nets);
    std::vector<int> ids;
    for (const auto& entry : nets) ids.push_back(entry.second->m_fields.getInt(ItemTpl::kId));
    // Templates 5 and 4 have quality 1 and keep their row order, since a multimap holds equal keys
    // in insertion order; sorting by title would put 4 first. Template 3 follows with quality 2.
    // The fourth row belongs to the other farm and is left out.
    EXPECT_EQ(ids, (std::vector<int>{5, 4, 3}));
}

}  // namespace
}  // namespace qm::test
