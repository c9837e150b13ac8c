// Costs of the location map: reading 10,000 description blocks, a hover pick over 1,000 objects
// (what each mouse move costs), one frame (update and drawing) of 1,000 objects with the bot
// sort, against the 16.7 ms of a 60 Hz frame, applying a set of 2,000 links the first time and
// again unchanged, a sweep over 2,000 objects, and a full location of 300 roaming bots and 300
// SWF pictures from the generated movies (with the share of the bots' y-sort and the draw calls,
// and once more with GL's state and draw calls skipped: the main thread's own work), the main
// location screen's frame over such a location with each of its programs, and entering a location
// whose client data is 1 MB of "}". Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/CCData.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/bench/BenchClocks.h"
#include "engine/bench/BenchGLCalls.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/MapDescription.h"
#include "modules/location/RazmapObject2.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/BotTpl.h"
#include "tests/support/SwfWriter.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kObjects = 1000;

/// An object that draws a 24 x 24 quad and hits inside it.
template <class Base>
class Quad : public Base {
public:
    template <class... Args>
    explicit Quad(Args&&... args) : Base(std::forward<Args>(args)...) {}
    void draw() override {
        cocos2d::setDrawColor4B(120, 90, 60, 255);
        cocos2d::drawSolidRect(0.f, 0.f, 24.f, 24.f);
    }
    bool hitTest(const cocos2d::CCPoint& p) override {
        const cocos2d::CCPoint& at = this->getPosition();
        return p.x >= at.x && p.x < at.x + 24.f && p.y >= at.y && p.y < at.y + 24.f;
    }
};

template <class T, class... Args>
std::shared_ptr<T> place(AreaMap::ObjectList& list, int i, Args&&... args) {
    auto object = std::make_shared<Quad<T>>(std::forward<Args>(args)...);
    object->setPosition(cocos2d::CCPoint(static_cast<float>((i * 37) % (kWidth - 24)),
                                         static_cast<float>((i * 53) % (kHeight - 24))));
    list.push_back(object);
    return object;
}

/// 1,000 objects: 400 SWF, 300 bots, 100 gathering, 100 regions, 100 buttons, every tenth with
/// an action icon.
std::shared_ptr<AreaMap> makeMap() {
    auto map = makeAreaMap();
    map->setSize(kWidth, kHeight);
    for (int i = 0; i < kObjects; ++i) {
        std::shared_ptr<MapObject> object;
        if (i < 400)
            object = place<SwfObject2>(map->getSwfObjects(), i, map.get());
        else if (i < 700)
            object = place<BotObject2>(map->getBots(), i, map.get());
        else if (i < 800)
            object = place<FarmPointObject>(map->getFarmObjects(), i, map.get(), nullptr);
        else if (i < 900)
            object = place<RazmapObject2>(map->getRazmapObjects(), i, map.get());
        else
            object = place<GUIAreaButton>(map->getButtons(), i, map.get());
        if (i % 10 == 0) object->setStatusIcon("mouse");
        object->activate();
    }
    return map;
}

