// The clan window's ledger tab against the development server: the seeded history as the
// leader of the double's clan (newest first, a header per day of the server's offset), a deposit
// on top after "Обновить", the player and date filters, the kind popup, copying a row into the
// chat input; and a plain member kept out of the page and refused by the double.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <boost/date_time/gregorian/gregorian.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/TimeText.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/clans/ClanChestProvider.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUICalendarFrame.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanMembersListFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/store/GUIAuctionButton.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace clan_ledger_e2e {
namespace {

namespace dc = devcontent;
using boost::gregorian::date;

constexpr const char* kTreasurer = "Казначей";
// Indexes into m_fields of a ledger record. The filter check reads the raw reply through them, so
// its expected count doesn't depend on the rows the page built. They must follow the record's
// field order: the time is read as a double, the other three as ints.
constexpr PropertyBag::Field kLedgerTimeField = 0;
constexpr PropertyBag::Field kLedgerUidField = 1;
constexpr PropertyBag::Field kLedgerActField = 5;
constexpr PropertyBag::Field kLedgerTplField = 7;

// Common steps for both roles. The arguments reach the server through extraServerArguments(), and
// m_args is filled only after the base constructor has finished, so the base must not ask for them
// while it is being constructed. Helpers that assert return only from themselves, so a test checks
// HasFatalFailure() after those whose failure would make the next steps meaningless.
class ClanLedgerEndToEnd : public EndToEndOnLocation {
protected:
    explicit ClanLedgerEndToEnd(std::vector<std::string> args)
        : EndToEndOnLocation("clans", "clanledger_"), m_args(std::move(args)) {}
    std::vector<std::string> extraServerArguments() const override { return m_args; }


    std::shared_ptr<GUIClanInfoWindow> clanWindow() const { return gui()->getClanInfoWindow(); }
    std::shared_ptr<GUIClanChestPage> ledger() const { return clanWindow()->getChestPage(); }

