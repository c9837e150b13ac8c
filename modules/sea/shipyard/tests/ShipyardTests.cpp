// The shipyard's rows, busy panels, pages and window: construction, empty states, timers and
// clearing, over a dock with ships in each state.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "game/sender/CommandSender.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

using qm::test::object;

// Gives each test a small dock whose ships cover the idle, counting, paused and template-less
// cases, then checks the widgets built over it. SetUp fills the shared World singleton and moves
// the server clock to a known start. Tests build widgets with make(), move time with advance(),
// and call update() by hand so the widgets notice it. Because World and its dock outlive a test,
// TearDown empties what SetUp stored. Window operations are read back as text through calls().
class ShipyardTest : public qm::test::DirectorTestContext {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        DirectorTestContext::SetUp();
        qm::test::loadTestAtlas();
        // The clock is set before the ships are added, because their finish and pause times are
        // computed from now().
        setServerTime(10000.0);
        AmfLongMap<ShipTpl> tpls;
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шхуна"}, {"buildDuration", 7200.0},
                                  {"picture", "files/ships/1.png"}}));
        // prevTplId 1 makes this template the upgrade of template 1, the one used by the "idle"
        // ship, so the construction test can either build it or upgrade to it.
        tpls[2] = ShipTpl(object({{"id", 2}, {"title", "Бриг"}, {"prevTplId", 1}, {"buildDuration", 7200.0}}));
        world->setShipTpls(std::move(tpls));
        AmfLongMap<ShipIngredient> ingredients;
        // The three ingredients are given out of order on purpose: orders 2, 0 and 1 for ids 7, 3
        // and 5. A list that merely kept insertion or id order would fail the construction test.
        ingredients[7] = ShipIngredient(object({{"id", 7}, {"shipTplId", 2}, {"order", 2}, {"itemTplId", 71}, {"amount", 1}}));
        ingredients[3] = ShipIngredient(object({{"id", 3}, {"shipTplId", 2}, {"order", 0}, {"itemTplId", 73}, {"amount", 2}}));
        ingredients[5] = ShipIngredient(object({{"id", 5}, {"shipTplId", 2}, {"order", 1}, {"itemTplId", 75}, {"amount", 3}}));
        world->setShipIngredients(std::move(ingredients));
        AmfLongMap<DockTpl> docks;
        docks[1] = DockTpl(object({{"id", 1}, {"maxSectionsCnt", 5}}));
        world->setDockTpls(std::move(docks));
        setSeaport({{"slotA", 1}, {"slotB", 2}, {"slotC", 4}});
        AmfLongMap<Slot> slots;
        // Mask 2 is named by the seaport's slots but gets no Slot record here, which is the gap
        // the equipment test relies on.
        for (int mask : {1, 4}) {
            Slot slot;
            slot.setId(900 + mask);
            slot.setShipMask(mask);
            slot.setPicture("static/data/gui/bagtile.png");
            slots[900 + mask] = slot;
        }
        world->setSlots(std::move(slots));

        std::map<std::string, ShipVO> ships;
        addShip(ships, "idle", 1, 0, 0.0, 0.0);
        addShip(ships, "built", 1, 1, now() + 3725.0, 0.0);
        addShip(ships, "short", 1, 3, now() + 65.0, 0.0);
        // A non-zero pause time freezes the countdown: finish now + 500 less pause now - 100
        // leaves 600 seconds, however far the clock moves afterwards.
        addShip(ships, "paused", 1, 2, now() + 500.0, now() - 100.0);
        // No template 99 exists. The finish time lies in the future, so a row that looked at the
        // time alone would start a timer for this ship.
        addShip(ships, "orphan", 99, 0, now() + 100.0, 0.0);
        dock().setId(1);
        dock().setDockTplId(1);
        dock().setShips(ships);
        // Attached last, so the recording starts with the test body's own widgets.
        callRecorder.attach();
    }
    void TearDown() override {
        callRecorder.detach();
        // Posted events wait in the shared Model until a flush, so the queue is drained here,
        // before the dock and templates are emptied, and nothing carries over into the next test.
        Model::getInstance()->flush();
        dock().clear();
        world->setShipTpls({});
        world->setShipIngredients({});
        world->setDockTpls({});
        world->setSlots({});
        world->setSeaportSettings(SeaportSettings());
        DirectorTestContext::TearDown();
    }

    // finish and pause are absolute server times, not durations, and a pause of 0 means the ship
    // is not paused. The title is the id in guillemets, so "idle" becomes «idle», the text an
    // upgrade row is expected to show. Adding the same id twice overwrites the first ship.
    static void addShip(std::map<std::string, ShipVO>& ships, const std::string& id, int tpl, int state,
                        double finish, double pause) {
        ShipVO& ship = ships[id];
        ship.setId(id);
        ship.setTitle("«" + id + "»");
        ship.setShipTplId(tpl);
        ship.setState(state);
        ship.setStateFinish(finish);
        ship.setPauseTime(pause);
    }
    // Replaces the whole seaport settings and also sets the dock's state, which is 0 (Idle) unless
    // given. A call in the middle of a test therefore puts a busy dock back to idle.
    void setSeaport(std::vector<std::pair<std::string, int>> shipSlots, int dockState = 0) {
        core::Amf slots = object({});
        for (const auto& [key, mask] : shipSlots) slots[key] = mask;
        world->setSeaportSettings(SeaportSettings(
            object({{"shipSlots", slots},
                    {"shipStates", object({{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}})},
                    {"dockStates", object({{"Idle", 0}, {"Constructing", 1}, {"Busy", 2}})}})));
        dock().setState(dockState);
    }
    static DockVO& dock() { return World::getInstance()->getUserVO()->getData().m_dock; }
    static double now() { return getServerTime(); }
    // CommandSender's update takes elapsed time, not a time of day, so the difference from now()
    // is passed. It goes through a float: steps such as 0.5 and 1.0 stay exact, while 0.6 is
    // slightly rounded, which matters where a test compares remaining time with EXPECT_EQ.
    static void setServerTime(double t) { CommandSender::getInstance()->update(static_cast<float>(t - now())); }
    static void advance(double seconds) { setServerTime(now() + seconds); }
    // Returns one class's calls in the order recorded, each as "op args", or just "op" when there
    // are no arguments, for example "setMode 1" and "clear".
    std::vector<std::string> calls(const std::string& cls) const {
        std::vector<std::string> out;
        for (const auto& c : callRecorder.calls())
            if (c.cls == cls) out.push_back(c.op + (c.args.empty() ? "" : " " + c.args));
        return out;
    }
    // init() runs as a second step, once a shared_ptr already owns the widget. Widgets built
    // without this helper would have to be initialised separately.
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto widget = std::make_shared<T>(std::forward<Args>(args)...);
        widget->init();
        return widget;
    }

    // Fetched when the fixture is constructed, before SetUp runs, so it depends on the singleton
    // staying the same object for the whole test.
    World* const world = World::getInstance();
};

