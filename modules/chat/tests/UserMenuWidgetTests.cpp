// The user menu widget: its request and the answer it waits for, its rows in id order, the row
// limit beside the source, the list's height and scrolling, and its bus traffic.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/chat/tests/SocialFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TestAtlas.h"

namespace qm::test {
namespace {

using Gui::Units::S;

class UserMenuWidgetTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The rows take their height from the row frame.
        ASSERT_NE(loadTestAtlas(), nullptr);
    }
    static BaseUser other() { return BaseUser(person("Ника", {{"level", 7}, {"kind", 1}})); }

    /// A widget of the size placed on the main screen with its bottom at y.
    std::shared_ptr<GUIFrame> sourceAt(int y, int height = 20) {
        auto source = GUIFrame::create(100, height);
        source->setPosition(cocos2d::CCPoint(10.f, static_cast<float>(y)));
        gui->addChild(source, 50.f);
        m_added.push_back(source);
        return source;
    }
    void TearDown() override {
        for (const auto& widget : m_added) gui->removeChild(widget, true);
        m_added.clear();
        SocialTest::TearDown();
    }
    void answer(int seq, const BaseUser& user) {
        Model::getInstance()->post(BusEvent::kUserPubData, {{"seq", seq}, {"status", true}, {"user", user}});
        flush();
    }
    /// The entry ids of the rows, top to bottom (by their places in the laid-out list).
    static std::vector<int> rowIds(const GUIUserMenu& menu) {
        std::vector<std::pair<float, int>> rows;
        for (int i = 0; i < menu.getList()->getItemCount(); ++i) {
            const auto row = menu.getList()->getItemAt(i);
            rows.emplace_back(-row->getPosition().y, row->getEventId());
        }
        std::sort(rows.begin(), rows.end());
        std::vector<int> ids;
        for (const auto& row : rows) ids.push_back(row.second);
        return ids;
    }
    /// The top row.
    static std::shared_ptr<GUIWidget> topRow(const GUIUserMenu& menu) {
        std::shared_ptr<GUIWidget> top;
        for (int i = 0; i < menu.getList()->getItemCount(); ++i) {
            const auto row = menu.getList()->getItemAt(i);
            if (!top || row->getPosition().y > top->getPosition().y) top = row;
        }
        return top;
    }

    std::vector<std::shared_ptr<GUIWidget>> m_added;
};

TEST_F(UserMenuWidgetTest, AsksForTheRecordAndFillsOnlyFromTheMatchingAnswer) {
    sendResult = 41;
    auto source = sourceAt(300);
    auto menu = GUIUserMenu::create("Ника", 0, source.get());
    ASSERT_EQ(sentCommands("getUserPubData").size(), 1u);
    EXPECT_EQ(sentCommands("getUserPubData")[0].get("nick").toString(), "Ника");
    EXPECT_EQ(menu->getPendingSeq(), 41);
    EXPECT_FALSE(menu->getPanel()->isVisible());
    EXPECT_EQ(menu->getTitle()->getStoredText(), "Ника");

    // A late answer of another menu fills nothing.
    answer(40, other());
    EXPECT_EQ(menu->getList()->getItemCount(), 0);
    EXPECT_FALSE(menu->getPanel()->isVisible());

    answer(41, other());
    EXPECT_EQ(menu->getPendingSeq(), 0);
    EXPECT_TRUE(menu->getPanel()->isVisible());
    std::vector<int> expected;
    const auto entries = UserMenuActions::buildEntries(other(), nullptr);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) expected.push_back(it->first);
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(rowIds(*menu), expected);
    EXPECT_EQ(expected.front(), static_cast<int>(UserMenuAction::Ignore));
    EXPECT_EQ(expected.back(), static_cast<int>(UserMenuAction::WritePrivately));
    // The first row carries the entry's text.
    EXPECT_EQ(labelTexts(*topRow(*menu)), std::vector<std::string>{entries.rbegin()->second.label});
    // Each row is as high as its caption at least: the entries do not run into one another.
    for (int i = 0; i < menu->getList()->getItemCount(); ++i) {
        const auto row = menu->getList()->getItemAt(i);
        for (const auto& child : row->getChildren())
            if (const auto* label = dynamic_cast<const GUILabel*>(child.get()))
                EXPECT_GE(row->getHeight(), label->getHeight()) << label->getStoredText();
    }

    // A second answer with the same number changes nothing: the menu no longer listens.
    const int rows = menu->getList()->getItemCount();
    answer(41, BaseUser(person("Ника", {{"level", 7}, {"kind", 1}, {"online", true}})));
    EXPECT_EQ(menu->getList()->getItemCount(), rows);
}

