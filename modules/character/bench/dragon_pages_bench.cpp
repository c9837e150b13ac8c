// The dragon tab with its sub-pages on 100 dragon (126) and bag (145) events delivered in one flush
// (milliseconds per flush), the talents page rebuilt on one bag event with 20 branches of 10 ranks
// (milliseconds per rebuild) and the training page on five events in one flush (milliseconds per
// flush).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonTrainingPages.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// The numbers only have to be distinct within their kind and used alike throughout the setup: bot
// templates first, then the two items that talents cost.
constexpr int kDragonTpl = 900, kNextTpl = 901, kTalentItem = 950, kSubstance = 951;

core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// A dragon of element 1 with 20 branches of 10 ranks (the first rank of each learned).
void setUpDragon() {
    World* world = World::getInstance();
    AmfLongMap<BotTpl> bots;
    // Two templates of the same gender and element, at levels 1 and 2. The dragon gets the first,
    // and the second gives the upgrade page a next stage to find.
    bots[kDragonTpl] = BotTpl(object({{"id", kDragonTpl}, {"title", "Дракончик"}, {"level", 1}, {"gender", 2},
                                      {"dmgType", 1}, {"skills", object({{"Сила", 4.0}})}}));
    bots[kNextTpl] = BotTpl(object({{"id", kNextTpl}, {"title", "Дракон"}, {"level", 2}, {"gender", 2},
                                    {"dmgType", 1}, {"skills", object({{"Сила", 7.0}})}}));
    world->setBotTpls(std::move(bots));
    AmfLongMap<DragonTalentGroup> groups;
    AmfLongMap<DragonTalent> talents;
    AmfLongMap<int> learned;
    for (int g = 1; g <= 20; ++g) {
        // Odd branches get element 1, the dragon's own, and even ones 0, so there are ten of each.
        groups[g] = DragonTalentGroup(object({{"title", "Ветвь " + std::to_string(g)}, {"order", g}, {"dmgType", g % 2}}));
        for (int rank = 1; rank <= 10; ++rank) {
            // A rank costs its own number of both items: rank 3 takes 3 of kTalentItem and 3 of
            // kSubstance.
            core::Amf cost(core::AmfKind::Array);
            cost[std::to_string(kTalentItem)] = rank;
            cost[std::to_string(kSubstance)] = rank;
            // The id joins branch and rank, so branch 20 at rank 10 is 2010. Ranks stay below 100,
            // which keeps the ids unique.
            talents[g * 100 + rank] = DragonTalent(
                object({{"groupId", g}, {"rank", rank}, {"itemTplId", kTalentItem}, {"cost", cost}}));
        }
        // Maps the branch to the id of its learned talent, here the first rank: 101 for branch 1,
        // 2001 for branch 20.
        learned[g] = g * 100 + 1;
    }
    world->setDragonTalentGroups(std::move(groups));
    world->setDragonTalents(std::move(talents));
    world->setDragonSettings(DragonSettings(object({{"dragonTalentItemTplId", kTalentItem}, {"upSkillItemId", 0}})));
    AmfLongMap<DragonRank> ranks;
    ranks[1] = DragonRank(object({{"id", 1}, {"level", 1}, {"exp", 0}}));
    // The second rank asks for 100 experience and 2 essences and names kSubstance, an item the
    // talents cost as well.
    ranks[2] = DragonRank(object({{"id", 2}, {"level", 2}, {"exp", 100}, {"essences", 2}, {"itemTplId", kSubstance}}));
    world->setDragonRanks(std::move(ranks));
    DragonVO& dragon = world->getUserVO()->getDragon();
    // The template is looked up in the world, so this has to come after setBotTpls.
    dragon.setTemplate(world->getBotTpl(kDragonTpl));
    dragon.setTalents(learned);
    AmfMap<double> skills;
    skills["Сила"] = 10.0;
    dragon.setSkills(skills);
}

// Queues all the events first and delivers them in one flush, so a page meets them as a batch. The
// ids alternate within each round, and the events carry no parameters.
void postAndFlush(std::initializer_list<int> ids, int times) {
    Model* model = Model::getInstance();
    for (int i = 0; i < times; ++i)
        for (int id : ids) model->post(id, {});
    model->flush();
}

void BM_DragonPageOn100DragonAndBagEvents(benchmark::State& state) {
    setUpDragon();
    auto page = std::make_shared<GUIDragonPage>(nullptr, false, false);
    page->setSize(900, 640);
    page->onPageShown();
    // The talents page is the one shown: it rebuilds on both events.
    page->getSwitcher()->showPage(page->getTalentsPage(), false);
    // Two ids over 50 rounds make the 100 events of one flush. Unlike in the hero page benchmark,
    // posting is inside the measured time.
    for (auto _ : state) postAndFlush({BusEvent::kDragonChanged, BusEvent::kBagItemChanged}, 50);
    page->onPageHidden();
}
BENCHMARK(BM_DragonPageOn100DragonAndBagEvents)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TalentsPageRebuildOnOneBagEvent(benchmark::State& state) {
    setUpDragon();
    // The talents page stands alone here, without the dragon page around it, so the time covers
    // just its own reaction to the event.
    auto page = GUIDragonTalentsPage::create();
    page->setSize(900, 600);
    page->onPageShown();
    for (auto _ : state) postAndFlush({BusEvent::kBagItemChanged}, 1);
    // Read while the page is still shown; it tells how many lines the measured rebuild produced.
    state.counters["lines"] = static_cast<double>(page->getLines().size());
    page->onPageHidden();
}
BENCHMARK(BM_TalentsPageRebuildOnOneBagEvent)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UpgradePageOnFiveEvents(benchmark::State& state) {
    setUpDragon();
    auto page = GUIDragonUpgradePage::create();
    page->setSize(900, 600);
    page->onPageShown();
    // Five different events, each posted once and delivered together, so the time is that of the
    // page's whole reaction to the batch.
    for (auto _ : state)
        postAndFlush({BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                      BusEvent::kDragonChanged, BusEvent::kAttrsChanged},
                     1);
    page->onPageHidden();
}
BENCHMARK(BM_UpgradePageOnFiveEvents)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    // The benchmarks leave the dragon of setUpDragon in the user's data, with the template taken
    // from the world; this hook is where it gets cleared.
    run.after = [] { World::getInstance()->getUserVO()->getDragon().clear(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "dragon pages bench", kWidth, kHeight, run);
}
