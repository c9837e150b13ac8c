// Costs of the clan roster and ranks: each sort mode over 500 members, the ranks tab built with
// 16 tiles, and the rows made per frame while a roster of 500 scrolls. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanRolesSetupPage.h"
#include "modules/clans/GUIMembersPage.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/ClanRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kMembers = 500;

core::Amf record(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& member : members) out[member.first] = member.second;
    return out;
}

/// The player leads a clan of 500 members spread over 14 ranks.
void makeClan() {
    UserVO::Data& data = World::getInstance()->getUserVO()->getData();
    // Must match the nick of member 0 below, which is the one marked as leader; that is how the
    // player comes to lead the clan.
    data.name = "Член 0";
    ClanVO& clan = data.m_clan;
    clan.clear();
    clan.setId(7);
    AmfMap<ClanRole> roles;
    // Titles repeat after seven ranks, so r0 and r7 share one, and the number of permissions runs
    // from 0 to 4: r7 has p0 and p1.
    for (int r = 0; r < 14; ++r) {
        core::Amf permissions(core::AmfKind::Array);
        for (int p = 0; p < r % 5; ++p) permissions["p" + std::to_string(p)] = true;
        const std::string id = "r" + std::to_string(r);
        roles[id] = ClanRole(record({{"id", id}, {"title", "Звание " + std::to_string(r % 7)}, {"permissions", permissions}}));
    }
    clan.setRoles(roles);
    // Since 7919 shares no factor with 500, the nicks are all different but out of order: member 1
    // is "Член 419". Ranks go round in fifteens: remainders 0 to 13 name r0 to r13, and 14 leaves
    // the member without a rank, as for i = 29. Levels and vote shares repeat, so those values tie
    // often.
    for (int i = 0; i < kMembers; ++i)
        clan.addMember(BaseUser(record({{"nick", "Член " + std::to_string((i * 7919) % kMembers)},
                                        {"level", 1 + i % 40},
                                        {"leader", i == 0},
                                        {"online", i % 3 == 0},
                                        {"clanRoleId", i % 15 == 14 ? std::string() : "r" + std::to_string(i % 15)},
                                        {"voteAuthority", i % 11}})));
}

void BM_SortFiveHundredMembers(benchmark::State& state) {
    makeClan();
    ClanMembersProvider provider(2000);
    const auto& members = World::getInstance()->getUserVO()->getClan()->getMembers();
    provider.setSortMode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the members back in the clan's order outside the timing; without it every round
        // after the first would sort a sorted list.
        provider.setMembers(members);
        state.ResumeTiming();
        provider.sort();
        benchmark::DoNotOptimize(provider.members().data());
    }
    // Indexed by the benchmark's argument, so the names must keep the order of the sort modes and
    // cover the range 0 to 3 registered below.
    static const char* const kModes[] = {"status", "name", "authority", "rank"};
    state.SetLabel(kModes[state.range(0)]);
}
BENCHMARK(BM_SortFiveHundredMembers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RanksTabWithSixteenTiles(benchmark::State& state) {
    makeClan();
    auto window = World::getInstance()->getMainGUI()->getClanInfoWindow();
    auto page = std::make_shared<GUIClanRolesSetupPage>("", "", cocos2d::CCSize(1600, 1000), window->getSheet());
    page->init();
    for (auto _ : state) {
        // Showing and hiding are both timed. The page is hidden at the end of a round so that the
        // next one shows it anew.
        page->onPageShown();
        benchmark::DoNotOptimize(page->getTiles().size());
        page->onPageHidden();
    }
    // Written by hand, not read from the page. makeClan provides 14 ranks, so a change to their
    // number has to be carried over here.
    state.counters["tiles"] = 16;
}
BENCHMARK(BM_RanksTabWithSixteenTiles)->Unit(benchmark::kMillisecond);

void BM_RosterRowsWhileScrolling(benchmark::State& state) {
    makeClan();
    auto window = World::getInstance()->getMainGUI()->getClanInfoWindow();
    window->open();
    auto page = std::make_shared<GUIMembersPage>("", "", cocos2d::CCSize(1600, 1000), window.get(), window->getSheet());
    page->init();
    page->refreshList();
    auto list = page->getList();
    // Three rows for each frame, so new rows keep coming into view as the list moves.
    const int step = list->getItemSize() * 3;
    int position = 0;
    // The position wraps at the scroll range, and the lower bound of 1 avoids a division by zero
    // when the content is no taller than the list. With rows of 50, a content of 25000 and a
    // height of 900 the range is 24100: after 24000 the next step gives 24150, which wraps to 50.
    for (auto _ : state) {
        // One frame: the list moved by three rows and updated.
        position = (position + step) % std::max(1, list->getContentLength() - list->getHeight());
        list->setScrollPosition(position);
        list->update(1.f / 30);
        benchmark::DoNotOptimize(list->getContent()->getChildCount());
    }
    state.counters["members"] = kMembers;
    // The window belongs to the shared main screen and would otherwise stay open after this
    // benchmark.
    window->close();
}
BENCHMARK(BM_RosterRowsWhileScrolling)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = qm::bench::rebuildScreen;
    run.after = [] { World::getInstance()->getUserVO()->getData().m_clan.clear(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "clan roster bench", 1600, 900, run);
}
