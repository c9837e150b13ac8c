// The chat panel: its height (saved, dragged, in a fight), recipient prefixes, sending with its
// checks and the flood rule, the built-in and group tabs, the fight tab, the lines and the boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Base64.h"
#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatTimeLabel.h"
#include "modules/chat/GUIChatUserBox.h"
#include "modules/chat/tests/SocialFixture.h"
#include "protocol/events/WorldEvents.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

/// Longer than the flood rule's window.
constexpr float kFloodWait = 6.f;

// The generated world's channels: name, channel, bit, check, hidden in settings.
struct ChannelRow {
    // Key of the channel in the "chatChannel" enum; "trade" is also matched by this name to switch
    // on field 8.
    const char* name;
    int channel;
    // Tab masks are sums of these bits: 2 | 1 is a tab with area and user.
    int bit;
    // Goes to field 7 of the record; empty for the channels that have no check.
    const char* check;
    bool hidden;
};
// In each row the bit is 1 shifted left by channel - 1, so clan (5) has 16 and fightTeam (8) has
// 128. The tests write masks and channels as plain numbers, so a changed row changes what those
// numbers mean.
constexpr ChannelRow kChannels[] = {{"user", 1, 1, "", true},           {"area", 2, 2, "", false},
                                    {"trade", 3, 4, "checkTrade", false}, {"partySearch", 4, 8, "checkPartySearch", false},
                                    {"clan", 5, 16, "checkClan", false},  {"party", 6, 32, "checkParty", false},
                                    {"raid", 7, 64, "checkRaid", false},  {"fightTeam", 8, 128, "", true},
                                    {"mentors", 9, 256, "checkMentor", false}};

// Shared ground of the panel tests: a world with nine channels, six message types and two
// languages, a new panel for each test, and helpers that turn tabs and recipient boxes into
// strings that are easy to compare.
class ChatPanelTest : public SocialTest {
protected:
    // World data goes in first, then the panel is built and handed to the gui, then the settings
    // and the command log are emptied. Tests add their own tabs and settings on top of that.
    void SetUp() override {
        SocialTest::SetUp();
        AmfLongMap<ChatChannel> channels;
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["kind"]["sadar"] = 1;
        // Languages are numbered 1 and 4; 2 is left without a name, and the language tests use it
        // as the unnamed case.
        enums["langs"]["en"] = 1;
        enums["langs"]["ru"] = 4;
        // One pass fills both views of a channel, the record looked up by number and the enum
        // looked up by name, so the two cannot disagree.
        for (const ChannelRow& row : kChannels) {
            PropertyBag& record = channels[row.channel].m_fields;
            record.setInt(1, row.channel);
            record.setInt(2, row.bit);
            record.setInt(4, row.channel);
            record[6] = row.hidden;
            record[7] = std::string(row.check);
            // Field 8 is true for trade alone; it marks the channel as depending on the language,
            // which the flag test needs.
            record[8] = std::string(row.name) == "trade";
            enums["chatChannel"][row.name] = row.channel;
        }
        // Both maps are moved away here and in the next line, so nothing may be added to them
        // afterwards.
        World::getInstance()->setEnum(std::move(enums));
        store(&World::setChatChannels, std::move(channels));
        AmfMap<MsgType> types;
        for (const char* code : {"system", "private", "log", "fight", "break", "important"})
            types[code].m_fields[0] = std::string(code);
        store(&World::setMsgTypes, std::move(types));
        // A panel made with the channels, as the world state makes it.
        panel = std::make_shared<GUIChatPanel>(gui->getWidth(), 0);
        panel->init();
        gui->setChatPanel(panel);
        // An empty array, so that a test can set single keys such as "lockChat" directly; the chat
        // settings below start with no saved tabs.
        data().m_globalSettings = core::Amf(core::AmfKind::Array);
        data().m_chatSettings = core::Amf();
        // Commands sent while the panel was being made are dropped, so the tests count from zero.
        sent.clear();
    }
    // The fixture lets go of its panel before the base class takes its own things down.
    void TearDown() override {
        panel.reset();
        SocialTest::TearDown();
    }

    // Adds a tab whose title equals its id, then makes it current in two steps: selectTab marks it
    // in the strip, showTab puts it into the panel. The send channel follows from the mask, as
    // with 2 | 1, which sends on 2.
    std::shared_ptr<GUIChatChannelTab> selectTab(const std::string& id, int mask, bool temporary = false) {
        ChatTabData data(id, id, mask, {}, {}, temporary, false);
        auto tab = panel->getChannelTabPanel().addChatTab(data, false);
        panel->getChannelTabPanel().selectTab(tab);
        panel->showTab(tab);
        return tab;
    }
    // Ids in strip order, with "+" for the plus tab, so one comparison checks the order, the
    // members and whether the plus tab is there.
    std::vector<std::string> tabIds() const {
        std::vector<std::string> ids;
        // The plus tab is told by its tag, and its data is not read.
        for (const auto& tab : panel->getChannelTabPanel().getTabs())
            ids.push_back(tab->getTag() == GUIChatPanel::kPlusTabTag ? "+" : tab->getData().getId());
        return ids;
    }
    // Boxes in input order, written as the player would type them: "#Bob" for kind 1, a private
    // recipient, and "@Bob" for the other kind, a mention.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& widget : panel->getInput()->getRecipients())
            if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget))
                out.push_back((box->getKind() == 1 ? "#" : "@") + box->getNick());
        return out;
    }
    void type(const std::string& text) { panel->getInput()->setText(text); }

    std::shared_ptr<GUIChatPanel> panel;
};

