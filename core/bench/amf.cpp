// AMF3 codec throughput on a realistic server message: a table of 10,000 records of 12
// members of mixed kinds, with the same member names in every record. Also: the same table with
// its keys in descending order (as encoders writing insertion order produce), the peak memory
// of decoding it, a hostile message (one array referenced 128,000 times), and a plain walk
// over the table (what any encoder of this value model pays before writing a byte).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/amf/Amf.h"
#include "core/amf/AmfArena.h"

namespace {

// Updated by the replaced operator new and delete at the end of the file. The first one just
// grows, so a benchmark takes the difference of two readings; the other two follow the bytes in
// use.
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};

// The peak of bytes allocated while `f` runs, above what was allocated before (decode slabs
// kept for reuse are freed first, so that what the decode uses is all counted).
template <class F>
long long peakDuring(F&& f) {
    core::amf_detail::releaseCachedSlabs();
    const long long before = g_liveBytes.load();
    // The peak is brought down to the current total, or a higher one from an earlier benchmark
    // would be reported again.
    g_peakBytes.store(before);
    f();
    return g_peakBytes.load() - before;
}

core::Amf makeMessage(int records) {
    core::Amf msg;
    msg["cmd"] = "getItemTable";
    msg["status"] = "ok";
    msg["seq"] = 4711;
    // Too large for an int, so it is stored as a double.
    msg["serverTime"] = 1765900000123.0;
    core::Amf& rows = msg["rows"];
    rows.setKind(core::AmfKind::Array);
    // A few names, kinds and icons repeated over all rows, so that most of these strings can be
    // sent as references to an earlier one.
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
        // 268435456 is 2^28, one more than the largest integer of the wire format, so in one row
        // of seven the count has to be written as a double.
        r["count"] = i % 7 == 0 ? 268435456 + i : i % 50;  // a few doubles on the wire
        core::Amf& stats = r["stats"];
        stats["str"] = i % 13;
        stats["agi"] = i % 17;
        core::Amf& tags = r["tags"];
        tags.append(core::Amf(i % 4));
        tags.append(core::Amf(i % 9));
        // Moving hands the finished row over without a deep copy.
        rows.append(std::move(r));
    }
    return msg;
}

const std::vector<std::uint8_t>& encodedMessage() {
    // Built once, on the first call, and shared by the benchmarks that need it. The callers fetch
    // it outside their timed loops, so building the table is not measured.
    static const std::vector<std::uint8_t> bytes = makeMessage(10000).encodeToVector();
    return bytes;
}

// An AMF3 writer like the codec's, but writing members in descending key order.
class DescendingWriter {
public:
    std::vector<std::uint8_t> bytes;

