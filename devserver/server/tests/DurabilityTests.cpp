// The double across kill -9 and restarts: a child double serving trades, clan deposits and auction
// buyouts is killed at random points; after every restart each acknowledged command is there, the
// one in flight is there whole or not at all, money and item units add up, and no lot is sold
// twice. Queue bids last across a restart; a dice game's stake goes back when the double starts.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/PeerPlayer.h"

namespace {

namespace dc = qm::devcontent;
using core::Amf;
using core::AmfKind;

Amf args(std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf a(AmfKind::Array);
    for (const auto& [k, v] : members) a[k] = v;
    return a;
}

Amf decoded(const std::string& bytes) {
    Amf out;
    if (!bytes.empty()) out.decode(bytes.data(), static_cast<int>(bytes.size()));
    return out;
}

/// What the database holds of the two players, the treasury and their lots.
struct Holdings {
    int money[2] = {0, 0};
    int treasury = 0;
    int moroks[2] = {0, 0};  // units of the morok template in every place
    int soldLots = 0;
    std::map<int, std::string> lotStatus;

    bool operator==(const Holdings& o) const {
        return money[0] == o.money[0] && money[1] == o.money[1] && treasury == o.treasury &&
               moroks[0] == o.moroks[0] && moroks[1] == o.moroks[1] && soldLots == o.soldLots;
    }
    std::string text() const {
        return "money " + std::to_string(money[0]) + "/" + std::to_string(money[1]) + " treasury " +
               std::to_string(treasury) + " moroks " + std::to_string(moroks[0]) + "/" + std::to_string(moroks[1]) +
               " sold " + std::to_string(soldLots);
    }
};

Holdings readHoldings(const std::string& dataDir, const int uids[2]) {
    Holdings h;
    qm::test::DatabaseView view(dataDir);
    for (int i = 0; i < 2; ++i) {
        const Amf c = decoded(view.row("characters", "uid", uids[i]));
        h.money[i] = c.get("gameMoney").toInt();
        for (const auto& [id, item] : c.get("items").members()) {
            if (item.get("itemTplId").toInt() != dc::kMorokItemTpl) continue;
            const Amf& place = item.get("place");
            if (place.isString()) {
                ++h.moroks[i];
                continue;
            }
            for (const auto& [where, count] : place.members()) h.moroks[i] += count.toInt();
        }
    }
    h.treasury = decoded(view.row("clans", "id", 1)).get("money").toInt();
    for (const auto& [id, record] : view.rows("lots", "id")) {
        const Amf lot = decoded(record);
        if (!lot.isArray()) continue;
        const int seller = lot.get("sellerUid").toInt();
        if (seller != uids[0] && seller != uids[1]) continue;
        h.lotStatus[static_cast<int>(id)] = lot.get("status").toString();
        if (lot.get("status").toString() == "buyout") ++h.soldLots;
    }
    return h;
}

/// An item id with a morok unit in the character's bag ("" for none): the seller's next ware.
std::string bagMorokOf(const std::string& dataDir, int uid) {
    const Amf c = decoded(qm::test::DatabaseView(dataDir).row("characters", "uid", uid));
    std::string found;
    for (const auto& [id, item] : c.get("items").members()) {
        if (item.get("itemTplId").toInt() != dc::kMorokItemTpl) continue;
        const Amf& place = item.get("place");
        if (!place.isString() && place.get("bag").toInt() > 0) found = id;
    }
    return found;
}

/// Kills the double a random time after it is armed, unless disarmed first.
class Killer {
public:
    explicit Killer(unsigned seed) : m_random(seed) {}
    ~Killer() { disarm(); }
    void arm(pid_t pid) {
        disarm();
        const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 700)(m_random));
        m_stop = false;
        m_thread = std::thread([this, pid, delay] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_cond.wait_for(lock, delay, [this] { return m_stop; })) ::kill(pid, SIGKILL);
        });
    }
    void disarm() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cond.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::mt19937 m_random;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_stop = false;
    std::thread m_thread;
};

constexpr int kDeposit = 1;
constexpr int kTradeMoney = 10;
constexpr int kTradeTax = 1;  // each side's least tax
constexpr int kLotPrice = 40;
constexpr int kLotBuyout = 200;

