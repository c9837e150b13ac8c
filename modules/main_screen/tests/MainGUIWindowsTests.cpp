// The main screen's window registry, its states, the world pass of the HUD and the fight views.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIFrame.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightStateCmds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/WindowRegistry.h"
#include "modules/main_screen/tests/MainScreenCase.h"
#include "modules/map/GUICaptureTheFlagStatus.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/sea/fight/SeaFightEventCmds.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/store/GUITradeDialog.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "records/Settings.h"
#include "resources/ResourceManager.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "world/World.h"

namespace {

using MainScreen::WindowCall;
using MainScreen::WindowCallRecorder;

/// The classes of the world pass that do not record themselves.
const std::set<std::string> kUnrecorded = {
    "GUIPartyLootDialog",
    "GUILootDistribution",
    "GUIAreaFightsDialog",
    "GUIPopupManager",
    "GUINumpad",
    "GUIAreaLinkDialog",
    "GUIItemInfo",
    "GUIMedalInfo",
    "GUIFrame",
    "ExpirableItemsManager",
    "GUIChatPanel",
    "Gui::Notification::ItemsFrame",
    "GUISubAreaWindow",
    "GUITeleportDialog",
    "GUITeleportItemBuyDialog",
    "GUIAreaLinkConfirmWindow",
    "GUIAreaItemsWindow",
    "GUIBagBoostWindow",
    "GUIMap",
    "GUIDressRoom",
    "Gui::Message::Window",
    "Gui::Message::InfoWindow",
    "Gui::Message::GUIEditTextWnd",
    "GUIActionDialog",
    "TAreaPreloaderWnd",
    "GUICaptureTheFlagStatus",
    "GUIAltManager",
};
/// The classes of the world pass that record themselves, in the pass's creation order.
const std::vector<std::string> kWorldPassOrder = [] {
    // Filters kWorldPass without changing its order. A class added to the pass that does not
    // record itself must also go into kUnrecorded, or the tests would wait for a "create" that
    // never appears in the log.
    std::vector<std::string> out;
    for (const std::string& cls : qm::test::kWorldPass)
        if (!kUnrecorded.count(cls)) out.push_back(cls);
    return out;
}();

// Keeps the recorded order and any repeats, so comparing the result with a list checks the order
// and also that no class appears twice. Classes outside `only` are dropped.
std::vector<std::string> opsOf(const WindowCallRecorder& recorder, const std::string& op,
                               const std::set<std::string>& only) {
    std::vector<std::string> out;
    for (const WindowCall& call : recorder.calls())
        if (call.op == op && only.count(call.cls)) out.push_back(call.cls);
    return out;
}

/// Every call but construction and destruction, as "class op args".
std::vector<std::string> callsBesidesLifetime(const WindowCallRecorder& recorder) {
    std::vector<std::string> out;
    for (const WindowCall& call : recorder.calls()) {
        if (call.op == "create" || call.op == "destroy" || call.op == "construct") continue;
        // The arguments are added only when there are some, so no blank trails: "GUITopPanel
        // setFightMode true", but "GUIStore clearQuestTargets".
        out.push_back(call.cls + " " + call.op + (call.args.empty() ? "" : " " + call.args));
    }
    return out;
}

/// A window of the main screen found by its widget name.
template <class T = GUIWidget>
std::shared_ptr<T> child(MainGUI& gui, const std::string& name) {
    // Null both when the name is not found and when the widget is not a T, so tests assert on the
    // result before they use it where a miss is possible.
    return std::dynamic_pointer_cast<T>(gui.findChildByName(name, false, false));
}

// Each test starts with a fresh screen in kStateTornDown, without a registry, and moves through
// the states itself. The call recorder holds what the windows do; `bus` holds the state and popup
// events. Both keep growing until a test clears them, so a test clears them just before the step
// it wants to measure.
class MainGUIWindows : public qm::test::MainScreenCase {
protected:
    void SetUp() override { makeScreen(); }
    void TearDown() override {
        // Detached first, so that the windows destroyed by the next two steps no longer report to
        // the recorder.
        callRecorder.detach();
        gui->setState(MainGUI::kStateTornDown);
        dropScreen();
    }

