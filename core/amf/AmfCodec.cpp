// The AMF3 codec, files and text dump of core::Amf.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <deque>
#include <random>
#include <string_view>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/amf/AmfArena.h"

namespace core {

// ============================================================================================
// Output buffer
// ============================================================================================

AmfOutputBuffer::~AmfOutputBuffer() {
    Chunk* c = m_first;
    while (c) {
        Chunk* next = c->next;
        delete c;
        c = next;
    }
}

void AmfOutputBuffer::addChunk() {
    Chunk* c = new Chunk;  // data left uninitialised: only the filled part is ever read
    if (m_last)
        m_last->next = c;
    else
        m_first = c;
    m_last = c;
}

void AmfOutputBuffer::write(const void* bytes, int count) {
    const std::uint8_t* src = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        if (!m_last || m_last->fill == kChunkSize) addChunk();
        int room = kChunkSize - m_last->fill;
        int n = count < room ? count : room;
        std::memcpy(m_last->data + m_last->fill, src, static_cast<std::size_t>(n));
        m_last->fill += n;
        m_size += n;
        src += n;
        count -= n;
    }
}

void AmfOutputBuffer::copyTo(void* destination) const {
    std::uint8_t* dst = static_cast<std::uint8_t*>(destination);
    for (const Chunk* c = m_first; c; c = c->next) {
        std::memcpy(dst, c->data, static_cast<std::size_t>(c->fill));
        dst += c->fill;
    }
}

std::vector<std::uint8_t> AmfOutputBuffer::toVector() const {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(m_size));
    if (m_size > 0) copyTo(v.data());
    return v;
}

// ============================================================================================
// Decoder
// ============================================================================================

class AmfDecoder {
public:
    AmfDecoder(const std::uint8_t* bytes, int length, amf_detail::DecodeArena& arena)
        : m_buf(bytes), m_end(length), m_arena(arena), m_emptyText(amf_detail::emptyText()) {
        m_budget = static_cast<long long>(Amf::kDecodeValuesPerByte) * length + Amf::kDecodeValuesAllowance;
        m_byteBudget = static_cast<long long>(Amf::kDecodeBytesPerByte) * length + Amf::kDecodeBytesAllowance;
        m_strings.reserve(64);
        m_objects.reserve(64);
    }

    int decodeRoot(Amf& target) {
        m_pos = 0;
        if (!readValue(target, 0)) {
            // Stopped by a cap: nothing of what was built is kept.
            if (m_overBudget) target.setKind(AmfKind::Undefined);
            return -1;
        }
        return m_pos;
    }

private:
    // An entry of the object table: refers to the decoded payload in place. Payloads are never
    // freed during a decode (replaced ones go to the graveyard), so the pointers stay valid
    // however the tree is reshaped by repeated keys.
    struct ObjectEntry {
        AmfKind kind;
        union {
            AmfArray* array;
            std::vector<std::uint8_t>* bytes;
            double time;
        };
    };
    struct StringEntry {
        const char* data;
        std::uint32_t length;
    };
    // Past this many members, a key arriving out of order switches the set to a hash look-up.
    static constexpr std::size_t kOrderedMembers = 64;
    // The hash look-up of a member set being read in arrival order (open addressing over the
    // nodes; a std::deque keeps each table in place while nested sets add theirs).
    class Unordered {
    public:
        explicit Unordered(const AmfMembers& members) {
            for (std::size_t i = 0; i < members.m_size; ++i) add(members.m_nodes[i]);
        }
        Amf* find(const char* key, std::uint32_t length) const {
            if (m_slots.empty()) return nullptr;
            const std::size_t mask = m_slots.size() - 1;
            for (std::size_t i = hash(key, length) & mask;; i = (i + 1) & mask) {
                AmfMembers::value_type* node = m_slots[i];
                if (!node) return nullptr;
                if (node->first.size() == length && std::memcmp(node->first.data(), key, length) == 0)
                    return &node->second;
            }
        }
        void add(AmfMembers::value_type* node) {
            if ((m_count + 1) * 2 > m_slots.size()) grow();
            place(node);
            ++m_count;
        }

    private:
        static std::size_t hash(const char* p, std::size_t n) {
            std::uint64_t h = 0xcbf29ce484222325ull ^ n;
            for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
        void place(AmfMembers::value_type* node) {
            const std::size_t mask = m_slots.size() - 1;
            std::size_t i = hash(node->first.data(), node->first.size()) & mask;
            while (m_slots[i]) i = (i + 1) & mask;
            m_slots[i] = node;
        }
        void grow() {
            std::vector<AmfMembers::value_type*> old(m_slots.empty() ? 128 : m_slots.size() * 2, nullptr);
            old.swap(m_slots);
            for (AmfMembers::value_type* node : old)
                if (node) place(node);
        }
        std::vector<AmfMembers::value_type*> m_slots;
        std::size_t m_count = 0;
    };

    // What building costs, in bytes: a member node (tree links, key, value and block tag), an
    // array payload, an element slot, a text block, a byte vector.
    // A member: its node with block tag, and up to two slots of the growing node array.
    static constexpr long long kNodeCost = sizeof(AmfMembers::value_type) + 8 + 2 * sizeof(void*);
    // An entry of the look-up table of a large member set whose keys arrive out of order.
    static constexpr long long kLookupCost = 4 * sizeof(void*);
    static constexpr long long kArrayCost = sizeof(AmfArray) + 8;
    static constexpr long long kElementCost = sizeof(Amf);
    static long long textCost(std::size_t length) {
        return length == 0
                   ? 0
                   : static_cast<long long>((amf_detail::textBlockSize(length) + 7) & ~std::size_t(7)) + 8;
    }
    static long long keyCost(std::size_t length) {
        // A key past the short-string capacity has a heap buffer of its own.
        return length > 15 ? static_cast<long long>(length) + 1 : 0;
    }
    static long long bytesCost(std::size_t length) {
        return static_cast<long long>(sizeof(std::vector<std::uint8_t>) + length);
    }

