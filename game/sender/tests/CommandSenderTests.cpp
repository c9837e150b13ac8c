// The sending half of the command sender: refusals, the envelope, numbering, the pending
// table, log records with masked secrets, and the life of the instance.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "game/sender/GameClient.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/UserVO.h"
#include "world/World.h"

using core::Amf;
using qm::test::object;

namespace {

// A log record flattened to plain values, so a test can compare it after the record itself is
// gone. The source is an empty string when the record had none.
struct LogLine {
    int category;
    std::string source;
    std::string message;
};

// Subscribes to log records as soon as it is built. Records arrive when the bus is flushed, so a
// test calls flush() before it reads `lines`.
class LogRecorder : public EventListener {
public:
    LogRecorder() { Model::getInstance()->addListener(BusEvent::kLogRecord, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        // The cast needs exactly this shared pointer type. A parameter stored as another type
        // throws bad_any_cast, which fails the test instead of losing the record silently.
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        lines.push_back(
            {record->getCategory(), record->getSource() ? *record->getSource() : "", record->getMessage()});
    }
    // Picks out the records of category 6 in the order they arrived, so line i belongs to the i-th
    // logged command and records from other categories do not shift the counts.
    std::vector<LogLine> commandLines() const {
        std::vector<LogLine> out;
        for (const auto& line : lines)
            if (line.category == 6) out.push_back(line);
        return out;
    }
    std::vector<LogLine> lines;
};

// Stands in for the game connection: whatever the sender would transmit is stored in `sent`, which
// the tests read as the wire.
class FakeGameClient : public Varnok::Network::GameClient {
public:
    void send(const Amf& message) override { sent.push_back(message); }
    bool isConnected() const override { return connected; }
    void onPingTimeout() override {}
    // Counts the call and then hands on to the base class, so the base's own disconnect handling
    // still runs.
    void disconnect() override {
        ++disconnects;
        connected = false;
        GameClient::disconnect();
    }
    std::vector<Amf> sent;
    int disconnects = 0;
    bool connected = true;
};

class CommandSenderTest : public ::testing::Test {
protected:
    // The old sender is destroyed first and the queues are flushed before the recorder subscribes.
    // Otherwise events left by an earlier test would land in this test's log lines.
    void SetUp() override {
        MainThreadQueue::getInstance();
        CommandSender::destroyInstance();
        flush();
        log = std::make_unique<LogRecorder>();
        gui = std::make_shared<MainGUI>();
        World::getInstance()->setMainGUI(gui);
        // Each alert becomes one "title|text" string; buttons and flags are dropped. The lambda
        // captures `this`, so TearDown has to remove it before the fixture dies.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool,
                                         bool) { alerts.push_back(title + "|" + text); });
        client = std::make_shared<FakeGameClient>();
    }
    // The world, the user data and the fight model are singletons that outlive the fixture, so the
    // flags a test sets are put back here. The recorder goes last, after the flush, so records
    // from destroying the sender still find a live listener.
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        World::getInstance()->setMainGUI(nullptr);
        World::getInstance()->getUserVO()->getData().m_actionInProgress = false;
        World::getInstance()->getUserVO()->getData().m_punishments.clear();
        FightModel::getInstance()->setActive(false);
        CommandSender::destroyInstance();
        flush();
        log.reset();
    }

    // The main-thread queue goes first because its tasks may post bus events, and the flush that
    // follows delivers them. In the reverse order those events would stay queued.
    static void flush() {
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
    }

    // An accepted enter and an open game connection.
    CommandSender* entered(bool withClient = true) {
        // The session is what makes the sender accept commands, and the client is what makes it
        // number them. Passing false sets the first without the second, for the case of a lost
        // connection.
        CommandSender* sender = CommandSender::getInstance();
        sender->setSession(SessionDescriptor::fromReply(object({{"cid", 7}, {"key", "k"}, {"lang", "ru"}})));
        if (withClient) sender->setGameClient(client);
        return sender;
    }

    std::unique_ptr<LogRecorder> log;
    std::shared_ptr<MainGUI> gui;
    // Shared with the sender. The fixture's own reference keeps the fake alive, so `disconnects`
    // can be read after the sender is destroyed.
    std::shared_ptr<FakeGameClient> client;
    std::vector<std::string> alerts;
};

}  // namespace

