// The double's game protocol (TCP and the HTTPS channel), its durability, TLS as the client
// sees it, and its robustness against broken and hostile input.

#include "devserver/server/tests/DevServerTestSupport.h"

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"

#include "core/thread/MainThreadQueue.h"
#include "net/curl/AmfCurlSession.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/RecordingSessionHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <sched.h>

using namespace std::chrono_literals;
using qm::test::collect;
using qm::test::DevServerProcess;
using qm::test::encodeAmf;
using qm::test::FramedClient;
using qm::test::HttpResult;
using qm::test::request;
using qm::test::TlsClient;
using qm::test::urlEncode;

namespace {

// The fixed front part of the refusal for a command that is not served; tests append the command's
// name to it and compare the whole text. The trailing space belongs to the text. The same wording
// answers an unknown name after "enter" and a known one sent too early.
const char* const kUnsupported = "Команда не поддерживается сервером разработки: ";

using qm::test::command;
using qm::test::enterCommand;

/// A command the double must refuse with exactly that error text.
struct Refusal {
    // Only labels the failure messages; it is not sent to the server.
    const char* name;
    // Must already carry its own "seq", because expectRefused compares the reply's number with the
    // one read back from here.
    core::Amf cmd;
    // Compared whole, so a reworded server message needs the same change in the tables that use
    // it.
    const char* error;
};

// Every test runs against a server process of its own, held as a member: SetUp starts it with
// startArgs(), TearDown stops it and checks the exit code. Derived fixtures mostly just override
// startArgs(). The helpers turn HTTPS and TCP exchanges into core::Amf values, and a test usually
// chains them: newCharacter gives the entry key and cookie, enterOverTcp spends the key.
class GameTest : public ::testing::Test {
protected:
    /// Each command is answered under its own number with status false and its error text.
    template <std::size_t N>
    static void expectRefused(FramedClient& c, const Refusal (&refusals)[N]) {
        // One command at a time, each reply read before the next send. That also proves a refusal
        // sends nothing more: a stray event after row 1 would be read as the answer to row 2 and
        // fail on its "seq". Whatever follows the last row shows up only in the caller's next
        // receive. A failed ASSERT leaves just this helper, so callers check HasFatalFailure()
        // afterwards.
        for (const Refusal& r : refusals) {
            ASSERT_TRUE(c.send(r.cmd)) << r.name;
            auto refused = c.receive();
            ASSERT_TRUE(refused) << r.name;
            EXPECT_EQ(refused->get("seq").toInt(), r.cmd.get("seq").toInt()) << r.name;
            EXPECT_FALSE(refused->get("status").toBool()) << r.name;
            EXPECT_EQ(refused->get("error").toString(), r.error) << r.name;
        }
    }
    // startArgs() is called here and not in a constructor, so the derived fixture's override is
    // the one that runs. A failed start is fatal, and googletest then skips the test's body.
    void SetUp() override { ASSERT_TRUE(server.start(startArgs())) << server.stderrText(); }
    void TearDown() override {
        // A test may leave the server stopped, for example when a restart failed; then there is no
        // exit code to check. Otherwise a shutdown that does not end with 0 fails the test,
        // whatever its body found.
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }
    // Empty means the server's defaults. A restart inside a test does not pass through here by
    // itself: start() without arguments drops the fixture's options, so a test that needs them
    // again has to pass startArgs() once more.
    virtual std::vector<std::string> startArgs() { return {}; }

    // The form travels as the request's body, and the cookie stands for the logged-in account
    // where no password is sent. A refusal is not checked here: it comes back as a reply whose
    // "status" is false, so callers test that field before using the rest.
    core::Amf authAmf(const std::string& action, const std::string& form, const std::string& cookie = {}) {
        return request(server.baseUrl() + "/auth.php?action=" + action + "&output=amf", server.caFile(), form,
                       cookie)
            .amf();
    }
    /// A new account and character; returns the createUser reply (an entry key included).
    core::Amf newCharacter(const std::string& email, const std::string& nick, std::string* accountCookie) {
        // The password given here is the one that later "login" forms in the tests spell out
        // again, so the two have to change together. Account, character and cookie all come from
        // this one helper object.
        qm::test::PeerPlayer peer(server);
        // On failure the cookie is still written, and the returned value is the last error instead
        // of the createUser reply. Callers notice through "status" or through the entry that then
        // fails.
        const bool made = peer.signUp(email, nick, 2, "secret77");
        *accountCookie = peer.accountCookie();
        return made ? peer.createdReply() : peer.lastError();
    }
    /// Enters over TCP; the userInfo event, or Undefined.
    core::Amf enterOverTcp(FramedClient& client, const core::Amf& reply) {
        // Reads exactly the five messages an entry produces, in order: the reply, "userInfo",
        // "areaBots", "areaItems", "eventsInfo". Nothing is left over, so the caller's next
        // receive gets the answer to its own next command. If the server gains or loses a message
        // on entry, this order must follow. The checks are EXPECT because googletest's ASSERT
        // needs a function returning void.
        EXPECT_TRUE(client.send(enterCommand(reply)));
        const auto answer = client.receive();
        EXPECT_TRUE(answer && answer->get("status").toBool());
        const auto info = client.receive();
        // Without the state there is nothing more to wait for; the Undefined returned lets a
        // caller stop with isUndefined().
        if (!info) return core::Amf();
        // The location's roaming bots follow in a message of their own.
        const auto bots = client.receive();
        EXPECT_TRUE(bots && bots->get("events").get(0).get("evt").toString() == "areaBots");
        // Then the items lying there.
        const auto items = client.receive();
        EXPECT_TRUE(items && items->get("events").get(0).get("evt").toString() == "areaItems");
        // Then the active game events.
        const auto events = client.receive();
        EXPECT_TRUE(events && events->get("events").get(0).get("evt").toString() == "eventsInfo");
        return info->get("events").get(0);
    }

    // Tests stop, kill and start this same object again. They ask it for tcpPort() at each new
    // connection, also after a restart, and do not keep an earlier number.
    DevServerProcess server;
};

}  // namespace

// One long conversation whose steps depend on each other. The connection "first" stays open nearly
// to the end: it enters with the created key, stores values, outlives two failed entries made
// elsewhere and is finally displaced by a second entry. The key works once, so that second entry
// needs a new one, fetched with the account's cookie.
TEST_F(GameTest, TcpEnterUserInfoCommandsAndNewLogin) {
    std::string cookie;
    const core::Amf created = newCharacter("tcp@example.ru", "Лучник", &cookie);
    ASSERT_TRUE(created.get("status").toBool());
    // The character's number from the createUser reply; the state sent on entry must name the same
    // one as "id".
    const int uid = created.get("cid").toInt();

    FramedClient first(server.tcpPort());
    ASSERT_TRUE(first.ok());
    // A ping before "enter" is answered with the time only; other commands before it are refused.
    core::Amf ping(core::AmfKind::Array);
    ping["cmd"] = "ping";
    // An extra field beside the command's name; the ping is answered all the same.
    ping["xxx"] = 1;
    ASSERT_TRUE(first.send(ping));
    auto pong = first.receive();
    ASSERT_TRUE(pong);
    // A plausibility bound: a Unix time in seconds is above 1e9, while zero or a count of seconds
    // since the server's start is not. The same bound serves for the other "time" fields.
    EXPECT_GT(pong->get("time").toDouble(), 1e9);
    // The ping carried no number, so its answer has none either and can be recognised only by its
    // place in the order of replies.
    EXPECT_FALSE(pong->hasKey("seq"));
    // The name is a served one, accepted further down under seq 3. What makes it refused here is
    // that no character has entered on this connection, and the connection survives the refusal.
    ASSERT_TRUE(first.send(command("storeCustomData", 7)));
    auto early = first.receive();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->get("seq").toInt(), 7);
    EXPECT_FALSE(early->get("status").toBool());
    EXPECT_EQ(early->get("error").toString(), std::string(kUnsupported) + "storeCustomData");

    // "enter": the reply, then the character's whole state.
    ASSERT_TRUE(first.send(enterCommand(created, 1)));
    auto entered = first.receive();
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->get("seq").toInt(), 1);
    EXPECT_TRUE(entered->get("status").toBool());
    EXPECT_GT(entered->get("time").toDouble(), 1e9);
    auto infoMessage = first.receive();
    ASSERT_TRUE(infoMessage);
    EXPECT_GT(infoMessage->get("time").toDouble(), 1e9);
    const core::Amf info = infoMessage->get("events").get(0);
    EXPECT_EQ(info.get("evt").toString(), "userInfo");
    // Marks the full state. Later partial updates are "userInfo" events too but come without this
    // flag, which the automatic-use test checks.
    EXPECT_TRUE(info.get("userState").toBool());
    EXPECT_EQ(info.get("id").toInt(), uid);
    EXPECT_EQ(info.get("nick").toString(), "Лучник");
    EXPECT_EQ(info.get("level").toInt(), 1);
    EXPECT_EQ(info.get("exp").toInt(), 0);
    EXPECT_EQ(info.get("kind").toInt(), 1);
    EXPECT_EQ(info.get("trend").toInt(), qm::devcontent::kStartTrend);  // a class: the fight shows its spells bars
    EXPECT_EQ(info.get("gender").toInt(), 2);
    EXPECT_GT(info.get("areaId").toInt(), 0);
    EXPECT_GT(info.get("money").get("1").toInt(), 0);
    EXPECT_FALSE(info.get("items").members().empty());
    EXPECT_FALSE(info.get("tasks").get("active").members().empty());
    EXPECT_TRUE(info.get("customData").members().empty());
    EXPECT_GT(info.get("maxHp").toInt(), 0);
    // The size without a --bag_size option; the bag-size fixture starts the server with another
    // one.
    EXPECT_EQ(info.get("attrs").get("bagSize").toInt(), 30);
    auto botsMessage = first.receive();
    ASSERT_TRUE(botsMessage);
    EXPECT_EQ(botsMessage->get("events").get(0).get("evt").toString(), "areaBots");
    auto itemsMessage = first.receive();
    ASSERT_TRUE(itemsMessage);
    EXPECT_EQ(itemsMessage->get("events").get(0).get("evt").toString(), "areaItems");
    // Then the catacomb event, running for a day with its elite's cell, and its log line.
    auto eventsMessage = first.receive();
    ASSERT_TRUE(eventsMessage);
    // "events" occurs on two levels: the message's list of events, of which this is the first, and
    // inside that event a map of running game events keyed by their id as text.
    const core::Amf& eventsInfo = eventsMessage->get("events").get(0);
    EXPECT_EQ(eventsInfo.get("evt").toString(), "eventsInfo");
    const core::Amf& catacomb = eventsInfo.get("events").get(std::to_string(qm::devcontent::kCatacombEventId));
    EXPECT_EQ(catacomb.get("id").toInt(), qm::devcontent::kCatacombEventId);
    EXPECT_TRUE(catacomb.get("active").toBool());
    // Both times come from the server, so the test's own clock plays no part. The remaining time
    // may differ from the constant by one second: for a duration of 600, 599 to 601 would pass.
    EXPECT_NEAR(catacomb.get("finishTime").toDouble() - eventsMessage->get("time").toDouble(),
                qm::devcontent::kCatacombEventSeconds, 1.0);
    EXPECT_EQ(catacomb.get("attrs").get("eliteLocation").toInt(), qm::devcontent::kCatacombEliteLocation);
    // The log is waited for and not just searched, since a line may arrive later than the reply on
    // the socket.
    EXPECT_TRUE(server.waitForLine("eventsInfo " + std::to_string(qm::devcontent::kCatacombEventId)));

    // An unserved name: the error text with its "seq", and the connection stays.
    ASSERT_TRUE(first.send(command("startTestFight", 2)));
    auto refused = first.receive();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->get("seq").toInt(), 2);
    EXPECT_FALSE(refused->get("status").toBool());
    EXPECT_EQ(refused->get("error").toString(), std::string(kUnsupported) + "startTestFight");

    // Two stores are sent before either answer is read. The loop below then expects 3 and 4 in
    // that order, so it also checks that commands of one connection are answered in sequence.
    core::Amf store = command("storeCustomData", 3);
    store["key"] = "veryFirstLogin";
    store["val"] = "false";
    ASSERT_TRUE(first.send(store));
    core::Amf tutorials = command("storeCustomData", 4);
    tutorials["key"] = "tutorials";
    tutorials["val"] = "done";
    ASSERT_TRUE(first.send(tutorials));
    for (int seq : {3, 4}) {
        auto stored = first.receive();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->get("seq").toInt(), seq);
        EXPECT_TRUE(stored->get("status").toBool());
    }
    // The command names no key. What it removes shows only at the second entry: "tutorials" is
    // gone, while "veryFirstLogin" is still there.
    ASSERT_TRUE(first.send(command("clearCustomData", 5)));
    auto cleared = first.receive();
    ASSERT_TRUE(cleared && cleared->get("status").toBool());

    // A used key is refused and the connection closed.
    FramedClient reuse(server.tcpPort());
    // The key was spent by the entry with seq 1. The number 9 has not been used before, so the
    // reply is known to echo this command and not an earlier one.
    ASSERT_TRUE(reuse.send(enterCommand(created, 9)));
    auto bad = reuse.receive();
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->get("seq").toInt(), 9);
    EXPECT_FALSE(bad->get("status").toBool());
    EXPECT_FALSE(bad->get("error").toString().empty());
    // Only the connection that failed to enter is closed; "first" stays in the game with the same
    // character, as the notice it receives further down shows.
    EXPECT_TRUE(reuse.closedByPeer());
    // So is a wrong one.
    core::Amf wrong = enterCommand(created, 1);
    // Everything else in the command stays as for a real entry, so the refusal comes from the key
    // alone.
    wrong["key"] = "0123456789abcdef0123456789abcdef";
    FramedClient guesser(server.tcpPort());
    ASSERT_TRUE(guesser.send(wrong));
    auto guessed = guesser.receive();
    ASSERT_TRUE(guessed);
    EXPECT_FALSE(guessed->get("status").toBool());
    EXPECT_TRUE(guesser.closedByPeer());

    // A second entry of the character: "newLogin" to the first connection, which closes; the
    // new state holds the stored value and not the cleared one.
    const core::Amf again = authAmf("enter", "", cookie);
    // No uid was sent: the cookie alone was enough for this account, which has one character.
    // Other tests name the character with "uid=".
    ASSERT_TRUE(again.get("status").toBool());
    FramedClient second(server.tcpPort());
    // The second entry is read to its end before "first" is looked at. The notice waits in the
    // first connection's buffer meanwhile, so the order of reading here does not depend on which
    // message the server sent earlier.
    const core::Amf info2 = enterOverTcp(second, again);
    auto notice = first.receive();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->get("events").get(0).get("evt").toString(), "newLogin");
    EXPECT_TRUE(first.closedByPeer());
    // The value was stored over the displaced connection, so it belongs to the character and not
    // to the connection. It comes back as the text "false", not as a boolean.
    EXPECT_EQ(info2.get("customData").get("veryFirstLogin").toString(), "false");
    EXPECT_FALSE(info2.get("customData").hasKey("tutorials"));

    // The log: one line per command, with its seq and outcome, and the keys never.
    ASSERT_TRUE(server.waitForLine("cmd startTestFight seq 2 error"));
    EXPECT_TRUE(server.waitForLine("cmd enter seq 1 ok"));
    EXPECT_TRUE(server.waitForLine("cmd storeCustomData seq 3 ok"));
    // The waits just above make sure that the lines of the first entry and its commands have
    // arrived before the search; a search of a log still empty would pass without showing
    // anything. Both keys are looked for, the spent one and the one of the second entry.
    for (const auto& l : server.lines()) {
        EXPECT_EQ(l.find(created.get("key").toString()), std::string::npos) << l;
        EXPECT_EQ(l.find(again.get("key").toString()), std::string::npos) << l;
    }
}

