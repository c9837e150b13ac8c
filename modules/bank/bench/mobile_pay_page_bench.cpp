// Costs of the mobile payment page: 50 payment systems and 20 fixed amounts, from showing the
// page to the first system's panel built, and one system's panel alone. Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "modules/bank/GUIMobilePayPage.h"
#include "modules/bank/GUIMobilePaySystemInfoPanel.h"
#include "modules/bank/GUIMobilePaySystemList.h"
#include "modules/bank/GUIMobilePaySystemListLabel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {

// Every record here starts as an empty AMF array whose fields are then assigned by string key.
core::Amf mobileBenchObject() {
    return core::Amf(core::AmfKind::Array);
}

// Fills the World for as long as it is in scope. Each benchmark declares it before the page, so
// the page pointer is released first and the records are emptied last.
struct MobilePayData {
    MobilePayData() {
        World* world = World::getInstance();
        AmfLongMap<PayType> types;
        for (int id = 1; id <= 50; ++id) {
            core::Amf type = mobileBenchObject();
            type["id"] = id;
            // The order repeats on purpose of the data shape: ids 7, 14 and 21 get 0, while 1, 8
            // and 50 get 1, so the fifty systems share seven order values.
            type["order"] = static_cast<double>(id % 7);
            type["logo"] = std::string("test_red.png");
            type["currency"] = 1;
            type["rate"] = 2.5;
            type["ante"] = 1.0;
            type["additionalTitle"] = "Система " + std::to_string(id);
            types[id] = PayType(type);
        }
        world->setPayTypes(std::move(types));
        AmfLongMap<Currency> currencies;
        core::Amf currency = mobileBenchObject();
        currency["code"] = 1;
        currency["format"] = std::string("$%s.");
        currencies[1] = Currency(currency);
        world->setCurrencies(std::move(currencies));
        std::string fixed;
        // Builds "100,200,...,2000"; the comma is put before each amount except the first, so the
        // list has no empty entry at either end.
        for (int i = 1; i <= 20; ++i) fixed += (i > 1 ? "," : "") + std::to_string(i * 100);
        core::Amf payment = mobileBenchObject();
        payment["fixPayments"] = fixed;
        payment["fixUserPayment"] = 1000;
        world->setPaymentSettings(PaymentSettings(payment));
    }
    // Overwrites the three stores with empty values, then flushes the model so that events still
    // queued do not wait into the next benchmark.
    ~MobilePayData() {
        World* world = World::getInstance();
        world->setPayTypes(AmfLongMap<PayType>());
        world->setCurrencies(AmfLongMap<Currency>());
        world->setPaymentSettings(PaymentSettings());
        Model::getInstance()->flush();
    }
};

// Returns a page that is initialised, sized and attached to the main GUI but not yet shown. The
// caller has to remove it again, since the main GUI outlives the benchmark.
std::shared_ptr<GUIMobilePayPage> mobileBenchPage() {
    auto page = std::make_shared<GUIMobilePayPage>(nullptr);
    page->init();
    page->setSize(1400, 700);
    World::getInstance()->getMainGUI()->addChild(page, 2.f);
    return page;
}

void BM_ShowThePageToTheFirstSystem(benchmark::State& state) {
    MobilePayData data;
    auto page = mobileBenchPage();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page->onPageShown();
        // Both updates belong to the measured cost: the time runs until the list and the panel
        // have each had one frame after the page is shown.
        page->getList()->update(0.f);
        page->getInfoPanel()->update(0.f);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // Hiding is kept out of both clocks: the local end time is already taken and the library's
        // timer is paused. It lets the next iteration show the page from the hidden state.
        state.PauseTiming();
        page->onPageHidden();
        state.ResumeTiming();
    }
    // The library may call this function several times while it settles on an iteration count, so
    // the line can be printed more than once. Zero runs print 0.0 instead of dividing by zero.
    std::printf("onPageShown to the first system shown (50 systems, 20 amounts): %.2f ms\n",
                runs ? total / runs : 0.0);
    World::getInstance()->getMainGUI()->removeChild(page, true);
}
BENCHMARK(BM_ShowThePageToTheFirstSystem)->Unit(benchmark::kMillisecond);

void BM_ShowOneSystem(benchmark::State& state) {
    MobilePayData data;
    auto page = mobileBenchPage();
    // The page is shown once outside the loop, so the loop times only showPaySystem, repeated with
    // the same first row.
    page->onPageShown();
    auto row = std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(page->getList()->getItemAt(0));
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page->getInfoPanel()->showPaySystem(*row);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    std::printf("showPaySystem (20 amounts): %.2f ms\n", runs ? total / runs : 0.0);
    page->onPageHidden();
    World::getInstance()->getMainGUI()->removeChild(page, true);
}
BENCHMARK(BM_ShowOneSystem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "mobile payment page bench", 1600, 900,
                                          qm::bench::Screen::kMain);
}
