#pragma once
// Widgets and helpers of the GUI toolkit tests: a target that records the UI events it receives,
// widgets and tilesets that fill themselves with one colour, touches at engine points, and a
// fixture whose director converts view points for a 128 x 128 window.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/nodes/CCNode.h"
#include "engine/nodes/CCTouch.h"
#include "gui/GUIFrame.h"
#include "gui/Tileset.h"
#include "gui/tests/ToolkitTestServices.h"

namespace qm::test {

constexpr float kWinHeight = 128.f;

/// One UI event as the target saw it.
struct Received {
    GUIWidget* sender;
    int eventId;
    int code;
    UiEventPoint point;
    int targetUpdate;  // the target's update call that delivered it (1 = first)
};

/// A widget that records every onWidgetEvent, with the number of its update call.
class RecordingWidget : public GUIWidget {
public:
    void update(float dt) override {
        ++updates;
        GUIWidget::update(dt);
    }
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override {
        received.push_back(Received{sender, eventId, code, point, updates});
    }
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& r : received) out.push_back(r.code);
        return out;
    }
    int updates = 0;
    std::vector<Received> received;
};

/// A widget that is its own target from its constructor on (as action buttons are).
class SelfTargetWidget : public RecordingWidget {
public:
    SelfTargetWidget() { setTarget(this, 0); }
};

/// A widget drawn as one solid rectangle of its size.
class SolidWidget : public GUIWidget {
public:
    explicit SolidWidget(cocos2d::ccColor3B colour) : m_colour(colour) {}
    void draw() override {
        cocos2d::setDrawColor4B(m_colour.r, m_colour.g, m_colour.b, 255);
        cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    }

private:
    cocos2d::ccColor3B m_colour;
};

/// A tileset (decoration) drawn as one solid rectangle of its content size, inset on the left.
class SolidTileset : public Tileset {
public:
    SolidTileset(int key, cocos2d::ccColor3B colour, float inset = 0.f)
        : Tileset(key), m_colour(colour), m_inset(inset) {
        setScale(1.f);  // drawn in the parent's units
    }
    void draw() override {
        cocos2d::setDrawColor4B(m_colour.r, m_colour.g, m_colour.b, 255);
        cocos2d::drawSolidRect(m_inset, 0.f, getContentSize().width - m_inset, getContentSize().height);
    }

private:
    cocos2d::ccColor3B m_colour;
    float m_inset;
};

/// A touch at an engine point (y upwards), as the shell delivers it (view point, y downwards).
inline std::shared_ptr<cocos2d::CCTouch> touchAt(float x, float y, float value = 0.f, bool repeat = false) {
    auto touch = std::make_shared<cocos2d::CCTouch>(x, kWinHeight - y);
    touch->setDelta(value);
    touch->setDoubleClick(repeat);
    return touch;
}

inline cocos2d::TouchSet touches(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    return cocos2d::TouchSet{touch};
}

/// The director converts view points against a 128 x 128 window; the toolkit's stand-in for the game
/// is installed (it records the tutorial starts); the test process's GL context is current
/// (CurrentTestGL).
class GuiTest : public ::testing::Test {
    CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    /// The stand-in for the game the widgets ask.
    ScopedToolkitServices services;
    /// The tutorials asked to start.
    TutorialStarts tutorialStarts{*services};
    void SetUp() override {
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(128.f, kWinHeight));
        director->setOrientation(0);
        tutorialStarts.clear();
    }

    /// A widget of the class, made shared and initialised, added under the scene root.
    template <class W, class... Args>
    std::shared_ptr<W> make(Args&&... args) {
        auto widget = std::make_shared<W>(std::forward<Args>(args)...);
        widget->init();
        return widget;
    }

    std::shared_ptr<cocos2d::CCNode> root = cocos2d::CCNode::create();
};

}  // namespace qm::test
