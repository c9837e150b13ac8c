// The ActionScript 3 subset the kit runs: class constructors of placed characters and the frame
// scripts they register.

#include "effects/swf/kit/gameswf_avm2.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_character.h"

namespace gameswf {

namespace avm2 {

namespace {

using abc::abc_file;

// Bounds on what one method call may hold. The local count comes from the file and is tested
// before the registers are allocated; the stack and scope bounds are tested at each push. The
// body's own max_stack and max_scope_depth are not consulted.
constexpr std::size_t kMaxLocals = 256;
constexpr std::size_t kMaxStack = 1024;
constexpr std::size_t kMaxScopes = 64;

/// Script runs in progress on this thread (constructors, frame scripts and their calls).
thread_local int t_call_depth = 0;

/// One top-level run: a constructor, or the script of a frame the clip entered by playing or by
/// the game's goto, with every script the gotos of its code enter. The machines of the run share
/// its instruction budget (scripts that send each other back and forth cannot multiply it) and
/// its one log line, written when the run ends.
struct run_state {
    int executed = 0;
    // Set by stop_scripts. A machine of the run reads it before each instruction, which is how an
    // outer script learns that a nested one used up the budget.
    bool exhausted = false;
    std::string message;  // the first reason a machine of the run stopped
};
thread_local run_state* t_run = nullptr;

/// Opens a run unless one is in progress on this thread; the run's line is logged when it ends.
class run_scope {
public:
    // Only the outermost scope installs its own state. A scope opened while a script runs leaves
    // t_run alone, so machines built under it count their instructions into the outer run.
    run_scope() : m_outer(t_run) {
        if (!m_outer) t_run = &m_own;
    }
    ~run_scope() {
        if (m_outer) return;
        t_run = nullptr;
        if (!m_own.message.empty()) log_error("%s", m_own.message.c_str());
    }
    run_scope(const run_scope&) = delete;
    run_scope& operator=(const run_scope&) = delete;

private:
    run_state* m_outer;
    run_state m_own;
};

// Counts one call for the life of the object, so every return path of machine::call gives the
// level back.
struct depth_scope {
    depth_scope() { ++t_call_depth; }
    ~depth_scope() { --t_call_depth; }
    depth_scope(const depth_scope&) = delete;
    depth_scope& operator=(const depth_scope&) = delete;
};

/// Base classes of the player whose initialisers do nothing the subset can see.
bool is_builtin_base(const std::string& name) {
    // Qualified names, matched exactly. construct_super looks here only after the block's own
    // classes, and a base found in neither place stops the script.
    static const char* const kNames[] = {
        "Object",
        "flash.display.MovieClip",
        "flash.display.Sprite",
        "flash.display.SimpleButton",
        "flash.display.Shape",
        "flash.display.MorphShape",
        "flash.display.Bitmap",
        "flash.display.DisplayObject",
        "flash.display.DisplayObjectContainer",
        "flash.display.InteractiveObject",
        "flash.text.TextField",
        "flash.text.StaticText",
        "flash.events.EventDispatcher",
    };
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

value undefined_value() {
    return value();
}
value make_bool(bool b) {
    value v;
    v.kind = value::BOOLEAN;
    v.number = b ? 1 : 0;
    return v;
}
value make_number(double d) {
    value v;
    v.kind = value::NUMBER;
    v.number = d;
    return v;
}
/// A string of a constant pool, held by reference.
value pooled_string(const std::string& s) {
    // Only the address is kept, so the string must outlive the value. Such a value can stay in an
    // instance's properties after the run, which works because the pools no longer change once the
    // movie is loaded; it must not outlive the block.
    value v;
    v.kind = value::STRING;
    v.pooled = &s;
    return v;
}
/// A string made by a conversion (a few characters at most).
value owned_string(std::string s) {
    value v;
    v.kind = value::STRING;
    v.owned = std::move(s);
    return v;
}

// A string is true whenever it has characters, so "0" and "false" both count as true. Of the
// numbers, zero and NaN are false.
bool to_bool(const value& v) {
    switch (v.kind) {
        case value::UNDEFINED:
        case value::NULL_VALUE:
            return false;
        case value::BOOLEAN:
            return v.number != 0;
        case value::NUMBER:
            return v.number != 0 && !std::isnan(v.number);
        case value::STRING:
            return !v.string().empty();
        case value::OBJECT:
        case value::FUNCTION:
            return true;
    }
    return false;
}

// Undefined, objects and functions become NaN; null and the empty string become 0. A string must
// be numeric to its end: "12" gives 12, while "12px" leaves strtod at the p and gives NaN.
double to_number(const value& v) {
    switch (v.kind) {
        case value::UNDEFINED:
            return std::nan("");
        case value::NULL_VALUE:
            return 0;
        case value::BOOLEAN:
        case value::NUMBER:
            return v.number;
        case value::STRING: {
            const std::string& str = v.string();
            if (str.empty()) return 0;
            char* end = nullptr;
            const double d = std::strtod(str.c_str(), &end);
            return end && *end == '\0' ? d : std::nan("");
        }
        default:
            return std::nan("");
    }
}

/// ECMAScript ToInt32.
int32_t to_int(const value& v) {
    const double d = to_number(v);
    if (std::isnan(d) || std::isinf(d)) return 0;
    // Drops the fraction, then reduces modulo 2^32; the last cast reads the 32 bits as signed.
    // 4294967298 leaves 2, and 4294967295 comes out as -1.
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    // fmod keeps the sign of its first argument, and converting a negative double to an unsigned
    // type is undefined. A negative remainder is therefore lifted first: -1 becomes 4294967295 and
    // ends as -1 again.
    const double u = m < 0 ? m + 4294967296.0 : m;
    return static_cast<int32_t>(static_cast<uint32_t>(u));
}

std::string to_string(const value& v) {
    switch (v.kind) {
        case value::UNDEFINED:
            return "undefined";
        case value::NULL_VALUE:
            return "null";
        case value::BOOLEAN:
            return v.number != 0 ? "true" : "false";
        case value::NUMBER: {
            if (std::isnan(v.number)) return "NaN";
            // Whole numbers below 1e15 print as plain digits, at most 15 and a sign, which fit the
            // buffer. Fractions get 15 significant digits, so 0.1 prints as 0.1 without its binary
            // tail.
            if (v.number == std::trunc(v.number) && std::fabs(v.number) < 1e15) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.0f", v.number);
                return buf;
            }
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", v.number);
            return buf;
        }
        case value::STRING:
            return v.string();
        case value::OBJECT:
            return "[object MovieClip]";
        case value::FUNCTION:
            return "function Function() {}";
    }
    return std::string();
}

/// One run of code on one instance: a constructor or a frame script with the calls it makes.
class machine {
public:
    /// A machine of the run in progress (opened by the caller with a run_scope).
    machine(abc_def& block, character* self) : m_block(block), m_self(self), m_run(*t_run) {}

