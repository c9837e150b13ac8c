// The catacomb map: the floor tiles by the passages, the bridges and overlays per cell, the pad's
// points and the elite's cell from the active event, the fit scale, and the maze kept when only
// the size changes.
#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "gui/GuiUnits.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/utils/Random.h"
#include "gui/GUILazySprite.h"
#include "modules/map/GUICatacombMap.h"
#include "modules/map/tests/MapTestSupport.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"

namespace qm::test {
namespace {

// Writes small text mazes into the world, lets the catacomb map draw them and reads the resulting
// sprites back as codes with positions, so that a test can ask what was drawn in a given cell. The
// codes listed here are the pictures the fixture registers; a sprite's name is its code. The
// layout supplies floor, bridges and overlays, while the elite's place comes from an active event
// that must carry the event id of the stored map. Floor variants are random, which is why the
// fixture seeds the generator before a test draws.
const char* const kCodes[] = {"cell_01",   "cell_02",    "cell_03",    "cell_04",   "cell_05",   "cell_06",
                              "cell_07",   "cell_08",    "cell_ub_01", "cell_ub_02", "cell_bl",   "cell_br",
                              "empty_cell", "bridge_h",  "bridge_v",   "color_red", "color_blue", "icon_oasis",
                              "icon_chest", "icon_ladderUp", "icon_elite"};

// A copy of what the tests need from a sprite, so it stays valid when the map is cleared, redrawn
// or destroyed.
struct Drawn {
    std::string code;
    int x, y;
    std::uint32_t align;
};

class MapCatacombTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        AmfMap<CatacombImage> images;
        for (const char* code : kCodes) {
            // A cached picture under the same path as in the record below.
            cachePicture(std::string("test/cat/") + code + ".png", 16, 16);
            images[code] = CatacombImage(object({{"code", code}, {"picture", std::string("test/cat/") + code + ".png"}}));
        }
        store(&World::setCatacombImages, std::move(images));
        // A fixed seed gives the same choice of floor variants on each run.
        Utils::srand(7);
    }
    void TearDown() override {
        // Removes the event, so that one test's elite cannot show up in the next.
        user().m_activeEvents.replaceAll(AmfLongMap<EventInfo>());
        MapTest::TearDown();
    }
    // Stores a table with this one map, not an addition to the earlier ones. The default event id
    // 7 is the one the tests activate.
    void storeCatacomb(int id, int width, int height, const std::string& stamp, int eventId = 7) {
        AmfLongMap<CatacombMap> maps;
        maps[id] = CatacombMap(object({{"id", id},
                                        {"mapAttribute", 0},
                                        {"width", width},
                                        {"height", height},
                                        {"mapStamp", stamp},
                                        {"eventId", eventId}}));
        store(&World::setCatacombMaps, std::move(maps));
    }
    void activeEvent(int id, int eliteLocation) {
        AmfLongMap<EventInfo> events;
        events[id] = EventInfo(object({{"id", id}, {"active", true}, {"attrs", object({{"eliteLocation", eliteLocation}})}}));
        // Replaces all active events, so a second call moves the elite and does not add another.
        user().m_activeEvents.replaceAll(events);
    }
    // Keeps the order of the children, which the tests use as the drawing order. Children of other
    // types are left out.
    static std::vector<Drawn> drawn(const GUIFrame& frame) {
        std::vector<Drawn> out;
        for (const auto& child : frame.getChildren())
            if (auto* tile = dynamic_cast<GUILazySprite*>(child.get()))
                out.push_back({tile->getName(), tile->getX(), tile->getY(), tile->getAlignment()});
        return out;
    }
    /// The codes drawn for the cell: the tile anchored at its top-left corner, the pieces centred
    /// in it or on its left or top edge.
    static std::vector<std::string> cell(const std::vector<Drawn>& tiles, int x, int y, int c, int height) {
        std::vector<std::string> out;
        // Rows count from the top while y grows upwards, hence the subtraction. With a height of
        // 300 and cells of 100, cell (1, 1) has its top-left corner at (100, 200).
        const int X = x * c, Y = height - y * c;
        for (const Drawn& d : tiles) {
            const bool corner = d.align == (GUIWidget::kAlignLeft | GUIWidget::kAlignTop) && d.x == X && d.y == Y;
            // The three anchors of the centred pieces: middle of the left edge, middle of the top
            // edge, middle of the cell; for the example above (100, 150), (150, 200) and (150,
            // 150). A bridge therefore counts for the cell to the right of it or below it.
            const bool inside = d.align == (GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY) &&
                                ((d.x == X && d.y == Y - c / 2) || (d.x == X + c / 2 && d.y == Y) ||
                                 (d.x == X + c / 2 && d.y == Y - c / 2));
            if (corner || inside) out.push_back(d.code);
        }
        return out;
    }
};

