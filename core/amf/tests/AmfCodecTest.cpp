#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

using core::Amf;
using core::AmfKind;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes hex(const std::string& text) {
    Bytes out;
    unsigned v = 0;
    int digits = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            continue;
        v = v * 16 + static_cast<unsigned>(d);
        if (++digits == 2) {
            out.push_back(static_cast<std::uint8_t>(v));
            v = 0;
            digits = 0;
        }
    }
    return out;
}

// Structural equality of two values (test helper).
bool same(const Amf& a, const Amf& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case AmfKind::Integer:
            return a.toInt() == b.toInt();
        case AmfKind::Double:
            return a.toDouble() == b.toDouble();
        case AmfKind::Date:
            return a.getDate() == b.getDate();
        case AmfKind::String:
            return a.toString() == b.toString();
        case AmfKind::ByteArray:
            return const_cast<Amf&>(a).getByteArray() == const_cast<Amf&>(b).getByteArray();
        case AmfKind::Array: {
            if (a.members().size() != b.members().size() || a.size() != b.size()) return false;
            auto ib = b.membersBegin();
            for (auto ia = a.membersBegin(); ia != a.membersEnd(); ++ia, ++ib)
                if (ia->first != ib->first || !same(ia->second, ib->second)) return false;
            for (int i = 0; i < a.size(); ++i)
                if (!same(a.get(i), b.get(i))) return false;
            return true;
        }
        default:
            return true;
    }
}

Amf decoded(const Bytes& b, int* consumed = nullptr) {
    Amf v;
    int n = v.decode(b.data(), static_cast<int>(b.size()));
    if (consumed) *consumed = n;
    return v;
}

int decodeResult(const std::string& hexText) {
    Bytes b = hex(hexText);
    Amf v;
    return v.decode(b.data(), static_cast<int>(b.size()));
}

Amf members(std::initializer_list<std::pair<const char*, Amf>> list) {
    Amf v(AmfKind::Array);
    for (const auto& p : list) v[p.first] = p.second;
    return v;
}

}  // namespace

