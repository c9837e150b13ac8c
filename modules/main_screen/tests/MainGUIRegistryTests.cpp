// The window registry with the main screen's real windows: the world pass's order and parents,
// the teardown order, the lifetimes of the HUD panels, the loader, the guest registration alert
// and the rename window, the button panel's first position, and the windows kept from one screen
// to the next (tests).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIAlert.h"
#include "gui/tooltips/GUIAltManager.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/login/GuestRegistrationWindow.h"
#include "modules/login/LoadFrame.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUIWindows.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/hud/GUILoader.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "modules/main_screen/tests/MainScreenCase.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {

using MainScreen::WindowCall;
using MainScreen::WindowCallRecorder;

using qm::test::kWorldPass;

/// Weak handles on the windows and panels of the login and HUD pieces, to see them destroyed.
struct PieceWindows {
    std::map<std::string, std::weak_ptr<GUIWidget>> windows;

    void take(MainGUI& gui) {
        windows["load frame"] = gui.getLoadFrame();
        windows["guest registration"] = gui.getGuestRegistrationWindow();
        windows["rename"] = gui.getRenameWindow();
        windows["loader"] = gui.getLoader();
        windows["bottom panel"] = gui.getBottomPanel();
        windows["button panel"] = gui.getButtonPanel();
        windows["player panel"] = gui.getPersPanel();
        windows["opponent panel"] = gui.getOppPanel();
    }
    /// The names of the windows still alive.
    std::set<std::string> alive() const {
        std::set<std::string> out;
        for (const auto& entry : windows)
            if (!entry.second.expired()) out.insert(entry.first);
        return out;
    }
};

/// The 1120 x 720 screen of every case, its scale computed again.
void setUpTheScreen() {
    resetScreenScaleFactor();
    auto director = cocos2d::CCDirector::getInstance();
    director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
    director->setOrientation(0);
}

class MainGUIRegistry : public qm::test::MainScreenCase {
protected:
    void SetUp() override {
        resetScreenScaleFactor();
        makeScreen();
    }
    void TearDown() override {
        callRecorder.detach();
        MainGUI::keepWindows("", nullptr);
        if (gui) gui->setState(MainGUI::kStateTornDown);
        MainGUI::releaseKeptWindows();
        dropScreen();
    }

    /// The class names of the registry's windows, in registration order.
    std::vector<std::string> registeredClasses() const {
        std::map<const void*, std::string> byWindow;
        gui->forEachSlot([&](int, const char* cls, const void* window) {
            if (window) byWindow[window] = cls;
        });
        std::vector<std::string> out;
        for (const void* window : gui->getRegistry()->getWindows()) {
            auto it = byWindow.find(window);
            out.push_back(it == byWindow.end() ? "(not in a slot)" : it->second);
        }
        return out;
    }
    /// The destruction order of the windows that record themselves.
    std::vector<std::string> destroyed() const {
        std::vector<std::string> out;
        for (const WindowCall& call : callRecorder.calls())
            if (call.op == "destroy") out.push_back(call.cls);
        return out;
    }
    std::size_t countOf(const std::string& cls, const std::string& op) const {
        std::size_t n = 0;
        for (const WindowCall& call : callRecorder.calls())
            if (call.cls == cls && call.op == op) ++n;
        return n;
    }
};

