// The world map's markers built from farm points and the clan: one ally per area, the profession
// areas' opacity by the player's reputation, the sidian deposits' colour and swords.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/sprites/CCSprite.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/ChatUsersProvider.h"
#include "modules/chat/GUIChatUsersList.h"
#include "tests/support/BusRecorder.h"
#include "user/BgVO.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Fixture for marker tests that write records and player fields directly and then call the
// matching build method, since a direct write does not refresh the map. Areas 1 and 2 lie on map 1
// and area 5 on map 3, which lets a test check that points of another map are left out.
class MapFarmMarkersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        storeMaps({mapRecord(1, 1, true), mapRecord(3, 2, true)});
        storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}, {5, 3, 150, 100}});
        storeSettings(3, 0);
        cacheMapPictures(1, 400, 250);
        cacheMapPictures(3, 400, 250);
        // The farm codes and point states used in the tests are looked up through these enums.
        // They must agree with the numbers the records carry: 1 for growing and 2 for ready in
        // pointRecord(), 1 and 3 for the farm codes.
        AmfMap<AmfMap<int>> enums;
        enums["farm"]["clanWar"] = 1;
        enums["farm"]["sidians"] = 3;
        enums["farmPointState"]["grow"] = 1;
        enums["farmPointState"]["ready"] = 2;
        store(&World::setEnum, std::move(enums));
    }
    void TearDown() override {
        // Tests store reputation values here, and a value left behind would change which points
        // count as open.
        user().m_attrs.clear();
        MapTest::TearDown();
    }
    static FarmPoint point(int id, int area, int farm, int type = 0) {
        // Slots 0 to 3 hold the id, area, farm and point type. The resource, in slot 7, is set by
        // the clan-war test itself.
        FarmPoint p;
        p.m_fields.setInt(0, id);
        p.m_fields.setInt(1, area);
        p.m_fields.setInt(2, farm);
        p.m_fields.setInt(3, type);
        return p;
    }
    static BaseUser member(const std::string& nick, bool online, int area) {
        BaseUser u;
        // The clan layer reads three facts about a member: the nick in slot 2, the online flag in
        // slot 16 and the area in slot 18.
        u.m_fields[2] = nick;
        u.m_fields[16] = online;
        u.m_fields.setInt(18, area);
        return u;
    }

    /// The player's clan "Северяне" (5) at war with "Южане" (6).
    void startWar() {
        user().m_clan.setId(5);
        user().m_clan.setTitle("Северяне");
        // The opponent is a clan nested in the player's own. Setting its id back to 0 is how a
        // test ends the war.
        user().m_clan.getInWar().setId(6);
        user().m_clan.getInWar().setTitle("Южане");
        user().m_clan.getInWar().setWarOpponent(true);
    }
    /// A clan farm-point record of the state; owned by the clan of the title when one is given.
    static std::shared_ptr<UserFarmPointVO> pointRecord(int id, int state, const std::string& fight = "",
                                                        const char* ownerClan = nullptr) {
        auto vo = std::make_shared<UserFarmPointVO>(id, "");
        vo->setState(state);
        vo->setFightId(fight);
        // The ready flag is derived from the state, so the two cannot disagree in a record made
        // here.
        vo->setReady(state == 2);
        if (ownerClan) {
            BaseUser::Clan clan;
            // The owner's clan gets a title and no id, so the marker's background has to be chosen
            // by comparing titles with the player's clan and its opponent.
            clan.m_fields[3] = std::string(ownerClan);
            BaseUser owner;
            owner.m_fields[11] = clan;
            vo->setOwner(owner);
        }
        return vo;
    }
    /// The picture of the candidates the sprite shows; empty when none.
    static std::string pictureOf(const GUIWidget* widget, std::initializer_list<const char*> candidates) {
        const auto* sprite = dynamic_cast<const GUISprite*>(widget);
        if (!sprite || !sprite->getSprite()) return std::string();
        // A sprite does not tell its file name here, so each candidate is loaded and its texture
        // rectangle compared with the one shown. The first match wins, so the candidates passed
        // together need different rectangles. A widget that is no sprite and a sprite matching no
        // candidate give the same empty result.
        const auto& rect = sprite->getSprite()->getTextureRect();
        for (const char* path : candidates) {
            auto probe = GUISprite::create(path);
            if (probe->getSprite() && probe->getSprite()->getTextureRect().equals(rect)) return path;
        }
        return std::string();
    }
    static std::vector<std::shared_ptr<GUIWidget>> childrenOf(const GUIWidget* widget) {
        // A null widget or one that is not a frame gives an empty list, so callers can walk down
        // the tree and check sizes instead of types.
        const auto* frame = dynamic_cast<const GUIFrame*>(widget);
        return frame ? frame->getChildren() : std::vector<std::shared_ptr<GUIWidget>>{};
    }
    static std::string altText(const GUIWidget& widget) {
        const auto text = widget.getAltParams().find("text");
        // A widget without the parameter gives an empty string, so the tests can assert that there
        // is no tooltip. A value of another type would make any_cast throw.
        return text == widget.getAltParams().end() ? std::string() : boost::any_cast<std::string>(text->second);
    }
    static std::vector<int> altPointIds(const GUIWidget& widget) {
        std::vector<int> ids;
        const auto list = widget.getAltParams().find("farmPointIds");
        if (list == widget.getAltParams().end()) return ids;
        const auto& amf = boost::any_cast<const core::Amf&>(list->second);
        for (int i = 0; i < amf.size(); ++i) ids.push_back(amf.get(i).toInt());
        return ids;
    }
};