TEST(DoubleDurability, KilledAtRandomPointsItKeepsEveryAcknowledgedCommandAndMintsNothing) {
    qm::test::DevServerProcess server;
    ASSERT_TRUE(server.start({"--clan_role=member"})) << server.stderrText();
    qm::test::PeerPlayer peers[2] = {qm::test::PeerPlayer(server), qm::test::PeerPlayer(server)};
    ASSERT_TRUE(peers[0].signUp("first@example.ru", "Первый"));
    ASSERT_TRUE(peers[1].signUp("second@example.ru", "Второй"));
    ASSERT_TRUE(peers[0].enter());
    ASSERT_TRUE(peers[1].enter());
    const int uids[2] = {peers[0].uid(), peers[1].uid()};
    Holdings model = readHoldings(server.dataDir(), uids);
    const int unitsInAll = model.moroks[0] + model.moroks[1];
    ASSERT_GT(unitsInAll, 0);

    Killer killer(20261228u);
    const auto started = std::chrono::steady_clock::now();
    int kills = 0;
    int acknowledged = 0;
    for (int round = 0; kills < 24 && std::chrono::steady_clock::now() - started < std::chrono::seconds(75); ++round) {
        killer.arm(server.pid());
        // The commands in a row, each changing the model once acknowledged; the one without a
        // reply is in flight: its effect may or may not be stored.
        bool alive = true;
        Holdings inFlight = model;  // the model with the command in flight done
        const auto step = [&](int who, const std::string& cmd, Amf a, const std::function<void(Holdings&)>& effect) {
            if (!alive) return Amf();
            inFlight = model;
            if (effect) effect(inFlight);
            const auto reply = peers[who].call(cmd, std::move(a), std::chrono::seconds(5));
            if (!reply) {
                alive = false;
                return Amf();
            }
            if (reply->get("status").toBool()) {
                model = inFlight;
                ++acknowledged;
            }
            inFlight = model;
            return *reply;
        };
        for (int pass = 0; alive && pass < 4; ++pass) {
            const int seller = (round + pass) % 2;
            const int buyer = 1 - seller;
            const Holdings now = model;
            step(seller, "moneyToClan", args({{"game", kDeposit}, {"real", 0}}), [&](Holdings& h) {
                h.money[seller] -= kDeposit;
                h.treasury += kDeposit;
            });
            // The seller's morok for the buyer's coins, both confirming.
            const std::string item = bagMorokOf(server.dataDir(), uids[seller]);
            if (alive && !item.empty()) {
                step(seller, "tradeStart", args({{"nick", peers[buyer].nick()}}), nullptr);
                step(seller, "tradeAddItem", args({{"id", item}, {"cnt", 1}}), nullptr);
                step(buyer, "tradeSetMoney", args({{"amount", kTradeMoney}}), nullptr);
                step(seller, "tradeConfirm", Amf(AmfKind::Array), nullptr);
                step(buyer, "tradeConfirm", Amf(AmfKind::Array), [&](Holdings& h) {
                    h.moroks[seller] -= 1;
                    h.moroks[buyer] += 1;
                    h.money[seller] += kTradeMoney - kTradeTax;
                    h.money[buyer] -= kTradeMoney + kTradeTax;
                });
                // A trade left open by a refusal ends before the next.
                if (alive) step(seller, "tradeCancel", Amf(AmfKind::Array), nullptr);
            }
            // The seller's next morok up for auction, bought out by the other.
            const std::string lotItem = alive ? bagMorokOf(server.dataDir(), uids[seller]) : "";
            if (alive && !lotItem.empty()) {
                const Amf start = step(seller, "auctionStart",
                                       args({{"itemId", lotItem}, {"cnt", 1}, {"price", kLotPrice}, {"buyout", kLotBuyout}}),
                                       nullptr);
                const int lotId = start.get("lotId").toInt();
                if (alive && lotId > 0)
                    step(buyer, "auctionBuyout", args({{"lotId", lotId}}), [&](Holdings& h) {
                        h.moroks[seller] -= 1;
                        h.moroks[buyer] += 1;
                        h.money[buyer] -= kLotBuyout;
                        h.money[seller] += qm::devserver::auctionSellerCredit(dc::kMorokItemTpl, 1, kLotBuyout);
                        h.soldLots += 1;
                    });
            }
            (void)now;
        }
        killer.disarm();
        if (alive) continue;  // the whole round ran before the kill came
        // Killed: started again on the same folder, the state is the model with the command in
        // flight either whole or not at all.
        server.kill();
        ++kills;
        ASSERT_TRUE(server.start({"--clan_role=member"})) << server.stderrText();
        const Holdings stored = readHoldings(server.dataDir(), uids);
        EXPECT_EQ(stored.moroks[0] + stored.moroks[1], unitsInAll) << "item units made or lost, kill " << kills;
        const bool asModel = stored == model;
        const bool withInFlight = stored == inFlight;
        EXPECT_TRUE(asModel || withInFlight) << "kill " << kills << ": stored " << stored.text() << ", acknowledged "
                                             << model.text() << ", with the command in flight " << inFlight.text();
        if (!asModel && !withInFlight) break;
        model = stored;
        for (qm::test::PeerPlayer& peer : peers) {
            peer.useServer(server);
            ASSERT_TRUE(peer.enterAgain()) << peer.lastError().dump();
        }
    }
    EXPECT_GE(kills, 5) << "the double was hardly ever killed mid-command";
    EXPECT_GT(acknowledged, 0);
    // A lot sold stays sold: none of them runs again or is sold a second time.
    const Holdings last = readHoldings(server.dataDir(), uids);
    EXPECT_EQ(last.soldLots, model.soldLots);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// A queue bid is paid for: it comes back after a clean stop and after kill -9, and declining it
// then gives the bid back once. A dice game ends with the double: its stake goes back at start.
TEST(DoubleDurability, AQueueBidLastsAcrossRestartsAndADiceStakeComesBack) {
    qm::test::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    qm::test::PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("queue@example.ru", "Ставочник"));
    ASSERT_TRUE(peer.enter());
    const int money = peer.userInfo().get("money").get("1").toInt();
    const auto joined = peer.call("queueJoin", args({{"queueTplId", 103}, {"bid", 500}}));
    ASSERT_TRUE(joined && joined->get("status").toBool()) << (joined ? joined->dump() : "no reply");

    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "clean stop" : "kill -9");
        if (clean)
            ASSERT_EQ(server.stop(), 0) << server.stderrText();
        else
            server.kill();
        ASSERT_TRUE(server.start()) << server.stderrText();
        peer.useServer(server);
        ASSERT_TRUE(peer.enterAgain());
        EXPECT_EQ(peer.userInfo().get("money").get("1").toInt(), money - 500);
        EXPECT_EQ(peer.userInfo().get("queueList").members().size(), 1u) << peer.userInfo().get("queueList").dump();
        EXPECT_EQ(peer.userInfo().get("queueList").get("13").get("bid").toInt(), 500);
    }
    const auto declined = peer.call("queueDecline", args({{"id", 13}}));
    ASSERT_TRUE(declined);
    EXPECT_TRUE(declined->get("status").toBool()) << declined->dump();
    ASSERT_TRUE(peer.enterAgain());
    EXPECT_EQ(peer.userInfo().get("money").get("1").toInt(), money);
    EXPECT_EQ(peer.call("queueDecline", args({{"id", 13}}))->get("error").toString(), "Вы не в очереди");

    // The dice table takes the stake; killed mid-game, the double gives it back at start, once.
    const auto seated = peer.call("processLink", args({{"id", dc::diceTableLinkId(dc::kAreaCount)}, {"teleport", false}}));
    ASSERT_TRUE(seated && seated->get("status").toBool()) << (seated ? seated->dump() : "no reply");
    server.kill();
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(server.start()) << server.stderrText();
        peer.useServer(server);
        ASSERT_TRUE(peer.enterAgain());
        EXPECT_EQ(peer.userInfo().get("money").get("1").toInt(), money) << "start " << start;
        server.kill();
    }
}