TEST_F(UserMenuWidgetTest, RefreshesTheChatLineItWasOpenedFrom) {
    auto line = GUIChatUser::create(BaseUser(person("Ника", {{"level", 1}})), 3, Gui::getNormalFontPath(), 400, 0);
    gui->addChild(line, 50.f);
    m_added.push_back(line);
    auto menu = GUIUserMenu::create("Ника", 0, line.get());
    answer(1, other());
    EXPECT_EQ(line->getUser().m_fields.getInt(4), 7);  // level
}

TEST_F(UserMenuWidgetTest, RowLimitFollowsTheRoomBesideTheSource) {
    const int H = gui->getHeight();
    auto title = GUILabel::create("Ника", Gui::getNormalBoldFontPath(), 0, 0, false);
    const int overhead = 3 * S(20.f) + title->getHeight();
    struct Case {
        int bottom;
        int available;
    };
    // Near the top the room below wins, near the bottom the room above, in the middle the band.
    const Case cases[] = {{H - 40, H - 40}, {20, H - 40}, {H / 2 - 10, 2 * (H / 2)}};
    for (const Case& c : cases) {
        auto source = sourceAt(c.bottom);
        auto menu = GUIUserMenu::create("Ника", 0, source.get());
        EXPECT_EQ(menu->getRowLimit(), (c.available - overhead) / S(140.f)) << c.bottom;
        EXPECT_EQ(menu->getList()->getHeight(), static_cast<int>(menu->getRowLimit() * S(140.f))) << c.bottom;
    }
    // A given limit is kept.
    auto menu = GUIUserMenu::create("Ника", 2, sourceAt(300).get());
    EXPECT_EQ(menu->getRowLimit(), 2);
}

TEST_F(UserMenuWidgetTest, ListShrinksToFewRowsAndScrollsPastTheLimit) {
    auto few = GUIUserMenu::create("Ника", 40, sourceAt(300).get());
    answer(1, other());
    const int rows = few->getList()->getItemCount();
    ASSERT_GT(rows, 2);
    EXPECT_LT(few->getList()->getHeight(), static_cast<int>(40 * S(140.f)));
    EXPECT_EQ(few->getList()->getHeight(), few->getList()->getContentHeight());

    auto many = GUIUserMenu::create("Ника", 2, sourceAt(300).get());
    answer(1, other());
    EXPECT_EQ(many->getList()->getItemCount(), rows);
    const int rowHeight = many->getList()->getItemAt(0)->getHeight();
    EXPECT_GT(many->getList()->getContentHeight(), many->getList()->getHeight());
    EXPECT_LE(many->getList()->getHeight(), 2 * rowHeight + 2 * many->getList()->getSpacing() + 2);
}

