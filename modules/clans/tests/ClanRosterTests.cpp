// The clan table row and level picture, the member lines, the roster's sorting and its vote
// panel over the clan events and the server clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIMembersPage.h"
#include "modules/clans/LevelIndicator.h"
#include "modules/clans/MemberInfoFrame.h"
#include "modules/clans/TableRow.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "records/Settings.h"
#include "data/AchievementToItemRecords.h"
#include "gui/Tileset.h"
#include "modules/clans/GUIClanGenericListWindow.h"
#include <algorithm>

namespace qm::test {
namespace {

using Gui::Units::S;

// Checks the table row, the level picture, the member lines, the roster's sorting and its vote
// panel on hand-made records, with no server behind them. The usual path is joinClan to fill the
// player's clan, page() to build a members page over it, then bus events or direct field changes,
// and a look at the provider's copy of the members or at the panel's widgets. Vote settings,
// server clock and clan must be set before page(), because the panel is first laid out there.
// TearDown empties the clan settings and levels, which the base fixture leaves alone.
class ClanRosterTest : public ClanTest {
protected:
    void TearDown() override {
        world->setClanSettings({});
        world->setClanLevels({});
        ClanTest::TearDown();
    }
    std::shared_ptr<GUIClanInfoWindow> window() { return gui->getClanInfoWindow(); }
    // Moves the server clock the way an answer does, by handing the sender a response that holds
    // nothing but a time. The unit is seconds, as in the vote settings.
    static void setServerTime(double time) { CommandSender::getInstance()->onResponse(object({{"time", time}})); }
    // Sets the nick and the listed fields only; the rest stay absent, which lets the cases check
    // what a line or a sort makes of a missing role or vote share.
    static BaseUser record(const std::string& nick, std::initializer_list<std::pair<const char*, core::Amf>> fields) {
        core::Amf o = object({{"nick", nick}});
        for (const auto& [key, value] : fields) o[key] = value;
        return BaseUser(o);
    }
    // Records are read by field number. This suite uses 2 for the nick, 15 for the leader flag, 16
    // for online, 35 for the member's own vote, 36 for the vote share and 37 for the time of
    // joining.
    static std::string nickOf(const BaseUser& user) { return user.m_fields.getString(2); }
    static std::vector<std::string> nicks(const std::vector<BaseUser>& members) {
        std::vector<std::string> out;
        for (const auto& m : members) out.push_back(nickOf(m));
        return out;
    }
    /// The clan with the vote settings: duration, cooldown, membership age.
    void voteSettings(double duration, double cooldown, double age) {
        // Replaces the whole settings record, so fields other than these three are left unset.
        world->setClanSettings(ClanSettings(object({{"voteDuration", duration},
                                                    {"voteCooldown", cooldown},
                                                    {"voteMembershipAge", age}})));
    }
    // Builds a members page directly instead of taking it from the window's tabs, so a case can
    // drive the provider and the vote panel by itself. init runs here, and the panel reflects the
    // clan as it stands at this call.
    std::shared_ptr<GUIMembersPage> page() {
        auto made = std::make_shared<GUIMembersPage>("", "", cocos2d::CCSize(1200, 900), gui->getClanInfoWindow().get(),
                                                     gui->getClanInfoWindow()->getSheet());
        made->init();
        return made;
    }
};

// Counts the separators of one direction among the row's direct children; cells and other widgets
// are skipped. The positions are appended to xs in child order, so the caller passes an empty
// vector and sorts it.
int separatorCount(const GUIFrame& row, bool vertical, std::vector<int>* xs = nullptr) {
    int count = 0;
    for (const auto& child : row.getChildren()) {
        auto line = std::dynamic_pointer_cast<GUISeparator>(child);
        if (!line) continue;
        // The direction is told by the shape alone; a separator with equal sides would count as
        // horizontal.
        const bool isVertical = line->getHeight() > line->getWidth();
        if (isVertical != vertical) continue;
        ++count;
        if (xs) xs->push_back(line->getX());
    }
    return count;
}

TEST_F(ClanRosterTest, TableRowLaysOutItsCellsAndSeparators) {
    auto row = std::make_shared<TableRow>(std::vector<int>{100, 50}, 40, false);
    row->init();
    EXPECT_EQ(row->getWidth(), 150);
    ASSERT_EQ(row->cells().size(), 2u);
    for (const auto& cell : row->cells()) EXPECT_EQ(cell->getHeight(), 40 - S(4.f));
    std::vector<int> xs;
    // Two columns give three vertical lines, one at the left edge and one after each column: 0, 0
    // + 100 = 100 and 100 + 50 = 150.
    EXPECT_EQ(separatorCount(*row, true, &xs), 3);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{0, 100, 150}));
    EXPECT_EQ(separatorCount(*row, false), 1);