// Each worked example decodes to its value, consuming exactly its bytes, and the value encodes
// back to the same bytes.
TEST(AmfCodec, WorkedExamplesRoundTrip) {
    struct Case {
        const char* name;
        Amf value;
        const char* bytes;
    };
    const Case cases[] = {
        {"integer 5", Amf(5), "04 05"},
        {"integer -1", Amf(-1), "04 FF FF FF FF"},
        {"integer 268435455", Amf(268435455), "04 BF FF FF FF"},
        {"integer -268435456", Amf(-268435456), "04 C0 80 80 00"},
        {"integer 200", Amf(200), "04 81 48"},
        {"double 0.5", Amf(0.5), "05 3F E0 00 00 00 00 00 00"},
        {"true", Amf(true), "03"},
        {"false", Amf(false), "02"},
        {"null", Amf(AmfKind::Null), "01"},
        {"undefined", Amf(), "00"},
        {"string abc", Amf("abc"), "06 07 61 62 63"},
        {"empty string", Amf(""), "06 01"},
        {"member cmd=ping", members({{"cmd", Amf("ping")}}), "09 01 07 63 6D 64 06 09 70 69 6E 67 01"},
        {"elements 1 2", Amf(std::vector<Amf>{Amf(1), Amf(2)}), "09 05 01 04 01 04 02"},
        {"members a b both x", members({{"a", Amf("x")}, {"b", Amf("x")}}),
         "09 01 03 61 06 03 78 03 62 06 02 01"},
        {"empty array", Amf(AmfKind::Array), "09 01 01"},
        {"byte array",
         [] {
             Amf b;
             b.getByteArray() = {1, 2, 3};
             return b;
         }(),
         "0C 07 01 02 03"},
        {"date 500 ms",
         [] {
             Amf d;
             d.setDate(500.0);
             return d;
         }(),
         "08 01 40 7F 40 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = hex(c.bytes);
        EXPECT_EQ(c.value.encodeToVector(), bytes) << c.name;
        int consumed = 0;
        Amf v = decoded(bytes, &consumed);
        EXPECT_EQ(consumed, static_cast<int>(bytes.size())) << c.name;
        EXPECT_TRUE(same(v, c.value)) << c.name << "\n" << v.dump();
        EXPECT_EQ(v.encodeToVector(), bytes) << c.name;
    }
}

TEST(AmfCodec, ValuesThatComeBackChanged) {
    // 268,435,456 does not fit in 29 bits: written as a double, read back as one.
    Amf big(268435456);
    EXPECT_EQ(big.encodeToVector(), hex("05 41 B0 00 00 00 00 00 00"));
    Amf back = decoded(big.encodeToVector());
    EXPECT_EQ(back.kind, AmfKind::Double);
    EXPECT_EQ(back.toDouble(), 268435456.0);
    EXPECT_EQ(Amf(-268435457).encodeToVector()[0], 0x05);

    // An anonymous object decodes, consuming 14 bytes, to the array whose encoding is 13 bytes.
    Bytes object = hex("0A 0B 01 07 63 6D 64 06 09 70 69 6E 67 01");
    int consumed = 0;
    Amf v = decoded(object, &consumed);
    EXPECT_EQ(consumed, 14);
    EXPECT_EQ(v.kind, AmfKind::Array);
    EXPECT_EQ(v.get("cmd").toString(), "ping");
    EXPECT_EQ(v.encodeToVector(), hex("09 01 07 63 6D 64 06 09 70 69 6E 67 01"));
}

TEST(AmfCodec, EncoderDetails) {
    Amf v(AmfKind::Array);
    v[""] = 1;  // a member under the empty key is not written
    v["u"];     // an Undefined member is written as key then 00
    EXPECT_EQ(v.encodeToVector(), hex("09 01 03 75 00 01"));

    // U29 boundaries.
    struct Case {
        int value;
        const char* bytes;
    } cases[] = {
        {0, "04 00"},           {127, "04 7F"},           {128, "04 81 00"},           {16383, "04 FF 7F"},
        {16384, "04 81 80 00"}, {2097151, "04 FF FF 7F"}, {2097152, "04 80 C0 80 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Amf(c.value).encodeToVector(), hex(c.bytes)) << c.value;
        EXPECT_EQ(decoded(hex(c.bytes)).toInt(), c.value) << c.value;
    }

    // Keys and string values share one table, in the order written.
    Amf t(AmfKind::Array);
    t["k"] = "k";
    EXPECT_EQ(t.encodeToVector(), hex("09 01 03 6B 06 00 01"));

    // The encoder appends into the buffer and reports only its own bytes.
    core::AmfOutputBuffer out;
    EXPECT_EQ(Amf(5).encode(out), 2);
    EXPECT_EQ(Amf("abc").encode(out), 5);
    EXPECT_EQ(out.size(), 7);
}

TEST(AmfCodec, OutputBufferChunks) {
    core::AmfOutputBuffer out;
    EXPECT_EQ(out.size(), 0);
    EXPECT_EQ(out.firstChunk(), nullptr);
    Bytes data(2500);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    out.write(data.data(), 999);
    out.put(data[999]);
    out.write(data.data() + 1000, 1500);
    EXPECT_EQ(out.size(), 2500);
    int chunks = 0;
    for (auto* c = out.firstChunk(); c; c = c->next) {
        ++chunks;
        EXPECT_LE(c->fill, core::AmfOutputBuffer::kChunkSize);
    }
    EXPECT_EQ(chunks, 3);
    Bytes copy(2500);
    out.copyTo(copy.data());
    EXPECT_EQ(copy, data);
    EXPECT_EQ(out.toVector(), data);

    // A large value round-trips through many chunks.
    Amf big(AmfKind::Array);
    for (int i = 0; i < 3000; ++i) big.append(Amf("item" + std::to_string(i % 50)));
    Bytes enc = big.encodeToVector();
    int consumed = 0;
    Amf back = decoded(enc, &consumed);
    EXPECT_EQ(consumed, static_cast<int>(enc.size()));
    EXPECT_TRUE(same(back, big));
}

TEST(AmfCodec, RefusedInput) {
    struct Case {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"empty input", ""},
        {"marker 7", "07"},
        {"marker 11", "0B"},
        {"marker 13", "0D"},
        {"marker 17", "11"},
        {"marker 18", "12"},
        {"marker 255", "FF"},
        {"refused marker nested", "09 05 01 04 01 0D"},
        {"refused marker as member", "09 01 03 61 07 01"},
        {"object sealed", "0A 03 01 01"},
        {"object externalizable", "0A 07 01"},
        {"object one sealed member", "0A 1B 01 03 61 01"},
        {"object traits reference 1", "0A 05 01"},
        {"typed object", "0A 0B 07 46 6F 6F 01"},
        {"string reference before any string", "06 00"},
        {"string past the end", "06 07 61 62"},
        {"u29 past the end", "04 FF FF"},
        {"double short", "05 3F E0 00"},
        {"date short", "08 01 00 00"},
        {"date reference to nothing", "08 00"},
        {"array count exceeds bytes", "09 C9 01 01"},
        {"array reference to nothing", "09 00"},
        {"byte array past the end", "0C 09 01 02"},
        {"byte array reference to nothing", "0C 00"},
        {"array missing end of members", "09 01 03 61 04 01"},
        // A reference whose entry has another kind: the date 0 named as an array.
        {"array reference to a date", "09 05 01 08 01 00 00 00 00 00 00 00 00 09 02"},
        {"byte array reference to an array", "09 03 01 0C 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeResult(c.bytes), -1) << c.name;

    // 100 elements announced in a 10-byte buffer: refused before anything is allocated.
    Bytes b = hex("09 81 49 01 04 01 04 02 04 03");
    ASSERT_EQ(b.size(), 10u);
    Amf v;
    EXPECT_EQ(v.decode(b.data(), 10), -1);
    EXPECT_EQ(v.size(), 0);

    // Object headers that are accepted.
    EXPECT_EQ(decodeResult("0A 01 01"), 3);
    EXPECT_EQ(decodeResult("0A 0B 01 01"), 4);

    // A failed decode keeps what was read before the failure.
    Bytes partial = hex("09 01 03 61 04 05 03 62 07 01");
    Amf p;
    EXPECT_EQ(p.decode(partial.data(), static_cast<int>(partial.size())), -1);
    EXPECT_EQ(p.get("a").toInt(), 5);

    // Bytes after the value are not read.
    EXPECT_EQ(decodeResult("04 05 FF FF"), 2);
    // Decoding replaces the old content.
    Amf old("previous");
    Bytes five = hex("04 05");
    EXPECT_EQ(old.decode(five.data(), 2), 2);
    EXPECT_EQ(old.kind, AmfKind::Integer);
}

TEST(AmfCodec, StringAndObjectReferences) {
    // The empty string never takes an index: after "" and "a", reference 00 is "a".
    int consumed = 0;
    Amf v = decoded(hex("09 07 01 06 01 06 03 61 06 00"), &consumed);
    EXPECT_EQ(consumed, 10);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].toString(), "");
    EXPECT_EQ(v[1].toString(), "a");
    EXPECT_EQ(v[2].toString(), "a");

    // Object references: element 1 refers to object 1 (the inner array), element 2 to the byte
    // array, element 3 to the date.
    Amf r = decoded(hex("09 0B 01"                         // outer array, 5 elements (object 0)
                        "09 03 01 04 07"                   // [7] (object 1)
                        "09 02"                            // reference to object 1
                        "0C 03 AA"                         // byte array (object 2)
                        "0C 04"                            // reference to object 2
                        "08 01 40 7F 40 00 00 00 00 00"),  // date (object 3)
                    &consumed);
    ASSERT_NE(consumed, -1);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[1].kind, AmfKind::Array);
    EXPECT_EQ(r[1][0].toInt(), 7);
    EXPECT_EQ(r[3].getByteArray(), Bytes{0xAA});
    EXPECT_EQ(r[4].getDate(), 500.0);
    Amf d = decoded(hex("09 05 01 08 01 40 7F 40 00 00 00 00 00 08 02"));
    EXPECT_EQ(d.get(1).getDate(), 500.0);

    // A reference from inside an array to that same array copies what was decoded so far.
    Amf self = decoded(hex("09 01 03 61 04 01 03 62 09 00 01"), &consumed);
    EXPECT_EQ(consumed, 11);
    EXPECT_EQ(self.get("a").toInt(), 1);
    ASSERT_EQ(self.get("b").kind, AmfKind::Array);
    EXPECT_EQ(self.get("b").get("a").toInt(), 1);
    EXPECT_TRUE(self.get("b").get("b").isEmpty());

    // An object reference through marker 10 copies the members only.
    Amf o = decoded(hex("09 05 01 09 03 03 6B 04 02 01 04 09 0A 02"), &consumed);
    ASSERT_NE(consumed, -1);
    EXPECT_EQ(o[1].get("k").toInt(), 2);
    EXPECT_EQ(o[1].size(), 0);
}