    /// Runs a method with `this` the instance. False when it stopped (the reason is logged).
    bool call(const function_ref& fn, std::vector<value> args, value* result) {
        // The depth is counted per thread, not per machine, so scripts that enter each other
        // through gotos are bounded together with base initialisers calling one another.
        if (t_call_depth >= kMaxCallDepth) return fail("call depth limit");
        depth_scope depth;
        if (fn.file < 0 || static_cast<std::size_t>(fn.file) >= m_block.m_files.size())
            return fail("bad method");
        const abc_file& file = *m_block.m_files[static_cast<std::size_t>(fn.file)];
        if (fn.method >= file.methods.size()) return fail("bad method");
        const int body_index = file.methods[fn.method].body;
        if (body_index < 0) return fail("method without a body");
        const abc::method_body& body = file.bodies[static_cast<std::size_t>(body_index)];
        if (body.local_count > kMaxLocals) return fail("too many locals");
        frame f{fn.file, file, body, {}, {}, {}};
        // At least one register exists even when the body declares none, because register 0 is
        // written next to hold the instance.
        f.locals.assign(std::max<std::size_t>(body.local_count, 1), value());
        f.locals[0].kind = value::OBJECT;
        // Arguments go to the registers after `this`; registers without one stay undefined and
        // surplus arguments are dropped. With local_count 3 and four arguments, registers 1 and 2
        // are filled and the last two arguments are lost.
        for (std::size_t i = 0; i < args.size() && i + 1 < f.locals.size(); ++i)
            f.locals[i + 1] = std::move(args[i]);
        return execute(f, result);
    }