// ---- rows ----

TEST_F(ShipyardTest, ARowWithoutShipOrTemplateIsAnEmptyPanel) {
    // Two different lookups fail here: "nowhere" is not among the dock's ships, while "orphan" is
    // there but its template is not. Both must end in the same empty panel, which still keeps its
    // full height in the list.
    for (const std::string id : {"nowhere", "orphan"}) {
        auto row = make<GUIShipItem>(id, 600);
        EXPECT_EQ(row->getCell(), nullptr) << id;
        EXPECT_EQ(row->getTimerLabel(), nullptr) << id;
        EXPECT_EQ(row->getHeight(), S(280.f)) << id;
        EXPECT_EQ(row->getPaddingLeft(), S(8.f)) << id;
        EXPECT_FALSE(row->isTimerRunning()) << id;
        // Time passes and update() runs to show that the empty row does not start a timer later
        // either.
        advance(5.0);
        row->update(0.1f);
        EXPECT_FALSE(row->isTimerRunning()) << id;
    }
}

TEST_F(ShipyardTest, ARowCountsItsShipDownOncePerServerSecondAndStopsAtTheEnd) {
    auto built = make<GUIShipItem>("built", 600);
    ASSERT_NE(built->getCell(), nullptr);
    EXPECT_TRUE(built->isTimerRunning());
    // 3725 seconds are 1 h 2 min 5 s. The limit of two units drops the seconds, giving "1ч2м".
    EXPECT_EQ(built->getTimerLabel()->getStoredText(), Utils::formatDuration(3725, true, 2));
    EXPECT_EQ(built->getTimerLabel()->getStoredText(), "1ч2м");
    // any_cast throws unless the stored type matches exactly, so these lines also pin the types: a
    // std::string for "type", not a char pointer, and an int for "shipTplId".
    EXPECT_EQ(boost::any_cast<std::string>(built->getAltParams().at("type")), "ship");
    EXPECT_EQ(boost::any_cast<int>(built->getAltParams().at("shipTplId")), 1);

    auto row = make<GUIShipItem>("short", 600);
    EXPECT_EQ(row->getTimerLabel()->getStoredText(), "1м5с");
    advance(0.6);  // 64.4 s left: within the second, nothing is rewritten
    row->update(0.6f);
    EXPECT_EQ(row->getTimerLabel()->getStoredText(), "1м5с");
    // In total 1.2 seconds have passed, so the row rewrites its text. The 63.8 seconds left are
    // cut down to 63, which is why the label goes from 1м5с straight to 1м3с.
    advance(0.6);  // 63.8 s left
    row->update(0.6f);
    EXPECT_EQ(row->getTimerLabel()->getStoredText(), "1м3с");
    EXPECT_FALSE(row->getTimerLabel()->isHidden());
    // This leaves about -0.2 seconds. The finish is overshot rather than hit exactly, and the row
    // must still clear and hide its label and stop the timer.
    advance(64.0);
    row->update(1.f);
    EXPECT_EQ(row->getTimerLabel()->getStoredText(), "");
    EXPECT_TRUE(row->getTimerLabel()->isHidden());
    EXPECT_FALSE(row->isTimerRunning());

    auto idle = make<GUIShipItem>("idle", 600);
    EXPECT_FALSE(idle->isTimerRunning());
    EXPECT_EQ(idle->getTimerLabel()->getStoredText(), "");
}

