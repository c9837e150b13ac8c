// Reading the content constructor's calls back from the kit's instruction record.

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "modules/service/minigames/MiniGameController.h"

namespace {

using gameswf::abc::operand_kind;

/// Whether the element has the type the operand kind records; kinds that record nothing take no
/// element at all.
bool takes(operand_kind kind, const AbcOperand& element, bool& recordsSomething) {
    recordsSomething = true;
    switch (kind) {
        case gameswf::abc::OP_MULTINAME:
            // A name may be recorded as its text or as a bare number, so both types are accepted.
            return boost::get<std::string>(&element) || boost::get<int>(&element);
        case gameswf::abc::OP_BYTE:
        case gameswf::abc::OP_U30:
        case gameswf::abc::OP_ARG_COUNT:
        case gameswf::abc::OP_CLASS:
        case gameswf::abc::OP_INT_POOL:
            return boost::get<int>(&element) != nullptr;
        case gameswf::abc::OP_UINT_POOL:
            return boost::get<unsigned int>(&element) != nullptr;
        case gameswf::abc::OP_DOUBLE_POOL:
            return boost::get<double>(&element) != nullptr;
        case gameswf::abc::OP_STRING_POOL:
            return boost::get<std::string>(&element) != nullptr;
        case gameswf::abc::OP_METHOD:
            return boost::get<bool>(&element) != nullptr;
        default:
            // Also covers kinds not listed above: the caller then leaves the element for the next
            // operand or instruction.
            recordsSomething = false;
            return false;
    }
}

/// The opcode of a mnemonic; -1 when the kit's table has none.
int opcodeOf(const std::string& mnemonic) {
    // Built once, on first use. emplace keeps the first entry, so if two opcodes share a mnemonic
    // the lower number is used.
    static const std::unordered_map<std::string, int> index = [] {
        std::unordered_map<std::string, int> out;
        for (int i = 0; i < 256; ++i)
            if (const char* m = gameswf::abc::get_opcode(static_cast<uint8_t>(i)).mnemonic) out.emplace(m, i);
        return out;
    }();
    const auto it = index.find(mnemonic);
    return it == index.end() ? -1 : it->second;
}

// In AVM2 code "getlocal_0" usually loads "this"; followed by a read of the property "game" it
// marks the start of one recorded call.
bool isMarkerStart(const MiniGameCode& code, std::size_t i) {
    return code[i].name == "getlocal_0";
}

// Requires the operand to have been recorded: a "getproperty" whose name is missing does not count
// as a marker.
bool isGameProperty(const MiniGameInstruction& ins) {
    if (ins.name != "getproperty" || ins.operands.size() != 1) return false;
    const std::string* s = boost::get<std::string>(&ins.operands[0]);
    return s && *s == "game";
}

// Null unless the instruction has exactly one operand and it is an int, so callers can test and
// read in one step.
const int* intOperand(const MiniGameInstruction& ins) {
    return ins.operands.size() == 1 ? boost::get<int>(&ins.operands[0]) : nullptr;
}

/// The end of a segment that the list closes: a marker cut off by the end of the list
/// ("getlocal_0", or "getlocal_0" and a "getproperty" without its name) is not part of the call.
std::ptrdiff_t trimCutMarker(const MiniGameCode& code, std::ptrdiff_t first, std::ptrdiff_t last) {
    // The result may be first - 1, an empty segment, which readCall accepts.
    if (last >= first && code[static_cast<std::size_t>(last)].name == "getlocal_0") return last - 1;
    if (last - 1 >= first && code[static_cast<std::size_t>(last)].name == "getproperty" &&
        code[static_cast<std::size_t>(last)].operands.empty() &&
        code[static_cast<std::size_t>(last - 1)].name == "getlocal_0")
        return last - 2;
    return last;
}

}  // namespace

// The flag separates a recorded empty string from an element that is no string at all.
std::pair<std::string, bool> getOperandString(const AbcOperand& operand) {
    if (const std::string* s = boost::get<std::string>(&operand)) return {*s, true};
    return {std::string(), false};
}

