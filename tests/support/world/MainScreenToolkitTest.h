#pragma once
// The display fixtures of the tests of the toolkit's widgets on the game's main screen: the
// generated GUI atlas loaded, a 1120 x 720 screen with its scale factor, a main screen of that
// size set on the world (whose services the widgets ask), an enabled logger and a clear tutorial
// recorder; with pixel read-back of a widget's drawing. And the toolkit's 128 x 128 window fixture
// with the world's services.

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
#include "gui/GUIWidget.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace qm::test {

class MainScreenToolkitTest : public qm::test::DirectorTestContext, public WidgetDrawing {
protected:
    /// The tutorials asked to start.
    TutorialManager::StartRecorder tutorialStarts;
    static constexpr int kScreenWidth = 1120;
    static constexpr int kScreenHeight = 720;

    void SetUp() override {
        DirectorTestContext::SetUp();
        World::getInstance();  // the world's widget services installed
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kScreenWidth, kScreenHeight));
        resetScreenScaleFactor();
        MainThreadQueue::getInstance();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        Model::getInstance()->flush();
        Varnok::Log::Logger::getInstance()->setEnabled(true);
        TutorialManager::getInstance()->setRunning(false);
        tutorialStarts.clear();
        scaleToScreen(1.f);  // the factor of the 1120 x 720 screen stays cached
        gui = makeScreen();
        World::getInstance()->setMainGUI(gui);
        // Drawing goes to the 128 x 128 test window and its render textures.
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kWidth, kHeight));
    }
    void TearDown() override {
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kWidth, kHeight));
        resetScreenScaleFactor();
        releaseDrawingTarget();
        DirectorTestContext::TearDown();
    }

    /// The case's main screen: a new one unless the fixture keeps one for the whole process.
    virtual std::shared_ptr<MainGUI> makeScreen() { return MainGUI::create(); }


    std::shared_ptr<MainGUI> gui;
};

/// The 128 x 128 window of GuiTest with the world's widget services and a tutorial start recorder
/// attached.
class WorldGuiTest : public ::testing::Test {
    CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    /// The tutorials asked to start.
    TutorialManager::StartRecorder tutorialStarts;
    void SetUp() override {
        World::getInstance();  // the world's widget services installed
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(128.f, kWinHeight));
        director->setOrientation(0);
        TutorialManager::getInstance()->setRunning(false);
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
