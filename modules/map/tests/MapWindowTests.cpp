// The world map window: its tabs, its pictures and their cover scale, its bus events (the area
// change, the clan war's start and end), its markers from a dump of the lists, and its input and
// positions (centring, the current and destination points, the event flags, the clicks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/ChatUsersProvider.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/map/InstanceTooltips.h"
#include "modules/map/MapPages.h"
#include "modules/map/tests/MapTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "user/GoalVO.h"
#include "user/TaskVO.h"

namespace qm::test {

// Runs the map window made by the fixture's main screen against small tables. A case stores maps,
// areas and what else it needs, usually caches the pictures, opens the map and reads back its
// tabs, marker lists, marks and popups. Tables go in before the map is opened or a rebuild is
// asked for, since the markers are built from them at that moment. Widget events are handed
// straight to the window, while bus events need a flush before their effect is read. The closing
// cases repeat opening, closing or rebuilding and compare counts with those of the first round.
std::vector<int> MapTest::tabTags(const GUIMap& map) {
    std::vector<int> out;
    for (const auto& tab : map.getTabPanel()->getTabs()) out.push_back(tab->getTag());
    return out;
}

namespace {

using Gui::Units::S;

// Passes on the event id the sender already carries, so a marker given the wrong id by the window
// would fail the case that clicks it.
void click(GUIMap& map, GUIWidget* sender) {
    map.onWidgetEvent(sender, sender->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
}

// For titles and teleport spots the tag is the area's id. Gives null when the area has no marker;
// the callers here use the result at once, so ask for areas known to be shown.
std::shared_ptr<GUIWidget> byTag(const GUIMap::Layer& layer, int tag) {
    for (const auto& marker : layer)
        if (marker->getTag() == tag) return marker;
    return nullptr;
}

// ---- tabs and maps ------------------------------------------------------------------------------

TEST_F(MapTest, TheTabsOfferThePublicMapsByOrderAndTheCatacombsOnlyToWhoMayEnterThem) {
    // One row of the table: the player's state, the maps on offer, the tab tags expected from
    // first to last, and the id of the map expected to be shown.
    struct Case {
        const char* name;
        int level;
        int areaInstanceTpl;
        bool partyInstance;
        std::vector<Map> maps;
        std::vector<int> tabs;
        int shown;
    };
    // In the first row the order numbers are 0 for map 4, 1 for map 2, 2 for map 1 and 3 for map
    // 3, which gives 4, 2, 1, 3; map 5 is not public and drops out. Map 4 is a catacomb and needs
    // level 3 from the fixture's settings, so level 5 gets its tab and level 2 does not.
    const std::vector<Case> cases = {
        {"a public player map: every public map by order, catacombs from the level",
         5, 0, false,
         {mapRecord(1, 2, true), mapRecord(2, 1, true), mapRecord(3, 3, true), mapRecord(4, 0, false, false, true),
          mapRecord(5, 4, false)},
         {4, 2, 1, 3}, 1},
        {"below the catacombs' level", 2, 0, false,
         {mapRecord(1, 2, true), mapRecord(2, 1, true), mapRecord(4, 0, false, false, true)}, {2, 1}, 1},
        {"in an instance area", 5, 9, false,
         {mapRecord(1, 2, true), mapRecord(2, 1, true), mapRecord(4, 0, false, false, true)}, {2, 1}, 1},
        {"in a party in an instance", 5, 0, true,
         {mapRecord(1, 2, true), mapRecord(2, 1, true), mapRecord(4, 0, false, false, true)}, {2, 1}, 1},
        {"a single map stands alone", 5, 0, false, {mapRecord(1, 2, true, true), mapRecord(2, 1, true)}, {1}, 1},
        {"neither public nor single: no tab, still shown", 5, 0, false,
         {mapRecord(1, 2, false), mapRecord(2, 1, true)}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeMaps(c.maps);
        AmfLongMap<Area> areas;
        // The player stands in area 1, so this record decides both the map shown and whether the
        // player counts as being in an instance.
        areas[1] = Area(object({{"id", 1}, {"mapId", 1}, {"instanceTplId", c.areaInstanceTpl}}));
        store(&World::setAreas, std::move(areas));
        user().m_level = c.level;
        user().m_party.setInstance(c.partyInstance);
        map->open();
        EXPECT_EQ(tabTags(*map), c.tabs);
        ASSERT_TRUE(map->getShownMap());
        EXPECT_EQ(map->getShownMap()->getInt(0), c.shown);
        EXPECT_TRUE(map->isOpen());
        // Closed so that the next row's open reads the new tables and player state.
        map->close();
    }
}

TEST_F(MapTest, ATabShowsItsMapAndAnUnknownTabLeavesThePreviousOne) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}});
    openMap();
    // The second number of the event point is the tag of the chosen tab, here map 2.
    map->onWidgetEvent(map->getTabPanel().get(), 0, GUITabPanel::kUiTabSelected, UiEventPoint{0, 2, 0.f});
    ASSERT_TRUE(map->getShownMap());
    EXPECT_EQ(map->getShownMap()->getInt(0), 2);
    // The player's area lies on map 1, so looking at map 2 is not looking at the player's map.
    EXPECT_FALSE(map->isPlayerMapShown());
    EXPECT_EQ(map->getTitleLabel()->getText(), "Карта 2");
    map->onWidgetEvent(map->getTabPanel().get(), 0, GUITabPanel::kUiTabSelected, UiEventPoint{0, 99, 0.f});
    EXPECT_EQ(map->getShownMap()->getInt(0), 2);
}

