// The links opened in the browser, the please-wait loader, item information and popups, and the
// openers and forwarders of the main screen's windows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/director/CCVideoSprite.h"
#include "engine/nodes/CCLayer.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/ModalVeil.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/hud/GUILoader.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/professions/GUIProfAlt.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/UserRecords.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "user/tests/UserModelFixture.h"
#include "world/World.h"

namespace qm::test {
namespace {

using MainScreen::WindowCallRecorder;

/// A session whose "info_domain" is the site (none: no session at all).
void setSite(const char* site) {
    // A null site removes the session altogether, which is not the same as an empty "info_domain".
    // In the URL table an absolute address still opens under an empty site, while without a
    // session nothing opens.
    if (!site) {
        CommandSender::getInstance()->setSession(nullptr);
        return;
    }
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string(site);
    // The sender takes ownership of the session through the move, so the local pointer must not be
    // used after this line.
    CommandSender::getInstance()->setSession(std::move(session));
}

// Runs the main screen in its world state under a controllable server clock, with window calls
// logged. SetUp and TearDown call UserModelFixture's versions by name, and start and stop the
// recording themselves.
class MainScreenLinks : public MainScreenRecordingFixture {
protected:
    // The steps depend on their order. The kept windows are named before the screen enters the
    // world state, the flush delivers what the state changes posted, and recording starts last so
    // that set-up calls stay out of the log the tests compare.
    void SetUp() override {
        UserModelFixture::SetUp();
        // The collections test relies on this level: 5 is below the 50 it demands of the menu
        // button, so the gate refuses.
        data().m_level = 5;
        // Windows the link cases open or read.
        KeptWorldWindows::start("MainScreenLinks",
                                {"GUIProcessResults", "GUITeleportDialog", "Modules::Collections::Window",
                                 "GUIChest", "GUIMinerWindow", "GUISeaDock", "GUIShipInfo",
                                 "GUIShipRenameWindow"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // The hook captures this fixture, so it must be removed before the fixture dies. TearDown
        // does that first.
        Utils::setServerTimeFunction([this] { return now; });
        startRecording();
    }
    // Undoes state held outside the fixture. The fight flag and the punishments are reset here
    // too, although one test resets them itself, because a failed ASSERT leaves that test before
    // its own clean-up runs.
    void TearDown() override {
        Utils::setServerTimeFunction(nullptr);
        stopRecording();
        KeptWorldWindows::stop("MainScreenLinks");
        FightModel::getInstance()->setActive(false);
        data().m_punishments.clear();
        UserModelFixture::TearDown();
    }

    /// Every logged call but lifetime ones, as "class op args".
    std::vector<std::string> calls() { return loggedCalls(); }
    // Looks for one whole line, arguments included, anywhere in the log. It proves neither order
    // nor count; tests that care about those compare calls() with a full list.
    bool called(const std::string& line) {
        for (const std::string& call : calls())
            if (call == line) return true;
        return false;
    }
    // The loader is looked up by its window name on each call. The result is null if no such child
    // exists or if it has another class, and tick() dereferences it unchecked, so a loader must be
    // present there.
    std::shared_ptr<GUILoader> loader() const {
        return std::dynamic_pointer_cast<GUILoader>(gui->findChildByName("main_gear", false, false));
    }
    /// One frame of the loader's countdown.
    void tick(float dt) {
        // The step goes to the timer alone and leaves `now` as it is. The countdown needs both:
        // accumulated steps decide when the label refreshes, and the server clock decides what it
        // then says.
        auto l = loader();
        l->getTimer()->update(dt);
    }
    static std::string countdown(const GUILoader& l) {
        return l.getTimer()->getCountdownLabel()->getStoredText();
    }

    // Server time in seconds, as returned by the hook from SetUp. Tests move it by hand and give
    // the loader end times relative to it.
    double now = 1000.0;
};

// ---- links -------------------------------------------------------------------------------------

TEST_F(MainScreenLinks, OpenUrlTable) {
    // One call of openUrl: the address as passed, the site it may be resolved against, and the
    // exact list of addresses that must reach the browser. An empty list means that nothing opens.
    struct Case {
        const char* what;
        const char* url;
        const char* site;  // "info_domain"; null: no session
        bool relative;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"trimmed, one slash", "  /news/1  ", "site.org/", true, {"https://site.org/news/1"}},
        {"slash added between", "page?a=1", "http://site.org", true, {"http://site.org/page?a=1"}},
        {"absolute, query encoded", "https://x.org/p?q=a b", "site.org", true, {"https://x.org/p?q=a%20b"}},
        {"user page",
         "https://site/game/user.php?nick=Пётр",
         "site",
         true,
         {"https://site/game/user.php?nick=%D0%9F%D1%91%D1%82%D1%80"}},
        {"a scheme inside the query is relative",
         "/go?u=1&v=http://x",
         "site.org",
         true,
         {"https://site.org/go?u=1&v=http%3A//x"}},
        {"no session, absolute", "https://x.org", nullptr, true, {}},
        {"no session, relative", "/p", nullptr, true, {}},
        {"empty site, relative", "/p", "", true, {}},
        {"empty site, absolute", "https://x.org", "", true, {"https://x.org"}},
        {"empty URL", "", "site.org", true, {}},
        {"not relative: refused scheme", "javascript:alert(1)", "site.org/", false, {}},
        {"relative: a page under the site",
         "javascript:alert(1)",
         "site.org/",
         true,
         {"https://site.org/javascript:alert(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSite(c.site);
        // The recorded list grows with each opened address, so it is emptied to keep one row's
        // result out of the next comparison.
        urls.clear();
        MainGUI::openUrl(nullptr, "Заголовок", c.url, true, c.relative);
        EXPECT_EQ(urls, c.opened);
    }
    // The sender is a singleton, so the session of the last row is dropped before the test ends.
    setSite(nullptr);
}

// ---- the loader --------------------------------------------------------------------------------

TEST_F(MainScreenLinks, LoaderFlagsFromTheArguments) {
    auto l = loader();
    ASSERT_TRUE(l);
    // The first four values are arguments for showLoader, the last two are the flags expected on
    // the loader afterwards.
    struct Case {
        const char* what;
        double seconds;
        bool abortable;
        bool keepOnTop;
        bool releaseWithoutPress;
        bool alwaysOnTop;
    };
    // The rows cover the four combinations of abortable and keepOnTop. Always-on-top follows
    // keepOnTop alone. Release without press is set when the loader is kept on top or cannot be
    // aborted, so it is off in just one row: abortable and not kept on top.
    const Case cases[] = {
        {"abortable, no countdown", 0.0, true, true, true, true},
        {"abortable with 5 seconds", 5.0, true, true, false, false},
        {"not abortable", 5.0, false, false, true, false},
        {"not abortable, kept on top", 5.0, false, true, true, true},
    };
    // The same loader is shown again without being hidden between rows, so showLoader has to clear
    // flags as well as set them. The second row, for example, must lose both flags that the first
    // one set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gui->showLoader("", c.seconds, c.abortable, nullptr, c.keepOnTop);
        EXPECT_TRUE(l->isOpen());
        EXPECT_EQ(l->isReleaseWithoutPress(), c.releaseWithoutPress);
        EXPECT_EQ(l->hasFlags(GUIWidget::kFlagAlwaysOnTop), c.alwaysOnTop);
        EXPECT_EQ(static_cast<bool>(l->getAbortButton()), c.abortable);
        // Without an abort button clicks pass through.
        EXPECT_EQ(l->hasFlags(GUIWidget::kFlagIgnoreInput), !c.abortable);
    }
    gui->hideLoader();
    EXPECT_FALSE(l->isOpen());
    EXPECT_FALSE(l->getAbortButton());
}

// Covers the effect of showLoader on its neighbours: the two attack panels close, and the chat
// panel changes both the loader's position and its own place on top.
TEST_F(MainScreenLinks, LoaderClosesTheAttackPanelsAndStandsAboveAnOpenChat) {
    auto l = loader();
    auto chat = gui->getChatPanel();
    ASSERT_TRUE(l && chat);
    gui->findChildByName("GUIBotPanel", false, false)->open();
    gui->findChildByName("GUIAttackPanel", false, false)->open();
    // With the chat closed the loader stands at its plain position, which gives the baseline for
    // the shifted one below.
    chat->setOpen(false);
    gui->showLoader("Ждите", 0.0, false, nullptr, false);
    EXPECT_FALSE(gui->findChildByName("GUIBotPanel", false, false)->isOpen());
    EXPECT_FALSE(gui->findChildByName("GUIAttackPanel", false, false)->isOpen());
    EXPECT_EQ(l->getX(), 560);
    EXPECT_EQ(l->getY(), 360);
    EXPECT_EQ(l->getAlignment(), GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);

    // Opening gives the panel its normal height; the loader then follows the height it has.
    chat->setOpen(true);
    // The height is set after opening because opening would overwrite it.
    chat->setHeight(100);
    // Both flags are switched on by hand first. Otherwise the checks for false below could pass
    // without showLoader having done anything.
    chat->setAlwaysOnTop(true);
    chat->setReleaseWithoutPress(true);
    gui->showLoader("Ждите", 0.0, false, nullptr, false);
    // The loader moves up from 360 by half the chat's height: 360 + 100 / 2 = 410.
    EXPECT_EQ(l->getY(), 410);
    // The chat panel gives up its place on top while the loader shows.
    EXPECT_FALSE(chat->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    EXPECT_FALSE(chat->isReleaseWithoutPress());
}

// Follows one countdown from showing to time-out, then two special cases: an end time of zero and
// an empty message.
TEST_F(MainScreenLinks, LoaderCountdownAndItsTimeOut) {
    int timeouts = 0;
    // The second argument is a moment on the server clock, not a duration. Here it is 1000 + 75.9
    // = 1075.9, and the remaining time is worked out from `now` at each refresh.
    gui->showLoader(
        "Рыбалка", now + 75.9, false, [&timeouts] { ++timeouts; }, false);
    auto l = loader();
    ASSERT_TRUE(l->getTimer()->isVisible());
    EXPECT_EQ(l->getTimer()->getTextLabel()->getStoredText(), "Рыбалка");
    EXPECT_EQ(countdown(*l), "");  // until the first refresh
    now += 1.0;
    // Half a second is not enough for a refresh. The second half completes one full second and the
    // label appears. By then the clock reads 1001, so 74.9 s remain and the fraction is cut off:
    // 74.
    tick(0.5f);
    EXPECT_EQ(countdown(*l), "");
    tick(0.5f);
    EXPECT_EQ(countdown(*l), "(74 сек.)");
    // The clock goes to 1074.5, leaving 1.4 s, which shows as 1. The time-out must not run yet, as
    // a whole second is still left.
    now += 73.5;  // 1.4 s left
    tick(1.f);
    EXPECT_EQ(countdown(*l), "(1 сек.)");
    EXPECT_EQ(timeouts, 0);
    // The clock goes to 1075.0, leaving 0.9 s. Cut to whole seconds this is zero, so the closing
    // text appears, the callback runs and the loader closes, although the end time itself has not
    // been reached.
    now += 0.5;  // less than a whole second left
    tick(1.f);
    EXPECT_EQ(countdown(*l), "(еще чуть-чуть)");
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(gui->isLoaderShown());
    EXPECT_FALSE(l->isOpen());
    // A further second on the closed loader must not run the callback again.
    tick(1.f);
    EXPECT_EQ(timeouts, 1);

    // End time 0 with a callback: "(еще чуть-чуть)" and the callback after the first second.
    gui->showLoader(
        "Ждите", 0.0, false, [&timeouts] { ++timeouts; }, false);
    tick(1.f);
    EXPECT_EQ(countdown(*l), "(еще чуть-чуть)");
    EXPECT_EQ(timeouts, 2);

    // An empty message hides the timer: no veil, and no time-out runs.
    gui->showLoader(
        "", 0.0, false, [&timeouts] { ++timeouts; }, false);
    EXPECT_FALSE(l->getTimer()->isVisible());
    EXPECT_FALSE(l->hasText());
    // Five seconds would be plenty for a time-out after an end time of zero, so the unchanged
    // count shows that the hidden timer does not run at all.
    l->getTimer()->update(5.f);
    EXPECT_EQ(timeouts, 2);
    EXPECT_TRUE(l->isOpen());
}

// Showing an abortable loader twice must replace the button, not add a second one beside it.
TEST_F(MainScreenLinks, ShowingAgainDropsTheOldAbortButton) {
    gui->showLoader("Ждите", 0.0, true, nullptr, false);
    auto l = loader();
    // The test keeps its own reference to the first button, so it can still be inspected after the
    // loader has let it go.
    auto first = l->getAbortButton();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParentFrame(), l.get());
    gui->showLoader("Снова", 0.0, true, nullptr, false);
    auto second = l->getAbortButton();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getParentFrame(), nullptr);
    int buttons = 0;
    // Counts the buttons among the loader's children, because getAbortButton() names just the
    // current one and would not reveal a leftover.
    for (const auto& child : l->getChildren())
        if (dynamic_cast<GUIFrameButton*>(child.get())) ++buttons;
    EXPECT_EQ(buttons, 1);
}

// Pins the order of an abort: the command goes out, the close request is posted, and then the
// caller's callback runs.
TEST_F(MainScreenLinks, AbortSendsTheInterruptThenClosesTheLoaderThenRunsTheCallback) {
    BusRecorder closes{BusEvent::kCloseModule};
    // The callback writes down what it finds at the moment it runs. "sent 1" means that the
    // interrupt had already been sent, and "closes 1" that the close request had already been
    // posted.
    std::vector<std::string> order;
    // Commands sent during set-up are dropped, so the counts below belong to the abort alone.
    sent.clear();
    gui->showLoader(
        "Ждите", now + 30.0, true,
        [&] {
            order.push_back("sent " + std::to_string(sent.size()));
            // Posted events reach the recorder on a flush. Flushing inside the callback counts
            // exactly what was posted before it; a flush after the callback could not tell the two
            // orders apart.
            Model::getInstance()->flush();  // what was posted before the callback
            order.push_back("closes " + std::to_string(closes.count(BusEvent::kCloseModule)));
        },
        false);
    auto l = loader();
    auto button = l->getAbortButton();
    ASSERT_TRUE(button);
    button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    // The click reaches the button's action through the main-thread queue.
    for (int i = 0; i < 3; ++i) button->update(0.f);
    drainMainThread();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "interruptAction");
    EXPECT_EQ(order, (std::vector<std::string>{"sent 1", "closes 1"}));
    ASSERT_EQ(closes.count(BusEvent::kCloseModule), 1u);
    // The request carries the loader's own window name, which is how the main screen finds the
    // window to close.
    EXPECT_EQ(boost::any_cast<std::string>(closes.of(BusEvent::kCloseModule)[0].at("module")), "main_gear");
    EXPECT_FALSE(l->isOpen());  // the main screen closed the window of that name
    EXPECT_FALSE(l->getAbortButton());
}

// ---- item information and popups ---------------------------------------------------------------

TEST_F(MainScreenLinks, ItemInformationAsksOpenPopupsToCloseOnceAndNotUnderAnAlert) {
    BusRecorder closes{BusEvent::kClosePopups};
    auto manager = gui->getPopupManager();
    // Two popups are open, yet one request is expected: it is sent once for the whole set, not
    // once per popup.
    for (int i = 0; i < 2; ++i) {
        auto popup = Gui::Popup::create();
        manager->addChild(popup);
        popup->open();
    }
    gui->showItemInfo({{"itemTplId", 5}});
    // The request travels over the bus, so it is counted after the flush.
    flush();
    EXPECT_EQ(closes.count(BusEvent::kClosePopups), 1u);
    ASSERT_TRUE(gui->getItemInfo());
    EXPECT_TRUE(gui->getItemInfo()->isOpen());
    EXPECT_EQ(gui->getItemInfo()->getItemTplId(), 5);
    gui->getItemInfo()->close();

    // Under an open alert: no request, the card still fills.
    for (const auto& child : manager->getChildren()) child->open();
    // The recorder still holds the request from the first half, which would spoil the zero
    // expected below.
    closes.events.clear();
    callRecorder.clear();
    gui->showAlert("Заголовок", "Текст", {}, false, true, nullptr);
    ASSERT_TRUE(gui->getAlert() && gui->getAlert()->isOpen());
    auto info = gui->findChildByName("itemInfoWindow", false, false);
    // Taken after the alert has opened, so a larger value later shows that showItemInfo itself
    // raised the card.
    const float z = info->getZOrder();
    gui->showItemInfo({{"itemTplId", 5}});
    flush();
    EXPECT_EQ(closes.count(BusEvent::kClosePopups), 0u);
    EXPECT_TRUE(info->isOpen());
    EXPECT_EQ(gui->getItemInfo()->getItemTplId(), 5);
    EXPECT_GT(info->getZOrder(), z);  // raised
}

// Showing a popup with the kind, content and anchor of the open one works as a toggle: it closes
// the popup and returns false.
TEST_F(MainScreenLinks, TheSamePopupAgainClosesItWithoutRaisingTheManager) {
    auto anchor = GUIFrame::create(20, 20);
    gui->addChild(anchor);
    auto content = GUIFrame::create(40, 40);
    auto manager = gui->getPopupManager();
    const float before = manager->getZOrder();
    ASSERT_TRUE(gui->showPopup(PopupRequest(Gui::kPopupUserMenu, content, anchor)));
    EXPECT_GT(manager->getZOrder(), before);
    auto other = GUIFrame::create(5, 5);
    gui->addChild(other);
    // Another child is brought to the front after the popup manager was raised. Were the manager
    // still frontmost, a needless raise could leave its order unchanged and go unnoticed.
    gui->bringToFront(other);
    const float z = manager->getZOrder();
    EXPECT_FALSE(gui->showPopup(PopupRequest(Gui::kPopupUserMenu, content, anchor)));
    EXPECT_FALSE(manager->hasOpenPopup());
    EXPECT_EQ(manager->getZOrder(), z);
}

// ---- openers and forwarders ---------------------------------------------------------------------

TEST_F(MainScreenLinks, EveryOpenerOnAnEmptySlotDoesNothing) {
    // The fixture's own screen is torn down first and the log cleared afterwards, so what the log
    // holds later comes from the bare screen's openers.
    gui->setState(MainGUI::kStateTornDown);
    auto bare = MainGUI::create();  // no registry: every slot is empty
    callRecorder.clear();
    const PropertyBag record;
    const EventParams params;
    const cocos2d::CCPoint point(1.f, 2.f);
    // A new opener that depends on a window slot belongs in this list. The arguments are mostly
    // null or empty, so the openers have to cope with those as well.
    const std::vector<std::function<void()>> openers = {
        [&] { bare->openAreaLinkConfirm(1, record); },
        [&] { bare->openAttackUserDialog(nullptr, nullptr); },
        [&] { bare->openChest(1, true); },
        [&] { bare->openMedalInfo(params); },
        [&] { bare->openMiniGame(1); },
        [&] { bare->openNpcActionWindow(1); },
        [&] { bare->openSeaDock(); },
        [&] { bare->openStatueWindow({}); },
        [&] { bare->openSubAreaWindow(1, 2); },
        [&] { bare->openTeleportDialog(1, 2, record); },
        [&] { bare->showFarmPointsPopupCentred(1, 1); },
        [&] { bare->showPendingProcessResults(); },
        [&] { bare->refreshModuleHighlights(); },
        [&] { bare->refreshBelts(); },
        [&] { bare->deselectMapObjects(); },
        [&] { bare->removeShipInviteNotification("Оля"); },
        [&] { bare->openTeleportItemBuyDialog(1, 2, 3, 4, 5); },
        [&] { bare->confirmRemoveMeta(1, 2, 3); },
        [&] { bare->setBattleButtonTimer("1"); },
        [&] { bare->setBattleButtonCaption("1"); },
        [&] { bare->setBattleButtonWaiting(); },
        [&] { bare->openAreaItemsWindow(); },
        [&] { bare->openAreaLinkDialog(1); },
        [&] { bare->showAttackPanel(BaseUser(), point); },
        [&] { bare->openBagBoostWindow(1); },
        [&] { bare->showBotPanel(nullptr, point); },
        [&] { bare->openChangeRoleDialog(BaseUser(), 1); },
        [&] { bare->showChatMessage(nullptr); },
        [&] { bare->openClanRankChoice(nullptr, "a", "b"); },
        [&] { bare->openClanLeaderChoice("a", nullptr); },
        [&] { bare->openCollectionBuyWindow(nullptr); },
        [&] { bare->openCollectionsGroup(1); },
        [&] { bare->openCollections(1); },
        [&] { bare->openProfessions(1); },
        [&] { bare->addHealRequest(nullptr); },
        [&] { bare->openRepairWindowFor("x"); },
        [&] { bare->openGuestRegistrationWindow(); },
        [&] { bare->openMinerWindow(1); },
        [&] { bare->openNetWindow(FarmPoint()); },
        [&] { bare->openPresetRenameWindow(1, "x"); },
        [&] { bare->showProfAlt(1, point); },
        [&] { bare->updateSeaFightProgress(core::Amf()); },
        [&] { bare->openGiftsWindow("Оля", true); },
        [&] { bare->openShipRenameWindow("s"); },
        [&] { bare->openShipRenameWindowWithName(1); },
        [&] { bare->openShipInfo(3, "s"); },
        [&] { bare->updateDiceWindow(nullptr); },
        [&] { bare->openPrisonWindow(); },
        [&] { bare->showItemInfo(params); },
        [&] { bare->showLoader("x", 0.0, true, nullptr, false); },
    };
    // The log is checked after each opener and is not cleared in between. The first failing index
    // names the culprit, and later ones fail merely because its line is still there.
    for (std::size_t i = 0; i < openers.size(); ++i) {
        SCOPED_TRACE("opener " + std::to_string(i));
        openers[i]();
        EXPECT_EQ(calls(), std::vector<std::string>{});
    }
    // Events the openers may have posted are delivered before the alerts and commands are checked.
    flush();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(bare->getChildCount(), 1);  // the backdrop alone
    EXPECT_TRUE(sent.empty());
}

TEST_F(MainScreenLinks, OpenersReachTheirWindows) {
    gui->openSubAreaWindow(5, 9);
    auto sub = gui->getSubAreaWindow();
    EXPECT_TRUE(sub->isOpen());
    EXPECT_EQ(sub->getSubAreaId(), 5);
    EXPECT_EQ(sub->getX(), 560);
    EXPECT_EQ(sub->getY(), 360);
    EXPECT_EQ(sub->getAlignment(), 3u);

    // No current ship: mode 0 with the help button.
    gui->openSeaDock();
    // These checks look for presence, not order. The order of the shipyard's calls is pinned in
    // the test that has a current ship.
    EXPECT_TRUE(called("GUISeaDock clearTextField"));
    EXPECT_TRUE(called("GUISeaDock setMode 0"));
    EXPECT_TRUE(called("GUISeaDock setHelpButtonVisible true"));
    EXPECT_TRUE(called("GUISeaDock open"));

    callRecorder.clear();
    gui->openChest(3, true);
    // The window is closed, given its data and then opened, in that order. The ship and miner
    // windows below follow the same pattern.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"GUIChest close", "GUIChest store 3,true", "GUIChest open"}));

    callRecorder.clear();
    gui->openTeleportDialog(4, 6, PropertyBag());
    EXPECT_FALSE(gui->getTeleportDialog()->isOpen()) << "no area record: the dialog stays closed";

    callRecorder.clear();
    // The three openers run in a row against one log, so the comparison also proves that none of
    // them touches another's window.
    gui->openShipRenameWindow("ship1");
    gui->openMinerWindow(8);
    gui->openShipInfo(3, "ship2");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"GUIShipRenameWindow close", "GUIShipRenameWindow openForRename ship1",
                                        "GUIShipRenameWindow open",
                                        "GUIMinerWindow close", "GUIMinerWindow setup 8", "GUIMinerWindow open",
                                        "GUIShipInfo close", "GUIShipInfo show 3,ship2", "GUIShipInfo open"}));

    callRecorder.clear();
    gui->refreshModuleHighlights();
    gui->refreshBelts();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"GUIButtonPanel refreshHighlights", "GUITopPanel refreshHighlights",
                                        "GUIBottomPanel refreshBelts false", "GUIPersWindow refreshBag"}));

    // The enchanting window takes a removal only while open.
    callRecorder.clear();
    gui->confirmRemoveMeta(1, 2, 3);
    EXPECT_TRUE(calls().empty());
}