TEST_F(MapCatacombTest, FloorTilesBridgesAndOverlaysFollowThePassages) {
    // 4 x 3: a vertical corridor at (1, 1), a cell open below and left at (3, 0), codes R and V.
    storeCatacomb(1, 4, 3,
                  "0.0.\r\n"
                  "0.0R\r\n"
                  "V...");
    GUICatacombMap map;
    map.init();
    map.setMap(1, 400.f, 300.f);
    const int c = static_cast<int>(map.getCellSize()), h = map.getHeight();
    const auto tiles = drawn(map);
    auto has = [](const std::vector<std::string>& codes, const std::string& code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    const auto corridor = cell(tiles, 1, 1, c, h);
    // The corridor has two variants and the choice is random, so either will do.
    EXPECT_TRUE(has(corridor, "cell_ub_01") || has(corridor, "cell_ub_02"));
    EXPECT_TRUE(has(corridor, "bridge_v"));
    // The cell to the left is a wall, and a bridge joins two open cells.
    EXPECT_FALSE(has(corridor, "bridge_h"));
    // The exact list: a wall gets its own tile and neither bridge nor overlay.
    EXPECT_EQ(cell(tiles, 0, 0, c, h), std::vector<std::string>{"empty_cell"});
    const auto r = cell(tiles, 3, 1, c, h);
    EXPECT_TRUE(has(r, "color_red"));
    // The cell above R is open, so R is floor with a passage as well as a coloured cell.
    EXPECT_TRUE(has(r, "bridge_v"));
    const auto v = cell(tiles, 0, 2, c, h);
    EXPECT_TRUE(has(v, "color_blue"));
    EXPECT_FALSE(has(v, "bridge_h")) << "the left border has no horizontal bridge";
    // The top row never has a vertical bridge; the left column never a horizontal one.
    for (int x = 0; x < 4; ++x) EXPECT_FALSE(has(cell(tiles, x, 0, c, h), "bridge_v")) << x;
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(has(cell(tiles, 0, y, c, h), "bridge_h")) << y;
    // Each cell draws its tile first, then its bridges, then the overlay.
    std::vector<std::string> order;
    for (const Drawn& d : tiles) order.push_back(d.code);
    const auto red = std::find(order.begin(), order.end(), "color_red");
    // Must hold before the next line steps back from the iterator. The cell of R has a wall on its
    // left, so its vertical bridge is the last piece before the colour.
    ASSERT_NE(red, order.end());
    EXPECT_EQ(*(red - 1), "bridge_v");

    // A cell open below and to the left only.
    storeCatacomb(2, 2, 2,
                  "..\r\n"
                  "0.");
    GUICatacombMap corner;
    corner.init();
    corner.setMap(2, 200.f, 200.f);
    // Cell (1, 0) touches the top and right borders, which count as closed; its neighbours on the
    // left and below are open.
    const auto pieces = cell(drawn(corner), 1, 0, static_cast<int>(corner.getCellSize()), corner.getHeight());
    EXPECT_TRUE(has(pieces, "cell_bl"));
}

TEST_F(MapCatacombTest, TheScaleFillsTheSpaceAndAShortLayoutIsOpenFloor) {
    GUICatacombMap fresh;
    fresh.init();
    EXPECT_EQ(fresh.getScale(), 0.f);
    // There is no map under id 0, so the scale stays at its starting value.
    fresh.setMap(0, 100.f, 100.f);
    EXPECT_EQ(fresh.getScale(), 0.f) << "id 0 does nothing";

    storeCatacomb(3, 4, 2, "0");  // one wall, the rest missing
    GUICatacombMap map;
    map.init();
    map.setMap(3, 800.f, 200.f);
    const float s256 = static_cast<float>(Gui::Units::S(256.f));
    // The larger ratio wins, so the map fills the space and may reach beyond it. Here the width
    // asks for 200 / s256 and the height for 100 / s256; with the first, the two rows are 400 high
    // in a space of 200.
    EXPECT_FLOAT_EQ(map.getScale(), std::max(800.f / (4 * s256), 200.f / (2 * s256)));
    const int c = static_cast<int>(map.getCellSize());
    const auto tiles = drawn(map);
    EXPECT_EQ(cell(tiles, 0, 0, c, map.getHeight()), std::vector<std::string>{"empty_cell"});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // The one wall of the layout, checked above.
            if (x == 0 && y == 0) continue;
            const auto codes = cell(tiles, x, y, c, map.getHeight());
            ASSERT_FALSE(codes.empty()) << x << "," << y;
            // Only the start of the code is compared, since the variant depends on the passages
            // and on chance. "empty_cell" does not pass, as it merely ends in "cell".
            EXPECT_EQ(codes.front().rfind("cell_", 0), 0u) << "open floor at " << x << "," << y;
        }
}

