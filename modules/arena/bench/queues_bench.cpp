// The arena's rows and blocks for 200 queues: built and refreshed from one "getQueuesInfo" reply
// (milliseconds per reply), and the players text of 200 rows, as one frame asks it (milliseconds
// per frame).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/sender/CommandSender.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/GUIBgBidBlock.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/arena/GUIBgTeamBlock.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/EventFactory.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kQueues = 200;

// Builds a keyed record from pairs; nested calls give the nested maps that the templates and the
// reply need.
core::Amf member(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& m : members) record[m.first] = m.second;
    return record;
}

/// Four kinds of templates (plain, kind, bid, team) and 200 queues over them.
void setUpTables() {
    World* world = World::getInstance();
    AmfLongMap<QueueTpl> tpls;
    // A key is the lowest level of a group and its value the highest: 1 to 20 and 21 to 40. The
    // player's level 10 set below falls into the first, which is why the reply files its figures
    // under "1".
    const core::Amf groups = member({{"1", 20}, {"21", 40}});
    tpls[1] = QueueTpl(member({{"id", 1}, {"title", "Бой"}, {"levelGroups", groups}}));
    tpls[2] = QueueTpl(member({{"id", 2}, {"title", "Стенка"}, {"kind", true}, {"levelGroups", groups}}));
    tpls[3] = QueueTpl(member({{"id", 3}, {"title", "Ставки"}, {"minBid", 500}, {"minBidStep", 100},
                                {"maxTeamSize", 4}, {"levelGroups", groups}}));
    tpls[4] = QueueTpl(member({{"id", 4}, {"title", "Команды"}, {"levelGroups", groups}}));
    world->setQueueTpls(std::move(tpls));
    AmfLongMap<QueueTeam> teams;
    // Both teams point at template 4, so the queues of that template are the ones with teams to
    // choose from.
    teams[1] = QueueTeam(member({{"id", 1}, {"queueTplId", 4}, {"title", "Красные"}}));
    teams[2] = QueueTeam(member({{"id", 2}, {"queueTplId", 4}, {"title", "Синие"}}));
    world->setQueueTeams(std::move(teams));
    AmfMap<AmfMap<int>> enums;
    // These numbers are the inner keys of "kindInfo" in the reply, and the player's m_kind below
    // is 1, the entry for "sadar".
    enums["kind"]["sadar"] = 1;
    enums["kind"]["valor"] = 2;
    enums["moneyType"]["real"] = 2;
    world->setEnum(std::move(enums));
    auto& d = world->getUserVO()->getData();
    d.m_level = 10;
    d.m_kind = 1;
}

core::Amf queuesReply() {
    core::Amf list(core::AmfKind::Array);
    for (int id = 1; id <= kQueues; ++id) {
        // Spreads the queues evenly, 50 to a template: id 1 gives template 2, id 3 gives 4 and id
        // 4 gives 1.
        const int tpl = 1 + id % 4;
        core::Amf q = member({{"id", id}, {"queueTplId", tpl}, {"startTime", 0.0}, {"bid", 0}});
        // The figures take a different shape for each template. Plain queues map the level group
        // to a number, so id 8 has 8 % 7 = 1 player. Template 2 nests by kind and template 4 by
        // team inside the group. Template 3 gets no figures, just the bid of 0 set above.
        if (tpl == 1) q["info"] = member({{"1", id % 7}});
        if (tpl == 2) q["kindInfo"] = member({{"1", member({{"1", 3}, {"2", 5}})}});
        if (tpl == 4) q["teamInfo"] = member({{"1", member({{"1", 2}, {"2", 6}})}});
        list[std::to_string(id)] = q;
    }
    return member({{"queueList", list}});
}

void BM_RowsAndBlocksFromOneQueueList(benchmark::State& state) {
    // The tables and the reply are built once, outside the timed loop; an iteration pays for
    // handling the reply and for building the widgets.
    setUpTables();
    const core::Amf reply = queuesReply();
    std::vector<std::shared_ptr<GUIWidget>> widgets;
    for (auto _ : state) {
        CommandSender::postServerEvent(createReply("getQueuesInfo", reply),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        // The loop below reads the queues out of the player's data, so the posted reply has to be
        // delivered first.
        Model::getInstance()->flush();
        // Releases the widgets of the round before. This is inside the timed loop, so from the
        // second iteration on the time includes destroying them.
        widgets.clear();
        for (const auto& [id, queue] : World::getInstance()->getUserVO()->getQueues()) {
            auto row = std::make_shared<GUIArenaWidget>(id, 420);
            row->init();
            row->setQueue(id);
            row->setJoined(queue.isJoined(), queue.getTeamId());
            std::shared_ptr<GUIBgBaseBlock> block;
            // The template number picks the block: 3 takes a bid, 4 has teams, and 1 and 2 share
            // the default block.
            switch (queue.getQueueTplId()) {
                case 3: block = std::make_shared<GUIBgBidBlock>(600, id); break;
                case 4: block = std::make_shared<GUIBgTeamBlock>(600, id); break;
                default: block = std::make_shared<GUIBgInstanceBlock>(600, id); break;
            }
            // The same order for the three block types: init(), then setup(), then refresh() to
            // fill in the queue's current figures.
            block->init();
            block->setup();
            block->refresh();
            widgets.push_back(row);
            widgets.push_back(block);
        }
    }
    // Two widgets per queue, so 400 when all 200 queues reached the model. A smaller number means
    // the timing covers less work than intended.
    state.counters["widgets"] = static_cast<double>(widgets.size());
}
BENCHMARK(BM_RowsAndBlocksFromOneQueueList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlayersTextOf200Rows(benchmark::State& state) {
    setUpTables();
    CommandSender::postServerEvent(createReply("getQueuesInfo", queuesReply()),
                                   std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
    Model::getInstance()->flush();
    std::vector<std::shared_ptr<GUIArenaWidget>> rows;
    for (int id = 1; id <= kQueues; ++id) {
        auto row = std::make_shared<GUIArenaWidget>(id, 420);
        row->init();
        // Ids with id % 4 == 3 use template 4, the one with teams, so those rows join team 1 and
        // the others pass 0. Id 3, for example, gives template 1 + 3 = 4.
        row->setJoined(true, id % 4 == 3 ? 1 : 0);
        rows.push_back(row);
    }
    // Rows are built before the loop, so one iteration times nothing but the 200 text requests of
    // a frame.
    for (auto _ : state)
        for (const auto& row : rows) benchmark::DoNotOptimize(row->getPlayersText());
}
BENCHMARK(BM_PlayersTextOf200Rows)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    // The queues stay in the shared player data after the widgets are gone, so the hook empties
    // them.
    run.after = [] { World::getInstance()->getUserVO()->getData().m_queues.clear(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "queues bench", kWidth, kHeight, run);
}
