#pragma once
// The client's own loop for a test or benchmark that runs the whole client in its process (world,
// main screen, director): a frame as the shell draws it, frames until a condition holds, the bus
// events of an id counted, and the main screen's child windows by their class. Header only.

#include <cxxabi.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "gui/GUIWidget.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/MainThreadPump.h"

namespace qm::test::loop {

/// One frame of the client: the director's update and draw, then the picture shown.
inline void frame() {
    cocos2d::CCDirector::getInstance()->mainLoop(1.f / 30);
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_SwapWindow(window);
}

/// Frames until `done` holds; false when it did not within the limit. While it waits (on the
/// double's reply, a download) the frames come at most 30 a second, the pace of their step: a
/// faster machine draws no more of them than it needs.
inline bool framesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    return done() || pacedPumpUntil(frame, done, limit, std::chrono::microseconds(1000000 / 30));
}

inline void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

/// Counts the bus events of one id.
class BusCount : public EventListener {
public:
    explicit BusCount(int id) { Model::getInstance()->addListener(id, this); }
    void onEvent(int, EventDispatcher*, const EventParams&) override { ++m_count; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

inline std::string className(const GUIWidget& widget) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(widget).name();
    std::free(name);
    return out;
}

/// The main screen's child window of that class; null when none.
inline std::shared_ptr<GUIWidget> childOfClass(MainGUI& gui, const std::string& cls) {
    for (const auto& node : gui.cocos2d::CCNode::getChildren())
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(node))
            if (className(*widget) == cls) return widget;
    return nullptr;
}

}  // namespace qm::test::loop