    /// Runs the instance initialiser of a class of the block (and those of its bases).
    bool construct(int file_index, int instance, std::vector<value> args) {
        // Both indices are used as given, so they must come from a successful find_class. Bases
        // are not run from here: the constructsuper instruction in the initialiser reaches them
        // through construct_super, one call level deeper for each.
        const abc_file& file = *m_block.m_files[static_cast<std::size_t>(file_index)];
        const abc::instance_info& inst = file.instances[static_cast<std::size_t>(instance)];
        return call(function_ref{file_index, inst.iinit}, std::move(args), nullptr);
    }

    /// Notes why this machine stops (the run logs its first reason); always false.
    bool fail(const std::string& why) {
        // A failure unwinds this machine only. A script that started it through a goto goes on,
        // unless the run is exhausted.
        if (!m_failed) {
            m_failed = true;
            if (m_run.message.empty())
                m_run.message = "gameswf: ActionScript stopped in " + class_name() + ": " + why + "\n";
        }
        return false;
    }

private:
    // State of one method call. file and body refer into the block and are not copied. Pool
    // indices in the code are resolved against this file, since each file has its own pools.
    struct frame {
        int file_index;
        const abc_file& file;
        const abc::method_body& body;
        std::vector<value> locals;
        std::vector<value> stack;
        std::vector<value> scopes;
    };

    std::string class_name() const {
        const script_state* s = m_self->get_script_state();
        if (!s || s->class_file < 0) return "a class";
        const abc_file& f = *m_block.m_files[static_cast<std::size_t>(s->class_file)];
        return f.qualified_name_of(f.instances[static_cast<std::size_t>(s->class_instance)].name);
    }

    // A false return means the reason is already noted, so callers just pass it up. pop and
    // pop_args follow the same rule.
    bool push(frame& f, value v) {
        if (f.stack.size() >= kMaxStack) return fail("stack limit");
        f.stack.push_back(std::move(v));
        return true;
    }
    bool pop(frame& f, value& out) {
        if (f.stack.empty()) return fail("stack underflow");
        out = std::move(f.stack.back());
        f.stack.pop_back();
        return true;
    }
    bool pop_args(frame& f, uint32_t count, std::vector<value>& args) {
        if (count > f.stack.size()) return fail("stack underflow");
        // The arguments keep the order in which they were pushed. With `this`, 1, f on the stack
        // and a count of 2, args becomes 1, f and the receiver is left on top for the caller's
        // next pop.
        args.assign(std::make_move_iterator(f.stack.end() - count), std::make_move_iterator(f.stack.end()));
        f.stack.resize(f.stack.size() - count);
        return true;
    }

    /// The compile-time name of a multiname operand; false (and logged) for runtime names.
    bool static_name(const frame& f, uint32_t index, std::string& name) {
        // A runtime name takes part of itself from the operand stack, which is not done here.
        // Callers ask for the name before they pop anything.
        if (!f.file.has_static_name(index)) return fail("runtime name");
        name = f.file.name_of(index);
        return true;
    }

    /// The class chain of `this`, most derived first: the method trait named `name`.
    bool find_method(const std::string& name, function_ref& out) const {
        const script_state* s = m_self->get_script_state();
        if (!s || s->class_file < 0) return false;
        int file_index = s->class_file, instance = s->class_instance;
        // The hop count bounds the walk, so a class chain that loops back on itself ends too.
        for (int hop = 0; hop < kMaxCallDepth; ++hop) {
            const abc_file& f = *m_block.m_files[static_cast<std::size_t>(file_index)];
            const abc::instance_info& inst = f.instances[static_cast<std::size_t>(instance)];
            for (const abc::trait_info& t : inst.traits) {
                if (t.kind == abc::TRAIT_METHOD && f.name_of(t.name) == name) {
                    out = function_ref{file_index, t.index};
                    return true;
                }
            }
            // Moves file_index and instance on to the base class, which may be in another file of
            // the block. The walk ends at a base the block does not define, such as a player
            // class.
            if (!m_block.find_class(f.qualified_name_of(inst.super_name), file_index, instance)) return false;
        }
        return false;
    }

