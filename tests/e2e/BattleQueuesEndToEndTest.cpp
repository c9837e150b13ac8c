// The battle queues against the development server with a second player of the other faction:
// the queue list, the rows with their titles and pictures, joining and leaving through the plain
// block, bidding and raising through the bid block (the money following the double), picking a
// team while the other player picks the other one, the faction counts of a queue both joined, and
// the joined queues coming back with a new sign-in. The test plays the arena window's part: it
// asks for the list, builds the rows and blocks on the running main screen and follows the user
// model's queue events (joined, declined, changed).

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/QueueFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlert.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/GUIBgBidBlock.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/arena/GUIBgTeamBlock.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace battle_queues_e2e {
namespace {

namespace dc = qm::devcontent;

constexpr const char* kEmail = "queues@example.org";
constexpr const char* kPassword = "secret-pass-163";

class BattleQueuesEndToEnd : public EndToEndOnLocation {
protected:
    BattleQueuesEndToEnd() : EndToEndOnLocation("battles", "battles_") {}

    void TearDown() override {
        for (auto& [id, row] : rows)
            if (row->getParent()) row->getParent()->removeChild(row);
        rows.clear();
        for (auto& block : blocks) {
            block->reset();
            if (block->getParent()) block->getParent()->removeChild(block);
        }
        blocks.clear();
        EndToEndOnLocation::TearDown();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }

    /// "getQueuesInfo" and its 202.
    void requestQueues() {
        const int seq = ScriptClient::getQueuesInfo();
        ASSERT_GT(seq, 0);
        ASSERT_TRUE(stepsUntil([&] {
            for (const auto& params : queueBus.of(BusEvent::kQueuesChanged)) {
                auto it = params.find("seq");
                if (it != params.end() && boost::any_cast<int>(it->second) == seq) return true;
            }
            return false;
        }));
    }
    /// The rows of every queue the model holds, on the main screen, their pictures loading.
    void buildRows() {
        for (auto& [id, row] : rows) gui()->removeChild(row);
        rows.clear();
        int y = 20;
        for (const auto& [id, queue] : user()->getQueues()) {
            auto row = std::make_shared<GUIArenaWidget>(id, 420);
            row->init();
            row->setQueue(id);
            row->setJoined(queue.isJoined(), queue.getTeamId());
            if (row->getImage()) row->getImage()->load(row->getImagePath(), 0.f);
            gui()->addChild(row, 50.f);
            row->setPosition(20, y, 0);
            y += 70;
            rows[id] = row;
        }
    }
    template <class B>
    std::shared_ptr<B> addBlock(int queueId) {
        auto block = std::make_shared<B>(700, queueId);
        block->init();
        block->setup();
        gui()->addChild(block, 50.f);
        block->setPosition(400, 300, 0);
        blocks.push_back(block);
        return block;
    }
    /// The window's part: the queue events since the last call reach the rows and the blocks.
    void follow() {
        auto apply = [&](int eventId, const std::function<void(int)>& action) {
            const auto events = queueBus.of(eventId);
            for (std::size_t i = m_seen[eventId]; i < events.size(); ++i) {
                auto it = events[i].find("queueId");
                if (it != events[i].end()) action(boost::any_cast<int>(it->second));
            }
            m_seen[eventId] = events.size();
        };
        apply(BusEvent::kQueueListed, [&](int id) { joined(id, true); });
        apply(BusEvent::kQueueDeclined, [&](int id) { joined(id, false); });
        apply(BusEvent::kQueueInfoChanged, [&](int id) {
            if (rows.count(id)) rows[id]->updatePlayersText();
            for (auto& block : blocks)
                if (block->getQueueId() == id) block->refresh();
        });
    }
    void joined(int id, bool on) {
        const UserQueue* queue = user()->findQueue(id);
        const int team = queue ? queue->getTeamId() : 0;
        if (rows.count(id)) rows[id]->setJoined(on, team);
        for (auto& block : blocks)
            if (block->getQueueId() == id) {
                block->refresh();
                block->setJoined(on, team);
            }
    }
    /// Frames, following the queue events, until `done` holds.
    bool followUntil(const std::function<bool()>& done) {
        return stepsUntil([&] {
            follow();
            return done();
        });
    }
    /// A click of the button, through the toolkit's events.
    void press(GUIWidget& button) {
        button.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        step();
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : server.lines())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    std::size_t loggedCount(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& l : server.lines()) n += l.find(prefix) != std::string::npos;
        return n;
    }
    void closeAlerts() {
        for (const auto& child : gui()->getChildren())
            if (std::dynamic_pointer_cast<GUIAlert>(child) && child->isOpen()) child->close();
        step();
    }
    void dropBlocks() {
        for (auto& block : blocks) {
            block->reset();
            gui()->removeChild(block);
        }
        blocks.clear();
    }
    static std::string textOf(const std::shared_ptr<GUICustomRichTextView>& view) { return view ? view->getText() : ""; }

    BusRecorder queueBus{{BusEvent::kQueueListed, BusEvent::kQueueDeclined, BusEvent::kQueueInfoChanged,
                          BusEvent::kQueuesChanged}};
    std::map<int, std::shared_ptr<GUIArenaWidget>> rows;
    std::vector<std::shared_ptr<GUIBgBaseBlock>> blocks;
    std::map<int, std::size_t> m_seen;
};

TEST_F(BattleQueuesEndToEnd, TwoPlayersJoinBidPickTeamsAndLeave) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("queue-peer@example.org", "Соперник", 1, "peer-secret-7", 2)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer(kEmail, kPassword, "Боец");
    if (HasFatalFailure()) return;
    const int uid = user()->getId();
    const std::string me = std::to_string(uid);
    ASSERT_EQ(user()->getKind(), 1);

    // 1. The list: eight queues, their rows with titles and pictures; the duel is searching.
    requestQueues();
    if (HasFatalFailure()) return;
    ASSERT_EQ(user()->getQueues().size(), std::size(dc::kQueues));
    buildRows();
    for (const dc::QueueFacts& q : dc::kQueues) {
        ASSERT_TRUE(rows.count(q.id)) << q.id;
        EXPECT_EQ(rows[q.id]->getTitle()->getText(), q.title);
        EXPECT_EQ(rows[q.id]->getImagePath(), dc::queueThumbnailPath(q.tplId));
    }
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& [id, row] : rows)
            if (!row->getImage() || !row->getImage()->getTexture()) return false;
        return true;
    })) << testing::PrintToString(requests(0));
    rows[11]->update(0.f);
    EXPECT_EQ(rows[11]->getStatus()->getText(), "Идет поиск соперников");
    shoot("rows");

    // 2. The duel's plain block: join, the lines and the countdown, leave.
    auto duel = addBlock<GUIBgInstanceBlock>(11);
    EXPECT_TRUE(duel->getJoinButton()->isVisible());
    press(*duel->getJoinButton());
    ASSERT_TRUE(followUntil([&] { return duel->isJoined(); })) << testing::PrintToString(commands());
    EXPECT_TRUE(logged("queueJoin " + me + " 101 team 0 bid 0"));
    EXPECT_EQ(textOf(duel->getLevelText()),
              "Уровневая группа <b>{sys 1, 0x4F321E}</b> - <b>{sys 10, 0x4F321E}</b>");
    EXPECT_EQ(textOf(duel->getCountText()), "В очереди 1");
    const std::string countdown = textOf(duel->getStatusText());
    EXPECT_TRUE(countdown == "Попытка старта через <b>{sys 1 мин. 4 сек., 0x4F321E}</b>" ||
                countdown == "Попытка старта через <b>{sys 1 мин. 5 сек., 0x4F321E}</b>")
        << countdown;
    EXPECT_TRUE(rows[11]->getTick()->isVisible());
    shoot("duel_joined");
    press(*duel->getLeaveButton());
    ASSERT_TRUE(followUntil([&] { return !duel->isJoined(); })) << testing::PrintToString(commands());
    EXPECT_TRUE(logged("queueDecline " + me + " 11"));
    EXPECT_TRUE(duel->getJoinButton()->isVisible());
    EXPECT_FALSE(rows[11]->getTick()->isVisible());

    dropBlocks();

    // 3. The bid tournament: the join bids 500, the raise 700; a raise beyond the money alerts.
    auto bids = addBlock<GUIBgBidBlock>(13);
    const int money = user()->getMoney();
    press(*bids->getJoinButton());
    ASSERT_TRUE(followUntil([&] { return bids->isJoined() && user()->getMoney() == money - 500; }))
        << testing::PrintToString(commands());
    EXPECT_TRUE(logged("queueJoin " + me + " 103 team 0 bid 500"));
    EXPECT_EQ(bids->getPlaceText(), "<b>{sys 1, 0x006600}</b> {sys (Вы проходите в бой), 0x006600}");
    EXPECT_EQ(bids->getRaiseAmount(), 600);
    EXPECT_EQ(bids->getMyBidMoney()->getMoney(), 500);
    bids->onWidgetEvent(bids->getUpArrow().get(), GUIBgBidBlock::kRaiseUp, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(bids->getRaiseAmount(), 700);
    press(*bids->getRaiseButton());
    ASSERT_TRUE(followUntil([&] { return user()->getMoney() == money - 700 && bids->getRaiseAmount() == 800; }))
        << testing::PrintToString(commands());
    EXPECT_TRUE(logged("queueJoin " + me + " 103 team 0 bid 700"));
    shoot("bid_joined");
    const std::size_t joins = loggedCount("queueJoin ");
    // 300 left: a raise to 1100 would cost 400.
    for (int i = 0; i < 3; ++i)
        bids->onWidgetEvent(bids->getUpArrow().get(), GUIBgBidBlock::kRaiseUp, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(bids->getRaiseAmount(), 1100);
    ASSERT_GT(bids->getRaiseAmount() - bids->getMyBidMoney()->getMoney(), user()->getMoney());
    press(*bids->getRaiseButton());
    for (int i = 0; i < 10; ++i) step();
    ASSERT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(alerts[0],
              "Сражение: Недостаточно денег для повышения ставки. Воспользуйтесь банком для пополнения своего счета.");
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_EQ(lastButtons.back().text, "Банк");
    EXPECT_EQ(loggedCount("queueJoin "), joins);

    closeAlerts();
    dropBlocks();

    // 4. The team fight: the player picks "Синие", the peer "Красные"; both rows count one.
    auto teams = addBlock<GUIBgTeamBlock>(14);
    const auto teamRows = teams->getRows();
    ASSERT_EQ(teamRows.size(), 2u);
    EXPECT_EQ(teamRows[1]->getTitleLabel()->getText(), "Синие");
    press(*teamRows[1]->getJoinButton());
    ASSERT_TRUE(followUntil([&] { return teams->isJoined(); })) << testing::PrintToString(commands());
    EXPECT_TRUE(logged("queueJoin " + me + " 104 team 2 bid 0"));
    EXPECT_TRUE(teamRows[1]->getLeaveButton()->isVisible());
    EXPECT_TRUE(teamRows[0]->getJoinButton()->isVisible());
    core::Amf pick(core::AmfKind::Array);
    pick["queueTplId"] = 104;
    pick["team"] = 1;
    const auto picked = peer.call("queueJoin", pick);
    ASSERT_TRUE(picked && picked->get("status").toBool());
    ASSERT_TRUE(followUntil([&] {
        return teamRows[0]->getCountLabel()->getText() == "В очереди 1" &&
               teamRows[1]->getCountLabel()->getText() == "В очереди 1";
    })) << teamRows[0]->getCountLabel()->getText() << " / " << teamRows[1]->getCountLabel()->getText();
    shoot("teams_joined");

    // 5. The wall fight joined by both: the player's row counts its own faction first.
    ScriptClient::queueJoin(102, 0, 0);
    ASSERT_TRUE(followUntil([&] { return rows[12]->isJoined(); })) << testing::PrintToString(commands());
    core::Amf wall(core::AmfKind::Array);
    wall["queueTplId"] = 102;
    const auto walled = peer.call("queueJoin", wall);
    ASSERT_TRUE(walled && walled->get("status").toBool());
    ASSERT_TRUE(followUntil([&] { return rows[12]->getPlayers()->getText() == "В очереди 1/1"; }))
        << rows[12]->getPlayers()->getText();

    // 6. A new sign-in: the user info lists the joined queues; their rows carry the tick.
    for (auto& [id, row] : rows) gui()->removeChild(row);
    rows.clear();
    dropBlocks();
    signInAgain(kEmail, kPassword, uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        const UserQueue* bid = user()->findQueue(13);
        const UserQueue* team = user()->findQueue(14);
        return bid && bid->isJoined() && team && team->isJoined();
    }));
    buildRows();
    EXPECT_TRUE(rows[13]->getTick()->isVisible());
    EXPECT_TRUE(rows[14]->getTick()->isVisible());
    EXPECT_TRUE(rows[12]->getTick()->isVisible());
    EXPECT_FALSE(rows.count(11) && rows[11]->getTick()->isVisible());
    EXPECT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines())
        if (line.rfind("cmd queue", 0) == 0 || line.rfind("cmd getQueuesInfo", 0) == 0)
            EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

