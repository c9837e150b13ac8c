// Routing of server messages: replies matched to pending commands, events, bus event 19,
// log records, the failure alert and the nesting limit.

#include <list>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/Replies.h"
#include "tests/support/AmfTestHelpers.h"
#include "world/World.h"

using core::Amf;
using qm::test::object;

namespace {

// One server-data bus event as the recorder saw it: the event together with the batch it was
// posted with, so tests can check that several events share one batch.
struct Posted {
    std::shared_ptr<BaseEvent> event;
    CommandSender::EventBatch pack;
};

// A log record flattened to plain values. A record without a source is kept with an empty string,
// so tests can compare sources without a null check.
struct RoutingLogLine {
    int category;
    std::string source;
    std::string message;
};

class RoutingRecorder : public EventListener {
public:
    RoutingRecorder() {
        // Only these two ids are subscribed, which is why onEvent can treat whatever is not
        // kServerData as a log record.
        Model::getInstance()->addListener(BusEvent::kServerData, this);
        Model::getInstance()->addListener(BusEvent::kLogRecord, this);
    }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        if (eventId == BusEvent::kServerData) {
            // any_cast throws when the stored type is not exactly the one named, so a change to
            // the payload's type breaks these tests instead of being recorded wrongly.
            posted.push_back({boost::any_cast<std::shared_ptr<BaseEvent>>(params.at("evt")),
                              boost::any_cast<CommandSender::EventBatch>(params.at("pack"))});
        } else {
            auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
            logs.push_back({record->getCategory(), record->getSource() ? *record->getSource() : "",
                            record->getMessage()});
        }
    }
    std::vector<Posted> posted;
    std::vector<RoutingLogLine> logs;
};

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Flushed before the recorder exists, so that events still queued from earlier tests are
        // not counted in this one.
        Model::getInstance()->flush();
        recorder = std::make_unique<RoutingRecorder>();
        // Alerts are kept as "title|text". The hook captures this fixture, but is held statically
        // by CommandSender, so TearDown has to remove it before the fixture goes away.
        CommandSender::setAlertHook([this](const std::string& title, const std::string& text) {
            alerts.push_back(title + "|" + text);
        });
    }
    void TearDown() override {
        CommandSender::setAlertHook(nullptr);
        recorder.reset();
    }
    // Hands the message over as if the server had sent it, then flushes the bus so that the
    // recorder has received everything by the time the caller asserts.
    void route(const Amf& message) {
        CommandSender::getInstance()->onResponse(message);
        Model::getInstance()->flush();
    }
    // Registers a command as awaiting its reply without sending anything. A later message with the
    // same "seq" is matched to it, and the command's name determines the type of the reply event.
    void expectPending(int seq, const char* command, bool silent = false) {
        CommandSender::getInstance()->addPending(
            seq, object({{"cmd", command}, {"seq", seq}, {"xxx", "desktop"}}), silent);
    }
    std::unique_ptr<RoutingRecorder> recorder;
    std::vector<std::string> alerts;
};

TEST_F(RoutingTest, ReplyAndItsEventsShareOnePackInOrder) {
    expectPending(12, "getQueuesInfo");
    route(
        object({{"seq", 12},
                {"time", 1000.5},
                {"events", Amf(std::vector<Amf>{object({{"evt", "mana"}}), object({{"evt", "addBuff"}})})}}));

    ASSERT_EQ(recorder->posted.size(), 3u);
    const auto& pack = recorder->posted[0].pack;
    // One reply plus the two entries of "events" make three, with the reply first.
    ASSERT_EQ(pack->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->posted[i].pack, pack);
        EXPECT_EQ(recorder->posted[i].event, (*pack)[i]);
    }
    auto reply = recorder->posted[0].event;
    EXPECT_EQ(reply->getType(), QueuesInfo::kType);
    EXPECT_EQ(reply->m_evt, "getQueuesInfo");
    EXPECT_EQ(reply->getTime(), 1000.5);
    EXPECT_EQ(recorder->posted[1].event->getType(), 28);
    EXPECT_EQ(recorder->posted[2].event->getType(), 14);
    // The two events carry no time or command of their own in the message; both are taken from the
    // reply that brought them.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(recorder->posted[i].event->m_replyTo, "getQueuesInfo");
        EXPECT_EQ(recorder->posted[i].event->getTime(), 1000.5);
    }
    ASSERT_TRUE(reply->getReplyEvents());
    EXPECT_EQ(reply->getReplyEvents()->size(), 2u);
    EXPECT_EQ(getServerTime(), 1000.5);
    // A matched reply uses up its pending entry.
    EXPECT_EQ(CommandSender::getInstance()->getPending().count(12), 0u);

    // One message gives two records here: category 7 for the reply, naming the command and its
    // seq, and category 8 for the events.
    ASSERT_EQ(recorder->logs.size(), 2u);
    EXPECT_EQ(recorder->logs[0].category, 7);
    EXPECT_EQ(recorder->logs[0].source, ">> RESPONSE to getQueuesInfo: -seq=12");
    EXPECT_EQ(recorder->logs[1].category, 8);
    EXPECT_EQ(recorder->logs[1].source, ">> ASYNC SERVER DATA");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RoutingTest, PingReplyIsPostedWithoutResponseRecord) {
    expectPending(40, "ping");
    route(object({{"seq", 40}, {"status", true}}));
    ASSERT_EQ(recorder->posted.size(), 1u);
    EXPECT_EQ(recorder->posted[0].event->getType(), ServerPong::kType);
    EXPECT_TRUE(recorder->logs.empty());
}

