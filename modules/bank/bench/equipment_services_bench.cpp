// Costs of the equipment services: one bag event (145) on the open quick-buy window with 200
// effect rows and a bag of 2,000 items (every row's buttons rebuilt), and one setup of the
// recommended items window over 10,000 generated templates of one slot. Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "modules/bank/GUIQuickBuyingEffects.h"
#include "modules/bank/GUIRecommendedItemsWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

core::Amf benchObject() {
    return core::Amf(core::AmfKind::Array);
}

// These counts also bound the template id ranges: effects take 20000 to 20199, gear 30000 to 39999
// and bag filler 50000 to 51999. Raising one past its gap, such as gear above 20000, would
// overwrite templates of the next range.
constexpr int kEffectRows = 200, kBagItems = 2000, kGearTemplates = 10000;
// The store NPC id goes into both the settings and each offer, and the two must agree for the
// offers to belong to the global store.
constexpr int kStoreNpc = 9, kSlotId = 1;

/// One category of 200 effects (every other one sold in coins), a bag of 2,000 items (one of
/// each effect among them), and 10,000 tradable templates of one slot.
struct EquipmentData {
    // Starts from a reset session so that nothing left from an earlier run mixes with the
    // generated records. The order matters at the end: offers are set before they are indexed.
    EquipmentData() {
        World* world = World::getInstance();
        world->resetSession();
        core::Amf settings = benchObject();
        settings["globalStoreNpc"] = kStoreNpc;
        world->setSettings(Settings(settings));
        AmfLongMap<ItemTpl> tpls;
        // Writes into tpls by reference, so every call has to come before the map is moved into
        // the World. Effects and bag filler pass slot 0, which leaves the gear as the only
        // templates of slot 1.
        const auto add = [&tpls](int id, int slotId, double skill, int level) {
            core::Amf tpl = benchObject();
            tpl["id"] = id;
            tpl["title"] = "Вещь " + std::to_string(id);
            tpl["picture"] = std::string("test_red.png");
            tpl["kindId"] = 1;
            tpl["quality"] = 1;
            tpl["level"] = level;
            tpl["tradable"] = true;
            tpl["slotId"] = slotId;
            core::Amf skills = benchObject();
            skills["power"] = skill;
            tpl["skills"] = skills;
            tpls[id] = ItemTpl(tpl);
        };
        for (int i = 0; i < kEffectRows; ++i) add(20000 + i, 0, 0, 1);
        // The power runs from 0 to 96 and repeats, so each value is shared by 103 or 104 of the
        // 10,000 templates and choosing the best ones has to deal with many ties.
        for (int i = 0; i < kGearTemplates; ++i) add(30000 + i, kSlotId, i % 97, 1);
        for (int i = 0; i < kBagItems; ++i) add(50000 + i, 0, 0, 1);
        world->setItemTpls(std::move(tpls));
        AmfLongMap<Slot> slots;
        core::Amf slot = benchObject();
        slot["id"] = kSlotId;
        slot["mask"] = 1;
        slot["title"] = std::string("Плечи");
        slots[kSlotId] = Slot(slot);
        world->setSlots(std::move(slots));
        AmfLongMap<VipBuffGroup> groups;
        core::Amf group = benchObject();
        group["id"] = 1;
        group["order"] = 1;
        group["title"] = std::string("Эффекты");
        groups[1] = VipBuffGroup(group);
        world->setVipBuffGroups(std::move(groups));
        AmfLongMap<BuffItem> effects;
        AmfLongMap<NpcItem> offers;
        for (int i = 0; i < kEffectRows; ++i) {
            core::Amf effect = benchObject();
            // Ids start at 1, as do the offers' below; for offers, 0 is what addActionButtons
            // reads as no offer.
            effect["id"] = i + 1;
            effect["order"] = i;
            // Links the effect to its template: effect 1 points to 20000 and effect 200 to 20199.
            effect["articleId"] = 20000 + i;
            effect["vipBuffGroupsId"] = 1;
            effects[i + 1] = BuffItem(effect);
            // Odd effects get a row but no offer, so the window has 100 effects with a price and
            // 100 without.
            if (i % 2 != 0) continue;
            core::Amf offer = benchObject();
            offer["id"] = i + 1;
            offer["npcId"] = kStoreNpc;
            offer["itemTplId"] = 20000 + i;
            offer["price"] = 10;
            offer["moneyType"] = 1;
            offers[i + 1] = NpcItem(offer);
        }
        world->setBuffItems(std::move(effects));
        world->setNpcItems(std::move(offers));
        world->indexNpcItems();
        UserVO* user = world->getUserVO();
        for (int i = 0; i < kBagItems; ++i) {
            core::Amf data = benchObject();
            // The first 50 bag items are copies of effects 20000 to 20049; the other 1,950 use
            // filler templates from 50050 on. A quarter of the effects are therefore owned and the
            // rest are not.
            const int tplId = i < kEffectRows / 4 ? 20000 + i : 50000 + i;
            data["id"] = "b" + std::to_string(i);
            data["itemTplId"] = tplId;
            core::Amf place = benchObject();
            place["bag"] = 1;
            data["place"] = place;
            user->getBag().addItem(ItemData(data));
        }
    }
    // Empties each table the constructor filled. In both benchmarks it runs after the window has
    // been closed and removed, because the data is declared before the window.
    ~EquipmentData() {
        World* world = World::getInstance();
        world->getUserVO()->reset("init");
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setSlots(AmfLongMap<Slot>());
        world->setVipBuffGroups(AmfLongMap<VipBuffGroup>());
        world->setBuffItems(AmfLongMap<BuffItem>());
        world->setNpcItems(AmfLongMap<NpcItem>());
        world->setSettings(Settings());
        Model::getInstance()->flush();
    }
};

