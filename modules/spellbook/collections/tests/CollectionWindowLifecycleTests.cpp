// The collections window's tabs across openings and entry points, and the filter popup: what it
// stores, what it refuses, how it reads a stored setting back and what the page then lists.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "protocol/session/SessionDescriptor.h"
#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIFlyPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/spellbook/collections/CollectionsFilter.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"
#include "modules/store/GUIFilterLevel.h"
#include "modules/store/GUIQualityFilters.h"
#include "records/ReputationRanks.h"

namespace qm::test {
namespace {

using Modules::Collections::LevelRange;
using Modules::Collections::Page;
using Modules::Collections::Window;

/// Two types: 1 "Трофеи" (order 2) and 2 "Древности" (order 1); collection 1 of type 1 rewards
/// kReward (quality 2), collection 2 of type 2 rewards A (quality 1), collection 3 of type 1
/// rewards B (quality 1).
class CollectionWindowTest : public CollectionsTest {
protected:
    // The types' order runs against their ids, so a window that sorted by id would open on the
    // wrong tab and be noticed.
    void SetUp() override {
        CollectionsTest::SetUp();
        AmfLongMap<Template::CollectionType> types;
        types[1] = Template::CollectionType(object({{"id", 1}, {"title", "Трофеи"}, {"order", 2}}));
        types[2] = Template::CollectionType(
            object({{"id", 2}, {"title", "Древности"}, {"order", 1}, {"url", "https://quillmoor.test/antiques"}}));
        store(&World::setCollectionTypes, std::move(types));
        AmfLongMap<Template::Collection> table;
        // Each row is the id, the type and the reward template. Type 1 has two collections so that
        // a filter has something to drop and something to keep.
        const int rows[][3] = {{1, 1, kReward}, {2, 2, A}, {3, 1, B}};
        for (const auto& r : rows)
            table[r[0]] = Template::Collection(object({{"id", r[0]},
                                                       {"title", "Коллекция " + std::to_string(r[0])},
                                                       {"collectionType", r[1]},
                                                       {"targetItem", r[2]},
                                                       {"items", object({{"0", C}})}}));
        store(&World::setCollections, std::move(table));
        // The upper end of a level range that was never stored; tests expect 7 wherever the
        // default shows.
        user()->getData().m_level = 7;
        // Starts with no stored choice, so the popup opens on its defaults unless a test puts
        // something in.
        user()->getData().m_collectionsFilterSettings = core::Amf();
        window = make<Window>();
        gui->addChild(window);
        // A plain frame for the popup to hang on, in tests where its position does not matter.
        gear = GUIFrame::create(10, 10);
    }
    void TearDown() override {
        // A test may end with the window open or closed, so its state is asked first.
        if (window->isOpen()) window->close();
        gui->removeChild(std::shared_ptr<GUIWidget>(window), true);
        window.reset();
        // Saving and resetting leave work for the next queue turn. It is run here, while the
        // fixture still stands, and does not spill into the next test.
        MainThreadQueue::getInstance()->drain();
        user()->getData().m_collectionsFilterSettings = core::Amf();
        CollectionsTest::TearDown();
    }
    // 0 stands for no current page; no type here has that id.
    int currentType() const {
        auto page = window->getCurrentCollectionsPage();
        return page ? page->getTypeId() : 0;
    }
    // The current page's collections in page order, empty when there is no page.
    std::vector<int> listed() const {
        std::vector<int> ids;
        if (auto page = window->getCurrentCollectionsPage())
            for (const auto* c : page->getCollections()) ids.push_back(c->m_fields.getInt(2));
        return ids;
    }
    // Counts only the commands that store a setting, so other traffic in the list does not disturb
    // the tests.
    int storeCommands() const {
        int n = 0;
        for (const auto& command : sent)
            if (command.get("cmd").toString() == "storeCustomData") ++n;
        return n;
    }
    // Opens the popup and hands back its widgets. It goes through the toggle, so it must be called
    // with the popup closed; on an open one it would close it. The widgets belong to the window
    // and are gone once the popup closes, so the reference must not be used after that.
    Window::FilterWidgets& popup(int typeId) {
        window->toggleFilterPopup(typeId, gear);
        EXPECT_TRUE(window->getFilterWidgets());
        return *window->getFilterWidgets();
    }
    // The queue runs first, so events posted by its work are delivered by the flush that follows.
    void pump() {
        MainThreadQueue::getInstance()->drain();
        flush();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<GUIFrame> gear;
};

TEST_F(CollectionWindowTest, TabsFollowOrderTheLastTabAndTheEntryPoints) {
    window->open();
    EXPECT_EQ(currentType(), 2) << "the first opening selects the first type by order";
    // selectGroup takes a type id, not a tab position: type 1 is the second tab here.
    window->selectGroup(1);
    EXPECT_EQ(currentType(), 1);
    window->close();
    window->open();
    EXPECT_EQ(currentType(), 1) << "the tab it closed on";
    window->close();

    // selectGroup on a closed window selects before opening.
    window->selectGroup(2);
    window->open();
    EXPECT_EQ(currentType(), 2);

    // Another type's collection: its tab, and the stored level ranges forgotten.
    window->setLevelRange(1, LevelRange{3, 5});
    window->openOnCollection(1);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(currentType(), 1);
    EXPECT_EQ(window->getLevelRange(1).min, 1);
    EXPECT_EQ(window->getLevelRange(1).max, 7);
    window->close();

    window->openOnCollection(99);
    EXPECT_FALSE(window->isOpen()) << "an unknown collection does not open the window";
}

// The upper end is the player's level at the time of the call and is not remembered from an
// earlier one. At level 1 the range is the single level 1.
TEST_F(CollectionWindowTest, ARangeNeverStoredRunsFromOneToThePlayersLevel) {
    for (int level : {1, 7, 40}) {
        // No range is set for type 5 in this test, so each call has to work out the default again.
        user()->getData().m_level = level;
        const LevelRange range = window->getLevelRange(5);
        EXPECT_EQ(range.min, 1);
        EXPECT_EQ(range.max, level);
    }
}

// Walks through a whole round: defaults, save, reopen, reset. Type 2's member is watched
// throughout, since all types share one setting and saving one must not wipe another.
TEST_F(CollectionWindowTest, SaveStoresTheTypesChoicesAndTheNextTurnClosesAndRebuilds) {
    // Another type's stored member stays as it is.
    core::Amf stored = object({{"2", object({{"collectionTypeId", 2}, {"notCollectedIsChecked", true}})}});
    user()->getData().m_collectionsFilterSettings = stored;
    window->open();
    window->selectGroup(1);
    pump();
    // Both rewards have the same order, so collection 3 of quality 1 comes before collection 1 of
    // quality 2.
    EXPECT_EQ(listed(), (std::vector<int>{3, 1}));

    auto& widgets = popup(1);
    EXPECT_TRUE(widgets.qualityButton->getQualities().empty());
    EXPECT_FALSE(widgets.notCollected->isChecked());
    EXPECT_FALSE(widgets.available->isChecked());
    EXPECT_EQ(widgets.level->getMinLevel(), 1);
    EXPECT_EQ(widgets.level->getMaxLevel(), 7);

    // None of the rewards is kept in collections, so this box alone would drop nothing; the
    // shorter list below is due to the qualities.
    widgets.notCollected->setChecked(true);
    widgets.qualityButton->setQualities({2, 3});
    // Only commands sent by the save itself may be counted.
    sent.clear();
    window->saveFilterSettings(1);
    EXPECT_EQ(storeCommands(), 1);
    EXPECT_TRUE(window->getFilterPanelIfBuilt()->isOpen()) << "closed on the next queue turn, not inside the click";
    const core::Amf& settings = user()->getCollectionsFilterSettings();
    const core::Amf& entry = settings.get("1");
    EXPECT_EQ(entry.get("collectionTypeId").toInt(), 1);
    EXPECT_EQ(Page::readQualities(entry.get("quality")), (std::list<int>{2, 3}));
    // Stored as a real boolean and not as 1, although the reading side accepts both.
    EXPECT_EQ(entry.get("notCollectedIsChecked").getKind(), core::AmfKind::True);
    EXPECT_EQ(entry.get("availableForCollectIsChecked").getKind(), core::AmfKind::False);
    EXPECT_EQ(settings.get("2").get("collectionTypeId").toInt(), 2);
    EXPECT_TRUE(settings.get("2").get("notCollectedIsChecked").toBool());

    // Runs the work the save put off: the popup closes and the page is built again with the stored
    // filter.
    pump();
    EXPECT_FALSE(window->getFilterPanelIfBuilt()->isOpen());
    // Quality 2 only: the reward of quality 1 (collection 3) is filtered out.
    EXPECT_EQ(listed(), (std::vector<int>{1}));

    // The popup opened again shows what was saved.
    auto& again = popup(1);
    EXPECT_EQ(again.qualityButton->getQualities(), (std::list<int>{2, 3}));
    // The button and the list under it each hold the qualities, and both must be filled from the
    // stored setting.
    EXPECT_EQ(again.qualityFrame->copyQualities(), (std::list<int>{2, 3}));
    EXPECT_TRUE(again.notCollected->isChecked());

    // "Сбросить": the member goes, the fields return to 1 and the player's level.
    again.level->setMinLevel(4);
    sent.clear();
    window->resetFilterSettings(1);
    EXPECT_EQ(storeCommands(), 1);
    // The member is removed, not left behind empty, so the type reads like one that was never
    // saved.
    EXPECT_TRUE(user()->getCollectionsFilterSettings().get("1").isUndefined());
    EXPECT_EQ(user()->getCollectionsFilterSettings().get("2").get("collectionTypeId").toInt(), 2);
    // Read through the window again and not through the reference taken before the reset.
    EXPECT_EQ(window->getFilterWidgets()->level->getMinLevel(), 1);
    EXPECT_EQ(window->getFilterWidgets()->level->getMaxLevel(), 7);
    EXPECT_TRUE(window->getFilterWidgets()->qualityButton->getQualities().empty());
    pump();
    EXPECT_EQ(listed(), (std::vector<int>{3, 1}));
}

// A range with its ends crossed would match no level from 1 up, so the save is dropped as a whole:
// no command, no stored member, no range. The popup closes all the same.
TEST_F(CollectionWindowTest, ALowerLevelAboveTheUpperStoresNothing) {
    window->open();
    window->selectGroup(1);
    auto& widgets = popup(1);
    // The upper end is set first, then the lower one above it, giving 30 to 10.
    widgets.level->setMaxLevel(10);
    widgets.level->setMinLevel(30);
    // If the widget corrected the bounds by itself, the save would be valid and the test would
    // prove nothing.
    ASSERT_GT(widgets.level->getMinLevel(), widgets.level->getMaxLevel()) << "the widget kept both bounds";
    sent.clear();
    window->saveFilterSettings(1);
    pump();
    EXPECT_EQ(storeCommands(), 0);
    EXPECT_TRUE(user()->getCollectionsFilterSettings().get("1").isUndefined());
    // The window keeps the default 1 to 7, so neither 30 nor 10 has got through.
    EXPECT_EQ(window->getLevelRange(1).min, 1);
    EXPECT_EQ(window->getLevelRange(1).max, 7);
    EXPECT_FALSE(window->getFilterPanelIfBuilt()->isOpen());
}

// Stored settings may come back in other kinds than were written. Flags are taken from booleans,
// whole numbers and the strings "1" and "0"; anything else counts as unchecked and never as an
// error.
TEST_F(CollectionWindowTest, AStoredSettingIsReadLeniently) {
    struct Case {
        const char* name;
        core::Amf entry;
        std::list<int> qualities;
        bool notCollected;
        bool available;
    };
    // The quality list may be dense or an object keyed by position: {"0": 3, "1": 4} reads as 3,
    // 4. The order is kept, so 5, 1 is not sorted, while a bare string "2" is no list and gives
    // none.
    const std::vector<Case> cases = {
        {"strings \"1\" and \"0\"",
         object({{"notCollectedIsChecked", "1"}, {"availableForCollectIsChecked", "0"}}),
         {},
         true,
         false},
        {"whole numbers, a keyed quality list",
         object({{"quality", object({{"0", 3}, {"1", 4}})},
                 {"notCollectedIsChecked", 0},
                 {"availableForCollectIsChecked", 1}}),
         {3, 4},
         false,
         true},
        {"wrong kinds read as nothing",
         object({{"quality", "2"}, {"notCollectedIsChecked", "да"}, {"availableForCollectIsChecked", object({})}}),
         {},
         false,
         false},
        {"a dense quality list", object({{"quality", core::Amf(std::vector<core::Amf>{5, 1})}}), {5, 1}, false, false},
    };
    window->open();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Written straight into the user's data, past the save, so the kinds reach the reader
        // untouched.
        user()->getData().m_collectionsFilterSettings = object({{"1", test.entry}});
        auto& widgets = popup(1);
        EXPECT_EQ(widgets.qualityButton->getQualities(), test.qualities);
        EXPECT_EQ(widgets.notCollected->isChecked(), test.notCollected);
        EXPECT_EQ(widgets.available->isChecked(), test.available);
        // popup() toggles, so an open popup here would be closed by the next case instead of
        // opened.
        window->closeFilterPopup();
    }
}

// The quality button's selected state has to follow its list both ways, and a second press of the
// gear must also drop the widgets.
TEST_F(CollectionWindowTest, TheGearAndTheQualityButtonToggle) {
    window->open();
    auto& widgets = popup(1);
    EXPECT_TRUE(window->getFilterPanelIfBuilt()->isOpen());
    window->toggleQualityFrame();
    EXPECT_TRUE(widgets.qualityFrame->isOpen());
    EXPECT_TRUE(widgets.qualityButton->isSelected());
    window->toggleQualityFrame();
    EXPECT_FALSE(widgets.qualityFrame->isOpen());
    EXPECT_FALSE(widgets.qualityButton->isSelected());
    window->toggleFilterPopup(1, gear);
    EXPECT_FALSE(window->getFilterPanelIfBuilt()->isOpen());
    // The widgets live only as long as the popup is open, which is why popup() fetches them anew.
    EXPECT_FALSE(window->getFilterWidgets());
}

TEST_F(CollectionWindowTest, TheHeaderOfATypeWithoutReputationAndItsLink) {
    std::vector<std::string> opened;
    // Catches links instead of opening them. It writes into a local list, so it is taken off at
    // the end of the test.
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    // Links open only once a game server has been entered.
    CommandSender::getInstance()->setSession(std::make_unique<SessionDescriptor>());
    window->open();
    ASSERT_EQ(currentType(), 2);
    auto reputation = window->getTitleButton(0);
    auto more = window->getTitleButton(1);
    ASSERT_TRUE(reputation && more);
    // Type 2 names no reputation, so its button is faded and also takes no clicks; the fade alone
    // would leave it working.
    EXPECT_EQ(reputation->getOpacity(), 127);
    EXPECT_FALSE(reputation->isInteractive());
    // Keeps the comparison below from passing as 0 against 0.
    ASSERT_GT(window->getTitleButtonsWidth(), 0);
    EXPECT_EQ(window->getSheetIfBuilt()->getTabs()->getPaddingRight(), window->getTitleButtonsWidth())
        << "the tabs stop short of the title buttons";
    // The click is passed straight to the widget, so the test does not depend on where the button
    // lies.
    more->onWidgetEvent(more.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://quillmoor.test/antiques"}));
    // 158 builds the header again at once.
    Model::getInstance()->post(BusEvent::kAttrsChanged, {});
    flush();
    // The old button is still held in a local pointer, so a different address really means a new
    // button.
    EXPECT_NE(window->getTitleButton(0), reputation);
    Platform::setUrlOpener(nullptr);
    // The session is removed again, since the sender is shared beyond this test.
    CommandSender::getInstance()->setSession(nullptr);
}

TEST_F(CollectionWindowTest, AReputationTypeShowsItsIndicatorBesideTheTitle) {
    AmfLongMap<Reputation> reputations;
    reputations[50] = Reputation(object({{"id", 50}, {"title", "Травничество"}, {"attr", "repHerbs"}}));
    store(&World::setReputations, std::move(reputations));
    store(&World::setReputationRanks,
          ReputationRanks::readFromAmf(object({{"501", object({{"id", 501},
                                                               {"title", "Ученик"},
                                                               {"attrValue", 100},
                                                               {"quality", 1},
                                                               {"reputationId", 50}})}})));
    // The key is the name given in the reputation's "attr". With 40 reached and the next rank at
    // 100, the caption must read "40/100".
    user()->getData().m_attrs["repHerbs"] = 40;
    // The types are replaced before the window opens, as its tabs are made from them. Only type 3
    // has a repId.
    AmfLongMap<Template::CollectionType> types;
    types[1] = Template::CollectionType(object({{"id", 1}, {"title", "Трофеи"}, {"order", 2}}));
    types[2] = Template::CollectionType(object({{"id", 2}, {"title", "Древности"}, {"order", 1}}));
    types[3] = Template::CollectionType(object({{"id", 3}, {"title", "Промыслы"}, {"order", 3}, {"repId", 50}}));
    store(&World::setCollectionTypes, std::move(types));

    window->open();
    auto caption = window->getSheetIfBuilt()->getCaption();
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->findChildByName("collections_reputation", true, false)) << "no indicator for repId 0";
    window->selectGroup(3);
    ASSERT_EQ(currentType(), 3);
    // Fetched again after the tab switch, so the look-up does not rest on the caption of the tab
    // before.
    caption = window->getSheetIfBuilt()->getCaption();
    auto indicator = std::dynamic_pointer_cast<GUIFrame>(caption->findChildByName("collections_reputation", true, false));
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isVisible());
    bool captioned = false;
    for (const auto& child : indicator->getChildren())
        if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) captioned = label->getText() == "40/100";
    EXPECT_TRUE(captioned) << "the value toward the next rank";
    auto toReputation = window->getTitleButton(0);
    ASSERT_TRUE(toReputation);
    // The counterpart to a type without reputation: the same button is solid and can be pressed.
    EXPECT_TRUE(toReputation->isInteractive());
    EXPECT_EQ(toReputation->getOpacity(), 255);
    user()->getData().m_attrs.erase("repHerbs");
}

