// The clan ledger: the date picker, the records' kinds, filter and rows, the player picker and
// the ledger page's states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian.hpp>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/clans/ClanChestProvider.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUICalendarFrame.h"
#include "modules/clans/GUIClanMembersListFrame.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "modules/store/GUIAuctionButton.h"
#include "protocol/events/PayloadRecords.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace ledgertest {
namespace {

using boost::gregorian::date;
using Gui::Units::S;

// In seconds, three hours ahead of UTC. SetUp gives it to the world as the timezone offset, so a
// record at 00:00 UTC reads 03:00 and one at 20:30 UTC reads 23:30 of the same day.
constexpr int kOffset = 10800;
// 2017-03-15 00:00 UTC.
constexpr double kMarch15 = 1489536000.0;
// Seconds held as double, so a fraction such as 20.5 * kHour gives half hours without integer
// truncation.
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;

// Operation codes of the fixture's "logConst".
enum Code {
    // The numbers are the fixture's own: the code under test can learn them only from the names
    // that SetUp puts into "actCode". The first six also get a title there. kShipBuild and kOther
    // have a name but no title, and kUnknown has neither.
    kMoneyTo = 1,
    kMoneyFrom = 2,
    kWar = 3,
    kItemFrom = 4,
    kItemTo = 5,
    kFarm = 6,
    kShipBuild = 7,
    kOther = 8,
    kUnknown = 99
};
// Item templates that SetUp ties to farms: 501 is the item of farm 10 ("sidians") and 502 the item
// of farm 11 ("clanWar"). A farm record is told apart by its item through that chain.
constexpr int kSidiansTpl = 501;
constexpr int kWarTpl = 502;
// The one house and the one area the world knows. Tests use other numbers, 55 and 999, for ids
// that resolve to nothing.
constexpr int kHouseId = 3;
constexpr int kAreaId = 12;

// Hands the click straight to the target's handler with the sender as its source, so no position
// or hit test is involved. The assertion on a null sender leaves only this helper: the test is
// marked failed, but the caller goes on with its next line.
void clickOn(GUIWidget* target, const std::shared_ptr<GUIWidget>& sender, int id = 0) {
    ASSERT_TRUE(sender);
    target->onWidgetEvent(sender.get(), id, GUIWidget::kUiClicked, UiEventPoint());
}

// Switches the time zone of the whole process for one scope and puts the old one back on exit,
// also when an assertion leaves the test early.
class TimeZone {
public:
    // The old value is copied before setenv, because the pointer from getenv may stop being valid
    // once the variable changes. tzset makes the C library take up the new zone.
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was absent is removed again, not set to an empty string, since the C library
    // treats the two differently.
    ~TimeZone() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells a variable that was not set from one that was set to an empty value, which m_old alone
    // could not do.
    bool m_had = false;
    std::string m_old;
};

// Counts notifications and ignores their arguments, so a test can tell that the rows were
// announced once and not once per slice.
struct CountingListener : CollectionChangesListener<int> {
    void onCollectionChanged(int, const std::vector<int>&) override { ++calls; }
    int calls = 0;
};

// Filled by position in the tests, so the order of the fields matters: {0, 1, "a", kMoneyTo, 1, 0,
// 10} is time 0, uid 1, game money, no item and an amount of 10. Moving a field would silently
// change the meaning of the cases.
struct Rec {
    double time;
    int uid;
    std::string nick;
    int actCode;
    // 1 is "game" and 2 is "real" in the "moneyType" enum that SetUp installs.
    int moneyType = 1;
    int itemTplId = 0;
    // Signed: the tests write withdrawals as negative amounts, and the row text shows the value
    // without its sign.
    int amount = 0;
    int areaId = 0;
    int houseId = 0;
};

// Builds the object form that ClanLedgerRecord is constructed from, so tests go through the same
// parsing as a ledger that arrives as data. "normNick" repeats the nick unchanged, in its original
// case.
core::Amf recordAmf(const Rec& r) {
    return object({{"time", r.time},
                   {"uid", r.uid},
                   {"nick", r.nick},
                   {"normNick", r.nick},
                   {"registerLang", 1},
                   {"actCode", r.actCode},
                   {"moneyType", r.moneyType},
                   {"itemTplId", r.itemTplId},
                   {"amount", r.amount},
                   {"areaId", r.areaId},
                   {"houseId", r.houseId}});
}

ClanLedgerRecord record(const Rec& r) { return ClanLedgerRecord(recordAmf(r)); }

// Keys run from 1 in the order given and say nothing about time. The page test relies on this to
// pass records out of order and check that the page sorts them.
AmfLongMap<ClanLedgerRecord> ledgerOf(const std::vector<Rec>& recs) {
    core::Amf list(core::AmfKind::Array);
    int id = 1;
    for (const Rec& r : recs) list[std::to_string(id++)] = recordAmf(r);
    return AmfLongMap<ClanLedgerRecord>(list);
}

// Upper-case "#RRGGBB", the form used inside the row markup. The buffer holds exactly the '#', six
// digits and the terminating zero.
std::string hexOf(const cocos2d::ccColor3B& c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.r, c.g, c.b);
    return hex;
}