// A client is attached but no session is set, so the refusal comes from the missing enter and not
// from a missing connection. It must happen before numbering: the counter is still 1.
TEST_F(CommandSenderTest, NothingIsSentOrLoggedBeforeTheFirstAcceptedEnter) {
    CommandSender* sender = CommandSender::getInstance();
    sender->setGameClient(client);
    EXPECT_EQ(sender->send(object({{"cmd", "getQueuesInfo"}}), false), -1);
    EXPECT_EQ(ScriptClient::sendChatMessage("hi", {}, 1, "ru"), -1);
    flush();
    EXPECT_TRUE(client->sent.empty());
    EXPECT_TRUE(log->commandLines().empty());
    EXPECT_TRUE(sender->getPending().empty());
    EXPECT_EQ(sender->getNextSeq(), 1);
}

// Two commands take numbers 1 and 2. The first also carries a false "urgent" flag, to show that a
// local flag is removed whatever its value.
TEST_F(CommandSenderTest, EnvelopeIsNumberedRecordedAndLogged) {
    CommandSender* sender = entered();
    const Amf command = object({{"cmd", "auctionBid"}, {"lotId", 5}, {"urgent", false}});
    EXPECT_EQ(sender->send(command, true), 1);
    EXPECT_EQ(sender->send(object({{"cmd", "getQueuesInfo"}}), false), 2);
    flush();

    // The caller's object is unchanged.
    EXPECT_TRUE(command.hasKey("urgent"));
    // The sender adds its fields to a copy. If it wrote into the caller's object, a command sent
    // twice would carry the first call's number.
    EXPECT_FALSE(command.hasKey("seq"));

    ASSERT_EQ(client->sent.size(), 2u);
    // A reference into the vector, valid here because nothing is sent after it is taken; another
    // send could reallocate `sent`.
    const Amf& wire = client->sent[0];
    EXPECT_EQ(wire.get("cmd").toString(), "auctionBid");
    EXPECT_EQ(wire.get("lotId").toInt(), 5);
    EXPECT_EQ(wire.get("xxx").toString(), "desktop");
    // The kind is checked apart from the value, since toInt() alone would not show that the number
    // had been stored as another kind.
    EXPECT_EQ(wire.get("seq").getKind(), core::AmfKind::Integer);
    EXPECT_EQ(wire.get("seq").toInt(), 1);
    EXPECT_FALSE(wire.hasKey("urgent"));
    EXPECT_FALSE(wire.hasKey("async"));
    EXPECT_EQ(client->sent[1].get("seq").toInt(), 2);

    ASSERT_EQ(sender->getPending().size(), 2u);
    // The pending table is keyed by the sequence number, and `silent` is the second argument of
    // send(): true for number 1, false for number 2.
    const auto& pending = sender->getPending().at(1);
    EXPECT_TRUE(pending.silent);
    EXPECT_EQ(pending.envelope.dump(), wire.dump());
    EXPECT_FALSE(sender->getPending().at(2).silent);

    const auto lines = log->commandLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].source, "<< CMD: auctionBid -sync -seq=1");
    EXPECT_EQ(lines[0].message, wire.dump());
    EXPECT_EQ(lines[1].source, "<< CMD: getQueuesInfo -sync -seq=2");
}

// The label follows the truth of the flags and "urgent" wins over "async": both true gives
// "urgent", a string "1" in "async" alone gives "async", and false, "0" or 0 count as not set and
// give "sync".
TEST_F(CommandSenderTest, LocalFlagsChooseTheLogLabelAndNeverReachTheWire) {
    // An undefined value here means the key is left out of the command, which keeps a missing flag
    // apart from one that is present but false.
    struct Case {
        Amf urgent, async;
        const char* label;
    };
    const std::vector<Case> cases = {
        {Amf(true), Amf(true), "urgent"}, {Amf(), Amf("1"), "async"}, {Amf(false), Amf(), "sync"},
        {Amf("0"), Amf(0), "sync"},       {Amf(1), Amf(), "urgent"},
    };
    CommandSender* sender = entered();
    int seq = 1;
    for (const Case& c : cases) {
        Amf command = object({{"cmd", "look"}});
        if (!c.urgent.isUndefined()) command["urgent"] = c.urgent;
        if (!c.async.isUndefined()) command["async"] = c.async;
        EXPECT_EQ(sender->send(command, false), seq++);
    }
    flush();
    const auto lines = log->commandLines();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Case 0 was sent as number 1, hence i + 1. For i = 1 the expected source is "<< CMD: look
        // -async -seq=2".
        EXPECT_EQ(lines[i].source,
                  std::string("<< CMD: look -") + cases[i].label + " -seq=" + std::to_string(i + 1));
        EXPECT_FALSE(client->sent[i].hasKey("urgent"));
        EXPECT_FALSE(client->sent[i].hasKey("async"));
    }
}

