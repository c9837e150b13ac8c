// The shipyard window's modes, its selection and pages, and the pages of a ship, over a clan
// dock of three ships and a bag with ship equipment.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipJournalPage.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

using qm::test::object;

// Opens the shipyard window and its pages over a small clan dock, feeds them widget and bus events
// by hand, and reads the resulting widgets back. A click makes the window post a request to Model,
// and the request, once delivered, changes the mode or the selection; hence the flush before
// nearly any check. The fixture catches sent commands in one list and the selection and mode
// events in another. A party with this template whose id is a ship's id turns the ship list into
// the view of that one ship.
constexpr int kCrewTpl = 77;

/// Records the bus events it hears: "id key=value" for string and mode parameters.
struct DockBusRecorder : EventListener {
    std::vector<std::string> events;
    // Copies the parameters into a sorted map so the line does not depend on their stored order:
    // "mode" comes before "upgradeShipId". The pointer form of any_cast gives null for another
    // type, which leaves the value blank instead of throwing. The tests need that, as they post
    // wrongly typed parameters on purpose.
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        std::string line = std::to_string(eventId);
        const std::map<std::string, boost::any> sorted(params.begin(), params.end());
        for (const auto& [key, value] : sorted) {
            line += " " + key + "=";
            if (const auto* s = boost::any_cast<std::string>(&value)) line += *s;
            if (const auto* m = boost::any_cast<SeadDockMode>(&value)) line += std::to_string(static_cast<int>(*m));
        }
        events.push_back(line);
    }
};