// Fills the shared world with the tables that ledger records refer to, and offers two ways in:
// build() drives a provider alone, while makePage(), postLedger() and runUpdates() drive the whole
// page through the event it listens to.
class ClanLedgerTest : public ClanTest {
protected:
    // The base fixture comes first. After it, whatever a record's kind or text is looked up in has
    // to be in the world before a provider or page is used.
    void SetUp() override {
        ClanTest::SetUp();
        core::Amf codes = object({});
        // The names are the contract: the code under test asks for an operation by name, and the
        // number beside it can be anything as long as the records use the same one.
        const std::pair<const char*, int> names[] = {
            {"moneyToClan", kMoneyTo}, {"moneyFromClan", kMoneyFrom},     {"clanWarContribution", kWar},
            {"itemFromClanChest", kItemFrom}, {"itemToClanChest", kItemTo}, {"farm", kFarm},
            {"seaportBuildShip", kShipBuild}, {"userLogin", kOther}};
        for (const auto& [name, code] : names) codes[name] = code;
        world->setLogConst(LogConst(object({{"actCode", codes}})));
        core::Amf acts(core::AmfKind::Array);
        // Colour 0 stands for no colour of its own, so the row falls back to green or brown by the
        // amount. A non-zero colour, as in the next entry, is used as it is and appears in the
        // markup as #AA1100.
        acts[std::to_string(kMoneyTo)] = object({{"title", "Внёс в казну"}, {"text", ""}, {"color", 0}, {"code", kMoneyTo}});
        acts[std::to_string(kMoneyFrom)] = object({{"title", "Взял из казны"}, {"text", ""}, {"color", 0xAA1100}, {"code", kMoneyFrom}});
        // The %s takes the place the item went to: "Положил в %s" with house 3 becomes "Положил в
        // Клановый склад", and with no known house "Положил в Рюкзак".
        acts[std::to_string(kItemTo)] = object({{"title", "Положил"}, {"text", "Положил в %s"}, {"color", 0}, {"code", kItemTo}});
        acts[std::to_string(kItemFrom)] = object({{"title", "Взял"}, {"text", ""}, {"color", 0}, {"code", kItemFrom}});
        acts[std::to_string(kFarm)] = object({{"title", "Добыча"}, {"text", ""}, {"color", 0x123456}, {"code", kFarm}});
        acts[std::to_string(kWar)] = object({{"title", "Вклад в войну"}, {"text", ""}, {"color", 0}, {"code", kWar}});
        world->setUserlogActCodes(AmfLongMap<UserlogActCode>(acts));
        core::Amf houses(core::AmfKind::Array);
        houses[std::to_string(kHouseId)] = object({{"id", kHouseId}, {"title", "Клановый склад"}});
        world->setHouses(AmfLongMap<House>(houses));
        core::Amf areas(core::AmfKind::Array);
        areas[std::to_string(kAreaId)] = object({{"id", kAreaId}, {"title", "Гавань"}});
        world->setAreas(AmfLongMap<Area>(areas));
        core::Amf resources(core::AmfKind::Array);
        // Links a farm to the item it yields. With the "farm" enum below, item 501 leads to farm
        // 10 and so to "sidians", and item 502 to farm 11 and so to "clanWar".
        resources["1"] = object({{"id", 1}, {"farmId", 10}, {"itemTplId", kSidiansTpl}});
        resources["2"] = object({{"id", 2}, {"farmId", 11}, {"itemTplId", kWarTpl}});
        world->setFarmResources(AmfLongMap<FarmResource>(resources));
        core::Amf points(core::AmfKind::Array);
        points["1"] = object({{"id", 1}, {"farmId", 10}, {"resourceId", 1}});
        points["2"] = object({{"id", 2}, {"farmId", 11}, {"resourceId", 2}});
        world->setFarmPoints(AmfLongMap<FarmPoint>(points));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["farm"]["sidians"] = 10;
        enums["farm"]["clanWar"] = 11;
        world->setEnum(std::move(enums));
        // The page prints this number of days in its retention label.
        world->setClanSettings(ClanSettings(object({{"ledgerExpirationDays", 30}})));
        world->setTimezoneOffset(kOffset);
        // A fixed today, so that the date pickers open on 20 March 2017 whatever day the tests
        // run.
        GUIClanChestPage::setClock([] { return date(2017, 3, 20); });
    }
    // Undoes SetUp in the shared world, which outlives the test. The page is dropped first, while
    // the data it was built on is still there, and the base fixture is torn down last.
    void TearDown() override {
        page.reset();
        GUIClanChestPage::setClock(nullptr);
        world->setTimezoneOffset(0);
        world->setLogConst(LogConst());
        world->setUserlogActCodes({});
        world->setHouses({});
        world->setAreas({});
        world->setFarmResources({});
        world->setFarmPoints({});
        world->setEnum({});
        world->setClanSettings(ClanSettings());
        ClanTest::TearDown();
    }

    /// A provider over the records (already newest first) with the filter applied and built.
    std::vector<ClanChestProvider::RecordInfo> build(const std::vector<Rec>& recs, const ClanChestProvider::Filter& f) {
        // The width only matters for laying out rows, and the completion callback is empty because
        // the caller reads the result after the loop.
        ClanChestProvider provider(S(1000.f), [] {});
        for (const Rec& r : recs) provider.records().push_back(record(r));
        provider.setFilter(f);
        // The cursor counts records looked at, not rows made, so it reaches the end even when the
        // filter rejects them all. The limit of 100 turns a build that stops advancing into a
        // failed comparison instead of an endless loop.
        for (int i = 0; i < 100 && provider.getCursor() < static_cast<int>(recs.size()); ++i) provider.buildNextRows();
        std::vector<ClanChestProvider::RecordInfo> rows;
        for (int i = 0; i < provider.getCount(); ++i) rows.push_back(provider.getRecordInfo(i));
        return rows;
    }

    // Brings the page up in the order init, then shown. The clan and the player's rights must
    // already be set, since the page decides on showing which of its parts to open.
    void makePage() {
        page = std::make_shared<GUIClanChestPage>("static/data/gui/clans/tabs/buhgalteria.png", "",
                                                  cocos2d::CCSize(S(1400.f), S(1000.f)), nullptr);
        page->init();
        page->onPageShown();
    }
    // Imitates the server's reply as one event with two parts: the records and the present members
    // keyed by uid. The members are how a record with an outdated nick gets the current one.
    void postLedger(const std::vector<Rec>& recs, const std::vector<std::pair<int, std::string>>& members = {}) {
        core::Amf list(core::AmfKind::Array);
        for (const auto& [uid, nick] : members) list[std::to_string(uid)] = object({{"nick", nick}});
        post(BusEvent::kClanLedger, {{"clanLedger", ledgerOf(recs)}, {"clanMembers", AmfLongMap<BaseUser>(list)}});
    }
    // Stands in for frames. Three are enough for a short ledger: the first builds the rows, and
    // the list opens on the third.
    void runUpdates(int n) {
        for (int i = 0; i < n; ++i) page->update(0.f);
    }
    // One string per row in display order: "# " and the day for a header, otherwise the time, a
    // space and the markup text. The time is thus the first five characters of a record's row.
    std::vector<std::string> shownRows() {
        std::vector<std::string> out;
        const auto& provider = page->getProvider();
        for (int i = 0; i < provider->getCount(); ++i) {
            const auto info = provider->getRecordInfo(i);
            out.push_back(info.isHeader ? "# " + info.caption : info.caption + " " + info.text);
        }
        return out;
    }

