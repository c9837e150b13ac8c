// The player's farm point and clan queries: clan-war counts, the world map's counts by its
// filter boxes, reputation needs and clan rights.

#include <memory>

#include "modules/map/GUIMap.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// The tests place points and clan records straight into the player's data and then ask the queries
// of user(), with the server clock at 1000.
class UserFarmQueriesTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        storeFarmEnums();
        setServerTime(1000);
    }

    /// A farm point of that id built from the record's members.
    static std::shared_ptr<UserFarmPointVO> point(
        int id, std::initializer_list<std::pair<std::string, Amf>> members) {
        // HeroFarmPoint turns the named members into the numbered fields that the point reads,
        // without going through a server event.
        return std::make_shared<UserFarmPointVO>(HeroFarmPoint(object(members)).m_fields, id);
    }
    /// "farmPoints" templates: id -> (area, farm).
    void storePoints(std::initializer_list<std::tuple<int, int, int>> rows) {
        AmfLongMap<FarmPoint> points;
        for (const auto& [id, area, farm] : rows) {
            points[id].m_fields.setInt(1, area);
            points[id].m_fields.setInt(2, farm);
        }
        store(&World::setFarmPoints, std::move(points));
    }
};

TEST_F(UserFarmQueriesTest, ClanWarPointsCountEachIdOnce) {
    storePoints({{100, 1, 4}, {101, 1, 4}, {102, 1, 4}, {103, 1, 5}});
    ClanVO& clan = data().m_clan;
    clan.setId(1);
    clan.getInWar().setId(40);
    // References into the clan record, so the assignments below change what the queries see. The
    // first map has the points the clan holds, the second those of its area; the same id may stand
    // in both.
    auto& own = clan.getClanFarmPoints();
    auto& area = clan.getClanAreaFarmPoints();
    own[100] = point(100, {{"state", 1}, {"netItemId", "n"}});
    area[100] = point(100, {{"netItemId", "n"}, {"processTime", 2000}});
    own[101] = point(101, {{"state", 6}});  // held with a state above 1 but inactive
    area[101] = point(101, {{"netItemId", "n"}, {"processTime", 2000}});
    own[102] = point(102, {{"state", 6}, {"netItemId", "n"}});  // held and active
    area[102] = point(102, {{"netItemId", "n"}, {"processTime", 2000}});
    own[103] = point(103, {{"state", 1}, {"netItemId", "n"}});  // another farm

    // An opponent id alone does not make a war: the count stays 0 until the opponent flag is set.
    EXPECT_EQ(user()->countClanWarFarmPoints(), 0);  // the war has not started
    clan.getInWar().setWarOpponent(true);
    // Points 100, 101 and 102 of farm 4 stand in both maps, yet the count is 2, so it is neither a
    // sum over the maps nor a plain count of ids. Point 103 belongs to farm 5 and is left out.
    EXPECT_EQ(user()->countClanWarFarmPoints(), 2);
    // The map holds a shared pointer, so this changes the stored point. Its process time moves
    // from 2000 to 900, behind the clock at 1000, and point 101 drops out of the count: 2 becomes
    // 1.
    area[101]->setProcessTime(900);
    EXPECT_EQ(user()->countClanWarFarmPoints(), 1);

    EXPECT_TRUE(user()->isClanWarFarmPoint(100));
    EXPECT_FALSE(user()->isClanWarFarmPoint(103));
    EXPECT_TRUE(user()->isLighthouseFarmPoint(103));
    // An id without a template answers false.
    EXPECT_FALSE(user()->isSidiansFarmPoint(999));
    // Point 101 has state 6 and no net. The inactive flag does not stop it from having a state
    // here.
    EXPECT_TRUE(user()->hasClanFarmPointState(101));
    // Point 102 is in both maps; comparing the pointers proves that the area's object is returned
    // and not the held one.
    EXPECT_EQ(user()->findClanAreaFarmPoint(102), area[102]);
}

