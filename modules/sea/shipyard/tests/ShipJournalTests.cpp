// The ship journal page and its rows: the empty state, the date headers around local midnight,
// the order of records, the event texts with a hostile nick, and the copy into the chat input.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/sea/shipyard/GUIShipJournalPage.h"
#include "protocol/events/PayloadRecords.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

using qm::test::object;

// 2026-03-01 23:59:30 and 2026-03-02 00:00:30 UTC.
constexpr double kBeforeMidnight = 1772409570.0;
// The pair is one minute apart with UTC midnight in the middle. At offset 0 the two stamps fall on
// different dates, while an hour's shift either way puts both on the same date.
constexpr double kAfterMidnight = 1772409630.0;

// The departure text for the default record: actor 1, from area 1 to area 2, with 40 aboard. It
// holds the raw markup tag, since the provider's row text is compared before it is drawn.
const char* const kStartedText =
    "{userinfo Я} отплыл из \"Гавань\", направляясь к \"Остров\". Количество сидиана на борту: 40";

// The fixture feeds journal replies to one page and reads the result back from the page's row
// provider. The world's areas, event codes and time offset are set first because the row texts and
// stamps depend on them.
class ShipJournalTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        // The windows named first are those the cases open or read: each case makes them anew.
        qm::test::KeptWorldWindows::start(
            "ShipJournal", {"GUIRepairWindow", "GUIShipInfo", "GUISeaDock", "GUIShipRenameWindow"},
            {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
             "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // Field 25 is the name that the event texts print. Just areas 1 and 2 exist here, so a
        // record that names area 5 or 6 has an unknown end of its route.
        AmfLongMap<Area> areas;
        areas[1].m_fields[25] = std::string("Гавань");
        areas[2].m_fields[25] = std::string("Остров");
        World::getInstance()->setAreas(std::move(areas));
        // Code 9 belongs to a kind that has no event text, and code 4 belongs to no kind at all.
        // The text cases use both to reach an empty text in two different ways.
        setActCodes({{"sailFinished", 2}, {"sailStarted", 1}, {"trade", 9}});
        World::getInstance()->setTimezoneOffset(0);
        page = std::make_shared<GUIShipJournalPage>(600, 400);
        page->init();
        // The fixture registers the page for the journal event itself. A page that a case builds
        // later, as the copy case does, is not registered and receives no replies.
        Model::getInstance()->addListener(BusEvent::kShipJournal, page.get());
    }
    void TearDown() override {
        // This dereferences the page, so a case that drops it must put another in its place before
        // it ends.
        page->onClose();
        page.reset();
        // Tasks still queued for the main thread run now, while the gui and the world settings are
        // still in place, and not during a later case.
        MainThreadQueue::getInstance()->drain();
        World::getInstance()->setTimezoneOffset(0);
        World::getInstance()->setSeaportSettings(SeaportSettings());
        gui->setState(MainGUI::kStateTornDown);
        qm::test::KeptWorldWindows::stop("ShipJournal");
        UserModelFixture::TearDown();
    }

    // Replaces the whole seaport settings object, so codes from an earlier call do not survive. A
    // case that calls it must name all the codes it needs.
    static void setActCodes(std::initializer_list<std::pair<std::string, core::Amf>> codes) {
        World::getInstance()->setSeaportSettings(SeaportSettings(object({{"actCode", object(codes)}})));
    }
    // Builds one journal entry. The uid is looked up among the reply's actors and the code among
    // the settings' codes. The defaults give the route and amount that kStartedText expects.
    static core::Amf record(int uid, double time, int code, int from = 1, int to = 2, int amount = 40) {
        return object({{"uid", uid},
                       {"time", time},
                       {"actCode", code},
                       {"params", object({{"from", from}, {"to", to}, {"holderFullness", amount}})}});
    }
    /// The journal reply as the double sends it; actors "Я" (1) and "Юнга{b}" (7).
    void reply(std::initializer_list<std::pair<std::string, core::Amf>> journal) {
        // The same two actors go with each reply, so a record with any uid other than 1 or 7
        // counts as one whose actor is missing.
        postReply("getShipJournal",
                  object({{"journal", object(journal)},
                          {"actors", object({{"1", object({{"id", 1}, {"nick", "Я"}})},
                                             {"7", object({{"id", 7}, {"nick", "Юнга{b}"}})}})}}));
    }
    // Headers and records share one index range, so a lone record sits at index 1, below its date
    // header at index 0.
    std::vector<ShipJournalProvider::RecordInfo> rows() const {
        std::vector<ShipJournalProvider::RecordInfo> out;
        for (int i = 0; i < page->getProvider()->getCount(); ++i) out.push_back(page->getProvider()->getRecordInfo(i));
        return out;
    }
    /// "H" for a header, "R" for a record, with the stamp: "H 02.03.2026", "R 00:00".
    std::vector<std::string> outline() const {
        std::vector<std::string> out;
        for (const auto& row : rows()) out.push_back(std::string(row.isHeader ? "H " : "R ") + row.stamp);
        return out;
    }
    // Searches depth first and tests a child before that child's own children. The starting node
    // itself is not tested, and null means that no descendant has the type.
    template <class W>
    static std::shared_ptr<W> findChild(const cocos2d::CCNode& node) {
        for (const auto& child : node.getChildren()) {
            if (auto found = std::dynamic_pointer_cast<W>(child)) return found;
            if (auto deeper = findChild<W>(*child)) return deeper;
        }
        return nullptr;
    }

    std::shared_ptr<GUIChatPanel> chatPanel() const { return gui->getChatPanel(); }

    std::shared_ptr<GUIShipJournalPage> page;
};