// In the fight state the two attack panels stay untouched and a pending result is held back; in
// the world state the panels open.
TEST_F(MainScreenLinks, FightStateGatesAndPendingResults) {
    auto results =
        std::dynamic_pointer_cast<GUIProcessResults>(gui->findChildByName("processResultWindow", false, false));
    ASSERT_TRUE(results);
    gui->setState(MainGUI::kStateFight);
    callRecorder.clear();
    // The flag is set by hand and must survive the call. Were it cleared during the fight, the
    // result would be lost without having been shown.
    results->setPendingResult(true);
    gui->showPendingProcessResults();
    EXPECT_TRUE(results->hasPendingResult());
    gui->showBotPanel(nullptr, cocos2d::CCPoint());
    gui->showAttackPanel(BaseUser(), cocos2d::CCPoint());
    EXPECT_TRUE(calls().empty());

    gui->setState(MainGUI::kStateWorld);
    flush();
    // Entering the world state makes window calls of its own, so the log is cleared after the
    // flush.
    callRecorder.clear();
    gui->showBotPanel(nullptr, cocos2d::CCPoint());
    gui->showAttackPanel(BaseUser(), cocos2d::CCPoint());
    // The null bot and the default user must still reach their panels, where they are logged as
    // zeros.
    EXPECT_TRUE(called("GUIBotPanel setBot 0,0,0"));
    EXPECT_TRUE(called("GUIAttackPanel showFor 0,0,0"));
}

