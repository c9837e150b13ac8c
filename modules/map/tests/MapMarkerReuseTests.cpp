// What a rebuild of the world map's markers keeps: the title, spot and chest frame of an area that
// did not change stay the same widgets; a changed area's are made again, a removed area's leave
// the layer and are freed; and the layer ends as a build from nothing would leave it (drawing
// order, places, texts, icons).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/tests/DrawnContrast.h"
#include "tests/support/GeneratedWorldFacts.h"
#include "modules/map/tests/MapTestSupport.h"

namespace qm::test {
namespace {

class MapReuseTest : public MapTest {
protected:
    struct Row {
        int id;
        double x, y;
        std::string title;
    };
    void storeRows(const std::vector<Row>& rows) {
        AmfLongMap<Area> table;
        for (const Row& row : rows)
            table[row.id] = Area(object({{"id", row.id},
                                         {"mapId", 1},
                                         {"mapPosX", row.x},
                                         {"mapPosY", row.y},
                                         {"mapTitle", row.title},
                                         {"mapTitleOffsetY", 0.0}}));
        store(&World::setAreas, std::move(table));
    }
    /// Houses (id, area), those listed in `rented` rented by the player.
    void storeHouses(const std::vector<std::pair<int, int>>& houseAreas, const std::vector<int>& rented) {
        AmfLongMap<House> houses;
        for (const auto& [id, area] : houseAreas)
            houses[id] = House(object({{"id", id}, {"areaId", area}, {"chest", "room" + std::to_string(id)}}));
        store(&World::setHouses, std::move(houses));
        AmfLongMap<UserHouse> own;
        for (int id : rented) own[id] = UserHouse(object({{"rent", 1000.0}}));
        world->getUserVO()->setHouses(own);
    }
    /// The area titles, spots and chest frames on the layer, in its drawing order.
    std::vector<std::string> layerMarkers() const {
        std::vector<std::string> out;
        const auto& layer = map->getMapLayer();
        for (const auto& node : layer->cocos2d::CCNode::getChildren()) {
            const auto* widget = dynamic_cast<const GUIWidget*>(node.get());
            if (!widget || widget->getParentFrame() != layer.get()) continue;
            std::string what;
            if (const auto* label = dynamic_cast<const GUILabel*>(widget)) {
                what = "title " + label->getStoredText();
            } else if (widget->getEventId() == GUIMap::kAreaClickId) {
                what = "spot";
            } else if (const auto* frame = dynamic_cast<const GUIFrame*>(widget);
                       frame && widget->getZOrder() == 1.f) {
                what = "chests";
                for (const auto& icon : frame->getChildren()) what += " " + std::to_string(icon->getTag());
            } else {
                continue;
            }
            out.push_back(what + " tag " + std::to_string(widget->getTag()) + " at " +
                          std::to_string(widget->getX()) + "," + std::to_string(widget->getY()) +
                          (widget->isVisible() ? "" : " hidden"));
        }
        return out;
    }
    /// What a build from nothing leaves on the layer for the same world: the map shown again
    /// drops every marker and builds them when its pictures are read.
    std::vector<std::string> freshMarkers() {
        map->showMap(map->getShownMap()->getInt(0));
        return layerMarkers();
    }
    static std::vector<const GUIWidget*> widgets(const GUIMap::Layer& layer) {
        std::vector<const GUIWidget*> out;
        for (const auto& widget : layer) out.push_back(widget.get());
        return out;
    }
    static std::shared_ptr<GUIWidget> byTag(const GUIMap::Layer& layer, int tag) {
        for (const auto& marker : layer)
            if (marker->getTag() == tag) return marker;
        return nullptr;
    }
};

TEST_F(MapReuseTest, ARebuildKeepsWhatAnUnchangedAreaShowsAndRemakesOrDropsTheRest) {
    storeMaps({mapRecord(1, 1, true)});
    storeRows({{1, 100, 80, "Место 1"}, {2, 200, 80, "Место 2"}, {3, 300, 120, "Место 3"},
               {5, 350, 150, "Место 5"}});
    storeHouses({{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 1}}, {1, 2, 3, 4});
    cacheMapPictures(1, 400, 250);
    map->open();
    ASSERT_EQ(map->getAreaLabels().size(), 4u);
    ASSERT_EQ(map->getChestMarkers().size(), 4u);
    const auto labels = widgets(map->getAreaLabels());
    const auto spots = widgets(map->getTeleportMarkers());
    const auto chests = widgets(map->getChestMarkers());
    const std::weak_ptr<GUIWidget> renamedTitle = byTag(map->getAreaLabels(), 2);
    const std::weak_ptr<GUIWidget> removedTitle = byTag(map->getAreaLabels(), 3);
    const std::weak_ptr<GUIWidget> removedSpot = byTag(map->getTeleportMarkers(), 3);
    const auto before = layerMarkers();

    map->rebuildMarkers();
    EXPECT_EQ(widgets(map->getAreaLabels()), labels) << "nothing changed: the same titles";
    EXPECT_EQ(widgets(map->getTeleportMarkers()), spots);
    EXPECT_EQ(widgets(map->getChestMarkers()), chests);
    EXPECT_EQ(layerMarkers(), before);

    // Area 2 renamed, 3 gone, 4 new between kept ones, 5 moved; the player rents house 5 too
    // (area 1 gets a second chest), area 3's house goes with its area.
    storeRows({{1, 100, 80, "Место 1"}, {2, 200, 80, "Новое место"}, {4, 320, 60, "Место 4"},
               {5, 150, 200, "Место 5"}});
    storeHouses({{1, 1}, {2, 2}, {4, 5}, {5, 1}}, {1, 2, 4, 5});
    map->rebuildMarkers();
    EXPECT_EQ(tags(map->getAreaLabels()), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(tags(map->getTeleportMarkers()), (std::vector<int>{1, 2, 4, 5}));
    const auto after = widgets(map->getAreaLabels());
    EXPECT_EQ(after[0], labels[0]) << "unchanged: kept";
    EXPECT_EQ(static_cast<const GUILabel*>(after[1])->getStoredText(), "Новое место");
    EXPECT_TRUE(renamedTitle.expired()) << "the renamed area's old title is freed";
    EXPECT_TRUE(removedTitle.expired()) << "the removed area's title is freed";
    EXPECT_TRUE(removedSpot.expired()) << "and its spot";
    EXPECT_EQ(after[3], labels[3]) << "moved: kept, at its new point";
    EXPECT_EQ(widgets(map->getTeleportMarkers())[3], spots[3]);
    const auto chestsAfter = widgets(map->getChestMarkers());
    ASSERT_EQ(chestsAfter.size(), 3u);
    EXPECT_NE(chestsAfter[0], chests[0]) << "area 1 has another house: its frame is made again";
    EXPECT_EQ(chestsAfter[1], chests[1]);
    EXPECT_EQ(chestsAfter[2], chests[3]) << "area 5's frame is kept";
    EXPECT_EQ(map->getMapLayer()->getChildCount(),
              static_cast<int>(map->getMapLayer()->cocos2d::CCNode::getChildren().size()));
    const auto reused = layerMarkers();
    EXPECT_EQ(reused, freshMarkers()) << "as a build from nothing";

    // A new area after all others: the kept ones stay where they stand on the layer.
    const auto kept = widgets(map->getAreaLabels());
    storeRows({{1, 100, 80, "Место 1"}, {2, 200, 80, "Новое место"}, {4, 320, 60, "Место 4"},
               {5, 150, 200, "Место 5"}, {6, 380, 40, "Место 6"}});
    map->rebuildMarkers();
    const auto grown = widgets(map->getAreaLabels());
    ASSERT_EQ(grown.size(), 5u);
    EXPECT_EQ(std::vector<const GUIWidget*>(grown.begin(), grown.begin() + 4), kept);
    const auto appended = layerMarkers();
    EXPECT_EQ(appended, freshMarkers());
}

TEST_F(MapReuseTest, KeptMarkersFollowTheScaleAndTheChestFramesFollowTheBag) {
    storeMaps({mapRecord(1, 1, true)});
    storeRows({{1, 100, 80, "Место 1"}, {2, 200, 80, "Место 2"}, {3, 300, 120, "Место 3"}});
    storeHouses({{1, 1}, {2, 3}, {3, 2}}, {1, 2});
    cacheMapPictures(1, 400, 250);
    map->open();
    const auto labels = widgets(map->getAreaLabels());
    // A viewport larger than the picture scales it up: the kept titles and frames move with their
    // points.
    const auto unscaled = layerMarkers();
    map->getViewport()->setSize(1600, 1000);
    map->rebuildMarkers();
    EXPECT_EQ(widgets(map->getAreaLabels()), labels);
    const auto scaled = layerMarkers();
    EXPECT_NE(scaled, unscaled);
    EXPECT_EQ(scaled, freshMarkers());
    ASSERT_EQ(layerMarkers(), scaled);
    const auto chests = widgets(map->getChestMarkers());  // of the build from nothing
    ASSERT_EQ(chests.size(), 2u);
    // An item put into the chest of the unrented house gives area 2 a frame in the next frame's
    // update; area 1's and 3's stay.
    user().m_bag.addItem(ItemData(object({{"id", "a"}, {"itemTplId", 1}, {"place", "room3"}})));
    Model::getInstance()->post(BusEvent::kBagItemsChanged, {});
    Model::getInstance()->flush();
    map->updateTree(1.f / 60.f);
    const auto after = widgets(map->getChestMarkers());
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], chests[0]);
    EXPECT_EQ(after[2], chests[1]);
    const auto kept = layerMarkers();
    EXPECT_EQ(kept, freshMarkers());
}

// The locations' names read on the generated world's maps, measured on the drawing of the map's
// layer.
TEST_F(MapReuseTest, TheLocationsNamesReadOnTheMap) {
    // Laid out at the scale of the 1120 x 720 screen, drawn into the test window's textures.
    const auto director = cocos2d::CCDirector::getInstance();
    director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
    resetScreenScaleFactor();
    scaleToScreen(1.f);
    director->setWinSize(cocos2d::CCSize(kWidth, kHeight));
    for (const devcontent::MapFacts& facts : devcontent::kMaps) {
        SCOPED_TRACE(facts.title);
        // Each map's own pictures, in its ground colour, and two names on it.
        const int id = 10 + facts.id;
        storeMaps({mapRecord(id, 1, true)});
        AmfLongMap<Area> areas;
        for (const auto& [area, x, y, title] : {std::tuple<int, double, double, const char*>{1, 100, 80, "Туманная гавань"},
                                                {2, 250, 160, "Пепельный лес"}})
            areas[area] = Area(object({{"id", area}, {"mapId", id}, {"mapPosX", x}, {"mapPosY", y},
                                       {"mapTitle", title}, {"mapTitleOffsetY", 0.0}}));
        store(&World::setAreas, std::move(areas));
        for (const char* part : {"_bg.png", "_fg.png"})
            cachePicture("test/map" + std::to_string(id) + part, 400, 250, facts.r, facts.g, facts.b);
        openMap(400, 250);
        const auto& layer = map->getMapLayer();
        ASSERT_EQ(map->getAreaLabels().size(), 2u);
        // The layer's markers stand on its pictures, beyond the layer's own box.
        for (const auto& label : map->getAreaLabels())
            expectReadable(*layer, *label, 400, 250, std::dynamic_pointer_cast<GUILabel>(label)->getStoredText());
        map->close();
    }
    resetScreenScaleFactor();
}

}  // namespace
}  // namespace qm::test