    // A running total kept by a singleton; tests compare it with an earlier reading and not with a
    // fixed number.
    int saves() const { return ResourceManager::getInstance()->getCacheIndexSaveCount(); }
    // State events wait in the model until flush(), so reading the recorder without it would miss
    // the latest ones. The list is not emptied by reading: it goes from 1, 3 to 1, 3, 4, 5, 4 as a
    // test moves on, until bus.events is cleared. Some tests call this only for its flush.
    std::vector<int> flushedStates() {
        Model::getInstance()->flush();
        std::vector<int> out;
        for (const auto& params : bus.of(BusEvent::kMainScreenState))
            out.push_back(boost::any_cast<int>(params.at("state")));
        return out;
    }
    /// The server's finish of the fight in progress, through the fight's command queue as the
    /// server's event runs it; `reconnected`: the fight's state came while reconnecting.
    void finishFight(bool reconnected) {
        // The fight is marked active and the reconnect flag set before the command is queued,
        // because the command runs against this state.
        FightModel::getInstance()->setActive(true);
        FightModel::getInstance()->setUserStateReloaded(reconnected ? 1 : 0);
        auto finish = std::make_shared<FightFinishCmd>(
            "fightFinish", BaseEvent::create(core::Amf(core::AmfKind::Array), FightFinish::kType));
        CommandsManager::getInstance()->addCommand(finish, {});
        // One update with no time passing is enough to run the command, which the isFinished()
        // check confirms; the flush then delivers the events it posted.
        CommandsManager::getInstance()->update(0.f);
        Model::getInstance()->flush();
        EXPECT_TRUE(finish->isFinished());
        // The queue and the fight model are singletons, so they are emptied here to let a test
        // call this twice and to leave nothing for the next one. The reconnect flag is put back by
        // its own call.
        CommandsManager::getInstance()->clear();
        FightModel::getInstance()->reset();
        FightModel::getInstance()->setUserStateReloaded(0);
    }
    std::set<int> filledSlots() const {
        std::set<int> out;
        // The visitor is also called for empty slots, with a null window, so the numbers need this
        // filter.
        gui->forEachSlot([&](int number, const char*, const void* window) {
            if (window) out.insert(number);
        });
        return out;
    }
    // Goes through the loading state, since the step from loading to world is what makes the
    // windows. The state events 3 and 4 stay in `bus`, so a test that counts events afterwards has
    // to clear it.
    void enterWorld() {
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        Model::getInstance()->flush();
    }