    // A member and not a local, so that TearDown can release it before the world's tables are
    // emptied.
    std::shared_ptr<GUIClanChestPage> page;
};

// ---- the date picker ----

TEST_F(ClanLedgerTest, CalendarMonthsDaysStepsAndSelection) {
    // Days fill the rows seven at a time from the 1st, with no shift for the weekday: 31 days give
    // 7, 7, 7, 7, 3. A start day is expected to be toggled only while its own month is shown. The
    // last two cases stand at the ends of the range that Boost dates can hold, where a further
    // step leaves the month as it is.
    const struct Case {
        const char* name;
        date start;
        int steps;  // > 0 next, < 0 previous
        int days;
        std::vector<int> rows;
        int toggled;  // 0: none
        std::string title;
    } cases[] = {
        {"leap February", date(2016, 2, 10), 0, 29, {7, 7, 7, 7, 1}, 10, "февраль ' 2016"},
        {"a century", date(2100, 2, 1), 0, 28, {7, 7, 7, 7}, 1, "февраль ' 2100"},
        {"a fourth century", date(2000, 2, 29), 0, 29, {7, 7, 7, 7, 1}, 29, "февраль ' 2000"},
        {"31 January, next", date(2017, 1, 31), 1, 28, {7, 7, 7, 7}, 0, "февраль ' 2017"},
        {"31 January, next, next", date(2017, 1, 31), 2, 31, {7, 7, 7, 7, 3}, 0, "март ' 2017"},
        {"15 March, April shown", date(2017, 3, 15), 1, 30, {7, 7, 7, 7, 2}, 0, "апрель ' 2017"},
        {"15 March, there and back", date(2017, 3, 15), 0, 31, {7, 7, 7, 7, 3}, 15, "март ' 2017"},
        {"December 2016", date(2016, 12, 5), 0, 31, {7, 7, 7, 7, 3}, 5, "декабрь ' 2016"},
        {"past December 9999", date(9999, 12, 5), 1, 31, {7, 7, 7, 7, 3}, 5, "декабрь ' 9999"},
        {"before January 1400", date(1400, 1, 5), -1, 31, {7, 7, 7, 7, 3}, 5, "январь ' 1400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays at 0 in every case: neither building the calendar nor turning its months counts as
        // a choice.
        int calls = 0;
        auto calendar = std::make_shared<GUICalendarFrame>(c.start, [&](const date&) { ++calls; });
        calendar->init();
        // Told apart by its name because its net step count is 0, so the loop below would not
        // click at all. Going to April and back must show the 15th toggled again.
        if (std::string(c.name) == "15 March, there and back") {
            clickOn(calendar.get(), calendar->getNextButton());
            clickOn(calendar.get(), calendar->getPrevButton());
        }
        for (int i = 0; i < std::abs(c.steps); ++i)
            clickOn(calendar.get(), c.steps > 0 ? calendar->getNextButton() : calendar->getPrevButton());
        ASSERT_EQ(static_cast<int>(calendar->getDayButtons().size()), c.days);
        // Gathered from top to bottom by inserting each week at the front.
        std::vector<int> rows;
        // The weeks frame lays its first child lowest: the last week first.
        for (const auto& week : calendar->getWeeksFrame()->getChildren())
            rows.insert(rows.begin(), std::dynamic_pointer_cast<GUIFrame>(week)->getChildCount());
        EXPECT_EQ(rows, c.rows);
        int toggled = 0;
        for (const auto& button : calendar->getDayButtons()) {
            // A button's tag is its day of the month, so the expected value can be compared with
            // the day directly.
            if (button->isToggled()) toggled = button->getTag();
            EXPECT_EQ(button->getWidth(), button->getHeight());
        }
        EXPECT_EQ(toggled, c.toggled);
        EXPECT_EQ(calendar->getTitleLabel()->getStoredText(), c.title);
        EXPECT_EQ(calls, 0);
        // Turning the months changes what is shown but not the selection, so the start date is
        // still reported after the steps.
        EXPECT_EQ(calendar->getSelectedDate(), c.start);
    }
}

TEST_F(ClanLedgerTest, ClickingADayCallsBackAndTogglesOnlyThatDay) {
    std::vector<date> chosen;
    auto calendar = std::make_shared<GUICalendarFrame>(date(2016, 12, 5), [&](const date& d) { chosen.push_back(d); });
    calendar->init();
    // Indexed from 0, so days[30] is the 31st.
    const auto& days = calendar->getDayButtons();
    calendar->onWidgetEvent(days[30].get(), GUICalendarFrame::kDayEvent, GUIWidget::kUiClicked, UiEventPoint());
    calendar->onWidgetEvent(days[30].get(), 0, GUIWidget::kUiClicked, UiEventPoint());  // another id: ignored
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], date(2016, 12, 31));
    // The 5th, toggled at the start, must have been released: of the 31 buttons only tag 31 may be
    // on.
    for (const auto& button : days) EXPECT_EQ(button->isToggled(), button->getTag() == 31) << button->getTag();
    EXPECT_EQ(calendar->getSelectedDate(), date(2016, 12, 31));
    // The day of a shown month other than the start's.
    clickOn(calendar.get(), calendar->getNextButton());
    // The buttons are fetched again because the month has changed. Index 1 is now the 2nd of
    // January 2017, which checks that the callback takes month and year from the month shown.
    calendar->onWidgetEvent(calendar->getDayButtons()[1].get(), GUICalendarFrame::kDayEvent, GUIWidget::kUiClicked,
                            UiEventPoint());
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], date(2017, 1, 2));
}

// ---- the records ----

