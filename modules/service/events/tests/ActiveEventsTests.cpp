/*
 * Checks how the user's active events take in full lists and single updates. The fixture stores
 * three event templates and two counters, so that each test can tell counted events from uncounted
 * ones. Some tests post server messages and compare the order of the recorded bus events; the
 * others call the model directly and read its lists, its free-assault entries and its sorted
 * listing.
 */
#include <gtest/gtest.h>

#include "core/expr/ExpressionTree.h"
#include "modules/service/events/ActiveEvents.h"
#include "modules/service/events/tests/EventsTestSupport.h"

namespace qm::test {
namespace {

class ActiveEventsTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        // 8 and 9 are counted, 7 has no counters.
        storeEvents({{7, "Катакомбы", 0, 0, false, {}},
                     {8, "Ярмарка", 1, 0, false, {2}},
                     {9, "Охота на волков", 10, 20, true, {3}}});
        storeCounters({object({{"id", 1}, {"eventId", 8}, {"type", "progress"}}),
                       object({{"id", 2}, {"eventId", 9}, {"type", "balance"}})});
        // Delivers the events posted by the setup and then empties the record, so that order()
        // lists only what the test itself causes.
        flush();
        events->events.clear();
    }
    std::vector<int> order() const {
        std::vector<int> out;
        for (const auto& e : events->events) out.push_back(e.first);
        return out;
    }
};

TEST_F(ActiveEventsTest, AFullListSplitsCountedEventsAndPostsTheChangeBeforeTheList) {
    // Event 9 comes with nothing but its id. It must still be listed, although its active flag
    // then reads false.
    postServerData(event("eventsInfo", {{"events", object({{"7", object({{"id", 7}, {"active", true}})},
                                                           {"8", object({{"id", 8}, {"active", true}, {"finishTime", now + 100}})},
                                                           {"9", object({{"id", 9}})}})}}));
    EXPECT_EQ(model().getEvents().size(), 2u);
    EXPECT_EQ(model().getEventsWithoutCounters().size(), 1u);
    ASSERT_NE(model().findWithoutCounters(7), nullptr);
    EXPECT_EQ(model().find(7), nullptr);
    EXPECT_EQ(model().find(8)->getFinishTime(), now + 100);
    EXPECT_FALSE(model().find(9)->isActive()) << "the active flag is not consulted for a listed event";
    EXPECT_EQ(order(), (std::vector<int>{BusEvent::kActiveEventsChanged, BusEvent::kEventsInfo}));

    // Cleared so that the second comparison sees the update's two events alone.
    events->events.clear();
    postServerData(event("eventUpdated", {{"id", 8}, {"attrs", object({{"visits", 2}})}}));
    EXPECT_EQ(order(), (std::vector<int>{BusEvent::kActiveEventsChanged, BusEvent::kEventUpdated}));
    EXPECT_EQ(model().find(8)->getAttr("visits"), 2);
}

TEST_F(ActiveEventsTest, UpdatesKeepWhatTheyDoNotCarryAndRemoveEndedEvents) {
    model().replaceAll(list({info(8, true, now + 100, {{"visits", 1}}), info(9, true, now + 50), info(7, true, now)}));
    // Holds only while the fixture's player has a level within event 9's range of 10 to 20.
    ASSERT_TRUE(model().hasFreeAssaults());
    // Only id and attrs: active and finish time stay.
    model().updateOne(info(8, boost::none, boost::none, {{"visits", 2}}));
    const ActiveEventVO* fair = model().find(8);
    ASSERT_NE(fair, nullptr);
    EXPECT_TRUE(fair->isActive());
    EXPECT_EQ(fair->getFinishTime(), now + 100);
    EXPECT_EQ(fair->getAttr("visits"), 2);
    EXPECT_EQ(fair->getAttr("missing"), 0);
    // A counted event that ends leaves with its free-assault entry.
    model().updateOne(info(9, false, boost::none));
    EXPECT_EQ(model().find(9), nullptr);
    EXPECT_EQ(model().getFreeAssaults().count(9), 0u);
    EXPECT_FALSE(model().hasFreeAssaults());
    // So does an event without counters.
    model().updateOne(info(7, false, boost::none));
    EXPECT_EQ(model().findWithoutCounters(7), nullptr);
    // An unknown id is added even when it says it has ended.
    model().updateOne(info(9, false, now + 10));
    ASSERT_NE(model().find(9), nullptr);
    EXPECT_FALSE(model().find(9)->isActive());
}

TEST_F(ActiveEventsTest, FreeAssaultsFollowThePlayersLevelAndTheEventsRange) {
    struct Case {
        int level;
        bool flag;
    };
    // Both ends of the range count as inside: 10 and 20 free the attacks, 9 and 21 do not.
    for (const Case& c : {Case{9, false}, Case{10, true}, Case{20, true}, Case{21, false}}) {
        data().m_level = c.level;
        model().replaceAll(list({info(9, true, now + 50)}));
        EXPECT_EQ(model().hasFreeAssaults(), c.flag) << "level " << c.level;
    }
    data().m_level = 10;
    model().replaceAll(list({info(9, true, now + 50)}));
    // The level passed in decides here, not the player's own: the player stays at 10 while 20
    // passes and 25 and 9 fail.
    EXPECT_TRUE(model().hasFreeAssaultsForLevel(20));
    EXPECT_FALSE(model().hasFreeAssaultsForLevel(25));
    EXPECT_FALSE(model().hasFreeAssaultsForLevel(9));
    // A full list without the event empties the free-assault entries.
    model().replaceAll(list({info(8, true, now + 50)}));
    EXPECT_EQ(model().getFreeAssaults().count(9), 0u);
    EXPECT_FALSE(model().hasFreeAssaults());
}

TEST_F(ActiveEventsTest, AnEventEndingAfterThePlayerLevelledOutOfItsRangeNoLongerFreesAttacks) {
    data().m_level = 10;
    model().updateOne(info(9, true, now + 50));
    ASSERT_TRUE(model().hasFreeAssaults());
    // The entry was made at level 10, and level 21 lies outside the range when the event ends.
    // Removal must not depend on the level, or the entry would stay behind after its event.
    data().m_level = 21;
    model().updateOne(info(9, false, boost::none));
    EXPECT_FALSE(model().hasFreeAssaults());
    EXPECT_TRUE(model().getFreeAssaults().empty());
}

TEST_F(ActiveEventsTest, ConditionsSeeOnlyCountedEventsAndTheListingSortsByFinishTime) {
    // Event 7 has the earliest finish time but no counters, so it must be absent from the sorted
    // listing as well as from the condition. Events 8 and 9 are given in the reverse of their
    // finish order, so the listing has to sort them itself.
    model().replaceAll(list({info(7, true, now), info(8, true, now + 300), info(9, true, now + 100)}));
    EXPECT_TRUE(user()->hasActiveEvent(8));
    EXPECT_FALSE(user()->hasActiveEvent(7));
    EXPECT_FALSE(user()->hasActiveEvent(5));
    const auto sorted = model().sortedByFinishTime();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].getId(), 9);
    EXPECT_EQ(sorted[1].getId(), 8);
    // Copies are deep.
    ActiveEventVO copy = *model().find(8);
    // Event 8 arrived without attributes, so its stored "visits" must still read 0; a map shared
    // with the copy would give 5.
    copy.setAttrs({{"visits", 5}});
    EXPECT_EQ(model().find(8)->getAttr("visits"), 0);
}

}  // namespace
}  // namespace qm::test
