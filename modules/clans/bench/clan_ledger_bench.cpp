// Costs of the clan ledger over 10,000 records: one build of the rows in slices of 50 (the
// slowest slice and the number of slices are printed as counters), and the page's handling of a
// ledger reply (the copies, the nicks of the current members, the sort). Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/clans/ClanChestProvider.h"
#include "modules/clans/ClanPages.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Both the size of the ledger and the cursor value at which BM_BuildRows stops, so the two cannot
// drift apart.
constexpr int kRecords = 10000;
// The time of the first record; each later one lies 97 further back, so the list is made newest
// first.
constexpr double kStart = 1489536000.0;

core::Amf ledgerEntry(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& member : members) out[member.first] = member.second;
    return out;
}

// The fields cycle with different periods, so the records mix users, actions, items and signs. For
// i = 7 the key is "8", the uid 8, the nick ends in 7, the actCode is 2, the itemTplId 0 and the
// amount -5.
core::Amf ledgerAmf() {
    core::Amf list(core::AmfKind::Array);
    for (int i = 0; i < kRecords; ++i)
        list[std::to_string(i + 1)] = ledgerEntry({{"time", kStart - i * 97.0},
                                                   {"uid", 1 + i % 40},
                                                   {"nick", "Игрок" + std::to_string(i % 40)},
                                                   {"actCode", 1 + i % 6},
                                                   {"moneyType", 1},
                                                   {"itemTplId", i % 3 == 0 ? 7 : 0},
                                                   {"amount", i % 2 == 0 ? 5 : -5}});
    return list;
}

// Gives the names the codes 1 to 6 in the order of the array, the same range that ledgerAmf deals
// out as actCode. A name added here needs the bound of the loop and the modulus there changed too.
void setUpTables() {
    World* world = World::getInstance();
    core::Amf codes(core::AmfKind::Array);
    const char* names[] = {"moneyToClan", "moneyFromClan", "itemToClanChest", "itemFromClanChest", "farm", "userLogin"};
    for (int i = 0; i < 6; ++i) codes[names[i]] = i + 1;
    world->setLogConst(LogConst(ledgerEntry({{"actCode", codes}})));
    world->setTimezoneOffset(10800);
}

void BM_BuildRows(benchmark::State& state) {
    const AmfLongMap<ClanLedgerRecord> ledger(ledgerAmf());
    ClanChestProvider provider(1200, [] {});
    // The records go straight into the provider, without the page, and are sorted here by field 0,
    // largest first, before any rows are built.
    for (const auto& entry : ledger) provider.records().push_back(entry.second);
    std::sort(provider.records().begin(), provider.records().end(), [](const auto& a, const auto& b) {
        return a.m_fields.getDouble(0) > b.m_fields.getDouble(0);
    });
    ClanChestProvider::Filter filter;
    // The text begins with a small letter while the nicks in the records begin with a capital.
    // Those nicks end in 0 to 39, so only the one ending in 7 fits: 250 of the 10,000 records.
    filter.nick = "игрок7";
    // With all kinds on, the nick alone narrows the rows.
    filter.kinds.fill(true);
    // Kept over all rounds, while slices starts again at 0 in each, so the counters show the worst
    // slice of the whole run and the slice count of one build.
    double slowest = 0;
    int slices = 0;
    for (auto _ : state) {
        // The inner loop runs until the cursor reaches the end, so a further round has work to do
        // only because setting the filter starts the build over.
        provider.setFilter(filter);
        slices = 0;
        while (provider.getCursor() < kRecords) {
            const auto begin = std::chrono::steady_clock::now();
            provider.buildNextRows();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            slowest = std::max(slowest, ms);
            ++slices;
        }
    }
    state.counters["slowest_slice_ms"] = slowest;
    state.counters["slices"] = slices;
    state.counters["rows"] = provider.getCount();
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);

void BM_LedgerReply(benchmark::State& state) {
    auto page = std::make_shared<GUIClanChestPage>("", "", cocos2d::CCSize(1400.f, 1000.f), nullptr);
    page->init();
    page->onPageShown();
    const AmfLongMap<ClanLedgerRecord> ledger(ledgerAmf());
    core::Amf members(core::AmfKind::Array);
    // The members have the uids 1 to 40, as in the ledger, but other nicks, so a name taken from
    // the members can be told from one stored in a record.
    for (int uid = 1; uid <= 40; ++uid) members[std::to_string(uid)] = ledgerEntry({{"nick", "Член" + std::to_string(uid)}});
    const EventParams params{{"clanLedger", ledger}, {"clanMembers", AmfLongMap<BaseUser>(members)}};
    // Calls the handler directly with parameters made once, so neither the bus nor the making of
    // the 10,000 records is timed.
    for (auto _ : state) page->onEvent(BusEvent::kClanLedger, nullptr, params);
    state.counters["names"] = static_cast<double>(page->getNames().size());
}
BENCHMARK(BM_LedgerReply)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = [](MainGUI& gui) {
        qm::bench::rebuildScreen(gui);
        // Comes after the screen is rebuilt and before any benchmark, as the rows and the page
        // work with these tables.
        setUpTables();
        UserVO::Data& data = World::getInstance()->getUserVO()->getData();
        data.name = "Я";
        data.m_clan.setId(7);
        // The member's nick equals data.name above, which makes the player the leader of this
        // clan.
        data.m_clan.addMember(BaseUser(ledgerEntry({{"nick", "Я"}, {"leader", true}})));
    };
    run.after = [] { World::getInstance()->getUserVO()->getData().m_clan.clear(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "clan ledger bench", 1600, 900, run);
}
