// A chat users provider holding 10,000 users takes one second's worth of changes, 1,000
// updates: level changes that move a row, online flips that hide and show it under the offline
// filter, and area changes kept in place. The milliseconds per second of updates are printed as
// a counter. No display needed: no row widget is built.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "modules/chat/ChatUsersProvider.h"
#include "modules/chat/GUIChatUsersList.h"

namespace {

constexpr int kUsers = 10000;
constexpr int kUpdatesPerSecond = 1000;

BaseUser makeUser(int i, int level, bool online) {
    BaseUser user;
    user.m_fields.setInt(0, i + 1);
    user.m_fields[2] = "user" + std::to_string(i);
    user.m_fields.setInt(4, level);
    user.m_fields[16] = online;
    user.m_fields.setInt(18, 1);
    return user;
}

void BM_ChatUsersUpdates(benchmark::State& state) {
    GUIChatUsersList list;
    auto provider = std::make_shared<ChatUsersProvider>(&list);
    provider->setShowOffline(false);
    for (int i = 0; i < kUsers; ++i) provider->addOrUpdateUser(makeUser(i, 1 + i % 100, i % 3 != 0));
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % kUsers);
    };
    double totalMs = 0;
    int seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int u = 0; u < kUpdatesPerSecond; ++u) {
            const int i = next();
            switch (u % 3) {
                case 0:
                    provider->addOrUpdateUser(makeUser(i, 1 + (i + u) % 100, true));
                    break;
                case 1:
                    provider->setUserOnline("user" + std::to_string(i), u % 2 == 0);
                    break;
                default:
                    provider->setUserArea("user" + std::to_string(i), 1);
                    break;
            }
        }
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++seconds;
        benchmark::DoNotOptimize(provider->getCount());
    }
    state.counters["ms_per_1000_updates"] = seconds ? totalMs / seconds : 0.0;
    state.counters["rows"] = provider->getCount();
}
BENCHMARK(BM_ChatUsersUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