    __attribute__((always_inline)) bool spend(long long units) {
        m_budget -= units;
        if (m_budget >= 0) return true;
        m_overBudget = true;
        return false;
    }
    __attribute__((always_inline)) bool spendBytes(long long bytes) {
        m_byteBudget -= bytes;
        if (m_byteBudget >= 0) return true;
        m_overBudget = true;
        return false;
    }
    static long long stringUnits(std::size_t length) { return static_cast<long long>(length / 16); }

    __attribute__((always_inline)) bool readU29(std::uint32_t& v) {
        if (m_pos >= m_end) return false;
        std::uint8_t b = m_buf[m_pos++];
        if (!(b & 0x80)) {
            v = b;
            return true;
        }
        v = b & 0x7Fu;
        for (int i = 1; i < 3; ++i) {
            if (m_pos >= m_end) return false;
            b = m_buf[m_pos++];
            v = (v << 7) | (b & 0x7Fu);
            if (!(b & 0x80)) return true;
        }
        if (m_pos >= m_end) return false;
        v = (v << 8) | m_buf[m_pos++];
        return true;
    }

    bool readDouble(double& d) {
        if (m_end - m_pos < 8) return false;
        std::uint64_t bits;
        std::memcpy(&bits, m_buf + m_pos, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(&d, &bits, 8);
        m_pos += 8;
        return true;
    }

    // Reads a string (inline or reference) as a view into the input.
    __attribute__((always_inline)) bool readStringView(const char*& data, std::uint32_t& length) {
        std::uint32_t header;
        if (!readU29(header)) return false;
        if (header & 1u) {
            length = header >> 1;
            if (length > static_cast<std::uint32_t>(m_end - m_pos)) return false;
            data = reinterpret_cast<const char*>(m_buf + m_pos);
            m_pos += static_cast<int>(length);
            if (length > 0) m_strings.push_back(StringEntry{data, length});
            return true;
        }
        std::uint32_t index = header >> 1;
        if (index >= m_strings.size()) return false;
        data = m_strings[index].data;
        length = m_strings[index].length;
        return spend(stringUnits(length));
    }

    // The object-table entry of a reference header (low bit clear) when it names an object of
    // the kind; nullptr otherwise.
    const ObjectEntry* reference(std::uint32_t header, AmfKind kind) const {
        const std::uint32_t index = header >> 1;
        if (index >= m_objects.size() || m_objects[index].kind != kind) return nullptr;
        return &m_objects[index];
    }

    // Moves a payload that the object table may refer to out of the way before the slot is
    // given a new content.
    void retire(Amf& t) {
        if (t.kind == AmfKind::Array || t.kind == AmfKind::ByteArray) m_graveyard.push_back(std::move(t));
    }

    // Counts the values and bytes of an array's content (the array itself excluded) and its
    // height in nested arrays (itself included), stopping once either passes its limit.
    static void measure(const AmfArray& a, long long valueLimit, long long byteLimit, long long& values,
                        long long& bytes, int& height) {
        int childHeight = 0;
        auto visit = [&](const Amf& v) {
            ++values;
            if (v.kind == AmfKind::String) {
                values += stringUnits(v.m_u.s->size);
                bytes += textCost(v.m_u.s->size);
            } else if (v.kind == AmfKind::ByteArray) {
                values += stringUnits(v.m_u.b->size());
                bytes += bytesCost(v.m_u.b->size());
            } else if (v.kind == AmfKind::Array) {
                bytes += kArrayCost;
                int h = 0;
                measure(*v.m_u.a, valueLimit, byteLimit, values, bytes, h);
                if (h > childHeight) childHeight = h;
            }
        };
        for (const auto& m : a.members) {
            if (values > valueLimit || bytes > byteLimit) break;
            values += stringUnits(m.first.size());
            bytes += kNodeCost + keyCost(m.first.size());
            visit(m.second);
        }
        bytes += static_cast<long long>(a.elements.size()) * kElementCost;
        for (const auto& e : a.elements) {
            if (values > valueLimit || bytes > byteLimit) break;
            visit(e);
        }
        height = childHeight + 1;
    }

    // Copies a referenced array's content into the (fresh, empty) array target.
    bool copyArrayReference(Amf& t, const AmfArray& source, int depth, bool withElements) {
        long long values = 0;
        long long bytes = 0;
        int height = 0;
        measure(source, m_budget, m_byteBudget, values, bytes, height);
        if (!spend(values) || !spendBytes(bytes)) return false;
        if (depth + height > Amf::kMaxDecodeDepth) return false;
        AmfArray copy;  // the source may contain the target itself: copy first, then move in
        copy.members = source.members;
        if (withElements) copy.elements = source.elements;
        // Sets still being read (the source and the sets enclosing the reference) may be in
        // arrival order; their copies are finished values and must be sorted.
        if (!m_unsorted.empty()) sortCopiedSets(source, copy, withElements);
        t.m_u.a->members = std::move(copy.members);
        if (withElements) t.m_u.a->elements = std::move(copy.elements);
        return true;
    }

    bool isUnsorted(const AmfMembers& members) const {
        return std::find(m_unsorted.begin(), m_unsorted.end(), &members) != m_unsorted.end();
    }

    // Sorts every member set of the copy whose original is listed as unsorted. The copy has the
    // source's shape node for node: children are visited before their own set is sorted.
    void sortCopiedSets(const AmfArray& source, AmfArray& copy, bool withElements) const {
        for (std::uint32_t i = 0; i < source.members.m_size; ++i) {
            const Amf& from = source.members.m_nodes[i]->second;
            if (from.kind == AmfKind::Array)
                sortCopiedSets(*from.m_u.a, *copy.members.m_nodes[i]->second.m_u.a, true);
        }
        if (withElements)
            for (std::size_t i = 0; i < source.elements.size(); ++i)
                if (source.elements[i].kind == AmfKind::Array)
                    sortCopiedSets(*source.elements[i].m_u.a, *copy.elements[i].m_u.a, true);
        if (isUnsorted(source.members)) copy.members.sortByKey();
    }

    // Reads key/value pairs until the empty key into the array target; a key already present
    // is read over. Keys arriving in ascending or descending order are appended without a
    // search (descending ones in reverse, turned round at the end). A large member set whose
    // keys arrive in no order goes over to a hash look-up with the nodes in arrival order,
    // sorted once at the end, so that no sequence of keys makes placing them quadratic.
    bool readMembers(AmfArray& a, int depth) {
        AmfMembers& members = a.members;
        std::uint32_t& hint = m_memberHints[depth];
        enum class Order { Sorted, Descending, Unordered };
        // Until the set is sorted again it is listed in m_unsorted (a reference to it copies
        // it sorted).
        struct Finish {
            AmfDecoder& decoder;
            AmfMembers& members;
            Order order = Order::Sorted;
            void sort() {
                if (order != Order::Sorted) sortNow();
            }
            __attribute__((noinline)) void sortNow() {
                if (order == Order::Descending) {
                    std::reverse(members.m_nodes, members.m_nodes + members.m_size);
                } else {
                    members.sortByKey();
                    decoder.m_unordered.pop_back();
                }
                decoder.m_unsorted.pop_back();
                order = Order::Sorted;
            }
            ~Finish() { sort(); }
        } set{*this, members};
        Unordered* unordered = nullptr;
        while (true) {
            const char* kd;
            std::uint32_t kl;
            if (!readStringView(kd, kl)) return false;
            if (kl == 0) {
                if (members.m_size)
                    hint = members.m_size < kOrderedMembers ? members.m_size : kOrderedMembers;
                return true;
            }
            if (!spend(stringUnits(kl)) || !spendBytes(kNodeCost + keyCost(kl))) return false;
            Amf* slot;
            const std::size_t n = members.m_size;
            if (members.m_capacity == 0 && hint > 2) {
                if (!spendBytes(static_cast<long long>(hint) * sizeof(void*))) return false;
                members.reserve(hint);
            }
            if (set.order == Order::Unordered) {
                slot = unordered->find(kd, kl);
                if (!slot) {
                    if (!spendBytes(kLookupCost)) return false;
                    AmfMembers::value_type* node = insertMember(members, n, kd, kl);
                    unordered->add(node);
                    slot = &node->second;
                }
            } else if (n == 0) {
                slot = &insertMember(members, n, kd, kl)->second;
            } else if (set.order == Order::Descending) {
                if (keyOrder(kd, kl, members.m_nodes[n - 1]) < 0) {
                    slot = &insertMember(members, n, kd, kl)->second;
                } else {
                    set.sort();
                    slot = keyOrder(kd, kl, members.m_nodes[n - 1]) > 0
                               ? &insertMember(members, n, kd, kl)->second
                               : placeMember(members, kd, kl, unordered);
                    if (!slot) return false;
                    if (unordered) set.order = Order::Unordered;
                }
            } else if (keyOrder(kd, kl, members.m_nodes[n - 1]) > 0) {
                slot = &insertMember(members, n, kd, kl)->second;
            } else if (n == 1 && keyOrder(kd, kl, members.m_nodes[0]) < 0) {
                set.order = Order::Descending;
                m_unsorted.push_back(&members);
                slot = &insertMember(members, n, kd, kl)->second;
            } else {
                slot = placeMember(members, kd, kl, unordered);
                if (!slot) return false;
                if (unordered) set.order = Order::Unordered;
            }
            if (!readChild(*slot, depth)) return false;
        }
    }

    __attribute__((always_inline)) static int keyOrder(const char* kd, std::uint32_t kl,
                                                       const AmfMembers::value_type* node) {
        return amfKeyOrder(kd, kl, node->first.data(), node->first.size());
    }

    // Places a key into a sorted set that has a key not smaller than it: the member with that
    // key, or a new one at its place; a large set goes over to the hash look-up (`unordered`
    // set) with the new member appended. nullptr when the byte cap is reached.
    __attribute__((noinline)) Amf* placeMember(AmfMembers& members, const char* kd, std::uint32_t kl,
                                               Unordered*& unordered) {
        const std::size_t n = members.m_size;
        const std::size_t at = keyOrder(kd, kl, members.m_nodes[0]) <= 0 ? 0 : members.lowerBound(kd, kl);
        AmfMembers::value_type* next = members.m_nodes[at];  // at < n: the last key is not smaller
        if (next->first.size() == kl && std::memcmp(next->first.data(), kd, kl) == 0) return &next->second;
        if (n < kOrderedMembers) return &insertMember(members, at, kd, kl)->second;
        if (!spendBytes(kLookupCost * static_cast<long long>(n + 1))) return nullptr;
        m_unordered.emplace_back(members);
        m_unsorted.push_back(&members);
        unordered = &m_unordered.back();
        AmfMembers::value_type* node = insertMember(members, n, kd, kl);
        unordered->add(node);
        return &node->second;
    }

    // Makes the target (Undefined, or a kind without payload object) a fresh empty array.
    void makeArray(Amf& t) {
        t.m_u.a = ::new (m_arena.allocate(sizeof(AmfArray))) AmfArray();
        t.kind = AmfKind::Array;
    }

    // A member node built in the block (flattened: the key's construction is not left to the
    // inliner's budget for the whole decoder).
    __attribute__((flatten)) static AmfMembers::value_type* constructNode(void* block, const char* key,
                                                                          std::uint32_t length) {
        return new (block) AmfMembers::value_type(
            std::piecewise_construct, std::forward_as_tuple(key, length), std::forward_as_tuple());
    }

    // A new member node at the index of the set.
    __attribute__((always_inline)) AmfMembers::value_type* insertMember(AmfMembers& members,
                                                                        std::size_t index, const char* key,
                                                                        std::uint32_t length) {
        if (members.m_size == members.m_capacity)
            members.reserve(members.m_capacity ? std::size_t(members.m_capacity) * 2 : 4);
        void* block = m_arena.allocate(sizeof(AmfMembers::value_type));
        AmfMembers::value_type* node;
        try {
            node = constructNode(block, key, length);
        } catch (...) {
            amf_detail::releaseBlock(block);
            throw;
        }
        AmfMembers::value_type** nodes = members.m_nodes;
        const std::size_t moved = members.m_size - index;
        if (moved > 16)
            std::memmove(nodes + index + 1, nodes + index, moved * sizeof(void*));
        else
            for (std::size_t i = members.m_size; i > index; --i) {
                nodes[i] = nodes[i - 1];
                __asm__("" : "+r"(i));  // a few slots: no call to memmove
            }
        nodes[index] = node;
        ++members.m_size;
        return node;
    }

    // Makes the target a fresh value of a kind without payload object (the old content retired
    // or released).
    void clearTarget(Amf& t) {
        if (t.hasPayloadObject()) {
            retire(t);
            t.setKind(AmfKind::Undefined);
        }
    }

    // Reads one value into the target: constants, numbers and strings into a target without
    // payload object here, everything else through readValue.
    __attribute__((always_inline)) bool readChild(Amf& t, int depth) {
        if (m_pos < m_end && !t.hasPayloadObject()) {
            const std::uint8_t marker = m_buf[m_pos];
            if (marker <= 6) {
                if (!spend(1)) return false;
                ++m_pos;
                return readSimple(t, marker);
            }
        }
        return readValue(t, depth);
    }

    // The value of a marker from 0 to 6 (consumed) into a target without payload object.
    __attribute__((always_inline)) bool readSimple(Amf& t, std::uint8_t marker) {
        switch (marker) {
            case 4: {
                t.kind = AmfKind::Integer;
                t.m_u.i = 0;
                std::uint32_t v;
                if (!readU29(v)) return false;
                t.m_u.i = (v & 0x10000000u) ? static_cast<std::int32_t>(v) - 0x20000000
                                            : static_cast<std::int32_t>(v);
                return true;
            }
            case 5:
                t.kind = AmfKind::Double;
                t.m_u.d = 0.0;
                return readDouble(t.m_u.d);
            case 6: {
                t.kind = AmfKind::String;
                t.m_u.s = m_emptyText;
                const char* d;
                std::uint32_t l;
                if (!readStringView(d, l)) return false;
                if (l == 0) return true;
                if (!spendBytes(textCost(l))) return false;
                t.m_u.s = l <= amf_detail::DecodeArena::kLargestText ? m_arena.makeText(d, l)
                                                                     : amf_detail::makeText(d, l);
                return true;
            }
            default:  // 0 to 3
                t.kind = static_cast<AmfKind>(marker);
                t.m_u.i = 0;
                return true;
        }
    }

    // Reads one value into the target. `depth` is the number of arrays enclosing the target.
    bool readValue(Amf& t, int depth) {
        if (m_pos < 0 || m_pos >= m_end) return false;
        if (!spend(1)) return false;
        const std::uint8_t marker = m_buf[m_pos++];
        switch (marker) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                clearTarget(t);
                return readSimple(t, marker);
            case 8: {
                retire(t);
                t.setKind(AmfKind::Date);
                std::uint32_t header;
                if (!readU29(header)) return false;
                if (!(header & 1u)) {
                    const ObjectEntry* date = reference(header, AmfKind::Date);
                    if (!date) return false;
                    t.m_u.d = date->time;
                    return true;
                }
                if (!readDouble(t.m_u.d)) return false;
                m_objects.emplace_back().kind = AmfKind::Date;
                m_objects.back().time = t.m_u.d;
                return true;
            }
            case 9: {
                if (depth >= Amf::kMaxDecodeDepth) return false;
                std::uint32_t header;
                // A target that is already an array keeps its content and is read over.
                if (t.kind != AmfKind::Array) {
                    clearTarget(t);
                    if (!spendBytes(kArrayCost)) return false;
                    makeArray(t);
                }
                if (!readU29(header)) return false;
                if (!(header & 1u)) {
                    const ObjectEntry* array = reference(header, AmfKind::Array);
                    if (!array) return false;
                    AmfArray* source = array->array;
                    // The old content is replaced by the copy; keep the old payload alive for
                    // the table (the source may be that very payload).
                    retire(t);
                    if (!spendBytes(kArrayCost)) return false;
                    makeArray(t);
                    return copyArrayReference(t, *source, depth, true);
                }
                const std::uint32_t count = header >> 1;
                if (count > static_cast<std::uint32_t>(m_end - m_pos)) return false;
                AmfArray* a = t.m_u.a;
                m_objects.emplace_back().kind = AmfKind::Array;
                m_objects.back().array = a;
                if (!readMembers(*a, depth + 1)) return false;
                if (a->elements.size() > count) {
                    for (std::size_t i = count; i < a->elements.size(); ++i) retire(a->elements[i]);
                } else if (!spendBytes(static_cast<long long>(count - a->elements.size()) * kElementCost)) {
                    return false;
                }
                a->elements.resize(count);
                for (std::uint32_t i = 0; i < count; ++i)
                    if (!readChild(a->elements[i], depth + 1)) return false;
                return true;
            }
            case 10: {
                if (depth >= Amf::kMaxDecodeDepth) return false;
                // An object replaces whatever the slot held.
                clearTarget(t);
                if (!spendBytes(kArrayCost)) return false;
                makeArray(t);
                std::uint32_t header;
                if (!readU29(header)) return false;
                if (!(header & 1u)) {
                    const ObjectEntry* object = reference(header, AmfKind::Array);
                    if (!object) return false;
                    return copyArrayReference(t, *object->array, depth, false);
                }
                if (header == 0x0B) {
                    const char* d;
                    std::uint32_t l;
                    if (!readStringView(d, l)) return false;
                    if (l != 0) return false;  // typed objects are refused
                } else if (header != 0x01) {
                    return false;  // sealed, externalizable and other traits references
                }
                m_objects.emplace_back().kind = AmfKind::Array;
                m_objects.back().array = t.m_u.a;
                return readMembers(*t.m_u.a, depth + 1);
            }
            case 12: {
                retire(t);
                t.setKind(AmfKind::ByteArray);
                std::uint32_t header;
                if (!readU29(header)) return false;
                if (header & 1u) {
                    std::uint32_t length = header >> 1;
                    if (length > static_cast<std::uint32_t>(m_end - m_pos)) return false;
                    if (!spendBytes(bytesCost(length))) return false;
                    t.m_u.b->assign(m_buf + m_pos, m_buf + m_pos + length);
                    m_pos += static_cast<int>(length);
                    m_objects.emplace_back().kind = AmfKind::ByteArray;
                    m_objects.back().bytes = t.m_u.b;
                    return true;
                }
                const ObjectEntry* bytes = reference(header, AmfKind::ByteArray);
                if (!bytes) return false;
                const std::vector<std::uint8_t>& src = *bytes->bytes;
                if (!spend(stringUnits(src.size())) || !spendBytes(bytesCost(src.size()))) return false;
                *t.m_u.b = src;
                return true;
            }
            default:
                // 7 XML document, 11 XML, 13-17 vectors and dictionary, 18 and up: refused.
                retire(t);
                t.setKind(AmfKind::Undefined);
                return false;
        }
    }

