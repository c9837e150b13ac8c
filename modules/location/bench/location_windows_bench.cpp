// The location's service windows: the items window's tab rebuild and cell fill over 1,000
// location items of 20 types, and one frame of the sub-location view drawing 300 objects of its
// layer at double GUI scale.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIAreaItemsWindow.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The window size handed to the runner in main, in pixels.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// One id serves as the sub-location's record key, the layer the quads are put on and the layer the
// map shows. All three must agree, or the frame has no objects to draw.
constexpr int kSubArea = 1;

// Builds a string-keyed record. A name given twice keeps its last value, since members are
// assigned in order.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// A layer object that draws a 12 x 12 quad.
class LayerQuad : public GUIAreaButton {
public:
    using GUIAreaButton::GUIAreaButton;
    void draw() override {
        cocos2d::setDrawColor4B(60, 120, 90, 255);
        cocos2d::drawSolidRect(0.f, 0.f, 12.f, 12.f);
    }
};

// Fills the tables outside the timed loop, so only the tab rebuild and the cell fill are measured.
// Each item reaches its type through four tables: template 300 + t, kind 200 + t, subtype 100 + t,
// type t.
void BM_AreaItemsRebuildAndRefresh(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<ItemType> types;
    AmfLongMap<ItemSubType> subtypes;
    AmfLongMap<ItemKind> kinds;
    AmfLongMap<ItemTpl> tpls;
    for (int t = 1; t <= 20; ++t) {
        // "order" runs against the id: type 1 gets 20 and type 20 gets 1, so the ids are not
        // already in the order of this field.
        types[t] = ItemType(object({{"id", t}, {"order", 21 - t}, {"title", "type " + std::to_string(t)}}));
        subtypes[100 + t] = ItemSubType(object({{"id", 100 + t}, {"typeId", t}}));
        kinds[200 + t] = ItemKind(object({{"id", 200 + t}, {"subtypeId", 100 + t}}));
        tpls[300 + t] = ItemTpl(object({{"id", 300 + t}, {"kindId", 200 + t}}));
    }
    world->setItemTypes(std::move(types));
    world->setItemSubtypes(std::move(subtypes));
    world->setItemKinds(std::move(kinds));
    world->setItemTpls(std::move(tpls));
    CpyItemsCL::Items items;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "i" + std::to_string(i);
        // Templates repeat every 20 items: i = 0 gives 301, i = 19 gives 320, i = 20 gives 301
        // again, which makes 50 items for each type.
        items[key] = ItemData(object({{"id", key}, {"itemTplId", 301 + i % 20}, {"place", "bag"}}));
    }
    world->getUserVO()->getData().m_cpyItems.setItems(items);
    auto bag = std::make_shared<GUIAreaItemsBag>();
    bag->init();
    for (auto _ : state) {
        bag->rebuildTabs();
        bag->refresh();
    }
    state.counters["items"] = 1000;
    state.counters["types"] = 20;
    // The window goes before the records it was filled from. The tables belong to the World
    // singleton, so they would otherwise stay for the next benchmark.
    bag.reset();
    world->getUserVO()->getData().m_cpyItems.clear();
    world->setItemTypes(AmfLongMap<ItemType>());
    world->setItemSubtypes(AmfLongMap<ItemSubType>());
    world->setItemKinds(AmfLongMap<ItemKind>());
    world->setItemTpls(AmfLongMap<ItemTpl>());
}
BENCHMARK(BM_AreaItemsRebuildAndRefresh)->Unit(benchmark::kMillisecond);

void BM_SubAreaFrame(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<SubArea> subareas;
    subareas[kSubArea] = SubArea(object({{"id", kSubArea}, {"title", "yard"}, {"size", "480,270"}}));
    world->setSubareas(std::move(subareas));
    auto map = makeAreaMap();
    for (int i = 0; i < 300; ++i) {
        // The quad gets a bare pointer to the map, and the map's own button list then holds the
        // quad.
        auto quad = std::make_shared<LayerQuad>(map.get());
        quad->setLayer(kSubArea);
        // Spreads the quads without random numbers: i = 1 lands at (37, -53), i = 13 at (13,
        // -173). x stays within 0 to 467, so a 12 wide quad ends at 479 at most, inside the width
        // of 480.
        quad->setPosition(
            cocos2d::CCPoint(static_cast<float>((i * 37) % 468), -static_cast<float>((i * 53) % 258)));
        map->getButtons().push_back(quad);
    }
    map->showLayer(kSubArea);
    auto view = std::make_shared<GUISubArea>(map);
    view->init();
    view->setSubArea(kSubArea);
    for (auto _ : state) {
        view->draw();
        // Waits until GL has finished the frame. Without it the loop would time little more than
        // the issuing of commands.
        glFinish();
    }
    state.counters["objects"] = 300;
    state.counters["scale"] = view->getArtScale();
    view.reset();
    map.reset();
    world->setSubareas(AmfLongMap<SubArea>());
}
BENCHMARK(BM_SubAreaFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "location windows bench", kWidth, kHeight, qm::bench::Screen::kNone);
}