    // Walks the same chain as find_method, but for variables and constants, to tell a declared
    // member without a value from an undeclared name.
    bool has_slot(const std::string& name) const {
        const script_state* s = m_self->get_script_state();
        if (!s || s->class_file < 0) return false;
        int file_index = s->class_file, instance = s->class_instance;
        for (int hop = 0; hop < kMaxCallDepth; ++hop) {
            const abc_file& f = *m_block.m_files[static_cast<std::size_t>(file_index)];
            const abc::instance_info& inst = f.instances[static_cast<std::size_t>(instance)];
            for (const abc::trait_info& t : inst.traits) {
                if ((t.kind == abc::TRAIT_SLOT || t.kind == abc::TRAIT_CONST) && f.name_of(t.name) == name)
                    return true;
            }
            if (!m_block.find_class(f.qualified_name_of(inst.super_name), file_index, instance)) return false;
        }
        return false;
    }

    // Looks in three places in order: values stored on the instance, method traits of its class
    // chain, declared slots. A stored value therefore hides a method of the same name. A slot not
    // yet written reads as undefined, since trait_info keeps no initial value; a name found
    // nowhere stops the script.
    bool get_property(const std::string& name, value& out) {
        script_state& s = m_self->script_state();
        const auto it = s.properties.find(name);
        if (it != s.properties.end()) {
            out = it->second;
            return true;
        }
        function_ref fn;
        if (find_method(name, fn)) {
            out = value();
            // This is how a constructor obtains the functions it hands to addFrameScript. The
            // value carries a file and a method index but no instance.
            out.kind = value::FUNCTION;
            out.function = fn;
            return true;
        }
        if (has_slot(name)) {
            out = value();
            return true;
        }
        return fail("unknown property " + name);
    }

    sprite_instance* clip() { return m_self->cast_to_sprite(); }

    /// A frame argument of gotoAndStop/gotoAndPlay: a frame number from 1 or a label.
    bool frame_of(const value& v, int& frame) {
        sprite_instance* c = clip();
        if (v.kind == value::STRING) {
            frame = c->get_sprite_def()->get_labeled_frame(v.string());
            if (frame < 0) return fail("unknown label " + v.string());
            return true;
        }
        // Script frames count from 1 and the clip's from 0: 1 becomes 0, while 0 becomes -1 and is
        // refused.
        frame = to_int(v) - 1;
        if (frame < 0 || frame >= c->get_frame_count()) return fail("frame out of range");
        return true;
    }

    // Calls are chosen by name alone and act on the machine's own clip; a name not handled here
    // stops the script. No result is produced, so execute supplies undefined where one is
    // expected.
    bool call_builtin(const std::string& name, const std::vector<value>& args) {
        sprite_instance* c = clip();
        if (!c) return fail("call of " + name + " on an instance that is no clip");
        const smart_ptr<sprite_instance> keep(c);
        if (name == "addFrameScript") {
            // Arguments come in pairs of frame and function, and an odd one at the end is ignored.
            // Frames count from 0 here, unlike in gotoAndStop, and match the index
            // run_frame_script looks up. A frame out of range is skipped without stopping the
            // script, and a value that is no function removes the frame's script.
            for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
                const int frame = to_int(args[i]);
                if (frame < 0 || frame >= c->get_frame_count()) continue;
                if (args[i + 1].kind == value::FUNCTION)
                    c->script_state().frame_scripts[frame] = args[i + 1].function;
                else
                    c->script_state().frame_scripts.erase(frame);
            }
            return true;
        }
        if (name == "stop") {
            c->set_play_state(sprite_instance::STOP);
            return true;
        }
        if (name == "play") {
            c->set_play_state(sprite_instance::PLAY);
            return true;
        }
        if (name == "gotoAndStop" || name == "gotoAndPlay") {
            if (args.empty()) return fail(name + " without a frame");
            int frame = 0;
            if (!frame_of(args[0], frame)) return false;
            if (name == "gotoAndStop")
                c->goto_frame(frame);
            else
                c->goto_and_play(frame);
            return true;
        }
        if (name == "nextFrame") {
            // Clamped to the last frame: in a clip of 10 frames at index 9 the target is min(10,
            // 9), which is 9. prevFrame clamps to 0 in the same way.
            c->goto_frame(std::min(c->get_current_frame() + 1, c->get_frame_count() - 1));
            return true;
        }
        if (name == "prevFrame") {
            c->goto_frame(std::max(c->get_current_frame() - 1, 0));
            return true;
        }
        return fail("unsupported call " + name);
    }

