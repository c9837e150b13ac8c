// Server times of the chat read from server bytes: a message time no clock can show, and a
// silence whose end lies far beyond any clock when the player then sends a line.

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatTimeLabel.h"
#include "modules/chat/tests/SocialFixture.h"
#include "protocol/events/WorldEvents.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Turns each pair of hex digits into one byte; an odd digit at the end is ignored, and stoi throws
// on a pair that does not start with a hex digit. The result may hold zero bytes, so its length
// has to be used, not a terminator.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty string.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

/// A private message whose "msgTime" is 4.6e233.
const char* const kHugeTimeMessageHex = "09010f6368616e6e656c04010f6d736754696d6505707269000100000001";
/// A "gagSet" event of 60 seconds, reason "r", ending at 1e300.
const char* const kEndlessGagHex =
    "09010d6576656e7473090301090107657674060d6761675365740d706572696f64043c0d726561736f6e0603720974696d65057e37"
    "e43c8800759c0101";

// Serves as the channel's number; its bit happens to be 2 as well, which is why the tab below has
// mask 2.
constexpr int kAreaChannel = 2;

// A smaller ground than the panel tests need: one channel, area, with no check and no language,
// which is enough for a tab that can send.
class ChatServerTimesTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        AmfLongMap<ChatChannel> channels;
        PropertyBag& area = channels[kAreaChannel].m_fields;
        area.setInt(1, kAreaChannel);
        area.setInt(2, 2);
        area.setInt(4, kAreaChannel);
        store(&World::setChatChannels, std::move(channels));
        AmfMap<AmfMap<int>> enums;
        enums["chatChannel"]["area"] = kAreaChannel;
        World::getInstance()->setEnum(std::move(enums));
        panel = std::make_shared<GUIChatPanel>(gui->getWidth(), 0);
        panel->init();
        gui->setChatPanel(panel);
        sent.clear();
    }
    void TearDown() override {
        // The silence came in through a server event and sits in the player's data, so it is
        // emptied here and not left to the next test.
        data().m_gag = PropertyBag();
        panel.reset();
        SocialTest::TearDown();
    }
    std::shared_ptr<GUIChatPanel> panel;
};

// Runs the label's text helper over times no calendar holds, then builds a real label from the
// decoded message, so the way through ChatMessage is checked too.
TEST_F(ChatServerTimesTest, MessageTimesShowAsAClockWhateverTheServerSends) {
    bool decoded = false;
    const core::Amf huge = decodeAmf(fromHex(kHugeTimeMessageHex), &decoded);
    ASSERT_TRUE(decoded);
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 19;
    day.tm_hour = 23;
    day.tm_min = 59;
    const double honest = static_cast<double>(timegm(&day));
    const struct {
        const char* what;
        double msgTime;
        int offset;
        // For the huge times only the shape is fixed; not-a-number has one set answer, "00:00".
        const char* expected;  // empty: any clock text
    } cases[] = {
        {"4.6e233 from the bytes", huge.get("msgTime").toDouble(), 10800, ""},
        {"1e300", 1e300, 0, ""},
        {"-1e300", -1e300, 0, ""},
        {"not a number", std::nan(""), 0, "00:00"},
        {"an honest time", honest, 10800, "02:59"},
        {"an honest time, no offset", honest, 0, "23:59"},
    };
    // regex_match wants the whole text to fit, so a long number or a sign in front fails.
    const std::regex clock("[0-2][0-9]:[0-5][0-9]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = GUIChatTimeLabel::timeText(c.msgTime, c.offset);
        EXPECT_TRUE(std::regex_match(text, clock)) << text;
        if (*c.expected) EXPECT_EQ(text, c.expected);
    }
    auto message = std::make_shared<ChatMessage>(huge);
    auto label = std::make_shared<GUIChatTimeLabel>(message, 0);
    label->init();
    EXPECT_TRUE(std::regex_match(label->getStoredText(), clock)) << label->getStoredText();
}

TEST_F(ChatServerTimesTest, ASilenceEndingBeyondAnyClockRefusesTheLineWithABoundedTime) {
    bool decoded = false;
    const core::Amf endless = decodeAmf(fromHex(kEndlessGagHex), &decoded);
    ASSERT_TRUE(decoded);
    // Same event with an end long past. The line is still refused, so the end time only shapes the
    // text and does not lift the silence.
    core::Amf past = endless;
    past["events"][0]["time"] = -1e300;
    core::Amf honest = endless;
    honest["events"][0]["time"] = getServerTime() + 125.0;
    const struct {
        const char* what;
        core::Amf message;
    } cases[] = {
        {"ending at 1e300 (the bytes)", endless},
        {"ending at -1e300", past},
        {"ending in two minutes", honest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The silence takes the server's way in, as a response with events, instead of being
        // written into the player's data.
        CommandSender::getInstance()->onResponse(c.message);
        flush();
        // Field 0 is the period from the event, which shows that the event was taken in even with
        // an end time like this.
        ASSERT_EQ(data().m_gag.getInt(0), 60);
        ChatTabData tabData("chatTab#t", "chatTab#t", 2, {}, {}, false, false);
        auto tab = panel->getChannelTabPanel().addChatTab(tabData, false);
        panel->getChannelTabPanel().selectTab(tab);
        panel->showTab(tab);
        panel->getInput()->setText("привет");
        sent.clear();
        BusRecorder lines({BusEvent::kChatMessage});
        panel->sendMessage();
        flush();
        EXPECT_TRUE(sentCommands("sendChatMessage").empty());
        const auto posted = lines.of(BusEvent::kChatMessage);
        ASSERT_EQ(posted.size(), 1u);
        const std::string line = boost::any_cast<std::shared_ptr<ChatMessage>>(posted[0].at("chatMessage"))->getMsg();
        // Only the start is compared, since the time left differs from case to case.
        EXPECT_EQ(line.rfind("На Вас наложено Заклинание тишины. Вы не можете писать в чат еще", 0), 0u) << line;
        EXPECT_NE(line.find("Причина: r"), std::string::npos) << line;
        // The size is in bytes. The fixed start alone takes 116, and 1e300 written out has 301
        // digits, so a time printed in full would go over 400.
        EXPECT_LT(line.size(), 400u) << line;
        panel->update(6.f);
    }
}

}  // namespace
}  // namespace qm::test
