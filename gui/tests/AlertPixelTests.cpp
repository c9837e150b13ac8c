// The alert window drawn on the 1120 x 720 main screen: centred on it, with the "Green" face of
// its button.

#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "gui/GUIAlert.h"
#include "gui/tests/ToolkitTestContext.h"

using namespace qm::test;

namespace {

class AlertPixels : public ToolkitTest {};

TEST_F(AlertPixels, TheAlertIsCentredAndItsGreenButtonShowsItsFace) {
    auto alert = GUIAlert::create();
    gui->addChild(alert, 5.f, 0);
    alert->show("Заголовок", "Текст", {GUIAlertButtonWithTag(nullptr, "", "Green", 3)}, false, true, nullptr);
    ASSERT_TRUE(alert->isOpen());
    const cocos2d::CCPoint centre = alert->getCenterInMainGui();
    EXPECT_NEAR(centre.x, 560.f, 1.f);
    EXPECT_NEAR(centre.y, 360.f, 1.f);

    // Drawn with its own origin at the texture's: the button's centre is where its face lies.
    render(*alert, alert->getWidth(), alert->getHeight());
    ASSERT_EQ(alert->getEntries().size(), 1u);
    const cocos2d::CCPoint button = alert->getEntries().front()->getCenterInMainGui();
    const int x = static_cast<int>(button.x) - alert->getLeft();
    const int y = static_cast<int>(button.y) - alert->getBottom();
    EXPECT_EQ(at(x, y), rgb(150, 220, 150));
    // The body around the row is not the button's face.
    EXPECT_NE(at(x, y + alert->getEntries().front()->getHeight()), rgb(150, 220, 150));
}

}  // namespace
