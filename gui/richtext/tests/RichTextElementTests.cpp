/*
 * Shows markup elements in a rich-text view and checks the words, fonts, colours, widgets and
 * links that come out. The fixture fills the shared World with a few records, names the player,
 * and installs a translation hook and a counting send sink, then undoes this in TearDown. Table
 * tests hand rows to expectRows, which flattens each view to one string through describe and then
 * checks that showing alone posted no click and sent no command. Other tests inspect widgets
 * directly, post a click through to the event bus, or draw the view and count pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
#include "gui/GUITimer.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/tests/RichTextTestContext.h"
#include "gui/tests/GuiTestSupport.h"
#include "user/UserVO.h"

using qm::test::describeParams;
using qm::test::RecordingRichTextView;
using qm::test::richTextLines;
using qm::test::RichTextTest;
using qm::test::richTextWords;

namespace {

// Eight bytes suffice: each colour part is one byte and prints as two digits, so six digits and
// the terminator fit. The colour (164, 0, 1) gives A40001.
std::string hex(const cocos2d::ccColor3B& c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// An element of several words has one equal link per word, so expected strings repeat the link
// text; a count of zero gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string fontName(const std::string& path) {
    // Without a slash rfind returns npos, and adding 1 wraps it to 0, so a bare file name comes
    // back whole.
    return path.substr(path.rfind('/') + 1);
}

/// Words as "text font RRGGBB" joined by " | " (other widgets as "#"), then " => " and every link.
std::string describe(const GUIRichTextView& view) {
    std::string out;
    for (const auto& line : richTextLines(view)) {
        for (const auto& widget : richTextWords(*line)) {
            // The separator is the same within a line and between lines, so these strings don't
            // show where a line breaks.
            if (!out.empty()) out += " | ";
            auto label = std::dynamic_pointer_cast<GUILabel>(widget);
            out += label ? label->getStoredText() + " " + fontName(label->getFontPath()) + " " +
                               hex(label->getColor())
                         : std::string("#");
        }
    }
    for (const RichTextLink& link : view.getLinks()) out += " => " + describeParams(link.m_params);
    return out;
}

/// The words' owner: an item template 17 "Клинок" of quality 3, the "kind" group, level 12
/// with its page, a player named Cid at level 12, a translation hook, and a recording sink on
/// the command sender.
class RichTextElementTest : public RichTextTest {
protected:
    void SetUp() override {
        RichTextTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<ItemTpl> tpls;
        tpls[17].m_fields[0] = 17;
        tpls[17].m_fields[1] = std::string("Клинок");
        tpls[17].m_fields[25] = 3;
        world->setItemTpls(std::move(tpls));
        AmfLongMap<Quality> qualities;
        qualities[3].setId(3);
        qualities[3].setColor(HtmlColor(0x1EFF00));
        world->setQualities(std::move(qualities));
        AmfMap<AmfMap<int>> enums;
        enums["kind"]["sadar"] = 1;
        world->setEnum(std::move(enums));
        AmfLongMap<Level> levels;
        // The record sits under key 1 but holds level 12 in field 2. That {level 12} still finds
        // the page shows the lookup doesn't take the level as the key.
        levels[1].m_fields[2] = 12;
        levels[1].m_fields[6] = std::string("/levels/12");
        world->setLevels(std::move(levels));
        world->getUserVO()->getData().name = "Cid";
        world->getUserVO()->getData().m_level = 12;
        // The level text is translated with its %d still in place, so the hook must match the
        // pattern and not the finished text. Texts it doesn't know pass through unchanged, which
        // is why other expected words stay Russian.
        Utils::setLocalizeFunction([](const std::string& text) {
            if (text == "Морок") return std::string("Mirage");
            if (text == "%d уровень") return std::string("level %d");
            return text;
        });
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        CommandSender::setSendSink([this](const core::Amf&, bool) {
            ++sent;
            return 0;
        });
    }
    // World and the hooks outlive a single test, so whatever SetUp put there is emptied here;
    // otherwise later tests in the same process would see the records, the nick and the
    // translations.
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
    void expectRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) EXPECT_EQ(describe(*show(row.markup)), row.expected) << row.markup;
        // Posted events wait in the model until a flush. Without this call the count below would
        // be zero even if showing had posted a click.
        Model::getInstance()->flush();
        EXPECT_EQ(bus.count(BusEvent::kRichTextLinkClicked), 0u) << "showing posts nothing";
        EXPECT_EQ(sent, 0) << "showing sends nothing";
    }

    qm::test::BusRecorder bus{BusEvent::kRichTextLinkClicked};
    int sent = 0;
};

// describeParams sorts the keys, so altdata comes first whatever order the view stored them in.
// Numbers appear bare and strings quoted, so a change of value type also fails the comparison.
const std::string kItemLink = R"({altdata: {itemTplId: 17, type: "cell"}, itemTplId: 17, tag: "iteminfo"})";

TEST_F(RichTextElementTest, ItemElementsShowTheTemplateInItsQualityColour) {
    // A plain label replaces the template's name, while an empty label or one with a tag falls
    // back to it. An unknown id prints "item not found", except for itempic, which shows nothing.
    // A bare {item} stays as literal text, with each brace a word of its own, but bare {useritem}
    // and {itempic} vanish. The useritem id is trimmed, and a missing one is reported as an empty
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
    // The fixture holds a quality record for 3 only, so 42 finds none and the font tag's 112233
    // carries through; the bold font is applied all the same.
    tpls[5].m_fields[25] = 42;
    World::getInstance()->setItemTpls(std::move(tpls));
    EXPECT_EQ(describe(*show("<font color=#112233>{item 5}")),
              "Old normal_bold.fnt 112233 => {altdata: {itemTplId: 5, type: \"cell\"}, itemTplId: 5, tag: "
              "\"iteminfo\"}");
}

TEST_F(RichTextElementTest, ItemPicturePlacesACellOfTheTemplateWithoutLink) {
    // The id is read as a whole number, so 17.9 gives template 17. The plain words on both sides
    // put the cell at index 1.
    auto view = show("a {itempic 17.9} b");
    const auto words = richTextWords(*richTextLines(*view).at(0));
    ASSERT_EQ(words.size(), 3u);
    auto cell = std::dynamic_pointer_cast<GUIItemCell>(words[1]);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getItemId(), 17);
    EXPECT_TRUE(view->getLinks().empty());
}

TEST_F(RichTextElementTest, UserElementsColourTheNickByKindAndSkipTheOwnNick) {
    const std::string red = " normal_bold.fnt A40001";
    const std::string blue = " normal_bold.fnt 385D83";
    // The third parameter is a kind number or a colour: 1 gives red, 2 blue, #00ff00 is taken as
    // it stands, and 12 or nothing gives black. The player's own nick, Cid, has no link under user
    // and privateuser but keeps it under usermenu. When the body starts with a tag it isn't split
    // at commas, so the whole of it becomes the nick and ",0,1" shows as a second word.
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
    // The colour is looked up by name instead of written out, so the rows follow a change to the
    // named colour.
    const std::string link = " normal_bold.fnt " + hex(Gui::getNamedColor("link"));
    // A bare {party} uses the translated name Mirage and has no link, while a given nick links all
    // five words. Nick sets drop empty and repeated names, so "Ann,,Bob,Ann" leaves Ann and Bob;
    // an empty set still places its widget and link.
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
    // The call reports success yet leaves the list null, so a caller can't reach the arrow through
    // it and has to look in the line, as done above.
    EXPECT_TRUE(view->addUsersElement(view->getContent(), widgets, {"Bob"}));
    EXPECT_EQ(widgets, nullptr);
}

TEST_F(RichTextElementTest, LinksModulesAndSystemTexts) {
    // A link's address keeps its leading blank and is empty when left out. A module needs the
    // angle brackets, or nothing shows; its moduleId becomes the tag, and the other ids stay
    // strings, empty when absent. Wrapping the text in [( and )] lets it hold commas and tags. A
    // sys body that starts with a tag isn't split, so its colour shows as text.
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

TEST_F(RichTextElementTest, MoneyShowsTheNonZeroCoinParts) {
    struct Case {
        const char* markup;
        const char* gold;
        const char* silver;
        const char* bronze;
    };
    // Gold counts 10000 and silver 100, so 1234567 splits into 123, 45 and 67. Parts that are zero
    // stay hidden, but a total of zero shows a bronze 0. Reading stops at the first non-digit, so
    // 12abc gives 12 and abc gives 0.
    const std::vector<Case> cases = {
        {"{money 1234567}", "123", "45", "67"}, {"{money 10000}", "1", "-", "-"},
        {"{money 0}", "-", "-", "0"},           {"{money 12abc}", "-", "-", "12"},
        {"{money abc}", "-", "-", "0"},         {"{money}", "-", "-", "0"},
    };
    // A hidden field reads as "-", which keeps it apart from a visible one that shows 0.
    auto shown = [](const std::shared_ptr<GUIInputNumber>& field) {
        return field->isVisible() ? field->getText() : std::string("-");
    };
    for (const Case& c : cases) {
        auto view = show(c.markup);
        const auto words = richTextWords(*richTextLines(*view).at(0));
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

TEST_F(RichTextElementTest, RealMoneyAndPeriodsShowTheirTexts) {
    // The amount is in hundredths: 150 shows as 1.5 with the trailing zero dropped, 105 as 1.05,
    // and a negative amount as 0.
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
    // A month counts 30 days and a year 360, so 2592000 and 31104000 seconds give exactly one of
    // each. 90061 is 86400 + 3600 + 60 + 1. Units of zero are left out, except that a period of 0
    // still shows its seconds. The blank after the last unit belongs to the text.
    const std::vector<std::pair<const char*, const char*>> periods = {{"{period 0}", "0с. "},
                                                                      {"{period 59}", "59с. "},
                                                                      {"{period 2592000}", "1мес. "},
                                                                      {"{period 31104000}", "1г. "},
                                                                      {"{period 90061}", "1д. 1ч. 1м. 1с. "}};
    for (const auto& c : periods) {
        // The font tag sets a colour no element chooses itself, so finding 123456 on the label
        // shows that the period takes the current colour.
        auto view = show(std::string("<font color=#123456>") + c.first);
        auto period =
            std::dynamic_pointer_cast<GUITimePeriod>(richTextWords(*richTextLines(*view).at(0)).at(0));
        ASSERT_NE(period, nullptr) << c.first;
        EXPECT_EQ(period->getLabel()->getStoredText(), c.second) << c.first;
        EXPECT_EQ(fontName(period->getLabel()->getFontPath()), "normal_bold.fnt") << c.first;
        EXPECT_EQ(hex(period->getLabel()->getColor()), "123456") << c.first;
        EXPECT_TRUE(view->getLinks().empty());
    }
}

TEST_F(RichTextElementTest, LevelsLinkToTheirPageWhenTheyHaveARecord) {
    const std::string title = " normal_bold.fnt " + hex(Gui::getNamedColor("title"));
    const std::string link = R"( => {tag: "link", url: "/levels/12"})";
    // Only level 12 has a record, so only its two words carry the page link, one each. A missing
    // number reads as 0.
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
    // The text is set before getContent is read, since the elements below are added to that
    // content.
    view->setText("x");
    EXPECT_EQ(view->addElement(view->getContent(), "item 17,Long blade")->size(), 2u);
    EXPECT_EQ(view->addElement(view->getContent(), "period 5")->size(), 1u);
    EXPECT_EQ(view->addElement(view->getContent(), "money 5")->size(), 1u);
    // The arrow is placed in the content but left out of the result, so the list is empty here and
    // not of size 1.
    EXPECT_EQ(view->addElement(view->getContent(), "users Ann")->size(), 0u);
}

class RichTextElementClickTest : public RichTextElementTest {};

TEST_F(RichTextElementClickTest, AClickOnTheSecondWordOfAnItemPostsItsTemplateAndWord) {
    auto view = show("{item 17, Long blade}");
    ASSERT_EQ(view->getLinks().size(), 2u);
    // Index 1 is the link of "blade". The link is copied, so its rectangle doesn't depend on the
    // view's list during the update below.
    const RichTextLink link = view->getLinks()[1];
    // Link rectangles are relative to the content while the event carries world coordinates. The
    // extra 1 moves the point off the corner and into the rectangle.
    const cocos2d::CCPoint world = view->getContent()->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(link.m_x + 1), static_cast<float>(link.m_y + 1)));
    view->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{static_cast<std::int16_t>(world.x),
                                                          static_cast<std::int16_t>(world.y), 0.f});
    // The order matters: the update lets the view handle the queued click, and the flush then
    // delivers the event it posts to the recorder.
    updateAll({view.get()});
    Model::getInstance()->flush();
    const auto posted = bus.of(BusEvent::kRichTextLinkClicked);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(posted[0].at("tag")), "iteminfo");
    EXPECT_EQ(boost::any_cast<int>(posted[0].at("itemTplId")), 17);
    // Both words carry equal template parameters, so the widget under "item" is what tells which
    // word was hit.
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
    // The render has the view's own size, so the loops below visit every pixel of it.
    render(*view, view->getWidth(), view->getHeight());
    int sadar = 0;
    for (int y = 0; y < view->getHeight(); ++y) {
        for (int x = 0; x < view->getWidth(); ++x) {
            const auto p = at(x, y);
            // The nick's colour A40001 is (164, 0, 1), and each channel may differ by 3. Glyph
            // edges blended with the background fall outside that and aren't counted.
            if (std::abs(p[0] - 164) <= 3 && p[1] <= 3 && p[2] <= 4) ++sadar;
        }
    }
    // A loose lower bound, so the test doesn't depend on the exact shape of the glyphs.
    EXPECT_GT(sadar, 10);
}

}  // namespace
