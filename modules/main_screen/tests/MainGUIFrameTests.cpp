/*
 * Checks the main screen as a plain frame: its size and place, the conversion of a nested widget's
 * position to screen coordinates, and the path of a touch down to a child. The screen is never
 * moved through its states here. Each test hangs it under a bare node, which stands in for the
 * layer that drives it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "gui/GUIFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

class MainGUIFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        director->setOrientation(0);
    }
    // The World is a singleton, so the screen one test registers must not be seen by the next.
    void TearDown() override { World::getInstance()->setMainGUI(nullptr); }
};

/// Records the UI events of its children.
class Panel : public GUIFrame {
public:
    void onWidgetEvent(GUIWidget*, int, int code, const UiEventPoint&) override { codes.push_back(code); }
    std::vector<int> codes;
};

TEST_F(MainGUIFrameTest, IsTheScreenWideFrameThatTheWorldReturns) {
    auto gui = MainGUI::create();
    EXPECT_EQ(gui->getWidth(), 1120);
    EXPECT_EQ(gui->getHeight(), 720);
    EXPECT_EQ(gui->getLeft(), 0);
    EXPECT_EQ(gui->getBottom(), 0);
    EXPECT_EQ(gui->getAlignment(), 0x24u);
    World::getInstance()->setMainGUI(gui);
    EXPECT_EQ(World::getInstance()->getMainGUI(), gui);

    // A widget two frames down: its origin converts to its place on the screen.
    auto layer = cocos2d::CCNode::create();
    layer->addChild(gui);
    auto frame = GUIFrame::create(200, 100);
    frame->setPosition(300, 200, 0x24);
    gui->addChild(frame);
    auto widget = GUIWidget::create();
    widget->setSize(10, 10);
    widget->setPosition(15, 25, 0x24);
    frame->addChild(widget);
    // The offsets of both frames add up: 300 + 15 = 315 and 200 + 25 = 225.
    const cocos2d::CCPoint place = widget->convertToMainGui(cocos2d::CCPoint(0, 0));
    EXPECT_EQ(place.x, 315.f);
    EXPECT_EQ(place.y, 225.f);
}

TEST_F(MainGUIFrameTest, RoutesTouchesToItsChildren) {
    auto gui = MainGUI::create();
    auto layer = cocos2d::CCNode::create();
    layer->addChild(gui);
    auto panel = std::make_shared<Panel>();
    auto button = GUIWidget::create();
    button->setSize(50, 50);
    button->setPosition(100, 100, 0x24);
    // The button reports to the panel, which records the codes in the order they arrive.
    button->setTarget(panel.get(), 1);
    panel->setSize(1120, 720);
    panel->addChild(button);
    gui->addChild(panel);
    // The touch counts y from the top, hence 720 - 120. It lands at 120, 120, inside the button's
    // square from 100 to 150.
    auto touch = std::make_shared<cocos2d::CCTouch>(120.f, 720.f - 120.f);
    EXPECT_TRUE(gui->onTouchBegan(cocos2d::TouchSet{touch}));
    gui->onTouchEnded(cocos2d::TouchSet{touch});
    // The events are posted, so the tree has to be updated before the panel has received them.
    layer->updateTree(0.f);
    layer->updateTree(0.f);
    EXPECT_EQ(panel->codes, (std::vector<int>{324, 308, 310, 312}));
}

}  // namespace
