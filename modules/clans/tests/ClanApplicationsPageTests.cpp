// The clan applications page: the notices by the "accept" right (changing while shown), the rows
// from the applicants, accepting at war, declining, and the buttons' common width.
#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/clans/GUIClanExactionsPage.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/tests/ClanTestSupport.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// The tests follow one pattern: change the player's clan, post the matching bus event, then look
// at the page. The event alone is not enough, since the rights and ranks are read from the clan.
class ClanApplicationsTest : public ClanTest {
protected:
    std::shared_ptr<GUIClanInfoWindow> window() { return gui->getClanInfoWindow(); }
    /// The player in the clan with the rank, the applications page current in the open window.
    std::shared_ptr<GUIClanExactionsPage> openPage(bool leads, bool officer) {
        // The two flags are separate: leads marks the player as leader without a rank, officer
        // gives the player rank "1". The rank exists in both cases but holds "accept" only for an
        // officer.
        user().m_clan.setId(7);
        user().m_clan.setKind(1);
        user().m_clan.addMember(member("Я", leads, officer ? "1" : ""));
        user().m_clan.addMember(member("Друг", false));
        AmfMap<ClanRole> roles;
        core::Amf permissions(core::AmfKind::Array);
        if (officer) permissions["accept"] = true;
        roles["1"] = ClanRole(object({{"id", "1"}, {"title", "Офицер"}, {"permissions", permissions}}));
        user().m_clan.setRoles(roles);
        // Posted once the members and ranks are in place, so that whoever handles it finds the
        // complete clan.
        post(BusEvent::kClanInfoChanged, {{"userInfo", true}, {"leaderVoteStarted", false}});
        auto page = window()->getExactionsPage();
        window()->getSheet()->selectPage(page);
        window()->open();
        Model::getInstance()->flush();
        // Selected a second time so that the page is current whatever the opening and the flushed
        // events did to the selection.
        window()->getSheet()->selectPage(page);
        page->onPageShown();
        return page;
    }
    static BaseUser applicant(const std::string& nick) { return BaseUser(object({{"nick", nick}, {"level", 5}})); }
    // The applicant goes into the clan first and into the event second, as two equal records, so
    // the page may take it from either.
    void apply(const std::string& nick) {
        user().m_clan.addExaction(applicant(nick));
        post(BusEvent::kClanExactionAdded, {{"exactionUser", applicant(nick)}});
    }
    // The window is closed while the base fixture is still set up; the first check covers a test
    // that ends without a window.
    void TearDown() override {
        if (window() && window()->isOpen()) window()->close();
        ClanTest::TearDown();
    }
};

TEST_F(ClanApplicationsTest, NoticesFollowTheAcceptRight) {
    auto page = openPage(false, true);
    EXPECT_TRUE(page->getContent()->isVisible());
    EXPECT_TRUE(page->getEmptyNotice()->isVisible()) << "no applicant";
    EXPECT_EQ(page->getEmptyNotice()->getStoredText(), localize("Заявок на вступление в клан не поступало"));
    EXPECT_FALSE(page->getList()->isVisible()) << "and no table";
    EXPECT_FALSE(page->getNoRightsNotice()->isVisible());

    apply("Путник");
    EXPECT_EQ(page->getProvider()->applicants().size(), 1u) << "173 while shown adds the row";
    EXPECT_TRUE(page->getList()->isVisible());
    // One applicant gives a count of 2, because another item comes before the applicants. This is
    // why the war test below takes its row with getItem(1).
    EXPECT_EQ(page->getProvider()->getCount(), 2);
    // Repeats both the clan entry and the event, so the check covers a nick that arrives twice by
    // the same path.
    apply("Путник");
    EXPECT_EQ(page->getProvider()->applicants().size(), 1u) << "the same nick once";

    // The rank loses "accept": at once the notice.
    AmfMap<ClanRole> roles;
    // The user model counts an access as granted when the rank's map names it.
    roles["1"] = ClanRole(object({{"id", "1"}, {"title", "Офицер"}, {"permissions", core::Amf(core::AmfKind::Array)}}));
    user().m_clan.setRoles(roles);
    // The clan has already changed; this event is what makes the shown page check the right again.
    post(BusEvent::kClanRoleChanged, {{"id", std::string("1")}});
    EXPECT_FALSE(page->getContent()->isVisible());
    EXPECT_TRUE(page->getNoRightsNotice()->isVisible());
    // The rows go too, so no applicant is left behind the hidden content.
    EXPECT_EQ(page->getProvider()->applicants().size(), 0u);
}