// A compact text of a value's shape: members in list order, then elements.
std::string shape(const Amf& v) {
    switch (v.kind) {
        case AmfKind::Undefined:
            return "undef";
        case AmfKind::Null:
            return "null";
        case AmfKind::Integer:
            return std::to_string(v.toInt());
        case AmfKind::String:
            return "'" + v.toString() + "'";
        case AmfKind::Array: {
            std::string out = "{";
            for (const auto& m : v.members()) out += m.first + ":" + shape(m.second) + ",";
            if (v.size() > 0) {
                out += "[";
                for (const Amf& e : v.elements()) out += shape(e) + ",";
                out += "]";
            }
            return out + "}";
        }
        default:
            return "?";
    }
}

// Every member list of the value is sorted without duplicates, and every member is found by
// its key.
void expectMemberInvariant(const Amf& v, const std::string& where) {
    if (!v.isArray()) return;
    const std::string* previous = nullptr;
    for (const auto& m : v.members()) {
        if (previous) EXPECT_LT(*previous, m.first) << where;
        previous = &m.first;
        EXPECT_EQ(v.find(m.first), &m.second) << where << " key " << m.first;
        EXPECT_EQ(&v.get(m.first), &m.second) << where << " key " << m.first;
        expectMemberInvariant(m.second, where + "." + m.first);
    }
    for (int i = 0; i < v.size(); ++i) expectMemberInvariant(v.get(i), where + "[" + std::to_string(i) + "]");
}

