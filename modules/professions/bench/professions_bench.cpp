// The professions window's crafting pages over 50,000 recipe ingredients of 5,000 recipes in two
// crafting professions: one building of the pages with their ingredient index (milliseconds,
// printed, not checked). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/craft/ProfessionPages.h"
#include "modules/professions/craft/ProfessionsWindow.h"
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