TEST_F(ShipJournalTest, PageIsBuiltWithTitleEmptyLabelAndRowsNarrowerThanThePage) {
    EXPECT_EQ(page->getTitleLabel()->getStoredText(), "Корабельный журнал");
    EXPECT_EQ(page->getEmptyLabel()->getStoredText(), "Нет записей");
    EXPECT_EQ(page->getProvider()->getCount(), 0);
    // A row is the 600 page width less a margin of 8 units on both sides and 20 units more. S
    // converts units to pixels, so the expected value follows the gui scale.
    EXPECT_EQ(page->getProvider()->getRowWidth(), 600 - 2 * S(8.f) - S(20.f));
    EXPECT_EQ(page->getContent()->getWidth(), page->getInnerWidth());
    EXPECT_EQ(page->getList()->getWidth(), page->getInnerWidth());
    EXPECT_EQ(page->getList()->getHeight(), page->getContent()->getHeight());
}

TEST_F(ShipJournalTest, EmptyLabelShowsExactlyWhenTheJournalIsEmpty) {
    reply({});
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
    EXPECT_FALSE(page->getList()->isVisible());

    // Every actor missing: the journal is not empty, so the list shows, without rows.
    reply({{"1", record(99, kBeforeMidnight, 1)}, {"2", record(98, kAfterMidnight, 2)}});
    EXPECT_FALSE(page->getEmptyLabel()->isVisible());
    EXPECT_TRUE(page->getList()->isVisible());
    // Uids 99 and 98 are not among the actors, so both records are skipped. Zero rows also shows
    // that a skipped record leaves no date header behind.
    EXPECT_EQ(page->getProvider()->getCount(), 0);

    // A reply without maps reads as an empty journal.
    Model::getInstance()->post(BusEvent::kShipJournal, {{"journal", std::string("bad")}});
    // The event is posted directly and not through the reply helper, so it must be delivered here
    // before the labels are checked.
    flush();
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
    EXPECT_FALSE(page->getList()->isVisible());
}

TEST_F(ShipJournalTest, DateHeadersFollowTheLocalDateAndTimesArePadded) {
    struct Case {
        int offset;
        std::vector<std::string> outline;
    };
    // The offset is added to the UTC time. With -3600, 23:59:30 becomes 22:59:30 and 00:00:30
    // becomes 23:00:30, both on 1 March, so one header covers two records. Seconds are cut off,
    // not rounded.
    const Case cases[] = {
        {0, {"H 02.03.2026", "R 00:00", "H 01.03.2026", "R 23:59"}},
        {-3600, {"H 01.03.2026", "R 23:00", "R 22:59"}},
        {3600, {"H 02.03.2026", "R 01:00", "R 00:59"}},
    };
    for (const Case& k : cases) {
        World::getInstance()->setTimezoneOffset(k.offset);
        reply({{"1", record(1, kBeforeMidnight, 1)}, {"2", record(7, kAfterMidnight, 2)}});
        EXPECT_EQ(outline(), k.outline) << "offset " << k.offset;
        const auto all = rows();
        // Stops the case before the indexing below if rows are missing. The shortest expected
        // outline, one header and two records, has three.
        ASSERT_GE(all.size(), 2u);
        // The flag sits on the first record under a header, not on the header itself, and a header
        // carries its date in the stamp with no text.
        EXPECT_TRUE(all[1].firstOfDay);
        EXPECT_FALSE(all[0].firstOfDay);
        EXPECT_TRUE(all[0].text.empty());
    }
}