void BM_ReadDescriptionBlocks(benchmark::State& state) {
    std::string description;
    for (int i = 0; i < 10000; ++i)
        description +=
            "{type: swf, src: " + std::to_string(i) + ", x: 120, y: 340, status: talk, label: [(a, b)]}";
    for (auto _ : state) {
        std::size_t pos = 0;
        std::size_t sum = 0;
        while (pos < description.size()) {
            const std::string block = MapDescription::nextBlock(description, pos);
            sum += MapDescription::text(block, "type:").size();
            sum += static_cast<std::size_t>(MapDescription::intValue(block, "src:") +
                                            MapDescription::intValue(block, "x:") +
                                            MapDescription::intValue(block, "y:"));
            sum += MapDescription::text(block, "label:").size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["blocks"] = 10000;
}
BENCHMARK(BM_ReadDescriptionBlocks)->Unit(benchmark::kMillisecond);

void BM_HoverPick(benchmark::State& state) {
    auto map = makeMap();
    int step = 0;
    for (auto _ : state) {
        const cocos2d::CCPoint point(static_cast<float>((step * 13) % kWidth),
                                     static_cast<float>((step * 7) % kHeight));
        benchmark::DoNotOptimize(map->pickAt(point, 0, true));
        ++step;
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_HoverPick)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndDrawFrame(benchmark::State& state) {
    auto map = makeMap();
    int frame = 0;
    for (auto _ : state) {
        // The bots move a little every frame, so the sort has work to do.
        int i = 0;
        for (const auto& bot : map->getBots()) {
            cocos2d::CCPoint p = bot->getPosition();
            p.y = static_cast<float>((i * 53 + frame * 3) % (kHeight - 24));
            bot->setPosition(p);
            ++i;
        }
        map->update(1.f / 60.f);
        map->drawLayer(0);
        glFinish();
        ++frame;
    }
    state.counters["objects"] = kObjects;
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_UpdateAndDrawFrame)->Unit(benchmark::kMillisecond);

/// 2,000 links of the area, each with a button or an SWF picture.
void storeLinks(int count) {
    AmfLongMap<AreaLink> links;
    for (int id = 1; id <= count; ++id) {
        core::Amf record(core::AmfKind::Array);
        record["id"] = id;
        record["fromId"] = 0;
        record["toId"] = id % 2;
        record["order"] = id % 17;
        record["title"] = "link";
        record["clientData"] = id % 2 ? "{type: button, x: " + std::to_string(id % 900) + ", y: 40}"
                                      : std::string("{type: swf, x: 10, y: 10}");
        links[id] = AreaLink(record);
    }
    World::getInstance()->setAreaLinks(std::move(links));
}

std::map<int, int> linkSet(int count) {
    std::map<int, int> set;
    for (int id = 1; id <= count; ++id) set[id] = 0;
    return set;
}

void BM_ApplyLinksFirstTime(benchmark::State& state) {
    storeLinks(2000);
    const std::map<int, int> links = linkSet(2000);
    for (auto _ : state) {
        state.PauseTiming();
        auto map = makeAreaMap();
        state.ResumeTiming();
        map->applyLinks(links);
        benchmark::DoNotOptimize(map->getButtons().size());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    World::getInstance()->setAreaLinks(AmfLongMap<AreaLink>());
    state.counters["links"] = 2000;
}
BENCHMARK(BM_ApplyLinksFirstTime)->Unit(benchmark::kMillisecond);

void BM_ApplyLinksUnchanged(benchmark::State& state) {
    storeLinks(2000);
    const std::map<int, int> links = linkSet(2000);
    auto map = makeAreaMap();
    map->applyLinks(links);
    for (auto _ : state) {
        map->applyLinks(links);
        benchmark::DoNotOptimize(map->getButtons().size());
    }
    World::getInstance()->setAreaLinks(AmfLongMap<AreaLink>());
    state.counters["links"] = 2000;
}
BENCHMARK(BM_ApplyLinksUnchanged)->Unit(benchmark::kMicrosecond);

void BM_SweepTwoThousandObjects(benchmark::State& state) {
    auto map = makeAreaMap();
    for (int i = 0; i < 2000; ++i) place<SwfObject2>(map->getSwfObjects(), i, map.get())->setLayer(i % 2);
    for (auto _ : state) map->sweepAll(1.f / 60.f, 0);
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_SweepTwoThousandObjects)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// A full location: 300 roaming bots and 300 SWF pictures drawn from the generated movies

void defineMovie(const std::string& path, const swftest::Bytes& bytes) {
    auto definition = TAnimationsManager::getInstance()->getDefinition(
        cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()), path);
    if (definition) definition->prepare();
}

/// The movies and tables of the location; the map holds them as long as it lives. Extra fields
/// go into the location's record.
void storeFullLocation(const core::Amf& extra = core::Amf()) {
    namespace dc = qm::devcontent;
    gameswf::player::set_use_separate_thread(false);
    World* world = World::getInstance();
    // The four pictures of the generated locations: a portal, a house, a sign and a rug.
    const dc::ObjectMovieLook looks[] = {
        {90, 120, 120, 70, 200}, {200, 160, 170, 90, 40}, {60, 50, 220, 200, 60}, {160, 40, 150, 40, 40}};
    AmfLongMap<AreaObject> objects;
    for (int id = 1; id <= 4; ++id) {
        const std::string path = "swf/objects/bench" + std::to_string(id) + ".swf";
        defineMovie(path, dc::swfAreaObjectMovie(looks[id - 1]));
        core::Amf record(core::AmfKind::Array);
        record["swf"] = path;
        objects[id] = AreaObject(record);
    }
    world->setAreaObjects(std::move(objects));
    defineMovie(dc::botMoviePath("upyr"), dc::swfBotMovie(dc::BotMovieLook{}));
    AmfLongMap<BotTpl> tpls;
    core::Amf tpl(core::AmfKind::Array);
    tpl["id"] = 1;
    tpl["level"] = 2;
    tpl["speed"] = 1.0;
    tpl["areaSwf"] = dc::botMoviePath("upyr");
    tpls[1] = BotTpl(tpl);
    world->setBotTpls(std::move(tpls));
    AmfLongMap<Area> areas;
    core::Amf area(core::AmfKind::Array);
    area["id"] = 1;
    area["zones"] = std::string("zones/1.amf");
    for (auto m = extra.membersBegin(); m != extra.membersEnd(); ++m) area[m->first] = m->second;
    areas[1] = Area(area);
    world->setAreas(std::move(areas));
    AmfLongMap<AreaBot> areaBots;
    core::Amf areaBot(core::AmfKind::Array);
    areaBot["id"] = 1;
    areaBot["areaId"] = 1;
    areaBot["botTplId"] = 1;
    areaBot["zone"] = std::string("z");
    areaBots[1] = AreaBot(areaBot);
    world->setAreaBots(std::move(areaBots));
}

/// 300 roaming bots and 300 SWF pictures on the map, the bots walking one zone over it.
void fillLocation(AreaMap& map, int width, int height) {
    for (int i = 0; i < 300; ++i) {
        auto bot = std::make_shared<BotObject2>(&map);
        AreaBotInfo info;
        info.setId(i + 1);
        info.setAreaBotId(1);
        bot->initFromServer(info);
        map.getBots().push_back(bot);
        bot->activate();
    }
    for (int i = 0; i < 300; ++i) {
        auto object = std::make_shared<SwfObject2>(&map);
        object->configure("src: " + std::to_string(i % 4 + 1) + ", x: " + std::to_string((i * 37) % width) +
                          ", y: " + std::to_string((i * 53) % height) + ", label: idle");
        map.getSwfObjects().push_back(object);
        object->activate();
    }
    core::Amf zone(core::AmfKind::Array);
    zone["name"] = std::string("z");
    zone["width"] = width;
    zone["height"] = height;
    zone["subdivs"] = 20;
    zone["fills"] = std::string(400, '1');
    map.applyZoneFile("zones/1.amf", {{"z", AreaZone(zone)}});
}

std::shared_ptr<AreaMap> makeFullLocation() {
    storeFullLocation();
    auto map = makeAreaMap();
    map->setSize(kWidth, kHeight);
    fillLocation(*map, kWidth, kHeight);
    return map;
}

void clearFullLocation() {
    World* world = World::getInstance();
    world->setAreaObjects(AmfLongMap<AreaObject>());
    world->setBotTpls(AmfLongMap<BotTpl>());
    world->setAreas(AmfLongMap<Area>());
    world->setAreaBots(AmfLongMap<AreaBot>());
    TAnimationsManager::getInstance()->clear();
}

using qm::bench::processSeconds;
using qm::bench::threadSeconds;

/// Argument 0: the frame as it runs, its draw calls counted and the processor time of all threads
/// (process_cpu_ms, the software rasteriser's included). Argument 1: the same frame with the GL
/// calls that set state or draw skipped: the main thread's own work (update, visits, display lists).
void BM_FullLocationFrame(benchmark::State& state) {
    const bool skipping = state.range(0) != 0;
    auto map = makeFullLocation();
    auto& gl = cocos2d::CCGLState::getInstance();
    qm::bench::GLCallStats& calls = qm::bench::glCallStats();
    double sortSeconds = 0.0, ownSeconds = 0.0;
    const std::uint64_t drawsBefore = calls.draws;
    const double processStart = processSeconds();
    for (auto _ : state) {
        calls.skipping = skipping;
        const double updateStart = threadSeconds();
        map->update(1.f / 60.f);
        const double updateEnd = threadSeconds();
        // The bots' y-sort alone, on a copy in the order the frame leaves them.
        AreaMap::ObjectList bots = map->getBots();
        const auto sortStart = std::chrono::steady_clock::now();
        bots.sort([](const std::shared_ptr<MapObject>& a, const std::shared_ptr<MapObject>& b) {
            return a->getPosition().y > b->getPosition().y;
        });
        sortSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - sortStart).count();
        const double drawStart = threadSeconds();
        // The map's y runs upwards from the picture's top edge.
        gl.pushMatrix();
        gl.translate(0.f, static_cast<float>(kHeight), 0.f);
        map->drawLayer(0);
        gl.popMatrix();
        ownSeconds += (updateEnd - updateStart) + (threadSeconds() - drawStart);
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
    state.counters["bots"] = 300;
    state.counters["pictures"] = 300;
    state.counters["budget_ms"] = 16.7;
    state.counters["sort_ms"] = benchmark::Counter(sortSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    if (skipping) {
        state.counters["own_ms"] = benchmark::Counter(ownSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    } else {
        state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(calls.draws - drawsBefore),
                                                          benchmark::Counter::kAvgIterations);
        state.counters["process_cpu_ms"] =
            benchmark::Counter(processTotal * 1000.0, benchmark::Counter::kAvgIterations);
    }
    map.reset();
    clearFullLocation();
}
BENCHMARK(BM_FullLocationFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The main location screen over the full location: its update (the map layer captured into the
// surface) and the surface sprite's drawing, with no program, the fog and the flashlight.

void BM_MainAreaFrame(benchmark::State& state) {
    namespace dc = qm::devcontent;
    static const char* const kPrograms[] = {"", "morok", "flashlight"};
    const char* program = kPrograms[state.range(0)];
    const char* const back = "swf/areas/bench_back.swf";
    const char* const front = "swf/areas/bench_front.swf";
    core::Amf extra(core::AmfKind::Array);
    extra["subAreaId"] = std::string("main");
    extra["areaBack"] = std::string(back);
    extra["areaFrontSwf"] = std::string(front);
    extra["hideFlag"] = true;
    if (*program) extra[program] = true;
    storeFullLocation(extra);
    defineMovie(back, dc::swfAreaBackMovie(70, 110, 150));
    // The generated locations' map clip: a shading picture low in the middle, and a flag.
    dc::AreaMapsClip clip;
    clip.x = 260;
    clip.y = 340;
    clip.width = 420;
    clip.height = 180;
    clip.r = 35;
    clip.g = 55;
    clip.b = 75;
    clip.flagX = 360;
    clip.flagY = 40;
    defineMovie(front, dc::swfAreaFrontMovie({}, &clip));

    auto holder = GUIFrame::create(kWidth, kHeight);
    auto area = std::make_shared<GUIMainArea>(makeAreaMap());
    area->init();
    area->setLayoutIgnored(true);
    holder->addChild(area);
    area->setArea(1);
    area->setPosition(0, 0, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    fillLocation(*area->getMap(), dc::kAreaBackWidth, dc::kAreaBackHeight);
    area->resume();
    double updateSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        holder->updateTree(1.f / 60.f);
        glFinish();
        updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        glClear(GL_COLOR_BUFFER_BIT);
        holder->visit();
        glFinish();
    }
    state.SetLabel(*program ? program : "no program");
    state.counters["bots"] = static_cast<double>(area->getMap()->getBots().size());
    state.counters["pictures"] = static_cast<double>(area->getMap()->getSwfObjects().size());
    state.counters["budget_ms"] = 16.7;
    state.counters["update_ms"] =
        benchmark::Counter(updateSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    area->stopAreaSounds(true);
    holder.reset();
    area.reset();
    clearFullLocation();
}
BENCHMARK(BM_MainAreaFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Entering a location whose client data is the given number of "}" (each an empty piece), against
// the same entry with none: the difference is the reading of the client data.

void BM_EnterLocationWithClosingBraces(benchmark::State& state) {
    core::Amf extra(core::AmfKind::Array);
    extra["clientData"] = std::string(static_cast<std::size_t>(state.range(0)), '}');
    extra["zones"] = std::string();  // no zone file to ask the resource manager for at each entry
    storeFullLocation(extra);
    auto holder = GUIFrame::create(kWidth, kHeight);
    auto area = std::make_shared<GUIMainArea>(makeAreaMap());
    area->init();
    area->setLayoutIgnored(true);
    holder->addChild(area);
    for (auto _ : state) area->setArea(1);
    state.counters["client_data_bytes"] = static_cast<double>(state.range(0));
    area->stopAreaSounds(true);
    holder.reset();
    area.reset();
    clearFullLocation();
}
BENCHMARK(BM_EnterLocationWithClosingBraces)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] { qm::bench::installGLCallWrappers(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "location bench", kWidth, kHeight, run);
}