// The duel queued by both players: the player by the block's join button, the peer by its
// command. At the start (5 s ahead on a clock 13 times faster: no question before it) the double
// pairs them; both leave the queue and both see the fight of two players.
class DuelQueueEndToEnd : public BattleQueuesEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--clock_scale=13"}; }
};

TEST_F(DuelQueueEndToEnd, TwoPlayersQueuedForTheDuelFightEachOther) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("duel-peer@example.org", "Дуэлянт", 1, "peer-secret-8", 2)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("duel@example.org", kPassword, "Забияка");
    if (HasFatalFailure()) return;
    const std::string me = std::to_string(user()->getId());
    requestQueues();
    if (HasFatalFailure()) return;
    auto duel = addBlock<GUIBgInstanceBlock>(dc::kDuelQueueId);
    press(*duel->getJoinButton());
    ASSERT_TRUE(followUntil([&] { return duel->isJoined(); })) << testing::PrintToString(commands());
    core::Amf join(core::AmfKind::Array);
    join["queueTplId"] = 101;
    const auto joined = peer.call("queueJoin", join);
    ASSERT_TRUE(joined && joined->get("status").toBool());
    ASSERT_TRUE(followUntil([&] { return textOf(duel->getCountText()) == "В очереди 2"; })) << textOf(duel->getCountText());

    // The start: both in the fight, out of the queue.
    ASSERT_TRUE(followUntil([&] { return gui()->isInFight() && !duel->isJoined(); }))
        << testing::PrintToString(server.lines());
    EXPECT_TRUE(logged("queueStart 11 " + me + " vs " + std::to_string(peer.uid())) ||
                logged("queueStart 11 " + std::to_string(peer.uid()) + " vs " + me))
        << testing::PrintToString(server.lines());
    const auto peerFight = peer.waitFor("fightState");
    ASSERT_TRUE(peerFight) << "the peer saw no fight";
    const auto peerLeft = peer.waitFor("queueDeclined");
    ASSERT_TRUE(peerLeft);
    EXPECT_EQ(peerLeft->get("id").toInt(), dc::kDuelQueueId);
    EXPECT_EQ(loggedCount("queueDecline "), 0u) << "nobody declined";
    const UserQueue* queue = user()->findQueue(dc::kDuelQueueId);
    EXPECT_TRUE(!queue || !queue->isJoined());
}

}  // namespace
}  // namespace battle_queues_e2e
}  // namespace qm::test