// Order 0 counts as "no order" and sorts after the numbered ones. Ids 5 and 7 (orders 1 and 2)
// come first, then ids 1 and 3, both with order 0, by id.
TEST_F(ShipyardTest, IngredientsComeOrderedFirstThenById) {
    auto bag = [](int id, int order) { return ShipIngredient(object({{"id", id}, {"order", order}})).m_fields; };
    std::vector<PropertyBag> rows = {bag(7, 2), bag(3, 0), bag(5, 1), bag(1, 0)};
    std::stable_sort(rows.begin(), rows.end(), compareShipIngredients);
    std::vector<int> ids;
    for (const PropertyBag& row : rows) ids.push_back(row.getInt(0));
    EXPECT_EQ(ids, (std::vector<int>{5, 7, 1, 3}));
    // An element must not sort before itself; std::stable_sort needs this strict ordering from its
    // comparator.
    EXPECT_FALSE(compareShipIngredients(bag(3, 0), bag(3, 0)));
}

// The upgrade id decides the form of the row. An empty id or one that matches no ship falls back
// to building and shows the template's title; a known ship switches to upgrading, shows that
// ship's title and adds its cell in front.
TEST_F(ShipyardTest, AConstructionRowBuildsOrUpgrades) {
    const PropertyBag& brig = world->getShipTpl(2)->m_fields;
    struct Case {
        std::string upgradeId;
        bool upgrading;
        std::string title, time, button;
    } cases[] = {
        {"", false, "Бриг", "Постройка корабля займет:", "Построить"},
        {"nowhere", false, "Бриг", "Постройка корабля займет:", "Построить"},
        {"idle", true, "«idle»", "Улучшение корабля займет:", "Улучшить"},
    };
    for (const Case& c : cases) {
        auto item = make<GUIConstructShipItem>(700, brig, c.upgradeId);
        EXPECT_EQ(item->isUpgrading(), c.upgrading) << c.upgradeId;
        EXPECT_EQ(item->getTitleLabel()->getStoredText(), c.title) << c.upgradeId;
        EXPECT_EQ(item->getTimeLabel()->getStoredText(), c.time + Utils::formatDuration(7200, false, 2)) << c.upgradeId;
        EXPECT_EQ(item->getFromCell() != nullptr, c.upgrading) << c.upgradeId;
        // (cell and plus,) three ingredients each with a plus, the price frame, the arrow, the template.
        EXPECT_EQ(item->getCellsRow()->getChildren().size(), (c.upgrading ? 2u : 0u) + 6u + 3u) << c.upgradeId;
        std::vector<int> tpls;
        for (const auto& cell : item->getIngredientCells()) {
            tpls.push_back(cell->getItemId());
            EXPECT_TRUE(cell->isShadeEnabled());
        }
        // Item templates of the ingredients with orders 1, 2 and 0, so the row uses the same order
        // as compareShipIngredients.
        EXPECT_EQ(tpls, (std::vector<int>{75, 71, 73})) << c.upgradeId;
    }
    auto plain = make<GUIConstructShipItem>(700, world->getShipTpl(1)->m_fields, "");
    EXPECT_TRUE(plain->getIngredientCells().empty());
    EXPECT_EQ(plain->getCellsRow()->getChildren().size(), 3u);
    // Each row refreshes its price and then its error once while being made. The argument is the
    // template being built, so the upgrade of "idle" reports 2, not the ship's present template 1.
    EXPECT_EQ(calls("GUIConstructShipItem"), (std::vector<std::string>{"refreshPrice 2", "refreshError 2", "refreshPrice 2",
                                                                       "refreshError 2", "refreshPrice 2", "refreshError 2",
                                                                       "refreshPrice 1", "refreshError 1"}));
}