TEST_F(UserFarmQueriesTest, MapCountsFollowTheFilterBoxes) {
    setSettings({{37, 1}});
    SeaportSettings seaport;
    seaport.m_fields.setInt(0, 2);
    store(&World::setSeaportSettings, std::move(seaport));
    AmfLongMap<Area> areas;
    // Field 1 of an area is its map. Area 10 puts points 1, 5 and 7 on map 1; area 20 puts points
    // 2, 6, 8 and 9 on map 2. No area lies on map 3, hence its count of 0 in each row.
    areas[10].m_fields.setInt(1, 1);
    areas[20].m_fields.setInt(1, 2);
    store(&World::setAreas, std::move(areas));
    storePoints({{1, 10, 0}, {5, 10, 0}, {7, 10, 0}, {2, 20, 0}, {6, 20, 0}, {8, 20, 0}, {9, 20, 0}});

    // Main map: the player's ready point 1, the clan's fought-over area point 7 and the clan's
    // ready point 5. Seaport: the player's ready point 2; area points 6 (fight with a defending
    // team), 8 (fight without teams) and 9 (the clan holds it ready).
    data().m_farmPoints[1] = point(1, {{"state", 2}});
    data().m_farmPoints[2] = point(2, {{"state", 2}});
    auto& own = data().m_clan.getClanFarmPoints();
    auto& area = data().m_clan.getClanAreaFarmPoints();
    area[7] = point(7, {{"fightId", "f7"}});
    own[5] = point(5, {{"state", 2}});
    area[6] = point(6, {{"fightId", "f6"}, {"teamDefender", 1}});
    area[8] = point(8, {{"fightId", "f8"}});
    area[9] = point(9, {});
    own[9] = point(9, {{"state", 2}});

    struct Row {
        const char* what;
        std::initializer_list<const char*> ticked;
        int main;
        int seaport;
    };
    // On the main map "proffs" adds point 1 and "clan" adds 5 and 7. On the seaport "proffs" adds
    // point 2, "naviFarm" 9, "naviClanFarm" 6 and "naviPretenderFarm" 8. So "clan" with "naviFarm"
    // gives 5 and 7 on the main map, which is 2, and 9 on the seaport, which is 1.
    const Row rows[] = {
        {"all", {"proffs", "clan", "naviFarm", "naviClanFarm", "naviPretenderFarm"}, 3, 4},
        {"clan cleared", {"proffs", "naviFarm", "naviClanFarm", "naviPretenderFarm"}, 1, 4},
        {"clan and proffs cleared", {"naviFarm", "naviClanFarm", "naviPretenderFarm"}, 0, 3},
        {"navigation cleared", {"proffs", "clan"}, 3, 1},
        {"defended fights only", {"naviClanFarm"}, 0, 1},
        {"open fights only", {"naviPretenderFarm"}, 0, 1},
        {"held points only", {"clan", "naviFarm"}, 2, 1},
        {"nothing", {}, 0, 0},
    };
    // The counts take their filter from the map held by gui, so it has to be set before the first
    // query.
    gui->setMap(std::make_shared<GUIMap>());
    for (const Row& row : rows) {
        std::shared_ptr<GUIMap> map = gui->getMap();
        // One map object serves all the rows, so the boxes are cleared first; otherwise the ticks
        // of the previous row would stay.
        for (const char* box : {"proffs", "clan", "naviFarm", "naviClanFarm", "naviPretenderFarm"})
            map->setFilterChecked(box, false);
        for (const char* box : row.ticked) map->setFilterChecked(box, true);
        EXPECT_EQ(user()->countMapFarmPoints(1), row.main) << row.what;
        EXPECT_EQ(user()->countMapFarmPoints(2), row.seaport) << row.what;
        EXPECT_EQ(user()->countMapFarmPoints(3), 0) << row.what;
    }

    bool ready = false, defended = false, challenged = false, open = false;
    // The fight at point 6 has a defending team and raises "defended"; the one at 8 has no teams
    // and raises "open". Id 404 has no record, and point 9, held ready by the clan, does not raise
    // "ready".
    auto found = user()->collectClanAreaFarmPoints({6, 8, 9, 404}, ready, defended, challenged, open);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(defended);
    EXPECT_TRUE(open);
    EXPECT_FALSE(challenged);
    EXPECT_FALSE(ready);
    EXPECT_EQ(user()->groupFarmPointsByArea().at(10).count(1), 1u);
}

