// The double's command gates: the client's four lists refused from the double's own state (the
// character's punishments and its running fight) before any handler, with the client's messages,
// on the framed TCP connection and the HTTPS channel alike; the fight's requests only where the
// fight is.

#include "devserver/server/CommandGates.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/tests/DevServerTestSupport.h"

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/DevFight.h"
#include "protocol/script/CommandGateLists.h"
#include "protocol/script/CommandNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace qm::devserver {
namespace gate_tests {

namespace lists = Varnok::Network::Logic;
using core::Amf;

const std::string kAction = lists::kActionGateMessage;
const std::string kPunished = lists::kPunishmentGateMessage;
const std::string kFight = lists::kFightGateMessage;

std::set<std::string> allGateNames() {
    std::set<std::string> out;
    for (const auto* names :
         {&lists::actionGateNames(), &lists::prisonGateNames(), &lists::punishmentGateNames(), &lists::fightGateNames()})
        out.insert(names->begin(), names->end());
    return out;
}

bool isGateMessage(const std::string& error) { return error == kAction || error == kPunished || error == kFight; }

TEST(CommandGates, TheListsHoldTheClientsNamesAndOverlapAsTheClientsDo) {
    EXPECT_EQ(lists::actionGateNames().size(), 91u);
    EXPECT_EQ(lists::prisonGateNames().size(), 23u);
    EXPECT_EQ(lists::punishmentGateNames().size(), 26u);
    EXPECT_EQ(lists::fightGateNames().size(), 42u);
    EXPECT_EQ(allGateNames().size(), 98u);
    for (const std::string& name : lists::fightGateNames()) EXPECT_TRUE(lists::actionGateNames().count(name)) << name;
}

// Every name of a gate is refused under the gate's condition alone, with its message, and no name
// is refused without any condition; the order is action, prison, punishment, fight.
TEST(CommandGates, EachGateRefusesItsNamesUnderItsConditionOnly) {
    struct Gate {
        const char* what;
        GateState state;
        const std::unordered_set<std::string>& names;
        const std::string& message;
    };
    GateState action, prison, punished, fight;
    action.inAction = true;
    prison.inPrison = prison.punished = true;
    punished.punished = true;
    fight.inFight = true;
    const Gate gates[] = {
        {"action", action, lists::actionGateNames(), kAction},
        {"prison", prison, lists::prisonGateNames(), kPunished},
        {"punishment", punished, lists::punishmentGateNames(), kPunished},
        {"fight", fight, lists::fightGateNames(), kFight},
    };
    for (const Gate& gate : gates) {
        for (const std::string& name : allGateNames()) {
            const std::string refusal = gateRefusal(name, gate.state);
            // Prison counts as a punishment: its state refuses the punishment gate's names too.
            const bool listed = gate.names.count(name) ||
                                (gate.state.inPrison && lists::punishmentGateNames().count(name));
            EXPECT_EQ(refusal, listed ? gate.message : std::string()) << gate.what << " " << name;
            EXPECT_EQ(gateRefusal(name, GateState{}), "") << name;
        }
    }
    // The client's edge cases.
    EXPECT_EQ(gateRefusal("useItem", prison), kPunished);
    EXPECT_EQ(gateRefusal("getLoan", prison), kPunished);
    GateState both = fight;
    both.inAction = true;
    EXPECT_EQ(gateRefusal("attackBot", both), kAction);
    EXPECT_EQ(gateRefusal("useItem", fight), "");
    EXPECT_EQ(gateRefusal("UseItem", action), "");
    EXPECT_EQ(gateRefusal("castSpell", fight), "");
}

TEST(CommandGates, TheStateComesFromThePunishmentsAndTheFight) {
    Character c;
    EXPECT_FALSE(gateStateOf(c).punished || gateStateOf(c).inPrison || gateStateOf(c).inFight ||
                 gateStateOf(c).inAction);
    c.punishments["1"]["type"] = devcontent::kPunishmentShackles;
    EXPECT_TRUE(gateStateOf(c).punished);
    EXPECT_FALSE(gateStateOf(c).inPrison);
    c.punishments["2"]["type"] = devcontent::kPunishmentPrison;
    EXPECT_TRUE(gateStateOf(c).inPrison);
    c.fight.id = "f1";
    EXPECT_TRUE(gateStateOf(c).inFight);
}

// A fighter acts only where its fight is: the fight's requests from another location are refused.
TEST(CommandGates, TheFightsRequestsComeOnlyFromTheFightsLocation) {
    Character c;
    c.areaId = 1;
    EXPECT_EQ(fightActionRefusal("castSpell", c), "");  // not in a fight: the handler decides
    c.fight.id = "f1";
    c.fight.areaId = 1;
    for (const char* name : {"castSpell", "completeTurn", "fightSetTarget", "fightUnbind", "fightReady"})
        EXPECT_EQ(fightActionRefusal(name, c), "") << name;
    c.areaId = 2;
    for (const char* name : {"castSpell", "completeTurn", "fightSetTarget", "fightUnbind", "fightReady"})
        EXPECT_EQ(fightActionRefusal(name, c), fighttext::kNotInFight) << name;
    EXPECT_EQ(fightActionRefusal("getUserPubData", c), "");
}

// ---- the real double, over TCP and over the HTTPS channel ----

/// The names the double receives at all (others end the session as unknown), in a fixed order.
std::vector<std::string> receivable(const std::set<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (lists::isCommandName(name) || test::gameCommandTable().find(name)) out.push_back(name);
    return out;
}

/// The arguments that make a command otherwise acceptable where that is easy to give.
Amf argumentsOf(const std::string& name) {
    Amf args(core::AmfKind::Array);
    if (name == "getLoan") args["amount"] = 100;
    if (name == "moneyToClan") args["game"] = 1;
    if (name == "teleport") args["areaId"] = 2;
    return args;
}

/// One player's game connection: sends a command and waits for its reply.
class GameLine {
public:
    virtual ~GameLine() = default;
    virtual bool enter(const Amf& created) = 0;
    virtual std::optional<Amf> ask(const std::string& name, Amf args) = 0;
};

class TcpLine : public GameLine {
public:
    explicit TcpLine(const qm::test::DevServerProcess& server) : m_server(server) {}
    bool enter(const Amf& created) override {
        m_client = std::make_unique<qm::test::FramedClient>(m_server.tcpPort());
        return m_client->ok() && ask("enter", qm::test::enterCommand(created, 0)).value_or(Amf()).get("status").toBool();
    }
    std::optional<Amf> ask(const std::string& name, Amf args) override {
        args["cmd"] = name;
        const int seq = ++m_seq;
        args["seq"] = seq;
        if (!m_client->send(args)) return std::nullopt;
        for (;;) {
            auto message = m_client->receive(10s);
            if (!message) return std::nullopt;
            if (message->hasKey("seq") && message->get("seq").toInt() == seq) return message;
        }
    }

private:
    const qm::test::DevServerProcess& m_server;
    std::unique_ptr<qm::test::FramedClient> m_client;
    int m_seq = 0;
};

/// The channel's posts and polls on one kept-alive connection, as a client's session sends them
/// (a new connection per request would spend most of the case on TLS handshakes).
class HttpsLine : public GameLine {
public:
    explicit HttpsLine(const qm::test::DevServerProcess& server) : m_server(server), m_curl(curl_easy_init()) {}
    ~HttpsLine() override { curl_easy_cleanup(m_curl); }
    HttpsLine(const HttpsLine&) = delete;
    HttpsLine& operator=(const HttpsLine&) = delete;
    bool enter(const Amf& created) override {
        m_channel = created.get("http").toString();
        return ask("enter", qm::test::enterCommand(created, 0)).value_or(Amf()).get("status").toBool();
    }
    std::optional<Amf> ask(const std::string& name, Amf args) override {
        args["cmd"] = name;
        const int seq = ++m_seq;
        args["seq"] = seq;
        if (post(qm::test::encodeAmf(args)).status != 200) return std::nullopt;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            const qm::test::HttpResult polled = post(std::string(1, '\0'));
            if (polled.status != 200) return std::nullopt;
            std::size_t pos = 0;
            const std::string& body = polled.body;
            std::optional<Amf> found;
            while (pos + 4 <= body.size()) {
                const std::uint32_t length = Varnok::Network::readFrameLength(body.data() + pos);
                Amf v;
                v.decode(body.data() + pos + 4, static_cast<int>(length));
                if (v.hasKey("seq") && v.get("seq").toInt() == seq) found = v;
                pos += 4 + length;
            }
            if (found) return found;
        }
        return std::nullopt;
    }

private:
    qm::test::HttpResult post(const std::string& body) {
        qm::test::HttpResult r;
        curl_easy_reset(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_URL, m_channel.c_str());
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_server.caFile().c_str());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, qm::test::collect);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &r.body);
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        r.curlCode = curl_easy_perform(m_curl);
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &r.status);
        return r;
    }

    const qm::test::DevServerProcess& m_server;
    CURL* m_curl;
    std::string m_channel;
    int m_seq = 0;
};

