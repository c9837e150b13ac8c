// Costs of the location map: reading 10,000 description blocks, a hover pick over 1,000 objects
// (what each mouse move costs), one frame (update and drawing) of 1,000 objects with the bot
// sort, against the 16.7 ms of a 60 Hz frame, applying a set of 2,000 links the first time and
// again unchanged, and a sweep over 2,000 objects. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/bench/BenchGLWindow.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/MapDescription.h"
#include "modules/location/RazmapObject2.h"
#include "modules/location/SwfObject2.h"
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

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("location bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