TEST_F(MapTest, WithoutThePlayersMapTheWindowStaysEmpty) {
    storeMaps({mapRecord(1, 1, true)});
    storeAreas({{1, 8, 100, 80}});  // a map that does not exist
    // Starts listening before the open, and the flush delivers what was posted; without that flush
    // a count of zero would prove nothing.
    BusRecorder opened{BusEvent::kWindowOpened};
    map->open();
    Model::getInstance()->flush();
    EXPECT_FALSE(map->getShownMap());
    EXPECT_TRUE(tabTags(*map).empty());
    EXPECT_EQ(opened.count(BusEvent::kWindowOpened), 0u);
}

TEST_F(MapTest, TheMarkersWaitForBothPicturesAndAnEmptyPictureCountsAsPresent) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}});
    // Not in the cache: both pictures are read.
    std::vector<std::string> reads;
    // Tab icons are read as well and are left out here, so that the list holds the two map
    // pictures in the order they are asked for, back before front.
    qm::test::recordPictureReads([&](const std::string& path) {
        if (path.find("_tab") == std::string::npos) reads.push_back(path);
    });
    openMap();
    EXPECT_EQ(reads, (std::vector<std::string>{"test/map1_bg.png", "test/map1_fg.png"}));
    EXPECT_TRUE(map->getLoadingGear()->isOpen());
    EXPECT_TRUE(map->getAreaLabels().empty());
    // The front arrives first: still loading.
    map->onEvent(GUISprite::kImageChangedEvent, map->getMapFront().get(), {{"success", true}});
    EXPECT_TRUE(map->getAreaLabels().empty());
    EXPECT_FALSE(map->getMapFront()->isVisible());
    map->onEvent(GUISprite::kImageChangedEvent, map->getMapBack().get(), {{"success", true}});
    // The second arrival completes the pair. Only now are the titles built, the pictures and
    // filter boxes shown and the loading gear closed.
    EXPECT_EQ(tags(map->getAreaLabels()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(map->getMapBack()->isVisible());
    EXPECT_TRUE(map->getMapFront()->isVisible());
    EXPECT_FALSE(map->getLoadingGear()->isOpen());
    EXPECT_TRUE(map->getFilterBoxes()[0]->isVisible());  // available
    EXPECT_TRUE(map->getFilterBoxes()[2]->isVisible());  // instances
    // Takes the recorder out before the local list it refers to goes away, and before the map is
    // opened again.
    qm::test::recordPictureReads(nullptr);

    // A map without pictures is ready at once.
    map->close();
    // The last argument leaves both picture paths empty. No arrival is played after this, so the
    // markers must be there when open returns.
    storeMaps({mapRecord(1, 1, true, false, false, false)});
    map->open();
    EXPECT_TRUE(map->isBackLoaded());
    EXPECT_EQ(tags(map->getAreaLabels()), (std::vector<int>{1, 2}));
}

// ---- bus events ---------------------------------------------------------------------------------

TEST_F(MapTest, MovingToAnotherAreaClosesTheMapAndItsPopups) {
    storeMaps({mapRecord(1, 1, true)});
    storeAreas({{1, 1, 100, 80}});
    cacheMapPictures(1, 400, 250);
    openMap();
    ASSERT_TRUE(map->isOpen());
    // Created after the map is open, so events posted while opening are not counted among the
    // closes.
    BusRecorder closes{BusEvent::kClosePopups, BusEvent::kCloseModule};
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", 2}});
    Model::getInstance()->flush();
    EXPECT_FALSE(map->isOpen());
    ASSERT_EQ(closes.count(BusEvent::kClosePopups), 1u);
    // The cast needs the exact type the window posted, a std::list of popup types; another
    // container would throw. The comparison below fixes the order of the four kinds too.
    const auto types = boost::any_cast<std::list<Gui::PopupType>>(closes.of(BusEvent::kClosePopups)[0].at("types"));
    EXPECT_EQ(types, (std::list<Gui::PopupType>{Gui::kPopupMapA, Gui::kPopupMapB, Gui::kPopupMapC, Gui::kPopupMapD}));
    // Closing empties the marker lists, so a closed map keeps no titles of the old area.
    EXPECT_TRUE(map->getAreaLabels().empty());
}

// Two rounds, because the war treats the boxes differently by map: on the main map it switches
// them over, on the sea map the player's choice stays. The settings are written the same way in
// both.
TEST_F(MapTest, AClanWarTakesOverTheFiltersAndItsEndRestoresTheClanBox) {
    storeMaps({mapRecord(1, 1, true), mapRecord(3, 2, true)});
    storeAreas({{1, 1, 100, 80}});
    // Makes map 3 the sea map, which the second round switches to.
    storeSettings(3, 0);
    cacheMapPictures(1, 400, 250);
    cacheMapPictures(3, 400, 250);
    user().m_clan.setId(5);
    for (bool sea : {false, true}) {
        SCOPED_TRACE(sea ? "the sea map" : "the main map");
        openMap();
        if (sea) map->showMap(3);
        const auto boxes = map->getFilterBoxes();
        // Professions and chests go on and the clan box goes off, the opposite of what the war
        // sets, so each change made by the event can be seen.
        boxes[1]->setChecked(true);  // professions
        boxes[3]->setChecked(true);  // chests
        map->getClanCheck()->setChecked(false);
        // The war is set in the clan's data first, since the event carries no parameters and the
        // window has to read the opponent from there.
        user().m_clan.getInWar().setId(6);
        user().m_clan.getInWar().setWarOpponent(true);
        BusRecorder filters{BusEvent::kMapFiltersChanged};
        // Forgets the commands sent so far, so that the count below covers the start of the war
        // alone.
        sent.clear();
        Model::getInstance()->post(BusEvent::kClanWarStarted, {});
        Model::getInstance()->flush();
        ASSERT_TRUE(map->getClanWarsPage());
        EXPECT_EQ(map->getCurrentPage(), GUIMap::kPageClanWars);
        EXPECT_EQ(map->getClanCheck()->getEventId(), GUIMap::kClanBoxId);
        // The boxes are fetched anew for the state during the war. On the main map box 7 is
        // checked while 1 and 3 are cleared; on the sea map it is the other way round.
        const auto during = map->getFilterBoxes();
        EXPECT_EQ(during[7]->isChecked(), !sea);
        EXPECT_EQ(during[1]->isChecked(), sea);
        EXPECT_EQ(during[3]->isChecked(), sea);
        // The seven keys without "_", whatever map is shown; sent once.
        EXPECT_TRUE(world->getUserVO()->getMapSetting("clan"));
        for (const char* key : {"proffs", "instance", "chests", "naviFarm", "naviClanFarm", "naviPretenderFarm"}) {
            // Looks for the key as well as its value: a value of false alone would not tell a
            // stored "off" from a key that was not written.
            EXPECT_TRUE(user().m_mapSettings.count(key)) << key;
            EXPECT_FALSE(world->getUserVO()->getMapSetting(key)) << key;
        }
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "storeCustomData"), 1);
        EXPECT_GE(filters.count(BusEvent::kMapFiltersChanged), 1u);

        // Opponent 0 means no war. It has to be in the data before the event, as the start was.
        user().m_clan.getInWar().setId(0);
        Model::getInstance()->post(BusEvent::kClanWarFinished, {});
        Model::getInstance()->flush();
        EXPECT_FALSE(map->getClanWarsPage());
        EXPECT_EQ(map->getCurrentPage(), GUIMap::kPageEvents);
        EXPECT_FALSE(map->getClanCheck()->isChecked());  // as it was when the war started
        EXPECT_EQ(map->getPages().count(GUIMap::kPageClanWars), 0u);
        map->close();
        // Leaves no stored keys to the second round, where they would make the check for written
        // keys pass by themselves.
        user().m_mapSettings.clear();
    }
}

