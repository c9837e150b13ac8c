// Memory bound of decoding, member order, lifetime of decoded payloads, encoder length limits.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/amf/Amf.h"
#include "core/amf/AmfArena.h"

using core::Amf;
using core::AmfKind;
using Bytes = std::vector<std::uint8_t>;

// ---- counting allocator: bytes currently allocated through operator new, and their peak ----

namespace {

// Signed and atomic, because one test below frees decoded rows on two threads at once and both go
// through these counters.
std::atomic<long long> g_current{0};
std::atomic<long long> g_peak{0};

// Adds the block's usable size, not the requested one: uncounted() later gets just the pointer and
// must subtract the same number. fetch_add returns the total before the addition, so the size is
// added once more to get the new total. A null block becomes bad_alloc here, as the throwing forms
// of operator new require.
void* counted(void* p) {
    if (!p) throw std::bad_alloc();
    const long long now = g_current.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                          static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once the stored peak is at least now. With
    // now 500 and peak 300, if another thread stores 600 first, the exchange fails, peak becomes
    // 600 and nothing is overwritten.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
    return p;
}
void uncounted(void* p) noexcept {
    if (!p) return;
    // The size has to be read before the block is freed; afterwards the pointer may not be
    // inspected.
    g_current.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
// aligned_alloc is given a size that is a multiple of the alignment, so n is rounded up: 100 bytes
// at alignment 64 become (100 + 63) / 64 * 64 = 128.
void* alignedBlock(std::size_t n, std::align_val_t a) {
    const std::size_t align = static_cast<std::size_t>(a);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}

// The peak of bytes allocated while `f` runs, above what was allocated before (decode slabs
// kept for reuse are freed first, so that what the decode uses is all counted).
template <class F>
long long peakDuring(F&& f) {
    core::amf_detail::releaseCachedSlabs();
    const long long before = g_current.load();
    // Starting the peak at the current total discards higher peaks from earlier work. As counted()
    // can just raise it, the result is never negative, and memory that f frees again before
    // returning still counts.
    g_peak.store(before);
    f();
    return g_peak.load() - before;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// malloc(0) may return null, which counted() would report as out of memory, so an empty request
// takes one byte.
void* operator new(std::size_t n) {
    return counted(std::malloc(n ? n : 1));
}
void* operator new[](std::size_t n) {
    return counted(std::malloc(n ? n : 1));
}
// Null is tested before counted() is called: counted() throws on null, and an exception leaving
// this noexcept function would end the program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    return p ? counted(p) : nullptr;
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    return p ? counted(p) : nullptr;
}
void* operator new(std::size_t n, std::align_val_t a) {
    return counted(alignedBlock(n, a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return counted(alignedBlock(n, a));
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    uncounted(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    uncounted(p);
}
// Blocks from aligned_alloc are released by free like those from malloc, so the aligned forms
// share uncounted().
void operator delete(void* p, std::align_val_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    uncounted(p);
}
#pragma GCC diagnostic pop

namespace {

// Writes v in seven-bit groups, highest first, with the top bit of a byte saying that another
// follows; a fourth byte carries eight full bits. For example 300 becomes 0x82 0x2C: 300 >> 7 is
// 2, with the top bit set, and the low seven bits are 44. The casts to one byte drop the bits
// above each group. v must be below 2^29.
void putU29(Bytes& b, std::uint32_t v) {
    if (v < 0x80) {
        b.push_back(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        b.insert(b.end(), {static_cast<std::uint8_t>((v >> 7) | 0x80), static_cast<std::uint8_t>(v & 0x7F)});
    } else if (v < 0x200000) {
        b.insert(b.end(), {static_cast<std::uint8_t>((v >> 14) | 0x80),
                           static_cast<std::uint8_t>((v >> 7) | 0x80), static_cast<std::uint8_t>(v & 0x7F)});
    } else {
        b.insert(b.end(),
                 {static_cast<std::uint8_t>((v >> 22) | 0x80), static_cast<std::uint8_t>((v >> 15) | 0x80),
                  static_cast<std::uint8_t>((v >> 8) | 0x80), static_cast<std::uint8_t>(v & 0xFF)});
    }
}

// The low bit 1 of the header marks text that follows inline rather than a reference, so "member0"
// with 7 bytes gets the header 15. An empty key would come out as 0x01, which ends a member list.
void putInlineString(Bytes& b, const std::string& s) {
    putU29(b, static_cast<std::uint32_t>(s.size() * 2 + 1));
    b.insert(b.end(), s.begin(), s.end());
}

// An array whose element 0 is an array of `members` integer members (object 1), followed by
// `references` elements that each refer to it.
Bytes referenceFlood(int members, int references) {
    Bytes b = {0x09};
    // The same inline bit sits under the element count. With 50 references there are 51 elements
    // and the header value is 51 * 2 + 1 = 103.
    putU29(b, static_cast<std::uint32_t>(references + 1) * 2 + 1);
    // An empty key: the outer array has no members, so its elements start right after it.
    b.push_back(0x01);
    // The inner array has zero elements, hence the header 0x01; its content is the members that
    // follow.
    b.insert(b.end(), {0x09, 0x01});
    for (int i = 0; i < members; ++i) {
        putInlineString(b, "member" + std::to_string(i));
        // Masking keeps each value in a single U29 byte, so member 130 holds 2.
        b.insert(b.end(), {0x04, static_cast<std::uint8_t>(i & 0x7F)});
    }
    b.push_back(0x01);
    // Object numbers are given in order of appearance: the outer array is 0 and the inner one 1. A
    // reference is the number shifted left by one with a low bit of 0, which makes 0x02.
    for (int i = 0; i < references; ++i) b.insert(b.end(), {0x09, 0x02});
    return b;
}

// The bound grows linearly with the input plus a fixed allowance. The product is formed in long
// long.
long long byteCap(const Bytes& b) {
    return static_cast<long long>(Amf::kDecodeBytesPerByte) * static_cast<long long>(b.size()) +
           Amf::kDecodeBytesAllowance;
}

// A table like the server's item tables: `records` rows of mixed members.
Amf table(int records) {
    Amf msg;
    msg["cmd"] = "getItemTable";
    Amf& rows = msg["rows"];
    rows.setKind(AmfKind::Array);
    for (int i = 0; i < records; ++i) {
        Amf r;
        r["id"] = 100000 + i;
        r["name"] = i % 2 ? "Меч рассвета" : "Oak Shield";
        r["level"] = 1 + i % 80;
        r["price"] = 12.5 + i * 0.25;
        r["tradable"] = i % 3 != 0;
        // Both branches are spelled as Amf because a conditional expression needs one common type.
        r["owner"] = i % 5 == 0 ? Amf(AmfKind::Null) : Amf("player" + std::to_string(i % 977));
        r["icon"] = "static/items/icon_" + std::to_string(i % 400) + ".png";
        r["stats"]["str"] = i % 13;
        r["tags"].append(Amf(i % 4));
        rows.append(std::move(r));
    }
    return msg;
}

}  // namespace

// Two input bytes ask for a copy of a whole array, so output could outgrow input without limit:
// the first case would need 128,001 * 120, over 15 million members. Decoding has to give up with
// -1 on the way, and the peak shows how much was built before it did.
TEST(AmfLimits, ReferenceFloodsStopAtTheByteCapWithBoundedMemory) {
    struct Case {
        const char* name;
        int members;
        int references;
    } cases[] = {
        {"about 256 KB: 120 members, 128,000 references", 120, 128000},
        {"about 1 MB: 120 members, 520,000 references", 120, 520000},
        {"few large copies: 4,000 members, 2,000 references", 4000, 2000},
    };
    for (const auto& c : cases) {
        const Bytes b = referenceFlood(c.members, c.references);
        Amf v;
        int result = 0;
        const long long peak = peakDuring([&] { result = v.decode(b.data(), static_cast<int>(b.size())); });
        EXPECT_EQ(result, -1) << c.name;
        EXPECT_TRUE(v.isUndefined()) << c.name;  // what was built is released
        // The cap counts what is built; allocator rounding and vector slack stay within a quarter.
        EXPECT_LT(peak, byteCap(b) + byteCap(b) / 4) << c.name << ": input " << b.size() << " bytes";
    }

    // A moderate number of references (about 0.5 MB of copies) still decodes, each a full copy.
    const Bytes fine = referenceFlood(120, 50);
    Amf v;
    ASSERT_EQ(v.decode(fine.data(), static_cast<int>(fine.size())), static_cast<int>(fine.size()));
    // The array itself plus its 50 references; element 50 is the last reference, so the checks
    // below look at a copy and not at the original.
    ASSERT_EQ(v.size(), 51);
    EXPECT_EQ(v.get(50).members().size(), 120u);
    EXPECT_EQ(v.get(50).get("member119").toInt(), 119);
}

// Here a single payload is large instead of many members being small, so a limit that counted just
// values would let it through.
TEST(AmfLimits, StringAndByteArrayReferencesAreChargedByLength) {
    // 1,000 references to one 4,000-byte string or byte array: 4 MB from about 12 KB of input.
    for (const std::uint8_t marker : {std::uint8_t{0x06}, std::uint8_t{0x0C}}) {
        Bytes b = {0x09};
        putU29(b, 1001 * 2 + 1);
        b.push_back(0x01);
        b.push_back(marker);
        putInlineString(b, std::string(4000, 'x'));
        // Strings have a reference table of their own, where the text is number 0 and its
        // reference 0x00. Byte arrays share the table of arrays, where the outer array has taken
        // 0, so the reference is number 1, written 0x02.
        for (int i = 0; i < 1000; ++i)
            b.insert(b.end(), {marker, static_cast<std::uint8_t>(marker == 0x06 ? 0x00 : 0x02)});
        Amf v;
        const long long peak =
            peakDuring([&] { EXPECT_EQ(v.decode(b.data(), static_cast<int>(b.size())), -1); });
        EXPECT_TRUE(v.isUndefined());
        // The cast makes the marker print as a number; a uint8_t would be printed as a character.
        EXPECT_LT(peak, byteCap(b) + byteCap(b) / 4) << int(marker);
    }
}

// The counterpart of the flood tests: the cap must leave ample room for ordinary data, so a table
// of 10,000 rows has to stay below half of it.
TEST(AmfLimits, NormalTablesDecodeFarBelowTheCap) {
    const Amf msg = table(10000);
    const Bytes b = msg.encodeToVector();
    Amf v;
    int result = 0;
    const long long peak = peakDuring([&] { result = v.decode(b.data(), static_cast<int>(b.size())); });
    ASSERT_EQ(result, static_cast<int>(b.size()));
    // Encoding the decoded value again and comparing bytes checks the whole tree at once, without
    // walking it.
    EXPECT_EQ(v.encodeToVector(), b);
    EXPECT_LT(peak, byteCap(b) / 2) << "input " << b.size() << " bytes";
}

// Members decode to the same value whatever order their keys arrive in.
TEST(AmfLimits, MemberKeysInAnyOrder) {
    const std::vector<std::string> sorted = {"a", "b", "ba", "c", "count", "d", "e", "id", "z"};
    // Writes an array without elements whose members come in exactly the given order, which
    // encoding an Amf could not produce since it keeps its members sorted. Each value is "v" plus
    // its key, so a value that landed under a wrong key shows up.
    auto encodeInOrder = [](const std::vector<std::string>& keys) {
        Bytes b = {0x09, 0x01};
        for (const auto& k : keys) {
            putInlineString(b, k);
            b.push_back(0x06);
            putInlineString(b, "v" + k);
        }
        b.push_back(0x01);
        return b;
    };
    Amf expected(AmfKind::Array);
    for (const auto& k : sorted) expected[k] = "v" + k;

    const std::vector<std::string> descending(sorted.rbegin(), sorted.rend());
    const std::vector<std::string> zigzag = {"d", "e", "c", "id", "b", "z", "a", "count", "ba"};
    const std::vector<std::string> middleFirst = {"count", "c", "d", "b", "e", "ba", "id", "a", "z"};
    for (const std::vector<std::string>* order : {&sorted, &descending, &zigzag, &middleFirst}) {
        const Bytes b = encodeInOrder(*order);
        Amf v;
        ASSERT_EQ(v.decode(b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
        // Equal bytes mean equal members in equal order, so a decoded set left unsorted would fail
        // here too.
        EXPECT_EQ(v.encodeToVector(), expected.encodeToVector()) << v.dump();
    }

    // Repeated keys in descending order still merge into the member the first one created.
    Bytes repeated = {0x09, 0x01};
    for (const char* k : {"c", "b", "a", "b", "a"}) {
        putInlineString(repeated, k);
        // The value is the character code of the key, at most 99 for these keys, so it fits one
        // U29 byte.
        repeated.insert(repeated.end(), {0x04, static_cast<std::uint8_t>(k[0])});
    }
    repeated.push_back(0x01);
    Amf r;
    ASSERT_EQ(r.decode(repeated.data(), static_cast<int>(repeated.size())),
              static_cast<int>(repeated.size()));
    EXPECT_EQ(r.members().size(), 3u);
    EXPECT_EQ(r.get("a").toInt(), 'a');
}

// Large member sets whose keys arrive in no order, repeated keys included, decode to the same
// value as ordered ones; an array referring to itself meanwhile gets its members in order too.
TEST(AmfLimits, LargeMemberSetsInAnyOrder) {
    std::vector<std::string> keys;
    // 7919 and 1500 have no common factor, so the 1500 products modulo 1500 hit each number once
    // in scattered order: k0, k419, k838 and so on.
    for (int i = 0; i < 1500; ++i) keys.push_back("k" + std::to_string(i * 7919 % 1500));
    for (int i = 0; i < 300; ++i) keys.push_back("k" + std::to_string(i * 13 % 1500));  // repeated
    const std::vector<std::string> descending = [] {
        std::vector<std::string> d;
        // Descending by number, which is not descending as text: "k999" sorts after "k1499".
        for (int i = 1499; i >= 0; --i) d.push_back("k" + std::to_string(i));
        return d;
    }();
    // is_sorted accepts equal neighbours, so adjacent_find must also find no pair of equal keys.
    // Together they demand strictly ascending keys, which means no duplicates.
    auto isAscending = [](const Amf& v) {
        return std::is_sorted(v.membersBegin(), v.membersEnd(),
                              [](const auto& a, const auto& b) { return a.first < b.first; }) &&
               std::adjacent_find(v.membersBegin(), v.membersEnd(), [](const auto& a, const auto& b) {
                   return a.first == b.first;
               }) == v.membersEnd();
    };
    const std::vector<std::string>* orders[] = {&keys, &descending};
    for (const std::vector<std::string>* order : orders) {
        Bytes b = {0x09, 0x01};
        Amf expected(AmfKind::Array);
        int n = 0;
        for (const auto& k : *order) {
            putInlineString(b, k);
            b.insert(b.end(), {0x04, static_cast<std::uint8_t>(n & 0x7F)});
            // Advances n after the encoded value above has used it, so both sides get the same
            // number. A repeated key overwrites the earlier value here, and decoding is held to
            // the same result.
            expected[k] = n++ & 0x7F;
            if (n == 1000) {  // a member referring to the array being read
                putInlineString(b, "self");
                b.insert(b.end(), {0x09, 0x00});
                // A placeholder that makes the member counts agree; the comparison of values below
                // skips this key.
                expected["self"] = Amf(AmfKind::Array);
            }
        }
        b.push_back(0x01);
        Amf v;
        ASSERT_EQ(v.decode(b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
        EXPECT_TRUE(isAscending(v));
        EXPECT_EQ(v.members().size(), expected.members().size());
        for (const auto& m : expected.members())
            if (m.first != "self") {
                EXPECT_EQ(v.get(m.first).toInt(), m.second.toInt()) << m.first;
            }
        const Amf& self = v.get("self");
        EXPECT_TRUE(isAscending(self));
        // The reference copies what had been read by then. The first 1000 keys differ from each
        // other in both orders, and the test asks for at least 900 of them.
        EXPECT_GE(self.members().size(), 900u);
        for (const auto& m : self.members()) EXPECT_NE(v.find(m.first), nullptr) << m.first;
        EXPECT_NE(self.find("self"), nullptr);
    }

    // A small set in descending order referring to itself: the copy is in order as well.
    Bytes small = {0x09, 0x01};
    for (const char* k : {"z", "y", "x"}) {
        putInlineString(small, k);
        small.insert(small.end(), {0x04, static_cast<std::uint8_t>(k[0])});
    }
    putInlineString(small, "a");
    // Object 0 is the array being read, and the last byte ends its members.
    small.insert(small.end(), {0x09, 0x00, 0x01});
    Amf v;
    ASSERT_EQ(v.decode(small.data(), static_cast<int>(small.size())), static_cast<int>(small.size()));
    EXPECT_TRUE(isAscending(v));
    EXPECT_TRUE(isAscending(v.get("a")));
    // The three members read before, and "a" itself, which is already present when the copy is
    // made.
    EXPECT_EQ(v.get("a").members().size(), 4u);
    EXPECT_EQ(v.get("a").get("y").toInt(), 'y');
}

// Decoded payloads live as long as the values holding them, wherever those go.
TEST(AmfLimits, DecodedPartsOutliveTheirMessage) {
    const Bytes b = table(3000).encodeToVector();
    std::vector<Amf> kept;
    {
        Amf msg;
        ASSERT_EQ(msg.decode(b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
        Amf& rows = msg["rows"];
        // Indices 0, 97, ... 2910 give 31 rows, and the command below makes 32. kept[1] is
        // therefore row 97, with id 100097.
        for (int i = 0; i < rows.size(); i += 97) kept.push_back(std::move(rows[i]));
        kept.push_back(msg["cmd"]);
    }
    ASSERT_EQ(kept.size(), 32u);
    EXPECT_EQ(kept[1].get("id").toInt(), 100097);
    EXPECT_EQ(kept[1].get("icon").toString(), "static/items/icon_97.png");
    EXPECT_EQ(kept.back().toString(), "getItemTable");

    // Kept parts can be changed freely afterwards.
    kept[1]["name"] = "renamed";
    kept[1]["new"].append(Amf("x"));
    kept[1].erase("owner");
    EXPECT_EQ(kept[1].get("name").toString(), "renamed");

    // Halves of one message released on two threads at once.
    Amf msg;
    ASSERT_EQ(msg.decode(b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
    std::vector<Amf> first, second;
    Amf& rows = msg["rows"];
    // Even rows go to second and odd ones to first, so neighbours from one decode are released by
    // different threads. Storage shared between rows would have to cope with that.
    for (int i = 0; i < rows.size(); ++i) (i % 2 ? first : second).push_back(std::move(rows[i]));
    std::thread t1([&] { first.clear(); });
    std::thread t2([&] { second.clear(); });
    t1.join();
    t2.join();
    EXPECT_EQ(msg.get("cmd").toString(), "getItemTable");
}

TEST(AmfLimits, LengthsPastTwentyNineBitsDoNotEncode) {
    // The header holds length * 2 + 1, which for 2^28 is 2^29 + 1 and needs 30 bits.
    const std::size_t tooLong = std::size_t(1) << 28;  // the first length a U29 header cannot carry
    for (const char* kind : {"byte array", "string"}) {
        Amf v;
        // "a" sorts before "big", so a writer going in key order meets a valid member before the
        // one that is too long.
        v["a"] = 1;
        if (std::string(kind) == "string") {
            std::string text(tooLong, 'x');
            v["big"] = Amf(text);
        } else {
            v["big"].getByteArray().resize(tooLong);
        }
        core::AmfOutputBuffer out;
        // Two bytes, a marker and a one-byte integer, are put in first so that the checks below
        // can tell an untouched buffer from an emptied one.
        EXPECT_EQ(Amf(5).encode(out), 2);
        EXPECT_EQ(v.encode(out), -1) << kind;
        EXPECT_EQ(out.size(), 2) << kind;  // nothing appended
        EXPECT_TRUE(v.encodeToVector().empty()) << kind;

        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/qm_amf_limits_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        const std::string path = std::string(tmpl) + "/value.amf";
        ASSERT_TRUE(Amf(7).saveToFile(path));
        // Saving over an existing file must fail without having truncated it, which the load below
        // confirms by reading 7 again.
        EXPECT_FALSE(v.saveToFile(path)) << kind;
        Amf back;
        EXPECT_TRUE(back.loadFromFile(path));  // the old file is kept
        EXPECT_EQ(back.toInt(), 7);
        ::unlink(path.c_str());
        ::rmdir(tmpl);
    }
}
