// The mini-game engine under Mesa's software GL (run under xvfb-run): the content reader on a
// recorded list of 10,000 elements, a click routed over 200 objects that have click sensors, and
// the garden's "take" (a setter, a frame change, arithmetic and a state change) run 100,000 times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/nodes/CCNode.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/service/minigames/MiniGameController.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "tests/support/SwfWriter.h"

namespace {

using namespace swftest;

constexpr int kObjects = 200;
// Serves both as the export name in crowdMovie and as the base of the sensors' symbol names; it
// ends in what getUnitClassName returns.
const std::string kPrefix = "quillmoor.minigames.content.version1.MiniGameUnit_v1";

/// Calls of a string and an object of two members until the list holds 10,000 elements.
AbcOperandList recordedList() {
    AbcOperandList list;
    const auto s = [&list](const char* v) { list.push_back(std::string(v)); };
    // Each pass adds 22 operands and the size is tested only between passes, so the list ends
    // after 455 passes with 10,010 elements, always on a complete call.
    for (int i = 0; list.size() < 10000; ++i) {
        s("getlocal_0"), s("getproperty"), s("game");
        s("pushstring"), s("name");
        s("pushstring"), s("value"), s("pushbyte"), list.push_back(i % 100);
        // The operand after "newarray" counts elements, the one after "newobject" counts name and
        // value pairs ("value" and "actions"), and the one after "callpropvoid" counts arguments
        // (the string and the object).
        s("pushstring"), s("actions"), s("pushstring"), s("a"), s("pushstring"), s("b"), s("newarray"), list.push_back(2);
        s("newobject"), list.push_back(2);
        s("callpropvoid"), s("addAction"), list.push_back(2);
    }
    return list;
}

/// 200 objects in a grid, each with an "obj" square and a larger "sens" square.
Bytes crowdMovie() {
    SwfWriter w(800, 600, 24);
    // Shape sizes are in twips: 400 is a 20-pixel square and 800 a 40-pixel one, both centred on
    // their origin.
    w.rectShape(1, -200, -200, 400, 400, Fill::solid(200, 40, 40));
    w.rectShape(2, -400, -400, 800, 800, Fill::solid(255, 255, 255));
    Tags obj;
    obj.placeAt(1, 1);
    obj.showFrame();
    w.sprite(3, obj);
    Tags sens;
    sens.placeAt(1, 2);
    sens.showFrame();
    w.sprite(4, sens);
    Tags object;
    object.label("idle");
    object.placeAt(1, 3, 0, 0, "obj");
    object.placeAt(2, 4, 0, 0, "sens");
    object.showFrame();
    w.sprite(5, object);
    Tags unit;
    // Columns are 38 pixels apart and rows 55, so object 199 (column 19, row 9) sits at 742, 515.
    // Starting the names at 1000 keeps them all four digits long, so their string order matches
    // their creation order.
    for (int i = 0; i < kObjects; ++i)
        unit.placeAt(i + 1, 5, (20 + (i % 20) * 38) * 20, (20 + (i / 20) * 55) * 20, "o" + std::to_string(1000 + i));
    unit.showFrame();
    w.sprite(6, unit);
    w.exportAssets({{6, kPrefix}});
    w.showFrame();
    return w.finish();
}

// A controller whose rules are stubs: an action only raises a counter, so the click benchmark
// measures the routing in the base class and not the work of any action. It is given a bare node
// pointer, so the node has to outlive it.
class BenchController : public MiniGameController {
public:
    explicit BenchController(cocos2d::CCNode* node) { m_contentNode = node; }
    void setGlobal(const MiniGameCall&) override {}
    void randomizer(const MiniGameCall&) override {}
    void setObject(const MiniGameCall&) override {}
    void addClickSensor(const std::string&, const MiniGameValueMap*) override {}
    void runAction(const std::string&, const std::string&) override { ++actions; }
    bool checkWin() override { return false; }
    bool checkDefeat() override { return false; }
    void setState(const std::string&, const MiniGameValue&) override {}
    MiniGameValue getState(const std::string&) override { return {}; }
    std::string getUnitClassName() override { return "version1.MiniGameUnit_v1"; }
    std::shared_ptr<MiniGameVisualObject> findObject(const std::string&) override { return nullptr; }
    void onObjectStateChange(const std::shared_ptr<MiniGameVisualObject>&) override {}