// Follows one height through its life: read as a percent of the screen, announced on the bus,
// changed by drags, and stored as a percent after a pause.
TEST_F(ChatPanelTest, HeightFollowsTheSavedPercentDragsWithinLimitsAndIsSavedOnce) {
    const int screen = gui->getHeight();
    // Twice the strip's height is the margin at both ends: a drag can leave the panel no lower
    // than t and no higher than screen - t.
    const int t = 2 * panel->getTabStrip()->getHeight();
    ASSERT_GT(t, 0);
    data().m_globalSettings["normalChatHeight"] = 50;
    panel->loadSettings();
    EXPECT_EQ(panel->getNormalHeight(), screen / 2);

    // Made before open(), since the recorder has to be listening when the height is announced.
    BusRecorder heights({BusEvent::kBottomHudHeight});
    panel->open();
    EXPECT_EQ(panel->getHeight(), screen / 2);
    // Announced at once, before any flush.
    ASSERT_EQ(heights.count(BusEvent::kBottomHudHeight), 1u);
    EXPECT_EQ(boost::any_cast<int>(heights.of(BusEvent::kBottomHudHeight)[0].at("height")), screen / 2);
    panel->setPanelHeight(300);
    ASSERT_EQ(heights.count(BusEvent::kBottomHudHeight), 2u);

    panel->setDraggableY(true);
    sent.clear();
    struct Drag {
        int bottom;   // where the drag left the panel's bottom edge
        int height;   // the height that follows
    };
    // The height that follows is the old one plus the bottom edge's shift, held between t and
    // screen - t. From 300, a bottom at 40 gives 340, while a shift by a whole screen either way
    // ends at a limit. The 340 case has to stay last, as the saved percent is computed from it.
    const Drag drags[] = {{screen, screen - t}, {-screen, t}, {40, 300 + 40}};
    panel->setPanelHeight(300);
    for (const Drag& d : drags) {
        // Each drag starts from 300 again; otherwise the third case would start from the limit
        // reached by the second.
        panel->setPanelHeight(300);
        // Stands in for the pointer: a drag is just a moved panel, and the next update() turns the
        // shift into height and puts the bottom back to 0.
        panel->setPosition(0, d.bottom, GUIWidget::kAlignDefault);
        panel->update(0.1f);
        EXPECT_EQ(panel->getHeight(), d.height) << d.bottom;
        EXPECT_EQ(panel->getBottom(), 0) << d.bottom;
        EXPECT_EQ(panel->getNormalHeight(), d.height);
    }
    // Saving waits for a pause after the last drag: nothing has gone out after this half second,
    // and one command has gone out once the next 0.6 seconds have passed.
    panel->update(0.5f);
    EXPECT_TRUE(sentCommands("storeCustomData").empty());
    panel->update(0.6f);
    const auto stored = sentCommands("storeCustomData");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].get("key").toString(), "globalSettings");
    // Whole percents, cut and not rounded: on a screen 768 high, 34000 / 768 would be stored as
    // 44.
    EXPECT_EQ(data().m_globalSettings.get("normalChatHeight").toInt(), 340 * 100 / screen);
    // With no new drag, more time sends nothing more.
    panel->update(2.f);
    EXPECT_EQ(sentCommands("storeCustomData").size(), 1u);
}

TEST_F(ChatPanelTest, ClosingAnnouncesZeroOnlyAfterAHeight) {
    BusRecorder heights({BusEvent::kBottomHudHeight});
    // The panel has not been opened yet, so there is no announced height to take back and the bus
    // stays silent.
    panel->close();
    flush();
    EXPECT_EQ(heights.count(BusEvent::kBottomHudHeight), 0u);
    panel->open();
    panel->close();
    flush();
    // One event from open() and one from close(); the second carries 0.
    ASSERT_EQ(heights.count(BusEvent::kBottomHudHeight), 2u);
    EXPECT_EQ(boost::any_cast<int>(heights.of(BusEvent::kBottomHudHeight)[1].at("height")), 0);
}