// Two ways of ending are compared. A regular stop with exit code 0 must keep the account, the
// character, its custom data and the cookie. A kill right after a reply gives the process no
// chance to save on the way out, so what is found afterwards had to be stored already when the
// reply was sent.
TEST_F(GameTest, RestartKeepsEverythingAndAKillAfterAReplyLosesNothing) {
    std::string cookie;
    const core::Amf created = newCharacter("keep@example.ru", "Хранитель", &cookie);
    {
        // The inner block closes this connection before the server is stopped, and frees the name
        // for the client that enters after the restart.
        FramedClient c(server.tcpPort());
        enterOverTcp(c, created);
        core::Amf store = command("storeCustomData", 2);
        store["key"] = "globalSettings";
        // The value is JSON but is sent as plain text; it has to come back character for
        // character.
        store["val"] = "{\"music\":0}";
        ASSERT_TRUE(c.send(store));
        auto stored = c.receive();
        ASSERT_TRUE(stored && stored->get("status").toBool());
    }
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    // Started without arguments, which for this fixture equals startArgs().
    ASSERT_TRUE(server.start()) << server.stderrText();

    const core::Amf users = authAmf("login", "email=keep@example.ru&password=secret77");
    ASSERT_TRUE(users.get("status").toBool());
    const std::string uid = created.get("cid").toString();
    // The login reply keys its characters by their number as text, the "cid" of the createUser
    // reply.
    EXPECT_EQ(users.get("users").get(uid).get("nick").toString(), "Хранитель");
    // The account cookie of the first run still works.
    const core::Amf entered = authAmf("enter", "uid=" + uid, cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient c(server.tcpPort());
    const core::Amf info = enterOverTcp(c, entered);
    EXPECT_EQ(info.get("customData").get("globalSettings").toString(), "{\"music\":0}");

    // Killed right after a registration's reply: the account is there at the next start.
    const core::Amf reg = authAmf("createAccount", "email=late@example.ru&password=late-pass");
    ASSERT_TRUE(reg.get("status").toBool());
    server.kill();
    ASSERT_TRUE(server.start()) << server.stderrText();
    EXPECT_TRUE(authAmf("login", "email=late@example.ru&password=late-pass").get("status").toBool());
    // The older account has now passed through a regular stop and a kill, so the second start did
    // not replace the earlier data.
    EXPECT_TRUE(authAmf("login", "email=keep@example.ru&password=secret77").get("status").toBool());
}

// The set is observed only through what the server sends back: after each accepted change the
// whole set, after a refusal nothing. The last state before the stop is one potion, and the entry
// after the restart must show just that.
TEST_F(GameTest, AutoUseTemplatesAreAnsweredWithTheWholeSetAndKept) {
    std::string cookie;
    const core::Amf created = newCharacter("auto@example.ru", "Травник", &cookie);
    {
        FramedClient c(server.tcpPort());
        // A new character starts with an empty set, so what appears later comes from the commands
        // below.
        EXPECT_TRUE(enterOverTcp(c, created).get("autoUseItemTpls").members().empty());
        // Each answer is the reply, then a user info update with the whole set.
        auto send = [&c](const char* name, int seq, int tplId) {
            core::Amf cmd = command(name, seq);
            cmd["itemTplId"] = tplId;
            EXPECT_TRUE(c.send(cmd));
            auto reply = c.receive();
            EXPECT_TRUE(reply && reply->get("seq").toInt() == seq) << name;
            const bool ok = reply && reply->get("status").toBool();
            // A refusal returns Undefined straight away without waiting for an update. If the
            // server sent one anyway, the next call would read it as its own reply and fail on the
            // "seq" comparison.
            if (!ok) return core::Amf();
            auto update = c.receive();
            return update ? update->get("events").get(0) : core::Amf();
        };
        // The potion is the new character's one template with automatic use.
        const int potion = qm::devcontent::kPotionItemTpl;
        core::Amf info = send("setAutoUse", 2, potion);
        EXPECT_EQ(info.get("evt").toString(), "userInfo");
        // Without the flag the event is an update of single fields and does not replace the
        // character's full state.
        EXPECT_FALSE(info.hasKey("userState"));
        // The set comes as a list, so its first template is found under "0" and not under the
        // template's own number.
        EXPECT_EQ(info.get("autoUseItemTpls").get("0").toInt(), potion);
        info = send("setAutoUse", 3, potion);  // already set: the same set
        EXPECT_EQ(info.get("autoUseItemTpls").members().size(), 1u);
        info = send("unsetAutoUse", 4, potion);
        EXPECT_TRUE(info.get("autoUseItemTpls").members().empty());
        info = send("setAutoUse", 5, potion);
        EXPECT_EQ(info.get("autoUseItemTpls").get("0").toInt(), potion);
        // No template, one without automatic use, one outside the generated table: refused,
        // nothing follows.
        EXPECT_TRUE(send("setAutoUse", 6, 0).isUndefined());
        // The three refused numbers leave the set as seq 5 made it, which the size of 1 after the
        // restart confirms.
        EXPECT_TRUE(send("setAutoUse", 7, qm::devcontent::kSecondPotionItemTpl).isUndefined());
        EXPECT_TRUE(send("setAutoUse", 8, 512).isUndefined());
    }
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient c(server.tcpPort());
    const core::Amf info = enterOverTcp(c, entered);
    EXPECT_EQ(info.get("autoUseItemTpls").members().size(), 1u);
    EXPECT_EQ(info.get("autoUseItemTpls").get("0").toInt(), qm::devcontent::kPotionItemTpl);
}

// The rows below form one walk, so each depends on where the one before left the character: 1,
// then 2 by link 1, back to 1 by link 2, then 3 by link 12. Location 3 is where the character must
// still be after the restart.
TEST_F(GameTest, WalkingALinkMovesTheCharacterWhereTheLinkLeadsAndIsKept) {
    std::string cookie;
    const core::Amf created = newCharacter("walk@example.ru", "Странник", &cookie);
    {
        FramedClient c(server.tcpPort());
        const core::Amf info = enterOverTcp(c, created);
        EXPECT_EQ(info.get("areaId").toInt(), 1);
        // From the first location: the ring links 1 and 8, the NPC links, the two across, the store,
        // the two ways that ask first; then the yard, its keeper, the lying items, the free walk and
        // the way to the mill; the merchant's link, the ways to the sea battle and the fire raid, then the
        // garden mini-game, the dice table, the dress room and the class selection's hall last.
        std::set<std::string> links;
        // The ids go into a set, so the order in which the server lists them does not matter. The
        // comparison is exact: a link missing and a link too many both fail it, and a new link in
        // the first location has to be added to the expected list.
        for (const auto& entry : info.get("areaLinks").members()) links.insert(entry.first);
        EXPECT_EQ(links, (std::set<std::string>{"1", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17",
                                                "18", "19", "20", "21", "23", "24", "25", "26",
                                                std::to_string(qm::devcontent::merchantLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::seaBattleLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::seaRaidLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::portLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::clanExchangerLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::miniGameLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::diceTableLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::dressRoomLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::classSelectionLinkId(
                                                    qm::devcontent::kAreaCount)),
                                                std::to_string(qm::devcontent::capitalLinkId(
                                                    qm::devcontent::kAreaCount))}));
        EXPECT_EQ(info.get("attrs").get("bagSize").toInt(), 30);
        // A new character owns and wears the first fashion and background.
        EXPECT_EQ(info.get("fashionId").toInt(), qm::devcontent::kStartFashionId);
        EXPECT_EQ(info.get("fashionBgId").toInt(), qm::devcontent::kStartFashionBgId);
        // Exactly one entry, so the starting piece is owned once and nothing else is.
        EXPECT_EQ(info.get("fashionIds").members().size(), 1u);
        EXPECT_EQ(info.get("fashionBgIds").get(std::to_string(qm::devcontent::kStartFashionBgId)).toInt(),
                  qm::devcontent::kStartFashionBgId);
        EXPECT_EQ(info.get("skills").get("maxAgil").toInt(), 100);
        EXPECT_EQ(info.get("skills").get("maxInstAgil").toInt(), qm::devcontent::kMaxInstAgil);
        // Without --battle_master no battle-master task.
        EXPECT_FALSE(info.get("tasks").get("active").hasKey(std::to_string(qm::devcontent::kBattleMasterTaskId)));
        EXPECT_GT(info.get("agilT1").toDouble(), info.get("agilT0").toDouble());

        // One step of the walk and what must follow it. A refused step still gets a reply, but no
        // message after it.
        struct Row {
            // The link's id as the client sends it; it is tied to the location it starts from, so
            // the same id can be valid in one row and refused in the next.
            int link;
            bool ok;
            // The "areaId" the character must have afterwards; it also decides whether the loop
            // reads the three messages of a move.
            int movedTo;  // 0: no user info follows
        };
        const Row rows[] = {
            {2, false, 0},   // starts in location 2
            {99, false, 0},  // no such link
            {9, true, 0},    // an NPC's link: no move, the NPC's dialog follows
            {1, true, 2},    // to the next location
            {1, false, 0},   // no longer where the character stands
            {2, true, 1},    // back
            {12, true, 3},   // across the ring
        };
        // Counts up by one per row, refused rows included. Rows with links 2, 99, 9 and 1 thus get
        // 2, 3, 4 and 5, which is why the log check after the loop looks for "processLink seq 5
        // ok", the first real move.
        int seq = 2;
        for (const Row& row : rows) {
            core::Amf cmd = command("processLink", seq);
            cmd["id"] = row.link;
            // Sent explicitly here; the roaming-bots test leaves the field out and its walks are
            // accepted too.
            cmd["teleport"] = false;
            ASSERT_TRUE(c.send(cmd));
            auto reply = c.receive();
            ASSERT_TRUE(reply) << row.link;
            EXPECT_EQ(reply->get("seq").toInt(), seq);
            EXPECT_EQ(reply->get("status").toBool(), row.ok) << row.link;
            if (!row.ok) {
                EXPECT_EQ(reply->get("error").toString(), "Переход недоступен");
            }
            // The dialog has to be read in this very step, or the next row would take it for its
            // reply.
            if (row.link == 9) {
                auto dialog = c.receive();
                ASSERT_TRUE(dialog);
                const core::Amf evt = dialog->get("events").get(0);
                EXPECT_EQ(evt.get("evt").toString(), "npcDialog");
                EXPECT_EQ(evt.get("npcId").toInt(), 1);
                EXPECT_TRUE(evt.get("quests").hasKey("1"));
                // Read as a boolean, so no offer of goods accompanies this NPC's dialog.
                EXPECT_FALSE(evt.get("items").toBool());
            }
            // A move sends three messages after its reply: the user info, the bots and the items
            // of the new location. Unlike an entry it sends no "eventsInfo", so waiting for one
            // here would only run into the timeout.
            if (row.movedTo) {
                auto update = c.receive();
                ASSERT_TRUE(update) << row.link;
                const core::Amf evt = update->get("events").get(0);
                EXPECT_EQ(evt.get("evt").toString(), "userInfo");
                EXPECT_EQ(evt.get("areaId").toInt(), row.movedTo);
                // Checks that the links were rebuilt for the new location. Location n has a link
                // numbered 2n - 1: for 2 that is 3, for 1 it is 1, for 3 it is 5.
                EXPECT_TRUE(evt.get("areaLinks").hasKey(std::to_string(2 * row.movedTo - 1))) << row.link;
                auto bots = c.receive();
                ASSERT_TRUE(bots) << row.link;
                EXPECT_EQ(bots->get("events").get(0).get("evt").toString(), "areaBots") << row.link;
                auto items = c.receive();
                ASSERT_TRUE(items) << row.link;
                EXPECT_EQ(items->get("events").get(0).get("evt").toString(), "areaItems") << row.link;
            }
            ++seq;
        }
        EXPECT_TRUE(server.waitForLine("cmd processLink seq 5 ok"));
        EXPECT_TRUE(server.waitForLine("link 1"));
    }
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient c(server.tcpPort());
    EXPECT_EQ(enterOverTcp(c, entered).get("areaId").toInt(), 3);
}

// Follows one character through entry, walks and a finished quest, and compares the whole content
// of each location's messages. The second visit to the first location shows the quest giver's link
// available again because the row before finished quest 1.
TEST_F(GameTest, RoamingBotsAndLyingItemsFollowEachLocationsUserInfoAndTheQuestGiversLinkOffersTalk) {
    std::string cookie;
    const core::Amf created = newCharacter("bots@example.ru", "Следопыт", &cookie);
    FramedClient c(server.tcpPort());
    // Sent by hand and not through enterOverTcp, which would consume the very messages this test
    // wants to examine. Only the reply is read here; the first row of the table takes the rest.
    ASSERT_TRUE(c.send(enterCommand(created, 1)));
    ASSERT_TRUE(c.receive());  // the reply
    // (server id, "areaBots" id) of the location's roaming bots, ascending.
    using Bots = std::vector<std::pair<int, int>>;
    // Checks what is the same for every bot, then reduces each to the pair of numbers that differ:
    // the map's key must equal the bot's own id, no bot is in a fight and none is an NPC.
    const auto botsOf = [](const core::Amf& message) {
        const core::Amf evt = message.get("events").get(0);
        EXPECT_EQ(evt.get("evt").toString(), "areaBots");
        Bots out;
        for (const auto& entry : evt.get("bots").members()) {
            const core::Amf& bot = entry.second;
            EXPECT_EQ(entry.first, std::to_string(bot.get("id").toInt()));
            EXPECT_EQ(bot.get("fightId").toString(), "");
            EXPECT_EQ(bot.get("npc").toInt(), 0);
            out.emplace_back(bot.get("id").toInt(), bot.get("areaBotId").toInt());
        }
        return out;
    };
    // The rows are steps in time and cannot be reordered. In the pairs the server id is 100000
    // plus the "areaBots" id, so bot 4 appears as 100004.
    const struct {
        // Above zero it is the link to walk before reading the messages.
        int link;  // 0: "enter"; -1: finish the quest first, no walk
        // Not only compared with "areaId": it also selects which lying items are expected.
        int area;
        // Compared in order, so the expected pairs must be listed ascending, as the server sends
        // them.
        Bots bots;
        // 1 means that the link offers a quest to talk about; the row with link -1 never gets as
        // far as reading this field.
        int questLinkStatus;  // of link 9 (NPC 1) when the set has it; -1 when not
    } rows[] = {
        {0, 1, {{100004, 4}, {100005, 5}, {100009, 9}, {100010, 10}, {100011, 11}, {100012, 12},
             {100013, 13}}, 1},
        {1, 2, {{100001, 1}, {100006, 6}}, -1},
        {2, 1, {{100004, 4}, {100005, 5}, {100009, 9}, {100010, 10}, {100011, 11}, {100012, 12},
             {100013, 13}}, 1},
        {-1, 1, {}, -1},
        {1, 2, {{100001, 1}, {100006, 6}}, -1},
        {2, 1, {{100004, 4}, {100005, 5}, {100009, 9}, {100010, 10}, {100011, 11}, {100012, 12},
             {100013, 13}}, 1},  // quest 2 is available now
    };
    int seq = 10;
    for (const auto& row : rows) {
        // This step reads every message it causes: a reply for the first talk, a reply and one
        // event message for the chosen answer, and the same two for the finish. Leaving one unread
        // would shift all later rows by a message.
        if (row.link == -1) {
            // The quest's talk with NPC 1 to "Я готов", then the finish; each answer's events follow.
            core::Amf first = command("processQuest", ++seq);
            first["npcId"] = 1;
            first["questId"] = 1;
            first["history"] = true;
            ASSERT_TRUE(c.send(first));
            auto step = c.receive();
            ASSERT_TRUE(step && step->get("status").toBool());
            core::Amf ready = command("processQuest", ++seq);
            ready["npcId"] = 1;
            ready["questId"] = 1;
            // The point comes from the server's answer to the first command and is handed back
            // with the chosen answer; only the answer's own id is written as a constant.
            ready["pointId"] = step->get("pointId").toInt();
            ready["subpointId"] = 112;
            ASSERT_TRUE(c.send(ready));
            auto done = c.receive();
            ASSERT_TRUE(done && done->get("status").toBool());
            ASSERT_TRUE(c.receive());  // the goal, the task and the link marks
            core::Amf finish = command("finishTask", ++seq);
            finish["taskId"] = 1;
            ASSERT_TRUE(c.send(finish));
            auto reply = c.receive();
            ASSERT_TRUE(reply && reply->get("status").toBool());
            ASSERT_TRUE(c.receive());  // the finished task, exp and money
            continue;
        }
        // The entry's row sends nothing here: its user info is already on the way since "enter".
        if (row.link > 0) {
            core::Amf walk = command("processLink", ++seq);
            walk["id"] = row.link;
            ASSERT_TRUE(c.send(walk));
            auto reply = c.receive();
            ASSERT_TRUE(reply && reply->get("status").toBool()) << row.link;
        }
        auto info = c.receive();
        ASSERT_TRUE(info) << row.link;
        const core::Amf user = info->get("events").get(0);
        EXPECT_EQ(user.get("evt").toString(), "userInfo") << row.link;
        EXPECT_EQ(user.get("areaId").toInt(), row.area) << row.link;
        // Link 9 belongs to the first location's set only, so the rows for location 2 skip both
        // checks.
        if (row.questLinkStatus >= 0) {
            EXPECT_EQ(user.get("areaLinks").get("9").toInt(), row.questLinkStatus) << row.link;
            EXPECT_EQ(user.get("areaLinks").get("10").toInt(), 0) << "another NPC";
        }
        // NPC 3 (link 11) lists its daily quest as available from the start.
        for (const auto& entry : user.get("areaLinks").members())
            if (entry.first != "9") {
                // Link 9 is left out because its status was compared with the row's value above;
                // every other link of the location must be 0 except link 11.
                EXPECT_EQ(entry.second.toInt(), entry.first == "11" ? 1 : 0) << entry.first;
            }
        auto bots = c.receive();
        ASSERT_TRUE(bots) << row.link;
        EXPECT_EQ(botsOf(*bots), row.bots) << row.link;
        // The items lying on the location follow: the first location's two, none elsewhere; each
        // keyed by its id, counted in the "bag" place the location's item cells read.
        auto items = c.receive();
        ASSERT_TRUE(items) << row.link;
        const core::Amf itemsEvt = items->get("events").get(0);
        EXPECT_EQ(itemsEvt.get("evt").toString(), "areaItems") << row.link;
        // The entry's active game events follow the lists (a walk sends none).
        if (row.link == 0) {
            auto events = c.receive();
            ASSERT_TRUE(events);
            EXPECT_EQ(events->get("events").get(0).get("evt").toString(), "eventsInfo");
        }
        std::vector<std::pair<std::string, int>> lying;
        // Each item's key and its own "id" must agree, and "place" is a map of counts here, with
        // one unit under "bag" although the item lies on the ground.
        for (const auto& entry : itemsEvt.get("items").members()) {
            EXPECT_EQ(entry.second.get("id").toString(), entry.first);
            EXPECT_EQ(entry.second.get("place").get("bag").toInt(), 1) << entry.first;
            lying.emplace_back(entry.first, entry.second.get("itemTplId").toInt());
        }
        using Lying = std::vector<std::pair<std::string, int>>;
        // The same two items are expected at each visit to the first location, so walking past and
        // coming back neither takes nor doubles them.
        const Lying want = row.area == 1 ? Lying{{"area-1-1", 1}, {"area-1-2", 2}} : Lying();
        EXPECT_EQ(lying, want) << row.link;
    }
    // The counts in the log match the table: seven pairs for location 1 and two for location 2.
    EXPECT_TRUE(server.waitForLine("areaBots area 1 bots 7"));
    EXPECT_TRUE(server.waitForLine("areaBots area 2 bots 2"));
    EXPECT_TRUE(server.waitForLine("areaItems area 1 items 2"));
    EXPECT_TRUE(server.waitForLine("areaItems area 2 items 0"));
}

// Accepted lines are answered with a reply and then the chat message; refused ones with the reply
// alone. The refused lines stand between two accepted ones, so the last part also shows that they
// left no message waiting.
TEST_F(GameTest, ChatLineComesBackAsAChatMessageAndBadLinesAreRefused) {
    std::string cookie;
    const core::Amf created = newCharacter("chat@example.ru", "Болтун", &cookie);
    FramedClient c(server.tcpPort());
    ASSERT_FALSE(enterOverTcp(c, created).isUndefined());
    // Every field is taken as core::Amf, so the same helper can build lines with a wrong type,
    // such as a number as the text or a text as the channel.
    auto chatCommand = [](int seq, const core::Amf& msg, const core::Amf& to, const core::Amf& channel) {
        core::Amf cmd = command("sendChatMessage", seq);
        cmd["msg"] = msg;
        cmd["to"] = to;
        cmd["channel"] = channel;
        return cmd;
    };
    // An empty list addresses the line to nobody in particular; it is the valid counterpart of the
    // broken lists below.
    core::Amf noOne(core::AmfKind::Array);

    // Accepted: the reply, then the line as the sender's chat message.
    core::Amf to(core::AmfKind::Array);
    to.append(core::Amf("Травник"));
    core::Amf line = chatCommand(2, "Привет, <b>мир</b> & всем", to, 3);  // "trade"
    line["lang"] = "ru";
    ASSERT_TRUE(c.send(line));
    auto reply = c.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get("seq").toInt(), 2);
    EXPECT_TRUE(reply->get("status").toBool()) << reply->get("error").toString();
    auto notice = c.receive();
    ASSERT_TRUE(notice);
    const core::Amf evt = notice->get("events").get(0);
    EXPECT_EQ(evt.get("evt").toString(), "chatMessage");
    EXPECT_EQ(evt.get("msg").toString(), "Привет, <b>мир</b> & всем");  // the text as sent
    // The command carried no sender: the server fills in the nick of the character that entered on
    // this connection.
    EXPECT_EQ(evt.get("from").toString(), "Болтун");
    EXPECT_EQ(evt.get("channel").toInt(), 3);
    EXPECT_EQ(evt.get("lang").toString(), "ru");
    EXPECT_EQ(evt.get("to").get(0).toString(), "Травник");
    EXPECT_EQ(evt.get("system").toString(), "");
    EXPECT_GT(evt.get("msgTime").toDouble(), 1e9);

    // Refused with an error and no event; the session goes on.
    core::Amf tooMany(core::AmfKind::Array);
    // Eleven entries, "n0" to "n10", each an ordinary name, so that the number of addressees is
    // what gets the line refused.
    for (int i = 0; i < 11; ++i) tooMany.append(core::Amf("n" + std::to_string(i)));
    core::Amf badNick(core::AmfKind::Array);
    badNick.append(core::Amf(std::string("a\nb")));
    core::Amf notText(core::AmfKind::Array);
    notText.append(core::Amf(5));
    std::string longCyrillic;
    // This letter takes two bytes in UTF-8, so 101 of them make 202 bytes. The line is refused
    // although it has far fewer than 200 characters: the limit of 200 counts bytes.
    for (int i = 0; i < 101; ++i) longCyrillic += "ж";
    // Each row departs from an acceptable line in one respect, so its error text can be tied to
    // that one check. Tables in this style need distinct "seq" numbers, since the number is what
    // pairs a reply with its row.
    const Refusal refusals[] = {
        {"empty", chatCommand(3, "", noOne, 2), "Пустое сообщение"},
        {"blanks", chatCommand(4, "   ", noOne, 2), "Пустое сообщение"},
        {"not text", chatCommand(5, 42, noOne, 2), "Пустое сообщение"},
        {"201 bytes", chatCommand(6, std::string(201, 'a'), noOne, 2), "Слишком длинное сообщение"},
        {"101 letters", chatCommand(7, longCyrillic, noOne, 2), "Слишком длинное сообщение"},  // 202 bytes
        {"control", chatCommand(8, std::string("a\x01z"), noOne, 2), "Недопустимые символы в сообщении"},
        {"broken utf-8", chatCommand(9, std::string("a\xD0z"), noOne, 2), "Недопустимые символы в сообщении"},
        {"unknown channel", chatCommand(10, "hi", noOne, 77), "Неверный канал чата"},
        {"channel as text", chatCommand(11, "hi", noOne, "1"), "Неверный канал чата"},
        {"too many", chatCommand(12, "hi", tooMany, 2), "Неверные адресаты"},
        {"nick with newline", chatCommand(13, "hi", badNick, 2), "Неверные адресаты"},
        {"nick not text", chatCommand(14, "hi", notText, 2), "Неверные адресаты"},
        {"to not a list", chatCommand(15, "hi", "Травник", 2), "Неверные адресаты"},
    };
    expectRefused(c, refusals);
    // A fatal failure inside expectRefused ends only the helper; going on with replies out of step
    // would produce misleading follow-up errors.
    if (HasFatalFailure()) return;
    core::Amf badLang = chatCommand(16, "hi", noOne, 2);
    // chatCommand has no parameter for the language, so this line is completed and checked outside
    // the table.
    badLang["lang"] = "../x";
    ASSERT_TRUE(c.send(badLang));
    auto refused = c.receive();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->get("error").toString(), "Неверный язык");

    // Exactly 200 bytes still goes through; nothing was queued by the refusals before it.
    ASSERT_TRUE(c.send(chatCommand(17, std::string(200, 'z'), noOne, 2)));
    reply = c.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get("seq").toInt(), 17);
    EXPECT_TRUE(reply->get("status").toBool());
    notice = c.receive();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->get("events").get(0).get("msg").toString(), std::string(200, 'z'));
    // The empty list of addressees comes back empty, too.
    EXPECT_TRUE(notice->get("events").get(0).get("to").isEmpty());
}