    /// A sensor and a click action for every object.
    void armAll() {
        for (auto& entry : m_objects) {
            auto sensor = TSWFPlayer::create(m_movie, kPrefix + "." + entry.first);
            auto holder = cocos2d::CCNode::create();
            // The sensor needs its holder before attachToClip, because placeAtMarker sets the
            // transform on the player's parent. setSensor must also come first, or attachToClip
            // would place the clip alone.
            holder->addChild(sensor, 255);
            m_contentNode->addChild(holder, 255);
            entry.second->setSensor(sensor);
            entry.second->attachToClip();
            m_clickActions[entry.first] = {MiniGameValue::string("take")};
        }
    }
    int actions = 0;
};

// Parses the same operands on each pass into a fresh list, so calls do not pile up between passes.
// Building and destroying that list is part of the measured time.
void BM_ReadTenThousandElements(benchmark::State& state) {
    const AbcOperandList list = recordedList();
    std::size_t calls = 0;
    for (auto _ : state) {
        std::list<MiniGameCall> out;
        MiniGameController::readCalls(list, out);
        calls = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["elements"] = static_cast<double>(list.size());
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_ReadTenThousandElements)->Unit(benchmark::kMicrosecond);

void BM_ClickOverTwoHundredSensors(benchmark::State& state) {
    auto manager = TAnimationsManager::getInstance();
    const Bytes bytes = crowdMovie();
    auto definition = manager->getDefinition(cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()),
                                             "swf/minigames/crowd.swf");
    definition->prepare();
    auto node = cocos2d::CCNode::create();
    auto controller = std::make_shared<BenchController>(node.get());
    controller->parseContent(definition, "", cocos2d::CCSize(800, 600));
    controller->armAll();
    // The last object of the grid, at the bottom right: every object is tested before it wins.
    const cocos2d::CCPoint point(20 + 19 * 38, 600 - (20 + 9 * 55));
    for (auto _ : state) controller->onClick(point);
    state.counters["objects"] = static_cast<double>(kObjects);
    // Actions divided by clicks, a check that the clicks really land: 0 would mean that the
    // benchmark timed misses.
    state.counters["hits_per_click"] = state.iterations() ? static_cast<double>(controller->actions) / state.iterations() : 0;
    // The controller lets go of its objects and players before the definition they were made from
    // is released, and the manager's cache is cleared last.
    controller->reset();
    controller.reset();
    definition.reset();
    manager->clear();
}
BENCHMARK(BM_ClickOverTwoHundredSensors)->Unit(benchmark::kMicrosecond);

/// The version-1 rules with the end of the game held off, so that every run does the whole work.
class HeldOpenController : public MiniGameControllerV1 {
public:
    using MiniGameControllerV1::MiniGameControllerV1;
    // setState returns at once while m_gameOver is set, so without this call after each run the
    // runs following a finished game would skip the state change and its checks.
    void holdOpen() { m_gameOver = false; }
};

void BM_GardenTakeHundredThousandTimes(benchmark::State& state) {
    auto manager = TAnimationsManager::getInstance();
    const Bytes bytes = qm::devcontent::swfMiniGameGardenMovie();
    auto definition = manager->getDefinition(cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()),
                                             "swf/minigames/garden.swf");
    definition->prepare();
    auto node = cocos2d::CCNode::create();
    auto controller = std::make_shared<HeldOpenController>(nullptr, node.get());
    controller->parseContent(definition, "", cocos2d::CCSize(400, 300));
    constexpr int kRuns = 100000;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // The loop does the repeating, since the benchmark is registered for a single iteration.
        // The reported time therefore covers 100,000 runs, and us_per_run breaks it down: 0.25 s
        // in total would be 2.5 microseconds each.
        for (int i = 0; i < kRuns; ++i) {
            controller->runAction("apple", "take");
            controller->holdOpen();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["runs"] = kRuns;
    state.counters["us_per_run"] = state.iterations() ? seconds * 1e6 / (kRuns * state.iterations()) : 0;
    // Read before reset, while the controller still has its states. The counter shows the value
    // only if it is held as a double; an int or a Null value is reported as 0.
    const MiniGameValue found = controller->getState("found");
    const double* value = boost::get<double>(&found.value);
    state.counters["found"] = value ? *value : 0;
    controller->reset();
    controller.reset();
    definition.reset();
    manager->clear();
}
BENCHMARK(BM_GardenTakeHundredThousandTimes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    // Switches off the player's separate thread before the benchmarks run, so movie work is not
    // handed to another thread while they are timed.
    run.before = [] { gameswf::player::set_use_separate_thread(false); };
    run.atlas = false;
    // Each movie benchmark only clears the manager; the instance itself is destroyed here, after
    // the last one.
    run.after = [] { TAnimationsManager::destroyInstance(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "mini-games", 800, 600, run);
}