// A reference to an array or object that is still being read copies what has been decoded of
// it so far; the copy is a finished value whose member lists are in key order (they arrive here
// in descending order, the enclosing lists themselves are read on in arrival order).
TEST(AmfCodec, ReferencesToValuesStillBeingRead) {
    struct Case {
        const char* title;
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"array in an array, reference to the root", "09 01 03 62 09 01 00 01 03 61 09 00 01 01",
         "{b:{a:{b:{a:{},b:null,},},b:null,},}"},
        {"object in an array, reference to the root", "09 03 01 0A 0B 01 03 7A 01 03 61 09 00 01",
         "{[{a:{[{a:{},z:null,},]},z:null,},]}"},
        {"array in an object, reference to the root", "0A 0B 01 03 79 01 03 62 09 03 01 09 00 01",
         "{b:{[{b:{[{},]},y:null,},]},y:null,}"},
        {"two levels, reference to the root",
         "09 01 03 78 09 01 03 71 01 03 70 09 01 03 6E 01 03 6D 09 00 01 01 01",
         "{x:{p:{m:{x:{p:{m:{},n:null,},q:null,},},n:null,},q:null,},}"},
        {"two levels, reference to the middle",
         "09 01 03 78 09 01 03 71 01 03 70 09 01 03 6E 01 03 6D 09 02 01 01 01",
         "{x:{p:{m:{p:{m:{},n:null,},q:null,},n:null,},q:null,},}"},
        {"object reference (members only) to the root", "09 03 03 7A 01 03 61 0A 00 01 04 07",
         "{a:{a:{},z:null,},z:null,[7,]}"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = hex(c.bytes);
        int consumed = 0;
        const Amf v = decoded(bytes, &consumed);
        ASSERT_EQ(consumed, static_cast<int>(bytes.size())) << c.title;
        EXPECT_EQ(shape(v), c.expected) << c.title;
        expectMemberInvariant(v, c.title);
        // The value's encoding decodes to the same value and encodes to the same bytes.
        const Bytes once = v.encodeToVector();
        const Amf again = decoded(once);
        EXPECT_TRUE(same(v, again)) << c.title;
        EXPECT_EQ(again.encodeToVector(), once) << c.title;
    }

    // A large set whose keys arrive in no order (read through the hash look-up) referred to from
    // inside itself.
    Bytes big = {0x09, 0x01};
    std::vector<std::string> keys;
    for (int i = 0; i < 80; ++i) keys.push_back("k" + std::to_string((i * 37) % 80 + 10));
    for (const std::string& key : keys) {
        big.push_back(static_cast<std::uint8_t>(key.size() * 2 + 1));
        big.insert(big.end(), key.begin(), key.end());
        big.insert(big.end(), {0x04, 0x01});
    }
    big.insert(big.end(), {0x03, 0x61, 0x09, 0x01, 0x03, 0x7A, 0x01, 0x03, 0x79, 0x09, 0x00, 0x01, 0x01});
    int consumed = 0;
    const Amf v = decoded(big, &consumed);
    ASSERT_EQ(consumed, static_cast<int>(big.size()));
    expectMemberInvariant(v, "large set");
    const Amf& copy = v.get("a").get("y");
    EXPECT_EQ(copy.members().size(), 81u);
    EXPECT_EQ(copy.get("k10").toInt(), 1);
    EXPECT_EQ(copy.get("a").get("z").kind, AmfKind::Null);
    EXPECT_EQ(v.encodeToVector(), decoded(v.encodeToVector()).encodeToVector());
}

