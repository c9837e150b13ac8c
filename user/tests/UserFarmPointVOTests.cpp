// The farm point model: flags by state, the watering re-check on the frame event, the record's
// optional fields and the crop lines.

#include <memory>
#include <set>

#include <boost/optional/optional_io.hpp>

#include "core/events/Updater.h"
#include "protocol/events/FarmEvents.h"
#include "user/UserFarmPointVO.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// The server clock stands at 1000 when a test starts, so a time in a record reads as an offset
// from it: 990 is already past and 1010 still lies ahead.
class UserFarmPointVOTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        storeFarmEnums();
        // Point 5 of farm 3 (watering), point 6 of farm 8 (sidians by its code), point 7 of a
        // farm missing from the data.
        AmfLongMap<FarmPoint> points;
        // Field 2 of a farm point template is its farm. The templates must be stored before a
        // point is built, since the flags are worked out while the point reads its record.
        points[5].m_fields.setInt(2, 3);
        points[6].m_fields.setInt(2, 8);
        points[7].m_fields.setInt(2, 77);
        store(&World::setFarmPoints, std::move(points));
        AmfLongMap<Farm> farms;
        // Farm 3 carries the watering flag in field 23, farm 8 differs by the code 9 in field 7.
        // No farm 77 is stored, so point 7 has a template that leads nowhere.
        farms[3].m_fields[23] = true;
        farms[3].m_fields.setInt(7, 1);
        farms[8].m_fields.setInt(7, 9);
        store(&World::setFarms, std::move(farms));
        recorder =
            std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{BusEvent::kFarmPointChanged});
        setServerTime(1000);
    }
    void TearDown() override {
        recorder.reset();
        UserTablesFixture::TearDown();
    }

    /// The farm point record of a "farmPointUpdated" event with these members.
    static PropertyBag record(std::initializer_list<std::pair<std::string, Amf>> members) {
        // The members go through the server event factory, so the points get fields parsed as from
        // a real message. A failed parse is reported with EXPECT, because ASSERT cannot be used in
        // a function that returns a value; the empty bag then lets the test run on without
        // touching a null pointer.
        Amf event = object(members);
        event["evt"] = Amf("farmPointUpdated");
        auto parsed = std::dynamic_pointer_cast<FarmPointUpdatedEvent>(createServerEvent(event));
        EXPECT_TRUE(parsed);
        return parsed ? parsed->getFarmPoint().m_fields : PropertyBag();
    }
    // The points compare against the server time set by the test, not against this frame length,
    // so a test sets the clock first and then calls this.
    static void frame() { Updater::getInstance()->update(1.f / 60.f); }
    std::size_t posted() {
        // Queued bus events are delivered before the count. The count runs from SetUp and is not
        // reset, so a later call includes what an earlier one saw.
        flush();
        return recorder->count(BusEvent::kFarmPointChanged);
    }

    std::unique_ptr<qm::test::BusRecorder> recorder;
};

TEST_F(UserFarmPointVOTest, GrowingCropTurnsReadyOnTheFirstFrameAfterTheWateringTime) {
    auto point = std::make_shared<UserFarmPointVO>(record({{"state", 1}, {"wateringTime", 1010}}), 5);
    EXPECT_TRUE(point->isActive());
    EXPECT_FALSE(point->isReady());
    EXPECT_EQ(posted(), 0u);
    // While the watering time is ahead the point listens to the frame event, registered under its
    // own address.
    EXPECT_TRUE(Updater::getInstance()->hasListener(BusEvent::kFrameTime, point.get()));

    // The watering time 1010 is already past at 1010.5, and at 1011.0 a full second has gone by,
    // yet the point is still growing. The next step, 1011.25, turns it.
    for (double time : {1005.0, 1010.5, 1011.0}) {
        setServerTime(time);
        frame();
        EXPECT_FALSE(point->isReady()) << time;
    }
    setServerTime(1011.25);
    frame();
    EXPECT_TRUE(point->isReady());
    ASSERT_EQ(posted(), 1u);
    EXPECT_EQ(boost::any_cast<int>(recorder->of(BusEvent::kFarmPointChanged)[0].at("id")), 5);
    // Turning ready ends the listening and sets the re-check time back to 0. That is why the frame
    // at 1100 below leaves the count at 1.
    EXPECT_FALSE(Updater::getInstance()->hasListener(BusEvent::kFrameTime, point.get()));
    EXPECT_EQ(point->getRecheckTime(), 0.0);

    setServerTime(1100);
    frame();
    EXPECT_EQ(posted(), 1u);
}

TEST_F(UserFarmPointVOTest, WateringAlreadyDueIsReadyAndPostedDuringTheRead) {
    auto point = std::make_shared<UserFarmPointVO>(record({{"state", 1}, {"wateringTime", 990}}), 5);
    EXPECT_TRUE(point->isReady());
    // No frame runs in this test, so the event can only come from the constructor reading the
    // record. A time already due also needs no listener.
    EXPECT_EQ(posted(), 1u);
    EXPECT_FALSE(Updater::getInstance()->hasListener(BusEvent::kFrameTime, point.get()));
}