// The client's own network classes talk to the double over HTTPS twice with the same form. With
// the printed CA the application's answer arrives; without it the session must end in a
// certificate error. The handler's calls come through the main thread's queue, which the test has
// to drain itself while it waits.
TEST_F(GameTest, ClientCurlSessionTrustsThePrintedCaAndNotTheSystemStore) {
    MainThreadQueue::getInstance();  // the test thread is the main thread
    auto* net = Varnok::Network::NetworkManager::getInstance();
    const std::string url = server.baseUrl() + "/auth.php?action=getUsers&output=amf";
    {
        // A static setting of CurlClient, not one of the session, so it has to be in place before
        // the session is created and sends.
        Varnok::Network::CurlClient::setCaFile(server.caFile());
        qm::test::RecordingSessionHandler handler;
        auto session = net->createAmfSession(url, handler, {}, false);
        // No such account exists. The expected outcome is thus an error inside a decoded answer,
        // which proves that TLS, the request and the decoding all worked.
        session->sendForm({{"email", "nobody@example.ru"}, {"password", "nothing1"}});
        // Waiting without draining the queue would never see the call. The loop drains every 5 ms
        // and gives up after 20 s.
        ASSERT_TRUE(qm::test::pumpUntil(
            qm::test::drainMainThread, [&] { return !handler.of("amf").empty(); }, 20s, 5ms));
        const auto amf = handler.of("amf");
        // No transport error is attached; the refusal of the login is ordinary content of the
        // reply.
        EXPECT_FALSE(amf[0].condition);
        EXPECT_EQ(amf[0].value->get("error").toString(), "Неверный e-mail или пароль");
        session->close();
    }
    {
        Varnok::Network::CurlClient::setCaFile("");
        qm::test::RecordingSessionHandler handler;
        auto session = net->createAmfSession(url, handler, {}, false);
        session->sendForm({{"email", "nobody@example.ru"}, {"password", "nothing1"}});
        ASSERT_TRUE(qm::test::pumpUntil(
            qm::test::drainMainThread, [&] { return !handler.of("error").empty(); }, 20s, 5ms));
        // In libcurl, code 60 says that the peer's certificate could not be verified. Checking the
        // exact code matters: a refused connection or a timeout would also reach "error" but would
        // say nothing about trust.
        EXPECT_TRUE(qm::test::isCondition(handler.of("error")[0].condition, "easy-error", 60))
            << handler.of("error")[0].condition.category().name() << " "
            << handler.of("error")[0].condition.value();
        session->close();
    }
}

