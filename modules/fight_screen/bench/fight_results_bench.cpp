// Costs of the fight results window: a fight's results with 200 drop items and 50 damaged items
// shown (the fill, with the list's height), and one bag event (145) on that window (the drop and
// the damaged items rebuilt from the bag). Needs a display: run under xvfb-run -a -s
// "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/SettingsRecords.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/FightResultRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kDrops = 200;
constexpr int kDamaged = 50;
// Drop templates take 7100 to 7119, which leaves 7200 free for the single gear template.
constexpr int kDropTpl = 7100;
constexpr int kGearTpl = 7200;

core::Amf object() {
    return core::Amf(core::AmfKind::Array);
}

/// The templates, the bag holding the dropped and the damaged items, and the record.
struct Results {
    Results() {
        AmfLongMap<ItemTpl> tpls;
        for (int i = 0; i < 20; ++i) {
            core::Amf tpl = object();
            tpl["id"] = kDropTpl + i;
            tpl["title"] = "Добыча " + std::to_string(i);
            // Every fourth template has price 0 (five of the twenty); the others cost from 11 to
            // 29, so the drop mixes items with and without a price.
            tpl["price"] = i % 4 == 0 ? 0 : 10 + i;
            tpl["stacked"] = true;
            tpl["picture"] = std::string(i % 2 == 0 ? "test_red.png" : "test_blue.png");
            tpls[kDropTpl + i] = ItemTpl(tpl);
        }
        core::Amf gear = object();
        gear["id"] = kGearTpl;
        gear["title"] = "Меч";
        gear["maxDurability"] = 40;
        gear["picture"] = std::string("test_blue.png");
        tpls[kGearTpl] = ItemTpl(gear);
        World* world = World::getInstance();
        world->setItemTpls(std::move(tpls));
        core::Amf settings = object();
        settings["removeEnchantRefundRate"] = 0.5;
        world->setSettings(readSettings(settings));

        UserVO* user = world->getUserVO();
        core::Amf drops = object(), damaged = object();
        for (int i = 0; i < kDrops; ++i) {
            // The "d" and "g" prefixes keep the two groups apart in the one bag, where both number
            // their items from 0.
            const std::string id = "d" + std::to_string(i);
            // The bag count and the dropped count below use the same expression and must stay
            // equal. Item d7, for example, is of template 7107 with 1 + 7 % 5 = 3 pieces in both
            // places.
            user->getBag().addItem(item(id, kDropTpl + i % 20, 1 + i % 5, 0));
            drops[id] = 1 + i % 5;
        }
        for (int i = 0; i < kDamaged; ++i) {
            const std::string id = "g" + std::to_string(i);
            // Every tenth item (g0, g10 and so on, five in all) has durability 0, the others 30 of
            // the template's 40, so both broken and merely worn gear is shown.
            user->getBag().addItem(item(id, kGearTpl, 1, i % 10 == 0 ? 0 : 30));
            // The durability lost runs from 3 to 9 and repeats every seven items.
            damaged[id] = 3 + i % 7;
        }
        source = object();
        source["fightId"] = "bench";
        source["finish"] = true;
        source["winnerTeam"] = 1;
        source["team"] = 1;
        source["exp"] = 120;
        source["money"] = 35;
        source["dmg"] = 900;
        source["killCnt"] = 12;
        source["dropItems"] = drops;
        source["damagedItems"] = damaged;
    }
    // The items were added to the world's own user, not to this struct, so the user is reset along
    // with the templates and settings; otherwise the next benchmark would start on top of them.
    ~Results() {
        World* world = World::getInstance();
        world->getUserVO()->reset("init");
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setSettings(Settings());
        Model::getInstance()->flush();
    }
    // The count is not a field of its own: it is stored under the "bag" key of the item's place.
    static ItemData item(const std::string& id, int tpl, int count, int durability) {
        core::Amf data = object();
        data["id"] = id;
        data["itemTplId"] = tpl;
        core::Amf place = object();
        place["bag"] = count;
        data["place"] = place;
        data["durability"] = durability;
        return ItemData(data);
    }
    // Gives the prepared results under another fight id, so that one data set can stand for
    // several fights.
    FightResultVO record(const std::string& fightId) const {
        core::Amf copy = source;
        copy["fightId"] = fightId;
        return FightResultVO(copy);
    }
    core::Amf source;
};

// The main screen holds the window as a child from here on, so the caller has to remove it when
// done.
std::shared_ptr<GUIFightResults> shownWindow(MainGUI& gui) {
    auto window = GUIFightResults::create();
    gui.addChild(window, 2.f);
    return window;
}

void BM_ShowTwoHundredDropsAndFiftyDamagedItems(benchmark::State& state) {
    Results results;
    auto gui = World::getInstance()->getMainGUI();
    auto window = shownWindow(*gui);
    // Two ids are enough for each pass to show a different fight from the one before: the counter
    // starts at 0, so the passes go second, first, second and so on.
    const FightResultVO first = results.record("bench1"), second = results.record("bench2");
    int shown = 0;
    for (auto _ : state) {
        // Another fight each time: the window closes, then fills and opens anew.
        window->showResult(shown++ % 2 ? first : second, 0);
        // Reading the height within the loop counts any layout it needs as part of the fill.
        benchmark::DoNotOptimize(window->getList()->getHeight());
    }
    state.counters["list_height"] = window->getList()->getHeight();
    state.counters["list_content_height"] = window->getList()->getContentHeight();
    // Printed after the timed loop, so it does not affect the measurement. The library may call
    // this function several times while it settles the iteration count, and the line then appears
    // each time.
    std::printf("200 drops, 50 damaged items: the list %d high (at most 560 scaled), its content %d\n",
                window->getList()->getHeight(), window->getList()->getContentHeight());
    // The window is closed and taken off the shared main screen while the results still exist,
    // since they were declared first and are destroyed last.
    window->close();
    gui->removeChild(window, true);
}
BENCHMARK(BM_ShowTwoHundredDropsAndFiftyDamagedItems)->Unit(benchmark::kMillisecond);

void BM_OneBagEventOnThatWindow(benchmark::State& state) {
    Results results;
    auto gui = World::getInstance()->getMainGUI();
    auto window = shownWindow(*gui);
    // Shown once before timing starts, so the loop measures only the reaction to the event.
    window->showResult(results.record("bench"), 0);
    for (auto _ : state) {
        // "d0" is the id of the first dropped item in the bag, so the event concerns something the
        // window shows.
        Model::getInstance()->post(BusEvent::kBagItemChanged, EventParams{{"id", std::string("d0")}});
        // Posting only queues the event; the flush delivers it within the same pass. Without it
        // the loop would time the queueing and leave a growing backlog.
        Model::getInstance()->flush();
    }
    state.counters["list_height"] = window->getList()->getHeight();
    window->close();
    gui->removeChild(window, true);
}
BENCHMARK(BM_OneBagEventOnThatWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both benchmarks take the main screen from the world and never create one, so the runner has
    // to provide it.
    return qm::bench::runModuleBenchmarks(argc, argv, "fight results bench", 1120, 720,
                                          qm::bench::Screen::kMain);
}
