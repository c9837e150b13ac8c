#pragma once
// The base of the main screen's placeholder windows and panels: a window (GUIWindow2) or a frame
// (GUIFrame) known by its widget name, that writes its construction, destruction, opening,
// closing and every call made on it to the window call log. Each module replaces its
// placeholder with the real window, keeping the members.

#include <string>
#include <utility>

#include "gui/GUIFrame.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/WindowCallLog.h"

namespace MainScreen {

template <class Base>
class LeastForm : public Base {
public:
    ~LeastForm() override { WindowCallLog::record(m_class, "destroy"); }

    bool open() override {
        WindowCallLog::record(m_class, "open");
        return Base::open();
    }
    bool close() override {
        WindowCallLog::record(m_class, "close");
        return Base::close();
    }
    const std::string& getClassName() const { return m_class; }

protected:
    template <class... Args>
    explicit LeastForm(std::string cls, Args&&... args)
        : Base(std::forward<Args>(args)...), m_class(std::move(cls)) {
        WindowCallLog::record(m_class, "create");
    }
    void logCall(const char* op, std::string args = std::string()) const {
        WindowCallLog::record(m_class, op, std::move(args));
    }
    static std::string arg(bool value) { return value ? "true" : "false"; }
    static std::string arg(int value) { return std::to_string(value); }

private:
    std::string m_class;
};

/// A placeholder window: class name and widget name.
class LeastWindow : public LeastForm<GUIWindow2> {
protected:
    LeastWindow(const std::string& cls, const std::string& name) : LeastForm<GUIWindow2>(cls, name, 0, 0) {}
};

/// A placeholder panel: class name and widget name.
class LeastPanel : public LeastForm<GUIFrame> {
protected:
    LeastPanel(const std::string& cls, const std::string& name) : LeastForm<GUIFrame>(cls) { setName(name); }
};

}  // namespace MainScreen
