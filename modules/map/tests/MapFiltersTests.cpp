// The world map's filters: which boxes a click leaves checked, the stored states per map (the sea
// map apart, the catacombs inert), the one store per popup close, the level filter of the event
// rows and the farm-point counter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "modules/map/MapPages.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/GameEventRecords.h"
#include "tests/support/BusRecorder.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

// Drives the world map's filter boxes and checks what follows: the checked set, the posted bus
// events, the stored settings, the visible event rows and the farm-point counter. Tests prepare a
// state with setChecked or the user's settings, and use clickOn to run the map's own handler. Bus
// events are queued, so a flush has to come before a recorder's count is read; where only later
// events matter, a flush also comes before the recorder is made.
const char* const kKeys[] = {"available", "proffs", "instance", "chests",
                             "naviFarm",  "naviClanFarm", "naviPretenderFarm", "clan"};

// Hands the click straight to the map's handler under the sender's own event id, with a default
// point, so the result doesn't depend on where the widget stands or whether it is visible.
void clickOn(GUIMap& map, GUIWidget* sender) {
    map.onWidgetEvent(sender, sender->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
}

class MapFiltersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The tests show map 1 as the plain map, map 3 as the sea map and map 4 as the catacombs.
        storeMaps({mapRecord(1, 1, true), mapRecord(3, 2, true), mapRecord(4, 3, true, false, true)});
        storeAreas({{1, 1, 100, 80}, {2, 3, 120, 90}});
        storeSettings(3, 0);
        cacheMapPictures(1, 400, 250);
        cacheMapPictures(3, 400, 250);
    }
    void TearDown() override {
        user().m_farmPoints.clear();
        MapTest::TearDown();
    }

    /// The keys of the checked boxes.
    std::set<std::string> checked() const {
        std::set<std::string> out;
        const auto boxes = map->getFilterBoxes();
        // Box i is named by kKeys[i], so kKeys must list the keys in the order of getFilterBoxes;
        // a box beyond the eighth would read past the array.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked()) out.insert(kKeys[i]);
        return out;
    }
    // Gives null for a key outside kKeys, and the callers dereference the result unchecked, so
    // pass only listed keys.
    GUIMap::CheckBox* box(const std::string& key) const {
        const auto boxes = map->getFilterBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (key == kKeys[i]) return boxes[i].get();
        return nullptr;
    }
    /// The counter's two labels: caption, count.
    std::vector<GUILabel*> counterLabels() const {
        // The pointers are borrowed: the info frame owns the labels, and they are valid only while
        // it keeps these children. Caption before count is simply the frame's child order.
        std::vector<GUILabel*> out;
        for (const auto& child : map->getInfoFrame()->getChildren())
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.push_back(label);
        return out;
    }
};

TEST_F(MapFiltersTest, AClickLeavesTheCombinableLayersAndUnchecksTheExclusiveOnes) {
    struct Case {
        const char* what;
        std::set<std::string> before;
        const char* clicked;
        std::set<std::string> after;
        bool posts;
    };
    // Each row is independent: the boxes in before are set, one is clicked, and after is the full
    // set expected. With naviFarm and naviClanFarm checked, a click on chests leaves just chests,
    // while one on naviPretenderFarm leaves all three.
    const Case cases[] = {
        {"sidian beside clan geysers", {"naviClanFarm"}, "naviFarm", {"naviFarm", "naviClanFarm"}, true},
        {"other geysers beside both", {"naviFarm", "naviClanFarm"}, "naviPretenderFarm",
         {"naviFarm", "naviClanFarm", "naviPretenderFarm"}, true},
        {"chests clears the sea layers", {"naviFarm", "naviClanFarm"}, "chests", {"chests"}, true},
        {"professions clears all layers", {"clan", "instance", "naviFarm", "naviClanFarm", "naviPretenderFarm"},
         "proffs", {"proffs"}, true},
        {"clan clears professions", {"proffs"}, "clan", {"clan"}, true},
        {"instances clears chests", {"chests"}, "instance", {"instance"}, true},
        {"a sea layer clears professions", {"proffs"}, "naviClanFarm", {"naviClanFarm"}, true},
        {"unchecking keeps the rest unchecked", {"proffs"}, "proffs", {}, true},
        {"the level box touches nothing", {"proffs"}, "available", {"available", "proffs"}, false},
        {"no box clears the level box", {"available"}, "instance", {"available", "instance"}, true},
    };
    openMap();
    // Delivers what opening the map queued, so that the first case's recorder doesn't count it.
    Model::getInstance()->flush();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets all eight boxes, the unchecked ones too, so nothing carries over from the previous
        // case.
        for (const char* key : kKeys) box(key)->setChecked(c.before.count(key) > 0);
        // Made anew after the boxes are prepared; its count covers one click and its flush.
        BusRecorder filters{BusEvent::kMapFiltersChanged};
        clickOn(*map, box(c.clicked));
        Model::getInstance()->flush();
        EXPECT_EQ(checked(), c.after);
        // A layer click posts exactly one event however many boxes it unchecks: five are cleared
        // in the professions case. The level box posts none.
        EXPECT_EQ(filters.count(BusEvent::kMapFiltersChanged), c.posts ? 1u : 0u);
        for (const char* key : kKeys)
            if (std::string(key) != "available") EXPECT_EQ(map->isFilterChecked(key), c.after.count(key) > 0) << key;
    }
}