    // As a member it is built before SetUp runs, so it is already listening when the screen is
    // made.
    qm::test::BusRecorder bus{{BusEvent::kMainScreenState, BusEvent::kClosePopups}};
};

// ---- the registry ----------------------------------------------------------------------------

TEST(WindowRegistry, TearsDownLastMadeFirstWithoutClosingAndEmptiesTheSlotsWhateverTheyHold) {
    // The slots, the parent and `order` are declared outside the inner block because the registry
    // writes to them when it is destroyed at the block's end; they must outlive it.
    auto parent = GUIFrame::create(100, 100);
    std::shared_ptr<GUIFrame> first, second, adopted;
    std::vector<std::string> order;
    adopted = GUIFrame::create(5, 5);
    {
        WindowRegistry registry(parent.get());
        // The registry calls the factory, puts the window into the slot and adds it to the parent.
        // The 3 is the z-order, as the check below shows.
        registry.create(
            first, [] { return GUIFrame::create(10, 10); }, 3, 0);
        registry.create(second, [] { return GUIFrame::create(20, 20); });
        registry.adopt(adopted);
        registry.addTeardown([&] { order.push_back("bare"); });
        // Four teardowns but three children: two created windows and one adopted, while the bare
        // teardown has no window.
        EXPECT_EQ(registry.getTeardownCount(), 4u);
        EXPECT_EQ(parent->getChildCount(), 3);
        EXPECT_EQ(first->getZOrder(), 3.f);
        EXPECT_TRUE(registry.holds(adopted.get()));

        second->open();
        // A weak pointer watches the first window without keeping it alive, so the check after the
        // replacement shows that the registry holds it.
        std::weak_ptr<GUIFrame> weakSecond = second;
        second = GUIFrame::create(1, 1);     // the slot is replaced: the teardown still empties it
        ASSERT_FALSE(weakSecond.expired());  // the teardown keeps the window alive
        // Declared after the registry, so it is released before the registry's destructor runs and
        // does not keep the window alive beyond it.
        auto keep = first;
        order.push_back("before");
        (void)keep;
    }
    // "bare" comes after "before", which shows that teardowns run when the registry is destroyed
    // and not earlier.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "bare"}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(adopted);
    // The window whose slot was replaced is gone from the parent as well, though the slot no
    // longer pointed to it.
    EXPECT_EQ(parent->getChildCount(), 0);
}

// ---- construction ------------------------------------------------------------------------------

TEST_F(MainGUIWindows, TheScreenStartsWithItsBackdropAndItsEventsAndNoRegistry) {
    EXPECT_FALSE(gui->hasRegistry());
    EXPECT_EQ(gui->getState(), MainGUI::kStateTornDown);
    // Before the first state change even the load frame's slot is empty; the backdrop is there but
    // fills no slot.
    EXPECT_TRUE(filledSlots().empty());
    auto backdrop = gui->getBackdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getParentFrame(), gui.get());
    EXPECT_EQ(backdrop->getZOrder(), -9.f);
    EXPECT_TRUE(backdrop->isClippingX());
    EXPECT_TRUE(backdrop->isClippingY());
    EXPECT_EQ(backdrop->getWidth(), 1120);
    EXPECT_EQ(backdrop->getHeight(), 720);
    EXPECT_EQ(backdrop->getLeft(), 0);
    EXPECT_EQ(backdrop->getBottom(), 0);
    // This listener sits on the fight model, unlike the ones below, which sit on the general
    // model.
    EXPECT_TRUE(FightModel::getInstance()->hasListener(BusEvent::kFightResults, gui.get()));
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kFightOverReconnected,
                   BusEvent::kOpenModule, BusEvent::kEscape, BusEvent::kEnterPressed})
        EXPECT_TRUE(Model::getInstance()->hasListener(id, gui.get())) << id;
    // Without a registry there is no alert window to show an alert in.
    gui->showAlert("t", "x", {}, false, true, nullptr);
    EXPECT_FALSE(gui->getAlert());
}

// ---- states ------------------------------------------------------------------------------------