    // Without columns even the line at the left edge is absent. The horizontal lines do not depend
    // on the columns: one for a plain row, two for a header.
    for (bool header : {false, true}) {
        auto empty = std::make_shared<TableRow>(std::vector<int>{}, 40, header);
        empty->init();
        EXPECT_EQ(empty->getWidth(), 0);
        EXPECT_EQ(separatorCount(*empty, true), 0);
        EXPECT_EQ(separatorCount(*empty, false), header ? 2 : 1);
    }
}

// clickColumn only notes the click, and the next update runs the callback, so a handler never runs
// inside the click itself. A row that is no header ignores clicks even with a callback set.
TEST_F(ClanRosterTest, TableRowClicksRunLaterAndOnlyOnHeaders) {
    std::vector<int> clicked;
    auto plain = std::make_shared<TableRow>(std::vector<int>{100, 50}, 40, false);
    plain->init();
    plain->setColumnClickCallback([&](int column) { clicked.push_back(column); });
    plain->clickColumn(1);
    plain->update(0.f);
    EXPECT_TRUE(clicked.empty());

    auto header = std::make_shared<TableRow>(std::vector<int>{100, 50}, 40, true);
    header->init();
    // A click before any callback: nothing, and nothing replayed later.
    header->clickColumn(0);
    header->update(0.f);
    header->setColumnClickCallback([&](int column) { clicked.push_back(column); });
    // A second frame, now with a callback in place: the click made before it must be gone and not
    // wait for a listener.
    header->update(0.f);
    EXPECT_TRUE(clicked.empty());
    header->clickColumn(1);
    EXPECT_TRUE(clicked.empty());  // not inside the click
    header->update(0.f);
    EXPECT_EQ(clicked, std::vector<int>{1});

    // The highlight is the first decoration of the cell. The -1 for a missing one matches neither
    // 0 nor 255, so a cell without a highlight fails instead of passing as unselected.
    auto opacityOf = [&](int cell) {
        auto highlight = std::dynamic_pointer_cast<Tileset>(header->cells()[cell]->getDecoration(0));
        return highlight ? highlight->getOpacity() : -1;
    };
    header->selectColumn(1);
    EXPECT_EQ(opacityOf(0), 0);
    EXPECT_EQ(opacityOf(1), 255);
    // The two nearest indexes outside a row of two columns. Column 1 is selected again each time,
    // so that there is a highlight to take away.
    for (int outside : {-1, 2}) {
        header->selectColumn(1);
        header->selectColumn(outside);
        EXPECT_EQ(opacityOf(0), 0);
        EXPECT_EQ(opacityOf(1), 0);
    }
}

TEST_F(ClanRosterTest, LevelPictureFromItsRecordElseTheNumberedFile) {
    // The check above ran before any level records were set, so the path came from the level
    // number alone. Once the records are in, the picture named by level 4 wins over the numbered
    // file.
    EXPECT_EQ(LevelIndicator::picturePath(3), "static/data/gui/clans/clanLevel3.png");
    AmfLongMap<ClanLevel> levels;
    levels[3] = ClanLevel(object({{"id", 3}, {"level", 3}, {"picture", ""}}));
    levels[4] = ClanLevel(object({{"id", 4}, {"level", 4}, {"picture", "static/data/gui/clans/own4.png"}}));
    world->setClanLevels(std::move(levels));
    EXPECT_EQ(LevelIndicator::picturePath(3), "static/data/gui/clans/clanLevel3.png");
    EXPECT_EQ(LevelIndicator::picturePath(4), "static/data/gui/clans/own4.png");
    auto indicator = LevelIndicator::create(3);
    EXPECT_EQ(indicator->getWidth(), S(40.f));
    EXPECT_EQ(indicator->getChildCount(), 1);
}

