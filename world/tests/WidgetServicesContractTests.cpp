// The toolkit tests' stand-in and the world's widget services: every hook the stand-in answers
// gives the world's answer while the game has no screen yet (the tables and constants the widgets
// show are handed over by the world, not asked for).
#include <gtest/gtest.h>

#include "gui/WidgetServices.h"
#include "gui/tests/ToolkitTestServices.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

class WidgetServicesContract : public StaticStoreFixture {
protected:
    // The world installs its services when it is made.
    void SetUp() override { worldServices = &WidgetServices::get(); }

    WidgetServices* worldServices = nullptr;
    ToolkitTestServices standIn;
};

TEST_F(WidgetServicesContract, AScreenlessWorldAnswersAsTheStandIn) {
    WidgetServices& world = *worldServices;
    // Neither has a screen yet: no frame, no tooltip shown, none to hide; no tutorial topic.
    EXPECT_EQ(world.getScreen(), nullptr);
    EXPECT_EQ(standIn.getScreen(), nullptr);
    EXPECT_EQ(world.showAlt(nullptr, EventParams()), standIn.showAlt(nullptr, EventParams()));
    world.hideAlt(-1);
    standIn.hideAlt(-1);
    EXPECT_EQ(world.hasTutorial("noSuchTopic"), standIn.hasTutorial("noSuchTopic"));
}

}  // namespace
}  // namespace qm::test