// Operands are bound to their opcode here so that data is not mistaken for code: the text
// "getlocal_0" pushed by a "pushstring" becomes its operand and cannot start a marker later. Each
// pass takes at least one element, so the loop ends.
MiniGameCode splitInstructions(const AbcOperandList& list) {
    MiniGameCode code;
    auto it = list.begin();
    while (it != list.end()) {
        MiniGameInstruction ins;
        const std::string* name = boost::get<std::string>(&*it);
        const int opcode = name ? opcodeOf(*name) : -1;
        if (!name) {
            ins.operands.push_back(*it);  // not an instruction: stands alone
            ++it;
        } else {
            ins.name = *name;
            ++it;
            // Text that is no known mnemonic becomes an instruction without operands, and the next
            // element starts afresh.
            if (opcode >= 0) {
                const gameswf::abc::opcode_info& op = gameswf::abc::get_opcode(static_cast<uint8_t>(opcode));
                for (int k = 0; k < op.operand_count && it != list.end(); ++k) {
                    bool records = false;
                    // A mismatch skips this operand but keeps the element, so one missing operand
                    // does not swallow the start of the next instruction.
                    if (takes(op.operands[k], *it, records)) {
                        ins.operands.push_back(*it);
                        ++it;
                    }
                }
            }
        }
        code.push_back(std::move(ins));
    }
    return code;
}

void MiniGameController::readCalls() {
    if (!m_movie || !m_movie->getMovie()) return;
    const gameswf::abc_def* abc = m_movie->getMovie()->get_abc();
    if (!abc) return;
    // Calls are appended to m_calls; existing entries stay.
    readCalls(abc->m_recorded_code, m_calls);
}

void MiniGameController::readCalls(const AbcOperandList& recorded, std::list<MiniGameCall>& calls) {
    const AbcOperandList copy = recorded;
    const MiniGameCode code = splitInstructions(copy);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(code.size());
    if (n == 0) return;
    bool open = false;
    bool markerSeen = false;
    std::ptrdiff_t segmentStart = 0;
    std::ptrdiff_t i = 0;
    while (i < n) {
        if (!isMarkerStart(code, static_cast<std::size_t>(i))) {
            ++i;
            continue;
        }
        // A lone "getlocal_0" at the end cannot be a marker; trimCutMarker takes it off the last
        // segment.
        if (i + 1 >= n) break;
        if (!isGameProperty(code[static_cast<std::size_t>(i + 1)])) {
            i += 2;  // the instruction after a "getlocal_0" never starts a marker
            continue;
        }
        markerSeen = true;
        // A marker closes the call before it. With markers at instructions 0-1 and 4-5, the first
        // call is read from 2 to 3 and the next segment starts at 6. Two adjacent markers give an
        // empty segment and so a default call.
        if (open) calls.push_back(readCall(code, segmentStart, i - 1));
        open = true;
        segmentStart = i + 2;
        i += 2;
    }
    // The last call has no marker after it and is closed by the end of the list. Without a single
    // marker, the whole list is read as one call.
    if (open || !markerSeen) {
        const std::ptrdiff_t first = open ? segmentStart : 0;
        calls.push_back(readCall(code, first, trimCutMarker(code, first, n - 1)));
    }
}

// Takes the count and name from the segment's last instruction, then reads the arguments backwards
// from there. An empty segment gives a call with no name and no arguments.
MiniGameCall MiniGameController::readCall(const MiniGameCode& code, std::ptrdiff_t first, std::ptrdiff_t last) {
    MiniGameCall call;
    if (last < first) return call;
    const MiniGameInstruction& end = code[static_cast<std::size_t>(last)];
    const std::size_t k = end.operands.size();
    if (k >= 1) {
        // Only the low 16 bits count, read as signed: 65538 becomes 2, while 40000 becomes -25536
        // and so yields no arguments.
        if (const int* count = boost::get<int>(&end.operands[k - 1]))
            call.argCount = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*count) & 0xFFFF));
    }
    if (k >= 2) call.name = getOperandString(end.operands[k - 2]).first;
    MiniGameReadPosition position;
    position.code = &code;
    position.first = first;
    // "callpropvoid" is the call itself, not an argument, so reading starts before it.
    position.index = end.name == "callpropvoid" ? last - 1 : last;
    if (call.argCount > 0) {
        // Each argument takes at least one instruction of the segment: a recorded count beyond
        // them gets no slots for the arguments that cannot be there (they would stay defaults).
        const std::ptrdiff_t available = std::max<std::ptrdiff_t>(0, position.index - position.first + 1);
        const std::ptrdiff_t slots = std::min<std::ptrdiff_t>(call.argCount, available);
        call.args.resize(static_cast<std::size_t>(slots));
        // Arguments are pushed first to last, so reading backwards meets the last one first: for
        // (1, 2) the 2 is read first and goes to args[1].
        for (std::ptrdiff_t a = slots - 1; a >= 0; --a) {
            MiniGameValue value;
            // An argument that cannot be read stays a default value in its slot, so the others
            // keep their positions.
            if (readValue(position, value, 1)) call.args[static_cast<std::size_t>(a)] = std::move(value);
        }
    }
    return call;
}