// Checks the two static helpers of the label without building one: the clock text from a time and
// a zone offset, and the colour from the message's fields.
TEST_F(ChatPanelTest, TimeLabelsShowTheServerZoneAndColourByWriterAndRecipients) {
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 19;
    day.tm_hour = 23;
    day.tm_min = 59;
    day.tm_sec = 30;
    // timegm reads the fields as UTC, so the result does not depend on the zone of the machine
    // that runs the test.
    const double at = static_cast<double>(timegm(&day));
    // 10800 seconds are three hours: 23:59:30 becomes 02:59:30 of the next day, and the seconds
    // are cut, not rounded up to 03:00.
    EXPECT_EQ(GUIChatTimeLabel::timeText(at, 10800), "02:59");
    EXPECT_EQ(GUIChatTimeLabel::timeText(at, 0), "23:59");

    struct Case {
        const char* what;
        int channel;
        const char* system;
        const char* from;
        const char* to;
        int kind;
        cocos2d::ccColor3B colour;
    };
    const cocos2d::ccColor3B red = Gui::getNamedColor("red");
    // The cases show which rule wins. Channel 1 or a system name gives red. Next comes the
    // player's own colour, for a writer "Я" or a recipient text that contains it, such as "xЯy";
    // both cases have kind 1 and still do not get the kind's colour. Only then does the kind
    // decide.
    const Case cases[] = {
        {"private", 1, "", "Bob", "", 0, red},
        {"system", 2, "SYSTEM", "", "", 0, red},
        {"own", 2, "", "Я", "", 1, {0, 56, 0}},
        {"naming the player", 2, "", "Bob", "xЯy", 1, {0, 56, 0}},
        {"kind 1", 2, "", "Bob", "Ann", 1, {126, 59, 48}},
        {"other", 2, "", "Bob", "", 2, {66, 86, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatMessage message;
        message.setChannel(c.channel);
        message.setSystem(c.system);
        message.setFrom(c.from);
        message.setKind(c.kind);
        AmfLongMap<std::string> to;
        // An empty string stands for no recipients at all, not for one recipient with an empty
        // nick.
        if (*c.to) to[1] = c.to;
        message.setTo(to);
        const cocos2d::ccColor3B colour = GUIChatTimeLabel::colourOf(message);
        EXPECT_EQ(colour.r, c.colour.r);
        EXPECT_EQ(colour.g, c.colour.g);
        EXPECT_EQ(colour.b, c.colour.b);
    }
}

TEST_F(ChatPanelTest, RecipientPrefixesBecomeBoxes) {
    struct Case {
        const char* typed;
        std::vector<std::string> boxes;
        std::string text;
    };
    // A nick ends at a space, which is swallowed with it: "#Bob hi" leaves "hi". Brackets let a
    // nick hold spaces, and then the space after the closing one stays: " x". Without a final
    // space the nick is still being typed, and an empty nick or a bracket inside one makes no box;
    // in those cases the text is left untouched.
    const Case cases[] = {
        {"#Bob hi", {"#Bob"}, "hi"},
        {"@Bob ", {"@Bob"}, ""},
        {"#(Bob Ann) x", {"#Bob Ann"}, " x"},
        {"#Bo(b ", {}, "#Bo(b "},
        {"#Bob", {}, "#Bob"},
        {"# Bob", {}, "# Bob"},
        {"Bob hi", {}, "Bob hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        panel->getInput()->clearRecipients();
        type(c.typed);
        // Called directly, so the cases check the parsing alone and not what sets it off during
        // typing.
        panel->parseRecipientPrefix();
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(panel->getInput()->getText(), c.text);
    }
}

// Each row sets up a tab, the player's state, the boxes and a text, sends once, and then looks at
// three results: the command, the refusal line on the bus, and what is left in the input.
TEST_F(ChatPanelTest, SendingChecksTheTextAndThePlayersState) {
    std::string hundred, hundredOne;
    // The letter takes two bytes in UTF-8, so 100 of them make 200 bytes and one more makes 202.
    // The limit counts bytes, not letters.
    for (int i = 0; i < 100; ++i) hundred += "ж";
    hundredOne = hundred + "ж";
    struct Case {
        const char* what;
        std::string typed;
        std::vector<std::pair<std::string, int>> boxes;  // nick, kind
        bool admin, invisible, gagged;
        int sendChannel;       // 0: the tab's own
        // Nothing sent does not have to mean a refusal: "***" loses its stars, and the empty rest
        // is dropped with no line shown.
        std::string sentText;  // empty: nothing sent
        int channel;           // of the command, or of the refusal line
        std::vector<std::string> to;
        std::string line;      // the system line's start, empty for none
        // A refused text stays for the player to edit or send again; a sent one is cleared.
        std::string left;      // the input's text afterwards
    };
    // Silence and mirage both stop a line on the location, but silence lets the clan channel
    // through and mirage lets private lines through. A single private box moves the whole line to
    // channel 1, and the mentioned nicks go along in "to": Ann as kind 0 and Bob as kind 1 give
    // {"Ann", "Bob"}.
    const Case cases[] = {
        {"200 bytes go", hundred, {}, false, false, false, 0, hundred, 2, {}, "", ""},
        {"202 bytes stay", hundredOne, {}, false, false, false, 0, "", 2, {}, "Превышен размер сообщения.", hundredOne},
        {"stars go", "***hi", {}, false, false, false, 0, "hi", 2, {}, "", ""},
        {"an admin's stars stay", "***hi", {}, true, false, false, 0, "***hi", 2, {}, "", ""},
        {"only stars", "***", {}, false, false, false, 0, "", 2, {}, "", ""},
        {"elements apart", "{a}{b} {c},{d}", {}, false, false, false, 0, "{a}, {b}, {c}, {d}", 2, {}, "", ""},
        {"silence on the location", "hi", {}, false, false, true, 0, "", 2, {}, "На Вас наложено Заклинание тишины.", "hi"},
        {"silence in the clan", "hi", {}, false, false, true, 5, "hi", 5, {}, "", ""},
        {"mirage on the location", "hi", {}, false, true, false, 0, "", 2, {},
         "Нельзя отправлять публичные сообщения", "hi"},
        {"mirage in private", "hi", {{"Bob", 1}}, false, true, false, 0, "hi", 1, {"Bob"}, "", ""},
        {"one private box makes it private", "hi", {{"Ann", 0}, {"Bob", 1}}, false, false, false, 0, "hi", 1,
         {"Ann", "Bob"}, "", ""},
        {"mentions stay on the channel", "hi", {{"Ann", 0}}, false, false, false, 0, "hi", 2, {"Ann"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tab = selectTab("chatTab#t", 2 | 1);
        // Also shows that the clan channel set by an earlier case has not stayed with the tab of
        // the same id.
        ASSERT_EQ(tab->getSendChannel(), 2);
        // The clan's bit is not in the tab's mask; the send channel is set by itself.
        if (c.sendChannel) tab->setSendChannel(c.sendChannel);
        data().m_admin = c.admin;
        data().m_invis = c.invisible;
        // An empty bag means no silence; without this the silence of one row would reach the next.
        data().m_gag = PropertyBag();
        if (c.gagged) {
            // Field 0 is the length in seconds, 1 the reason shown in the refusal, 3 the end in
            // server time.
            data().m_gag.setInt(0, 60);
            data().m_gag[1] = std::string("флуд");
            data().m_gag[3] = getServerTime() + 120.0;
        }
        panel->getInput()->clearRecipients();
        for (const auto& [nick, kind] : c.boxes)
            panel->getInput()->addRecipient(GUIChatUserBox::create(panel->getInput(), nick, kind), false);
        type(c.typed);
        // Cleared, and the recorder made, only now, so that both hold just what this one send
        // causes.
        sent.clear();
        BusRecorder lines({BusEvent::kChatMessage});
        panel->sendMessage();
        // The refusal line travels over the bus, so it is delivered before the results are read.
        flush();
        const auto commands = sentCommands("sendChatMessage");
        if (c.sentText.empty()) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].get("msg").toString(), c.sentText);
            EXPECT_EQ(commands[0].get("channel").toInt(), c.channel);
            // Compared as a list: the recipients must keep the order of their boxes.
            std::vector<std::string> to;
            for (int i = 0; i < commands[0].get("to").size(); ++i) to.push_back(commands[0].get("to").get(i).toString());
            EXPECT_EQ(to, c.to);
            // No chat language was chosen in this test, and then the key is left out instead of
            // being sent empty.
            EXPECT_FALSE(commands[0].hasKey("lang"));
        }
        const auto posted = lines.of(BusEvent::kChatMessage);
        if (c.line.empty()) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_EQ(posted.size(), 1u);
            // any_cast needs the exact stored type, the shared pointer itself; any other type
            // throws.
            auto line = boost::any_cast<std::shared_ptr<ChatMessage>>(posted[0].at("chatMessage"));
            // rfind with position 0 tests only the start of the text, so the rest of the line,
            // such as the time left, may vary.
            EXPECT_EQ(line->getMsg().rfind(c.line, 0), 0u) << line->getMsg();
            EXPECT_EQ(line->getChannel(), c.channel);
            EXPECT_EQ(line->getSystem(), "SYSTEM");
            // Of the refusals here, only the one for mirage is marked as a warning.
            EXPECT_EQ(line->getWarning(), c.invisible);
            if (c.gagged) EXPECT_NE(line->getMsg().find("Причина: флуд"), std::string::npos);
        }
        EXPECT_EQ(panel->getInput()->getText(), c.left);
        // Moves the panel's clock past the flood window; otherwise the fourth successful row would
        // be refused for flooding.
        panel->update(kFloodWait);
    }
    // The fixture's own SetUp does not reset these three, so the test puts them back.
    data().m_admin = false;
    data().m_invis = false;
    data().m_gag = PropertyBag();
}

TEST_F(ChatPanelTest, TheFourthSendWithinFiveSecondsShowsTheFloodLineAndARefusedCommandKeepsTheInput) {
    selectTab("chatTab#t", 2 | 1);
    BusRecorder lines({BusEvent::kChatMessage});
    // Sends at seconds 0, 1 and 2; the clock then stands at 3, so all three still count when the
    // fourth is tried.
    for (int i = 0; i < 3; ++i) {
        type("line " + std::to_string(i));
        panel->sendMessage();
        panel->update(1.f);
    }
    EXPECT_EQ(sentCommands("sendChatMessage").size(), 3u);
    type("четвёртая");
    panel->sendMessage();
    flush();
    EXPECT_EQ(sentCommands("sendChatMessage").size(), 3u);
    ASSERT_EQ(lines.count(BusEvent::kChatMessage), 1u);
    EXPECT_EQ(boost::any_cast<std::shared_ptr<ChatMessage>>(lines.of(BusEvent::kChatMessage)[0].at("chatMessage"))
                  ->getMsg(),
              "Вы пытаетесь отправлять сообщения слишком часто.");
    EXPECT_EQ(panel->getInput()->getText(), "четвёртая");
    // The first send is now 5 seconds old: the line goes.
    panel->update(2.f);
    panel->sendMessage();
    // The count is for the whole test: three lines from the loop and this one. Two sends, at
    // seconds 1 and 2, were still in the window, which leaves room for a third.
    EXPECT_EQ(sentCommands("sendChatMessage").size(), 4u);
    EXPECT_EQ(panel->getInput()->getText(), "");

    // The sender refuses the command: text, boxes and the flood count stay.
    panel->update(10.f);
    EXPECT_TRUE(panel->getRecentSends().empty());
    // Makes the fixture's sender report failure; it is set back to 1 right after the send so that
    // later commands work again.
    sendResult = -1;
    type("отказ");
    panel->getInput()->addRecipient(GUIChatUserBox::create(panel->getInput(), "Bob", 1), false);
    panel->sendMessage();
    sendResult = 1;
    EXPECT_EQ(panel->getInput()->getText(), "отказ");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"#Bob"}));
    // Only a send that the sender accepted is counted, so trying again after a failure does not
    // bring the flood line nearer.
    EXPECT_TRUE(panel->getRecentSends().empty());
}