// The parts are joined as adjacent string literals, so the argument must itself be a literal.
#define MAP_PICTURE(name) "static/data/gui/map/" name ".png"

// Follows the chain from point to opacity: the point's farm names profession 2, the profession
// names reputation 6, and that reputation names the player attribute "rep6". The point type's
// quality picks the rank whose value the attribute must reach.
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
    // Its type is open to all and it lies in area 1, so counting it would light that area up. The
    // opacity of 150 below shows that a point with an unknown farm is ignored.
    points[5] = point(5, 1, 99, 7);  // an unknown farm
    store(&World::setFarmPoints, std::move(points));
    // With 40 of the 100 needed, area 1 has no open point and is dimmed. Area 2 is equally closed
    // for point 2, but point 3 needs nothing, and one open point is enough for full opacity.
    user().m_attrs["rep6"] = 40;

    openMap();
    EXPECT_TRUE(map->getProfessionMarkers().empty());  // no active profession
    user().m_activeFarmProf = 2;
    // The profession was written straight into the player's fields, so the markers have to be
    // rebuilt by hand.
    map->buildProfessionMarkers();
    ASSERT_EQ(tags(map->getProfessionMarkers()), (std::vector<int>{1, 2}));
    // Reads the current markers on each call, so it stays valid across rebuilds; -1 means the area
    // has no marker.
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
    // The list for an area contains every matching point, including point 2, which the player's
    // reputation does not open. Reputation affects the marker's opacity and not this list.
    EXPECT_EQ(WorldMap::locationFarmPoints(2, WorldMap::kFarmPointsOfActiveProfession), (std::vector<int>{2, 3}));
    EXPECT_TRUE(WorldMap::locationFarmPoints(1, 7).empty());

    // The value equals the requirement exactly, and that already opens the point.
    user().m_attrs["rep6"] = 100;
    map->buildProfessionMarkers();
    EXPECT_EQ(opacity(1), 255);
}

TEST_F(MapFarmMarkersTest, OnlineClanMembersAndAlliesGiveOneManPerAreaAndNeverThePlayer) {
    openMap();
    EXPECT_FALSE(map->getClanCheck()->isVisible());  // no clan
    user().m_clan.setId(5);
    // Ten online members stand in area 1 and must yield one marker, since markers are made per
    // area and not per member.
    for (int i = 0; i < 10; ++i) user().m_clan.addMember(member("m" + std::to_string(i), true, 1));
    user().m_clan.addMember(member("off", false, 2));
    // Area 2 holds an offline member and one with the player's own nick, so it gets no marker. The
    // member in area 5 is on the other map.
    user().m_clan.addMember(member(world->getUserVO()->getNick(), true, 2));
    user().m_clan.addMember(member("sea", true, 5));
    map->buildClanMarkers();
    EXPECT_TRUE(map->getClanCheck()->isVisible());
    EXPECT_EQ(tags(map->getClanMarkers()), (std::vector<int>{1}));
    EXPECT_EQ(map->getClanMarkers().front()->getEventId(), GUIMap::kAllyClickId);

    Alliancer ally;
    AmfLongMap<BaseUser> allyMembers;
    allyMembers[0] = member(world->getUserVO()->getNick(), true, 2);  // the name test is for the own clan only
    // Slot 8 of an ally record holds its members. Area 2 had no marker a moment ago, so the one
    // that appears comes from this list.
    ally.m_fields[8] = allyMembers;
    AmfLongMap<Alliancer> alliance;
    alliance[7] = ally;
    user().m_clan.replaceAlliance(alliance);
    map->buildClanMarkers();
    EXPECT_EQ(tags(map->getClanMarkers()), (std::vector<int>{1, 2}));
}