// ---- markers ------------------------------------------------------------------------------------

TEST_F(MapTest, ASmallPictureIsEnlargedToCoverTheViewport) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}});
    cacheMapPictures(1, 400, 250);
    cacheMapPictures(2, 900, 600);
    // A first open at the viewport's own size, just to learn how large the back picture is drawn;
    // the sizes below are multiples of that.
    map->open();
    // Without an image the width becomes 0 and the assertion after it stops the case before it
    // compares sizes that mean nothing.
    const int w = map->getMapBack()->getImageWidth() > 0 ? map->getMapBack()->getWidth() : 0;
    const int h = map->getMapBack()->getHeight();
    ASSERT_GT(w, 0);
    // Twice the picture in both directions needs a factor of 2. The layer's size may differ by one
    // because of rounding.
    openMap(2 * w, 2 * h);
    EXPECT_FLOAT_EQ(map->getMapScale(), 2.f);
    EXPECT_NEAR(map->getMapLayer()->getWidth(), 2 * w, 1);
    EXPECT_NEAR(map->getMapLayer()->getHeight(), 2 * h, 1);
    // Only one direction short: the larger factor wins.
    openMap(2 * w, h);
    EXPECT_FLOAT_EQ(map->getMapScale(), 2.f);
    // A larger picture keeps its scale.
    map->showMap(2);
    EXPECT_FLOAT_EQ(map->getMapScale(), 1.f);
}