TEST_F(ShipyardTest, TheShipBusyPanelResetsShowsPausesAndIdlesWhileClosed) {
    auto panel = make<GUIShipBusyPanel>(400);
    panel->reset();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->getStateLabel()->getStoredText(), "");
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), "");
    EXPECT_TRUE(panel->getSpeedUpButton()->isHidden());

    panel->setShip("paused");
    // 600 is finish minus pause time; counting from the current time would have given 500.
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), Utils::formatDuration(600, false, 2) + " (Приостановлено)");
    panel->setShip("built");
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), Utils::formatDuration(3725, false, 2));
    advance(0.5);
    panel->update(0.5f);
    EXPECT_EQ(panel->getShownRemaining(), 3725.0) << "within the second nothing is shown anew";
    advance(1.0);
    panel->update(1.f);
    // 3725 less the 1.5 seconds passed. The number keeps its fraction although the label shows
    // whole units, and both steps are exact in a float, so plain equality holds.
    EXPECT_EQ(panel->getShownRemaining(), 3723.5);

    panel->close();
    advance(10.0);
    panel->update(1.f);
    EXPECT_EQ(panel->getShownRemaining(), 3723.5) << "a closed panel does no timer work";
    // Setting a ship opens the closed panel again, otherwise the update below would do nothing.
    // 11.5 of this ship's 65 seconds are already gone, so 53.5 remain and the 100-second step runs
    // well past the end.
    panel->setShip("short");
    advance(100.0);
    panel->update(1.f);
    EXPECT_EQ(panel->getShipId(), "") << "at the end the panel resets";
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(ShipyardTest, TheDockPanelShowsOnlyWhileTheDockIsBusy) {
    // The dock is idle here because setSeaport() in SetUp left its state at 0.
    auto idle = make<GUIDockBusyPanel>();
    EXPECT_TRUE(idle->isHidden());

    dock().setState(1);
    dock().setStateFinish(now() + 90.0);
    auto busy = make<GUIDockBusyPanel>();
    EXPECT_FALSE(busy->isHidden());
    EXPECT_EQ(busy->getTimeLabel()->getStoredText(), "1м30с");
    advance(1.0);
    busy->update(1.f);
    EXPECT_EQ(busy->getTimeLabel()->getStoredText(), "1м29с");
    // The finish is now 11 seconds in the past. The panel hides on the time alone, as the dock's
    // state is still 1.
    advance(100.0);
    busy->update(1.f);
    EXPECT_TRUE(busy->isHidden());

    // The dock's events refresh it.
    dock().setStateFinish(now() + 30.0);
    // post() only queues the event; flush() delivers it. No update() is called, so the panel's
    // return comes from the event, which also shows that a hidden panel keeps listening.
    Model::getInstance()->post(BusEvent::kDockStateChanged, {});
    Model::getInstance()->flush();
    EXPECT_FALSE(busy->isHidden());
    EXPECT_EQ(busy->getTimeLabel()->getStoredText(), "30с");
}

