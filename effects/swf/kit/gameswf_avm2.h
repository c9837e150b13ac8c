#pragma once
// The part of ActionScript 3 the kit runs: the instance initialiser of the class SymbolClass binds
// to a placed character (with `this` the instance), and the frame scripts that initialiser
// registers through addFrameScript. The subset has locals, scopes, the stack, pushes, coercions,
// property access on `this`, the timeline calls (addFrameScript, stop, play, gotoAndStop,
// gotoAndPlay, nextFrame, prevFrame), branches and returns: it reaches nothing but the display
// objects of its own movie. Any other instruction, an unknown name, a malformed body or a limit
// stops the method; what it did before stays. A top-level run (see kMaxInstructions) writes one
// kit-log line however many of its methods stopped. Main thread only.

#include <cstdint>
#include <map>
#include <string>

namespace gameswf {

class character;
class sprite_instance;

namespace avm2 {

/// At most this many instructions per top-level run: a constructor, or the script of a frame the
/// clip entered by playing or by the game's goto, together with its calls and every script the
/// gotos of that code enter. A run past it stops, and the instance runs no script any more.
constexpr int kMaxInstructions = 10000;
/// Nested method calls and script runs.
constexpr int kMaxCallDepth = 16;

/// A method of a code file of the movie's block.
struct function_ref {
    int file = -1;
    uint32_t method = 0;
};

/// A value of the subset. Objects are always the instance the code runs on (the subset reaches no
/// other), so an object value holds no pointer. A string is a string of the movie's constant pool
/// (held by reference, so no run copies the pool's strings) or a short one made by a conversion.
struct value {
    enum kind_t : uint8_t { UNDEFINED, NULL_VALUE, BOOLEAN, NUMBER, STRING, OBJECT, FUNCTION };
    kind_t kind = UNDEFINED;
    double number = 0;  // BOOLEAN: 0 or 1
    const std::string* pooled = nullptr;
    std::string owned;
    function_ref function;
    const std::string& string() const { return pooled ? *pooled : owned; }
};

/// What code gave one instance: its class, its properties and its frame scripts.
struct script_state {
    bool constructed = false;
    bool halted = false;  // a run passed the instruction bound: no script of the instance runs
    int class_file = -1;
    int class_instance = -1;
    std::map<std::string, value> properties;
    std::map<int, function_ref> frame_scripts;  // frame (from 0) -> script
};

/// Runs the script registered for the clip's current frame, if any.
void run_frame_script(sprite_instance* clip);

}  // namespace avm2
}  // namespace gameswf
