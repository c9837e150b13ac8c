// Costs of the world map: the whole rebuild of the markers on the large generated world (400
// locations with map points, from the facts the content generator writes them from) with 2,000
// farm points and 100 houses held by the player, and the resident memory after 1,000 openings and
// closings of the map and of its teleport popup, each followed by what a frame does (printed as
// counters, not timed). Needs a display:
// run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/ImageService.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUIPopupManager.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "records/ClanRecords.h"
#include "records/Settings.h"
#include "tests/support/GeneratedWorldFacts.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace dc = qm::devcontent;

core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kLargeAreas = 400;
constexpr int kFarmPoints = 2000;
constexpr int kHouses = 100;

/// The map pictures stay held, as pictures read once and kept: the frame's purge would otherwise
/// drop the closed map's pictures and every cycle would measure the driver's texture recycling.
std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& heldPictures() {
    static std::vector<std::shared_ptr<cocos2d::CCTexture2D>> held;
    return held;
}

void cachePicture(const std::string& path, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 200);
    auto image = std::make_shared<cocos2d::CCImage>();
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), cocos2d::CCImage::RawRGBA, width, height);
    if (auto texture = Image::createTextureFromImage(image, path)) heldPictures().push_back(texture);
}

void cacheMapPictures() {
    for (const dc::MapFacts& facts : dc::kMaps) {
        cachePicture(dc::mapBackPath(facts.id), facts.width * 2, facts.height * 2);
        cachePicture(dc::mapFrontPath(facts.id), facts.width * 2, facts.height * 2);
    }
}

/// The generated maps and the large world's locations on them, 2,000 farm points spread over
/// them, 100 houses the player rents, the two instance templates.
void storeLargeWorld() {
    World* world = World::getInstance();
    world->setSettings(Settings(object({{"mainMapId", dc::kMainMapId}, {"minLevelCatacomb", dc::kMinLevelCatacomb}})));
    world->setSeaportSettings(SeaportSettings(object({{"mapId", dc::kSeaMapId}})));
    AmfLongMap<Map> maps;
    for (const dc::MapFacts& facts : dc::kMaps) {
        maps[facts.id] = Map(object({{"id", facts.id},
                                     {"title", facts.title},
                                     {"mapBg", dc::mapBackPath(facts.id)},
                                     {"mapFg", dc::mapFrontPath(facts.id)},
                                     {"publicMap", facts.isPublic},
                                     {"order", facts.order},
                                     {"isCatacomb", facts.isCatacomb}}));
    }
    cacheMapPictures();
    world->setMaps(std::move(maps));
    AmfLongMap<Area> areas;
    for (int id = 1; id <= kLargeAreas; ++id) {
        const dc::MapPointFacts point = dc::mapPointOf(id, kLargeAreas);
        areas[id] = Area(object({{"id", id},
                                 {"mapId", point.mapId},
                                 {"mapPosX", point.x},
                                 {"mapPosY", point.y},
                                 {"mapTitle", "Место " + std::to_string(id)}}));
    }
    world->setAreas(std::move(areas));
    AmfLongMap<FarmPoint> points;
    for (int id = 1; id <= kFarmPoints; ++id)
        points[id] = FarmPoint(object({{"id", id}, {"areaId", 1 + id % kLargeAreas}, {"farmId", 1}}));
    world->setFarmPoints(std::move(points));
    AmfLongMap<House> houses;
    AmfLongMap<UserHouse> held;
    for (int id = 1; id <= kHouses; ++id) {
        houses[id] = House(object({{"id", id}, {"areaId", 1 + (id * 7) % kLargeAreas}, {"chest", "room" + std::to_string(id)}}));
        held[id] = UserHouse(object({{"rent", 1.0e12}}));
    }
    world->setHouses(std::move(houses));
    world->getUserVO()->setHouses(held);
    AmfLongMap<InstanceTpl> instances;
    for (int id : dc::kInstanceTplIds)
        instances[id] = InstanceTpl(object({{"id", id}, {"enterLocationMap", dc::kInstanceEntranceAreaId}}));
    world->setInstanceTpls(std::move(instances));
    UserVO::Data& user = world->getUserVO()->getData();
    user.m_areaId = dc::kStartAreaId;
    user.m_level = 5;
}

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// What the client's frame does after the window's work: the bus delivered, the textures only
/// the cache holds dropped (the world's per-frame purge: the open and close snapshots of each
/// new teleport popup go there) and the GL work finished (the buffer swap). Without it the
/// cycles measure the driver's queued work and the dead snapshots, not the map.
void endFrame() {
    Model::getInstance()->flush();
    Image::removeUnusedTextures();
    glFinish();
}

void BM_RebuildMarkersOnTheLargeWorld(benchmark::State& state) {
    storeLargeWorld();
    auto map = World::getInstance()->getMainGUI()->getMap();
    map->open();
    if (!map->isBackLoaded()) state.SkipWithError("the map's pictures are not up");
    for (auto _ : state) {
        map->rebuildMarkers();
        benchmark::DoNotOptimize(map->getAreaLabels().size());
    }
    state.counters["titles"] = static_cast<double>(map->getAreaLabels().size());
    state.counters["chest_frames"] = static_cast<double>(map->getChestMarkers().size());
    map->close();
}
BENCHMARK(BM_RebuildMarkersOnTheLargeWorld)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseTheMapAndItsPopupsAThousandTimes(benchmark::State& state) {
    storeLargeWorld();
    auto gui = World::getInstance()->getMainGUI();
    auto map = gui->getMap();
    long before = 0, after = 0;
    for (auto _ : state) {
        before = residentKb();
        for (int i = 0; i < 1000; ++i) {
            map->open();
            if (map->getTeleportMarkers().empty()) state.SkipWithError("the map shows no markers");
            map->openTeleportDialog(2, PropertyBag());
            map->close();
            endFrame();
        }
        after = residentKb();
    }
    state.counters["resident_kb_before"] = static_cast<double>(before);
    state.counters["resident_kb_after"] = static_cast<double>(after);
    state.counters["popups_alive"] = static_cast<double>(gui->getPopupManager()->getChildCount());
    state.counters["cached_textures"] = static_cast<double>(cocos2d::CCTextureCache::getInstance()->getTextures().size());
}
BENCHMARK(BM_OpenAndCloseTheMapAndItsPopupsAThousandTimes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("map bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->rebuildRegistry();
    gui->refreshHud();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::getInstance()->setMainGUI(nullptr);
    return 0;
}