TEST_F(MainGUIRegistry, TheWorldPassFillsItsSlotsInOrderAsChildrenOfTheScreenAndTearsThemDownInReverse) {
    gui->setState(MainGUI::kStateCreated);
    gui->setState(MainGUI::kStateLoading);
    std::weak_ptr<Modules::Login::LoadFrame> loadingFrame = gui->getLoadFrame();
    gui->setState(MainGUI::kStateWorld);
    ASSERT_TRUE(gui->getRegistry());
    EXPECT_TRUE(loadingFrame.expired());

    // 3 -> 4: the 119 windows in the list's order, each a child of the main screen, and their
    // teardowns plus the two of the top panel's portraits.
    EXPECT_EQ(registeredClasses(), kWorldPass);
    EXPECT_EQ(gui->getRegistry()->getTeardownCount(), 121u);
    std::set<const void*> children;
    for (const auto& child : gui->getChildren()) children.insert(dynamic_cast<const void*>(child.get()));
    for (std::size_t i = 0; i < gui->getRegistry()->getWindows().size(); ++i)
        EXPECT_EQ(children.count(gui->getRegistry()->getWindows()[i]), 1u) << kWorldPass[i];
    EXPECT_EQ(gui->getChatPanel()->getZOrder(), 10.f);
    EXPECT_EQ(gui->getGuestRegistrationWindow()->getName(), "guestRegistrationWindow");
    EXPECT_EQ(gui->getRenameWindow()->getName(), "renameWindow");
    // The portraits are the top panel's.
    EXPECT_EQ(gui->getPersPanel(), gui->getTopPanel()->getPersPanel());
    EXPECT_EQ(gui->getOppPanel(), gui->getTopPanel()->getOppPanel());

    // An alert made after the pass is registered last.
    gui->showAlert("t", "x", {}, false, true, nullptr);
    ASSERT_TRUE(gui->getAlert());
    EXPECT_EQ(gui->getRegistry()->getWindows().back(), gui->getAlert().get());
    std::weak_ptr<GUIAlert> alert = gui->getAlert();

    // 4 -> 3: everything leaves in reverse registration order, none closed, even an open one.
    PieceWindows pieces;
    pieces.take(*gui);
    gui->getRenameWindow()->setup("Bob", "Ранг", nullptr);
    ASSERT_TRUE(gui->getRenameWindow()->isOpen());
    callRecorder.clear();
    gui->setState(MainGUI::kStateLoading);
    const std::vector<std::string> order = destroyed();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.back(), "GUIAttackUserDialog");
    EXPECT_EQ(countOf("GUIRenameWindow", "close"), 0u);
    EXPECT_EQ(countOf("GUIRenameWindow", "destroy"), 1u);
    EXPECT_TRUE(alert.expired());
    // The load frame of state 3 is a new one; every window of the world is gone.
    std::set<std::string> alive = pieces.alive();
    EXPECT_EQ(alive, std::set<std::string>{}) << "still alive: " << (alive.empty() ? "" : *alive.begin());
    ASSERT_TRUE(gui->getLoadFrame());
    EXPECT_FALSE(gui->getLoadFrame()->stopsLogo());
}

TEST_F(MainGUIRegistry, TheAlertOfTheLastRegistryGoesFirstAndFourToFiveToFourMakesNothing) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    auto* registry = gui->getRegistry();
    gui->setState(MainGUI::kStateFight);
    gui->setState(MainGUI::kStateWorld);
    EXPECT_EQ(gui->getRegistry(), registry);
    EXPECT_EQ(registeredClasses(), kWorldPass);

    // The order of the teardowns: the alert first, then the tooltip manager, the attack dialog last.
    gui->showAlert("t", "x", {}, false, true, nullptr);
    std::vector<const void*> teardownOrder;
    const std::vector<const void*> windows = gui->getRegistry()->getWindows();
    std::weak_ptr<GUIAlert> alert = gui->getAlert();
    std::weak_ptr<GUIWidget> altManager = gui->getAltManager();
    std::weak_ptr<GUIWidget> attackDialog =
        std::dynamic_pointer_cast<GUIWidget>(gui->findChildByName("GUIAttackUserDialog", false, false));
    ASSERT_FALSE(attackDialog.expired());
    ASSERT_EQ(windows.size(), 120u);
    EXPECT_EQ(windows[119], alert.lock().get());
    EXPECT_EQ(windows[118], dynamic_cast<const void*>(altManager.lock().get()));
    EXPECT_EQ(windows[0], dynamic_cast<const void*>(attackDialog.lock().get()));
    gui->setState(MainGUI::kStateLoading);
    EXPECT_TRUE(alert.expired());
    EXPECT_TRUE(altManager.expired());
    EXPECT_TRUE(attackDialog.expired());
}

TEST_F(MainGUIRegistry, ATeardownEmptiesTheSlotOfAWindowThatIsNoLongerAChild) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    std::weak_ptr<GUIRenameWindow> rename = gui->getRenameWindow();
    gui->removeChild(std::shared_ptr<GUIWidget>(rename.lock()), true);
    ASSERT_EQ(rename.lock()->getParentFrame(), nullptr);
    gui->setState(MainGUI::kStateLoading);
    EXPECT_FALSE(gui->getRenameWindow());
    EXPECT_TRUE(rename.expired());
}

