// Cost of composing a 10-part avatar from archives already read (the file cache's bytes handed
// to the circle as the resource manager hands them): the setLooks that asks for the parts, the
// arrival of the ten archives (atlas, frames, head render) and the showing. "readsOnRepeat"
// reports how many parts a second setLooks with the same looks asks for (0 expected). Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/GUISprite.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "records/AmfContainers.h"
#include "tests/support/TestBodies.h"
#include "user/UserLooks.h"
#include "world/World.h"

namespace {

namespace bodies = qm::test::bodies;

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kParts = 10;

// Part 3 gives "files/looks/bench_part3.tar". The same string is the url in the look and the key
// in the cache, so both have to be made here.
std::string partUrl(int id) {
    return "files/looks/bench_part" + std::to_string(id) + ".tar";
}

// The frame's name is derived from the url, which gives each part's atlas a differently named
// frame. The bytes are copied because the local archive buffer ends with this function.
std::shared_ptr<cocos2d::CCData> archiveOf(const std::string& url) {
    const std::string name = Utils::getBaseName(url) + "_head_02.png";
    const auto files = bodies::atlasFiles({{name, 38, 50, {200, 150, 90}, {150, 100, 60}}});
    const bodies::Bytes tar =
        bodies::ustarArchive({{"./atlas.pvr.ccz", files.texture},
                              {"./atlas.pvr.plist", bodies::Bytes(files.plist.begin(), files.plist.end())}});
    return cocos2d::CCData::createWithCopy(tar.data(), tar.size());
}

// The looks, the enum and the archives are prepared once, before the loop, so that building them
// stays out of the measured time. Each round then times one composition on a new circle and
// counts, untimed, what a repeated setLooks asks for.
void BM_ComposeTenParts(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<Look> looks;
    std::vector<core::Amf> ids;
    std::map<std::string, std::shared_ptr<cocos2d::CCData>> cache;
    for (int id = 1; id <= kParts; ++id) {
        looks[id].m_fields[0] = id;
        looks[id].m_fields[3] = partUrl(id);
        looks[id].m_fields[4] = 1;
        ids.emplace_back(id);
        cache[partUrl(id)] = archiveOf(partUrl(id));
    }
    world->setLooks(std::move(looks));
    AmfMap<AmfMap<int>> enums;
    enums["gender"]["male"] = 1;
    enums["gender"]["female"] = 2;
    world->setEnum(std::move(enums));
    core::Amf source{core::AmfKind::Array};
    source["looks"] = core::Amf(ids);
    const UserLooks worn(source);
    std::vector<std::string> reads;
    // The hook collects the urls the circle asks for; the loop below answers them from the cache.
    // It holds a reference to the local vector, so it must be removed before the function returns.
    GUIAvatarCircle::setReadHook([&reads](const std::string& url) { reads.push_back(url); });
    long repeatReads = 0;
    long rounds = 0;
    for (auto _ : state) {
        // A new circle each round starts without parts; one kept from the round before would
        // already have them.
        auto circle = GUIAvatarCircle::create(GUISprite::create("static/data/gui/toppanel/avatarCircle.png"),
                                              GUIAvatarCircle::kModeInfo);
        // Drops urls noted before this point, so that only those requested by the timed setLooks
        // are answered.
        reads.clear();
        const auto start = std::chrono::steady_clock::now();
        circle->setLooks(worn, 10, 1, 1, 0);
        for (const std::string& url : reads)
            Model::getInstance()->post(BusEvent::kResourceDataRead,
                                       EventParams{{"url", url}, {"success", true}, {"data", cache[url]}});
        // Stands before the end time so that handling the posted events counts as part of the
        // composition.
        Model::getInstance()->flush();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Checked after the clock has stopped. An incomplete avatar fails the benchmark instead of
        // passing as a fast one.
        if (!circle->isShown() || circle->getParts().size() != static_cast<std::size_t>(kParts))
            state.SkipWithError("the avatar did not show its ten parts");
        reads.clear();
        circle->setLooks(worn, 10, 1, 1, 0);
        repeatReads += static_cast<long>(reads.size());
        ++rounds;
    }
    GUIAvatarCircle::setReadHook(nullptr);
    // The world is a shared instance, so the looks and enums set here would otherwise outlast the
    // benchmark.
    world->setLooks({});
    world->setEnum({});
    // An average per round: 20 repeated reads over 10 rounds give 2. The test on rounds avoids
    // dividing by zero.
    state.counters["readsOnRepeat"] =
        rounds ? static_cast<double>(repeatReads) / static_cast<double>(rounds) : 0.0;
}
// With manual time the library reports the values given to SetIterationTime, leaving out the
// circle's creation, the check and the repeated setLooks.
BENCHMARK(BM_ComposeTenParts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.atlas = false;
    return qm::bench::runModuleBenchmarks(argc, argv, "avatar bench", kWidth, kHeight, run);
}