TEST_F(ClanRosterTest, ColumnWidthsTruncateInSinglePrecision) {
    // The expected widths hold for unscaled design lengths only, so where S changes 440 the case
    // is skipped and not failed.
    if (S(440.f) != 440) GTEST_SKIP() << "design lengths are scaled here";
    // The five widths add up to 999 and not to the 1000 passed in, so a layout cannot count on the
    // columns filling the line.
    EXPECT_EQ(MemberInfoFrame::columnWidths(1000, 40), (std::vector<int>{54, 700, 54, 75, 116}));
}

TEST_F(ClanRosterTest, MemberLinesFollowThePlayersPermissions) {
    // The player leads: every line has a rank button, the leader's none to remove.
    joinClan(true, {role("1", "Офицер")});
    auto own = std::make_shared<MemberInfoFrame>(record("Я", {{"leader", true}, {"online", true}}), 1000);
    own->init();
    EXPECT_EQ(own->getRemoveButton(), nullptr);
    EXPECT_NE(own->getRankButton(), nullptr);
    EXPECT_EQ(own->getRankLabel()->getText(), "Глава клана");

    // A player without "except" or "rights".
    user().m_clan.clear();
    joinClan(false, {role("1", "Офицер")});
    auto other = std::make_shared<MemberInfoFrame>(record("Друг", {{"clanRoleId", "1"}, {"voteAuthority", 35}}), 1000);
    other->init();
    ASSERT_NE(other->getRemoveButton(), nullptr);
    // The button is still built, but dimmed and without a target, so a click on it reaches no
    // handler.
    EXPECT_EQ(other->getRemoveButton()->getOpacity(), 128);
    EXPECT_EQ(other->getRemoveButton()->getTarget(), nullptr);
    EXPECT_EQ(other->getRankButton(), nullptr);
    EXPECT_EQ(other->getRankLabel()->getText(), "Офицер");
    EXPECT_EQ(other->getVoteLabel()->getText(), "35%");
    // Role 9 is not in the clan's table and gives a blank rank, unlike the record below without
    // any role id, which reads as a newcomer.
    auto gone = std::make_shared<MemberInfoFrame>(record("Друг", {{"clanRoleId", "9"}}), 1000);
    gone->init();
    EXPECT_EQ(gone->getRankLabel()->getText(), "");
    auto newbie = std::make_shared<MemberInfoFrame>(record("Друг", {}), 1000);
    newbie->init();
    EXPECT_EQ(newbie->getRankLabel()->getText(), "Новичок");
    EXPECT_EQ(newbie->getVoteLabel()->getText(), "0%");

    // The player's own line keeps a working button without any permission, because there it means
    // leaving the clan; the alert below asks exactly that.
    auto mine = std::make_shared<MemberInfoFrame>(record("Я", {}), 1000);
    mine->init();
    EXPECT_EQ(mine->getRemoveButton()->getOpacity(), 255);
    EXPECT_EQ(mine->getRemoveButton()->getTarget(), mine.get());
    mine->onWidgetEvent(mine->getRemoveButton().get(), 0, 310, {});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание|Вы действительно хотите выйти из клана?");
}

TEST_F(ClanRosterTest, RemovalConfirmationKeepsTheNickOfItsBuildTime) {
    joinClan(true);
    auto line = std::make_shared<MemberInfoFrame>(record("Друг", {}), 1000);
    line->init();
    line->onWidgetEvent(line->getRemoveButton().get(), 0, 310, {});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание|Вы действительно хотите удалить \"Друг\" из клана?");
    // The buttons are copied and the line is destroyed before the press, so the callback must
    // carry the nick itself. One that reached back into the line would use a freed object.
    const auto buttons = lastButtons;
    line.reset();  // the list rebuilt
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons.front().text, "Да");
    buttons.front().callback();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "removeClanMember");
    EXPECT_EQ(commands[0].get("nick").toString(), "Друг");
}

