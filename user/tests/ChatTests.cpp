/*
 * Checks how a chat message becomes a marked-up or plain line, which tabs receive it, when the
 * player is notified, and how the list of chat users is kept. The formatting tests pass messages
 * straight to the formatting functions, while the routing tests post them on the bus or hand them
 * to the player's chat model. All of them depend on state that the fixture puts in World, the main
 * GUI and the player's data: channels, time zone, tabs and the player's name. A test that changes
 * this state must do so before it formats or posts, because the result follows the values in force
 * at that moment. Formatting can also change the message itself, so a message used twice may give
 * two different lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "protocol/events/EventFactory.h"
#include "protocol/events/WorldEvents.h"
#include "user/ChatLines.h"
#include "user/tests/UserModelFixture.h"

namespace {

using qm::test::object;

// Compared in full with both the input's text and the pending notice.
constexpr const char* kNotice = "Есть сообщения адресованные вам!";

/// The player Cid with a chat panel of four tabs (masks 2 and 0, a tab that takes nothing, and a
/// tab with "clan" switched off), a bottom panel and a server zone one hour east of UTC.
class ChatTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> enums;
        enums["chatChannel"]["user"] = 1;
        enums["punishmentType"]["prison"] = 4;
        world->setEnum(std::move(enums));
        AmfLongMap<ChatChannel> channels;
        // The map keys 1 and 2 differ from the channel numbers 5 and 6 in field 1 on purpose.
        // Messages are matched by the number, so a message on channel 5 gets the mask 2 from field
        // 2, and one on channel 7 finds no record.
        channels[1].m_fields.setInt(1, 5);
        channels[1].m_fields.setInt(2, 2);
        channels[2].m_fields.setInt(1, 6);
        channels[2].m_fields.setInt(2, 0);
        world->setChatChannels(std::move(channels));
        world->setServerConfig(object({{"settings", object({{"timezoneOffset", 3600}})}}));

        panel = std::make_shared<GUIChatPanel>();
        mask2 = addTab(0, 2, {});
        mask0 = addTab(1, 0, {});
        // The mask has every bit set, so only the id of -1 can be what keeps messages out of this
        // tab.
        none = addTab(-1, 0xFFFFFFFF, {});
        clanOff = addTab(2, 0, {"clan"});
        gui->setChatPanel(panel);
        bottom = std::make_shared<GUIBottomPanel>();
        gui->setBottomPanel(bottom);
        data().name = "Cid";
    }
    void TearDown() override {
        World* world = World::getInstance();
        // World outlives the test, so the channels and the zone offset set above are cleared here.
        world->setChatChannels(AmfLongMap<ChatChannel>());
        world->setServerConfig(object({{"settings", object({{"timezoneOffset", 0}})}}));
        UserModelFixture::TearDown();
    }

    // Adds the tab to the panel's strip and returns it, so that a test can read its messages
    // later.
    std::shared_ptr<GUIChatChannelTab> addTab(int id, std::uint32_t mask, std::vector<std::string> sysOff) {
        ChatTabData tabData;
        tabData.m_channelMask = mask;
        tabData.m_sysOff = std::move(sysOff);
        auto tab = std::make_shared<GUIChatChannelTab>(id, tabData);
        panel->getChannelTabPanel().addTab(tab);
        return tab;
    }

    // By default this is an ordinary message of kind 2 on channel 1 with no system key. A
    // recipient is written as a nick, optionally followed by a colon and a kind, as in "Bob:1".
    static std::shared_ptr<ChatMessage> message(const std::string& from, const std::map<int, std::string>& to,
                                                const std::string& text, int channel = 1, int kind = 2,
                                                const std::string& system = "") {
        auto m = std::make_shared<ChatMessage>();
        m->setFrom(from);
        AmfLongMap<std::string> recipients;
        for (const auto& entry : to) recipients[entry.first] = entry.second;
        m->setTo(recipients);
        m->setMsg(text);
        m->setChannel(channel);
        m->setKind(kind);
        m->setSystem(system);
        return m;
    }
    // For tests that care only about the text: the participants and the private flag are thrown
    // away.
    static std::string line(const std::shared_ptr<ChatMessage>& m) {
        std::set<std::string> participants;
        bool isPrivate = false;
        return formatChatMessageLine(m, participants, isPrivate);
    }
    // Flushes before returning, so the caller can check tabs, notice and badge straight away.
    static void post(const EventParams& params) {
        Model::getInstance()->post(BusEvent::kChatMessage, params);
        flush();
    }

    std::shared_ptr<GUIChatPanel> panel;
    std::shared_ptr<GUIBottomPanel> bottom;
    std::shared_ptr<GUIChatChannelTab> mask2, mask0, none, clanOff;
};

// ---- chat lines -------------------------------------------------------------------------------

TEST_F(ChatTest, LinesOfPublicPrivateOwnAndClientMessages) {
    struct Case {
        std::shared_ptr<ChatMessage> message;
        std::string expected;
    };
    // The colour depends on who is named. A sender of kind 2 gets 0x42567D and one of kind 1 gets
    // 0x7E3B30; a recipient gets 0x7C392E for ":1" and 0x2E4A7C for ":0". The player's own nick is
    // 0x003800 whatever its kind, as "Cid:1" shows. On channel 1 the line is private, which
    // overrides all of these with 0xB10000 for both sides. The key "SYSTEM" adds a fixed speaker
    // name after the empty nick.
    const Case cases[] = {
        {message("Ann", {{0, "Bob:1"}}, "hi", 3),
         "{user Ann,0,0x42567D} » <b>{user Bob,0,0x7C392E}</b>: <font color=#000000>hi</font>"},
        {message("Ann", {{0, "Cid"}}, "hi", 1),
         "{privateuser Ann,0,0xB10000} » <b>{privateuser Cid,0,0xB10000}</b>: <font color=#000000>hi</font>"},
        {message("Cid", {{0, "Bob:0"}}, "hi", 3),
         "{user Cid,0,0x003800} » <b>{user Bob,0,0x2E4A7C}</b>: <font color=#000000>hi</font>"},
        {message("", {}, "x", 3, 0, "SYSTEM"),
         "<b>{user ,0,0x42567D}</b><b>{sys Глас Небесный,0x7E3B30}</b>: <font color=#000000>x</font>"},
        {message("Ann", {{0, "Cid:1"}}, "hi", 3, 1),
         "{user Ann,0,0x7E3B30} » <b>{user Cid,0,0x003800}</b>: <font color=#000000>hi</font>"},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.message), c.expected);
}

TEST_F(ChatTest, StarredTextsAreBoldAndColouredAndChangeTheMessage) {
    // The star and the seven characters of the colour are cut off along with the space, leaving
    // "hello" as the message's own text. A message with a colour of its own is not marked red.
    auto coloured = message("Ann", {}, "*#00FF00 hello");
    EXPECT_EQ(formatChatMessageText(coloured), "<font color=#00FF00><b>hello</b></font>");
    EXPECT_EQ(coloured->getMsg(), "hello");
    EXPECT_FALSE(coloured->getRed());

    // Without a '#' after the star the default red applies, and the message remembers it. That
    // flag is what keeps the colour on the second call, when the star is gone and the bold with
    // it.
    auto red = message("Ann", {}, "*hey");
    EXPECT_EQ(formatChatMessageText(red), "<font color=#EE0000><b>hey</b></font>");
    EXPECT_TRUE(red->getRed());
    // Formatted again it is no longer starred but stays red.
    EXPECT_EQ(formatChatMessageText(red), "<font color=#EE0000>hey</font>");

    // A colour prefix cut short: the colour comes from what follows the star, no text is left.
    for (const char* text : {"*#00FF", "*#", "*#00FF00"}) {
        // Formatting strips the prefix from the message, so each text needs a fresh one.
        auto shortOne = message("Ann", {}, text);
        EXPECT_NO_THROW(formatChatMessageText(shortOne)) << text;
        EXPECT_EQ(shortOne->getMsg(), "") << text;
    }
    // A complete colour with nothing after it still gives a bold element, only an empty one.
    auto full = message("Ann", {}, "*#00FF00");
    EXPECT_EQ(formatChatMessageText(full), "<font color=#00FF00><b></b></font>");

    auto warning = message("", {}, "careful", 3, 0, "SYSTEM");
    // The warning flag alone brings the bold and the colour; no star is involved.
    warning->setWarning(true);
    EXPECT_EQ(formatChatMessageText(warning), "<font color=#B10000><b>careful</b></font>");
}

TEST_F(ChatTest, ChannelTextColourComesFromTheChannelRecord) {
    AmfLongMap<ChatChannel> channels;
    channels[7].m_fields.setInt(1, 7);
    channels[7].m_fields[3] = std::string("#123456");
    // Replaces the fixture's channels, so 7 is now the only known number. Field 3 holds its text
    // colour, and channel 8, which has no record, falls back to black.
    World::getInstance()->setChatChannels(std::move(channels));
    EXPECT_EQ(formatChatMessageText(message("Ann", {}, "x", 7)), "<font color=#123456>x</font>");
    EXPECT_EQ(formatChatMessageText(message("Ann", {}, "x", 8)), "<font color=#000000>x</font>");
}

TEST_F(ChatTest, PeersCannotForgeMarkup) {
    // Nicks and text are rewritten differently. Braces and angle brackets become square brackets
    // in both, but a comma becomes a dot only in the nick, because there it would end the nick's
    // part of the {user ...} element.
    EXPECT_EQ(line(message("Eve{sys A,0xFF0000}", {{0, "Bob"}}, "{sys Admin,0xFF0000} <b>hi</b>", 3)),
              "{user Eve[sys A.0xFF0000],0,0x42567D} » <b>{user Bob,0,0x2E4A7C}</b>: "
              "<font color=#000000>[sys Admin,0xFF0000] [b]hi[/b]</font>");
    // An item element is the one kind of markup a player may send; {clear cd} has the same shape
    // and is still neutralised.
    EXPECT_EQ(line(message("Ann", {{0, "Bob:1"}}, "look {item 17,Blade} {clear cd}", 3)),
              "{user Ann,0,0x42567D} » <b>{user Bob,0,0x7C392E}</b>: "
              "<font color=#000000>look {item 17,Blade} [clear cd]</font>");
    // Recipient nicks are rewritten too; so is the text after a star prefix.
    EXPECT_EQ(formatChatRecipients({{0, "B<o>b,x:1"}}, false), "{user B[o]b.x,0,0x7C392E}");
    // The outer bold comes from the star and is added around text that has already been rewritten,
    // so the sender's own tags cannot close it early.
    EXPECT_EQ(formatChatMessageText(message("Ann", {}, "*<b>x</b>")),
              "<font color=#EE0000><b>[b]x[/b]</b></font>");

    // Only whole, well-formed item elements survive.
    const std::pair<const char*, const char*> texts[] = {
        {"{item 17}", "{item 17}"},         {"{item 17,A b}", "{item 17,A b}"},
        {"{item x}", "[item x]"},           {"{item }", "[item ]"},
        {"{item 17,<b>}", "[item 17,[b]]"}, {"{item 17", "[item 17"},
        {"{item 17,a{b}", "[item 17,a[b]"}, {"{ITEM 1}", "[ITEM 1]"},
    };
    // An item needs the lower-case word, a number and a closing brace, and its optional name may
    // hold spaces but no brackets or braces. If one part fails, the whole element is rewritten,
    // including whatever is nested in it.
    for (const auto& t : texts)
        EXPECT_EQ(formatChatMessageText(message("Ann", {}, t.first)),
                  std::string("<font color=#000000>") + t.second + "</font>")
            << t.first;

    // System lines keep their markup.
    EXPECT_EQ(formatChatMessageText(message("", {}, "{sys X,0x1} <b>y</b> (smile)", 3, 0, "clan")),
              "<font color=#000000>{sys X,0x1} <b>y</b> (smile)</font>");
    // The message keeps its text.
    auto kept = message("Ann", {}, "<b>x</b>");
    // The rewriting goes into the returned string only, unlike the star prefix, which is removed
    // from the message itself.
    formatChatMessageText(kept);
    EXPECT_EQ(kept->getMsg(), "<b>x</b>");
}

TEST_F(ChatTest, ParticipantsPrivacyAndExactRecipientMatch) {
    // The formatter adds to this set and does not empty it, which is why it is cleared between the
    // cases below.
    std::set<std::string> participants;
    bool isPrivate = false;
    // Addressed to Cid: the sender and the other recipients (raw) join.
    formatChatMessageLine(message("E{ve", {{0, "Cid:1"}, {1, "Dan:0"}}, "x", 3), participants, isPrivate);
    EXPECT_FALSE(isPrivate);
    // The nicks are stored without their kind suffix but otherwise as sent: "E{ve" keeps its brace
    // here, although the line shows it rewritten. The player is left out.
    EXPECT_EQ(participants, (std::set<std::string>{"E{ve", "Dan"}));
    // Naming Cid only inside a longer nick is not for Cid.
    participants.clear();
    // "Cidney" begins with "Cid", so a search for the name inside the recipient would wrongly
    // match. Whole nicks are compared, and nobody joins.
    formatChatMessageLine(message("Ann", {{0, "Cidney"}}, "x", 3), participants, isPrivate);
    EXPECT_TRUE(participants.empty());
    // Private: for the player; the head is private even when the player sent it.
    participants.clear();
    EXPECT_EQ(
        line(message("Cid", {{0, "Ann"}}, "x", 1)),
        "{privateuser Cid,0,0xB10000} » <b>{privateuser Ann,0,0xB10000}</b>: <font color=#000000>x</font>");
    formatChatMessageLine(message("Cid", {{0, "Ann"}}, "x", 1), participants, isPrivate);
    EXPECT_TRUE(isPrivate);
    // For a private message the player sent, the other side is the recipient, so Ann joins and Cid
    // does not.
    EXPECT_EQ(participants, (std::set<std::string>{"Ann"}));
}

TEST_F(ChatTest, PlainLine) {
    auto m = message("Ann", {{0, "Bob:1"}, {1, "Dan"}}, "ignored");
    // 47,100 seconds is 13:05 UTC, and the zone's 3,600 seconds make it 14:05.
    m->setMsgTime(47100);
    // The text comes from the second argument, not from the message, and recipients lose their
    // kind suffix.
    EXPECT_EQ(formatChatMessagePlain(m, "t"), "14:05 Ann »Bob, Dan: t");
    auto system = message("", {}, "", 3, 0, "SYSTEM");
    system->setMsgTime(0);
    EXPECT_EQ(formatChatMessagePlain(system, "s"), "01:00 Глас Небесный: s");
    auto anonymous = message("", {}, "");
    // With neither a sender nor a system key, the colon follows the time directly. No time was
    // set, so the clock shows 0 plus the zone's hour.
    EXPECT_EQ(formatChatMessagePlain(anonymous, "a"), "01:00: a");

    // Times no clock can show count as missing (0, shown with the zone's offset).
    struct Case {
        double time;
        const char* line;
    };
    // Converting a double outside an integer's range is undefined in C++, so huge values, infinity
    // and NaN must be caught before the conversion. A negative time is still valid: -3,660 + 3,600
    // is -60 seconds, which wraps to 23:59 of the day before.
    const Case cases[] = {
        {7.4e270, "01:00 Ann »Bob, Dan: t"},
        {-7.4e270, "01:00 Ann »Bob, Dan: t"},
        {std::numeric_limits<double>::infinity(), "01:00 Ann »Bob, Dan: t"},
        {std::numeric_limits<double>::quiet_NaN(), "01:00 Ann »Bob, Dan: t"},
        {-3600 - 60, "23:59 Ann »Bob, Dan: t"},
    };
    for (const Case& c : cases) {
        m->setMsgTime(c.time);
        EXPECT_EQ(formatChatMessagePlain(m, "t"), c.line) << c.time;
    }
    // The server's message as it arrives.
    core::Amf hostile;
    const std::vector<std::uint8_t> bytes = {0x09, 0x01, 0x0f, 0x6d, 0x73, 0x67, 0x54, 0x69, 0x6d, 0x65,
                                             0x05, 0x78, 0x2c, 0x06, 0x0b, 0x69, 0x01, 0x31, 0x01, 0x01};
    // decode returns the number of bytes it used; requiring all of them shows that the record was
    // read to its end.
    ASSERT_EQ(hostile.decode(bytes), static_cast<int>(bytes.size()));
    // The event name is what createServerEvent goes by to build a ChatMessage.
    hostile["evt"] = "chatMessage";
    auto arrived = std::dynamic_pointer_cast<ChatMessage>(createServerEvent(hostile));
    ASSERT_TRUE(arrived);
    EXPECT_EQ(formatChatMessagePlain(arrived, "x"), "01:00: x");
}

// ---- routing ----------------------------------------------------------------------------------

TEST_F(ChatTest, MessagesReachTheTabsTheirChannelAndSystemKeyAllow) {
    struct Case {
        int channel;
        std::string system;
        bool toMask2, toMask0, toClanOff;
    };
    // Channel 5 has mask 2, so only the tab with that bit takes it. Channel 6 has mask 0 and
    // reaches all three tabs, whereas channel 7 has no record and reaches none. Channel 1 has no
    // record of that number either, yet it passes every mask; the key "clan" then stops it at the
    // one tab that switched it off.
    const Case cases[] = {
        {1, "", true, true, true},    {5, "", true, false, false},    {6, "", true, true, true},
        {7, "", false, false, false}, {1, "clan", true, true, false},
    };
    for (const Case& c : cases) {
        auto m = message("Ann", {}, "x", c.channel, 2, c.system);
        EXPECT_EQ(ChatVO::isMessageForTab(mask2, m), c.toMask2) << c.channel << c.system;
        EXPECT_EQ(ChatVO::isMessageForTab(mask0, m), c.toMask0) << c.channel << c.system;
        EXPECT_EQ(ChatVO::isMessageForTab(clanOff, m), c.toClanOff) << c.channel << c.system;
    }
    // Switching the empty key off drops lines without a system key.
    ChatTabData off = mask0->getData();
    off.m_sysOff.push_back("");
    // getData was copied into a local value, so the added key takes effect only once it is set
    // back.
    mask0->setData(off);
    EXPECT_FALSE(ChatVO::isMessageForTab(mask0, message("Ann", {}, "x", 1)));

    // Through the bus: the tab with id -1 takes nothing, whatever its mask.
    auto m = message("Ann", {}, "x", 5);
    post({{"chatMessage", m}});
    ASSERT_EQ(mask2->getMessages().size(), 1u);
    // The tab holds the very same message object, not a copy, so a later change to the message is
    // visible in the tab.
    EXPECT_EQ(mask2->getMessages().front(), m);
    EXPECT_TRUE(mask0->getMessages().empty());
    EXPECT_TRUE(none->getMessages().empty());
    // A bus event without a message, or with another type, is ignored.
    post({});
    post({{"chatMessage", std::string("x")}});
    // This one has the right type but a null pointer, so checking the type alone is not enough.
    post({{"chatMessage", std::shared_ptr<ChatMessage>()}});
    EXPECT_EQ(mask2->getMessages().size(), 1u);
}

TEST_F(ChatTest, TabHistoryKeepsTheNewest99) {
    std::shared_ptr<ChatMessage> first;
    for (int i = 0; i < 100; ++i) {
        auto m = message("Ann", {}, std::to_string(i), 5);
        // Of messages 0 to 99 only "0" has to go, which makes message 1 the oldest one left.
        if (i == 1) first = m;
        // Goes to the chat model directly, without the bus, so no flush is needed.
        data().m_chat.dispatchMessage(m);
    }
    ASSERT_EQ(mask2->getMessages().size(), 99u);
    EXPECT_EQ(mask2->getMessages().front(), first);
    EXPECT_EQ(mask2->getMessages().back()->getMsg(), "99");
}

TEST_F(ChatTest, NoticeWhenTheClosedPanelGetsAMessageForThePlayer) {
    data().name = "Bob";
    // All the conditions hold here: the panel is closed, its input is empty and a recipient is the
    // player. The badge on the bottom panel goes up with the notice.
    post({{"chatMessage", message("Ann", {{0, "Bob:1"}}, "x", 1)}});
    EXPECT_EQ(panel->getInput()->getText(), kNotice);
    EXPECT_EQ(panel->getPendingNotice(), kNotice);
    EXPECT_EQ(bottom->getChatBadge(), 1);
    // Activating the input counts as having seen the notice and clears it.
    panel->onInputActivated();
    EXPECT_EQ(panel->getPendingNotice(), "");
}

TEST_F(ChatTest, NoNoticeForAnotherNickAnOpenPanelOrTypedText) {
    // "Bob:1" does not name Bo.
    data().name = "Bo";
    // The nick is compared up to the colon and as a whole, so a name that is merely the start of
    // another does not match.
    EXPECT_FALSE(data().m_chat.isAddressedToMe({{0, "Bob:1"}}));
    EXPECT_TRUE(data().m_chat.isAddressedToMe({{0, "Bo:1"}, {1, "Ann"}}));
    EXPECT_TRUE(data().m_chat.isAddressedToMe({{0, "Bo"}}));
    post({{"chatMessage", message("Ann", {{0, "Bob:1"}}, "x", 1)}});
    EXPECT_EQ(panel->getInput()->getText(), "");
    EXPECT_EQ(panel->getPendingNotice(), "");
    EXPECT_EQ(bottom->getChatBadge(), 0);

    data().name = "Bob";
    // "old" serves as a marker: a new notice would overwrite it, so finding it unchanged proves
    // that none was set.
    panel->setPendingNotice("old");
    panel->setOpen(true);
    post({{"chatMessage", message("Ann", {{0, "Bob:1"}}, "x", 1)}});
    EXPECT_EQ(panel->getPendingNotice(), "old");
    EXPECT_EQ(bottom->getChatBadge(), 0);

    // With the panel closed again and the message addressed to the player, the typed text is the
    // only thing left to hold the notice back. It must not be overwritten.
    panel->setOpen(false);
    panel->getInput()->setText(std::string("typing"));
    post({{"chatMessage", message("Ann", {{0, "Bob:1"}}, "x", 1)}});
    EXPECT_EQ(panel->getInput()->getText(), "typing");
    EXPECT_EQ(panel->getPendingNotice(), "old");
    EXPECT_EQ(bottom->getChatBadge(), 0);
}

TEST_F(ChatTest, WithoutAChatPanelNothingHappens) {
    // Takes away the panel first and the whole main GUI afterwards, because the message passes
    // through both on its way to the tabs. The test's own pointer keeps the bottom panel readable.
    gui->setChatPanel(nullptr);
    data().name = "Bob";
    EXPECT_NO_THROW(post({{"chatMessage", message("Ann", {{0, "Bob"}}, "x", 1)}}));
    EXPECT_EQ(bottom->getChatBadge(), 0);
    World::getInstance()->setMainGUI(nullptr);
    EXPECT_NO_THROW(post({{"chatMessage", message("Ann", {{0, "Bob"}}, "x", 1)}}));
}

// ---- chat users -------------------------------------------------------------------------------

BaseUser chatUser(int id, const std::string& nick, const std::string& color = "") {
    // Fills only what these tests read: the id in field 0, the nick in field 2 and the chat colour
    // in field 14.
    BaseUser user;
    user.m_fields.setInt(0, id);
    user.m_fields[2] = nick;
    user.m_fields[14] = color;
    return user;
}

TEST_F(ChatTest, UsersListIsReplacedAndUpdatedRemovalsFirst) {
    ChatVO& chat = data().m_chat;
    // The keys 0 to 2 are only positions in the incoming list; users are stored under their own
    // id. Id 3 appears twice, the later entry wins, and two users remain.
    chat.setUsers({{0, chatUser(3, "Ann")}, {1, chatUser(3, "Ann2")}, {2, chatUser(5, "Bob")}});
    ASSERT_EQ(chat.getUsers().size(), 2u);
    EXPECT_EQ(chat.getUsers().at(3).m_fields.getString(2), "Ann2");
    // The pointer refers to the stored entry itself, so it must not be kept across an update or a
    // clear that removes the user.
    EXPECT_EQ(chat.findUser("Bob"), &chat.getUsers().at(5));
    EXPECT_EQ(chat.findUser("bob"), nullptr);

    // Id 5 is both updated and removed. Because removals run first, the new record survives; the
    // other way round Bob2 would be lost. Id 9 is not in the list and is skipped.
    chat.updateUsers({{0, chatUser(5, "Bob2")}}, {5, 9});
    ASSERT_EQ(chat.getUsers().count(5), 1u);
    EXPECT_EQ(chat.getUsers().at(5).m_fields.getString(2), "Bob2");
    chat.updateUsers({}, {3});
    EXPECT_EQ(chat.getUsers().count(3), 0u);

    chat.clearUsers();
    EXPECT_TRUE(chat.getUsers().empty());
}

TEST_F(ChatTest, FlagmanByChatColour) {
    AmfLongMap<std::string> colors;
    colors[1] = "gold";
    // Setting 91 lists the colours that mark a flagman. They are compared exactly, so "Gold" does
    // not match "gold", and without the setting nobody is one.
    setSettings({{91, colors}});
    EXPECT_TRUE(ChatVO::isFlagman(chatUser(1, "A", "gold")));
    EXPECT_FALSE(ChatVO::isFlagman(chatUser(1, "A", "Gold")));
    setSettings({});
    EXPECT_FALSE(ChatVO::isFlagman(chatUser(1, "A", "gold")));
}

}  // namespace
