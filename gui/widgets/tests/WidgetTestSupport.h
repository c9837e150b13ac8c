#pragma once
// Shared bits of the widget tests: a display fixture with the generated GUI atlas (the toolkit's
// own, or any other of its kind), the delivery of queued UI events, and solid-colour items.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "gui/Tileset.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"

namespace qm::test {

template <class Display>
class WidgetTestOn : public Display {
protected:
    /// Updates the widgets in turn, a few rounds, so that queued UI events travel sender ->
    /// target (each hop runs in the receiver's update).
    static void deliver(std::initializer_list<GUIWidget*> widgets, float dt = 0.f) {
        for (int round = 0; round < 4; ++round)
            for (GUIWidget* w : widgets) w->update(dt);
    }

    /// Posts the UI event as the sender and delivers it to its target.
    static void send(GUIWidget& sender, int code, float value = 0.f) {
        sender.postUiEvent(code, UiEventPoint{0, 0, value});
        sender.update(0.f);
        if (GUIWidget* target = sender.getTarget()) target->update(0.f);
    }

    /// A widget that fills every pixel of its box with one colour (drawSolidRect's corners are
    /// inclusive, so the rectangle is given one pixel more each way).
    class Solid : public GUIWidget {
    public:
        explicit Solid(cocos2d::ccColor3B colour) : m_colour(colour) {}
        void draw() override {
            cocos2d::setDrawColor4B(m_colour.r, m_colour.g, m_colour.b, 255);
            cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(getWidth() + 1),
                                   static_cast<float>(getHeight() + 1));
        }

    private:
        cocos2d::ccColor3B m_colour;
    };

    static std::shared_ptr<Solid> solid(cocos2d::ccColor3B colour, int width, int height) {
        auto widget = std::make_shared<Solid>(colour);
        widget->init();
        widget->setSize(width, height);
        return widget;
    }

    /// The codes the recorder has received with the given code, as (y, value) pairs.
    static std::vector<Received> withCode(const RecordingWidget& recorder, int code) {
        std::vector<Received> out;
        for (const auto& r : recorder.received)
            if (r.code == code) out.push_back(r);
        return out;
    }

    static std::shared_ptr<Tileset> tileset(const std::string& prefix) {
        return Tileset::create(0, prefix, 8);
    }
};

/// The widget tests on the toolkit's display fixture.
class WidgetTest : public WidgetTestOn<ToolkitTest> {};

}  // namespace qm::test
