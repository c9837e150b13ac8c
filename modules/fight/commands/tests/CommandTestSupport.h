#pragma once
// The command tests' fixture: a test command whose flags and validity the test sets and that
// completes when told, frames of a fixed step, the log lines the commands wrote (bus 272 through
// the main-thread pump), the envelopes the command sender was handed, and server events posted as
// bus 19. The manager and the fight model are left empty after each case.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsManager.h"
#include "protocol/events/BaseEvent.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"

namespace qm::test {

/// A command that records its runs, answers the validity it is given and completes when told
/// (or at once with completeAtOnce).
class TestCmd : public BaseCmd {
public:
    explicit TestCmd(const std::string& name, std::shared_ptr<BaseEvent> event = nullptr)
        : BaseCmd(name, std::move(event)) {}

    static std::shared_ptr<TestCmd> make(const std::string& name, bool sync = true) {
        auto cmd = std::make_shared<TestCmd>(name);
        cmd->setSync(sync);
        return cmd;
    }

    void execute() override {
        ++runs;
        if (onExecute) onExecute(*this);
        if (completeAtOnce) complete();
    }
    void update(float dt) override {
        if (onUpdate && isStarted() && !isFinished()) onUpdate(*this);
        BaseCmd::update(dt);
    }
    bool isValid() override { return valid; }
    void setTimeout(float seconds) { m_timeout = seconds; }

    int runs = 0;
    bool valid = true;
    bool completeAtOnce = false;
    std::function<void(TestCmd&)> onExecute;
    std::function<void(TestCmd&)> onUpdate;  // each frame while running
};

/// Counts the result and completion events a command dispatches on itself.
class CompletionCounter : public EventListener {
public:
    explicit CompletionCounter(BaseCmd& cmd) {
        cmd.addListener(BaseCmd::kResultEvent, this);
        cmd.addListener(BaseCmd::kCompleteEvent, this);
    }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        if (eventId == BaseCmd::kResultEvent) {
            ++results;
            lastResult = params;
        } else {
            ++completions;
        }
    }
    int results = 0;
    int completions = 0;
    EventParams lastResult;
};

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::getInstance();
        manager()->clear();
        drainMainThreadAndBus();
        log.events.clear();
        CommandSender::setSendSink([this](const core::Amf& envelope, bool) {
            sent.push_back(envelope);
            return sinkResult ? sinkResult(envelope) : 1;
        });
    }
    void TearDown() override {
        CommandSender::setSendSink(nullptr);
        manager()->clear();
        FightModel::getInstance()->reset();
        drainMainThreadAndBus();
    }

    static CommandsManager* manager() { return CommandsManager::getInstance(); }
    static void frame(float dt = 1.f / 60) { manager()->update(dt); }
    /// The fight model answers active (or not) until the case ends.
    static void setFightActive(bool active) { FightModel::getInstance()->setActive(active); }

    /// A server event of the type, as the command sender posts it (bus 19, its own pack), and
    /// the bus flushed.
    static std::shared_ptr<BaseEvent> post(int type, core::Amf data) {
        auto event = BaseEvent::create(data, type);
        auto pack = std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>(1, event);
        EventParams params;
        params["evt"] = event;
        params["pack"] = pack;
        Model::getInstance()->post(BusEvent::kServerData, params);
        Model::getInstance()->flush();
        return event;
    }
    static core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
        core::Amf value(core::AmfKind::Array);
        for (const auto& [key, member] : members) value[key] = member;
        return value;
    }

    /// The sources of the log lines written so far that start with the prefix, in order.
    std::vector<std::string> lines(const std::string& prefix) {
        drainMainThreadAndBus();
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    std::vector<std::shared_ptr<Varnok::Log::Record>> records(const std::string& prefix) {
        drainMainThreadAndBus();
        return log.records(prefix);
    }

    BusRecorder log{BusEvent::kLogRecord};
    std::vector<core::Amf> sent;
    std::function<int(const core::Amf&)> sinkResult;
};

}  // namespace qm::test
