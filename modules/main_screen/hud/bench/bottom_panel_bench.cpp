// Costs of the bottom panel: rebuilding the belts with automatic additions over a bag of 2,000
// items, and bursts of bag item events (145 changed, 146 dropped) between two frames, which the
// panel takes as one rebuild at the next frame ("refreshesPerFrame" reports how many ran). Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/director/CCDirector.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Times two costs of the bottom panel inside a running main screen: a direct rebuild of the belts,
// and a burst of bus events followed by one panel update. Both benchmarks start with a Screen,
// which fills the bag before the GUI enters its world state and whose destructor puts the shared
// World, Model and CommandSender back. The loops take the time by hand around the work itself, so
// preparing and counting stay out of the figures. main passes the registered benchmarks to the
// module runner, with a hook to run before them.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kBagItems = 2000;
constexpr int kTemplates = 200;

/// A bag of kBagItems items over kTemplates templates; the first 40 templates have units on the
/// belt, the next 20 on the moroks belt.
void fillBag(UserVO& user) {
    AmfLongMap<ItemTpl> tpls;
    for (int t = 1; t <= kTemplates; ++t) {
        tpls[t].m_fields.setInt(0, t);
        tpls[t].m_fields.setInt(45, 1);  // "weight"
    }
    World::getInstance()->setItemTpls(std::move(tpls));
    Bag& bag = user.getBag();
    bag.clear();
    for (int i = 0; i < kBagItems; ++i) {
        // Item 0 takes template 1, item 199 template 200, and item 200 starts again at 1, so a
        // template has ten items.
        const int tpl = i % kTemplates + 1;
        core::Amf place(core::AmfKind::Array);
        place["bag"] = 1;
        // Belt units go to the first pass over the templates: item 39 (template 40) gets two belt
        // units, item 40 (template 41) one moroks unit, and item 200, template 1 again, has bag
        // units alone.
        if (i < kTemplates && tpl <= 40) place["belt"] = 2;
        if (i < kTemplates && tpl > 40 && tpl <= 60) place["moroksBelt"] = 1;
        core::Amf record(core::AmfKind::Array);
        char id[16];
        // Leading zeros make the text order of the ids the numeric order, i00002 before i00010.
        std::snprintf(id, sizeof id, "i%05d", i);
        record["id"] = std::string(id);
        record["itemTplId"] = tpl;
        record["place"] = place;
        bag.addItem(ItemData(record));
    }
}

struct Screen {
    Screen() {
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        // Takes the commands a rebuild sends, drops them and answers 1.
        CommandSender::setSendSink([](const core::Amf&, bool) { return 1; });
        user = World::getInstance()->getUserVO();
        user->reset("init");
        // At weight 1 the fill weighs 40 * 2 = 80 on the belt and 20 * 1 = 20 on the moroks belt,
        // within both sizes.
        user->getData().m_skills["beltSize"] = 100;
        user->getData().m_skills["moroksBeltSize"] = 50;
        fillBag(*user);
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        // Delivers what the setup queued, so that it does not fall into the first timed iteration.
        Model::getInstance()->flush();
        panel = gui->getBottomPanel();
    }
    ~Screen() {
        gui->setState(MainGUI::kStateTornDown);
        World::getInstance()->setMainGUI(nullptr);
        CommandSender::setSendSink(nullptr);
        user->reset("init");
        World::getInstance()->setItemTpls(AmfLongMap<ItemTpl>());
        // Comes last, so that events posted by the steps above do not wait in the shared Model for
        // the next Screen.
        Model::getInstance()->flush();
    }
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUIBottomPanel> panel;
    // Borrowed from World, hence reset and never deleted here.
    UserVO* user = nullptr;
};

void BM_RefreshBeltsAutoAdd(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        // Empty lists: every belt template is appended again.
        screen.user->getData().m_beltArticles.clear();
        screen.user->getData().m_moroksBeltArticles.clear();
        const auto start = std::chrono::steady_clock::now();
        screen.panel->refreshBelts(true);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["beltTemplates"] = static_cast<double>(screen.user->getData().m_beltArticles.size());
}
BENCHMARK(BM_RefreshBeltsAutoAdd)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BagEventBurstPerFrame(benchmark::State& state) {
    Screen screen;
    const int burst = static_cast<int>(state.range(0));
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    long refreshes = 0;
    long frames = 0;
    for (auto _ : state) {
        // Cleared for each frame, or the calls of earlier frames would be counted again below.
        callRecorder.clear();
        const auto start = std::chrono::steady_clock::now();
        // Alternates change and drop, so a burst of 10 posts five of each. The bag itself stays as
        // it is.
        for (int i = 0; i < burst; ++i)
            Model::getInstance()->post(i % 2 ? BusEvent::kBagItemDropped : BusEvent::kBagItemChanged,
                                       {{"itemId", std::string("i00001")}, {"itemTplId", 2}});
        // The flush delivers the events to the panel; the rebuild they ask for runs in the update.
        Model::getInstance()->flush();
        screen.panel->update(1.f / 60.f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (const auto& call : callRecorder.calls())
            refreshes += call.cls == "GUIBottomPanel" && call.op == "refreshBelts" ? 1 : 0;
        ++frames;
    }
    state.counters["refreshesPerFrame"] =
        frames ? static_cast<double>(refreshes) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BagEventBurstPerFrame)->Arg(10)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] {
        // No directory fetch leaves the machine.
        setShardDirectoryHosts("127.0.0.1:1", "127.0.0.1:1");
    };
    run.atlas = false;
    return qm::bench::runModuleBenchmarks(argc, argv, "bottom panel bench", kWidth, kHeight, run);
}