TEST_F(ClanLedgerTest, KindFlagsMatchTheirOperations) {
    using Kinds = std::array<bool, 9>;
    // No kind chosen. This means no restriction at all, not that every record is refused.
    const Kinds none{};
    Kinds all;
    all.fill(true);
    // A set with a single flag raised, used to try the nine flags one by one.
    auto only = [](int i) {
        Kinds k{};
        k[static_cast<std::size_t>(i)] = true;
        return k;
    };
    // Withdrawal comes before deposit in both pairs: 0 and 1 for game money, 2 and 3 for real. A
    // war contribution is sorted by its amount into the same game pair, 0 counting as a deposit
    // and -50 as a withdrawal. A farm record needs an item that leads to one of the two named
    // farms.
    const struct Case {
        const char* name;
        Rec rec;
        int flag;  // the one flag that matches, -1 none
    } cases[] = {
        {"game deposit", {0, 1, "a", kMoneyTo, 1, 0, 10}, 1},
        {"game withdrawal", {0, 1, "a", kMoneyFrom, 1, 0, -10}, 0},
        {"real withdrawal", {0, 1, "a", kMoneyFrom, 2, 0, -10}, 2},
        {"real deposit", {0, 1, "a", kMoneyTo, 2, 0, 10}, 3},
        {"chest out", {0, 1, "a", kItemFrom, 1, 7, 1}, 4},
        {"chest in", {0, 1, "a", kItemTo, 1, 7, 1}, 5},
        {"war contribution of 0", {0, 1, "a", kWar, 1, 0, 0}, 1},
        {"war contribution of -50", {0, 1, "a", kWar, 1, 0, -50}, 0},
        {"farm of a Sidians item", {0, 1, "a", kFarm, 1, kSidiansTpl, 3}, 6},
        {"farm of a clan-war item", {0, 1, "a", kFarm, 1, kWarTpl, 3}, 7},
        {"farm of no item", {0, 1, "a", kFarm, 1, 0, 3}, -1},
        {"farm of another item", {0, 1, "a", kFarm, 1, 777, 3}, -1},
        {"ship built", {0, 1, "a", kShipBuild}, 8},
        {"outside the nine", {0, 1, "a", kOther}, -1},
    };
    // Three questions per record: an empty set lets it through, a full set lets it through only if
    // it has a kind, and a single flag lets it through only if it is that kind. With an expected
    // flag of -1 no single flag matches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClanLedgerRecord r = record(c.rec);
        ClanChestProvider::Filter f;
        f.kinds = none;
        EXPECT_TRUE(ClanChestProvider::matchesKinds(f, r));
        // A full set is not the same as an empty one: it still refuses a record outside the nine,
        // such as a user login.
        f.kinds = all;
        EXPECT_EQ(ClanChestProvider::matchesKinds(f, r), c.flag >= 0);
        for (int i = 0; i < 9; ++i) {
            f.kinds = only(i);
            EXPECT_EQ(ClanChestProvider::matchesKinds(f, r), i == c.flag) << "flag " << i;
        }
    }
}