class GatesOverTheWire : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start({"--access=Страж:guard", "--poll_hold=1"})) << server.stderrText();
    }
    void TearDown() override {
        if (server.running()) EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    std::unique_ptr<GameLine> line() {
        if (std::string(GetParam()) == "tcp") return std::make_unique<TcpLine>(server);
        return std::make_unique<HttpsLine>(server);
    }
    /// A new account and character, kept for a later entry; its createUser reply.
    Amf newCharacter(const std::string& email, const std::string& nick) {
        peers.push_back(std::make_unique<qm::test::PeerPlayer>(server));
        EXPECT_TRUE(peers.back()->signUp(email, nick)) << nick;
        return peers.back()->createdReply();
    }
    std::vector<std::unique_ptr<qm::test::PeerPlayer>> peers;
    qm::test::DevServerProcess server;
};

TEST_P(GatesOverTheWire, EveryGatedNameIsRefusedUnderItsConditionAndPassesTheGateWithoutIt) {
    const Amf guardMade = newCharacter("guard@example.ru", "Страж");
    const Amf prisonerMade = newCharacter("prisoner@example.ru", "Узник");
    const Amf fighterMade = newCharacter("fighter@example.ru", "Боец");
    const Amf freeMade = newCharacter("free@example.ru", "Вольный");

    // The guard imprisons the prisoner.
    TcpLine guard(server);
    ASSERT_TRUE(guard.enter(guardMade));
    Amf punish(core::AmfKind::Array);
    punish["nick"] = "Узник";
    punish["tplId"] = 3;
    const auto punished = guard.ask("setPunishment", punish);
    ASSERT_TRUE(punished && punished->get("status").toBool()) << (punished ? punished->get("error").toString() : "");

    // In prison: the prison and punishment gates' names, with the punishment message.
    auto prisoner = line();
    ASSERT_TRUE(prisoner->enter(prisonerMade));
    std::set<std::string> jailed(lists::prisonGateNames().begin(), lists::prisonGateNames().end());
    jailed.insert(lists::punishmentGateNames().begin(), lists::punishmentGateNames().end());
    for (const std::string& name : receivable(jailed)) {
        const auto reply = prisoner->ask(name, argumentsOf(name));
        ASSERT_TRUE(reply) << name;
        EXPECT_FALSE(reply->get("status").toBool()) << name;
        EXPECT_EQ(reply->get("error").toString(), kPunished) << name;
    }
    // An imprisoned guard punishes nobody.
    ASSERT_TRUE(guard.ask("setPunishment", [] {
                    Amf self(core::AmfKind::Array);
                    self["nick"] = "Страж";
                    self["tplId"] = 3;
                    return self;
                }())
                    .value_or(Amf())
                    .get("status")
                    .toBool());
    EXPECT_EQ(guard.ask("setPunishment", punish).value_or(Amf()).get("error").toString(), kPunished);

    // In a fight: the fight gate's names, with the fight message.
    auto fighter = line();
    ASSERT_TRUE(fighter->enter(fighterMade));
    Amf bot(core::AmfKind::Array);
    bot["id"] = devcontent::kServerBotIdBase + 4;
    const auto attacked = fighter->ask("attackBot", bot);
    ASSERT_TRUE(attacked && attacked->get("status").toBool());
    for (const std::string& name : receivable({lists::fightGateNames().begin(), lists::fightGateNames().end()})) {
        const auto reply = fighter->ask(name, argumentsOf(name));
        ASSERT_TRUE(reply) << name;
        EXPECT_FALSE(reply->get("status").toBool()) << name;
        EXPECT_EQ(reply->get("error").toString(), kFight) << name;
    }

    // Without a condition no name meets a gate (its own handler decides).
    auto free = line();
    ASSERT_TRUE(free->enter(freeMade));
    for (const std::string& name : receivable(allGateNames())) {
        const auto reply = free->ask(name, argumentsOf(name));
        ASSERT_TRUE(reply) << name;
        EXPECT_FALSE(isGateMessage(reply->get("error").toString())) << name;
    }
    // The refused loan was never lent: the prisoner's record on a new entry holds no loan and its
    // reals are a new character's.
    const Amf again = qm::test::request(server.baseUrl() + "/auth.php?action=enter&output=amf", server.caFile(),
                                        "uid=" + std::to_string(prisonerMade.get("cid").toInt()),
                                        peers[1]->accountCookie())
                          .amf();
    ASSERT_TRUE(again.get("status").toBool()) << again.get("error").toString();
    qm::test::FramedClient reentered(server.tcpPort());
    ASSERT_TRUE(reentered.send(qm::test::enterCommand(again, 1)));
    Amf info;
    for (int i = 0; i < 10 && info.isUndefined(); ++i) {
        const auto message = reentered.receive();
        ASSERT_TRUE(message);
        if (message->get("events").get(0).get("evt").toString() == "userInfo") info = message->get("events").get(0);
    }
    EXPECT_FALSE(info.get("loan").isArray() && info.get("loan").get("amount").toInt() > 0);
    EXPECT_EQ(info.get("money").get("2").toInt(), devcontent::kStartRealMoney);
}

INSTANTIATE_TEST_SUITE_P(Transports, GatesOverTheWire, ::testing::Values("tcp", "https"));

}  // namespace gate_tests
}  // namespace qm::devserver
