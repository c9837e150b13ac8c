// The clan window's tab sets over the clan events, its opening and closing, and the rank and
// leader list with its commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUIClanGenericListWindow.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanListPage.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Drives the clan window and the list window for ranks and leaders, and reads the outcome as tab
// icons, captions, check marks, commands and alerts. The tab sets react to bus events: a case
// changes the player's clan first and posts the event after, since the window looks at the clan
// when the event arrives. The list cases open the choice through the main screen and run an
// entry's stored action in place of a click. The helpers turn the list's reversed rows into
// top-to-bottom order, so the expectations read as the player sees them.
class ClanWindowTest : public ClanTest {
protected:
    /// Every label text under the frame, joined by blanks.
    static std::string captionOf(const GUIFrame& frame) {
        // Goes down into inner frames depth first. Children without text are skipped, so they
        // leave no doubled blanks in the result.
        std::string out;
        for (const auto& child : frame.getChildren()) {
            std::string text;
            if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) text = label->getText();
            else if (auto inner = std::dynamic_pointer_cast<GUIFrame>(child)) text = captionOf(*inner);
            if (text.empty()) continue;
            out += (out.empty() ? "" : " ") + text;
        }
        return out;
    }
    std::shared_ptr<GUIClanInfoWindow> window() { return gui->getClanInfoWindow(); }
    // The tabs are identified by their icon paths in page order, so a changed order or count shows
    // up as well as a changed tab.
    std::vector<std::string> icons() {
        std::vector<std::string> out;
        const auto& sheet = window()->getSheet();
        for (int i = 0; i < sheet->getPageCount(); ++i) out.push_back(sheet->getPage(i)->getIcon());
        return out;
    }
    /// The entries of the list window: caption and checked.
    std::vector<std::pair<std::string, bool>> entries() {
        std::vector<std::pair<std::string, bool>> out;
        const auto& list = gui->getClanGenericListWindow()->getList();
        // The last item is the top row, so walking backwards gives the order on screen. Rows that
        // are no check boxes are left out.
        for (int i = list->getItemCount() - 1; i >= 0; --i) {
            auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(list->getItemAt(i));
            if (box) out.emplace_back(captionOf(*box), box->isChecked());
        }
        return out;
    }
    /// The entry at the visual index (the list keeps its top row last).
    std::shared_ptr<Gui::Default::CheckBox> entryAt(int index) {
        const auto& list = gui->getClanGenericListWindow()->getList();
        // With three entries, index 0 is item 3 - 1 - 0 = 2. A row of another type gives null,
        // which the caller has to check before use.
        return std::dynamic_pointer_cast<Gui::Default::CheckBox>(list->getItemAt(list->getItemCount() - 1 - index));
    }
};

const std::string kPath = "static/data/gui/clans/tabs/";
const std::vector<std::string> kNoClanTabs = {kPath + "clans.png", kPath + "registr.png"};
// The first two of the seven tabs share an icon, so the icon alone does not tell them apart; their
// places do.
const std::vector<std::string> kClanTabs = {kPath + "clans.png", kPath + "clans.png",    kPath + "info.png",
                                            kPath + "members.png", kPath + "diplomat.png", kPath + "roles.png",
                                            kPath + "buhgalteria.png"};

