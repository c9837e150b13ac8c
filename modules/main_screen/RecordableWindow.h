#pragma once
// The common base of the main screen's windows and panels: a toolkit window (GUIWindow2) or frame
// (GUIFrame, GUIScrollPanel, GUIListPanel) known by its class name, that reports its construction
// ("create"), destruction ("destroy"), opening, closing and the named calls it makes to the window
// call recorder attached at the time (tests attach one; while none is, nothing is kept).

#include <string>
#include <utility>

#include "gui/GUIFrame.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/WindowCallRecorder.h"

namespace MainScreen {

template <class Base>
class RecordableWindow : public Base {
public:
    ~RecordableWindow() override { WindowCallRecorder::record(m_class, "destroy"); }

    bool open() override {
        WindowCallRecorder::record(m_class, "open");
        return Base::open();
    }
    bool close() override {
        WindowCallRecorder::record(m_class, "close");
        return Base::close();
    }
    /// The class name the window reports its calls under ("GUIBank", "Modules::Bonus::OfferWindow").
    const std::string& getClassName() const { return m_class; }

protected:
    /// cls: the class name; args: the toolkit base's constructor arguments.
    template <class... Args>
    explicit RecordableWindow(std::string cls, Args&&... args)
        : Base(std::forward<Args>(args)...), m_class(std::move(cls)) {
        WindowCallRecorder::record(m_class, "create");
    }
    void logCall(const char* op, std::string args = std::string()) const {
        WindowCallRecorder::record(m_class, op, std::move(args));
    }
    static std::string arg(bool value) { return value ? "true" : "false"; }
    static std::string arg(int value) { return std::to_string(value); }

private:
    std::string m_class;
};

/// A recordable frame that also bears a widget name.
class RecordableFrame : public RecordableWindow<GUIFrame> {
protected:
    RecordableFrame(std::string cls, const std::string& name) : RecordableWindow<GUIFrame>(std::move(cls)) {
        setName(name);
    }
};

}  // namespace MainScreen
