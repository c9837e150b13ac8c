#pragma once
// The recorder of the calls made on the main screen's windows: (class, operation, arguments),
// their construction ("create") and destruction ("destroy") included. The windows hand each call
// to the recorder attached at the time; while none is attached (the running client) nothing is
// kept. Tests attach one. Main thread only.

#include <string>
#include <utility>
#include <vector>

namespace MainScreen {

struct WindowCall {
    std::string cls;
    std::string op;
    std::string args;
};

class WindowCallRecorder {
public:
    WindowCallRecorder() = default;
    /// Detaches itself.
    ~WindowCallRecorder() { detach(); }
    WindowCallRecorder(const WindowCallRecorder&) = delete;
    WindowCallRecorder& operator=(const WindowCallRecorder&) = delete;

    /// From here on the calls come to this recorder, until it is detached; the recorder attached
    /// before gets them back then. Nothing when it is attached already.
    void attach() {
        if (isAttached()) return;
        m_previous = current();
        current() = this;
        m_attached = true;
    }
    /// Stops recording and keeps what was recorded. Nothing when not attached.
    void detach() {
        if (!isAttached()) return;
        // Unlinked wherever it stands, so that recorders may be detached in any order.
        for (WindowCallRecorder** link = &current(); *link; link = &(*link)->m_previous) {
            if (*link == this) {
                *link = m_previous;
                break;
            }
        }
        m_previous = nullptr;
        m_attached = false;
    }
    bool isAttached() const { return m_attached; }

    /// The calls recorded while attached, oldest first.
    const std::vector<WindowCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    /// Hands the call to the attached recorder; nothing when none is.
    static void record(const std::string& cls, const std::string& op, std::string args = std::string()) {
        if (WindowCallRecorder* recorder = current())
            recorder->m_calls.push_back(WindowCall{cls, op, std::move(args)});
    }

private:
    static WindowCallRecorder*& current() {
        static WindowCallRecorder* attached = nullptr;
        return attached;
    }

    std::vector<WindowCall> m_calls;
    WindowCallRecorder* m_previous = nullptr;
    bool m_attached = false;
};

}  // namespace MainScreen