TEST_F(ClanLedgerTest, FilterByNickAndDaysUnderTwoTimeZones) {
    // Newest first: 20 March 23:30 in the offset (20:30 UTC), 20 March 10:00, 19 March 12:00 of
    // another player, 18 March 12:00 outside the kinds.
    const double late = kMarch15 + 5 * kDay + 20.5 * kHour;
    // The order is part of the setup. The provider is filled directly here and starts a new header
    // where the day changes, so records must already run from newest to oldest.
    const std::vector<Rec> recs = {
        {late, 1, "Иван", kMoneyTo, 1, 0, 10},
        {kMarch15 + 5 * kDay + 7 * kHour, 1, "Иван", kMoneyTo, 1, 0, 20},
        {kMarch15 + 4 * kDay + 9 * kHour, 2, "Пётр", kMoneyTo, 1, 0, 30},
        {kMarch15 + 3 * kDay + 9 * kHour, 1, "Иван", kOther},
    };
    // The second zone is 14 hours ahead of UTC, where 20:30 UTC on 20 March is already the 21st.
    // Equal results under both show that days come from the world's offset and not from the zone
    // of the machine.
    for (const char* zone : {"UTC", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        // Lives for one turn of the loop, so the process has its old zone back before the next one
        // is set.
        TimeZone tz(zone);
        // The nick must match as a whole though not in case, the bounds include their own day, and
        // a bound that cannot be read as a date is ignored. The flag "kinds" raises all nine,
        // which drops the 18 March record of kOther and with it that day's header.
        const struct Case {
            const char* name;
            std::string nick, from, to;
            bool kinds;
            std::vector<std::string> rows;
        } cases[] = {
            {"everything", "", "", "", false,
             {"# 20.03.2017", "23:30", "10:00", "# 19.03.2017", "12:00", "# 18.03.2017", "12:00"}},
            {"the whole nick ignoring case", "иван", "", "", false,
             {"# 20.03.2017", "23:30", "10:00", "# 18.03.2017", "12:00"}},
            {"part of a nick", "Ива", "", "", false, {}},
            {"both bounds inclusive", "", "19.03.2017", "20.03.2017", false,
             {"# 20.03.2017", "23:30", "10:00", "# 19.03.2017", "12:00"}},
            {"one day", "", "20.03.2017", "20.03.2017", false, {"# 20.03.2017", "23:30", "10:00"}},
            {"from after to", "", "20.03.2017", "19.03.2017", false, {}},
            {"a text that is no date sets no bound", "", "дд.мм.гггг", "", false,
             {"# 20.03.2017", "23:30", "10:00", "# 19.03.2017", "12:00", "# 18.03.2017", "12:00"}},
            {"a day whose records all fail has no header", "", "", "", true,
             {"# 20.03.2017", "23:30", "10:00", "# 19.03.2017", "12:00"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ClanChestProvider::Filter f;
            f.nick = c.nick;
            f.from = c.from;
            f.to = c.to;
            if (c.kinds) f.kinds.fill(true);
            std::vector<std::string> rows;
            for (const auto& info : build(recs, f)) {
                rows.push_back(info.isHeader ? "# " + info.caption : info.caption);
                // The first row is a header and has nothing before it, hence the size check. For a
                // record, the row just before it tells whether it opens its day's group.
                if (!info.isHeader && rows.size() > 1) {
                    const bool afterHeader = rows[rows.size() - 2][0] == '#';
                    EXPECT_EQ(info.isFirstInGroup, afterHeader) << info.caption;
                }
            }
            EXPECT_EQ(rows, c.rows);
        }
    }
}

TEST_F(ClanLedgerTest, BuildsInSlicesOfFiftyAndCompletesOnce) {
    int completions = 0;
    CountingListener listener;
    ClanChestProvider provider(S(1000.f), [&] { ++completions; });
    // The provider is given the address of a local, so the test takes it back at the end.
    provider.m_listener = &listener;
    provider.setFilter({});
    provider.buildNextRows();  // no record: never completes
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(listener.calls, 0);
    // Each record is one hour older than the one before, which keeps the newest-first order the
    // build depends on.
    for (int i = 0; i < 120; ++i)
        provider.records().push_back(record({kMarch15 - i * kHour, 1, "Иван", kMoneyTo, 1, 0, 5}));
    provider.setFilter({});
    // Room for at least 160 rows against the 126 that this build ends with, headers included.
    EXPECT_GE(provider.getReservedRows(), 160u);
    // The cursor after each call: two full slices, then the remaining 20. The fourth call finds
    // nothing left and must not report completion a second time.
    const int cursors[] = {50, 100, 120, 120};
    for (int expected : cursors) {
        provider.buildNextRows();
        EXPECT_EQ(provider.getCursor(), expected);
        EXPECT_EQ(completions, expected == 120 ? 1 : 0);
        EXPECT_EQ(listener.calls, expected == 120 ? 1 : 0);
    }
    // 120 hours back from 15 March 00:00 UTC in +3: six calendar days, one header each.
    int headers = 0;
    // The newest record reads 15 March 03:00 and the oldest, 119 hours earlier, 10 March 04:00.
    // That is 4 records on the 15th, 24 on each of the four days between and 20 on the 10th, with
    // a header for each day: 120 + 6 = 126 rows.
    for (int i = 0; i < provider.getCount(); ++i) headers += provider.getRecordInfo(i).isHeader ? 1 : 0;
    EXPECT_EQ(headers, 6);
    EXPECT_EQ(provider.getCount(), 126);
    // An index just outside the rows on either side gives null and does not fail.
    EXPECT_EQ(provider.getItem(-1), nullptr);
    EXPECT_EQ(provider.getItem(provider.getCount()), nullptr);
    // Drops the rows and rewinds the cursor but keeps the records, so that another filter can be
    // built from the same ledger.
    provider.clear();
    EXPECT_EQ(provider.getCount(), 0);
    EXPECT_EQ(provider.getCursor(), 0);
    EXPECT_EQ(provider.records().size(), 120u);
    provider.m_listener = nullptr;
}

TEST_F(ClanLedgerTest, RowTextOfEachKindOfRecord) {
    // Looked up by name, so the expected text follows the palette and does not break when a shade
    // changes.
    const std::string green = hexOf(Gui::getNamedColor("green"));
    const std::string brown = hexOf(Gui::getNamedColor("brown"));
    // Item rows colour the number and money rows colour the title. An amount of 1 or more is green
    // and a lower one brown unless the code has its own colour, and it is printed without its
    // sign: -40 reads {money 40}. Braces in a nick turn into square brackets, because braces
    // delimit tags in this markup. A code without an entry gives an empty text.
    const struct Case {
        const char* name;
        Rec rec;
        std::string text;
    } cases[] = {
        {"an item into a house's chest", {0, 1, "Иван", kItemTo, 1, 7, 3, 0, kHouseId},
         "Игрок {userinfo Иван} Положил в Клановый склад: {item 7} -><font color=" + green + ">3</font> "},
        {"an item into the backpack", {0, 1, "Иван", kItemTo, 1, 7, 3, 0, 0},
         "Игрок {userinfo Иван} Положил в Рюкзак: {item 7} -><font color=" + green + ">3</font> "},
        {"an unknown house reads as the backpack", {0, 1, "Иван", kItemTo, 1, 7, 3, 0, 55},
         "Игрок {userinfo Иван} Положил в Рюкзак: {item 7} -><font color=" + green + ">3</font> "},
        {"an item out: brown below 1", {0, 1, "Иван", kItemFrom, 1, 7, -2},
         "Игрок {userinfo Иван} Взял: {item 7} -><font color=" + brown + ">2</font> "},
        {"game money in", {0, 1, "Иван", kMoneyTo, 1, 0, 50},
         "Игрок {userinfo Иван} <font color=" + green + ">Внёс в казну</font>: {money 50} "},
        {"real money in", {0, 1, "Иван", kMoneyTo, 2, 0, 50},
         "Игрок {userinfo Иван} <font color=" + green + ">Внёс в казну</font>: {real 50} "},
        {"the code's own colour", {0, 1, "Иван", kMoneyFrom, 1, 0, -40},
         "Игрок {userinfo Иван} <font color=#AA1100>Взял из казны</font>: {money 40} "},
        {"no amount", {0, 1, "Иван", kWar, 1, 0, 0},
         "Игрок {userinfo Иван} <font color=" + brown + ">Вклад в войну</font>: "},
        {"with a location", {0, 1, "Иван", kFarm, 1, kSidiansTpl, 4, kAreaId},
         "Игрок {userinfo Иван} Добыча: {item 501} -><font color=#123456>4</font> <b>Локация</b>: Гавань"},
        {"an unknown location adds nothing", {0, 1, "Иван", kFarm, 1, kSidiansTpl, 4, 999},
         "Игрок {userinfo Иван} Добыча: {item 501} -><font color=#123456>4</font> "},
        {"markup in a nick", {0, 1, "a{b}", kMoneyTo, 1, 0, 5},
         "Игрок {userinfo a[b]} <font color=" + green + ">Внёс в казну</font>: {money 5} "},
        {"an unknown code", {0, 1, "Иван", kUnknown, 1, 0, 5}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a provider: the row depends only on the record and the world's tables,
        // while the caption and the group flag are passed through as given.
        const auto info = ClanChestProvider::makeRecordInfo(record(c.rec), "12:34", true);
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(info.caption, "12:34");
        EXPECT_TRUE(info.isFirstInGroup);
        EXPECT_FALSE(info.isHeader);
    }
}

TEST_F(ClanLedgerTest, RowsColoursAndTheCopyButton) {
    // Walks the interface through loading into the world state, because the chat panel that the
    // copy button writes to has to exist.
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    Model::getInstance()->flush();
    ASSERT_TRUE(gui->getChatPanel());
    // A draft in the input makes the two answers distinguishable: it must survive the refusal and
    // be gone after the consent.
    gui->getChatPanel()->getInput()->setText("черновик");
    ClanChestProvider provider(S(1000.f), [] {});
    for (int i = 0; i < 3; ++i) provider.records().push_back(record({kMarch15 - i * kHour, 1, "Иван", kMoneyTo, 1, 0, 5}));
    provider.setFilter({});
    provider.buildNextRows();
    // 15 March 00:00 UTC is 03:00 in +3; the hours before fall on the same day: one header.
    ASSERT_EQ(provider.getCount(), 4);
    EXPECT_TRUE(provider.getRecordInfo(0).isHeader);
    auto header = provider.getItem(0);
    // A header has no filled background, unlike the record rows checked below.
    EXPECT_EQ(std::dynamic_pointer_cast<GUIFilledRect>(header), nullptr);
    for (int i = 1; i < 4; ++i) {
        auto row = std::dynamic_pointer_cast<GUIFilledRect>(provider.getItem(i));
        ASSERT_TRUE(row) << i;
        // The shade follows the index among all rows, with the header counted as 0. The first
        // record is index 1 and gets the odd shade.
        const cocos2d::ccColor3B expected = i % 2 == 0 ? cocos2d::ccColor3B{250, 209, 138} : cocos2d::ccColor3B{255, 227, 158};
        EXPECT_EQ(hexOf(row->getColor()), hexOf(expected)) << i;
    }
    // The copy button: the alert, "Нет" keeps the input, "Да" replaces it.
    std::shared_ptr<GUISpriteButton> copy;
    // Walks down through nested frames and keeps the last sprite button it meets. It is a
    // std::function because the lambda has to call itself by name.
    std::function<void(const std::shared_ptr<GUIWidget>&)> find = [&](const std::shared_ptr<GUIWidget>& w) {
        if (auto b = std::dynamic_pointer_cast<GUISpriteButton>(w)) copy = b;
        if (auto f = std::dynamic_pointer_cast<GUIFrame>(w))
            for (const auto& child : f->getChildren()) find(child);
    };
    find(provider.getItem(1));
    ASSERT_TRUE(copy);
    // The click goes to the button's own handler here, and the alert is there only after the main
    // thread queue has been drained.
    copy->onWidgetEvent(copy.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    MainThreadQueue::getInstance()->drain();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание|Вы действительно хотите скопировать запись в поле ввода чата?");
    ASSERT_EQ(lastButtons.size(), 2u);
    // The refusing button is last and may come without a callback, since declining needs no
    // action.
    if (lastButtons.back().callback) lastButtons.back().callback();
    EXPECT_EQ(gui->getChatPanel()->getInput()->getText(), "черновик");
    lastButtons.front().callback();
    // The copied text is the row's markup as it is, tags included, without the time.
    EXPECT_EQ(gui->getChatPanel()->getInput()->getText(), provider.getRecordInfo(1).text);
    gui->setState(MainGUI::kStateTornDown);
}

// ---- the player picker ----

TEST_F(ClanLedgerTest, MemberPickerListsEachNickOnceAndClosesOnAPick) {
    // The set orders nicks by their bytes: Latin capitals, then Latin small letters, then
    // Cyrillic, whose UTF-8 bytes are higher. This is why "Zed" is expected before "alice".
    const std::set<std::string> nicks = {"Ждан", "Bob", "alice", "Бажен", "Zed"};
    std::vector<std::string> picked;
    auto picker = std::make_shared<GUIClanMembersListFrame>(nicks, [&](const std::string& n) { picked.push_back(n); });
    picker->init();
    ASSERT_EQ(picker->getButtons().size(), 5u);
    // Top to bottom (the column lays its first child lowest).
    std::vector<std::string> order;
    // -1 means that no button has been seen yet. From the second one on, the widths must be equal,
    // whatever the length of the nick.
    int width = -1, height = 0;
    for (const auto& child : picker->getColumn()->getChildren()) {
        order.insert(order.begin(), picker->getButtons().at(child));
        if (width >= 0) EXPECT_EQ(child->getWidth(), width);
        width = child->getWidth();
        height = std::max(height, child->getHeight());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Bob", "Zed", "alice", "Бажен", "Ждан"}));
    EXPECT_GE(width, S(360.f));
    // Five buttons but a list only four buttons tall: beyond that the column is meant to scroll.
    EXPECT_EQ(picker->getList()->getHeight(), 4 * height);

    BusRecorder bus({BusEvent::kClosePopups});
    // The map is keyed by widget, so which nick comes first is not fixed. The test takes whichever
    // it gets and compares the pick with the nick stored beside it.
    const auto button = *picker->getButtons().begin();
    std::dynamic_pointer_cast<GUIWidget>(button.first)->onWidgetEvent(button.first.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], button.second);
    ASSERT_EQ(bus.count(BusEvent::kClosePopups), 1u);
    EXPECT_EQ(boost::any_cast<Gui::PopupType>(bus.of(BusEvent::kClosePopups)[0].at("type")), Gui::kPopupClanChestC);

    // With fewer than four nicks the list shrinks to its column, and short nicks still get the
    // minimum width of 360 units.
    auto two = std::make_shared<GUIClanMembersListFrame>(std::set<std::string>{"a", "b"}, [](const std::string&) {});
    two->init();
    EXPECT_EQ(two->getList()->getHeight(), two->getColumn()->getHeight());
    EXPECT_EQ(two->getColumn()->getChildren().front()->getWidth(), S(360.f));
}

// ---- the page ----

TEST_F(ClanLedgerTest, PageStatesFromTheHintToTheRows) {
    joinClan(true);
    makePage();
    EXPECT_EQ(page->getRetentionLabel()->getStoredText(), "Срок хранения истории операций (в днях): 30");
    EXPECT_TRUE(page->getHintLabel()->isVisible());
    EXPECT_EQ(page->getHintLabel()->getStoredText(), "Нажмите кнопку \"Обновить\"");
    EXPECT_TRUE(page->getGearFrame()->isOpen());
    // Before a ledger the filter buttons do nothing.
    page->applyFilter();
    page->resetFilter();
    EXPECT_FALSE(page->isBusy());
    EXPECT_FALSE(page->getSpinner()->isOpen());

    // A first empty reply.
    postLedger({});
    EXPECT_EQ(page->getHintLabel()->getStoredText(), "Нет записей");
    EXPECT_TRUE(page->getHintLabel()->isVisible());

    // Records: the member's current nick by uid, a missing uid keeps the record's.
    const std::vector<Rec> recs = {
        {kMarch15 + 10 * kHour, 1, "Старое имя", kMoneyTo, 1, 0, 10},
        {kMarch15 + 12 * kHour, 2, "Пётр", kMoneyTo, 1, 0, 20},
        {kMarch15 + 11 * kHour, 3, "Вася", kWar, 1, 0, 5},
        {kMarch15 + 9 * kHour, 4, "", kMoneyTo, 1, 0, 1},
        {kMarch15 + 8 * kHour, 2, "Пётр", kMoneyFrom, 1, 0, -5},
    };
    postLedger(recs, {{1, "Иван"}, {3, "Василий"}});
    EXPECT_FALSE(page->getHintLabel()->isVisible());
    EXPECT_TRUE(page->isBusy());
    // "Старое имя" gives way to the member's current nick, and "Пётр" appears once despite two
    // records. The empty nick is left out, and so is "Василий", whose only record is a war
    // contribution.
    EXPECT_EQ(page->getNames(), (std::set<std::string>{"Иван", "Пётр"}));
    page->update(0.f);  // the build completes in the first slice
    EXPECT_FALSE(page->isBusy());
    EXPECT_FALSE(page->getList()->isOpen());
    // The list stays closed for one more update after the build is done and opens on the one after
    // that.
    page->update(0.f);
    EXPECT_FALSE(page->getList()->isOpen());
    page->update(0.f);
    EXPECT_TRUE(page->getList()->isOpen());
    EXPECT_FALSE(page->getSpinner()->isOpen());
    // Five records and one header: at +3 they run from 11:00 to 15:00 and share one day.
    EXPECT_EQ(shownRows().size(), 6u);
    EXPECT_EQ(shownRows()[1].substr(0, 5), "15:00");  // newest first: 12:00 UTC is 15:00 in +3
    EXPECT_NE(shownRows()[2].find("{userinfo Василий}"), std::string::npos);
    EXPECT_NE(shownRows()[3].find("{userinfo Иван}"), std::string::npos);

    // The name picker offers the names; a pick fills the field and does not filter.
    clickOn(page.get(), page->getNameField());
    auto popups = gui->getPopupManager();
    ASSERT_TRUE(popups->hasOpenPopup());
    // The manager may hold several popups, so the picker is found by its kind and then by the type
    // of its content.
    std::shared_ptr<GUIClanMembersListFrame> picker;
    for (const auto& child : popups->getChildren())
        if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child))
            if (popup->getKind() == Gui::kPopupClanChestC)
                picker = std::dynamic_pointer_cast<GUIClanMembersListFrame>(popup->getContent());
    ASSERT_TRUE(picker);
    // The buttons are keyed by widget, so a nick has to be searched for among the values.
    auto ivan = std::find_if(picker->getButtons().begin(), picker->getButtons().end(),
                             [](const auto& entry) { return entry.second == "Иван"; });
    ASSERT_NE(ivan, picker->getButtons().end());
    ivan->first->onWidgetEvent(ivan->first.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
    EXPECT_EQ(page->getNameField()->getText(), "Иван");
    EXPECT_FALSE(page->isBusy());
    page->applyFilter();
    EXPECT_TRUE(page->isBusy());
    runUpdates(3);
    // The header and the single record of uid 1, found under the current nick and not the one
    // stored in the ledger.
    EXPECT_EQ(shownRows().size(), 2u);

    // The kind popup: every box off but one; closing it re-filters on the next update.
    clickOn(page.get(), page->getGearButton());
    ASSERT_TRUE(popups->hasOpenPopup());
    // Leaves only flag 1, game money coming in.
    for (int i = 0; i < 9; ++i) page->getKindBoxes()[static_cast<std::size_t>(i)]->setChecked(i == 1);
    // The name filter applied above would otherwise still narrow the result to one player.
    page->getNameField()->setText("");
    Gui::closePopups(Gui::kPopupClanChestA);
    Model::getInstance()->flush();
    // Closing the popup only notes that a filter is due. The rebuild starts in the next update.
    EXPECT_FALSE(page->isBusy());
    page->update(0.f);
    EXPECT_TRUE(page->isBusy());
    runUpdates(3);
    // The header and the deposits, the war contribution of 5 among them; not the withdrawal.
    EXPECT_EQ(shownRows().size(), 5u);

    // "Сбросить": every record, the controls emptied.
    page->resetFilter();
    runUpdates(3);
    // The header and the five records again, which shows that filtering hides rows without
    // removing records.
    EXPECT_EQ(shownRows().size(), 6u);
    for (const auto& box : page->getKindBoxes()) EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(page->getFromButton()->getText(), "дд.мм.гггг");

    // The decision: an empty reply while records show clears them.
    postLedger({});
    EXPECT_TRUE(page->getHintLabel()->isVisible());
    EXPECT_EQ(page->getHintLabel()->getStoredText(), "Нет записей");
    EXPECT_EQ(page->getProvider()->getCount(), 0);
    EXPECT_TRUE(page->getProvider()->records().empty());
    // With the records gone both buttons are back to doing nothing, as before the first ledger.
    page->applyFilter();
    page->resetFilter();
    runUpdates(3);
    EXPECT_EQ(page->getProvider()->getCount(), 0);
    EXPECT_FALSE(page->isBusy());
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();
}

TEST_F(ClanLedgerTest, DatePickersOpenOnTheLastPickAndResetKeepsTheDays) {
    joinClan(true);
    makePage();
    // Needed for the reset further down, which has no effect until a ledger with records has
    // arrived.
    postLedger({{kMarch15, 1, "Иван", kMoneyTo, 1, 0, 10}});
    auto popups = gui->getPopupManager();
    // Clicks the button and returns the calendar it opened, or null. The check for an open popup
    // matters because the calendar is opened several times and an earlier one of the same kind may
    // still be among the children.
    auto openCalendar = [&](const std::shared_ptr<GUIAuctionButton>& button) {
        clickOn(page.get(), button);
        std::shared_ptr<GUICalendarFrame> calendar;
        for (const auto& child : popups->getChildren())
            if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child))
                if (popup->getKind() == Gui::kPopupClanChestB && popup->isOpen())
                    calendar = std::dynamic_pointer_cast<GUICalendarFrame>(popup->getContent());
        return calendar;
    };
    auto calendar = openCalendar(page->getFromButton());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->getSelectedDate(), date(2017, 3, 20));  // the clock's today
    // Index 4 is the 5th of the month shown, March 2017.
    calendar->onWidgetEvent(calendar->getDayButtons()[4].get(), GUICalendarFrame::kDayEvent, GUIWidget::kUiClicked,
                            UiEventPoint());
    EXPECT_EQ(page->getFromButton()->getText(), "05.03.2017");
    EXPECT_EQ(page->getFromDay(), date(2017, 3, 5));
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();
    // Only the button's text is emptied. The day picked before is remembered, and the next
    // calendar opens on it.
    page->resetFilter();
    EXPECT_EQ(page->getFromButton()->getText(), "дд.мм.гггг");
    calendar = openCalendar(page->getFromButton());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->getSelectedDate(), date(2017, 3, 5));
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();
    calendar = openCalendar(page->getToButton());
    ASSERT_TRUE(calendar);
    // The two buttons remember their days separately: picking the start day has left this one on
    // the clock's today.
    EXPECT_EQ(calendar->getSelectedDate(), date(2017, 3, 20));
    Gui::closePopups(Gui::kPopupAll);
    Model::getInstance()->flush();
}