TEST_F(MapFiltersTest, TheClanBoxCountsForTheUserModelOnlyWhileInteractive) {
    openMap();
    map->setFilterChecked("clan", true);
    EXPECT_TRUE(map->getClanCheck()->isChecked());
    EXPECT_TRUE(map->isFilterChecked("clan"));
    // Nothing here unchecks the box; turning off its interactivity is enough to make the clan
    // filter read as off.
    map->getClanCheck()->setInteractive(false);
    EXPECT_FALSE(map->isFilterChecked("clan"));
    // An unknown key is ignored on writing and reads as unchecked.
    map->setFilterChecked("unknown", true);
    EXPECT_FALSE(map->isFilterChecked("unknown"));
}

TEST_F(MapFiltersTest, TheSeaMapKeepsItsOwnSettingsAndAPlayerWithoutSettingsStartsUnchecked) {
    user().m_mapSettings["proffs"] = true;
    // The trailing underscore marks a sea map setting: "naviFarm_" fills the naviFarm box on map 3
    // and leaves it unchecked on map 1.
    user().m_mapSettings["naviFarm_"] = true;
    user().m_mapSettings["chests_"] = true;
    BusRecorder filters{BusEvent::kMapFiltersChanged};
    openMap();
    Model::getInstance()->flush();
    EXPECT_EQ(checked(), (std::set<std::string>{"proffs"}));
    // A lower bound only, since opening may post the event more than once.
    EXPECT_GE(filters.count(BusEvent::kMapFiltersChanged), 1u);
    map->showMap(3);
    EXPECT_EQ(checked(), (std::set<std::string>{"naviFarm", "chests"}));
    // Going back reads map 1's own key again, so the sea map's boxes have not replaced it.
    map->showMap(1);
    EXPECT_TRUE(map->isFilterChecked("proffs"));
    map->close();

    user().m_mapSettings.clear();
    openMap();
    EXPECT_TRUE(checked().empty());  // the level box too
}

TEST_F(MapFiltersTest, ACatacombMapUnchecksAllShowsOnlyTheChestsAndMakesTheGearInert) {
    user().m_mapSettings["proffs"] = true;
    // Starts as true so that the false expected after the switch to map 4 shows a real reset.
    user().m_mapSettings["clanCheckedWhenWarStarted"] = true;
    user().m_level = 10;
    openMap();
    Model::getInstance()->flush();
    EXPECT_TRUE(map->getFilterButton()->isInteractive());
    BusRecorder filters{BusEvent::kMapFiltersChanged};
    map->showMap(4);
    Model::getInstance()->flush();
    EXPECT_TRUE(checked().empty());
    EXPECT_FALSE(map->isClanCheckedWhenWarStarted());
    for (const char* key : kKeys) EXPECT_EQ(box(key)->isVisible(), std::string(key) == "chests") << key;
    EXPECT_FALSE(map->getFilterButton()->isInteractive());
    // The whole switch posts one event, not one for each box.
    EXPECT_EQ(filters.count(BusEvent::kMapFiltersChanged), 1u);
    // The boxes were emptied only on screen: "proffs" is still stored, and map 1 gets it back.
    map->showMap(1);
    EXPECT_TRUE(map->getFilterButton()->isInteractive());
    EXPECT_EQ(checked(), (std::set<std::string>{"proffs"}));
}

TEST_F(MapFiltersTest, ClosingTheGearPopupStoresTheSettingsOnceWithTheShownMapsKeys) {
    for (bool sea : {false, true}) {
        SCOPED_TRACE(sea ? "the sea map" : "map 1");
        // Emptied for each round, so the keys found at the end are those this round's closing
        // stored.
        user().m_mapSettings.clear();
        openMap();
        if (sea) map->showMap(3);
        clickOn(*map, map->getFilterButton().get());
        ASSERT_EQ(openPopups().size(), 1u);
        EXPECT_TRUE(map->getFilterPanel()->getParentFrame());
        clickOn(*map, box("instance"));
        // Forgets what opening the map, the popup and the box click sent, so the count below
        // belongs to the closing alone.
        sent.clear();
        clickOn(*map, map->getFilterButton().get());  // a second click closes it
        Model::getInstance()->flush();
        EXPECT_TRUE(openPopups().empty());
        EXPECT_FALSE(map->getFilterPanel()->getParentFrame());
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "storeCustomData"), 1);
        const std::string suffix = sea ? "_" : "";
        std::set<std::string> stored;
        for (const auto& entry : user().m_mapSettings) stored.insert(entry.first);
        std::set<std::string> expected{"clanCheckedWhenWarStarted" + suffix};
        for (const char* key : kKeys) expected.insert(key + suffix);
        // Nine keys: the eight filters and the clan flag, all with the shown map's suffix.
        // Comparing whole sets also catches a key of the other map, such as "instance" stored
        // beside "instance_".
        EXPECT_EQ(stored, expected);
        EXPECT_TRUE(user().m_mapSettings.at("instance" + suffix));
        EXPECT_FALSE(user().m_mapSettings.at("proffs" + suffix));
        map->close();
    }
}