TEST_F(RoutingTest, FailureAlertUnlessSilent) {
    expectPending(41, "useItem", true);
    route(object({{"seq", 41}, {"status", false}, {"error", "Нельзя"}}));
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(recorder->posted.size(), 1u);
    // Silence suppresses only the alert; the failed reply is still posted for listeners.
    EXPECT_FALSE(recorder->posted[0].event->getStatus());

    // Unmatched "seq": unasked data, the error is shown (dump of a text: in double quotes).
    route(object({{"seq", 9999}, {"status", false}, {"error", "Нельзя"}}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Информация|\"Нельзя\"");
    // Still the one event from the silent command: a failure that matches no pending command posts
    // nothing.
    EXPECT_EQ(recorder->posted.size(), 1u);

    // No "error": nothing shown.
    expectPending(42, "useItem");
    route(object({{"seq", 42}, {"status", false}}));
    EXPECT_EQ(alerts.size(), 1u);
}

// The hook the main screen installs at start-up: the error reaches the world's main screen as an
// alert with no buttons, not exclusive, closed by its button, and no close callback.
TEST_F(RoutingTest, InstalledAlertHookShowsTheErrorOnTheMainScreen) {
    struct Shown {
        std::string title, text;
        std::size_t buttons;
        bool exclusive, closeOnButton;
    };
    std::vector<Shown> shown;
    // The observer writes to a local vector by reference, so it must be cleared before this test
    // returns.
    MainGUI::setAlertObserver([&shown](const std::string& title, const std::string& text,
                                       const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                       bool closeOnButton) {
        shown.push_back({title, text, buttons.size(), exclusive, closeOnButton});
    });
    MainGUI::installHooks();

    // Before the world has a main screen nothing is shown.
    World::getInstance()->setMainGUI(nullptr);
    // Without a "seq" the message matches no pending command, so the error is shown without
    // calling expectPending first.
    route(object({{"status", false}, {"error", "Нельзя"}}));
    EXPECT_TRUE(shown.empty());

    World::getInstance()->setMainGUI(std::make_shared<MainGUI>());
    route(object({{"status", false}, {"error", "Нельзя"}}));
    // World and observer are reset before the assertions, because a failing ASSERT leaves the
    // function at once and would skip any clean-up placed after it.
    World::getInstance()->setMainGUI(nullptr);
    MainGUI::setAlertObserver(nullptr);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Информация");
    EXPECT_EQ(shown[0].text, "\"Нельзя\"");
    EXPECT_EQ(shown[0].buttons, 0u);
    EXPECT_FALSE(shown[0].exclusive);
    EXPECT_TRUE(shown[0].closeOnButton);
    EXPECT_TRUE(alerts.empty());  // the fixture's own hook was replaced
}

TEST_F(RoutingTest, EmptyEventsPostNothingButAreLogged) {
    route(object({{"events", Amf(std::vector<Amf>{})}}));
    EXPECT_TRUE(recorder->posted.empty());
    ASSERT_EQ(recorder->logs.size(), 1u);
    EXPECT_EQ(recorder->logs[0].category, 8);
}

TEST_F(RoutingTest, DumpsMaskSecrets) {
    expectPending(43, "enterGame");
    // Here "events" is an object keyed "0" instead of an array. One masked value sits in the reply
    // itself and the other inside a nested event.
    route(object({{"seq", 43},
                  {"token", "s3cr3t-value"},
                  {"events", object({{"0", object({{"evt", "newLogin"}, {"key", "k3y-value"}})}})}}));
    ASSERT_EQ(recorder->logs.size(), 2u);
    for (const RoutingLogLine& line : recorder->logs) {
        EXPECT_EQ(line.message.find("s3cr3t-value"), std::string::npos);
        EXPECT_EQ(line.message.find("k3y-value"), std::string::npos);
        // Requiring the mask as well makes the test fail if a record merely left the values out.
        EXPECT_NE(line.message.find("********"), std::string::npos);
    }
}

TEST_F(RoutingTest, SecretInAMessageThatRefersToItselfIsLoggedMasked) {
    // {"events": [], "b": {"password": "pw-in-clear", "a": <the whole message>}}
    const std::string text =
        "09 01 0D 65 76 65 6E 74 73 09 01 01 03 62 09 01 11 70 61 73 73 77 6F 72 64 06 17 70 77 2D 69 6E 2D "
        "63 6C 65 61 72 03 61 09 00 01 01";
    std::vector<std::uint8_t> bytes;
    // Each byte takes three characters, two hex digits and a space. The bound i + 1 < size still
    // admits the last pair, which has no space after it.
    for (std::size_t i = 0; i + 1 < text.size(); i += 3)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    Amf message;
    ASSERT_EQ(message.decode(bytes), static_cast<int>(bytes.size()));
    route(message);
    ASSERT_EQ(recorder->logs.size(), 1u);
    const std::string& logged = recorder->logs[0].message;
    EXPECT_EQ(logged.find("pw-in-clear"), std::string::npos) << logged;
    // Both copies of the password are there, masked, and nothing else was added.
    std::size_t masks = 0;
    // Searching again from at + 1 also counts overlapping matches, so a mask longer than eight
    // asterisks would raise the count and fail the test.
    for (std::size_t at = logged.find("********"); at != std::string::npos;
         at = logged.find("********", at + 1))
        ++masks;
    EXPECT_EQ(masks, 2u) << logged;
}

// Builds the chain from the inside out: nestedEvents(1) is a lone "damage", nestedEvents(3) is
// "cast" holding "cast" holding "damage".
Amf nestedEvents(int levels) {
    Amf events = Amf(std::vector<Amf>{object({{"evt", "damage"}})});
    for (int i = 1; i < levels; ++i)
        events = Amf(std::vector<Amf>{object({{"evt", "cast"}, {"events", events}})});
    return events;
}

TEST_F(RoutingTest, EventsNestedDeeperThan32LevelsAreRefusedWhole) {
    // Server time outlives a single test, so the expected times are relative to its current value.
    const double before = getServerTime();
    expectPending(44, "castSpell");
    route(object({{"seq", 44}, {"time", before + 50}, {"events", nestedEvents(33)}}));
    EXPECT_TRUE(recorder->posted.empty());
    // The refusal comes before any effect: neither the reply nor the server time gets through, and
    // one category 1 record is left.
    EXPECT_EQ(getServerTime(), before);
    ASSERT_EQ(recorder->logs.size(), 1u);
    EXPECT_EQ(recorder->logs[0].category, 1);

    recorder->logs.clear();
    // The same seq is reused without a new expectPending. The reply is matched all the same, so
    // the refused message did not use up the pending command.
    route(object({{"seq", 44}, {"time", before + 60}, {"events", nestedEvents(32)}}));
    ASSERT_EQ(recorder->posted.size(), 2u);  // the reply and the outermost event
    EXPECT_EQ(getServerTime(), before + 60);
    // All 32 levels were built.
    auto event = recorder->posted[1].event;
    int depth = 1;
    // Only the outermost event is posted, so deeper levels are reached through the first sub-event
    // of each. The innermost one may have a null or an empty list.
    while (event->getSubEvents() && !event->getSubEvents()->empty()) {
        event = event->getSubEvents()->front();
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    // The innermost event is the "damage" one, which shows that the walk reached the real end of
    // the chain.
    EXPECT_EQ(event->getType(), 24);
}

}  // namespace