// A ping uses up a number without carrying it: the three sends return 1, 2 and 3, the ping is
// pending under 2, and the next command goes out with seq 3. Only the two "look" commands reach
// the command log.
TEST_F(CommandSenderTest, PingIsRecordedUnderTheCounterWithoutSeqOrLogRecord) {
    CommandSender* sender = entered();
    EXPECT_EQ(sender->send(object({{"cmd", "look"}}), false), 1);
    EXPECT_EQ(sender->send(object({{"cmd", "ping"}, {"async", true}}), false), 2);
    EXPECT_EQ(sender->send(object({{"cmd", "look"}}), false), 3);
    flush();

    ASSERT_EQ(client->sent.size(), 3u);
    const Amf& ping = client->sent[1];
    EXPECT_FALSE(ping.hasKey("seq"));
    EXPECT_EQ(ping.get("xxx").toString(), "desktop");
    EXPECT_TRUE(ping.hasKey("async"));  // a ping keeps its flags
    EXPECT_EQ(sender->getPending().at(2).envelope.get("cmd").toString(), "ping");
    EXPECT_EQ(client->sent[2].get("seq").toInt(), 3);
    EXPECT_EQ(log->commandLines().size(), 2u);
}

// The gate has to act before the number is taken, the log record written and the pending entry
// made. If it came later, a refused command would leave a gap in the numbering or an entry for
// something that was not sent.
TEST_F(CommandSenderTest, GatedCommandLeavesNoStateBehind) {
    CommandSender* sender = entered();
    EXPECT_EQ(sender->send(object({{"cmd", "look"}}), false), 1);
    flush();
    const std::size_t linesBefore = log->commandLines().size();

    World::getInstance()->getUserVO()->getData().m_actionInProgress = true;
    EXPECT_EQ(sender->send(object({{"cmd", "attackBot"}, {"botId", 3}}), false), -1);
    // The script call passes the same gate, so it returns -1 and raises the second of the two
    // alerts expected below.
    EXPECT_EQ(ScriptClient::useItem("12", "bag"), -1);
    flush();

    // One command was accepted before the flag was set, so the next number is still 2 after both
    // refusals.
    EXPECT_EQ(sender->getNextSeq(), 2);
    EXPECT_EQ(sender->getPending().size(), 1u);
    EXPECT_EQ(sender->getPending().count(2), 0u);
    EXPECT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(log->commandLines().size(), linesBefore);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], "Внимание|Невозможно выполнить данное действие");

    // A command that no gate lists still goes, and takes the next number.
    EXPECT_EQ(sender->send(object({{"cmd", "sendChatMessage"}}), false), 2);
}

// The log record is written before the connection is checked, while the counter moves on after it.
// Both refused commands are therefore logged with seq=1, and the first command sent over a real
// client gets 1 again.
TEST_F(CommandSenderTest, WithoutAGameConnectionTheCommandIsLoggedButNotNumbered) {
    CommandSender* sender = entered(false);
    EXPECT_EQ(sender->send(object({{"cmd", "look"}}), false), -1);
    EXPECT_EQ(sender->send(object({{"cmd", "getQueuesInfo"}}), false), -1);
    flush();
    const auto lines = log->commandLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].source, "<< CMD: look -sync -seq=1");
    EXPECT_EQ(lines[1].source, "<< CMD: getQueuesInfo -sync -seq=1");
    EXPECT_TRUE(sender->getPending().empty());

    sender->setGameClient(client);
    EXPECT_EQ(sender->send(object({{"cmd", "look"}}), false), 1);
}

