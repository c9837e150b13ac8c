#pragma once
// ActionScript 3 byte code of a movie (DoABC tags 72 and 82, the published AVM2 format): the
// constant pools, method signatures, classes, scripts and method bodies of each code block, the
// AVM2 opcode table, and the record of mini-game instructions walked out of every method body
// during the parse. A movie has at most one abc_def; a second DoABC tag adds a file to it.
// Written on the loader thread before the movie's loaded mark is set, read-only afterwards.

#include <boost/variant.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf_types.h"

namespace gameswf {

/// One recorded item: bool (0), string (1), int (2), unsigned int (3), double (4).
using recorded_value = boost::variant<bool, std::string, int, unsigned int, double>;

namespace abc {

/// Operand kinds of the opcode table.
enum operand_kind : uint8_t {
    OP_MULTINAME,
    OP_NAMESPACE,
    OP_BYTE,
    OP_U30,
    OP_INT_POOL,
    OP_UINT_POOL,
    OP_DOUBLE_POOL,
    OP_STRING_POOL,
    OP_ARG_COUNT,
    OP_CLASS,
    OP_METHOD,
    OP_EXCEPTION,
    OP_REGISTER,
    OP_SLOT,
    OP_OFFSET,  // signed 24-bit branch offset
    OP_LOOKUPSWITCH,
};

constexpr int kMaxOperands = 4;

struct opcode_info {
    const char* mnemonic = nullptr;  // null: no such instruction
    uint8_t operand_count = 0;
    operand_kind operands[kMaxOperands] = {};
};

/// The entry of an opcode byte; its mnemonic is null for bytes that are no instruction.
const opcode_info& get_opcode(uint8_t opcode);
/// The opcode byte of a mnemonic; -1 when there is none.
int find_opcode(const std::string& mnemonic);

/// An unsigned variable-length integer: 7 bits a byte, low group first, at most 5 bytes. False
/// when the bytes end first or a fifth byte announces a sixth.
bool read_u30(const uint8_t*& p, const uint8_t* end, uint32_t& out);

/// Multiname kinds.
enum multiname_kind : uint8_t {
    MN_QNAME = 0x07,
    MN_QNAME_A = 0x0D,
    MN_RTQNAME = 0x0F,
    MN_RTQNAME_A = 0x10,
    MN_RTQNAME_L = 0x11,
    MN_RTQNAME_LA = 0x12,
    MN_MULTINAME = 0x09,
    MN_MULTINAME_A = 0x0E,
    MN_MULTINAME_L = 0x1B,
    MN_MULTINAME_LA = 0x1C,
    MN_TYPENAME = 0x1D,
};

struct namespace_info {
    uint8_t kind = 0;
    uint32_t name = 0;  // string index
};

struct multiname_info {
    uint8_t kind = 0;   // 0 for the implicit entry 0 ("any name")
    uint32_t ns = 0;    // namespace index (QName kinds)
    uint32_t name = 0;  // string index (0: none)
    uint32_t ns_set = 0;
    uint32_t type_name = 0;                       // TypeName: the generic type's multiname
    uint32_t params_first = 0, params_count = 0;  // TypeName: its parameters in type_params
};

struct method_info {
    uint32_t param_count = 0;
    uint32_t name = 0;
    uint8_t flags = 0;
    int body = -1;  // index into the file's bodies; -1 without one
};

enum trait_kind : uint8_t {
    TRAIT_SLOT = 0,
    TRAIT_METHOD = 1,
    TRAIT_GETTER = 2,
    TRAIT_SETTER = 3,
    TRAIT_CLASS = 4,
    TRAIT_FUNCTION = 5,
    TRAIT_CONST = 6,
};

struct trait_info {
    uint32_t name = 0;  // multiname index
    uint8_t kind = 0;   // trait_kind
    uint32_t slot_or_disp = 0;
    uint32_t index = 0;  // method, class or type name by kind
};

struct instance_info {
    uint32_t name = 0;        // multiname index
    uint32_t super_name = 0;  // multiname index; 0: none
    uint8_t flags = 0;
    uint32_t iinit = 0;  // method index
    std::vector<trait_info> traits;
};

struct class_info {
    uint32_t cinit = 0;
    std::vector<trait_info> traits;
};

struct exception_info {
    uint32_t from = 0, to = 0, target = 0;
};

struct method_body {
    uint32_t method = 0;
    uint32_t max_stack = 0;
    uint32_t local_count = 0;
    uint32_t init_scope_depth = 0;
    uint32_t max_scope_depth = 0;
    std::vector<uint8_t> code;
    std::vector<exception_info> exceptions;
    std::vector<trait_info> traits;
};

/// One code block (one DoABC tag) as read. Pools keep their implicit entry 0.
struct abc_file {
    uint16_t minor_version = 0;
    uint16_t major_version = 0;
    std::vector<int32_t> ints{0};
    std::vector<uint32_t> uints{0};
    std::vector<double> doubles;
    std::vector<std::string> strings{std::string()};
    std::vector<namespace_info> namespaces{namespace_info()};
    std::vector<std::vector<uint32_t>> ns_sets{std::vector<uint32_t>()};
    std::vector<multiname_info> multinames{multiname_info()};
    std::vector<uint32_t> type_params;  // multiname indices of every TypeName's parameters
    std::vector<method_info> methods;
    std::size_t metadata_count = 0;
    std::vector<instance_info> instances;
    std::vector<class_info> classes;
    std::vector<uint32_t> scripts;  // init method of each script
    std::vector<method_body> bodies;