TEST(AmfCodec, RepeatedKeys) {
    // A scalar replaces the earlier value.
    Amf s = decoded(hex("09 01 03 61 04 01 03 61 06 03 78 01"));
    EXPECT_EQ(s.get("a").toString(), "x");

    // An associative array arriving for a member holding an array is read over it.
    int consumed = 0;
    Amf r = decoded(hex("09 01"
                        "03 61 09 05 03 6B 04 01 01 04 0A 04 0B"  // a = {k:1, [10, 11]}
                        "03 61 09 03 03 6D 04 02 01 04 0C"        // a = {m:2, [12]} read over
                        "01"),
                    &consumed);
    ASSERT_NE(consumed, -1);
    const Amf& a = r.get("a");
    EXPECT_EQ(a.get("k").toInt(), 1);  // kept
    EXPECT_EQ(a.get("m").toInt(), 2);  // added
    ASSERT_EQ(a.size(), 1);            // resized to the new count and read again
    EXPECT_EQ(a.get(0).toInt(), 12);

    // An object replaces it.
    Amf o =
        decoded(hex("09 01"
                    "03 61 09 03 03 6B 04 01 01 04 0A"  // a = {k:1, [10]}
                    "03 61 0A 0B 01 03 6D 04 02 01"     // a = object {m:2}
                    "01"));
    EXPECT_FALSE(o.get("a").hasKey("k"));
    EXPECT_EQ(o.get("a").get("m").toInt(), 2);
    EXPECT_EQ(o.get("a").size(), 0);

    // References to arrays that a repeated key replaced or resized stay valid.
    Amf g = decoded(hex("09 01"
                        "03 61 09 05 01 09 03 01 04 01 09 03 01 04 02"  // a = [[1], [2]] (objects 1, 2, 3)
                        "03 61 09 03 01 04 05"                          // a read over: [5], drops [2]
                        "03 62 09 06"                                   // b = reference to object 3 ([2])
                        "03 63 09 04"                                   // c = reference to object 2 ([1])
                        "03 61 04 09"                                   // a = 9 (replaces the array)
                        "03 64 09 02"                                   // d = reference to object 1
                        "01"),
                    &consumed);
    ASSERT_NE(consumed, -1) << g.dump();
    EXPECT_EQ(g.get("a").toInt(), 9);
    EXPECT_EQ(g.get("b").get(0).toInt(), 2);
    EXPECT_EQ(g.get("c").get(0).toInt(), 1);
    EXPECT_EQ(g.get("d").size(), 1);
    EXPECT_EQ(g.get("d").get(0).toInt(), 5);
}