TEST_F(MainGUIWindows, TheStatesBuildKeepAndTearDownTheWorldWindows) {
    // Created: the load frame of state 1 (no world windows).
    gui->setState(MainGUI::kStateCreated);
    // Slot 1 is the load frame. It is filled in the created and loading states and empty once the
    // world is entered.
    EXPECT_EQ(filledSlots(), (std::set<int>{1}));
    gui->setState(MainGUI::kStateLoading);
    EXPECT_EQ(filledSlots(), (std::set<int>{1}));
    EXPECT_EQ(flushedStates(), (std::vector<int>{1, 3}));

    // 3 -> 4: the world pass makes every window once, in its order.
    const int savesBefore = saves();
    // Cleared after the loading state, so the log holds only what the step into the world does.
    callRecorder.clear();
    gui->setState(MainGUI::kStateWorld);
    const std::set<std::string> passClasses(kWorldPassOrder.begin(), kWorldPassOrder.end());
    // Comparing whole lists checks three things at once: no class is missing, none is made twice,
    // and the order holds.
    EXPECT_EQ(opsOf(callRecorder, "create", passClasses), kWorldPassOrder);
    EXPECT_EQ(saves(), savesBefore + 1);
    ASSERT_TRUE(gui->getRegistry());
    EXPECT_EQ(gui->getRegistry()->getTeardownCount(), 121u);  // 119 windows and the two portraits
    std::set<int> all;
    // Slots run from 1 to 124; without 1, 2 and 4 that leaves 121, the same number as the
    // teardowns checked above.
    for (int n = 1; n <= 124; ++n)
        if (n != 1 && n != 2 && n != 4) all.insert(n);
    EXPECT_EQ(filledSlots(), all);
    // The top panel holds the two portraits; the screen's own getters must lead to the same
    // objects and not to copies.
    EXPECT_EQ(gui->getPersPanel(), gui->getTopPanel()->getPersPanel());
    EXPECT_EQ(gui->getOppPanel(), gui->getTopPanel()->getOppPanel());

    // The z-orders, from the backdrop to the tutorial overlay.
    const struct {
        const char* name;
        float z;
    } zs[] = {{"tutorialPad", 99999.f}, {"GUISeaFightWidgets", 4000.f},
              {"GUIBottomPanel", 9.f},     {"GUIAreaLinks", 8.f},
              {"chestBonusIcon", 7.f},     {"GUITopPanel", 2.f},
              {"fightresults", 2.f},       {"GUIButtonPanel", 1.f},
              {"GUIMainAreaFrame", -1.f},  {"fight", -1.f},
              {"store", 0.f},           {"main_gear", 0.f}};
    // Window names are looked up one by one, and a missing one ends the test here, before its
    // z-order is read through a null pointer.
    for (const auto& z : zs) {
        auto window = child(*gui, z.name);
        ASSERT_TRUE(window) << z.name;
        EXPECT_EQ(window->getZOrder(), z.z) << z.name;
    }
    EXPECT_EQ(gui->getBackdrop()->getZOrder(), -9.f);

    // 4 -> 5 -> 4: the same windows, nothing made or destroyed.
    auto* registry = gui->getRegistry();
    // This is a strong reference, released before the return to loading. If it were still held
    // then, the store would outlive its teardown and its "destroy" would be missing from the
    // expected list.
    auto store = child(*gui, "store");
    callRecorder.clear();
    gui->setState(MainGUI::kStateFight);
    gui->setState(MainGUI::kStateWorld);
    EXPECT_EQ(opsOf(callRecorder, "create", passClasses), std::vector<std::string>{});
    EXPECT_EQ(opsOf(callRecorder, "destroy", passClasses), std::vector<std::string>{});
    EXPECT_EQ(gui->getRegistry(), registry);
    EXPECT_EQ(registry->getTeardownCount(), 121u);
    EXPECT_EQ(child(*gui, "store"), store);

    // Setting the current state again: nothing.
    const int savesInWorld = saves();
    EXPECT_EQ(flushedStates(), (std::vector<int>{1, 3, 4, 5, 4}));
    gui->setState(MainGUI::kStateWorld);
    EXPECT_EQ(saves(), savesInWorld);
    // Still the five events listed above: setting the current state posts no sixth one.
    EXPECT_EQ(flushedStates().size(), 5u);

    // 4 -> 3: every world window goes, the last made first, none closed; the backdrop stays.
    store.reset();
    callRecorder.clear();
    gui->setState(MainGUI::kStateLoading);
    // Teardown runs backwards through the pass, so a window made later, which may rely on an
    // earlier one, goes first.
    std::vector<std::string> reversed(kWorldPassOrder.rbegin(), kWorldPassOrder.rend());
    EXPECT_EQ(opsOf(callRecorder, "destroy", passClasses), reversed);
    EXPECT_EQ(opsOf(callRecorder, "close", passClasses), std::vector<std::string>{});
    EXPECT_EQ(filledSlots(), (std::set<int>{1}));  // the new load frame only
    EXPECT_EQ(gui->getBackdrop()->getParentFrame(), gui.get());
    EXPECT_FALSE(gui->getPersPanel());

    // State 0: no registry, no save, no event.
    const int savesBeforeTeardown = saves();
    // The final list ends with 3: state 0 tears down without posting itself, so listeners of
    // kMainScreenState do not hear of it.
    gui->setState(MainGUI::kStateTornDown);
    EXPECT_FALSE(gui->hasRegistry());
    EXPECT_TRUE(filledSlots().empty());
    EXPECT_EQ(saves(), savesBeforeTeardown);
    EXPECT_EQ(flushedStates(), (std::vector<int>{1, 3, 4, 5, 4, 3}));
}

