// Keeping a command's changes across characters, lots and the clan: one transaction, stored whole
// or not at all, whichever row the database refuses.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/LastingMemory.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/MapPlayers.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace command_commit_tests {

constexpr double kNow = 1.7e9;
using Members = std::vector<std::pair<std::string, core::Amf>>;

using StorePlayers = test::MapPlayers<const Character>;

class CommandCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.load(accounts.path(), error)) << error;
        ASSERT_TRUE(house.load(lots.path(), kNow, error)) << error;
        store.beginChange();
        seller = make("seller@example.ru", "Продавец");
        bidder = make("bidder@example.ru", "Ставящий");
        buyer = make("buyer@example.ru", "Покупатель");
        ASSERT_TRUE(store.commitChange());
    }
    int make(const char* email, const char* nick) {
        Account& account = store.createAccount(email, PasswordHash{});
        Character& c = store.createCharacter(account, nick, 1, 1, kNow);
        c.gameMoney = 10000;
        players.byUid[c.uid] = &c;
        return c.uid;
    }
    /// A command as the server runs it: the handler on a draft, then the changes kept.
    CommandCall run(int uid, const std::string& cmd, const Members& members) {
        msg = core::Amf(core::AmfKind::Array);
        for (const auto& [k, v] : members) msg[k] = v;
        msg["cmd"] = cmd;
        draft = *store.character(uid);
        CommandCall call = test::commandCall(draft, msg, kNow, test::CallParts().with(&players).with(&house));
        house.beginChange();
        const CommandHandler* handler = test::gameCommandTable().find(cmd);
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        keepCommandChanges(call, uid, store, house);
        return call;
    }
    Character& character(int uid) { return *store.character(uid); }
    std::string morokItem(int uid) {
        for (const auto& [id, item] : character(uid).items.members())
            if (item.get("itemTplId").toInt() == devcontent::kMorokItemTpl) return id;
        return {};
    }
    /// What must not move on a failed command: money, items and files of the three, and the lot.
    std::string snapshot(int lotId) {
        std::string out;
        for (int uid : {seller, bidder, buyer}) {
            const Character& c = character(uid);
            const std::vector<std::uint8_t> items = c.items.encodeToVector();
            out += std::to_string(c.gameMoney) + "|" + std::string(items.begin(), items.end()) + "|" +
                   qm::test::DatabaseView(accounts.path()).row("characters", "uid", uid) + "\n";
        }
        const AuctionLot& lot = house.lots().at(lotId);
        out += lot.status + "|" + std::to_string(lot.bidderUid) + "|" + std::to_string(lot.price) + "|" +
               qm::test::DatabaseView(lots.path()).row("lots", "id", lotId);
        return out;
    }

    qm::test::TempDir accounts;
    qm::test::TempDir lots;
    AccountStore store;
    AuctionHouse house;
    StorePlayers players;
    int seller = 0;
    int bidder = 0;
    int buyer = 0;
    core::Amf msg;
    Character draft;
};