TEST_F(MapFarmMarkersTest, AnAllyMarkersClickListsTheOnlineMembersOfTheClanAndItsAlliesInItsAreaFitted) {
    openMap();
    // Area 2 gets an online and an offline member of the clan and an online ally, while "b" stands
    // in area 1. The list behind the marker should therefore show "a" and "c".
    user().m_clan.setId(5);
    user().m_clan.addMember(member("a", true, 2));
    user().m_clan.addMember(member("b", true, 1));
    user().m_clan.addMember(member("off", false, 2));
    Alliancer ally;
    AmfLongMap<BaseUser> allyMembers;
    allyMembers[0] = member("c", true, 2);
    ally.m_fields[8] = allyMembers;
    AmfLongMap<Alliancer> alliance;
    alliance[7] = ally;
    user().m_clan.replaceAlliance(alliance);
    map->buildClanMarkers();
    std::shared_ptr<GUIWidget> man;
    for (const auto& marker : map->getClanMarkers())
        if (marker->getTag() == 2) man = marker;
    ASSERT_TRUE(man);
    // The click is delivered to the map with the marker's own event id, and the marker's tag
    // carries the area whose people are listed.
    map->onWidgetEvent(man.get(), man->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
    const auto popups = openPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getKind(), Gui::kPopupMapB);
    auto* list = dynamic_cast<GUIChatUsersList*>(popups[0]->getContent().get());
    ASSERT_TRUE(list);
    // A multiset ignores the order of the rows but would still expose a member listed twice.
    std::multiset<std::string> shown;
    for (const BaseUser& u : list->getProvider()->getRows()) shown.insert(u.m_fields.getString(2));
    EXPECT_EQ(shown, (std::multiset<std::string>{"a", "c"}));
    // Fitted to the four members it holds: the caption over four rows of 140.
    EXPECT_EQ(list->getListPanel()->getHeight(), S(140.f) * 4);
    EXPECT_EQ(list->getHeight(), list->getAlliesFrame()->getHeight() + S(140.f) * 4 + S(10.f));
    // The popup is closed and the queued bus events delivered inside the test, so neither is left
    // for the teardown.
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();
}

// The deposit's colour is recognised by the sprite's width, as the three pictures differ in it.
// Both points share area 5, so their records have to be merged into one deposit.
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
    // Replaces the whole record of the point, so no team or fight from an earlier step remains in
    // it.
    auto record = [&](int id, const char* fight, bool defender, bool pretender) {
        auto vo = std::make_shared<UserFarmPointVO>(id, "");
        vo->setFightId(fight);
        if (defender) vo->setTeamDefender(1);
        if (pretender) vo->setTeamPretender(2);
        user().m_clan.getClanFarmPoints()[id] = vo;
    };
    // Takes the first sprite inside the first sidian marker as the deposit; -1 means that no
    // sprite was found. The marker is fetched on each call because a rebuild replaces it.
    auto depositWidth = [&] {
        auto* inner = dynamic_cast<GUIFrame*>(map->getSidianMarkers().front().get());
        for (const auto& child : inner->getChildren())
            if (auto* sprite = dynamic_cast<GUISprite*>(child.get())) return sprite->getImageWidth();
        return -1;
    };
    openMap();
    // Area 5 is on map 3, so its deposit is built after switching to that map.
    map->showMap(3);
    ASSERT_EQ(map->getSidianFrames().size(), 1u);
    EXPECT_TRUE(map->getSidianFrames().front()->isVisible());  // the outer frame is always shown
    EXPECT_EQ(depositWidth(), 26);

    // The clan defends one point and attacks with the other. Defence wins, giving the green width
    // of 30, and the two fights still produce one swords marker for the area.
    record(20, "f1", true, false);
    record(21, "f2", false, true);
    map->buildSidianMarkers();
    EXPECT_EQ(depositWidth(), 30);
    EXPECT_EQ(map->getClanGeyserMarkers().size(), 1u);
    EXPECT_TRUE(map->getOtherGeyserMarkers().empty());
    EXPECT_EQ(map->getSidianFrames().front()->getTag(), 5);

    record(20, "", false, false);
    // A fight in which the clan has no team keeps the deposit grey, at 26, and moves the swords
    // from the clan's layer to the other one.
    record(21, "f2", false, false);
    map->buildSidianMarkers();
    EXPECT_EQ(depositWidth(), 26);
    EXPECT_TRUE(map->getClanGeyserMarkers().empty());
    EXPECT_EQ(map->getOtherGeyserMarkers().size(), 1u);
    EXPECT_EQ(map->getSidianFrames().size(), 1u);  // rebuilt, not added
}