TEST_F(ClanRosterTest, SortModesOrderTheMembers) {
    // Only permissions set to true count: "o" has two, and "m" has none, as its single entry is
    // false. That puts "m" level with a member without a role, and the title decides between them,
    // so cid comes before Amy in rank order although "m" has a permission entry.
    joinClan(false, {ClanRole(object({{"id", "o"}, {"title", "Офицер"}, {"permissions", object({{"a", true}, {"b", true}})}})),
                     ClanRole(object({{"id", "m"}, {"title", "Рядовой"}, {"permissions", object({{"a", false}})}}))});
    const std::vector<BaseUser> members = {
        record("bob", {{"clanRoleId", "m"}, {"level", 5}, {"online", true}, {"voteAuthority", 40}}),
        record("Ann", {{"clanRoleId", "m"}, {"level", 5}, {"voteAuthority", 10}}),
        record("Zed", {{"leader", true}, {"level", 1}, {"voteAuthority", 20}}),
        record("Ива", {{"clanRoleId", "o"}, {"level", 2}, {"online", true}, {"voteAuthority", 10}}),
        record("cid", {{"level", 9}, {"voteAuthority", 0}}),
        record("Amy", {{"clanRoleId", "m"}, {"level", 7}}),
    };
    struct Case {
        // Mode 0 puts online members first, 1 goes by nick, 2 by rising vote share and 3 by rank;
        // 0 and 2 settle ties by rank. In mode 2 Amy's absent share counts as 0 and ties with cid,
        // and Ива comes before Ann at 10 each.
        int mode;
        std::vector<std::string> order;
    };
    // Rank order: the leader, more permissions, the title ("Новичок" before "Рядовой"), the
    // higher level, the nick with ASCII letters upper-cased.
    const Case cases[] = {
        {3, {"Zed", "Ива", "cid", "Amy", "Ann", "bob"}},
        {0, {"Ива", "bob", "Zed", "cid", "Amy", "Ann"}},
        {1, {"Amy", "Ann", "bob", "cid", "Zed", "Ива"}},
        {2, {"cid", "Amy", "Ива", "Ann", "Zed", "bob"}},
    };
    for (const Case& c : cases) {
        // A new provider for each mode, so every sort starts from the same unsorted list and not
        // from the result of the one before.
        ClanMembersProvider provider(1000);
        provider.setMembers(members);
        provider.setSortMode(c.mode);
        provider.sort();
        EXPECT_EQ(nicks(provider.members()), c.order) << "mode " << c.mode;
    }
    // Equal nicks keep their order; two leaders go on to the rank rules.
    ClanMembersProvider same(1000);
    same.setMembers({record("Twin", {{"level", 1}, {"voteAuthority", 1}}), record("Twin", {{"level", 1}}),
                     record("Boss", {{"leader", true}, {"level", 1}}), record("Alt", {{"leader", true}, {"level", 3}})});
    same.setSortMode(1);
    same.sort();
    // The twins differ only in the share. After Alt and Boss, index 2 must be the twin that was
    // given first, the one with share 1.
    EXPECT_EQ(same.members()[2].m_fields.getInt(36), 1);
    same.setSortMode(3);
    same.sort();
    EXPECT_EQ(nicks(same.members()), (std::vector<std::string>{"Alt", "Boss", "Twin", "Twin"}));
}

TEST_F(ClanRosterTest, RosterFollowsTheMemberEvents) {
    joinClan(false);
    user().m_clan.addMember(record("Аня", {{"level", 3}}));
    window()->open();
    auto roster = page();
    roster->refreshList();
    // The count is one more than the members: three people give 4 here, two give 3 after the
    // removal, and the emptied list still gives 1 after hiding.
    EXPECT_EQ(roster->getProvider()->getCount(), 4);
    // No ranks: the higher level, then the nick.
    EXPECT_EQ(nicks(roster->getProvider()->members()), (std::vector<std::string>{"Аня", "Друг", "Я"}));
    // Online and offline change the copy without sorting again.
    roster->getProvider()->setSortMode(0);
    post(BusEvent::kClanMemberOnline, {{"nick", std::string("Друг")}});
    EXPECT_EQ(nicks(roster->getProvider()->members()), (std::vector<std::string>{"Аня", "Друг", "Я"}));
    EXPECT_TRUE(roster->getProvider()->findMember("Друг")->m_fields.getBool(16));
    // A member update sorts and sets the share.
    post(BusEvent::kClanMemberUpdated,
         {{"nick", std::string("Аня")}, {"clanRoleId", std::string("")}, {"voteAuthority", 20}});
    EXPECT_EQ(nicks(roster->getProvider()->members()), (std::vector<std::string>{"Друг", "Аня", "Я"}));
    EXPECT_EQ(roster->getProvider()->findMember("Аня")->m_fields.getInt(36), 20);
    post(BusEvent::kClanMemberRemoved, {{"nick", std::string("Друг")}});
    EXPECT_EQ(roster->getProvider()->getCount(), 3);
    // Hiding the tab closes the list window.
    gui->getClanGenericListWindow()->open();
    roster->onPageHidden();
    EXPECT_FALSE(gui->getClanGenericListWindow()->isOpen());
    EXPECT_EQ(roster->getProvider()->getCount(), 1);
    window()->close();
}