// ---- pages ----

TEST_F(ShipyardTest, EquipmentCellsFollowTheSlotsAndTheEditableFlag) {
    for (int editable : {0, 1}) {
        auto panel = make<GUIShipEquipmentPanel>(600, editable);
        std::vector<int> masks;
        for (const auto& child : panel->getChildren()) {
            // The cast is checked for each child here, and the loop after reset() relies on that
            // when it uses an unchecked static cast.
            auto cell = std::dynamic_pointer_cast<HeroSlotCell>(child);
            ASSERT_TRUE(cell);
            masks.push_back(cell->getSlotId());
            EXPECT_EQ(cell->isInteractive(), editable != 0);
            // The place whose menu and item card take a ship's item off.
            if (editable) EXPECT_EQ(cell->getSource(), "shipSlot");
        }
        EXPECT_EQ(masks, (std::vector<int>{1, 4})) << "mask 2 has no slot record";
        panel->reset();
        for (const auto& child : panel->getChildren()) {
            EXPECT_EQ(child->isInteractive(), editable != 0) << "a reset keeps a read-only panel read-only";
            if (editable) EXPECT_EQ(std::static_pointer_cast<HeroSlotCell>(child)->getSource(), "shipSlot");
        }
    }
    // The one slot left has mask 2, which has no Slot record, so the panel ends up with no cells
    // at all.
    setSeaport({{"slotB", 2}});
    EXPECT_TRUE(make<GUIShipEquipmentPanel>(600, 1)->getChildren().empty());
}

TEST_F(ShipyardTest, TheHoldGridTakesWholeTilesAndMayHaveNoRows) {
    // Sizes are derived from the tile picture and the pager instead of being written as numbers,
    // so the test holds whatever the picture's size or the GUI scale is.
    const int tile = GUISprite::create("static/data/gui/bagtile.png")->getWidth();
    ASSERT_GT(tile, 0);
    auto probe = make<GUIBagShipPage>(tile, tile);
    const int pager = probe->getPager()->getHeight();
    // Three and a half tiles of width give 3 columns, and two and a half tiles of height left
    // under the pager give 2 rows; the half tiles are dropped.
    auto tall = make<GUIBagShipPage>(3 * tile + tile / 2, pager + 2 * tile + tile / 2);
    EXPECT_EQ(tall->getColumns(), 3);
    EXPECT_EQ(tall->getRows(), 2);
    EXPECT_TRUE(tall->getPager()->isLayoutIgnored());
    // One pixel short of a single row after the pager is taken off. The width would still fit 3
    // columns, but with 0 rows no cells are made.
    auto low = make<GUIBagShipPage>(3 * tile, pager + tile - 1);
    EXPECT_EQ(low->getRows(), 0);
    EXPECT_EQ(low->getCells()->getChildren().size(), 0u);
}