TEST_F(MapTest, TitlesSkullsAndChestsStandOnlyAtAreasWithAWholePoint) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    // Each area tests one rule: 2 has map id 0, 3 has an x of 0, 4 belongs to another map, and the
    // two long ids are those whose titles are moved aside.
    storeAreas({{1, 1, 100, 80}, {2, 0, 200, 120}, {3, 1, 0, 50}, {4, 2, 50, 50}, {66116, 1, 300, 100},
                {63259, 1, 400, 100}, {9, 1, 350, 200}});
    // Makes area 9 the clan hall, where the clan's houses count in place of the player's.
    storeSettings(5, 9);
    cacheMapPictures(1, 1600, 1000);
    AmfLongMap<InstanceTpl> instances;
    // Templates 12 and 11 share the entrance in area 2 and come in descending order to show the
    // sorting; 13 leads to an area without a whole point and 14 to one that is not in the table.
    for (const auto& [id, area] : std::vector<std::pair<int, int>>{{12, 2}, {11, 2}, {13, 3}, {14, 77}})
        instances[id] = InstanceTpl(object({{"id", id}, {"enterLocationMap", area}}));
    store(&World::setInstanceTpls, std::move(instances));
    AmfLongMap<House> houses;
    // The columns are house id, area id and chest name. The chest name is what an item's place is
    // matched against.
    const std::vector<std::tuple<int, int, const char*>> houseRows = {
        {1, 1, "room1"}, {2, 1, "room2"}, {3, 2, "room3"}, {4, 3, "room4"}, {5, 9, "hall1"}, {6, 9, "hall2"}};
    for (const auto& [id, area, chest] : houseRows)
        houses[id] = House(object({{"id", id}, {"areaId", area}, {"chest", chest}}));
    store(&World::setHouses, std::move(houses));
    // The player rents house 1 and keeps an item in house 2's chest; house 3 is neither rented,
    // bought nor filled; house 4 stands at an area without a whole point. In the clan hall the
    // clan's houses and items count: the clan bought house 5, the player's own house 6 does not.
    AmfLongMap<UserHouse> own;
    own[1] = UserHouse(object({{"rent", 5000.0}}));
    own[3] = UserHouse(object({{"rent", 0.0}, {"bought", 0.0}}));
    own[4] = UserHouse(object({{"bought", 1.0}}));
    own[6] = UserHouse(object({{"bought", 1.0}}));
    world->getUserVO()->setHouses(own);
    // The place is the chest name of house 2, a house the player neither rents nor has bought, so
    // the item alone earns it an icon.
    user().m_bag.addItem(ItemData(object({{"id", "a"}, {"itemTplId", 1}, {"place", "room2"}})));
    user().m_clan.setId(5);
    AmfLongMap<UserHouse> clanHouses;
    clanHouses[5] = UserHouse(object({{"bought", 1.0}}));
    user().m_clan.setHouses(clanHouses);

    openMap();
    // Area 2 ("mapId" 0) lies on the main map; 3 has no whole point; 4 is on map 2.
    EXPECT_EQ(tags(map->getAreaLabels()), (std::vector<int>{1, 2, 9, 63259, 66116}));
    EXPECT_EQ(tags(map->getTeleportMarkers()), (std::vector<int>{1, 2, 9, 63259, 66116}));
    // One skull per entrance, ids ascending; hidden until the instances box is checked.
    ASSERT_EQ(map->getInstanceMarkers().size(), 1u);
    // The infos are keyed by the entrance's area: area 2 leads to instances 11 and 12, while areas
    // 3 and 77 get no skull.
    EXPECT_EQ(map->getInstanceInfos().at(2), (std::vector<int>{11, 12}));
    const auto& skull = map->getInstanceMarkers().front();
    EXPECT_EQ(skull->getTag(), 2);
    EXPECT_EQ(skull->getEventId(), GUIMap::kInstanceClickId);
    EXPECT_FALSE(skull->isVisible());
    // The skull carries its instance ids and a type in its parameters, which are read here with
    // the exact types they were stored as.
    const core::Amf ids = boost::any_cast<core::Amf>(skull->getAltParams().at("instIds"));
    EXPECT_EQ(ids.elements().size(), 2u);
    EXPECT_EQ(boost::any_cast<std::string>(skull->getAltParams().at("type")), "inst");
    // Chests: one frame for area 1 with houses 1 and 2, one for the hall with the clan's house.
    ASSERT_EQ(map->getChestMarkers().size(), 2u);
    std::vector<std::vector<int>> chestTags;
    // A chest marker is a frame with one icon per house. The icons hold the click id and the
    // house's id as their tag, so a click names a house and not an area.
    for (const auto& frame : map->getChestMarkers()) {
        std::vector<int> icons;
        for (const auto& icon : static_cast<GUIFrame*>(frame.get())->getChildren()) {
            icons.push_back(icon->getTag());
            EXPECT_EQ(icon->getEventId(), GUIMap::kChestClickId);
        }
        chestTags.push_back(icons);
    }
    // House 3 has a record, but with no rent and no purchase; house 4 stands in area 3, which has
    // no whole point; house 6 is the player's own in the clan's hall. That leaves 1 and 2 together
    // and 5 alone.
    EXPECT_EQ(chestTags, (std::vector<std::vector<int>>{{1, 2}, {5}}));
    // Without a clan the hall shows no chest.
    user().m_clan.setId(0);
    // Called directly, without opening the map again. The list is built afresh rather than added
    // to, so one frame, that of area 1, remains.
    map->buildChestMarkers();
    EXPECT_EQ(map->getChestMarkers().size(), 1u);

    // The nudged titles stand 22 scaled left and right of their points.
    const auto label = [&](int id) { return byTag(map->getAreaLabels(), id); };
    const auto marker = [&](int id) { return byTag(map->getTeleportMarkers(), id); };
    // The title moves while the teleport spot stays on the area's point, so the spot serves as the
    // reference. Area 1 below shows that an ordinary title is not moved.
    EXPECT_EQ(label(66116)->getX(), marker(66116)->getX() - S(22.f));
    EXPECT_EQ(label(63259)->getX(), marker(63259)->getX() + S(22.f));
    EXPECT_EQ(label(1)->getX(), marker(1)->getX());
    // Printed only when a check after it fails, to show where the titles stood.
    SCOPED_TRACE(dump("title", map->getAreaLabels()));
    EXPECT_TRUE(label(1)->isVisible());
    EXPECT_EQ(label(1)->getEventId(), GUIMap::kAreaClickId);
}