TEST_F(UserFarmPointVOTest, FlagsByStateFarmAndNet) {
    struct Row {
        const char* what;
        int id;
        std::initializer_list<std::pair<std::string, Amf>> members;
        bool active;
        bool ready;
    };
    // The first two rows use a watering time of 990, which alone makes point 5 ready in the test
    // above; the watered flag and the missing farm are what hold it back here. Id 99 has no
    // template, so even state 2 does not count as ready, while a net still makes the point active.
    const Row rows[] = {
        {"grow, watered", 5, {{"state", 1}, {"watered", true}, {"wateringTime", 990}}, true, false},
        {"grow, farm missing", 7, {{"state", 1}, {"wateringTime", 990}}, true, false},
        {"ready", 5, {{"state", 2}}, true, true},
        {"dead, time passed", 5, {{"state", 3}, {"processTime", 900}}, false, true},
        {"dead, time to come", 5, {{"state", 3}, {"processTime", 1100}}, false, false},
        {"dead on a sidians farm", 6, {{"state", 3}, {"processTime", 900}}, false, false},
        {"net, other state", 5, {{"state", 0}, {"netItemId", "n1"}}, true, false},
        {"no template, net", 99, {{"state", 2}, {"netItemId", "n1"}}, true, false},
    };
    for (const Row& row : rows) {
        UserFarmPointVO point(record(row.members), row.id);
        EXPECT_EQ(point.isActive(), row.active) << row.what;
        EXPECT_EQ(point.isReady(), row.ready) << row.what;
    }
    // A sidians point stays not ready after the process time, until the next record.
    UserFarmPointVO sidians(record({{"state", 3}, {"processTime", 1001}}), 6);
    setServerTime(2000);
    frame();
    // Neither the frame nor a direct call re-evaluates the process time 1001 for this farm,
    // although the clock is at 2000.
    sidians.updateState();
    EXPECT_FALSE(sidians.isReady());
    // Counted since SetUp, so this also shows that no row above posted a change, including those
    // that were ready at once.
    EXPECT_EQ(posted(), 0u);
    // Built from a net placement: both flags wait for the first record.
    UserFarmPointVO placed(5, "n2");
    EXPECT_FALSE(placed.isActive());
    EXPECT_FALSE(placed.isReady());
}

TEST_F(UserFarmPointVOTest, OptionalFieldsOfALaterRecord) {
    UserFarmPointVO point(record({{"quantity", 4}, {"teamDefender", 1}, {"teamPretender", 2}, {"seedId", 3}}),
                          5);
    ASSERT_TRUE(point.getQuantity());
    EXPECT_EQ(*point.getQuantity(), 4);
    EXPECT_EQ(point.getTeamDefender(), boost::optional<int>(1));

    // The second record names one member, and the missing ones behave differently: quantity keeps
    // its 4, the defending team is cleared and the seed falls back to 0. A team sent as 0 is
    // stored as the value 0, not taken as absent.
    point.readFrom(record({{"teamPretender", 0}}));
    EXPECT_EQ(point.getQuantity(), boost::optional<int>(4));
    EXPECT_FALSE(point.getTeamDefender());
    EXPECT_EQ(point.getTeamPretender(), boost::optional<int>(0));
    EXPECT_EQ(point.getSeedId(), 0);
}

TEST_F(UserFarmPointVOTest, ProductLinesByQualityAndText) {
    AmfLongMap<ItemTpl> items;
    // Field 1 is the name in the line and field 25 the quality that leads the pair. There is no
    // template 8.
    items[7].m_fields[1] = std::string("Кожа");
    items[7].m_fields.setInt(25, 2);
    items[9].m_fields[1] = std::string("Аметист");
    items[9].m_fields.setInt(25, 2);
    items[11].m_fields[1] = std::string("Зола");
    items[11].m_fields.setInt(25, 1);
    store(&World::setItemTpls, std::move(items));

    UserFarmPointVO point(record({{"products", object({{"7", 3}})}}), 5);
    // The leftover entry shows that the call replaces the content of the set instead of adding to
    // it.
    std::set<std::pair<int, std::string>> lines{{0, "stale"}};
    point.getProductLines(lines);
    EXPECT_EQ(lines, (std::set<std::pair<int, std::string>>{{2, "Кожа (3 шт.)"}}));

    // Product 8 has no template and gets no line, so four products give three lines. The pairs
    // sort by quality first, which puts the one of quality 1 ahead of both of quality 2.
    point.readFrom(record({{"products", object({{"7", 3}, {"8", 1}, {"9", 2}, {"11", 5}})}}));
    point.getProductLines(lines);
    const std::set<std::pair<int, std::string>> expected{
        {1, "Зола (5 шт.)"}, {2, "Аметист (2 шт.)"}, {2, "Кожа (3 шт.)"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(UserFarmPointVOTest, DestroyedWhileArmedLeavesNoListener) {
    auto point = std::make_shared<UserFarmPointVO>(record({{"state", 1}, {"wateringTime", 1010}}), 5);
    // Kept as a lookup key for the updater. It is compared after the point is gone, not
    // dereferenced.
    const UserFarmPointVO* address = point.get();
    ASSERT_TRUE(Updater::getInstance()->hasListener(BusEvent::kFrameTime, address));
    point.reset();
    EXPECT_FALSE(Updater::getInstance()->hasListener(BusEvent::kFrameTime, address));
    // At 1020 the watering of 1010 is well past due, so a listener left behind would act on this
    // frame.
    setServerTime(1020);
    frame();  // under the sanitizers: no call reaches the destroyed point
    EXPECT_EQ(posted(), 0u);
}

}  // namespace
