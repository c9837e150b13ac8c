// Lists that one server message fills, at lengths no player meets, to show that each is read in
// linear (or n log n) time: the item notices of the items that expired offline (5,000 and 20,000
// templates, each through MainGUI::showExpiredItemNotice as the expiry manager hands them on),
// notifications added one after another (20,000 through MainGUI::addNotification), a clan list of
// 25,000 members and the friends list of 25,000 (their list in the chat panel's users list), and
// the nearby list's arrivals (25,000 in one "chatUsersDiff" applied on the next frame). Each
// prints "seconds", the time to read the whole list once. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/notifications/ShipKinds.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "world/World.h"

namespace {

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<MainGUI> worldScreen() {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    return gui;
}

void dropScreen(const std::shared_ptr<MainGUI>& gui) {
    gui->setState(MainGUI::kStateTornDown);
    World::getInstance()->setMainGUI(nullptr);
    Model::getInstance()->flush();
}

BaseUser member(int i) {
    BaseUser user;
    user.m_fields.setInt(0, i + 1);
    user.m_fields[2] = "member" + std::to_string(i);
    user.m_fields.setInt(4, 1 + i % 100);
    user.m_fields[16] = i % 3 != 0;
    user.m_fields.setInt(18, 1);
    return user;
}

AmfLongMap<BaseUser> members(int count) {
    AmfLongMap<BaseUser> out;
    for (int i = 0; i < count; ++i) out[i + 1] = member(i);
    return out;
}

void BM_ExpiredItemNotices(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        gui->getNotifications()->showRecent();
        seconds = secondsOf([&] {
            for (int i = 0; i < count; ++i) gui->showExpiredItemNotice(1000 + i, 0.0);
        });
        dropScreen(gui);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_ExpiredItemNotices)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Notifications(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        gui->getNotifications()->showRecent();
        seconds = secondsOf([&] {
            for (int i = 0; i < count; ++i)
                gui->addNotification(
                    std::make_shared<Modules::Notifications::Ship::Dead::ItemFrame>("Шхуна " + std::to_string(i), i % 2 == 0));
        });
        dropScreen(gui);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_Notifications)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UsersList(benchmark::State& state, int kind) {
    const int count = static_cast<int>(state.range(0));
    const AmfLongMap<BaseUser> users = members(count);
    std::vector<BaseUser> list;
    for (const auto& [id, user] : users) list.push_back(user);
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        auto users = GUIChatUsersList::create(kind);
        users->setSize(800, 600);
        seconds = secondsOf([&] {
            if (kind == GUIChatUsersList::kKindClan)
                users->setUsers(members(count));
            else
                users->reloadUsers(list);
        });
        benchmark::DoNotOptimize(users->getUsers().size());
        users.reset();
        dropScreen(gui);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK_CAPTURE(BM_UsersList, clan, GUIChatUsersList::kKindClan)
    ->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsersList, friends, GUIChatUsersList::kKindFriends)
    ->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NearbyArrivals(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        auto users = GUIChatUsersList::create(GUIChatUsersList::kKindNearby);
        users->setSize(800, 600);
        AmfLongMap<BaseUser> in = members(count);
        AmfLongMap<int> out;
        for (int i = 0; i < count; i += 2) out[count + i + 1] = 1;  // departures of users not held
        seconds = secondsOf([&] {
            users->onEvent(BusEvent::kChatUsersDiff, nullptr, {{"usersIn", in}, {"usersOut", out}});
            users->applyPendingChanges();
        });
        benchmark::DoNotOptimize(users->getUsers().size());
        users.reset();
        dropScreen(gui);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_NearbyArrivals)->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "long lists bench", 1120, 720, qm::bench::ModuleRun{});
}