// The panel holds the language as a number, and the command carries its name from "langs": 4 goes
// out as "ru". A number with no name leaves the key out, but the line is still sent.
TEST_F(ChatPanelTest, TheChatLanguageGoesOutByItsName) {
    selectTab("chatTab#t", 2 | 1);
    panel->setChatLanguage(4);
    type("hi");
    panel->sendMessage();
    panel->setChatLanguage(2);  // no name in "langs"
    type("hi");
    panel->sendMessage();
    const auto commands = sentCommands("sendChatMessage");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].get("lang").toString(), "ru");
    EXPECT_FALSE(commands[1].hasKey("lang"));
}

TEST_F(ChatPanelTest, TheInputShowsTheFlagOfTheChatLanguageOnALanguageChannel) {
    struct Case {
        int mask;      // the tab's channels: trade depends on the language, area does not
        int language;  // the value in "langs"
        bool flag;
    };
    // Both conditions are needed: trade with language 4 shows the flag, area does not depend on
    // the language, and 2 has no entry in "langs".
    const Case cases[] = {{4, 4, true}, {2, 4, false}, {4, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + "/" + std::to_string(c.language));
        selectTab("chatTab#" + std::to_string(c.mask), c.mask);
        panel->setChatLanguage(c.language);
        const auto flags = panel->getInput()->getFlagFrame();
        ASSERT_EQ(flags->getChildCount(), c.flag ? 1 : 0);
        if (c.flag) EXPECT_NE(std::dynamic_pointer_cast<GUISprite>(flags->getChildAt(0)), nullptr);
    }
}