    const std::uint8_t* m_buf;
    int m_end;
    amf_detail::DecodeArena& m_arena;
    amf_detail::Text* const m_emptyText;
    int m_pos = 0;
    long long m_budget;
    long long m_byteBudget;
    bool m_overBudget = false;
    std::vector<StringEntry> m_strings;
    std::vector<ObjectEntry> m_objects;
    std::vector<Amf> m_graveyard;
    std::deque<Unordered> m_unordered;
    std::vector<const AmfMembers*> m_unsorted;
    // Per depth, the member count of the last set read there (sibling rows mostly have as many).
    std::uint32_t m_memberHints[Amf::kMaxDecodeDepth + 1] = {};
};

int Amf::decode(const void* bytes, int length) {
    setKind(AmfKind::Undefined);
    if (!bytes || length <= 0) return -1;
    // The first slab is sized to the input: small messages take small slabs.
    amf_detail::DecodeArena arena(static_cast<std::size_t>(length) * 16);
    AmfDecoder decoder(static_cast<const std::uint8_t*>(bytes), length, arena);
    return decoder.decodeRoot(*this);
}

// ============================================================================================
// Encoder
// ============================================================================================

namespace {

std::uint64_t load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
std::uint64_t load4(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
// memcmp(a, b, n) == 0 for n >= 1, without a call for strings up to 64 bytes.
inline __attribute__((always_inline)) bool sameBytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        if (n > 64) return std::memcmp(a, b, n) == 0;
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(a + i) != load8(b + i)) return false;
        return load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    return a[0] == b[0] && a[n >> 1] == b[n >> 1] && a[n - 1] == b[n - 1];
}

}  // namespace

