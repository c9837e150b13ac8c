// The batch parser and the event base: key order, nesting, time and index stamps, the base
// fields every event reads.

#include "protocol/events/tests/AllEvents.h"

using core::Amf;
using qm::test::A;
using qm::test::Null;
using qm::test::O;

namespace {

std::vector<int> indexesOf(const BaseEventList& list) {
    std::vector<int> indexes;
    for (const auto& event : list) indexes.push_back(event->getIndex());
    return indexes;
}

const Amf kMana = O({{"evt", "mana"}});

TEST(ParseServerEvents, IdKeysInAscendingOrderOthersDropped) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> keys;
    };
    for (const Case& c :
         {Case{{"10", "3", "abc"}, {3, 10}}, Case{{"10", "2", "x"}, {2, 10}},
          Case{{"-5", "0", "2147483647", "-2147483648"}, {-2147483647 - 1, -5, 0, 2147483647}},
          Case{{"2147483648", "1e3", " 4", "4 ", "", "+", "--1", "0x1"}, {}}}) {
        Amf events(core::AmfKind::Array);
        for (const std::string& name : c.names) events[name] = kMana;
        EXPECT_EQ(indexesOf(*parseServerEvents(events, 0)), c.keys);
    }
}

TEST(ParseServerEvents, NamesGivingOneKeyKeepTheLastInNameOrder) {
    // Read in name order "+1", "01", "1": the member named "1" wins.
    Amf events = O({{"1", O({{"evt", "mana"}})}, {"+1", O({{"evt", "rage"}})}, {"01", O({{"evt", "heal"}})}});
    auto list = parseServerEvents(events, 0);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->getIndex(), 1);
    EXPECT_EQ((*list)[0]->getType(), 28);
}

TEST(ParseServerEvents, DenseArrayAndStamps) {
    Amf events = A({kMana, O({{"evt", "unknown"}}), O({{"noEvt", 1}}), O({{"evt", "rage"}})});
    events["7"] = kMana;  // members of an array with elements are not read
    auto list = parseServerEvents(events, 123.25);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(indexesOf(*list), (std::vector<int>{0, 3}));
    for (const auto& event : *list) {
        EXPECT_EQ(event->getTime(), 123.25);
        EXPECT_FALSE(event->getSubEvents());
    }
    EXPECT_TRUE(parseServerEvents(Amf(5), 0)->empty());
    EXPECT_TRUE(parseServerEvents(Null(), 0)->empty());
}

TEST(ParseServerEvents, NestedEventsBecomeSubEvents) {
    Amf events = O({{"0", O({{"evt", "cast"},
                             {"events", O({{"5", O({{"evt", "damage"}})}, {"2", O({{"evt", "heal"}})}})}})},
                    // Unknown class: its nested events are not built either.
                    {"1", O({{"evt", "nope"}, {"events", A({kMana})}})},
                    {"2", O({{"evt", "damage"}, {"events", A({})}})}});
    auto list = parseServerEvents(events, 9);
    ASSERT_EQ(list->size(), 2u);
    const auto& cast = (*list)[0];
    EXPECT_EQ(cast->getType(), 23);
    ASSERT_TRUE(cast->getSubEvents());
    EXPECT_EQ(indexesOf(*cast->getSubEvents()), (std::vector<int>{2, 5}));
    for (const auto& sub : *cast->getSubEvents()) EXPECT_EQ(sub->getTime(), 9);
    // An empty "events" member gives an empty list, not none.
    ASSERT_TRUE((*list)[1]->getSubEvents());
    EXPECT_TRUE((*list)[1]->getSubEvents()->empty());
}

TEST(ParseServerEvents, EventsInfoRecordsAreAlsoReadAsANestedBatch) {
    Amf object = O({{"evt", "eventsInfo"},
                    {"events", O({{"4", O({{"id", 4}, {"active", 1}, {"attrs", O({{"x", 2}})}})}})}});
    auto list = parseServerEvents(A({object}), 0);
    ASSERT_EQ(list->size(), 1u);
    auto* info = dynamic_cast<EventsInfoEvent*>((*list)[0].get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->getSubEvents());
    EXPECT_TRUE(info->getSubEvents()->empty());
    const auto& records = info->m_fields.get<AmfLongMap<EventInfo>>(0);
    ASSERT_EQ(records.count(4), 1u);
    const PropertyBag& record = records.at(4).m_fields;
    EXPECT_EQ(record.get<int>(0), 4);
    EXPECT_EQ(record.get<boost::optional<bool>>(1), boost::optional<bool>(true));
    EXPECT_FALSE(record.get<boost::optional<double>>(2));
    EXPECT_EQ(record.get<boost::optional<AmfMap<int>>>(3)->at("x"), 2);

    // "eventUpdated" reads the same values from its own object.
    auto updated =
        createServerEvent(O({{"evt", "eventUpdated"}, {"id", 4}, {"active", 1}, {"attrs", O({{"x", 2}})}}));
    auto* single = dynamic_cast<EventUpdatedEvent*>(updated.get());
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getType(), 183);
    EXPECT_EQ(single->getInfo().m_fields.size(), 3u);
    EXPECT_EQ(single->getInfo().m_fields.get<int>(0), 4);
    EXPECT_EQ(single->getInfo().m_fields.get<boost::optional<AmfMap<int>>>(3)->at("x"), 2);
}

TEST(ParseServerEvents, NestingBeyondTheLimitIsNotBuilt) {
    Amf events = A({O({{"evt", "damage"}})});
    for (int i = 1; i < 40; ++i) events = A({O({{"evt", "cast"}, {"events", events}})});
    EXPECT_EQ(eventNestingDepth(events), kMaxEventNesting + 1);
    EXPECT_EQ(eventNestingDepth(events, 100), 40);
    auto list = parseServerEvents(events, 0);
    int depth = 0;
    for (BaseEventListPtr level = list; level && !level->empty(); level = level->front()->getSubEvents())
        ++depth;
    EXPECT_EQ(depth, kMaxEventNesting);
    EXPECT_EQ(eventNestingDepth(A({})), 0);
    EXPECT_EQ(eventNestingDepth(A({kMana})), 1);
}

TEST(BaseEvent, ReadsEvtSeqAndStatus) {
    struct Case {
        Amf object;
        std::string evt;
        int seq;
        bool status;
    };
    for (const Case& c : {Case{O({}), "", 0, true}, Case{O({{"status", 0}}), "", 0, false},
                          Case{O({{"status", false}, {"seq", 7.9}}), "", 7, false},
                          Case{O({{"status", "1"}, {"evt", "x"}}), "x", 0, true},
                          Case{O({{"status", Null()}}), "", 0, false}}) {
        auto event = BaseEvent::create(c.object, 31);
        EXPECT_EQ(event->getType(), 31);
        EXPECT_EQ(event->m_evt, c.evt);
        EXPECT_EQ(event->getSeq(), c.seq);
        EXPECT_EQ(event->getStatus(), c.status);
        EXPECT_EQ(event->getTime(), 0.0);
        EXPECT_EQ(event->getIndex(), 0);
        EXPECT_EQ(event->getTag(), 0);
    }
    auto reply = createReply("useItem", O({{"status", false}, {"error", "нет"}}));
    EXPECT_FALSE(reply->getStatus());
    EXPECT_EQ(reply->getValue("error").toString(), "нет");
}

}  // namespace