namespace {
class ChannelTest : public GameTest {
protected:
    // The time, in seconds, for which a poll with nothing to deliver is held. The idle-poll check
    // expects at least 900 ms and depends on this value.
    std::vector<std::string> startArgs() override { return {"--poll_hold=1"}; }
};

/// The messages of a poll's body (frames one after the other).
std::vector<core::Amf> framesOf(const std::string& body) {
    std::vector<core::Amf> out;
    std::size_t pos = 0;
    // Each frame is a length of four bytes followed by that many bytes of AMF, so the position
    // moves on by 4 plus the length. Frames of 10 and 20 bytes take it from 0 to 14 and then to
    // 38, the size of the body. The condition makes sure that a whole length field is there to
    // read.
    while (pos + 4 <= body.size()) {
        const std::uint32_t length = Varnok::Network::readFrameLength(body.data() + pos);
        core::Amf v;
        v.decode(body.data() + pos + 4, static_cast<int>(length));
        out.push_back(v);
        pos += 4 + length;
    }
    // The frames must fill the body exactly; a few stray bytes at the end would leave the position
    // short of the size.
    EXPECT_EQ(pos, body.size());
    return out;
}
}  // namespace

// Commands and answers travel on separate requests of the same URL: a post hands in a command and
// returns an empty body, a poll fetches what has been queued since. The order of the queued
// messages is the same as on a TCP connection.
TEST_F(ChannelTest, CommandsPostedAndRepliesPolled) {
    std::string cookie;
    const core::Amf created = newCharacter("chan@example.ru", "Скиталец", &cookie);
    // The createUser reply carries the whole URL of the character's channel, ready to be posted
    // to.
    const std::string channel = created.get("http").toString();
    // A body of one zero byte is what makes the request a poll rather than a command.
    const std::string poll(1, '\0');

    // The command is answered empty; its reply and the state come on the stream poll.
    const HttpResult posted = request(channel, server.caFile(), encodeAmf(enterCommand(created, 1)));
    EXPECT_EQ(posted.status, 200);
    EXPECT_TRUE(posted.body.empty());
    const HttpResult polled = request(channel, server.caFile(), poll);
    ASSERT_EQ(polled.status, 200);
    const auto frames = framesOf(polled.body);
    // Five messages for one entry: the reply, the user info, the bots, the items and the events.
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2].get("events").get(0).get("evt").toString(), "areaBots");
    EXPECT_EQ(frames[3].get("events").get(0).get("evt").toString(), "areaItems");
    EXPECT_EQ(frames[4].get("events").get(0).get("evt").toString(), "eventsInfo");
    EXPECT_EQ(frames[0].get("seq").toInt(), 1);
    EXPECT_TRUE(frames[0].get("status").toBool());
    EXPECT_EQ(frames[1].get("events").get(0).get("evt").toString(), "userInfo");
    EXPECT_EQ(frames[1].get("events").get(0).get("nick").toString(), "Скиталец");

    // Nothing queued: the poll is held for --poll_hold and answered empty.
    const auto before = std::chrono::steady_clock::now();
    const HttpResult idle = request(channel, server.caFile(), poll);
    EXPECT_EQ(idle.status, 200);
    EXPECT_TRUE(idle.body.empty());
    // Measured by the steady clock, which changes of the system time do not affect. The bound lies
    // 100 ms below the one second of the option.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 900ms);

    // A ping's answer comes on the stream.
    core::Amf ping(core::AmfKind::Array);
    ping["cmd"] = "ping";
    EXPECT_EQ(request(channel, server.caFile(), encodeAmf(ping)).status, 200);
    // One ping yields one frame; the earlier polls have emptied the queue, so nothing older comes
    // with it.
    const auto pinged = framesOf(request(channel, server.caFile(), poll).body);
    ASSERT_EQ(pinged.size(), 1u);
    EXPECT_GT(pinged[0].get("time").toDouble(), 1e9);

    // Unknown channels are not found; the log shows channels only by a short prefix.
    EXPECT_EQ(request(server.baseUrl() + "/game/0123456789abcdef", server.caFile(), poll).status, 404);
    // The id is what follows the last slash of the URL. The search below is for the complete id,
    // so a shortened one in the log is allowed.
    const std::string id = channel.substr(channel.rfind('/') + 1);
    for (const auto& l : server.lines()) EXPECT_EQ(l.find(id), std::string::npos) << l;
}

