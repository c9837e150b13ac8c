// The double's garden: sowing sets the watering time, "waterFarmPoint" with its refusals (early,
// late, twice, dead, foreign or malformed points) leaving the character unchanged, an unwatered
// crop dying at its time, clearing a dead crop, the gathering's results with and without
// --gather_results, and a watered crop kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// The tests give their times as offsets from this one, so the results don't depend on when they
// run.
constexpr double kSown = 9000.0;
// Serves both as the key in the character's items and as the item's own "id"; gardener() sets the
// two alike.
const char* const kGardenSeedStack = "9-pumpkin";

// Sets "cmd" first and then copies the members over it. An empty list gives a command with nothing
// but its name, which is how the "no point" refusal is made.
core::Amf gardenCommand(const std::string& name, std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& member : members) msg[member.first] = member.second;
    return msg;
}

core::Amf sowGarden() {
    return gardenCommand("startFarming",
                         {{"farmPointId", devcontent::kGardenPointId}, {"seedId", devcontent::kGardenSeedId}, {"seedCnt", 1}});
}
// The point is taken as an Amf, not an int, so that a refusal case can send text in its place;
// without an argument it is the garden's own id.
core::Amf waterGarden(const core::Amf& point = core::Amf(devcontent::kGardenPointId)) {
    return gardenCommand("waterFarmPoint", {{"farmPointId", point}});
}
// The flag is sent either way: true asks to clear a dead crop, false is an ordinary gathering.
core::Amf gatherGarden(bool cleanup) {
    return gardenCommand("gatherFarmPoint", {{"farmPointId", devcontent::kGardenPointId}, {"cleanup", cleanup}});
}

// Holds two seeds in the bag, so one is left after a sowing and its count can be checked. No
// attributes or experience are set here, which the gathering test relies on when it compares them.
Character gardener() {
    Character c;
    c.uid = 9;
    c.nick = "Тестер";
    c.level = 3;
    c.areaId = devcontent::kStartAreaId;
    c.items.setKind(core::AmfKind::Array);
    core::Amf& item = c.items[kGardenSeedStack];
    item["id"] = kGardenSeedStack;
    item["itemTplId"] = devcontent::kGardenSeedItemTpl;
    item["place"]["bag"] = 2;
    return c;
}

// Farm points are keyed by the decimal text of their id. The result refers into the character, so
// the tests call this anew after each command instead of holding on to it.
const core::Amf& garden(const Character& c) {
    return c.farmPoints.get(std::to_string(devcontent::kGardenPointId));
}

// Gives the first event of that name, or null. The pointer leads into the passed vector, so the
// CommandCall that owns the events has to outlive it.
const core::Amf* findGardenEvent(const std::vector<core::Amf>& events, const std::string& name) {
    for (const core::Amf& evt : events)
        if (evt.get("evt").toString() == name) return &evt;
    return nullptr;
}

/// The character sown at kSown.
Character sown() {
    Character c = gardener();
    // A fatal ASSERT can't be used in a function that returns a value, so a refused sowing is
    // reported here and the test goes on with the character as it is.
    CommandCall call = test::runGameCommand(c, sowGarden(), kSown);
    EXPECT_TRUE(call.ok) << call.error;
    return c;
}