// A command the database refuses leaves nothing in memory either: no queue place, no dice seat,
// no money taken, so nothing is given back later that was never paid.
TEST(DoubleDurability, ARefusedQueueJoinOrDiceSeatLeavesNoTraceInMemory) {
    qm::test::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.stderrText();
    qm::test::PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("refused@example.ru", "Отказник"));
    ASSERT_TRUE(peer.enter());
    const int money = peer.userInfo().get("money").get("1").toInt();
    {
        qm::test::RefusedRow refused(server.dataDir(), "characters", "uid", peer.uid());
        const auto joined = peer.call("queueJoin", args({{"queueTplId", 103}, {"bid", 500}}));
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->get("error").toString(), "Не удалось сохранить данные сервера разработки");
        const auto seated =
            peer.call("processLink", args({{"id", dc::diceTableLinkId(dc::kAreaCount)}, {"teleport", false}}));
        ASSERT_TRUE(seated);
        EXPECT_EQ(seated->get("error").toString(), "Не удалось сохранить данные сервера разработки");
    }
    EXPECT_EQ(peer.call("queueDecline", args({{"id", 13}}))->get("error").toString(), "Вы не в очереди");
    EXPECT_EQ(peer.call("makeDiceRoll", Amf(AmfKind::Array))->get("error").toString(), "Вы не играете в кости");
    ASSERT_TRUE(peer.enterAgain());
    EXPECT_EQ(peer.userInfo().get("money").get("1").toInt(), money);
    EXPECT_EQ(peer.userInfo().get("queueList").members().size(), 0u);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
