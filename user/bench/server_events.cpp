// The player's model under server traffic: one complete "userInfo" (500 items, 100 tasks, 50
// stored settings) through bus 19, and 100,000 mixed events through handleServerEvent.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "game/sender/CommandSender.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/EventFactory.h"
#include "user/UserVO.h"
#include "world/World.h"

using core::Amf;

namespace {

Amf makeObject() {
    return Amf(core::AmfKind::Array);
}

// Turns a value into the form used here for customData entries: its AMF bytes as Base64 text. The
// returned std::string is built before the local buffer is destroyed.
std::string encodeSetting(const Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    Base64Buffer buffer;
    return base64Encode(buffer, bytes.data(), static_cast<int>(bytes.size()), false);
}

Amf fullUserInfo() {
    Amf info = makeObject();
    info["evt"] = Amf("userInfo");
    info["userState"] = Amf(true);
    info["id"] = Amf(7);
    info["nick"] = Amf("Bench");
    info["level"] = Amf(30);
    info["exp"] = Amf(1000);
    Amf money = makeObject();
    money["1"] = Amf(100000);
    money["2"] = Amf(50);
    info["money"] = money;
    Amf items = makeObject();
    // Each item is keyed by the id it also carries inside. Every tenth one goes to "slots" and the
    // rest to "bag", which gives 50 and 450.
    for (int n = 0; n < 500; ++n) {
        Amf item = makeObject();
        const std::string id = "i" + std::to_string(n);
        item["id"] = Amf(id);
        item["itemTplId"] = Amf(1000 + n % 200);
        Amf place = makeObject();
        place[n % 10 == 0 ? "slots" : "bag"] = Amf(1 + n % 3);
        item["place"] = place;
        // A slotted item gets a single bit that cycles through 12 positions: n = 110 gives 1 << 11
        // = 2048, and n = 120 starts again at 1.
        item["slot"] = Amf(n % 10 == 0 ? 1 << (n / 10 % 12) : 0);
        items[id] = item;
    }
    info["items"] = items;
    Amf active = makeObject();
    for (int n = 0; n < 100; ++n) {
        Amf task = makeObject();
        task["taskId"] = Amf(500 + n);
        task["assignTime"] = Amf(1000.0);
        active[std::to_string(500 + n)] = task;
    }
    Amf tasks = makeObject();
    tasks["active"] = active;
    info["tasks"] = tasks;
    Amf custom = makeObject();
    for (int n = 0; n < 50; ++n) {
        Amf value = makeObject();
        value["n"] = Amf(n);
        custom["benchKey" + std::to_string(n)] = Amf(encodeSetting(value));
    }
    info["customData"] = custom;
    return info;
}

/// A mix of the events the model receives in play, made once.
std::vector<std::shared_ptr<BaseEvent>> mixedEvents() {
    std::vector<Amf> sources;
    // Copies the pairs into a fresh object and appends it, so the order of the calls below is the
    // order of the events: queueInfo precedes queueDeclined for the same id 6, and tradeInfo
    // precedes tradeClose.
    auto add = [&sources](std::initializer_list<std::pair<const char*, Amf>> members) {
        Amf object = makeObject();
        for (const auto& member : members) object[member.first] = member.second;
        sources.push_back(object);
    };
    Amf tracked = makeObject();
    tracked["nick"] = Amf("Eve");
    Amf none = makeObject();
    add({{"evt", Amf("userInfo")}, {"exp", Amf(12)}});
    add({{"evt", Amf("queueInfo")}, {"id", Amf(6)}, {"startTime", Amf(100.0)}});
    add({{"evt", Amf("queueDeclined")}, {"id", Amf(6)}});
    add({{"evt", Amf("tradeInfo")}, {"money", Amf(3)}});
    add({{"evt", Amf("tradeClose")}});
    add({{"evt", Amf("userTrackingUpdated")}, {"target", tracked}, {"areaId", Amf(4)}});
    add({{"evt", Amf("diceRollInfo")}, {"nick", Amf("Eve")}, {"score", Amf(5)}});
    add({{"evt", Amf("farmPointUpdated")}, {"id", Amf(40)}, {"state", Amf(1)}});
    add({{"evt", Amf("areaItemDrop")}, {"id", Amf("x")}});
    add({{"evt", Amf("chatUsersDiff")}, {"usersIn", none}, {"usersOut", none}});
    std::vector<std::shared_ptr<BaseEvent>> events;
    for (const Amf& source : sources) events.push_back(createServerEvent(source));
    // The reply has no "evt" member and is built by createReply from a separate name, so it
    // bypasses add. It is the eleventh and last event.
    Amf reply = makeObject();
    reply["seq"] = Amf(3);
    events.push_back(createReply("anything", reply));
    return events;
}

void BM_FullUserInfo(benchmark::State& state) {
    // Commands that reach the sink during the run end in this lambda, which ignores them and
    // returns 1. The sink outlives this function unless reset, hence the nullptr call after the
    // loop.
    CommandSender::setSendSink([](const Amf&, bool) { return 1; });
    const Amf source = fullUserInfo();
    Model* model = Model::getInstance();
    for (auto _ : state) {
        // The source tree is built once before the loop, but the event is created anew in each
        // iteration, so the measured time includes createServerEvent.
        CommandSender::postServerEvent(createServerEvent(source),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        model->flush();
        model->flush();  // the events the model posted
    }
    state.counters["items"] =
        static_cast<double>(World::getInstance()->getUserVO()->getBag().getItems().size());
    CommandSender::setSendSink(nullptr);
}
BENCHMARK(BM_FullUserInfo)->Unit(benchmark::kMillisecond);

void BM_MixedServerEvents(benchmark::State& state) {
    constexpr int kEvents = 100000;
    CommandSender::setSendSink([](const Amf&, bool) { return 1; });
    const std::vector<std::shared_ptr<BaseEvent>> events = mixedEvents();
    UserVO* user = World::getInstance()->getUserVO();
    Model* model = Model::getInstance();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < kEvents; ++n) {
            // With 11 events, 100,000 calls make 9,090 full rounds plus 10, so the closing reply
            // is handled once less than each of the others.
            user->handleServerEvent(events[n % events.size()]);
            // Flushes at n = 999, 1999 and so on, 100 times per iteration, so the flushing cost is
            // part of the result.
            if (n % 1000 == 999) model->flush();
        }
        // The loop's last flush falls on n = 99999, so this one is for events posted during that
        // flush.
        model->flush();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double total = static_cast<double>(state.iterations()) * kEvents;
    state.counters["events_per_second"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    // This rate uses the wall clock read above, while the counter is divided by the framework's
    // own measured time, so the two can differ.
    if (seconds > 0.0) std::printf("mixed server events: %.0f events/s\n", total / seconds);
    CommandSender::setSendSink(nullptr);
}
BENCHMARK(BM_MixedServerEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