    /// The run passed its instruction bound: every machine of it stops, the instance runs no
    /// script any more, and the run's line says why.
    bool stop_scripts() {
        m_run.exhausted = true;
        // Only the instance whose machine passed the bound is halted, after which run_frame_script
        // returns at once for it. The instances of outer machines stop for this run only.
        m_self->script_state().halted = true;
        // Drops a reason that a nested machine may have left earlier in the run, so that fail
        // records the limit instead.
        m_run.message.clear();
        fail("instruction limit; its scripts run no more");
        return false;
    }

    bool construct_super(const frame& f, std::vector<value> args) {
        // The base of the class whose initialiser is running: found from the body's method.
        for (std::size_t i = 0; i < f.file.instances.size(); ++i) {
            const abc::instance_info& inst = f.file.instances[i];
            // The running initialiser may belong to a base of the instance's class. With C
            // extending B extending MovieClip, the search inside B's initialiser yields MovieClip;
            // starting from the instance's class would yield B again and never get past it.
            if (inst.iinit != f.body.method) continue;
            const std::string base = f.file.qualified_name_of(inst.super_name);
            int file_index = -1, instance = -1;
            if (m_block.find_class(base, file_index, instance))
                return construct(file_index, instance, std::move(args));
            // A player class has no code in the block, so its initialiser counts as done.
            if (is_builtin_base(base)) return true;
            return fail("unknown base class " + base);
        }
        return fail("constructsuper outside an instance initialiser");
    }