// An open NPC dialog has to be closed before anything else happens for the preloader, so the first
// logged call is checked by position and later ones are left open.
TEST_F(MainScreenLinks, LocationPreloaderClosesTheNpcDialogFirst) {
    auto dialog = gui->findChildByName("npcDialog", false, false);
    ASSERT_TRUE(dialog);
    dialog->open();
    callRecorder.clear();
    gui->showLocationPreloader(7);
    flush();
    EXPECT_FALSE(dialog->isOpen());
    const std::vector<std::string> logged = calls();
    ASSERT_GE(logged.size(), 1u);
    EXPECT_EQ(logged[0], "GUINpcDialog close");
    EXPECT_EQ(gui->getLocationPreloaderRequest(), 7);
}

// Two friend requests and two ship invitations all carry the same nick. Each removal may take one
// item, from its own kind, and only on an exact match of letter case.
TEST_F(MainScreenLinks, RequestRemovalsTakeTheFirstExactMatchOnly) {
    auto list = gui->getNotifications();
    auto friendItem = [](const std::string& nick) {
        BaseUser user;
        // The nick is placed straight into the user's field 2.
        user.m_fields[2] = nick;
        return std::make_shared<Modules::Notifications::Request::Friend::ItemFrame>(user);
    };
    auto invite = [](const std::string& nick) {
        return std::make_shared<Modules::Notifications::Ship::Invite::ItemFrame>(PropertyBag(), "ship", nick);
    };
    auto first = friendItem("Оля");
    auto second = friendItem("Оля");
    auto firstInvite = invite("Оля");
    auto secondInvite = invite("Оля");
    // The base type lets both kinds of item go through one loop. Each is initialised before the
    // list receives it.
    for (const std::shared_ptr<Gui::Notification::Item::Frame>& item :
         std::vector<std::shared_ptr<Gui::Notification::Item::Frame>>{first, second, firstInvite,
                                                                      secondInvite}) {
        item->init();
        list->addItem(item);
    }
    // The four flags tell which items are still in the list after the removal.
    struct Case {
        const char* what;
        std::function<void()> remove;
        bool firstLeft, secondLeft, firstInviteLeft, secondInviteLeft;
    };
    // The rows build on each other, since nothing is put back. The first friend request, removed
    // by the second row, therefore stays gone in the two that follow.
    const Case cases[] = {
        {"another letter case", [&] { gui->removeFriendRequest("оля"); }, true, true, true, true},
        {"friend", [&] { gui->removeFriendRequest("Оля"); }, false, true, true, true},
        {"ship invite, another case", [&] { gui->removeShipInviteNotification("ОЛЯ"); }, false, true, true,
         true},
        {"ship invite", [&] { gui->removeShipInviteNotification("Оля"); }, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.remove();
        // The test holds its own references, so removed items are still readable. A null parent is
        // what marks them as gone from the list.
        EXPECT_EQ(first->getParentFrame() != nullptr, c.firstLeft);
        EXPECT_EQ(second->getParentFrame() != nullptr, c.secondLeft);
        EXPECT_EQ(firstInvite->getParentFrame() != nullptr, c.firstInviteLeft);
        EXPECT_EQ(secondInvite->getParentFrame() != nullptr, c.secondInviteLeft);
    }
}

// Removing the notice of template 5 must drop both the list entry and its stored record, and must
// leave the notice of template 6 in the list.
TEST_F(MainScreenLinks, AnExpiredItemNoticeLeavesTheListWithItsRecord) {
    gui->showExpiredItemNotice(5, 10.0);
    gui->showExpiredItemNotice(6, 10.0);
    using Modules::Notifications::ExpiredItem::ItemFrame;
    auto list = gui->getNotifications();
    // Finds a notice by its item template. The result is empty when none is left, which the checks
    // below use as a truth value.
    auto of = [&list](int id) {
        return list->findItemIf<ItemFrame>([id](const ItemFrame& item) { return item.getItemTplId() == id; });
    };
    ASSERT_TRUE(of(5) && of(6));
    gui->removeExpiredItemNotice(5);
    EXPECT_FALSE(of(5));
    EXPECT_TRUE(of(6));
    EXPECT_EQ(gui->getExpiredItemNotices().count(5), 0u);

    callRecorder.clear();
    gui->openPrisonWindow();
    // The player has no punishments: the refresh closes the window.
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIPrisonWindow refresh", "GUIPrisonWindow close"}));
}

// An opener whose gate refuses shows one alert under its own title and makes no window call.
TEST_F(MainScreenLinks, ARefusedCollectionsGateShowsItsTitleAndLeavesTheWindow) {
    data().m_punishments[1].setInt(1, 4);  // in prison
    FightModel::getInstance()->setActive(true);
    callRecorder.clear();
    gui->openProfessions(3);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Профессия");
    EXPECT_TRUE(calls().empty());
    // Both obstacles are lifted before the next part, so the refusal of the collections comes from
    // the level alone.
    FightModel::getInstance()->setActive(false);
    data().m_punishments.clear();

    AmfMap<MenuButton> buttons;
    buttons["collections"].m_fields.setInt(MenuButton::kLevel, 50);
    World::getInstance()->setMenuButtons(std::move(buttons));
    alerts.clear();
    // Both ways into the collections go through the same gate, so two calls give two alerts.
    gui->openCollectionsGroup(2);
    gui->openCollections(2);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].title, "Коллекции");
    EXPECT_EQ(alerts[0].text, "Будет доступно с 50 уровня");
    EXPECT_TRUE(calls().empty());

    // With no menu buttons there is no level demand left, and the group opener reaches the window:
    // close, select the group, open.
    World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
    gui->openCollectionsGroup(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Modules::Collections::Window close",
                                                 "Modules::Collections::Window selectGroup 2",
                                                 "Modules::Collections::Window open"}));
}