// The two panels are children of different widgets, so positions are compared only after being
// brought into one common space: the window for the popup, the popup for the quality list.
TEST_F(CollectionWindowTest, ThePopupHangsUnderTheGearAndTheQualityListUnderItsButton) {
    window->open();
    // One frame is run first, so the caption is laid out before anything is measured.
    window->update(0.016f);
    // The real button is used here, not the fixture's frame, because its place in the window is
    // what the popup follows.
    auto gearButton = window->getSheetIfBuilt()->getCaption()->findChildByName("button_collections_filter", true, false);
    ASSERT_TRUE(gearButton);
    gearButton->onWidgetEvent(gearButton.get(), 0, GUIWidget::kUiClicked, {});
    auto panel = window->getFilterPanelIfBuilt();
    ASSERT_TRUE(panel && panel->isOpen());
    // Both points in the window's space: the panel's top centre 20 (scaled) below the gear's bottom middle.
    const auto inWindow = [this](GUIWidget& widget, float x, float y) {
        // Goes through world coordinates, so it holds for a widget at any depth below the window.
        return window->worldToNode(widget.nodeToWorld(cocos2d::CCPoint(x, y)));
    };
    // y grows upwards, so 0 is the lower edge and the full height is the upper one; moving down
    // means subtracting.
    const cocos2d::CCPoint gearBottom = inWindow(*gearButton, gearButton->getWidth() / 2.f, 0.f);
    const cocos2d::CCPoint panelTop = inWindow(*panel, panel->getWidth() / 2.f, static_cast<float>(panel->getHeight()));
    // One unit of slack allows for rounding when halves of odd widths are placed on whole
    // positions.
    EXPECT_NEAR(panelTop.x, gearBottom.x, 1.f);
    EXPECT_NEAR(panelTop.y, gearBottom.y - Gui::Units::S(20.f), 1.f);

    auto& widgets = *window->getFilterWidgets();
    // The popup's own layout is settled before the list is hung below one of its buttons.
    widgets.popup->updateLayout();
    window->toggleQualityFrame();
    ASSERT_TRUE(widgets.qualityFrame->isOpen());
    const auto inPopup = [&widgets](GUIWidget& widget, float x, float y) {
        return widgets.popup->worldToNode(widget.nodeToWorld(cocos2d::CCPoint(x, y)));
    };
    auto& button = *widgets.qualityButton;
    auto& frame = *widgets.qualityFrame;
    const cocos2d::CCPoint buttonBottom = inPopup(button, button.getWidth() / 2.f, 0.f);
    const cocos2d::CCPoint frameTop = inPopup(frame, frame.getWidth() / 2.f, static_cast<float>(frame.getHeight()));
    EXPECT_NEAR(frameTop.x, buttonBottom.x, 1.f);
    EXPECT_NEAR(frameTop.y, buttonBottom.y - Gui::Units::S(20.f), 1.f);

    gearButton->onWidgetEvent(gearButton.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(panel->isOpen()) << "the gear again closes the popup";
}

// Rebuilding hidden pages on every item change would be wasted work, so they are only marked and
// catch up when their tab is chosen.
TEST_F(CollectionWindowTest, ItemChangesDirtyEveryPageAndRebuildOnlyTheShownOne) {
    window->open();
    pump();
    auto shown = window->findPage(2);
    auto other = window->findPage(1);
    ASSERT_TRUE(shown && other);
    // Clears what opening has left, so any mark seen later comes from the event.
    window->setPagesDirty(false);
    // The player was given no such item in this test: the pages are marked by the event alone,
    // with no look at the template.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i1")}});
    flush();
    // The event only marks; the shown page is rebuilt in the window's next update.
    window->update(0.016f);
    EXPECT_FALSE(shown->isDirty()) << "the shown page was rebuilt";
    EXPECT_TRUE(other->isDirty());
    window->selectGroup(1);
    EXPECT_FALSE(other->isDirty()) << "rebuilt when shown";

    // A closed window lets the event pass: neither page is marked, and the update rebuilds
    // nothing.
    window->close();
    window->setPagesDirty(false);
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i1")}});
    flush();
    window->update(0.016f);
    EXPECT_FALSE(shown->isDirty());
    EXPECT_FALSE(other->isDirty());
}

// While a target is set it has the last word on the tab, at each opening and after each item
// change. A tab chosen by hand in an open window holds only until then.
TEST_F(CollectionWindowTest, ATargetCollectionBringsItsTabBack) {
    TargetObjectVO target;
    target.setSubType("collectItem");
    target.setId(1);  // of type 1, not the first tab
    // Setting the target on a closed window stores it and does not open the window.
    window->showQuestTarget(target);
    EXPECT_FALSE(window->isOpen());
    window->open();
    EXPECT_EQ(currentType(), 1) << "a target set while closed shows at the next opening";

    window->selectGroup(2);
    // Makes sure the hand-picked tab was accepted first, or the jump back below would show
    // nothing.
    ASSERT_EQ(currentType(), 2);
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i1")}});
    flush();
    window->update(0.016f);
    EXPECT_EQ(currentType(), 1) << "an item change while the target stays set";

    window->close();
    window->selectGroup(2);
    window->open();
    EXPECT_EQ(currentType(), 1) << "selecting a type with a target set ends on the target's tab";

    // With the target gone, the same close, select and open sequence as before must now keep type
    // 2.
    window->clearQuestTargets();
    window->close();
    window->selectGroup(2);
    window->open();
    EXPECT_EQ(currentType(), 2);
}

}  // namespace
}  // namespace qm::test
