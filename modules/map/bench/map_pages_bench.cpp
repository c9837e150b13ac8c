// Costs of the world map's catacomb and pursuit page (printed as counters, not timed): drawing a
// 64 x 64 catacomb with its points, and the pursuit page with 200 rows over 60 s of frames, their
// time texts rebuilt once a second. Needs a display:
// run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Random.h"
#include "data/AchievementToItemRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/cache/ImageService.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "game/script/ScriptClient.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUICatacombMap.h"
#include "modules/map/GUIMap.h"
#include "modules/map/GUIPursuitPage.h"
#include "protocol/events/PayloadRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Builds an Array record by assigning the members in list order, so a name given twice keeps its
// last value. Calls nest, since a member's value may itself be a record, as "target" and "place"
// are below.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Each code serves twice: as the key of its CatacombImage and as the stem of its picture path, so
// "cell_01" gives bench/cat/cell_01.png. The order carries no meaning.
const char* const kCodes[] = {"cell_01", "cell_02", "cell_03",    "cell_04",    "cell_05",   "cell_06",
                              "cell_07", "cell_08", "cell_ub_01", "cell_ub_02", "cell_bl",   "cell_br",
                              "empty_cell", "bridge_h", "bridge_v", "color_red", "color_blue", "icon_oasis",
                              "icon_chest", "icon_ladderUp", "icon_elite"};

// Shared ownership of the created textures, so that a purge of those only the cache still holds
// leaves them in place.
std::vector<std::shared_ptr<cocos2d::CCTexture2D>> held;

/// The catacomb's pictures in the texture cache, and a 64 x 64 maze: every third cell a wall,
/// every seventh a coded room.
void storeCatacomb() {
    World* world = World::getInstance();
    AmfMap<CatacombImage> images;
    for (const char* code : kCodes) {
        const std::string path = std::string("bench/cat/") + code + ".png";
        // Four bytes a pixel, 65,536 in all, each 180, alpha included: the pictures are uniform
        // and slightly transparent.
        std::vector<unsigned char> rgba(128 * 128 * 4, 180);
        auto image = std::make_shared<cocos2d::CCImage>();
        image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), cocos2d::CCImage::RawRGBA, 128, 128);
        if (auto texture = Image::createTextureFromImage(image, path)) held.push_back(texture);
        images[code] = CatacombImage(object({{"code", code}, {"picture", path}}));
    }
    world->setCatacombImages(std::move(images));
    std::string stamp;
    // The index n % 6 stays below the six letters; the terminating null is never picked.
    const char codes[] = "BCRSVW";
    for (int y = 0; y < 64; ++y) {
        // The separator goes before every row but the first, so the stamp has no trailing break:
        // 64 * 64 cells and 63 two-character breaks, 4,222 characters.
        if (y) stamp += "\r\n";
        for (int x = 0; x < 64; ++x) {
            const int n = x + y * 64;
            // The wall test comes first, so a cell divisible by both 3 and 7, such as 21, is a
            // wall. Cell 7 becomes 'C' (7 % 6 = 1) and cell 14 'R' (14 % 6 = 2). As 64 is not a
            // multiple of 3, the walls shift by one column from row to row.
            stamp += n % 3 == 0 ? '0' : n % 7 == 0 ? codes[n % 6] : '.';
        }
    }
    AmfLongMap<CatacombMap> maps;
    maps[1] = CatacombMap(object({{"id", 1}, {"width", 64}, {"height", 64}, {"mapStamp", stamp}, {"eventId", 7}}));
    world->setCatacombMaps(std::move(maps));
}

void BM_DrawA64By64Catacomb(benchmark::State& state) {
    storeCatacomb();
    // Seeded once before the loop, so each run starts from the same random sequence and later
    // iterations carry on along it.
    Utils::srand(1);
    std::size_t tiles = 0, icons = 0;
    for (auto _ : state) {
        // A new map each pass: the time covers construction, layout and destruction, and the two
        // counts keep the last pass's values.
        GUICatacombMap map;
        map.init();
        map.setMap(1, 1000.f, 700.f);
        tiles = map.getChildren().size();
        icons = map.getPad() ? map.getPad()->getChildren().size() : 0;
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["icons"] = static_cast<double>(icons);
}
BENCHMARK(BM_DrawA64By64Catacomb)->Unit(benchmark::kMillisecond);

void BM_PursuitPageWith200RowsOverAMinuteOfFrames(benchmark::State& state) {
    World* world = World::getInstance();
    // The kind 5 here must equal the kindId of template 50 below, which ties the bag's items to
    // the setting.
    world->setSettings(Settings(object({{"invisMarkItemKind", 5}})));
    AmfLongMap<ItemTpl> tpls;
    tpls[50] = ItemTpl(object({{"id", 50}, {"title", "Метка охотника"}, {"kindId", 5}}));
    world->setItemTpls(std::move(tpls));
    UserVO::Data& user = world->getUserVO()->getData();
    user.m_userTracking.clear();
    // The nearest finish time is 600 s ahead, well past the 60 simulated seconds, so no deadline
    // falls within them.
    for (int i = 0; i < 100; ++i)
        user.m_userTracking.push_back(
            UserTracking(object({{"target", object({{"nick", "Цель " + std::to_string(i)}})},
                                 {"finishTime", getServerTime() + 600 + i},
                                 {"online", false}}))
                .m_fields);
    for (int i = 0; i < 100; ++i)
        user.m_bag.addItem(ItemData(object({{"id", "mark" + std::to_string(i)},
                                           {"itemTplId", 50},
                                           {"place", object({{"bag", 1}})},
                                           {"expireTime", getServerTime() + 3600 + i}})));
    auto page = world->getMainGUI()->getMap()->getPursuitPage();
    // Must follow the filling of the tracking list and the bag, whose 100 entries each make up the
    // 200 rows.
    page->rebuild();
    // Borrowed pointers: the page's list owns the rows, so it must not be rebuilt while they are
    // in use. The cast is unchecked and relies on every item being a GUIPursuitItem.
    std::vector<GUIPursuitItem*> rows;
    for (int i = 0; i < page->getList()->getItemCount(); ++i)
        rows.push_back(static_cast<GUIPursuitItem*>(page->getList()->getItemAt(i).get()));
    int refreshes = 0;
    for (auto _ : state) {
        // 3,600 frames of 1/60 s make the minute; with 200 rows that is 720,000 updates.
        for (int frame = 0; frame < 60 * 60; ++frame)
            for (GUIPursuitItem* row : rows) row->update(1.f / 60.f);
    }
    for (GUIPursuitItem* row : rows) refreshes += row->getTimeRefreshes();
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["time_texts_per_row"] = rows.empty() ? 0.0 : static_cast<double>(refreshes) / rows.size();
}
// One iteration is fixed because the refresh counts add up over the loop: a second pass would
// double the reported texts per row.
BENCHMARK(BM_PursuitPageWith200RowsOverAMinuteOfFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The window comes first because loading the atlas needs its GL context.
    qm::bench::BenchGLWindow window("map pages bench", 1120, 720);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->rebuildRegistry();
    gui->refreshHud();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the world's reference, leaving the local one, which is released before the window
    // because it was declared after it.
    World::getInstance()->setMainGUI(nullptr);
    return 0;
}