TEST_F(MainGUIWindows, EnteringAFightClosesDeferredWindowsWhichTheWorldLeavesWaiting) {
    enterWorld();
    auto trade = gui->getTradeDialog();
    ASSERT_TRUE(trade);
    // The flag makes open() during a fight wait, where an unflagged window would not be held back
    // for later.
    trade->setDeferOpenDuringFight(true);
    trade->open();
    gui->setState(MainGUI::kStateFight);
    EXPECT_FALSE(trade->isOpen());

    // Opened during the fight it waits; the world keeps it waiting and the state event opens it.
    EXPECT_FALSE(trade->open());
    // The window opens only when the queued state event is delivered, so it is still closed
    // straight after setState() and open after the flush.
    gui->setState(MainGUI::kStateWorld);
    EXPECT_FALSE(trade->isOpen());
    Model::getInstance()->flush();
    EXPECT_TRUE(trade->isOpen());

    // Without the flag a window is closed in the world as well.
    auto store = child(*gui, "store");
    store->open();
    // Shows that the refresh closes open world windows on its own, with no change of state.
    gui->refreshHud();
    EXPECT_FALSE(store->isOpen());
}

TEST_F(MainGUIWindows, TheHudRefreshSetsUpTheDetailsFrameAndTheInsets) {
    enterWorld();
    auto details = gui->getDetailsFrame();
    ASSERT_TRUE(details);
    // Each property is first set to the opposite of what the refresh must leave, so none of the
    // checks below can pass by a default value.
    details->setDraggable(false);
    details->setRaiseOnActivate(false);
    details->setIgnoreInput(true);
    details->setPopAnimation(false);

    // Panels of known sizes.
    child(*gui, "GUIButtonPanel")->setSize(60, 300);
    // The sizes differ from one another, so a padding taken from the wrong panel would show up in
    // the numbers below.
    child(*gui, "GUIAreaLinks")->setSize(400, 30);
    gui->getTopPanel()->setSize(1120, 50);
    gui->refreshHud();
    EXPECT_TRUE(details->hasFlags(GUIWidget::kFlagDraggableX | GUIWidget::kFlagDraggableY));
    EXPECT_TRUE(details->hasFlags(GUIWidget::kFlagRaiseOnActivate));
    EXPECT_TRUE(details->hasFlags(GUIWidget::kFlagPopAnimation));
    EXPECT_FALSE(details->hasFlags(GUIWidget::kFlagIgnoreInput));
    // Cast to int in the same way as the expected paddings need, so the comparison holds at any
    // screen scale.
    const int s4 = static_cast<int>(scaleToScreen(4.f));
    const int s40 = static_cast<int>(scaleToScreen(40.f));
    // The gap is added to the button panel's width: at a scale of 1 this gives 64. The right
    // padding repeats the left, while the bottom is the links' bare height of 30, without a gap.
    EXPECT_EQ(gui->getPaddingLeft(), 60 + s4);
    EXPECT_EQ(gui->getPaddingBottom(), 30);
    EXPECT_EQ(gui->getPaddingRight(), 60 + s4);
    // The top panel's height follows its content.
    EXPECT_EQ(gui->getPaddingTop(), gui->getTopPanel()->getHeight() + s40);

    auto loader = child(*gui, "main_gear");
    ASSERT_TRUE(loader);
    // The refresh prepares the loader with its target but must not show it.
    EXPECT_FALSE(loader->isOpen());
    EXPECT_EQ(loader->getTarget(), gui.get());
    EXPECT_TRUE(loader->isReleaseWithoutPress());
}

