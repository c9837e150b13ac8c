// 50 request items in the notification list (party invitations counting their lifetime, heal
// offers, instance offers counting down on the server clock, clan alliance offers) updated for
// 600 frames of 1/60 s (milliseconds per 600 frames).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/NotificationFrames.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/notifications/NotificationKinds.h"
#include "protocol/events/FarmEvents.h"
#include "tests/support/TestAtlas.h"

namespace {

namespace N = Modules::Notifications;
namespace R = Modules::Notifications::Request;

// Spread over four kinds by i % 4: 13 party, 13 heal, 12 instance and 12 alliance items.
constexpr int kItems = 50;
// Ten simulated seconds, well short of the shortest lifetime used here (180 s for an alliance
// offer), so the load stays the same through the run.
constexpr int kFrames = 600;

// Builds a keyed record; if a name is repeated, the last value wins.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// The clock lambda refers to the local now, which keeps advancing from one iteration to the next.
// Instance offers are set relative to it, so each iteration starts with a full hour left.
void BM_UpdateRequestItems(benchmark::State& state) {
    double now = 1.7e9;
    Utils::setServerTimeFunction([&now] { return now; });
    for (auto _ : state) {
        // Building the list and its 50 items is kept out of the measured time.
        state.PauseTiming();
        auto list = std::make_shared<Gui::Notification::ItemsFrame>(5);
        list->init();
        list->showRecent();
        N::MembersMap members;
        members[1] = BaseUser(object({{"id", 1}, {"nick", "Аня"}}));
        for (int i = 0; i < kItems; ++i) {
            std::shared_ptr<Gui::Notification::Item::Frame> item;
            switch (i % 4) {
                case 0:
                    item = std::make_shared<R::Party::ItemFrame>("party-" + std::to_string(i), members[1], members,
                                                                 1000.f);
                    break;
                case 1:
                    item = std::make_shared<R::Heal::ItemFrame>(
                        members[1], std::make_shared<HealRequested>(object({{"expireTime", 1000.0}})));
                    break;
                case 2:
                    item = std::make_shared<R::Instance::ItemFrame>(i, now + 3600);
                    break;
                default: {
                    Alliancer alliance;
                    // Slots 0 and 1 are the id and title that the alliance item reads.
                    alliance.m_fields.setInt(0, i);
                    alliance.m_fields[1] = std::string("Клан");
                    item = std::make_shared<N::ClanAlliance::ItemFrame>(alliance);
                }
            }
            item->init();
            list->addItem(item);
        }
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            // The server clock moves before the items update, so those that read it see the new
            // frame's time.
            now += 1.0 / 60;
            const auto children = list->getChildren();  // an item may leave the list
            for (const auto& child : children) child->update(1.f / 60);
        }
        benchmark::DoNotOptimize(list->getChildren().size());
    }
    // The hook must go before the function returns, as it refers to a local variable.
    Utils::setServerTimeFunction(nullptr);
}
BENCHMARK(BM_UpdateRequestItems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "request items bench", 1120, 720, qm::bench::Screen::kNone);
}