// The cap is 1,000 waiting frames, and every ping adds one that nobody fetches. The ping that goes
// over the cap is still answered with 200; afterwards the log names the reason and the channel no
// longer exists.
TEST_F(ChannelTest, AChannelNobodyPollsClosesBeyondItsQueueCap) {
    std::string cookie;
    const core::Amf created = newCharacter("flood@example.ru", "Болтун", &cookie);
    const std::string channel = created.get("http").toString();
    core::Amf ping(core::AmfKind::Array);
    ping["cmd"] = "ping";
    const std::string body = encodeAmf(ping);
    // One kept-alive connection posts 1,001 pings whose answers nobody polls.
    CURL* curl = curl_easy_init();
    // Receives the responses' bodies; it must live as long as the handle uses it, since libcurl
    // keeps only the pointer.
    std::string sink;
    curl_easy_setopt(curl, CURLOPT_URL, channel.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, server.caFile().c_str());
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // libcurl does not copy data given this way, so the encoded ping has to stay unchanged until
    // the last transfer. The size is passed separately because the bytes are binary and may
    // contain zeros.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    int answered = 0;
    // One handle is reused for all transfers, which lets libcurl keep the connection open. 1001 is
    // the smallest number that exceeds the cap.
    for (int i = 0; i < 1001; ++i) {
        // Reset in each round, so a failed transfer cannot be counted with the status of the one
        // before.
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status == 200) ++answered;
    }
    curl_easy_cleanup(curl);
    EXPECT_EQ(answered, 1001);
    EXPECT_TRUE(server.waitForLine("more than 1000 frames"));
    // A poll of the closed channel is answered like one of a channel that never existed.
    EXPECT_EQ(request(channel, server.caFile(), std::string(1, '\0')).status, 404);
    // Another client is untouched.
    std::string other;
    const core::Amf second = newCharacter("calm@example.ru", "Тихоня", &other);
    EXPECT_EQ(request(second.get("http").toString(), server.caFile(), encodeAmf(ping)).status, 200);
}

// ---- robustness -----------------------------------------------------------------------------

namespace {

/// Sends bytes on a plain connection to a port and closes it, once the server has closed it when
/// `untilClosed` (at most 2 s), else at once.
void tcpBytesTo(int port, const std::string& bytes, bool untilClosed) {
    // Nothing is checked here: the caller looks for the server's log line instead. The connection
    // closes when the client goes out of scope, so with untilClosed false the server sees the peer
    // leave right after the bytes.
    FramedClient c(port);
    c.sendRaw(bytes);
    if (untilClosed) c.closedByPeer(2s);
}

// Adds one known account to the running server and a check that can be repeated after each fault.
// expectHealthy goes through both doors, a ping over TCP and a login over HTTPS, so a fault on one
// side that harms the other is noticed as well.
class RobustnessTest : public GameTest {
protected:
    void SetUp() override {
        // The base class starts the server, which the registration on the next line needs.
        GameTest::SetUp();
        created = newCharacter("solid@example.ru", "Стойкий", &cookie);
        ASSERT_TRUE(created.get("status").toBool());
    }
    /// A good client is still served, the accounts are intact.
    void expectHealthy() {
        // A new connection at every call, so the check does not depend on one opened before the
        // fault.
        FramedClient c(server.tcpPort());
        core::Amf ping(core::AmfKind::Array);
        ping["cmd"] = "ping";
        ASSERT_TRUE(c.send(ping));
        const bool answered = c.receive().has_value();
        EXPECT_TRUE(answered);
        // Only when the ping stays unanswered is the log added to the failure, because the process
        // and its output are gone once the test has ended.
        if (!answered) {
            const auto lines = server.lines();
            std::string tail;
            // Starts 400 lines before the end, or at 0 for a shorter log: 1,000 lines start at
            // 600, 50 lines at 0. The comparison comes first because the subtraction is unsigned
            // and would wrap around.
            for (std::size_t i = lines.size() > 400 ? lines.size() - 400 : 0; i < lines.size(); ++i)
                tail += lines[i] + "\n";
            ADD_FAILURE() << "the server's last log lines:\n" << tail;
        }
        const core::Amf users = authAmf("login", "email=solid@example.ru&password=secret77");
        EXPECT_TRUE(users.get("users").hasKey(created.get("cid").toString()));
    }
    // The account's cookie, with which a test can fetch a new entry key.
    std::string cookie;
    // The createUser reply; its "cid" identifies the character in the login reply and its "http"
    // is the channel that one of the faults uses up.
    core::Amf created;
};

}  // namespace

