// A hook of the widget services that nobody installed stops the test build where a widget uses
// it, naming the hook; the installed stand-in answers the ones it stands in for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/GUIFrame.h"
#include "gui/WidgetServices.h"
#include "gui/tests/GuiTestSupport.h"

namespace qm::test {
namespace {

class UnwiredHooks : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(UnwiredHooks, AWidgetUsingAHookNoServicesAnswerStopsNamingIt) {
    auto frame = make<GUIFrame>();
    // The stand-in answers the tooltips: hiding them is no failure.
    frame->hideAlt(true);
    EXPECT_DEATH(
        {
            WidgetServices::set(nullptr);
            frame->hideAlt(true);
            std::_Exit(0);
        },
        "WidgetServices::hideAlt is not installed");
    // A hook the stand-in does not stand in for fails under it too.
    EXPECT_DEATH(
        {
            WidgetServices::get().isScreenInFight();
            std::_Exit(0);
        },
        "WidgetServices::isScreenInFight is not installed");
}

}  // namespace
}  // namespace qm::test