TEST(AmfCodec, NestingDepthLimit) {
    auto nested = [](int depth) {
        Bytes b;
        for (int i = 0; i < depth; ++i) {
            b.push_back(0x09);
            b.push_back(0x03);  // one element
            b.push_back(0x01);
        }
        b.push_back(0x04);
        b.push_back(0x01);
        return b;
    };
    Bytes ok = nested(Amf::kMaxDecodeDepth);
    Amf v;
    EXPECT_EQ(v.decode(ok.data(), static_cast<int>(ok.size())), static_cast<int>(ok.size()));
    Bytes deep = nested(Amf::kMaxDecodeDepth + 1);
    EXPECT_EQ(v.decode(deep.data(), static_cast<int>(deep.size())), -1);
    Bytes huge = nested(100000);  // no stack exhaustion
    EXPECT_EQ(v.decode(huge.data(), static_cast<int>(huge.size())), -1);

    // Objects count as well.
    Bytes objs;
    for (int i = 0; i < Amf::kMaxDecodeDepth + 1; ++i) {
        objs.insert(objs.end(), {0x0A, 0x0B, 0x01, 0x03, 0x61});
    }
    objs.push_back(0x01);
    EXPECT_EQ(v.decode(objs.data(), static_cast<int>(objs.size())), -1);

    // References cannot build deeper values than the limit either: element 0 is [1], and
    // every further element copies the previous one inside a new array, one level deeper.
    auto chain = [](int n) {
        Bytes b = {0x09};
        std::uint32_t header = static_cast<std::uint32_t>(n) * 2 + 1;
        b.push_back(static_cast<std::uint8_t>(0x80 | (header >> 7)));
        b.push_back(static_cast<std::uint8_t>(header & 0x7F));
        b.push_back(0x01);
        b.insert(b.end(), {0x09, 0x03, 0x01, 0x04, 0x01});
        for (int i = 1; i < n; ++i)
            b.insert(b.end(), {0x09, 0x03, 0x01, 0x09, static_cast<std::uint8_t>(i * 2)});
        return b;
    };
    Bytes fits = chain(Amf::kMaxDecodeDepth - 1);  // the last element is 64 arrays deep
    EXPECT_EQ(v.decode(fits.data(), static_cast<int>(fits.size())), static_cast<int>(fits.size()));
    const Amf* p = &v;
    int levels = 0;
    while (p->kind == AmfKind::Array) {
        ++levels;
        p = &p->get(p->size() - 1);
    }
    EXPECT_EQ(levels, Amf::kMaxDecodeDepth);
    Bytes tooDeep = chain(Amf::kMaxDecodeDepth);
    EXPECT_EQ(v.decode(tooDeep.data(), static_cast<int>(tooDeep.size())), -1);
}