TEST(GardenFarmCommands, SowingSetsTheWateringTimeAndWateringIsRefusedOutsideIt) {
    Character c = sown();
    EXPECT_EQ(garden(c).get("state").toInt(), devcontent::kFarmStateGrow);
    EXPECT_EQ(garden(c).get("wateringTime").toDouble(), kSown + devcontent::kGardenWateringDelay);
    EXPECT_EQ(garden(c).get("processTime").toDouble(), kSown + devcontent::kGardenSeedDuration);
    EXPECT_FALSE(garden(c).get("watered").toBool());
    // The bag started with 2 and the sowing took seedCnt = 1.
    EXPECT_EQ(c.items.get(kGardenSeedStack).get("place").get("bag").toInt(), 1);

    struct Case {
        const char* what;
        core::Amf msg;
        double at;
        const char* error;
    };
    // The early case stands one second before the watering time. The others come at kSown + 20,
    // which is not early (another test waters at kSown + 10), so their refusal is about the point.
    const Case refusals[] = {
        {"early", waterGarden(), kSown + devcontent::kGardenWateringDelay - 1, "Ещё рано поливать"},
        {"another point", waterGarden(core::Amf(devcontent::kFarmPoints[0].id)), kSown + 20, "Точка не найдена"},
        {"a text for the point", waterGarden(core::Amf(std::string("95102"))), kSown + 20, "Точка не найдена"},
        {"no point", gardenCommand("waterFarmPoint", {}), kSown + 20, "Точка не найдена"},
    };
    // The cases share one character: as each refusal must leave it as it was, the next case starts
    // from the same sown garden.
    for (const Case& r : refusals) {
        SCOPED_TRACE(r.what);
        // The whole encoded record is compared, not only the farm point, so a change to any stored
        // field shows.
        const auto before = AccountStore::characterRecord(c).encodeToVector();
        CommandCall call = test::runGameCommand(c, r.msg, r.at);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, r.error);
        EXPECT_EQ(AccountStore::characterRecord(c).encodeToVector(), before) << "nothing changed";
    }

    // Exactly the watering time is accepted while one second less was refused above, so the lower
    // bound is inclusive.
    CommandCall watered = test::runGameCommand(c, waterGarden(), kSown + devcontent::kGardenWateringDelay);
    ASSERT_TRUE(watered.ok) << watered.error;
    EXPECT_TRUE(garden(c).get("watered").toBool());
    const core::Amf* info = findGardenEvent(watered.events, "userInfo");
    ASSERT_TRUE(info);
    // The client learns of the watering from this event, so the flag has to be there as well as in
    // the character.
    EXPECT_TRUE(info->get("farmPoints").get(std::to_string(devcontent::kGardenPointId)).get("watered").toBool());
    CommandCall twice = test::runGameCommand(c, waterGarden(), kSown + 15);
    EXPECT_EQ(twice.error, "Растение уже полито");

    // Kept across a restart, then it ripens into the crop.
    Character restarted = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    // Losing the flag in the record would turn this crop into a dead one at its time: ripening
    // chooses between ready and dead by it, as the next test shows for an unwatered one.
    EXPECT_TRUE(garden(restarted).get("watered").toBool());
    // Filled in by ripenFarmPoints; the next test checks its value, here it is only needed for the
    // call.
    double next = 0;
    EXPECT_TRUE(ripenFarmPoints(restarted, kSown + devcontent::kGardenSeedDuration, next));
    EXPECT_EQ(garden(restarted).get("state").toInt(), devcontent::kFarmStateReady);
    // Products are keyed by the text of the item template, with the count as the value.
    EXPECT_EQ(garden(restarted).get("products").get(std::to_string(devcontent::kGardenCropItemTpl)).toInt(), 1);
}

