// The battleground commands: each writes the player's battleground record and posts its bus
// event, in and out of a fight, only with an active record where the change needs one.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/commands/BattlegroundCmds.h"
#include "modules/fight/commands/tests/FightRequestFixture.h"
#include "protocol/events/FightEvents.h"
#include "records/FightResultRecords.h"
#include "user/BgVO.h"

namespace qm::test {
namespace {

using core::Amf;

// The ids the recorder is created for. The rows below compare the posted ids exactly, so an
// unexpected event from this list fails a row just as a missing one does.
const std::initializer_list<int> kBgBusEvents = {
    BusEvent::kLocationStatusChanged,    BusEvent::kBattlegroundMemberLeft,    BusEvent::kBattlegroundStatus,
    BusEvent::kBattlegroundAttrsChanged, BusEvent::kBattlegroundMemberChanged, BusEvent::kCloseModule};

class BattlegroundCmdsTest : public FightRequestTest {
protected:
    void SetUp() override {
        FightRequestTest::SetUp();
        // Made after the base fixture is set up and dropped before it is torn down, which is why
        // the recorder is a pointer and not a plain member.
        bus = std::make_unique<BusRecorder>(kBgBusEvents);
    }
    void TearDown() override {
        bus.reset();
        // The record, the results and the fight id live in shared objects that outlast the test. A
        // leftover id "f1" would make a finish in a later test act as one during a fight.
        user()->setBattleground(BgVO());
        user()->getFightResults().reset();
        FightModel::getInstance()->setId(std::string());
        FightRequestTest::TearDown();
    }
    /// An active record with the members "Ратибор" (score 4) and "Зоряна".
    static void activeRecord() {
        // The keys "1" and "2" are the ids by which the checks find the members. Only the first
        // has a score, so an addition has a known start: 4 + 3 = 7.
        const Amf users = object({{"1", object({{"id", 1}, {"nick", "Ратибор"}, {"score", 4}})},
                                  {"2", object({{"id", 2}, {"nick", "Зоряна"}})}});
        // The whole record is replaced, so scores, areas and attributes written by an earlier row
        // do not carry over.
        user()->setBattleground(BgVO(object({{"phaseId", 1}, {"users", users}, {"attrs", object({})}})));
    }
    static const BgVO& record() { return user()->getBattleground(); }
    static int score(int id) { return record().getUsers().at(id).getScore(); }
    /// The event's command, filed as the manager files it (outside a fight: no fight state).
    std::shared_ptr<BaseCmd> run(int type, Amf data) {
        // The type number picks the command class; "evt" only gives the command its name.
        auto cmd =
            manager()->createCommand(data.get("evt").toString(), BaseEvent::create(data, type), nullptr);
        // Urgent and valid are expected of every event, also when there is no active record: the
        // missing battleground is dealt with inside the command's run, not by refusing the
        // command.
        EXPECT_TRUE(cmd->isUrgent());
        EXPECT_TRUE(cmd->isValid());
        manager()->applyEventFlags(cmd, Amf(), {});
        // No manager update lies between filing and this check, so the command has to run and end
        // within applyEventFlags().
        EXPECT_TRUE(cmd->isFinished());
        // Flushed before returning, because the callers read the record and the recorded events
        // straight after run().
        Model::getInstance()->flush();
        return cmd;
    }
    /// The bus events posted since the last call.
    std::vector<int> posted() {
        std::vector<int> ids;
        for (const auto& [id, params] : bus->events) ids.push_back(id);
        // Emptying the list makes each call cover only what came since the last one. The
        // parameters go with it, so a test that needs "key" or "module" reads bus->events before
        // it calls this.
        bus->events.clear();
        return ids;
    }