TEST_F(UserFarmQueriesTest, ReputationShortfallAndBalance) {
    // Farm 3 of profession 2, whose reputation 6 counts in the attribute "rep6"; resource 4 of
    // quality 2 and point type 5 of quality 2 need the rank of 100 points.
    storeFarmReputation();
    AmfLongMap<FarmResource> resources;
    resources[4].m_fields.setInt(3, 2);
    store(&World::setFarmResources, std::move(resources));
    AmfLongMap<FarmPointType> types;
    types[5].m_fields.setInt(3, 2);
    store(&World::setFarmPointTypes, std::move(types));
    FarmPoint fp;
    // Field 2 is the farm, field 3 the point type and field 7 the resource, which tie this point
    // to the tables stored above.
    fp.m_fields.setInt(2, 3);
    fp.m_fields.setInt(3, 5);
    fp.m_fields.setInt(7, 4);
    const Reputation* reputation = World::getInstance()->getReputation(6);

    data().m_attrs["rep6"] = 40;
    EXPECT_EQ(user()->getReputationShortfall(reputation, 2), 60);
    EXPECT_EQ(user()->getFarmPointReputationShortfall(&fp), 60);
    // The balance is the needed points minus the held ones and keeps its sign: 100 - 40 = 60 here,
    // and 100 - 150 = -50 below, where the shortfall stops at 0.
    EXPECT_EQ(user()->getFarmResourceReputationBalance(&fp), 60);
    data().m_attrs["rep6"] = 150;
    EXPECT_EQ(user()->getReputationShortfall(reputation, 2), 0);
    EXPECT_EQ(user()->getFarmPointReputationShortfall(&fp), 0);
    EXPECT_EQ(user()->getFarmResourceReputationBalance(&fp), -50);
    // Quality 3 needs 300 points, so 150 are missing. Quality 7 gives 0, as do a null reputation
    // and a null farm point.
    EXPECT_EQ(user()->getReputationShortfall(reputation, 3), 150);
    EXPECT_EQ(user()->getReputationShortfall(reputation, 7), 0);
    EXPECT_EQ(user()->getReputationShortfall(nullptr, 2), 0);
    EXPECT_EQ(user()->getFarmPointReputationShortfall(nullptr), 0);
}

TEST_F(UserFarmQueriesTest, ClanPermissionsByMemberAndRole) {
    EXPECT_FALSE(user()->hasClanPermission("shipwright"));  // no clan record

    ClanVO& clan = data().m_clan;
    clan.setId(1);
    // The leader has no role, and still is granted any right, even one that no role names.
    clan.addMember(BaseUser(object({{"nick", "Глава"}, {"leader", true}})));
    clan.addMember(BaseUser(object({{"nick", "Ари"}, {"clanRoleId", "7"}})));
    clan.addMember(BaseUser(object({{"nick", "Бор"}, {"clanRoleId", "8"}})));
    clan.addMember(BaseUser(object({{"nick", "Вел"}, {"clanRoleId", "9"}})));
    // The right is listed with the value false and the table below still expects it to be granted:
    // being listed is what counts, not the value.
    clan.setRole(ClanRole(object({{"id", "7"}, {"permissions", object({{"shipwright", false}})}})));
    clan.setRole(ClanRole(object({{"id", "8"}, {"permissions", object({{"invite", true}})}})));

    struct Row {
        const char* nick;
        const char* right;
        bool granted;
    };
    // Role 9 was not added to the clan, so its member has no rights. Nicks are matched by exact
    // case, which is why the lower-case spelling finds nobody, and an unknown nick is refused too.
    const Row rows[] = {{"Глава", "anything", true},  {"Ари", "shipwright", true},
                        {"Бор", "shipwright", false}, {"Бор", "invite", true},
                        {"Вел", "invite", false},     {"ари", "shipwright", false},
                        {"Нет", "invite", false}};
    for (const Row& row : rows)
        EXPECT_EQ(user()->hasClanPermission(row.nick, row.right), row.granted) << row.nick;

    // The forms without a nick look up the player's own name among the members, here the one with
    // role 7, which lists "shipwright" but not "invite".
    data().name = "Ари";
    EXPECT_TRUE(user()->hasClanPermission("shipwright"));
    EXPECT_TRUE(user()->hasClanAccess("shipwright"));
    EXPECT_FALSE(user()->hasClanAccess("invite"));

    EXPECT_FALSE(user()->isClanWarDeclared());
    // 900 lies before the clock at 1000, so the war counts as declared.
    clan.setClanWarStartTime(900);
    EXPECT_TRUE(user()->isClanWarDeclared());
}

}  // namespace
