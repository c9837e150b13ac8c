// Level, recipe and item notices in the notification list, and the stored user settings read
// again by the windows that show them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/ItemRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace {

namespace Notices = Modules::Notifications;

// Drives the main screen through bus events and checks what comes out: frames in the notification
// list, calls logged from its windows, and further events posted on the bus. Each test prepares
// user data or world records first, posts an event, flushes, and only then looks at the result.
// The events carry little more than keys and old values, so the data they refer to has to be in
// place before the post. World records live in a singleton, so what a test puts there is emptied
// again afterwards.
constexpr int kUniqueTpl = 7;
constexpr int kPlainTpl = 8;

class MainScreenProgress : public MainScreenRecordingFixture {
protected:
    // The base set-up runs before the user data is filled. The level is 5, below every level the
    // tests post later.
    void SetUp() override {
        resetScreenScaleFactor();
        UserModelFixture::SetUp();
        data().m_level = 5;
        // Field 64 is the only difference between the two templates: 7 has it set to true, 8 has
        // no fields at all.
        setItemTpls({{kUniqueTpl, {{64, true}}}, {kPlainTpl, {}}});
        // Collection 3 holds the unique template.
        AmfLongMap<Template::Collection> collections;
        collections[3].m_fields[4] = AmfMap<int>(object({{"a", kUniqueTpl}, {"b", 99}}));
        World::getInstance()->setCollections(std::move(collections));
        AmfLongMap<Recipe> recipes;
        // Recipe 4 is the only one known, which lets a test use any other id as an unknown recipe.
        recipes[4].m_fields.setInt(0, 4);
        World::getInstance()->setRecipes(std::move(recipes));
        // Listens to just these three ids; other traffic on the bus does not reach the lists that
        // are compared.
        changes = std::make_unique<BusRecorder>(
            std::initializer_list<int>{BusEvent::kCurrentBeltChanged, BusEvent::kCurrentLinkedPanelChanged,
                                       BusEvent::kMapFiltersChanged});
    }
    void TearDown() override {
        // The recorder goes first, before the world and the user data are emptied and the base
        // fixture is torn down.
        changes.reset();
        stopRecording();
        World* world = World::getInstance();
        world->setCollections(AmfLongMap<Template::Collection>());
        world->setRecipes(AmfLongMap<Recipe>());
        data().m_bag.clear();
        data().m_bottomPanelSettings = core::Amf();
        UserModelFixture::TearDown();
    }
    // Goes through loading into the world state and starts recording only after the flush, so
    // calls made while entering stay out of the logs that tests compare.
    void enterWorld() {
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        startRecording();
    }
    /// The item in the bag with that count.
    void holdItem(const std::string& id, int tplId, int count) {
        ItemData item;
        item.setId(id);
        item.setItemTplId(tplId);
        item.setPlaceCount("bag", count);
        data().m_bag.addItem(item);
    }
    // Only announces a change; the bag is left as it is. The current count is whatever holdItem
    // stored, so with 2 held an oldCount of 1 is a rise, 2 is no change and 3 is a drop.
    void countChanged(const std::string& id, int oldCount, bool broken, bool fromAuction = false) {
        Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", id},
                                                               {"oldCountInBag", oldCount},
                                                               {"showBrokenNotification", broken},
                                                               {"isRemovedFromAuctionHint", fromAuction}});
        flush();
    }
    // The event names the key and carries no value, so the new settings must already be in the
    // user data.
    void settingStored(const std::string& key) {
        Model::getInstance()->post(BusEvent::kCustomDataApplied, {{"key", key}, {"reinitProcess", false}});
        flush();
    }

    std::unique_ptr<BusRecorder> changes;
};

TEST_F(MainScreenProgress, ItemCountsRaiseUniqueAndCollectionNoticesOnlyOnARise) {
    enterWorld();
    holdItem("u1", kUniqueTpl, 2);
    countChanged("u1", 2, false);        // unchanged
    countChanged("u1", 3, false);        // lower
    countChanged("u1", 1, false, true);  // back from the auction
    EXPECT_TRUE(notifications().empty());

    // The same counts as the auction case, 1 to 2, but without the hint. Template 7 is unique and
    // belongs to collection 3, so one event gives both notices.
    countChanged("u1", 1, false);
    EXPECT_EQ(items<Notices::UniqueItem::ItemFrame>().size(), 1u);
    ASSERT_EQ(items<Notices::Collections::ItemFrame>().size(), 1u);
    EXPECT_EQ(items<Notices::Collections::ItemFrame>()[0]->getKey(), 3);

    // The collection's notice is rebuilt with both pieces, not doubled; a plain item makes no
    // unique notice.
    countChanged("u1", 1, false);
    ASSERT_EQ(items<Notices::Collections::ItemFrame>().size(), 1u);
    EXPECT_EQ(items<Notices::Collections::ItemFrame>()[0]->getReceived(), (std::vector<int>{kUniqueTpl, kUniqueTpl}));
    holdItem("p1", kPlainTpl, 2);
    countChanged("p1", 1, false);
    // Both frames come from the two rises of u1: unique notices add up, while the collection keeps
    // a single frame. p1 also rose from 1 to 2 and added none.
    EXPECT_EQ(items<Notices::UniqueItem::ItemFrame>().size(), 2u);

    // An unchanged count still shows and clears the broken-item notice.
    countChanged("u1", 2, true);
    EXPECT_EQ(items<Notices::BrokenItem::ItemFrame>().size(), 1u);
    countChanged("u1", 2, false);
    EXPECT_TRUE(items<Notices::BrokenItem::ItemFrame>().empty());
}