// Each case causes one fault, waits for its log text and then checks that others are still served.
// The cases share one server, so a fault that did lasting damage would also fail the cases after
// it.
TEST_F(RobustnessTest, EachFaultEndsOneClientWithOneLogLine) {
    // With expectClose the server has to end the connection itself. Without it the client leaves
    // as soon as the lambda returns, which is how the case of a peer going away in the middle of a
    // frame is made.
    auto tcpBytes = [this](const std::string& bytes, bool expectClose) {
        FramedClient c(server.tcpPort());
        c.sendRaw(bytes);
        if (expectClose) {
            EXPECT_TRUE(c.closedByPeer());
        }
    };
    // An empty status means that the client drops the connection without reading an answer.
    // Otherwise the answer must begin with the status line: rfind with position 0 finds the text
    // only at the very start and then returns 0.
    auto tlsBytes = [this](const std::string& bytes, const std::string& status) {
        TlsClient c(server.httpsPort(), server.caFile());
        ASSERT_TRUE(c.ok());
        c.send(bytes);
        if (status.empty()) return c.drop();
        EXPECT_EQ(c.readToEnd().rfind("HTTP/1.1 " + status, 0), 0u);
    };
    // Valid AMF, but a bare number, so it passes the decoder and fails at the next check.
    core::Amf notObject(42);
    // An object with a number but no command name; the log text is the same as for the bare
    // number.
    core::Amf noCmd(core::AmfKind::Array);
    noCmd["seq"] = 1;
    // Both size limits are tested with the announcement alone: the frame case sends just a header
    // for 1 MiB plus one byte, the body case a Content-Length of 2000000 without a body. The
    // server must therefore decide from the declared length and not wait for the data.
    const struct {
        const char* name;
        std::function<void()> act;
        // Part of the expected log line; several cases share a text, so it does not identify a
        // case by itself.
        const char* logText;
    } cases[] = {
        {"length field above 1 MiB", [&] { tcpBytes(qm::servernet::frameHeader(1024 * 1024 + 1), true); },
         "above the limit"},
        {"body that is not AMF3",
         [&] { tcpBytes(qm::servernet::frame(std::string("\x0c\xff\xff\xff\xff", 5)), true); }, "not AMF3"},
        {"message that is not an object", [&] { tcpBytes(qm::servernet::frame(encodeAmf(notObject)), true); },
         "without a text \"cmd\""},
        {"message without cmd", [&] { tcpBytes(qm::servernet::frame(encodeAmf(noCmd)), true); },
         "without a text \"cmd\""},
        {"peer leaves mid-frame", [&] { tcpBytes(qm::servernet::frameHeader(100) + "abc", false); },
         "peer left mid-frame"},
        {"unreadable request line", [&] { tlsBytes("NONSENSE\r\n\r\n", "400"); }, "bad request"},
        {"header block above 16 KiB",
         [&] { tlsBytes("GET / HTTP/1.1\r\nX-Pad: " + std::string(17 * 1024, 'p') + "\r\n\r\n", "413"); },
         "header block too large"},
        {"body above 1 MiB",
         [&] { tlsBytes("POST /auth.php HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", "413"); },
         "body too large"},
        {"bad Content-Length",
         [&] { tlsBytes("POST /auth.php HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n", "400"); }, "bad request"},
        {"peer leaves mid-request",
         [&] { tlsBytes("POST /auth.php HTTP/1.1\r\nContent-Length: 50\r\n\r\nab", ""); },
         "peer left mid-request"},
        {"failed TLS handshake", [&] { tcpBytesTo(server.httpsPort(), "GET / HTTP/1.1\r\n\r\n", true); },
         "TLS handshake failed"},
        {"peer leaves mid-handshake",
         [&] { tcpBytesTo(server.httpsPort(), std::string("\x16\x03\x01\x02\x00\x01", 6), false); },
         "TLS handshake failed"},
        {"channel post that is not AMF3",
         [&] {
             // This case uses up the character's channel, which no other case needs; expectHealthy
             // works over TCP and login only.
             const HttpResult r =
                 request(created.get("http").toString(), server.caFile(), std::string("\x0c\xff\xff\xff", 4));
             EXPECT_EQ(r.status, 400);
             // The channel is closed for good.
             EXPECT_EQ(request(created.get("http").toString(), server.caFile(), std::string(1, '\0')).status,
                       404);
         },
         "not AMF3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Remembers the length of the log before the fault. The wait then accepts only lines
        // written from here on; otherwise "bad request" or "not AMF3" from an earlier case would
        // satisfy a later one.
        const std::size_t from = server.lines().size();
        c.act();
        EXPECT_TRUE(server.waitForLine(c.logText, from)) << c.logText;
        expectHealthy();
    }
}

// Eight threads, four for the TCP port and four for the HTTPS port, send altered copies of
// ordinary traffic. The answers are not examined; what counts is that the server afterwards still
// answers, knows its account and serves a file.
TEST_F(RobustnessTest, ThousandsOfMutatedFramesAndRequestsFromSeveralConnections) {
    // A new key, so that the "enter" frame below starts out as one that could be accepted.
    const core::Amf entry = authAmf("enter", "", cookie);
    core::Amf store(core::AmfKind::Array);
    store["cmd"] = "storeCustomData";
    store["seq"] = 3;
    store["key"] = "k";
    store["val"] = "v";
    core::Amf ping(core::AmfKind::Array);
    ping["cmd"] = "ping";
    const std::vector<std::string> goodFrames = {qm::servernet::frame(encodeAmf(enterCommand(entry))),
                                                 qm::servernet::frame(encodeAmf(store)),
                                                 qm::servernet::frame(encodeAmf(ping))};
    const std::string goodRequest =
        "POST /auth.php?action=login&output=amf HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: 41\r\nCookie: account=abc\r\n\r\n"
        "email=solid%40example.ru&password=secret77";
    // Takes the text by value, so the originals stay as they are. It makes one to four edits, each
    // at a random place: a byte overwritten, one to eight bytes erased, one to eight copies of a
    // byte inserted, or the rest cut off.
    auto mutate = [](std::string s, std::mt19937& rng) {
        const int edits = 1 + static_cast<int>(rng() % 4);
        // A cut at position 0 leaves nothing; the loop must stop then, since the next position
        // would be a remainder of division by zero.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t at = rng() % s.size();
            switch (rng() % 4) {
                case 0:
                    s[at] = static_cast<char>(rng() & 0xFF);
                    break;
                case 1:
                    // Near the end fewer bytes than asked for may be left; std::string::erase then
                    // removes just those.
                    s.erase(at, 1 + rng() % 8);
                    break;
                case 2:
                    s.insert(at, std::string(1 + rng() % 8, static_cast<char>(rng() & 0xFF)));
                    break;
                default:
                    s = s.substr(0, at);
                    break;
            }
        }
        return s;
    };
    constexpr int kThreads = 4;
    // 250 messages for each thread, so four threads make 1,000 frames and another four 1,000
    // requests.
    constexpr int kPerThread = 250;
    // Incremented by several threads at once, hence atomic.
    std::atomic<int> sentFrames{0}, sentRequests{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread's number is captured by value because the loop changes it while the threads
        // start; all else is shared by reference and must outlive the joins.
        threads.emplace_back([&, t] {
            // Each thread has a generator of its own, as std::mt19937 may not be shared without a
            // lock. The fixed seeds, 1000 to 1003 here and 2000 to 2003 for the requests, give the
            // threads different sequences that repeat from run to run.
            std::mt19937 rng(1000u + static_cast<unsigned>(t));
            std::unique_ptr<FramedClient> c;
            for (int i = 0; i < kPerThread; ++i) {
                // Up to ten frames share a connection. When one of them is cut short, the server
                // takes the beginning of the next as its missing rest, so faults in the framing
                // carry over from frame to frame.
                if (!c || i % 10 == 0) c = std::make_unique<FramedClient>(server.tcpPort());
                if (!c->sendRaw(mutate(goodFrames[rng() % goodFrames.size()], rng))) c.reset();
                // Counts attempts, not successful sends, so that the totals at the end are exact
                // however often the server closed a connection.
                ++sentFrames;
            }
        });
        threads.emplace_back([&, t] {
            std::mt19937 rng(2000u + static_cast<unsigned>(t));
            std::unique_ptr<TlsClient> c;
            for (int i = 0; i < kPerThread; ++i) {
                if (!c || i % 25 == 0) {
                    c = std::make_unique<TlsClient>(server.httpsPort(), server.caFile());
                    // After a failed connect the next turn tries again; this one sends nothing but
                    // is counted.
                    if (!c->ok()) c.reset();
                }
                if (c && !c->send(mutate(goodRequest, rng))) c.reset();
                ++sentRequests;
            }
        });
    }
    // The threads use locals of this function, so they must have ended before those are read or
    // destroyed.
    for (auto& th : threads) th.join();
    // The server may still be working through what the connections left in its buffers (and
    // refusing beyond 64 open connections meanwhile); it catches up within a bounded time.
    const auto start = std::chrono::steady_clock::now();
    bool answered = false;
    // Each attempt makes a new connection, since one that was refused is of no further use. It
    // waits up to 2 s for the ping's answer and pauses 100 ms before the next, for 60 s at most.
    while (!answered && std::chrono::steady_clock::now() - start < 60s) {
        FramedClient c(server.tcpPort());
        core::Amf ping(core::AmfKind::Array);
        ping["cmd"] = "ping";
        answered = c.send(ping) && c.receive(2s).has_value();
        if (!answered) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(sentFrames.load(), kThreads * kPerThread);
    EXPECT_EQ(sentRequests.load(), kThreads * kPerThread);
    expectHealthy();
    EXPECT_EQ(request(server.baseUrl() + "/shared/data/crossshard.amf", server.caFile()).status, 200);
}

// Refused purchases come first and must cost nothing; then one purchase of two lines is followed
// through the reply, the events and the next entry. Because the balance is compared with 1000 -
// 42, money taken by any refused row would show up in the accepted one.
TEST_F(GameTest, StorePurchaseTakesTheMoneyAndFillsTheBagOrIsRefusedWhole) {
    // One more than the number of offers, so it stays an unknown id when offers are added to the
    // table.
    const int kNoSuchOffer = static_cast<int>(std::size(qm::devcontent::kShopOffers)) + 1;
    std::string cookie;
    const core::Amf created = newCharacter("store@example.ru", "Купец", &cookie);
    FramedClient c(server.tcpPort());
    const core::Amf first = enterOverTcp(c, created);
    ASSERT_FALSE(first.isUndefined());
    // Items in the bag: a place named "bag", or a map of places with a "bag" count.
    auto bagged = [](const core::Amf& info) {
        // Counts item records and not units: a stack of three in the bag adds one.
        int n = 0;
        for (const auto& [id, item] : info.get("items").members()) {
            const core::Amf& place = item.get("place");
            if (place.toString() == "bag" || place.get("bag").toInt() > 0) ++n;
        }
        return n;
    };
    // The starting kit already has items in the bag, so the last check compares with this number
    // plus the four bought.
    const int kitBagged = bagged(first);
    // The values are core::Amf so that the table can pass a fraction as the count.
    auto line = [](const core::Amf& offerId, const core::Amf& cnt) {
        core::Amf l(core::AmfKind::Array);
        l["npcItemId"] = offerId;
        l["cnt"] = cnt;
        return l;
    };
    auto buy = [](int seq, const core::Amf& npcId, std::vector<core::Amf> lines) {
        core::Amf cmd = command("processStore", seq);
        cmd["npcId"] = npcId;
        core::Amf list(core::AmfKind::Array);
        for (auto& l : lines) list.append(l);
        cmd["npcItems"] = list;
        return cmd;
    };

    // Refused whole: nothing is taken, no event follows.
    std::vector<core::Amf> eleven(11, line(1, 1));
    // The limit for one line's count is visible in two rows: 101 is a wrong quantity, while 100
    // gets as far as the price. "Game money short" needs both of its lines to be added up, and
    // "good line then bad" opens with a line that could be paid for, so the purchase must be
    // judged as a whole.
    const Refusal refusals[] = {
        {"other npc", buy(2, 1, {line(1, 1)}), "Торговец не найден"},
        {"npc as text", buy(3, "2", {line(1, 1)}), "Торговец не найден"},
        {"no lines", buy(4, 2, {}), "Товар не найден"},
        {"unknown offer", buy(5, 2, {line(100, 1)}), "Товар не найден"},
        {"offer zero", buy(6, 2, {line(0, 1)}), "Товар не найден"},
        {"too many lines", buy(7, 2, eleven), "Товар не найден"},
        {"zero count", buy(8, 2, {line(1, 0)}), "Неверное количество"},
        {"negative count", buy(9, 2, {line(1, -3)}), "Неверное количество"},
        {"fractional count", buy(10, 2, {line(1, 1.5)}), "Неверное количество"},
        {"huge count", buy(11, 2, {line(1, 101)}), "Неверное количество"},
        {"real money short", buy(12, 2, {line(5, 1)}), "Недостаточно денег"},
        {"game money short", buy(13, 2, {line(4, 100), line(4, 100)}), "Недостаточно денег"},
        {"good line then bad", buy(14, 2, {line(1, 1), line(kNoSuchOffer, 1)}), "Товар не найден"},
    };
    expectRefused(c, refusals);
    if (HasFatalFailure()) return;

    // Two lines: 3 x offer 1 (10 each) and 1 x offer 2 (12): 42 game money, four items.
    ASSERT_TRUE(c.send(buy(20, 2, {line(1, 3), line(2, 1)})));
    auto reply = c.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get("seq").toInt(), 20);
    ASSERT_TRUE(reply->get("status").toBool()) << reply->get("error").toString();
    // The reply returns the offers keyed by their id, so "1" and "2" are offers here and not
    // positions in the purchase.
    EXPECT_EQ(reply->get("npcItems").get("1").get("itemTplId").toInt(), 1);
    EXPECT_EQ(reply->get("npcItems").get("2").get("price").toInt(), 12);
    EXPECT_TRUE(reply->get("npcItemGroups").isArray());
    auto notice = c.receive();
    ASSERT_TRUE(notice);
    const core::Amf& events = notice->get("events");
    // One user info with the new balance and one event for each unit bought: 1 + 3 + 1 = 5.
    ASSERT_EQ(events.size(), 5);
    EXPECT_EQ(events.get(0).get("evt").toString(), "userInfo");
    // Three units at 10 and one at 12 make 42, taken from the 1000 of a new character. The other
    // currency, under "2", stays at 10.
    EXPECT_EQ(events.get(0).get("money").get("1").toInt(), 1000 - 42);
    EXPECT_EQ(events.get(0).get("money").get("2").toInt(), 10);
    std::set<std::string> ids;
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(events.get(i).get("evt").toString(), "itemInfo");
        EXPECT_EQ(events.get(i).get("place").toString(), "bag");
        // The units come in the order of the purchase's lines: events 1 to 3 are of template 1,
        // event 4 is of template 2.
        EXPECT_EQ(events.get(i).get("itemTplId").toInt(), i < 4 ? 1 : 2);
        ids.insert(events.get(i).get("id").toString());
    }
    // Four different ids: the three equal units are separate records and not one stack.
    EXPECT_EQ(ids.size(), 4u);

    // The purchase is kept: the next entry sees the money and the bag.
    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    // The earlier connection is still open; the new entry reads the stored state and does not rely
    // on what that one was told.
    FramedClient again(server.tcpPort());
    const core::Amf info = enterOverTcp(again, entered);
    EXPECT_EQ(info.get("money").get("1").toInt(), 1000 - 42);
    EXPECT_EQ(bagged(info), kitBagged + 4);
}