TEST_F(MapTest, ChatPicturesFollowTheirConditionTheirMapAndTheClanWar) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}});
    cacheMapPictures(1, 400, 250);
    cacheMapPictures(2, 400, 250);
    AmfMap<ChatPicture> pictures;
    // The columns are the code, the condition ("1" true, "0" false, empty for none) and the client
    // data, written with and without braces. A map id of -1 fits whichever map is shown. On map 1
    // in peace "every" and "own" remain: "other" names map 7, the condition of "never" fails, and
    // "plain" has no condition.
    const std::vector<std::tuple<const char*, const char*, const char*>> rows = {
        {"every", "1", "{mapId: -1, x: 10, y: 20}"}, {"own", "1", "{mapId: 1, x: 30, y: 0}"},
        {"other", "1", "{mapId: 7, x: 1, y: 1}"},    {"never", "0", "{mapId: 1}"},
        {"war", "", "clanWar: 1, mapId: -1"},        {"notWar", "", "clanWar: 2"},
        {"plain", "", "{x: 5}"}};
    for (const auto& [code, condition, data] : rows) {
        core::Amf record = object({{"code", code},
                                   {"urlMobile", std::string("test/pic_") + code + ".png"},
                                   {"clientData", data}});
        // An empty string leaves the condition out of the record altogether, which is a different
        // case from a condition that is false.
        if (*condition) record["userCondition"] = object({{"func", *condition == '1' ? "cond.ctrue" : "cond.cfalse"}});
        pictures[code] = ChatPicture(record);
    }
    store(&World::setChatPictures, std::move(pictures));
    const auto paths = [](const GUIMap::Layer& layer) {
        std::vector<std::string> out;
        for (const auto& p : layer) out.push_back(static_cast<GUILazySprite*>(p.get())->getPath());
        return out;
    };
    // The player has no clan yet, so this first look is the state in peace, and the list of clan
    // war markers must be empty.
    openMap();
    EXPECT_EQ(paths(map->getMapPictures()), (std::vector<std::string>{"test/pic_every.png", "test/pic_own.png"}));
    EXPECT_TRUE(map->getClanWarMarkers().empty());
    // Placed from the layer's top-left corner, two pixels a unit at the map's scale.
    const auto& every = map->getMapPictures().front();
    EXPECT_EQ(every->getX(), S(10 * 2 * map->getMapScale()));
    // The data counts y downwards from the top while the layer counts it upwards, hence the
    // subtraction from the layer's height.
    EXPECT_EQ(every->getY(), map->getMapLayer()->getHeight() - S(20 * 2 * map->getMapScale()));
    // On map 2 the picture bound to map 1 goes and the one for any map stays.
    map->showMap(2);
    EXPECT_EQ(paths(map->getMapPictures()), (std::vector<std::string>{"test/pic_every.png"}));
    // At war: the clan-war picture (a "clanWar" of 2 is none).
    user().m_clan.setId(5);
    user().m_clan.getInWar().setId(6);
    user().m_clan.getInWar().setWarOpponent(true);
    // Setting the war in the player's data changes no marker by itself; showing the map again
    // builds them with it. War pictures go into a list of their own.
    map->showMap(1);
    EXPECT_EQ(paths(map->getClanWarMarkers()), (std::vector<std::string>{"test/pic_war.png"}));
}

// ---- input and positions ------------------------------------------------------------------------

TEST_F(MapTest, CentringOnASmallMapPutsTheLayersFarEdgesOnTheViewports) {
    storeMaps({mapRecord(1, 1, true)});
    // The two areas lie near opposite corners, so centring that followed the area here would give
    // two different positions.
    storeAreas({{1, 1, 10, 10}, {2, 1, 190, 120}});
    cacheMapPictures(1, 400, 250);
    openMap();
    // A viewport larger than the layer in both directions.
    auto viewport = map->getViewport();
    // The viewport is larger by 300 and 200, so the layer cannot fill it and there is nothing to
    // scroll to.
    viewport->setSize(map->getMapLayer()->getWidth() + 300, map->getMapLayer()->getHeight() + 200);
    for (int area : {1, 2}) {
        map->centreOnArea(area);
        const auto layer = map->getMapLayer();
        // The layer's right and upper edges meet those of the viewport for both areas; the spare
        // 300 and 200 are left on the other two sides.
        EXPECT_EQ(layer->getX() + layer->getWidth(), viewport->getInnerWidth()) << area;
        EXPECT_EQ(layer->getY() + layer->getHeight(), viewport->getInnerHeight()) << area;
    }
}