TEST_F(MainGUIWindows, WithoutClanSupportTheClanWindowIsNotMade) {
    Settings settings;
    settings.m_fields[Settings::kInGameClanSupport] = boost::optional<std::string>(std::string());
    // Has to happen before the world is entered, since the setting decides whether the window is
    // made at all. The local settings are moved from and must not be read afterwards.
    World::getInstance()->setSettings(std::move(settings));
    enterWorld();
    EXPECT_FALSE(gui->getClanInfoWindow());
    // The rest of the pass still ran; leaving one window out does not stop it.
    EXPECT_TRUE(gui->getTradeDialog());
}

TEST_F(MainGUIWindows, ATooltipManagerMadeBeforeTheRegistryIsTheOneOfItsSlot) {
    gui->refreshHud();  // no registry yet: only the tooltip manager
    auto manager = gui->getAltManager();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(gui->getTradeDialog());
    enterWorld();
    // The world pass takes over the existing manager and does not make a second one, so pointers
    // to it taken earlier stay valid.
    EXPECT_EQ(gui->getAltManager(), manager);
    EXPECT_TRUE(gui->getRegistry()->holds(manager.get()));
    gui->setState(MainGUI::kStateLoading);
    // The slot is emptied with the registry although the manager was made before it. The object
    // itself lives on here through the local pointer.
    EXPECT_FALSE(gui->getAltManager());
}

// ---- fight views -------------------------------------------------------------------------------

TEST_F(MainGUIWindows, TheFightViewsSwitchTheirWindowsInOrder) {
    // The view is switched by a direct call, so the state remains the world during the whole test.
    // The exact lists fix the order of the calls as well as their presence, so a new call in
    // either view must be added here at its place.
    enterWorld();
    callRecorder.clear();
    bus.events.clear();
    gui->enterFightView();
    // Called directly in the world state, the HUD buttons refresh for the world. The quest
    // pointers go first.
    EXPECT_EQ(callsBesidesLifetime(callRecorder),
              (std::vector<std::string>{"GUIStore clearQuestTargets",
                                        "GUIAuction clearQuestTargets",
                                        "GUIBag clearQuestTargets",
                                        "GUIArenaWindow clearQuestTargets",
                                        "Gui::Book::Window clearQuestTargets",
                                        "Gui::Professions::Window clearQuestTargets",
                                        "Modules::Collections::Window clearQuestTargets",
                                        "GUIChest clearQuestTargets",
                                        "GUIPersPanel clearTargetObject",
                                        "GUIUserInfo clearQuestTargets",
                                        "GUIQuickBuyingEffects clearQuestTargets",
                                        "GUIFightWidgets open",
                                        "GUITaskList open",
                                        "GUIButtonPanel open",
                                        "GUIButtonPanel updateAccess",
                                        "GUITopPanel refreshBattleButton",
                                        "GUIBotPanel close",
                                        "GUIAttackPanel close",
                                        "GUITopPanel setFightMode true",
                                        "GUIBottomPanel setProgressShown false",
                                        "GUIBottomPanel refreshBelts false",
                                        "GUIMainArea pause",
                                        "AreaMap close",
                                        "GUIAreaLinks close",
                                        "GUIChestBonusIcon close",
                                        "GUIEventsPad close",
                                        "GUISeaFightWidgets close",
                                        "GUIAmmoPanel close",
                                        "GUITopPanel setShipButtonsVisible false",
                                        "GUISeaFightStatus close",
                                        "GUISeaJourneyStatus close",
                                        "GUIBattleButton stopWaiting",
                                        "GUISloughStatus close",
                                        "GUINearUserPanel close",
                                        "GUIAttackUserDialog close"}));
    EXPECT_TRUE(gui->getChatPanel()->isFightMode());
    // The capture-the-flag status is closed and follows no battle.
    GUICaptureTheFlagStatus* flags = nullptr;
    // Looks for the panel by type among the direct children. The raw pointer is enough because the
    // screen goes on owning the panel for the rest of the test.
    for (const auto& child : gui->getChildren())
        if (auto* panel = dynamic_cast<GUICaptureTheFlagStatus*>(child.get())) flags = panel;
    ASSERT_TRUE(flags);
    EXPECT_FALSE(flags->isOpen());
    EXPECT_FALSE(flags->isListening());
    Model::getInstance()->flush();
    // Every popup closes once; the chat, opening for the fight, closes its own kinds as well.
    std::size_t closeAll = 0;
    // Counts only events that carry a "type": count() gives 1 when the key is there and 0 when it
    // is not. One event for all popups and two from the chat without the key add up to 1.
    for (const EventParams& params : bus.of(BusEvent::kClosePopups)) closeAll += params.count("type");
    ASSERT_EQ(closeAll, 1u);

    callRecorder.clear();
    gui->leaveFightView();
    // Then the location status rule, which ends with the events pad in the world.
    auto leaveCalls = callsBesidesLifetime(callRecorder);
    // Guards the iterator arithmetic and the resize below: with fewer than 12 calls, begin() + 12
    // would run past the end.
    ASSERT_GE(leaveCalls.size(), 12u);
    EXPECT_NE(std::find(leaveCalls.begin() + 12, leaveCalls.end(), "GUIEventsPad open"), leaveCalls.end());
    // Only the first 12 calls are fixed in order. The events pad is searched for before this cut,
    // since its entry lies in the part that is dropped.
    leaveCalls.resize(12);
    EXPECT_EQ(leaveCalls, (std::vector<std::string>{
                              "GUIFightResults close", "GUIFightWidgets close", "GUIOppPanel close",
                              "GUIAreaLinks open", "GUITopPanel setFightMode false",
                              "GUIBottomPanel setProgressShown true", "GUIBottomPanel refreshBelts false",
                              "AreaMap open", "GUIMainArea resume", "GUISeaFightWidgets close",
                              "GUIAmmoPanel close", "GUITopPanel setShipButtonsVisible false"}));
    EXPECT_FALSE(gui->getChatPanel()->isFightMode());
}