TEST_F(ClanLedgerTest, AccessEventsDropTheLedgerAndAMemberIsRefused) {
    const struct Case {
        const char* name;
        bool leader;
        const char* rolePermission;  // the member's rank's permission, "" none
        bool allowed;
    } cases[] = {
        {"the leader", true, "", true},
        {"a rank with chest_log", false, "chest_log", true},
        {"a rank without it", false, "accept", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user is shared between the cases, so the clan of the previous one has to go first.
        user().m_clan.clear();
        ClanRole role(object({{"id", "r"}, {"title", "Казначей"}, {"permissions", object({{c.rolePermission, true}})}}));
        joinClan(c.leader, {role});
        // Replaces the clan with one where the player is an ordinary member of rank "r". The
        // rights then come from that rank alone, through the table of roles keyed by its id.
        if (!c.leader) {
            user().m_clan.clear();
            user().m_clan.setId(7);
            user().m_clan.addMember(member("Я", false, "r"));
            AmfMap<ClanRole> table;
            table["r"] = role;
            user().m_clan.setRoles(table);
        }
        makePage();
        EXPECT_EQ(page->getContent()->isOpen(), c.allowed);
        EXPECT_EQ(page->getNoPermissionLabel()->isOpen(), !c.allowed);
        EXPECT_EQ(page->getGearFrame()->isOpen(), c.allowed);
        // A refused player has no ledger to look at, so the rest applies only to the two allowed
        // cases.
        if (!c.allowed) continue;
        postLedger({{kMarch15, 1, "Иван", kMoneyTo, 1, 0, 10}});
        runUpdates(3);
        EXPECT_EQ(page->getProvider()->getCount(), 2);
        // Any of these changes may alter who is allowed to read the ledger, so the page throws it
        // away and waits for a new refresh.
        for (int id : {BusEvent::kClanMemberChanged, BusEvent::kClanRoleChanged, BusEvent::kClanRoleRemoved}) {
            // Sent anew in each round, because the event of the previous round has emptied the
            // page.
            postLedger({{kMarch15, 1, "Иван", kMoneyTo, 1, 0, 10}});
            if (id != BusEvent::kClanMemberChanged) runUpdates(3);  // 184 comes while the rows build
            post(id);
            EXPECT_FALSE(page->isBusy()) << id;
            // For the member event this is the interesting check: the build was still under way,
            // and its spinner must not be left turning.
            EXPECT_FALSE(page->getSpinner()->isOpen()) << id;
            EXPECT_EQ(page->getProvider()->getCount(), 0) << id;
            EXPECT_TRUE(page->getProvider()->records().empty()) << id;
            EXPECT_TRUE(page->getHintLabel()->isVisible()) << id;
            // Back to the hint to press refresh, not "Нет записей": the ledger is unknown again,
            // which is different from being empty.
            EXPECT_EQ(page->getHintLabel()->getStoredText(), "Нажмите кнопку \"Обновить\"");
        }
    }
}

TEST_F(ClanLedgerTest, RefreshSendsTheRequestAndHidingClosesTheKindPopup) {
    joinClan(true);
    makePage();
    auto refresh = page->getRefreshButton();
    // The button's own handler is called, so the request goes out only when the queued click runs
    // in the drain below.
    refresh->onWidgetEvent(refresh.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(sentNames(), std::vector<std::string>{"getClanLedger"});
    // Created after the refresh, so that it records only what hiding the page sends.
    BusRecorder bus({BusEvent::kClosePopups});
    page->onPageHidden();
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kClosePopups), 1u);
    EXPECT_EQ(boost::any_cast<Gui::PopupType>(bus.of(BusEvent::kClosePopups)[0].at("type")), Gui::kPopupClanChestA);
}

}  // namespace
}  // namespace ledgertest
}  // namespace qm::test
