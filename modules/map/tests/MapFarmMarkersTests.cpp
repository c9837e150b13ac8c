// The world map's markers built from farm points and the clan: one ally per area, the profession
// areas' opacity by the player's reputation, the sidian deposits' colour and swords.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

class MapFarmMarkersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        storeMaps({mapRecord(1, 1, true), mapRecord(3, 2, true)});
        storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}, {5, 3, 150, 100}});
        storeSettings(3, 0);
        cacheMapPictures(1, 400, 250);
        cacheMapPictures(3, 400, 250);
        AmfMap<AmfMap<int>> enums;
        enums["farm"]["clanWar"] = 1;
        enums["farm"]["sidians"] = 3;
        enums["farmPointState"]["grow"] = 1;
        enums["farmPointState"]["ready"] = 2;
        store(&World::setEnum, std::move(enums));
    }
    void TearDown() override {
        user().m_attrs.clear();
        MapTest::TearDown();
    }
    static FarmPoint point(int id, int area, int farm, int type = 0) {
        FarmPoint p;
        p.m_fields.setInt(0, id);
        p.m_fields.setInt(1, area);
        p.m_fields.setInt(2, farm);
        p.m_fields.setInt(3, type);
        return p;
    }
    static BaseUser member(const std::string& nick, bool online, int area) {
        BaseUser u;
        u.m_fields[2] = nick;
        u.m_fields[16] = online;
        u.m_fields.setInt(18, area);
        return u;
    }
};

TEST_F(MapFarmMarkersTest, ProfessionAreasAreDimmedUntilOnePointIsOpenToTheReputation) {
    AmfLongMap<Farm> farms;
    farms[10].m_fields.setInt(0, 10);
    farms[10].m_fields.setInt(1, 2);
    farms[10].m_fields.setInt(7, 10);
    farms[10].m_fields[4] = std::string("test/farm_icon.png");
    store(&World::setFarms, std::move(farms));
    AmfLongMap<Prof> profs;
    profs[2].m_fields.setInt(5, 6);
    store(&World::setProfs, std::move(profs));
    AmfLongMap<Reputation> reputations;
    reputations[6].m_fields.setInt(0, 6);
    reputations[6].m_fields[2] = std::string("rep6");
    store(&World::setReputations, std::move(reputations));
    store(&World::setReputationRanks,
          ReputationRanks::readFromAmf(
              object({{"1", object({{"id", 1}, {"attrValue", 100}, {"quality", 2}, {"reputationId", 6}})}})));
    AmfLongMap<FarmPointType> types;
    types[5].m_fields.setInt(3, 2);  // needs 100
    types[7].m_fields.setInt(3, 0);  // open to all
    store(&World::setFarmPointTypes, std::move(types));
    AmfLongMap<FarmPoint> points;
    points[1] = point(1, 1, 10, 5);
    points[2] = point(2, 2, 10, 5);
    points[3] = point(3, 2, 10, 7);
    points[4] = point(4, 5, 10, 7);  // on the sea map
    points[5] = point(5, 1, 99, 7);  // an unknown farm
    store(&World::setFarmPoints, std::move(points));
    user().m_attrs["rep6"] = 40;

    openMap();
    EXPECT_TRUE(map->getProfessionMarkers().empty());  // no active profession
    user().m_activeFarmProf = 2;
    map->buildProfessionMarkers();
    ASSERT_EQ(tags(map->getProfessionMarkers()), (std::vector<int>{1, 2}));
    auto opacity = [&](int tag) {
        for (const auto& marker : map->getProfessionMarkers())
            if (marker->getTag() == tag) return static_cast<int>(marker->getOpacity());
        return -1;
    };
    EXPECT_EQ(opacity(1), 150);
    EXPECT_EQ(opacity(2), 255);
    auto* icon = dynamic_cast<GUILazySprite*>(map->getProfessionMarkers().front().get());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getPath(), "test/farm_icon.png");
    EXPECT_EQ(icon->getEventId(), GUIMap::kProfessionAreaClickId);
    EXPECT_EQ(WorldMap::locationFarmPoints(2, WorldMap::kFarmPointsOfActiveProfession), (std::vector<int>{2, 3}));
    EXPECT_TRUE(WorldMap::locationFarmPoints(1, 7).empty());

    user().m_attrs["rep6"] = 100;
    map->buildProfessionMarkers();
    EXPECT_EQ(opacity(1), 255);
}

