// The professions window's crafting pages over 50,000 recipe ingredients of 5,000 recipes in two
// crafting professions: one building of the pages with their ingredient index; and one crafting
// page over 5,000 recipes in 200 groups three levels deep, searched for a word one title in a
// hundred holds: a rebuild of its tree, and the expansion of every top group once; the reputation
// browser's rebuild over 100 reputations of 10 ranks each with one group expanded and a rank
// selected; the gathering ranks' item index over five professions of four farms each and five
// farm tables of 2,000 records (milliseconds, printed, not checked). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/professions/craft/ProfessionPages.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/farm/ActiveProfessionInfo.h"
#include "modules/professions/reputations/ReputationFrame.h"
#include "modules/professions/reputations/ReputationInfo.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/ReputationRanks.h"
#include "user/UserVO.h"
#include "gui/ExpandList.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

// The window size handed to runModuleBenchmarks() in main(), and also the size given to the page,
// frame and panel built directly below.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kRecipes = 5000;
constexpr int kIngredientsPerRecipe = 10;

// Builds a string-keyed AMF record from name and value pairs. Nested records work too, as a value
// may itself be an AMF array.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Fills two crafting professions with recipes and ingredients. The tables are built locally and
// moved into the world whole, so whatever stood there before is replaced.
void fillWorld() {
    World* world = World::getInstance();
    AmfLongMap<Prof> profs;
    for (int id = 1; id <= 2; ++id)
        profs[id] = Prof(object({{"id", id}, {"title", "Ремесло " + std::to_string(id)}, {"type", "craft"}, {"order", id}}));
    AmfLongMap<Recipe> recipes;
    AmfLongMap<RecipeIngredient> ingredients;
    int next = 1;
    for (int recipe = 1; recipe <= kRecipes; ++recipe) {
        // Even recipe ids go to profession 1 and odd ones to profession 2, 2,500 each.
        recipes[recipe] = Recipe(object({{"id", recipe}, {"profId", 1 + recipe % 2}, {"itemTplId", recipe}}));
        // Each recipe's ingredients in falling order: the index sorts them.
        for (int order = kIngredientsPerRecipe; order >= 1; --order, ++next)
            ingredients[next] = RecipeIngredient(
                object({{"id", next}, {"recipeId", recipe}, {"order", order}, {"itemTplId", order}, {"amount", 1}}));
    }
    world->setProfs(std::move(profs));
    world->setRecipes(std::move(recipes));
    world->setRecipeIngredients(std::move(ingredients));
}

