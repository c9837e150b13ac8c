// The complaints page's rebuild with 500 and with 2,000 chat complaints (milliseconds per
// rebuild): every row's markup, rich-text view and copy button are made again.
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/moderation/GUIComplainPage.h"
#include "protocol/events/WorldEvents.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The display named in the file's header is 1600 by 900, so a window of this size fits on it
// whole.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;

// Builds the same records on each call for a given count. They name channel 1, so that channel is
// put into the world first. Of 500 records, 50 are of type "forum" and 450 of type "chat".
void fillComplaints(int count) {
    World* world = World::getInstance();
    AmfLongMap<ChatChannel> channels;
    core::Amf channel(core::AmfKind::Array);
    channel["title"] = "Локация";
    channel["channel"] = 1;
    channel["textColor"] = "#003300";
    channels[1] = ChatChannel(channel);
    world->setChatChannels(std::move(channels));
    auto& complaints = world->getUserVO()->getData().m_complaints;
    complaints.clear();
    for (int i = 0; i < count; ++i) {
        core::Amf record(core::AmfKind::Array);
        const std::string key = "k" + std::to_string(i);
        core::Amf from(core::AmfKind::Array);
        // The 37 nicks and 11 authors share no factor, so a nick and author pair comes back only
        // after 407 records.
        from["nick"] = "Игрок" + std::to_string(i % 37);
        record["author"] = "Жалобщик" + std::to_string(i % 11);
        record["from"] = from;
        record["key"] = key;
        record["type"] = i % 10 == 0 ? "forum" : "chat";
        record["url"] = "https://forum.example/t?id=" + std::to_string(i);
        record["channel"] = 1;
        record["msg"] = "сообщение номер " + std::to_string(i) + " с {item 3} и <b>словами</b>";
        record["msgTime"] = 1.7e9 + i;
        // 7919 shares no factor with 500 or 2,000, so the offsets are distinct and out of step
        // with the keys: with 500 records they begin 0, 419, 338.
        record["complaintTime"] = 1.7e9 + (i * 7919) % count;
        complaints[key] = Complaint(record).getComplaint();
    }
}

// Filling the data and showing the page stay outside the timed loop, so a measured step is one
// rebuild of a page that already hangs in the main GUI.
void BM_ComplaintsRebuild(benchmark::State& state) {
    fillComplaints(static_cast<int>(state.range(0)));
    auto page = std::make_shared<GUIComplainPage>();
    page->init();
    page->setSize(1000, 640);
    World::getInstance()->getMainGUI()->addChild(page);
    page->onPageShown();
    for (auto _ : state) {
        page->rebuild();
        benchmark::DoNotOptimize(page->getRows().size());
    }
    state.counters["rows"] = static_cast<double>(page->getRows().size());
    // The page is hidden and removed before the complaints are emptied, so the run for 2,000
    // starts without the rows of the run for 500.
    page->onPageHidden();
    World::getInstance()->getMainGUI()->removeChild(page, true);
    World::getInstance()->getUserVO()->getData().m_complaints.clear();
}
BENCHMARK(BM_ComplaintsRebuild)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    // The benchmark clears its complaints itself but leaves the channel table filled; this
    // callback empties it.
    run.after = [] { World::getInstance()->setChatChannels({}); };
    return qm::bench::runModuleBenchmarks(argc, argv, "complaints bench", kWidth, kHeight, run);
}