TEST(AmfCodec, ValueCapAgainstReferenceExpansion) {
    // Each member copies the whole array built so far: doubling at every step. Without a cap
    // 40 members would build 2^40 values.
    Bytes b = {0x09, 0x01};
    b.insert(b.end(), {0x03, 0x61, 0x04, 0x01});  // "a": 1
    for (int i = 0; i < 40; ++i) {
        std::string key = "k" + std::to_string(i);
        b.push_back(static_cast<std::uint8_t>(key.size() * 2 + 1));
        b.insert(b.end(), key.begin(), key.end());
        b.insert(b.end(), {0x09, 0x00});  // reference to object 0, the outer array
    }
    b.push_back(0x01);
    Amf v;
    EXPECT_EQ(v.decode(b.data(), static_cast<int>(b.size())), -1);

    // String references copying one long string over and over are bounded too.
    Bytes s = {0x09};
    const int count = 5000;
    std::uint32_t header = count * 2 + 1;
    s.push_back(static_cast<std::uint8_t>(0x80 | (header >> 7)));
    s.push_back(static_cast<std::uint8_t>(header & 0x7F));
    s.push_back(0x01);
    std::uint32_t len = 20000;
    std::uint32_t sh = len * 2 + 1;
    s.insert(s.end(),
             {0x06, static_cast<std::uint8_t>(0x80 | (sh >> 14)),
              static_cast<std::uint8_t>(0x80 | ((sh >> 7) & 0x7F)), static_cast<std::uint8_t>(sh & 0x7F)});
    s.insert(s.end(), len, 'x');
    for (int i = 1; i < count; ++i) s.insert(s.end(), {0x06, 0x00});
    EXPECT_EQ(v.decode(s.data(), static_cast<int>(s.size())), -1);

    // A modest number of references is fine.
    Bytes fine = hex("09 07 01 09 03 01 04 01 09 02 09 02");
    EXPECT_EQ(v.decode(fine.data(), static_cast<int>(fine.size())), static_cast<int>(fine.size()));
    EXPECT_EQ(v[2][0].toInt(), 1);
}

TEST(AmfCodec, DumpText) {
    EXPECT_EQ(Amf(2.5).dump(), "2.5000");
    Amf d;
    d.setDate(500.0);
    EXPECT_EQ(d.dump(), "Date(0.500)");
    EXPECT_EQ(Amf(AmfKind::Array).dump(), "{\n}");
    EXPECT_EQ(Amf().dump(), "undefined");
    EXPECT_EQ(Amf(AmfKind::Null).dump(), "null");
    EXPECT_EQ(Amf(true).dump(), "true");
    EXPECT_EQ(Amf(false).dump(), "false");
    EXPECT_EQ(Amf(-3).dump(), "-3");
    EXPECT_EQ(Amf("a\"b").dump(), "\"a\"b\"");  // nothing escaped
    Amf b;
    b.getByteArray().assign(3, 0);
    EXPECT_EQ(b.dump(), "ByteArray(3)");

    Amf ping;
    ping["cmd"] = "ping";
    EXPECT_EQ(ping.dump(), "{\n    \"cmd\":\"ping\",\n}");

    Amf mixed;
    mixed["k"] = 1;
    mixed.append(Amf("e"));
    mixed.append(Amf(AmfKind::Array));
    mixed[1]["n"] = Amf(AmfKind::Null);
    EXPECT_EQ(mixed.dump(),
              "{\n"
              "    \"k\":1,\n"
              "    - - -\n"
              "    0: \"e\",\n"
              "    1: {\n"
              "        \"n\":null,\n"
              "    },\n"
              "}");
}

TEST(AmfCodec, ManyDistinctStringsKeepTheirReferenceIndices) {
    // Thousands of keys and values, each used twice: the second use must be a reference to the
    // right index for the decoder to rebuild the same value.
    Amf v(AmfKind::Array);
    for (int i = 0; i < 5000; ++i) {
        const std::string k = "key" + std::to_string(i);
        Amf& row = v.append(Amf(AmfKind::Array));
        row[k] = "value" + std::to_string(i % 1500);
        row["again"] = k;
    }
    Bytes enc = v.encodeToVector();
    int consumed = 0;
    Amf back = decoded(enc, &consumed);
    ASSERT_EQ(consumed, static_cast<int>(enc.size()));
    EXPECT_TRUE(same(back, v));
    EXPECT_EQ(back[4321].get("again").toString(), "key4321");
}