TEST_F(MainGUIWindows, AFightOverReturnsToTheWorldFromAnyStateButTheWorld) {
    // From loading, with the fight widgets made: a new registry, the world pass, a save and 344.
    gui->setState(MainGUI::kStateLoading);
    // Makes the fight widgets while still loading. Without them onFightOver() leaves the state
    // alone, as the last fight test shows.
    gui->refreshHud();
    auto* loadingRegistry = gui->getRegistry();
    // Holding the old panel keeps its address in use, so the new panel cannot end up at the same
    // one and make the comparison below misleading.
    auto oldTopPanel = gui->getTopPanel();
    // Called only to deliver the loading event before the recorder is cleared; otherwise it would
    // arrive later and spoil the single 4 expected below.
    flushedStates();
    bus.events.clear();
    const int savesBefore = saves();
    callRecorder.clear();
    gui->onFightOver();
    EXPECT_EQ(gui->getState(), MainGUI::kStateWorld);
    EXPECT_NE(gui->getRegistry(), loadingRegistry);
    EXPECT_NE(gui->getTopPanel(), oldTopPanel);
    oldTopPanel.reset();
    EXPECT_EQ(opsOf(callRecorder, "reset", {"GUIFightWidgets"}).size(), 1u);
    EXPECT_EQ(opsOf(callRecorder, "close", {"GUIFightWidgets"}).size(), 1u);  // the world view
    EXPECT_EQ(saves(), savesBefore + 1);
    // One event only: the return goes straight to the world and posts no state on the way.
    EXPECT_EQ(flushedStates(), (std::vector<int>{4}));

    // In the world: the widgets reset, a waiting process result shows, no state event.
    auto results = child<GUIProcessResults>(*gui, "processResultWindow");
    ASSERT_TRUE(results);
    // Stands for a result that came in during the fight; onFightOver() shows it and clears the
    // mark, so it is not shown a second time.
    results->setPendingResult(true);
    bus.events.clear();
    callRecorder.clear();
    gui->onFightOver();
    EXPECT_EQ(opsOf(callRecorder, "reset", {"GUIFightWidgets"}).size(), 1u);
    EXPECT_TRUE(results->isOpen());
    EXPECT_FALSE(results->hasPendingResult());
    // Still the one save from the first half: with the world already the current state, neither a
    // save nor a state event is added.
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_TRUE(flushedStates().empty());
}

