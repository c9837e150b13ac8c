// The AVM2 instruction set: every opcode with its mnemonic and operand kinds.

#include <cstring>

#include "effects/swf/kit/gameswf_abc.h"

namespace gameswf::abc {

namespace {

// One row of the list below. opcode_table copies the rows into an array indexed by the opcode
// byte, so their order here does not matter, and a byte without a row ends up as an entry with a
// null mnemonic.
struct opcode_row {
    uint8_t code;
    const char* mnemonic;
    // Kinds in the order in which the operands follow the opcode byte in the code; readers decode
    // them in this order.
    std::initializer_list<operand_kind> operands;
};

// clang-format off
const opcode_row kOpcodeRows[] = {
    {0x01, "bkpt", {}},
    {0x02, "nop", {}},
    {0x03, "throw", {}},
    {0x04, "getsuper", {OP_MULTINAME}},
    {0x05, "setsuper", {OP_MULTINAME}},
    {0x06, "dxns", {OP_STRING_POOL}},
    {0x07, "dxnslate", {}},
    {0x08, "kill", {OP_REGISTER}},
    {0x09, "label", {}},
    {0x0C, "ifnlt", {OP_OFFSET}},
    {0x0D, "ifnle", {OP_OFFSET}},
    {0x0E, "ifngt", {OP_OFFSET}},
    {0x0F, "ifnge", {OP_OFFSET}},
    {0x10, "jump", {OP_OFFSET}},
    {0x11, "iftrue", {OP_OFFSET}},
    {0x12, "iffalse", {OP_OFFSET}},
    {0x13, "ifeq", {OP_OFFSET}},
    {0x14, "ifne", {OP_OFFSET}},
    {0x15, "iflt", {OP_OFFSET}},
    {0x16, "ifle", {OP_OFFSET}},
    {0x17, "ifgt", {OP_OFFSET}},
    {0x18, "ifge", {OP_OFFSET}},
    {0x19, "ifstricteq", {OP_OFFSET}},
    {0x1A, "ifstrictne", {OP_OFFSET}},
    {0x1B, "lookupswitch", {OP_LOOKUPSWITCH}},
    {0x1C, "pushwith", {}},
    {0x1D, "popscope", {}},
    {0x1E, "nextname", {}},
    {0x1F, "hasnext", {}},
    {0x20, "pushnull", {}},
    {0x21, "pushundefined", {}},
    {0x23, "nextvalue", {}},
    {0x24, "pushbyte", {OP_BYTE}},
    {0x25, "pushshort", {OP_U30}},
    {0x26, "pushtrue", {}},
    {0x27, "pushfalse", {}},
    {0x28, "pushnan", {}},
    {0x29, "pop", {}},
    {0x2A, "dup", {}},
    {0x2B, "swap", {}},
    {0x2C, "pushstring", {OP_STRING_POOL}},
    {0x2D, "pushint", {OP_INT_POOL}},
    {0x2E, "pushuint", {OP_UINT_POOL}},
    {0x2F, "pushdouble", {OP_DOUBLE_POOL}},
    {0x30, "pushscope", {}},
    {0x31, "pushnamespace", {OP_NAMESPACE}},
    {0x32, "hasnext2", {OP_REGISTER, OP_REGISTER}},
    {0x35, "li8", {}},
    {0x36, "li16", {}},
    {0x37, "li32", {}},
    {0x38, "lf32", {}},
    {0x39, "lf64", {}},
    {0x3A, "si8", {}},
    {0x3B, "si16", {}},
    {0x3C, "si32", {}},
    {0x3D, "sf32", {}},
    {0x3E, "sf64", {}},
    {0x40, "newfunction", {OP_METHOD}},
    {0x41, "call", {OP_ARG_COUNT}},
    {0x42, "construct", {OP_ARG_COUNT}},
    {0x43, "callmethod", {OP_U30, OP_ARG_COUNT}},
    {0x44, "callstatic", {OP_METHOD, OP_ARG_COUNT}},
    {0x45, "callsuper", {OP_MULTINAME, OP_ARG_COUNT}},
    {0x46, "callproperty", {OP_MULTINAME, OP_ARG_COUNT}},
    {0x47, "returnvoid", {}},
    {0x48, "returnvalue", {}},
    {0x49, "constructsuper", {OP_ARG_COUNT}},
    {0x4A, "constructprop", {OP_MULTINAME, OP_ARG_COUNT}},
    {0x4C, "callproplex", {OP_MULTINAME, OP_ARG_COUNT}},
    {0x4E, "callsupervoid", {OP_MULTINAME, OP_ARG_COUNT}},
    {0x4F, "callpropvoid", {OP_MULTINAME, OP_ARG_COUNT}},
    {0x50, "sxi1", {}},
    {0x51, "sxi8", {}},
    {0x52, "sxi16", {}},
    {0x53, "applytype", {OP_ARG_COUNT}},
    {0x55, "newobject", {OP_ARG_COUNT}},
    {0x56, "newarray", {OP_ARG_COUNT}},
    {0x57, "newactivation", {}},
    {0x58, "newclass", {OP_CLASS}},
    {0x59, "getdescendants", {OP_MULTINAME}},
    {0x5A, "newcatch", {OP_EXCEPTION}},
    {0x5D, "findpropstrict", {OP_MULTINAME}},
    {0x5E, "findproperty", {OP_MULTINAME}},
    {0x5F, "finddef", {OP_MULTINAME}},
    {0x60, "getlex", {OP_MULTINAME}},
    {0x61, "setproperty", {OP_MULTINAME}},
    {0x62, "getlocal", {OP_REGISTER}},
    {0x63, "setlocal", {OP_REGISTER}},
    {0x64, "getglobalscope", {}},
    {0x65, "getscopeobject", {OP_BYTE}},
    {0x66, "getproperty", {OP_MULTINAME}},
    {0x68, "initproperty", {OP_MULTINAME}},
    {0x6A, "deleteproperty", {OP_MULTINAME}},
    {0x6C, "getslot", {OP_SLOT}},
    {0x6D, "setslot", {OP_SLOT}},
    {0x6E, "getglobalslot", {OP_SLOT}},
    {0x6F, "setglobalslot", {OP_SLOT}},
    {0x70, "convert_s", {}},
    {0x71, "esc_xelem", {}},
    {0x72, "esc_xattr", {}},
    {0x73, "convert_i", {}},
    {0x74, "convert_u", {}},
    {0x75, "convert_d", {}},
    {0x76, "convert_b", {}},
    {0x77, "convert_o", {}},
    {0x78, "checkfilter", {}},
    {0x80, "coerce", {OP_MULTINAME}},
    {0x81, "coerce_b", {}},
    {0x82, "coerce_a", {}},
    {0x83, "coerce_i", {}},
    {0x84, "coerce_d", {}},
    {0x85, "coerce_s", {}},
    {0x86, "astype", {OP_MULTINAME}},
    {0x87, "astypelate", {}},
    {0x88, "coerce_u", {}},
    {0x89, "coerce_o", {}},
    {0x90, "negate", {}},
    {0x91, "increment", {}},
    {0x92, "inclocal", {OP_REGISTER}},
    {0x93, "decrement", {}},
    {0x94, "declocal", {OP_REGISTER}},
    {0x95, "typeof", {}},
    {0x96, "not", {}},
    {0x97, "bitnot", {}},
    {0xA0, "add", {}},
    {0xA1, "subtract", {}},
    {0xA2, "multiply", {}},
    {0xA3, "divide", {}},
    {0xA4, "modulo", {}},
    {0xA5, "lshift", {}},
    {0xA6, "rshift", {}},
    {0xA7, "urshift", {}},
    {0xA8, "bitand", {}},
    {0xA9, "bitor", {}},
    {0xAA, "bitxor", {}},
    {0xAB, "equals", {}},
    {0xAC, "strictequals", {}},
    {0xAD, "lessthan", {}},
    {0xAE, "lessequals", {}},
    {0xAF, "greaterthan", {}},
    {0xB0, "greaterequals", {}},
    {0xB1, "instanceof", {}},
    {0xB2, "istype", {OP_MULTINAME}},
    {0xB3, "istypelate", {}},
    {0xB4, "in", {}},
    {0xC0, "increment_i", {}},
    {0xC1, "decrement_i", {}},
    {0xC2, "inclocal_i", {OP_REGISTER}},
    {0xC3, "declocal_i", {OP_REGISTER}},
    {0xC4, "negate_i", {}},
    {0xC5, "add_i", {}},
    {0xC6, "subtract_i", {}},
    {0xC7, "multiply_i", {}},
    {0xD0, "getlocal_0", {}},
    {0xD1, "getlocal_1", {}},
    {0xD2, "getlocal_2", {}},
    {0xD3, "getlocal_3", {}},
    {0xD4, "setlocal_0", {}},
    {0xD5, "setlocal_1", {}},
    {0xD6, "setlocal_2", {}},
    {0xD7, "setlocal_3", {}},
    {0xEF, "debug", {OP_BYTE, OP_STRING_POOL, OP_BYTE, OP_U30}},
    {0xF0, "debugline", {OP_U30}},
    {0xF1, "debugfile", {OP_STRING_POOL}},
    {0xF2, "bkptline", {OP_U30}},
    {0xF3, "timestamp", {}},
};
// clang-format on

struct opcode_table {
    // One entry for each value a byte can take. Entries that no row fills keep the defaults of
    // opcode_info.
    opcode_info entries[256];
    // Fills the entries row by row. A code must appear in one row only: a second row would replace
    // the mnemonic but append its operands to those of the first, because operand_count goes on
    // from where it stood.
    opcode_table() {
        for (const opcode_row& row : kOpcodeRows) {
            opcode_info& e = entries[row.code];
            e.mnemonic = row.mnemonic;
            // operand_count serves as the write index and ends as the total. For callproperty it
            // goes 0, 1, 2, with OP_MULTINAME in operands[0] and OP_ARG_COUNT in operands[1]. A
            // row must not list more than kMaxOperands kinds, the size of the array written here.
            for (operand_kind k : row.operands) e.operands[e.operand_count++] = k;
        }
    }
};

// The first call builds the table, and C++ runs the initialiser of a local static once even when
// several threads arrive together. The table then lives to the end of the program, so references
// into it stay valid.
const opcode_table& opcodes() {
    static const opcode_table table;
    return table;
}

}  // namespace

// The index needs no check, since a uint8_t cannot pass the 256 entries.
const opcode_info& get_opcode(uint8_t opcode) {
    return opcodes().entries[opcode];
}

// Scans the entries and compares text, so the match is exact and case-sensitive: "getlex" gives
// 0x60, "GetLex" gives -1.
int find_opcode(const std::string& mnemonic) {
    for (int i = 0; i < 256; ++i) {
        const char* m = opcodes().entries[i].mnemonic;
        // The pointer is tested first because comparing a std::string with a null pointer is
        // undefined.
        if (m && mnemonic == m) return i;
    }
    return -1;
}

// Decodes one integer and moves p past it. On failure out keeps its old value, but p has already
// moved over the bytes that were read. The bytes AC 02 give 300: 0x2C is 44, and 2 shifted left by
// 7 adds 256.
bool read_u30(const uint8_t*& p, const uint8_t* end, uint32_t& out) {
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        // Tested before each byte, so a number cut off by the end of the data is refused.
        if (p >= end) return false;
        const uint8_t b = *p++;
        // Group i lands at bit 7 * i. The fifth group starts at bit 28, so only its low four bits
        // fit the result and the others are shifted out.
        value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            out = value;
            return true;
        }
    }
    return false;  // a fifth byte with its top bit set
}

}  // namespace gameswf::abc
