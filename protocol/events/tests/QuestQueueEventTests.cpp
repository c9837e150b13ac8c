// Tasks, NPC dialogs, quests, the store, queues, changed attributes and fight results: the
// events and replies built through the factories, read from their own objects.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/events/tests/AllEvents.h"
#include "core/expr/ExpressionTree.h"
#include "records/QuestRecords.h"
#include "records/Tutorial.h"

using boost::optional;
using core::Amf;
using qm::test::A;
using qm::test::expectFields;
using qm::test::F;
using qm::test::Field;
using qm::test::Null;
using qm::test::O;
using qm::test::objectOf;
using qm::test::R;
using qm::test::serverEvent;

namespace {

// Gives the event as its concrete class, or throws so that the test stops with a clear message. It
// hands out a reference and no ownership, which is why the tests below keep events in named
// variables when they use a reference over several lines.
template <class C>
const C& eventAs(const std::shared_ptr<BaseEvent>& event) {
    const C* typed = dynamic_cast<const C*>(event.get());
    if (!typed) throw std::runtime_error("wrong class");
    return *typed;
}

// Lists the keys in iteration order so that one comparison catches missing, extra and misplaced
// entries.
template <class Map>
std::vector<typename Map::key_type> keysIn(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// Describes one record class for the table-driven test: a label for failure messages, a function
// that builds the record's bag from a source object, and the fields with their names, sent values
// and expectations, in index order.
struct BagFields {
    const char* name;
    std::function<PropertyBag(const Amf&)> build;
    std::vector<Field> fields;
};

// Wraps the construction of a T in a function, so that unrelated record classes fit into one
// table. The record is a temporary, so the bag is returned by value and not by reference.
template <class T>
std::function<PropertyBag(const Amf&)> readBagOf() {
    return [](const Amf& source) { return T(source).m_fields; };
}

// Builds the table for the record test. Sent and expected values often differ in type on purpose:
// a price sent as "15" must be read as the int 15, and simpleQuest sent as 4 must become the text
// "4". A field added to one of these classes needs its row at the matching index.
std::vector<BagFields> questShopQueueBags() {
    // Makes the expected value a std::string, as a bare literal would be deduced as a const char*
    // and not match the stored type.
    const auto s = [](const char* text) { return std::string(text); };
    // Looks at the kind of the root node only, so these rows show that the condition was parsed as
    // a function call and say nothing about its result.
    const auto isCall = [](const ExpressionTree& t) { EXPECT_EQ(t.kind, ExpressionTree::KindFunction); };
    const Amf call = O({{"func", "cond.err"}});
    return {
        {"QuestDescription",
         readBagOf<QuestDescription>(),
         {F(0, "questId", 1, 1), F(1, "title", "t", s("t")), F(2, "description", "d", s("d")),
          F(3, "status", 2, 2), F(4, "pointId", 3, 3), F(5, "key", "k", s("k")),
          F(6, "simpleQuest", 4, s("4"))}},
        {"QuestHistoryNode", readBagOf<QuestHistoryNode>(), {F(0, "npcId", 1, 1), F(1, "text", "t", s("t"))}},
        {"GoalData",
         readBagOf<GoalData>(),
         {F(0, "taskGoalId", 1, 1), F(1, "count", "2", optional<int>(2)),
          F(2, "reached", 0, optional<bool>(false))}},
        {"NpcItem",
         readBagOf<NpcItem>(),
         {F(0, "id", 1, 1), F(1, "npcId", 2, 2), F(2, "itemTplId", 3, 3), F(3, "price", "15", 15),
          F(4, "moneyType", 4, 4), F(5, "npcItemGroupId", 5, 5), F(6, "cluster", 6, 6),
          R<ExpressionTree>(7, "condVisible", call, isCall), R<ExpressionTree>(8, "condBuy", call, isCall),
          R<ExpressionTree>(9, "condBestDeal", call, isCall), F(10, "hidden", 1, true),
          F(11, "autoUse", 0, false), F(12, "badge", 7, 7), F(13, "bestdeal", 1, true),
          F(14, "restricted", "r", s("r")), F(15, "key", "k", s("k")), F(16, "single", 1, true),
          F(17, "discount", 20, 20), F(18, "discountBgIcon", "i", s("i"))}},
        {"QueueData",
         readBagOf<QueueData>(),
         {F(0, "id", 1, 1), F(1, "teamId", 0, optional<int>(0)), F(2, "startTime", 2, optional<double>(2.0)),
          F(3, "queueTplId", 3, optional<int>(3)), F(4, "startPriority", 4, optional<int>(4)),
          F(5, "minLevel", 5, optional<int>(5)), F(6, "place", 6, optional<int>(6)),
          F(7, "bid", 7, optional<int>(7)), F(8, "minBid", 8, optional<int>(8)),
          F(9, "stableBid", 9, optional<int>(9)), F(10, "totalBid", 10, optional<int>(10)),
          R<optional<AmfLongMap<AmfLongMap<int>>>>(11, "teamInfo", O({{"1", A({5})}}),
                                                   [](const optional<AmfLongMap<AmfLongMap<int>>>& m) {
                                                       // A failed ASSERT returns from this lambda alone.
                                                       // That is enough to keep the next line from
                                                       // dereferencing an empty optional.
                                                       ASSERT_TRUE(m);
                                                       // The source is {"1": [5]}: the outer key comes from
                                                       // the name, 1, and the inner key from the array
                                                       // position, 0.
                                                       EXPECT_EQ(m->at(1).at(0), 5);
                                                   }),
          R<optional<AmfLongMap<AmfLongMap<int>>>>(12, "kindInfo", O({}),
                                                   [](const optional<AmfLongMap<AmfLongMap<int>>>& m) {
                                                       // An empty object counts as sent, so the optional is
                                                       // set and holds an empty map.
                                                       ASSERT_TRUE(m);
                                                       EXPECT_TRUE(m->empty());
                                                   })}},
        {"Tutorial",
         readBagOf<Tutorial>(),
         {F(0, "title", "t", s("t")),
          F(1, "code", "c", s("c")),
          F(2, "admin", 1, true),
          F(3, "picture", "p", s("p")),
          F(4, "pictureFlipX", 0, false),
          F(5, "nextTutorialId", "n", s("n")),
          F(6, "nextStepDisable", 1, true),
          F(7, "description", "d", s("d")),
          F(8, "relativeX", 1, 1.0),
          F(9, "relativeY", "0.5", 0.5),
          F(10, "deltaX", 2, 2),
          F(11, "deltaY", 3, 3),
          F(12, "panelX", 4, 4),
          F(13, "panelY", 5, 5),
          F(14, "textLeft", 1, true),
          F(15, "textBottom", 0, false),
          F(16, "textHideBubble", 1, true),
          F(17, "textWidth", 6, 6),
          F(18, "textHeight", 7, 7),
          F(19, "maxLevel", 8, 8),
          F(20, "minLevel", 9, 9),
          F(21, "moduleParams", "action:open", s("action:open")),
          F(22, "steps", A({"a"}), AmfLongMap<std::string>(A({"a"}))),
          F(23, "finishedSteps", O({{"3", "b"}}), AmfLongMap<std::string>(O({{"3", "b"}}))),
          F(24, "taskTypeId", 10, 10),
          F(25, "showTapText", 1, true)}},
    };
}

TEST(QuestShopQueueRecords, EveryFieldWithItsType) {
    for (const BagFields& c : questShopQueueBags()) {
        SCOPED_TRACE(c.name);
        // The index must equal the position in the list, so the table can have no gap, duplicate
        // or swapped row. An ASSERT is used because the later checks rely on this numbering.
        for (std::size_t i = 0; i < c.fields.size(); ++i) ASSERT_EQ(c.fields[i].index, i);
        // The extra member "unread" belongs to none of the tables, so the records are also tried
        // on input that holds a name they do not know.
        expectFields(c.build(objectOf(c.fields, O({{"unread", 1}}))), c.fields);
        // With nothing sent the bag has no entries at all: defaults appear on reading and are not
        // stored.
        EXPECT_TRUE(c.build(O({})).empty());
    }
}

TEST(TaskEvents, TaskInfoTellsUnsentFieldsFromFalseAndZero) {
    // The task id is the one member sent, which makes this the baseline for telling absent fields
    // from zero ones.
    const auto only = serverEvent("taskInfo", O({{"taskId", 12}}));
    ASSERT_EQ(only->getType(), 148);
    const PropertyBag& bare = eventAs<TaskInfo>(only).getTask();
    EXPECT_EQ(bare.getInt(0), 12);
    // Fields 1 to 6 must be absent and not stored as zeros. The number streamed at the end names
    // the field that failed.
    for (PropertyBag::Field field = 1; field <= 6; ++field) EXPECT_EQ(bare.count(field), 0u) << int(field);
    EXPECT_FALSE(bare.get<optional<bool>>(2));

    const auto sent = serverEvent(
        "taskInfo",
        O({{"taskId", 12}, {"finished", false}, {"expireTime", 5}, {"goals", O({})}, {"notActual", Null()}}));
    const PropertyBag& task = eventAs<TaskInfo>(sent).getTask();
    // A false that was sent is a set optional holding false, while the same field in the bare
    // event above is unset.
    EXPECT_EQ(task.get<optional<bool>>(2), optional<bool>(false));
    EXPECT_EQ(task.get<optional<double>>(4), optional<double>(5.0));
    // An explicit null is treated like a missing member and leaves field 5 out of the bag.
    EXPECT_EQ(task.count(5), 0u);
    const auto& goals = task.get<optional<AmfLongMap<GoalData>>>(6);
    // An empty goals object differs from no goals: the optional is set, and the map inside has no
    // entries.
    ASSERT_TRUE(goals);
    EXPECT_TRUE(goals->empty());

    const auto withGoals =
        serverEvent("taskInfo", O({{"goals", O({{"8", O({{"taskGoalId", 8}, {"count", 2}})}})}}));
    // The reference points into the event, so withGoals has to be a named variable and not a
    // temporary inside this statement.
    const auto& read = eventAs<TaskInfo>(withGoals).getTask().get<optional<AmfLongMap<GoalData>>>(6);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(8).m_fields.get<optional<int>>(1), optional<int>(2));
}

TEST(TaskEvents, TaskGoalInfoReadsTheGoalFromTheEventItself) {
    // Pairs a sent "count" with what must be read, where boost::none stands for a count that is
    // not there.
    struct Case {
        Amf count;
        optional<int> expected;
    };
    // The three rows separate the cases that are easy to confuse: the text "5" gives 5, the number
    // 0 gives a set optional with 0, and null gives no value.
    for (const Case& c : {Case{Amf("5"), 5}, Case{Amf(0), 0}, Case{Null(), boost::none}}) {
        const auto event =
            serverEvent("taskGoalInfo", O({{"taskGoalId", 31}, {"count", c.count}, {"reached", true}}));
        ASSERT_EQ(event->getType(), 149);
        // The goal has no object of its own in the message, since its members lie at the top level
        // of the event.
        const PropertyBag& goal = eventAs<TaskGoalInfo>(event).getGoal().m_fields;
        EXPECT_EQ(goal.getInt(0), 31);
        EXPECT_EQ(goal.get<optional<int>>(1), c.expected);
        // "reached" is the same in every row, so a null count must not disturb the field that
        // follows it.
        EXPECT_EQ(goal.get<optional<bool>>(2), optional<bool>(true));
    }
}

TEST(QuestEvents, NpcDialogKeysQuestsByTheirPlaceNotTheirId) {
    const Amf quest = O({{"questId", 77}, {"title", "Клад"}, {"pointId", 2}, {"simpleQuest", true}});
    const auto byArray = serverEvent(
        "npcDialog", O({{"npcId", 5}, {"quests", A({quest, O({{"questId", 78}})})}, {"items", 1}}));
    ASSERT_EQ(byArray->getType(), 147);
    const PropertyBag& dialog = eventAs<NpcDialog>(byArray).getDialog();
    EXPECT_EQ(dialog.getInt(0), 5);
    // Field 2 is a flag, and the 1 sent as "items" reads as true.
    EXPECT_TRUE(dialog.getBool(2));
    const auto& quests = dialog.get<AmfLongMap<QuestDescription>>(1);
    // The ids sent are 77 and 78, but an array is keyed by position, so the keys are 0 and 1 and
    // the id has to be read from the record.
    EXPECT_EQ(keysIn(quests), (std::vector<int>{0, 1}));
    const PropertyBag& first = quests.at(0).m_fields;
    EXPECT_EQ(first.getInt(QuestDescription::kQuestId), 77);
    EXPECT_EQ(first.getString(QuestDescription::kTitle), "Клад");
    // This field is kept as text, so the boolean true becomes "1" and not "true".
    EXPECT_EQ(first.getString(QuestDescription::kSimpleQuest), "1");
    EXPECT_EQ(first.count(QuestDescription::kKey), 0u);

    // As an object the same quest gets its key from the member name. "77" is kept and "x", which
    // is no number, is dropped.
    const auto byId = serverEvent("npcDialog", O({{"quests", O({{"77", quest}, {"x", quest}})}}));
    EXPECT_EQ(keysIn(eventAs<NpcDialog>(byId).getDialog().get<AmfLongMap<QuestDescription>>(1)),
              (std::vector<int>{77}));
}

TEST(QuestEvents, ProcessQuestReplyReadsThePoint) {
    const auto reply =
        createReply("processQuest",
                    O({{"status", true},
                       {"pointId", 3},
                       {"finish", 1},
                       {"text", "Привет"},
                       {"quests", O({{"9", O({{"questId", 9}})}})},
                       {"history", A({O({{"npcId", 5}, {"text", "a"}}), O({{"npcId", 0}, {"text", "b"}})})},
                       {"awards", A({O({{"awardId", 1}, {"itemTplId", 40}}), O({{"cnt", "2"}})})},
                       {"subpoints", O({{"4", O({{"subpointId", 4}, {"order", 1}})}})},
                       {"goalPoint", O({{"subpointId", 6}})},
                       {"goal", O({{"hint", "h"}})},
                       {"image", "i.png"}}));
    ASSERT_EQ(reply->getType(), 151);
    const PropertyBag& quest = eventAs<ProcessQuestReply>(reply).getQuest();
    EXPECT_EQ(quest.getInt(0), 3);
    EXPECT_TRUE(quest.getBool(1));
    EXPECT_EQ(quest.getString(3), "Привет");
    // Field 4 has no member in this reply and must stay out of the bag, although its neighbours 3
    // and 5 are filled.
    EXPECT_EQ(quest.count(4), 0u);
    EXPECT_EQ(keysIn(quest.get<AmfLongMap<QuestDescription>>(5)), (std::vector<int>{9}));
    const auto& history = quest.get<AmfLongMap<QuestHistoryNode>>(6);
    // The size is asserted first, so that a short list stops the test here and the lookup of entry
    // 1 below is not reached.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(1).m_fields.getString(QuestHistoryNode::kText), "b");
    const auto& awards = quest.get<AmfLongMap<QuestAward>>(7);
    ASSERT_EQ(awards.size(), 2u);
    // The first award has an item and no count, the second a count and no item, so each record
    // must be read from its own source without carrying values over.
    EXPECT_EQ(awards.at(0).getItemTplId(), 40);
    EXPECT_EQ(awards.at(0).getCnt(), 0);  // no "cnt"
    EXPECT_EQ(awards.at(1).getCnt(), 2);
    EXPECT_EQ(quest.get<AmfLongMap<Subpoint>>(8).at(4).m_fields.getInt(1), 1);
    // Fields 8 and 10 use the same class in two ways: as the values of a map and as a single
    // nested record.
    EXPECT_EQ(quest.get<Subpoint>(10).m_fields.getInt(0), 6);
    EXPECT_EQ(quest.get<SimpleTaskGoal>(11).m_fields.getString(1), "h");
    EXPECT_EQ(quest.getString(14), "i.png");
}

TEST(QuestEvents, TaskTypeKeepsItsTexts) {
    const TaskType type(O({{"id", "4"}, {"title", "Ежедневные"}, {"infoUrl", "https://example.org/t"}}));
    EXPECT_EQ(type.getId(), 4);
    EXPECT_EQ(type.getTitle(), "Ежедневные");
    EXPECT_EQ(type.getInfoUrl(), "https://example.org/t");
    // No colour was sent, and the getter gives an empty string.
    EXPECT_EQ(type.getColor(), "");
}

TEST(StoreReplies, ProcessStoreReplyReadsOffersAndGroups) {
    // Both members are sent as objects, so the offers and the groups are keyed by their names,
    // "15" and "3".
    const auto byId = createReply(
        "processStore",
        O({{"npcItems",
            O({{"15", O({{"id", 15}, {"price", "15"}, {"condVisible", O({{"func", "cond.err"}})}})}})},
           {"npcItemGroups", O({{"3", 2}})}}));
    ASSERT_EQ(byId->getType(), 146);
    const auto& store = eventAs<ProcessStoreReply>(byId);
    ASSERT_EQ(keysIn(store.getNpcItems()), (std::vector<int>{15}));
    const PropertyBag& offer = store.getNpcItems().at(15).m_fields;
    EXPECT_EQ(offer.get<int>(NpcItem::kPrice), 15);
    // The condition that was sent is present and the one that was not is absent, so count() tells
    // whether an offer carries a condition.
    EXPECT_EQ(offer.count(NpcItem::kCondVisible), 1u);
    EXPECT_EQ(offer.count(NpcItem::kCondBuy), 0u);
    EXPECT_EQ(store.getNpcItemGroups().at(3), 2);

    const auto byPlace =
        createReply("processStore", O({{"npcItems", A({O({{"id", 15}}), O({{"id", 16}})})}}));
    const auto& listed = eventAs<ProcessStoreReply>(byPlace);
    // In the array form the keys are 0 and 1 although the offers have the ids 15 and 16, so a
    // lookup by id works for the object form alone.
    EXPECT_EQ(keysIn(listed.getNpcItems()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(listed.getNpcItemGroups().empty());
}

TEST(QueueEvents, QueueEventsAndReply) {
    // One queue object serves both events and the reply at the end, so the same data is read along
    // different paths.
    const Amf queue = O({{"id", 6}, {"teamId", 0}, {"info", O({{"2", 1}})}});
    // Both names produce a QueueInfo and differ only in the type number, 69 or 70. Code that needs
    // to know which one came has to look at the type.
    for (const char* evt : {"queueInfo", "queueUpdated"}) {
        const auto event = serverEvent(evt, queue);
        EXPECT_EQ(event->getType(), std::string(evt) == "queueInfo" ? 69 : 70);
        const QueueData& data = eventAs<QueueInfo>(event).getQueue();
        EXPECT_EQ(data.m_fields.getInt(QueueDataBase::kId), 6);
        // Team 0 is a real value here and must be a set optional, not an unset one.
        EXPECT_EQ(data.m_fields.get<optional<int>>(QueueDataBase::kTeamId), optional<int>(0));
        // Guards the dereference in the next line, since the info is optional.
        ASSERT_TRUE(data.getInfoById());
        EXPECT_EQ(data.getInfoById()->at(2), 1);
    }
    // The event is a temporary that lasts until the end of the statement, which is long enough to
    // read the id.
    EXPECT_EQ(eventAs<QueueDeclined>(serverEvent("queueDeclined", O({{"id", "7"}}))).getId(), 7);
    EXPECT_EQ(eventAs<QueueHidden>(serverEvent("queueHidden", O({{"id", 8}}))).getId(), 8);
    // Held in a variable because the reference below is used by more than one statement.
    const auto requestEvent = serverEvent("queueRequest", O({{"id", 9}}));
    const auto& request = eventAs<QueueRequest>(requestEvent);
    EXPECT_EQ(request.getId(), 9);
    EXPECT_EQ(request.getExpireTime(), 0.0);
    EXPECT_EQ(eventAs<QueueRequest>(serverEvent("queueRequest", O({{"expireTime", 1.5}}))).getExpireTime(),
              1.5);

    const auto reply = createReply("getQueuesInfo", O({{"queueList", O({{"6", queue}, {"7", O({})}})}}));
    ASSERT_EQ(reply->getType(), 68);
    const auto& list = eventAs<QueuesInfo>(reply).getQueueList();
    EXPECT_EQ(keysIn(list), (std::vector<int>{6, 7}));
    // Queue "7" was sent as an empty object. It still gets an entry in the list, but has no info
    // to offer.
    EXPECT_FALSE(list.at(7).getInfoByName());
}

TEST(QueueEvents, UserInfoReadsFullQueues) {
    // Builds the record directly from an object that includes "evt", without going through the
    // factory.
    const UserInfo info(O({{"evt", "userInfo"}, {"queueList", O({{"6", O({{"id", 6}, {"bid", 30}})}})}}));
    const auto& queues = info.m_fields.get<optional<AmfLongMap<QueueData>>>(54);
    ASSERT_TRUE(queues);
    // The queue inside the user record keeps its bid, so the nested records are read with their
    // optional fields and not just by id.
    EXPECT_EQ(queues->at(6).m_fields.get<optional<int>>(QueueDataBase::kBid), optional<int>(30));
}

TEST(AttrEvents, AddAttrTakesEveryMemberButTheEnvelope) {
    const auto event = serverEvent("addAttr", O({{"time", 100.5}, {"status", true}, {"a", 10}, {"b", "3"}}));
    ASSERT_EQ(event->getType(), 46);
    // "time" and the event name are left out, while "status" counts as an attribute with true read
    // as 1 and "3" becomes 3. Comparing whole maps makes an additional attribute fail the test.
    const AmfMap<int> expected(O({{"a", 10}, {"b", 3}, {"status", 1}}));
    EXPECT_EQ(eventAs<AddAttr>(event).getAttrs(), expected);
}

TEST(FightEvents, FightResultsReadTheResultFromTheEventItself) {
    const auto bare = serverEvent("fightResults", O({}));
    ASSERT_EQ(bare->getType(), 53);
    const FightResultVO& empty = eventAs<FightResults>(bare).getResult();
    // Even with no result members sent, the result does not report itself as empty, so getEmpty()
    // cannot be used to detect a bare message.
    EXPECT_FALSE(empty.getEmpty());
    EXPECT_EQ(empty.getFightId(), "");

    const auto full = serverEvent(
        "fightResults", O({{"fightId", 12345}, {"exp", 30}, {"injuries", O({{"7", O({})}, {"x", O({})}})}}));
    const FightResultVO& result = eventAs<FightResults>(full).getResult();
    // The fight id is text in the result although it was sent as a number: 12345 becomes "12345".
    EXPECT_EQ(result.getFightId(), "12345");
    EXPECT_EQ(result.getExp(), 30);
    // Injury "7" is kept with an empty record, and "x" is dropped because its name is not a
    // number.
    EXPECT_EQ(keysIn(result.getInjuries()), (std::vector<int>{7}));
}

}  // namespace