class AmfEncoder {
    // A key written at a depth and position, with its index in the string table.
    struct KeySlot {
        const char* data = nullptr;
        std::size_t length = 0;  // 0: empty slot (empty keys are never written)
        std::uint32_t index = 0;
    };
    static constexpr std::size_t kCachedDepths = 64;

public:
    /// Writes into `out` from its start; the vector is sized to the bytes written.
    explicit AmfEncoder(std::vector<std::uint8_t>& out) : m_out(out) {
        if (m_out.size() < 256) m_out.resize(256);
        m_p = m_out.data();
        m_end = m_p + m_out.size();
    }

    /// False when the value cannot be written (a length past 29 bits); the vector is then empty.
    bool run(const Amf& v) {
        const bool ok = writeValue(v, 0) && used() <= static_cast<std::size_t>(INT_MAX);
        m_out.resize(ok ? used() : 0);
        return ok;
    }
    /// As run, but the vector keeps its size (no zero-filling when it is reused): the bytes
    /// written are its first `written`.
    bool runKeepingSize(const Amf& v, std::size_t& written) {
        if (!writeValue(v, 0)) return false;
        written = used();
        return written <= static_cast<std::size_t>(INT_MAX);
    }

private:
    std::size_t used() const { return static_cast<std::size_t>(m_p - m_out.data()); }