    void value(const core::Amf& v) {
        switch (v.kind) {
            case core::AmfKind::Integer:
                // The wire integer has 29 bits with sign, from -2^28 to 2^28 - 1; anything outside
                // goes out as a double.
                if (v.toInt() >= -268435456 && v.toInt() <= 268435455) {
                    bytes.push_back(0x04);
                    // The mask keeps the low 29 bits of the two's complement form, so -1 becomes
                    // 0x1FFFFFFF, written as four bytes of 0xFF.
                    u29(static_cast<std::uint32_t>(v.toInt()) & 0x1FFFFFFFu);
                } else {
                    number(v.toDouble());
                }
                return;
            case core::AmfKind::Double:
                number(v.toDouble());
                return;
            case core::AmfKind::String:
                bytes.push_back(0x06);
                string(v.toString());
                return;
            case core::AmfKind::Array:
                bytes.push_back(0x09);
                u29(static_cast<std::uint32_t>(v.size()) * 2 + 1);
                // Members are kept in ascending key order, so walking them backwards gives the
                // descending one.
                for (auto it = v.members().rbegin(); it != v.members().rend(); ++it) {
                    string(it->first);
                    value(it->second);
                }
                // The empty key ends the members; the elements follow without keys.
                bytes.push_back(0x01);
                for (const auto& e : v.elements()) value(e);
                return;
            default:
                // Null, true and false consist of their marker alone, and the kind's number is
                // used as that marker. A kind with a payload would lose it here.
                bytes.push_back(static_cast<std::uint8_t>(v.kind));  // the scalars of this table
                return;
        }
    }

private:
    // Copies the bits out with memcpy, since reading a double through an integer pointer is not
    // allowed, and sends the highest byte first. 2.5 has the bits 0x4004000000000000, so 0x40 and
    // 0x04 follow the marker.
    void number(double d) {
        bytes.push_back(0x05);
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    // The row count shows the three-byte form: 10,000 elements give the header 20001, which is
    // written as 0x81 0x9C 0x21.
    void u29(std::uint32_t v) {
        if (v < 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            bytes.push_back(static_cast<std::uint8_t>((v >> 7) | 0x80));
            bytes.push_back(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            bytes.push_back(static_cast<std::uint8_t>((v >> 14) | 0x80));
            bytes.push_back(static_cast<std::uint8_t>((v >> 7) | 0x80));
            bytes.push_back(static_cast<std::uint8_t>(v & 0x7F));
        } else {
            bytes.push_back(static_cast<std::uint8_t>((v >> 22) | 0x80));
            bytes.push_back(static_cast<std::uint8_t>((v >> 15) | 0x80));
            bytes.push_back(static_cast<std::uint8_t>((v >> 8) | 0x80));
            bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        }
    }
    // Keys and string values share one table. A first occurrence is written inline, with length *
    // 2 + 1 as its header, and a later one as its number times two, whose low bit 0 marks a
    // reference.
    void string(const std::string& s) {
        if (s.empty()) {
            // The empty string is written inline each time and gets no number; entering it in the
            // table would shift the numbers of all later strings.
            bytes.push_back(0x01);
            return;
        }
        auto found = m_strings.find(s);
        if (found != m_strings.end()) {
            u29(found->second * 2);
            return;
        }
        // The argument is evaluated before the insertion, so the first string gets number 0.
        m_strings.emplace(s, static_cast<std::uint32_t>(m_strings.size()));
        u29(static_cast<std::uint32_t>(s.size()) * 2 + 1);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::unordered_map<std::string, std::uint32_t> m_strings;
};

const std::vector<std::uint8_t>& encodedDescending() {
    static const std::vector<std::uint8_t> bytes = [] {
        DescendingWriter w;
        w.value(makeMessage(10000));
        return w.bytes;
    }();
    return bytes;
}

// One array of 120 members, then 128,000 references to it (about 256 KB).
const std::vector<std::uint8_t>& hostileMessage() {
    static const std::vector<std::uint8_t> bytes = [] {
        // The value is 256003, within the range of three-byte headers, and comes out as 0x8F 0xD0
        // 0x03. The bytes below are laid out for that length, so a count that needs a shorter or
        // longer header would need a different layout.
        const std::uint32_t header = (128000 + 1) * 2 + 1;
        std::vector<std::uint8_t> b = {0x09,
                                       static_cast<std::uint8_t>((header >> 14) | 0x80),
                                       static_cast<std::uint8_t>(((header >> 7) & 0x7F) | 0x80),
                                       static_cast<std::uint8_t>(header & 0x7F),
                                       0x01,
                                       0x09,
                                       0x01};
        for (int i = 0; i < 120; ++i) {
            const std::string key = "member" + std::to_string(i);
            // The longest key, "member119", has 9 bytes and the header 19. Keys of up to 63 bytes
            // fit this one-byte form, and the values up to 119 fit one byte as well.
            b.push_back(static_cast<std::uint8_t>(key.size() * 2 + 1));
            b.insert(b.end(), key.begin(), key.end());
            b.push_back(0x04);
            b.push_back(static_cast<std::uint8_t>(i));
        }
        b.push_back(0x01);
        for (int i = 0; i < 128000; ++i) {
            b.push_back(0x09);
            // The outer array is object 0 and the one with the members object 1, so its reference
            // is 1 shifted left by one.
            b.push_back(0x02);
        }
        return b;
    }();
    return bytes;
}

// Times whole decodes into a new value each round. The release happens by assigning an empty value
// while the clock is stopped, as the destructor at the end of the round would run on the clock.
void decodeBench(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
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
    // One more decode after the timed loop measures memory, so that dropping the cached slabs does
    // not slow the timed rounds.
    core::Amf v;
    const long long peak =
        peakDuring([&] { benchmark::DoNotOptimize(v.decode(bytes.data(), static_cast<int>(bytes.size()))); });
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["peak_per_input_byte"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
}

void BM_AmfDecode(benchmark::State& state) {
    decodeBench(state, encodedMessage());
}
BENCHMARK(BM_AmfDecode)->Unit(benchmark::kMillisecond);

void BM_AmfDecodeDescendingKeys(benchmark::State& state) {
    decodeBench(state, encodedDescending());
}
BENCHMARK(BM_AmfDecodeDescendingKeys)->Unit(benchmark::kMillisecond);

// The hostile message must fail, within the byte cap of its size.
void BM_AmfDecodeHostile(benchmark::State& state) {
    const auto& bytes = hostileMessage();
    long long peak = 0;
    for (auto _ : state) {
        core::Amf v;
        int n = 0;
        // The measurement sits inside the timed loop here, so each round starts without cached
        // slabs and pays for getting them again. The value reported afterwards is that of the last
        // round.
        peak = peakDuring([&] { n = v.decode(bytes.data(), static_cast<int>(bytes.size())); });
        if (n != -1) state.SkipWithError("the hostile message decoded");
        state.PauseTiming();
        v = core::Amf();
        state.ResumeTiming();
    }
    state.counters["message_bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    // The cap is reported next to the peak so that the two can be compared directly; both are in
    // units of 2^20 bytes.
    state.counters["cap_MB"] = static_cast<double>(static_cast<long long>(core::Amf::kDecodeBytesPerByte) *
                                                       static_cast<long long>(bytes.size()) +
                                                   core::Amf::kDecodeBytesAllowance) /
                               (1 << 20);
}
BENCHMARK(BM_AmfDecodeHostile)->Unit(benchmark::kMillisecond);

// The time covers encoding into the output buffer and also copying the result into one contiguous
// vector.
void BM_AmfEncode(benchmark::State& state) {
    const core::Amf msg = makeMessage(10000);
    std::size_t size = 0;
    for (auto _ : state) {
        core::AmfOutputBuffer out;
        msg.encode(out);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(out.size()));
        out.copyTo(bytes.data());
        // Kept beyond the loop, where the throughput needs the size of one encoded message.
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_AmfEncode)->Unit(benchmark::kMillisecond);

// The floor under encoding: visiting every member and element of the table (each key's
// length and first byte, each value's kind) without writing anything. Once as built by
// setters, once as decoded.
unsigned long long visit(const core::Amf& v) {
    unsigned long long sum = static_cast<unsigned>(v.kind);
    if (v.isArray()) {
        for (const auto& m : v.members())
            sum += m.first.size() + static_cast<unsigned char>(m.first[0]) + visit(m.second);
        for (const auto& e : v.elements()) sum += visit(e);
    }
    return sum;
}

void walkBench(benchmark::State& state, const core::Amf& msg) {
    for (auto _ : state) benchmark::DoNotOptimize(visit(msg));
    // Nothing encoded is read here; the size of the encoded message is used so that the rate
    // compares directly with the encoding benchmark.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(encodedMessage().size()));
}

void BM_AmfWalkBuilt(benchmark::State& state) {
    // The temporary lives until walkBench returns, and it is built before the timed loop starts.
    walkBench(state, makeMessage(10000));
}
BENCHMARK(BM_AmfWalkBuilt)->Unit(benchmark::kMillisecond);

void BM_AmfWalkDecoded(benchmark::State& state) {
    core::Amf msg;
    msg.decode(encodedMessage());
    walkBench(state, msg);
}
BENCHMARK(BM_AmfWalkDecoded)->Unit(benchmark::kMillisecond);

// Building, copying and converting scalars: allocations per iteration must stay 0.
void BM_AmfScalars(benchmark::State& state) {
    // Read before the loop, so allocations made by earlier benchmarks and by the setup do not
    // count.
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

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Counting global allocation functions: allocations (the scalar benchmark reports them per
// iteration) and live bytes with their peak.
void* operator new(std::size_t n) {
    // Relaxed order is enough: the counters are independent numbers, and no other data is
    // published through them.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        // The usable size is counted because operator delete can ask for the same figure from the
        // pointer alone. fetch_add returns the old total, hence the second addition.
        const long long live =
            g_liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
            static_cast<long long>(malloc_usable_size(p));
        long long peak = g_peakBytes.load(std::memory_order_relaxed);
        while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {}
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    // Deleting null must do nothing, and the size has to be read while the block still exists.
    if (p) g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
// The array and sized forms forward to the plain ones, so each allocation and release is counted
// once.
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

// Expands to the main function that runs the benchmarks registered above.
BENCHMARK_MAIN();