TEST_F(MapTest, TheCurrentPointSitsBesideThePlayersPointAndTheDestinationFollowsTheRoute) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}, {3, 2, 50, 50}, {4, 2, 60, 60}});
    cacheMapPictures(1, 1600, 1000);
    AmfLongMap<AreaLink> links;
    // A single path, 1 to 2 to 3 to 4. The player is in area 1 and the goal in area 4, and the
    // path leaves map 1 after area 2.
    const std::vector<std::tuple<int, int, int>> linkRows = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}};
    for (const auto& [id, from, to] : linkRows)
        links[id] = AreaLink(object({{"id", id}, {"fromId", from}, {"toId", to}, {"agilAmount", 1}}));
    store(&World::setAreaLinks, std::move(links));
    AmfLongMap<TaskGoal> goals;
    // The goal names area 4 and marks it as one to highlight; the task made from it below gives
    // the map its destination.
    goals[1] = TaskGoal(object({{"id", 1}, {"areaId", 4}, {"hilights", "area"}}));
    store(&World::setTaskGoals, std::move(goals));
    GoalVO goal;
    goal.setTemplate(world->getTaskGoal(1));
    TaskVO task;
    task.setGoals({{1, goal}});
    // Stored before the map opens, so that the first placing of the marks already knows the task.
    user().m_tasks[1] = task;

    openMap();
    const auto current = map->getCurrentPoint();
    const auto marker = byTag(map->getTeleportMarkers(), 1);
    ASSERT_TRUE(current->isVisible());
    // The offsets are scaled units from the teleport spot of the player's area: 4 to the left and
    // 2 down. The destination below uses 2 and 2.
    EXPECT_EQ(current->getX(), marker->getX() - S(4.f));
    EXPECT_EQ(current->getY(), marker->getY() - S(2.f));
    // The target lies on map 2: the point marks the route's last area on this map.
    const auto destination = map->getDestinationPoint();
    ASSERT_TRUE(destination->isVisible());
    const auto second = byTag(map->getTeleportMarkers(), 2);
    EXPECT_EQ(destination->getX(), second->getX() - S(2.f));
    EXPECT_EQ(destination->getY(), second->getY() - S(2.f));
    // Without a route there is no point.
    store(&World::setAreaLinks, AmfLongMap<AreaLink>{});
    // Refreshing the marks is enough to take in the changed links, with no rebuild of the markers.
    // The player's own point needs no route and stays.
    map->refreshMarks();
    EXPECT_FALSE(destination->isVisible());
    EXPECT_TRUE(current->isVisible());
}

TEST_F(MapTest, AnEventRowShowsItsFlagsOnThisMapUntilItIsClickedAgain) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}, {3, 2, 50, 50}});
    cacheMapPictures(1, 1600, 1000);
    // Field 0 is the event's id, the same as its key. Event 4 gets three areas, two of them on map
    // 1, and event 5 gets none.
    user().m_calendar[4].setInt(0, 4);
    AmfLongMap<int> areas;
    areas[0] = 1;
    areas[1] = 2;
    areas[2] = 3;
    user().m_calendar[4][3] = areas;  // "areas"
    user().m_calendar[5].setInt(0, 5);
    openMap();
    ASSERT_EQ(map->getEventFrames().size(), 2u);
    auto first = std::dynamic_pointer_cast<GUIEventFrame>(map->getEventFrames().front());
    auto second = std::dynamic_pointer_cast<GUIEventFrame>(map->getEventFrames().back());
    EXPECT_EQ(first->getAreaIds(), (std::set<int>{1, 2, 3}));
    // Event 5 has no areas of its own, so it is given one that lies on map 2: it can then be
    // selected without having a flag to show.
    second->setAreaIds({3});
    click(*map, first.get());
    EXPECT_EQ(map->getSelectedEvent(), first);
    EXPECT_TRUE(first->isEventSelected());
    EXPECT_EQ(map->getEventFlags().size(), 2u);  // area 3 lies on another map
    // Choosing another row lets go of the first, and its two flags go with it. The second stays
    // selected although the map shows no flag for it.
    click(*map, second.get());
    EXPECT_FALSE(first->isEventSelected());
    EXPECT_TRUE(second->isEventSelected());
    EXPECT_TRUE(map->getEventFlags().empty());
    // The second click on the same row clears the selection, both in the window and on the row.
    click(*map, second.get());
    EXPECT_FALSE(map->getSelectedEvent());
    EXPECT_FALSE(second->isEventSelected());
    EXPECT_TRUE(map->getEventFlags().empty());
}