// The sea journey follows the seaport's crew party ("partyTplId"), whatever else the seaport
// record holds (its state maps among them).
TEST_F(MainScreenLinks, TheSeaJourneyReadsTheCrewPartyOfTheSeaport) {
    SeaportSettings seaport;
    seaport.m_fields.setInt(12, 7);  // "partyTplId"
    // A map sits among the seaport's other fields so that the lookup of the crew party has to work
    // with mixed contents.
    AmfMap<int> dockStates;
    dockStates["Idle"] = 0;
    seaport.m_fields[2] = dockStates;  // "dockStates"
    World::getInstance()->setSeaportSettings(std::move(seaport));
    // The party belongs to a ship's crew when its template is the seaport's (7) and its id is that
    // of a ship in the dock ("s1"). The lines below break one condition at a time.
    data().m_party.setId("s1");
    data().m_party.setTplId(7);
    std::map<std::string, ShipVO> ships;
    ships["s1"].setId("s1");
    data().m_dock.setShips(ships);
    EXPECT_TRUE(gui->updateSeaJourney()) << "the crew's ship sails, it is parked nowhere";
    // Parking the ship changes nothing: the answer depends on the party, not on the parked ship.
    data().m_dock.setParkedShipId("s1");
    EXPECT_TRUE(gui->updateSeaJourney());
    data().m_party.setId("s2");
    EXPECT_FALSE(gui->updateSeaJourney()) << "a party of a ship the dock does not hold";
    data().m_party.setId("s1");
    // The ship matches again, but template 8 is not the seaport's 7, so there is no journey.
    data().m_party.setTplId(8);
    EXPECT_FALSE(gui->updateSeaJourney());
    data().m_dock.clear();
    data().m_party.setId(std::string());
    data().m_party.setTplId(0);
    World::getInstance()->setSeaportSettings(SeaportSettings());
}