    /// The button panel's clans button, then the ledger tab.
    void openLedger() {
        auto clansButton = gui()->getButtonPanel()->findButton("clans");
        ASSERT_TRUE(clansButton);
        ASSERT_TRUE(stepsUntil([&] { return clansButton->getButtonFrame()->isVisible(); }));
        click(centreOf(*clansButton->getButtonFrame()));
        // The window is tested first and the page second; the lines below dereference ledger(), so
        // a null page has to fail here.
        ASSERT_TRUE(stepsUntil([&] { return clanWindow()->isOpen() && ledger() != nullptr; }));
        clanWindow()->getSheet()->selectPage(ledger());
        // The window's opening animation ends before the pictures.
        for (int i = 0; i < 30; ++i) step();
    }
    // The middle in the widget's own coordinates, turned into world ones: a widget 40 by 20 gives
    // the local point (20, 10).
    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    // Runs the button's action directly, without a touch, so the result doesn't depend on where
    // the button stands on the screen.
    static void press(const std::shared_ptr<GUIWidget>& button) {
        auto clickable = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(button);
        ASSERT_TRUE(clickable);
        clickable->getAction()();
    }
    // Hands the click to the page's own handler with the widget as sender, for controls whose
    // clicks the page handles itself. The step afterwards lets the page react before the caller
    // looks.
    void clickOnPage(const std::shared_ptr<GUIWidget>& sender) {
        ledger()->onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
        step();
    }
    /// "Обновить", then the double's answer and the built rows.
    void refresh() {
        // The count and the sequence number are both taken before the press. Taken later, they
        // could already include this answer, and the waits below would then hang on a reply that
        // had come.
        const std::size_t replies = ledgers.count(BusEvent::kClanLedger);
        const int seq = getNextCommandSeq();
        press(ledger()->getRefreshButton());
        ASSERT_TRUE(answered("getClanLedger", seq, true));
        ASSERT_TRUE(stepsUntil([&] { return ledgers.count(BusEvent::kClanLedger) > replies; }));
        waitForRows();
    }
    void waitForRows() {
        // An idle page alone is not enough: before the first refresh nothing is loading, yet the
        // list is still closed.
        ASSERT_TRUE(stepsUntil([&] { return !ledger()->isBusy() && ledger()->getList()->isOpen(); }));
        step();
    }
    // Headers and records together, in the provider's order, so an index here is also an index for
    // getRecordInfo() and getItem().
    std::vector<ClanChestProvider::RecordInfo> rows() const {
        std::vector<ClanChestProvider::RecordInfo> out;
        const auto& provider = ledger()->getProvider();
        for (int i = 0; i < provider->getCount(); ++i) out.push_back(provider->getRecordInfo(i));
        return out;
    }
    // The newest recorded reply, unfiltered by the page. At least one must have arrived, since
    // back() needs a non-empty list, and any_cast throws unless the stored type is exactly this
    // map.
    AmfLongMap<ClanLedgerRecord> lastReply() const {
        return boost::any_cast<AmfLongMap<ClanLedgerRecord>>(ledgers.of(BusEvent::kClanLedger).back().at("clanLedger"));
    }
    // Returns the content of the first open popup of that kind. Null means either that none is
    // open or that its content is not a W, so one ASSERT on the result covers both.
    template <class W>
    std::shared_ptr<W> popupContent(Gui::PopupType kind) const {
        for (const auto& child : gui()->getPopupManager()->getChildren())
            if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child))
                if (popup->getKind() == kind && popup->isOpen()) return std::dynamic_pointer_cast<W>(popup->getContent());
        return nullptr;
    }
    /// The server's calendar day of the time.
    static date serverDay(double time) {
        // The offset is added before dividing into days, so the day changes at the server's
        // midnight. With an offset of 10800, the time 75600 (21:00 UTC on 1 January 1970) gives
        // 86400 / 86400 = 1, which is 2 January.
        return date(1970, 1, 1) +
               boost::gregorian::days(static_cast<long>(std::floor((time + dc::kServerTimezoneOffset) / 86400.0)));
    }
    /// Opens the date button's calendar, walks to the month of the day and picks it.
    void pickDate(const std::shared_ptr<GUIAuctionButton>& button, const date& day) {
        clickOnPage(button);
        auto calendar = popupContent<GUICalendarFrame>(Gui::kPopupClanChestB);
        ASSERT_TRUE(calendar);
        step();
        shoot(button == ledger()->getFromButton() ? "calendar_from" : "calendar_to");
        // Numbers months without a break across years: December 2024 is 2024 * 12 + 12 = 24300 and
        // January 2025 is 24301. So at most one of the two loops below has clicks to make,
        // whichever side the calendar opened on.
        const auto monthIndex = [](const date& d) { return static_cast<int>(d.year()) * 12 + d.month(); };
        while (monthIndex(calendar->getShownMonth()) < monthIndex(day)) clickOn(calendar, calendar->getNextButton());
        while (monthIndex(calendar->getShownMonth()) > monthIndex(day)) clickOn(calendar, calendar->getPrevButton());
        // Day buttons are indexed from zero by day of the month: the 17th is button 16.
        calendar->onWidgetEvent(calendar->getDayButtons()[day.day() - 1].get(), GUICalendarFrame::kDayEvent,
                                GUIWidget::kUiClicked, UiEventPoint());
        // Both date buttons use this popup kind, and popupContent() takes the first open one, so
        // this calendar must be closed before the next is looked up.
        Gui::closePopups(Gui::kPopupClanChestB);
        step();
    }
    static void clickOn(const std::shared_ptr<GUICalendarFrame>& calendar, const std::shared_ptr<GUISpriteButton>& b) {
        calendar->onWidgetEvent(b.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    }

    BusRecorder ledgers{BusEvent::kClanLedger};

private:
    std::vector<std::string> m_args;
};

