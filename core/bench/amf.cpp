// AMF3 codec throughput on a realistic server message: a table of 10,000 records of 12
// members of mixed kinds, with the same member names in every record.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace {

std::atomic<long long> g_allocations{0};

core::Amf makeMessage(int records) {
    core::Amf msg;
    msg["cmd"] = "getItemTable";
    msg["status"] = "ok";
    msg["seq"] = 4711;
    msg["serverTime"] = 1765900000123.0;
    core::Amf& rows = msg["rows"];
    rows.setKind(core::AmfKind::Array);
    static const char* names[] = {"Sword of Dawn", "Меч рассвета", "Oak Shield", "Healing Potion",
                                  "Dragon Scale",  "Iron Helmet",  "Elven Bow",  "Mana Crystal"};
    static const char* kinds[] = {"weapon", "armor", "potion", "material"};
    for (int i = 0; i < records; ++i) {
        core::Amf r;
        r["id"] = 100000 + i;
        r["name"] = names[i % 8];
        r["kind"] = kinds[i % 4];
        r["level"] = 1 + i % 80;
        r["price"] = 12.5 + (i % 1000) * 0.25;
        r["weight"] = (i % 37) * 0.1;
        r["tradable"] = (i % 3) != 0;
        r["owner"] =
            (i % 5 == 0) ? core::Amf(core::AmfKind::Null) : core::Amf("player" + std::to_string(i % 977));
        r["icon"] = "static/items/icon_" + std::to_string(i % 400) + ".png";
        r["count"] = i % 7 == 0 ? 268435456 + i : i % 50;  // a few doubles on the wire
        core::Amf& stats = r["stats"];
        stats["str"] = i % 13;
        stats["agi"] = i % 17;
        core::Amf& tags = r["tags"];
        tags.append(core::Amf(i % 4));
        tags.append(core::Amf(i % 9));
        rows.append(std::move(r));
    }
    return msg;
}

const std::vector<std::uint8_t>& encodedMessage() {
    static const std::vector<std::uint8_t> bytes = makeMessage(10000).encodeToVector();
    return bytes;
}

void BM_AmfDecode(benchmark::State& state) {
    const auto& bytes = encodedMessage();
    for (auto _ : state) {
        core::Amf v;
        int n = v.decode(bytes.data(), static_cast<int>(bytes.size()));
        if (n != static_cast<int>(bytes.size())) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(v);
        state.PauseTiming();  // releasing the tree is not part of decoding
        v = core::Amf();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["message_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_AmfDecode)->Unit(benchmark::kMillisecond);

void BM_AmfEncode(benchmark::State& state) {
    const core::Amf msg = makeMessage(10000);
    std::size_t size = 0;
    for (auto _ : state) {
        core::AmfOutputBuffer out;
        msg.encode(out);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(out.size()));
        out.copyTo(bytes.data());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_AmfEncode)->Unit(benchmark::kMillisecond);

// Building, copying and converting scalars: allocations per iteration must stay 0.
void BM_AmfScalars(benchmark::State& state) {
    long long before = g_allocations.load();
    for (auto _ : state) {
        core::Amf a(42);
        core::Amf b(2.5);
        core::Amf c(true);
        core::Amf d(a);
        d = b;
        c.setInt(7);
        benchmark::DoNotOptimize(a.toInt() + d.toInt() + c.toInt() + static_cast<int>(b.toDouble()));
    }
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AmfScalars);

}  // namespace

// Counting global allocation functions (the scalar benchmark reports allocations per iteration).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

BENCHMARK_MAIN();
