// The AMF3 codec, files and text dump of core::Amf.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>
#include <string_view>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"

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
    AmfDecoder(const std::uint8_t* bytes, int length) : m_buf(bytes), m_end(length) {
        m_budget = static_cast<long long>(Amf::kDecodeValuesPerByte) * length + Amf::kDecodeValuesAllowance;
    }

    int decodeRoot(Amf& target) {
        m_pos = 0;
        if (!readValue(target, 0)) return -1;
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

    bool spend(long long units) {
        m_budget -= units;
        return m_budget >= 0;
    }
    static long long stringUnits(std::size_t length) { return static_cast<long long>(length / 16); }

    bool readU29(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 3; ++i) {
            if (m_pos >= m_end) return false;
            std::uint8_t b = m_buf[m_pos++];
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
    bool readStringView(const char*& data, std::uint32_t& length) {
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

    // Moves a payload that the object table may refer to out of the way before the slot is
    // given a new content.
    void retire(Amf& t) {
        if (t.kind == AmfKind::Array || t.kind == AmfKind::ByteArray) m_graveyard.push_back(std::move(t));
    }

    // Counts the values of an array's content (the array itself excluded) and its height in
    // nested arrays (itself included), stopping once the count passes `limit`.
    static void measure(const AmfArray& a, long long limit, long long& count, int& height) {
        int childHeight = 0;
        auto visit = [&](const Amf& v) {
            ++count;
            if (v.kind == AmfKind::String)
                count += stringUnits(v.m_u.s->size());
            else if (v.kind == AmfKind::ByteArray)
                count += stringUnits(v.m_u.b->size());
            else if (v.kind == AmfKind::Array) {
                int h = 0;
                measure(*v.m_u.a, limit, count, h);
                if (h > childHeight) childHeight = h;
            }
        };
        for (const auto& m : a.members) {
            if (count > limit) break;
            count += stringUnits(m.first.size());
            visit(m.second);
        }
        for (const auto& e : a.elements) {
            if (count > limit) break;
            visit(e);
        }
        height = childHeight + 1;
    }

    // Copies a referenced array's content into the (fresh, empty) array target.
    bool copyArrayReference(Amf& t, const AmfArray& source, int depth, bool withElements) {
        long long count = 0;
        int height = 0;
        measure(source, m_budget, count, height);
        if (!spend(count)) return false;
        if (depth + height > Amf::kMaxDecodeDepth) return false;
        AmfArray copy;  // the source may contain the target itself: copy first, then move in
        copy.members = source.members;
        if (withElements) copy.elements = source.elements;
        t.m_u.a->members = std::move(copy.members);
        if (withElements) t.m_u.a->elements = std::move(copy.elements);
        return true;
    }

    // Reads key/value pairs until the empty key into the array target.
    bool readMembers(AmfArray& a, int depth) {
        while (true) {
            const char* kd;
            std::uint32_t kl;
            if (!readStringView(kd, kl)) return false;
            if (kl == 0) return true;
            AmfMembers& members = a.members;
            Amf* slot;
            if (members.empty() || std::string_view(members.rbegin()->first) < std::string_view(kd, kl)) {
                slot = &members
                            .emplace_hint(members.end(), std::piecewise_construct,
                                          std::forward_as_tuple(kd, kl), std::forward_as_tuple())
                            ->second;
            } else {
                slot = &members[std::string(kd, kl)];
            }
            if (!spend(stringUnits(kl))) return false;
            if (!readValue(*slot, depth)) return false;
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
                retire(t);
                t.setKind(static_cast<AmfKind>(marker));
                return true;
            case 4: {
                retire(t);
                t.setKind(AmfKind::Integer);
                std::uint32_t v;
                if (!readU29(v)) return false;
                t.m_u.i = (v & 0x10000000u) ? static_cast<std::int32_t>(v) - 0x20000000
                                            : static_cast<std::int32_t>(v);
                return true;
            }
            case 5: {
                retire(t);
                t.setKind(AmfKind::Double);
                return readDouble(t.m_u.d);
            }
            case 6: {
                retire(t);
                t.setKind(AmfKind::String);
                const char* d;
                std::uint32_t l;
                if (!readStringView(d, l)) return false;
                t.m_u.s->assign(d, l);
                return true;
            }
            case 8: {
                retire(t);
                t.setKind(AmfKind::Date);
                std::uint32_t header;
                if (!readU29(header)) return false;
                if (!(header & 1u)) {
                    std::uint32_t index = header >> 1;
                    if (index >= m_objects.size() || m_objects[index].kind != AmfKind::Date) return false;
                    t.m_u.d = m_objects[index].time;
                    return true;
                }
                if (!readDouble(t.m_u.d)) return false;
                ObjectEntry e;
                e.kind = AmfKind::Date;
                e.time = t.m_u.d;
                m_objects.push_back(e);
                return true;
            }
            case 9: {
                if (depth >= Amf::kMaxDecodeDepth) return false;
                std::uint32_t header;
                // A target that is already an array keeps its content and is read over.
                if (t.kind != AmfKind::Array) {
                    retire(t);
                    t.setKind(AmfKind::Array);
                }
                if (!readU29(header)) return false;
                if (!(header & 1u)) {
                    std::uint32_t index = header >> 1;
                    if (index >= m_objects.size() || m_objects[index].kind != AmfKind::Array) return false;
                    AmfArray* source = m_objects[index].array;
                    // The old content is replaced by the copy; keep the old payload alive for
                    // the table (the source may be that very payload).
                    retire(t);
                    t.setKind(AmfKind::Array);
                    return copyArrayReference(t, *source, depth, true);
                }
                const std::uint32_t count = header >> 1;
                if (count > static_cast<std::uint32_t>(m_end - m_pos)) return false;
                AmfArray* a = t.m_u.a;
                ObjectEntry e;
                e.kind = AmfKind::Array;
                e.array = a;
                m_objects.push_back(e);
                if (!readMembers(*a, depth + 1)) return false;
                if (a->elements.size() > count) {
                    for (std::size_t i = count; i < a->elements.size(); ++i) retire(a->elements[i]);
                }
                a->elements.resize(count);
                for (std::uint32_t i = 0; i < count; ++i)
                    if (!readValue(a->elements[i], depth + 1)) return false;
                return true;
            }
            case 10: {
                if (depth >= Amf::kMaxDecodeDepth) return false;
                // An object replaces whatever the slot held.
                retire(t);
                t.setKind(AmfKind::Array);
                std::uint32_t header;
                if (!readU29(header)) return false;
                if (!(header & 1u)) {
                    std::uint32_t index = header >> 1;
                    if (index >= m_objects.size() || m_objects[index].kind != AmfKind::Array) return false;
                    return copyArrayReference(t, *m_objects[index].array, depth, false);
                }
                if (header == 0x0B) {
                    const char* d;
                    std::uint32_t l;
                    if (!readStringView(d, l)) return false;
                    if (l != 0) return false;  // typed objects are refused
                } else if (header != 0x01) {
                    return false;  // sealed, externalizable and other traits references
                }
                ObjectEntry e;
                e.kind = AmfKind::Array;
                e.array = t.m_u.a;
                m_objects.push_back(e);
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
                    t.m_u.b->assign(m_buf + m_pos, m_buf + m_pos + length);
                    m_pos += static_cast<int>(length);
                    ObjectEntry e;
                    e.kind = AmfKind::ByteArray;
                    e.bytes = t.m_u.b;
                    m_objects.push_back(e);
                    return true;
                }
                std::uint32_t index = header >> 1;
                if (index >= m_objects.size() || m_objects[index].kind != AmfKind::ByteArray) return false;
                const std::vector<std::uint8_t>& src = *m_objects[index].bytes;
                if (!spend(stringUnits(src.size()))) return false;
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
    int m_pos = 0;
    long long m_budget;
    std::vector<StringEntry> m_strings;
    std::vector<ObjectEntry> m_objects;
    std::vector<Amf> m_graveyard;
};

int Amf::decode(const void* bytes, int length) {
    setKind(AmfKind::Undefined);
    if (!bytes || length <= 0) return -1;
    AmfDecoder decoder(static_cast<const std::uint8_t*>(bytes), length);
    return decoder.decodeRoot(*this);
}

// ============================================================================================
// Encoder
// ============================================================================================

class AmfEncoder {
public:
    explicit AmfEncoder(AmfOutputBuffer& out) : m_out(out) {}

    void writeValue(const Amf& v) {
        switch (v.kind) {
            case AmfKind::Undefined:
            case AmfKind::Null:
            case AmfKind::False:
            case AmfKind::True:
                m_out.put(static_cast<std::uint8_t>(v.kind));
                return;
            case AmfKind::Integer:
                if (v.m_u.i >= -268435456 && v.m_u.i <= 268435455) {
                    m_out.put(0x04);
                    writeU29(static_cast<std::uint32_t>(v.m_u.i) & 0x1FFFFFFFu);
                } else {
                    m_out.put(0x05);
                    writeDouble(static_cast<double>(v.m_u.i));
                }
                return;
            case AmfKind::Double:
                m_out.put(0x05);
                writeDouble(v.m_u.d);
                return;
            case AmfKind::String:
                m_out.put(0x06);
                writeString(*v.m_u.s);
                return;
            case AmfKind::Date:
                m_out.put(0x08);
                m_out.put(0x01);
                writeDouble(v.m_u.d);
                return;
            case AmfKind::Array: {
                const AmfArray& a = *v.m_u.a;
                m_out.put(0x09);
                writeU29(static_cast<std::uint32_t>(a.elements.size() * 2 + 1));
                for (const auto& m : a.members) {
                    if (m.first.empty()) continue;
                    writeString(m.first);
                    writeValue(m.second);
                }
                m_out.put(0x01);
                for (const auto& e : a.elements) writeValue(e);
                return;
            }
            case AmfKind::ByteArray: {
                const auto& b = *v.m_u.b;
                m_out.put(0x0C);
                writeU29(static_cast<std::uint32_t>(b.size() * 2 + 1));
                if (!b.empty()) m_out.write(b.data(), static_cast<int>(b.size()));
                return;
            }
        }
        m_out.put(0x00);
    }

private:
    void writeU29(std::uint32_t v) {
        v &= 0x1FFFFFFFu;
        if (v < 0x80) {
            m_out.put(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            m_out.put(static_cast<std::uint8_t>((v >> 7) | 0x80));
            m_out.put(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            m_out.put(static_cast<std::uint8_t>((v >> 14) | 0x80));
            m_out.put(static_cast<std::uint8_t>((v >> 7) | 0x80));
            m_out.put(static_cast<std::uint8_t>(v & 0x7F));
        } else {
            m_out.put(static_cast<std::uint8_t>((v >> 22) | 0x80));
            m_out.put(static_cast<std::uint8_t>((v >> 15) | 0x80));
            m_out.put(static_cast<std::uint8_t>((v >> 8) | 0x80));
            m_out.put(static_cast<std::uint8_t>(v & 0xFF));
        }
    }

    void writeDouble(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        bits = __builtin_bswap64(bits);
        m_out.write(&bits, 8);
    }

    void writeString(const std::string& s) {
        if (s.empty()) {
            m_out.put(0x01);
            return;
        }
        int index;
        if (!m_strings.findOrAdd(s.data(), s.size(), index)) {
            writeU29(static_cast<std::uint32_t>(index) * 2);
            return;
        }
        writeU29(static_cast<std::uint32_t>(s.size() * 2 + 1));
        m_out.write(s.data(), static_cast<int>(s.size()));
    }

    // The string table: each non-empty string written inline, with its index (the number of
    // strings entered before it). Open addressing over views into the value being encoded,
    // which is not changed meanwhile.
    class StringTable {
    public:
        // True when the string was added (index = its new index); false when it was present.
        bool findOrAdd(const char* data, std::size_t length, int& index) {
            if ((m_count + 1) * 2 > m_slots.size()) grow();
            const std::uint64_t h = hash(data, length);
            std::size_t i = static_cast<std::size_t>(h) & (m_slots.size() - 1);
            while (true) {
                Slot& slot = m_slots[i];
                if (slot.index < 0) {
                    slot = Slot{data, length, h, static_cast<int>(m_count)};
                    index = static_cast<int>(m_count++);
                    return true;
                }
                if (slot.hash == h && slot.length == length && std::memcmp(slot.data, data, length) == 0) {
                    index = slot.index;
                    return false;
                }
                i = (i + 1) & (m_slots.size() - 1);
            }
        }

    private:
        struct Slot {
            const char* data = nullptr;
            std::size_t length = 0;
            std::uint64_t hash = 0;
            int index = -1;
        };
        static std::uint64_t hash(const char* p, std::size_t n) {
            std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
            for (std::size_t k = 0; k < n; ++k) h = (h ^ static_cast<unsigned char>(p[k])) * 0x100000001b3ull;
            return h ^ (h >> 29);
        }
        void grow() {
            std::vector<Slot> old;
            old.swap(m_slots);
            m_slots.resize(old.empty() ? 64 : old.size() * 2);
            for (const Slot& s : old) {
                if (s.index < 0) continue;
                std::size_t i = static_cast<std::size_t>(s.hash) & (m_slots.size() - 1);
                while (m_slots[i].index >= 0) i = (i + 1) & (m_slots.size() - 1);
                m_slots[i] = s;
            }
        }
        std::vector<Slot> m_slots;
        std::size_t m_count = 0;
    };

    AmfOutputBuffer& m_out;
    StringTable m_strings;
};

int Amf::encode(AmfOutputBuffer& out) const {
    const int before = out.size();
    AmfEncoder encoder(out);
    encoder.writeValue(*this);
    return out.size() - before;
}

std::vector<std::uint8_t> Amf::encodeToVector() const {
    AmfOutputBuffer out;
    encode(out);
    return out.toVector();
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

bool Amf::saveToFile(const std::string& path) const {
    if (path.empty() || path.back() == '/') return false;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // The target's permissions (and owner) when it exists; otherwise the creation mode 0666
    // less the umask, as a plain create would give.
    struct stat target;
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) return false;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder + "." + name + ".tmp" + uniqueSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    if (exists) {
        if (target.st_uid != ::geteuid() || target.st_gid != ::getegid()) {
            if (::fchown(fd, target.st_uid, target.st_gid) != 0) { /* keep our own ownership */
            }
        }
        ok = ::fchmod(fd, target.st_mode & 07777) == 0;
    }
    if (ok) {
        AmfOutputBuffer out;
        encode(out);
        for (const AmfOutputBuffer::Chunk* c = out.firstChunk(); c && ok; c = c->next)
            ok = writeAll(fd, c->data, static_cast<std::size_t>(c->fill));
    }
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