TEST_F(MapFiltersTest, TheLevelFilterHidesRowsOutsideTheirGroupsBoundsAndZeroIsNoBound) {
    AmfLongMap<EventGroup> groups;
    auto group = [&](int id, int minLevel, int maxLevel) {
        groups[id] = EventGroup(object({{"id", id}, {"minLevel", minLevel}, {"maxLevel", maxLevel}, {"title", "G"}}));
    };
    group(1, 1, 4);   // below the player
    group(2, 5, 5);   // exactly the player's level
    group(3, 3, 0);   // no upper bound
    group(4, 0, 4);   // only an upper bound, under the player
    group(5, 6, 0);   // above the player
    store(&World::setEventGroups, std::move(groups));
    // Each event has the id of its group, so a row's tag tells which bounds applied to it.
    for (int id : {1, 2, 3, 4, 5, 6}) user().m_calendar[id].setInt(0, id);  // 6 has no group
    user().m_mapSettings["available"] = true;
    openMap();
    auto visible = [&] {
        std::set<int> out;
        for (const auto& row : map->getEventFrames())
            if (row->isVisible()) out.insert(row->getTag());
        return out;
    };
    // All six rows exist while the filter is on; it changes their visibility and doesn't remove
    // them.
    ASSERT_EQ(map->getEventFrames().size(), 6u);
    // The player is at level 5: group 1 ends at 4, group 4 also ends at 4 and group 5 starts at 6,
    // so their rows are hidden. Group 2 shows that both bounds are inclusive, and event 6 stays
    // because no group limits it.
    EXPECT_EQ(visible(), (std::set<int>{2, 3, 6}));
    clickOn(*map, box("available"));
    EXPECT_EQ(visible(), (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(MapFiltersTest, TheCounterReadsTheHeldPointsAgainstTheFarmsLimit) {
    AmfLongMap<Farm> farms;
    farms[10] = Farm(object({{"id", 10}, {"profId", 2}, {"maxActivePointsCnt", 5}, {"useCntCaption", "Участки"}}));
    store(&World::setFarms, std::move(farms));
    openMap();
    // Fetched once and read after every update below, so updateFarmInfo has to change these labels
    // in place.
    const auto labels = counterLabels();
    ASSERT_EQ(labels.size(), 2u);
    box("proffs")->setChecked(true);
    map->updateFarmInfo();
    EXPECT_FALSE(map->getInfoFrame()->isVisible());  // no active profession

    // Matches the profId of farm 10, whose limit of 5 is the number after the slash.
    user().m_activeFarmProf = 2;
    struct Row {
        int held;
        const char* text;
        const char* colour;
    };
    // The colour turns at the limit itself: 4 of 5 is green, 5 of 5 already red. The count isn't
    // capped, so six points read "6/5".
    for (const Row& row : {Row{4, "4/5", "green"}, Row{5, "5/5", "red"}, Row{6, "6/5", "red"}}) {
        user().m_farmPoints.clear();
        for (int id = 1; id <= row.held; ++id) {
            auto point = std::make_shared<UserFarmPointVO>(id, "net");
            point->setActive(true);
            user().m_farmPoints[id] = point;
        }
        map->updateFarmInfo();
        EXPECT_TRUE(map->getInfoFrame()->isVisible());
        EXPECT_EQ(labels[0]->getText(), "Участки:");
        EXPECT_EQ(labels[1]->getText(), row.text);
        // Green under the limit, red from it on (each darkened in its hue to read on the frame).
        const cocos2d::ccColor3B shown = labels[1]->getColor();
        if (std::string(row.colour) == "green") {
            EXPECT_GT(shown.g, shown.r) << row.text;
            EXPECT_GT(shown.g, shown.b) << row.text;
        } else {
            EXPECT_GT(shown.r, shown.g) << row.text;
            EXPECT_GT(shown.r, shown.b) << row.text;
        }
    }

    // No farm of the profession: the caption stays, the limit is 0.
    user().m_activeFarmProf = 7;
    // The six points of the last round are still held, which gives the 6 in "6/0"; the caption is
    // the one set for farm 10.
    map->updateFarmInfo();
    EXPECT_EQ(labels[0]->getText(), "Участки:");
    EXPECT_EQ(labels[1]->getText(), "6/0");

    // The clan case only while the clan-wars page exists: otherwise nothing to count.
    box("proffs")->setChecked(false);
    box("clan")->setChecked(true);
    // The frame was visible until now, so this update has to hide it, not just leave it alone.
    map->updateFarmInfo();
    EXPECT_FALSE(map->getInfoFrame()->isVisible());
}

}  // namespace
}  // namespace qm::test
