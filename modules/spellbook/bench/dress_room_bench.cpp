// The dress room's parts over a looks table of 500 looks in 10 groups (both genders, every look
// with a picture): the time of the looks list's build, of one refresh of the preview with one
// changed look, and of the window's opening with 100 fashions besides; after the window has
// closed, the count of its cells, fashion icons and bodies still alive (milliseconds and counts,
// printed, not checked). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "effects/fighters/BattleSprite.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "core/thread/MainThreadQueue.h"
#include "data/AchievementToItemRecords.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/spellbook/dressroom/GUIDressRoom.h"
#include "modules/spellbook/dressroom/GUIFashionPanels.h"
#include "modules/spellbook/dressroom/GUIFashionViewer.h"
#include "modules/spellbook/dressroom/GUILookContainer.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// The looks share out evenly, 50 to a group, because the group is taken from the remainder of the
// id by 10 and 500 is a multiple of 10.
constexpr int kLooks = 500;
constexpr int kGroups = 10;
constexpr int kFashions = 100;

// Turns key and value pairs into one record, the form from which the table records below are
// constructed. The values are copied in, because the elements of an initializer list are const and
// can't be moved out.
core::Amf benchObject(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Fills the World singleton and the player's data, which the three benchmarks share. Each of them
// calls this before it makes a widget, so any one can run alone under a filter without relying on
// another having run first.
void fillLooks() {
    World* world = World::getInstance();
    AmfLongMap<LookGroup> groups;
    for (int g = 1; g <= kGroups; ++g)
        groups[g] = LookGroup(benchObject({{"id", g}, {"title", "Группа " + std::to_string(g)}, {"order", g}, {"layer", g}}));
    world->setLookGroups(std::move(groups));
    AmfLongMap<Look> looks;
    // The fields follow from the id by remainders. Id 9 lands in group 10 and id 10 in group 1.
    // Even ids get gender 1 and odd ids gender 2, so an odd-numbered group holds looks of gender 1
    // and an even-numbered one looks of gender 2. A third of the looks cost 0, and the order
    // values 0..6 repeat, so many looks tie on order.
    for (int id = 1; id <= kLooks; ++id)
        looks[id] = Look(benchObject({{"id", id},
                                      {"title", "Образ " + std::to_string(id)},
                                      {"picture", "test_white.png"},
                                      {"lookGroupId", 1 + id % kGroups},
                                      {"gender", 1 + id % 2},
                                      {"cost", id % 3 == 0 ? 0 : id},
                                      {"moneyType", 1 + id % 2},
                                      {"order", id % 7}}));
    world->setLooks(std::move(looks));
    // The values 1 and 2 under moneyType are the two that 1 + id % 2 gives the looks and the
    // fashions.
    AmfMap<AmfMap<int>> enums;
    enums["moneyType"]["game"] = 1;
    enums["moneyType"]["real"] = 2;
    enums["slotMask"]["head"] = 4;
    world->setEnum(std::move(enums));
    world->setSettings(Settings(benchObject({{"hairColorPrice", 10}, {"skinTintPrice", 15}})));
    auto& d = world->getUserVO()->getData();
    d.m_gender = 1;
    // Ids 2, 4 and so on up to 20: even, so these looks have gender 1, like the player.
    std::vector<core::Amf> worn;
    for (int g = 0; g < kGroups; ++g) worn.emplace_back(2 + 2 * g);
    core::Amf source = benchObject({{"hairColor", 0x102030}, {"skinTint", 1}});
    source["looks"] = core::Amf(worn);
    d.m_looks.readFromAmf(source);
    // Both sets are read from one source, so the preview starts out equal to what the player
    // wears.
    d.m_previewLooks.readFromAmf(source);
}

// Times build() alone: the list is created and initialised once, outside the loop, at 746 by 620.
// From the second pass on, build() meets the cells of the pass before, so whatever it does with
// them is part of the time.
void BM_DressRoomBuildList(benchmark::State& state) {
    fillLooks();
    auto list = std::make_shared<GUILooksList>(kWidth * 2 / 3, kHeight - 100);
    list->init();
    for (auto _ : state) {
        list->build();
        benchmark::DoNotOptimize(list->getCells().size());
    }
    state.counters["looks"] = kLooks;
    state.counters["cells"] = static_cast<double>(list->getCells().size());
}
BENCHMARK(BM_DressRoomBuildList)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DressRoomRefreshPreview(benchmark::State& state) {
    fillLooks();
    auto preview = std::make_shared<GUILookContainer>(kHeight - 100);
    preview->init();
    World* world = World::getInstance();
    // Look 100 has to be in the table, since the result is dereferenced, so kLooks can't go below
    // 100. Its even id gives it gender 1, like the player. It is put on once, before timing
    // starts, and the 20 refreshes then run over the same preview set.
    world->getUserVO()->getData().m_previewLooks.putOn(*world->getLook(100));
    for (auto _ : state) preview->refresh();
}
BENCHMARK(BM_DressRoomRefreshPreview)->Unit(benchmark::kMillisecond)->Iterations(20);

// Adds the tables of the fashions tab: 100 fashions and, at one for every five, 20 backgrounds.
// The fashions' gender runs through 0, 1 and 2. In the player's data, id 1 becomes both the
// current fashion and background and the sole entry of the two id lists.
void fillFashions() {
    World* world = World::getInstance();
    AmfLongMap<FashionTpl> fashions;
    for (int id = 1; id <= kFashions; ++id)
        fashions[id] = FashionTpl(benchObject({{"id", id},
                                               {"title", "Образ " + std::to_string(id)},
                                               {"order", id % 9},
                                               {"picture", "test_red.png"},
                                               {"icon", "test_white.png"},
                                               {"gender", id % 3},
                                               {"price", id},
                                               {"moneyType", 1 + id % 2}}));
    world->setFashionTpls(std::move(fashions));
    AmfLongMap<FashionBgTpl> backgrounds;
    for (int id = 1; id <= kFashions / 5; ++id)
        backgrounds[id] = FashionBgTpl(benchObject({{"id", id},
                                                    {"title", "Фон " + std::to_string(id)},
                                                    {"order", id},
                                                    {"picture", "test_white.png"},
                                                    {"icon", "test_white.png"},
                                                    {"price", id},
                                                    {"moneyType", 1}}));
    world->setFashionBgTpls(std::move(backgrounds));
    auto& d = world->getUserVO()->getData();
    d.m_fashionId = d.m_fashionBgId = 1;
    d.m_fashionIds = d.m_fashionBgIds = {1};
}

void BM_DressRoomOpen(benchmark::State& state) {
    fillLooks();
    fillFashions();
    auto gui = World::getInstance()->getMainGUI();
    auto room = std::make_shared<GUIDressRoom>();
    room->init();
    gui->addChild(room, 10.f, 0);
    // Each pass of the loop expects a closed room: it opens the room under the clock and closes it
    // again in the paused part.
    room->close();
    // Weak pointers, because a strong one would itself keep the widget alive and spoil the count
    // at the end.
    std::vector<std::weak_ptr<GUIWidget>> content;
    for (auto _ : state) {
        room->open();
        // The clock stands still from here to ResumeTiming(), so gathering the widgets, changing
        // the tab and closing don't count toward the opening's time.
        state.PauseTiming();
        for (const auto& cell : room->getLooksList()->getCells()) content.push_back(cell);
        room->showTab(GUIDressRoom::kFashionsTab);
        auto strip = room->getFashionViewer()->getBottomPanel();
        for (const auto& list : {strip->getFashionList(), strip->getBackgroundList()})
            for (int i = 0; i < list->getItemCount(); ++i) content.push_back(list->getItemAt(i));
        content.push_back(room->getLookContainer());
        std::weak_ptr<BattleSprite> body = room->getLookContainer()->getBody();
        room->close();
        // The main thread's queue and the posted events are worked off before the body is checked,
        // since a waiting task or event could still hold a reference to it.
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
        // The counter comes into being with the first body that outlives its closing; if there is
        // none, the report has no such entry.
        if (!body.expired()) state.counters["live bodies"] += 1;
        state.ResumeTiming();
    }
    // The list holds the entries of all five openings. A widget that stayed alive and was gathered
    // in several passes counts once per entry, so the figure can exceed the number of distinct
    // widgets.
    std::size_t live = 0;
    for (const auto& w : content) live += w.expired() ? 0 : 1;
    state.counters["looks"] = kLooks;
    state.counters["fashions"] = kFashions;
    state.counters["live cells and icons after closing"] = static_cast<double>(live);
    gui->removeChild(room, false);
}
BENCHMARK(BM_DressRoomOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "dress room bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