// Reads the value that ends at the current position and leaves the position before it. A false
// result leaves target alone, but the position may already have moved.
bool MiniGameController::readValue(MiniGameReadPosition& position, MiniGameValue& target, int depth) {
    // Both checks come before the position moves, so reading stops at the segment's start and
    // recursion is bounded.
    if (position.exhausted() || depth > kMiniGameMaxLiteralDepth) return false;
    const MiniGameInstruction& ins = position.current();
    const std::string& op = ins.name;
    --position.index;  // an instruction is read, or stepped over, as one unit
    if (const int* n = intOperand(ins)) {
        if (op == "pushint") {
            target = MiniGameValue::integer(*n);
            return true;
        }
        if (op == "pushbyte") {  // a signed byte, as the AVM2 runs it
            // Keeps the low 8 bits as a signed number: 255 becomes -1 and 200 becomes -56.
            target = MiniGameValue::integer(static_cast<int8_t>(static_cast<uint32_t>(*n) & 0xFF));
            return true;
        }
        if (op == "pushshort") {  // a signed 16-bit number
            target = MiniGameValue::integer(static_cast<int16_t>(static_cast<uint32_t>(*n) & 0xFFFF));
            return true;
        }
        if (op == "newarray") {
            MiniGameValueList list;
            // The items were pushed before "newarray", so they are the next things met going
            // backwards. If one fails, the partly read list is discarded and the whole literal
            // fails.
            if (!readArrayItems(position, *n, list, depth + 1)) return false;
            target = MiniGameValue::list(std::move(list));
            return true;
        }
        if (op == "newobject") {
            MiniGameValueMap map;
            if (!readObjectPairs(position, *n, map, depth + 1)) return false;
            target = MiniGameValue::map(std::move(map));
            return true;
        }
        return false;
    }
    if (ins.operands.empty()) {
        if (op == "pushnull") {
            // Only the kind is set; callers pass a freshly made value.
            target.kind = MiniGameValueKind::Null;
            return true;
        }
        if (op == "pushtrue" || op == "pushfalse") {
            target = MiniGameValue::boolean(op == "pushtrue");
            return true;
        }
        return false;
    }
    if (op == "pushstring" && ins.operands.size() == 1) {
        if (const std::string* s = boost::get<std::string>(&ins.operands[0])) {
            target = MiniGameValue::string(*s);
            return true;
        }
    }
    return false;
}

bool MiniGameController::readArrayItems(MiniGameReadPosition& position, int count, MiniGameValueList& target,
                                        int depth) {
    target.clear();
    // A count of 0 or less is reported as not read, so an empty array literal leaves its argument
    // a default value.
    if (count <= 0) return false;
    // Read last to first; every element takes at least one instruction, so a huge recorded count
    // ends at the start of the segment instead of allocating for it.
    MiniGameValueList reversed;
    for (int i = count - 1; i >= 0; --i) {
        MiniGameValue value;
        if (!readValue(position, value, depth)) {
            // Restores source order for the items read so far before reporting the failure.
            std::reverse(reversed.begin(), reversed.end());
            target = std::move(reversed);
            return false;
        }
        reversed.push_back(std::move(value));
    }
    std::reverse(reversed.begin(), reversed.end());
    target = std::move(reversed);
    return true;
}

bool MiniGameController::readObjectPairs(MiniGameReadPosition& position, int count, MiniGameValueMap& target,
                                         int depth) {
    if (count <= 0) return false;
    for (int k = 0; k < count; ++k) {
        MiniGameValue value;
        // A pair is pushed as key then value, so going backwards the value comes first. Swapping
        // the two reads would exchange keys and values.
        if (!readValue(position, value, depth)) return false;
        MiniGameValue key;
        if (!readValue(position, key, depth)) return false;
        const std::string* name = key.kind == MiniGameValueKind::String ? key.asString() : nullptr;
        // Counts as success, unlike a read that fails: the remaining pairs are not read, and the
        // position is already past this key and its value.
        if (!name) return true;  // the pairs read so far form the object
        target[*name] = std::move(value);  // reading backwards: the first pair in the source wins
    }
    return true;
}
