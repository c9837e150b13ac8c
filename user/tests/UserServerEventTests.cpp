/*
 * Feeds server messages and command replies into the player's model, then checks the record they
 * leave and the bus events they post. The fixture first installs the money and slot enums, which
 * the model needs to read amounts and worn items, and then starts a recorder for the events of
 * interest. Tests send data through postServerData or postReply and compare ids(), the recorded
 * events in order, with the exact sequence expected. Record and recorder live on between messages
 * of one test, so tests clear the events or restore fields before a step that must be seen alone.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "core/utils/Base64.h"
#include "protocol/events/BaseEvent.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::BusRecorder;
using qm::test::object;

// Serves both as the "head" entry of the slot enum and as the slot of the worn item; the two must
// agree for the item to be found under this mask.
constexpr int kHeadMask = 64;

class UserServerEventTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        // The numbers are the keys of "money" in a message: "1" fills m_money and "2" fills
        // m_real.
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["slotMask"]["head"] = kHeadMask;
        World::getInstance()->setEnum(std::move(enums));
        data().m_slots = UserSlots();  // refilled by the next event under these slot masks
        // ids() compares complete sequences, so adding an id here can change what several tests
        // expect.
        bus = std::make_unique<BusRecorder>(std::initializer_list<int>{
            BusEvent::kCommandReply,      BusEvent::kUserRecordReset,     BusEvent::kUserStateReloaded,
            BusEvent::kUserInfoApplied,   BusEvent::kAreaLinksChanged,    BusEvent::kExpChanged,
            BusEvent::kLevelChanged,      BusEvent::kHonorChanged,        BusEvent::kHonor2Changed,
            BusEvent::kRankChanged,       BusEvent::kRank2Changed,        BusEvent::kTrendChanged,
            BusEvent::kMoneyChanged,      BusEvent::kCustomDataApplied,   BusEvent::kTasksChanged,
            BusEvent::kBagItemsChanged,   BusEvent::kAttrsChanged,        BusEvent::kAreaChanged,
            BusEvent::kHousesChanging,    BusEvent::kAchievementsChanged, BusEvent::kLooksChanged,
            BusEvent::kMoneyBonusChanged, BusEvent::kQueueListed,         BusEvent::kAreaItemsChanged,
            BusEvent::kAreaItemDropped,   BusEvent::kUseItemReply,        BusEvent::kAuctionCmdReply});
    }

    // The id equals the key under which the messages list the item, and areaItemDrop later removes
    // it by that id.
    static Amf wornHeadItem() {
        return object(
            {{"id", "h1"}, {"itemTplId", 55}, {"slot", kHeadMask}, {"place", object({{"slots", 1}})}});
    }
    // "userState" makes this a full state: it brings the record reset and the reload event, which
    // a userInfo without it does not.
    static Amf mainRoadInfo() {
        return object({{"evt", "userInfo"},
                       {"userState", true},
                       {"id", 7},
                       {"nick", "Cid"},
                       {"level", 3},
                       {"exp", 10},
                       {"money", object({{"1", 100}, {"2", 5}})},
                       {"items", object({{"h1", wornHeadItem()}})}});
    }
};

TEST_F(UserServerEventTest, FullStateUserInfoFillsTheRecordInOrder) {
    postServerData(mainRoadInfo());

    using namespace BusEvent;
    // The reset comes first, the values follow, and kUserInfoApplied comes after them, so its
    // listeners find the new record. The generic notice closes the sequence.
    EXPECT_EQ(ids(), (std::vector<int>{kUserRecordReset, kUserStateReloaded, kLevelChanged, kExpChanged,
                                       kMoneyChanged, kBagItemsChanged, kUserInfoApplied, kCommandReply}));
    const EventParams level = bus->of(kLevelChanged).at(0);
    EXPECT_EQ(param<int>(level, "level"), 3);
    // The level goes to 3, but a level loaded with the full state is not a rise in play.
    EXPECT_FALSE(param<bool>(level, "levelUp"));
    EXPECT_EQ(param<int>(bus->of(kExpChanged).at(0), "exp"), 10);
    const EventParams reply = bus->of(kCommandReply).at(0);
    // The message has neither "seq" nor "status"; the notice then reports 0 and true.
    EXPECT_EQ(param<int>(reply, "seq"), 0);
    EXPECT_TRUE(param<bool>(reply, "status"));

    const UserVO::Data& d = data();
    EXPECT_EQ(d.m_id, 7);
    EXPECT_EQ(d.name, "Cid");
    EXPECT_EQ(d.m_level, 3);
    EXPECT_EQ(d.m_exp, 10);
    EXPECT_EQ(d.m_money, 100);
    EXPECT_EQ(d.m_real, 5);
    ASSERT_EQ(d.m_slots.getSlots().count(kHeadMask), 1u);
    EXPECT_EQ(d.m_slots.getSlots().at(kHeadMask).getItemTplId(), 55);  // read from the new bag
    EXPECT_FALSE(d.m_reinitProcess);
    EXPECT_FALSE(d.m_waitingForUserInfo);
    EXPECT_TRUE(notifications().empty());  // real money starts from unknown: no income shown
}

TEST_F(UserServerEventTest, FullStateMarksTheStoredSettingsAsReinit) {
    // Custom data travels as base64 text of the encoded value, so the setting is packed the same
    // way here.
    const std::vector<std::uint8_t> bytes = Amf(true).encodeToVector();
    Base64Buffer buffer;
    Amf info = mainRoadInfo();
    info["customData"] =
        object({{"chatState",
                 std::string(base64Encode(buffer, bytes.data(), static_cast<int>(bytes.size()), false))}});
    postServerData(info);

    const auto applied = bus->of(BusEvent::kCustomDataApplied);
    ASSERT_EQ(applied.size(), 1u);
    // The event tells its listeners that the value came with a full state. The flag in the record
    // is down again afterwards, so later messages are not taken for a reload.
    EXPECT_TRUE(param<bool>(applied[0], "reinitProcess"));
    EXPECT_FALSE(data().m_reinitProcess);
}

TEST_F(UserServerEventTest, PartialUserInfoChangesOnlyWhatItCarries) {
    postServerData(mainRoadInfo());
    bus->events.clear();
    postServerData(object({{"evt", "userInfo"}, {"exp", 25}}));

    using namespace BusEvent;
    // Neither reset nor reload appears, and level and worn item keep their values from the first
    // message.
    EXPECT_EQ(ids(), (std::vector<int>{kExpChanged, kUserInfoApplied, kCommandReply}));
    EXPECT_EQ(data().m_exp, 25);
    EXPECT_EQ(data().m_level, 3);
    EXPECT_EQ(data().m_slots.getSlots().at(kHeadMask).getItemTplId(), 55);

    // A later level rise in play is a level-up; a money rise shows the income.
    bus->events.clear();
    // Level goes from 3 to 4. Game money stays at 100 and real money goes from 5 to 8, so the
    // single notification belongs to the real money.
    postServerData(object({{"evt", "userInfo"}, {"level", 4}, {"money", object({{"1", 100}, {"2", 8}})}}));
    EXPECT_TRUE(param<bool>(bus->of(kLevelChanged).at(0), "levelUp"));
    EXPECT_EQ(notifications().size(), 1u);
}

TEST_F(UserServerEventTest, ReplyWithoutHandlerPostsTheGenericNotice) {
    // No handler knows this name, yet number and status still reach whoever waits for the reply.
    postReply("anything", object({{"seq", 7}, {"status", false}}));

    ASSERT_EQ(ids(), std::vector<int>{BusEvent::kCommandReply});
    EXPECT_EQ(param<int>(bus->events[0].second, "seq"), 7);
    EXPECT_FALSE(param<bool>(bus->events[0].second, "status"));
}

TEST_F(UserServerEventTest, LoanRepaymentReply) {
    struct Case {
        const char* name;
        int seq;
        bool status;
        bool loanKept;
        std::vector<int> posted;
        int pendingAfter;
    };
    // A reply with the pending number 9 ends the request whatever its status, but only success
    // drops the loan. Success posts kUserInfoApplied in place of the generic notice. Number 4
    // belongs to another request, so even its true status changes nothing.
    const Case cases[] = {
        {"repaid", 9, true, false, {BusEvent::kUserInfoApplied}, 0},
        {"refused", 9, false, true, {BusEvent::kCommandReply}, 0},
        {"another reply", 4, true, true, {BusEvent::kCommandReply}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus->events.clear();
        // Restored for each case, because the repaid one empties the loan and clears the number.
        data().m_loan.setInt(0, 500);
        data().m_loanRepaySeq = 9;
        postReply("payOffLoan", object({{"seq", c.seq}, {"status", c.status}}));

        EXPECT_EQ(ids(), c.posted);
        EXPECT_EQ(!data().m_loan.empty(), c.loanKept);
        EXPECT_EQ(data().m_loanRepaySeq, c.pendingAfter);
        // Only the generic notice carries these two parameters.
        if (c.posted == std::vector<int>{BusEvent::kCommandReply}) {
            EXPECT_EQ(param<int>(bus->events[0].second, "seq"), c.seq);
            EXPECT_EQ(param<bool>(bus->events[0].second, "status"), c.status);
        }
    }
}

TEST_F(UserServerEventTest, ItemAndProgressTypesPostNoGenericNotice) {
    // "queueInfo" belongs to the item and progress family.
    postServerData(object({{"evt", "queueInfo"}, {"queue", object({{"id", 3}})}}));
    EXPECT_EQ(bus->count(BusEvent::kCommandReply), 0u);
}

TEST_F(UserServerEventTest, AreaItemsAndSimpleRepliesPostTheirEventThenTheNotice) {
    postServerData(object({{"evt", "areaItems"}, {"items", object({{"h1", wornHeadItem()}})}}));
    // An unknown id leaves the one item in place, but the drop event is posted all the same.
    postServerData(object({{"evt", "areaItemDrop"}, {"id", "unknown"}}));
    EXPECT_EQ(data().m_cpyItems.getItems().size(), 1u);
    postServerData(object({{"evt", "areaItemDrop"}, {"id", "h1"}}));
    EXPECT_TRUE(data().m_cpyItems.getItems().empty());
    postReply("useItem", object({{"seq", 5}, {"status", false}}));
    postReply("auctionBid", object({{"seq", 6}}));

    using namespace BusEvent;
    // Five messages give five pairs: the event of their own, then the generic notice.
    EXPECT_EQ(ids(), (std::vector<int>{kAreaItemsChanged, kCommandReply, kAreaItemDropped, kCommandReply,
                                       kAreaItemDropped, kCommandReply, kUseItemReply, kCommandReply,
                                       kAuctionCmdReply, kCommandReply}));
    EXPECT_FALSE(param<bool>(bus->of(kUseItemReply).at(0), "status"));
    EXPECT_EQ(param<int>(bus->of(kAuctionCmdReply).at(0), "seq"), 6);
}

TEST_F(UserServerEventTest, FashionReplyMatchesThePendingRequest) {
    struct Case {
        const char* name;
        int seq;
        bool status;
        int fashionAfter;
        std::vector<int> fashionIdsAfter;
        int pendingAfter;
        std::size_t applied;  // bus 103
    };
    // Fashion 1 is worn and 2 is pending under number 11. Both replies with 11 clear the pending
    // number, but only the successful one puts on fashion 2; number 12 leaves the request waiting.
    const Case cases[] = {
        {"failed", 11, false, 1, {1, 2}, 0, 0},
        {"owned fashion", 11, true, 2, {1, 2}, 0, 1},
        {"another reply", 12, true, 1, {1, 2}, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus->events.clear();
        // A reference to the live record, so the checks after the reply see its new values.
        UserVO::Data& d = data();
        d.m_fashionId = 1;
        d.m_fashionIds = {1, 2};
        d.m_pendingFashionId = 2;
        d.m_pendingFashionSeq = 11;
        postReply("setFashion", object({{"seq", c.seq}, {"status", c.status}}));
        EXPECT_EQ(d.m_fashionId, c.fashionAfter);
        EXPECT_EQ(d.m_fashionIds, c.fashionIdsAfter);
        EXPECT_EQ(d.m_pendingFashionSeq, c.pendingAfter);
        EXPECT_EQ(bus->count(BusEvent::kUserInfoApplied), c.applied);
    }
    // No request pending: a reply with seq 0 changes nothing.
    data().m_pendingFashionSeq = 0;
    // The missing "seq" reads as 0 and equals the idle number. Matching on equality alone would
    // put on fashion 5; 1 is what the last case left.
    data().m_pendingFashionId = 5;
    postReply("setFashion", object({{"status", true}}));
    EXPECT_EQ(data().m_fashionId, 1);
}

}  // namespace