TEST_F(ChatPanelTest, LockedChatKeepsTheBoxesAfterASend) {
    selectTab("chatTab#t", 2 | 1);
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        // Written straight into the settings with no loadSettings() after it, so the lock has to
        // be read at the time of the send.
        data().m_globalSettings["lockChat"] = locked;
        panel->getInput()->clearRecipients();
        panel->getInput()->addRecipient(GUIChatUserBox::create(panel->getInput(), "Bob", 0), false);
        type("hi");
        panel->sendMessage();
        panel->update(kFloodWait);
        EXPECT_EQ(panel->getInput()->getText(), "");
        // The lock holds on to the recipients only; the text is cleared either way.
        EXPECT_EQ(boxes().size(), locked ? 1u : 0u);
    }
}

// Three parts, each starting from an empty strip: the tabs made for a player who has none, the
// party's tab coming and going, and which tabs may be deleted.
TEST_F(ChatPanelTest, NewPlayersGetTheDefaultTabsAndGroupTabsFollowTheStrip) {
    data().m_level = 1;
    // Trade from level 1 by "tradeMinLevel"; the party search from the party level (5).
    Settings settings;
    // Field 27 is "tradeMinLevel"; with 1 the new player passes it.
    settings.m_fields.setInt(27, 1);
    store(&World::setSettings, std::move(settings));
    panel->getChannelTabPanel().clearTabs();
    // With an empty strip this call is what brings the default tabs.
    panel->updateServiceButtons();
    EXPECT_EQ(tabIds(), (std::vector<std::string>{"chatTab#common", "chatTab#trade", "+"}));
    EXPECT_EQ(panel->getCurrentChannel(), 2);
    EXPECT_TRUE(sentCommands("storeCustomData").empty()) << "the defaults are not saved";

    // Nine own tabs: the party's is the tenth and no plus tab follows; leaving brings it back.
    panel->getChannelTabPanel().clearTabs();
    // Nine is the edge: with the party's tab the strip reaches ten, and the plus tab has no place.
    for (int i = 0; i < 9; ++i) {
        ChatTabData tab("chatTab#" + std::to_string(i), "t", 2 | 1, {}, {}, false, false);
        panel->getChannelTabPanel().addChatTab(tab, false);
    }
    // The value decides, not the event's name: true brings the party's tab, false takes it away.
    panel->onEvent(BusEvent::kChatGroupLeft, nullptr, {{"party", true}});
    EXPECT_EQ(tabIds().size(), 10u);
    EXPECT_EQ(tabIds().back(), "chatTab#party");
    // A new group tab is also selected at once.
    EXPECT_EQ(panel->getChannelTabPanel().getSelectedTab()->getTag(), panel->getChannelTabPanel().findTabById("chatTab#party")->getTag());
    panel->onEvent(BusEvent::kChatGroupLeft, nullptr, {{"party", true}});
    EXPECT_EQ(tabIds().size(), 10u) << "an existing group tab stays alone";
    panel->onEvent(BusEvent::kChatGroupLeft, nullptr, {{"party", false}});
    // Ten again, but made up differently: nine own tabs and the plus tab in place of the party's.
    EXPECT_EQ(tabIds().size(), 10u);
    EXPECT_EQ(tabIds().back(), "+");
    // The party's tab was the shown one, so after it goes the panel falls back to the first tab.
    EXPECT_EQ(panel->getShownTabTag(), panel->getChannelTabPanel().getTabs().front()->getTag());

    // Deleting: the last ordinary tab stays, group tabs may go.
    panel->getChannelTabPanel().clearTabs();
    ChatTabData one("chatTab#one", "t", 2 | 1, {}, {}, false, false);
    panel->getChannelTabPanel().addChatTab(one, false);
    panel->onEvent(BusEvent::kChatGroupLeft, nullptr, {{"party", true}});
    // The party's tab beside it does not count: this is the only ordinary tab left.
    EXPECT_FALSE(panel->canDeleteTab("chatTab#one"));
    EXPECT_TRUE(panel->canDeleteTab("chatTab#party"));
}

