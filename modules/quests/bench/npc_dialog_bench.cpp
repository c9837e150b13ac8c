// The NPC dialog redrawn from a quest step of 60 history lines and 12 answers (milliseconds per
// refresh). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/quests/GUINpcDialog.h"
#include "records/AmfContainers.h"
#include "records/MiscRecords.h"
#include "records/QuestRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

// Builds a keyed record from literals. Values may be records themselves, and a key given twice
// keeps the last value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Puts one npc, one quest and one conversation into the world and the player's data, opens the
// dialog on that quest, then times refresh alone.
void BM_NpcDialogRefresh(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<Npc> npcs;
    // Fields are written by index here, not by key as in the records below, so these numbers must
    // follow the record's field layout.
    npcs[1].m_fields[0] = 1;
    npcs[1].m_fields[1] = std::string("Старейшина Велимир");
    npcs[1].m_fields[5] = std::string("Здравствуй, путник!");
    world->setNpcs(std::move(npcs));
    UserVO::Data& data = world->getUserVO()->getData();
    AmfLongMap<QuestDescription> quests;
    quests[1] = QuestDescription(object({{"questId", 1}, {"title", "Первые шаги"}, {"status", 1}, {"key", "q"}}));
    data.m_npcDialog[0] = 1;
    data.m_npcDialog[1] = quests;
    AmfLongMap<QuestHistoryNode> history;
    // Even lines carry npcId 1 and odd ones 0, which gives 30 of each in alternation.
    for (int i = 0; i < 60; ++i)
        history[i] = QuestHistoryNode(object({{"npcId", i % 2 == 0 ? 1 : 0},
                                              {"text", "Строка разговора номер " + std::to_string(i) +
                                                           ", достаточно длинная, чтобы перенестись."}}));
    AmfLongMap<Subpoint> answers;
    // The order runs against the key: answer 1 gets 12 and answer 12 gets 1, so key order and
    // "order" never agree on the sequence.
    for (int i = 1; i <= 12; ++i)
        answers[i] = Subpoint(object({{"subpointId", i}, {"order", 13 - i}, {"text", "Ответ " + std::to_string(i)}}));
    data.m_npcConversation[0] = 11;
    data.m_npcConversation[3] = std::string("Что скажешь?");
    data.m_npcConversation[6] = history;
    data.m_npcConversation[8] = answers;

    // The cast gives null when the child is absent or of another type. The run is then reported as
    // an error instead of crashing.
    auto dialog = std::dynamic_pointer_cast<GUINpcDialog>(world->getMainGUI()->findChildByName("npcDialog", false, false));
    if (!dialog) return state.SkipWithError("no dialog");
    // Opening and choosing the quest happen once, outside the timed loop.
    dialog->open();
    dialog->showQuest(1, false);
    for (auto _ : state) {
        dialog->refresh();
        // Makes the result observable, so the compiler cannot treat it as unused.
        benchmark::DoNotOptimize(dialog->getConversation().get());
    }
    // Read after the last refresh, so the counters show how much content the timed redraw really
    // produced.
    state.counters["lines"] = static_cast<double>(dialog->getConversation()->getChildCount());
    state.counters["answers"] = static_cast<double>(dialog->getAnswers()->getChildCount());
    // The dialog is closed while the npc table is still filled.
    dialog->close();
    world->setNpcs(AmfLongMap<Npc>());
}
// The fixed count replaces the library's own search for a suitable number of iterations.
BENCHMARK(BM_NpcDialogRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The main screen is requested because the benchmark finds its dialog among the main GUI's
// children.
int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "npc dialog bench", kWidth, kHeight, qm::bench::Screen::kMain, qm::bench::enterWorldState);
}
