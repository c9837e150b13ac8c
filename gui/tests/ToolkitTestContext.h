#pragma once
// The display fixture of the toolkit's window and button tests: the generated GUI atlas loaded,
// a 1120 x 720 screen with its scale factor, the toolkit's stand-in for the game installed with a
// plain screen frame of that size, an enabled logger and no tutorial start recorded; with pixel
// read-back of a widget's drawing.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/GUIFrame.h"
#include "gui/GUIWidget.h"
#include "gui/tests/ToolkitTestServices.h"
#include "tests/support/TestAtlas.h"

namespace qm::test {

/// The widget helpers of the display fixtures: making widgets, screen units, their deferred
/// actions, and pixel read-back of a widget's drawing.
class WidgetDrawing {
protected:
    /// A widget of the class, made shared and initialised.
    template <class W, class... Args>
    static std::shared_ptr<W> make(Args&&... args) {
        auto widget = std::make_shared<W>(std::forward<Args>(args)...);
        widget->init();
        return widget;
    }

    static int S(float length) { return static_cast<int>(scaleToScreen(length)); }

    /// Runs the deferred actions of the widgets (UI events reach their targets).
    static void updateAll(const std::initializer_list<GUIWidget*>& widgets, int rounds = 3) {
        for (int i = 0; i < rounds; ++i)
            for (GUIWidget* w : widgets) w->update(0.f);
    }

    /// Draws the widget's decorations and children (its origin at the texture's origin) into a
    /// texture of the size and keeps the pixels. The texture serves the case's later drawings of
    /// the same size (each clears it first).
    void render(GUIWidget& widget, int width, int height) {
        if (!m_target || m_targetWidth != width || m_targetHeight != height) {
            m_target = cocos2d::CCRenderTexture::create("", width, height, false);
            m_targetWidth = width;
            m_targetHeight = height;
        }
        ASSERT_NE(m_target, nullptr);
        widget.renderContentTo(m_target,
                               cocos2d::CCRect(0, 0, static_cast<float>(width), static_cast<float>(height)));
        image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(m_target->readToImage(image, 0, 0, 0, 0));
    }
    /// Deletes the drawings' texture while the case's GL context is current (the fixtures'
    /// TearDown, before the context's).
    void releaseDrawingTarget() { m_target.reset(); }
    /// RGB at (x, y) of the last render, y upwards.
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* p =
            image->getData() +
            (static_cast<std::size_t>(image->getHeight() - 1 - y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }

    std::shared_ptr<cocos2d::CCImage> image;

private:
    std::shared_ptr<cocos2d::CCRenderTexture> m_target;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
};

class ToolkitTest : public qm::test::DirectorTestContext, public WidgetDrawing {
protected:
    /// The stand-in for the game the widgets ask.
    ScopedToolkitServices services;
    /// The tutorials asked to start.
    TutorialStarts tutorialStarts{*services};
    static constexpr int kScreenWidth = 1120;
    static constexpr int kScreenHeight = 720;

    void SetUp() override {
        DirectorTestContext::SetUp();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kScreenWidth, kScreenHeight));
        resetScreenScaleFactor();
        MainThreadQueue::getInstance();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        Model::getInstance()->flush();
        Varnok::Log::Logger::getInstance()->setEnabled(true);
        tutorialStarts.clear();
        scaleToScreen(1.f);  // the factor of the 1120 x 720 screen stays cached
        services->makeScreen(kScreenWidth, kScreenHeight);
        gui = services->screen;
        // Drawing goes to the 128 x 128 test window and its render textures.
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kWidth, kHeight));
    }
    void TearDown() override {
        gui.reset();
        services->dropScreen();
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kWidth, kHeight));
        resetScreenScaleFactor();
        releaseDrawingTarget();
        DirectorTestContext::TearDown();
    }


    /// The screen frame the services answer.
    std::shared_ptr<GUIFrame> gui;
};

inline std::array<int, 3> rgb(int r, int g, int b) {
    return {r, g, b};
}
inline std::array<int, 3> rgb(const cocos2d::ccColor3B& c) {
    return {c.r, c.g, c.b};
}
inline std::array<int, 3> rgb(const qm::test::AtlasColour& c) {
    return {c.r, c.g, c.b};
}

}  // namespace qm::test
