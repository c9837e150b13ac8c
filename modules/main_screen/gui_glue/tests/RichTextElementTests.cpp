/*
 * Checks how elements in curly braces inside rich text become widgets, fonts, colours and links. A
 * fixture first fills the shared World with small records, then show() builds a view from markup,
 * describe() flattens its words and links into one string, and expectRows() compares that string
 * with the expected one. A second fixture derives from the first, swaps in its own item templates
 * and levels, and adds records for the remaining elements. Some tests go past the string: they
 * cast the widgets, click a word, or count the drawn pixels. World outlives a test, so whatever
 * SetUp puts there has to be taken out again afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIExp.h"
#include "world/widgets/GUIHonor.h"
#include "gui/GUITimePeriod.h"
#include "gui/NamedColors.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/clans/LevelIndicator.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/gui_glue/tests/RichTextTestContext.h"
#include "records/ReputationRanks.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/UserVO.h"

using qm::test::describeParams;
using qm::test::RecordingRichTextView;
using qm::test::richTextLines;
using qm::test::RichTextTest;
using qm::test::richTextWords;

namespace {

// The colour channels are bytes, so each prints as exactly two digits: six characters and the
// terminator make 7, which fits the buffer of 8. Channels 30, 255, 0 give "1EFF00".
std::string hex(const cocos2d::ccColor3B& c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// Links are recorded once per word, so a caption of five words needs the same link text five times
// in the expected string. A count of zero gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path comes back
// unchanged.
std::string fontName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

/// Words as "text font RRGGBB" joined by " | " (other widgets as "#"), then " => " and every link.
std::string describe(const GUIRichTextView& view) {
    std::string out;
    // Words of different lines are joined with the same separator as words of one line, so the
    // string doesn't show where a line breaks. Tests that care about lines look at richTextLines
    // themselves.
    for (const auto& line : richTextLines(view)) {
        for (const auto& widget : richTextWords(*line)) {
            if (!out.empty()) out += " | ";
            auto label = std::dynamic_pointer_cast<GUILabel>(widget);
            out += label ? label->getStoredText() + " " + fontName(label->getFontPath()) + " " +
                               hex(label->getColor())
                         : std::string("#");
        }
    }
    // Links follow after the last word in the view's own order. The string shows how many there
    // are and what they carry, but not which word each belongs to.
    for (const RichTextLink& link : view.getLinks()) out += " => " + describeParams(link.m_params);
    return out;
}

/// The words' owner: an item template 17 "Клинок" of quality 3, the "kind" group, level 12
/// with its page, a player named Cid at level 12, a translation hook, and a recording sink on
/// the command sender.
class RichTextElementTest : public RichTextTest {
protected:
    // The base fixture is set up first. The records below are reached by their map key or by a
    // numbered field, so the numbers here have to match the ones in the markup of the tests.
    void SetUp() override {
        RichTextTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<ItemTpl> tpls;
        tpls[17].m_fields[0] = 17;
        tpls[17].m_fields[1] = std::string("Клинок");
        // Field 25 names the quality: 3 leads to the record added below, whose colour 1EFF00 is
        // the one the item rows expect.
        tpls[17].m_fields[25] = 3;
        world->setItemTpls(std::move(tpls));
        AmfLongMap<Quality> qualities;
        qualities[3].setId(3);
        qualities[3].setColor(HtmlColor(0x1EFF00));
        world->setQualities(std::move(qualities));
        AmfMap<AmfMap<int>> enums;
        // The nick rows depend on this entry: kind 1 is expected in A40001, while kind 2, which
        // isn't listed here, is expected in 385D83.
        enums["kind"]["sadar"] = 1;
        world->setEnum(std::move(enums));
        AmfLongMap<Level> levels;
        // The map key is 1 but field 2 holds 12, so {level 12} finds its page through the field
        // and not through the key. A lookup by key would fail the level rows.
        levels[1].m_fields[2] = 12;
        levels[1].m_fields[6] = std::string("/levels/12");
        world->setLevels(std::move(levels));
        world->getUserVO()->getData().name = "Cid";
        world->getUserVO()->getData().m_level = 12;
        // Two texts are translated and any other passes through unchanged. "%d уровень" keeps its
        // placeholder, so the expected "level 12" also shows that the number is put in after the
        // translation.
        Utils::setLocalizeFunction([](const std::string& text) {
            if (text == "Морок") return std::string("Mirage");
            if (text == "%d уровень") return std::string("level %d");
            return text;
        });
        // The sink counts calls in this fixture object and holds a raw pointer to it, so TearDown
        // has to remove it before the object goes away.
        CommandSender::setSendSink([this](const core::Amf&, bool) {
            ++sent;
            return 0;
        });
    }
    // Undoes SetUp, with the base fixture last. A record left in World would be visible to the
    // next test and could turn an expected "not found" into a hit.
    void TearDown() override {
        CommandSender::setSendSink(nullptr);
        Utils::setLocalizeFunction(nullptr);
        World* world = World::getInstance();
        world->getUserVO()->getData().name.clear();
        world->getUserVO()->getData().m_level = 0;
        world->setLevels(AmfLongMap<Level>());
        world->setEnum(AmfMap<AmfMap<int>>());
        world->setQualities(AmfLongMap<Quality>());
        world->setItemTpls(AmfLongMap<ItemTpl>());
        RichTextTest::TearDown();
    }

    struct Row {
        const char* markup;
        std::string expected;
    };
    // Shows each markup and compares the description, with the markup as the failure message. The
    // flush comes before the count so that an event still waiting in the model's queue would reach
    // the recorder and be noticed.
    void expectRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) EXPECT_EQ(describe(*show(row.markup)), row.expected) << row.markup;
        Model::getInstance()->flush();
        EXPECT_EQ(bus.count(BusEvent::kRichTextLinkClicked), 0u) << "showing posts nothing";
        EXPECT_EQ(sent, 0) << "showing sends nothing";
    }

    // Records clicked links from the start of the test. GoogleTest builds a new fixture object per
    // test, so this and the counter below start empty each time.
    qm::test::BusRecorder bus{BusEvent::kRichTextLinkClicked};
    int sent = 0;
};

// The expected link texts list their keys in alphabetical order at each level, whatever order the
// element sets them in. A new expectation has to follow that order.
const std::string kItemLink = R"({altdata: {itemTplId: 17, type: "cell"}, itemTplId: 17, tag: "iteminfo"})";

// The three failures differ: {item} without an id shows its own markup as words, an unknown id
// shows "item not found" in the current font, and {useritem} or {itempic} without an argument
// shows nothing.
TEST_F(RichTextElementTest, ItemElementsShowTheTemplateInItsQualityColour) {
    // A caption that is missing, empty or written with tags falls back to the template's name. A
    // caption of two words becomes two labels, so the link appears twice. For {useritem} the
    // spaces around the item id are dropped, and a missing id stays in the link as an empty
    // string.
    expectRows({
        {"{item 17}", "Клинок normal_bold.fnt 1EFF00 => " + kItemLink},
        {"{item 17,}", "Клинок normal_bold.fnt 1EFF00 => " + kItemLink},
        {"{item 17, Blade}", "Blade normal_bold.fnt 1EFF00 => " + kItemLink},
        {"{item 17,<b>x</b>}", "Клинок normal_bold.fnt 1EFF00 => " + kItemLink},
        {"{item 17,Long blade}",
         "Long normal_bold.fnt 1EFF00 | blade normal_bold.fnt 1EFF00 => " + kItemLink + " => " + kItemLink},
        {"{item}", "{ normal.fnt FFFFFF | item normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{item 99}", "item normal.fnt FFFFFF | not normal.fnt FFFFFF | found normal.fnt FFFFFF"},
        {"{useritem}", ""},
        {"{itempic}", ""},
        {"{itempic 99}", ""},
        {"{useritem 99,5}", "item normal.fnt FFFFFF | not normal.fnt FFFFFF | found normal.fnt FFFFFF"},
        {"{useritem 17, abc }",
         R"(Клинок normal_bold.fnt 1EFF00 => {altdata: {itemId: "abc", itemTplId: 17, type: "cell"}, )"
         R"(itemId: "abc", itemTplId: 17, tag: "iteminfo"})"},
        {"{useritem 17}",
         R"(Клинок normal_bold.fnt 1EFF00 => {altdata: {itemId: "", itemTplId: 17, type: "cell"}, )"
         R"(itemId: "", itemTplId: 17, tag: "iteminfo"})"},
    });
}

TEST_F(RichTextElementTest, ItemWithoutQualityRecordKeepsTheCurrentColour) {
    AmfLongMap<ItemTpl> tpls;
    tpls[5].m_fields[1] = std::string("Old");
    // No quality 42 exists, so the colour of the surrounding font tag, 112233, has to survive,
    // while the font still changes to bold. Field 0 is not set here, yet the link must carry 5, so
    // the id can't come from that field.
    tpls[5].m_fields[25] = 42;
    World::getInstance()->setItemTpls(std::move(tpls));
    EXPECT_EQ(describe(*show("<font color=#112233>{item 5}")),
              "Old normal_bold.fnt 112233 => {altdata: {itemTplId: 5, type: \"cell\"}, itemTplId: 5, tag: "
              "\"iteminfo\"}");
}

TEST_F(RichTextElementTest, ItemPicturePlacesACellOfTheTemplateWithoutLink) {
    // The id is cut to a whole number, 17.9 to 17. The words around the element prove that the
    // cell takes its own place in the line, at index 1 of three.
    auto view = show("a {itempic 17.9} b");
    const auto words = richTextWords(*richTextLines(*view).at(0));
    ASSERT_EQ(words.size(), 3u);
    auto cell = std::dynamic_pointer_cast<GUIItemCell>(words[1]);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getItemId(), 17);
    EXPECT_TRUE(view->getLinks().empty());
}

// The third argument picks the colour: a kind number, with or without a space before it, or a
// colour starting with "#". A missing or unknown kind such as 12 gives black.
TEST_F(RichTextElementTest, UserElementsColourTheNickByKindAndSkipTheOwnNick) {
    const std::string red = " normal_bold.fnt A40001";
    const std::string blue = " normal_bold.fnt 385D83";
    // Cid is the player's own nick: {user} and {privateuser} show it without a link, while
    // {usermenu} keeps the link. When the argument holds tags it isn't split at commas, so
    // "<b>Bob</b>,0,1" becomes the nick as a whole, and its two words each carry that link.
    expectRows({
        {"{user Bob,0,1}", "Bob" + red + R"( => {nick: "Bob", tag: "user"})"},
        {"{user Bob,0,2}", "Bob" + blue + R"( => {nick: "Bob", tag: "user"})"},
        {"{user Bob,0, 1}", "Bob" + red + R"( => {nick: "Bob", tag: "user"})"},
        {"{user Bob}", R"(Bob normal_bold.fnt 000000 => {nick: "Bob", tag: "user"})"},
        {"{user Bob,0,#00ff00}", R"(Bob normal_bold.fnt 00FF00 => {nick: "Bob", tag: "user"})"},
        {"{user Bob,0,12}", R"(Bob normal_bold.fnt 000000 => {nick: "Bob", tag: "user"})"},
        {"{privateuser Bob,0,1}", "Bob" + red + R"( => {nick: "Bob", tag: "privateuser"})"},
        {"{privateuser Bob,0,2}", "Bob" + blue + R"( => {nick: "Bob", tag: "privateuser"})"},
        {"{usermenu Bob,0,2}", "Bob" + blue + R"( => {nick: "Bob", tag: "usermenu"})"},
        {"{user Cid}", "Cid normal_bold.fnt 000000"},
        {"{privateuser Cid}", "Cid normal_bold.fnt 000000"},
        {"{usermenu Cid}", R"(Cid normal_bold.fnt 000000 => {nick: "Cid", tag: "usermenu"})"},
        {"{user}", ""},
        {"{user <b>Bob</b>,0,1}", "Bob normal_bold.fnt 000000 | ,0,1 normal_bold.fnt 000000" +
                                      repeat(R"( => {nick: "<b>Bob</b>,0,1", tag: "user"})", 2)},
    });
}

TEST_F(RichTextElementTest, InfoNicksPartiesAndNickSets) {
    // The colour is read from the same named colour table that the interface uses, so a change of
    // palette doesn't break these rows.
    const std::string link = " normal_bold.fnt " + hex(Gui::getNamedColor("link"));
    // {selfnick} links to the player's own nick, unlike {user Cid}. {party} without a nick ends in
    // the translated "Mirage" and has no link, while with a nick its five words carry five links.
    // In the nick sets an empty entry is skipped and a repeated one counts once, so "Ann,,Bob,Ann"
    // leaves Ann and Bob; an empty set still gives an arrow and a link.
    expectRows({
        {"{userinfo Bob}", "Bob" + link + R"( => {nick: "Bob", tag: "userinfo"})"},
        {"{selfnick}", "Cid" + link + R"( => {nick: "Cid", tag: "userinfo"})"},
        {"{party}",
         "Группа normal_bold.fnt 000000 | во normal_bold.fnt 000000 | главе normal_bold.fnt 000000 | "
         "с normal_bold.fnt 000000 | Mirage normal_bold.fnt 000000"},
        {"{party Bob}",
         "Группа normal_bold.fnt 000000 | во normal_bold.fnt 000000 | главе normal_bold.fnt 000000 | "
         "с normal_bold.fnt 000000 | Bob normal_bold.fnt 000000" +
             repeat(R"( => {nick: "Bob", tag: "user"})", 5)},
        {"{users Ann,,Bob,Ann}", R"(# => {nicks: ["Ann", "Bob"], private: false, tag: "users"})"},
        {"{privateusers Ann}", R"(# => {nicks: ["Ann"], private: true, tag: "users"})"},
        {"{users}", R"(# => {nicks: [], private: false, tag: "users"})"},
    });
}

TEST_F(RichTextElementTest, NickSetArrowIsPlacedButNotReported) {
    auto view = show("{users Ann}");
    const auto words = richTextWords(*richTextLines(*view).at(0));
    ASSERT_EQ(words.size(), 1u);
    auto arrow = std::dynamic_pointer_cast<PrivateMsgArrow>(words[0]);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->m_nicks, (std::set<std::string>{"Ann"}));
    WidgetList widgets;
    // Calling the handler directly separates its two results: it returns true because the element
    // was handled, but leaves the widget list null although an arrow was placed.
    EXPECT_TRUE(view->addUsersElement(view->getContent(), widgets, {"Bob"}));
    EXPECT_EQ(widgets, nullptr);
}

// The argument rules differ by element. In {link} the text after the first comma is taken as it
// stands, so " /help" keeps its space, and a missing address becomes an empty string. The third
// argument replaces the default colour 163384.
TEST_F(RichTextElementTest, LinksModulesAndSystemTexts) {
    // {module} needs its key and value pairs inside angle brackets, or nothing is shown. Wrapping
    // the text in "[(" and ")]" lets it hold commas and tags, so "Big, bold" stays one caption.
    // Absent ids stay in the link as empty strings. In {sys} a text with tags keeps the colour
    // part as visible words.
    expectRows({
        {"{link Help,/help/index.html}",
         R"(Help normal_bold.fnt 163384 => {tag: "link", url: "/help/index.html"})"},
        {"{link Help,/help/index.html,#ff0000}",
         R"(Help normal_bold.fnt FF0000 => {tag: "link", url: "/help/index.html"})"},
        {"{link Help, /help}", R"(Help normal_bold.fnt 163384 => {tag: "link", url: " /help"})"},
        {"{link Help}", R"(Help normal_bold.fnt 163384 => {tag: "link", url: ""})"},
        {"{module <moduleId:store,subtypeId:3,kindId:7,text:Shop>}",
         R"(Shop normal_bold.fnt FFFFFF => {kindId: "7", subtypeId: "3", tag: "store"})"},
        {"{module moduleId:store,subtypeId:3,text:Shop}", ""},
        {"{module <text:[(<b>Big, bold</b>)],moduleId:bank>}",
         R"(Big, normal_bold.fnt FFFFFF | bold normal_bold.fnt FFFFFF => {kindId: "", subtypeId: "", tag: "bank"})"
         R"( => {kindId: "", subtypeId: "", tag: "bank"})"},
        {"{module <moduleId:bank,text:Bank,color:#00ff00>}",
         R"(Bank normal_bold.fnt 00FF00 => {kindId: "", subtypeId: "", tag: "bank"})"},
        {"{module < moduleId: bank , text: Bank >}",
         R"(Bank normal_bold.fnt FFFFFF => {kindId: "", subtypeId: "", tag: "bank"})"},
        {"{sys Server restart,#ff8800}", "Server normal_bold.fnt FF8800 | restart normal_bold.fnt FF8800"},
        {"{sys Hi, #ff8800 }", "Hi normal_bold.fnt FF8800"},
        {"{sys <b>x</b>,#ff8800}", "x normal_bold.fnt FFFFFF | ,#ff8800 normal_bold.fnt FFFFFF"},
        {"{sys}", ""},
    });
}

// The amount splits by hundreds: 1234567 is 123 gold, 45 silver and 67 bronze, that is n / 10000,
// n / 100 % 100 and n % 100. Parts that are zero are hidden, except that an amount of zero shows a
// bronze 0. Text is read up to the first character that isn't a digit, so "12abc" is 12 and "abc"
// is 0.
TEST_F(RichTextElementTest, MoneyShowsTheNonZeroCoinParts) {
    struct Case {
        const char* markup;
        const char* gold;
        const char* silver;
        const char* bronze;
    };
    const std::vector<Case> cases = {
        {"{money 1234567}", "123", "45", "67"}, {"{money 10000}", "1", "-", "-"},
        {"{money 0}", "-", "-", "0"},           {"{money 12abc}", "-", "-", "12"},
        {"{money abc}", "-", "-", "0"},         {"{money}", "-", "-", "0"},
    };
    // A hidden field reads as "-", which keeps a part that isn't drawn apart from a part that
    // shows "0".
    auto shown = [](const std::shared_ptr<GUIInputNumber>& field) {
        return field->isVisible() ? field->getText() : std::string("-");
    };
    for (const Case& c : cases) {
        auto view = show(c.markup);
        const auto words = richTextWords(*richTextLines(*view).at(0));
        // These checks are ASSERTs because the lines after them index the words and dereference
        // the cast, which would crash on a failed element instead of reporting it.
        ASSERT_EQ(words.size(), 1u) << c.markup;
        auto money = std::dynamic_pointer_cast<GUIMoney>(words[0]);
        ASSERT_NE(money, nullptr) << c.markup;
        EXPECT_EQ(shown(money->getGoldField()), c.gold) << c.markup;
        EXPECT_EQ(shown(money->getSilverField()), c.silver) << c.markup;
        EXPECT_EQ(shown(money->getBronzeField()), c.bronze) << c.markup;
        EXPECT_FALSE(money->isRealMode()) << c.markup;
        EXPECT_EQ(fontName(money->getBronzeField()->getLabel()->getFontPath()), "normal_outlined.fnt");
        EXPECT_TRUE(view->getLinks().empty()) << c.markup;
    }
}

// A view with plated money lays its money and real elements out on their plates: the plate
// widens the element, and the word after it still starts right of it.
TEST_F(RichTextElementTest, PlatedMoneyStandsOnItsPlateInTheLine) {
    for (const char* markup : {"{money 150} за", "{real 150} за"}) {
        auto bare = show(markup);
        // The plated view is built by hand so that both settings are in place before setText lays
        // the words out. The same markup through show() gives the bare width to compare with.
        auto plated = RecordingRichTextView::create(0.f, 0.f);
        plated->setAutoWidth(true);
        plated->setPlatedMoney(true);
        plated->setText(markup);
        const auto bareWords = richTextWords(*richTextLines(*bare).at(0));
        const auto words = richTextWords(*richTextLines(*plated).at(0));
        ASSERT_EQ(words.size(), 2u) << markup;
        auto money = std::dynamic_pointer_cast<GUIMoney>(words[0]);
        ASSERT_NE(money, nullptr) << markup;
        EXPECT_FALSE(money->getDecorations().empty()) << markup;
        EXPECT_TRUE(std::dynamic_pointer_cast<GUIMoney>(bareWords.at(0))->getDecorations().empty()) << markup;
        EXPECT_GT(money->getWidth(), bareWords.at(0)->getWidth()) << markup;
        // Widening the money alone isn't enough: the following word has to start at or after the
        // plate's right edge, otherwise the plate would cover it.
        EXPECT_GE(words[1]->getLeft(), money->getLeft() + money->getWidth()) << markup;
    }
}

TEST_F(RichTextElementTest, RealMoneyAndPeriodsShowTheirTexts) {
    // The argument counts hundredths: 150 shows as 1.5 and 105 as 1.05, while 100 drops the
    // fraction. A negative amount shows as 0.
    const std::vector<std::pair<const char*, const char*>> reals = {
        {"{real 150}", "1.5"}, {"{real 105}", "1.05"}, {"{real 100}", "1"}, {"{real -5}", "0"}};
    for (const auto& c : reals) {
        auto view = show(std::string("<font color=#123456>") + c.first);
        auto money = std::dynamic_pointer_cast<GUIMoney>(richTextWords(*richTextLines(*view).at(0)).at(0));
        ASSERT_NE(money, nullptr) << c.first;
        EXPECT_TRUE(money->isRealMode()) << c.first;
        EXPECT_EQ(money->getRealField()->getText(), c.second) << c.first;
        EXPECT_TRUE(view->getLinks().empty());
    }
    // Seconds are split into units with 30 days to a month and 12 such months to a year: 2592000
    // is 30 * 86400 and 31104000 is 12 times that. 90061 is 86400 + 3600 + 60 + 1, one of each
    // smaller unit. Units that are zero are left out, except for a period of zero, and the text
    // keeps its trailing space.
    const std::vector<std::pair<const char*, const char*>> periods = {{"{period 0}", "0с. "},
                                                                      {"{period 59}", "59с. "},
                                                                      {"{period 2592000}", "1мес. "},
                                                                      {"{period 31104000}", "1г. "},
                                                                      {"{period 90061}", "1д. 1ч. 1м. 1с. "}};
    for (const auto& c : periods) {
        auto view = show(std::string("<font color=#123456>") + c.first);
        auto period =
            std::dynamic_pointer_cast<GUITimePeriod>(richTextWords(*richTextLines(*view).at(0)).at(0));
        ASSERT_NE(period, nullptr) << c.first;
        EXPECT_EQ(period->getLabel()->getStoredText(), c.second) << c.first;
        EXPECT_EQ(fontName(period->getLabel()->getFontPath()), "normal_bold.fnt") << c.first;
        // The period takes its colour from the font tag in front of it, while the font itself is
        // the element's own bold one.
        EXPECT_EQ(hex(period->getLabel()->getColor()), "123456") << c.first;
        EXPECT_TRUE(view->getLinks().empty());
    }
}

// The caption comes from the translated "%d уровень", so it is two words, and a level with a page
// gives two links. Level 5 has no record: it is still named, but without a link. A missing number
// is shown as 0.
TEST_F(RichTextElementTest, LevelsLinkToTheirPageWhenTheyHaveARecord) {
    const std::string title = " normal_bold.fnt " + hex(Gui::getNamedColor("title"));
    const std::string link = R"( => {tag: "link", url: "/levels/12"})";
    expectRows({
        {"{level 12}", "level" + title + " | 12" + title + link + link},
        {"{level 5}", "level" + title + " | 5" + title},
        {"{level}", "level" + title + " | 0" + title},
    });
}

TEST_F(RichTextElementTest, ElementWidgetsAreTheHandlersResult) {
    // The element's widgets come back from addElement, so callers can treat them as one.
    auto view = RecordingRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    view->setText("x");
    // The element's text goes in without its braces here.
    EXPECT_EQ(view->addElement(view->getContent(), "item 17,Long blade")->size(), 2u);
    EXPECT_EQ(view->addElement(view->getContent(), "period 5")->size(), 1u);
    EXPECT_EQ(view->addElement(view->getContent(), "money 5")->size(), 1u);
    // The result must be an empty list rather than null, since the test dereferences it, even
    // though the nick set handler itself leaves its list null.
    EXPECT_EQ(view->addElement(view->getContent(), "users Ann")->size(), 0u);
}

// Adds nothing to the fixture, but gives the click test a suite name of its own with the same
// records.
class RichTextElementClickTest : public RichTextElementTest {};

TEST_F(RichTextElementClickTest, AClickOnTheSecondWordOfAnItemPostsItsTemplateAndWord) {
    auto view = show("{item 17, Long blade}");
    ASSERT_EQ(view->getLinks().size(), 2u);
    // The link is copied, so the test keeps its own position and parameters whatever the view does
    // with its list while it handles the click.
    const RichTextLink link = view->getLinks()[1];
    // Link positions are relative to the view's content, while the event takes world coordinates,
    // hence the conversion. Adding 1 moves the point inside the word and leaves room for the cut
    // to whole numbers below.
    const cocos2d::CCPoint world = view->getContent()->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(link.m_x + 1), static_cast<float>(link.m_y + 1)));
    view->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{static_cast<std::int16_t>(world.x),
                                                          static_cast<std::int16_t>(world.y), 0.f});
    // The order matters: the event is only posted to the view, the update lets the view handle it,
    // and the flush then delivers the resulting bus event to the recorder.
    updateAll({view.get()});
    Model::getInstance()->flush();
    const auto posted = bus.of(BusEvent::kRichTextLinkClicked);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(posted[0].at("tag")), "iteminfo");
    // any_cast throws when the stored type differs, so this also checks that the id is stored as
    // an int and not as a string or a long.
    EXPECT_EQ(boost::any_cast<int>(posted[0].at("itemTplId")), 17);
    // The widget is stored as a pointer to the base type, and any_cast needs exactly that type, so
    // the step down to a label is a separate cast. The text "blade" then proves that the clicked
    // word was sent and not the first one.
    auto word = std::dynamic_pointer_cast<GUILabel>(
        boost::any_cast<std::shared_ptr<GUIWidget>>(posted[0].at("item")));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getStoredText(), "blade");
    EXPECT_EQ(sent, 0);
}

}  // namespace

namespace {

TEST_F(RichTextElementTest, SadarNickDrawsGlyphPixelsInItsColour) {
    auto view = show("{user Bob,0,1}");
    // The image is as large as the view, so the loops below stay within what was drawn.
    render(*view, view->getWidth(), view->getHeight());
    int sadar = 0;
    for (int y = 0; y < view->getHeight(); ++y) {
        for (int x = 0; x < view->getWidth(); ++x) {
            const auto p = at(x, y);
            // Looks for A40001, that is 164, 0, 1, with a tolerance of 3 per channel, which gives
            // the upper limit of 4 for blue. Softened glyph edges mix with the background and fall
            // outside it, so only the solid parts of the letters count.
            if (std::abs(p[0] - 164) <= 3 && p[1] <= 3 && p[2] <= 4) ++sadar;
        }
    }
    EXPECT_GT(sadar, 10);
}

}  // namespace

namespace {

/// The element test's world plus the records of the template, counter, page, name, picture and
/// rank elements.
AmfLongMap<int> idSet(std::initializer_list<int> ids) {
    // The ids are the keys; each gets the same value 1, and an id given twice stays one entry.
    AmfLongMap<int> set;
    for (int id : ids) set[id] = 1;
    return set;
}

class TemplateElementTest : public RichTextElementTest {
protected:
    void SetUp() override {
        // The base has to run first: the templates and levels set below replace its own. In these
        // tests item 17 therefore doesn't exist and level 12 has no page, while quality 3 and the
        // translation hook stay in force.
        RichTextElementTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<Achievement> achievements;
        auto& a5 = achievements[5].m_fields;
        a5[0] = 5;
        a5[1] = std::string("Охотник");
        a5[2] = std::string("hunter.png");
        a5[3] = std::string("Desc");
        a5[6] = std::string("Reward");
        // Achievement 99 and task 100 have no records on purpose. The expected description skips
        // them and lists T4, T7 and Sub, with the tasks in the order of their ids and not in the
        // order given here.
        a5[9] = idSet({9, 99});
        a5[10] = idSet({7, 4, 100});
        a5[12] = 3;
        achievements[9].m_fields[1] = std::string("Sub");
        achievements[9].m_fields[8] = 1;
        auto& a6 = achievements[6].m_fields;
        a6[1] = std::string("Chain");
        a6[3] = std::string("Only");
        a6[10] = idSet({7});
        // Achievement 6 lists task 7 as well, but with this field set its expected description is
        // just "Only", without the task's title.
        a6[11] = true;
        world->setAchievements(std::move(achievements));
        AmfLongMap<Task> tasks;
        tasks[7].m_fields[1] = std::string("T7");
        tasks[7].m_fields[4] = 3;
        tasks[4].m_fields[1] = std::string("T4");
        tasks[4].m_fields[4] = 3;
        world->setTasks(std::move(tasks));
        AmfLongMap<ItemTpl> tpls;
        tpls[12].m_fields[0] = 12;
        tpls[12].m_fields[1] = std::string("Короткий меч");
        tpls[12].m_fields[25] = 3;
        world->setItemTpls(std::move(tpls));
        AmfLongMap<Template::Collection> collections;
        // A collection borrows its look from an item template: field 5 points to template 12,
        // which supplies the green of quality 3 and the template id in the link.
        collections[3].m_fields[5] = 12;
        world->setCollections(std::move(collections));
        AmfLongMap<Level> levels;
        levels[1].m_fields[2] = 12;
        // The norms for the counters: level 12 has 1000 in field 9, level 13 has 333 there and 10
        // in field 10. The counter rows are multiples of these.
        levels[1].m_fields[9] = 1000.0;
        levels[2].m_fields[2] = 13;
        levels[2].m_fields[9] = 333.0;
        levels[2].m_fields[10] = 10.0;
        world->setLevels(std::move(levels));
        AmfLongMap<BotTpl> bots;
        bots[17].m_fields[0] = 17;
        bots[17].m_fields[1] = std::string("Волк");
        bots[17].m_fields[4] = 7;
        bots[42].m_fields[0] = 42;
        // Field 4 is the number shown in brackets, as in "[7]". Bot 42 has no name, so without a
        // caption {botinfo 42} is left with the bracket alone.
        bots[42].m_fields[4] = 7;
        world->setBotTpls(std::move(bots));
        AmfMap<Url> urls;
        // The bot's id takes the place of %s in the link.
        urls["botInfo"].m_fields[3] = std::string("https://quillmoor.example/bots/%s");
        world->setUrls(std::move(urls));
        AmfLongMap<ClanEmblem> emblems;
        emblems[15].m_fields[3] = std::string("emblem15.png");
        world->setClanEmblems(std::move(emblems));
        AmfMap<ChatPicture> pictures;
        pictures["alert"].m_fields[1] = std::string("alert.png");
        pictures["alert"].m_fields[2] = 32;
        pictures["alert"].m_fields[3] = 32;
        world->setChatPictures(std::move(pictures));
        AmfLongMap<Reputation> reputations;
        reputations[3].m_fields[1] = std::string("Гильдия");
        reputations[3].m_fields[5] = std::string("rep3.png");
        world->setReputations(std::move(reputations));
        // Rank 7 belongs to reputation 3 and has quality 3, so text shown for this rank is green
        // while the reputation alone keeps its standard colour.
        world->setReputationRanks(ReputationRanks::readFromAmf(qm::test::object(
            {{"7",
              qm::test::object({{"id", 7}, {"title", "Мастер"}, {"quality", 3}, {"reputationId", 3}})}})));
        AmfLongMap<Rank> ranks;
        // The two rank tables hold different ids, 5 here and 6 in the second one, so {rank 6} and
        // {rank2 5} would show a name if an element looked in the wrong table.
        ranks[5].m_fields[3] = std::string("Капитан");
        world->setRanks(std::move(ranks));
        AmfLongMap<Rank2> ranks2;
        ranks2[6].m_fields[3] = std::string("Адмирал");
        world->setRanks2(std::move(ranks2));
        AmfLongMap<QueueTpl> queues;
        queues[3].m_fields[8] = std::string("queue3.png");
        queues[12].m_fields[1] = std::string("Арена");
        world->setQueueTpls(std::move(queues));
    }
    // Item templates and levels aren't reset here because the base TearDown clears them, whichever
    // fixture set them.
    void TearDown() override {
        World* world = World::getInstance();
        world->setAchievements({});
        world->setTasks({});
        world->setCollections({});
        world->setBotTpls({});
        world->setUrls({});
        world->setClanEmblems({});
        world->setChatPictures({});
        world->setReputations({});
        world->setReputationRanks(ReputationRanks());
        world->setRanks({});
        world->setRanks2({});
        world->setQueueTpls({});
        RichTextElementTest::TearDown();
    }
    // Builds the tail that describe() puts after a word: the bold font and the named colour.
    // Appending it to the word gives the expected text.
    static std::string in(const char* colorName) {
        return " normal_bold.fnt " + hex(Gui::getNamedColor(colorName));
    }
};

}  // namespace

// For {aucitem} a second argument of exactly "auc" makes the link an auction link, and a caption
// may follow as the third. Any other second argument is itself the caption, so "auction" appears
// as a word and the link stays "iteminfo".
TEST_F(TemplateElementTest, AchievementsAndItemTemplates) {
    const std::string title = in("title");
    const std::string green = " normal_bold.fnt 1EFF00";
    const std::string auc = R"( => {altdata: {itemTplId: 12, type: "cell"}, itemTplId: 12, tag: "auction"})";
    const std::string info =
        R"( => {altdata: {itemTplId: 12, type: "cell"}, itemTplId: 12, tag: "iteminfo"})";
    const std::string coll =
        R"( => {altdata: {itemTplId: 12, type: "cell"}, collectionId: 3, tag: "collection"})";
    // The achievement's description contains line breaks, which a raw literal can't write as \n,
    // so its text is pieced together from raw and ordinary literals. An unknown achievement or
    // collection shows its markup, an unknown {aucitem} shows nothing, and {badge} needs a second
    // argument that isn't empty.
    expectRows({
        {"{achiev 5}", "Охотник" + title +
                           R"( => {achievId: 5, altdata: {customData: {description: "Desc)"
                           "\n<b>T4</b>\n<b>T7</b>"
                           "\n<b>Sub</b>"
                           R"(", icon: "hunter.png", id: 5, reward: "Reward", stars: 3, )"
                           R"(title: "Охотник"}, type: "simpleCell"}, tag: "achievement"})"},
        {"{achiev 6}",
         "Chain" + title +
             R"( => {achievId: 6, altdata: {customData: {description: "Only", icon: "", id: 6, )"
             R"(reward: "", stars: 0, title: "Chain"}, type: "simpleCell"}, tag: "achievement"})"},
        {"{achiev 77}",
         "{ normal.fnt FFFFFF | achiev normal.fnt FFFFFF | 77 normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{aucitem 12, auc}", "Короткий" + green + " | меч" + green + auc + auc},
        {"{aucitem 12, auction}", "auction" + green + info},
        {"{aucitem 12, auc, Short sword}", "Short" + green + " | sword" + green + auc + auc},
        {"{aucitem 999999}", ""},
        {"{collection 3, Forest set}", "Forest" + green + " | set" + green + coll + coll},
        {"{collection 999}",
         "{ normal.fnt FFFFFF | collection normal.fnt FFFFFF | 999 normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{badge 3}",
         "{ normal.fnt FFFFFF | badge normal.fnt FFFFFF | 3 normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{badge 3,}",
         "{ normal.fnt FFFFFF | badge normal.fnt FFFFFF | 3, normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{badge 3, -1}", "#"},
    });
}

TEST_F(TemplateElementTest, ItemIconIsAnInfoCellWithoutActions) {
    // 12.7 is cut to 12, and the unknown template 99 adds nothing, so a single cell is expected
    // from two elements.
    auto view = show("{itemicon 12.7}{itemicon 99}");
    const auto words = richTextWords(*richTextLines(*view).at(0));
    ASSERT_EQ(words.size(), 1u);
    auto cell = std::dynamic_pointer_cast<GUIItemCell>(words[0]);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getItemId(), 12);
    // No actions are allowed on the icon, which is what sets it apart from the {itempic} cell of
    // the same template.
    EXPECT_EQ(cell->getActionMask(), 0);
    EXPECT_TRUE(view->getLinks().empty());
    // The itempic cell keeps every action.
    const auto picWords = richTextWords(*richTextLines(*show("{itempic 12}")).at(0));
    ASSERT_EQ(picWords.size(), 1u);
    auto pic = std::dynamic_pointer_cast<GUIItemCell>(picWords[0]);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getActionMask(), GUICell::kDefaultActionMask);
}

// The norm elements multiply their argument by the level's norm and cut toward zero: at level 13,
// 2.5 * 333 = 832.5 shows 832, and -0.5 * 333 = -166.5 shows -166, not -167. {honornorm 1.5} is
// 1.5 * 10 = 15, and {honor2norm} gives 0 as no such norm is recorded. The plain counters show
// their number, or 0 when it is missing.
TEST_F(TemplateElementTest, CountersScaleTheLevelNormAndTruncate) {
    struct Case {
        int level;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {12, "{expnorm 2.5}", "2500"}, {13, "{expnorm 2.5}", "832"}, {13, "{expnorm -0.5}", "-166"},
        {13, "{honor}", "0"},          {13, "{honor 15abc}", "15"},  {13, "{honor2norm 1}", "0"},
        {13, "{honornorm 1.5}", "15"}, {13, "{exp 7}", "7"},         {13, "{honor2 -3}", "-3"},
    };
    for (const Case& c : cases) {
        // The level is read while the element is built, so it has to be set before show(). The
        // base TearDown puts it back to 0.
        World::getInstance()->getUserVO()->getData().m_level = c.level;
        auto view = show(c.text);
        const auto words = richTextWords(*richTextLines(*view).at(0));
        ASSERT_EQ(words.size(), 1u) << c.text;
        std::shared_ptr<GUILabel> label;
        // The two counter types share no label accessor in this test, so each is tried in turn. If
        // neither matches, the label stays null and the check below reports it.
        if (auto exp = std::dynamic_pointer_cast<GUIExp>(words[0])) label = exp->getLabel();
        if (auto honor = std::dynamic_pointer_cast<GUIHonor>(words[0])) label = honor->getLabel();
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->getStoredText(), c.shown) << c.text;
    }
    // Level 40 has no record and so no norm to multiply. The element is then refused and its
    // markup shown as words.
    World::getInstance()->getUserVO()->getData().m_level = 40;
    EXPECT_EQ(describe(*show("{expnorm 2}")),
              "{ normal.fnt FFFFFF | expnorm normal.fnt FFFFFF | 2 normal.fnt FFFFFF | } normal.fnt FFFFFF");
    EXPECT_EQ(sent, 0);
}

TEST_F(TemplateElementTest, NumbersBeyondTheirRangeAreRefusedOrBoundedAndTheTextDraws) {
    // An id that does not fit an int (or, for the pictures, is not finite) refuses its element,
    // whose markup then shows as words; a factor beyond any norm gives a bounded amount.
    const auto refused = [](const char* name, const char* arg) {
        return std::string("{ normal.fnt FFFFFF | ") + name + " normal.fnt FFFFFF | " + arg +
               " normal.fnt FFFFFF | } normal.fnt FFFFFF";
    };
    // The limit for an id is 2147483647, the largest 32-bit int. One more is refused, while
    // 2147483647.5 is first cut and then fits, so it fails later as an unknown template, which
    // shows nothing for {itemicon} and "item not found" for {item}.
    expectRows({
        {"{itempic 1e300}", refused("itempic", "1e300")},
        {"{itempic -1e300}",
         "{ normal.fnt FFFFFF | itempic normal.fnt FFFFFF | - normal.fnt FFFFFF | 1e300 normal.fnt FFFFFF | } "
         "normal.fnt FFFFFF"},
        {"{itempic inf}", refused("itempic", "inf")},
        {"{itempic nan}", refused("itempic", "nan")},
        {"{itemicon 1e300}", refused("itemicon", "1e300")},
        {"{itemicon 2147483648}", refused("itemicon", "2147483648")},
        {"{itemicon 2147483647.5}", ""},  // fits, truncated; no such template
        {"{item 2147483648}", refused("item", "2147483648")},
        {"{item 2147483647}", "item normal.fnt FFFFFF | not normal.fnt FFFFFF | found normal.fnt FFFFFF"},
        {"{achiev 99999999999}", refused("achiev", "99999999999")},
    });
    struct Case {
        const char* text;
        const char* shown;
    };
    // With the norm of 1000 these products lie far outside an int, and C++ leaves such a
    // conversion undefined. The amounts are therefore held at the int limits, and nan becomes 0.
    const Case cases[] = {
        {"{expnorm 1e300}", "2147483647"},
        {"{expnorm -inf}", "-2147483648"},
        {"{expnorm nan}", "0"},
    };
    World::getInstance()->getUserVO()->getData().m_level = 12;
    for (const Case& c : cases) {
        auto view = show(c.text);
        const auto words = richTextWords(*richTextLines(*view).at(0));
        ASSERT_EQ(words.size(), 1u) << c.text;
        auto exp = std::dynamic_pointer_cast<GUIExp>(words[0]);
        ASSERT_NE(exp, nullptr) << c.text;
        EXPECT_EQ(exp->getLabel()->getStoredText(), c.shown) << c.text;
    }
    auto view = show("{itempic 17}{itempic 1e300} {itemicon 17.5}{itemicon 1e300} {expnorm 1e300}");
    ASSERT_GT(view->getWidth(), 0);
    // Drawing the mixed line checks that refused and bounded elements can also be rendered, beyond
    // having the right text.
    render(*view, view->getWidth(), view->getHeight());
    EXPECT_EQ(sent, 0);
}

// The elements ask for different argument counts. {fight} needs a plain caption, and with an empty
// id it shows the caption without a link. {event} needs two or three arguments; one or four show
// nothing. {botinfo} needs a known bot, so a caption doesn't help id 41.
TEST_F(TemplateElementTest, PagesLinkEveryWordOfTheirCaption) {
    const std::string black = " normal_bold.fnt 000000";
    // A caption that is just a number, as in "{event stat=1, 5}", is replaced by this text, and
    // each of its three words is linked.
    const std::string notFound = "Сражение" + black + " | не" + black + " | найдено" + black;
    const std::string event = R"( => {tag: "event", url: "stat=1"})";
    const std::string bot = R"( => {tag: "link", url: "https://quillmoor.example/bots/42"})";
    expectRows({
        {"{fight , Бой}", "Бой" + in("standart")},
        {"{fight 7,Бой}", "Бой" + in("standart") + R"( => {fightId: "7", tag: "fight"})"},
        {"{fight 123}", ""},
        {"{fight 12,<b>Бой</b>}", ""},
        {"{event stat=1, 5}", notFound + event + event + event},
        {"{event stat=1, Война кланов, clanwar}", "Война" + black + " | кланов" + black + event + event},
        {"{event stat=1, 5, war}", notFound + event + event + event},
        {"{event a, 5, CLANWAR, x}", ""},
        {"{event a}", ""},
        {"{botinfo 42, Волк}", "Волк" + in("red") + " | [7]" + in("red") + bot + bot},
        {"{botinfo 41, Волк}", ""},
        {"{bank}", R"(BANK normal_bold.fnt FF0000 => {tag: "bank"})"},
        {"{info 2,3}",
         "# | Инфо normal_bold.fnt 163384" + repeat(R"( => {chapterId: 3, partId: 2, tag: "helpInfo"})", 2)},
    });
    // Without the "botInfo" address the link falls back to the library page, with no bot id in it.
    World::getInstance()->setUrls({});
    EXPECT_EQ(describe(*show("{botinfo 42}")),
              "[7]" + in("red") + R"( => {tag: "link", url: "/library/monsters/"})");
}

TEST_F(TemplateElementTest, NamesAndLabels) {
    // Puts the clan's name in the given colour; the tail adds what follows the name. An emblem is
    // written in front by the caller.
    auto clan = [](const char* color, const std::string& tail) { return "Стражи" + in(color) + tail; };
    // {clan} needs a second argument. Its third is compared as written: "1" gives "sadar", but "
    // 1" with a space gives "valor", unlike in {user}. Level 0 draws no level picture, and emblem
    // 16, which has no record, is left out. {clear} accepts exactly "cd"; "CD" and "c d" show
    // nothing.
    expectRows({
        {"{bot 17}", "Волк" + in("standart") + " | [7]" + in("standart")},
        {"{bot 999}", ""},
        {"{invis}", "Mirage" + in("standart")},
        {"{clan}", ""},
        {"{clan Стражи}", ""},
        {"{clan Стражи, 3}", clan("standart", " | #")},
        {"{clan Стражи,3,1}", clan("sadar", " | #")},
        {"{clan Стражи, 3, 1}", clan("valor", " | #")},
        {"{clan Стражи,0,2,15}", "# | " + clan("valor", "")},
        {"{clan Стражи,0,2,16}", clan("valor", "")},
        {"{clear cd}", "clear normal.fnt FFFFFF | custom normal.fnt FFFFFF | data normal.fnt FFFFFF"},
        {"{clear CD}", ""},
        {"{clear c d}", ""},
    });
    auto view = show("{clan Стражи,3,1,15}");
    const auto words = richTextWords(*richTextLines(*view).at(0));
    ASSERT_EQ(words.size(), 3u);
    auto emblem = std::dynamic_pointer_cast<GUILazySprite>(words[0]);
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->getPath(), "emblem15.png");
    auto level = std::dynamic_pointer_cast<LevelIndicator>(words[2]);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevel(), 3);
    EXPECT_EQ(LevelIndicator::picturePath(3), "static/data/gui/clans/clanLevel3.png");
    // Having three widgets doesn't prove their order on screen, so the positions are compared too:
    // emblem, name, level from left to right.
    EXPECT_LT(emblem->getPosition().x, words[1]->getPosition().x);
    EXPECT_LT(words[1]->getPosition().x, level->getPosition().x);
}

TEST_F(TemplateElementTest, PicturesAndTemplateIcons) {
    // A text or an address after the picture's name makes it a link, and the missing one of the
    // two stays as an empty string. Extra spaces before the name are ignored, but a space before
    // the text is kept. A name or rank without a picture shows its markup.
    expectRows({
        {"{img alert}", "#"},
        {"{img  alert}", "#"},
        {"{img alert,Внимание}", R"(# => {altdata: {text: "Внимание", type: "text"}, tag: "link", url: ""})"},
        {"{img alert, Внимание}",
         R"(# => {altdata: {text: " Внимание", type: "text"}, tag: "link", url: ""})"},
        {"{img alert,,/news/1}", R"(# => {altdata: {text: "", type: "text"}, tag: "link", url: "/news/1"})"},
        {"{img nosuch}",
         "{ normal.fnt FFFFFF | img normal.fnt FFFFFF | nosuch normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{helpimg nosuch}",
         "{ normal.fnt FFFFFF | helpimg normal.fnt FFFFFF | nosuch normal.fnt FFFFFF | } normal.fnt FFFFFF"},
        {"{rankicon 0}",
         "{ normal.fnt FFFFFF | rankicon normal.fnt FFFFFF | 0 normal.fnt FFFFFF | } normal.fnt FFFFFF"},
    });
    auto view = show("{queueicon 3}{repicon 3}{rankicon 5}");
    const auto words = richTextWords(*richTextLines(*view).at(0));
    // Two icons come first, followed by the four words "{", "rankicon", "5" and "}", which makes
    // six. The loop below looks at the two icons.
    ASSERT_EQ(words.size(), 6u);  // the rank has no big icon: its text in braces
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        auto icon = std::dynamic_pointer_cast<GUILazySprite>(words[i]);
        ASSERT_NE(icon, nullptr);
        paths.push_back(icon->getPath());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"queue3.png", "rep3.png"}));
}

// A rank id has to be the whole argument: "5x" and "5 0" show nothing instead of being read as 5.
// {rep} is just as strict about its second number, where a space before the 7 leaves nothing.
TEST_F(TemplateElementTest, RanksReputationsTemplatesAndShips) {
    const std::string black = " normal_bold.fnt 000000";
    const std::string green = " normal_bold.fnt 1EFF00";
    // With a rank the reputation's name also takes the rank's colour, and the brackets are words
    // of their own. {obj} with an unknown table shows an error text that is still linked, one link
    // per word. {ship} needs a second argument before it shows the name.
    expectRows({
        {"{rank 5}", "Капитан" + black},
        {"{rank 5x}", ""},
        {"{rank}", ""},
        {"{rank 5 0}", ""},
        {"{rank2 6}", "Адмирал" + black},
        {"{rank2 5}", ""},
        {"{rank 6}", ""},
        {"{rep 3}", "Гильдия" + in("standart")},
        {"{rep 3,7}", "Гильдия" + green + " | (" + green + " | Мастер" + green + " | )" + green},
        {"{rep 3, 7}", ""},
        {"{reprank 7}", "Мастер" + green},
        {"{reprank 8}", ""},
        {"{obj queueTpls,12}", "Арена" + black + R"( => {elementId: 12, tag: "obj", tplId: "queueTpls"})"},
        {"{obj nosuch,1}", "InvalidTemplate:" + black + " | nosuch" + black +
                               repeat(R"( => {elementId: 1, tag: "obj", tplId: "nosuch"})", 2)},
        {"{ship Gull}", ""},
        {"{ship Gull,1}", "Gull" + in("standart")},
    });
}

TEST_F(TemplateElementTest, ClanDrawsEmblemNameAndLevelPictureOnOneLine) {
    AmfLongMap<ClanEmblem> emblems;
    // The file names from SetUp are replaced by a picture from the base fixture, so that the
    // emblem and the level have something to draw.
    emblems[15].m_fields[3] = std::string(RichTextTest::kSmilePicture);
    World::getInstance()->setClanEmblems(std::move(emblems));
    AmfLongMap<ClanLevel> clanLevels;
    clanLevels[3].m_fields[1] = 3;
    clanLevels[3].m_fields[4] = std::string(RichTextTest::kSmilePicture);
    World::getInstance()->setClanLevels(std::move(clanLevels));
    auto view = show("{clan Стражи,3,1,15}");
    ASSERT_EQ(richTextLines(*view).size(), 1u);
    render(*view, view->getWidth(), view->getHeight());  // the first draw loads the pictures
    render(*view, view->getWidth(), view->getHeight());
    const cocos2d::ccColor3B sadar = Gui::getNamedColor("sadar");
    auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
    // The limits start crossed, the left one at the full width and the right one at -1. If no
    // pixel of the name is found they stay crossed and the ASSERT below fails.
    int nameLeft = view->getWidth(), nameRight = -1;
    for (int y = 0; y < view->getHeight(); ++y) {
        for (int x = 0; x < view->getWidth(); ++x) {
            const auto p = at(x, y);
            // The name's colour marks where the name lies; a tolerance of 8 per channel allows for
            // small differences in drawing.
            if (!near(p[0], sadar.r) || !near(p[1], sadar.g) || !near(p[2], sadar.b)) continue;
            nameLeft = std::min(nameLeft, x);
            nameRight = std::max(nameRight, x);
        }
    }
    ASSERT_LT(nameLeft, nameRight);
    int before = 0, after = 0;
    for (int y = 0; y < view->getHeight(); ++y) {
        for (int x = 0; x < view->getWidth(); ++x) {
            const auto p = at(x, y);
            // Pixels near 127 in each channel are taken as background and skipped, so what is
            // counted is something drawn.
            if (near(p[0], 127) && near(p[1], 127) && near(p[2], 127)) continue;
            // Two columns on either side of the name are left out, so that softened letter edges
            // aren't counted as the emblem or the level picture.
            if (x < nameLeft - 2) ++before;
            if (x > nameRight + 2) ++after;
        }
    }
    EXPECT_GT(before, 10);
    EXPECT_GT(after, 10);
    // Neither TearDown resets the clan levels, so the test that sets them clears them itself. The
    // emblems are left to the fixture.
    World::getInstance()->setClanLevels({});
}