void BM_OneBagEventOnTwoHundredEffectRows(benchmark::State& state) {
    EquipmentData data;
    auto gui = World::getInstance()->getMainGUI();
    auto window = std::make_shared<GUIQuickBuyingEffects>();
    // The window is made with make_shared, so init() is called by hand, before it joins the main
    // window.
    window->init();
    gui->addChild(window, 2.f);
    window->open();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The item "b0" is of template 20000, an effect that is both owned and on sale. The bag
        // itself does not change between rounds, so each one repeats the same work.
        Model::getInstance()->post(BusEvent::kBagItemChanged, EventParams{{"itemId", std::string("b0")}});
        Model::getInstance()->flush();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    // The row count is printed beside the time as a check on the data: with fewer than 200 rows
    // the figure would not measure what it claims. It is read before the window closes.
    std::printf("one bag event on %zu effect rows, a bag of %d: %.2f ms\n", window->getEffectRows().size(), kBagItems,
                runs ? total / runs : 0.0);
    window->close();
    gui->removeChild(window, true);
}
BENCHMARK(BM_OneBagEventOnTwoHundredEffectRows)->Unit(benchmark::kMillisecond);

// Times setup() itself, without a call to open(). The window is reused, so from the second round
// on the time includes whatever setup() does with the rows of the round before.
void BM_RecommendedItemsOverTenThousandTemplates(benchmark::State& state) {
    EquipmentData data;
    auto gui = World::getInstance()->getMainGUI();
    auto window = std::make_shared<GUIRecommendedItemsWindow>();
    window->init();
    gui->addChild(window, 2.f);
    // Looked up once, outside the timing. The World owns the slot, and the pointer stays good
    // through the loop because the slots are replaced only when the data is destroyed.
    const Slot* slot = World::getInstance()->getSlot(kSlotId);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->setup({slot});
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    // Prints the templates searched and the rows that came out of them, since the time depends on
    // both the search and the building of rows.
    std::printf("GUIRecommendedItemsWindow::setup over %d templates (%zu rows): %.2f ms\n", kGearTemplates,
                window->getRowIds().size(), runs ? total / runs : 0.0);
    window->close();
    gui->removeChild(window, true);
}
BENCHMARK(BM_RecommendedItemsOverTenThousandTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "equipment services bench", 1600, 900,
                                          qm::bench::Screen::kMain);
}