TEST_F(ClanWindowTest, TabSetsFollowTheClanEvents) {
    ASSERT_TRUE(window());
    EXPECT_EQ(icons(), kNoClanTabs);
    post(BusEvent::kClanInfoChanged, {{"userInfo", false}, {"leaderVoteStarted", false}});
    EXPECT_EQ(icons(), kNoClanTabs) << "a clanInfo update changes no tabs";
    post(BusEvent::kClanInfoChanged, {{"leaderVoteStarted", false}});
    EXPECT_EQ(icons(), kNoClanTabs) << "no userInfo flag";

    joinClan(false);
    post(BusEvent::kClanInfoChanged, {{"userInfo", true}, {"leaderVoteStarted", false}});
    EXPECT_EQ(icons(), kClanTabs);
    EXPECT_FALSE(window()->getRegistrationPage());
    // A copy, since auto drops a reference. It also keeps the old pages alive, so pages built
    // later cannot reuse their addresses and pass for the same ones in the last comparison.
    const auto pages = window()->getClanPages();
    post(BusEvent::kClanInfoChanged, {{"userInfo", true}, {"leaderVoteStarted", false}});
    EXPECT_EQ(window()->getClanPages(), pages) << "a second join keeps the page objects";
    post(BusEvent::kUserInfoApplied);
    EXPECT_EQ(icons(), kClanTabs) << "103 in a clan changes nothing";

    // The members page current when the clan goes: the list becomes current.
    window()->getSheet()->selectPage(std::static_pointer_cast<GUIPropertyPage>(pages[2]));
    // The player's clan data is still filled at this point, so the event by itself must bring back
    // the short tab set.
    post(BusEvent::kClanLeft);
    EXPECT_EQ(icons(), kNoClanTabs);
    EXPECT_EQ(window()->getSheet()->getCurrentPage(), window()->getListPage());

    post(BusEvent::kClanInfoChanged, {{"userInfo", true}, {"leaderVoteStarted", false}});
    EXPECT_EQ(icons(), kClanTabs);
    EXPECT_NE(window()->getClanPages(), pages) << "joining again builds fresh pages";
    // The other way out: the clan is emptied and the general user event drops the tabs, the same
    // event that changed nothing while the player was in a clan.
    user().m_clan.clear();
    post(BusEvent::kUserInfoApplied);
    EXPECT_EQ(icons(), kNoClanTabs);
}

TEST_F(ClanWindowTest, OpenShowsTheFirstTabAndCloseHidesThePagesAndPopups) {
    // Listens from before the opening, so the counts of one below also show that opening posts
    // neither event.
    BusRecorder bus({BusEvent::kClosePopups, BusEvent::kCloseModule});
    window()->open();
    // Posted events wait in the queue until a flush, so their effects may be read only after it.
    Model::getInstance()->flush();
    EXPECT_EQ(window()->getSheet()->getCurrentPage(), window()->getListPage());
    EXPECT_EQ(window()->getHelpTopic(), "window_clan_list");
    EXPECT_EQ(sentNames(), std::vector<std::string>{"getClanList"});
    window()->close();
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kClosePopups), 1u);
    // boost::any_cast throws unless the stored type matches exactly, so the sender must put in a
    // Gui::PopupType here and a std::string for the module, not a character literal.
    EXPECT_EQ(boost::any_cast<Gui::PopupType>(bus.of(BusEvent::kClosePopups)[0].at("type")), Gui::kPopupClanRole);
    ASSERT_EQ(bus.count(BusEvent::kCloseModule), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kCloseModule)[0].at("module")), "renameWindow");
}

