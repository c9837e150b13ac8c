// The clan table: column widths, the filter and the three sorts, the header row, the row status
// rules, the application reply and the clan page address; the clan badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "modules/clans/ClanInfoFrame.h"
#include "modules/clans/GUIClanChatData.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanListPage.h"
#include "modules/clans/TableRow.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "modules/main_screen/ResultUrl.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Makes a clan of level 2 from a keyed record. Fields in extra go in last, so they override the
// ones set here.
ClanType clan(int id, const std::string& title, int kind, int members, const std::string& leader,
              core::Amf extra = core::Amf(core::AmfKind::Array)) {
    core::Amf r = object({{"id", id}, {"title", title}, {"kind", kind}, {"level", 2}, {"memberCnt", members},
                          {"leader", object({{"nick", leader}})}});
    for (const auto& [key, value] : extra.members()) r[key] = value;
    return ClanType(r);
}

// Ids of the clans that pass the filter, in display order. The header row is left out, so the list
// is one shorter than getCount().
std::vector<int> ids(const ClanListProvider& provider) {
    std::vector<int> out;
    for (const auto& c : provider.getShownClans()) out.push_back(c.getId());
    return out;
}

using ClanListTest = ClanTest;

TEST_F(ClanListTest, ColumnWidthsSplitTheRow) {
    using Gui::Units::S;
    // At scale 1: 472, 160, 660, 708.
    const int c2 = std::max(S(470.f) + S(150.f) + 40, 600);
    // Columns 0 and 3 share what the other two leave, 40 to 60. At scale 1 column 2 is 470 + 150 +
    // 40 = 660, above its floor of 600, so rest is 2000 - 160 - 660 = 1180. Both shares are cut to
    // whole pixels, so at other scales the sum may fall short of 2000.
    const int rest = 2000 - S(160.f) - c2;
    EXPECT_EQ(clanColumnWidths(2000, 40),
              (std::vector<int>{static_cast<int>(0.4 * rest), S(160.f), c2, static_cast<int>(0.6 * rest)}));
    EXPECT_EQ(clanColumnWidths(2000, 1000)[2], S(470.f) + S(150.f) + 1000) << "the leader column fits its content";
}

TEST_F(ClanListTest, FilterAndSortsKeepTheirOrder) {
    ClanListProvider provider(2000);
    provider.setClans({clan(1, "Речные волки", 1, 5, "борис"), clan(2, "Стражи перевала", 1, 9, "Алла"),
                       clan(3, "Волчья стая", 1, 5, "Борис"), clan(4, "Abc", 2, 9, "")});
    // The provider starts in title mode, and applyFilter() sorts as well as filters. In UTF-8 a
    // Latin "A" is 0x41 while these Cyrillic capitals start with 0xD0, so id 4 leads, then В, Р
    // and С.
    provider.applyFilter();
    EXPECT_EQ(ids(provider), (std::vector<int>{4, 3, 1, 2})) << "by title bytes";
    EXPECT_EQ(provider.getCount(), 5);
    provider.setSortMode(ClanListProvider::kByMembers);
    // sort() rearranges the shown list as it stands. From 4, 3, 1, 2 the clans with 9 members keep
    // the order 4, 2 and those with 5 keep 3, 1, which takes a stable sort.
    provider.sort();
    EXPECT_EQ(ids(provider), (std::vector<int>{4, 2, 3, 1})) << "members descending, ties as before";
    // Filtering rebuilds the list by id before sorting, so the ties now fall as 2, 4 and 1, 3
    // although the mode is the same.
    provider.applyFilter();
    EXPECT_EQ(ids(provider), (std::vector<int>{2, 4, 1, 3})) << "a new filter starts from ascending id";
    provider.setSortMode(ClanListProvider::kByLeader);
    provider.sort();
    const auto once = ids(provider);
    provider.sort();
    EXPECT_EQ(ids(provider), once);
    EXPECT_EQ(once, (std::vector<int>{4, 2, 3, 1})) << "leader bytes: empty, Latin-less Cyrillic capitals first";

    provider.setSortMode(ClanListProvider::kByTitle);
    // The provider expects its filter in upper case, so the caller converts it. ВОЛ is found
    // inside "Речные волки" as well as at the start of "Волчья стая", but not in "Стражи
    // перевала".
    provider.setFilter(Utils::toUpper("вол"));
    provider.applyFilter();
    EXPECT_EQ(ids(provider), (std::vector<int>{3, 1}));
    provider.setFilter(Utils::toUpper("речные волки и ещё"));
    provider.applyFilter();
    EXPECT_TRUE(ids(provider).empty());
    EXPECT_EQ(provider.getCount(), 1) << "only the header";
    EXPECT_FALSE(provider.getItem(1));
}