// With a current ship the shipyard opens in mode 2, hides the help button and selects that ship.
// Without one it opens in mode 0 with the button shown.
TEST_F(MainScreenLinks, TheShipyardOpensInTheModeOfTheCurrentShip) {
    SeaportSettings seaport;
    seaport.m_fields.setInt(12, 7);  // "partyTplId": the ship crew party
    World::getInstance()->setSeaportSettings(std::move(seaport));
    data().m_party.setId("s1");
    data().m_party.setTplId(7);
    std::map<std::string, ShipVO> ships;
    ships["s1"].setId("s1");
    data().m_dock.setShips(ships);
    // Confirms the premise: party and dock together make "s1" the party's ship. If this fails, the
    // fault lies in the data above and not in openSeaDock.
    ASSERT_EQ(user()->getPartyShipId(), "s1");
    gui->openSeaDock();
    std::vector<std::string> opened = calls();
    // The length is checked before the cut, because resizing a shorter list would pad it with
    // empty strings. Calls after the seventh are left open.
    ASSERT_GE(opened.size(), 7u);
    opened.resize(7);
    EXPECT_EQ(opened, (std::vector<std::string>{"GUISeaDock clearTextField", "GUISeaDock setMode 2",
                                                "GUISeaDock setHelpButtonVisible false", "GUISeaDock open",
                                                "GUISeaDock rebuild 2", "GUISeaDock clear",
                                                "GUISeaDock selectShip s1"}));
    // Later tests expect no current ship, so the dock, the party and the seaport record are
    // emptied again.
    data().m_dock.clear();
    data().m_party.setId(std::string());
    data().m_party.setTplId(0);
    World::getInstance()->setSeaportSettings(SeaportSettings());
}

