#pragma once
// The calls of a mini-game's content constructor as read back from the instructions the SWF kit
// recorded while loading the movie: each call's method name, its argument count and its literal
// arguments. The recorded list is only ever copied.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "effects/swf/kit/gameswf_abc.h"
#include "modules/service/minigames/MiniGameValue.h"

/// One recorded element: bool, string, int, unsigned int or double.
using AbcOperand = gameswf::recorded_value;
using AbcOperandList = std::list<AbcOperand>;

struct MiniGameCall {
    std::string name;      // empty when the recorded name is missing
    int16_t argCount = 0;  // as recorded (truncated to 16 bits); 0 when missing
    MiniGameValueList args;
};

/// One whole recorded instruction: the opcode name and the elements its operands recorded. An
/// element that cannot start an instruction (not an opcode name) stands alone, as an instruction
/// nothing recognises.
struct MiniGameInstruction {
    std::string name;
    std::vector<AbcOperand> operands;
};
using MiniGameCode = std::vector<MiniGameInstruction>;

/// Reading backwards through one segment of instructions: `index` is the next instruction to read;
/// reading never passes `first`.
struct MiniGameReadPosition {
    const MiniGameCode* code = nullptr;
    std::ptrdiff_t first = 0;
    std::ptrdiff_t index = -1;
    bool exhausted() const { return index < first; }
    const MiniGameInstruction& current() const { return (*code)[static_cast<std::size_t>(index)]; }
};

/// Literals nested deeper than this (arrays and objects inside each other) are not read.
constexpr int kMiniGameMaxLiteralDepth = 64;

/// The element's string and true; an empty string and false when it holds none.
std::pair<std::string, bool> getOperandString(const AbcOperand& operand);
/// Splits a recorded list into whole instructions by the kit's opcode table: each operand takes
/// the next element only when that element has the type its kind records.
MiniGameCode splitInstructions(const AbcOperandList& list);
