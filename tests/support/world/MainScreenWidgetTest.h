#pragma once
// The widget tests' helpers on the main screen's display fixture (game widgets that need the
// world's services).

#include "gui/widgets/tests/WidgetTestSupport.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace qm::test {

class MainScreenWidgetTest : public WidgetTestOn<MainScreenToolkitTest> {};

}  // namespace qm::test