TEST_F(ClanApplicationsTest, AMemberWithoutTheRightSeesOnlyTheNoticeAndARemovedRankDoesTheSame) {
    auto member = openPage(false, false);
    EXPECT_FALSE(member->getContent()->isVisible());
    EXPECT_TRUE(member->getNoRightsNotice()->isVisible());
    EXPECT_EQ(member->getNoRightsNotice()->getStoredText(),
              localize("У вас недостаточно полномочий для просмотра этой страницы"));
    window()->close();
    // The first part left the player in the clan without a rank. Clearing it lets the second
    // openPage add the same nick again, this time with rank "1".
    user().m_clan.clear();
    post(BusEvent::kClanLeft);

    auto officer = openPage(false, true);
    EXPECT_TRUE(officer->getContent()->isVisible());
    // The member still carries the rank id "1", but no rank of that id exists any more, and so no
    // right comes from it.
    user().m_clan.setRoles({});
    post(BusEvent::kClanRoleRemoved, {{"id", std::string("1")}});
    EXPECT_TRUE(officer->getNoRightsNotice()->isVisible()) << "197 likewise";
}

TEST_F(ClanApplicationsTest, AcceptAtWarIsRefusedDeclineIsSent) {
    // The player leads here and has no rank, so the right to accept comes from leadership alone.
    auto page = openPage(true, false);
    apply("Путник");
    auto row = std::dynamic_pointer_cast<GUIClanExactionFrame>(page->getProvider()->getItem(1));
    ASSERT_TRUE(row);

    // Drops whatever opening the page and adding the applicant sent, so that the counts below
    // concern the row only.
    commands.clear();
    row->accept();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "acceptClanExaction");
    EXPECT_EQ(commands[0].get("nick").toString(), "Путник");
    EXPECT_EQ(commands[0].get("clanId").toInt(), 7);

    commands.clear();
    // A non-zero opponent id is what puts the clan at war; the end of the test sets it back to 0.
    user().m_clan.getInWar().setId(33);
    row->accept();
    EXPECT_TRUE(commands.empty()) << "nothing sent at war";
    // The list is not cleared in this test, so a single alert also shows that the accept in
    // peacetime raised none.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), localize("Внимание") + "|" + localize("Нельзя менять состав клана во время войны."));
    // Still at war: declining does not change who is in the clan, so it is sent all the same.
    row->decline();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "declineClanExaction");
    EXPECT_EQ(commands[0].get("clanId").toInt(), 7);
    EXPECT_EQ(commands[0].get("nick").toString(), "Путник");
    user().m_clan.getInWar().setId(0);
}

TEST_F(ClanApplicationsTest, ButtonsShareOneWidthWithinTheColumn) {
    const int least = static_cast<int>(S(200.f));
    // A wide column: both buttons as wide as the wider caption, and at least S(200).
    GUIClanExactionFrame wide(applicant("Путник"), 4000);
    wide.init();
    // Measured on separate buttons with the same captions, because the width depends on the font
    // and the language and cannot be written as a number.
    const int accept = Gui::Default::createLightGreenTextButton(localize("Принять в клан"))->getWidth();
    const int decline = Gui::Default::createLightRedTextButton(localize("Отклонить заявку"))->getWidth();
    EXPECT_EQ(wide.getAcceptButton()->getWidth(), std::max({accept, decline, least}));
    EXPECT_EQ(wide.getDeclineButton()->getWidth(), wide.getAcceptButton()->getWidth());
    // A narrow one: half the room left by the spacing and S(60).
    GUIClanExactionFrame narrow(applicant("Путник"), 2 * (S(470.f) + S(150.f)) + 200);
    narrow.init();
    EXPECT_EQ(narrow.getAcceptButton()->getWidth(), narrow.getDeclineButton()->getWidth());
    // Only an upper limit is checked: the narrow column may shrink the buttons but never make them
    // wider than in the wide one.
    EXPECT_LE(narrow.getAcceptButton()->getWidth(), std::max({accept, decline, least}));

    // A width of 1000 is halved. The second case passes exactly S(470) + S(150) plus the second
    // argument, 40: the first column takes all of it and the second gets 0, not a negative width.
    EXPECT_EQ(ClanExactionsProvider::columnWidths(1000, 40), (std::vector<int>{500, 500}));
    const int least2 = static_cast<int>(S(470.f) + S(150.f) + 40);
    EXPECT_EQ(ClanExactionsProvider::columnWidths(least2, 40), (std::vector<int>{least2, 0}));
}

}  // namespace
}  // namespace qm::test
