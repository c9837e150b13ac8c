#pragma once
// The record of the calls made on the main screen's placeholder windows: (class, operation,
// arguments), their construction ("create") and destruction ("destroy") included. It records only
// while switched on (tests); the placeholders write to it and nothing else reads it.

#include <string>
#include <utility>
#include <vector>

namespace MainScreen {

struct WindowCall {
    std::string cls;
    std::string op;
    std::string args;
};

class WindowCallLog {
public:
    static void setRecording(bool on) { state().recording = on; }
    static bool isRecording() { return state().recording; }
    static void record(const std::string& cls, const std::string& op, std::string args = std::string()) {
        State& s = state();
        if (s.recording) s.calls.push_back(WindowCall{cls, op, std::move(args)});
    }
    static const std::vector<WindowCall>& calls() { return state().calls; }
    static void clear() { state().calls.clear(); }

private:
    struct State {
        bool recording = false;
        std::vector<WindowCall> calls;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace MainScreen