TEST_F(MapFarmMarkersTest, ClanWarPointsShowOwnerResourceAndStateAndAStalePointClosesItsPopup) {
    AmfLongMap<Farm> farms;
    farms[1] = Farm(object({{"id", 1}, {"code", 1}}));
    store(&World::setFarms, std::move(farms));
    AmfLongMap<FarmResource> resources;
    const char* const colours[] = {"blue", "purple", "red", "green"};
    // The icon type picks the crystal's picture: "purple" leads to the violet one, and "green" has
    // no crystal, which the row with resource 4 relies on.
    for (int i = 0; i < 4; ++i) resources[i + 1] = FarmResource(object({{"id", i + 1}, {"mapIconType", colours[i]}}));
    store(&World::setFarmResources, std::move(resources));
    startWar();
    openMap();
    ASSERT_TRUE(map->getClanWarsPage());
    const auto& details = gui->getDetailsFrame();
    ASSERT_TRUE(details);

    const char* const none = "";
    struct Row {
        const char* name;
        int resource;
        // Two records can describe a point: the one seen in the area, which names an owner, and
        // the clan's own. The background follows the area record's owner, so a row without that
        // record expects grey.
        const char* areaOwner;  // the clan owning the area record; null: no area record
        int areaState;
        const char* areaFight;
        int ownState;  // the clan's own record; -1: none
        const char* back;
        const char* crystal;
        const char* icon;
        // Tells whether the rebuild should close the open popup. In these rows it stays open
        // exactly where the area record or the clan's own record is growing.
        bool stale;
    };
    // The state icon has an order of precedence. A fight shows the bang even over a growing point,
    // and so does the clan's own ready record over a growing area record. The clock needs a
    // growing area record; growth in the clan's own record gives no icon.
    const Row rows[] = {
        {"held by the clan, growing", 2, "Северяне", 1, "", -1, MAP_PICTURE("back_green"),
         MAP_PICTURE("crystal_violet"), MAP_PICTURE("small_time_cyan"), false},
        {"held by the opponent, fought over", 1, "Южане", 1, "f1", -1, MAP_PICTURE("back_red"),
         MAP_PICTURE("crystal_blue"), MAP_PICTURE("small_bang_orange"), false},
        {"held by a third clan", 3, "Третьи", 0, "", -1, MAP_PICTURE("back_grey"), MAP_PICTURE("crystal_red"), none,
         true},
        {"only the clan's own record, ready", 4, nullptr, 0, "", 2, MAP_PICTURE("back_grey"), none,
         MAP_PICTURE("small_bang_orange"), true},
        {"only the clan's own record, growing", 1, nullptr, 0, "", 1, MAP_PICTURE("back_grey"),
         MAP_PICTURE("crystal_blue"), none, false},
        {"no record", 1, nullptr, 0, "", -1, MAP_PICTURE("back_grey"), MAP_PICTURE("crystal_blue"), none, true},
        {"the clan's ready record over a growing area record", 2, "Северяне", 1, "", 2, MAP_PICTURE("back_green"),
         MAP_PICTURE("crystal_violet"), MAP_PICTURE("small_bang_orange"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AmfLongMap<FarmPoint> points;
        points[30] = point(30, 1, 1);
        points[30].m_fields.setInt(7, row.resource);
        // Area 2 holds a point of another farm, so exactly one marker is expected below.
        points[31] = point(31, 2, 10);  // no clan-war point
        store(&World::setFarmPoints, std::move(points));
        auto& own = user().m_clan.getClanFarmPoints();
        auto& seen = user().m_clan.getClanAreaFarmPoints();
        // The references reach the clan's live maps, which persist from row to row, so both are
        // emptied before the row's records go in.
        own.clear();
        seen.clear();
        if (row.ownState >= 0) own[30] = pointRecord(30, row.ownState);
        if (row.areaOwner) seen[30] = pointRecord(30, row.areaState, row.areaFight, row.areaOwner);
        // The popup is opened before the rebuild, because the rebuild is what decides whether it
        // has gone stale.
        gui->showFarmPointsPopupCentred(1, WorldMap::kFarmPointsOfClanWar);
        ASSERT_TRUE(details->isOpen());

        map->buildClanMarkers();
        ASSERT_EQ(map->getClanMarkers().size(), 1u);
        // The marker is nested: its children are the point's widget and, if someone stands there,
        // an ally's man. The point's widget holds the background first, then the crystal and the
        // state icon when they apply.
        const auto outer = childrenOf(map->getClanMarkers().front().get());
        ASSERT_EQ(outer.size(), 1u);  // no ally there
        const auto inner = childrenOf(outer.front().get());
        ASSERT_FALSE(inner.empty());
        EXPECT_FALSE(inner.front()->isLayoutIgnored());
        EXPECT_EQ(pictureOf(inner.front().get(), {MAP_PICTURE("back_green"), MAP_PICTURE("back_red"),
                                                  MAP_PICTURE("back_grey")}),
                  row.back);
        std::string crystal;
        std::shared_ptr<GUIWidget> state;
        for (const auto& child : inner) {
            // The state part is found by its event id and the background by being first, so
            // whatever remains is read as the crystal, and the test does not depend on the order
            // of the last two.
            if (child->getEventId() == GUIMap::kClanWarPointClickId) state = child;
            else if (child != inner.front())
                crystal = pictureOf(child.get(), {MAP_PICTURE("crystal_blue"), MAP_PICTURE("crystal_violet"),
                                                  MAP_PICTURE("crystal_red")});
        }
        EXPECT_EQ(crystal, row.crystal);
        if (*row.icon) {
            ASSERT_TRUE(state);
            const auto icon = childrenOf(state.get());
            ASSERT_EQ(icon.size(), 1u);
            EXPECT_EQ(pictureOf(icon.front().get(), {MAP_PICTURE("small_bang_orange"), MAP_PICTURE("small_time_cyan")}),
                      row.icon);
            // The state icon carries the area in its tag and the point ids in its parameters,
            // which is what a click or a tooltip has to go on.
            EXPECT_EQ(state->getTag(), 1);
            EXPECT_EQ(altPointIds(*state), (std::vector<int>{30}));
        } else {
            EXPECT_FALSE(state);
        }
        EXPECT_EQ(details->isOpen(), !row.stale);
        // Closes the popup where the rebuild left it open, so the next row starts from the same
        // state.
        details->close();
    }
    // A stale point closes only the popup of its own area.
    user().m_clan.getClanFarmPoints().clear();
    user().m_clan.getClanAreaFarmPoints().clear();
    // With both maps empty, point 30 in area 1 is as stale as in the "no record" row. The popup
    // shows area 2, though, so the rebuild must leave it open.
    gui->showFarmPointsPopupCentred(2, WorldMap::kFarmPointsOfClanWar);
    map->buildClanMarkers();
    EXPECT_TRUE(details->isOpen());
    details->close();
}

// One member stands where the clan-war point is and the other in an area without one, which gives
// the two forms a man takes during a war: nested in the point's marker, or a marker of his own.
TEST_F(MapFarmMarkersTest, DuringAWarAlliesStandInsideThePointsMarkerAndNoManHasATooltip) {
    AmfLongMap<Farm> farms;
    farms[1] = Farm(object({{"id", 1}, {"code", 1}}));
    store(&World::setFarms, std::move(farms));
    AmfLongMap<FarmPoint> points;
    points[30] = point(30, 1, 1);
    store(&World::setFarmPoints, std::move(points));
    startWar();
    user().m_clan.addMember(member("a", true, 1));
    user().m_clan.addMember(member("b", true, 2));
    openMap();
    ASSERT_TRUE(map->getClanWarsPage());
    map->buildClanMarkers();
    ASSERT_EQ(map->getClanMarkers().size(), 2u);
    const auto outer = childrenOf(map->getClanMarkers().front().get());
    // The point's widget comes first and the man second. He keeps his own event id and area tag,
    // so a click on him is still told apart from one on the point.
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[1]->getEventId(), GUIMap::kAllyClickId);
    EXPECT_EQ(outer[1]->getTag(), 1);
    EXPECT_EQ(pictureOf(outer[1].get(), {MAP_PICTURE("man_green")}), MAP_PICTURE("man_green"));
    EXPECT_EQ(altText(*outer[1]), "");
    const auto& lone = map->getClanMarkers().back();
    EXPECT_EQ(lone->getTag(), 2);
    EXPECT_EQ(lone->getEventId(), GUIMap::kAllyClickId);
    EXPECT_EQ(altText(*lone), "");

    // Outside the war: one man per area, each with the tooltip.
    user().m_clan.getInWar().setId(0);
    Model::getInstance()->post(BusEvent::kClanWarFinished, {});
    Model::getInstance()->flush();
    ASSERT_FALSE(map->getClanWarsPage());
    // Area 1 now has a plain man again, as the point's marker goes with the war.
    EXPECT_EQ(tags(map->getClanMarkers()), (std::vector<int>{1, 2}));
    for (const auto& man : map->getClanMarkers()) EXPECT_EQ(altText(*man), "Показать союзников");
}

TEST_F(MapFarmMarkersTest, TheAncientCapitalBattlegroundLeavesTheClanLayerEmptyWithItsBoxShown) {
    AmfLongMap<BgPhase> phases;
    // The battleground is recognised through its phase: slot 3 of phase 3 names the panel, and the
    // player's battleground below refers to that phase by id.
    phases[3].m_fields[3] = std::string("ancientCapitalPanel");
    store(&World::setBgPhases, std::move(phases));
    user().m_clan.setId(5);
    user().m_clan.addMember(member("a", true, 1));
    openMap();
    // A marker must exist first, or the empty layer further down would prove nothing about the
    // battleground.
    ASSERT_EQ(map->getClanMarkers().size(), 1u);
    user().m_battleground = BgVO(object({{"phaseId", 3}, {"tplId", 4}, {"team", 1}}));
    // Confirms that the phase record and the battleground match before the map is rebuilt on that
    // basis.
    ASSERT_TRUE(world->getUserVO()->isInAncientCapitalBattleground());
    map->buildClanMarkers();
    EXPECT_TRUE(map->getClanMarkers().empty());
    EXPECT_TRUE(map->getClanCheck()->isVisible());
    // Puts the player's battleground back to its default, so that the state does not outlast the
    // test.
    user().m_battleground = BgVO();
}

// Each row is checked twice: through the player's reputation shortfall for the point, and through
// the opacity of the marker built from it. A shortfall of 0 must give 255 and anything above it
// 150.
TEST_F(MapFarmMarkersTest, AFarmWithBotsTakesTheLowestQualityOfTheAreasHuntableBots) {
    AmfLongMap<Prof> profs;
    profs[2].m_fields.setInt(5, 6);
    store(&World::setProfs, std::move(profs));
    AmfLongMap<Reputation> reputations;
    reputations[6].m_fields.setInt(0, 6);
    reputations[6].m_fields[2] = std::string("rep6");
    store(&World::setReputations, std::move(reputations));
    core::Amf ranks(core::AmfKind::Array);
    // The values do not rise with the quality, so a wrong choice of quality shows up in the
    // result. At a reputation of 50, quality 1 is reached, while quality 2 lacks 50 and quality 3
    // lacks 450.
    const int attrValues[] = {80, 10, 100, 500};  // by quality 0 to 3
    for (int q = 0; q < 4; ++q)
        ranks[std::to_string(q + 1)] =
            object({{"id", q + 1}, {"attrValue", attrValues[q]}, {"quality", q}, {"reputationId", 6}});
    store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
    AmfLongMap<FarmPointType> types;
    // The point type asks for quality 3, whose 500 gives the shortfall of 450 when the farm has no
    // bots.
    types[5].m_fields.setInt(3, 3);
    store(&World::setFarmPointTypes, std::move(types));
    AmfLongMap<AreaBot> areaBots;
    int next = 1;
    // Bots 100 to 103 live in the area of the tested point and 199 elsewhere, so a row can use 199
    // as the bot that has to be ignored.
    for (int tpl : {100, 101, 102, 103}) areaBots[next++] = AreaBot(object({{"areaId", 1}, {"botTplId", tpl}}));
    areaBots[next++] = AreaBot(object({{"areaId", 2}, {"botTplId", 199}}));
    store(&World::setAreaBots, std::move(areaBots));
    AmfLongMap<FarmPoint> points;
    points[1] = point(1, 1, 10, 5);
    store(&World::setFarmPoints, std::move(points));
    user().m_attrs["rep6"] = 50;
    user().m_activeFarmProf = 2;
    openMap();

    struct Bot {
        int tpl, quality, farm, type;
        bool noHunter;
    };
    struct Row {
        const char* name;
        bool farmBots;
        std::vector<Bot> bots;
        int shortfall;
    };
    const Row rows[] = {
        {"without farmBots: the point type's quality", false, {{101, 1, 10, 5, false}}, 450},
        {"the lowest huntable bot", true, {{100, 2, 10, 5, false}, {101, 1, 10, 5, false}}, 0},
        {"a bot that hunts nothing is left out", true, {{100, 2, 10, 5, false}, {101, 1, 10, 5, true}}, 50},
        {"bots of another area, farm or point type are left out", true,
         {{100, 2, 10, 5, false}, {199, 1, 10, 5, false}, {102, 1, 11, 5, false}, {103, 1, 10, 6, false}}, 50},
        {"no matching bot: quality 0, open", true, {{199, 1, 10, 5, false}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AmfLongMap<Farm> farms;
        farms[10] = Farm(object({{"id", 10}, {"profId", 2}, {"code", 10}, {"mapIcon", "test/farm_icon.png"},
                                 {"farmBots", row.farmBots}}));
        // The farm and its bots are replaced for each row, while the point, its type and the ranks
        // stay, so the rows differ in nothing else.
        store(&World::setFarms, std::move(farms));
        AmfLongMap<FarmBot> bots;
        int id = 1;
        for (const Bot& bot : row.bots) {
            bots[id] = FarmBot(object({{"id", id},
                                       {"farmId", bot.farm},
                                       {"botTplId", bot.tpl},
                                       {"quality", bot.quality},
                                       {"farmPointTypeId", bot.type},
                                       {"noHunter", bot.noHunter}}));
            ++id;
        }
        store(&World::setFarmBots, std::move(bots));
        EXPECT_EQ(world->getUserVO()->getFarmPointReputationShortfall(world->getFarmPoint(1)), row.shortfall);
        map->buildProfessionMarkers();
        ASSERT_EQ(map->getProfessionMarkers().size(), 1u);
        EXPECT_EQ(static_cast<int>(map->getProfessionMarkers().front()->getOpacity()), row.shortfall < 1 ? 255 : 150);
    }
}

TEST_F(MapFarmMarkersTest, SidianSwordsMarksAndClocksFollowTheClansRecordsAndTheirFilters) {
    AmfLongMap<Farm> farms;
    farms[3].m_fields.setInt(0, 3);
    farms[3].m_fields.setInt(7, 3);
    store(&World::setFarms, std::move(farms));
    AmfLongMap<FarmPoint> points;
    points[20] = point(20, 5, 3);
    points[21] = point(21, 5, 3);
    store(&World::setFarmPoints, std::move(points));
    user().m_clan.setId(5);
    // These are references to the clan's live maps, so changes made through them are seen by the
    // next buildSidianMarkers() call.
    auto& own = user().m_clan.getClanFarmPoints();
    auto& seen = user().m_clan.getClanAreaFarmPoints();
    openMap();
    map->showMap(3);
    // Lists the pictures inside the first deposit marker in child order. A child matching no
    // candidate adds an empty entry, so an unexpected extra widget makes the comparison fail.
    const auto innerPictures = [&] {
        std::vector<std::string> out;
        for (const auto& child : childrenOf(map->getSidianMarkers().front().get()))
            out.push_back(pictureOf(child.get(), {MAP_PICTURE("sidian_green"), MAP_PICTURE("sidian_red"),
                                                  MAP_PICTURE("sidian_gray"), MAP_PICTURE("exclm"),
                                                  MAP_PICTURE("small_time_cyan")}));
        return out;
    };
    // Gathers the swords over all frames of a layer. Red swords are expected in the clan's layer
    // and white ones in the other.
    const auto swords = [&](const GUIMap::Layer& layer) {
        std::vector<std::string> out;
        for (const auto& frame : layer)
            for (const auto& child : childrenOf(frame.get()))
                out.push_back(pictureOf(child.get(), {MAP_PICTURE("swords_red"), MAP_PICTURE("swords_white")}));
        return out;
    };
    using Pictures = std::vector<std::string>;

    // A fight without teams: white swords, the deposit stays grey.
    own[20] = pointRecord(20, 0, "f1");
    map->buildSidianMarkers();
    EXPECT_EQ(innerPictures(), (Pictures{MAP_PICTURE("sidian_gray")}));
    EXPECT_TRUE(map->getClanGeyserMarkers().empty());
    EXPECT_EQ(swords(map->getOtherGeyserMarkers()), (Pictures{MAP_PICTURE("swords_white")}));

    // A defended fight: green deposit and red swords.
    own[20]->setTeamDefender(1);
    map->buildSidianMarkers();
    EXPECT_EQ(innerPictures(), (Pictures{MAP_PICTURE("sidian_green")}));
    EXPECT_EQ(swords(map->getClanGeyserMarkers()), (Pictures{MAP_PICTURE("swords_red")}));
    EXPECT_TRUE(map->getOtherGeyserMarkers().empty());

    // A ready point without a fight: the mark; an area record's growth makes no clock, the clan's
    // own growing record does.
    own.clear();
    own[20] = pointRecord(20, 2);
    // Point 21 is known as growing from the area record alone at first. The clock appears once the
    // clan's own record says the same, and it comes after the ready mark.
    seen[21] = pointRecord(21, 1);
    map->buildSidianMarkers();
    EXPECT_EQ(innerPictures(), (Pictures{MAP_PICTURE("sidian_gray"), MAP_PICTURE("exclm")}));
    own[21] = pointRecord(21, 1);
    map->buildSidianMarkers();
    EXPECT_EQ(innerPictures(),
              (Pictures{MAP_PICTURE("sidian_gray"), MAP_PICTURE("exclm"), MAP_PICTURE("small_time_cyan")}));

    // Own records with nothing to do: the area records' fights count.
    own.clear();
    // The clan's own record is merely growing, with no fight and nothing ready, so the fight in
    // the area record sets the colour. The clan is the pretender there, hence red, and the clock
    // still comes from the own record.
    own[21] = pointRecord(21, 1);
    seen.clear();
    seen[20] = pointRecord(20, 0, "f2");
    seen[20]->setTeamPretender(2);
    map->buildSidianMarkers();
    EXPECT_EQ(innerPictures(), (Pictures{MAP_PICTURE("sidian_red"), MAP_PICTURE("small_time_cyan")}));
    EXPECT_EQ(swords(map->getClanGeyserMarkers()), (Pictures{MAP_PICTURE("swords_red")}));

    // "Добыча сидиана" off, both geyser boxes on: only the swords show, in a shown frame.
    map->setFilterChecked("naviFarm", false);
    map->setFilterChecked("naviClanFarm", true);
    map->setFilterChecked("naviPretenderFarm", true);
    // Setting a filter is followed by a full rebuild before the layers are read again.
    map->rebuildMarkers();
    ASSERT_EQ(map->getSidianFrames().size(), 1u);
    EXPECT_TRUE(map->getSidianFrames().front()->isVisible());
    // The deposit's marker is still built but hidden, while the frame around it stays visible.
    // Hiding the frame instead would take the swords away with it.
    EXPECT_FALSE(map->getSidianMarkers().front()->isVisible());
    ASSERT_EQ(map->getClanGeyserMarkers().size(), 1u);
    EXPECT_TRUE(map->getClanGeyserMarkers().front()->isVisible());
}

}  // namespace
}  // namespace qm::test