TEST_F(MapTest, ClicksTravelShowTheChestAndOpenTheListsAndTheInstances) {
    storeMaps({mapRecord(1, 1, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}});
    cacheMapPictures(1, 1600, 1000);
    AmfLongMap<InstanceTpl> instances;
    instances[8] = InstanceTpl(object({{"id", 8}, {"enterLocationMap", 2}}));
    store(&World::setInstanceTpls, std::move(instances));
    openMap();

    // The own area's title: nothing.
    click(*map, byTag(map->getAreaLabels(), 1).get());
    EXPECT_TRUE(openPopups().empty());
    // Another area's title: the teleport dialog over the map, bounded by the viewport.
    click(*map, byTag(map->getAreaLabels(), 2).get());
    auto popups = openPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getKind(), Gui::kPopupMapC);
    EXPECT_TRUE(dynamic_cast<GUITeleportDialog*>(popups[0]->getContent().get()));
    // Closes the dialog and delivers what that posted, so that the next count of open popups
    // starts from none.
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();

    // A chest icon posts its house.
    BusRecorder chests{BusEvent::kHouseChest};
    // A hand-made icon will do, since the window goes by the sender's event id and tag: the tag 6
    // comes back as the house id, though no house is stored.
    auto icon = GUISprite::create();
    icon->setTag(6);
    icon->setTarget(map.get(), GUIMap::kChestClickId);
    click(*map, icon.get());
    Model::getInstance()->flush();
    ASSERT_EQ(chests.count(BusEvent::kHouseChest), 1u);
    EXPECT_EQ(boost::any_cast<int>(chests.of(BusEvent::kHouseChest)[0].at("houseId")), 6);

    // An ally marker: the allies of the area, kind 5.
    auto ally = GUISprite::create();
    // The ally marker is made by hand as well, but it is put on the map's layer like a real one;
    // its tag is the area whose allies are asked for.
    map->getMapLayer()->addChild(ally);
    ally->setTag(2);
    ally->setTarget(map.get(), GUIMap::kAllyClickId);
    click(*map, ally.get());
    popups = openPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getKind(), Gui::kPopupMapB);
    auto* list = dynamic_cast<GUIChatUsersList*>(popups[0]->getContent().get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getKind(), 5);
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();

    // The skull: the instances of its entrance.
    const auto& skull = map->getInstanceMarkers().front();
    click(*map, skull.get());
    popups = openPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getKind(), Gui::kPopupMapA);
    auto* alt = dynamic_cast<GUIMiniInstAlt*>(popups[0]->getContent().get());
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getIds(), (std::list<int>{8}));
}

TEST_F(MapTest, TheH44YellowBoxStartsUncheckedWithTheH44Faces) {
    auto box = Gui::Default::createYellowCheckBoxH44("Клан");
    EXPECT_FALSE(box->isChecked());
    // Two reference tilesets made from the resources the box is expected to use; their border
    // heights are compared with those of the box's faces.
    const auto normal = Tileset::create(0, Gui::Default::getLightYellowShadowButtonTilesetH44Ref(), 8);
    const auto pressed = Tileset::create(0, Gui::Default::getGreenGreenPressedButtonTilesetH44Ref(), 8);
    ASSERT_TRUE(normal && pressed);
    // Decoration 0 is the face shown while unchecked and decoration 1 the checked one, so one is
    // visible and the other hidden.
    auto* face = dynamic_cast<Tileset*>(box->getDecoration(0).get());
    auto* checkedFace = dynamic_cast<Tileset*>(box->getDecoration(1).get());
    ASSERT_TRUE(face && checkedFace);
    EXPECT_EQ(face->getBordersHeight(), normal->getBordersHeight());
    EXPECT_EQ(checkedFace->getBordersHeight(), pressed->getBordersHeight());
    EXPECT_TRUE(face->isVisible());
    EXPECT_FALSE(checkedFace->isVisible());
    // The map's eight boxes are these, 520 wide (scaled), in the order of the fields.
    const auto boxes = map->getFilterBoxes();
    ASSERT_EQ(boxes.size(), 8u);
    // Position and event id belong together: other cases reach the boxes by index, such as 1 for
    // professions and 3 for chests, so a new order of the boxes would silently change what they
    // test.
    const std::vector<int> ids = {-74, -138, -185, -214, -208, -212, -213, -139};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->getEventId(), ids[i]) << i;
        EXPECT_EQ(boxes[i]->getWidth(), S(520.f)) << i;
        // Box 0 alone starts checked, which fits the skulls being hidden until their box is
        // checked.
        EXPECT_EQ(boxes[i]->isChecked(), i == 0) << i;
    }
    // The list is as tall as five boxes with a gap of 10 scaled for each, although it holds eight.
    EXPECT_EQ(map->getFilterList()->getHeight(), 5 * (S(10.f) + boxes[0]->getHeight()));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(MapTest, OpeningAndClosingAgainLeavesNoWidgetsBehind) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}});
    cacheMapPictures(1, 400, 250);
    // One full use of the window: open, offer a teleport to area 2, close with the dialog still
    // open, and deliver the events this posted.
    const auto cycle = [&] {
        map->open();
        map->openTeleportDialog(2, PropertyBag());
        map->close();
        Model::getInstance()->flush();
    };
    // The first cycle comes before the counts are taken, so widgets made once on first use belong
    // to the starting numbers and do not look like leaks.
    cycle();
    const int layer = map->getMapLayer()->getChildCount();
    const int popups = gui->getPopupManager()->getChildCount();
    const int tabs = map->getTabPanel()->getStrip()->getChildCount();
    // Five more rounds, so that even a single widget left per round would show as a difference of
    // five.
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_EQ(map->getMapLayer()->getChildCount(), layer);
    EXPECT_EQ(gui->getPopupManager()->getChildCount(), popups);
    EXPECT_EQ(map->getTabPanel()->getStrip()->getChildCount(), tabs);
    EXPECT_TRUE(openPopups().empty());
}

