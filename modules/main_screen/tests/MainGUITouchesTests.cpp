// Touches outside the transient windows close them, except during a tutorial; the wheel reaches
// only what lies in front under the pointer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlert.h"
#include "gui/GUIPopupManager.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "modules/quests/TutorialManager.h"
#include "protocol/events/WorldEvents.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Sends made-up touches and wheel turns to the main screen and checks which windows stay open and
// which widget reacts. A test places windows on known rectangles with put(), sends the phases of a
// touch with touch(), and reads the result through isOpen(), the kClosePopups events in closes, or
// the call log begun by startRecording(). SetUp must build the world windows before it can close
// them, and it starts the log last, so a test's log begins with its own calls.
class MainScreenTouches : public MainScreenRecordingFixture {
protected:
    // The base call names UserModelFixture directly, so a SetUp in a class between the two does
    // not run from here; TearDown follows the same pattern.
    void SetUp() override {
        resetScreenScaleFactor();
        UserModelFixture::SetUp();
        cocos2d::CCDirector::getInstance()->setOrientation(0);
        data().m_level = 5;
        // Has to come before the switch to kStateWorld, because that switch makes the windows.
        // TearDown passes the same suite name to stop().
        KeptWorldWindows::start("MainScreenTouches", {"GUIFarmSeedWindow", "GUIMinerWindow", "GUINetWindow",
                                                      "GUIProfAlt", "GUITeleportItemBuyDialog"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // Every window starts closed and out of the way.
        for (const char* name : kWindows)
            if (auto window = find(name)) window->close();
        closes = std::make_unique<BusRecorder>(std::initializer_list<int>{BusEvent::kClosePopups});
        startRecording();
    }
    void TearDown() override {
        // The tutorial flag lives in a singleton, so a test that sets it would otherwise leave
        // later tests running inside a tutorial.
        TutorialManager::getInstance()->setRunning(false);
        closes.reset();
        stopRecording();
        KeptWorldWindows::stop("MainScreenTouches");
        UserModelFixture::TearDown();
    }

    // The windows SetUp closes; a name that is not found is skipped. GUIAreaLinks is not among
    // them, so a test that uses it must place it itself.
    static constexpr const char* kWindows[] = {
        "GUILootPopup", "teleportItemBuyDialog", "fightresults", "GUIBotPanel",    "GUIAttackPanel",
        "profAlt",      "farmSeedWindow",        "netWindow",    "minerWindow", "GUIBuffsList",
        "itemInfoWindow"};

    // Gives null when no widget has the name, so a caller has to check before using the result.
    std::shared_ptr<GUIWidget> find(const std::string& name) const {
        return gui->findChildByName(name, true, false);
    }
    /// Opens the window over the rectangle (main screen coordinates).
    std::shared_ptr<GUIWidget> put(const std::string& name, int x, int y, int w = 100, int h = 100) {
        auto window = find(name);
        // An EXPECT, since gtest's fatal ASSERT macros cannot be used in a function that returns a
        // value; the null return then ends the helper early.
        EXPECT_TRUE(window) << name;
        if (!window) return nullptr;
        // The item card's height follows its content: hold it at the rectangle's.
        if (auto* frame = dynamic_cast<GUIFrame*>(window.get())) frame->setAutoHeight(false);
        window->setSize(w, h);
        // With left and bottom alignment (x, y) is the lower left corner: put(name, 10, 10) covers
        // 10 to 110 on both axes, so a touch at (50, 50) hits it.
        window->setPosition(x, y, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
        window->setIgnoreInput(false);  // a placeholder panel has no widgets of its own to hit
        window->open();
        return window;
    }
    /// A touch at the point, y up; returns nothing. began/ended choose the phases.
    void touch(float x, float y, bool began = true, bool ended = true) {
        // CCTouch takes y from the top of a screen 720 high: touch(900, 600) becomes y 120. Both
        // phases share this one object, as with a real finger.
        auto t = std::make_shared<cocos2d::CCTouch>(x, 720.f - y);
        if (began) gui->onTouchBegan(cocos2d::TouchSet{t});
        if (ended) gui->onTouchEnded(cocos2d::TouchSet{t});
        flush();
    }
    // A missing window also reads as closed, so an EXPECT_FALSE on a mistyped name would pass; the
    // check in put() is what catches the name.
    bool isOpen(const std::string& name) const {
        auto window = find(name);
        return window && window->isOpen();
    }

    std::unique_ptr<BusRecorder> closes;
};

// The recorder is not cleared between the steps, so the final count of 1 covers the whole test:
// only the last touch may send the event.
TEST_F(MainScreenTouches, PopupsCloseOnATouchOutsideThemAndTheAlert) {
    touch(900, 600);
    EXPECT_EQ(closes->count(BusEvent::kClosePopups), 0u) << "no popup open";

    auto anchor = GUIFrame::create(50, 50);
    // The anchor covers 100 to 150 on both axes, which puts the touch at (120, 120) inside it.
    anchor->setPosition(100, 100, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    anchor->setIgnoreInput(false);
    gui->addChild(anchor);
    ASSERT_TRUE(gui->showPopup(PopupRequest(Gui::kPopupUserMenu, GUIFrame::create(80, 40), anchor)));
    touch(120, 120);
    EXPECT_EQ(closes->count(BusEvent::kClosePopups), 0u) << "a touch on the popup's anchor";

    gui->showAlert("T", "text", {}, false, true, nullptr);
    auto alert = gui->getAlert();
    ASSERT_TRUE(alert && alert->isOpen());
    // The alert spans 600 to 800 by 300 to 400. The point (700, 350) is touched once with it open
    // and once with it closed, so the alert alone makes the difference.
    alert->setSize(200, 100);
    alert->setPosition(600, 300, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    touch(700, 350);
    EXPECT_EQ(closes->count(BusEvent::kClosePopups), 0u) << "a touch on the open alert";

    alert->close();
    touch(700, 350);
    ASSERT_EQ(closes->count(BusEvent::kClosePopups), 1u);
    EXPECT_EQ(param<Gui::PopupType>(closes->of(BusEvent::kClosePopups)[0], "type"), Gui::kPopupAll);
}

// All seven windows share one rectangle. After the inner touch only four are checked, so the test
// fixes nothing about the other three at that point.
TEST_F(MainScreenTouches, TheTransientWindowsCloseOnATouchEndingOutsideThem) {
    for (const char* name : {"GUILootPopup", "teleportItemBuyDialog", "GUIBotPanel", "GUIAttackPanel",
                             "profAlt", "farmSeedWindow", "netWindow"})
        put(name, 10, 10);
    touch(50, 50);
    for (const char* name : {"GUILootPopup", "GUIBotPanel", "farmSeedWindow", "netWindow"})
        EXPECT_TRUE(isOpen(name)) << name << " holds the touch";
    touch(900, 600);
    for (const char* name : {"GUILootPopup", "teleportItemBuyDialog", "GUIBotPanel", "GUIAttackPanel",
                             "profAlt", "farmSeedWindow", "netWindow"})
        EXPECT_FALSE(isOpen(name)) << name;
}

// The touch at (900, 600) lies outside every rectangle placed here.
TEST_F(MainScreenTouches, NothingClosesDuringATutorial) {
    put("GUIBotPanel", 10, 10);
    put("GUIBuffsList", 10, 10);
    put("minerWindow", 10, 10);
    put("itemInfoWindow", 300, 300);
    put("farmSeedWindow", 500, 10);
    TutorialManager::getInstance()->setRunning(true);
    touch(900, 600);
    for (const char* name : {"GUIBotPanel", "GUIBuffsList", "minerWindow", "farmSeedWindow"})
        EXPECT_TRUE(isOpen(name)) << name;
    // The names passed are left out of the result; put() has opened windows since the log began,
    // and those opens would otherwise fill it.
    EXPECT_TRUE(loggedCalls({"open", "refreshHighlights"}).empty());
}

TEST_F(MainScreenTouches, TheFightResultsCloseOnlyAsTheTopWindow) {
    auto results = put("fightresults", 10, 10);
    auto other = put("GUIBotPanel", 600, 400);
    const float top = gui->getTopChild()->getZOrder();
    // The touch point lies outside both windows, so only the stacking differs. With a top z-order
    // of 4 the results get 5 and the other window 6; once the other drops to 0, the results are on
    // top and close.
    results->setZOrder(top + 1.f);
    other->setZOrder(top + 2.f);
    touch(900, 100);
    EXPECT_TRUE(isOpen("fightresults"));
    other->setZOrder(0.f);
    touch(900, 100);
    EXPECT_FALSE(isOpen("fightresults"));
}

TEST_F(MainScreenTouches, TheItemCardKeepsTheSeedAndNetWindowsAndTheSeedWindowKeepsTheMiner) {
    put("itemInfoWindow", 300, 300);
    put("farmSeedWindow", 10, 10);
    put("netWindow", 10, 150);
    // The point is inside the card (300 to 400) but outside the seed and net windows, which an
    // outside touch would otherwise close.
    touch(350, 350);
    EXPECT_TRUE(isOpen("farmSeedWindow"));
    EXPECT_TRUE(isOpen("netWindow"));

    // The miner: kept by a touch beginning on the open seed window or the item card.
    put("minerWindow", 600, 10);
    // Only the first phase is sent: the miner's rule acts when a touch begins, and leaving out the
    // end keeps the seed window open for the next steps.
    touch(50, 50, true, false);
    EXPECT_TRUE(isOpen("minerWindow"));
    touch(350, 350, true, false);
    EXPECT_TRUE(isOpen("minerWindow"));
    touch(900, 600, true, false);
    EXPECT_FALSE(isOpen("minerWindow"));
    // The seed window closed: the miner closes on any touch outside it.
    find("farmSeedWindow")->close();
    put("minerWindow", 600, 10);
    // The same point that kept the miner open above; with the seed window closed nothing protects
    // it there.
    touch(50, 50, true, false);
    EXPECT_FALSE(isOpen("minerWindow"));
}

TEST_F(MainScreenTouches, TheBuffsListAndTheAreaLinksFoldOnATouchOutside) {
    put("GUIBuffsList", 10, 10);
    put("GUIAreaLinks", 400, 0, 200, 60);
    touch(50, 50, true, false);
    EXPECT_TRUE(isOpen("GUIBuffsList"));
    // Restarts the log so that the opens made by put() do not appear in the exact lists below.
    startRecording();
    // On the bar: the buffs list closes as the touch begins, the bar keeps its menu.
    touch(450, 30);
    EXPECT_EQ(loggedCalls({"refreshHighlights"}), (std::vector<std::string>{"GUIBuffsList close"}));
    startRecording();
    // The buffs list is already closed, so the only call left to log is the one that folds the
    // bar's menu.
    touch(900, 600);
    EXPECT_EQ(loggedCalls({"refreshHighlights"}),
              (std::vector<std::string>{"GUIAreaLinks closePanel false"}));
}

TEST_F(MainScreenTouches, TheWheelOverTheOpenChatScrollsItsLinesAndLeavesTheLocationBehindAlone) {
    auto chat = gui->getChatPanel();
    auto area = gui->getAreaMap();
    ASSERT_TRUE(chat && area && area->getParentFrame());
    ASSERT_TRUE(gui->openModule("chat", {}));
    ASSERT_TRUE(chat->isOpen());
    for (int i = 0; i < 40; ++i) {
        auto message = std::make_shared<ChatMessage>();
        message->setChannel(2);
        message->setMsg("строка " + std::to_string(i));
        chat->addMessageLine(message, false);
    }
    const std::shared_ptr<GUIListPanel> list = chat->getMessageList();
    ASSERT_TRUE(list && list->getContent());
    // Without fonts a line has no height here: each gets that of a line of text.
    for (int i = 0; i < list->getItemCount(); ++i) {
        auto line = std::static_pointer_cast<GUIFrame>(list->getItemAt(i));
        line->setAutoHeight(false);
        line->setHeight(30);
    }
    ASSERT_GT(list->getContentHeight(), list->getHeight()) << "the lines do not fill the list";
    // A map larger than the location's frame, which stands above the open chat: the map reaches
    // down under the chat.
    GUIFrame* frame = area->getParentFrame();
    // With a frame 600 high and a chat 150 high the map is 900 high; centred, it reaches 150
    // beyond the frame's lower edge, which puts it behind the chat.
    area->setSize(frame->getWidth() + 200, frame->getHeight() + 2 * chat->getHeight());
    area->setPosition(frame->getWidth() / 2, frame->getHeight() / 2,
                      GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);

    const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
    // nodeToWorld gives points with y up while a touch counts from the top, so y is turned over,
    // as in touch().
    const auto pointerAt = [height](const cocos2d::CCPoint& p) {
        return std::make_shared<cocos2d::CCTouch>(p.x, height - p.y);
    };
    const cocos2d::CCPoint overLines = list->nodeToWorld(cocos2d::CCPoint(
        static_cast<float>(list->getWidth()) / 3.f, static_cast<float>(list->getHeight()) / 2.f));
    const cocos2d::CCPoint overLocation = chat->nodeToWorld(cocos2d::CCPoint(
        static_cast<float>(chat->getWidth()) / 2.f, static_cast<float>(chat->getHeight()) + 40.f));
    // Both conditions give the test its meaning: by position alone the map would take a wheel turn
    // over the lines, and the second point must miss the chat.
    ASSERT_TRUE(area->hitTest(overLines)) << "the chat does not cover the location";
    ASSERT_FALSE(chat->hitTest(overLocation));

    World* world = World::getInstance();
    // The wheel's events go out on the next updates; the list glides on its own.
    const auto settle = [&] {
        // Ten steps of 0.05 give the list 0.5 of glide time, while the map is updated with no time
        // passing.
        for (int i = 0; i < 10; ++i) {
            list->getContent()->update(0.f);
            list->update(0.05f);
            area->update(0.f);
        }
    };
    // The pointer comes from the location down onto the lines.
    world->onTouchHover(pointerAt(overLocation));
    // The hover must really be on the map first, or the check that it is lost over the chat would
    // prove nothing.
    ASSERT_TRUE(area->isHovered());
    const auto pointer = pointerAt(overLines);
    world->onTouchHover(pointer);
    EXPECT_FALSE(area->isHovered());
    // Down towards the newest lines, then back up.
    for (float delta : {-1.f, 1.f}) {
        // Read anew for each turn, so the second turn is measured from where the first one left
        // the list.
        const int before = list->getScrollPosition();
        pointer->setDelta(delta);
        world->onTouchWheel(pointer);
        settle();
        EXPECT_EQ(area->getZoomDirection(), 0.f) << "the location behind the chat zooms, wheel " << delta;
        EXPECT_NEAR(area->getZoom(), 1.f, 1e-4f);
        if (delta < 0.f)
            EXPECT_GT(list->getScrollPosition(), before) << "the lines did not move";
        else
            EXPECT_LT(list->getScrollPosition(), before) << "the lines did not move back";
    }

    // Over the location alone the wheel zooms it.
    const auto away = pointerAt(overLocation);
    world->onTouchHover(away);
    away->setDelta(1.f);
    world->onTouchWheel(away);
    settle();
    // The counterpart to the zeros above: the same wheel does reach the map when the chat is not
    // under the pointer.
    EXPECT_EQ(area->getZoomDirection(), 1.f);
}

}  // namespace
}  // namespace qm::test