// The role is a server start argument, so each role needs its own fixture rather than a switch
// inside one test.
class ClanLedgerLeaderEndToEnd : public ClanLedgerEndToEnd {
protected:
    ClanLedgerLeaderEndToEnd() : ClanLedgerEndToEnd({"--clan_role=leader"}) {}
};

class ClanLedgerMemberEndToEnd : public ClanLedgerEndToEnd {
protected:
    ClanLedgerMemberEndToEnd() : ClanLedgerEndToEnd({"--clan_role=member"}) {}
};

// The four parts build on each other: the deposit needs a loaded ledger, the kind filter needs the
// name and dates reset first, and the copied row is taken from the rows the kind filter left.
TEST_F(ClanLedgerLeaderEndToEnd, TheLeaderReadsFiltersAndCopiesTheLedger) {
    enterAsNewPlayer("clan-ledger@example.org", "secret-pass-32", kTreasurer);
    if (HasFatalFailure()) return;
    openLedger();
    if (HasFatalFailure()) return;

    // 1. The hint, then the seeded history: newest first, one header per day of the server's
    // offset, the 23:30 record under its own day.
    EXPECT_TRUE(ledger()->getHintLabel()->isVisible());
    EXPECT_EQ(ledger()->getHintLabel()->getStoredText(), "Нажмите кнопку \"Обновить\"");
    shoot("hint");
    {
        // The steps of refresh() are written out here because the spinner must be seen between the
        // reply and the built rows, a moment refresh() would already have waited past.
        const std::size_t replies = ledgers.count(BusEvent::kClanLedger);
        const int seq = getNextCommandSeq();
        press(ledger()->getRefreshButton());
        ASSERT_TRUE(answered("getClanLedger", seq, true));
        ASSERT_TRUE(stepsUntil([&] { return ledgers.count(BusEvent::kClanLedger) > replies; }));
        EXPECT_TRUE(ledger()->getSpinner()->isOpen());
        EXPECT_FALSE(ledger()->getList()->isOpen());
        waitForRows();
    }
    const double start = std::floor(static_cast<double>(std::time(nullptr)));
    std::vector<std::string> headers;
    std::string header;
    bool late = false;
    int records = 0;
    for (const auto& row : rows()) {
        if (row.isHeader) {
            // A caption met twice would mean that one day's records were split into two groups.
            EXPECT_EQ(std::count(headers.begin(), headers.end(), row.caption), 0) << row.caption;
            headers.push_back(row.caption);
            header = row.caption;
            continue;
        }
        ++records;
        // The header variable holds the last header passed, so it is the day this record is listed
        // under. It must be the server's yesterday: on 5 March the header has to start with 04.03.
        if (row.caption == "23:30") {
            late = true;
            const date day = serverDay(start) - boost::gregorian::days(1);
            char text[16];
            std::snprintf(text, sizeof text, "%02d.%02d.%04d", static_cast<int>(day.day()), static_cast<int>(day.month()),
                          static_cast<int>(day.year()));
            EXPECT_EQ(header, text);
        }
    }
    // Without this flag the day check above would pass unnoticed if no 23:30 row were listed.
    EXPECT_TRUE(late);
    // The order check below parses the captions as day-first dates, because text order would
    // mislead: "31.03.2024" sorts after "01.04.2024" although it is the earlier day.
    EXPECT_EQ(headers.size(), 10u);
    // Newest first: the headers' days fall one after another.
    for (std::size_t i = 1; i < headers.size(); ++i)
        EXPECT_GT(boost::gregorian::from_uk_string(headers[i - 1]), boost::gregorian::from_uk_string(headers[i]))
            << headers[i - 1] << " " << headers[i];
    EXPECT_GT(records, 50);
    shoot("rows");

    // 2. A deposit of 10 as the chest's "Внести" sends it: on top after "Обновить", in green.
    {
        const int seq = getNextCommandSeq();
        ScriptClient::moneyToClan(10, 0);
        ASSERT_TRUE(answered("moneyToClan", seq, true));
    }
    refresh();
    if (HasFatalFailure()) return;
    {
        const auto all = rows();
        // Row 0 has to be today's header and row 1 the deposit, so both must exist before they are
        // read.
        ASSERT_GE(all.size(), 2u);
        EXPECT_TRUE(all[0].isHeader);
        const auto& g = Gui::getNamedColor("green");
        // Room for '#', six hex digits and the closing zero: a colour of 0, 128, 0 becomes
        // "#008000".
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", g.r, g.g, g.b);
        const std::string expected = std::string("Игрок {userinfo ") + kTreasurer + "} <font color=" + hex +
                                     ">Внёс в казну</font>: {money 10} ";
        // rfind() from position 0 matches only at the start, so this is a prefix test; whatever
        // follows the sum is left unchecked.
        EXPECT_EQ(all[1].text.rfind(expected, 0), 0u) << all[1].text;
    }

    // 3. The name picker lists the collected nicks; "Милава" and two days picked; only her rows
    // of those days.
    clickOnPage(ledger()->getNameField());
    auto picker = popupContent<GUIClanMembersListFrame>(Gui::kPopupClanChestC);
    ASSERT_TRUE(picker);
    // A set, so that button order doesn't matter when compared with the page's names.
    std::set<std::string> offered;
    for (const auto& [button, nick] : picker->getButtons()) offered.insert(nick);
    EXPECT_EQ(offered, ledger()->getNames());
    EXPECT_TRUE(offered.count("Милава"));
    EXPECT_FALSE(offered.count(dc::kLedgerOldNick));  // replaced by her current nick
    EXPECT_TRUE(offered.count(dc::kLedgerGoneNick));
    shoot("picker");
    for (const auto& [button, nick] : picker->getButtons())
        if (nick == "Милава") button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return ledger()->getNameField()->getText() == "Милава"; }));
    // Two whole past days, both ends included: on 10 March they are 7 and 8 March. The deposit
    // just made falls outside them.
    const date to = serverDay(start) - boost::gregorian::days(2);
    const date from = to - boost::gregorian::days(1);
    pickDate(ledger()->getFromButton(), from);
    if (HasFatalFailure()) return;
    pickDate(ledger()->getToButton(), to);
    if (HasFatalFailure()) return;
    press(ledger()->getFilterButton());
    waitForRows();
    int expected = 0;
    // Records are matched by uid, not by nick, because the seeded history also holds an older nick
    // of hers.
    const int milava = dc::kLedgerMembers[1].uid;
    for (const auto& [id, r] : lastReply()) {
        (void)id;
        const date day = serverDay(r.m_fields.getDouble(kLedgerTimeField));
        const std::string act = World::getInstance()->getLogConstName(r.m_fields.getInt(kLedgerActField));
        // Mirrors which records the page is expected to list: level-ups, tax payments and "farm"
        // records with a zero template are left out of the count.
        const bool inNine = act != "clanLevelUp" && act != "clanTaxPaid" &&
                            !(act == "farm" && r.m_fields.getInt(kLedgerTplField) == 0);
        if (r.m_fields.getInt(kLedgerUidField) == milava && day >= from && day <= to && inNine) ++expected;
    }
    // Keeps the comparison below from passing as zero equals zero.
    EXPECT_GT(expected, 0);
    int shown = 0;
    for (const auto& row : rows()) {
        if (row.isHeader) continue;
        ++shown;
        EXPECT_NE(row.text.find("{userinfo Милава}"), std::string::npos) << row.text;
    }
    // The loop shows that no foreign row slipped in; the equal count shows that none of hers is
    // missing.
    EXPECT_EQ(shown, expected);
    shoot("filtered");

    // The kind popup after "Сбросить": only "bag_up"; closing it re-filters to the chest deposits.
    press(ledger()->getResetButton());
    waitForRows();
    clickOnPage(ledger()->getGearButton());
    ASSERT_TRUE(popupContent<GUIFrame>(Gui::kPopupClanChestA));
    for (int i = 0; i < GUIClanChestPage::kKindCount; ++i)
        ledger()->getKindBoxes()[static_cast<std::size_t>(i)]->setChecked(i == 5);
    step();
    shoot("kinds");
    Gui::closePopups(Gui::kPopupClanChestA);
    // The new filtering must be seen to start first, otherwise waitForRows() could return at once
    // with the old rows.
    ASSERT_TRUE(stepsUntil([&] { return ledger()->isBusy(); }));
    waitForRows();
    int deposits = 0;
    for (const auto& row : rows()) {
        if (row.isHeader) continue;
        ++deposits;
        EXPECT_NE(row.text.find("Положил в хранилище"), std::string::npos) << row.text;
    }
    EXPECT_GT(deposits, 0);

    // 4. A row's copy button, "Да": the chat input holds the row's text.
    const auto record = ledger()->getProvider()->getRecordInfo(1);
    // Index 0 is a day header, so index 1 is the first record; the button is looked up in the same
    // row, so that the text and the button belong together.
    ASSERT_FALSE(record.isHeader);
    std::shared_ptr<GUISpriteButton> copy;
    // A std::function, because the lambda has to call itself by name. It descends through frames
    // only, and if a row held several sprite buttons the last one visited would be kept.
    std::function<void(const std::shared_ptr<GUIWidget>&)> find = [&](const std::shared_ptr<GUIWidget>& w) {
        if (auto b = std::dynamic_pointer_cast<GUISpriteButton>(w)) copy = b;
        if (auto f = std::dynamic_pointer_cast<GUIFrame>(w))
            for (const auto& child : f->getChildren()) find(child);
    };
    find(ledger()->getProvider()->getItem(1));
    ASSERT_TRUE(copy);
    copy->onWidgetEvent(copy.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts.back(), "Внимание: Вы действительно хотите скопировать запись в поле ввода чата?");
    ASSERT_FALSE(lastButtons.empty());
    lastButtons.front().callback();
    // Clears the confirmation, which was expected, so that the closing check sees only unexpected
    // alerts.
    alerts.clear();
    step();
    EXPECT_EQ(gui()->getChatPanel()->getInput()->getText(), record.text);
    expectNoAlertAndNoErrorReply();
}