    std::unique_ptr<BusRecorder> bus;
};

// Attributes lie in the event beside its own members, so the command has to tell them apart by
// name. "evt", "evtId", "evtTime", "evtCnt" and "ownerPackage" must not become attributes.
TEST_F(BattlegroundCmdsTest, AttributesAddUpByNameSkippingTheEventsOwnMembers) {
    activeRecord();
    const Amf steal = object({{"evt", "bgAddAttr"}, {"evtId", 5}, {"evtTime", 12.5}, {"BlueFlagSteal", 1}});
    run(BgAddAttr::kType, steal);
    run(BgAddAttr::kType, steal);
    // An attribute not yet in the record counts from 0, and the same event applied twice counts
    // twice: 0 + 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(record().getAttr("BlueFlagSteal"), 2.0);
    EXPECT_EQ(record().getAttrs().count("evtId"), 0u);
    EXPECT_EQ(record().getAttrs().count("evtTime"), 0u);
    // Two runs give two events, one for each command and not one for each attribute. It is an
    // assertion because the next checks index the second event.
    ASSERT_EQ(bus->events.size(), 2u);
    // The last name visited in byte order, a skipped one included.
    EXPECT_EQ(boost::any_cast<std::string>(bus->events[1].second.at("key")), "evtTime");
    EXPECT_EQ(bus->events[1].first, BusEvent::kBattlegroundAttrsChanged);
    posted();
    run(BgAddAttr::kType, object({{"evt", "bgAddAttr"},
                                  {"BlueFlagSteal", Amf(std::string("3"))},
                                  {"ScoreRedWsg", 2.5},
                                  {"ownerPackage", 9},
                                  {"evtCnt", 1}}));
    // The text "3" is added as a number to the 2 already there, giving 5. The new name starts from
    // 0 and keeps its fraction, 2.5, so the record ends with exactly two attributes.
    EXPECT_DOUBLE_EQ(record().getAttr("BlueFlagSteal"), 5.0);
    EXPECT_DOUBLE_EQ(record().getAttr("ScoreRedWsg"), 2.5);
    EXPECT_EQ(record().getAttrs().size(), 2u);
    // Dense elements: named by their index; the named members are left out.
    Amf dense(core::AmfKind::Array);
    // One element at index 0 becomes the attribute "0" with the value 4. "evt" is set on the same
    // array but is not visited, so the posted key is "0".
    dense.append(Amf(4));
    dense["evt"] = "bgAddAttr";
    run(BgAddAttr::kType, dense);
    EXPECT_DOUBLE_EQ(record().getAttr("0"), 4.0);
    EXPECT_EQ(boost::any_cast<std::string>(bus->events.back().second.at("key")), "0");
}

// Rules the rows pin down: a score stops at INT_MAX (4 + INT_MAX does not wrap); an unknown nick
// still posts the member event but changes nobody; a missing "value" or "areaId" posts nothing; a
// leave without a nick still posts. Score and leave need an active record, while phase, info and
// finish act without one.
TEST_F(BattlegroundCmdsTest, EachEventWritesTheRecordAndPostsItsEventWithTheActiveRuleAndTheMissingKeys) {
    using Check = std::function<void()>;
    const struct {
        const char* what;
        // Whether activeRecord() is put in place before the run; otherwise the row starts from an
        // empty, inactive record.
        bool active;
        int type;
        Amf data;
        // The full list in posting order. An empty list means that nothing from kBgBusEvents may
        // be posted.
        std::vector<int> posted;
        Check check;
    } rows[] = {
        {"a score",
         true,
         BgAddScore::kType,
         object({{"evt", "bgAddScore"}, {"nick", "Ратибор"}, {"value", 3}}),
         {BusEvent::kBattlegroundMemberChanged},
         [] { EXPECT_EQ(score(1), 7); }},
        {"a score without value",
         true,
         BgAddScore::kType,
         object({{"evt", "bgAddScore"}, {"nick", "Ратибор"}}),
         {},
         [] { EXPECT_EQ(score(1), 4); }},
        {"a score past the int range",
         true,
         BgAddScore::kType,
         object({{"evt", "bgAddScore"}, {"nick", "Ратибор"}, {"value", INT_MAX}}),
         {BusEvent::kBattlegroundMemberChanged},
         [] { EXPECT_EQ(score(1), INT_MAX); }},
        {"a score of an unknown member",
         true,
         BgAddScore::kType,
         object({{"evt", "bgAddScore"}, {"nick", "Никто"}, {"value", 3}}),
         {BusEvent::kBattlegroundMemberChanged},
         [] { EXPECT_EQ(score(1), 4); }},
        {"a score without a battleground",
         false,
         BgAddScore::kType,
         object({{"evt", "bgAddScore"}, {"nick", "Ратибор"}, {"value", 3}}),
         {},
         [] { EXPECT_FALSE(record().isActive()); }},
        {"a member's area",
         true,
         BgMemberUpdated::kType,
         object({{"evt", "bgMemberUpdated"}, {"nick", "Зоряна"}, {"areaId", 3}}),
         {BusEvent::kBattlegroundMemberChanged},
         [] { EXPECT_EQ(record().getUsers().at(2).m_fields.getInt(18), 3); }},
        {"an area without its id",
         true,
         BgMemberUpdated::kType,
         object({{"evt", "bgMemberUpdated"}, {"nick", "Зоряна"}}),
         {},
         [] { EXPECT_EQ(record().getUsers().at(2).m_fields.getInt(18), 0); }},
        {"a member leaves",
         true,
         BgLeave::kType,
         object({{"evt", "bgLeave"}, {"nick", "Зоряна"}}),
         {BusEvent::kBattlegroundMemberLeft},
         [] { EXPECT_TRUE(record().getUsers().at(2).isUnbound()); }},
        {"a leave without a nick",
         true,
         BgLeave::kType,
         object({{"evt", "bgLeave"}}),
         {BusEvent::kBattlegroundMemberLeft},
         [] { EXPECT_FALSE(record().getUsers().at(2).isUnbound()); }},
        {"a leave without a battleground",
         false,
         BgLeave::kType,
         object({{"evt", "bgLeave"}, {"nick", "Зоряна"}}),
         {},
         [] {}},
        {"a phase without a battleground",
         false,
         BgPhaseStarted::kType,
         object({{"evt", "bgPhaseStarted"}, {"phaseId", 2}}),
         {BusEvent::kBattlegroundStatus},
         [] { EXPECT_EQ(record().getPhaseId(), 2); }},
        {"the info",
         false,
         BgInfo::kType,
         object({{"evt", "bgInfo"}, {"phaseId", 3}, {"team", 2}}),
         {BusEvent::kCloseModule},
         [] {
             // The row starts with an inactive record, so it is the info event itself that makes
             // the battleground active.
             EXPECT_TRUE(record().isActive());
             EXPECT_EQ(record().getTeam(), 2);
         }},
        {"the finish outside a fight",
         true,
         BgFinish::kType,
         object({{"evt", "bgFinish"}, {"winnerTeam", 1}}),
         {BusEvent::kLocationStatusChanged},
         [] {
             EXPECT_TRUE(record().isFinished());
             EXPECT_EQ(record().getWinnerTeam(), 1);
             // No fight id is set here, so the finish has no fight whose result it could show, and
             // "f1" stays stored.
             EXPECT_EQ(user()->getFightResults().getResults().count("f1"), 1u) << "no results window";
         }},
        {"the finish without a battleground",
         false,
         BgFinish::kType,
         object({{"evt", "bgFinish"}, {"winnerTeam", 1}}),
         {BusEvent::kLocationStatusChanged},
         [] {
             EXPECT_TRUE(record().isFinished());
             // Without an active record the finish is still marked, but the winner is not taken
             // over: the event says 1 and the record keeps 0.
             EXPECT_EQ(record().getWinnerTeam(), 0);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        user()->setBattleground(BgVO());
        if (row.active) activeRecord();
        user()->getFightResults().reset();
        // Stored for every row, so that the finish rows can show that they leave it alone.
        user()->getFightResults().add(FightResultVO(object({{"fightId", "f1"}})));
        // Drops whatever the preparation above has posted, so the comparison after the run covers
        // the command alone.
        posted();
        run(row.type, row.data);
        EXPECT_EQ(posted(), row.posted);
        row.check();
    }
    // The module closed by "bgInfo" is "battles".
    run(BgInfo::kType, object({{"evt", "bgInfo"}}));
    // The last row's posted() emptied the list, so the single event here comes from this run.
    ASSERT_EQ(bus->events.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus->events[0].second.at("module")), "battles");

    // The finish during a fight shows the stored result of that fight at once.
    FightModel::getInstance()->setId("f1");
    run(BgFinish::kType, object({{"evt", "bgFinish"}}));
    // The last row left "f1" in the store. Now that the current fight has the same id, showing the
    // result takes it out, and the count falls from 1 to 0.
    EXPECT_EQ(user()->getFightResults().getResults().count("f1"), 0u);
}

}  // namespace
}  // namespace qm::test
