// The toolkit tests' stand-in and the world's widget services: every hook the stand-in answers
// gives the world's answer on the same state, the default answers (no screen, no tooltip, no
// tutorial) as well as those that differ from them (a tutorial topic the game has).
#include <gtest/gtest.h>

#include <string>

#include "gui/WidgetServices.h"
#include "gui/tests/ToolkitTestServices.h"
#include "records/AmfContainers.h"
#include "records/Tutorial.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

class WidgetServicesContract : public StaticStoreFixture {
protected:
    // The world installs its services when it is made.
    void SetUp() override { worldServices = &WidgetServices::get(); }

    /// The topic as the game's tutorial table and the stand-in's topics both hold it.
    void addTutorialTopic(const std::string& topic) {
        AmfMap<Tutorial> table;
        table.emplace(topic, Tutorial());
        store(&World::setClientTutorials, std::move(table));
        standIn.tutorials[topic] = true;
    }

    WidgetServices* worldServices = nullptr;
    ToolkitTestServices standIn;
};

TEST_F(WidgetServicesContract, AScreenlessWorldAnswersAsTheStandIn) {
    WidgetServices& world = *worldServices;
    // Neither has a screen yet: no frame, no tooltip shown, none to hide.
    EXPECT_EQ(world.getScreen(), nullptr);
    EXPECT_EQ(standIn.getScreen(), nullptr);
    EXPECT_EQ(world.showAlt(nullptr, EventParams()), standIn.showAlt(nullptr, EventParams()));
    world.hideAlt(-1);
    standIn.hideAlt(-1);
}

TEST_F(WidgetServicesContract, BothKnowTheTutorialTopicsTheGameHas) {
    WidgetServices& world = *worldServices;
    addTutorialTopic("bag");
    struct Case {
        const char* topic;
        bool known;
    };
    const Case cases[] = {{"bag", true}, {"Bag", false}, {"", false}, {"noSuchTopic", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(world.hasTutorial(c.topic), c.known) << c.topic;
        EXPECT_EQ(standIn.hasTutorial(c.topic), c.known) << c.topic;
    }
}

}  // namespace
}  // namespace qm::test