TEST_F(MapTest, ARebuildLeavesEachMarkerOnceOnTheLayerAndKeepsItsTwoChildListsInStep) {
    storeMaps({mapRecord(1, 1, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}, {3, 1, 300, 120}});
    cacheMapPictures(1, 400, 250);
    map->open();
    const auto& layer = map->getMapLayer();
    // Names the engine class to reach its own child list, while getChildCount asks the frame for
    // its list. A child added to or removed from just one of them makes the two numbers differ.
    const auto engineCount = [&] { return static_cast<int>(layer->cocos2d::CCNode::getChildren().size()); };
    ASSERT_EQ(map->getAreaLabels().size(), 3u);
    const int children = layer->getChildCount();
    EXPECT_EQ(engineCount(), children);
    // Twice in a row: markers not removed first would pile up, and two rounds without a close
    // between them show that a rebuild cleans up after itself.
    map->rebuildMarkers();
    map->rebuildMarkers();
    EXPECT_EQ(layer->getChildCount(), children) << "nothing doubled, nothing stale";
    EXPECT_EQ(engineCount(), children);
    // A marker in a list must also hang on the layer; one with no parent or another parent would
    // be listed but not drawn there.
    for (const auto* list : {&map->getAreaLabels(), &map->getTeleportMarkers()})
        for (const auto& marker : *list) EXPECT_EQ(marker->getParentFrame(), layer.get());
    // One area fewer: its title and its teleport spot leave the layer.
    storeAreas({{1, 1, 100, 80}, {3, 1, 300, 120}});
    map->rebuildMarkers();
    EXPECT_EQ(map->getAreaLabels().size(), 2u);
    // Area 2 had two widgets on the layer, a title and a teleport spot, hence two children fewer
    // in both lists; looking up its tag then finds nothing.
    EXPECT_EQ(layer->getChildCount(), children - 2);
    EXPECT_EQ(engineCount(), children - 2);
    EXPECT_EQ(layer->findChildByTag(2), nullptr);
    map->close();
}

}  // namespace
}  // namespace qm::test

#include <algorithm>
#include <memory>

#include "core/events/Model.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/ImageService.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

// Each teleport offer is a new dialog in a new popup, and their open and close snapshots go to the
// texture cache, which the frame's purge empties of what nothing else holds. A dialog, popup or
// closure kept past the close would keep its objects, its textures or its bus registrations.
TEST_F(MapTest, OpeningAndClosingAgainHoldsNoDialogsTexturesOrBusListenersOnceAFrameHasPassed) {
    storeMaps({mapRecord(1, 1, true), mapRecord(2, 2, true)});
    storeAreas({{1, 1, 100, 80}, {2, 1, 200, 80}});
    cacheMapPictures(1, 400, 250);
    // Counts what the texture cache holds at this moment, so it means something only after the
    // purge at the end of a cycle.
    const auto textures = [] { return cocos2d::CCTextureCache::getInstance()->getTextures().size(); };
    // Weak pointers watch the widgets without keeping them alive; strong ones would cause the very
    // thing the case looks for.
    std::vector<std::weak_ptr<GUIWidget>> dialogs, popups;
    const auto cycle = [&] {
        // The purge drops the closed map's pictures too: they come back as a read would bring them.
        cacheMapPictures(1, 400, 250);
        map->open();
        map->openTeleportDialog(2, PropertyBag());
        // Plain pointers to the open popups, used before the close. The weak pointers for later
        // are taken from them while the popup and its content still exist.
        const auto shown = openPopups();
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_TRUE(std::dynamic_pointer_cast<GUITeleportDialog>(shown.front()->getContent()));
        dialogs.push_back(shown.front()->getContent());
        popups.push_back(shown.front()->getSharedPtr());
        map->close();
        Model::getInstance()->flush();
        // Done by hand in place of the frame's purge, and after the flush, so that what the
        // delivered events release is already free.
        Image::removeUnusedTextures();
    };
    cycle();
    const std::size_t held = textures();
    // Taken after one whole cycle, like the texture count, so registrations the open window makes
    // once are part of the number.
    const std::size_t listeners = Model::getInstance()->registrationCount();
    for (int i = 0; i < 5; ++i) cycle();
    // Counts the widgets something still holds. Over the six cycles a popup kept per round would
    // give 6, where at most 1 is allowed.
    const auto alive = [](const std::vector<std::weak_ptr<GUIWidget>>& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& w) { return !w.expired(); });
    };
    // The last closed popup stays with the popup manager until the next one replaces it.
    EXPECT_LE(alive(popups), 1);
    EXPECT_EQ(alive(dialogs), 0);
    EXPECT_EQ(textures(), held);
    EXPECT_EQ(Model::getInstance()->registrationCount(), listeners);
    EXPECT_TRUE(openPopups().empty());
}

}  // namespace
}  // namespace qm::test
