// The world's start-up states and restart as the running client drives them through its root scene.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "engine/gl/tests/GLTestContext.h"
#include "tests/support/world/LocalShardDirectory.h"
#include "app/MainLayer.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "effects/particles/ParticlesEffects.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "modules/login/LoadFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/log/LogWindow.h"
#include "resources/LoadController.h"
#include "resources/LoadItemInterface.h"
#include "resources/LocaleAtlasPreloader.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Drives the real World, MainLayer and main screen frame by frame and checks what they post on the
// event bus. SetUp installs the layer hooks, starts the world and notes what the first loading
// stage held; a test then pumps World::update until the main screen exists and compares the
// recorded states with the exact sequence expected. The world, the loader and the event model are
// reached through static calls rather than held by the fixture, so the order of set-up and
// clean-up matters.
class WorldStartup : public ::testing::Test {
    qm::test::CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    std::unique_ptr<qm::test::LocalShardDirectory> shardDirectory;

    void SetUp() override {
        MainThreadQueue::getInstance();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        // The lobby's shard directory is fetched from this machine only.
        shardDirectory = std::make_unique<qm::test::LocalShardDirectory>();
        // The world acts on the root scene through these hooks, so they are in place before
        // start() runs. The last test swaps them for its own and calls this again to put them
        // back.
        MainLayer::installWorldAccess();
        layer = MainLayer::create();
        layer->init();
        layer->setContentSize(cocos2d::CCSize(1120.f, 720.f));
        // Set before start() and cleared straight after it, so only a stage begun inside start()
        // is recorded. The lambda holds this, and clearing it also keeps it from being called once
        // the fixture is gone.
        LoadController::setStartObserver(
            [this](const std::weak_ptr<LoadViewInterface>& view, const LoadController::Items& items) {
                firstStageHasView = !view.expired();
                for (const auto& item : items) firstStage.push_back(item->getCaption());
                // The language is read only from a stage of exactly two items, whose last one is
                // taken to be the locale preloader; otherwise firstStageLanguage stays empty.
                if (items.size() == 2)
                    firstStageLanguage =
                        std::dynamic_pointer_cast<LocaleAtlasPreloader>(items.back())->getLanguage();
            });
        World::getInstance()->start(layer);
        LoadController::setStartObserver(nullptr);
    }

    /// Frames until the first stage (the atlases read from the resource root) has made the
    /// main screen.
    static void untilScreen() {
        World* world = World::getInstance();
        // A failed ASSERT leaves only this helper, not the test that called it, so a test that
        // goes on to use the main screen has to check for it again.
        ASSERT_TRUE(qm::test::pumpUntil([world] { world->update(0.f); },
                                        [world] { return world->getMainGUI() != nullptr; },
                                        std::chrono::seconds(20), std::chrono::milliseconds(2)));
    }

    // Rebuilds the list from the recorder at each call, in the order the events were recorded. An
    // event without "state", or with one that is not an int, throws and so fails the test.
    std::vector<int> states() const {
        std::vector<int> out;
        for (const auto& params : bus.of(BusEvent::kMainScreenState))
            out.push_back(boost::any_cast<int>(params.at("state")));
        return out;
    }

    std::shared_ptr<MainLayer> layer;
    std::vector<std::string> firstStage;
    std::string firstStageLanguage;
    // Starts as true so that the check for false passes only when the observer has really run.
    bool firstStageHasView = true;
    // Built with the fixture, before SetUp, so states posted while the world starts are recorded
    // too.
    qm::test::BusRecorder bus{BusEvent::kMainScreenState};
};

// Compares by pointer identity, not by content. A node that is not a direct child records a
// failure and gives -1, and the test carries on.
float zOf(const MainLayer& layer, const std::shared_ptr<cocos2d::CCNode>& node) {
    for (const auto& child : layer.getChildren())
        if (child == node) return child->getZOrder();
    ADD_FAILURE() << "not on the main layer";
    return -1.f;
}

TEST_F(WorldStartup, LogoThenLobbyOneStepPerFrame) {
    World* world = World::getInstance();
    EXPECT_EQ(firstStage, (std::vector<std::string>{"GUI Atlases", "Зарождается жизнь"}));
    EXPECT_EQ(firstStageLanguage, getCurrentLanguage());
    EXPECT_FALSE(firstStageHasView);
    EXPECT_FALSE(world->getMainGUI());
    EXPECT_EQ(world->getLogText(), "");

    untilScreen();
    ASSERT_TRUE(world->getMainGUI());
    EXPECT_EQ(zOf(*layer, world->getMainGUI()), 0.f);
    EXPECT_EQ(zOf(*layer, world->getParticlesEffects()), 1.f);
    EXPECT_EQ(zOf(*layer, world->getLogWindow()), 99.f);
    EXPECT_EQ(world->getLogWindow()->getViewWidth(), 1120);
    EXPECT_FALSE(world->getLogWindow()->isVisible());  // hidden until the key chord
    EXPECT_TRUE(states().empty());  // posted, delivered by the next frame's flush

    // The frame-by-frame trace: the first update delivers state 1, the next two bring state 2, so
    // the list grows from {} to {1} to {1, 2}.
    world->update(0.f);
    EXPECT_EQ(states(), (std::vector<int>{1}));
    EXPECT_FALSE(layer->getLoginBackground());  // the logo does not play on the desktop
    // No background video either: the lobby's backdrop shows the still login picture.
    EXPECT_TRUE(world->getMainGUI()->getLoginBackgroundPicture());
    world->update(0.f);
    world->update(0.f);
    EXPECT_EQ(states(), (std::vector<int>{1, 2}));
    EXPECT_EQ(world->getLoadState(), World::kLoadLobby);

    // Further frames in the lobby must not post its state again.
    for (int frame = 0; frame < 5; ++frame) world->update(0.f);
    EXPECT_EQ(states(), (std::vector<int>{1, 2}));
}

