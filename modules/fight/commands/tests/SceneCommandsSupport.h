#pragma once
// The fixture of the fight commands that play on the scene: the scene fixture (GL context, bodies,
// fighters through the fight seam) with the fight active, the commands manager emptied around each
// case, frames that also advance the commands' clocks, fight events filed as bus-19 batches
// through the factory, and the log lines the commands wrote.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Char.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/tests/SceneTestSupport.h"
#include "protocol/events/BaseEvent.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"

namespace qm::test {

class SceneCommandsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        manager()->clear();
        seam.setInProgress(true);
        Model::getInstance()->flush();
        log.events.clear();
        modelEvents.listen(
            *FightModel::getInstance(),
            {BusEvent::kFightMountDied, BusEvent::kFightOwnDuelChanged, BusEvent::kFightItemStatus,
             BusEvent::kFightOpponentBound, BusEvent::kFightDragonformChanged});
    }
    void TearDown() override {
        manager()->clear();
        modelEvents.removeFromAllDispatchers();
        fight()->setPairs(nullptr, nullptr);
        FightModel::getInstance()->setCastItemTplId(0);
        FightModel::getInstance()->setObservedUser(nullptr);
        SceneFixture::TearDown();
    }

    static CommandsManager* manager() { return CommandsManager::getInstance(); }
    static FightModel* fight() { return FightModel::getInstance(); }

    /// One frame of the scene and of the commands' clocks.
    void step(float dt = 1.f / 60.f) {
        frame(dt);
        manager()->update(dt);
    }
    /// Frames until the predicate holds; false after 20 s of wall time.
    template <class Pred>
    bool stepUntil(Pred pred, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !pred(); ++i) step();
        return pred();
    }
    void steps(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) step();
    }

    /// A node of the side, drawn by the scene's update pass.
    std::shared_ptr<Char> makeNode(int side) {
        auto node = std::make_shared<Char>(side);
        roots.push_back(node);
        return node;
    }
    /// The fighter bound to a node of the side with its real body shown.
    std::shared_ptr<Char> readyNode(const std::shared_ptr<FightUserVO>& user, int side) {
        auto node = makeNode(side);
        loadReady(*node, user->getId());
        return node;
    }
    /// The fight screen's duels on the model, drawn by the scene's update pass.
    void makePairs() {
        if (pairs) return;
        pairs = std::make_shared<Pairs>(std::shared_ptr<GUIFightWidgets>());
        roots.push_back(pairs->getFirstPair());
        roots.push_back(pairs->getSecondPair());
        fight()->setPairs(pairs->getFirstPair(), pairs->getSecondPair());
    }
    /// The player's fighter (101, ready, drawn with the monster's body) against the monster (201),
    /// each on its node of the first duel when asked.
    void duel(bool withNodes = true) {
        own =
            addBot(scene::kOwn, scene::kLoneBot, {{"team", 1}, {"mp", 100}, {"maxMp", 100}, {"ready", true}});
        fight()->setMyUserId(scene::kOwn);
        fight()->setMyUser(own);
        ownSet = true;
        monster = addBot(scene::kMonster, scene::kLoneBot);
        FightSeam::setOpponent(own, scene::kMonster);
        FightSeam::setOpponent(monster, scene::kOwn);
        if (!withNodes) return;
        makePairs();
        left = pairs->getFirstPair()->getLeft();
        right = pairs->getFirstPair()->getRight();
        loadReady(*left, own->getId());
        loadReady(*right, monster->getId());
    }

    /// An event object: "evt" and the members.
    static core::Amf event(const char* name, FightStateBuilder::Members members = {}) {
        core::Amf out = FightStateBuilder::object(members);
        out["evt"] = name;
        return out;
    }
    /// A server event of the type; the nested events (type, object) become its sub-events.
    static std::shared_ptr<BaseEvent> make(int type, const core::Amf& data,
                                           std::vector<std::shared_ptr<BaseEvent>> nested = {},
                                           double time = 0.0, int index = 0) {
        auto out = BaseEvent::create(data, type);
        out->setTime(time);
        out->setIndex(index);
        if (!nested.empty()) out->setSubEvents(std::make_shared<BaseEventList>(std::move(nested)));
        return out;
    }
    /// The events, one message: each posted as bus 19 with the whole batch as its pack.
    static void post(const std::vector<std::shared_ptr<BaseEvent>>& batch) {
        auto pack = std::make_shared<BaseEventList>(batch);
        for (const auto& event : batch)
            Model::getInstance()->post(BusEvent::kServerData, {{"evt", event}, {"pack", pack}});
        Model::getInstance()->flush();
    }
    static void post(const std::shared_ptr<BaseEvent>& event) {
        post(std::vector<std::shared_ptr<BaseEvent>>{event});
    }
    /// The command the factory makes of the event, filed as the manager files it.
    static std::shared_ptr<BaseCmd> file(const std::shared_ptr<BaseEvent>& event,
                                         CommandsManager::EventPack pack = nullptr) {
        if (!pack) pack = std::make_shared<BaseEventList>(1, event);
        auto cmd = manager()->createCommand(event->m_evt, event, pack);
        manager()->applyEventFlags(cmd, core::Amf(), {});
        return cmd;
    }
    /// The command running in the queue; empty when it is idle.
    static std::shared_ptr<BaseCmd> current(const std::string& queue) {
        const CommandsQueue* q = manager()->findQueue(queue);
        return q ? q->getCurrent() : nullptr;
    }
    static bool idle(const std::string& queue) {
        const CommandsQueue* q = manager()->findQueue(queue);
        return !q || (!q->getCurrent() && q->getWaiting().empty());
    }
    /// The sources of the log lines so far that start with the prefix.
    std::vector<std::string> lines(const std::string& prefix) {
        drainMainThreadAndBus();
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    /// The messages of the records of the category so far that start with the text.
    std::vector<std::string> messages(int category, const std::string& prefix) {
        drainMainThreadAndBus();
        std::vector<std::string> out;
        for (const auto& params : log.of(BusEvent::kLogRecord)) {
            auto it = params.find("record");
            if (it == params.end()) continue;
            auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(it->second);
            const std::string source = record->getSource() ? *record->getSource() : std::string();
            if (record->getCategory() == category && source.rfind(prefix, 0) == 0) out.push_back(source);
        }
        return out;
    }
    /// The hit descriptions shown on the node so far.
    static std::vector<core::Amf> hits(const Char& node) {
        std::vector<core::Amf> out;
        for (const auto& symbol : node.getHitSymbols()) out.push_back(symbol->getHit());
        return out;
    }

    BusRecorder log{BusEvent::kLogRecord};
    SceneEventLog modelEvents;
    std::shared_ptr<FightUserVO> own;
    std::shared_ptr<FightUserVO> monster;
    std::shared_ptr<Pairs> pairs;
    std::shared_ptr<Char> left;
    std::shared_ptr<Char> right;
};

}  // namespace qm::test