TEST_F(MapCatacombTest, PadPointsAndTheEliteCellFromTheActiveEvent) {
    // The five letters give five points in all: two chests, two ladders and one well.
    storeCatacomb(1, 3, 2,
                  "WCS\r\n"
                  ".BV",
                  7);
    struct Case {
        int elite;
        int x, y;  // -1: no elite
    };
    // The elite's location counts the cells row by row from 1. In a maze three wide, 4 becomes
    // index 3, that is column 0 of row 1, and 6 becomes index 5, column 2 of row 1. 0 means no
    // elite.
    const Case cases[] = {{1, 0, 0}, {3 + 1, 0, 1}, {6, 2, 1}, {0, -1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.elite);
        // Set before the map is drawn, because setMap() reads the event for the pad.
        activeEvent(7, k.elite);
        GUICatacombMap map;
        map.init();
        map.setMap(1, 300.f, 200.f);
        ASSERT_TRUE(map.getPad());
        const auto& points = map.getPad()->getPoints();
        EXPECT_EQ(points.at("chest").size(), 2u);
        EXPECT_EQ(points.at("ladder").size(), 2u);
        EXPECT_EQ(points.at("well").size(), 1u);
        const float c = map.getCellSize();
        const float h = static_cast<float>(map.getPad()->getHeight());
        if (k.x < 0) {
            // The key is there even without an elite, with an empty list; at() would throw if it
            // were missing.
            EXPECT_TRUE(points.at("elite").empty());
        } else {
            ASSERT_EQ(points.at("elite").size(), 1u);
            EXPECT_FLOAT_EQ(points.at("elite")[0].x, k.x * c + c / 2);
            // Measured from the bottom: with cells of 100 and a pad 200 high, the elite of cell
            // (2, 1) is at (250, 50).
            EXPECT_FLOAT_EQ(points.at("elite")[0].y, h - (k.y * c + c / 2));
        }
        // The icons in key order: chests, the elite, the ladders, the well.
        std::vector<std::string> icons;
        for (const Drawn& d : drawn(*map.getPad())) icons.push_back(d.code);
        std::vector<std::string> expected{"icon_chest", "icon_chest"};
        // In key order "elite" comes after "chest" and before "ladder", so its icon belongs in the
        // middle of the list.
        if (k.x >= 0) expected.push_back("icon_elite");
        for (const char* more : {"icon_ladderUp", "icon_ladderUp", "icon_oasis"}) expected.push_back(more);
        EXPECT_EQ(icons, expected);
    }
    // Without the event, no elite.
    user().m_activeEvents.replaceAll(AmfLongMap<EventInfo>());
    GUICatacombMap map;
    map.init();
    map.setMap(1, 300.f, 200.f);
    EXPECT_TRUE(map.getPad()->getPoints().at("elite").empty());
}

TEST_F(MapCatacombTest, TheSameLayoutKeepsItsTilesAndRefreshesThePad) {
    storeCatacomb(1, 3, 2, "...\r\n...");
    activeEvent(7, 1);
    GUICatacombMap map;
    map.init();
    map.setMap(1, 300.f, 200.f);
    const auto before = drawn(map);
    const float scale = map.getScale();
    // Location 5 is index 4, column 1 of row 1, so the elite moves one column to the right.
    activeEvent(7, 5);
    // The same id with another size: the maze is kept and the pad alone is brought up to date.
    map.setMap(1, 900.f, 900.f);
    EXPECT_EQ(map.getScale(), scale) << "not redrawn for another size";
    const auto after = drawn(map);
    ASSERT_EQ(after.size(), before.size());
    // The floor variants are random, so equal codes show that the tiles were not chosen anew.
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].code, before[i].code);
    const float c = map.getCellSize();
    ASSERT_EQ(map.getPad()->getPoints().at("elite").size(), 1u);
    EXPECT_FLOAT_EQ(map.getPad()->getPoints().at("elite")[0].x, 1 * c + c / 2) << "the pad follows the event";
    // Clearing forgets the maze: the next call draws again.
    map.clear();
    EXPECT_FALSE(map.getPad());
    EXPECT_TRUE(map.getChildren().empty());
    map.setMap(1, 900.f, 900.f);
    // The first scale was 100 / s256 (300 over 3 columns, 200 over 2 rows). Drawn anew for 900 x
    // 900 it is the larger of 300 and 450, so it must have grown.
    EXPECT_GT(map.getScale(), scale);
}

TEST_F(MapCatacombTest, TheSeedMakesTheFloorVariantsReproducible) {
    storeCatacomb(1, 4, 4, "................");
    // A new map for each call, so no kept maze can make the two results equal.
    auto codes = [&] {
        GUICatacombMap map;
        map.init();
        map.setMap(1, 400.f, 400.f);
        std::vector<std::string> out;
        for (const Drawn& d : drawn(map)) out.push_back(d.code);
        return out;
    };
    Utils::srand(11);
    const auto first = codes();
    // Drawing uses up random numbers, so the seed has to be set again right before the second
    // call.
    Utils::srand(11);
    EXPECT_EQ(codes(), first);
    std::set<std::string> variants(first.begin(), first.end());
    EXPECT_GT(variants.size(), 2u) << "several floor variants";
}

}  // namespace
}  // namespace qm::test