    // Interprets one method body until a return, the end of the code or a failure. Each round
    // decodes the operands into a, b and offset, moves pc to the following instruction and then
    // acts on the frame; a taken branch overwrites pc. The result is written only on success.
    // Numbers of all kinds are kept as doubles. An OBJECT value carries no identity: it stands for
    // m_self, so every property access and call goes to that instance.
    bool execute(frame& f, value* result) {
        const std::vector<uint8_t>& code = f.body.code;
        const uint8_t* base = code.data();
        const uint8_t* end = base + code.size();
        std::size_t pc = 0;
        while (pc < code.size()) {
            if (m_run.exhausted) return false;  // the run's bound was passed deeper down
            if (++m_run.executed > kMaxInstructions) return stop_scripts();
            const uint8_t opcode = code[pc];
            const abc::opcode_info& op = abc::get_opcode(opcode);
            // Without a table entry the instruction's length is unknown, so the next one could not
            // be found.
            if (!op.mnemonic) return fail("unknown opcode");
            const uint8_t* p = base + pc + 1;
            uint32_t a = 0, b = 0;
            int32_t offset = 0;
            // Operands of the instructions the subset runs (lookupswitch is not among them).
            if (op.operand_count > 0) switch (op.operands[0]) {
                    case abc::OP_OFFSET: {
                        if (end - p < 3) return fail("code ends inside an operand");
                        uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                     (static_cast<uint32_t>(p[2]) << 16);
                        // Bit 23 is the sign of the offset, and filling the top byte extends it:
                        // the bytes FC FF FF read as 0xFFFFFC and become -4.
                        if (v & 0x800000) v |= 0xFF000000u;
                        offset = static_cast<int32_t>(v);
                        p += 3;
                        break;
                    }
                    case abc::OP_BYTE:
                        if (p >= end) return fail("code ends inside an operand");
                        a = *p++;
                        break;
                    case abc::OP_LOOKUPSWITCH:
                        return fail("unsupported instruction lookupswitch");
                    default:
                        if (!abc::read_u30(p, end, a)) return fail("code ends inside an operand");
                        break;
                }
            // In the opcode table a second operand is always a variable-length integer, including
            // the string index of debug.
            if (op.operand_count >= 2 && !abc::read_u30(p, end, b))
                return fail("code ends inside an operand");
            if (opcode == 0xEF) {  // debug: byte, string, then a register byte and a u30
                if (p >= end) return fail("code ends inside an operand");
                ++p;
                if (!abc::read_u30(p, end, b)) return fail("code ends inside an operand");
            }
            const std::size_t next = static_cast<std::size_t>(p - base);
            pc = next;
            value v, w;
            switch (opcode) {
                // These have no effect here, but their operands had to be read because pc depends
                // on their length. The coercions among them leave the top of the stack as it is.
                case 0x02:  // nop
                case 0x09:  // label
                case 0xEF:  // debug
                case 0xF0:  // debugline
                case 0xF1:  // debugfile
                case 0x82:  // coerce_a
                case 0x80:  // coerce
                case 0x89:  // coerce_o
                case 0x77:  // convert_o
                    break;
                case 0xD0:
                case 0xD1:
                case 0xD2:
                case 0xD3:
                    // The short forms hold the register number in the opcode: 0xD2 - 0xD0 is
                    // register 2. They then share getlocal's range test.
                    a = opcode - 0xD0u;
                    [[fallthrough]];
                case 0x62:  // getlocal
                    if (a >= f.locals.size()) return fail("register out of range");
                    if (!push(f, f.locals[a])) return false;
                    break;
                case 0xD4:
                case 0xD5:
                case 0xD6:
                case 0xD7:
                    a = opcode - 0xD4u;
                    [[fallthrough]];
                case 0x63:  // setlocal
                    if (a >= f.locals.size()) return fail("register out of range");
                    if (!pop(f, f.locals[a])) return false;
                    break;
                case 0x08:  // kill
                    if (a >= f.locals.size()) return fail("register out of range");
                    f.locals[a] = value();
                    break;
                // Both forms only record the value. Names are not searched along the scope stack,
                // and only getscopeobject reads it.
                case 0x30:  // pushscope
                case 0x1C:  // pushwith
                    if (!pop(f, v)) return false;
                    if (f.scopes.size() >= kMaxScopes) return fail("scope limit");
                    f.scopes.push_back(std::move(v));
                    break;
                case 0x1D:  // popscope
                    if (f.scopes.empty()) return fail("scope underflow");
                    f.scopes.pop_back();
                    break;
                case 0x65:  // getscopeobject
                    if (a >= f.scopes.size()) return fail("scope out of range");
                    if (!push(f, f.scopes[a])) return false;
                    break;
                case 0x29:  // pop
                    if (!pop(f, v)) return false;
                    break;
                case 0x2A:  // dup
                    if (f.stack.empty()) return fail("stack underflow");
                    // push takes its argument by value, so the copy exists before push_back can
                    // move the stack's storage.
                    if (!push(f, f.stack.back())) return false;
                    break;
                case 0x2B:  // swap
                    if (f.stack.size() < 2) return fail("stack underflow");
                    std::swap(f.stack[f.stack.size() - 1], f.stack[f.stack.size() - 2]);
                    break;
                case 0x24:  // pushbyte
                    if (!push(f, make_number(static_cast<int8_t>(a)))) return false;
                    break;
                case 0x25:  // pushshort
                    // The low 16 bits are read as signed, so an operand of 65535 pushes -1.
                    if (!push(f, make_number(static_cast<int16_t>(a & 0xFFFF)))) return false;
                    break;
                case 0x2D:  // pushint
                    if (a >= f.file.ints.size()) return fail("int out of range");
                    if (!push(f, make_number(f.file.ints[a]))) return false;
                    break;
                case 0x2E:  // pushuint
                    if (a >= f.file.uints.size()) return fail("uint out of range");
                    if (!push(f, make_number(f.file.uints[a]))) return false;
                    break;
                case 0x2F:  // pushdouble
                    if (a >= f.file.doubles.size()) return fail("double out of range");
                    if (!push(f, make_number(f.file.doubles[a]))) return false;
                    break;
                case 0x2C:  // pushstring
                    if (a >= f.file.strings.size()) return fail("string out of range");
                    if (!push(f, pooled_string(f.file.strings[a]))) return false;
                    break;
                case 0x26:
                case 0x27:
                    if (!push(f, make_bool(opcode == 0x26))) return false;
                    break;
                case 0x20:  // pushnull
                    v.kind = value::NULL_VALUE;
                    if (!push(f, v)) return false;
                    break;
                case 0x21:  // pushundefined
                    if (!push(f, undefined_value())) return false;
                    break;
                case 0x28:  // pushnan
                    if (!push(f, make_number(std::nan("")))) return false;
                    break;
                case 0x81:  // coerce_b
                case 0x76:  // convert_b
                    if (!pop(f, v) || !push(f, make_bool(to_bool(v)))) return false;
                    break;
                case 0x83:  // coerce_i
                case 0x73:  // convert_i
                    if (!pop(f, v) || !push(f, make_number(to_int(v)))) return false;
                    break;
                case 0x88:  // coerce_u
                case 0x74:  // convert_u
                    if (!pop(f, v) || !push(f, make_number(static_cast<uint32_t>(to_int(v))))) return false;
                    break;
                case 0x84:  // coerce_d
                case 0x75:  // convert_d
                    if (!pop(f, v) || !push(f, make_number(to_number(v)))) return false;
                    break;
                case 0x85:  // coerce_s
                case 0x70:  // convert_s
                    if (!pop(f, v)) return false;
                    // coerce_s turns both null and undefined into null, whereas convert_s turns
                    // them into the texts "null" and "undefined".
                    if (opcode == 0x85 && (v.kind == value::NULL_VALUE || v.kind == value::UNDEFINED))
                        v.kind = value::NULL_VALUE;
                    else if (v.kind != value::STRING)
                        v = owned_string(to_string(v));
                    if (!push(f, std::move(v))) return false;
                    break;
                case 0x5D:    // findpropstrict
                case 0x5E: {  // findproperty
                    std::string name;
                    if (!static_name(f, a, name)) return false;
                    // The name is not looked up; the answer is the instance whatever the name. An
                    // unknown one stops the script later, at the getproperty or call that uses it.
                    v.kind = value::OBJECT;
                    if (!push(f, v)) return false;
                    break;
                }
                case 0x66: {  // getproperty
                    std::string name;
                    if (!static_name(f, a, name) || !pop(f, v)) return false;
                    if (v.kind != value::OBJECT) return fail("property of a value that is no object");
                    if (!get_property(name, w) || !push(f, std::move(w))) return false;
                    break;
                }
                case 0x61:    // setproperty
                case 0x68: {  // initproperty
                    std::string name;
                    if (!static_name(f, a, name) || !pop(f, w) || !pop(f, v)) return false;
                    if (v.kind != value::OBJECT) return fail("property of a value that is no object");
                    // Stored under the bare name, whether or not the class declares it. The value
                    // was pushed after the object and so was popped first.
                    m_self->script_state().properties[name] = std::move(w);
                    break;
                }
                case 0x46:    // callproperty
                case 0x4F: {  // callpropvoid
                    std::string name;
                    std::vector<value> args;
                    if (!static_name(f, a, name) || !pop_args(f, b, args) || !pop(f, v)) return false;
                    if (v.kind != value::OBJECT) return fail("call on a value that is no object");
                    if (!call_builtin(name, args)) return false;
                    // callproperty must leave one value for the code that follows, even though no
                    // builtin returns anything; callpropvoid leaves none.
                    if (opcode == 0x46 && !push(f, undefined_value())) return false;
                    break;
                }
                case 0x49: {  // constructsuper
                    std::vector<value> args;
                    if (!pop_args(f, a, args) || !pop(f, v)) return false;
                    if (v.kind != value::OBJECT) return fail("constructsuper on a value that is no object");
                    if (!construct_super(f, std::move(args))) return false;
                    break;
                }
                case 0x10:    // jump
                case 0x11:    // iftrue
                case 0x12: {  // iffalse
                    bool take = true;
                    if (opcode != 0x10) {
                        if (!pop(f, v)) return false;
                        // Branches when the value has the truth the opcode asks for: iffalse on a
                        // false value compares false with false and is taken.
                        take = to_bool(v) == (opcode == 0x11);
                    }
                    if (!take) break;
                    // Offsets count from the following instruction: a four-byte jump at 10 has
                    // next 14, so -4 leads back to 10. The signed 64-bit sum lets a target before
                    // the code show up as negative.
                    const int64_t target = static_cast<int64_t>(next) + offset;
                    // A target equal to the code size is allowed; the loop then ends and the
                    // method returns undefined.
                    if (target < 0 || target > static_cast<int64_t>(code.size()))
                        return fail("branch out of the code");
                    pc = static_cast<std::size_t>(target);
                    break;
                }
                case 0x47:  // returnvoid
                    if (result) *result = undefined_value();
                    return true;
                case 0x48:  // returnvalue
                    if (!pop(f, v)) return false;
                    if (result) *result = std::move(v);
                    return true;
                default:
                    return fail(std::string("unsupported instruction ") + op.mnemonic);
            }
        }
        if (result) *result = undefined_value();
        return true;
    }