    void ensure(std::size_t n) {
        if (static_cast<std::size_t>(m_end - m_p) < n) grow(n);
    }
    void grow(std::size_t n) {
        const std::size_t at = used();
        std::size_t size = m_out.size() * 2;
        if (size < at + n) size = at + n;
        m_out.resize(size);
        m_p = m_out.data() + at;
        m_end = m_out.data() + size;
    }

    // Needs ensure(4) first.
    __attribute__((always_inline)) void putU29(std::uint32_t v) {
        v &= 0x1FFFFFFFu;
        if (v < 0x80) {
            *m_p++ = static_cast<std::uint8_t>(v);
            return;
        }
        putLongU29(v);
    }
    void putLongU29(std::uint32_t v) {
        if (v < 0x4000) {
            m_p[0] = static_cast<std::uint8_t>((v >> 7) | 0x80);
            m_p[1] = static_cast<std::uint8_t>(v & 0x7F);
            m_p += 2;
        } else if (v < 0x200000) {
            m_p[0] = static_cast<std::uint8_t>((v >> 14) | 0x80);
            m_p[1] = static_cast<std::uint8_t>((v >> 7) | 0x80);
            m_p[2] = static_cast<std::uint8_t>(v & 0x7F);
            m_p += 3;
        } else {
            m_p[0] = static_cast<std::uint8_t>((v >> 22) | 0x80);
            m_p[1] = static_cast<std::uint8_t>((v >> 15) | 0x80);
            m_p[2] = static_cast<std::uint8_t>((v >> 8) | 0x80);
            m_p[3] = static_cast<std::uint8_t>(v & 0xFF);
            m_p += 4;
        }
    }

