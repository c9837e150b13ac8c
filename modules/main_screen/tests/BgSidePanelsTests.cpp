// The battleground side panels: the participants by score and the players nearby.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/GUINearUserPanel.h"
#include "modules/main_screen/GUISloughStatus.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Fills the two side panels from a made-up battleground and a made-up chat channel and checks
// their rows, titles, sizes and clicks. The score panel reads the members from the user's
// battleground when a test refills it. The nearby panel reads users list 0 of the chat panel, and
// after a refill it also follows that list through bus events, which arrive when a test flushes
// them. Clicks are handed straight to the panels' event handlers, and the commands they send are
// collected for checking. The server clock is a plain number that stands still until a test moves
// it.
class BgSidePanels : public MainScreenRecordingFixture {
protected:
    // The level and name are set before the windows start and the world state is entered. The sent
    // commands are cleared last, so a test counts only those it causes itself.
    void SetUp() override {
        resetScreenScaleFactor();
        UserModelFixture::SetUp();
        data().m_level = 5;
        data().name = "Me";
        KeptWorldWindows::start("BgSidePanels");
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        Utils::setServerTimeFunction([this] { return now; });
        // A panel that is not found, or is of another type, leaves a null pointer.
        slough =
            std::dynamic_pointer_cast<GUISloughStatus>(gui->findChildByName("GUISloughStatus", true, false));
        near = std::dynamic_pointer_cast<GUINearUserPanel>(
            gui->findChildByName("GUINearUserPanel", true, false));
        sent.clear();
    }
    void TearDown() override {
        // The clock function captures this fixture, so it must be taken out before the fixture is
        // destroyed.
        Utils::setServerTimeFunction(nullptr);
        data().m_attrs.clear();
        // An empty battleground replaces the test's members, which would otherwise stay with the
        // user.
        user()->setBattleground(BgVO());
        stopRecording();
        KeptWorldWindows::stop("BgSidePanels");
        UserModelFixture::TearDown();
    }

    // Field 2 holds the nick, the same field that the names helper reads back.
    static BaseUser person(const std::string& nick) {
        BaseUser user;
        user.m_fields[2] = nick;
        return user;
    }
    /// Members by key: (key, nick, score, unbound).
    struct Member {
        int key;
        const char* nick;
        int score;
        bool unbound;
    };
    // Puts a whole new battleground in place of the old one. Members sharing a key would fall into
    // one entry, the later one winning.
    void setMembers(const std::vector<Member>& members) {
        std::map<int, BgUser> users;
        for (const Member& m : members) {
            BgUser& user = users[m.key];
            user.m_fields[2] = std::string(m.nick);
            user.setScore(m.score);
            user.setUnbound(m.unbound);
        }
        BgVO bg;
        bg.setUsers(users);
        // A fixed moment 125 s after the present clock; moving the clock later shortens the time
        // left.
        bg.setPhaseFinishTime(now + 125.0);
        user()->setBattleground(bg);
    }
    // Serves both panels: a row is either a score item or a chat user, and anything else is passed
    // over. The panel's order is kept, so the result can be compared as a ranking.
    static std::vector<std::string> names(const std::vector<std::shared_ptr<GUIWidget>>& entries) {
        std::vector<std::string> out;
        for (const auto& entry : entries) {
            if (auto row = std::dynamic_pointer_cast<GUIUserScoreItem>(entry)) out.push_back(row->getName());
            if (auto row = std::dynamic_pointer_cast<GUIChatUser>(entry))
                out.push_back(row->getUser().m_fields.getString(2));
        }
        return out;
    }
    // Looked up anew on every call, because a test may put another list in its place.
    std::shared_ptr<GUIChatUsersList> channel() { return gui->getChatPanel()->findUsersList(0); }

    double now = 1000.0;
    std::shared_ptr<GUISloughStatus> slough;
    std::shared_ptr<GUINearUserPanel> near;
};

TEST_F(BgSidePanels, ParticipantsAreRankedByScoreAndTheOwnRowIsGreen) {
    ASSERT_TRUE(slough);
    // The set covers the ranking rules: b and c tie at 9 and stay in key order, "gone" has the
    // highest score but is unbound and so left out, and the own player comes last with 1.
    setMembers({{1, "a", 5, false},
                {2, "b", 9, false},
                {3, "c", 9, false},
                {4, "gone", 50, true},
                {5, "Me", 1, false}});
    slough->refill();
    EXPECT_EQ(names(slough->getEntries()), (std::vector<std::string>{"b", "c", "a", "Me"}));
    // The first two rows go to the top frame and the others to the rest frame, which stays hidden
    // until the panel is expanded.
    EXPECT_EQ(slough->getTopFrame()->getChildCount(), 2);
    EXPECT_EQ(slough->getRestFrame()->getChildCount(), 2);
    EXPECT_FALSE(slough->getRestFrame()->isVisible());
    for (const auto& entry : slough->getEntries()) {
        auto row = std::dynamic_pointer_cast<GUIUserScoreItem>(entry);
        const auto expected = Gui::getNamedColor(row->getName() == "Me" ? "lightGreen" : "lightYellow");
        const auto colour = row->getNameLabel()->getColor();
        EXPECT_TRUE(colour.r == expected.r && colour.g == expected.g && colour.b == expected.b)
            << row->getName();
    }
    EXPECT_EQ(std::dynamic_pointer_cast<GUIUserScoreItem>(slough->getEntries()[0])
                  ->getScoreLabel()
                  ->getStoredText(),
              "9");

    // The timer keeps "0" until the countdown's first whole second passes, then shows the time
    // left as the countdown counts it.
    slough->update(0.f);
    EXPECT_EQ(slough->getTimerLabel()->getStoredText(), "0");
    now += 60.0;
    slough->update(0.f);
    // Of the 125 s set at the start 65 are left after 60, and the countdown gives one more, 66.
    EXPECT_EQ(slough->getTimerLabel()->getStoredText(), Utils::formatDuration(66, false, 2));

    slough->clear();
    EXPECT_TRUE(slough->getEntries().empty());
    EXPECT_EQ(slough->getTopFrame()->getChildCount(), 0);
}