TEST_F(ClanWindowTest, RankListEntriesByViewerMemberAndVote) {
    struct Case {
        const char* name;
        bool viewerLeads;
        bool memberIsViewer;
        bool vote;
        std::string rankTitle;
        std::vector<std::pair<std::string, bool>> expected;
    };
    // In these rows the leader entry is there when the viewer leads and no vote is running, and
    // the newcomer entry is missing only from the leader's own list. The checked entry is the one
    // whose caption equals rankTitle.
    const std::vector<Case> cases = {
        {"leader's own list", true, true, false, "Глава клана",
         {{"Глава клана", true}, {"Офицер", false}, {"Казначей", false}}},
        {"leader on a member", true, false, false, "Новичок",
         {{"Глава клана", false}, {"Новичок", true}, {"Офицер", false}, {"Казначей", false}}},
        {"vote running", true, false, true, "Новичок", {{"Новичок", true}, {"Офицер", false}, {"Казначей", false}}},
        {"member viewer", false, false, false, "Новичок",
         {{"Новичок", true}, {"Офицер", false}, {"Казначей", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // joinClan adds to what is there, so without this each row would pile its members onto
        // those of the row before.
        user().m_clan.clear();
        joinClan(c.viewerLeads, {role("1", "Офицер"), role("2", "Казначей")});
        user().m_clan.setLeaderVoteStarted(c.vote);
        auto target = std::make_shared<BaseUser>(c.memberIsViewer ? member("Я", c.viewerLeads) : member("Друг", false));
        // The rows reopen one window without closing it, so the entries must be replaced each time
        // and not added to the old ones.
        gui->openClanRankChoice(target, c.rankTitle, "");
        EXPECT_EQ(entries(), c.expected);
        EXPECT_TRUE(gui->getClanGenericListWindow()->isOpen());
    }
}

TEST_F(ClanWindowTest, RankEntriesSendTheirCommands) {
    joinClan(true, {role("1", "Офицер")});
    auto friendRecord = std::make_shared<BaseUser>(member("Друг", false, "1"));
    // Runs the entry's action directly, without a touch. ASSERT_TRUE leaves only the lambda, which
    // is enough to avoid calling through a null entry.
    auto press = [&](int index) {
        auto clickable = entryAt(index);
        ASSERT_TRUE(clickable);
        clickable->getAction()();
    };
    // Entries: leader, newbie, officer.
    gui->openClanRankChoice(friendRecord, "Офицер", "1");
    press(2);
    EXPECT_TRUE(commands.empty()) << "the current role sends nothing";
    EXPECT_FALSE(gui->getClanGenericListWindow()->isOpen());
    // Choosing an entry closed the list, even though nothing was sent, so it is opened again
    // before each press.
    gui->openClanRankChoice(friendRecord, "Офицер", "1");
    press(1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "changeUserClanRole");
    EXPECT_EQ(commands[0].get("nick").toString(), "Друг");
    EXPECT_EQ(commands[0].get("roleId").toString(), "");
    commands.clear();
    gui->openClanRankChoice(friendRecord, "Офицер", "1");
    press(0);
    EXPECT_TRUE(commands.empty()) << "the transfer asks first";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Друг"), std::string::npos);
    ASSERT_EQ(lastButtons.size(), 2u);
    // The first button confirms, and only then does the command go out; handing over the
    // leadership takes two steps, unlike a change of role.
    lastButtons.front().callback();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "clanAssignNewLeader");

    commands.clear();
    gui->openClanRankChoice(nullptr, "Офицер", "1");
    EXPECT_FALSE(gui->getClanGenericListWindow()->isOpen()) << "a null member opens nothing";
}

TEST_F(ClanWindowTest, RoleListCapsAtFourteenAndCutsTitles) {
    std::vector<ClanRole> roles;
    // Twenty roles, six over the limit. The newcomer entry is not counted in the fourteen, hence
    // 15 rows.
    for (int i = 10; i < 30; ++i) roles.push_back(role(std::to_string(i), "Звание " + std::to_string(i)));
    joinClan(false, roles);
    gui->openClanRankChoice(std::make_shared<BaseUser>(member("Друг", false)), "Новичок", "");
    EXPECT_EQ(entries().size(), 15u) << "newbie and 14 roles";

    // A caption may have 24 UTF-16 units; a longer one is cut there and gets three dots. Exactly
    // 24 stays whole.
    const std::string thirty(30, 'a');
    EXPECT_EQ(GUIClanGenericListWindow::roleCaption(thirty), std::string(24, 'a') + "...");
    EXPECT_EQ(GUIClanGenericListWindow::roleCaption(std::string(24, 'a')), std::string(24, 'a'));
    // Counted in bytes this title would be cut much earlier, as Cyrillic letters take two each in
    // UTF-8. In units it keeps 24 of 26, up to "дел".
    const std::string cyr = "Заместитель главы по делам";  // 26 letters
    EXPECT_EQ(GUIClanGenericListWindow::roleCaption(cyr), "Заместитель главы по дел...");
    // The cut after unit 24 would fall inside the surrogate pair, so the whole character is
    // dropped and 23 letters remain. The "bb" is a literal of its own because b is a hex digit and
    // would be read as part of the \x80 escape.
    const std::string pair = std::string(23, 'a') + "\xF0\x9F\x98\x80" + "bb";  // a pair at units 24-25
    EXPECT_EQ(GUIClanGenericListWindow::roleCaption(pair), std::string(23, 'a') + "...");
}

TEST_F(ClanWindowTest, LeaderListChecksTheCurrentNickAndHandsTheChoiceOn) {
    joinClan(true);
    std::string chosen;
    // The callback writes to a local by reference, which works because the choice is made before
    // the case ends.
    gui->openClanLeaderChoice("Друг", [&](const std::string& nick) { chosen = nick; });
    EXPECT_EQ(entries(), (std::vector<std::pair<std::string, bool>>{{"Я", false}, {"Друг", true}}));
    // Index 0 is the top row, the player. The local pointer keeps the entry alive while its own
    // action closes the window.
    auto box = entryAt(0);
    box->getAction()();
    EXPECT_EQ(chosen, "Я");
    EXPECT_FALSE(gui->getClanGenericListWindow()->isOpen());
}

}  // namespace
}  // namespace qm::test