// A table of refused moves comes first, then a chain of accepted ones on the same items. The chain
// works only if the refusals changed nothing: the single potion must still be in the bag and the
// morok stack must still hold three units.
TEST_F(GameTest, ItemsMoveBetweenTheBagAndTheBeltsAndAreUsedOrRefusedUnchanged) {
    std::string cookie;
    const core::Amf created = newCharacter("belt@example.ru", "Пояснич", &cookie);
    FramedClient c(server.tcpPort());
    const core::Amf first = enterOverTcp(c, created);
    ASSERT_FALSE(first.isUndefined());
    EXPECT_EQ(first.get("skills").get("beltSize").toInt(), 20);
    EXPECT_EQ(first.get("skills").get("moroksBeltSize").toInt(), 10);
    // The kit's records: the potion (10), the morok stack (11), a sword in the bag, the worn jacket.
    std::string potion, morok, sword, worn;
    for (const auto& [id, item] : first.get("items").members()) {
        const int tpl = item.get("itemTplId").toInt();
        // A worn item has the text "slots" as its place, while others have a map of counts per
        // place. This decides which of the two shapes can be read in the branches below.
        if (item.get("place").toString() == "slots") {
            if (tpl == 2) worn = id;
        } else if (tpl == 10) {
            potion = id;
        } else if (tpl == 11) {
            morok = id;
            EXPECT_EQ(item.get("place").get("bag").toInt(), 3);
        } else if (tpl == 1) {
            sword = id;
        }
    }
    // All four ids are needed later; an empty one would turn the expected errors into "item not
    // found".
    ASSERT_FALSE(potion.empty() || morok.empty() || sword.empty() || worn.empty());

    // Arguments are given as name and value pairs, so a row can leave one out or give it the wrong
    // type.
    auto cmd = [](const char* name, int seq, std::initializer_list<std::pair<const char*, core::Amf>> args) {
        core::Amf m = command(name, seq);
        for (const auto& a : args) m[a.first] = a.second;
        return m;
    };
    // The rows use the kit as it is: one potion, so a count of 2 is too many, and an empty belt,
    // so nothing can be taken from it. Three moroks do not fit although "moroksBeltSize" is 10,
    // while two are accepted further down, so that size is not simply a number of units.
    const Refusal refusals[] = {
        {"unknown item", cmd("itemToBelt", 2, {{"id", "nope"}, {"cnt", 1}, {"place", "belt"}}),
         "Предмет не найден"},
        {"id as a number", cmd("useItem", 3, {{"id", 5}, {"place", "bag"}}), "Предмет не найден"},
        {"not for the belt", cmd("itemToBelt", 4, {{"id", sword}, {"cnt", 1}, {"place", "belt"}}),
         "Этот предмет нельзя положить в пояс"},
        {"more than the bag holds", cmd("itemToBelt", 5, {{"id", potion}, {"cnt", 2}, {"place", "belt"}}),
         "Неверное количество"},
        {"zero units", cmd("itemToBelt", 6, {{"id", potion}, {"cnt", 0}, {"place", "belt"}}),
         "Неверное количество"},
        {"fractional units", cmd("itemToBelt", 7, {{"id", potion}, {"cnt", 0.5}, {"place", "belt"}}),
         "Неверное количество"},
        {"another place", cmd("itemToBelt", 8, {{"id", potion}, {"cnt", 1}, {"place", "bag"}}),
         "Неверное место"},
        {"no place", cmd("itemToBelt", 9, {{"id", potion}, {"cnt", 1}}), "Неверное место"},
        {"not a morok", cmd("itemToMoroksBelt", 10, {{"id", potion}, {"cnt", 1}}),
         "Этот предмет нельзя положить в пояс"},
        {"moroks belt too small", cmd("itemToMoroksBelt", 11, {{"id", morok}, {"cnt", 3}}),
         "Недостаточно места в поясе"},
        {"to bag without a place", cmd("itemToBag", 12, {{"id", worn}, {"cnt", 1}}), "Неверное место"},
        {"to bag from a clan house of another clan",
         cmd("itemToBag", 13, {{"id", worn}, {"place", "slots"}, {"cnt", 1}, {"houseId", 3}}),
         "Это не дом вашего клана"},
        {"to bag from the area",
         cmd("itemToBag", 14, {{"id", worn}, {"place", "slots"}, {"cnt", 1}, {"area", true}}),
         "Дома и предметы на локации недоступны"},
        {"to bag from the bag", cmd("itemToBag", 15, {{"id", sword}, {"place", "bag"}, {"cnt", 1}}),
         "Неверное место"},
        {"to bag from an empty belt", cmd("itemToBag", 16, {{"id", potion}, {"place", "belt"}, {"cnt", 1}}),
         "Неверное количество"},
        {"not usable", cmd("useItem", 17, {{"id", sword}, {"place", "bag"}}),
         "Этот предмет нельзя использовать"},
        {"nothing in the place", cmd("useItem", 18, {{"id", potion}, {"place", "belt"}}),
         "Неверное количество"},
    };
    expectRefused(c, refusals);
    if (HasFatalFailure()) return;

    // Accepted: the reply, then the item with its place counts.
    core::Amf lastEvents;
    // Sends a command that must succeed and returns the first event of the message after the
    // reply. The whole list stays in lastEvents, because taking off a worn item produces two
    // events and the item is then the second.
    auto accepted = [&c, &lastEvents](const core::Amf& m) {
        EXPECT_TRUE(c.send(m));
        auto reply = c.receive();
        EXPECT_TRUE(reply && reply->get("status").toBool()) << m.get("cmd").toString();
        if (!reply || !reply->get("status").toBool()) return core::Amf();
        auto notice = c.receive();
        lastEvents = notice ? notice->get("events") : core::Amf();
        return lastEvents.get(0);
    };
    // The single potion travels from the bag to the belt, back to the bag, into the second belt
    // and is used there. Each step would be refused if the one before had not moved it.
    core::Amf info = accepted(cmd("itemToBelt", 20, {{"id", potion}, {"cnt", 1}, {"place", "belt"}}));
    EXPECT_EQ(info.get("evt").toString(), "itemInfo");
    EXPECT_EQ(info.get("place").get("belt").toInt(), 1);
    EXPECT_EQ(info.get("place").get("bag").toInt(), 0);
    info = accepted(cmd("itemToBag", 21, {{"id", potion}, {"place", "belt"}, {"cnt", 1}}));
    EXPECT_EQ(info.get("place").get("bag").toInt(), 1);
    info = accepted(cmd("itemToMoroksBelt", 22, {{"id", morok}, {"cnt", 2}}));
    // Two of the three units move, and the same record holds both counts: 2 in the moroks belt and
    // 1 in the bag.
    EXPECT_EQ(info.get("place").get("moroksBelt").toInt(), 2);
    EXPECT_EQ(info.get("place").get("bag").toInt(), 1);
    // Taking off a worn item: the worn parts without it come ahead of the item.
    info = accepted(cmd("itemToBag", 23, {{"id", worn}, {"place", "slots"}, {"cnt", 1}}));
    EXPECT_EQ(info.get("evt").toString(), "userInfo");
    EXPECT_TRUE(info.get("parts").isArray());
    // "parts" is keyed by the item's template, so the template of the jacket taken off must be
    // missing from it.
    EXPECT_TRUE(info.get("parts").get(lastEvents.get(1).get("itemTplId").toString()).isUndefined());
    EXPECT_FALSE(info.get("parts").members().empty());  // the rest of the kit
    info = lastEvents.get(1);
    EXPECT_EQ(info.get("evt").toString(), "itemInfo");
    EXPECT_EQ(info.get("place").get("bag").toInt(), 1);
    // No longer in a slot: the number is back to 0.
    EXPECT_EQ(info.get("slot").toInt(), 0);
    info = accepted(cmd("itemToBelt", 24, {{"id", potion}, {"cnt", 1}, {"place", "belt2"}}));
    EXPECT_EQ(info.get("place").get("belt2").toInt(), 1);
    // The last unit used: the item is dropped.
    info = accepted(cmd("useItem", 25, {{"id", potion}, {"place", "belt2"}}));
    // With no unit left the record itself disappears, and the event names only its id.
    EXPECT_EQ(info.get("evt").toString(), "itemDrop");
    EXPECT_EQ(info.get("id").toString(), potion);

    // Kept across a restart: the next entry sees the moved counts.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient again(server.tcpPort());
    const core::Amf kept = enterOverTcp(again, entered);
    // The used potion must not return after the restart, while the split stack and the jacket in
    // the bag keep the counts of their last events.
    EXPECT_FALSE(kept.get("items").hasKey(potion));
    EXPECT_EQ(kept.get("items").get(morok).get("place").get("moroksBelt").toInt(), 2);
    EXPECT_EQ(kept.get("items").get(worn).get("place").get("bag").toInt(), 1);
}

namespace {

// Only the start option differs from the base fixture; the test itself needs both a guest and a
// registered account on the same server.
class GuestExceededTest : public GameTest {
protected:
    std::vector<std::string> startArgs() override { return {"--guest_exceeded"}; }
};

}  // namespace

// With --guest_exceeded the enter reply of a guest's character says its time is over; a
// registered account's does not.
TEST_F(GuestExceededTest, OnlyAGuestsEnterReplyCarriesGuestExceeded) {
    std::string cookie;
    const core::Amf registered = newCharacter("reg@example.ru", "Странник", &cookie);
    const core::Amf guest = authAmf("createGuest", "kind=2&gender=1");
    ASSERT_TRUE(guest.get("status").toBool());
    const struct {
        const char* name;
        // A pointer to one of the two replies above, which outlive the loop.
        const core::Amf* created;
        bool exceeded;
    } cases[] = {{"guest", &guest, true}, {"registered", &registered, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramedClient client(server.tcpPort());
        ASSERT_TRUE(client.ok());
        ASSERT_TRUE(client.send(enterCommand(*c.created, 3)));
        const auto reply = client.receive();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->get("seq").toInt(), 3);
        EXPECT_TRUE(reply->get("status").toBool());
        // The field must be absent for the registered account, not just false.
        EXPECT_EQ(reply->hasKey("guestExceeded"), c.exceeded);
        if (c.exceeded) {
            EXPECT_TRUE(reply->get("guestExceeded").toBool());
        }
        // The user's record follows; the chat's news of the guest who just left may come first.
        std::string first;
        // Skips the chat's news, and messages without an event name, up to five in all. The first
        // other event must be the user info, so a different event in front of it still fails.
        for (int i = 0; i < 5 && (first.empty() || first == "chatUsersDiff"); ++i) {
            const auto info = client.receive();
            ASSERT_TRUE(info);
            first = info->get("events").get(0).get("evt").toString();
        }
        EXPECT_EQ(first, "userInfo");
    }
}

namespace {

/// Moves every thread of the process onto one processor of those this test may use, so that a
/// thread letting a lock go is readily overtaken by the one waiting for it.
void runOnOneProcessor(pid_t pid) {
    // The mask of the calling thread, which pid 0 stands for. Choosing from it matters where the
    // test may not use every processor: the call for one outside would fail.
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // Searches downwards, so the highest allowed processor is taken; 0 is where the search ends at
    // the latest.
    int cpu = CPU_SETSIZE - 1;
    while (cpu > 0 && !CPU_ISSET(cpu, &allowed)) --cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    int moved = 0;
    // On Linux an affinity belongs to a single thread, so each one listed under the process's
    // "task" folder is moved separately. Threads started later inherit the mask of the thread that
    // creates them.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        const pid_t tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        // A thread may end between the listing and the call; it then just does not count.
        if (::sched_setaffinity(tid, sizeof one, &one) == 0) ++moved;
    }
    ASSERT_GT(moved, 0);
}

}  // namespace

// What the double sends a connection leaves in the order it handled what made it: a character
// leaving the location while another enters there tells the newcomer of it only after its enter
// reply. Two characters take turns: one enters while the other, already in, closes at once. The
// double runs on one processor, where a leaving's news sent out of turn soon overtakes a reply.
TEST_F(GameTest, TheEnterReplyComesFirstWhileSomeoneLeavesTheLocation) {
    struct Player {
        core::Amf created;
        std::string cookie;
        // Held by pointer so that a player's connection can be closed at a chosen moment and
        // replaced in a later round.
        std::unique_ptr<FramedClient> conn;
    } players[2];
    players[0].created = newCharacter("stays@example.ru", "Сторож", &players[0].cookie);
    players[1].created = newCharacter("comes@example.ru", "Гонец", &players[1].cookie);
    for (const Player& p : players) ASSERT_TRUE(p.created.get("status").toBool());
    // Reads an entry's messages up to its last one (the running events), so none is left unread.
    const auto readEntry = [](FramedClient& c) {
        // The limit of ten keeps a missing "eventsInfo" from making the loop endless; an ended or
        // silent connection returns false sooner.
        for (int i = 0; i < 10; ++i) {
            const auto m = c.receive();
            if (!m) return false;
            if (m->get("events").get(0).get("evt").toString() == "eventsInfo") return true;
        }
        return false;
    };
    players[0].conn = std::make_unique<FramedClient>(server.tcpPort());
    ASSERT_TRUE(players[0].conn->send(enterCommand(players[0].created, 1)));
    ASSERT_TRUE(readEntry(*players[0].conn));
    // Done only now, when the server's threads are running and can be listed.
    runOnOneProcessor(server.pid());
    if (HasFatalFailure()) return;

    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The roles alternate: in round 1 player 1 comes and player 0 leaves, in round 2 the
        // reverse. The one who comes is in the location at the end of the round and is therefore
        // the one who leaves in the next.
        Player& comer = players[round % 2];
        Player& leaver = players[(round + 1) % 2];
        const int uid = comer.created.get("cid").toInt();
        // An entry key works once, so each round needs another, fetched with the cookie before the
        // critical part begins.
        const core::Amf key = authAmf("enter", "uid=" + std::to_string(uid), comer.cookie);
        ASSERT_TRUE(key.get("status").toBool());
        comer.conn = std::make_unique<FramedClient>(server.tcpPort());
        ASSERT_TRUE(comer.conn->ok());
        const int seq = round + 1;
        ASSERT_TRUE(comer.conn->send(enterCommand(key, seq)));
        // Follows the "enter" at once, without waiting for its reply, so that the server has the
        // entry and the departure to deal with at the same time.
        leaver.conn.reset();
        const auto first = comer.conn->receive();
        ASSERT_TRUE(first);
        // The first message must be the reply with this round's number. News of the departure has
        // no such number, and the dump then shows which message got ahead.
        ASSERT_EQ(first->get("seq").toInt(), seq) << "first message: " << first->dump();
        ASSERT_TRUE(first->get("status").toBool());
        ASSERT_TRUE(readEntry(*comer.conn));
    }
}