TEST_F(MainScreenLinks, FarmPointsPopupHoldsOneTooltipPerPointOfTheKind) {
    // The enum gives "clanWar" the farm id 3, which is what kind 1 is resolved to below.
    AmfMap<AmfMap<int>> enums;
    enums["farm"]["clanWar"] = 3;
    World::getInstance()->setEnum(std::move(enums));
    AmfLongMap<FarmPoint> points;
    const struct {
        int id, areaId, farmId;
    } table[] = {{11, 40, 3}, {12, 40, 3}, {13, 40, 3}, {14, 41, 3}, {15, 40, 5}};
    // Field 1 holds the area and field 2 the farm id. For area 40 and farm id 3 the points 11, 12
    // and 13 fit, 14 fails on its area and 15 on its farm id.
    for (const auto& row : table) {
        points[row.id].m_fields.setInt(1, row.areaId);
        points[row.id].m_fields.setInt(2, row.farmId);
    }
    World::getInstance()->setFarmPoints(std::move(points));

    auto frame = gui->getDetailsFrame();
    ASSERT_TRUE(frame);
    // This child is not a tooltip, so if it were left in the frame the cast in the loop below
    // would stop the test.
    frame->addChild(GUIFrame::create(3, 3));  // an earlier content goes
    gui->showFarmPointsPopupCentred(40, 1);
    std::vector<int> shown;
    for (const auto& child : frame->getChildren()) {
        auto tooltip = std::dynamic_pointer_cast<GUIProfAlt>(child);
        ASSERT_TRUE(tooltip);
        shown.push_back(tooltip->getFarmPointId());
    }
    EXPECT_EQ(shown, (std::vector<int>{11, 12, 13}));
    // The frame's tag carries the area id it was filled for.
    EXPECT_EQ(frame->getTag(), 40);
    EXPECT_EQ(frame->getX(), 560);
    EXPECT_EQ(frame->getY(), 360);
    EXPECT_EQ(frame->getAlignment(), 3u);
    EXPECT_TRUE(frame->isOpen());

    // Kind 0 without an active farming profession: an empty popup.
    gui->showFarmPointsPopupCentred(40, 0);
    EXPECT_EQ(frame->getChildCount(), 0);
    // Farm points and enums live in the World singleton, so both are replaced before the next
    // test.
    World::getInstance()->setFarmPoints(AmfLongMap<FarmPoint>());
    setEnums();
}

