#pragma once
// The fixture of the team widgets' tests (columns, lines, target panel): the toolkit's display context (solid-colour
// atlas, a 1120 x 720 main screen), the commands sent recorded through the command sender's sink,
// the alerts recorded, and a fight whose fighters each test adds (the player's own fighter on a
// team of its choice); the fight, the command manager and the player's model are reset after each
// test.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class FightTeamTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        FightModel::getInstance()->reset();
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return static_cast<int>(sent.size());
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool,
                                         bool) { alerts.emplace_back(title, text); });
        user()->reset("init");
    }
    void TearDown() override {
        FightModel* fight = FightModel::getInstance();
        for (const auto& id : ids) fight->getUsers().removeUser(id);
        fight->reset();
        fight->setMyUserId(0);
        fight->setMyUser(nullptr);
        fight->setTeam(0);
        fight->setActive(false);
        fight->setFinished(false);
        fight->setFinishAnnounced(false);
        fight->setAllyTarget(nullptr);
        fight->setEnemyTarget(nullptr);
        fight->setObservedUser(nullptr);
        CommandsManager::getInstance()->clear();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        user()->reset("init");
        // The sides' show-dead flags are custom data, which the reset leaves: a case that ticks a box
        // leaves the flag off again for the next.
        user()->getData().m_myshowDeadCheck = false;
        user()->getData().m_oppshowDeadCheck = false;
        World* world = World::getInstance();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setBotTpls(AmfLongMap<BotTpl>());
        MainScreenToolkitTest::TearDown();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static FightModel* fight() { return FightModel::getInstance(); }

    /// A fighter read from a fighter-list entry and added to the fight.
    std::shared_ptr<FightUserVO> add(int persId, int team, const std::string& nick,
                                     FightStateBuilder::Members members = {}) {
        core::Amf entry = FightStateBuilder::fighter(persId, team, 100, 50, members);
        entry["nick"] = nick;
        auto fighter = FightUserVO::create(BaseEvent::create(entry, 49));
        fight()->getUsers().addUser(fighter);
        ids.push_back(persId);
        return fighter;
    }
    /// The player's own fighter; the fight runs.
    std::shared_ptr<FightUserVO> addMe(int persId, int team, const std::string& nick) {
        auto me = add(persId, team, nick);
        fight()->setMyUserId(persId);
        fight()->setMyUser(me);
        fight()->setTeam(team);
        fight()->setActive(true);
        user()->getData().name = nick;
        return me;
    }
    static void post(int eventId, const EventParams& params = EventParams()) {
        FightModel::getInstance()->dispatch(eventId, params);
    }
    /// The sent commands of the name.
    std::vector<core::Amf> sentOf(const std::string& name) const {
        std::vector<core::Amf> out;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == name) out.push_back(command);
        return out;
    }
    /// The value a "storeCustomData" command of the key carries; undefined when none was sent.
    core::Amf stored(const std::string& key) const {
        core::Amf value;
        for (const core::Amf& command : sentOf("storeCustomData")) {
            if (command.get("key").toString() != key) continue;
            Base64Buffer buffer;
            int length = 0;
            const unsigned char* bytes = base64Decode(buffer, command.get("val").toString().c_str(), &length);
            value = core::Amf();
            if (bytes) value.decode(bytes, length);
        }
        return value;
    }

    std::vector<int> ids;
    std::vector<core::Amf> sent;
    std::vector<std::pair<std::string, std::string>> alerts;
};

}  // namespace qm::test