namespace {

// The size of 1 differs from the usual 30, so the option's effect cannot be confused with the
// default.
class BagSizeTest : public GameTest {
protected:
    std::vector<std::string> startArgs() override { return {"--bag_size=1"}; }
};

}  // namespace

// --bag_size sets the "bagSize" of new characters; the boost item raises it, the new size coming
// ahead of the use's reply, and it is kept with its end: the next entry still sees it.
TEST_F(BagSizeTest, TheOptionSetsTheBagSizeAndTheBoostRaisesItAheadOfTheReply) {
    std::string cookie;
    const core::Amf created = newCharacter("bag@example.ru", "Носильщик", &cookie);
    FramedClient c(server.tcpPort());
    const core::Amf first = enterOverTcp(c, created);
    EXPECT_EQ(first.get("attrs").get("bagSize").toInt(), 1);
    std::string boost;
    for (const auto& [id, item] : first.get("items").members())
        if (item.get("itemTplId").toInt() == qm::devcontent::kBagBoostItemTpl) {
            boost = id;
            EXPECT_EQ(item.get("place").get("bag").toInt(), 1);
        }
    ASSERT_FALSE(boost.empty()) << "the starting bag holds the boost item";

    // A refused use sends nothing ahead: the reply comes first.
    core::Amf wrong = command("useItem", 2);
    wrong["id"] = boost;
    // The item lies in the bag, so naming the belt is what makes this use fail.
    wrong["place"] = "belt";
    ASSERT_TRUE(c.send(wrong));
    auto refused = c.receive();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->get("seq").toInt(), 2);
    EXPECT_FALSE(refused->get("status").toBool());

    core::Amf use = command("useItem", 3);
    use["id"] = boost;
    use["place"] = "bag";
    ASSERT_TRUE(c.send(use));
    auto ahead = c.receive();
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(ahead->hasKey("seq")) << "the new size comes before the reply";
    const core::Amf size = ahead->get("events").get(0);
    EXPECT_EQ(size.get("evt").toString(), "userInfo");
    // The boost is added to the size from the option: the 1 given at the start plus the constant.
    EXPECT_EQ(size.get("attrs").get("bagSize").toInt(), 1 + qm::devcontent::kBagBoostSize);
    // The two members are "evt" and "attrs"; the update carries no other field of the character.
    EXPECT_EQ(size.members().size(), 2u) << "only the size";
    auto reply = c.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get("seq").toInt(), 3);
    EXPECT_TRUE(reply->get("status").toBool());
    auto dropped = c.receive();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->get("events").get(0).get("evt").toString(), "itemDrop");
    EXPECT_EQ(dropped->get("events").get(0).get("id").toString(), boost);
    EXPECT_TRUE(server.waitForLine("cmd useItem seq 3 ok"));

    // Kept across a restart with its end.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    // The same option is given again. Since the size is still 1 plus the boost, the increase must
    // come from what was stored with the character.
    ASSERT_TRUE(server.start(startArgs())) << server.stderrText();
    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient again(server.tcpPort());
    const core::Amf kept = enterOverTcp(again, entered);
    EXPECT_EQ(kept.get("attrs").get("bagSize").toInt(), 1 + qm::devcontent::kBagBoostSize);
    EXPECT_FALSE(kept.get("items").hasKey(boost));
}

namespace {

// The value comes from the content facts, so the test moves along if the sea battle's location
// gets another id.
class StartAreaTest : public GameTest {
protected:
    std::vector<std::string> startArgs() override {
        return {"--start_area=" + std::to_string(qm::devcontent::kSeaBattleAreaId)};
    }
};

}  // namespace

// --start_area places characters created on the run in that location (the sea battle here); an id
// that is not a generated location stops the start with the usage text.
TEST_F(StartAreaTest, NewCharactersStartInTheGivenLocationAndAnUnknownOneIsRefused) {
    std::string cookie;
    const core::Amf created = newCharacter("sea@example.ru", "Боцман", &cookie);
    FramedClient c(server.tcpPort());
    EXPECT_EQ(enterOverTcp(c, created).get("areaId").toInt(), qm::devcontent::kSeaBattleAreaId);

    // The refused starts get a data folder of their own and so do not touch that of the server
    // already running.
    qm::test::TempDir scratch;
    // The number after the last generated location is the nearest one that is too high; the others
    // are too low or not numbers.
    for (const std::string& bad : {std::string("0"), std::to_string(qm::devcontent::kLastGeneratedAreaId + 1),
                                  std::string("-1"), std::string("sea"), std::string()}) {
        SCOPED_TRACE(bad);
        std::string err;
        // runToExit waits for the process to end by itself, so a value wrongly accepted would not
        // pass as a refusal. Exit code 2 is expected together with the usage text.
        EXPECT_EQ(qm::test::runToExit({"--data=" + scratch.path(), "--start_area=" + bad}, &err, scratch.path()), 2);
        EXPECT_NE(err.find("bad value for --start_area"), std::string::npos) << err;
        EXPECT_NE(err.find("[--start_area=ID]"), std::string::npos) << err;
    }
    // Without the option the facts' start location holds (a second server on its own folder).
    DevServerProcess plain;
    // Runs beside the fixture's server, which was started with the option and so cannot show the
    // default.
    ASSERT_TRUE(plain.start()) << plain.stderrText();
    qm::test::PeerPlayer peer(plain);
    ASSERT_TRUE(peer.signUp("harbour@example.ru", "Юнга", 2, "secret77"));
    FramedClient p(plain.tcpPort());
    EXPECT_EQ(enterOverTcp(p, peer.createdReply()).get("areaId").toInt(), qm::devcontent::kStartAreaId);
    // Stopped here because TearDown looks only after the fixture's own server.
    EXPECT_EQ(plain.stop(), 0) << plain.stderrText();
}

namespace {

// Level 5 lies inside the allowed range of 1 to 10 and differs from the level 1 of an ordinary
// start.
class StartLevelTest : public GameTest {
protected:
    std::vector<std::string> startArgs() override { return {"--start_level=5"}; }
};

class BattleMasterTest : public GameTest {
protected:
    std::vector<std::string> startArgs() override { return {"--battle_master"}; }
};

}  // namespace

// --start_level makes characters created on the run start at that level, with the experience the
// level starts at (its "levels" record's, so that the level's tooltip counts from it) and the
// instant kill's level attribute; a level outside 1 to 10 stops the start with the usage text.
TEST_F(StartLevelTest, NewCharactersStartAtTheLevelAndOutOfRangeIsRefused) {
    std::string cookie;
    const core::Amf created = newCharacter("level@example.ru", "Пятый", &cookie);
    FramedClient c(server.tcpPort());
    const core::Amf entered = enterOverTcp(c, created);
    EXPECT_EQ(entered.get("level").toInt(), 5);
    // The experience at which level 5 begins; it must match that level's record.
    EXPECT_EQ(entered.get("exp").toInt(), 1600);
    EXPECT_EQ(entered.get("attrs").get("instantKillMaxLevel").toInt(), qm::devcontent::kInstantKillMaxLevel);

    qm::test::TempDir scratch;
    // 0 and 11 are the nearest values outside the range, so both ends of it are covered.
    for (const std::string& bad : {std::string("0"), std::string("11"), std::string("-1"), std::string("x")}) {
        SCOPED_TRACE(bad);
        std::string err;
        EXPECT_EQ(qm::test::runToExit({"--data=" + scratch.path(), "--start_level=" + bad}, &err, scratch.path()), 2);
        EXPECT_NE(err.find("[--start_level=N]"), std::string::npos) << err;
    }
}

// --battle_master gives new characters the duel's battle-master task: five goals, none reached.
TEST_F(BattleMasterTest, NewCharactersHoldTheBattleMasterTask) {
    std::string cookie;
    const core::Amf created = newCharacter("master@example.ru", "Мастер", &cookie);
    FramedClient c(server.tcpPort());
    const core::Amf info = enterOverTcp(c, created);
    const core::Amf task =
        info.get("tasks").get("active").get(std::to_string(qm::devcontent::kBattleMasterTaskId));
    // Fatal, because without the task the loop over its goals would run zero times and check none
    // of them. That the task is missing without the option is checked in the walking test.
    ASSERT_TRUE(task.hasKey("goals"));
    int goals = 0;
    for (const auto& [key, goal] : task.get("goals").members()) {
        ++goals;
        EXPECT_EQ(goal.get("count").toInt(), 0) << key;
        EXPECT_FALSE(goal.get("reached").toBool()) << key;
    }
    EXPECT_EQ(goals, 5);
}

// The player's modes set with "setMode" come back in the full "userInfo" as its "mode" record,
// after a restart too.
TEST_F(GameTest, ModesComeBackInTheUserInfoAfterARestart) {
    std::string cookie;
    const core::Amf created = newCharacter("modes@example.ru", "Дозорный", &cookie);
    {
        FramedClient c(server.tcpPort());
        // Before any mode is set the record is missing altogether, not present and empty.
        EXPECT_FALSE(enterOverTcp(c, created).hasKey("mode"));
        core::Amf helmet = command("setMode", 2);
        helmet["mode"] = "noHelmet";
        helmet["toggle"] = true;
        core::Amf langs = command("setMode", 3);
        langs["mode"] = "langs";
        // This mode takes a number where "noHelmet" takes a boolean; 6 must come back as 6.
        langs["toggle"] = 6;
        core::Amf bad = command("setMode", 4);
        bad["mode"] = "langs";
        // A boolean is the wrong type for "langs", so this command must be refused and leave the 6
        // in place.
        bad["toggle"] = true;
        for (const core::Amf& cmd : {helmet, langs, bad}) {
            ASSERT_TRUE(c.send(cmd));
            auto reply = c.receive();
            ASSERT_TRUE(reply);
            // The expected outcome follows from the number: 2 and 3 succeed, 4 is refused. One
            // reply is read for each command.
            EXPECT_EQ(reply->get("status").toBool(), cmd.get("seq").toInt() != 4) << cmd.get("seq").toInt();
        }
    }
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf entered = authAmf("enter", "uid=" + created.get("cid").toString(), cookie);
    ASSERT_TRUE(entered.get("status").toBool());
    FramedClient c(server.tcpPort());
    // Taken by value, since the user info it is read from is a temporary that ends with this
    // statement.
    const core::Amf mode = enterOverTcp(c, entered).get("mode");
    EXPECT_TRUE(mode.get("noHelmet").toBool());
    EXPECT_EQ(mode.get("langs").toInt(), 6);
    // Just the two accepted modes are stored; the refused command has neither added one nor
    // changed "langs".
    EXPECT_EQ(mode.members().size(), 2u);
}
