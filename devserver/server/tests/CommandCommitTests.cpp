// Keeping an auction command's changes across characters: a buyout that refunds one character and
// credits another is stored whole or not at all, whichever file cannot be written.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>

#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/MapPlayers.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace command_commit_tests {

constexpr double kNow = 1.7e9;
using Members = std::vector<std::pair<std::string, core::Amf>>;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A file replaced by a folder cannot be written; the destructor puts it back.
class BlockedFile {
public:
    explicit BlockedFile(std::string path) : m_path(std::move(path)) {
        m_moved = std::rename(m_path.c_str(), (m_path + ".aside").c_str()) == 0;
        EXPECT_EQ(::mkdir(m_path.c_str(), 0700), 0) << m_path;
    }
    ~BlockedFile() {
        ::rmdir(m_path.c_str());
        if (m_moved) std::rename((m_path + ".aside").c_str(), m_path.c_str());
    }

private:
    std::string m_path;
    bool m_moved = false;
};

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
        CommandCall call{draft, msg, kNow};
        call.players = &players;
        call.auction = &house;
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
                   readFile(store.accountFile(c.accountId)) + "\n";
        }
        const AuctionLot& lot = house.lots().at(lotId);
        out += lot.status + "|" + std::to_string(lot.bidderUid) + "|" + std::to_string(lot.price) + "|" +
               readFile(house.lotFile(lotId));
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

    // The buyout refunds the bidder and credits the seller: any of the three files or the lot's
    // failing leaves everything as it was, with no event for anyone.
    const std::string before = snapshot(lotId);
    const std::string blocked[] = {store.accountFile(character(seller).accountId),
                                   store.accountFile(character(bidder).accountId),
                                   store.accountFile(character(buyer).accountId), house.lotFile(lotId)};
    for (const std::string& path : blocked) {
        std::string outcome;
        {
            BlockedFile block(path);
            const CommandCall call = run(buyer, "auctionBuyout", {{"lotId", lotId}});
            outcome = std::string(call.ok ? "ok" : call.error) + (call.events.empty() ? "" : " events") +
                      (call.othersEvents.empty() ? "" : " others' events") +
                      (call.replyFields.isEmpty() ? "" : " reply fields");
        }
        EXPECT_EQ(outcome, text::kStoreFailed) << path;
        EXPECT_EQ(snapshot(lotId), before) << path;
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
