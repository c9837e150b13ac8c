// Evaluations per second of a typical shop condition over a player model.

#include <benchmark/benchmark.h>

#include "core/expr/tests/ExpressionFakes.h"

using core::Amf;
using qm::test::FakeServices;
using qm::test::FakeUser;
using qm::test::fn;
using qm::test::list;
using qm::test::num;

namespace {

/// Level, money and bag requirements with failure texts, not in prison, not during a fight.
Amf shopCondition() {
    return fn(
        "cond.cand",
        {fn("cond.err", {fn("cond.ge", {fn("value.level"), num(10)}), Amf("Нужен 10 уровень")}),
         fn("cond.err", {fn("cond.ge", {fn("value.money"), num(500)}), Amf("Недостаточно золота")}),
         fn("cond.err", {fn("cond.ge", {fn("value.bagItemCnt", {Amf(300)}), num(1)}), Amf("Нужен ключ")}),
         fn("cond.cnot", {fn("cond.userPrisoner")}), fn("cond.cnot", {fn("cond.inFight")}),
         fn("cond.set", {fn("value.kind"), list({num(1), num(2)})})});
}

// Installs itself as the process-wide expression services for its lifetime. The services hold a
// raw pointer to this object's own player, so a copy would still point at the original's player,
// and destroying either one would clear the global.
struct World {
    World() {
        // Level 25 and money 1200 exceed the condition's thresholds of 10 and 500, and kind 2 is
        // in its list of 1 and 2.
        player.level = 25;
        player.money = 1200;
        player.kind = 2;
        player.firstItems = {{300, {{"bag", 2}}}};
        player.data.name = "Покупатель";
        services->player = &player;
        ExpressionServices::set(services);
    }
    // Runs before the members are destroyed, so the global is reset while the player still exists.
    ~World() { ExpressionServices::set(nullptr); }
    std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
    FakeUser player;
};

void BM_ShopConditionEvaluate(benchmark::State& state) {
    World world;
    const ExpressionTree tree(shopCondition());
    for (auto _ : state) {
        // Built anew on each pass, so its construction is part of the measured time; the tree is
        // parsed once, outside the loop.
        ExpressionContext context(&world.player, &world.player, 0);
        benchmark::DoNotOptimize(tree.evaluate(context));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShopConditionEvaluate);

void BM_ShopConditionParse(benchmark::State& state) {
    const Amf description = shopCondition();
    for (auto _ : state) {
        // The tree is also destroyed within the pass, so the figure covers building and freeing
        // it.
        ExpressionTree tree(description);
        benchmark::DoNotOptimize(tree.kind);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShopConditionParse);

}  // namespace

BENCHMARK_MAIN();