TEST_F(UserMenuWidgetTest, ClickPostsTheEntryWhichRunsTheActionThenClosesPopups) {
    BusRecorder bus({BusEvent::kUserMenuEntry, BusEvent::kClosePopups, BusEvent::kUserMenuClosed});
    auto menu = GUIUserMenu::create("Ника", 0, sourceAt(300).get());
    // No entry runs before the answer.
    Model::getInstance()->post(BusEvent::kUserMenuEntry, {{"event", static_cast<int>(UserMenuAction::Ignore)}});
    flush();
    EXPECT_TRUE(sentCommands("storeCustomData").empty());
    bus.events.clear();

    answer(1, other());
    auto row = topRow(*menu);
    ASSERT_EQ(row->getEventId(), static_cast<int>(UserMenuAction::Ignore));
    menu->onWidgetEvent(row.get(), row->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
    // A click on something without an id posts nothing.
    menu->onWidgetEvent(menu.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(sentCommands("storeCustomData").empty());
    flush();
    ASSERT_EQ(bus.count(BusEvent::kUserMenuEntry), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kUserMenuEntry)[0].at("event")), row->getEventId());
    EXPECT_TRUE(user()->isIgnored("Ника"));
    ASSERT_EQ(sentCommands("storeCustomData").size(), 1u);
    EXPECT_EQ(sentCommands("storeCustomData")[0].get("key").toString(), "ignoreList");
    ASSERT_EQ(bus.count(BusEvent::kClosePopups), 1u);
    EXPECT_EQ(boost::any_cast<Gui::PopupType>(bus.of(BusEvent::kClosePopups)[0].at("type")), Gui::kPopupAll);
    EXPECT_EQ(bus.count(BusEvent::kUserMenuClosed), 0u);
}

TEST_F(UserMenuWidgetTest, ClosingDispatchesAtOnce) {
    BusRecorder bus({BusEvent::kUserMenuClosed});
    auto menu = GUIUserMenu::create("Ника", 0, sourceAt(300).get());
    menu->onClose();
    EXPECT_EQ(bus.count(BusEvent::kUserMenuClosed), 1u);  // before any flush
}

TEST_F(UserMenuWidgetTest, OpensInsideTheScreenFromANickNearTheLowerLeftCorner) {
    // A nick in the chat's lower-left corner, as the chat input's and the chat lines' nicks are;
    // the menu grows to its rows only once the record arrives.
    const int W = gui->getWidth(), H = gui->getHeight();
    struct Case {
        int x, y;
        bool sideways;
    };
    const Case cases[] = {{4, 4, true}, {30, 12, true}, {4, 4, false}, {W - 110, 4, true}, {4, H - 24, true}};
    for (const Case& c : cases) {
        auto nick = GUIFrame::create(100, 20);
        nick->setPosition(cocos2d::CCPoint(static_cast<float>(c.x), static_cast<float>(c.y)));
        gui->addChild(nick, 50.f);
        m_added.push_back(nick);
        auto menu = GUIUserMenu::create("Ника", 0, nick.get());
        PopupRequest request(Gui::kPopupUserMenu, menu, nick);
        if (c.sideways) request.preferredSides = {2, 1};
        request.showLoading = true;
        request.extraHitWidgets = {nick};
        ASSERT_TRUE(gui->showPopup(request));
        answer(menu->getPendingSeq(), other());
        ASSERT_TRUE(menu->getPanel()->isVisible());
        ASSERT_GT(menu->getList()->getItemCount(), 2);

        const cocos2d::CCPoint low = gui->worldToNode(menu->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)));
        const cocos2d::CCPoint high = gui->worldToNode(menu->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(menu->getWidth()), static_cast<float>(menu->getHeight()))));
        EXPECT_GT(menu->getHeight(), 3 * S(20.f)) << c.x << "," << c.y;
        EXPECT_GE(low.x, 0.f) << c.x << "," << c.y;
        EXPECT_GE(low.y, 0.f) << c.x << "," << c.y;
        EXPECT_LE(high.x, static_cast<float>(W)) << c.x << "," << c.y;
        EXPECT_LE(high.y, static_cast<float>(H)) << c.x << "," << c.y;
        // The menu does not cover the nick it was opened from.
        EXPECT_TRUE(high.x <= c.x || low.x >= c.x + 100 || high.y <= c.y || low.y >= c.y + 20)
            << c.x << "," << c.y;
        Gui::closePopups(Gui::kPopupAll);
        flush();
    }
}

TEST_F(UserMenuWidgetTest, MorokTitleHidesTheNick) {
    data().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    auto menu = GUIUserMenu::create("Ника", 0, sourceAt(300).get());
    EXPECT_EQ(menu->getTitle()->getStoredText(), "Морок");
    data().m_attrs.erase("hideInterfaceAndMorokForBG");
}

}  // namespace
}  // namespace qm::test