TEST_F(ChatPanelTest, SavedTabsComeBackInOrderAndTheStoredFormSurvivesAnAmfRoundTrip) {
    // Builds one tab in its stored form, with the "log" type switched off, so that the round trip
    // below covers a nested list as well as plain values.
    auto saved = [](const std::string& id, int mask, int order) {
        core::Amf tab(core::AmfKind::Array);
        tab["id"] = id;
        tab["title"] = "T " + id;
        tab["mask"] = mask;
        core::Amf sysOff(core::AmfKind::Array);
        sysOff.append(core::Amf("log"));
        tab["sysOff"] = sysOff;
        tab["showUnread"] = true;
        tab["order"] = order;
        return tab;
    };
    struct Case {
        const char* what;
        std::vector<core::Amf> tabs;
        std::vector<std::string> ids;
    };
    // Orders only sort and may have gaps. Two tabs with the same order fall on one place, and the
    // later one takes it. Mask 16 needs a clan, so that tab is dropped, and as none is left the
    // defaults come. Mask 1 holds just the user channel, yet such a tab is kept.
    const Case cases[] = {
        {"orders 0, 2, 5", {saved("chatTab#c", 3, 5), saved("chatTab#a", 3, 0), saved("chatTab#b", 3, 2)},
         {"chatTab#a", "chatTab#b", "chatTab#c", "+"}},
        {"equal orders keep the later member", {saved("chatTab#a", 3, 1), saved("chatTab#b", 3, 1)},
         {"chatTab#b", "+"}},
        // The player (level 10) has the trade and party-search levels, not a clan.
        {"a clan tab without a clan goes, the defaults come", {saved("chatTab#clanOnly", 16, 0)},
         {"chatTab#common", "chatTab#trade", "chatTab#partysearch", "+"}},
        {"a tab of no channel is kept", {saved("chatTab#none", 1, 0)}, {"chatTab#none", "+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->getChannelTabPanel().clearTabs();
        core::Amf tabs(core::AmfKind::Array);
        // The stored form is a map from id to tab, so the place in the strip comes from "order"
        // alone.
        for (const core::Amf& tab : c.tabs) tabs[tab.get("id").toString()] = tab;
        data().m_chatSettings = core::Amf(core::AmfKind::Array);
        data().m_chatSettings["tabs"] = tabs;
        panel->loadTabs();
        EXPECT_EQ(tabIds(), c.ids);
        ASSERT_TRUE(panel->getChannelTabPanel().getSelectedTab());
        // Loading also has to leave a tab selected, with the panel showing that same tab.
        EXPECT_EQ(panel->getShownTabTag(), panel->getChannelTabPanel().getSelectedTab()->getTag());
    }

    // The stored "chat" decodes to the tabs as kept, in strip order.
    panel->getChannelTabPanel().clearTabs();
    core::Amf tabs(core::AmfKind::Array);
    tabs["chatTab#b"] = saved("chatTab#b", 3, 1);
    tabs["chatTab#a"] = saved("chatTab#a", 3, 0);
    data().m_chatSettings = core::Amf(core::AmfKind::Array);
    data().m_chatSettings["tabs"] = tabs;
    panel->loadTabs();
    // Drops whatever loading may have sent, so that the single command below comes from
    // saveTabs().
    sent.clear();
    panel->saveTabs();
    const auto stored = sentCommands("storeCustomData");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].get("key").toString(), "chat");
    core::Amf expected(core::AmfKind::Array);
    expected["tabs"] = tabs;
    Base64Buffer buffer;
    int length = 0;
    // The value is AMF bytes in Base64, so it is undone in that order: Base64 first, then AMF.
    const std::string val = stored[0].get("val").toString();
    const unsigned char* bytes = base64Decode(buffer, val.c_str(), &length);
    ASSERT_TRUE(bytes);
    core::Amf decoded;
    ASSERT_GT(decoded.decode(reinterpret_cast<const char*>(bytes), length), 0);
    // Comparing the encoded bytes covers all keys at once, title and switched-off types included.
    EXPECT_EQ(decoded.encodeToVector(), expected.encodeToVector());
}