TEST_F(BgSidePanels, AScoreRowAsksForThePlayerUnlessTheInterfaceIsHidden) {
    setMembers({{1, "a", 5, false}});
    slough->refill();
    auto row = slough->getEntries().at(0);
    data().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    // With the interface hidden the click is swallowed whole: it sends no command and does not
    // fall through to toggling the panel either.
    slough->onWidgetEvent(row.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(slough->isExpanded());
    data().m_attrs.clear();
    // The same click on the same row now sends exactly one request, carrying the nick of that row.
    slough->onWidgetEvent(row.get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "getUserFullPubData");
    EXPECT_EQ(sent[0].get("nick").toString(), "a");

    // The header toggles.
    slough->onWidgetEvent(slough->getHeader().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(slough->isExpanded());
    EXPECT_TRUE(slough->getRestFrame()->isVisible());
}

TEST_F(BgSidePanels, ExpandingCapsTheListAtAThirdOfTheScreen) {
    std::vector<Member> members;
    // Two hundred rows make the list much taller than a third of the screen, so the expanded
    // height is set by the cap and not by the content.
    for (int i = 1; i <= 200; ++i) members.push_back({i, "player", i, false});
    setMembers(members);
    slough->refill();
    const int collapsed = slough->getList()->getHeight();
    slough->onWidgetEvent(slough->getArrow().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(slough->isExpanded());
    EXPECT_EQ(slough->getList()->getHeight(), gui->getHeight() / 3);
    EXPECT_GT(slough->getList()->getHeight(), collapsed);
    // Hanging below the top panel (its top row there), its right column left of the centre.
    EXPECT_EQ(slough->getLeft() + slough->getWidth() - 1,
              gui->getWidth() / 2 - static_cast<int>(scaleToScreen(16.f)));
    EXPECT_EQ(slough->getBottom() + slough->getHeight() - 1, gui->getHeight() - gui->getTopPanelHeight(true));
}

TEST_F(BgSidePanels, NearbyPlayersComeFromTheLocationChannel) {
    ASSERT_TRUE(near);
    // The chat panel makes the nearby list with itself; the refill fills that list.
    ASSERT_TRUE(channel());
    EXPECT_TRUE(channel()->getUsers().empty());
    near->refill();
    ASSERT_TRUE(channel()) << "the channel gets an empty list";
    EXPECT_EQ(near->getTitleLabel()->getStoredText(), "Рядом: 0");
    EXPECT_TRUE(near->getEntries().empty());

    // Reloading the list only posts the change; the panel still shows the old rows until the
    // flush.
    channel()->reloadUsers({person("x"), person("y"), person("z")});
    flush();  // bus 307 refills the panel
    EXPECT_EQ(near->getTitleLabel()->getStoredText(), "Рядом: 3");
    EXPECT_EQ(names(near->getEntries()), (std::vector<std::string>{"x", "y", "z"}));
    // The same split as in the score panel: two rows on top and the third in the hidden rest.
    EXPECT_EQ(near->getTopFrame()->getChildCount(), 2);
    EXPECT_EQ(near->getRestFrame()->getChildCount(), 1);
    EXPECT_FALSE(near->getRestFrame()->isVisible());
    EXPECT_EQ(near->getLeft(), gui->getWidth() / 2 + static_cast<int>(scaleToScreen(16.f)));

    channel()->addUser(person("w"));
    flush();
    EXPECT_EQ(near->getTitleLabel()->getStoredText(), "Рядом: 4");

    // Clearing drops the rows but not the title. Had the panel still followed the channel,
    // removing "w" would have brought the rows back and changed the title to 3.
    near->clear();
    channel()->removeUser("w");
    flush();
    EXPECT_TRUE(near->getEntries().empty()) << "a cleared panel no longer follows the channel";
    EXPECT_EQ(near->getTitleLabel()->getStoredText(), "Рядом: 4");
}

TEST_F(BgSidePanels, ANearbyPlayerOpensTheUserMenuAndOtherClicksToggle) {
    // A fresh list takes the place of the one the chat panel made, so "x" is its only user. The
    // panel is refilled by hand here and needs no flush.
    gui->getChatPanel()->setUsersList(0, std::make_shared<GUIChatUsersList>());
    channel()->reloadUsers({person("x")});
    near->refill();
    // The recorder has to exist before the click, so that the opening of the menu is caught.
    GUIUserMenu::Recorder menus;
    auto row = near->getEntries().at(0);
    near->onWidgetEvent(row.get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(menus.calls().size(), 1u);
    EXPECT_EQ(menus.calls()[0].nick, "x");
    EXPECT_TRUE(gui->getPopupManager()->hasOpenPopup());
    // A click on a player is used up by the menu; the header and the arrow below each flip the
    // panel, one opening it and the other closing it.
    EXPECT_FALSE(near->isExpanded());
    near->onWidgetEvent(near->getHeader().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(near->isExpanded());
    near->onWidgetEvent(near->getArrow().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(near->isExpanded());
}

// Without a chat panel there is no list to ask; the refill must cope with that and show a count of
// zero.
TEST_F(BgSidePanels, WithoutAChatPanelNobodyIsNear) {
    gui->setChatPanel(nullptr);
    near->refill();
    EXPECT_EQ(near->getTitleLabel()->getStoredText(), "Рядом: 0");
}

}  // namespace
}  // namespace qm::test