TEST(AmfCodec, MutatedInputNeverBreaksTheDecoder) {
    // A message with every kind, references and repeated keys; then thousands of mutated and
    // truncated copies. Under the sanitizers any out-of-bounds read or bad free shows up here.
    Amf msg;
    msg["cmd"] = "enter";
    msg["seq"] = 12;
    msg["time"] = 1765900000.5;
    msg["flag"] = true;
    msg["none"] = Amf(AmfKind::Null);
    msg["raw"].getByteArray() = {1, 2, 3, 4};
    Amf& list = msg["list"];
    for (int i = 0; i < 6; ++i) {
        Amf& e = list.append(Amf(AmfKind::Array));
        e["id"] = i;
        e["name"] = i % 2 ? "odd" : "even";
        e.append(Amf(i * 1.5));
    }
    Bytes base = msg.encodeToVector();
    // Hand-made references, dates and objects, which the encoder never writes.
    const Bytes extra = hex("09 0B 01 09 03 01 04 07 09 02 0C 03 AA 0C 04 0A 0B 01 03 61 0A 02 01");

    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int accepted = 0;
    const Bytes* sources[] = {&base, &extra};
    for (const Bytes* src : sources) {
        for (int round = 0; round < 3000; ++round) {
            Bytes b = *src;
            const int edits = 1 + static_cast<int>(next() % 4);
            for (int k = 0; k < edits; ++k) {
                const std::size_t at = next() % b.size();
                switch (next() % 4) {
                    case 0:
                        b[at] = static_cast<std::uint8_t>(next());
                        break;
                    case 1:
                        b[at] ^= static_cast<std::uint8_t>(1u << (next() % 8));
                        break;
                    case 2:
                        b.resize(at + 1);
                        break;
                    default:
                        b.insert(b.begin() + static_cast<long>(at), static_cast<std::uint8_t>(next()));
                        break;
                }
            }
            Amf v;
            const int n = v.decode(b.data(), static_cast<int>(b.size()));
            ASSERT_LE(n, static_cast<int>(b.size()));
            v.dump();
            if (n > 0) {
                ++accepted;
                Bytes again = v.encodeToVector();
                Amf w;
                ASSERT_EQ(w.decode(again.data(), static_cast<int>(again.size())),
                          static_cast<int>(again.size()));
                EXPECT_EQ(w.encodeToVector(), again);
            }
        }
    }
    EXPECT_GT(accepted, 0);
}

TEST(AmfCodec, TextsOfEveryShortLengthDecodeExactly) {
    // Each length up to a few words: as a member key, a member value, a reference to it, and
    // alone in a block that ends with its last byte (nothing past it may be read).
    for (std::size_t length = 1; length <= 48; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('A' + (i * 7 + length) % 26);
        Amf v;
        v[text] = text;
        v.append(Amf(text));
        const Bytes bytes = v.encodeToVector();
        Amf d;
        ASSERT_EQ(d.decode(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()))
            << length;
        EXPECT_EQ(d.get(text).toString(), text) << length;
        EXPECT_EQ(d.get(0).toString(), text) << length;

        const Bytes encoded = Amf(text).encodeToVector();
        const Bytes exact(encoded.begin(), encoded.end());
        Amf s;
        ASSERT_EQ(s.decode(exact.data(), static_cast<int>(exact.size())), static_cast<int>(exact.size()))
            << length;
        EXPECT_EQ(s.toString(), text) << length;
    }
    // The decoded text ends right after its bytes (numbers are read up to the end of the text).
    for (const char* digits : {"7", "42", "123", "98765", "1234567", "87654321", "123456789"}) {
        const Bytes encoded = Amf(digits).encodeToVector();
        Bytes exact(encoded.begin(), encoded.end());
        Amf s;
        ASSERT_EQ(s.decode(exact.data(), static_cast<int>(exact.size())), static_cast<int>(exact.size()));
        EXPECT_EQ(s.toInt(), std::stoi(digits)) << digits;
    }
}