TEST_F(ShipJournalTest, RecordsGoNewestFirstAndEqualTimesKeepTheirKeyOrder) {
    // The amount repeats the record's key, which lets the text tell apart three records with the
    // same time. Key 5 is a minute older and must come last although its number lies between the
    // others.
    reply({{"3", record(1, kBeforeMidnight, 1, 1, 2, 3)},
           {"10", record(1, kBeforeMidnight, 1, 1, 2, 10)},
           {"5", record(1, kBeforeMidnight - 60, 1, 1, 2, 5)},
           {"1", record(1, kBeforeMidnight, 1, 1, 2, 1)}});
    std::vector<std::string> amounts;
    for (const auto& row : rows())
        if (!row.isHeader) amounts.push_back(row.text.substr(row.text.rfind(' ') + 1));
    // Equal times follow the numeric order of the keys: 1, 3, 10. Sorting the keys as text would
    // give 1, 10, 3.
    EXPECT_EQ(amounts, (std::vector<std::string>{"1", "3", "10", "5"}));
    EXPECT_EQ(outline(), (std::vector<std::string>{"H 01.03.2026", "R 23:59", "R 23:59", "R 23:59", "R 23:58"}));
}

TEST_F(ShipJournalTest, EventTextsNameTheAreasOrStayEmpty) {
    struct Case {
        const char* what;
        core::Amf record;
        std::string text;
    };
    const Case cases[] = {
        {"a departure", record(1, kBeforeMidnight, 1), kStartedText},
        {"an arrival names the destination first", record(1, kBeforeMidnight, 2),
         "{userinfo Я} приплыл к \"Остров\", отчалив от \"Гавань\". Количество сидиана на борту: 40"},
        {"another kind", record(1, kBeforeMidnight, 9), ""},
        {"a code no kind has", record(1, kBeforeMidnight, 4), ""},
        {"the departure area missing", record(1, kBeforeMidnight, 1, 5, 2), ""},
        {"the destination missing", record(1, kBeforeMidnight, 2, 1, 6), ""},
    };
    for (const Case& k : cases) {
        reply({{"1", k.record}});
        const auto all = rows();
        // One header and one record. A record with no text for its event still gets its row and
        // its time, so the count is 2 in all the cases.
        ASSERT_EQ(all.size(), 2u) << k.what;
        EXPECT_EQ(all[1].stamp, "23:59") << k.what;
        EXPECT_EQ(all[1].text, k.text) << k.what;
    }
    // Two kinds sharing a code: the later key in key order names it.
    setActCodes({{"sailFinished", 1}, {"sailStarted", 1}});
    reply({{"1", record(1, kBeforeMidnight, 1)}});
    // "sailStarted" sorts after "sailFinished", so code 1 means a departure.
    EXPECT_EQ(rows().at(1).text, kStartedText);
    // Here "zzz" sorts last and takes code 1 from "sailStarted". No text belongs to that kind, so
    // the row's text is empty.
    setActCodes({{"sailStarted", 1}, {"zzz", 1}});
    reply({{"1", record(1, kBeforeMidnight, 1)}});
    EXPECT_EQ(rows().at(1).text, "");
}

TEST_F(ShipJournalTest, AHostileNickStaysPlainTextInTheRow) {
    reply({{"1", record(7, kAfterMidnight, 2)}});
    const auto all = rows();
    ASSERT_EQ(all.size(), 2u);
    // The braces in the nick have become square brackets. Left as they were, the closing brace
    // would end the userinfo tag early and the rest would be read as markup.
    EXPECT_EQ(all[1].text,
              "{userinfo Юнга[b]} приплыл к \"Остров\", отчалив от \"Гавань\". Количество сидиана на борту: 40");
    auto row = page->getProvider()->getItem(1);
    ASSERT_NE(row, nullptr);
    auto view = findChild<GUICustomRichTextView>(*row);
    ASSERT_NE(view, nullptr);
    std::string drawn;
    // Lines are joined with a newline, so the search below finds the nick only if it was drawn
    // whole on one line.
    for (const auto& line : view->getDrawnLines()) drawn += line.text + "\n";
    EXPECT_NE(drawn.find("Юнга[b]"), std::string::npos) << drawn;
    // No brace at all may be drawn: the userinfo tag was consumed by the view, and the nick
    // brought none of its own.
    EXPECT_EQ(drawn.find("{"), std::string::npos) << drawn;
}

