// Throughput of building server events: a message of 1,000 events, routed or only parsed, and
// a full "userInfo".

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "game/sender/CommandSender.h"
#include "protocol/events/EventFactory.h"

using core::Amf;

namespace {

// Builds a keyed value from pairs. Members are assigned one after another, so a key given twice
// keeps its last value, and an empty list gives an empty value of kind Array.
Amf object(std::initializer_list<std::pair<std::string, Amf>> members) {
    Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

// The id also goes into the nick, so users with different ids differ in their text as well. Each
// user carries a nested clan, which adds a second level to every place that uses one.
Amf user(int id) {
    return object({{"id", id},
                   {"nick", "Игрок " + std::to_string(id)},
                   {"level", 30},
                   {"rank", 4},
                   {"kind", 1},
                   {"clan", object({{"id", 7}, {"title", "Орден"}})}});
}

// A mix of fight events (no fields), field events and record events.
Amf thousandEvents() {
    // The remainder of i by 5 picks the form, so each of the five appears exactly 200 times,
    // evenly interleaved; i = 7 gives 2, an "itemInfo". A new form needs a new divisor too, or its
    // case is never reached.
    Amf events(core::AmfKind::Array);
    for (int i = 0; i < 1000; ++i) {
        Amf event;
        switch (i % 5) {
            case 0:
                event = object({{"evt", "damage"}, {"id", i}, {"value", 120}});
                break;
            case 1:
                event = object({{"evt", "chatMessage"}, {"msg", "привет"}, {"from", user(i)}});
                break;
            case 2:
                event = object({{"evt", "itemInfo"},
                                {"id", i},
                                {"itemTplId", 55},
                                {"place", object({{"bag", 3}})},
                                {"enchantsInfo", object({{"quality", 2}})}});
                break;
            case 3:
                event = object({{"evt", "partyRequest"},
                                {"id", "p"},
                                {"nick", "n"},
                                {"level", 5},
                                {"members", Amf(std::vector<Amf>{user(1), user(2), user(3)})},
                                {"expireTime", 60}});
                break;
            default:
                // Each of these 200 events holds another one, "mana", in its own list. A message
                // therefore contains 1,200 event objects, while the benchmarks count the 1,000
                // outer ones.
                event =
                    object({{"evt", "cast"}, {"events", Amf(std::vector<Amf>{object({{"evt", "mana"}})})}});
                break;
        }
        events.append(event);
    }
    return events;
}

// Fills a "userInfo" with scalars, lists and nested records, so that the cost of a large event is
// measured rather than that of a nearly empty one. Changing the sizes here makes new timings
// incomparable with earlier ones.
Amf fullUserInfo() {
    std::vector<Amf> ints;
    // These 50 numbers are used for each of the 13 list fields below, 650 elements in total.
    for (int i = 0; i < 50; ++i) ints.push_back(i);
    Amf items(core::AmfKind::Array);
    for (int i = 0; i < 200; ++i)
        items["item" + std::to_string(i)] =
            object({{"id", i}, {"itemTplId", i}, {"place", object({{"bag", 1}})}});
    Amf buffs(core::AmfKind::Array);
    // The keys are the texts "0" to "19", so this is a keyed value and not a list filled by
    // append().
    for (int i = 0; i < 20; ++i)
        buffs[std::to_string(i)] = object({{"id", i}, {"itemTplId", 3}, {"expireTime", 100.5}});
    Amf info = object({{"evt", "userInfo"}});
    const char* intKeys[] = {
        "areaId",         "exp",           "gender",  "honor",    "id",      "instAgilT0", "instAgilT1",
        "kind",           "level",         "maxHp",   "rank",     "trend",   "rank2",      "honor2",
        "activeFarmProf", "profChangeCnt", "fightId", "botTplId", "maxLoan", "fashionId",  "fashionBgId"};
    for (const char* key : intKeys) info[key] = 7;
    // The value has a fraction, so these fields carry floating-point numbers, unlike the integer 7
    // used above.
    for (const char* key : {"agilT0", "agilT1", "hpT0", "hpT1", "registerTime", "instantKillTime"})
        info[key] = 1234.5;
    for (const char* key : {"ghost", "admin", "userState", "invis", "freegoldStatus"}) info[key] = true;
    for (const char* key : {"areaLinks", "book", "parts", "npcItemGroups", "autoUseItemTpls", "mounts",
                            "collections", "availableGifts", "fashionIds", "fashionBgIds",
                            "npcItemGroupsExpiration", "achievements", "availableSmiles"})
        info[key] = Amf(ints);
    info["nick"] = "Игрок";
    info["items"] = items;
    info["buffs"] = buffs;
    info["money"] = object({{"1", 100}, {"2", 5}});
    info["attrs"] = object({{"str", 5}, {"agi", 6}});
    info["skills"] = object({{"a", 1.5}, {"b", 2.5}});
    info["access"] = object({{"guard", true}});
    info["gag"] = object({{"period", 0}});
    info["tasks"] =
        object({{"active", Amf(std::vector<Amf>{object({{"taskId", 1}}), object({{"taskId", 2}})})}});
    info["party"] = object({{"id", "p"}, {"members", Amf(std::vector<Amf>{user(1), user(2)})}});
    info["clan"] = object({{"id", 7},
                           {"title", "Орден"},
                           {"leader", user(9)},
                           {"members", Amf(std::vector<Amf>{user(1), user(2), user(3), user(4)})}});
    info["married"] = user(11);
    info["mode"] = object({{"langs", 3}});
    info["outward"] = object({{"hair", 2}, {"face", 3}});
    info["itemPresets"] =
        Amf(std::vector<Amf>{object({{"id", 1}, {"items", Amf(std::vector<Amf>{object({{"slot", 1}})})}})});
    return info;
}

void BM_ParseThousandEvents(benchmark::State& state) {
    // Built once outside the timed loop, so the cost of making the input is not part of the
    // result.
    const Amf events = thousandEvents();
    for (auto _ : state) {
        BaseEventListPtr list = parseServerEvents(events, 100.0);
        // Keeps the compiler from dropping the parsing as unused work. The list dies at the end of
        // each pass, so releasing it is timed as well.
        benchmark::DoNotOptimize(list);
    }
    // Counts events, not messages: 10 passes report 10,000 items. The factor must follow the loop
    // bound in thousandEvents().
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParseThousandEvents)->Unit(benchmark::kMillisecond);

// The whole road of one message: logged (masked dump), parsed, posted and delivered.
void BM_RouteThousandEventMessage(benchmark::State& state) {
    // The input is const and shared by all passes, so every pass routes the same message.
    const Amf message = object({{"time", 100.0}, {"events", thousandEvents()}});
    for (auto _ : state) {
        CommandSender::getInstance()->onResponse(message);
        // Must stay inside the loop: delivery is part of what is measured, and without it the
        // posted events would wait on the bus from pass to pass.
        Model::getInstance()->flush();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RouteThousandEventMessage)->Unit(benchmark::kMillisecond);

void BM_FullUserInfo(benchmark::State& state) {
    const Amf info = fullUserInfo();
    for (auto _ : state) {
        auto event = createServerEvent(info);
        benchmark::DoNotOptimize(event);
    }
    // One pass is one event here, so the rate is in whole "userInfo" events, whatever the number
    // of fields.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullUserInfo)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main(), which runs the benchmarks registered by the BENCHMARK lines above.
BENCHMARK_MAIN();
