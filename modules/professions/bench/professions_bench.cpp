// The professions window's crafting pages over 50,000 recipe ingredients of 5,000 recipes in two
// crafting professions: one building of the pages with their ingredient index; and one crafting
// page over 5,000 recipes in 200 groups three levels deep, searched for a word one title in a
// hundred holds: a rebuild of its tree, and the expansion of every top group once (milliseconds,
// printed, not checked). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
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
#include "modules/professions/craft/ProfessionPages.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "gui/ExpandList.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kRecipes = 5000;
constexpr int kIngredientsPerRecipe = 10;

core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

void fillWorld() {
    World* world = World::getInstance();
    AmfLongMap<Prof> profs;
    for (int id = 1; id <= 2; ++id)
        profs[id] = Prof(object({{"id", id}, {"title", "Ремесло " + std::to_string(id)}, {"type", "craft"}, {"order", id}}));
    AmfLongMap<Recipe> recipes;
    AmfLongMap<RecipeIngredient> ingredients;
    int next = 1;
    for (int recipe = 1; recipe <= kRecipes; ++recipe) {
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

void BM_CraftPagesWithTheirIngredientIndex(benchmark::State& state) {
    fillWorld();
    std::size_t pages = 0;
    for (auto _ : state) {
        auto window = std::make_shared<Gui::Professions::Window>(false);
        window->init();
        pages = window->getCraftPages().size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["ingredients"] = static_cast<double>(kRecipes * kIngredientsPerRecipe);
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_CraftPagesWithTheirIngredientIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 top groups, each with 3 sub-groups, each of those with 2 more: 200 groups.
constexpr int kTreeRecipes = 5000;
constexpr int kTopGroups = 20;
constexpr int kTreeProf = 7;

void fillTree() {
    World* world = World::getInstance();
    AmfLongMap<Prof> profs;
    profs[kTreeProf] =
        Prof(object({{"id", kTreeProf}, {"title", "Алхимик"}, {"type", "craft"}, {"order", 1}}));
    AmfLongMap<RecipeGroup> groups;
    std::vector<int> all;
    auto group = [&](int id, double order, int parent) {
        groups[id] = RecipeGroup(object({{"id", id}, {"title", "Группа " + std::to_string(id)}, {"order", order},
                                         {"parentGroupId", parent}}));
        all.push_back(id);
    };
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
        recipes[id] = Recipe(object({{"id", id}, {"title", title}, {"order", id % 17}, {"itemTplId", id},
                                     {"recipeGroupId", all[static_cast<std::size_t>(id / 3) % all.size()]},
                                     {"profId", kTreeProf}}));
    }
    world->setProfs(std::move(profs));
    world->setRecipeGroups(std::move(groups));
    world->setRecipes(std::move(recipes));
    world->setRecipeIngredients({});
}

void BM_CraftTreeRebuildAndExpansionWithASearch(benchmark::State& state) {
    fillTree();
    auto window = std::make_shared<Gui::Professions::Window>(false);
    window->init();
    window->setFilterText("искомый");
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
        rows = 0;
        for (int i = 0; i < list->getGroupRange().second; ++i) {
            auto row = list->getGroupAt(i);
            list->expandGroup(row);
            rows += row->getItemCount();
        }
        auto end = std::chrono::steady_clock::now();
        rebuildMs += std::chrono::duration<double, std::milli>(middle - start).count();
        expandMs += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = rebuildMs / runs;
    state.counters["expand_ms"] = expandMs / runs;
    state.counters["top_groups"] = static_cast<double>(page->getList()->getGroupRange().second);
    state.counters["rows"] = rows;
    page->onPageHidden();
}
BENCHMARK(BM_CraftTreeRebuildAndExpansionWithASearch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("professions bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::getInstance()->setMainGUI(nullptr);
    return 0;
}