// Times the window's construction and init() together, with a new window per iteration. There is
// no clock of its own here: the library's time for the loop body is the result, and that includes
// letting go of the window at the end of the body.
void BM_CraftPagesWithTheirIngredientIndex(benchmark::State& state) {
    fillWorld();
    std::size_t pages = 0;
    for (auto _ : state) {
        auto window = std::make_shared<Gui::Professions::Window>(false);
        window->init();
        pages = window->getCraftPages().size();
        // Keeps the compiler from dropping the page count as an unused value.
        benchmark::DoNotOptimize(pages);
    }
    // Computed from the constants, 5000 * 10 = 50,000, and not counted from the world.
    state.counters["ingredients"] = static_cast<double>(kRecipes * kIngredientsPerRecipe);
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_CraftPagesWithTheirIngredientIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 top groups, each with 3 sub-groups, each of those with 2 more: 200 groups.
constexpr int kTreeRecipes = 5000;
constexpr int kTopGroups = 20;
// The profession the tree's recipes name and the page is opened for; the two must agree.
constexpr int kTreeProf = 7;

// Builds the group tree and its recipes, and replaces the professions with a single one.
void fillTree() {
    World* world = World::getInstance();
    AmfLongMap<Prof> profs;
    profs[kTreeProf] =
        Prof(object({{"id", kTreeProf}, {"title", "Алхимик"}, {"type", "craft"}, {"order", 1}}));
    AmfLongMap<RecipeGroup> groups;
    std::vector<int> all;
    // Adds a group and also notes its id in the order of creation, so that recipes can be dealt
    // out by position. A parent of 0 marks a top group.
    auto group = [&](int id, double order, int parent) {
        groups[id] = RecipeGroup(object({{"id", id}, {"title", "Группа " + std::to_string(id)}, {"order", order},
                                         {"parentGroupId", parent}}));
        all.push_back(id);
    };
    // Ids run from 1000 to 1199, ten to a top group. The first top group is 1000, its first
    // sub-group 1001 with leaves 1002 and 1003, its second sub-group 1004, and the next top group
    // is 1010.
    int next = 1000;
    for (int top = 0; top < kTopGroups; ++top) {
        const int topId = next++;
        group(topId, top, 0);
        for (int sub = 0; sub < 3; ++sub) {
            const int subId = next++;
            group(subId, sub, topId);
            for (int leaf = 0; leaf < 2; ++leaf) group(next++, leaf, subId);
        }
    }
    AmfLongMap<Recipe> recipes;
    for (int id = 1; id <= kTreeRecipes; ++id) {
        // One title in a hundred holds the searched word.
        const std::string title = (id % 100 == 0 ? "Искомый отвар " : "Отвар ") + std::to_string(id);
        // Three neighbouring ids mostly share a group: recipe 100 gives 100 / 3 = 33, the entry
        // 1033, a leaf under 1031. The order value repeats every 17 ids, so the recipes do not
        // arrive sorted and many of them tie.
        recipes[id] = Recipe(object({{"id", id}, {"title", title}, {"order", id % 17}, {"itemTplId", id},
                                     {"recipeGroupId", all[static_cast<std::size_t>(id / 3) % all.size()]},
                                     {"profId", kTreeProf}}));
    }
    world->setProfs(std::move(profs));
    world->setRecipeGroups(std::move(groups));
    world->setRecipes(std::move(recipes));
    // Empties the ingredient table, so this run does not carry ingredients over from another
    // benchmark.
    world->setRecipeIngredients({});
}

void BM_CraftTreeRebuildAndExpansionWithASearch(benchmark::State& state) {
    fillTree();
    auto window = std::make_shared<Gui::Professions::Window>(false);
    window->init();
    // Set before the page is made, so the page's first filling already sees the search. With 5,000
    // recipes the word stands in 50 titles.
    window->setFilterText("искомый");
    // The page is built directly with the window's raw pointer, so the window has to outlive it;
    // being declared first, it is destroyed last. The ingredient index is a new, empty one.
    auto page = std::make_shared<Gui::Professions::Craft::Page>(window.get(), kWidth, kHeight,
                                                               World::getInstance()->getProf(kTreeProf),
                                                               std::make_shared<Gui::Professions::IngredientIndex>());
    page->init();
    page->onPageShown();
    double rebuildMs = 0, expandMs = 0;
    int rows = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        page->refresh();
        auto middle = std::chrono::steady_clock::now();
        const auto& list = page->getList();
        // Counted anew in each iteration, so the counter shows the rows of one pass and not a sum.
        rows = 0;
        // The range is read again on each turn, so the loop follows the list should its number of
        // groups change while rows expand.
        for (int i = 0; i < list->getGroupRange().second; ++i) {
            auto row = list->getGroupAt(i);
            list->expandGroup(row);
            // Adds the items directly under this top group, as its row reports them after the
            // expansion.
            rows += row->getItemCount();
        }
        auto end = std::chrono::steady_clock::now();
        rebuildMs += std::chrono::duration<double, std::milli>(middle - start).count();
        expandMs += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = rebuildMs / runs;
    state.counters["expand_ms"] = expandMs / runs;
    // Tells how many top groups the search left in the list.
    state.counters["top_groups"] = static_cast<double>(page->getList()->getGroupRange().second);
    state.counters["rows"] = rows;
    // Pairs with onPageShown() above, before the page is destroyed.
    page->onPageHidden();
}
BENCHMARK(BM_CraftTreeRebuildAndExpansionWithASearch)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- The reputation browser -------------------------------------------------------------------

constexpr int kBenchReputations = 100;
// Used for the reputations here and for the gathering professions further down. Rank ids leave two
// digits for it, so it must stay below 100.
constexpr int kBenchRanksEach = 10;
constexpr int kBenchRewardTpls = 40;

// Fills reputations, their ranks with rewards, and the player's standing in them. Reward templates
// point to kind 1 and that to item group 1, so the three tables belong together.
void fillReputations() {
    World* world = World::getInstance();
    AmfLongMap<Reputation> reputations;
    core::Amf ranks(core::AmfKind::Array);
    for (int rep = 1; rep <= kBenchReputations; ++rep) {
        reputations[rep] = Reputation(object({{"id", rep}, {"title", "Репутация " + std::to_string(rep)},
                                              {"attr", "rep" + std::to_string(rep)}, {"order", rep},
                                              {"description", "Описание репутации."}, {"infoUrl", "/wiki/rep"}}));
        for (int k = 1; k <= kBenchRanksEach; ++k) {
            // Rank ids are the reputation's id times 100 plus the rank's number: the fourth rank
            // of reputation 50 is 5004.
            const int id = rep * 100 + k;
            core::Amf items(core::AmfKind::Array);
            // Two rewards that always differ, since the ids are 7 apart in a cycle of 40. Rank
            // 5004 gets templates 1 + 4 = 5 and 1 + 11 = 12.
            items["1"] = 1 + (id % kBenchRewardTpls);
            items["2"] = 1 + ((id + 7) % kBenchRewardTpls);
            ranks[std::to_string(id)] = object({{"id", id}, {"title", "Ранг " + std::to_string(k)},
                                                {"attrValue", k * 100}, {"quality", 1 + k % 5},
                                                {"reputationId", rep}, {"items", items}});
        }
        // Spreads the standings over 0 to 1099, from below the first rank's value of 100 to beyond
        // the last one's 1000. Reputation 50 gets 1850 % 1100 = 750, between the seventh and the
        // eighth rank.
        world->getUserVO()->getData().m_attrs["rep" + std::to_string(rep)] = (rep * 37) % 1100;
    }
    AmfLongMap<ItemTpl> tpls;
    for (int id = 1; id <= kBenchRewardTpls; ++id)
        tpls[id] = ItemTpl(object({{"id", id}, {"title", "Награда " + std::to_string(id)}, {"kindId", 1},
                                   {"quality", 1}, {"picture", "test_white.png"}}));
    AmfLongMap<ItemKind> kinds;
    kinds[1] = ItemKind(object({{"id", 1}, {"title", "Снаряжение"}, {"groupId", 1}}));
    AmfLongMap<ItemGroup> groups;
    groups[1] = ItemGroup(object({{"id", 1}, {"title", "Снаряжение"}, {"order", 1}}));
    world->setReputations(std::move(reputations));
    world->setReputationRanks(ReputationRanks::readFromAmf(ranks));
    world->setItemTpls(std::move(tpls));
    world->setItemKinds(std::move(kinds));
    world->setItemGroups(std::move(groups));
}

void BM_ReputationBrowserRebuildWithAGroupExpanded(benchmark::State& state) {
    fillReputations();
    std::vector<const Reputation*> listed;
    // These pointers come from the world's table, so they are collected after it has been filled,
    // and the table must not be replaced while the frame uses them.
    for (int rep = 1; rep <= kBenchReputations; ++rep) listed.push_back(World::getInstance()->getReputation(rep));
    // The frame gets a factory for its info panel. The factory calls init() itself and returns the
    // panel as the base type.
    auto frame = std::make_shared<Gui::Reputations::Frame>(
        nullptr, listed, kWidth, kHeight, true,
        [](int width, int height) {
            auto info = std::make_shared<Gui::Reputations::Info>(width, height, true);
            info->init();
            return std::static_pointer_cast<Gui::Reputations::InfoBase>(info);
        },
        nullptr, nullptr, Gui::Reputations::Frame::Selection());
    frame->init();
    // The 50th reputation expanded with its fourth rank selected.
    frame->selectReputation(50, 50 * 100 + 4);
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Nothing but the rebuild is timed; creating the frame and selecting the rank happen once
        // before the loop.
        frame->rebuildList();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // Looked up after the last rebuild rather than kept from before, as the rebuild may have made
    // new rows.
    auto group = frame->findGroup(50);
    state.counters["rebuild_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["groups"] = static_cast<double>(frame->getList()->getGroupRange().second);
    // 0 stands both for a missing group and for a collapsed one.
    state.counters["expanded_rows"] = group && group->isExpanded() ? group->getItemCount() : 0;
    // A check on the work and not a timing: 1 when rank 5004 is still selected after the rebuilds,
    // 0 when the selection is lost or different.
    state.counters["rank_kept"] = frame->getSelection().rankId.value_or(0) == 50 * 100 + 4 ? 1 : 0;
    // Empties the whole attribute map of the shared user, not just the "rep" entries written
    // above.
    World::getInstance()->getUserVO()->getData().m_attrs.clear();
}
BENCHMARK(BM_ReputationBrowserRebuildWithAGroupExpanded)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- The gathering ranks' item index ----------------------------------------------------------

constexpr int kBenchFarmProfs = 5;
constexpr int kBenchFarmsEach = 4;
constexpr int kBenchTableRecords = 2000;
constexpr int kBenchFarmItems = 1000;

// Makes one of the five farm tables. The salt shifts farm, item and quality, so that the tables do
// not repeat one another record for record.
template <class Record>
AmfLongMap<Record> benchFarmTable(int salt, bool resources) {
    AmfLongMap<Record> table;
    constexpr int farms = kBenchFarmProfs * kBenchFarmsEach;
    for (int id = 1; id <= kBenchTableRecords; ++id) {
        // The slots 0 to 19 stand for the 20 farms in turn, which gives 100 records to a farm.
        // Slot 7 becomes farm 1000 + 1 * 10 + 3 = 1013, and this must match the farm ids made in
        // fillFarmTables().
        const int farm = (id + salt) % farms;
        // As 7 and 1000 share no factor, 2,000 ids reach each of the 1,000 items exactly twice.
        // Quality runs from 1 to 5, and since 20 is a multiple of 5, the records of one farm all
        // have the same quality: slot 7 has 3.
        core::Amf record = object({{"id", id},
                                   {"farmId", 1000 + (farm / kBenchFarmsEach) * 10 + farm % kBenchFarmsEach},
                                   {"itemTplId", 1 + (id * 7 + salt) % kBenchFarmItems},
                                   {"quality", 1 + (id + salt) % 5}});
        // Just the resource table has this member; a tenth of its records, 200, are meat.
        if (resources) record["farmResourceTypeId"] = std::string(id % 10 == 0 ? "meat" : "plant");
        table[id] = Record(record);
    }
    return table;
}

// Fills the professions with their farms, reputations, ranks and tables, and returns the
// professions in id order, 101 to 105. The pointers lead into the world's table and hold while
// that table is not replaced.
std::vector<const Prof*> fillFarmTables() {
    World* world = World::getInstance();
    AmfLongMap<Prof> profs;
    AmfLongMap<Farm> farms;
    AmfLongMap<Reputation> reputations;
    core::Amf ranks(core::AmfKind::Array);
    for (int p = 1; p <= kBenchFarmProfs; ++p) {
        const int profId = 100 + p;
        const int repId = 200 + p;
        profs[profId] = Prof(object({{"id", profId}, {"title", "Добытчик " + std::to_string(p)}, {"type", "farm"},
                                     {"order", p}, {"reputationId", repId}}));
        reputations[repId] = Reputation(object({{"id", repId}, {"title", "Промысел"}, {"attr", "farm" + std::to_string(p)}}));
        for (int f = 0; f < kBenchFarmsEach; ++f) {
            // Ten ids are set aside for a profession, four of them used: profession 102 has farms
            // 1010 to 1013.
            const int farmId = 1000 + (p - 1) * 10 + f;
            farms[farmId] = Farm(object({{"id", farmId}, {"profId", profId}, {"toolsCaption", "Инструменты " + std::to_string(f)},
                                         {"seedsCaption", "Семена"}, {"netsCaption", "Сети"}, {"improvesCaption", "Удобрения"},
                                         {"resourcesCaption", "Добыча " + std::to_string(f)}, {"onlyMeatCaption", "Мясо"}}));
        }
        for (int k = 1; k <= kBenchRanksEach; ++k) {
            // The ten ranks of a reputation go through the qualities 1 to 5 twice, so ranks 1 and
            // 6 share quality 1.
            const int id = repId * 100 + k;
            ranks[std::to_string(id)] = object({{"id", id}, {"title", "Ранг"}, {"attrValue", k * 100},
                                                {"quality", 1 + (k - 1) % 5}, {"reputationId", repId}});
        }
    }
    AmfLongMap<ItemTpl> tpls;
    for (int id = 1; id <= kBenchFarmItems; ++id)
        tpls[id] = ItemTpl(object({{"id", id}, {"title", "Добыча " + std::to_string(id)}, {"kindId", 1}, {"quality", 1}}));
    world->setProfs(std::move(profs));
    world->setFarms(std::move(farms));
    world->setReputations(std::move(reputations));
    world->setReputationRanks(ReputationRanks::readFromAmf(ranks));
    world->setItemTpls(std::move(tpls));
    // The salts 1 to 5 differ from table to table; with equal salts, record n would name the same
    // farm and item in all five.
    world->setFarmTools(benchFarmTable<FarmTool>(1, false));
    world->setFarmSeeds(benchFarmTable<FarmSeed>(2, false));
    world->setFarmNets(benchFarmTable<FarmNet>(3, false));
    world->setFarmImproves(benchFarmTable<FarmImprove>(4, false));
    world->setFarmResources(benchFarmTable<FarmResource>(5, true));
    // Taken after setProfs(), because the records were moved into the world and the local map no
    // longer holds them.
    std::vector<const Prof*> out;
    for (int p = 1; p <= kBenchFarmProfs; ++p) out.push_back(world->getProf(100 + p));
    return out;
}

void BM_GatheringRankItemsIndex(benchmark::State& state) {
    const std::vector<const Prof*> profs = fillFarmTables();
    double ms = 0;
    std::size_t firstRankItems = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The panel's constructor builds the index.
        auto info = std::make_shared<Gui::Professions::Farm::ActiveProfessionInfo>(nullptr, profs, kWidth, kHeight);
        // The clock is read before the items are walked, so build_ms is the constructor's time
        // alone.
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        firstRankItems = 0;
        // Counts the items of rank 20101, the first rank of the first profession's reputation, by
        // walking the returned range. The rank is dereferenced without a test, so its id must
        // follow the scheme in fillFarmTables().
        for (int id : info->getRankItems(*World::getInstance()->getReputationRank(201 * 100 + 1))) {
            (void)id;
            ++firstRankItems;
        }
        benchmark::DoNotOptimize(firstRankItems);
    }
    state.counters["build_ms"] = ms / static_cast<double>(state.iterations());
    // Five tables of 2,000 records make 10,000.
    state.counters["records"] = 5.0 * kBenchTableRecords;
    state.counters["first_rank_items"] = static_cast<double>(firstRankItems);
}
BENCHMARK(BM_GatheringRankItemsIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// Runs the benchmarks registered above with the main screen chosen.
int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "professions bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