/// The whole text of a file ("" when there is none).
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A command's file lines and kept steps go with its rows: written and run when it commits, and
// when the database refuses a row, or a line cannot be written, no line, no step and no row.
TEST_F(CommandCommitTest, FileLinesAndKeptStepsGoWithTheCommandsRowsOrNotAtAll) {
    const std::string log = accounts.path() + "/complaints.log";
    const std::string other = accounts.path() + "/other.log";
    const std::string missing = accounts.path() + "/missing/x.log";
    struct Case {
        const char* name;
        bool refuseRow;
        std::string secondPath;
        std::string error;  // "" when kept
    };
    const Case cases[] = {{"row refused", true, other, text::kStoreFailed},
                          {"line not written", false, missing, "Строка не записана"},
                          {"kept", false, other, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int moneyBefore = character(seller).gameMoney;
        const std::string rowBefore = qm::test::DatabaseView(accounts.path()).row("characters", "uid", seller);
        const std::string logBefore = fileText(log);
        const std::string otherBefore = fileText(other);
        std::unique_ptr<qm::test::RefusedRow> block;
        if (c.refuseRow) block = std::make_unique<qm::test::RefusedRow>(accounts.path(), "characters", "uid", seller);
        draft = character(seller);
        draft.gameMoney += 1;
        const core::Amf none(core::AmfKind::Array);
        CommandCall call = test::commandCall(draft, none, kNow);
        call.changed = true;
        call.fileLines.push_back({log, std::string("line of ") + c.name, 0, "Строка не записана"});
        call.fileLines.push_back({c.secondPath, std::string("second of ") + c.name, 0, "Строка не записана"});
        bool stepRan = false;
        call.onKept.push_back([&stepRan] { stepRan = true; });
        house.beginChange();
        keepCommandChanges(call, seller, store, house);
        block.reset();
        EXPECT_EQ(call.ok, c.error.empty());
        EXPECT_EQ(call.error, c.error);
        EXPECT_EQ(stepRan, c.error.empty());
        if (c.error.empty()) {
            EXPECT_EQ(character(seller).gameMoney, moneyBefore + 1);
            EXPECT_EQ(fileText(log), logBefore + "line of kept\n");
            EXPECT_EQ(fileText(other), otherBefore + "second of kept\n");
            EXPECT_NE(qm::test::DatabaseView(accounts.path()).row("characters", "uid", seller), rowBefore);
        } else {
            EXPECT_EQ(character(seller).gameMoney, moneyBefore);
            EXPECT_EQ(fileText(log), logBefore);
            EXPECT_EQ(fileText(other), otherBefore);
            EXPECT_EQ(qm::test::DatabaseView(accounts.path()).row("characters", "uid", seller), rowBefore);
        }
    }
}

// Chat lines and complaints whose command the database does not keep leave nothing behind: no
// complaint record, and no count against the sender's flood limit.
TEST_F(CommandCommitTest, UnstoredChatLinesAndComplaintsLeaveNoRecordAndNoFloodCount) {
    const auto chat = [&](int uid, const std::string& cmd, const Members& members, double now) {
        msg = core::Amf(core::AmfKind::Array);
        for (const auto& [k, v] : members) msg[k] = v;
        msg["cmd"] = cmd;
        draft = *store.character(uid);
        CommandCall call = test::commandCall(draft, msg, now, test::CallParts().with(&players));
        call.dataDir = accounts.path();
        const std::function<void()> undoMemory = commandMemorySnapshot(test::testSession());
        house.beginChange();
        (*test::gameCommandTable().find(cmd))(call);
        keepCommandChanges(call, uid, store, house, undoMemory);
        return call;
    };
    const int area = devcontent::chatChannelFacts(std::string_view("area"))->channel;
    const Members line = {{"msg", "привет"}, {"channel", area}, {"to", core::Amf(core::AmfKind::Array)}};
    const CommandCall said = chat(seller, "sendChatMessage", line, kNow);
    ASSERT_TRUE(said.ok) << said.error;
    ASSERT_FALSE(said.events.empty());
    const core::Amf heard = said.events.front();  // the line as its sender holds it
    const int hearer = seller;

    // Every commit refused: a queue bid in memory that its held row cannot take.
    qm::test::DatabaseView view(accounts.path());
    ASSERT_TRUE(view.exec("CREATE TRIGGER refuse_held BEFORE INSERT ON held BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    std::string error;
    ASSERT_TRUE(attachLastingMemory(*store.database(), store, test::testSession(), error)) << error;
    core::Amf bid(core::AmfKind::Array);
    bid["queueId"] = devcontent::kQueues[0].id;
    bid["uid"] = buyer;
    bid["bid"] = 10;
    restoreQueueBids(test::testSession(), {{"bid", bid}});

    const Members about = {{"type", "chat"},       {"key", heard.get("key")}, {"from", heard.get("from")},
                           {"msg", heard.get("msg")}, {"lang", "ru"},         {"msgTime", heard.get("msgTime")},
                           {"channel", area},       {"to", core::Amf(core::AmfKind::Array)}};
    const CommandCall complaint = chat(hearer, "complain", about, kNow + 1);
    EXPECT_FALSE(complaint.ok);
    EXPECT_EQ(complaint.error, text::kStoreFailed);
    EXPECT_EQ(fileText(accounts.path() + "/complaints.log"), "");
    for (int i = 0; i < 12; ++i) {
        const CommandCall unstored = chat(seller, "sendChatMessage", line, kNow + 2);
        EXPECT_FALSE(unstored.ok);
        EXPECT_EQ(unstored.error, text::kStoreFailed);
    }

    ASSERT_TRUE(view.exec("DROP TRIGGER refuse_held;"));
    // The same complaint is taken once, and the sender's burst is still whole.
    const CommandCall taken = chat(hearer, "complain", about, kNow + 3);
    EXPECT_TRUE(taken.ok) << taken.error;
    EXPECT_NE(fileText(accounts.path() + "/complaints.log").find("complaint chat " + heard.get("key").toString()),
              std::string::npos);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(chat(seller, "sendChatMessage", line, kNow + 3).ok) << i;
    EXPECT_FALSE(chat(seller, "sendChatMessage", line, kNow + 3).ok);
    detachLastingMemory(*store.database());
}

TEST_F(CommandCommitTest, ABuyoutIsStoredForAllThreeCharactersAndTheLotOrForNone) {
    const std::string item = morokItem(seller);
    ASSERT_FALSE(item.empty());
    const CommandCall start =
        run(seller, "auctionStart", {{"itemId", item}, {"cnt", 1}, {"price", 100}, {"buyout", 900}});
    ASSERT_TRUE(start.ok) << start.error;
    const int lotId = start.replyFields.get("lotId").toInt();
    const CommandCall bid = run(bidder, "auctionBid", {{"lotId", lotId}, {"price", 100}});
    ASSERT_TRUE(bid.ok) << bid.error;
    ASSERT_EQ(character(bidder).gameMoney, 9900);

    // The buyout refunds the bidder and credits the seller: the database refusing any of the three
    // characters or the lot leaves everything as it was, with no event for anyone.
    const std::string before = snapshot(lotId);
    const struct {
        std::string folder;
        const char* table;
        const char* key;
        int id;
    } refused[] = {{accounts.path(), "characters", "uid", seller},
                   {accounts.path(), "characters", "uid", bidder},
                   {accounts.path(), "characters", "uid", buyer},
                   {lots.path(), "lots", "id", lotId}};
    for (const auto& r : refused) {
        std::string outcome;
        {
            qm::test::RefusedRow block(r.folder, r.table, r.key, r.id);
            const CommandCall call = run(buyer, "auctionBuyout", {{"lotId", lotId}});
            outcome = std::string(call.ok ? "ok" : call.error) + (call.events.empty() ? "" : " events") +
                      (call.othersEvents.empty() ? "" : " others' events") +
                      (call.replyFields.isEmpty() ? "" : " reply fields");
        }
        EXPECT_EQ(outcome, text::kStoreFailed) << r.table << " " << r.id;
        EXPECT_EQ(snapshot(lotId), before) << r.table << " " << r.id;
    }

    // Nothing blocked: all of it moves.
    const CommandCall call = run(buyer, "auctionBuyout", {{"lotId", lotId}});
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(character(buyer).gameMoney, 10000 - 900);
    EXPECT_EQ(character(bidder).gameMoney, 10000);
    EXPECT_EQ(character(seller).gameMoney, 10000 + auctionSellerCredit(devcontent::kMorokItemTpl, 1, 900));
    EXPECT_EQ(house.lots().at(lotId).status, "buyout");
    EXPECT_NE(snapshot(lotId), before);

    // What was written is what a restart reads.
    AccountStore reread;
    std::string error;
    ASSERT_TRUE(reread.load(accounts.path(), error)) << error;
    EXPECT_EQ(reread.character(seller)->gameMoney, character(seller).gameMoney);
    EXPECT_EQ(reread.character(bidder)->gameMoney, 10000);
    EXPECT_EQ(reread.character(buyer)->gameMoney, 10000 - 900);
}

// A command whose commit the database refuses leaves every part of the session state as it was
// (the friend requests, the scrolls' questions, the farm raids and the mentors' state among them);
// the same command goes through once the database takes it.
TEST_F(CommandCommitTest, ARefusedCommitLeavesTheSessionStateAsItWasAndTheRetryGoesThrough) {
    SessionState& session = test::testSession();
    const devcontent::FarmPointFacts* point = nullptr;
    for (const devcontent::FarmPointFacts& p : devcontent::kFarmPoints)
        if (p.areaId == character(seller).areaId && !point) point = &p;
    ASSERT_NE(point, nullptr);
    const struct Case {
        const char* part;
        int caller;
        const char* cmd;
        Members members;
        std::function<void()> setUp;
        std::function<std::string()> state;
    } cases[] = {
        {"a friend request", bidder, "acceptFriendRequest", {{"nick", "Продавец"}},
         [&] { session.friendRequests[bidder].insert(seller); },
         [&] { return std::to_string(session.friendRequests[bidder].count(seller)); }},
        {"a scroll's question", seller, "processAction", {{"token", "scroll-token"}},
         [&] {
             core::Amf& scroll = character(seller).items["scroll-item"];
             scroll["id"] = "scroll-item";
             scroll["itemTplId"] = devcontent::kActionScrollATpl;
             scroll["slot"] = 0;
             scroll["place"]["bag"] = 1;
             ASSERT_TRUE(store.saveAccount(character(seller).accountId));
             session.tokens.byToken["scroll-token"] = ActionToken{seller, devcontent::kActionScrollATpl, kNow + 60, 1};
         },
         [&] { return std::to_string(session.tokens.byToken.count("scroll-token")); }},
        {"a farm raid", seller, "defendFarmPoint", {{"farmPointId", point->id}},
         [&] { session.farmAttacks.byCharacter[seller][point->id] = FarmAttack{kNow - 10, kNow + 60}; },
         [&] { return std::to_string(session.farmAttacks.byCharacter[seller].count(point->id)); }},
        {"the mentors", buyer, "acceptMentorsRequest", {},
         [&] {
             session.mentors.members = {"Продавец"};
             session.mentors.leader = "Продавец";
             session.mentors.requests[buyer] = MentorsInvitation{1, kNow + 60};
         },
         [&] {
             return std::to_string(session.mentors.members.size()) + "/" +
                    std::to_string(session.mentors.requests.count(buyer));
         }},
    };
    // Every commit refused: a queue bid in memory that its held row cannot take.
    qm::test::DatabaseView view(accounts.path());
    std::string error;
    ASSERT_TRUE(attachLastingMemory(*store.database(), store, session, error)) << error;
    int bidder = 900000;  // a new held row each time, which the trigger refuses
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        c.setUp();
        ASSERT_TRUE(view.exec("CREATE TRIGGER refuse_held BEFORE INSERT ON held BEGIN SELECT RAISE(ABORT, 'no'); END;"));
        core::Amf bid(core::AmfKind::Array);
        bid["queueId"] = devcontent::kQueues[0].id;
        bid["uid"] = ++bidder;
        bid["bid"] = 10;
        restoreQueueBids(session, {{"bid", bid}});
        const std::string before = c.state();
        const std::string characterBefore = view.row("characters", "uid", c.caller);
        const auto runUndone = [&] {
            msg = core::Amf(core::AmfKind::Array);
            for (const auto& [k, v] : c.members) msg[k] = v;
            msg["cmd"] = c.cmd;
            draft = *store.character(c.caller);
            CommandCall call = test::commandCall(draft, msg, kNow, test::CallParts().with(&players).with(&house));
            const std::function<void()> undoMemory = commandMemorySnapshot(session);
            house.beginChange();
            (*test::gameCommandTable().find(c.cmd))(call);
            keepCommandChanges(call, c.caller, store, house, undoMemory);
            return call;
        };
        const CommandCall refused = runUndone();
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, text::kStoreFailed);
        EXPECT_EQ(c.state(), before);
        EXPECT_EQ(view.row("characters", "uid", c.caller), characterBefore);
        ASSERT_TRUE(view.exec("DROP TRIGGER refuse_held;"));
        const CommandCall retried = runUndone();
        EXPECT_TRUE(retried.ok) << retried.error;
        EXPECT_NE(c.state(), before);
        restoreQueueBids(session, {});
    }
    detachLastingMemory(*store.database());
}

// The snapshot is the undo of every part: a part of the session state outside SessionParts
// (whose copy is the snapshot) would be left changed by a failed command. The chat deliveries
// alone stand outside, changed only by a kept command's steps.
TEST(SessionStateUndo, EveryPartButTheDeliveredLinesIsInTheSnapshot) {
    EXPECT_EQ(sizeof(SessionState), sizeof(SessionParts) + sizeof(ChatDeliveries))
        << "a part of SessionState without its undo: put it in SessionParts";
    SessionState session;
    session.friendRequests[1].insert(2);
    session.tokens.byToken["t"].uid = 1;
    session.farmAttacks.byCharacter[1][2].due = 3;
    session.mentors.members.push_back("Наставник");
    session.diceGames.byUid[1].fund = 5;
    session.lastFightId = 7;
    const std::function<void()> undo = session.snapshot();
    session.friendRequests.clear();
    session.tokens.byToken.clear();
    session.farmAttacks.byCharacter.clear();
    session.mentors.members.clear();
    session.diceGames.byUid.clear();
    session.lastFightId = 8;
    undo();
    EXPECT_EQ(session.friendRequests[1].count(2), 1u);
    EXPECT_EQ(session.tokens.byToken["t"].uid, 1);
    EXPECT_EQ(session.farmAttacks.byCharacter[1][2].due, 3);
    EXPECT_EQ(session.mentors.members, std::vector<std::string>{"Наставник"});
    EXPECT_EQ(session.diceGames.byUid[1].fund, 5);
    EXPECT_EQ(session.lastFightId, 7);
}

// One folder, one database: a command that changes two characters, a lot, the clan and the state
// kept in memory is one transaction. Whichever of its rows the database refuses, all of it stays as
// it was, in memory and in the database; with nothing refused, all of it is stored.
TEST(CommandCommitOneTransaction, ARefusedRowLeavesTwoAccountsALotAndTheClanAsTheyWere) {
    qm::test::TempDir dir;
    AccountStore store;
    AuctionHouse house;
    ClanStore clans;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    ASSERT_TRUE(house.load(dir.path(), kNow, error)) << error;
    ASSERT_TRUE(clans.load(dir.path(), error)) << error;
    store.beginChange();
    const int payer = store.createCharacter(store.createAccount("payer@example.ru", PasswordHash{}), "Плательщик", 1, 1, kNow).uid;
    const int payee = store.createCharacter(store.createAccount("payee@example.ru", PasswordHash{}), "Получатель", 1, 1, kNow).uid;
    ASSERT_TRUE(store.commitChange());
    const int lotId = house.lots().begin()->first;
    const int payeeAccount = store.character(payee)->accountId;

    // What must not move: the four records in memory and their rows.
    const auto state = [&] {
        qm::test::DatabaseView view(dir.path());
        const AuctionLot& lot = house.lots().at(lotId);
        return std::to_string(store.character(payer)->gameMoney) + "|" + std::to_string(store.character(payee)->gameMoney) +
               "|" + std::to_string(lot.price) + "|" + std::to_string(clans.money()) + "|" +
               std::to_string(queueBidRows(test::testSession()).size()) + "|" + view.row("characters", "uid", payer) + "|" +
               view.row("characters", "uid", payee) + "|" + view.row("lots", "id", lotId) + "|" +
               view.row("clans", "id", 1);
    };
    // The command: the payer pays 100, the payee gets 60, the lot's price and the clan's treasury
    // rise, and a queue bid is kept in memory.
    const auto run = [&] {
        Character draft = *store.character(payer);
        const core::Amf msg(core::AmfKind::Array);
        CommandCall call = test::commandCall(draft, msg, kNow, test::CallParts().with(&house).with(&clans));
        const std::function<void()> undoMemory = commandMemorySnapshot(test::testSession());
        house.beginChange();
        clans.beginChange();
        draft.gameMoney -= 100;
        call.changed = true;
        call.othersChanges.emplace_back(payee, [](Character& c) { c.gameMoney += 60; });
        house.lotForChange(lotId)->price += 30;
        clans.setMoney(clans.money() + 10);
        core::Amf bid(core::AmfKind::Array);
        bid["queueId"] = 13;
        bid["uid"] = payer;
        bid["bid"] = 100;
        std::map<std::string, core::Amf> rows = queueBidRows(test::testSession());
        rows["13/" + std::to_string(payer)] = bid;
        restoreQueueBids(test::testSession(), rows);
        call.events.push_back(core::Amf(core::AmfKind::Array));
        call.othersEvents.emplace_back(payee, core::Amf(core::AmfKind::Array));
        keepCommandChanges(call, payer, store, house, undoMemory);
        return call;
    };
    restoreQueueBids(test::testSession(), {});
    const std::string before = state();
    const struct {
        const char* table;
        const char* key;
        int id;
    } refused[] = {{"characters", "uid", payer}, {"characters", "uid", payee}, {"accounts", "id", payeeAccount},
                   {"lots", "id", lotId},        {"clans", "id", 1}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.table) + " " + std::to_string(r.id));
        qm::test::RefusedRow block(dir.path(), r.table, r.key, r.id);
        const CommandCall call = run();
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, text::kStoreFailed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_EQ(state(), before);
    }
    // The commit itself refused (a held row of the queue bids cannot be written).
    {
        qm::test::DatabaseView view(dir.path());
        ASSERT_TRUE(view.exec("CREATE TRIGGER refuse_held BEFORE INSERT ON held BEGIN SELECT RAISE(ABORT, 'no'); END;"));
        std::string attachError;
        ASSERT_TRUE(attachLastingMemory(*store.database(), store, test::testSession(), attachError)) << attachError;
        const CommandCall call = run();
        EXPECT_EQ(call.error, text::kStoreFailed);
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(view.exec("DROP TRIGGER refuse_held;"));
    }

    const int payerMoney = store.character(payer)->gameMoney;
    const int payeeMoney = store.character(payee)->gameMoney;
    const int price = house.lots().at(lotId).price;
    const int treasury = clans.money();
    const CommandCall call = run();
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(store.character(payer)->gameMoney, payerMoney - 100);
    EXPECT_EQ(store.character(payee)->gameMoney, payeeMoney + 60);
    EXPECT_EQ(house.lots().at(lotId).price, price + 30);
    EXPECT_EQ(clans.money(), treasury + 10);
    EXPECT_EQ(queueBidRows(test::testSession()).size(), 1u);
    detachLastingMemory(*store.database());
    // What a restart reads is what was kept.
    AccountStore storeAgain;
    ASSERT_TRUE(storeAgain.load(dir.path(), error)) << error;
    AuctionHouse houseAgain;
    ASSERT_TRUE(houseAgain.load(dir.path(), kNow, error)) << error;
    ClanStore clansAgain;
    ASSERT_TRUE(clansAgain.load(dir.path(), error)) << error;
    EXPECT_EQ(storeAgain.character(payer)->gameMoney, store.character(payer)->gameMoney);
    EXPECT_EQ(storeAgain.character(payee)->gameMoney, store.character(payee)->gameMoney);
    EXPECT_EQ(houseAgain.lots().at(lotId).price, house.lots().at(lotId).price);
    EXPECT_EQ(clansAgain.money(), clans.money());
    EXPECT_NE(state(), before);
}