TEST_F(ClanRosterTest, VotePanelLooks) {
    // A day of voting, an hour of cooldown and at least 1000 s of membership.
    voteSettings(86400, 3600, 1000);
    setServerTime(100000);
    // A member of long standing, no vote yet: the start button.
    joinClan(false);
    // Joined at 100, so 99900 s in the clan by the clock of 100000. The 99500 used below makes it
    // 500 s, under the 1000 needed.
    user().m_clan.findMember("Я")->m_fields[37] = 100.0;
    auto roster = page();
    EXPECT_NE(roster->getStartButton(), nullptr);
    EXPECT_TRUE(roster->getVotePanel()->isVisible());
    // Too new a member, or the leader: an empty, hidden panel.
    user().m_clan.findMember("Я")->m_fields[37] = 99500.0;
    // The fields were changed directly and no event was posted, so the panel has to be rebuilt by
    // hand.
    roster->rebuildVotePanel();
    EXPECT_EQ(roster->getVotePanel()->getChildCount(), 0);
    EXPECT_FALSE(roster->getVotePanel()->isVisible());
    // The old joining time comes back first, so that the leader flag alone is what takes the
    // button away.
    user().m_clan.findMember("Я")->m_fields[37] = 100.0;
    user().m_clan.findMember("Я")->m_fields[15] = true;
    roster->rebuildVotePanel();
    EXPECT_EQ(roster->getStartButton(), nullptr);
    user().m_clan.findMember("Я")->m_fields[15] = false;
    // Exactly at the end of the cooldown: the label without a time, no button.
    user().m_clan.setLeaderVoteStartTime(100000 - 86400 - 3600);
    roster->rebuildVotePanel();
    EXPECT_EQ(roster->getStartButton(), nullptr);
    ASSERT_NE(roster->getCountdownLabel(), nullptr);
    // The countdown text is read after a frame, since update is what fills it in.
    roster->update(0.f);
    EXPECT_EQ(roster->getCountdownLabel()->getText(), "Голосование будет доступно через");
    // A vote started 100 s ago: the voting row and its countdown.
    user().m_clan.setLeaderVoteStarted(true);
    // Flag and start time are stored before the event, because the panel is rebuilt from the clan
    // when it arrives. Of 86400 s, 86300 are left: 23 hours are 82800, and the other 3500 make 58
    // minutes, with the 20 seconds dropped.
    user().m_clan.setLeaderVoteStartTime(100000 - 100);
    post(BusEvent::kClanLeaderVoteStarted);
    ASSERT_NE(roster->getCandidateLabel(), nullptr);
    EXPECT_EQ(roster->getCandidateLabel()->getText(), "Я");
    roster->update(0.f);
    EXPECT_EQ(roster->getCountdownLabel()->getText(), "Голосование закончится через 23 ч. 58 мин.");
    // The own vote noted: the voted-for line.
    user().m_clan.findMember("Я")->m_fields[35] = BaseUser::Vote(object({{"nick", "Друг"}}));
    post(BusEvent::kClanMemberUpdated, {{"nick", std::string("Я")}, {"clanRoleId", std::string("")}, {"voteAuthority", 0}});
    ASSERT_NE(roster->getVotedLabel(), nullptr);
    EXPECT_EQ(roster->getVotedLabel()->getText(), "Вы уже проголосовали за лидера: \"Друг\"");
}

}  // namespace
}  // namespace qm::test