// Keeps the ships, records and listeners that the window and page tests share. Ships a, b and c
// use templates 1, 2 and 3, and the clan id is set, so the window opens as a clan's shipyard.
class SeaDockTest : public qm::test::DirectorTestContext {
protected:
    // Stores the records and the dock before any window exists, and registers the recorder last,
    // so that it hears what the tests cause and nothing from the setup.
    void SetUp() override {
        DirectorTestContext::SetUp();
        qm::test::loadTestAtlas();
        // Passing the difference brings the server time to 10000 whatever it was before, so tests
        // do not depend on the time left by earlier ones.
        CommandSender::getInstance()->update(static_cast<float>(10000.0 - getServerTime()));
        AmfLongMap<ShipTpl> tpls;
        // All three templates have order 0, so the ship list falls back to template ids and shows
        // a, b, c.
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шхуна"}, {"kind", 1}, {"order", 0},
                                  {"skills", object({{"hp", 100.0}})}, {"backPictureMobile", ""}}));
        tpls[2] = ShipTpl(object({{"id", 2}, {"title", "Бриг"}, {"kind", 2}, {"order", 0}}));
        tpls[3] = ShipTpl(object({{"id", 3}, {"title", "Плот"}, {"kind", 3}, {"order", 0}}));
        world->setShipTpls(std::move(tpls));
        AmfLongMap<ShipKind> kinds;
        // slotsMask adds up the shipSlots bits below: 5 is 1 + 4, so slotA and slotC; 7 is all
        // three; 0 is none. The sections of the three ships make 1 + 2 + 1 = 4.
        kinds[1] = ShipKind(object({{"id", 1}, {"sectionsCnt", 1}, {"slotsMask", 5}}));
        kinds[2] = ShipKind(object({{"id", 2}, {"sectionsCnt", 2}, {"slotsMask", 7}}));
        kinds[3] = ShipKind(object({{"id", 3}, {"sectionsCnt", 1}, {"slotsMask", 0}}));
        world->setShipKinds(std::move(kinds));
        AmfLongMap<DockTpl> docks;
        // With 4 sections taken the dock shows 4/5, and 0/5 once its ships are gone.
        docks[1] = DockTpl(object({{"id", 1}, {"maxSectionsCnt", 5}}));
        world->setDockTpls(std::move(docks));
        // partyTplId is what tells a ship's crew from any other party, so it has to be the
        // template that makeCrew sets.
        world->setSeaportSettings(SeaportSettings(
            object({{"shipSlots", object({{"slotA", 1}, {"slotB", 2}, {"slotC", 4}})},
                    {"shipStates", object({{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}})},
                    {"dockStates", object({{"Idle", 0}, {"Constructing", 1}, {"Busy", 2}})},
                    {"partyTplId", kCrewTpl}})));
        AmfLongMap<Slot> slots;
        // Gives each ship slot the id 900 plus its bit, which makes 901, 902 and 904. The item
        // templates below point at these ids.
        for (int mask : {1, 2, 4}) {
            Slot slot;
            slot.setId(900 + mask);
            slot.setShipMask(mask);
            slot.setPicture("static/data/gui/bagtile.png");
            slots[900 + mask] = slot;
        }
        // This slot gets no ship mask, so the helmet that uses it is a normal item and not ship
        // equipment.
        Slot head;
        head.setId(5);
        slots[5] = head;
        world->setSlots(std::move(slots));
        AmfLongMap<ItemTpl> items;
        items[501] = ItemTpl(object({{"id", 501}, {"title", "Пушка"}, {"slotId", 901}}));
        items[502] = ItemTpl(object({{"id", 502}, {"title", "Парус"}, {"slotId", 904}}));
        items[503] = ItemTpl(object({{"id", 503}, {"title", "Шлем"}, {"slotId", 5}}));
        world->setItemTpls(std::move(items));

        std::map<std::string, ShipVO> ships;
        addShip(ships, "b", 2, "Ворон");
        addShip(ships, "a", 1, "Чайка");
        addShip(ships, "c", 3, "Бочка");
        dock().setId(1);
        dock().setDockTplId(1);
        dock().setShips(ships);
        // A non-zero id puts the player in a clan. The bag page shows nothing without one.
        user().getData().m_clan.setId(12);
        // The sink captures the fixture, so TearDown must remove it before the fixture is gone. It
        // keeps the command and the ship id.
        CommandSender::setSendSink([this](const core::Amf& envelope, bool) {
            sent.push_back(envelope.get("cmd").toString() + " " + envelope.get("shipId").toString());
            return 1;
        });
        for (int id : {BusEvent::kShipSelected, BusEvent::kSeaDockModeRequested})
            Model::getInstance()->addListener(id, &recorder);
    }
    // Listeners and the sink go first, since both point into this fixture. Flushing after that
    // delivers what is still queued without reaching the recorder, and while the records are still
    // there; they are cleared afterwards.
    void TearDown() override {
        for (int id : {BusEvent::kShipSelected, BusEvent::kSeaDockModeRequested})
            Model::getInstance()->removeListener(id, &recorder);
        CommandSender::setSendSink(nullptr);
        Model::getInstance()->flush();
        dock().clear();
        // A party left behind would make the next window open in the crew view.
        user().getData().m_party = PartyVO();
        user().getData().m_clan.setId(0);
        user().getBag().setItems({});
        world->setShipTpls({});
        world->setShipKinds({});
        world->setDockTpls({});
        world->setSlots({});
        world->setItemTpls({});
        world->setSeaportSettings(SeaportSettings());
        DirectorTestContext::TearDown();
    }

    // Fills a local map, not the dock; SetUp stores the finished map in one go. The state is not
    // set here, so a test that needs a working ship sets it itself.
    static void addShip(std::map<std::string, ShipVO>& ships, const std::string& id, int tpl, const std::string& title) {
        ShipVO& ship = ships[id];
        ship.setId(id);
        ship.setTitle(title);
        ship.setShipTplId(tpl);
    }
    static UserVO& user() { return *World::getInstance()->getUserVO(); }
    static DockVO& dock() { return user().getData().m_dock; }
    // Dereferences the lookup, so the id has to be one the dock holds.
    static ShipVO& ship(const std::string& id) { return *dock().findShip(id); }
    // A crew is a party whose id is the ship's id and whose template is the one named in the
    // settings; both are needed.
    void makeCrew(const std::string& shipId) {
        user().getData().m_party.setId(shipId);
        user().getData().m_party.setTplId(kCrewTpl);
    }
    // Flushes at once, so the listeners have already run when this returns and the caller can
    // check straight away.
    static void post(int id, EventParams params) {
        Model::getInstance()->post(id, params);
        Model::getInstance()->flush();
    }
    static EventParams shipParams(const std::string& id) { return EventParams{{"shipId", id}}; }
    // The slot is the ship bit (1, 2 or 4) for an item fitted to a ship, and 0 for one lying in
    // the bag. It is not the id of the Slot record.
    static ItemData item(const std::string& id, int tpl, int slot) {
        ItemData data;
        data.setId(id);
        data.setItemTplId(tpl);
        data.setSlot(slot);
        data.setPlaceCount("bag", 1);
        return data;
    }
    // Opening in list mode posts the selection of the first ship. The flush delivers it, so the
    // returned window has settled and the recorder has heard it.
    std::shared_ptr<GUISeaDock> openDock() {
        auto window = std::make_shared<GUISeaDock>();
        window->init();
        window->openDock();
        Model::getInstance()->flush();
        return window;
    }
    // Gives an empty list when the window has no tab panel, as in the construction mode.
    static std::vector<int> tabTags(const GUISeaDock& window) {
        std::vector<int> tags;
        if (window.getTabs())
            for (const auto& tab : window.getTabs()->getTabs()) tags.push_back(tab->getTag());
        return tags;
    }

    World* const world = World::getInstance();
    std::vector<std::string> sent;
    DockBusRecorder recorder;
};