// ---- the veil, drawn -----------------------------------------------------------------------------

class LoaderVeil : public DirectorTestContext {
protected:
    // Builds a bare screen with nothing but a loader on it, on top of a drawing context, so that
    // pixels can be read back.
    void SetUp() override {
        DirectorTestContext::SetUp();
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        loader = GUILoader::create("main_gear");
        gui->addChild(loader);
    }
    // World gives up the screen before the last local references go, and the flush comes while the
    // drawing context is still there.
    void TearDown() override {
        World::getInstance()->setMainGUI(nullptr);
        loader.reset();
        gui.reset();
        Model::getInstance()->flush();
        DirectorTestContext::TearDown();
    }
    /// The screen drawn over a white backdrop.
    void draw() {
        // On pure white, a drop below 255 in any channel is the veil's doing.
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        gui->visit();
    }

    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUILoader> loader;
};

TEST_F(LoaderVeil, AMessageDarkensTheWholeScreenByAboutHalf) {
    EXPECT_FLOAT_EQ(Location::modalVeilAlpha(true, GUILoader::kVeilTime), 0.525f);
    EXPECT_FLOAT_EQ(Location::modalVeilAlpha(false, 0.25f), 0.7f);

    loader->show("Ждите", 0.0, false, nullptr);
    draw();
    // A black veil of opacity 0.525 over white leaves 0.475 of 255, about 121. The checks allow 3
    // either way for rounding in the drawing.
    const int veiled = static_cast<int>(255 * (1.0 - 0.525) + 0.5);
    // The four corners stand for the whole screen: a veil that was too small or shifted would
    // leave at least one of them white.
    for (const auto& corner :
         {readRGB(0, 0), readRGB(kWidth - 1, 0), readRGB(0, kHeight - 1), readRGB(kWidth - 1, kHeight - 1)}) {
        EXPECT_NEAR(corner[0], veiled, 3);
        EXPECT_NEAR(corner[1], veiled, 3);
        EXPECT_NEAR(corner[2], veiled, 3);
    }

    // Without a message, and closed: no veil.
    loader->show("", 0.0, false, nullptr);
    draw();
    EXPECT_EQ(readRGB(0, 0), (std::array<int, 3>{255, 255, 255}));
    // The message is set before closing, so the white corner shows that a closed loader draws no
    // veil even though it has text.
    loader->show("Ждите", 0.0, false, nullptr);
    loader->close();
    draw();
    EXPECT_EQ(readRGB(kWidth - 1, kHeight - 1), (std::array<int, 3>{255, 255, 255}));
}

