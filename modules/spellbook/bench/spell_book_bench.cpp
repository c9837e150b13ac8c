// The spell book over 20 schools of 100 chains with 1,000 learned spells: one rebuild of the book
// (milliseconds) and one filling of the schools overview; the rebuilds after 50 watched events in
// one frame are counted. A school page of 200 chains: one showing of the page. Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/TrendsPage.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// With two ranks per chain this makes 4,000 spells, of which the player knows 1,000: the first
// rank in 50 chains of each school.
constexpr int kSchools = 20;
constexpr int kChains = 100;

core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// Schools 1..20 for every class, chains of two ranks each; the player knows the first rank of
/// half the chains of every school.
void fillWorld(int schoolCount = kSchools, int chainCount = kChains) {
    World* world = World::getInstance();
    AmfLongMap<DmgType> schools;
    AmfLongMap<Spell> spells;
    UserVO::Data& data = world->getUserVO()->getData();
    // The benchmarks share one player, and the loop below appends to the book. Without this the
    // spells learned in an earlier benchmark would stay in it.
    data.m_book.clear();
    data.m_trend = 1;
    data.m_level = 10;
    for (int school = 1; school <= schoolCount; ++school) {
        const std::string attr = "mastery" + std::to_string(school);
        // A trends mask of 7 has the bits 1, 2 and 4 set, so it includes the player's trend 1. The
        // book makes school tabs only if at least one visible school matches like this.
        schools[school] = DmgType(object({{"code", school},
                                          {"title", "Школа " + std::to_string(school)},
                                          {"trends", 7},
                                          {"attr", attr},
                                          {"color", "#FF6600"}}));
        data.m_attrs[attr] = 150;
        for (int chain = 0; chain < chainCount; ++chain) {
            // Ids are spaced by 1000 per school and 2 per chain: school 3, chain 4 gives 3009 and
            // 3010. That leaves room for 500 chains; chain 500 of one school would take the ids of
            // chain 0 of the next.
            const int first = school * 1000 + chain * 2 + 1;
            spells[first] = Spell(object({{"id", first}, {"dmgType", school}, {"firstSpellId", first},
                                          {"nextSpellId", first + 1}, {"order", chain}, {"rank", 1}}));
            // The second rank has no nextSpellId, which ends the chain.
            spells[first + 1] = Spell(object({{"id", first + 1}, {"dmgType", school}, {"firstSpellId", first},
                                              {"order", chain}, {"rank", 2}}));
            if (chain % 2 == 0) data.m_book.push_back(first);
        }
    }
    world->setDmgTypes(std::move(schools));
    world->setSpells(std::move(spells));
    // The player's mastery of 150 lies between the 100 of rank 2 and the 300 of rank 3, so the
    // attribute suffices for the first two ranks and falls short of the third.
    AmfLongMap<SpellRank> ranks;
    ranks[1] = SpellRank(object({{"rank", 1}, {"attr", 0}, {"level", 1}}));
    ranks[2] = SpellRank(object({{"rank", 2}, {"attr", 100}, {"level", 1}}));
    ranks[3] = SpellRank(object({{"rank", 3}, {"attr", 300}, {"level", 3}}));
    world->setSpellRanks(std::move(ranks));
}

// Returns a book that is attached, open and built. The flush delivers the events posted on the
// way, so they don't fall into the caller's timing.
std::shared_ptr<Gui::Book::Window> openBook() {
    auto book = std::make_shared<Gui::Book::Window>();
    book->init();
    World::getInstance()->getMainGUI()->addChild(book);
    book->open();
    Model::getInstance()->flush();
    return book;
}

void BM_BookRebuild(benchmark::State& state) {
    fillWorld();
    auto book = openBook();
    for (auto _ : state) {
        Model::getInstance()->post(BusEvent::kBookChanged, {});
        Model::getInstance()->flush();
        // The event only marks the book as out of date; the teardown and the new build happen in
        // update(). Without this call the loop would time the event delivery alone.
        book->update(0.f);
        benchmark::DoNotOptimize(book->getSheetIfBuilt().get());
    }
    state.counters["learned"] = static_cast<double>(World::getInstance()->getUserVO()->getBook().size());
    // One overview tab and 20 school tabs, plus a second overview if the player's dragon-form
    // attribute isn't zero.
    state.counters["tabs"] = static_cast<double>(book->getSheetIfBuilt()->getPageCount());
    // 50 watched events in one frame: one rebuild.
    const int before = book->getSheetsBuilt();
    // The 7 is the length of watchedEvents(), so the 50 posts go round the whole list. It has to
    // follow when an id is added or removed.
    for (int i = 0; i < 50; ++i)
        Model::getInstance()->post(Gui::Book::Window::watchedEvents()[i % 7], {});
    Model::getInstance()->flush();
    // The first update does the rebuild that the events asked for. The second is there to show
    // that nothing is left over: a further rebuild would raise the counter to 2.
    book->update(0.f);
    book->update(0.f);
    state.counters["rebuilds_after_50_events"] = static_cast<double>(book->getSheetsBuilt() - before);
    book->close();
    World::getInstance()->getMainGUI()->removeChild(book, true);
}
BENCHMARK(BM_BookRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OverviewFill(benchmark::State& state) {
    fillWorld();
    auto book = openBook();
    // The overview is the first page the book adds, hence index 0. The cast gives null if another
    // kind of page stands there, and the benchmark is then reported as skipped.
    auto page = std::dynamic_pointer_cast<Gui::Book::Trends::Page>(book->getSheetIfBuilt()->getPage(0));
    if (!page) return state.SkipWithError("no overview");
    for (auto _ : state) {
        // The page is filled directly, without a change of tab. The loop doesn't call the book's
        // update(), so no rebuild can replace the page meanwhile.
        page->onPageShown();
        benchmark::DoNotOptimize(page->getRows().size());
    }
    state.counters["rows"] = static_cast<double>(page->getRows().size());
    book->close();
    World::getInstance()->getMainGUI()->removeChild(book, true);
}
BENCHMARK(BM_OverviewFill)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SchoolPageShown(benchmark::State& state) {
    // Replaces the tables with one school of 200 chains, ids 1001..1400, of which the player knows
    // 100 spells. The book must not be empty here, or it would have no school pages.
    fillWorld(1, 200);
    auto book = openBook();
    const auto& pages = book->getSchoolPages();
    if (pages.empty()) return state.SkipWithError("no school page");
    const auto& page = pages.front();
    page->setSize(kWidth - 100, kHeight - 150);
    for (auto _ : state) {
        page->onPageShown();
        benchmark::DoNotOptimize(page->getRows().size());
    }
    // Read before close(), whose teardown clears the window's list of school pages.
    state.counters["rows"] = static_cast<double>(page->getRows().size());
    book->close();
    World::getInstance()->getMainGUI()->removeChild(book, true);
}
BENCHMARK(BM_SchoolPageShown)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "spell book bench", kWidth, kHeight, qm::bench::Screen::kMain, qm::bench::enterWorldState);
}