TEST_F(ShipyardTest, TheInformationPageStartsAndResetsToItsPlaceholder) {
    auto page = make<GUIUpgradeShipPage>(800, 600, 1);
    EXPECT_FALSE(page->getPlaceholder()->isHidden());
    EXPECT_EQ(page->getPlaceholder()->getStoredText(), "Выберите корабль");
    EXPECT_TRUE(page->getContent()->isHidden());
    // Puts the page by hand into the state of a shown ship, so that reset() has something to undo.
    page->getContent()->setHidden(false);
    page->getPlaceholder()->setHidden(true);
    page->getTopPanel()->setShipId("idle");
    page->reset();
    // The second reset meets a page that is already reset and must leave it in the same state.
    page->reset();
    EXPECT_FALSE(page->getPlaceholder()->isHidden());
    EXPECT_TRUE(page->getContent()->isHidden());
    EXPECT_TRUE(page->getBackground()->isHidden());
    EXPECT_EQ(page->getTopPanel()->getShipId(), "");
    EXPECT_TRUE(page->getTopPanel()->getSummonButton()->isHidden());
    EXPECT_FALSE(page->getTopPanel()->getBusyPanel()->isOpen());
}

// ---- the window ----

TEST_F(ShipyardTest, TheWindowStartsEmptyAndClearsKeepingItsModeAndShips) {
    auto dockWindow = make<GUISeaDock>();
    EXPECT_EQ(dockWindow->getName(), "seaDockWindow");
    EXPECT_EQ(dockWindow->getMode(), SeadDockMode::ShipList);
    // Creating the window does not build any mode's widgets; that waits for open().
    EXPECT_EQ(dockWindow->countWidgetMembers(), 0);
    EXPECT_EQ(dockWindow->getPage(), 0);
    ASSERT_TRUE(dockWindow->getSuperTitleLabel());
    EXPECT_EQ(dockWindow->getSuperTitleLabel()->getStoredText(), Utils::toUpper(std::string("Верфь")));

    dockWindow->setSelectedShipId("idle");
    dockWindow->setUpgradeShipId("built");
    dockWindow->setMode(SeadDockMode::Construct);
    dockWindow->setPage(3);
    // Counted before clear() to show that the window's own children survive it. Of the values set
    // above, only the page goes back, from 3 to 0; the mode and both ship ids stay.
    const std::size_t children = dockWindow->getChildren().size();
    dockWindow->clear();
    EXPECT_EQ(dockWindow->getChildren().size(), children);
    EXPECT_EQ(dockWindow->getPage(), 0);
    EXPECT_EQ(dockWindow->getMode(), SeadDockMode::Construct);
    EXPECT_EQ(dockWindow->getSelectedShipId(), "idle");
    EXPECT_EQ(dockWindow->getUpgradeShipId(), "built");

    dockWindow->open();
    EXPECT_GT(dockWindow->countWidgetMembers(), 0) << "the rebuild builds the mode's widgets";
    dockWindow->close();
    EXPECT_EQ(dockWindow->countWidgetMembers(), 0);
    // close() changes the mode without going through a recorded setMode, as the list of calls
    // below shows.
    EXPECT_EQ(dockWindow->getMode(), SeadDockMode::Unavailable);
    // The first "clear" is the test's own call. The second follows "rebuild 1" because a rebuild
    // clears before it builds, and the third belongs to close(). setMode on the unopened window
    // causes no rebuild.
    EXPECT_EQ(calls("GUISeaDock"), (std::vector<std::string>{"create", "setMode 1", "clear", "open", "rebuild 1",
                                                             "clear", "close", "clear"}));
    // This is the shared_ptr's reset, which drops the test's reference. "destroy" appears at once
    // only if nothing else still owns the window.
    dockWindow.reset();
    EXPECT_EQ(calls("GUISeaDock").back(), "destroy");
}

TEST_F(ShipyardTest, TheListFramesHoldTheirListsInside) {
    auto ships = make<GUISelectShipList>(520, 400);
    ASSERT_TRUE(ships->getList());
    EXPECT_EQ(ships->getList()->getWidth(), 520);
    EXPECT_EQ(ships->getList()->getPaddingLeft(), S(8.f));
    auto create = make<GUICreateShipFrame>(700, 400);
    // The list is made taller by exactly its top padding, so the full 400 remain for the rows
    // beneath it.
    EXPECT_EQ(create->getList()->getHeight(), 400 + S(8.f));
    EXPECT_EQ(create->getList()->getPaddingTop(), S(8.f));
}

}  // namespace