// The same rise from 1 to 2 as above, but only the notification list is created and the world
// state is never entered. Neither a unique nor a collection notice appears.
TEST_F(MainScreenProgress, WithoutTheCollectionsWindowNoUniqueNotice) {
    gui->getNotifications();
    holdItem("u1", kUniqueTpl, 2);
    countChanged("u1", 1, false);
    EXPECT_TRUE(notifications().empty());
}

// Broken notices are keyed by item id, and the item need not be in the bag: neither id is held
// here. Clearing "gone" leaves the notice of "other" alone.
TEST_F(MainScreenProgress, ARepeatedBrokenNoticeReplacesTheOneInTheList) {
    gui->getNotifications();
    countChanged("gone", 0, true);
    countChanged("gone", 0, true);
    auto broken = items<Notices::BrokenItem::ItemFrame>();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0]->getKey(), "gone");
    countChanged("other", 0, true);
    countChanged("gone", 0, false);
    broken = items<Notices::BrokenItem::ItemFrame>();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0]->getKey(), "other");
}

TEST_F(MainScreenProgress, LevelsAndRecipes) {
    enterWorld();
    // Without levelUp only the store hears of the level. The test leaves the user data at 5, so
    // the 7 comes from the event.
    Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", 7}, {"levelUp", false}});
    flush();
    EXPECT_EQ(loggedCalls({"refreshHighlights"}), (std::vector<std::string>{"GUIStore setLevel 7"}));
    startRecording();
    Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", 8}, {"levelUp", true}});
    flush();
    // No "levels" record of level 8 here: the level-up window opens and closes at once.
    EXPECT_EQ(loggedCalls({"refreshHighlights"}),
              (std::vector<std::string>{"GUIChatPanel addTradeAndPartySearchTabs", "Gui::Levelup::Window open",
                                        "Gui::Levelup::Window close", "GUIStore setLevel 8"}));

    // Both are posted before one flush and keep their order. Recipe 40 is unknown, yet it still
    // gets a notice with its key and an empty recipe.
    Model::getInstance()->post(BusEvent::kRecipeFinished, {{"recipeId", 4}});
    Model::getInstance()->post(BusEvent::kRecipeFinished, {{"recipeId", 40}});
    flush();
    const auto recipes = items<Notices::FinishRecipe::ItemFrame>();
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_TRUE(recipes[0]->getRecipe().has_value());
    EXPECT_EQ(recipes[1]->getKey(), 40);
    EXPECT_FALSE(recipes[1]->getRecipe().has_value());
}

TEST_F(MainScreenProgress, ClosingTheLevelUpWindowOffersTheDailyBonusAtItsLevelOnly) {
    enterWorld();
    World::getInstance()->setSettings(Settings(object({{"minDailyBonusLevel", 8}})));
    // The user data and the event get the same level. With the minimum at 8, level 7 opens no
    // bonus window and level 8 does.
    for (const int level : {7, 8}) {
        SCOPED_TRACE(level);
        data().m_level = level;
        startRecording();
        // No "levels" record: the window opens and closes at once, and its closing decides.
        Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", level}, {"levelUp", true}});
        flush();
        const auto calls = loggedCalls({"refreshHighlights"});
        const bool bonus =
            std::find(calls.begin(), calls.end(), "Modules::Bonus::DailyBonusWindow open") != calls.end();
        EXPECT_EQ(bonus, level == 8) << testing::PrintToString(calls);
    }
    // TearDown does not reset the settings, so it is done here. The check in the loop is
    // non-fatal, so a mismatch still reaches this line.
    World::getInstance()->setSettings(Settings());
}

