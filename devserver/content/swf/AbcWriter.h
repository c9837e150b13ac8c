/*
 * Collects the parts of an AVM2 block in memory and joins them at the end. Constants are interned
 * when first asked for, and the indices handed back are embedded in code, traits and names that
 * are encoded straight away. The usual path is function(), or method() followed by body(), then
 * addClass() with the method indices, then finish(). With classes present, finish() adds a script
 * initialiser of its own, so it belongs last and each further call would add another.
 */
#pragma once
// An assembler of AVM2 code blocks (the body of a DoABC tag, published AVM2 format): interned
// constant pools, methods, method bodies from mnemonics and operands, classes with method and
// slot traits, and scripts. Used with SwfWriter::doAbc by the generated content and the tests.
// Header-only; it checks nothing, so tests can also write malformed blocks.

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace swftest {

// Pool indices start at 1, because entry 0 is implicit, while method and class indices start at 0.
// The lists only grow, so an index that was handed out keeps its meaning until finish().
class AbcWriter {
public:
    using Bytes = std::vector<uint8_t>;

    /// An operand: a number, a string (a name, a pooled string) or a raw index written as is.
    struct Arg {
        // The operand code of the instruction decides which field is read, not this kind;
        // assemble() looks at the kind just for Raw and, with doubles, for Num. A string given
        // where an integer is wanted therefore writes i, which is 0.
        enum Kind { Int, Num, Str, Raw } kind = Int;
        int64_t i = 0;
        double d = 0;
        std::string s;
        Arg(int v) : kind(Int), i(v) {}                     // NOLINT: operands are written inline
        Arg(unsigned v) : kind(Int), i(v) {}                // NOLINT
        Arg(double v) : kind(Num), d(v) {}                  // NOLINT
        Arg(const char* v) : kind(Str), s(v) {}             // NOLINT
        Arg(std::string v) : kind(Str), s(std::move(v)) {}  // NOLINT
        static Arg raw(uint32_t index) {
            Arg a(0);
            a.kind = Raw;
            a.i = index;
            return a;
        }
    };
    /// One instruction; the mnemonic ".bytes" writes its integer operands as raw bytes.
    struct Ins {
        std::string mnemonic;
        std::vector<Arg> args;
        // Implicit on purpose of the call syntax: a code list can name instructions without
        // operands as plain strings, as in {"getlocal_0", "pushscope"}.
        Ins(const char* m) : mnemonic(m) {}  // NOLINT
        Ins(const char* m, std::vector<Arg> a) : mnemonic(m), args(std::move(a)) {}
    };

    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC
    // 02. The test comes after the write, so 0 still takes one byte. The value is not limited to
    // 30 bits; a full 32-bit one takes five bytes.
    static void u30(Bytes& out, uint32_t v) {
        do {
            uint8_t b = v & 0x7F;
            v >>= 7;
            if (v) b |= 0x80;
            out.push_back(b);
        } while (v);
    }
    // Keeps the low three bytes in two's complement, lowest first: -4 becomes FC FF FF. Offsets
    // beyond -8388608 to 8388607 lose their top bits.
    static void s24(Bytes& out, int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        out.push_back(u & 0xFF);
        out.push_back((u >> 8) & 0xFF);
        out.push_back((u >> 16) & 0xFF);
    }

    // ---- pools (entry 0 is implicit) ----
    uint32_t string(const std::string& s) { return intern(m_strings, m_stringIndex, s); }
    /// A package namespace (kind 0x16) of the given name ("" for the public one).
    uint32_t packageNs(const std::string& name) {
        // The name is interned first, since a namespace is stored and compared by the index of its
        // string.
        const uint32_t s = string(name);
        for (std::size_t i = 0; i < m_namespaces.size(); ++i)
            if (m_namespaces[i].first == 0x16 && m_namespaces[i].second == s)
                return static_cast<uint32_t>(i + 1);
        m_namespaces.emplace_back(0x16, s);
        return static_cast<uint32_t>(m_namespaces.size());
    }
    /// A QName of a qualified name: "a.b.Name" is Name in package a.b.
    uint32_t qname(const std::string& qualified) {
        // Splits at the last dot: "flash.display.MovieClip" gives package "flash.display" and name
        // "MovieClip". Without a dot the whole text is the name, in the public package.
        const std::size_t dot = qualified.rfind('.');
        const std::string pkg = dot == std::string::npos ? "" : qualified.substr(0, dot);
        const std::string name = dot == std::string::npos ? qualified : qualified.substr(dot + 1);
        // The kind byte of a QName, followed by the namespace index and then the name index.
        Bytes entry = {0x07};
        u30(entry, packageNs(pkg));
        u30(entry, string(name));
        return rawMultiname(entry);
    }
    /// A multiname entry of any bytes (kind first), written as given.
    uint32_t rawMultiname(const Bytes& entry) {
        // Entries are compared in encoded form. That is enough to find duplicates, because equal
        // strings and namespaces have already been given equal indices.
        for (std::size_t i = 0; i < m_multinames.size(); ++i)
            if (m_multinames[i] == entry) return static_cast<uint32_t>(i + 1);
        m_multinames.push_back(entry);
        return static_cast<uint32_t>(m_multinames.size());
    }
    uint32_t intConst(int32_t v) { return internValue(m_ints, v); }
    uint32_t uintConst(uint32_t v) { return internValue(m_uints, v); }
    uint32_t doubleConst(double v) { return internValue(m_doubles, v); }
    // Counts the implicit entry 0, so this is one past the last valid index, and 1 for an empty
    // pool, where the written block has 0.
    uint32_t namespaceCount() const { return static_cast<uint32_t>(m_namespaces.size() + 1); }
    uint32_t multinameCount() const { return static_cast<uint32_t>(m_multinames.size() + 1); }

    // ---- methods and bodies ----
    uint32_t method(const std::string& name = "", uint32_t params = 0) {
        Method m;
        // Index 0 stands for a method without a name, so no string is pooled for it.
        m.name = name.empty() ? 0 : string(name);
        m.params = params;
        m_methods.push_back(m);
        // Only the signature exists so far; the code has to be attached through body() with this
        // index.
        return static_cast<uint32_t>(m_methods.size() - 1);
    }
    /// A body for a method; codeLength, when set, replaces the written code length.
    void body(uint32_t methodIndex, const Bytes& code, uint32_t locals = 1, int64_t codeLength = -1) {
        Bytes b;
        u30(b, methodIndex);
        // The stack and scope limits are fixed, whatever the code does. Code that needs more than
        // 16 stack values or 8 scopes needs larger numbers here. locals counts register 0, which
        // holds "this", so the default of 1 suits code without parameters or variables.
        u30(b, 16);  // max stack
        u30(b, locals);
        u30(b, 0);  // init scope depth
        u30(b, 8);  // max scope depth
        // Any value from 0 up counts as set. The code itself is appended unchanged, so a
        // codeLength of 1000 on a 3-byte body leaves a header that disagrees with its contents.
        u30(b, codeLength >= 0 ? static_cast<uint32_t>(codeLength) : static_cast<uint32_t>(code.size()));
        b.insert(b.end(), code.begin(), code.end());
        u30(b, 0);  // exceptions
        u30(b, 0);  // traits
        m_bodies.push_back(std::move(b));
    }
    /// A method with a body assembled from instructions.
    uint32_t function(const std::string& name, const std::vector<Ins>& code, uint32_t locals = 1) {
        // The method is declared without parameters. For a function that takes some, call method()
        // with their number and then body(), with locals raised to match.
        const uint32_t m = method(name);
        body(m, assemble(code), locals);
        return m;
    }

    // ---- classes and scripts ----
    struct Class {
        std::string name;  // qualified
        std::string base = "flash.display.MovieClip";
        // An index from method() or function(), made before the class is added.
        int64_t iinit = -1;  // method index; -1: an empty initialiser is made
        // Trait name and method index; the name goes through qname(), so a dot in it sets the
        // package.
        std::vector<std::pair<std::string, uint32_t>> methods;  // method traits
        std::vector<std::string> slots;                         // var traits
    };
    uint32_t addClass(const Class& c) {
        Bytes inst;
        // The class name must stay the first field: finish() reads it back from the start of these
        // bytes to name the script's traits.
        u30(inst, qname(c.name));
        // Index 0 means no base class.
        u30(inst, c.base.empty() ? 0 : qname(c.base));
        // With this flag alone, no protected namespace index follows; setting the flag for one
        // would require writing it next.
        inst.push_back(0x01);  // sealed
        u30(inst, 0);          // interfaces
        // This may append a method and a body of its own, so the method indices of the caller are
        // not necessarily consecutive across addClass() calls.
        const uint32_t iinit = c.iinit >= 0 ? static_cast<uint32_t>(c.iinit)
                                            : function("", {"getlocal_0", "pushscope", "returnvoid"});
        u30(inst, iinit);
        // One count covers both loops below, so a new sort of trait must be added here too.
        u30(inst, static_cast<uint32_t>(c.methods.size() + c.slots.size()));
        for (const auto& m : c.methods) {
            u30(inst, qname(m.first));
            inst.push_back(0x01);  // method
            // The dispatch id, left at 0; the method index follows it.
            u30(inst, 0);
            u30(inst, m.second);
        }
        for (const auto& s : c.slots) {
            u30(inst, qname(s));
            inst.push_back(0x00);  // slot
            // Slot id, type and initial value, all 0: the VM picks the slot, the type is any and
            // there is no initial value. A value index other than 0 would have to be followed by a
            // byte for its kind.
            u30(inst, 0);
            u30(inst, 0);
            u30(inst, 0);
        }
        m_instances.push_back(std::move(inst));
        Bytes cls;
        // The static initialiser. It gets its own method for each class, followed by an empty list
        // of static traits.
        u30(cls, function("", {"returnvoid"}));
        u30(cls, 0);
        m_classes.push_back(std::move(cls));
        // Instances and classes grow together, so this index fits both lists and is also what an
        // operand of "newclass" refers to.
        return static_cast<uint32_t>(m_instances.size() - 1);
    }

    /// Instructions to bytes. Operands by kind: names (multiname) and strings from strings, pool
    /// values from numbers, everything else from integers; Arg::raw writes an index as is.
    Bytes assemble(const std::vector<Ins>& code) {
        Bytes out;
        for (const Ins& ins : code) {
            // Bypasses the opcode table, so a test can place any byte, such as an unknown opcode.
            // Each operand is cut to its low byte.
            if (ins.mnemonic == ".bytes") {
                for (const Arg& a : ins.args) out.push_back(static_cast<uint8_t>(a.i));
                continue;
            }
            const Op& op = find(ins.mnemonic);
            out.push_back(op.code);
            std::size_t arg = 0;
            // Hands out the operands in order. Too few throw; surplus ones are left unread without
            // an error.
            auto next = [&]() -> const Arg& {
                if (arg >= ins.args.size()) throw std::invalid_argument("missing operand of " + ins.mnemonic);
                return ins.args[arg++];
            };
            for (const char* k = op.kinds; *k; ++k) {
                // The count is one less than the number of case offsets: a count of 1 is followed
                // by two. Such an instruction takes 1 + 3 + 1 + 6 = 11 bytes, and needs four
                // operands.
                if (*k == 'L') {  // default offset, case count, count + 1 offsets
                    s24(out, static_cast<int32_t>(next().i));
                    const uint32_t cases = static_cast<uint32_t>(next().i);
                    u30(out, cases);
                    for (uint32_t c = 0; c <= cases; ++c) s24(out, static_cast<int32_t>(next().i));
                    continue;
                }
                const Arg& a = next();
                // Checked before the operand code, so a raw index skips the pools and goes out as
                // a u30 even where a byte or a three-byte offset would be due.
                if (a.kind == Arg::Raw) {
                    u30(out, static_cast<uint32_t>(a.i));
                    continue;
                }
                switch (*k) {
                    case 'm':
                        // Names and constants enter the pools while code is assembled, which is
                        // why all code must be assembled before finish() writes them.
                        u30(out, qname(a.s));
                        break;
                    case 's':
                        u30(out, string(a.s));
                        break;
                    case 'i':
                        u30(out, intConst(static_cast<int32_t>(a.i)));
                        break;
                    case 'U':
                        u30(out, uintConst(static_cast<uint32_t>(a.i)));
                        break;
                    case 'd':
                        // A whole number keeps its value in i and leaves d at 0, so {"pushdouble",
                        // {3}} has to be converted here to pool 3.0.
                        u30(out, doubleConst(a.kind == Arg::Num ? a.d : static_cast<double>(a.i)));
                        break;
                    case 'b':
                        out.push_back(static_cast<uint8_t>(a.i));
                        break;
                    case 'o':
                        // There are no labels: the caller works out the distance in bytes.
                        // Branches count from the end of their own instruction, so a jump over a
                        // one-byte "pop" has offset 1. The offsets of a lookupswitch count from
                        // its opcode instead.
                        s24(out, static_cast<int32_t>(a.i));
                        break;
                    default:
                        // Plain indices, counts and registers. A namespace operand lands here as
                        // well, so it takes the number returned by packageNs(), not a name.
                        u30(out, static_cast<uint32_t>(a.i));
                        break;
                }
            }
        }
        return out;
    }

    /// The opcode byte of a mnemonic (throws for an unknown one).
    static uint8_t opcode(const std::string& mnemonic) { return find(mnemonic).code; }

    /// The block: version, pools, methods, metadata, classes, scripts, bodies.
    Bytes finish() {
        // One script whose traits name the classes, as compilers write it.
        std::vector<uint32_t> classNames;
        // The names are still needed as indices, and the encoded instance is the one place that
        // holds them.
        for (const Bytes& inst : m_instances) {
            const uint8_t* p = inst.data();
            classNames.push_back(readU30(p));
        }
        // This has to run before anything is written, as it adds to the methods and bodies counted
        // below. Without classes no script is written and the 0 goes unused.
        const uint32_t scriptInit =
            m_instances.empty() ? 0 : function("", {"getlocal_0", "pushscope", "returnvoid"});
        // Minor version 16 and major version 46, two bytes each, lowest first.
        Bytes out = {16, 0, 46, 0};
        // The order of the pools is fixed by the format. A negative integer is written as its 32
        // bits, so -1 takes five bytes: FF FF FF FF 0F.
        writePool(out, m_ints.size(),
                  [&](Bytes& o, std::size_t i) { u30(o, static_cast<uint32_t>(m_ints[i])); });
        writePool(out, m_uints.size(), [&](Bytes& o, std::size_t i) { u30(o, m_uints[i]); });
        // Doubles are eight plain bytes, lowest first, and not variable in length like the
        // integers. Shifting the bits keeps this independent of the host: 1.0 ends in F0 3F.
        writePool(out, m_doubles.size(), [&](Bytes& o, std::size_t i) {
            uint64_t bits;
            std::memcpy(&bits, &m_doubles[i], sizeof bits);
            for (int k = 0; k < 8; ++k) o.push_back(static_cast<uint8_t>(bits >> (8 * k)));
        });
        // The length counts bytes, not characters, so text outside ASCII must already be UTF-8.
        writePool(out, m_strings.size(), [&](Bytes& o, std::size_t i) {
            u30(o, static_cast<uint32_t>(m_strings[i].size()));
            o.insert(o.end(), m_strings[i].begin(), m_strings[i].end());
        });
        writePool(out, m_namespaces.size(), [&](Bytes& o, std::size_t i) {
            o.push_back(m_namespaces[i].first);
            u30(o, m_namespaces[i].second);
        });
        // The empty list still needs its count. With no sets written, a raw multiname of a kind
        // that uses a namespace set has none to point at.
        u30(out, 0);  // namespace sets
        writePool(out, m_multinames.size(), [&](Bytes& o, std::size_t i) {
            o.insert(o.end(), m_multinames[i].begin(), m_multinames[i].end());
        });
        u30(out, static_cast<uint32_t>(m_methods.size()));
        for (const Method& m : m_methods) {
            u30(out, m.params);
            u30(out, 0);  // return type: any
            // One type index per parameter, each 0 for any type.
            for (uint32_t p = 0; p < m.params; ++p) u30(out, 0);
            u30(out, m.name);
            // No flags, so neither default values nor parameter names have to follow.
            out.push_back(0);
        }
        u30(out, 0);  // metadata
        u30(out, static_cast<uint32_t>(m_instances.size()));
        // All instances come first and then all classes, under the one count above; the two lists
        // must therefore have the same length and order.
        for (const Bytes& b : m_instances) out.insert(out.end(), b.begin(), b.end());
        for (const Bytes& b : m_classes) out.insert(out.end(), b.begin(), b.end());
        if (m_instances.empty()) {
            u30(out, 0);
        } else {
            u30(out, 1);
            u30(out, scriptInit);
            u30(out, static_cast<uint32_t>(classNames.size()));
            // Each class becomes a trait: its name, the kind, slot id 0 and the index that
            // addClass() returned.
            for (std::size_t i = 0; i < classNames.size(); ++i) {
                u30(out, classNames[i]);
                out.push_back(0x04);  // class trait
                u30(out, 0);
                u30(out, static_cast<uint32_t>(i));
            }
        }
        // A body names its method by index, so bodies may be added in another order than the
        // methods.
        u30(out, static_cast<uint32_t>(m_bodies.size()));
        for (const Bytes& b : m_bodies) out.insert(out.end(), b.begin(), b.end());
        return out;
    }

private:
    // The kinds string drives assemble(): each letter takes one operand, in the order written,
    // except L, which takes several. "callproperty" with "mc" thus needs a name and an argument
    // count, and an empty string leaves the opcode alone.
    struct Op {
        uint8_t code;
        const char* mnemonic;
        const char* kinds;  // m multiname, n namespace, b byte, u u30, i int, U uint, d double,
                            // s string, c arg count, C class, M method, e exception, r register,
                            // S slot, o offset, L lookupswitch
    };
    // An exact, case-sensitive search through a static table, so the returned reference stays
    // valid after the call.
    static const Op& find(const std::string& mnemonic) {
        // clang-format off
        static const Op kOps[] = {
            {0x01, "bkpt", ""}, {0x02, "nop", ""}, {0x03, "throw", ""}, {0x04, "getsuper", "m"},
            {0x05, "setsuper", "m"}, {0x06, "dxns", "s"}, {0x07, "dxnslate", ""}, {0x08, "kill", "r"},
            {0x09, "label", ""}, {0x0C, "ifnlt", "o"}, {0x0D, "ifnle", "o"}, {0x0E, "ifngt", "o"},
            {0x0F, "ifnge", "o"}, {0x10, "jump", "o"}, {0x11, "iftrue", "o"}, {0x12, "iffalse", "o"},
            {0x13, "ifeq", "o"}, {0x14, "ifne", "o"}, {0x15, "iflt", "o"}, {0x16, "ifle", "o"},
            {0x17, "ifgt", "o"}, {0x18, "ifge", "o"}, {0x19, "ifstricteq", "o"}, {0x1A, "ifstrictne", "o"},
            {0x1B, "lookupswitch", "L"}, {0x1C, "pushwith", ""}, {0x1D, "popscope", ""},
            {0x1E, "nextname", ""}, {0x1F, "hasnext", ""}, {0x20, "pushnull", ""},
            {0x21, "pushundefined", ""}, {0x23, "nextvalue", ""}, {0x24, "pushbyte", "b"},
            {0x25, "pushshort", "u"}, {0x26, "pushtrue", ""}, {0x27, "pushfalse", ""},
            {0x28, "pushnan", ""}, {0x29, "pop", ""}, {0x2A, "dup", ""}, {0x2B, "swap", ""},
            {0x2C, "pushstring", "s"}, {0x2D, "pushint", "i"}, {0x2E, "pushuint", "U"},
            {0x2F, "pushdouble", "d"}, {0x30, "pushscope", ""}, {0x31, "pushnamespace", "n"},
            {0x32, "hasnext2", "rr"}, {0x35, "li8", ""}, {0x36, "li16", ""}, {0x37, "li32", ""},
            {0x38, "lf32", ""}, {0x39, "lf64", ""}, {0x3A, "si8", ""}, {0x3B, "si16", ""},
            {0x3C, "si32", ""}, {0x3D, "sf32", ""}, {0x3E, "sf64", ""}, {0x40, "newfunction", "M"},
            {0x41, "call", "c"}, {0x42, "construct", "c"}, {0x43, "callmethod", "uc"},
            {0x44, "callstatic", "Mc"}, {0x45, "callsuper", "mc"}, {0x46, "callproperty", "mc"},
            {0x47, "returnvoid", ""}, {0x48, "returnvalue", ""}, {0x49, "constructsuper", "c"},
            {0x4A, "constructprop", "mc"}, {0x4C, "callproplex", "mc"}, {0x4E, "callsupervoid", "mc"},
            {0x4F, "callpropvoid", "mc"}, {0x50, "sxi1", ""}, {0x51, "sxi8", ""}, {0x52, "sxi16", ""},
            {0x53, "applytype", "c"}, {0x55, "newobject", "c"}, {0x56, "newarray", "c"},
            {0x57, "newactivation", ""}, {0x58, "newclass", "C"}, {0x59, "getdescendants", "m"},
            {0x5A, "newcatch", "e"}, {0x5D, "findpropstrict", "m"}, {0x5E, "findproperty", "m"},
            {0x5F, "finddef", "m"}, {0x60, "getlex", "m"}, {0x61, "setproperty", "m"},
            {0x62, "getlocal", "r"}, {0x63, "setlocal", "r"}, {0x64, "getglobalscope", ""},
            {0x65, "getscopeobject", "b"}, {0x66, "getproperty", "m"}, {0x68, "initproperty", "m"},
            {0x6A, "deleteproperty", "m"}, {0x6C, "getslot", "S"}, {0x6D, "setslot", "S"},
            {0x6E, "getglobalslot", "S"}, {0x6F, "setglobalslot", "S"}, {0x70, "convert_s", ""},
            {0x71, "esc_xelem", ""}, {0x72, "esc_xattr", ""}, {0x73, "convert_i", ""},
            {0x74, "convert_u", ""}, {0x75, "convert_d", ""}, {0x76, "convert_b", ""},
            {0x77, "convert_o", ""}, {0x78, "checkfilter", ""}, {0x80, "coerce", "m"},
            {0x81, "coerce_b", ""}, {0x82, "coerce_a", ""}, {0x83, "coerce_i", ""}, {0x84, "coerce_d", ""},
            {0x85, "coerce_s", ""}, {0x86, "astype", "m"}, {0x87, "astypelate", ""},
            {0x88, "coerce_u", ""}, {0x89, "coerce_o", ""}, {0x90, "negate", ""}, {0x91, "increment", ""},
            {0x92, "inclocal", "r"}, {0x93, "decrement", ""}, {0x94, "declocal", "r"},
            {0x95, "typeof", ""}, {0x96, "not", ""}, {0x97, "bitnot", ""}, {0xA0, "add", ""},
            {0xA1, "subtract", ""}, {0xA2, "multiply", ""}, {0xA3, "divide", ""}, {0xA4, "modulo", ""},
            {0xA5, "lshift", ""}, {0xA6, "rshift", ""}, {0xA7, "urshift", ""}, {0xA8, "bitand", ""},
            {0xA9, "bitor", ""}, {0xAA, "bitxor", ""}, {0xAB, "equals", ""}, {0xAC, "strictequals", ""},
            {0xAD, "lessthan", ""}, {0xAE, "lessequals", ""}, {0xAF, "greaterthan", ""},
            {0xB0, "greaterequals", ""}, {0xB1, "instanceof", ""}, {0xB2, "istype", "m"},
            {0xB3, "istypelate", ""}, {0xB4, "in", ""}, {0xC0, "increment_i", ""},
            {0xC1, "decrement_i", ""}, {0xC2, "inclocal_i", "r"}, {0xC3, "declocal_i", "r"},
            {0xC4, "negate_i", ""}, {0xC5, "add_i", ""}, {0xC6, "subtract_i", ""},
            {0xC7, "multiply_i", ""}, {0xD0, "getlocal_0", ""}, {0xD1, "getlocal_1", ""},
            {0xD2, "getlocal_2", ""}, {0xD3, "getlocal_3", ""}, {0xD4, "setlocal_0", ""},
            {0xD5, "setlocal_1", ""}, {0xD6, "setlocal_2", ""}, {0xD7, "setlocal_3", ""},
            {0xEF, "debug", "bsbu"}, {0xF0, "debugline", "u"}, {0xF1, "debugfile", "s"},
            {0xF2, "bkptline", "u"}, {0xF3, "timestamp", ""},
        };
        // clang-format on
        for (const Op& op : kOps)
            if (mnemonic == op.mnemonic) return op;
        throw std::invalid_argument("unknown mnemonic " + mnemonic);
    }
    struct Method {
        // Index into the string pool, 0 for none.
        uint32_t name = 0;
        uint32_t params = 0;
    };

    // The inverse of u30(): AC 02 gives 44 + 2 * 128 = 300. It moves the caller's pointer past the
    // number and stops after five bytes, but knows no end of the data, so it needs a complete
    // number to read.
    static uint32_t readU30(const uint8_t*& p) {
        uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t b = *p++;
            v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        return v;
    }
    template <class F>
    static void writePool(Bytes& out, std::size_t entries, F entry) {
        // The count includes the implicit entry 0, so three strings are announced as 4, while an
        // empty pool is announced as 0. The callback gets positions from 0; position i is pool
        // index i + 1.
        u30(out, entries ? static_cast<uint32_t>(entries + 1) : 0);
        for (std::size_t i = 0; i < entries; ++i) entry(out, i);
    }
    // The vector keeps the order in which entries are written and the map makes the lookup quick.
    // Both must be updated together, or a string would get the index of another.
    static uint32_t intern(std::vector<std::string>& pool, std::map<std::string, uint32_t>& index,
                           const std::string& s) {
        const auto it = index.find(s);
        if (it != index.end()) return it->second;
        pool.push_back(s);
        const uint32_t i = static_cast<uint32_t>(pool.size());
        index.emplace(s, i);
        return i;
    }
    template <class T>
    static uint32_t internValue(std::vector<T>& pool, T v) {
        // Compares bits rather than values: a NaN finds its earlier copy, and 0.0 and -0.0 stay
        // separate entries. With == the first would be added each time and the second pair merged.
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (std::memcmp(&pool[i], &v, sizeof v) == 0) return static_cast<uint32_t>(i + 1);
        pool.push_back(v);
        return static_cast<uint32_t>(pool.size());
    }

    std::vector<int32_t> m_ints;
    std::vector<uint32_t> m_uints;
    std::vector<double> m_doubles;
    std::vector<std::string> m_strings;
    std::map<std::string, uint32_t> m_stringIndex;
    // Kind byte and string index.
    std::vector<std::pair<uint8_t, uint32_t>> m_namespaces;
    std::vector<Bytes> m_multinames;
    std::vector<Method> m_methods;
    // Bodies, instances and classes are kept already encoded, with pool indices inside, so
    // reordering or removing a pool entry would break them.
    std::vector<Bytes> m_bodies;
    std::vector<Bytes> m_instances;
    std::vector<Bytes> m_classes;
};

}  // namespace swftest
