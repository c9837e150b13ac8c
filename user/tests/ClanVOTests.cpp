// The clan record: relations to other clans, alliance and its requests, counters, the intake
// of the user info's clan and the expression answers.

#include <memory>

#include <boost/optional.hpp>

#include "protocol/events/UserInfo.h"
#include "user/ClanVO.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

using ClanVOTest = qm::test::UserTablesFixture;

// Checks a ClanVO by filling it through its setters or from a parsed server event and reading the
// answers back. ally() and request() build the small records that go into the alliance and the
// request lists, and requestIds() turns a list back into plain ids for comparison. Relations are
// worked out from the clan's own id, its war and its alliance, so these are set before anything is
// asked. The user info test works on the clan held in data(), which user() reads as well.
Alliancer ally(int id, const std::string& allianceId, int warId = 0, const std::string& warAllianceId = "") {
    Amf record = object({{"id", id}, {"clanAllianceId", allianceId}});
    // A war id of 0 leaves "inWar" out of the record, so the ally counts as being at peace.
    if (warId != 0) record["inWar"] = object({{"id", warId}, {"clanAllianceId", warAllianceId}});
    return Alliancer(record);
}

ClanChatData request(int id) {
    return ClanChatData(object({{"id", id}}));
}

/// Ids of the request list, in key order.
std::vector<int> requestIds(const ClanVO& clan, PropertyBag::Field field) {
    std::vector<int> ids;
    // Field 0 of the clan's requests is the "my" list and field 1 the "toMe" list; inside an
    // entry, field 0 is the id that request() set.
    for (const auto& entry : clan.getClanAllianceRequests().get<AmfLongMap<ClanChatData>>(field))
        ids.push_back(entry.second.m_fields.getInt(0));
    return ids;
}

TEST_F(ClanVOTest, RelationsToOtherClans) {
    ClanVO clan;
    clan.setId(1);
    clan.getInWar().setId(40);
    clan.getInWar().setClanAllianceId("W");
    AmfLongMap<Alliancer> alliance;
    alliance[0] = ally(1, "A");  // the own clan, also listed
    alliance[1] = ally(3, "A", 50, "E");
    clan.setAlliance(alliance);

    struct Row {
        int clanId;
        const char* allianceId;
        int relation;
    };
    // The order of the checks shows here: clan 1 is also listed in the alliance, yet gives 1 and
    // not 3. Clan 60 gives 4 by sharing alliance "W" with the enemy 40, clan 50 gives 5 as the
    // enemy of ally 3, and clan 70 gives 6 through that enemy's alliance "E".
    const Row rows[] = {{1, "", 1},  {40, "", 2},  {3, "", 3},   {60, "W", 4},
                        {50, "", 5}, {70, "E", 6}, {80, "Z", 0}, {80, "", 0}};
    for (const Row& row : rows)
        EXPECT_EQ(clan.getRelation(row.clanId, row.allianceId), row.relation)
            << row.clanId << " " << row.allianceId;

    // At war with a clan without an alliance: another clan without one is no relation.
    ClanVO lone;
    lone.setId(1);
    lone.getInWar().setId(40);
    // Both alliance ids are empty and so equal; without a check for empty ids clan 90 would come
    // out as 4.
    EXPECT_EQ(lone.getRelation(90, ""), 0);
    EXPECT_EQ(lone.getRelation(40, ""), 2);

    for (int relation : {0, 1, 3}) EXPECT_EQ(ClanVO::getRelationIcon(relation), "") << relation;
    for (int relation : {2, 4, 5, 6})
        EXPECT_EQ(ClanVO::getRelationIcon(relation), "static/data/gui/user_menu/user_fight.png") << relation;
}

TEST_F(ClanVOTest, AllianceAndItsRequests) {
    ClanVO clan;
    clan.setClanAllianceId("old");
    // An empty alliance has no entry to take an id from, so the earlier id stays.
    clan.setAlliance(AmfLongMap<Alliancer>());
    EXPECT_EQ(clan.getClanAllianceId(), "old");
    AmfLongMap<Alliancer> alliance;
    alliance[4] = ally(7, "b2", 50);
    alliance[2] = ally(3, "c3");
    clan.setAlliance(alliance);
    // The id comes from the entry with the smallest key, 2, although key 4 was filled first.
    EXPECT_EQ(clan.getClanAllianceId(), "c3");
    EXPECT_TRUE(clan.isAllyInWar());
    // The argument is the ally's clan id 7, not its key 4 in the map.
    clan.clearAllyWar(7);
    EXPECT_FALSE(clan.isAllyInWar());

    for (int id : {11, 12, 13}) clan.addAllianceRequest("my", request(id));
    clan.removeAllianceRequest("my", request(12));
    // Added after a removal from the middle: the new entry must not take the key still held by 13,
    // as a key counted from the list's size could.
    clan.addAllianceRequest("my", request(14));
    EXPECT_EQ(requestIds(clan, 0), (std::vector<int>{11, 13, 14}));
    clan.addAllianceRequest("toMe", request(21));
    clan.addAllianceRequest("other", request(22));
    EXPECT_EQ(requestIds(clan, 1), (std::vector<int>{21}));
}