TEST(GardenFarmCommands, AnUnwateredCropDiesAndOnlyADeadOneIsCleared) {
    Character c = sown();
    CommandCall early = test::runGameCommand(c, gatherGarden(true), kSown + 5);
    EXPECT_EQ(early.error, "Убирать нечего") << "a growing crop is not cleared";
    double next = 0;
    // One second before its time nothing changes, so the call returns false and hands back in next
    // the moment the crop is due. At exactly that moment the following call returns true.
    EXPECT_FALSE(ripenFarmPoints(c, kSown + devcontent::kGardenSeedDuration - 1, next));
    EXPECT_EQ(next, kSown + devcontent::kGardenSeedDuration);
    EXPECT_TRUE(ripenFarmPoints(c, kSown + devcontent::kGardenSeedDuration, next));
    EXPECT_EQ(garden(c).get("state").toInt(), devcontent::kFarmStateDead);
    // The absent products are what sets a dead crop apart from a ripe one besides its state.
    EXPECT_FALSE(garden(c).find("products"));
    // Late watering and an ordinary gathering are refused; the cleanup clears it, bringing nothing.
    EXPECT_EQ(test::runGameCommand(c, waterGarden(), kSown + 50).error, "Точка не найдена");
    EXPECT_EQ(test::runGameCommand(c, gatherGarden(false), kSown + 50).error, "Урожай ещё не созрел");
    // Counted before the cleanup, so that the comparison after it shows no item was added.
    const int items = c.items.size();
    CommandCall cleared = test::runGameCommand(c, gatherGarden(true), kSown + 50);
    ASSERT_TRUE(cleared.ok) << cleared.error;
    // The point's entry is removed as a whole, not reset to an empty state.
    EXPECT_FALSE(c.farmPoints.find(std::to_string(devcontent::kGardenPointId)));
    EXPECT_EQ(c.items.size(), items);
    EXPECT_FALSE(findGardenEvent(cleared.events, "processResults"));
    // The flag must be a boolean; text is refused. The point is already cleared by now and the
    // answer is still the one about parameters.
    EXPECT_EQ(test::runGameCommand(c, gardenCommand("gatherFarmPoint", {{"farmPointId", devcontent::kGardenPointId},
                                                                        {"cleanup", std::string("yes")}}),
                                   kSown + 50)
                  .error,
              "Неверные параметры сбора");
}

TEST(GardenFarmCommands, AGatheringIsFollowedByItsResultsOnlyWithTheOption) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        // The option belongs to the test session, not to the character, so each pass sets it
        // before it sows anew.
        setGatherResults(test::testSession(), option);
        Character c = sown();
        // Without the watering the crop would die at its time and the gathering with cleanup =
        // false would be refused.
        ASSERT_TRUE(test::runGameCommand(c, waterGarden(), kSown + 10).ok);
        double next = 0;
        ripenFarmPoints(c, kSown + devcontent::kGardenSeedDuration, next);
        // Taken after ripening, so the difference below comes from the gathering alone.
        const int exp = c.exp;
        CommandCall call = test::runGameCommand(c, gatherGarden(false), kSown + 45);
        ASSERT_TRUE(call.ok) << call.error;
        const core::Amf* results = findGardenEvent(call.events, "processResults");
        // The event must be there exactly when the option is on: null in the first pass, found in
        // the second.
        EXPECT_EQ(results != nullptr, option);
        EXPECT_EQ(c.exp, exp + (option ? devcontent::kGatherResultExp : 0));
        EXPECT_EQ(c.attrs[devcontent::kFarmExpAttr], option ? devcontent::kGatherResultFarmExp : 0);
        // The checks that follow read the event, which the pass without the option doesn't have.
        if (!results) continue;
        EXPECT_EQ(results->get("type").toString(), "farmPointGather");
        EXPECT_EQ(results->get("exp").toInt(), devcontent::kGatherResultExp);
        EXPECT_EQ(results->get("attrs").get(devcontent::kFarmExpAttr).toInt(), devcontent::kGatherResultFarmExp);
        // The next line dereferences the first member, so an empty list has to stop the test here.
        ASSERT_NE(results->get("dropItems").membersBegin(), results->get("dropItems").membersEnd());
        // The key of a dropped item is its id among the character's items. It is made during the
        // gathering, so the test reads it from the event and then finds the crop by it.
        const std::string itemId = results->get("dropItems").membersBegin()->first;
        EXPECT_EQ(c.items.get(itemId).get("itemTplId").toInt(), devcontent::kGardenCropItemTpl);
        // The item's and the experience's info come first.
        std::vector<std::string> order;
        for (const core::Amf& evt : call.events) order.push_back(evt.get("evt").toString());
        EXPECT_EQ(order.back(), "processResults");
        EXPECT_NE(std::find(order.begin(), order.end(), "userInfo"), order.end());
    }
}

}  // namespace
}  // namespace qm::devserver