// A registry on a bare parent, on the screen of the other cases.
class WindowRegistryLifetime : public ::testing::Test {
    qm::test::CurrentTestGL m_gl;

protected:
    void SetUp() override {
        setUpTheScreen();
    }
};

TEST_F(WindowRegistryLifetime, AWindowLivesWhileItsRegistryDoesEvenWithItsSlotEmptied) {
    auto parent = GUIFrame::create(100, 100);
    std::shared_ptr<GUIRenameWindow> slot;
    std::weak_ptr<GUIRenameWindow> weak;
    {
        WindowRegistry registry(parent.get());
        registry.create(slot, MainScreen::makeWindow<GUIRenameWindow>());
        weak = slot;
        slot.reset();  // other code empties the slot
        ASSERT_FALSE(weak.expired());
        EXPECT_EQ(weak.lock()->getParentFrame(), parent.get());
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(parent->getChildCount(), 0);
}

TEST_F(WindowRegistryLifetime, AWindowsCallsReachOnlyTheRecorderAttachedAtTheTime) {
    const auto ops = [](const WindowCallRecorder& recorder) {
        std::vector<std::string> out;
        for (const WindowCall& call : recorder.calls())
            if (call.cls == "GUIRenameWindow")
                out.push_back(call.op + (call.args.empty() ? "" : " " + call.args));
        return out;
    };
    auto parent = GUIFrame::create(100, 100);
    WindowCallRecorder outer;
    WindowCallRecorder inner;
    {
        std::shared_ptr<GUIRenameWindow> slot;
        WindowRegistry registry(parent.get());
        // Nothing attached, as while a player plays: nothing is kept anywhere.
        registry.create(slot, MainScreen::makeWindow<GUIRenameWindow>());
        slot->setup("Bob", "Ранг", nullptr);
        outer.attach();
        slot->close();
        inner.attach();  // the calls go to the last one attached
        slot->setup("Ann", "Ранг", nullptr);
        outer.detach();  // out of order: the other one goes on recording
        slot->close();
        inner.detach();
        slot->setup("Eve", "Ранг", nullptr);
        inner.attach();  // attached again: the records so far stay
        slot.reset();
    }  // the registry's teardown lets the window go
    EXPECT_EQ(ops(outer), (std::vector<std::string>{"close"}));
    EXPECT_EQ(ops(inner), (std::vector<std::string>{"setup Ann,Ранг", "open", "close", "destroy"}));
    inner.detach();
    WindowCallRecorder::record("GUIRenameWindow", "setup");
    EXPECT_EQ(ops(outer).size() + ops(inner).size(), 5u) << "detached, neither records";
}

TEST_F(MainGUIRegistry, DestroyingTheScreenRunsTheTeardownsBeforeTheSlotsGo) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    PieceWindows pieces;
    pieces.take(*gui);
    std::weak_ptr<MainGUI> weakGui = gui;
    World::getInstance()->setMainGUI(nullptr);
    gui.reset();
    EXPECT_TRUE(weakGui.expired());
    EXPECT_EQ(pieces.alive(), std::set<std::string>{});
}