TEST_F(ClanListTest, HeaderRowMarksTheSortAndItsClicksSort) {
    ClanListProvider provider(2000);
    provider.setClans({clan(1, "Б", 1, 1, "a"), clan(2, "А", 1, 3, "b")});
    provider.applyFilter();
    auto header = std::dynamic_pointer_cast<TableRow>(provider.getItem(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->cells().size(), 4u);
    EXPECT_EQ(header->getSelectedColumn(), 0);
    header->clickColumn(3);
    // Clicks take effect in update(), so without this call the unchanged mode would say nothing
    // about column 3.
    header->update(0.f);
    EXPECT_EQ(provider.getSortMode(), 0) << "the status column sorts nothing";
    header->clickColumn(1);
    EXPECT_EQ(provider.getSortMode(), 0) << "the click runs at the next update";
    header->update(0.f);
    EXPECT_EQ(provider.getSortMode(), 1);
    EXPECT_EQ(ids(provider), (std::vector<int>{2, 1}));
}

TEST_F(ClanListTest, RowStatusByFactionApplicationAndWar) {
    struct Case {
        const char* name;
        bool inClan;
        int kind;
        bool applied;
        core::Amf extra;
        std::string text;
        bool button;
    };
    // The first case has both a foreign kind and an application, and the faction message wins. The
    // last two put the player in a clan, which takes the apply button away whether or not there is
    // a war.
    const std::vector<Case> cases = {
        {"other faction", false, 2, true, core::Amf(core::AmfKind::Array), "Нельзя вступить в клан другой фракции",
         false},
        {"applied", false, 1, true, core::Amf(core::AmfKind::Array), "Заявка на вступление подана", false},
        {"may apply", false, 1, false, core::Amf(core::AmfKind::Array), "", true},
        {"at war", true, 1, false, object({{"inWar", object({{"id", 9}, {"title", "X"}})}}),
         "Идёт война с кланом \"X\"", false},
        {"no war", true, 1, false, core::Amf(core::AmfKind::Array), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().m_clan.clear();
        if (c.inClan) joinClan(false);
        auto row = std::make_shared<ClanInfoFrame>(clan(3, "Волки", c.kind, 4, "Лев", c.extra), 2000, c.applied);
        row->init();
        const bool shown = row->getStatusLabel()->isVisible();
        EXPECT_EQ(shown ? row->getStatusLabel()->getText() : "", c.text);
        EXPECT_EQ(static_cast<bool>(row->getApplyButton()), c.button);
    }
}

TEST_F(ClanListTest, ApplyButtonSendsAndOnlyItsReplyAlertsOnce) {
    auto row = std::make_shared<ClanInfoFrame>(clan(3, "Волки", 1, 4, "Лев"), 2000, false);
    row->init();
    row->apply();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "sendClanExaction");
    EXPECT_EQ(commands[0].get("clanId").toInt(), 3);
    const int seq = row->getPendingApplySeq();
    // A reply with another sequence number belongs to some other request and stays silent. The
    // matching one alerts and uses up the pending number, so posting it again adds no second
    // alert.
    post(BusEvent::kClanExactionSent, {{"seq", seq + 1}, {"status", true}});
    EXPECT_TRUE(alerts.empty());
    post(BusEvent::kClanExactionSent, {{"seq", seq}, {"status", true}});
    post(BusEvent::kClanExactionSent, {{"seq", seq}, {"status", true}});
    EXPECT_EQ(alerts, std::vector<std::string>{"Внимание|Заявка на вступление в клан \"Волки\" отправлена"});
}

TEST_F(ClanListTest, OwnClanTitleAndThePageAddress) {
    joinClan(false);
    auto row = std::make_shared<ClanInfoFrame>(clan(7, "Волки", 1, 4, "Лев"), 2000, false);
    row->init();
    EXPECT_EQ(row->getTitleLabel()->getText(), "Волки (ваш клан)");
    EXPECT_EQ(linkResultUrl(45, "Речные волки"), "clan.php?title=Речные волки") << "the opener encodes it";
    BusRecorder bus({BusEvent::kLogRecord});
    // In a query an & would start another parameter and a # would cut the rest off as a fragment,
    // so such titles get an empty address and a log record each. Spaces are let through.
    EXPECT_EQ(linkResultUrl(45, "A&B"), "");
    EXPECT_EQ(linkResultUrl(45, "A#B"), "");
    Model::getInstance()->flush();
    EXPECT_EQ(bus.records("linkResultUrl").size(), 2u);
}

TEST_F(ClanListTest, ListPageAsksWhenShownAndTakesTheListOnlyWhileOpen) {
    auto window = gui->getClanInfoWindow();
    auto page = window->getListPage();
    AmfLongMap<ClanType> clans;
    clans[2] = clan(2, "Б", 1, 1, "a");
    clans[1] = clan(1, "А", 2, 3, "b");
    AmfLongMap<int> applied;
    // The values, not the keys, are the ids of the clans applied to: index 0 with value 2 becomes
    // the set {2}.
    applied[0] = 2;
    post(BusEvent::kClanList, {{"clans", clans}, {"clanExactions", applied}});
    EXPECT_EQ(page->getProvider()->getCount(), 1) << "hidden: nothing";
    // Opening the window shows the list page, which sends the request itself. The rows come with
    // the event: two clans and the header make 3.
    window->open();
    EXPECT_EQ(sentNames(), std::vector<std::string>{"getClanList"});
    post(BusEvent::kClanList, {{"clans", clans}, {"clanExactions", applied}});
    EXPECT_EQ(page->getProvider()->getCount(), 3);
    EXPECT_EQ(page->getProvider()->getApplied(), std::set<int>{2});
    page->setFilter("а");
    EXPECT_EQ(page->getFilterText(), "А");
    EXPECT_EQ(page->getProvider()->getCount(), 2);
    page->resetFilter();
    EXPECT_EQ(page->getProvider()->getCount(), 3);
    // Emptied so that the request below can be told from the one sent on opening: a declined
    // application makes the page ask for the list again.
    commands.clear();
    post(BusEvent::kClanExactionDeclined,
         {{"exactionUser", BaseUser(object({{"nick", "Лев"}, {"clan", object({{"id", 2}, {"title", "Б{x}"}})}}))}});
    EXPECT_EQ(alerts, std::vector<std::string>{"Внимание|Клан \"Б[x]\" отклонил вашу заявку на вступление"});
    EXPECT_EQ(sentNames(), std::vector<std::string>{"getClanList"});
    window->close();
    EXPECT_EQ(page->getProvider()->getCount(), 1) << "hidden: emptied";
}

TEST_F(ClanListTest, BadgeWidths) {
    ClanChatData record(object({{"id", 1}, {"title", "Волки"}, {"level", 3}, {"kind", 0}, {"emblemId", 99}}));
    // A positive width is binding: the badge stays at 600 and the title gets what S(100) leaves,
    // 500 at scale 1.
    auto wide = std::make_shared<GUIClanChatData>(record, 600, "static/data/font/normal.fnt");
    wide->init();
    EXPECT_EQ(wide->getWidth(), 600);
    EXPECT_EQ(wide->getTitleLabel()->getWidth(), 600 - Gui::Units::S(100.f));
    EXPECT_EQ(wide->getChildCount(), 2) << "unknown emblem: title and level";
    // Width 0 fits the badge to its content: the title, a gap of 10 and the level, which is child
    // 1 because no emblem was added.
    auto fitted = std::make_shared<GUIClanChatData>(record, 0, "static/data/font/normal.fnt");
    fitted->init();
    EXPECT_EQ(fitted->getWidth(), fitted->getTitleLabel()->getWidth() + 10 + fitted->getChildAt(1)->getWidth());
}

}  // namespace
}  // namespace qm::test
