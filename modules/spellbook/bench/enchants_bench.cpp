// The enchant window on a socketed helmet with a bag of 2,000 items, 500 of them metas (fitting
// and not): the time of the rebuild after one bag change (145: the grid's fit filter and page,
// the left panel with its sockets and stat blocks) (milliseconds, printed, not checked). Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kBagItems = 2000;
// Bag items 1..500 are metas and 501..2000 are drawn from the other templates.
constexpr int kMetas = 500;
constexpr int kHelmet = 14;
constexpr int kMetaTpls = 100;    // 1001..1100: ruby and topaz metas of levels 1..20, a third of
                                  // them for another class
constexpr int kOtherTpls = 300;   // 2001..2300
// Templates are numbered base + k with k from 1, so the two ranges and the helmet's 14 stay apart
// as long as kMetaTpls is at most 1000. Beyond that, metas would run into the ids from 2001 on and
// be overwritten in the table.
constexpr int kMetaBase = 1000, kOtherBase = 2000;

// Builds one record from key and value pairs. A value may itself be such a record, which is how
// the nested skills, place and enchantsInfo members below are made.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Stores the tables that the window's items refer to, then fills the bag. The records are linked
// by id: an item names its template, the template its kind, and the kind its subtype. The helmet's
// template also names a slot group, whose slots are listed by code.
void fillWorld() {
    World* world = World::getInstance();
    AmfLongMap<ItemSubType> subtypes;
    subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
    world->setItemSubtypes(std::move(subtypes));
    AmfLongMap<ItemKind> kinds;
    kinds[1] = ItemKind(object({{"id", 1}, {"title", "Доспехи"}, {"subtypeId", 1}}));
    world->setItemKinds(std::move(kinds));
    AmfLongMap<Quality> qualities;
    qualities[1] = Quality(object({{"id", 1}, {"color", "#3c78ff"}}));
    world->setQualities(std::move(qualities));
    // This table is keyed by the slot's code, not by its id. The same codes appear in the slot
    // group, in the metas' enchantSlot and in the helmet's installed enchants, so a renamed code
    // has to change in all of these places.
    AmfMap<EnchantSlot> slots;
    slots["ruby"] = EnchantSlot(object({{"id", 1}, {"title", "Рубин"}, {"code", "ruby"}, {"order", 1}}));
    slots["topaz"] = EnchantSlot(object({{"id", 2}, {"title", "Топаз"}, {"code", "topaz"}, {"order", 2}}));
    world->setEnchantSlots(std::move(slots));
    core::Amf codes(core::AmfKind::Array);
    codes["1"] = "ruby";
    codes["2"] = "topaz";
    AmfLongMap<EnchantSlotGroup> groups;
    groups[1] = EnchantSlotGroup(object({{"id", 1}, {"slots", codes}}));
    world->setEnchantSlotGroups(std::move(groups));
    world->setSettings(Settings(object({{"removeEnchantRefundRate", 0.5}})));

    AmfLongMap<ItemTpl> tpls;
    tpls[kHelmet] = ItemTpl(object({{"id", kHelmet}, {"title", "Шлем"}, {"picture", "test_white.png"},
                                    {"kindId", 1}, {"quality", 1}, {"level", 20}, {"trend", 1},
                                    {"enchantSlotGroupId", 1}}));
    // The remainders mix fitting and unfitting metas for a helmet of level 20 and trend 1. Odd k
    // is a ruby and even k a topaz; k divisible by 3 gets trend mask 2 instead of 1; levels run
    // from 1 to 25. So k = 1 is a ruby of level 2 with mask 1, while k = 24 is a topaz of level 25
    // with mask 2.
    for (int k = 1; k <= kMetaTpls; ++k)
        tpls[kMetaBase + k] = ItemTpl(object({{"id", kMetaBase + k},
                                              {"title", "Мета " + std::to_string(k)},
                                              {"description", "Описание меты."},
                                              {"picture", "test_white.png"},
                                              {"kindId", 1},
                                              {"quality", 1},
                                              {"level", 1 + k % 25},
                                              {"stacked", true},
                                              {"enchantSlot", k % 2 ? "ruby" : "topaz"},
                                              {"enchantTrendMask", k % 3 ? 1 : 2},
                                              {"price", 40},
                                              {"skills", object({{"strength", k % 7 + 1}, {"agility", k % 5}})}}));
    for (int k = 1; k <= kOtherTpls; ++k)
        tpls[kOtherBase + k] = ItemTpl(object({{"id", kOtherBase + k},
                                               {"title", "Предмет " + std::to_string(k)},
                                               {"picture", "test_white.png"},
                                               {"kindId", 1},
                                               {"quality", 1},
                                               {"level", k % 30}}));
    world->setItemTpls(std::move(tpls));

    UserVO* user = world->getUserVO();
    // The bag belongs to the shared player data, so it is emptied first to make the item count
    // exact.
    user->getData().m_bag.clear();
    user->getData().m_attrs["strength"] = 10;
    for (int i = 1; i <= kBagItems; ++i) {
        ItemData item;
        item.setId("b" + std::to_string(i));
        // Since 7 and 100 have no common factor, the 500 metas go through all 100 meta templates
        // five times: i = 1 gives 1008 and i = 100 gives 1001. The step of 3 over 300 reaches 100
        // of the other templates, 2001, 2004 and so on up to 2298, with 15 items each.
        const int tplId = i <= kMetas ? kMetaBase + 1 + (i * 7) % kMetaTpls : kOtherBase + 1 + (i * 3) % kOtherTpls;
        item.setItemTplId(tplId);
        // An item carries the template itself besides its id. The lookup works because
        // setItemTpls() has already stored the table.
        item.setItemTpl(world->getItemTpl(tplId));
        item.setPlaceType(ItemPlaceType(object({{"bag", 1 + i % 3}})));
        user->getBag().addItem(item);
    }
    // The helmet comes on top of the 2,000 items and has template 1001, a ruby, already installed.
    // That leaves its topaz slot for the pending meta that the benchmark inserts.
    ItemData helmet(object({{"id", "helmet"},
                            {"itemTplId", kHelmet},
                            {"place", object({{"bag", 1}})},
                            {"enchantsInfo", object({{"enchants", object({{"ruby", kMetaBase + 1}})}})}}));
    helmet.setItemTpl(world->getItemTpl(kHelmet));
    user->getBag().addItem(helmet);
}