// ---- the window's modes ----

TEST_F(SeaDockTest, TheModesBuildTheirOwnWidgets) {
    // An empty crewShip means that no party is made, and an empty posted that opening must post
    // nothing.
    struct Case {
        const char* name;
        std::string crewShip;
        bool emptyDock;
        SeadDockMode mode;
        std::vector<int> tabs;
        bool list, occupancy, bottom;
        std::string title, caption, selected, posted;
    };
    // Without a crew the window lists the ships and chooses the first. With one it shows the
    // crew's ship alone, takes the template's title as its caption, swaps the tabs and posts no
    // selection. An empty dock still posts a selection, with an empty ship id.
    const std::vector<Case> cases = {
        {"list", "", false, SeadDockMode::ShipList, {1, 3}, true, true, true, "Чайка", "ВЕРФЬ", "a", "364 shipId=a"},
        {"crew", "b", false, SeadDockMode::ShipView, {1, 2, 4}, false, false, false, "Ворон", "БРИГ", "b", ""},
        {"empty dock", "", true, SeadDockMode::ShipList, {1, 3}, true, true, true, "Корабль не выбран", "ВЕРФЬ", "",
         "364 shipId="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        // Nothing puts the ships back within the loop, so the row with the empty dock has to stay
        // last.
        if (c.emptyDock) dock().setShips({});
        if (!c.crewShip.empty()) makeCrew(c.crewShip);
        auto window = openDock();
        EXPECT_EQ(window->getMode(), c.mode);
        EXPECT_EQ(tabTags(*window), c.tabs);
        EXPECT_EQ(bool(window->getShipList()), c.list);
        EXPECT_EQ(bool(window->getOccupancyLabel()), c.occupancy);
        EXPECT_EQ(bool(window->getBottomButton()), c.bottom);
        // The help button is missing in the crew view, which is the one mode here that a crew ship
        // brings about.
        EXPECT_EQ(window->isHelpButtonVisible(), c.crewShip.empty());
        EXPECT_EQ(window->getShipTitleLabel()->getStoredText(), c.title);
        EXPECT_EQ(window->getSuperTitleLabel()->getStoredText(), Utils::toUpper(std::string(c.caption)));
        EXPECT_EQ(window->getSelectedShipId(), c.selected);
        EXPECT_EQ(window->getPage(), 1);
        ASSERT_TRUE(window->getRenameButton());
        // The rename button exists in both modes and is merely hidden when there is no ship to
        // rename.
        EXPECT_EQ(window->getRenameButton()->isHidden(), c.selected.empty());
        if (c.list) {
            EXPECT_EQ(window->getHelpTopic(), "window_ship_list");
            // The count is in sections, not ships: three ships take 4 of 5, because the brig's
            // kind needs two.
            EXPECT_EQ(window->getOccupancyLabel()->getStoredText(), c.emptyDock ? "Занято: 0/5" : "Занято: 4/5");
            EXPECT_EQ(window->getListLabel()->getStoredText(), "Список судов");
            EXPECT_GE(window->getListColumnWidth(), S(520.f));
            EXPECT_EQ(window->getBottomButton()->getTag() >= 0, true);
        }
        EXPECT_EQ(window->getInfoPage()->getShipId(), c.selected);
        if (c.posted.empty())
            EXPECT_TRUE(recorder.events.empty());
        else
            EXPECT_EQ(recorder.events, (std::vector<std::string>{c.posted}));
        window->close();
        // Closing has to let go of every widget the window holds, because opening it again builds
        // them anew for whatever mode applies then.
        EXPECT_EQ(window->countWidgetMembers(), 0);
        EXPECT_EQ(window->getMode(), SeadDockMode::Unavailable);
        // Ends the crew before the next row; otherwise the empty dock would be opened as a crew's
        // ship.
        user().getData().m_party = PartyVO();
    }
}

// Follows the selection through three events: another ship chosen, new data for the chosen ship,
// and a ship id that the dock does not hold.
TEST_F(SeaDockTest, TheShipListIsInTemplateOrderAndKeepsTheChosenShip) {
    auto window = openDock();
    auto list = window->getShipList()->getList();
    ASSERT_EQ(list->getItemCount(), 3);
    std::vector<std::string> ids;
    // The vertical list keeps its top row last.
    for (int i = 2; i >= 0; --i) ids.push_back(std::dynamic_pointer_cast<GUIShipItem>(list->getItemAt(i))->getShipId());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
    // The selected row has to agree with the window's own selected id, which is "a" after opening.
    EXPECT_EQ(std::dynamic_pointer_cast<GUIShipItem>(list->getSelectedItem())->getShipId(), "a");

    // Posts what a choice in the list would post; the window learns of a selection through this
    // event.
    post(BusEvent::kShipSelected, shipParams("b"));
    EXPECT_EQ(window->getSelectedShipId(), "b");
    EXPECT_EQ(window->getShipTitleLabel()->getStoredText(), "Ворон");
    EXPECT_EQ(window->getSuperTitleLabel()->getStoredText(), Utils::toUpper(std::string("Верфь")))
        << "only the crew view takes the template's title";
    // A ship's data keeps the choice; the list is rebuilt around it.
    ship("b").setTitle("Ворон II");
    // The event carries just the id, so the window reads the new title from the dock. The list is
    // fetched from the window again below, as its rows have been rebuilt.
    post(BusEvent::kShipInfo, shipParams("b"));
    EXPECT_EQ(window->getSelectedShipId(), "b");
    EXPECT_EQ(window->getShipTitleLabel()->getStoredText(), "Ворон II");
    EXPECT_EQ(std::dynamic_pointer_cast<GUIShipItem>(window->getShipList()->getList()->getSelectedItem())->getShipId(),
              "b");
    // A ship the dock lost is no choice.
    post(BusEvent::kShipSelected, shipParams("gone"));
    // The unknown id is not kept: the selection becomes empty and the title and button follow it.
    EXPECT_EQ(window->getSelectedShipId(), "");
    EXPECT_EQ(window->getShipTitleLabel()->getStoredText(), "Корабль не выбран");
    EXPECT_TRUE(window->getRenameButton()->isHidden());
}

// Building the widgets again is what makes a mode change costly, so the rebuild count shows which
// requests cause one.
TEST_F(SeaDockTest, ModeRequestsRebuildOnlyForAnotherMode) {
    auto window = openDock();
    const int rebuilds = window->getRebuildCount();
    // The mode is already the ship list, so nothing is rebuilt, but the ship to upgrade is still
    // taken over from the request.
    EventParams same{{"mode", SeadDockMode::ShipList}, {"upgradeShipId", std::string("a")}};
    post(BusEvent::kSeaDockModeRequested, same);
    EXPECT_EQ(window->getRebuildCount(), rebuilds);
    EXPECT_EQ(window->getUpgradeShipId(), "a");

    // Broken requests are logged and change nothing.
    post(BusEvent::kSeaDockModeRequested, EventParams{{"upgradeShipId", std::string()}});
    post(BusEvent::kSeaDockModeRequested, EventParams{{"mode", 1}, {"upgradeShipId", std::string()}});
    post(BusEvent::kShipSelected, EventParams{{"shipId", 5}});
    EXPECT_EQ(window->getRebuildCount(), rebuilds);
    EXPECT_EQ(window->getUpgradeShipId(), "a");
    EXPECT_EQ(window->getSelectedShipId(), "a");

    // "Создать корабль" asks for the construction list; the request rebuilds.
    recorder.events.clear();
    // Calls the handler directly with the button's id, as a click would. The handler posts the
    // request, and the mode changes in the flush that follows.
    window->onWidgetEvent(window->getBottomButton().get(), GUISeaDock::kCreateButtonId, GUIWidget::kUiClicked, UiEventPoint());
    Model::getInstance()->flush();
    EXPECT_EQ(window->getMode(), SeadDockMode::Construct);
    // The plain create button sends an empty upgrade id, so the "a" stored by the earlier request
    // does not turn the build into an upgrade.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"365 mode=1 upgradeShipId="}));
    ASSERT_TRUE(window->getCreateFrame());
    EXPECT_FALSE(window->getShipList());
    // The construction mode has neither tabs nor the ship list; the create frame takes their
    // place, while the occupancy label stays.
    EXPECT_TRUE(tabTags(*window).empty());
    EXPECT_EQ(window->getHelpTopic(), "window_ship_create");
    EXPECT_EQ(window->getShipTitleLabel()->getStoredText(),
              "Внимание! При постойке корабля ресурсы будут списаны из вашего рюкзака.");
    EXPECT_EQ(window->getOccupancyLabel()->getStoredText(), "Занято: 4/5");

    recorder.events.clear();
    window->onWidgetEvent(window->getBottomButton().get(), GUISeaDock::kBackButtonId, GUIWidget::kUiClicked, UiEventPoint());
    Model::getInstance()->flush();
    // Compares the first event alone, since the return to the list can bring a selection event
    // after it.
    EXPECT_EQ(recorder.events.front(), "365 mode=0 upgradeShipId=");
    EXPECT_EQ(window->getMode(), SeadDockMode::ShipList);
    EXPECT_TRUE(window->getShipList());

    // An upgrade request names its ship.
    post(BusEvent::kSeaDockModeRequested, EventParams{{"mode", SeadDockMode::Construct}, {"upgradeShipId", std::string("a")}});
    EXPECT_EQ(window->getShipTitleLabel()->getStoredText(),
              "Внимание! При улучшении корабля ресурсы будут списаны из вашего рюкзака.");
}

// The button shows for an idle ship and hides while the ship is being repaired, then returns once
// the work is over.
TEST_F(SeaDockTest, TheRenameButtonFollowsTheShipsWork) {
    auto window = openDock();
    ASSERT_EQ(window->getSelectedShipId(), "a");
    EXPECT_FALSE(window->getRenameButton()->isHidden());
    // The button is placed from the title's left edge, 20 units away from it, so it has to move
    // whenever the title's width changes.
    EXPECT_EQ(window->getRenameButton()->getRight(), window->getShipTitleLabel()->getLeft() - S(20.f));
    // State 2 is Repairing in the fixture's settings. Setting it changes the data alone; the
    // window looks again when the event arrives.
    ship("a").setState(2);
    post(BusEvent::kShipStateChanged, EventParams{{"shipId", std::string("a")}, {"arrival", false}});
    EXPECT_TRUE(window->getRenameButton()->isHidden());
    ship("a").setState(0);
    post(BusEvent::kShipStateChanged, EventParams{{"shipId", std::string("a")}, {"arrival", false}});
    EXPECT_FALSE(window->getRenameButton()->isHidden());
}

TEST_F(SeaDockTest, TabsSwitchPagesAndReopeningStartsOnTheInfoPage) {
    // The stats and journal tabs, 2 and 4, exist in the crew view but not in the list view.
    makeCrew("a");
    auto window = openDock();
    ASSERT_TRUE(window->getInfoPage()->isOpen());
    EXPECT_FALSE(window->getStatsPage()->isOpen());
    // The recorder is used to show that something did not happen: its call list must stay empty
    // when the open page's own tab is selected. It is detached before the window is closed.
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    // The shown page's tab does nothing.
    window->onWidgetEvent(window->getTabs().get(), GUISeaDock::kTabsId, GUITabPanel::kUiTabSelected,
                          UiEventPoint{0, 1, 0.f});
    EXPECT_TRUE(callRecorder.calls().empty());

    // The tab's tag travels in the second field of the event point. Changing to a page opens it
    // with the window's ship and closes the page shown before.
    window->onWidgetEvent(window->getTabs().get(), GUISeaDock::kTabsId, GUITabPanel::kUiTabSelected,
                          UiEventPoint{0, 2, 0.f});
    EXPECT_EQ(window->getPage(), 2);
    EXPECT_TRUE(window->getStatsPage()->isOpen());
    EXPECT_FALSE(window->getInfoPage()->isOpen());
    EXPECT_EQ(window->getStatsPage()->getShipId(), "a");
    EXPECT_EQ(window->getStatsPage()->getTitleLabel()->getStoredText(), "Характеристики корабля");

    // Clears earlier commands so that the comparison below proves that opening the journal sends
    // exactly one request, for this ship.
    sent.clear();
    window->onWidgetEvent(window->getTabs().get(), GUISeaDock::kTabsId, GUITabPanel::kUiTabSelected,
                          UiEventPoint{0, 4, 0.f});
    EXPECT_TRUE(window->getJournalPage()->isOpen());
    EXPECT_EQ(sent, (std::vector<std::string>{"getShipJournal a"}));
    callRecorder.detach();

    window->close();
    // The same window object was left on page 4. Reopening must not remember that, so it starts on
    // page 1 again.
    window->openDock();
    EXPECT_EQ(window->getPage(), 1);
    EXPECT_TRUE(window->getInfoPage()->isOpen());
}

// ---- the pages ----

TEST_F(SeaDockTest, TheStatsPageFollowsItsShipButNotItsState) {
    // Adds the margins to the wanted inner width, so the frame inside is exactly 101 wide. The
    // columns come out as 70 and 30, one short of the frame, which shows that fractions are
    // dropped.
    auto page = std::make_shared<GUIStatsShipPage>(101 + 2 * S(16.f) + 2 * S(4.f), 400);
    page->init();
    // An id that the dock does not hold gives the placeholder title and hides the frame, the same
    // as having no ship chosen.
    page->setShipId("nowhere");
    page->refresh();
    EXPECT_EQ(page->getTitleLabel()->getStoredText(), "Корабль не выбран");
    EXPECT_TRUE(page->getStatsFrame()->isHidden());

    page->setShipId("a");
    // setShipId stores the choice, listen starts hearing events and refresh draws. The page needs
    // all three here, as the events below are expected to reach it.
    page->listen();
    page->refresh();
    EXPECT_EQ(page->getTitleLabel()->getStoredText(), "Характеристики корабля");
    ASSERT_EQ(page->getStatsFrame()->getInnerWidth(), 101);
    EXPECT_EQ(page->getColumnWidths(), (std::vector<int>{70, 30}));
    EXPECT_EQ(page->getStatsFrame()->getChildren().size(), 1u);

    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    // A state change does not affect the statistics and is ignored even for the page's own ship.
    // The item event concerns ship b and is dropped by its id.
    post(BusEvent::kShipStateChanged, EventParams{{"shipId", std::string("a")}, {"arrival", false}});
    post(BusEvent::kShipItemChanged, shipParams("b"));
    EXPECT_TRUE(callRecorder.calls().empty()) << "236 and another ship's events are ignored";
    post(BusEvent::kShipBuffAdded, shipParams("a"));
    // Exactly one call, so a single buff event redraws the page once.
    EXPECT_EQ(callRecorder.calls().size(), 1u);
    callRecorder.detach();

    page->onClose();
    EXPECT_TRUE(page->getStatsFrame()->getChildren().empty());
}

TEST_F(SeaDockTest, TheEquipmentShowsTheKindsSlotsAndEmptiesARemovedItem) {
    auto panel = std::make_shared<GUIShipEquipmentPanel>(600, 1);
    panel->init();
    // Picks the slot cells out of the panel's children by type, as the panel may hold other
    // widgets as well.
    auto cells = [&panel] {
        std::vector<std::shared_ptr<HeroSlotCell>> out;
        for (const auto& child : panel->getChildren())
            if (auto cell = std::dynamic_pointer_cast<HeroSlotCell>(child)) out.push_back(cell);
        return out;
    };
    // One cell for each of the three ship slots, before any ship is set. The helmet's slot has no
    // ship mask and gets none.
    ASSERT_EQ(cells().size(), 3u);
    // k1 and k2 share slot 1, and k2 is put in first, so showing k1 cannot come from the order of
    // insertion.
    AmfMap<ItemData> items;
    items["z9"] = item("z9", 502, 4);
    items["k2"] = item("k2", 501, 1);
    items["k1"] = item("k1", 501, 1);
    ship("a").setItems(items);
    panel->setShipId("a");
    panel->listen();
    panel->refresh();
    // These pointers are kept across the next event on purpose: the panel has to change the cells
    // it already has, not replace them.
    const auto shown = cells();
    EXPECT_TRUE(shown[0]->isVisible());
    // Mask 5 is binary 101, which leaves out bit 2, so the middle cell is hidden and not just
    // empty.
    EXPECT_FALSE(shown[1]->isVisible()) << "slotsMask 5 has no slot 2";
    EXPECT_TRUE(shown[2]->isVisible());
    EXPECT_EQ(shown[0]->getItemData().getId(), "k1") << "the smaller item id of one slot";
    EXPECT_EQ(shown[2]->getItemData().getId(), "z9");

    // The item leaves its slot: the next ship item event empties its cell.
    ship("a").getItems().erase("z9");
    post(BusEvent::kShipItemDropped, shipParams("a"));
    EXPECT_TRUE(shown[2]->isEmpty());
    EXPECT_FALSE(shown[0]->isEmpty());

    panel->setShipId("c");
    panel->refresh();
    for (const auto& cell : cells()) EXPECT_FALSE(cell->isVisible()) << "slotsMask 0";
    panel->reset();
}

TEST_F(SeaDockTest, TheInfoPageShowsItsShipAndSizesItsBackground) {
    auto page = std::make_shared<GUIUpgradeShipPage>(800, 600, 1);
    page->init();
    // The page hands the ship on to its top panel and equipment panel, so all three have to report
    // the same id.
    page->setShip("a");
    EXPECT_TRUE(page->getPlaceholder()->isHidden());
    EXPECT_FALSE(page->getContent()->isHidden());
    EXPECT_EQ(page->getTopPanel()->getShipId(), "a");
    EXPECT_EQ(page->getEquipment()->getShipId(), "a");
    // A zero-sized image stays hidden.
    page->onEvent(GUISprite::kImageChangedEvent, page->getBackground().get(), EventParams{{"success", true}});
    EXPECT_TRUE(page->getBackground()->isHidden());
    // An unknown ship swaps the content for the prompt to choose one, so the page cannot go on
    // showing ship a.
    page->setShip("nowhere");
    EXPECT_FALSE(page->getPlaceholder()->isHidden());
    EXPECT_EQ(page->getPlaceholder()->getStoredText(), "Выберите корабль");
}

TEST_F(SeaDockTest, TheBagPageShowsShipEquipmentInsideAClanOnly) {
    const int tile = GUISprite::create("static/data/gui/bagtile.png")->getWidth();
    // This first page serves only to measure the pager's height, which the page under test needs
    // to be told in its size.
    auto probe = std::make_shared<GUIBagShipPage>(tile, tile);
    probe->init();
    const int pager = probe->getPager()->getHeight();
    // The pager plus one tile leaves room for a single cell. The assertion below makes sure of it,
    // since the page counts that follow are read as item counts.
    auto page = std::make_shared<GUIBagShipPage>(tile, pager + tile);  // one cell a page
    page->init();
    ASSERT_EQ(page->getColumns() * page->getRows(), 1);
    Bag::Items bag;
    // Three cannons that fit a ship slot and one helmet that does not, all unequipped.
    for (const char* id : {"p1", "p2", "p3"}) bag[id] = item(id, 501, 0);
    bag["h1"] = item("h1", 503, 0);
    user().getBag().setItems(bag);

    user().getData().m_clan.setId(0);
    // The bag is full of fitting items, so an empty grid is due to the missing clan alone.
    page->refresh();
    EXPECT_EQ(page->getCells()->countFilledCells(), 0) << "outside a clan";

    user().getData().m_clan.setId(12);
    page->refresh();
    EXPECT_EQ(page->getCells()->getPageCount(), 3) << "the helmet is no ship equipment";
    // Index 2 is the last of the three pages, 0 to 2, so losing one item will take this page away.
    page->onWidgetEvent(page->getPager().get(), 0, 320, UiEventPoint{0, 2, 0.f});
    EXPECT_EQ(page->getHoldPageIndex(), 2);
    bag.erase("p3");
    // Replaces the bag's contents without telling the page; the change takes effect when the event
    // is posted.
    user().getBag().setItems(bag);
    page->listen();
    post(BusEvent::kBagItemDropped, EventParams{{"itemId", std::string("p3")}, {"itemTplId", 501}});
    // Two pages are left, 0 and 1. The page returns to 0 rather than to the nearest one that still
    // exists.
    EXPECT_EQ(page->getHoldPageIndex(), 0) << "a grid shrunk below the page goes back to the first";
    page->onClose();
    EXPECT_EQ(page->getCells()->countFilledCells(), 0);
}

}  // namespace