// For these two commands the log hides "msg" but keeps the other fields, so "Ann" can still be
// found. The same field in a chat message stays readable, so the rule depends on the command's
// name.
TEST_F(CommandSenderTest, ComplaintAndTicketTextsStayOutOfTheCommandLog) {
    CommandSender* sender = entered();
    sender->send(object({{"cmd", "complain"}, {"type", "chat"}, {"from", "Ann"}, {"msg", "гадость"}}), false);
    sender->send(object({{"cmd", "addMentorsTicketFromChat"}, {"from", "Ann"}, {"msg", "помогите"}}), false);
    sender->send(object({{"cmd", "sendChatMessage"}, {"msg", "привет"}}), false);
    flush();
    const auto lines = log->commandLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message.find("гадость"), std::string::npos);
    EXPECT_NE(lines[0].message.find("Ann"), std::string::npos);
    EXPECT_EQ(lines[1].message.find("помогите"), std::string::npos);
    EXPECT_NE(lines[2].message.find("привет"), std::string::npos) << "other commands keep their text";
    // The wire keeps the texts.
    EXPECT_EQ(client->sent[0].get("msg").toString(), "гадость");
    // The client gets the full text, so the masking must work on what is logged and not on the
    // envelope that is sent.
    EXPECT_EQ(client->sent[1].get("msg").toString(), "помогите");
}

TEST_F(CommandSenderTest, SecretFieldsAreMaskedInTheCommandLog) {
    CommandSender* sender = entered();
    sender->send(object({{"cmd", "enter"}, {"key", "entry-key-123"}, {"cid", "7"}}), false);
    sender->send(object({{"cmd", "changePassword"}, {"password", "hunter2"}, {"cookies", "sid=abc"}}), false);
    flush();
    const auto lines = log->commandLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.message.find("entry-key-123"), std::string::npos);
        EXPECT_EQ(line.message.find("hunter2"), std::string::npos);
        EXPECT_EQ(line.message.find("sid=abc"), std::string::npos);
        // The mask itself must appear, which shows that the value was replaced and the field was
        // not simply dropped.
        EXPECT_NE(line.message.find("********"), std::string::npos);
    }
    // The search includes the quotes, so it matches the string value of "cid" and not a 7 inside
    // some other number.
    EXPECT_NE(lines[0].message.find("\"7\""), std::string::npos);
    // The wire keeps the real values.
    EXPECT_EQ(client->sent[0].get("key").toString(), "entry-key-123");
}

// An action in progress, a punishment and an active fight are all set up, yet the command passes:
// without a "cmd" there is no name for a gate to match.
TEST_F(CommandSenderTest, CommandWithoutNameIsNumberedAndSent) {
    CommandSender* sender = entered();
    World::getInstance()->getUserVO()->getData().m_actionInProgress = true;
    {
        // The enum gives "prison" the value 2 and the stored punishment holds the same 2, so the
        // two agree when a punishment is looked up by name.
        AmfMap<AmfMap<int>> enums;
        enums["punishmentType"]["prison"] = 2;
        World::getInstance()->setEnum(std::move(enums));
        World::getInstance()->getUserVO()->getData().m_punishments[1].setInt(1, 2);
    }
    FightModel::getInstance()->setActive(true);
    EXPECT_EQ(sender->send(object({{"x", 1}}), false), 1);
    flush();
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0].get("seq").toInt(), 1);
    EXPECT_TRUE(alerts.empty());
}

// After destroyInstance() the old pointer must not be used, so the checks go through a newly
// fetched instance. It starts without session, client or pending entries, and its clock is back at
// zero.
TEST_F(CommandSenderTest, DestroyDisconnectsAndTheNextInstanceStartsFresh) {
    CommandSender* sender = entered();
    sender->send(object({{"cmd", "look"}}), false);
    // update() returns the running total and not the step: 0.5, then 0.5 + 0.25 = 0.75. Both steps
    // are exact in binary, so going from float to double adds no rounding.
    EXPECT_DOUBLE_EQ(sender->update(0.5f), 0.5);
    EXPECT_DOUBLE_EQ(sender->update(0.25f), 0.75);
    CommandSender::destroyInstance();
    EXPECT_EQ(client->disconnects, 1);

    CommandSender* fresh = CommandSender::getInstance();
    EXPECT_EQ(fresh->getNextSeq(), 1);
    EXPECT_FALSE(fresh->getSession());
    EXPECT_FALSE(fresh->getGameClient());
    EXPECT_TRUE(fresh->getPending().empty());
    EXPECT_DOUBLE_EQ(getServerTime(), 0.0);
}
