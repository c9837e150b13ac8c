#pragma once
// The arena widgets' fixture: the toolkit's display context (a 1120 x 720 main screen at scale
// 1) with queue templates, queue teams, kinds, the "enum" groups and tasks stored in the world;
// the player's level, kind and money; queues stored through the user model's own events; the
// commands sent and the alerts shown recorded; the server time set through a response. Every
// table and player field is reset after each test.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/EventFactory.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedAlerts.h"
#include "tests/support/world/RecordedCommands.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class ArenaTest : public MainScreenToolkitTest {
protected:
    static constexpr int kSadar = 1, kValor = 2;
    static constexpr double kNow = 10000.0;

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        keepSentCommands(sent);
        recordAlerts(alerts);
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["kind"]["sadar"] = kSadar;
        enums["kind"]["valor"] = kValor;
        world->setEnum(std::move(enums));
        AmfLongMap<Template::Kind> kinds;
        kinds[kSadar] = Template::Kind(object({{"title", "Садар"}, {"empireTitle", "Империя Садар"}}));
        kinds[kValor] = Template::Kind(object({{"title", "Валор"}, {"empireTitle", "Союз Валор"}}));
        world->setKinds(std::move(kinds));
        auto& d = user()->getData();
        d.m_level = 5;
        d.m_kind = kSadar;
        d.m_money = 10000;
        d.m_real = 0;
        setServerTime(kNow);
        flush();
        sent.clear();
    }
    void TearDown() override {
        world->setQueueTpls(AmfLongMap<QueueTpl>());
        world->setQueueTeams(AmfLongMap<QueueTeam>());
        world->setTasks(AmfLongMap<Task>());
        world->setKinds(AmfLongMap<Template::Kind>());
        world->setEnum(AmfMap<AmfMap<int>>());
        auto& d = user()->getData();
        d.m_queues.clear();
        d.m_tasks.clear();
        d.m_attrs.clear();
        d.m_level = 0;
        d.m_kind = 0;
        d.m_money = 0;
        d.m_real = 0;
        setServerTime(0.0);
        MainGUI::setAlertObserver(nullptr);
        CommandSender::setSendSink(nullptr);
        flush();
        MainScreenToolkitTest::TearDown();
    }

    /// Stores the queue templates given as AMF objects (each with its "id").
    void setTemplates(std::initializer_list<core::Amf> records) {
        AmfLongMap<QueueTpl> tpls;
        for (const core::Amf& r : records) tpls[r.get("id").toInt()] = QueueTpl(r);
        world->setQueueTpls(std::move(tpls));
    }
    /// Stores the teams (id, template id, title).
    void setTeams(std::initializer_list<std::tuple<int, int, const char*>> teams) {
        AmfLongMap<QueueTeam> table;
        for (const auto& [id, tplId, title] : teams)
            table[id] = QueueTeam(object({{"id", id}, {"queueTplId", tplId}, {"order", id}, {"title", title}}));
        world->setQueueTeams(std::move(table));
    }
    /// Hands the queue to the user model as the server's event ("queueInfo" keeps it, joined
    /// when the record was joined before; "queueUpdated" joins a kept one).
    static void serverQueue(const std::string& evt, core::Amf queue) {
        queue["evt"] = evt;
        CommandSender::postServerEvent(createServerEvent(queue),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        flush();
    }
    /// The queue stored, and joined when asked (the way the server reports a joined queue).
    static void storeQueue(core::Amf queue, bool joined = false) {
        serverQueue("queueInfo", queue);
        if (joined) serverQueue("queueUpdated", queue);
    }
    static void setServerTime(double time) {
        CommandSender::getInstance()->onResponse(object({{"time", time}}));
        flush();
    }
    /// A task of the queue with `goals` goals of which `reached` are reached.
    void addTask(int taskId, int queueId, int goals, int reached, bool finished = false, bool notActual = false) {
        core::Amf record(core::AmfKind::Array);
        record["id"] = taskId;
        record["queueId"] = queueId;
        taskTable[taskId] = Task(record);
        AmfLongMap<Task> copy = taskTable;
        world->setTasks(std::move(copy));
        TaskVO task;
        task.setTaskId(taskId);
        task.setFinished(finished);
        task.setNotActual(notActual);
        TaskVO::Goals list;
        for (int g = 1; g <= goals; ++g) {
            GoalVO goal;
            goal.setReached(g <= reached);
            list[g] = goal;
        }
        task.setGoals(list);
        user()->getData().m_tasks[taskId] = task;
        // Templates are looked up after every table store.
        for (auto& [id, t] : user()->getData().m_tasks) t.setTemplate(world->getTask(id));
    }
    /// The last command sent, or an undefined value.
    core::Amf lastSent() const { return sent.empty() ? core::Amf() : sent.back(); }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }

    using Alert = RecordedAlert;
    World* world = nullptr;
    std::vector<core::Amf> sent;
    std::vector<Alert> alerts;
    AmfLongMap<Task> taskTable;
};

}  // namespace qm::test