// ---- the splash ----------------------------------------------------------------------------------

class LoginSplash : public DirectorTestContext {
protected:
    // The running scene is ended before the base class takes the context down.
    void TearDown() override {
        auto director = cocos2d::CCDirector::getInstance();
        director->runScene(nullptr);
        DirectorTestContext::TearDown();
    }
};

TEST_F(LoginSplash, TheBackgroundGoesIntoTheBackdropOnlyWhileASceneRuns) {
    // The hook is removed so that the scene started below brings no other code into play.
    cocos2d::CCDirector::setSceneStartedHook(nullptr);
    auto gui = MainGUI::create();
    // The qualified call reads the list of plain nodes, which is where the background is expected.
    // It is a lambda so that each check reads the current list.
    auto nodes = [&gui] { return gui->getBackdrop()->cocos2d::CCNode::getChildren(); };
    // No scene is running yet, so the backdrop stays empty, but the picture flag and the mode are
    // remembered all the same.
    gui->showLoginBackground(true, 1);
    EXPECT_TRUE(nodes().empty());
    EXPECT_TRUE(gui->getLoginBackgroundPicture());
    EXPECT_EQ(gui->getLoginBackgroundMode(), 1);

    cocos2d::CCDirector::getInstance()->runScene(std::make_shared<cocos2d::CCScene>());
    // Both arguments differ from the first call, so the checks below cannot pass on values left
    // over from it.
    gui->showLoginBackground(false, 2);
    ASSERT_EQ(nodes().size(), 1u);
    EXPECT_EQ(nodes()[0], cocos2d::CCGLView::getInstance()->getBackground());
    EXPECT_EQ(nodes()[0]->getZOrder(), 0.f);
    EXPECT_FALSE(gui->getLoginBackgroundPicture());
    EXPECT_EQ(gui->getLoginBackgroundMode(), 2);
}

}  // namespace
}  // namespace qm::test