    // Needs ensure(8) first.
    void putDouble(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(m_p, &bits, 8);
        m_p += 8;
    }

    // `depth`: the number of arrays enclosing the value.
    bool writeValue(const Amf& v, std::size_t depth) {
        if (v.kind == AmfKind::Array) return writeArray(*v.m_u.a, depth);
        return writeLeaf(v);
    }

    // A value of any kind but Array (written in place in the loops over members and elements,
    // without a call for the common kinds).
    __attribute__((always_inline)) bool writeLeaf(const Amf& v) {
        ensure(16);
        switch (v.kind) {
            case AmfKind::Undefined:
            case AmfKind::Null:
            case AmfKind::False:
            case AmfKind::True:
                *m_p++ = static_cast<std::uint8_t>(v.kind);
                return true;
            case AmfKind::Integer:
                if (v.m_u.i >= -268435456 && v.m_u.i <= 268435455) {
                    *m_p++ = 0x04;
                    putU29(static_cast<std::uint32_t>(v.m_u.i) & 0x1FFFFFFFu);
                } else {
                    *m_p++ = 0x05;
                    putDouble(static_cast<double>(v.m_u.i));
                }
                return true;
            case AmfKind::Double:
                *m_p++ = 0x05;
                putDouble(v.m_u.d);
                return true;
            case AmfKind::String:
                *m_p++ = 0x06;
                return writeString(v.m_u.s->data(), v.m_u.s->size);
            case AmfKind::Date:
                *m_p++ = 0x08;
                *m_p++ = 0x01;
                putDouble(v.m_u.d);
                return true;
            case AmfKind::ByteArray:
                return writeBytes(*v.m_u.b);
            default:
                *m_p++ = 0x00;
                return true;
        }
    }

    bool writeBytes(const std::vector<std::uint8_t>& b) {
        if (b.size() > Amf::kMaxEncodedLength) return false;
        *m_p++ = 0x0C;
        putU29(static_cast<std::uint32_t>(b.size() * 2 + 1));
        if (!b.empty()) {
            ensure(b.size());
            std::memcpy(m_p, b.data(), b.size());
            m_p += b.size();
        }
        return true;
    }

