// Queues: the optional fields and the two readings of "info".
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/MiscRecords.h"
#include "tests/support/AmfTestHelpers.h"

using boost::optional;
using core::Amf;
using qm::test::object;

namespace {

// Reads queues from AMF objects and checks which optional values end up engaged. The member "info"
// is read twice: into a map keyed by number, which takes just the numeric keys, and into one keyed
// by text, which takes "3" and "red" alike. The other optional fields live in the property bag.
TEST(QueueData, InfoIsReadByIdAndByName) {
    const QueueData mixed(object({{"info", object({{"3", 1}, {"red", 2}})}}));
    ASSERT_TRUE(mixed.getInfoById());
    EXPECT_EQ(mixed.getInfoById()->size(), 1u);
    EXPECT_EQ(mixed.getInfoById()->at(3), 1);
    ASSERT_TRUE(mixed.getInfoByName());
    EXPECT_EQ(*mixed.getInfoByName(), AmfMap<int>(object({{"3", 1}, {"red", 2}})));

    // The positions in an array serve as keys, so the 5 is found under the number 1 and under the
    // text "1".
    const QueueData dense(object({{"info", Amf(std::vector<Amf>{4, 5})}}));
    ASSERT_TRUE(dense.getInfoById());
    EXPECT_EQ(dense.getInfoById()->at(1), 5);
    ASSERT_TRUE(dense.getInfoByName());
    EXPECT_EQ(dense.getInfoByName()->at("1"), 5);

    const QueueData named(object({{"info", object({{"red", 2}})}}));
    // No key is numeric, and the reading by id is then disengaged, not engaged with an empty map.
    EXPECT_FALSE(named.getInfoById());
    EXPECT_TRUE(named.getInfoByName());

    // A null, an empty object, an empty array and a plain number disengage both readings, just as
    // a missing member does.
    for (const Amf& info : {Amf(core::AmfKind::Null), object({}), Amf(std::vector<Amf>{}), Amf(7)}) {
        const QueueData queue(object({{"info", info}}));
        EXPECT_FALSE(queue.getInfoById());
        EXPECT_FALSE(queue.getInfoByName());
    }
    EXPECT_FALSE(QueueData(object({})).getInfoById());
    EXPECT_FALSE(QueueData(object({})).getInfoByName());
}

TEST(QueueData, OptionalFieldsAreEngagedWhenSent) {
    const QueueData queue(object({{"id", 4},
                                  {"teamId", 0},
                                  {"startTime", Amf(core::AmfKind::Null)},
                                  {"bid", "25"},
                                  {"teamInfo", object({{"1", object({{"7", 2}})}})}}));
    const PropertyBag& fields = queue.m_fields;
    EXPECT_EQ(fields.getInt(QueueDataBase::kId), 4);
    // A zero that was sent stays distinct from a value not sent.
    EXPECT_EQ(fields.get<optional<int>>(QueueDataBase::kTeamId), optional<int>(0));
    // A null is not stored at all, and the typed read then gives a disengaged optional.
    EXPECT_EQ(fields.count(QueueDataBase::kStartTime), 0u);
    EXPECT_FALSE(fields.get<optional<double>>(QueueDataBase::kStartTime));
    EXPECT_EQ(fields.get<optional<int>>(QueueDataBase::kBid), optional<int>(25));
    const auto& teams = fields.get<optional<AmfLongMap<AmfLongMap<int>>>>(QueueDataBase::kTeamInfo);
    ASSERT_TRUE(teams);
    // Keys are converted at both levels: "1" outside, "7" inside.
    EXPECT_EQ(teams->at(1).at(7), 2);
    EXPECT_EQ(fields.count(QueueDataBase::kKindInfo), 0u);

    // A copy keeps the bag and both readings of "info".
    QueueData copy;
    copy = QueueData(object({{"id", 5}, {"info", object({{"2", 3}})}}));
    EXPECT_EQ(copy.m_fields.getInt(QueueDataBase::kId), 5);
    ASSERT_TRUE(copy.getInfoByName());
    EXPECT_EQ(copy.getInfoByName()->at("2"), 3);
}

}  // namespace