// Runs the start of a fight twice, with automatic selection on and then off, and checks the tab,
// the intro line and the channel it sends on.
TEST_F(ChatPanelTest, TheFightTabComesOnceWithItsIntroLine) {
    selectTab("chatTab#common", 2 | 1);
    // Listens to the fight channel (128) without being the fight tab, to show where the intro line
    // goes.
    ChatTabData fightWatcher("chatTab#watch", "w", 128 | 1, {}, {}, false, false);
    panel->getChannelTabPanel().addChatTab(fightWatcher, false);
    // The order matters: the watching tab lives through both rounds and gathers one intro line in
    // each, so its count is 1 and then 2.
    for (bool autoSelect : {true, false}) {
        SCOPED_TRACE(autoSelect);
        // The second round has to make the tab anew, or no second intro line would come.
        if (auto team = panel->getChannelTabPanel().findTabById("team")) panel->removeTab(team);
        // Both rounds start on the common tab, so a selected fight tab can only be the work of
        // ensureTeamTab().
        panel->getChannelTabPanel().selectTab(panel->getChannelTabPanel().findTabById("chatTab#common"));
        panel->showTab(panel->getChannelTabPanel().findTabById("chatTab#common"));
        data().m_globalSettings["autoSelectTeamTab"] = autoSelect;
        panel->ensureTeamTab(true);
        // The repeated call must add neither a second tab nor a second intro line.
        panel->ensureTeamTab(true);
        flush();
        int teams = 0;
        for (const std::string& id : tabIds()) teams += id == "team";
        EXPECT_EQ(teams, 1);
        auto team = panel->getChannelTabPanel().findTabById("team");
        ASSERT_TRUE(team);
        EXPECT_EQ(panel->getChannelTabPanel().getSelectedTab() == team, autoSelect);
        ASSERT_EQ(team->getMessages().size(), 1u);
        EXPECT_EQ(team->getMessages()[0]->getMsg().rfind("Вкладка текущего боя.", 0), 0u);
        EXPECT_EQ(panel->getChannelTabPanel().findTabById("chatTab#watch")->getMessages().size(), autoSelect ? 1u : 2u);
        // The common tab's mask has no fight bit, so the intro line passes it by.
        EXPECT_TRUE(panel->getChannelTabPanel().findTabById("chatTab#common")->getMessages().empty());
        // The fight tab sends on the fight channel.
        panel->getChannelTabPanel().selectTab(team);
        type("вперёд");
        sent.clear();
        panel->sendMessage();
        panel->update(kFloodWait);
        ASSERT_EQ(sentCommands("sendChatMessage").size(), 1u);
        EXPECT_EQ(sentCommands("sendChatMessage")[0].get("channel").toInt(), 8);
    }
}