TEST_F(MapFarmMarkersTest, OnlineClanMembersAndAlliesGiveOneManPerAreaAndNeverThePlayer) {
    openMap();
    EXPECT_FALSE(map->getClanCheck()->isVisible());  // no clan
    user().m_clan.setId(5);
    for (int i = 0; i < 10; ++i) user().m_clan.addMember(member("m" + std::to_string(i), true, 1));
    user().m_clan.addMember(member("off", false, 2));
    user().m_clan.addMember(member(world->getUserVO()->getNick(), true, 2));
    user().m_clan.addMember(member("sea", true, 5));
    map->buildClanMarkers();
    EXPECT_TRUE(map->getClanCheck()->isVisible());
    EXPECT_EQ(tags(map->getClanMarkers()), (std::vector<int>{1}));
    EXPECT_EQ(map->getClanMarkers().front()->getEventId(), GUIMap::kAllyClickId);

    Alliancer ally;
    AmfLongMap<BaseUser> allyMembers;
    allyMembers[0] = member(world->getUserVO()->getNick(), true, 2);  // the name test is for the own clan only
    ally.m_fields[8] = allyMembers;
    AmfLongMap<Alliancer> alliance;
    alliance[7] = ally;
    user().m_clan.replaceAlliance(alliance);
    map->buildClanMarkers();
    EXPECT_EQ(tags(map->getClanMarkers()), (std::vector<int>{1, 2}));
}

TEST_F(MapFarmMarkersTest, SidianDepositsTakeTheirColourAndSwordsFromTheClansFights) {
    // The atlas's deposits: green 30, red 28, grey 26 wide.
    AmfLongMap<Farm> farms;
    farms[3].m_fields.setInt(0, 3);
    farms[3].m_fields.setInt(7, 3);
    store(&World::setFarms, std::move(farms));
    AmfLongMap<FarmPoint> points;
    points[20] = point(20, 5, 3);
    points[21] = point(21, 5, 3);
    store(&World::setFarmPoints, std::move(points));
    user().m_clan.setId(5);
    auto record = [&](int id, const char* fight, bool defender, bool pretender) {
        auto vo = std::make_shared<UserFarmPointVO>(id, "");
        vo->setFightId(fight);
        if (defender) vo->setTeamDefender(1);
        if (pretender) vo->setTeamPretender(2);
        user().m_clan.getClanFarmPoints()[id] = vo;
    };
    auto depositWidth = [&] {
        auto* inner = dynamic_cast<GUIFrame*>(map->getSidianMarkers().front().get());
        for (const auto& child : inner->getChildren())
            if (auto* sprite = dynamic_cast<GUISprite*>(child.get())) return sprite->getImageWidth();
        return -1;
    };
    openMap();
    map->showMap(3);
    ASSERT_EQ(map->getSidianFrames().size(), 1u);
    EXPECT_TRUE(map->getSidianFrames().front()->isVisible());  // the outer frame is always shown
    EXPECT_EQ(depositWidth(), 26);

    record(20, "f1", true, false);
    record(21, "f2", false, true);
    map->buildSidianMarkers();
    EXPECT_EQ(depositWidth(), 30);
    EXPECT_EQ(map->getClanGeyserMarkers().size(), 1u);
    EXPECT_TRUE(map->getOtherGeyserMarkers().empty());
    EXPECT_EQ(map->getSidianFrames().front()->getTag(), 5);

    record(20, "", false, false);
    record(21, "f2", false, false);
    map->buildSidianMarkers();
    EXPECT_EQ(depositWidth(), 26);
    EXPECT_TRUE(map->getClanGeyserMarkers().empty());
    EXPECT_EQ(map->getOtherGeyserMarkers().size(), 1u);
    EXPECT_EQ(map->getSidianFrames().size(), 1u);  // rebuilt, not added
}

}  // namespace
}  // namespace qm::test