    // `depth`: the number of arrays enclosing the array.
    bool writeArray(const AmfArray& a, std::size_t depth) {
        ensure(16);
        if (a.elements.size() > Amf::kMaxEncodedLength) return false;
        *m_p++ = 0x09;
        putU29(static_cast<std::uint32_t>(a.elements.size() * 2 + 1));
        AmfMembers::value_type* const* nodes = a.members.m_nodes;
        const std::size_t count = a.members.m_size;
        KeySlot* row = count && depth < kCachedDepths ? keyRow(depth, count) : nullptr;
        std::size_t position = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Nodes ahead are fetched while this member is written.
            if (i + 2 < count) __builtin_prefetch(nodes[i + 2]);
            const AmfMembers::value_type& m = *nodes[i];
            if (m.first.empty()) continue;
            ensure(4);
            if (!writeKey(row, position++, m.first.data(), m.first.size())) return false;
            const Amf& value = m.second;
            if (value.kind == AmfKind::Array ? !writeArray(*value.m_u.a, depth + 1) : !writeLeaf(value))
                return false;
        }
        ensure(1);
        *m_p++ = 0x01;
        for (const Amf& e : a.elements)
            if (e.kind == AmfKind::Array ? !writeArray(*e.m_u.a, depth + 1) : !writeLeaf(e)) return false;
        return true;
    }

    // The key cache of a depth, with room for `count` positions. Nested arrays only touch
    // deeper rows, so the slots stay in place while the array is written.
    KeySlot* keyRow(std::size_t depth, std::size_t count) {
        if (m_keys.size() <= depth) m_keys.resize(depth + 1);
        std::vector<KeySlot>& row = m_keys[depth];
        if (row.size() < count) row.resize(count);
        return row.data();
    }

    // A member key. Sibling arrays (the rows of a table) mostly have the same keys: the key
    // written at the same depth and position last time (`row`, nullptr past the cached depths)
    // is tried before the string table. Needs ensure(4) first.
    __attribute__((always_inline)) bool writeKey(KeySlot* row, std::size_t position, const char* data,
                                                 std::size_t length) {
        if (row) {
            const KeySlot& slot = row[position];
            if (slot.length == length && sameBytes(slot.data, data, length)) {
                putU29(slot.index * 2);
                return true;
            }
        }
        return writeOtherKey(row, position, data, length);
    }
    // A key not found in the cache: through the string table, then cached.
    bool writeOtherKey(KeySlot* row, std::size_t position, const char* data, std::size_t length) {
        if (!row) return writeString(data, length);
        std::uint32_t index = Amf::kMaxEncodedLength + 1;  // not cached unless entered
        if (!writeString(data, length, &index)) return false;
        if (index <= Amf::kMaxEncodedLength) row[position] = KeySlot{data, length, index};
        return true;
    }

    // Needs ensure(4) first. `entered`: receives the string's index in the table.
    bool writeString(const char* data, std::size_t length, std::uint32_t* entered = nullptr) {
        if (length == 0) {
            *m_p++ = 0x01;
            return true;
        }
        if (length > Amf::kMaxEncodedLength) return false;
        std::uint32_t index;
        const bool added = m_strings.findOrAdd(data, length, index);
        if (entered) *entered = index;
        if (!added) {
            if (index > Amf::kMaxEncodedLength) return false;
            putU29(index * 2);
            return true;
        }
        putU29(static_cast<std::uint32_t>(length * 2 + 1));
        ensure(length);
        std::memcpy(m_p, data, length);
        m_p += length;
        return true;
    }

    // The string table: each non-empty string written inline, with its index (the number of
    // strings entered before it). Open addressing; a slot holds 32 bits of the hash and the
    // index + 1. Strings up to kPooledLength bytes are copied into one buffer, so that checking
    // a match reads nearby memory; longer ones are views into the value being encoded, which
    // is not changed meanwhile.
    class StringTable {
    public:
        // True when the string was added (index = its new index); false when it was present.
        bool findOrAdd(const char* data, std::size_t length, std::uint32_t& index) {
            if ((m_entries.size() + 1) * 2 > m_slots.size()) grow();
            const std::uint64_t h = hash(data, length);
            const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
            std::size_t mask = m_slots.size() - 1;
            std::size_t i = static_cast<std::size_t>(h) & mask;
            while (true) {
                const std::uint64_t slot = m_slots[i];
                if (slot == 0) {
                    index = static_cast<std::uint32_t>(m_entries.size());
                    m_slots[i] = tag | (static_cast<std::uint64_t>(index) + 1);
                    if (length <= kPooledLength) {
                        m_entries.push_back(Entry{nullptr, m_pool.size(), length, h});
                        m_pool.insert(m_pool.end(), data, data + length);
                    } else {
                        m_entries.push_back(Entry{data, 0, length, h});
                    }
                    return true;
                }
                if ((slot & 0xFFFFFFFF00000000ull) == tag) {
                    const Entry& e = m_entries[static_cast<std::uint32_t>(slot) - 1];
                    if (e.length == length &&
                        sameBytes(e.remote ? e.remote : m_pool.data() + e.offset, data, length)) {
                        index = static_cast<std::uint32_t>(slot) - 1;
                        return false;
                    }
                }
                i = (i + 1) & mask;
            }
        }

    private:
        static constexpr std::size_t kPooledLength = 256;
        struct Entry {
            const char* remote;  // nullptr: the bytes are in the pool at offset
            std::size_t offset;
            std::size_t length;
            std::uint64_t hash;
        };
        static std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
            const __uint128_t r = static_cast<__uint128_t>(a) * b;
            return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
        }
        static std::uint64_t hash(const char* p, std::size_t n) {
            constexpr std::uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull,
                                    k2 = 0x8ebc6af09c88c6e3ull;
            std::uint64_t a, b;
            std::uint64_t seed = k0 ^ n;
            if (n <= 16) {
                if (n >= 4) {
                    a = (load4(p) << 32) | load4(p + ((n >> 3) << 2));
                    b = (load4(p + n - 4) << 32) | load4(p + n - 4 - ((n >> 3) << 2));
                } else {
                    a = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
                        (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n >> 1])) << 8) |
                        static_cast<unsigned char>(p[n - 1]);
                    b = 0;
                }
            } else {
                std::size_t i = n;
                while (i > 16) {
                    seed = mix(load8(p) ^ k1, load8(p + 8) ^ seed);
                    p += 16;
                    i -= 16;
                }
                a = load8(p + i - 16);
                b = load8(p + i - 8);
            }
            return mix(k1 ^ n, mix(a ^ k1, b ^ seed) ^ k2);
        }
        void grow() {
            m_slots.assign(m_slots.empty() ? 64 : m_slots.size() * 2, 0);
            const std::size_t mask = m_slots.size() - 1;
            for (std::size_t k = 0; k < m_entries.size(); ++k) {
                const std::uint64_t h = m_entries[k].hash;
                std::size_t i = static_cast<std::size_t>(h) & mask;
                while (m_slots[i] != 0) i = (i + 1) & mask;
                m_slots[i] = (h & 0xFFFFFFFF00000000ull) | (static_cast<std::uint64_t>(k) + 1);
            }
        }
        std::vector<std::uint64_t> m_slots;
        std::vector<Entry> m_entries;
        std::vector<char> m_pool;
    };

    std::vector<std::uint8_t>& m_out;
    std::uint8_t* m_p;
    std::uint8_t* m_end;
    StringTable m_strings;
    std::vector<std::vector<KeySlot>> m_keys;
};