TEST_F(MainScreenProgress, StoredSettingsReachTheirWindows) {
    enterWorld();
    // Slider positions are stored unscaled and reach the panel scaled and cut to whole numbers.
    // Computing the expected text the same way keeps it right for any scale factor. The right
    // slider is stored as the string "300" and must give the same result as a number.
    const std::string left = std::to_string(static_cast<int>(scaleToScreen(100.f)));
    const std::string right = std::to_string(static_cast<int>(scaleToScreen(300.f)));
    struct Case {
        const char* key;
        core::Amf bottomPanel;
        std::vector<std::string> calls;
        std::vector<int> posted;
    };
    // The cases share one screen and their order matters: the third expects silence for belt "b3"
    // because the second has already set it. "Chat" and "playersTabsFilter" differ slightly from
    // real keys and show that a key must match exactly.
    const std::vector<Case> cases = {
        {"bottomPanelSettingsMobile",
         object({{"sliderLeftX", 100}, {"sliderRightX", "300"}, {"belt", "b2"}, {"linked", "l2"}}),
         {"GUIBottomPanel setSliders " + left + "," + right, "GUIBottomPanel setBeltPlace b2",
          "GUIBottomPanel refreshBelts true", "GUIBottomPanel setLinkedPlace l2",
          "GUIBottomPanel refreshLinked"},
         {BusEvent::kCurrentBeltChanged, BusEvent::kCurrentLinkedPanelChanged}},
        // Only one slider: the sliders stay, the belt and the place still apply.
        {"bottomPanelSettingsMobile",
         object({{"sliderLeftX", 100}, {"belt", "b3"}, {"linked", "l3"}}),
         {"GUIBottomPanel setBeltPlace b3", "GUIBottomPanel refreshBelts true",
          "GUIBottomPanel setLinkedPlace l3", "GUIBottomPanel refreshLinked"},
         {BusEvent::kCurrentBeltChanged, BusEvent::kCurrentLinkedPanelChanged}},
        // Unchanged and empty names post nothing.
        {"bottomPanelSettingsMobile", object({{"belt", "b3"}, {"linked", ""}}), {}, {}},
        {"chat", core::Amf(), {"GUIChatPanel loadTabs"}, {}},
        {"Chat", core::Amf(), {}, {}},
        {"storeSettingsMobile", core::Amf(), {"GUIStore loadSettings"}, {}},
        // The map reads its filters again and announces them.
        {"mapSettingsMobile", core::Amf(), {}, {BusEvent::kMapFiltersChanged}},
        // Every list of the chat: nearby, friends, raid and party (made with the panel) and the clan's.
        {"playersTabsFilters",
         core::Amf(),
         {"GUIChatUsersList loadFilters", "GUIChatUsersList loadFilters", "GUIChatUsersList loadFilters",
          "GUIChatUsersList loadFilters", "GUIChatUsersList loadFilters"},
         {}},
        {"playersTabsFilter", core::Amf(), {}, {}},
        {"globalSettings",
         core::Amf(),
         {"GUIGlobalSettings reloadMainPage", "GUIChatPanel loadSettings", "GUIPersWindow loadSettings"},
         {}},
    };
    // Slots 0 and 4 are filled before the loop because the playersTabsFilters case counts one
    // loadFilters call per list, five in all.
    gui->getChatPanel()->setUsersList(0, std::make_shared<GUIChatUsersList>());
    gui->getChatPanel()->setUsersList(4, std::make_shared<GUIChatUsersList>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Set before the event is posted, as the handler reads it from here. Both logs are then
        // restarted so that a case sees only its own calls and events.
        data().m_bottomPanelSettings = c.bottomPanel;
        startRecording();
        changes->events.clear();
        settingStored(c.key);
        // Nothing is filtered out this time, so an extra call of any kind fails the case, as does
        // a different order.
        EXPECT_EQ(loggedCalls(), c.calls);
        std::vector<int> posted;
        for (const auto& event : changes->events) posted.push_back(event.first);
        EXPECT_EQ(posted, c.posted);
    }
    // The last belt applied was also written to the user data, and the later cases, with empty
    // panel settings, did not disturb it.
    EXPECT_EQ(data().m_beltName, "b3");
}

// The chat is first put in the mode opposite to the screen's state, so only the handling of
// "chatState" can bring it back: off in the world, on in a fight.
TEST_F(MainScreenProgress, TheChatFollowsTheFightStateWhenItsStateIsStored) {
    enterWorld();
    auto chat = gui->getChatPanel();
    chat->setFightMode(true);
    settingStored("chatState");
    EXPECT_FALSE(chat->isFightMode());
    gui->setState(MainGUI::kStateFight);
    flush();
    // The panel is fetched again after the state change instead of reusing the earlier pointer,
    // and checked before use.
    chat = gui->getChatPanel();
    ASSERT_TRUE(chat);
    chat->setFightMode(false);
    settingStored("chatState");
    EXPECT_TRUE(chat->isFightMode());
}

}  // namespace
}  // namespace qm::test