TEST_F(ChatPanelTest, LinesCarryTheirRecipientsAndTheShownTabKeepsNinetyNine) {
    auto tab = selectTab("chatTab#common", 2 | 1);
    auto message = std::make_shared<ChatMessage>();
    message->setChannel(1);
    message->setFrom("Ann");
    message->setMsg("секрет");
    AmfLongMap<std::string> to;
    // A nick with braces in it: put into the line's markup as it is, it would close the
    // recipients' element and open another one.
    to[1] = "b";
    to[2] = "x}{sys 1";
    message->setTo(to);
    panel->addMessageLine(message, false);
    ASSERT_EQ(panel->getMessageList()->getItemCount(), 1);
    auto line = std::dynamic_pointer_cast<GUIFrame>(panel->getMessageList()->getItemAt(0));
    ASSERT_TRUE(line);
    // The text is the second child of a line's frame.
    auto view = std::dynamic_pointer_cast<GUIRichTextView>(line->getChildAt(1));
    ASSERT_TRUE(view);
    const std::string text = view->getText();
    EXPECT_EQ(text.rfind("{privateusers ", 0), 0u) << text;
    EXPECT_EQ(text.find("}{sys"), std::string::npos) << text;

    // The private line goes first, so that the count below is of the loop's lines alone.
    panel->clearMessageLines();
    for (int i = 0; i < 105; ++i) {
        auto m = std::make_shared<ChatMessage>();
        m->setChannel(2);
        m->setMsg(std::to_string(i));
        // Handed to the tab, not to the panel; they reach the panel's list because this tab is the
        // shown one.
        tab->addMessage(m);
    }
    // 105 lines came in, so six were let go.
    EXPECT_EQ(panel->getMessageList()->getItemCount(), 99);
    // Lines that arrive in the shown tab count as read.
    EXPECT_EQ(tab->getUnreadCount(), 0);
}

TEST_F(ChatPanelTest, ClickingOneNickFlipsEveryBox) {
    auto input = panel->getInput();
    input->addRecipient(GUIChatUserBox::create(input, "Ann", 1), false);
    input->addRecipient(GUIChatUserBox::create(input, "Bob", 1), false);
    // This pointer also keeps the box alive through the last click, in which the box leaves the
    // input while its own handler is running.
    auto first = std::dynamic_pointer_cast<GUIChatUserBox>(input->getRecipients()[0]);
    // The click is on Ann's nick, but both boxes change from private to mention; the second click
    // turns both back.
    first->onWidgetEvent(first->getNickLabel().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(boxes(), (std::vector<std::string>{"@Ann", "@Bob"}));
    first->onWidgetEvent(first->getNickLabel().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(boxes(), (std::vector<std::string>{"#Ann", "#Bob"}));
    // Unlike the nick, the cancel button acts on its own box only.
    first->onWidgetEvent(first->getCancelButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(boxes(), (std::vector<std::string>{"#Bob"}));
}

TEST_F(ChatPanelTest, SmilesComeInRowsOfTenInTheirOrder) {
    AmfMap<Smile> smiles;
    for (int i = 1; i <= 27; ++i) {
        PropertyBag& smile = smiles["(s" + std::to_string(i) + ")"].m_fields;
        smile.setInt(0, i);
        smile[2] = "(s" + std::to_string(i) + ")";
        // The order runs against the ids: smile 25 gets 75 and smile 1 gets 99, so a chooser that
        // sorted by id would fail.
        smile.setInt(3, 100 - i);
        // Smiles 26 and 27 drop out, which leaves 25: two full rows and one of five.
        smile[4] = i > 25;  // two personal ones the player does not have
        smile[5] = std::string("images/smiles/1.png");
    }
    store(&World::setSmiles, std::move(smiles));
    auto chooser = panel->createSmilesFrame();
    ASSERT_TRUE(chooser);
    std::vector<int> rows;
    std::vector<int> firstTags;
    for (const auto& child : chooser->getChildren()) {
        auto row = std::dynamic_pointer_cast<GUIFrame>(child);
        ASSERT_TRUE(row);
        rows.push_back(row->getChildCount());
        // The smile's picture is the first child of its cell and carries the smile's id as its
        // tag.
        auto cell = std::dynamic_pointer_cast<GUIFrame>(row->getChildAt(0));
        firstTags.push_back(cell->getChildAt(0)->getTag());
    }
    // Sorted, so the test does not depend on the order in which the frame holds its rows.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    EXPECT_EQ(rows, (std::vector<int>{10, 10, 5}));
    // The lowest "order" first: smile 25, then 15, then 5.
    std::sort(firstTags.begin(), firstTags.end(), std::greater<int>());
    EXPECT_EQ(firstTags, (std::vector<int>{25, 15, 5}));
}

}  // namespace
}  // namespace qm::test
