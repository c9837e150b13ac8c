// The toolkit tests' stand-in and the world's widget services: every hook the stand-in answers
// gives the world's answer on the same state, the default answers (no screen, no tooltip, no
// tutorial, no colours) as well as those that differ from them (a tutorial topic the game has, the
// colours of its "clientColors" table, the words of its texts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/NameKeyedRecords.h"
#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"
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

TEST_F(WidgetServicesContract, TheScreensColoursAreTheGamesTableOrNone) {
    WidgetServices& world = *worldServices;
    using Colours = std::vector<std::pair<std::string, std::uint32_t>>;
    // Without a table neither defines a colour: the toolkit's own are the screen's.
    EXPECT_EQ(world.getScreenColors(), Colours());
    EXPECT_EQ(standIn.getScreenColors(), Colours());

    AmfMap<ClientColor> table;
    table["standart"].m_fields[ClientColor::kColor] = HtmlColor(0x102030);
    table["serverOnly"].m_fields[ClientColor::kColor] = HtmlColor(0x0A0B0C);
    table["noColour"] = ClientColor();
    store(&World::setClientColors, std::move(table));
    // Each name of the table with its colour, black where the record has none.
    EXPECT_EQ(world.getScreenColors(),
              (Colours{{"noColour", 0x000000}, {"serverOnly", 0x0A0B0C}, {"standart", 0x102030}}));
}

TEST_F(WidgetServicesContract, TheWorldsVocabularySpeaksTheGamesWordsTheStandInsNone) {
    const RichTextVocabulary* words = worldServices->getRichTextVocabulary();
    ASSERT_NE(words, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : words->elements) names.push_back(entry.name);
    for (const char* name : {"achiev", "item", "user", "clan"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_TRUE(words->findSmile);
    EXPECT_TRUE(words->gameSite);
    // The world's words stay the same for the run: a view holds none of them.
    EXPECT_EQ(worldServices->getRichTextVocabulary(), words);

    const RichTextVocabulary* none = standIn.getRichTextVocabulary();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->elements.empty());
    EXPECT_FALSE(none->findSmile);
    EXPECT_FALSE(none->gameSite);
}

}  // namespace
}  // namespace qm::test