void BM_EnchantWindowRebuildAfterABagChange(benchmark::State& state) {
    fillWorld();
    auto gui = World::getInstance()->getMainGUI();
    auto window = std::make_shared<GUIEnchants>();
    window->init();
    gui->addChild(window, 10.f, 0);
    const ItemData* helmet = World::getInstance()->getUserVO()->getBag().findItem("helmet");
    window->openForItem(*helmet);
    window->insertMeta(kMetaBase + 2);  // a pending topaz beside the installed ruby
    // Events left over from opening the window and inserting the meta are delivered here, so the
    // first timed pass doesn't pay for them.
    Model::getInstance()->flush();
    // Item b1 is a meta of template 1008. Only the event is posted and the bag itself stays as it
    // is, so each pass rebuilds from the same data.
    EventParams change;
    change["itemId"] = std::string("b1");
    for (auto _ : state) {
        Model::getInstance()->post(BusEvent::kBagItemChanged, change);
        // Flushing inside the loop delivers each event on its own. Posts left to gather could be
        // answered together, and the time would no longer be that of one rebuild.
        Model::getInstance()->flush();
        benchmark::DoNotOptimize(window->getBagCells()->getItems().size());
    }
    state.counters["bag_items"] = static_cast<double>(kBagItems + 1);
    state.counters["metas"] = static_cast<double>(kMetas);
    // The number of cells in the grid's list after the last rebuild, to set against the 2,001
    // items in the bag.
    state.counters["listed"] = static_cast<double>(window->getBagCells()->getItems().size());
    window->close();
    gui->removeChild(std::shared_ptr<GUIWidget>(window), true);
}
BENCHMARK(BM_EnchantWindowRebuildAfterABagChange)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "enchants bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