    abc_file();
    /// The name of a QName or Multiname entry; empty for other kinds and bad indices.
    const std::string& name_of(uint32_t multiname) const;
    /// "package.Name" of a QName (the name alone in the unnamed package); empty otherwise.
    std::string qualified_name_of(uint32_t multiname) const;
    /// Whether the entry has a name known before run time (QName, QNameA, Multiname, MultinameA).
    bool has_static_name(uint32_t multiname) const;
};

}  // namespace abc

/// The ActionScript 3 block of a movie: its code files in tag order and the mini-game record.
class abc_def {
public:
    abc_def();
    ~abc_def();
    abc_def(const abc_def&) = delete;
    abc_def& operator=(const abc_def&) = delete;

    /// Code files in the order of their tags.
    std::vector<std::unique_ptr<abc::abc_file>> m_files;

    /// Mini-game capture (see record_method_code).
    bool m_recording;
    uint16_t m_mini_game_unit;
    std::list<recorded_value> m_recorded_code;

    /// The file and instance of a class by its qualified name ("package.Name"); false when no file
    /// defines it.
    bool find_class(const std::string& name, int& file, int& instance) const;
};

/// Reads one code block (the bytes after a DoABC tag's flags and name) into the block: its pools
/// and tables, then every method body, walked by record_method_code as it is read. Throws
/// parse_error when the bytes are malformed; the block may then hold part of the file.
void read_abc_file(const uint8_t* data, std::size_t size, abc_def& block);

/// Walks the instructions of one method body and appends the recorded stretch to the block's
/// record: the instructions after an "initproperty" of "game" up to the next "returnvoid", and the
/// mark set by a "getlex" of "MiniGameUnit_v1". Unknown opcodes are skipped a byte at a time; the
/// walk ends at the end of the code, also inside an operand.
void record_method_code(const uint8_t* code, std::size_t length, const abc::abc_file& file, abc_def& block);

/// Reads the operands of one instruction at `bytes` (the opcode byte first) and records them when
/// the block is recording. Returns the instruction's length, or 0 when its operands pass `end`.
std::size_t record_operands(const abc::opcode_info& op, const abc::abc_file& file, abc_def& block,
                            const uint8_t* bytes, const uint8_t* end);

}  // namespace gameswf
