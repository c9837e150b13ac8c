// Reading AVM2 code blocks and walking their method bodies for the mini-game record.

#include "effects/swf/kit/gameswf_abc.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/gameswf_parse_internal.h"
#include "effects/swf/kit/gameswf_stream.h"

namespace gameswf {

namespace abc {

// Puts NaN at index 0 of the double pool. The pool's count includes this implicit entry but its
// bytes do not, so read_pools appends from index 1 and file indices match vector positions.
abc_file::abc_file() {
    doubles.push_back(std::numeric_limits<double>::quiet_NaN());
}

// Returns a reference into the string pool, or to a static empty string when the multiname is out
// of range or has no static name, so the result never refers to a temporary.
const std::string& abc_file::name_of(uint32_t multiname) const {
    static const std::string empty;
    if (!has_static_name(multiname)) return empty;
    const uint32_t s = multinames[multiname].name;
    return s < strings.size() ? strings[s] : empty;
}

// Only the two QName kinds name a single namespace, so every other kind gives an empty string.
// Namespace "ui" with name "Button" gives "ui.Button"; an empty namespace gives just "Button". The
// pool lookups are unchecked here because read_pools has already checked both indices of a QName.
std::string abc_file::qualified_name_of(uint32_t multiname) const {
    if (multiname >= multinames.size()) return std::string();
    const multiname_info& mn = multinames[multiname];
    if (mn.kind != MN_QNAME && mn.kind != MN_QNAME_A) return std::string();
    const std::string& name = strings[mn.name];
    const std::string& ns = strings[namespaces[mn.ns].name];
    return ns.empty() ? name : ns + "." + name;
}

// True for the kinds whose name is usable without values from the running program. The RTQNAME
// kinds also store a name but are left out, since their namespace is supplied at run time.
bool abc_file::has_static_name(uint32_t multiname) const {
    if (multiname >= multinames.size()) return false;
    const uint8_t k = multinames[multiname].kind;
    return k == MN_QNAME || k == MN_QNAME_A || k == MN_MULTINAME || k == MN_MULTINAME_A;
}

}  // namespace abc

using namespace abc;

// Recording starts off, and m_mini_game_unit stays 0 until the walk meets the MiniGameUnit_v1
// lookup in record_operands.
abc_def::abc_def() : m_recording(false), m_mini_game_unit(0) {}
abc_def::~abc_def() = default;

// Searches the blocks in the order they were read and stops at the first match, so a duplicate in
// a later block is not found. The name must be in the form qualified_name_of builds. On false,
// file and instance are left untouched.
bool abc_def::find_class(const std::string& name, int& file, int& instance) const {
    for (std::size_t f = 0; f < m_files.size(); ++f) {
        const abc_file& a = *m_files[f];
        for (std::size_t i = 0; i < a.instances.size(); ++i) {
            if (a.qualified_name_of(a.instances[i].name) == name) {
                file = static_cast<int>(f);
                instance = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

namespace {

/// Bounded reader over one code block; every failure throws parse_error.
class abc_reader {
public:
    abc_reader(const uint8_t* data, std::size_t size) : m_p(data), m_end(data + size) {}

    std::size_t left() const { return static_cast<std::size_t>(m_end - m_p); }
    const uint8_t* position() const { return m_p; }

    // Every single-byte read goes through this check; the pointer moves only after it passes.
    uint8_t u8() {
        if (m_p >= m_end) fail("code block ends inside a value");
        return *m_p++;
    }
    // Low byte first: 0x2E then 0x00 gives 46. The first byte is taken in its own statement so
    // that the order of the two reads is fixed.
    uint16_t u16() {
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u30() {
        uint32_t v = 0;
        if (!read_u30(m_p, m_end, v)) fail("bad variable-length integer");
        return v;
    }
    /// An index below a pool's size.
    uint32_t index(std::size_t pool_size, const char* what) {
        // Checking here lets later code index the pools directly. The pool must therefore be
        // filled, or its final size known, before anything that refers to it is read.
        const uint32_t v = u30();
        if (v >= pool_size) fail(what);
        return v;
    }
    /// A count of items of at least `min_bytes` bytes each that must fit the bytes left.
    uint32_t count(std::size_t min_bytes = 1) {
        // Stops a tiny block from claiming a huge count and forcing a large reservation: with 30
        // bytes left, 10 items of at least 4 bytes are refused, as 40 > 30. The product is taken
        // in 64 bits so it cannot wrap.
        const uint32_t n = u30();
        if (static_cast<uint64_t>(n) * min_bytes > left()) fail("count passes the end of the code block");
        return n;
    }
    /// A constant pool's count: its entries follow but for the implicit entry 0.
    uint32_t pool_count(std::size_t min_bytes = 1) {
        // Both 0 and 1 mean that no entries follow. A count of 5 announces four stored entries, so
        // only n - 1 of them are weighed against the bytes left.
        const uint32_t n = u30();
        if (n > 1 && static_cast<uint64_t>(n - 1) * min_bytes > left())
            fail("pool count passes the end of the code block");
        return n;
    }
    // Builds the bit pattern from little-endian bytes by shifting, so the result does not depend
    // on the host's byte order or on alignment. Six zero bytes followed by 0xF0 and 0x3F give 1.0.
    double d64() {
        if (left() < 8) fail("code block ends inside a double");
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(m_p[i]) << (8 * i);
        m_p += 8;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // The pointer returned leads into the input block itself, so callers copy what they want to
    // keep.
    const uint8_t* bytes(std::size_t n) {
        if (n > left()) fail("code block ends inside a run of bytes");
        const uint8_t* p = m_p;
        m_p += n;
        return p;
    }

    [[noreturn]] static void fail(const char* what) { throw parse_error(what); }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

// Does nothing when no budget is current, so the readers also work outside a budgeted movie read.
void charge_abc(std::size_t bytes) {
    if (parse_budget* b = current_budget()) b->charge(bytes);
}

/// Reserves a pool's entries after charging them to the movie's budget.
template <class T>
void reserve_pool(std::vector<T>& v, uint32_t count) {
    // The charge comes before the reservation, so the budget sees the size before the memory is
    // taken.
    charge_abc(static_cast<std::size_t>(count) * sizeof(T));
    v.reserve(count);
}

// A kind outside this list makes read_pools throw, which drops the whole block.
bool valid_namespace_kind(uint8_t k) {
    switch (k) {
        case 0x05:
        case 0x08:
        case 0x16:
        case 0x17:
        case 0x18:
        case 0x19:
        case 0x1A:
            return true;
        default:
            return false;
    }
}

// The order of the pools is the file's own and also what the index checks need: namespaces refer
// to strings, sets to namespaces, and multinames to all three. Each loop starts at 1 because entry
// 0 is implicit.
void read_pools(abc_reader& in, abc_file& f) {
    uint32_t n = in.pool_count();
    if (n > 1) reserve_pool(f.ints, n);
    // The cast keeps the bit pattern, so 0xFFFFFFFF is stored as -1.
    for (uint32_t i = 1; i < n; ++i) f.ints.push_back(static_cast<int32_t>(in.u30()));

    n = in.pool_count();
    if (n > 1) reserve_pool(f.uints, n);
    for (uint32_t i = 1; i < n; ++i) f.uints.push_back(in.u30());

    n = in.pool_count(8);
    if (n > 1) reserve_pool(f.doubles, n);
    for (uint32_t i = 1; i < n; ++i) f.doubles.push_back(in.d64());

    n = in.pool_count();
    if (n > 1) reserve_pool(f.strings, n);
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t size = in.u30();
        // The bound is tested before the bytes are taken, so a long string is refused even if the
        // block really holds it.
        if (size > limits::kMaxAbcStringBytes) abc_reader::fail("string passes the length bound");
        const uint8_t* p = in.bytes(size);
        charge_abc(size);
        f.strings.emplace_back(reinterpret_cast<const char*>(p), size);
    }

    // Two bytes is the least an entry can take: its kind and a one-byte name index.
    n = in.pool_count(2);
    if (n > 1) reserve_pool(f.namespaces, n);
    for (uint32_t i = 1; i < n; ++i) {
        namespace_info ns;
        ns.kind = in.u8();
        if (!valid_namespace_kind(ns.kind)) abc_reader::fail("unknown namespace kind");
        ns.name = in.index(f.strings.size(), "namespace name out of range");
        f.namespaces.push_back(ns);
    }

    n = in.pool_count();
    if (n > 1) reserve_pool(f.ns_sets, n);
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t c = in.count();
        std::vector<uint32_t> set;
        charge_abc(c * sizeof(uint32_t));
        set.reserve(c);
        for (uint32_t j = 0; j < c; ++j)
            set.push_back(in.index(f.namespaces.size(), "namespace out of range"));
        f.ns_sets.push_back(std::move(set));
    }

    n = in.pool_count();
    if (n > 1) reserve_pool(f.multinames, n);
    for (uint32_t i = 1; i < n; ++i) {
        multiname_info mn;
        mn.kind = in.u8();
        switch (mn.kind) {
            case MN_QNAME:
            case MN_QNAME_A:
                mn.ns = in.index(f.namespaces.size(), "multiname namespace out of range");
                mn.name = in.index(f.strings.size(), "multiname name out of range");
                break;
            case MN_RTQNAME:
            case MN_RTQNAME_A:
                mn.name = in.index(f.strings.size(), "multiname name out of range");
                break;
            // Name and namespace are both supplied at run time, so nothing follows the kind byte.
            case MN_RTQNAME_L:
            case MN_RTQNAME_LA:
                break;
            case MN_MULTINAME:
            case MN_MULTINAME_A:
                mn.name = in.index(f.strings.size(), "multiname name out of range");
                mn.ns_set = in.index(f.ns_sets.size(), "multiname namespace set out of range");
                break;
            case MN_MULTINAME_L:
            case MN_MULTINAME_LA:
                mn.ns_set = in.index(f.ns_sets.size(), "multiname namespace set out of range");
                break;
            case MN_TYPENAME: {
                // Checked against the declared count n and not the entries read so far, so a type
                // name may refer to a later entry or even to itself. Code that follows these links
                // must not assume that they lead backwards or end.
                mn.type_name = in.index(n, "type name out of range");
                const uint32_t c = in.count();
                charge_abc(c * sizeof(uint32_t));
                // The parameters of all type names share one flat list, and each entry keeps its
                // start and length. If three are already stored, a type name with two parameters
                // gets first 3 and count 2.
                mn.params_first = static_cast<uint32_t>(f.type_params.size());
                mn.params_count = c;
                for (uint32_t j = 0; j < c; ++j)
                    f.type_params.push_back(in.index(n, "type parameter out of range"));
                break;
            }
            default:
                abc_reader::fail("unknown multiname kind");
        }
        f.multinames.push_back(mn);
    }
}

void read_methods(abc_reader& in, abc_file& f) {
    // Four bytes is the smallest method: parameter count, return type, name and flags.
    const uint32_t n = in.count(4);
    reserve_pool(f.methods, n);
    for (uint32_t i = 0; i < n; ++i) {
        method_info m;
        m.param_count = in.count();
        // The return and parameter types are checked and then dropped; they are read to reach the
        // fields behind them.
        in.index(f.multinames.size(), "return type out of range");
        for (uint32_t j = 0; j < m.param_count; ++j)
            in.index(f.multinames.size(), "parameter type out of range");
        m.name = in.index(f.strings.size(), "method name out of range");
        m.flags = in.u8();
        if (m.flags & 0x08) {  // optional parameters
            const uint32_t c = in.count(2);
            if (c > m.param_count) abc_reader::fail("more optional parameters than parameters");
            // Each default is a value index and a kind byte. Both are skipped without a check, as
            // nothing is kept of them.
            for (uint32_t j = 0; j < c; ++j) {
                in.u30();
                in.u8();
            }
        }
        if (m.flags & 0x80) {  // parameter names
            for (uint32_t j = 0; j < m.param_count; ++j)
                in.index(f.strings.size(), "parameter name out of range");
        }
        f.methods.push_back(m);
    }
}

// Keeps only the number of entries, which read_traits needs to check metadata references. Names
// and items are checked and dropped, so this must run before any traits are read.
void read_metadata(abc_reader& in, abc_file& f) {
    const uint32_t n = in.count(2);
    for (uint32_t i = 0; i < n; ++i) {
        in.index(f.strings.size(), "metadata name out of range");
        const uint32_t items = in.count(2);
        for (uint32_t j = 0; j < 2 * items; ++j) in.index(f.strings.size(), "metadata item out of range");
    }
    f.metadata_count = n;
}

// Shared by instances, classes, scripts and method bodies. The class count is a parameter because
// instance and class traits are read before f.classes is complete.
void read_traits(abc_reader& in, const abc_file& f, std::size_t class_count, std::vector<trait_info>& out) {
    const uint32_t n = in.count(3);
    charge_abc(static_cast<std::size_t>(n) * sizeof(trait_info));
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        trait_info t;
        t.name = in.index(f.multinames.size(), "trait name out of range");
        const uint8_t kind = in.u8();
        // The low four bits select the trait kind and the high bits are flags: 0x41 is kind 1 with
        // a metadata list after it.
        t.kind = kind & 0x0F;
        switch (t.kind) {
            case TRAIT_SLOT:
            case TRAIT_CONST: {
                t.slot_or_disp = in.u30();
                t.index = in.index(f.multinames.size(), "slot type out of range");
                const uint32_t value = in.u30();
                // A kind byte follows only when the value index is not zero; reading it regardless
                // would shift everything after it.
                if (value) in.u8();
                break;
            }
            case TRAIT_CLASS:
                t.slot_or_disp = in.u30();
                t.index = in.index(class_count, "trait class out of range");
                break;
            case TRAIT_FUNCTION:
            case TRAIT_METHOD:
            case TRAIT_GETTER:
            case TRAIT_SETTER:
                t.slot_or_disp = in.u30();
                t.index = in.index(f.methods.size(), "trait method out of range");
                break;
            default:
                abc_reader::fail("unknown trait kind");
        }
        if (kind & 0x40) {  // metadata
            const uint32_t c = in.count();
            for (uint32_t j = 0; j < c; ++j) in.index(f.metadata_count, "trait metadata out of range");
        }
        out.push_back(t);
    }
}

// One count serves two lists: all n instances come first, then the n class records in the same
// order, so instances[i] and classes[i] describe the same class.
void read_classes(abc_reader& in, abc_file& f) {
    const uint32_t n = in.count(5);
    reserve_pool(f.instances, n);
    for (uint32_t i = 0; i < n; ++i) {
        instance_info inst;
        inst.name = in.index(f.multinames.size(), "class name out of range");
        inst.super_name = in.index(f.multinames.size(), "base class name out of range");
        inst.flags = in.u8();
        // The protected namespace is present in the file only when this flag is set.
        if (inst.flags & 0x08) in.index(f.namespaces.size(), "protected namespace out of range");
        const uint32_t interfaces = in.count();
        for (uint32_t j = 0; j < interfaces; ++j) in.index(f.multinames.size(), "interface out of range");
        inst.iinit = in.index(f.methods.size(), "instance initialiser out of range");
        // Passes n, since f.classes is still empty here and a check against its size would reject
        // every class trait.
        read_traits(in, f, n, inst.traits);
        f.instances.push_back(std::move(inst));
    }
    reserve_pool(f.classes, n);
    for (uint32_t i = 0; i < n; ++i) {
        class_info c;
        c.cinit = in.index(f.methods.size(), "class initialiser out of range");
        read_traits(in, f, n, c.traits);
        f.classes.push_back(std::move(c));
    }
}

void read_scripts(abc_reader& in, abc_file& f) {
    const uint32_t n = in.count(2);
    reserve_pool(f.scripts, n);
    for (uint32_t i = 0; i < n; ++i) {
        f.scripts.push_back(in.index(f.methods.size(), "script initialiser out of range"));
        // Script traits are read into a local list and dropped; reading them checks them and
        // brings the reader to the next script.
        std::vector<trait_info> traits;
        read_traits(in, f, f.classes.size(), traits);
    }
}

// Comes last because the walk over each body needs the pools and the method list. Bodies are
// walked in file order, which sets the order of the recorded items.
void read_bodies(abc_reader& in, abc_file& f, abc_def& block) {
    const uint32_t n = in.count(7);
    reserve_pool(f.bodies, n);
    for (uint32_t i = 0; i < n; ++i) {
        method_body b;
        b.method = in.index(f.methods.size(), "body of a method out of range");
        // A negative value means no body has been attached yet, so a method named by two bodies
        // fails the block.
        if (f.methods[b.method].body >= 0) abc_reader::fail("second body of a method");
        b.max_stack = in.u30();
        b.local_count = in.u30();
        b.init_scope_depth = in.u30();
        b.max_scope_depth = in.u30();
        const uint32_t length = in.u30();
        if (length > in.left()) abc_reader::fail("method code runs past the tag");
        const uint8_t* code = in.bytes(length);
        charge_abc(length);
        // Copied because the code outlives the parse, while the pointer leads into the tag's data.
        b.code.assign(code, code + length);
        const uint32_t exceptions = in.count(5);
        charge_abc(static_cast<std::size_t>(exceptions) * sizeof(exception_info));
        b.exceptions.reserve(exceptions);
        for (uint32_t j = 0; j < exceptions; ++j) {
            exception_info e;
            e.from = in.u30();
            e.to = in.u30();
            e.target = in.u30();
            // from and to may equal the code length, but target must be a real byte: for 10 bytes
            // of code, 10 is accepted as an end and refused as a target.
            if (e.from > length || e.to > length || e.target >= length)
                abc_reader::fail("exception range outside the code");
            in.index(f.multinames.size(), "exception type out of range");
            in.index(f.multinames.size(), "exception variable out of range");
            b.exceptions.push_back(e);
        }
        read_traits(in, f, f.classes.size(), b.traits);
        // The walk uses b.code, so it has to come before b is moved into the list.
        record_method_code(b.code.data(), b.code.size(), f, block);
        // The size before the push is the index this body is about to get.
        f.methods[b.method].body = static_cast<int>(f.bodies.size());
        f.bodies.push_back(std::move(b));
    }
}

// ---- the walk ----

constexpr uint8_t kReturnVoid = 0x47;
constexpr uint8_t kGetLex = 0x60;
constexpr uint8_t kInitProperty = 0x68;

/// Reads a signed 24-bit little-endian value.
bool read_s24(const uint8_t*& p, const uint8_t* end, int32_t& out) {
    // On a short read neither p nor out changes, so the caller can simply give up.
    if (end - p < 3) return false;
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16);
    // Copies the sign bit into the top byte: FE FF FF reads as 0xFFFFFE, becomes 0xFFFFFFFE and so
    // -2.
    if (v & 0x800000) v |= 0xFF000000u;
    out = static_cast<int32_t>(v);
    p += 3;
    return true;
}

/// List node and string overhead of one recorded item, charged to the movie's budget.
constexpr std::size_t kRecordItemBytes = sizeof(recorded_value) + 2 * sizeof(void*);

// Drops the item unless recording is on, so callers need no test of their own. String length is
// charged on top of the fixed cost, and is read before the value is moved away.
void record_item(abc_def& block, recorded_value v) {
    if (!block.m_recording) return;
    const std::string* s = boost::get<std::string>(&v);
    charge_abc(kRecordItemBytes + (s ? s->size() : 0));
    block.m_recorded_code.push_back(std::move(v));
}

}  // namespace

// Appends one file to the block and fills it section by section in file order. A failure leaves a
// partly filled file at the end of m_files, so the caller has to discard the block, as
// do_abc_loader does.
void read_abc_file(const uint8_t* data, std::size_t size, abc_def& block) {
    abc_reader in(data, size);
    charge_abc(sizeof(abc_file));
    block.m_files.push_back(std::make_unique<abc_file>());
    // The file is held by pointer, so this reference would stay valid even if m_files grew.
    abc_file& f = *block.m_files.back();
    f.minor_version = in.u16();
    f.major_version = in.u16();
    read_pools(in, f);
    read_methods(in, f);
    read_metadata(in, f);
    read_classes(in, f);
    read_scripts(in, f);
    read_bodies(in, f, block);
}

void do_abc_loader(stream* in, int tag_type, movie_def_impl* m) {
    // Once one block of the movie has failed, later ones are ignored.
    if (m->m_abc_dropped) return;
    // Tracks how far the tag was read, so that the log line can say which part failed.
    const char* stage = "flags";
    try {
        // Only this tag type has flags and a name ahead of the code; for others the code starts at
        // once. Both values are read just to step over them.
        if (tag_type == 82) {
            in->read_u32();  // flags
            stage = "name";
            in->read_string();
        }
        stage = "code";
        const std::size_t size = in->left_in_tag();
        const uint8_t* data = in->read_block(size);
        // All code tags of a movie share one abc_def, so files, recorded items and the recording
        // flag carry over from tag to tag.
        if (!m->m_abc) {
            charge_abc(sizeof(abc_def));
            m->m_abc = std::make_unique<abc_def>();
        }
        read_abc_file(data, size, *m->m_abc);
    } catch (const parse_error& e) {
        log_error("gameswf: DoABC dropped (%s: %s)\n", stage, e.what());
        // Drops everything gathered so far, including blocks that were read without error, so
        // users see either all of the movie's code or none.
        m->m_abc.reset();
        m->m_abc_dropped = true;
    }
}

// Logs and records the operands of one instruction. Returns its full length including the opcode
// byte, so success is at least 1 and 0 can mean that the operands run past the code. Register,
// slot, exception, namespace and jump operands are logged but not recorded.
std::size_t record_operands(const opcode_info& op, const abc_file& file, abc_def& block, const uint8_t* bytes,
                            const uint8_t* end) {
    const uint8_t* p = bytes + 1;
    const bool log = log_enabled();
    for (int k = 0; k < op.operand_count; ++k) {
        const operand_kind kind = op.operands[k];
        uint32_t v = 0;
        switch (kind) {
            case OP_MULTINAME: {
                if (!read_u30(p, end, v)) return 0;
                // An index past the pool is recorded as a plain number, and the walk goes on.
                if (v >= file.multinames.size()) {
                    if (log) log_msg("\t\tmultiname: runtime %i\n", static_cast<int>(v));
                    record_item(block, static_cast<int>(v));
                    break;
                }
                const multiname_info& mn = file.multinames[v];
                // Other kinds add no item, but their index has been consumed, so the next operand
                // is still read from the right place.
                if (mn.kind != MN_QNAME && mn.kind != MN_MULTINAME) {
                    if (log) log_msg("\t\tmultiname ( todo kind: %i )\n", mn.kind);
                    break;
                }
                const std::string& name = file.strings[mn.name];
                if (log) log_msg("\t\tmultiname: %s\n", name.c_str());
                record_item(block, name);
                // Independent of recording: the flag is set wherever this name is looked up, and
                // nothing in the walk clears it.
                if (op.mnemonic == get_opcode(kGetLex).mnemonic && name == "MiniGameUnit_v1") {
                    block.m_mini_game_unit = 1;
                    if (log) log_msg("GAME BEGIN\n");
                }
                if (op.mnemonic == get_opcode(kInitProperty).mnemonic && name == "game") {
                    // Set after the name was passed to record_item, so when recording was off,
                    // neither this instruction nor "game" is recorded; the items begin with the
                    // next instruction.
                    block.m_recording = true;
                    if (log) log_msg("GAME BEGIN\n");
                }
                break;
            }
            case OP_NAMESPACE:
                if (!read_u30(p, end, v)) return 0;
                if (log && v < file.namespaces.size())
                    log_msg("\t\tnamespace: %s\n", file.strings[file.namespaces[v].name].c_str());
                break;
            case OP_BYTE:
                if (p >= end) return 0;
                v = *p++;
                if (log) log_msg("\t\tvalue: %i\n", static_cast<int>(v));
                record_item(block, static_cast<int>(v));
                break;
            case OP_U30:
                if (!read_u30(p, end, v)) return 0;
                if (log) log_msg("\t\tvalue: %i\n", static_cast<int>(v));
                record_item(block, static_cast<int>(v));
                break;
            case OP_INT_POOL:
                if (!read_u30(p, end, v)) return 0;
                // A bad pool index adds no item, yet the instruction keeps its length and the walk
                // stays in step. The other constant pools below work the same way.
                if (v < file.ints.size()) {
                    if (log) log_msg("\t\tvalue: %i\n", file.ints[v]);
                    record_item(block, static_cast<int>(file.ints[v]));
                }
                break;
            case OP_UINT_POOL:
                if (!read_u30(p, end, v)) return 0;
                if (v < file.uints.size()) {
                    if (log) log_msg("\t\tvalue: %ui\n", file.uints[v]);
                    record_item(block, static_cast<unsigned int>(file.uints[v]));
                }
                break;
            case OP_DOUBLE_POOL:
                if (!read_u30(p, end, v)) return 0;
                if (v < file.doubles.size()) {
                    if (log) log_msg("\t\tvalue: %f\n", file.doubles[v]);
                    record_item(block, file.doubles[v]);
                }
                break;
            case OP_STRING_POOL:
                if (!read_u30(p, end, v)) return 0;
                if (v < file.strings.size()) {
                    if (log) log_msg("\t\tstring: %s\n", file.strings[v].c_str());
                    record_item(block, file.strings[v]);
                }
                break;
            case OP_ARG_COUNT:
                if (!read_u30(p, end, v)) return 0;
                if (log) log_msg("\t\tcount: %i\n", static_cast<int>(v));
                record_item(block, static_cast<int>(v));
                break;
            case OP_CLASS:
                if (!read_u30(p, end, v)) return 0;
                if (log) log_msg("\t\tclass: %i\n", static_cast<int>(v));
                record_item(block, static_cast<int>(v));
                break;
            case OP_METHOD:
                if (!read_u30(p, end, v)) return 0;
                if (log) {
                    const char* name = v < file.methods.size() && file.methods[v].name < file.strings.size()
                                           ? file.strings[file.methods[v].name].c_str()
                                           : "";
                    log_msg("\t\tfunction: %s\n", name);
                }
                // Records the bare fact that a method is referred to; its index and name go only
                // to the log.
                record_item(block, true);
                break;
            case OP_EXCEPTION:
                if (!read_u30(p, end, v)) return 0;
                if (log) log_msg("\t\texception: %i\n", static_cast<int>(v));
                break;
            case OP_REGISTER:
                if (!read_u30(p, end, v)) return 0;
                if (log) log_msg("\t\tregister: %i\n", static_cast<int>(v));
                break;
            case OP_SLOT:
                if (!read_u30(p, end, v)) return 0;
                if (log) log_msg("\t\tslot index: %i\n", static_cast<int>(v));
                break;
            case OP_OFFSET: {
                int32_t offset = 0;
                if (!read_s24(p, end, offset)) return 0;
                if (log) log_msg("\t\toffset: %i\n", offset);
                break;
            }
            case OP_LOOKUPSWITCH: {
                int32_t offset = 0;
                if (!read_s24(p, end, offset)) return 0;
                if (log) log_msg("\t\tdefault offset: %i\n", offset);
                uint32_t cases = 0;
                if (!read_u30(p, end, cases)) return 0;
                // Each case offset takes three bytes: a count past the code ends the walk here.
                if (static_cast<uint64_t>(cases) + 1 > static_cast<uint64_t>(end - p) / 3) return 0;
                // The stored count is one less than the number of offsets: 2 means three offsets,
                // or nine bytes. The check above has made sure that they are all there, so the
                // result of read_s24 needs no test.
                for (uint32_t c = 0; c <= cases; ++c) {
                    read_s24(p, end, offset);
                    if (log) log_msg("\t\toffset %i: %i\n", static_cast<int>(c), offset);
                }
                break;
            }
        }
    }
    return static_cast<std::size_t>(p - bytes);
}

// Steps linearly through the code without following jumps. The recording flag lives in the block
// and is not reset here, so recording left on at the end of one body continues into the next.
void record_method_code(const uint8_t* code, std::size_t length, const abc_file& file, abc_def& block) {
    const uint8_t* end = code + length;
    std::size_t offset = 0;
    while (offset < length) {
        const uint8_t byte = code[offset];
        const opcode_info& op = get_opcode(byte);
        if (!op.mnemonic) {
            if (log_enabled()) log_msg(":\tunknown opcode 0x%02X\n", byte);
            // The length of an unknown instruction cannot be known, so one byte is skipped and the
            // next is tried as an opcode.
            ++offset;
            continue;
        }
        // Ends the recording and is not itself recorded. While recording is on, any other known
        // instruction adds its mnemonic and then its operands: one with a byte operand of 5 adds
        // two items, the mnemonic and 5.
        if (byte == kReturnVoid) {
            block.m_recording = false;
        } else if (block.m_recording) {
            record_item(block, std::string(op.mnemonic));
        }
        if (op.operand_count == 0) {
            ++offset;
            continue;
        }
        const std::size_t n = record_operands(op, file, block, code + offset, end);
        if (n == 0) break;  // the operands pass the end of the code
        offset += n;
    }
}

}  // namespace gameswf
