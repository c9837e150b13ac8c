// The cost of asking whether a spell can be cast now: selectSpellTarget check-only for each of
// 200 spell sources of the player's bag (every source listed, each template with a restriction
// to evaluate), as the fight screen asks when it refreshes its spell and belt cells.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "data/AchievementToItemRecords.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kSources = 200;
constexpr int kFirstTpl = 1000;

core::Amf object() {
    return core::Amf(core::AmfKind::Array);
}

// Builds one node of a restriction: the function's name under "func" and its arguments under
// "a.0", "a.1" and so on. fn("value.const", {3}) gives {"func": "value.const", "a.0": 3}, and
// since an argument may itself be a node, calls nest.
core::Amf fn(const char* name, std::vector<core::Amf> args) {
    core::Amf node = object();
    node["func"] = name;
    for (std::size_t i = 0; i < args.size(); ++i) node["a." + std::to_string(i)] = args[i];
    return node;
}

/// The player's fighter against a monster, ready, with 200 bag sources of 200 templates.
void setUp() {
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    World* world = World::getInstance();
    AmfMap<AmfMap<int>> consts;
    // The numbers must agree with the data below: "bag" is 4, the key under which the fighter's
    // spells are stored, and the templates use 1 for "self" and 2 for "opp".
    for (const auto& [key, value] : {std::pair<const char*, int>{"book", 1}, {"bag", 4}, {"belt", 5}, {"moroksBelt", 7}})
        consts["spellSrcType"][key] = value;
    for (const auto& [key, value] : {std::pair<const char*, int>{"self", 1}, {"opp", 2}, {"ally", 3}, {"enemy", 4}})
        consts["spellTargetType"][key] = value;
    world->setFightConst(std::move(consts));
    AmfLongMap<ItemTpl> tpls;
    UserVO* user = world->getUserVO();
    user->getData().m_level = 10;
    // The benchmark function, and with it this setup, can be run several times while the library
    // settles the number of iterations; the bag is emptied so that the items do not pile up.
    user->getBag().clear();
    core::Amf bagSources = object();
    for (int i = 0; i < kSources; ++i) {
        const int id = kFirstTpl + i;
        core::Amf tpl = object();
        tpl["id"] = id;
        tpl["level"] = 1;
        // Even sources aim at the opponent and odd ones at the player, 100 of each, so both ways
        // of finding a target are in the measured mix.
        tpl["spellTargetType"] = i % 2 == 0 ? 2 : 1;
        // The target's level (10) above the spell's number: all pass.
        tpl["spellRestrict"] = fn("cond.gt", {fn("value.level", {}), fn("value.const", {core::Amf(i % 5)})});
        tpls[id] = ItemTpl(tpl);
        // This key ties three places together: the bag item's id, the entry in the fighter's spell
        // sources and the name the benchmark asks for.
        const std::string key = "item" + std::to_string(i);
        core::Amf place = object();
        place["bag"] = 3;
        core::Amf item = object();
        item["id"] = key;
        item["itemTplId"] = id;
        item["place"] = place;
        user->getBag().addItem(ItemData(item));
        core::Amf source = object();
        source["itemTplId"] = id;
        source["cnt"] = 3;
        bagSources[key] = source;
    }
    world->setItemTpls(std::move(tpls));

    FightModel* fight = FightModel::getInstance();
    fight->reset();
    core::Amf state = object();
    core::Amf monster = object();
    monster["id"] = 2;
    monster["team"] = 2;
    monster["hp"] = 100;
    monster["level"] = 10;
    core::Amf self = object();
    self["id"] = 1;
    self["team"] = 1;
    self["hp"] = 100;
    // Both fighters have level 10, so the restriction holds for either target: the number it is
    // compared with is at most 4.
    self["level"] = 10;
    self["ready"] = true;
    self["spells"] = object();
    self["spells"]["4"] = bagSources;
    self["pairState"] = object();
    self["pairState"]["opp"] = monster;
    // The player's record is stored only after its spells and pair state are filled in, so the
    // list entry and "persSelf" both carry them.
    state["persList"] = object();
    state["persList"]["1"] = self;
    state["persList"]["2"] = monster;
    state["persSelf"] = self;
    fight->readPersList(state);
}

void BM_SelectSpellTargetCheckOnlyOver200Sources(benchmark::State& state) {
    setUp();
    FightModel* fight = FightModel::getInstance();
    World* world = World::getInstance();
    std::vector<std::pair<std::string, const ItemTpl*>> sources;
    // The templates are looked up once, after setUp() has installed the table, which keeps the
    // lookup out of the timed loop.
    for (int i = 0; i < kSources; ++i)
        sources.emplace_back("item" + std::to_string(i), world->getItemTpl(kFirstTpl + i));
    int allowed = 0;
    for (auto _ : state) {
        // Starting again from 0 makes the counter the result of one pass, at most 200, and not a
        // sum over all passes.
        allowed = 0;
        for (const auto& [key, tpl] : sources) allowed += fight->selectSpellTarget(key, tpl, "bag", true) ? 1 : 0;
        benchmark::DoNotOptimize(allowed);
    }
    state.counters["allowed"] = allowed;
    // Rate and invert together give time divided by sources: 1,000 passes in 0.1 s are 200,000
    // sources, so 0.0000005 s each, shown as 500n.
    state.counters["per_source_ns"] =
        benchmark::Counter(static_cast<double>(kSources) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fight->reset();
    CommandsManager::getInstance()->clear();
}
BENCHMARK(BM_SelectSpellTargetCheckOnlyOver200Sources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