TEST_F(WorldStartup, RestartFromTheWorldReturnsToTheLobbyWithAFreshSession) {
    World* world = World::getInstance();
    untilScreen();
    // The same three frames that take the first test from the new screen to the lobby.
    for (int frame = 0; frame < 3; ++frame) world->update(0.f);
    world->onGameLoaded();
    world->update(0.f);
    ASSERT_EQ(world->getLoadState(), World::kLoadInGame);
    // Drops the states of the first start, so that what is counted below comes from the restart
    // alone.
    bus.events.clear();

    // Each thing the restart must renew is first noted or moved off its starting value: the keeper
    // is remembered, the sender's clock is advanced by 5 and the user's kind becomes 2.
    const auto keeper = world->getConnectionKeeper();
    CommandSender::getInstance()->update(5.f);
    world->getUserVO()->setKind(2);
    const auto gui = world->getMainGUI();

    world->restart();
    // Checked with no frame in between: restart() must have changed the screen by the time it
    // returns, and on the same main screen object.
    EXPECT_EQ(gui->getState(), 2);
    EXPECT_TRUE(gui->getLoginBackgroundPicture());
    EXPECT_EQ(gui->getLoginBackgroundMode(), 1);
    EXPECT_EQ(world->getMainGUI(), gui);
    EXPECT_NE(world->getConnectionKeeper(), keeper);
    EXPECT_EQ(world->getConnectionKeeper()->getState(), ConnectionKeeper::kNotStarted);
    EXPECT_EQ(CommandSender::getInstance()->update(0.f), 0.0);  // a fresh sender's clock
    EXPECT_EQ(world->getUserVO()->getKind(), 0);
    // Flushes by hand rather than through world->update, so the posted state is delivered without
    // the world taking a step.
    Model::getInstance()->flush();
    EXPECT_EQ(states(), (std::vector<int>{2}));  // the teardown state posts nothing

    for (int frame = 0; frame < 3; ++frame) world->update(0.f);
    EXPECT_EQ(states(), (std::vector<int>{2}));
    EXPECT_EQ(world->getLoadState(), World::kLoadLobby);
    // The screen objects are made once.
    EXPECT_EQ(layer->getChildren().size(), 3u);
}

}  // namespace

namespace {

// Searches depth first and returns the first match, testing the widget itself before its children.
// A null widget fails both casts and gives null.
std::shared_ptr<Modules::Login::LoadFrame> findLoadFrame(const std::shared_ptr<GUIWidget>& widget) {
    if (auto load = std::dynamic_pointer_cast<Modules::Login::LoadFrame>(widget)) return load;
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(widget))
        for (const auto& child : frame->getChildren())
            if (auto load = findLoadFrame(child)) return load;
    return nullptr;
}

// Calls the widget's handler directly with a default point, so neither hit testing nor the
// widget's position plays a part.
void clickOn(GUIWidget& widget) {
    widget.onWidgetEvent(&widget, 0, GUIWidget::kUiClicked, UiEventPoint{});
}

}  // namespace

TEST_F(WorldStartup, AClickOnTheLogoStatesLoadFrameRemovesTheLoginBackground) {
    World* world = World::getInstance();
    untilScreen();
    // One frame only: state 1 is delivered and the lobby, which comes two frames later, has not
    // replaced the logo's load frame.
    world->update(0.f);
    ASSERT_EQ(states(), (std::vector<int>{1}));
    const auto load = findLoadFrame(world->getMainGUI());
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->stopsLogo());
    EXPECT_EQ(load->getWidth(), world->getMainGUI()->getWidth());
    EXPECT_EQ(load->getHeight(), world->getMainGUI()->getHeight());

    // The removals of the login background that reach the root scene.
    int removals = 0;
    World::MainLayerAccess access;
    access.node = [](MainLayer& root) -> cocos2d::CCNode* { return &root; };
    // Counts the call and still passes it on, so the real background is removed as well and can be
    // checked on the layer.
    access.removeLoginBackground = [&removals](MainLayer& root) {
        ++removals;
        root.removeLoginBackground();
    };
    World::setMainLayerAccess(access);

    // The loading state's frame: its click (the intro video's) changes nothing here.
    auto intro = std::make_shared<Modules::Login::LoadFrame>(false);
    // Built with false, this frame stands for the one whose click must not remove the background;
    // the frame found above answers true to stopsLogo().
    intro->init();
    const int loadState = world->getLoadState();
    clickOn(*intro);
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(world->getLoadState(), loadState);

    clickOn(*load);
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(layer->getLoginBackground());
    // The counting hook refers to a local variable, so the standard hooks must return before the
    // test ends. The checks since the swap are EXPECTs, which do not leave the test early, so a
    // failed one still reaches this line.
    MainLayer::installWorldAccess();
}