TEST_F(MainGUIWindows, ASeaBattleStateLeavesTheFightViewAndOnlyTheFightsEndReturnsToTheWorld) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    gui->setState(MainGUI::kStateFight);
    Model::getInstance()->flush();
    // The event carries an empty array, which is enough for the command to finish in one update.
    auto state = std::make_shared<SeaFightStateCmd>("seaFightState",
                                                    BaseEvent::create(core::Amf(core::AmfKind::Array), 0));
    CommandsManager::getInstance()->addCommand(state, {});
    CommandsManager::getInstance()->update(0.f);
    Model::getInstance()->flush();
    EXPECT_TRUE(state->isFinished());
    // Receiving the battle's state must not change the screen's state; only finishFight() below
    // does that.
    EXPECT_EQ(gui->getState(), MainGUI::kStateFight);
    finishFight(true);
    EXPECT_EQ(gui->getState(), MainGUI::kStateWorld);
    CommandsManager::getInstance()->clear();
    // finishFight() resets the ordinary fight model only, so the sea fight singleton is reset here
    // for the tests that follow.
    SeaFightModel::getInstance()->reset();
}

TEST_F(MainGUIWindows, TheFinishOfAFightWhoseStateCameOnReconnectingReturnsToTheWorld) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    gui->setState(MainGUI::kStateFight);
    // The events of the way into the fight are delivered and then dropped, so the list below holds
    // only what the finish causes.
    flushedStates();
    bus.events.clear();
    callRecorder.clear();
    finishFight(true);
    EXPECT_EQ(gui->getState(), MainGUI::kStateWorld);
    EXPECT_EQ(flushedStates(), (std::vector<int>{4}));
    // The return passes through the same widget reset as a direct onFightOver().
    EXPECT_EQ(opsOf(callRecorder, "reset", {"GUIFightWidgets"}).size(), 1u);
    // The finish of a fight followed from its start leaves the return to the results window.
    gui->setState(MainGUI::kStateFight);
    flushedStates();
    bus.events.clear();
    finishFight(false);
    // The flag alone decides: the same command with the reconnect mark at 0 leaves the screen in
    // the fight and posts no state.
    EXPECT_EQ(gui->getState(), MainGUI::kStateFight);
    EXPECT_TRUE(flushedStates().empty());
}

TEST_F(MainGUIWindows, AFightOverWithoutFightWidgetsChangesNoState) {
    // No refreshHud() here, unlike in the test that returns from loading, so the fight widgets do
    // not exist and the call has nothing to return from.
    gui->setState(MainGUI::kStateLoading);
    Model::getInstance()->flush();
    bus.events.clear();
    gui->onFightOver();
    EXPECT_EQ(gui->getState(), MainGUI::kStateLoading);
    EXPECT_TRUE(flushedStates().empty());
}

}  // namespace

// ---- item card openers -------------------------------------------------------------------------

TEST_F(MainGUIWindows, TheRecommendedEnchantsGetTheSlotCodesAndTheTemplate) {
    enterWorld();
    // Drops the many calls of the world pass. As the comparison covers all recorded windows, it
    // also shows that opening this one touches none of the others.
    callRecorder.clear();
    // The slot codes reach the window joined by a comma, followed by the template number:
    // "ruby,topaz 57".
    gui->openRecommendedEnchants({"ruby", "topaz"}, 57);
    // The window rebuilds closed, then opens.
    EXPECT_EQ(callsBesidesLifetime(callRecorder),
              (std::vector<std::string>{"GUIRecommendedEnchantsWindow setup ruby,topaz 57",
                                        "GUIRecommendedEnchantsWindow close",
                                        "GUIRecommendedEnchantsWindow open"}));
}