TEST_F(ClanVOTest, CountersMembersAndExpressionAnswers) {
    ClanVO clan;
    AmfMap<double> attrs;
    attrs["x"] = 2.5;
    clan.setInstanceAttrs(attrs);
    // The sum 2.5 + 1 is stored as 3.5, but the returned value is cut to 3. A missing attribute
    // starts from 0 and may go negative.
    EXPECT_EQ(clan.addInstanceAttr("x", 1), 3);
    EXPECT_EQ(clan.getAttr("x"), 3.5);
    EXPECT_EQ(clan.addInstanceAttr("y", -2), -2);

    clan.setLeader(BaseUser(object({{"nick", "Глава"}})));
    EXPECT_EQ(clan.getLeaderNick(), "Глава");
    AmfMap<ItemData> items;
    items["a"] = ItemData(object({{"id", "a"}, {"place", object({{"chest", 3}})}}));
    items["b"] = ItemData(object({{"id", "b"}, {"place", object({{"chest", 2}, {"bag", 1}})}}));
    clan.setItems(items);
    EXPECT_EQ(clan.getItemsPlaceTotal("chest"), 5);

    clan.addExaction(BaseUser(object({{"nick", "Ари"}})));
    // The nick identifies an entry, so a second record for the same one does not lengthen the
    // list.
    clan.addExaction(BaseUser(object({{"nick", "Ари"}, {"level", 4}})));
    EXPECT_EQ(clan.getClanExactions().size(), 1u);
    clan.addMember(BaseUser(object({{"nick", "Ари"}})));
    EXPECT_NE(clan.findMember("Ари"), nullptr);
    EXPECT_EQ(clan.findMember("ари"), nullptr);
    EXPECT_TRUE(clan.removeMember("Ари"));
    EXPECT_FALSE(clan.removeMember("Ари"));
}

TEST_F(ClanVOTest, UserInfoClanRefillsTheRecordInItsOrder) {
    const Amf event = object(
        {{"evt", "userInfo"},
         {"clan",
          object(
              {{"id", 12},
               {"title", "Вороны"},
               {"members", object({{"5", object({{"nick", "b"}})}, {"2", object({{"nick", "a"}})}})},
               {"clanExactions", object({{"3", object({{"nick", "x"}})}})},
               {"farmPoints", object({{"11", object({{"state", 1}})}, {"12", object({{"netItemId", "n"}})}})},
               {"areaFarmPoints", object({{"30", object({})}})},
               {"inWar", object({{"id", 40}})}})}});
    auto info = std::dynamic_pointer_cast<UserInfo>(createServerEvent(event));
    ASSERT_TRUE(info);
    const auto& clanType = info->m_fields.get<boost::optional<ClanType>>(40);
    ASSERT_TRUE(clanType);

    ClanVO& clan = data().m_clan;
    // Old entries in three of the lists prove that assignClanType() replaces their content and
    // does not merge into it.
    clan.addMember(BaseUser(object({{"nick", "old"}})));
    clan.addExaction(BaseUser(object({{"nick", "old"}})));
    clan.getClanFarmPoints()[99] = std::make_shared<UserFarmPointVO>();
    clan.assignClanType(*clanType);

    EXPECT_EQ(clan.getId(), 12);
    EXPECT_EQ(clan.getTitle(), "Вороны");
    ASSERT_EQ(clan.getMembers().size(), 2u);
    EXPECT_EQ(clan.getMembers()[0].m_fields.getString(2), "a");
    EXPECT_EQ(clan.getMembers()[1].m_fields.getString(2), "b");
    ASSERT_EQ(clan.getClanExactions().size(), 1u);
    EXPECT_EQ(clan.getClanExactions()[0].m_fields.getString(2), "x");
    ASSERT_EQ(clan.getClanFarmPoints().size(), 2u);
    // The record under key 11 has no id member, so the farm point gets its id from the key.
    EXPECT_EQ(clan.findFarmPoint(11)->getId(), 11);
    EXPECT_EQ(clan.findFarmPoint(11)->getState(), 1);
    EXPECT_TRUE(clan.findFarmPoint(12)->isActive());
    EXPECT_EQ(clan.findFarmPoint(99), nullptr);
    ASSERT_NE(clan.findAreaFarmPoint(30), nullptr);
    EXPECT_TRUE(clan.isAtWar());
    EXPECT_EQ(user()->isClanInWar(), 1);
    EXPECT_EQ(user()->getClan()->getClanId(), 12);
}

}  // namespace