TEST_F(MainGUIRegistry, KeptWindowsGoToTheNextScreensWorldPassInTheirPlaceAndClosedUnlessLeftOpen) {
    // The window of the slot of that class, as a child of the screen.
    const auto windowOf = [](MainGUI& screen, const std::string& cls) {
        const void* found = nullptr;
        screen.forEachSlot([&](int, const char* slotClass, const void* window) {
            if (cls == slotClass) found = window;
        });
        for (const auto& child : screen.getChildren())
            if (found && dynamic_cast<const void*>(child.get()) == found)
                return std::dynamic_pointer_cast<GUIWidget>(child);
        return std::shared_ptr<GUIWidget>();
    };
    const auto keptClasses = [](const char* cls) {
        return std::string(cls) == "GUIPresetRenameWindow" || std::string(cls) == "GUIRenameWindow";
    };
    MainGUI::keepWindows("registry", keptClasses);
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    std::weak_ptr<GUIWidget> preset = windowOf(*gui, "GUIPresetRenameWindow");
    std::weak_ptr<GUIRenameWindow> rename = gui->getRenameWindow();
    std::weak_ptr<GUIWidget> chat = gui->getChatPanel();
    ASSERT_FALSE(preset.expired());
    ASSERT_FALSE(preset.lock()->isOpen());
    const float presetZ = preset.lock()->getZOrder();
    gui->getRenameWindow()->setup("Bob", "Ранг", nullptr);
    ASSERT_TRUE(rename.lock()->isOpen());
    gui->setState(MainGUI::kStateTornDown);
    // The closed window of the filter is put aside; the one left open and the chat panel are not.
    EXPECT_FALSE(preset.expired());
    EXPECT_TRUE(rename.expired());
    EXPECT_TRUE(chat.expired());

    // Without a filter the next screen takes nothing; the window aside stays for its key.
    MainGUI::keepWindows("registry", nullptr);
    auto next = MainGUI::create();
    World::getInstance()->setMainGUI(next);
    next->setState(MainGUI::kStateLoading);
    next->setState(MainGUI::kStateWorld);
    EXPECT_NE(windowOf(*next, "GUIPresetRenameWindow"), preset.lock());
    next->setState(MainGUI::kStateTornDown);
    EXPECT_FALSE(preset.expired());

    // With it, the next world pass takes it: the same window, a child in the same place, closed,
    // with the same class order as a screen of new windows.
    MainGUI::keepWindows("registry", keptClasses);
    next->setState(MainGUI::kStateLoading);
    next->setState(MainGUI::kStateWorld);
    ASSERT_EQ(windowOf(*next, "GUIPresetRenameWindow"), preset.lock());
    EXPECT_EQ(preset.lock()->getParentFrame(), next.get());
    EXPECT_EQ(preset.lock()->getZOrder(), presetZ);
    EXPECT_FALSE(preset.lock()->isOpen());
    std::swap(gui, next);
    next.reset();
    EXPECT_EQ(registeredClasses(), kWorldPass);

    // A filter under another key destroys the windows aside.
    gui->setState(MainGUI::kStateTornDown);
    ASSERT_FALSE(preset.expired());
    MainGUI::keepWindows("another", keptClasses);
    EXPECT_TRUE(preset.expired());
}

TEST_F(MainGUIRegistry, TheLoaderIsTheCentredClosedMainGearAimedAtTheScreen) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    auto loader = gui->getLoader();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->getName(), "main_gear");
    EXPECT_EQ(loader->getAlignment(), 3u);
    EXPECT_EQ(loader->getX(), 560);
    EXPECT_EQ(loader->getY(), 360);
    EXPECT_TRUE(loader->isReleaseWithoutPress());
    EXPECT_FALSE(loader->isOpen());
    EXPECT_EQ(loader->getTarget(), gui.get());
    EXPECT_EQ(loader->getEventId(), 0);
}

TEST_F(MainGUIRegistry, TheButtonPanelStartsAboveTheOpenChatAndTheBottomPanel) {
    const int s40 = static_cast<int>(scaleToScreen(40.f));
    auto chat = GUIFrame::create(1120, 0);
    chat->setSize(1120, 150);
    auto bottom = GUIFrame::create(600, 0);
    bottom->setSize(600, 77);
    const struct {
        const char* name;
        bool withChat;
        bool chatOpen;
        bool withBottom;
        int expected;
    } cases[] = {
        {"neither", false, false, false, s40},
        {"open chat", true, true, false, static_cast<int>(scaleToScreen(40.f) + 150.f)},
        {"closed chat", true, false, false, s40},
        {"bottom only", false, false, true, static_cast<int>(scaleToScreen(40.f) + 77.f)},
        {"open chat and bottom", true, true, true, static_cast<int>(scaleToScreen(40.f) + 227.f)},
        {"closed chat and bottom", true, false, true, static_cast<int>(scaleToScreen(40.f) + 77.f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chatOpen)
            chat->open();
        else
            chat->close();
        EXPECT_EQ(MainScreen::buttonPanelTop(c.withChat ? chat.get() : nullptr,
                                             c.withBottom ? bottom.get() : nullptr),
                  c.expected);
    }

    // In the world pass: at the screen's right edge, flags 40, from the panels made before it.
    gui->setState(MainGUI::kStateLoading);
    gui->rebuildRegistry();
    gui->refreshHud();
    auto panel = gui->getButtonPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getAlignment(), 40u);
    EXPECT_EQ(panel->getX(), 1120);
}

}  // namespace