namespace {

bool encodeValue(const Amf& value, std::vector<std::uint8_t>& bytes) {
    AmfEncoder encoder(bytes);
    return encoder.run(value);
}

}  // namespace

int Amf::encode(AmfOutputBuffer& out) const {
    // The bytes are gathered in a per-thread buffer (kept between calls unless large), then
    // appended to the chunks in one go.
    static constexpr std::size_t kKeptScratch = 4 << 20;
    thread_local std::vector<std::uint8_t> scratch;
    struct Trim {
        ~Trim() {
            if (scratch.capacity() > kKeptScratch) std::vector<std::uint8_t>().swap(scratch);
        }
    } trim;
    scratch.resize(scratch.capacity());
    std::size_t written = 0;
    AmfEncoder encoder(scratch);
    if (!encoder.runKeepingSize(*this, written)) return -1;
    if (written > static_cast<std::size_t>(INT_MAX - out.size())) return -1;
    out.write(scratch.data(), static_cast<int>(written));
    return static_cast<int>(written);
}

std::vector<std::uint8_t> Amf::encodeToVector() const {
    std::vector<std::uint8_t> bytes;
    encodeValue(*this, bytes);
    return bytes;
}

// ============================================================================================
// Files
// ============================================================================================

bool Amf::loadFromFile(const std::string& path) {
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> data = Platform::getFileData(path, "rb", &size);
    if (!data) return false;
    if (size > static_cast<std::size_t>(INT_MAX)) {
        setKind(AmfKind::Undefined);
        return false;
    }
    const int consumed = decode(data.get(), static_cast<int>(size));
    data.reset();
    return consumed >= 0 && static_cast<std::size_t>(consumed) == size;
}

namespace {

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937_64 rng(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32));
    char buf[64];
    std::snprintf(buf, sizeof buf, ".%d.%u.%llx", static_cast<int>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(rng()));
    return buf;
}

}  // namespace

bool Amf::saveToFile(const std::string& path, int mode) const {
    if (path.empty() || path.back() == '/') return false;
    if (mode > 07777) return false;
    const bool fixedMode = mode >= 0;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // The target's permissions (and owner) when it exists; otherwise the creation mode 0666
    // less the umask, as a plain create would give.
    struct stat target;
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) return false;

    // A value that cannot be encoded writes nothing and leaves the file as it was.
    std::vector<std::uint8_t> bytes;
    if (!encodeValue(*this, bytes)) return false;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder + "." + name + ".tmp" + uniqueSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    fixedMode ? static_cast<mode_t>(mode) & 0600 : (exists ? 0600 : 0666));
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    if (fixedMode) {
        // The umask does not apply: the file gets the mode asked for.
        ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    } else if (exists) {
        if (target.st_uid != ::geteuid() || target.st_gid != ::getegid()) {
            if (::fchown(fd, target.st_uid, target.st_gid) != 0) { /* keep our own ownership */
            }
        }
        ok = ::fchmod(fd, target.st_mode & 07777) == 0;
    }
    if (ok) ok = writeAll(fd, bytes.data(), bytes.size());
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// ============================================================================================
// Text dump
// ============================================================================================

namespace {

void appendFixed(std::string& out, double v, int decimals) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) out.append(buf, r.ptr);
}

void dumpValue(std::string& out, const Amf& v, int depth) {
    switch (v.kind) {
        case AmfKind::Null:
            out += "null";
            return;
        case AmfKind::False:
            out += "false";
            return;
        case AmfKind::True:
            out += "true";
            return;
        case AmfKind::Integer:
            out += std::to_string(v.toInt());
            return;
        case AmfKind::Double:
            appendFixed(out, v.toDouble(), 4);
            return;
        case AmfKind::String:
            out += '"';
            out += v.toString();
            out += '"';
            return;
        case AmfKind::Date:
            out += "Date(";
            appendFixed(out, v.getDate() / 1000.0, 3);
            out += ')';
            return;
        case AmfKind::ByteArray:
            out += "ByteArray(";
            out += std::to_string(const_cast<Amf&>(v).getByteArray().size());
            out += ')';
            return;
        case AmfKind::Array: {
            const std::string indent(static_cast<std::size_t>(4 * depth), ' ');
            out += "{\n";
            for (const auto& m : v.members()) {
                out += indent;
                out += '"';
                out += m.first;
                out += "\":";
                dumpValue(out, m.second, depth + 1);
                out += ",\n";
            }
            if (!v.members().empty() && !v.elements().empty()) {
                out += indent;
                out += "- - -\n";
            }
            int index = 0;
            for (const auto& e : v.elements()) {
                out += indent;
                out += std::to_string(index++);
                out += ": ";
                dumpValue(out, e, depth + 1);
                out += ",\n";
            }
            out.append(static_cast<std::size_t>(4 * (depth - 1)), ' ');
            out += '}';
            return;
        }
        default:
            out += "undefined";
            return;
    }
}

}  // namespace

std::string Amf::dump() const {
    std::string out;
    dumpValue(out, *this, 1);
    return out;
}

}  // namespace core
