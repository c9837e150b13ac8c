/*
 * Drives popups through the main screen the way the game does: a test places anchor widgets,
 * passes a PopupRequest to gui->showPopup and then inspects the popups among the popup manager's
 * children. A popup closes by a repeated request, by its own close(), or by a kClosePopups bus
 * event that takes effect once Model is flushed. Tests that keep a single popup find it at child
 * index 0, because a request from outside a popup replaces the one on show. Pixel checks call
 * renderRect first, which fills the shared image that at() reads.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "engine/render/CCRenderTexture.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/main_screen/PopupCatalogue.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/MainScreenToolkitTest.h"

using Gui::Popup;
using qm::test::BusRecorder;
using qm::test::rgb;
using qm::test::SolidWidget;
using qm::test::MainScreenToolkitTest;
using qm::test::touchAt;
using qm::test::touches;

namespace {

// A flat colour that differs from both arrow colours checked below, so one pixel tells whether
// content or arrow was drawn there.
const cocos2d::ccColor3B kContentColour{0, 200, 0};

class PopupTest : public MainScreenToolkitTest {
protected:
    /// A widget of the size placed on the main screen with its bottom-left corner at (x, y).
    std::shared_ptr<GUIWidget> anchorAt(int x, int y, int w = 40, int h = 20) {
        // The default 40 by 20 size is the base of the expected positions: an anchor at (500, 300)
        // has its right edge at 540, its top at 320 and its centre at (520, 310).
        auto anchor = make<GUIWidget>();
        anchor->setSize(w, h);
        anchor->setIgnoreInput(false);
        anchor->setPosition(x, y, GUIWidget::kAlignDefault);
        gui->addChild(anchor);
        return anchor;
    }
    static std::shared_ptr<GUIWidget> content(int w = 100, int h = 60) {
        auto widget = make<SolidWidget>(kContentColour);
        widget->setSize(w, h);
        widget->setIgnoreInput(false);
        return widget;
    }
    std::shared_ptr<Popup> popupAt(int index) {
        // The cast gives null when the child is not a Popup, so a test that is unsure of the child
        // must check the pointer before using it.
        return std::dynamic_pointer_cast<Popup>(gui->getPopupManager()->getChildAt(index));
    }
    std::shared_ptr<Popup> open(Gui::PopupType kind, const std::shared_ptr<GUIWidget>& anchor,
                                std::shared_ptr<GUIWidget> body = nullptr) {
        // EXPECT rather than ASSERT, since this helper returns a value: after a refused request it
        // goes on and returns whatever child is last, which may be an older popup.
        EXPECT_TRUE(gui->showPopup(PopupRequest(kind, body ? body : content(), anchor)));
        auto manager = gui->getPopupManager();
        // The newest popup is taken from the end of the child list. With a parent and its child
        // popup open the count is 2, so index 1, the child, is returned.
        return std::dynamic_pointer_cast<Popup>(manager->getChildAt(manager->getChildCount() - 1));
    }
    /// Draws the manager's children over the rectangle of the main screen.
    void renderRect(int x, int y, int w, int h) {
        // The image has its own origin at (x, y): after renderRect(540, 280, 60, 60), at(2, 30)
        // reads the screen point (542, 310).
        auto rt = cocos2d::CCRenderTexture::create("", w, h, false);
        ASSERT_NE(rt, nullptr);
        gui->getPopupManager()->renderContentTo(
            rt, cocos2d::CCRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                static_cast<float>(h)));
        image = std::make_shared<cocos2d::CCImage>();
        // A failed ASSERT leaves only this helper, and the calling test carries on with the image
        // as it is.
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    }
};

TEST_F(PopupTest, SameAnchorAndKindTogglesAnotherKindReplacesWithoutClosing) {
    auto anchor = anchorAt(500, 300);
    int closedRuns = 0;
    // The same request object is shown three times, so kind and anchor are identical each time and
    // only the popup's state decides between closing and opening.
    PopupRequest request(Gui::kPopupUserMenu, content(), anchor);
    request.onCloseAction = [&closedRuns] { ++closedRuns; };
    EXPECT_TRUE(gui->showPopup(request));
    auto first = popupAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(first->getKind(), Gui::kPopupUserMenu);

    // False here means that the request closed the open popup instead of showing one; the caller
    // cannot read it as a plain failure.
    EXPECT_FALSE(gui->showPopup(request));
    EXPECT_FALSE(first->isOpen());
    // A closed popup no longer reports the kind it was opened with, so code that needs the kind
    // has to read it before closing.
    EXPECT_EQ(first->getKind(), Gui::kPopupAll);
    EXPECT_EQ(closedRuns, 1);

    EXPECT_TRUE(gui->showPopup(request));
    auto second = popupAt(0);
    // The test still holds the first popup, so its address cannot be reused and a different
    // pointer proves that a new popup was built.
    EXPECT_NE(second, first);
    EXPECT_EQ(gui->getPopupManager()->getChildCount(), 1);

    // Another kind on the same anchor: the open popup is removed, not closed.
    auto third = open(Gui::kPopupHeroSlot, anchor);
    EXPECT_EQ(gui->getPopupManager()->getChildCount(), 1);
    EXPECT_EQ(popupAt(0), third);
    // Replacement skips onCloseAction: the counter stays at 1 from the earlier toggle, and the
    // replaced popup still reports itself open. Work that must follow every disappearance cannot
    // rely on that callback.
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(closedRuns, 1);
    // The manager was brought in front of the other children.
    EXPECT_GE(gui->getPopupManager()->getZOrder(), anchor->getZOrder());
}

TEST_F(PopupTest, PopupFromInsideAnotherSitsAboveAndClosesWithIt) {
    auto anchor = anchorAt(500, 300);
    auto body = make<GUIFrame>();
    body->setSize(100, 60);
    auto inner = make<GUIWidget>();
    inner->setSize(20, 20);
    // The nesting is found through the widget tree: inner sits in body, and body becomes the
    // content of the first popup. The parent therefore has to be shown before inner is used as an
    // anchor.
    body->addChild(inner);
    auto parent = open(Gui::kPopupChatB, anchor, body);
    auto child = open(Gui::kPopupUserMenu, inner);
    // Both stay, whereas two popups on an ordinary anchor replace each other and leave a count of
    // 1.
    EXPECT_EQ(gui->getPopupManager()->getChildCount(), 2);
    EXPECT_EQ(parent->getChildPopup(), child);
    EXPECT_EQ(child->getZOrder(), parent->getZOrder() + 1.f);
    EXPECT_EQ(GUIPopupManager::findPopupOf(inner.get()), parent.get());
    // Only the parent is closed by hand; the child has to follow, as its anchor lies in the
    // parent's content.
    parent->close();
    EXPECT_FALSE(child->isOpen());
    EXPECT_FALSE(parent->isOpen());
}

TEST_F(PopupTest, BusEventClosesByKind) {
    struct Case {
        Gui::PopupType parentKind, childKind;
        // A callable rather than a list of kinds, because the rows use different ways in:
        // closePopups with one kind, closePopups with a list, and a raw post. It runs only after
        // both popups are open.
        std::function<void()> post;
        bool parentOpen, childOpen;
    };
    const Case cases[] = {
        {Gui::kPopupChatB, Gui::kPopupUserMenu, [] { Gui::closePopups(Gui::kPopupAll); }, false, false},
        {Gui::kPopupChatB, Gui::kPopupUserMenu, [] { Gui::closePopups(Gui::kPopupUserMenu); }, true, false},
        {Gui::kPopupChatB, Gui::kPopupChatC,
         [] {
             Gui::closePopups(std::list<Gui::PopupType>{Gui::kPopupChatB, Gui::kPopupChatC});
         },
         false, false},
        {Gui::kPopupChatB, Gui::kPopupUserMenu,
         [] { Gui::closePopups(std::list<Gui::PopupType>{Gui::kPopupChatD}); }, true, true},
        // A type of another value type reads as 0: every popup closes.
        {Gui::kPopupChatB, Gui::kPopupUserMenu,
         [] {
             Model::getInstance()->post(BusEvent::kClosePopups, EventParams{{"type", 17}});
         },
         false, false},
    };
    // Added to the failure messages as the zero-based number of the row.
    int index = 0;
    for (const Case& c : cases) {
        // A new anchor for each row keeps the request from toggling. Row 1 leaves its kPopupChatB
        // parent open and row 2 opens that kind again; on the same anchor object this would close
        // the popup instead.
        auto anchor = anchorAt(500, 300);
        auto body = make<GUIFrame>();
        body->setSize(100, 60);
        auto inner = make<GUIWidget>();
        inner->setSize(20, 20);
        body->addChild(inner);
        auto parent = open(c.parentKind, anchor, body);
        auto child = open(c.childKind, inner);
        c.post();
        // Posting only queues the event; the popups react during the flush, so the checks have to
        // come after it.
        Model::getInstance()->flush();
        EXPECT_EQ(parent->isOpen(), c.parentOpen) << index;
        EXPECT_EQ(child->isOpen(), c.childOpen) << index;
        ++index;
    }
}

TEST_F(PopupTest, SideChoice) {
    // preferredSides {3}: above the anchor when it fits there.
    auto anchor = anchorAt(500, 300);
    PopupRequest above(Gui::kPopupHeroSlot, content(), anchor);
    // Side numbers as the checks below use them: 0 centred, 1 right, 2 left, 3 above.
    above.preferredSides = {3};
    gui->showPopup(above);
    EXPECT_EQ(popupAt(0)->getSide(), 3);
    EXPECT_EQ(popupAt(0)->getAlignment(), 0);
    // The anchor's top edge: 300 + 20.
    EXPECT_EQ(popupAt(0)->getY(), 320);

    // An entry 0 centres at once.
    PopupRequest centred(Gui::kPopupTaskGoalInfo, content(), anchor);
    centred.preferredSides = {0, 3};
    // Each request in this test uses another kind than the popup before it, so it replaces that
    // popup and index 0 is the new one.
    gui->showPopup(centred);
    EXPECT_EQ(popupAt(0)->getSide(), 0);
    // The point is not derived from the anchor, whose centre is (520, 310).
    EXPECT_EQ(popupAt(0)->getX(), 560);
    EXPECT_EQ(popupAt(0)->getY(), 360);

    // Without a preference the right side comes first.
    gui->showPopup(PopupRequest(Gui::kPopupAchievementInfo, content(), anchor));
    EXPECT_EQ(popupAt(0)->getSide(), 1);
    // The anchor's right edge: 500 + 40.
    EXPECT_EQ(popupAt(0)->getX(), 540);

    // No room on the right: kind 13 taken on the left always uses alignment 1.
    auto right = anchorAt(1050, 300);
    // The anchor ends at x = 1090, so content 100 wide would reach at least 1190; to the left
    // there is ample space before 1050.
    gui->showPopup(PopupRequest(Gui::kPopupChatD, content(), right));
    EXPECT_EQ(popupAt(0)->getSide(), 2);
    EXPECT_EQ(popupAt(0)->getAlignment(), 1);
    // The same anchor and the same side with another kind give alignment 0, which shows that
    // alignment 1 above belongs to the kind and not to the place.
    gui->showPopup(PopupRequest(Gui::kPopupChatC, content(), right));
    EXPECT_EQ(popupAt(0)->getSide(), 2);
    EXPECT_EQ(popupAt(0)->getAlignment(), 0);

    // A point anchor is tested at its centre.
    auto wide = anchorAt(0, 300, 1100, 20);
    PopupRequest point(Gui::kPopupHeroSlot, content(), wide);
    // Measured from its right edge at 1100 this anchor would leave no room on the right. Its
    // centre, 0 + 1100 / 2 = 550, does, and the popup is placed at that x.
    point.pointAnchor = true;
    gui->showPopup(point);
    EXPECT_EQ(popupAt(0)->getSide(), 1);
    EXPECT_EQ(popupAt(0)->getX(), 550);
}

TEST_F(PopupTest, ContainsPointCoversTheAnchorAndExtraHitWidgets) {
    auto anchor = anchorAt(500, 300);
    auto extra = anchorAt(100, 100);
    PopupRequest request(Gui::kPopupHeroSlot, content(), anchor);
    // The extra widget covers x 100 to 140 and y 100 to 120, far from both popup and anchor, so a
    // hit at (110, 110) can only come from this list.
    request.extraHitWidgets = {extra};
    gui->showPopup(request);
    auto popup = popupAt(0);
    EXPECT_TRUE(popup->containsPoint(cocos2d::CCPoint(510, 310)));
    EXPECT_TRUE(popup->containsPoint(cocos2d::CCPoint(110, 110)));
    EXPECT_TRUE(popup->containsPoint(cocos2d::CCPoint(600, 310)));  // the content
    EXPECT_FALSE(popup->containsPoint(cocos2d::CCPoint(900, 600)));
}

TEST_F(PopupTest, MainScreenClosesPopupsOnOutsideTouchAndOnFight) {
    qm::test::BusRecorder bus({BusEvent::kClosePopups});
    auto anchor = anchorAt(60, 60);
    gui->showPopup(PopupRequest(Gui::kPopupHeroSlot, content(), anchor));
    // The anchor counts as part of the popup, so touching it posts nothing. If it did, the popup
    // would be closed by the event and a click on the anchor would open it again instead of
    // toggling it.
    gui->onTouchBegan(touches(touchAt(70, 70)));  // on the anchor
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kClosePopups), 0u);
    EXPECT_TRUE(popupAt(0)->isOpen());
    gui->onTouchBegan(touches(touchAt(5, 120)));
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kClosePopups), 1u);
    // The closed popup can still be fetched as child 0 here: closing does not take it out of the
    // manager at once.
    EXPECT_FALSE(popupAt(0)->isOpen());

    gui->showPopup(PopupRequest(Gui::kPopupHeroSlot, content(), anchor));
    gui->setState(5);
    Model::getInstance()->flush();
    // The fight closes every popup (the chat panel, turning to its fight tab, may close its own
    // kind too).
    const auto closes = bus.of(BusEvent::kClosePopups);
    // Counting starts at index 1, as event 0 came from the outside touch above. The fallback
    // kPopupChatA keeps an event that yields no kind from being counted as kPopupAll.
    std::size_t all = 0;
    for (std::size_t i = 1; i < closes.size(); ++i)
        if (closes[i].count("type") && getParam<Gui::PopupType>(closes[i], "type", Gui::kPopupChatA) == Gui::kPopupAll) ++all;
    EXPECT_EQ(all, 1u);
    EXPECT_FALSE(popupAt(0)->isOpen());
}

TEST_F(PopupTest, LoadingPanelSitsAtTheContentUntilRemoved) {
    auto anchor = anchorAt(500, 300);
    PopupRequest request(Gui::kPopupUserMenu, content(), anchor);
    request.showLoading = true;
    gui->showPopup(request);
    auto popup = popupAt(0);
    ASSERT_NE(popup->getLoadingPanel(), nullptr);
    EXPECT_EQ(popup->getLoadingPanel()->getX(), popup->getContent()->getX());
    // The panel is a child of the popup itself, not of the content, and only shares the content's
    // x.
    EXPECT_EQ(popup->getLoadingPanel()->getParentFrame(), popup.get());
    popup->removeLoadingPanel();
    EXPECT_EQ(popup->getLoadingPanel(), nullptr);
}

TEST_F(PopupTest, PixelsArrowMirroredOnTheRightAndCentredWithoutRoom) {
    auto anchor = anchorAt(500, 300);
    auto popup = open(Gui::kPopupHeroSlot, anchor);
    ASSERT_EQ(popup->getSide(), 1);
    EXPECT_TRUE(popup->getHorizontalArrow()->isVisible());
    EXPECT_FALSE(popup->getVerticalArrow()->isVisible());
    renderRect(540, 280, 60, 60);
    // The arrow starts at the anchor's right edge, its halves swapped by the mirroring; the
    // content overlaps its tip by S(6).
    const int contentLeft = 20 - S(6);
    // The arrow is sampled at x = 10, so the content must begin to the right of it. With S(6)
    // equal to 6, for instance, it begins at 14 and is sampled at 16.
    ASSERT_GT(contentLeft, 11);
    // Row 30 of the image is y = 310, the middle of the anchor's height.
    EXPECT_EQ(at(2, 30), rgb(128, 0, 255));
    EXPECT_EQ(at(10, 30), rgb(255, 128, 0));
    EXPECT_EQ(at(contentLeft + 2, 30), rgb(kContentColour));

    // No side fits in a small area: centred in it, no arrow.
    auto area = make<GUIFrame>();
    // The area spans x 100 to 300 and y 100 to 200, so 300 by 200 content is too large for it in
    // both directions; the centre is (200, 150).
    area->setSize(200, 100);
    area->setPosition(100, 100, GUIWidget::kAlignDefault);
    gui->addChild(area);
    PopupRequest request(Gui::kPopupTaskContent, content(300, 200), anchorAt(150, 140));
    request.area = area;
    gui->showPopup(request);
    auto centred = popupAt(0);
    EXPECT_EQ(centred->getSide(), 0);
    EXPECT_EQ(centred->getX(), 200);
    EXPECT_EQ(centred->getY(), 150);
    EXPECT_FALSE(centred->getHorizontalArrow()->isVisible());
    EXPECT_FALSE(centred->getVerticalArrow()->isVisible());
    renderRect(190, 140, 20, 20);
    // Image point (10, 10) is the screen point (200, 150), the popup's centre.
    EXPECT_EQ(at(10, 10), rgb(kContentColour));
}

// The popup manager shows the kinds of the popup catalogue and no other: a kind that is not on it
// (the gap in the kinds' numbers, one past them, "every kind") opens nothing and leaves the open
// popup as it was.
TEST_F(PopupTest, OnlyTheKindsOfThePopupCatalogueAreShown) {
    auto anchor = anchorAt(500, 300);
    std::set<int> kinds;
    std::set<std::string> names;
    for (const MainScreen::PopupEntry& entry : MainScreen::popupCatalogue()) {
        SCOPED_TRACE(entry.name);
        // insert().second is false for a value already in the set, which turns the two sets into
        // checks for duplicates.
        EXPECT_TRUE(kinds.insert(entry.kind).second) << "a kind twice";
        EXPECT_TRUE(names.insert(entry.name).second) << "a name twice";
        // Addresses are compared, so both lookups must return the catalogue's own entry and not a
        // copy of it.
        EXPECT_EQ(MainScreen::findPopupEntry(entry.kind), &entry);
        EXPECT_EQ(MainScreen::findPopupEntry(std::string(entry.name)), &entry);
        // All entries share one anchor. That works because the kinds differ: two neighbouring
        // entries of one kind would toggle the popup closed.
        auto popup = open(entry.kind, anchor);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isOpen());
        EXPECT_EQ(popup->getKind(), entry.kind);
    }
    // This is still the loop's anchor, so the catalogue's last entry must not be kPopupUserMenu;
    // otherwise the request would close that popup instead of opening one.
    auto shown = open(Gui::kPopupUserMenu, anchor);
    for (const int kind : {0, 15, 22, 99}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(MainScreen::findPopupEntry(static_cast<Gui::PopupType>(kind)), nullptr);
        // The anchor is new each time, so a false result cannot come from toggling and has to be a
        // refusal.
        EXPECT_FALSE(gui->showPopup(PopupRequest(static_cast<Gui::PopupType>(kind), content(), anchorAt(200, 200))));
        EXPECT_EQ(gui->getPopupManager()->getChildCount(), 1);
        EXPECT_EQ(popupAt(0), shown);
        EXPECT_TRUE(shown->isOpen());
    }
}

// A popup shown after its layer was closed with the other windows opens the layer again: it is on
// show, not opened behind a closed layer.
TEST_F(PopupTest, APopupShownAfterItsLayerClosedIsOnShow) {
    auto anchor = anchorAt(500, 300);
    open(Gui::kPopupUserMenu, anchor);
    auto manager = gui->getPopupManager();
    // Closes the manager, the layer that holds the popups, rather than a single popup; the ASSERT
    // below makes sure the starting state was reached.
    manager->close();
    ASSERT_FALSE(manager->isOpen());
    // Another kind on another anchor, so neither toggling nor the earlier popup can explain the
    // outcome.
    auto popup = open(Gui::kPopupHeroSlot, anchorAt(200, 200));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(manager->isOpen());
    EXPECT_FALSE(manager->isOutOfSight());
    EXPECT_TRUE(popup->isOpen());
}

}  // namespace
