// Costs of the world map: the whole rebuild of the markers on the large generated world (400
// locations with map points, from the facts the content generator writes them from) with 2,000
// farm points and 100 houses held by the player, and the resident memory after 1,000 openings and
// closings of the map and of its teleport popup, each followed by what a frame does (printed as
// counters, not timed); a frame of the open map at growing sizes (the main thread's own work, the
// GL calls skipped, and the frame as it runs with its draw calls); and the three builders of the farm and clan layers (clan, profession,
// sidian markers) on that world with 2,000 farm points of the three kinds, a clan at war with its
// members online and its point records, and the player's own points. Needs a display:
// run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/bench/BenchClocks.h"
#include "engine/bench/BenchGLCalls.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/CCGLState.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUIPopupManager.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "modules/map/GUIMapLayer.h"
#include "records/ClanRecords.h"
#include "records/ReputationRanks.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "user/UserFarmPointVO.h"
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

/// The generated maps and `areaCount` locations on them, five farm points a location spread over
/// them, a house the player rents for every four locations, the two instance templates.
void storeWorld(int areaCount) {
    const int farmPoints = areaCount * kFarmPoints / kLargeAreas;
    const int houseCount = areaCount * kHouses / kLargeAreas;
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
    for (int id = 1; id <= areaCount; ++id) {
        const dc::MapPointFacts point = dc::mapPointOf(id, areaCount);
        areas[id] = Area(object({{"id", id},
                                 {"mapId", point.mapId},
                                 {"mapPosX", point.x},
                                 {"mapPosY", point.y},
                                 {"mapTitle", "Место " + std::to_string(id)}}));
    }
    world->setAreas(std::move(areas));
    AmfLongMap<FarmPoint> points;
    for (int id = 1; id <= farmPoints; ++id)
        points[id] = FarmPoint(object({{"id", id}, {"areaId", 1 + id % areaCount}, {"farmId", 1}}));
    world->setFarmPoints(std::move(points));
    AmfLongMap<House> houses;
    AmfLongMap<UserHouse> held;
    for (int id = 1; id <= houseCount; ++id) {
        houses[id] = House(object({{"id", id}, {"areaId", 1 + (id * 7) % areaCount}, {"chest", "room" + std::to_string(id)}}));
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

/// The large world: 400 locations, 2,000 farm points, 100 houses.
void storeLargeWorld() {
    storeWorld(kLargeAreas);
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

/// The whole rebuild at growing sizes: the argument is the number of locations (farm points and
/// houses grow with it). A linear rebuild costs about four times more at each step.
void BM_RebuildMarkersAtGrowingSizes(benchmark::State& state) {
    storeWorld(static_cast<int>(state.range(0)));
    auto map = World::getInstance()->getMainGUI()->getMap();
    map->open();
    if (!map->isBackLoaded()) state.SkipWithError("the map's pictures are not up");
    for (auto _ : state) {
        map->rebuildMarkers();
        benchmark::DoNotOptimize(map->getAreaLabels().size());
    }
    state.counters["chest_frames"] = static_cast<double>(map->getChestMarkers().size());
    map->close();
    storeLargeWorld();
}
BENCHMARK(BM_RebuildMarkersAtGrowingSizes)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

using qm::bench::processSeconds;
using qm::bench::threadSeconds;

/// A frame of the open map: its update pass and its drawing. First argument: the number of
/// locations (farm points and houses grow with it); second: 1 skips the GL calls that set state
/// or draw (own_ms: the main thread's own work), 0 runs the frame as it is (its draw calls and the
/// processor time of all threads, the software rasteriser's included).
void BM_MapFrameAtGrowingSizes(benchmark::State& state) {
    const int areaCount = static_cast<int>(state.range(0));
    const bool skipping = state.range(1) != 0;
    storeWorld(areaCount);
    auto map = World::getInstance()->getMainGUI()->getMap();
    map->open();
    if (!map->isBackLoaded()) state.SkipWithError("the map's pictures are not up");
    auto& gl = cocos2d::CCGLState::getInstance();
    qm::bench::GLCallStats& calls = qm::bench::glCallStats();
    // One frame first: what the opening left for the first frame is not the steady frame.
    map->updateTree(1.f / 60.f);
    map->visit();
    glFinish();
    double ownSeconds = 0.0;
    const std::uint64_t drawsBefore = calls.draws;
    const double processStart = processSeconds();
    for (auto _ : state) {
        calls.skipping = skipping;
        const double start = threadSeconds();
        map->updateTree(1.f / 60.f);
        map->visit();
        ownSeconds += threadSeconds() - start;
        calls.skipping = false;
        glFinish();
    }
    const double processTotal = processSeconds() - processStart;
    // Skipped calls left GL out of step with the engine's caches.
    gl.bindTexture(GL_TEXTURE_2D, 0);
    gl.setBlendEnabled(true);
    gl.setDefaultBlendFunc();
    gl.unuseProgram();
    state.SetLabel(skipping ? "GL state and draw calls skipped" : "as it runs");
    state.counters["titles"] = static_cast<double>(map->getAreaLabels().size());
    if (auto* layer = dynamic_cast<GUIMapLayer*>(map->getMapLayer().get()))
        state.counters["layer_children_drawn"] = layer->getDrawnChildCount();
    state.counters["layer_children"] = map->getMapLayer()->getChildCount();
    if (skipping) {
        state.counters["own_ms"] = benchmark::Counter(ownSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    } else {
        state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(calls.draws - drawsBefore),
                                                          benchmark::Counter::kAvgIterations);
        state.counters["process_cpu_ms"] =
            benchmark::Counter(processTotal * 1000.0, benchmark::Counter::kAvgIterations);
    }
    map->close();
    endFrame();
    storeLargeWorld();
}
BENCHMARK(BM_MapFrameAtGrowingSizes)
    ->ArgsProduct({{100, 400, 1600}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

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

// ---- the farm and clan layers -------------------------------------------------------------------

constexpr int kClanWarFarm = 1;
constexpr int kSidianFarm = 3;
constexpr int kHerbFarm = 10;
constexpr int kHerbProfession = 2;
constexpr int kClanMembers = 200;

bool atSea(int areaId) {
    return areaId > 4 && areaId % 4 == 0;
}

BaseUser onlineMember(const std::string& nick, int areaId) {
    BaseUser member;
    member.m_fields[2] = nick;
    member.m_fields[16] = true;
    member.m_fields.setInt(18, areaId);
    return member;
}

/// The large world with a quarter of its further locations on the sea map, 2,000 farm points
/// (sidian points at sea, clan-war and herb points on land), the herbalist's reputation just short
/// of every other point, a clan at war with members online everywhere, a record of the clan or
/// of the area for most contested points, and 300 points of the player's own.
void storeFarmWorld() {
    storeLargeWorld();
    World* world = World::getInstance();
    AmfLongMap<Area> areas;
    for (int id = 1; id <= kLargeAreas; ++id) {
        const dc::MapPointFacts point = dc::mapPointOf(id, kLargeAreas);
        areas[id] = Area(object({{"id", id},
                                 {"mapId", atSea(id) ? dc::kSeaMapId : point.mapId},
                                 {"mapPosX", point.x},
                                 {"mapPosY", point.y},
                                 {"mapTitle", "Место " + std::to_string(id)}}));
    }
    world->setAreas(std::move(areas));
    AmfMap<AmfMap<int>> enums;
    enums["farm"]["clanWar"] = kClanWarFarm;
    enums["farm"]["sidians"] = kSidianFarm;
    enums["farmPointState"]["grow"] = 1;
    enums["farmPointState"]["ready"] = 2;
    world->setEnum(std::move(enums));
    AmfLongMap<Farm> farms;
    farms[kClanWarFarm] = Farm(object({{"id", kClanWarFarm}, {"code", kClanWarFarm}}));
    farms[kSidianFarm] = Farm(object({{"id", kSidianFarm}, {"code", kSidianFarm}}));
    farms[kHerbFarm] = Farm(object({{"id", kHerbFarm},
                                    {"profId", kHerbProfession},
                                    {"code", kHerbFarm},
                                    {"mapIcon", "static/data/gui/map/farm_herb.png"}}));
    world->setFarms(std::move(farms));
    AmfLongMap<Prof> profs;
    profs[kHerbProfession] = Prof(object({{"id", kHerbProfession}, {"reputationId", 6}}));
    world->setProfs(std::move(profs));
    AmfLongMap<Reputation> reputations;
    reputations[6] = Reputation(object({{"id", 6}, {"attr", "rep6"}}));
    world->setReputations(std::move(reputations));
    core::Amf ranks(core::AmfKind::Array);
    for (int q = 1; q <= 2; ++q)
        ranks[std::to_string(q)] = object({{"id", q}, {"attrValue", 100 * q}, {"quality", q}, {"reputationId", 6}});
    world->setReputationRanks(ReputationRanks::readFromAmf(ranks));
    AmfLongMap<FarmPointType> types;
    for (int q = 1; q <= 2; ++q) types[q] = FarmPointType(object({{"id", q}, {"quality", q}}));
    world->setFarmPointTypes(std::move(types));
    AmfLongMap<FarmResource> resources;
    const char* const colours[] = {"blue", "purple", "red"};
    for (int id = 1; id <= 3; ++id) resources[id] = FarmResource(object({{"id", id}, {"mapIconType", colours[id - 1]}}));
    world->setFarmResources(std::move(resources));
    AmfLongMap<FarmPoint> points;
    for (int id = 1; id <= kFarmPoints; ++id) {
        const int areaId = 1 + id % kLargeAreas;
        const int farm = atSea(areaId) ? kSidianFarm : id % 3 == 0 ? kClanWarFarm : kHerbFarm;
        points[id] = FarmPoint(object({{"id", id},
                                       {"areaId", areaId},
                                       {"farmId", farm},
                                       {"farmPointTypeId", 1 + id % 2},
                                       {"resourceId", 1 + id % 3}}));
    }
    world->setFarmPoints(std::move(points));

    UserVO::Data& user = world->getUserVO()->getData();
    user.m_activeFarmProf = kHerbProfession;
    user.m_attrs["rep6"] = 150;
    user.m_clan.clear();
    user.m_clan.setId(5);
    user.m_clan.setTitle("Северяне");
    user.m_clan.getInWar().setId(6);
    user.m_clan.getInWar().setTitle("Южане");
    user.m_clan.getInWar().setWarOpponent(true);
    for (int i = 0; i < kClanMembers; ++i)
        user.m_clan.addMember(onlineMember("member" + std::to_string(i), 1 + (i * 13) % kLargeAreas));
    BaseUser::Clan clans[2];
    clans[0].m_fields[3] = std::string("Северяне");
    clans[1].m_fields[3] = std::string("Южане");
    user.m_farmPoints.clear();
    for (int id = 1; id <= kFarmPoints; ++id) {
        const FarmPoint* tpl = world->getFarmPoint(id);
        const int farm = tpl->m_fields.getInt(2);
        auto record = std::make_shared<UserFarmPointVO>(id, "");
        record->setTemplate(tpl);
        record->setState(1 + id % 2);
        record->setReady(id % 2 == 1);
        if (farm == kHerbFarm) {
            if (id % 3 == 1) user.m_farmPoints[id] = record;
            continue;
        }
        if (id % 5 == 0) record->setFightId("fight" + std::to_string(id));
        if (id % 7 == 0) record->setTeamDefender(1);
        BaseUser owner;
        owner.m_fields[11] = clans[id % 2];
        record->setOwner(owner);
        (id % 4 == 0 ? user.m_clan.getClanFarmPoints() : user.m_clan.getClanAreaFarmPoints())[id] = record;
    }
}

void clearFarmWorld() {
    UserVO::Data& user = World::getInstance()->getUserVO()->getData();
    user.m_clan.clear();
    user.m_farmPoints.clear();
    user.m_activeFarmProf = 0;
    user.m_attrs.erase("rep6");
}

/// Opens the map on the farm world, on the sea map when asked.
std::shared_ptr<GUIMap> openFarmMap(benchmark::State& state, bool sea) {
    storeFarmWorld();
    auto map = World::getInstance()->getMainGUI()->getMap();
    map->open();
    if (sea) map->showMap(dc::kSeaMapId);
    if (!map->isBackLoaded()) state.SkipWithError("the map's pictures are not up");
    return map;
}

void BM_BuildClanMarkersDuringAWar(benchmark::State& state) {
    auto map = openFarmMap(state, false);
    if (!map->getClanWarsPage()) state.SkipWithError("no clan war on the map");
    for (auto _ : state) {
        map->buildClanMarkers();
        benchmark::DoNotOptimize(map->getClanMarkers().size());
    }
    state.counters["clan_markers"] = static_cast<double>(map->getClanMarkers().size());
    map->close();
    clearFarmWorld();
}
BENCHMARK(BM_BuildClanMarkersDuringAWar)->Unit(benchmark::kMillisecond);

void BM_BuildProfessionMarkers(benchmark::State& state) {
    auto map = openFarmMap(state, false);
    for (auto _ : state) {
        map->buildProfessionMarkers();
        benchmark::DoNotOptimize(map->getProfessionMarkers().size());
    }
    state.counters["profession_markers"] = static_cast<double>(map->getProfessionMarkers().size());
    map->close();
    clearFarmWorld();
}
BENCHMARK(BM_BuildProfessionMarkers)->Unit(benchmark::kMillisecond);

void BM_BuildSidianMarkers(benchmark::State& state) {
    auto map = openFarmMap(state, true);
    for (auto _ : state) {
        map->buildSidianMarkers();
        benchmark::DoNotOptimize(map->getSidianFrames().size());
    }
    state.counters["deposits"] = static_cast<double>(map->getSidianFrames().size());
    state.counters["clan_swords"] = static_cast<double>(map->getClanGeyserMarkers().size());
    state.counters["other_swords"] = static_cast<double>(map->getOtherGeyserMarkers().size());
    map->close();
    clearFarmWorld();
}
BENCHMARK(BM_BuildSidianMarkers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("map bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    qm::bench::installGLCallWrappers();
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