// Every count and id a command reads goes through one check: a whole number within a billion, of
// the kinds AMF sends numbers as; NaN, the infinities, fractions and text are refused, never cast.
TEST(CommandWholeNumber, TakesWholeNumbersAndRefusesTheRest) {
    const struct {
        core::Amf value;
        bool whole;
        int number;
    } cases[] = {
        {core::Amf(7), true, 7},
        {core::Amf(-3), true, -3},
        {core::Amf(12.0), true, 12},
        {core::Amf(1e9), true, 1000000000},
        {core::Amf(1.5), false, 0},
        {core::Amf(1e9 + 1), false, 0},
        {core::Amf(9007199254740992.0), false, 0},
        {core::Amf(std::numeric_limits<double>::quiet_NaN()), false, 0},
        {core::Amf(std::numeric_limits<double>::infinity()), false, 0},
        {core::Amf(-std::numeric_limits<double>::infinity()), false, 0},
        {core::Amf(std::string("5")), false, 0},
        {core::Amf(true), false, 0},
        {core::Amf(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        int out = 0;
        EXPECT_EQ(commandWholeNumber(c.value, out), c.whole);
        if (c.whole) EXPECT_EQ(out, c.number);
    }
}

}  // namespace command_commit_tests
}  // namespace qm::devserver
