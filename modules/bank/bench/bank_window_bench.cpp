// Costs of the bank: one opening with its pages (the purchase page with both collection panels
// built), and a burst of 50 bag events (145) reaching both panels. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/bank/GUIBank.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Arrays with string keys serve as the records here; nested ones hold a collection's items and an
// item's place.
core::Amf benchObject() {
    return core::Amf(core::AmfKind::Array);
}

/// Two collections of three parts each, the payment and bank settings, the parts in the bag.
struct BankData {
    // Fills the shared World and the user's bag, so only one instance may exist at a time, and it
    // must be in place before the bank is created.
    BankData() {
        World* world = World::getInstance();
        AmfLongMap<ItemTpl> tpls;
        for (int id = 8100; id < 8106; ++id) {
            core::Amf tpl = benchObject();
            tpl["id"] = id;
            tpl["title"] = "Часть " + std::to_string(id);
            tpl["stacked"] = true;
            tpl["picture"] = std::string("test_red.png");
            tpls[id] = ItemTpl(tpl);
        }
        world->setItemTpls(std::move(tpls));
        AmfLongMap<Template::Collection> collections;
        for (int c = 0; c < 2; ++c) {
            core::Amf items = benchObject();
            // Collection 1 gets parts 8100 to 8102 and collection 2 parts 8103 to 8105, under the
            // keys "0" to "2".
            for (int k = 0; k < 3; ++k) items[std::to_string(k)] = 8100 + c * 3 + k;
            core::Amf record = benchObject();
            record["id"] = c + 1;
            record["title"] = std::string(c ? "Казна" : "Скидка");
            record["items"] = items;
            collections[c + 1] = Template::Collection(record);
        }
        world->setCollections(std::move(collections));
        core::Amf payment = benchObject();
        // Collection 1 drives the discount and collection 2 the bonus. The bonus item, 8105, is
        // also the last part of collection 2.
        payment["discountCollection"] = 1;
        payment["discountValue"] = 15;
        payment["bonusCollection"] = 2;
        payment["bonusItemTplId"] = 8105;
        world->setPaymentSettings(PaymentSettings(payment));
        core::Amf settings = benchObject();
        settings["bankMode"] = std::string("en");
        settings["showLoanPageOnMobile"] = true;
        world->setSettings(Settings(settings));
        UserVO* user = world->getUserVO();
        // Stops at 8104, so the bag completes collection 1 and leaves collection 2 one part short.
        // The panels thus show both cases.
        for (int id = 8100; id < 8105; ++id) {
            core::Amf data = benchObject();
            // Gives ids such as "p8100", the one the event benchmark below posts.
            data["id"] = "p" + std::to_string(id);
            data["itemTplId"] = id;
            core::Amf place = benchObject();
            place["bag"] = 1;
            data["place"] = place;
            user->getBag().addItem(ItemData(data));
        }
    }
    // Puts empty records back for the next benchmark. The flush comes last so that anything queued
    // until then is handled here and not inside a later measurement.
    ~BankData() {
        World* world = World::getInstance();
        world->getUserVO()->reset("init");
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setCollections(AmfLongMap<Template::Collection>());
        world->setPaymentSettings(PaymentSettings());
        world->setSettings(Settings());
        Model::getInstance()->flush();
    }
};

void BM_OpenTheBankWithItsPages(benchmark::State& state) {
    // Declared first and therefore destroyed last, after the bank has been closed and removed, so
    // the window does not outlive its records.
    BankData data;
    auto gui = World::getInstance()->getMainGUI();
    auto bank = GUIBank::create();
    gui->addChild(bank, 2.f);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        // A separate clock covers open() alone for the printed mean.
        const auto start = std::chrono::steady_clock::now();
        bank->open();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // Closing is needed so that each round opens a closed window, but its cost is kept out of
        // the library's timing.
        state.PauseTiming();
        bank->close();
        state.ResumeTiming();
    }
    // The library may call this function several times while it looks for an iteration count, so
    // the line can appear more than once, each with the mean of its own call.
    std::printf("GUIBank::onOpen with its pages: %.2f ms\n", runs ? total / runs : 0.0);
    gui->removeChild(bank, true);
}
BENCHMARK(BM_OpenTheBankWithItsPages)->Unit(benchmark::kMillisecond);

void BM_FiftyBagEventsOnBothPanels(benchmark::State& state) {
    BankData data;
    auto gui = World::getInstance()->getMainGUI();
    auto bank = GUIBank::create();
    gui->addChild(bank, 2.f);
    // Opened once outside the loop, so the timing holds only the handling of events.
    bank->open();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) {
            Model::getInstance()->post(BusEvent::kBagItemChanged,
                                       EventParams{{"itemId", std::string("p8100")}});
            // Flushing after each post delivers the events one by one, fifty deliveries per round,
            // instead of as one queued batch.
            Model::getInstance()->flush();
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    // The figure is per burst, not per event: 10 ms here means 0.2 ms for one event.
    std::printf("50 bag events on both panels: %.2f ms\n", runs ? total / runs : 0.0);
    bank->close();
    gui->removeChild(bank, true);
}
BENCHMARK(BM_FiftyBagEventsOnBothPanels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The size matches the virtual screen given in the command at the top.
    return qm::bench::runModuleBenchmarks(argc, argv, "bank bench", 1600, 900,
                                          qm::bench::Screen::kMain);
}