TEST_F(ShipJournalTest, CopyButtonAsksAndYesFillsTheChatInput) {
    reply({{"1", record(1, kBeforeMidnight, 1)}});
    ASSERT_NE(chatPanel(), nullptr);
    ASSERT_NE(chatPanel()->getInput(), nullptr);
    // A known draft shows when the input is written: it must survive the question and disappear
    // after the answer.
    chatPanel()->getInput()->setText("draft");

    auto header = page->getProvider()->getItem(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(findChild<GUISpriteButton>(*header), nullptr);
    auto row = page->getProvider()->getItem(1);
    auto copy = findChild<GUISpriteButton>(*row);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPath(), "static/data/gui/clans/copy_clipboard.png");
    page.reset();  // the row's button keeps its own text
    copy->onWidgetEvent(copy.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    MainThreadQueue::getInstance()->drain();
    // TearDown closes whatever page the fixture holds, so the dropped page needs a replacement.
    page = std::make_shared<GUIShipJournalPage>(600, 400);
    page->init();

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Внимание");
    EXPECT_EQ(alerts[0].text, "Вы действительно хотите скопировать запись в поле ввода чата?");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    const GUIAlertButtonWithTag& yes = alerts[0].buttons.front();
    const GUIAlertButtonWithTag& no = alerts[0].buttons.back();
    EXPECT_EQ(yes.text, "Да");
    EXPECT_EQ(yes.style, "Green");
    EXPECT_EQ(no.text, "Нет");
    EXPECT_EQ(no.style, "Red");
    // No has no action attached, so choosing it cannot touch the chat input.
    EXPECT_FALSE(no.callback);
    EXPECT_EQ(chatPanel()->getInput()->getText(), "draft");
    ASSERT_TRUE(yes.callback);
    yes.callback();
    // The record replaces the draft instead of being added to it, and it arrives with its markup
    // tag intact.
    EXPECT_EQ(chatPanel()->getInput()->getText(), kStartedText);
}

TEST_F(ShipJournalTest, RowsAreStripedByIndexWithOneTopLinePerDate) {
    // Three records of one day, one of them by an actor the reply does not list.
    reply({{"1", record(1, kBeforeMidnight - 120, 1)},
           {"2", record(7, kBeforeMidnight - 60, 2)},
           {"3", record(1, kBeforeMidnight, 1)},
           {"4", record(42, kBeforeMidnight - 30, 1)}});
    // One header and three records. The entry of actor 42 is skipped, and it must not use up an
    // index, or the stripes below it would shift.
    ASSERT_EQ(page->getProvider()->getCount(), 4);
    const cocos2d::ccColor3B odd{255, 227, 158};
    const cocos2d::ccColor3B even{250, 209, 138};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto row = std::dynamic_pointer_cast<GUIFrame>(page->getProvider()->getItem(i));
        ASSERT_TRUE(row);
        auto filled = std::dynamic_pointer_cast<GUIFilledRect>(row);
        int horizontal = 0;
        std::vector<int> verticalLengths;
        // A std::function is used because the lambda calls itself to go through the whole subtree
        // of the row.
        std::function<void(const cocos2d::CCNode&)> walk = [&](const cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                if (auto line = std::dynamic_pointer_cast<GUISeparator>(child)) {
                    // A separator counts as horizontal if it spans the row and stands outside the
                    // layout. Any other is taken for a column line and kept by its height.
                    if (line->getWidth() >= row->getWidth() && line->isLayoutIgnored())
                        ++horizontal;
                    else
                        verticalLengths.push_back(line->getHeight());
                }
                walk(*child);
            }
        };
        walk(*row);
        if (i == 0) {
            EXPECT_FALSE(filled) << "a header is a plain frame";
            EXPECT_EQ(horizontal, 1);
            EXPECT_TRUE(verticalLengths.empty());
            continue;
        }
        ASSERT_TRUE(filled);
        // The stripe follows the row index with the header counted, so rows 1 and 3 take the odd
        // colour and row 2 the even one.
        const cocos2d::ccColor3B expected = i % 2 == 1 ? odd : even;
        EXPECT_EQ(filled->getColor().r, expected.r);
        EXPECT_EQ(filled->getColor().g, expected.g);
        EXPECT_EQ(filled->getColor().b, expected.b);
        EXPECT_EQ(horizontal, i == 1 ? 2 : 1) << "only the day's first entry has the top line";
        // Three column lines, as tall as the row itself.
        EXPECT_EQ(verticalLengths, (std::vector<int>(3, row->getHeight())));
    }
    EXPECT_EQ(page->getProvider()->getItem(4), nullptr);
    EXPECT_EQ(page->getProvider()->getItem(-1), nullptr);
}

TEST_F(ShipJournalTest, AClosedPageIgnoresALateReply) {
    reply({{"1", record(1, kBeforeMidnight, 1)}});
    ASSERT_EQ(page->getProvider()->getCount(), 2);
    page->onClose();
    // On an open page this empty reply would clear the rows and show the empty label. After
    // closing, the header and the record must both stay.
    reply({});
    EXPECT_EQ(page->getProvider()->getCount(), 2);
    EXPECT_FALSE(page->getEmptyLabel()->isVisible());
}

}  // namespace