// Covers the refusal on both sides: the page hides its content by itself, and the command is then
// sent past the page to show that the server refuses it too.
TEST_F(ClanLedgerMemberEndToEnd, AMemberSeesOnlyTheRefusalAndTheDoubleRefusesTheLedger) {
    enterAsNewPlayer("clan-ledger-member@example.org", "secret-pass-33", "Дозорный");
    if (HasFatalFailure()) return;
    openLedger();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(ledger()->getContent()->isOpen());
    EXPECT_TRUE(ledger()->getNoPermissionLabel()->isOpen());
    EXPECT_EQ(ledger()->getNoPermissionLabel()->getStoredText(),
              "У вас недостаточно полномочий для просмотра этой страницы");
    EXPECT_FALSE(ledger()->getGearFrame()->isOpen());
    shoot("member");
    const int seq = getNextCommandSeq();
    ScriptClient::getClanLedger();
    ASSERT_TRUE(answered("getClanLedger", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Недостаточно прав"), std::string::npos) << alerts.back();
    // The provoked refusal is removed here; the loop below then accepts error replies for this one
    // command and no other.
    alerts.clear();
    for (const std::string& line : commands())
        if (line.find(" error") != std::string::npos) EXPECT_EQ(line.rfind("cmd getClanLedger seq ", 0), 0u) << line;
}

}  // namespace
}  // namespace clan_ledger_e2e
}  // namespace qm::test
