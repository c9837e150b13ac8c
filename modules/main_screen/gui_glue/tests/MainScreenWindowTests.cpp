/*
 * Checks that a click on a window's close button reaches the button's target, the main screen,
 * which then closes the window.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "gui/GUIWindow2.h"
#include "tests/support/world/MainScreenToolkitTest.h"

using qm::test::MainScreenToolkitTest;

namespace {

class MainScreenWindowTest : public MainScreenToolkitTest {
protected:
    static void click(GUIWidget& sender, std::initializer_list<GUIWidget*> widgets) {
        // Posting alone changes nothing yet: the updates deliver the click, so the list needs both
        // the sender and the widget that reacts.
        sender.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        updateAll(widgets);
    }
};

TEST_F(MainScreenWindowTest, TheCloseButtonMakesTheMainScreenCloseTheWindow) {
    auto window = GUIWindow2::create("mail", 1, 0);
    window->setSize(300, 200);
    gui->addChild(window);
    window->open();
    updateAll({window.get(), gui.get()});
    ASSERT_TRUE(window->isOpen());
    auto close = window->getCloseButton();
    EXPECT_EQ(close->getTarget(), gui.get());
    click(*close, {close.get(), gui.get()});
    EXPECT_FALSE(window->isOpen());
}

}  // namespace