    abc_def& m_block;
    character* m_self;
    run_state& m_run;
    bool m_failed = false;
};

}  // namespace

// Runs the script registered for the clip's current frame, or does nothing when there is none or
// the clip is halted. A script that fails for a reason other than the instruction limit does not
// halt the clip, so a later call tries it again.
void run_frame_script(sprite_instance* clip) {
    if (!clip || !clip->get_script_state() || clip->get_script_state()->halted) return;
    const script_state& s = *clip->get_script_state();
    const auto it = s.frame_scripts.find(clip->get_current_frame());
    if (it == s.frame_scripts.end()) return;
    movie_def_impl* movie = clip->get_movie_definition();
    abc_def* block = movie ? movie->get_abc() : nullptr;
    if (!block) return;
    const smart_ptr<sprite_instance> keep(clip);
    // Copied out of the map, because the script may replace or erase its own entry through
    // addFrameScript.
    const function_ref fn = it->second;
    // Must come before the machine, whose constructor dereferences t_run. Inside a running script
    // it joins that script's run.
    run_scope run;
    machine m(*block, clip);
    m.call(fn, {}, nullptr);
}

}  // namespace avm2

// True means the character has a class in the block, also when it was built earlier or its
// constructor stopped midway. False means that no script was run.
bool movie_def_impl::instantiate_class(character* ch) {
    // The loader thread writes the block until the loaded mark is set, so the block is not used
    // before that.
    if (!ch || !is_loaded() || !m_abc) return false;
    if (ch->get_script_state() && ch->get_script_state()->constructed) return true;
    int file = -1, instance = -1;
    bool found = false;
    for (const export_entry& e : m_symbol_classes) {
        // Takes the first entry for this id whose class the block defines; an entry naming an
        // undefined class is passed over.
        if (e.m_character_id == ch->get_id() && m_abc->find_class(e.m_name, file, instance)) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    const smart_ptr<character> keep(ch);
    avm2::script_state& s = ch->script_state();
    // Set before the initialiser runs, so a nested call for the same character returns at the test
    // above instead of building it twice. The class indices must be in place by then too, as the
    // machine's method and slot lookups start from them.
    s.constructed = true;
    s.class_file = file;
    s.class_instance = instance;
    {
        // This run closes before the first frame's script starts, so that script gets its own
        // instruction budget and log line unless an outer run is in progress.
        avm2::run_scope run;
        avm2::machine m(*m_abc, ch);
        m.construct(file, instance, {});
    }
    // The first frame's script runs after the constructor.
    if (sprite_instance* clip = ch->cast_to_sprite()) {
        // Skipped when the constructor has left the clip on another frame.
        if (clip->get_current_frame() == 0) avm2::run_frame_script(clip);
    }
    return true;
}

}  // namespace gameswf
